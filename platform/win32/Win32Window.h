#pragma once
// The platform window that stands where the engine expects a window handle.
// One window record per top-level window; the 3D device draws into its OpenGL surface.
//
// The layer turns the SDL event stream into window messages that a registered window
// procedure receives, in the order the events arrived. It reports failures only by its
// return values.

#include <stdint.h>

struct SDL_Window;

struct Win32WindowRecord;
typedef Win32WindowRecord *HWND;

// The SDL window behind a handle (null for a null handle). For the 3D device only.
SDL_Window *Win32WindowGetSDLWindow(HWND window);

// --- Messages ---

enum Win32MessageKind
{
    W32_MSG_NONE = 0,
    W32_MSG_DESTROY,        // sent by Win32DestroyWindow before the window goes
    W32_MSG_SIZE,           // wparam: W32_SIZE_*; lparam: client width (low word), height (high word)
    W32_MSG_ACTIVATE,       // wparam: 0 inactive, 1 active
    W32_MSG_PAINT,          // the window needs drawing
    W32_MSG_CLOSE,          // the user asked to close the window; the default destroys it
    W32_MSG_KEYDOWN,        // wparam: virtual-key code (repeats while held)
    W32_MSG_KEYUP,          // wparam: virtual-key code
    W32_MSG_CHAR,           // wparam: character code (ISO 8859-1; above 0xFF a Unicode letter beyond it)
    W32_MSG_SYSKEYDOWN,     // Alt, F10, F11, F12 and any key while Alt is held
    W32_MSG_SYSKEYUP,       //
    W32_MSG_MOUSEMOVE,      // lparam: client x (signed low word), y (signed high word)
    W32_MSG_LBUTTONDOWN,    // lparam as for W32_MSG_MOUSEMOVE
    W32_MSG_LBUTTONUP,      //
    W32_MSG_LBUTTONDBLCLK,  // second press of a double click, for classes that ask for them
    W32_MSG_RBUTTONDOWN,    //
    W32_MSG_RBUTTONUP,      //
    W32_MSG_MBUTTONDOWN,    //
    W32_MSG_MBUTTONUP,      //
    W32_MSG_MOUSEWHEEL,     // wparam: signed wheel delta, 120 a notch, positive away from the user
    W32_MSG_POWERBROADCAST, // wparam: W32_PBT_*
    W32_MSG_EXITSIZEMOVE,   // a move or a size change of the window has ended
    W32_MSG_MOUSELEAVE,     // the pointer left the client area (once per Win32TrackMouseLeave)
    W32_MSG_QUIT,           // posted by Win32PostQuitMessage; never dispatched
};

enum
{
    W32_SIZE_RESTORED = 0,
    W32_SIZE_MINIMIZED = 1,
    W32_SIZE_MAXIMIZED = 2,
};

enum
{
    W32_PBT_SUSPEND = 1,
    W32_PBT_RESUMEAUTOMATIC = 2,
};

struct Win32Msg
{
    HWND window;
    Win32MessageKind message;
    intptr_t wparam;
    intptr_t lparam;
};

typedef intptr_t (*Win32WindowProc)(HWND window, Win32MessageKind message, intptr_t wparam, intptr_t lparam);

// Packs and unpacks two signed 16-bit values as the position and size messages carry them.
intptr_t Win32MakeLParam(int low, int high);
int Win32LParamLow(intptr_t lparam);
int Win32LParamHigh(intptr_t lparam);

// Takes the next message (removing it when remove is set). False when none is pending.
// Pending SDL events are translated on the way; events of windows that are gone are dropped.
bool Win32PeekMessage(Win32Msg *msg, bool remove);
// Waits up to timeout_ms for the next event of the desktop (input, a window exposed or changed, a
// wake-up posted by another thread); it is translated and queued. True when a message is queued
// or an event arrived (even one that makes no message), false when the time ran out.
bool Win32WaitMessage(int timeout_ms);
// Sends what the window layer's display connection holds unsent (a request made for the windows
// outside the message loop, such as taking the clipboard, reaches the X server at once).
void Win32FlushDisplay();
// Calls the window procedure of the message's window; 0 when the window is gone or has none.
intptr_t Win32DispatchMessage(const Win32Msg *msg);
// What the system does with a message the window procedure does not handle itself:
// a close request destroys the window; everything else is ignored.
intptr_t Win32DefWindowProc(HWND window, Win32MessageKind message, intptr_t wparam, intptr_t lparam);
// What the program does when the connection to the display is lost (the X server gone): it must
// not reach the display again; the process ends (code 0) when it returns. Null: the process ends
// (code 1) as Xlib would end it.
typedef void (*Win32DisplayLostHandler)();
void Win32SetDisplayLostHandler(Win32DisplayLostHandler handler);
// Whether the desktop destroyed the window under the program (not asked by the user).
bool Win32IsWindowGone(HWND window);
// Queues the quit message for the thread.
void Win32PostQuitMessage(int code);
// Queues a message for a window (dispatched by the next pumps, in order).
void Win32PostMessage(HWND window, Win32MessageKind message, intptr_t wparam, intptr_t lparam);
// Posts a power broadcast (W32_PBT_*) from any thread: the first window receives it through the
// queue as the desktop's own, and a pump waiting for messages wakes. False while the windowing
// system is not started.
bool Win32PostPowerBroadcast(int event);

// --- Window classes and windows ---

// Starts the windowing system with the layer's settings (done by the first window at the latest;
// call it before anything else of the layer starts SDL's video). False when there is no display.
bool Win32InitWindowing();

struct Win32WindowClass
{
    const char *name;
    Win32WindowProc proc;
    bool double_clicks; // a quick second left press arrives as W32_MSG_LBUTTONDBLCLK
    // A picture file (png, bmp ...) that every window of the class shows as its icon in the
    // frame and the task bar; null or unreadable: the desktop's default icon.
    const char *icon_file = nullptr;
};

enum
{
    W32_REGISTER_OK = 1,
    W32_REGISTER_FAILED = 0,
    W32_REGISTER_EXISTS = -1,
};
// Registers a class by name; a second registration of the same name answers W32_REGISTER_EXISTS.
int Win32RegisterClass(const Win32WindowClass *window_class);

enum Win32WindowStyle
{
    W32_STYLE_OVERLAPPED = 1, // a framed, resizable desktop window
    W32_STYLE_POPUP = 2,      // a frameless window that covers the screen
};

// Position of a window the system places itself.
#define W32_DEFAULT_POSITION (-0x7fff)

struct Win32Rect
{
    int left, top, right, bottom;
};

// Creates and shows a window of a registered class. For the overlapped style x, y, width and
// height give the outer rectangle (frame included); for the popup style the screen mode
// width x height is taken. Null when the class is unknown or the window cannot be made.
HWND Win32CreateWindow(const char *class_name, const char *title, Win32WindowStyle style, int x, int y,
                       int width, int height);
// Sends W32_MSG_DESTROY to the window procedure, then destroys the window. False for a bad handle.
bool Win32DestroyWindow(HWND window);
bool Win32IsWindow(HWND window);
// The title is 8-bit text (ISO 8859-1).
bool Win32SetWindowText(HWND window, const char *title);
// Whether the window shows an icon of its own (its class's icon file was read).
bool Win32WindowHasIcon(HWND window);
// The client area: (0, 0) to its width and height.
bool Win32GetClientRect(HWND window, Win32Rect *rect);
// The outer rectangle in screen coordinates (frame included where the frame is known).
bool Win32GetWindowRect(HWND window, Win32Rect *rect);
// Grows a client rectangle by the frame of the style.
bool Win32AdjustWindowRect(Win32Rect *rect, Win32WindowStyle style);
// Applies a style to an existing window: the popup style switches to full screen at the window's
// size, the overlapped style back to a desktop window.
bool Win32SetWindowStyle(HWND window, Win32WindowStyle style);
bool Win32MinimizeWindow(HWND window);
bool Win32RestoreWindow(HWND window);
bool Win32IsMinimized(HWND window);
// Client position to screen position and back.
bool Win32ClientToScreen(HWND window, int *x, int *y);
bool Win32ScreenToClient(HWND window, int *x, int *y);
// Asks for one W32_MSG_MOUSELEAVE when the pointer next leaves the client area.
bool Win32TrackMouseLeave(HWND window);

// The desktop's size, for full-screen windows.
bool Win32GetScreenSize(int *width, int *height);
