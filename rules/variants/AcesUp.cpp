// Aces Up (ACUP).
//
// Four cards are dealt face up, one a pile. A click on a pile's top card discards it when
// another pile's top card is of the same suit and higher (aces rank highest), or else moves it
// into an empty pile; a card may also be dragged into an empty pile. The stock deals one card
// onto each pile. The game is won when all but the four aces are discarded: the aces are then
// swept onto the discard pile as well.

#include "cards/Cards.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

namespace
{
const int acesup_num_piles = 4;
} // namespace

char GenClass::InitAcesUp()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 4, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.acesHigh = 1;
    v.pickupTableau = GEN_RULE_ONE_CARD;
    v.dropTableau = GEN_RULE_CELL_ANY;
    v.dropEmptyTableau = GEN_RULE_ANY;
    v.pickupFoundation = GEN_RULE_NEVER;
    v.dropFoundation = GEN_RULE_NEVER;

    SetDealSetupCB(&GenClass::StdDealSetupCB);
    SetSelectionCB(&GenClass::AcesUpSelection);

    // X0 the gap between piles (card widths).
    const float w = cards ? cards->GetCardWidth() : 0;
    const float x0 = GameLayoutsGetCurGameXVar(0, 0) * w;
    StdSetNTableausPosition(acesup_num_piles, 0, stdTopY2, x0, 1);
    StdSetNFoundationsPosition(1, 52, stdLeftX, stdTopY2, 0, 0, 0, 0, 0);
    StdSetDeckPosition(stdRightX, stdTopY2, 2, 0);
    FinishGameSetup();
    return true;
}

char GenClass::AcesUpSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (IsDeckClickWithEmptySelection(event, pressed, 0))
    {
        if (!checkOnly && gen.deck.num_cards > 0 && anim)
        {
            const int n = gen.deck.num_cards < acesup_num_piles ? gen.deck.num_cards : acesup_num_piles;
            anim->SetupMoveNCardsFromDeckToTableau(n, 0, 1, 0.5f);
        }
        return true;
    }
    if (pressed || GetSelNumCards(0) != 1)
        return false;
    const int from = GetSelFromPlace(0);
    if (currentPlace != from)
        return StdSelectionDrop(event, pressed, checkOnly, GEN_SET_TABLEAU, 0) != 0;

    // A click on a top card: discard it when a higher card of its suit shows, else move it into
    // an empty pile.
    const int origin = from - GEN_SET_TABLEAU;
    if (origin < 0 || origin >= gen.vars.numTableaus)
        return false;
    Card *held = &gen.selection.group.card[0];
    const int suit = held->suit, rank = GetCardRank(held, 1);
    int empty = -1;
    char higher = 0;
    for (int t = 0; t < gen.vars.numTableaus; t++)
    {
        if (t == origin)
            continue;
        Card *top = gen.tableaus[t].GetTopCard();
        if (!top)
        {
            if (empty < 0)
                empty = t;
            continue;
        }
        if (top->suit == suit && GetCardRank(top, 1) > rank)
            higher = 1;
    }
    if (!higher && empty < 0)
        return false;
    if (checkOnly || !anim)
        return true;
    RestoreTrialState();
    CountMoveFrom(from, 1);
    if (higher)
        anim->SetupMoveNCardsFromTableauToFoundation(1, origin, 0, 0.5f);
    else
        anim->SetupMoveNCardsFromTableauToTableau(1, origin, empty, 0.5f);
    anim->SetFinishCB(&GenClass::AcesUpSweepCB);
    return true;
}

char GenClass::AcesUpSweepCB(int, int, char)
{
    const int discarded = gen.foundations[0].num_cards;
    if (discarded >= 52)
    {
        SetGameOver();
        return true;
    }
    if (discarded <= 47 || gen.deck.num_cards > 0)
        return false;
    // Only the aces may be left: a card of another rank still has a move or loses the game.
    for (int t = 0; t < gen.vars.numTableaus; t++)
        for (int c = 0; c < gen.tableaus[t].num_cards; c++)
            if (gen.tableaus[t].card[c].rank != 1)
                return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    for (int t = 0; t < gen.vars.numTableaus && anim; t++)
        if (gen.tableaus[t].num_cards > 0)
        {
            anim->SetupMoveNCardsFromTableauToFoundation(1, t, 0, 0.1f);
            anim->SetFinishCB(&GenClass::AcesUpSweepCB);
            return true;
        }
    return false;
}
