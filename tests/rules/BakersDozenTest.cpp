// The Baker's Dozen and Tournament families and Kingsdown Eights: the deals, the kings that
// sink, the gather-and-redeal of Cruel and Perseverance, Tournament's reserves, stock and
// refills, and Kingsdown Eights' stock and empty tableaus.

#include <string>

#include "tests/rules/FamilyBoard.h"

namespace
{
// Checks these games in two ways: real deals from fixed seeds, and single rules on boards laid by
// hand. Piles are reached by number: foundations from 10, tableaus from 200, the stock at 400,
// reserves from 600. A rule test calls Start to load the game's rules, then ClearBoard, then lays
// just the cards it needs. A test that gathers the tableaus clicks the stock and then calls
// FinishGather before it looks at the columns, because the click only begins the card movement and
// the redeal follows it.
class BakersDozenTest : public FamilyBoard
{
protected:
    int OnFoundations()
    {
        int n = 0;
        for (int i = 0; i < g->gen.vars.numFoundations; i++)
            n += Count(10 + i);
        return n;
    }
    int CountRank(int place, int rank)
    {
        int n = 0;
        for (int c = 0; c < Count(place); c++)
            n += Pile(place)->card[c].rank == rank;
        return n;
    }
    // No king lies above a card that is not a king within the sinking depth of three.
    void ExpectKingsSunk(int place)
    {
        CardGroup *col = Pile(place);
        for (int i = 1; i <= 3 && i < col->num_cards; i++)
        {
            // A king resting on kings is already as low as it can go, so K K 5 9 passes, while 5 K
            // fails at position 1.
            if (col->card[i - 1].rank == 13)
                continue;
            for (int j = i; j < col->num_cards; j++)
                EXPECT_NE(col->card[j].rank, 13) << "tableau " << place << " position " << j;
        }
    }
    // Writes the tableaus as text so that two boards compare in one step: suit 1 rank 9 becomes
    // "109,". The bar closing each column makes the same cards split differently between columns
    // compare unequal. Whether a card is face up is not recorded.
    std::string Tableaus()
    {
        std::string s;
        for (int t = 0; t < g->gen.vars.numTableaus; t++)
        {
            for (int c = 0; c < Count(200 + t); c++)
                s += std::to_string(Pile(200 + t)->card[c].suit * 100 + Pile(200 + t)->card[c].rank) + ",";
            s += "|";
        }
        return s;
    }
    // Ends the gathering card move of the card set and the redeal it leads to.
    void FinishGather()
    {
        float instant = 1e6f;
        world.cards->SetAnimSpeedPointer(&instant);
        // The tick limit turns a gather that never ends into a failed assertion instead of a
        // hanging test.
        for (int i = 0; i < 10000 && world.cards->AnimIsOn(0); i++)
            world.cards->DoAnimTick(0);
        // The speed pointer refers to a local variable, so it is reset before the assertion below,
        // which can leave the function early.
        world.cards->SetAnimSpeedPointer(nullptr);
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_FALSE(world.cards->AnimIsOn(0));
        g->PerseveranceRedeal(0, 0, 0);
        world.FinishAllAnimations();
    }
};
} // namespace

TEST_F(BakersDozenTest, MembersDealTheirColumns)
{
    struct Case
    {
        const char *code;
        int tableaus;
        int acesOut; // -1 all four
        char kingsSink;
        EngUInt8 pickup, drop, empty;
    } cases[] = {
        {"BADO", 13, -1, 1, 8, 6, 19}, {"CAIS", 13, 0, 0, 8, 1, 0},   {"GDMS", 10, 2, 1, 8, 6, 19},
        {"CRUL", 12, -1, 1, 8, 2, 19}, {"PERS", 12, -1, 1, 2, 2, 19},
    };
    for (auto &c : cases)
        for (int seed : {2, 31})
        {
            SCOPED_TRACE(std::string(c.code) + " seed " + std::to_string(seed));
            Start(c.code, seed);
            ExpectSoundDeal();
            EXPECT_EQ(g->gen.vars.numTableaus, c.tableaus);
            EXPECT_EQ(OnFoundations(), c.acesOut < 0 ? 4 : c.acesOut);
            // Foundation i may hold only the ace of suit i. Empty ones are passed over, since some
            // members start with two aces out or none.
            for (int i = 0; i < 4; i++)
                if (Count(10 + i) > 0)
                {
                    EXPECT_EQ(Top(10 + i)->rank, 1);
                    EXPECT_EQ(Top(10 + i)->suit, i);
                }
            int cardsDealt = 0;
            for (int t = 0; t < c.tableaus; t++)
            {
                cardsDealt += Count(200 + t);
                EXPECT_EQ(FaceDown(200 + t), 0);
                if (c.kingsSink)
                    ExpectKingsSunk(200 + t);
            }
            // One deck, fully dealt: whatever is not on the foundations lies in the tableaus, with
            // nothing left for a stock.
            EXPECT_EQ(cardsDealt + OnFoundations(), 52);
            EXPECT_EQ(g->gen.vars.pickupTableau, c.pickup);
            EXPECT_EQ(g->gen.vars.dropTableau, c.drop);
            EXPECT_EQ(g->gen.vars.dropEmptyTableau, c.empty);
        }
    // Castles in Spain: 13 columns of four, its aces among them.
    Start("CAIS", 2);
    int aces = 0;
    for (int t = 0; t < 13; t++)
    {
        EXPECT_EQ(Count(200 + t), 4);
        aces += CountRank(200 + t, 1);
    }
    EXPECT_EQ(aces, 4);
    // Cruel deals four consecutive cards a column: 48 cards in twelve columns of four.
    Start("CRUL", 2);
    for (int t = 0; t < 12; t++)
        EXPECT_EQ(Count(200 + t), 4);
}

TEST_F(BakersDozenTest, AKingThirdFromTheBottomSinksInTwoSwaps)
{
    Start("BADO", 1);
    ClearBoard();
    Lay(200,
        {{CARDS_SUIT_HEARTS, 5}, {CARDS_SUIT_CLUBS, 9}, {CARDS_SUIT_SPADES, 13}, {CARDS_SUIT_DIAMONDS, 2}});
    Lay(201,
        {{CARDS_SUIT_CLUBS, 13}, {CARDS_SUIT_HEARTS, 3}, {CARDS_SUIT_DIAMONDS, 13}, {CARDS_SUIT_SPADES, 4}});
    Lay(202, {{CARDS_SUIT_CLUBS, 6}, {CARDS_SUIT_HEARTS, 7}});
    // Kings sink by swapping with the card directly below. In tableau 0 the king passes the 9 and
    // then the 5, two swaps; in tableau 1 the upper king passes the 3 and stops on the other king,
    // one swap; tableau 2 has no king. That makes three.
    g->BakersDozenPostDeal(0, 0, 0);
    int swaps = 0;
    while (world.FinishAnimation())
        swaps++;
    EXPECT_EQ(swaps, 3);
    CardGroup *t0 = Pile(200);
    EXPECT_EQ(t0->card[0].rank, 13);
    // The 5 and the 9 keep their order. Swapping the king straight with the bottom card would have
    // given 13, 9, 5, 2.
    EXPECT_EQ(t0->card[1].rank, 5);
    EXPECT_EQ(t0->card[2].rank, 9);
    EXPECT_EQ(t0->card[3].rank, 2);
    CardGroup *t1 = Pile(201);
    // Both cards are kings, so only the suits show that the lower one stayed and the upper one
    // stopped above it.
    EXPECT_EQ(t1->card[0].suit, CARDS_SUIT_CLUBS);
    EXPECT_EQ(t1->card[1].suit, CARDS_SUIT_DIAMONDS);
    EXPECT_EQ(t1->card[1].rank, 13);
    EXPECT_EQ(t1->card[2].rank, 3);
    EXPECT_EQ(Pile(202)->card[0].rank, 6);
}

TEST_F(BakersDozenTest, ColumnsTakeTheirOwnBuilds)
{
    struct Case
    {
        const char *code;
        FamilyCard target, moved;
        char taken;
    } cases[] = {
        {"BADO", {CARDS_SUIT_HEARTS, 9}, {CARDS_SUIT_HEARTS, 8}, 1},
        {"BADO", {CARDS_SUIT_HEARTS, 9}, {CARDS_SUIT_CLUBS, 8}, 1},
        {"BADO", {CARDS_SUIT_HEARTS, 9}, {CARDS_SUIT_CLUBS, 10}, 0},
        {"CAIS", {CARDS_SUIT_HEARTS, 9}, {CARDS_SUIT_CLUBS, 8}, 1},
        {"CAIS", {CARDS_SUIT_HEARTS, 9}, {CARDS_SUIT_DIAMONDS, 8}, 0},
        {"CRUL", {CARDS_SUIT_HEARTS, 9}, {CARDS_SUIT_HEARTS, 8}, 1},
        {"CRUL", {CARDS_SUIT_HEARTS, 9}, {CARDS_SUIT_DIAMONDS, 8}, 0},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.code);
        Start(c.code, 1);
        ClearBoard();
        Lay(200, {c.target});
        Lay(201, {{CARDS_SUIT_SPADES, 12}, c.moved});
        EXPECT_EQ(Move(201, 1, 200), (bool)c.taken);
    }
    // Empty columns: any card in Castles in Spain, none in Baker's Dozen.
    for (const char *code : {"CAIS", "BADO"})
    {
        Start(code, 1);
        ClearBoard();
        Lay(201, {{CARDS_SUIT_SPADES, 12}, {CARDS_SUIT_CLUBS, 4}});
        EXPECT_EQ(Move(201, 1, 205), std::string(code) == "CAIS") << code;
    }
    // Perseverance moves runs down in suit.
    Start("PERS", 1);
    ClearBoard();
    Lay(200, {{CARDS_SUIT_HEARTS, 10}});
    Lay(201, {{CARDS_SUIT_SPADES, 2}, {CARDS_SUIT_HEARTS, 9}, {CARDS_SUIT_HEARTS, 8}});
    // Moving from position 1 takes the 9 and the 8 together, so the column with the 10 grows to
    // three.
    EXPECT_TRUE(Move(201, 1, 200));
    EXPECT_EQ(Count(200), 3);
}

TEST_F(BakersDozenTest, PerseveranceGathersAndRedealsTwice)
{
    Start("PERS", 6);
    ClearBoard();
    for (int i = 0; i < 4; i++)
        Lay(10 + i, {{i, 1}});
    // 20 cards in five columns, laid out bottom first in a known order.
    int rank = 2;
    for (int t = 0; t < 5; t++)
    {
        CardGroup *col = Pile(200 + t);
        // The counter runs from 2 to 21 and gives 20 different cards: 2 becomes suit 0 rank 4, 21
        // becomes suit 1 rank 11. Counter 11 gives a king on top of a queen in tableau 2, and the
        // unchanged board expected below means that the redeal must not sink it.
        for (int k = 0; k < 4; k++, rank++)
            col->AddNewCard(1, rank / 12 % 4, 2 + rank % 12, 0, 1);
    }
    const std::string before = Tableaus();
    EXPECT_TRUE(ClickStock());
    FinishGather();
    // The counter falls with each redeal: 1 after the first, 0 after the second, and from then on
    // a click gathers nothing.
    EXPECT_EQ(g->gen.vars.familyCounter, 1);
    // The columns are picked up in order and dealt four to a column again.
    EXPECT_EQ(Tableaus(), before);
    for (int t = 0; t < 5; t++)
        EXPECT_EQ(Count(200 + t), 4);
    EXPECT_EQ(Count(400), 0);

    // Take the top card of the last column away: the second redeal leaves it with three.
    Pile(204)->num_cards--;
    // Adding a card to the foundation makes up for the one removed, so the board still holds 24
    // cards. The 19 left in the tableaus redeal as 4, 4, 4, 4, 3.
    Pile(10)->AddNewCard(1, CARDS_SUIT_HEARTS, 2, 0, 1);
    EXPECT_TRUE(ClickStock());
    FinishGather();
    EXPECT_EQ(g->gen.vars.familyCounter, 0);
    EXPECT_EQ(world.gen->gen.vars.deckSpaceKind, 2);
    EXPECT_EQ(Count(204), 3);
    EXPECT_EQ(Count(400), 0);

    // The click reports true even though no redeal is left, so the check for a running animation
    // is the one that proves nothing happened.
    EXPECT_TRUE(ClickStock());
    EXPECT_FALSE(world.cards->AnimIsAnyOn()) << "no third redeal";
}

TEST_F(BakersDozenTest, TournamentDealsReservesAndTableaus)
{
    for (const char *code : {"TOUR", "LNIV", "CICY"})
        for (int seed : {3, 77, 150})
        {
            SCOPED_TRACE(std::string(code) + " seed " + std::to_string(seed));
            Start(code, seed);
            ExpectSoundDeal();
            const int tableaus = std::string(code) == "CICY" ? 8 : 6;
            EXPECT_TRUE(g->IsGameATournamentTypeGame());
            EXPECT_EQ(g->gen.vars.numTableaus, tableaus);
            EXPECT_EQ(g->gen.vars.numReserves, 8);
            bool aceOrKing = false;
            for (int r = 0; r < 8; r++)
            {
                ASSERT_EQ(Count(600 + r), 1);
                // One ace or king among the eight reserves is enough; which reserve holds it does
                // not matter here.
                aceOrKing |= Top(600 + r)->rank == 1 || Top(600 + r)->rank == 13;
            }
            EXPECT_TRUE(aceOrKing);
            for (int t = 0; t < tableaus; t++)
                EXPECT_EQ(Count(200 + t), 4);
            // Two decks less eight reserves and four cards a tableau: 72 stay in the stock with
            // six tableaus, 64 with eight.
            EXPECT_EQ(Count(400), 104 - 8 - 4 * tableaus);
        }
}

TEST_F(BakersDozenTest, TournamentSwapsAnAceOrKingIntoTheFirstReserve)
{
    Start("TOUR", 3);
    ClearBoard();
    // The reserves get ranks 2 to 9, so none holds an ace or a king and the swap has to happen.
    for (int r = 0; r < 8; r++)
        Lay(600 + r, {{r % 4, 2 + r}});
    Lay(200, {{CARDS_SUIT_HEARTS, 5}, {CARDS_SUIT_CLUBS, 6}});
    Lay(201, {{CARDS_SUIT_SPADES, 7}, {CARDS_SUIT_DIAMONDS, 13}, {CARDS_SUIT_HEARTS, 1}});
    Lay(400, {{CARDS_SUIT_CLUBS, 3}});
    g->TournamentAfterDeal(0, 0, 0);
    // The king of diamonds lies below the ace in the same tableau and is the one taken; the 2 from
    // the first reserve goes into its place.
    EXPECT_EQ(Top(600)->rank, 13);
    EXPECT_EQ(Top(600)->suit, CARDS_SUIT_DIAMONDS);
    EXPECT_EQ(Pile(201)->card[1].rank, 2) << "the reserve's card takes the king's place";
    EXPECT_EQ(Pile(201)->card[2].rank, 1) << "only one card changes places";
}

TEST_F(BakersDozenTest, TournamentStockDealsFourAtATime)
{
    Start("TOUR", 3);
    ClearBoard();
    for (int r = 0; r < 8; r++)
        Lay(600 + r, {{CARDS_SUIT_SPADES, 5}});
    for (int t = 0; t < 6; t++)
        Lay(200 + t, {{CARDS_SUIT_HEARTS, 7}});
    CardGroup *deck = Pile(400);
    for (int i = 0; i < 10; i++)
        deck->AddNewCard(0, CARDS_SUIT_CLUBS, 2 + i, 0, 1);
    EXPECT_TRUE(ClickStock());
    EXPECT_EQ(Count(400), 0);
    // Each tableau starts with one card and the stock has ten. Four go to tableau 0, four to
    // tableau 1 and the last two to tableau 2; the others get none.
    const int expected[] = {5, 5, 3, 1, 1, 1};
    for (int t = 0; t < 6; t++)
        EXPECT_EQ(Count(200 + t), expected[t]) << "tableau " << t;
    // The top card of the stock went first, onto tableau 0.
    EXPECT_EQ(Pile(200)->card[1].rank, 11);

    // Tableaus build nothing; an empty reserve takes a card, an occupied one does not.
    EXPECT_FALSE(Move(200, 4, 201));
    // Position 4 is the top of the five cards now in tableau 0. Reserve 0 still holds its 5, so it
    // refuses.
    EXPECT_FALSE(Move(200, 4, 600));
    Lay(607, {});
    EXPECT_TRUE(Move(200, 4, 607));

    // An emptied tableau is refilled from the stock at once.
    Lay(400, {{CARDS_SUIT_CLUBS, 9}, {CARDS_SUIT_CLUBS, 10}});
    Lay(605, {});
    // Position 0 is the only card of tableau 5, so this move empties it. The refill takes both
    // cards when the stock holds fewer than four.
    EXPECT_TRUE(Move(205, 0, 605));
    EXPECT_EQ(Count(205), 2);
    EXPECT_EQ(Count(400), 0);
}

TEST_F(BakersDozenTest, TournamentRedealsTheTableausWhenTheStockIsOut)
{
    Start("TOUR", 3);
    ClearBoard();
    for (int r = 0; r < 8; r++)
        Lay(600 + r, {{CARDS_SUIT_SPADES, 5}});
    for (int t = 0; t < 6; t++)
        Lay(200 + t, {{CARDS_SUIT_HEARTS, 2 + t}, {CARDS_SUIT_CLUBS, 2 + t}, {CARDS_SUIT_DIAMONDS, 2 + t}});
    for (int i = 0; i < 8; i++)
        Lay(10 + i, {});
    // 18 cards gathered, dealt back four to a tableau: 4, 4, 4, 4, 2, 0.
    EXPECT_TRUE(ClickStock());
    FinishGather();
    EXPECT_EQ(g->gen.vars.familyCounter, 1);
    const int expected[] = {4, 4, 4, 4, 2, 0};
    int total = 0;
    for (int t = 0; t < 6; t++)
        total += Count(200 + t);
    // No card may be lost in the gather. As the five columns checked below already add up to 18,
    // this also means that tableau 5 and the stock end up empty.
    EXPECT_EQ(total + Count(400), 18);
    for (int t = 0; t < 5; t++)
        EXPECT_EQ(Count(200 + t), expected[t]) << "tableau " << t;

    // Cicely never redeals.
    Start("CICY", 3);
    ClearBoard();
    Lay(200, {{CARDS_SUIT_HEARTS, 2}});
    // The click on the empty stock is still accepted, but it starts no animation and the single
    // card stays where it is.
    EXPECT_TRUE(ClickStock());
    EXPECT_FALSE(world.cards->AnimIsAnyOn());
    EXPECT_EQ(Count(200), 1);
}

TEST_F(BakersDozenTest, CicelyBuildsUpOrDownInSuit)
{
    Start("CICY", 5);
    ClearBoard();
    Lay(400, {{CARDS_SUIT_CLUBS, 2}});
    Lay(200, {{CARDS_SUIT_HEARTS, 6}});
    Lay(201, {{CARDS_SUIT_SPADES, 9}, {CARDS_SUIT_HEARTS, 7}});
    Lay(202, {{CARDS_SUIT_SPADES, 9}, {CARDS_SUIT_CLUBS, 5}});
    // The 5 has the right rank but the wrong suit. This is tried first, because the 7 of hearts
    // covers the 6 once the next move succeeds.
    EXPECT_FALSE(Move(202, 1, 200));
    EXPECT_TRUE(Move(201, 1, 200));
}

TEST_F(BakersDozenTest, KingsdownEightsDealsAndPlays)
{
    Start("KDN8", 4);
    ExpectSoundDeal();
    for (int t = 0; t < 8; t++)
        EXPECT_EQ(Count(200 + t), 1);
    for (int r = 0; r < 8; r++)
        EXPECT_EQ(Count(600 + r), 4);
    // Two decks less 8 tableau cards and 32 reserve cards leave 64. One click then adds four cards
    // to each reserve and brings the stock down to 32.
    EXPECT_EQ(Count(400), 64);
    EXPECT_TRUE(ClickStock());
    for (int r = 0; r < 8; r++)
        EXPECT_EQ(Count(600 + r), 8);
    EXPECT_EQ(Count(400), 32);

    ClearBoard();
    Lay(600, {{CARDS_SUIT_SPADES, 9}, {CARDS_SUIT_HEARTS, 8}});
    Lay(200, {{CARDS_SUIT_CLUBS, 9}});
    Lay(201, {{CARDS_SUIT_HEARTS, 10}, {CARDS_SUIT_SPADES, 9}});
    EXPECT_TRUE(Move(600, 1, 200)) << "down in alternate colours";
    // The 8 of hearts would fit the 9 of spades it has just left by rank and colour, so the
    // refusal comes from the pile being a reserve.
    EXPECT_FALSE(Move(200, 1, 600)) << "reserves take no cards";
    // The 10 and 9 form a proper run in alternate colours, so only the number of cards stops them;
    // the 9 alone is then accepted.
    EXPECT_FALSE(Move(201, 0, 203)) << "an empty tableau takes a single card only";
    EXPECT_TRUE(Move(201, 1, 203));
}
