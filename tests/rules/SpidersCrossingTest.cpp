// Spiders Crossing and its triple-deck form: the deal with the next cards face up in the
// cells, the stock click that empties the cells onto the tableaus and refills them, cards
// played straight from a cell, and complete runs leaving for the foundations.

#include "tests/rules/FamilyBoard.h"

namespace
{
class SpidersCrossingTest : public FamilyBoard
{
protected:
    void AddSuitRun(int place, int suit)
    {
        CardGroup *p = Pile(place);
        for (int r = 13; r >= 1; r--)
            p->AddNewCard(1, suit, r, 0, 1);
    }
};
} // namespace

TEST_F(SpidersCrossingTest, DealsTheTableausFaceDownAndTheCellsFaceUp)
{
    struct Case
    {
        const char *code;
        int cards, tableaus, cells, foundations, left, firstTableau, lastTableau;
    } cases[] = {
        {"SPCO", 104, 9, 9, 8, 36, 7, 6},
        {"SCTD", 156, 11, 11, 12, 77, 7, 6},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.code);
        Start(c.code, 5);
        const _GenVars &v = g->gen.vars;
        EXPECT_EQ(v.numCards, c.cards);
        EXPECT_EQ(v.numTableaus, c.tableaus);
        EXPECT_EQ(v.numCells, c.cells);
        EXPECT_EQ(v.numFoundations, c.foundations);
        EXPECT_EQ(v.baseRank, 0);
        EXPECT_EQ(Count(400), c.left);
        EXPECT_EQ(Count(200), c.firstTableau);
        EXPECT_EQ(Count(200 + c.tableaus - 1), c.lastTableau);
        for (int t = 0; t < c.tableaus; t++)
        {
            EXPECT_EQ(FaceDown(200 + t), Count(200 + t) - 1) << t;
            EXPECT_TRUE(Top(200 + t)->face_up) << t;
        }
        for (int k = 0; k < c.cells; k++)
        {
            EXPECT_EQ(Count(100 + k), 1) << k;
            EXPECT_TRUE(Top(100 + k)->face_up) << k;
        }
        ExpectSoundDeal();
    }
}

TEST_F(SpidersCrossingTest, AStockClickEmptiesTheCellsOntoTheTableausAndRefillsThem)
{
    Start("SPCO", 5);
    int before[9];
    Card cellCard[9];
    for (int k = 0; k < 9; k++)
    {
        before[k] = Count(200 + k);
        cellCard[k] = *Top(100 + k);
    }
    // The first cell's card is played before the click: the click starts at the second.
    Pile(200)->AddCard(Top(100), 0, 1, 1);
    Pile(100)->num_cards = 0;
    before[0]++;
    ASSERT_TRUE(ClickStock());
    EXPECT_EQ(Count(200), before[0]);
    for (int k = 1; k < 9; k++)
    {
        EXPECT_EQ(Count(200 + k), before[k] + 1) << k;
        EXPECT_EQ(Top(200 + k)->suit, cellCard[k].suit) << k;
        EXPECT_EQ(Top(200 + k)->rank, cellCard[k].rank) << k;
    }
    for (int k = 0; k < 9; k++)
    {
        EXPECT_EQ(Count(100 + k), 1) << k;
        EXPECT_TRUE(Top(100 + k)->face_up) << k;
    }
    EXPECT_EQ(Count(400), 27);
    EXPECT_TRUE(g->CardsDoIntegrityCheck("after a stock click"));

    // Three more clicks spend the stock; the next click still empties the cells.
    for (int i = 0; i < 3; i++)
        ASSERT_TRUE(ClickStock()) << i;
    EXPECT_EQ(Count(400), 0);
    for (int k = 0; k < 9; k++)
        EXPECT_EQ(Count(100 + k), 1) << k;
    ASSERT_TRUE(ClickStock());
    for (int k = 0; k < 9; k++)
        EXPECT_EQ(Count(100 + k), 0) << k;
    EXPECT_FALSE(ClickStock());
    EXPECT_TRUE(g->CardsDoIntegrityCheck("stock spent"));
}

TEST_F(SpidersCrossingTest, AStockClickWithEmptyCellsDealsIntoThemAtOnce)
{
    Start("SCTD", 5);
    for (int k = 0; k < 11; k++)
        Pile(100 + k)->num_cards = 0;
    Pile(400)->num_cards = 5;
    ASSERT_TRUE(ClickStock());
    for (int k = 0; k < 11; k++)
        EXPECT_EQ(Count(100 + k), k < 5 ? 1 : 0) << k;
    EXPECT_EQ(Count(400), 0);
}

TEST_F(SpidersCrossingTest, CellCardsPlayOntoTableausButNothingGoesIntoACell)
{
    Start("SPCO", 5);
    ClearBoard();
    Lay(100, {{CARDS_SUIT_CLUBS, 6}});
    Lay(101, {{CARDS_SUIT_DIAMONDS, 3}});
    Lay(200, {{CARDS_SUIT_HEARTS, 7}});
    Lay(201, {{CARDS_SUIT_SPADES, 2}});
    EXPECT_FALSE(Move(101, 0, 200)); // not one rank lower
    EXPECT_TRUE(Move(100, 0, 200));
    EXPECT_EQ(Count(200), 2);
    EXPECT_EQ(Count(100), 0);
    // An emptied cell takes nothing back.
    EXPECT_FALSE(Move(201, 0, 100));
    EXPECT_EQ(Count(100), 0);
    // An empty tableau takes any card.
    EXPECT_TRUE(Move(101, 0, 202));
}

TEST_F(SpidersCrossingTest, CompleteRunsLeaveForTheFirstEmptyFoundationAndTheLastOneWins)
{
    Start("SPCO", 5);
    ClearBoard();
    Lay(203, {{CARDS_SUIT_CLUBS, 4, 0}});
    AddSuitRun(203, CARDS_SUIT_SPADES);
    // A run broken by a card of another suit stays.
    AddSuitRun(204, CARDS_SUIT_HEARTS);
    Pile(204)->card[5].suit = CARDS_SUIT_DIAMONDS;
    Lay(10, {{CARDS_SUIT_DIAMONDS, 13}});
    g->SpidersCrossingAutoplay(0, 0, 0);
    world.FinishAllAnimations();
    EXPECT_EQ(Count(11), 13);
    EXPECT_EQ(Count(203), 1);
    EXPECT_TRUE(Top(203)->face_up);
    EXPECT_EQ(Count(204), 13);
    EXPECT_FALSE(g->IsGameOver());
    for (int f = 2; f < 7; f++)
        Lay(10 + f, {{CARDS_SUIT_DIAMONDS, 13}});
    AddSuitRun(205, CARDS_SUIT_CLUBS);
    g->SpidersCrossingAutoplay(0, 0, 0);
    world.FinishAllAnimations();
    EXPECT_EQ(Count(17), 13);
    EXPECT_TRUE(g->IsGameOver());
}
