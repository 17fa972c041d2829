#pragma once
// A mutex whose lock gives up: Lock tries once a millisecond for a set number of
// milliseconds (1000 unless set otherwise) and then fails with "Could not lock mutex.".
// Not recursive: a thread that already holds it cannot take it again.

struct EngMutexHandle;

class EngMutex
{
public:
    // A wait above 0 seconds sets the mutex up at once with that wait.
    explicit EngMutex(double wait_seconds = 0.0);
    ~EngMutex();
    EngMutex(const EngMutex &) = delete;
    EngMutex &operator=(const EngMutex &) = delete;

    // Creates the system mutex. False when already set up ("Already setup.") or when the
    // system refuses. A wait above 0 sets the lock limit (SetMaxWaitTime).
    char Setup(double wait_seconds);
    // Lock limit in seconds, one try a millisecond; 0 or less gives the default of 1 s.
    void SetMaxWaitTime(double seconds);
    // True once taken; false when not set up or when the limit passed while another thread held it.
    char Lock();
    // True when released; false when not set up or when the calling thread did not hold it.
    char Unlock();

    char IsSetup() const { return m_setup; }
    int GetLockTries() const { return m_lock_tries; }

private:
    EngMutexHandle *m_mutex = nullptr;
    char m_setup = 0;
    int m_lock_tries = 1000;
};
