// The scores screen: its layout and its behaviour.

#include "screens/players/ScoresCC.h"

#include "records/GameIds.h"
#include "screens/players/OnlineServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMemory.h"
#include "engine/graphics/EngDevice.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWin.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinTabPanel.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinTextures.h"
#include "mwin/MWinWindow.h"
#include "screens/players/Country.h"
#include "screens/players/PlayersHost.h"
#include "screens/players/UserGame.h"
#include "screens/players/Score.h"
#include "screens/players/UserClass.h"

namespace
{
// Compared with the player's mainPanelType in IsScoresListShown, to tell whether the main menu is
// showing the scores.
const int MAIN_PANEL_SCORES = 3;
// TickCB does its work at most once in this many seconds, however often it is called.
const double TICK_PERIOD = 0.1;
const double FAILED_SHOWN_SECONDS = 3.0;
// How long a refresh request made by ScoresChanged or AllListsNeedUpdating stays open before
// TickCB lets it lapse.
const double REFRESH_REQUEST_SECONDS = 0.75;
const double LAST_ADDED_SECONDS = 1.0;
const int KEY_S = 'S';

const char *TextOr(const char *token, const char *fallback)
{
    return EngLanguagesGetStringOrDefault(token, fallback);
}
} // namespace

// --- Layout ---

const ScoresCollectionController::ControlDef *ScoresCollectionController::GetControlDefs(int *count)
{
    // Each row ends with the member that holds its button, so the same table serves for creating
    // the controls and for clearing the pointers. The info line lies over the foot of the score
    // table: the table runs from 145 to 385 and the line starts at 370, which is why it stays
    // hidden until there is something to say.
    static const ControlDef kScoresControls[] = {
    {"TitleBg", MWIN_BUTTON_PUSH, "Back1", "", nullptr, 215, 69, 410, 36, 1, 1, &ScoresCollectionController::m_title_bg},
    {"Title", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "Scores", "Scores_GameText", 230, 69, 380, 36, 1, 1,
     &ScoresCollectionController::m_title},
    {"Bg", MWIN_BUTTON_PUSH, "Back1", "", nullptr, 215, 105, 410, 320, 1, 1, &ScoresCollectionController::m_bg},
    {"Scores", MWIN_BUTTON_TABLE, MWIN_TEXBUT_NONE, "", nullptr, 225, 145, 390, 240, 0.9f, 0.95f,
     &ScoresCollectionController::m_table},
    {"Which", MWIN_BUTTON_CHOICE, MWIN_TEXBUT_DEFAULT, "", nullptr, 225, 115, 85, 25, 0.9f, 0.95f,
     &ScoresCollectionController::m_which},
    {"Range", MWIN_BUTTON_CHOICE, MWIN_TEXBUT_DEFAULT, "", nullptr, 324.36f, 115, 150, 25, 0.9f, 0.95f,
     &ScoresCollectionController::m_range},
    {"SFriends", MWIN_BUTTON_CHOICE, MWIN_TEXBUT_DEFAULT, "", nullptr, 488.72f, 115, 85, 25, 0.9f, 0.95f,
     &ScoresCollectionController::m_friends},
    {"Submit", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Submit", "Scores_Submit", 222, 390, 55, 25, 0.9f, 0.95f,
     &ScoresCollectionController::m_submit},
    {"Update", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Update", "Scores_Update", 285, 390, 55, 25, 0.9f, 0.95f,
     &ScoresCollectionController::m_update},
    {"FindMe", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Me", "Scores_FindMe", 586, 115, 31.45f, 25, 0.9f,
     0.95f, &ScoresCollectionController::m_find_me},
    {"Speed", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Speed", "Scores_Speed", 450, 390, 60, 25, 0.9f, 0.95f,
     &ScoresCollectionController::m_speed},
    {"System", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Scoring", "Scores_System", 520, 390, 55, 25, 0.9f, 0.95f,
     &ScoresCollectionController::m_system},
    {"Reset", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Reset", "Scores_Reset", 583, 390, 35, 25, 0.75f, 0.9f,
     &ScoresCollectionController::m_reset},
    {"Info", MWIN_BUTTON_PUSH, "Back3", "Info", nullptr, 225, 370, 390, 16, 0.9f, 0.95f, &ScoresCollectionController::m_info},
    {"DbgDelete", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Delete", nullptr, 355, 395, 35, 15, 0.75f, 0.9f,
     &ScoresCollectionController::m_dbg_delete},
    {"DbgStart", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Start", nullptr, 400, 395, 35, 15, 0.75f, 0.9f,
     &ScoresCollectionController::m_dbg_start},
    {"Done", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Done", "Common_ButtonDone", 364, 426, 112, 31, 1, 1,
     &ScoresCollectionController::m_done},
    };
    *count = (int)(sizeof(kScoresControls) / sizeof(kScoresControls[0]));
    // The table is static, so the pointer stays valid after the return.
    return kScoresControls;
}

bool ScoresCollectionController::AddControlsToWindow(MWinWindow *window)
{
    int n = 0;
    const ControlDef *defs = GetControlDefs(&n);
    const bool ok = AddTableControls(this, window, defs, n, ENG_FUNC);
    // The debug buttons are drawn faint here, and SetupList hides them whenever it fills the
    // table.
    if (window && m_dbg_delete)
        m_dbg_delete->SetColourMultiplier(1, 1, 1, 0.3f);
    if (window && m_dbg_start)
        m_dbg_start->SetColourMultiplier(1, 1, 1, 0.3f);
    return ok;
}

void ScoresCollectionController::ClearButtonPointers()
{
    PanelCollectionController::ClearButtonPointers();
    int n = 0;
    const ControlDef *defs = GetControlDefs(&n);
    ClearTableControls(this, defs, n);
}

// --- Behaviour ---

ScoresCC::ScoresCC(MWinScreens *screens)
{
    SetScreens(screens);
    // Two maps that mirror each other: m_columns goes from kind to column and m_column_kind from
    // column to kind. In both, -1 means not in use.
    for (int i = 0; i < COL_NUM_KINDS; i++)
        m_columns[i] = m_column_kind[i] = -1;
    // Rows start out mapped to themselves, so row 4 of the table is entry 4 of the list.
    for (int i = 0; i < SCORES_MAX_ROWS; i++)
        m_row_map[i] = i;
    m_cell[0] = 0;
}

ScoresCC::~ScoresCC() = default;

void ScoresCC::ClearButtonPointers()
{
    ScoresCollectionController::ClearButtonPointers();
    // The entries belong to Score. Dropping the pointer frees nothing, but keeps the screen from
    // reading entries after its table is gone.
    m_list = nullptr;
    m_count = 0;
}

Score *ScoresCC::GetScore()
{
    // Null until a game is attached, so callers test the result before using it.
    return m_game ? m_game.Get<PlayersHost>()->GetScoresTables() : nullptr;
}

bool ScoresCC::IsWorldList()
{
    UserClass *user = m_game ? m_game.Get<PlayersHost>()->GetUserClass() : nullptr;
    // Any other value, or having no user, means the local list.
    return user && user->GetUserOptions()->scoresWhich == 1;
}

int ScoresCC::RangeOption()
{
    UserClass *user = m_game ? m_game.Get<PlayersHost>()->GetUserClass() : nullptr;
    // Without a user the range falls back to 1, the same value StartingCB puts in place of a
    // stored range outside 1 to 3.
    return user ? user->GetUserOptions()->scoresRange : 1;
}

int ScoresCC::SpeedOption()
{
    UserClass *user = m_game ? m_game.Get<PlayersHost>()->GetUserClass() : nullptr;
    return user ? user->GetUserOptions()->gameSpeed : 0;
}

const char *ScoresCC::RangeEntryText(int entry, MWinButton *, void *)
{
    // The choice counts its entries from 0 but the ranges start at 1, so entries 0 to 2 fetch
    // texts 1 to 3.
    return EngLanguagesGetString("Scores_RangeListShort", entry + 1);
}

// Fits the controls to the player's options and to where the list is shown, then fills the table
// through WhichCB and ScoresChanged. SelectSpeedCB calls it again to rebuild the screen for a new
// speed, so it must stand being run more than once.
void ScoresCC::StartingCB(void *)
{
    Score *score = GetScore();
    UserClass *user = m_game ? m_game.Get<PlayersHost>()->GetUserClass() : nullptr;
    if (!score || !user || !m_window)
    {
        DebugError(ENG_FUNC, "Screen not set up.");
        return;
    }
    // While this is set NoteListShown keeps quiet, since the list is filled several times before
    // the screen settles. The single log line is written at the end of the method.
    m_starting = true;
    _UserOptions *options = user->GetUserOptions();
    const int state = m_game.Get<PlayersHost>()->GetGameState();
    if (state == GAME_STATE_PLAYING && m_done)
        m_done->SetEscapeButtonForParentWindow();
    // The scores are read before anything below asks for a subset of them.
    score->ReadCurrentGameScores();
    CountryCreateGraphics();
    if (MWinTabPanel *table = GetTable())
    {
        // The cells' texts come from this screen; rows are picked, not sorted by a heading.
        table->SetContext(this);
        // The table has no rows yet. SetColumns registers the same callback again with the real
        // numbers of rows and columns.
        table->SetEntryCallback(0, 1, SCORES_VISIBLE_ROWS, CellTextCB);
        table->SetHeading(1, 1, 1, 1, 0, 0, -1);
    }

    if (MWinChoice *which = m_which ? MWinChoice::From(m_which) : nullptr)
    {
        // The choice is bound to the option itself, so WhichCB only rereads the option and never
        // asks the choice for its selection.
        which->ChoiceSetStringsLanguageToken(2, "Scores_WhichList");
        which->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&options->scoresWhich), 0);
    }
    // The choice has three entries, and the option less one is the entry selected. A stored 0
    // would ask for entry -1.
    if (options->scoresRange < 1 || options->scoresRange > 3)
        options->scoresRange = 1;
    if (MWinChoice *range = m_range ? MWinChoice::From(m_range) : nullptr)
    {
        range->ChoiceSetStringsCallback(3, RangeEntryText, this);
        // Selected without a callback, since RangeCB would empty and refill the list in the middle
        // of the start.
        range->ChoiceSetSelNoCB(options->scoresRange - 1);
    }
    // The space of the hidden choice is shared out between the other two just below.
    if (m_friends)
        m_friends->Hide();
    // The width grows from 85 to 113.33. From its layout position of 225 the choice then ends at
    // 338.33, clear of the range choice at 368.33.
    if (m_which)
    {
        float x, y, w, h;
        m_which->GetArea(&x, &y, &w, &h);
        m_which->SetArea(x, y, 85.0f * 4.0f / 3.0f, h);
    }
    // From 368.33 the range choice reaches 558.08, which still leaves a gap before the button at
    // 586.
    if (m_range)
    {
        float x, y, w, h;
        m_range->GetArea(&x, &y, &w, &h);
        m_range->SetArea(368.33f, y, 189.75f, h);
    }
    if (m_info)
    {
        m_info->SetText("");
        m_info->Hide();
    }
    // Forgotten together with the text. WhichCB below sets it again if the world list still has no
    // service.
    m_info_not_set_up = false;
    // In the main menu the list is one panel among others, so the screen's own frame, title and
    // Done button are hidden.
    if (state == GAME_STATE_MAIN_MENU)
    {
        for (MWinButton *b : {m_bg, m_title_bg, m_title, m_done})
            if (b)
                b->Hide();
    }
    else
    {
        // The title is allocated for this call and can be null. It is freed once the title button
        // and the window have been given it.
        char *title = EngLanguagesAllocAndSetStringFromTokenWith1Arg(
            "Scores_GamesScores", m_game.Get<PlayersHost>()->GetCurrentGameDisplayName());
        if (title)
        {
            if (m_title)
                m_title->SetText(title);
            m_window->SetTitle(title);
            EngFree(title, 0, "ScoresCC::StartingCB");
        }
        // The info line is hidden until a message comes, but it belongs where the rest goes.
        const bool info_hidden = m_info && !m_info->IsShown();
        if (info_hidden)
            m_info->Show();
        m_window->CenterAllButtons(1, 1);
        if (info_hidden)
            m_info->Hide();
    }
    // The list of speed names is indexed with this value just below, so anything but 0 or 1 is
    // turned into 0.
    if (options->gameSpeed > 1)
        options->gameSpeed = 0;
    if (m_speed)
        m_speed->SetText(EngLanguagesGetString("General_GameSpeedList", options->gameSpeed));
    // A negative time lets the next TickCB run at once instead of waiting out the tick period.
    m_last_tick = -1;
    WhichCB();
    ScoresChanged();
    m_starting = false;
    // No real list has these values, so the call below is sure to log the list the start ended
    // with.
    m_noted_world = m_noted_count = -1;
    if (IsScoresListShown())
        NoteListShown(IsWorldList());
}

// Lets go of the entries but leaves the table's rows in place, for a pause after which the list is
// filled again. GetCellText gives empty cells meanwhile.
void ScoresCC::ReleaseList()
{
    m_list = nullptr;
    m_count = 0;
}

void ScoresCC::EmptyList()
{
    // Forgetting the found row also allows TickCB to select a newly added local score again, which
    // it does not do while a found row is remembered.
    m_user_world_row = m_user_local_index = m_find_me_row = -1;
    if (MWinTabPanel *table = GetTable())
        table->RemoveAllRows();
    m_list = nullptr;
    m_count = 0;
}

void ScoresCC::WhichCB()
{
    EmptyList();
    const bool world = IsWorldList();
    // Only the world list can be fetched and only the local one can be reset, so the two buttons
    // are enabled in turn.
    if (m_update)
        world ? m_update->Enable() : m_update->Disable();
    if (m_reset)
        world ? m_reset->Disable() : m_reset->Enable();
    // ButtonsCallback treats the window's extra button as Reset, so it has to follow that button's
    // state.
    if (m_window && m_window->GetExtraButton())
        world ? m_window->GetExtraButton()->Disable() : m_window->GetExtraButton()->Enable();
    // Without a service the world list stays empty: its info line says why.
    const bool service = OnlineServiceIsSetUp(SCORES_SETTING_ADDRESS);
    if (world && !service)
    {
        DebugNote("World scores: online services are not set up (no %s).", SCORES_SETTING_ADDRESS);
        SetInfoText(OnlineServicesNotSetUpLine());
        // Marks the line as put up by this screen. The branch below takes away only such a line,
        // and a message from the service stays.
        m_info_not_set_up = true;
    }
    else if (m_info_not_set_up && m_info)
    {
        // Cleared directly, because SetInfoText ignores an empty text.
        m_info->SetText("");
        m_info->Hide();
        m_info_not_set_up = false;
    }
    // The list must be filled before FindMeCB, which uses the player's row that SetupList finds.
    ScoresChanged();
    if (world)
        FindMeCB();
}

void ScoresCC::RangeCB(_MWinButtonCallbackInfo *info)
{
    // With table_flag set the call is only logged. The option and the list stay as they are.
    if (info && info->table_flag)
    {
        DebugNote("CH: %d", info->table_row);
        return;
    }
    UserClass *user = m_game ? m_game.Get<PlayersHost>()->GetUserClass() : nullptr;
    MWinChoice *range = m_range ? MWinChoice::From(m_range) : nullptr;
    // The choice gives 0 to 2 and the option holds 1 to 3, so the middle entry is stored as 2.
    if (user && range)
        user->GetUserOptions()->scoresRange = (EngUInt8)(range->ChoiceGetSel() + 1);
    EmptyList();
    ScoresChanged();
    if (IsWorldList())
        FindMeCB();
}

// Throws away what is shown, stops any world update and fills the table anew if it is visible. It
// also opens a refresh request, which lets TickCB fetch a world list even when the player's
// updateScores option is off.
void ScoresCC::ScoresChanged()
{
    // Whoever set the flag calls this method again after clearing it, so the refill left out here
    // is made up for.
    if (m_submitting)
    {
        // The submission reads the table for its own query; the list is refilled after it.
        ReleaseList();
        return;
    }
    m_refresh_requested = true;
    m_refresh_time = EngTimerGetSeconds();
    Score *score = GetScore();
    if (!score)
        return;
    // The pointer goes first, since the next call frees the lists it may point into.
    m_list = nullptr;
    m_count = 0;
    score->WorldStopUpdatingAndFreeSubset();
    // The index counts only for the game the score was added to. In another game it would select
    // an unrelated row, so it becomes -1.
    m_last_added_index = score->GetLastAddedGameNum() == m_game.Get<UserGame>()->GetCurrentGameNum()
                             ? score->GetLastAddedIndex()
                             : -1;
    m_top_row = 0;
    // If the list is not on show it stays released, and StartingCB fills it when the screen is
    // next opened.
    if (IsScoresListShown())
        SetupList(-1);
}

bool ScoresCC::IsUsersEntry(const _ScoresScore &entry)
{
    UserClass *user = m_game ? m_game.Get<PlayersHost>()->GetUserClass() : nullptr;
    if (!user || !user->IsLoaded())
        return false;
    const _UserInfo *info = user->GetUserInfo();
    // A country without a code is compared as an empty code, so it matches only entries that have
    // none.
    const char *code = CountryGetCountryCodeFromName(info->country);
    // The entry keeps only 16 bits of the player's id, so the id is cut before the comparison:
    // 65541 becomes 5. Different players can thus share an id, and name and country must agree as
    // well.
    return entry.user_id == (EngUInt16)info->playerId && strncmp(entry.name, info->name, sizeof(entry.name)) == 0 &&
           strncmp(entry.country_code, code ? code : "", sizeof(entry.country_code)) == 0;
}

// A check for damaged entries. SetupList drops the whole list when two or more fail it.
bool ScoresCC_IsScoreEntryValid(int index, const _ScoresScore *entry)
{
    if (!entry)
    {
        DebugError(ENG_FUNC, "%d: No score.", index);
        return false;
    }
    // Years from 1900 on pass. The day is held against 31 whatever the month is.
    if (entry->date.year <= 1899 || entry->date.month < 1 || entry->date.month > 12 || entry->date.day < 1 ||
        entry->date.day > 31)
    {
        DebugError(ENG_FUNC, "%d: Bad date [%d/%d/%d]", index, entry->date.day, entry->date.month,
                   (int)entry->date.year);
        return false;
    }
    if (!entry->name[0])
    {
        DebugError(ENG_FUNC, "%d: No user name.", index);
        return false;
    }
    return true;
}

// Lays out the columns for one kind of list. It hands the row count to the table, so m_count must
// already have its final value.
void ScoresCC::SetColumns(bool world)
{
    // Both maps are emptied first, as the local list has no device column. Its entry must be -1
    // for RenderTableExtras to leave the icons out.
    for (int i = 0; i < COL_NUM_KINDS; i++)
        m_columns[i] = m_column_kind[i] = -1;
    // The order of these arrays is the order on the screen. The date, for example, is column 3 in
    // the local list and column 2 in the world list.
    static const ColumnKind local[] = {COL_POS, COL_NAME, COL_COUNTRY, COL_DATE, COL_TIME, COL_SCORE};
    static const ColumnKind worldwide[] = {COL_POS, COL_NAME, COL_DATE, COL_COUNTRY, COL_TIME, COL_DEVICE, COL_SCORE};
    const ColumnKind *kinds = world ? worldwide : local;
    m_num_columns = world ? 7 : 6;
    for (int c = 0; c < m_num_columns; c++)
    {
        m_columns[kinds[c]] = c;
        m_column_kind[c] = kinds[c];
    }
    MWinTabPanel *table = GetTable();
    if (!table)
        return;
    table->SetEntryCallback(m_count, m_num_columns, SCORES_VISIBLE_ROWS, CellTextCB);
    // World dates for ranges above 0 are written without the year, as in GetCellText, so they need
    // less room. The two conditions must stay alike.
    const int date_width = world && RangeOption() > 0 ? 15 : 20;
    // Indexed by kind, not by column. The local columns add up to 10 + 20 + 28 + 12 + 16 + 13 = 99
    // percent.
    const int widths[COL_NUM_KINDS] = {10, date_width, 28, 12, 10, 16, 13};
    for (int c = 0; c < m_num_columns; c++)
    {
        const int kind = m_column_kind[c];
        table->SetColumnWidthPercentage(c, widths[kind]);
        _MWinTextAlign align = MWIN_ALIGN_CENTRE;
        if (kind == COL_POS || kind == COL_SCORE)
            align = MWIN_ALIGN_RIGHT;
        else if (kind == COL_NAME)
            align = MWIN_ALIGN_LEFT;
        table->SetColumnTextAlign(c, align);
    }
}

// Fills the table from Score according to the player's options, finds the player's own rows and
// sets the buttons that depend on them. A row of 0 or more is selected and scrolled into view,
// while -1 leaves the selection to the rules at the end.
void ScoresCC::SetupList(int row)
{
    Score *score = GetScore();
    if (!score || !m_table)
        return;
    const bool world = IsWorldList();
    UserClass *user = m_game.Get<PlayersHost>()->GetUserClass();
    // The local subset is built for the world list too, because the Submit button depends on the
    // player having a local score.
    score->GetSubsetForRange(RangeOption(), SpeedOption(), user ? (char)user->GetUserOptions()->scoresListByte : 0);
    if (world)
    {
        m_list = score->WorldGetScoresList();
        m_count = m_list ? score->WorldGetNumScores() : 0;
    }
    else
    {
        m_list = score->GetSubset();
        m_count = m_list ? score->GetSubsetCount() : 0;
    }
    // The row map has this many entries, so a longer list would index past its end.
    m_count = std::clamp(m_count, 0, SCORES_MAX_ROWS);
    int bad = 0;
    for (int i = 0; i < m_count; i++)
        if (!ScoresCC_IsScoreEntryValid(i, &m_list[i]))
            bad++;
    // One bad entry is put up with and stays in the list. From two on the list is taken to be
    // damaged and shown empty.
    if (bad)
    {
        DebugError(ENG_FUNC, "%d bad scores.", bad);
        if (bad >= 2)
            m_count = 0;
    }

    // The first match is enough, since the index only decides whether there is something to
    // submit.
    m_user_local_index = -1;
    for (int i = 0; i < score->GetSubsetCount() && score->GetSubset(); i++)
        if (IsUsersEntry(score->GetSubset()[i]))
        {
            m_user_local_index = i;
            break;
        }
    if (m_submit)
        m_user_local_index >= 0 ? m_submit->Enable() : m_submit->Disable();

    for (int i = 0; i < SCORES_MAX_ROWS; i++)
        m_row_map[i] = i;
    // Stays -1 for the local list, which turns FindMeCB into a no-op there.
    m_user_world_row = -1;
    if (world)
        for (int i = 0; i < m_count; i++)
            if (IsUsersEntry(m_list[i]))
            {
                m_user_world_row = i;
                break;
            }
    if (m_find_me)
        world && m_user_world_row >= 0 ? m_find_me->Enable() : m_find_me->Disable();

    m_visible_rows = SCORES_VISIBLE_ROWS;
    // Keeps the top row inside a list that may have become shorter. With no rows, the smaller of
    // it and -1 is raised to 0.
    m_top_row = std::max(std::min(m_top_row, m_count - 1), 0);

    SetColumns(world);
    MWinTabPanel *table = GetTable();
    if (!table)
        return;
    table->SetRowTextStyle(0, 0.9f, 0.9f, 1, 0.812f, 0.361f, 1);
    table->SetRowTextStyle(1, 0.9f, 0.9f, 0.357f, 0.992f, 1, 1);
    table->SetHeading(1, 1, 1, 1, 0, 0, -1);
    if (m_dbg_delete)
        m_dbg_delete->Hide();
    if (m_dbg_start)
        m_dbg_start->Hide();
    table->SetTopRow(m_top_row);
    // The old selection belongs to the previous contents, so it is cleared before the rules below
    // choose a new one.
    table->DeselectAllRows();

    // A row asked for comes first. Otherwise the local list selects its marked entries, and the
    // world list the player's own row if it is already in view, without scrolling.
    if (row >= 0 && row < m_count)
    {
        table->SelectRow(row, 1, 0, 0);
        table->ShowFirstSelectedRow();
    }
    else if (!world)
    {
        for (int i = 0; i < m_count; i++)
            if (m_list[i].mark == 1)
                table->SelectRow(i, 1, 0, 0);
    }
    else if (m_user_world_row >= table->GetFirstVisibleRow() && m_user_world_row <= table->GetLastVisibleRow())
        table->SelectRow(m_user_world_row, 1, 0, 0);
    NoteListShown(world);
}

void ScoresCC::NoteListShown(bool world)
{
    // Logged when the table shows another list (or the same list read anew), not on every refill;
    // the screen's start logs the list it ends up with once.
    if (m_starting || (m_noted_world == (int)world && m_noted_count == m_count))
        return;
    // The bool is kept as 0 or 1, so the -1 set elsewhere never equals it and forces a new log
    // line.
    m_noted_world = world;
    m_noted_count = m_count;
    DebugNote("Scores table shows the %s list: %d rows.", world ? "world" : "local", m_count);
    // The first row's date as the list writes it, in the player's date format.
    for (int c = 0; c < m_num_columns && m_count > 0; c++)
        if (m_column_kind[c] == COL_DATE)
        {
            DebugNote("Scores table's first row is dated %s.", GetCellText(0, c));
            break;
        }
}

const _ScoresScore *ScoresCC::GetListEntry(int row) const
{
    // The null check also covers the time when the list is released but the table still has rows.
    if (!m_list || row < 0 || row >= m_count)
        return nullptr;
    return &m_list[m_row_map[row]];
}

// The table calls a plain function, so the screen is fetched from the context that StartingCB put
// into the table. Before that the cells are empty.
const char *ScoresCC::CellTextCB(int row, int column, MWinTabPanel *table)
{
    ScoresCC *cc = table ? static_cast<ScoresCC *>(table->GetContext(0)) : nullptr;
    return cc ? cc->GetCellText(row, column) : "";
}

MWinTabPanel *ScoresCC::GetTable() const
{
    return MWinTabPanel::From(m_table);
}

// Apart from the headings the text is written into one shared buffer, so each call overwrites the
// previous cell. A caller must use or copy the text before asking for the next.
const char *ScoresCC::GetCellText(int row, int column)
{
    static const char *const headings[COL_NUM_KINDS] = {"Scores_PosTitle",     "Scores_DateTitle",
                                                        "Scores_NameTitle",    "Scores_CountryTitle",
                                                        "Scores_DeviceTitle",  "Scores_TimeTitle",
                                                        "Scores_ScoreTitle"};
    const int kind = column >= 0 && column < COL_NUM_KINDS ? m_column_kind[column] : -1;
    // The table asks for row -1 when it wants the heading of a column.
    if (row == -1)
        return kind >= 0 ? EngLanguagesGetText(headings[kind]) : "???";
    const _ScoresScore *e = GetListEntry(row);
    m_cell[0] = 0;
    if (!e)
        return m_cell;
    UserClass *user = m_game ? m_game.Get<PlayersHost>()->GetUserClass() : nullptr;
    switch (kind)
    {
    case COL_POS: snprintf(m_cell, sizeof(m_cell), "%d.", row + 1); break;
    case COL_DATE:
    {
        // 5 March 2024 becomes 05/03/24 with the day first and 03/05/24 otherwise. A world range
        // above 0 drops the year and gives 05/03, and 1999 is written in full as 05/03/1999.
        const bool day_first = user && user->GetUserOptions()->dateFormat == 1;
        const int a = day_first ? e->date.day : e->date.month, b = day_first ? e->date.month : e->date.day;
        const int year = (int)e->date.year;
        if (IsWorldList() && RangeOption() > 0)
            snprintf(m_cell, sizeof(m_cell), "%02d/%02d", a, b);
        else if (year >= 2000 && year <= 2999)
            snprintf(m_cell, sizeof(m_cell), "%02d/%02d/%02d", a, b, year - 2000);
        else
            snprintf(m_cell, sizeof(m_cell), "%02d/%02d/%04d", a, b, year);
        break;
    }
    case COL_NAME:
    {
        // The name may fill its array without a closing zero, so its length is bounded here and
        // given to the format.
        const size_t len = strnlen(e->name, sizeof(e->name));
        // Were the width 10, a name of 12 letters would keep its first 7 and gain three dots, so
        // the text is again 10 long.
        if ((int)len <= m_name_width)
            snprintf(m_cell, sizeof(m_cell), "%.*s", (int)len, e->name);
        else
            snprintf(m_cell, sizeof(m_cell), "%.*s...", m_name_width - 3, e->name);
        break;
    }
    case COL_TIME:
    {
        const char *t = m_game.Get<PlayersHost>()->FormatGameTime((unsigned)e->time, 1);
        snprintf(m_cell, sizeof(m_cell), "%s", t ? t : "");
        break;
    }
    case COL_SCORE: snprintf(m_cell, sizeof(m_cell), "%d", (int)e->score); break;
    // Country and device cells stay empty on purpose, as RenderTableExtras draws a flag or an icon
    // there.
    default: break;
    }
    return m_cell;
}

void ScoresCC::RenderCB(_MWinRenderStage stage)
{
    if (stage != MWIN_RENDER_STAGE_AFTER_WINDOWS || !GetTable() || !m_table->IsShown())
        return;
    if (!eng_current_device)
        return;
    // Drawn in 2D over the windows, with normal blending and no depth test.
    const bool prepared = eng_current_device->PrepareFor2DIfNeeded(true);
    const bool depth = eng_current_device->TurnOffZBufferIfOn();
    bool blend_on;
    int src, dst;
    // The blending state is saved here and put back after drawing, and the depth buffer and 2D
    // mode are restored only if this method changed them. The undoing runs in reverse order.
    eng_current_device->GetBlendingState(&blend_on, &src, &dst);
    eng_current_device->EnableBlendingType(0);
    RenderTableExtras();
    eng_current_device->SetBlendingState(blend_on, src, dst);
    if (depth)
        eng_current_device->TurnOnZBuffer();
    if (prepared)
        eng_current_device->RestoreAfter2D();
}

void ScoresCC::RenderTableExtras()
{
    MWinTabPanel *table = GetTable();
    if (!table || !m_list || m_count <= 0)
        return;
    // The flags and icons keep their shape on screens wider than 4:3.
    const float correction = eng_window_inv_aspect > 0 ? std::min(1.0f, 4.0f / 3.0f * eng_window_inv_aspect) : 1.0f;
    const _Dimension rows = {table->GetInnerX(), table->GetRowsTop(), table->GetInnerWidth(),
                             table->GetRowHeight() * (float)table->GetRowsPerPage()};
    // Keeps flags and icons within the area of the rows. The crop is taken off at the end only if
    // it was turned on here.
    const bool cropped = table->TurnOnCropToArea(&rows);
    for (int r = table->GetFirstVisibleRow(); r <= table->GetLastVisibleRow(); r++)
    {
        const _ScoresScore *e = GetListEntry(r);
        if (!e)
            continue;
        _Dimension cell;
        // The column is looked up by kind, since country is column 2 in the local list and column
        // 3 in the world list.
        if (m_columns[COL_COUNTRY] >= 0 && table->GetCellArea(r, m_columns[COL_COUNTRY], &cell))
        {
            // On a 16:9 screen the correction is 4/3 times 9/16, or 0.75, so the flag is 12 wide
            // instead of 16. The spare room is split evenly on both sides of the cell.
            const float w = 16.0f * correction;
            _Dimension flag = {cell.x + (cell.width - w) / 2, cell.y, w, cell.height};
            CountryDrawFlagWithAlpha(CountryGetCountryNumFromCode(e->country_code, 1), &flag, 1.0f);
        }
        // A platform of '?' gets no icon. In the local list the column is -1 and the whole step is
        // skipped.
        if (m_columns[COL_DEVICE] >= 0 && e->platform != '?' && table->GetCellArea(r, m_columns[COL_DEVICE], &cell))
        {
            const float w = 14.0f * correction;
            _Dimension icon = {cell.x + (cell.width - w) / 2, cell.y + 1, w, cell.height - 2};
            m_game.Get<PlayersHost>()->DrawPlatformIcon(e->platform, &icon, 1.0f);
        }
    }
    if (cropped)
        m_table->TurnOffCrop();
}

// Restores only the text and colour. Enabling the button is left to TickCB, which knows whether an
// update is still running.
void ScoresCC::RestoreUpdateButton()
{
    if (!m_update)
        return;
    m_update->SetText(TextOr("Scores_Update", "Update"));
    m_update->SetTextColour(1, 1, 1, 0.698f);
}

// The periodic work of the screen: it shows the score just added, ends the "Failed" notice, polls
// a running world update or starts one when allowed, and watches the shortcut key.
void ScoresCC::TickCB()
{
    if (!m_update || !m_game)
        return;
    const double now = EngTimerGetSeconds();
    // A negative last tick, set by StartingCB, skips the wait.
    if (m_last_tick >= 0 && now - m_last_tick < TICK_PERIOD)
        return;
    m_last_tick = now;
    Score *score = GetScore();
    if (!score)
        return;
    MWin *mwin = m_mwin;
    const bool world = IsWorldList();

    // The score just added is shown selected for a moment.
    if (m_find_me_row < 0 && !world && m_last_added_index >= 0)
    {
        // The list is set up again on each tick while the index is held, so the row stays selected
        // against other refills. A little over a second after the first time the index is dropped
        // and the player can scroll freely.
        SetupList(m_last_added_index);
        // Zero means the timing has not begun. The clock starts when the row is first shown, not
        // when the score was added.
        if (m_last_added_since == 0)
            m_last_added_since = now;
        else if (now - m_last_added_since > LAST_ADDED_SECONDS)
        {
            m_last_added_index = -1;
            m_last_added_since = 0;
        }
    }

    // The button is restored only if it still reads "Failed", as a new update may have changed its
    // text since.
    if (m_failed_since > 0 && now - m_failed_since > FAILED_SHOWN_SECONDS)
    {
        if (strcmp(m_update->GetTextP(), TextOr("Scores_Failed", "Failed")) == 0)
            RestoreUpdateButton();
        m_failed_since = 0;
    }

    if (world)
    {
        if (score->WorldIsUpdating())
        {
            m_update->Disable();
            m_update->SetText(TextOr("Scores_Updating", "Updating..."));
            m_update->SetTextColour(1, 1, 1, 0.698f);
            // Asking for the result is also what moves messages into the info line and sets the
            // failure flag read below.
            const char finished = score->WorldIsUpdateFinished();
            if (finished != 0)
            {
                // A list or a message came in: the table is filled, the player's row found.
                m_noted_world = m_noted_count = -1;
                SetupList(-1);
                // Needs the SetupList before it, which works out the player's row in the new list.
                FindMeCB();
                // A service message goes to the info line; only a real failure shows "Failed".
                if (score->WorldLastPollFailed())
                {
                    m_update->SetText(TextOr("Scores_Failed", "Failed"));
                    m_update->SetTextColour(1, 0, 0, 1);
                    // While this is set the button stays disabled, so "Failed" can be read for
                    // about 3 seconds before the button is given back.
                    m_failed_since = now;
                }
            }
        }
        else
        {
            // Lists are fetched by themselves only from a service that is set up.
            const bool allowed = OnlineServiceIsSetUp(SCORES_SETTING_ADDRESS) &&
                                 m_game.Get<PlayersHost>()->IsInternetUseAllowed(0);
            // A visible info line stops the automatic fetching, so a message from the service is
            // not followed by one request after another.
            if (allowed && !(m_info && m_info->IsShown()))
            {
                if (m_refresh_requested ||
                    (m_game.Get<PlayersHost>()->GetUserClass() &&
                     m_game.Get<PlayersHost>()->GetUserClass()->GetUserOptions()->updateScores))
                {
                    // No update is started under a popup. The request is kept alive for that time
                    // a few lines below.
                    if (!(mwin && mwin->IsPopupOn()))
                    {
                        const char r = score->WorldUpdateIfNeeded();
                        // A list that is ready at once is shown here. If an update was started
                        // instead, the next tick finds it running and polls it.
                        if (r == 2)
                        {
                            m_noted_world = m_noted_count = -1;
                            SetupList(-1);
                            FindMeCB();
                            m_refresh_requested = false;
                        }
                    }
                    // A request lapses after 0.75 seconds without a ready list. A popup restarts
                    // the time, so the request gets its full span once the popup has closed.
                    if (m_refresh_requested && now - m_refresh_time > REFRESH_REQUEST_SECONDS)
                    {
                        if (mwin && mwin->IsPopupOn())
                            m_refresh_time = now;
                        else
                            m_refresh_requested = false;
                    }
                }
            }
            // Reached after an update ended without failure, after the failure notice ran out, or
            // when the update was stopped from elsewhere.
            if (m_failed_since == 0 && !score->WorldIsUpdating() && !m_update->IsEnabled())
            {
                m_update->Enable();
                RestoreUpdateButton();
            }
        }
    }
    else if (m_refresh_requested && now - m_refresh_time > REFRESH_REQUEST_SECONDS)
        m_refresh_requested = false;

    // The scores shortcut leaves the screen as Done does.
    if (EngKeyStates[KEY_S] && mwin && mwin->GetCurrentScreen() == KIV_SCREEN_SCORES && !mwin->IsPopupOn())
    {
        // The key is taken as used, so that holding it does not act again on the next screen or
        // tick.
        EngKeyStates[KEY_S] = 0;
        DoneCB();
    }
}

double ScoresCC::NextPollTime(double now)
{
    // Without an Update button TickCB does nothing, so no poll is asked for.
    return m_update ? now + POLL_SECONDS : -1;
}

bool ScoresCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info)
{
    // Controls that were not created are null members. Turning a null button away first keeps it
    // from matching one of them below.
    if (!button)
        return false;
    const bool is_hide = m_window && m_window->IsHideButton(button);
    const bool is_extra = m_window && m_window->IsExtraButton(button);
    if (button == m_reset || is_extra)
        ResetCB();
    else if (button == m_submit)
        SubmitCB();
    else if (button == m_update)
        UpdateCB();
    else if (button == m_system)
        ShowScoringSystem();
    else if (button == m_range)
        RangeCB(info);
    else if (button == m_which)
        WhichCB();
    else if (button == m_find_me)
        FindMeCB();
    else if (button == m_speed)
        SpeedCB();
    else if (button == m_done || is_hide)
        DoneCB();
    else if (button == m_table)
        return true; // a row was pointed at; the table keeps its own selection
    else
        return false;
    return true;
}

void ScoresCC::SubmitCB()
{
    // Checked here as well as in SubmitBestScore, so that the state is saved only when a
    // submission can go ahead.
    if (!OnlineServiceCheckSetUp(m_mwin, SCORES_SETTING_ADDRESS, "Submit") ||
        !m_game.Get<PlayersHost>()->IsInternetUseAllowed(1))
        return;
    m_game.Get<PlayersHost>()->SaveStateWithoutGame();
    SubmitBestScore(RangeOption());
}

char ScoresCC::SubmitBestScore(int range)
{
    Score *score = GetScore();
    if (!score || !m_game)
        return 0;
    if (!OnlineServiceCheckSetUp(m_mwin, SCORES_SETTING_ADDRESS, "Submit") ||
        !m_game.Get<PlayersHost>()->IsInternetUseAllowed(1))
        return 0;
    // Only the low byte is looked at, as a signed value. Both -1 and 255 therefore mean the range
    // chosen on the screen, while 0 to 127 are taken as given.
    if ((signed char)(range & 0xFF) < 0)
        range = RangeOption();
    // Finding the best score makes the local subset anew and a sent score frees the world lists,
    // while the wait message draws frames: the table lets go of its list until it is refilled.
    m_submitting = true;
    ReleaseList();
    const bool ok = score->SubmitUsersBestScoreForRange(range);
    // Must be cleared before ScoresChanged, which would otherwise only release the list and leave
    // the table empty.
    m_submitting = false;
    // Submitting clears the world lists the table may be showing: the table reads its list again.
    ScoresChanged();
    return ok ? 1 : 0;
}

void ScoresCC::SubmitUsersBestScoreAnswer(char answer)
{
    Score *score = GetScore();
    // Only the answer 1 submits. The best score of the current game is sent, without regard to the
    // range chosen on the screen.
    if (answer != 1 || !score)
        return;
    m_submitting = true;
    ReleaseList();
    score->SubmitUsersBestScore();
    m_submitting = false;
    ScoresChanged();
}

// Zero withdraws a pending request, and anything else opens one whose time starts now.
void ScoresCC::AllListsNeedUpdating(char on)
{
    m_refresh_requested = on != 0;
    m_refresh_time = EngTimerGetSeconds();
}

void ScoresCC::UpdateCB()
{
    Score *score = GetScore();
    if (!score || !IsWorldList())
        return;
    if (!OnlineServiceCheckSetUp(m_mwin, SCORES_SETTING_ADDRESS, "World scores update") ||
        !m_game.Get<PlayersHost>()->IsInternetUseAllowed(1))
        return;
    // This only starts the update. TickCB notices that it is running, changes the button and shows
    // the list when it is finished.
    score->WorldUpdate();
}

void ScoresCC::ShowScoringSystem()
{
    Score *score = GetScore();
    if (!score || !m_mwin)
        return;
    // The title can be null, in which case the popup gets an empty one and there is nothing to
    // free.
    char *title = EngLanguagesAllocAndSetStringFromTokenWith1Arg(
        "Scores_GameScoringSystem", m_game.Get<PlayersHost>()->GetCurrentGameDisplayName());
    m_mwin->PopupMessage(title ? title : "", score->GetScoringSystemDescription());
    if (title)
        EngFree(title, 0, "ScoresCC::ShowScoringSystem");
}

// Scrolls to the player's row in the world list and selects it. It uses the row and count left by
// the last SetupList, so it has to be called after one.
void ScoresCC::FindMeCB()
{
    if (m_user_world_row < 0 || m_count <= 0)
        return;
    m_find_me_row = m_user_world_row;
    MWinTabPanel *table = GetTable();
    const int top = table ? table->GetFirstVisibleRow() : 0;
    // A row out of view is brought to the middle. With 10 visible rows and 50 entries, row 30
    // gives a top of 25, row 48 is held at 41 and row 2 at 0.
    if (!table || m_find_me_row > table->GetLastVisibleRow() || m_find_me_row < top)
        m_top_row = std::max(std::min(m_find_me_row - m_visible_rows / 2, m_count - m_visible_rows + 1), 0);
    else
        m_top_row = top;
    // The top row has to be set before this, since SetupList hands it to the table.
    SetupList(m_find_me_row);
}

void ScoresCC::SpeedCB()
{
    if (!m_mwin)
        return;
    const int state = m_game.Get<PlayersHost>()->GetGameState();
    // In any other state the speed can't be changed from here, so the message comes without a
    // choice.
    if (state != GAME_STATE_MAIN_MENU && state != GAME_STATE_PLAYING)
    {
        m_mwin->PopupMessage(EngLanguagesGetText("Scores_SpeedMsg"));
        return;
    }
    m_mwin->PopupSetYesNoTexts(EngLanguagesGetText("Scores_Change"), nullptr);
    m_mwin->PopupOkCancel(nullptr, EngLanguagesGetText("Scores_SpeedMsg"), SpeedAnswerCB, this);
}

// The first of three popup answers in a row: change the speed, give up the current game, pick the
// new speed. Each gets the screen as its context, and a cancel in the first two ends the chain
// with nothing changed.
void ScoresCC::SpeedAnswerCB(MWin *mwin, char result, void *context)
{
    ScoresCC *cc = static_cast<ScoresCC *>(context);
    if (result != MWIN_POPUP_RESULT_OK || !cc)
        return;
    // A running or saved game would be lost, so the player is asked first. Otherwise the next step
    // is called directly as if the answer had been OK.
    if (cc->m_game.Get<PlayersHost>()->GetGameState() == GAME_STATE_PLAYING ||
        cc->m_game.Get<PlayersHost>()->HasSavedGame())
    {
        mwin->PopupOkCancel(nullptr, EngLanguagesGetText("General_EndGameMsg"), EndGameAnswerCB, cc);
        return;
    }
    EndGameAnswerCB(mwin, MWIN_POPUP_RESULT_OK, cc);
}

void ScoresCC::EndGameAnswerCB(MWin *mwin, char result, void *context)
{
    ScoresCC *cc = static_cast<ScoresCC *>(context);
    if (result != MWIN_POPUP_RESULT_OK || !cc)
        return;
    cc->m_game.Get<PlayersHost>()->EndCurrentGame();
    // Remembered until DoneCB, which starts the new game once the player leaves the screen.
    cc->m_new_game_on_leaving = true;
    // The two buttons carry the names of speeds 0 and 1, so the next answer is a choice between
    // them and not a yes or no.
    mwin->PopupSetYesNoTexts(EngLanguagesGetString("General_GameSpeedList", 0),
                             EngLanguagesGetString("General_GameSpeedList", 1));
    mwin->PopupOkCancel(nullptr, EngLanguagesGetText("Scores_SelectSpeed"), SelectSpeedCB, cc);
}

void ScoresCC::SelectSpeedCB(MWin *, char result, void *context)
{
    ScoresCC *cc = static_cast<ScoresCC *>(context);
    UserClass *user = cc && cc->m_game ? cc->m_game.Get<PlayersHost>()->GetUserClass() : nullptr;
    if (!user)
        return;
    // Cancel is the second speed here, not a way out: the game has already been ended by this
    // point.
    user->GetUserOptions()->gameSpeed = result == MWIN_POPUP_RESULT_OK ? 0 : 1;
    user->UpdateCardSpeed();
    // Runs the whole start again, so the scores, the speed text and the list all follow the new
    // speed.
    cc->StartingCB(nullptr);
}

void ScoresCC::ResetCB()
{
    // Static, so the tokens remain valid for as long as the question is open.
    static const _PanelResetTokens kTokens = {"Scores_ResetScores", "Scores_ResetScoresQuestion",
                                              "Scores_ResetAllScores", "Scores_ResetAllScoresQuestion"};
    AskPanelReset(kTokens);
}

bool ScoresCC::CanReset()
{
    // The two reset methods below use the scores without a test, so they may be called only when
    // this holds.
    return GetScore() != nullptr;
}

void ScoresCC::ResetThisGame()
{
    GetScore()->DeleteUsersScoresForCurrentGame();
}

void ScoresCC::ResetAllGames()
{
    GetScore()->DeleteUsersScoresForAllGames();
}

void ScoresCC::DoneCB()
{
    // Stops the update and drops the list first, while the screen and its table are still there.
    StopWorldUpdate();
    const MWinGame &game = m_game;
    // Worked out before leaving the screen, as leaving may change the game's state. The flag alone
    // is not enough: outside the playing state no new game is started.
    const bool new_game =
        m_new_game_on_leaving && game.Get<PlayersHost>()->GetGameState() == GAME_STATE_PLAYING;
    game.Get<PlayersHost>()->LeaveScreen();
    if (new_game)
    {
        // Cleared before the new game starts, so that a later visit to the screen does not start
        // another.
        m_new_game_on_leaving = false;
        game.Get<PlayersHost>()->MenuNewGame();
    }
}

void ScoresCC::StopWorldUpdate()
{
    // Stopping frees the world list: the screen forgets the entries it pointed at.
    m_list = nullptr;
    m_count = 0;
    // The rows go as well, so the table has no cells left to ask for while the list is gone.
    if (MWinTabPanel *table = GetTable())
        table->RemoveAllRows();
    Score *score = GetScore();
    if (score)
        score->WorldStopUpdating();
}

void ScoresCC::SetInfoText(const char *text)
{
    // An empty text does not clear the line. Whoever wants it gone sets the text and hides it
    // directly, as WhichCB does.
    if (!text || !text[0] || !m_info)
        return;
    // Showing the line has a side effect: TickCB starts no automatic fetch while it is visible.
    m_info->SetText(text);
    m_info->Show();
}

bool ScoresCC::IsScoresListShown()
{
    // ScoresChanged may be called while the windows are off or have no screens, and then there is
    // no table to fill.
    if (!m_mwin || !m_mwin->IsOn() || !m_mwin->GetScreensIfSet())
        return false;
    const unsigned current = m_mwin->GetCurrentScreen();
    if (current == KIV_SCREEN_SCORES)
        return true;
    UserClass *user = m_game ? m_game.Get<PlayersHost>()->GetUserClass() : nullptr;
    // Besides its own screen the list can be a panel of the main menu. That counts only when the
    // menu is open and the player has the scores panel chosen.
    return current == 1 && m_game && m_game.Get<PlayersHost>()->GetGameState() == GAME_STATE_MAIN_MENU &&
           user && user->GetUserOptions()->mainPanelType == MAIN_PANEL_SCORES;
}

const char *ScoresCC::ScreenControlId(int i)
{
    int count = 0;
    const ControlDef *defs = GetControlDefs(&count);
    // Null past either end, so a caller can count up from 0 until it gets null.
    return i >= 0 && i < count ? defs[i].id : nullptr;
}
