// The clock games: Grandfather's Clock's starting cards, wrapped foundations and win; Clock's
// deal, the turned card going under the pile of its hour, the fourth king ending the game and
// the score; the clock-face angles.

#include <cmath>

#include "tests/rules/FamilyBoard.h"

namespace
{
class ClockTest : public FamilyBoard
{
protected:
    // Plays the card on top of a fan onto the fan of its rank, as a press and a release.
    bool PlayTop(int fan)
    {
        const Card *top = Top(300 + fan);
        if (!top)
            return false;
        return Move(300 + fan, Count(300 + fan) - 1, 300 + top->rank - 1);
    }
};
} // namespace

TEST_F(ClockTest, HourAnglesCarryTheirCorrectionsAndWrap)
{
    Start("CLOC", 1);
    const float step = 6.2831855f / 12;
    struct Case
    {
        int hour;
        float angle;
    } cases[] = {
        {12, 12 * step},
        {3, 3 * step},
        {1, step - 0.061086524f},
        {7, 7 * step - 0.061086524f},
        {5, 5 * step + 0.061086524f},
        {11, 11 * step + 0.061086524f},
        {2, 2 * step - 0.02617994f},
        {8, 8 * step - 0.02617994f},
        {4, 4 * step + 0.02617994f},
        {10, 10 * step + 0.02617994f},
        {13, step - 0.061086524f}, // above 12 is brought down
        {0, 12 * step},            // below 1 is brought up
        {-1, 11 * step + 0.061086524f},
    };
    for (auto &c : cases)
        EXPECT_FLOAT_EQ(g->ClockHourAngle(c.hour), c.angle) << c.hour;
}

TEST_F(ClockTest, GrandfathersClockStartsTwelveFoundationsFromItsClockCards)
{
    Start("GRCL", 17);
    const int starts[12][2] = {{CARDS_SUIT_HEARTS, 9},   {CARDS_SUIT_SPADES, 10},  {CARDS_SUIT_DIAMONDS, 11},
                               {CARDS_SUIT_CLUBS, 12},   {CARDS_SUIT_HEARTS, 13},  {CARDS_SUIT_SPADES, 2},
                               {CARDS_SUIT_DIAMONDS, 3}, {CARDS_SUIT_CLUBS, 4},    {CARDS_SUIT_HEARTS, 5},
                               {CARDS_SUIT_SPADES, 6},   {CARDS_SUIT_DIAMONDS, 7}, {CARDS_SUIT_CLUBS, 8}};
    const _GenVars &v = g->gen.vars;
    EXPECT_EQ(v.numFoundations, 12);
    EXPECT_EQ(v.numTableaus, 8);
    EXPECT_EQ(v.ranksWrap, 1);
    EXPECT_EQ(v.quickMoveFoundationsFirst, 1);
    for (int f = 0; f < 12; f++)
    {
        ASSERT_EQ(Count(10 + f), 1) << f;
        EXPECT_EQ(Top(10 + f)->suit, starts[f][0]) << f;
        EXPECT_EQ(Top(10 + f)->rank, starts[f][1]) << f;
        EXPECT_EQ(Pile(10 + f)->max_cards, f >= 1 && f <= 4 ? 5 : 4) << f;
    }
    int inTableaus = 0;
    for (int t = 0; t < 8; t++)
    {
        inTableaus += Count(200 + t);
        EXPECT_EQ(FaceDown(200 + t), 0) << t;
    }
    EXPECT_EQ(inTableaus, 40);
    EXPECT_EQ(Count(200), 5);
    ExpectSoundDeal();
}

TEST_F(ClockTest, GrandfathersClockFoundationsWrapToTheirHourAndFillToWin)
{
    Start("GRCL", 17);
    ClearBoard();
    // The king of hearts at four o'clock continues with the ace of hearts.
    Lay(14, {{CARDS_SUIT_HEARTS, 13}});
    Lay(200, {{CARDS_SUIT_SPADES, 3}, {CARDS_SUIT_HEARTS, 1}});
    EXPECT_TRUE(Move(200, 1, 14));
    EXPECT_EQ(Count(14), 2);
    // Nine o'clock (six of spades) is full at the nine.
    Lay(19, {{CARDS_SUIT_SPADES, 6}, {CARDS_SUIT_SPADES, 7}, {CARDS_SUIT_SPADES, 8}, {CARDS_SUIT_SPADES, 9}});
    Lay(201, {{CARDS_SUIT_SPADES, 10}});
    EXPECT_FALSE(Move(201, 0, 19));
    // Tableaus build down regardless of suit, one card at a time.
    Lay(202, {{CARDS_SUIT_CLUBS, 4}});
    EXPECT_TRUE(Move(200, 0, 202));
    EXPECT_FALSE(g->IsGameOver());
    // Every foundation full wins.
    ClearBoard();
    for (int f = 0; f < 12; f++)
    {
        CardGroup *p = Pile(10 + f);
        for (int i = 0; i < (f >= 1 && f <= 4 ? 5 : 4); i++)
            p->AddNewCard(1, CARDS_SUIT_CLUBS, 1 + i, 0, 1);
    }
    g->StdAutoplay(0, 0, 0);
    EXPECT_TRUE(g->IsGameOver());
}

TEST_F(ClockTest, ClockDealsThirteenFacedownPilesWithTheLastCardShowing)
{
    Start("CLOC", 3);
    EXPECT_EQ(g->gen.vars.numFans, 13);
    for (int f = 0; f < 13; f++)
    {
        EXPECT_EQ(Count(300 + f), 4) << f;
        EXPECT_EQ(FaceDown(300 + f), f == 12 ? 3 : 4) << f;
    }
    EXPECT_EQ(g->clockLastPlacedFan, -1);
    EXPECT_EQ(g->ClockScore(), 0);
    ExpectSoundDeal();
}

TEST_F(ClockTest, ATurnedCardGoesUnderThePileOfItsHourWhichThenTurnsItsTop)
{
    Start("CLOC", 3);
    ClearBoard();
    Lay(312, {{CARDS_SUIT_CLUBS, 2, 0}, {CARDS_SUIT_HEARTS, 7}});
    Lay(306, {{CARDS_SUIT_SPADES, 1, 0}, {CARDS_SUIT_DIAMONDS, 9, 0}, {CARDS_SUIT_CLUBS, 11, 0}});
    Lay(302, {{CARDS_SUIT_SPADES, 5, 0}});
    // Only the pile at seven o'clock takes the seven.
    EXPECT_FALSE(Move(312, 1, 302));
    EXPECT_EQ(Count(312), 2);
    EXPECT_TRUE(Move(312, 1, 306));
    ASSERT_EQ(Count(306), 4);
    EXPECT_EQ(Pile(306)->card[0].rank, 7);
    EXPECT_EQ(Pile(306)->card[0].suit, CARDS_SUIT_HEARTS);
    EXPECT_TRUE(Pile(306)->card[0].face_up);
    EXPECT_EQ(Top(306)->rank, 11);
    EXPECT_TRUE(Top(306)->face_up);
    EXPECT_EQ(g->clockLastPlacedFan, -1);
    // The jack goes under the pile at eleven; the face-down cards are not picked up.
    EXPECT_FALSE(Move(306, 2, 310));
    EXPECT_TRUE(PlayTop(6));
    EXPECT_EQ(Count(310), 1);
    EXPECT_TRUE(Top(310)->face_up);
    // The next card to turn is the receiving pile's, not the nine left on seven o'clock.
    EXPECT_EQ(Top(306)->rank, 9);
    EXPECT_FALSE(Top(306)->face_up);
    EXPECT_FALSE(Event(306, 2, 1));
}

TEST_F(ClockTest, TheFourthKingEndsTheGameAndFourOfAKindScore)
{
    Start("CLOC", 3);
    ClearBoard();
    Lay(312, {{CARDS_SUIT_HEARTS, 13},
              {CARDS_SUIT_SPADES, 13},
              {CARDS_SUIT_DIAMONDS, 13},
              {CARDS_SUIT_CLUBS, 13}});
    // The centre's four kings cannot be picked up.
    EXPECT_FALSE(Event(312, 3, 1));
    EXPECT_EQ(Count(312), 4);
    // A fourth king showing on an hour's pile moves to the centre.
    ClearBoard();
    Lay(312, {{CARDS_SUIT_HEARTS, 13}, {CARDS_SUIT_SPADES, 13}, {CARDS_SUIT_DIAMONDS, 13}});
    Lay(304, {{CARDS_SUIT_HEARTS, 2, 0}, {CARDS_SUIT_CLUBS, 13}});
    g->ClockAutoplay(0, 0, 0);
    world.FinishAllAnimations();
    EXPECT_EQ(Count(312), 4);
    EXPECT_EQ(Count(304), 1);
    EXPECT_FALSE(g->IsGameOver());

    ClearBoard();
    for (int f = 0; f < 12; f++)
        for (int s = 0; s < 4; s++)
            Pile(300 + f)->AddNewCard(f != 5 || s != 3, s, f + 1, 0, 1);
    EXPECT_EQ(g->ClockScore(), 1100);
    g->ClockAutoplay(0, 0, 0);
    EXPECT_FALSE(g->IsGameOver());
    Pile(305)->card[3].face_up = 1;
    EXPECT_EQ(g->ClockScore(), 1200);
    g->ClockAutoplay(0, 0, 0);
    EXPECT_TRUE(g->IsGameOver());
}

TEST_F(ClockTest, ACardTurnedOntoACompleteHourStillGoesToItsOwnHour)
{
    Start("CLOC", 3);
    ClearBoard();
    // Three o'clock holds its four threes with a jack turned on them: the jack goes to eleven.
    Lay(302, {{CARDS_SUIT_HEARTS, 3},
              {CARDS_SUIT_SPADES, 3},
              {CARDS_SUIT_DIAMONDS, 3},
              {CARDS_SUIT_CLUBS, 3},
              {CARDS_SUIT_CLUBS, 11}});
    Lay(310, {{CARDS_SUIT_SPADES, 1, 0}, {CARDS_SUIT_HEARTS, 5, 0}});
    EXPECT_TRUE(PlayTop(2));
    EXPECT_EQ(Count(302), 4);
    EXPECT_EQ(Count(310), 3);
    EXPECT_EQ(Pile(310)->card[0].rank, 11);
    // The complete hour keeps its four.
    EXPECT_FALSE(Event(302, 3, 1));
    EXPECT_EQ(Count(302), 4);
}
