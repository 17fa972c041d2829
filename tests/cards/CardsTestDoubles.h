#pragma once
// Stand-ins for the components around the card subsystem (the game object, the rules engine's
// constructor and four-colour flag, the boards object, the settings modules and the deck
// mark), with a record of what was asked of them.

#include "cards/Cards.h"
#include "cards/CardsDecks.h"
#include "game/ResolutionSettings.h"
#include "screens/players/UserOptions.h"

#include <string>
#include <vector>

class LoadCards;
class KivCards;
class GenClass;
class Sets;

struct CardsTestWorld
{
    Cards *cards = nullptr;
    LoadCards *load_cards = nullptr;
    KivCards *kiv_cards = nullptr;
    GenClass *gen = nullptr;
    Sets *sets = nullptr;
    _UserOptions *options = nullptr;
    _ResolutionSettings *resolution = nullptr;
    DecksLoadedState *deck_state = nullptr;

    // Rules engine
    char game_uses_4_colours = 0;
    // Settings modules
    float aspect_x = 1, aspect_y = 1;
    // The player's deck mark
    char deck_mark = 0;
    // Boards
    std::vector<std::string> calls;
};

// The world the stand-ins answer from; reset by each fixture.
CardsTestWorld &CardsWorld();
