// Miss Milligan (MIMI).
//
// Two decks; one card is dealt face up onto each of eight tableaus and every click on the
// stock deals another row. Tableaus build down in alternate colours (runs move together), an
// empty tableau takes a king; foundations build up in suit from the ace. Once the stock is gone,
// one card or run may be set aside on the empty reserve and played back later.

#include "cards/Cards.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

char GenClass::InitMissMilligan()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(104, 8, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupTableau = GEN_RULE_DOWN_ALT_COLOUR;
    v.dropTableau = GEN_RULE_DOWN_ALT_COLOUR;
    v.dropEmptyTableau = GEN_RULE_KING_ONLY;
    v.tableauSpaceRank = 13;
    v.tableauSpaces = 1;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupReserve = GEN_RULE_DOWN_ALT_COLOUR;
    v.dropReserve = GEN_RULE_DOWN_ALT_COLOUR;

    SetDealSetupCB(&GenClass::StdDealSetupCB);
    SetSelectionCB(&GenClass::MissMilliganSelection);
    SetAutoplayCB(&GenClass::MissMilliganAutoplay);
    SetConfirmDropSelectionCB(&GenClass::MissMilliganConfirmDrop);

    // X0 the gap between tableaus, X1 the gap between foundations (card widths).
    const float w = cards ? cards->GetCardWidth() : 0;
    const float x0 = GameLayoutsGetCurGameXVar(0, 0) * w, x1 = GameLayoutsGetCurGameXVar(1, 0) * w;
    StdSetNFoundationsPosition(8, 13, 0, stdTopY2, x1, 0, 1, 1, 1);
    StdSetNTableausPosition(8, 0, stdTopY2Low, x0, 1);
    // The reserve for the card set aside, fanned downward at the left side.
    StdSetReservesOptions(1, 1, 1, 0, 1);
    StdSetReservePosition(stdLeftX, stdTopY2Low);
    StdSetDeckPosition(stdLeftX, stdTopY2, 2, 0);
    FinishGameSetup();
    return true;
}

char GenClass::MissMilliganSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION, 0))
        return true;
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_RESERVE))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0) || checkOnly)
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (gen.deck.num_cards > 0 && anim)
    {
        const int n = gen.deck.num_cards < gen.vars.numTableaus ? gen.deck.num_cards : gen.vars.numTableaus;
        anim->SetupMoveNCardsFromDeckToTableau(n, 0, 1, 0.5f);
        anim->SetFinishCB(&GenClass::MissMilliganAutoplay);
    }
    return true;
}

char GenClass::MissMilliganAutoplay(int a, int b, char c)
{
    return StdAutoplay(a, b, c);
}

char GenClass::MissMilliganConfirmDrop(int target, char)
{
    if (GetGroupSetFromPlace(target) == GEN_SET_RESERVE)
        return gen.deck.num_cards == 0;
    return true;
}
