// Deleting the saved files of the current game (the game in progress and its preview copy).

#include "rules/GenClass.h"

#include "engine/core/EngFile.h"

char GenClass::DeleteSavedGame()
{
    const char kinds[] = {GEN_SAVED_GAME, GEN_SAVED_GAME_PREVIEW};
    char ok = true;
    for (char kind : kinds)
    {
        if (!SetupSavedGameFilename(kind, 0))
        {
            ok = false;
            continue;
        }
        if (EngFileExists(savedGamePath, 0) && !EngFileDelete(savedGamePath, 1))
            ok = false;
    }
    return ok;
}
