// Giant, New York, Penguin, Black Hole, Curds and Whey and Bristol: their deals and the rules
// that set each apart.

#include <string>

#include "tests/rules/FamilyBoard.h"

namespace
{
// These tests check six games through the FamilyBoard helpers: Start deals a game by its code and
// a seed, and ClearBoard with Lay or Fill replaces the deal with a small position. Move then tries
// one card, or the run starting at an index, from one place onto another. Places are plain
// numbers: foundations from 10, cells from 100, tableaus from 200, fans from 300, the stock at 400
// and reserves from 600. Card indexes count from 0 at the bottom of a pile, so the last card
// listed in a Lay is its top. Most checks read the pile counts afterwards.
class GiantTest : public FamilyBoard
{
};
} // namespace

TEST_F(GiantTest, GamesDealTheirPiles)
{
    struct Case
    {
        // The counts add up to whole decks: Giant 8 + 96 = 104, Curds and Whey 13 * 4 = 52,
        // Bristol 8 * 3 + 28 = 52. New York reaches 104 with one card on a foundation, and Black
        // Hole 52 with one in the hole.
        const char *code;
        int tableaus, perTableau, fans, perFan, reserves, deck;
    } cases[] = {
        {"GIAN", 8, 1, 0, 0, 0, 96}, {"NEYO", 8, 1, 0, 0, 3, 95}, {"CUWH", 13, 4, 0, 0, 0, 0},
        {"BLHO", 0, 0, 17, 3, 0, 0}, {"BRIS", 0, 0, 8, 3, 3, 28},
    };
    for (auto &c : cases)
        for (int seed : {4, 90})
        {
            SCOPED_TRACE(std::string(c.code) + " seed " + std::to_string(seed));
            Start(c.code, seed);
            ExpectSoundDeal();
            EXPECT_EQ(g->gen.vars.numTableaus, c.tableaus);
            for (int t = 0; t < c.tableaus; t++)
                EXPECT_EQ(Count(200 + t), c.perTableau) << "tableau " << t;
            EXPECT_EQ(g->gen.vars.numFans, c.fans);
            for (int f = 0; f < c.fans; f++)
                EXPECT_EQ(Count(300 + f), c.perFan) << "fan " << f;
            // This is the number of reserve piles, not of cards: New York and Bristol have three,
            // and the deal leaves them empty.
            EXPECT_EQ(g->gen.vars.numReserves, c.reserves);
            EXPECT_EQ(Count(400), c.deck);
        }
    Start("BLHO", 4);
    // The 17 fans of three hold 51 cards; the ace of spades is the 52nd and lies in the hole from
    // the start.
    ASSERT_EQ(Count(10), 1);
    EXPECT_EQ(Top(10)->suit, CARDS_SUIT_SPADES);
    EXPECT_EQ(Top(10)->rank, 1);
}

TEST_F(GiantTest, GiantTakesFoundationCardsBackOnceTheStockIsGone)
{
    Start("GIAN", 4);
    ClearBoard();
    // The two of hearts fits the three of spades in both tries below, so the card left in the
    // stock is what decides between them.
    Lay(10, {{CARDS_SUIT_HEARTS, 1}, {CARDS_SUIT_HEARTS, 2}});
    Lay(200, {{CARDS_SUIT_SPADES, 3}});
    Lay(400, {{CARDS_SUIT_CLUBS, 9}});
    EXPECT_FALSE(Move(10, 1, 200)) << "the stock still holds a card";
    EXPECT_EQ(Count(10), 2);
    Lay(400, {});
    EXPECT_TRUE(Move(10, 1, 200));
    EXPECT_EQ(Count(200), 2);
    // The stock deals a row; the hook leaves the event to the moving cards.
    Start("GIAN", 4);
    // The click reports false although it deals, so the counts are the proof: each of the 8
    // tableaus goes from 1 card to 2 and the stock from 96 to 88.
    EXPECT_FALSE(ClickStock());
    for (int t = 0; t < 8; t++)
        EXPECT_EQ(Count(200 + t), 2);
    EXPECT_EQ(Count(400), 88);
}

TEST_F(GiantTest, NewYorkPlaysTheStockIntoReservesAndSpaces)
{
    Start("NEYO", 4);
    ClearBoard();
    // Two stock cards are enough for the test: one goes to reserve 600, the other to the empty
    // tableau 202, and the stock ends at 0.
    Lay(400, {{CARDS_SUIT_CLUBS, 9}, {CARDS_SUIT_HEARTS, 6}});
    Lay(200, {{CARDS_SUIT_SPADES, 8}});
    Lay(201, {{CARDS_SUIT_DIAMONDS, 11}});
    EXPECT_TRUE(Move(400, 0, 600)) << "the stock's top card onto a reserve";
    EXPECT_EQ(Count(600), 1);
    EXPECT_FALSE(Move(201, 0, 601)) << "a tableau card never goes to a reserve";
    // The refusal also keeps tableau 202 empty for the stock card that follows.
    EXPECT_FALSE(Move(201, 0, 202)) << "an empty tableau takes only stock or reserve cards";
    EXPECT_TRUE(Move(400, 0, 202));
    // This needs the earlier move onto reserve 600, which put the card there.
    EXPECT_TRUE(Move(600, 0, 203));
    EXPECT_EQ(Count(400), 0);
}

TEST_F(GiantTest, NewYorkFoundationsStartFromTheFirstCardAndWrap)
{
    Start("NEYO", 4);
    const int base = g->gen.vars.baseRank;
    ASSERT_EQ(Count(10), 1);
    EXPECT_EQ(Top(10)->rank, base);
    Start("NEYO", 4);
    ClearBoard();
    // The dealt base rank depends on the seed, so the hand-laid position sets its own. With base 5
    // a foundation runs 5 to 13 and goes on with the ace.
    g->SetBaseRank(5);
    Lay(10, {{CARDS_SUIT_HEARTS, 5}});
    Lay(11, {{CARDS_SUIT_SPADES, 5},
             {CARDS_SUIT_SPADES, 6},
             {CARDS_SUIT_SPADES, 7},
             {CARDS_SUIT_SPADES, 8},
             {CARDS_SUIT_SPADES, 9},
             {CARDS_SUIT_SPADES, 10},
             {CARDS_SUIT_SPADES, 11},
             {CARDS_SUIT_SPADES, 12},
             {CARDS_SUIT_SPADES, 13}});
    Lay(200, {{CARDS_SUIT_HEARTS, 6}});
    Lay(201, {{CARDS_SUIT_SPADES, 1}});
    // Foundations 12 and 13 are empty, so the five and the four below test the starting rank
    // alone.
    Lay(202, {{CARDS_SUIT_DIAMONDS, 5}});
    Lay(203, {{CARDS_SUIT_CLUBS, 4}});
    EXPECT_TRUE(Move(200, 0, 10));
    EXPECT_TRUE(Move(201, 0, 11)) << "an ace follows the king";
    EXPECT_TRUE(Move(202, 0, 12)) << "a five starts a foundation";
    EXPECT_FALSE(Move(203, 0, 13)) << "a four does not";
}

TEST_F(GiantTest, PenguinStartsFromTheBeak)
{
    for (int seed : {4, 33})
    {
        Start("PENG", seed);
        ExpectSoundDeal();
        // The beak is the bottom card of the first tableau. The other three cards of its rank go
        // straight to foundations 10 to 12, and 7 * 7 + 3 = 52 accounts for the deck.
        const int beak = Pile(200)->card[0].rank;
        EXPECT_EQ(g->gen.vars.baseRank, beak);
        for (int f = 0; f < 3; f++)
        {
            ASSERT_EQ(Count(10 + f), 1);
            EXPECT_EQ(Top(10 + f)->rank, beak);
        }
        // The fourth foundation stays empty because the beak itself is still under the first
        // tableau.
        EXPECT_EQ(Count(13), 0);
        for (int t = 0; t < 7; t++)
            EXPECT_EQ(Count(200 + t), 7) << "tableau " << t;
        EXPECT_EQ(g->gen.vars.numCells, 7);
    }
    // An empty tableau takes only the rank below the beak (a king below an ace wraps).
    Start("PENG", 4);
    ClearBoard();
    // With base 6 an empty tableau wants a five: the four of clubs is refused, then the five of
    // hearts is taken.
    g->SetBaseRank(6);
    Lay(201, {{CARDS_SUIT_HEARTS, 9}, {CARDS_SUIT_HEARTS, 5}});
    Lay(202, {{CARDS_SUIT_CLUBS, 4}});
    EXPECT_FALSE(Move(202, 0, 200));
    EXPECT_TRUE(Move(201, 1, 200));
    EXPECT_TRUE(Move(202, 0, 100)) << "any card into a cell";
}

TEST_F(GiantTest, BlackHoleTakesOneRankUpOrDownWithWrappingRanks)
{
    struct Case
    {
        int hole, moved;
        // Whether the hole takes the card: 13 and 1 are neighbours in both directions, while 12 on
        // 1 and 10 on 12 are two ranks apart.
        char taken;
    } cases[] = {{9, 10, 1}, {11, 10, 1}, {12, 10, 0}, {13, 1, 1}, {2, 1, 1}, {1, 13, 1}, {1, 12, 0}};
    for (auto &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.hole) + " takes " + std::to_string(c.moved));
        Start("BLHO", 2);
        ClearBoard();
        Lay(10, {{CARDS_SUIT_SPADES, c.hole}});
        // A second card lies beneath, so the moved card is the top one at index 1.
        Lay(305, {{CARDS_SUIT_HEARTS, 4}, {CARDS_SUIT_CLUBS, c.moved}});
        EXPECT_EQ(Move(305, 1, 10), (bool)c.taken);
    }
    Start("BLHO", 2);
    ClearBoard();
    Lay(305, {{CARDS_SUIT_HEARTS, 4}});
    Lay(306, {{CARDS_SUIT_HEARTS, 5}});
    // The four and five are neighbours in rank, so the refusal comes from the fan and not from the
    // ranks.
    EXPECT_FALSE(Move(305, 0, 306)) << "fans take no cards";
}

// The player's press on a fan's top card sends it into the hole there and then (the release
// does nothing more): the card pressed, from the fan pressed, among fans laid out around the
// hole by the game's layout; a card that does not fit stays.
TEST_F(GiantTest, BlackHoleSendsThePressedFansTopCardIntoTheHoleOnThePress)
{
    struct Case
    {
        const char *what;
        int pressed; // the fan pressed
        int hole;    // the hole's cards after the press and the release
        // Cards left on places 304 and 309, whose fan numbers count from 0.
        int fan4, fan9;
    } cases[] = {
        {"a fitting card of the fourth fan", 304, 2, 1, 2},
        {"a fitting card of the ninth fan", 309, 2, 2, 1},
        {"a card one rank too far", 312, 1, 2, 2},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        Start("BLHO", 2);
        ClearBoard();
        // The hole shows a five, so the 4 on fan 304 and the 6 on fan 309 fit, while the 7 on fan
        // 312 is two ranks off.
        Fill(10, {{S, 5}});
        Fill(304, {{H, 9}, {K, 4}});
        Fill(309, {{D, 11}, {H, 6}});
        Fill(312, {{D, 12}, {K, 7}});
        CardGroup *fan = Pile(c.pressed);
        const Card &top = fan->card[fan->num_cards - 1];
        // A card's position is an offset from its pile, so the two are added to get the spot on
        // the table. It has to be read before the press, which may take the card off the fan.
        g->pointerTableX = fan->position.x + top.position.x;
        g->pointerTableY = fan->position.y + top.position.y;
        g->MouseMove(300, 200);
        g->MouseButtonEvent(0, 1, 0, 0, 0, nullptr);
        // The card lands before the release is sent, so a second card sent by the release would
        // show as 3 in the hole.
        world.FinishAllAnimations();
        g->MouseButtonEvent(0, 0, 0, 0, 0, nullptr);
        world.FinishAllAnimations();
        EXPECT_EQ(Count(10), c.hole);
        EXPECT_EQ(Count(304), c.fan4);
        EXPECT_EQ(Count(309), c.fan9);
        // Fan 312 keeps both cards in all three cases: it is either not pressed or its 7 does not
        // fit.
        EXPECT_EQ(Count(312), 2);
    }
}

TEST_F(GiantTest, CurdsAndWheyIsWonWithFullOrEmptyColumns)
{
    Start("CUWH", 4);
    ClearBoard();
    for (int t = 0; t < 4; t++)
    {
        CardGroup *col = Pile(200 + t);
        for (int r = 13; r >= 1; r--)
            col->AddNewCard(1, t, r, 0, 1);
    }
    // Cutting the column to 12 takes off its ace, the last card added. That ace then lies alone on
    // 204, so two columns are neither full nor empty and the first win check fails.
    Pile(203)->num_cards = 12;
    Lay(204, {{CARDS_SUIT_CLUBS, 1}});
    EXPECT_FALSE(g->CurdsAndWheyCheckWin(0, 0, 0));
    // The ace completes the fourth column of 13 and empties 204, which leaves four full columns
    // and nine empty ones.
    EXPECT_TRUE(Move(204, 0, 203));
    EXPECT_TRUE(g->gen.gameOver);

    // Runs: down in suit or of one rank; an empty column takes a king.
    Start("CUWH", 4);
    ClearBoard();
    Lay(200, {{CARDS_SUIT_HEARTS, 9}});
    Lay(201, {{CARDS_SUIT_SPADES, 9}, {CARDS_SUIT_CLUBS, 9}});
    Lay(202, {{CARDS_SUIT_HEARTS, 8}, {CARDS_SUIT_HEARTS, 7}});
    Lay(203, {{CARDS_SUIT_SPADES, 12}});
    EXPECT_TRUE(Move(201, 0, 200)) << "a run of one rank onto that rank";
    EXPECT_FALSE(Move(202, 0, 203)) << "a run of hearts does not go on a queen of spades";
    EXPECT_FALSE(Move(202, 1, 204)) << "an empty column takes a king only";
}

TEST_F(GiantTest, BristolDealsThreeReservesFromTheStock)
{
    Start("BRIS", 4);
    EXPECT_TRUE(ClickStock());
    for (int r = 0; r < 3; r++)
        EXPECT_EQ(Count(600 + r), 1);
    // One card for each of the three reserves: 28 - 3 = 25.
    EXPECT_EQ(Count(400), 25);
    EXPECT_GT(g->gen.vars.familyFanSpacing, 0);

    ClearBoard();
    Lay(600, {{CARDS_SUIT_HEARTS, 7}});
    Lay(300, {{CARDS_SUIT_CLUBS, 8}});
    Lay(301, {{CARDS_SUIT_SPADES, 6}});
    Lay(10, {{CARDS_SUIT_CLUBS, 1}});
    Lay(302, {{CARDS_SUIT_DIAMONDS, 2}});
    EXPECT_TRUE(Move(600, 0, 300)) << "down regardless of suit";
    // Reserve 600 was emptied by the move before, so even an empty reserve refuses a card.
    EXPECT_FALSE(Move(301, 0, 600)) << "reserves take no cards";
    EXPECT_TRUE(Move(302, 0, 10)) << "foundations up regardless of suit";
    // Fan 302 is empty because its two has just gone to the foundation, so this check must come
    // after that move.
    EXPECT_FALSE(Move(301, 0, 302)) << "empty fans stay empty";
}
