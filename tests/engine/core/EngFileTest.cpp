/*
 * Tests the file object and the path helpers against real files in a temporary folder. Most tests
 * prepare files with WriteAll, run one operation, then compare the result, the contents on disk
 * and the exact text of the last log line. The log is shared by the whole program, so SetUp clears
 * it and tests clear it again before they count messages. Operations that replace a file are also
 * checked for leaving the old contents whole on failure and no stray entries in the folder.
 */
#include "engine/core/EngFile.h"

#include "engine/core/EngDebug.h"

#include <gtest/gtest.h>

#include "tests/support/TestFolders.h"
#include "tests/support/LogCapture.h"

#include <dirent.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
// The stream is a temporary that dies at the end of the statement, so the file is flushed and
// closed before the caller goes on. Earlier contents are replaced.
void WriteAll(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh temporary folder per test; paths inside it are built with '/' or '\'.
class EngFileTest : public ::testing::Test
{
protected:
    void SetUp() override { DebugClearLogs(0); }
    std::string P(const char *name) const { return m_dir + "/" + name; }
    // Counts files and folders alike, leaving out the two entries every directory has. Tests
    // compare it with the number of files they made, so a forgotten temporary file shows up under
    // any name.
    int CountEntries() const
    {
        int n = 0;
        DIR *d = opendir(m_dir.c_str());
        while (dirent *e = readdir(d))
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                n++;
        closedir(d);
        return n;
    }
    TempFolder m_tmp{"engfile"};
    // Initialised from m_tmp, which must therefore be declared first.
    std::string m_dir = m_tmp.Path();
};
} // namespace

// --- The file object ---

TEST_F(EngFileTest, ReadsExactCountsAndReportsShortOnes)
{
    WriteAll(P("four"), "abcd");
    EngFile file;
    ASSERT_TRUE(file.OpenForReading(P("four").c_str(), false, true));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.IsReading());
    char buffer[16] = {};
    // Four of the ten bytes arrive. A partial read is reported even with the last argument false,
    // and it leaves the position at the end of the file.
    EXPECT_FALSE(file.Read(buffer, 10, false));
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( Read@EngFile )    Problem reading from file [ read 4 not 10 ]");
    DebugClearLogs(0);
    // With nothing left to read, the last argument decides: false treats the end as normal and
    // stays quiet, true reports it as an error.
    EXPECT_FALSE(file.Read(buffer, 4, false));
    EXPECT_EQ(DebugGetNumMessages(), 0);
    EXPECT_FALSE(file.Read(buffer, 4, true));
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( Read@EngFile )    Could not read from file");
    // Rewinding makes the file readable again after the reads that hit its end.
    EXPECT_TRUE(file.Rewind());
    EXPECT_TRUE(file.Read(buffer, 4, true));
    EXPECT_EQ(std::string(buffer, 4), "abcd");
}

TEST_F(EngFileTest, ChecksOpenAndDirection)
{
    EngFile closed;
    char buffer[8];
    WriteAll(P("r"), "xy");
    EngFile reading;
    ASSERT_TRUE(reading.OpenForReading(P("r").c_str(), true, true));
    EngFile writing;
    ASSERT_TRUE(writing.CreateForWriting(P("w").c_str(), false));
    struct Case
    {
        bool result;
        const char *line;
    };
    // The calls run while the array is being filled. A braced list is evaluated from left to
    // right, so message number i belongs to row i. Each row uses the object that breaks just one
    // rule: closed, opened the wrong way, or given a null pointer.
    const Case cases[] = {
        {closed.Read(buffer, 1, true) != 0, " <ERROR>  ( Read@EngFile )    File is not open"},
        {writing.FRead(buffer, 1) != 0, " <ERROR>  ( FRead@EngFile )    File is not open for reading"},
        {reading.ReadLine(nullptr, 8) != 0, " <ERROR>  ( ReadLine@EngFile )    Nowhere to read to"},
        {closed.Write("a", 1) != 0, " <ERROR>  ( Write@EngFile )    File is not open"},
        {reading.Write("a", 1) != 0, " <ERROR>  ( Write@EngFile )    File is not open for writing"},
        {writing.FWrite(nullptr, 1) != 0, " <ERROR>  ( FWrite@EngFile )    Nowhere to write from"},
        {reading.Printf("x") != 0, " <ERROR>  ( Printf@EngFile )    File is not open for writing"},
        {closed.Rewind() != 0, " <ERROR>  ( Rewind@EngFile )    File is not opened"},
        {closed.MoveToEnd() != 0, " <ERROR>  ( MoveToEnd@EngFile )    File is not opened"},
        {closed.GetSize() != 0, " <ERROR>  ( GetSize@EngFile )    File is not opened"},
    };
    // One message per row and none from the two opens above. An extra message would shift the
    // pairing below, so the test stops here if the count is off.
    ASSERT_EQ(DebugGetNumMessages(), static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); i++)
    {
        EXPECT_FALSE(cases[i].result) << i;
        EXPECT_STREQ(DebugGetMessage(static_cast<int>(i)), cases[i].line);
    }
}

TEST_F(EngFileTest, OpenFailuresAndQuietProbes)
{
    EngFile file;
    std::string missing = P("missing");
    // A missing file is an ordinary answer for the quiet call, so nothing is logged. The same goes
    // for a null name when the last argument of OpenForReading is false.
    EXPECT_FALSE(file.OpenForReadingQuiet(missing.c_str(), false));
    EXPECT_FALSE(file.OpenForReading(nullptr, false, false));
    EXPECT_EQ(DebugGetNumMessages(), 0);
    EXPECT_FALSE(file.OpenForReading("", false, true));
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( OpenForReading@EngFile )    No filename specified");
    EXPECT_FALSE(file.OpenForReading(missing.c_str(), false, true));
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( OpenForReading@EngFile )    Could not open file <" + missing + ">");

    // A folder that does not exist: writing probes are silent, creating and appending report.
    std::string nowhere = P("no-folder/file");
    // Removes the errors provoked above so that the count of 0 below speaks for OpenForWriting
    // alone.
    DebugClearLogs(0);
    EXPECT_FALSE(file.OpenForWriting(nowhere.c_str(), false));
    EXPECT_EQ(DebugGetNumMessages(), 0);
    EXPECT_FALSE(file.CreateForWriting(nowhere.c_str(), false));
    EXPECT_EQ(LogLastLine(),
              " <ERROR>  ( CreateForWriting@EngFile )    Could not create file <" + nowhere + ">");
    EXPECT_FALSE(file.OpenForAppending(nowhere.c_str(), false));
    EXPECT_EQ(LogLastLine(),
              " <ERROR>  ( OpenForAppending@EngFile )    Could not open or create file <" + nowhere + ">");
    // After a row of failed opens the object must still be closed and ready for use.
    EXPECT_FALSE(file.IsOpen());
}

// The three ways of opening for writing report a missing path and a file still open under their
// own names, close the old stream and write the new file from its start, or its end when appending.
TEST_F(EngFileTest, EveryWayOfWritingReportsUnderItsOwnNameAndClosesTheOldStream)
{
    using Open = char (EngFile::*)(const char *, char);
    struct Case
    {
        const char *name;
        Open open;
        const char *contents; // of the new file after "new" is written to it
    };
    const Case cases[] = {
        {"CreateForWriting", &EngFile::CreateForWriting, "new"},
        {"OpenForWriting", &EngFile::OpenForWriting, "new"},
        {"OpenForAppending", &EngFile::OpenForAppending, "oldnew"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // The log names the method that was called, even if the three share code behind it.
        const std::string prefix = std::string(" <ERROR>  ( ") + c.name + "@EngFile )    ";
        EngFile file;
        DebugClearLogs(0);
        EXPECT_FALSE((file.*c.open)("", false));
        EXPECT_EQ(LogLastLine(), prefix + "No filename specified");
        EXPECT_FALSE(file.IsOpen());

        WriteAll(P("first"), "first");
        WriteAll(P("second"), "old");
        // Leaves a reading stream open on purpose, so that the next call meets an object already
        // in use.
        ASSERT_TRUE(file.OpenForReading(P("first").c_str(), false, true));
        ASSERT_TRUE((file.*c.open)(P("second").c_str(), false));
        // The message is logged although the call succeeds, and it names the new file, not the one
        // being closed.
        EXPECT_EQ(LogLastLine(), prefix + "File was already opened [" + P("second") + "]");
        // The direction has to change along with the stream, or the write below would be refused.
        EXPECT_FALSE(file.IsReading());
        EXPECT_TRUE(file.Write("new", 3));
        file.Close();
        // The file held "old". Creating and opening for writing empty it and leave "new", while
        // appending leaves "oldnew".
        EXPECT_EQ(FileContents(P("second")), c.contents);
        EXPECT_EQ(FileContents(P("first")), "first");
    }
}

TEST_F(EngFileTest, ReopeningClosesTheOldStream)
{
    WriteAll(P("a"), "first");
    WriteAll(P("b"), "second");
    EngFile file;
    ASSERT_TRUE(file.OpenForReading(P("a").c_str(), false, true));
    // Succeeds in spite of the error line it logs.
    ASSERT_TRUE(file.OpenForReading(P("b").c_str(), false, true));
    EXPECT_EQ(LogLastLine(),
              " <ERROR>  ( OpenForReading@EngFile )    File was already opened [" + P("b") + "]");
    char buffer[6];
    // "first" has only five characters, so a read of six could not succeed on the old stream.
    EXPECT_TRUE(file.Read(buffer, 6, true));
    EXPECT_EQ(std::string(buffer, 6), "second");
}

TEST_F(EngFileTest, WritesAppendsAndPrints)
{
    // '\' in a path is a folder separator.
    std::string path = m_dir + "\\out.txt";
    EngFile file;
    ASSERT_TRUE(file.CreateForWriting(path.c_str(), true));
    EXPECT_TRUE(file.Write("ab", 2));
    // Printing nothing counts as success, so a result of zero characters must not be taken for a
    // failure.
    EXPECT_TRUE(file.Printf("%s", ""));
    EXPECT_TRUE(file.Printf("-%d-", 7));
    // Returns the number of items written, where Write only says whether it succeeded.
    EXPECT_EQ(file.FWrite("c", 1), 1u);
    file.Close();
    ASSERT_TRUE(file.OpenForAppending(path.c_str(), true));
    EXPECT_TRUE(file.Printf("\n"));
    file.Close();
    // Built from "ab", the empty print, "-7-" and "c", then the newline added after reopening for
    // append.
    EXPECT_EQ(FileContents(P("out.txt")), "ab-7-c\n");
    EXPECT_EQ(DebugGetNumMessages(), 0);

    // Output beyond the shared buffer is cut to 2057 characters.
    std::string wide(3000, 'w');
    // Opening for writing drops the seven bytes from before, so the size below is that of the
    // printed text alone.
    ASSERT_TRUE(file.OpenForWriting(path.c_str(), false));
    // Cut output still counts as success: 3000 characters go in, 2057 reach the file, and the
    // caller is not told.
    EXPECT_TRUE(file.Printf("%s", wide.c_str()));
    file.Close();
    EXPECT_EQ(FileContents(P("out.txt")).size(), 2057u);
}

TEST_F(EngFileTest, LinesSizesAndPositions)
{
    WriteAll(P("lines"), "one\ntwo\nlast");
    EngFile file;
    ASSERT_TRUE(file.OpenForReading(P("lines").c_str(), true, true));
    // Room for four characters and the terminator, which just fits "one" with its newline. The
    // newline is kept in the line.
    char line[5];
    EXPECT_TRUE(file.ReadLine(line, sizeof(line)));
    EXPECT_STREQ(line, "one\n");
    // 4 + 4 + 4 bytes, counted over the whole file although the first line has already been read.
    EXPECT_EQ(file.GetSize(), 12u);
    // The position is where it was before the size query.
    EXPECT_TRUE(file.ReadLine(line, sizeof(line)));
    EXPECT_STREQ(line, "two\n");
    // A size of 3 leaves room for two characters, so "last" is split. The next call goes on with
    // "st" and does not skip to another line.
    EXPECT_TRUE(file.ReadLine(line, 3));
    EXPECT_STREQ(line, "la");
    EXPECT_TRUE(file.ReadLine(line, sizeof(line)));
    EXPECT_STREQ(line, "st");
    // The end of the file returns false without logging, so a loop over the lines can stop on it.
    EXPECT_FALSE(file.ReadLine(line, sizeof(line)));
    EXPECT_TRUE(file.MoveToEnd());
    EXPECT_EQ(file.FRead(line, 1), 0u);
    EXPECT_EQ(DebugGetNumMessages(), 0);
}

// --- Path helpers ---

TEST_F(EngFileTest, ExistenceSizeAndTime)
{
    WriteAll(P("f"), "12345");
    EXPECT_TRUE(EngFileExists(P("f").c_str(), true));
    EXPECT_TRUE(EngFileExists((m_dir + "\\f").c_str(), true));
    EXPECT_FALSE(EngFileExists(P("none").c_str(), false));
    EXPECT_EQ(DebugGetNumMessages(), 0);
    // The second argument asks for a report; the answer is the same either way.
    EXPECT_FALSE(EngFileExists(P("none").c_str(), true));
    ASSERT_EQ(DebugGetNumMessages(), 1);
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngFileExists )    File not found: " + P("none"));

    EXPECT_EQ(EngFileGetFileSize(P("f").c_str(), false), 5u);
    // A missing file gives 0, which is also the size of an empty one. The log line is what tells
    // them apart.
    EXPECT_EQ(EngFileGetFileSize(P("none").c_str(), false), 0u);
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngFileGetFileSize )    Could not open file <" + P("none") + ">");

    struct stat info;
    ASSERT_EQ(stat(P("f").c_str(), &info), 0);
    // The time is returned as an unsigned number of seconds, so the system value is converted
    // before comparing. 0 stands for no answer in the two calls below.
    EXPECT_EQ(EngFileGetLastModifiedTime(P("f").c_str()), static_cast<unsigned>(info.st_mtime));
    EXPECT_EQ(EngFileGetLastModifiedTime(P("none").c_str()), 0u);
    EXPECT_EQ(EngFileGetLastModifiedTime(""), 0u);
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngFileGetLastModifiedTime )    No filename");
}

TEST_F(EngFileTest, DirectoriesAndDeletion)
{
    std::string dir = P("sub");
    EXPECT_FALSE(EngFileDirectoryExists(dir.c_str()));
    EXPECT_TRUE(EngFileCreateDirectory(dir.c_str(), true));
    EXPECT_TRUE(EngFileDirectoryExists((m_dir + "\\sub").c_str()));
    // Creating a folder that is already there is a failure, logged only when the last argument is
    // true.
    EXPECT_FALSE(EngFileCreateDirectory(dir.c_str(), false));
    EXPECT_EQ(DebugGetNumMessages(), 0);
    EXPECT_FALSE(EngFileCreateDirectory(dir.c_str(), true));
    EXPECT_EQ(LogLastLine(),
              " <ERROR>  ( EngFileCreateDirectory )    Failed to create directory <" + dir + ">");
    // A level below a missing folder is not created.
    EXPECT_FALSE(EngFileCreateDirectory(P("a/b").c_str(), false));

    WriteAll(P("sub/file"), "x");
    // The path exists but is a regular file, so existence alone is not enough to count as a
    // folder.
    EXPECT_FALSE(EngFileDirectoryExists(P("sub/file").c_str()));
    // A folder that still holds a file is not deleted. Its contents have to go first, as the rest
    // of the test does.
    EXPECT_FALSE(EngFileDeleteDirectory(dir.c_str()));
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngFileDeleteDirectory )    Deletion failed.");
    EXPECT_TRUE(EngFileDelete((m_dir + "\\sub\\file").c_str(), true));
    DebugClearLogs(0);
    EXPECT_FALSE(EngFileDelete(P("sub/file").c_str(), false));
    EXPECT_EQ(DebugGetNumMessages(), 0);
    EXPECT_FALSE(EngFileDelete(P("sub/file").c_str(), true));
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngFileDelete )    Deletion failed.");
    EXPECT_TRUE(EngFileDeleteDirectory(dir.c_str()));
    EXPECT_FALSE(EngFileDirectoryExists(dir.c_str()));
}

TEST_F(EngFileTest, WholeFileWrite)
{
    EXPECT_TRUE(EngFileOpenWriteAndClose(P("w").c_str(), false, "data", 4));
    EXPECT_EQ(FileContents(P("w")), "data");
    // Sets a mode the test can recognise, so that a replacement made with default permissions
    // would be noticed.
    ASSERT_EQ(chmod(P("w").c_str(), 0640), 0);
    EXPECT_TRUE(EngFileOpenWriteAndClose((m_dir + "\\w").c_str(), true, "new", 3));
    EXPECT_EQ(FileContents(P("w")), "new");
    struct stat info;
    ASSERT_EQ(stat(P("w").c_str(), &info), 0);
    // The mask drops the file type bits and leaves only the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0640u); // the replaced file keeps its permissions
    // Null data is accepted when the length is 0 and produces an empty file. With a length of 4 it
    // is refused in the table below.
    EXPECT_TRUE(EngFileOpenWriteAndClose(P("empty").c_str(), false, nullptr, 0));
    EXPECT_EQ(FileContents(P("empty")), "");
    EXPECT_EQ(DebugGetNumMessages(), 0);

    // Two obstacles for the table: a folder that cannot be replaced by a file, and a regular file
    // that cannot have anything below it.
    ASSERT_EQ(mkdir(P("folder").c_str(), 0700), 0);
    WriteAll(P("plain"), "a regular file");
    struct Case
    {
        std::string path;
        const void *data;
        std::string line;
    };
    // The message tells how far each attempt got. A bad parent fails on opening, while a folder as
    // target or null data fails on writing.
    const Case cases[] = {
        {P("none/w"), "data", "Could not open file <" + P("none/w") + ">"},
        {P("plain/w"), "data", "Could not open file <" + P("plain/w") + ">"},
        {P("folder"), "data", "Could not write to file <" + P("folder") + ">"}, // cannot replace a folder
        {P("w"), nullptr, "Could not write to file <" + P("w") + ">"},
        {"", "data", "No filename specified"},
    };
    for (const Case &c : cases)
    {
        EXPECT_FALSE(EngFileOpenWriteAndClose(c.path.c_str(), false, c.data, 4)) << c.path;
        EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngFileOpenWriteAndClose )    " + c.line);
    }
    // Failed writes leave the old file whole and no temporary file behind.
    EXPECT_EQ(FileContents(P("w")), "new");
    // w, empty, folder and plain.
    EXPECT_EQ(CountEntries(), 4);
}

TEST_F(EngFileTest, CopyRefusesEverySpellingOfTheSourceItself)
{
    WriteAll(P("src"), "precious");
    std::string src = P("src");
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
    // Seven spellings of one file: doubled slash, dot, backslash, relative names and a detour
    // through the parent. The last one drops the five characters of "/tmp/", so that /tmp/x
    // becomes /tmp/x/../x/src; this relies on the folder lying directly below /tmp.
    const std::string aliases[] = {
        src,
        m_dir + "//src",
        m_dir + "/./src",
        m_dir + "\\src",
        "./src",
        "src",
        m_dir + "/../" + m_dir.substr(5) + "/src",
    };
    for (const std::string &alias : aliases)
    {
        DebugClearLogs(0);
        EXPECT_FALSE(EngFileCopyFile(src.c_str(), alias.c_str(), false)) << alias;
        // The message gives the source as it was passed, so it is the same for every alias.
        EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngFileCopyFile )    Files are the same <" + src + ">")
            << alias;
        // Opening the destination for writing before noticing the match would already have emptied
        // the source.
        EXPECT_EQ(FileContents(src), "precious") << alias;
    }
    // A hard link is the same file too.
    ASSERT_EQ(link(src.c_str(), P("hard").c_str()), 0);
    // The two names have no spelling in common, so tidying up paths cannot reveal the match; the
    // files themselves must be compared.
    EXPECT_FALSE(EngFileCopyFile(src.c_str(), P("hard").c_str(), false));
    EXPECT_EQ(FileContents(src), "precious");
    ASSERT_EQ(chdir(previous), 0);
}

TEST_F(EngFileTest, CopyReplacesTheDestinationWhole)
{
    WriteAll(P("src"), "new content");
    WriteAll(P("dst"), "old");
    EXPECT_TRUE(EngFileCopyFile(P("src").c_str(), (m_dir + "\\dst").c_str(), false));
    // The old contents were shorter and the file was reached through a backslash path, yet the
    // result is the source text and nothing else.
    EXPECT_EQ(FileContents(P("dst")), "new content");
    EXPECT_EQ(FileContents(P("src")), "new content");
    // Names that differ only in letter case are different files here.
    EXPECT_TRUE(EngFileCopyFile(P("src").c_str(), P("SRC").c_str(), true));
    // The copy was told to fail if the destination exists. It succeeded, so SRC was not taken for
    // src.
    EXPECT_EQ(FileContents(P("SRC")), "new content");
    EXPECT_EQ(CountEntries(), 3); // no temporary file left behind
}

TEST_F(EngFileTest, CopyFailures)
{
    WriteAll(P("src"), "data");
    WriteAll(P("dst"), "kept");
    WriteAll(P("plain"), "a regular file");
    struct Case
    {
        std::string src, dst;
        char fail_if_exists;
        std::string line;
    };
    // The third column only matters when the destination is there: with it set, the existing dst
    // is refused and not replaced. The other rows fail on empty names, a missing source, or a
    // place where no file can be created.
    const Case cases[] = {
        {"", P("x"), false, "Invalid parameters"},
        {P("src"), "", false, "Invalid parameters"},
        {P("src"), P("dst"), true, "File <" + P("dst") + "> exists"},
        {P("gone"), P("x"), false, "File <" + P("gone") + "> does not exist"},
        {P("src"), P("no-folder/x"), false,
         "File was not copied: <" + P("src") + "> to <" + P("no-folder/x") + ">"},
        // Tests run as root, so a read-only target must be one no one can write: below a file, or in /proc.
        {P("src"), P("plain/x"), false, "File was not copied: <" + P("src") + "> to <" + P("plain/x") + ">"},
        {P("src"), "/proc/engfile-copy", false,
         "File was not copied: <" + P("src") + "> to </proc/engfile-copy>"},
    };
    for (const Case &c : cases)
    {
        DebugClearLogs(0);
        EXPECT_FALSE(EngFileCopyFile(c.src.c_str(), c.dst.c_str(), c.fail_if_exists)) << c.dst;
        EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngFileCopyFile )    " + c.line);
    }
    EXPECT_EQ(FileContents(P("dst")), "kept");
    EXPECT_EQ(FileContents(P("src")), "data");
    // src, dst and plain. The name x from the table must not have appeared, nor any half-made
    // copy.
    EXPECT_EQ(CountEntries(), 3);
}

TEST_F(EngFileTest, MoveNeverReplaces)
{
    WriteAll(P("a"), "A");
    WriteAll(P("b"), "B");
    // There is no flag to allow replacing: an existing destination stops the move and both files
    // stay as they were.
    EXPECT_FALSE(EngFileMoveFile(P("a").c_str(), P("b").c_str()));
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngFileMoveFile )    File <" + P("b") + "> exists");
    EXPECT_EQ(FileContents(P("a")), "A");
    EXPECT_EQ(FileContents(P("b")), "B");

    EXPECT_FALSE(EngFileMoveFile(P("none").c_str(), P("c").c_str()));
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngFileMoveFile )    File <" + P("none") + "> does not exist");
    // This test made nothing called plain, so the destination lies in a missing folder. The source
    // must survive, since it is moved for real further down.
    EXPECT_FALSE(EngFileMoveFile(P("a").c_str(), P("plain/c").c_str()));
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngFileMoveFile )    File was not moved: <" + P("a") + "> to <" +
                                 P("plain/c") + ">");

    EXPECT_TRUE(EngFileMoveFile(P("a").c_str(), (m_dir + "\\c").c_str()));
    EXPECT_EQ(FileContents(P("c")), "A");
    EXPECT_FALSE(EngFileExists(P("a").c_str(), false));
}

TEST_F(EngFileTest, LastErrorTexts)
{
    struct Case
    {
        char use_given;
        unsigned code;
        const char *text;
        const char *line;
    };
    // Codes 2 and 13 are the Linux numbers for a missing file and for denied access. A code the
    // system has no text for is printed in hex, and a null text leaves the part before the colon
    // empty.
    const Case cases[] = {
        {true, 2, "Opening", " <ERROR>  ( Open@EngDeck )    Opening: Error 0x2: No such file or directory"},
        {true, 0x7fff0000u, "Opening", " <ERROR>  ( Open@EngDeck )    Opening: Unknown error 0x7fff0000"},
        {true, 13, nullptr, " <ERROR>  ( Open@EngDeck )    : Error 0xd: Permission denied"},
    };
    for (const Case &c : cases)
    {
        // The name is passed in its decorated form. The log shows only Open@EngDeck, without the
        // leading question mark and everything from the double @ on.
        EngFileOutputLastError("?Open@EngDeck@@QAEDXZ", c.text, c.use_given, c.code, false);
        EXPECT_EQ(LogLastLine(), c.line);
    }
    // Set directly before the call because other library calls may change errno. With the third
    // argument false, the code of 0 passed along is ignored.
    errno = 2;
    EngFileOutputLastError("Open@EngDeck", "From errno", false, 0, false);
    EXPECT_EQ(LogLastLine(),
              " <ERROR>  ( Open@EngDeck )    From errno: Error 0x2: No such file or directory");
    DebugClearLogs(0);
    // The last argument silences the report altogether, even for a valid code.
    EngFileOutputLastError("Open@EngDeck", "quiet", true, 2, true);
    EXPECT_EQ(DebugGetNumMessages(), 0);
}

TEST_F(EngFileTest, MoveAcrossFileSystems)
{
    // A rename cannot cross file systems, so this move has to copy the data and then remove the
    // source. Differing device numbers prove that the two folders really are on separate ones;
    // otherwise the test is skipped.
    struct stat here, shm;
    if (stat(m_dir.c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    // The process number keeps test runs going on at the same time from using the same name in
    // this shared folder.
    std::string src = "/dev/shm/engfile-move-" + std::to_string(getpid());
    WriteAll(src, "travels");
    EXPECT_TRUE(EngFileMoveFile(src.c_str(), P("arrived").c_str()));
    EXPECT_EQ(FileContents(P("arrived")), "travels");
    EXPECT_FALSE(EngFileExists(src.c_str(), false));
    // Clears the shared folder if the move left its source behind; after a good move there is
    // nothing to remove.
    std::remove(src.c_str());
    EXPECT_EQ(CountEntries(), 1);
}

namespace
{
// Reports through its return value: null when all 200 probes found the file, the non-null argument
// at the first miss. The main thread does the checking.
void *ProbeFromWorker(void *arg)
{
    const std::string *path = static_cast<const std::string *>(arg);
    for (int i = 0; i < 200; i++)
        if (!EngFileExists(path->c_str(), false))
            return arg;
    return nullptr;
}
} // namespace

TEST_F(EngFileTest, ExistenceTestsRunOnSeveralThreads)
{
    WriteAll(P("shared"), "x");
    // All threads read this one string through a pointer. It stays alive because they are joined
    // before the test returns.
    std::string path = P("shared");
    pthread_t threads[4];
    for (pthread_t &t : threads)
        ASSERT_EQ(pthread_create(&t, nullptr, ProbeFromWorker, &path), 0);
    for (pthread_t &t : threads)
    {
        // Receives what the worker returned. With four threads, 800 probes overlap on one path,
        // and a single wrong answer fails the test.
        void *failed = nullptr;
        pthread_join(t, &failed);
        EXPECT_EQ(failed, nullptr);
    }
}
