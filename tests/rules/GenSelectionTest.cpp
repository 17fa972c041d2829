// The standard pick-up and drop rules, code by code, on empty and occupied piles.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "tests/rules/FamilyBoard.h"
#include "tests/support/LogCapture.h"

namespace
{
// A board of four foundations, four cells, four tableaus, two fans and two reserves, every pile
// empty; the tests fill piles and choose codes.
class GenSelectionTest : public FamilyBoard
{
protected:
    // No pick-up or drop code is chosen here, so a test sets the ones it depends on. The piles are
    // placed empty, the inited flag follows once they exist, and the log is emptied last so that
    // set-up messages do not count.
    void SetUp() override
    {
        g = world.MakeEngine("KLON");
        g->ResetGenState();
        g->SetupDimensions(1.0f);
        g->SetupDeckAndDeal(52, 0, 0, 1.0f);
        g->StdSetFourFoundationsPosition(-1, 1);
        // Replaces the four foundations of the line before with eight, so GEN_SET_FOUNDATION + 4
        // to + 7 exist for the two-way rule.
        g->StdSetNFoundationsPosition(8, 13, -30, 20, 0.5f, 0, 0, 1, 1);
        g->StdSetNCellsPosition(4, -20, 10, 1, 0, 0);
        g->StdSetNTableausPosition(4, -10, 0, 1, 0);
        g->StdSetNFansPosition(2, 1, 20, 0, 1, 0, 1);
        g->StdSetNReservesPosition(2, 20, -20, 8, 0, 0);
        g->StdSetDeckPosition(-30, -20, 1, 0);
        g->StdSetWastePosition(-20, -20, 1, 1);
        g->gen.inited = 1;
        // The deck's cards are not needed: the piles are filled by hand.
        g->gen.deck.num_cards = 0;
        g->gen.deal.group.num_cards = 0;
        DebugClearLogs(0);
    }
    // Holds a run as a real pick-up would, from a pile of its own, so that a refused drop can
    // bring it back.
    bool Hold(int place, int index)
    {
        // The engine reads the pressed pile and card from these two members, not from arguments,
        // so they must be set before the call.
        g->currentPlace = place;
        g->currentCardIndex = index;
        const int set = g->GetGroupSetFromPlace(place);
        // The second argument marks a press and the third, 0, a real pick-up rather than a check.
        // Besides the answer, the held cards are counted, so a later drop is sure to have
        // something to move.
        return g->StdSelectionPickup(0, 1, 0, set) && g->gen.selection.group.num_cards > 0;
    }
    // Mode 0 drops for real and leaves nothing held: 2 means the cards landed, 1 that they were
    // refused and went back. Mode 1 only checks and keeps the cards held; there any value but 0
    // means allowed. A result therefore has to be read with its mode in mind. The final argument 1
    // takes the pile at currentPlace as the target in place of a chosen one.
    char DropOn(int place, char mode = 0)
    {
        g->currentPlace = place;
        return g->StdSelectionDrop(0, 0, mode, g->GetGroupSetFromPlace(place), 1);
    }
};
} // namespace

TEST_F(GenSelectionTest, PickupCodesOnRuns)
{
    // A run reaches from index to the top card and must follow the code as a whole. Under code 8,
    // index 0 has two more cards on top and is refused, while index 2 is the top card itself.
    // Under code 9 the run must be of one rank or in suit all the way, so 5, 5, 4 in two suits
    // fails.
    struct Case
    {
        const char *what;
        EngUInt8 code;
        std::vector<FamilyCard> column;
        int index;
        bool check; // the answer in check mode
        int lifted; // cards held after a real press
    } cases[] = {
        {"alternating colours", 1, {{S, 9, 1}, {H, 8, 1}, {K, 7, 1}}, 0, true, 3},
        {"alternating colours broken", 1, {{S, 9, 1}, {S, 8, 1}, {H, 7, 1}}, 0, false, 0},
        {"down in suit", 2, {{H, 5, 1}, {H, 4, 1}}, 0, true, 2},
        {"down in suit broken", 2, {{H, 5, 1}, {D, 4, 1}}, 0, false, 0},
        {"same colour", 3, {{H, 5, 1}, {D, 4, 1}}, 0, true, 2},
        {"up or down in suit", 4, {{H, 5, 1}, {H, 6, 1}, {H, 5, 1}}, 0, true, 3},
        {"other suit", 5, {{H, 5, 1}, {D, 4, 1}}, 0, true, 2},
        {"other suit broken", 5, {{H, 5, 1}, {H, 4, 1}}, 0, false, 0},
        {"any suit down", 6, {{H, 5, 1}, {H, 4, 1}, {S, 3, 1}}, 0, true, 3},
        {"any suit up or down", 7, {{H, 5, 1}, {S, 4, 1}, {D, 5, 1}}, 0, true, 3},
        {"one card of a run", 8, {{H, 5, 1}, {S, 4, 1}, {D, 3, 1}}, 0, false, 0},
        {"one card alone", 8, {{H, 5, 1}, {S, 4, 1}, {D, 3, 1}}, 2, true, 1},
        {"same rank", 9, {{H, 5, 1}, {K, 5, 1}, {S, 5, 1}}, 0, true, 3},
        {"in suit", 9, {{H, 5, 1}, {H, 4, 1}, {H, 3, 1}}, 0, true, 3},
        {"mixed", 9, {{H, 5, 1}, {K, 5, 1}, {K, 4, 1}}, 0, false, 0},
        {"any", 0, {{H, 5, 1}, {K, 12, 1}}, 0, true, 2},
        {"face down start", 0, {{H, 5, 0}, {K, 12, 1}}, 0, false, 0},
        {"never", 16, {{H, 5, 1}}, 0, false, 0},
        {"custom without a hook", 14, {{H, 5, 1}, {K, 1, 1}}, 0, true, 2},
        {"pick-up hook code without a hook", 21, {{H, 5, 1}, {K, 1, 1}}, 0, true, 2},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        g->gen.vars.pickupTableau = c.code;
        Fill(&g->gen.tableaus[0], c.column);
        g->currentPlace = GEN_SET_TABLEAU;
        g->currentCardIndex = c.index;
        // The check comes first and must lift nothing, so the real pick-up below starts from the
        // same column.
        EXPECT_EQ((bool)g->StdSelectionPickup(0, 1, 1, GEN_SET_TABLEAU), c.check);
        EXPECT_EQ(g->gen.selection.group.num_cards, 0);
        const char real = g->StdSelectionPickup(0, 1, 0, GEN_SET_TABLEAU);
        EXPECT_EQ(g->gen.selection.group.num_cards, c.lifted);
        if (c.lifted)
        {
            EXPECT_TRUE(real);
            EXPECT_EQ(g->gen.tableaus[0].num_cards, (int)c.column.size() - c.lifted);
            EXPECT_EQ(g->gen.selection.block.sourcePlace, GEN_SET_TABLEAU);
            EXPECT_EQ(g->gen.selection.block.details.numCards, c.lifted);
            g->RestoreTrialState();
            EXPECT_EQ(g->gen.tableaus[0].num_cards, (int)c.column.size());
        }
        EXPECT_EQ(g->gen.selection.group.num_cards, 0);
    }
}

TEST_F(GenSelectionTest, PickupFromEachKindOfPile)
{
    Fill(&g->gen.foundations[0], {{H, 1, 1}, {H, 2, 1}});
    Fill(&g->gen.cells[1], {{S, 9, 1}});
    // Both cards lie face down, which would stop a run on a tableau; a reserve gives them up, and
    // the check of card[0] below shows that the run is held face up.
    Fill(&g->gen.reserves[0], {{D, 4, 0}, {D, 9, 0}});
    Fill(&g->gen.waste, {{K, 3, 1}, {K, 7, 1}});
    Fill(&g->gen.fans[1], {{H, 3, 1}, {H, 4, 1}});
    g->gen.vars.pickupFan = 4;
    struct Case
    {
        // The kind is passed to the pick-up on its own, apart from the place, so the last case can
        // ask for a foundation while pointing at a tableau.
        int place, index, kind;
        int lifted;
        int topRank;
    } cases[] = {
        {GEN_SET_FOUNDATION, 0, GEN_SET_FOUNDATION, 1, 2}, // a foundation its top card, wherever the press is
        {GEN_SET_CELL + 1, 0, GEN_SET_CELL, 1, 9},         // a cell its card
        {GEN_SET_CELL, 0, GEN_SET_CELL, 0, 0},             // an empty cell nothing
        {GEN_SET_RESERVE, 0, GEN_SET_RESERVE, 2, 9},       // a reserve run, face down or not
        {GEN_SET_WASTE, 0, GEN_SET_WASTE, 1, 7},           // the waste its top card
        {GEN_SET_DECK, 0, GEN_SET_DECK, 0, 0},             // the deck's code is never after a reset
        {GEN_SET_FAN + 1, 0, GEN_SET_FAN, 2, 4},           // a fan its run
        {GEN_SET_TABLEAU + 1, 0, GEN_SET_TABLEAU, 0, 0},   // tableau 1 is empty
        {GEN_SET_TABLEAU + 10, 0, GEN_SET_TABLEAU, 0, 0},  // no such tableau
        {GEN_SET_TABLEAU, 0, GEN_SET_FOUNDATION, 0, 0},    // a place outside the kind asked for
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.place);
        g->currentPlace = c.place;
        g->currentCardIndex = c.index;
        g->StdSelectionPickup(0, 1, 0, c.kind);
        // A fatal check, because GetTopCard below would otherwise be called when the pick-up had
        // lifted nothing.
        ASSERT_EQ(g->gen.selection.group.num_cards, c.lifted);
        if (c.lifted)
        {
            EXPECT_EQ(g->gen.selection.group.GetTopCard()->rank, c.topRank);
            EXPECT_TRUE(g->gen.selection.group.card[0].face_up);
            g->RestoreTrialState();
        }
    }
    DebugClearLogs(0);
    g->currentPlace = 700;
    EXPECT_FALSE(g->StdSelectionPickup(0, 1, 0, 700));
    EXPECT_TRUE(LogHas("Selection pickup not implemented [700]"));
    // A release never picks up.
    g->currentPlace = GEN_SET_FOUNDATION;
    // The second argument 0 is a release. Foundation 0 has its cards again by now, so the refusal
    // cannot come from an empty pile.
    EXPECT_FALSE(g->StdSelectionPickup(0, 0, 0, GEN_SET_FOUNDATION));
}

TEST_F(GenSelectionTest, DropCodesOntoCards)
{
    struct Case
    {
        const char *what;
        // The code numbers are shared with the pick-up, but the answers differ: 8 lets a single
        // card be lifted yet refuses it on an occupied tableau, and 14 and 21 without a hook lift
        // a run yet refuse a drop.
        EngUInt8 code;
        FamilyCard top, moving;
        bool allowed;
    } cases[] = {
        {"any", 0, {H, 2, 1}, {H, 9, 1}, true},
        {"alternating", 1, {S, 8, 1}, {H, 7, 1}, true},
        {"alternating same colour", 1, {S, 8, 1}, {K, 7, 1}, false},
        {"down in suit", 2, {S, 8, 1}, {S, 7, 1}, true},
        {"down in suit other suit", 2, {S, 8, 1}, {K, 7, 1}, false},
        {"same colour", 3, {S, 8, 1}, {K, 7, 1}, true},
        {"up or down in suit", 4, {S, 8, 1}, {S, 9, 1}, true},
        {"other suit red on red", 5, {D, 8, 1}, {H, 7, 1}, true},
        {"other suit same suit", 5, {S, 8, 1}, {S, 7, 1}, false},
        {"any suit down", 6, {S, 8, 1}, {S, 7, 1}, true},
        {"any suit down wrong rank", 6, {S, 8, 1}, {S, 6, 1}, false},
        {"up or down any", 7, {S, 8, 1}, {H, 9, 1}, true},
        {"one card never on cards", 8, {S, 8, 1}, {H, 7, 1}, false},
        {"in suit or same rank", 9, {S, 8, 1}, {H, 8, 1}, true},
        {"in suit or same rank neither", 9, {S, 8, 1}, {H, 7, 1}, false},
        {"up in suit", 10, {S, 8, 1}, {S, 9, 1}, true},
        {"up in suit other suit", 10, {S, 8, 1}, {H, 9, 1}, false},
        {"up any", 11, {S, 8, 1}, {H, 9, 1}, true},
        {"up alternating", 12, {S, 8, 1}, {H, 9, 1}, true},
        {"up alternating same colour", 12, {S, 8, 1}, {K, 9, 1}, false},
        {"custom without a hook", 14, {S, 8, 1}, {S, 9, 1}, false},
        {"hook code without a hook", 21, {S, 8, 1}, {S, 9, 1}, false},
        {"never-on-empty code", 19, {S, 8, 1}, {S, 7, 1}, false},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Code 0 lets the single card be picked up whatever it is, so the drop code alone decides
        // the outcome.
        g->gen.vars.pickupTableau = 0;
        g->gen.vars.dropTableau = c.code;
        Fill(&g->gen.tableaus[1], {c.top});
        Fill(&g->gen.tableaus[0], {c.moving});
        ASSERT_TRUE(Hold(GEN_SET_TABLEAU, 0));
        EXPECT_EQ((bool)DropOn(GEN_SET_TABLEAU + 1, 1), c.allowed);
        const char result = DropOn(GEN_SET_TABLEAU + 1, 0);
        EXPECT_EQ(result, c.allowed ? 2 : 1);
        EXPECT_EQ(g->gen.tableaus[1].num_cards, c.allowed ? 2 : 1);
        EXPECT_EQ(g->gen.tableaus[0].num_cards, c.allowed ? 0 : 1); // refused cards went back
        EXPECT_EQ(g->gen.selection.group.num_cards, 0);
    }
}

TEST_F(GenSelectionTest, TwoWayFoundations)
{
    g->gen.vars.dropFoundation = 13;
    g->gen.vars.pickupTableau = 0;
    struct Case
    {
        const char *what;
        // Under code 13 foundations 0 to 3 start with an ace and build up, 4 to 7 start with a
        // king and build down. The first four also take a suit once: hearts already lie on
        // foundation 0, so a second ace of hearts is refused on foundation 1, where the ace of
        // spades is accepted.
        int foundation;
        FamilyCard moving;
        bool allowed;
    } cases[] = {
        {"ace on the third of the first four", GEN_SET_FOUNDATION + 2, {K, 1, 1}, true},
        {"king on the third of the first four", GEN_SET_FOUNDATION + 2, {H, 13, 1}, false},
        {"king on the second four", GEN_SET_FOUNDATION + 5, {S, 13, 1}, true},
        {"ace on the second four", GEN_SET_FOUNDATION + 5, {S, 1, 1}, false},
        {"second ace of hearts in the first four", GEN_SET_FOUNDATION + 1, {H, 1, 1}, false},
        {"ace of spades beside the hearts", GEN_SET_FOUNDATION + 1, {S, 1, 1}, true},
    };
    Fill(&g->gen.foundations[0], {{H, 1, 1}});
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        Fill(&g->gen.tableaus[0], {c.moving});
        ASSERT_TRUE(Hold(GEN_SET_TABLEAU, 0));
        EXPECT_EQ((bool)DropOn(c.foundation, 1), c.allowed);
        g->RestoreTrialState();
    }
    // Onto cards: up in suit on the first four, down in suit on the others.
    Fill(&g->gen.foundations[4], {{D, 13, 1}});
    Fill(&g->gen.tableaus[0], {{D, 12, 1}});
    ASSERT_TRUE(Hold(GEN_SET_TABLEAU, 0));
    // A queen, 12, goes onto the king, 13, of the same suit. On foundation 0 it meets an ace of
    // another suit and is refused.
    EXPECT_TRUE(DropOn(GEN_SET_FOUNDATION + 4, 1));
    EXPECT_FALSE(DropOn(GEN_SET_FOUNDATION, 1));
    g->RestoreTrialState();
}

TEST_F(GenSelectionTest, DropsOntoEmptyPiles)
{
    const int T1 = GEN_SET_TABLEAU + 1, F0 = GEN_SET_FOUNDATION;
    struct Case
    {
        const char *what;
        int place;
        // Points at the code field in g->gen that the case is about. The loop writes the value
        // there and sets it back to 0 at its end, so one case's rule does not reach the next.
        EngUInt8 *code;
        EngUInt8 value;
        // Code 18 wants the rank just below the base, going round at the ace: base 5 takes a 4,
        // and base 1 takes a king, 13. The foundation codes 10 and 11 want the base rank itself.
        int baseRank;
        std::vector<FamilyCard> run;
        bool allowed;
    } cases[] = {
        {"empty tableau king only: king", T1, &g->gen.vars.dropEmptyTableau, 17, 1, {{S, 13, 1}}, true},
        {"empty tableau king only: queen", T1, &g->gen.vars.dropEmptyTableau, 17, 1, {{S, 12, 1}}, false},
        {"below base 1: king", T1, &g->gen.vars.dropEmptyTableau, 18, 1, {{S, 13, 1}}, true},
        {"below base 5: four", T1, &g->gen.vars.dropEmptyTableau, 18, 5, {{S, 4, 1}}, true},
        {"below base 5: king", T1, &g->gen.vars.dropEmptyTableau, 18, 5, {{S, 13, 1}}, false},
        {"never", T1, &g->gen.vars.dropEmptyTableau, 19, 1, {{S, 13, 1}}, false},
        {"one card: run of two", T1, &g->gen.vars.dropEmptyTableau, 8, 1, {{S, 13, 1}, {H, 12, 1}}, false},
        {"one card: one", T1, &g->gen.vars.dropEmptyTableau, 8, 1, {{S, 13, 1}}, true},
        {"drop hook without a hook", T1, &g->gen.vars.dropEmptyTableau, 20, 1, {{S, 13, 1}}, false},
        {"any other code", T1, &g->gen.vars.dropEmptyTableau, 1, 1, {{S, 2, 1}}, true},
        {"empty fan takes the hook code", GEN_SET_FAN, &g->gen.vars.dropEmptyFan, 20, 1, {{S, 2, 1}}, true},
        {"empty fan king only", GEN_SET_FAN, &g->gen.vars.dropEmptyFan, 17, 1, {{S, 2, 1}}, false},
        {"foundation base rank", F0, &g->gen.vars.dropFoundation, 10, 1, {{S, 1, 1}}, true},
        {"foundation not the base", F0, &g->gen.vars.dropFoundation, 11, 1, {{S, 2, 1}}, false},
        {"foundation any card", F0, &g->gen.vars.dropFoundation, 7, 1, {{S, 9, 1}}, true},
        {"foundation other code", F0, &g->gen.vars.dropFoundation, 1, 1, {{S, 1, 1}}, false},
        {"foundation run of two", F0, &g->gen.vars.dropFoundation, 7, 1, {{S, 9, 1}, {S, 8, 1}}, false},
        {"cell one card", GEN_SET_CELL, &g->gen.vars.dropCell, 15, 1, {{S, 9, 1}}, true},
        {"cell run of two", GEN_SET_CELL, &g->gen.vars.dropCell, 0, 1, {{S, 9, 1}, {S, 8, 1}}, false},
        {"cell other code", GEN_SET_CELL, &g->gen.vars.dropCell, 1, 1, {{S, 9, 1}}, false},
        {"waste nothing on empty", GEN_SET_WASTE, &g->gen.vars.dropEmptyWaste, 19, 1, {{S, 9, 1}}, false},
        {"waste other", GEN_SET_WASTE, &g->gen.vars.dropEmptyWaste, 0, 1, {{S, 9, 1}}, true},
        {"reserve", GEN_SET_RESERVE, &g->gen.vars.dropReserve, 1, 1, {{S, 9, 1}}, true},
        {"deck never", GEN_SET_DECK, &g->gen.vars.dropDeck, 16, 1, {{S, 9, 1}}, false},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        g->gen.vars.pickupTableau = 0;
        *c.code = c.value;
        g->gen.vars.baseRank = c.baseRank;
        Fill(&g->gen.tableaus[0], c.run);
        ASSERT_TRUE(Hold(GEN_SET_TABLEAU, 0));
        EXPECT_EQ((bool)DropOn(c.place, 1), c.allowed);
        g->RestoreTrialState();
        *c.code = 0;
    }
}

TEST_F(GenSelectionTest, PileLimitsAndExceptions)
{
    g->gen.vars.pickupTableau = 0;
    g->gen.vars.dropCell = 0;
    g->gen.vars.dropFoundation = 11;
    // A cell that holds a card refuses.
    Fill(&g->gen.cells[0], {{H, 5, 1}});
    Fill(&g->gen.tableaus[0], {{S, 6, 1}});
    ASSERT_TRUE(Hold(GEN_SET_TABLEAU, 0));
    EXPECT_EQ(DropOn(GEN_SET_CELL), 1);
    EXPECT_EQ(g->gen.tableaus[0].num_cards, 1);
    // A full foundation refuses.
    std::vector<FamilyCard> full;
    for (int r = 1; r <= 13; r++)
        full.push_back({H, r, 1});
    Fill(&g->gen.foundations[1], full);
    // With ranks wrapping, an ace may follow the king, and code 11 ignores the suit. That leaves
    // the limit of 13 cards from SetUp as the one reason to refuse.
    g->gen.vars.ranksWrap = 1;
    Fill(&g->gen.tableaus[0], {{S, 1, 1}});
    ASSERT_TRUE(Hold(GEN_SET_TABLEAU, 0));
    EXPECT_FALSE(DropOn(GEN_SET_FOUNDATION + 1, 1));
    // The real drop also takes the ace out of hand again, so the next Hold can start with nothing
    // held.
    EXPECT_EQ(DropOn(GEN_SET_FOUNDATION + 1), 1);
    g->gen.vars.ranksWrap = 0;
    // An occupied reserve refuses everything with the reserve drop option.
    g->gen.vars.dropRuleOption = 1;
    Fill(&g->gen.reserves[1], {{D, 2, 1}});
    Fill(&g->gen.tableaus[0], {{S, 6, 1}});
    ASSERT_TRUE(Hold(GEN_SET_TABLEAU, 0));
    EXPECT_FALSE(DropOn(GEN_SET_RESERVE + 1, 1));
    g->gen.vars.dropRuleOption = 0;
    EXPECT_TRUE(DropOn(GEN_SET_RESERVE + 1, 1));
    g->RestoreTrialState();
}

TEST_F(GenSelectionTest, RunsOntoAFoundationOnlyInRougeEtNoir)
{
    g->gen.vars.pickupTableau = 0;
    // Code 7 would take a single card on an empty foundation; the refusal below is due to the run
    // of two.
    g->gen.vars.dropFoundation = 7;
    Fill(&g->gen.tableaus[0], {{S, 6, 1}, {S, 5, 1}});
    ASSERT_TRUE(Hold(GEN_SET_TABLEAU, 0));
    EXPECT_FALSE(DropOn(GEN_SET_FOUNDATION, 1));
    g->RestoreTrialState();
    // currentGameNum is a number in the current games list, while GEN_CODE_RENO is a code entry,
    // so the constant goes through gameNumByCode first.
    g->currentGameNum = g->gameNumByCode[GEN_CODE_RENO];
    ASSERT_TRUE(Hold(GEN_SET_TABLEAU, 0));
    EXPECT_TRUE(DropOn(GEN_SET_FOUNDATION, 1));
    EXPECT_EQ(DropOn(GEN_SET_FOUNDATION), 2);
    EXPECT_EQ(g->gen.foundations[0].num_cards, 2);
}

TEST_F(GenSelectionTest, ADropOntoAPileWithoutStorageKeepsTheCards)
{
    g->gen.vars.pickupTableau = 0;
    g->gen.vars.dropTableau = 0;
    g->gen.vars.dropEmptyTableau = 0;
    Fill(&g->gen.tableaus[0], {{S, 6, 1}});
    // Tableau 3 is in use but has no card storage.
    g->gen.tableaus[3].FreeCards();
    ASSERT_TRUE(Hold(GEN_SET_TABLEAU, 0));
    DebugClearLogs(0);
    // The rules allow this drop, since the tableau is empty and its code is 0; it fails when the
    // pile has to take the card. The card must then go back to tableau 0 and not be lost.
    EXPECT_EQ(DropOn(GEN_SET_TABLEAU + 3), 1);
    EXPECT_TRUE(LogHas("max cards num is 0"));
    EXPECT_EQ(g->gen.tableaus[0].num_cards, 1);
    EXPECT_EQ(g->gen.selection.group.num_cards, 0);
    EXPECT_TRUE(g->CheckOk());
}

TEST_F(GenSelectionTest, ChosenTargetsAndCheckModes)
{
    g->gen.vars.pickupTableau = 0;
    g->gen.vars.dropTableau = 1;
    Fill(&g->gen.tableaus[0], {{H, 7, 1}});
    Fill(&g->gen.tableaus[1], {{S, 8, 1}});
    ASSERT_TRUE(Hold(GEN_SET_TABLEAU, 0));
    // Without a chosen target a real drop puts the cards back and is not applicable.
    g->currentPlace = GEN_SET_TABLEAU + 1;
    // With the last argument 0 the target must come from the chosen entry, and none is set. The
    // answer is 0, not 1, but the card still leaves the hand.
    EXPECT_EQ(g->StdSelectionDrop(0, 0, 0, GEN_SET_TABLEAU, 0), 0);
    EXPECT_EQ(g->gen.tableaus[0].num_cards, 1);
    ASSERT_TRUE(Hold(GEN_SET_TABLEAU, 0));
    // Builds by hand the target entry that a real drop uses: the set, the pile's number 1 and the
    // pile itself. The count and the chosen index have to match it, here one entry at index 0.
    g->dropTargets[0] = {GEN_SET_TABLEAU, 1, 0, 0, 0, &g->gen.tableaus[1], nullptr};
    g->dropTargetCount = 1;
    g->chosenDropTarget = 0;
    g->currentPlace = GEN_SET_TABLEAU + 3; // the pointer's place does not matter: the chosen target does
    EXPECT_EQ(g->StdSelectionDrop(0, 0, 0, GEN_SET_TABLEAU, 0), 2);
    EXPECT_EQ(g->gen.tableaus[1].num_cards, 2);

    // Mode 2 checks the run the pick-up record describes while nothing is held.
    Fill(&g->gen.tableaus[2], {{D, 6, 1}});
    g->currentPlace = GEN_SET_TABLEAU + 2;
    g->currentCardIndex = 0;
    // The check lifts nothing but leaves a record of the run, and the mode 2 drop below reads that
    // record.
    EXPECT_TRUE(g->StdSelectionPickup(0, 1, 1, GEN_SET_TABLEAU));
    g->currentPlace = GEN_SET_TABLEAU + 1;
    EXPECT_EQ(g->StdSelectionDrop(0, 0, 2, GEN_SET_TABLEAU, 1), 0); // a red six on a red seven
    Fill(&g->gen.tableaus[2], {{K, 6, 1}});
    g->currentPlace = GEN_SET_TABLEAU + 2;
    // The check is repeated because the record still describes the red six that stood here before.
    EXPECT_TRUE(g->StdSelectionPickup(0, 1, 1, GEN_SET_TABLEAU));
    g->currentPlace = GEN_SET_TABLEAU + 1;
    EXPECT_EQ(g->StdSelectionDrop(0, 0, 2, GEN_SET_TABLEAU, 1), 1);
    // A press is never a drop; a mode-2 check while holding cards is refused.
    EXPECT_EQ(g->StdSelectionDrop(0, 1, 1, GEN_SET_TABLEAU, 1), 0);
    ASSERT_TRUE(Hold(GEN_SET_TABLEAU + 2, 0));
    DebugClearLogs(0);
    // Mode 2 is for an empty hand; with a card held it logs and answers 0, even though this six
    // would fit.
    EXPECT_EQ(g->StdSelectionDrop(0, 0, 2, GEN_SET_TABLEAU, 1), 0);
    EXPECT_TRUE(LogHas("Selection should be empty."));
    EXPECT_EQ(g->StdSelectionDrop(0, 0, 1, 700, 1), 0);
    EXPECT_TRUE(LogHas("Selection drop not implemented [700]"));
    g->RestoreTrialState();
}
