// The touch layouts' play area (see Viewport.h).

#include "game/Viewport.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"

Viewport::Viewport(Game *game) : m_game(game)
{
    DebugExitIfFalse(game != nullptr, ENG_FUNC, "No game_p.");
}
