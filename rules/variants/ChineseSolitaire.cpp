// The Chinese Solitaire family: Chinese Solitaire (CHSO) and Chinese Solitaire 2 (CHS2).
//
// One deck; 49 cards on seven tableaus, the first three all face up, tableau j of the others
// with j cards face down. Any face-up run moves onto a card one rank higher of the other
// colour; an empty tableau takes only a king in Chinese Solitaire, any card in Chinese
// Solitaire 2. The stock turns one card to the waste and may be turned over without limit.

#include "cards/Cards.h"
#include "rules/GenClass.h"

char GenClass::InitChineseSolitaire()
{
    const char second = IsCurrentGameCode("CHS2");
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 49, 0, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_ONE_CARD;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupTableau = GEN_RULE_ANY;
    v.dropTableau = GEN_RULE_DOWN_ALT_COLOUR;
    v.dropEmptyTableau = second ? GEN_RULE_ANY : GEN_RULE_KING_ONLY;
    v.tableauSpaceRank = second ? 0 : 13;
    v.tableauSpaces = 1;
    v.pickupWaste = GEN_RULE_ANY;
    v.dropWaste = GEN_RULE_NEVER;

    SetDealSetupCB(&GenClass::ChineseSolitaireSetupDeal);
    SetSelectionCB(&GenClass::ChineseSolitaireSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);

    // X0 the gap between tableaus (card widths).
    const float w = cards ? cards->GetCardWidth() : 0;
    // The foundations at the top left (the standard top-right row mirrored, the first nearest the
    // middle), the stock at the mirror image of the first foundation and the waste further out.
    StdSetFourFoundationsPosition(-1, 1);
    for (int i = 0; i < 4; i++)
        gen.foundations[i].MoveTo(-gen.foundations[i].position.x, gen.foundations[i].position.y,
                                  gen.foundations[i].position.z);
    StdSetNTableausPosition(7, 0, stdTopY2Low, GameLayoutsGetCurGameXVar(0, 0) * w, 1);
    const float deckX = -gen.foundations[0].position.x;
    StdSetDeckPosition(deckX, gen.foundations[0].position.y, 1, 0);
    StdSetWastePosition(deckX + (w + stdGapX), gen.foundations[0].position.y, 1, 1);
    gen.deck.turn_direction = 1;
    for (int i = 0; i < 7; i++)
        gen.tableaus[i].turn_direction = 1;
    if (!second)
        UpdateDeckSpacePicture(1);
    FinishGameSetup();
    return true;
}

char GenClass::ChineseSolitaireSetupDeal(int, int, char)
{
    if (!FamilyDealIsReady())
        return false;
    _Deal &deal = gen.deal;
    for (int i = 0; i < deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        const int j = i % 7, pass = i / 7;
        deal.place[i] = GEN_SET_TABLEAU + j;
        deal.group.card[i].face_up = j <= 2 || pass >= j;
    }
    return true;
}

char GenClass::ChineseSolitaireSelection(int event, int pressed, char checkOnly)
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
    return AnimateWasteToDeck();
}
