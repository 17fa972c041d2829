// Drawing of the piles of the game in play (with the stock count and the held cards' shadow),
// the table lights from the player's options, and how untidy the cards lie: random small
// rotations and offsets of each card, chosen by the player.

#include <cstdio>

#include "cards/Cards.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngDeviceLights.h"
#include "engine/graphics/EngFont.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"
#include "records/UserOptions.h"

// Where the point light stands for each of the nine position presets.
static const float gen_light_presets[9][2] = {{0, 25},    {0, 0},   {0, -20}, {-20, 25}, {-20, 0},
                                              {-20, -20}, {20, 25}, {20, 0},  {20, -20}};

// The shadow of the held cards falls this far beside them.
static const float gen_held_shadow_dx = 1.0f, gen_held_shadow_dy = -1.5f;

static void GenRenderStockCount(GenClass *g)
{
    CardGroup *deck = &g->gen.deck;
    GenServices *game = g->game;
    _UserOptions *options = game ? game->GetUserOptions() : nullptr;
    // The count is printed on the card the player takes next; a stock that shows that card's face
    // (Poker Square turns it up) has no count over the picture.
    Card *top = deck->num_cards > 0 && deck->card ? deck->GetTopCard() : nullptr;
    if (!options || !options->showStockCount || !top || top->face_up)
        return;
    if (deck->num_cards != g->cachedStockCount)
    {
        snprintf(g->stockCountText, sizeof(g->stockCountText), "%d", deck->num_cards);
        g->cachedStockCount = deck->num_cards;
    }
    EngFont *font = game->GetFont();
    if (!eng_current_device || !font)
        return;
    g->cards->DisableCardBlending();
    eng_current_device->SetWorldMatrixToTranslation(top->position.x + deck->position.x,
                                                    top->position.y + deck->position.y,
                                                    top->position.z + deck->position.z);
    eng_current_device->TurnOffLighting();
    EngFontPrepareForDrawingPure2();
    font->SetScale(0.08f, 0.12f);
    font->SetColour(0, 0, 0, 0.8f);
    font->DrawString(0.15f, 0.15f, 1, 1, g->stockCountText, 0);
    // Opaque: at half strength the digits sank into dark or busy backs at small window sizes.
    font->SetColour(1, 1, 1, 1);
    font->DrawString(0, 0, 1, 1, g->stockCountText, 0);
    EngFontRestoreAfterDrawing();
    eng_current_device->TurnOnLighting();
    g->cards->EnableCardBlending();
}

void GenClass::RenderCardGroups()
{
    if (!gen.inited || !cards)
        return;
    const _GenVars &v = gen.vars;
    if (v.deckInPlay)
    {
        cards->RenderCardGroup(&gen.deck);
        GenRenderStockCount(this);
    }
    if (v.wasteInPlay)
        cards->RenderCardGroup(&gen.waste);
    for (int i = 0; i < v.numCells && i < GEN_MAX_CELLS; i++)
        cards->RenderCardGroup(&gen.cells[i]);
    for (int i = 0; i < v.numFoundations && i < GEN_MAX_FOUNDATIONS; i++)
        cards->RenderCardGroup(&gen.foundations[i]);
    for (int i = 0; i < v.numFans && i < GEN_MAX_FANS; i++)
        cards->RenderCardGroup(&gen.fans[i]);
    for (int i = 0; i < v.numTableaus && i < GEN_MAX_TABLEAUS; i++)
        cards->RenderCardGroup(&gen.tableaus[i]);
    if (v.reservesInPlay == 1)
        for (int i = 0; i < v.numReserves && i < GEN_MAX_RESERVES; i++)
            cards->RenderCardGroup(&gen.reserves[i]);

    CardGroup *sel = &gen.selection.group;
    if (sel->num_cards > 0)
    {
        const _Vector3d at = sel->position;
        sel->MoveTo(at.x + gen_held_shadow_dx, at.y + gen_held_shadow_dy, at.z);
        cards->RenderCardGroupShadows(sel);
        sel->MoveTo(at.x, at.y, at.z);
        cards->RenderCardGroup(sel);
    }
    // The score labels of the Poker Square games.
    if (IsCurrentGameCode("POSQ") || IsCurrentGameCode("POSH"))
        PokerRenderScores();
}

void GenClass::SetupLights()
{
    _UserOptions *options = game ? game->GetUserOptions() : nullptr;
    if (!options)
        return;
    const _LightOptions &l = options->lightOptions;
    EngLightsSetAmbientColour(l.ambientLevel, l.ambientLevel, l.ambientLevel);
    if (!l.lightSystem)
    {
        EngLightsSetDirectionalLightSystem();
        const _Vector3d colour = {l.colour[0], l.colour[1], l.colour[2]};
        EngLightsSetDirectionalLightColourFromVector(&colour);
        if (gen.vars.numFans > gen.vars.numTableaus)
            EngLightsSetDirectionalLightDirection(100, -100, 150);
        else
            EngLightsSetDirectionalLightDirection(50, 50, 100);
        return;
    }
    const int preset = l.position < 9 ? l.position : 0;
    const float x = gen_light_presets[preset][0], y = gen_light_presets[preset][1];
    // The card and table faces point along -z (their normal is 0, 0, -1), so the side they are lit
    // from is -z: a light at the given height over the table sits at z = -height.
    EngLightsSetSinglePointLightSystem();
    EngLightsSetPointLightAttributes(0, l.colour[0], l.colour[1], l.colour[2], 0, 0, 0, l.colour[0],
                                     l.colour[1], l.colour[2], x, y, -l.height, 1, 0, 0, 400);
}

void GenClass::UpdateCardsRandomRotations()
{
    _UserOptions *options = game ? game->GetUserOptions() : nullptr;
    if (!cards || !options)
        return;
    switch (options->cardRotationLevel)
    {
        case 0:
            cards->SetRandomRotations(0, 0, 0);
            break;
        case 1:
            cards->SetRandomRotations(1.8f, 1.4f, 3);
            break;
        case 2:
            cards->SetRandomRotations(3.6f, 2.8f, 6);
            break;
        default:
            cards->SetRandomRotations(5.4f, 4.2f, 9);
            break;
    }
    UpdateCardsRandomOffsets(0);
}

static void GenRerollGroup(CardGroup *g)
{
    if (!g->card)
        return;
    for (int i = 0; i < g->max_cards; i++)
        g->card[i].RollRandomFactors();
}

void GenClass::UpdateCardsRandomOffsets(char keepCards)
{
    _UserOptions *options = game ? game->GetUserOptions() : nullptr;
    if (!cards || !options)
        return;
    static const float factors[4] = {0, 0.1f, 0.2f, 0.3f};
    const float f = factors[options->cardOffsetLevel < 3 ? options->cardOffsetLevel : 3];
    cards->SetRandomOffsets(f, f);
    if (keepCards || !gen.inited)
        return;
    CardGroup
        *groups[2 + GEN_MAX_FOUNDATIONS + GEN_MAX_CELLS + GEN_MAX_TABLEAUS + GEN_MAX_FANS + GEN_MAX_RESERVES];
    int n = 0;
    groups[n++] = &gen.deck;
    groups[n++] = &gen.waste;
    for (int i = 0; i < GEN_MAX_FOUNDATIONS; i++)
        groups[n++] = &gen.foundations[i];
    for (int i = 0; i < GEN_MAX_CELLS; i++)
        groups[n++] = &gen.cells[i];
    for (int i = 0; i < GEN_MAX_TABLEAUS; i++)
        groups[n++] = &gen.tableaus[i];
    for (int i = 0; i < GEN_MAX_FANS; i++)
        groups[n++] = &gen.fans[i];
    for (int i = 0; i < GEN_MAX_RESERVES; i++)
        groups[n++] = &gen.reserves[i];
    for (int i = 0; i < n; i++)
        GenRerollGroup(groups[i]);
    for (int i = 0; i < n; i++)
        groups[i]->RealignCards();
}
