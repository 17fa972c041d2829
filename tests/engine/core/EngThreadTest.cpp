/*
 * Starts real threads and checks the order of their callbacks, how they are stopped, and how the
 * mutex passes between the loop and its owner. ProbeThread notes each callback from the thread's
 * side, while the test polls counters and states from its own side. The polling has a generous
 * upper limit, so a slow machine delays a test and a hang fails it. Where a timeout itself is
 * tested, the thread's limits are shortened before Create.
 */
#include "engine/core/EngDebug.h"
#include "engine/core/EngThread.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Records the order of its callbacks.
class ProbeThread : public EngThread
{
public:
    // With tick_false_at 0 the loop never ends by itself and has to be destroyed. Otherwise the
    // tick of that number, counted from 1, returns false and ends it.
    explicit ProbeThread(int tick_false_at = 0, char init_result = true)
        : EngThread("Probe", 0, 0), m_tick_false_at(tick_false_at), m_init_result(init_result)
    {
    }
    // The thread has to be stopped here and not in the base destructor: by then the overridden
    // callbacks and the event list they write to would be gone.
    ~ProbeThread() override { DestroyFromDestructor(); }

    char InitCB() override
    {
        Record("init");
        return m_init_result;
    }
    char TickCB() override
    {
        // The counter goes up before the event is noted and before the sleep. A test that sees
        // m_ticks rise knows that a tick has begun, not that it is over.
        int n = ++m_ticks;
        Record("tick");
        if (m_tick_block_ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_tick_block_ms));
        return m_tick_false_at == 0 || n < m_tick_false_at;
    }
    void ExitCB(char destroying) override
    {
        m_exit_destroying = destroying;
        Record("exit");
    }

    std::vector<std::string> Events()
    {
        // The list is copied under the lock because the thread may be adding to it at this moment.
        std::lock_guard<std::mutex> guard(m_lock);
        return m_events;
    }
    void SetLimits(double hold, double mutex_wait, double exit_wait)
    {
        m_max_hold_wait = hold;
        m_max_mutex_wait = mutex_wait;
        m_max_exit_wait = exit_wait;
    }

    std::atomic<int> m_ticks{0};
    std::atomic<int> m_tick_block_ms{0};
    // Stays -1 until ExitCB runs; then it is 0 for a thread that ended by itself and 1 for one
    // that was destroyed.
    std::atomic<char> m_exit_destroying{-1};

private:
    void Record(const char *what)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_events.push_back(what);
    }

    int m_tick_false_at;
    char m_init_result;
    std::mutex m_lock;
    std::vector<std::string> m_events;
};

// Polls IsRunning for at most about five seconds.
bool WaitUntilEnded(EngThread &t)
{
    for (int i = 0; i < 500; i++)
    {
        if (!t.IsRunning())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Polls any condition for at least five seconds before giving up. Unlike WaitUntilEnded it does
// not call IsRunning, which would clean up an ended thread on the way.
template <typename Pred> bool WaitFor(Pred pred)
{
    for (int i = 0; i < 500; i++)
    {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}
} // namespace

TEST(EngThreadLoop, CallbackOrderFollowsTheInitAndTickResults)
{
    struct Case
    {
        int tick_false_at;
        char init_result;
        std::vector<std::string> events;
    };
    // With 3, ticks one and two return true and the third returns false, so three ticks are noted.
    // A failed init skips the ticks, but ExitCB still runs.
    const Case cases[] = {
        {3, true, {"init", "tick", "tick", "tick", "exit"}},
        {1, true, {"init", "tick", "exit"}},
        {3, false, {"init", "exit"}},
    };
    for (const Case &c : cases)
    {
        ProbeThread t(c.tick_false_at, c.init_result);
        ASSERT_TRUE(t.Create(nullptr));
        // Holds even if the loop is already over by now, because the end is taken into the state
        // only later, here by IsRunning.
        EXPECT_EQ(ENG_THREAD_STATE_RUNNING, t.GetState());
        ASSERT_TRUE(WaitUntilEnded(t));
        EXPECT_EQ(c.events, t.Events()) << "tick false at " << c.tick_false_at;
        EXPECT_EQ(0, t.m_exit_destroying) << "an exit of its own is not a destroy";
        EXPECT_EQ(ENG_THREAD_STATE_NOT_CREATED, t.GetState()) << "IsRunning destroys an ended thread";
    }
}

TEST(EngThreadLoop, CallbacksOfAPlainThread)
{
    struct Counts
    {
        std::atomic<int> ticks{0};
        std::atomic<int> exits{0};
    } counts;
    EngThread t("Plain", 0, 0);
    // The callback returns true for counts 1 to 3 and false at 4, which makes four ticks. The
    // counters are declared before the thread so that they outlive it.
    t.SetTickCallback([](void *user) -> char { return ++static_cast<Counts *>(user)->ticks < 4; }, &counts);
    t.SetExitCallback([](void *user) { static_cast<Counts *>(user)->exits++; }, &counts);
    ASSERT_TRUE(t.Create(nullptr));
    ASSERT_TRUE(WaitUntilEnded(t));
    EXPECT_EQ(4, counts.ticks);
    EXPECT_EQ(1, counts.exits);
}

TEST(EngThreadLoop, SecondCreateOnTheSameObjectStartsAFreshThread)
{
    ProbeThread t(2);
    ASSERT_TRUE(t.Create("First"));
    ASSERT_TRUE(WaitUntilEnded(t));
    // Without this reset the second run would begin at tick 3, which is not below 2, and would end
    // after one tick instead of two. The events are left alone, so both runs appear in one list.
    t.m_ticks = 0;
    ASSERT_TRUE(t.Create("Second"));
    EXPECT_STREQ("Second", t.GetName());
    ASSERT_TRUE(WaitUntilEnded(t));
    std::vector<std::string> twice = {"init", "tick", "tick", "exit", "init", "tick", "tick", "exit"};
    EXPECT_EQ(twice, t.Events());
}

TEST(EngThreadLoop, CreateOnARunningThreadEndsItFirst)
{
    ProbeThread t;
    ASSERT_TRUE(t.Create(nullptr));
    // Waiting for a tick makes sure that the second Create meets a thread that is really running.
    ASSERT_TRUE(WaitFor([&] { return t.m_ticks > 0; }));
    DebugClearLogs(0);
    ASSERT_TRUE(t.Create(nullptr));
    EXPECT_TRUE(LogHas("Already Initialsed [2]"));
    EXPECT_EQ(1, t.m_exit_destroying) << "the first thread was destroyed";
    // The tick counter is already above 0 from the first thread, so it cannot show that the second
    // has started. The first one leaves "exit" as the last event; anything after it comes from the
    // new thread.
    ASSERT_TRUE(WaitFor([&] { return t.Events().size() >= 2 && t.Events().back() != "exit"; }));
    std::vector<std::string> events = t.Events();
    EXPECT_EQ(2, std::count(events.begin(), events.end(), "init"));
    EXPECT_TRUE(t.Destroy(0));
}

TEST(EngThreadLoop, NameKeepsFifteenCharacters)
{
    EngThread t("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, 0);
    EXPECT_STREQ("ABCDEFGHIJKLMNO", t.GetName());
}

TEST(EngThreadDestroy, StopsARunningThreadWithTheDestroyingFlag)
{
    ProbeThread t;
    ASSERT_TRUE(t.Create(nullptr));
    ASSERT_TRUE(WaitFor([&] { return t.m_ticks > 2; }));
    EXPECT_TRUE(t.Destroy(0));
    EXPECT_EQ(1, t.m_exit_destroying);
    EXPECT_EQ(ENG_THREAD_STATE_NOT_CREATED, t.GetState());
    EXPECT_FALSE(t.IsRunning());
    std::vector<std::string> events = t.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ("exit", events.back());
}

TEST(EngThreadDestroy, DestroyWhileTheCallerHoldsTheMutex)
{
    ProbeThread t;
    ASSERT_TRUE(t.Create(nullptr));
    ASSERT_TRUE(t.WaitForMutex());
    // The loop needs the mutex that this very caller holds, so Destroy has to get the thread to
    // its end without waiting for a release that cannot come.
    EXPECT_TRUE(t.Destroy(0));
    EXPECT_EQ("exit", t.Events().back());
}

TEST(EngThreadDestroy, GivesUpAfterItsWaitAndSucceedsLater)
{
    ProbeThread t;
    t.SetLimits(30.0, 30.0, 0.05);
    // One tick lasts 300 ms, far longer than the exit wait set above, so the first Destroy has to
    // give up while the thread is still inside its tick.
    t.m_tick_block_ms = 300;
    ASSERT_TRUE(t.Create(nullptr));
    ASSERT_TRUE(WaitFor([&] { return t.m_ticks > 0; }));
    DebugClearLogs(0);
    EXPECT_FALSE(t.Destroy(0));
    EXPECT_TRUE(LogHas("did not end within"));
    EXPECT_NE(ENG_THREAD_STATE_NOT_CREATED, t.GetState()) << "a running thread keeps its state";
    t.m_tick_block_ms = 0;
    // No tick of this probe returns false, so the thread ends only because the request from the
    // failed Destroy is still in force. The second Destroy then just cleans up.
    ASSERT_TRUE(WaitFor([&] { return t.HasExited() != 0; }));
    EXPECT_TRUE(t.Destroy(0));
    EXPECT_EQ(ENG_THREAD_STATE_NOT_CREATED, t.GetState());
}

TEST(EngThreadDestroy, AnAbandonedThreadDeletesItsObjectWhenItEnds)
{
    // Static because a local class cannot use the automatic variables of the function around it.
    // For the same reason it is set to 0 again below, in case the test is repeated.
    static std::atomic<int> deleted{0};
    struct SelfDeleting : ProbeThread
    {
        ~SelfDeleting() override { deleted++; }
    };
    deleted = 0;
    SelfDeleting *t = new SelfDeleting;
    t->SetLimits(30.0, 30.0, 0.02);
    t->m_tick_block_ms = 200;
    ASSERT_TRUE(t->Create(nullptr));
    ASSERT_TRUE(WaitFor([&] { return t->m_ticks > 0; }));
    EXPECT_FALSE(t->Destroy(0));
    // From here on the thread owns the object and may delete it at any moment, so the test looks
    // only at the static counter and no longer at t.
    t->DeleteWhenEnded();
    EXPECT_TRUE(WaitFor([] { return deleted == 1; }));
    // Give the detached thread the moment it needs to return after the delete.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

TEST(EngThreadMutex, RefusalsOfTheHandOver)
{
    EngThread idle("Idle", 0, 0);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(idle.WaitForMutex());
    EXPECT_FALSE(idle.DoneWithMutex());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("Error: EngThread::WaitForMutex - Thread not setup\n"));

    ProbeThread t;
    ASSERT_TRUE(t.Create(nullptr));
    ASSERT_TRUE(t.WaitForMutex());
    testing::internal::CaptureStdout();
    // A second request by the same owner is refused at once instead of blocking on its own hold.
    EXPECT_FALSE(t.WaitForMutex());
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("Error: EngThread::WaitForMutex - Already have mutex\n"));
    EXPECT_TRUE(t.DoneWithMutex());
    EXPECT_FALSE(t.DoneWithMutex()) << "released twice";
    EXPECT_TRUE(t.Destroy(0));
}

TEST(EngThreadMutex, ThreadCannotReleaseTheOwnersHold)
{
    struct Releaser : ProbeThread
    {
        char TickCB() override
        {
            // Runs on the loop's thread. The result is stored before ProbeThread::TickCB raises
            // the counter, so a test that sees a new tick also sees the result of that tick.
            m_release_result = DoneWithMutex();
            return ProbeThread::TickCB();
        }
        std::atomic<char> m_release_result{-1};
    } t;
    // The short hold limit lets the loop tick on while the owner keeps the mutex; otherwise no
    // tick could try the release during the hold.
    t.SetLimits(0.05, 30.0, 30.0);
    ASSERT_TRUE(t.Create(nullptr));
    ASSERT_TRUE(WaitFor([&] { return t.m_ticks > 0; }));
    ASSERT_TRUE(t.WaitForMutex());
    int ticks = t.m_ticks;
    ASSERT_TRUE(WaitFor([&] { return t.m_ticks > ticks; }));
    EXPECT_EQ(0, t.m_release_result);
    EXPECT_TRUE(t.DoneWithMutex()) << "the owner still holds what it took";
    EXPECT_TRUE(t.Destroy(0));
}

TEST(EngThreadMutex, LongHoldIsReportedAndTheLoopCarriesOnWithoutTakingIt)
{
    ProbeThread t;
    t.SetLimits(0.1, 30.0, 30.0);
    ASSERT_TRUE(t.Create(nullptr));
    ASSERT_TRUE(WaitFor([&] { return t.m_ticks > 0; }));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(t.WaitForMutex());
    // Taken while the mutex is held, so the ticks counted from here belong to the time of the
    // hold.
    int ticks = t.m_ticks;
    // Past the hold limit the loop reports once and ticks on while the owner still holds.
    EXPECT_TRUE(WaitFor([&] { return t.m_ticks > ticks + 3; }));
    EXPECT_TRUE(t.DoneWithMutex());
    std::string out = testing::internal::GetCapturedStdout();
    const char *line =
        "Error:  EngThread::DoThreadMain:Mutex - mutex locked for longer than max time allowed\n";
    size_t first = out.find(line);
    EXPECT_NE(std::string::npos, first);
    // Several ticks have passed during the one hold, so a report for each tick would show up as a
    // second match.
    EXPECT_EQ(std::string::npos, out.find(line, first + 1)) << "one report per hold";
    EXPECT_TRUE(t.Destroy(0));
}
