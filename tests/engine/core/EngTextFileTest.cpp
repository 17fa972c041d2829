/*
 * Writes files byte by byte into a temporary folder and reads them back through TextFile,
 * comparing lines, detected encoding and the flag for replaced characters. Most tests go through
 * the fixture's Write and ReadAll, which open a file, read until the end and collect the results;
 * the others drive a TextFile directly to see single return codes. Failures are checked in the
 * debug log too, which the fixture points at a file in the same folder for the length of a test.
 */
#include "engine/core/EngTextFile.h"

#include "engine/core/EngDebug.h"

#include <gtest/gtest.h>

#include "tests/support/TestFolders.h"
#include "tests/support/LogCapture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
const std::string kUtf8Mark = "\xEF\xBB\xBF";
const std::string kUtf16LeMark = "\xFF\xFE";
const std::string kUtf16BeMark = "\xFE\xFF";

// Turns each 16-bit unit into two bytes in the wanted order: U+20AC becomes AC 20 in little-endian
// and 20 AC in big-endian. No mark is added, so callers put one in front. A character beyond
// U+FFFF is already two units in the input and gives four bytes.
std::string Utf16(const std::u16string &text, bool big_endian)
{
    std::string bytes;
    for (char16_t unit : text)
    {
        char hi = static_cast<char>(unit >> 8);
        char lo = static_cast<char>(unit & 0xFF);
        bytes += big_endian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
}

class TextFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log file lies in the test's own folder. TearDown detaches it again before the
        // fixture's members, the folder among them, are destroyed.
        DebugSetLogFilename((m_dir + "/LogFile.txt").c_str(), true);
        DebugClearLogs(0);
    }
    void TearDown() override
    {
        DebugClearLogs(0);
        DebugSetLogFilename(nullptr, false);
    }
    std::string Write(const std::string &name, const std::string &bytes)
    {
        std::string path = m_dir + "/" + name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file, so the returned path can be opened at once.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    struct Read
    {
        int open_result = 0;
        int encoding = 0;
        std::vector<std::string> lines;
        std::vector<bool> used_default;
    };
    // Reads a whole file with a fresh TextFile. There is no early return when the open fails,
    // because ReadLine then gives -1 and the lines simply stay empty; callers look at open_result.
    Read ReadAll(const std::string &path, int encoding = TEXT_FILE_ENCODING_AUTO, int buffer_size = 0)
    {
        Read result;
        TextFile file;
        result.open_result = file.Open(path.c_str(), TEXT_FILE_MODE_READ, encoding, buffer_size);
        result.encoding = file.GetEncoding();
        TextFileBuffer line;
        char used_default = false;
        while (file.ReadLine(&used_default, &line) == 0)
        {
            // The length is passed along so that a zero byte inside a line would not cut the copy
            // short.
            result.lines.emplace_back(line.Get(), line.GetLength());
            result.used_default.push_back(used_default != 0);
        }
        EXPECT_EQ(file.ReadLine(&used_default, &line), -1) << "the end stays the end";
        return result;
    }
    // Must stay above m_dir, whose initializer asks this object for its path; members are
    // initialized in the order of their declaration.
    TempFolder m_tmp{"textfile"};
    std::string m_dir = m_tmp.Path();
};
} // namespace

// --- Encodings and byte-order marks ---

TEST_F(TextFileTest, EachEncodingGivesIsoLatin1Lines)
{
    struct Case
    {
        const char *name;
        std::string bytes;
        int encoding;
        std::vector<std::string> lines;
        std::vector<bool> used_default;
    };
    // A character without a Latin-1 form becomes one '?' however many bytes it took: the three
    // bytes E2 82 AC give a single '?' and set the flag for that line. In the case with 80 as lead
    // byte, the next byte 41 is taken as a continuation; its low six bits are 1, hence the
    // expected "\x01" without the flag. Some literals are split in two because a hex escape would
    // otherwise swallow a following letter such as 'b' or 'A'.
    const Case cases[] = {
        {"ansi bytes as they are",
         "caf\xE9\r\nb\n",
         TEXT_FILE_ENCODING_ANSI,
         {"caf\xE9", "b"},
         {false, false}},
        {"utf-8 e-acute", kUtf8Mark + "\xC3\xA9\n", TEXT_FILE_ENCODING_UTF8, {"\xE9"}, {false}},
        {"utf-8 euro has no latin-1 form",
         kUtf8Mark + "a\xE2\x82\xAC"
                     "b",
         TEXT_FILE_ENCODING_UTF8,
         {"a?b"},
         {true}},
        {"utf-8 four bytes is one character",
         kUtf8Mark + "<\xF0\x9F\x98\x80>",
         TEXT_FILE_ENCODING_UTF8,
         {"<?>"},
         {true}},
        {"utf-8 sequence cut by the line end",
         kUtf8Mark + "a\xC3\nb\xE2\x82",
         TEXT_FILE_ENCODING_UTF8,
         {"a?", "b?"},
         {true, true}},
        {"utf-8 lead byte above F7", kUtf8Mark + "\xF8x", TEXT_FILE_ENCODING_UTF8, {"?x"}, {true}},
        {"utf-8 continuation byte as lead takes one more",
         kUtf8Mark + "\x80\x41z",
         TEXT_FILE_ENCODING_UTF8,
         {std::string("\x01", 1) + "z"},
         {false}},
        {"utf-16 little-endian",
         kUtf16LeMark + Utf16(u"\u00e9\u20ac\r\nx", false),
         TEXT_FILE_ENCODING_UTF16LE,
         {"\xE9?", "x"},
         {true, false}},
        {"utf-16 big-endian as ansi",
         kUtf16BeMark + Utf16(u"ab\r\ncd\n", true),
         TEXT_FILE_ENCODING_UTF16BE,
         {"ab", "cd"},
         {false, false}},
        {"utf-16 surrogate pair is one character",
         kUtf16LeMark + Utf16(u"(\U0001F600)", false),
         TEXT_FILE_ENCODING_UTF16LE,
         {"(?)"},
         {true}},
        {"utf-16 lone surrogate",
         kUtf16BeMark + Utf16(u"a\xD800z", true),
         TEXT_FILE_ENCODING_UTF16BE,
         {"a?z"},
         {true}},
        {"start of a utf-8 mark only",
         "\xEF\xBB"
         "A\n",
         TEXT_FILE_ENCODING_ANSI,
         {"\xEF\xBB"
          "A"},
         {false}},
        {"start of a utf-16 mark only", "\xFEhello", TEXT_FILE_ENCODING_ANSI, {"\xFEhello"}, {false}},
        {"mark and nothing else", kUtf8Mark, TEXT_FILE_ENCODING_UTF8, {}, {}},
        {"empty file", "", TEXT_FILE_ENCODING_ANSI, {}, {}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        Read r = ReadAll(Write("case.txt", c.bytes));
        // This holds for the empty file and the bare mark as well: having no lines is not an
        // error.
        EXPECT_EQ(r.open_result, 0);
        EXPECT_EQ(r.encoding, c.encoding);
        EXPECT_EQ(r.lines, c.lines);
        EXPECT_EQ(r.used_default, c.used_default);
    }
}

TEST_F(TextFileTest, Utf16BigEndianGivesTheSameLinesAsAnsi)
{
    Read ansi = ReadAll(Write("ansi.txt", "first line\r\nsecond line\r\n"));
    Read utf16 = ReadAll(Write("be.txt", kUtf16BeMark + Utf16(u"first line\r\nsecond line\r\n", true)));
    EXPECT_EQ(ansi.lines, (std::vector<std::string>{"first line", "second line"}));
    EXPECT_EQ(utf16.lines, ansi.lines);
}

TEST_F(TextFileTest, ForcedAnsiKeepsTheMarkBytes)
{
    // A forced encoding switches off the detection of the mark, so its three bytes turn up as the
    // first characters of the line.
    Read r = ReadAll(Write("mark.txt", kUtf8Mark + "x\n"), TEXT_FILE_ENCODING_ANSI);
    EXPECT_EQ(r.encoding, TEXT_FILE_ENCODING_ANSI);
    EXPECT_EQ(r.lines, (std::vector<std::string>{kUtf8Mark + "x"}));
}

// --- Line ends and buffer refills ---

TEST_F(TextFileTest, LineEnds)
{
    struct Case
    {
        const char *name;
        std::string text;
        std::vector<std::string> lines;
    };
    // Only a carriage return directly before the line feed belongs to the line end: "a\r\r\n"
    // gives "a\r". Text after the last line feed is a line of its own, but a file that ends in a
    // line feed has no extra empty line.
    const Case cases[] = {
        {"last line without a line feed", "x\ny", {"x", "y"}},
        {"cr lf loses both", "a\r\nb\r\n", {"a", "b"}},
        {"two carriage returns keep the first", "a\r\r\n", {"a\r"}},
        {"carriage return inside a line is kept", "b\rc\n", {"b\rc"}},
        {"empty lines", "\n\nz", {"", "", "z"}},
        {"a lone line feed", "\n", {""}},
    };
    // Tiny buffers put the carriage return at the end of one fill and the line feed in the next.
    for (int buffer_size : {0, 1, 2, 3})
    {
        for (const Case &c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + " / buffer " + std::to_string(buffer_size));
            EXPECT_EQ(ReadAll(Write("ansi.txt", c.text), TEXT_FILE_ENCODING_AUTO, buffer_size).lines,
                      c.lines);
            // Copying char by char into 16-bit units is correct only because the texts in the
            // table are plain ASCII.
            std::u16string wide(c.text.begin(), c.text.end());
            EXPECT_EQ(ReadAll(Write("le.txt", kUtf16LeMark + Utf16(wide, false)), TEXT_FILE_ENCODING_AUTO,
                              buffer_size)
                          .lines,
                      c.lines);
            EXPECT_EQ(
                ReadAll(Write("u8.txt", kUtf8Mark + c.text), TEXT_FILE_ENCODING_AUTO, buffer_size).lines,
                c.lines);
        }
    }
}

TEST_F(TextFileTest, LongLinesGrowTheLineBuffer)
{
    // 5000 characters with a buffer size of 100 need many refills within one line. The single 'Z'
    // in the run of equal letters would reveal a piece put in the wrong place.
    std::string long_line(5000, 'q');
    long_line[4321] = 'Z';
    Read r = ReadAll(Write("long.txt", kUtf8Mark + long_line + "\r\nshort"), TEXT_FILE_ENCODING_AUTO, 100);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0], long_line);
    EXPECT_EQ(r.lines[1], "short");
}

TEST_F(TextFileTest, ReadCharSkipsCarriageReturns)
{
    TextFile file;
    ASSERT_EQ(file.Open(Write("c.txt", kUtf16BeMark + Utf16(u"a\r\n\u00e9", true)).c_str(),
                        TEXT_FILE_MODE_READ, TEXT_FILE_ENCODING_AUTO, 0),
              0);
    EXPECT_EQ(file.ReadChar(), 'a');
    EXPECT_EQ(file.ReadChar(), '\n');
    // The character comes back as the positive value 0xE9. Sign-extended it would be -23, and a
    // byte FF would look like the -1 that marks the end.
    EXPECT_EQ(file.ReadChar(), 0xE9);
    EXPECT_EQ(file.ReadChar(), -1);
}

// --- Failures ---

TEST_F(TextFileTest, MissingFileFailsAndStaysClosed)
{
    TextFile file;
    std::string path = m_dir + "/missing.txt";
    // A failed open gives -2, while the end of reading gives -1. The object stays closed and can
    // still be asked for a line.
    EXPECT_EQ(file.Open(path.c_str(), TEXT_FILE_MODE_READ, TEXT_FILE_ENCODING_AUTO, 0), -2);
    EXPECT_EQ(file.GetMode(), TEXT_FILE_MODE_CLOSED);
    TextFileBuffer line;
    EXPECT_EQ(file.ReadLine(nullptr, &line), -1);
    // The 2 in the message is the system's error number for a missing file, followed by the path
    // and the system's text for it.
    EXPECT_NE(LogAll().find("OpenFileError (2 " + path + " No such file or directory)"), std::string::npos)
        << LogAll();
}

TEST_F(TextFileTest, ReadErrorAtTheMarkFailsTheOpen)
{
    // A folder opens as a stream here but every read of it fails.
    TextFile file;
    // With automatic detection the open itself reads the first bytes to look for a mark, so the
    // read error already appears here.
    EXPECT_EQ(file.Open(m_dir.c_str(), TEXT_FILE_MODE_READ, TEXT_FILE_ENCODING_AUTO, 0), -2);
    EXPECT_EQ(file.GetMode(), TEXT_FILE_MODE_CLOSED);
    EXPECT_NE(LogAll().find("FileReadError (21 " + m_dir + " Is a directory)"), std::string::npos)
        << LogAll();
}

TEST_F(TextFileTest, ReadErrorInAForcedAnsiFileEndsTheReading)
{
    TextFile file;
    // A forced encoding needs no look at the first bytes, so the open succeeds on the same folder.
    // The error appears with the first ReadLine, which returns -1 just as at the end of a file;
    // only the log tells the two apart.
    ASSERT_EQ(file.Open(m_dir.c_str(), TEXT_FILE_MODE_READ, TEXT_FILE_ENCODING_ANSI, 0), 0);
    TextFileBuffer line;
    EXPECT_EQ(file.ReadLine(nullptr, &line), -1);
    EXPECT_NE(LogAll().find("FileReadError (21 "), std::string::npos) << LogAll();
}

TEST_F(TextFileTest, WritingModesAreRefused)
{
    TextFile file;
    std::string path = m_dir + "/out.txt";
    for (int mode : {TEXT_FILE_MODE_CREATE, TEXT_FILE_MODE_APPEND})
    {
        EXPECT_EQ(file.Open(path.c_str(), mode, TEXT_FILE_ENCODING_UTF8, 0), -2);
        EXPECT_EQ(file.GetMode(), TEXT_FILE_MODE_CLOSED);
    }
    // The refusal must come before the file is touched, since opening it for writing would already
    // create it.
    EXPECT_FALSE(std::ifstream(path).good()) << "no file is created";
}

TEST_F(TextFileTest, ReopenAndCloseAreSafe)
{
    TextFile file;
    EXPECT_EQ(file.Close(), 0);
    ASSERT_EQ(file.Open(Write("a.txt", "one\n").c_str(), TEXT_FILE_MODE_READ, TEXT_FILE_ENCODING_AUTO, 0), 0);
    // Opens again without a Close in between. The next line must come from the second file,
    // without its mark, and nothing of "one" may be left in the buffer.
    ASSERT_EQ(file.Open(Write("b.txt", kUtf8Mark + "two\n").c_str(), TEXT_FILE_MODE_READ,
                        TEXT_FILE_ENCODING_AUTO, 0),
              0);
    TextFileBuffer line;
    ASSERT_EQ(file.ReadLine(nullptr, &line), 0);
    EXPECT_STREQ(line.Get(), "two");
    EXPECT_EQ(file.Close(), 0);
    // Closing a file that is already closed counts as success, as it did before the first open.
    EXPECT_EQ(file.Close(), 0);
    EXPECT_STREQ(file.GetPath(), "");
}
