// Spider Trap (SPTR).
//
// A one-deck Spider with normal foundations built up in suit from the ace: five tableaus dealt
// five cards each face down (the tops are turned over by autoplay), one cell for any single
// card and a small reserve that takes runs of one suit down to three cards in all. The stock
// deals one card onto each tableau.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

namespace
{
// Cards the reserve holds at most.
const int spider_trap_reserve_max = 3;
} // namespace

char GenClass::InitSpiderTrap()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 25, 2, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupTableau = GEN_RULE_DOWN_IN_SUIT;
    v.dropTableau = GEN_RULE_DOWN_ANY_SUIT;
    v.dropEmptyTableau = GEN_RULE_ANY;
    v.tableauSpaces = 1;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupFoundation = GEN_RULE_ONE_CARD;
    v.pickupCell = GEN_RULE_ONE_CARD;
    v.dropCell = GEN_RULE_ONE_CARD;
    v.pickupReserve = GEN_RULE_DOWN_IN_SUIT;
    v.dropReserve = GEN_RULE_DOWN_IN_SUIT;

    SetDealSetupCB(&GenClass::StdDealSetupCB);
    SetSelectionCB(&GenClass::SpiderTrapSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);
    SetConfirmDropSelectionCB(&GenClass::SpiderTrapConfirmDrop);

    // X0 the gap between tableaus, X1 the gap between foundations, both in card widths. The
    // stock stands at the top left with the cell below it, the foundations at the top right,
    // the reserve fans downward at the right of the tableaus.
    const float w = cards ? cards->GetCardWidth() : 0;
    StdSetNTableausPosition(5, 0, stdTopY2Low, GameLayoutsGetCurGameXVar(0, 0) * w, 1);
    const float foundationStep = (1 + GameLayoutsGetCurGameXVar(1, 0)) * w;
    StdSetNFoundationsBetween(4, 13, stdRightX2 - 3 * foundationStep, stdTopY2Copy, stdRightX2, stdTopY2Copy,
                              1, 1, 1);
    StdSetNCellsPosition(1, stdLeftX2, stdTopY2Low, 0, 0, 0);
    StdSetReservesOptions(1, 1, 1, 0, 0);
    StdSetReservePosition(stdRightX2, stdTopY2Low);
    StdSetDeckPosition(stdLeftX2, stdTopY2Copy, 2, 0);
    FinishGameSetup();
    return true;
}

char GenClass::SpiderTrapSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_CELL))
        return true;
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_RESERVE))
        return true;
    if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_RESERVE, 0))
        return true;
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0) || gen.deck.num_cards <= 0)
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
        return false;
    int n = gen.vars.numTableaus;
    if (n > gen.deck.num_cards)
        n = gen.deck.num_cards;
    anim->SetupMoveNCardsFromDeckToTableau(n, 0, 1, 0.5f);
    anim->SetFinishCB(&GenClass::StdAutoplay);
    return true;
}

char GenClass::SpiderTrapConfirmDrop(int target, char mode)
{
    if (GetGroupSetFromPlace(target) != GEN_SET_RESERVE)
        return true;
    const int held = GetSelNumCards(mode == 2);
    CardGroup *reserve = GetCardGroupFromSetAndNum(GEN_SET_RESERVE, target - GEN_SET_RESERVE);
    if (held <= 0 || !reserve)
        return false;
    return held + reserve->num_cards <= spider_trap_reserve_max;
}
