#pragma once
// CardsHost: what the card set, the card loader and the deck code ask of the program around
// them. The game object implements it; the card code holds it from construction and reads the
// other card objects, the player's options (deck options, deck-designer options, card options)
// and the start-up settings through it.

#include "engine/core/EngLayout.h"

class Cards;
class LoadCards;
struct DecksLoadedState;
struct _UserOptions;
struct _ResolutionSettings;

class CardsHost
{
public:
    virtual ~CardsHost() = default;
    // The card set and its loader; they exist while the host exists.
    virtual Cards *GetCards() = 0;
    virtual LoadCards *GetLoadCards() = 0;
    // Which deck, quality and mark the loaded card graphics were made from.
    virtual DecksLoadedState *GetDecksLoadedState() = 0;
    // The current player's options; null when there is no player.
    virtual _UserOptions *GetUserOptions() = 0;
    // The display and start-up settings record.
    virtual _ResolutionSettings *GetResolutionSettings() = 0;
    // The x and y scale of the table for a screen layout (1 and 1 for the desktop unless the
    // screen's aspect asks otherwise).
    virtual void GetTableAspectRatioScales(float *sx, float *sy, _EngLayout layout) = 0;
    // The player's deck mark, kept with the loaded card graphics.
    virtual char GetPlayerDeckMark() = 0;
};
