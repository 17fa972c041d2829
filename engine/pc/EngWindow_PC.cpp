// The desktop half of the main window: the window class and window, the message handler that
// turns window messages into input events and state changes, the message pumps, mouse tracking
// outside the window and the cursors.

#include "engine/pc/EngWindow.h"
#include "engine/pc/EngKeyStates.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMath.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngTexture.h"
#include "engine/pc/EngWindowDevice.h"
#include "platform/win32/Win32DriverAhead.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Process.h"
#include "platform/nativeui/NativeUI.h"
#include "platform/win32/Win32Window.h"

// The program's icon, in the program's folder (written with the data).
#define ENG_WINDOW_ICON_FILE "Data/Main/Icon.png"

#include <stdlib.h>
#include <string.h>
#include <string>
#include <thread>

namespace
{
// Carries desktop messages to the one window recorded in eng_main_window and turns them into key
// states, window state and input events for the program that owns it. The pumps near the end take
// messages off the queue and dispatch them, which brings them back through this procedure into
// HandleWindowMessage_PC. For keys and single button presses that handler writes the shared
// EngKeyStates table before it tells the program. It also keeps the flags that TrackMouse_PC and
// the cursor code rely on while the pointer is outside. CreateWindow_PC comes before the rest, as
// the steps that act on the window do nothing without m_hwnd.
intptr_t EngWindowProc_PC(HWND hwnd, Win32MessageKind message, intptr_t wparam, intptr_t lparam)
{
    if (eng_main_window)
        return eng_main_window->HandleWindowMessage_PC(hwnd, message, wparam, lparam);
    return Win32DefWindowProc(hwnd, message, wparam, lparam);
}

// Passes an event on only while the given program is still the main one, so a message that arrives
// when eng_main_program has been cleared or replaced is dropped. A null program is dropped too,
// which lets the handler call this without a test.
void Input(EngProgram *program, _EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2)
{
    if (program && eng_main_program == program)
        program->InputCB(type, p1, p2);
}

// Packs whole numbers into the i members. Mouse moves fill the f members instead, so the receiver
// has to choose the member by the event type.
void InputInts(EngProgram *program, _EngDesktopInputType type, int a, int b)
{
    EngInputParm1 p1;
    EngInputParm2 p2;
    p1.i = a;
    p2.i = b;
    Input(program, type, p1, p2);
}

// The display is gone under the program: what it holds is saved without reaching the display,
// and the platform layer ends the process.
void DisplayLost()
{
    DebugError(ENG_FUNC, "The connection to the display was lost: saving and ending.");
    // The program's callback runs on the main thread only; when the loss is noticed on another
    // thread, the saving is passed over.
    if (eng_main_program && EngMainIsThisTheMainThread())
        eng_main_program->DisplayLostCB();
    DebugNoteWithName(ENG_FUNC, "Exiting.");
}

// Called after Input, so the program already has the event when it is asked for a tick. The same
// test for the main program applies.
void RequestTick(EngProgram *program, char is_mouse)
{
    if (program && eng_main_program == program)
        program->RequestTickOnInputEvent(is_mouse);
}

// Asks for the button's state at this moment instead of relying on messages. A negative result has
// the top bit set, which means held; 2 and 0 are the marks that EngKeyStates uses for held and
// released.
EngUInt8 ButtonState(int virtual_key)
{
    return Win32GetAsyncKeyState(virtual_key) < 0 ? 2 : 0;
}

// The system's sleep and wake, as the login manager announces them on the system bus, arrive as
// the desktop's power broadcasts. The watch starts with the first window, where a system bus can
// be there (elsewhere nothing happens), on a thread of its own: the desktop module is loaded and
// the bus is asked meanwhile. The end of the process waits for that thread, never for the bus's
// later signals.
void NotifySystemSleep(bool sleeping)
{
    // The change is posted as a message, so PowerSuspendOrResume is called from the window's
    // message handler and not from the thread that noticed the change.
    Win32PostPowerBroadcast(sleeping ? W32_PBT_SUSPEND : W32_PBT_RESUMEAUTOMATIC);
}

std::thread sleep_watch_starter;

// Waits for the starter if it was ever launched. The joinable test covers a process in which the
// thread object stayed empty.
void JoinSleepWatchStarter()
{
    if (sleep_watch_starter.joinable())
        sleep_watch_starter.join();
}

void WatchSystemSleep()
{
    static bool started = false;
    if (started)
        return;
    // Marked before the bus is looked for, so a system without one is asked once and not again
    // with every new window.
    started = true;
    if (!NativeUIHasSystemBus())
        return;
    // Exit handlers run in reverse order of registration, so this join comes before the destructor
    // of the static thread object. Destroying a std::thread that is still joinable would end the
    // process through std::terminate.
    std::atexit(JoinSleepWatchStarter);
    sleep_watch_starter = std::thread(
        []
        {
            char why[512] = "";
            if (NativeUIWatchSleep(NotifySystemSleep, why, sizeof(why)))
                DebugNote("The system's sleep and wake are watched on the system bus.");
            else
                DebugNote("The system's sleep and wake are not watched: %s.", why);
        });
}

// The system cursor is governed by a counter, not a switch, so the call is repeated until the sign
// is right. From -1, showing steps to 0 and then to 1 and stops; hiding from 1 steps to 0 and then
// to -1. The limit of 100 keeps a counter that does not move from holding the program here.
void ShowSystemCursorUntil(bool show)
{
    for (int i = 0; i < 100; i++)
    {
        int counter = Win32ShowCursor(show);
        if (show ? counter > 0 : counter < 0)
            break;
    }
}
} // namespace

// Only forgets the handle and does not destroy a window, so it belongs where no window is held;
// DestroyWindow_PC is the one that closes it.
void EngWindow::ResetPlatformVars_PC()
{
    m_hwnd = nullptr;
    m_window_style = 0;
    memset(m_saved_rect, 0, sizeof(m_saved_rect));
    m_saved_rect_valid = false;
    m_minimised = false;
    m_size_state = 0;
    // Starting as outside makes the first mouse move count as an entry, which reads the buttons
    // afresh and asks for the leave message.
    m_pointer_outside = true;
    m_last_cursor_x = 0;
    m_last_cursor_y = 0;
    m_left_held_when_leaving = false;
    m_button_released_outside = false;
    m_last_double_click_time = 0;
}

// --- Window ---

char EngWindow::CreateWindow_PC(_EngCreateWindowParms parms)
{
    // Messages are routed through a single global window, so a second one could not be told apart
    // from the first.
    if (eng_main_window)
    {
        EngMiscShowPopupMessage((_EngMiscPopupType)3, "CreateWindow", "More than one window not supported");
        return false;
    }
    // The windowing system takes its settings before the desktop is asked about its work area.
    Win32InitWindowing();
    // The desktop's executables carry no icon: the program's icon is a picture of its data,
    // beside the program.
    std::string icon_file;
    char folder[1024];
    if (Win32GetProgramFolder(folder, sizeof(folder)))
        icon_file = std::string(folder) + "/" + ENG_WINDOW_ICON_FILE;
    // If the program's folder can't be found, icon_file stays empty and the class is registered
    // with no icon; the window is still made. The string has to live until the registration below,
    // because the class holds only a pointer into it.
    Win32WindowClass window_class = {parms.class_name, EngWindowProc_PC, parms.double_clicks != 0,
                                     icon_file.empty() ? nullptr : icon_file.c_str()};
    if (Win32RegisterClass(&window_class) == W32_REGISTER_FAILED)
    {
        EngMiscShowPopupMessage((_EngMiscPopupType)3, "CreateWindow", "Register Class Failed");
        return false;
    }
    // Has to come before the window is made, because the create call below picks popup or
    // overlapped from m_window_style.
    SetWindowStyle(parms.windowed, parms.width, parms.height, parms.bits_per_pixel, parms.anti_alias, true);

    int left = W32_DEFAULT_POSITION, top = W32_DEFAULT_POSITION;
    int outer_w = parms.width, outer_h = parms.height;
    if (parms.windowed)
    {
        int area_x = 0, area_y = 0, area_w = 0, area_h = 0;
        EngMiscGetDesktopArea(&area_x, &area_y, &area_w, &area_h, true);
        int client_w = parms.width, client_h = parms.height;
        // The client size is limited first and the framed size again below. With a work area of
        // 1920 by 1040 and a request for 1920 by 1080, the client becomes 1920 by 1040; if the
        // frame adds 16 and 39, the outer size of 1936 by 1079 is cut back to 1920 by 1040. An
        // area size of 0 sets no limit.
        if (area_w > 0 && client_w > area_w)
            client_w = area_w;
        if (area_h > 0 && client_h > area_h)
            client_h = area_h;
        Win32Rect rect = {0, 0, client_w, client_h};
        Win32AdjustWindowRect(&rect, W32_STYLE_OVERLAPPED);
        outer_w = rect.right - rect.left;
        outer_h = rect.bottom - rect.top;
        if (area_w > 0 && outer_w > area_w)
            outer_w = area_w;
        if (area_h > 0 && outer_h > area_h)
            outer_h = area_h;
        // One negative coordinate is enough to centre the window on both axes. In a work area that
        // starts at 0 and is 1920 wide, an outer width of 800 gives left = 960 - 400 = 560. Adding
        // area_x and area_y keeps it clear of panels at the left or top edge.
        if (parms.x < 0 || parms.y < 0)
        {
            left = area_x + area_w / 2 - outer_w / 2;
            top = area_y + area_h / 2 - outer_h / 2;
        }
        else
        {
            left = parms.x;
            top = parms.y;
        }
    }
    m_hwnd = Win32CreateWindow(parms.class_name, m_title,
                               m_window_style == W32_STYLE_POPUP ? W32_STYLE_POPUP : W32_STYLE_OVERLAPPED,
                               left, top, outer_w, outer_h);
    if (!m_hwnd)
    {
        EngMiscShowPopupMessage((_EngMiscPopupType)3, "CreateWindow", "CreateWindow() Failed");
        return false;
    }
    Win32SetDisplayLostHandler(DisplayLost);
    int width = parms.width, height = parms.height;
    // The frame and the limits above can leave a client area smaller than the one asked for, so
    // the screen size is taken from the real window. Full screen, or a failed query, keeps the
    // requested size.
    if (parms.windowed)
    {
        Win32Rect client;
        if (Win32GetClientRect(m_hwnd, &client))
        {
            width = client.right - client.left;
            height = client.bottom - client.top;
        }
    }
    SetScreenSize(parms.windowed ? 1 : 0, width, height, parms.bits_per_pixel, parms.anti_alias);
    WatchSystemSleep();
    return true;
}

// Destroying the window brings W32_MSG_DESTROY to the handler, which asks the program to quit
// unless m_changing_modes is set. The saved rectangle is dropped as well, so GetWindowPosition_PC
// reports no position afterwards.
void EngWindow::DestroyWindow_PC()
{
    if (m_hwnd)
        Win32DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
    m_window_style = 0;
    m_saved_rect_valid = false;
    Minimise(-1);
}

void EngWindow::ShowTitle_PC()
{
    if (m_hwnd)
        Win32SetWindowText(m_hwnd, m_title);
}

// Keeps the outer edges in screen coordinates, so the position can still be given once the handle
// is gone. If the query fails, the last good rectangle stays.
void EngWindow::SaveWindowRect_PC()
{
    Win32Rect rect;
    if (m_hwnd && Win32GetWindowRect(m_hwnd, &rect))
    {
        m_saved_rect[0] = rect.left;
        m_saved_rect[1] = rect.top;
        m_saved_rect[2] = rect.right;
        m_saved_rect[3] = rect.bottom;
        m_saved_rect_valid = true;
    }
}

// Compares the client area with the current screen size and resizes only on a difference, unless
// force asks for it anyway. A width or height of zero, as a minimised window can have, never
// reaches Resize.
void EngWindow::CheckClientSize_PC(char force)
{
    Win32Rect client;
    if (!m_hwnd || !Win32GetClientRect(m_hwnd, &client))
        return;
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    if (width > 0 && height > 0 &&
        (force || width != eng_main_screen_width || height != eng_main_screen_height))
        Resize(width, height);
}

// Always records the wanted style, but touches a live window only when style_only is off. The
// popup style is put on an existing window for the DX9 device type alone.
char EngWindow::SetWindowStyle_PC(char windowed, int width, int height, int bits_per_pixel, int anti_alias,
                                  char style_only)
{
    if (windowed)
    {
        m_window_style = W32_STYLE_OVERLAPPED;
        // State 2 lasts only while the handler deals with a maximise. Should its forced resize
        // lead back here, the style of the window being maximised is left alone.
        if (m_hwnd && !style_only && m_size_state != 2)
            Win32SetWindowStyle(m_hwnd, W32_STYLE_OVERLAPPED);
    }
    else
    {
        m_window_style = W32_STYLE_POPUP;
        if (eng_main_device_type == ENG_DEVICE_TYPE_DX9 && !style_only && m_hwnd)
        {
            Win32RestoreWindow(m_hwnd);
            Win32SetWindowStyle(m_hwnd, W32_STYLE_POPUP);
        }
    }
    return true;
}

void EngWindow::Minimise_PC(char windowed)
{
    if (!windowed && eng_main_device_type == ENG_DEVICE_TYPE_DX9 && m_hwnd)
        Win32MinimizeWindow(m_hwnd);
}

// Gives the live position in windowed mode, or the saved one once the handle is gone. Otherwise
// both values are -1 and the result is false. Either pointer may be null.
char EngWindow::GetWindowPosition_PC(int *x, int *y)
{
    int px = -1, py = -1;
    char ok = false;
    Win32Rect rect;
    if (eng_main_windowed && m_hwnd && Win32GetWindowRect(m_hwnd, &rect))
    {
        px = rect.left, py = rect.top, ok = true;
    }
    else if (eng_main_windowed && !m_hwnd && m_saved_rect_valid)
    {
        px = m_saved_rect[0], py = m_saved_rect[1], ok = true;
    }
    if (x)
        *x = px;
    if (y)
        *y = py;
    return ok;
}

// --- Cursors ---

void EngWindow::SetCursorPosition_PC(float x, float y)
{
    int sx, sy;
    if (eng_main_windowed)
    {
        Win32Rect rect;
        if (!m_hwnd || !Win32GetWindowRect(m_hwnd, &rect))
            return;
        sx = (int)(rect.left + x * (float)(rect.right - rect.left) / 640.0f);
        sy = (int)(rect.top + y * (float)(rect.bottom - rect.top) / 480.0f);
    }
    else
    {
        // Input is on the virtual screen of 640 by 480. On a screen of 1920 by 1080, the point
        // (320, 240) becomes (960, 540).
        sx = (int)(x * (float)eng_main_screen_width / 640.0f);
        sy = (int)(y * (float)eng_main_screen_height / 480.0f);
    }
    Win32SetCursorPos(sx, sy);
}

// In windowed mode the result is relative to the client area, the same units that mouse move
// messages carry, so TrackMouse_PC can send it as an ordinary move.
void EngWindow::GetCursorPosition_PC(int *x, int *y)
{
    int px = 0, py = 0;
    Win32GetCursorPos(&px, &py);
    if (eng_main_windowed && m_hwnd)
        Win32ScreenToClient(m_hwnd, &px, &py);
    if (x)
        *x = px;
    if (y)
        *y = py;
}

// The flag records that a pointer is wanted. While a texture cursor is active the system cursor is
// left alone here, and the flag decides whether TextureCursorLeavingWindowCB_PC may switch it.
void EngWindow::ShowCursor_PC()
{
    m_system_cursor_shown = true;
    if (!m_texture_cursor.active)
        ShowSystemCursorUntil(true);
}

void EngWindow::HideCursor_PC()
{
    m_system_cursor_shown = false;
    if (!m_texture_cursor.active)
        ShowSystemCursorUntil(false);
}

char EngWindow::SetupTextureCursor_PC(const char *file, char load_flag_1, char load_flag_2, int width,
                                      int height, char use_interface_scale, int hot_x, int hot_y)
{
    // Refused before anything is stored, so a cursor set up earlier stays as it was.
    if (!file || !file[0] || strlen(file) >= 256)
    {
        DebugError(ENG_FUNC, "Invalid Filename");
        return false;
    }
    EngSafeStrcpy(m_texture_cursor.file, file, sizeof(m_texture_cursor.file));
    m_texture_cursor.load_flag_1 = load_flag_1;
    m_texture_cursor.load_flag_2 = load_flag_2;
    m_texture_cursor.width = width;
    m_texture_cursor.height = height;
    m_texture_cursor.use_interface_scale = use_interface_scale;
    m_texture_cursor.hot_x = hot_x;
    m_texture_cursor.hot_y = hot_y;
    // The texture takes the system cursor's place inside the window, so the system one is hidden
    // now. EngWindowDrawTextureCursor still draws nothing until the texture is there and ready.
    ShowSystemCursorUntil(false);
    m_texture_cursor.system_cursor_hidden_for_it = true;
    m_texture_cursor.active = true;
    return true;
}

// Swaps the two pointers at the window's edge: the system cursor appears when the pointer leaves
// and is hidden again when it returns. Nothing is switched if the program has hidden its cursor.
void EngWindow::TextureCursorLeavingWindowCB_PC(char leaving)
{
    DebugNoteWithName(ENG_FUNC, "%d", (int)leaving);
    m_texture_cursor.pointer_outside = leaving;
    if (m_texture_cursor.active && m_system_cursor_shown)
        ShowSystemCursorUntil(leaving != 0);
}

// Draws only while the pointer is inside, since outside the system cursor is shown in its place.
// The device is tested first, so this can be called before one is created.
void EngWindowDrawTextureCursor()
{
    EngWindow *window = eng_main_window;
    if (!window || !window->IsDeviceCreated())
        return;
    _EngWindowTextureCursor *cursor = window->GetTextureCursor();
    if (!cursor->active || !cursor->texture || !cursor->texture->IsOk() || !window->IsSystemCursorShown() ||
        cursor->pointer_outside)
        return;
    EngWindowDeviceGetOps()->draw_texture_cursor(window->GetDevice(), cursor);
}

// --- Mouse tracking outside the window ---

void EngWindow::TrackMouse_PC()
{
    // Mouse messages stop once the pointer is outside, so this polls instead. An inactive window
    // does not follow the pointer.
    if (!m_pointer_outside || !m_active)
        return;
    // The release of a button outside the window brings no message here, so a drag would otherwise
    // seem to go on. The key state is cleared and the mark is left for its reader.
    if (m_left_held_when_leaving && Win32GetAsyncKeyState(W32_VK_LBUTTON) >= 0)
    {
        EngKeyStates[W32_VK_LBUTTON] = 0;
        m_button_released_outside = true;
        // Once: the reader clears the mark, and the release must not be reported again.
        m_left_held_when_leaving = false;
    }
    int x = 0, y = 0;
    GetCursorPosition_PC(&x, &y);
    // Only a changed position is sent, or an idle pointer would ask for a tick at every poll.
    // Values can be negative: 10 pixels left of the client area gives x = -10.
    if (x != m_last_cursor_x || y != m_last_cursor_y)
    {
        m_last_cursor_x = x;
        m_last_cursor_y = y;
        EngInputParm1 p1;
        EngInputParm2 p2;
        p1.f = (float)x;
        p2.f = (float)y;
        Input(m_owner, ENG_INPUT_MOUSE_MOVE, p1, p2);
        RequestTick(m_owner, true);
    }
}

// --- The message handler ---

intptr_t EngWindow::HandleWindowMessage_PC(HWND hwnd, int message, intptr_t wparam, intptr_t lparam)
{
    // May be null. Input and RequestTick test for that themselves, and each direct call on the
    // program below has its own test.
    EngProgram *program = m_owner;
    switch ((Win32MessageKind)message)
    {
        case W32_MSG_DESTROY:
            // A change of mode destroys one window to make another, and that must not end the
            // program.
            if (!m_changing_modes && program)
            {
                program->RequestQuit();
                Win32PostQuitMessage(0);
                program->QuitMainLoop();
            }
            m_hwnd = nullptr;
            return 1;

        case W32_MSG_SIZE:
            SetActive(wparam != W32_SIZE_MINIMIZED);
            if (wparam == W32_SIZE_MAXIMIZED)
            {
                // Coming back from minimised to maximised is not a new maximise, so it goes
                // straight to state 1. A fresh one holds state 2 during the forced size check and
                // then settles at 1 until the window is restored.
                if (m_minimised)
                {
                    m_minimised = false;
                    m_size_state = 1;
                }
                else
                    m_size_state = 2;
                CheckClientSize_PC(true);
                m_size_state = 1;
                return 0;
            }
            if (wparam == W32_SIZE_MINIMIZED)
            {
                m_minimised = true;
                CheckClientSize_PC(false);
                if (program)
                    program->WindowMinimisedCB(true);
            }
            else if (wparam == W32_SIZE_RESTORED)
            {
                char was_minimised = m_minimised;
                int size_state = m_size_state;
                m_minimised = false;
                m_size_state = 0;
                // Only a return from maximised is handled here. While a border is dragged the
                // state is 0, so the many size messages cause no resize; W32_MSG_EXITSIZEMOVE
                // makes one at the end.
                if (size_state)
                    CheckClientSize_PC(false);
                if (was_minimised && program)
                    program->WindowMinimisedCB(false);
            }
            return Win32DefWindowProc(hwnd, (Win32MessageKind)message, wparam, lparam);

        case W32_MSG_ACTIVATE:
            // The low part of wparam is the activation state, zero when the window loses
            // activation. The minimised flag sits in the upper part and is masked off.
            SetActive((char)(wparam & 0xFF));
            return 0;

        case W32_MSG_PAINT:
            if (program)
                program->EventDrivenLoopRequestFrame();
            return Win32DefWindowProc(hwnd, (Win32MessageKind)message, wparam, lparam);

        case W32_MSG_CLOSE:
            // Taken while the window still exists, as the default handling of a close goes on to
            // destroy it.
            SaveWindowRect_PC();
            // A close the user asks for may wait for the program (a save that failed asks first);
            // a window the desktop destroyed closes at once.
            if (program && !Win32IsWindowGone(hwnd) && !program->CloseRequestedCB())
                return 0;
            if (program)
                program->RequestQuit();
            return Win32DefWindowProc(hwnd, (Win32MessageKind)message, wparam, lparam);

        case W32_MSG_KEYDOWN:
        case W32_MSG_KEYUP:
        {
            bool down = message == W32_MSG_KEYDOWN;
            if (down)
                EngKeyStatesDown((int)wparam);
            else
                EngKeyStatesUp((int)wparam);
            InputInts(program, down ? ENG_INPUT_KEY_DOWN : ENG_INPUT_KEY_UP, (int)wparam, 0);
            RequestTick(program, false);
            return 1;
        }

        case W32_MSG_CHAR:
            InputInts(program, ENG_INPUT_CHAR, (int)wparam, 0);
            RequestTick(program, false);
            return 1;

        case W32_MSG_SYSKEYDOWN:
            if (wparam == W32_VK_RETURN)
            {
                DebugExitIfFalsePlainName(ToggleFullscreenMode(), "", "Toggle fullscreen/window mode failed");
                // The toggle makes the window again, and the release of Alt goes to the window it
                // replaced: Alt is let go here, or every later key would count as an Alt chord
                // (the toolkit's windows ignore those, so Enter and Escape answered nothing).
                EngKeyStates[W32_VK_MENU] = 0;
                return 1;
            }
            // These keys are kept from the default handling, which would treat Alt and F10 as a
            // call for the window's menu. Only their state is recorded; no input event is sent.
            if (wparam == W32_VK_MENU || wparam == W32_VK_F10 || wparam == W32_VK_F11 || wparam == W32_VK_F12)
            {
                EngKeyStates[wparam] = 2;
                return 1;
            }
            return Win32DefWindowProc(hwnd, (Win32MessageKind)message, wparam, lparam);

        case W32_MSG_SYSKEYUP:
            if (wparam == W32_VK_MENU || wparam == W32_VK_F10 || wparam == W32_VK_F11 || wparam == W32_VK_F12)
            {
                EngKeyStates[wparam] = 0;
                return 1;
            }
            return Win32DefWindowProc(hwnd, (Win32MessageKind)message, wparam, lparam);

        case W32_MSG_MOUSEMOVE:
        {
            int x = Win32LParamLow(lparam);
            int y = Win32LParamHigh(lparam);
            EngInputParm1 p1;
            EngInputParm2 p2;
            p1.f = (float)x;
            p2.f = (float)y;
            Input(program, ENG_INPUT_MOUSE_MOVE, p1, p2);
            RequestTick(program, true);
            // First move after an absence. Buttons may have changed unseen, so their states are
            // read anew. A request for the leave message serves only once, so it is made again at
            // each entry.
            if (m_pointer_outside)
            {
                m_pointer_outside = false;
                EngKeyStates[W32_VK_LBUTTON] = ButtonState(W32_VK_LBUTTON);
                EngKeyStates[W32_VK_RBUTTON] = ButtonState(W32_VK_RBUTTON);
                EngKeyStates[W32_VK_MBUTTON] = ButtonState(W32_VK_MBUTTON);
                TextureCursorLeavingWindowCB_PC(false);
                if (!Win32TrackMouseLeave(m_hwnd))
                    DebugError(ENG_FUNC, "%s: %s failed", "WM_MOUSEMOVE", "TrackMouseEvent");
            }
            if (m_texture_cursor.active)
            {
                // Turns client pixels into virtual units, rounds, and moves back by the hot spot.
                // At 1280 wide, x = 642 gives 321, and a hot_x of 4 puts the picture's left edge
                // at 317.
                float vx = (float)x * 640.0f / (float)eng_main_screen_width;
                float vy = (float)y * 480.0f / (float)eng_main_screen_height;
                m_texture_cursor.x = EngMathRoundFloat(vx) - (float)m_texture_cursor.hot_x;
                m_texture_cursor.y = EngMathRoundFloat(vy) - (float)m_texture_cursor.hot_y;
            }
            return 1;
        }

        case W32_MSG_LBUTTONDOWN:
            EngKeyStates[W32_VK_LBUTTON] = 2;
            // The first number is the button (0 left, 1 right, 2 middle) and the second is 1 for a
            // press and 0 for a release.
            InputInts(program, ENG_INPUT_MOUSE_BUTTON, 0, 1);
            RequestTick(program, true);
            return 1;

        case W32_MSG_LBUTTONUP:
            EngKeyStates[W32_VK_LBUTTON] = 0;
            // The release that ends a double click was already reported as the double click.
            if (m_last_double_click_time != 0 && eng_main_current_time - m_last_double_click_time < 0.1)
            {
                m_last_double_click_time = 0;
                return 1;
            }
            InputInts(program, ENG_INPUT_MOUSE_BUTTON, 0, 0);
            RequestTick(program, true);
            return 1;

        case W32_MSG_LBUTTONDBLCLK:
            InputInts(program, ENG_INPUT_DOUBLE_CLICK, 0, 0);
            RequestTick(program, false);
            m_last_double_click_time = eng_main_current_time;
            return 1;

        case W32_MSG_RBUTTONDOWN:
        case W32_MSG_RBUTTONUP:
        case W32_MSG_MBUTTONDOWN:
        case W32_MSG_MBUTTONUP:
        {
            bool right = message == W32_MSG_RBUTTONDOWN || message == W32_MSG_RBUTTONUP;
            bool down = message == W32_MSG_RBUTTONDOWN || message == W32_MSG_MBUTTONDOWN;
            EngKeyStates[right ? W32_VK_RBUTTON : W32_VK_MBUTTON] = down ? 2 : 0;
            InputInts(program, ENG_INPUT_MOUSE_BUTTON, right ? 1 : 2, down ? 1 : 0);
            RequestTick(program, true);
            return 1;
        }

        case W32_MSG_MOUSEWHEEL:
        {
            // One notch is 120. A value of 240 with three lines per notch sends 6, while a
            // movement smaller than 120 divides to 0.
            int notches = (int)wparam / 120;
            InputInts(program, ENG_INPUT_WHEEL, notches * Win32GetWheelScrollLines(), 2);
            return 1;
        }

        case W32_MSG_POWERBROADCAST:
            if (program && wparam == W32_PBT_SUSPEND)
                program->PowerSuspendOrResume(true);
            else if (program && wparam == W32_PBT_RESUMEAUTOMATIC)
                program->PowerSuspendOrResume(false);
            return Win32DefWindowProc(hwnd, (Win32MessageKind)message, wparam, lparam);

        case W32_MSG_EXITSIZEMOVE:
            SaveWindowRect_PC();
            CheckClientSize_PC(false);
            return Win32DefWindowProc(hwnd, (Win32MessageKind)message, wparam, lparam);

        case W32_MSG_MOUSELEAVE:
            if (!m_pointer_outside)
            {
                m_pointer_outside = true;
                // The place of leaving is the starting point for TrackMouse_PC, which then reports
                // only movement beyond it.
                GetCursorPosition_PC(&m_last_cursor_x, &m_last_cursor_y);
                m_left_held_when_leaving = EngKeyStates[W32_VK_LBUTTON] == 2;
                TextureCursorLeavingWindowCB_PC(true);
            }
            return Win32DefWindowProc(hwnd, (Win32MessageKind)message, wparam, lparam);

        default:
            return Win32DefWindowProc(hwnd, (Win32MessageKind)message, wparam, lparam);
    }
}

// --- Message pumps ---

char EngMiscProcessOneMessage()
{
    Win32Msg msg;
    // The three results are 1 for an empty queue, 0 for quit and 2 for a message handled, so a
    // caller can loop while it gets 2.
    if (!Win32PeekMessage(&msg, true))
        return 1;
    if (msg.message == W32_MSG_QUIT)
        return 0;
    Win32DispatchMessage(&msg);
    return 2;
}

// For 0.0101 s the sum is 10.1 + 0.999, cut to 11 ms, while exactly 10 ms stays 10. Zero or less
// gives a wait of 0.
bool EngMiscWaitForMessage(double seconds)
{
    // Whole milliseconds, rounded up so that the wait never ends before the time asked for.
    const int ms = seconds > 0 ? (int)(seconds * 1000.0 + 0.999) : 0;
    return Win32WaitMessage(ms);
}

// Empties the queue but drops key presses, characters, clicks and the wheel. Releases are still
// dispatched, so a key held from before does not stay marked as down. Returns 0 as soon as quit is
// met, leaving the rest queued.
char EngMiscProcessMessagesIgnoringInput()
{
    Win32Msg msg;
    while (Win32PeekMessage(&msg, true))
    {
        switch (msg.message)
        {
            case W32_MSG_QUIT:
                return 0;
            case W32_MSG_KEYDOWN:
            case W32_MSG_CHAR:
            case W32_MSG_LBUTTONDOWN:
            case W32_MSG_RBUTTONDOWN:
            case W32_MSG_MBUTTONDOWN:
            case W32_MSG_LBUTTONDBLCLK:
            case W32_MSG_MOUSEWHEEL:
                break;
            default:
                Win32DispatchMessage(&msg);
                break;
        }
    }
    return 1;
}

// Takes messages off without dispatching them, until the queue is empty or the time is up. The
// limit matters when messages arrive as fast as they are removed.
void EngMiscFlushMessageQueue(double seconds)
{
    double start = EngMainGetTimeNow();
    Win32Msg msg;
    while (EngMainGetTimeNow() - start < seconds && Win32PeekMessage(&msg, true))
    {
    }
}

void EngWindowLoadGraphicsDriverAhead()
{
    Win32LoadGraphicsDriverAhead();
}
