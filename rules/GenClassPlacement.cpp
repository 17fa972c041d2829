// The standard placement helpers with which the family set-up operations lay out their piles,
// and the standard deal set-up hooks that choose each dealt card's pile.

#include <cstdio>

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenClass.h"

// --- Rows and columns ---

enum
{
    GEN_LINE_FROM_START = 0,
    GEN_LINE_CENTRED = 1,
    GEN_LINE_REVERSED = 2,
    // Modes other than the first three end in the default branch of GenLinePosition, which puts
    // the whole set of piles on the point s.
    GEN_LINE_ALL_AT_START = 3,
};

// Position of pile i of n along a row (x grows rightwards) or a column (y falls downwards);
// e is the card extent along the line, half the card extent of the other form used for
// centring is taken from e as the rows and columns of the board use it.
static float GenLinePosition(int i, int n, float s, float g, float e, int how, char column)
{
    // Length of the whole line: n cards and the n - 1 gaps between them. With n = 4, e = 10 and g
    // = 2 it is 46.
    const float total = n * e + (n - 1) * g;
    switch (how)
    {
        // With s = 100, e = 10 and g = 2 a row runs 100, 112, 124, while a column runs 100, 88,
        // 76.
        case GEN_LINE_FROM_START:
            return column ? s - i * (e + g) : s + i * (e + g);
        case GEN_LINE_CENTRED:
            // A single pile lies half a gap from s, which is also what the general formula below
            // gives for n = 1.
            if (n == 1)
                return column ? s - g / 2 : s + g / 2;
            // The step here is total / n, not e + g. In a row with n = 4, e = 10 and g = 2 the
            // step is 11.5, and the piles lie at s - 17, s - 5.5, s + 6 and s + 17.5.
            return column ? s - e / 2 - i * total / n + total / 2 - g / 2
                          : s + e / 2 + i * total / n - total / 2 + g / 2;
        case GEN_LINE_REVERSED:
            return column ? s + i * (e + g) : s - i * (e + g);
        default:
            return s;
    }
}

// Derives the default gaps from the card width, so it has to run once the cards are known; without
// cards the gaps become 0. Entry 2 is the gap that the four-cell and four-foundation layouts fall
// back on when they are given a negative one.
void GenClass::SetupLayoutGaps()
{
    const float w = cards ? cards->GetCardWidth() : 0;
    layoutGaps[0] = 0.5f * w;
    layoutGaps[1] = 0.1f * w;
    layoutGaps[2] = 0.1f * w;
}

// --- Tableaus and fans ---

void GenClass::StdSetNTableausPosition(int count, float x, float y, float gap, char mode)
{
    // The cast turns a negative count into a huge one, so a single comparison rejects both ends of
    // the range. A rejected count leaves numTableaus and the piles as they were, and 0 is
    // accepted.
    if ((unsigned)count > GEN_MAX_TABLEAUS)
    {
        DebugError(ENG_FUNC, "Invalid num tableaus <%d>", count);
        return;
    }
    gen.vars.numTableaus = count;
    float faceUpGap = stdFanGapY, faceDownGap = stdGapYSmall;
    // Both gaps are halved together, so face-up and face-down cards keep their relation. The
    // option is read here, which means it must be set before the tableaus are placed.
    if (gen.vars.tableauGapOption)
    {
        faceUpGap *= 0.5f;
        faceDownGap *= 0.5f;
    }
    const float w = cards ? cards->GetCardWidth() : 0;
    // Mode 0 runs rightwards from x, mode 1 centres the row on x, and other values put the
    // tableaus on top of one another at (x, y).
    const int how = mode == 0 ? GEN_LINE_FROM_START : (mode == 1 ? GEN_LINE_CENTRED : GEN_LINE_ALL_AT_START);
    for (int i = 0; i < count; i++)
    {
        char name[16];
        snprintf(name, sizeof(name), "Tab%d", i);
        CardGroup *t = &gen.tableaus[i];
        // The last group argument, GEN_SET_TABLEAU + i, is the same place number that HitTest
        // reports for this pile, so the two must keep the same scheme.
        t->Setup(cards, name, GEN_MAX_CARDS, 0, 1, 1, GenLinePosition(i, count, x, gap, w, how, 0), y, 0, 1,
                 CARDS_ALIGN_DOWN, 0, 0, faceUpGap, 0, faceDownGap, 0, (short)(GEN_SET_TABLEAU + i), 0);
        // tableauSpaces is copied into the pile now; changing the option later has no effect until
        // the tableaus are placed again.
        t->draw_empty_space = gen.vars.tableauSpaces;
    }
}

// Lays the fans out as a column: they share x, and y falls by a card height plus the gap from one
// fan to the next. Modes 1 and 2 both centre the column on y, 0 starts at y, and other values
// leave the fans on the same spot. The cards inside a fan spread right or left by spreadRight.
void GenClass::StdSetNFansPosition(int count, char spreadRight, float x, float y, float gap, char mode,
                                   char showSpace)
{
    if ((unsigned)count > GEN_MAX_FANS)
    {
        DebugError(ENG_FUNC, "Invalid num fans <%d>", count);
        return;
    }
    gen.vars.numFans = count;
    const float h = cards ? cards->GetCardHeight() : 0;
    const int how = mode == 0 ? GEN_LINE_FROM_START
                              : ((mode == 1 || mode == 2) ? GEN_LINE_CENTRED : GEN_LINE_ALL_AT_START);
    for (int i = 0; i < count; i++)
    {
        CardGroup *f = &gen.fans[i];
        // Face-up and face-down cards get the same step, stdGapX, so turning a card does not
        // change the spread of its fan.
        f->Setup(cards, "Fan", 32, 0, 1, 1, x, GenLinePosition(i, count, y, gap, h, how, 1), 0, 1,
                 spreadRight ? CARDS_ALIGN_RIGHT : CARDS_ALIGN_LEFT, 0, 0, stdGapX, 0, stdGapX, 0,
                 (short)(GEN_SET_FAN + i), 0);
        f->draw_empty_space = showSpace;
    }
}

// --- Reserves ---

void GenClass::StdSetReservesOptions(char inPlay, char vertical, char spaces, char stacked, char dropOption)
{
    // SetupReserve reads the stacked, vertical and spaces flags while it places a reserve, so
    // these options have to be stored before the reserves are positioned.
    gen.vars.reservesInPlay = inPlay;
    gen.vars.reservesVertical = vertical;
    gen.vars.reserveSpaces = spaces;
    gen.vars.reservesStacked = stacked;
    gen.vars.dropRuleOption = dropOption;
}

// Common set-up of one reserve for both reserve layouts. It picks the alignment from the stored
// options and passes setPosition on to Setup. numReserves must already hold its new value, because
// one of the gap rules below depends on it.
void GenClass::SetupReserve(int i, float x, float y, char setPosition)
{
    CardGroup *r = &gen.reserves[i];
    _CardsGroupAlignType type = CARDS_ALIGN_RIGHT;
    float faceUpGap = stdGapX, faceDownGap = stdGapX;
    // Stacked is tested first and wins over vertical. With neither flag the cards spread to the
    // right.
    if (gen.vars.reservesStacked)
    {
        type = CARDS_ALIGN_STACK;
        faceUpGap = faceDownGap = 0;
    }
    else if (gen.vars.reservesVertical)
    {
        type = CARDS_ALIGN_DOWN;
        faceUpGap = stdFanGapY;
        faceDownGap = stdGapYSmall;
        // A lone vertical reserve in this game uses the tiny gap for face-up and face-down cards
        // alike; with two or more reserves the normal vertical gaps stay.
        if (IsCurrentGame(GEN_CODE_CANF) && gen.vars.numReserves == 1)
            faceUpGap = faceDownGap = stdGapYTiny;
    }
    r->Setup(cards, "Res", GEN_MAX_CARDS, 0, 1, setPosition, x, y, 0, 1, type, 0, 0, faceUpGap, 0,
             faceDownGap, 0, (short)(GEN_SET_RESERVE + i), 0);
    // The flag is only switched on here. When the option is off, the pile keeps whatever Setup
    // left in it.
    if (gen.vars.reserveSpaces)
        r->draw_empty_space = 1;
}

void GenClass::StdSetNReservesPosition(int count, float x, float y, float xGap, float yGap, char centred)
{
    // Both checks come before numReserves is written, so a refused call leaves the earlier layout
    // intact.
    if ((unsigned)count > GEN_MAX_RESERVES)
    {
        DebugError(ENG_FUNC, "Invalid num reserves <%d>", count);
        return;
    }
    // The gap that is not zero chooses the direction: xGap gives a row and yGap a column. With
    // both set there would be no single line to place the piles on.
    if (xGap != 0 && yGap != 0)
    {
        DebugError(ENG_FUNC, "Only one of xgap and ygap supported");
        return;
    }
    // Stored before the loop because SetupReserve looks at the number of reserves.
    gen.vars.numReserves = count;
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const int how = centred ? GEN_LINE_CENTRED : GEN_LINE_FROM_START;
    for (int i = 0; i < count; i++)
    {
        // With both gaps zero, x and y are ignored: the reserves get (0, 0) and setPosition 0.
        if (xGap != 0)
            SetupReserve(i, GenLinePosition(i, count, x, xGap, w, how, 0), y, 1);
        else if (yGap != 0)
            SetupReserve(i, x, GenLinePosition(i, count, y, yGap, h, how, 1), 1);
        else
            SetupReserve(i, 0, 0, 0);
    }
}

// Places a lone reserve without the row and column arithmetic, though the alignment and gap
// options still apply.
void GenClass::StdSetReservePosition(float x, float y)
{
    gen.vars.numReserves = 1;
    SetupReserve(0, x, y, 1);
}

// --- Cells ---

void GenClass::StdSetNCellsPosition(int count, float x, float y, float xGap, float yGap, char centred)
{
    // The state holds 11 cells; a larger count would address piles that do not exist.
    if ((unsigned)count > GEN_MAX_CELLS)
    {
        DebugError(ENG_FUNC, "Invalid num cells <%d>", count);
        return;
    }
    gen.vars.numCells = count;
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const int how = centred ? GEN_LINE_CENTRED : GEN_LINE_FROM_START;
    for (int i = 0; i < count; i++)
    {
        float cx = x, cy = y;
        // Only a positive yGap makes a column. Otherwise the cells form a row, even when xGap is 0
        // and the cards touch. This differs from the reserves, where a zero xGap does not give a
        // row.
        if (yGap <= 0)
            cx = GenLinePosition(i, count, x, xGap, w, how, 0);
        else
            cy = GenLinePosition(i, count, y, yGap, h, how, 1);
        CardGroup *c = &gen.cells[i];
        // The capacity of 1 is what makes the pile a cell: it holds a single card.
        c->Setup(cards, "Cell", 1, 0, 1, 1, cx, cy, 0, 1, CARDS_ALIGN_STACK, 0, 0, 0, 0, 0, 0,
                 (short)(GEN_SET_CELL + i), 0);
        c->draw_empty_space = 1;
    }
}

// Fixed row of four cells starting at stdLeftX2 on the upper line, the counterpart of
// StdSetFourFoundationsPosition on the right side.
void GenClass::StdSetFourCellsPosition(float gap)
{
    // A negative gap asks for the default, so 0 stays usable as a real gap. SetupLayoutGaps must
    // have filled layoutGaps before the default is used.
    if (gap < 0)
        gap = layoutGaps[2];
    const float w = cards ? cards->GetCardWidth() : 0;
    gen.vars.numCells = 4;
    for (int i = 0; i < 4; i++)
    {
        CardGroup *c = &gen.cells[i];
        c->Setup(cards, "Cell", 1, 0, 1, 1, stdLeftX2 + i * (w + gap), stdTopY2Copy, 0, 1, CARDS_ALIGN_STACK,
                 0, 0, 0, 0, 0, 0, (short)(GEN_SET_CELL + i), 0);
        c->draw_empty_space = 1;
    }
}

// --- Foundations ---

void GenClass::PlaceFoundationsFinish(int baseRank)
{
    // Shared last step of the three foundation layouts. It comes after their Setup loops because
    // it goes on to work on the card slots of the piles.
    SetBaseRank(baseRank);
    // The index -1 selects every foundation.
    StdSetFoundationCardsFaceUp(-1, 1);
}

// Places foundations in a row when yGap is 0 and in a column otherwise. Mode 1 centres the line,
// mode 2 runs it backwards (left or up), and other modes start at (x, y). In mode 0 the sign of
// yGap also counts: a negative one builds the column upwards.
void GenClass::StdSetNFoundationsPosition(int count, int capacity, float x, float y, float xGap, float yGap,
                                          char mode, char spaceMode, int baseRank)
{
    // The state holds 12 foundations; a larger count would address piles that do not exist.
    if ((unsigned)count > GEN_MAX_FOUNDATIONS)
    {
        DebugError(ENG_FUNC, "Invalid num foundations <%d>", count);
        return;
    }
    // The full spaceMode is stored, while the piles below only take from it whether it is above
    // zero.
    gen.vars.foundationSpaces = spaceMode;
    gen.vars.numFoundations = count;
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    int how;
    float gap = yGap;
    if (yGap == 0)
    {
        how = mode == 1 ? GEN_LINE_CENTRED : (mode == 2 ? GEN_LINE_REVERSED : GEN_LINE_FROM_START);
        gap = xGap;
    }
    else if (mode == 0)
    {
        how = GEN_LINE_FROM_START;
        if (gap < 0)
        {
            // The sign only carries the direction and must go before the step is worked out. With
            // yGap = -5 and a card height of 80 the piles lie at y, y + 85 and y + 170; keeping
            // the sign would shrink the step to 75.
            gap = -gap;
            how = GEN_LINE_REVERSED; // upwards
        }
    }
    else
        how = mode == 1 ? GEN_LINE_CENTRED : (mode == 2 ? GEN_LINE_REVERSED : GEN_LINE_FROM_START);
    for (int i = 0; i < count; i++)
    {
        float fx = x, fy = y;
        if (yGap == 0)
            fx = GenLinePosition(i, count, x, gap, w, how, 0);
        else
            fy = GenLinePosition(i, count, y, gap, h, how, 1);
        CardGroup *f = &gen.foundations[i];
        f->Setup(cards, "Fnd", (short)capacity, 0, 1, 1, fx, fy, 0, 1, CARDS_ALIGN_STACK, 0, 0, 0, 0, 0, 0,
                 (short)(GEN_SET_FOUNDATION + i), 0);
        f->draw_empty_space = spaceMode > 0;
    }
    PlaceFoundationsFinish(baseRank);
}

// Spreads the foundations evenly between two end points, both of which hold a pile. Only one axis
// varies: a horizontal line takes its height from y1 and ignores y2, a vertical one ignores x2.
// From x1 = 0 to x2 = 90 with four piles the step is 30, giving 0, 30, 60 and 90.
void GenClass::StdSetNFoundationsBetween(int count, int capacity, float x1, float y1, float x2, float y2,
                                         char horizontal, char spaceMode, int baseRank)
{
    if ((unsigned)count > GEN_MAX_FOUNDATIONS)
    {
        DebugError(ENG_FUNC, "Invalid num foundations <%d>", count);
        return;
    }
    gen.vars.foundationSpaces = spaceMode;
    gen.vars.numFoundations = count;
    float stepX = 0, stepY = 0;
    // A single pile stays at (x1, y1). Without this test the division by count - 1 would be by
    // zero and the position would not be a number.
    if (count > 1)
    {
        if (horizontal)
            stepX = (x2 - x1) / (count - 1);
        else
            stepY = (y2 - y1) / (count - 1);
    }
    for (int i = 0; i < count; i++)
    {
        CardGroup *f = &gen.foundations[i];
        f->Setup(cards, "Fnd", (short)capacity, 0, 1, 1, x1 + i * stepX, y1 + i * stepY, 0, 1,
                 CARDS_ALIGN_STACK, 0, 0, 0, 0, 0, 0, (short)(GEN_SET_FOUNDATION + i), 0);
        f->draw_empty_space = spaceMode > 0;
    }
    PlaceFoundationsFinish(baseRank);
}

// Fixed row of four foundations, laid out so that the last one lands on stdRightX2.
void GenClass::StdSetFourFoundationsPosition(float gap, int baseRank)
{
    if (gap < 0)
        gap = layoutGaps[2];
    const float w = cards ? cards->GetCardWidth() : 0;
    gen.vars.numFoundations = 4;
    gen.vars.foundationSpaces = 1;
    for (int i = 0; i < 4; i++)
    {
        CardGroup *f = &gen.foundations[i];
        // Counts back from the right end. With stdRightX2 = 100, w = 10 and gap = 2 the first pile
        // is at 100 - 46 + 10 = 64, and the others follow at 76, 88 and 100.
        const float x = stdRightX2 - (4 * w + 3 * gap) + w + i * (w + gap);
        // The capacity is fixed at 13, one card for each rank of a suit.
        f->Setup(cards, "Fnd", 13, 0, 1, 1, x, stdTopY2Copy, 0, 1, CARDS_ALIGN_STACK, 0, 0, 0, 0, 0, 0,
                 (short)(GEN_SET_FOUNDATION + i), 0);
        f->draw_empty_space = 1;
    }
    PlaceFoundationsFinish(baseRank);
}

// Turns the card slots of one foundation, or of all of them for a negative index. It goes through
// GEN_MAX_FOUNDATIONS piles rather than numFoundations, so piles outside the current layout are
// turned as well.
void GenClass::StdSetFoundationCardsFaceUp(int index, char faceUp)
{
    for (int i = 0; i < GEN_MAX_FOUNDATIONS; i++)
    {
        if (index >= 0 && i != index)
            continue;
        CardGroup *f = &gen.foundations[i];
        // Runs over max_cards, not num_cards, so the slots that are still empty get the wanted
        // face too.
        if (f->card)
            for (int c = 0; c < f->max_cards; c++)
            {
                f->card[c].face_up = faceUp;
                f->card[c].UpdateMatrix();
            }
        f->UpdateAll(1);
    }
}

// --- Deck and waste ---

void GenClass::StdSetDeckPosition(float x, float y, char inPlay, char faceUp)
{
    gen.vars.deckInPlay = inPlay;
    CardGroup *d = &gen.deck;
    // The deck passes its own max_cards back to Setup, so that field must be valid before the deck
    // is placed.
    d->Setup(cards, "Deck", d->max_cards, -1, faceUp, 1, x, y, 0, 1, CARDS_ALIGN_STACK, 0, 0, 0, 0, 0, 0,
             GEN_SET_DECK, 0);
    // Only the value 1 draws the empty outline. Other non-zero values still count as in play for
    // HitTest but show no outline.
    d->draw_empty_space = inPlay == 1;
}

void GenClass::StdSetWastePosition(float x, float y, char inPlay, char faceUp)
{
    gen.vars.wasteInPlay = inPlay;
    CardGroup *wst = &gen.waste;
    wst->Setup(cards, "Waste", GEN_MAX_CARDS, 0, faceUp, 1, x, y, 0, 1, CARDS_ALIGN_STACK, 0, 0, 0, 0, 0, 0,
               GEN_SET_WASTE, 0);
    // Same rule as for the deck: 1 draws the outline, other non-zero values do not.
    wst->draw_empty_space = inPlay == 1;
}

// --- Centring ---

void GenClass::StdCenterCardGroups(CardGroup **groups, int count, char centreX, char centreY, char realign)
{
    if (!groups || count <= 0)
    {
        DebugError(ENG_FUNC, "No groups.");
        return;
    }
    // All pointers are checked before a pile is moved, so a null entry leaves the whole set where
    // it was.
    for (int i = 0; i < count; i++)
        if (!groups[i])
        {
            DebugError(ENG_FUNC, "No group %d (%d).", i, count);
            return;
        }
    // The box starts at the first pile, not at zero; otherwise the origin would always be inside
    // it and shift the middle.
    float minX = groups[0]->position.x, maxX = minX, minY = groups[0]->position.y, maxY = minY;
    auto take = [&](float x, float y)
    {
        minX = x < minX ? x : minX;
        maxX = x > maxX ? x : maxX;
        minY = y < minY ? y : minY;
        maxY = y > maxY ? y : maxY;
    };
    for (int i = 0; i < count; i++)
    {
        CardGroup *g = groups[i];
        take(g->position.x, g->position.y);
        // The cards of a stack lie on the pile position, so they add nothing. In spread piles the
        // card positions are relative to the pile and have to be added to it.
        if (g->alignment != CARDS_ALIGN_STACK && g->card)
            for (int c = 0; c < g->num_cards && c < g->max_cards; c++)
                take(g->card[c].position.x + g->position.x, g->card[c].position.y + g->position.y);
    }
    // The box joins card centres, not edges. With minX = -30 and maxX = 90 the middle is 30, and
    // subtracting it gives piles from -60 to 60.
    const float cx = minX + (maxX - minX) * 0.5f, cy = minY + (maxY - minY) * 0.5f;
    for (int i = 0; i < count; i++)
    {
        CardGroup *g = groups[i];
        if (centreX)
            g->position.x -= cx;
        if (centreY)
            g->position.y -= cy;
        // The matrix is refreshed after the position changes, even when neither axis was asked
        // for.
        g->UpdateMatrix();
        if (realign)
            g->RealignCards();
    }
}

// --- Deal destinations ---

char GenClass::StdSetupDealToTableaus(char reverse, char faceUp)
{
    _Deal &deal = gen.deal;
    const int numDeal = deal.group.num_cards;
    // Requires a started game, a deal of at least one card and a deck that holds that many. These
    // cases return false without an error message.
    if (!gen.inited || numDeal <= 0 || gen.deck.num_cards < numDeal || !deal.group.card)
        return false;
    const int n = gen.vars.numTableaus;
    // The card sent to the foundation takes no room on the tableaus, so it is left out of the fit
    // check.
    const int toTableaus = numDeal - (deal.firstToFoundation ? 1 : 0);
    // Every card must land on a tableau that exists: a triangle of n tableaus holds at most
    // n (n + 1) / 2 cards.
    if (n <= 0 || n > GEN_MAX_TABLEAUS || (deal.style == 3 && toTableaus > n * (n + 1) / 2))
    {
        DebugError(ENG_FUNC, "Deal of %d cards does not fit %d tableaus (style %d)", toTableaus, n,
                   deal.style);
        return false;
    }
    int k = 0;
    if (deal.firstToFoundation)
    {
        // GEN_SET_FOUNDATION with nothing added is the first foundation. Its card is turned up
        // whatever the style is, and the tableau loop then starts at card 1.
        deal.place[0] = GEN_SET_FOUNDATION;
        deal.group.card[0].face_up = 1;
        k = 1;
    }
    // t is the tableau for the next card and r the tableau at which the next row of a triangle
    // starts.
    int t = reverse ? n - 1 : 0;
    int r = reverse ? n - 2 : 1;
    for (; k < numDeal && k < GEN_MAX_CARDS; k++)
    {
        deal.place[k] = GEN_SET_TABLEAU + t;
        // Style 1 deals face up by itself; faceUp forces the same for other styles.
        deal.group.card[k].face_up = (deal.style == 1 || faceUp) ? 1 : 0;
        if (!reverse)
        {
            if (++t >= n)
            {
                // In style 3 each row starts one tableau further along. With 7 tableaus the rows
                // hold 7, 6, 5 and so on down to 1, which makes 28 cards, and tableau 0 ends with
                // one card while tableau 6 has seven. Other styles start again at tableau 0.
                if (deal.style == 3)
                    t = r++;
                else
                    t = 0;
            }
        }
        else if (--t < 0)
        {
            // The mirrored triangle: rows still end at tableau 0 but start one tableau lower, so
            // tableau 0 gets the most cards and the last tableau one.
            if (deal.style == 3)
                t = r--;
            else
                t = n - 1;
        }
    }
    return true;
}

// Fan version of the deal set-up. Its parameters are unused, and there is no triangle and no first
// card for the foundation: the cards go round the fans in turn.
char GenClass::StdSetupDealToFans(int, int, char)
{
    _Deal &deal = gen.deal;
    const int numDeal = deal.group.num_cards;
    if (!gen.inited || numDeal <= 0 || gen.deck.num_cards < numDeal || !deal.group.card)
        return false;
    const int n = gen.vars.numFans;
    if (n <= 0 || n > GEN_MAX_FANS)
    {
        DebugError(ENG_FUNC, "Deal of %d cards does not fit %d fans", numDeal, n);
        return false;
    }
    for (int k = 0; k < numDeal && k < GEN_MAX_CARDS; k++)
    {
        // With 17 fans, cards 0 to 16 go to fans 0 to 16 and card 17 starts again at fan 0.
        deal.place[k] = GEN_SET_FAN + k % n;
        deal.group.card[k].face_up = deal.style == 1 ? 1 : 0;
    }
    return true;
}

// The three hooks below share the parameter list of StdSetupDealToFans and ignore it. They differ
// only in the direction and face they pass on.
char GenClass::StdDealSetupCB(int, int, char)
{
    return StdSetupDealToTableaus(0, 0);
}

char GenClass::StdDealSetupReverseCB(int, int, char)
{
    return StdSetupDealToTableaus(1, 0);
}

// Deals from the last tableau to the first with the cards face up whatever the deal style.
char GenClass::StdDealSetupReverseFaceUpCB(int, int, char)
{
    return StdSetupDealToTableaus(1, 1);
}
