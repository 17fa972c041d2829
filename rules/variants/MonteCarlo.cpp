// The Monte Carlo family: Monte Carlo (MOCA).
//
// 25 cards face up in a 5 x 5 grid; two cards of the same rank in neighbouring places (across,
// up and down, or diagonally) are discarded together. A click on the stock closes the gaps
// towards the first place, keeping the cards' order, and fills the grid again from the stock.
// The game is won when every card has been discarded.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

// Sets up the grid, judges pair drops on it, and closes and refills its gaps through a chain of
// animations. InitMonteCarlo registers the callbacks; MonteCarloSelection then sends a matched
// pair to reserve 0 or hands a stock click to MonteCarloConsolidate. That method starts one card
// move per call and names itself as the finish callback, so each step is worked out afresh from
// the board. MonteCarloCheckWin follows discards and finished consolidations. familyCounter falls
// to 0 when consolidation ends with an empty stock, and a discard sets it back to 1.
char GenClass::InitMonteCarlo()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 25, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupTableau = GEN_RULE_ONE_CARD;
    // The drop rule is left open because MonteCarloSelection tests rank and distance itself before
    // it calls StdSelectionDrop.
    v.dropTableau = GEN_RULE_ANY;
    v.tableauSpaces = 1;
    v.familyCounter = 1;

    SetDealSetupCB(&GenClass::StdDealSetupCB);
    SetSelectionCB(&GenClass::MonteCarloSelection);
    SetAutoplayCB(&GenClass::MonteCarloCheckWin);

    // X0 the column step, X1 the distance of the deck and the discard pile from the grid (card
    // widths); Y0 the row step (card heights).
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float colStep = GameLayoutsGetCurGameXVar(0, 0) * w, side = GameLayoutsGetCurGameXVar(1, 0) * w;
    const float rowStep = GameLayoutsGetCurGameYVar(0, 0) * h;
    StdSetNTableausPosition(25, 0, 0, 0, 2);
    CardGroup *groups[27];
    for (int i = 0; i < 25; i++)
    {
        CardGroup *t = &gen.tableaus[i];
        t->SetAlignmentType(CARDS_ALIGN_STACK, 0, 0, 0, 0, 0);
        // Places run row by row: i = 7 gives column 2, row 1.
        t->MoveTo(-4 * w + (i % 5) * colStep, -(i / 5) * rowStep, t->position.z);
        groups[i] = t;
    }
    // The deck and reserve take their positions from places 4 and 20, so the grid must be laid out
    // first, and centring must wait until all 27 groups are placed.
    StdSetDeckPosition(gen.tableaus[4].position.x + side, gen.tableaus[4].position.y, 1, 0);
    StdSetReservesOptions(1, 0, 0, 1, 0);
    StdSetReservePosition(gen.tableaus[20].position.x - side, gen.tableaus[20].position.y);
    groups[25] = &gen.deck;
    groups[26] = &gen.reserves[0];
    StdCenterCardGroups(groups, 27, 1, 1, 0);
    UpdateDeckSpacePicture(1);
    FinishGameSetup();
    return true;
}

char GenClass::MonteCarloSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    const char fromCheckedRun = checkOnly == 2;
    if (GetSelNumCards(fromCheckedRun) == 1)
    {
        const int target = currentPlace - GEN_SET_TABLEAU;
        const int origin = GetSelFromPlace(fromCheckedRun) - GEN_SET_TABLEAU;
        // Rejecting an empty target here also keeps GetTopCard() below from being used on a pile
        // without cards.
        if (target < 0 || target >= gen.vars.numTableaus || origin < 0 || origin >= gen.vars.numTableaus ||
            target == origin || gen.tableaus[target].num_cards <= 0)
            return false;
        char suit, rank;
        if (!GetSelCard(0, &suit, &rank, 0, fromCheckedRun) ||
            gen.tableaus[target].GetTopCard()->rank != rank)
            return false;
        // Row and column are compared separately because adjacent indexes need not touch: places 4
        // and 5 give dr = 1, dc = -4 and are refused.
        const int dr = target / 5 - origin / 5, dc = target % 5 - origin % 5;
        if (dr < -1 || dr > 1 || dc < -1 || dc > 1)
            return false;
        const char result = StdSelectionDrop(event, pressed, checkOnly, GEN_SET_TABLEAU, 0);
        // A check stops here, before the counter changes or an animation starts.
        if (checkOnly)
            return result != 0;
        if (result != 2)
            return true;
        gen.vars.familyCounter = 1;
        UpdateDeckSpacePicture(0);
        GenAnim *anim = game ? game->GetAnim() : nullptr;
        if (!anim)
        {
            DebugErrorCode(ENG_FUNC, 'NSTP');
            return true;
        }
        // Both cards of the pair now lie on the target, so two are moved from there.
        anim->SetupMoveNCardsFromTableauToReserve(2, target, 0, 0.5f, 0);
        anim->SetFinishCB(&GenClass::MonteCarloCheckWin);
        return true;
    }
    if (IsDeckClickWithEmptySelection(event, pressed, 0))
        return MonteCarloConsolidate(0, 0, 0);
    return false;
}

char GenClass::MonteCarloConsolidate(int, int, char)
{
    const int n = gen.vars.numTableaus;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    for (int i = 1; i < n; i++)
    {
        // Finds the first card with a gap directly before it. Taking the earliest such card each
        // time keeps the order.
        if (gen.tableaus[i].num_cards != 1 || gen.tableaus[i - 1].num_cards != 0)
            continue;
        int to = i - 1;
        // The card goes to the start of that gap: with 3 and 4 empty and a card on 5, it moves to
        // 3, and the next call moves the card on 6 to 4.
        for (int k = 0; k < i; k++)
            if (gen.tableaus[k].num_cards == 0)
            {
                to = k;
                break;
            }
        anim->SetupMoveNCardsFromTableauToTableau(1, i, to, 1.5f);
        anim->SetFinishCB(&GenClass::MonteCarloConsolidate);
        return true;
    }
    if (gen.deck.num_cards <= 0)
    {
        gen.vars.familyCounter = 0;
        UpdateDeckSpacePicture(0);
        return MonteCarloCheckWin(0, 0, 0);
    }
    // No card has a gap before it by now, so the empty places are all at the end and the first one
    // is filled next.
    int empty = -1;
    for (int i = 0; i < n && empty < 0; i++)
        if (gen.tableaus[i].num_cards == 0)
            empty = i;
    if (empty < 0)
    {
        gen.vars.familyCounter = 1;
        UpdateDeckSpacePicture(0);
        return MonteCarloCheckWin(0, 0, 0);
    }
    anim->SetupMoveNCardsFromDeckToTableau(1, empty, 0, 0.5f);
    anim->SetFinishCB(&GenClass::MonteCarloConsolidate);
    return true;
}

char GenClass::MonteCarloCheckWin(int, int, char)
{
    // All 52 cards must have reached the discard reserve, so an empty grid with stock remaining is
    // not a win.
    if (gen.vars.numReserves < 1 || gen.reserves[0].num_cards < 52)
        return false;
    SetGameOver();
    return true;
}
