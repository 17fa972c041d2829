// Golf (GOLF).
//
// Thirty-five cards are dealt face up into seven columns of five and one starts the discard
// pile. The top card of a column may go onto the discard pile when it is one rank above or
// below the pile's top card, in any suit, with ace and king next to each other; a click on the
// stock turns its top card onto the pile. The game is won when every card is on the pile.

#include "cards/Cards.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

char GenClass::InitGolf()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 36, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupTableau = GEN_RULE_ONE_CARD;
    v.dropTableau = GEN_RULE_NEVER;
    v.dropEmptyTableau = GEN_RULE_NOTHING_ON_EMPTY;
    v.pickupFoundation = GEN_RULE_NEVER;
    v.dropFoundation = GEN_RULE_UP_OR_DOWN_ANY_SUIT;
    v.ranksWrap = 1;
    v.quickMoveRule = 1;

    SetDealSetupCB(&GenClass::StdDealSetupCB);
    SetPreDealCB(&GenClass::GolfPreDeal);
    SetSelectionCB(&GenClass::GolfSelection);
    SetAutoplayCB(&GenClass::StdAutoplayCheckAllCardsOnFoundations);

    // X0 the gap between columns (card widths). The columns stand at the top, the discard pile
    // below them in the middle, the stock at the bottom left.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float x0 = GameLayoutsGetCurGameXVar(0, 0) * w;
    StdSetNTableausPosition(7, 0, stdTopY2, x0, 1);
    StdSetNFoundationsPosition(1, 52, 0, stdBottomY2, 0, 0, 0, 0, 0);
    StdSetDeckPosition(stdLeftX, stdBottomY2, 2, 0);
    FinishGameSetup();
    return true;
}

char GenClass::GolfPreDeal(int, int, char)
{
    _Deal &deal = gen.deal;
    const int last = deal.group.num_cards - 1;
    if (last < 0 || last >= GEN_MAX_CARDS)
        return false;
    deal.place[last] = GEN_SET_FOUNDATION;
    deal.group.card[last].face_up = 1;
    return true;
}

char GenClass::GolfSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION, 0))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0) || checkOnly)
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (gen.deck.num_cards > 0 && anim)
    {
        anim->SetupMoveNCardsFromDeckToFoundation(1, 0, 0.5f);
        anim->SetFinishCB(&GenClass::StdAutoplayCheckAllCardsOnFoundations);
    }
    return true;
}
