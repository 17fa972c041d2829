#pragma once
// How a recorded pointer state acts on the rules engine: the compact pile codes, the checks of
// every recorded pile and card against the live game, the pointer position and the button
// event. Shared by the player and the data generator's recorder, so that what is recorded is
// replayed through exactly the same steps.

#include <cstdio>

#include "cards/CardGroup.h"
#include "cards/Cards.h"
#include "game/RecordedGame.h"
#include "rules/GenClass.h"

// Compact place codes of a recording.
#define REC_PLACE_DECK 1
#define REC_PLACE_WASTE 2
#define REC_PLACE_FOUNDATION 10
#define REC_PLACE_CELL 40
#define REC_PLACE_TABLEAU 60
#define REC_PLACE_FAN 150
#define REC_PLACE_OLD_RESERVE 200
#define REC_PLACE_RESERVE 220
#define REC_MAX_RESERVES 28

// The live pile of a compact code, or null ("Unknown group type"). *oldReserve is set for the
// older reserve numbering.
inline CardGroup *RecPileOfCode(GenClass *gen, int code, char *oldReserve = nullptr, int *place = nullptr)
{
    if (oldReserve)
        *oldReserve = 0;
    const _GenVars &v = gen->gen.vars;
    auto in = [code](int base, int count, int max) { return code >= base && code < base + count && code - base < max; };
    int p = -1;
    CardGroup *g = nullptr;
    if (code == REC_PLACE_DECK)
        p = GEN_SET_DECK, g = &gen->gen.deck;
    else if (code == REC_PLACE_WASTE)
        p = GEN_SET_WASTE, g = &gen->gen.waste;
    else if (in(REC_PLACE_CELL, v.numCells, GEN_MAX_CELLS))
        p = GEN_SET_CELL + code - REC_PLACE_CELL, g = &gen->gen.cells[code - REC_PLACE_CELL];
    else if (in(REC_PLACE_FOUNDATION, v.numFoundations, GEN_MAX_FOUNDATIONS))
        p = GEN_SET_FOUNDATION + code - REC_PLACE_FOUNDATION, g = &gen->gen.foundations[code - REC_PLACE_FOUNDATION];
    else if (in(REC_PLACE_TABLEAU, v.numTableaus, GEN_MAX_TABLEAUS))
        p = GEN_SET_TABLEAU + code - REC_PLACE_TABLEAU, g = &gen->gen.tableaus[code - REC_PLACE_TABLEAU];
    else if (in(REC_PLACE_FAN, v.numFans, GEN_MAX_FANS))
        p = GEN_SET_FAN + code - REC_PLACE_FAN, g = &gen->gen.fans[code - REC_PLACE_FAN];
    else if (in(REC_PLACE_RESERVE, v.numReserves < REC_MAX_RESERVES ? v.numReserves : REC_MAX_RESERVES,
                GEN_MAX_RESERVES))
        p = GEN_SET_RESERVE + code - REC_PLACE_RESERVE, g = &gen->gen.reserves[code - REC_PLACE_RESERVE];
    else if (in(REC_PLACE_OLD_RESERVE, v.numReserves < REC_MAX_RESERVES ? v.numReserves : REC_MAX_RESERVES,
                GEN_MAX_RESERVES))
    {
        p = GEN_SET_RESERVE + code - REC_PLACE_OLD_RESERVE, g = &gen->gen.reserves[code - REC_PLACE_OLD_RESERVE];
        if (oldReserve)
            *oldReserve = 1;
    }
    if (place)
        *place = p;
    return g;
}

// The compact code of an engine place (set + number), or -1.
inline int RecCodeOfPlace(GenClass *gen, int place)
{
    const _GenVars &v = gen->gen.vars;
    if (place == GEN_SET_DECK)
        return REC_PLACE_DECK;
    if (place == GEN_SET_WASTE)
        return REC_PLACE_WASTE;
    auto in = [place](int base, int count) { return place >= base && place < base + count; };
    if (in(GEN_SET_FOUNDATION, v.numFoundations))
        return REC_PLACE_FOUNDATION + place - GEN_SET_FOUNDATION;
    if (in(GEN_SET_CELL, v.numCells))
        return REC_PLACE_CELL + place - GEN_SET_CELL;
    if (in(GEN_SET_TABLEAU, v.numTableaus))
        return REC_PLACE_TABLEAU + place - GEN_SET_TABLEAU;
    if (in(GEN_SET_FAN, v.numFans))
        return REC_PLACE_FAN + place - GEN_SET_FAN;
    if (in(GEN_SET_RESERVE, v.numReserves < REC_MAX_RESERVES ? v.numReserves : REC_MAX_RESERVES))
        return REC_PLACE_RESERVE + place - GEN_SET_RESERVE;
    return -1;
}

// Whether an engine place and card index are ones the pointer code can produce for the live
// game: place -1 (nothing under the pointer) with any index, or an existing pile with -1 (the
// pile itself) or a card index below its card count.
inline bool RecIsLivePlaceAndIndex(GenClass *gen, int place, int index)
{
    if (place == -1)
        return index >= -1;
    const int code = RecCodeOfPlace(gen, place);
    if (code < 0)
        return false;
    CardGroup *g = RecPileOfCode(gen, code);
    return g && index >= -1 && index < g->num_cards;
}

// Checks a recorded position against the live game and, unless checkOnly, puts the engine's
// pointer there. *why receives the reason of a refusal.
inline bool RecSetPointer(GenClass *gen, const _AnimPlayerMousePos &pos, char checkOnly, char *why, int whySize,
                          char *oldReserve = nullptr)
{
    if (why && whySize > 0)
        why[0] = 0;
    CardGroup *g = RecPileOfCode(gen, pos.place, oldReserve);
    if (!g)
    {
        if (why)
            snprintf(why, (size_t)whySize, "Unknown group type %d", pos.place);
        return false;
    }
    const bool pileItself = pos.card == 255;
    if (pileItself ? g->num_cards != 0 : (pos.card >= g->num_cards || !g->card))
    {
        if (why)
            snprintf(why, (size_t)whySize, "Invalid group card (%d, %d", pos.card, g->num_cards);
        return false;
    }
    if (checkOnly)
        return true;
    const float w = gen->cards ? gen->cards->GetCardWidth() : 1, h = gen->cards ? gen->cards->GetCardHeight() : 1;
    float x = g->position.x - w / 2 + pos.dx * w / 1000, y = g->position.y + h / 2 + pos.dy * h / 1000;
    if (!pileItself)
    {
        x += g->card[pos.card].position.x;
        y += g->card[pos.card].position.y;
    }
    gen->pointerTableX = x;
    gen->pointerTableY = y;
    gen->pointerTableZ = 0;
    return true;
}

// A recorded pointer move: the pointer quietly to its place and the held cards after it.
inline bool RecApplyMove(GenClass *gen, const _AnimPlayerMousePos &pos)
{
    if (!RecSetPointer(gen, pos, 0, nullptr, 0))
        return false;
    gen->MoveSelectionToPointer(0);
    return true;
}

// A recorded button event. False when a recorded reference does not fit the live game (the
// event is then not given to the engine); *why receives the reason.
inline bool RecApplyButton(GenClass *gen, const _AnimPlayerMouseButton &b, char *why, int whySize,
                           char *oldReserve = nullptr)
{
    if (!(b.flag && b.values[1] == 0))
    {
        if (!RecSetPointer(gen, b.pos, 0, why, whySize, oldReserve))
            return false;
        gen->MoveSelectionToPointer(0);
    }
    if (!RecIsLivePlaceAndIndex(gen, b.place, b.index))
    {
        if (why)
            snprintf(why, (size_t)whySize, "Invalid place %d, card %d", b.place, b.index);
        return false;
    }
    const float w = gen->cards ? gen->cards->GetCardWidth() : 1, h = gen->cards ? gen->cards->GetCardHeight() : 1;
    gen->currentPlace = b.place;
    gen->currentCardIndex = b.index;
    gen->grabOffsetX = b.grabX * w / 100;
    gen->grabOffsetY = b.grabY * h / 100;
    gen->MouseButtonEvent(b.values[0], b.values[1], b.values[2], b.values[3], 0, nullptr);
    return true;
}

// --- Building recorded events from the live game (the recorder and the tests) ---

// The position at the middle of a card of a pile (index -1: its top card, or the pile itself
// when it is empty).
inline _AnimPlayerMousePos RecPosOnCard(GenClass *gen, int place, int index)
{
    _AnimPlayerMousePos pos{0, 255, 500, -500};
    const int code = RecCodeOfPlace(gen, place);
    CardGroup *g = code >= 0 ? RecPileOfCode(gen, code) : nullptr;
    if (!g)
        return pos;
    pos.place = (uint8_t)code;
    if (index < 0)
        index = g->num_cards - 1;
    pos.card = index >= 0 && index < g->num_cards ? (uint8_t)index : 255;
    return pos;
}

// A button event on a card of a pile as live play delivers it: the first button, pressed or
// released, the pile and card under the pointer, no grab offset.
inline _AnimPlayerMouseButton RecButtonOnCard(GenClass *gen, int place, int index, char pressed)
{
    _AnimPlayerMouseButton b{};
    b.values[0] = 0;
    b.values[1] = pressed;
    b.pos = RecPosOnCard(gen, place, index);
    b.place = (int16_t)place;
    b.index = (int16_t)index;
    return b;
}
