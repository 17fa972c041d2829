/*
 * Checks the pairing of an 8-bit text with its wide copy, and the conversion function on its own.
 * The wide copy belongs to the object, while the 8-bit text is handed back as the caller's own
 * pointer. Log captures show whether a request for a missing text is reported or passes quietly.
 */
#include "engine/core/EngUnicode.h"

#include "tests/engine/core/EngLogCapture.h"

#include <gtest/gtest.h>

#include <cwchar>

TEST(EngUnicode, MakesAWideCopy)
{
    const char *text = "Corvella 1.0";
    EngUnicode u(text, false);
    ASSERT_NE(u.GetWideString(), nullptr);
    EXPECT_TRUE(u.OwnsWideString());
    EXPECT_EQ(wcscmp(u.GetWideString(), L"Corvella 1.0"), 0);
    // This compares addresses, not characters: the object keeps the pointer it was given, so the
    // text has to live as long as it does.
    EXPECT_EQ(u.GetAsciiString(false, true), text);
    EXPECT_EQ(u.GetString(false, true), text);
}

TEST(EngUnicode, EmptyTextOwnsNothing)
{
    EngUnicode u("", false);
    EXPECT_EQ(u.GetWideString(), nullptr);
    EXPECT_FALSE(u.OwnsWideString());
    EngLogCapture log;
    EXPECT_STREQ(u.GetAsciiString(false, true), "");
    EXPECT_TRUE(log.Has("No string"));
    EngLogCapture quiet;
    // The second argument decides about the report: with false the same empty result comes back
    // without a log entry.
    EXPECT_STREQ(u.GetAsciiString(false, false), "");
    EXPECT_EQ(quiet.Count(), 0);
    EXPECT_EQ(u.GetAsciiString(true, true), nullptr); // the (unfilled) 8-bit buffer
}

TEST(EngUnicode, KeepEightBit)
{
    const char *text = "abc";
    EngUnicode u(text, true);
    // Asking to keep 8 bits skips the conversion, so there is no wide text at all.
    EXPECT_EQ(u.GetWideString(), nullptr);
    EXPECT_EQ(u.GetAsciiString(false, true), text);

    // A null text does not set the flag, so it reports like any empty text.
    EngUnicode none(nullptr, true);
    EXPECT_EQ(none.GetAsciiString(true, true), nullptr);
    EngLogCapture log;
    EXPECT_STREQ(none.GetAsciiString(false, true), "");
    EXPECT_TRUE(log.Has("No string"));
}

TEST(EngUnicode, ConvertTerminatesWithinTheBuffer)
{
    wchar_t buffer[4];
    // The size counts wide characters including the terminator, so three letters fit. Cutting the
    // text still counts as success; only a null pointer or a size of 0 gives false.
    EXPECT_TRUE(EngUnicodeConvertToWide("abcdef", buffer, 4));
    EXPECT_EQ(buffer[3], L'\0');
    EXPECT_EQ(wcscmp(buffer, L"abc"), 0);
    EXPECT_TRUE(EngUnicodeConvertToWide("", buffer, 4));
    EXPECT_EQ(buffer[0], L'\0');
    EXPECT_FALSE(EngUnicodeConvertToWide(nullptr, buffer, 4));
    EXPECT_FALSE(EngUnicodeConvertToWide("a", nullptr, 4));
    EXPECT_FALSE(EngUnicodeConvertToWide("a", buffer, 0));
}
