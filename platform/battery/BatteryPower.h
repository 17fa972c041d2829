#pragma once
// The system battery, as the desktop reports it.

enum BatteryPowerState
{
    BATTERY_POWER_UNKNOWN = 0,    // the desktop cannot tell
    BATTERY_POWER_ON_BATTERY = 1, // running on the battery
    BATTERY_POWER_NO_BATTERY = 2, // no battery (mains only)
    BATTERY_POWER_CHARGING = 3,   // on mains, the battery charging
    BATTERY_POWER_CHARGED = 4,    // on mains, the battery full
};

// The state, the charge in percent (-1 unknown) and the seconds left (-1 unknown).
BatteryPowerState BatteryPowerQuery(int *percent, int *seconds);
