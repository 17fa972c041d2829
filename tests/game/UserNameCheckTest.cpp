// The player-name rule.

#include "game/UserNameCheck.h"

#include <gtest/gtest.h>

// Runs the name check over a table of names, then on its length bound. The table pins two as the
// limit for each separator: "a.b.c" has two dots and passes, "a.b.c.d" has three and fails, and
// hyphens and spaces behave the same way.
TEST(UserNameCheck, AcceptsPlainNamesAndRefusesWhatBreaksTheRule)
{
    struct Case
    {
        const char *name;
        bool ok;
    };
    const Case cases[] = {
        {"Alice", true},
        {"Jo-Ann Mary Smith", true},
        {"J.R. Bob", true},
        {"a.b.c", true},
        {"a.b.c.d", false},
        {"a-b-c", true},
        {"a-b-c-d", false},
        {"a b c", true},
        {"a b c d", false},
        {"", false},
        {" Alice", false},
        {"\tAlice", false},
        {"Alice ", false},
        {"Alice\t", false},
        {"Al_ice", false},
        {"a/b", false},
        {"a\\b", false},
        {"..", true}, // with ".usr" after it, still one file name in the folder
        {"x:y", false},
        {"what?", false},
        {"Unselected", false},
        {"myUNSELECTEDname", false},
        {"QF Monitor", false},
        {"Not Selected", false},
    };
    for (const Case &c : cases)
    {
        // Starts as true so that the check below proves the call clears the flag, even for a name
        // refused for another reason.
        char too_long = true;
        EXPECT_EQ((bool)UserIsNameOk(c.name, 32, &too_long), c.ok) << "<" << c.name << ">";
        EXPECT_FALSE(too_long) << "<" << c.name << ">";
    }
    // A null name is refused, and the flag pointer may be null too.
    EXPECT_FALSE(UserIsNameOk(nullptr, 32, nullptr));
}

TEST(UserNameCheck, TheBoundIsExclusiveAndSetsTheTooLongFlag)
{
    char too_long = false;
    EXPECT_TRUE(UserIsNameOk("abcdefghijklmnopqrs", 20, &too_long)); // 19 characters
    EXPECT_FALSE(too_long);
    // The length equals the bound, so 20 characters against 20 already fail.
    EXPECT_FALSE(UserIsNameOk("abcdefghijklmnopqrst", 20, &too_long)); // 20 characters
    EXPECT_TRUE(too_long);
    EXPECT_TRUE(UserIsNameOk("abcdefghijklmnopqrstuvwxyz01234", 32, nullptr)); // 31 characters
}
