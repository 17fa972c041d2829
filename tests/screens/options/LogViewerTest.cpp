// The log viewer: reading the log file (its tail, '|' shown as '>'), the copy to the clipboard
// with its header and without personal data, and clearing the log.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/EngDebug.h"
#include "engine/pc/EngClipboard_PC.h"
#include "mwin/MWinPanel.h"
#include "tests/screens/options/OptionsTestSupport.h"

// Feeds the log viewer log files written to the suite's work folder and checks the rows, the
// copied text and the clearing. A test first points the logger at a file, with WriteLog or
// DebugSetLogFilename, and then loads it with LoadLogs or opens the whole screen with OpenLog. The
// logger's file name is shared by the whole process, so SetUp saves it and TearDown puts it back.
// The clipboard tests place a known text first, so that a copy and a refused copy can be told
// apart.
class LogViewerTest : public OptionsSuite
{
protected:
    void SetUp() override
    {
        OptionsSuite::SetUp();
        // A logger without a file gives null, which is kept as an empty string and turned back
        // into null in TearDown.
        previous_log = DebugGetLogFilename() ? DebugGetLogFilename() : "";
        path = work.File("LogFile.txt");
        log = screens->log;
    }
    void TearDown() override
    {
        DebugSetLogFilename(previous_log.empty() ? nullptr : previous_log.c_str(), 0);
        OptionsSuite::TearDown();
    }
    // The log file with these lines, and the logger writing to it.
    void WriteLog(const std::vector<std::string> &lines)
    {
        // Binary mode keeps each line end a single "\n"; text mode on Windows would write "\r\n".
        std::ofstream out(path, std::ios::binary);
        for (const std::string &l : lines)
            out << l << "\n";
        // The file is closed first so that all lines are on disk before the logger and the viewer
        // use it.
        out.close();
        DebugSetLogFilename(path.c_str(), 0);
    }
    void OpenLog()
    {
        ASSERT_TRUE(screens->SetCurrentScreen(LogCC::SCREEN_ID));
        screens->Start(1);
        ASSERT_TRUE(screens->IsOn());
    }
    std::string Clipboard()
    {
        std::vector<char> buffer(1 << 16);
        EXPECT_TRUE(EngClipboardGetText_PC(buffer.data(), (int)buffer.size()));
        return buffer.data();
    }

    std::string previous_log, path;
    LogCC *log = nullptr;
};

TEST_F(LogViewerTest, ALongLogShowsItsTailAfterATruncationMarkAndEmptyLinesDoNotCount)
{
    std::vector<std::string> lines;
    for (int i = 0; i <= LogCC::MAX_LINES; i++)
    {
        lines.push_back("12:00:00|line " + std::to_string(i));
        if (i % 1000 == 0)
            lines.push_back("");
    }
    WriteLog(lines);
    log->LoadLogs();
    ASSERT_EQ(log->GetNumEntries(), LogCC::MAX_LINES + 1);
    EXPECT_STREQ(log->GetEntry(0), "(Entries Truncated)");
    EXPECT_STREQ(log->GetEntry(1), "12:00:00>line 1");
    EXPECT_STREQ(log->GetEntry(LogCC::MAX_LINES), "12:00:00>line 20000");
    EXPECT_STREQ(log->GetEntry(LogCC::MAX_LINES + 1), "");

    WriteLog({"a|b|c", "", "d"});
    // A second load replaces the first one's entries and does not append to them.
    log->LoadLogs();
    ASSERT_EQ(log->GetNumEntries(), 2);
    EXPECT_STREQ(log->GetEntry(0), "a>b>c");
    EXPECT_STREQ(log->GetEntry(1), "d");
}

TEST_F(LogViewerTest, AMissingLogShowsOneRowSayingSo)
{
    DebugSetLogFilename(work.File("none.txt").c_str(), 0);
    // The file is removed after it has been named, so that none exists at loading even if naming
    // it had created one.
    std::filesystem::remove(work.File("none.txt"));
    log->LoadLogs();
    // The entry count is 0 while the list still shows one message row, so the two must not be used
    // for each other.
    EXPECT_EQ(log->GetNumEntries(), 0);
    EXPECT_STREQ(log->GetListString(0), "No log entries.");
    EXPECT_STREQ(log->GetListString(1), "");
}

TEST_F(LogViewerTest, TheCopyHasTheHeaderAndTheLinesWithoutPersonalData)
{
    // The lines cover an e-mail address in plain text, a query in a web address, and a question
    // mark that belongs to neither.
    WriteLog({"10:00:01|Started", "10:00:02|Sent score of ada.lovelace@example.org to server",
              "10:00:03|GET https://scores.example.net/submit.php?name=Ada&mail=ada%40x.org done",
              "10:00:04|Is this ok? yes"});
    OpenLog();
    const std::string all = log->BuildCopyText(false);
    const std::string header = "Log entries for Corvella Solitaire version 6.720 [";
    ASSERT_EQ(all.compare(0, header.size(), header), 0) << all;
    // Only the start of the header is fixed, so the body is found by the "]" and blank line that
    // end it, three characters in all.
    const size_t body = all.find("]\n\n");
    ASSERT_NE(body, std::string::npos);
    // Everything after the "?" of the web address goes, including the encoded mail address, while
    // the question mark of the last line stays.
    EXPECT_EQ(all.substr(body + 3), "10:00:01>Started\n"
                                    "10:00:02>Sent score of <e-mail> to server\n"
                                    "10:00:03>GET https://scores.example.net/submit.php?<removed> done\n"
                                    "10:00:04>Is this ok? yes\n");

    // With no row selected, "Copy selected line(s)" tells so and copies nothing.
    MWinPanel *panel = MWinPanel::From(log->m_Log);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(log->BuildCopyText(true), "") << "nothing selected";
    log->ButtonsCallback(log->m_CopySel, nullptr);
    EXPECT_TRUE(mwin->IsPopupOn());

    // The known text proves that DoCopy replaced the clipboard and did not just find the right
    // text there.
    ASSERT_TRUE(EngClipboardSetText_PC("before"));
    log->DoCopy(false);
    EXPECT_EQ(Clipboard(), all);
}

TEST_F(LogViewerTest, CopyAllOfAnEmptyLogLeavesTheClipboard)
{
    DebugSetLogFilename(work.File("none.txt").c_str(), 0);
    std::filesystem::remove(work.File("none.txt"));
    OpenLog();
    ASSERT_TRUE(EngClipboardSetText_PC("kept"));
    log->ButtonsCallback(log->m_CopyAll, nullptr);
    EXPECT_TRUE(mwin->IsPopupOn());
    EXPECT_EQ(Clipboard(), "kept");
}

TEST_F(LogViewerTest, ClearLeavesTheNoteAsTheFirstLine)
{
    WriteLog({"10:00:01|Started", "10:00:02|More"});
    OpenLog();
    ASSERT_EQ(log->GetNumEntries(), 2);
    log->ButtonsCallback(log->m_Clear, nullptr);
    // The logger writes to this same file, so more lines may follow the note and only a minimum is
    // checked.
    ASSERT_GE(log->GetNumEntries(), 1);
    EXPECT_NE(std::string(log->GetEntry(0)).find("Cleared logs."), std::string::npos) << log->GetEntry(0);
}
