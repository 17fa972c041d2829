// Kings (KING).
//
// Two decks dealt face up round eight tableaus; while dealing, an ace starts a foundation and a
// card one rank above the top of the foundation numbered like the tableau it would fall on goes
// onto that foundation instead. Foundations build up regardless of suit, tableaus up or down
// regardless of suit, one card at a time; an empty tableau takes any card.

#include "cards/Cards.h"
#include "rules/GenClass.h"

namespace
{
const int kings_num_piles = 8;
} // namespace

char GenClass::InitKings()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(104, 104, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupTableau = GEN_RULE_ONE_CARD;
    v.dropTableau = GEN_RULE_UP_OR_DOWN_ANY_SUIT;
    v.dropEmptyTableau = GEN_RULE_ANY;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_UP_ANY_SUIT;

    SetDealSetupCB(&GenClass::KingsDealSetup);
    SetSelectionCB(&GenClass::KingsSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);

    // X0 the gap between tableaus, X1 the gap between foundations (card widths).
    const float w = cards ? cards->GetCardWidth() : 0;
    const float x0 = GameLayoutsGetCurGameXVar(0, 0) * w, x1 = GameLayoutsGetCurGameXVar(1, 0) * w;
    StdSetNFoundationsPosition(kings_num_piles, 13, 0, stdTopY2, x1, 0, 1, 1, 1);
    StdSetNTableausPosition(kings_num_piles, 0, stdTopY2Low, x0, 1);
    StdSetDeckPosition(stdLeftX, stdTopY2, 2, 0);
    FinishGameSetup();
    return true;
}

char GenClass::KingsDealSetup(int, int, char)
{
    _Deal &deal = gen.deal;
    const CardGroup &deck = gen.deck;
    if (!gen.inited || !deal.group.card || deal.group.num_cards <= 0 ||
        deck.num_cards < deal.group.num_cards || gen.vars.numTableaus <= 0)
        return false;
    int top[GEN_MAX_FOUNDATIONS] = {};
    const int foundations = gen.vars.numFoundations;
    int t = 0;
    for (int k = 0; k < deal.group.num_cards && k < GEN_MAX_CARDS; k++)
    {
        const int rank = deck.card[deck.num_cards - 1 - k].rank;
        deal.group.card[k].face_up = 1;
        int to = GEN_SET_TABLEAU + t;
        if (rank == 1)
        {
            for (int f = 0; f < foundations; f++)
                if (top[f] == 0)
                {
                    top[f] = 1;
                    to = GEN_SET_FOUNDATION + f;
                    break;
                }
        }
        else if (t < foundations && top[t] > 0 && rank == top[t] + 1)
        {
            top[t] = rank;
            to = GEN_SET_FOUNDATION + t;
        }
        deal.place[k] = to;
        t = (t + 1) % gen.vars.numTableaus;
    }
    return true;
}

char GenClass::KingsSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    return StdSelectionDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION, 0) != 0;
}
