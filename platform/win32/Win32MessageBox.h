#pragma once
// Modal message boxes without an owner window, shown through SDL's message boxes. They may be
// shown before any window exists and after the last one is gone.

// Buttons and icons, combined with '|'.
enum
{
    W32_MB_OK = 0x0,
    W32_MB_YESNO = 0x4,
    W32_MB_ICONERROR = 0x10,
    W32_MB_ICONWARNING = 0x30,
};

// The button that closed the box.
enum
{
    W32_ID_FAILED = 0, // the box could not be shown
    W32_ID_OK = 1,
    W32_ID_YES = 6,
    W32_ID_NO = 7,
};

// Shows the box and waits for a button. When no box can be shown (no display), the caption and
// text go to the standard error stream instead and the answer is W32_ID_FAILED. A request to stop
// the program (Win32Stop.h) closes the box as its close box does (W32_ID_NO for a question,
// W32_ID_OK otherwise); after one, no box is shown and that answer comes at once.
int Win32MessageBox(const char *text, const char *caption, unsigned type);

// Replaces the box by a function of the caller's (a test double); null restores the real box.
typedef int (*Win32MessageBoxHandler)(const char *text, const char *caption, unsigned type);
void Win32SetMessageBoxHandler(Win32MessageBoxHandler handler);
