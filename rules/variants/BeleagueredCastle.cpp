// Beleaguered Castle (BECA).
//
// The four aces start on the foundations; the other 48 cards are dealt face up round eight
// fans, six to a fan. Top cards are played one at a time onto the foundations, built up in
// suit, or onto a fan whose top card is one rank higher in any suit; an empty fan takes any
// card.

#include "cards/Cards.h"
#include "rules/GenClass.h"

namespace
{
const int castle_num_fans = 8;
// The fans stand in two columns, four a side of the foundation column.
const int castle_fan_rows = 4;
// The deal group is ready for the deal set-up: the game set up and a deck holding the dealt cards.
bool CastleDealIsReady(const _Gen &g)
{
    return g.inited && g.deal.group.card && g.deal.group.num_cards > 0 &&
           g.deck.num_cards >= g.deal.group.num_cards;
}
} // namespace

char GenClass::InitBeleagueredCastle()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 52, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupFan = GEN_RULE_ONE_CARD;
    v.dropFan = GEN_RULE_DOWN_ANY_SUIT;
    v.dropEmptyFan = GEN_RULE_ANY;

    SetDealSetupCB(&GenClass::BeleagueredCastleDealSetup);
    SetSelectionCB(&GenClass::BeleagueredCastleSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);

    // X0 the distance of each fan column from the foundation column, in card widths; Y0 the gap
    // between rows, in card heights.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float x0 = GameLayoutsGetCurGameXVar(0, 0) * w;
    const float y0 = GameLayoutsGetCurGameYVar(0, 0) * h;
    StdSetNFoundationsPosition(4, 13, 0, stdTopY2, 0, y0, 0, 1, 1);

    v.numFans = castle_num_fans;
    for (int i = 0; i < castle_num_fans; i++)
    {
        CardGroup *f = &gen.fans[i];
        const float x = i < castle_fan_rows ? -x0 : x0;
        const float y = stdTopY2 - (i % castle_fan_rows) * (h + y0);
        f->Setup(cards, "Fan", 32, 0, 1, 1, x, y, 0, 1, CARDS_ALIGN_SPREAD_FAN, 0, 0, stdGapX, 0, stdGapX, 0,
                 (short)(GEN_SET_FAN + i), 0);
        f->draw_empty_space = 1;
        SetupSpreadedFan(f);
    }
    StdSetDeckPosition(stdLeftX, stdTopY2, 2, 0);
    FinishGameSetup();
    return true;
}

char GenClass::BeleagueredCastleDealSetup(int, int, char)
{
    if (!CastleDealIsReady(gen))
        return false;
    _Deal &deal = gen.deal;
    const CardGroup &deck = gen.deck;
    int fan = 0;
    for (int k = 0; k < deal.group.num_cards && k < GEN_MAX_CARDS; k++)
    {
        const Card &c = deck.card[deck.num_cards - 1 - k];
        deal.group.card[k].face_up = 1;
        if (c.rank == 1)
            deal.place[k] = GEN_SET_FOUNDATION + static_cast<int>(c.suit);
        else
        {
            deal.place[k] = GEN_SET_FAN + fan;
            fan = (fan + 1) % castle_num_fans;
        }
    }
    return true;
}

char GenClass::BeleagueredCastleSelection(int event, int pressed, char checkOnly)
{
    if (!StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FAN))
        StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION);
    return true;
}
