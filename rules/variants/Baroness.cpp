// Baroness (BARO).
//
// Five piles are dealt face up, and every click on the stock deals a card onto each of them;
// the last two cards of the stock go onto two new piles. Two top cards that add up to 13 are
// discarded together, a king alone; the game is won when all 52 cards are discarded. The score
// counts the discarded cards.

#include <cstdio>

#include "cards/Cards.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

namespace
{
const int baroness_first_piles = 5;
const int baroness_all_piles = 7;
// Points for each discarded card.
const int baroness_points_per_card = 50;
} // namespace

char GenClass::InitBaroness()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, baroness_first_piles, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupTableau = GEN_RULE_ONE_CARD;
    v.dropTableau = GEN_RULE_PICKUP_AND_DROP_HOOK;
    v.tableauSpaces = 0;
    v.tableauGapOption = 1;
    v.pickupReserve = GEN_RULE_NEVER;
    v.dropReserve = GEN_RULE_NEVER;

    SetDealSetupCB(&GenClass::StdDealSetupCB);
    SetSelectionCB(&GenClass::BaronessSelection);
    SetAutoplayCB(&GenClass::BaronessAutoplay);
    SetPickupAndDropCustomRuleCB(&GenClass::PyramidPickupAndDropRule);

    // X0 the gap between piles (card widths); Y0 the distance of the pile row below the discard
    // row (card heights). The discard row runs along the top from the left, the stock at the top
    // right.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float x0 = GameLayoutsGetCurGameXVar(0, 0) * w, y0 = GameLayoutsGetCurGameYVar(0, 0) * h;
    StdSetReservesOptions(1, 0, 0, 0, 0);
    StdSetReservePosition(stdLeftX, stdTopY2);
    StdSetNTableausPosition(baroness_first_piles, 0, stdTopY2 - y0, x0, 1);
    StdSetDeckPosition(stdRightX, stdTopY2, 2, 0);
    FinishGameSetup();
    return true;
}

char GenClass::BaronessKingCheck()
{
    CardGroup *sel = &gen.selection.group;
    const int from = GetSelFromPlace(0);
    if (sel->num_cards != 1 || sel->card[0].rank != 13 || GetGroupSetFromPlace(from) != GEN_SET_TABLEAU)
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
        return false;
    RestoreTrialState();
    CountMoveFrom(from, 1);
    anim->SetupMoveNCardsFromTableauToReserve(1, from - GEN_SET_TABLEAU, 0, 0.5f, 0);
    anim->SetFinishCB(&GenClass::BaronessAutoplay);
    return true;
}

char GenClass::BaronessSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_TABLEAU))
    {
        if (!checkOnly)
            BaronessKingCheck();
        return true;
    }
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (IsDeckClickWithEmptySelection(event, pressed, 0))
    {
        const int left = gen.deck.num_cards;
        const int n = left >= 7 ? baroness_first_piles : (left >= 3 ? left - 2 : 0);
        if (n == 0 || checkOnly || !anim)
            return false;
        anim->SetupMoveNCardsFromDeckToTableau(n, 0, 1, 0.8f);
        anim->SetFinishCB(&GenClass::BaronessAutoplay);
        return true;
    }
    // A pair adding up to 13: the held card onto another pile's top card, then both discarded.
    if (pressed || GetSelNumCards(0) != 1 || GetGroupSetFromPlace(currentPlace) != GEN_SET_TABLEAU ||
        currentPlace == GetSelFromPlace(0))
        return false;
    const int target = currentPlace - GEN_SET_TABLEAU;
    Card *top = target < gen.vars.numTableaus ? gen.tableaus[target].GetTopCard() : nullptr;
    if (!top || top->rank + gen.selection.group.card[0].rank != 13)
        return false;
    if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_TABLEAU, 0) != 2 || checkOnly || !anim)
        return false;
    anim->SetupMoveNCardsFromTableauToReserve(2, target, 0, 0.5f, 0);
    anim->SetFinishCB(&GenClass::BaronessAutoplay);
    return false;
}

char GenClass::BaronessAutoplay(int, int, char)
{
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (gen.deck.num_cards == 2 && gen.vars.numTableaus == baroness_first_piles && anim)
    {
        // Two more piles for the last two cards, three card heights below the discard row, at
        // the two ends of the pile row.
        const float w = cards ? cards->GetCardWidth() : 0;
        const float h = cards ? cards->GetCardHeight() : 0;
        const float pitch = gen.tableaus[1].position.x - gen.tableaus[0].position.x;
        const float y = gen.reserves[0].position.y - 3 * h;
        const float xs[2] = {gen.tableaus[0].position.x - pitch - 0.5f * w,
                             gen.tableaus[baroness_first_piles - 1].position.x + pitch + 0.5f * w};
        const _GenVars &v = gen.vars;
        for (int i = 0; i < 2; i++)
        {
            char name[16];
            snprintf(name, sizeof(name), "Tab%d", baroness_first_piles + i);
            CardGroup *t = &gen.tableaus[baroness_first_piles + i];
            const float gapUp = v.tableauGapOption ? stdFanGapY * 0.5f : stdFanGapY;
            const float gapDown = v.tableauGapOption ? stdGapYSmall * 0.5f : stdGapYSmall;
            t->Setup(cards, name, GEN_MAX_CARDS, 0, 1, 1, xs[i], y, 0, 1, CARDS_ALIGN_DOWN, 0, 0, gapUp, 0,
                     gapDown, 0, (short)(GEN_SET_TABLEAU + baroness_first_piles + i), 0);
            t->draw_empty_space = 0;
        }
        gen.vars.numTableaus = baroness_all_piles;
        anim->SetupMoveNCardsFromDeckToTableau(2, baroness_first_piles, 1, 0.5f);
        anim->SetFinishCB(&GenClass::BaronessAutoplay);
        return true;
    }
    if (gen.vars.numReserves > 0 && gen.reserves[0].num_cards >= 52)
        SetGameOver();
    return false;
}

int GenClass::ScoreDiscardedCards()
{
    return gen.vars.numReserves > 0 ? gen.reserves[0].num_cards * baroness_points_per_card : 0;
}
