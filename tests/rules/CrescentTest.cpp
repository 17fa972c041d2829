// Crescent: the deal with an ace and a king of every suit on the foundations, building up or
// down in suit on the piles, foundations up from the aces and down from the kings, and the
// three rotations of the stock.

#include "tests/rules/FamilyBoard.h"

namespace
{
class CrescentTest : public FamilyBoard
{
protected:
    void SetUp() override { Start("CRES", 9); }
    // A click on the stock with nothing held.
    char Rotate()
    {
        g->currentPlace = GEN_SET_DECK;
        g->currentCardIndex = -1;
        const char answer = g->CresentSelection(0, 0, 0);
        world.FinishAllAnimations();
        return answer;
    }
};
} // namespace

TEST_F(CrescentTest, DealsSixCardsToEachPileAndAnAceAndKingOfEverySuitToTheFoundations)
{
    const _GenVars &v = g->gen.vars;
    EXPECT_EQ(v.numCards, 104);
    EXPECT_EQ(v.numTableaus, 16);
    EXPECT_EQ(v.numFoundations, 8);
    EXPECT_EQ(v.familyCounter, 3);
    EXPECT_EQ(Count(400), 0);
    for (int s = 0; s < 4; s++)
    {
        ASSERT_EQ(Count(10 + s), 1) << s;
        EXPECT_EQ(Top(10 + s)->suit, s);
        EXPECT_EQ(Top(10 + s)->rank, 1);
        ASSERT_EQ(Count(14 + s), 1) << s;
        EXPECT_EQ(Top(14 + s)->suit, s);
        EXPECT_EQ(Top(14 + s)->rank, 13);
        EXPECT_EQ(Pile(10 + s)->space_rank, 1);
        EXPECT_EQ(Pile(14 + s)->space_rank, 13);
    }
    for (int t = 0; t < 16; t++)
    {
        EXPECT_EQ(Count(200 + t), 6) << t;
        EXPECT_EQ(FaceDown(200 + t), 0) << t;
    }
    ExpectSoundDeal();
}

TEST_F(CrescentTest, PilesBuildUpOrDownInSuitAndAnEmptyPileStaysEmpty)
{
    ClearBoard();
    Lay(200, {{CARDS_SUIT_SPADES, 7}});
    Lay(201, {{CARDS_SUIT_SPADES, 8}});
    Lay(202, {{CARDS_SUIT_SPADES, 9}});
    Lay(203, {{CARDS_SUIT_HEARTS, 6}});
    Lay(204, {{CARDS_SUIT_CLUBS, 1}});
    Lay(205, {{CARDS_SUIT_CLUBS, 13}});
    EXPECT_FALSE(Move(203, 0, 200)); // another suit
    EXPECT_TRUE(Move(201, 0, 200));  // one up
    EXPECT_TRUE(Move(202, 0, 200));  // and down again
    EXPECT_FALSE(Move(203, 0, 201)); // nothing on an empty pile
    EXPECT_EQ(Count(201), 0);
    // Ranks wrap: an ace goes on a king of its suit.
    EXPECT_TRUE(Move(204, 0, 205));
    EXPECT_EQ(Count(205), 2);
}

TEST_F(CrescentTest, FoundationsBuildUpFromTheAcesAndDownFromTheKings)
{
    ClearBoard();
    Lay(10, {{CARDS_SUIT_HEARTS, 1}});
    Lay(14, {{CARDS_SUIT_HEARTS, 13}});
    Lay(200, {{CARDS_SUIT_HEARTS, 2}});
    Lay(201, {{CARDS_SUIT_HEARTS, 12}});
    EXPECT_FALSE(Move(201, 0, 10));
    EXPECT_FALSE(Move(200, 0, 14));
    EXPECT_TRUE(Move(200, 0, 10));
    EXPECT_TRUE(Move(201, 0, 14));
    // The aces' row takes only an ace into an empty space, the kings' row only a king.
    Lay(202, {{CARDS_SUIT_SPADES, 13}});
    Lay(203, {{CARDS_SUIT_SPADES, 1}});
    EXPECT_FALSE(Move(202, 0, 11));
    EXPECT_FALSE(Move(203, 0, 15));
    EXPECT_TRUE(Move(203, 0, 11));
    EXPECT_TRUE(Move(202, 0, 15));
}

TEST_F(CrescentTest, ThreeRotationsBringEachBottomCardToTheTop)
{
    ClearBoard();
    // Piles that cannot play to the foundations, so that autoplay leaves them alone.
    Lay(200, {{CARDS_SUIT_SPADES, 5}, {CARDS_SUIT_HEARTS, 9}, {CARDS_SUIT_CLUBS, 7}});
    Lay(201, {{CARDS_SUIT_DIAMONDS, 8}});
    Lay(202, {{CARDS_SUIT_CLUBS, 4}, {CARDS_SUIT_DIAMONDS, 6}});
    for (int round = 1; round <= 3; round++)
    {
        SCOPED_TRACE(round);
        const Card bottom0 = Pile(200)->card[0], bottom2 = Pile(202)->card[0];
        Rotate();
        EXPECT_EQ(g->gen.vars.familyCounter, 3 - round);
        EXPECT_EQ(Count(200), 3);
        EXPECT_EQ(Top(200)->suit, bottom0.suit);
        EXPECT_EQ(Top(200)->rank, bottom0.rank);
        EXPECT_EQ(Top(200)->user_data_1, 0);
        EXPECT_EQ(Top(202)->rank, bottom2.rank);
        EXPECT_EQ(Count(201), 1); // a single card is left alone
        EXPECT_EQ(Count(400), 0);
    }
    // Three turns of a pile of three bring it back to where it started.
    EXPECT_EQ(Pile(200)->card[0].rank, 5);
    EXPECT_EQ(Top(200)->rank, 7);
    // The fourth click does nothing.
    EXPECT_TRUE(Rotate());
    EXPECT_EQ(Top(200)->rank, 7);
    EXPECT_EQ(g->gen.vars.familyCounter, 0);
}

TEST_F(CrescentTest, ARotationWithNoPileOfTwoUsesItUpQuietly)
{
    ClearBoard();
    Lay(200, {{CARDS_SUIT_DIAMONDS, 8}});
    Rotate();
    EXPECT_EQ(g->gen.vars.familyCounter, 2);
    EXPECT_EQ(Count(200), 1);
    EXPECT_EQ(Count(400), 0);
}
