/*
 * Drives the startup dialog without a real display or a real player and checks what it shows,
 * stores, saves and returns. A fake display back end supplies two fullscreen modes and a windowed
 * one, message boxes go to a recorder that can answer questions, and stub servers or refused ports
 * play the online services. Some tests open a dialog themselves and pump its messages after each
 * action; others call the whole startup function and act through a callback that runs once the
 * dialog is shown. Settings live in one shared record and a temporary folder, so the fixture
 * resets them before each test.
 */
#include "game/StartupDialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngResModes.h"
#include "engine/core/EngSWin.h"
#include "engine/core/EngSecuritySettings.h"
#include "engine/core/EngCurlInterface.h"
#include "game/Program.h"
#include "game/ResolutionSettings.h"
#include "platform/nativeui/NativeUI.h"
#include "platform/nativeui/NativeUIMessageBox.h"
#include "screens/decks/Publish.h"
#include "screens/extras/Updater.h"
#include "screens/players/OnlineServices.h"
#include "tests/fixtures/deckstub/DeckServiceStub.h"
#include "tests/fixtures/scorestub/ScoreServiceStub.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace
{
// --- Display modes: 1024 x 768 x 16 and 1280 x 1024 x 32, and a windowed desktop mode ---

bool modes_available = true;

// Replaces the mode's anti-aliasing list with type and quality pairs. The entries must fit the
// mode's aa array, and their order matters because the tests name list entries by index.
void SetAA(_EngResMode *mode, std::initializer_list<_EngResModeAAEntry> entries)
{
    mode->num_aa = 0;
    for (const _EngResModeAAEntry &e : entries)
        mode->aa[mode->num_aa++] = e;
}

// Fills the mode list and the windowed record. With modes_available off it returns before
// allocating anything, so the windowed record stays unfilled too.
char Modes(EngResModes *m)
{
    if (!modes_available || !m->AllocModesList(2))
        return false;
    _EngResMode *list = m->GetModeArray();
    list[0].width = 1024, list[0].height = 768, list[0].bits_per_pixel = 16;
    SetAA(&list[0], {{0, 0}, {2, 0}});
    list[1].width = 1280, list[1].height = 1024, list[1].bits_per_pixel = 32;
    // Entry 2 is type 8 with quality 1, the one entry here with a quality other than 0. It lets a
    // test tell whether quality counts in the choice of the nearest entry.
    SetAA(&list[1], {{0, 0}, {4, 0}, {8, 1}});
    _EngResMode *w = m->GetWindowedModeRecord();
    w->width = 1280, w->height = 1024, w->bits_per_pixel = 32;
    SetAA(w, {{0, 0}, {2, 0}});
    return true;
}
// Reports success without writing to its three outputs, so the caller's values stand.
char Closest(EngResModes *, int *, int *, int *)
{
    return true;
}
char Windowed(EngResModes *m, int *w, int *h, int *bpp)
{
    *w = 1280, *h = 1024;
    // The depth pointer may be null, while width and height are written unconditionally.
    if (bpp)
        *bpp = 32;
    return true;
}
int CountW(EngResModes *m)
{
    return m->GetWindowedModeRecord()->num_aa;
}
int CountF(EngResModes *m, int mode)
{
    return m->GetModeArray()[mode].num_aa;
}
const char *TextW(EngResModes *, int)
{
    return "";
}
const char *TextF(EngResModes *, int, int)
{
    return "";
}
void ReleaseModes(EngResModes *) {}
// The initialiser is positional, so the functions must stay in the order of the back end's fields.
const _EngResModesBackEnd two_modes = {Modes, Closest, Windowed, CountW, CountF, TextW, TextF, ReleaseModes};

// --- Message boxes: recorded; yes/no boxes take the next answer (No when none is left) ---

struct Box
{
    std::string text, caption;
    unsigned type;
};
std::vector<Box> boxes;
std::vector<int> yes_no_answers;

// Copies both strings, so the record stays valid after the caller's buffers are gone. Answers are
// used first in, first out, and plain boxes use none up. The default No also ends a try-again
// question that a test did not expect, instead of repeating it.
int RecordBox(const char *text, const char *caption, unsigned type)
{
    boxes.push_back({text, caption, type});
    // The flag is tested as a bit, so a yes/no box that also carries an icon still takes an
    // answer.
    if (!(type & NUI_MB_YESNO))
        return NUI_ID_OK;
    if (yes_no_answers.empty())
        return NUI_ID_NO;
    int answer = yes_no_answers.front();
    yes_no_answers.erase(yes_no_answers.begin());
    return answer;
}

// Looks expected texts up by token, so the tests follow the language data and not a fixed wording.
std::string Text(const char *token)
{
    return EngLanguagesGetText(token);
}

// Passes the reachability step without network traffic, so an attempt goes on to the services
// themselves. It touches neither argument.
char PassingReachability(char *, int)
{
    return true;
}

// What a test does once the dialog is shown, before its loop runs.
std::function<void(StartupDialog *)> on_shown;

// Gives each test a fresh temporary folder, default settings and no online services, plus helpers
// that act as the user. The helpers work on m_current, which is either the dialog made by Open or
// one that a test takes from the shown callback.
class StartupDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Texts and Curl are set up once per process. The flag is set last and a failed ASSERT
        // leaves SetUp, so after a failure the next test tries again.
        static bool languages = false;
        if (!languages)
        {
            ASSERT_TRUE(EngFileDirectoryExists("Data/Texts")) << "the generated Data folder is needed beside the tests";
            ASSERT_TRUE(EngLanguagesInit("Data\\Texts", "English", true));
            EngLanguagesInitFinished();
            ASSERT_TRUE(CurlInterface_InitCurl());
            languages = true;
        }
        // Members are constructed before SetUp runs, so XDG_DATA_HOME already names this test's
        // temporary folder when the preference folder is set up.
        PrefFolderSetup(PROGRAM_NAME, false, nullptr);
        ResolutionSetFilename();
        m_path = ResolutionGetFilename();
        // Changes the separators in the test's own copy of the name, which is used to look for the
        // file and to delete it.
        for (char &c : m_path)
            c = c == '\\' ? '/' : c;
        modes_available = true;
        EngResModesSetBackEnd(&two_modes);
        m_program.SetMainDeviceType(ENG_DEVICE_TYPE_DX9);
        boxes.clear();
        yes_no_answers.clear();
        NativeUISetMessageBoxHandler(RecordBox);
        on_shown = nullptr;
        // The lambda captures nothing and reads on_shown when it is called, so a test can set
        // on_shown at any time after SetUp.
        StartupDialogSetShownCallback(
            [](StartupDialog *dialog)
            {
                if (on_shown)
                    on_shown(dialog);
            });
        // Loads a settings file without any address, so a test starts with no service set up
        // unless it asks for one.
        UseService("");
        ResolutionSetDefaults();
        // Points at the program's one settings record. Later calls that reset or change the
        // settings show through this pointer, and the tests rely on that.
        m_settings = ResolutionGetSettings();
        // 1024 x 768 x 32 matches neither fake mode exactly. It is 160 from the first (16 bits
        // off, times 10) and 512 from the second (256 + 256), so the first is preselected by
        // default.
        m_settings->fullscreen_width = 1024;
        m_settings->fullscreen_height = 768;
        m_settings->fullscreen_bits = 32;
        DebugClearLogs(0);
    }
    void TearDown() override
    {
        // Destroys the dialog first, while the callbacks and the display back end are still
        // installed.
        m_dialog.reset();
        StartupDialogSetShownCallback(nullptr);
        StartupSetReachabilityCheck(nullptr);
        NativeUISetMessageBoxHandler(nullptr);
        EngResModesSetBackEnd(nullptr);
        EngSecuritySettingsClear();
    }
    // Writes the settings file anew and loads it. An empty argument leaves its line out, which is
    // how a test makes a service count as not set up. Arguments are in the order scores, home
    // page, decks, updater.
    void UseService(const std::string &address, const std::string &home_page = "", const std::string &decks = "",
                    const std::string &updater = "")
    {
        std::string path = m_home.File("Security.ini");
        FILE *f = fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        if (!address.empty())
            fprintf(f, "ScoresAddress=%s\n", address.c_str());
        if (!home_page.empty())
            fprintf(f, "HomePageAddress=%s\n", home_page.c_str());
        if (!decks.empty())
            fprintf(f, "%s=%s\n", PUBLISH_SETTING_ADDRESS, decks.c_str());
        if (!updater.empty())
            fprintf(f, "%s=%s\n", UPDATER_SETTING_ADDRESS, updater.c_str());
        // Must come before the load, since the text may still be in the stream's buffer until the
        // file is closed.
        fclose(f);
        EngSecuritySettingsLoad(path.c_str());
    }
    // Creates the dialog without entering its loop, so the test decides when messages are handled.
    // The settings a test wants to see in the controls must be in the record before this call.
    void Open()
    {
        m_modes = std::make_unique<EngResModes>();
        m_dialog = std::make_unique<StartupDialog>(m_settings, m_modes.get());
        m_current = m_dialog.get();
        ASSERT_TRUE(m_dialog->Create());
    }
    SWin *Win() { return m_current->GetWindow(); }
    // Goes through GetIndex because a control's enum value is not assumed to be its button index
    // in the window.
    const _SWinButton *Control(StartupDialog::Control c) { return Win()->GetButton(m_current->GetIndex(c)); }
    int Selection(StartupDialog::Control c) { return Control(c)->combo_selection; }
    int Count(StartupDialog::Control c) { return Win()->ComboBoxGetCount(m_current->GetIndex(c)); }
    char Enabled(StartupDialog::Control c) { return Win()->IsButtonEnabled(m_current->GetIndex(c)); }
    std::string ControlText(StartupDialog::Control c)
    {
        char buffer[256] = "";
        Win()->GetButtonText(m_current->GetIndex(c), buffer, sizeof(buffer));
        return buffer;
    }
    // The user's actions, each followed by the window's messages.
    void Click(StartupDialog::Control c)
    {
        // A click on a disabled button is refused, so this also asserts that the control is
        // enabled. A failed ASSERT here leaves the helper, not the calling test.
        ASSERT_TRUE(NativeUIClickButton(Control(c)->hwnd));
        Pump();
    }
    // Radio button 0 is fullscreen and 1 is the window.
    void ChooseDisplayMode(int radio)
    {
        ASSERT_TRUE(NativeUIClickButton(Control(StartupDialog::DISPLAY_MODE)->radio_buttons[radio]));
        Pump();
    }
    void Choose(StartupDialog::Control c, int entry)
    {
        ASSERT_TRUE(NativeUIChooseComboBoxEntry(Control(c)->hwnd, entry));
        Pump();
    }
    // Handles messages as long as the window reports 2. IsOn is asked first on each round, because
    // the message just handled may have closed the window.
    void Pump()
    {
        while (Win()->IsOn() && Win()->ProcessAnyWindowsMessages() == 2)
        {
        }
    }
    bool FileExists() { return EngFileExists(m_path.c_str(), false); }

    // Declared before m_data_home, which takes its path from it. Members are destroyed in reverse
    // order, so the environment is restored before the folder object goes.
    TempFolder m_home{"corvella-startup"};
    ScopedEnv m_data_home{"XDG_DATA_HOME", m_home.Path().c_str()};
    Program m_program;
    _ResolutionSettings *m_settings = nullptr;
    std::string m_path;
    // Declared before m_dialog, so the dialog, which was given this pointer, is destroyed first.
    std::unique_ptr<EngResModes> m_modes;
    std::unique_ptr<StartupDialog> m_dialog;
    StartupDialog *m_current = nullptr; // the dialog the actions go to
};
} // namespace

// --- The lists ---

TEST_F(StartupDialogTest, TheNearestFullscreenModeAndAntialiasingArePreselected)
{
    struct Case
    {
        int width, height, bits, aa_type, aa_quality;
        int mode, aa;
    };
    // For the anti-aliasing entry the differences in type and quality are added. Type 3, quality 0
    // in the first mode is 3 from 0/0 and 1 from 2/0, so entry 1 is expected. The 336 of the tie
    // is 128 + 128 + 10 x 8 for both modes. The last row is below both modes and gets the first,
    // 752 against 1424.
    const Case cases[] = {
        // |dw| + |dh| + 10 |dbits|: 160 against 512.
        {1024, 768, 32, 0, 0, 0, 0},
        {1280, 1024, 16, 4, 0, 1, 1}, // 160 against 512 the other way
        {1280, 1024, 32, 8, 1, 1, 2},
        {1280, 1024, 32, 7, 0, 1, 2}, // anti-aliasing 7/0: 3 from 4/0, 2 from 8/1
        {1152, 896, 24, 3, 0, 0, 1},  // 336 both: the first
        {640, 480, 8, 0, 0, 0, 0},
    };
    for (const Case &c : cases)
    {
        m_settings->windowed = 0;
        m_settings->fullscreen_width = (EngInt16)c.width;
        m_settings->fullscreen_height = (EngInt16)c.height;
        m_settings->fullscreen_bits = (EngInt16)c.bits;
        m_settings->fullscreen_multisample_type = (EngInt16)c.aa_type;
        m_settings->fullscreen_multisample_quality = (EngInt16)c.aa_quality;
        // Open replaces m_modes, which the old dialog was given, so that dialog has to go first.
        m_dialog.reset();
        Open();
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.bits));
        EXPECT_EQ(Count(StartupDialog::RESOLUTION), 2);
        EXPECT_EQ(Selection(StartupDialog::RESOLUTION), c.mode);
        EXPECT_EQ(ControlText(StartupDialog::RESOLUTION), c.mode == 0 ? "1024 x 768 x 16" : "1280 x 1024 x 32");
        EXPECT_EQ(m_dialog->GetChosenMode(), m_modes->GetMode(c.mode));
        EXPECT_EQ(Count(StartupDialog::ANTIALIASING), c.mode == 0 ? 2 : 3);
        EXPECT_EQ(Selection(StartupDialog::ANTIALIASING), c.aa);
        EXPECT_TRUE(Enabled(StartupDialog::RESOLUTION) && Enabled(StartupDialog::PLAY));
        // Opening the dialog changes no stored value.
        EXPECT_EQ(m_settings->fullscreen_width, c.width);
        EXPECT_EQ(m_settings->fullscreen_bits, c.bits);
    }
}

TEST_F(StartupDialogTest, TheControlsCarryTheirTextsAndTheSettings)
{
    // The values differ from list to list, so a list wired to the wrong setting is likely to show
    // up in the table below.
    m_settings->sound = 0;
    m_settings->card_texture_quality = 3;
    m_settings->board_texture_quality = 1;
    m_settings->cursor_type = 0;
    m_settings->sync_method = 2;
    Open();
    EXPECT_EQ(Win()->GetNumButtons(), StartupDialog::NUM_CONTROLS);
    char title[64] = "";
    NativeUIGetWindowText(Win()->GetWindowHandle(), title, sizeof(title));
    EXPECT_STREQ(title, "Free Corvella");
    EXPECT_EQ(ControlText(StartupDialog::PLAY), "PLAY");
    EXPECT_EQ(ControlText(StartupDialog::VERSION), "Version 6.72");
    EXPECT_EQ(ControlText(StartupDialog::NOTE), Text("Startup_NoteThisWindowCanBeTurnedOff"));
    EXPECT_EQ(ControlText(StartupDialog::ANTIALIASING_HELP), "?");
    struct Case
    {
        StartupDialog::Control list;
        int count, selection;
        const char *shown;
    };
    // In the first five rows the stored value is also the entry's index: card texture quality 3
    // selects the last of four entries.
    const Case cases[] = {
        {StartupDialog::SOUND, 2, 0, "Off"},
        {StartupDialog::CARD_TEXTURES, 4, 3, "Very High"},
        {StartupDialog::BOARD_TEXTURES, 3, 1, "Medium"},
        {StartupDialog::CURSOR_TYPE, 2, 0, "Game Cursor"},
        {StartupDialog::MOUSE_SYNC, 3, 2, "Method 2"},
        {StartupDialog::ANTIALIASING, 2, 0, "Off"}, // no anti-aliasing has no text of its own
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(Count(c.list), c.count) << c.shown;
        EXPECT_EQ(Selection(c.list), c.selection) << c.shown;
        EXPECT_EQ(ControlText(c.list), c.shown);
    }
    // The selection is checked twice, in the dialog's own button record and in the native button,
    // because the two could drift apart.
    EXPECT_EQ(Control(StartupDialog::DISPLAY_MODE)->radio_selected, 0);
    EXPECT_TRUE(NativeUIButtonGetCheck(Control(StartupDialog::DISPLAY_MODE)->radio_buttons[0]));
}

// --- Choosing ---

TEST_F(StartupDialogTest, SwitchingBetweenFullscreenAndWindowKeepsTheOtherModesValues)
{
    m_settings->fullscreen_width = 1280;
    m_settings->fullscreen_height = 1024;
    m_settings->fullscreen_bits = 32;
    m_settings->fullscreen_multisample_type = 8;
    m_settings->fullscreen_multisample_quality = 1;
    m_settings->window_width = 800;
    m_settings->window_height = 600;
    m_settings->window_multisample_type = 2;
    Open();
    ChooseDisplayMode(1);
    EXPECT_EQ(m_settings->windowed, 1);
    EXPECT_FALSE(Enabled(StartupDialog::RESOLUTION));
    // In a window the resolution list is emptied as well as disabled.
    EXPECT_EQ(Count(StartupDialog::RESOLUTION), 0);
    EXPECT_TRUE(Enabled(StartupDialog::PLAY));
    EXPECT_EQ(m_dialog->GetChosenMode(), m_modes->GetWindowedMode());
    // The window's stored type 2 matches entry 1 of the windowed list, {2, 0}. The fullscreen
    // value 8/1 plays no part in it.
    EXPECT_EQ(Selection(StartupDialog::ANTIALIASING), 1) << "the window's own 2x";
    // No anti-aliasing in the window: the fullscreen's choice stays.
    Choose(StartupDialog::ANTIALIASING, 0);
    EXPECT_EQ(m_settings->window_multisample_type, 0);
    EXPECT_EQ(m_settings->fullscreen_multisample_type, 8);
    EXPECT_EQ(m_settings->fullscreen_multisample_quality, 1);

    ChooseDisplayMode(0);
    EXPECT_EQ(m_settings->windowed, 0);
    // The fullscreen choice comes back from its own fields: 1280 x 1024 x 32 is mode 1, and 8/1 is
    // entry 2 of that mode's list.
    EXPECT_EQ(Selection(StartupDialog::RESOLUTION), 1);
    EXPECT_EQ(Selection(StartupDialog::ANTIALIASING), 2);
    // Another fullscreen mode: its anti-aliasing list; the window's values stay.
    Choose(StartupDialog::RESOLUTION, 0);
    EXPECT_EQ(m_settings->fullscreen_width, 1024);
    EXPECT_EQ(m_settings->fullscreen_bits, 16);
    EXPECT_EQ(Count(StartupDialog::ANTIALIASING), 2);
    EXPECT_EQ(m_settings->window_width, 800);
    EXPECT_EQ(m_settings->window_height, 600);
    EXPECT_EQ(m_settings->window_multisample_type, 0);
    EXPECT_FALSE(FileExists()) << "choosing saves nothing";

    Choose(StartupDialog::SOUND, 0);
    Choose(StartupDialog::CURSOR_TYPE, 0);
    Choose(StartupDialog::MOUSE_SYNC, 0);
    Click(StartupDialog::PLAY);
    // The click has already been handled by the pump inside Click, so Run returns 1 without
    // waiting for the user.
    EXPECT_EQ(m_dialog->Run(), 1);
    EXPECT_FALSE(Win()->IsOn());
    EXPECT_EQ(m_settings->windowed, 0);
    EXPECT_EQ(m_settings->sound, 0);
    EXPECT_EQ(m_settings->cursor_type, 0);
    EXPECT_EQ(m_settings->sync_method, 0);
    EXPECT_EQ(m_settings->fullscreen_width, 1024);
    // A change of mode does not look for the nearest entry as opening does. By that distance 8/1
    // is 7 from 2/0 and 9 from 0/0, which would give type 2, yet 0 is expected.
    EXPECT_EQ(m_settings->fullscreen_multisample_type, 0) << "the old mode's entry is none of the new mode's";
}

TEST_F(StartupDialogTest, WithoutModesOnlyAWindowCanBeChosen)
{
    // Has to be set before Open, which builds the mode list and the dialog.
    modes_available = false;
    Open();
    EXPECT_EQ(m_dialog->GetChosenMode(), nullptr);
    EXPECT_FALSE(Enabled(StartupDialog::PLAY));
    EXPECT_FALSE(Enabled(StartupDialog::RESOLUTION));
    EXPECT_FALSE(Enabled(StartupDialog::ANTIALIASING));
    // Calls the native click directly, because the Click helper would fail the test on a refused
    // click.
    EXPECT_FALSE(NativeUIClickButton(Control(StartupDialog::PLAY)->hwnd));
    ChooseDisplayMode(1);
    // Choosing the window is enough to allow Play, even though the back end reported no modes.
    EXPECT_TRUE(Enabled(StartupDialog::PLAY));
    Click(StartupDialog::PLAY);
    EXPECT_EQ(m_dialog->Run(), 1);
    EXPECT_EQ(m_settings->windowed, 1);
}

TEST_F(StartupDialogTest, TheQuestionMarksExplainAndTheOtherButtonsOnlyLogWhatIsMissing)
{
    Open();
    struct Case
    {
        StartupDialog::Control button;
        const char *text, *title;
    };
    const Case cases[] = {
        {StartupDialog::ANTIALIASING_HELP, "Startup_AntialiasingMessage", "Startup_Antialiasing"},
        {StartupDialog::CURSOR_TYPE_HELP, "Startup_CursorTypeMessage", "Startup_CursorType"},
        {StartupDialog::MOUSE_SYNC_HELP, "Startup_MouseSyncMessage", "Startup_MouseSync"},
    };
    for (const Case &c : cases)
    {
        boxes.clear();
        Click(c.button);
        ASSERT_EQ(boxes.size(), 1u) << c.text;
        EXPECT_EQ(boxes[0].text, Text(c.text));
        // The comparison above looks up the same token on both sides, so it would not notice a
        // token that has no proper text. A space tells a sentence from a bare token.
        EXPECT_NE(boxes[0].text.find(' '), std::string::npos) << "a real explanation";
        EXPECT_EQ(boxes[0].caption, Text(c.title));
        EXPECT_EQ(boxes[0].type, (unsigned)NUI_MB_OK);
    }
    boxes.clear();
    LogCapture log;
    // Without the new-version service's address the check is not tried: the player is told.
    Click(StartupDialog::CHECK_NEW_VERSION);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, OnlineServicesNotSetUpText());
    EXPECT_EQ(boxes[0].caption, OnlineServicesNotSetUpTitle());
    EXPECT_EQ(boxes[0].type, (unsigned)NUI_MB_ICONWARNING);
    EXPECT_TRUE(LogHas("New-version check: online services are not set up"));
    boxes.clear();
    // A port that refuses connections makes the check fail quickly and without any outside server.
    const std::string refused = "http://127.0.0.1:" + std::to_string(HttpStub::RefusedPort());
    UseService("", "", "", refused);
    Click(StartupDialog::CHECK_NEW_VERSION);
    EXPECT_TRUE(LogHas("New-version check: Could not read result from the URL"));
    UseService("");
    Click(StartupDialog::HOME_PAGE);
    EXPECT_TRUE(LogHas("Home page: no address is set (HomePageAddress)."));
    // A file address is set but is not a web address. It must be turned down with a log line, not
    // opened.
    UseService("", "file:///etc/passwd");
    Click(StartupDialog::HOME_PAGE);
    EXPECT_TRUE(LogHas("not a web address that can be opened"));
    // Covers everything since the last clear: the failed version check and both home page clicks
    // write to the log and show no box.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Win()->IsOn());
}

// --- The whole run ---

TEST_F(StartupDialogTest, ClosingReturnsMinusOneAndLeavesRecordAndFileAlone)
{
    // The first round asks the window to close, the second releases the Escape key. Both must
    // count as leaving without playing.
    for (int way = 0; way < 2; way++)
    {
        ResolutionSetDefaults();
        // A copy of the whole record, so the comparison below also catches a changed field that no
        // control here touches.
        const _ResolutionSettings before = *m_settings;
        on_shown = [this, way](StartupDialog *dialog)
        {
            // The dialog belongs to the function under test. Pointing m_current at it lets the
            // fixture's helpers act on it before its loop runs.
            m_current = dialog;
            ChooseDisplayMode(1);
            Choose(StartupDialog::SOUND, 0);
            Choose(StartupDialog::CARD_TEXTURES, 3);
            NUIWindow window = Win()->GetWindowHandle();
            // The request is not pumped here, so the dialog's own loop has to handle it.
            ASSERT_TRUE(way == 0 ? NativeUIRequestClose(window) : NativeUIReleaseKey(window, NUI_VK_ESCAPE));
            // The dialog does not outlive the call being tested, so the pointer is dropped while
            // it is still good.
            m_current = nullptr;
        };
        EXPECT_EQ(ResolutionDoDialogPC(), -1) << way;
        // The window mode, sound and card texture choices made above went into the shared record,
        // so an equal record means they were taken back.
        EXPECT_EQ(memcmp(&before, m_settings, sizeof(before)), 0) << way;
        EXPECT_FALSE(FileExists());
        EXPECT_TRUE(boxes.empty()) << "no internet test";
        // Runs the outer startup function, which shows a dialog again, so on_shown makes the same
        // changes and closes it the same way.
        EXPECT_EQ(ResolutionDoStartupDialog(), -1);
        EXPECT_FALSE(FileExists());
    }
}

TEST_F(StartupDialogTest, WithoutAMainProgramThereIsNoDialog)
{
    // The fixture's program is the main one; for this call there is none.
    EngProgram *kept = eng_main_program;
    eng_main_program = nullptr;
    EXPECT_EQ(ResolutionDoDialogPC(), 0);
    // The checks between are EXPECT and not ASSERT, so a failure still reaches this line and later
    // code gets its main program back.
    eng_main_program = kept;
    EXPECT_TRUE(boxes.empty());
}

// --- The first-run internet test ---

namespace
{
// Clicks Play without pumping, so the click is handled in the dialog's own loop. It takes the
// dialog as an argument because it is not part of the fixture.
void PlayAtOnce(StartupDialog *dialog)
{
    NativeUIClickButton(dialog->GetWindow()->GetButton(dialog->GetIndex(StartupDialog::PLAY))->hwnd);
}
} // namespace

TEST_F(StartupDialogTest, AfterPlayTheFirstRunTestsTheInternetOnceAndSavesTheChoice)
{
    ScoreServiceStub stub;
    stub.SetEntries({ScoreStubEntry{}});
    DeckServiceStub decks;
    // All three services need an address or the test is not run. The score stub's address also
    // serves as the updater's.
    UseService(stub.BaseAddress(), "", decks.BaseAddress(), stub.BaseAddress());
    StartupSetReachabilityCheck(PassingReachability);
    on_shown = [](StartupDialog *dialog) { PlayAtOnce(dialog); };
    // An error reply passes as well as a list does: what counts is that the service answered.
    for (ScoreStubList reply : {ScoreStubList::Entries, ScoreStubList::Error})
    {
        stub.SetList(reply);
        EngFileDelete(m_path.c_str(), false); // a first run
        ResolutionSetDefaults();
        // 255 means not tested yet. A test that passed stores 1 and one that failed stores 0.
        ASSERT_EQ(m_settings->internet_test, 255);
        boxes.clear();
        EXPECT_EQ(ResolutionDoStartupDialog(), 1);
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[0].text, Text("Startup_InternetTestMessage1"));
        EXPECT_EQ(boxes[1].text, Text("Startup_InternetTestMessage2"));
        EXPECT_EQ(boxes[2].text, Text("Startup_InternetTestPassedOk"));
        for (const Box &box : boxes)
            EXPECT_EQ(box.caption, Text("Startup_InternetTest"));
        EXPECT_EQ(m_settings->internet_test, 1);
        EXPECT_TRUE(FileExists());
    }
    bool asked_for_a_list = false;
    for (const HttpStubRequest &request : stub.Requests())
        asked_for_a_list |= request.method == "GET";
    EXPECT_TRUE(asked_for_a_list);
    int upload_tests = 0;
    for (const DeckStubRequest &request : decks.Requests())
        upload_tests += request.target == PUBLISH_TEST_SCRIPT;
    // The two rounds above make one attempt each, hence 2.
    EXPECT_EQ(upload_tests, 2) << "one upload test per passed attempt";

    // Once tested (passed or failed), Play starts at once.
    for (EngUInt8 state : {1, 0})
    {
        ResolutionGetSettings()->internet_test = state;
        // The state goes into the file as well as the record, so both agree before the startup
        // function runs.
        ASSERT_TRUE(ResolutionSaveToFile());
        boxes.clear();
        EXPECT_EQ(ResolutionDoStartupDialog(), 1);
        EXPECT_TRUE(boxes.empty()) << (int)state;
        EXPECT_EQ(m_settings->internet_test, state);
    }
}

TEST_F(StartupDialogTest, AFailedTestSaysWhyAndAsksToTryAgain)
{
    struct Case
    {
        bool reachable;
        std::string address;
        const char *error;
    };
    const std::string refused = "http://127.0.0.1:" + std::to_string(HttpStub::RefusedPort());
    // The same refused address gives two different reasons, depending on whether the attempt stops
    // at the reachability step or gets past it to the reading of the reply.
    const Case cases[] = {
        {false, refused, "Could not read result from the URL"},
        // The reader reports a refused connection as a read error.
        {true, refused, "Problem reading data."},
    };
    on_shown = [](StartupDialog *dialog) { PlayAtOnce(dialog); };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.error);
        StartupSetReachabilityCheck(c.reachable ? PassingReachability : nullptr);
        // The addresses refuse connections but are all set. With one left empty the test would not
        // be run and no box would appear.
        UseService(c.address, "", refused, c.address);
        m_settings->internet_test = 255;
        boxes.clear();
        // Yes starts a second attempt and No ends the questions. That makes 2 + 2 x 2 = 6 boxes,
        // with the failures at 2 and 4 and the questions at 3 and 5.
        yes_no_answers = {NUI_ID_YES, NUI_ID_NO};
        EXPECT_EQ(ResolutionDoDialogPC(), 1);
        // Two introductions, then twice the failure and the question: yes, then no.
        ASSERT_EQ(boxes.size(), 6u);
        for (int attempt : {2, 4})
        {
            // The reason stands inside a sentence that says what failed and what to do.
            const std::string &text = boxes[attempt].text;
            EXPECT_NE(text.find(std::string("(") + c.error + ")"), std::string::npos) << text;
            EXPECT_NE(text.find("try again"), std::string::npos) << text;
            EXPECT_NE(text, c.error);
            EXPECT_EQ(boxes[attempt].caption, Text("Startup_InternetTestFailed"));
            EXPECT_EQ(boxes[attempt].type, (unsigned)(NUI_MB_OK | NUI_MB_ICONERROR));
            EXPECT_EQ(boxes[attempt + 1].text, Text("Startup_InternetTestTryAgain1Message"));
            EXPECT_EQ(boxes[attempt + 1].type, (unsigned)NUI_MB_YESNO);
        }
        // Giving up stores 0, so the next start does not test again. Play itself still returned 1.
        EXPECT_EQ(m_settings->internet_test, 0);
    }
}

TEST_F(StartupDialogTest, WithoutItsServicesTheFirstRunTestDoesNotRunAndWaits)
{
    // Each of the three services missing in turn, then all of them: no box, no wait, one note,
    // and the test is still to be done once the services are set up.
    const std::string refused = "http://127.0.0.1:" + std::to_string(HttpStub::RefusedPort());
    struct Case
    {
        std::string scores, decks, updater;
    };
    const Case cases[] = {{"", refused, refused}, {refused, "", refused}, {refused, refused, ""}, {"", "", ""}};
    on_shown = [](StartupDialog *dialog) { PlayAtOnce(dialog); };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.scores + "|" + c.decks + "|" + c.updater);
        UseService(c.scores, "", c.decks, c.updater);
        EXPECT_FALSE(StartupInternetTestServicesSetUp());
        m_settings->internet_test = 255;
        boxes.clear();
        LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ResolutionDoDialogPC(), 1);
        // Two seconds is a generous limit for a dialog that plays at once, and an attempt to
        // connect that waited for an answer would exceed it.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(m_settings->internet_test, 255);
        EXPECT_TRUE(LogHas("Internet test: not run, online services are not set up"));
    }
    // A single attempt asked for without a score service cannot connect.
    StartupSetReachabilityCheck(PassingReachability);
    char error[256] = "";
    // The last case above left all addresses empty. Asked directly, an attempt does not skip
    // itself as the dialog does, but fails and fills in the reason.
    EXPECT_FALSE(StartupInternetTestAttempt(error, sizeof(error)));
    EXPECT_STREQ(error, "Error connecting.");
}

TEST_F(StartupDialogTest, ASilentServiceFailsAfterFiveSeconds)
{
    ScoreServiceStub stub;
    stub.SetList(ScoreStubList::Silent);
    // The score service alone is enough here, because its reply is awaited before the upload step.
    // A missing deck service would otherwise give the sending error.
    UseService(stub.BaseAddress());
    StartupSetReachabilityCheck(PassingReachability);
    char error[256] = "";
    EXPECT_FALSE(StartupInternetTestAttempt(error, sizeof(error)));
    // Both messages are accepted, since a silent server may show up as a missing reply or as a
    // failed connection.
    EXPECT_TRUE(std::string(error) == "No response received." || std::string(error) == "Error connecting.") << error;
}

TEST_F(StartupDialogTest, AnUploadThatDoesNotGetThroughFailsTheTest)
{
    ScoreServiceStub stub;
    stub.SetEntries({ScoreStubEntry{}});
    DeckServiceStub decks;
    StartupSetReachabilityCheck(PassingReachability);
    // A deck service that counts short, then none at all.
    decks.SetTestReply("Y 15");
    for (const std::string &address : {decks.BaseAddress(), std::string()})
    {
        SCOPED_TRACE(address);
        UseService(stub.BaseAddress(), "", address);
        char error[256] = "";
        EXPECT_FALSE(StartupInternetTestAttempt(error, sizeof(error)));
        // A short count and a missing deck service give the same message, and in both cases the
        // score service had already answered.
        EXPECT_STREQ(error, "Problem sending data.");
    }
    // The same set-up with one more in the reply passes, which shows that the count alone made the
    // first attempt fail.
    decks.SetTestReply("Y 16");
    UseService(stub.BaseAddress(), "", decks.BaseAddress());
    char error[256] = "";
    EXPECT_TRUE(StartupInternetTestAttempt(error, sizeof(error))) << error;
}
