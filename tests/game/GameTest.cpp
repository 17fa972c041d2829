// The game object: its components created in the binding order and deleted in reverse, the
// start-up state, the toolkit adapter's popups, the player's end state and option upgrades, and
// the pointer-speed option.

#include "game/Game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFrameChanges.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMisc.h"
#include "game/GameServices.h"
#include "game/Program.h"
#include "mwin/MWin.h"
#include "game/GameSaveFailures.h"
#include "engine/core/EngFile.h"
#include "rules/GenClass.h"
#include "records/ResolutionSettings.h"
#include "records/UserInfo.h"
#include "screens/main/KivScreens.h"
#include "screens/players/PlayersHost.h"
#include "screens/players/UserScreens.h"
#include "screens/players/Users.h"
#include "screens/players/UserClass.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace
{
// The binding order of the components.
const char *const kCreationOrder[] = {
    "EngFont", "MWin",       "UserClass", "Cards",     "DecksInUse", "GenClass",     "KivCards",
    "LoadCards", "Cameras",  "Sets",      "KivScreens", "GameMenu",  "GameTime",     "Tutorials",
    "TutPlay", "Score",      "Stats",     "Misc",      "Effects",    "Anim",         "AnimGameOver",
    "AnimPlayer", "Viewport", "Videos",   "Sound"};

// Gives each test a data folder of its own through XDG_DATA_HOME, so a player saved by one test is
// not found by the next. Tests that need a player call MakeGameWithPlayer; the others build a bare
// Game.
class GameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test framework skip the test body, so no Game is
        // built without the texts beside it.
        ASSERT_TRUE(EngFileDirectoryExists("Data/Texts")) << "the generated Data folder is needed beside the tests";
        MainInitOnce();
    }
    // A game with a new player loaded (files in the test's own preference folder).
    std::unique_ptr<Game> MakeGameWithPlayer()
    {
        auto game = std::make_unique<Game>(nullptr, "Game", 0);
        // EXPECT and not ASSERT: the fatal macros return without a value and do not compile in a
        // function that returns one. If creating the player fails, the test is marked failed but
        // still gets its game.
        EXPECT_TRUE(game->GetUserClass()->CreateNewUser("Ann", "GB"));
        return game;
    }

    // Must stay before data_home, whose initialiser takes its path. Members are destroyed in
    // reverse, so the variable's guard goes before the folder does.
    TempFolder home{"corvella-game"};
    ScopedEnv data_home{"XDG_DATA_HOME", home.Path().c_str()};
};
} // namespace

TEST_F(GameTest, CreatesItsComponentsInTheBindingOrderAndDeletesThemInReverse)
{
    // The two log lines are built in full and looked for as one text, so a component missing,
    // added or swapped breaks the match. With the list above, the first starts with "EngFont MWin"
    // and the second with "Sound Videos".
    std::string created = "Game components created:", deleted = "Game components deleted:";
    for (const char *name : kCreationOrder)
        created += std::string(" ") + name;
    // Counts down from the game's own component count while indexing the list above, so the two
    // must have the same length. A new component needs its name added there at its place in the
    // order.
    for (int i = GAME_NUM_COMPONENTS - 1; i >= 0; i--)
        deleted += std::string(" ") + kCreationOrder[i];

    // Opened before the game is built and kept past the inner block, since one line is written by
    // the constructor and the other by the destructor.
    LogCapture log;
    {
        Game game(nullptr, "A name longer than sixteen", 0);
        // The name is cut to 15 characters, which with the closing zero fill 16: "A name longer "
        // is 14 and the "t" is the last that fits.
        EXPECT_STREQ(game.GetName(), "A name longer t");
        EXPECT_EQ(game.GetGameState(), GAME_STATE_CONSTRUCTED);
        EXPECT_TRUE(LogHas(created.c_str())) << "no component may be missing or out of order";
        // Every component exists while the game exists.
        GameServices *s = game.GetServices();
        ASSERT_NE(s, nullptr);
        ASSERT_NE(game.GetHosts().Get<PlayersHost>(), nullptr);
        // The toolkit must hand out the very same host object as the game does, not a second one
        // of the same type.
        EXPECT_EQ(game.GetMWin()->GetGame(1).Get<PlayersHost>(), game.GetHosts().Get<PlayersHost>());
        // The casts give the pointers of unrelated types one common type, without which they could
        // not stand in one initialiser list.
        for (const void *p : {(const void *)s->GetCards(), (const void *)s->GetLoadCards(), (const void *)s->GetGenClass(),
                              (const void *)s->GetKivCards(), (const void *)s->GetAnim(), (const void *)s->GetAnimPlayer(),
                              (const void *)s->GetAnimGameOver(), (const void *)s->GetGameTime(),
                              (const void *)s->GetGameMenu(), (const void *)s->GetStats(), (const void *)s->GetScore(),
                              (const void *)s->GetSound(), (const void *)s->GetEffects(), (const void *)s->GetTutorials(),
                              (const void *)s->GetTutPlay(), (const void *)s->GetMWin(), (const void *)s->GetMainCC(),
                              (const void *)s->GetInGameCC(), (const void *)s->GetGameCC(), (const void *)s->GetUserClass(),
                              (const void *)s->GetCameras(), (const void *)s->GetSets(), (const void *)game.GetScreens()})
            EXPECT_NE(p, nullptr);
        // No player yet: the rules engine sees none.
        EXPECT_EQ(s->GetUserInfo(), nullptr);
    }
    // Checked after the block's end, because the deletion line exists only once the game has been
    // destroyed.
    EXPECT_TRUE(LogHas(deleted.c_str())) << "the components go in exactly the reverse order";
}

TEST_F(GameTest, InitChoosesAPlayerOnThePlayerStartScreen)
{
    Game game(nullptr, "Game", 0);
    // Pointer and selection state left over before the start-up step is cleared by it.
    game.GetGenClass()->queuedClickCount = 3;
    // A place other than the expected -1, so the check after Init can tell a reset from a value
    // that was never touched. Note that the cleared value is -1, not 0.
    game.GetGenClass()->currentPlace = 5;
    EXPECT_FALSE(game.GetGenClass()->IsSetUpOnStartup());
    EXPECT_TRUE(game.Init());
    EXPECT_TRUE(game.GetGenClass()->IsSetUpOnStartup()) << "the rules engine's start-up step runs first";
    EXPECT_EQ(game.GetGenClass()->queuedClickCount, 0);
    EXPECT_EQ(game.GetGenClass()->currentPlace, -1);
    EXPECT_EQ(game.GetGameState(), GAME_STATE_CHOOSING_PLAYER);
    // The player screens' start screen is the first screen; every built screen is registered.
    EXPECT_EQ(game.GetScreens()->GetCurrentScreen(), (unsigned)KIV_SCREEN_USERS);
    // Id 0 belongs to no screen, so asking for it gives null and not some default controller.
    EXPECT_EQ(game.GetScreens()->GetController(0), nullptr);
    for (unsigned id : {KIV_SCREEN_MAIN, KIV_SCREEN_GAME, KIV_SCREEN_SCORES, KIV_SCREEN_STATS, KIV_SCREEN_PAUSE,
                        KIV_SCREEN_HELP, KIV_SCREEN_POPUP, KIV_SCREEN_IN_GAME, KIV_SCREEN_STATBAR})
        EXPECT_NE(game.GetScreens()->GetController(id), nullptr) << id;
    EXPECT_TRUE(game.GetScreens()->HasUserScreens());
    EXPECT_TRUE(game.Post3dInit());
    EXPECT_FALSE(game.KeyPressed(27)) << "Escape is the main menu's only";
}

// Runs the same start-up twice with the always-load choice as the one difference: with it the
// start screen names a time to continue by itself and the idle rest must end by then; without it
// no time is set and the rest may be long.
TEST_F(GameTest, TheStartScreensRestEndsWhenItContinuesWithAnAlwaysLoadedPlayer)
{
    for (bool always : {true, false})
    {
        SCOPED_TRACE(always ? "always loaded" : "chosen on the screen");
        // The change marks are reached through free functions and not through the game, so those
        // of the round before would otherwise shorten this round's rest.
        EngFrameChangesReset();
        // A folder for each round, in place of the fixture's: the first round saves Ann to disk,
        // and the second must create her afresh without the always-load choice.
        TempFolder player_home{"corvella-game-rest"};
        ScopedEnv player_data{"XDG_DATA_HOME", player_home.Path().c_str()};
        std::unique_ptr<Game> game = MakeGameWithPlayer();
        if (always)
            game->GetUserClass()->AlwaysLoadCurrentUser();
        ASSERT_TRUE(game->GetUserClass()->Save());
        // Set in both rounds and before Init, so that a remembered last player alone is shown not
        // to start the automatic continue.
        std::snprintf(game->GetResolutionSettings()->last_player,
                      sizeof(game->GetResolutionSettings()->last_player), "%s", "Ann");
        ASSERT_TRUE(game->Init());
        ASSERT_TRUE(game->Post3dInit());
        ASSERT_EQ(game->GetScreens()->GetCurrentScreen(), (unsigned)KIV_SCREEN_USERS);
        const double at = game->GetScreens()->GetUserScreens()->GetUsersCC()->GetAutoContinueTime();
        // A time of 0 stands for no automatic continue.
        EXPECT_EQ(at != 0, always);
        // Read before the rest is asked for, so time passing in between can only make the sum now
        // + rest smaller than the continue time, not larger. With the time at 10.1 and now at
        // 10.0, a rest of up to 0.1 passes; the 1e-9 allows for rounding.
        const double now = EngMainUpdateCurrentTime();
        const double rest = game->IdleRestTime();
        if (always)
        {
            // The player is loaded a tenth of a second after the screen started, not after a
            // whole rest of the idle loop.
            EXPECT_GT(rest, 0);
            EXPECT_LE(now + rest, at + 1e-9);
        }
        else
            EXPECT_GT(rest, 0.1) << "nothing is due: the loop may rest its whole time";
    }
}

TEST_F(GameTest, AStillScreenIsOnlyTickedOnAWakeAndATimeTheToolkitNamesEndsTheRest)
{
    TempFolder player_home{"corvella-game-still"};
    ScopedEnv player_data{"XDG_DATA_HOME", player_home.Path().c_str()};
    std::unique_ptr<Game> game = MakeGameWithPlayer();
    ASSERT_TRUE(game->GetUserClass()->Save());
    ASSERT_TRUE(game->Init());
    ASSERT_TRUE(game->Post3dInit());
    ASSERT_EQ(game->GetScreens()->GetCurrentScreen(), (unsigned)KIV_SCREEN_USERS);
    // Lets the screen settle first: marks made while it starts up are dropped by the reset below,
    // so the next five ticks are judged on their own.
    for (int i = 0; i < 5; i++)
        game->Tick();
    EngFrameChangesReset();
    for (int i = 0; i < 5; i++)
        game->Tick();
    EXPECT_FALSE(EngFrameChangesTake(EngMainUpdateCurrentTime())) << "the screen standing still marks nothing";
    EXPECT_GT(game->IdleRestTime(), 0.1);
    // Names a time nearer than the rest of over 0.1 just measured, so the rest has to shrink to at
    // most 0.05 to pass.
    EngFrameChangesMarkAt(EngMainUpdateCurrentTime() + 0.05);
    EXPECT_LE(game->IdleRestTime(), 0.05 + 1e-6) << "the rest ends at the time named";
    // Takes back the mark set above, which would otherwise outlast this game and be met by a later
    // test.
    EngFrameChangesReset();
}

TEST_F(GameTest, UnderAScreenTheRestLastsUntilTheScreenNextLooksAtWhatItPolls)
{
    // A screen that looks at something by itself (as the scores' lists look for the network's
    // reply) a set time from now.
    class Polling : public MWinCollectionController
    {
    public:
        bool CreateCollection(MWin *) override { return true; }
        void ClearButtonPointers() override {}
        // Returns a moment on the clock and not a delay: at now = 10, a poll_in of 0.6 gives 10.6.
        // A negative poll_in gives -1, meaning that nothing is polled.
        double NextPollTime(double now) override { return poll_in < 0 ? -1 : now + poll_in; }
        double poll_in = -1;
    } polling;
    TempFolder player_home{"corvella-game-poll"};
    ScopedEnv player_data{"XDG_DATA_HOME", player_home.Path().c_str()};
    // Declared after polling, so the game is destroyed first and its screens never outlive the
    // controller registered with them by address.
    std::unique_ptr<Game> made = MakeGameWithPlayer();
    Game &game = *made;
    ASSERT_TRUE(game.GetUserClass()->Save());
    ASSERT_TRUE(game.Init());
    ASSERT_TRUE(game.Post3dInit());
    MWinScreens *screens = game.GetScreens();
    ASSERT_TRUE(screens->IsOn());
    polling.SetScreens(screens);
    // The id is a multi-character constant, which the compiler packs into one integer; it has to
    // differ from the ids of the screens already registered.
    ASSERT_TRUE(screens->AddScreen('TPOL', &polling));
    const struct
    {
        const char *what;
        unsigned screen;
        double poll_in;
        // The bounds leave a little room below the nominal rest, since the clock runs on between
        // the controller's answer and the result. They also pin the two limits: one second when
        // nothing is due, and 0.02 when a poll is due at once, so the loop does not spin.
        double low, high; // the rest
    } cases[] = {
        {"a screen that polls nothing rests the whole longest rest", KIV_SCREEN_KEYS, -1, 0.99, 1.0},
        {"a poll later than the old quarter second", 'TPOL', 0.6, 0.59, 0.6},
        {"a poll sooner", 'TPOL', 0.1, 0.09, 0.1},
        {"a poll due now: a frame's length", 'TPOL', 0, 0.019, 0.02},
        {"the same screen polling nothing", 'TPOL', -1, 0.99, 1.0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        polling.poll_in = c.poll_in;
        // The cases after the first polling one stay on the same screen and change only its
        // answer, so the rest must follow NextPollTime anew at each call and not a value kept from
        // when the screen was entered.
        if (screens->GetCurrentScreen() != c.screen)
            screens->GotoScreen(c.screen, nullptr);
        ASSERT_EQ(screens->GetCurrentScreen(), c.screen);
        for (int i = 0; i < 3; i++)
            game.Tick();
        EngFrameChangesReset();
        const double now = EngMainUpdateCurrentTime();
        const double rest = game.IdleRestTime();
        EXPECT_GE(rest, c.low);
        EXPECT_LE(rest, c.high + 1e-6);
        // Asked for the moment the rest ends and not for now, so a change marked for the wake
        // itself would be caught too.
        EXPECT_FALSE(EngFrameChangesTake(now + rest)) << "the wake to poll is a tick: nothing is drawn for it";
    }
    EngFrameChangesReset();
}

// Each case opens a popup, presses one of its buttons through the toolkit and checks what reaches
// the callback. The toolkit's result codes are turned into the answers 1 for OK, 0 for cancel, 2
// for no and 3 for the extra button.
TEST_F(GameTest, ToolkitPopupsPassTheCallbackThroughWithTheAnswerCodes)
{
    struct Case
    {
        char toolkit_answer;
        char answer;
    };
    const Case cases[] = {{MWIN_POPUP_RESULT_OK, 1},
                          {MWIN_POPUP_RESULT_CANCEL, 0},
                          {MWIN_POPUP_RESULT_NO, 2},
                          {MWIN_POPUP_RESULT_EXTRA, 3}};
    Game game(nullptr, "Game", 0);
    GenToolkit *toolkit = game.GetServices()->GetMWin();
    ASSERT_NE(toolkit, nullptr);
    ASSERT_TRUE(toolkit->Startup());
    EXPECT_TRUE(toolkit->IsOn());
    struct Seen
    {
        int calls = 0;
        // Starts at a value that is none of the four answers, so a callback that never ran cannot
        // pass for a cancel, whose answer is 0.
        char answer = -1;
    } seen;
    for (const Case &c : cases)
    {
        seen = Seen{};
        // The lambda captures nothing, so it can be passed as a plain function pointer; the record
        // to fill travels through the context pointer, which must come back unchanged.
        ASSERT_TRUE(toolkit->PopupMessage("Title", "Message", [](char answer, void *context) {
            Seen *s = static_cast<Seen *>(context);
            s->calls++;
            s->answer = answer;
        }, &seen));
        EXPECT_TRUE(toolkit->IsPopupOn());
        game.GetMWin()->PopupButtonPressed(c.toolkit_answer);
        EXPECT_EQ(seen.calls, 1) << (int)c.toolkit_answer;
        EXPECT_EQ(seen.answer, c.answer) << (int)c.toolkit_answer;
        EXPECT_FALSE(toolkit->IsPopupOn());
    }
    EXPECT_TRUE(toolkit->Shutdown());
}

TEST_F(GameTest, LeavingAScreenOpenedFromTheMainMenuGoesBackToTheMenuAndFromPlayResumesIt)
{
    // The option pages and the System page's Change leave through the game: from the main menu
    // the screen before comes back; from a game the screens end and play resumes.
    Game game(nullptr, "Game", 0);
    ASSERT_TRUE(game.Init());
    ASSERT_TRUE(game.Post3dInit());
    MWinScreens *screens = game.GetScreens();
    ASSERT_TRUE(screens->IsOn());
    game.SetGameState(GAME_STATE_MAIN_MENU);
    // Remembered before moving on, because leaving from the main menu has to return to just this
    // screen.
    const unsigned before = screens->GetCurrentScreen();
    screens->GotoScreen(KIV_SCREEN_KEYS, nullptr);
    ASSERT_EQ(screens->GetCurrentScreen(), (unsigned)KIV_SCREEN_KEYS);
    // LeaveScreen is told nothing about where to go: the game state set beforehand decides. Here
    // it steps back one screen; in the second half, with the state at playing, the same call
    // switches the screens off.
    game.LeaveScreen();
    EXPECT_TRUE(screens->IsOn());
    EXPECT_EQ(screens->GetCurrentScreen(), before) << "back one screen";
    EXPECT_EQ(game.GetGameState(), GAME_STATE_MAIN_MENU) << "still in the main menu";

    game.SetGameState(GAME_STATE_PLAYING);
    screens->GotoScreen(KIV_SCREEN_KEYS, nullptr);
    game.LeaveScreen();
    EXPECT_FALSE(screens->IsOn());
    EXPECT_EQ(game.GetGameState(), GAME_STATE_PLAYING);
}

TEST_F(GameTest, TheEndStateRecordsTheStateAndNoScreen)
{
    auto game = MakeGameWithPlayer();
    game->SetGameState(GAME_STATE_PLAYING);
    game->SetUserEndState();
    EXPECT_EQ(game->GetUserInfo()->endStateMode, GAME_STATE_PLAYING);
    // -1 records that no screen is to be returned to; the state alone is kept.
    EXPECT_EQ(game->GetUserInfo()->endStateScreen, -1);
}

TEST_F(GameTest, OptionsOfOlderVersionsAreUpgradedWhenThePlayerComesBack)
{
    struct Case
    {
        // Four digits with the point left out, so "6710" is 6.71. "6400" lies above 6.36 but below
        // 6.71: the touch value is mended and the camera kept. An empty text counts as older than
        // both limits.
        const char *version; // as the record stores it
        bool touch_fixed;    // below 6.71
        bool camera_reset;   // below 6.36
    };
    const Case cases[] = {
        {"", true, true}, {"6000", true, true}, {"6400", true, false}, {"6500", true, false}, {"6710", false, false},
    };
    for (const Case &c : cases)
    {
        auto game = MakeGameWithPlayer();
        _UserOptions *o = game->GetUserOptions();
        snprintf(o->savedProgramVersion, sizeof(o->savedProgramVersion), "%s", c.version);
        // The starting values 5, 50 and 7 differ from the upgraded 100 and 1, so a change is
        // visible. The second touch value must stay at 50 for all versions.
        o->touchDisplay[0] = 5;
        o->touchDisplay[1] = 50;
        o->cameraView = 7;
        game->RestoreUserEndState();
        EXPECT_EQ(o->touchDisplay[0], c.touch_fixed ? 100 : 5) << c.version;
        EXPECT_EQ(o->touchDisplay[1], 50) << c.version;
        EXPECT_EQ(o->cameraView, c.camera_reset ? 1 : 7) << c.version;
    }
}

TEST_F(GameTest, ThePointerSpeedOptionActsOnlyWhilePlayingAndIsPutBack)
{
    struct Case
    {
        EngUInt8 option;
        EngUInt8 state;
        bool changed;
        EngUInt8 option_after;
    };
    const Case cases[] = {
        {2, GAME_STATE_PLAYING, true, 2},
        {2, GAME_STATE_MAIN_MENU, false, 2},
        {0, GAME_STATE_PLAYING, false, 0},
        {9, GAME_STATE_PLAYING, false, 0}, // above 6: stored back as 0, the speed left alone
    };
    for (const Case &c : cases)
    {
        auto game = MakeGameWithPlayer();
        game->GetUserOptions()->cursorSpeed = c.option;
        game->SetGameState(c.state);
        // Started after the option and the state are set, so the log holds only what the call
        // under test writes.
        LogCapture log;
        game->SetCursorSpeedIfNeeded();
        EXPECT_EQ(LogHas("Set cursor speed to"), c.changed) << (int)c.option << " " << (int)c.state;
        EXPECT_EQ(game->GetUserOptions()->cursorSpeed, c.option_after) << (int)c.option;
        // Where no speed was set there is none to put back, so the rest of the round does not
        // apply.
        if (!c.changed)
            continue;
        // Losing the focus puts the kept speed back once.
        DebugClearLogs(0);
        game->WindowActivated(0);
        EXPECT_EQ(LogCount("Set cursor speed to"), 1);
        // The window's loss of focus has already put the speed back, so this second request must
        // do nothing and the count stays at 1.
        game->RestoreCursorSpeed();
        EXPECT_EQ(LogCount("Set cursor speed to"), 1);
    }
}

TEST_F(GameTest, TheFastestPointerSpeedAddsTenToTheKeptSpeedUpToTwenty)
{
    // The option's value 5 is five steps of two on the program's own pointer speed.
    _EngMiscCursorSpeed outside = {0};
    ASSERT_TRUE(EngMiscGetCursorSpeed(&outside));
    const struct
    {
        int kept, playing;
    } cases[] = {{6, 16}, {10, 20}, {14, 20}};
    // The sum is capped at 20: a kept speed of 6 becomes 16 and 10 becomes 20, while 14 would give
    // 24 and also ends at 20. The kept number itself has to survive the cap, as 14 must come back
    // and not 20 - 10.
    for (const auto &c : cases)
    {
        ASSERT_TRUE(EngMiscSetCursorSpeed({c.kept}));
        auto game = MakeGameWithPlayer();
        game->GetUserOptions()->cursorSpeed = 5;
        game->SetGameState(GAME_STATE_PLAYING);
        game->SetCursorSpeedIfNeeded();
        _EngMiscCursorSpeed now = {0};
        ASSERT_TRUE(EngMiscGetCursorSpeed(&now));
        EXPECT_EQ(now.speed, c.playing) << c.kept;
        game->RestoreCursorSpeed();
        ASSERT_TRUE(EngMiscGetCursorSpeed(&now));
        EXPECT_EQ(now.speed, c.kept) << "the kept speed comes back";
    }
    // The pointer speed is not part of the game object, so the value found at the start is given
    // back for whatever runs next.
    EngMiscSetCursorSpeed(outside);
}

TEST_F(GameTest, ClosingSavesThePlayerWithItsEndStateAndUnloadsIt)
{
    auto game = MakeGameWithPlayer();
    game->SetGameState(GAME_STATE_MAIN_MENU);
    LogCapture log;
    game->WindowClosing();
    EXPECT_FALSE(game->IsUserLoaded());
    // A second, independent reader: the game has unloaded its own record by now, so finding the
    // end state here shows that it was written to the file before the unloading.
    UserClass reader;
    ASSERT_TRUE(reader.Load("Ann", 0, nullptr, 0));
    EXPECT_EQ(reader.GetUserInfo()->endStateMode, GAME_STATE_MAIN_MENU);
    EXPECT_EQ(reader.GetUserInfo()->endStateScreen, -1);
}

TEST_F(GameTest, TheProgramNameForTheTitleAndThePrintFolderIsTheProductsName)
{
    auto game = MakeGameWithPlayer();
    EXPECT_STREQ(game->GetMainProgramName(), "Free Corvella");
    EXPECT_STREQ(game->GetMainProgramName(), game->GetProductDisplayName());
}

TEST_F(GameTest, ANewPlayerHasTheTableLitByADimAmbientAndAWhitePointLight)
{
    // All-zero lights draw the table and the cards black.
    auto game = MakeGameWithPlayer();
    const _LightOptions &l = game->GetUserOptions()->lightOptions;
    EXPECT_FLOAT_EQ(l.ambientLevel, 0.2f);
    EXPECT_EQ(l.lightSystem, 1);
    EXPECT_EQ(l.colourSet, 0);
    // All the colour's components are at full strength, which makes the light white.
    for (float c : l.colour)
        EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_EQ(l.position, 1);
    EXPECT_FLOAT_EQ(l.height, 15.0f);
}

TEST_F(GameTest, FailedSavesWaitForTheToolkitAndShareOnePopup)
{
    Game game(nullptr, "Game", 0);
    MWin *mwin = game.GetMWin();
    ASSERT_NE(mwin, nullptr);
    // Two reports of one moment, one of them twice (the second of a thing is not told again),
    // while the toolkit is off: nothing shows yet.
    EngFileClearLastWriteError();
    EngFileReportFailedSave("the player Ann");
    EngFileReportFailedSave("the statistics");
    EngFileReportFailedSave("the player Ann");
    EXPECT_TRUE(GameSaveFailuresPending());
    GameSaveFailuresTick();
    EXPECT_FALSE(mwin->IsPopupOn());
    // Nor while another popup is up.
    ASSERT_TRUE(mwin->Startup());
    ASSERT_TRUE(mwin->PopupMessage("Title", "Another"));
    // Drops the log line of the popup just opened, so the count below covers only what the tick
    // might show.
    DebugClearLogs(0);
    GameSaveFailuresTick();
    EXPECT_EQ(LogCount("Popup shown"), 0);
    mwin->PopupButtonPressed(MWIN_POPUP_RESULT_OK);
    // Then one popup tells both, and the reports are gone.
    GameSaveFailuresTick();
    EXPECT_TRUE(mwin->IsPopupOn());
    EXPECT_TRUE(LogHas("Popup shown: [Could not save the player Ann."));
    // The player was reported twice but is named once, and the statistics stand in the same popup.
    EXPECT_EQ(LogCount("Could not save the player Ann."), 1);
    EXPECT_EQ(LogCount("Could not save the statistics."), 1);
    // The reports are used up when the popup opens, not when it is answered, which is why the tick
    // after the OK shows nothing more.
    EXPECT_FALSE(GameSaveFailuresPending());
    mwin->PopupButtonPressed(MWIN_POPUP_RESULT_OK);
    GameSaveFailuresTick();
    EXPECT_FALSE(mwin->IsPopupOn());
    EXPECT_TRUE(mwin->Shutdown());
}
