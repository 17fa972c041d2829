// The pointer on the table: hit order, clicks against drags, the click queue, press-to-move
// games and the foundation key, on a Klondike table filled by hand.

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "records/GameIds.h"
#include "tests/rules/FamilyBoard.h"
#include "tests/support/LogCapture.h"

namespace
{
double fake_now = 100;
double FakeClock()
{
    return fake_now;
}

// Klondike's piles and rules with every pile emptied; the tests fill what they need.
class PointerTest : public FamilyBoard
{
protected:
    void SetUp() override
    {
        StartEmptied("KLON", 7);
        g->pointerClock = FakeClock;
        fake_now = 100;
    }
    void Clear() { world.EmptyTable(); }
    // The table point of card index of a pile: its centre, or with visible set a point near its
    // upper edge, which the next card of a tableau leaves uncovered.
    void CardCentre(CardGroup *pile, int index, float *x, float *y, bool visible = false)
    {
        *x = pile->position.x + (index >= 0 ? pile->card[index].position.x : 0);
        *y = pile->position.y + (index >= 0 ? pile->card[index].position.y : 0);
        if (visible)
            *y += 0.45f * g->cards->GetCardHeight();
    }
    // Puts the pointer on a table point; px, py are the window pixels the click tracking sees.
    void PointAt(float x, float y, float px = 300, float py = 200)
    {
        g->pointerTableX = x;
        g->pointerTableY = y;
        g->MouseMove(px, py);
    }
    void PointAtCard(CardGroup *pile, int index, float px = 300, float py = 200)
    {
        float x, y;
        CardCentre(pile, index, &x, &y, true);
        PointAt(x, y, px, py);
    }
    // A press and release of the primary button, with a pointer move and time between them.
    void Click(float moveX, double seconds)
    {
        g->MouseButtonEvent(0, 1, 0, 0, 0, nullptr);
        fake_now += seconds;
        const float x = g->pointerTableX, y = g->pointerTableY;
        PointAt(x + moveX * 0.05f, y, 300 + moveX, 200);
        g->MouseButtonEvent(0, 0, 0, 0, 0, nullptr);
    }
    GenAnim *TheAnim() { return g->game->GetAnim(); }
};

// --- Hit tests ---

TEST_F(PointerTest, HitOrderAndColumns)
{
    CardGroup *t0 = &g->gen.tableaus[0], *f0 = &g->gen.foundations[0];
    Fill(t0, {{S, 13, 0}, {H, 5, 1}});
    Fill(f0, {{H, 1, 1}});
    float x, y;
    CardCentre(t0, 1, &x, &y);
    int place, index;
    PointAt(x, y);
    ASSERT_TRUE(g->HitTest(&place, &index, 0));
    EXPECT_EQ(place, GEN_SET_TABLEAU);
    EXPECT_EQ(index, 1);

    // A foundation moved over the tableau card wins: it is tested later.
    f0->MoveTo(x, y, f0->position.z);
    ASSERT_TRUE(g->HitTest(&place, &index, 0));
    EXPECT_EQ(place, GEN_SET_FOUNDATION);
    EXPECT_EQ(index, 0);

    // Below the cards of a tableau only the column test hits, and only when asked for.
    f0->MoveTo(-30, 25, 0);
    const float below = t0->position.y - 40;
    PointAt(t0->position.x, below);
    EXPECT_FALSE(g->HitTest(&place, &index, 0));
    EXPECT_EQ(place, -1);
    ASSERT_TRUE(g->HitTest(&place, &index, 1));
    EXPECT_EQ(place, GEN_SET_TABLEAU);
    EXPECT_EQ(index, -1);
    // Beyond 1,000 units below the pile the column ends.
    PointAt(t0->position.x, t0->position.y - 1010);
    EXPECT_FALSE(g->HitTest(&place, &index, 1));

    // The grab offset is where the pointer holds the card, from the card's centre.
    PointAt(x + 1, y - 2);
    ASSERT_TRUE(g->HitTest(&place, &index, 0));
    EXPECT_NEAR(g->grabOffsetX, 1, 1e-4);
    EXPECT_NEAR(g->grabOffsetY, -2, 1e-4);
}

// --- Clicks and drags ---

TEST_F(PointerTest, AClickMakesAQuickMoveADragDoesNot)
{
    struct Case
    {
        const char *what;
        float move;     // window units between press and release
        double seconds; // between press and release
        bool quickMove;
    };
    const Case cases[] = {
        {"on the spot", 0, 0, true},
        {"within 2.5 units", 2.5f, 0.1, true},
        {"3 units", 3, 0.1, false},
        {"0.6 seconds", 0, 0.6, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        Clear();
        Fill(&g->gen.foundations[0], {{H, 1, 1}});
        Fill(&g->gen.tableaus[2], {{S, 9, 0}, {H, 2, 1}});
        PointAtCard(&g->gen.tableaus[2], 1);
        Click(c.move, c.seconds);
        EXPECT_EQ(g->gen.selection.group.num_cards, 0);
        EXPECT_EQ((bool)TheAnim()->IsOn(), c.quickMove);
        world.FinishAllAnimations();
        EXPECT_EQ(g->gen.foundations[0].num_cards, c.quickMove ? 2 : 1);
        EXPECT_EQ(g->gen.tableaus[2].num_cards, c.quickMove ? 1 : 2);
    }
}

TEST_F(PointerTest, InAcupAndBaroAClickIsNeverAQuickMove)
{
    for (const char *code : {"ACUP", "BARO"})
    {
        SCOPED_TRACE(code);
        Clear();
        Fill(&g->gen.foundations[0], {{H, 1, 1}});
        Fill(&g->gen.tableaus[2], {{H, 2, 1}});
        g->currentGameNum = g->GamesGetGameNumFromNameCode(code, 1);
        PointAtCard(&g->gen.tableaus[2], 0);
        Click(0, 0);
        EXPECT_FALSE(TheAnim()->IsOn());
        EXPECT_EQ(g->gen.foundations[0].num_cards, 1);
        EXPECT_EQ(g->gen.tableaus[2].num_cards, 1);
    }
}

TEST_F(PointerTest, ADraggedCardLandsOnTheNearestTargetOrGoesBack)
{
    Fill(&g->gen.tableaus[0], {{H, 6, 1}});
    Fill(&g->gen.tableaus[3], {{S, 7, 1}});
    Fill(&g->gen.tableaus[4], {{K, 7, 1}});
    PointAtCard(&g->gen.tableaus[0], 0);
    g->MouseButtonEvent(0, 1, 0, 0, 0, nullptr);
    ASSERT_EQ(g->gen.selection.group.num_cards, 1);
    // Both sevens take the six; the one the held card lies on is chosen and highlighted.
    PointAtCard(&g->gen.tableaus[4], 0, 380, 200);
    ASSERT_GE(g->chosenDropTarget, 0);
    const _GenPointerEntry &e = g->dropTargets[g->chosenDropTarget];
    EXPECT_EQ(e.groupSet + e.groupNum, GEN_SET_TABLEAU + 4);
    EXPECT_TRUE(g->gen.tableaus[4].GetTopCard()->highlighted);
    EXPECT_FALSE(g->gen.tableaus[3].GetTopCard()->highlighted);
    fake_now += 1;
    g->MouseButtonEvent(0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(g->gen.tableaus[4].num_cards, 2);
    EXPECT_EQ(g->gen.tableaus[0].num_cards, 0);

    // Let go far from every pile: the card goes back.
    PointAtCard(&g->gen.tableaus[4], 1);
    g->MouseButtonEvent(0, 1, 0, 0, 0, nullptr);
    ASSERT_EQ(g->gen.selection.group.num_cards, 1);
    PointAt(-300, 300, 5, 5);
    fake_now += 1;
    g->MouseButtonEvent(0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(g->gen.selection.group.num_cards, 0);
    EXPECT_EQ(g->gen.tableaus[4].num_cards, 2);
    EXPECT_TRUE(g->CheckOk());
}

TEST_F(PointerTest, PressToMoveGamesMoveOnThePress)
{
    Fill(&g->gen.foundations[0], {{H, 1, 1}});
    Fill(&g->gen.tableaus[1], {{H, 2, 1}});
    g->currentGameNum = g->GamesGetGameNumFromNameCode("GOLF", 1);
    PointAtCard(&g->gen.tableaus[1], 0);
    g->MouseButtonEvent(0, 1, 0, 0, 0, nullptr);
    EXPECT_TRUE(TheAnim()->IsOn());
    EXPECT_EQ(g->gen.selection.group.num_cards, 0);
    world.FinishAllAnimations();
    EXPECT_EQ(g->gen.foundations[0].num_cards, 2);
    EXPECT_EQ(g->gen.vars.moveCount, 1);
}

// --- The move counter ---

// The move counter counts every move and every attempt from a pile; the no-move counter (which the
// score charges) only the quick moves that found no place for their cards.
TEST_F(PointerTest, EveryMoveMadeFromAPileCountsOnceAndSoDoesAClickThatFindsNoPlace)
{
    enum How
    {
        DRAG_TO_T3, // pick up, move to tableau 3's card, let go there
        DRAG_BACK,  // pick up, move a little and let go over the card's own pile
        DRAG_AWAY,  // pick up and let go far from every pile
        CLICK,      // press and release on the spot: a quick move
        KEY_F,      // the foundation key
        KEY_STOCK,  // the stock key
    };
    struct Case
    {
        const char *what;
        std::vector<FamilyCard> waste, foundation, t0, t3, deck;
        int from; // the place pointed at: the waste, tableau 0 or the deck
        How how;
        int counted;
        int no_moves = 0;
    };
    const int T0 = GEN_SET_TABLEAU, DECK = GEN_SET_DECK;
    const Case cases[] = {
        {"a drag onto another pile", {}, {}, {{H, 6, 1}}, {{S, 7, 1}}, {}, T0, DRAG_TO_T3, 1},
        {"a drag from the waste", {{H, 6, 1}}, {}, {}, {{S, 7, 1}}, {}, GEN_SET_WASTE, DRAG_TO_T3, 1},
        {"a drag let go on its own pile", {}, {}, {{S, 9, 0}, {H, 6, 1}}, {{S, 7, 1}}, {}, T0, DRAG_BACK, 0},
        {"a drag let go far from every pile", {}, {}, {{H, 6, 1}}, {{S, 7, 1}}, {}, T0, DRAG_AWAY, 0},
        {"a drag the pile refuses", {}, {}, {{H, 6, 1}}, {{H, 7, 1}}, {}, T0, DRAG_TO_T3, 0},
        {"a click that moves the card", {}, {{H, 1, 1}}, {{S, 9, 0}, {H, 2, 1}}, {}, {}, T0, CLICK, 1},
        {"a click move from the waste", {{H, 2, 1}}, {{H, 1, 1}}, {}, {}, {}, GEN_SET_WASTE, CLICK, 1},
        {"a click that finds no place", {}, {}, {{D, 5, 1}}, {{H, 9, 1}}, {}, T0, CLICK, 1, 1},
        {"a click on a card that cannot be taken", {}, {}, {{D, 5, 0}}, {{H, 9, 1}}, {}, T0, CLICK, 0, 0},
        {"the foundation key", {}, {{H, 1, 1}}, {{H, 2, 1}}, {}, {}, T0, KEY_F, 1},
        {"the stock key", {}, {}, {}, {}, {{H, 3, 0}, {S, 4, 0}, {D, 5, 0}, {K, 6, 0}}, DECK, KEY_STOCK, 0},
        {"a click on the stock",
         {},
         {},
         {},
         {},
         {{H, 3, 0}, {S, 4, 0}, {D, 5, 0}, {K, 6, 0}},
         GEN_SET_DECK,
         CLICK,
         0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        Clear();
        world.FinishAllAnimations();
        Fill(&g->gen.waste, c.waste);
        Fill(&g->gen.foundations[0], c.foundation);
        Fill(&g->gen.tableaus[0], c.t0);
        Fill(&g->gen.tableaus[3], c.t3);
        Fill(&g->gen.deck, c.deck);
        g->gen.vars.moveCount = 0;
        g->gen.vars.noMoveCount = 0;
        CardGroup *from = c.from == GEN_SET_WASTE  ? &g->gen.waste
                          : c.from == GEN_SET_DECK ? &g->gen.deck
                                                   : &g->gen.tableaus[0];
        PointAtCard(from, from->num_cards - 1);
        switch (c.how)
        {
            case DRAG_TO_T3:
            case DRAG_BACK:
            case DRAG_AWAY:
            {
                float x = g->pointerTableX, y = g->pointerTableY;
                g->MouseButtonEvent(0, 1, 0, 0, 0, nullptr);
                ASSERT_EQ(g->gen.selection.group.num_cards, 1);
                if (c.how == DRAG_TO_T3)
                    CardCentre(&g->gen.tableaus[3], 0, &x, &y, true);
                else if (c.how == DRAG_AWAY)
                    x = -300, y = 300;
                PointAt(x, y, 380, 200);
                fake_now += 1;
                g->MouseButtonEvent(0, 0, 0, 0, 0, nullptr);
                break;
            }
            case CLICK:
                Click(0, 0);
                break;
            case KEY_F:
                EXPECT_TRUE(g->SendToFoundationByKey());
                break;
            case KEY_STOCK:
                g->DealFromStockByKey();
                break;
        }
        world.FinishAllAnimations();
        if (c.from == GEN_SET_DECK)
            EXPECT_EQ(g->gen.waste.num_cards, 3) << "the stock dealt";
        EXPECT_EQ(g->gen.selection.group.num_cards, 0);
        EXPECT_EQ(g->gen.vars.moveCount, c.counted);
        EXPECT_EQ(g->gen.vars.noMoveCount, c.no_moves);
        EXPECT_TRUE(g->CheckOk());
    }
}

TEST_F(PointerTest, UndoAndRedoLeaveTheMoveCounterAsItIs)
{
    world.options.undoLevel = 2;
    Fill(&g->gen.tableaus[0], {{H, 6, 1}});
    Fill(&g->gen.tableaus[3], {{S, 7, 1}});
    g->UndoReset();
    g->UndoAddPoint(0);
    g->gen.vars.moveCount = 0;
    auto dragSixToSeven = [&](CardGroup *from, CardGroup *to)
    {
        PointAtCard(from, 0);
        g->MouseButtonEvent(0, 1, 0, 0, 0, nullptr);
        float x, y;
        CardCentre(to, to->num_cards - 1, &x, &y, true);
        PointAt(x, y, 380, 200);
        fake_now += 1;
        g->MouseButtonEvent(0, 0, 0, 0, 0, nullptr);
        world.FinishAllAnimations();
    };
    dragSixToSeven(&g->gen.tableaus[0], &g->gen.tableaus[3]);
    ASSERT_EQ(g->gen.tableaus[3].num_cards, 2);
    EXPECT_EQ(g->gen.vars.moveCount, 1);
    // The points hold the piles, not the counters: the move stays made as far as the count goes.
    ASSERT_TRUE(g->CanUndo(nullptr));
    g->UndoOrRedo(1);
    EXPECT_EQ(g->gen.tableaus[0].num_cards, 1);
    EXPECT_EQ(g->gen.vars.moveCount, 1);
    ASSERT_TRUE(g->CanRedo());
    g->UndoOrRedo(0);
    EXPECT_EQ(g->gen.tableaus[3].num_cards, 2);
    EXPECT_EQ(g->gen.vars.moveCount, 1);
    // Made again after an undo, a move counts again.
    g->UndoOrRedo(1);
    dragSixToSeven(&g->gen.tableaus[0], &g->gen.tableaus[3]);
    EXPECT_EQ(g->gen.tableaus[3].num_cards, 2);
    EXPECT_EQ(g->gen.vars.moveCount, 2);
}

// --- The click queue ---

TEST_F(PointerTest, ClicksWaitWhileCardsMoveAtMostTwenty)
{
    TheAnim()->SetupPause(1);
    for (int i = 0; i < 25; i++)
        EXPECT_FALSE(g->MouseButtonEvent(0, i % 2 == 0, 0, 0, 0, nullptr));
    EXPECT_EQ(g->queuedClickCount, 20);
    // A simulated event while cards move empties the queue.
    g->MouseButtonEvent(0, 1, 1, 0, 0, nullptr);
    EXPECT_EQ(g->queuedClickCount, 0);
    world.FinishAllAnimations();
}

TEST_F(PointerTest, QueuedClicksReplayWithinFiveSeconds)
{
    struct Case
    {
        double age;
        bool replayed;
    };
    const Case cases[] = {{0.1, true}, {4.9, true}, {5.0, false}, {7, false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.age);
        Clear();
        Fill(&g->gen.foundations[0], {{H, 1, 1}});
        Fill(&g->gen.tableaus[1], {{H, 2, 1}});
        PointAtCard(&g->gen.tableaus[1], 0);
        TheAnim()->SetupPause(1);
        // A secondary click: a quick move once replayed.
        g->MouseButtonEvent(1, 1, 0, 0, 0, nullptr);
        g->MouseButtonEvent(1, 0, 0, 0, 0, nullptr);
        ASSERT_EQ(g->queuedClickCount, 2);
        world.FinishAnimation();
        fake_now += c.age;
        EXPECT_FALSE(g->ProcessQueuedClicks());
        EXPECT_EQ(g->queuedClickCount, 0);
        EXPECT_EQ((bool)TheAnim()->IsOn(), c.replayed);
        world.FinishAllAnimations();
        EXPECT_EQ(g->gen.foundations[0].num_cards, c.replayed ? 2 : 1);
    }
}

TEST_F(PointerTest, ADoubleClickIsTwoQuickMoves)
{
    // The second click arrives while the first card flies; replayed once the cards rest, it moves
    // whatever then lies under the pointer: the three uncovered by the two.
    Fill(&g->gen.foundations[0], {{H, 1, 1}});
    Fill(&g->gen.tableaus[3], {{H, 3, 1}, {H, 2, 1}});
    PointAtCard(&g->gen.tableaus[3], 1);
    Click(0, 0);
    ASSERT_TRUE(TheAnim()->IsOn());
    Click(0, 0.1);
    // The second click's press and release wait, behind the first click's own secondary release,
    // which arrived once its move had started.
    EXPECT_EQ(g->queuedClickCount, 3);
    world.FinishAnimation();
    EXPECT_EQ(g->gen.foundations[0].num_cards, 2);
    g->ProcessQueuedClicks();
    world.FinishAllAnimations();
    EXPECT_EQ(g->gen.foundations[0].num_cards, 3);
    EXPECT_EQ(g->gen.tableaus[3].num_cards, 0);
}

TEST_F(PointerTest, QueuedClicksAreDroppedOutsidePlay)
{
    TheAnim()->SetupPause(1);
    g->MouseButtonEvent(1, 1, 0, 0, 0, nullptr);
    world.FinishAnimation();
    world.gameState = GAME_STATE_MAIN_MENU;
    EXPECT_TRUE(g->ProcessQueuedClicks());
    EXPECT_EQ(g->queuedClickCount, 0);
}

// --- Keys ---

TEST_F(PointerTest, TheFoundationKeyTakesOnlyAFaceUpTopCard)
{
    struct Case
    {
        const char *what;
        int index;   // the card under the pointer
        bool faceUp; // of the top card
        bool moved;
    };
    const Case cases[] = {
        {"face-up top card", 1, true, true},
        {"face-down top card", 1, false, false},
        {"card under the top", 0, true, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        Clear();
        Fill(&g->gen.foundations[2], {{S, 1, 1}});
        Fill(&g->gen.tableaus[5], {{H, 3, 1}, {S, 2, c.faceUp}});
        PointAtCard(&g->gen.tableaus[5], c.index);
        EXPECT_EQ((bool)g->SendToFoundationByKey(), c.moved);
        EXPECT_EQ(g->gen.tableaus[5].num_cards, 2); // the live game is unchanged until the move lands
        world.FinishAllAnimations();
        EXPECT_EQ(g->gen.foundations[2].num_cards, c.moved ? 2 : 1);
    }
}

TEST_F(PointerTest, TheStockKeyDealsOnlyWhileNoScreenIsShown)
{
    Fill(&g->gen.deck, {{H, 3, 0}, {S, 4, 0}, {D, 5, 0}, {K, 6, 0}});
    world.screenShown = 17;
    EXPECT_FALSE(g->DealFromStockByKey());
    world.screenShown = 0;
    g->DealFromStockByKey();
    world.FinishAllAnimations();
    EXPECT_EQ(g->gen.deck.num_cards, 1);
    EXPECT_EQ(g->gen.waste.num_cards, 3);
}

// --- The lists ---

TEST_F(PointerTest, ListsOfPickableCardsAndDropTargets)
{
    Fill(&g->gen.tableaus[0], {{S, 10, 0}, {H, 9, 1}, {S, 8, 1}});
    Fill(&g->gen.tableaus[1], {{K, 10, 1}});
    g->UpdatePickableCardsList();
    // The two face-up cards of tableau 0 and the ten of tableau 1; nothing face down.
    int fromT0 = 0, fromT1 = 0;
    for (int i = 0; i < g->pickableCount; i++)
    {
        const _GenPointerEntry &e = g->pickables[i];
        if (e.groupSet + e.groupNum == GEN_SET_TABLEAU)
        {
            fromT0++;
            EXPECT_GE(e.cardIndex, 1);
        }
        if (e.groupSet + e.groupNum == GEN_SET_TABLEAU + 1)
            fromT1++;
    }
    EXPECT_EQ(fromT0, 2);
    EXPECT_EQ(fromT1, 1);

    // The nine and eight held: the black ten takes them, and the source is offered again.
    PointAtCard(&g->gen.tableaus[0], 1);
    g->MouseButtonEvent(0, 1, 0, 0, 0, nullptr);
    ASSERT_EQ(g->gen.selection.group.num_cards, 2);
    bool ten = false, source = false;
    for (int i = 0; i < g->dropTargetCount; i++)
    {
        const _GenPointerEntry &e = g->dropTargets[i];
        ten |= e.groupSet + e.groupNum == GEN_SET_TABLEAU + 1;
        source |= e.isSourcePile && e.groupSet + e.groupNum == GEN_SET_TABLEAU;
    }
    EXPECT_TRUE(ten);
    EXPECT_TRUE(source);
    EXPECT_FALSE(LogHas("Card not"));
    g->RestoreTrialState();
}
TEST_F(PointerTest, TheListsStopAtTheirSizes)
{
    // 52 tableaus: empty, each takes the king held from the waste, and the waste itself (offered
    // again as the source) no longer fits.
    g->StdSetNTableausPosition(52, 0, 0, 0.1f, 0);
    ASSERT_EQ(g->gen.vars.numTableaus, 52);
    for (int t = 0; t < 52; t++)
        g->gen.tableaus[t].num_cards = 0;
    Fill(&g->gen.waste, {{S, 13, 1}});
    g->currentPlace = GEN_SET_WASTE;
    g->currentCardIndex = 0;
    ASSERT_TRUE(g->StdSelectionPickup(0, 1, 0, GEN_SET_WASTE));
    EXPECT_EQ(g->dropTargetCount, 52);
    for (int i = 0; i < g->dropTargetCount; i++)
        EXPECT_EQ(g->dropTargets[i].groupSet, GEN_SET_TABLEAU);
    g->RestoreTrialState();

    // Three face-up cards on each tableau make 156 pickable cards; the waste's comes last and is
    // left out.
    for (int t = 0; t < 52; t++)
        Fill(&g->gen.tableaus[t], {{H, 9, 1}, {S, 8, 1}, {H, 7, 1}});
    g->UpdatePickableCardsList();
    EXPECT_EQ(g->pickableCount, 156);
    for (int i = 0; i < g->pickableCount; i++)
        EXPECT_NE(g->pickables[i].groupSet, GEN_SET_WASTE);
}
TEST_F(PointerTest, TheSourcePileIsAWorseTargetByHalfACard)
{
    // Both sevens take the six; the held six hangs between them, a little nearer its own pile.
    CardGroup *t0 = &g->gen.tableaus[0], *t1 = &g->gen.tableaus[1];
    Fill(t0, {{S, 7, 1}, {H, 6, 1}});
    Fill(t1, {{K, 7, 1}});
    PointAtCard(t0, 1);
    g->MouseButtonEvent(0, 1, 0, 0, 0, nullptr);
    ASSERT_EQ(g->gen.selection.group.num_cards, 1);
    const float hw = g->cards->GetCardWidth() * 0.5f;
    const Card *top0 = t0->GetTopCard();
    const float y = t0->position.y + top0->position.y;
    const float mid = (t0->position.x + t1->position.x) * 0.5f;
    struct Case
    {
        float towardsSource; // in half card widths
        int chosen;
    };
    const Case cases[] = {{0.1f, GEN_SET_TABLEAU + 1}, {0.0f, GEN_SET_TABLEAU + 1}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.towardsSource);
        g->pointerTableX = mid - c.towardsSource * hw + g->grabOffsetX;
        g->pointerTableY = y + g->grabOffsetY;
        g->MouseMove(320, 240);
        ASSERT_GE(g->chosenDropTarget, 0);
        const _GenPointerEntry &e = g->dropTargets[g->chosenDropTarget];
        EXPECT_EQ(e.groupSet + e.groupNum, c.chosen);
    }
    // Well over its own pile the source is chosen all the same.
    g->pointerTableX = t0->position.x + g->grabOffsetX;
    g->MouseMove(320, 240);
    ASSERT_GE(g->chosenDropTarget, 0);
    EXPECT_EQ(g->dropTargets[g->chosenDropTarget].groupSet + g->dropTargets[g->chosenDropTarget].groupNum,
              GEN_SET_TABLEAU);
    g->RestoreTrialState();
}
// --- The deal the whole-program play run uses ---

// tests/e2e/play_test.sh deals Klondike 122 in the game program with Klondike's first autoplay
// level (a new player's) and plays two moves on it with the pointer at the points where these
// piles are drawn: the two of clubs dragged from the last column onto the three of diamonds, then
// a click on the eight of spades turned up under it, which a quick move sends onto the nine of
// hearts. The ace of spades goes up by itself after the deal; nothing else moves. Each move is an
// undo point of its own once its cards have landed, and undo takes the click's move back.
TEST_F(PointerTest, TheDealOfThePlayRunHasItsDragAndItsClick)
{
    world.gameOptions.autoplayLevel = 1;
    g->StartNewGameWithSeed(122, 1);
    world.FinishAllAnimations();
    CardGroup *t = g->gen.tableaus;
    auto expectTable = [this, t](const FamilyCard (&tops)[7], const int (&counts)[7]) {
        for (int i = 0; i < 7; i++)
        {
            SCOPED_TRACE(i);
            ASSERT_EQ(t[i].num_cards, counts[i]);
            EXPECT_TRUE(t[i].GetTopCard()->face_up);
            EXPECT_EQ(t[i].GetTopCard()->suit, tops[i].suit);
            EXPECT_EQ(t[i].GetTopCard()->rank, tops[i].rank);
        }
        int onFoundations = 0;
        for (int f = 0; f < g->gen.vars.numFoundations; f++)
            onFoundations += g->gen.foundations[f].num_cards;
        EXPECT_EQ(onFoundations, 1);
        EXPECT_EQ(g->gen.deck.num_cards, 24);
    };
    // The deal's own point, as the game takes it when the dealt cards have landed.
    g->UndoReset();
    g->UndoAddPoint(0, 0, 0);
    expectTable({{H, 9, 1}, {H, 4, 1}, {S, 10, 1}, {H, 8, 1}, {D, 3, 1}, {K, 11, 1}, {K, 2, 1}},
                {1, 2, 2, 4, 5, 6, 7});

    PointAtCard(&t[6], 6);
    g->MouseButtonEvent(0, 1, 0, 0, 0, nullptr);
    ASSERT_EQ(g->gen.selection.group.num_cards, 1);
    PointAtCard(&t[4], 4, 380, 200);
    fake_now += 1;
    g->MouseButtonEvent(0, 0, 0, 0, 0, nullptr);
    world.FinishAllAnimations();
    expectTable({{H, 9, 1}, {H, 4, 1}, {S, 10, 1}, {H, 8, 1}, {K, 2, 1}, {K, 11, 1}, {S, 8, 1}},
                {1, 2, 2, 4, 6, 6, 6});
    EXPECT_EQ(g->undoIndex, 1);

    PointAtCard(&t[6], 5);
    Click(0, 0);
    world.FinishAllAnimations();
    expectTable({{S, 8, 1}, {H, 4, 1}, {S, 10, 1}, {H, 8, 1}, {K, 2, 1}, {K, 11, 1}, {K, 6, 1}},
                {2, 2, 2, 4, 6, 6, 5});
    EXPECT_EQ(g->undoIndex, 2);
    EXPECT_EQ(g->undoCount, 3);

    ASSERT_TRUE(g->CanUndo(nullptr));
    g->Undo();
    world.FinishAllAnimations();
    expectTable({{H, 9, 1}, {H, 4, 1}, {S, 10, 1}, {H, 8, 1}, {K, 2, 1}, {K, 11, 1}, {S, 8, 1}},
                {1, 2, 2, 4, 6, 6, 6});
    EXPECT_EQ(g->undoIndex, 1);
}
// A deal from the stock by its key is a move like any other: once its cards land it is a point
// that Undo goes back to.
TEST_F(PointerTest, ADealFromTheStockByKeyTakesAnUndoPoint)
{
    world.gameOptions.autoplayLevel = 1;
    g->StartNewGameWithSeed(122, 1);
    world.FinishAllAnimations();
    g->UndoReset();
    g->UndoAddPoint(0, 0, 0);
    ASSERT_EQ(g->undoCount, 1);
    const int stock = g->gen.deck.num_cards;
    fake_now += 1;
    g->DealFromStockByKey();
    world.FinishAllAnimations();
    g->Tick();
    ASSERT_LT(g->gen.deck.num_cards, stock);
    EXPECT_EQ(g->undoCount, 2);
    EXPECT_EQ(g->undoIndex, 1);
    ASSERT_TRUE(g->CanUndo(nullptr));
    g->Undo();
    world.FinishAllAnimations();
    EXPECT_EQ(g->gen.deck.num_cards, stock);
}
} // namespace
