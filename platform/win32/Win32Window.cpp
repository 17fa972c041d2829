#include "platform/win32/Win32Window.h"

#include "platform/win32/Win32DriverAhead.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Stop.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <string.h>
#include <string>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

struct Win32WindowRecord
{
    SDL_Window *sdl_window;
    Uint32 id;
    int class_index;
    Win32WindowStyle style;
    bool track_leave;
    bool has_icon;
    bool gone;                  // destroyed by the desktop, not by the program
    bool close_sent;            // its close message for that is queued
    unsigned long x_window;     // the X window behind it (0 when unknown)
};

namespace
{
struct RegisteredClass
{
    std::string name;
    Win32WindowProc proc;
    bool double_clicks;
    std::string icon_file;
};

std::vector<RegisteredClass> g_classes;
std::vector<Win32WindowRecord *> g_windows;
std::deque<Win32Msg> g_queue;
// The frame the window manager put around the last framed window (0 until one is known).
int g_frame_left, g_frame_top, g_frame_right, g_frame_bottom;
// The SDL event type of a power broadcast posted from another thread (0 until registered).
std::atomic<Uint32> g_power_event{0};

// Another thread's wake-up (a power broadcast) for a wait on the display's connection: one byte
// written into this pipe ends the wait, as SDL's own wait wakes for a pushed event.
int g_wake_pipe[2] = {-1, -1};

bool OpenWakePipe()
{
    if (g_wake_pipe[0] >= 0)
        return true;
    if (pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        g_wake_pipe[0] = g_wake_pipe[1] = -1;
        return false;
    }
    return true;
}

void WakeWaiter()
{
    if (g_wake_pipe[1] >= 0)
    {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(g_wake_pipe[1], &byte, 1);
    }
}

void DrainWakePipe()
{
    char bytes[64];
    while (g_wake_pipe[0] >= 0 && read(g_wake_pipe[0], bytes, sizeof bytes) > 0)
    {
    }
}

bool EnsureVideo()
{
    // Other parts of the layer may have started SDL's video already: the window's settings are
    // made once either way (SDL reads them when it needs them).
    static bool configured = false;
    if (!configured)
    {
        configured = true;
        // The program installs its own signal handlers and minimises itself when it wants to.
        // SDL captures the pointer while a button is held, so that its positions outside the
        // window are true ones (not clamped to the window): the layer turns them into the leave
        // notification and reports no pointer event outside the client area, as a desktop window
        // without capture.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // A second press makes a double click only within the desktop's double-click rectangle
        // (4 x 4 pixels around the first press), not anywhere within SDL's default 32 pixels: a
        // click on one list row followed quickly by a double click on the next row must not pair
        // the first press of the double click with the click before it.
        SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
        OpenWakePipe();
        const Uint32 power = SDL_RegisterEvents(1);
        if (power != (Uint32)-1)
            g_power_event = power;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

Win32WindowRecord *FindById(Uint32 id)
{
    for (Win32WindowRecord *w : g_windows)
        if (w->id == id)
            return w;
    return nullptr;
}

// Events without a window (keys while no window has the keyboard focus) go to the first window:
// the program has one.
Win32WindowRecord *FindForEvent(Uint32 id)
{
    if (id == 0)
        return g_windows.empty() ? nullptr : g_windows.front();
    return FindById(id);
}

void Queue(Win32WindowRecord *w, Win32MessageKind message, intptr_t wparam, intptr_t lparam)
{
    g_queue.push_back(Win32Msg{w, message, wparam, lparam});
}

bool InsideClient(Win32WindowRecord *w, int x, int y)
{
    int width = 0, height = 0;
    SDL_GetWindowSize(w->sdl_window, &width, &height);
    return x >= 0 && y >= 0 && x < width && y < height;
}

// --- Windows destroyed by the desktop ---
// A window can be destroyed under the program (an X client destroying it, as `xdotool
// windowclose` does). The program then closes as when the user closes the window. It learns of it
// from the X server's errors about the window (SDL and the 3D device go on using it until they are
// told) or, when the window looks merely unmapped, by asking the server. Those errors are not
// errors of the program: they are ignored, and every other error goes on to the handler that was
// there before.
std::vector<unsigned long> g_gone_x_windows;
XErrorHandler g_previous_x_error_handler = nullptr;
bool g_x_error_trapped = false;

int OnXError(Display *display, XErrorEvent *error)
{
    const unsigned long id = error->resourceid;
    if (std::find(g_gone_x_windows.begin(), g_gone_x_windows.end(), id) != g_gone_x_windows.end())
        return 0;
    if (error->error_code == BadWindow || error->error_code == BadDrawable)
        for (Win32WindowRecord *w : g_windows)
            if (w->x_window && w->x_window == id)
            {
                w->gone = true;
                g_gone_x_windows.push_back(id);
                return 0;
            }
    return g_previous_x_error_handler ? g_previous_x_error_handler(display, error) : 0;
}

int TrapError(Display *, XErrorEvent *)
{
    g_x_error_trapped = true;
    return 0;
}

Display *XDisplayOf(Win32WindowRecord *w, unsigned long *x_window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w->sdl_window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    if (x_window)
        *x_window = info.info.x11.window;
    return info.info.x11.display;
}

// Learns the X window behind a new window and, once, puts the error handler in place.
void WatchXWindow(Win32WindowRecord *w)
{
    if (!XDisplayOf(w, &w->x_window))
        return;
    if (!g_previous_x_error_handler)
    {
        XErrorHandler before = XSetErrorHandler(OnXError);
        g_previous_x_error_handler = before != OnXError ? before : nullptr;
    }
}

// Asks the X server whether the window behind w still exists (it is unmapped, or gone).
void CheckXWindowStillThere(Win32WindowRecord *w)
{
    Display *display = XDisplayOf(w, nullptr);
    if (!display || !w->x_window || w->gone)
        return;
    XSync(display, False);
    if (w->gone)
        return;
    g_x_error_trapped = false;
    XErrorHandler before = XSetErrorHandler(TrapError);
    XWindowAttributes attributes;
    const Status found = XGetWindowAttributes(display, w->x_window, &attributes);
    XSync(display, False);
    XSetErrorHandler(before);
    if (!found || g_x_error_trapped)
    {
        w->gone = true;
        g_gone_x_windows.push_back(w->x_window);
    }
}

// --- The display connection lost ---
// The X server gone (the desktop session ended, a remote display dropped, the client killed by
// `xdotool windowkill`): Xlib calls its I/O error handler, which must not return (Xlib would end
// the process). The program's handler saves what it can without touching the display again, and
// the process ends here. The toolkit of the desktop boxes sets a handler of its own when it starts
// (which only ends the process): the layer puts its own back at every look for events.
Win32DisplayLostHandler g_display_lost_handler = nullptr;
XIOErrorHandler g_previous_io_error_handler = nullptr;

int OnXIOError(Display *display)
{
    static bool lost = false;
    // The save reached the display again after all: it is left at that.
    if (lost)
        _exit(1);
    lost = true;
    if (g_display_lost_handler)
    {
        g_display_lost_handler();
        _exit(0);
    }
    if (g_previous_io_error_handler)
        g_previous_io_error_handler(display);
    _exit(1);
}

void KeepIOErrorHandler()
{
    if (!g_display_lost_handler)
        return;
    XIOErrorHandler before = XSetIOErrorHandler(OnXIOError);
    if (before != OnXIOError)
        g_previous_io_error_handler = before;
}

// A window found gone asks, once, to be closed.
void QueueClosesOfGoneWindows()
{
    for (Win32WindowRecord *w : g_windows)
        if (w->gone && !w->close_sent)
        {
            w->close_sent = true;
            Queue(w, W32_MSG_CLOSE, 0, 0);
        }
}

// The pointer is outside: the one leave notification asked for, and nothing else.
void PointerLeft(Win32WindowRecord *w)
{
    if (w->track_leave)
    {
        w->track_leave = false;
        Queue(w, W32_MSG_MOUSELEAVE, 0, 0);
    }
}

void QueueKey(const SDL_KeyboardEvent &key)
{
    Win32WindowRecord *w = FindForEvent(key.windowID);
    int vk = Win32VirtualKeyFromSDLKey(key.keysym.sym);
    if (!w || vk == 0)
        return;
    bool down = key.type == SDL_KEYDOWN;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    bool system = alt || vk == W32_VK_MENU || vk == W32_VK_F10 || vk == W32_VK_F11 || vk == W32_VK_F12;
    Win32MessageKind kind =
        system ? (down ? W32_MSG_SYSKEYDOWN : W32_MSG_SYSKEYUP) : (down ? W32_MSG_KEYDOWN : W32_MSG_KEYUP);
    Queue(w, kind, vk, 0);
    // Text input gives no characters for control combinations; copy and paste need these two.
    bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    if (down && ctrl && !alt)
    {
        if (vk == 'C')
            Queue(w, W32_MSG_CHAR, 3, 0);
        else if (vk == 'V')
            Queue(w, W32_MSG_CHAR, 22, 0);
    }
}

void QueueText(const SDL_TextInputEvent &text)
{
    Win32WindowRecord *w = FindForEvent(text.windowID);
    if (!w)
        return;
    // UTF-8 to the program's 8-bit code page. A letter beyond it goes on with its Unicode number,
    // so that the control typed into can refuse it where the player sees it.
    const unsigned char *p = (const unsigned char *)text.text;
    while (*p)
    {
        unsigned code = 0;
        int extra = 0;
        if (*p < 0x80)
            code = *p;
        else if ((*p & 0xE0) == 0xC0)
            code = *p & 0x1F, extra = 1;
        else if ((*p & 0xF0) == 0xE0)
            code = *p & 0x0F, extra = 2;
        else if ((*p & 0xF8) == 0xF0)
            code = *p & 0x07, extra = 3;
        else
        {
            p++;
            continue;
        }
        p++;
        bool good = true;
        for (int i = 0; i < extra; i++)
        {
            if ((*p & 0xC0) != 0x80)
            {
                good = false;
                break;
            }
            code = (code << 6) | (*p & 0x3F);
            p++;
        }
        if (good && code >= 0x20 && code != 0x7F && code <= 0x10FFFF && !(code >= 0x80 && code < 0xA0))
            Queue(w, W32_MSG_CHAR, (intptr_t)code, 0);
    }
}

void QueueButton(const SDL_MouseButtonEvent &button)
{
    Win32WindowRecord *w = FindById(button.windowID);
    if (!w || button.which == SDL_TOUCH_MOUSEID)
        return;
    if (!InsideClient(w, button.x, button.y))
    {
        PointerLeft(w);
        return;
    }
    bool down = button.type == SDL_MOUSEBUTTONDOWN;
    intptr_t position = Win32MakeLParam(button.x, button.y);
    switch (button.button)
    {
        case SDL_BUTTON_LEFT:
            if (down && g_classes[w->class_index].double_clicks && button.clicks >= 2 &&
                button.clicks % 2 == 0)
                Queue(w, W32_MSG_LBUTTONDBLCLK, 0, position);
            else
                Queue(w, down ? W32_MSG_LBUTTONDOWN : W32_MSG_LBUTTONUP, 0, position);
            break;
        case SDL_BUTTON_RIGHT:
            Queue(w, down ? W32_MSG_RBUTTONDOWN : W32_MSG_RBUTTONUP, 0, position);
            break;
        case SDL_BUTTON_MIDDLE:
            Queue(w, down ? W32_MSG_MBUTTONDOWN : W32_MSG_MBUTTONUP, 0, position);
            break;
        default:
            break;
    }
}

void QueueWindowEvent(const SDL_WindowEvent &event)
{
    Win32WindowRecord *w = FindById(event.windowID);
    if (!w)
        return;
    int width = 0, height = 0;
    SDL_GetWindowSize(w->sdl_window, &width, &height);
    switch (event.event)
    {
        case SDL_WINDOWEVENT_EXPOSED:
            Queue(w, W32_MSG_PAINT, 0, 0);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (SDL_GetWindowFlags(w->sdl_window) & SDL_WINDOW_MAXIMIZED)
                Queue(w, W32_MSG_SIZE, W32_SIZE_MAXIMIZED, Win32MakeLParam(event.data1, event.data2));
            else
            {
                // The desktop has no separate "end of sizing": every change ends one.
                Queue(w, W32_MSG_SIZE, W32_SIZE_RESTORED, Win32MakeLParam(event.data1, event.data2));
                Queue(w, W32_MSG_EXITSIZEMOVE, 0, 0);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            Queue(w, W32_MSG_SIZE, W32_SIZE_MINIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            Queue(w, W32_MSG_SIZE, W32_SIZE_RESTORED, Win32MakeLParam(width, height));
            break;
        case SDL_WINDOWEVENT_MOVED:
            Queue(w, W32_MSG_EXITSIZEMOVE, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Queue(w, W32_MSG_ACTIVATE, 1, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Queue(w, W32_MSG_ACTIVATE, 0, 0);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            PointerLeft(w);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Queue(w, W32_MSG_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            CheckXWindowStillThere(w);
            break;
        default:
            break;
    }
}

void Translate(const SDL_Event &event)
{
    switch (event.type)
    {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            QueueKey(event.key);
            break;
        case SDL_TEXTINPUT:
            QueueText(event.text);
            break;
        case SDL_MOUSEMOTION:
        {
            Win32WindowRecord *w = FindById(event.motion.windowID);
            if (!w || event.motion.which == SDL_TOUCH_MOUSEID)
                break;
            if (!InsideClient(w, event.motion.x, event.motion.y))
                PointerLeft(w);
            else
                Queue(w, W32_MSG_MOUSEMOVE, 0, Win32MakeLParam(event.motion.x, event.motion.y));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            QueueButton(event.button);
            break;
        case SDL_MOUSEWHEEL:
        {
            Win32WindowRecord *w = FindForEvent(event.wheel.windowID);
            int notches = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                notches = -notches;
            if (w && notches != 0)
                Queue(w, W32_MSG_MOUSEWHEEL, notches * 120, 0);
            break;
        }
        case SDL_WINDOWEVENT:
            QueueWindowEvent(event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (!g_windows.empty())
                Queue(g_windows.front(), W32_MSG_POWERBROADCAST, W32_PBT_SUSPEND, 0);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (!g_windows.empty())
                Queue(g_windows.front(), W32_MSG_POWERBROADCAST, W32_PBT_RESUMEAUTOMATIC, 0);
            break;
        default:
            if (event.type == g_power_event && g_power_event != 0 && !g_windows.empty())
                Queue(g_windows.front(), W32_MSG_POWERBROADCAST, event.user.code, 0);
            break;
    }
}

bool IsLive(HWND window)
{
    for (Win32WindowRecord *w : g_windows)
        if (w == window)
            return true;
    return false;
}

void UpdateFrame(Win32WindowRecord *w)
{
    if (w->style != W32_STYLE_OVERLAPPED)
        return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(w->sdl_window, &top, &left, &bottom, &right) == 0)
    {
        g_frame_left = left, g_frame_top = top, g_frame_right = right, g_frame_bottom = bottom;
    }
}

std::string Latin1ToUtf8(const char *text)
{
    std::string out;
    for (const unsigned char *p = (const unsigned char *)text; p && *p; p++)
    {
        if (*p < 0x80)
            out += (char)*p;
        else
        {
            out += (char)(0xC0 | (*p >> 6));
            out += (char)(0x80 | (*p & 0x3F));
        }
    }
    return out;
}
} // namespace

bool Win32InitWindowing()
{
    return EnsureVideo();
}

SDL_Window *Win32WindowGetSDLWindow(HWND window)
{
    return IsLive(window) ? window->sdl_window : nullptr;
}

intptr_t Win32MakeLParam(int low, int high)
{
    return (intptr_t)(uint32_t)(((uint32_t)(uint16_t)low) | (((uint32_t)(uint16_t)high) << 16));
}

int Win32LParamLow(intptr_t lparam)
{
    return (int16_t)(uint16_t)((uint32_t)lparam & 0xFFFF);
}

int Win32LParamHigh(intptr_t lparam)
{
    return (int16_t)(uint16_t)(((uint32_t)lparam >> 16) & 0xFFFF);
}

// --- Message queue ---

namespace
{
// A wait that ran out with the display's connection empty leaves nothing for the look that
// follows it (the frame's) to read: that look takes what SDL holds without reading the socket,
// and what arrives meanwhile ends the next wait at once. So a wake from a rest reads the X
// socket once, before its wait, instead of at each of SDL's pumps.
bool g_connection_read_empty = false;
// The events SDL holds already, translated, without pumping (reading the display's connection).
bool TakeHeldEvents()
{
    bool any = false;
    SDL_Event event;
    while (g_queue.empty() && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
    {
        Translate(event);
        any = true;
    }
    return any;
}

// The X display SDL's windows are on; null for another video driver (or no window yet).
Display *WindowsDisplay()
{
    for (Win32WindowRecord *w : g_windows)
        if (Display *display = XDisplayOf(w, nullptr))
            return display;
    return nullptr;
}
} // namespace

void Win32FlushDisplay()
{
    if (Display *display = WindowsDisplay())
        XFlush(display);
}

bool Win32PeekMessage(Win32Msg *msg, bool remove)
{
    if (!msg)
        return false;
    if (g_queue.empty() && SDL_WasInit(SDL_INIT_VIDEO))
    {
        KeepIOErrorHandler();
        if (g_connection_read_empty)
        {
            g_connection_read_empty = false;
            TakeHeldEvents();
        }
        else
        {
            SDL_Event event;
            while (g_queue.empty() && SDL_PollEvent(&event))
                Translate(event);
        }
    }
    QueueClosesOfGoneWindows();
    if (g_queue.empty())
        return false;
    *msg = g_queue.front();
    if (remove)
        g_queue.pop_front();
    return true;
}

bool Win32WaitMessage(int timeout_ms)
{
    if (!g_queue.empty())
        return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    KeepIOErrorHandler();
    g_connection_read_empty = false;
    Display *display = OpenWakePipe() ? WindowsDisplay() : nullptr;
    if (!display)
    {
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, timeout_ms > 0 ? timeout_ms : 0))
            return false;
        Translate(event);
        QueueClosesOfGoneWindows();
        return true;
    }
    // What SDL or Xlib hold already (read from the connection by an earlier call, a reply's
    // wait) is taken first: the connection's descriptor would not show it. XPending sends what
    // is buffered and reads the connection once. Data that makes no event (a reply, an event
    // SDL drops) does not end the wait.
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(timeout_ms > 0 ? timeout_ms : 0);
    for (;;)
    {
        if (TakeHeldEvents())
            break;
        if (XPending(display) > 0)
        {
            SDL_PumpEvents();
            if (TakeHeldEvents())
                break;
        }
        const Uint64 now = SDL_GetTicks64();
        const int left = now < deadline ? static_cast<int>(deadline - now) : 0;
        // A request to stop (its descriptor stays readable, and the signal breaks the wait) ends
        // the wait as its time would: the loop that waits looks at the request.
        pollfd watched[3] = {{ConnectionNumber(display), POLLIN, 0},
                             {g_wake_pipe[0], POLLIN, 0},
                             {Win32GetStopDescriptor(), POLLIN, 0}};
        const int ready = poll(watched, 3, left);
        if (ready == 0)
        {
            g_connection_read_empty = true;
            return false;
        }
        if ((ready < 0 && errno == EINTR) || (watched[2].revents & POLLIN) || Win32GetStopRequest())
            return false;
        DrainWakePipe();
        // Readable, an error or a hang-up: SDL's pump reads it (a lost display reaches the I/O
        // error handler there).
        SDL_PumpEvents();
        if (TakeHeldEvents())
            break;
        if (SDL_GetTicks64() >= deadline)
            return !g_queue.empty();
    }
    QueueClosesOfGoneWindows();
    return true;
}

intptr_t Win32DispatchMessage(const Win32Msg *msg)
{
    if (!msg || !IsLive(msg->window))
        return 0;
    Win32WindowProc proc = g_classes[msg->window->class_index].proc;
    if (!proc)
        return Win32DefWindowProc(msg->window, msg->message, msg->wparam, msg->lparam);
    return proc(msg->window, msg->message, msg->wparam, msg->lparam);
}

intptr_t Win32DefWindowProc(HWND window, Win32MessageKind message, intptr_t wparam, intptr_t lparam)
{
    if (message == W32_MSG_CLOSE && IsLive(window))
        Win32DestroyWindow(window);
    return 0;
}

void Win32SetDisplayLostHandler(Win32DisplayLostHandler handler)
{
    g_display_lost_handler = handler;
    KeepIOErrorHandler();
}

bool Win32IsWindowGone(HWND window)
{
    return IsLive(window) && window->gone;
}

void Win32PostQuitMessage(int code)
{
    g_queue.push_back(Win32Msg{nullptr, W32_MSG_QUIT, code, 0});
}

void Win32PostMessage(HWND window, Win32MessageKind message, intptr_t wparam, intptr_t lparam)
{
    g_queue.push_back(Win32Msg{window, message, wparam, lparam});
}

bool Win32PostPowerBroadcast(int event)
{
    // SDL's queue takes events from any thread and wakes a pump waiting for one.
    if (g_power_event == 0 || !SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    SDL_Event posted{};
    posted.type = g_power_event;
    posted.user.code = event;
    if (SDL_PushEvent(&posted) != 1)
        return false;
    WakeWaiter();
    return true;
}

// --- Classes and windows ---

int Win32RegisterClass(const Win32WindowClass *window_class)
{
    if (!window_class || !window_class->name || !window_class->name[0])
        return W32_REGISTER_FAILED;
    for (const RegisteredClass &c : g_classes)
        if (c.name == window_class->name)
            return W32_REGISTER_EXISTS;
    g_classes.push_back(RegisteredClass{window_class->name, window_class->proc, window_class->double_clicks,
                                        window_class->icon_file ? window_class->icon_file : ""});
    return W32_REGISTER_OK;
}

HWND Win32CreateWindow(const char *class_name, const char *title, Win32WindowStyle style, int x, int y,
                       int width, int height)
{
    if (!class_name)
        return nullptr;
    int class_index = -1;
    for (size_t i = 0; i < g_classes.size(); i++)
        if (g_classes[i].name == class_name)
            class_index = (int)i;
    if (class_index < 0 || width <= 0 || height <= 0 || !EnsureVideo())
        return nullptr;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    int client_x = SDL_WINDOWPOS_UNDEFINED, client_y = SDL_WINDOWPOS_UNDEFINED;
    int client_w = width, client_h = height;
    if (style == W32_STYLE_OVERLAPPED)
    {
        flags |= SDL_WINDOW_RESIZABLE;
        client_w = width - g_frame_left - g_frame_right;
        client_h = height - g_frame_top - g_frame_bottom;
        if (x != W32_DEFAULT_POSITION)
            client_x = x + g_frame_left;
        if (y != W32_DEFAULT_POSITION)
            client_y = y + g_frame_top;
    }
    else
        flags |= SDL_WINDOW_FULLSCREEN;
    if (client_w < 1)
        client_w = 1;
    if (client_h < 1)
        client_h = 1;

    // The 3D device presents into this window: a double-buffered colour buffer, without depth or
    // stencil (the device draws into a picture of its own, which has them).
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Win32UseTwoDrawingThreads();
    std::string utf8_title = Latin1ToUtf8(title ? title : "");
    SDL_Window *sdl_window =
        SDL_CreateWindow(utf8_title.c_str(), client_x, client_y, client_w, client_h, flags);
    if (!sdl_window)
    {
        SDL_GL_ResetAttributes();
        sdl_window = SDL_CreateWindow(utf8_title.c_str(), client_x, client_y, client_w, client_h, flags);
    }
    // The window's OpenGL is set up and holds the driver: a loading ahead of it has done its work.
    Win32FinishGraphicsDriverAhead();
    if (!sdl_window)
        return nullptr;

    bool has_icon = false;
    const std::string &icon_file = g_classes[class_index].icon_file;
    if (!icon_file.empty())
        if (SDL_Surface *icon = IMG_Load(icon_file.c_str()))
        {
            SDL_SetWindowIcon(sdl_window, icon);
            SDL_FreeSurface(icon);
            has_icon = true;
        }
    Win32WindowRecord *w =
        new Win32WindowRecord{sdl_window, SDL_GetWindowID(sdl_window), class_index, style, false, has_icon, false, false, 0};
    g_windows.push_back(w);
    WatchXWindow(w);
    UpdateFrame(w);
    return w;
}

bool Win32DestroyWindow(HWND window)
{
    if (!IsLive(window))
        return false;
    Win32WindowProc proc = g_classes[window->class_index].proc;
    if (proc)
        proc(window, W32_MSG_DESTROY, 0, 0);
    // The procedure may have destroyed it again.
    if (!IsLive(window))
        return true;
    for (size_t i = 0; i < g_windows.size(); i++)
        if (g_windows[i] == window)
        {
            g_windows.erase(g_windows.begin() + (long)i);
            break;
        }
    for (auto it = g_queue.begin(); it != g_queue.end();)
        it = it->window == window ? g_queue.erase(it) : it + 1;
    SDL_DestroyWindow(window->sdl_window);
    delete window;
    return true;
}

bool Win32IsWindow(HWND window)
{
    return IsLive(window);
}

bool Win32WindowHasIcon(HWND window)
{
    return IsLive(window) && window->has_icon;
}

bool Win32SetWindowText(HWND window, const char *title)
{
    if (!IsLive(window))
        return false;
    // The same title again is left alone: SDL hands every title to the window manager (X
    // properties changed and flushed), and a new deal names its game again each time.
    const std::string utf8 = Latin1ToUtf8(title ? title : "");
    const char *shown = SDL_GetWindowTitle(window->sdl_window);
    if (shown && utf8 == shown)
        return true;
    SDL_SetWindowTitle(window->sdl_window, utf8.c_str());
    return true;
}

bool Win32GetClientRect(HWND window, Win32Rect *rect)
{
    if (!IsLive(window) || !rect)
        return false;
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdl_window, &width, &height);
    *rect = Win32Rect{0, 0, width, height};
    return true;
}

bool Win32GetWindowRect(HWND window, Win32Rect *rect)
{
    if (!IsLive(window) || !rect)
        return false;
    UpdateFrame(window);
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window->sdl_window, &x, &y);
    SDL_GetWindowSize(window->sdl_window, &width, &height);
    if (window->style == W32_STYLE_OVERLAPPED)
        *rect = Win32Rect{x - g_frame_left, y - g_frame_top, x + width + g_frame_right,
                          y + height + g_frame_bottom};
    else
        *rect = Win32Rect{x, y, x + width, y + height};
    return true;
}

bool Win32AdjustWindowRect(Win32Rect *rect, Win32WindowStyle style)
{
    if (!rect)
        return false;
    if (style == W32_STYLE_OVERLAPPED)
    {
        rect->left -= g_frame_left;
        rect->top -= g_frame_top;
        rect->right += g_frame_right;
        rect->bottom += g_frame_bottom;
    }
    return true;
}

bool Win32SetWindowStyle(HWND window, Win32WindowStyle style)
{
    if (!IsLive(window))
        return false;
    window->style = style;
    if (style == W32_STYLE_POPUP)
        return SDL_SetWindowFullscreen(window->sdl_window, SDL_WINDOW_FULLSCREEN) == 0;
    bool ok = SDL_SetWindowFullscreen(window->sdl_window, 0) == 0;
    SDL_SetWindowBordered(window->sdl_window, SDL_TRUE);
    SDL_SetWindowResizable(window->sdl_window, SDL_TRUE);
    return ok;
}

bool Win32MinimizeWindow(HWND window)
{
    if (!IsLive(window))
        return false;
    SDL_MinimizeWindow(window->sdl_window);
    return true;
}

bool Win32RestoreWindow(HWND window)
{
    if (!IsLive(window))
        return false;
    SDL_RestoreWindow(window->sdl_window);
    return true;
}

bool Win32IsMinimized(HWND window)
{
    return IsLive(window) && (SDL_GetWindowFlags(window->sdl_window) & SDL_WINDOW_MINIMIZED) != 0;
}

bool Win32ClientToScreen(HWND window, int *x, int *y)
{
    if (!IsLive(window) || !x || !y)
        return false;
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window->sdl_window, &wx, &wy);
    *x += wx;
    *y += wy;
    return true;
}

bool Win32ScreenToClient(HWND window, int *x, int *y)
{
    if (!IsLive(window) || !x || !y)
        return false;
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window->sdl_window, &wx, &wy);
    *x -= wx;
    *y -= wy;
    return true;
}

bool Win32TrackMouseLeave(HWND window)
{
    if (!IsLive(window))
        return false;
    window->track_leave = true;
    return true;
}

bool Win32GetScreenSize(int *width, int *height)
{
    if (!EnsureVideo())
        return false;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return false;
    if (width)
        *width = mode.w;
    if (height)
        *height = mode.h;
    return true;
}
