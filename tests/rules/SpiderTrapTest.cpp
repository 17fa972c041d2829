// Spider Trap: the set-up and deal, the stock dealing one card onto each tableau, the reserve
// holding at most three cards of one suit run, and the cell.

#include "tests/rules/FamilyBoard.h"

namespace
{
class SpiderTrapTest : public FamilyBoard
{
protected:
    void SetUp() override { Start("SPTR", 11); }
};
} // namespace

TEST_F(SpiderTrapTest, DealsFiveCardsToEachOfFiveTableausWithTheTopsTurned)
{
    const _GenVars &v = g->gen.vars;
    EXPECT_EQ(v.numCards, 52);
    EXPECT_EQ(v.numTableaus, 5);
    EXPECT_EQ(v.numFoundations, 4);
    EXPECT_EQ(v.numCells, 1);
    EXPECT_EQ(v.numReserves, 1);
    EXPECT_EQ(v.baseRank, 1);
    EXPECT_EQ(Count(400), 27);
    for (int t = 0; t < 5; t++)
    {
        EXPECT_EQ(Count(200 + t), 5) << t;
        EXPECT_EQ(FaceDown(200 + t), 4) << t;
    }
    EXPECT_EQ(Count(100), 0);
    EXPECT_EQ(Count(600), 0);
    ExpectSoundDeal();
}

TEST_F(SpiderTrapTest, TheStockDealsOneCardOntoEachTableau)
{
    for (int round = 0; round < 5; round++)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(ClickStock());
        for (int t = 0; t < 5; t++)
        {
            EXPECT_EQ(Count(200 + t), 6 + round) << t;
            EXPECT_TRUE(Top(200 + t)->face_up) << t;
        }
    }
    // Two cards left go to the first two tableaus, then the stock is spent.
    EXPECT_EQ(Count(400), 2);
    ASSERT_TRUE(ClickStock());
    EXPECT_EQ(Count(200), 11);
    EXPECT_EQ(Count(201), 11);
    EXPECT_EQ(Count(202), 10);
    EXPECT_FALSE(ClickStock());
    EXPECT_TRUE(g->CardsDoIntegrityCheck("stock spent"));
}

TEST_F(SpiderTrapTest, TheReserveHoldsAtMostThreeCardsOfOneSuitDown)
{
    // A run of two spades onto a reserve holding one or two cards.
    struct Case
    {
        std::initializer_list<FamilyCard> reserve;
        bool moves;
    } cases[] = {
        {{}, true},
        {{{CARDS_SUIT_SPADES, 8}}, true},
        {{{CARDS_SUIT_SPADES, 9}, {CARDS_SUIT_SPADES, 8}}, false},
        {{{CARDS_SUIT_HEARTS, 8}}, false}, // not the run's suit
        {{{CARDS_SUIT_SPADES, 9}}, false}, // not one rank higher
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "reserve of " << c.reserve.size());
        Start("SPTR", 11);
        ClearBoard();
        Lay(200, {{CARDS_SUIT_CLUBS, 2, 0}, {CARDS_SUIT_SPADES, 7}, {CARDS_SUIT_SPADES, 6}});
        Lay(600, c.reserve);
        EXPECT_EQ(Move(200, 1, 600), c.moves);
        EXPECT_EQ(Count(600), (int)c.reserve.size() + (c.moves ? 2 : 0));
        EXPECT_LE(Count(600), 3);
    }
    // One card still goes onto two.
    Start("SPTR", 11);
    ClearBoard();
    Lay(200, {{CARDS_SUIT_SPADES, 7}});
    Lay(600, {{CARDS_SUIT_SPADES, 9}, {CARDS_SUIT_SPADES, 8}});
    EXPECT_TRUE(Move(200, 0, 600));
    EXPECT_EQ(Count(600), 3);
    // A run of one suit comes back out of the reserve onto a tableau.
    Lay(201, {{CARDS_SUIT_HEARTS, 10}});
    EXPECT_TRUE(Move(600, 0, 201));
    EXPECT_EQ(Count(201), 4);
    EXPECT_EQ(Count(600), 0);
}

TEST_F(SpiderTrapTest, TheCellTakesOneCardAndFoundationsBuildUpInSuit)
{
    ClearBoard();
    Lay(200, {{CARDS_SUIT_HEARTS, 2}, {CARDS_SUIT_DIAMONDS, 9}});
    Lay(201, {{CARDS_SUIT_CLUBS, 4}, {CARDS_SUIT_CLUBS, 3}});
    Lay(10, {{CARDS_SUIT_HEARTS, 1}});
    // Two cards never go into the cell, one does, and not onto another.
    EXPECT_FALSE(Move(201, 0, 100));
    EXPECT_TRUE(Move(200, 1, 100));
    EXPECT_FALSE(Move(201, 1, 100));
    EXPECT_TRUE(Move(200, 0, 10));
    EXPECT_EQ(Count(10), 2);
    EXPECT_FALSE(Move(201, 1, 10));
    // The cell's card plays onto a tableau of any suit one rank higher.
    Lay(202, {{CARDS_SUIT_SPADES, 10}});
    EXPECT_TRUE(Move(100, 0, 202));
    EXPECT_EQ(Count(100), 0);
}
