// The system battery on SDL's power information (see BatteryPower.h).

#include "platform/battery/BatteryPower.h"

#include <SDL.h>

// Takes one fresh reading from SDL per call and maps its state to the enum; either pointer may be
// null.
BatteryPowerState BatteryPowerQuery(int *percent, int *seconds)
{
    int pct = -1, secs = -1;
    // SDL takes seconds before percent, the reverse of this function's parameters; both are int
    // pointers, so a swap would still compile.
    const SDL_PowerState state = SDL_GetPowerInfo(&secs, &pct);
    if (percent)
        *percent = pct;
    if (seconds)
        *seconds = secs;
    switch (state)
    {
    case SDL_POWERSTATE_ON_BATTERY:
        return BATTERY_POWER_ON_BATTERY;
    case SDL_POWERSTATE_NO_BATTERY:
        return BATTERY_POWER_NO_BATTERY;
    case SDL_POWERSTATE_CHARGING:
        return BATTERY_POWER_CHARGING;
    case SDL_POWERSTATE_CHARGED:
        return BATTERY_POWER_CHARGED;
    default:
        return BATTERY_POWER_UNKNOWN;
    }
}
