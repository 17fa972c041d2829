// The statistics over a game really played: the rules engine counts the moves of a Klondike deal
// played with the mouse, and a lost game is recorded, and counted as played, from its 8th move on.

#include <string>

#include "engine/core/EngFile.h"
#include "rules/GenClass.h"
#include "screens/players/Score.h"
#include "screens/players/ScoreRulesGen.h"
#include "screens/players/Stats.h"
#include "tests/screens/players/ScoresTestSupport.h"
#include "tests/support/FakeGame.h"
#include "tests/support/InstantAnim.h"

namespace
{
class StatsPlayTest : public ScoresTestBase
{
protected:
    void SetUp() override
    {
        ScoresTestBase::SetUp();
        m_world.SetAnim(&m_anim);
        g = m_world.MakeEngine("KLON");
        GenClass::SetLayoutFilePath((std::string(CORVELLA_SOURCE_DIR) + "/data/layouts/0110.txt").c_str());
    }
    void TearDown() override
    {
        GenClass::SetLayoutFilePath(nullptr);
        ScoresTestBase::TearDown();
    }

    // A new deal whose table holds only a red six on a black seven (tableau 3) and another black
    // seven (tableau 4).
    void NewDeal()
    {
        g->StartNewGameWithSeed(7, 1);
        m_anim.FinishAllAnimations();
        m_world.EmptyTable();
        _Gen &live = g->gen;
        live.tableaus[3].AddNewCard(1, CARDS_SUIT_SPADES, 7, 0, 1);
        live.tableaus[3].AddNewCard(1, CARDS_SUIT_HEARTS, 6, 0, 1);
        live.tableaus[4].AddNewCard(1, CARDS_SUIT_CLUBS, 7, 0, 1);
        live.tableaus[3].UpdateAll(1);
        live.tableaus[4].UpdateAll(1);
    }
    // The pointer over the top card of a tableau (near its upper edge) at window point (px, 200).
    void PointAtTop(int t, float px)
    {
        CardGroup *pile = &g->gen.tableaus[t];
        const Card &top = pile->card[pile->num_cards - 1];
        g->pointerTableX = pile->position.x + top.position.x;
        g->pointerTableY = pile->position.y + top.position.y + 0.45f * g->cards->GetCardHeight();
        g->MouseMove(px, 200);
    }
    // Drags the six from the seven it lies on onto the other seven.
    void DragTheSix()
    {
        const int from = g->gen.tableaus[3].num_cards == 2 ? 3 : 4, to = 7 - from;
        PointAtTop(from, 300);
        g->MouseButtonEvent(0, 1, 0, 0, 0, nullptr);
        PointAtTop(to, 380);
        g->MouseButtonEvent(0, 0, 0, 0, 0, nullptr);
        m_anim.FinishAllAnimations();
        ASSERT_EQ(g->gen.tableaus[to].num_cards, 2);
    }
    unsigned StaSize()
    {
        const std::string path = m_folder.File("Alice.sta");
        return EngFileExists(path.c_str(), false) ? EngFileGetFileSize(path.c_str(), false) : 0;
    }

    FakeGame m_world;
    InstantAnim m_anim{&m_world};
    GenClass *g = nullptr;
};
} // namespace

TEST_F(StatsPlayTest, ALostGameOfEightMovesIsRecordedOneOfSevenIsNot)
{
    struct Case
    {
        int drags;
        bool recorded;
    };
    const Case cases[] = {{7, false}, {8, true}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.drags);
        NewDeal();
        for (int i = 0; i < c.drags; i++)
            DragTheSix();
        ScoreRulesGen rules(g, nullptr);
        ASSERT_EQ(rules.MoveCount(), c.drags);
        Score score(&rules, &m_host);
        Stats stats(&rules, &m_host, &score);
        const int played = m_host.played;
        const unsigned size = StaSize();
        stats.AddCurrentGame(0, 1, 0);
        EXPECT_EQ(rules.StatsState(), 1);
        EXPECT_EQ(m_host.played, played + (c.recorded ? 1 : 0));
        EXPECT_EQ(StaSize() > size, c.recorded);
    }
}
