// Golf, Aces Up, Kings, Miss Milligan and Baroness: the deals, Golf's discards with ranks that
// wrap, Aces Up's discards, moves and sweep, Kings' foundations filled while dealing, Miss
// Milligan's reserve and Baroness' pairs, kings, stock and extra piles.

#include <string>

#include "tests/rules/FamilyBoard.h"

namespace
{
// These tests deal five games by code and seed, then replace most deals with small hand-laid
// positions to try one rule at a time. Move picks a card up and drops it on another place; Event
// sends the press (1) or the release (0) alone, for rules that act on a click or on the pick-up.
// Some hooks do their work and still report false, so the pile counts matter as much as the return
// values. Golf and Aces Up discard onto place 10, Baroness onto 600, and the stock is 400.
class GolfTest : public FamilyBoard
{
};
} // namespace

TEST_F(GolfTest, GamesDealTheirPiles)
{
    struct Case
    {
        const char *code;
        // onFoundations is the total over the foundations, not a count for each. The cards add up
        // to whole decks: Golf 7 * 5 + 1 + 16 = 52, Aces Up 4 + 48 = 52, Miss Milligan 8 + 96 =
        // 104, Baroness 5 + 47 = 52.
        int tableaus, perTableau, foundations, onFoundations, deck;
    } cases[] = {
        {"GOLF", 7, 5, 1, 1, 16},
        {"ACUP", 4, 1, 1, 0, 48},
        {"MIMI", 8, 1, 8, 0, 96},
        {"BARO", 5, 1, 0, 0, 47},
    };
    for (auto &c : cases)
        for (int seed : {5, 60})
        {
            SCOPED_TRACE(std::string(c.code) + " seed " + std::to_string(seed));
            Start(c.code, seed);
            ExpectSoundDeal();
            EXPECT_EQ(g->gen.vars.numTableaus, c.tableaus);
            EXPECT_EQ(g->gen.vars.numFoundations, c.foundations);
            for (int t = 0; t < c.tableaus; t++)
            {
                EXPECT_EQ(Count(200 + t), c.perTableau) << "tableau " << t;
                EXPECT_EQ(FaceDown(200 + t), 0);
            }
            int on = 0;
            for (int f = 0; f < c.foundations; f++)
                on += Count(10 + f);
            EXPECT_EQ(on, c.onFoundations);
            EXPECT_EQ(Count(400), c.deck);
        }
}

TEST_F(GolfTest, GolfDiscardsOneRankUpOrDownWithWrappingRanks)
{
    struct Case
    {
        int top, moved;
        // The distance must be exactly one rank, so 7 on 7 is refused as well as 9 on 7. King and
        // ace are neighbours both ways, but 11 on 13 is not.
        char taken;
    } cases[] = {{7, 6, 1}, {7, 8, 1}, {7, 9, 0}, {7, 7, 0}, {1, 13, 1}, {1, 2, 1}, {13, 1, 1}, {13, 11, 0}};
    for (auto &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.top) + " takes " + std::to_string(c.moved));
        Start("GOLF", 2);
        ClearBoard();
        Lay(10, {{CARDS_SUIT_HEARTS, c.top}});
        Lay(200, {{CARDS_SUIT_SPADES, 12}, {CARDS_SUIT_CLUBS, c.moved}});
        EXPECT_EQ(Move(200, 1, 10), (bool)c.taken);
    }
    // Columns take no cards; the stock turns its top card onto the discard pile.
    Start("GOLF", 2);
    ClearBoard();
    Lay(10, {{CARDS_SUIT_HEARTS, 4}});
    Lay(200, {{CARDS_SUIT_CLUBS, 3}});
    Lay(201, {{CARDS_SUIT_CLUBS, 5}});
    EXPECT_FALSE(Move(200, 0, 201));
    // The jack is listed last and so is the top of the stock. It goes onto the four although the
    // ranks are not neighbours: the rank rule binds cards from the columns, not the turn of the
    // stock.
    Lay(400, {{CARDS_SUIT_DIAMONDS, 9}, {CARDS_SUIT_SPADES, 11}});
    EXPECT_TRUE(ClickStock());
    EXPECT_EQ(Count(10), 2);
    EXPECT_EQ(Top(10)->rank, 11);
    // A stock card and two columns are still in play, so the game goes on.
    EXPECT_FALSE(g->gen.gameOver);
}

TEST_F(GolfTest, GolfIsWonWithEveryCardDiscarded)
{
    Start("GOLF", 2);
    ClearBoard();
    CardGroup *pile = Pile(10);
    // The loop runs through suits 0 to 3 in rank order and stops one short: i = 50 gives suit 3,
    // rank 12. The missing king is laid on a column, fits on that queen and brings the pile to 52.
    for (int i = 0; i < 51; i++)
        pile->AddNewCard(1, i / 13, i % 13 + 1, 0, 1);
    Lay(200, {{CARDS_SUIT_CLUBS, 13}});
    EXPECT_TRUE(Move(200, 0, 10));
    EXPECT_TRUE(g->gen.gameOver);
}

TEST_F(GolfTest, AcesUpDiscardsMovesAndSweeps)
{
    Start("ACUP", 4);
    ClearBoard();
    Lay(200, {{CARDS_SUIT_HEARTS, 5}});
    Lay(201, {{CARDS_SUIT_HEARTS, 12}});
    Lay(202, {{CARDS_SUIT_HEARTS, 1}});
    Lay(203, {{CARDS_SUIT_SPADES, 3}});
    // A click picks the card up and releases it on its own pile.
    ASSERT_TRUE(Event(200, 0, 1));
    EXPECT_TRUE(Event(200, 0, 0));
    // The discard needs a higher card of the same suit on top of another pile: here the queen, and
    // for the queen the ace.
    EXPECT_EQ(Count(10), 1) << "the five goes under the queen of its suit";
    EXPECT_EQ(Count(200), 0);
    ASSERT_TRUE(Event(201, 0, 1));
    EXPECT_TRUE(Event(201, 0, 0));
    EXPECT_EQ(Count(10), 2) << "the queen goes: the ace ranks highest";
    ASSERT_TRUE(Event(202, 0, 1));
    // The result is left unchecked; the counts show that the ace stayed out of the discard pile.
    // Piles 200 and 201 were emptied by the two discards, so it has somewhere to go.
    Event(202, 0, 0);
    EXPECT_EQ(Count(10), 2) << "an ace is never discarded";
    EXPECT_EQ(Count(200) + Count(201) + Count(202), 1) << "the ace moved into an empty pile";

    // With no empty pile and no higher suit-mate a click does nothing.
    Start("ACUP", 4);
    ClearBoard();
    // Four nines of different suits: no card has a higher one of its suit, and no pile is empty.
    for (int t = 0; t < 4; t++)
        Lay(200 + t, {{t, 9}});
    ASSERT_TRUE(Event(203, 0, 1));
    // The pick-up works but the release finds no use for the card, which goes back to its pile.
    EXPECT_FALSE(Event(203, 0, 0));
    EXPECT_EQ(Count(203), 1);
    // Occupied piles take nothing by dragging; the stock deals one onto each pile.
    EXPECT_FALSE(Move(203, 0, 202));
    Lay(400, {{CARDS_SUIT_CLUBS, 2}, {CARDS_SUIT_CLUBS, 3}, {CARDS_SUIT_CLUBS, 4}, {CARDS_SUIT_CLUBS, 5}});
    EXPECT_TRUE(ClickStock());
    for (int t = 0; t < 4; t++)
        EXPECT_EQ(Count(200 + t), 2);
}

TEST_F(GolfTest, AcesUpSweepsTheAcesOnceFortyEightAreDiscarded)
{
    struct Case
    {
        FamilyCard left; // the fifth card left on the table besides three aces
        char won;
    } cases[] = {{{CARDS_SUIT_SPADES, 1}, 1}, {{CARDS_SUIT_SPADES, 13}, 0}};
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.won ? "aces only" : "a king left");
        Start("ACUP", 4);
        ClearBoard();
        CardGroup *discard = Pile(10);
        for (int suit = 0; suit < 4; suit++)
            for (int rank = 1; rank <= 13; rank++)
            {
                // Five cards stay out of the discard pile: the three aces other than spades, the
                // seven of clubs and the case's own card. That leaves 52 - 5 = 47. When the king
                // is the card left, the ace of spades is already among the discards.
                const bool onTable = (rank == 1 && suit != CARDS_SUIT_SPADES) ||
                                     (suit == CARDS_SUIT_CLUBS && rank == 7) ||
                                     (suit == c.left.suit && rank == c.left.rank);
                if (!onTable)
                    discard->AddNewCard(1, suit, rank, 0, 1);
            }
        ASSERT_EQ(Count(10), 47);
        Lay(200, {{CARDS_SUIT_HEARTS, 1}});
        Lay(201, {c.left});
        // The seven covers the ace of diamonds, so discarding it both makes 48 and uncovers the
        // last ace.
        Lay(202, {{CARDS_SUIT_DIAMONDS, 1}, {CARDS_SUIT_CLUBS, 7}});
        Lay(203, {{CARDS_SUIT_CLUBS, 1}});
        ASSERT_TRUE(Event(202, 1, 1));
        EXPECT_TRUE(Event(202, 1, 0)) << "the seven goes under the ace of clubs";
        // With four aces left the sweep follows in the same click, 48 + 4 = 52, and wins. With the
        // king of spades among the four the count stays at 48 and the game goes on.
        EXPECT_EQ(Count(10), c.won ? 52 : 48);
        EXPECT_EQ((bool)g->gen.gameOver, (bool)c.won);
    }
}

TEST_F(GolfTest, KingsFillsFoundationsWhileDealing)
{
    for (int seed : {8, 21})
    {
        Start("KING", seed);
        ExpectSoundDeal();
        int aces = 0;
        for (int f = 0; f < 8; f++)
        {
            CardGroup *p = Pile(10 + f);
            if (p->num_cards == 0)
                continue;
            // A foundation must start with an ace and rise by one, so the card at index c has rank
            // c + 1. Suits are not compared, since Kings builds regardless of suit.
            EXPECT_EQ(p->card[0].rank, 1);
            aces++;
            for (int c = 1; c < p->num_cards; c++)
                EXPECT_EQ(p->card[c].rank, c + 1) << "foundation " << f;
        }
        EXPECT_EQ(aces, 8) << "both decks' aces start foundations";
        // The whole stock is dealt out at the start.
        EXPECT_EQ(Count(400), 0);
    }
    // The deal in detail: every card falls on tableau (i mod 8) unless it starts or continues
    // the foundation of that number.
    Start("KING", 8);
    ClearBoard();
    CardGroup *deck = Pile(400);
    // Dealt from the top: an ace, cards that find no foundation of their tableau's number, and
    // after the wrap a 2 on tableau 0's turn, which continues foundation 0.
    const FamilyCard order[] = {{0, 1}, {1, 2}, {2, 5}, {3, 6}, {0, 7}, {1, 8}, {2, 9}, {3, 10}, {1, 2}};
    // Cards are added from the last to the first because the top of the deck is dealt first, which
    // puts order[0] on top.
    for (int i = 8; i >= 0; i--)
        deck->AddNewCard(0, order[i].suit, order[i].rank, 0, 1);
    // The setup is called directly here, so the deal is given its nine cards by hand.
    g->gen.deal.group.SetNumCards(9);
    ASSERT_TRUE(g->KingsDealSetup(0, 0, 0));
    EXPECT_EQ(g->gen.deal.place[0], 10);
    // The 2 at index 1 goes to tableau 201 even though foundation 0 already has an ace: on this
    // turn only foundation 1 counts, and it is empty.
    EXPECT_EQ(g->gen.deal.place[1], 201);
    EXPECT_EQ(g->gen.deal.place[7], 207);
    // Index 8 wraps to 8 mod 8 = 0, so this 2 is matched with foundation 0 and its ace.
    EXPECT_EQ(g->gen.deal.place[8], 10) << "the second 2 goes onto the ace of foundation 0";
}

TEST_F(GolfTest, KingsBuildsUpOrDownAnySuit)
{
    Start("KING", 8);
    ClearBoard();
    Lay(200, {{CARDS_SUIT_HEARTS, 6}});
    Lay(201, {{CARDS_SUIT_CLUBS, 4}, {CARDS_SUIT_SPADES, 7}});
    Lay(10, {{CARDS_SUIT_HEARTS, 1}, {CARDS_SUIT_CLUBS, 2}});
    Lay(202, {{CARDS_SUIT_SPADES, 3}});
    // A seven onto a six is the upward case; it also uncovers the four of clubs for the last move.
    EXPECT_TRUE(Move(201, 1, 200));
    EXPECT_TRUE(Move(202, 0, 10)) << "up regardless of suit";
    // Tableau 202 is empty since its three went to the foundation, so the order of these moves
    // matters.
    EXPECT_TRUE(Move(201, 0, 202)) << "an empty tableau takes any card";
}

TEST_F(GolfTest, MissMilliganWaivesACardOnlyOnceTheStockIsGone)
{
    Start("MIMI", 3);
    ClearBoard();
    Lay(200, {{CARDS_SUIT_HEARTS, 9}, {CARDS_SUIT_CLUBS, 8}});
    Lay(201, {{CARDS_SUIT_SPADES, 4}});
    Lay(400, {{CARDS_SUIT_DIAMONDS, 2}});
    // The same move is tried with one card in the stock and again with none, so the stock alone
    // makes the difference.
    EXPECT_FALSE(Move(200, 1, 600)) << "the stock still holds a card";
    Lay(400, {});
    EXPECT_TRUE(Move(200, 1, 600));
    EXPECT_FALSE(Move(201, 0, 600)) << "the reserve holds one card or run at a time";
    // The eight of clubs returns to the nine of hearts it came from, which fits down in alternate
    // colours.
    EXPECT_TRUE(Move(600, 0, 200)) << "the card plays back";
    // An empty tableau takes a king only; runs down in alternate colours move together.
    Lay(202, {{CARDS_SUIT_SPADES, 13}, {CARDS_SUIT_HEARTS, 12}});
    // The four of spades is refused by the empty tableau 203, which leaves it free for the king
    // and queen that move there as one run.
    EXPECT_FALSE(Move(201, 0, 203));
    EXPECT_TRUE(Move(202, 0, 203));
    EXPECT_EQ(Count(203), 2);
}

TEST_F(GolfTest, MissMilliganStockDealsARow)
{
    Start("MIMI", 3);
    EXPECT_TRUE(ClickStock());
    for (int t = 0; t < 8; t++)
        EXPECT_GE(Count(200 + t), 1);
    int onTable = 0;
    for (int t = 0; t < 8; t++)
        onTable += Count(200 + t);
    // The sum takes in the foundations too, so a card lying there is still counted: 8 dealt at the
    // start and 8 by the click make 16, and 104 - 16 = 88 stay in the stock.
    for (int f = 0; f < 8; f++)
        onTable += Count(10 + f);
    EXPECT_EQ(onTable, 16);
    EXPECT_EQ(Count(400), 88);
}

TEST_F(GolfTest, BaronessDiscardsPairsAndKings)
{
    Start("BARO", 3);
    ClearBoard();
    Lay(200, {{CARDS_SUIT_HEARTS, 6}});
    Lay(201, {{CARDS_SUIT_CLUBS, 8}, {CARDS_SUIT_SPADES, 7}});
    Lay(202, {{CARDS_SUIT_DIAMONDS, 13}});
    Lay(203, {{CARDS_SUIT_DIAMONDS, 5}});
    EXPECT_FALSE(Move(203, 0, 200)) << "five and six are not thirteen";
    EXPECT_EQ(Count(203), 1);
    // Seven and six make thirteen, so both cards go to 600 and the eight under the seven remains.
    // Move reports false all the same, and the counts below tell this case from a refusal.
    EXPECT_FALSE(Move(201, 1, 200)) << "the hook leaves the event once the pair is gone";
    EXPECT_EQ(Count(600), 2);
    EXPECT_EQ(Count(200), 0);
    EXPECT_EQ(Count(201), 1);
    // A king is thirteen by itself, so the press alone discards it and no release is sent.
    EXPECT_TRUE(Event(202, 0, 1)) << "a king goes as soon as it is picked up";
    EXPECT_EQ(Count(600), 3);
    EXPECT_EQ(Count(202), 0);
    // Nothing may stay in the held group once the king has gone from the hand to the discards.
    EXPECT_EQ(g->gen.selection.group.num_cards, 0);
    // The pair and the king are three discards, which score 150 together.
    EXPECT_EQ(g->ScoreDiscardedCards(), 150);
    // Pile 200 was emptied by the pair, so the eight finds no card there to make thirteen with.
    EXPECT_FALSE(Move(201, 0, 200)) << "nothing goes on an empty pile";
}

TEST_F(GolfTest, BaronessDealsTheLastTwoCardsOntoNewPiles)
{
    struct Case
    {
        // The last two cards are kept for piles 205 and 206, and dealt is what the five older
        // piles share: 7 - 2 = 5 or 4 - 2 = 2.
        int deck, dealt;
    } cases[] = {{7, 5}, {4, 2}};
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.deck);
        Start("BARO", 3);
        ClearBoard();
        for (int i = 0; i < c.deck; i++)
            Pile(400)->AddNewCard(0, CARDS_SUIT_CLUBS, 1 + i, 0, 1);
        EXPECT_TRUE(ClickStock());
        // The cards go on from the left, so with a stock of four only tableaus 200 and 201 get
        // one.
        for (int t = 0; t < 5; t++)
            EXPECT_EQ(Count(200 + t), t < c.dealt ? 1 : 0) << "tableau " << t;
        // Both cases end with seven tableaus, even when some of the first five got no card.
        EXPECT_EQ(g->gen.vars.numTableaus, 7);
        EXPECT_EQ(Count(205), 1);
        EXPECT_EQ(Count(206), 1);
        EXPECT_EQ(Count(400), 0);
        EXPECT_STREQ(Pile(206)->name, "Tab6");
    }
    // In a real game the new piles lie on the table apart from the others.
    Start("BARO", 3);
    // Eight clicks deal 40 of the 47 stock cards. The ninth finds seven, deals five to the old
    // piles and two to the new ones, which is the first case above in a real game.
    for (int click = 0; click < 9; click++)
        EXPECT_TRUE(ClickStock());
    EXPECT_EQ(g->gen.vars.numTableaus, 7);
    EXPECT_EQ(Count(400), 0);
    ExpectSoundDeal();
    Start("BARO", 3);
    ClearBoard();
    Lay(400, {{CARDS_SUIT_CLUBS, 2}});
    EXPECT_FALSE(ClickStock());
}

TEST_F(GolfTest, BaronessIsWonWithEveryCardDiscarded)
{
    Start("BARO", 3);
    ClearBoard();
    // Fifty discards and the two cards laid below make 52: the queen and the ace are a pair, 12 +
    // 1 = 13.
    for (int i = 0; i < 50; i++)
        Pile(600)->AddNewCard(1, i / 13, i % 13 + 1, 0, 1);
    Lay(200, {{CARDS_SUIT_CLUBS, 12}});
    Lay(201, {{CARDS_SUIT_CLUBS, 1}});
    // The result is ignored because a completed pair reports false; the count and the end of the
    // game show that it went.
    Move(201, 0, 200);
    EXPECT_EQ(Count(600), 52);
    EXPECT_TRUE(g->gen.gameOver);
}
