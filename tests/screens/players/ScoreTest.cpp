#include "screens/players/Score.h"

#include <filesystem>
#include <sys/stat.h>

#include "engine/core/EngFile.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMemory.h"
#include "screens/players/ScoresRecords.h"
#include "tests/screens/players/ScoresTestSupport.h"

namespace
{
// Builds one table entry with defaults that make it an ordinary won game at normal speed. The time
// is in tenths of a second, and speed_code is the game speed plus 1, so the default 1 stands for
// speed 0 and 2 for speed 1.
_ScoresScore Entry(int score, int time, const char *name, int year = 2026, int month = 6, int day = 20,
                   int speed_code = 1, const char *country = "GB")
{
    // Zeroing first matters: deal_number and chosen_deal are not set below, and tests that need
    // them set them on the returned entry.
    _ScoresScore s = {};
    s.score = score;
    s.time = time;
    s.date = {(unsigned)year, (char)month, (char)day};
    s.user_id = 7;
    // snprintf cuts a text that is too long for its field and still ends it with a zero, so an
    // entry can't carry an unterminated name or country.
    snprintf(s.name, sizeof(s.name), "%s", name);
    snprintf(s.country_code, sizeof(s.country_code), "%s", country);
    s.speed_code = (EngInt8)speed_code;
    s.won = 1;
    return s;
}

class ScoreTest : public ScoresTestBase
{
protected:
    // Worked out on each call, because the game's file name changes when a test picks another
    // game.
    std::string TablePath() { return ScoresFolder() + "/" + m_rules.GameFilename() + ".sco"; }

    // Writes a table file of the given version from entries (6.02: the older 124-byte entries).
    void WriteTable(const std::vector<_ScoresScore> &entries, float version = SCORES_LOCAL_VERSION,
                    const char *name = nullptr)
    {
        // The folder has to exist before the file is opened for writing; creating it again when it
        // is already there does no harm.
        std::filesystem::create_directories(ScoresFolder());
        std::string bytes, plain;
        // The plain header is the 4-byte version followed by the name padded with zeros to 64
        // bytes, 68 in all. Another name than the current game's gives a file whose path and
        // header disagree.
        ScoresRecordPutFloat(plain, version);
        std::string n = name ? name : m_rules.GameFilename();
        n.resize(64, '\0');
        plain += n;
        // The header and every entry are encrypted as separate blocks, each 16 bytes longer than
        // its plain form: 68 becomes 84, 132 becomes 148. That lets a reader lose one block and
        // keep those before it. A failed ASSERT leaves this helper but not the test that called
        // it.
        ASSERT_TRUE(ScoresRecordAppendEncrypted(bytes, plain));
        for (size_t i = 0; i < entries.size(); i++)
        {
            plain.clear();
            ScoresRecordPutLocalEntry(plain, entries[i]);
            // The older entry is the current one without bytes 8 to 15, which leaves 124 of 132
            // bytes. Score and time come before the gap, so they keep their places, while all
            // later fields move up by 8.
            if (version != SCORES_LOCAL_VERSION)
                plain.erase(8, 8); // no deal number and no fourth value
            ASSERT_TRUE(ScoresRecordAppendEncrypted(bytes, plain));
        }
        ASSERT_TRUE(EngFileOpenWriteAndClose(TablePath().c_str(), false, bytes.data(), (unsigned)bytes.size()));
    }

    // Finishes a game as won with the given score and a time in tenths, 600 being one minute. The
    // score goes straight into the host and nothing is calculated, so a test can pick the exact
    // value that lands in the table.
    void Win(int score, unsigned time = 600)
    {
        m_host.score = score;
        m_host.time = time;
        m_score.AddWonGameScore();
    }

    // Holds pointers to the base fixture's rules and host. As members of the base they are built
    // before this one and destroyed after it.
    Score m_score{&m_rules, &m_host};
};
} // namespace

// --- Scoring ---

TEST_F(ScoreTest, TheDefaultSystemCountsFoundationCardsLessUndosTimeAndNoMoves)
{
    // A code with no scoring system of its own, so the default one applies.
    m_rules.SetGame("ZZZZ");
    m_rules.foundations = {5, 3};
    m_rules.undos = 2;
    m_rules.cheat_undos = 1;
    m_rules.no_moves = 3;
    m_host.time = 1234; // 123 whole seconds
    m_score.CalculateCurrentScore();
    // 400 for eight cards, less 40 for two undos, 100 for the undo that reveals a card, 123 for
    // the time and 6 for three quick moves without a target, gives 131.
    EXPECT_EQ(m_host.score, 8 * 50 - 2 * 20 - 100 - 123 - 3 * 2);
    EXPECT_STREQ(m_score.GetScoreStr(), "131");

    // Fifty undos cost 1000 against 400 for the cards; the result stops at 0 instead of going
    // negative.
    m_rules.undos = 50; // far below zero
    m_score.CalculateCurrentScore();
    EXPECT_EQ(m_host.score, 0);
    EXPECT_STREQ(m_score.GetScoreStr(), "0");
}

TEST_F(ScoreTest, NothingIsRecomputedWhileTheScoreIsFrozen)
{
    m_rules.foundations = {4};
    m_host.time = 0;
    // Without the freeze four foundation cards at time 0 would give 200, so a score still at 77
    // shows that the calculation was skipped, not that it came to the same value.
    m_host.score = 77;
    m_rules.frozen = true;
    m_score.CalculateCurrentScore();
    EXPECT_EQ(m_host.score, 77);
}

TEST_F(ScoreTest, KlondikeCountsFaceUpRunsOfAlternateColours)
{
    // The arguments of Put are pile, suit and rank after the first flag. Suits 0 and 2 are red, 1
    // and 3 black, so each step down the pile can be judged by colour as well as by rank.
    m_rules.SetGame("KLON");
    m_host.time = 0;
    m_rules.foundations = {4};
    m_rules.Put(true, 0, 0, 9, false); // face down: not counted
    m_rules.Put(true, 0, 1, 13);       // black king
    m_rules.Put(true, 0, 0, 12);       // red queen: counts
    m_rules.Put(true, 0, 3, 11);       // black jack: counts
    m_rules.Put(true, 0, 1, 10);       // black ten: same colour, no
    m_rules.Put(true, 1, 2, 5);        // a single card: rule 1 needs two
    m_score.CalculateCurrentScore();
    // The queen on the king and the jack on the queen earn 25 each. The ten follows in rank but is
    // black on black, and neither the face-down nine nor the lone five forms a pair, so the total
    // is 200 + 50.
    EXPECT_EQ(m_host.score, 4 * 50 + 2 * 25);
    m_rules.cheat_undos = 1;
    m_score.CalculateCurrentScore();
    EXPECT_EQ(m_host.score, 250 - 100);
}

TEST_F(ScoreTest, GapsCountsEachCardInPlaceFromItsRowStart)
{
    m_rules.SetGame("GAPS");
    m_host.time = 0;
    // The 52 places form four rows of 13, so place 13 is the start of row 1 and place 14 the one
    // after it.
    m_rules.tableaus.resize(52);
    m_rules.Put(true, 0, 0, 2);  // row 0: 2, 3 of hearts in place, then a 5
    m_rules.Put(true, 1, 0, 3);
    m_rules.Put(true, 2, 0, 5);
    m_rules.Put(true, 13, 1, 2); // row 1: 2 of spades
    m_rules.Put(true, 14, 0, 3); // wrong suit for the row
    m_rules.foundations = {3};   // foundation cards are worth nothing in Gaps
    m_rules.cheat_undos = 1;     // and cheat undos are not told apart
    m_score.CalculateCurrentScore();
    // Counting runs from the row start and needs rank and suit to fit: the 2 and 3 of row 0 and
    // the 2 of row 1 make three cards. The 5 stands where a 4 belongs, and the 3 of hearts stands
    // in a row begun by spades.
    EXPECT_EQ(m_host.score, 3 * 50);
    m_rules.undos = 1;
    m_score.CalculateCurrentScore();
    // A plain undo costs 100 here, not the 20 of the default system.
    EXPECT_EQ(m_host.score, 150 - 100);
}

TEST_F(ScoreTest, CustomBonusGamesAddTheRulesEnginesBonus)
{
    // Each case gives the rules a bonus of 300 and two foundation cards. An expected score without
    // an extra 100 for those cards shows that the bonus replaces the count of foundation cards.
    struct Case
    {
        const char *code;
        _ScoreCustomBonus bonus;
        int undos;
        unsigned time;
        int expected; // bonus 300, two foundation cards
    };
    const Case cases[] = {
        {"TRPE", SCORE_BONUS_TRIPEAKS, 1, 0, 300 - 100},
        {"CLOC", SCORE_BONUS_CLOCK, 3, 0, 300},           // undos cost nothing
        {"POSH", SCORE_BONUS_POKER, 1, 6000, 300 - 100},  // no time penalty
        {"ACCO", SCORE_BONUS_SHORTER_TABLEAU, 0, 100, 300 - 10},
        {"BARO", SCORE_BONUS_CARDS_REMOVED, 0, 0, 300},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.code);
        m_rules.SetGame(c.code);
        m_rules.foundations = {2};
        m_rules.bonus[c.bonus] = 300;
        m_rules.undos = c.undos;
        m_host.time = c.time;
        m_score.CalculateCurrentScore();
        // The bonus kind is checked apart from the score, since the right total alone wouldn't say
        // which kind the game's system requested.
        EXPECT_EQ(m_rules.asked_bonus, c.bonus);
        // Time counts in whole seconds where it counts at all: 100 tenths cost ACCO 10 points,
        // while 6000 tenths cost POSH nothing.
        EXPECT_EQ(m_host.score, c.expected);
    }
}

TEST_F(ScoreTest, TheScoringSystemsOfSomeGames)
{
    _ScoreSystem s;
    m_rules.SetGame("SPID");
    m_score.GetScoringSystem(&s);
    // Two rules can apply to one game. The numbers are those CheckTableauFanRule takes; the -1
    // expected for GRCL below stands for no rule, and a check against it yields 0.
    EXPECT_EQ(s.first_rule, 2);
    EXPECT_EQ(s.second_rule, 6);
    m_rules.SetGame("GRCL");
    m_score.GetScoringSystem(&s);
    EXPECT_EQ(s.start_deduction, 120);
    EXPECT_EQ(s.first_rule, -1);
    m_rules.SetGame("COLR");
    m_score.GetScoringSystem(&s);
    EXPECT_EQ(s.penalty_per_no_move, 0);
    EXPECT_EQ(s.penalty_per_cheat_undo, 50);
}

TEST_F(ScoreTest, RuleChecks)
{
    // Suits 0 and 2 are both red, so hearts_jack shares the queen's suit while red_jack shares
    // just its colour. That difference separates rule 2 from rules 3 and 5.
    Card red_queen(nullptr, 1, 0, 12, 0), black_jack(nullptr, 1, 1, 11, 0), red_jack(nullptr, 1, 2, 11, 0),
        hearts_jack(nullptr, 1, 0, 11, 0), red_ten(nullptr, 1, 0, 10, 0);
    struct Case
    {
        int rule;
        Card *lower, *upper;
        int expected;
    };
    // Against the red queen, rule 1 wants the other colour, rule 2 the same suit, rule 3 accepts
    // the other red suit and rule 5 refuses the same suit. Rule 6 accepts the black jack but
    // refuses the ten, which is two ranks down. A missing upper card and rule -1 both yield 0.
    const Case cases[] = {
        {1, &red_queen, &black_jack, 1}, {1, &red_queen, &red_jack, 0},  {2, &red_queen, &hearts_jack, 1},
        {2, &red_queen, &red_jack, 0},   {3, &red_queen, &red_jack, 1},  {5, &red_queen, &red_jack, 1},
        {5, &red_queen, &hearts_jack, 0}, {6, &red_queen, &black_jack, 1}, {6, &red_queen, &red_ten, 0},
        {1, &red_queen, nullptr, 0},     {-1, &red_queen, &black_jack, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(m_score.CheckTableauFanRule(c.rule, 1, 0, c.lower, c.upper), c.expected) << "rule " << c.rule;
    // An unknown rule number counts as no match and leaves a line in the log, so a wrong entry in
    // a scoring system shows up without stopping the game.
    EXPECT_EQ(m_score.CheckTableauFanRule(7, 1, 0, &red_queen, &black_jack), 0);
    EXPECT_TRUE(LogHas("Unknow rule 7"));
}

// --- The table ---

TEST_F(ScoreTest, SortIsByScoreThenTimeThenNameDescending)
{
    // Three entries share the score 100 so that the later keys decide: the shorter time comes
    // first, and with equal times the later name in the alphabet, Bert ahead of Anna.
    std::vector<_ScoresScore> v = {Entry(100, 50, "Anna"), Entry(100, 50, "Bert"), Entry(100, 40, "Anna"),
                                   Entry(200, 90, "Cleo")};
    std::stable_sort(v.begin(), v.end(), ScoresCompareForSort);
    EXPECT_EQ(v[0].score, 200);
    EXPECT_EQ(v[1].time, 40);
    EXPECT_STREQ(v[2].name, "Bert");
    EXPECT_STREQ(v[3].name, "Anna");
}

TEST_F(ScoreTest, AWonGameIsWrittenAsAHeaderAndOneBlockAnEntry)
{
    Win(500);
    ASSERT_EQ(m_score.GetNumScores(), 1);
    // One header block of 84 bytes and one entry block of 148. The second win adds 148 more, so
    // the file is rewritten with both entries and not just the latest.
    EXPECT_EQ(EngFileGetFileSize(TablePath().c_str(), false), 84u + 148u);
    Win(700);
    EXPECT_EQ(EngFileGetFileSize(TablePath().c_str(), false), 84u + 2 * 148u);

    EngFile file;
    ASSERT_TRUE(file.OpenForReading(TablePath().c_str(), false, true));
    // The blocks must be read in file order and with their plain sizes, since each read takes up
    // the next encrypted block.
    unsigned char header[SCORES_LOCAL_HEADER_SIZE], entry[SCORES_LOCAL_ENTRY_SIZE];
    ASSERT_TRUE(EngEncryptionReadFromOpenFileAndDecrypt(&file, header, sizeof(header)));
    EXPECT_EQ(ScoresRecordGetI32(header), 0x40D051EC); // the float 6.51
    EXPECT_STREQ(reinterpret_cast<char *>(header + 4), "Klondike");
    ASSERT_TRUE(EngEncryptionReadFromOpenFileAndDecrypt(&file, entry, sizeof(entry)));
    EXPECT_EQ(ScoresRecordGetI32(entry), 700); // sorted: the best first
    EXPECT_EQ(ScoresRecordGetI32(entry + 8), 1234);
    EXPECT_EQ(entry[16], 1);                    // won
    EXPECT_EQ(entry[18], 1);                    // speed 0 + 1
    EXPECT_EQ(ScoresRecordGetI32(entry + 20), 2026);
    EXPECT_EQ(ScoresRecordGetI32(entry + 28), 7);
    EXPECT_STREQ(reinterpret_cast<char *>(entry + 32), "Alice");
    EXPECT_STREQ(reinterpret_cast<char *>(entry + 66), "GB");

    const _ScoresScore *last = m_score.GetLastAddedScore(true);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->score, 700);
    // The second win scored more than the first, so it sorted to the top and its index is 0, not
    // 1.
    EXPECT_EQ(m_score.GetLastAddedIndex(), 0);
    // Reading back marks the entry equal to the last added one.
    ASSERT_TRUE(m_score.ReadCurrentGameScores());
    EXPECT_EQ(m_score.GetScores()[0].mark, 1);
    EXPECT_EQ(m_score.GetScores()[1].mark, 0);
}

TEST_F(ScoreTest, GamesThatAreNotAdded)
{
    struct Case
    {
        const char *what;
        int score;
        unsigned time;
        bool tutorial, implausible, lost;
        int moves;
    };
    // Each case breaks one condition and keeps the others good, so a file that appears points to
    // the condition that failed. Being lost is no bar by itself: a lost game with one move is
    // refused, but one with two moves is kept further down.
    const Case cases[] = {
        {"tutorial", 500, 600, true, false, false, 10},  {"score 0", 0, 600, false, false, false, 10},
        {"time 0", 500, 0, false, false, false, 10},     {"too high", 200001, 600, false, false, false, 10},
        {"implausible", 500, 600, false, true, false, 10}, {"lost, one move", 500, 600, false, false, true, 1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        m_rules.tutorial = c.tutorial;
        m_rules.implausible = c.implausible;
        m_rules.moves = c.moves;
        m_host.score = c.score;
        m_host.time = c.time;
        if (c.lost)
            m_score.AddLostGameScore();
        else
            m_score.AddWonGameScore();
        // No case writes a table, so the file must be absent after every one, and an earlier case
        // can't hide a later one.
        EXPECT_FALSE(EngFileExists(TablePath().c_str(), false));
    }
    m_rules.tutorial = m_rules.implausible = false;
    m_rules.moves = 2;
    m_host.score = 300;
    m_host.time = 50;
    m_score.AddLostGameScore();
    ASSERT_EQ(m_score.GetNumScores(), 1);
    // The lost game is stored in the same table as won ones and is told apart by this field.
    EXPECT_EQ(m_score.GetScores()[0].won, 0);
}

TEST_F(ScoreTest, AFullTableTakesANewScoreOnlyWhenItBeatsTheLowest)
{
    // A hundred entries from 1000 to 1099, all of another player, because a win also prunes the
    // player's own weaker entries and would otherwise make room in the table.
    std::vector<_ScoresScore> full;
    for (int i = 0; i < 100; i++)
        full.push_back(Entry(1000 + i, 100, "Other", 2026, 6, 20, 1, "FR"));
    WriteTable(full);
    Win(5);
    ASSERT_EQ(m_score.GetNumScores(), 100);
    // The file was written lowest first; reading sorted it, so the last place holds 1000. The
    // refused score of 5 leaves no last added entry behind.
    EXPECT_EQ(m_score.GetScores()[99].score, 1000);
    EXPECT_EQ(m_score.GetLastAddedScore(false), nullptr);

    Win(1050);
    ASSERT_EQ(m_score.GetNumScores(), 100);
    EXPECT_EQ(m_score.GetScores()[99].score, 1001); // the lowest went
    // Another player already has 1050 in a shorter time, so the new entry sorts just behind it.
    // Checking the name as well proves that the index points to the new one.
    EXPECT_EQ(m_score.GetScores()[m_score.GetLastAddedIndex()].score, 1050);
    EXPECT_STREQ(m_score.GetScores()[m_score.GetLastAddedIndex()].name, "Alice");
}

TEST_F(ScoreTest, ReadingChecksTheFile)
{
    // Exactly the header: an empty table that stays.
    WriteTable({});
    EXPECT_TRUE(m_score.ReadCurrentGameScores());
    EXPECT_EQ(m_score.GetNumScores(), 0);
    EXPECT_TRUE(EngFileExists(TablePath().c_str(), false));

    // Another game's table is deleted.
    WriteTable({Entry(10, 10, "Bob")}, SCORES_LOCAL_VERSION, "Spider");
    // The file lies at this game's path but its header names another game, and that alone is
    // enough to refuse and delete it.
    EXPECT_FALSE(m_score.ReadCurrentGameScores());
    EXPECT_FALSE(EngFileExists(TablePath().c_str(), false));
    EXPECT_TRUE(LogHas("Score file invalid - deleted"));

    // A bad entry is skipped; the others stay, and so does the file.
    _ScoresScore bad = Entry(30, 10, "Bad");
    // Month 13 makes the entry unusable while its block still decrypts, so reading can go on with
    // the next one.
    bad.date.month = 13;
    WriteTable({Entry(10, 10, "Bob"), bad, Entry(20, 10, "Cleo")});
    EXPECT_TRUE(m_score.ReadCurrentGameScores());
    ASSERT_EQ(m_score.GetNumScores(), 2);
    // Of the two that are left, the 20 written last comes first, so the entries are sorted after
    // the bad one is dropped.
    EXPECT_EQ(m_score.GetScores()[0].score, 20);
    EXPECT_TRUE(EngFileExists(TablePath().c_str(), false));

    // A cut-off last block keeps what came before it.
    WriteTable({Entry(10, 10, "Bob"), Entry(20, 10, "Cleo")});
    // The second entry needs 148 bytes and has 100 left, so it can't be decrypted, while the first
    // block is whole.
    std::filesystem::resize_file(TablePath(), 84 + 148 + 100);
    EXPECT_TRUE(m_score.ReadCurrentGameScores());
    EXPECT_EQ(m_score.GetNumScores(), 1);
}

TEST_F(ScoreTest, AnOlderTableIsReadAndWrittenBackInTheNewForm)
{
    _ScoresScore old = Entry(321, 99, "Bob");
    // Set to show that it is lost: the older form has no place for it, so it must read back as 0.
    old.deal_number = 555;
    WriteTable({old}, SCORES_LOCAL_VERSION_602);
    EXPECT_EQ(EngFileGetFileSize(TablePath().c_str(), false), 84u + 140u);
    ASSERT_TRUE(m_score.ReadCurrentGameScores());
    ASSERT_EQ(m_score.GetNumScores(), 1);
    EXPECT_EQ(m_score.GetScores()[0].score, 321);
    EXPECT_EQ(m_score.GetScores()[0].deal_number, 0u);
    EXPECT_STREQ(m_score.GetScores()[0].name, "Bob");
    // The date lies behind the 8 missing bytes, so a right day shows that the later fields were
    // put back in their places.
    EXPECT_EQ(m_score.GetScores()[0].date.day, 20);
    ASSERT_TRUE(m_score.WriteToFile());
    EXPECT_EQ(EngFileGetFileSize(TablePath().c_str(), false), 84u + 148u);
}

TEST_F(ScoreTest, ATableThatCannotBeWrittenIsReported)
{
    // The folder makes opening the file for writing fail on its own path, whatever rights the test
    // runs with.
    std::filesystem::create_directories(TablePath()); // a folder where the file should be
    Win(500);
    EXPECT_TRUE(LogHas("Could not write the score file"));
    EXPECT_FALSE(m_score.WriteToFile());
}

TEST_F(ScoreTest, ThePlayersOwnWeakerEntriesArePruned)
{
    struct Case
    {
        int today_day;
        std::vector<int> kept; // scores that stay
    };
    // The player's best entry, 900, stays, and so do weaker ones of the last days. The 500 of 5
    // June is three days old on 8 June and stays, but fifteen days old on 20 June and goes. The
    // 200 and 100 are older and go in both cases; Bob's 300 is not the player's and is left alone.
    const Case cases[] = {{20, {900, 400, 300}}, {8, {900, 500, 400, 300}}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.today_day);
        m_host.today = {2026, 6, (char)c.today_day};
        WriteTable({Entry(900, 10, "Alice", 2026, 6, 2), Entry(500, 10, "Alice", 2026, 6, 5),
                    Entry(400, 10, "Alice", 2026, 6, 15), Entry(300, 10, "Bob", 2026, 6, 1),
                    Entry(200, 10, "Alice", 2026, 5, 30), Entry(100, 10, "Alice", 2025, 7, 1)});
        // Pruning happens while a win is added. The new entry of 50 is left out of the list below,
        // so the comparison covers just the entries that came from the file.
        Win(50);
        std::vector<int> scores;
        for (int i = 0; i < m_score.GetNumScores(); i++)
            if (m_score.GetScores()[i].score != 50)
                scores.push_back(m_score.GetScores()[i].score);
        EXPECT_EQ(scores, c.kept);
    }
}

TEST_F(ScoreTest, RangeSubsetsAndTheBestScoresOfThePlayer)
{
    // Today is Saturday 20 June 2026.
    WriteTable({Entry(600, 10, "Alice", 2026, 6, 19), Entry(500, 10, "Alice", 2026, 6, 1),
                Entry(400, 10, "Bob", 2026, 1, 5), Entry(300, 10, "Alice", 2025, 12, 31),
                Entry(800, 10, "Alice", 2026, 6, 19, 2), Entry(700, 10, "Alice", 2026, 6, 20, 1, "FR")});
    ASSERT_TRUE(m_score.ReadCurrentGameScores());
    const struct
    {
        int range, expected;
    } cases[] = {{SCORES_RANGE_ALL, 5}, {SCORES_RANGE_YEAR, 4}, {SCORES_RANGE_MONTH, 3}, {SCORES_RANGE_WEEK, 2}};
    // At speed 0 the 800 drops out. The 31 December entry then leaves with the year, Bob's of
    // January with the month and the one of 1 June with the week, giving 5, 4, 3 and 2. The call's
    // result says whether the subset holds anything.
    for (const auto &c : cases)
    {
        EXPECT_EQ(m_score.GetSubsetForRange(c.range, 0), c.expected > 0);
        EXPECT_EQ(m_score.GetSubsetCount(), c.expected) << "range " << c.range;
    }
    EXPECT_TRUE(m_score.GetSubsetForRange(SCORES_RANGE_WEEK, 1));
    EXPECT_EQ(m_score.GetSubsetCount(), 1);

    // The player's entries are those of the same name and country.
    const _ScoresScore *best = m_score.GetUsersBestScoreForCurrentGame();
    ASSERT_NE(best, nullptr);
    // The best over the whole game looks at both speeds, so the 800 played at speed 1 wins.
    EXPECT_EQ(best->score, 800);
    best = m_score.GetUsersBestScoreForCurrentGameAndRange(SCORES_RANGE_MONTH);
    ASSERT_NE(best, nullptr);
    // The 700 is higher and also from this month, but its country is FR, so it counts as somebody
    // else's.
    EXPECT_EQ(best->score, 600); // speed 0 only
    m_host.loaded = false;
    EXPECT_EQ(m_score.GetUsersBestScoreForCurrentGame(), nullptr);
    EXPECT_TRUE(LogHas("User not loaded."));
}

TEST_F(ScoreTest, DeletingThePlayersScores)
{
    _ScoresScore chosen = Entry(650, 10, "Alice");
    // Marks the one entry that the chosen-deal removal may take.
    chosen.chosen_deal = 1;
    WriteTable({Entry(600, 10, "Alice"), chosen, Entry(500, 10, "Bob"), Entry(400, 10, "Alice", 2026, 6, 1, 1, "FR")});
    // With 0 nothing is removed; with 1 the player's marked entry goes and the unmarked ones stay.
    // Reading the file again after each call shows what was really written.
    m_score.DeleteUsersChosenDealScores(0);
    ASSERT_TRUE(m_score.ReadCurrentGameScores());
    EXPECT_EQ(m_score.GetNumScores(), 4);
    m_score.DeleteUsersChosenDealScores(1);
    ASSERT_TRUE(m_score.ReadCurrentGameScores());
    EXPECT_EQ(m_score.GetNumScores(), 3);
    m_score.DeleteUsersScoresForAllGames();
    ASSERT_TRUE(m_score.ReadCurrentGameScores());
    ASSERT_EQ(m_score.GetNumScores(), 2);
    // Bob's entry and the one of the Alice from FR survive, since name and country both have to
    // match for a removal.
    EXPECT_STREQ(m_score.GetScores()[0].name, "Bob");
    EXPECT_EQ(m_rules.current, 0);
}

TEST_F(ScoreTest, TheScoringSystemIsDescribedInTheLanguageTexts)
{
    const std::string root = std::string(CORVELLA_SOURCE_DIR) + "/data/texts/";
    // The texts have to be loaded in this order, with the extra folders added before the finishing
    // call; the chain stops at the first step that fails.
    ASSERT_TRUE(EngLanguagesInit((root + "Texts").c_str(), nullptr, true) &&
                EngLanguagesInitAddExtraTextsPath((root + "CommonTexts").c_str()) &&
                EngLanguagesInitAddExtraTextsPath((root + "CardsTexts").c_str()) && EngLanguagesInitFinished());
    m_rules.SetGame("KLON");
    m_rules.tableaus.resize(7);
    // The text follows the scoring system line by line, so an item that costs nothing gets no
    // line: CLOC below has no undo lines because undos are free there.
    EXPECT_STREQ(m_score.GetScoringSystemDescription(),
                 "Every card on a foundation: +50\n\n"
                 "For cards built down in alternate colours in the tableau: +25\n\n"
                 "Every second of play: -1\n\n"
                 "Every normal undo: -20\n\n"
                 "Every undo that reveals a card: -100\n\n"
                 "Every quick move that finds no place for its cards: -2");
    m_rules.SetGame("CLOC");
    m_rules.tableaus.clear();
    m_rules.fans.resize(13);
    EXPECT_STREQ(m_score.GetScoringSystemDescription(),
                 "\nEvery hour completed: +100\n\n"
                 "Every second of play: -1\n\n"
                 "Every quick move that finds no place for its cards: -2");
    EXPECT_STREQ(Score::GetRangeShortName(2), "This week");
    // The language texts are shared by the whole program, so they are released here and don't
    // reach the next test.
    EngLanguagesFreeAll();
}
