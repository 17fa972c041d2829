// Curds and Whey (CUWH).
//
// The deck is dealt face up into thirteen columns of four. A card or run goes onto a card one
// rank higher of its suit or onto a card of its own rank (a run is either in suit or of one
// rank); an empty column takes a king. There are no foundations: the game is won when every
// column holds thirteen cards or none.

#include "cards/Cards.h"
#include "rules/GenClass.h"

char GenClass::InitCurdsAndWhey()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 52, 1, 1.5f);

    _GenVars &v = gen.vars;
    v.pickupTableau = GEN_RULE_DOWN_IN_SUIT_OR_SAME_RANK;
    v.dropTableau = GEN_RULE_DOWN_IN_SUIT_OR_SAME_RANK;
    v.dropEmptyTableau = GEN_RULE_KING_ONLY;
    v.tableauSpaceRank = 13;
    v.tableauSpaces = 1;

    SetDealSetupCB(&GenClass::StdDealSetupCB);
    SetSelectionCB(&GenClass::CurdsAndWheySelection);
    SetAutoplayCB(&GenClass::CurdsAndWheyCheckWin);

    // X0 the gap between columns (card widths).
    const float w = cards ? cards->GetCardWidth() : 0;
    const float x0 = GameLayoutsGetCurGameXVar(0, 0) * w;
    StdSetNTableausPosition(13, 0, stdTopY2, x0, 1);
    StdSetDeckPosition(stdLeftX, stdBottomY2, 0, 0);
    FinishGameSetup();
    return true;
}

char GenClass::CurdsAndWheySelection(int event, int pressed, char checkOnly)
{
    return StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU);
}

char GenClass::CurdsAndWheyCheckWin(int, int, char)
{
    for (int t = 0; t < gen.vars.numTableaus; t++)
    {
        const int n = gen.tableaus[t].num_cards;
        if (n != 0 && n != 13)
            return false;
    }
    SetGameOver();
    return true;
}
