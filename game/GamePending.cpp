// The stand-in answers for screens that are not registered.

#include "game/GamePending.h"

#include "engine/core/EngDebug.h"

namespace
{
// One note per component and process.
void NoteMissing(char *noted, const char *component)
{
    if (*noted)
        return;
    *noted = true;
    DebugNote("%s: not registered with the screen registry.", component);
}
} // namespace

void GamePendingScreens::EndGame()
{
    static char noted = false;
    NoteMissing(&noted, "Main menu screen");
}

void GamePendingScreens::WriteSnapshotToSavedGame()
{
    static char noted = false;
    NoteMissing(&noted, "Game panel screen");
}
