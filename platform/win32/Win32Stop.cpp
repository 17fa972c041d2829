#include "platform/win32/Win32Stop.h"

#include <csignal>
#include <errno.h>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace
{
volatile std::sig_atomic_t stop_signal = 0;
int stop_pipe[2] = {-1, -1};

// Async-signal-safe: a flag and one byte into a non-blocking pipe.
extern "C" void Win32StopHandler(int signal_number)
{
    const int saved_errno = errno;
    if (!stop_signal)
        stop_signal = signal_number;
    if (stop_pipe[1] >= 0)
    {
        const char byte = 1;
        ssize_t written = write(stop_pipe[1], &byte, 1);
        (void)written; // a full pipe is readable already
    }
    errno = saved_errno;
}
} // namespace

// The pipe is made at the first call of either function below, so that a loop given the descriptor
// before the handler is installed wakes at a later request too.
static void EnsurePipe()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       if (pipe2(stop_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
                           stop_pipe[0] = stop_pipe[1] = -1;
                   });
}

void Win32InstallStopHandler()
{
    EnsurePipe();
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP})
    {
        struct sigaction current = {};
        if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == Win32StopHandler)
            continue;
        struct sigaction action = {};
        action.sa_handler = Win32StopHandler;
        sigemptyset(&action.sa_mask);
        // Interrupted waits start again: every loop looks at the request itself.
        action.sa_flags = SA_RESTART;
        sigaction(signal_number, &action, nullptr);
    }
}

int Win32GetStopRequest()
{
    return stop_signal;
}

int Win32GetStopDescriptor()
{
    EnsurePipe();
    return stop_pipe[0];
}

void Win32ClearStopRequest()
{
    stop_signal = 0;
    if (stop_pipe[0] < 0)
        return;
    char bytes[64];
    while (read(stop_pipe[0], bytes, sizeof(bytes)) > 0)
    {
    }
}

void Win32RenewStopDescriptor()
{
    EnsurePipe();
    int renewed[2];
    if (pipe2(renewed, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    const int old_read = stop_pipe[0], old_write = stop_pipe[1];
    stop_pipe[1] = renewed[1];
    stop_pipe[0] = renewed[0];
    if (old_read >= 0)
        close(old_read);
    if (old_write >= 0)
        close(old_write);
    // A request the copy was made with is its own too.
    if (stop_signal)
    {
        const char byte = 1;
        ssize_t written = write(stop_pipe[1], &byte, 1);
        (void)written;
    }
}
