// The Osmosis family: Osmosis (OSMO) and Peek (PEEK).
//
// Four fans of four cards (in Osmosis only the top one face up, in Peek all) and a stock turned
// one card at a time, without limit. The card dealt to the first foundation sets the starting
// rank; every foundation builds in the suit of its first card regardless of rank order, and a
// foundation below the first takes only ranks that the foundation above it already holds.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenClass.h"

char GenClass::InitOsmosis()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 17, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_NEVER;
    v.dropFoundation = GEN_RULE_CUSTOM;
    v.pickupFan = GEN_RULE_ONE_CARD;
    v.dropFan = GEN_RULE_NEVER;
    v.pickupWaste = GEN_RULE_ANY;
    v.dropWaste = GEN_RULE_NEVER;

    SetDealSetupCB(&GenClass::OsmosisSetupDeal);
    SetPreDealCB(&GenClass::OsmosisSetBaseRankPreDeal);
    SetSelectionCB(&GenClass::OsmosisSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);
    SetCustomRuleCB(&GenClass::OsmosisFoundationDropCustomCB);

    // X0 the foundations' column, X1 the fans' column, X2 the deck (card widths); Y2 the first
    // row, Y0 the row step, Y1 + 0.5 the deck's and the waste's distance from the middle (card
    // heights).
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    auto X = [&](int i) { return GameLayoutsGetCurGameXVar(i, 0) * w; };
    auto Y = [&](int i) { return GameLayoutsGetCurGameYVar(i, 0) * h; };
    StdSetNFoundationsPosition(4, 13, X(0), Y(2), 0, Y(0) - h, 0, 1, 1);
    // Each foundation is a row in which all its cards are seen.
    for (int i = 0; i < 4; i++)
        gen.foundations[i].SetAlignmentType(CARDS_ALIGN_RIGHT, 0, 0, 0.25f * w, 0, 0.25f * w);
    StdSetNFansPosition(4, 1, X(1), Y(2), Y(0) - h, 0, 0);
    StdSetDeckPosition(X(2), Y(1) + 0.5f * h, 1, 0);
    StdSetWastePosition(X(2), -(Y(1) + 0.5f * h), 1, 1);
    UpdateDeckSpacePicture(1);
    FinishGameSetup();
    return true;
}

char GenClass::OsmosisSetupDeal(int, int, char)
{
    const int n = gen.vars.numFans;
    if (!FamilyDealIsReady() || n <= 0 || gen.deal.group.num_cards != 17)
        return false;
    const char peek = IsCurrentGameCode("PEEK");
    for (int j = 0; j < 16; j++)
    {
        gen.deal.place[j] = GEN_SET_FAN + j % n;
        gen.deal.group.card[j].face_up = peek || j >= 12;
    }
    gen.deal.place[16] = GEN_SET_FOUNDATION;
    gen.deal.group.card[16].face_up = 1;
    return true;
}

char GenClass::OsmosisSetBaseRankPreDeal(int, int, char)
{
    if (gen.deck.num_cards < 36)
    {
        DebugError(ENG_FUNC, "No deck card.");
        return false;
    }
    SetBaseRank(gen.deck.card[35].rank == 14 ? 1 : gen.deck.card[35].rank);
    return true;
}

char GenClass::OsmosisFoundationDropCustomCB(int target, int, char isDrop, int suit, int rank, char)
{
    const int f = target - GEN_SET_FOUNDATION;
    if (GetGroupSetFromPlace(target) != GEN_SET_FOUNDATION || !isDrop || f >= gen.vars.numFoundations)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    CardGroup &pile = gen.foundations[f];
    if (pile.num_cards == 0)
        return rank == gen.vars.baseRank;
    if (pile.card[0].suit != suit)
        return false;
    if (f == 0)
        return true;
    CardGroup &above = gen.foundations[f - 1];
    for (int i = 0; i < above.num_cards; i++)
        if (above.card[i].rank == rank)
            return true;
    return false;
}

char GenClass::OsmosisSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION, 0) ||
        StdSelectionPickup(event, pressed, checkOnly, GEN_SET_FAN) ||
        StdSelectionPickup(event, pressed, checkOnly, GEN_SET_WASTE))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0))
        return false;
    if (gen.deck.num_cards <= 0)
        return gen.waste.num_cards > 0 ? AnimateWasteToDeck() : true;
    return DealNCardsFromDeckToWaste(1, &GenClass::StdAutoplay, 0.6f);
}
