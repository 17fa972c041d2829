// The Memory family: Memory (MEMO, 13 pairs) and Memory 2 (MEM2, 26 pairs).
//
// A grid of face-down cards made of identical pairs. The player turns two; after a pause in
// which both are seen, a matching pair goes to the pile of found pairs and a mismatch is turned
// back, one card after the other. The game is won when every pair has been found. The pause is
// a timed animation step, so the program keeps drawing and answering while the cards are seen.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngRandom.h"
#include "rules/GenAnim.h"
#include "rules/GenServices.h"
#include "rules/GenClass.h"

namespace
{
// How long two turned cards stay in view, in seconds.
const float memory_pause_seconds = 1.0f;
} // namespace

char GenClass::InitMemory()
{
    const char second = IsCurrentGameCode("MEM2");
    const int piles = second ? 52 : 26;
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(104, piles, 0, second ? 1.5f : 1.0f);

    _GenVars &v = gen.vars;
    v.pickupTableau = GEN_RULE_ONE_CARD;
    v.dropTableau = GEN_RULE_ANY;
    v.tableauSpaces = 1;

    SetDealSetupCB(&GenClass::MemoryDealFunc);
    SetSelectionCB(&GenClass::MemorySelection);
    SetAutoplayCB(&GenClass::MemoryAutoplay);

    // X0 the first pile's distance left of the centre, X1 the horizontal step (card widths);
    // Y1 the vertical step (card heights).
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float x0 = -GameLayoutsGetCurGameXVar(0, 0) * w;
    const float xStep = GameLayoutsGetCurGameXVar(1, 0) * w, yStep = GameLayoutsGetCurGameYVar(1, 0) * h;
    StdSetNTableausPosition(piles, 0, 0, 0, 2);
    static const int memoryRows[] = {6, 7, 7, 6};
    static const int memory2Rows[] = {9, 9, 9, 9, 9, 7};
    const int *rows = second ? memory2Rows : memoryRows;
    const int numRows = second ? 6 : 4;
    CardGroup *groups[GEN_MAX_TABLEAUS + 1];
    int n = 0;
    for (int r = 0; r < numRows; r++)
    {
        float start = x0;
        if (!second && (r == 1 || r == 2))
            start -= 0.5f * xStep;
        if (second && r == numRows - 1)
            start += xStep;
        for (int c = 0; c < rows[r]; c++, n++)
        {
            CardGroup *t = &gen.tableaus[n];
            t->SetAlignmentType(CARDS_ALIGN_STACK, 0, 0, 0, 0, 0);
            t->MoveTo(start + c * xStep, -r * yStep, t->position.z);
            groups[n] = t;
        }
    }
    StdSetReservesOptions(1, 0, 0, 1, 0);
    if (second)
        StdSetReservePosition(x0, -(numRows - 1) * yStep);
    else
        StdSetReservePosition(x0 - 1.1f * w, 0.5f * h);
    groups[n++] = &gen.reserves[0];
    StdCenterCardGroups(groups, n, 1, 1, 0);
    // The deck is not drawn; it stands out of the way in the top-right corner.
    StdSetDeckPosition(boardHalfWidth - 0.6f * w, boardHalfHeight - 0.6f * h, 2, 0);
    FinishGameSetup();
    return true;
}

char GenClass::MemoryDealFunc(int, int, char)
{
    if (!FamilyDealIsReady())
        return false;
    CardGroup &deck = gen.deck;
    const int dealt = gen.deal.group.num_cards;
    if (deck.num_cards < 104 || dealt > 52 || dealt % 2 != 0)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    // The distinct cards in deck order, copied before the dealt cards are rewritten (some of
    // them lie among the cards that get rewritten).
    int distinctSuit[52], distinctRank[52], distinct = 0;
    for (int i = 0; i < deck.num_cards && distinct < 52; i++)
    {
        char seen = 0;
        for (int k = 0; k < distinct && !seen; k++)
            seen = distinctSuit[k] == deck.card[i].suit && distinctRank[k] == deck.card[i].rank;
        if (!seen)
        {
            distinctSuit[distinct] = deck.card[i].suit;
            distinctRank[distinct] = deck.card[i].rank;
            distinct++;
        }
    }
    if (distinct != 52)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    const int half = dealt / 2;
    for (int j = 0; j < dealt; j++)
    {
        gen.deal.place[j] = GEN_SET_TABLEAU + j;
        gen.deal.group.card[j].face_up = 0;
        const int d = j < half ? j : j - half;
        deck.card[103 - j].SetSuitAndRank(distinctSuit[d], distinctRank[d]);
        deck.card[103 - j].second_deck = j >= half;
    }
    for (int k = 0; k < 104; k++)
    {
        const int m = (int)(EngRandomNext() % (EngUInt32)dealt);
        int o = (int)(EngRandomNext() % (EngUInt32)dealt);
        while (o == m)
            o = (int)(EngRandomNext() % (EngUInt32)dealt);
        Card &a = deck.card[103 - m], &b = deck.card[103 - o];
        const int s = a.suit, r = a.rank;
        a.SetSuitAndRank(b.suit, b.rank);
        b.SetSuitAndRank(s, r);
    }
    for (int j = 0; j < dealt; j++)
    {
        int same = 0;
        for (int k = 0; k < dealt; k++)
            same += k != j && deck.card[103 - k].suit == deck.card[103 - j].suit &&
                    deck.card[103 - k].rank == deck.card[103 - j].rank;
        if (same != 1)
        {
            DebugError(ENG_FUNC, "Internal Error 2");
            return false;
        }
    }
    return true;
}

int GenClass::MemoryCountShown(int *first, int *second)
{
    int shown = 0;
    if (first)
        *first = -1;
    if (second)
        *second = -1;
    for (int i = 0; i < gen.vars.numTableaus; i++)
    {
        CardGroup &t = gen.tableaus[i];
        if (t.num_cards != 1 || !t.card[0].face_up)
            continue;
        if (shown == 0 && first)
            *first = i;
        if (shown == 1 && second)
            *second = i;
        shown++;
    }
    return shown;
}

char GenClass::MemorySelection(int, int pressed, char checkOnly)
{
    const int shown = MemoryCountShown(nullptr, nullptr);
    if (shown > 1 || GetSelNumCards(0) > 0 || !pressed)
        return false;
    const int t = currentPlace - GEN_SET_TABLEAU;
    if (t < 0 || t >= gen.vars.numTableaus || currentCardIndex < 0)
        return false;
    CardGroup &pile = gen.tableaus[t];
    if (pile.num_cards != 1 || (shown > 0 && pile.card[0].face_up) || pile.card[0].face_up)
        return false;
    if (checkOnly)
        return true;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    anim->SetupTurnOverCardInTableau(t, 0.3f, 0);
    return true;
}

char GenClass::MemoryAutoplay(int, int, char)
{
    if (gen.deck.num_cards > 0)
        gen.deck.num_cards = 0;
    int a, b;
    if (MemoryCountShown(&a, &b) != 2)
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    // A pause already running for this pair is left to end.
    if (anim->IsOn())
        return false;
    const Card &ca = gen.tableaus[a].card[0], &cb = gen.tableaus[b].card[0];
    const char pair = ca.suit == cb.suit && ca.rank == cb.rank;
    anim->SetupPause(memory_pause_seconds);
    anim->SetFinishCB(pair ? &GenClass::MemoryRemovePairCB : &GenClass::MemoryTurnBackCB);
    return false;
}

char GenClass::MemoryTurnBackCB(int, int, char)
{
    int a;
    if (MemoryCountShown(&a, nullptr) == 0)
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
        return false;
    anim->SetupTurnOverCardInTableau(a, 0.3f, 1);
    anim->SetFinishCB(&GenClass::MemoryTurnBackCB);
    return true;
}

char GenClass::MemoryRemovePairCB(int, int, char)
{
    char anyLeft = 0;
    for (int i = 0; i < gen.vars.numTableaus && !anyLeft; i++)
        anyLeft = gen.tableaus[i].num_cards > 0;
    if (!anyLeft)
    {
        SetGameOver();
        return true;
    }
    int a;
    if (MemoryCountShown(&a, nullptr) == 0)
        return false;
    GenAnim *anim = game ? game->GetAnim() : nullptr;
    if (!anim)
        return false;
    anim->SetupMoveNCardsFromTableauToReserve(1, a, 0, 0.3f, 0);
    anim->SetFinishCB(&GenClass::MemoryRemovePairCB);
    return true;
}
