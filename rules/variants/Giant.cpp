// Giant (GIAN).
//
// Two decks; one card is dealt face up onto each of eight tableaus and every click on the stock
// deals another row. Tableaus build down in alternate colours (runs move together) and an empty
// tableau takes any card; foundations build up in suit from the ace. Once the stock is gone,
// the top cards of the foundations may be taken back into play.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

char GenClass::InitGiant()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(104, 8, 1, 0.7f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_CUSTOM;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupTableau = GEN_RULE_DOWN_ALT_COLOUR;
    v.dropTableau = GEN_RULE_DOWN_ALT_COLOUR;
    v.dropEmptyTableau = GEN_RULE_ANY;
    v.tableauSpaces = 1;

    SetDealSetupCB(&GenClass::StdDealSetupCB);
    SetSelectionCB(&GenClass::GiantSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);
    SetCustomRuleCB(&GenClass::GiantFoundationPickupCustomCB);

    // X0 the gap between tableaus, X1 the gap between foundations (card widths).
    const float w = cards ? cards->GetCardWidth() : 0;
    const float x0 = GameLayoutsGetCurGameXVar(0, 0) * w, x1 = GameLayoutsGetCurGameXVar(1, 0) * w;
    StdSetNFoundationsPosition(8, 13, 0, stdTopY2, x1, 0, 1, 1, 1);
    StdSetNTableausPosition(8, 0, stdTopY2Low, x0, 1);
    StdSetDeckPosition(stdLeftX, stdTopY2, 1, 0);
    FinishGameSetup();
    return true;
}

char GenClass::GiantSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0) || checkOnly)
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (gen.deck.num_cards > 0 && anim)
    {
        const int n = gen.deck.num_cards < 8 ? gen.deck.num_cards : 8;
        anim->SetupMoveNCardsFromDeckToTableau(n, 0, 1, 0.7f);
        anim->SetFinishCB(&GenClass::StdAutoplay);
    }
    return false;
}

char GenClass::GiantFoundationPickupCustomCB(int place, int, char isDrop, int, int, char)
{
    if (isDrop || GetGroupSetFromPlace(place) != GEN_SET_FOUNDATION)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    return gen.deck.num_cards == 0;
}
