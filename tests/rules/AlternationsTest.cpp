// The Alternations family: the alternating deal, the tableau codes of the members, and the stock
// which only Unlimited turns over again.

#include "tests/rules/FamilyBoard.h"

namespace
{
// Starts each of the three games by its code with a fixed seed, then checks the dealt board, a
// single build onto a nine, and what a click on the emptied stock does. The last two tests clear
// the board after Start, so the game's rules stay in force while the cards are laid by hand.
class AlternationsTest : public FamilyBoard
{
};
} // namespace

TEST_F(AlternationsTest, SevenPassesAlternatelyFaceUpAndFaceDown)
{
    for (const char *code : {"ALTE", "INCH", "UNLI"})
    {
        SCOPED_TRACE(code);
        Start(code, 5);
        ExpectSoundDeal();
        // Two decks are 104 cards and seven tableaus of seven take 49, so 55 stay in the stock.
        EXPECT_EQ(Count(400), 104 - 49);
        for (int t = 0; t < 7; t++)
        {
            CardGroup *p = Pile(200 + t);
            ASSERT_EQ(p->num_cards, 7);
            // Positions 0, 2 and 4 are face up and 1, 3 and 5 face down; position 6 is checked
            // apart.
            for (int i = 0; i < 6; i++)
                EXPECT_EQ(p->card[i].face_up, i % 2 == 0) << t << " " << i;
            EXPECT_TRUE(p->card[6].face_up) << "the top card is turned up";
        }
    }
}

TEST_F(AlternationsTest, AlternationsBuildsInColoursTheOthersInSuit)
{
    struct Case
    {
        const char *code;
        int movingSuit;
        bool allowed;
    } cases[] = {
        {"ALTE", 1, true}, {"ALTE", 2, false}, {"INCH", 0, true}, {"INCH", 1, false}, {"UNLI", 0, true}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.code) + " suit " + std::to_string(c.movingSuit));
        Start(c.code, 5);
        ClearBoard();
        Lay(200, {{0, 9}});
        Lay(201, {{c.movingSuit, 8}});
        EXPECT_EQ(Move(201, 0, 200), c.allowed);
    }
}

TEST_F(AlternationsTest, OnlyUnlimitedTurnsTheWasteOverAgain)
{
    struct Case
    {
        const char *code;
        bool redeals;
    } cases[] = {{"ALTE", false}, {"INCH", false}, {"UNLI", true}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.code);
        Start(c.code, 5);
        ClearBoard();
        Lay(400, {{0, 5, 0}, {1, 5, 0}});
        EXPECT_TRUE(ClickStock());
        EXPECT_TRUE(ClickStock());
        ASSERT_EQ(Count(500), 2);
        for (int round = 0; round < 3; round++)
        {
            EXPECT_EQ(ClickStock(), c.redeals);
            EXPECT_EQ(Count(400), c.redeals ? 2 : 0);
            if (c.redeals)
            {
                // Two clicks put both cards back on the waste, so the next round starts from an
                // empty stock again.
                ClickStock();
                ClickStock();
            }
        }
    }
}
