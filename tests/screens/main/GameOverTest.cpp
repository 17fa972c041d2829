// The game-over screen on the real toolkit: the result bar and its labels, the music and text
// switches, every way on, the new-best prompt with its range word and its fading, the hiding
// cursor and bar, and the click on the table by the end-of-game option.

#include "tests/screens/main/InGameTestGame.h"

#include "engine/core/EngEncryption.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngSecuritySettings.h"
#include "records/ResolutionSettings.h"
#include "records/UserSingleGameOptions.h"
#include "screens/main/GameOver.h"
#include "screens/players/Score.h"
#include "tests/screens/players/ScoresTestSupport.h"

#include <cstdio>

using namespace ingame_test;

namespace
{
// Drives the game-over screen through a real toolkit window while a fake game answers its
// questions and logs the commands it sends. The fixture wires three parts together in SetUp: the
// fake game, a local score table fed by a fake host, and the screen collection. A test then
// usually adds wins, opens the screen, moves or clicks the pointer, and runs frames by hand. Both
// the game's clock and the engine's advance only as the test moves them, so fades and waits can be
// checked at exact moments. Results are read from the screen's state, the popup and the call log.
class GameOverTestGame : public InGameTestGame
{
public:
    Score *GetScoresTables() override { return score; }
    _UserSingleGameOptions *GetGameOptionsForCurrentGame() override { return &gameOptions; }
    _ResolutionSettings *GetResolutionSettings() override { return &settings; }
    _UserOptions *GetUserOptions() override { return user.GetUserOptions(); }
    // The time comes in tenths of a second: 834 gives 834 / 600 = 1 minute, 83 % 60 = 23 seconds
    // and 4 tenths, so "1:23.4". The result lives in timeText and is overwritten by the next call.
    const char *FormatGameTime(unsigned tenths, char) override
    {
        snprintf(timeText, sizeof(timeText), "%u:%02u.%u", tenths / 600, tenths / 10 % 60, tenths % 10);
        return timeText;
    }
    double GetTimeNow() override { return now; }
    bool IsCelebrationShowing() override { return showing; }
    void PlayEndGameMusic() override { calls.push_back("music on"); }
    void StopEndGameMusic() override { calls.push_back("music off"); }
    void TickGameMenuKeys() override { keyTicks++; }
    void SaveStateWithoutGame() override { calls.push_back("save"); }
    // The screens end before the base class records the command, so a test can check both that the
    // screen is gone and which command took it away. MenuNewGame follows the same order.
    bool MenuReturnToMainMenu(int reason) override
    {
        if (screens && screens->IsOn())
            screens->End(1);
        return InGameTestGame::MenuReturnToMainMenu(reason);
    }
    void MenuNewGame() override
    {
        if (screens && screens->IsOn())
            screens->End(1);
        InGameTestGame::MenuNewGame();
    }

    Score *score = nullptr;
    _UserSingleGameOptions gameOptions = {};
    _ResolutionSettings settings = {};
    char timeText[32] = {};
    double now = 500;
    // True by default, so a new best is offered as soon as frames run. A test that wants the
    // prompt held back sets this to false.
    bool showing = true;
    int keyTicks = 0;
    // Borrowed from the fixture, which owns the screens and sets this near the end of SetUp; until
    // then it is null, hence the checks above.
    MWinScreens *screens = nullptr;
};

class GameOverScreens : public MWinScreens
{
public:
    explicit GameOverScreens(MWin *mwin) : MWinScreens(mwin, 0) { over = std::make_unique<GameOverCC>(this); }
    // The destructor's body runs before the members are destroyed, so the screens are removed
    // while the controller they refer to still exists.
    ~GameOverScreens() override { RemoveAllScreens(); }
    // Only a plain pointer is handed over; the unique_ptr below remains the owner.
    bool SetupAllScreensHook() override { return AddScreen(GameOverCC::SCREEN_ID, over.get()); }
    std::unique_ptr<GameOverCC> over;
};

class GameOverTest : public InGameToolkitSuite<GameOverTestGame>
{
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp returns only from that function. Without this
        // wrapper the lines below would go on with a toolkit that was never set up.
        ASSERT_NO_FATAL_FAILURE(InGameToolkitSuite::SetUp());
        // The local score table in a preference folder of the test's own.
        data = std::make_unique<ScopedEnv>("XDG_DATA_HOME", (folder.Path() + "/data").c_str());
        PrefFolderSetup("CorvellaTest", false, nullptr);
        ASSERT_TRUE(EngEncryptionInit("Test-Password-16"));
        host.folder = folder.Path();
        score = std::make_unique<Score>(&rules, &host);
        over = std::make_unique<GameOverScreens>(mwin);
        ASSERT_TRUE(over->SetupAllScreens());
        game.score = score.get();
        game.screens = over.get();
        options()->music = 1;
        options()->celebration = 1;
        options()->endGameAfter = 0;
        game.settings.sound = 1;
        // The same 0.02 s that Run adds to the clocks for each frame.
        eng_main_frame_period = 0.02f;
        // Whatever the setup itself logged must not count as a call made by the test.
        game.calls.clear();
        DebugClearLogs(0);
    }
    // Also runs when SetUp stopped at a failed assertion, so the screens and the window may not
    // exist yet. The screen is ended and the desktop emptied before the controllers are destroyed,
    // and all of that comes before the base class takes down the toolkit.
    void TearDown() override
    {
        if (over && over->IsOn())
            over->End(1);
        if (mwin && mwin->GetDesktop())
            mwin->GetDesktop()->RemoveAllCollections();
        over.reset();
        EngSecuritySettingsClear();
        InGameToolkitSuite::TearDown();
    }
    bool ClickControl(MWinButton *b)
    {
        _Dimension a;
        b->GetScreenArea(&a);
        return Click(a.x + a.width / 2, a.y + a.height / 2);
    }
    GameOverTestGame &mygame() { return game; }
    _UserOptions *options() { return game.user.GetUserOptions(); }
    GameOverCC *Screen() { return over->over.get(); }
    // A won game of the score and time (tenths) on the day, added to the table as the last score.
    void Win(int points, unsigned tenths, _EngMiscDate day)
    {
        host.today = day;
        host.score = points;
        host.time = tenths;
        score->AddWonGameScore();
        mygame().gameOptions.score = points;
        mygame().gameOptions.elapsedTime = (EngInt32)tenths;
    }
    void Open()
    {
        over->StartScreen(GameOverCC::SCREEN_ID, -1);
        ASSERT_TRUE(over->IsOn());
    }
    // Frames of the screen at 50 a second, the game's clock going with them.
    void Run(double seconds)
    {
        // Adding 0.5 rounds to the nearest frame: 0.25 s is 12.5 frames and runs as 13, which is
        // 0.26 s. The loop stops early if a tick ends the screen.
        for (int i = 0; i < (int)(seconds * 50 + 0.5) && over->IsOn(); i++)
        {
            mygame().now += 0.02;
            eng_main_current_time += 0.02;
            over->Tick();
        }
    }
    // ClickOnTable takes no position, so the pointer has to be moved there first.
    void ClickAt(float x, float y)
    {
        Move(x, y);
        Screen()->ClickOnTable();
    }

    // Members are destroyed in reverse order: the score table goes before the rules and host it
    // points to, and the folder outlives everything that uses it.
    TempFolder folder{"gameover-test"};
    std::unique_ptr<ScopedEnv> data;
    FakeRules rules;
    FakeHost host;
    std::unique_ptr<Score> score;
    std::unique_ptr<GameOverScreens> over;
};
} // namespace

TEST_F(GameOverTest, TheBarShowsTheResultAndTheSwitches)
{
    Win(400, 834, {2026, 6, 20});
    Open();
    GameOverCC *s = Screen();
    EXPECT_STREQ(s->m_ScoreText->GetTextP(), "Score: 400   Time: 1:23.4");
    EXPECT_STREQ(s->m_Music->GetTextP(), "Music: On");
    EXPECT_STREQ(s->m_Text->GetTextP(), "Text: Repeat");
    EXPECT_FALSE(s->m_Music->IsLanguageTokenOn()) << "the label is the screen's own";
    EXPECT_TRUE(s->m_New->IsLanguageTokenOn());
    EXPECT_EQ(s->m_MainWin->GetEscapeButton(), s->m_Main);
    EXPECT_TRUE(s->m_Music->IsEnabled());
    EXPECT_FLOAT_EQ(s->GetBarAlpha(), 0);
    EXPECT_FLOAT_EQ(s->m_Submit->GetAlpha(), 0) << "the bar starts hidden";

    // Music off and on again, with the music following.
    ClickControl(s->m_Music);
    EXPECT_EQ(options()->music, 0);
    EXPECT_STREQ(s->m_Music->GetTextP(), "Music: Off");
    EXPECT_TRUE(game.Called("music off"));
    ClickControl(s->m_Music);
    EXPECT_EQ(options()->music, 1);
    EXPECT_TRUE(game.Called("music on"));
    // The text mode cycles 1, 2, 0, 1.
    const char *labels[] = {"Text: Once", "Text: Off", "Text: Repeat"};
    for (const char *label : labels)
    {
        ClickControl(s->m_Text);
        EXPECT_STREQ(s->m_Text->GetTextP(), label);
    }
    EXPECT_EQ(options()->celebration, 1);
    // The pointer moves: the bar fades in (the prompt waits for the celebration).
    mygame().showing = false;
    Move(320, 200);
    s->PointerMoved();
    Run(0.6);
    EXPECT_FLOAT_EQ(s->GetBarAlpha(), 1);
    Screenshot("game-over-bar");
}

TEST_F(GameOverTest, WithTheSoundOffMusicIsDisabledButStillTellsTheSwitch)
{
    mygame().settings.sound = 0;
    options()->music = 0;
    Win(100, 50, {2026, 6, 20});
    Open();
    EXPECT_FALSE(Screen()->m_Music->IsEnabled());
    EXPECT_STREQ(Screen()->m_Music->GetTextP(), "Music: Off");
}

TEST_F(GameOverTest, EveryWayOnLeavesTheScreen)
{
    struct Case
    {
        const char *name;
        // A pointer to member lets the table name a button before the screen is opened; it is
        // resolved on the screen only after Open.
        MWinButton *GameOverCollectionController::*button;
        std::vector<std::string> calls;
    } cases[] = {
        {"New", &GameOverCollectionController::m_New, {"new game"}},
        {"Main", &GameOverCollectionController::m_Main, {"main menu 2"}},
        {"Scores", &GameOverCollectionController::m_Scores, {"main menu 2"}},
        {"Submit", &GameOverCollectionController::m_Submit, {"main menu 2", "save"}},
    };
    Win(100, 50, {2026, 6, 20});
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        game.calls.clear();
        // Each case gets its own time, so a stamp left by an earlier moment cannot pass for a new
        // one.
        mygame().now += 10;
        Open();
        ClickControl(Screen()->*c.button);
        EXPECT_FALSE(over->IsOn());
        // Music calls are left out because they are not what is compared here. The rest must match
        // exactly, in order and with nothing extra: Submit goes to the main menu first and saves
        // after that.
        std::vector<std::string> made;
        for (const std::string &call : game.calls)
            if (call != "music on" && call != "music off")
                made.push_back(call);
        EXPECT_EQ(made, c.calls);
        if (c.name[0] == 'N')
        {
            EXPECT_DOUBLE_EQ(Screen()->GetResetTime(), mygame().now) << "the HUD's menu button waits after New";
        }
    }
    // Leaving the game-over state by a menu command restarts the prompt; with a stamp the time.
    mygame().now += 3;
    // The clock reads 543 here: 500, plus 10 for each of the four cases, plus 3. Argument 0 leaves
    // the older stamp alone, and argument 1 sets it to 543.
    Screen()->ResetState(0);
    EXPECT_LT(Screen()->GetResetTime(), mygame().now);
    Screen()->ResetState(1);
    EXPECT_DOUBLE_EQ(Screen()->GetResetTime(), mygame().now);
    EXPECT_EQ(Screen()->GetPromptState(), GameOverCC::PROMPT_NONE);
}

TEST_F(GameOverTest, AMonthlyBestIsOfferedOnceInAFadingMessage)
{
    // 500 earlier this year, then 400 today: the best of this month, not of this year.
    Win(500, 900, {2026, 1, 10});
    Win(400, 834, {2026, 6, 20});
    mygame().showing = false;
    Open();
    GameOverCC *s = Screen();
    EXPECT_TRUE(s->HasNewBest());
    // Range 2 goes with the word "monthly" checked below; the next test shows 0 for "all time".
    EXPECT_EQ(s->GetNewBestRange(), 2);
    // Nothing while the celebration is still fading in.
    Run(0.5);
    EXPECT_FALSE(mwin->IsPopupOn());
    EXPECT_GT(mygame().keyTicks, 0) << "the in-game shortcuts stay active";
    mygame().showing = true;
    // One frame is enough once the celebration shows.
    Run(0.02);
    ASSERT_TRUE(mwin->IsPopupOn());
    const std::string message = mwin->GetPopupMessageButton()->GetTextP();
    EXPECT_NE(message.find("monthly"), std::string::npos) << message;
    EXPECT_NE(message.find("400"), std::string::npos) << message;
    EXPECT_NE(message.find("Klondike"), std::string::npos) << message;
    // In over 3 s to 0.75, then kept until it is answered, however long the player reads.
    Run(1.0);
    // The fade is linear: 0.75 * 1 / 3 = 0.25 after one second. The frame that opened the popup
    // adds about 0.005, well within the tolerance.
    EXPECT_NEAR(s->GetPromptAlpha(), 0.25f, 0.02f);
    Screenshot("game-over-prompt");
    Run(2.2);
    EXPECT_EQ(s->GetPromptState(), GameOverCC::PROMPT_SHOWN);
    Run(60);
    EXPECT_TRUE(mwin->IsPopupOn()) << "the prompt went away unanswered";
    EXPECT_EQ(s->GetPromptState(), GameOverCC::PROMPT_SHOWN);
    EXPECT_NEAR(s->GetPromptAlpha(), 0.75f, 0.001f);
    ClickControl(mwin->GetPopupCancelButton());
    EXPECT_FALSE(mwin->IsPopupOn());
    EXPECT_EQ(s->GetPromptState(), GameOverCC::PROMPT_DONE);
    Run(2);
    EXPECT_FALSE(mwin->IsPopupOn()) << "offered once";
    EXPECT_TRUE(over->IsOn());
}

TEST_F(GameOverTest, ThePromptsAnswers)
{
    Win(400, 834, {2026, 6, 20}); // the first win: the all-time best
    Open();
    EXPECT_TRUE(Screen()->HasNewBest());
    EXPECT_EQ(Screen()->GetNewBestRange(), 0);
    Run(0.1);
    ASSERT_TRUE(mwin->IsPopupOn());
    EXPECT_NE(std::string(mwin->GetPopupMessageButton()->GetTextP()).find("all time"), std::string::npos);
    game.calls.clear();
    ClickControl(mwin->GetPopupCancelButton());
    EXPECT_FALSE(mwin->IsPopupOn());
    EXPECT_TRUE(over->IsOn()) << "Cancel leaves the screen as it was";
    EXPECT_EQ(Screen()->GetPromptState(), GameOverCC::PROMPT_DONE);
    over->End(1);

    // Offered again only after the game-over state was left.
    Open();
    Run(0.1);
    EXPECT_FALSE(mwin->IsPopupOn());
    over->End(1);
    // Closing and reopening the screen kept PROMPT_DONE. This reset clears it, so the same score
    // is offered again.
    Screen()->ResetState(0);
    Open();
    Run(0.1);
    ASSERT_TRUE(mwin->IsPopupOn());
    game.calls.clear();
    ClickControl(mwin->GetPopupOkButton());
    EXPECT_FALSE(over->IsOn());
    EXPECT_TRUE(game.Called("main menu 2"));
    EXPECT_TRUE(game.Called("save"));
}

TEST_F(GameOverTest, AScoreOfZeroOffersNothing)
{
    mygame().gameOptions.score = 0;
    Open();
    EXPECT_FALSE(Screen()->HasNewBest());
    Run(1);
    EXPECT_FALSE(mwin->IsPopupOn());
}

TEST_F(GameOverTest, TheCursorAndBarHideWhileThePointerRests)
{
    // A score of zero keeps the new-best popup from opening during the test.
    mygame().gameOptions.score = 0;
    Move(300, 200);
    Open();
    GameOverCC *s = Screen();
    EXPECT_FALSE(s->IsCursorShown());
    Move(305, 204); // less than 10 units
    s->PointerMoved();
    EXPECT_FALSE(s->IsCursorShown());
    // This is 10 units from the resting place at 300,200 but only about 6.4 from the last
    // position. The small move before it therefore did not shift the point that distance is
    // measured from, and exactly 10 is enough.
    Move(310, 200);
    s->PointerMoved();
    EXPECT_TRUE(s->IsCursorShown());
    Run(0.25);
    // 13 frames make 0.26 s of a half-second fade, so about 0.52.
    EXPECT_NEAR(s->GetBarAlpha(), 0.5f, 0.03f);
    EXPECT_NEAR(s->m_New->GetAlpha(), 0.5f, 0.03f);
    Run(0.5);
    EXPECT_FLOAT_EQ(s->GetBarAlpha(), 1);
    // Five seconds still: the cursor hides and the bar fades out in half a second.
    Run(4.3);
    // 13 + 25 + 215 frames have passed since the move, 5.06 s in all, just over the limit.
    EXPECT_FALSE(s->IsCursorShown());
    Run(0.55);
    EXPECT_FLOAT_EQ(s->GetBarAlpha(), 0);
    Move(310, 205); // from where it rested: not far enough
    s->PointerMoved();
    EXPECT_FALSE(s->IsCursorShown());
}

TEST_F(GameOverTest, AClickOnTheTableActsByTheEndOfGameOption)
{
    mygame().gameOptions.score = 0;
    struct Case
    {
        // Options 0 and 2 lead to the main menu, 1 to a new game and 3 nowhere. With option 0 a
        // click at 439 counts and one at 442 does not, so the lower edge of the active area lies
        // between them.
        int option;
        float y;
        const char *call; // null: nothing
    } cases[] = {
        {0, 439, "main menu 2"}, {1, 439, "new game"}, {2, 100, "main menu 2"},
        {0, 442, nullptr},       {3, 100, nullptr},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.option) + " at " + std::to_string(c.y));
        options()->endGameAfter = (EngUInt8)c.option;
        game.calls.clear();
        Open();
        ClickAt(320, c.y);
        if (c.call)
        {
            EXPECT_FALSE(over->IsOn());
            EXPECT_TRUE(game.Called(c.call));
        }
        else
        {
            EXPECT_TRUE(over->IsOn());
            // The log was cleared before Open, so this also requires that opening the screen
            // logged nothing.
            EXPECT_TRUE(game.calls.empty());
            // The click left the screen on, so it is ended here to let the next case open it
            // afresh.
            over->End(1);
        }
    }
}
