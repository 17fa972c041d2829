// The undo list's entry points that the rest of the engine calls: reset, a point with the
// buttons refreshed, and the buttons alone. Kept apart from the point algorithm so that a
// program part can replace them on their own.

#include "rules/GenClass.h"

#include "game/Game.h"
#include "screens/main/InGameCC.h"

void GenClass::UndoReset()
{
    undoCount = 0;
    undoIndex = -1;
}

void GenClass::UndoAddPoint(char)
{
    UndoAddPointAndUpdateButtons();
}

void GenClass::UndoUpdateButtons()
{
    InGameCC *screen = game ? game->GetInGameCC() : nullptr;
    if (screen)
        screen->UpdateUndoRedoButtons();
}
