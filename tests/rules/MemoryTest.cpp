// The Memory family: the deal of identical pairs, turning two cards, the pause while both are
// seen, the turn-back of a mismatch one card after the other, a found pair leaving the grid and
// the win.

#include <map>

#include "tests/rules/FamilyBoard.h"

namespace
{
// Turns cards of the memory grid and follows them until they turn back or leave for the reserve.
// Grid piles start at 200 and the reserve is pile 600. Turn calls the selection hook directly, so
// the mismatch test has to call the autoplay hook itself and can step through the animations one
// by one; the pair test sends whole events instead. FindPiles reads the first card of every pile
// and therefore needs a freshly dealt grid.
class MemoryTest : public FamilyBoard
{
protected:
    // A press on a pile's card through the selection hook alone, its turn landed.
    bool Turn(int pile)
    {
        // The hook's arguments do not name the card, so the pressed pile and index have to be set
        // before the call.
        g->currentPlace = 200 + pile;
        g->currentCardIndex = 0;
        const bool used = (g->*g->selectionCB)(0, 1, 0);
        // A refused press steps no animation; otherwise trying a third card would end the pause
        // that the test is watching.
        if (used)
            world.FinishAnimation();
        return used;
    }
    // Two piles holding different cards, and two holding the same card.
    void FindPiles(int *differentA, int *differentB, int *sameA, int *sameB)
    {
        // Maps a card to the pile where it was last seen. The key is suit times 16 plus rank, so
        // suit 2, rank 9 gives 41, and ranks up to 13 cannot run into the next suit.
        std::map<int, int> firstOf;
        *differentA = 0;
        *differentB = -1;
        *sameA = *sameB = -1;
        for (int i = 0; i < g->gen.vars.numTableaus; i++)
        {
            const Card &c = Pile(200 + i)->card[0];
            const int key = c.suit * 16 + c.rank;
            // The first pile whose card differs from pile 0's. It stays -1 if there is none, which
            // the caller has to check.
            if (*differentB < 0 && i > 0 && key != Pile(200)->card[0].suit * 16 + Pile(200)->card[0].rank)
                *differentB = i;
            if (firstOf.count(key) && *sameA < 0)
            {
                *sameA = firstOf[key];
                *sameB = i;
            }
            firstOf[key] = i;
        }
    }
    // The count is tested first, so an emptied pile gives false without its card being read.
    bool Shown(int pile) { return Count(200 + pile) == 1 && Pile(200 + pile)->card[0].face_up; }
};
} // namespace

TEST_F(MemoryTest, DealsIdenticalPairsFaceDown)
{
    struct Case
    {
        const char *code;
        int piles;
    } cases[] = {{"MEMO", 26}, {"MEM2", 52}};
    for (const Case &c : cases)
        for (int seed : {1, 2})
        {
            SCOPED_TRACE(std::string(c.code) + " " + std::to_string(seed));
            Start(c.code, seed);
            ExpectSoundDeal();
            EXPECT_EQ(Count(400), 0) << "the cards not dealt are dropped";
            ASSERT_EQ(g->gen.vars.numTableaus, c.piles);
            std::map<int, int> copies;
            for (int i = 0; i < c.piles; i++)
            {
                ASSERT_EQ(Count(200 + i), 1);
                EXPECT_EQ(FaceDown(200 + i), 1);
                copies[Pile(200 + i)->card[0].suit * 16 + Pile(200 + i)->card[0].rank]++;
            }
            // Half as many different cards as piles, each found twice: 26 piles hold 13 pairs.
            EXPECT_EQ((int)copies.size(), c.piles / 2);
            for (const auto &entry : copies)
                EXPECT_EQ(entry.second, 2) << entry.first;
        }
}

TEST_F(MemoryTest, AMismatchStaysInViewThroughAPauseThenTurnsBackCardByCard)
{
    Start("MEMO", 4);
    int a, b, sameA, sameB;
    FindPiles(&a, &b, &sameA, &sameB);
    ASSERT_GE(b, 0);
    ASSERT_TRUE(Turn(a));
    EXPECT_TRUE(Shown(a));
    EXPECT_FALSE(Turn(a)) << "the one shown card again";
    ASSERT_TRUE(Turn(b));
    GenClass *engine = g;
    const GenCB autoplay = engine->autoplayCB;
    (engine->*autoplay)(0, 0, 0);
    GenAnim *anim = g->game->GetAnim();
    EXPECT_TRUE(anim->IsOn()) << "the pause runs as an animation step";
    // Pile a is always 0, so pile 2 serves as the third card unless b took it.
    const int third = (a != 2 && b != 2) ? 2 : 3;
    EXPECT_FALSE(Turn(third)) << "a third card while two are shown";
    EXPECT_FALSE(Shown(third));
    EXPECT_TRUE(Shown(a) && Shown(b));
    ASSERT_TRUE(world.FinishAnimation()); // the pause ends: the first card turns back
    // This step lands the first card's turn; the second card stays face up until the remaining
    // animations run.
    ASSERT_TRUE(world.FinishAnimation());
    EXPECT_FALSE(Shown(a));
    EXPECT_TRUE(Shown(b));
    world.FinishAllAnimations();
    EXPECT_FALSE(Shown(b));
    EXPECT_EQ(Count(600), 0);
}

TEST_F(MemoryTest, AFoundPairGoesToTheReserveAndTheLastPairWins)
{
    Start("MEMO", 4);
    int a, b, sameA, sameB;
    FindPiles(&a, &b, &sameA, &sameB);
    ASSERT_GE(sameA, 0);
    EXPECT_TRUE(Event(200 + sameA, 0, 1));
    EXPECT_TRUE(Event(200 + sameB, 0, 1));
    EXPECT_EQ(Count(200 + sameA), 0);
    EXPECT_EQ(Count(200 + sameB), 0);
    EXPECT_EQ(Count(600), 2);
    EXPECT_FALSE(g->gen.gameOver);

    ClearBoard();
    // The cleared board holds only this pair, so the win comes with two cards in the reserve and
    // an empty grid.
    Lay(205, {{2, 9, 0}});
    Lay(211, {{2, 9, 0}});
    EXPECT_TRUE(Event(205, 0, 1));
    EXPECT_TRUE(Event(211, 0, 1));
    EXPECT_EQ(Count(600), 2);
    EXPECT_TRUE(g->gen.gameOver);
}
