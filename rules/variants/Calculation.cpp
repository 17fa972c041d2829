// The Calculation family: Calculation (CALC), Sir Tommy (SIRT) and Strategy (STRA).
//
// The whole stock lies face up in one pile; its top card goes onto a foundation or onto one of
// the tableaus, which serve as sorting piles whose top cards play onto the foundations.
// Calculation starts with A, 2, 3 and 4 on its foundations, which count in ones, twos, threes
// and fours regardless of suit; Sir Tommy builds up regardless of suit from the ace; Strategy
// builds up in suit and plays from the tableaus only once the stock pile is used up.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "records/GameIds.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

namespace
{
// Entries of the code table.
enum
{
    CALC_CODE_CALC = 15,
    CALC_CODE_SIRT = 85,
    CALC_CODE_STRA = 101,
};
} // namespace

// Sets up all three games from one body: Calculation and Strategy are tested by code, and anything
// else gets the Sir Tommy rules. The callbacks registered here split the work between the
// post-deal transfer, the click handling and the autoplay.
char GenClass::InitCalculation()
{
    const char calculation = IsCurrentGame(CALC_CODE_CALC);
    const char strategy = IsCurrentGame(CALC_CODE_STRA);

    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    // No card is dealt by the deal itself: all 52 stay in the deck until CalculationPostDeal moves
    // them to the waste, which serves as the face-up stock pile.
    SetupDeckAndDeal(52, 0, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_NEVER;
    v.dropFoundation =
        calculation ? GEN_RULE_CUSTOM : (strategy ? GEN_RULE_UP_IN_SUIT : GEN_RULE_UP_ANY_SUIT);
    v.pickupWaste = GEN_RULE_ANY;
    v.dropWaste = GEN_RULE_NEVER;
    v.pickupTableau = GEN_RULE_ONE_CARD;
    // Strategy forbids ordinary drops on tableaus because StrategySelection moves the stock card
    // there itself on a click. Sir Tommy allows any card here and relies on CalculationConfirmDrop
    // to turn away cards that don't come from the waste.
    v.dropTableau = calculation ? GEN_RULE_PICKUP_AND_DROP_HOOK : (strategy ? GEN_RULE_NEVER : GEN_RULE_ANY);
    v.dropEmptyTableau = GEN_RULE_ANY;
    v.quickMoveFoundationsFirst = 1;

    SetPostDealCB(&GenClass::CalculationPostDeal);
    SetConfirmDropSelectionCB(&GenClass::CalculationConfirmDrop);
    SetSelectionCB(strategy ? &GenClass::StrategySelection : &GenClass::CalculationSelection);
    SetAutoplayCB(strategy ? &GenClass::StrategyAutoplay : &GenClass::StdAutoplay);
    if (calculation)
    {
        SetCustomRuleCB(&GenClass::CalculationCustomRule);
        SetPickupAndDropCustomRuleCB(&GenClass::CalculationPickupAndDropRule);
    }

    // X0 the gap between tableaus, X1 the gap between foundations (card widths). The stock
    // pile stands at the right (Strategy: the left), the empty deck below it.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float x0 = GameLayoutsGetCurGameXVar(0, 0) * w, x1 = GameLayoutsGetCurGameXVar(1, 0) * w;
    StdSetNFoundationsPosition(4, 13, 0, stdTopY2, x1, 0, 1, 1, 1);
    StdSetNTableausPosition(strategy ? 8 : 4, 0, stdTopY2Low, x0, 1);
    const float side = strategy ? stdLeftX : stdRightX;
    StdSetWastePosition(side, stdTopY2, 2, 1);
    StdSetDeckPosition(side, stdTopY2Low, 2, 0);
    FinishGameSetup();
    return true;
}

// Turns the untouched deck into the face-up waste by copying the card array directly, without
// animation. The transfer is skipped if the deck is empty or the waste lacks room, but the
// autoplay callback is started either way.
char GenClass::CalculationPostDeal(int a, int b, char checkOnly)
{
    CardGroup &deck = gen.deck, &waste = gen.waste;
    if (gen.inited && deck.num_cards > 0 && deck.card && waste.card && waste.max_cards >= deck.num_cards)
    {
        for (int i = 0; i < deck.num_cards; i++)
        {
            waste.card[i] = deck.card[i];
            waste.card[i].face_up = 1;
        }
        waste.num_cards = deck.num_cards;
        deck.num_cards = 0;
        if (IsCurrentGame(CALC_CODE_CALC))
            // Foundation k starts with the card of suit k and rank k + 1: A of hearts, 2 of
            // spades, 3 of diamonds, 4 of clubs.
            for (int k = 0; k < 4; k++)
                for (int i = 0; i < waste.num_cards; i++)
                {
                    Card &c = waste.card[i];
                    if (c.suit != k || c.rank != k + 1)
                        continue;
                    // The card is copied out first because its slot is then overwritten by the
                    // last waste card, which closes the gap without shifting the rest. A match at
                    // index 10 of 52 receives the card from index 51 and the count drops to 51;
                    // after all four starters 48 cards remain.
                    Card moving = c;
                    c = waste.card[waste.num_cards - 1];
                    waste.num_cards--;
                    gen.foundations[k].AddCard(&moving, 0, 1, 1);
                    break;
                }
        waste.SetCardsOwner(cards);
        waste.UpdateAll(1);
        deck.UpdateAll(1);
    }
    if (autoplayCB)
        (this->*autoplayCB)(a, b, checkOnly);
    return false;
}

// Accepts a card on foundation k when its rank is the top rank plus k + 1, counted round past the
// king; suit plays no part. It needs a card already on the foundation, which CalculationPostDeal
// provides.
char GenClass::CalculationCustomRule(int target, int origin, char isDrop, int suit, int rank, char)
{
    const int k = target - GEN_SET_FOUNDATION;
    if (!isDrop || k < 0 || k >= gen.vars.numFoundations || k >= 4)
    {
        DebugError(ENG_FUNC, "Bad Call (%d,%d,[%d,%d])", target, origin, suit, rank);
        return false;
    }
    Card *top = gen.foundations[k].GetTopCard();
    if (!top)
    {
        DebugError(ENG_FUNC, "Empty Foundation [%d]", target);
        return false;
    }
    // On foundation 3 a queen gives 12 + 4 = 16, which wraps to 3. A sum of exactly 13 is kept, so
    // a 9 there calls for the king.
    int required = top->rank + k + 1;
    while (required > 13)
        required -= 13;
    return rank == required;
}

char GenClass::CalculationPickupAndDropRule(int, char isDrop, int, int, int, int, char)
{
    if (!isDrop)
        return true;
    // When selection 0 holds no cards, the card being tested is in selection 1, so the count and
    // origin must be read from there.
    const char checked = GetSelNumCards(0) == 0;
    return GetSelNumCards(checked) == 1 && GetSelFromPlace(checked) == GEN_SET_WASTE;
}

// Limits tableau drops to cards from the waste, so a card once sorted can't move to another
// tableau, even an empty one. Drops on other places pass.
char GenClass::CalculationConfirmDrop(int target, char)
{
    if (GetGroupSetFromPlace(target) != GEN_SET_TABLEAU)
        return true;
    const char checked = GetSelNumCards(0) == 0;
    return GetSelFromPlace(checked) == GEN_SET_WASTE;
}

char GenClass::CalculationSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_WASTE))
        return true;
    if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION, 0))
        return true;
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    return StdSelectionDrop(event, pressed, checkOnly, GEN_SET_TABLEAU, 0) != 0;
}

// The context is the window that StrategySelection started just for the hint, so closing the hint
// shuts it down again.
void GenClass::StrategyHintClosedCB(char, void *context)
{
    if (GenToolkit *win = static_cast<GenToolkit *>(context))
        win->Shutdown();
}

// Works in two phases. While the waste holds cards, a press on a tableau sends the top stock card
// there and nothing can be picked up; once it is empty, tableau tops may be carried to the
// foundations.
char GenClass::StrategySelection(int event, int pressed, char checkOnly)
{
    if (gen.waste.num_cards == 0)
    {
        if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_TABLEAU))
            return true;
        return StdSelectionDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION, 0) != 0;
    }
    if (!pressed || checkOnly)
        return false;
    if (currentPlace == GEN_SET_WASTE)
    {
        GenToolkit *win = mwin ? mwin : (game ? game->GetMWin() : nullptr);
        const char *text = EngLanguagesGetText("Game_ClickOnTableausToMoveStockCards");
        if (!win)
            return false;
        // A window already in use gets only a brief message, and only during play with no other
        // popup showing. Otherwise the window is started for the hint and closed through the
        // callback.
        if (win->IsOn())
        {
            if (!win->IsPopupOn() && game && game->GetGameState() == GAME_STATE_PLAYING)
                win->PopupMessageForTime(nullptr, text, 1.5f, 0);
        }
        else
        {
            win->Startup();
            win->PopupMessage(nullptr, text, &GenClass::StrategyHintClosedCB, win);
        }
        return false;
    }
    const int t = currentPlace - GEN_SET_TABLEAU;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (t >= 0 && t < gen.vars.numTableaus && anim)
    {
        anim->SetupMoveNCardsFromWasteToTableau(1, t, 0.8f);
        anim->SetFinishCB(&GenClass::StrategyAutoplay);
        CountMoveFrom(GEN_SET_WASTE, 1);
    }
    return false;
}

// Makes at most one move per call and names itself as the finish callback, so moves chain until
// none is left. While the waste holds cards only an ace on its top is moved, to the first empty
// foundation whatever its suit.
char GenClass::StrategyAutoplay(int a, int b, char c)
{
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
        return false;
    if (gen.waste.num_cards > 0)
    {
        Card *top = gen.waste.GetTopCard();
        if (top && top->rank == 1)
            for (int f = 0; f < gen.vars.numFoundations; f++)
                if (gen.foundations[f].num_cards == 0)
                {
                    anim->SetupMoveNCardsFromWasteToFoundation(1, f, 0.8f);
                    anim->SetFinishCB(&GenClass::StrategyAutoplay);
                    return true;
                }
        return false;
    }
    for (int t = 0; t < gen.vars.numTableaus; t++)
    {
        Card *card = gen.tableaus[t].GetTopCard();
        if (!card)
            continue;
        for (int f = 0; f < gen.vars.numFoundations; f++)
        {
            CardGroup *fnd = &gen.foundations[f];
            Card *top = fnd->GetTopCard();
            // Empty foundations are passed over because only the ace step above starts one, and 13
            // cards means the suit is complete.
            if (fnd->num_cards < 1 || fnd->num_cards > 12 || !top)
                continue;
            if (top->suit == card->suit && card->rank == top->rank + 1)
            {
                anim->SetupMoveNCardsFromTableauToFoundation(1, t, f, 1.0f);
                anim->SetFinishCB(&GenClass::StrategyAutoplay);
                return true;
            }
        }
    }
    // Reached only with the waste empty and no tableau top that fits a foundation.
    return StdAutoplayCheckAllCardsOnFoundations(a, b, c);
}
