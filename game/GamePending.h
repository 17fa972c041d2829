#pragma once
// The game components that are not part of this build yet. Each is a minimal object under the
// component's own class name: it notes once per process in the log that it is missing and
// answers every call as the component does when it has nothing to do (nothing shown, nothing
// running, nothing held). When a component arrives, its class moves to its own header and its
// entry here goes.

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"
#include "rules/GenServices.h"

class Game;

// The screens the rules engine reaches that are not registered yet: the main menu, the in-game
// column and the game panel. Each call is noted once and does nothing.
class GamePendingScreens : public GenMainCC, public GenInGameCC, public GenGameCC
{
public:
    void EndGame() override;
    void UpdateUndoRedoButtons() override {}
    void WriteSnapshotToSavedGame() override;
};
