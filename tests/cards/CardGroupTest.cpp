// CardGroup: set-up and filling, gaps, the layouts and squeezes, adding and removing, following
// a drag and hit tests.

#include "CardsTestSupport.h"
#include "engine/core/EngMain.h"

#include <gtest/gtest.h>
#include <math.h>

// Sets up CardGroup piles of each tested alignment and compares counts, gaps, card places and
// messages with values worked out by hand from the card size. Most piles come from the
// CardsMakePile helper, which sets up a pile and fills it with hearts of rising rank; the others
// call Setup directly where its arguments matter. Card positions are relative to their pile, so
// card 0 of a fan lies at 0 wherever the pile stands, while hit tests take points on the table.
// Adding, removing and realigning feed the same layout, so later tests read card positions to see
// whether a layout has run.
#define DEG 0.017453292f

class CardGroupTest : public ::testing::Test
{
protected:
    CardsFixtureSet set;
    Cards &cards = set.cards;
    CardGroup pile{&set.cards, "Tab"};
    // Card width, height and thickness of the fixture's card set. Gaps of fans are fractions of H,
    // gaps of rows fractions of W.
    const float W = 5.8f, H = 8.12f, T = 0.05f;
};

// --- Set-up and filling ---

TEST_F(CardGroupTest, FillsDeckInSuitOrder)
{
    ASSERT_TRUE(
        pile.Setup(&cards, "Deck", 104, 104, 0, 1, 1, 2, 0, 1, CARDS_ALIGN_STACK, 0, 0, 0, 0, 0, 1, 400, -1));
    EXPECT_EQ(pile.num_cards, 104);
    const int suits[4] = {0, 1, 2, 3};
    for (int i = 0; i < 104; i++)
    {
        // The suit changes every 13 cards and starts over with the second deck: card 57 has suit
        // 57 / 13 % 4 = 0, rank 57 % 13 + 1 = 6 and belongs to the second deck.
        EXPECT_EQ(pile.card[i].suit, suits[(i / 13) % 4]) << i;
        EXPECT_EQ(pile.card[i].rank, i % 13 + 1) << i;
        EXPECT_EQ(pile.card[i].second_deck, i >= 52) << i;
        EXPECT_EQ(pile.card[i].group, &pile);
    }
    EXPECT_EQ(pile.place_id, 400);
    EXPECT_FLOAT_EQ(pile.stack_height, 104 * T);
}

TEST_F(CardGroupTest, AcesHighFillAndBadCounts)
{
    // Has to come before Setup, which gives the cards their ranks. The ace stays first in its suit
    // and keeps render number 1; only its rank becomes 14.
    cards.SetAcesHigh(1);
    ASSERT_TRUE(
        pile.Setup(&cards, "Deck", 52, 52, 0, 1, 0, 0, 0, 1, CARDS_ALIGN_STACK, 0, 0, 0, 0, 0, 1, 400, -1));
    EXPECT_EQ(pile.card[0].rank, 14);
    EXPECT_EQ(pile.card[13].rank, 14);
    EXPECT_EQ(pile.card[0].render_num, 1);
    struct Case
    {
        short capacity, count;
        // 53 cards would fit the capacity of 60, so it is the number to fill that is refused here,
        // not the room.
        const char *text;
    } cases[] = {{60, 53, "Invalid num cards to fill for deck"}, {0, 0, "Invalid max cards num [0]"}};
    for (auto &c : cases)
    {
        CardsLog log;
        CardGroup other(&cards, "X");
        EXPECT_FALSE(other.Setup(&cards, "X", c.capacity, c.count, 0, 0, 0, 0, 0, 0, CARDS_ALIGN_FREE, 0, 0,
                                 0, 0, 0, 1, 0, 0));
        EXPECT_TRUE(log.Has(c.text)) << log.All();
    }
}

// A false result from Setup does not always mean an unusable pile: these types have no layout to
// run, yet the pile is set up. IsSetup tells the two apart.
TEST_F(CardGroupTest, LayoutlessTypesSetUpButReturnFalse)
{
    for (auto type : {CARDS_ALIGN_FREE, CARDS_ALIGN_VERT_8, CARDS_ALIGN_VERT_9})
    {
        CardGroup g(&cards, "G");
        EXPECT_FALSE(g.Setup(&cards, "G", 5, 0, 1, 1, 0, 0, 0, 1, type, 0, 0, 0, 0, 0, 0, 10, -1));
        EXPECT_TRUE(g.IsSetup());
    }
}

TEST_F(CardGroupTest, SetupCallsTheCardSetCallback)
{
    int calls = 0;
    // The counter travels through the user pointer, so the callback needs no captures. One call is
    // expected even though the pile gets no cards.
    cards.SetGroupSetupCB([](CardGroup *g, void *v) { ++*(int *)v; }, &calls);
    CardsMakePile(&pile, &cards, CARDS_ALIGN_DOWN, 10, 0);
    EXPECT_EQ(calls, 1);
}

// --- Gaps ---

TEST_F(CardGroupTest, GapsFromFractionsAbsolutesAndDefaults)
{
    CardsMakePile(&pile, &cards, CARDS_ALIGN_DOWN, 10, 3, 0, 0, 0.2f, 0.1f);
    EXPECT_FLOAT_EQ(pile.face_up_gap, 0.2f * H);
    EXPECT_FLOAT_EQ(pile.face_down_gap, 0.1f * H);
    // Each gap can be given as a fraction or as a length. Here both are lengths, so 1.5 is taken
    // as it stands and not multiplied by the card height.
    ASSERT_TRUE(pile.UpdateAlignment(0, 0, 1.5f, 0, 0.5f, 1));
    EXPECT_FLOAT_EQ(pile.face_up_gap, 1.5f);
    // No gap at all: both return to the defaults given at set-up.
    ASSERT_TRUE(pile.UpdateAlignment(0, 0, 0, 0, 0, 1));
    EXPECT_FLOAT_EQ(pile.face_up_gap, 0.2f * H);
    EXPECT_FLOAT_EQ(pile.face_down_gap, 0.1f * H);
    CardsLog log;
    // 0.3 as a fraction and 1.0 as a length both name the face-up gap, and neither wins: the call
    // is refused.
    EXPECT_FALSE(pile.UpdateAlignment(0, 0.3f, 1.0f, 0, 0, 1));
    EXPECT_TRUE(log.Has("Specify only one gap parameter"));
    CardGroup row(&cards, "R");
    CardsMakePile(&row, &cards, CARDS_ALIGN_RIGHT, 10, 1, 0, 0, 0.25f, 0.1f);
    // A row runs sideways, so its fraction is taken of the width: 0.25 x 5.8 = 1.45.
    EXPECT_FLOAT_EQ(row.face_up_gap, 0.25f * W);
}

// --- Layouts ---

TEST_F(CardGroupTest, StackAndFanAndRowPositions)
{
    struct Case
    {
        _CardsGroupAlignType type;
        float dx, dy, dz; // per card, face up with gap 0.2 (height for fans, width for rows)
    } cases[] = {
        {CARDS_ALIGN_STACK, 0, 0, 0.05f},
        {CARDS_ALIGN_DOWN, 0, -0.2f * 8.12f, 0},
        {CARDS_ALIGN_RIGHT, 0.2f * 5.8f, 0, 0},
        {CARDS_ALIGN_LEFT, -0.2f * 5.8f, 0, 0},
    };
    for (auto &c : cases)
    {
        CardGroup g(&cards, "G");
        // The pile stands at 3, 4, but the expected places start at 0 because they are relative to
        // it. In the downward fan each slot lies 1.624 lower, which puts slot 7 at -11.368.
        CardsMakePile(&g, &cards, c.type, 8, 4, 3, 4);
        for (int j = 0; j < 8; j++) // every slot up to the capacity has its place
        {
            EXPECT_NEAR(g.card[j].position.x, c.dx * j, 1e-4) << c.type << " " << j;
            EXPECT_NEAR(g.card[j].position.y, c.dy * j, 1e-4) << c.type << " " << j;
            EXPECT_NEAR(g.card[j].position.z, c.dz * j, 1e-4) << c.type << " " << j;
        }
    }
}

TEST_F(CardGroupTest, FaceDownCardsUseTheirGap)
{
    pile.Setup(&cards, "T", 10, 0, 0, 1, 0, 0, 0, 1, CARDS_ALIGN_DOWN, 0, 0.25f, 0, 0.1f, 0, 0, 200, -1);
    // The gap below a card depends on that card's own facing, not on the next one's. Two face-down
    // cards give -0.812 and -1.624; the face-up third card then pushes the empty slot 3 down by
    // 2.03 to -3.654.
    pile.AddNewCard(0, 0, 1, 0, 1);
    pile.AddNewCard(0, 0, 2, 0, 1);
    pile.AddNewCard(1, 0, 3, 0, 1);
    EXPECT_NEAR(pile.card[1].position.y, -0.1f * H, 1e-4);
    EXPECT_NEAR(pile.card[2].position.y, -0.2f * H, 1e-4);
    EXPECT_NEAR(pile.card[3].position.y, -0.2f * H - 0.25f * H, 1e-4);
}

TEST_F(CardGroupTest, CentredRowOfSlots)
{
    CardsMakePile(&pile, &cards, CARDS_ALIGN_CENTRED_ROW, 5, 3, 0, 0, 0, 0, 5);
    // The row is centred over its 5 slots, not over the 3 cards present, so the first and last
    // slots lie at -12 and 12.
    pile.UpdateAlignment(5, 0, 6.0f, 0, 0, 1);
    // total = W + 4 x 6 = 29.8; the first card's x is W/2 - total/2.
    EXPECT_NEAR(pile.card[0].position.x, 2.9f - 14.9f, 1e-4);
    EXPECT_NEAR(pile.card[4].position.x, 2.9f - 14.9f + 24, 1e-4);
}

TEST_F(CardGroupTest, ArcFansOfThree)
{
    for (auto type : {CARDS_ALIGN_ARC_UP, CARDS_ALIGN_ARC_DOWN})
    {
        CardGroup g(&cards, "Arc");
        CardsMakePile(&g, &cards, type, 3, 3, 0, 0, 0, 0, 3);
        // The two arcs mirror each other: the upward one leans its first card by +18 degrees and
        // its last by -18, the downward one the other way round.
        const float sign = type == CARDS_ALIGN_ARC_UP ? 1.0f : -1.0f;
        EXPECT_NEAR(g.card[0].rotation.z, sign * 18 * DEG, 1e-5);
        EXPECT_NEAR(g.card[1].rotation.z, 0, 1e-5);
        EXPECT_NEAR(g.card[2].rotation.z, -sign * 18 * DEG, 1e-5);
        // Middle highest for the upward arc, lowest for the downward one.
        if (type == CARDS_ALIGN_ARC_UP)
            EXPECT_LT(g.card[0].position.y, g.card[1].position.y);
        else
            EXPECT_GT(g.card[0].position.y, g.card[1].position.y);
        EXPECT_NEAR(g.card[0].position.y, g.card[2].position.y, 1e-5);
        EXPECT_NEAR(g.card[0].position.x, -g.card[2].position.x, 1e-5);
    }
}

TEST_F(CardGroupTest, SpreadFanStepIsCapped)
{
    struct Case
    {
        short capacity;
        // The fan shares 150 degrees among its capacity, with at most 5 degrees a step: 52 slots
        // get about 2.88 each, while 10 slots would get 15 and are held at 5.
        float step_degrees;
    } cases[] = {{52, 150.0f / 52}, {10, 5}};
    for (auto &c : cases)
    {
        CardGroup g(&cards, "Fan");
        CardsMakePile(&g, &cards, CARDS_ALIGN_SPREAD_FAN, c.capacity, 2, 0, 0, 0, 0);
        EXPECT_NEAR(g.card[1].rotation.z - g.card[0].rotation.z, -c.step_degrees * DEG, 1e-5) << c.capacity;
        // Angle of slot 0 from the middle of the capacity; the two cards present don't matter. For
        // 10 slots it is -4.5 x 5 = -22.5 degrees, so the card lies at about x -6.21, y -0.93 on
        // an ellipse with half axes 2 H and 1.5 H.
        const float a = (0 - (c.capacity - 1) / 2.0f) * c.step_degrees * DEG;
        EXPECT_NEAR(g.card[0].position.x, 2 * H * sinf(a), 1e-4);
        EXPECT_NEAR(g.card[0].position.y, 1.5f * H * cosf(a) - 1.5f * H, 1e-4);
    }
}

// --- Squeezes ---

TEST_F(CardGroupTest, DownwardFanSqueezesIntoTheBottomLimit)
{
    // 20 cards at 0.2 H: the last lies 19 x 1.624 = 30.856 below the top.
    struct Case
    {
        float allowed; // how far below the pile's y the last card may lie
        // Share of the full gap that remains. 15.428 of 30.856 gives a half; 0.5 of 30.856 would
        // give about 0.016, but the squeeze stops at 0.1, so the last card then lies below the
        // allowed place.
        float factor;
    } cases[] = {{30.856f / 2, 0.5f}, {0.5f, 0.1f}};
    for (auto &c : cases)
    {
        CardGroup g(&cards, "T");
        g.Setup(&cards, "T", 30, 0, 1, 1, 0, 10, 0, 1, CARDS_ALIGN_DOWN, 0, 0.2f, 0, 0.1f, 0, 0, 200, -1);
        // The limit lies one card height below the lowest place allowed: 10 - 15.428 - 8.12 =
        // -13.548 in the first case. It is set before the cards arrive, so the fan tightens as it
        // grows.
        g.SetBottomLimit(1, 10 - c.allowed - H);
        for (int i = 0; i < 20; i++)
            g.AddNewCard(1, 0, 1, 0, 1);
        EXPECT_NEAR(g.card[19].position.y, -30.856f * c.factor, 1e-3) << c.allowed;
        EXPECT_TRUE(g.bottom_limit_active);
    }
}

TEST_F(CardGroupTest, RowSqueezesOnlyWithARestoredLimit)
{
    CardsMakePile(&pile, &cards, CARDS_ALIGN_RIGHT, 20, 11, 0, 0, 0.5f, 0.5f);
    EXPECT_NEAR(pile.card[10].position.x, 10 * 2.9f, 1e-4);
    EXPECT_FALSE(pile.right_limit_active);
    // Written straight into the field, so nothing moves until RealignCards. The ten gaps then
    // shrink from 2.9 to 2, which brings the last card from 29 to 20.
    pile.row_length_limit = 20 + W; // the last card may lie 20 to the right
    pile.RealignCards();
    EXPECT_NEAR(pile.card[10].position.x, 20, 1e-3);
}

// --- Adding and removing ---

TEST_F(CardGroupTest, AddToFullPileFails)
{
    CardsMakePile(&pile, &cards, CARDS_ALIGN_DOWN, 2, 2);
    CardsLog log;
    EXPECT_FALSE(pile.AddNewCard(1, 0, 5, 0, 1));
    EXPECT_TRUE(log.Has("Too many cards in group"));
    EXPECT_EQ(pile.num_cards, 2);
}

TEST_F(CardGroupTest, StackStraightensTheCardBelowTheTop)
{
    cards.SetRandomAngles(0, 10, 0);
    CardsMakePile(&pile, &cards, CARDS_ALIGN_STACK, 10, 0);
    for (int i = 0; i < 6; i++)
        pile.AddNewCard(1, 0, i + 1, 0, 1);
    // The top card is left out because it may keep its random angle; a card loses its own once
    // another covers it.
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(pile.card[i].random_angle, 0) << i;
}

TEST_F(CardGroupTest, AddedCardTakesTheSlotPlace)
{
    CardsMakePile(&pile, &cards, CARDS_ALIGN_DOWN, 10, 2);
    Card loose(&cards, 1, 3, 9, 0);
    // Far from the pile on purpose: the slot's place must replace the position the card brought
    // with it.
    loose.position = {50, 50, 0};
    ASSERT_TRUE(pile.AddCard(&loose, 0, 0, 1));
    EXPECT_NEAR(pile.card[2].position.y, -2 * 0.2f * H, 1e-4);
    EXPECT_EQ(pile.card[2].group, &pile);
    EXPECT_EQ(pile.card[2].rank, 9);
}

TEST_F(CardGroupTest, RemovingClosesTheGap)
{
    CardsMakePile(&pile, &cards, CARDS_ALIGN_DOWN, 10, 4);
    ASSERT_TRUE(pile.RemoveCard(1, 1));
    EXPECT_EQ(pile.num_cards, 3);
    // The card of rank 3 moves from slot 2 into the freed slot 1 and takes over that slot's place.
    EXPECT_EQ(pile.card[1].rank, 3);
    EXPECT_NEAR(pile.card[1].position.y, -0.2f * H, 1e-4);
    struct Case
    {
        short index;
        // The valid range ends at the card count, not at the capacity: with 3 cards left, index 3
        // is refused although the pile has 10 slots.
        const char *text;
    } cases[] = {{3, "Card num invalid 3 [3]"}, {-1, "Card num invalid"}};
    for (auto &c : cases)
    {
        CardsLog log;
        EXPECT_FALSE(pile.RemoveCard(c.index, 1));
        EXPECT_TRUE(log.Has(c.text)) << log.All();
    }
    ASSERT_TRUE(pile.RemoveAllCards());
    CardsLog log;
    EXPECT_FALSE(pile.RemoveCard(0, 1));
    EXPECT_TRUE(log.Has("No cards in group"));
    // Clearing an empty pile succeeds, unlike removing a single card from it.
    EXPECT_TRUE(pile.RemoveAllCards());
}

TEST_F(CardGroupTest, RemovingTheTopCardAlwaysRelaysOut)
{
    CardsMakePile(&pile, &cards, CARDS_ALIGN_DOWN, 10, 4);
    pile.card[1].position.y = 50; // out of place until the next layout
    // The second argument asks for a new layout. It is 0 here, yet removing the last card runs one
    // anyway, and card 1 returns to its place.
    ASSERT_TRUE(pile.RemoveCard(3, 0));
    EXPECT_NEAR(pile.card[1].position.y, -0.2f * H, 1e-4);
    pile.card[1].position.y = 50;
    ASSERT_TRUE(pile.RemoveCard(0, 0)); // not the top: no layout
    // The card moved down from slot 1 with its position untouched, so the 50 now shows up in slot
    // 0.
    EXPECT_EQ(pile.card[0].position.y, 50);
    EXPECT_EQ(pile.num_cards, 2);
}

TEST_F(CardGroupTest, GetCardWarnsBeyondTheCount)
{
    CardsMakePile(&pile, &cards, CARDS_ALIGN_DOWN, 5, 2);
    CardsLog log;
    // A slot beyond the count but within the capacity is still handed out, with a warning; beyond
    // the capacity the result is null. Callers can't take a non-null result as proof of a card.
    EXPECT_NE(pile.GetCard(3), nullptr);
    EXPECT_TRUE(log.Has("No card 3 (num cards: 2)"));
    EXPECT_EQ(pile.GetCard(5), nullptr);
    EXPECT_TRUE(log.Has("No card 5 (max cards: 5)"));
    const int before = log.Count();
    // The second argument silences the warning for callers that want an empty slot.
    EXPECT_NE(pile.GetCard(4, 1), nullptr);
    EXPECT_EQ(log.Count(), before);
    EXPECT_EQ(pile.GetCardNumberForFirstOccurenceOfSuitAndRank(CARDS_SUIT_HEARTS, (_CardsRank)2), 1);
    EXPECT_EQ(pile.GetCardNumberForFirstOccurenceOfSuitAndRank(CARDS_SUIT_CLUBS, (_CardsRank)2), -1);
}

// --- Following a drag ---

TEST_F(CardGroupTest, DraggedPileCatchesUp)
{
    // The frame period is a global, so it is set before the first tick and keeps this value after
    // the test.
    eng_main_frame_period = 1.0f / 60;
    CardsMakePile(&pile, &cards, CARDS_ALIGN_DOWN, 10, 3);
    // The pile moves to x 10, so each card's relative x becomes -10 to leave it at the same spot
    // on the table.
    pile.SetPositionKeepCards(10, 0, 0);
    // The cards stay where they were on the table and the fan swings against the drag.
    EXPECT_NEAR(pile.card[0].position.x, -10, 1e-4);
    EXPECT_LT(pile.angle, 0);
    int ticks = 0;
    // TickCatchUp returns 0 once the pile is at rest. The cap keeps a pile that never settles from
    // hanging the test, and the checks below tell a real end from the cap and from a single jump.
    while (pile.TickCatchUp() && ticks < 1000)
        ticks++;
    EXPECT_LT(ticks, 1000);
    EXPECT_GT(ticks, 5);
    EXPECT_NEAR(pile.card[0].position.x, 0, 0.02f);
    EXPECT_NEAR(pile.card[2].position.y, -2 * 0.2f * H, 0.02f);
    EXPECT_EQ(pile.angle, 0);
}

// --- Hit tests ---

TEST_F(CardGroupTest, HitTestsAtTheEdges)
{
    // Half the card size, as points are measured from card centres. Which edges count differs by
    // alignment: a stack takes its left and top edges but not the right and bottom ones, while the
    // centred row takes both ends.
    const float w = 2.9f, h = 4.06f;
    CardGroup stack(&cards, "S"), fan(&cards, "F"), row(&cards, "R"), slots(&cards, "C");
    CardsMakePile(&stack, &cards, CARDS_ALIGN_STACK, 5, 1, 10, 10);
    CardsMakePile(&fan, &cards, CARDS_ALIGN_DOWN, 5, 1, 10, 10);
    CardsMakePile(&row, &cards, CARDS_ALIGN_RIGHT, 5, 1, 10, 10);
    CardsMakePile(&slots, &cards, CARDS_ALIGN_CENTRED_ROW, 3, 3, 10, 10, 0, 0, 3);
    slots.UpdateAlignment(3, 0, 6, 0, 0, 1);
    // With slots 6 apart the outer ones lie at -6 and 6, so their centres on the table are 4 and
    // 16.
    const float first = 10 + slots.card[0].position.x, last = 10 + slots.card[2].position.x;
    struct Case
    {
        CardGroup *g;
        float x, y;
        bool inside;
    } cases[] = {
        {&stack, 10 - w, 10, true},
        {&stack, 10 + w, 10, false},
        {&stack, 10, 10 + h, true},
        {&stack, 10, 10 - h, false},
        {&fan, 10, 10 + h, true},
        {&fan, 10, 10 + h + 0.01f, false},
        {&fan, 10, -500, true}, // no bottom limit: far below still hits
        {&row, 10 - w, 10, true},
        {&row, 10 - w - 0.01f, 10, false},
        {&row, 300, 10, true},
        {&row, 10, 10 + h, false},
        {&slots, first - w, 10, true},
        {&slots, last + w, 10, true},
        {&slots, last + w + 0.01f, 10, false},
    };
    for (auto &c : cases)
    {
        float rx = -1, ry = -1;
        // The second pair of coordinates feeds the results: a fan hit hands back its y, 88, while
        // a stack hit gives the pile's own x, 10, instead of 77.
        EXPECT_EQ(c.g->IsScreenPointInsideGroupArea(c.x, c.y, 77, 88, &rx, &ry) != 0, c.inside)
            << c.g->name << " " << c.x << "," << c.y;
        if (c.inside && c.g == &fan)
        {
            EXPECT_EQ(ry, 88);
        }
        if (c.inside && c.g == &stack)
        {
            EXPECT_EQ(rx, 10);
        }
    }
    CardGroup left(&cards, "L");
    CardsMakePile(&left, &cards, CARDS_ALIGN_LEFT, 5, 1);
    CardsLog log;
    EXPECT_FALSE(left.IsScreenPointInsideGroupArea(0, 0, 0, 0, nullptr, nullptr));
    EXPECT_TRUE(log.Has("Group alignment 4 not implemented yet"));
}

TEST_F(CardGroupTest, BottomLimitBoundsTheFanHitArea)
{
    // Set on the card set before the pile is made, so the pile takes the limit over. The lower
    // edge of the hit area is then -30 + 8.12 + 4.06 = -17.82, and the points tested lie 0.01 to
    // either side.
    cards.SetBottomLimit(1, -30);
    CardsMakePile(&pile, &cards, CARDS_ALIGN_DOWN, 5, 1, 0, 0);
    EXPECT_TRUE(pile.IsScreenPointInsideGroupArea(0, -30 + H + 4.07f, 0, 0, nullptr, nullptr));
    EXPECT_FALSE(pile.IsScreenPointInsideGroupArea(0, -30 + H + 4.05f, 0, 0, nullptr, nullptr));
}
