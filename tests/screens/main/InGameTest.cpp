// The in-game button column on the real toolkit: its layout and texts, opening in the corner and
// closing left of x 575, Undo and Redo as the game allows them, and every button closing the
// column before its command (or, under a tutorial message, doing nothing).

#include "tests/screens/main/InGameTestGame.h"

#include <algorithm>
#include <functional>

using namespace ingame_test;

namespace
{
// Each test starts from the suite's SetUp: Klondike dealt, undo level 1 with its message on, and
// an empty call log. The column's buttons exist only between Open and closing, so a test reads
// them through Column() while it is open.
class InGameColumnTest : public InGameScreensSuite
{
protected:
    InGameCC *Column() { return screens->inGame.get(); }
    GenClass *Gen() { return game.GetGenClass(); }
    // A move that turns no card up: the face-up top of tableau 6 onto tableau 5 and back.
    void PlainMove(int i)
    {
        // An even i moves the card out and an odd i moves it back, so calls must alternate from 0:
        // the back move picks up the card the call before laid down. Every move also adds an undo
        // point. A failed ASSERT_TRUE leaves this helper only, not the test that called it.
        GenClass *g = Gen();
        if (i % 2 == 0)
            ASSERT_TRUE(game.Move(&g->gen.tableaus[6], &g->gen.tableaus[5], 1));
        else
            ASSERT_TRUE(game.Move(&g->gen.tableaus[5], &g->gen.tableaus[6], 1));
    }
    // A move that turns a card up (the stock's top onto the waste, face up): marked.
    void MarkedMove() { ASSERT_TRUE(game.Move(&Gen()->gen.deck, &Gen()->gen.waste, 1)); }
    // Position of the first matching log line, or -1 if there is none. Two positions tell which
    // command ran first, provided the log was cleared before the action under test.
    int CallIndex(const std::string &what) const
    {
        auto it = std::find(game.calls.begin(), game.calls.end(), what);
        return it == game.calls.end() ? -1 : int(it - game.calls.begin());
    }
};

// The slot is a pointer to member, not a button, because the buttons are made anew at each
// opening; Column()->*slot reads whichever button is there now.
struct ButtonCase
{
    MWinButton *InGameCollectionController::*slot;
    const char *text;
    float y;
};

// Listed from top to bottom. The ten tops are spread evenly from 6 to 260, a step of 254 / 9 =
// 28.22, so 26 high buttons leave a gap of about 2.22. The last one ends at 286, 6 short of the
// frame's height.
const ButtonCase kButtons[] = {
    {&InGameCollectionController::m_Undo, "Undo", 6},         {&InGameCollectionController::m_Redo, "Redo", 34.22f},
    {&InGameCollectionController::m_Pause, "Pause", 62.44f},  {&InGameCollectionController::m_Autoplay, "Autoplay", 90.67f},
    {&InGameCollectionController::m_New, "New", 118.89f},     {&InGameCollectionController::m_Rules, "Rules", 147.11f},
    {&InGameCollectionController::m_Scores, "Scores", 175.33f}, {&InGameCollectionController::m_Options, "Options", 203.56f},
    {&InGameCollectionController::m_Main, "Main", 231.78f},   {&InGameCollectionController::m_Exit, "Exit", 260},
};
} // namespace

TEST_F(InGameColumnTest, OpensInTheCornerWithItsTenButtonsAndClosesLeftOf575)
{
    // One move on the undo list makes Undo enabled, so the button is live when the pointer reaches
    // it below.
    PlainMove(0);
    Open(InGameCC::SCREEN_ID);
    EXPECT_TRUE(game.Called("menu button 1")) << "the HUD's menu button stays while the column is open";
    ASSERT_NE(Column()->GetShownCollection(), nullptr);
    EXPECT_STREQ(Column()->GetShownCollection()->GetID(), "InGame");

    ASSERT_NE(Column()->m_Frame1, nullptr);
    _Dimension frame;
    Column()->m_Frame1->GetArea(&frame);
    EXPECT_FLOAT_EQ(frame.x, 574);
    EXPECT_FLOAT_EQ(frame.height, 292);
    for (const ButtonCase &c : kButtons)
    {
        MWinButton *b = Column()->*c.slot;
        ASSERT_NE(b, nullptr) << c.text;
        EXPECT_STREQ(b->GetTextP(), c.text);
        EXPECT_TRUE(b->IsLanguageTokenOn()) << c.text << " shows its language text";
        _Dimension a;
        b->GetArea(&a);
        EXPECT_FLOAT_EQ(a.x, 579) << c.text;
        EXPECT_FLOAT_EQ(a.y, c.y) << c.text;
        EXPECT_FLOAT_EQ(a.width, 56) << c.text;
        EXPECT_FLOAT_EQ(a.height, 26) << c.text;
    }

    // The HUD's menu corner is at (590, 10): there the pointer is over the column's first button.
    Move(590, 10);
    // Undo covers x 579 to 635 and y 6 to 32, so (590, 10) falls inside it.
    EXPECT_TRUE(Column()->m_Undo->IsHighlighted());
    Move(600, 66);
    // Pause starts at y 62.44, after Redo has ended at 60.22, so y 66 hits Pause alone.
    EXPECT_TRUE(Column()->m_Pause->IsHighlighted());
    Screenshot("ingame-column");
    // The column is drawn over the table at the right; the table shows elsewhere.
    EXPECT_NE(last_frame.Green(607, 150), last_frame.Green(300, 240));

    struct Step
    {
        float x;
        bool closes;
    } steps[] = {{600, false}, {580, false}, {575, false}, {574.9f, true}};
    // The bound is strict: 575 keeps the column open and 574.9 closes it. The closing step has to
    // stay last, as the steps before it need an open column.
    for (const Step &s : steps)
    {
        SCOPED_TRACE(s.x);
        // Cleared at every step, so the "clear escape" looked for after the loop can come only
        // from the step that closed the column.
        game.calls.clear();
        Move(s.x, 100);
        EXPECT_EQ(Column()->PointerMoved(s.x), s.closes);
        EXPECT_EQ(screens->IsOn(), !s.closes);
    }
    EXPECT_TRUE(BackInPlay());
    EXPECT_TRUE(game.Called("clear escape"));
    EXPECT_EQ(Column()->GetShownCollection(), nullptr);
    EXPECT_EQ(Column()->m_Undo, nullptr) << "the controls went with the screen";
    EXPECT_FALSE(Column()->PointerMoved(10)) << "a closed column is not closed again";
}

TEST_F(InGameColumnTest, UndoAndRedoAreEnabledAsTheGameAllows)
{
    struct Case
    {
        const char *name;
        int level;
        int showMessage;
        std::function<void()> play;
        // The expected enabled state of each button after play has run on a fresh deal.
        bool undo, redo;
    } cases[] = {
        {"fresh deal", 1, 1, [] {}, false, false},
        {"one move", 1, 1, [this] { PlainMove(0); }, true, false},
        {"two moves, one undone", 1, 1,
         [this]
         {
             PlainMove(0);
             PlainMove(1);
             // One of the two points is taken back, which leaves one step to undo and one to redo.
             Gen()->Undo();
         },
         true, true},
        {"one move undone", 1, 1,
         [this]
         {
             PlainMove(0);
             Gen()->Undo();
         },
         false, true},
        {"undo off", 0, 1, [this] { PlainMove(0); }, false, false},
        // A step marked not undoable at level 1 stays pressable to show the undo message.
        {"marked, message on", 1, 1, [this] { MarkedMove(); }, true, false},
        {"marked, message off", 1, 0, [this] { MarkedMove(); }, false, false},
        {"marked, level 2", 2, 0, [this] { MarkedMove(); }, true, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new deal resets the undo list to its start, so no case sees the moves of the one
        // before.
        ASSERT_NE(game.Deal("KLON"), nullptr);
        game.SetUndoOptions(c.level, c.showMessage);
        c.play();
        // Opening alone must set the two states; this test makes no call to UpdateUndoRedoButtons.
        Open(InGameCC::SCREEN_ID);
        EXPECT_EQ(Column()->m_Undo->IsEnabled(), c.undo);
        EXPECT_EQ(Column()->m_Redo->IsEnabled(), c.redo);
        if (c.redo && c.undo)
            Screenshot("ingame-column-undo-redo");
        Column()->Close();
        ASSERT_TRUE(BackInPlay());
    }
}

TEST_F(InGameColumnTest, WhileCardsMoveTheButtonsKeepTheirLookAndAClosedColumnIsNotTouched)
{
    game.animOn = true;
    Open(InGameCC::SCREEN_ID);
    // On a fresh deal the game allows neither, so two enabled buttons show that its answer is not
    // applied while IsAnimOn is true.
    EXPECT_TRUE(Column()->m_Undo->IsEnabled());
    EXPECT_TRUE(Column()->m_Redo->IsEnabled());

    // The cards land: the rules engine asks again and the buttons follow the fresh deal.
    game.animOn = false;
    // Clearing animOn changes no button by itself; this call does.
    Column()->UpdateUndoRedoButtons();
    EXPECT_FALSE(Column()->m_Undo->IsEnabled());
    EXPECT_FALSE(Column()->m_Redo->IsEnabled());

    Column()->Close();
    // Now there is something to undo, so the update below has a new state to show but no button to
    // show it on.
    PlainMove(0);
    Column()->UpdateUndoRedoButtons(); // no buttons: nothing happens
    EXPECT_EQ(Column()->m_Undo, nullptr);
}

TEST_F(InGameColumnTest, EachButtonClosesTheColumnBeforeItsCommand)
{
    // The commands are the exact lines InGameTestGame logs. Pause and Exit have a test of their
    // own.
    struct Case
    {
        MWinButton *InGameCollectionController::*slot;
        const char *command;
    } cases[] = {
        {&InGameCollectionController::m_Undo, "undo"},
        {&InGameCollectionController::m_Redo, "redo"},
        {&InGameCollectionController::m_Autoplay, "autoplay"},
        {&InGameCollectionController::m_New, "new game"},
        {&InGameCollectionController::m_Options, "options"},
        {&InGameCollectionController::m_Rules, "help"},
        {&InGameCollectionController::m_Scores, "scores"},
        {&InGameCollectionController::m_Main, "main menu 1"},
    };
    // Undo and redo both possible.
    PlainMove(0);
    PlainMove(1);
    // The fake's MenuUndo and MenuRedo only log, so the list stays as it is here and both buttons
    // remain enabled for every round.
    Gen()->Undo();
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.command);
        game.calls.clear();
        // Stops the clock first, so BackInPlay can hold only if closing the column started it
        // again.
        game.PauseGameTime(0); // a screen opened from the table had stopped the clock
        Open(InGameCC::SCREEN_ID);
        ASSERT_TRUE((Column()->*c.slot)->IsEnabled());
        ClickControl(Column()->*c.slot);
        EXPECT_TRUE(BackInPlay());
        const int resumed = CallIndex("resume clock");
        const int command = CallIndex(c.command);
        ASSERT_GE(command, 0) << "the command ran";
        // Checked apart from the order, since a missing resume gives -1, which would pass the
        // comparison below.
        EXPECT_GE(resumed, 0);
        EXPECT_LT(resumed, command) << "the column closed first";
        EXPECT_TRUE(game.Called("clear escape"));
    }
}

TEST_F(InGameColumnTest, PauseGoesStraightToThePauseScreenAndExitEndsTheProgram)
{
    Open(InGameCC::SCREEN_ID);
    ClickControl(Column()->m_Pause);
    EXPECT_TRUE(screens->IsOn());
    EXPECT_EQ(screens->GetCurrentScreen(), PauseCC::SCREEN_ID);
    EXPECT_FALSE(game.clockRunning);
    EXPECT_TRUE(game.Called("pause clock 1"));
    screens->pause->Resume();
    ASSERT_TRUE(BackInPlay());

    ASSERT_FALSE(eng_main_program->IsQuitting());
    Open(InGameCC::SCREEN_ID);
    ClickControl(Column()->m_Exit);
    EXPECT_TRUE(eng_main_program->IsQuitting()) << "no question asked";
    EXPECT_TRUE(BackInPlay());
    // Takes the quit request back so that it does not carry over into later tests.
    eng_main_program->ClearQuit();
}

TEST_F(InGameColumnTest, UnderATutorialMessageOnlyExitActs)
{
    PlainMove(0);
    PlainMove(1);
    // Leaves both Undo and Redo possible, so neither can ignore its click merely for being
    // disabled.
    Gen()->Undo();
    game.tutorialAllowsInput = false;
    Open(InGameCC::SCREEN_ID);
    // Opening the column logs calls of its own, so the log is cleared after it and not before.
    game.calls.clear();
    for (const ButtonCase &c : kButtons)
    {
        if (c.slot == &InGameCollectionController::m_Exit)
            continue;
        SCOPED_TRACE(c.text);
        ASSERT_NE(Column()->*c.slot, nullptr);
        ClickControl(Column()->*c.slot);
        EXPECT_TRUE(screens->IsOn());
        EXPECT_EQ(screens->GetCurrentScreen(), InGameCC::SCREEN_ID) << "the column stays open";
    }
    EXPECT_TRUE(game.calls.empty()) << "no command ran";

    ClickControl(Column()->m_Exit);
    EXPECT_TRUE(eng_main_program->IsQuitting());
    EXPECT_TRUE(BackInPlay());
    eng_main_program->ClearQuit();
}
