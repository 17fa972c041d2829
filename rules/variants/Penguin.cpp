// Penguin (PENG).
//
// The first card dealt, the beak, lies at the bottom of the first column; the three other
// cards of its rank start the foundations, which build up in suit from that rank, turning the
// corner after the king. Seven columns built down in suit, seven cells; an empty column takes
// only a card one rank below the beak. Ranks do not wrap past the beak: the rank below it is
// never played onto a card of its rank.

#include "cards/Cards.h"
#include "rules/GenClass.h"

namespace
{
const int penguin_num_tableaus = 7;
const int penguin_num_cells = 7;
} // namespace

char GenClass::InitPenguin()
{
    SetupDimensions(GameLayoutsGetCurGameCardScale());
    ResetGenState();
    SetupDeckAndDeal(52, 52, 1, 1.0f);

    _GenVars &v = gen.vars;
    v.pickupCell = GEN_RULE_ANY;
    v.dropCell = GEN_RULE_ANY;
    v.pickupFoundation = GEN_RULE_ONE_CARD;
    v.dropFoundation = GEN_RULE_UP_IN_SUIT;
    v.pickupTableau = GEN_RULE_DOWN_IN_SUIT;
    v.dropTableau = GEN_RULE_DOWN_IN_SUIT;
    v.dropEmptyTableau = GEN_RULE_RANK_BELOW_BASE;
    v.tableauSpaceRank = -1;
    v.tableauSpaces = 1;

    SetDealSetupCB(&GenClass::PenguinDealSetup);
    SetPreDealCB(&GenClass::SetBaseRankFromDeckTopCB);
    SetSelectionCB(&GenClass::FreeCellSelection);
    SetAutoplayCB(&GenClass::StdAutoplay);

    // X0 the gap between tableaus, X1 the gap between cells (card widths). The cells in a row
    // at the top left, the foundations in a column at the right.
    const float w = cards ? cards->GetCardWidth() : 0;
    const float h = cards ? cards->GetCardHeight() : 0;
    const float x0 = GameLayoutsGetCurGameXVar(0, 0) * w, x1 = GameLayoutsGetCurGameXVar(1, 0) * w;
    StdSetNCellsPosition(penguin_num_cells, stdLeftX, stdTopY2, x1, 0, 0);
    StdSetNFoundationsPosition(4, 13, stdRightX, stdTopY2, 0, 0.1f * h, 0, 1, 1);
    StdSetNTableausPosition(penguin_num_tableaus, stdLeftX, stdTopY2Low, x0, 0);
    StdSetDeckPosition(stdRightX, stdBottomY2, 0, 0);
    FinishGameSetup();
    return true;
}

char GenClass::PenguinDealSetup(int, int, char)
{
    _Deal &deal = gen.deal;
    const CardGroup &deck = gen.deck;
    if (!gen.inited || !deal.group.card || deal.group.num_cards <= 0 ||
        deck.num_cards < deal.group.num_cards || gen.vars.numTableaus <= 0)
        return false;
    const int beak = deck.card[deck.num_cards - 1].rank;
    int foundation = 0, t = 0;
    for (int k = 0; k < deal.group.num_cards && k < GEN_MAX_CARDS; k++)
    {
        const int rank = deck.card[deck.num_cards - 1 - k].rank;
        deal.group.card[k].face_up = 1;
        if (k > 0 && rank == beak && foundation < 3)
        {
            deal.place[k] = GEN_SET_FOUNDATION + foundation++;
            continue;
        }
        deal.place[k] = GEN_SET_TABLEAU + t;
        t = (t + 1) % gen.vars.numTableaus;
    }
    return true;
}
