#pragma once
// The scores screen (screen 4): the high scores of the current game in a table, either the
// local table of this computer or the downloaded world list, for a chosen range and game
// speed. From it the player submits the best score, refreshes the world list, finds their own
// row, reads how the game is scored, changes the game speed and resets their scores. The same
// controls fill the main menu's right-hand panel when the player chose the scores panel; the
// title, the backgrounds and Done are then hidden.
//
// ScoresCollectionController builds the controls; ScoresCC is the behaviour. The table is the
// toolkit's table control: its cells' texts come from ScoresCC::GetCellText, and the screen
// draws the flags and device icons into the country and device cells after the windows.

#include "engine/core/EngGeometry.h"
#include "mwin/MWinButton.h"
#include "records/GameIds.h"
#include "screens/players/PanelLayout.h"
#include "screens/players/ScoresTypes.h"

class MWinCollection;
class MWinWindow;
class MWinScreens;
class MWinTabPanel;
class Score;

#define SCORES_VISIBLE_ROWS 15
#define SCORES_NAME_WIDTH 22
#define SCORES_MAX_ROWS 100

class ScoresCollectionController : public PanelCollectionController
{
public:
    void ClearButtonPointers() override;
    // Adds the controls to a window (also the main menu's panel window); false when any failed.
    bool AddControlsToWindow(MWinWindow *window) override;

protected:
    ScoresCollectionController() : PanelCollectionController("Scores") {}
    ~ScoresCollectionController() = default;

    using ControlDef = _PanelControlDef<ScoresCollectionController>;
    static const ControlDef *GetControlDefs(int *count);

    MWinButton *m_title_bg = nullptr;
    MWinButton *m_title = nullptr;
    MWinButton *m_bg = nullptr;
    MWinButton *m_table = nullptr;
    MWinButton *m_which = nullptr;
    MWinButton *m_range = nullptr;
    MWinButton *m_friends = nullptr;
    MWinButton *m_submit = nullptr;
    MWinButton *m_update = nullptr;
    MWinButton *m_find_me = nullptr;
    MWinButton *m_speed = nullptr;
    MWinButton *m_system = nullptr;
    MWinButton *m_reset = nullptr;
    MWinButton *m_info = nullptr;
    MWinButton *m_dbg_delete = nullptr;
    MWinButton *m_dbg_start = nullptr;
    MWinButton *m_done = nullptr;
};

// The checks an entry of a list must pass before it is shown (reported with its index).
bool ScoresCC_IsScoreEntryValid(int index, const _ScoresScore *entry);

class ScoresCC final : public ScoresCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_SCORES;
    static constexpr const char *SCREEN_NAME = "ScoresCC";
    static const char *ScreenControlId(int i);

    explicit ScoresCC(MWinScreens *screens);
    ~ScoresCC();

    void StartingCB(void *data) override;
    void TickCB() override;
    // The lists and the world's replies are looked at while the screen is shown.
    double NextPollTime(double now) override;
    void RenderCB(_MWinRenderStage stage) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;
    void ClearButtonPointers() override;

    // Fills the table; row 0 or more is selected and scrolled into view.
    void SetupList(int row);
    // The local table changed (or the screen wants its lists again): refresh request.
    void ScoresChanged();
    void SetInfoText(const char *text);
    void AllListsNeedUpdating(char on);
    void StopWorldUpdate();
    // Submits the player's best score of the range (a range with the sign bit of its low byte
    // set: the player's range option); 1 when it was submitted.
    char SubmitBestScore(int range);
    // The in-game submit question's answer: 1 submits the best score and refreshes the lists.
    void SubmitUsersBestScoreAnswer(char answer);
    bool IsScoresListShown();

    // --- What the screen shows (for the game and tests) ---
    const char *GetCellText(int row, int column);
    MWinTabPanel *GetTable() const;
    int GetListCount() const { return m_count; }
    const _ScoresScore *GetListEntry(int row) const;
    int GetUsersWorldRow() const { return m_user_world_row; }
    int GetUsersLocalIndex() const { return m_user_local_index; }
    bool IsNewGameOnLeaving() const { return m_new_game_on_leaving; }

private:
    enum ColumnKind
    {
        COL_POS,
        COL_DATE,
        COL_NAME,
        COL_COUNTRY,
        COL_DEVICE,
        COL_TIME,
        COL_SCORE,
        COL_NUM_KINDS
    };
    static const char *CellTextCB(int row, int column, MWinTabPanel *table);
    // The heading, the flags and the device icons over the table.
    void RenderTableExtras();
    bool IsWorldList();
    int RangeOption();
    int SpeedOption();
    // True when the entry is the loaded player's (id, name and country code).
    bool IsUsersEntry(const _ScoresScore &entry);
    void EmptyList();
    // The table stops reading its list (its rows show empty) until SetupList fills it again.
    void ReleaseList();
    void WhichCB();
    void RangeCB(_MWinButtonCallbackInfo *info);
    void SubmitCB();
    void UpdateCB();
    void ShowScoringSystem();
    void FindMeCB();
    void SpeedCB();
    void ResetCB();
    void DoneCB();
    void RestoreUpdateButton();
    void SetColumns(bool world);
    // Logs which list the table shows and its row count when either changed since the last note.
    void NoteListShown(bool world);
    static void SpeedAnswerCB(MWin *mwin, char result, void *context);
    static void EndGameAnswerCB(MWin *mwin, char result, void *context);
    static void SelectSpeedCB(MWin *mwin, char result, void *context);
    bool CanReset() override;
    void ResetThisGame() override;
    void ResetAllGames() override;
    static const char *RangeEntryText(int entry, MWinButton *button, void *context);
    Score *GetScore();

    const _ScoresScore *m_list = nullptr;
    int m_count = 0;
    int m_row_map[SCORES_MAX_ROWS];
    int m_top_row = 0;
    int m_visible_rows = SCORES_VISIBLE_ROWS;
    int m_user_world_row = -1;
    int m_user_local_index = -1;
    int m_find_me_row = -1;
    int m_columns[COL_NUM_KINDS];
    int m_column_kind[COL_NUM_KINDS];
    int m_num_columns = 0;
    int m_name_width = SCORES_NAME_WIDTH;
    bool m_refresh_requested = false;
    // The info line says that the world list has no service.
    bool m_info_not_set_up = false;
    double m_refresh_time = 0;
    double m_failed_since = 0;
    double m_last_added_since = 0;
    int m_last_added_index = -1;
    double m_last_tick = -1;
    char m_cell[64];
    bool m_new_game_on_leaving = false;
    bool m_starting = false;
    bool m_submitting = false;
    int m_noted_world = -1;
    int m_noted_count = -1;
};
