// The Accordion family: the deal to 52 piles, moves one or three places either way onto a pile
// of the same suit or rank, the closing up of emptied places, the score and the win.

#include "tests/rules/FamilyBoard.h"

namespace
{
class AccordionTest : public FamilyBoard
{
protected:
    // Pile i holds one card: suit i mod 4, rank i / 4 + 1.
    void LayPath(const char *code)
    {
        Start(code, 3);
        ClearBoard();
        g->gen.vars.numTableaus = 52;
        for (int i = 0; i < 52; i++)
            Lay(200 + i, {{i % 4, i / 4 + 1}});
    }
};
} // namespace

TEST_F(AccordionTest, DealsOneFaceUpCardToEachOfFiftyTwoPiles)
{
    for (const char *code : {"ACCO", "SPIR"})
    {
        SCOPED_TRACE(code);
        Start(code, 3);
        ExpectSoundDeal();
        for (int i = 0; i < 52; i++)
        {
            EXPECT_EQ(Count(200 + i), 1) << i;
            EXPECT_EQ(FaceDown(200 + i), 0) << i;
        }
        EXPECT_EQ(g->AccordionGetScore(), 0);
    }
}

TEST_F(AccordionTest, APileMovesOneOrThreePlacesEitherWayOntoASharedSuitOrRank)
{
    struct Case
    {
        int from, to;
        bool allowed;
    } cases[] = {
        {5, 4, true},  // same rank, one back
        {4, 5, true},  // one ahead
        {3, 0, true},  // same rank, three back
        {0, 3, true},  // three ahead
        {4, 8, false}, // same suit but four places
        {0, 2, false}, // two places
        {1, 4, false}, // three places, neither suit nor rank
        {8, 5, false}, // three back, neither
        {4, 1, false}, {12, 8, false}, {13, 16, false}, {17, 16, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " onto " + std::to_string(c.to));
        LayPath("ACCO");
        const int suit = c.from % 4, rank = c.from / 4 + 1;
        Move(200 + c.from, 0, 200 + c.to);
        ASSERT_EQ(g->gen.vars.numTableaus, c.allowed ? 51 : 52);
        // The moved card lies on the target, which has closed up by one place when it lay
        // after the emptied one.
        const int landed = c.allowed && c.to > c.from ? c.to - 1 : c.to;
        EXPECT_EQ(Count(200 + landed), c.allowed ? 2 : 1);
        EXPECT_EQ(Top(200 + landed)->suit == suit && Top(200 + landed)->rank == rank, c.allowed);
    }
}

TEST_F(AccordionTest, AnEmptiedPlaceIsClosedUpAtOnce)
{
    LayPath("SPIR");
    ASSERT_TRUE(Move(205, 0, 204));
    EXPECT_EQ(g->gen.vars.numTableaus, 51);
    EXPECT_EQ(Count(204), 2);
    EXPECT_EQ(Top(204)->suit, 1);
    // Pile 5 now holds what pile 6 held, and so on to the end.
    for (int i = 5; i < 51; i++)
    {
        ASSERT_EQ(Count(200 + i), 1) << i;
        EXPECT_EQ(Top(200 + i)->suit, (i + 1) % 4) << i;
        EXPECT_EQ(Top(200 + i)->rank, (i + 1) / 4 + 1) << i;
    }
    EXPECT_EQ(g->gen.tableaus[51].num_cards, 0);
    EXPECT_EQ(g->AccordionGetScore(), 520 - 510);
}

TEST_F(AccordionTest, TwoPilesWithoutAMatchAreStuckAndOnePileWins)
{
    Start("ACCO", 3);
    ClearBoard();
    g->gen.vars.numTableaus = 2;
    Lay(200, {{0, 5}, {2, 9}});
    Lay(201, {{1, 7}});
    EXPECT_FALSE(Move(201, 0, 200));
    EXPECT_FALSE(g->gen.gameOver);
    EXPECT_EQ(g->AccordionGetScore(), 500);
    Lay(201, {{3, 9}});
    EXPECT_TRUE(Move(201, 0, 200));
    EXPECT_EQ(g->gen.vars.numTableaus, 1);
    EXPECT_EQ(Count(200), 3);
    EXPECT_TRUE(g->gen.gameOver);
    EXPECT_EQ(g->AccordionGetScore(), 510);
}
