// Black Hole (BLHO).
//
// The ace of spades starts the hole in the middle; the other 51 cards lie face up in seventeen
// fans of three around it. A fan's top card goes into the hole when it is one rank above or
// below the hole's top card, in any suit, with ace and king next to each other. The game is won
// when every card is in the hole.

#include <cmath>

#include "cards/Cards.h"
#include "rules/GenClass.h"

namespace
{
const int blackhole_num_fans = 17;
} // namespace

char GenClass::InitBlackHole()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 52, 1, 1.5f);

    _GenVars &v = gen.vars;
    v.pickupFan = GEN_RULE_ONE_CARD;
    v.dropFan = GEN_RULE_NEVER;
    v.dropEmptyFan = GEN_RULE_NOTHING_ON_EMPTY;
    v.pickupFoundation = GEN_RULE_NEVER;
    v.dropFoundation = GEN_RULE_UP_OR_DOWN_ANY_SUIT;
    v.ranksWrap = 1;
    v.quickMoveRule = 1;

    SetDealSetupCB(&GenClass::BlackHoleDealSetup);
    SetSelectionCB(&GenClass::BlackHoleSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);

    // The hole in the middle, the fans on an ellipse around it: X0 and Y0 its half axes in card
    // widths and card heights.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float rx = GameLayoutsGetCurGameXVar(0, 0) * w, ry = GameLayoutsGetCurGameYVar(0, 0) * h;
    const float cy = (stdTopY2 + stdBottomY2) * 0.5f;
    StdSetNFoundationsPosition(1, 52, 0, cy, 0, 0, 0, 1, 0);
    v.numFans = blackhole_num_fans;
    for (int i = 0; i < blackhole_num_fans; i++)
    {
        const float a = 6.2831853f * i / blackhole_num_fans;
        CardGroup *f = &gen.fans[i];
        f->Setup(cards, "Fan", 32, 0, 1, 1, rx * sinf(a), cy + ry * cosf(a), 0, 1, CARDS_ALIGN_SPREAD_FAN, 0,
                 0, stdGapX, 0, stdGapX, 0, (short)(GEN_SET_FAN + i), 0);
        f->draw_empty_space = 0;
        SetupSpreadedFan(f);
    }
    StdSetDeckPosition(stdLeftX, stdBottomY2, 0, 0);
    FinishGameSetup();
    return true;
}

char GenClass::BlackHoleDealSetup(int, int, char)
{
    _Deal &deal = gen.deal;
    const CardGroup &deck = gen.deck;
    if (!gen.inited || !deal.group.card || deal.group.num_cards <= 0 ||
        deck.num_cards < deal.group.num_cards || gen.vars.numFans <= 0)
        return false;
    int dealt = 0;
    for (int k = 0; k < deal.group.num_cards && k < GEN_MAX_CARDS; k++)
    {
        const Card &c = deck.card[deck.num_cards - 1 - k];
        deal.group.card[k].face_up = 1;
        if (c.suit == CARDS_SUIT_SPADES && c.rank == 1)
            deal.place[k] = GEN_SET_FOUNDATION;
        else
            deal.place[k] = GEN_SET_FAN + (dealt++ / 3) % gen.vars.numFans;
    }
    return true;
}

char GenClass::BlackHoleSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION, 0))
        return true;
    return StdSelectionPickup(event, pressed, checkOnly, GEN_SET_FAN);
}
