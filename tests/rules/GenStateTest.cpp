// The engine state: the stored rule block, the limit check, place lookups, labels and ranks.

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "tests/rules/RulesTestDoubles.h"
#include "tests/support/LogCapture.h"

namespace
{
// Gives the tests a world of test doubles and one engine made in it for the game code KLON. SetUp
// only makes the engine. A test that needs cards on the table starts a game itself, while the rank
// and reserve tests write straight into the vars record and need no deal.
class GenStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g = world.MakeEngine("KLON");
        // Drops what making the engine logged, so that a later LogHas can match only lines logged
        // by the test.
        DebugClearLogs(0);
    }
    RulesWorld world;
    GenClass *g = nullptr;
};
} // namespace

// Needs no engine, so it is a plain TEST. The offsets matter because the record is handled as one
// block of bytes, for instance by the memcmp calls further down. A field inserted in the middle
// would shift those behind it and show up here as several failed rows.
TEST(GenVarsTest, RecordIs128BytesWithFixedOffsets)
{
    EXPECT_EQ(sizeof(_GenVars), 128u);
    // Each row pairs the offset the compiler gives with the fixed one. Where neighbouring rows are
    // further apart than the field is wide, as from 65 to 76, the bytes between are not covered by
    // the table.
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
    // The selection block is also compared as raw bytes, in GenDifference, so its size is pinned
    // as well.
    EXPECT_EQ(sizeof(_GenSelectionBlock), 496u);
}

// Each case deals a new game, breaks one or two values and expects CheckOk to fail and to log the
// number of the check that failed. When several checks fail the later one wins: 29 reserves alone
// gives 5, but with an overfull deck as well it gives 11.
TEST_F(GenStateTest, CheckOkReportsTheLastFailedCheck)
{
    struct Case
    {
        const char *what;
        // A plain function pointer, so the lambdas in the table cannot capture anything and reach
        // the engine through their argument.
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
             // Puts one cell in play first, so that cells[0] counts as a pile in use when its card
             // count goes negative.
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
        // A new deal for each case, because the case before left a spoiled state behind.
        g->StartNewGame(0);
        // Cleared after the deal and before the damage, so an error number logged for an earlier
        // case cannot satisfy this one.
        DebugClearLogs(0);
        c.spoil(g);
        EXPECT_EQ((bool)g->CheckOk(), c.ok);
        // The clean case has error 0, which stands for no error and is not looked for in the log.
        if (!c.ok)
        {
            EXPECT_TRUE(LogHas(("Error " + std::to_string(c.error)).c_str()));
        }
        // Clears the spoiled counts and piles before the next round deals over them.
        g->ResetGenState();
    }
}

// A place number is the base of its set plus the index of the pile: 13 is foundation 3 in set 10,
// and 206 is tableau 6 in set 200. Looking up a set gives the base back, or 0 for a place that
// belongs to none.
TEST_F(GenStateTest, GroupSetsAndGroupsByPlace)
{
    g->StartNewGame(0);
    EXPECT_EQ(g->GetGroupSetFromPlace(13), 10);
    EXPECT_EQ(g->GetGroupSetFromPlace(206), 200);
    EXPECT_EQ(g->GetGroupSetFromPlace(400), 400);
    EXPECT_EQ(g->GetGroupSetFromPlace(500), 500);
    DebugClearLogs(0);
    // The upper bound is the number of piles in play. With four foundations the places 10 to 13
    // are valid and 14 is the first one refused. In the same way 207 fails with seven tableaus.
    EXPECT_EQ(g->GetGroupSetFromPlace(10 + g->gen.vars.numFoundations), 0);
    EXPECT_TRUE(LogHas("Unknown place: 14"));
    EXPECT_EQ(g->GetGroupSetFromPlace(207), 0);

    // The reverse direction, from set and index to the pile itself. The result points into the
    // live state and is not a copy.
    EXPECT_EQ(g->GetCardGroupFromSetAndNum(200, 6), &g->gen.tableaus[6]);
    EXPECT_EQ(g->GetCardGroupFromSetAndNum(400, 0), &g->gen.deck);
    DebugClearLogs(0);
    // The failures all return null, so the log line is what tells an unknown set, an index past
    // the last pile and a negative index apart.
    EXPECT_EQ(g->GetCardGroupFromSetAndNum(800, 0), nullptr);
    EXPECT_TRUE(LogHas("Unknown group set: 800"));
    EXPECT_EQ(g->GetCardGroupFromSetAndNum(200, 7), nullptr);
    EXPECT_TRUE(LogHas("Bad tableau num 7."));
    EXPECT_EQ(g->GetCardGroupFromSetAndNum(10, -1), nullptr);
    EXPECT_TRUE(LogHas("Invalid group num: -1"));
}

// A label lives in one of two buffers used in turn, so a returned pointer holds its text for one
// further call and is overwritten by the second. Code that needs a label for longer must copy it.
TEST_F(GenStateTest, PlaceLabelsAlternateBetweenTwoBuffers)
{
    g->StartNewGame(0);
    // A card number of -1 asks for the name alone. With a card number the label gains pile and
    // card: place 12 with card 3 is foundation index 2, hence "Foundation 2:3".
    const char *first = g->GetPlaceLabel(10, -1);
    const char *second = g->GetPlaceLabel(12, 3);
    // Both labels are checked before the third call, while their buffers still hold them.
    EXPECT_STREQ(first, "Foundation");
    EXPECT_STREQ(second, "Foundation 2:3");
    EXPECT_STREQ(g->GetPlaceLabel(400, -1), "Deck");
    // The third label overwrote the first one.
    EXPECT_STREQ(first, "Deck");
    EXPECT_STREQ(g->GetPlaceLabel(206, 0), "Tableau 6:0");
    // A place outside the known sets still gives readable text with the number in it, not null.
    EXPECT_STREQ(g->GetPlaceLabel(100, -1), "Unknown (100)");
}

// Both functions ask about the second rank as seen from the first: lower(8, 7) is true because 7
// is one below 8. The base rank is the bottom of the sequence, so stepping below it needs
// ranksWrap. With base 5, going from 5 down to 4 fails without wrapping and succeeds with it.
TEST_F(GenStateTest, RankNeighbours)
{
    struct Case
    {
        int base;
        bool acesHigh, wrap;
        bool lower;
        int a, b;
        // With acesHigh, rank 14 still neighbours 2 as rank 1 would, but this alone does not join
        // 1 to 13; that takes ranksWrap. A base of 0 refuses 1 to 13 just as base 1 does.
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
        // All three settings are written for every row, since they stay in the record from one row
        // to the next.
        g->gen.vars.baseRank = c.base;
        g->gen.vars.acesHigh = c.acesHigh;
        g->gen.vars.ranksWrap = c.wrap;
        EXPECT_EQ((bool)(c.lower ? g->IsRankOneLower(c.a, c.b) : g->IsRankOneHigher(c.a, c.b)), c.expected);
    }
    // Suits two apart share a colour. The last check shows that being equal is not enough: -1 is
    // no suit, so two of them do not match.
    EXPECT_TRUE(g->AreSuitsSameColour(0, 2));
    EXPECT_TRUE(g->AreSuitsSameColour(1, 3));
    EXPECT_FALSE(g->AreSuitsSameColour(0, 1));
    EXPECT_FALSE(g->AreSuitsSameColour(-1, -1));
}

TEST_F(GenStateTest, CopiesCarryCardsAndRecords)
{
    g->StartNewGameWithSeed(1234, 1);
    // Lets the deal come to rest first, so the copy is taken from settled cards.
    world.FinishAllAnimations();
    _Gen *copy = g->GenMalloc();
    ASSERT_NE(copy, nullptr);
    // The destination comes first and the source second.
    ASSERT_TRUE(g->GenCopy(copy, &g->gen, 0, 0));
    EXPECT_EQ(memcmp(&copy->vars, &g->gen.vars, sizeof(_GenVars)), 0);
    for (int t = 0; t < 7; t++)
    {
        // Must stop the test on a mismatch, because the loop below indexes both piles by the
        // copy's count.
        ASSERT_EQ(copy->tableaus[t].num_cards, g->gen.tableaus[t].num_cards);
        for (int c = 0; c < copy->tableaus[t].num_cards; c++)
            EXPECT_TRUE(CardsIsSameCard(&copy->tableaus[t].card[c], &g->gen.tableaus[t].card[c]));
    }
    // A null destination is refused with a false result.
    EXPECT_FALSE(g->GenCopy(nullptr, copy, 0, 0));
    g->GenFree(copy);
}

namespace
{
// Compares bits, not values: 0.0 and -0.0 count as different, and a NaN equals an identical NaN.
// That suits a copy, which should reproduce the bits exactly. The caller must pass at least the
// given number of floats lying side by side.
bool SameFloats(const void *a, const void *b, size_t floats)
{
    return memcmp(a, b, floats * sizeof(float)) == 0;
}

// Every field of a card that the copy carries, with the pile and card set it belongs to.
std::string CardDifference(const Card &a, const Card &b, const CardGroup *groupOfA, const CardGroup *groupOfB)
{
    if (a.suit != b.suit || a.rank != b.rank || a.second_deck != b.second_deck || a.face_up != b.face_up)
        return "identity";
    if (a.two_sided != b.two_sided || a.scaled != b.scaled || a.hidden != b.hidden ||
        a.highlighted != b.highlighted || a.flight_mark != b.flight_mark || a.render_num != b.render_num ||
        a.user_data_1 != b.user_data_1 || a.user_data_2 != b.user_data_2)
        return "flags";
    // The two arrays must list the same members in the same order, as the index alone pairs them.
    // It is also the number in the message: "placement 3" means saved_position.
    const _Vector3d *va[] = {&a.absolute_position, &a.home_position, &a.position,      &a.saved_position,
                             &a.home_rotation,     &a.rotation,      &a.saved_rotation, &a.scale};
    const _Vector3d *vb[] = {&b.absolute_position, &b.home_position, &b.position,      &b.saved_position,
                             &b.home_rotation,     &b.rotation,      &b.saved_rotation, &b.scale};
    for (size_t i = 0; i < sizeof(va) / sizeof(va[0]); i++)
        if (!SameFloats(va[i], vb[i], 3))
            return "placement " + std::to_string(i);
    // Paired by position like the vectors above. The count of 7 in the comparison must follow any
    // change to these lists.
    const float fa[] = {a.horz_gap_factor, a.vert_gap_factor, a.random_x_offset, a.random_y_offset,
                        a.random_angle,    a.extra_horz_space, a.spare_spacing};
    const float fb[] = {b.horz_gap_factor, b.vert_gap_factor, b.random_x_offset, b.random_y_offset,
                        b.random_angle,    b.extra_horz_space, b.spare_spacing};
    if (!SameFloats(fa, fb, 7))
        return "gaps and offsets";
    if (!SameFloats(a.matrix.m, b.matrix.m, 16))
        return "matrix";
    // The group pointers are not compared with each other: each card has to point to the pile that
    // holds it, so a copied card still pointing at the source pile is caught. The card set is
    // shared, so there the pointers must be equal.
    if (a.group != groupOfA || b.group != groupOfB || a.cards != b.cards)
        return "owner";
    return "";
}

// The first difference between two copies of a game, pile by pile and card by card over each
// pile's whole capacity; empty when they are alike.
std::string GenDifference(_Gen &a, _Gen &b)
{
    if (memcmp(&a.vars, &b.vars, sizeof(a.vars)) != 0 || a.inited != b.inited || a.gameOver != b.gameOver)
        return "vars";
    // Piles are kept as pointer pairs so that single piles and arrays of piles go through the same
    // loop. Their order decides which difference is reported first.
    std::vector<std::pair<CardGroup *, CardGroup *>> piles = {
        {&a.deck, &b.deck}, {&a.waste, &b.waste}, {&a.deal.group, &b.deal.group},
        {&a.selection.group, &b.selection.group}};
    auto add = [&piles](CardGroup *x, CardGroup *y, int n)
    {
        for (int i = 0; i < n; i++)
            piles.push_back({&x[i], &y[i]});
    };
    // Runs over the full arrays and not the counts in play, so a pile left over from an earlier,
    // larger game is noticed too.
    add(a.reserves, b.reserves, GEN_MAX_RESERVES);
    add(a.foundations, b.foundations, GEN_MAX_FOUNDATIONS);
    add(a.tableaus, b.tableaus, GEN_MAX_TABLEAUS);
    add(a.fans, b.fans, GEN_MAX_FANS);
    add(a.cells, b.cells, GEN_MAX_CELLS);
    for (auto &[x, y] : piles)
    {
        const std::string pile = std::string("pile ") + x->name + " (" + std::to_string(x->place_id) + ")";
        // Equal capacities are established here, before the card loop uses the capacity of x to
        // index both arrays.
        if (x->max_cards != y->max_cards || x->num_cards != y->num_cards || x->set_up != y->set_up ||
            x->place_id != y->place_id || x->alignment != y->alignment || x->slot_count != y->slot_count ||
            x->space_model != y->space_model || x->space_rank != y->space_rank ||
            x->space_texture != y->space_texture || x->cards != y->cards || x->catching_up != y->catching_up ||
            strcmp(x->name, y->name) != 0)
            return pile + " settings";
        if (!SameFloats(&x->position, &y->position, 3) || !SameFloats(x->matrix.m, y->matrix.m, 16) ||
            x->face_up_gap != y->face_up_gap || x->face_down_gap != y->face_down_gap)
            return pile + " placement";
        // Either both piles have a card array or neither has, which is why the loop below tests
        // only x->card for null.
        if ((x->card == nullptr) != (y->card == nullptr))
            return pile + " cards allocated";
        // Goes up to max_cards, not num_cards, so leftovers in slots beyond the last card in play
        // also count as a difference.
        for (int c = 0; x->card && c < x->max_cards; c++)
        {
            const std::string d = CardDifference(x->card[c], y->card[c], x, y);
            if (!d.empty())
                return pile + " card " + std::to_string(c) + ": " + d;
        }
    }
    // The card groups inside the deal and the selection were compared as piles above; what remains
    // of them is plain data and is compared here.
    if (memcmp(a.deal.place, b.deal.place, sizeof(a.deal.place)) != 0 || a.deal.style != b.deal.style ||
        memcmp(&a.selection.block, &b.selection.block, sizeof(a.selection.block)) != 0)
        return "deal and selection records";
    return "";
}
} // namespace

// A copy made over an older copy, whose piles keep their card arrays where the capacities
// agree, is card for card the copy made into a fresh game state, for another deal of the same
// game (every capacity alike) and for another game (capacities that differ).
TEST_F(GenStateTest, ACopyOverAnOlderOneIsTheCopyIntoAFreshState)
{
    struct Case
    {
        const char *first;
        int firstSeed;
        const char *then;
        int thenSeed;
        bool keepsArrays; // every pile of the first copy has the second's capacity
    } cases[] = {
        {"KLON", 1234, "KLON", 99, true},
        {"KLON", 1234, "FRCE", 7, false},
        {"FRCE", 7, "SPID", 3, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.first) + " then " + c.then);
        g->currentGameNum = g->GamesGetGameNumFromNameCode(c.first, 1);
        g->StartNewGameWithSeed(c.firstSeed, 1);
        world.FinishAllAnimations();
        _Gen *older = g->GenMalloc();
        _Gen *fresh = g->GenMalloc();
        ASSERT_TRUE(older && fresh);
        // Fills the older copy from the first game, which gives its piles the arrays that the
        // second copy will meet.
        ASSERT_TRUE(g->GenCopy(older, &g->gen, 0, 1));
        // Remembered by address, to tell later whether the array was kept or replaced.
        const Card *tableauCards = older->tableaus[0].card;

        g->currentGameNum = g->GamesGetGameNumFromNameCode(c.then, 1);
        g->StartNewGameWithSeed(c.thenSeed, 1);
        world.FinishAllAnimations();
        // A card lifted and turned, so that the copies differ from any deal in more than order.
        g->gen.tableaus[0].card[0].position.x += 1.5f;
        g->gen.tableaus[0].card[0].UpdateMatrix();
        // The same source goes into the used state and the fresh one, so any difference between
        // them comes from what the older copy left behind.
        ASSERT_TRUE(g->GenCopy(older, &g->gen, 0, 1));
        ASSERT_TRUE(g->GenCopy(fresh, &g->gen, 0, 1));
        EXPECT_EQ(GenDifference(*older, *fresh), "");
        if (c.keepsArrays)
        {
            EXPECT_EQ(older->tableaus[0].card, tableauCards) << "the array was allocated again";
        }

        // Back into the live game over its own arrays, as a position is given back.
        ASSERT_TRUE(g->GenCopy(&g->gen, older, 0, 1));
        // The fresh copy serves as the reference because nothing has written to it since it was
        // made from the live game.
        EXPECT_EQ(GenDifference(g->gen, *fresh), "");
        g->GenFree(older);
        g->GenFree(fresh);
    }
}

// The result is the larger of the two counts: 5 for saving with 3 in use gives 5, while 2 with 3
// gives 3. A saved count of 0 therefore falls back to the number in use. Passing null reads the
// engine's own live state.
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

// Relayout has to move the piles while leaving the game as it was, so a snapshot taken beforehand
// is compared with the live state: cards and faces must match, positions must not.
TEST_F(GenStateTest, RelayoutKeepsTheCardsAndTakesTheNewPlaces)
{
    g->StartNewGameWithSeed(99, 1);
    world.FinishAllAnimations();
    _Gen *before = g->GenMalloc();
    ASSERT_NE(before, nullptr);
    g->GenCopy(before, &g->gen, 0, 0);
    // A marker set after the snapshot. It would be lost if Relayout dealt afresh or reset the
    // record.
    g->gen.vars.moveCount = 17;
    // A smaller card moves the piles.
    g->layoutCardScale = 0.8f;
    // The scale comes with a flag of its own, and both are set before Relayout runs.
    g->layoutHasCardScale = 1;
    g->Relayout(0);
    EXPECT_EQ(g->gen.vars.moveCount, 17);
    EXPECT_EQ(g->gen.inited, 1);
    for (int t = 0; t < 7; t++)
    {
        CardGroup *now = &g->gen.tableaus[t], *old = &before->tableaus[t];
        // Equal counts are required before the loop indexes the snapshot by the live count.
        ASSERT_EQ(now->num_cards, old->num_cards);
        for (int c = 0; c < now->num_cards; c++)
        {
            EXPECT_TRUE(CardsIsSameCard(&now->card[c], &old->card[c]));
            EXPECT_EQ(now->card[c].face_up, old->card[c].face_up);
        }
    }
    // Shows that the layout really changed; without this the test would also pass if Relayout did
    // nothing.
    EXPECT_NE(g->gen.tableaus[0].position.x, before->tableaus[0].position.x);
    // The deck is not compared with the snapshot, so its expected count is written out here.
    EXPECT_EQ(g->gen.deck.num_cards, 24);
    EXPECT_TRUE(g->CardsDoIntegrityCheck("relayout"));
    g->GenFree(before);
}
