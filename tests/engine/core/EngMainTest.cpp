/*
 * Checks screen position conversion, orientation, the engine clock and the functions that depend
 * on which thread is the main one. The engine keeps this state in globals, so the screen fixture
 * and the orientation test put back what they change. Thread tests start a worker, join it and
 * then read what it wrote. Checks that end the process, or that need a main thread not yet
 * recorded, run in the child process of a death test.
 */
#include "engine/core/EngMain.h"

#include "engine/core/EngDebug.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <string>

namespace
{
class EngMainScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_width = eng_main_screen_width;
        m_height = eng_main_screen_height;
    }
    void TearDown() override
    {
        eng_main_screen_width = m_width;
        eng_main_screen_height = m_height;
    }
    int m_width = 0;
    int m_height = 0;
};
} // namespace

TEST_F(EngMainScreen, ScreenToVirtualPositions)
{
    struct Case
    {
        int width, height;
        float x, y;
        bool ok;
        float vx, vy;
    };
    // The virtual screen is 640 by 480: x = 400 on a width of 800 gives 400 x 640 / 800 = 320. A
    // zero or negative width, or a zero height, makes the conversion fail.
    const Case cases[] = {
        {800, 600, 400, 300, true, 320, 240},
        {1280, 960, 0, 960, true, 0, 480},
        {640, 480, 10.5f, 20.25f, true, 10.5f, 20.25f},
        {800, 0, 400, 300, false, -1, -1},
        {0, 600, 400, 300, false, -1, -1},
        {-800, 600, 400, 300, false, -1, -1},
    };
    for (const Case &c : cases)
    {
        eng_main_screen_width = c.width;
        eng_main_screen_height = c.height;
        // On failure the outputs must stay untouched, so the -1 set here is also the expected
        // value in the failing cases.
        float vx = -1, vy = -1;
        EXPECT_EQ(EngMainConvertScreenPosToVirtualPos(c.x, c.y, &vx, &vy) != 0, c.ok)
            << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(vx, c.vx);
        EXPECT_FLOAT_EQ(vy, c.vy);
        float rx = -1, ry = -1;
        EXPECT_EQ(EngMainConvertScreenPosToRotatedPos(c.x, c.y, &rx, &ry) != 0, c.ok);
        // The rotated position equals the input, yet the call still fails for a bad screen size.
        EXPECT_FLOAT_EQ(rx, c.ok ? c.x : -1);
        EXPECT_FLOAT_EQ(ry, c.ok ? c.y : -1);
    }
    // Either output may be left out.
    eng_main_screen_width = 800;
    eng_main_screen_height = 600;
    float vy = 0;
    EXPECT_TRUE(EngMainConvertScreenPosToVirtualPos(1, 300, nullptr, &vy));
    // 300 x 480 / 600 = 240.
    EXPECT_FLOAT_EQ(vy, 240);
    EXPECT_TRUE(EngMainConvertScreenPosToRotatedPos(1, 2, nullptr, nullptr));
}

TEST(EngMain, Orientations)
{
    struct Case
    {
        int orientation;
        bool portrait;
    };
    const Case cases[] = {{ENG_ORIENTATION_PORTRAIT, true},
                          {ENG_ORIENTATION_PORTRAIT_FLIPPED, true},
                          {ENG_ORIENTATION_LANDSCAPE, false},
                          {ENG_ORIENTATION_LANDSCAPE_FLIPPED, false}};
    // Orientation is global state, so it is put back at the end for later tests.
    int before = EngMainGetOrientation();
    for (const Case &c : cases)
    {
        EXPECT_EQ(EngMainIsOrientationPortrait(c.orientation) != 0, c.portrait);
        EXPECT_EQ(EngMainIsOrientationLandscape(c.orientation) != 0, !c.portrait);
        EngMainSetOrientation(c.orientation);
        EXPECT_EQ(EngMainGetOrientation(), c.orientation);
        EXPECT_EQ(EngMainIsPortrait() != 0, c.portrait);
        EXPECT_EQ(EngMainIsLandscape() != 0, !c.portrait);
    }
    EngMainSetOrientation(before);
}

TEST(EngMain, ClockRunsForwardAndUpdatesTheCurrentTime)
{
    EXPECT_FLOAT_EQ(eng_main_frame_rate, 60.0f);
    EXPECT_FLOAT_EQ(eng_main_frame_period, 1.0f / 60.0f);
    EngTimerInit();
    // Three readings in call order must not decrease. Equal values are allowed, since two calls
    // may fall within one clock step.
    double a = EngTimerGetSeconds();
    double b = EngMainGetTimeNow();
    EXPECT_GE(a, 0.0);
    EXPECT_GE(b, a);
    double now = EngMainUpdateCurrentTime();
    EXPECT_GE(now, b);
    // The update both returns the time and stores it in the global.
    EXPECT_DOUBLE_EQ(eng_main_current_time, now);
}

namespace
{
void *AskFromWorker(void *result)
{
    *static_cast<char *>(result) = EngMainIsThisTheMainThread();
    return nullptr;
}
void *ExitFromWorker(void *reached)
{
    // Must not return on a worker; the line after it sets a flag that shows if it did.
    EngMainCallExit(3);
    *static_cast<bool *>(reached) = true;
    return nullptr;
}
} // namespace

TEST(EngMainDeathTest, MainThreadIsUnknownUntilRecorded)
{
    // The threadsafe style runs the test binary again for the child, so a main thread recorded by
    // another test in this process does not carry over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Before a main thread is recorded the answer is true, along with one logged error. The
    // child's exit code carries both results back: 0 means both held.
    EXPECT_EXIT(
        {
            DebugClearLogs(0);
            bool answer = EngMainIsThisTheMainThread();
            bool reported = DebugGetNumMessages() == 1 &&
                            std::string(DebugGetMessage(0)) ==
                                " <ERROR>  ( EngMainIsThisTheMainThread )    Main thread var not set";
            _exit(answer && reported ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(EngMain, MainThreadTest)
{
    EngMainSetMainThread();
    EXPECT_TRUE(EngMainIsThisTheMainThread());
    // Starts as true, so the check passes just when the worker really stored false.
    char from_worker = true;
    pthread_t t;
    ASSERT_EQ(pthread_create(&t, nullptr, AskFromWorker, &from_worker), 0);
    pthread_join(t, nullptr);
    EXPECT_FALSE(from_worker);
}

TEST(EngMain, CallExitOnAWorkerEndsOnlyThatThread)
{
    // Recording this thread as main makes the worker a different thread, so the exit call ends the
    // worker and not the test process.
    EngMainSetMainThread();
    DebugClearLogs(0);
    bool reached = false;
    pthread_t t;
    ASSERT_EQ(pthread_create(&t, nullptr, ExitFromWorker, &reached), 0);
    // The join makes it valid to read the flag and the messages afterwards.
    pthread_join(t, nullptr);
    EXPECT_FALSE(reached);
    ASSERT_EQ(DebugGetNumMessages(), 2);
    EXPECT_STREQ(DebugGetMessage(0), " :  EngMainCallExit > Exiting.");
    EXPECT_STREQ(DebugGetMessage(1), " <ERROR>  ( EngMainCallExit )    Exiting thread...");
}

TEST(EngMainDeathTest, CallExitOnTheMainThreadEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // On the main thread the argument becomes the exit code of the process, hence 3.
    EXPECT_EXIT(
        {
            EngMainSetMainThread();
            EngMainCallExit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST(EngMain, InternalsHold)
{
    EngMainSetMainThread();
    DebugClearLogs(0);
    // Its result shows only in the log, so silence after the clear counts as success.
    EngMainCheckInternals();
    EXPECT_EQ(DebugGetNumMessages(), 0);
}
