// The game clock on a clock of the test's own: the text formats, the time stored in the game's
// options, waiting for the deal, pause and resume (cards face down, the pause not counted), the
// end of the game, the once-a-second refresh against forced updates, a clock running backwards,
// and the plausibility check against the move count.

#include <gtest/gtest.h>

#include "game/GameTime.h"
#include "tests/game/PlayWorld.h"
#include "tests/support/InstantAnim.h"
#include "tests/support/LogCapture.h"

namespace
{
// Hands the clock the engine's global time, so a test moves time by assigning that global and none
// passes by itself.
double TestClock()
{
    return eng_main_current_time;
}

class GameTimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.MakeEngine("KLON");
        clock.refreshClock = TestClock;
        // Tests start at 100 s. With no wait or pause, the time played is the later At value less
        // 100, so At(165.5) gives 65.5 s.
        At(100);
        DebugClearLogs(0);
    }
    static void At(double seconds) { eng_main_current_time = seconds; }
    // The stored time counts tenths of a second: 65.5 s of play is 655.
    int Stored() const { return world.gameOptions.elapsedTime; }

    // Declared before the clock, which takes its address; members are built in this order.
    PlayWorld world;
    GameTime clock{&world};
};

// FormatTime takes tenths and cuts instead of rounding: 5999 is 599.9 s and reads 9:59. Without
// the hours-and-minutes flag the hour appears from 36000 on, so 1234567 is 123456 s, or 34 h 17
// min 36 s.
TEST_F(GameTimeTest, TimesAreWrittenInThePlayersFormat)
{
    struct Case
    {
        unsigned tenths;
        // With both flags set the shorter form wins: 36005 reads 1:00, without seconds or tenths.
        char withTenths, hoursAndMinutes;
        const char *text;
    };
    const Case cases[] = {
        {0, 0, 0, "0:00"},        {5999, 0, 0, "9:59"},       {600, 0, 0, "1:00"},
        {35999, 0, 0, "59:59"},   {36000, 0, 0, "1:00:00"},   {36005, 1, 0, "1:00:00.5"},
        {5999, 1, 0, "9:59.9"},   {36000, 0, 1, "1:00"},      {36005, 1, 1, "1:00"},
        {1234567, 0, 0, "34:17:36"}, {599, 0, 1, "0:00"},
    };
    for (const Case &c : cases)
    {
        world.options.timeFormat = c.hoursAndMinutes;
        EXPECT_STREQ(clock.FormatTime(c.tenths, c.withTenths), c.text) << c.tenths;
    }
}

TEST_F(GameTimeTest, ANewGameCountsFromZeroIntoTheGamesOptions)
{
    // A leftover time and cards forced face down, so that the zeros checked below must come from
    // the new start.
    world.gameOptions.elapsedTime = 999;
    world.cards->ForceAllCardsFaceDown();
    clock.Reset();
    EXPECT_TRUE(clock.IsRunning());
    EXPECT_FALSE(clock.IsWaiting()) << "no deal animation runs";
    EXPECT_EQ(Stored(), 0);
    EXPECT_STREQ(clock.GetTimeStr(), "0:00");
    EXPECT_EQ(world.cards->GetForcedFace(), 0);
    At(165.5);
    // The text drops the half second, while the stored value keeps it as 655.
    EXPECT_STREQ(clock.GetTimeStr(), "1:05");
    EXPECT_EQ(Stored(), 655);
    EXPECT_GT(world.log.scores, 0) << "the score follows the time";
}

TEST_F(GameTimeTest, TheClockWaitsForTheDealAnimation)
{
    InstantAnim anim(&world);
    // The animation has to be in place before the deal, or Reset would find nothing to wait for.
    world.SetAnim(&anim);
    world.gen->StartNewGameWithSeed(7, 1);
    ASSERT_TRUE(anim.IsOn());
    clock.Reset();
    EXPECT_TRUE(clock.IsWaiting());
    At(105);
    // While it waits, the clock moves its start along, here to 105. The 2 s up to 107 then count
    // and the 5 s of dealing do not.
    EXPECT_STREQ(clock.GetTimeStr(), "0:00") << "the start follows the time while waiting";
    clock.StartAfterDeal();
    EXPECT_FALSE(clock.IsWaiting());
    At(107);
    EXPECT_STREQ(clock.GetTimeStr(), "0:02");
    // The animation is a local and dies with this test body, before the world does.
    world.SetAnim(nullptr);
}

TEST_F(GameTimeTest, APauseIsNotCountedAndHidesTheCards)
{
    clock.Reset();
    At(110);
    // The 1 asks for hidden cards, which sets the forced face to -1; the 0 further down leaves the
    // forced face alone.
    clock.Pause(1);
    EXPECT_TRUE(clock.IsPaused());
    EXPECT_EQ(world.cards->GetForcedFace(), -1);
    EXPECT_STREQ(clock.GetTimeStr(), "0:10");
    At(170);
    EXPECT_STREQ(clock.GetTimeStr(), "0:10");
    clock.UpdateTimeStr(1); // a forced update while paused (leaving for the menu) keeps the time
    EXPECT_EQ(Stored(), 100);
    // If the pause started over here at 170, the minute since 110 would count and the text at 175
    // would be 1:15.
    clock.Pause(1); // a second pause changes nothing
    clock.Resume();
    EXPECT_FALSE(clock.IsPaused());
    EXPECT_EQ(world.cards->GetForcedFace(), 0);
    At(175);
    // 75 s since the start, less the 60 s from 110 to 170, leave 15 s, stored as 150.
    EXPECT_STREQ(clock.GetTimeStr(), "0:15");
    EXPECT_EQ(Stored(), 150);

    clock.Pause(0);
    EXPECT_EQ(world.cards->GetForcedFace(), 0) << "the cards stay as they are";
    clock.Resume();
}

TEST_F(GameTimeTest, TheEndOfTheGameFreezesTheClockOnce)
{
    clock.Reset();
    At(120);
    clock.GameOver();
    At(200);
    EXPECT_STREQ(clock.GetTimeStr(), "0:20");
    clock.Pause(1);
    EXPECT_FALSE(clock.IsPaused()) << "a finished game is not paused";
    EXPECT_FALSE(LogHas("Already called"));
    // The second call only logs. Counting again at 200 would store 1000 tenths; the 20 s taken at
    // 120 stay.
    clock.GameOver();
    EXPECT_TRUE(LogHas("Already called"));
    EXPECT_EQ(Stored(), 200);
}

TEST_F(GameTimeTest, NothingHappensBeforeTheClockRuns)
{
    // The clock has been neither reset nor resumed, so the three calls below must leave this value
    // as it is.
    world.gameOptions.elapsedTime = 42;
    clock.Pause(1);
    clock.Resume();
    clock.GameOver();
    EXPECT_FALSE(clock.IsPaused());
    EXPECT_FALSE(clock.IsOver());
    EXPECT_EQ(world.cards->GetForcedFace(), 0);
    EXPECT_EQ(Stored(), 42);
    EXPECT_STREQ(clock.GetTimeStr(), "0:00");
}

TEST_F(GameTimeTest, ASavedGameContinuesFromItsStoredTime)
{
    // 65.5 s already played plus the 10 s from 100 to 110 make 75.5 s, shown as 1:15 and stored as
    // 755.
    world.gameOptions.elapsedTime = 655;
    clock.ResumeFromOptions();
    EXPECT_STREQ(clock.GetTimeStr(), "1:05");
    At(110);
    EXPECT_STREQ(clock.GetTimeStr(), "1:15");
    EXPECT_EQ(Stored(), 755);
}

TEST_F(GameTimeTest, TheTickRefreshesOnceASecondAndForcedUpdatesAtOnce)
{
    clock.Reset();
    At(100.5);
    // The first tick refreshes after only half a second. From then on a full second must pass:
    // 101.25 is 0.75 s later and changes nothing, 101.5 is exactly one second later and does.
    // Halves and quarters are exact in binary, so this edge does not hang on rounding.
    clock.Tick();
    EXPECT_EQ(Stored(), 5);
    At(101.25);
    clock.Tick(); // within the second since the last refresh
    EXPECT_EQ(Stored(), 5);
    At(101.5);
    clock.Tick();
    EXPECT_EQ(Stored(), 15);
    At(101.75);
    clock.Pause(1);
    // 1.75 s is 17.5 tenths, cut to 17, although only 0.25 s have passed since the last refresh.
    EXPECT_EQ(Stored(), 17) << "a pause updates at once";
}

TEST_F(GameTimeTest, AClockRunningBackwardsStopsAtZeroAndMarksTheGame)
{
    clock.Reset();
    world.gen->gen.vars.timeImplausible = 0;
    At(99);
    clock.UpdateTimeStr(1);
    EXPECT_TRUE(LogHas("Time (-1) < 0"));
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(world.gen->gen.vars.timeImplausible, 1);

    // A pause that ends before it began.
    At(110);
    clock.Reset();
    // Cleared again, or the mark left by the first half would satisfy the last check.
    world.gen->gen.vars.timeImplausible = 0;
    At(112);
    clock.Pause(1);
    At(111);
    clock.Resume();
    EXPECT_EQ(world.gen->gen.vars.timeImplausible, 1);
}

TEST_F(GameTimeTest, TooManyMovesForTheTimeMarkTheGame)
{
    struct Case
    {
        int moves;
        double seconds;
        bool plausible;
    };
    // The rows lie close to the limits: 31 moves fail at 2.9 s and pass at 3.0, while 30 already
    // pass at 2.0. With no time at all, 4 moves pass and 5 fail.
    const Case cases[] = {
        {10, 0.9, false}, {10, 1.0, true}, {31, 2.9, false}, {31, 3.0, true}, {30, 2.0, true},
        {5, 0.0, false},  {4, 0.0, true},  {9, 0.95, false}, {8, 0.5, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.moves) + " moves in " + std::to_string(c.seconds) + " s");
        // Set back before Reset, so every row counts its seconds from the same start.
        At(100);
        clock.Reset();
        world.gen->gen.vars.timeImplausible = 0;
        world.gen->gen.vars.moveCount = c.moves;
        At(100 + c.seconds);
        clock.UpdateTimeStr(1);
        // Log writes its line only for an implausible time, so lines from the steps above must go
        // first.
        DebugClearLogs(0);
        EXPECT_EQ(clock.Log("TEST"), c.plausible);
        EXPECT_EQ(world.gen->gen.vars.timeImplausible, c.plausible ? 0 : 1);
        EXPECT_EQ(LogHas("GT> [TEST, "), !c.plausible);
    }
}
} // namespace

// A score with a time penalty reads the clock while the clock brings the score up to date: the
// clock gives it the time just stored and does not go round again (that recursion overflowed the
// stack at the first deal of such a game).
TEST(GameTimeScoring, AScoreThatReadsTheClockGetsTheStoredTimeWithoutGoingRoundAgain)
{
    struct ClockScore : GenScore
    {
        GameTime *clock = nullptr;
        int calls = 0;
        int seen = -1;
        int *stored = nullptr;
        void CalculateCurrentScore() override
        {
            // Cuts an endless recursion off after 20 calls, so a failure shows as a wrong count
            // instead of a stack overflow.
            if (++calls > 20)
                return;
            // Calls back into the update that is calling it. The time must be stored by now,
            // because the next line reads it: 2.5 s gives 25.
            clock->UpdateTimeStr(1);
            seen = *stored;
        }
    };
    struct World : PlayWorld
    {
        ClockScore score;
        GenScore *GetScore() override { return &score; }
    };
    World world;
    world.MakeEngine("KLON");
    GameTime clock{&world};
    clock.refreshClock = TestClock;
    world.score.clock = &clock;
    world.score.stored = &world.gameOptions.elapsedTime;
    eng_main_current_time = 100;
    clock.Reset();
    eng_main_current_time = 102.5;
    // Only the update below is to be counted, not calls made during the set-up.
    world.score.calls = 0;
    clock.UpdateTimeStr(1);
    EXPECT_EQ(world.score.calls, 1);
    EXPECT_EQ(world.score.seen, 25);
}
