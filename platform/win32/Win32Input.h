#pragma once
// Keyboard and pointer services of the platform layer: virtual-key codes, the asynchronous
// state of keys and buttons, the system pointer and its display counter, and the wheel setting.

struct Win32WindowRecord;
typedef Win32WindowRecord *HWND;

// Virtual-key codes. Letters are their upper-case ASCII codes ('A'..'Z'), digits '0'..'9'.
enum
{
    W32_VK_LBUTTON = 0x01,
    W32_VK_RBUTTON = 0x02,
    W32_VK_MBUTTON = 0x04,
    W32_VK_BACK = 0x08,
    W32_VK_TAB = 0x09,
    W32_VK_RETURN = 0x0D,
    W32_VK_SHIFT = 0x10,
    W32_VK_CONTROL = 0x11,
    W32_VK_MENU = 0x12, // Alt
    W32_VK_PAUSE = 0x13,
    W32_VK_CAPITAL = 0x14,
    W32_VK_ESCAPE = 0x1B,
    W32_VK_SPACE = 0x20,
    W32_VK_PRIOR = 0x21, // Page Up
    W32_VK_NEXT = 0x22,  // Page Down
    W32_VK_END = 0x23,
    W32_VK_HOME = 0x24,
    W32_VK_LEFT = 0x25,
    W32_VK_UP = 0x26,
    W32_VK_RIGHT = 0x27,
    W32_VK_DOWN = 0x28,
    W32_VK_INSERT = 0x2D,
    W32_VK_DELETE = 0x2E,
    W32_VK_NUMPAD0 = 0x60, // to W32_VK_NUMPAD0 + 9
    W32_VK_MULTIPLY = 0x6A,
    W32_VK_ADD = 0x6B,
    W32_VK_SUBTRACT = 0x6D,
    W32_VK_DECIMAL = 0x6E,
    W32_VK_DIVIDE = 0x6F,
    W32_VK_F1 = 0x70, // to W32_VK_F1 + 11 (F12)
    W32_VK_F10 = 0x79,
    W32_VK_F11 = 0x7A,
    W32_VK_F12 = 0x7B,
    W32_VK_NUMLOCK = 0x90,
    W32_VK_SCROLL = 0x91,
    W32_VK_OEM_1 = 0xBA,      // ;
    W32_VK_OEM_PLUS = 0xBB,   // =
    W32_VK_OEM_COMMA = 0xBC,  // ,
    W32_VK_OEM_MINUS = 0xBD,  // -
    W32_VK_OEM_PERIOD = 0xBE, // .
    W32_VK_OEM_2 = 0xBF,      // /
    W32_VK_OEM_3 = 0xC0,      // `
    W32_VK_OEM_4 = 0xDB,      // [
    W32_VK_OEM_5 = 0xDC,      // backslash
    W32_VK_OEM_6 = 0xDD,      // ]
    W32_VK_OEM_7 = 0xDE,      // '
};

// The virtual-key code of an SDL key code; 0 for keys the program has no code for.
int Win32VirtualKeyFromSDLKey(int sdl_keycode);

// Bit 15 set (a negative result) while the mouse button (W32_VK_LBUTTON, _RBUTTON, _MBUTTON) is down
// right now; 0 for other codes.
short Win32GetAsyncKeyState(int virtual_key);

// The pointer in screen coordinates.
bool Win32GetCursorPos(int *x, int *y);
bool Win32SetCursorPos(int x, int y);
// Raises (show) or lowers the display counter and returns it; the pointer shows while it is 0 or more.
int Win32ShowCursor(bool show);

// Lines scrolled per wheel notch (the desktop has no system setting for it: 3).
int Win32GetWheelScrollLines();
