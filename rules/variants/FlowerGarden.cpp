// The Flower Garden family: Flower Garden (FLGA), Brigade (BRIG) and Stonewall (STON).
//
// Tableaus dealt in full and a row of single-card reserves below them that closes up whenever
// a card is taken from it; foundations built up in suit from the ace. Flower Garden and
// Brigade move one card at a time and build down in any suit, Stonewall builds down in
// alternate colours, moves such runs together and deals every other pass face down. Brigade
// starts its foundations with the aces met in the deal.

#include "cards/Cards.h"
#include "rules/GenClass.h"

char GenClass::InitFlowerGarden()
{
    const char brigade = IsCurrentGameCode("BRIG");
    const char stonewall = IsCurrentGameCode("STON");
    const int numTableaus = brigade ? 7 : 6;
    const int numReserves = brigade ? 13 : 16;

    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 52, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_ONE_CARD;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupTableau = stonewall ? GEN_RULE_DOWN_ALT_COLOUR : GEN_RULE_ONE_CARD;
    v.dropTableau = stonewall ? GEN_RULE_DOWN_ALT_COLOUR : GEN_RULE_DOWN_ANY_SUIT;
    v.dropEmptyTableau = GEN_RULE_ANY;
    v.tableauSpaces = 1;
    v.pickupReserve = GEN_RULE_ANY;
    v.dropReserve = GEN_RULE_NEVER;

    SetDealSetupCB(brigade ? &GenClass::BrigadeDealSetup : &GenClass::FlowerGardenDealSetup);
    SetSelectionCB(&GenClass::FlowerGardenSelection);
    SetAutoplayCB(&GenClass::FlowerGardenAutoplay);

    // X0 the gap between tableaus, X1 the step of the reserve row (card widths); Y0 the
    // reserve row's distance above the bottom edge (card heights).
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    StdSetFourFoundationsPosition(-1, 1);
    StdSetNTableausPosition(numTableaus, 0, stdTopY2Low, GameLayoutsGetCurGameXVar(0, 0) * w, 1);
    StdSetReservesOptions(1, 0, 0, 1, 0);
    const float step = GameLayoutsGetCurGameXVar(1, 0) * w;
    const float rowY = -boardHalfHeight + (0.5f + GameLayoutsGetCurGameYVar(0, 0)) * h;
    StdSetNReservesPosition(numReserves, 0, rowY, step - w, 0, 1);
    // The stock is never drawn: every card is dealt.
    StdSetDeckPosition(stdLeftX, stdTopY2, 2, 0);
    FinishGameSetup();
    return true;
}

char GenClass::FlowerGardenDealSetup(int, int, char)
{
    if (!FamilyDealIsReady())
        return false;
    const char stonewall = IsCurrentGameCode("STON");
    _Deal &deal = gen.deal;
    const int n = gen.vars.numTableaus > 0 ? gen.vars.numTableaus : 1;
    for (int i = 0; i < deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        if (i < 36)
        {
            deal.place[i] = GEN_SET_TABLEAU + i % n;
            // Stonewall's passes 0, 2 and 4 lie face down.
            deal.group.card[i].face_up = stonewall ? (char)((i / n) % 2) : 1;
        }
        else
        {
            deal.place[i] = GEN_SET_RESERVE + (i - 36);
            deal.group.card[i].face_up = 1;
        }
    }
    return true;
}

char GenClass::BrigadeDealSetup(int, int, char)
{
    if (!FamilyDealIsReady())
        return false;
    _Deal &deal = gen.deal;
    const CardGroup &deck = gen.deck;
    int aces = 0, others = 0;
    const int n = gen.vars.numTableaus > 0 ? gen.vars.numTableaus : 1;
    for (int i = 0; i < deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        // Card i of the deal is the i-th from the deck's top.
        const Card &card = deck.card[deck.num_cards - 1 - i];
        deal.group.card[i].face_up = 1;
        if (card.rank == 1)
            deal.place[i] = GEN_SET_FOUNDATION + aces++;
        else if (others < 35)
            deal.place[i] = GEN_SET_TABLEAU + others++ % n;
        else
            deal.place[i] = GEN_SET_RESERVE + (others++ - 35);
    }
    return true;
}

char GenClass::FlowerGardenSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION))
        return true;
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    return StdSelectionPickup(event, pressed, checkOnly, GEN_SET_RESERVE);
}

char GenClass::FlowerGardenAutoplay(int a, int b, char c)
{
    for (;;)
    {
        int count = gen.vars.numReserves;
        if (count > GEN_MAX_RESERVES)
            count = GEN_MAX_RESERVES;
        // The last empty reserve.
        int gap = -1;
        for (int i = 0; i < count; i++)
            if (gen.reserves[i].num_cards == 0)
                gap = i;
        if (gap < 0)
            break;
        // Every reserve after the gap moves one place to the left.
        for (int i = gap; i + 1 < count; i++)
        {
            CardGroup *to = &gen.reserves[i], *from = &gen.reserves[i + 1];
            to->num_cards = 0;
            if (from->num_cards > 0)
                to->AddCard(&from->card[0], 0, 1, 1);
            to->UpdateAll(1);
        }
        gen.reserves[count - 1].num_cards = 0;
        gen.reserves[count - 1].UpdateAll(1);
        gen.vars.numReserves = count - 1;
    }
    return StdAutoplay(a, b, c);
}
