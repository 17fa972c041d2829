// The player's deck options and the operations on the player's current deck.

#include "cards/DeckOptions.h"

#include "cards/CardsDecks.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"

#include <cstring>

void DecksSetDefaultOptions(_DeckOptionsOld *options, char clear_all)
{
    if (!options)
    {
        DebugError(ENG_FUNC, "No deck options");
        return;
    }
    // The wipe has to come before the assignments below, because it would turn the default deck 1
    // back into 0.
    if (clear_all)
        memset(options, 0, sizeof(*options));
    options->cur_deck_desktop = 1;
    options->cur_back_desktop = 0;
    options->cur_deck_sheet = 0;
    options->cur_back_mobile = 0;
}

void DeckGenSetDefaultOptions(_DeckGenOptions *options)
{
    if (!options)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    memset(options, 0, sizeof(*options));
}

// The operations below take their deck number from here, so they work on cur_deck_desktop and not
// on cur_deck_sheet. Null options give deck 0.
int DecksGetCurrentDeckNum(const _DeckOptionsOld *options)
{
    return options ? options->cur_deck_desktop : 0;
}

char DeckGenLoadSettings(CardsDecks *decks, const _DeckOptionsOld *options)
{
    if (!decks || !options)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    const int deck = DecksGetCurrentDeckNum(options);
    if (!decks->DecksLoadDeckSettings(deck))
    {
        DebugError(ENG_FUNC, "Could not load settings for deck %d", deck);
        return false;
    }
    return true;
}

char DeckGenSaveSettings(CardsDecks *decks, const _DeckOptionsOld *options)
{
    if (!decks || !options)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    return decks->DecksSaveDeckSettings(DecksGetCurrentDeckNum(options));
}

char DecksSetupElementPathsForCurrentDeck(CardsDecks *decks, const _DeckOptionsOld *options, char print)
{
    if (!decks || !options)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    return decks->DecksSetupElementPathsForDeck(DecksGetCurrentDeckNum(options), print);
}

char DeckGenLoadSettingsAndElementPaths(CardsDecks *decks, const _DeckOptionsOld *options, char print)
{
    // The && stops at a failed load, so paths are set up only once the deck's settings are in
    // place, and null arguments are reported once rather than twice.
    return DeckGenLoadSettings(decks, options) && DecksSetupElementPathsForCurrentDeck(decks, options, print);
}

char DecksRefreshDeckList(CardsDecks *decks)
{
    return decks ? decks->DecksGetDecksDesktop() : false;
}

const char *DecksGetCurrentDeckName(CardsDecks *decks, const _DeckOptionsOld *options)
{
    if (!decks || !options)
        return "???";
    // The list is read again first so that the number is looked up among the decks present now; a
    // failed refresh is not reported here.
    DecksRefreshDeckList(decks);
    return decks->DecksGetDeckNameDesktop(DecksGetCurrentDeckNum(options));
}

// The comparison is exact, including case, and the first match wins. The list is searched as it
// stands, so call DecksRefreshDeckList first if decks may have come or gone.
int DecksFindDeckByName(CardsDecks *decks, const char *name)
{
    if (!decks || !name)
        return -1;
    for (int i = 0; i < decks->DecksGetNumDecks(); i++)
        if (!strcmp(decks->DecksGetDeckNameDesktop(i), name))
            return i;
    return -1;
}

int DecksGetNumDecks(CardsDecks *decks, char standard_only)
{
    if (!decks)
        return 0;
    return standard_only ? decks->DecksGetNumStandardDecks() : decks->DecksGetNumDecks();
}

signed char DeckGenCreateNewDeck(CardsDecks *decks, const char *name)
{
    if (!decks)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return 0;
    }
    return decks->DecksCreateUserDeck(name);
}

char DeckGenDeleteCurrentDeck(CardsDecks *decks, _DeckOptionsOld *options)
{
    if (!decks || !options)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    DecksRefreshDeckList(decks);
    const int deck = options->cur_deck_desktop;
    // Standard decks fill the low numbers and player decks follow. With 3 standard decks out of 5,
    // only 3 and 4 can be deleted; 2 and 5 are refused.
    if (deck < decks->DecksGetNumStandardDecks() || deck >= decks->DecksGetNumDecks())
        return false;
    const char ok = decks->DecksDeleteUserDeck(deck);
    DecksRefreshDeckList(decks);
    // The list was read again after the delete, so this is the new last number. Deleting deck 4 of
    // 0 to 4 leaves last at 3, and the options move to 3; deleting deck 3 leaves them at 3.
    int last = decks->DecksGetNumDecks() - 1;
    if (options->cur_deck_desktop > last)
        options->cur_deck_desktop = (EngInt16)last;
    // An empty list makes last -1, which the step above would store; this brings it back to 0.
    if (options->cur_deck_desktop < 0)
        options->cur_deck_desktop = 0;
    return ok;
}

char DeckGenDeleteGeneratedFiles(CardsDecks *decks)
{
    return decks ? decks->GenerateDeleteGeneratedFiles() : false;
}
