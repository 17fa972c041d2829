// The Pyramid family: the layouts and their covering, pairs of 13 and lone kings, the stock and
// its redeals, TriPeaks' waste, turned peaks and bonus, and the reserve table's limit.

#include "tests/engine/core/EngLogCapture.h"
#include "tests/rules/FamilyBoard.h"

namespace
{
class PyramidTest : public FamilyBoard
{
protected:
    // The reserve that holds the card of a pyramid position, or -1.
    int ReserveAt(int position)
    {
        const CardGroup &fan = g->gen.fans[position];
        for (int r = 0; r < g->gen.vars.numReserves; r++)
        {
            const CardGroup &res = g->gen.reserves[r];
            if (res.num_cards > 0 && res.position.x == fan.position.x && res.position.y == fan.position.y)
                return r;
        }
        return -1;
    }
    // Gives the card at a pyramid position (fan or reserve) a new suit and rank.
    void SetCardAt(int position, int suit, int rank)
    {
        const int r = ReserveAt(position);
        Card *c = r >= 0 ? &g->gen.reserves[r].card[0] : &g->gen.fans[position].card[0];
        c->SetSuitAndRank(suit, rank);
    }
    // Lifts the card of a pyramid position and releases it over a place; true when the hook
    // took the pair.
    bool Pair(int position, int place)
    {
        if (!Event(600 + ReserveAt(position), 0, 1) || g->gen.selection.group.num_cards != 1)
            return false;
        return Drop(place);
    }
    int PyramidCardsLeft()
    {
        int n = 0;
        for (int j = 0; j < 28; j++)
            n += g->gen.fans[j].num_cards;
        for (int r = 0; r < g->gen.vars.numReserves; r++)
            n += g->gen.reserves[r].num_cards;
        return n;
    }
};
} // namespace

TEST_F(PyramidTest, MembersLayOutTheirPyramids)
{
    struct Case
    {
        const char *code;
        int reserves, waste, deck, tableaus, foundations;
        int faceDownInFans;
    } cases[] = {
        {"PYRA", 7, 1, 23, 0, 1, 0},
        {"TUTO", 7, 0, 24, 0, 1, 0},
        {"GIZA", 7, 0, 0, 8, 1, 0},
        {"TRPE", 10, 1, 23, 0, 0, 18},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.code);
        Start(c.code, 51);
        const _GenVars &v = g->gen.vars;
        EXPECT_EQ(v.numFans, 28);
        EXPECT_EQ(v.numReserves, c.reserves);
        EXPECT_EQ(v.numReservesForSave, 28);
        EXPECT_EQ(Count(500), c.waste);
        EXPECT_EQ(Count(400), c.deck);
        EXPECT_EQ(v.numTableaus, c.tableaus);
        EXPECT_EQ(v.numFoundations, c.foundations);
        for (int t = 0; t < c.tableaus; t++)
            EXPECT_EQ(Count(200 + t), 3);
        // The bottom row is in the reserves, face up; the rest still in their fans.
        const int bottom = c.reserves == 10 ? 18 : 21;
        int faceDown = 0;
        for (int j = 0; j < 28; j++)
        {
            EXPECT_EQ(Count(300 + j), j < bottom ? 1 : 0) << j;
            if (j < bottom)
                faceDown += !g->gen.fans[j].card[0].face_up;
            else
                EXPECT_GE(ReserveAt(j), 0) << j;
        }
        EXPECT_EQ(faceDown, c.faceDownInFans);
        for (int r = 0; r < v.numReserves; r++)
            EXPECT_TRUE(Top(600 + r)->face_up);
        ExpectSoundDeal(1);
    }
}

TEST_F(PyramidTest, PairsOfThirteenUncoverTheCardsAbove)
{
    Start("PYRA", 51);
    // Positions 21 and 22 pair up; 15 lies on both of them.
    SetCardAt(21, CARDS_SUIT_SPADES, 6);
    SetCardAt(22, CARDS_SUIT_HEARTS, 7);
    SetCardAt(23, CARDS_SUIT_CLUBS, 4);
    ASSERT_EQ(ReserveAt(15), -1);
    ASSERT_EQ(g->gen.vars.moveCount, 0);
    EXPECT_TRUE(Pair(21, 600 + ReserveAt(22)));
    EXPECT_EQ(Count(10), 2);
    EXPECT_EQ(g->gen.vars.moveCount, 1) << "a pair is one move";
    EXPECT_EQ(ReserveAt(21), -1);
    EXPECT_EQ(ReserveAt(22), -1);
    EXPECT_GE(ReserveAt(15), 0);
    EXPECT_EQ(g->gen.vars.numReserves, 6);
    // Not 13: refused, both stay.
    SetCardAt(24, CARDS_SUIT_CLUBS, 5);
    EXPECT_FALSE(Pair(23, 600 + ReserveAt(24)));
    EXPECT_EQ(g->gen.vars.numReserves, 6);
    EXPECT_EQ(g->gen.vars.moveCount, 1);
    // A bottom card with the waste's card: 4 and 9.
    g->gen.waste.card[0].SetSuitAndRank(CARDS_SUIT_DIAMONDS, 9);
    EXPECT_TRUE(Pair(23, 500));
    EXPECT_EQ(Count(10), 4);
    EXPECT_EQ(g->gen.vars.moveCount, 2);
    EXPECT_EQ(Count(500), 0);
    // 16 lay on 22 and 23, both gone now.
    EXPECT_GE(ReserveAt(16), 0);
    // A king goes alone as soon as it is lifted.
    SetCardAt(27, CARDS_SUIT_SPADES, 13);
    EXPECT_TRUE(Event(600 + ReserveAt(27), 0, 1));
    EXPECT_EQ(Count(10), 5);
    EXPECT_EQ(ReserveAt(27), -1);
    EXPECT_EQ(g->gen.selection.group.num_cards, 0);
    EXPECT_EQ(g->gen.vars.moveCount, 3);
    EXPECT_EQ(PyramidCardsLeft() + Count(10) + Count(400) + Count(500), 52);
}

TEST_F(PyramidTest, AFaceDownStockCardPairsWithNothingUntilItIsTurned)
{
    Start("PYRA", 51);
    ASSERT_GT(Count(400), 1);
    ASSERT_FALSE(Top(400)->face_up) << "the stock lies face down";
    // A 6 hidden on the stock and a 7 free at the bottom of the pyramid: they add up to 13.
    Top(400)->SetSuitAndRank(CARDS_SUIT_SPADES, 6);
    SetCardAt(21, CARDS_SUIT_HEARTS, 7);
    const int reserves = g->gen.vars.numReserves, stock = Count(400);
    // A press on the hidden card lifts nothing and offers no pair: no card is held, no drop
    // target lights up, and a release over the 7 changes nothing.
    EXPECT_FALSE(Event(400, Count(400) - 1, 1));
    EXPECT_EQ(g->gen.selection.group.num_cards, 0);
    g->UpdateDropTargetsList();
    EXPECT_EQ(g->dropTargetCount, 0);
    for (int r = 0; r < g->gen.vars.numReserves; r++)
        for (int c = 0; c < g->gen.reserves[r].num_cards; c++)
            EXPECT_FALSE(g->gen.reserves[r].card[c].highlighted) << "reserve " << r;
    Event(600 + ReserveAt(21), -1, 0);
    EXPECT_EQ(Count(400), stock);
    EXPECT_EQ(Count(10), 0);
    EXPECT_EQ(g->gen.vars.numReserves, reserves);
    EXPECT_GE(ReserveAt(21), 0);
    // The 7 dropped on the hidden 6: refused too.
    EXPECT_FALSE(Pair(21, 400));
    EXPECT_EQ(Count(400), stock);
    EXPECT_EQ(Count(10), 0);
    // Turned to the waste, the 6 is seen and pairs with the 7.
    Event(400, Count(400) - 1, 1);
    Event(400, -1, 0);
    ASSERT_EQ(Top(500)->rank, 6);
    EXPECT_TRUE(Pair(21, 500));
    EXPECT_EQ(Count(10), 2);
    EXPECT_EQ(ReserveAt(21), -1);
}

TEST_F(PyramidTest, PyramidTurnsItsStockOneByOneAndRedealsTwice)
{
    Start("PYRA", 52);
    // A press on the stock lifts nothing (its top card lies face down); the click turns the
    // card to the waste, a king too: it is seen only there and leaves when it is lifted.
    auto turn = [&]()
    {
        Event(400, Count(400) - 1, 1);
        Event(400, -1, 0);
    };
    for (int redeal = 0; redeal <= 2; redeal++)
    {
        while (Count(400) > 0)
        {
            const int stock = Count(400), waste = Count(500), discards = Count(10);
            turn();
            ASSERT_EQ(Count(400), stock - 1);
            ASSERT_EQ(Count(500), waste + 1);
            ASSERT_EQ(Count(10), discards);
        }
        const bool redealt = ClickStock();
        EXPECT_EQ(redealt, redeal < 2) << redeal;
        EXPECT_EQ(Count(500) == 0, redeal < 2) << redeal;
    }
    EXPECT_EQ(g->gen.vars.familyCounter, 0);
    EXPECT_EQ(world.gen->gen.vars.deckSpaceKind, 2);
}

TEST_F(PyramidTest, TutsTombTurnsThreeAndRedealsWithoutEnd)
{
    Start("TUTO", 52);
    EXPECT_FALSE(ClickStock()); // the hook leaves the rest to the animation
    EXPECT_EQ(Count(500), 3);
    for (int pass = 0; pass < 4; pass++)
    {
        while (Count(400) > 0)
            ClickStock();
        EXPECT_TRUE(ClickStock());
        EXPECT_EQ(Count(500), 0);
    }
}

TEST_F(PyramidTest, TriPeaksPlaysUpOrDownOntoTheWasteAndTurnsPeaks)
{
    struct Case
    {
        int rank;
        bool moves;
    } cases[] = {{12, true}, {11, false}, {1, true}, {13, false}, {5, false}};
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.rank);
        Start("TRPE", 53);
        g->gen.waste.card[0].SetSuitAndRank(CARDS_SUIT_CLUBS, 13);
        SetCardAt(18, CARDS_SUIT_HEARTS, c.rank);
        EXPECT_EQ(Move(600 + ReserveAt(18), 0, 500), c.moves);
        EXPECT_EQ(Count(500), c.moves ? 2 : 1);
    }
    // Clearing the two cards under position 9 turns it over.
    Start("TRPE", 53);
    for (int j : {18, 19})
    {
        g->gen.waste.GetTopCard()->SetSuitAndRank(CARDS_SUIT_CLUBS, 5);
        SetCardAt(j, CARDS_SUIT_HEARTS, 6);
        ASSERT_TRUE(Move(600 + ReserveAt(j), 0, 500)) << j;
    }
    ASSERT_GE(ReserveAt(9), 0);
    EXPECT_TRUE(Top(600 + ReserveAt(9))->face_up);
    EXPECT_FALSE(g->gen.fans[10].card[0].face_up); // still covered by 20
    // The bonus: 50 a card left in the stock and the waste beyond 23.
    EXPECT_EQ(Count(400) + Count(500), 26);
    EXPECT_EQ(g->TriPeaksScore(), 26 * 50 - 1200);
    Pile(500)->num_cards = 1;
    Pile(400)->num_cards = 20;
    EXPECT_EQ(g->TriPeaksScore(), 0);
}

TEST_F(PyramidTest, TheLastPyramidCardWinsOnceTheWasteIsBack)
{
    Start("PYRA", 54);
    for (int j = 0; j < 28; j++)
        Pile(300 + j)->num_cards = 0;
    for (int r = 1; r < 7; r++)
        Pile(600 + r)->num_cards = 0;
    g->gen.reserves[0].card[0].SetSuitAndRank(CARDS_SUIT_CLUBS, 13);
    EXPECT_TRUE(Event(600, 0, 1));
    // The waste went back to the stock first; then the empty pyramid wins.
    EXPECT_EQ(Count(500), 0);
    EXPECT_TRUE(g->IsGameOver());
}

TEST_F(PyramidTest, AMoveToAFullReserveTableIsRefusedAndChangesNothing)
{
    struct Case
    {
        const char *code;
        int inUse, fan;
    } cases[] = {{"PYRA", 7, 10}, {"TRPE", 10, 5}, {"PYRA", 3, 28}, {"PYRA", 3, -1}};
    for (auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.inUse << " " << c.fan);
        Start(c.code, 55);
        g->gen.vars.numReserves = c.inUse;
        const int fanCards = c.fan >= 0 && c.fan < 28 ? Count(300 + c.fan) : 0;
        EngLogCapture log;
        EXPECT_FALSE(g->PyramidMoveFanToReserve(c.fan));
        EXPECT_TRUE(log.Has("Internal Error"));
        EXPECT_EQ(g->gen.vars.numReserves, c.inUse);
        if (c.fan >= 0 && c.fan < 28)
        {
            EXPECT_EQ(Count(300 + c.fan), fanCards);
        }
    }
}
