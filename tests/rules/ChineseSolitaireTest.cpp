// The Chinese Solitaire family: the deal's face-down counts, kings only on an empty tableau in
// Chinese Solitaire and any card in Chinese Solitaire 2, and the stock without a redeal limit.

#include "tests/rules/FamilyBoard.h"

namespace
{
// Runs the two variants, CHSO and CHS2, through the shared board helpers: each test starts a
// seeded game, checks the deal as it stands or clears it and lays a few cards, then sends clicks
// and moves through the game's selection hook and compares the piles.
class ChineseSolitaireTest : public FamilyBoard
{
};
} // namespace

TEST_F(ChineseSolitaireTest, TableauJHoldsJFaceDownCardsFromTheFourthOn)
{
    for (const char *code : {"CHSO", "CHS2"})
    {
        SCOPED_TRACE(code);
        Start(code, 8);
        ExpectSoundDeal();
        // Seven tableaus of seven cards take 49 of the 52, which leaves 3 for the stock.
        EXPECT_EQ(Count(400), 3);
        static const int faceDown[7] = {0, 0, 0, 3, 4, 5, 6};
        for (int t = 0; t < 7; t++)
        {
            EXPECT_EQ(Count(200 + t), 7) << t;
            EXPECT_EQ(FaceDown(200 + t), faceDown[t]) << t;
        }
        EXPECT_EQ(g->gen.deck.turn_direction, 1);
    }
}

TEST_F(ChineseSolitaireTest, EmptyTableauRule)
{
    struct Case
    {
        const char *code;
        int rank;
        bool allowed;
    } cases[] = {{"CHSO", 13, true}, {"CHSO", 12, false}, {"CHS2", 12, true}, {"CHS2", 4, true}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.rank));
        Start(c.code, 8);
        ClearBoard();
        // The two underneath keeps 201 from being emptied; the card under test is index 1.
        Lay(201, {{0, 2}, {3, c.rank}});
        EXPECT_EQ(Move(201, 1, 200), c.allowed);
    }
}

TEST_F(ChineseSolitaireTest, AnyFaceUpRunMovesAndTheStockTurnsOverWithoutLimit)
{
    Start("CHSO", 8);
    ClearBoard();
    Lay(200, {{1, 9}});
    Lay(201, {{0, 8}, {2, 3}, {0, 12}});
    EXPECT_TRUE(Move(201, 0, 200)) << "the run need not be in sequence";
    EXPECT_EQ(Count(200), 4);
    Lay(400, {{0, 5, 0}});
    // Each round needs one click to turn the lone card and one to bring it back, so four rounds
    // make four redeals.
    for (int round = 0; round < 4; round++)
    {
        EXPECT_TRUE(ClickStock());
        EXPECT_EQ(Count(500), 1);
        EXPECT_TRUE(ClickStock());
        EXPECT_EQ(Count(400), 1);
    }
    EXPECT_FALSE(Event(600, -1, 0)) << "a click elsewhere is not used";
}
