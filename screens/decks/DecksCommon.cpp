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
#include "screens/players/KivGame.h"

MWinWindow *DecksAddScreenWindow(MWinCollection *collection, MWinCollectionController *controller,
                                 const _DecksWindowLook &look, const char *caller)
{
    if (!collection)
    {
        DebugError(caller, "Could not add window");
        return nullptr;
    }
    _MWinWindowCreateInfo info;
    memset(&info, 0, sizeof(info));
    info.y = 30;
    info.w = 640;
    info.h = 450;
    info.has_title_bar = 1;
    info.has_hide_button = 1;
    info.has_extra_button = look.extra_text ? 1 : 0;
    strncpy(info.title, look.title, sizeof(info.title) - 1);
    MWinCopyID(info.background_texbut_id, MWIN_TEXBUT_DEFAULT);
    MWinCopyID(info.title_bar_texbut_id, look.title_bar_texbut);
    MWinCopyID(info.font_id, "Main");
    MWinCopyID(info.hide_button_text, "Back");
    MWinCopyID(info.hide_button_texbut_id, MWIN_TEXBUT_DEFAULT);
    if (look.extra_text)
    {
        MWinCopyID(info.extra_button_text, look.extra_text);
        MWinCopyID(info.extra_button_texbut_id, MWIN_TEXBUT_DEFAULT);
    }
    MWinWindow *window = collection->AddWindow("MainWin", &info);
    if (!window)
    {
        DebugError(caller, "Could not add window");
        return nullptr;
    }
    window->SetTitleTextColour(1, 1, 1, 0.7f);
    window->SetTitleTextScale(1, look.title_scale_y);
    window->SetTitleTextAlign(MWIN_ALIGN_CENTRE);
    window->SetVirtualSize(0, 0);
    window->SetController(controller);
    return window;
}

void DecksMessageStep(MWin *mwin, const char *text, int frames)
{
    if (!mwin)
        return;
    mwin->PopupMessageNoButtons(nullptr, text);
    for (int i = 0; i < frames; i++)
        EngMiscRenderFrameNow(1, 0);
    mwin->ClosePopupIfOn();
}

CardsHost *DecksHost(KivGame *game)
{
    return game ? game->GetCardsHost() : nullptr;
}

Cards *DecksCards(KivGame *game)
{
    CardsHost *host = DecksHost(game);
    return host ? host->GetCards() : nullptr;
}

LoadCards *DecksLoader(KivGame *game)
{
    CardsHost *host = DecksHost(game);
    return host ? host->GetLoadCards() : nullptr;
}

_UserOptions *DecksUserOptions(KivGame *game)
{
    return game ? game->GetUserOptions() : nullptr;
}

_DeckOptionsOld *DecksDeckOptions(KivGame *game)
{
    _UserOptions *options = DecksUserOptions(game);
    return options ? reinterpret_cast<_DeckOptionsOld *>(options->deckOptions) : nullptr;
}

_DeckGenOptions *DecksGenOptions(KivGame *game)
{
    _UserOptions *options = DecksUserOptions(game);
    return options ? reinterpret_cast<_DeckGenOptions *>(options->deckGenOptions) : nullptr;
}

_PrintCardsOptions *DecksPrintOptions(KivGame *game)
{
    _UserOptions *options = DecksUserOptions(game);
    return options ? reinterpret_cast<_PrintCardsOptions *>(options->printOptions) : nullptr;
}

_ResolutionSettings *DecksResolution(KivGame *game)
{
    return game ? game->GetResolutionSettings() : nullptr;
}

const char *DecksText(const char *token)
{
    const char *text = EngLanguagesGetText(token);
    return text && *text ? text : token;
}
