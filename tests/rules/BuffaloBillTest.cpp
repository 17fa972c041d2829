// The Buffalo Bill family: the deal to 26 fans, the king spaces of the down foundations, and
// that fan cards go to cells and foundations but never onto another fan.

#include "tests/rules/FamilyBoard.h"

namespace
{
class BuffaloBillTest : public FamilyBoard
{
};
} // namespace

TEST_F(BuffaloBillTest, DealsFourCardsFaceUpToEachOfTwentySixFans)
{
    Start("BUBI", 11);
    ExpectSoundDeal();
    EXPECT_EQ(g->gen.vars.numFans, 26);
    EXPECT_EQ(g->gen.vars.numCells, 8);
    EXPECT_EQ(g->gen.vars.numFoundations, 8);
    for (int f = 0; f < 26; f++)
    {
        EXPECT_EQ(Count(300 + f), 4) << f;
        EXPECT_EQ(FaceDown(300 + f), 0) << f;
    }
    for (int f = 4; f < 8; f++)
        EXPECT_EQ(g->gen.foundations[f].space_rank, 13) << f;
}

TEST_F(BuffaloBillTest, FanCardsGoToCellsAndFoundationsButNeverOntoAFan)
{
    Start("BUBI", 11);
    ClearBoard();
    Lay(300, {{0, 9}, {1, 5}});
    Lay(301, {{0, 7}, {2, 6}});
    Lay(302, {{3, 1}});
    EXPECT_FALSE(Move(300, 1, 301)) << "a five onto a six of the other colour, but on a fan";
    EXPECT_EQ(Count(300), 2);
    EXPECT_EQ(Count(301), 2);
    EXPECT_TRUE(Move(300, 1, 100));
    EXPECT_EQ(Top(100)->rank, 5);
    EXPECT_FALSE(Move(301, 1, 100)) << "a cell holds one card";
    EXPECT_TRUE(Move(302, 0, 10));
    EXPECT_EQ(Count(10), 1);
}
