// The Alternations family: Alternations (ALTE), Interchange (INCH) and Unlimited (UNLI).
//
// Two decks; seven tableaus of seven cards, alternately face up and face down, eight foundations
// built up in suit, a stock turned one card at a time to a waste. Alternations builds the
// tableaus down in alternating colours, Interchange and Unlimited down in suit; only Unlimited
// may turn the waste over again, as often as it likes.

#include "cards/Cards.h"
#include "rules/GenClass.h"

char GenClass::InitAlternations()
{
    const char inSuit = IsCurrentGameCode("INCH") || IsCurrentGameCode("UNLI");
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(104, 49, 0, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupTableau = inSuit ? GEN_RULE_DOWN_IN_SUIT : GEN_RULE_DOWN_ALT_COLOUR;
    v.dropTableau = v.pickupTableau;
    v.dropEmptyTableau = GEN_RULE_ANY;
    v.tableauSpaces = 1;
    v.pickupWaste = GEN_RULE_ANY;
    v.dropWaste = GEN_RULE_NEVER;

    SetDealSetupCB(&GenClass::AlternationsSetupDeal);
    SetSelectionCB(&GenClass::AlternationsSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);

    // X0 the gap between tableaus (card widths).
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    StdSetNFoundationsPosition(8, 13, 0, stdTopY2Copy, 0.1f * w, 0, 1, 1, 1);
    const float tableauY = stdTopY2Copy - 1.5f * h;
    StdSetNTableausPosition(7, 0, tableauY, GameLayoutsGetCurGameXVar(0, 0) * w, 1);
    const float deckX = gen.tableaus[6].position.x + 1.3f * w, deckY = tableauY - 0.3f * h;
    StdSetDeckPosition(deckX, deckY, 1, 0);
    StdSetWastePosition(deckX, deckY - 1.2f * h, 1, 1);
    UpdateDeckSpacePicture(1);
    FinishGameSetup();
    return true;
}

char GenClass::AlternationsSetupDeal(int, int, char)
{
    const int n = gen.vars.numTableaus;
    if (!FamilyDealIsReady() || n <= 0)
        return false;
    _Deal &deal = gen.deal;
    for (int i = 0; i < deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        deal.place[i] = GEN_SET_TABLEAU + i % n;
        deal.group.card[i].face_up = (i / n) % 2 == 0;
    }
    return true;
}

char GenClass::AlternationsSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION))
        return true;
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_WASTE))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0))
        return false;
    if (gen.deck.num_cards > 0)
        return DealNCardsFromDeckToWaste(1, &GenClass::StdAutoplay, 0.6f);
    if (!IsCurrentGameCode("UNLI") || gen.waste.num_cards <= 0)
        return false;
    return AnimateWasteToDeck();
}
