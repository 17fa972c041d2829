#pragma once
// The player's deck options (the chosen deck and card back, kept in the player's options), the
// deck designer's remembered state, the record of which deck's pictures are loaded, and the
// operations on the player's current deck.

#include "engine/core/EngTypes.h"

class CardsDecks;
class CardsHost;

#define DECKS_NUM_CUSTOM_BACKS 12
#define DECKS_CUSTOM_BACK_PATH_SIZE 512

#pragma pack(push, 1)
// Stored whole with the player's options (8,202 bytes).
struct _DeckOptionsOld
{
    EngInt16 cur_deck_desktop;  // default 1
    EngInt16 cur_back_desktop;  // 0..19 a standard back, 20..31 a custom back picture
    EngInt16 cur_deck_sheet;    // phone and tablet
    EngInt16 cur_back_mobile;   // phone and tablet
    EngUInt8 four_colour_decks; // the four-colour decks option
    char custom_backs[DECKS_NUM_CUSTOM_BACKS][DECKS_CUSTOM_BACK_PATH_SIZE];
    EngUInt8 reserved[8202 - 9 - DECKS_NUM_CUSTOM_BACKS * DECKS_CUSTOM_BACK_PATH_SIZE];
};
static_assert(sizeof(_DeckOptionsOld) == 8202);

// The deck designer's remembered state (1,302 bytes in the player's options).
struct _DeckGenOptions
{
    char text1[512];
    char text2[512];
    char text3[66];
    char text4[82];
    char field5[130];
};
static_assert(sizeof(_DeckGenOptions) == 1302);
#pragma pack(pop)

// Which deck's pictures are loaded, and for which card-texture quality.
struct DecksLoadedState
{
    EngInt32 deck = -1;       // -1 none
    EngInt32 deck_sheet = -1; // phone and tablet
    EngUInt8 quality = 255;   // 255 none
    EngUInt8 deck_mark = 0;
};

// With clear_all the whole record is zeroed first (the 12 custom back paths emptied); without
// it only the four numbers are set.
void DecksSetDefaultOptions(_DeckOptionsOld *options, char clear_all);
void DeckGenSetDefaultOptions(_DeckGenOptions *options);

// --- Card backs ---

int DecksGetNumStandardCardBacks();
// "Back Indo Black" ... for backs 0 to 19; null outside.
const char *DecksGetStandardCardBackName(int back);
// The deck side that goes with a back: its standard side, "Side Dark Gray 2" for a custom back.
const char *DecksGetDeckSideName(int back);
// Generator elements 8 (back), 10 (side) and 9 (overlay, unless no_overlay) from the current
// card back. A negative back is reported and reset to 0.
char DecksSetupElementPathsForCardBackAndDeckSide(CardsDecks *decks, _DeckOptionsOld *options,
                                                  char no_overlay);
// "Data\Main\0157.dat".
const char *DecksGetMainTextureFile();
// Not used on this platform.
const char *DecksGetCardDecksFilenameMobile(int index);
const char *DecksGetCardBackFilenameMobile(int index);

// --- Noticing a changed deck ---

// What the card loader and the toolkit do when the deck's pictures must be made again.
struct _DecksReloadHooks
{
    // The generator is told to make the pictures again when the quality or the back changed:
    // pictures of the same size made at another quality, or with the old back, would pass as
    // up to date.
    CardsDecks *decks;
    void *value;
    void (*show_wait)(void *value, const char *token);   // a popup without buttons, drawn at once
    signed char (*generate_deck_if_needed)(void *value); // the loader's generation (0, 0, 1)
    char (*reload_pictures)(void *value);                // the 52 faces, the back, the side and the model
    void (*close_wait)(void *value);
};

// Reason 0 acts only when the deck or the quality differs from the loaded state; 1 (a new deck)
// and 2 (a new back) always act. True when the pictures were made again and reloaded.
char DecksCheckIfDeckChanged(DecksLoadedState *state, int current_deck, int quality, char reason,
                             char show_wait, const _DecksReloadHooks *hooks);
// The popup text of a reason: "Decks_ChangingCardBack", "Decks_ApplyingNewDeck" or "Decks_PleaseWait".
const char *DecksGetWaitToken(char reason);

// --- On the running game (DecksGame.cpp) ---

// The records inside the player's options; null ('IERR') without a player.
_DeckOptionsOld *DecksGetPlayerDeckOptions(CardsHost *game);
_DeckGenOptions *DeckGenGetPlayerOptions(CardsHost *game);
// The check above for the player's current deck and the card-texture quality of the display
// settings, made and reloaded through the card loader.
char DecksCheckIfDeckChanged(CardsHost *game, char reason, char show_wait);
// The card loader's generation of the current deck if needed (not only checking, not for print,
// with the colour decision).
signed char DecksEnsureUsingCorrectDeck(CardsHost *game);

// --- The player's current deck ---

int DecksGetCurrentDeckNum(const _DeckOptionsOld *options);
char DeckGenLoadSettings(CardsDecks *decks, const _DeckOptionsOld *options);
char DeckGenSaveSettings(CardsDecks *decks, const _DeckOptionsOld *options);
char DecksSetupElementPathsForCurrentDeck(CardsDecks *decks, const _DeckOptionsOld *options, char print);
char DeckGenLoadSettingsAndElementPaths(CardsDecks *decks, const _DeckOptionsOld *options, char print);
char DecksRefreshDeckList(CardsDecks *decks);
const char *DecksGetCurrentDeckName(CardsDecks *decks, const _DeckOptionsOld *options);
int DecksFindDeckByName(CardsDecks *decks, const char *name);
int DecksGetNumDecks(CardsDecks *decks, char standard_only);
// 1 done, 0 failed, -1 a folder of that name exists, -2 it could not be made (or a refused name).
signed char DeckGenCreateNewDeck(CardsDecks *decks, const char *name);
// Deletes the current deck when it is a player deck, then points the options at a listed deck.
char DeckGenDeleteCurrentDeck(CardsDecks *decks, _DeckOptionsOld *options);
char DeckGenDeleteGeneratedFiles(CardsDecks *decks);
