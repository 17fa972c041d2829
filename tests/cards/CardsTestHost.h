#pragma once
// The card host of the card tests: CardsTestHost answers what the card code asks of the
// program from the pointers and values of one CardsTestWorld, which each fixture fills.

#include "cards/Cards.h"
#include "cards/CardsHost.h"
#include "cards/DeckOptions.h"
#include "records/ResolutionSettings.h"
#include "records/UserOptions.h"

class LoadCards;

struct CardsTestWorld
{
    Cards *cards = nullptr;
    LoadCards *load_cards = nullptr;
    _UserOptions *options = nullptr;
    _ResolutionSettings *resolution = nullptr;
    DecksLoadedState *deck_state = nullptr;
    // The table's aspect scales
    float aspect_x = 1, aspect_y = 1;
    // The player's deck mark
    char deck_mark = 0;
};

// The world the host answers from; reset by each fixture.
CardsTestWorld &CardsWorld();

class CardsTestHost : public CardsHost
{
public:
    Cards *GetCards() override { return CardsWorld().cards; }
    LoadCards *GetLoadCards() override { return CardsWorld().load_cards; }
    DecksLoadedState *GetDecksLoadedState() override { return CardsWorld().deck_state; }
    _UserOptions *GetUserOptions() override { return CardsWorld().options; }
    _ResolutionSettings *GetResolutionSettings() override { return CardsWorld().resolution; }
    void GetTableAspectRatioScales(float *sx, float *sy, _EngLayout) override
    {
        *sx = CardsWorld().aspect_x;
        *sy = CardsWorld().aspect_y;
    }
    char GetPlayerDeckMark() override { return CardsWorld().deck_mark; }
};
