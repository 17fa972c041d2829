// The Pyramid family: Pyramid (PYRA), Tut's Tomb (TUTO), Giza (GIZA) and TriPeaks (TRPE).
//
// 28 cards lie as a pyramid (TriPeaks: three peaks), one card in each of 28 fans; only cards
// that no other card overlaps may be played. A card that becomes uncovered leaves its fan for a
// new reserve ("PyrRes") at the same spot, so the reserves are exactly the playable cards; they
// are renumbered after every move. Pyramid, Tut's Tomb and Giza remove pairs adding up to 13
// (a king alone) to the one foundation; TriPeaks plays uncovered cards onto the waste one rank
// up or down, ranks wrapping.

#include <cstring>

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

namespace
{
enum
{
    CODE_GIZA = 45,
    CODE_PYRA = 73,
    CODE_TRPE = 108,
    CODE_TUTO = 109,
};

// Both layouts come to 28: 1 + 2 + ... + 7 in the pyramid, 3 + 6 + 9 + 10 in TriPeaks. Position
// number, fan index and the first 28 deal indices are the same number, counted row by row from the
// top.
const int pyramid_positions = 28;

// The two positions covering position j (-1, -1: always free).
void PyramidCoveringPositions(char triPeaks, int j, int *a, int *b)
{
    *a = *b = -1;
    if (triPeaks)
    {
        // The rows start at 0, 3, 9 and 18. In the second row the offset grows by one per peak,
        // because two neighbours of one peak share a covering card but cards of different peaks do
        // not: 3 gives 9 and 10, 4 gives 10 and 11, 5 jumps to 12 and 13.
        if (j >= 9 && j <= 17)
            *a = j + 9;
        else if (j == 3 || j == 4)
            *a = j + 6;
        else if (j == 5 || j == 6)
            *a = j + 7;
        else if (j == 7 || j == 8)
            *a = j + 8;
        else if (j >= 0 && j <= 2)
            *a = 3 + 2 * j;
        // The bottom row, 18 to 27, matches no branch and keeps -1 in both, so callers need to
        // test only the first value.
        if (*a >= 0)
            *b = *a + 1;
        return;
    }
    // Rows of 1, 2 ... 7; position j of row r (which starts at r (r + 1) / 2) is covered by the
    // two positions below it in row r + 1.
    if (j < 0 || j >= 21)
        return;
    // Finds the last row that starts at or before j. For j = 7 the tests 1, 3 and 6 pass and 10
    // fails, so r = 3 and the covering positions are 11 and 12.
    int r = 0;
    while ((r + 1) * (r + 2) / 2 <= j)
        r++;
    *a = j + r + 1;
    *b = j + r + 2;
}

// Where position j lies, in pitches across from the middle and rows down from the top.
void PyramidPositionSlot(char triPeaks, int j, float *across, int *row)
{
    if (triPeaks)
    {
        // Each card sits half a pitch to either side of the two that cover it, in step with
        // PyramidCoveringPositions: position 5 at -0.5 is covered by 12 at -1 and 13 at 0.
        static const float peakRows[9] = {-3, 0, 3, -3.5f, -2.5f, -0.5f, 0.5f, 2.5f, 3.5f};
        if (j < 3)
        {
            *row = 0;
            *across = peakRows[j];
        }
        else if (j < 9)
        {
            *row = 1;
            *across = peakRows[j];
        }
        else if (j < 18)
        {
            *row = 2;
            *across = (float)(j - 9) - 4;
        }
        else
        {
            *row = 3;
            *across = (float)(j - 18) - 4.5f;
        }
        return;
    }
    // Row r is centred by moving it r / 2 pitches left: j = 7 is the second card of row 3, so it
    // lies at 1 - 1.5 = -0.5. There is no range check; j must be a valid position.
    int r = 0;
    while ((r + 1) * (r + 2) / 2 <= j)
        r++;
    *row = r;
    *across = (float)(j - r * (r + 1) / 2) - r * 0.5f;
}
} // namespace

char GenClass::InitPyramid()
{
    const char triPeaks = IsCurrentGame(CODE_TRPE), giza = IsCurrentGame(CODE_GIZA);
    const char pyramid = IsCurrentGame(CODE_PYRA), tutsTomb = IsCurrentGame(CODE_TUTO);
    const char hasWaste = !giza;
    // Giza deals everything: 28 to the pyramid and 24 to the tableaus. Tut's Tomb deals the
    // pyramid alone, while Pyramid and TriPeaks deal one card more, which opens the waste.
    const int dealt = giza ? 52 : (tutsTomb ? 28 : 29);

    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, dealt, 0, 1.0f);

    _GenVars &v = gen.vars;
    // The number of reserves in use changes throughout play and is zero at this point, so the full
    // table size is given here instead.
    v.numReservesForSave = GEN_MAX_RESERVES;
    v.pickupFan = GEN_RULE_ANY;
    v.dropFan = GEN_RULE_NEVER;
    v.dropFoundation = GEN_RULE_NEVER;
    v.pickupFoundation = GEN_RULE_NEVER;
    v.pickupReserve = GEN_RULE_ONE_CARD;
    v.quickMoveRule = triPeaks ? 2 : 3;
    if (triPeaks)
    {
        v.ranksWrap = 1;
        v.pickupWaste = GEN_RULE_NEVER;
        v.dropWaste = GEN_RULE_UP_OR_DOWN_ANY_SUIT;
        v.dropReserve = GEN_RULE_NEVER;
        v.dropDeck = GEN_RULE_NEVER;
    }
    else
    {
        // The hook rules hand the decision to PyramidPickupAndDropRule, registered below for the
        // games that pair cards. TriPeaks uses no hook rule and so registers none.
        v.dropReserve = GEN_RULE_PICKUP_AND_DROP_HOOK;
        v.dropDeck = GEN_RULE_PICKUP_AND_DROP_HOOK;
        v.pickupDeck = pyramid ? GEN_RULE_ONE_CARD : GEN_RULE_NEVER;
        if (hasWaste)
        {
            v.pickupWaste = GEN_RULE_ONE_CARD;
            v.dropWaste = GEN_RULE_PICKUP_AND_DROP_HOOK;
        }
        else
        {
            v.pickupWaste = GEN_RULE_NEVER;
            v.dropWaste = GEN_RULE_NEVER;
        }
    }
    if (giza)
    {
        v.pickupTableau = GEN_RULE_ONE_CARD;
        v.dropTableau = GEN_RULE_PICKUP_AND_DROP_HOOK;
        v.dropEmptyTableau = GEN_RULE_NEVER;
    }
    // How many times Pyramid may turn the waste back into the stock by a click: 2 means three
    // passes in all. PyramidSelection counts it down; Tut's Tomb has no such limit.
    v.familyCounter = pyramid ? 2 : 0;

    SetDealSetupCB(&GenClass::PyramidDealSetup);
    SetSelectionCB(&GenClass::PyramidSelection);
    SetAutoplayCB(&GenClass::PyramidAutoplay);
    if (!triPeaks)
        SetPickupAndDropCustomRuleCB(&GenClass::PyramidPickupAndDropRule);

    // X0 the gap between neighbouring cards of a row in card widths, Y0 the step between rows
    // in card heights.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float pitch = w * (1 + GameLayoutsGetCurGameXVar(0, 0));
    const float rowStep = h * GameLayoutsGetCurGameYVar(0, 0);
    const float top = stdTopY2Copy;
    // The fans are set up one by one because the rows are not a regular grid. Each gets the place
    // code GEN_SET_FAN + j, which keeps the position number usable as a fan index everywhere
    // below.
    v.numFans = pyramid_positions;
    int lowestRow = 0;
    for (int j = 0; j < pyramid_positions; j++)
    {
        float across = 0;
        int row = 0;
        PyramidPositionSlot(triPeaks, j, &across, &row);
        lowestRow = row > lowestRow ? row : lowestRow;
        gen.fans[j].Setup(cards, "", 32, 0, 1, 1, across * pitch, top - row * rowStep, 0, 1,
                          CARDS_ALIGN_STACK, 0, 0, 0, 0, 0, 0, (short)(GEN_SET_FAN + j), 0);
    }
    StdSetReservesOptions(1, 0, 0, 1, 0);
    // No card is playable until PyramidAutoplay has moved the uncovered fans over, so play starts
    // with an empty reserve table that grows by appending.
    v.numReserves = 0;

    const float bottomRowY = top - lowestRow * rowStep;
    if (triPeaks)
    {
        // No foundation; the deck and the waste side by side below the peaks.
        v.numFoundations = 0;
        const float y = bottomRowY - 1.5f * h;
        StdSetDeckPosition(-0.6f * pitch, y, 1, 0);
        StdSetWastePosition(0.6f * pitch, y, 1, 1);
    }
    else
    {
        StdSetNFoundationsPosition(1, 52, stdRightX2, top, 0, 0, 0, 1, 0);
        StdSetDeckPosition(stdLeftX2, top, giza ? 0 : 1, 0);
        StdSetWastePosition(stdLeftX2 + 1.2f * w, top, hasWaste, 1);
        if (giza)
            StdSetNTableausPosition(8, 0, bottomRowY - h - stdGapYSmall * 2, w * 0.1f, 1);
    }
    UpdateDeckSpacePicture(0);
    FinishGameSetup();
    return true;
}

// Gives each dealt card its place and its face. The deal index is the pyramid position for the
// first 28 cards; what follows goes to the tableaus in Giza and to the waste otherwise.
char GenClass::PyramidDealSetup(int, int, char)
{
    if (!FamilyDealIsReady())
        return false;
    const char triPeaks = IsCurrentGame(CODE_TRPE), giza = IsCurrentGame(CODE_GIZA);
    _Deal &deal = gen.deal;
    for (int i = 0; i < deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        char faceUp = 1;
        if (i < pyramid_positions)
        {
            deal.place[i] = GEN_SET_FAN + i;
            // In TriPeaks the upper three rows, 3 + 6 + 9 = 18 cards, start face down.
            // PyramidAutoplay turns them once they are uncovered.
            faceUp = !(triPeaks && i < 18);
        }
        else if (giza)
            deal.place[i] = GEN_SET_TABLEAU + (i - pyramid_positions) % 8;
        else
            deal.place[i] = GEN_SET_WASTE;
        deal.group.card[i].face_up = faceUp;
    }
    return true;
}

// Appends a reserve at the fan's spot, gives it the fan's card and only then empties the fan and
// raises the count. A failure on the way therefore leaves the card in its fan and the count
// unchanged.
char GenClass::PyramidMoveFanToReserve(int fan)
{
    const int inUse = gen.vars.numReserves;
    // The limit applies to the count before the new reserve is added, so ten reserves are possible
    // in TriPeaks and seven in the others, the widths of the bottom rows.
    const int limit = IsCurrentGame(CODE_TRPE) ? 9 : 6;
    // Never write past the reserve table or read past the layout.
    if (inUse < 0 || inUse > limit || fan < 0 || fan >= gen.vars.numFans || fan >= pyramid_positions)
    {
        DebugError(ENG_FUNC, "Internal Error [%d,%d]", inUse, fan);
        return false;
    }
    CardGroup *from = &gen.fans[fan];
    if (from->num_cards <= 0 || !from->card)
        return false;
    CardGroup *res = &gen.reserves[inUse];
    // The position is copied unchanged from the fan. IsPyramidPositionVacant recognises the card
    // by these coordinates, so shifting a reserve would make its position look vacant and uncover
    // the cards above too early.
    if (!res->Setup(cards, "PyrRes", 2, 0, 1, 1, from->position.x, from->position.y, from->position.z, 1,
                    CARDS_ALIGN_STACK, 0, 0, 0, 0, 0, 0, (short)(GEN_SET_RESERVE + inUse), 0))
        return false;
    if (!res->AddCard(&from->card[0], 0, 1, 1))
        return false;
    from->num_cards = 0;
    from->UpdateAll(1);
    gen.vars.numReserves = inUse + 1;
    return true;
}

// A position is vacant only when its card has left both the fan and the reserve that took it over.
// An empty fan alone proves nothing, since a playable card still covers those above it.
char GenClass::IsPyramidPositionVacant(int position)
{
    if (position < 0 || position >= pyramid_positions)
        return true;
    const CardGroup *fan = &gen.fans[position];
    if (fan->num_cards > 0)
        return false;
    for (int r = 0; r < gen.vars.numReserves && r < GEN_MAX_RESERVES; r++)
    {
        const CardGroup *res = &gen.reserves[r];
        // Exact comparison of floats works here because the coordinates are only ever copied, from
        // fan to reserve and from reserve to reserve, never recalculated.
        if (res->num_cards > 0 && res->position.x == fan->position.x && res->position.y == fan->position.y)
            return false;
    }
    return true;
}

char GenClass::IsPyramidPositionFree(int position)
{
    int a, b;
    PyramidCoveringPositions(IsCurrentGame(CODE_TRPE), position, &a, &b);
    return a < 0 || (IsPyramidPositionVacant(a) && IsPyramidPositionVacant(b));
}

// Brings the table up to date after a move: closes gaps in the reserves, moves newly uncovered
// fans into them, turns hidden cards in TriPeaks, then tests for the end. The gaps must go first,
// because PyramidMoveFanToReserve appends at numReserves.
char GenClass::PyramidAutoplay(int, int, char)
{
    // A pair or a king still on its way to the foundation: this runs again when it lands.
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (anim && anim->IsOn())
        return false;
    const char triPeaks = IsCurrentGame(CODE_TRPE);
    _GenVars &v = gen.vars;

    // The reserves that still hold their card keep their order and move to the front.
    int kept = 0;
    for (int r = 0; r < v.numReserves && r < GEN_MAX_RESERVES; r++)
    {
        CardGroup *res = &gen.reserves[r];
        if (res->num_cards != 1)
        {
            res->num_cards = 0;
            continue;
        }
        // The target index is never above r, so its own card has already moved down or gone. With
        // reserves 2 and 5 of seven empty, 3 goes to 2, 4 to 3 and 6 to 4, leaving five.
        if (r != kept)
        {
            CardGroup *to = &gen.reserves[kept];
            to->Setup(cards, "PyrRes", 2, 0, 1, 1, res->position.x, res->position.y, res->position.z, 1,
                      CARDS_ALIGN_STACK, 0, 0, 0, 0, 0, 0, (short)(GEN_SET_RESERVE + kept), 0);
            to->AddCard(&res->card[0], 0, 1, 1);
            res->num_cards = 0;
            res->UpdateAll(1);
        }
        kept++;
    }
    v.numReserves = kept;
    if (kept > (triPeaks ? 10 : 7))
    {
        DebugError(ENG_FUNC, "Internal Error [%d]", kept);
        return false;
    }

    // Each pass moves one fan and searches again from the bottom; a failed move also ends the
    // loop. After the deal the bottom row goes over from right to left, so in the pyramid position
    // 27 becomes reserve 0 and 21 becomes reserve 6.
    for (char moved = true; moved;)
    {
        moved = false;
        for (int j = pyramid_positions - 1; j >= 0; j--)
            if (gen.fans[j].num_cards > 0 && IsPyramidPositionFree(j))
            {
                moved = PyramidMoveFanToReserve(j);
                break;
            }
    }

    if (triPeaks && anim)
        for (int r = 0; r < v.numReserves; r++)
        {
            // One card is turned at a time: the finish callback runs this method again, which
            // finds the next hidden card. The end of the game is tested only when none is left.
            Card *top = gen.reserves[r].GetTopCard();
            if (top && !top->face_up)
            {
                anim->SetupTurnOverCardInReserve(r, 0.5f, 0);
                anim->SetFinishCB(&GenClass::PyramidAutoplay);
                return true;
            }
        }
    return PyramidCheckCleared();
}

// Relies on PyramidAutoplay having just filled the reserves: while the fans hold cards, the lowest
// of them is uncovered and would be in a reserve, so empty reserves mean a cleared layout.
char GenClass::PyramidCheckCleared()
{
    for (int r = 0; r < gen.vars.numReserves && r < GEN_MAX_RESERVES; r++)
        if (gen.reserves[r].num_cards > 0)
            return false;
    // In the pairing games a remaining waste goes back to the stock before the game can end. Cards
    // left in Giza's tableaus do not hold up the end, and a full deck of 52 means nothing has been
    // dealt.
    if (!IsCurrentGame(CODE_TRPE) && gen.waste.num_cards > 0)
        AnimateWasteToDeck();
    else if (gen.deck.num_cards < 52)
        SetGameOver();
    return true;
}

// Accepts a drop when the ranks add up to 13, such as 5 on 8. A king would need a partner of rank
// 0, so it never pairs and is handled by PyramidKingCheck.
char GenClass::PyramidPickupAndDropRule(int, char isDrop, int, int rankA, int, int rankB, char)
{
    return isDrop && rankA + rankB == 13;
}

// Sends a king to the foundation as soon as it is picked up. It returns true in every case,
// because the press has been used for the pick-up whether or not the card is a king.
char GenClass::PyramidKingCheck(char checkOnly)
{
    CardGroup *sel = &gen.selection.group;
    if (IsCurrentGame(CODE_TRPE) || checkOnly || sel->num_cards != 1 || sel->card[0].rank != 13)
        return true;
    const int from = gen.selection.block.sourcePlace;
    if (IsCurrentGame(CODE_TUTO) && from == GEN_SET_DECK)
        return true;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
        return true;
    // The animations below take the king from its pile, so the trial pick-up is undone first. The
    // source place was read beforehand for the same reason.
    RestoreTrialState();
    const int set = GetGroupSetFromPlace(from);
    if (set == GEN_SET_RESERVE)
        anim->SetupMoveNCardsFromReserveToFoundation(1, from - GEN_SET_RESERVE, 0, 0.5f);
    else if (set == GEN_SET_TABLEAU)
        anim->SetupMoveNCardsFromTableauToFoundation(1, from - GEN_SET_TABLEAU, 0, 0.5f);
    else if (set == GEN_SET_WASTE)
        anim->SetupMoveNCardsFromWasteToFoundation(1, 0, 0.5f);
    else if (set == GEN_SET_DECK)
        anim->SetupMoveNCardsFromDeckToFoundation(1, 0, 0.5f);
    else
        return true;
    // This path bypasses StdSelectionDrop, so the move is counted here.
    CountMoveFrom(from, 1);
    anim->SetFinishCB(&GenClass::PyramidAutoplay);
    return true;
}

// A press tries the piles in turn until a card is held, then checks for a king. A release with one
// card held tries to pair it or, in TriPeaks, play it. What is left is a click on the stock with
// nothing held.
char GenClass::PyramidSelection(int event, int pressed, char checkOnly)
{
    const char triPeaks = IsCurrentGame(CODE_TRPE), giza = IsCurrentGame(CODE_GIZA);
    const char pyramid = IsCurrentGame(CODE_PYRA), tutsTomb = IsCurrentGame(CODE_TUTO);
    CardGroup *sel = &gen.selection.group;

    // Picking up. The stock's top card is lifted only when it lies face up: a hidden card is
    // not seen, so it is neither lifted nor offered as one of a pair; a click turns it instead.
    const Card *stockTop = gen.deck.GetTopCard();
    if (pyramid && stockTop && stockTop->face_up)
        StdSelectionPickup(event, pressed, checkOnly, GEN_SET_DECK);
    if (sel->num_cards == 0 && !giza && !triPeaks)
        StdSelectionPickup(event, pressed, checkOnly, GEN_SET_WASTE);
    if (sel->num_cards == 0)
        StdSelectionPickup(event, pressed, checkOnly, GEN_SET_RESERVE);
    if (sel->num_cards == 0 && giza)
        StdSelectionPickup(event, pressed, checkOnly, GEN_SET_TABLEAU);
    if (pressed && sel->num_cards > 0)
        return PyramidKingCheck(checkOnly);

    GenAnim *anim = game ? game->GetAnim() : nullptr;
    const int place = currentPlace;
    if (!pressed && sel->num_cards == 1 && anim)
    {
        const int heldRank = sel->card[0].rank;
        const int from = gen.selection.block.sourcePlace;
        const int set = GetGroupSetFromPlace(place);
        if (pyramid && place == GEN_SET_DECK)
        {
            // Releasing the stock's top card where it came from counts as a click: the card is put
            // back and then dealt to the waste.
            if (from == GEN_SET_DECK)
            {
                RestoreTrialState();
                DealNCardsFromDeckToWaste(1, nullptr, 1.2f);
                return true;
            }
            Card *top = gen.deck.GetTopCard();
            if (!top || !top->face_up || top->rank + heldRank != 13)
                return false;
            if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_DECK, 0) != 2)
                return false;
            // After the drop the held card lies on its partner, so the top two cards of the pile
            // leave together. The reserve, waste and tableau branches work the same way.
            anim->SetupMoveNCardsFromDeckToFoundation(2, 0, 0.5f);
            anim->SetFinishCB(&GenClass::PyramidAutoplay);
            return true;
        }
        if (!triPeaks && set == GEN_SET_RESERVE && place - GEN_SET_RESERVE < gen.vars.numReserves &&
            gen.reserves[place - GEN_SET_RESERVE].num_cards == 1)
        {
            if (gen.reserves[place - GEN_SET_RESERVE].card[0].rank + heldRank != 13)
                return false;
            if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_RESERVE, 0) != 2)
                return false;
            anim->SetupMoveNCardsFromReserveToFoundation(2, currentPlace - GEN_SET_RESERVE, 0, 0.5f);
            anim->SetFinishCB(&GenClass::PyramidAutoplay);
            return true;
        }
        if (!giza && place == GEN_SET_WASTE)
        {
            Card *top = gen.waste.GetTopCard();
            if (!top || from == GEN_SET_WASTE)
                return false;
            // TriPeaks skips the sum; its waste rule, one rank up or down, decides inside
            // StdSelectionDrop. The card then stays on the waste, so no animation to a foundation
            // follows.
            if (!triPeaks && top->rank + heldRank != 13)
                return false;
            if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_WASTE, 0) != 2)
                return false;
            if (!triPeaks)
            {
                anim->SetupMoveNCardsFromWasteToFoundation(2, 0, 0.5f);
                anim->SetFinishCB(&GenClass::PyramidAutoplay);
            }
            return true;
        }
        if (giza && set == GEN_SET_TABLEAU && place - GEN_SET_TABLEAU < gen.vars.numTableaus)
        {
            Card *top = gen.tableaus[place - GEN_SET_TABLEAU].GetTopCard();
            if (!top || top->rank + heldRank != 13)
                return false;
            if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_TABLEAU, 0) != 2)
                return false;
            anim->SetupMoveNCardsFromTableauToFoundation(2, currentPlace - GEN_SET_TABLEAU, 0, 0.5f);
            anim->SetFinishCB(&GenClass::PyramidAutoplay);
            return true;
        }
    }

    // A click on the deck with nothing held.
    if (!IsDeckClickWithEmptySelection(event, pressed, 0))
        return false;
    // Pyramid: the hidden top card of the stock was not lifted; the click turns it to the waste.
    if (pyramid && gen.deck.num_cards > 0)
    {
        DealNCardsFromDeckToWaste(1, nullptr, 1.2f);
        return true;
    }
    // Pyramid gets here only with an empty stock, and goes on only while it has a turn of the
    // waste left. Giza always stops here.
    if (!tutsTomb && !triPeaks && !(pyramid && gen.vars.familyCounter > 0))
        return false;
    if (gen.deck.num_cards > 0)
    {
        if (tutsTomb || triPeaks)
            DealNCardsFromDeckToWaste(tutsTomb ? 3 : 1, nullptr, 0.9f);
        return false;
    }
    // The TriPeaks stock is gone through once; its waste never returns.
    if (triPeaks)
        return false;
    if (pyramid)
    {
        gen.vars.familyCounter--;
        UpdateDeckSpacePicture(1);
    }
    AnimateWasteToDeck();
    return true;
}

int GenClass::TriPeaksScore()
{
    // Turning a stock card to the waste leaves this sum unchanged, while each card played from the
    // peaks adds one. It starts at 23 + 1 = 24, which scores 24 * 50 - 1200 = 0; every played card
    // is worth 50, up to 52 * 50 - 1200 = 1400 for cleared peaks. Smaller sums give 0 rather than
    // a negative score.
    const int left = gen.deck.num_cards + gen.waste.num_cards;
    return left > 23 ? left * 50 - 1200 : 0;
}
