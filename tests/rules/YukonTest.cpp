// The Yukon, Harp and Agnes families: their deals, Yukon's moves of any face-up card, Harp's
// king-headed runs and redeals, and the Agnes games' base rank, wrap, reserves and stock rows.

#include "tests/rules/FamilyBoard.h"

namespace
{
// Checks the games by their four-letter codes, mostly from tables of cases run through the helpers
// of FamilyBoard. Deal tests read the piles straight after Start, while move tests clear the board
// and lay only the cards a rule needs, so their result does not hang on the shuffle. Piles are
// named by place number: foundations from 10, tableaus from 200, the stock at 400, the pile a
// redeal empties at 500 and reserves from 600. Start comes first in each case because it replaces
// the game that the case before it changed.
class YukonTest : public FamilyBoard
{
};
} // namespace

TEST_F(YukonTest, MembersAreDealtByTheirCodes)
{
    // The piles and the stock must add up to whole decks: HARP has 45 cards on its tableaus and 59
    // left, 104 in all. AGBE has 28 and 16, and its seven reserve cards and one foundation card
    // make 52. A list shorter than ten is filled with zeros, so {0} means no card face down.
    struct Case
    {
        const char *code;
        int tableaus, foundations, left;
        int counts[10], faceDown[10];
    } cases[] = {
        {"YUKO", 7, 4, 0, {1, 6, 7, 8, 9, 10, 11}, {0, 1, 2, 3, 4, 5, 6}},
        {"RUSO", 7, 4, 0, {1, 6, 7, 8, 9, 10, 11}, {0, 1, 2, 3, 4, 5, 6}},
        {"DOYU", 10, 8, 0, {5, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"HARP", 9, 8, 59, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"GARG", 9, 8, 59, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"STEP", 7, 8, 76, {1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6}},
        {"AGBE", 7, 4, 16, {1, 2, 3, 4, 5, 6, 7}, {0}},
        {"AGSO", 7, 4, 23, {1, 2, 3, 4, 5, 6, 7}, {0}},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.code);
        Start(c.code, 41);
        const _GenVars &v = g->gen.vars;
        EXPECT_EQ(v.numTableaus, c.tableaus);
        EXPECT_EQ(v.numFoundations, c.foundations);
        EXPECT_EQ(Count(400), c.left);
        for (int t = 0; t < c.tableaus; t++)
        {
            EXPECT_EQ(Count(200 + t), c.counts[t]) << t;
            EXPECT_EQ(FaceDown(200 + t), c.faceDown[t]) << t;
        }
        ExpectSoundDeal();
    }
}

TEST_F(YukonTest, AnyFaceUpCardMovesWithTheCardsOnIt)
{
    struct Case
    {
        const char *code;
        int targetSuit;
        bool moves;
    } cases[] = {
        {"YUKO", CARDS_SUIT_HEARTS, true},
        {"YUKO", CARDS_SUIT_SPADES, false},
        {"RUSO", CARDS_SUIT_HEARTS, false},
        {"RUSO", CARDS_SUIT_CLUBS, true},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.code << " onto suit " << c.targetSuit);
        Start(c.code, 41);
        ClearBoard();
        // The jack and the three on the black five form no sequence with it, so a move from index
        // 1 shows that only the lowest lifted card has to fit the target.
        Lay(200, {{CARDS_SUIT_HEARTS, 2, 0},
                  {CARDS_SUIT_CLUBS, 5},
                  {CARDS_SUIT_DIAMONDS, 11},
                  {CARDS_SUIT_SPADES, 3}});
        Lay(201, {{c.targetSuit, 6}});
        EXPECT_EQ(Move(200, 1, 201), c.moves);
        // Four is the six already there plus the five, jack and three that came across together.
        EXPECT_EQ(Count(201), c.moves ? 4 : 1);
        // The uncovered card is turned over by autoplay.
        if (c.moves)
        {
            EXPECT_TRUE(Top(200)->face_up);
        }
    }
    // An empty tableau takes a king only.
    Start("YUKO", 41);
    ClearBoard();
    // Indexes count from the bottom of the pile: from 0 the queen heads the lifted cards, from 1
    // the king does.
    Lay(200, {{CARDS_SUIT_HEARTS, 12}, {CARDS_SUIT_CLUBS, 13}, {CARDS_SUIT_HEARTS, 4}});
    EXPECT_FALSE(Move(200, 0, 203));
    EXPECT_TRUE(Move(200, 1, 203));
}

TEST_F(YukonTest, HarpLiftsRunsOnlyFromAKing)
{
    struct Case
    {
        const char *code;
        int bottomRank;
        int from; // index of the first lifted card
        bool moves;
    } cases[] = {
        {"HARP", 13, 0, true},
        {"HARP", 9, 0, false},
        {"HARP", 9, 1, true},
        {"GARG", 9, 0, true},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.bottomRank << " from " << c.from);
        Start(c.code, 41);
        ClearBoard();
        Lay(200, {{CARDS_SUIT_SPADES, c.bottomRank}, {CARDS_SUIT_HEARTS, c.bottomRank - 1}});
        // The target always fits the lifted card, so a refusal can only come from the lifting
        // rule. With a nine at the bottom, index 0 lifts the black nine onto a red ten, and index
        // 1 lifts the red eight onto a black nine. HARP refuses the first and GARG allows it.
        if (c.bottomRank == 13)
            Pile(201)->num_cards = 0;
        else
            Lay(201, {{c.from == 0 ? CARDS_SUIT_DIAMONDS : CARDS_SUIT_CLUBS,
                       c.from == 0 ? c.bottomRank + 1 : c.bottomRank}});
        EXPECT_EQ(Move(200, c.from, 201), c.moves);
        // A refused lift must not leave cards held in the selection, nor may a finished move.
        EXPECT_EQ(g->gen.selection.group.num_cards, 0);
        EXPECT_EQ(Count(200) + Count(201), c.bottomRank == 13 ? 2 : 3);
    }
}

TEST_F(YukonTest, HarpRedealsThreeTimes)
{
    struct Case
    {
        const char *code;
        int redeals;
    } cases[] = {{"HARP", 3}, {"GARG", 1}, {"STEP", 1}};
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.code);
        Start(c.code, 41);
        EXPECT_EQ(world.gen->gen.vars.deckSpaceKind, 1);
        // One pass more than there are redeals: HARP runs the stock out four times, and the click
        // after each of the first three brings the cards back.
        for (int pass = 0; pass <= c.redeals; pass++)
        {
            while (Count(400) > 0)
                ASSERT_TRUE(ClickStock());
            // This click falls on an empty stock. It reports true even on the last pass, so the
            // return value does not tell whether a redeal took place; the piles do.
            EXPECT_TRUE(ClickStock());
            if (pass < c.redeals)
            {
                EXPECT_EQ(Count(500), 0) << pass;
            }
        }
        // No redeal left: the click changes nothing and the picture says so.
        EXPECT_GT(Count(500), 0);
        EXPECT_EQ(Count(400), 0);
        EXPECT_EQ(g->gen.vars.familyCounter, 0);
        EXPECT_EQ(world.gen->gen.vars.deckSpaceKind, 2);
    }
}

TEST_F(YukonTest, AgnesFoundationsStartAtTheFirstCardAndWrap)
{
    Start("AGBE", 41);
    // The base is whatever rank the deal put on the first foundation, so it is read from there and
    // not written as a number.
    const int base = Top(10)->rank;
    EXPECT_EQ(Count(10), 1);
    EXPECT_EQ(g->gen.vars.baseRank, base);
    for (int r = 0; r < 7; r++)
        EXPECT_EQ(Count(600 + r), 1) << r;

    ClearBoard();
    // The cards below are laid for a base of 7, which the deal need not have given.
    g->SetBaseRank(7);
    // An empty tableau in Agnes Bernauer takes only the rank below the base.
    Lay(201, {{CARDS_SUIT_SPADES, 8}, {CARDS_SUIT_HEARTS, 6}});
    Lay(202, {{CARDS_SUIT_SPADES, 9}, {CARDS_SUIT_HEARTS, 5}});
    EXPECT_FALSE(Move(202, 1, 203));
    EXPECT_TRUE(Move(201, 1, 203));
    // A foundation from 7 goes on past the king to the ace.
    Lay(10, {{CARDS_SUIT_CLUBS, 7},
             {CARDS_SUIT_CLUBS, 8},
             {CARDS_SUIT_CLUBS, 9},
             {CARDS_SUIT_CLUBS, 10},
             {CARDS_SUIT_CLUBS, 11},
             {CARDS_SUIT_CLUBS, 12},
             {CARDS_SUIT_CLUBS, 13}});
    Lay(204, {{CARDS_SUIT_CLUBS, 1}});
    EXPECT_TRUE(Move(204, 0, 10));
    EXPECT_EQ(Top(10)->rank, 1);
    // Reserve cards come out one at a time; nothing goes onto a reserve.
    Lay(600, {{CARDS_SUIT_DIAMONDS, 4}});
    // The black five is a fitting target for the red four, so the same pair shows both directions:
    // refused into the reserve, allowed out of it.
    Lay(205, {{CARDS_SUIT_SPADES, 5}});
    EXPECT_FALSE(Move(205, 0, 600));
    EXPECT_TRUE(Move(600, 0, 205));
    EXPECT_EQ(Count(600), 0);

    Start("AGSO", 41);
    ClearBoard();
    Lay(200, {{CARDS_SUIT_SPADES, 13}});
    EXPECT_FALSE(Move(200, 0, 201)); // nothing on an empty tableau
}

TEST_F(YukonTest, TheAgnesStocksDealARow)
{
    struct Case
    {
        const char *code;
        int firstPlace;
    } cases[] = {{"AGBE", 600}, {"AGSO", 200}};
    // The same row of seven goes to the reserves in AGBE and onto the tableaus in AGSO, which is
    // why only the first place differs.
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.code);
        Start(c.code, 41);
        int before[7];
        for (int i = 0; i < 7; i++)
            before[i] = Count(c.firstPlace + i);
        const int stock = Count(400);
        EXPECT_TRUE(ClickStock());
        EXPECT_EQ(Count(400), stock - 7);
        for (int i = 0; i < 7; i++)
            EXPECT_EQ(Count(c.firstPlace + i), before[i] + 1) << i;
        // The last short row takes what is left.
        Pile(400)->num_cards = 2;
        EXPECT_TRUE(ClickStock());
        // Of the two cards left, the second goes to index 1, which now has two more than at the
        // start; index 2 keeps only the card of the full row.
        EXPECT_EQ(Count(c.firstPlace + 1), before[1] + 2);
        EXPECT_EQ(Count(c.firstPlace + 2), before[2] + 1);
    }
}
