// Stand-ins for the components the program calls that are not part of this build yet.

#include "game/ProgramPendingComponents.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngString.h"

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
} // namespace

char UpdaterCheckIfDue(_EngMiscDate *check_date, int program_number, float version, int type)
{
    NoteComponentMissing(&updater_noted, "New-version check");
    return false;
}

void UpdaterCheckNow(int program_number, float version, int type)
{
    NoteComponentMissing(&updater_noted, "New-version check");
}

char UpdaterInternetTest(char *error, int error_size)
{
    NoteComponentMissing(&updater_noted, "New-version check");
    if (error && error_size > 0)
        EngSafeStrcpy(error, "The new-version service is not part of this build.", (unsigned)error_size);
    return false;
}
char platform_noted = false;
} // namespace

char PlatformCreateGraphics()
{
    NoteComponentMissing(&platform_noted, "Platform icons");
    return false;
}

void PlatformReleaseGraphics() {}
