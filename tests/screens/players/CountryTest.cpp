// The country table and its lookups, the guess of the user's own country from the locale, and
// the flag cells of the flags texture.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/graphics/EngTexture.h"
#include "screens/players/Country.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

TEST(CountryTest, TheTableHas222CountriesWithUniqueNamesAndCodes)
{
    ASSERT_EQ(CountryGetNumCountries(), 222);
    std::set<std::string> names, codes;
    for (int i = 0; i < 222; i++)
    {
        const _CountryInfo *c = CountryGetCountryInfo(i);
        ASSERT_NE(c, nullptr);
        // A set drops repeats, so 222 entries in each set at the end mean that no name or code
        // occurs twice.
        names.insert(c->name);
        codes.insert(c->code);
        EXPECT_EQ(strlen(c->code), 2u) << i;
        // A flag's cell is the country's own number, except that New Caledonia uses cell 67, which
        // is the number of France.
        EXPECT_EQ(c->flagCell, strcmp(c->name, "New Caledonia") == 0 ? 67 : i) << c->name;
        EXPECT_EQ(CountryGetCountryNumFromName(c->name), i);
        EXPECT_EQ(CountryGetCountryNumFromCode(c->code, 1), i);
    }
    EXPECT_EQ(names.size(), 222u);
    EXPECT_EQ(codes.size(), 222u);
    EXPECT_EQ(CountryGetCountryInfo(222), nullptr);
    EXPECT_STREQ(CountryGetCountryNameFromNum(0), "Afghanistan");
    EXPECT_STREQ(CountryGetCountryNameFromNum(221), "Zimbabwe");
    EXPECT_STREQ(CountryGetCountryNameFromNum(-1), "(Unknown Country)");
    EXPECT_STREQ(CountryGetCountryNameFromNum(222), "(Unknown Country)");
}

TEST(CountryTest, LookupsByNameAndCode)
{
    // Two names may share a row: United Kingdom and England both give 60. Case matters, so
    // "france" is not found.
    struct Case
    {
        const char *name;
        int num;
        const char *code;
    } byName[] = {{"United Kingdom", 60, "GB"}, {"England", 60, "GB"},       {"Northern Ireland", 147, "G2"},
                  {"Scotland", 173, "G3"},      {"Wales", 217, "G4"},        {"New Caledonia", 142, "NC"},
                  {"Cote d'Ivoire", 48, "CI"},  {"United States", 208, "US"}, {"france", -1, "??"},
                  {"Atlantis", -1, "??"}};
    for (const auto &c : byName)
    {
        EXPECT_EQ(CountryGetCountryNumFromName(c.name), c.num) << c.name;
        EXPECT_STREQ(CountryGetCountryCodeFromName(c.name), c.code) << c.name;
    }
    LogCapture log;
    EXPECT_EQ(CountryGetCountryNumFromName("Atlantis"), -1);
    EXPECT_TRUE(log.Has("Name [Atlantis] not found."));
    EXPECT_EQ(CountryGetCountryNumFromName(""), -1);
    EXPECT_STREQ(CountryGetCountryCodeFromName(nullptr), "??");
    EXPECT_TRUE(log.Has("Bad parameters."));

    // Row 60 answers to both GB and UK, but its name comes back as England.
    EXPECT_STREQ(CountryGetCountryNameFromCode("GB"), "England");
    EXPECT_STREQ(CountryGetCountryNameFromCode("UK"), "England");
    EXPECT_STREQ(CountryGetCountryNameFromCode("G3"), "Scotland");
    EXPECT_STREQ(CountryGetCountryNameFromCode("gb"), "(Unknown Country)");
    EXPECT_TRUE(log.Has("Code [gb] not found."));
    EXPECT_STREQ(CountryGetCountryNameFromCode(nullptr), "(Unknown Country)");
    EXPECT_EQ(CountryGetCountryNumFromCode("UK", 1), 60);
    // With 0 as the second argument UK keeps a number of its own, 223. It lies outside the table,
    // whose last row is 221, but has a flag cell; with 1 it becomes row 60.
    EXPECT_EQ(CountryGetCountryNumFromCode("UK", 0), 223);
    EXPECT_EQ(CountryGetCountryNumFromCode("NC", 0), 142);
    EXPECT_EQ(CountryGetCountryNumFromCode("QQ", 1), -1);
    EXPECT_EQ(CountryGetCountryNumFromCode("", 1), -1);
}

TEST(CountryTest, FlagCells)
{
    _TexCoords tc;
    struct Case
    {
        int num;
        bool ok;
        // The cell expected for the number: 142 leads to 67, while 223 is accepted beyond the
        // table and 222 is not.
        int cell;
    } cases[] = {{0, true, 0},   {17, true, 17},   {60, true, 60},    {142, true, 67}, {221, true, 221},
                 {223, true, 223}, {222, false, 0}, {224, false, 0}, {-1, false, 0},  {1000, false, 0}};
    for (const auto &c : cases)
    {
        ASSERT_EQ((bool)CountryGetFlagTexCoords(c.num, &tc), c.ok) << c.num;
        if (!c.ok)
            continue;
        // The texture is a grid of 16 by 16 cells, counted along the rows. Cell 60 is column 12 of
        // row 3, so left is 0.75, top 0.1875, right 0.8125 and bottom 0.25.
        EXPECT_FLOAT_EQ(tc.left, (c.cell % 16) / 16.0f) << c.num;
        EXPECT_FLOAT_EQ(tc.top, (c.cell / 16) / 16.0f) << c.num;
        EXPECT_FLOAT_EQ(tc.right, (c.cell % 16 + 1) / 16.0f) << c.num;
        EXPECT_FLOAT_EQ(tc.bottom, (c.cell / 16 + 1) / 16.0f) << c.num;
    }
    EXPECT_FALSE(CountryGetFlagTexCoords(5, nullptr));
}

TEST(CountryTest, FlagAreasBesideAButton)
{
    float w = 0, h = 0, gap = 0;
    CountryGetFlagSize(&w, &h, &gap);
    EXPECT_GT(w, 0.0f);
    EXPECT_LE(w, 25.0f);
    // A negative height is taken off the button's own: a button 35 high gets a flag 31 high.
    EXPECT_FLOAT_EQ(h, -4.0f);
    EXPECT_FLOAT_EQ(gap, 5.0f);
    float untouched = 3;
    // One null output is enough for the call to leave the width alone.
    CountryGetFlagSize(&untouched, nullptr, &gap);
    EXPECT_FLOAT_EQ(untouched, 3.0f);

    const _Dimension button{100, 200, 240, 35};
    const _Dimension inside = CountryGetFlagAreaOnRightSideOfButton(&button);
    // Inside the button, the flag ends one gap of 5 before the right edge at 340.
    EXPECT_FLOAT_EQ(inside.x, 100 + 240 - w - 5);
    EXPECT_FLOAT_EQ(inside.y, 202.5f);
    EXPECT_FLOAT_EQ(inside.width, w);
    EXPECT_FLOAT_EQ(inside.height, 31.0f);
    const _Dimension beside = CountryGetFlagAreaRightOfButton(&button);
    // Outside the button, the flag starts one gap after the right edge: 100 + 240 + 5.
    EXPECT_FLOAT_EQ(beside.x, 345.0f);
    EXPECT_FLOAT_EQ(beside.height, 31.0f);

    // Without the texture nothing is drawn; a bad number is noted.
    LogCapture log;
    CountryDrawFlag(5, &button);
    CountryDrawFlagOnRightSideOfButton(5, nullptr);
    EXPECT_TRUE(log.Has("No dimension."));
    CountryDrawFlagOnRightSideOfButton(-3, &button);
    EXPECT_TRUE(log.Has("Invalid cnum -3."));
}

TEST(CountryTest, TheUsersCountryComesFromTheLocalesTerritory)
{
    struct Case
    {
        // In order of rank: LC_ALL beats LC_ADDRESS, which beats LANG. "C" in LC_ALL hides a good
        // LANG and gives -1, but an empty value is passed over, so "ja_jp" still gives 97; its
        // lower-case territory is accepted.
        const char *all, *address, *lang;
        int num;
    } cases[] = {
        {nullptr, nullptr, "en_GB.UTF-8", 60},    {nullptr, nullptr, "de_DE.UTF-8", 71},
        {nullptr, nullptr, "en_US", 208},          {nullptr, nullptr, "fr_NC.UTF-8@euro", 142},
        {nullptr, "fr_FR.UTF-8", "en_US.UTF-8", 67}, {"pt_BR.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8", 28},
        {"C", nullptr, "en_GB.UTF-8", -1},         {nullptr, nullptr, "C.UTF-8", -1},
        {nullptr, nullptr, "es_419.UTF-8", -1},    {nullptr, nullptr, "en_XK.UTF-8", -1},
        {nullptr, nullptr, nullptr, -1},           {"", "", "ja_jp", 97},
    };
    for (const auto &c : cases)
    {
        // Set anew for each case and undone at the end of the loop body, so no case sees the
        // variables of another.
        ScopedEnv all("LC_ALL", c.all), address("LC_ADDRESS", c.address), lang("LANG", c.lang);
        LogCapture log;
        EXPECT_EQ(CountryGetLocalCountryPos(), c.num) << (c.lang ? c.lang : "-");
        if (c.num < 0)
        {
            EXPECT_TRUE(log.Has("Could not get local country pos"));
        }
        EXPECT_STREQ(CountryGetLocalCountryCode(), c.num >= 0 ? CountryGetCountryInfo(c.num)->code : "??");
    }
}

TEST(CountryTest, SettingsAndTheChosenCode)
{
    LogCapture log;
    EXPECT_STREQ(CountryGetFlagsFilename(), "Data\\Common\\CountryFlags512.png");
    EXPECT_TRUE(log.Has("Not setup."));
    static int calls = 0;
    // The lambda captures nothing, so it can be passed as a plain function pointer and reaches the
    // counter through user. The counter is static because the setup holds its address.
    CountrySetup(1, 1, [](void *user) { calls += *(int *)user; }, &calls, 3, 4);
    EXPECT_STREQ(CountryGetFlagsFilename(), "Data\\Common\\CountryFlags1024.png");
    EXPECT_EQ(CountryGetReleaseAfterChoice(), 1);
    float top, bottom;
    CountryGetLayoutOffsets(&top, &bottom);
    EXPECT_FLOAT_EQ(top, 3);
    EXPECT_FLOAT_EQ(bottom, 4);
    void *user = nullptr;
    CountryContinueCB cb = CountryGetContinueCallback(&user);
    ASSERT_NE(cb, nullptr);
    // The callback adds the counter to itself, so it must not start at 0, where a call would leave
    // no trace; from 1 it goes to 2.
    calls = 1;
    cb(user);
    EXPECT_EQ(calls, 2);
    CountrySetContinueCallback(nullptr, nullptr);
    EXPECT_EQ(CountryGetContinueCallback(nullptr), nullptr);

    CountrySetChosenCountryCode("AF");
    EXPECT_STREQ(CountryGetChosenCountryCode(), "AF");
    // Only the first two characters are kept.
    CountrySetChosenCountryCode("GBR");
    EXPECT_STREQ(CountryGetChosenCountryCode(), "GB");

    // Run from a folder without the data: the flags stay unloaded.
    TempFolder empty("corvella-noflags");
    // The working folder belongs to the whole process, so it is saved here and restored below for
    // the tests that follow.
    char old[1024];
    ASSERT_NE(getcwd(old, sizeof(old)), nullptr);
    // The flags' file name is relative, so from an empty folder it can't be found.
    ASSERT_EQ(chdir(empty.Path().c_str()), 0);
    EXPECT_FALSE(CountryCreateGraphics());
    EXPECT_TRUE(log.Has("Flags texture file does not exist <Data\\Common\\CountryFlags1024.png>"));
    EXPECT_EQ(chdir(old), 0);
    CountrySetup(0, 0, nullptr, nullptr, 0, 0);
}
