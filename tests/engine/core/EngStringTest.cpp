/*
 * Runs the string helpers against tables of inputs and expected results: bounded copy, word ends,
 * substring search with and without case, and two small conversions. Refused arguments are checked
 * through the debug log as well as the return value. That log is shared, so the tests clear it
 * first and then read messages by index from 0.
 */
#include "engine/core/EngString.h"

#include "engine/core/EngDebug.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(EngString, SafeStrcpy)
{
    struct Case
    {
        const char *src;
        unsigned size;
        const char *result;
    };
    // The size counts the terminator: size 4 keeps "abc" of "abcdef", and size 1 leaves room for
    // the terminator alone. A null source acts like an empty one.
    const Case cases[] = {
        {"abcdef", 4, "abc"}, {"abc", 4, "abc"}, {"abc", 8, "abc"},
        {"", 4, ""},          {nullptr, 4, ""},  {"abc", 1, ""},
    };
    for (const Case &c : cases)
    {
        char dst[8];
        // The filler makes any write beyond the given size visible in the loop below.
        memset(dst, '#', sizeof(dst));
        EXPECT_EQ(EngSafeStrcpy(dst, c.src, c.size), dst);
        EXPECT_STREQ(dst, c.result) << c.size;
        // Nothing past the buffer's size is touched.
        for (unsigned i = c.size; i < sizeof(dst); i++)
            EXPECT_EQ(dst[i], '#');
    }
    // With size 0 there is no room even for a terminator, so the old text must survive whole.
    char untouched[4] = {'x', 'y', 'z', 0};
    EngSafeStrcpy(untouched, "abc", 0);
    EXPECT_STREQ(untouched, "xyz");

    DebugClearLogs(0);
    EXPECT_EQ(EngSafeStrcpy(nullptr, "abc", 4), nullptr);
    EXPECT_STREQ(DebugGetMessage(0), " <ERROR>  ( EngSafeStrcpy )    No string");
}

TEST(EngString, WordEnds)
{
    // Negative values are included because char may be signed; none of them may pass for a word
    // end.
    for (int c = -128; c < 128; c++)
        EXPECT_EQ(EngStrIsWordEnd(static_cast<char>(c)) != 0,
                  c == 0 || c == 9 || c == 10 || c == 13 || c == 32)
            << c;
}

TEST(EngString, SubstringSearch)
{
    struct Case
    {
        const char *str;
        const char *find;
        char whole_word;
        bool ignore_case;
        int position; // -1: not found
    };
    // With whole_word set, a match counts only if a word end or the end of the text follows it. In
    // "abcd abc" the match at 0 is followed by 'd', so the search must go on and find the one at 5
    // instead of giving up.
    const Case cases[] = {
        {"xxabcd", "abc", true, false, -1},    {"xxabcd", "abc", false, false, 2},
        {"xxabc", "abc", true, false, 2},      {"abc abcd", "abc", true, false, 0},
        {"abcd abc", "abc", true, false, 5},   {"abcd abc\tz", "abc", true, false, 5},
        {"tomcat sat", "cat", true, false, 3}, // only the end of a match is a word end
        {"ab", "abc", false, false, -1},       {"", "abc", false, false, -1},
        {"xxABCd", "abc", false, false, -1},   {"xxABCd", "abc", false, true, 2},
        {"xxABCd", "abc", true, true, -1},     {"The Cat", "cAT", true, true, 4},
    };
    for (const Case &c : cases)
    {
        const char *found =
            c.ignore_case ? EngStrIStr(c.str, c.find, c.whole_word) : EngStrStr(c.str, c.find, c.whole_word);
        if (c.position < 0)
            EXPECT_EQ(found, nullptr) << c.str << " / " << c.find;
        else
            EXPECT_EQ(found, c.str + c.position) << c.str << " / " << c.find;
    }
    // A char array gets a writable pointer back, pointing into the text itself and not into a
    // copy. The write through it therefore shows up in text.
    char text[] = "move abc";
    char *p = EngStrStr(text, "abc", true);
    ASSERT_NE(p, nullptr);
    *p = 'A';
    EXPECT_STREQ(text, "move Abc");
    EXPECT_EQ(EngStrIStr(text, "ABC", false), text + 5);
}

TEST(EngString, SubstringSearchRefusesBadArguments)
{
    struct Case
    {
        const char *str;
        const char *find;
    };
    const Case cases[] = {{nullptr, "a"}, {"abc", nullptr}, {"abc", ""}};
    for (const Case &c : cases)
    {
        DebugClearLogs(0);
        EXPECT_EQ(EngStrStr(c.str, c.find, false), nullptr);
        EXPECT_EQ(EngStrIStr(c.str, c.find, false), nullptr);
        // Each of the two calls logs one message, in call order, so index 0 belongs to EngStrStr
        // and index 1 to EngStrIStr.
        ASSERT_EQ(DebugGetNumMessages(), 2);
        EXPECT_STREQ(DebugGetMessage(0), " <ERROR>  ( EngStrStr )    Invalid parameters");
        EXPECT_STREQ(DebugGetMessage(1), " <ERROR>  ( EngStrIStr )    Invalid parameters");
    }
    // An empty text is simply not a match.
    DebugClearLogs(0);
    EXPECT_EQ(EngStrStr("", "a", false), nullptr);
    EXPECT_EQ(DebugGetNumMessages(), 0);
}

TEST(EngString, SmallHelpers)
{
    EXPECT_STREQ(EngStrOrNone(nullptr), "(none)");
    EXPECT_STREQ(EngStrOrNone("x"), "x");
    // The value of a four-character literal is up to the compiler, so these lines also check that
    // the function unpacks the bytes in the order the compiler packed them.
    EXPECT_STREQ(EngMainFourCharsToString('PLSC'), "PLSC");
    EXPECT_STREQ(EngMainFourCharsToString('OMEM'), "OMEM");
}
