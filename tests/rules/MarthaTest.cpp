// The Martha family: the aces land on the foundations during the deal and the other cards form
// four alternating rows; tableaus build down in alternating colours, an empty one takes a
// single card only.

#include "tests/rules/FamilyBoard.h"

namespace
{
class MarthaTest : public FamilyBoard
{
};
} // namespace

TEST_F(MarthaTest, AcesLandOnTheirFoundationsAndTheRestFormFourAlternatingRows)
{
    for (int seed : {1, 2, 99})
    {
        SCOPED_TRACE(seed);
        Start("MART", seed);
        ExpectSoundDeal();
        for (int s = 0; s < 4; s++)
        {
            ASSERT_GE(Count(10 + s), 1) << s;
            EXPECT_EQ(g->gen.foundations[s].card[0].rank, 1);
            EXPECT_EQ(g->gen.foundations[s].card[0].suit, s);
        }
        for (int t = 0; t < 12; t++)
        {
            CardGroup *p = Pile(200 + t);
            ASSERT_EQ(p->num_cards, 4) << t;
            for (int i = 0; i < 4; i++)
                EXPECT_EQ(p->card[i].face_up, i % 2 == 1) << t << " " << i;
        }
    }
}

TEST_F(MarthaTest, EmptyTableauTakesASingleCardOnly)
{
    Start("MART", 1);
    ClearBoard();
    Lay(200, {{0, 9}, {1, 8}});
    Lay(202, {{2, 10}});
    EXPECT_FALSE(Move(200, 0, 201)) << "a run of two onto the empty tableau";
    EXPECT_TRUE(Move(200, 1, 201));
    EXPECT_FALSE(Move(200, 0, 202)) << "a red nine onto a red ten";
}
