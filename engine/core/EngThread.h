#pragma once
// A worker thread with init, tick and exit callbacks on a POSIX thread.
//
// The loop runs InitCB once, TickCB each round (then sleeps the tick sleep) until it
// returns false or an exit is requested, and ExitCB once. Owner and thread hand requests
// over through one mutex (WaitForMutex / DoneWithMutex); each side knows whether it holds
// it, so neither can release the other's hold. The callbacks run without the mutex.
//
// Subclasses must call DestroyFromDestructor() in their own destructor: once a subclass
// part is gone the thread must no longer be able to call its callbacks.

#include <atomic>

struct EngThreadSystem;

typedef char (*EngThreadTickCallback)(void *user);
typedef void (*EngThreadExitCallback)(void *user);

enum _EngThreadState
{
    ENG_THREAD_STATE_NOT_CREATED = 0,
    ENG_THREAD_STATE_CREATING = 1,
    ENG_THREAD_STATE_RUNNING = 2,
};

class EngThread
{
public:
    // The name keeps at most 15 characters.
    EngThread(const char *name, char verbosity, char flag);
    virtual ~EngThread();
    EngThread(const EngThread &) = delete;
    EngThread &operator=(const EngThread &) = delete;

    // Run on the thread. InitCB false ends the thread (ExitCB still runs, TickCB never does).
    virtual char InitCB();
    // False ends the loop. Default: the tick callback, or true without one.
    virtual char TickCB();
    // Last call on the thread; destroying is set when Destroy asked for the exit.
    virtual void ExitCB(char destroying);

    void SetTickSleepTime(double seconds);
    void SetTickCallback(EngThreadTickCallback cb, void *user);
    void SetExitCallback(EngThreadExitCallback cb, void *user);

    // Starts the thread (a new name, when given, replaces the old one). A thread already
    // created is destroyed first.
    char Create(const char *name);
    // Takes the hand-over mutex, waiting up to the mutex wait (30 s). Either side may call it.
    char WaitForMutex();
    // Releases the hand-over mutex when the calling thread holds it.
    char DoneWithMutex();
    // Created and not exited. A thread that has exited is destroyed here and false returned.
    char IsRunning();
    // Asks the thread to exit and waits for it, at most the exit wait (30 s). True when no
    // thread is left; false when it is still running: the object must then stay alive
    // until it ends (see DeleteWhenEnded).
    char Destroy(char flag);
    // For objects made with new whose Destroy gave up: the thread deletes the object when
    // it ends (at once when it already has). The caller must not touch the object again.
    void DeleteWhenEnded();

    const char *GetName() const { return m_name; }
    int GetState() const { return m_state; }
    char HasExited() const { return m_exited; }

protected:
    // Destroy, and when the thread still runs after the exit wait, wait as long as it takes.
    void DestroyFromDestructor();

    // The limits may be changed by a subclass constructor, before Create.
    double m_max_hold_wait = 30.0;  // the loop waits this long for the owner to release the mutex
    double m_max_mutex_wait = 30.0; // WaitForMutex gives up after this long
    double m_max_exit_wait = 30.0;  // Destroy waits this long for the thread to end
    char m_verbosity = 0;

private:
    static void *ProcessThread(void *object);
    void DoThreadMain();
    void ResetVars();
    char CallerHoldsMutex() const;
    char OtherSideHoldsMutex() const;
    void SetFlagUnderMutex(std::atomic<char> &flag, char value);
    void ReleaseThreadResources();

    char m_name[16] = {};
    char m_flag = 0;
    int m_tick_sleep_ms = 1;
    EngThreadTickCallback m_tick_cb = nullptr;
    void *m_tick_user = nullptr;
    EngThreadExitCallback m_exit_cb = nullptr;
    void *m_exit_user = nullptr;
    double m_next_status_time = 0.0;

    std::atomic<int> m_state{ENG_THREAD_STATE_NOT_CREATED};
    // Who holds the hand-over mutex: set by the holder right after taking it, cleared
    // right before releasing it.
    std::atomic<char> m_mutex_held{0};
    std::atomic<unsigned> m_hold_count{0};
    std::atomic<char> m_init_pending{0};
    std::atomic<char> m_exit_request{0};
    std::atomic<char> m_exited{0};
    std::atomic<char> m_destroying{0};
    char m_delete_when_ended = 0; // under the hand-over mutex
    char m_thread_valid = 0;
    char m_mutex_valid = 0;
    EngThreadSystem *m_sys = nullptr; // thread handle, hand-over mutex and holder
};
