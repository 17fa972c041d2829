// The Forty Thieves, Canfield and Coleopter families: deals and layouts (Waning Moon's two rows),
// the one redeal of Forty Thieves, runs in Forty and Eight, Canfield's base rank and reserve
// refills, and Coleopter's foundations fed only from the tableau below.

#include "tests/engine/core/EngLogCapture.h"
#include "tests/rules/FamilyBoard.h"

namespace
{
class FortyThievesTest : public FamilyBoard
{
};
} // namespace

TEST_F(FortyThievesTest, MembersAreDealtAndLaidOutByTheirCodes)
{
    struct Case
    {
        const char *code;
        int tableaus, perTableau, foundations, left;
        EngUInt8 pickup, drop;
        int faceDownFirst;
    } cases[] = {
        {"FOTH", 8, 5, 8, 64, 8, 2, 0},  {"FOTE", 10, 4, 8, 64, 8, 2, 0}, {"NUTE", 10, 4, 8, 64, 1, 1, 2},
        {"STRE", 10, 4, 8, 64, 8, 1, 0}, {"FOR8", 10, 4, 8, 64, 0, 2, 0}, {"WAMO", 13, 3, 8, 65, 8, 2, 0},
        {"COLE", 8, 1, 8, 88, 2, 6, 0},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.code);
        Start(c.code, 61);
        const _GenVars &v = g->gen.vars;
        EXPECT_EQ(v.numTableaus, c.tableaus);
        EXPECT_EQ(v.numFoundations, c.foundations);
        EXPECT_EQ(v.pickupTableau, c.pickup);
        EXPECT_EQ(v.dropTableau, c.drop);
        EXPECT_EQ(Count(400), c.left);
        for (int t = 0; t < c.tableaus; t++)
        {
            EXPECT_EQ(Count(200 + t), c.perTableau) << t;
            EXPECT_EQ(FaceDown(200 + t), c.faceDownFirst) << t;
        }
        ExpectSoundDeal();
    }
    // Waning Moon: seven tableaus in the first row, six lower down between them, the first
    // row's columns stopping above the second.
    Start("WAMO", 61);
    for (int t = 1; t < 7; t++)
        EXPECT_EQ(g->gen.tableaus[t].position.y, g->gen.tableaus[0].position.y);
    for (int t = 7; t < 13; t++)
    {
        EXPECT_LT(g->gen.tableaus[t].position.y, g->gen.tableaus[0].position.y);
        EXPECT_GT(g->gen.tableaus[t].position.x, g->gen.tableaus[t - 7].position.x);
        EXPECT_LT(g->gen.tableaus[t].position.x, g->gen.tableaus[t - 6].position.x);
    }
    EXPECT_TRUE(g->gen.tableaus[0].own_bottom_limit_on);
    EXPECT_GT(g->gen.tableaus[0].own_bottom_limit, g->gen.tableaus[7].position.y);
}

TEST_F(FortyThievesTest, OnlyFortyThievesRedealsAndOnlyOnce)
{
    struct Case
    {
        const char *code;
        int redeals;
    } cases[] = {{"FOTH", 1}, {"FOTE", 0}, {"NUTE", 0}};
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.code);
        Start(c.code, 62);
        for (int pass = 0; pass <= c.redeals; pass++)
        {
            while (Count(400) > 0)
                ASSERT_TRUE(ClickStock());
            EXPECT_TRUE(ClickStock());
            EXPECT_EQ(Count(400) > 0, pass < c.redeals) << pass;
        }
        EXPECT_GT(Count(500), 0);
    }
}

TEST_F(FortyThievesTest, FortyAndEightMovesWholeRunsInSuit)
{
    struct Case
    {
        const char *code;
        bool moves;
    } cases[] = {{"FOR8", true}, {"FOTH", false}};
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.code);
        Start(c.code, 63);
        ClearBoard();
        Lay(200,
            {{CARDS_SUIT_CLUBS, 13}, {CARDS_SUIT_SPADES, 9}, {CARDS_SUIT_SPADES, 8}, {CARDS_SUIT_SPADES, 7}});
        Lay(201, {{CARDS_SUIT_SPADES, 10}});
        Lay(202, {{CARDS_SUIT_HEARTS, 10}});
        EXPECT_FALSE(Move(200, 1, 202));
        EXPECT_EQ(Move(200, 1, 201), c.moves);
        // The top card alone always goes.
        EXPECT_TRUE(Move(200, Count(200) - 1, 203));
    }
}

TEST_F(FortyThievesTest, CanfieldStartsAtTheFirstCardAndRefillsFromTheReserve)
{
    Start("CANF", 64);
    ASSERT_EQ(Count(10), 1);
    const int base = Top(10)->rank;
    EXPECT_EQ(g->gen.vars.baseRank, base);
    EXPECT_EQ(world.kivCards->GetFoundationBaseRank(), base);
    EXPECT_EQ(Count(600), 13);
    for (int t = 0; t < 4; t++)
        EXPECT_EQ(Count(200 + t), 1);
    ExpectSoundDeal();

    // Emptying a tableau brings the reserve's top card at once, one tableau after another.
    const Card reserveTop = *Top(600);
    Pile(201)->num_cards = 0;
    Pile(203)->num_cards = 0;
    g->CanfieldAutoplay(0, 0, 0);
    world.FinishAllAnimations();
    EXPECT_EQ(Count(201), 1);
    EXPECT_EQ(Count(203), 1);
    EXPECT_EQ(Top(201)->rank, reserveTop.rank);
    EXPECT_EQ(Top(201)->suit, reserveTop.suit);
    EXPECT_EQ(Count(600), 11);
    // With the reserve empty an empty tableau stays empty.
    Pile(600)->num_cards = 0;
    Pile(202)->num_cards = 0;
    g->CanfieldAutoplay(0, 0, 0);
    world.FinishAllAnimations();
    EXPECT_EQ(Count(202), 0);

    // The stock turns three and comes back when empty; nothing goes onto the reserve.
    Start("CANF", 64);
    EXPECT_TRUE(ClickStock());
    EXPECT_EQ(Count(500), 3);
    while (Count(400) > 0)
        ClickStock();
    EXPECT_TRUE(ClickStock());
    EXPECT_EQ(Count(500), 0);
    EXPECT_GT(Count(400), 0);
    EXPECT_FALSE(Move(200, 0, 600));
}

TEST_F(FortyThievesTest, ColeopterFoundationsTakeOnlyFromTheTableauBelow)
{
    Start("COLE", 65);
    for (int f = 0; f < 8; f++)
    {
        EXPECT_EQ(Count(10 + f), 1) << f;
        EXPECT_EQ(Top(10 + f)->rank, 1) << f;
        EXPECT_EQ(Top(10 + f)->suit, f % 4) << f;
    }
    ClearBoard();
    Lay(10, {{CARDS_SUIT_HEARTS, 1}});
    Lay(13, {{CARDS_SUIT_HEARTS, 1}});
    Lay(203, {{CARDS_SUIT_HEARTS, 2}});
    EXPECT_FALSE(Move(203, 0, 10));
    EXPECT_TRUE(Move(203, 0, 13));
    // Not from the waste, not the wrong suit, not two at once.
    Lay(500, {{CARDS_SUIT_HEARTS, 3}});
    EXPECT_FALSE(Move(500, 0, 13));
    Lay(203, {{CARDS_SUIT_SPADES, 3}});
    EXPECT_FALSE(Move(203, 0, 13));
    Lay(203, {{CARDS_SUIT_HEARTS, 4}, {CARDS_SUIT_HEARTS, 3}});
    EXPECT_FALSE(Move(203, 0, 13));
    EXPECT_TRUE(Move(203, 1, 13));
    EXPECT_EQ(Count(13), 3);
    // Autoplay's foundation test, which holds no cards, goes through the same rule: the 4 of
    // hearts may go up from tableau 3, not from the waste or another tableau.
    ASSERT_EQ(g->gen.selection.group.num_cards, 0);
    EXPECT_TRUE(g->ColeopterCustomRule(13, 203, 1, CARDS_SUIT_HEARTS, 4, 1));
    EXPECT_FALSE(g->ColeopterCustomRule(13, 500, 1, CARDS_SUIT_HEARTS, 4, 1));
    EXPECT_FALSE(g->ColeopterCustomRule(13, 202, 1, CARDS_SUIT_HEARTS, 4, 1));
    EXPECT_FALSE(g->ColeopterCustomRule(13, 203, 1, CARDS_SUIT_HEARTS, 5, 1));
    // Calls the rule cannot answer are reported and refused.
    struct Case
    {
        int target;
        char isDrop;
        const char *report;
    } calls[] = {{13, 0, "Bad Call"}, {203, 1, "Bad Call"}, {18, 1, "Bad Call"}, {11, 1, "Empty Foundation"}};
    for (auto &c : calls)
    {
        SCOPED_TRACE(c.target);
        EngLogCapture log;
        EXPECT_FALSE(g->ColeopterCustomRule(c.target, 203, c.isDrop, CARDS_SUIT_HEARTS, 4, 1));
        EXPECT_TRUE(log.Has(c.report));
    }
}
