// Quick moves: the fast and the slow search agree on a set of boards, the search order and its
// restrictions, and the Spider games' preference for a same-suit destination.

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngDebug.h"
#include "tests/rules/RulesTestDoubles.h"

namespace
{
struct C
{
    int suit, rank;
    bool up;
};
const int H = CARDS_SUIT_HEARTS, S = CARDS_SUIT_SPADES, D = CARDS_SUIT_DIAMONDS, K = CARDS_SUIT_CLUBS;

bool LogHas(const char *text)
{
    for (int i = 0; i < DebugGetNumMessages(); i++)
        if (strstr(DebugGetMessage(i), text))
            return true;
    return false;
}

// Klondike's piles and rules, every pile emptied.
class QuickMoveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g = world.MakeEngine("KLON");
        RulesUseProjectLayouts();
        g->StartNewGameWithSeed(7, 1);
        world.FinishAllAnimations();
        world.EmptyTable();
        DebugClearLogs(0);
    }
    void TearDown() override { GenClass::SetLayoutFilePath(nullptr); }
    void Fill(int place, std::vector<C> cards)
    {
        CardGroup *pile = place == 500   ? &g->gen.waste
                          : place >= 200 ? &g->gen.tableaus[place - 200]
                                         : &g->gen.foundations[place - 10];
        pile->num_cards = 0;
        for (const C &c : cards)
            pile->AddNewCard(c.up, c.suit, c.rank, 0, 1);
        pile->UpdateAll(1);
    }
    // Points at card index of a tableau (near its upper edge, which the next card leaves free).
    void PointAt(int place, int index)
    {
        CardGroup *pile = place == 500 ? &g->gen.waste : &g->gen.tableaus[place - 200];
        g->pointerTableX = pile->position.x + pile->card[index].position.x;
        g->pointerTableY =
            pile->position.y + pile->card[index].position.y + 0.45f * g->cards->GetCardHeight();
    }
    int PileCount(int place)
    {
        if (place == 500)
            return g->gen.waste.num_cards;
        return place >= 200 ? g->gen.tableaus[place - 200].num_cards
                            : g->gen.foundations[place - 10].num_cards;
    }

    RulesWorld world;
    GenClass *g = nullptr;
};

TEST_F(QuickMoveTest, FastAndSlowSearchesAgree)
{
    struct Pile
    {
        int place;
        std::vector<C> cards;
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
    const Case cases[] = {
        {"an ace to the first foundation", {{200, {{H, 1, 1}}}}, 200, 0, 0, 1, 10},
        {"a two onto its ace", {{10, {{S, 1, 1}}}, {11, {{H, 1, 1}}}, {202, {{H, 2, 1}}}}, 202, 0, 0, 1, 11},
        {"foundations first beats a tableau",
         {{10, {{H, 1, 1}}}, {203, {{S, 3, 1}}}, {204, {{H, 2, 1}}}},
         204,
         0,
         0,
         1,
         10},
        {"foundations last: the tableau first",
         {{10, {{H, 1, 1}}}, {203, {{S, 3, 1}}}, {204, {{H, 2, 1}}}},
         204,
         0,
         0,
         0,
         203},
        {"two cards never go to a foundation",
         {{10, {{H, 1, 1}}}, {201, {{H, 2, 1}, {S, 1, 1}}}, {205, {{S, 3, 1}}}},
         201,
         0,
         0,
         1,
         205},
        {"a tableau with cards before an empty one",
         {{200, {{K, 12, 1}}}, {206, {{H, 13, 1}}}, {203, {}}},
         200,
         0,
         0,
         1,
         206},
        {"a king to the first empty tableau", {{202, {{K, 13, 1}}}}, 202, 0, 0, 1, 200},
        {"rule 1: only foundations", {{200, {{K, 12, 1}}}, {206, {{H, 13, 1}}}}, 200, 0, 1, 1, 0},
        {"rule 2: only the waste, and not in Klondike",
         {{10, {{H, 1, 1}}}, {200, {{H, 2, 1}}}},
         200,
         0,
         2,
         1,
         0},
        {"nothing takes it", {{200, {{D, 5, 1}}}, {201, {{H, 9, 1}}}}, 200, 0, 0, 1, 0},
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
        const int before = PileCount(c.from);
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
        EXPECT_EQ(PileCount(c.from), before);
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
        Fill(200 + t, {{S, 4, 1}});
    Fill(203, {{H, 13, 1}});
    PointAt(203, 0);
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
    const Case cases[] = {{"8 of hearts beside 8 of clubs", true, 205}, {"only the 8 of clubs", false, 203}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        SetUp();
        g->currentGameNum = g->GamesGetGameNumFromNameCode("SPID", 1);
        Fill(200, {{S, 10, 0}, {H, 7, 1}});
        Fill(203, {{K, 8, 1}});
        Fill(205, c.eightOfHearts ? std::vector<C>{{H, 8, 1}} : std::vector<C>{{D, 2, 1}});
        PointAt(200, 1);
        ASSERT_TRUE(g->QuickMoveWithGamePreferences());
        EXPECT_FALSE(LogHas("fast move"));
        world.FinishAllAnimations();
        EXPECT_EQ(PileCount(c.expected), 2);
        EXPECT_EQ(PileCount(200), 1);
        TearDown();
    }
}

TEST_F(QuickMoveTest, ASpiderClickThatFindsNoPlaceIsOneNoMoveHoweverManySearchesRan)
{
    SetUp();
    g->currentGameNum = g->GamesGetGameNumFromNameCode("SPID", 1);
    // The seven of hearts finds no eight anywhere, and no empty tableau: three searches, no place.
    Fill(200, {{S, 10, 0}, {H, 7, 1}});
    for (int t = 1; t < g->gen.vars.numTableaus; t++)
        Fill(200 + t, {{D, 2, 1}});
    g->gen.vars.noMoveCount = 0;
    PointAt(200, 1);
    EXPECT_FALSE(g->QuickMoveWithGamePreferences());
    EXPECT_EQ(g->gen.vars.noMoveCount, 1);
    EXPECT_EQ(PileCount(200), 2);
    // A click that does move counts nothing.
    Fill(203, {{K, 8, 1}});
    PointAt(200, 1);
    ASSERT_TRUE(g->QuickMoveWithGamePreferences());
    world.FinishAllAnimations();
    EXPECT_EQ(g->gen.vars.noMoveCount, 1);
    TearDown();
}

TEST_F(QuickMoveTest, AQuickMoveIsAnimatedAndRunsAutoplayWhenItLands)
{
    Fill(10, {{H, 1, 1}});
    Fill(200, {{S, 9, 0}, {H, 2, 1}});
    PointAt(200, 1);
    char fromDetails = 0;
    const int to = g->QuickMove(-1, -1, &fromDetails);
    ASSERT_EQ(to, 10);
    g->AnimateQuickMove(to, fromDetails);
    GenAnim *anim = g->game->GetAnim();
    EXPECT_TRUE(anim->IsOn());
    EXPECT_TRUE(anim->IsFinishCBSet());
    // While the card moves a second quick move starts nothing.
    g->AnimateQuickMove(to, fromDetails);
    world.FinishAnimation();
    EXPECT_EQ(PileCount(10), 2);
    // Autoplay turned the uncovered card face up.
    world.FinishAllAnimations();
    EXPECT_TRUE(g->gen.tableaus[0].GetTopCard()->face_up);
    // A pair of piles without an animation is refused.
    DebugClearLogs(0);
    g->gen.selection.block.details.place = 500;
    g->gen.selection.block.details.numCards = 1;
    g->AnimateQuickMove(400, 1); // waste to stock
    EXPECT_TRUE(LogHas("animation not supported"));
    EXPECT_FALSE(anim->IsOn());
}
} // namespace
