#include "platform/win32/Win32DriverAhead.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
// The OpenGL library SDL loads for its windows.
const char *OpenGLLibraryName()
{
    const char *name = getenv("SDL_VIDEO_GL_DRIVER");
    return name && *name ? name : "libGL.so.1";
}

struct Ahead
{
    std::mutex mutex;
    std::condition_variable released_cv;
    std::condition_variable loaded_cv;
    std::thread thread;
    bool started = false;
    bool loaded = false;
    bool released = false;
    ~Ahead() { Finish(); }
    void Load();
    void Finish();
};

void Ahead::Load()
{
    // The X library is thread-safe here (it starts its locks itself), and the connection is this
    // thread's own: the program's windows use theirs meanwhile.
    Display *display = XOpenDisplay(nullptr);
    void *gl = display ? dlopen(OpenGLLibraryName(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    using QueryExtensions = const char *(*)(Display *, int);
    // The first question about a display starts OpenGL's driver for its screen.
    if (auto query = gl ? reinterpret_cast<QueryExtensions>(dlsym(gl, "glXQueryExtensionsString")) : nullptr)
        query(display, DefaultScreen(display));
    // The connection is kept until a window's OpenGL holds the driver: closing it ends OpenGL's
    // use of the screen, and with no other use the driver would be let go of again.
    {
        std::unique_lock<std::mutex> lock(mutex);
        loaded = true;
        loaded_cv.notify_all();
        released_cv.wait(lock, [this] { return released; });
    }
    if (display)
        XCloseDisplay(display);
    // The library itself stays loaded: the window's OpenGL is made from it.
}

void Ahead::Finish()
{
    std::thread ending;
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        started = false;
        ending.swap(thread);
    }
    released_cv.notify_all();
    if (ending.joinable())
        ending.join();
}

Ahead &TheAhead()
{
    static Ahead ahead;
    return ahead;
}
} // namespace

void Win32UseTwoDrawingThreads()
{
    setenv("LP_NUM_THREADS", "2", 0);
}

void Win32LoadGraphicsDriverAhead()
{
    Win32UseTwoDrawingThreads();
    Ahead &ahead = TheAhead();
    std::lock_guard<std::mutex> lock(ahead.mutex);
    if (ahead.started)
        return;
    const char *display = getenv("DISPLAY");
    if (!display || !*display)
        return;
    ahead.started = true;
    ahead.loaded = false;
    ahead.released = false;
    ahead.thread = std::thread([&ahead] { ahead.Load(); });
}

void Win32WaitGraphicsDriverAheadLoaded()
{
    Ahead &ahead = TheAhead();
    std::unique_lock<std::mutex> lock(ahead.mutex);
    ahead.loaded_cv.wait(lock, [&ahead] { return !ahead.started || ahead.loaded || ahead.released; });
}

void Win32FinishGraphicsDriverAhead()
{
    TheAhead().Finish();
}
