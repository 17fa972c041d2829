// The deck operations on the running game: the player's deck options inside the player's
// options, and noticing a changed deck through the card loader.

#include "cards/Cards.h"
#include "cards/DeckOptions.h"
#include "cards/LoadCards.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "cards/CardsHost.h"
#include "records/ResolutionSettings.h"
#include "records/UserOptions.h"

// Both option blocks are reached below by casting the bytes inside the player's options, so a size
// that differs on either side has to stop the build here.
static_assert(sizeof(_DeckOptionsOld) == sizeof(((_UserOptions *)nullptr)->deckOptions));
static_assert(sizeof(_DeckGenOptions) == sizeof(((_UserOptions *)nullptr)->deckGenOptions));

namespace
{

// Hook with the game as its untyped value; -1, the loader's own failure result, also stands for a
// game without a loader.
signed char GenerateThroughLoader(void *value)
{
    LoadCards *loader = static_cast<CardsHost *>(value)->GetLoadCards();
    return loader ? loader->GenerateDeckIfNeeded(0, 0, 1) : -1;
}

// Each load stands to the left of "&& ok", so the back and the deck side are still loaded after
// the faces fail, and one failure is enough to make the result false.
char ReloadThroughLoader(void *value)
{
    CardsHost *game = static_cast<CardsHost *>(value);
    LoadCards *loader = game->GetLoadCards();
    Cards *cards = game->GetCards();
    if (!loader || !cards)
        return false;
    char ok = loader->LoadCardFaces(-1);
    ok = loader->LoadCardBack() && ok;
    // The same size as in LoadCards::CreateGraphics, 0.02842 by 0.039788: a card of 5.8 by 8.12
    // times 0.005, less two per cent. Change both places together.
    ok = cards->LoadDeckSide(game, 0.029f * 0.98f, 8.12f * 0.005f * 0.98f, 0.01f) && ok;
    return ok;
}

} // namespace

// The result points into the user options themselves, so a write through it changes the player's
// settings.
_DeckOptionsOld *DecksGetPlayerDeckOptions(CardsHost *game)
{
    _UserOptions *options = game ? game->GetUserOptions() : nullptr;
    if (!options)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return nullptr;
    }
    return reinterpret_cast<_DeckOptionsOld *>(options->deckOptions);
}

_DeckGenOptions *DeckGenGetPlayerOptions(CardsHost *game)
{
    _UserOptions *options = game ? game->GetUserOptions() : nullptr;
    if (!options)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return nullptr;
    }
    return reinterpret_cast<_DeckGenOptions *>(options->deckGenOptions);
}

char DecksCheckIfDeckChanged(CardsHost *game, char reason, char show_wait)
{
    _DeckOptionsOld *options = DecksGetPlayerDeckOptions(game);
    DecksLoadedState *state = game ? game->GetDecksLoadedState() : nullptr;
    _ResolutionSettings *resolution = game ? game->GetResolutionSettings() : nullptr;
    if (!options || !state || !resolution)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    // The toolkit offers no popup without buttons yet, so no wait message is shown.
    (void)show_wait;
    _DecksReloadHooks hooks = {};
    hooks.decks = game->GetCards();
    hooks.value = game;
    hooks.generate_deck_if_needed = GenerateThroughLoader;
    hooks.reload_pictures = ReloadThroughLoader;
    // This is the overload that takes the loaded state, not a call back into this function. The
    // hooks live on this stack frame and end with it.
    return DecksCheckIfDeckChanged(state, options->cur_deck_desktop, resolution->card_texture_quality, reason,
                                   0, &hooks);
}

signed char DecksEnsureUsingCorrectDeck(CardsHost *game)
{
    LoadCards *loader = game ? game->GetLoadCards() : nullptr;
    if (!loader)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return -1;
    }
    return loader->GenerateDeckIfNeeded(0, 0, 1);
}
