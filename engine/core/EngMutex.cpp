/*
 * Wraps an error-checking pthread mutex in a heap-allocated handle, which keeps pthread types out
 * of the header. Setup, called directly or by a constructor given a positive wait, creates the
 * handle. Lock then polls it, sleeping between tries, and Unlock reports a refusal by pthread.
 * m_setup gates all of this: until it is 1, Lock and Unlock fail and the destructor has nothing to
 * free.
 */
#include "engine/core/EngMutex.h"

#include "engine/core/EngDebug.h"

#include <cerrno>
#include <ctime>
#include <new>
#include <pthread.h>

struct EngMutexHandle
{
    pthread_mutex_t mutex;
};

namespace
{
const int ENG_MUTEX_DEFAULT_TRIES = 1000;
// Longer limits are not meant; the cap keeps the try count inside an int.
const double ENG_MUTEX_MAX_WAIT_SECONDS = 24.0 * 3600.0;

void EngMutexSleepOneMillisecond()
{
    timespec ts = {0, 1000000};
    nanosleep(&ts, nullptr);
}
} // namespace

// A constructor returns nothing, so a failed Setup shows in IsSetup.
EngMutex::EngMutex(double wait_seconds)
{
    if (wait_seconds > 0.0)
        Setup(wait_seconds);
}

EngMutex::~EngMutex()
{
    if (!m_setup)
        return;
    if (!m_mutex)
    {
        DebugError(ENG_FUNC, "No mutex.");
        return;
    }
    // POSIX requires the mutex to be unlocked by the time it is destroyed.
    pthread_mutex_destroy(&m_mutex->mutex);
    delete m_mutex;
    m_mutex = nullptr;
    m_setup = 0;
}

void EngMutex::SetMaxWaitTime(double seconds)
{
    if (seconds <= 0.0)
    {
        m_lock_tries = ENG_MUTEX_DEFAULT_TRIES;
        return;
    }
    if (seconds > ENG_MUTEX_MAX_WAIT_SECONDS)
        seconds = ENG_MUTEX_MAX_WAIT_SECONDS;
    // One try a millisecond: 0.25 s gives 250 tries, and the cap of 24 hours gives 86,400,000,
    // which fits an int.
    m_lock_tries = static_cast<int>(seconds * 1000.0);
    // A positive wait below a millisecond still gets its one try.
    if (m_lock_tries < 1)
        m_lock_tries = 1;
}

char EngMutex::Setup(double wait_seconds)
{
    if (m_setup)
    {
        DebugError(ENG_FUNC, "Already setup.");
        return false;
    }
    if (wait_seconds > 0.0)
        SetMaxWaitTime(wait_seconds);

    EngMutexHandle *handle = new (std::nothrow) EngMutexHandle;
    if (!handle)
        return false;
    // Error checking makes an unlock by a thread that does not hold the mutex fail
    // instead of corrupting it.
    pthread_mutexattr_t attr;
    if (pthread_mutexattr_init(&attr) != 0)
    {
        delete handle;
        return false;
    }
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ERRORCHECK);
    int rc = pthread_mutex_init(&handle->mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    if (rc != 0)
    {
        delete handle;
        return false;
    }
    m_mutex = handle;
    m_setup = 1;
    return true;
}

char EngMutex::Lock()
{
    if (!m_setup)
    {
        DebugError(ENG_FUNC, "Mutex not setup.");
        return false;
    }
    if (!m_mutex)
    {
        DebugError(ENG_FUNC, "No mutex.");
        return false;
    }
    for (int i = 0; i < m_lock_tries; i++)
    {
        // EBUSY also comes back when the calling thread itself holds the mutex, so a nested Lock
        // waits out the whole limit before it fails. The sleeps last at least a millisecond unless
        // a signal interrupts them, so the real wait tends to exceed the nominal one.
        int rc = pthread_mutex_trylock(&m_mutex->mutex);
        if (rc == 0)
            return true;
        if (rc == EBUSY)
            EngMutexSleepOneMillisecond();
    }
    DebugError(ENG_FUNC, "Could not lock mutex.");
    return false;
}

char EngMutex::Unlock()
{
    if (!m_setup)
        return false;
    if (!m_mutex)
    {
        DebugError(ENG_FUNC, "No mutex.");
        return false;
    }
    int rc = pthread_mutex_unlock(&m_mutex->mutex);
    if (rc != 0)
    {
        DebugError(ENG_FUNC, "Unlock failed [%d].", rc);
        return false;
    }
    return true;
}
