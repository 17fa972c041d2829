/*
 * Tests the online score list, from its date arithmetic up to whole downloads. A ScoresMain built
 * by Make is fed in one of three ways: a reply text through Interpret, a cache file through
 * UpdateIfNeeded, or a transfer from a loopback stub through Update and Poll. A list that is taken
 * in also goes to the cache file, which the cache test loads, damages and loads again. The clock
 * is m_now, so a test moves time by hand. The last test goes through Score instead.
 */
#include "screens/players/ScoresMain.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/EngFile.h"
#include "screens/players/Score.h"
#include "screens/players/ScoresRecords.h"
#include "tests/fixtures/scorestub/ScoreServiceStub.h"
#include "tests/screens/players/ScoresTestSupport.h"

namespace
{
class ScoresMainTest : public ScoresTestBase
{
protected:
    void SetUp() override
    {
        ScoresTestBase::SetUp();
        ASSERT_TRUE(CurlInterface_InitCurl());
    }
    void TearDown() override
    {
        // m_main goes first, while curl is still up, because it may hold a transfer that is still
        // running.
        m_main.reset();
        CurlInterface_ExitCurl();
        ScoresTestBase::TearDown();
    }
    void Make(bool auto_download = true, int timeout = 15)
    {
        // A second call replaces the object, so the new one starts without scores in memory. The
        // lambda reads m_now at each call, so changing m_now moves the object's clock.
        m_main = std::make_unique<ScoresMain>([this] { return m_now; }, timeout);
        ASSERT_TRUE(m_main->Setup(SCORES_PROGRAM_GAME, 600, 100, 625079, 1, nullptr, auto_download, 60));
    }
    // Polls as the scores screen does, for at most about ten seconds.
    char Poll(int *result, char *message, unsigned size)
    {
        // 0 means that the update is still running, so a 0 returned from here means that the time
        // ran out.
        char finished = 0;
        for (int i = 0; i < 1000 && finished == 0; i++)
        {
            finished = m_main->IsUpdateFinished(result, message, size);
            if (finished == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return finished;
    }
    char Interpret(const std::string &reply, int *result, char *message = nullptr,
                   unsigned size = 0)
    {
        return m_main->InterpretReply(reply.c_str(), (int)reply.size(), result, message, size);
    }

    double m_now = 100.0;
    std::unique_ptr<ScoresMain> m_main;
};

std::string Line(const std::string &text)
{
    return text + "\n";
}
} // namespace

// --- Dates ---

TEST(ScoresMainDates, WeekNumbersAtTheYearsEdges)
{
    struct Case
    {
        unsigned year;
        int month, day, day_of_year, week;
    };
    // The weeks fit day_of_year / 7 + 1 in whole numbers, held at 52: day 6 gives 1, day 7 gives
    // 2, and day 365 would give 53. The March rows check the leap rule for centuries: 1 March is
    // day 61 in 2000 but day 60 in 2100.
    const Case cases[] = {
        {2026, 1, 1, 1, 1},     {2026, 1, 6, 6, 1},       {2026, 1, 7, 7, 2},       {2026, 12, 31, 365, 52},
        {2024, 12, 31, 366, 52}, {2024, 3, 1, 61, 9},     {2100, 3, 1, 60, 9},      {2000, 3, 1, 61, 9},
    };
    for (const Case &c : cases)
    {
        _EngMiscDate d = {c.year, (char)c.month, (char)c.day};
        EXPECT_EQ(ScoresMainGetDatesYearDayNum(&d), c.day_of_year) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(ScoresMainGetDatesWeekNumber(&d), c.week) << c.year << "-" << c.month << "-" << c.day;
    }
    _EngMiscDate bad = {2026, 13, 1};
    EXPECT_EQ(ScoresMainGetDatesYearDayNum(&bad), 0);
    EXPECT_TRUE(LogHas("Invalid month 13."));
}

TEST(ScoresMainDates, RangesOfADateSeenFromToday)
{
    _EngMiscDate today = {2026, 1, 8};
    struct Case
    {
        _EngMiscDate date;
        bool day, week, month, year;
    };
    // Calendar weeks count, not the distance in days: 8 January is in week 8 / 7 + 1 = 2, like the
    // 7th, while the 6th is in week 1. The last two rows share the day of the month with today and
    // still fail on month or year.
    const Case cases[] = {
        {{2026, 1, 8}, true, true, true, true},   {{2026, 1, 7}, false, true, true, true},
        {{2026, 1, 6}, false, false, true, true}, {{2026, 3, 8}, false, false, false, true},
        {{2025, 1, 8}, false, false, false, false},
    };
    for (const Case &c : cases)
    {
        bool day, week, month, year;
        ASSERT_TRUE(ScoresMainGetRangesFromDate(&today, &c.date, &day, &week, &month, &year));
        EXPECT_EQ(day, c.day);
        EXPECT_EQ(week, c.week);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(year, c.year);
    }
    _EngMiscDate old = {1900, 1, 1};
    // The flags start as true to show that a refused date clears them all.
    bool day = true, week = true, month = true, year = true;
    EXPECT_FALSE(ScoresMainGetRangesFromDate(&today, &old, &day, &week, &month, &year));
    EXPECT_FALSE(day || week || month || year);
}

// --- Set numbers, validity, the address ---

TEST(ScoresMainSets, SetNumbersOfGameCodes)
{
    // The code is a base-36 number with its first character lowest, A to Z as 0 to 25 and digits
    // from 26. KLON is 10 + 11 * 36 + 14 * 1296 + 13 * 46656 = 625078. With both flags 0 one is
    // added; the first flag adds 2000000 more, and the second gives the bare number even when the
    // first is set.
    EXPECT_EQ(ScoresMainGetSetNum("KLON", 0, 0), 625079u);
    EXPECT_EQ(ScoresMainGetSetNum("KLON", 1, 0), 2625079u);
    EXPECT_EQ(ScoresMainGetSetNum("KLON", 1, 1), 625078u);
    // The two codes must share a set, although their last characters have different base-36
    // values.
    EXPECT_EQ(ScoresMainGetSetNum("CRQU", 0, 0), ScoresMainGetSetNum("CRQ2", 0, 0));
    EXPECT_EQ(ScoresMainGetSetNum("", 0, 0), 0u);
    EXPECT_EQ(ScoresMainGetSetNum("K0", 0, 1), 10u + 26u * 36u);
}

TEST(ScoresMainChecks, ScoreValidity)
{
    _ScoresScore s = {};
    s.score = 10;
    s.time = 5;
    s.user_id = 3;
    snprintf(s.name, sizeof(s.name), "Ann");
    s.date = {2026, 2, 28};
    s.speed_code = 1;
    EXPECT_TRUE(ScoresMainIsScoreValid(&s, 0));
    // Each copy spoils one field only, so a refusal can be put down to that field.
    _ScoresScore t = s;
    t.score = 0;
    EXPECT_FALSE(ScoresMainIsScoreValid(&t, 0));
    t = s;
    t.mark = 10;
    EXPECT_FALSE(ScoresMainIsScoreValid(&t, 0));
    t = s;
    t.date.day = 29; // 2026 is no leap year
    EXPECT_FALSE(ScoresMainIsScoreValid(&t, 0));
    EXPECT_FALSE(ScoresMainIsScoreValid(nullptr, 0));
}

TEST_F(ScoresMainTest, TheListRequest)
{
    Make();
    EXPECT_FALSE(m_main->BuildUrl()); // no service address: the request fails at once
    EXPECT_FALSE(m_main->Update());
    EXPECT_FALSE(m_main->IsUpdating());
    UseService("http://127.0.0.1:9");
    ASSERT_TRUE(m_main->BuildUrl());
    EXPECT_STREQ(m_main->GetUrl(),
                 "http://127.0.0.1:9/cgi-bin/common/scores/Scores.fcgi?zz=1&gv=600&pr=2&st=625079&ra=1&sp=1&ep=99");
    EXPECT_NE(std::string(m_main->GetCachePath()).find("Scores_2_625079_Y.sco"), std::string::npos);
    // The third argument, 100 in Make, is 0 here, and Setup refuses the parameters.
    EXPECT_FALSE(m_main->Setup(SCORES_PROGRAM_GAME, 600, 0, 1, 1, nullptr, true, 60));
    EXPECT_TRUE(LogHas("Parameter Error"));
}

TEST_F(ScoresMainTest, ARequestThatCannotStartIsNotTriedAgainAtEveryTick)
{
    Make();
    EXPECT_EQ(m_main->UpdateIfNeeded(0), 0); // schedules the first look
    m_now += 1.0;
    DebugClearLogs(0);
    EXPECT_EQ(m_main->UpdateIfNeeded(0), 0); // no service address: fails and is logged
    EXPECT_EQ(LogCount("No high-score service address is set"), 1);
    // Thirty ticks of 0.05 move the clock by 1.5, more than the 1.0 that led to the first try, and
    // still no second attempt may be logged.
    for (int tick = 0; tick < 30; tick++)
    {
        m_now += 0.05;
        EXPECT_EQ(m_main->UpdateIfNeeded(0), 0);
    }
    EXPECT_EQ(LogCount("No high-score service address is set"), 1);
    // The player's own update (forced) still tries at once.
    EXPECT_EQ(m_main->UpdateIfNeeded(1), 0);
    EXPECT_EQ(LogCount("No high-score service address is set"), 2);
}

// --- The reply grammar ---

TEST_F(ScoresMainTest, ScoreLinesAreCheckedFieldByField)
{
    Make();
    // The first line announces a list. The fields after it are score, time, deal number, extra
    // value, user id, name, country, social name, date and platform, parted by spaces, which is
    // why a name cannot contain one.
    std::string reply = "Y \n";
    reply += Line("500 1200 77 0 12 Anna_Maria GB fb 2026-06-01 W");  // taken; '_' is a space
    reply += Line("400 900 5 9 13 Bert UKX - 2026/06/02 Wx");          // UK is GB, any separators
    reply += Line("400 900 5 9 13 Bert QZ - 2026-06-02 W");             // capitals of no country
    reply += Line("400 900 5 9 13 Bert US - 2026-6-2 W");               // date of 8 characters
    reply += Line("400 900 5 9 13 Bert US - 1999-06-02 W");             // before 2000
    reply += Line("300 900 5 9 0 Cleo US - 2026-06-02 W");              // no user id
    reply += Line("300 900 5 9 4 " + std::string(32, 'n') + " US - 2026-06-02 W"); // name too long
    reply += Line("300 900 5 9 4 Dora US -");                            // too few fields
    reply += Line("");                                                   // empty: skipped, parsing goes on
    reply += Line("-5 900 5 9 4 Dora US - 2026-06-02 W");                // negative score
    reply += Line("200 300 1 2 3 Emil DE - 2026-12-31 ?");
    reply += "100 300 1 2 3 Last DE - 2026-12-31 W"; // no line end: not taken
    int result;
    EXPECT_EQ(Interpret(reply, &result), 1);
    EXPECT_EQ(result, ENG_INTERNET_THREAD_READ_DONE);
    // Only Anna, the first Bert and Emil get through. A bad line is dropped on its own and does
    // not fail the reply.
    ASSERT_EQ(m_main->GetNumScores(), 3);
    const _ScoresScore *a = m_main->GetScore(0);
    EXPECT_STREQ(a->name, "Anna Maria");
    EXPECT_EQ(a->deal_number, 77u);
    EXPECT_EQ(a->user_id, 12);
    EXPECT_STREQ(a->social_name, "fb");
    EXPECT_EQ(a->date.month, 6);
    EXPECT_EQ(a->platform, 'W');
    EXPECT_STREQ(m_main->GetScore(1)->country_code, "GB");
    EXPECT_EQ(m_main->GetScore(1)->extra_value, 9u);
    EXPECT_EQ(m_main->GetScore(2)->platform, '?');
    EXPECT_TRUE(LogHas("Invalid line received"));

    // A list that ends at once: empty, cached with count 0.
    EXPECT_EQ(Interpret("Y \n*\n", &result), 1);
    EXPECT_EQ(m_main->GetNumScores(), 0);
    // 22 bytes are the header alone, so the three scores of the earlier list are gone from the
    // file too.
    EXPECT_EQ(EngFileGetFileSize(m_main->GetCachePath(), false), 22u);
}

TEST_F(ScoresMainTest, ServiceAnswersOtherThanAList)
{
    Make();
    struct Case
    {
        const char *reply;
        char finished;
        int result;
        const char *message;
        bool failure;
    };
    // (char)255 says that the update ended without a list; the result tells why. A service message
    // keeps 2, the result of a good read, and so is no failure. A version reply gives -5 when its
    // second number is higher, 601 against 600, but the plain error -4 when both are equal. A lone
    // Y gives -2.
    const Case cases[] = {
        {" M Scores are resting tonight", (char)255, 2, "Scores are resting tonight", false},
        {" X broken", (char)255, -4, "", true},
        {" V 600 601 0", (char)255, -5, "", true},
        {" V 600 600 0", (char)255, -4, "", true},
        {"<html>", (char)255, -4, "", true},
        {"Y", (char)255, -2, "", true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.reply);
        int result;
        char message[SCORES_MAIN_MESSAGE_SIZE] = "old";
        message[0] = 0;
        EXPECT_EQ(Interpret(c.reply, &result, message, sizeof(message)), c.finished);
        EXPECT_EQ(result, c.result);
        EXPECT_STREQ(message, c.message);
        EXPECT_EQ(ScoresMainIsUpdateFailure(c.finished, result), c.failure);
    }
    EXPECT_TRUE(LogHas("Version problem"));
    EXPECT_FALSE(ScoresMainIsUpdateFailure(0, ENG_INTERNET_THREAD_READ_READING));
    EXPECT_FALSE(ScoresMainIsUpdateFailure((char)254, ENG_INTERNET_THREAD_READ_IDLE));
}

// --- The cache ---

TEST_F(ScoresMainTest, AFreshCacheIsUsedAndCheckedLikeAReply)
{
    Make(false);
    int result;
    std::string reply = "Y \n";
    reply += Line("500 1200 77 0 12 Anna GB fb 2026-06-01 W");
    reply += Line("400 1200 77 0 13 Bert GB fb 2026-06-01 W");
    ASSERT_EQ(Interpret(reply, &result), 1);
    const std::string cache = m_main->GetCachePath();
    // Each entry adds 88 bytes to the header.
    EXPECT_EQ(EngFileGetFileSize(cache.c_str(), false), 22u + 2 * 88u);

    Make(false);
    EXPECT_EQ(m_main->UpdateIfNeeded(0), 0); // schedules the first look
    m_now += 1.0;
    EXPECT_EQ(m_main->UpdateIfNeeded(0), 2);
    ASSERT_EQ(m_main->GetNumScores(), 2);
    EXPECT_STREQ(m_main->GetScore(1)->name, "Bert");

    // Damage it: the first entry's texts lose their ends and its month becomes 13.
    std::string bytes;
    {
        EngFile file;
        ASSERT_TRUE(file.OpenForReading(cache.c_str(), false, true));
        bytes.resize(file.GetSize());
        ASSERT_TRUE(file.Read(bytes.data(), (unsigned)bytes.size(), true));
    }
    std::string damaged = bytes;
    // The first entry starts at byte 22, and the loop overwrites its bytes 26 to 80. These 55
    // bytes are name, country and social name with 32, 3 and 20 bytes, so none of them keeps its
    // terminating zero.
    for (int i = 26; i < 81; i++)
        damaged[22 + i] = 'z';
    ASSERT_TRUE(EngFileOpenWriteAndClose(cache.c_str(), false, damaged.data(), (unsigned)damaged.size()));
    Make(false);
    // A forced call needs neither the scheduling call nor a moved clock.
    m_main->UpdateIfNeeded(1);
    ASSERT_EQ(m_main->GetNumScores(), 2);
    // The loader has to put a zero in the last byte of each field, which leaves 31, 2 and 19
    // characters; without it strlen would run on into the next field.
    EXPECT_EQ(strlen(m_main->GetScore(0)->name), 31u);
    EXPECT_EQ(strlen(m_main->GetScore(0)->country_code), 2u);
    EXPECT_EQ(strlen(m_main->GetScore(0)->social_name), 19u);
    // Byte 20 of the entry is the month. With 13 there the entry is left out, while the second one
    // is still loaded.
    damaged[22 + 20] = 13;
    ASSERT_TRUE(EngFileOpenWriteAndClose(cache.c_str(), false, damaged.data(), (unsigned)damaged.size()));
    Make(false);
    EXPECT_EQ(m_main->UpdateIfNeeded(1), 2);
    EXPECT_EQ(m_main->GetNumScores(), 1);

    // A count that is too large makes the cache unusable.
    damaged = bytes;
    // Byte 18 lies in the header and holds the count, 2 until now. The whole file is refused, not
    // just the surplus entries.
    damaged[18] = 100;
    ASSERT_TRUE(EngFileOpenWriteAndClose(cache.c_str(), false, damaged.data(), (unsigned)damaged.size()));
    Make(false);
    EXPECT_EQ(m_main->UpdateIfNeeded(1), 0);
    EXPECT_EQ(m_main->GetNumScores(), 0);
}

// --- Downloads from the loopback service ---

TEST_F(ScoresMainTest, EveryListReplyOfTheServiceMapsToItsResult)
{
    ScoreServiceStub stub;
    ScoreStubEntry e;
    e.name = "Ann Lee";
    stub.SetEntries({e, e});
    UseService(stub.BaseAddress());
    struct Case
    {
        ScoreStubList mode;
        char finished;
        int result;
        int count;
    };
    const Case cases[] = {
        {ScoreStubList::Entries, 1, 2, 2},
        {ScoreStubList::Message, (char)255, 2, 0},
        {ScoreStubList::Error, (char)255, -4, 0},
        {ScoreStubList::Version, (char)255, -5, 0},
        {ScoreStubList::Garbage, (char)255, -4, 0},
        {ScoreStubList::Empty, (char)255, -2, 0},
        {ScoreStubList::Truncated, (char)255, -2, 0},
        {ScoreStubList::Silent, (char)255, -1, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE((int)c.mode);
        stub.SetList(c.mode, "Maintenance");
        // With the default timeout of 15 the Silent case would outlast Poll, which gives up after
        // about ten seconds. A new object for each case also keeps the scores of the first case
        // out of the later counts.
        Make(true, 1);
        ASSERT_TRUE(m_main->Update());
        EXPECT_TRUE(m_main->IsUpdating());
        int result;
        char message[SCORES_MAIN_MESSAGE_SIZE];
        EXPECT_EQ(Poll(&result, message, sizeof(message)), c.finished);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(m_main->GetNumScores(), c.count);
        EXPECT_FALSE(m_main->IsUpdating());
        if (c.mode == ScoreStubList::Message)
        {
            EXPECT_STREQ(message, "Maintenance");
        }
    }
    ASSERT_FALSE(stub.Requests().empty());
    EXPECT_EQ(stub.Requests()[0].method, "GET");
    EXPECT_EQ(stub.Requests()[0].target,
              "/cgi-bin/common/scores/Scores.fcgi?zz=1&gv=600&pr=2&st=625079&ra=1&sp=1&ep=99");

    // Nobody listening.
    UseService("http://127.0.0.1:" + std::to_string(HttpStub::RefusedPort()));
    Make(true, 1);
    ASSERT_TRUE(m_main->Update());
    int result;
    EXPECT_EQ(Poll(&result, nullptr, 0), (char)255);
    EXPECT_TRUE(ScoresMainIsUpdateFailure((char)255, result));
}

TEST_F(ScoresMainTest, TheScoresWorldListOfTheCurrentGame)
{
    ScoreServiceStub stub;
    stub.SetEntries({ScoreStubEntry{}});
    UseService(stub.BaseAddress());
    // The fakes start with the game KLON and range 1, which leads to the set number 625079 used
    // above.
    Score score(&m_rules, &m_host);
    EXPECT_EQ(score.WorldGetNumScores(), 0);
    EXPECT_EQ(score.WorldGetScoresList(), nullptr);
    EXPECT_EQ(score.WorldUpdate(), 1);
    EXPECT_TRUE(score.WorldIsUpdating());
    char finished = 0;
    for (int i = 0; i < 1000 && finished == 0; i++)
    {
        finished = score.WorldIsUpdateFinished();
        if (!finished)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(finished, 1);
    ASSERT_EQ(score.WorldGetNumScores(), 1);
    // A reply line has no field for won, and -1 takes its place.
    EXPECT_EQ(score.WorldGetScoresList()[0].won, -1);
    EXPECT_FALSE(score.WorldLastPollFailed());

    // A service message goes to the scores screen's info line and is no failure.
    stub.SetList(ScoreStubList::Message, "Back soon");
    // The host's clock has not moved since the first update, so this shows that a new download can
    // start at once after WorldStopUpdating.
    score.WorldStopUpdating();
    EXPECT_EQ(score.WorldUpdate(), 1);
    finished = 0;
    for (int i = 0; i < 1000 && finished == 0; i++)
    {
        finished = score.WorldIsUpdateFinished();
        if (!finished)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(finished, (char)255);
    EXPECT_EQ(m_host.info_text, "Back soon");
    EXPECT_FALSE(score.WorldLastPollFailed());

    // After an accepted submission every range's cache of the game goes.
    const std::string cache = ScoresFolder() + "/Scores_2_625079_Y.sco";
    // The file comes from the first download; the later service message did not remove it.
    EXPECT_TRUE(EngFileExists(cache.c_str(), false));
    score.WorldAllScoresForCurrentGameNeedToBeUpdated();
    EXPECT_FALSE(EngFileExists(cache.c_str(), false));
    // The player's chosen range has to be the same afterwards, even if the method visits the
    // others through SetScoresRange.
    EXPECT_EQ(m_host.range, 1);
}
