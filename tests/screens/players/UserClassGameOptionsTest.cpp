// The per-game options of the player: the 116 default entries of a new player, the cached
// lookup of the game in play, entries added on first use, and the 500-entry limit.

#include <gtest/gtest.h>

#include <cstring>

#include "screens/players/UserClass.h"
#include "tests/screens/players/UserTestGame.h"
#include "tests/support/LogCapture.h"

TEST_F(UserFilesTest, ANewPlayerHasEveryGameWithItsDefaultAutoplayLevel)
{
    ASSERT_TRUE(user.CreateNewUser("Ann", "GB"));
    const _UserAllGameOptions *table = user.GetAllGameOptions();
    // This version is checked again at each lookup: a table with another one is rebuilt with
    // defaults.
    EXPECT_FLOAT_EQ(table->version, 6.62f);
    ASSERT_EQ(table->numInUse, 116);
    for (int i = 0; i < 116; i++)
    {
        const _UserSingleGameOptions &e = table->entries[i];
        EXPECT_STREQ(e.code, game.table[i].code);
        // Off; the first allowed of levels 1, 2, 3; none allowed.
        const int expected[5] = {0, 1, 2, 3, 0};
        // The expected level follows from the index: entry 8 gives 8 % 5 = 3, so level 3. Entry 7
        // would give 2, but its game SIRT is held at 0.
        EXPECT_EQ(e.autoplayLevel, strcmp(e.code, "SIRT") == 0 ? 0 : expected[i % 5]) << e.code;
        EXPECT_EQ(e.timesPlayed, 0);
        EXPECT_EQ(e.score, 0);
        EXPECT_EQ(e.elapsedTime, 0);
    }
    EXPECT_EQ(table->entries[116].code[0], 0);
    EXPECT_STREQ(table->entries[7].code, "SIRT");
    EXPECT_EQ(table->entries[7].autoplayLevel, 0);
}

TEST_F(UserFilesTest, TheGameInPlayFindsItsEntryByCode)
{
    ASSERT_TRUE(user.CreateNewUser("Ann", "GB"));
    // A current list sorted differently from the full list.
    for (int i = 0; i < 116; i++)
        game.current[i] = 115 - i;
    game.currentGame = 5;
    // Game 5 of the current list is 115 - 5 = 110 in the full list, hence G110. A lookup that
    // skipped this mapping would return G005.
    _UserSingleGameOptions *e = user.GetGameOptionsForCurrentGame();
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->code, "G110");
    e->score = 77;
    // The same pointer comes back, so callers change the table itself and not a copy.
    EXPECT_EQ(user.GetGameOptionsForCurrentGame(), e);
    game.currentGame = 6;
    EXPECT_STREQ(user.GetGameOptionsForCurrentGame()->code, "G109");
    game.currentGame = 5;
    EXPECT_EQ(user.GetGameOptionsForCurrentGame()->score, 77);

    // An entry moved under the cache is found again by its code.
    _UserAllGameOptions *table = user.GetAllGameOptions();
    const int index = (int)(e - table->entries);
    // The index remembered for G110 now holds another game. The lookup has to compare the code
    // before it uses the index, or it would hand out the wrong options.
    std::swap(table->entries[index], table->entries[0]);
    LogCapture log;
    _UserSingleGameOptions *found = user.GetGameOptionsForCurrentGame();
    EXPECT_EQ(found, &table->entries[0]);
    EXPECT_EQ(found->score, 77);
    EXPECT_TRUE(log.Has("FGON"));

    // A table of another version is rebuilt.
    table->version = 6.5f;
    // The rebuild drops the score of 77 but fills the same table object, so the pointer taken
    // earlier still works.
    EXPECT_EQ(user.GetGameOptionsForCurrentGame()->score, 0);
    EXPECT_EQ(table->numInUse, 116);
}

TEST_F(UserFilesTest, AGameMissingFromTheTableIsAppended)
{
    ASSERT_TRUE(user.CreateNewUser("Ann", "GB"));
    _UserAllGameOptions *table = user.GetAllGameOptions();
    // The table lacks G003 (autoplay level 3) and the others carry the player's own levels.
    table->entries[3] = table->entries[115];
    table->numInUse = 115;
    for (int i = 0; i < 115; i++)
        table->entries[i].autoplayLevel = 1;
    game.currentGame = 3;
    _UserSingleGameOptions *e = user.GetGameOptionsForCurrentGame();
    EXPECT_EQ(e, &table->entries[115]);
    EXPECT_STREQ(e->code, "G003");
    // Level 3 is the default of this game, while the others keep 1; a rebuild of the whole table
    // would have reset them.
    EXPECT_EQ(e->autoplayLevel, 3);
    EXPECT_EQ(table->numInUse, 116);
    for (int i = 0; i < 115; i++)
        EXPECT_EQ(table->entries[i].autoplayLevel, 1);
}

TEST_F(UserFilesTest, AFullTableIsEmptiedForANewGame)
{
    ASSERT_TRUE(user.CreateNewUser("Ann", "GB"));
    _UserAllGameOptions *table = user.GetAllGameOptions();
    for (int i = 0; i < USER_MAX_GAME_OPTIONS; i++)
    {
        // None of these codes belongs to a game, so the lookup fails in a full table.
        snprintf(table->entries[i].code, sizeof(table->entries[i].code), "X%03d", i);
        table->entries[i].score = 5;
    }
    table->numInUse = USER_MAX_GAME_OPTIONS;
    game.currentGame = 10;
    LogCapture log;
    _UserSingleGameOptions *e = user.GetGameOptionsForCurrentGame();
    EXPECT_TRUE(log.Has("Game options are full. Emptying..."));
    EXPECT_EQ(e, &table->entries[0]);
    EXPECT_STREQ(e->code, "G010");
    EXPECT_EQ(e->score, 0);
    EXPECT_EQ(table->numInUse, 1);
    EXPECT_FALSE(user.AddDefaultGameOptionsToAllGameOptions("ZZZZ"));
    EXPECT_TRUE(log.Has("Game code problem [ZZZZ]"));
    table->numInUse = USER_MAX_GAME_OPTIONS;
    // Adding an entry directly refuses when the table is full. Only the lookup for the current
    // game empties it, so a direct caller never loses entries.
    EXPECT_FALSE(user.AddDefaultGameOptionsToAllGameOptions("G001"));
    EXPECT_TRUE(log.Has("No space"));
    EXPECT_FALSE(user.AddDefaultGameOptionsToAllGameOptions(""));
    EXPECT_TRUE(log.Has("Bad parameters."));
}

TEST_F(UserFilesTest, WithoutAPlayerOrAGameEveryCallerGetsTheFallback)
{
    LogCapture log;
    _UserSingleGameOptions *fallback = user.GetGameOptionsForCurrentGame();
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(log.Has("User not loaded"));
    _UserSingleGameOptions zero{};
    EXPECT_EQ(memcmp(fallback, &zero, sizeof(zero)), 0);

    ASSERT_TRUE(user.CreateNewUser("Ann", "GB"));
    // The values just outside the valid range 0 to 115.
    for (int bad : {-1, 116})
    {
        game.currentGame = bad;
        EXPECT_EQ(user.GetGameOptionsForCurrentGame(), fallback) << bad;
    }
    EXPECT_TRUE(log.Has("Invalid game num: 116 [116]"));
    game.currentGame = 2;
    // The number is valid in the current list, but the full list has no such game; this second
    // step needs its own check.
    game.current[2] = -1;
    EXPECT_EQ(user.GetGameOptionsForCurrentGame(), fallback);
    EXPECT_TRUE(log.Has("Invalid full game num: 2 [116]"));

    UserClass noGame;
    // The one case without a fallback: a UserClass made without a game returns null, which its
    // caller has to expect.
    EXPECT_EQ(noGame.GetGameOptionsForCurrentGame(), nullptr);
}
