/*
 * Runs a single URL read on a background thread while another thread polls for the result. The
 * owner half makes a fresh worker for each read; the worker's Setup fills in the shared fields and
 * starts the thread, whose callbacks create a reader, fetch one chunk per tick and tidy up at the
 * end. Status, buffer and flags pass between the threads under the worker's mutex, which is
 * released during the network read so that polling and cancelling stay possible. The data is
 * handed out as a copy, once the status is done.
 */
#include "engine/core/EngInternetThread.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngSleep.h"
#include "engine/core/EngString.h"
#include "engine/pc/EngInternetThread_PC.h"

#include <cstring>
#include <ctime>
#include <new>

namespace
{
const double ENG_INTERNET_THREAD_LOCK_WAIT = 5.0;
const int ENG_INTERNET_THREAD_DEFAULT_TIMEOUT = 15;
const double ENG_INTERNET_THREAD_TICK_SLEEP = 0.1;
const double ENG_INTERNET_THREAD_EXIT_POLL = 0.1;
const int ENG_INTERNET_THREAD_EXIT_POLLS = 1800; // 180 s
// Larger buffers are not meant; the limit keeps size + 1 inside an unsigned.
const unsigned ENG_INTERNET_THREAD_MAX_SIZE = 0x40000000u;
const unsigned ENG_INTERNET_THREAD_CHUNK = 4096;

} // namespace

// --- Worker ---

EngInternetThreadWorker::EngInternetThreadWorker(const char *name, char verbosity)
    : EngThread(name, verbosity, 0), m_mutex(ENG_INTERNET_THREAD_LOCK_WAIT)
{
}

// The thread is dealt with first, because FreeResources takes no lock and a tick could otherwise
// still be using the buffers.
EngInternetThreadWorker::~EngInternetThreadWorker()
{
    DestroyFromDestructor();
    FreeResources();
}

// Takes no lock itself: Setup calls it with the mutex held. The pointers are cleared, so a second
// call finds nothing to free.
void EngInternetThreadWorker::FreeResources()
{
    if (m_reader)
    {
        m_reader->Close();
        delete m_reader;
        m_reader = nullptr;
    }
    if (m_url)
        EngFree(m_url, 0, "EngInternetThreadWorker::Setup");
    m_url = nullptr;
    if (m_data)
        EngFree(m_data, 0, "EngInternetThreadWorker::Setup");
    m_data = nullptr;
    m_bytes_read = 0;
}

// Fills in the fields first and calls Create after that, since the first tick may run at once.
char EngInternetThreadWorker::Setup(const char *url, unsigned max_size, int timeout_seconds)
{
    if (!url || !*url || max_size == 0 || max_size > ENG_INTERNET_THREAD_MAX_SIZE)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    if (!m_mutex.Lock())
        return false;
    FreeResources();
    m_capacity = max_size;
    m_timeout = timeout_seconds > 0 ? timeout_seconds : ENG_INTERNET_THREAD_DEFAULT_TIMEOUT;
    // Counted from here, so starting the thread and opening the URL use up part of the time.
    m_deadline = EngMainGetTimeNow() + m_timeout;
    m_url = EngMallocStringFromString(url, 1, "EngInternetThreadWorker::Setup");
    m_data = static_cast<char *>(EngMalloc(max_size + 1, "EngInternetThreadWorker::Setup", 1));
    if (!m_url || !m_data)
    {
        FreeResources();
        m_status = ENG_INTERNET_THREAD_READ_IDLE;
        m_mutex.Unlock();
        return false;
    }
    m_bytes_read = 0;
    // Leaves opening the URL to the first tick, so it happens on the worker thread and does not
    // block the caller.
    m_start_pending = 1;
    m_exit_request = 0;
    m_status = ENG_INTERNET_THREAD_READ_READING;
    m_mutex.Unlock();

    SetTickSleepTime(ENG_INTERNET_THREAD_TICK_SLEEP);
    if (!Create(nullptr))
    {
        if (m_mutex.Lock())
        {
            FreeResources();
            m_start_pending = 0;
            m_status = ENG_INTERNET_THREAD_READ_IDLE;
            m_mutex.Unlock();
        }
        return false;
    }
    if (m_verbosity)
        DebugNote("ETW> Starting reading <%s>...", url);
    return true;
}

// Compares the deadline itself, so the owner hears of a time-out even while the worker sits in a
// blocking read. m_status stays unchanged, so a read that completes late can still turn a time-out
// answer into done.
_EngInternetThreadReadResult EngInternetThreadWorker::GetStatus()
{
    if (!m_mutex.Lock())
        return ENG_INTERNET_THREAD_READ_ERROR;
    _EngInternetThreadReadResult status = m_status;
    if (status == ENG_INTERNET_THREAD_READ_READING && EngMainGetTimeNow() >= m_deadline)
        status = ENG_INTERNET_THREAD_READ_TIMEOUT;
    m_mutex.Unlock();
    return status;
}

char *EngInternetThreadWorker::GetWorkerDataRead(int *length)
{
    if (length)
        *length = 0;
    if (!m_mutex.Lock())
        return nullptr;
    char *copy = nullptr;
    if (m_status == ENG_INTERNET_THREAD_READ_READING)
        DebugError(ENG_FUNC, "Reading has not finished");
    else if (m_status != ENG_INTERNET_THREAD_READ_DONE)
        DebugError(ENG_FUNC, "Reading did not complete ok");
    else if (!m_data)
        DebugError(ENG_FUNC, "Not reading data");
    else
    {
        // One extra byte for the zero. A complete but empty reply gives a 1-byte block and length
        // 0, which tells it apart from the null of a failure.
        unsigned n = static_cast<unsigned>(m_bytes_read);
        copy = static_cast<char *>(EngMalloc(n + 1, "EngInternetThreadWorker::GetWorkerDataRead", 0));
        if (copy)
        {
            memcpy(copy, m_data, n);
            copy[n] = 0;
            if (length)
                *length = m_bytes_read;
        }
    }
    m_mutex.Unlock();
    return copy;
}

// Changes only a read still in progress; a finished result keeps its status. The flag does not
// break off a chunk already being read: the worker sees it at its next tick.
void EngInternetThreadWorker::Cancel()
{
    if (!m_mutex.Lock())
        return;
    if (m_status == ENG_INTERNET_THREAD_READ_READING)
        m_status = ENG_INTERNET_THREAD_READ_CANCELLED;
    m_exit_request = 1;
    m_mutex.Unlock();
}

void EngInternetThreadWorker::RequestExit()
{
    if (!m_mutex.Lock())
        return;
    m_exit_request = 1;
    m_mutex.Unlock();
}

char EngInternetThreadWorker::InitCB()
{
    m_reader = new (std::nothrow) EngInternetThread_PC(this, GetName());
    if (!m_reader)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    return true;
}

// One step of the read: the first tick opens the URL, each later one fetches a chunk. True asks
// for another tick, false lets the thread end.
char EngInternetThreadWorker::TickCB()
{
    if (!m_mutex.Lock())
        return false;
    if (!m_reader)
    {
        m_mutex.Unlock();
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    if (m_exit_request)
    {
        m_mutex.Unlock();
        return false;
    }
    if (m_start_pending)
    {
        m_start_pending = 0;
        if (m_reader->PrepareForReading(m_url, m_timeout))
        {
            m_status = ENG_INTERNET_THREAD_READ_READING;
            m_mutex.Unlock();
            return true;
        }
        DebugError(ENG_FUNC, "Could not prepare for reading.");
        m_status = ENG_INTERNET_THREAD_READ_ERROR;
        m_mutex.Unlock();
        return false;
    }
    if (m_status != ENG_INTERNET_THREAD_READ_READING)
    {
        m_mutex.Unlock();
        return false;
    }
    if (EngMainGetTimeNow() >= m_deadline)
    {
        m_status = ENG_INTERNET_THREAD_READ_TIMEOUT;
        m_mutex.Unlock();
        return false;
    }
    // Remembered to recognise this read after the unlocked stretch; another pointer then means the
    // buffer was freed or replaced.
    char *buffer = m_data;
    m_mutex.Unlock();

    _EngInternetThreadReadResult result = ReadDataChunk();

    if (!m_mutex.Lock())
        return false;
    if (m_data != buffer)
    {
        DebugError(ENG_FUNC, "Class modified.");
        m_mutex.Unlock();
        return false;
    }
    // A cancel that came in during the read stays a cancel.
    if (m_status == ENG_INTERNET_THREAD_READ_READING)
        m_status = result;
    // Done also asks for another tick; that one finds the status no longer reading and returns
    // false.
    char more = m_status == ENG_INTERNET_THREAD_READ_READING || m_status == ENG_INTERNET_THREAD_READ_DONE;
    m_mutex.Unlock();
    return more;
}

// Works in three steps: copies the fields under the mutex, reads without it, then locks again and
// stores the bytes if the buffer is still the same. The result is only returned; TickCB puts it
// into m_status.
_EngInternetThreadReadResult EngInternetThreadWorker::ReadDataChunk()
{
    if (!m_mutex.Lock())
        return ENG_INTERNET_THREAD_READ_ERROR;
    char *buffer = m_data;
    unsigned bytes = static_cast<unsigned>(m_bytes_read);
    unsigned capacity = m_capacity;
    char setup = m_reader && m_data && m_url && *m_url;
    m_mutex.Unlock();
    if (!setup)
    {
        DebugError(ENG_FUNC, "Not setup properly");
        return ENG_INTERNET_THREAD_READ_ERROR;
    }

    // With the buffer full one more byte is asked for: the reply fitted exactly when the
    // reader answers the end instead.
    unsigned room = capacity - (bytes + 1);
    char chunk[ENG_INTERNET_THREAD_CHUNK];
    // With a capacity of 10000 and full chunks, the requests are 4096, 4096 and 1807 bytes, which
    // makes 9999; then room is 0 and a single byte is asked for.
    unsigned want = room == 0 ? 1 : (room < sizeof(chunk) ? room : static_cast<unsigned>(sizeof(chunk)));
    unsigned got = 0;
    _EngInternetThreadReadResult result = m_reader->ReadFromOpenStream(chunk, want, &got);

    if (!m_mutex.Lock())
        return ENG_INTERNET_THREAD_READ_ERROR;
    if (!m_data || m_data != buffer)
    {
        DebugError(ENG_FUNC, m_data ? "Class gone." : "No buffer anymore.");
        m_mutex.Unlock();
        return ENG_INTERNET_THREAD_READ_ERROR;
    }
    // Past the deadline, an error or an unfinished read is reported as a time-out, but a read that
    // has just completed stays done.
    if (result == ENG_INTERNET_THREAD_READ_READING || result == ENG_INTERNET_THREAD_READ_ERROR)
    {
        if (EngMainGetTimeNow() >= m_deadline)
            result = ENG_INTERNET_THREAD_READ_TIMEOUT;
    }
    if (result == ENG_INTERNET_THREAD_READ_READING || result == ENG_INTERNET_THREAD_READ_DONE)
    {
        if (room == 0)
        {
            if (got > 0)
            {
                DebugError(ENG_FUNC, "Reply larger than %u bytes.", capacity - 1);
                result = ENG_INTERNET_THREAD_READ_TRUNCATED;
            }
        }
        else if (got > 0)
        {
            memcpy(m_data + bytes, chunk, got);
            m_bytes_read = static_cast<int>(bytes + got);
            m_data[m_bytes_read] = 0;
            if (static_cast<unsigned>(m_bytes_read) >= capacity)
            {
                DebugErrorCode(ENG_FUNC, 'IERR');
                result = ENG_INTERNET_THREAD_READ_ERROR;
            }
        }
    }
    m_mutex.Unlock();
    return result;
}

// The reader is closed before the mutex is taken, so a slow close does not hold up the owner's
// polling.
void EngInternetThreadWorker::ExitCB(char destroying)
{
    if (m_reader)
    {
        m_reader->Close();
        delete m_reader;
        m_reader = nullptr;
    }
    if (!m_mutex.Lock())
        return;
    if (m_url)
        EngFree(m_url, 0, "EngInternetThreadWorker::Setup");
    m_url = nullptr;
    m_start_pending = 0;
    // Ending while still reading means no result was reached, so one is set here; otherwise a
    // polling owner would go on seeing reading until the deadline.
    if (m_status == ENG_INTERNET_THREAD_READ_READING)
        m_status = m_exit_request ? ENG_INTERNET_THREAD_READ_CANCELLED : ENG_INTERNET_THREAD_READ_ERROR;
    // The data of a complete read waits for its owner; nothing else is kept.
    if (m_status != ENG_INTERNET_THREAD_READ_DONE && m_data)
    {
        EngFree(m_data, 0, "EngInternetThreadWorker::Setup");
        m_data = nullptr;
        m_bytes_read = 0;
    }
    m_mutex.Unlock();
}

// --- Owner ---

EngInternetThread::EngInternetThread(const char *name, char verbosity)
{
    EngSafeStrcpy(m_name, name ? name : "", sizeof(m_name));
    m_verbosity = verbosity;
}

EngInternetThread::~EngInternetThread()
{
    Destroy();
}

char EngInternetThread::StartReading(const char *url, unsigned max_size, int timeout_seconds)
{
    if (m_verbosity)
        DebugNote("EIT> StartReading...");
    // Comes before the parameter test, so even a refused call drops the previous result, and it
    // can block while the old thread ends.
    Destroy();
    if (!url || !*url || max_size == 0)
    {
        DebugError(ENG_FUNC, "Parameters Error");
        return false;
    }
    m_worker = new (std::nothrow) EngInternetThreadWorker(m_name, m_verbosity);
    if (!m_worker)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    if (!m_worker->Setup(url, max_size, timeout_seconds))
    {
        DebugError(ENG_FUNC, "Setup failed.");
        delete m_worker;
        m_worker = nullptr;
        return false;
    }
    return true;
}

_EngInternetThreadReadResult EngInternetThread::GetReadingStatus(double sleep_seconds)
{
    if (!m_worker)
    {
        DebugError(ENG_FUNC, "No thread.");
        return ENG_INTERNET_THREAD_READ_ERROR;
    }
    // Fetched before the sleep, so the answer can be sleep_seconds old on return.
    _EngInternetThreadReadResult status = m_worker->GetStatus();
    if (status == ENG_INTERNET_THREAD_READ_READING && sleep_seconds > 0.0)
        EngSleepSeconds(sleep_seconds);
    return status;
}

char *EngInternetThread::GetDataReadFreeWhenDone(int *length)
{
    if (length)
        *length = 0;
    if (!m_worker)
    {
        DebugError(ENG_FUNC, "No thread");
        return nullptr;
    }
    return m_worker->GetWorkerDataRead(length);
}

char EngInternetThread::CancelReading()
{
    if (m_worker)
        m_worker->Cancel();
    return true;
}

char EngInternetThread::IsThreadRunning()
{
    return m_worker ? m_worker->IsRunning() : false;
}

// Asks once, then polls at most 1800 times at 0.1 s. Returning does not prove that the thread has
// ended, so Destroy goes by the worker's own answer.
void EngInternetThread::WaitForThreadToExit()
{
    if (!m_worker)
        return;
    m_worker->RequestExit();
    for (int i = 0; i < ENG_INTERNET_THREAD_EXIT_POLLS && m_worker->IsRunning(); i++)
        EngSleepSeconds(ENG_INTERNET_THREAD_EXIT_POLL);
    if (m_worker->IsRunning())
        DebugError(ENG_FUNC, "Worker did not finish.");
}

void EngInternetThread::Destroy()
{
    if (!m_worker)
        return;
    WaitForThreadToExit();
    // Deleting the worker while its thread runs would take away the fields the tick uses, so a
    // stuck one is left to delete itself. The owner lets go of it in both cases and can start a
    // new read.
    if (m_worker->Destroy(0))
        delete m_worker;
    else
        m_worker->DeleteWhenEnded(); // still stuck in a read: it goes when the read ends
    m_worker = nullptr;
}
