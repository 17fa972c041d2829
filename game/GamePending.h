#pragma once
// What the rules engine reaches of the main menu, the in-game column and the game panel while
// one of them is not registered with the screen registry (the program registers all three).

#include "engine/core/EngTypes.h"
#include "rules/GenServices.h"

// The screens the rules engine reaches that are not registered yet: the main menu, the in-game
// column and the game panel. Each call is noted once and does nothing.
class GamePendingScreens : public GenMainCC, public GenInGameCC, public GenGameCC
{
public:
    void EndGame() override;
    void UpdateUndoRedoButtons() override {}
    void WriteSnapshotToSavedGame() override;
};
