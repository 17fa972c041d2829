#pragma once
// Reading one URL in the background. The owner (EngInternetThread) starts a worker thread
// that reads the reply in chunks into a buffer of a fixed size; the main thread polls the
// status from its frame tick and takes the data once the read is complete. A finished
// result (data or failure) stays with the worker until a new read starts or the owner is
// destroyed, however late the owner looks.

#include "engine/core/EngMutex.h"
#include "engine/core/EngThread.h"

enum _EngInternetThreadReadResult
{
    ENG_INTERNET_THREAD_READ_TRUNCATED = -4, // the reply was larger than the buffer
    ENG_INTERNET_THREAD_READ_CANCELLED = -3,
    ENG_INTERNET_THREAD_READ_ERROR = -2,
    ENG_INTERNET_THREAD_READ_TIMEOUT = -1,
    ENG_INTERNET_THREAD_READ_IDLE = 0, // nothing was started
    ENG_INTERNET_THREAD_READ_READING = 1,
    ENG_INTERNET_THREAD_READ_DONE = 2,
};

class EngInternetThread_PC;

// The worker: an EngThread whose fields are shared with the owner under its own mutex.
class EngInternetThreadWorker : public EngThread
{
public:
    EngInternetThreadWorker(const char *name, char verbosity);
    ~EngInternetThreadWorker() override;

    // Keeps a copy of the URL, makes the buffer (max_size + 1 bytes) and starts the thread.
    // A time-out of 0 or less becomes 15 s.
    char Setup(const char *url, unsigned max_size, int timeout_seconds);
    // The status; a read whose deadline has passed answers time-out.
    _EngInternetThreadReadResult GetStatus();
    // A new zero-terminated copy of a complete read (EngFree it), its length in *length;
    // null otherwise.
    char *GetWorkerDataRead(int *length);
    // A running read becomes cancelled and the thread is asked to end.
    void Cancel();
    void RequestExit();

    char InitCB() override;
    char TickCB() override;
    void ExitCB(char destroying) override;

private:
    _EngInternetThreadReadResult ReadDataChunk();
    void FreeResources();

    EngMutex m_mutex;
    EngInternetThread_PC *m_reader = nullptr; // made and used on the worker thread
    char m_start_pending = 0;
    char m_exit_request = 0;
    _EngInternetThreadReadResult m_status = ENG_INTERNET_THREAD_READ_IDLE;
    char *m_url = nullptr;
    char *m_data = nullptr;
    int m_bytes_read = 0;
    unsigned m_capacity = 0;
    int m_timeout = 0;
    double m_deadline = 0.0;
};

// The owner side: one read at a time.
class EngInternetThread
{
public:
    // The name keeps at most 15 characters; verbosity 0 is quiet.
    EngInternetThread(const char *name, char verbosity);
    ~EngInternetThread();
    EngInternetThread(const EngInternetThread &) = delete;
    EngInternetThread &operator=(const EngInternetThread &) = delete;

    // Ends any earlier read and starts reading url into a buffer of max_size bytes (at most
    // max_size - 1 bytes of data). False for an empty URL or a size of 0.
    char StartReading(const char *url, unsigned max_size, int timeout_seconds);
    // The worker's status; while it is reading and sleep_seconds is above 0, sleeps that
    // long before returning. Without a worker: error.
    _EngInternetThreadReadResult GetReadingStatus(double sleep_seconds);
    // A new zero-terminated copy of a complete read that the caller frees with EngFree;
    // null (and *length 0) while reading, after a failure or a truncated read.
    char *GetDataReadFreeWhenDone(int *length);
    // A running read becomes cancelled at once; its thread ends on its own.
    char CancelReading();
    char IsThreadRunning();
    // Waits for the worker thread to end (at most 180 s) and deletes the worker.
    void Destroy();

private:
    void WaitForThreadToExit();

    char m_name[16] = {};
    char m_verbosity = 0;
    EngInternetThreadWorker *m_worker = nullptr;
};
