// The connection to the display lost under a window (its client killed, as `xdotool windowkill`
// does, or the X server gone): the program's handler runs once and the process ends with code 0;
// without a handler it ends with code 1, as Xlib would end it. The window lives in a process of its
// own (this test program run again for that one test), which the test then watches.

#include "platform/win32/Win32Window.h"

// Before the X headers, whose macros (None) would meet its names.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{
const char *const kChildVariable = "WIN32_DISPLAY_LOST_CHILD";
int child_report = -1;

intptr_t PlainProc(HWND window, Win32MessageKind message, intptr_t wparam, intptr_t lparam)
{
    return Win32DefWindowProc(window, message, wparam, lparam);
}

void Report(const char *text)
{
    (void)!write(child_report, text, strlen(text));
}

void Lost()
{
    Report("lost\n");
}

struct ChildRun
{
    int code = -1;
    std::string said;
};

// Runs the child test with a window (and a handler when asked), kills its client once the child
// says which window is its, and waits for the child's end (10 s at most).
ChildRun RunChild(bool with_handler)
{
    int pipe_ends[2];
    EXPECT_EQ(pipe(pipe_ends), 0);
    pid_t child = fork();
    if (child == 0)
    {
        close(pipe_ends[0]);
        const std::string fd = std::to_string(pipe_ends[1]) + (with_handler ? " handler" : "");
        setenv(kChildVariable, fd.c_str(), 1);
        execl("/proc/self/exe", "test", "--gtest_filter=Win32DisplayLost.WindowOfTheChild", (char *)nullptr);
        _exit(99);
    }
    close(pipe_ends[1]);
    ChildRun run;
    char buffer[256];
    bool killed = false;
    for (;;)
    {
        const ssize_t n = read(pipe_ends[0], buffer, sizeof(buffer));
        if (n <= 0)
            break;
        run.said.append(buffer, (size_t)n);
        const size_t window = run.said.find("window ");
        if (!killed && window != std::string::npos && run.said.find('\n', window) != std::string::npos)
        {
            killed = true;
            const std::string id = run.said.substr(window + 7, run.said.find('\n', window) - window - 7);
            const std::string command = "xdotool windowkill " + id + " >/dev/null 2>&1";
            EXPECT_EQ(system(command.c_str()), 0);
        }
    }
    close(pipe_ends[0]);
    int status = 0;
    for (int i = 0; i < 1000 && waitpid(child, &status, WNOHANG) == 0; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (waitpid(child, &status, WNOHANG) == 0)
    {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "the child still ran: " << run.said;
    }
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}
} // namespace

// The child's part: a window, its X id told, then events read until the process ends.
TEST(Win32DisplayLost, WindowOfTheChild)
{
    const char *variable = getenv(kChildVariable);
    if (!variable)
        GTEST_SKIP() << "only in the child of the tests below";
    child_report = atoi(variable);
    Win32WindowClass plain = {"Win32DisplayLostTest", PlainProc, false};
    Win32RegisterClass(&plain);
    HWND window = Win32CreateWindow("Win32DisplayLostTest", "Display lost test", W32_STYLE_OVERLAPPED, 10, 10, 160,
                                    120);
    ASSERT_NE(window, nullptr);
    if (strstr(variable, "handler"))
        Win32SetDisplayLostHandler(Lost);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(Win32WindowGetSDLWindow(window), &info));
    Report(("window " + std::to_string((unsigned long)info.info.x11.window) + "\n").c_str());
    for (int i = 0; i < 1000; i++)
    {
        Win32Msg msg;
        while (Win32PeekMessage(&msg, true))
            Win32DispatchMessage(&msg);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Report("the loop ended\n");
    _exit(2);
}

TEST(Win32DisplayLost, TheHandlerRunsOnceAndTheProcessEndsCleanly)
{
    if (getenv(kChildVariable))
        GTEST_SKIP();
    const ChildRun run = RunChild(true);
    EXPECT_EQ(run.code, 0) << run.said;
    EXPECT_NE(run.said.find("lost\n"), std::string::npos) << run.said;
    EXPECT_EQ(run.said.find("lost\n"), run.said.rfind("lost\n")) << "the handler ran twice: " << run.said;
    EXPECT_EQ(run.said.find("the loop ended"), std::string::npos) << run.said;
}

TEST(Win32DisplayLost, WithoutAHandlerTheProcessEndsAsXlibWouldEndIt)
{
    if (getenv(kChildVariable))
        GTEST_SKIP();
    const ChildRun run = RunChild(false);
    EXPECT_EQ(run.code, 1) << run.said;
    EXPECT_EQ(run.said.find("lost\n"), std::string::npos) << run.said;
}
