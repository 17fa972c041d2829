// Stand-ins for the components around the card subsystem; see CardsTestDoubles.h.

#include "CardsTestDoubles.h"

#include "engine/graphics/EngTexture.h"
#include "engine/graphics/EngTriangleList.h"
#include "game/Game.h"
#include "rules/GenClass.h"
#include "screens/options/Modules.h"
#include "screens/options/Sets.h"

#include <stdio.h>
#include <string.h>

// Supplies the Game, GenClass and Sets members and the free functions that card code calls, all
// answering from one shared CardsTestWorld. The getters hand out whatever pointers a test has
// stored there, null by default, and the Sets functions append a line to its call list so that
// requests and their order can be compared. The world is created on first use and lasts for the
// whole run, so its values and recorded calls stay until they are reset.
CardsTestWorld &CardsWorld()
{
    static CardsTestWorld world;
    return world;
}

// --- The game object ---

Cards *Game::GetCards()
{
    return CardsWorld().cards;
}
LoadCards *Game::GetLoadCards()
{
    return CardsWorld().load_cards;
}
KivCards *Game::GetKivCards()
{
    return CardsWorld().kiv_cards;
}
GenClass *Game::GetGenClass()
{
    return CardsWorld().gen;
}
Sets *Game::GetSets()
{
    return CardsWorld().sets;
}
_UserOptions *Game::GetUserOptions()
{
    return CardsWorld().options;
}
_ResolutionSettings *Game::GetResolutionSettings()
{
    return CardsWorld().resolution;
}
DecksLoadedState *Game::GetDecksLoadedState()
{
    return CardsWorld().deck_state;
}

// --- The rules engine: only its records and the four-colour flag ---

GenClass::GenClass(Game *game) {}
GenClass::~GenClass() {}
char GenClass::CurrentGameUses4Colours()
{
    return CardsWorld().game_uses_4_colours;
}

// --- Boards and settings modules ---

Sets::Sets(SetsHost *host) : m_host(host) {}
Sets::~Sets() {}
void Sets::SetTableArea(_EngLayout layout, float x, float y, float width, float height, char centre_x,
                        char centre_y)
{
    char text[128];
    // %g drops trailing zeros, so a width of 2.0 is recorded as 2; the two centre flags are chars
    // but print as numbers through %d.
    snprintf(text, sizeof(text), "cell rect %d %g %g %g %g %d %d", layout, x, y, width, height, centre_x,
             centre_y);
    CardsWorld().calls.push_back(text);
}
char Sets::SetTextureQuality(EngUInt8 quality)
{
    // to_string promotes the 8-bit value to int, so quality 2 is recorded as the digit 2 and not
    // as a character code.
    CardsWorld().calls.push_back("table quality " + std::to_string(quality));
    return true;
}
int Sets::UpdateSetsListDesktop()
{
    CardsWorld().calls.push_back("sets list");
    return true;
}
char Sets::BoardLoadTable()
{
    CardsWorld().calls.push_back("board table");
    return true;
}

void Modules_GetTableAspectRatioScales(float *sx, float *sy, _EngLayout layout)
{
    *sx = CardsWorld().aspect_x;
    *sy = CardsWorld().aspect_y;
}

// --- The player's deck mark ---

char DecksGetPlayerDeckMark(Game *game)
{
    return CardsWorld().deck_mark;
}
