// Undo and redo: points only when a pile changed, the limit of 200 points, marked points and the
// player's undo option, redo truncation, refusals, and damaged points.

#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "tests/rules/RulesTestDoubles.h"
#include "tests/support/LogCapture.h"

namespace
{
// Suit, rank and face of every card of every pile in use, for comparing positions.
std::vector<int> Snapshot(_Gen &g)
{
    std::vector<int> out;
    auto pile = [&](CardGroup &p)
    {
        out.push_back(p.num_cards);
        for (int i = 0; i < p.num_cards; i++)
            out.insert(out.end(), {p.card[i].suit, p.card[i].rank, p.card[i].face_up});
    };
    pile(g.deck);
    pile(g.waste);
    for (int i = 0; i < g.vars.numTableaus; i++)
        pile(g.tableaus[i]);
    for (int i = 0; i < g.vars.numFoundations; i++)
        pile(g.foundations[i]);
    return out;
}

// Deals the game and starts a fresh undo list with the dealt position as its starting point.
GenClass *DealWithFreshUndoList(RulesWorld &world, const char *code, int seed)
{
    GenClass *g = world.MakeEngine(code);
    g->StartNewGameWithSeed(seed, 1);
    world.FinishAllAnimations();
    g->undoCount = 0;
    g->undoIndex = -1;
    g->gen.vars.undoPointCount = 0;
    g->UndoAddPoint(0, 0, 0);
    world.options.undoLevel = 1;
    return g;
}

class GenClassUndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g = DealWithFreshUndoList(world, "KLON", 1234);
        DebugClearLogs(0);
    }

    // Moves the top card of one pile onto another (a move as the pointer code makes it) and
    // takes the point that follows every move.
    void Move(CardGroup *from, CardGroup *to, char faceUp)
    {
        Card moving = *from->GetTopCard();
        moving.face_up = faceUp;
        ASSERT_TRUE(to->AddCard(&moving, 0, 1, 1));
        from->num_cards--;
        from->UpdateAll(1);
        g->UndoAddPoint(0, 0, 0);
    }
    // A move that turns no card up: the face-up top of tableau 6 onto tableau 5 and back.
    void PlainMove(int i)
    {
        if (i % 2 == 0)
            Move(&g->gen.tableaus[6], &g->gen.tableaus[5], 1);
        else
            Move(&g->gen.tableaus[5], &g->gen.tableaus[6], 1);
    }

    RulesWorld world;
    GenClass *g = nullptr;
};
} // namespace

TEST_F(GenClassUndoTest, PointsAreTakenOnlyWhenAPileChangedAndTheStartIsNotCounted)
{
    EXPECT_EQ(g->undoCount, 1);
    EXPECT_EQ(g->undoIndex, 0);
    EXPECT_EQ(g->gen.vars.undoPointCount, 0);
    EXPECT_FALSE(g->CanUndo(nullptr));

    g->UndoAddPoint(0, 0, 0); // nothing moved
    EXPECT_EQ(g->undoCount, 1);

    PlainMove(0);
    EXPECT_EQ(g->undoCount, 2);
    EXPECT_EQ(g->gen.vars.undoPointCount, 1);

    // Held cards: no point while the selection is in the air.
    g->gen.selection.group.num_cards = 1;
    PlainMove(1);
    EXPECT_EQ(g->undoCount, 2);
    g->gen.selection.group.num_cards = 0;
}

TEST_F(GenClassUndoTest, UndoRestoresThePositionAndRedoReplaysIt)
{
    const std::vector<int> before = Snapshot(g->gen);
    PlainMove(0);
    const std::vector<int> after = Snapshot(g->gen);
    ASSERT_NE(before, after);

    char marked = 1;
    ASSERT_TRUE(g->CanUndo(&marked));
    EXPECT_EQ(marked, 0);
    g->Undo();
    EXPECT_EQ(Snapshot(g->gen), before);
    EXPECT_EQ(g->gen.vars.plainUndoCount, 1);
    EXPECT_EQ(g->gen.vars.markedUndoCount, 0);
    EXPECT_FALSE(g->CanUndo(nullptr)); // never below the starting point

    ASSERT_TRUE(g->CanRedo());
    g->Redo();
    EXPECT_EQ(Snapshot(g->gen), after);
    EXPECT_EQ(g->gen.vars.plainUndoCount, 1); // a redo counts nothing
    EXPECT_FALSE(g->CanRedo());
}

TEST_F(GenClassUndoTest, AMoveThatTurnsCardsUpIsMarkedAndTheOptionDecides)
{
    struct Case
    {
        int level;
        bool canUndo;
        char marked;
    } cases[] = {{0, false, 0}, {1, false, 1}, {2, true, 1}};
    // The stock's top card dealt face up onto the waste: more face-up cards than before.
    Move(&g->gen.deck, &g->gen.waste, 1);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.level);
        world.options.undoLevel = static_cast<EngUInt8>(c.level);
        char marked = 9;
        EXPECT_EQ(g->CanUndo(&marked), c.canUndo);
        EXPECT_EQ(marked, c.marked);
    }
    world.options.undoLevel = 2;
    g->Undo();
    EXPECT_EQ(g->gen.vars.markedUndoCount, 1);
    EXPECT_EQ(g->gen.vars.plainUndoCount, 0);
    EXPECT_EQ(g->gen.waste.num_cards, 0);
}

TEST_F(GenClassUndoTest, TheOldestPointIsDroppedAfter200)
{
    for (int i = 0; i < 250; i++)
        PlainMove(i);
    EXPECT_EQ(g->undoCount, 200);
    EXPECT_EQ(g->undoIndex, 199);
    EXPECT_EQ(g->gen.vars.undoPointCount, 250);
    int undone = 0;
    while (g->CanUndo(nullptr) && undone < 300)
    {
        g->Undo();
        undone++;
    }
    EXPECT_EQ(undone, 199);
    // 251 points were taken; the oldest kept is the position after move 51, which left a card
    // on tableau 5; the next point brought it back.
    EXPECT_EQ(g->undoIndex, 0);
    const int t6 = g->gen.tableaus[6].num_cards;
    g->Redo();
    EXPECT_EQ(g->gen.tableaus[6].num_cards, t6 + 1);
}

TEST_F(GenClassUndoTest, ANewMoveAfterUndoDropsTheRedoPoints)
{
    PlainMove(0);
    PlainMove(1);
    g->Undo();
    ASSERT_TRUE(g->CanRedo());
    Move(&g->gen.tableaus[4], &g->gen.tableaus[3], 1);
    EXPECT_FALSE(g->CanRedo());
    EXPECT_EQ(g->undoCount, g->undoIndex + 1);
}

TEST_F(GenClassUndoTest, RefusedInTheClockGameWhileCardsMoveAndOnceTheGameIsOver)
{
    PlainMove(0);
    ASSERT_TRUE(g->CanUndo(nullptr));

    const int klondike = g->currentGameNum;
    g->currentGameNum = g->GamesGetGameNumFromNameCode("CLOC", 1);
    EXPECT_FALSE(g->CanUndo(nullptr));
    g->currentGameNum = klondike;

    g->gen.gameOver = 1;
    EXPECT_FALSE(g->CanUndo(nullptr));
    EXPECT_FALSE(g->CanRedo());
    g->gen.gameOver = 0;

    // A move in flight: the step is refused, and a point asked for now waits for the landing.
    g->DealNCardsFromDeckToWaste(1, nullptr, 0.3f);
    EXPECT_FALSE(g->CanUndo(nullptr));
    const std::vector<int> flying = Snapshot(g->gen);
    g->Undo();
    EXPECT_EQ(Snapshot(g->gen), flying);
    g->UndoAddPoint(0, 0, 0);
    EXPECT_EQ(g->undoCount, 2);
    world.FinishAllAnimations();
    EXPECT_EQ(g->undoCount, 3);
}

TEST_F(GenClassUndoTest, ADamagedPointIsRefusedWholeAndTheGameKeepsItsCards)
{
    PlainMove(0);
    // Damage one card record of the starting point.
    _GenUndoDetails &start = g->undoList[0];
    int damaged = -1;
    for (int i = 0; i < start.numCardRecords; i++)
        if (start.cards[i].place == GEN_SET_TABLEAU + 3)
            damaged = i;
    ASSERT_GE(damaged, 0);
    start.cards[damaged].suit = -1;

    const std::vector<int> now = Snapshot(g->gen);
    g->Undo();
    EXPECT_TRUE(LogHas("Invalid card"));
    EXPECT_EQ(Snapshot(g->gen), now);
    EXPECT_EQ(g->undoIndex, 1);
    EXPECT_EQ(g->gen.vars.plainUndoCount, 0);
}

TEST_F(GenClassUndoTest, RecordsOfUnknownPlacesAreSkipped)
{
    PlainMove(0);
    _GenUndoDetails &start = g->undoList[0];
    start.cards[start.numCardRecords - 1].place = 999;
    _Gen *scratch = g->GenMalloc();
    ASSERT_NE(scratch, nullptr);
    g->undoIndex = 0;
    g->UndoCreateGenFromUndoDetails(0, scratch);
    EXPECT_TRUE(LogHas("Invalid group_where 999"));
    g->undoIndex = 1;
    EXPECT_EQ(g->UndoCreateGenFromUndoDetails(5, scratch), scratch);
    EXPECT_TRUE(LogHas("Bad undo num 5"));
    EXPECT_EQ(g->UndoCreateGenFromUndoDetails(0, nullptr), &g->gen);
    g->GenFree(scratch);
}

// In a two-deck game the cards of the second deck keep their mark through undo and redo: the
// slot a card left is taken by a card of the other deck, and the undo puts the first card back
// with its own deck.
TEST(GenClassUndoTwoDecksTest, UndoAndRedoGiveBackEachCardsDeck)
{
    RulesWorld world;
    GenClass *g = DealWithFreshUndoList(world, "DOKL", 77);
    auto decks = [&]()
    {
        std::vector<int> out;
        auto pile = [&](CardGroup &p)
        {
            out.push_back(p.num_cards);
            for (int i = 0; i < p.num_cards; i++)
                out.insert(out.end(), {p.card[i].suit, p.card[i].rank, p.card[i].second_deck});
        };
        pile(g->gen.deck);
        pile(g->gen.waste);
        for (int i = 0; i < g->gen.vars.numTableaus; i++)
            pile(g->gen.tableaus[i]);
        return out;
    };
    auto move = [&](CardGroup &from, CardGroup &to)
    {
        Card moving = *from.GetTopCard();
        ASSERT_TRUE(to.AddCard(&moving, 0, 1, 1));
        from.num_cards--;
        from.UpdateAll(1);
        g->UndoAddPoint(0, 0, 0);
    };
    // Tableau a's top goes onto b, then tableau c's top (of the other deck) into the slot it left.
    int a = -1, c = -1;
    for (int i = 1; i < g->gen.vars.numTableaus && a < 0; i++)
        for (int j = 1; j < g->gen.vars.numTableaus && a < 0; j++)
            if (i != j && g->gen.tableaus[i].GetTopCard()->second_deck != g->gen.tableaus[j].GetTopCard()->second_deck)
                a = i, c = j;
    ASSERT_GE(a, 0) << "no two tableaus of the deal fit the case";
    const std::vector<int> dealt = decks();
    move(g->gen.tableaus[a], g->gen.tableaus[0]);
    move(g->gen.tableaus[c], g->gen.tableaus[a]);
    const std::vector<int> moved = decks();
    g->Undo();
    g->Undo();
    EXPECT_EQ(decks(), dealt);
    g->Redo();
    g->Redo();
    EXPECT_EQ(decks(), moved);
}
