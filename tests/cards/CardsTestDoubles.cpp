// Stand-ins for the components around the card subsystem; see CardsTestDoubles.h.

#include "CardsTestDoubles.h"

#include "game/Game.h"
#include "rules/GenClass.h"
#include "screens/options/Modules.h"
#include "screens/options/Sets.h"

#include <stdio.h>
#include <string.h>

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

void Sets::SetCardCellRect(_EngLayout layout, float x, float y, float width, float height, char centre_x,
                           char centre_y)
{
    char text[128];
    snprintf(text, sizeof(text), "cell rect %d %g %g %g %g %d %d", layout, x, y, width, height, centre_x,
             centre_y);
    CardsWorld().calls.push_back(text);
}
void Sets::SetTableTextureQuality(EngUInt8 quality)
{
    CardsWorld().calls.push_back("table quality " + std::to_string(quality));
}
char Sets::UpdateSetsListDesktop()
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

// --- Deck folders and the face generator ---

char Cards::DecksSetPaths(const char *settings_path, const char *elements_path, const char *custom_path,
                          const char *deck_gen_path)
{
    CardsWorld().calls.push_back(std::string("deck paths ") + settings_path + " " + elements_path + " " +
                                 (custom_path ? custom_path : "-"));
    return true;
}
char Cards::DecksGetDecksDesktop()
{
    CardsWorld().calls.push_back("deck list");
    return true;
}
char Cards::DecksSetUseFourColours(char on)
{
    const char changed = (on != 0) != (CardsWorld().four_colours != 0);
    CardsWorld().four_colours = on;
    return changed;
}
char Cards::DecksGetUseFourColours()
{
    return CardsWorld().four_colours;
}
signed char Cards::DecksGenerateDeckIfNeeded(int deck, char print, char check_only)
{
    CardsTestWorld &w = CardsWorld();
    w.generated_decks.push_back(deck);
    if (w.generate_results.empty())
        return 0;
    const int result = w.generate_results.front();
    w.generate_results.erase(w.generate_results.begin());
    return (signed char)result;
}
char Cards::GenerateSetCardTextureSizeFromQuality(int quality, char print)
{
    CardsWorld().calls.push_back("texture size " + std::to_string(quality) + " " + std::to_string(print));
    return CardsWorld().texture_size_ok;
}

short DecksGetNumDecks(Game *game, char standard_only)
{
    return standard_only ? CardsWorld().num_standard_decks : CardsWorld().num_decks;
}
short DecksGetCurrentDeckNum(Game *game)
{
    short deck;
    memcpy(&deck, CardsWorld().options->deckOptions, sizeof(deck));
    return deck;
}
char DecksSetupElementPathsForCardBackAndDeckSide(Game *game, char no_overlay)
{
    CardsWorld().calls.push_back("back and side elements");
    return true;
}
char DecksGetPlayerDeckMark(Game *game)
{
    return CardsWorld().deck_mark;
}
