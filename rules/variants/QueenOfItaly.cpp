// The Queen of Italy family: Queen of Italy (QOIT) and Blondes and Brunettes (BLBR).
//
// Two decks. A reserve row and the first tableaus are dealt face up; the foundations build up
// in alternating colours from a base rank, turning the corner after the king. In Queen of Italy
// the player chooses the base card among the four tableau cards; in Blondes and Brunettes the
// last dealt card starts the first foundation. Empty tableaus are refilled automatically (Queen
// of Italy from the waste first, Blondes and Brunettes from the stock first); the stock turns
// one card at a time. The family counter is the phase: 0 choosing the base card, 1 base chosen,
// 2 playing.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"
#include "records/UserSingleGameOptions.h"

namespace
{
// Entries of the code table.
enum
{
    QUEEN_CODE_BLBR = 11,
    QUEEN_CODE_QOIT = 74,
};

enum
{
    QUEEN_PHASE_CHOOSING = 0,
    QUEEN_PHASE_CHOSEN = 1,
    QUEEN_PHASE_PLAYING = 2,
};

const int queen_num_tableaus = 9;
// Queen of Italy offers its base card among the first four tableaus.
const int queen_choice_tableaus = 4;
} // namespace

char GenClass::InitBlondesAndBrunettes()
{
    const char queen = IsCurrentGame(QUEEN_CODE_QOIT);

    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(104, queen ? 15 : 20, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_UP_ALT_COLOUR;
    v.pickupTableau = GEN_RULE_ONE_CARD;
    v.dropTableau = GEN_RULE_DOWN_ALT_COLOUR;
    v.dropEmptyTableau = GEN_RULE_NOTHING_ON_EMPTY;
    v.pickupReserve = GEN_RULE_ONE_CARD;
    v.dropReserve = GEN_RULE_NEVER;
    v.pickupWaste = GEN_RULE_ANY;
    v.dropWaste = GEN_RULE_NEVER;
    v.quickMoveFoundationsFirst = 1;
    v.familyCounter = QUEEN_PHASE_CHOOSING;

    SetDealSetupCB(&GenClass::QueenOfItalyDealSetup);
    if (!queen)
        SetPostDealCB(&GenClass::BlondesAndBrunettesPostDeal);
    SetSelectionCB(&GenClass::QueenOfItalySelection);
    SetAutoplayCB(&GenClass::QueenOfItalyAutoplay);

    // X0 the gap between tableaus, X1 the gap between foundations (card widths); Y0 the gap
    // between the foundation row and the tableau row (card heights). Stock, waste and reserve row
    // along the top, the foundations in the middle, the tableaus below them.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float x0 = GameLayoutsGetCurGameXVar(0, 0) * w, x1 = GameLayoutsGetCurGameXVar(1, 0) * w;
    const float y0 = GameLayoutsGetCurGameYVar(0, 0) * h;
    StdSetNFoundationsPosition(8, 13, 0, stdTopY2Low, x1, 0, 1, 1, 1);
    StdSetNTableausPosition(queen_num_tableaus, 0, stdTopY2Low - h - y0, x0, 1);
    // Queen of Italy: stock and waste at the left, the reserve row at the right; Blondes and
    // Brunettes the other way round.
    const float stockX = queen ? stdLeftX : stdRightX;
    StdSetDeckPosition(stockX, stdTopY2, 2, 0);
    StdSetWastePosition(queen ? stockX + w + stdGapX : stockX - w - stdGapX, stdTopY2, 1, 1);
    StdSetReservesOptions(1, 0, 1, 0, 0);
    const int reserveCards = queen ? 11 : 10;
    StdSetReservePosition(queen ? stdRightX - (reserveCards - 1) * stdGapX : stdLeftX, stdTopY2);
    FinishGameSetup();
    return true;
}

char GenClass::QueenOfItalyDealSetup(int, int, char)
{
    _Deal &deal = gen.deal;
    if (!gen.inited || !deal.group.card || deal.group.num_cards <= 0 ||
        gen.deck.num_cards < deal.group.num_cards || gen.vars.numTableaus <= 0)
        return false;
    const char queen = IsCurrentGame(QUEEN_CODE_QOIT);
    const int toReserve = queen ? 11 : 10;
    const int last = deal.group.num_cards - 1;
    for (int k = 0; k <= last && k < GEN_MAX_CARDS; k++)
    {
        deal.group.card[k].face_up = 1;
        if (k < toReserve)
            deal.place[k] = GEN_SET_RESERVE;
        else if (!queen && k == last)
            deal.place[k] = GEN_SET_FOUNDATION;
        else
            deal.place[k] = GEN_SET_TABLEAU + (k - toReserve) % gen.vars.numTableaus;
    }
    return true;
}

char GenClass::BlondesAndBrunettesPostDeal(int a, int b, char c)
{
    if (!IsCurrentGame(QUEEN_CODE_QOIT))
    {
        Card *base = gen.foundations[0].GetTopCard();
        if (base)
            SetBaseRank(base->rank);
        gen.vars.familyCounter = QUEEN_PHASE_PLAYING;
        return QueenOfItalyAutoplay(a, b, c);
    }
    // Queen of Italy, once the base card is on its foundation: a card onto every empty tableau.
    gen.vars.familyCounter = QUEEN_PHASE_PLAYING;
    int empty[GEN_MAX_TABLEAUS], n = 0;
    for (int t = 0; t < gen.vars.numTableaus && t < GEN_MAX_TABLEAUS; t++)
        if (gen.tableaus[t].num_cards == 0)
            empty[n++] = t;
    if (n > gen.deck.num_cards)
        n = gen.deck.num_cards;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (n <= 0 || !anim)
        return false;
    if (!ResetDealGroup(gen.vars.numCards) || !gen.deal.group.SetNumCards((short)n))
        return false;
    for (int k = 0; k < n; k++)
    {
        gen.deal.place[k] = GEN_SET_TABLEAU + empty[k];
        gen.deal.group.card[k].face_up = 1;
    }
    anim->SetupFromDeal(0);
    anim->SetFinishCB(&GenClass::QueenOfItalyAutoplay);
    return false;
}

char GenClass::QueenOfItalySelection(int event, int pressed, char checkOnly)
{
    _GenVars &v = gen.vars;
    if (v.familyCounter == QUEEN_PHASE_CHOOSING)
    {
        const int t = currentPlace - GEN_SET_TABLEAU;
        if (pressed || checkOnly || GetSelNumCards(0) != 0 || t < 0 || t >= queen_choice_tableaus)
            return false;
        if (gen.tableaus[t].num_cards != 1)
        {
            DebugError(ENG_FUNC, "Should only be one card in tableau");
            return false;
        }
        GenAnim *anim = game ? game->GetAnim() : nullptr;
        if (!anim)
            return false;
        SetBaseRank(gen.tableaus[t].card[0].rank);
        anim->SetupMoveNCardsFromTableauToFoundation(1, t, 0, 0.5f);
        anim->SetFinishCB(&GenClass::BlondesAndBrunettesPostDeal);
        v.familyCounter = QUEEN_PHASE_CHOSEN;
        CountMoveFrom(currentPlace, 1);
        return true;
    }
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU))
        return true;
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION))
        return true;
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_WASTE))
        return true;
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_RESERVE))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0) || checkOnly)
        return false;
    return DealNCardsFromDeckToWaste(1, &GenClass::QueenOfItalyAutoplay, 0.6f);
}

char GenClass::QueenOfItalyAutoplay(int, int, char)
{
    if (gen.vars.familyCounter != QUEEN_PHASE_PLAYING)
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
        return false;
    const char queen = IsCurrentGame(QUEEN_CODE_QOIT);
    for (int t = 0; t < gen.vars.numTableaus; t++)
    {
        if (gen.tableaus[t].num_cards != 0)
            continue;
        const char fromWaste = queen ? gen.waste.num_cards > 0 : gen.deck.num_cards == 0;
        if (fromWaste && gen.waste.num_cards > 0)
            anim->SetupMoveNCardsFromWasteToTableau(1, t, 0.3f);
        else if (!fromWaste && gen.deck.num_cards > 0)
            anim->SetupMoveNCardsFromDeckToTableau(1, t, 0, 0.3f);
        else
            break;
        anim->SetFinishCB(&GenClass::QueenOfItalyAutoplay);
        return false;
    }
    if (AreAllFoundationsFull())
    {
        SetGameOver();
        return true;
    }
    GenUserClass *user = game ? game->GetUserClass() : nullptr;
    _UserSingleGameOptions *options = user ? user->GetGameOptionsForCurrentGame() : nullptr;
    if (options && options->autoplayLevel != 0)
    {
        const int limit = StdAutoplayGetFoundationLimit();
        if (!StdAutoplayReserves(limit, 0, &GenClass::QueenOfItalyAutoplay))
            StdAutoplayTableaus(limit, 0, &GenClass::QueenOfItalyAutoplay);
    }
    return false;
}
