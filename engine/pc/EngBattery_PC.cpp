// The system battery (see EngBattery_PC.h), on the platform layer's power information.

#include "engine/pc/EngBattery_PC.h"

#include "platform/battery/BatteryPower.h"

char EngBatteryRead_PC(_EngBatteryReading *reading)
{
    if (!reading)
        return 0;
    *reading = _EngBatteryReading{0, 0, 0, 0, -1, -1};
    // Both start at -1, so a value the query leaves alone counts as unknown.
    int percent = -1, seconds = -1;
    const BatteryPowerState state = BatteryPowerQuery(&percent, &seconds);
    // The reading was reset above, so the caller sees found as 0.
    if (state == BATTERY_POWER_UNKNOWN || state == BATTERY_POWER_NO_BATTERY)
        return 0;
    reading->found = 1;
    reading->on_battery = state == BATTERY_POWER_ON_BATTERY;
    reading->charging = state == BATTERY_POWER_CHARGING;
    reading->charged = state == BATTERY_POWER_CHARGED;
    // Out-of-range values become unknown and are not clamped: 101 gives -1, not 100.
    reading->percent = percent >= 0 && percent <= 100 ? percent : -1;
    reading->seconds_left = seconds >= 0 ? seconds : -1;
    return 1;
}
