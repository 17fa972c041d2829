/*
 * Translates SDL's keyboard, mouse and cursor state into the virtual-key codes and pointer calls
 * the program uses. Two pieces of state last between calls: the display counter behind
 * Win32ShowCursor, and the record of the last warp, which Win32SetCursorPos writes and
 * Win32GetCursorPos consults and clears. The calls that ask SDL about the mouse first check that
 * its video part is running, and report failure or 0 when it is not.
 */
#include "platform/win32/Win32Input.h"

#include <SDL.h>

namespace
{
int g_cursor_counter = 0;
}

int Win32VirtualKeyFromSDLKey(int key)
{
    // SDL names letter keys by their lower-case ASCII codes: 'a' (97) becomes 'A' (65).
    if (key >= 'a' && key <= 'z')
        return key - 'a' + 'A';
    if (key >= '0' && key <= '9')
        return key;
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return W32_VK_F1 + (key - SDLK_F1);
    // SDL numbers the keypad 1 to 9 in a row with 0 after the 9, so 0 has its own case below.
    // Keypad 3 gives 0x60 + 1 + 2 = 0x63.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return W32_VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
    switch (key)
    {
        case SDLK_BACKSPACE:
            return W32_VK_BACK;
        case SDLK_TAB:
            return W32_VK_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return W32_VK_RETURN;
        // Left and right modifiers share one code, so the caller cannot tell them apart.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return W32_VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return W32_VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT:
            return W32_VK_MENU;
        case SDLK_PAUSE:
            return W32_VK_PAUSE;
        case SDLK_CAPSLOCK:
            return W32_VK_CAPITAL;
        case SDLK_ESCAPE:
            return W32_VK_ESCAPE;
        case SDLK_SPACE:
            return W32_VK_SPACE;
        case SDLK_PAGEUP:
            return W32_VK_PRIOR;
        case SDLK_PAGEDOWN:
            return W32_VK_NEXT;
        case SDLK_END:
            return W32_VK_END;
        case SDLK_HOME:
            return W32_VK_HOME;
        case SDLK_LEFT:
            return W32_VK_LEFT;
        case SDLK_UP:
            return W32_VK_UP;
        case SDLK_RIGHT:
            return W32_VK_RIGHT;
        case SDLK_DOWN:
            return W32_VK_DOWN;
        case SDLK_INSERT:
            return W32_VK_INSERT;
        case SDLK_DELETE:
            return W32_VK_DELETE;
        case SDLK_KP_0:
            return W32_VK_NUMPAD0;
        case SDLK_KP_MULTIPLY:
            return W32_VK_MULTIPLY;
        case SDLK_KP_PLUS:
            return W32_VK_ADD;
        case SDLK_KP_MINUS:
            return W32_VK_SUBTRACT;
        case SDLK_KP_PERIOD:
            return W32_VK_DECIMAL;
        case SDLK_KP_DIVIDE:
            return W32_VK_DIVIDE;
        case SDLK_NUMLOCKCLEAR:
            return W32_VK_NUMLOCK;
        case SDLK_SCROLLLOCK:
            return W32_VK_SCROLL;
        case SDLK_SEMICOLON:
            return W32_VK_OEM_1;
        case SDLK_EQUALS:
            return W32_VK_OEM_PLUS;
        case SDLK_COMMA:
            return W32_VK_OEM_COMMA;
        case SDLK_MINUS:
            return W32_VK_OEM_MINUS;
        case SDLK_PERIOD:
            return W32_VK_OEM_PERIOD;
        case SDLK_SLASH:
            return W32_VK_OEM_2;
        case SDLK_BACKQUOTE:
            return W32_VK_OEM_3;
        case SDLK_LEFTBRACKET:
            return W32_VK_OEM_4;
        case SDLK_BACKSLASH:
            return W32_VK_OEM_5;
        case SDLK_RIGHTBRACKET:
            return W32_VK_OEM_6;
        case SDLK_QUOTE:
            return W32_VK_OEM_7;
        default:
            return 0;
    }
}

short Win32GetAsyncKeyState(int virtual_key)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return 0;
    // The global state also covers buttons held while the pointer is outside the program's
    // windows.
    Uint32 buttons = SDL_GetGlobalMouseState(nullptr, nullptr);
    bool down = false;
    switch (virtual_key)
    {
        case W32_VK_LBUTTON:
            down = (buttons & SDL_BUTTON_LMASK) != 0;
            break;
        case W32_VK_RBUTTON:
            down = (buttons & SDL_BUTTON_RMASK) != 0;
            break;
        case W32_VK_MBUTTON:
            down = (buttons & SDL_BUTTON_MMASK) != 0;
            break;
        default:
            break;
    }
    return down ? (short)0x8000 : 0;
}

namespace
{
// The last place the pointer was put, until the window's own state has moved on from where it was.
struct PointerWarp
{
    // x and y are the screen place asked for; seen_x and seen_y are what SDL_GetMouseState gave
    // just before the warp, relative to a window. The two pairs use different origins and must not
    // be compared with each other.
    bool pending = false;
    int x = 0, y = 0;
    int seen_x = 0, seen_y = 0;
};
PointerWarp g_warp;
} // namespace

bool Win32GetCursorPos(int *x, int *y)
{
    if (!x || !y || !SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    // On X11 the global state is refreshed from raw input events only, which a server without
    // them (a virtual or remote display) never sends, and it then keeps an old place: over one of
    // the program's windows the pointer is read from that window's own motion events instead.
    if (SDL_Window *over = SDL_GetMouseFocus())
    {
        int wx = 0, wy = 0;
        SDL_GetMouseState(x, y);
        // A warp reaches the window's state only with the motion event it causes: until then the
        // pointer is where it was put.
        if (g_warp.pending && *x == g_warp.seen_x && *y == g_warp.seen_y)
        {
            *x = g_warp.x;
            *y = g_warp.y;
            return true;
        }
        // SDL now reports another place than before the warp, so its own state counts again.
        g_warp.pending = false;
        // The mouse state is relative to the window: with the window at (100, 50) and the pointer
        // at (20, 30) in it, the screen place is (120, 80).
        SDL_GetWindowPosition(over, &wx, &wy);
        *x += wx;
        *y += wy;
        return true;
    }
    // Outside the program's windows the record is dropped, so that an old warp cannot match a
    // later reading by chance.
    g_warp.pending = false;
    SDL_GetGlobalMouseState(x, y);
    return true;
}

bool Win32SetCursorPos(int x, int y)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    // Must be read before the warp, as this is the old place that Win32GetCursorPos looks for. If
    // it is (20, 30) and the pointer is put at (400, 300), that function answers (400, 300) over a
    // window until SDL reports something other than (20, 30).
    int seen_x = 0, seen_y = 0;
    SDL_GetMouseState(&seen_x, &seen_y);
    if (SDL_WarpMouseGlobal(x, y) != 0)
        return false;
    g_warp = {true, x, y, seen_x, seen_y};
    return true;
}

int Win32ShowCursor(bool show)
{
    // Calls must balance: from 0, two hides lead to -2, one show to -1 with the pointer still
    // hidden, and a second show to 0, where it appears. Calls made before SDL's video part runs
    // are just counted; the first call after that applies the total.
    g_cursor_counter += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(g_cursor_counter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return g_cursor_counter;
}

int Win32GetWheelScrollLines()
{
    return 3;
}
