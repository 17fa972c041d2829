// Flower Garden, Brigade, Stonewall, Twenty, Gaps and the Poker games: their deals, the closing
// reserve row, Twenty's two-way foundations and refills, the moves, reshuffles and win of Gaps,
// and the scoring of the poker hands.

#include <string>

#include "tests/rules/FamilyBoard.h"

namespace
{
// The tests start a game by its four-letter code and a seed, then check the deal, or clear the
// board and lay just the cards that a rule needs. Piles are addressed by number: foundations from
// 10, tableaus from 200, the stock at 400 and reserves from 600. Move takes the source pile, the
// index of the first card to lift and the target pile, while Event stands for a click on a card
// with no target named. The Poker and Gaps tests also call scoring and deal methods on g directly.
class FlowerGardenTest : public FamilyBoard
{
};

// Adds up the cards on piles 0 to count - 1 of one set; a count of 0 gives 0. The looked-up group
// is used without a null check, so count must not exceed the piles the set has. The board pointer
// is not used.
int TotalOn(FamilyBoard *, GenClass *g, int set, int count)
{
    int n = 0;
    for (int i = 0; i < count; i++)
        n += g->GetCardGroupFromSetAndNum(set, i)->num_cards;
    return n;
}
} // namespace

TEST_F(FlowerGardenTest, GamesDealTheirPiles)
{
    // Gaps keeps its 4 rows of 13 places as 52 tableaus, and the Poker games keep their 5 by 5
    // grid as 25 reserves.
    struct Case
    {
        const char *code;
        int tableaus, reserves;
    } cases[] = {{"FLGA", 6, 16}, {"STON", 6, 16}, {"BRIG", 7, 13}, {"TWEN", 0, 20},
                 {"GAPS", 52, 1}, {"POSQ", 0, 25}, {"POSH", 0, 25}};
    for (auto &c : cases)
        for (int seed : {3, 41})
        {
            // Names the game and seed in a failure message, since both loops run through the same
            // expectations.
            SCOPED_TRACE(std::string(c.code) + " seed " + std::to_string(seed));
            Start(c.code, seed);
            ExpectSoundDeal(1);
            EXPECT_EQ(g->gen.vars.numTableaus, c.tableaus);
            EXPECT_EQ(g->gen.vars.numReserves, c.reserves);
        }
}

TEST_F(FlowerGardenTest, FlowerGardenAndStonewallDealRoundTheTableaus)
{
    Start("FLGA", 7);
    for (int t = 0; t < 6; t++)
    {
        // Six tableaus of 6 cards and 16 single reserves account for all 52 cards.
        EXPECT_EQ(Count(200 + t), 6);
        EXPECT_EQ(FaceDown(200 + t), 0);
    }
    for (int r = 0; r < 16; r++)
        EXPECT_EQ(Count(600 + r), 1);
    Start("STON", 7);
    for (int t = 0; t < 6; t++)
    {
        // The count is asserted before the loop reads the card array. Cards 0, 2 and 4 lie face
        // down and 1, 3 and 5 face up, so the top card of each tableau shows its face.
        CardGroup *p = Pile(200 + t);
        ASSERT_EQ(p->num_cards, 6);
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(p->card[i].face_up, i % 2) << "tableau " << t << " card " << i;
    }
}

TEST_F(FlowerGardenTest, BrigadeSendsTheAcesToTheFoundations)
{
    // The whole deck is accounted for: 4 aces, 7 tableaus of 5 and 13 reserves make 52.
    Start("BRIG", 11);
    EXPECT_EQ(TotalOn(this, g, GEN_SET_FOUNDATION, 4), 4);
    for (int f = 0; f < 4; f++)
        EXPECT_EQ(Top(10 + f)->rank, 1);
    for (int t = 0; t < 7; t++)
        EXPECT_EQ(Count(200 + t), 5);
    EXPECT_EQ(TotalOn(this, g, GEN_SET_RESERVE, 13), 13);
}

TEST_F(FlowerGardenTest, TakingAReserveCardClosesTheRow)
{
    Start("FLGA", 7);
    ClearBoard();
    // Reserve r gets rank 2 + r % 12, so neighbours always differ in rank and a shift by one place
    // can be seen: reserves 0 to 11 hold 2 to 13, and 12 to 15 hold 2 to 5.
    for (int r = 0; r < 16; r++)
        Lay(600 + r, {{r % 4, 2 + r % 12}});
    Lay(200, {{CARDS_SUIT_CLUBS, 9}});
    // The fifth reserve card goes onto the tableau.
    Lay(600 + 4, {{CARDS_SUIT_HEARTS, 8}});
    ASSERT_TRUE(Move(604, 0, 200));
    EXPECT_EQ(g->gen.vars.numReserves, 15);
    for (int r = 4; r < 15; r++)
    {
        ASSERT_EQ(Count(600 + r), 1);
        // Each card behind the gap has moved down one place. Reserve 4 now shows the 7 that lay on
        // reserve 5, and reserve 11 shows the 2 from reserve 12.
        EXPECT_EQ(Top(600 + r)->rank, 2 + (r + 1) % 12) << "reserve " << r;
    }
    // The count is now 15, so index 15 lies just past the row in use; it must be empty or the last
    // card would exist twice.
    EXPECT_EQ(g->gen.reserves[15].num_cards, 0);
    // Reserves take no cards back; a tableau takes one rank lower in any suit.
    EXPECT_FALSE(Move(200, 1, 600));
    // The tableau now ends in an 8, so a 6 is one rank too low and is refused for its rank.
    Lay(201, {{CARDS_SUIT_SPADES, 6}});
    EXPECT_FALSE(Move(201, 0, 200));
    EXPECT_TRUE(g->CheckOk());
}

TEST_F(FlowerGardenTest, TwentyStartsWithAcesAndKingsAndRefillsReserves)
{
    for (int seed : {2, 19})
    {
        Start("TWEN", seed);
        for (int f = 0; f < 8; f++)
        {
            // Foundations 10 to 13 start with aces and 14 to 17 with kings. The suit is f % 4, so
            // foundations f and f + 4 share a suit.
            ASSERT_EQ(Count(10 + f), 1) << "foundation " << f;
            EXPECT_EQ(Top(10 + f)->rank, f < 4 ? 1 : 13);
            EXPECT_EQ(Top(10 + f)->suit, f % 4);
            // The card draws the picture of the card it now is.
            EXPECT_EQ(Top(10 + f)->render_num, CardsGetNumberFromSuitAndRank(f % 4, f < 4 ? 1 : 13));
        }
        EXPECT_EQ(TotalOn(this, g, GEN_SET_RESERVE, 20), 20);
        // Two decks hold 104 cards; 8 go to the foundations and 20 to the reserves, which leaves
        // 76 in the stock.
        EXPECT_EQ(Count(400), 104 - 28);
    }
    // A 2 of hearts builds up on the ace, a queen of hearts down on the king; the emptied
    // reserves are refilled from the stock.
    Start("TWEN", 2);
    ClearBoard();
    Lay(10, {{CARDS_SUIT_HEARTS, 1}});
    Lay(14, {{CARDS_SUIT_HEARTS, 13}});
    // Every reserve is filled first, so that later only the two emptied ones can draw from the
    // stock.
    for (int r = 0; r < 20; r++)
        Lay(600 + r, {{CARDS_SUIT_CLUBS, 5}});
    Lay(600, {{CARDS_SUIT_HEARTS, 2}});
    Lay(601, {{CARDS_SUIT_HEARTS, 12}});
    Lay(400, {{CARDS_SUIT_SPADES, 7}, {CARDS_SUIT_SPADES, 8}, {CARDS_SUIT_SPADES, 9}});
    // The queen is tried on the ace's foundation before her legal move, while she still lies on
    // reserve 601.
    EXPECT_FALSE(Move(601, 0, 10));
    EXPECT_TRUE(Move(600, 0, 10));
    EXPECT_EQ(Count(600), 1) << "refilled";
    EXPECT_TRUE(Move(601, 0, 14));
    EXPECT_EQ(Count(601), 1);
    // The stock began with 3 cards and each of the two refills took one.
    EXPECT_EQ(Count(400), 1);
    // An occupied reserve takes nothing.
    EXPECT_FALSE(Move(602, 0, 603));
}

TEST_F(FlowerGardenTest, GapsDealRemovesTheAces)
{
    Start("GAPS", 5);
    EXPECT_EQ(Count(600), 4);
    int empty = 0;
    for (int p = 0; p < 52; p++)
    {
        EXPECT_LE(Count(200 + p), 1);
        // The comparison adds 1 for each empty place. With at most one card on a place, 4 empty
        // ones mean that 48 cards were dealt, and the 4 aces lie on reserve 600.
        empty += Count(200 + p) == 0;
    }
    EXPECT_EQ(empty, 4);
    // In Gaps familyCounter holds the number of reshuffles still allowed.
    EXPECT_EQ(g->gen.vars.familyCounter, 3);
}

TEST_F(FlowerGardenTest, GapsMovesCardsIntoFittingGaps)
{
    struct Case
    {
        const char *what;
        FamilyCard left; // rank 0: the gap is at a row start
        FamilyCard moved;
        char moves;
    } cases[] = {
        {"8 of clubs after the 7", {CARDS_SUIT_CLUBS, 7}, {CARDS_SUIT_CLUBS, 8}, 1},
        {"8 of spades after the 7 of clubs", {CARDS_SUIT_CLUBS, 7}, {CARDS_SUIT_SPADES, 8}, 0},
        {"9 of clubs after the 7", {CARDS_SUIT_CLUBS, 7}, {CARDS_SUIT_CLUBS, 9}, 0},
        {"nothing after a king", {CARDS_SUIT_CLUBS, 13}, {CARDS_SUIT_CLUBS, 1}, 0},
        {"any 2 at a row start", {0, 0}, {CARDS_SUIT_DIAMONDS, 2}, 1},
        {"no 3 at a row start", {0, 0}, {CARDS_SUIT_DIAMONDS, 3}, 0},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        Start("GAPS", 5);
        ClearBoard();
        // A gap with a left neighbour is place 18, which is row 1, column 5, with the neighbour on
        // 17. Without one it is place 0, the start of row 0. The card to move waits on place 40,
        // in row 3.
        const int gap = c.left.rank ? 13 + 5 : 0;
        if (c.left.rank)
            Lay(200 + gap - 1, {c.left});
        Lay(200 + 40, {c.moved});
        // The click names no target, so the game has to find the gap itself. A 2 would fit any of
        // the four empty row starts and is expected on the first.
        EXPECT_EQ(Event(240, 0, 0), (bool)c.moves);
        EXPECT_EQ(Count(200 + gap), c.moves ? 1 : 0);
        // A refused click must not count as a move.
        EXPECT_EQ(g->gen.vars.moveCount, c.moves);
    }
}

TEST_F(FlowerGardenTest, GapsReshufflesThreeTimesKeepingOrderedRuns)
{
    Start("GAPS", 9);
    ClearBoard();
    // The aces go to the reserve as in a real deal, so that the integrity check below finds all 52
    // cards.
    Lay(600, {{0, 1}, {1, 1}, {2, 1}, {3, 1}});
    // Row 0 starts 2, 3, 4 of spades; the other cards lie anywhere.
    int p = 0;
    for (int suit = 0; suit < 4; suit++)
        for (int rank = 2; rank <= 13; rank++)
        {
            if (suit == CARDS_SUIT_SPADES && rank <= 4)
                continue;
            // Skips the three places kept for the spade run and the last column of each row. That
            // leaves 9 places in row 0 and 12 in each other row, 45 in all, just enough for the 48
            // cards less the three spades.
            while (p < 3 || p % 13 == 12)
                p++;
            Lay(200 + p++, {{suit, rank}});
        }
    Lay(200, {{CARDS_SUIT_SPADES, 2}});
    Lay(201, {{CARDS_SUIT_SPADES, 3}});
    Lay(202, {{CARDS_SUIT_SPADES, 4}});
    for (int round = 3; round >= 1; round--)
    {
        SCOPED_TRACE(round);
        // A click on the stock reshuffles. The ordered run at the start of row 0 must stay where
        // it is, and the stock must be empty again afterwards.
        ClickStock();
        EXPECT_EQ(g->gen.vars.familyCounter, round - 1);
        EXPECT_EQ(Top(200)->rank, 2);
        EXPECT_EQ(Top(201)->rank, 3);
        EXPECT_EQ(Top(202)->rank, 4);
        EXPECT_EQ(Count(400), 0);
        EXPECT_EQ(Count(600), 4);
        EXPECT_TRUE(g->CardsDoIntegrityCheck("after a reshuffle"));
    }
    // No reshuffle is left.
    ClickStock();
    // The counter stops at 0 and does not go negative on a further click.
    EXPECT_EQ(g->gen.vars.familyCounter, 0);
}

TEST_F(FlowerGardenTest, GapsIsWonWithEveryRowInOrder)
{
    Start("GAPS", 9);
    ClearBoard();
    Lay(600, {{0, 1}, {1, 1}, {2, 1}, {3, 1}});
    // Each row gets one suit from 2 to king in columns 0 to 11, except that the last king is left
    // out.
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 12; c++)
            if (!(r == 3 && c == 11))
                Lay(200 + r * 13 + c, {{r, c + 2}});
    // The king starts one column too far right, on place 251. The gap on 250 follows the queen of
    // its suit, so the click sends it there and completes the last row.
    Lay(200 + 3 * 13 + 12, {{3, 13}});
    EXPECT_FALSE(g->gen.gameOver);
    ASSERT_TRUE(Event(200 + 3 * 13 + 12, 0, 0));
    EXPECT_EQ(Count(200 + 3 * 13 + 11), 1);
    EXPECT_TRUE(g->gen.gameOver);
}

TEST_F(FlowerGardenTest, PokerScoresHands)
{
    // An ace counts high after a king or low before a 2, but a straight may not run through it.
    // Several hands are listed out of rank order, so scoring cannot depend on the order of the
    // squares.
    struct Case
    {
        const char *what;
        FamilyCard cards[5];
        int score;
    } cases[] = {
        {"royal flush", {{0, 1}, {0, 13}, {0, 12}, {0, 11}, {0, 10}}, 100},
        {"straight flush", {{1, 9}, {1, 13}, {1, 12}, {1, 11}, {1, 10}}, 75},
        {"low straight flush", {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}, 75},
        {"four of a kind", {{0, 7}, {1, 7}, {2, 7}, {3, 7}, {0, 2}}, 50},
        {"full house", {{0, 7}, {1, 7}, {2, 7}, {3, 2}, {0, 2}}, 25},
        {"flush", {{3, 2}, {3, 7}, {3, 9}, {3, 11}, {3, 13}}, 20},
        {"straight", {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {0, 6}}, 15},
        {"low straight", {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {0, 1}}, 15},
        {"three of a kind", {{0, 4}, {1, 4}, {2, 4}, {3, 5}, {0, 9}}, 10},
        {"two pairs", {{0, 4}, {1, 4}, {2, 9}, {3, 9}, {0, 12}}, 5},
        {"one pair", {{0, 4}, {1, 4}, {2, 8}, {3, 9}, {0, 12}}, 2},
        {"nothing", {{0, 4}, {1, 6}, {2, 8}, {3, 9}, {0, 12}}, 0},
        {"no wrap K-A-2-3-4", {{0, 13}, {1, 1}, {2, 2}, {3, 3}, {0, 4}}, 0},
    };
    Start("POSQ", 1);
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        ClearBoard();
        for (int i = 0; i < 5; i++)
            Lay(600 + i, {c.cards[i]});
        // PokerScoreHand takes five indices into the reserves, so the same method scores rows and
        // columns.
        const int row[5] = {0, 1, 2, 3, 4};
        EXPECT_EQ(g->PokerScoreHand(row), c.score);
    }
    // A row with empty squares is scored on the cards present.
    ClearBoard();
    Lay(600, {{0, 4}});
    Lay(602, {{1, 4}});
    Lay(603, {{2, 4}});
    const int row[5] = {0, 1, 2, 3, 4};
    EXPECT_EQ(g->PokerScoreHand(row), 10);
    const int column[5] = {0, 5, 10, 15, 20};
    EXPECT_EQ(g->PokerScoreHand(column), 0);
    // Only the top row scores: its three fours give 10. No column holds more than one card, so the
    // total is 10 as well.
    EXPECT_EQ(g->PokerScoreAll(), 10);
    EXPECT_STREQ(g->pokerLabelText[0], "10");
    EXPECT_STREQ(g->pokerLabelText[5], "0");
}

TEST_F(FlowerGardenTest, PokerPlacesTheStockCardsUntilTheGridIsFull)
{
    Start("POSQ", 4);
    ASSERT_EQ(Count(400), 52);
    EXPECT_EQ(Top(400)->face_up, 1) << "the next card to place shows its face";
    for (int i = 0; i < 25; i++)
    {
        SCOPED_TRACE(i);
        // The card to place is the last one in the stock, so its index is recomputed after each
        // move. The refusals below are left out for the last square, because by then the grid is
        // full and square 624 is no longer empty.
        ASSERT_TRUE(Move(400, Count(400) - 1, 600 + i));
        EXPECT_EQ(Top(600 + i)->face_up, 1);
        // An occupied square takes no other card.
        if (i < 24)
        {
            EXPECT_FALSE(Move(400, Count(400) - 1, 600 + i));
        }
        // Placed cards stay in Poker Square.
        if (i < 24)
        {
            EXPECT_FALSE(Move(600 + i, 0, 624));
        }
    }
    EXPECT_EQ(Count(400), 27);
    // The end of the game may be recorded at once or still be pending at this point, so either
    // flag will do.
    EXPECT_TRUE(g->gen.gameOver || g->gameOverPending);
    EXPECT_TRUE(g->CardsDoIntegrityCheck("after the grid is full"));
    // Poker Shuffle lets placed cards move to an empty square.
    Start("POSH", 4);
    ASSERT_TRUE(Move(400, Count(400) - 1, 600));
    EXPECT_TRUE(Move(600, 0, 612));
    EXPECT_EQ(Count(600), 0);
    EXPECT_EQ(Count(612), 1);
}

TEST_F(FlowerGardenTest, GapsLaterDealsLeaveTheRowStartsEmpty)
{
    // Row starts are filled while 3 or 2 reshuffles are left. With 1 or 0 left they stay empty,
    // and the 48 cards then exactly fill the other 52 - 4 places.
    struct Case
    {
        int redealsLeft;
        char rowStartsDealt;
    } cases[] = {{3, 1}, {2, 1}, {1, 0}, {0, 0}};
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.redealsLeft);
        Start("GAPS", 6);
        ClearBoard();
        // Forty-eight cards without aces on the stock, nothing on the table.
        for (int suit = 0; suit < 4; suit++)
            for (int rank = 2; rank <= 13; rank++)
                Pile(400)->AddNewCard(0, suit, rank, 0, 1);
        g->gen.vars.familyCounter = (EngInt8)c.redealsLeft;
        // The deal group needs its 48 entries before GapsDealSetup chooses a place for each card.
        ASSERT_TRUE(g->ResetDealGroup(48));
        g->gen.deal.group.SetNumCards(48);
        ASSERT_TRUE(g->GapsDealSetup(0, 0, 0));
        char rowStartDealt = 0, twice = 0;
        char used[52] = {};
        for (int i = 0; i < 48; i++)
        {
            // A place is stored as a pile number, so the set's base is subtracted. The range is
            // asserted before p indexes used.
            const int p = g->gen.deal.place[i] - GEN_SET_TABLEAU;
            ASSERT_TRUE(p >= 0 && p < 52) << i;
            // The mark is read before it is set, so twice becomes 1 only if an earlier card
            // already took this place.
            twice |= used[p];
            used[p] = 1;
            rowStartDealt |= p % 13 == 0;
        }
        EXPECT_FALSE(twice);
        EXPECT_EQ(rowStartDealt, c.rowStartsDealt);
    }
}
