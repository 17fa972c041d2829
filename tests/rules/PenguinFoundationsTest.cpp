// Penguin counts ranks from the beak: its rank is the lowest and the rank below it the highest.
// Foundations build up in suit from the beak and turn the corner after the king; columns build
// down in suit across the king and ace too, but the rank below the beak never goes onto a card
// of the beak's rank (a king onto an ace, in the game's own counting).

#include <string>

#include "tests/rules/FamilyBoard.h"

namespace
{
class PenguinFoundationsTest : public FamilyBoard
{
};
} // namespace

TEST_F(PenguinFoundationsTest, NothingGoesBelowTheBeakAndTheCornerIsTurned)
{
    struct Case
    {
        int beak;
        int target;                                   // a foundation or a column
        std::initializer_list<FamilyCard> pile;       // hearts, bottom first
        int played;                                   // a heart of this rank
        bool taken;
    } cases[] = {
        // A column holding only the beak, as the first column does after the deal.
        {6, 200, {{0, 6}}, 5, false},
        {1, 200, {{0, 1}}, 13, false},
        {13, 200, {{0, 13}}, 12, false},
        {6, 200, {{0, 7}}, 6, true},
        {6, 200, {{0, 1}}, 13, true}, // down across the corner
        {6, 200, {{0, 2}}, 1, true},
        // Foundations.
        {6, 10, {{0, 6}}, 5, false},
        {6, 10, {{0, 6}}, 7, true},
        {1, 10, {{0, 1}}, 13, false},
        {13, 10, {{0, 13}}, 1, true}, // the corner straight after the beak
        {6, 10, {{0, 6}, {0, 7}, {0, 8}, {0, 9}, {0, 10}, {0, 11}, {0, 12}, {0, 13}}, 1, true},
        {6, 10, {{0, 6}, {0, 7}, {0, 8}, {0, 9}, {0, 10}, {0, 11}, {0, 12}, {0, 13}, {0, 1}}, 2, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE("beak " + std::to_string(c.beak) + ", " + std::to_string(c.played) + " onto " +
                     std::to_string(c.target));
        Start("PENG", 4);
        EXPECT_EQ(g->gen.vars.ranksWrap, 0);
        ClearBoard();
        g->SetBaseRank(c.beak);
        Lay(c.target, c.pile);
        // Kept from autoplay: a club under the played card, and every other foundation empty.
        Lay(201, {{CARDS_SUIT_CLUBS, c.beak == 2 ? 3 : 2}, {CARDS_SUIT_HEARTS, c.played}});
        const int before = Count(c.target);
        EXPECT_EQ(Move(201, 1, c.target), c.taken);
        EXPECT_EQ(Count(c.target), before + (c.taken ? 1 : 0));
    }
}
