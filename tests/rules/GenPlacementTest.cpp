// The standard placement helpers and the standard deal destinations.

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "tests/rules/RulesTestDoubles.h"
#include "tests/support/LogCapture.h"

namespace
{
// Checks the helpers that place piles and the set-up of standard deals. A helper writes positions,
// counts and options into g->gen, and the tests read them back against sums of card size and gap.
// PrepareDeal runs the steps a deal depends on in order: reset, deck and deal, tableaus, then the
// inited flag. The deal set-up then writes one destination place per dealt card, where 10 is the
// foundation, tableaus count from 200 and fans from 300.
class GenPlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g = world.MakeEngine("KLON");
        g->ResetGenState();
        g->SetupDimensions(1.0f);
        w = world.cards->GetCardWidth();
        h = world.cards->GetCardHeight();
        DebugClearLogs(0);
    }
    // A set-up game with a deck of n cards and a deal of k cards over t tableaus.
    void PrepareDeal(int tableaus, int cards, int dealt, char style, char firstToFoundation)
    {
        g->ResetGenState();
        g->SetupDeckAndDeal(cards, dealt, style, 1.0f);
        g->StdSetNTableausPosition(tableaus, 0, 0, 1, 0);
        g->gen.deal.firstToFoundation = firstToFoundation;
        g->gen.inited = 1;
    }
    std::vector<int> Places()
    {
        return std::vector<int>(g->gen.deal.place, g->gen.deal.place + g->gen.deal.group.num_cards);
    }
    RulesWorld world;
    GenClass *g = nullptr;
    float w = 0, h = 0;
};
} // namespace

TEST_F(GenPlacementTest, TableauRowsFromTheStartAndCentred)
{
    const float gap = 0.5f;
    g->StdSetNTableausPosition(7, 0, 3, gap, 1);
    ASSERT_EQ(g->gen.vars.numTableaus, 7);
    // The row is 7w + 3 wide: seven cards and six gaps of 0.5. The first x is half a card less
    // half the row, plus half a gap, 0.25.
    EXPECT_NEAR(g->gen.tableaus[0].position.x, w / 2 - (7 * w + 6 * gap) / 2 + gap / 2, 1e-4);
    // The step is the row width divided by 7, so w + 3/7 and not w + 0.5: six gaps are spread over
    // seven columns.
    EXPECT_NEAR(g->gen.tableaus[1].position.x - g->gen.tableaus[0].position.x, (7 * w + 6 * gap) / 7, 1e-4);
    EXPECT_FLOAT_EQ(g->gen.tableaus[6].position.y, 3);
    EXPECT_STREQ(g->gen.tableaus[6].name, "Tab6");
    EXPECT_EQ(g->gen.tableaus[6].place_id, 206);
    EXPECT_EQ(g->gen.tableaus[6].max_cards, 156);
    EXPECT_FLOAT_EQ(g->gen.tableaus[0].face_up_gap, g->stdFanGapY);

    // A single tableau in mode 1 starts from the given x plus half a gap, 2.25; mode 0 below
    // starts at x itself and steps by w + 0.5.
    g->StdSetNTableausPosition(1, 2, 0, gap, 1);
    EXPECT_FLOAT_EQ(g->gen.tableaus[0].position.x, 2 + gap / 2);
    g->StdSetNTableausPosition(3, 2, 0, gap, 0);
    EXPECT_FLOAT_EQ(g->gen.tableaus[2].position.x, 2 + 2 * (w + gap));

    g->gen.vars.tableauGapOption = 1;
    g->StdSetNTableausPosition(2, 0, 0, gap, 5);
    EXPECT_FLOAT_EQ(g->gen.tableaus[1].position.x, 0);
    EXPECT_FLOAT_EQ(g->gen.tableaus[1].face_up_gap, g->stdFanGapY * 0.5f);
}

TEST_F(GenPlacementTest, CountsBeyondTheStateAreRefused)
{
    // Valid counts come first (7, 4, 2, 4 and 4), so that a refused call can be shown to leave the
    // old count in place.
    g->StdSetNTableausPosition(7, 0, 0, 0, 0);
    g->StdSetNFansPosition(4, 1, 0, 0, 0, 0, 1);
    g->StdSetNReservesPosition(2, 0, 0, 1, 0, 0);
    g->StdSetNCellsPosition(4, 0, 0, 1, 0, 0);
    g->StdSetNFoundationsPosition(4, 13, 0, 0, 1, 0, 0, 1, 1);
    struct Case
    {
        const char *message;
        void (*call)(GenClass *);
        int (*count)(GenClass *);
        int expected;
    } cases[] = {
        {"Invalid num tableaus <53>", [](GenClass *e) { e->StdSetNTableausPosition(53, 0, 0, 0, 0); },
         [](GenClass *e) { return (int)e->gen.vars.numTableaus; }, 7},
        {"Invalid num tableaus <-1>", [](GenClass *e) { e->StdSetNTableausPosition(-1, 0, 0, 0, 0); },
         [](GenClass *e) { return (int)e->gen.vars.numTableaus; }, 7},
        {"Invalid num fans <65>", [](GenClass *e) { e->StdSetNFansPosition(65, 1, 0, 0, 0, 0, 0); },
         [](GenClass *e) { return (int)e->gen.vars.numFans; }, 4},
        {"Invalid num reserves <29>", [](GenClass *e) { e->StdSetNReservesPosition(29, 0, 0, 1, 0, 0); },
         [](GenClass *e) { return (int)e->gen.vars.numReserves; }, 2},
        {"Only one of xgap and ygap supported",
         [](GenClass *e) { e->StdSetNReservesPosition(3, 0, 0, 1, 1, 0); },
         [](GenClass *e) { return (int)e->gen.vars.numReserves; }, 2},
        {"Invalid num cells <12>", [](GenClass *e) { e->StdSetNCellsPosition(12, 0, 0, 1, 0, 0); },
         [](GenClass *e) { return (int)e->gen.vars.numCells; }, 4},
        {"Invalid num foundations <13>",
         [](GenClass *e) { e->StdSetNFoundationsPosition(13, 13, 0, 0, 1, 0, 0, 1, 1); },
         [](GenClass *e) { return (int)e->gen.vars.numFoundations; }, 4},
        {"Invalid num foundations <13>",
         [](GenClass *e) { e->StdSetNFoundationsBetween(13, 13, 0, 0, 9, 0, 1, 1, 1); },
         [](GenClass *e) { return (int)e->gen.vars.numFoundations; }, 4},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.message);
        // Two cases expect the same message for 13 foundations, so without this the second could
        // pass on the first one's log.
        DebugClearLogs(0);
        c.call(g);
        EXPECT_TRUE(LogHas(c.message));
        EXPECT_EQ(c.count(g), c.expected);
        EXPECT_TRUE(g->CheckOk());
    }
    g->StdSetNTableausPosition(0, 0, 0, 0, 0);
    EXPECT_EQ(g->gen.vars.numTableaus, 0);
}

TEST_F(GenPlacementTest, ReservesWithoutGapsKeepTheirPlaces)
{
    g->StdSetNReservesPosition(2, 4, 5, 1, 0, 0);
    g->gen.reserves[1].card[0].suit = CARDS_SUIT_SPADES;
    g->gen.reserves[1].num_cards = 1;
    const float x = g->gen.reserves[1].position.x;
    // With both gaps 0 the call keeps the old positions and ignores the x and y it is given, but
    // it still empties the piles: the card put in by hand is gone.
    g->StdSetNReservesPosition(2, 0, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(g->gen.reserves[1].position.x, x);
    EXPECT_FLOAT_EQ(g->gen.reserves[1].position.y, 5);
    EXPECT_EQ(g->gen.reserves[1].num_cards, 0);
    EXPECT_STREQ(g->gen.reserves[1].name, "Res");
    EXPECT_EQ(g->gen.reserves[1].alignment, CARDS_ALIGN_RIGHT);
    g->StdSetReservesOptions(1, 0, 1, 1, 0);
    g->StdSetReservePosition(1, 2);
    EXPECT_EQ(g->gen.vars.numReserves, 1);
    EXPECT_EQ(g->gen.reserves[0].alignment, CARDS_ALIGN_STACK);
    EXPECT_TRUE(g->gen.reserves[0].draw_empty_space);
}

TEST_F(GenPlacementTest, FourFoundationsEndAtTheRightAndColumnsRunBothWays)
{
    g->StdSetFourFoundationsPosition(-1, 1);
    EXPECT_NEAR(g->gen.foundations[3].position.x, g->stdRightX2, 1e-4);
    // A gap of -1 selects the default of a tenth of the card width, so the step is 1.1w; 0 below
    // is taken as it is and the step is just w.
    EXPECT_NEAR(g->gen.foundations[1].position.x - g->gen.foundations[0].position.x, w + 0.1f * w, 1e-4);
    EXPECT_EQ(g->gen.foundations[0].max_cards, 13);
    g->StdSetFourFoundationsPosition(0, 1);
    EXPECT_NEAR(g->gen.foundations[1].position.x - g->gen.foundations[0].position.x, w, 1e-4);

    g->StdSetNFoundationsPosition(3, 13, 0, 10, 0, -5, 0, 1, 1);
    // A positive y gap runs the column towards smaller y, a negative one towards larger y. In mode
    // 0 the gap's size is added to the height, a step of h + 5; in mode 2 the negative gap becomes
    // an overlap, h - 5.
    EXPECT_NEAR(g->gen.foundations[1].position.y, 10 + h + 5, 1e-4);
    g->StdSetNFoundationsPosition(3, 13, 0, 10, 0, -5, 2, 1, 1);
    EXPECT_NEAR(g->gen.foundations[1].position.y, 10 + h - 5, 1e-4);
    g->StdSetNFoundationsPosition(3, 13, 0, 10, 0, 5, 0, 1, 1);
    EXPECT_NEAR(g->gen.foundations[2].position.y, 10 - 2 * (h + 5), 1e-4);
    g->StdSetNFoundationsPosition(3, 13, 8, 0, 1, 0, 2, 0, 5);
    EXPECT_NEAR(g->gen.foundations[2].position.x, 8 - 2 * (w + 1), 1e-4);
    EXPECT_EQ(g->gen.vars.baseRank, 5);
    EXPECT_FALSE(g->gen.foundations[0].draw_empty_space);

    g->StdSetNFoundationsBetween(3, 13, 0, 0, 10, 4, 1, 1, 1);
    EXPECT_FLOAT_EQ(g->gen.foundations[2].position.x, 10);
    EXPECT_FLOAT_EQ(g->gen.foundations[2].position.y, 0);
}

TEST_F(GenPlacementTest, CentringMovesTheCommonCentreToTheOrigin)
{
    // A gap of 20 - w makes the step 20 whatever the card width, so the cells stand at 10 and 30.
    // Their common centre is 20, and taking it away gives -10 and 10; y stays at 3 because its
    // flag is 0.
    g->StdSetNCellsPosition(2, 10, 3, 20 - w, 0, 0);
    ASSERT_NEAR(g->gen.cells[1].position.x, 30, 1e-4);
    CardGroup *groups[] = {&g->gen.cells[0], &g->gen.cells[1]};
    g->StdCenterCardGroups(groups, 2, 1, 0, 1);
    EXPECT_NEAR(g->gen.cells[0].position.x, -10, 1e-4);
    EXPECT_NEAR(g->gen.cells[1].position.x, 10, 1e-4);
    EXPECT_FLOAT_EQ(g->gen.cells[1].position.y, 3);
    DebugClearLogs(0);
    CardGroup *withNull[] = {&g->gen.cells[0], nullptr};
    g->StdCenterCardGroups(withNull, 2, 1, 1, 0);
    EXPECT_TRUE(LogHas("No group 1 (2)."));
    // A null group refuses the whole call before anything moves: the first cell, centred alone,
    // would have gone to 0.
    EXPECT_NEAR(g->gen.cells[0].position.x, -10, 1e-4);
    g->StdCenterCardGroups(nullptr, 2, 1, 1, 0);
    EXPECT_TRUE(LogHas("No groups."));
}

TEST_F(GenPlacementTest, DealDestinations)
{
    struct Case
    {
        const char *what;
        int tableaus, dealt;
        char style, first, reverse, faceUp;
        // In the triangle each round starts one tableau further on: 200 to 202, then 201 and 202,
        // then 202, which gives 1, 2 and 3 cards. Style 2 goes round instead, so card seven is
        // back at 200.
        std::vector<int> places;
    } cases[] = {
        {"triangle", 3, 6, 3, 0, 0, 0, {200, 201, 202, 201, 202, 202}},
        {"reverse triangle", 3, 6, 3, 0, 1, 0, {202, 201, 200, 201, 200, 200}},
        {"rows", 3, 7, 2, 0, 0, 0, {200, 201, 202, 200, 201, 202, 200}},
        {"reverse rows", 2, 3, 2, 0, 1, 1, {201, 200, 201}},
        {"first to the foundation", 3, 4, 2, 1, 0, 0, {10, 200, 201, 202}},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        PrepareDeal(c.tableaus, 52, c.dealt, c.style, c.first);
        ASSERT_TRUE(g->StdSetupDealToTableaus(c.reverse, c.faceUp));
        EXPECT_EQ(Places(), c.places);
        EXPECT_EQ((bool)g->gen.deal.group.card[c.dealt - 1].face_up, (bool)c.faceUp);
    }
    PrepareDeal(7, 52, 24, 2, 1);
    ASSERT_TRUE(g->StdDealSetupCB(0, 0, 0));
    EXPECT_EQ(g->gen.deal.place[0], 10);
    EXPECT_TRUE(g->gen.deal.group.card[0].face_up);
    // Card 0 went to the foundation, so card 23 is tableau card 22 counted from 0, and 22 % 7 = 1
    // puts it on place 201.
    EXPECT_EQ(g->gen.deal.place[23], 200 + 22 % 7);
}

TEST_F(GenPlacementTest, DealsThatCannotLandAreRefused)
{
    // A triangle over 3 tableaus holds 6 cards; a seventh would go past the last tableau.
    PrepareDeal(3, 52, 7, 3, 0);
    EXPECT_FALSE(g->StdSetupDealToTableaus(0, 0));
    EXPECT_TRUE(LogHas("does not fit"));
    // With the first card on the foundation, the triangle still takes six more.
    PrepareDeal(3, 52, 7, 3, 1);
    EXPECT_TRUE(g->StdSetupDealToTableaus(0, 0));
    // Not set up, deck too small, nothing to deal.
    PrepareDeal(3, 52, 6, 3, 0);
    // The deal of six over three tableaus would fit, so in this case and the next just the one
    // changed value can cause the refusal.
    g->gen.inited = 0;
    EXPECT_FALSE(g->StdSetupDealToTableaus(0, 0));
    PrepareDeal(3, 52, 6, 3, 0);
    g->gen.deck.num_cards = 5;
    EXPECT_FALSE(g->StdSetupDealToTableaus(0, 0));
    PrepareDeal(0, 52, 6, 2, 0);
    EXPECT_FALSE(g->StdSetupDealToTableaus(0, 0));
}

TEST_F(GenPlacementTest, DealToFans)
{
    PrepareDeal(0, 52, 5, 1, 0);
    g->StdSetNFansPosition(2, 1, 0, 0, 1, 0, 1);
    ASSERT_TRUE(g->StdSetupDealToFans(0, 0, 0));
    EXPECT_EQ(Places(), (std::vector<int>{300, 301, 300, 301, 300}));
    // The fan deal turns cards up with its arguments all 0, while the tableau deal leaves the last
    // card face down unless asked.
    EXPECT_TRUE(g->gen.deal.group.card[4].face_up);
    EXPECT_EQ(g->gen.fans[1].alignment, CARDS_ALIGN_RIGHT);
    EXPECT_EQ(g->gen.fans[1].max_cards, 32);
}
