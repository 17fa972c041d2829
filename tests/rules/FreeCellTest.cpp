// The FreeCell family: set-ups and deals of the members, and the limit on how many cards move
// at once by the free cells and empty tableaus.

#include "tests/engine/core/EngLogCapture.h"
#include "tests/rules/FamilyBoard.h"

namespace
{
class FreeCellTest : public FamilyBoard
{
protected:
    // FreeCell with a run of runLength alternating cards (8 of diamonds down) on tableau 0
    // (above a king of clubs unless alone), a 9 of spades on tableau 1, tableau 2 empty, a
    // card on every other tableau and two of the four cells taken.
    void LayRunPosition(int runLength, char alone)
    {
        Start("FRCE", 1);
        ClearBoard();
        CardGroup *t0 = Pile(200);
        t0->num_cards = 0;
        if (!alone)
            t0->AddNewCard(1, CARDS_SUIT_CLUBS, 13, 0, 1);
        static const int suits[] = {CARDS_SUIT_DIAMONDS, CARDS_SUIT_CLUBS, CARDS_SUIT_HEARTS,
                                    CARDS_SUIT_SPADES};
        for (int i = 0; i < runLength; i++)
            t0->AddNewCard(1, suits[i % 4], 8 - i, 0, 1);
        Lay(201, {{CARDS_SUIT_SPADES, 9}});
        for (int t = 3; t < 8; t++)
            Lay(200 + t, {{CARDS_SUIT_HEARTS, 13}});
        Lay(100, {{CARDS_SUIT_SPADES, 13}});
        Lay(101, {{CARDS_SUIT_DIAMONDS, 13}});
    }
};
} // namespace

TEST_F(FreeCellTest, MembersAreSetUpAndDealtByTheirCodes)
{
    struct Case
    {
        const char *code;
        int tableaus, cells;
        EngUInt8 tableauCode, emptyCode;
        int firstTableau, lastTableau; // cards dealt to the first and the last tableau
        int cellsTaken;                // cards dealt to the cells
        int takenCells[4];             // which cells hold them
    } cases[] = {
        {"FRCE", 8, 4, 1, 0, 7, 6, 0, {}},       {"BAGA", 8, 4, 2, 0, 7, 6, 0, {}},
        {"THCE", 8, 3, 1, 0, 7, 6, 0, {}},       {"EIOF", 8, 8, 2, 17, 6, 6, 4, {0, 1, 2, 3}},
        {"SEAT", 10, 4, 2, 17, 5, 5, 2, {0, 3}},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.code);
        Start(c.code, 11);
        const _GenVars &v = g->gen.vars;
        EXPECT_EQ(v.numTableaus, c.tableaus);
        EXPECT_EQ(v.numCells, c.cells);
        EXPECT_EQ(v.numFoundations, 4);
        EXPECT_EQ(v.pickupTableau, c.tableauCode);
        EXPECT_EQ(v.dropTableau, c.tableauCode);
        EXPECT_EQ(v.dropEmptyTableau, c.emptyCode);
        EXPECT_EQ(v.dropFoundation, GEN_RULE_UP_IN_SUIT);
        EXPECT_EQ(v.deckInPlay, 2);
        EXPECT_EQ(g->gen.deck.num_cards, 0);
        EXPECT_EQ(Count(200), c.firstTableau);
        EXPECT_EQ(Count(200 + c.tableaus - 1), c.lastTableau);
        int taken = 0;
        for (int i = 0; i < c.cells; i++)
            taken += Count(100 + i);
        EXPECT_EQ(taken, c.cellsTaken);
        for (int i = 0; i < c.cellsTaken; i++)
            EXPECT_EQ(Count(100 + c.takenCells[i]), 1) << c.takenCells[i];
        for (int t = 0; t < c.tableaus; t++)
            EXPECT_EQ(FaceDown(200 + t), 0);
        ExpectSoundDeal();
    }
    // Sea Towers: two cells at each side, the foundations between them.
    Start("SEAT", 11);
    EXPECT_LT(Pile(101)->position.x, Pile(10)->position.x);
    EXPECT_GT(Pile(102)->position.x, Pile(13)->position.x);
}

TEST_F(FreeCellTest, RunsMoveAsFarAsCellsAndEmptyTableausAllow)
{
    // Two free cells and one empty tableau that is not the target: (1 + 2) x 2 = 6 cards;
    // onto the empty tableau itself (1 + 2) = 3.
    struct Case
    {
        int runLength;
        char alone; // the run is the whole of tableau 0: emptying it frees no column
        int target;
        bool moves;
    } cases[] = {
        {6, 0, 201, true},  {7, 0, 201, false}, {3, 0, 202, true},
        {4, 0, 202, false}, {7, 1, 201, false}, {6, 1, 201, true},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.runLength << " onto " << c.target << (c.alone ? " alone" : ""));
        LayRunPosition(c.runLength, c.alone);
        const int from = Count(200) - c.runLength;
        EXPECT_EQ(Move(200, from, c.target), c.moves);
        EXPECT_EQ(Count(200), c.moves ? from : from + c.runLength);
        EXPECT_EQ(g->gen.selection.group.num_cards, 0);
        EXPECT_TRUE(g->CheckOk());
    }
}

TEST_F(FreeCellTest, CellsAndFoundationsTakeSingleCardsUnlimited)
{
    LayRunPosition(2, 0);
    // A cell takes one card, never two; a foundation takes an ace whatever the free cells.
    EXPECT_FALSE(Move(200, Count(200) - 2, 102));
    EXPECT_TRUE(Move(200, Count(200) - 1, 102));
    EXPECT_FALSE(Move(200, Count(200) - 1, 102));
    Lay(100, {{CARDS_SUIT_HEARTS, 1}});
    Lay(101, {{CARDS_SUIT_CLUBS, 5}});
    Lay(103, {{CARDS_SUIT_CLUBS, 6}});
    Lay(102, {{CARDS_SUIT_CLUBS, 7}});
    EXPECT_TRUE(Move(100, 0, 10));
    EXPECT_EQ(Count(10), 1);
    // The check form of the limit: a held run of two onto an occupied tableau with no free
    // cell and no empty tableau besides the origin is refused.
    Lay(202, {{CARDS_SUIT_HEARTS, 13}});
    Lay(200, {{CARDS_SUIT_CLUBS, 13}, {CARDS_SUIT_DIAMONDS, 8}, {CARDS_SUIT_CLUBS, 7}});
    ASSERT_TRUE(Event(200, 1, 1));
    ASSERT_EQ(g->gen.selection.group.num_cards, 2);
    EXPECT_TRUE(g->FreeCellConfirmDropSelection(201, 1)); // cell 100 is free again
    Lay(100, {{CARDS_SUIT_SPADES, 2}});
    EXPECT_FALSE(g->FreeCellConfirmDropSelection(201, 1));
    EXPECT_TRUE(g->FreeCellConfirmDropSelection(10, 1)); // not a tableau: never limited
    g->RestoreTrialState();
}

TEST_F(FreeCellTest, ADropWithoutThePickUpCopyIsRefused)
{
    LayRunPosition(2, 0);
    ASSERT_TRUE(Event(200, Count(200) - 2, 1));
    g->DiscardTrialState();
    EngLogCapture log;
    EXPECT_FALSE(g->FreeCellConfirmDropSelection(201, 0));
    EXPECT_TRUE(log.Has("PreSel not setup ok"));
}
