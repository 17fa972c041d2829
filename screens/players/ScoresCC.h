#pragma once
// The scores screen (screen 4): the high scores of the current game in a table, either the
// local table of this computer or the downloaded world list, for a chosen range and game
// speed. From it the player submits the best score, refreshes the world list, finds their own
// row, reads how the game is scored, changes the game speed and resets their scores. The same
// controls fill the main menu's right-hand panel when the player chose the scores panel; the
// title, the backgrounds and Done are then hidden.
//
// ScoresCollectionController builds the controls; ScoresCC is the behaviour. The table is a
// ScoresTableView: rows of cells drawn over a panel control, until the toolkit's own table
// control takes its place (the view offers the calls the screen makes of such a table).

#include <vector>

#include "engine/core/EngGeometry.h"
#include "mwin/MWinButton.h"
#include "mwin/MWinCollectionController.h"
#include "screens/players/ScoresTypes.h"

class MWinCollection;
class MWinWindow;
class MWinScreens;
class Score;

#define SCORES_SCREEN_ID 4
#define SCORES_VISIBLE_ROWS 15
#define SCORES_NAME_WIDTH 22
#define SCORES_MAX_ROWS 100

// A table of rows and columns drawn over a panel control: a heading row, the cells' texts
// from a callback (row -1 is the heading), column widths in percent of the table and text
// alignments, two text styles (0 rows, 1 selected rows) and a selection of rows.
class ScoresTableView
{
public:
    typedef const char *(*CellTextCB)(int row, int column, void *context);

    // Takes over the panel: the heading strip above its rows, the row drawing, the row count.
    void Attach(MWinButton *panel, int visible_rows);
    void Detach() { m_panel = nullptr; }
    MWinButton *GetControl() const { return m_panel; }
    void SetCellTextCallback(CellTextCB cb, void *context);
    void SetNumColumns(int columns);
    void SetNumRows(int rows);
    int GetNumRows() const { return m_rows; }
    int GetNumColumns() const { return (int)m_columns.size(); }
    void SetColumnWidthPercentage(int column, float percent);
    void SetColumnTextAlign(int column, _MWinTextAlign align);
    void SetColumnTextStyle(int style, float scale, float r, float g, float b, float a);
    void SetHeading(bool on) { m_heading = on; }
    void SetTopRow(int row);
    int GetTopRow() const;
    int GetFirstVisibleRow() const { return GetTopRow(); }
    int GetLastVisibleRow() const;
    void DeselectAllRows();
    void SelectRow(int row, bool select);
    bool IsRowSelected(int row) const;
    // Scrolls the first selected row into view.
    void ShowFirstSelectedRow();
    void RemoveAllRows();
    // The screen area of a visible cell; false for a row or column not shown.
    bool GetCellArea(int row, int column, _Dimension *out) const;
    // The screen area of the rows (without the heading).
    bool GetRowsArea(_Dimension *out) const;
    // The text of a cell as drawn.
    const char *CellText(int row, int column) const;
    // Draws the heading (the panel draws the rows through the view).
    void RenderHeading();

private:
    struct Column
    {
        float percent = 0;
        _MWinTextAlign align = MWIN_ALIGN_CENTRE;
    };
    static void RenderRow(MWinButton *button, _Dimension *row, _MWinTextureState state, int entry, void *context);
    void DrawCells(const _Dimension *row, int entry, int style);
    float ColumnX(int column, float x, float w) const;
    float CellsWidth(float width) const;

    MWinButton *m_panel = nullptr;
    _Dimension m_heading_area = {0, 0, 0, 0}; // relative to the window, like the control
    int m_visible = SCORES_VISIBLE_ROWS;
    int m_rows = 0;
    bool m_heading = true;
    std::vector<Column> m_columns;
    std::vector<char> m_selected;
    CellTextCB m_cell_cb = nullptr;
    void *m_cell_context = nullptr;
    float m_style_scale[2] = {0.9f, 0.9f};
    _ColourRGBA m_style_colour[2] = {{1, 0.812f, 0.361f, 1}, {0.357f, 0.992f, 1, 1}};
};

class ScoresCollectionController : public MWinCollectionController
{
public:
    bool CreateCollection(MWin *mwin) override;
    bool BuildCollectionLayout(MWinCollection *collection, int layout) override;
    void ClearButtonPointers() override;
    // Adds the controls to a window (also the main menu's panel window); false when any failed.
    bool AddControlsToWindow(MWinWindow *window);

protected:
    ~ScoresCollectionController() = default;

    // One row of the layout table.
    struct ControlDef;
    static const ControlDef *GetControlDefs(int *count);

    MWinCollection *m_collection = nullptr;
    MWinWindow *m_window = nullptr;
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
    explicit ScoresCC(MWinScreens *screens);
    ~ScoresCC();

    void StartingCB(void *data) override;
    void TickCB() override;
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
    ScoresTableView *GetTableView() { return &m_view; }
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
    static const char *CellTextCB(int row, int column, void *context);
    // The heading, the flags and the device icons over the table.
    void RenderTableExtras();
    bool IsWorldList();
    int RangeOption();
    int SpeedOption();
    // True when the entry is the loaded player's (id, name and country code).
    bool IsUsersEntry(const _ScoresScore &entry);
    void EmptyList();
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
    static void SpeedAnswerCB(MWin *mwin, char result, void *context);
    static void EndGameAnswerCB(MWin *mwin, char result, void *context);
    static void SelectSpeedCB(MWin *mwin, char result, void *context);
    static void ResetAnswerCB(MWin *mwin, char result, void *context);
    static void ResetAllAnswerCB(MWin *mwin, char result, void *context);
    static const char *RangeEntryText(int entry, MWinButton *button, void *context);
    Score *GetScore();

    ScoresTableView m_view;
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
    double m_refresh_time = 0;
    double m_failed_since = 0;
    double m_last_added_since = 0;
    int m_last_added_index = -1;
    double m_last_tick = -1;
    char m_cell[64];
    bool m_new_game_on_leaving = false;
};
