// The Crazy Quilt family: Crazy Quilt (CRQU).
//
// Two decks. An ace and a king of each suit start the eight foundations (up in suit from the
// ace, down in suit from the king); the other 64 dealt cards form the quilt, an 8 x 8 grid of
// single cards of which every other one lies across. A quilt card may be taken only when one of
// its long sides is free. The stock turns one card at a time to a waste on which cards build up
// or down in suit, and may be turned over once.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngRandom.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

namespace
{
// More passes than this over the deck would mean the generator never lets the aces and kings
// settle; the deal then goes on with them where they are.
const int crazy_quilt_max_passes = 1000;
} // namespace

char GenClass::InitCrazyQuilt()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(104, 72, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_TWO_WAY_FOUNDATIONS;
    v.pickupFan = GEN_RULE_PICKUP_AND_DROP_HOOK;
    v.dropFan = GEN_RULE_NEVER;
    v.pickupDeck = GEN_RULE_NEVER;
    v.dropDeck = GEN_RULE_NEVER;
    v.pickupWaste = GEN_RULE_ONE_CARD;
    v.dropWaste = GEN_RULE_UP_OR_DOWN_IN_SUIT;
    v.dropEmptyWaste = GEN_RULE_NOTHING_ON_EMPTY;
    v.quickMoveRule = 3;
    v.familyCounter = 1;

    SetDealSetupCB(&GenClass::CrazyQuiltDealSetup);
    SetPreDealCB(&GenClass::CrazyQuiltPreDealFunc);
    SetSelectionCB(&GenClass::CrazyQuiltSelection);
    SetPickupAndDropCustomRuleCB(&GenClass::CrazyQuiltPickupAndDropCustomRuleCB);
    SetAutoplayCB(&GenClass::StdAutoplayCheckAllCardsOnFoundations);

    // X2 the first quilt column, X3 the column step, X4 the waste, X5 the deck (card widths);
    // Y1 the first quilt row, Y2 the row step, Y3 the waste, Y4 the deck (card heights).
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    auto X = [&](int i) { return GameLayoutsGetCurGameXVar(i, 0) * w; };
    auto Y = [&](int i) { return GameLayoutsGetCurGameYVar(i, 0) * h; };

    StdSetNFoundationsPosition(8, 13, 0, stdTopY2Copy, 0.1f * w, 0, 1, 1, -1);
    for (int i = 4; i < 8; i++)
        gen.foundations[i].MoveTo(gen.foundations[i].position.x + 0.2f * w, gen.foundations[i].position.y,
                                  gen.foundations[i].position.z);
    StdSetNFansPosition(64, 1, 0, 0, 0, 3, 0);
    for (int n = 0; n < 64; n++)
    {
        const int row = n / 8, col = n % 8;
        CardGroup *f = &gen.fans[n];
        f->MoveTo(X(2) + col * X(3), Y(1) - row * Y(2), f->position.z);
        if ((row + col) % 2 == 0)
            f->SetAngle(90);
    }
    StdSetDeckPosition(X(5), -Y(4), 1, 0);
    StdSetWastePosition(X(4), -Y(3), 1, 1);
    UpdateDeckSpacePicture(1);
    FinishGameSetup();
    return true;
}

char GenClass::CrazyQuiltDealSetup(int, int, char)
{
    if (!FamilyDealIsReady() || gen.vars.numFans < 64 || gen.deal.group.num_cards != 72)
        return false;
    for (int p = 0; p < 72; p++)
    {
        gen.deal.place[p] = p < 8 ? GEN_SET_FOUNDATION + p : GEN_SET_FAN + p - 8;
        gen.deal.group.card[p].face_up = 1;
    }
    return true;
}

char GenClass::CrazyQuiltPreDealFunc(int, int, char)
{
    CardGroup &deck = gen.deck;
    if (deck.num_cards != 104)
    {
        DebugError(ENG_FUNC, "Invalid num cards");
        return false;
    }
    for (int pass = 0; pass < crazy_quilt_max_passes; pass++)
    {
        int bit[8], seen[8] = {0};
        for (int k = 0; k < 8; k++)
            bit[k] = (int)(EngRandomNext() & 1);
        char changed = 0;
        for (int i = 0; i < 104; i++)
        {
            const int rank = deck.card[i].rank, suit = deck.card[i].suit;
            if (rank != 1 && rank != 14 && rank != 13)
                continue;
            const int k = rank == 13 ? suit + 4 : suit;
            if (seen[k] == bit[k])
            {
                Card &there = deck.card[103 - k];
                if (i != 103 - k && (there.suit != suit || there.rank != rank))
                {
                    const int s = there.suit, r = there.rank;
                    there.SetSuitAndRank(suit, rank);
                    deck.card[i].SetSuitAndRank(s, r);
                    changed = 1;
                }
            }
            seen[k]++;
        }
        if (!changed)
            return true;
    }
    return true;
}

char GenClass::CrazyQuiltPickupAndDropCustomRuleCB(int place, char isDrop, int, int, int suitB, int rankB,
                                                   char)
{
    const int n = place - GEN_SET_FAN;
    if (n < 0 || n >= gen.vars.numFans || suitB >= 0 || rankB >= 0)
        return false;
    if (isDrop)
        return true;
    const int row = n / 8, col = n % 8;
    auto empty = [&](int k) { return k >= 0 && k < gen.vars.numFans && gen.fans[k].num_cards == 0; };
    if ((row + col) % 2 == 0)
        return col == 0 || col == 7 || empty(n - 1) || (n <= 62 && empty(n + 1));
    return row == 0 || row == 7 || (n > 7 && empty(n - 8)) || (n <= 55 && empty(n + 8));
}

char GenClass::CrazyQuiltSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_FAN) ||
        StdSelectionPickup(event, pressed, checkOnly, GEN_SET_WASTE) ||
        StdSelectionDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION, 0) ||
        StdSelectionDrop(event, pressed, checkOnly, GEN_SET_WASTE, 0))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0))
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return true;
    }
    if (gen.deck.num_cards > 0)
    {
        anim->SetupMoveNCardsFromDeckToWaste(1, 0.5f);
        anim->SetFinishCB(autoplayCB);
    }
    else if (gen.vars.familyCounter > 0 && gen.waste.num_cards > 0)
    {
        gen.vars.familyCounter--;
        UpdateDeckSpacePicture(1);
        AnimateWasteToDeck();
    }
    return true;
}
