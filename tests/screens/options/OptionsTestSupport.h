#pragma once
// The world of the option screen tests: a game behind the screens' hosts that holds one player's options
// and the display settings and logs what the screens ask of it, a registry holding the options
// menu (6), the general (9), display (10), sounds (33), start-up (11) and keys (12) pages, the
// log viewer and a page of the tests whose controls are all hidden, on the shared screen-test
// world (tests/support/ScreenSuite.h).

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mwin/MWin.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinWindow.h"
#include "records/GameIds.h"
#include "records/ResolutionSettings.h"
#include "records/UserOptions.h"
#include "screens/options/Display.h"
#include "screens/options/General.h"
#include "screens/options/Keys.h"
#include "screens/options/LogViewer.h"
#include "screens/options/CamerasScreen.h"
#include "screens/options/Lights.h"
#include "screens/options/ModulesScreens.h"
#include "screens/options/SetsScreen.h"
#include "screens/options/System.h"
#include "screens/options/Sets.h"
#include "screens/options/Options.h"
#include "screens/options/OptionsLayout.h"
#include "screens/options/Sounds.h"
#include "screens/options/StartupPage.h"
#include "tests/support/FakeHosts.h"
#include "tests/screens/options/OptionsStubGame.h"
#include "tests/support/ScreenSuite.h"


class OptionsTestGame : public OptionsStubGame
{
public:
    OptionsTestGame()
    {
        memset(&options, 0, sizeof(options));
        memset(&settings, 0, sizeof(settings));
    }
    MWin *GetMWin() override { return mwin; }
    _UserOptions *GetUserOptions() override { return &options; }
    _ResolutionSettings *GetResolutionSettings() override { return &settings; }
    int GetGameState() override { return state; }
    void SaveDisplaySettings() override { log.push_back("save settings"); }
    void WriteDisplaySettingsFile() override { log.push_back("write settings"); }
    void LeaveScreen() override { log.push_back("leave screen"); }
    void RestoreCursorSpeed() override { log.push_back("restore cursor"); }
    void SetCursorSpeedIfNeeded() override { log.push_back("cursor " + std::to_string(options.cursorSpeed)); }
    void UpdateCardSpeedFromOptions() override { log.push_back("card speed " + std::to_string(options.gameSpeed)); }
    bool IsCountedGameInProgress() override { return counted; }
    bool MenuReturnToMainMenu(int reason) override
    {
        log.push_back("to main menu " + std::to_string(reason));
        if (return_allowed)
            state = GAME_STATE_MAIN_MENU;
        if (return_allowed && on_return)
            on_return();
        return return_allowed;
    }
    void EndCurrentGame() override
    {
        log.push_back("end game");
        counted = false;
    }
    void SetSoundVolumes() override { log.push_back("volumes"); }
    void SetCardSoundsFromOptions() override { log.push_back("card sounds " + std::to_string(options.cardSounds)); }
    void PlaySoundSlot(int slot) override { log.push_back("play " + std::to_string(slot)); }
    double GetTimeNow() override { return now; }
    int GetCurrentGameNum() override { return 4; }
    // The game object's own name, not the product's.
    const char *GetMainProgramName() override { return "Game"; }
    float GetGameVersion() override { return 6.72f; }
    int GetFullListGameNumFromGameNum(int num) override { return num + 100; }
    int GetFullListGameNumFromGameCode(const char *code) override { return std::string(code) == "ACUP" ? acup : 0; }
    void SetBatteryGauge(bool horizontal, float x, float y, float w, float h, float alpha) override
    {
        gauge = {horizontal, x, y, w, h};
        gauge_alpha = alpha;
    }
    void PollBatteryNow() override { log.push_back("poll battery"); }
    void ResumeGameTime() override { log.push_back("clock resume"); }
    void UpdateGameClockText(char force) override { log.push_back(force ? "clock text forced" : "clock text"); }
    void PauseGameTime(char hide) override { log.push_back(hide ? "clock pause hidden" : "clock pause"); }
    // The options module's screens
    Sets *GetSets() override { return sets; }
    void SetCameraView(int n) override { log.push_back("camera " + std::to_string(n)); }
    void ResetCameraToDefault(int n) override { log.push_back("camera default " + std::to_string(n)); }
    void UpdateLightsAndBoard() override { log.push_back("lights and board"); }
    void UpdateCameraLightsAndBoard() override { log.push_back("camera lights and board"); }
    void RenderScene(char board_only) override { log.push_back(board_only ? "render board" : "render scene"); }
    void SetupClearColour(char) override { log.push_back("clear colour"); }

    int Count(const std::string &entry) const
    {
        int n = 0;
        for (const std::string &e : log)
            n += e == entry;
        return n;
    }

    MWin *mwin = nullptr;
    _UserOptions options;
    _ResolutionSettings settings;
    int state = GAME_STATE_MAIN_MENU;
    bool counted = false;
    // Run by a return to the main menu that is allowed (the real one removes the screens).
    std::function<void()> on_return;
    bool return_allowed = true;
    double now = 1;
    int acup = 0;
    _DisplayBatteryPlace gauge{};
    Sets *sets = nullptr;
    float gauge_alpha = -1;
    std::vector<std::string> log;
};

// A page whose builder adds a background and two controls that its start hides.
class HiddenControlsPage final : public MWinCollectionController, public OptionsPage
{
public:
    explicit HiddenControlsPage(MWinScreens *screens) { OptionsSetScreensVar(this, screens, "HiddenControlsPage"); }
    bool CreateCollection(MWin *) override { return false; }
    void ClearButtonPointers() override { bg = a = b = nullptr; }
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override
    {
        const _OptionsControlStyle style = {"Main", {1, 1, 1, 0.7f}, 1, 1.1f};
        bg = OptionsAddControl(window, "Bg", MWIN_BUTTON_PUSH, "Back1", "", nullptr, 100, 200, 440, 100,
                               MWIN_ALIGN_CENTRE, style);
        a = OptionsAddControl(window, "A", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "A", nullptr, 120, 210, 80, 20,
                              MWIN_ALIGN_CENTRE, style);
        b = OptionsAddControl(window, "B", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "B", nullptr, 120, 240, 80, 20,
                              MWIN_ALIGN_CENTRE, style);
        return bg && a && b;
    }
    MWinCollectionController *GetPageController() override { return this; }
    void StartingCB(void *) override
    {
        a->Hide();
        b->Hide();
        OptionsControlMoveButtons(GetScreens(), bg);
    }
    MWinButton *bg = nullptr, *a = nullptr, *b = nullptr;
};

// The registry of the tests: the options menu (6), the general, display, sounds, start-up and
// keys pages, the options module's screens, and the page above as the System page unless the
// test asks for the real one.
class OptionsTestScreens : public MWinScreens, public OptionsPageSource
{
public:
    explicit OptionsTestScreens(MWin *mwin) : MWinScreens(mwin, 0)
    {
        options = new OptionsCC(this);
        general = new GeneralCC(this);
        hidden = new HiddenControlsPage(this);
        sounds = new SoundsCC(this);
        startup = new StartupCC(this);
        display = new DisplayCC(this);
        keys = new KeysCC(this);
        modules = new ModulesScreens(this);
        log = modules->GetLog();
    }
    ~OptionsTestScreens() override
    {
        RemoveAllScreens();
        delete modules;
        delete keys;
        delete display;
        delete startup;
        delete sounds;
        delete hidden;
        delete general;
        delete options;
    }
    bool SetupAllScreensHook() override
    {
        return AddScreen(KIV_SCREEN_OPTIONS, options) && AddScreen(KIV_SCREEN_GENERAL, general) &&
               modules->RegisterScreens();
    }
    void PreChangeHook() override { GetMWin()->GetDesktop()->RemoveAllCollections(); }
    OptionsPage *GetOptionsPage(int type) override
    {
        if (type == OPTIONS_PAGE_MAIN)
            return general;
        if (type == OPTIONS_PAGE_SYSTEM)
            return system_page ? system_page : hidden;
        if (type == OPTIONS_PAGE_BOARDS)
            return modules->GetSetsCC();
        if (type == OPTIONS_PAGE_CAMERAS)
            return modules->GetCamerasCC();
        if (type == OPTIONS_PAGE_LIGHTS)
            return modules->GetLightsCC();
        if (type == OPTIONS_PAGE_KEYS)
            return keys;
        if (type == OPTIONS_PAGE_SOUNDS)
            return sounds;
        if (type == OPTIONS_PAGE_STARTUP)
            return startup;
        if (type == OPTIONS_PAGE_DISPLAY)
            return display;
        return nullptr;
    }
    MWinCollectionController *GetOptionsController() override { return options; }

    OptionsCC *options;
    GeneralCC *general;
    HiddenControlsPage *hidden;
    SoundsCC *sounds;
    StartupCC *startup;
    DisplayCC *display;
    KeysCC *keys;
    ModulesScreens *modules;
    LogCC *log;
    // A System page of the test in place of the page of hidden controls.
    OptionsPage *system_page = nullptr;
};

// Each test: the texts, the skin atlas in a working folder of its own and the toolkit on the
// device; Open starts the options menu with the options as the test set them.
class OptionsSuite : public screen_test::ScreenSuite<OptionsTestGame>
{
protected:
    OptionsSuite() : ScreenSuite("corvella-options-work") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ScreenSuite::SetUp());
        sounds_test_sound = _SoundsTestSound{};
        display_battery_message_shown = false;
        screens = new OptionsTestScreens(mwin);
        ASSERT_TRUE(screens->SetupAllScreens());
    }
    void TearDown() override
    {
        delete screens;
        screens = nullptr;
        ScreenSuite::TearDown();
    }

    void Open()
    {
        ASSERT_TRUE(screens->SetCurrentScreen(KIV_SCREEN_OPTIONS));
        screens->Start(1);
        ASSERT_TRUE(screens->IsOn());
        options = screens->options;
        window = options->m_MainWin;
        ASSERT_NE(window, nullptr);
    }
    // The player changes the Type choice to a page, as a use of the control does.
    void ChoosePage(int page) { MWinChoice::From(options->m_Type)->ChoiceSetSel(page, 1); }
    MWinButton *Control(const char *id) { return window->GetButtonFromID(id, 0); }
    // The ids of the controls after "Type", in window order.
    std::vector<std::string> PageControls()
    {
        std::vector<std::string> ids;
        for (MWinButton *b = options->m_Type->GetNext(); b; b = b->GetNext())
            ids.push_back(b->GetID());
        return ids;
    }
    static _Dimension Area(MWinButton *b)
    {
        _Dimension d{};
        b->GetArea(&d);
        return d;
    }

    OptionsTestScreens *screens = nullptr;
    OptionsCC *options = nullptr;
    MWinWindow *window = nullptr;
};
