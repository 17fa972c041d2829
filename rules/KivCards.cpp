// KivCards: space pictures of the piles, rank letters in empty spaces, card dimensions for the
// layout, the highlight over a card, and the numbered steps of the graphics creation.

#include "rules/KivCards.h"

#include "cards/DeckOptions.h"
#include "cards/LoadCards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngProgram.h"
#include "engine/graphics/EngDevice.h"
#include "rules/GenServices.h"
#include "records/ResolutionSettings.h"
#include "rules/GenClass.h"
#include "records/UserOptions.h"

#include <stdio.h>
#include <string.h>

// Direct3D 9 blend factors of the highlight.
#define KIV_BLEND_INV_SRC_COLOUR 4
#define KIV_BLEND_INV_DEST_COLOUR 10

// Works out the letter for one pile kind. With rule -1, a base rank of 7 gives 6 and a base rank
// of 1 gives 0, which wraps to 13. A base rank still at -1 gives -2, which DoSetSpaceRank handles
// like any rank below 1.
int KivCardsSpaceRankFromRule(int rule, int base_rank)
{
    if (rule == 0)
        return 0;
    int rank = rule == -1 ? base_rank - 1 : rule;
    if (rank == 0)
        rank = 13;
    return rank;
}

// --- Callbacks into this object ---

static KivCards *KivFromValue(void *value)
{
    KivCards *kiv = (KivCards *)value;
    // A null or unmarked pointer yields null, so each callback below falls back to false or to
    // doing nothing.
    if (!kiv || !kiv->IsOk())
        return nullptr;
    return kiv;
}

// Like the other two callbacks, it gets back the this pointer handed over at registration, so the
// KivCards object must stay alive as long as the callbacks can be called.
static char KivIsFourColorDeckNeededCB(void *value)
{
    KivCards *kiv = KivFromValue(value);
    return kiv ? kiv->IsFourColorDeckNeeded() : false;
}

static void KivGroupSetupCB(CardGroup *group, void *value)
{
    // Relink is 0 here, so the group keeps the owner it has and only its space picture is set.
    if (KivCards *kiv = KivFromValue(value))
        kiv->SetupCardGroupModelsAndTextures(group, 0);
}

static void KivRenderHighlightCB(Card *card, void *value)
{
    if (KivCards *kiv = KivFromValue(value))
        kiv->RenderHighlight(card);
}

// --- KivCards ---

KivCards::KivCards(GenServices *game)
{
    DebugExitIfFalse(game != nullptr, ENG_FUNC, "No game_p.");
    m_game = game;
    m_gen = game ? game->GetGenClass() : nullptr;
    DebugExitIfFalse(m_gen != nullptr, ENG_FUNC, "No gen_p.");
    m_cards = game ? game->GetCards() : nullptr;
    DebugExitIfFalse(m_cards != nullptr, ENG_FUNC, "No cards_p.");
    // These two marks are what IsOk compares. Changing a value here means changing it there too,
    // or every callback stops working.
    m_check[0] = 11;
    m_check[1] = 22;
    if (m_gen)
    {
        // Provisional square board, used until SetupDimensions puts in the sizes for the layout.
        m_gen->boardWidth = m_gen->boardHeight = 60;
        m_gen->boardHalfWidth = m_gen->boardHalfHeight = 30;
    }
    // A negative value stands for no base rank chosen yet; SetFoundationBaseRank then passes it on
    // and no letter is asked for.
    m_foundation_base_rank = -1;
    for (int i = 0; i < KIV_NUM_SPACES; i++)
        m_space_ranks[i] = -1;
}

char KivCards::IsOk() const
{
    if (m_check[0] == 11 && m_check[1] == 22)
        return true;
    DebugError(ENG_FUNC, "KivCards class not ok.");
    return false;
}

// Without user options it fails before any callback is registered. Otherwise it registers the
// callbacks first and then sizes everything; a missing loader or missing board sets are passed
// over and still count as success.
char KivCards::Init(_EngLayout layout)
{
    if (!m_game || !m_game->GetUserOptions())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    LoadCards *loader = m_game->GetLoadCards();
    if (loader)
        loader->SetupCallbacks(KivIsFourColorDeckNeededCB, this, layout);
    m_cards->SetGroupSetupCB(KivGroupSetupCB, this);
    m_cards->SetTimedLaunchRate(EngLayoutIsMobile(EngLayoutGetLayout(layout)) ? 2.0f : 2.5f);
    SetupDimensions(0, 0, 0, layout);
    _ResolutionSettings *settings = m_game->GetResolutionSettings();
    GenBoards *sets = m_game->GetSets();
    if (settings && sets)
        sets->SetTableTextureQuality(settings->board_texture_quality);
    return true;
}

char KivCards::IsFourColorDeckNeeded()
{
    _UserOptions *options = m_game->GetUserOptions();
    // Both the player's option and the current game must ask for four colours. The cast means
    // deckOptions has to keep the layout of _DeckOptionsOld.
    return options && ((const _DeckOptionsOld *)options->deckOptions)->four_colour_decks &&
           m_gen->CurrentGameUses4Colours();
}

// Chooses the picture from the group's place number, where each pile kind has its own range of
// numbers. With 7 tableaus, places 200 to 206 get the tableau picture. Only a null group returns
// false.
char KivCards::SetupCardGroupModelsAndTextures(CardGroup *group, char relink)
{
    if (!group)
        return false;
    if (relink)
        group->SetCardsOwner(m_cards);
    const _GenVars &vars = m_gen->gen.vars;
    const int place = group->place_id;
    // The larger of the two counts is used. It matters only above place 627, since 600 to 627 are
    // accepted whatever the count: place 630 needs a count of at least 31.
    int reserves = vars.numReserves;
    if (vars.numReservesForSave > reserves)
        reserves = vars.numReservesForSave;
    EngTexture *space = nullptr;
    if (place >= 200 && place < 200 + vars.numTableaus)
        space = &m_spaces[KIV_SPACE_TABLEAU];
    else if (place >= 300 && place < 300 + vars.numFans)
        space = &m_spaces[KIV_SPACE_FAN];
    else if (place >= 10 && place < 10 + vars.numFoundations)
        space = &m_spaces[place >= 14 && vars.foundationSpaces == 2 ? KIV_SPACE_FOUNDATION_2
                                                                    : KIV_SPACE_FOUNDATION];
    else if (place >= 100 && place < 100 + vars.numCells)
        space = &m_spaces[KIV_SPACE_CELL];
    else if (place == 400)
        space = &m_spaces[KIV_SPACE_DECK];
    else if (place == 500)
        space = &m_spaces[KIV_SPACE_WASTE];
    else if (place >= 600 && (place <= 627 || place < 600 + reserves))
        space = &m_spaces[KIV_SPACE_RESERVE];
    else if (place != 800 && place != 801 && group->max_cards > 0)
        DebugNoteOfType((_DebugNoteType)2, "Unexpected group %d", place);
    // Assigned even when no range matched, so a group without a picture of its own loses any
    // earlier one.
    group->space_texture = space;
    return true;
}

// Kind is the first place number of the pile kind, except 11, which selects the second foundation
// picture and not the place of that number.
char KivCards::DoSetSpaceRank(int rank, int kind)
{
    _KivCardsSpace space;
    switch (kind)
    {
        case 10:
            space = KIV_SPACE_FOUNDATION;
            break;
        case 11:
            space = KIV_SPACE_FOUNDATION_2;
            break;
        case 200:
            space = KIV_SPACE_TABLEAU;
            break;
        case 300:
            space = KIV_SPACE_FAN;
            break;
        case 500:
            // The waste ignores the rank passed in and is set without a letter.
            return m_cards->SetCardSpaceRank(0, &m_spaces[KIV_SPACE_WASTE], 0, 1);
        default:
            DebugError(ENG_FUNC, "Unsupported type: %d", kind);
            return false;
    }
    // One above the king wraps round to the ace.
    if (rank == 14)
        rank = 1;
    return m_cards->SetCardSpaceRank(0, &m_spaces[space], rank, rank < 1);
}

// A negative rank means the stored one is applied again, so callers can refresh the letters
// without knowing it. The result covers the foundation picture only, and the rank is stored
// whatever the result.
char KivCards::SetFoundationBaseRank(int rank)
{
    if (rank < 0)
        rank = m_foundation_base_rank;
    const char ok = DoSetSpaceRank(rank, 10);
    SetTableauAndFanSpaceRanks(rank);
    m_foundation_base_rank = rank;
    return ok;
}

char KivCards::SetTableauAndFanSpaceRanks(int base_rank)
{
    const _GenVars &vars = m_gen->gen.vars;
    // Both calls are made before the results are combined, so a failure on the tableau does not
    // skip the fan.
    const char tableau = DoSetSpaceRank(KivCardsSpaceRankFromRule(vars.tableauSpaceRank, base_rank), 200);
    const char fan = DoSetSpaceRank(KivCardsSpaceRankFromRule(vars.fanSpaceRank, base_rank), 300);
    return tableau && fan;
}

char KivCards::SetDeckCardSpace(int kind)
{
    char file[512];
    const char *name = kind == 1 ? "Data\\Custom/Special1.png"
                                 : (kind == 2 ? "Data\\Custom/X.png" : "Data\\Letters/Blank.png");
    snprintf(file, sizeof(file), "%s", name);
    const char ok = m_cards->SetCardSpaceToCustomPic(-1, 1, &m_spaces[KIV_SPACE_DECK], file);
    // The kind is recorded even if the picture failed to load, and is cut to eight bits.
    m_gen->gen.vars.deckSpaceKind = (EngUInt8)kind;
    return ok;
}

// The loader goes first because the quads and the bottom limit below depend on the card size. The
// third parameter is not read.
void KivCards::SetupDimensions(float x_scale, float y_scale, int unused, int layout)
{
    LoadCards *loader = m_game->GetLoadCards();
    if (loader)
        loader->SetupDimensions(x_scale, y_scale, layout);
    for (int i = 0; i < KIV_NUM_SPACES; i++)
        m_cards->ResizeCardQuad(&m_spaces[i]);
    m_cards->ResizeCardQuad(&m_highlight);

    const _EngLayout kind = EngLayoutGetLayout(layout);
    // These values stay for any layout the switch does not list.
    float first = 75, second = 60, fan_bottom = -23.5f;
    switch (kind)
    {
        case ENG_LAYOUT_PHONE_PORTRAIT:
        case ENG_LAYOUT_TABLET_PORTRAIT:
            first = 45, second = 62, fan_bottom = -27;
            break;
        case ENG_LAYOUT_PHONE_LANDSCAPE:
            first = 114, second = 71.5f, fan_bottom = -28;
            break;
        case ENG_LAYOUT_TABLET_LANDSCAPE:
            first = 102, second = 80, fan_bottom = -28;
            break;
        default:
            break;
    }
    GenBoards *sets = m_game->GetSets();
    if (sets)
        sets->SetCardCellRect(kind, 0, 0, second * 1.03f, first * 1.03f, 1, 1);
    // The limit lies one card height below fan_bottom: with -23.5 and a card height of 10 it is
    // -33.5.
    m_cards->SetBottomLimit(1, fan_bottom - m_cards->GetCardHeight());
    float sx = 1, sy = 1;
    m_game->GetTableAspectRatioScales(&sx, &sy, kind);
    // The halves are derived from the scaled sizes and must be updated with them: 75 by 60 at
    // scale 1 gives 37.5 and 30.
    m_gen->boardWidth = first * sx;
    m_gen->boardHeight = second * sy;
    m_gen->boardHalfWidth = m_gen->boardWidth / 2;
    m_gen->boardHalfHeight = m_gen->boardHeight / 2;
    m_gen->cameraDepth = fan_bottom;
    m_cards->SetCustomDrawCB(KivRenderHighlightCB, this);
}

void KivCards::RenderHighlight(Card *card)
{
    _UserOptions *options = m_game->GetUserOptions();
    EngDevice *device = eng_current_device;
    // The drop-target highlight follows the player's highlighting option.
    if (!options || !options->showPlayMoves || !device || !m_highlight.IsOk())
        return;
    // The lighting call is made on DirectX 9 only, and its result is kept so that lighting is
    // turned back on only if it was on before.
    const bool lighting_was_on = eng_main_device_type == ENG_DEVICE_TYPE_DX9 && device->TurnOffLightingIfOn();
    device->EnableBlending(KIV_BLEND_INV_DEST_COLOUR, KIV_BLEND_INV_SRC_COLOUR);
    m_highlight.Draw();
    if (lighting_was_on)
        device->TurnOnLighting();
    // Puts back the blending for cards, which the highlight's own factors replaced.
    m_cards->EnableCardBlending();
}

char KivCards::LoadSpace(_KivCardsSpace kind, const char *failure_text)
{
    if (!m_cards->LoadCardSpace(0, &m_spaces[kind]))
    {
        DebugError(ENG_FUNC, "%s", failure_text);
        return false;
    }
    return true;
}

// Runs one step per call and refreshes the dimensions each time. An unknown step number succeeds
// without loading anything, so gaps in the numbering do no harm to the caller.
char KivCards::CreateGraphics(int step)
{
    SetupDimensions(0, 0, -1, -1);
    char ok = true;
    switch (step)
    {
        case 0:
            if (GenBoards *sets = m_game->GetSets())
            {
                sets->UpdateSetsListDesktop();
                sets->BoardLoadTable();
            }
            return true;
        case 1:
        {
            LoadCards *loader = m_game->GetLoadCards();
            // Only a result of exactly 1 counts as success; a missing loader is a failure.
            return loader && loader->CreateGraphics() == 1;
        }
        case 2:
            return m_cards->LoadCardQuadPicture(&m_highlight, "Data\\Main\\0155.dat", 0);
        case 3:
            ok = LoadSpace(KIV_SPACE_CELL, "Could not load cell space");
            break;
        case 4:
            // The second picture is not tried when the first one fails.
            ok = LoadSpace(KIV_SPACE_FOUNDATION, "Could not load foundation space") &&
                 LoadSpace(KIV_SPACE_FOUNDATION_2, "Could not load foundation space 2");
            break;
        case 5:
            ok = LoadSpace(KIV_SPACE_TABLEAU, "Could not load tableau space");
            break;
        case 6:
            ok = LoadSpace(KIV_SPACE_FAN, "Could not load fan space");
            break;
        case 7:
            ok = LoadSpace(KIV_SPACE_DECK, "Could not load deck space");
            break;
        case 8:
            ok = LoadSpace(KIV_SPACE_WASTE, "Could not load waste space");
            break;
        case 69:
            ok = LoadSpace(KIV_SPACE_RESERVE, "Could not load reserve space");
            break;
        default:
            return true;
    }
    // Each step that loads a space picture ends by applying the rank letters again. Any negative
    // number would do in place of -100, and the result is not passed on.
    if (ok)
        SetFoundationBaseRank(-100);
    return ok;
}

// Releases the pictures but keeps the stored base rank, so running the creation steps again brings
// back the same letters.
void KivCards::DestroyGraphics()
{
    if (LoadCards *loader = m_game->GetLoadCards())
        loader->DestroyGraphics();
    for (int i = 0; i < KIV_NUM_SPACES; i++)
        m_spaces[i].Unload();
    m_highlight.Unload();
}
