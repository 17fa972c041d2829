// New York (NEYO).
//
// Two decks. The first card dealt starts the first foundation and sets the base rank of all
// eight, which build up in suit and turn the corner after the king. The stock's top card is
// played straight into an empty tableau or onto one of three reserves; tableaus build down in
// alternate colours one card at a time, and an empty tableau takes only a stock or reserve card.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenClass.h"

namespace
{
const int newyork_num_reserves = 3;
} // namespace

char GenClass::InitNewYork()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(104, 9, 1, 0.5f);
    gen.deal.firstToFoundation = 1;

    _GenVars &v = gen.vars;
    v.pickupDeck = GEN_RULE_ANY;
    v.dropDeck = GEN_RULE_NEVER;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupTableau = GEN_RULE_ONE_CARD;
    v.dropTableau = GEN_RULE_DOWN_ALT_COLOUR;
    v.dropEmptyTableau = GEN_RULE_DROP_HOOK;
    v.tableauSpaces = 1;
    v.pickupReserve = GEN_RULE_ONE_CARD;
    v.dropReserve = GEN_RULE_PICKUP_AND_DROP_HOOK;
    v.pickupWaste = GEN_RULE_ANY;
    v.ranksWrap = 1;
    v.quickMoveRule = 5;

    SetDealSetupCB(&GenClass::StdDealSetupReverseCB);
    SetPreDealCB(&GenClass::SetBaseRankFromDeckTopCB);
    SetSelectionCB(&GenClass::NewYorkSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);
    SetDropCB(&GenClass::NewYorkTableauSpaceCustomCB);
    SetPickupAndDropCustomRuleCB(&GenClass::NewYorkPickupAndDropRule);
    SetConfirmDropSelectionCB(&GenClass::NewYorkConfirmDrop);

    // X0 the gap between tableaus, X1 the gap between foundations (card widths); Y0 the gap
    // between reserves (card heights). The stock top left with the reserves below it.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float x0 = GameLayoutsGetCurGameXVar(0, 0) * w, x1 = GameLayoutsGetCurGameXVar(1, 0) * w;
    const float y0 = GameLayoutsGetCurGameYVar(0, 0) * h;
    StdSetNFoundationsPosition(8, 13, 0, stdTopY2, x1, 0, 1, 1, 1);
    StdSetNTableausPosition(8, 0, stdTopY2Low, x0, 1);
    StdSetReservesOptions(1, 0, 1, 1, 0);
    StdSetNReservesPosition(newyork_num_reserves, stdLeftX, stdTopY2Low, 0, y0, 0);
    StdSetDeckPosition(stdLeftX, stdTopY2, 2, 1);
    UpdateDeckSpacePicture(1);
    FinishGameSetup();
    return true;
}

char GenClass::NewYorkSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION))
        return true;
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_DECK))
        return true;
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_RESERVE))
        return true;
    if (event == 0 && !pressed && GetSelNumCards(0) > 0)
        return StdSelectionDrop(event, pressed, checkOnly, GEN_SET_RESERVE, 0) != 0;
    return false;
}

char GenClass::NewYorkPickupAndDropRule(int, char isDrop, int, int, int, int, char)
{
    if (!isDrop)
        return true;
    const char checked = GetSelNumCards(0) == 0;
    return GetSelNumCards(checked) == 1 && GetSelFromPlace(checked) == GEN_SET_DECK;
}

char GenClass::NewYorkConfirmDrop(int target, char)
{
    if (GetGroupSetFromPlace(target) != GEN_SET_RESERVE)
        return true;
    const char checked = GetSelNumCards(0) == 0;
    return GetSelFromPlace(checked) == GEN_SET_DECK;
}

char GenClass::NewYorkTableauSpaceCustomCB(int target, int, char, int, int, char)
{
    const int t = target - GEN_SET_TABLEAU;
    const char checked = GetSelNumCards(0) == 0;
    if (t < 0 || t >= gen.vars.numTableaus || gen.tableaus[t].num_cards != 0 || GetSelNumCards(checked) != 1)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    const int from = GetGroupSetFromPlace(GetSelFromPlace(checked));
    return from == GEN_SET_DECK || from == GEN_SET_RESERVE;
}
