// The recordings screen (see Videos.h).

#include "screens/extras/Videos.h"
#include "mwin/MWinScreenDescriptor.h"

#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "mwin/MWin.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinTabPanel.h"
#include "mwin/MWinWindow.h"
#include "records/UserOptions.h"
#include "screens/extras/VideosList.h"
#include "screens/extras/VideosPlayback.h"
#include "screens/options/OptionsLayout.h"
#include "screens/extras/ExtrasHost.h"
#include "screens/players/PlayersHost.h"

namespace
{
using Def = _OptionsControlDef<VideosCollectionController>;
using C = VideosCollectionController;
const char *const DEF = MWIN_TEXBUT_DEFAULT;

// Every control but the list, in the layout's order (the list is added first, as a table).
const Def kVideosControls[] = {
    {&C::m_View, "View", MWIN_BUTTON_PUSH, DEF, "Watch", "Videos_View", 485, 60, 60, 30, MWIN_ALIGN_CENTRE},
    {&C::m_Delete, "Delete", MWIN_BUTTON_PUSH, DEF, "Delete", nullptr, 100, 95, 60, 25, MWIN_ALIGN_CENTRE},
    {&C::m_Rename, "Rename", MWIN_BUTTON_PUSH, DEF, "Rename", nullptr, 100, 65, 60, 25, MWIN_ALIGN_CENTRE},
    {&C::m_Type, "Type", MWIN_BUTTON_CHOICE, DEF, "", nullptr, 165, 20, 305, 30, MWIN_ALIGN_CENTRE},
    {&C::m_MakeTut, "MakeTut", MWIN_BUTTON_PUSH, DEF, "Make Tut", nullptr, 6, 10, 61, 25, MWIN_ALIGN_CENTRE},
    {&C::m_MakeSample, "MakeSample", MWIN_BUTTON_PUSH, DEF, "Make Sample", nullptr, 6, 40, 61, 25,
     MWIN_ALIGN_CENTRE},
    {&C::m_Info, "Info", MWIN_BUTTON_PUSH, "Back2", "Info.", nullptr, 105, 375, 430, 30, MWIN_ALIGN_CENTRE},
    {&C::m_TestAll, "TestAll", MWIN_BUTTON_PUSH, DEF, "Test All", nullptr, 100, 155, 60, 25, MWIN_ALIGN_CENTRE},
    {&C::m_Test, "Test", MWIN_BUTTON_PUSH, DEF, "Test", nullptr, 100, 125, 60, 25, MWIN_ALIGN_CENTRE},
};
// The list table is not in kVideosControls, so AddMainWinWindowButtonsToWindowNormal sets this
// same font, colour and scale on it by hand. Change both together or the list will no longer match
// the buttons.
const _OptionsControlStyle kVideosStyle = {"Main", {1, 1, 1, 0.7f}, 1, 1.1f};

// The one recordings screen whose list the table's text callback reads.
VideosCC *videos_shown = nullptr;

// The table passes no screen pointer that this uses, so the text comes from videos_shown, which
// StartingCB sets and the destructor clears. With no screen the rows read as empty text.
const char *VideosRowTextCB(int row, int column, MWinTabPanel *)
{
    // A negative row asks for the heading: column 0 gives the name title, another column the
    // length title.
    if (row < 0)
        return EngLanguagesGetStringOrDefault(column == 0 ? "Scores_NameTitle" : "Scores_LengthTitle", "");
    return videos_shown ? videos_shown->GetRowText(row) : "";
}

// Start callback that WatchCB hands to the playback. The data must be the VideosCC pointer itself,
// since a void pointer can only be cast back to the type it came from.
void VideosStartedCB(void *data)
{
    if (VideosCC *screen = static_cast<VideosCC *>(data))
        screen->PlaybackStarted();
}
} // namespace

// --- Layout ---

VideosCollectionController::VideosCollectionController(MWinScreens *screens)
    : MWinFullScreenController("Videos", false)
{
    m_screens = screens;
    ClearButtonPointers();
    if (screens)
        OptionsSetScreensVar(this, screens, ENG_FUNC);
}

// The list has no row in kVideosControls, so it is cleared apart from the loop. A control added to
// that table is cleared here without further change.
void VideosCollectionController::ClearControlPointers()
{
    m_Videos = nullptr;
    for (const Def &d : kVideosControls)
        this->*d.slot = nullptr;
}

MWinWindow *VideosCollectionController::AddMainWin(MWinCollection *collection)
{
    return OptionsAddWindow(collection, this, OptionsTitledScreenWindow("Videos", "Main_Videos", 1.1f),
                            ENG_FUNC);
}

// Builds the list, then the buttons. A false result can still leave some controls in place, so the
// rest of the class checks each pointer before using it.
bool VideosCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    m_Videos = nullptr;
    if (!window)
    {
        OptionsReportBuildFailure(ENG_FUNC, "No window");
        for (const Def &d : kVideosControls)
            this->*d.slot = nullptr;
        return false;
    }
    m_Videos = MWinTabPanel::Add(window, "Videos", MWIN_TEXBUT_DEFAULT, 165, 60, 310, 275);
    if (m_Videos)
    {
        m_Videos->SetFont("Main");
        m_Videos->SetTextColour(1, 1, 1, 0.7f);
        m_Videos->SetTextScale(1, 1.1f);
        m_Videos->SetTextAlign(MWIN_ALIGN_CENTRE);
    }
    // OptionsAddControls stands on the left of the &&, so the buttons are attempted even when the
    // list could not be added; the missing list then still makes the result false.
    bool ok = OptionsAddControls(this, window, kVideosControls, kVideosStyle, ENG_FUNC) && m_Videos;
    // These scales must come after OptionsAddControls, which fills the slots and applies the
    // common style.
    for (MWinButton *small : {m_MakeTut, m_MakeSample})
        if (small)
            small->SetTextScale(0.75f, 0.9f);
    for (MWinButton *small : {m_TestAll, m_Test})
        if (small)
            small->SetTextScale(0.9f, 0.95f);
    if (!m_Videos)
        OptionsReportBuildFailure(ENG_FUNC, "Could not add button(s) to window");
    return ok;
}

// --- Behaviour ---

VideosCC::VideosCC(MWinScreens *screens) : VideosCollectionController(screens) {}

// Clears the pointer only if it still names this screen, so destroying an older instance does not
// cut off a newer one that has since started.
VideosCC::~VideosCC()
{
    if (videos_shown == this)
        videos_shown = nullptr;
}

// The kind is not kept in this class but read from the user options each time, so a change of the
// Type choice is seen at once. Without a game or options it is 0, the tutorials.
int VideosCC::GetShownKind()
{
    _UserOptions *options = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    return options ? options->videosType : 0;
}

// Checks the range before asking for the entry, because GetVideoInfo reports an error for a bad
// index. With 5 entries, rows 0 to 4 give names and row 5 gives empty text. The text lies inside
// the list's entry, so it lasts only until the list is rebuilt or freed.
const char *VideosCC::GetRowText(int row)
{
    Videos *videos = m_game ? m_game.Get<ExtrasHost>()->GetVideosList() : nullptr;
    const _VideoFileInfo *info = videos && row >= 0 && row < videos->GetNumEntries() ? videos->GetVideoInfo(row) : nullptr;
    return info ? info->displayName : "";
}

// Prepares the screen each time it is entered: the saved kind is corrected first, then the list is
// built from it, and last the remembered row is selected, which needs the rows to be there.
void VideosCC::StartingCB(void *)
{
    // Must precede RefreshList, which hands the table a callback that reads this pointer.
    videos_shown = this;
    _UserOptions *options = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    if (options)
        options->videosSeen = 1;
    for (MWinButton *b : {m_Rename, m_Delete, m_Test, m_TestAll, m_MakeTut, m_MakeSample})
        if (b)
            b->Hide();
    if (MWinChoice *type = MWinChoice::From(m_Type))
    {
        type->ChoiceSetStringsLanguageToken(2, "Videos_TypeList");
        if (options)
        {
            // The choice has two strings, so only 0 and 1 are valid. The cast makes a stored byte
            // of 255 count as -1; that and a 2 both become 0 before the choice is tied to the
            // variable.
            if ((signed char)options->videosType < 0 || options->videosType >= 2)
                options->videosType = 0;
            // The choice works on the option itself, so the kind survives leaving the screen and
            // RefreshList needs no value passed to it.
            type->ChoiceRegisterCharVariable((char *)&options->videosType, 0);
        }
    }
    RefreshList();
    const int kind = GetShownKind();
    MWinTabPanel *table = MWinTabPanel::From(m_Videos);
    // A row of -1 means nothing was selected for this kind. The folder may also have shrunk: a
    // remembered row 4 is ignored when the table now has 3 rows.
    if (table && kind >= 0 && kind < 4 && m_rows[kind] >= 0 && m_rows[kind] < table->GetNumRows())
    {
        table->SelectRow(m_rows[kind], 1, 1, 0);
        table->ShowFirstSelectedRow();
    }
}

// Rescans the folder of the shown kind and then refills the table. The scan has to come first, as
// the table is given the entry count here and fetches the texts through VideosRowTextCB.
void VideosCC::RefreshList()
{
    const int kind = GetShownKind();
    Videos *videos = m_game ? m_game.Get<ExtrasHost>()->GetVideosList() : nullptr;
    if (videos)
        videos->UpdateList(kind);
    DebugNote("Videos: %d recordings of kind %d", videos ? videos->GetNumEntries() : 0, kind);
    if (MWinTabPanel *table = MWinTabPanel::From(m_Videos))
    {
        table->SetHeading(0, 1, 1, 1, 0, 0, 0);
        table->SetEntryCallback(videos ? videos->GetNumEntries() : 0, 1, 0, VideosRowTextCB);
        table->SetColumnWidthPercentage(0, 75);
        table->SetColumnTextAlign(0, MWIN_ALIGN_LEFT);
    }
    if (m_Info)
        m_Info->Hide();
    // The hint about more tutorials belongs to kind 0 alone; it was hidden just above so that
    // switching to the samples removes it.
    if (kind == 0 && m_Info)
    {
        m_Info->SetLanguageToken("Videos_MoreTutorialsAvailable");
        m_Info->Show();
    }
}

void VideosCC::VideosCB()
{
    if (m_Info)
        m_Info->Hide();
    const int kind = GetShownKind();
    MWinTabPanel *table = MWinTabPanel::From(m_Videos);
    // Each kind keeps its own row, which StartingCB selects again on the next visit.
    if (table && (kind == 0 || kind == 1))
        m_rows[kind] = table->GetFirstSelectedRow();
    if (table)
        DebugNote("Videos: row %d selected of %d", table->GetFirstSelectedRow(), table->GetNumRows());
}

int VideosCC::GetSelectedEntry()
{
    Videos *videos = m_game ? m_game.Get<ExtrasHost>()->GetVideosList() : nullptr;
    MWinTabPanel *table = MWinTabPanel::From(m_Videos);
    if (!videos || !table)
        return -1;
    const int count = videos->GetNumEntries();
    const int row = table->GetFirstSelectedRow();
    // A lone recording needs no selection: with 1 entry and row -1 the result is 0, while with 3
    // entries and row -1 it is -1.
    if (row < 0 && count == 1)
        return 0;
    if (row < 0 || row >= count)
        return -1;
    return row;
}

// Starts the selected recording but does not change the screen. That waits for PlaybackStarted, so
// a recording that fails to load leaves the user on this list with a message.
void VideosCC::WatchCB()
{
    const int entry = GetSelectedEntry();
    if (entry < 0)
    {
        if (m_mwin)
            m_mwin->PopupMessageForTime(nullptr, EngLanguagesGetStringOrDefault("Videos_SelectAVideoFirst",
                                                                               "Select a video first."),
                                        1.5, 0);
        return;
    }
    Videos *videos = m_game ? m_game.Get<ExtrasHost>()->GetVideosList() : nullptr;
    VideoPlayback *playback = m_game ? m_game.Get<ExtrasHost>()->GetVideoPlayback() : nullptr;
    const _VideoFileInfo *found = videos ? videos->GetVideoInfo(entry) : nullptr;
    if (!found || !playback)
        return;
    const _VideoFileInfo info = *found; // the list is cleared once the playback starts
    // The playback is tried even without m_mwin, which matters only for showing the message.
    if (!playback->WatchVideo(&info, VideosStartedCB, this) && m_mwin)
        m_mwin->PopupMessage("Could not load video");
}

// Frees the list even when there is no screen manager to switch with; StartingCB rebuilds it on
// the next visit.
void VideosCC::PlaybackStarted()
{
    if (Videos *videos = m_game ? m_game.Get<ExtrasHost>()->GetVideosList() : nullptr)
        videos->FreeList();
    if (m_screens)
        m_screens->GotoScreen(PLAYER_SCREEN_ID, nullptr);
}

bool VideosCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    if (!button)
        return false;
    // Closing the window leads to the main menu and drops the list, just as a started playback
    // does.
    if (m_MainWin && m_MainWin->IsHideButton(button))
    {
        if (m_screens)
            m_screens->GotoScreen(MAIN_SCREEN_ID, nullptr);
        if (Videos *videos = m_game ? m_game.Get<ExtrasHost>()->GetVideosList() : nullptr)
            videos->FreeList();
        return true;
    }
    if (button == m_View)
    {
        WatchCB();
        return true;
    }
    if (button == m_Videos)
    {
        VideosCB();
        return true;
    }
    // The choice has already stored the new kind in the options, so rebuilding the list is all
    // that is left to do.
    if (button == m_Type)
    {
        RefreshList();
        return true;
    }
    return false;
}

const char *VideosCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kVideosControls, i);
}
