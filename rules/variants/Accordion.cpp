// The Accordion family: Accordion (ACCO) and Spiral (SPIR).
//
// Every card is dealt face up onto its own pile along a path: a serpentine of rows (Accordion)
// or a rectangular spiral (Spiral). A pile moves as a whole onto the pile one or three places
// away, either way along the path, when their top cards share suit or rank; the emptied place
// is closed up at once. The game is won when one pile is left.

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenClass.h"

namespace
{
// Column and row of path place i of the Accordion serpentine: rows of nine, every other row
// running back.
void AccordionCell(int i, int *col, int *row)
{
    *row = i / 9;
    *col = (*row % 2) ? 8 - i % 9 : i % 9;
}

// Column and row of path place i of a rectangular spiral over a grid of cols x rows, walked
// clockwise from the top-left corner inwards.
void SpiralCell(int i, int cols, int rows, int *col, int *row)
{
    int left = 0, right = cols - 1, top = 0, bottom = rows - 1, n = 0;
    while (left <= right && top <= bottom)
    {
        for (int c = left; c <= right; c++, n++)
            if (n == i)
            {
                *col = c, *row = top;
                return;
            }
        for (int r = top + 1; r <= bottom; r++, n++)
            if (n == i)
            {
                *col = right, *row = r;
                return;
            }
        for (int c = right - 1; c >= left && top < bottom; c--, n++)
            if (n == i)
            {
                *col = c, *row = bottom;
                return;
            }
        for (int r = bottom - 1; r > top && left < right; r--, n++)
            if (n == i)
            {
                *col = left, *row = r;
                return;
            }
        left++, right--, top++, bottom--;
    }
    *col = *row = 0;
}
} // namespace

char GenClass::InitAccordion()
{
    const char spiral = IsCurrentGameCode("SPIR");
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 52, 1, 1.5f);

    _GenVars &v = gen.vars;
    v.pickupTableau = GEN_RULE_ANY;
    v.dropTableau = GEN_RULE_ANY;
    v.tableauSpaces = 0;
    v.tableauStackWhole = 1;

    SetDealSetupCB(&GenClass::StdDealSetupCB);
    SetSelectionCB(&GenClass::AccordionSelection);
    SetAutoplayCB(&GenClass::AccordionAutoplay);
    SetConfirmDropSelectionCB(&GenClass::AccordionConfirmDrop);

    // X0 the gap between columns (card widths), Y0 the gap between rows (card heights).
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float colStep = w * (1 + GameLayoutsGetCurGameXVar(0, 0));
    const float rowStep = h * (1 + GameLayoutsGetCurGameYVar(0, 0));
    StdSetNTableausPosition(52, 0, 0, 0, 2);
    CardGroup *groups[53];
    int maxCol = 0;
    for (int i = 0; i < 52; i++)
    {
        int col, row;
        if (spiral)
            SpiralCell(i, 10, 6, &col, &row);
        else
            AccordionCell(i, &col, &row);
        maxCol = col > maxCol ? col : maxCol;
        CardGroup *t = &gen.tableaus[i];
        t->SetAlignmentType(CARDS_ALIGN_STACK, 0, 0, 0, 0, 0);
        t->MoveTo(col * colStep, -row * rowStep, t->position.z);
        groups[i] = t;
    }
    // The deck (never drawn) stands right of the path.
    StdSetDeckPosition((maxCol + 1.5f) * colStep, 0, 2, 0);
    groups[52] = &gen.deck;
    StdCenterCardGroups(groups, 53, 1, 1, 0);
    FinishGameSetup();
    return true;
}

char GenClass::AccordionSelection(int event, int pressed, char checkOnly)
{
    if (!StdSelectionPickup(event, pressed, checkOnly, GEN_SET_DECK))
        StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU);
    return true;
}

char GenClass::AccordionConfirmDrop(int target, char mode)
{
    const char fromCheckedRun = mode == 2;
    const int origin = GetSelFromPlace(fromCheckedRun);
    const int n = gen.vars.numTableaus;
    const int t = target - GEN_SET_TABLEAU, o = origin - GEN_SET_TABLEAU;
    if (t < 0 || t >= n || o < 0 || o >= n)
        return false;
    const int d = o > t ? o - t : t - o;
    if (d != 1 && d != 3)
        return false;
    const int held = GetSelNumCards(fromCheckedRun);
    if (held <= 0)
        return false;
    char suit, rank;
    if (!GetSelCard(held - 1, &suit, &rank, 0, fromCheckedRun))
        return false;
    Card *top = gen.tableaus[t].GetTopCard();
    return top && (top->suit == suit || top->rank == rank);
}

char GenClass::AccordionAutoplay(int, int, char)
{
    _GenVars &v = gen.vars;
    // While a pile is held its place stays open: the cards go back there or onto a neighbour.
    if (gen.selection.group.num_cards > 0)
        return false;
    for (;;)
    {
        int empty = -1;
        for (int i = 0; i < v.numTableaus; i++)
            if (gen.tableaus[i].num_cards == 0)
            {
                empty = i;
                break;
            }
        if (empty < 0)
            break;
        for (int k = empty; k + 1 < v.numTableaus; k++)
        {
            CardGroup *to = &gen.tableaus[k], *from = &gen.tableaus[k + 1];
            if (to->max_cards != from->max_cards)
                DebugError(ENG_FUNC, "Max cards problem.");
            to->num_cards = 0;
            for (int c = 0; c < from->num_cards && c < to->max_cards; c++)
                to->AddCard(&from->card[c], 0, 1, 0);
            to->RealignCards();
        }
        gen.tableaus[v.numTableaus - 1].num_cards = 0;
        gen.tableaus[v.numTableaus - 1].RealignCards();
        v.numTableaus--;
    }
    if (v.numTableaus == 1)
    {
        SetGameOver();
        return true;
    }
    return false;
}

int GenClass::AccordionGetScore()
{
    return 520 - 10 * gen.vars.numTableaus;
}
