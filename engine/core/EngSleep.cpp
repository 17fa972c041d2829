/*
 * Splits the duration for nanosleep: 1.25 becomes 1 second and 250000000 nanoseconds.
 */
#include "engine/core/EngSleep.h"

#include <ctime>

void EngSleepSeconds(double seconds)
{
    if (seconds <= 0.0)
        return;
    timespec ts;
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
    nanosleep(&ts, nullptr);
}
