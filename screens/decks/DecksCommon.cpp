// The deck screens' shared window, message step and record access.

#include "screens/decks/DecksCommon.h"

#include <cstring>

#include "cards/CardsHost.h"
#include "cards/DeckOptions.h"
#include "cards/LoadCards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMisc.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinWindow.h"
#include "records/UserOptions.h"
#include "screens/options/OptionsLayout.h"
#include "screens/decks/DeckScreensHost.h"
#include "screens/options/OptionsHost.h"
#include "screens/players/PlayersHost.h"

// Wraps the engine and the game object so that deck screens can build their window, announce slow
// work and reach their data in one way. The accessors form two chains: card set and loader come
// through DecksHost, the deck, generation and print records through DecksUserOptions. Each chain
// tests its first link and passes null on, so callers test only the final pointer. Nothing is
// cached here, so each call asks the game again.
MWinWindow *DecksAddScreenWindow(MWinCollection *collection, MWinCollectionController *controller,
                                 const _DecksWindowLook &look, const char *caller)
{
    _OptionsWindowDef def = OptionsTitledScreenWindow(look.title, nullptr, look.title_scale_y);
    def.title_bar_look = look.title_bar_texbut;
    def.extra_button = look.extra_text;
    return OptionsAddWindow(collection, controller, def, caller);
}

void DecksMessageStep(MWin *mwin, const char *text, int frames)
{
    if (!mwin)
        return;
    // The popup is closed after the loop without another frame being drawn here, so its picture
    // remains. With frames at 0 nothing is drawn and the text is not seen.
    mwin->PopupMessageNoButtons(nullptr, text);
    for (int i = 0; i < frames; i++)
        EngMiscRenderFrameNow(1, 0);
    mwin->ClosePopupIfOn();
}

CardsHost *DecksHost(const MWinGame &game)
{
    return game ? game.Get<DeckScreensHost>()->GetCardsHost() : nullptr;
}

Cards *DecksCards(const MWinGame &game)
{
    CardsHost *host = DecksHost(game);
    return host ? host->GetCards() : nullptr;
}

LoadCards *DecksLoader(const MWinGame &game)
{
    CardsHost *host = DecksHost(game);
    return host ? host->GetLoadCards() : nullptr;
}

_UserOptions *DecksUserOptions(const MWinGame &game)
{
    return game ? game.Get<PlayersHost>()->GetUserOptions() : nullptr;
}

_DeckOptionsOld *DecksDeckOptions(const MWinGame &game)
{
    _UserOptions *options = DecksUserOptions(game);
    // This is a view into the bytes of the user options, not a copy, so writing through it changes
    // the player's own record.
    return options ? reinterpret_cast<_DeckOptionsOld *>(options->deckOptions) : nullptr;
}

_DeckGenOptions *DecksGenOptions(const MWinGame &game)
{
    _UserOptions *options = DecksUserOptions(game);
    return options ? reinterpret_cast<_DeckGenOptions *>(options->deckGenOptions) : nullptr;
}

_PrintCardsOptions *DecksPrintOptions(const MWinGame &game)
{
    _UserOptions *options = DecksUserOptions(game);
    return options ? reinterpret_cast<_PrintCardsOptions *>(options->printOptions) : nullptr;
}

_ResolutionSettings *DecksResolution(const MWinGame &game)
{
    return game ? game.Get<OptionsHost>()->GetResolutionSettings() : nullptr;
}

const char *DecksText(const char *token)
{
    const char *text = EngLanguagesGetText(token);
    // A missing or empty translation yields the token, so a non-null token never gives null.
    return text && *text ? text : token;
}
