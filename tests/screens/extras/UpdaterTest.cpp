// The new-version check against a loopback stand-in of the version service: the request, the
// answer's grammar and limits, the 5 s time-out, the weekly rule, and the download into the
// desktop folder through "Download.part" (never overwriting without asking, a safe file name).

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/EngMiscDate.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngSecuritySettings.h"
#include "screens/extras/Updater.h"
#include "tests/fixtures/httpstub/HttpStub.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace
{
// Tests the new-version check and the download against a local HTTP stub, with a home folder made
// for each test. SetUp loads settings that point the updater at the stub, resets the updater's
// global state and installs hooks, so message boxes and questions are recorded here instead of
// shown. A test sets the stub's replies with Answer, calls the updater, and then looks at the
// return value, the recorded boxes, the log and the files on the desktop. The variables below are
// global because the hooks are plain functions without a context.
struct Box
{
    int kind;
    std::string title, text;
};
std::vector<Box> boxes;
std::vector<std::string> questions;
// The answer that the next question gets; SetUp sets it back to no for every test.
char replace_answer = false;

void RecordBox(int kind, const char *title, const char *text)
{
    // Title and text may be null, and a string cannot be built from null, so they are stored as
    // empty.
    boxes.push_back({kind, title ? title : "", text ? text : ""});
}
char AnswerQuestion(const char *text)
{
    questions.push_back(text);
    return replace_answer;
}

std::string Read(const std::string &path)
{
    // A missing file reads as an empty string, so comparing with the expected bytes also proves
    // that the file is there.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class UpdaterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::ofstream(m_home.File("Security.ini")) << "UpdaterAddress=" << m_stub.Url("") << "\n"
                                                   << "UpdaterProgramName=Corvella Solitaire\n";
        // The settings must be loaded before the updater is used, since its service address and
        // program name come from them.
        ASSERT_TRUE(EngSecuritySettingsLoad(m_home.File("Security.ini").c_str()));
        PrefFolderSetup("Corvella Tests", 0, nullptr);
        UpdaterResetForTests();
        // The last argument is the choice made in the answer window: the download tests pass 1 for
        // Download and 0 for closing it.
        UpdaterSetTestHooks(RecordBox, AnswerQuestion, -1);
        // The records outlive a test, so they are emptied here; otherwise the counts of boxes and
        // questions would include earlier tests.
        boxes.clear();
        questions.clear();
        replace_answer = false;
        // This is the Desktop folder under the HOME that the fixture sets, so downloads land
        // inside the test's own folder.
        desktop = m_home.File("Desktop");
        std::filesystem::create_directories(desktop);
    }
    void TearDown() override
    {
        // The hooks and the updater's state are global and must not reach into the next test.
        UpdaterSetTestHooks(nullptr, nullptr, -1);
        UpdaterResetForTests();
        EngSecuritySettingsClear();
    }
    void Answer(const std::string &path, const std::string &body, double silence = 0)
    {
        HttpStubReply reply;
        reply.body = body;
        // The stub keeps silent for this many seconds before it answers, which is how the time-out
        // is provoked.
        reply.silence_before_headers = silence;
        m_stub.Route(path, reply);
    }
    int CheckRequests()
    {
        int n = 0;
        for (const HttpStubRequest &r : m_stub.Requests())
            n += r.target.rfind(UPDATER_CHECK_PATH, 0) == 0;
        return n;
    }
    // The unfinished download lies in the preferences folder and not on the desktop, so an empty
    // desktop alone does not prove that it is gone.
    std::string PartFile() { return PrefFolderGetMainFolderWithFileAppended(UPDATER_PART_FILE); }

    // Keep this order: members are built as they are declared, and the three variables below take
    // their paths from this folder. They are in place before SetUp calls PrefFolderSetup.
    TempFolder m_home{"corvella-updater"};
    ScopedEnv m_home_env{"HOME", m_home.Path().c_str()};
    ScopedEnv m_data_env{"XDG_DATA_HOME", m_home.File("data").c_str()};
    ScopedEnv m_config_env{"XDG_CONFIG_HOME", m_home.File("config").c_str()};
    HttpStub m_stub;
    std::string desktop;
};
} // namespace

TEST_F(UpdaterTest, TheRequestNamesThePlatformProgramTypeAndVersion)
{
    ASSERT_TRUE(UpdaterSetupUrl(UPDATER_PROGRAM_THIS, 6.72f, 0));
    // The version is written with three decimals, 6.72 as 6.720, and the space in the program name
    // becomes %20.
    EXPECT_EQ(std::string(UpdaterGetRequestUrl()),
              m_stub.Url(UPDATER_CHECK_PATH) +
                  "?platform=PC&program=Corvella%20Solitaire&program_type=full&version=6.720");
    LogCapture log;
    // Numbers without a program name are refused with a log line each, whether inside the range of
    // numbers or far outside it.
    EXPECT_FALSE(UpdaterSetupUrl(15, 6.72f, 0));
    EXPECT_FALSE(UpdaterSetupUrl(99, 6.72f, 0));
    EXPECT_EQ(log.Count("Unknown program name"), 2);
    // A version of 0 is accepted; only the program number decides whether the address can be
    // built.
    EXPECT_TRUE(UpdaterSetupUrl(3, 0.0f, 0));
}

TEST_F(UpdaterTest, TheAnswerIsParsedWithinItsLimits)
{
    const std::string link = m_stub.Url("/dl/CorvellaSetup.exe");
    // 17 characters of address and 260 more make 277, which is over the limit for a link.
    const std::string long_link = "http://h.example/" + std::string(260, 'x');
    struct Case
    {
        std::string answer;
        bool ok;
        std::string reply, link, log;
    } cases[] = {
        {"Your version is the newest.", true, "Your version is the newest.", "", ""},
        {" X service error", false, "", "", "Got result < X service error>"},
        {"", false, "", "", "Got result <>"},
        {"Version 6.80 is out. Your version is out of date.\n#DL:<" + link + ">trailing", true,
         "Version 6.80 is out. Your version is out of date.\n", link, ""},
        {"is out of date.#DL:<" + link, true, "is out of date.", link, ""},
        {"is out of date.#DL:<ab/c>", true, "is out of date.", "", ""},
        {"is out of date.#DL:<ab/cd>", true, "is out of date.", "ab/cd", ""},
        {"is out of date.#DL:<" + long_link + ">", true, "is out of date.#DL:<" + long_link + ">", "",
         "Link too long <#DL:<http://h.example/xxx"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.answer);
        // Without the reset, a link found by one row could still be there in a row that expects
        // none.
        UpdaterResetForTests();
        LogCapture log;
        Answer("/check", c.answer);
        EXPECT_EQ((bool)UpdaterReadURL(m_stub.Url("/check").c_str(), false), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(std::string(UpdaterGetReply()), c.reply);
        }
        else
        {
            // The service did answer here, so the error differs from the one for a read that
            // failed.
            EXPECT_STREQ(UpdaterGetErrorText(), "Error returned from the URL");
        }
        EXPECT_EQ(std::string(UpdaterGetDownloadLink()), c.link);
        if (!c.log.empty())
        {
            EXPECT_TRUE(log.Has(c.log.c_str())) << log.All();
        }
    }
    // At most 2047 characters are read: a longer answer is a failed read.
    Answer("/check", std::string(3000, 'a'));
    EXPECT_FALSE(UpdaterReadURL(m_stub.Url("/check").c_str(), false));
    EXPECT_STREQ(UpdaterGetErrorText(), "Could not read result from the URL");
}

TEST_F(UpdaterTest, TheReadGivesUpAfterFiveSeconds)
{
    // Nine seconds of silence lie well beyond the five-second limit, so a read that simply waited
    // would break the upper bound of 8.5 below.
    Answer("/slow", "too late", 9.0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(UpdaterReadURL(m_stub.Url("/slow").c_str(), false));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The lower bound shows that the read really waited instead of failing at once.
    EXPECT_GE(seconds, 4.5);
    EXPECT_LT(seconds, 8.5);
    EXPECT_STREQ(UpdaterGetErrorText(), "Could not read result from the URL");
}

TEST_F(UpdaterTest, TheInternetTestReadsTheCheckAddress)
{
    char text[64];
    // Settings without a service address: the test has to fail in the same way as an unreachable
    // service.
    std::ofstream(m_home.File("Empty.ini")) << "# no service address\n";
    ASSERT_TRUE(EngSecuritySettingsLoad(m_home.File("Empty.ini").c_str()));
    EXPECT_FALSE(UpdaterInternetTest(text, sizeof(text)));
    EXPECT_STREQ(text, "Could not read result from the URL");
    char small[8];
    EXPECT_FALSE(UpdaterInternetTest(small, sizeof(small)));
    // Seven characters and the ending zero fill the buffer of eight, so the message is cut and
    // still terminated.
    EXPECT_STREQ(small, "Could n");
    ASSERT_TRUE(EngSecuritySettingsLoad(m_home.File("Security.ini").c_str()));
    Answer(UPDATER_CHECK_PATH, "", 9.0);
    EXPECT_FALSE(UpdaterInternetTest(text, sizeof(text)));
    EXPECT_STREQ(text, "Could not read result from the URL");
    Answer(UPDATER_CHECK_PATH, "anything");
    // The content does not matter; a text that could be read is proof enough of a connection.
    EXPECT_TRUE(UpdaterInternetTest(text, sizeof(text)));
    EXPECT_STREQ(text, "Internet Test Ok");
    // The result can be asked for without the text: no buffer and a size of zero are accepted.
    EXPECT_TRUE(UpdaterInternetTest(nullptr, 0));
}

TEST_F(UpdaterTest, TheCheckRunsWeeklyAndStoresTodayFirst)
{
    Answer(UPDATER_CHECK_PATH, "Your version is the newest.");
    _EngMiscDate today{};
    EngMiscGetCurrentDate(&today);
    _EngMiscDate six = today, seven = today;
    // Stepping back a day at a time lets the date code handle the ends of months and years.
    for (int i = 0; i < 6; i++)
        EngMiscGetPreviousDay(&six);
    for (int i = 0; i < 7; i++)
        EngMiscGetPreviousDay(&seven);

    _EngMiscDate last = six;
    EXPECT_FALSE(UpdaterCheckWeekly(&last, UPDATER_PROGRAM_THIS, 6.72f, 0));
    // Six days are less than a week: no request is made, and the caller's date keeps its value.
    EXPECT_EQ(CheckRequests(), 0);
    EXPECT_EQ(last.year, six.year);
    EXPECT_EQ(last.day, six.day);

    last = seven;
    LogCapture log;
    // The return value is false here too, because no new version was offered; only the request
    // count and the changed date show that the check ran.
    EXPECT_FALSE(UpdaterCheckWeekly(&last, UPDATER_PROGRAM_THIS, 6.72f, 0));
    EXPECT_EQ(CheckRequests(), 1);
    EXPECT_EQ(last.year, today.year);
    EXPECT_EQ(last.month, today.month);
    EXPECT_EQ(last.day, today.day);
    EXPECT_TRUE(log.Has("no new version offered"));

    // A date of all zeros stands for no check so far, so the check is due at once.
    _EngMiscDate never{};
    EXPECT_FALSE(UpdaterCheckWeekly(&never, UPDATER_PROGRAM_THIS, 6.72f, 0));
    EXPECT_EQ(CheckRequests(), 2);
    EXPECT_EQ(never.day, today.day);
    // Without a date to read and store, the call returns false.
    EXPECT_FALSE(UpdaterCheckWeekly(nullptr, UPDATER_PROGRAM_THIS, 6.72f, 0));
}

TEST_F(UpdaterTest, ADownloadLandsOnTheDesktopNeverOverwritingWithoutAsking)
{
    Answer("/dl/CorvellaSetup.exe", "installer bytes");
    // The phrase "out of date" and the link together make the updater offer a download.
    Answer(UPDATER_CHECK_PATH, "Version 6.80: your version is out of date.#DL:<" +
                                   m_stub.Url("/dl/CorvellaSetup.exe") + ">");
    UpdaterSetTestHooks(RecordBox, AnswerQuestion, 1);
    // Chosen in the answer window: the file of the answer's link, the check's true.
    EXPECT_TRUE(UpdaterCheckForNewVersion(UPDATER_PROGRAM_THIS, 6.72f, 0));
    EXPECT_EQ(Read(desktop + "/CorvellaSetup.exe"), "installer bytes");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Download Complete");
    EXPECT_NE(boxes[0].text.find("\"CorvellaSetup.exe\" has been placed on your Desktop"), std::string::npos);
    // The finished file has left its temporary place, so nothing remains of the part file.
    EXPECT_FALSE(std::filesystem::exists(PartFile()));
    EXPECT_STREQ(UpdaterGetProgressText(), "Downloading CorvellaSetup.exe (100.0%) ...");

    // The plain name is taken: "Latest_" and the name; the first file stays.
    Answer("/dl/CorvellaSetup.exe", "second");
    EXPECT_TRUE(UpdaterStartDownload(m_stub.Url("/dl/CorvellaSetup.exe").c_str()));
    EXPECT_EQ(Read(desktop + "/CorvellaSetup.exe"), "installer bytes");
    EXPECT_EQ(Read(desktop + "/Latest_CorvellaSetup.exe"), "second");
    EXPECT_NE(boxes.back().text.find("has been downloaded on your Desktop"), std::string::npos);
    // As long as a free name can be found this way, the player is not disturbed with a question.
    EXPECT_TRUE(questions.empty());

    // Both taken: the player is asked; no keeps the older file and takes a free name.
    Answer("/dl/CorvellaSetup.exe", "third");
    replace_answer = false;
    EXPECT_TRUE(UpdaterStartDownload(m_stub.Url("/dl/CorvellaSetup.exe").c_str()));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(Read(desktop + "/Latest_CorvellaSetup.exe"), "second");
    // With both names taken and the answer no, the next name is "Latest2_" and the plain one, so
    // the desktop now holds three files.
    EXPECT_EQ(Read(desktop + "/Latest2_CorvellaSetup.exe"), "third");
    // Yes replaces it.
    Answer("/dl/CorvellaSetup.exe", "fourth");
    replace_answer = true;
    EXPECT_TRUE(UpdaterStartDownload(m_stub.Url("/dl/CorvellaSetup.exe").c_str()));
    EXPECT_EQ(Read(desktop + "/Latest_CorvellaSetup.exe"), "fourth");
    // Even a yes replaces only the "Latest_" file; the first download keeps its bytes.
    EXPECT_EQ(Read(desktop + "/CorvellaSetup.exe"), "installer bytes");
}

TEST_F(UpdaterTest, AFailedOrUnusableDownloadLeavesNothingAndIsNotSuccess)
{
    LogCapture log;
    // A missing file on the service: not completed, no part file, false (the program stays).
    EXPECT_FALSE(UpdaterStartDownload(m_stub.Url("/dl/Missing.exe").c_str()));
    EXPECT_EQ(boxes.back().text, "The download was not completed.");
    EXPECT_FALSE(std::filesystem::exists(PartFile()));
    // Checked apart from the part file, which lies in another folder.
    EXPECT_TRUE(std::filesystem::is_empty(desktop));
    EXPECT_TRUE(log.Has("Problem (from: 8"));
    // No '/' in the link, or no link at all.
    EXPECT_FALSE(UpdaterStartDownload("NoSlash.exe"));
    EXPECT_EQ(boxes.back().text, "Internal Error 3.");
    // Starts over before the null link, so that nothing kept from the earlier attempts can serve
    // as the link.
    UpdaterResetForTests();
    EXPECT_FALSE(UpdaterStartDownload(nullptr));
    EXPECT_EQ(boxes.back().text, "Internal Error 3.");
    // Only web addresses are fetched.
    EXPECT_FALSE(UpdaterStartDownload("file:///etc/passwd"));
    EXPECT_TRUE(std::filesystem::is_empty(desktop));
    // The answer window closed without Download: false, nothing fetched.
    Answer(UPDATER_CHECK_PATH, "is out of date.#DL:<" + m_stub.Url("/dl/CorvellaSetup.exe") + ">");
    // 0 stands for closing the answer window, so the link is known but must not be followed.
    UpdaterSetTestHooks(RecordBox, AnswerQuestion, 0);
    EXPECT_FALSE(UpdaterCheckForNewVersion(UPDATER_PROGRAM_THIS, 6.72f, 0));
    EXPECT_TRUE(std::filesystem::is_empty(desktop));
}

TEST_F(UpdaterTest, TheFileNameIsMadeSafe)
{
    struct Case
    {
        const char *link, *name;
    } cases[] = {
        {"http://h/dl/Setup.exe", "Setup.exe"},
        {"http://h/dl/..%2F..%2Fevil.sh", "2F..2Fevil.sh"},
        {"http://h/dl/.hidden", "hidden"},
        {"http://h/dl/a b;rm -rf $HOME.exe?x=/y", "abrm-rfHOME.exe"},
        {"http://h/dl/", ""},
        {"http://h/dl/..", ""},
    };
    for (const Case &c : cases)
    {
        char name[64];
        UpdaterSafeFileName(c.link, name, sizeof(name));
        EXPECT_STREQ(name, c.name) << c.link;
    }
    // A link whose name is nothing usable: nothing is saved.
    Answer("/dl/", "bytes");
    LogCapture log;
    EXPECT_FALSE(UpdaterStartDownload(m_stub.Url("/dl/").c_str()));
    // The service would deliver the bytes, but with an empty name there is nowhere to put them, so
    // the download ends with an error.
    EXPECT_TRUE(log.Has("Internal Error 1"));
    EXPECT_TRUE(std::filesystem::is_empty(desktop));
}

TEST_F(UpdaterTest, TheAnswerWithoutANewVersionStaysTwoSecondsWithoutHoldingTheStart)
{
    struct Case
    {
        const char *what;
        // The order of the rows matters: the second one overwrites the settings file, and the
        // first needs the stub's address from SetUp.
        bool reachable;
    } cases[] = {{"no new version", true}, {"the check failed", false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.reachable)
            Answer(UPDATER_CHECK_PATH, "Your version is the newest.");
        else
        {
            // Nothing is expected to listen at this address, so the connection fails quickly and
            // the check ends without an answer from the service.
            std::ofstream(m_home.File("Security.ini")) << "UpdaterAddress=http://127.0.0.1:1/\n";
            ASSERT_TRUE(EngSecuritySettingsLoad(m_home.File("Security.ini").c_str()));
        }
        LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(UpdaterCheckForNewVersion(UPDATER_PROGRAM_THIS, 6.72f, 0));
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The check must return at once and leave the message up; the program's start would
        // otherwise wait out the two seconds.
        EXPECT_LT(took, 1.0) << "the check returned only after the answer's two seconds";
        EXPECT_TRUE(log.Has(c.reachable ? "no new version offered" : "New-version check: "));
        // The tick keeps the message going and returns true while it is still showing.
        EXPECT_TRUE(UpdaterTick()) << "the answer shows on";
        // Sleeps until 2100 ms after the start of the check, not for 2100 ms more: with 50 ms
        // gone, 2050 ms are left.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100) - (std::chrono::steady_clock::now() - start));
        EXPECT_FALSE(UpdaterTick()) << "the answer closes after two seconds";
        // A further tick after the closing must stay false and not bring the message back.
        EXPECT_FALSE(UpdaterTick());
    }
}
