// Autoplay: the foundation limit, the levels, turn-overs first, the win, the level rule, the
// chain onto a running animation and the two-way foundations.

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "tests/rules/FamilyBoard.h"
#include "tests/support/LogCapture.h"

namespace
{
// Klondike's piles and rules (base rank 1), every pile emptied, autoplay level 1.
class AutoplayTest : public FamilyBoard
{
protected:
    void SetUp() override
    {
        StartEmptied("KLON", 7);
        world.gameOptions.autoplayLevel = 1;
    }
    CardGroup *F(int i) { return &g->gen.foundations[i]; }
    CardGroup *T(int i) { return &g->gen.tableaus[i]; }
    GenAnim *TheAnim() { return g->game->GetAnim(); }
    // One autoplay step and the move it started, landed; the foundation that grew, or -1.
    int StepAndLand()
    {
        int before[GEN_MAX_FOUNDATIONS];
        for (int i = 0; i < g->gen.vars.numFoundations; i++)
            before[i] = F(i)->num_cards;
        g->StdAutoplay(0, 0, 0);
        // Land this step's move only, without running its callback (the next step).
        g->game->GetAnim()->SetFinishCB(nullptr);
        world.FinishAnimation();
        for (int i = 0; i < g->gen.vars.numFoundations; i++)
            if (F(i)->num_cards > before[i])
                return i;
        return -1;
    }
};

TEST_F(AutoplayTest, FoundationLimit)
{
    struct Case
    {
        const char *what;
        std::vector<std::vector<FamilyCard>> foundations;
        int limit;
    };
    const Case cases[] = {
        {"3 2 2 A",
         {{{H, 1, 1}, {H, 2, 1}, {H, 3, 1}}, {{S, 1, 1}, {S, 2, 1}}, {{D, 1, 1}, {D, 2, 1}}, {{K, 1, 1}}},
         1},
        {"empty, then a 5",
         {{}, {{S, 1, 1}, {S, 2, 1}, {S, 3, 1}, {S, 4, 1}, {S, 5, 1}}, {{D, 1, 1}}, {{K, 1, 1}}},
         1},
        {"a 5, then empty",
         {{{H, 1, 1}}, {{D, 1, 1}}, {{S, 1, 1}, {S, 2, 1}, {S, 3, 1}, {S, 4, 1}, {S, 5, 1}}, {}},
         13},
        {"all empty", {{}, {}, {}, {}}, 13},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 4; i++)
            Fill(F(i), c.foundations[i]);
        EXPECT_EQ(g->StdAutoplayGetFoundationLimit(), c.limit);
    }
    // Foundations in the order empty, 5 alone: the later five lowers the limit to 5.
    g->gen.vars.numFoundations = 2;
    Fill(F(0), {});
    Fill(F(1), {{S, 1, 1}, {S, 2, 1}, {S, 3, 1}, {S, 4, 1}, {S, 5, 1}});
    EXPECT_EQ(g->StdAutoplayGetFoundationLimit(), 5);
}

TEST_F(AutoplayTest, LevelsAndTheLimit)
{
    struct Case
    {
        int level;
        FamilyCard card;
        int foundation; // that takes it, -1 none
    };
    const Case cases[] = {
        {1, {K, 2, 1}, 3},  {1, {D, 3, 1}, 2}, {1, {S, 3, 1}, 1},
        {1, {H, 4, 1}, -1}, {3, {H, 4, 1}, 0}, {0, {K, 2, 1}, -1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << " rank " << c.card.rank << " suit " << c.card.suit);
        Fill(F(0), {{H, 1, 1}, {H, 2, 1}, {H, 3, 1}});
        Fill(F(1), {{S, 1, 1}, {S, 2, 1}});
        Fill(F(2), {{D, 1, 1}, {D, 2, 1}});
        Fill(F(3), {{K, 1, 1}});
        Fill(T(4), {{S, 13, 1}, c.card});
        world.gameOptions.autoplayLevel = (EngUInt8)c.level;
        EXPECT_EQ(StepAndLand(), c.foundation);
    }
}

TEST_F(AutoplayTest, FaceDownTopsAreTurnedBeforeAnyMove)
{
    Fill(T(0), {{H, 1, 1}});
    Fill(T(1), {{S, 9, 1}, {K, 5, 0}});
    g->StdAutoplay(0, 0, 0);
    ASSERT_TRUE(TheAnim()->IsOn());
    EXPECT_TRUE(TheAnim()->IsFinishCBSet());
    EXPECT_EQ(F(0)->num_cards, 0);
    // The turn-over lands and its callback runs the next step: the ace goes up.
    world.FinishAnimation();
    EXPECT_TRUE(T(1)->GetTopCard()->face_up);
    world.FinishAllAnimations();
    EXPECT_EQ(F(0)->num_cards, 1);
}

TEST_F(AutoplayTest, FullFoundationsWinTheGame)
{
    for (int i = 0; i < 4; i++)
    {
        std::vector<FamilyCard> suit;
        for (int r = 1; r <= 13; r++)
            suit.push_back({i, r, 1});
        Fill(F(i), suit);
    }
    g->StdAutoplay(0, 0, 0);
    EXPECT_FALSE(TheAnim()->IsOn());
    EXPECT_TRUE(g->IsGameOver());
}

TEST_F(AutoplayTest, TheLevelRule)
{
    _FullGameListEntry &entry = g->currentGames[g->currentGameNum];
    struct Case
    {
        int level;
        EngUInt8 allowed[3];
        const char *report;
        int rewritten;
        bool moves; // the four goes up with the rewritten level
    };
    const Case cases[] = {
        {2, {1, 0, 0}, "Bad autoplay setting 2.", 1, false},
        {7, {0, 0, 1}, "Bad autoplay level 7.", 3, true},
        {3, {0, 0, 0}, "Bad autoplay setting 3.", 0, false},
        {3, {1, 1, 1}, nullptr, 3, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.level);
        DebugClearLogs(0);
        memcpy(entry.autoplayLevelAllowed, c.allowed, 3);
        Fill(F(0), {{H, 1, 1}, {H, 2, 1}, {H, 3, 1}});
        Fill(F(1), {});
        Fill(T(2), {{H, 4, 1}});
        world.gameOptions.autoplayLevel = (EngUInt8)c.level;
        EXPECT_EQ(StepAndLand() == 0, c.moves);
        EXPECT_EQ(world.gameOptions.autoplayLevel, c.rewritten);
        if (c.report)
        {
            EXPECT_TRUE(LogHas(c.report));
        }
    }
}

TEST_F(AutoplayTest, AStepDuringAMoveOnlyHooksItself)
{
    TheAnim()->SetupPause(1);
    const GenCB cb = &GenClass::StdAutoplay;
    EXPECT_TRUE(g->StdAutoplayCheckMove(GEN_SET_TABLEAU, H, 1, -2, 0, 0, cb));
    EXPECT_TRUE(TheAnim()->IsFinishCBSet());
    EXPECT_TRUE(g->StdAutoplayCheckMove(GEN_SET_TABLEAU, H, 1, -2, 0, 0, cb));
    EXPECT_TRUE(TheAnim()->IsPostFinishCBSet());
    EXPECT_FALSE(g->StdAutoplayCheckMove(GEN_SET_TABLEAU, H, 1, -2, 0, 0, cb));
    EXPECT_TRUE(LogHas("Could not set autoplay callback"));
    TheAnim()->SetFinishCB(nullptr);
    TheAnim()->SetPostFinishCB(nullptr);
    world.FinishAllAnimations();
}

TEST_F(AutoplayTest, AnUnknownSourceIsNoMove)
{
    world.gameOptions.autoplayLevel = 3;
    EXPECT_FALSE(g->StdAutoplayCheckMove(800, H, 1, -2, 0, 0, &GenClass::StdAutoplay));
    EXPECT_FALSE(g->StdAutoplayCheckMove(700, H, 1, -2, 0, 1, &GenClass::StdAutoplay));
    EXPECT_FALSE(TheAnim()->IsOn());
    // A known source with the same card moves.
    Fill(T(0), {{H, 1, 1}});
    EXPECT_TRUE(g->StdAutoplayCheckMove(GEN_SET_TABLEAU, H, 1, -2, 0, 0, &GenClass::StdAutoplay));
    EXPECT_TRUE(TheAnim()->IsOn());
    world.FinishAllAnimations();
}

TEST_F(AutoplayTest, TwoWayFoundations)
{
    g->StdSetNFoundationsPosition(8, 13, -30, 20, 0.5f, 0, 0, 1, 1);
    g->gen.vars.dropFoundation = GEN_RULE_TWO_WAY_FOUNDATIONS;
    world.gameOptions.autoplayLevel = 3;
    for (int i = 0; i < 8; i++)
        Fill(F(i), {});
    struct Case
    {
        FamilyCard card;
        int foundation;
    };
    // Landed one after another: the ace of hearts starts foundation 0, the king of hearts
    // foundation 4; a second ace of hearts may not start another of the first four.
    const Case cases[] = {
        {{H, 1, 1}, 0}, {{H, 13, 1}, 4}, {{S, 1, 1}, 1}, {{H, 1, 1}, -1}, {{H, 12, 1}, 4}, {{H, 2, 1}, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "rank " << c.card.rank << " suit " << c.card.suit);
        Fill(T(0), {c.card});
        EXPECT_EQ(StepAndLand(), c.foundation);
    }
}
} // namespace
