// Twenty (TWEN).
//
// Two decks. One ace and one king of each suit start the eight foundations (the first four
// build up in suit from the ace, the other four down in suit from the king); twenty single
// cards lie in a grid of reserves. Any reserve card may go to a foundation or onto an empty
// reserve; autoplay refills an emptied reserve from the stock, and a click on the stock deals
// a card onto every reserve.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

namespace
{
const int twenty_rows = 4, twenty_columns = 5;

char TwentyIsAceOrKing(const Card &c)
{
    return c.rank == 1 || c.rank == 13;
}

void TwentySwap(Card &a, Card &b)
{
    const _CardsSuit suit = a.suit;
    const _CardsRank rank = a.rank;
    const char second = a.second_deck;
    a.suit = b.suit;
    a.rank = b.rank;
    a.second_deck = b.second_deck;
    b.suit = suit;
    b.rank = rank;
    b.second_deck = second;
    // The picture each card draws follows its new suit and rank.
    a.SetSuitAndRank(a.suit, a.rank);
    b.SetSuitAndRank(b.suit, b.rank);
}
} // namespace

char GenClass::InitTwenty()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(104, 28, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_NEVER;
    v.dropFoundation = GEN_RULE_TWO_WAY_FOUNDATIONS;
    v.pickupReserve = GEN_RULE_ONE_CARD;
    v.dropReserve = GEN_RULE_ANY;
    v.quickMoveRule = 4;

    SetDealSetupCB(&GenClass::TwentySetupDeal);
    SetSelectionCB(&GenClass::TwentySelection);
    SetAutoplayCB(&GenClass::TwentyAutoplay);
    SetConfirmDropSelectionCB(&GenClass::ReserveEmptyConfirmDrop);

    // X0 the gap between reserve columns (card widths), Y0 the gap between reserve rows and
    // between foundations (card heights). The foundations building up stand in a column at the
    // left, those building down at the right, the grid of reserves between them and the stock
    // at the top left beside the first column.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float xStep = (1 + GameLayoutsGetCurGameXVar(0, 0)) * w;
    const float yStep = (1 + GameLayoutsGetCurGameYVar(0, 0)) * h;
    const float top = boardHalfHeight - 0.5f * h - 0.5f * (2 * boardHalfHeight - h - 3 * yStep);
    StdSetNFoundationsPosition(8, 13, stdLeftX, top, 0, yStep - h, 0, 2, 0);
    for (int i = 0; i < 8; i++)
        gen.foundations[i].MoveTo(i < 4 ? stdLeftX : -stdLeftX, top - (i % 4) * yStep,
                                  gen.foundations[i].position.z);
    StdSetReservesOptions(1, 0, 1, 1, 0);
    StdSetNReservesPosition(twenty_rows * twenty_columns, 0, 0, 0, 0, 0);
    for (int r = 0; r < twenty_rows; r++)
        for (int c = 0; c < twenty_columns; c++)
        {
            CardGroup *g = &gen.reserves[r * twenty_columns + c];
            g->MoveTo((c - 0.5f * (twenty_columns - 1)) * xStep, top - r * yStep, g->position.z);
        }
    StdSetDeckPosition(stdLeftX + 1.2f * w, top, 1, 0);
    FinishGameSetup();
    return true;
}

char GenClass::TwentySetupDeal(int, int, char)
{
    CardGroup &deck = gen.deck;
    const int n = deck.num_cards;
    if (!FamilyDealIsReady() || n < 9 || !deck.card)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    // Position p counts from the deck's top.
    auto at = [&](int p) -> Card & { return deck.card[n - 1 - p]; };
    // (1) No ace or king among the top eight: each is exchanged with the lowest other card.
    for (int p = 0; p < 8; p++)
    {
        if (!TwentyIsAceOrKing(at(p)))
            continue;
        for (int q = n - 1; q >= 8; q--)
            if (!TwentyIsAceOrKing(at(q)))
            {
                TwentySwap(at(p), at(q));
                break;
            }
    }
    // (2) The first ace and king of each suit below them come up to the top positions.
    int filled = 0;
    char seen[2][4] = {};
    for (int q = 8; q < n && filled < 8; q++)
    {
        Card &c = at(q);
        if (!TwentyIsAceOrKing(c) || (int)c.suit < 0 || (int)c.suit > 3)
            continue;
        char &mark = seen[c.rank == 13][(int)c.suit];
        if (mark)
            continue;
        mark = 1;
        TwentySwap(at(filled++), c);
    }
    if (filled < 8)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    _Deal &deal = gen.deal;
    int reserves = 0;
    for (int i = 0; i < deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        const Card &c = at(i);
        deal.group.card[i].face_up = 1;
        if (i < 8 && c.rank == 1)
            deal.place[i] = GEN_SET_FOUNDATION + (int)c.suit;
        else if (i < 8 && c.rank == 13)
            deal.place[i] = GEN_SET_FOUNDATION + 4 + (int)c.suit;
        else
            deal.place[i] = GEN_SET_RESERVE + reserves++;
    }
    if (reserves != twenty_rows * twenty_columns)
    {
        DebugError(ENG_FUNC, "Internal Error [2]");
        return false;
    }
    return true;
}

char GenClass::TwentySelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickup(event, pressed, checkOnly, GEN_SET_RESERVE))
        return true;
    if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_RESERVE, 0))
        return true;
    if (StdSelectionDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION, 0))
        return true;
    if (!IsDeckClickWithEmptySelection(event, pressed, 0) || checkOnly || gen.deck.num_cards <= 0)
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
        return false;
    const int count = gen.vars.numReserves;
    const int n = gen.deck.num_cards < count ? gen.deck.num_cards : count;
    anim->SetupMoveNCardsFromDeckToReserve(n, 0, 1, 0.7f);
    anim->SetFinishCB(&GenClass::TwentyAutoplay);
    return false;
}

char GenClass::ReserveEmptyConfirmDrop(int target, char)
{
    if (GetGroupSetFromPlace(target) != GEN_SET_RESERVE)
        return true;
    CardGroup *reserve = GetCardGroupFromSetAndNum(GEN_SET_RESERVE, target - GEN_SET_RESERVE);
    return reserve && reserve->num_cards == 0;
}

char GenClass::TwentyAutoplay(int a, int b, char c)
{
    const char result = StdAutoplay(a, b, c);
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim || anim->IsOn() || gen.gameOver || gen.deck.num_cards <= 0)
        return result;
    for (int i = 0; i < gen.vars.numReserves && i < GEN_MAX_RESERVES; i++)
        if (gen.reserves[i].num_cards == 0)
        {
            anim->SetupMoveNCardsFromDeckToReserve(1, i, 0, 0.7f);
            anim->SetFinishCB(&GenClass::TwentyAutoplay);
            return result;
        }
    return result;
}
