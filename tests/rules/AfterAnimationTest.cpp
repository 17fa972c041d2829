// The step after the last card animation: the game's autoplay hook, then the pickable cards
// follow the piles.

#include <vector>

#include <gtest/gtest.h>

#include "tests/rules/FamilyBoard.h"

namespace
{
class AfterAnimationTest : public FamilyBoard
{
protected:
    void SetUp() override { Start("KLON", 7); }
};
} // namespace

TEST_F(AfterAnimationTest, AutoplaySendsAnUncoveredAceHomeAndThePickablesFollow)
{
    _Gen &live = g->gen;
    // An ace alone on the first tableau, every other pile empty.
    world.EmptyTable();
    live.tableaus[0].AddNewCard(1, CARDS_SUIT_SPADES, 1, 0, 1);
    live.tableaus[0].UpdateAll(1);
    world.gameOptions.autoplayLevel = 1;
    g->pickableCount = 0;

    g->AfterAnimationStep();
    world.FinishAllAnimations();

    int on_foundations = 0;
    for (int i = 0; i < live.vars.numFoundations; i++)
        on_foundations += live.foundations[i].num_cards;
    EXPECT_EQ(on_foundations, 1);
    EXPECT_EQ(live.tableaus[0].num_cards, 0);
}

TEST_F(AfterAnimationTest, WithoutAutoplayOnlyThePickablesAreRebuilt)
{
    world.gameOptions.autoplayLevel = 0;
    int cards_on_foundations = 0;
    for (int i = 0; i < g->gen.vars.numFoundations; i++)
        cards_on_foundations += g->gen.foundations[i].num_cards;
    g->pickableCount = 0;

    g->AfterAnimationStep();

    int after = 0;
    for (int i = 0; i < g->gen.vars.numFoundations; i++)
        after += g->gen.foundations[i].num_cards;
    EXPECT_EQ(after, cards_on_foundations);
    EXPECT_GT(g->pickableCount, 0) << "the face-up tableau tops can be picked up";
}
