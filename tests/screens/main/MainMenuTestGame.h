#pragma once
// The world of the main menu tests: a game for the screens (their hosts) around the real rules
// engine of tests/support's FakeGame with its instant card moves, a screen registry holding the
// main menu (1) and the game panel (3), the project's pile layouts and an empty preference
// folder, on the shared screen-test world (tests/support/ScreenSuite.h). The game records what
// the menu asked of it in a log.

#include "records/GameIds.h"
#include "tests/support/FakeHosts.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngEncryption.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngPrefFolder.h"
#include "mwin/MWinScreens.h"
#include "records/UserSingleGameOptions.h"
#include "rules/GenClass.h"
#include "screens/main/GamePanel.h"
#include "screens/main/KivMWin.h"
#include "screens/main/Main.h"
#include "tests/mwin/MWinTestSupport.h"
#include "tests/support/FakeGame.h"
#include "tests/support/InstantAnim.h"
#include "tests/support/ScreenSuite.h"
#include "tests/support/TestFolders.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

class MainMenuTestGame : public FakeScreenHosts
{
public:
    MainMenuTestGame()
    {
        world.SetAnim(&anim);
        world.MakeEngine("KLON");
        strcpy(world.userInfo.name, "Ada");
        memset(&gameOptions, 0, sizeof(gameOptions));
        gameOptions.timesPlayed = 3;
    }

    // --- UserGame (not used by the menu) ---
    int GetNumFullListGames() override { return GEN_NUM_GAMES; }
    const _FullGameListEntry *GetFullListGame(int n) override
    {
        return n >= 0 && n < GEN_NUM_GAMES ? &FullGameList[n] : nullptr;
    }
    int GetFullListGameNumFromGameCode(const char *code) override
    {
        return gen()->GetFullListGameNumFromGameCode(code);
    }
    int GetCurrentGameNum() override { return gen()->currentGameNum; }
    int GetNumCurrentGames() override { return gen()->numCurrentGames; }
    int GetFullListGameNumFromGameNum(int num) override { return gen()->GetFullListGameNumFromGameNum(num); }
    void DeleteAllSavedGames() override {}
    void DeleteUsersScoresForAllGames() override {}
    void DeleteStatsFile() override {}
    void SaveSettingsWithLastPlayer(const char *) override {}
    void SaveSettingsMarkedUnfinished() override {}
    void EndSplash() override { log.push_back("splash ended"); }
    void SetOptionSubRecordDefaults(_UserOptions *) override {}

    // --- The screens' hosts ---
    GenClass *GetGenClass() override { return gen(); }
    UserClass *GetUserClass() override { return nullptr; }
    MWin *GetMWin() override { return mwin; }
    _UserOptions *GetUserOptions() override { return world.GetUserOptions(); }
    _UserInfo *GetUserInfo() override { return world.GetUserInfo(); }
    _UserSingleGameOptions *GetGameOptionsForCurrentGame() override { return &gameOptions; }
    int GetGameState() override { return state; }
    void SetGameState(int s) override { state = s; }
    const char *GetMainProgramName() override { return "Corvella Solitaire"; }
    void StopPlayback() override { log.push_back("playback stopped"); }
    void AddCurrentGameToStats(char won, char lost) override
    {
        // Only a game that was dealt and is not over counts, as the statistics decide.
        log.push_back(std::string("stats ") + (won ? "won" : lost ? "lost" : "?"));
        if (lost)
            lostGames++;
    }
    void ResetGameTime() override { log.push_back("time reset"); }
    void ResumeGameTimeFromOptions() override { log.push_back("time resumed"); }
    void ResetCurrentScore() override { log.push_back("score reset"); }
    void ClearLastAddedScore() override {}
    void RestartTutorialsIfOn() override {}
    char AreTutorialsOn() override { return false; }
    void SetTutorialStartRequest(int r) override { log.push_back("tutorial request " + std::to_string(r)); }
    bool HasTutorialScriptForCurrentGame() override { return false; }
    int GetTutorialVideoTypeForCurrentGame() override { return tutorialVideo; }
    void ShowTutorialVideo() override { log.push_back("tutorial video"); }
    void PrepareTableForPlay() override { log.push_back("table prepared"); }
    void AfterGameStarted() override { log.push_back("game started"); }
    void UpdateDeckColoursForCurrentGame() override {}
    void ClearForcedCardFaces() override {}
    void SaveState() override { log.push_back("state saved"); }
    void GoOnline(const char *) override { log.push_back("online"); }
    bool SetupOtherGames() override { return false; }
    void SaveAndUnloadCurrentUser() override { log.push_back("player unloaded"); }
    void CreateTitleGraphics() override {}
    EngTexture *GetTitleTexture(int) override { return nullptr; }
    void ReleaseTitleGraphics() override {}
    void RenderBoard() override { boardsDrawn++; }
    void SetupPreviewCamera() override {}

    GenClass *gen() { return world.gen.get(); }
    bool Logged(const std::string &entry) const { return std::count(log.begin(), log.end(), entry) > 0; }

    FakeGame world;
    InstantAnim anim{&world};
    MWin *mwin = nullptr;
    _UserSingleGameOptions gameOptions;
    int state = GAME_STATE_MAIN_MENU;
    int tutorialVideo = 0;
    int lostGames = 0;
    int boardsDrawn = 0;
    std::vector<std::string> log;
};

// The registry of the tests: the main menu (1) and the game panel (3).
class MainMenuTestScreens : public MWinScreens
{
public:
    explicit MainMenuTestScreens(MWin *mwin) : MWinScreens(mwin, 0)
    {
        main = new MainCC(this);
        panel = new GameCC(this);
    }
    ~MainMenuTestScreens() override
    {
        RemoveAllScreens();
        delete panel;
        delete main;
    }
    bool SetupAllScreensHook() override
    {
        return AddScreen(KIV_SCREEN_MAIN, main) && AddScreen(KIV_SCREEN_GAME, panel);
    }
    void PreChangeHook() override { GetMWin()->GetDesktop()->RemoveAllCollections(); }
    MainCC *main;
    GameCC *panel;
};

// Each test: the texts, the skin atlas in a working folder of its own, a preference folder of its
// own, the toolkit on the device and the main menu started.
class MainMenuSuite : public screen_test::ScreenSuite<MainMenuTestGame>
{
protected:
    MainMenuSuite() : ScreenSuite("corvella-menu-work", true) {}
    void SetUp() override
    {
        // The pile layouts before the game's rules engine is made.
        GenClass::SetLayoutFilePath((std::string(CORVELLA_SOURCE_DIR) + "/data/layouts/0110.txt").c_str());
        ASSERT_TRUE(EngEncryptionInit("Test-Password-16"));
        PrefFolderSetup("CorvellaMenuTest", 0, nullptr);
        ASSERT_NO_FATAL_FAILURE(ScreenSuite::SetUp());
        screens = new MainMenuTestScreens(mwin);
        ASSERT_TRUE(screens->SetupAllScreens());
        ASSERT_TRUE(screens->SetCurrentScreen(KIV_SCREEN_MAIN));
        screens->Start(1);
        ASSERT_TRUE(screens->IsOn());
        main = screens->main;
        panel = screens->panel;
    }
    void TearDown() override
    {
        delete screens;
        screens = nullptr;
        ScreenSuite::TearDown();
        memset(EngKeyStates, 0, sizeof(EngKeyStates));
        GenClass::SetLayoutFilePath(nullptr);
    }

    // --- Toolkit input: the pointer at a point of the 640 x 480 screen ---
    bool Move(float x, float y)
    {
        int a, b;
        memcpy(&a, &x, sizeof(a));
        memcpy(&b, &y, sizeof(b));
        return mwin->HandleInputEvent(ENG_INPUT_MOUSE_MOVE, a, b);
    }
    bool Click(float x, float y)
    {
        Move(x, y);
        mwin->HandleInputEvent(ENG_INPUT_MOUSE_BUTTON, 0, 1);
        return mwin->HandleInputEvent(ENG_INPUT_MOUSE_BUTTON, 0, 0);
    }
    bool Click(MWinButton *b)
    {
        if (!b)
            return false;
        const _Dimension *a = b->GetScreenAreaP();
        return Click(a->x + a->width / 2, a->y + a->height / 2);
    }
    void Type(const char *text)
    {
        for (const char *c = text; *c; c++)
            mwin->HandleInputEvent(ENG_INPUT_CHAR, *c, 0);
    }
    // Types text into the open text-entry popup and confirms it with Enter.
    void Enter(const char *text)
    {
        Type(text);
        mwin->HandleInputEvent(ENG_INPUT_KEY_DOWN, 0x0D, 0);
        mwin->HandleInputEvent(ENG_INPUT_KEY_UP, 0x0D, 0);
        mwin->Tick();
    }
    // One frame of the screens: the toolkit's queue and the current screen's tick.
    void Tick()
    {
        mwin->Tick();
        screens->Tick();
    }
    // The path of a saved-game file of the current game (kind 0 game, 1 snapshot, 2 layout).
    std::string SavedPath(char kind)
    {
        if (!game->gen()->SetupSavedGameFilename(kind, 0))
            return "";
        std::string p = game->gen()->savedGamePath;
        std::replace(p.begin(), p.end(), '\\', '/');
        return p;
    }

    TempFolder home{"corvella-menu"};
    ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().c_str()};
    MainMenuTestScreens *screens = nullptr;
    MainCC *main = nullptr;
    GameCC *panel = nullptr;
};
