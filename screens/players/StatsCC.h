#pragma once
// The statistics view: for the current game, how many games the player won and lost over a
// chosen period (a pie with counts and percentages) and a history graph over a chosen period
// (the share of games won per day, or the average time of a game per day), and the reset of
// the statistics of this game or of all games. On the desktop it fills the main menu's
// right-hand panel; it is also screen 5 of the registry with a collection of its own.
//
// StatsCollectionController builds the controls; StatsCC is the behaviour. The pie and the
// graph are drawn by StatsPieView and StatsGraphView over plain controls, until the toolkit's
// own pie and graph controls take their place (the views offer the calls the screen makes).

#include <string>
#include <vector>

#include "engine/core/EngGeometry.h"
#include "engine/core/EngMiscDate.h"
#include "mwin/MWinButton.h"
#include "mwin/MWinCollectionController.h"

class MWinCollection;
class MWinWindow;
class MWinScreens;
class Stats;

#define STATS_SCREEN_ID 5

// A pie of one part of a total in three colours (part, rest, rim) over a control's area.
class StatsPieView
{
public:
    void Attach(MWinButton *control) { m_control = control; }
    MWinButton *GetControl() const { return m_control; }
    void SetDefaults();
    // Ignored unless 0 <= part <= total and total > 0.
    void SetValues(float part, float total);
    // A negative red keeps that colour.
    void SetColours(const float part[3], const float rest[3], const float rim[3]);
    void SetAlpha(float alpha) { m_alpha = alpha; }
    float GetPart() const { return m_part; }
    float GetTotal() const { return m_total; }
    float GetAlpha() const { return m_alpha; }
    const float *GetColour(int n) const { return m_colours[n]; }
    void Render();

private:
    MWinButton *m_control = nullptr;
    float m_part = 0.5f, m_total = 1.0f, m_alpha = 1.0f;
    float m_colours[3][3] = {{0.4f, 0.8f, 0.4f}, {0.8f, 0.4f, 0.4f}, {0.36f, 0.38f, 0.4f}};
};

// A line graph of points over a control's area: horizontal and vertical marks, the points'
// values, four texts (top and bottom of the vertical scale, left and right dates).
class StatsGraphView
{
public:
    void Attach(MWinButton *control) { m_control = control; }
    MWinButton *GetControl() const { return m_control; }
    void SetStyle(int style, int a, int b, float c, float d, float e, float f, float g, float h);
    // A negative red keeps that colour.
    void SetColours(const float axis[3], const float marks[3], const float data[3]);
    // Null texts free them; each is kept to 31 characters.
    void SetTexts(const char *top, const char *bottom, const char *left, const char *right);
    // Creates count points on the horizontal scale; false for a count below 2 or a max not above its min.
    bool SetMarks(double h_min, double h_max, int h_count, double v_min, double v_max, int v_count);
    // A value outside the vertical range is cut to it.
    bool SetMarkValue(int point, double value);
    int GetNumPoints() const { return (int)m_values.size(); }
    double GetValue(int point) const { return point >= 0 && point < (int)m_values.size() ? m_values[point] : 0; }
    double GetVerticalMax() const { return m_v_max; }
    const std::string &GetText(int n) const { return m_texts[n]; }
    void Render();

private:
    MWinButton *m_control = nullptr;
    int m_style = 0;
    float m_line_width = 2.0f;
    float m_colours[3][3] = {{0.6f, 0.6f, 0.6f}, {0.6f, 0.6f, 0.6f}, {1, 1, 1}};
    std::string m_texts[4];
    double m_h_min = 0, m_h_max = 1, m_v_min = 0, m_v_max = 1;
    int m_v_count = 2;
    std::vector<double> m_values;
};

class StatsCollectionController : public MWinCollectionController
{
public:
    bool CreateCollection(MWin *mwin) override;
    bool BuildCollectionLayout(MWinCollection *collection, int layout) override;
    void ClearButtonPointers() override;
    // The Normal layout's controls into a window (also the main menu's panel window).
    bool AddControlsToWindow(MWinWindow *window);

protected:
    ~StatsCollectionController() = default;

    struct ControlDef;
    static const ControlDef *GetControlDefs(int *count);

    MWinCollection *m_collection = nullptr;
    MWinWindow *m_window = nullptr;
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
    explicit StatsCC(MWinScreens *screens);

    void StartingCB(void *data) override;
    void RenderCB(_MWinRenderStage stage) override;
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

    StatsPieView *GetPieView() { return &m_pie; }
    StatsGraphView *GetGraphView() { return &m_graph_view; }
    int GetDayIndex() const { return m_day_index; }

private:
    static void ResetAnswerCB(MWin *mwin, char result, void *context);
    static void ResetAllAnswerCB(MWin *mwin, char result, void *context);
    Stats *GetStats();
    int GameIndex();
    void MonthDayText(const _EngMiscDate &date, bool with_year, char *out, unsigned size);

    int m_day_index = 0;
    StatsPieView m_pie;
    StatsGraphView m_graph_view;
};
