// The Colorado family: Colorado (COLR).
//
// Two decks; twenty tableaus of one card each, four foundations up in suit from the ace and four
// down in suit from the king. Tableau cards go only to the foundations; the tableaus are built
// only from the waste, in any order, and an emptied tableau is filled from the waste without a
// click, the waste from the stock.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

namespace
{
// The held cards go back where they came from.
void ColoradoPutBackHeldCards(GenClass *g)
{
    if (g->GetSelNumCards(0) > 0)
        g->RestoreTrialState();
}
} // namespace

char GenClass::InitColorado()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(104, 20, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_TWO_WAY_FOUNDATIONS;
    v.pickupTableau = GEN_RULE_ONE_CARD;
    v.dropTableau = GEN_RULE_PICKUP_AND_DROP_HOOK;
    v.dropEmptyTableau = GEN_RULE_NOTHING_ON_EMPTY;
    v.pickupWaste = GEN_RULE_ONE_CARD;
    v.dropWaste = GEN_RULE_NEVER;
    v.quickMoveRule = 1;

    SetDealSetupCB(&GenClass::ColoradoSetupDeal);
    SetSelectionCB(&GenClass::ColoradoSelection);
    SetAutoplayCB(&GenClass::ColoradoAutoplay);
    SetPickupAndDropCustomRuleCB(&GenClass::ColoradoPickupAndDropCustomRuleCB);

    // X0 the first foundation column, X1 the gap to the second, X2 the first tableau, X3 the gap
    // between tableaus, X4 the deck, X5 the waste (card widths); Y0 the first foundation row, Y1
    // the foundation row step, Y2 and Y3 the tableau rows, Y4 the deck, Y5 the waste (card
    // heights).
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    auto X = [&](int i) { return GameLayoutsGetCurGameXVar(i, 0) * w; };
    auto Y = [&](int i) { return GameLayoutsGetCurGameYVar(i, 0) * h; };
    StdSetNFoundationsPosition(8, 13, 0, 0, 0, 0, 0, 2, 1);
    for (int i = 0; i < 8; i++)
    {
        CardGroup *f = &gen.foundations[i];
        f->MoveTo(X(0) + (i / 4) * (X(1) + w), Y(0) - (i % 4) * Y(1), f->position.z);
        f->space_rank = i < 4 ? 1 : 13;
    }
    StdSetNTableausPosition(20, 0, 0, 0, 2);
    for (int i = 0; i < 20; i++)
    {
        CardGroup *t = &gen.tableaus[i];
        t->MoveTo(X(2) + (i % 10) * (w + X(3)), i < 10 ? Y(2) : Y(3), t->position.z);
    }
    // The upper tableaus are squeezed before they would reach the lower row.
    for (int i = 0; i < 10; i++)
        gen.tableaus[i].SetBottomLimit(1, gen.tableaus[10 + i].position.y + 0.6f * h);
    StdSetDeckPosition(X(4), -Y(4), 2, 0);
    StdSetWastePosition(X(5), -Y(5), 2, 1);
    FinishGameSetup();
    return true;
}

char GenClass::ColoradoSetupDeal(int, int, char)
{
    const int n = gen.vars.numTableaus;
    if (n <= 0)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    if (!FamilyDealIsReady())
        return false;
    for (int i = 0; i < gen.deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        gen.deal.place[i] = GEN_SET_TABLEAU + i % n;
        gen.deal.group.card[i].face_up = 1;
    }
    return true;
}

char GenClass::ColoradoPickupAndDropCustomRuleCB(int place, char isDrop, int, int, int, int, char mode)
{
    if (!isDrop)
        return false;
    if (place >= GEN_SET_TABLEAU && place < GEN_SET_TABLEAU + gen.vars.numTableaus)
        return GetSelFromPlace(mode == 2) == GEN_SET_WASTE;
    DebugError(ENG_FUNC, "Bad to_where %d.", place);
    return false;
}

char GenClass::ColoradoAutoplay(int, int, char)
{
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (gen.deck.num_cards > 0 && gen.waste.num_cards == 0 && anim)
    {
        anim->SetupMoveNCardsFromDeckToWaste(1, 0.4f);
        anim->SetFinishCB(&GenClass::ColoradoAutoplay);
        return false;
    }
    int empty = -1;
    for (int i = 0; i < gen.vars.numTableaus && empty < 0; i++)
        if (gen.tableaus[i].num_cards == 0)
            empty = i;
    if (gen.waste.num_cards == 0 || empty < 0 || !anim)
        return StdAutoplay(0, 0, 0);
    anim->SetupMoveNCardsFromWasteToTableau(1, empty, 0.4f);
    anim->SetFinishCB(&GenClass::ColoradoAutoplay);
    return false;
}

char GenClass::ColoradoSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU) ||
        StdSelectionPickup(event, pressed, checkOnly, GEN_SET_WASTE) ||
        StdSelectionDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION, 0))
        return true;
    if (pressed || checkOnly)
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim || gen.waste.num_cards <= 0)
        return false;
    const int set = GetGroupSetFromPlace(currentPlace);
    if (set == GEN_SET_TABLEAU && currentCardIndex < 0)
    {
        const int t = currentPlace - GEN_SET_TABLEAU;
        if (t < 0 || t >= gen.vars.numTableaus)
            return false;
        ColoradoPutBackHeldCards(this);
        anim->SetupMoveNCardsFromWasteToTableau(1, t, 0.4f);
        anim->SetFinishCB(&GenClass::ColoradoAutoplay);
        CountMoveFrom(GEN_SET_WASTE, 1);
        return true;
    }
    const int f = currentPlace - GEN_SET_FOUNDATION;
    if (set != GEN_SET_FOUNDATION || f < 0 || f >= 8 || f >= gen.vars.numFoundations)
        return false;
    ColoradoPutBackHeldCards(this);
    Card *top = gen.waste.GetTopCard();
    if (!top)
        return false;
    const int suit = top->suit, rank = top->rank == 14 ? 1 : top->rank;
    CardGroup &pile = gen.foundations[f];
    char fits;
    if (pile.num_cards == 0)
    {
        fits = rank == (f < 4 ? 1 : 13);
        for (int i = f < 4 ? 0 : 4, end = i + 4; fits && i < end; i++)
            if (gen.foundations[i].num_cards > 0 && gen.foundations[i].card[0].suit == suit)
                fits = 0;
    }
    else
    {
        Card *under = pile.GetTopCard();
        const int underRank = under->rank == 14 ? 1 : under->rank;
        fits = under->suit == suit && rank == (f < 4 ? underRank + 1 : underRank - 1);
    }
    if (!fits)
        return false;
    anim->SetupMoveNCardsFromWasteToFoundation(1, f, 0.4f);
    anim->SetFinishCB(&GenClass::ColoradoAutoplay);
    CountMoveFrom(GEN_SET_WASTE, 1);
    return true;
}
