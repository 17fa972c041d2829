// The Monte Carlo family: the 5 x 5 deal, pairs of the same rank in neighbouring places, and the
// stock click that closes the gaps in order and fills the grid again.

#include "tests/rules/FamilyBoard.h"

namespace
{
// Plays pairs on a grid of five rows of five, piles 200 to 224 row by row, with the stock at 400
// and the discards at 600. Most tests start from LayGrid, which replaces the deal with known
// cards, so a move's result depends only on the two places chosen and the size of the stock.
class MonteCarloTest : public FamilyBoard
{
protected:
    // 25 cards of which only piles a and b share a rank (sevens); the stock holds n cards.
    void LayGrid(int a, int b, int n)
    {
        Start("MOCA", 6);
        ClearBoard();
        // Seven is left out, so only piles a and b can hold it.
        static const int ranks[12] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13};
        for (int i = 0; i < 25; i++)
        {
            if (i == a || i == b)
                Lay(200 + i, {{i == a ? 0 : 1, 7}});
            else
                Lay(200 + i, {{i / 12 + 1, ranks[i % 12]}});
        }
        CardGroup *deck = Pile(400);
        for (int i = 0; i < n; i++)
            deck->AddNewCard(0, 3, ranks[i % 12], 0, 1);
    }
};
} // namespace

TEST_F(MonteCarloTest, DealsTwentyFiveCardsFaceUp)
{
    Start("MOCA", 6);
    ExpectSoundDeal();
    for (int i = 0; i < 25; i++)
        EXPECT_EQ(Count(200 + i), 1) << i;
    EXPECT_EQ(Count(400), 27);
}

TEST_F(MonteCarloTest, PairsOfTheSameRankInNeighbouringPlacesAreDiscarded)
{
    // Places 4 and 5 differ by one but lie at the end of one row and the start of the next, so
    // they are no neighbours; 4 and 8 touch diagonally.
    struct Case
    {
        int a, b;
        bool neighbours;
    } cases[] = {{6, 12, true}, {12, 6, true},  {0, 1, true},  {0, 5, true},   {8, 2, true}, {24, 18, true},
                 {4, 5, false}, {9, 10, false}, {0, 2, false}, {0, 10, false}, {3, 9, true}, {4, 8, true}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.a) + " onto " + std::to_string(c.b));
        LayGrid(c.a, c.b, 0);
        Move(200 + c.a, 0, 200 + c.b);
        EXPECT_EQ(Count(600), c.neighbours ? 2 : 0);
        EXPECT_EQ(Count(200 + c.a), c.neighbours ? 0 : 1);
        EXPECT_EQ(Count(200 + c.b), c.neighbours ? 0 : 1);
    }
    LayGrid(6, 12, 0);
    Lay(213, {{2, 8}});
    EXPECT_FALSE(Move(207, 0, 213)) << "neighbours of different ranks";
}

TEST_F(MonteCarloTest, AStockClickClosesTheGapsInOrderThenFillsFromTheStock)
{
    LayGrid(0, 6, 5);
    Move(200, 0, 206);
    ASSERT_EQ(Count(600), 2);
    std::vector<std::pair<int, int>> rest;
    // Records the 23 cards left in grid order, the order they must keep once the gaps close.
    for (int i = 0; i < 25; i++)
        if (Count(200 + i))
            rest.push_back({Top(200 + i)->suit, Top(200 + i)->rank});
    ASSERT_EQ(rest.size(), 23u);
    EXPECT_TRUE(ClickStock());
    for (int i = 0; i < 23; i++)
    {
        ASSERT_EQ(Count(200 + i), 1) << i;
        EXPECT_EQ(Top(200 + i)->suit, rest[i].first) << i;
        EXPECT_EQ(Top(200 + i)->rank, rest[i].second) << i;
    }
    // The two places freed at the end take two of the five stock cards, leaving three.
    EXPECT_EQ(Count(223), 1);
    EXPECT_EQ(Count(224), 1);
    EXPECT_EQ(Count(400), 3);
    EXPECT_EQ(g->gen.vars.familyCounter, 1);
}

TEST_F(MonteCarloTest, TheGameIsWonWhenTheReserveHoldsEveryCard)
{
    LayGrid(0, 1, 0);
    for (int i = 2; i < 25; i++)
        Pile(200 + i)->num_cards = 0;
    CardGroup *reserve = Pile(600);
    // With the last pair these make 52. The number is what counts here, as the fillers include the
    // same two sevens.
    for (int i = 0; i < 50; i++)
        reserve->AddNewCard(1, i % 4, i % 13 + 1, 0, 1);
    Move(200, 0, 201);
    EXPECT_EQ(Count(600), 52);
    EXPECT_TRUE(g->gen.gameOver);
}
