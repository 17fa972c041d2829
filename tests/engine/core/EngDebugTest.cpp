/*
 * Exercises the debug log, which stores messages in a bounded ring in memory and writes them with
 * a time stamp to a file. The first tests compare both places for labels, truncation, clearing,
 * file names and threads. The next two check helpers that shorten function names and translate
 * result codes. The last group covers fatal errors, mostly in child processes, because the
 * reporter may end the thread or the whole process. Ring, file name and clock are global, so the
 * fixture resets them around each test.
 */
#include "engine/core/EngDebug.h"

#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "platform/nativeui/NativeUIMessageBox.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Each test writes to a fresh log file in its own temporary folder, from a cleared ring.
class EngDebugLog : public ::testing::Test
{
protected:
    // The ring is cleared before the name is set, because an old file is deleted only while no
    // message has been logged. The clock is fixed at 12.34, which the file shows as "12.3".
    void SetUp() override
    {
        m_log = m_dir + "/LogFile.txt";
        DebugClearLogs(0);
        ASSERT_TRUE(DebugSetLogFilename(m_log.c_str(), true));
        eng_main_current_time = 12.34;
    }
    // Puts the shared log and clock back, so that later tests do not write into this test's
    // folder.
    void TearDown() override
    {
        DebugClearLogs(0);
        DebugSetLogFilename(nullptr, false);
        eng_main_current_time = 0.0;
    }
    std::vector<std::string> FileLines() const
    {
        std::ifstream in(m_log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Must stay above m_dir: members are initialised in the order of declaration, and m_dir reads
    // its path from here.
    TempFolder m_folder{"engdebug"};
    std::string m_dir = m_folder.Path();
    std::string m_log;
};

// A member function is needed here so that ENG_FUNC yields a name with a class, expected below as
// "Fail@Reporter".
struct Reporter
{
    void Fail() { DebugError(ENG_FUNC, "Could not open <%s>", "a.txt"); }
};
} // namespace

TEST_F(EngDebugLog, EachKindWritesItsLabelAndTimeStamp)
{
    struct Case
    {
        std::string text;
        _DebugMsgCode kind;
        const char *line;
    };
    const Case cases[] = {
        {"warned", DEBUG_MSG_WARNING, "12.3 | <WARNING> warned"},
        {"failed", DEBUG_MSG_ERROR, "12.3 |  <ERROR>  failed"},
        {"noted", DEBUG_MSG_NOTE, "12.3 |  :  noted"},
        {"typed", DEBUG_MSG_TYPED_NOTE, "12.3 |  *  typed"},
        {"plain", DEBUG_MSG_PLAIN, "12.3 | plain"},
    };
    for (const Case &c : cases)
        DebugDoString(c.text.c_str(), c.kind, 0);
    std::vector<std::string> lines = FileLines();
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); i++)
        EXPECT_EQ(lines[i], cases[i].line);
    // The ring keeps label and text but no time stamp, which is added only for the file.
    EXPECT_STREQ(DebugGetMessage(1), " <ERROR>  failed");
}

TEST_F(EngDebugLog, WrappersFormatNamesAndTexts)
{
    Reporter r;
    r.Fail();
    DebugNote("count %d", 3);
    DebugNoteWithName("?Load@EngDeck@@QAEDXZ", "ready");
    DebugNoteOfType(2, "typed %s", "note");
    DebugNoteOfTypeWithName(2, "Load@EngDeck", "typed");
    DebugErrorCode("?Open@EngFile@@QAEDXZ", 'OMEM');
    DebugErrorIfFalse(false, "MWinButton::SetText", "No text");
    // A true condition is passed through and logs nothing, so the nine calls leave eight lines.
    EXPECT_TRUE(DebugErrorIfFalse(true, "MWinButton::SetText", "never"));
    DebugPlainLine("plain %d", 1);
    // Decorated names appear cut down to the part between "?" and "@@". Errors put the name in
    // brackets, notes put " > " after it, and DebugPlainLine writes neither label nor time.
    std::vector<std::string> expected = {
        "12.3 |  <ERROR>  ( Fail@Reporter )    Could not open <a.txt>",
        "12.3 |  :  count 3",
        "12.3 |  :  Load@EngDeck > ready",
        "12.3 |  *  typed note",
        "12.3 |  *  Load@EngDeck > typed",
        "12.3 |  <ERROR>  ( Open@EngFile )    Out of memory.",
        "12.3 |  <ERROR>  ( MWinButton::SetText )    No text",
        "plain 1",
    };
    EXPECT_EQ(FileLines(), expected);
}

TEST_F(EngDebugLog, LongTextsAreTruncatedAndOverlongSinkTextsRefused)
{
    std::string long_text(500, 'a');
    DebugNote("%s", long_text.c_str());
    // An overlong text keeps 462 characters and gains a mark of 16, giving 478, which is within
    // the limit of 482 that the sink accepts.
    EXPECT_EQ(std::string(DebugGetMessage(0)), " :  " + std::string(462, 'a') + " ... (TRUNCATED)");

    // Exactly 482 characters pass unchanged; 483 reach the sink only directly and are refused.
    std::string at_limit(482, 'b');
    DebugNote("%s", at_limit.c_str());
    EXPECT_EQ(std::string(DebugGetMessage(1)), " :  " + at_limit);

    // Calling the sink directly skips the shortening done by DebugNote; the refused text is
    // replaced by an error entry, which is why the count still rises to 3.
    DebugDoString(std::string(483, 'c').c_str(), DEBUG_MSG_NOTE, 0);
    ASSERT_EQ(DebugGetNumMessages(), 3);
    EXPECT_STREQ(DebugGetMessage(2), " <ERROR>  ( DebugDoString )    Error String Too Long");

    // An error line is cut as a whole, name included.
    DebugError("Fail@Reporter", "%s", long_text.c_str());
    std::string line = DebugGetMessage(3);
    // The bracketed name and its spaces take 21 of the 462 characters, so 441 letters of the text
    // remain.
    EXPECT_EQ(line, " <ERROR>  " + ("( Fail@Reporter )    " + long_text).substr(0, 462) + " ... (TRUNCATED)");
}

TEST_F(EngDebugLog, EmptyTextsAndUnknownKindsAreNotStored)
{
    DebugNote("%s", "");
    // Value 7 matches none of the kinds used above; such a message is dropped without an error
    // entry.
    DebugDoString("x", static_cast<_DebugMsgCode>(7), 0);
    DebugDoString(nullptr, DEBUG_MSG_NOTE, 0);
    EXPECT_EQ(DebugGetNumMessages(), 0);
    EXPECT_TRUE(FileLines().empty());
}

TEST_F(EngDebugLog, RingDropsTheOldestHalfAt200)
{
    for (int i = 0; i < 200; i++)
        DebugNote("m%d", i);
    // The 200th message triggers the cut: m0 to m100 go, a marker takes index 0, and m101 to m199
    // fill indexes 1 to 99. Indexes held from before the cut therefore point at other messages.
    ASSERT_EQ(DebugGetNumMessages(), 100);
    EXPECT_STREQ(DebugGetMessage(0), "--- LOGS REMOVED ---");
    EXPECT_STREQ(DebugGetMessage(1), " :  m101");
    EXPECT_STREQ(DebugGetMessage(99), " :  m199");
    // Indexes outside the stored range return null, so callers must check before using the text as
    // a string.
    EXPECT_EQ(DebugGetMessage(100), nullptr);
    EXPECT_EQ(DebugGetMessage(-1), nullptr);
    // The file keeps every message.
    EXPECT_EQ(FileLines().size(), 200u);
    DebugNote("next");
    EXPECT_STREQ(DebugGetMessage(100), " :  next");
}

TEST_F(EngDebugLog, ClearingStartsANewFile)
{
    DebugNote("before");
    // Clearing empties the ring and also makes the next message start the file afresh, so "before"
    // is gone from both.
    DebugClearLogs(0);
    EXPECT_EQ(DebugGetNumMessages(), 0);
    DebugNote("after");
    EXPECT_EQ(FileLines(), std::vector<std::string>{"12.3 |  :  after"});
}

TEST_F(EngDebugLog, SettingTheNameDeletesAnOldFileOnlyBeforeTheFirstMessage)
{
    std::string other = m_dir + "/Other.txt";
    {
        // The temporary stream closes at the end of the statement, so the old content is on disk
        // before the name is set.
        std::ofstream(other) << "old\n";
    }
    DebugClearLogs(0);
    ASSERT_TRUE(DebugSetLogFilename(other.c_str(), true));
    EXPECT_FALSE(std::ifstream(other).good());

    DebugNote("first");
    // The same call with the same delete flag now keeps the file, because a message has been
    // logged since the last clear.
    ASSERT_TRUE(DebugSetLogFilename(other.c_str(), true));
    EXPECT_TRUE(std::ifstream(other).good());
    EXPECT_STREQ(DebugGetLogFilename(), other.c_str());
    std::remove(other.c_str());
}

TEST_F(EngDebugLog, LogFileNameChoices)
{
    // An empty name selects the default file instead of being refused.
    EXPECT_TRUE(DebugSetLogFilename("", false));
    EXPECT_STREQ(DebugGetLogFilename(), "ErrorLog.txt");
    // A name of 256 characters is refused, the current name stays in force, and the refusal itself
    // is logged.
    std::string too_long(256, 'n');
    EXPECT_FALSE(DebugSetLogFilename(too_long.c_str(), false));
    EXPECT_STREQ(DebugGetLogFilename(), "ErrorLog.txt");
    EXPECT_STREQ(DebugGetMessage(DebugGetNumMessages() - 1),
                 " <ERROR>  ( DebugSetLogFilename )    Filename too long");
    // The report above went to ErrorLog.txt in the working folder; start clean again.
    std::remove("ErrorLog.txt");
}

TEST_F(EngDebugLog, AnUnopenableFileCostsOnlyTheFileLine)
{
    // This path runs through a regular file, so it cannot be opened. Setting the name still
    // succeeds, and the message still reaches the ring.
    std::string blocked = m_log + "/under-a-file.txt";
    {
        std::ofstream(m_log) << "x\n";
    }
    DebugClearLogs(0);
    ASSERT_TRUE(DebugSetLogFilename(blocked.c_str(), false));
    DebugNote("kept in the ring");
    EXPECT_STREQ(DebugGetMessage(0), " :  kept in the ring");
    EXPECT_EQ(DebugGetNumMessages(), 1);
}

TEST_F(EngDebugLog, ThrottledNotesWaitForTheirTime)
{
    double next = 0.0;
    EXPECT_TRUE(DebugNoteThrottled(&next, 5.0, "progress"));
    // The first note moves the due time to 12.34 + 5 = 17.34. A call before that is suppressed,
    // and reaching it exactly is enough to log again.
    EXPECT_DOUBLE_EQ(next, 17.34);
    EXPECT_FALSE(DebugNoteThrottled(&next, 5.0, "progress"));
    eng_main_current_time = 17.34;
    EXPECT_TRUE(DebugNoteThrottled(&next, 5.0, "progress"));
    EXPECT_EQ(DebugGetNumMessages(), 2);
}

TEST_F(EngDebugLog, VerboseInformationIsDiscarded)
{
    DebugInfoQuick("X@Y", "hidden %d", 1);
    DebugInfoQuickAlt("X@Y", "hidden %d", 2);
    // Both verbose calls must leave no trace, even in the ring.
    EXPECT_EQ(DebugGetNumMessages(), 0);
}

namespace
{
// Each worker writes 40 numbered lines through the shared log, long enough for mixed-up writes to
// be noticed.
void *LogFromWorker(void *arg)
{
    int id = *static_cast<int *>(arg);
    for (int i = 0; i < 40; i++)
        DebugNote("worker %d line %d with some text to make it long", id, i);
    return nullptr;
}
} // namespace

TEST_F(EngDebugLog, WorkerThreadsNeverTearLines)
{
    pthread_t threads[4];
    // Every thread gets the address of its own element, and the array outlives them because all
    // are joined below; passing &i would let the ids change under the workers.
    int ids[4] = {0, 1, 2, 3};
    for (int i = 0; i < 4; i++)
        ASSERT_EQ(pthread_create(&threads[i], nullptr, LogFromWorker, &ids[i]), 0);
    for (int i = 0; i < 4; i++)
        pthread_join(threads[i], nullptr);
    std::vector<std::string> lines = FileLines();
    // Four workers with 40 lines each make 160, which also stays below the 200 at which the ring
    // is cut.
    ASSERT_EQ(lines.size(), 160u);
    for (const std::string &line : lines)
    {
        int id = -1, n = -1;
        // Both numbers must parse right after the time stamp and the ending must be present, so a
        // line torn at either end fails.
        EXPECT_EQ(sscanf(line.c_str(), "12.3 |  :  worker %d line %d", &id, &n), 2) << line;
        EXPECT_NE(line.find(" with some text to make it long"), std::string::npos) << line;
    }
}

TEST(EngDebugNames, ShortFunctionNames)
{
    struct Case
    {
        const char *in;
        const char *out;
        bool same;
    };
    const Case cases[] = {
        {"?ReadLine@EngFile@@QAEDPADI@Z", "ReadLine@EngFile", false},
        {"?DebugSetLogFilename@@YADPADD@Z", "DebugSetLogFilename", false},
        {"_WinMain@16", "_WinMain@16", true},
        {"ReadLine@EngFile", "ReadLine@EngFile", true},
        {"", "", true},
    };
    for (const Case &c : cases)
    {
        char *s = DebugGetShortFunctionName(c.in);
        EXPECT_STREQ(s, c.out) << c.in;
        // An undecorated name comes back as the very pointer passed in, while a shortened one is a
        // new allocation. The caller must compare the two and free only the latter.
        EXPECT_EQ(s == c.in, c.same) << c.in;
        if (s != c.in)
            free(s);
    }
    EXPECT_EQ(DebugGetShortFunctionName(nullptr), nullptr);
}

TEST(EngDebugCodes, ResultCodeTexts)
{
    struct Case
    {
        unsigned code;
        const char *text;
    };
    // The codes are multi-character constants and case matters: 'OMEM' has a text, while 'omem'
    // and 0 give "?".
    const Case cases[] = {
        {'ALEX', "Already exists."},
        {'ALSU', "Already setup."},
        {'BAPA', "Bad parameters."},
        {'CACN', "Cannot call now."},
        {'DNEX', "Does not exist."},
        {'EXOC', "An exception occurred."},
        {'FILL', "Function not present."},
        {'IER2', "Internal error 2."},
        {'IERR', "Internal error."},
        {'LODF', "Load failed."},
        {'UNKN', "(Unknown)"},
        {'NAVL', "Not available."},
        {'NIMP', "Not implemented."},
        {'NLOD', "Not loaded."},
        {'NOGM', "No game."},
        {'NSTP', "Not setup."},
        {'NVAL', "Not valid."},
        {'NVER', "Not verified."},
        {'OMEM', "Out of memory."},
        {'OPFA', "Operation failed."},
        {'STEX', "Still exists."},
        {'UPDT', "Needs updating."},
        {0, "?"},
        {'omem', "?"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(DebugGetResultCodeText(c.code), c.text);
}

// --- Fatal paths (each in a fresh process, so the one-shot flags start clear) ---

namespace
{
// Adds nothing to EngProgram; having an object of it alive is what makes DebugExitError act, as
// the tests below show.
class ExitRecorder : public EngProgram
{
};

// Answers the exit popup with OK at once, so that a child process does not wait for a click.
int RecordBox(const char *, const char *, unsigned)
{
    return NUI_ID_OK;
}

// Sends the popup to stderr, the stream that a death test matches against its pattern.
int PrintBox(const char *text, const char *caption, unsigned)
{
    fprintf(stderr, "[%s] %s\n", caption, text);
    return NUI_ID_OK;
}
} // namespace

TEST(EngDebugDeathTest, ExitIfFalseEndsTheProcessWithMinusOne)
{
    // In this style the child starts the test binary again instead of continuing from a fork, so
    // it does not inherit the state left by earlier tests. An exit code of -1 is seen as 255,
    // because only the low eight bits survive.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            EngMainSetMainThread();
            DebugExitIfFalse(false, "?Get@EngMemAnsiString@@QAEPADXZ", "No string");
        },
        ::testing::ExitedWithCode(255), "");
}

TEST(EngDebugDeathTest, ExitIfFalseShowsTheReasonAfterClosing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected text is a regular expression, so the brackets and parentheses are escaped. It
    // shows the decorated name shortened in the popup too.
    EXPECT_EXIT(
        {
            NativeUISetMessageBoxHandler(PrintBox);
            ExitRecorder program;
            DebugExitIfFalse(false, "?Get@EngMemAnsiString@@QAEPADXZ", "No string");
        },
        ::testing::ExitedWithCode(255),
        "\\[INTERNAL PROGRAM ERROR\\] Reason:\n\n\\( Get@EngMemAnsiString \\)    No string");
}

namespace
{
// The reporter ends this thread inside DebugExitError, so the return is not reached in the test
// below.
void *ExitErrorOnWorker(void *)
{
    DebugExitError("Work@Worker", "fatal");
    return nullptr;
}
} // namespace

TEST(EngDebugDeathTest, AFatalErrorOnAWorkerLeavesTheReporterUsable)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code: 7 when every check held, 8 when one failed, so the
    // 255 of a fatal exit cannot pass for success. A lock still held by the ended worker would
    // block the reads that follow the join.
    EXPECT_EXIT(
        {
            NativeUISetMessageBoxHandler(RecordBox);
            ExitRecorder program;
            DebugClearLogs(0);
            pthread_t t;
            pthread_create(&t, nullptr, ExitErrorOnWorker, nullptr);
            pthread_join(t, nullptr);
            // The worker ended inside the reporter; the main thread can still read and log.
            bool exit_logged = DebugGetNumMessages() >= 1 &&
                               strcmp(DebugGetMessage(0), " <EXIT>   ( Work@Worker )     fatal") == 0;
            int count = DebugGetNumMessages();
            DebugNote("dropped after an exit message");
            bool dropped = DebugGetNumMessages() == count;
            _exit(exit_logged && dropped && program.IsQuitting() ? 7 : 8);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST(EngDebugDeathTest, ExitErrorEndsTheProcessOnlyWhileAProgramRuns)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Without a program nothing happens at all.
    DebugClearLogs(0);
    // This part runs in the test process itself, which is possible because the call returns when
    // no program exists.
    int before = DebugGetNumMessages();
    DebugExitError("Init@Game", "fatal");
    EXPECT_EQ(DebugGetNumMessages(), before);
    EXPECT_EXIT(
        {
            // The closing program shows the exit popup; record it instead of waiting for a click.
            NativeUISetMessageBoxHandler(RecordBox);
            ExitRecorder program;
            DebugExitError("Init@Game", "fatal %d", 1);
        },
        ::testing::ExitedWithCode(255), "");
}

TEST(EngDebugDeathTest, ExitErrorWhileQuittingLogsNothing)
{
    ExitRecorder program;
    // Once quitting has been requested, a further fatal error is ignored, so no child process is
    // needed here.
    program.RequestQuit();
    DebugClearLogs(0);
    DebugExitError("Init@Game", "fatal");
    EXPECT_EQ(DebugGetNumMessages(), 0);
}

namespace
{
// Fails one assertion per thread; the test below starts it on two threads in turn.
void *FailTwiceOnWorker(void *)
{
    DebugExitIfFalse(false, "Work@Worker", "first");
    return nullptr;
}
} // namespace

TEST(EngDebugDeathTest, AFailingAssertionOnAWorkerEndsOnlyThatThreadAndFiresOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The main thread is registered first, so that the reporter can tell a worker from it and end
    // only the worker. Code 7 means the exit heading was logged once although two workers failed.
    EXPECT_EXIT(
        {
            EngMainSetMainThread();
            DebugClearLogs(0);
            for (int i = 0; i < 2; i++)
            {
                pthread_t t;
                pthread_create(&t, nullptr, FailTwiceOnWorker, nullptr);
                // Joining before the next start keeps the failures in sequence, so the second one
                // meets the state left by the first.
                pthread_join(t, nullptr);
            }
            int exiting = 0;
            for (int i = 0; i < DebugGetNumMessages(); i++)
                if (strcmp(DebugGetMessage(i), "EXITING DUE TO FOLLOWING ERROR:") == 0)
                    exiting++;
            // Still here: the worker ended, the process did not.
            _exit(exiting == 1 ? 7 : 8);
        },
        ::testing::ExitedWithCode(7), "");
}
