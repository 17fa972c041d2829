// The Martha family: Martha (MART).
//
// The aces go to the foundations during the deal; the other 48 cards form twelve tableaus of
// four, alternately face down and face up. Tableaus build down in alternating colours, an empty
// tableau takes a single card, foundations build up in suit.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenClass.h"

char GenClass::InitMartha()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 52, 0, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupTableau = GEN_RULE_DOWN_ALT_COLOUR;
    v.dropTableau = GEN_RULE_DOWN_ALT_COLOUR;
    v.dropEmptyTableau = GEN_RULE_ONE_CARD;
    v.tableauSpaces = 1;

    SetDealSetupCB(&GenClass::MarthaSetupDeal);
    SetSelectionCB(&GenClass::MarthaSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);

    // X0 the gap between tableaus (card widths); Y0 the distance of the two tableau rows (card
    // heights).
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float gap = GameLayoutsGetCurGameXVar(0, 0) * w;
    const float rowDistance = GameLayoutsGetCurGameYVar(0, 0) * h;

    StdSetFourFoundationsPosition(-1, 1);
    StdSetNTableausPosition(12, 0, stdTopY2Low, gap, 1);
    const float step = w + gap;
    for (int i = 0; i < 12; i++)
    {
        CardGroup *t = &gen.tableaus[i];
        const int col = i % 6;
        const float y = i < 6 ? stdTopY2Low : stdTopY2Low - rowDistance;
        t->MoveTo((col - 2.5f) * step, y, t->position.z);
    }
    // The upper fans are squeezed before they would reach the lower row.
    for (int i = 0; i < 6; i++)
        gen.tableaus[i].SetBottomLimit(1, gen.tableaus[6 + i].position.y + 0.1f * h);
    StdSetDeckPosition(stdLeftX, stdTopY2Copy, 2, 0);
    FinishGameSetup();
    return true;
}

char GenClass::MarthaSetupDeal(int, int, char)
{
    if (!FamilyDealIsReady())
        return false;
    _Deal &deal = gen.deal;
    const int n = deal.group.num_cards, count = gen.deck.num_cards;
    int k = 0; // cards dealt to the tableaus so far
    for (int i = 0; i < n && i < GEN_MAX_CARDS; i++)
    {
        Card &c = gen.deck.card[count - 1 - i];
        if (c.rank == 1 || c.rank == 14)
        {
            deal.place[i] = GEN_SET_FOUNDATION + static_cast<int>(c.suit);
            deal.group.card[i].face_up = 1;
            continue;
        }
        deal.place[i] = GEN_SET_TABLEAU + k % 12;
        deal.group.card[i].face_up = (k / 12) % 2 == 1;
        k++;
    }
    return true;
}

char GenClass::MarthaSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    return StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION);
}
