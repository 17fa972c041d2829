// The battery gauge (see Battery.h).

#include "game/Battery.h"

#include <string.h>

#include <cmath>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngTexture.h"
#include "engine/pc/EngBattery_PC.h"

// Reads the system battery into one shared record and draws its charge as a gauge. A reading
// passes through query bits into battery_status, and rendering looks at that record only, so the
// gauge shows the last update and not the battery's present state. Drawing needs two preparations:
// a texture file name that was accepted and then a successful graphics creation. The split into
// pieces is pure arithmetic on a percentage and a placement, kept apart from the device calls.
_BatteryStatus battery_status = {};
// The default gauge lies in the middle of the 640 x 480 screen: 220 + 200 / 2 = 320 and 210 + 60 /
// 2 = 240.
_BatteryPlacement battery_placement = {1, 220, 210, 200, 60, 1, 1, 1, 1};

namespace
{
EngTexture *texture = nullptr;
char texture_file[511] = "";

// Standard alpha blending (source alpha, one minus source alpha).
constexpr int BLEND_STANDARD = 0;
} // namespace

// --- Reading ---

int BatteryQueryStatus(_EngBatteryReading *reading)
{
    _EngBatteryReading local;
    // A caller that wants only the bits may pass null; the reading then goes into the local
    // record.
    _EngBatteryReading *r = reading ? reading : &local;
    if (!EngBatteryRead_PC(r))
        return 0;
    int bits = BATTERY_QUERY_ON_BATTERY;
    if (r->found)
        bits |= BATTERY_QUERY_FOUND;
    if (!r->on_battery)
        bits &= ~BATTERY_QUERY_ON_BATTERY;
    // Without a battery the other bit is dropped too, so a nonzero result always contains
    // BATTERY_QUERY_FOUND. Found and discharging gives 3, found on mains gives 1.
    if (!(bits & BATTERY_QUERY_FOUND))
        bits = 0;
    return bits;
}

bool BatteryStatusFromReading(_BatteryStatus *status, int bits, const _EngBatteryReading *reading,
                              EngUInt8 want_run_time)
{
    if (!status)
        return false;
    // Clearing comes before the checks, so a failed reading leaves present at 0 and no old values
    // behind.
    memset(status, 0, sizeof(*status));
    // With zero bits the reading may never have been filled in, so its fields must not be used.
    if (!bits || !reading)
        return false;
    // A negative time means unknown and leaves run_time_valid at 0; zero seconds counts as a valid
    // estimate.
    if (want_run_time && reading->seconds_left >= 0)
    {
        status->run_time = reading->seconds_left;
        status->run_time_valid = 1;
    }
    // The desktop reports the charge as a percentage only: the capacities are relative values
    // out of 100, and the designed capacity (and with it the wear) is unknown.
    status->relative = 1;
    status->designed_capacity = 0;
    status->full_capacity = reading->percent >= 0 ? 100 : 0;
    status->capacity = reading->percent >= 0 ? static_cast<unsigned>(reading->percent) : 0;
    if (status->full_capacity == 0)
        status->percent = -1;
    else
    {
        // Only the percentage is limited: a reading of 104 keeps capacity 104 but gives percent
        // 100.
        int p = static_cast<int>(std::lround(status->capacity * 100.0 / status->full_capacity));
        status->percent = p < 0 ? 0 : (p > 100 ? 100 : p);
    }
    status->wear = -1;
    status->charging = reading->charging ? 1 : 0;
    status->critical = 0; // the desktop does not say
    status->discharging = reading->on_battery ? 1 : 0;
    status->on_line = reading->charging || reading->charged ? 1 : 0;
    status->present = (bits & (BATTERY_QUERY_FOUND | BATTERY_QUERY_ON_BATTERY)) ? 1 : 0;
    return status->present != 0;
}

bool BatteryReadStatus(_BatteryStatus *status, EngUInt8 want_run_time)
{
    _EngBatteryReading reading;
    const int bits = BatteryQueryStatus(&reading);
    return BatteryStatusFromReading(status, bits, &reading, want_run_time);
}

bool BatteryUpdateStatus(EngUInt8 want_run_time) { return BatteryReadStatus(&battery_status, want_run_time); }

const _BatteryStatus *BatteryGetStatus() { return &battery_status; }

void BatterySetGaugeAlpha(float alpha) { battery_placement.a = alpha; }

// --- Graphics ---

bool BatterySetTextureFilename(const char *path)
{
    if (!path || !path[0])
        return false;
    // The last byte is needed for the terminator, so 510 characters is the longest name. A refused
    // name leaves the earlier one in place.
    if (strlen(path) >= sizeof(texture_file))
    {
        DebugError(ENG_FUNC, "Filename too long");
        return false;
    }
    if (!EngFileExists(path, 0))
    {
        DebugError(ENG_FUNC, "File <%s> does not exist", path);
        return false;
    }
    strcpy(texture_file, path);
    return true;
}

bool BatteryCreateGraphics()
{
    if (!texture_file[0])
        return false;
    // The old texture goes first, so a failed load leaves no texture and the gauge is not drawn.
    BatteryDestroyGraphics();
    texture = new EngTexture();
    if (!texture->LoadFromFile(texture_file, 1, 2, 2))
    {
        DebugError(ENG_FUNC, "Could not load battery texture");
        delete texture;
        texture = nullptr;
        return false;
    }
    return true;
}

void BatteryDestroyGraphics()
{
    if (!texture)
        return;
    texture->Unload();
    delete texture;
    texture = nullptr;
}

int BatteryGaugePieces(int percent, const _BatteryPlacement *p, _BatteryPiece pieces[3])
{
    // An unknown charge would give negative widths: no gauge.
    if (!p || percent < 0 || percent > 100)
        return 0;
    const float c = percent / 100.0f;
    int n = 0;
    if (p->horizontal)
    {
        // With the default width of 200 the cap takes 15 and the body 185. At 40 percent the
        // filled part covers x 220 to 294, the empty part 294 to 405 and the cap 405 to 420.
        const float cap = 0.075f * p->w;
        pieces[n++] = {p->x + p->w - cap, p->y, cap, p->h, 0.46f, 0.51f, 0.5f, 0.74f};
        const float body = p->w - cap;
        const float empty = body * (1 - c);
        const float filled = body * c;
        if (empty > 0)
            pieces[n++] = {p->x + p->w - cap - empty, p->y, empty, p->h, filled > 1 ? 0.278f : 0.244f, 0.51f, 0.46f,
                           0.74f};
        if (filled > 0)
            pieces[n++] = {p->x, p->y, filled, p->h, 0, 0.51f, 0.25f, 0.74f};
    }
    else
    {
        // Upright, the cap is on top and the filled part ends at the bottom edge, so the charge
        // sinks downwards.
        const float cap = 0.1f * p->h;
        pieces[n++] = {p->x, p->y, p->w, cap, 0.005f, 0, 0.245f, 0.04f};
        const float body = p->h - cap;
        const float empty = (1 - c) * body;
        const float filled = c * body;
        if (empty > 0)
            pieces[n++] = {p->x, p->y + cap, p->w, empty, 0.005f, 0.04f, 0.245f, filled > 1 ? 0.2f : 0.244f};
        if (filled > 0)
            pieces[n++] = {p->x, p->y + cap + empty, p->w, filled, 0.005f, 0.31f, 0.245f, 0.5f};
    }
    return n;
}

void BatteryRender(EngUInt8 prepare_2d)
{
    if (!texture || !eng_current_device || !battery_status.present)
        return;
    _BatteryPiece pieces[3];
    const int n = BatteryGaugePieces(battery_status.percent, &battery_placement, pieces);
    if (n == 0)
        return;
    // The restore at the end is paired with a preparation made here; if none was made, the
    // caller's 2D state stays.
    const bool prepared = prepare_2d && eng_current_device->PrepareFor2DIfNeeded(true);
    bool blending = false;
    int source = 0, destination = 0;
    // The blending state belongs to the caller and is put back after the last piece.
    eng_current_device->GetBlendingState(&blending, &source, &destination);
    eng_current_device->EnableBlendingType(BLEND_STANDARD);
    const _BatteryPlacement &p = battery_placement;
    for (int i = 0; i < n; i++)
    {
        texture->PositionRatioed(pieces[i].x, pieces[i].y, pieces[i].w, pieces[i].h);
        texture->DrawWithTextureCoordinatesAndColour(pieces[i].left, pieces[i].top, pieces[i].right,
                                                     pieces[i].bottom, p.r, p.g, p.b, p.a);
    }
    eng_current_device->SetBlendingState(blending, source, destination);
    if (prepared)
        eng_current_device->RestoreAfter2D();
}
