// The pointer's speed for the session: the X server's pointer control (acceleration and threshold),
// which holds for every client of the server until it is changed again. The layer keeps its own
// connection to the server for it, reads the desktop's values before it changes them and puts
// them back when the program ends, also after a request to stop it (SIGINT, SIGTERM), whose close
// goes through the end of the process as a normal one does.

#include "platform/win32/Win32System.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <mutex>
#include <numeric>

namespace
{
struct PointerControl
{
    int numerator = 1;
    int denominator = 1;
    int threshold = 0;
    bool SameAcceleration(const PointerControl &o) const
    {
        return numerator == o.numerator && denominator == o.denominator;
    }
};

constexpr int kMiddle = 10; // the desktop's own acceleration on the 1..20 scale

std::mutex pointer_mutex;
Display *pointer_display = nullptr; // the layer's own connection; null until first asked
bool pointer_display_tried = false;
PointerControl desktop_control;     // the desktop's own values, before the program changed them
bool pointer_changed = false;       // the server holds the program's values (set_control)
PointerControl set_control;
int set_speed = kMiddle;

Display *PointerDisplay()
{
    if (!pointer_display_tried)
    {
        pointer_display_tried = true;
        pointer_display = XOpenDisplay(nullptr);
    }
    return pointer_display;
}

bool ReadControl(PointerControl *control)
{
    Display *display = PointerDisplay();
    if (!display)
        return false;
    XGetPointerControl(display, &control->numerator, &control->denominator, &control->threshold);
    return control->numerator > 0 && control->denominator > 0;
}

bool WriteAcceleration(int numerator, int denominator)
{
    Display *display = PointerDisplay();
    if (!display)
        return false;
    XChangePointerControl(display, True, False, numerator, denominator, 0);
    XSync(display, False);
    return true;
}

// Reads the server's values: unless they are the ones the program set, they are the desktop's own
// (at the first look, or changed by someone else since).
bool Refresh(PointerControl *now)
{
    if (!ReadControl(now))
        return false;
    if (!pointer_changed || !now->SameAcceleration(set_control))
    {
        desktop_control = *now;
        pointer_changed = false;
    }
    return true;
}

void PutDesktopBack()
{
    std::lock_guard<std::mutex> lock(pointer_mutex);
    PointerControl now;
    if (pointer_changed && ReadControl(&now) && now.SameAcceleration(set_control))
        WriteAcceleration(desktop_control.numerator, desktop_control.denominator);
    pointer_changed = false;
}
} // namespace

bool Win32GetMouseSpeed(int *speed)
{
    if (!speed)
        return false;
    std::lock_guard<std::mutex> lock(pointer_mutex);
    PointerControl now;
    if (!Refresh(&now))
        return false;
    *speed = pointer_changed ? set_speed : kMiddle;
    return true;
}

bool Win32SetMouseSpeed(int speed)
{
    if (speed < 1 || speed > 20)
        return false;
    std::lock_guard<std::mutex> lock(pointer_mutex);
    PointerControl now;
    if (!Refresh(&now))
        return false;
    if (speed == kMiddle)
    {
        if (!now.SameAcceleration(desktop_control) &&
            !WriteAcceleration(desktop_control.numerator, desktop_control.denominator))
            return false;
        pointer_changed = false;
        return true;
    }
    // speed / 10 of the desktop's acceleration, as the smallest fraction the server takes (its
    // numbers are 16 bits wide).
    long long numerator = static_cast<long long>(desktop_control.numerator) * speed;
    long long denominator = static_cast<long long>(desktop_control.denominator) * kMiddle;
    const long long common = std::gcd(numerator, denominator);
    numerator /= common;
    denominator /= common;
    while (numerator > 32767 || denominator > 32767)
    {
        numerator = (numerator + 1) / 2;
        denominator = (denominator + 1) / 2;
    }
    if (!WriteAcceleration(static_cast<int>(numerator), static_cast<int>(denominator)))
        return false;
    static bool put_back_at_exit = false;
    if (!put_back_at_exit)
    {
        put_back_at_exit = true;
        std::atexit(PutDesktopBack);
    }
    // The server's own reading of the values is what a later look compares with.
    if (!ReadControl(&set_control))
        return false;
    pointer_changed = true;
    set_speed = speed;
    return true;
}
