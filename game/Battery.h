#pragma once
// The battery gauge: the charge of the system battery, read into a program-wide record (the HUD
// refreshes it every 15 seconds), drawn as a small gauge of three pieces from one texture.

#include "engine/core/EngTypes.h"

struct _BatteryStatus
{
    EngUInt8 present;     // a system battery was found (the record is valid)
    EngUInt8 charging;    // the battery is charging
    EngUInt8 discharging; // the system runs on the battery
    EngUInt8 run_time_valid;
    int percent;  // 0..100; -1 when the full capacity is unknown
    int run_time; // estimated seconds left (only when asked for; 0 when unknown)
    unsigned full_capacity;
    unsigned capacity;
    EngUInt8 relative; // the capacities are relative values
    EngUInt8 critical;
    EngUInt8 on_line; // on mains power
    unsigned designed_capacity;
    int wear; // 100 - the full capacity in percent of the designed one; -1 when unknown
};

// Where the gauge stands (virtual 640 x 480 units), its direction and colour.
struct _BatteryPlacement
{
    EngUInt8 horizontal;
    float x, y, w, h;
    float r, g, b, a;
};

extern _BatteryStatus battery_status;
extern _BatteryPlacement battery_placement;

// Bits of BatteryQueryStatus.
enum
{
    BATTERY_QUERY_FOUND = 1,      // a system battery exists
    BATTERY_QUERY_ON_BATTERY = 2, // the system runs on it
};

struct _EngBatteryReading;
// The desktop's battery reading as query bits (the reading's fields out when given).
int BatteryQueryStatus(_EngBatteryReading *reading);
// Reads the battery into the record; true when a battery is present.
bool BatteryReadStatus(_BatteryStatus *status, EngUInt8 want_run_time);
// Reads the battery into the program-wide record.
bool BatteryUpdateStatus(EngUInt8 want_run_time);
// The program-wide record (as the last update left it).
const _BatteryStatus *BatteryGetStatus();
// The gauge's transparency (the HUD fades and throbs it).
void BatterySetGaugeAlpha(float alpha);
// Fills the record from a reading (what BatteryReadStatus does with the desktop's).
bool BatteryStatusFromReading(_BatteryStatus *status, int query_bits, const _EngBatteryReading *reading,
                              EngUInt8 want_run_time);

bool BatterySetTextureFilename(const char *path);
bool BatteryCreateGraphics();
void BatteryDestroyGraphics();

// One piece of the gauge: its rectangle (virtual units) and its part of the texture.
struct _BatteryPiece
{
    float x, y, w, h;
    float left, top, right, bottom;
};
// The pieces of a gauge at that percent: the cap, then the empty part when there is one, then
// the filled part when there is one. 0 pieces for an unknown charge (below 0 or above 100): the
// gauge is not drawn then.
int BatteryGaugePieces(int percent, const _BatteryPlacement *placement, _BatteryPiece pieces[3]);
// Draws the gauge of the program-wide record at its placement (nothing without a battery, its
// texture or a known charge). With prepare_2d the 2D drawing state is set up and restored here.
void BatteryRender(EngUInt8 prepare_2d);
