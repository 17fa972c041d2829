#pragma once
// What the deck screens share: their screen window, the blocking-work message step, and the
// player's deck records and card set reached through the game.

#include "mwin/MWinCollectionController.h"

class Cards;
class CardsHost;
class MWinGame;
class LoadCards;
class MWin;
class MWinCollection;
class MWinWindow;
struct _DeckOptionsOld;
struct _DeckGenOptions;
struct _PrintCardsOptions;
struct _ResolutionSettings;
struct _UserOptions;

// The screen window "MainWin" of a deck screen: x 0, y 30, 640 x 450, fixed, a title bar with
// its "Back" hide button, the given title-bar look and, when extra_text is not null, an extra
// title-bar button. Null ("Could not add window", reported under caller) when refused.
struct _DecksWindowLook
{
    const char *title;
    const char *title_bar_texbut;
    const char *extra_text; // null: no extra button
    float title_scale_y;
};
MWinWindow *DecksAddScreenWindow(MWinCollection *collection, MWinCollectionController *controller,
                                 const _DecksWindowLook &look, const char *caller);

// A popup without title and buttons with the text, four frames drawn at once and the popup
// closed again, so that the last frame stays on screen while the blocking work that follows runs.
void DecksMessageStep(MWin *mwin, const char *text, int frames = 4);

// The pieces of the game the deck screens work on; each may be null (no game, no player).
CardsHost *DecksHost(const MWinGame &game);
Cards *DecksCards(const MWinGame &game);
LoadCards *DecksLoader(const MWinGame &game);
_UserOptions *DecksUserOptions(const MWinGame &game);
_DeckOptionsOld *DecksDeckOptions(const MWinGame &game);
_DeckGenOptions *DecksGenOptions(const MWinGame &game);
_PrintCardsOptions *DecksPrintOptions(const MWinGame &game);
_ResolutionSettings *DecksResolution(const MWinGame &game);

// The text of a language token, or the token itself when the language files lack it.
const char *DecksText(const char *token);
