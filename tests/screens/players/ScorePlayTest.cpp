// The running score over tables really dealt by the rules engine: what it counts and that a new deal
// starts from its own table.

#include <string>

#include "rules/GenClass.h"
#include "screens/players/Score.h"
#include "screens/players/ScoreRulesGen.h"
#include "tests/screens/players/ScoresTestSupport.h"
#include "tests/support/FakeGame.h"
#include "tests/support/InstantAnim.h"

namespace
{
class ScorePlayTest : public ScoresTestBase
{
protected:
    void SetUp() override
    {
        ScoresTestBase::SetUp();
        m_world.SetAnim(&m_anim);
        GenClass::SetLayoutFilePath((std::string(CORVELLA_SOURCE_DIR) + "/data/layouts/0110.txt").c_str());
    }
    void TearDown() override
    {
        GenClass::SetLayoutFilePath(nullptr);
        ScoresTestBase::TearDown();
    }
    FakeGame m_world;
    InstantAnim m_anim{&m_world};
};
} // namespace

// A Klondike table with an ace on its foundation and a red six on a black seven scores 50 for the
// ace and 25 for the pair, less a point a second, never below 0; the next deal starts again from
// its own table, whatever the last one held.
TEST_F(ScorePlayTest, TheRunningScoreCountsTheTableInPlayAndANewDealStartsFromItsOwn)
{
    GenClass *g = m_world.MakeEngine("KLON");
    ScoreRulesGen rules(g, nullptr);
    Score score(&rules, &m_host);
    struct Case
    {
        unsigned tenths;
        int expected;
    };
    const Case cases[] = {{0, 75}, {99, 66}, {740, 1}, {760, 0}, {36000, 0}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.tenths);
        g->StartNewGameWithSeed(7, 1);
        m_anim.FinishAllAnimations();
        m_world.EmptyTable();
        _Gen &live = g->gen;
        live.foundations[0].AddNewCard(1, CARDS_SUIT_SPADES, 1, 0, 1);
        live.tableaus[3].AddNewCard(1, CARDS_SUIT_SPADES, 7, 0, 1);
        live.tableaus[3].AddNewCard(1, CARDS_SUIT_HEARTS, 6, 0, 1);
        live.tableaus[4].AddNewCard(1, CARDS_SUIT_CLUBS, 7, 0, 1);
        m_host.time = c.tenths;
        score.CalculateCurrentScore();
        EXPECT_EQ(m_host.score, c.expected);
        EXPECT_STREQ(score.GetScoreStr(), std::to_string(c.expected).c_str());

        // The next deal, its clock at 0: its own table holds no foundation card and no pair.
        g->StartNewGameWithSeed(8 + (int)c.tenths, 1);
        m_anim.FinishAllAnimations();
        m_host.time = 0;
        score.ResetCurrentScore();
        EXPECT_EQ(m_host.score, 0);
        EXPECT_STREQ(score.GetScoreStr(), "0");
    }
}
