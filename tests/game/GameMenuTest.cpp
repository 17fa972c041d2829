// The in-game menu: the keyboard shortcuts read from the key-state table (which key runs which
// action, what blocks them, the key byte cleared), which reasons for leaving save the game, the
// way back to the main menu, and the screens and options the actions reach.

#include <gtest/gtest.h>

#include "engine/core/EngFrameChanges.h"

#include <cstring>
#include <initializer_list>

#include "engine/core/EngLanguages.h"
#include "engine/pc/EngWindow.h"
#include "game/GameMenu.h"
#include "records/GameIds.h"
#include "tests/game/PlayWorld.h"
#include "tests/support/InstantAnim.h"
#include "tests/support/LogCapture.h"

namespace
{
// The key table is indexed by Windows virtual-key codes. Letters and digits need no constant,
// because their codes equal the capital letter or digit character, so 'N' or '1' can stand as an
// index directly.
const int VK_TAB = 0x09, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_ESC = 0x1B, VK_F1 = 0x70;

// The menu with its shortcut actions recorded instead of run.
class RecordingMenu : public GameMenu
{
public:
    using GameMenu::GameMenu;
    using GameMenu::ReturnToMainMenu;
    // Filled in call order. The tests make a new menu for each case, so the list holds one case's
    // actions only.
    std::vector<std::string> actions;
    // The reason is recorded as its number, so "return 7" in a case means reason 7. The
    // using-declaration above keeps the base's other overloads of this name callable, which this
    // override would otherwise hide.
    bool ReturnToMainMenu(_GameMenuRmmType type) override
    {
        actions.push_back("return " + std::to_string((int)type));
        return true;
    }
    void NewGame() override { actions.push_back("new game"); }
    void Undo() override { actions.push_back("undo"); }
    void Redo() override { actions.push_back("redo"); }
    // The number is recorded as passed, counted from 0: key 1 gives camera 0 and key 0 gives
    // camera 9.
    void SelectCamera(int n) override { actions.push_back("camera " + std::to_string(n)); }
    void ShowHelp() override { actions.push_back("help"); }
    void ShowScores() override { actions.push_back("scores"); }
    void ShowPause() override { actions.push_back("pause"); }
    void ShowOptions() override { actions.push_back("options"); }
    void SelectBoard(int n) override { actions.push_back("board " + std::to_string(n)); }
    void ShowDeckDesigner() override { actions.push_back("deck designer"); }
    void ShowBoardEditor() override { actions.push_back("board editor"); }
    void ChangeAutoplayCB() override { actions.push_back("autoplay"); }
    void SwapMouseButtons() override { actions.push_back("swap buttons"); }
    void ClickStockByKey() override { actions.push_back("stock"); }
    void MoveCardUnderPointerByKey() override { actions.push_back("card by key"); }
};

// GoogleTest builds this fixture anew for each test, so options, screens and recorded calls start
// fresh. The key table and the log are global, which is why they are reset by hand.
class GameMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared here and again in TearDown, so keys left down by a test before this one cannot
        // trigger a shortcut, nor can this test's keys reach the next.
        memset(EngKeyStates, 0, sizeof(EngKeyStates));
        world.MakeEngine("KLON");
        // Done after the engine is made, so messages from making it cannot be mistaken by LogHas
        // for messages of the test.
        DebugClearLogs(0);
    }
    void TearDown() override { memset(EngKeyStates, 0, sizeof(EngKeyStates)); }
    // Holds the keys down as new presses.
    static void Press(std::initializer_list<int> keys)
    {
        // Wiping the table first makes each call replace the keys of the one before; an empty list
        // releases everything. The value 2 marks a new press, which the menu acts on, while 1
        // marks a key still held after its press was handled.
        memset(EngKeyStates, 0, sizeof(EngKeyStates));
        for (int k : keys)
            EngKeyStates[k] = 2;
    }

    // The world must stay declared before the host: members are constructed in declaration order,
    // and the host is built from the world.
    PlayWorld world;
    PlayingHostFake kiv{world};
};

TEST_F(GameMenuTest, EachShortcutRunsItsActionAndTakesItsKey)
{
    struct Case
    {
        // An initializer_list only refers to its elements. These stay valid because the lists are
        // written inside the braces of the cases array, which extends their arrays' lifetime to
        // its own; assigning a temporary list later would leave a dangling reference.
        std::initializer_list<int> keys;
        // Only this key's byte is checked afterwards, not that of Ctrl or Shift.
        int key; // the key that is taken
        const char *action; // "" none
    };
    // Digits run 1 to 9 and then 0, so 9 gives number 8 and 0 gives number 9, for boards with Ctrl
    // and for cameras without. The two last rows show that N and Z do nothing without Ctrl.
    const Case cases[] = {
        {{VK_CONTROL, 'N'}, 'N', "new game"},
        {{VK_CONTROL, 'Z'}, 'Z', "undo"},
        {{VK_CONTROL, 'Y'}, 'Y', "redo"},
        {{VK_CONTROL, '1'}, '1', "board 0"},
        {{VK_CONTROL, '9'}, '9', "board 8"},
        {{VK_CONTROL, '0'}, '0', "board 9"},
        {{VK_CONTROL, 'O'}, 'O', ""}, // the Ctrl branch reads nothing else
        {{VK_CONTROL, VK_SHIFT, 'Z'}, 'Z', ""}, // nor does the Shift branch
        {{VK_SHIFT, 'D'}, 'D', "deck designer"},
        {{VK_SHIFT, 'B'}, 'B', "board editor"},
        {{VK_SHIFT, '1'}, '1', ""},
        {{VK_F1}, VK_F1, "help"},
        {{'1'}, '1', "camera 0"},
        {{'5'}, '5', "camera 4"},
        {{'9'}, '9', "camera 8"},
        {{'0'}, '0', "camera 9"},
        {{'O'}, 'O', "options"},
        {{'P'}, 'P', "pause"},
        {{'A'}, 'A', "autoplay"},
        {{'S'}, 'S', "scores"},
        {{'W'}, 'W', "swap buttons"},
        {{VK_TAB}, VK_TAB, "stock"},
        {{'F'}, 'F', "card by key"},
        {{VK_ESC}, VK_ESC, "return 7"},
        {{'N'}, 'N', ""},
        {{'Z'}, 'Z', ""},
    };
    for (const Case &c : cases)
    {
        RecordingMenu menu(&kiv, &world);
        Press(c.keys);
        menu.TickKeys();
        const bool handled = c.action[0] != 0;
        SCOPED_TRACE(std::string("expected ") + (handled ? c.action : "nothing") + " for key " +
                     std::to_string(c.key));
        if (handled)
        {
            // An assertion rather than an expectation, because the next line reads the first
            // action and must not run on an empty list.
            ASSERT_EQ(menu.actions.size(), 1u);
            EXPECT_EQ(menu.actions[0], c.action);
            EXPECT_EQ(EngKeyStates[c.key], 0) << "a handled key is cleared";
        }
        else
        {
            // The message is evaluated only when the check fails, that is when a first action
            // exists, so the index is not used on an empty list.
            EXPECT_TRUE(menu.actions.empty()) << menu.actions[0];
            EXPECT_EQ(EngKeyStates[c.key], 2) << "an unhandled key stays";
        }
    }
}

TEST_F(GameMenuTest, ShortcutsWaitForScreensTutorialsAndPlayback)
{
    struct Case
    {
        const char *name;
        char screen, celebration, tutorialsAllow, playback;
        std::initializer_list<int> keys;
        const char *action;
    };
    // Escape gives reason 6 during a playback and 7 in ordinary play. The next test shows that 7
    // saves the game and 6 does not, so leaving a playback does not save the recording. The second
    // row shows that a running celebration lifts the block a screen puts on the shortcuts.
    const Case cases[] = {
        {"a screen is shown", 1, 0, 1, 0, {'P'}, ""},
        {"a screen over the celebration", 1, 1, 1, 0, {'P'}, "pause"},
        {"a tutorial message", 0, 0, 0, 0, {VK_F1}, ""},
        {"a playback reads only Escape", 0, 0, 1, 1, {VK_F1}, ""},
        {"Escape ends a playback", 0, 0, 1, 1, {VK_ESC}, "return 6"},
        {"Escape under a screen", 1, 0, 1, 0, {VK_ESC}, ""},
        {"a key already taken", 0, 0, 1, 0, {}, ""},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        world.toolkitOn = c.screen;
        // The toolkit flag and the screen number are set together so that the world stays
        // consistent; 17 is the screen that ShowInGameMenu opens.
        world.screenShown = c.screen ? 17 : 0;
        world.celebrationOn = c.celebration;
        world.tutorialsAllowInput = c.tutorialsAllow;
        world.playingBack = c.playback;
        RecordingMenu menu(&kiv, &world);
        Press(c.keys);
        // The empty list marks the held-key case. Press has just cleared the table, so P at 1 is
        // the only key down, and it must not run pause again on every frame it is held.
        if (c.keys.size() == 0)
            EngKeyStates['P'] = 1; // held since a press that was handled
        menu.TickKeys();
        if (c.action[0])
        {
            ASSERT_EQ(menu.actions.size(), 1u);
            EXPECT_EQ(menu.actions[0], c.action);
        }
        else
            EXPECT_TRUE(menu.actions.empty()) << menu.actions[0];
    }
}

TEST_F(GameMenuTest, OnlyTheReasonsThatKeepAGameSaveIt)
{
    struct Case
    {
        int type;
        bool saves;
    };
    // Types 99 and 0 are the unknown reasons: they are logged and do not save. Type 12 is known
    // but does not save either, so it must leave no message.
    const Case cases[] = {{1, true}, {2, false}, {3, true},  {4, true},  {5, false},
                          {6, false}, {7, true}, {12, false}, {99, false}, {0, false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE("type " + std::to_string(c.type));
        DebugClearLogs(0);
        EXPECT_EQ(GameMenuReturnSavesGame(c.type), c.saves);
        EXPECT_EQ(LogHas("Unknown return type"), c.type == 99 || c.type == 0);

        // The game's save is seen by its refusal of an engine without a current game.
        world.gen->currentGameNum = -1;
        // Set again for each case, because returning leaves the state at 2.
        world.gameState = GAME_STATE_PLAYING;
        world.calls.clear();
        // Cleared a second time so that the save check below sees only what the return itself
        // logs.
        DebugClearLogs(0);
        // A plain GameMenu, since the recording one would note the return without running it. Even
        // an unknown reason must still succeed and reach the main menu.
        GameMenu menu(&kiv, &world);
        EXPECT_TRUE(menu.ReturnToMainMenu((_GameMenuRmmType)c.type));
        EXPECT_EQ(LogHas("Invalid cur game num"), c.saves);
        EXPECT_EQ(world.gameState, 2);
        EXPECT_TRUE(world.Called("start screen 1 -1"));
    }
}

TEST_F(GameMenuTest, ReturningEndsTheScreensAndTheGameThenStartsTheMainMenu)
{
    world.toolkitOn = 1;
    world.screenShown = 17;
    GameMenu menu(&kiv, &world);
    menu.ReturnToMainMenu(GAMEMENU_RMM_INGAME_MAIN);
    // The whole list is compared, so a step that is added, dropped or moved fails the test. The
    // screens, playback, tutorials and celebration all end before the state changes, and the main
    // menu starts only after that.
    const std::vector<std::string> expected = {
        "restore cursor speed", "end screens",    "stop playback",     "stop tutorials", "update clock 1",
        "celebration stop",     "state 2",        "start screen 1 -1", "clear colour 0",
    };
    EXPECT_EQ(world.calls, expected);
}

TEST_F(GameMenuTest, EscapeDuringAPlaybackGoesBackWithoutSaving)
{
    struct Case
    {
        int from;
        bool toVideos;
    };
    for (const Case c : {Case{1, true}, Case{2, false}})
    {
        SCOPED_TRACE("played back from " + std::to_string(c.from));
        world.calls.clear();
        world.playingBack = 1;
        // As in the test of the reasons, a save attempted without a current game would log its
        // refusal, so the missing message shows that no save was tried.
        world.gen->currentGameNum = -1;
        kiv.playbackFrom = c.from;
        DebugClearLogs(0);
        GameMenu menu(&kiv, &world);
        Press({VK_ESC});
        menu.TickKeys();
        EXPECT_FALSE(LogHas("Invalid cur game num")) << "a recorded game is not saved";
        EXPECT_TRUE(world.Called("stop playback"));
        EXPECT_TRUE(world.Called("end video playback"));
        EXPECT_TRUE(world.Called("start screen 1 -1"));
        // Both origins start the main menu, but only a playback started from origin 1 goes on to
        // screen 19.
        EXPECT_EQ(world.Called("goto screen 19"), c.toVideos);
    }
}

TEST_F(GameMenuTest, InterruptingScreensPauseTheClockFirst)
{
    struct Case
    {
        void (GameMenu::*action)();
        char screenShown;
        const char *screen; // the step that opens it
    };
    // The same action starts its screen when none is shown and goes to it when one is. The options
    // differ in number too: 6 from the table, but 9 from a shown screen.
    const Case cases[] = {
        {&GameMenu::ShowHelp, 0, "start screen 8 -1"},
        {&GameMenu::ShowHelp, 1, "goto screen 8"},
        {&GameMenu::ShowScores, 0, "start screen 4 -1"},
        {&GameMenu::ShowScores, 1, "goto screen 4"},
        {&GameMenu::ShowOptions, 0, "start screen 6 -1"},
        {&GameMenu::ShowOptions, 1, "goto screen 9"},
        {&GameMenu::ShowPause, 0, "start screen 7 -1"},
        {&GameMenu::ShowBoards, 0, "start screen mSET -1"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.screen);
        world.calls.clear();
        world.toolkitOn = c.screenShown;
        world.screenShown = c.screenShown ? 17 : 0;
        GameMenu menu(&kiv, &world);
        (menu.*c.action)();
        // Three steps at least keep the indexes in range and make sure the last step is not the
        // clock's pause itself.
        ASSERT_GE(world.calls.size(), 3u);
        EXPECT_EQ(world.calls[0], "reset game over 0");
        EXPECT_EQ(world.calls[1], "pause clock 1");
        EXPECT_EQ(world.calls.back(), c.screen);
    }
    // The celebration keeps help and scores away, not the options.
    world.celebrationOn = 1;
    // No screen is up now, so the celebration alone holds help and scores back. They must leave
    // the call list empty, which means the clock is not paused either.
    world.toolkitOn = 0;
    world.calls.clear();
    GameMenu menu(&kiv, &world);
    menu.ShowHelp();
    menu.ShowScores();
    EXPECT_TRUE(world.calls.empty());
    menu.ShowOptions();
    EXPECT_TRUE(world.Called("start screen 6 -1"));
}

TEST_F(GameMenuTest, TheInGameMenuOpensOnlyOverThePlayingTable)
{
    GameMenu menu(&kiv, &world);
    menu.ShowInGameMenu();
    EXPECT_TRUE(world.Called("start screen 17 -1"));
    world.calls.clear();
    menu.ShowInGameMenu(); // now a screen is shown
    EXPECT_TRUE(world.calls.empty());
    EXPECT_TRUE(LogHas("Mwin already on"));
}

TEST_F(GameMenuTest, CamerasAndBoardsChangeTheOptionsWithinTheirRanges)
{
    GameMenu menu(&kiv, &world);
    menu.SelectCamera(9);
    EXPECT_EQ(world.options.cameraView, 9);
    ASSERT_EQ(world.log.views.size(), 1u);
    EXPECT_EQ(world.log.views[0], -1) << "the player's camera is shown";
    EXPECT_TRUE(world.Called("camera lights board"));

    struct Case
    {
        int boards, n;
        bool applied;
    };
    // A board number is valid from 0 to one below the number of boards: with 9 boards 8 is applied
    // and 9 refused, with 10 boards 9 is applied, and -1 is refused.
    for (const Case c : {Case{9, 8, true}, Case{9, 9, false}, Case{10, 9, true}, Case{12, -1, false}})
    {
        SCOPED_TRACE(std::to_string(c.n) + " of " + std::to_string(c.boards));
        // Set to 3, a number no case selects, so a refused board that was stored anyway would
        // show.
        world.options.boardOptions[0] = 3;
        world.calls.clear();
        kiv.numBoards = c.boards;
        menu.SelectBoard(c.n);
        EXPECT_EQ(world.options.boardOptions[0], c.applied ? c.n : 3);
        EXPECT_EQ(world.Called("apply board " + std::to_string(c.n)), c.applied);
    }
}

TEST_F(GameMenuTest, TheBoardEditorOpensOnlyOnThePlayersOwnBoards)
{
    // Eleven boards are numbered 0 to 10. Boards 0 to 8 are built in, 9 and 10 are the player's
    // own, and 11 lies past the end and must be refused.
    kiv.numBoards = 11;
    for (int board : {0, 8, 9, 10, 11})
    {
        SCOPED_TRACE("board " + std::to_string(board));
        world.calls.clear();
        world.toolkitOn = 0;
        world.options.boardOptions[0] = (EngUInt8)board;
        GameMenu menu(&kiv, &world);
        menu.ShowBoardEditor();
        const bool own = board == 9 || board == 10;
        EXPECT_EQ(world.Called("start screen mSED -1"), own);
        EXPECT_EQ(world.Called("pause clock 1"), own) << "the clock keeps running on a built-in board";
    }
}

TEST_F(GameMenuTest, SwappingTheMouseButtonsTogglesTheOptionAndSaysSo)
{
    // The popup's wording is compared exactly, so the real language data must be loaded before the
    // first swap.
    const std::string texts = std::string(CORVELLA_SOURCE_DIR) + "/data/texts/Texts";
    ASSERT_TRUE(EngLanguagesInit(texts.c_str(), nullptr, true) && EngLanguagesInitFinished());
    GameMenu menu(&kiv, &world);
    world.options.swapMouseButtons = 0;
    menu.SwapMouseButtons();
    EXPECT_EQ(world.options.swapMouseButtons, 1);
    // With no screen up, the toolkit is started just for the popup and shut down after it.
    std::vector<std::string> expected = {"mwin startup", "timed popup The mouse buttons are now swapped. 1000 on",
                                         "mwin shutdown"};
    EXPECT_EQ(world.calls, expected);
    world.calls.clear();
    menu.SwapMouseButtons();
    EXPECT_EQ(world.options.swapMouseButtons, 0);
    expected[1] = "timed popup The mouse buttons are back to normal. 1000 on";
    EXPECT_EQ(world.calls, expected);
    EngLanguagesFreeAll();

    // Not over a screen, a popup or outside play.
    for (int blocker = 0; blocker < 3; blocker++)
    {
        // Each round sets one blocker and clears the other two: a screen, a popup, then state 2 in
        // place of 3, the state a new game sets. The option is 0 from the second swap, so a swap
        // that got through would turn it to 1.
        world.toolkitOn = blocker == 0;
        world.popupOn = blocker == 1;
        world.gameState = blocker == 2 ? 2 : 3;
        menu.SwapMouseButtons();
        EXPECT_EQ(world.options.swapMouseButtons, 0) << blocker;
    }
}

TEST_F(GameMenuTest, TheAutoplayLevelMessageStartsTheToolkitOnlyWhenNeeded)
{
    GameMenu menu(&kiv, &world);
    menu.ChangeAutoplayCB();
    std::vector<std::string> expected = {"next autoplay level", "mwin startup",
                                         "timed popup Autoplay: all cards 1000 on", "mwin shutdown"};
    EXPECT_EQ(world.calls, expected);

    world.calls.clear();
    // The toolkit stays on for both calls and only the celebration flag changes between them, so
    // the empty first list is due to the celebration. The second list lacks the startup and
    // shutdown, as the running toolkit is used and left on.
    world.toolkitOn = 1;
    world.celebrationOn = 1;
    menu.ChangeAutoplayCB();
    EXPECT_TRUE(world.calls.empty()) << "not during the celebration";
    world.celebrationOn = 0;
    menu.ChangeAutoplayCB();
    expected = {"next autoplay level", "timed popup Autoplay: all cards 1000 on"};
    EXPECT_EQ(world.calls, expected);
}

TEST_F(GameMenuTest, ANewGameEndsTheScreensAndStartsClockScoreAndDeal)
{
    world.toolkitOn = 1;
    world.screenShown = 17;
    world.gameState = GAME_STATE_MAIN_MENU;
    GameMenu menu(&kiv, &world);
    menu.NewGame();
    const std::vector<std::string> expected = {
        "end screens",  "celebration stop", "reset game over 1", "stop tutorials",    "state 3",
        "reset clock",  "reset score",      "restart tutorials", "hide menu button",
    };
    EXPECT_EQ(world.calls, expected);
    EXPECT_TRUE(world.gen->gen.inited) << "the rules engine has a fresh game";
    EngAfterFrameRun(); // the frame loop's part: the saves held for the deal's frame
}
} // namespace

namespace
{
TEST_F(GameMenuTest, ARefusedCheatUndoExplainsItselfOnlyWhenTheOptionsAskForIt)
{
    // The world keeps a pointer to this local object, so it must be detached before the test ends;
    // the world belongs to the fixture and outlives it.
    InstantAnim anim(&world);
    world.SetAnim(&anim);
    world.gen->StartNewGameWithSeed(11, 1);
    anim.FinishAllAnimations();
    // A second point after the deal, the step to undo marked as a cheat step.
    world.gen->UndoAddPoint(0, 0, 0);
    world.gen->gen.deck.num_cards--; // the board has changed
    world.gen->UndoAddPoint(0, 0, 0);
    // Only the second point is taken with the changed count; putting it back leaves the deck with
    // its real number of cards.
    world.gen->gen.deck.num_cards++;
    // Undoing steps to the index below, so at index 0 there would be nothing to undo and the cases
    // would prove nothing.
    ASSERT_GT(world.gen->undoIndex, 0);

    struct Case
    {
        EngUInt8 level, message;
        char screen;
        bool popup;
    };
    // The popup needs level 1, the message option on and no screen shown. Each later row changes
    // exactly one of these from the first row, and each change alone is enough to suppress it.
    const Case cases[] = {{1, 1, 0, true}, {1, 0, 0, false}, {2, 1, 0, false}, {1, 1, 1, false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE("level " + std::to_string(c.level) + " message " + std::to_string(c.message) + " screen " +
                     std::to_string(c.screen));
        // Marked afresh in each round, at the step the undo would take back.
        world.gen->undoList[world.gen->undoIndex].marked = 1;
        world.options.undoLevel = c.level;
        world.options.showUndoMessage = c.message;
        world.toolkitOn = c.screen;
        world.screenShown = c.screen ? 17 : 0;
        world.calls.clear();
        const int index = world.gen->undoIndex;
        GameMenu menu(&kiv, &world);
        menu.Undo();
        EXPECT_EQ(world.Called("flag undo cheat"), c.popup);
        EXPECT_EQ(world.Called("start screen 13 -1"), c.popup);
        if (c.level == 2)
        {
            EXPECT_EQ(world.gen->undoIndex, index - 1) << "level 2 undoes a marked step";
            // The redo also restores the index, so the last case starts from the same step as the
            // others.
            menu.Redo();
            EXPECT_EQ(world.gen->undoIndex, index);
        }
        else
            EXPECT_EQ(world.gen->undoIndex, index) << "the marked step stays";
    }
    world.SetAnim(nullptr);
}
} // namespace
