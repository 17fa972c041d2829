#pragma once
// The deck folders, the player's deck choices and the record of the loaded deck, as the card
// loader uses them. Declared here with only what the loader calls; the deck-folder and deck
// option code implements them.

#include "engine/core/EngTypes.h"

class Game;

// Which deck's pictures are loaded, and for which card-texture quality.
struct DecksLoadedState
{
    EngInt32 deck = -1;       // -1 none
    EngInt32 deck_sheet = -1; // phone and tablet
    EngUInt8 quality = 255;   // 255 none
    EngUInt8 deck_mark = 0;
};

// The number of standard decks (standard_only set) or of all decks.
short DecksGetNumDecks(Game *game, char standard_only);
// The player's current deck (the desktop deck field of the deck options).
short DecksGetCurrentDeckNum(Game *game);
// Points the generator's back, side and overlay elements at the player's card back.
char DecksSetupElementPathsForCardBackAndDeckSide(Game *game, char no_overlay);
// The player's deck mark (a byte of the player's options), passed on to DecksLoadedState.
char DecksGetPlayerDeckMark(Game *game);
