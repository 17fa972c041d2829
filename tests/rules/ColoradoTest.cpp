// The Colorado family: twenty tableaus built only from the waste, emptied tableaus and the waste
// refilled without a click, and clicks that send the waste card to a foundation.

#include "tests/rules/FamilyBoard.h"

namespace
{
// Checks the deal, then works from a neutral table on which no tableau card can go up, so that a
// change in a pile comes from the move or click under test. Event runs autoplay after a used
// event, and the refills are looked for once that has finished.
class ColoradoTest : public FamilyBoard
{
protected:
    // Every tableau holds a card no foundation can take.
    void LayTableaus()
    {
        Start("COLR", 13);
        ClearBoard();
        // Ranks stay between 6 and 8, while empty foundations start at 1 or 13; tableau 5, for
        // example, gets the eight of spades.
        for (int t = 0; t < 20; t++)
            Lay(200 + t, {{t % 4, 6 + t % 3}});
    }
};
} // namespace

TEST_F(ColoradoTest, DealsTwentyCardsAndTurnsTheFirstStockCard)
{
    Start("COLR", 13);
    ExpectSoundDeal();
    for (int t = 0; t < 20; t++)
        EXPECT_GE(Count(200 + t), 1) << t;
    EXPECT_EQ(Count(500), 1) << "the waste is filled from the stock";
    for (int f = 0; f < 8; f++)
        EXPECT_EQ(g->gen.foundations[f].space_rank, f < 4 ? 1 : 13);
}

TEST_F(ColoradoTest, OnlyWasteCardsGoOntoTableaus)
{
    LayTableaus();
    Lay(500, {{3, 2}});
    EXPECT_FALSE(Move(200, 0, 201)) << "a tableau card onto another tableau";
    EXPECT_EQ(Count(201), 1);
    EXPECT_TRUE(Move(500, 0, 201)) << "any waste card, in any order";
    EXPECT_EQ(Count(201), 2);
}

TEST_F(ColoradoTest, AnEmptiedTableauAndTheWasteAreRefilledWithoutAClick)
{
    LayTableaus();
    // The queen of clubs goes down onto its king and empties 203. The two tens differ in suit to
    // show the order of the refills: the waste's spade lands on 203, then the stock's heart
    // becomes the waste card.
    Lay(17, {{3, 13}});
    Lay(203, {{3, 12}});
    Lay(500, {{1, 10}});
    Lay(400, {{0, 10, 0}});
    EXPECT_TRUE(Move(203, 0, 17));
    ASSERT_EQ(Count(203), 1);
    EXPECT_EQ(Top(203)->rank, 10);
    EXPECT_EQ(Top(203)->suit, 1);
    EXPECT_EQ(Count(400), 0);
    ASSERT_EQ(Count(500), 1);
    EXPECT_EQ(Top(500)->suit, 0);
}

TEST_F(ColoradoTest, AClickOnAFoundationTakesTheWasteCardWhenItFits)
{
    struct Case
    {
        int foundation;
        FamilyCard waste;
        bool fits;
    } cases[] = {{10, {2, 1}, true}, {14, {2, 13}, true}, {10, {2, 13}, false}, {11, {0, 1}, false},
                 {12, {0, 3}, true}, {16, {1, 12}, true}, {16, {1, 11}, false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.foundation) + ": " + std::to_string(c.waste.rank));
        LayTableaus();
        Lay(10, {});
        Lay(13, {{0, 1}});
        Lay(12, {{0, 1}, {0, 2}});
        Lay(16, {{1, 13}});
        // The five of clubs fits no foundation here, so the waste keeps 1 card after a hit and 2
        // after a miss.
        Lay(500, {{3, 5}, c.waste});
        const int before = Count(c.foundation);
        // The index is the top card's, or -1 on an empty foundation such as 10 or 14.
        Event(c.foundation, before - 1, 0);
        EXPECT_EQ(Count(c.foundation), before + (c.fits ? 1 : 0));
        EXPECT_EQ(Count(500), c.fits ? 1 : 2);
    }
}
