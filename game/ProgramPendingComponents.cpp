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
char platform_noted = false;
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

char PlatformCreateGraphics()
{
    NoteComponentMissing(&platform_noted, "Platform icons");
    return false;
}

void PlatformReleaseGraphics() {}
