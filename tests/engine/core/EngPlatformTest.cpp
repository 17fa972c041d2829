#include "engine/core/EngPlatform.h"

#include <gtest/gtest.h>

TEST(EngPlatform, DesktopConstants)
{
    EXPECT_EQ(EngPlatformIsDesktop(), 1);
    EXPECT_EQ(EngPlatformGetFormFactor(), 0);
    EXPECT_FALSE(EngPlatformIsTablet());
    EXPECT_STREQ(EngPlatformGetName(), "Windows");
}

TEST(EngPlatform, CaseFoldedCompareOfExactlyNCharacters)
{
    struct Case
    {
        const char *a, *b;
        unsigned n;
        int result;
    } cases[] = {
        {"Abc", "aBd", 2, 0},
        {"Abc", "aBd", 3, -1},
        {"aBd", "Abc", 3, 1},
        {"HELLO", "hello", 5, 0},
        {"x", "y", 0, 0},
        // Letters fold to lower case before comparing: '_' (95) lies between 'Z' and 'a'.
        {"Z", "_", 1, 1},
        // Characters are signed: a byte of 128 or more is smaller than any ASCII letter.
        {"\xE9", "a", 1, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EngStrnicmp(c.a, c.b, c.n), c.result) << c.a << " " << c.b << " " << c.n;
    EXPECT_EQ(EngStrnicmp(nullptr, "a", 1), -1);
    EXPECT_EQ(EngStrnicmp("a", nullptr, 1), -1);
}
