// LoadCards: card size, generating the current deck and loading its pictures (the naming
// callbacks are in LoadCardsNames.cpp).

#include "cards/LoadCards.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngPrefFolder.h"
#include "cards/CardsHost.h"
#include "cards/DeckOptions.h"
#include "records/ResolutionSettings.h"
#include "records/UserOptions.h"

#include <stdio.h>
#include <string.h>

#include <string>

// The scales start at 1, but the card sizes stay 0 until SetupDimensions has run.
_LoadCardsDimensions load_cards_dimensions = {1, 1, 1, 0, 0, 0, 0, 0};

#define LOAD_CARDS_BASE_WIDTH 5.8f
#define LOAD_CARDS_BASE_HEIGHT 8.12f
#define LOAD_CARDS_BASE_THICKNESS 0.05f

void LoadCardsGetCardBaseSizes(float *width, float *height, float *thickness)
{
    if (width)
        *width = LOAD_CARDS_BASE_WIDTH;
    if (height)
        *height = LOAD_CARDS_BASE_HEIGHT;
    if (thickness)
        *thickness = LOAD_CARDS_BASE_THICKNESS;
}

void PrintCardsSetDefaultOptions(_PrintCardsOptions *options)
{
    if (!options)
    {
        DebugError(ENG_FUNC, "No options.");
        return;
    }
    memset(options, 0, sizeof(*options));
}

// --- LoadCards ---

LoadCards::LoadCards(CardsHost *game)
{
    // The card set is fetched once here and kept, so the game must own it before the loader is
    // made; the methods below use m_cards without testing it.
    DebugExitIfFalse(game != nullptr, ENG_FUNC, "No game");
    m_game = game;
    m_cards = game ? game->GetCards() : nullptr;
    DebugExitIfFalse(m_cards != nullptr, ENG_FUNC, "No cards");
    m_four_colour_cb = nullptr;
    m_four_colour_value = nullptr;
    m_layout = ENG_LAYOUT_DESKTOP;
    load_cards_dimensions = {1, 1, 1, 0, 0, 0, 0, 0};
}

char LoadCards::IsMobileLayout() const
{
    return EngLayoutIsMobile(EngLayoutGetLayout(m_layout));
}

// Stores the layout before anything else asks for it, because IsMobileLayout reads m_layout. A
// mobile layout gets no deck paths, and a failure to set them is logged while the callbacks are
// still installed.
void LoadCards::SetupCallbacks(LoadCardsFourColourCB four_colour_cb, void *value, _EngLayout layout)
{
    m_four_colour_cb = four_colour_cb;
    m_four_colour_value = value;
    m_layout = layout;
    // Zero scales keep the present ones, so this only works the sizes out again for the layout.
    SetupDimensions(0, 0, layout);
    if (!IsMobileLayout())
    {
        const char *deck_gen = PrefFolderGetSubFolder("DeckGen", 1);
        if (!m_cards->DecksSetPaths("Data\\DeckSettings", "Data\\Elements", nullptr, deck_gen))
            DebugError(ENG_FUNC, "Could not set deck paths");
    }
    m_cards->SetPathFilenameCB(LoadCardsGetPath);
    m_cards->SetXfileFilenameCB(LoadCardsGetXfileName);
    // The loader hands itself over as the callback's value, and the callback ends the program on a
    // null one.
    m_cards->SetTextureFilenameCB(LoadCardsGetMcTextureFilenameCB, this);
    m_cards->SetTextureDefaults();
}

// A scale of 0 or less leaves that axis as it was. From the starting scales, a call with 2 and 0
// gives x 2, y 1 and a mean of 1.5, so the card is 11.6 wide, 8.12 high and 0.075 thick before the
// table's aspect ratio is applied.
void LoadCards::SetupDimensions(float x_scale, float y_scale, int layout)
{
    if (!m_game)
    {
        DebugErrorCode(ENG_FUNC, 'NOGM');
        return;
    }
    _LoadCardsDimensions &d = load_cards_dimensions;
    if (x_scale > 0)
        d.x_scale = x_scale;
    if (y_scale > 0)
        d.y_scale = y_scale;
    if (x_scale > 0 || y_scale > 0)
        d.mean_scale = (d.x_scale + d.y_scale) / 2;
    float width = d.x_scale * LOAD_CARDS_BASE_WIDTH;
    float height = LOAD_CARDS_BASE_HEIGHT * d.y_scale;
    d.card_thickness = d.mean_scale * LOAD_CARDS_BASE_THICKNESS;
    float sx = 1, sy = 1;
    // The aspect-ratio factors stretch width and height but are not stored in x_scale or y_scale,
    // so repeated calls do not multiply them up. The thickness is left out of the stretch.
    m_game->GetTableAspectRatioScales(&sx, &sy, EngLayoutGetLayout(layout));
    width *= sx;
    height *= sy;
    d.card_width = width;
    d.card_height = height;
    d.half_width = width / 2;
    d.half_height = height / 2;
    m_cards->SetCardDimensions(width, height, d.card_thickness, d.x_scale * sx, d.y_scale * sy, d.mean_scale);
}

// Without a callback the answer is no, with an error logged, so SetupCallbacks has to come before
// a deck is generated with its colours applied.
char LoadCards::IsFourColorDeckNeeded()
{
    if (!m_four_colour_cb)
    {
        DebugError(ENG_FUNC, "Callback not setup");
        return false;
    }
    return m_four_colour_cb(m_four_colour_value);
}

char LoadCards::SetGenerateTextureSize(char print)
{
    _ResolutionSettings *settings = m_game->GetResolutionSettings();
    // Without resolution settings the quality falls back to 0.
    const int quality = settings ? settings->card_texture_quality : 0;
    return m_cards->GenerateSetCardTextureSizeFromQuality(quality, print);
}

void LoadCards::SetFaceModelDimensions()
{
    // The first two sizes are the base card times 0.005: 5.8 gives 0.029 and 8.12 gives 0.0406.
    m_cards->SetModelDimensions(0.029f, LOAD_CARDS_BASE_HEIGHT * 0.005f, 0.038197096f, 1);
}

char LoadCards::LoadCardFace(char deck_mark, _CardsSuit suit, _CardsRank rank)
{
    if (IsMobileLayout())
    {
        DebugError(ENG_FUNC, "Should not be called.");
        return false;
    }
    // The model size is set again before each face, so a face loaded on its own does not depend on
    // an earlier call.
    SetFaceModelDimensions();
    // The mark is kept in the loaded state because LoadCardFaces reads it back from there when the
    // faces are loaded again.
    if (DecksLoadedState *state = m_game->GetDecksLoadedState())
        state->deck_mark = (EngUInt8)deck_mark;
    // An ace counted high shares the picture of the ordinary ace.
    return m_cards->LoadCardFace(suit, rank == CARDS_RANK_ACE_HIGH ? CARDS_RANK_ACE : rank);
}

char LoadCards::LoadCardFaces(int which)
{
    if (IsMobileLayout())
    {
        DebugError(ENG_FUNC, "Should not be called.");
        return false;
    }
    DecksLoadedState *state = m_game->GetDecksLoadedState();
    const char mark = state ? (char)state->deck_mark : 0;
    for (int suit = 0; suit < 4; suit++)
        for (int rank = 1; rank <= 13; rank++)
        {
            // Render numbers run in steps of 14 per suit: 1 to 13 for suit 0, 15 to 27 for suit 1
            // and 43 to 55 for suit 3. A number in a gap, such as 14, matches no card, so nothing
            // is loaded and the result is still true.
            const int number = suit * 14 + rank;
            if (which >= 0 && which != number)
                continue;
            if (!LoadCardFace(mark, (_CardsSuit)suit, (_CardsRank)rank))
                return false;
        }
    return true;
}

char LoadCards::LoadAllCardFaces()
{
    // Faces cut from one deck sheet belong to the phone and tablet layouts.
    DebugError(ENG_FUNC, "Should not be called.");
    return false;
}

char LoadCards::LoadCardBack()
{
    return m_cards->LoadCardBack(m_game);
}

char LoadCards::LoadCardShadow()
{
    return m_cards->LoadCardShadow(m_game);
}

void LoadCards::DestroyGraphics()
{
    m_cards->DestroyGraphics();
}

void LoadCards::SetCurrentDeck(short deck)
{
    _UserOptions *options = m_game->GetUserOptions();
    if (options)
        ((_DeckOptionsOld *)options->deckOptions)->cur_deck_desktop = deck;
}

// Checks the deck number, sets the element paths and the texture size, applies the colours and
// then lets the card set generate. With keep_faces the faces are not loaded here, and the caller
// has to do it.
signed char LoadCards::GenerateDeckIfNeeded(char keep_faces, char print, char apply_colours)
{
    if (!m_game)
    {
        DebugErrorCode(ENG_FUNC, 'NOGM');
        return -1;
    }
    if (IsMobileLayout())
    {
        DebugError(ENG_FUNC, "Should not be called.");
        return -1;
    }
    if (!m_game->GetUserOptions())
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return -1;
    }
    _DeckOptionsOld *deck_options = (_DeckOptionsOld *)m_game->GetUserOptions()->deckOptions;
    short deck = (short)DecksGetCurrentDeckNum(deck_options);
    // A stored number outside the present decks is replaced by deck 0 in the player's options too,
    // not just for this call.
    if (deck < 0 || deck >= DecksGetNumDecks(m_cards, 0))
    {
        deck = 0;
        SetCurrentDeck(0);
    }
    m_cards->DecksGetDecksDesktop();
    DecksSetupElementPathsForCardBackAndDeckSide(m_cards, deck_options, 0);
    if (!SetGenerateTextureSize(print))
        return keep_faces ? 1 : 0;
    // Starts as true so that a call without apply_colours still loads the faces when nothing had
    // to be generated. For print the four colours are switched off whatever the player chose.
    char colours_changed = true;
    if (apply_colours)
        colours_changed = m_cards->DecksSetUseFourColours(print ? 0 : IsFourColorDeckNeeded());
    signed char result = m_cards->DecksGenerateDeckIfNeeded(deck, print, keep_faces);
    if (result < 0)
    {
        // Deck 0 is tried only when the number is out of range by this second count; a deck that
        // is still in range and fails is reported as a failure, and the player's choice stays.
        if (deck < 0 || deck >= DecksGetNumDecks(m_cards, 1))
        {
            DebugError(ENG_FUNC, "Generating deck failed, trying deck 0.");
            deck = 0;
            SetCurrentDeck(0);
            result = m_cards->DecksGenerateDeckIfNeeded(deck, print, keep_faces);
        }
        if (result < 0)
        {
            DebugError(ENG_FUNC, "Could not generate deck.");
            return -1;
        }
    }
    // A positive result goes back before the faces are loaded, so the caller has to load the new
    // pictures, as CreateGraphics does.
    if (result > 0)
        return result;
    if (colours_changed && !keep_faces && !LoadCardFaces(-1))
    {
        DebugError(ENG_FUNC, "LoadCards::LoadCardFaces() failed");
        return -1;
    }
    return 0;
}

// Goes through all 52 faces where LoadCardFaces stops at the first failure, so the good ones still
// get loaded. Only the first bad name is kept for the message, with "?" when the card set has no
// name for it.
char LoadCards::LoadFacesNamingTheDamaged()
{
    DecksLoadedState *state = m_game->GetDecksLoadedState();
    const char mark = state ? (char)state->deck_mark : 0;
    std::string damaged;
    int loaded = 0;
    for (int suit = 0; suit < 4; suit++)
        for (int rank = 1; rank <= 13; rank++)
        {
            if (LoadCardFace(mark, (_CardsSuit)suit, (_CardsRank)rank))
                loaded++;
            else if (damaged.empty())
            {
                const char *name = m_cards->GetCardFacePicName(suit, rank);
                damaged = name ? name : "?";
            }
        }
    if (!loaded)
        return false;
    for (char &c : damaged)
        if (c == '\\')
            c = '/';
    DebugError(ENG_FUNC, "Damaged card picture <%s>: the game goes on without it.", damaged.c_str());
    const std::string text = "The card picture\n" + damaged +
                             "\nis damaged and could not be made again. The game goes on without the "
                             "pictures that do not load.";
    EngMiscMessageBox(ENG_MISC_POPUP_WARNING, "Damaged card picture", text.c_str(), false);
    return true;
}

signed char LoadCards::CreateGraphics()
{
    if (!m_game)
        return -1;
    SetupDimensions(0, 0, -1);
    SetFaceModelDimensions();
    // The mark has to be in the state before any faces are loaded, since LoadCardFaces takes it
    // from there.
    if (DecksLoadedState *state = m_game->GetDecksLoadedState())
        state->deck_mark = (EngUInt8)m_game->GetPlayerDeckMark();
    m_cards->LoadLettersTexture();
    // The result is not looked at: when generating failed and the pictures are unusable, the face
    // load that follows fails and starts the second attempt.
    GenerateDeckIfNeeded(1, 0, 1);
    if (!LoadCardFaces(-1))
    {
        // A generated picture that does not load (cut short or damaged on the disk) is made again
        // with the rest of the deck, once, and the faces are loaded again.
        DebugError(ENG_FUNC, "A card picture did not load: the deck's pictures are generated again.");
        m_cards->GenerateForceRegeneration();
        const signed char made = GenerateDeckIfNeeded(0, 0, 1);
        // After a failed generation the second load is skipped and the faces are tried one by one
        // at once. Only when not a single face loads does the whole set-up give up with 0.
        if (made < 0 || !LoadCardFaces(-1))
        {
            if (!LoadFacesNamingTheDamaged())
            {
                DebugError(ENG_FUNC, "LoadCards::LoadCardFaces() failed");
                return 0;
            }
        }
        else
            DebugNote("The deck's pictures were generated again and loaded.");
    }
    // A missing back, shadow or deck side does not fail the set-up; from here on the result is 1.
    if (!LoadCardBack())
        DebugError(ENG_FUNC, "LoadCards::LoadCardBack() failed");
    LoadCardShadow();
    if (!m_cards->LoadDeckSide(m_game, 0.029f * 0.98f, LOAD_CARDS_BASE_HEIGHT * 0.005f * 0.98f, 0.01f))
        DebugError(ENG_FUNC, "CardsLoadDeckSide() failed");
    return 1;
}
