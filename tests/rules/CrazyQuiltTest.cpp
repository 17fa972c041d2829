// The Crazy Quilt family: the aces and kings dealt to their foundations, the quilt card that may
// be taken only with a long side free, the waste built up or down in suit, and the one redeal.

#include "tests/rules/FamilyBoard.h"

namespace
{
class CrazyQuiltTest : public FamilyBoard
{
protected:
    // Every quilt place holds a card.
    void LayQuilt()
    {
        Start("CRQU", 9);
        ClearBoard();
        for (int n = 0; n < 64; n++)
            Lay(300 + n, {{n % 4, n % 11 + 2}});
    }
    bool Free(int n) { return g->CrazyQuiltPickupAndDropCustomRuleCB(300 + n, 0, 0, 0, -1, -1, 1); }
};
} // namespace

TEST_F(CrazyQuiltTest, TheDealPutsAnAceAndAKingOfEachSuitOnTheFoundations)
{
    for (int seed : {9, 10, 11})
    {
        SCOPED_TRACE(seed);
        Start("CRQU", seed);
        ExpectSoundDeal();
        for (int s = 0; s < 4; s++)
        {
            ASSERT_EQ(Count(10 + s), 1);
            EXPECT_EQ(Top(10 + s)->suit, s);
            EXPECT_EQ(Top(10 + s)->rank, 1);
            ASSERT_EQ(Count(14 + s), 1);
            EXPECT_EQ(Top(14 + s)->suit, s);
            EXPECT_EQ(Top(14 + s)->rank, 13);
        }
        for (int n = 0; n < 64; n++)
            EXPECT_EQ(Count(300 + n), 1) << n;
        EXPECT_EQ(Count(400), 32);
        // Every other quilt card lies across.
        EXPECT_NE(g->gen.fans[0].angle, 0);
        EXPECT_EQ(g->gen.fans[1].angle, 0);
        EXPECT_NE(g->gen.fans[9].angle, 0);
    }
}

TEST_F(CrazyQuiltTest, AQuiltCardIsFreeWhenALongSideIsFree)
{
    LayQuilt();
    struct Case
    {
        int n;
        bool free;
    } fromTheStart[] = {{0, true},   {7, true},   {56, true},  {63, true}, {3, true},
                        {16, true},  {31, true},  {59, false}, {9, false}, {11, false},
                        {18, false}, {19, false}, {36, false}};
    for (const Case &c : fromTheStart)
        EXPECT_EQ(Free(c.n), c.free) << c.n;

    // A card across in column 3 (place 11): the card above gone is not enough, the left or the
    // right neighbour gone is.
    Pile(303)->num_cards = 0;
    EXPECT_FALSE(Free(11));
    Pile(310)->num_cards = 0;
    EXPECT_TRUE(Free(11));
    LayQuilt();
    Pile(312)->num_cards = 0;
    EXPECT_TRUE(Free(11));
    // An upright card (place 19) frees with the card above or below gone, not a side one.
    LayQuilt();
    Pile(318)->num_cards = 0;
    EXPECT_FALSE(Free(19));
    Pile(327)->num_cards = 0;
    EXPECT_TRUE(Free(19));
}

TEST_F(CrazyQuiltTest, TheWasteTakesOneRankUpOrDownInSuitAndNothingWhenEmpty)
{
    struct Case
    {
        int suit, rank;
        bool taken;
    } cases[] = {{0, 6, true}, {0, 4, true}, {1, 6, false}, {0, 7, false}, {0, 5, false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.suit) + "/" + std::to_string(c.rank));
        LayQuilt();
        Lay(500, {{0, 5}});
        Lay(300, {{c.suit, c.rank}});
        EXPECT_EQ(Move(300, 0, 500), c.taken);
    }
    LayQuilt();
    EXPECT_FALSE(Move(300, 0, 500));
    EXPECT_EQ(Count(300), 1);
}

TEST_F(CrazyQuiltTest, TheStockIsTurnedOverOnceOnly)
{
    LayQuilt();
    Lay(400, {{1, 9, 0}, {2, 9, 0}});
    EXPECT_TRUE(ClickStock());
    EXPECT_TRUE(ClickStock());
    EXPECT_EQ(Count(500), 2);
    EXPECT_TRUE(ClickStock()) << "the redeal";
    EXPECT_EQ(Count(400), 2);
    EXPECT_EQ(g->gen.vars.familyCounter, 0);
    EXPECT_TRUE(ClickStock());
    EXPECT_TRUE(ClickStock());
    EXPECT_TRUE(ClickStock());
    EXPECT_EQ(Count(400), 0) << "no second redeal";
    EXPECT_EQ(Count(500), 2);
}
