// Stand-ins for the components the program calls that are not part of this build yet.

#include "game/ProgramPendingComponents.h"

#include "engine/core/EngDebug.h"

namespace
{
// One note per component and process.
void NoteComponentMissing(char *noted, const char *component)
{
    if (*noted)
        return;
    *noted = true;
    DebugNote("%s: not part of this build.", component);
}

char updater_noted = false;
char dialog_noted = false;
char sound_noted = false;
char country_noted = false;
char platform_noted = false;
char battery_noted = false;
} // namespace

char UpdaterCheckIfDue(_EngMiscDate *check_date, int program_number, float version, int type)
{
    NoteComponentMissing(&updater_noted, "New-version check");
    return false;
}

signed char ResolutionDoDialogPC()
{
    NoteComponentMissing(&dialog_noted, "Start-up settings dialog");
    return 1;
}

char SoundInit()
{
    NoteComponentMissing(&sound_noted, "Sound system");
    return false;
}

void CountrySetup(int flags_size, int release_after_choice, CountryContinueCB continue_cb, void *argument,
                  int top_offset, int bottom_offset)
{
    NoteComponentMissing(&country_noted, "Countries");
}

char CountryCreateGraphics()
{
    NoteComponentMissing(&country_noted, "Countries");
    return false;
}

void CountryReleaseGraphics() {}

char PlatformCreateGraphics()
{
    NoteComponentMissing(&platform_noted, "Platform icons");
    return false;
}

void PlatformReleaseGraphics() {}

char BatterySetTextureFilename(const char *path)
{
    NoteComponentMissing(&battery_noted, "Battery gauge");
    return false;
}

char BatteryCreateGraphics()
{
    NoteComponentMissing(&battery_noted, "Battery gauge");
    return false;
}

void BatteryDestroyGraphics() {}

char BatteryUpdateStatus(char want_run_time)
{
    NoteComponentMissing(&battery_noted, "Battery gauge");
    return false;
}

const _BatteryStatus *BatteryGetStatus()
{
    static const _BatteryStatus no_battery = {0, 0, -1};
    return &no_battery;
}

void BatterySetGaugeAlpha(float alpha) {}

void BatteryRender(char prepare_2d) {}
