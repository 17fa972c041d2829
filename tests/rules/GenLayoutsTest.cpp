// Reading the pile-layout file: keys, the layout family map, unreadable values, and the
// project's own layout source for every game.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include "engine/core/EngDebug.h"
#include "tests/rules/RulesTestDoubles.h"

namespace
{
class GenLayoutsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g = world.MakeEngine("KLON");
        path = std::string(testing::TempDir()) + "rules_layouts_test.txt";
        FILE *f = fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs("; a comment\n"
              "Klondike_CS: 1.1 1.1\n"
              "Klondike_X_0: 2.5\n"
              "Klondike_X_3: -7\n"
              "Klondike2_X_1: 9\n"
              "FreeCell_X_0 : 4\n"
              "FreeCell_X_1: 0.5\n"
              "FreeCell_Y_6: 3\n"
              "Spider_CS: 0.9 0.9\n",
              f);
        fclose(f);
        GenClass::SetLayoutFilePath(path.c_str());
        DebugClearLogs(0);
    }
    void TearDown() override
    {
        GenClass::SetLayoutFilePath(nullptr);
        remove(path.c_str());
    }
    RulesWorld world;
    GenClass *g = nullptr;
    std::string path;
};
} // namespace

TEST_F(GenLayoutsTest, FamilyMembersReadTheFamilyLines)
{
    for (const char *code : {"KLON", "KLO2", "LAVE", "LAV2", "EHVN", "BLAL"})
    {
        SCOPED_TRACE(code);
        ASSERT_TRUE(g->LoadGameLayout(code, 1));
        EXPECT_FLOAT_EQ(g->GameLayoutsGetCurGameCardScale(), 1.1f);
        EXPECT_EQ(g->layoutNumXVars, 4);
        EXPECT_FLOAT_EQ(g->GameLayoutsGetCurGameXVar(0, 0), 2.5f);
        EXPECT_FLOAT_EQ(g->GameLayoutsGetCurGameXVar(1, 0), 0.0f); // the Klondike2 line is never read
        EXPECT_FLOAT_EQ(g->GameLayoutsGetCurGameXVar(3, 0), -7.0f);
        EXPECT_EQ(g->layoutNumYVars, 0);
    }
    struct Case
    {
        const char *code, *family;
    } cases[] = {{"SP2S", "SPID"}, {"TUTO", "PYRA"}, {"WASP", "SCOR"},
                 {"GDMS", "BADO"}, {"KLON", "KLON"}, {"WCLF", "WCLF"}};
    for (auto &c : cases)
        EXPECT_STREQ(g->GameLayoutsGetLayoutGameCode(c.code), c.family);
}

TEST_F(GenLayoutsTest, UnreadableValuesAndIndexRefusals)
{
    ASSERT_TRUE(g->LoadGameLayout("FRCE", 1));
    // A blank before the colon counts the value as given but leaves it 0.
    EXPECT_EQ(g->layoutNumXVars, 2);
    EXPECT_FLOAT_EQ(g->GameLayoutsGetCurGameXVar(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(g->GameLayoutsGetCurGameXVar(1, 0), 0.5f);
    EXPECT_EQ(g->layoutNumYVars, 7);
    EXPECT_FLOAT_EQ(g->GameLayoutsGetCurGameYVar(6, 0), 3.0f);
    // No card scale line: 1.0, whatever the previous game had.
    EXPECT_FLOAT_EQ(g->GameLayoutsGetCurGameCardScale(), 1.0f);
    DebugClearLogs(0);
    EXPECT_FLOAT_EQ(g->GameLayoutsGetCurGameXVar(7, 0), 0.0f);
    EXPECT_EQ(DebugGetNumMessages(), 1);
    EXPECT_FLOAT_EQ(g->GameLayoutsGetCurGameXVar(7, 1), 0.0f);
    EXPECT_EQ(DebugGetNumMessages(), 1);

    EXPECT_FALSE(g->GameLayoutsLoadFromFile(""));
    GenClass::SetLayoutFilePath((path + ".missing").c_str());
    EXPECT_FALSE(g->LoadGameLayout("KLON", 1));
    EXPECT_FLOAT_EQ(g->GameLayoutsGetCurGameCardScale(), 1.0f);
    g->gamesListSetup = 0;
    EXPECT_FALSE(g->LoadGameLayout(nullptr, 1));
    EXPECT_TRUE(g->LoadGameLayout(nullptr, 0));
}

// The file's lines are kept from one reading to the next; a file changed since (in its size or
// only in its time) or another file is read again.
TEST_F(GenLayoutsTest, AChangedOrAnotherFileIsReadAgain)
{
    auto write = [](const std::string &to, const char *text)
    {
        FILE *f = fopen(to.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs(text, f);
        fclose(f);
    };
    auto age = [](const std::string &of, long seconds)
    {
        struct stat info;
        ASSERT_EQ(stat(of.c_str(), &info), 0);
        struct utimbuf times = {info.st_atime, (time_t)(info.st_mtime + seconds)};
        ASSERT_EQ(utime(of.c_str(), &times), 0);
    };
    ASSERT_TRUE(g->LoadGameLayout("KLON", 1));
    EXPECT_FLOAT_EQ(g->GameLayoutsGetCurGameCardScale(), 1.1f);
    EXPECT_EQ(g->layoutNumXVars, 4);

    write(path, "Klondike_CS: 0.8 0.8\nKlondike_X_0: 1\n");
    ASSERT_TRUE(g->LoadGameLayout("KLON", 1));
    EXPECT_FLOAT_EQ(g->GameLayoutsGetCurGameCardScale(), 0.8f);
    EXPECT_EQ(g->layoutNumXVars, 1);

    // The same size, a later time.
    write(path, "Klondike_CS: 0.7 0.7\nKlondike_X_0: 2\n");
    age(path, 10);
    ASSERT_TRUE(g->LoadGameLayout("KLON", 1));
    EXPECT_FLOAT_EQ(g->GameLayoutsGetCurGameCardScale(), 0.7f);
    EXPECT_FLOAT_EQ(g->GameLayoutsGetCurGameXVar(0, 0), 2.0f);

    const std::string other = path + ".other";
    write(other, "Klondike_CS: 0.6 0.6\n");
    GenClass::SetLayoutFilePath(other.c_str());
    ASSERT_TRUE(g->LoadGameLayout("KLON", 1));
    EXPECT_FLOAT_EQ(g->GameLayoutsGetCurGameCardScale(), 0.6f);
    EXPECT_EQ(g->layoutNumXVars, 0);

    // Gone: the reading fails as it always did, and the values are the defaults.
    remove(other.c_str());
    EXPECT_FALSE(g->LoadGameLayout("KLON", 1));
    EXPECT_FLOAT_EQ(g->GameLayoutsGetCurGameCardScale(), 1.0f);

    GenClass::SetLayoutFilePath(path.c_str());
    ASSERT_TRUE(g->LoadGameLayout("KLON", 1));
    EXPECT_FLOAT_EQ(g->GameLayoutsGetCurGameCardScale(), 0.7f);
}

// The project's layout source gives every game the values of its layout family: a card scale
// or X and Y values, within sensible limits.
TEST(GenProjectLayoutsTest, EveryGameHasItsLayoutValues)
{
    RulesWorld world;
    GenClass *g = world.MakeEngine("KLON");
    RulesUseProjectLayouts();
    for (int i = 0; i < GEN_NUM_GAMES; i++)
    {
        const char *code = FullGameList[i].code;
        SCOPED_TRACE(code);
        ASSERT_TRUE(g->LoadGameLayout(code, 1));
        EXPECT_TRUE(g->layoutHasCardScale || g->layoutNumXVars > 0 || g->layoutNumYVars > 0);
        if (g->layoutHasCardScale)
        {
            EXPECT_GT(g->layoutCardScale, 0.4f);
            EXPECT_LE(g->layoutCardScale, 1.2f);
        }
    }
    // Klondike's own layout and the two-deck games' X values.
    ASSERT_TRUE(g->LoadGameLayout("KLON", 1));
    EXPECT_TRUE(g->layoutHasCardScale);
    ASSERT_TRUE(g->LoadGameLayout("DEHN", 1));
    EXPECT_EQ(g->layoutNumXVars, 5);
    GenClass::SetLayoutFilePath(nullptr);
}
