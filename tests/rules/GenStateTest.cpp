// The engine state: the stored rule block, the limit check, place lookups, labels and ranks.

#include <cstddef>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "tests/rules/RulesTestDoubles.h"
#include "tests/support/LogCapture.h"

namespace
{
class GenStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g = world.MakeEngine("KLON");
        DebugClearLogs(0);
    }
    RulesWorld world;
    GenClass *g = nullptr;
};
} // namespace

TEST(GenVarsTest, RecordIs128BytesWithFixedOffsets)
{
    EXPECT_EQ(sizeof(_GenVars), 128u);
    struct Case
    {
        size_t offset, expected;
    } cases[] = {
        {offsetof(_GenVars, dealSeed), 0},           {offsetof(_GenVars, acesHigh), 4},
        {offsetof(_GenVars, numCards), 8},           {offsetof(_GenVars, numDealCards), 12},
        {offsetof(_GenVars, numFoundations), 16},    {offsetof(_GenVars, numCells), 20},
        {offsetof(_GenVars, numTableaus), 24},       {offsetof(_GenVars, numFans), 28},
        {offsetof(_GenVars, numReserves), 32},       {offsetof(_GenVars, numReservesForSave), 36},
        {offsetof(_GenVars, pickupCell), 40},        {offsetof(_GenVars, pickupFoundation), 41},
        {offsetof(_GenVars, pickupTableau), 42},     {offsetof(_GenVars, pickupFan), 44},
        {offsetof(_GenVars, pickupDeck), 46},        {offsetof(_GenVars, pickupWaste), 47},
        {offsetof(_GenVars, pickupReserve), 49},     {offsetof(_GenVars, dropCell), 50},
        {offsetof(_GenVars, dropFoundation), 51},    {offsetof(_GenVars, dropTableau), 52},
        {offsetof(_GenVars, dropEmptyTableau), 53},  {offsetof(_GenVars, dropFan), 54},
        {offsetof(_GenVars, dropEmptyFan), 55},      {offsetof(_GenVars, dropDeck), 56},
        {offsetof(_GenVars, dropWaste), 57},         {offsetof(_GenVars, dropEmptyWaste), 58},
        {offsetof(_GenVars, dropReserve), 59},       {offsetof(_GenVars, ranksWrap), 60},
        {offsetof(_GenVars, deckInPlay), 61},        {offsetof(_GenVars, wasteInPlay), 62},
        {offsetof(_GenVars, reservesInPlay), 63},    {offsetof(_GenVars, tableauSpaces), 64},
        {offsetof(_GenVars, tableauGapOption), 65},  {offsetof(_GenVars, foundationSpaces), 76},
        {offsetof(_GenVars, baseRank), 80},          {offsetof(_GenVars, tableauSpaceRank), 84},
        {offsetof(_GenVars, fanSpaceRank), 88},      {offsetof(_GenVars, deckSpaceKind), 92},
        {offsetof(_GenVars, dropRuleOption), 93},    {offsetof(_GenVars, reservesVertical), 94},
        {offsetof(_GenVars, reserveSpaces), 95},     {offsetof(_GenVars, reservesStacked), 96},
        {offsetof(_GenVars, fansNotHittable), 97},   {offsetof(_GenVars, quickMoveFoundationsFirst), 98},
        {offsetof(_GenVars, tableauStackWhole), 99}, {offsetof(_GenVars, undoPointCount), 100},
        {offsetof(_GenVars, statsState), 104},       {offsetof(_GenVars, markedUndoCount), 108},
        {offsetof(_GenVars, plainUndoCount), 112},   {offsetof(_GenVars, moveCount), 116},
        {offsetof(_GenVars, familyCounter), 120},    {offsetof(_GenVars, numberedDeal), 121},
        {offsetof(_GenVars, quickMoveRule), 122},    {offsetof(_GenVars, notCounted), 123},
        {offsetof(_GenVars, timeImplausible), 124},
    };
    for (auto &c : cases)
        EXPECT_EQ(c.offset, c.expected);
    EXPECT_EQ(sizeof(_GenSelectionBlock), 496u);
}

TEST_F(GenStateTest, CheckOkReportsTheLastFailedCheck)
{
    struct Case
    {
        const char *what;
        void (*spoil)(GenClass *);
        bool ok;
        int error;
    } cases[] = {
        {"clean", [](GenClass *) {}, true, 0},
        {"13 foundations", [](GenClass *e) { e->gen.vars.numFoundations = 13; }, false, 1},
        {"12 cells", [](GenClass *e) { e->gen.vars.numCells = 12; }, false, 2},
        {"-1 tableaus", [](GenClass *e) { e->gen.vars.numTableaus = -1; }, false, 3},
        {"65 fans", [](GenClass *e) { e->gen.vars.numFans = 65; }, false, 4},
        {"29 reserves", [](GenClass *e) { e->gen.vars.numReserves = 29; }, false, 5},
        {"overfull tableau",
         [](GenClass *e) { e->gen.tableaus[3].num_cards = e->gen.tableaus[3].max_cards + 1; }, false, 8},
        {"negative cell",
         [](GenClass *e)
         {
             e->gen.vars.numCells = 1;
             e->gen.cells[0].num_cards = -1;
         },
         false, 7},
        // A bad reserve count skips the per-pile checks but the deck still overrides the number.
        {"29 reserves and an overfull deck",
         [](GenClass *e)
         {
             e->gen.vars.numReserves = 29;
             e->gen.deck.num_cards = e->gen.deck.max_cards + 1;
         },
         false, 11},
        {"bad selection", [](GenClass *e) { e->gen.selection.group.num_cards = 1; }, false, 14},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        g->StartNewGame(0);
        DebugClearLogs(0);
        c.spoil(g);
        EXPECT_EQ((bool)g->CheckOk(), c.ok);
        if (!c.ok)
        {
            EXPECT_TRUE(LogHas(("Error " + std::to_string(c.error)).c_str()));
        }
        g->ResetGenState();
    }
}

TEST_F(GenStateTest, GroupSetsAndGroupsByPlace)
{
    g->StartNewGame(0);
    EXPECT_EQ(g->GetGroupSetFromPlace(13), 10);
    EXPECT_EQ(g->GetGroupSetFromPlace(206), 200);
    EXPECT_EQ(g->GetGroupSetFromPlace(400), 400);
    EXPECT_EQ(g->GetGroupSetFromPlace(500), 500);
    DebugClearLogs(0);
    EXPECT_EQ(g->GetGroupSetFromPlace(10 + g->gen.vars.numFoundations), 0);
    EXPECT_TRUE(LogHas("Unknown place: 14"));
    EXPECT_EQ(g->GetGroupSetFromPlace(207), 0);

    EXPECT_EQ(g->GetCardGroupFromSetAndNum(200, 6), &g->gen.tableaus[6]);
    EXPECT_EQ(g->GetCardGroupFromSetAndNum(400, 0), &g->gen.deck);
    DebugClearLogs(0);
    EXPECT_EQ(g->GetCardGroupFromSetAndNum(800, 0), nullptr);
    EXPECT_TRUE(LogHas("Unknown group set: 800"));
    EXPECT_EQ(g->GetCardGroupFromSetAndNum(200, 7), nullptr);
    EXPECT_TRUE(LogHas("Bad tableau num 7."));
    EXPECT_EQ(g->GetCardGroupFromSetAndNum(10, -1), nullptr);
    EXPECT_TRUE(LogHas("Invalid group num: -1"));
}

TEST_F(GenStateTest, PlaceLabelsAlternateBetweenTwoBuffers)
{
    g->StartNewGame(0);
    const char *first = g->GetPlaceLabel(10, -1);
    const char *second = g->GetPlaceLabel(12, 3);
    EXPECT_STREQ(first, "Foundation");
    EXPECT_STREQ(second, "Foundation 2:3");
    EXPECT_STREQ(g->GetPlaceLabel(400, -1), "Deck");
    // The third label overwrote the first one.
    EXPECT_STREQ(first, "Deck");
    EXPECT_STREQ(g->GetPlaceLabel(206, 0), "Tableau 6:0");
    EXPECT_STREQ(g->GetPlaceLabel(100, -1), "Unknown (100)");
}

TEST_F(GenStateTest, RankNeighbours)
{
    struct Case
    {
        int base;
        bool acesHigh, wrap;
        bool lower;
        int a, b;
        bool expected;
    } cases[] = {
        {1, true, false, true, 2, 14, true},  {1, true, false, false, 14, 2, true},
        {1, true, false, true, 1, 13, false}, {1, false, true, true, 1, 13, true},
        {1, false, true, false, 13, 1, true}, {1, false, false, false, 13, 1, false},
        {1, false, false, true, 8, 7, true},  {1, false, false, false, 7, 8, true},
        {5, false, false, true, 5, 4, false}, {5, false, false, false, 4, 5, false},
        {5, false, true, true, 5, 4, true},   {0, false, false, true, 1, 13, false},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.a << (c.lower ? " lower " : " higher ") << c.b << " base " << c.base);
        g->gen.vars.baseRank = c.base;
        g->gen.vars.acesHigh = c.acesHigh;
        g->gen.vars.ranksWrap = c.wrap;
        EXPECT_EQ((bool)(c.lower ? g->IsRankOneLower(c.a, c.b) : g->IsRankOneHigher(c.a, c.b)), c.expected);
    }
    EXPECT_TRUE(g->AreSuitsSameColour(0, 2));
    EXPECT_TRUE(g->AreSuitsSameColour(1, 3));
    EXPECT_FALSE(g->AreSuitsSameColour(0, 1));
    EXPECT_FALSE(g->AreSuitsSameColour(-1, -1));
}

TEST_F(GenStateTest, CopiesCarryCardsAndRecords)
{
    g->StartNewGameWithSeed(1234, 1);
    world.FinishAllAnimations();
    _Gen *copy = g->GenMalloc();
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(g->GenCopy(copy, &g->gen, 0, 0));
    EXPECT_EQ(memcmp(&copy->vars, &g->gen.vars, sizeof(_GenVars)), 0);
    for (int t = 0; t < 7; t++)
    {
        ASSERT_EQ(copy->tableaus[t].num_cards, g->gen.tableaus[t].num_cards);
        for (int c = 0; c < copy->tableaus[t].num_cards; c++)
            EXPECT_TRUE(CardsIsSameCard(&copy->tableaus[t].card[c], &g->gen.tableaus[t].card[c]));
    }
    EXPECT_FALSE(g->GenCopy(nullptr, copy, 0, 0));
    g->GenFree(copy);
}

TEST_F(GenStateTest, ReservesForSave)
{
    struct Case
    {
        int forSave, used, expected;
    } cases[] = {{0, 3, 3}, {5, 3, 5}, {2, 3, 3}, {3, 3, 3}};
    for (auto &c : cases)
    {
        g->gen.vars.numReservesForSave = c.forSave;
        g->gen.vars.numReserves = c.used;
        EXPECT_EQ(g->GetNumReservesForSave(nullptr), c.expected);
    }
}

TEST_F(GenStateTest, RelayoutKeepsTheCardsAndTakesTheNewPlaces)
{
    g->StartNewGameWithSeed(99, 1);
    world.FinishAllAnimations();
    _Gen *before = g->GenMalloc();
    ASSERT_NE(before, nullptr);
    g->GenCopy(before, &g->gen, 0, 0);
    g->gen.vars.moveCount = 17;
    // A smaller card moves the piles.
    g->layoutCardScale = 0.8f;
    g->layoutHasCardScale = 1;
    g->Relayout(0);
    EXPECT_EQ(g->gen.vars.moveCount, 17);
    EXPECT_EQ(g->gen.inited, 1);
    for (int t = 0; t < 7; t++)
    {
        CardGroup *now = &g->gen.tableaus[t], *old = &before->tableaus[t];
        ASSERT_EQ(now->num_cards, old->num_cards);
        for (int c = 0; c < now->num_cards; c++)
        {
            EXPECT_TRUE(CardsIsSameCard(&now->card[c], &old->card[c]));
            EXPECT_EQ(now->card[c].face_up, old->card[c].face_up);
        }
    }
    EXPECT_NE(g->gen.tableaus[0].position.x, before->tableaus[0].position.x);
    EXPECT_EQ(g->gen.deck.num_cards, 24);
    EXPECT_TRUE(g->CardsDoIntegrityCheck("relayout"));
    g->GenFree(before);
}
