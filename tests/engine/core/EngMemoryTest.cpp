/*
 * Checks the allocation helpers and the fixed-capacity string built around an owned buffer.
 * Callers pass an owner name that ends up in the error line, so the tests compare whole log lines
 * as well as results. The fixture clears the log before a test, and tests clear it again where two
 * steps log the same or a similar line. Asking the string for its text when it has no buffer ends
 * the process, so that check runs in a death test.
 */
#include "engine/core/EngMemory.h"

#include "engine/core/EngDebug.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
class EngMemory : public ::testing::Test
{
protected:
    void SetUp() override { DebugClearLogs(0); }
};
} // namespace

TEST_F(EngMemory, MallocZeroFillsOnRequestAndRefusesZeroSize)
{
    // The true flag asks for zeroed memory; the owner name is used for error reports.
    unsigned char *p = static_cast<unsigned char *>(EngMalloc(64, "Load@EngDeck", true));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 64; i++)
        EXPECT_EQ(p[i], 0);
    EngFree(p, true, "Load@EngDeck");
    EXPECT_EQ(DebugGetNumMessages(), 0);

    struct Case
    {
        const char *owner;
        const char *line;
    };
    // With an owner, the owner is the tag and the function name moves into the text. Without one,
    // the function itself is the tag.
    const Case cases[] = {
        {"Load@EngDeck", " <ERROR>  ( Load@EngDeck )    EngMalloc: Zero size"},
        {nullptr, " <ERROR>  ( EngMalloc )    Zero size"},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(EngMalloc(0, c.owner, false), nullptr);
        EXPECT_EQ(LogLastLine(), c.line);
    }
}

TEST_F(EngMemory, FreeOfNullComplainsOnlyWhenAsked)
{
    // The flag decides whether freeing null is an error or is quietly accepted.
    EngFree(nullptr, false, "Load@EngDeck");
    EXPECT_EQ(DebugGetNumMessages(), 0);
    EngFree(nullptr, true, "Load@EngDeck");
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( Load@EngDeck )    EngFree: Zero size");
    EngFree(nullptr, true, nullptr);
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngFree )    Zero size");
}

TEST_F(EngMemory, StringCopies)
{
    struct Case
    {
        const char *src;
        char complain;
        const char *copy; // null: no copy expected
        const char *line; // the report, "" for none
    };
    // The flag also changes the result for an empty source: without it the caller gets an
    // allocated empty string, with it null and a report.
    const Case cases[] = {
        {"text", true, "text", ""},
        {"", false, "", ""},
        {"", true, nullptr, " <ERROR>  ( EngMallocStringFromString )    Not valid."},
        {nullptr, false, nullptr, ""},
        {nullptr, true, nullptr, " <ERROR>  ( EngMallocStringFromString )    Does not exist."},
    };
    for (const Case &c : cases)
    {
        // Cleared for each case, so that an empty last line means that this case logged nothing.
        DebugClearLogs(0);
        char *copy = EngMallocStringFromString(c.src, c.complain, "Owner@Test");
        if (c.copy)
        {
            ASSERT_NE(copy, nullptr);
            EXPECT_STREQ(copy, c.copy);
            // The copy must have its own storage, since it is freed below.
            EXPECT_NE(copy, c.src);
        }
        else
            EXPECT_EQ(copy, nullptr);
        EXPECT_EQ(LogLastLine(), c.line);
        // Copy is null in some cases, which the false flag permits without a message.
        EngFree(copy, false, "Owner@Test");
    }
}

TEST_F(EngMemory, ZeroMemoryChecksItsArguments)
{
    char buffer[4] = {1, 2, 3, 4};
    // Clears three of the four bytes; the last one shows that nothing past the given size is
    // written.
    EngZeroMemory(buffer, 3);
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(buffer[3], 4);
    EngZeroMemory(buffer, 0);
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngZeroMemory )    Bad parameters.");
    // The next call logs the same line, so without this clear the old message could satisfy the
    // check.
    DebugClearLogs(0);
    EngZeroMemory(nullptr, 4);
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( EngZeroMemory )    Bad parameters.");
}

TEST_F(EngMemory, OwnedStringKeepsWithinItsCapacity)
{
    // The capacity counts the terminator: of "abcdef" the three characters "abc" fit in 4.
    EngMemAnsiString s(4, "Owner@Test");
    EXPECT_EQ(s.GetMaxLength(), 4);
    EXPECT_STREQ(s.Get(), "");
    s.Set("abcdef");
    EXPECT_STREQ(s.Get(), "abc");
    s[0] = 'x';
    EXPECT_STREQ(s.Get(), "xbc");
    // Null is accepted and empties the string without a message.
    s.Set(nullptr);
    EXPECT_STREQ(s.Get(), "");
    s.Set("ab");
    s.Clear();
    EXPECT_STREQ(s.Get(), "");
    EXPECT_EQ(DebugGetNumMessages(), 0);
}

TEST_F(EngMemory, OwnedStringBadIndexGivesTheDummy)
{
    EngMemAnsiString s(4, "Owner@Test");
    s.Set("abc");
    struct Case
    {
        int index;
        const char *line;
    };
    // Valid indexes run from 0 to 3. Index 4 equals the capacity, the first one past the end.
    const Case cases[] = {
        {4, " <ERROR>  ( operator[]@EngMemAnsiString )    Bad char num 4 (4)"},
        {-1, " <ERROR>  ( operator[]@EngMemAnsiString )    Bad char num -1 (4)"},
    };
    for (const Case &c : cases)
    {
        // A bad index still returns a reference that can be written to, but it lies outside the
        // string, so the text stays "abc".
        char &dummy = s[c.index];
        dummy = 'z';
        EXPECT_EQ(LogLastLine(), c.line);
        EXPECT_STREQ(s.Get(), "abc");
    }
}

TEST_F(EngMemory, OwnedStringWithoutBuffer)
{
    // A length of 0 leaves the object without a buffer. Set, Clear and indexing then report that
    // instead of writing to the text.
    EngMemAnsiString s(0, "Owner@Test");
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( Alloc@EngMemAnsiString )    Invalid max length (Owner@Test)");
    EXPECT_EQ(s.GetMaxLength(), 0);
    s.Set("x");
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( Set@EngMemAnsiString )    No string");
    DebugClearLogs(0);
    s.Clear();
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( Clear@EngMemAnsiString )    No string");
    DebugClearLogs(0);
    s[0] = 'q';
    EXPECT_EQ(LogLastLine(), " <ERROR>  ( operator[]@EngMemAnsiString )    No string");
    // Alloc again gives a usable string; Free empties it.
    s.Alloc(8, nullptr);
    // Seven characters and the terminator fill the capacity of 8 exactly.
    s.Set("seven77");
    EXPECT_STREQ(s.Get(), "seven77");
    s.Free();
    EXPECT_EQ(s.GetMaxLength(), 0);
}

TEST(EngMemoryDeathTest, GetWithoutBufferIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Get has no text to return here, so the process ends with code 255.
    EXPECT_EXIT(
        {
            EngMemAnsiString s(0, nullptr);
            s.Get();
        },
        ::testing::ExitedWithCode(255), "");
}
