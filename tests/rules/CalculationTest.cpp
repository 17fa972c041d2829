// The Calculation and Queen of Italy families: the stock turned into the waste at once,
// Calculation's counting foundations, Sir Tommy's and Strategy's sorting piles, and the phases,
// base card and refills of Queen of Italy and Blondes and Brunettes.

#include <string>

#include "tests/rules/FamilyBoard.h"

namespace
{
class CalculationTest : public FamilyBoard
{
};
} // namespace

TEST_F(CalculationTest, TheStockIsTurnedIntoTheWasteAtOnce)
{
    struct Case
    {
        const char *code;
        int tableaus, waste;
    } cases[] = {{"CALC", 4, 48}, {"SIRT", 4, 52}, {"STRA", 8, 52}};
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.code);
        Start(c.code, 14);
        ExpectSoundDeal();
        EXPECT_EQ(g->gen.vars.numTableaus, c.tableaus);
        EXPECT_EQ(Count(400), 0);
        EXPECT_EQ(Count(500) +
                      (std::string(c.code) == "STRA" ? Count(10) + Count(11) + Count(12) + Count(13) : 0),
                  c.waste);
        EXPECT_EQ(FaceDown(500), 0);
    }
    Start("CALC", 14);
    const struct
    {
        int suit, rank;
    } bases[] = {
        {CARDS_SUIT_HEARTS, 1}, {CARDS_SUIT_SPADES, 2}, {CARDS_SUIT_DIAMONDS, 3}, {CARDS_SUIT_CLUBS, 4}};
    for (int k = 0; k < 4; k++)
    {
        ASSERT_EQ(Count(10 + k), 1);
        EXPECT_EQ(Top(10 + k)->suit, bases[k].suit);
        EXPECT_EQ(Top(10 + k)->rank, bases[k].rank);
    }
}

TEST_F(CalculationTest, CalculationFoundationsCountByTheirNumber)
{
    struct Case
    {
        int foundation, top, next;
        char taken;
    } cases[] = {
        {0, 5, 6, 1},  {0, 5, 7, 0},  {1, 6, 8, 1}, {1, 12, 1, 1}, {2, 9, 12, 1},
        {2, 12, 2, 1}, {2, 9, 10, 0}, {3, 4, 8, 1}, {3, 12, 3, 1}, {3, 13, 4, 1},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE("foundation " + std::to_string(c.foundation) + " on " + std::to_string(c.top) +
                     " takes " + std::to_string(c.next));
        Start("CALC", 14);
        ClearBoard();
        Lay(10 + c.foundation, {{CARDS_SUIT_CLUBS, c.top}});
        Lay(500, {{CARDS_SUIT_HEARTS, c.next}});
        EXPECT_EQ(Move(500, 0, 10 + c.foundation), (bool)c.taken);
    }
    // The chain of the edge case: a 9 on the threes pile takes a queen, then a 2.
    Start("CALC", 14);
    ClearBoard();
    Lay(12, {{CARDS_SUIT_CLUBS, 9}});
    Lay(500, {{CARDS_SUIT_HEARTS, 2}, {CARDS_SUIT_SPADES, 12}});
    EXPECT_TRUE(Move(500, 0, 12));
    EXPECT_TRUE(Move(500, 0, 12));
    EXPECT_EQ(Top(12)->rank, 2);
    EXPECT_FALSE(g->CalculationCustomRule(12, 500, 0, 0, 5, 1)) << "not a drop";
    EXPECT_FALSE(g->CalculationCustomRule(200, 500, 1, 0, 5, 1)) << "not a foundation";
    Lay(13, {});
    EXPECT_FALSE(g->CalculationCustomRule(13, 500, 1, 0, 4, 1)) << "an empty foundation";
}

TEST_F(CalculationTest, SortingPilesTakeCardsOnlyFromTheWaste)
{
    for (const char *code : {"CALC", "SIRT"})
    {
        SCOPED_TRACE(code);
        Start(code, 14);
        ClearBoard();
        Lay(500, {{CARDS_SUIT_HEARTS, 9}, {CARDS_SUIT_SPADES, 11}});
        Lay(200, {{CARDS_SUIT_CLUBS, 2}});
        EXPECT_TRUE(Move(500, 1, 200)) << "any card on any pile";
        EXPECT_TRUE(Move(500, 0, 201)) << "or an empty one";
        EXPECT_FALSE(Move(200, 1, 202)) << "never from pile to pile";
        EXPECT_FALSE(Move(201, 0, 200));
    }
    // Sir Tommy's foundations build up regardless of suit from the ace.
    Start("SIRT", 14);
    ClearBoard();
    Lay(500, {{CARDS_SUIT_HEARTS, 2}, {CARDS_SUIT_SPADES, 1}});
    Lay(200, {{CARDS_SUIT_CLUBS, 3}});
    EXPECT_TRUE(Move(500, 1, 10));
    EXPECT_TRUE(Move(500, 0, 10));
    EXPECT_TRUE(Move(200, 0, 10));
}

TEST_F(CalculationTest, StrategyPlaysTheStockOntoPilesAndSendsAcesUp)
{
    Start("STRA", 14);
    ClearBoard();
    Lay(500, {{CARDS_SUIT_HEARTS, 2}, {CARDS_SUIT_HEARTS, 1}, {CARDS_SUIT_SPADES, 9}});
    Lay(200, {{CARDS_SUIT_CLUBS, 5}});
    Lay(11, {{CARDS_SUIT_SPADES, 7}, {CARDS_SUIT_SPADES, 8}});
    const int popups = world.log.popups;
    EXPECT_FALSE(Event(500, 0, 1)) << "a press on the stock pile only shows the hint";
    EXPECT_EQ(world.log.popups, popups + 1);
    EXPECT_EQ(Count(500), 3);
    // A press on a pile puts the stock pile's top card there; the ace under it goes up.
    EXPECT_FALSE(Event(201, -1, 1));
    EXPECT_EQ(Count(201), 1);
    EXPECT_EQ(Count(10), 1);
    EXPECT_EQ(Count(500), 1);
    EXPECT_EQ(Count(11), 2) << "the piles play only once the stock pile is empty";
    // The last stock card: now the two of hearts and the nine of spades go up by themselves.
    EXPECT_FALSE(Event(200, -1, 1));
    EXPECT_EQ(Count(500), 0);
    EXPECT_EQ(Count(10), 2);
    EXPECT_EQ(Count(11), 3);
    EXPECT_EQ(Count(200), 1);
    EXPECT_EQ(Count(201), 0);
}

TEST_F(CalculationTest, QueenOfItalyChoosesItsBaseAndRefills)
{
    Start("QOIT", 9);
    ExpectSoundDeal();
    EXPECT_EQ(Count(600), 11);
    for (int t = 0; t < 9; t++)
        EXPECT_EQ(Count(200 + t), t < 4 ? 1 : 0);
    EXPECT_EQ(g->gen.vars.familyCounter, 0);
    EXPECT_FALSE(Event(204, -1, 0)) << "only the first four piles offer a base";
    const int rank = Top(202)->rank;
    EXPECT_TRUE(Event(202, 0, 0));
    EXPECT_EQ(g->gen.vars.familyCounter, 2);
    EXPECT_EQ(g->gen.vars.baseRank, rank);
    ASSERT_EQ(Count(10), 1);
    EXPECT_EQ(Top(10)->rank, rank);
    for (int t = 0; t < 9; t++)
        EXPECT_EQ(Count(200 + t), 1) << "tableau " << t;
    EXPECT_EQ(Count(400), 104 - 15 - 6);
    EXPECT_TRUE(g->CardsDoIntegrityCheck("after the base card"));

    // Later an empty pile is filled from the waste first.
    Lay(500, {{CARDS_SUIT_CLUBS, 4}});
    Lay(208, {{CARDS_SUIT_HEARTS, 9}});
    Lay(207, {{CARDS_SUIT_SPADES, 10}});
    const int deck = Count(400);
    EXPECT_TRUE(Move(208, 0, 207));
    EXPECT_EQ(Count(208), 1);
    EXPECT_EQ(Top(208)->rank, 4);
    EXPECT_EQ(Count(400), deck);
    // A reserve card may not go onto a tableau.
    Lay(600, {{CARDS_SUIT_HEARTS, 3}});
    Lay(206, {{CARDS_SUIT_CLUBS, 4}});
    EXPECT_FALSE(Move(600, 0, 206));
}

TEST_F(CalculationTest, BlondesAndBrunettesStartsFromItsLastDealtCard)
{
    Start("BLBR", 9);
    ExpectSoundDeal();
    EXPECT_EQ(Count(600), 10);
    for (int t = 0; t < 9; t++)
        EXPECT_EQ(Count(200 + t), 1);
    ASSERT_EQ(Count(10), 1);
    EXPECT_EQ(g->gen.vars.baseRank, Top(10)->rank);
    EXPECT_EQ(g->gen.vars.familyCounter, 2);

    // An empty pile is filled from the stock first, from the waste once the stock is out.
    ClearBoard();
    g->SetBaseRank(5);
    Lay(400, {{CARDS_SUIT_DIAMONDS, 8}});
    Lay(500, {{CARDS_SUIT_CLUBS, 11}});
    Lay(200, {{CARDS_SUIT_HEARTS, 7}});
    for (int t = 1; t < 9; t++)
        Lay(200 + t, {{CARDS_SUIT_SPADES, 13}});
    Lay(10, {{CARDS_SUIT_HEARTS, 5}, {CARDS_SUIT_SPADES, 6}});
    EXPECT_TRUE(Move(200, 0, 10)) << "up in alternating colours";
    EXPECT_EQ(Top(200)->rank, 8);
    Lay(11, {{CARDS_SUIT_SPADES, 5}, {CARDS_SUIT_DIAMONDS, 6}, {CARDS_SUIT_CLUBS, 7}});
    EXPECT_TRUE(Move(200, 0, 11));
    EXPECT_EQ(Top(200)->rank, 11);
    EXPECT_EQ(Count(500), 0);
}
