// The statistics view built on the real toolkit and driven by its input: the pie's counts and
// percentages for fixture histories, the graph's points by range and kind, the reset
// questions, and a screenshot.

#include "engine/core/EngFile.h"
#include "records/GameIds.h"
#include "tests/screens/players/ScreensTestSupport.h"
#include "mwin/MWinGraph.h"

using namespace screens_test;

namespace
{
class StatsScreenTest : public ScreensTest
{
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        // The view dates its graph from the system's today: the history is recorded from it too.
        EngMiscGetCurrentDate(&m_host.today);
        m_user.GetUserOptions()->statsTimes1 = 0;
        m_user.GetUserOptions()->statsTimes2 = 0;
        m_user.GetUserOptions()->statsGraph = 0;
    }
    // Records one game of the current kind dated days before today.
    void Play(int days_ago, bool won, unsigned tenths = 600)
    {
        _EngMiscDate saved = m_host.today, d = m_host.today;
        for (int i = 0; i < days_ago; i++)
            EngMiscGetPreviousDay(&d);
        m_host.today = d;
        m_host.time = tenths;
        m_rules.stats_state = 0;
        m_rules.moves = 20;
        m_stats.AddCurrentGame(won ? 1 : 0, won ? 0 : 1, 0);
        m_host.today = saved;
    }
    MWinButton *Button(const char *id) { return Control("Stats", id); }
    std::string Text(const char *id) { return Button(id)->GetTextP() ? Button(id)->GetTextP() : ""; }
};
} // namespace

TEST_F(StatsScreenTest, ThePieShowsCountsAndPercentagesRoundedEachOnItsOwn)
{
    struct Case
    {
        int won, lost;
        const char *won_perc, *lost_perc;
    } cases[] = {
        {2, 1, "(67%)", "(33%)"},
        {1, 7, "(12%)", "(87%)"}, // 12.5 and 87.5 both round toward zero
        {0, 0, "", ""},
    };
    for (const Case &c : cases)
    {
        m_stats.DeleteStatsFile();
        for (int i = 0; i < c.won; i++)
            Play(0, true);
        for (int i = 0; i < c.lost; i++)
            Play(0, false);
        Start(KIV_SCREEN_STATS);
        EXPECT_EQ(Text("WonNum"), std::to_string(c.won));
        EXPECT_EQ(Text("LostNum"), std::to_string(c.lost));
        EXPECT_EQ(Text("TotalNum"), std::to_string(c.won + c.lost));
        EXPECT_EQ(Text("WonPerc"), c.won_perc);
        EXPECT_EQ(Text("LostPerc"), c.lost_perc);
        EXPECT_FALSE(Button("PieNoDataText")->IsShown());
        EXPECT_FALSE(Button("TempBg")->IsShown());
        MWinButton *pie = m_stats_cc->GetPie();
        ASSERT_NE(pie, nullptr);
        EXPECT_EQ(pie->GetType(), MWIN_BUTTON_PIE) << "the toolkit's pie control";
        float rx = 0, ry = 0, fraction = 0;
        ASSERT_TRUE(pie->PieGetLayer(0, &rx, &ry, &fraction)) << "the pie was built";
        if (c.won + c.lost > 0)
        {
            EXPECT_FLOAT_EQ(pie->PieGetPart(), (float)c.won);
            EXPECT_FLOAT_EQ(pie->PieGetTotal(), (float)(c.won + c.lost));
            EXPECT_FLOAT_EQ(fraction, (float)c.won / (float)(c.won + c.lost)) << "the won sector as drawn";
            EXPECT_FLOAT_EQ(pie->GetAlpha(), 0.7f);
            EXPECT_FLOAT_EQ(pie->PieGetColour(0)[1], 0.8f) << "won is green";
            EXPECT_FLOAT_EQ(pie->PieGetColour(1)[0], 0.8f) << "lost is red";
        }
        else
        {
            EXPECT_FLOAT_EQ(pie->PieGetPart(), 0.5f) << "a grey half-and-half pie";
            EXPECT_FLOAT_EQ(fraction, 0.5f);
            EXPECT_FLOAT_EQ(pie->PieGetColour(0)[0], pie->PieGetColour(1)[0]);
            EXPECT_FLOAT_EQ(pie->GetAlpha(), 1.0f);
            EXPECT_FALSE(Button("Graph")->IsShown());
            EXPECT_TRUE(Button("GraphNoDataText")->IsShown());
        }
        m_screens->End(1);
    }
}

TEST_F(StatsScreenTest, ThePieRangeChoiceCountsOnlyTheChosenDays)
{
    Play(0, true);
    Play(3, false);
    Play(20, true);
    Play(100, false);
    Start(KIV_SCREEN_STATS);
    EXPECT_EQ(Text("TotalNum"), "4") << "all days";
    struct Case
    {
        int entry;
        const char *total, *won;
    } cases[] = {{1, "1", "1"}, {2, "2", "1"}, {3, "3", "2"}, {4, "4", "2"}, {0, "4", "2"}};
    for (const Case &c : cases)
    {
        Choose(Button("PieSet"), c.entry, 5);
        EXPECT_EQ(m_user.GetUserOptions()->statsTimes1, c.entry) << "the choice writes the option";
        EXPECT_EQ(Text("TotalNum"), c.total) << "entry " << c.entry;
        EXPECT_EQ(Text("WonNum"), c.won) << "entry " << c.entry;
    }
}

TEST_F(StatsScreenTest, TheGraphNeedsAHistoryAsLongAsItsRange)
{
    // Today only: the pie is filled, the graph is empty and its range cannot be chosen.
    Play(0, true);
    Start(KIV_SCREEN_STATS);
    EXPECT_EQ(m_stats_cc->GetDayIndex(), 0);
    EXPECT_EQ(Text("TotalNum"), "1");
    EXPECT_FALSE(Button("Graph")->IsShown());
    EXPECT_TRUE(Button("GraphNoDataText")->IsShown());
    EXPECT_FALSE(Button("GraphSet")->IsEnabled());
    m_screens->End(1);

    // The oldest record 5 days ago: all days gives 6 points, the 7-day range is longer than
    // the history.
    Play(5, false);
    Play(2, true);
    Start(KIV_SCREEN_STATS);
    EXPECT_EQ(m_stats_cc->GetDayIndex(), 5);
    EXPECT_TRUE(Button("GraphSet")->IsEnabled());
    EXPECT_TRUE(Button("Graph")->IsShown());
    MWinGraph *graph = m_stats_cc->GetGraph();
    ASSERT_NE(graph, nullptr) << "the toolkit's graph control";
    ASSERT_EQ(graph->GetMarkCount(), 6);
    // Day 5 lost (0%), days 4 and 3 repeat it, day 2 won (100%), day 1 repeats, today won.
    const double expected[6] = {0, 0, 0, 100, 100, 100};
    for (int i = 0; i < 6; i++)
        EXPECT_DOUBLE_EQ(graph->GetMarkValue(i), expected[i]) << i;
    EXPECT_STREQ(graph->GetText(0), "100%");
    EXPECT_STREQ(graph->GetText(1), "0%");
    // The percentage scale is always 0 to 100: a 100 % day lies at the top of the graph, a 0 %
    // day on its base.
    float px = 0, top = 0, bottom = 0;
    ASSERT_TRUE(graph->GetPoint(5, &px, &top));
    ASSERT_TRUE(graph->GetPoint(0, &px, &bottom));
    EXPECT_FLOAT_EQ(top, graph->GetScreenAreaP()->y);
    EXPECT_FLOAT_EQ(bottom, graph->GetBase());

    Choose(Button("GraphSet"), 1, 4);
    EXPECT_EQ(m_user.GetUserOptions()->statsTimes2, 1);
    EXPECT_FALSE(Button("Graph")->IsShown());
    EXPECT_TRUE(Button("GraphNoDataText")->IsShown());
    EXPECT_TRUE(Button("GraphSet")->IsEnabled()) << "another range can still be chosen";

    // The times graph: the average time of each day, its top the longest, as a clock time.
    Choose(Button("GraphSet"), 0, 4);
    Click(Button("GraphTimes"));
    EXPECT_EQ(m_user.GetUserOptions()->statsGraph, 1);
    EXPECT_EQ(Text("WonLostHistoryText"), "Average Time History");
    ASSERT_EQ(graph->GetMarkCount(), 6);
    EXPECT_DOUBLE_EQ(graph->GetMarkValue(0), 6000.0) << "hundredths of a second";
    EXPECT_STREQ(graph->GetText(0), "0:01:00");
    EXPECT_STREQ(graph->GetText(1), "0:00");
    Click(Button("GraphPercs"));
    EXPECT_EQ(m_user.GetUserOptions()->statsGraph, 0);
    EXPECT_EQ(Text("WonLostHistoryText"), "Percentage Won History");
    // The pie is drawn won green and lost red, the graph's line reaches its top.
    const images_test::Frame f = Draw("stats.png");
    ASSERT_EQ(f.width, 640);
    int green = 0, red = 0;
    for (int y = 150; y < 206; y++)
        for (int x = 290; x < 348; x++)
        {
            green += f.Green(x, y) > f.Red(x, y) + 40;
            red += f.Red(x, y) > f.Green(x, y) + 40;
        }
    EXPECT_GT(green, red) << "2 won of 3";
    EXPECT_GT(red, 100);
    int line = 0;
    for (int y = 296; y < 306; y++)
        for (int x = 500; x < 565; x++)
            line += f.Green(x, y) > 60;
    EXPECT_GT(line, 30) << "the 100% part of the line";
}

TEST_F(StatsScreenTest, ResetAsksWhatToResetAndKeepsEverythingWhenCancelled)
{
    struct Case
    {
        bool all_games;
        bool confirm;
        const char *total;  // of this game afterwards
        bool file_kept;
    } cases[] = {
        {false, false, "3", true},
        {false, true, "0", true}, // the other game's record stays
        {true, false, "3", true},
        {true, true, "0", false},
    };
    for (const Case &c : cases)
    {
        m_stats.DeleteStatsFile();
        m_rules.SetGame("GAPS");
        Play(0, true);
        m_rules.SetGame("KLON");
        Play(0, true);
        Play(1, false);
        Play(2, true);
        Start(KIV_SCREEN_STATS);
        EXPECT_EQ(Text("TotalNum"), "3");
        Click(Button("Reset"));
        AnswerResetQuestion("Do you want to reset the statistics of this game or of all games?",
                            "The statistics of every game will be deleted. Continue?", c.all_games, c.confirm);
        EXPECT_EQ(Text("TotalNum"), c.total) << "the view was refreshed";
        char path[STATS_PATH_SIZE];
        ASSERT_NE(m_stats.GetFilename(path, 1), nullptr);
        EXPECT_EQ(EngFileExists(path, 0) != 0, c.file_kept);
        if (c.file_kept && !c.all_games && c.confirm)
        {
            m_rules.SetGame("GAPS");
            m_stats.GetPrevDaysStatsForCurGame();
            int played = 0, won = 0;
            m_stats.GetPlayedAndWonForDays(m_rules.current, -1, &played, &won);
            EXPECT_EQ(played, 1) << "the other game's statistics stay";
            m_rules.SetGame("KLON");
        }
        m_screens->End(1);
    }
}
