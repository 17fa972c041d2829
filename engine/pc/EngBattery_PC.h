#pragma once
// The system battery as the desktop reports it, for the program's battery gauge.

struct _EngBatteryReading
{
    char found;       // a battery is in the system
    char on_battery;  // the system runs on it
    char charging;    // on mains, charging
    char charged;     // on mains, full
    int percent;      // 0..100, -1 unknown
    int seconds_left; // -1 unknown
};

// Reads the battery now; false (the reading all zero, percent and seconds -1) when there is no
// battery or the desktop cannot tell.
char EngBatteryRead_PC(_EngBatteryReading *reading);
