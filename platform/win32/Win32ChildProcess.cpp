/*
 * Runs a callback in a forked copy of the process and brings its result back through a pipe. The
 * message is the callback's int code followed by answer_size bytes, and the parent accepts it only
 * at exactly that length. While waiting, the parent polls the pipe together with the stop
 * descriptor, so a stop request goes to the child as a signal and the wait for its answer
 * continues.
 */
#include "platform/win32/Win32ChildProcess.h"

#include "platform/win32/Win32DriverAhead.h"
#include "platform/win32/Win32Stop.h"
#include "platform/win32/Win32System.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace
{
bool WriteAll(int fd, const char *data, size_t size)
{
    while (size > 0)
    {
        ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // A write may take only part of the bytes, so the next one starts where this one stopped.
        data += written;
        size -= (size_t)written;
    }
    return true;
}

[[noreturn]] void RunCopy(int answer_fd, Win32ChildWork work, void *context, int answer_size)
{
    Win32RenewStopDescriptor();
    std::vector<char> message(sizeof(int) + (size_t)answer_size, 0);
    int code = work(message.data() + sizeof(int), answer_size, context);
    memcpy(message.data(), &code, sizeof(int));
    bool sent = WriteAll(answer_fd, message.data(), message.size());
    // The program's own close-down (its files, its display, its heap's checks) is the program's:
    // the copy only ends.
    fflush(nullptr);
    _exit(sent ? 0 : 1);
}
} // namespace

Win32ChildOutcome Win32RunInChildProcess(Win32ChildWork work, void *context, void *answer, int answer_size,
                                         int *code)
{
    if (!work || answer_size < 0 || (answer_size > 0 && !answer))
        return WIN32_CHILD_NOT_STARTED;
    // No thread of the program may be inside the loader as the copy is made. SDL's connection to
    // the display stays the program's: the copy answers the desktop's size from what it is now.
    Win32WaitGraphicsDriverAheadLoaded();
    Win32KeepDesktopRects(true);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return WIN32_CHILD_NOT_STARTED;
    // Text still buffered at the fork would exist in both processes and be written twice, as
    // RunCopy flushes too.
    fflush(nullptr);
    pid_t child = fork();
    if (child != 0)
        Win32KeepDesktopRects(false);
    if (child < 0)
    {
        close(fds[0]);
        close(fds[1]);
        return WIN32_CHILD_NOT_STARTED;
    }
    if (child == 0)
    {
        close(fds[0]);
        RunCopy(fds[1], work, context, answer_size);
    }
    // The read below meets end of file only once no process holds a write end, so the parent must
    // drop its own.
    close(fds[1]);
    std::vector<char> message;
    const size_t wanted = sizeof(int) + (size_t)answer_size;
    bool passed_on = false;
    for (;;)
    {
        // poll skips a negative descriptor: once the signal is passed on, a stop descriptor that
        // stays readable cannot make this loop spin.
        pollfd waits[2] = {{fds[0], POLLIN, 0}, {passed_on ? -1 : Win32GetStopDescriptor(), POLLIN, 0}};
        if (poll(waits, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        if (!passed_on && (waits[1].revents & POLLIN) && Win32GetStopRequest())
        {
            kill(child, Win32GetStopRequest());
            passed_on = true;
        }
        // A child that ends without writing may raise POLLHUP alone; read then returns 0 and the
        // loop ends.
        if (waits[0].revents & (POLLIN | POLLHUP | POLLERR))
        {
            char buffer[4096];
            ssize_t got = read(fds[0], buffer, sizeof(buffer));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            message.insert(message.end(), buffer, buffer + got);
        }
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    // With a 4-byte int and an answer_size of 8, 12 bytes are wanted; 7 leave answer and code
    // untouched.
    if (message.size() != wanted)
        return WIN32_CHILD_NO_ANSWER;
    if (code)
        memcpy(code, message.data(), sizeof(int));
    if (answer_size > 0)
        memcpy(answer, message.data() + sizeof(int), (size_t)answer_size);
    return WIN32_CHILD_ANSWERED;
}
