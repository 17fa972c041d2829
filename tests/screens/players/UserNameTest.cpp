// The player-name rule: what a player may be called on the new-player screen and in the
// players' file names.

#include <gtest/gtest.h>

#include <string>

#include "screens/players/UserName.h"

TEST(UserNameTest, NamesOfTheNewPlayerScreenAndOfFiles)
{
    struct Case
    {
        const char *name;
        int bound;
        bool ok;
        bool tooLong;
    } cases[] = {
        {"Ann", 20, true, false},
        {"Mary Jane Smith", 20, true, false},           // two spaces
        {"Mary Jane Anne Smith", 32, false, false},     // a third space
        {"J.R.R", 20, true, false},                     // two full stops
        {"J.R.R.T", 20, false, false},                  // a third
        {"Anne-Marie-Louise", 20, true, false},         // two hyphens
        {"Anne-Marie-Louise-X", 20, false, false},      // a third
        {"Ann_Lee", 20, false, false},                  // underscore
        {" Ann", 20, false, false},                     // leading space
        {"\tAnn", 20, false, false},                    // leading tab
        {"Ann ", 20, false, false},                     // trailing space
        {"", 20, false, false},
        {"Unselected", 20, false, false},               // reserved word in any case
        {"myUNSELECTEDname", 20, false, false},         // inside a word too
        {"Not Selected", 20, false, false},
        {"Quillfen", 20, false, false},
        {"a/b", 32, false, false},                      // separators
        {"a\\b", 32, false, false},
        {"..", 32, false, false},                       // parent-folder step
        {"a..b", 32, false, false},
        {"Ann?", 20, false, false},
        {"Ann\"Lee", 20, false, false},
        {"1234567890123456789", 20, true, false},       // 19 characters on the new-player screen
        {"12345678901234567890", 20, false, true},      // 20 are too long
        {"1234567890123456789012345678901", 32, true, false},  // 31 characters in files
        {"12345678901234567890123456789012", 32, false, true}, // 32 are too long
    };
    for (const auto &c : cases)
    {
        bool tooLong = !c.tooLong;
        EXPECT_EQ(UserIsNameOk(c.name, c.bound, &tooLong), c.ok) << "[" << c.name << "]";
        EXPECT_EQ(tooLong, c.tooLong) << "[" << c.name << "]";
    }
    EXPECT_FALSE(UserIsNameOk(nullptr, 20, nullptr));
    EXPECT_TRUE(UserIsNameOk("Ann", 20, nullptr));
}

TEST(UserNameTest, EveryForbiddenCharacterIsRefused)
{
    for (char c : std::string("\t{}[]|\\/!@#$%^&*()_+:;\"'<>,?"))
    {
        std::string name = std::string("Ab") + c + "cd";
        EXPECT_FALSE(UserIsNameOk(name.c_str(), 20, nullptr)) << name;
    }
}
