// The frame's loop decisions, driven by a fake clock: no window, no device, no real waiting.

#include "engine/core/EngProgram.h"

#include "EngLogCapture.h"
#include "engine/core/EngFrameChanges.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMisc.h"
#include "platform/nativeui/NativeUIMessageBox.h"
#include "platform/win32/Win32Stop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace
{
double fake_now = 0;
std::vector<double> sleeps;
// Called from inside a sleep, e.g. to let input arrive during the wait.
void (*on_sleep)(int round) = nullptr;

double FakeClock()
{
    return fake_now;
}

void FakeSleep(double seconds)
{
    sleeps.push_back(seconds);
    fake_now += seconds;
    if (on_sleep)
        on_sleep((int)sleeps.size());
}

class TimedProgram : public EngProgram
{
public:
    double tick_seconds = 0.005;
    int ticks = 0;
    int quit_after = -1;
    char TickCB() override
    {
        ticks++;
        fake_now += tick_seconds;
        if (ticks == quit_after)
            RequestQuit();
        return true;
    }
};

class EngProgramLoop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fake_now = 100.0;
        sleeps.clear();
        on_sleep = nullptr;
        EngProgram::SetTimeSource(FakeClock, FakeSleep);
    }
    void TearDown() override { EngProgram::SetTimeSource(nullptr, nullptr); }
};
} // namespace

TEST_F(EngProgramLoop, ConstructionSetsTheGlobals)
{
    eng_main_frame_rate = 12;
    TimedProgram program;
    EXPECT_EQ(eng_main_program, &program);
    EXPECT_EQ(eng_main_device_type, ENG_DEVICE_TYPE_DX9);
    EXPECT_FLOAT_EQ(eng_main_frame_rate, 60.0f);
    EXPECT_FLOAT_EQ(eng_main_frame_period, 0.016666668f);
}

TEST_F(EngProgramLoop, SavesThatWaitForTheFrameRunAtItsEndAndAtTheClose)
{
    // A tick that holds the saves (a new deal) keeps its save until its frame is done; a save
    // asked for with nothing held runs at once; one held when the program closes runs then.
    std::vector<std::string> log;
    struct SavingProgram : TimedProgram
    {
        std::vector<std::string> *log = nullptr;
        char TickCB() override
        {
            TimedProgram::TickCB();
            EngAfterFrameHold();
            EngAfterFrame([this] { log->push_back("save"); });
            EngAfterFrame([this] { log->push_back("second save"); });
            log->push_back("tick end");
            return true;
        }
    } program;
    program.log = &log;
    ASSERT_TRUE(program.DoConstantFrameRateTick());
    EXPECT_EQ(log, (std::vector<std::string>{"tick end", "save", "second save"}));
    EngAfterFrame([&log] { log.push_back("at once"); });
    EXPECT_EQ(log.back(), "at once");
    EngAfterFrameHold();
    EngAfterFrame([&log] { log.push_back("at the close"); });
    EXPECT_EQ(log.back(), "at once");
    program.Close(0);
    EXPECT_EQ(log.back(), "at the close");
}

TEST_F(EngProgramLoop, ConstantRateFrameWaitsOutTheRestOfThePeriodInMillisecondSteps)
{
    TimedProgram program;
    ASSERT_TRUE(program.DoConstantFrameRateTick());
    EXPECT_EQ(program.ticks, 1);
    // 16.67 ms - 5 ms of work = 11.67 ms, so 12 rounds of 1 ms.
    EXPECT_EQ(program.GetLastWaitRounds(), 12);
    ASSERT_EQ(sleeps.size(), 12u);
    for (double s : sleeps)
        EXPECT_DOUBLE_EQ(s, 0.001);
    EXPECT_NEAR(eng_main_frame_period, 0.017, 1e-6);
    EXPECT_NEAR(eng_main_frame_rate, 1 / 0.017, 0.01);
}

TEST_F(EngProgramLoop, InputDuringTheWaitEndsItAtOnce)
{
    TimedProgram program;
    on_sleep = [](int round)
    {
        if (round == 3)
            eng_main_program->RequestTickOnInputEvent(false);
    };
    ASSERT_TRUE(program.DoConstantFrameRateTick());
    EXPECT_EQ(program.GetLastWaitRounds(), 3);
    // The mark is cleared for the next frame, which waits its full time again.
    on_sleep = nullptr;
    sleeps.clear();
    ASSERT_TRUE(program.DoConstantFrameRateTick());
    EXPECT_EQ(program.GetLastWaitRounds(), 12);
}

TEST_F(EngProgramLoop, WaitOptionsChangeTheRounds)
{
    struct Case
    {
        const char *name;
        int min_rounds;
        char long_sleep;
        char pump_while_waiting;
        double tick_seconds;
        int expected_rounds;
        double expected_sleep;
    };
    const Case cases[] = {
        {"defaults", 0, false, true, 0.005, 12, 0.001},
        {"long sleeps", 0, true, true, 0.005, 2, 0.010},
        {"work longer than the period", 0, false, true, 0.020, 0, 0},
        {"minimum rounds after a long frame", 3, false, true, 0.020, 3, 0.001},
        {"minimum below the rounds needed", 3, false, true, 0.005, 12, 0.001},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        sleeps.clear();
        TimedProgram program;
        program.tick_seconds = c.tick_seconds;
        program.ConstantFrameRateLoopSetOptions(c.min_rounds, c.long_sleep, c.pump_while_waiting, false);
        ASSERT_TRUE(program.DoConstantFrameRateTick());
        EXPECT_EQ(program.GetLastWaitRounds(), c.expected_rounds);
        if (!sleeps.empty())
        {
            EXPECT_DOUBLE_EQ(sleeps[0], c.expected_sleep);
        }
    }
}

TEST_F(EngProgramLoop, InputDoesNotEndTheWaitWithoutPumpingWhileWaiting)
{
    TimedProgram program;
    program.ConstantFrameRateLoopSetOptions(0, false, false, false);
    on_sleep = [](int round)
    {
        if (round == 3)
            eng_main_program->RequestTickOnInputEvent(true);
    };
    ASSERT_TRUE(program.DoConstantFrameRateTick());
    EXPECT_EQ(program.GetLastWaitRounds(), 12);
}

TEST_F(EngProgramLoop, RunMainLoopRunsFramesUntilQuit)
{
    TimedProgram program;
    program.quit_after = 5;
    EXPECT_FALSE(program.RunMainLoop());
    EXPECT_EQ(program.ticks, 5);
    EXPECT_TRUE(program.IsQuitting());
}

TEST_F(EngProgramLoop, ConstantFrameRateChangesOnlyInTheConstantModes)
{
    TimedProgram program;
    program.ConstantFrameRateLoopSetConstantFrameRate(70);
    EXPECT_FLOAT_EQ(eng_main_frame_period, 1.0f / 70.0f);
    EXPECT_FLOAT_EQ(program.ConstantFrameRateLoopGetTarget(), 70.0f);

    program.SetMainLoopType(2);
    EngLogCapture log;
    program.ConstantFrameRateLoopSetConstantFrameRate(50);
    EXPECT_TRUE(log.Has("Constant frame rates not setup"));
    EXPECT_FLOAT_EQ(program.ConstantFrameRateLoopGetTarget(), 70.0f);

    // Back to type 0 keeps the target and applies it.
    eng_main_frame_period = 0;
    program.SetMainLoopType(0);
    EXPECT_FLOAT_EQ(eng_main_frame_period, 1.0f / 70.0f);
}

TEST_F(EngProgramLoop, AdaptiveRateFollowsTheAverageWaitRounds)
{
    struct Case
    {
        const char *name;
        float start_target;
        double tick_seconds;
        float expected_change;
    };
    // Four frames fill the history of wait rounds; the fifth, 0.1 s later, adapts by their average.
    const Case cases[] = {
        {"above 8 rounds raise", 60, 0.001, 3},          // 16 rounds
        {"above 8 rounds stop at 240", 240, 0.0001, 0},  // 41 rounds
        {"5 to 8 rounds raise below 120", 60, 0.010, 3}, // 7 rounds
        {"5 to 8 rounds stop at 120", 120, 0.002, 0},    // 7 rounds
        {"no rounds lower above 60", 90, 0.020, -3},     // 0 rounds
        {"no rounds stop at 60", 60, 0.020, 0},          //
        {"1 to 4 rounds keep", 90, 0.0085, 0},           // 3 rounds
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        TimedProgram program;
        program.tick_seconds = c.tick_seconds;
        program.ConstantFrameRateLoopSetConstantFrameRate(c.start_target);
        program.ConstantFrameRateLoopSetOptions(0, false, true, true);
        for (int i = 0; i < 4; i++)
            ASSERT_TRUE(program.DoConstantFrameRateTick());
        float before = program.ConstantFrameRateLoopGetTarget();
        fake_now += 0.2;
        ASSERT_TRUE(program.DoConstantFrameRateTick());
        EXPECT_FLOAT_EQ(program.ConstantFrameRateLoopGetTarget() - before, c.expected_change);
    }
}

namespace
{
std::vector<double> waits;
bool event_in_wait = false;

// A rest's wait on the fake clock: an event ends it at once, otherwise it runs its full time.
bool FakeWait(double seconds)
{
    waits.push_back(seconds);
    if (event_in_wait)
        return true;
    fake_now += seconds;
    return false;
}

// A program whose picture stands still (or changes) as the test says, asking for a set rest.
class RestingProgram : public TimedProgram
{
public:
    bool unchanged = true;
    double rest = 0.25;
    int rest_asks = 0;
    char FrameUnchangedCB() override { return unchanged; }
    double IdleRestCB() override
    {
        rest_asks++;
        return rest;
    }
};

class EngProgramRest : public EngProgramLoop
{
protected:
    void SetUp() override
    {
        EngProgramLoop::SetUp();
        waits.clear();
        event_in_wait = false;
        EngProgram::SetWaitFunction(FakeWait);
    }
    void TearDown() override
    {
        EngProgram::SetWaitFunction(nullptr);
        EngProgramLoop::TearDown();
    }
};
} // namespace

TEST_F(EngProgramRest, AStillPictureRestsForTheTimeTheProgramNames)
{
    RestingProgram program;
    program.ConstantFrameRateLoopSetConstantFrameRate(50);
    for (int i = 0; i < EngProgram::FRAMES_BEFORE_REST_QUIET - 1; i++)
    {
        ASSERT_TRUE(program.DoConstantFrameRateTick());
        EXPECT_FALSE(program.DidLastFrameRest());
    }
    EXPECT_EQ(program.rest_asks, 0);
    const double start = fake_now;
    ASSERT_TRUE(program.DoConstantFrameRateTick());
    EXPECT_TRUE(program.DidLastFrameRest());
    // The frame's own period is slept as usual, then the wait runs to the end of the rest.
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_NEAR(fake_now - start, 0.005 + 0.25, 1e-9);
    // The next frame steps on by one frame's length, not by the rest.
    EXPECT_FLOAT_EQ(eng_main_frame_period, 1.0f / 50.0f);
    ASSERT_TRUE(program.DoConstantFrameRateTick());
    EXPECT_TRUE(program.DidLastFrameRest());
    EXPECT_EQ(program.GetRestCount(), 2u);
}

TEST_F(EngProgramRest, NoRestWhileThePictureChangesOrTheProgramSaysNo)
{
    struct Case
    {
        const char *name;
        bool unchanged;
        double rest;
    };
    const Case cases[] = {{"the picture changes", false, 0.25}, {"the program names no rest", true, 0}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        waits.clear();
        RestingProgram program;
        program.unchanged = c.unchanged;
        program.rest = c.rest;
        for (int i = 0; i < 3 * EngProgram::FRAMES_BEFORE_REST; i++)
            ASSERT_TRUE(program.DoConstantFrameRateTick());
        EXPECT_EQ(program.GetRestCount(), 0u);
        EXPECT_TRUE(waits.empty());
    }
}

TEST_F(EngProgramRest, AnEventEndsTheRestAndTheNextRestWaitsLonger)
{
    RestingProgram program;
    for (int i = 0; i < EngProgram::FRAMES_BEFORE_REST_QUIET; i++)
        ASSERT_TRUE(program.DoConstantFrameRateTick());
    ASSERT_EQ(waits.size(), 1u);
    // The wait ends at once with an event: the frame ends there, without the rest's time.
    event_in_wait = true;
    const double start = fake_now;
    ASSERT_TRUE(program.DoConstantFrameRateTick());
    EXPECT_TRUE(program.DidLastFrameRest());
    EXPECT_LT(fake_now - start, 0.02);
    // After an event the picture must stand still for the longer run before the next rest.
    event_in_wait = false;
    waits.clear();
    for (int i = 0; i < EngProgram::FRAMES_BEFORE_REST - 1; i++)
        ASSERT_TRUE(program.DoConstantFrameRateTick());
    EXPECT_TRUE(waits.empty());
    ASSERT_TRUE(program.DoConstantFrameRateTick());
    EXPECT_EQ(waits.size(), 1u);
}

TEST_F(EngProgramRest, InputDuringTheFrameWaitStopsTheRest)
{
    RestingProgram program;
    for (int i = 0; i < EngProgram::FRAMES_BEFORE_REST_QUIET - 1; i++)
        ASSERT_TRUE(program.DoConstantFrameRateTick());
    on_sleep = [](int)
    {
        eng_main_program->RequestTickOnInputEvent(false);
    };
    ASSERT_TRUE(program.DoConstantFrameRateTick());
    EXPECT_FALSE(program.DidLastFrameRest());
    EXPECT_TRUE(waits.empty());
}

namespace
{
// A still program that marks a change in the tick the test names.
class MarkingProgram : public RestingProgram
{
public:
    int mark_on_tick = -1;
    bool mark_as_timed_step = false;
    char TickCB() override
    {
        RestingProgram::TickCB();
        if (ticks == mark_on_tick)
        {
            if (mark_as_timed_step)
            {
                EngFrameChangesTimedStep step;
                EngFrameChangesMark();
            }
            else
                EngFrameChangesMark();
        }
        return true;
    }
};
} // namespace

TEST_F(EngProgramRest, AWakeFromARestIsDrawnOnlyWhenAChangeWasMarked)
{
    // The frame after a rest of its whole time: skipped (not drawn, and the loop rests again at
    // once) unless a change was marked for it; a rest ended by an event is drawn as any frame.
    struct Case
    {
        const char *name;
        double time_named; // seconds from the start a change shows by itself, < 0 none
        bool tick_marks;
        bool event;
        bool drawn;
    };
    const Case cases[] = {
        {"nothing marked", -1, false, false, false},
        {"the wake's tick marks", -1, true, false, true},
        {"a time named within the rest", 0.1, false, false, true},
        {"a time named beyond the rest", 10, false, false, false},
        {"an event ends the rest", -1, false, true, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        waits.clear();
        event_in_wait = false;
        EngFrameChangesReset();
        MarkingProgram program;
        for (int i = 0; i < EngProgram::FRAMES_BEFORE_REST_QUIET - 1; i++)
            ASSERT_TRUE(program.DoConstantFrameRateTick());
        if (c.time_named >= 0)
            EngFrameChangesMarkAt(fake_now + c.time_named);
        event_in_wait = c.event;
        ASSERT_TRUE(program.DoConstantFrameRateTick());
        ASSERT_TRUE(program.DidLastFrameRest());
        event_in_wait = false;
        if (c.tick_marks)
            program.mark_on_tick = program.ticks + 1;
        const size_t rests = waits.size();
        ASSERT_TRUE(program.DoConstantFrameRateTick());
        EXPECT_EQ(program.GetSkippedFrameCount(), c.drawn ? 0u : 1u);
        // Drawn for the time named alone: a frame that changed nothing else.
        EXPECT_EQ(program.GetTimedOnlyFrameCount(), c.time_named >= 0 && c.drawn && !c.event ? 1u : 0u);
        if (!c.drawn)
        {
            // Not drawn, the picture still stands: the same frame goes on into the next rest.
            EXPECT_TRUE(program.DidLastFrameRest());
            EXPECT_EQ(waits.size(), rests + 1);
        }
    }
    EngFrameChangesReset();
}

TEST_F(EngProgramRest, AWakeDrawnForATimeNamedAloneRestsAgainAtOnce)
{
    // The wake's frame changes the picture. Drawn for the time the program named (the clock's
    // next second) and nothing else, the loop rests again in that same frame; drawn for a change
    // the tick marked, the picture must first stand still for the usual frames.
    struct Case
    {
        const char *name;
        bool timed;
        bool timed_step;
        bool rests_at_once;
    };
    const Case cases[] = {{"a time named", true, false, true},
                          {"the wake's tick marks", false, false, false},
                          {"the wake's tick marks the step of its time (a fade's)", false, true, true}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        waits.clear();
        EngFrameChangesReset();
        MarkingProgram program;
        for (int i = 0; i < EngProgram::FRAMES_BEFORE_REST_QUIET; i++)
            ASSERT_TRUE(program.DoConstantFrameRateTick());
        ASSERT_TRUE(program.DidLastFrameRest());
        if (c.timed)
            EngFrameChangesMarkAt(fake_now);
        else
            program.mark_on_tick = program.ticks + 1;
        program.mark_as_timed_step = c.timed_step;
        program.unchanged = false;
        const size_t rests = waits.size();
        ASSERT_TRUE(program.DoConstantFrameRateTick());
        EXPECT_EQ(program.GetSkippedFrameCount(), 0u);
        // Only the frame of a time named alone (or of its step) is drawn as one that changed
        // nothing else (the table's clock second, made from the last frame's calls); a frame its
        // tick marked otherwise is made whole.
        EXPECT_EQ(program.GetTimedOnlyFrameCount(), c.timed || c.timed_step ? 1u : 0u);
        EXPECT_FALSE(EngFrameChangesDrawingTimedOnly()) << "past the frame";
        EXPECT_EQ(program.DidLastFrameRest(), c.rests_at_once);
        EXPECT_EQ(waits.size(), rests + (c.rests_at_once ? 1 : 0));
        // The timed wake's next frame is again a wake from a rest: drawn only when marked.
        if (c.rests_at_once)
        {
            program.unchanged = true;
            ASSERT_TRUE(program.DoConstantFrameRateTick());
            EXPECT_EQ(program.GetSkippedFrameCount(), 1u);
        }
    }
    EngFrameChangesReset();
}

TEST_F(EngProgramLoop, FrameTimingSmoothsOverTheNonZeroHistory)
{
    TimedProgram program;
    program.SetMainLoopType(3);
    program.SetFrameTimeSmoothing(true);
    eng_main_current_time = 10.0;
    program.UpdateFrameTiming(); // first call only records the time
    eng_main_current_time = 10.016;
    program.UpdateFrameTiming();
    EXPECT_NEAR(eng_main_frame_period, 0.016, 1e-6);
    eng_main_current_time = 10.016 + 0.0165;
    program.UpdateFrameTiming();
    EXPECT_NEAR(eng_main_frame_period, (0.016 + 0.0165) / 2, 1e-5);
    double before = eng_main_current_time;
    eng_main_current_time = before + 0.0195;
    program.UpdateFrameTiming();
    // The history holds 0.016 and 0.01625; a new diff of 0.0195 averages the three.
    EXPECT_NEAR(eng_main_frame_period, (0.016 + 0.01625 + 0.0195) / 3, 1e-5);
    EXPECT_NEAR(eng_main_frame_rate, 1.0f / eng_main_frame_period, 0.01);
}

TEST_F(EngProgramLoop, FrameTimingWithoutSmoothingAndOutsideTypeThree)
{
    TimedProgram program;
    program.SetMainLoopType(3);
    eng_main_current_time = 5.0;
    program.UpdateFrameTiming();
    eng_main_current_time = 5.02;
    program.UpdateFrameTiming();
    EXPECT_NEAR(eng_main_frame_period, 0.02, 1e-6);
    // A tiny step changes the period but not the reference time.
    eng_main_current_time = 5.02005;
    program.UpdateFrameTiming();
    EXPECT_NEAR(eng_main_frame_period, 0.00005, 1e-6);
    eng_main_current_time = 5.03;
    program.UpdateFrameTiming();
    EXPECT_NEAR(eng_main_frame_period, 0.01, 1e-6);

    program.SetMainLoopType(0);
    float period = eng_main_frame_period;
    eng_main_current_time = 9.0;
    program.UpdateFrameTiming();
    EXPECT_EQ(eng_main_frame_period, period);
}

TEST_F(EngProgramLoop, EventDrivenRunsFramesOnRequestsAndIdlesOtherwise)
{
    static TimedProgram *running;
    static int ticks_at_mouse, ticks_before_key;
    static bool mouse_sent, key_sent, counted;
    mouse_sent = key_sent = counted = false;
    ticks_at_mouse = ticks_before_key = -1;
    TimedProgram program;
    running = &program;
    program.SetMainLoopType(2);
    program.EventDrivenLoopSetupDoingActionsOnKeyAndMouseEvents(true, true, false);
    on_sleep = [](int)
    {
        if (fake_now >= 101.0 && !mouse_sent)
        {
            mouse_sent = true;
            ticks_at_mouse = running->ticks;
            running->RequestTickOnInputEvent(true); // ignored: not acting on mouse events
        }
        if (fake_now >= 101.4 && !counted)
        {
            counted = true;
            ticks_before_key = running->ticks;
        }
        if (fake_now >= 101.5 && !key_sent)
        {
            key_sent = true;
            running->RequestTickOnInputEvent(false);
        }
        if (fake_now >= 102.5)
            running->RequestQuit();
    };
    program.RunMainLoop();
    // The first request keeps frames running for 0.5 s, then the loop idles.
    EXPECT_GT(ticks_at_mouse, 20);
    EXPECT_EQ(ticks_before_key, ticks_at_mouse);
    EXPECT_GT(program.ticks, ticks_before_key + 20);
    EXPECT_NEAR(eng_main_frame_period, 1.0f / 60.0f, 1e-6);
}

namespace
{
TimedProgram *fixed_step_program;
double fixed_step_quit_at;
std::vector<int> fixed_step_ticks_per_sleep;

void FixedStepSleep(int)
{
    fixed_step_ticks_per_sleep.push_back(fixed_step_program->ticks);
    if (fake_now >= fixed_step_quit_at)
        fixed_step_program->RequestQuit();
}
} // namespace

TEST_F(EngProgramLoop, FixedStepTicksAtTheFrameRate)
{
    TimedProgram program;
    fixed_step_program = &program;
    program.tick_seconds = 0;
    program.SetMainLoopType(1);
    program.SetLoopSleep(1);
    fixed_step_quit_at = fake_now + 1.0;
    on_sleep = FixedStepSleep;
    program.RunMainLoop();
    // One second of 1 ms passes: one tick every 1/60 s.
    EXPECT_GE(program.ticks, 59);
    EXPECT_LE(program.ticks, 61);
}

TEST_F(EngProgramLoop, FixedStepCatchesUpTenStepsAtMostBetweenRenders)
{
    // A tick that takes a whole second is made up by at most 10 steps between two renders.
    class SlowOnce : public TimedProgram
    {
    public:
        char TickCB() override
        {
            TimedProgram::TickCB();
            if (ticks == 5)
                fake_now += 1.0;
            return true;
        }
    } program;
    fixed_step_program = &program;
    fixed_step_ticks_per_sleep.clear();
    program.tick_seconds = 0;
    program.SetMainLoopType(1);
    program.SetLoopSleep(1);
    fixed_step_quit_at = fake_now + 1.5;
    on_sleep = FixedStepSleep;
    program.RunMainLoop();
    int most = 0;
    for (size_t i = 1; i < fixed_step_ticks_per_sleep.size(); i++)
        most = std::max(most, fixed_step_ticks_per_sleep[i] - fixed_step_ticks_per_sleep[i - 1]);
    EXPECT_EQ(most, 10);
    EXPECT_GE(program.ticks, 85); // 1.5 s at 60 a second, all made up in the end
}

TEST_F(EngProgramLoop, RenderWhenNeededSleepsByWhatHappened)
{
    static TimedProgram *running;
    TimedProgram program;
    running = &program;
    program.tick_seconds = 0;
    program.SetMainLoopType(4);
    program.RenderWhenNeededLoopSetSleepTimes(7, 3);
    on_sleep = [](int round)
    {
        if (round == 3)
            running->RenderWhenNeededLoopRequestRender();
        if (round == 6)
            running->RequestQuit();
    };
    program.RunMainLoop();
    // First pass renders (the request is set from the start), then idle passes, then the request.
    ASSERT_EQ(sleeps.size(), 6u);
    const double expected[] = {0.007, 0.003, 0.003, 0.007, 0.003, 0.003};
    for (int i = 0; i < 6; i++)
        EXPECT_DOUBLE_EQ(sleeps[i], expected[i]) << i;
    EXPECT_EQ(program.ticks, 6); // ticks run when idle too
}

TEST_F(EngProgramLoop, EventDrivenSetupNeedsTickForRender)
{
    TimedProgram program;
    EngLogCapture log;
    program.EventDrivenLoopSetupDoingActionsOnKeyAndMouseEvents(false, true, true);
    EXPECT_TRUE(log.Has("do_tick must be specified also"));
}

TEST_F(EngProgramLoop, TerminationSignalBecomesAnOrderlyQuit)
{
    struct Case
    {
        int signal_number;
    };
    for (Case c : {Case{SIGTERM}, Case{SIGINT}})
    {
        SCOPED_TRACE(c.signal_number);
        Win32ClearStopRequest();
        class SignalProgram : public TimedProgram
        {
        public:
            int signal_number = 0;
            int exits = 0;
            char TickCB() override
            {
                TimedProgram::TickCB();
                if (ticks == 2)
                    std::raise(signal_number);
                return true;
            }
            void ExitCB() override { exits++; }
        } program;
        program.signal_number = c.signal_number;
        ASSERT_EQ(program.Init(nullptr, (char *)""), 1);
        EngLogCapture log;
        program.RunMainLoop();
        EXPECT_TRUE(program.IsQuitting());
        EXPECT_EQ(program.ticks, 2);
        EXPECT_TRUE(log.Has("closing down"));
        // The normal close path runs: the application's exit callback is called.
        program.Close();
        EXPECT_EQ(program.exits, 1);
        EXPECT_EQ(eng_main_program, nullptr);
        // The request stays recorded for the boxes of the close-down.
        EXPECT_EQ(EngProgram::GetStopRequest(), c.signal_number);
    }
    Win32ClearStopRequest();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

TEST_F(EngProgramLoop, InitPassesAStopFromInitCBBack)
{
    struct Case
    {
        char init_result;
        char expected;
    };
    for (Case c : {Case{-1, -1}, Case{0, 0}, Case{1, 1}, Case{5, 1}})
    {
        class InitProgram : public EngProgram
        {
        public:
            char result = 1;
            char InitCB(char *) override { return result; }
        } program;
        program.result = c.init_result;
        EXPECT_EQ(program.Init(nullptr, (char *)""), c.expected);
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

TEST_F(EngProgramLoop, ProgramThatDisappearsEndsTheLoop)
{
    class VanishingProgram : public TimedProgram
    {
    public:
        char TickCB() override
        {
            TimedProgram::TickCB();
            if (ticks == 2)
                eng_main_program = nullptr;
            return true;
        }
    } program;
    EngLogCapture log;
    EXPECT_FALSE(program.RunMainLoop());
    EXPECT_EQ(program.ticks, 2);
    EXPECT_TRUE(log.Has("Exiting as no eng_main_program."));
}

TEST_F(EngProgramLoop, CloseCallsTheExitCallbackInsteadOfThePopup)
{
    static int exit_calls;
    exit_calls = 0;
    class ClosingProgram : public EngProgram
    {
    public:
        int exits = 0;
        void ExitCB() override { exits++; }
    } program;
    program.SetExitCallback([] { exit_calls++; });
    program.ShowPopupAfterExiting();
    program.Close();
    EXPECT_EQ(program.exits, 1);
    EXPECT_EQ(exit_calls, 1);
    EXPECT_EQ(eng_main_program, nullptr);
    // A second close does nothing.
    program.Close();
    EXPECT_EQ(program.exits, 1);
}

TEST_F(EngProgramLoop, ForceExitOnAWorkerThreadDefersToTheMainThread)
{
    static std::vector<std::string> boxes;
    boxes.clear();
    NativeUISetMessageBoxHandler(
        [](const char *text, const char *caption, unsigned)
        {
            boxes.push_back(std::string(caption) + ": " + text);
            return (int)NUI_ID_OK;
        });
    class ExitingProgram : public TimedProgram
    {
    public:
        int exits = 0;
        void ExitCB() override { exits++; }
    } program;
    EngLogCapture log;
    std::thread worker([&] { program.ForceExitNow("Worker", "Gave up", false); });
    worker.join();
    EXPECT_TRUE(log.Has("Not closing down as not the main thread"));
    EXPECT_TRUE(program.IsQuitting());
    EXPECT_EQ(eng_main_program, &program); // nothing closed yet
    EXPECT_TRUE(boxes.empty());
    // The loop ends at its next check; closing on the main thread shows the stored popup.
    EXPECT_FALSE(program.RunMainLoop());
    EXPECT_EQ(program.ticks, 0);
    program.Close();
    EXPECT_EQ(program.exits, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Worker: Gave up");
    NativeUISetMessageBoxHandler(nullptr);
}

TEST_F(EngProgramLoop, ForceExitOnTheMainThreadSkipsExitCB)
{
    static int boxes;
    boxes = 0;
    NativeUISetMessageBoxHandler(
        [](const char *, const char *, unsigned)
        {
            boxes++;
            return (int)NUI_ID_OK;
        });
    class ExitingProgram : public TimedProgram
    {
    public:
        int exits = 0;
        void ExitCB() override { exits++; }
    } program;
    // Quietly and without texts nothing is shown.
    program.ForceExitNow(nullptr, nullptr, true);
    EXPECT_EQ(eng_main_program, nullptr);
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(program.exits, 0);
    NativeUISetMessageBoxHandler(nullptr);
}
