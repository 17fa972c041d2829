/*
 * Holds process-wide state that engine code reads directly, such as the running program, the
 * current time and the screen size, together with the functions built on it. Time flows from the
 * monotonic clock through EngTimerGetSeconds, and EngMainUpdateCurrentTime stores it in
 * eng_main_current_time. EngTimerInit has to run before seconds count from its own call, and
 * EngMainSetMainThread before the thread test can tell threads apart. EngMainCallExit relies on
 * that test to choose between ending the process and ending one thread.
 */
#include "engine/core/EngMain.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngProgram.h"

#include <pthread.h>

#include <cstdlib>
#include <ctime>

EngProgram *eng_main_program = nullptr;

double eng_main_current_time = 0.0;
float eng_main_frame_rate = 60.0f;
// Must stay the reciprocal of the rate above, so code that changes one has to change the other; 60
// gives about 0.0167 seconds.
float eng_main_frame_period = 1.0f / 60.0f;

char eng_main_windowed = true;
int eng_main_screen_width = 0;
int eng_main_screen_height = 0;
int eng_main_screen_bpp = 32;
int eng_main_anti_alias = 0;

namespace
{
// --- Clock ---
// The monotonic clock stands where a performance counter would: nanosecond ticks.
bool eng_timer_has_counter = false;
long long eng_timer_frequency = 0;
long long eng_timer_start = 0;

bool ReadCounter(long long *ticks)
{
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return false;
    *ticks = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    return true;
}

int eng_main_orientation = ENG_ORIENTATION_LANDSCAPE;

// pthread_t has no portable value meaning "none", so this flag records whether eng_main_thread has
// been filled in.
bool eng_main_thread_set = false;
pthread_t eng_main_thread;
} // namespace

void EngTimerInit()
{
    long long start = 0;
    eng_timer_has_counter = ReadCounter(&start);
    eng_timer_frequency = 1000000000LL;
    eng_timer_start = start;
}

// Seconds since EngTimerInit while the counter works. Before EngTimerInit the flag is still false,
// so the boot clock answers and the zero frequency is never used as a divisor. The two sources
// have different origins, so their values must not be subtracted from each other.
double EngTimerGetSeconds()
{
    long long now = 0;
    if (eng_timer_has_counter && ReadCounter(&now))
        return static_cast<double>(now - eng_timer_start) / static_cast<double>(eng_timer_frequency);
    // Without a counter: milliseconds since the system started.
    timespec boot;
    if (clock_gettime(CLOCK_BOOTTIME, &boot) != 0)
        return 0.0;
    long long ms = static_cast<long long>(boot.tv_sec) * 1000 + boot.tv_nsec / 1000000;
    return static_cast<double>(ms) / 1000.0;
}

double EngMainGetTimeNow()
{
    return EngTimerGetSeconds();
}

double EngMainUpdateCurrentTime()
{
    eng_main_current_time = EngMainGetTimeNow();
    return eng_main_current_time;
}

// --- Orientation and coordinates ---

void EngMainSetOrientation(int orientation)
{
    eng_main_orientation = orientation;
}

int EngMainGetOrientation()
{
    return eng_main_orientation;
}

char EngMainIsOrientationPortrait(int o)
{
    return o < 2;
}

char EngMainIsOrientationLandscape(int o)
{
    return o > 1;
}

char EngMainIsPortrait()
{
    return EngMainIsOrientationPortrait(eng_main_orientation);
}

char EngMainIsLandscape()
{
    return EngMainIsOrientationLandscape(eng_main_orientation);
}

// Scales each axis on its own: on a 1280x960 screen, (320, 480) becomes (160, 240). Either output
// may be null when only the other is wanted. The size check prevents a division by zero and leaves
// both outputs untouched.
char EngMainConvertScreenPosToVirtualPos(float x, float y, float *vx, float *vy)
{
    if (eng_main_screen_width <= 0 || eng_main_screen_height <= 0)
        return false;
    if (vx)
        *vx = x * 640.0f / static_cast<float>(eng_main_screen_width);
    if (vy)
        *vy = y * 480.0f / static_cast<float>(eng_main_screen_height);
    return true;
}

char EngMainConvertScreenPosToRotatedPos(float x, float y, float *rx, float *ry)
{
    if (eng_main_screen_width <= 0 || eng_main_screen_height <= 0)
        return false;
    // The screen is never rotated here.
    if (rx)
        *rx = x;
    if (ry)
        *ry = y;
    return true;
}

// --- Threads and exit ---

void EngMainSetMainThread()
{
    eng_main_thread = pthread_self();
    eng_main_thread_set = true;
}

char EngMainIsThisTheMainThread()
{
    // Until a main thread is recorded, every caller counts as the main thread, so EngMainCallExit
    // then ends the whole process.
    if (!eng_main_thread_set)
    {
        DebugError(ENG_FUNC, "Main thread var not set");
        return true;
    }
    return pthread_equal(pthread_self(), eng_main_thread) != 0;
}

void EngMainForceExitNow(const char *title, const char *text)
{
    if (eng_main_program)
        eng_main_program->ForceExitNow(title, text, false);
}

void EngMainCallExit(int code)
{
    DebugNoteWithName(ENG_FUNC, "Exiting.");
    if (EngMainIsThisTheMainThread())
        exit(code);
    // Reached only off the main thread, since exit does not return; the exit code is dropped here.
    DebugError(ENG_FUNC, "Exiting thread...");
    pthread_exit(nullptr);
}

void EngMainCheckInternals()
{
    DebugExitIfFalse(sizeof(EngInt8) == 1, ENG_FUNC, "sizeof(EngInt8) == 1");
    DebugExitIfFalse(sizeof(EngUInt8) == 1, ENG_FUNC, "sizeof(EngUInt8) == 1");
    DebugExitIfFalse(sizeof(EngInt16) == 2, ENG_FUNC, "sizeof(EngInt16) == 2");
    DebugExitIfFalse(sizeof(EngUInt16) == 2, ENG_FUNC, "sizeof(EngUInt16) == 2");
    DebugExitIfFalse(sizeof(EngInt32) == 4, ENG_FUNC, "sizeof(EngInt32) == 4");
    DebugExitIfFalse(sizeof(EngUInt32) == 4, ENG_FUNC, "sizeof(EngUInt32) == 4");
    // Plain char is unsigned on some platforms, where -1 would become 255 and fail this test.
    DebugExitIfFalse(static_cast<char>(-1) < 0, ENG_FUNC, "char is not signed.");
}
