// The Osmosis family: the deal of Osmosis and Peek, the starting rank taken from the first
// foundation's card, and foundations that take only ranks the one above already holds.

#include "tests/rules/FamilyBoard.h"

namespace
{
// Checks the deal, the foundation rule and the stock of the two games. Fans start at pile 300,
// foundations at 10, the stock is 400 and the waste 500. The deal test reads the starting rank
// from the board, while the foundation test sets it by hand.
class OsmosisTest : public FamilyBoard
{
};
} // namespace

TEST_F(OsmosisTest, OsmosisShowsOnlyTheFanTopsPeekEveryCard)
{
    struct Case
    {
        const char *code;
        int faceDownPerFan;
    } cases[] = {{"OSMO", 3}, {"PEEK", 0}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.code);
        Start(c.code, 12);
        ExpectSoundDeal();
        for (int f = 0; f < 4; f++)
        {
            EXPECT_EQ(Count(300 + f), 4) << f;
            EXPECT_EQ(FaceDown(300 + f), c.faceDownPerFan) << f;
            EXPECT_TRUE(Top(300 + f)->face_up);
        }
        ASSERT_GE(Count(10), 1);
        EXPECT_EQ(g->gen.vars.baseRank, g->gen.foundations[0].card[0].rank);
        // The fans hold 16 of the 52 cards; the other 36 are counted together, wherever the deal
        // put them.
        EXPECT_EQ(Count(400) + Count(500) + Count(10) + Count(11) + Count(12) + Count(13), 36);
    }
}

TEST_F(OsmosisTest, AFoundationTakesOnlyRanksTheOneAboveHolds)
{
    Start("OSMO", 12);
    ClearBoard();
    // Clearing the board removed the dealt foundation card, so the starting rank is set to match
    // the seven laid next.
    g->SetBaseRank(7);
    Lay(10, {{0, 7}});
    Lay(300, {{1, 9}});
    Lay(301, {{0, 9}});
    Lay(302, {{1, 7}});
    Lay(303, {{2, 5}});
    EXPECT_FALSE(Move(303, 0, 11)) << "an empty foundation takes the starting rank only";
    EXPECT_TRUE(Move(302, 0, 11));
    // The same move succeeds below, once the nine of suit 0 lies on the first foundation.
    EXPECT_FALSE(Move(300, 0, 11)) << "no nine on the first foundation yet";
    EXPECT_FALSE(Move(300, 0, 10)) << "the first foundation's suit only";
    EXPECT_TRUE(Move(301, 0, 10)) << "any rank on the first foundation";
    EXPECT_TRUE(Move(300, 0, 11));
    EXPECT_EQ(Count(11), 2);
}

TEST_F(OsmosisTest, TheStockTurnsOverWithoutLimit)
{
    Start("PEEK", 12);
    ClearBoard();
    Lay(400, {{3, 2, 0}, {3, 3, 0}});
    // Two clicks turn the two cards and the third brings them back, so each round ends as it
    // began.
    for (int round = 0; round < 3; round++)
    {
        EXPECT_TRUE(ClickStock());
        EXPECT_TRUE(ClickStock());
        EXPECT_EQ(Count(500), 2);
        EXPECT_TRUE(ClickStock());
        EXPECT_EQ(Count(400), 2);
    }
}
