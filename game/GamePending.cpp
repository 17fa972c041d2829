// The minimal objects of the game components that are not part of this build yet.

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
    DebugNote("%s: not part of this build.", component);
}

#define GAME_PENDING_COMPONENT(Class, what)                                                                  \
    Class::Class(Game *)                                                                                       \
    {                                                                                                          \
        static char noted = false;                                                                             \
        NoteMissing(&noted, what);                                                                             \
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
