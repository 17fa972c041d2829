// The FreeCell family: FreeCell (FRCE), Baker's Game (BAGA), Eight Off (EIOF), Sea Towers (SEAT)
// and Three Cell (THCE).
//
// Every card is dealt face up to the tableaus, a row of single-card cells holds cards aside,
// foundations are built up in suit from the ace. A run moves as a whole only as far as free
// cells and empty tableaus would allow it to be moved card by card (the confirm-drop hook,
// which Simple Simon and Simon Jester share).

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "rules/GenClass.h"

namespace
{
enum
{
    CODE_BAGA = 6,
    CODE_EIOF = 34,
    CODE_FRCE = 41,
    CODE_SEAT = 81,
    CODE_SIMJ = 83,
    CODE_SIMO = 84,
    CODE_THCE = 104,
};

struct FreeCellMember
{
    int code;
    int numTableaus;
    int numCells;
    EngUInt8 tableauCode;
    EngUInt8 emptyTableauCode;
    int spaceRank;
    GenCB dealSetup;
};

const FreeCellMember freecell_members[] = {
    {CODE_FRCE, 8, 4, GEN_RULE_DOWN_ALT_COLOUR, GEN_RULE_ANY, 0, &GenClass::StdDealSetupCB},
    {CODE_BAGA, 8, 4, GEN_RULE_DOWN_IN_SUIT, GEN_RULE_ANY, 0, &GenClass::StdDealSetupCB},
    {CODE_THCE, 8, 3, GEN_RULE_DOWN_ALT_COLOUR, GEN_RULE_ANY, 0, &GenClass::StdDealSetupCB},
    {CODE_EIOF, 8, 8, GEN_RULE_DOWN_IN_SUIT, GEN_RULE_KING_ONLY, 13, &GenClass::EightOffDealSetup},
    {CODE_SEAT, 10, 4, GEN_RULE_DOWN_IN_SUIT, GEN_RULE_KING_ONLY, 13, &GenClass::SeaTowersDealSetup},
};
} // namespace

char GenClass::FamilyDealIsReady()
{
    const _Deal &deal = gen.deal;
    return gen.inited && deal.group.card && deal.group.num_cards > 0 &&
           gen.deck.num_cards >= deal.group.num_cards;
}

char GenClass::InitFreeCell()
{
    const FreeCellMember *m = &freecell_members[0];
    for (const FreeCellMember &member : freecell_members)
        if (IsCurrentGame(member.code))
            m = &member;

    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 52, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupFoundation = GEN_RULE_ANY;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupCell = GEN_RULE_ANY;
    v.dropCell = GEN_RULE_ANY;
    v.pickupTableau = m->tableauCode;
    v.dropTableau = m->tableauCode;
    v.dropEmptyTableau = m->emptyTableauCode;
    v.tableauSpaceRank = m->spaceRank;
    v.tableauSpaces = 1;

    SetDealSetupCB(m->dealSetup);
    SetSelectionCB(&GenClass::FreeCellSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);
    SetConfirmDropSelectionCB(&GenClass::FreeCellConfirmDropSelection);

    // X0 the gap between tableaus, X1 the gap between cells and between foundations; both in
    // card widths.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float tableauGap = GameLayoutsGetCurGameXVar(0, 0) * w;
    const float rowGap = GameLayoutsGetCurGameXVar(1, 0) * w;
    if (m->code == CODE_EIOF)
    {
        // Foundations in a column at the right; eight cells in a row above the tableaus, which
        // sit a little lower. X2 moves the cells and tableaus off the centre (card widths).
        const float centreX = GameLayoutsGetCurGameXVar(2, 0) * w;
        StdSetNFoundationsPosition(4, 13, stdRightX2, stdTopY2Copy, 0, 0.1f * h, 0, 1, 1);
        StdSetNCellsPosition(8, centreX, stdTopY2Copy, tableauGap, 0, 1);
        StdSetNTableausPosition(8, centreX, stdTopY2Low - 0.2f * h, tableauGap, 1);
    }
    else if (m->code == CODE_SEAT)
    {
        // Ten tableaus; above them two cells at each side and the four foundations in the
        // middle, each above a tableau.
        StdSetNTableausPosition(10, 0, stdTopY2Low, tableauGap, 1);
        StdSetFourFoundationsPosition(rowGap, 1);
        StdSetFourCellsPosition(rowGap);
        static const int cellSlot[4] = {0, 1, 8, 9};
        for (int i = 0; i < 4; i++)
        {
            CardGroup *f = &gen.foundations[i], *c = &gen.cells[i];
            f->MoveTo(gen.tableaus[3 + i].position.x, stdTopY2Copy, f->position.z);
            c->MoveTo(gen.tableaus[cellSlot[i]].position.x, stdTopY2Copy, c->position.z);
        }
    }
    else
    {
        StdSetFourFoundationsPosition(rowGap, 1);
        StdSetNTableausPosition(m->numTableaus, 0, stdTopY2Low, tableauGap, 1);
        if (m->numCells == 4)
            StdSetFourCellsPosition(rowGap);
        else
            // Three cells 1.1 card widths apart, the first above the first tableau.
            StdSetNCellsPosition(3, gen.tableaus[0].position.x, stdTopY2Copy, 0.1f * w, 0, 0);
    }
    // The deck is not drawn; it stands off the rows.
    const float deckX = m->code == CODE_EIOF ? stdRightX2 : gen.foundations[3].position.x;
    StdSetDeckPosition(deckX, -2.1f * h, 2, 0);
    FinishGameSetup();
    return true;
}

char GenClass::FreeCellSelection(int event, int pressed, char checkOnly)
{
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_CELL))
        return true;
    if (StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_FOUNDATION))
        return true;
    return StdSelectionPickupOrDrop(event, pressed, checkOnly, GEN_SET_TABLEAU);
}

char GenClass::EightOffDealSetup(int, int, char)
{
    if (!FamilyDealIsReady())
        return false;
    _Deal &deal = gen.deal;
    for (int i = 0; i < deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        deal.place[i] = i < 48 ? GEN_SET_TABLEAU + i % 8 : GEN_SET_CELL + (i - 48);
        deal.group.card[i].face_up = 1;
    }
    return true;
}

char GenClass::SeaTowersDealSetup(int, int, char)
{
    if (!FamilyDealIsReady())
        return false;
    _Deal &deal = gen.deal;
    int t = 0;
    for (int i = 0; i < deal.group.num_cards && i < GEN_MAX_CARDS; i++)
    {
        if (i == 50)
            deal.place[i] = GEN_SET_CELL;
        else if (i == 51)
            deal.place[i] = GEN_SET_CELL + 3;
        else
            deal.place[i] = GEN_SET_TABLEAU + t++ % 10;
        deal.group.card[i].face_up = 1;
    }
    return true;
}

char GenClass::FreeCellConfirmDropSelection(int target, char mode)
{
    if (GetGroupSetFromPlace(target) != GEN_SET_TABLEAU)
        return true;
    const char fromCheckedRun = mode == 2;
    const int n = GetSelNumCards(fromCheckedRun);
    if (n <= 0)
        return false;
    const char simon = IsCurrentGame(CODE_SIMO) || IsCurrentGame(CODE_SIMJ);
    int sameSuitPairs = 0;
    if (simon)
    {
        char firstSuit = 0, rank = 0, previous = 0;
        GetSelCard(0, &firstSuit, &rank, 0, fromCheckedRun);
        previous = firstSuit;
        char oneSuit = true;
        for (int i = 1; i < n; i++)
        {
            char suit = 0;
            GetSelCard(i, &suit, &rank, 0, fromCheckedRun);
            if (suit != firstSuit)
                oneSuit = false;
            if (suit == previous)
                sameSuitPairs++;
            previous = suit;
        }
        if (oneSuit)
            return true;
    }
    // The board as it was before the pick-up: the live game while checking, else the copy.
    const _Gen *state = &gen;
    if (mode == 0)
    {
        if (trialGen.inited != 2)
        {
            DebugError(ENG_FUNC, "PreSel not setup ok");
            return false;
        }
        state = &trialGen;
    }
    const int tableau = target - GEN_SET_TABLEAU;
    const _GenVars &v = state->vars;
    if (tableau < 0 || tableau >= v.numTableaus || tableau >= GEN_MAX_TABLEAUS)
        return false;
    int capacity = 1;
    for (int i = 0; i < v.numCells && i < GEN_MAX_CELLS; i++)
        if (state->cells[i].num_cards == 0)
            capacity++;
    const int origin = GetSelFromPlace(fromCheckedRun);
    for (int i = 0; i < v.numTableaus && i < GEN_MAX_TABLEAUS; i++)
        if (i != tableau && GEN_SET_TABLEAU + i != origin && state->tableaus[i].num_cards == 0)
            capacity *= 2;
    return capacity >= (simon ? n - sameSuitPairs : n);
}
