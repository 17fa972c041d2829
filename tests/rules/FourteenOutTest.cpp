// The Fourteen Out family: the deal to twelve fans and the discarding of two top cards of
// different fans whose ranks add up to fourteen.

#include "tests/rules/FamilyBoard.h"

namespace
{
// The tests deal the game to fans 300 to 311, or clear the board and lay single fans, then drop
// one top card on another. A pair that adds up to fourteen leaves both fans for pile 10, and any
// other drop changes nothing.
class FourteenOutTest : public FamilyBoard
{
};
} // namespace

TEST_F(FourteenOutTest, DealsTheWholeDeckFaceUpToTwelveFans)
{
    Start("FRTO", 2);
    ExpectSoundDeal();
    for (int f = 0; f < 12; f++)
    {
        // Four fans of 5 and eight of 4 make 52 cards.
        EXPECT_EQ(Count(300 + f), f < 4 ? 5 : 4) << f;
        EXPECT_EQ(FaceDown(300 + f), 0) << f;
    }
    EXPECT_EQ(g->gen.vars.deckInPlay, 0);
}

TEST_F(FourteenOutTest, TwoTopCardsAddingUpToFourteenAreDiscarded)
{
    struct Case
    {
        int rankA, rankB;
        bool discarded;
    } cases[] = {{12, 2, true}, {13, 1, true}, {1, 13, true}, {7, 7, true}, {8, 5, false}, {13, 13, false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rankA) + " on " + std::to_string(c.rankB));
        Start("FRTO", 2);
        ClearBoard();
        Lay(300, {{0, 4}, {1, c.rankA}});
        Lay(305, {{2, c.rankB}});
        // The result is judged by the piles: 12 on 2 removes both cards, while 8 on 5 makes 13 and
        // leaves them.
        Move(300, 1, 305);
        EXPECT_EQ(Count(10), c.discarded ? 2 : 0);
        EXPECT_EQ(Count(305), c.discarded ? 0 : 1);
        EXPECT_EQ(Count(300), c.discarded ? 1 : 2);
    }
}

TEST_F(FourteenOutTest, NeitherTheOwnFanNorAnEmptyFanTakesACard)
{
    Start("FRTO", 2);
    ClearBoard();
    // Two sevens add up to fourteen, so only their shared fan rules them out.
    Lay(300, {{0, 7}, {1, 7}});
    EXPECT_FALSE(Move(300, 1, 300));
    EXPECT_EQ(Count(300), 2);
    EXPECT_FALSE(Move(300, 1, 301));
    EXPECT_EQ(Count(301), 0);
    EXPECT_EQ(Count(10), 0);
}

TEST_F(FourteenOutTest, TheLastPairWins)
{
    Start("FRTO", 2);
    ClearBoard();
    // With 50 cards already discarded, the 8 and the 6 complete the 52.
    for (int i = 0; i < 50; i++)
        Pile(10)->AddNewCard(1, i % 4, i % 13 + 1, 0, 1);
    Lay(302, {{0, 6}});
    Lay(307, {{1, 8}});
    Move(307, 0, 302);
    EXPECT_EQ(Count(10), 52);
    EXPECT_TRUE(g->gen.gameOver);
}
