// The Yukon, Harp and Agnes families: Yukon (YUKO), Russian Solitaire (RUSO), Double Yukon (DOYU);
// Harp (HARP), Gargantua (GARG), Steps (STEP); Agnes Bernauer (AGBE) and Agnes Sorel (AGSO).
//
// Yukon has no stock and any face-up card moves with every card on it. The two-deck Harp games
// turn their stock one card at a time and may redeal it a few times. In the Agnes games the
// first card dealt to a foundation fixes the base rank of every foundation, ranks wrap, and the
// stock deals a row onto the reserves (Agnes Bernauer) or the tableaus (Agnes Sorel).

#include "cards/Cards.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

namespace
{
enum
{
    CODE_AGBE = 2,
    CODE_AGSO = 3,
    CODE_DOYU = 32,
    CODE_GARG = 43,
    CODE_HARP = 49,
    CODE_RUSO = 76,
    CODE_STEP = 99,
    CODE_YUKO = 115,
};

// Deals the tableaus row by row, left to right, each row only to the tableaus still short of
// their count; tableau t takes faceDown[t] cards face down, then the rest face up.
char DealYukonRows(GenClass *g, const int *total, const int *faceDown, int numTableaus)
{
    if (!g->FamilyDealIsReady())
        return false;
    _Deal &deal = g->gen.deal;
    int given[GEN_MAX_TABLEAUS] = {0};
    int k = 0;
    for (char more = true; more && k < deal.group.num_cards;)
    {
        more = false;
        for (int t = 0; t < numTableaus && k < deal.group.num_cards && k < GEN_MAX_CARDS; t++)
        {
            if (given[t] >= total[t])
                continue;
            deal.place[k] = GEN_SET_TABLEAU + t;
            deal.group.card[k].face_up = given[t] >= faceDown[t];
            given[t]++;
            k++;
            more = true;
        }
    }
    return k == deal.group.num_cards;
}

// A top row of slots (deck, waste, then the foundations) with a pitch of (1 + X1) card widths,
// centred on the board; the tableaus centred below with a gap of X0 card widths.
void PlaceStockRowBoard(GenClass *g, int numTableaus, int numFoundations)
{
    const float w = g->cards ? g->cards->GetCardWidth() : 0;
    const float pitch = w * (1 + g->GameLayoutsGetCurGameXVar(1, 0));
    const int slots = 2 + numFoundations;
    const float x0 = -pitch * (slots - 1) * 0.5f;
    const float y = g->stdTopY2Copy;
    g->StdSetDeckPosition(x0, y, 1, 0);
    g->StdSetWastePosition(x0 + pitch, y, 1, 1);
    g->StdSetNFoundationsPosition(numFoundations, 13, x0 + 2 * pitch, y, pitch - w, 0, 0, 1, 1);
    g->StdSetNTableausPosition(numTableaus, 0, g->stdTopY2Low, g->GameLayoutsGetCurGameXVar(0, 0) * w, 1);
}
} // namespace

// --- Yukon ---

char GenClass::InitYukon()
{
    const char doubleYukon = IsCurrentGame(CODE_DOYU);
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(doubleYukon ? 104 : 52, doubleYukon ? 104 : 52, 0, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupTableau = GEN_RULE_ANY;
    v.dropTableau = IsCurrentGame(CODE_RUSO) ? GEN_RULE_DOWN_IN_SUIT : GEN_RULE_DOWN_ALT_COLOUR;
    v.dropEmptyTableau = GEN_RULE_KING_ONLY;
    v.tableauSpaceRank = 13;
    v.tableauSpaces = 1;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;

    SetDealSetupCB(doubleYukon ? &GenClass::DoubleYukonDealSetup : &GenClass::YukonDealSetup);
    SetSelectionCB(&GenClass::YukonSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);

    const float w = cards ? cards->GetCardWidth() : 0;
    const float tableauGap = GameLayoutsGetCurGameXVar(0, 0) * w;
    if (doubleYukon)
    {
        // Eight foundations above the last eight of the ten tableaus.
        StdSetNTableausPosition(10, 0, stdTopY2Low, tableauGap, 1);
        StdSetNFoundationsPosition(8, 13, gen.tableaus[2].position.x, stdTopY2Copy, tableauGap, 0, 0, 1, 1);
    }
    else
    {
        StdSetFourFoundationsPosition(GameLayoutsGetCurGameXVar(1, 0) * w, 1);
        StdSetNTableausPosition(7, 0, stdTopY2Low, tableauGap, 1);
    }
    StdSetDeckPosition(gen.tableaus[0].position.x, stdTopY2Copy, 2, 0);
    FinishGameSetup();
    return true;
}

char GenClass::YukonDealSetup(int, int, char)
{
    const int total[7] = {1, 6, 7, 8, 9, 10, 11}, faceDown[7] = {0, 1, 2, 3, 4, 5, 6};
    return DealYukonRows(this, total, faceDown, 7);
}

char GenClass::DoubleYukonDealSetup(int, int, char)
{
    const int total[10] = {5, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const int faceDown[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    return DealYukonRows(this, total, faceDown, 10);
}

char GenClass::YukonSelection(int event, int pressed, char checkOnly)
{
    if (!StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU))
        StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION);
    return true;
}

// --- Harp ---

char GenClass::InitHarp()
{
    const char steps = IsCurrentGame(CODE_STEP);
    const int numTableaus = steps ? 7 : 9;
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(104, steps ? 28 : 45, 3, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupTableau = GEN_RULE_DOWN_ALT_COLOUR;
    v.dropTableau = GEN_RULE_DOWN_ALT_COLOUR;
    v.dropEmptyTableau = steps ? GEN_RULE_ANY : GEN_RULE_KING_ONLY;
    v.tableauSpaceRank = steps ? 0 : 13;
    v.tableauSpaces = 1;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupWaste = GEN_RULE_ANY;
    v.dropWaste = GEN_RULE_NEVER;
    v.familyCounter = IsCurrentGame(CODE_HARP) ? 3 : 1;

    SetDealSetupCB(&GenClass::StdDealSetupCB);
    SetSelectionCB(&GenClass::HarpSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);

    PlaceStockRowBoard(this, numTableaus, 8);
    UpdateDeckSpacePicture(0);
    FinishGameSetup();
    return true;
}

char GenClass::HarpSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_TABLEAU))
    {
        CardGroup *sel = &gen.selection.group;
        if (IsCurrentGame(CODE_HARP) && sel->num_cards > 1 && sel->card[0].rank != 13)
            return false;
        return true;
    }
    if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_TABLEAU, 0) ||
        StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION) ||
        StdSelectionPickup(event, pressed, checkOnly, GEN_SET_WASTE))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0))
        return false;
    if (gen.deck.num_cards > 0)
        DealNCardsFromDeckToWaste(1, &GenClass::StdAutoplay, 0.6f);
    else if (gen.vars.familyCounter > 0)
    {
        gen.vars.familyCounter--;
        UpdateDeckSpacePicture(1);
        AnimateWasteToDeck();
    }
    return true;
}

// --- Agnes ---

char GenClass::InitAgnes()
{
    const char bernauer = IsCurrentGame(CODE_AGBE);
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, bernauer ? 36 : 29, 0, 1.0f);

    _GenVars &v = gen.vars;
    v.ranksWrap = 1;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupTableau = bernauer ? GEN_RULE_DOWN_ALT_COLOUR : GEN_RULE_DOWN_SAME_COLOUR;
    v.dropTableau = v.pickupTableau;
    v.dropEmptyTableau = bernauer ? GEN_RULE_RANK_BELOW_BASE : GEN_RULE_NOTHING_ON_EMPTY;
    v.tableauSpaceRank = bernauer ? -1 : 0;
    v.tableauSpaces = bernauer;
    if (bernauer)
    {
        v.pickupReserve = GEN_RULE_ONE_CARD;
        v.dropReserve = GEN_RULE_NEVER;
    }

    SetDealSetupCB(&GenClass::AgnesDealSetup);
    SetPreDealCB(&GenClass::SetBaseRankFromDeckTopCB);
    SetSelectionCB(&GenClass::AgnesSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);

    // X0 the gap between tableaus (and reserves) in card widths, X1 the foundation gap.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float tableauGap = GameLayoutsGetCurGameXVar(0, 0) * w;
    StdSetFourFoundationsPosition(GameLayoutsGetCurGameXVar(1, 0) * w, 1);
    float tableauY = stdTopY2Low;
    if (bernauer)
    {
        // A row of seven stacked reserves between the top row and the tableaus.
        StdSetReservesOptions(1, 0, 1, 1, 0);
        StdSetNReservesPosition(7, 0, stdTopY2Low, tableauGap, 0, 1);
        tableauY -= 1.15f * h;
    }
    StdSetNTableausPosition(7, 0, tableauY, tableauGap, 1);
    StdSetDeckPosition(gen.tableaus[0].position.x, stdTopY2Copy, 2, 0);
    FinishGameSetup();
    return true;
}

char GenClass::AgnesDealSetup(int, int, char)
{
    if (!FamilyDealIsReady())
        return false;
    _Deal &deal = gen.deal;
    deal.place[0] = GEN_SET_FOUNDATION;
    deal.group.card[0].face_up = 1;
    // Cards 1..28 as a triangle: pass p deals tableaus p..6.
    int k = 1;
    for (int pass = 0; pass < 7; pass++)
        for (int t = pass; t < 7 && k < deal.group.num_cards; t++, k++)
        {
            deal.place[k] = GEN_SET_TABLEAU + t;
            deal.group.card[k].face_up = 1;
        }
    for (int r = 0; k < deal.group.num_cards && k < GEN_MAX_CARDS; r++, k++)
    {
        deal.place[k] = GEN_SET_RESERVE + r % 7;
        deal.group.card[k].face_up = 1;
    }
    return true;
}

char GenClass::AgnesSelection(int event, int pressed, char checkOnly)
{
    const char bernauer = IsCurrentGame(CODE_AGBE);
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU) ||
        StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION))
        return true;
    if (bernauer && StdSelectionPickup(event, pressed, checkOnly, GEN_SET_RESERVE))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0))
        return false;
    const int n = gen.deck.num_cards < 7 ? gen.deck.num_cards : 7;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (n > 0 && anim)
    {
        if (bernauer)
            anim->SetupMoveNCardsFromDeckToReserve(n, 0, 1, 0.5f);
        else
            anim->SetupMoveNCardsFromDeckToTableau(n, 0, 1, 0.5f);
    }
    return true;
}
