/*
 * Runs a worker thread for an owner object: one init call, then repeated ticks with a sleep
 * between them, then one exit call. Owner and worker pass requests through flags such as
 * m_init_pending and m_exit_request, normally changed under a mutex whose holder is recorded, so
 * each side can tell its own hold from the other's. Create starts the worker. It ends when a
 * callback returns false, or when Destroy or DeleteWhenEnded asks it to; m_exited then tells the
 * owner that it can join. Every wait for the hand-over mutex through WaitForMutex has a time
 * limit.
 */
#include "engine/core/EngThread.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngSleep.h"
#include "engine/core/EngString.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <new>
#include <pthread.h>

struct EngThreadSystem
{
    pthread_t thread{};
    pthread_mutex_t mutex;
    std::atomic<pthread_t> holder{};    // valid while EngThread::m_mutex_held is set
    std::atomic<pthread_t> thread_id{}; // the worker thread, as it sees itself
};

namespace
{
const double ENG_THREAD_WAIT_STEP = 0.01;

void EngThreadSleepMilliseconds(int ms)
{
    EngSleepSeconds(ms / 1000.0);
}

// Turns a time limit into a number of polls, rounded to the nearest step: 0.25 s gives 25, 0.004 s
// gives 0. A limit of zero or less means no waiting.
int EngThreadStepsFor(double seconds)
{
    if (seconds <= 0.0)
        return 0;
    double steps = seconds / ENG_THREAD_WAIT_STEP;
    // The cap keeps the cast within int range; 1e8 steps are already more than eleven days.
    if (steps > 1e8)
        steps = 1e8;
    return static_cast<int>(steps + 0.5);
}

// The hand-over's own lines go to standard output, as the loop cannot rely on the
// reporter being set up.
void EngThreadPrintLine(const char *text)
{
    fputs(text, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}
} // namespace

EngThread::EngThread(const char *name, char verbosity, char flag)
{
    EngSafeStrcpy(m_name, name ? name : "", sizeof(m_name));
    m_verbosity = verbosity;
    m_flag = flag;
    m_sys = new (std::nothrow) EngThreadSystem;
    ResetVars();
}

EngThread::~EngThread()
{
    DestroyFromDestructor();
    delete m_sys;
    m_sys = nullptr;
}

// Resets only the state of one run. Name, callbacks, time limits, m_hold_count and m_mutex_valid
// survive, which Create relies on when it calls this after setting up the mutex.
void EngThread::ResetVars()
{
    m_state = ENG_THREAD_STATE_NOT_CREATED;
    m_mutex_held = 0;
    m_init_pending = 0;
    m_exit_request = 0;
    m_exited = 0;
    m_destroying = 0;
    m_delete_when_ended = 0;
    m_thread_valid = 0;
    m_next_status_time = 0.0;
}

// Returning false here makes the loop request an exit, so ExitCB still runs but no tick does.
char EngThread::InitCB()
{
    return true;
}

char EngThread::TickCB()
{
    if (m_tick_cb)
        return m_tick_cb(m_tick_user);
    return true;
}

void EngThread::ExitCB(char destroying)
{
    if (m_exit_cb)
        m_exit_cb(m_exit_user);
}

void EngThread::SetTickSleepTime(double seconds)
{
    // Fractions of a millisecond are cut off: 0.0025 s becomes 2 ms. The loop turns a result of 0
    // into a sleep of 1 ms.
    m_tick_sleep_ms = seconds < 0.0 ? 0 : static_cast<int>(seconds * 1000.0);
}

void EngThread::SetTickCallback(EngThreadTickCallback cb, void *user)
{
    m_tick_cb = cb;
    m_tick_user = user;
}

void EngThread::SetExitCallback(EngThreadExitCallback cb, void *user)
{
    m_exit_cb = cb;
    m_exit_user = user;
}

// --- Hand-over mutex ---

char EngThread::CallerHoldsMutex() const
{
    // The held flag has to be tested as well, because holder keeps the id of the last owner after
    // a release.
    return m_sys && m_mutex_held && pthread_equal(m_sys->holder.load(), pthread_self());
}

char EngThread::OtherSideHoldsMutex() const
{
    return m_sys && m_mutex_held && !pthread_equal(m_sys->holder.load(), pthread_self());
}

// Takes the mutex within m_max_mutex_wait seconds. It is not recursive: a second call by the
// holder fails at once. Each true result needs one DoneWithMutex.
char EngThread::WaitForMutex()
{
    if (m_state == ENG_THREAD_STATE_NOT_CREATED)
    {
        EngThreadPrintLine("Error: EngThread::WaitForMutex - Thread not setup");
        return false;
    }
    if (CallerHoldsMutex())
    {
        EngThreadPrintLine("Error: EngThread::WaitForMutex - Already have mutex");
        return false;
    }
    if (!m_sys || !m_mutex_valid)
    {
        EngThreadPrintLine("Error: EngThread::WaitForMutex - No mutex");
        return false;
    }
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    double wait = m_max_mutex_wait > 0.0 ? m_max_mutex_wait : 0.0;
    time_t whole = static_cast<time_t>(wait);
    deadline.tv_sec += whole;
    deadline.tv_nsec += static_cast<long>((wait - static_cast<double>(whole)) * 1e9);
    // The timed lock rejects a nanosecond field of a full second or more. For 10 s + 500,000,000
    // ns and a wait of 1.75 s, the sum is 11 s + 1,250,000,000 ns, which becomes 12 s +
    // 250,000,000 ns. Both parts are below one second, so one carry is enough.
    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_sec++;
        deadline.tv_nsec -= 1000000000L;
    }
    int rc = pthread_mutex_clocklock(&m_sys->mutex, CLOCK_MONOTONIC, &deadline);
    if (rc == 0)
    {
        // The holder is stored before the flag goes up, so the flag is not raised beside the
        // previous owner's id. The new count lets the loop tell this hold from an earlier one.
        m_sys->holder = pthread_self();
        m_mutex_held = 1;
        m_hold_count++;
        return true;
    }
    if (rc == ETIMEDOUT)
        EngThreadPrintLine("Error: EngThread::WaitForMutex - Wait timed-out");
    else if (rc == EINVAL)
        EngThreadPrintLine("Error: EngThread::WaitForMutex - Mutex is invalid");
    else
    {
        printf("Error: EngThread::WaitForMutex - Unexpected result from wait: %d\n", rc);
        fflush(stdout);
    }
    return false;
}

char EngThread::DoneWithMutex()
{
    if (m_state == ENG_THREAD_STATE_NOT_CREATED)
    {
        DebugInfoQuick(ENG_FUNC, "Thread not setup");
        return false;
    }
    if (!CallerHoldsMutex())
    {
        DebugInfoQuick(ENG_FUNC, "Don't have mutex");
        return false;
    }
    if (!m_mutex_valid)
    {
        DebugInfoQuick(ENG_FUNC, "No mutex.");
        return false;
    }
    // Cleared while the mutex is still locked; after the unlock another thread may already have
    // set the flag for its own hold.
    m_mutex_held = 0;
    pthread_mutex_unlock(&m_sys->mutex);
    return true;
}

void EngThread::SetFlagUnderMutex(std::atomic<char> &flag, char value)
{
    // A caller that already has the mutex keeps it; WaitForMutex would refuse it here.
    if (CallerHoldsMutex())
    {
        flag = value;
        return;
    }
    // The flags are atomic, so a failed hand-over still delivers the request.
    char got = WaitForMutex();
    flag = value;
    if (got)
        DoneWithMutex();
}

// --- Life cycle ---

char EngThread::Create(const char *name)
{
    if (name)
        EngSafeStrcpy(m_name, name, sizeof(m_name));
    if (m_state != ENG_THREAD_STATE_NOT_CREATED)
    {
        DebugError(ENG_FUNC, "Already Initialsed [%d]", m_state.load());
        if (!Destroy(0))
            return false;
    }
    if (!m_sys)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    if (m_thread_valid)
    {
        DebugError(ENG_FUNC, "Warning: Not exited correctly");
        return false;
    }

    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    // With this type, a relock by the owner or an unlock by another thread returns an error
    // instead of a deadlock or undefined behaviour.
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ERRORCHECK);
    int rc = pthread_mutex_init(&m_sys->mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    if (rc != 0)
    {
        DebugError(ENG_FUNC, "pthread_mutex_init() failed");
        return false;
    }
    m_mutex_valid = 1;
    // Reset and state change must come before pthread_create, as the new thread reads these fields
    // at once and gives up unless the state is creating or running.
    ResetVars();
    m_state = ENG_THREAD_STATE_CREATING;
    if (pthread_create(&m_sys->thread, nullptr, ProcessThread, this) != 0)
    {
        DebugError(ENG_FUNC, "pthread_create() failed");
        pthread_mutex_destroy(&m_sys->mutex);
        m_mutex_valid = 0;
        m_state = ENG_THREAD_STATE_NOT_CREATED;
        return false;
    }
    m_thread_valid = 1;

    char got = WaitForMutex();
    m_exited = 0;
    m_init_pending = 1;
    if (got)
        DoneWithMutex();
    // Set only after m_init_pending is raised. The loop ticks in the running state alone, so no
    // tick can come before the init call.
    m_state = ENG_THREAD_STATE_RUNNING;
    if (m_verbosity)
        DebugInfoQuick(ENG_FUNC, "Thread %s> Created.%s", m_name, got ? "" : " (without the mutex)");
    return true;
}

char EngThread::IsRunning()
{
    if (m_state == ENG_THREAD_STATE_NOT_CREATED || !m_thread_valid)
        return false;
    // A thread that ended by itself is joined and cleaned up here, which leaves the object ready
    // for another Create.
    if (m_exited)
    {
        Destroy(0);
        return false;
    }
    return true;
}

// Call this only once the worker is joined, or from the worker as its last use of the mutex. m_sys
// itself stays for the next run.
void EngThread::ReleaseThreadResources()
{
    if (m_mutex_valid)
    {
        pthread_mutex_destroy(&m_sys->mutex);
        m_mutex_valid = 0;
    }
    ResetVars();
}

char EngThread::Destroy(char flag)
{
    // A thread that waited for its own end would never get there.
    if (m_thread_valid && m_sys && pthread_equal(m_sys->thread_id.load(), pthread_self()))
    {
        DebugError(ENG_FUNC, "Thread %s cannot destroy itself.", m_name);
        return false;
    }
    if (m_state != ENG_THREAD_STATE_NOT_CREATED && !m_destroying && m_thread_valid)
    {
        // The worker needs the mutex to act on the request and to report its exit, so a hold by
        // the caller would stall the wait below.
        if (CallerHoldsMutex())
            DoneWithMutex();
        char got = WaitForMutex();
        m_exit_request = 1;
        m_destroying = 1;
        if (got)
            DoneWithMutex();
    }
    if (m_state == ENG_THREAD_STATE_CREATING || m_state == ENG_THREAD_STATE_RUNNING)
    {
        if (m_thread_valid)
        {
            int steps = EngThreadStepsFor(m_max_exit_wait);
            for (int i = 0; !m_exited && i < steps; i++)
                EngSleepSeconds(ENG_THREAD_WAIT_STEP);
            if (!m_exited)
            {
                DebugError(ENG_FUNC, "Thread %s did not end within %.1f s.", m_name, m_max_exit_wait);
                // Nothing is released on this path, so the object stays valid for the running
                // thread. A later call finds m_destroying set, skips the request and waits again.
                return false;
            }
            // m_exited is set while the worker still holds the mutex; the join makes sure its
            // unlock is over before the mutex is destroyed.
            pthread_join(m_sys->thread, nullptr);
            m_thread_valid = 0;
        }
    }
    else
        DebugInfoQuick(ENG_FUNC, "Not waiting as thread is not initialised [%d]", m_state.load());
    if (m_verbosity)
        DebugInfoQuick(ENG_FUNC, "Thread %s> Destroyed [%d].", m_name, flag);
    ReleaseThreadResources();
    return true;
}

void EngThread::DestroyFromDestructor()
{
    if (Destroy(0))
        return;
    if (!m_thread_valid || !m_sys)
        return;
    // Freeing the object under a running thread would be worse than waiting.
    DebugError(ENG_FUNC, "Waiting for thread %s to end.", m_name);
    pthread_join(m_sys->thread, nullptr);
    m_thread_valid = 0;
    ReleaseThreadResources();
}

// Gives up the object without waiting for the thread to end. It must have been allocated with new,
// and the caller must not touch it afterwards.
void EngThread::DeleteWhenEnded()
{
    if (!m_thread_valid || !m_sys || !m_mutex_valid)
    {
        delete this;
        return;
    }
    if (CallerHoldsMutex())
        DoneWithMutex();
    // The worker sets m_exited and reads m_delete_when_ended under this same mutex. Whichever side
    // locks first settles who deletes the object, so it is deleted exactly once.
    pthread_mutex_lock(&m_sys->mutex);
    if (m_exited)
    {
        pthread_mutex_unlock(&m_sys->mutex);
        pthread_join(m_sys->thread, nullptr);
        m_thread_valid = 0;
        ReleaseThreadResources();
        delete this;
        return;
    }
    m_exit_request = 1;
    m_delete_when_ended = 1;
    pthread_detach(m_sys->thread);
    m_thread_valid = 0;
    // From here on the thread owns the object and may delete it at any moment.
    pthread_mutex_unlock(&m_sys->mutex);
}

// --- The thread ---

void *EngThread::ProcessThread(void *object)
{
    EngThread *thread = static_cast<EngThread *>(object);
    if (!thread || !thread->m_sys)
        return nullptr;
    // Stored by the worker itself, since it may run before pthread_create has filled in the
    // owner's copy.
    thread->m_sys->thread_id = pthread_self();
    int state = thread->m_state;
    if (state == ENG_THREAD_STATE_CREATING || state == ENG_THREAD_STATE_RUNNING)
        thread->DoThreadMain();
    else
        DebugInfoQuick(ENG_FUNC, "Invalid pointer");

    // Exited is always the last word of the thread; the owner may free everything after it.
    pthread_mutex_lock(&thread->m_sys->mutex);
    thread->m_exited = 1;
    // Copied to a local because the object may be gone once the mutex is unlocked.
    char delete_it = thread->m_delete_when_ended;
    pthread_mutex_unlock(&thread->m_sys->mutex);
    if (delete_it)
    {
        thread->ReleaseThreadResources();
        // DeleteWhenEnded has detached the thread and cleared m_thread_valid, so the destructor
        // neither joins nor takes this for a thread destroying itself.
        delete thread;
    }
    return nullptr;
}

void EngThread::DoThreadMain()
{
    // Remembers which hold was already reported, so one long hold is waited out and printed once,
    // not on every pass.
    unsigned warned_hold = 0;
    char warned = 0;
    for (;;)
    {
        if (m_state != ENG_THREAD_STATE_CREATING && m_state != ENG_THREAD_STATE_RUNNING)
        {
            DebugInfoQuick(ENG_FUNC, "Thread not initialised (A) (%d)", m_state.load());
            return;
        }

        // Give the owner the time it needs between WaitForMutex and DoneWithMutex, but
        // never take its hold away: past the limit the loop only says so and goes on.
        if (OtherSideHoldsMutex())
        {
            unsigned hold = m_hold_count;
            if (!warned || warned_hold != hold)
            {
                int steps = EngThreadStepsFor(m_max_hold_wait);
                // A changed count means the mutex was released and taken again, which ends the
                // wait for this hold.
                for (int i = 0; i < steps && OtherSideHoldsMutex() && m_hold_count == hold; i++)
                    EngSleepSeconds(ENG_THREAD_WAIT_STEP);
                if (OtherSideHoldsMutex() && m_hold_count == hold)
                {
                    EngThreadPrintLine("Error:  EngThread::DoThreadMain:Mutex - mutex locked for longer than "
                                       "max time allowed");
                    EngThreadPrintLine(
                        "Error:  EngThread::DoThreadMain:Mutex - carrying on while it is held");
                    warned = 1;
                    warned_hold = hold;
                }
            }
        }

        if (m_state != ENG_THREAD_STATE_CREATING && m_state != ENG_THREAD_STATE_RUNNING)
        {
            DebugInfoQuick(ENG_FUNC, "Thread not initialised (B) (%d)", m_state.load());
            return;
        }

        if (m_init_pending || m_exit_request)
        {
            // When the mutex cannot be had, the flags stay set: ticks pause and the next pass
            // tries again.
            if (WaitForMutex())
            {
                if (m_init_pending)
                {
                    // The mutex is released before InitCB, so a slow init does not block the owner
                    // and the callback may take the mutex itself.
                    m_init_pending = 0;
                    DoneWithMutex();
                    if (m_verbosity)
                        DebugInfoQuick(ENG_FUNC, "Thread %s> Init.", m_name);
                    if (!InitCB())
                        SetFlagUnderMutex(m_exit_request, 1);
                    // Taken again so that an exit request raised during init is served in this
                    // same pass. The result shows in the CallerHoldsMutex tests below.
                    WaitForMutex();
                }
                if (m_exit_request && CallerHoldsMutex())
                {
                    m_exit_request = 0;
                    DoneWithMutex();
                    if (m_verbosity)
                        DebugInfoQuick(ENG_FUNC, "Thread %s> Exit.", m_name);
                    ExitCB(m_destroying);
                    return;
                }
                if (CallerHoldsMutex())
                    DoneWithMutex();
            }
        }

        if (m_state != ENG_THREAD_STATE_CREATING && m_state != ENG_THREAD_STATE_RUNNING)
        {
            DebugInfoQuick(ENG_FUNC, "Thread not initialised (C) (%d)", m_state.load());
            return;
        }

        if (m_state == ENG_THREAD_STATE_RUNNING && !m_init_pending && !m_exit_request)
        {
            if (!TickCB())
                SetFlagUnderMutex(m_exit_request, 1);
        }
        // A pending exit skips the sleep and is handled at once. Otherwise at least 1 ms passes,
        // so a sleep time of 0 does not keep a processor busy.
        if (!m_exit_request)
            EngThreadSleepMilliseconds(m_tick_sleep_ms > 0 ? m_tick_sleep_ms : 1);
    }
}
