// Quick moves: the fast and the slow search agree on a set of boards, the search order and its
// restrictions, and the Spider games' preference for a same-suit destination.

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "tests/rules/FamilyBoard.h"
#include "tests/support/LogCapture.h"

namespace
{
// Klondike's piles and rules, every pile emptied.
class QuickMoveTest : public FamilyBoard
{
protected:
    void SetUp() override { StartEmptied("KLON", 7); }
    // Points at card index of a tableau (near its upper edge, which the next card leaves free).
    void PointAt(int place, int index)
    {
        CardGroup *pile = Pile(place);
        g->pointerTableX = pile->position.x + pile->card[index].position.x;
        g->pointerTableY =
            pile->position.y + pile->card[index].position.y + 0.45f * g->cards->GetCardHeight();
    }
};

TEST_F(QuickMoveTest, FastAndSlowSearchesAgree)
{
    struct Pile
    {
        int place;
        std::vector<FamilyCard> cards;
    };
    struct Case
    {
        const char *what;
        std::vector<Pile> piles;
        int from, index; // the card under the pointer
        int rule;        // quickMoveRule
        char foundationsFirst;
        int expected;
    };
    const int F0 = GEN_SET_FOUNDATION, T0 = GEN_SET_TABLEAU;
    const Case cases[] = {
        {"an ace to the first foundation", {{T0, {{H, 1, 1}}}}, T0, 0, 0, 1, F0},
        {"a two onto its ace",
         {{F0, {{S, 1, 1}}}, {F0 + 1, {{H, 1, 1}}}, {T0 + 2, {{H, 2, 1}}}},
         T0 + 2,
         0,
         0,
         1,
         F0 + 1},
        {"foundations first beats a tableau",
         {{F0, {{H, 1, 1}}}, {T0 + 3, {{S, 3, 1}}}, {T0 + 4, {{H, 2, 1}}}},
         T0 + 4,
         0,
         0,
         1,
         F0},
        {"foundations last: the tableau first",
         {{F0, {{H, 1, 1}}}, {T0 + 3, {{S, 3, 1}}}, {T0 + 4, {{H, 2, 1}}}},
         T0 + 4,
         0,
         0,
         0,
         T0 + 3},
        {"two cards never go to a foundation",
         {{F0, {{H, 1, 1}}}, {T0 + 1, {{H, 2, 1}, {S, 1, 1}}}, {T0 + 5, {{S, 3, 1}}}},
         T0 + 1,
         0,
         0,
         1,
         T0 + 5},
        {"a tableau with cards before an empty one",
         {{T0, {{K, 12, 1}}}, {T0 + 6, {{H, 13, 1}}}, {T0 + 3, {}}},
         T0,
         0,
         0,
         1,
         T0 + 6},
        {"a king to the first empty tableau", {{T0 + 2, {{K, 13, 1}}}}, T0 + 2, 0, 0, 1, T0},
        {"rule 1: only foundations", {{T0, {{K, 12, 1}}}, {T0 + 6, {{H, 13, 1}}}}, T0, 0, 1, 1, 0},
        {"rule 2: only the waste, and not in Klondike",
         {{F0, {{H, 1, 1}}}, {T0, {{H, 2, 1}}}},
         T0,
         0,
         2,
         1,
         0},
        {"nothing takes it", {{T0, {{D, 5, 1}}}, {T0 + 1, {{H, 9, 1}}}}, T0, 0, 0, 1, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        SetUp();
        for (const Pile &p : c.piles)
            Fill(p.place, p.cards);
        g->gen.vars.quickMoveRule = (EngUInt8)c.rule;
        g->gen.vars.quickMoveFoundationsFirst = c.foundationsFirst;
        PointAt(c.from, c.index);
        const int before = Count(c.from);
        const int fast = g->DoQuickMoveCheck(1, -1, -1, 0);
        const int slow = g->DoQuickMoveCheck(0, -1, -1, 0);
        EXPECT_EQ(fast, c.expected);
        EXPECT_EQ(slow, c.expected);
        char fromDetails = 0;
        EXPECT_EQ(g->QuickMove(-1, -1, &fromDetails), c.expected);
        EXPECT_EQ(fromDetails, 1);
        EXPECT_FALSE(LogHas("fast move"));
        // The search leaves the game as it was. A move found counts once it is made (animated);
        // none found counts as a move tried.
        EXPECT_EQ(g->gen.vars.moveCount, c.expected > 0 ? 0 : 1);
        EXPECT_EQ(Count(c.from), before);
        EXPECT_EQ(g->gen.selection.group.num_cards, 0);
        EXPECT_EQ(g->quickMoveActive, 0);
        TearDown();
    }
}

TEST_F(QuickMoveTest, TheSourcePileIsNeverADestination)
{
    // Every other tableau shows a four. Lifted, the king leaves its own tableau empty, which would
    // take it, but the source is no candidate.
    for (int t = 0; t < 7; t++)
        Fill(GEN_SET_TABLEAU + t, {{S, 4, 1}});
    Fill(GEN_SET_TABLEAU + 3, {{H, 13, 1}});
    PointAt(GEN_SET_TABLEAU + 3, 0);
    EXPECT_EQ(g->QuickMove(-1, -1, nullptr), 0);
    // No move was made: the attempt counts.
    EXPECT_EQ(g->gen.vars.moveCount, 1);
}

TEST_F(QuickMoveTest, SpiderPrefersTheSameSuit)
{
    struct Case
    {
        const char *what;
        bool eightOfHearts;
        int expected;
    };
    const Case cases[] = {{"8 of hearts beside 8 of clubs", true, GEN_SET_TABLEAU + 5},
                          {"only the 8 of clubs", false, GEN_SET_TABLEAU + 3}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        SetUp();
        g->currentGameNum = g->GamesGetGameNumFromNameCode("SPID", 1);
        Fill(GEN_SET_TABLEAU, {{S, 10, 0}, {H, 7, 1}});
        Fill(GEN_SET_TABLEAU + 3, {{K, 8, 1}});
        Fill(GEN_SET_TABLEAU + 5,
             c.eightOfHearts ? std::vector<FamilyCard>{{H, 8, 1}} : std::vector<FamilyCard>{{D, 2, 1}});
        PointAt(GEN_SET_TABLEAU, 1);
        ASSERT_TRUE(g->QuickMoveWithGamePreferences());
        EXPECT_FALSE(LogHas("fast move"));
        world.FinishAllAnimations();
        EXPECT_EQ(Count(c.expected), 2);
        EXPECT_EQ(Count(GEN_SET_TABLEAU), 1);
        TearDown();
    }
}

TEST_F(QuickMoveTest, ASpiderClickThatFindsNoPlaceIsOneNoMoveHoweverManySearchesRan)
{
    SetUp();
    g->currentGameNum = g->GamesGetGameNumFromNameCode("SPID", 1);
    // The seven of hearts finds no eight anywhere, and no empty tableau: three searches, no place.
    Fill(GEN_SET_TABLEAU, {{S, 10, 0}, {H, 7, 1}});
    for (int t = 1; t < g->gen.vars.numTableaus; t++)
        Fill(GEN_SET_TABLEAU + t, {{D, 2, 1}});
    g->gen.vars.noMoveCount = 0;
    PointAt(GEN_SET_TABLEAU, 1);
    EXPECT_FALSE(g->QuickMoveWithGamePreferences());
    EXPECT_EQ(g->gen.vars.noMoveCount, 1);
    EXPECT_EQ(Count(GEN_SET_TABLEAU), 2);
    // A click that does move counts nothing.
    Fill(GEN_SET_TABLEAU + 3, {{K, 8, 1}});
    PointAt(GEN_SET_TABLEAU, 1);
    ASSERT_TRUE(g->QuickMoveWithGamePreferences());
    world.FinishAllAnimations();
    EXPECT_EQ(g->gen.vars.noMoveCount, 1);
    TearDown();
}

TEST_F(QuickMoveTest, AQuickMoveIsAnimatedAndRunsAutoplayWhenItLands)
{
    Fill(GEN_SET_FOUNDATION, {{H, 1, 1}});
    Fill(GEN_SET_TABLEAU, {{S, 9, 0}, {H, 2, 1}});
    PointAt(GEN_SET_TABLEAU, 1);
    char fromDetails = 0;
    const int to = g->QuickMove(-1, -1, &fromDetails);
    ASSERT_EQ(to, GEN_SET_FOUNDATION);
    g->AnimateQuickMove(to, fromDetails);
    GenAnim *anim = g->game->GetAnim();
    EXPECT_TRUE(anim->IsOn());
    EXPECT_TRUE(anim->IsFinishCBSet());
    // While the card moves a second quick move starts nothing.
    g->AnimateQuickMove(to, fromDetails);
    world.FinishAnimation();
    EXPECT_EQ(Count(GEN_SET_FOUNDATION), 2);
    // Autoplay turned the uncovered card face up.
    world.FinishAllAnimations();
    EXPECT_TRUE(g->gen.tableaus[0].GetTopCard()->face_up);
    // A pair of piles without an animation is refused.
    DebugClearLogs(0);
    g->gen.selection.block.details.place = GEN_SET_WASTE;
    g->gen.selection.block.details.numCards = 1;
    g->AnimateQuickMove(GEN_SET_DECK, 1); // waste to stock
    EXPECT_TRUE(LogHas("animation not supported"));
    EXPECT_FALSE(anim->IsOn());
}
} // namespace
