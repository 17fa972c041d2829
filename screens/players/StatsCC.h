#pragma once
// The statistics view: for the current game, how many games the player won and lost over a
// chosen period (a pie with counts and percentages) and a history graph over a chosen period
// (the share of games won per day, or the average time of a game per day), and the reset of
// the statistics of this game or of all games. On the desktop it fills the main menu's
// right-hand panel; it is also screen 5 of the registry with a collection of its own.
//
// StatsCollectionController builds the controls; StatsCC is the behaviour. The pie and the
// graph are the toolkit's pie and graph controls.

#include "engine/core/EngGeometry.h"
#include "engine/core/EngMiscDate.h"
#include "mwin/MWinButton.h"
#include "records/GameIds.h"
#include "screens/players/PanelLayout.h"

class MWinCollection;
class MWinGraph;
class MWinWindow;
class MWinScreens;
class Stats;

class StatsCollectionController : public PanelCollectionController
{
public:
    void ClearButtonPointers() override;
    // The Normal layout's controls into a window (also the main menu's panel window).
    bool AddControlsToWindow(MWinWindow *window) override;

protected:
    StatsCollectionController() : PanelCollectionController("Stats") {}
    ~StatsCollectionController() = default;

    using ControlDef = _PanelControlDef<StatsCollectionController>;
    static const ControlDef *GetControlDefs(int *count);

    MWinButton *m_temp_bg = nullptr;
    MWinButton *m_won_lost_text = nullptr;
    MWinButton *m_pie_bg = nullptr;
    MWinButton *m_won_lost_pie = nullptr;
    MWinButton *m_won_col = nullptr;
    MWinButton *m_lost_col = nullptr;
    MWinButton *m_won_text = nullptr;
    MWinButton *m_won_num = nullptr;
    MWinButton *m_won_perc = nullptr;
    MWinButton *m_lost_text = nullptr;
    MWinButton *m_lost_num = nullptr;
    MWinButton *m_lost_perc = nullptr;
    MWinButton *m_win_lost_div = nullptr;
    MWinButton *m_total_text = nullptr;
    MWinButton *m_total_num = nullptr;
    MWinButton *m_pie_set = nullptr;
    MWinButton *m_history_text = nullptr;
    MWinButton *m_graph_bg = nullptr;
    MWinButton *m_graph = nullptr;
    MWinButton *m_graph_set = nullptr;
    MWinButton *m_reset = nullptr;
    MWinButton *m_pie_no_data = nullptr;
    MWinButton *m_graph_no_data = nullptr;
    MWinButton *m_graph_percs = nullptr;
    MWinButton *m_graph_times = nullptr;
    // Used only by the touch layouts.
    MWinButton *m_touch_title = nullptr;
    MWinButton *m_touch_bg = nullptr;
    MWinButton *m_touch_done = nullptr;
};

class StatsCC final : public StatsCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_STATS;
    static constexpr const char *SCREEN_NAME = "StatsCC";
    static const char *ScreenControlId(int i);

    explicit StatsCC(MWinScreens *screens);

    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;
    void ClearButtonPointers() override;

    void UpdatePie();
    void UpdateGraph();
    void ShowPercentGraph();
    void ShowTimesGraph();
    void AskReset();
    void ResetGraph();
    float GetDayPercentWon(int day, int *played);
    unsigned GetDayAverageTime(int day, int *played);

    MWinButton *GetPie() const { return m_won_lost_pie; }
    MWinGraph *GetGraph() const;
    int GetDayIndex() const { return m_day_index; }

private:
    bool CanReset() override;
    void ResetThisGame() override;
    void ResetAllGames() override;
    Stats *GetStats();
    int GameIndex();
    void MonthDayText(const _EngMiscDate &date, bool with_year, char *out, unsigned size);

    int m_day_index = 0;
};
