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

char platform_noted = false;
} // namespace

char PlatformCreateGraphics()
{
    NoteComponentMissing(&platform_noted, "Platform icons");
    return false;
}

void PlatformReleaseGraphics() {}
