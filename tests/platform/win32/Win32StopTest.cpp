// Requests from outside to stop the program: the handler's record and descriptor, and a message
// box that a request closes.

#include "platform/nativeui/NativeUIMessageBox.h"
#include "platform/win32/Win32Stop.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace
{
bool Readable(int fd)
{
    pollfd p = {fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

// Whether the X server has a window of that title now.
bool ShownNow(const char *title)
{
    bool found = false;
    if (FILE *p = popen("xwininfo -root -tree 2>/dev/null", "r"))
    {
        char line[512];
        while (fgets(line, sizeof(line), p))
            found = found || strstr(line, title);
        pclose(p);
    }
    return found;
}

// Whether the X server shows a window of that title (waiting up to a second for one to go).
bool WindowShown(const char *title)
{
    for (int i = 0; i < 20; i++)
    {
        if (!ShownNow(title))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}
} // namespace

TEST(Win32Stop, TheFirstRequestIsKeptAndWakesAWaitUntilForgotten)
{
    Win32InstallStopHandler();
    Win32ClearStopRequest();
    const int fd = Win32GetStopDescriptor();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Win32GetStopRequest(), 0);
    EXPECT_FALSE(Readable(fd));
    std::raise(SIGTERM);
    EXPECT_EQ(Win32GetStopRequest(), SIGTERM);
    EXPECT_TRUE(Readable(fd));
    // A second request keeps the first; the descriptor stays readable for every later wait.
    std::raise(SIGINT);
    EXPECT_EQ(Win32GetStopRequest(), SIGTERM);
    EXPECT_TRUE(Readable(fd));
    EXPECT_TRUE(Readable(fd));
    Win32ClearStopRequest();
    EXPECT_EQ(Win32GetStopRequest(), 0);
    EXPECT_FALSE(Readable(fd));
    // Another handler put in its place is replaced again.
    std::signal(SIGINT, SIG_IGN);
    Win32InstallStopHandler();
    std::raise(SIGINT);
    EXPECT_EQ(Win32GetStopRequest(), SIGINT);
    Win32ClearStopRequest();
}

// The terminal closed or the desktop session ended: a request like the others, not the default
// end of the process (which would end this test too).
TEST(Win32Stop, SighupIsARequestToStop)
{
    Win32InstallStopHandler();
    Win32ClearStopRequest();
    std::raise(SIGHUP);
    EXPECT_EQ(Win32GetStopRequest(), SIGHUP);
    EXPECT_TRUE(Readable(Win32GetStopDescriptor()));
    Win32ClearStopRequest();
}

TEST(Win32Stop, SDLsMessageBoxClosesAtARequestAsByItsCloseBox)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no display";
    Win32InstallStopHandler();
    struct Case
    {
        const char *what;
        unsigned type;
        int answer;
    } cases[] = {
        {"a message", NUI_MB_OK, NUI_ID_OK},
        {"a question", NUI_MB_YESNO | NUI_MB_ICONWARNING, NUI_ID_NO},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        Win32ClearStopRequest();
        bool was_shown = false;
        std::thread sender(
            [&was_shown]
            {
                // The box is on the screen, waiting, when the request comes.
                for (int i = 0; i < 40 && !was_shown; i++)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    was_shown = ShownNow("\"Stop test\"");
                }
                kill(getpid(), SIGTERM);
            });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(NativeUIShowFallbackMessageBox("Waiting for a stop.", "Stop test", c.type), c.answer);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sender.join();
        EXPECT_TRUE(was_shown) << "no box was seen";
        EXPECT_LT(seconds, 2.0);
        EXPECT_FALSE(WindowShown("\"Stop test\"")) << "the box stayed on the screen";
        // Once a request came, a box does not wait at all.
        const auto again = std::chrono::steady_clock::now();
        EXPECT_EQ(NativeUIShowFallbackMessageBox("Not shown.", "Stop test", c.type), c.answer);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - again).count(), 0.2);
    }
    Win32ClearStopRequest();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
