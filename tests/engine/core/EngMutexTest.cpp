/*
 * Checks how EngMutex turns a wait in seconds into a bounded number of lock tries, and what Lock
 * and Unlock answer in each state. The mutex must be set up, by its constructor or by Setup,
 * before Lock can succeed. The tests with a holder thread use an atomic phase, so that the main
 * thread calls Lock only after the holder's own Lock call has returned.
 */
#include "engine/core/EngDebug.h"
#include "engine/core/EngMutex.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

// The number of tries is the wait in seconds times 1000, so 0.5 gives 500. Zero and negative waits
// both give 1000, and 0.0001, which comes to a tenth of a try, gives 1.
TEST(EngMutexSetup, WaitBecomesOneTryPerMillisecond)
{
    struct Case
    {
        double wait;
        int tries;
    };
    const Case cases[] = {{0.5, 500}, {0.0, 1000}, {-3.0, 1000}, {2.0, 2000}, {0.0001, 1}};
    for (const Case &c : cases)
    {
        EngMutex m;
        ASSERT_TRUE(m.Setup(c.wait));
        EXPECT_EQ(c.tries, m.GetLockTries()) << "wait " << c.wait;
    }
}

TEST(EngMutexSetup, ConstructorWithWaitSetsUpOnceOnly)
{
    EngMutex none;
    EXPECT_FALSE(none.IsSetup());
    EngMutex m(0.25);
    EXPECT_TRUE(m.IsSetup());
    EXPECT_EQ(250, m.GetLockTries());
    DebugClearLogs(0);
    EXPECT_FALSE(m.Setup(1.0));
    EXPECT_TRUE(LogHas("Already setup."));
}

TEST(EngMutexLock, RefusedBeforeSetup)
{
    EngMutex m;
    DebugClearLogs(0);
    EXPECT_FALSE(m.Lock());
    EXPECT_TRUE(LogHas("Mutex not setup."));
    EXPECT_FALSE(m.Unlock());
}

TEST(EngMutexLock, LockUnlockAndRelockOnOneThread)
{
    EngMutex m(0.05);
    EXPECT_TRUE(m.Lock());
    EXPECT_TRUE(m.Unlock());
    EXPECT_TRUE(m.Lock());
    EXPECT_TRUE(m.Unlock());
}

TEST(EngMutexLock, GivesUpWhileAnotherThreadHoldsIt)
{
    EngMutex m(0.05);
    std::atomic<int> phase{0};
    std::thread holder(
        [&]
        {
            m.Lock();
            phase = 1;
            // The loop is bounded, so a Lock that blocked without limit would still get the mutex
            // after about 2000 sleeps and the test would end.
            for (int i = 0; i < 2000 && phase != 2; i++)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m.Unlock();
        });
    while (phase == 0)
        std::this_thread::yield();
    DebugClearLogs(0);
    EXPECT_FALSE(m.Lock());
    EXPECT_TRUE(LogHas("Could not lock mutex."));
    phase = 2;
    holder.join();
    EXPECT_TRUE(m.Lock());
    EXPECT_TRUE(m.Unlock());
}

TEST(EngMutexLock, WaitsForAShortHoldOfAnotherThread)
{
    EngMutex m(2.0);
    std::atomic<int> phase{0};
    std::thread holder(
        [&]
        {
            m.Lock();
            phase = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            m.Unlock();
        });
    while (phase == 0)
        std::this_thread::yield();
    EXPECT_TRUE(m.Lock());
    EXPECT_TRUE(m.Unlock());
    holder.join();
}

TEST(EngMutexLock, UnlockByAThreadThatDoesNotHoldItFails)
{
    EngMutex m(0.05);
    ASSERT_TRUE(m.Lock());
    // Starts nonzero, so only a zero returned by Unlock can meet the check below. The join comes
    // before the read, which keeps the plain char free of a data race.
    char other_result = 1;
    std::thread other([&] { other_result = m.Unlock(); });
    other.join();
    EXPECT_FALSE(other_result);
    EXPECT_TRUE(m.Unlock());
}
