/*
 * Plays games through Stats on the rules and host objects of the fixture and checks what reaches
 * the player's .sta file: one header, then one encrypted block a game. The same calls also pass
 * results on to Score, so several tests watch both saves. Results are read back as totals per day,
 * from which the last tests build the pie and the history graph. A game counts once, which
 * stats_state on the rules keeps track of, so a test must reset it before each new game. Saves can
 * also be held until a frame ends or made to fail by a limit on file sizes.
 */
#include "screens/players/Stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngFile.h"
#include "engine/core/EngFrameChanges.h"
#include "screens/players/Score.h"
#include "screens/players/ScoresRecords.h"
#include "screens/players/StatsFigures.h"
#include "tests/screens/players/ScoresTestSupport.h"

namespace
{
// Score and Stats get pointers to the rules and host of the base class, so a test changes the
// game, the date, the time or the score by setting a field there; the next AddCurrentGame sees it.
class StatsTest : public ScoresTestBase
{
protected:
    std::string StaPath() { return m_folder.File("Alice.sta"); }
    unsigned StaSize() { return EngFileGetFileSize(StaPath().c_str(), false); }

    // A new game of the current kind, played for moves moves.
    void NewGame(int moves)
    {
        // State 0 means not yet counted. Left at 1 or 2 from the game before, the next result
        // would be taken as a repeat and not recorded.
        m_rules.stats_state = 0;
        m_rules.moves = moves;
    }
    void Win(int moves = 20)
    {
        NewGame(moves);
        m_stats.AddCurrentGame(1, 0, 0);
    }
    void Lose(int moves = 20)
    {
        NewGame(moves);
        m_stats.AddCurrentGame(0, 1, 0);
    }
    // Records one game dated days before today.
    void PlayDaysAgo(int days, bool won, unsigned tenths = 100)
    {
        // The host's date is moved back for one game and restored afterwards, while the time set
        // here stays for later games. Stepping one day at a time leaves month ends to the engine:
        // 30 days before 20 June is 21 May.
        _EngMiscDate saved = m_host.today, d = m_host.today;
        for (int i = 0; i < days; i++)
            EngMiscGetPreviousDay(&d);
        m_host.today = d;
        m_host.time = tenths;
        won ? Win() : Lose();
        m_host.today = saved;
    }

    Score m_score{&m_rules, &m_host};
    Stats m_stats{&m_rules, &m_host, &m_score};
};
} // namespace

TEST_F(StatsTest, TheFileGrowsByOneBlockAGame)
{
    Win(3); // a won game always counts
    // The header takes 32 bytes and each game 96, so the file has 128 bytes after one game and 224
    // after two.
    EXPECT_EQ(StaSize(), 32u + 96u);
    EXPECT_EQ(m_host.played, 1);
    // A counted win leaves state 2, a loss state 1.
    EXPECT_EQ(m_rules.stats_state, 2);
    Lose(8);
    EXPECT_EQ(StaSize(), 32u + 2 * 96u);
    EXPECT_EQ(m_rules.stats_state, 1);
    // A loss of 8 moves was recorded above and one of 7 is not, so the limit lies between them.
    // The win of 3 moves shows that it holds for losses only.
    Lose(7); // too few moves: state set, nothing recorded
    EXPECT_EQ(StaSize(), 32u + 2 * 96u);
    EXPECT_EQ(m_rules.stats_state, 1);
    EXPECT_EQ(m_host.played, 2);
    EXPECT_TRUE(m_stats.CheckFileOk());

    // The record: today's date, the won flag, the time in hundredths and the game key.
    EngFile file;
    ASSERT_TRUE(file.OpenForReading(StaPath().c_str(), false, true));
    unsigned char header[STATS_HEADER_SIZE], record[STATS_RECORD_SIZE];
    // Header and records are encrypted as separate blocks, so they must be read one by one, in
    // file order and at their exact sizes.
    ASSERT_TRUE(EngEncryptionReadFromOpenFileAndDecrypt(&file, header, sizeof(header)));
    EXPECT_EQ(ScoresRecordGetI32(header), 0x4089999A);
    ASSERT_TRUE(EngEncryptionReadFromOpenFileAndDecrypt(&file, record, sizeof(record)));
    // The first record is the win. Its year takes four bytes, month and day one byte each, and the
    // won flag sits at offset 6; the time starts at offset 8 and the key at offset 12.
    EXPECT_EQ(ScoresRecordGetI32(record), 2026);
    EXPECT_EQ(record[4], 6);
    EXPECT_EQ(record[5], 20);
    EXPECT_EQ(record[6], 1);
    EXPECT_EQ(ScoresRecordGetI32(record + 8), 12000);
    EXPECT_STREQ(reinterpret_cast<char *>(record + 12), "_Klondike_");
}

namespace
{
// The save handler is a plain function pointer and cannot carry a test object, so the messages go
// to a variable of the file.
std::vector<std::string> stats_told;
void StatsTold(const char *text)
{
    stats_told.emplace_back(text);
}

// Runs f with files limited to 64 bytes, as on a full disk, the failed saves told to stats_told.
void OnAFullDisk(const std::function<void()> &f)
{
    struct rlimit limit, small = {64, 64};
    // A failed assertion here leaves only this helper, before f has run; the calling test goes on.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit is lowered. A process without privileges cannot raise its hard limit
    // again, so lowering that too would keep the small limit for all later tests.
    small.rlim_max = limit.rlim_max;
    // SIGXFSZ ends the process by default. When it is ignored, the write that passes the limit
    // fails with an error instead, which is the failure the save code has to handle.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    stats_told.clear();
    EngFileSetFailedSaveHandler(&StatsTold);
    if (setrlimit(RLIMIT_FSIZE, &small) == 0)
        f();
    else
        ADD_FAILURE() << "no limit on the files' size";
    // Limit, signal and handler are put back whether or not f ran, as all three belong to the
    // whole process.
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, previous);
    EngFileSetFailedSaveHandler(nullptr);
}

std::vector<std::string> FilesIn(const std::string &folder)
{
    std::vector<std::string> names;
    // Each entry joins path and size, so a new, missing or grown file changes the list. A change
    // of content at equal size does not show, which is why the full disk test also compares bytes.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            names.push_back(entry.path().string() + " " + std::to_string(entry.file_size()));
    // The directory iterator gives no fixed order; without sorting, two equal folders could
    // compare as different.
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST_F(StatsTest, AWonGameWhoseStatisticsAndScoreCannotBeWrittenIsToldAndKeepsTheOldFiles)
{
    m_host.score = 400;
    Win(30);
    const std::vector<std::string> before = FilesIn(m_folder.Path());
    std::string sta;
    {
        EngFile file;
        ASSERT_TRUE(file.OpenForReading(StaPath().c_str(), false, true));
        sta.resize(file.GetSize());
        // The raw encrypted bytes are kept, not the decrypted records, so that even a rewrite with
        // the same content would be noticed if its bytes differed.
        ASSERT_TRUE(file.Read(sta.data(), (unsigned)sta.size(), true));
    }
    OnAFullDisk([this] {
        m_host.score = 500;
        // The statistics file already has 128 bytes, twice the limit of 64, so a version with this
        // game added cannot be written.
        Win(25);
    });
    EXPECT_EQ(FilesIn(m_folder.Path()), before) << "no file changed and none was left behind";
    std::string after(sta.size(), 0);
    {
        EngFile file;
        ASSERT_TRUE(file.OpenForReading(StaPath().c_str(), false, true));
        ASSERT_TRUE(file.Read(after.data(), (unsigned)after.size(), true));
    }
    EXPECT_EQ(after, sta);
    ASSERT_EQ(stats_told.size(), 2u);
    std::vector<std::string> what;
    for (const std::string &one : stats_told)
    {
        // The first line of a message names what was not saved; the system's reason follows after
        // the line break.
        what.push_back(one.substr(0, one.find('\n')));
        EXPECT_NE(one.find("File too large"), std::string::npos) << one;
    }
    // Sorted because the test does not fix which of the two saves is tried first.
    std::sort(what.begin(), what.end());
    EXPECT_EQ(what, (std::vector<std::string>{"Could not save the score table.", "Could not save the statistics."}));
}

TEST_F(StatsTest, AGameLeftForANewDealReachesTheDiskOnceTheDealsFrameIsDone)
{
    // A new deal holds the saves for its first frame: the game left is counted at once, and its
    // statistics and its score are written when the frame is done; a failure then is told as
    // before.
    m_host.score = 400;
    Win(30);
    const std::vector<std::string> before = FilesIn(m_folder.Path());
    const unsigned sta = StaSize();
    // From here until EngAfterFrameRun the saves wait. Without the hold, the loss below would be
    // written at once.
    EngAfterFrameHold();
    m_host.score = 300;
    Lose(20);
    // The state and the count of played games do not wait for the disk, so a second report within
    // the frame is already known as a repeat.
    EXPECT_EQ(m_rules.stats_state, 1);
    EXPECT_EQ(m_host.played, 2);
    EXPECT_EQ(FilesIn(m_folder.Path()), before) << "nothing written before the frame";
    EngAfterFrameRun();
    // The held loss of 20 moves adds one block of 96 bytes.
    EXPECT_EQ(StaSize(), sta + 96u);
    std::vector<std::string> after = FilesIn(m_folder.Path());
    EXPECT_NE(after, before);
    EXPECT_EQ(after.size(), before.size()) << "the two files written, nothing left beside them";

    OnAFullDisk([this] {
        EngAfterFrameHold();
        m_host.score = 200;
        Lose(20);
        EXPECT_TRUE(stats_told.empty()) << "nothing written, nothing told before the frame";
        // The held saves run here, so this call has to stay inside the limited section. After it
        // the limit is lifted and the writes would succeed.
        EngAfterFrameRun();
    });
    EXPECT_EQ(FilesIn(m_folder.Path()), after);
    std::vector<std::string> what;
    for (const std::string &one : stats_told)
        what.push_back(one.substr(0, one.find('\n')));
    std::sort(what.begin(), what.end());
    EXPECT_EQ(what, (std::vector<std::string>{"Could not save the score table.", "Could not save the statistics."}));
}

TEST_F(StatsTest, TutorialGamesAndMissingPlayersAreNotRecorded)
{
    m_rules.tutorial = true;
    Win();
    Lose();
    // The file is not even created, as a header without records would already make it exist.
    EXPECT_FALSE(EngFileExists(StaPath().c_str(), false));
    m_rules.tutorial = false;
    m_host.loaded = false;
    Win();
    EXPECT_FALSE(EngFileExists(StaPath().c_str(), false));
    EXPECT_TRUE(LogHas("User not loaded"));
}

TEST_F(StatsTest, AGameIsRecordedOnce)
{
    Win();
    // The state is still 2 from the win, so the repeat is refused and logged with its won and lost
    // flags.
    m_stats.AddCurrentGame(1, 0, 0);
    EXPECT_TRUE(LogHas("Game already added to stats (1,0)"));
    // A won game then left: no loss is recorded, now or at a later report.
    DebugClearLogs(0);
    m_stats.AddCurrentGame(0, 1, 0);
    m_stats.AddCurrentGame(0, 1, 0);
    EXPECT_EQ(StaSize(), 32u + 96u);
    EXPECT_EQ(m_rules.stats_state, 2);
    EXPECT_FALSE(LogHas("already added"));

    // Lose starts a new game with state 0, so this loss counts and only the report after it is a
    // repeat.
    Lose();
    m_stats.AddCurrentGame(0, 1, 0);
    EXPECT_TRUE(LogHas("Game already added to stats (0,1)"));
    EXPECT_EQ(StaSize(), 32u + 2 * 96u);
    // A game cannot be both won and lost; these flags are refused as a parameter error.
    m_stats.AddCurrentGame(1, 1, 0);
    EXPECT_TRUE(LogHas("Parameter Error"));
}

TEST_F(StatsTest, WinsAndCountedLossesAlsoGoToTheLocalScores)
{
    m_host.score = 400;
    Win();
    m_host.score = 300;
    Lose(1); // a loss of one move adds no score
    m_host.score = 200;
    // Two scores remain, the win and this loss. Two moves are enough here, though the statistics
    // left out a loss of 7.
    Lose(2);
    ASSERT_TRUE(m_score.ReadCurrentGameScores());
    EXPECT_EQ(m_score.GetNumScores(), 2);
}

TEST_F(StatsTest, ABadFileIsReplacedAndABadRecordSkipped)
{
    FILE *f = fopen(StaPath().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("not a statistics file at all, not at all", f);
    fclose(f);
    // The check does more than answer: it deletes a file it does not accept, so the next game
    // starts a new one.
    EXPECT_FALSE(m_stats.CheckFileOk());
    EXPECT_FALSE(EngFileExists(StaPath().c_str(), false));

    PlayDaysAgo(2, true);
    PlayDaysAgo(0, false);
    // Damage the month of the first record: it is skipped, the other one kept.
    {
        // The file is put together again from a new header, a won record with month 13 and the two
        // real records behind it.
        std::string bytes, plain;
        StatsRecordPutHeader(plain, STATS_VERSION);
        ASSERT_TRUE(ScoresRecordAppendEncrypted(bytes, plain));
        _StatsGameRecord r = {};
        r.date = {2026, 13, 1};
        r.won = 1;
        snprintf(r.key, sizeof(r.key), "_Klondike_");
        plain.clear();
        StatsRecordPut(plain, r);
        ASSERT_TRUE(ScoresRecordAppendEncrypted(bytes, plain));
        std::string old;
        EngFile file;
        ASSERT_TRUE(file.OpenForReading(StaPath().c_str(), false, true));
        old.resize(file.GetSize());
        ASSERT_TRUE(file.Read(old.data(), (unsigned)old.size(), true));
        file.Close();
        // The old records can be moved as raw bytes because each block is encrypted on its own;
        // only the 32 bytes of the old header are cut off.
        bytes += old.substr(32);
        ASSERT_TRUE(EngFileOpenWriteAndClose(StaPath().c_str(), false, bytes.data(), (unsigned)bytes.size()));
    }
    EXPECT_EQ(m_stats.GetPrevDaysStatsForCurGame(), 2);
    EXPECT_TRUE(EngFileExists(StaPath().c_str(), false));
    int played = 0, won = 0;
    // A range of -1 takes in all days. Had the bad record counted, the result would be 3 played
    // and 2 won.
    m_stats.GetPlayedAndWonForDays(0, -1, &played, &won);
    EXPECT_EQ(played, 2);
    EXPECT_EQ(won, 1);
}

TEST_F(StatsTest, PerDayTotals)
{
    EXPECT_EQ(m_stats.GetPrevDaysStatsForCurGame(), 0);
    EXPECT_EQ(m_stats.GetNumDays(), 0);
    PlayDaysAgo(0, true, 300);
    // This count includes today, so a single game today gives 1, while the number of previous days
    // stays 0.
    EXPECT_EQ(m_stats.GetNumberOfDaysSinceStartForCurGame(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(m_stats.GetPrevDaysStatsForCurGame(), 0);
    EXPECT_EQ(m_stats.GetNumDays(), 1);

    PlayDaysAgo(0, false, 100);
    PlayDaysAgo(10, true, 500); // 10 June
    m_rules.SetGame("GAPS");    // another game's records are not counted
    PlayDaysAgo(30, true);
    m_rules.SetGame("KLON");
    int year = 0, month = 0, day = 0;
    // From 10 June to 20 June is 10 days back and 11 days with both ends. The other game's record
    // of 30 days ago would have given 31.
    EXPECT_EQ(m_stats.GetNumberOfDaysSinceStartForCurGame(&year, &month, &day), 11);
    EXPECT_EQ(day, 10);
    EXPECT_EQ(month, 6);
    EXPECT_EQ(m_stats.GetPrevDaysStatsForCurGame(), 10);
    int played = 0, won = 0, time = 0;
    m_stats.GetDayStats(0, 0, &played, &won, &time);
    EXPECT_EQ(played, 2);
    EXPECT_EQ(won, 1);
    // The two games of today took 300 and 100 tenths of a second, added up and stored as 4000
    // hundredths.
    EXPECT_EQ(time, 4000);
    m_stats.GetDayStats(0, 10, &played, &won, &time);
    EXPECT_EQ(played, 1);
    EXPECT_EQ(time, 5000);
    m_stats.GetPlayedAndWonForDays(0, 7, &played, &won); // today and the 7 days before
    EXPECT_EQ(played, 2);
    m_stats.GetPlayedAndWonForDays(0, 365, &played, &won);
    EXPECT_EQ(played, 3);
    EXPECT_EQ(won, 2);
    // The zero must be written by the call, as played still holds 3 from the line before.
    m_stats.GetPlayedAndWonForDays(5, 365, &played, &won); // no such game
    EXPECT_EQ(played, 0);

    // A record dated after today is skipped.
    m_host.today = {2026, 6, 25};
    // Recorded on 25 June and read on 20 June, this game lies five days ahead and has no place
    // among the past days.
    PlayDaysAgo(0, true);
    m_host.today = {2026, 6, 20};
    EXPECT_EQ(m_stats.GetPrevDaysStatsForCurGame(), 10);
    EXPECT_TRUE(LogHas("Could not find date"));
    m_stats.FreeDayStats();
    EXPECT_EQ(m_stats.GetNumDays(), 0);
}

TEST_F(StatsTest, ResettingOneGameKeepsTheOthersInTheirOrder)
{
    PlayDaysAgo(3, true);
    m_rules.SetGame("GAPS");
    PlayDaysAgo(2, true);
    m_rules.SetGame("KLON");
    PlayDaysAgo(1, false);
    m_rules.SetGame("GAPS");
    PlayDaysAgo(0, false);
    m_rules.SetGame("KLON");
    m_stats.ResetThisGame();
    // Two of the four records belong to the game that is reset, so two blocks stay behind the
    // header.
    EXPECT_EQ(StaSize(), 32u + 2 * 96u);
    EXPECT_FALSE(EngFileExists(m_folder.File("Alice.stb").c_str(), false));
    EXPECT_EQ(m_stats.GetPrevDaysStatsForCurGame(), 0);
    m_rules.SetGame("GAPS");
    EXPECT_EQ(m_stats.GetPrevDaysStatsForCurGame(), 2);
    int played = 0, won = 0;
    m_stats.GetPlayedAndWonForDays(0, -1, &played, &won);
    EXPECT_EQ(played, 2);
    EXPECT_EQ(won, 1);

    m_stats.DeleteStatsFile();
    EXPECT_FALSE(EngFileExists(StaPath().c_str(), false));
}

// --- The figures of the statistics screen ---

TEST(StatsFigures, PiePercentagesAreRoundedEachOnTheirOwn)
{
    struct Case
    {
        int won, played, won_percent, lost_percent;
    };
    // One win in 8 is 12.5 and 87.5 percent, given as 12 and 87: halves go down and the sum is 99.
    // No games at all give 0 and 0 without a division.
    const Case cases[] = {{1, 8, 12, 87}, {2, 3, 67, 33}, {0, 0, 0, 0}, {5, 5, 100, 0}};
    for (const Case &c : cases)
    {
        // Both start at -1, so an expected 0 can only come from the call.
        int w = -1, l = -1;
        StatsPiePercentages(c.won, c.played, &w, &l);
        EXPECT_EQ(w, c.won_percent) << c.won << "/" << c.played;
        EXPECT_EQ(l, c.lost_percent) << c.won << "/" << c.played;
    }
    EXPECT_EQ(StatsPieRangeDays(0), -1);
    EXPECT_EQ(StatsPieRangeDays(2), 7);
    EXPECT_EQ(StatsPieRangeDays(9), 365);
    EXPECT_EQ(StatsDayAverageTime(3, 1000), 333u);
    EXPECT_EQ(StatsDayAverageTime(0, 1000), 0u);
}

TEST_F(StatsTest, TheHistoryGraph)
{
    // Nothing before today: no graph and no range to choose.
    PlayDaysAgo(0, true);
    int oldest = m_stats.GetPrevDaysStatsForCurGame();
    StatsGraph g = StatsBuildGraph(&m_stats, 0, oldest, 0, false);
    EXPECT_FALSE(g.shown);
    EXPECT_FALSE(g.range_enabled);

    // Oldest record 5 days ago: the 7-day range is longer than the history, all days give 6 points.
    PlayDaysAgo(5, false);
    PlayDaysAgo(2, true);
    oldest = m_stats.GetPrevDaysStatsForCurGame();
    ASSERT_EQ(oldest, 5);
    EXPECT_FALSE(StatsBuildGraph(&m_stats, 0, oldest, 1, false).shown);
    // Range 0 takes all days. The last argument chooses the values: false plots the percentage
    // won, true the average time.
    g = StatsBuildGraph(&m_stats, 0, oldest, 0, false);
    ASSERT_TRUE(g.shown);
    // The loss 5 days ago gives 0, repeated for two days without games; the win 2 days ago gives
    // 100, repeated yesterday and followed by today's win.
    EXPECT_EQ(g.points, (std::vector<float>{0, 0, 0, 100, 100, 100}));
    EXPECT_EQ(g.maximum, 100.0f);

    // A year of data in the 365-day range: 30 points, days without games repeat the last value.
    PlayDaysAgo(365, true, 600);
    oldest = m_stats.GetPrevDaysStatsForCurGame();
    ASSERT_EQ(oldest, 365);
    // A history of exactly 365 days is enough for this range. Its oldest game took 600 tenths, so
    // the first point is 6000 hundredths and also the highest.
    g = StatsBuildGraph(&m_stats, 0, oldest, 3, true);
    ASSERT_TRUE(g.shown);
    EXPECT_EQ(g.points.size(), 30u);
    EXPECT_EQ(g.points.front(), 6000.0f);
    EXPECT_EQ(g.maximum, 6000.0f);
    EXPECT_FALSE(g.first_day_empty);
}
