#pragma once
// What the card loader uses of the player's deck choices besides the deck options
// (cards/DeckOptions.h). Declared here with only what the loader calls; the player records
// implement it.

#include "cards/DeckOptions.h"

class Game;

// The player's deck mark (a byte of the player's options), passed on to DecksLoadedState.
char DecksGetPlayerDeckMark(Game *game);
