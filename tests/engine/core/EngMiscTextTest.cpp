/*
 * Tests text helpers that strip line ends, filter characters, replace a word, change case, format
 * numbers, and check e-mail addresses and file extensions. Most tests run a table of inputs
 * through one function and then try null or empty input separately. Some helpers change the
 * caller's buffer in place, while the replacing one returns new memory that the test must free.
 * Where the log matters, a capture object checks whether a failure was reported or stayed silent.
 */
#include "engine/core/EngMiscText.h"

#include "engine/core/EngMemory.h"
#include "tests/engine/core/EngLogCapture.h"

#include <gtest/gtest.h>

#include <string>

TEST(EngMiscText, RemoveTrailingNewLines)
{
    // Line ends are removed in any order and number, but only at the end: the one inside "a\nb"
    // stays. The result tells whether there was text to work on, not whether something was
    // removed, so "a\nb" gives true and the empty string false.
    struct Case
    {
        const char *in, *out;
        bool ok;
    } cases[] = {{"abc\r\n", "abc", true},
                 {"abc\n\n\r", "abc", true},
                 {"a\nb", "a\nb", true},
                 {"\r\n", "", true},
                 {"", "", false}};
    for (const Case &c : cases)
    {
        char buffer[16];
        // Copied into an array because the function writes into its argument, and string literals
        // must not be modified.
        snprintf(buffer, sizeof(buffer), "%s", c.in);
        EXPECT_EQ(EngMiscRemoveTrailingNewLines(buffer), c.ok) << c.in;
        EXPECT_STREQ(buffer, c.out);
    }
    EXPECT_FALSE(EngMiscRemoveTrailingNewLines(nullptr));
}

TEST(EngMiscText, AllowedCharacters)
{
    EXPECT_TRUE(EngMiscIsCharAllowed('a', 0, 0, 0, 0));
    EXPECT_TRUE(EngMiscIsCharAllowed('Z', 0, 0, 0, 0));
    EXPECT_TRUE(EngMiscIsCharAllowed('7', 0, 0, 0, 0));
    struct Case
    {
        char c;
        int flag; // which flag allows it
    } cases[] = {{' ', 0}, {'.', 1}, {',', 2}, {'-', 3}};
    // Each character is tried twice, first with all flags off and then with only its own flag on.
    // This also proves the order of the parameters: blank, dot, comma, minus.
    for (const Case &c : cases)
    {
        char flags[4] = {0, 0, 0, 0};
        EXPECT_FALSE(EngMiscIsCharAllowed(c.c, flags[0], flags[1], flags[2], flags[3])) << c.c;
        flags[c.flag] = 1;
        EXPECT_TRUE(EngMiscIsCharAllowed(c.c, flags[0], flags[1], flags[2], flags[3])) << c.c;
    }
    // No flag covers these two, so they stay refused with everything switched on. The second is a
    // byte above 127, which is negative where char is signed.
    EXPECT_FALSE(EngMiscIsCharAllowed('_', 1, 1, 1, 1));
    EXPECT_FALSE(EngMiscIsCharAllowed((char)0xE9, 1, 1, 1, 1));
}

TEST(EngMiscText, ReplaceOnce)
{
    struct Case
    {
        const char *text, *find, *replacement;
        char case_sensitive, whole_word;
        const char *out; // null: no result
    } cases[] = {
        {"one two two", "two", "2", 1, 0, "one 2 two"},
        {"one TWO", "two", "three", 0, 0, "one three"},
        {"one TWO", "two", "three", 1, 0, nullptr},
        {"abc", "abc", "", 1, 0, ""},
        {"abc", "x", "y", 1, 0, nullptr},
        {"", "x", "y", 1, 0, nullptr},
        {"start", "st", "[st]", 1, 0, "[st]art"},
        {"catalog cat", "cat", "dog", 1, 1, "catalog dog"}, // whole word: the match must end a word
    };
    EngLogCapture log;
    for (const Case &c : cases)
    {
        char *out = EngMiscGetStringAfterReplacingStringInStringOnce(c.text, c.find, c.replacement,
                                                                     c.case_sensitive, c.whole_word);
        // Null means that nothing was replaced, which is different from an empty result: replacing
        // "abc" with nothing gives a valid empty string that still has to be freed.
        if (c.out)
        {
            ASSERT_NE(out, nullptr) << c.text;
            EXPECT_STREQ(out, c.out);
            EngFree(out, true, "test");
        }
        else
            EXPECT_EQ(out, nullptr) << c.text;
    }
    // Not finding the text is a normal outcome and logs nothing. Only the three calls below, with
    // a null text, an empty search text and a null replacement, are reported.
    EXPECT_EQ(log.Count(), 0);
    EXPECT_EQ(EngMiscGetStringAfterReplacingStringInStringOnce(nullptr, "a", "b", 1, 0), nullptr);
    EXPECT_EQ(EngMiscGetStringAfterReplacingStringInStringOnce("a", "", "b", 1, 0), nullptr);
    EXPECT_EQ(EngMiscGetStringAfterReplacingStringInStringOnce("a", "a", nullptr, 1, 0), nullptr);
    EXPECT_EQ(log.Count(), 3);
    EXPECT_TRUE(log.Has("Bad parameters."));
}

TEST(EngMiscText, UpperCase)
{
    // An array and not a pointer to a literal, as the letters are changed in place. Digits, blanks
    // and punctuation stay as they are.
    char text[] = "Hello, World 42!";
    EngMiscMakeStringUpperCase(text);
    EXPECT_STREQ(text, "HELLO, WORLD 42!");
    EngMiscMakeStringUpperCase(nullptr);
}

TEST(EngMiscText, FloatAsText)
{
    struct Case
    {
        float x;
        const char *text;
    } cases[] = {{1.25f, "1.25"}, {1.234f, "1.23.4"}, {2.0f, "2.00"}, {0.5f, "0.50"}, {10.007f, "10.01.-3"}};
    for (const Case &c : cases)
        EXPECT_STREQ(EngMiscGetFloatAsString(c.x), c.text) << c.x;
}

TEST(EngMiscText, EmailSyntax)
{
    struct Case
    {
        const char *address;
        int max_length;
        bool valid;
    } cases[] = {
        {"a@b.c", 0, true},    {"name.last@mail.example.org", 64, true},
        {"a@b@c.d", 0, false},                          // two at-signs
        {"a b@c.d", 0, false},                          // a blank
        {"ab@cd", 0, false},                            // no dot after the at-sign
        {"a.b@cd", 0, false},                           // the dot is before it
        {"@b.c", 0, false},                             // nothing before it
        {"a@", 0, false},                               // too short and nothing after it
        {"a@b.c", 5, false},                            // length 5 with a limit of 5
        {"a@b.c", 6, true},    {"a@b.c\xE9", 0, false}, // a byte of 128 or more
        {"a@b.\tc", 0, false},                          // a control character
        {"", 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EngMiscIsEmailAddressValid(c.address, c.max_length), c.valid) << c.address;
    EXPECT_FALSE(EngMiscIsEmailAddressValid(nullptr, 0));
}

TEST(EngMiscText, Extension)
{
    EngLogCapture log;
    // The result starts after the last dot, so "archive.tar.gz" gives "gz" and not "tar.gz".
    EXPECT_STREQ(EngMiscGetExtensionFromFilename("Data\\Main\\0100.dat"), "dat");
    EXPECT_STREQ(EngMiscGetExtensionFromFilename("archive.tar.gz"), "gz");
    EXPECT_EQ(log.Count(), 0);
    struct Case
    {
        // A dot counts only with text on both sides: a leading dot belongs to the name, and a
        // trailing one has nothing after it. An empty name gets a message of its own.
        const char *name, *message;
    } cases[] = {
        {".profile", "No extension in [.profile]."},
        {"name.", "No extension in [name.]."},
        {"README", "No extension in [README]."},
        {"", "No filename."},
    };
    for (const Case &c : cases)
    {
        EngLogCapture one;
        EXPECT_EQ(EngMiscGetExtensionFromFilename(c.name), nullptr) << c.name;
        EXPECT_TRUE(one.Has(c.message)) << one.All();
    }
    EXPECT_EQ(EngMiscGetExtensionFromFilename(nullptr), nullptr);
}
