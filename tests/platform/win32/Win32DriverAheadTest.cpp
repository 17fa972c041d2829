// The graphics driver loaded ahead of the first window: its own thread loads OpenGL's driver for
// the display while the caller makes no OpenGL call, and the first window made ends that thread
// and its connection.

#include "platform/win32/Win32DriverAhead.h"
#include "platform/win32/Win32Window.h"

#include <SDL.h>
#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
// True when a library whose path holds the text is mapped into the process.
bool Mapped(const std::string &name)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos)
            return true;
    return false;
}

int Threads()
{
    int n = 0;
    if (DIR *dir = opendir("/proc/self/task"))
    {
        while (dirent *entry = readdir(dir))
            if (entry->d_name[0] != '.')
                n++;
        closedir(dir);
    }
    return n;
}

intptr_t PlainProc(HWND window, Win32MessageKind message, intptr_t wparam, intptr_t lparam)
{
    return Win32DefWindowProc(window, message, wparam, lparam);
}

HWND MakeWindow()
{
    Win32WindowClass plain = {"Win32DriverAheadTest", PlainProc, false};
    Win32RegisterClass(&plain);
    return Win32CreateWindow("Win32DriverAheadTest", "Driver ahead test", W32_STYLE_OVERLAPPED, 10, 10, 160,
                             120);
}

// The OpenGL vendor library of the system's driver, loaded when a display's OpenGL first starts.
const char *const kDriverLibrary = "libGLX_mesa";
} // namespace

TEST(Win32DriverAhead, LoadsTheDriverOnItsOwnThreadWithoutACallOfTheCaller)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    if (Mapped(kDriverLibrary))
        GTEST_SKIP() << "OpenGL was started in this process before the test";
    Win32LoadGraphicsDriverAhead();
    Win32FinishGraphicsDriverAhead();
    EXPECT_TRUE(Mapped(kDriverLibrary));
}

TEST(Win32DriverAhead, TheFirstWindowEndsTheLoadingAndItsConnection)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    // A window made and gone first: the threads SDL and OpenGL keep for the display are there.
    HWND first = MakeWindow();
    ASSERT_NE(first, nullptr);
    Win32DestroyWindow(first);
    const int before = Threads();
    Win32LoadGraphicsDriverAhead();
    EXPECT_GT(Threads(), before) << "the loading runs on a thread of its own";
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    // The loading thread, and the threads OpenGL started for its connection, are gone.
    EXPECT_EQ(Threads(), before);
    Win32DestroyWindow(window);
}
