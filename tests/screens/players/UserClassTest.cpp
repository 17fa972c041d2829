// The player's record and its three files: creating, saving, loading (with the upgrades of older
// records), refusing damaged or foreign files without losing anything, and deleting.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/EngEncryption.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMiscValues.h"
#include "screens/players/UserClass.h"
#include "tests/screens/players/UserTestGame.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestBytes.h"

namespace
{
unsigned LoadCount(UserClass &user)
{
    // The count is held in the record as four characters, so the tests read it through the
    // engine's conversion.
    return EngMiscConvertFourCharsToNumber((const unsigned char *)user.GetUserOptions()->loadCount);
}

// Writes a record as the player's ".usr" file, encrypted with the file key.
void WriteRecord(const std::string &path, const _UserInfo &record)
{
    ASSERT_TRUE(EngEncryptionEncryptAndWriteToFile(path.c_str(), &record, sizeof(record)));
}
} // namespace

// --- Files and their sizes ---

TEST_F(UserFilesTest, ANewPlayerIsSavedAtOnceInItsThreeFiles)
{
    ASSERT_TRUE(user.CreateNewUser("Ann", "GB"));
    EXPECT_TRUE(user.IsLoaded());
    // The sizes are exact because loading accepts a record of just this length; a changed field
    // layout shows up here first.
    EXPECT_EQ(std::filesystem::file_size(PathOf("Ann", USER_FILE_USR)), 10820u);
    EXPECT_EQ(std::filesystem::file_size(PathOf("Ann", USER_FILE_OPT)), 26024u);
    EXPECT_EQ(std::filesystem::file_size(PathOf("Ann", USER_FILE_FAV)), 1004u);
    EXPECT_TRUE(game.Logged("stats of Ann"));
    EXPECT_TRUE(game.Logged("splash ended"));
    EXPECT_TRUE(game.Logged("sub-record defaults"));
    EXPECT_EQ(game.lastPlayer, "Ann");
    // Nothing else is left in the folder (the temporary files were renamed).
    int files = 0;
    // Only regular files are counted, each adding 1, so a forgotten temporary file would give 4.
    for (auto &entry : std::filesystem::directory_iterator(std::filesystem::path(PathOf("Ann", USER_FILE_USR)).parent_path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 3);
}

TEST_F(UserFilesTest, ANewPlayerHasItsIdentityAndDefaults)
{
    struct Case
    {
        const char *code;
        const char *country;
        int dateFormat;
    } cases[] = {{"US", "United States", 0}, {"GB", "England", 1}, {"UK", "England", 1},
                 {"FR", "France", 1}, {"XX", "(Unknown Country)", 1}};
    for (const auto &c : cases)
    {
        // Each turn creates Ann again over her existing files, so creating a known name is not
        // refused. An unknown country code is not refused either.
        ASSERT_TRUE(user.CreateNewUser("Ann", c.code)) << c.code;
        const _UserInfo *info = user.GetUserInfo();
        EXPECT_FLOAT_EQ(info->version, 4.3f);
        EXPECT_GE(info->playerId, 1);
        // Only the range is checked, as the number itself is not fixed.
        EXPECT_LE(info->playerId, 30000);
        EXPECT_STREQ(info->name, "Ann");
        EXPECT_STREQ(info->country, c.country) << c.code;
        EXPECT_EQ(info->options.dateFormat, c.dateFormat) << c.code;
        EXPECT_EQ(info->endStateMode, 255);
        EXPECT_EQ(info->endStateScreen, -1);
        EXPECT_STREQ(info->options.savedProgramVersion, "6720");
        // Null stands for the player in memory. The text 6720 is read as thousandths, giving 6.72.
        EXPECT_FLOAT_EQ(user.GetSavedProgramVersion(nullptr), 6.72f);
        EXPECT_EQ(info->options.gameSpeed, 1);
        EXPECT_FLOAT_EQ(info->options.cardSpeed, 12.0f);
        EXPECT_EQ(info->options.boardOptions[0], 1);
        EXPECT_EQ(user.GetAllGameOptions()->numInUse, 116);
    }
}

TEST_F(UserFilesTest, CreationRefusesWhatCouldNotBeSavedAndKeepsTheLoadedPlayer)
{
    ASSERT_TRUE(user.CreateNewUser("Ann", "GB"));
    // This value is never saved, so it survives only if a refused creation leaves the player in
    // memory alone. Reloading Ann from disk would lose it.
    user.GetUserOptions()->musicVolume = 33;
    LogCapture log;
    // The last name has 32 characters, the shortest length that is refused for being too long to
    // keep.
    for (const char *name : {"", "Ann_Lee", "../Ann", "a/b", "Unselected", "12345678901234567890123456789012"})
    {
        EXPECT_FALSE(user.CreateNewUser(name, "GB")) << name;
        EXPECT_STREQ(user.GetUserInfo()->name, "Ann");
        EXPECT_EQ(user.GetUserOptions()->musicVolume, 33);
        EXPECT_TRUE(user.IsLoaded());
    }
    EXPECT_FALSE(user.CreateNewUser(nullptr, "GB"));
    // The name is good here; the country code of four letters is what is refused.
    EXPECT_FALSE(user.CreateNewUser("Bob", "GBRX"));
    EXPECT_TRUE(log.Has("Invalid name or country code"));

    UserClass noGame;
    EXPECT_FALSE(noGame.CreateNewUser("Bob", "GB"));
    EXPECT_TRUE(log.Has("No game."));
}

TEST_F(UserFilesTest, CreationFailsWhenItsSaveFails)
{
    // A folder where the record should go: the record cannot be written.
    std::filesystem::create_directories(PathOf("Ann", USER_FILE_USR));
    LogCapture log;
    EXPECT_FALSE(user.CreateNewUser("Ann", "GB"));
    EXPECT_TRUE(log.Has("Error writing to user file"));
    EXPECT_FALSE(user.IsLoaded());
    // The game hears of the new player only after a successful save, so a failed one must not end
    // the splash screen.
    EXPECT_FALSE(game.Logged("splash ended"));
}

namespace
{
// Filled through a plain function pointer, so it has to live outside the tests; each test clears
// it before setting the handler.
std::vector<std::string> told;
void Told(const char *text)
{
    told.emplace_back(text);
}
} // namespace

TEST_F(UserFilesTest, ANewPlayerWhoseFilesCannotAllBeWrittenIsNotCreatedAndIsTold)
{
    // The options cannot be written (a folder has their name): the record written just before
    // goes again, the settings name no player, and the player hears what could not be saved.
    std::filesystem::create_directories(PathOf("Ann", USER_FILE_OPT));
    told.clear();
    EngFileSetFailedSaveHandler(&Told);
    EXPECT_FALSE(user.CreateNewUser("Ann", "GB"));
    // The handler is removed before the checks, so that a failed assertion cannot leave it set for
    // later tests.
    EngFileSetFailedSaveHandler(nullptr);
    EXPECT_FALSE(user.IsLoaded());
    EXPECT_FALSE(std::filesystem::exists(PathOf("Ann", USER_FILE_USR)));
    EXPECT_EQ(game.lastPlayer, "(none)");
    ASSERT_EQ(told.size(), 1u);
    // Searching backwards from position 0 matches only at the start, so this tests the beginning
    // of the message.
    EXPECT_EQ(told[0].rfind("Could not save the player Ann's game options.\n\n", 0), 0u) << told[0];
    EXPECT_NE(told[0].find("Ann.opt:\n"), std::string::npos) << told[0];
}

TEST_F(UserFilesTest, AFailedSaveKeepsThePlayersFilesAndTheirName)
{
    ASSERT_TRUE(user.CreateNewUser("Ann", "GB"));
    const std::string usr = PathOf("Ann", USER_FILE_USR);
    const std::vector<unsigned char> before = TestReadBytes(usr);
    // Overwritten so that the last check proves something: Ann's name can only be there again if
    // the failed save puts it back.
    game.lastPlayer = "(none)";
    // Files may grow to 8 KiB only, as on a nearly full disk: the 10820 bytes of the record
    // cannot be written.
    struct rlimit limit, small = {8192, 8192};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // The hard limit stays as it was, since the process may be unable to raise it again
    // afterwards.
    small.rlim_max = limit.rlim_max;
    // Without this, the write past the limit would end the test program with SIGXFSZ instead of
    // returning an error.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    told.clear();
    EngFileSetFailedSaveHandler(&Told);
    // The result is kept and checked later, so that limit, signal and handler are restored before
    // a failed check can leave the test.
    const bool saved = user.Save();
    EngFileSetFailedSaveHandler(nullptr);
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    EXPECT_EQ(TestReadBytes(usr), before);
    // The options take 26024 bytes and would not fit either, so a single message shows that saving
    // stops at the first file that fails.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("Could not save the player Ann.\n\n", 0), 0u) << told[0];
    EXPECT_NE(told[0].find("File too large"), std::string::npos) << told[0];
    // The earlier files stand: the start screen still continues this player.
    EXPECT_EQ(game.lastPlayer, "Ann");
}

// --- Saving and loading ---

TEST_F(UserFilesTest, ASavedPlayerLoadsBackAsItWasSaved)
{
    ASSERT_TRUE(user.CreateNewUser("Ann Lee", "FR"));
    _UserOptions *o = user.GetUserOptions();
    o->musicVolume = 42;
    o->cardSoundVolume = 0.75f;
    memset(o->language, 'x', 71); // the longest language name the field holds
    o->language[71] = 0;
    user.GetFavourites()[0] = 7;
    // First and last of the 1004 bytes, so a file that is cut or shifted by one would show.
    user.GetFavourites()[1003] = 9;
    ASSERT_TRUE(user.Save());
    // A copy by value, so that later changes to the player cannot alter what is compared.
    const _UserInfo saved = *user.GetUserInfo();

    // A second game and a second player object: whatever they hold afterwards must have come from
    // the files.
    UserTestGame otherGame;
    UserClass loaded(&otherGame);
    ASSERT_TRUE(loaded.Load("Ann Lee", 0, nullptr, 0));
    EXPECT_TRUE(loaded.IsLoaded());
    EXPECT_EQ(LoadCount(loaded), 1u);
    _UserInfo expected = saved;
    // The load count is the one field that loading changes. With it copied over, the whole record
    // can be compared byte by byte.
    memcpy(expected.options.loadCount, loaded.GetUserOptions()->loadCount, 4);
    EXPECT_EQ(memcmp(loaded.GetUserInfo(), &expected, sizeof(expected)), 0);
    EXPECT_EQ(strlen(loaded.GetUserOptions()->language), 71u);
    EXPECT_EQ(loaded.GetFavourites()[0], 7);
    EXPECT_EQ(loaded.GetFavourites()[1003], 9);
    EXPECT_EQ(loaded.GetAllGameOptions()->numInUse, 116);
    // The last player is cleared until the next save, with the settings marked first.
    EXPECT_EQ(otherGame.lastPlayer, "");
    EXPECT_EQ(otherGame.log.front(), "settings marked");
    // This entry appears when the game options are refused, so its absence shows that they were
    // accepted.
    EXPECT_FALSE(otherGame.Logged("saved games of Ann Lee"));

    // Each load counts once on the record it reads (the player is saved when it is changed).
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(otherGame.lastPlayer, "Ann Lee");
    ASSERT_TRUE(loaded.Load("Ann Lee", 0, nullptr, 0));
    EXPECT_EQ(LoadCount(loaded), 2u);
    EXPECT_EQ(otherGame.lastPlayer, "");
}

TEST_F(UserFilesTest, APeekReadsOnlyTheRecord)
{
    ASSERT_TRUE(user.CreateNewUser("Bob", "DE"));
    user.GetUserOptions()->alwaysStart = 1;
    ASSERT_TRUE(user.Save());
    // Creating Ann makes her the player in memory, so the peek at Bob has somebody to disturb.
    ASSERT_TRUE(user.CreateNewUser("Ann", "GB"));
    const _UserInfo before = *user.GetUserInfo();
    game.log.clear();

    // A value that is neither 0 nor 1, so a result of 1 must have been written by the call.
    EngUInt8 always = 9;
    // With 1 as second argument, the record goes to the load buffer and the player in memory stays
    // as it is.
    ASSERT_TRUE(user.Load("Bob", 1, &always, 0));
    EXPECT_EQ(always, 1);
    EXPECT_STREQ(user.GetLoadBuffer()->name, "Bob");
    EXPECT_STREQ(user.GetLoadBuffer()->country, "Germany");
    EXPECT_EQ(memcmp(user.GetUserInfo(), &before, sizeof(before)), 0);
    // The game is not told about a peek, so the last player in the settings is not cleared either.
    EXPECT_TRUE(game.log.empty());
    EXPECT_FALSE(user.Load("Nobody", 1, nullptr, 0));
}

TEST_F(UserFilesTest, SavingNeedsALoadedPlayerWithAGoodName)
{
    EXPECT_FALSE(user.Save());
    ASSERT_TRUE(user.CreateNewUser("Ann", "GB"));
    LogCapture log;
    // The name is changed in memory after creation. Saving checks it again, because the file paths
    // are built from it.
    strcpy(user.GetUserInfo()->name, "../Ann");
    EXPECT_FALSE(user.Save());
    EXPECT_TRUE(log.Has("Name not ok"));
    user.SetUnloaded();
    // With a good name back in place, only the missing loaded state can make this save fail.
    strcpy(user.GetUserInfo()->name, "Ann");
    EXPECT_FALSE(user.Save());
}

// --- Upgrades of older records ---

TEST_F(UserFilesTest, OlderRecordsAreUpgradedAtLoad)
{
    ASSERT_TRUE(user.CreateNewUser("Ann", "GB"));
    _UserInfo old = *user.GetUserInfo();
    // The two music bytes disagree on purpose: the old byte says on and the new one off, and the
    // old one has to win.
    old.options.oldMusic = 1; // music on in the old byte
    old.options.music = 0;
    old.options.musicVolume = 17;
    old.options.oldLoadCounter = 5;
    memset(old.options.loadCount, 0, 4);
    old.options.touchRotation = 7;
    old.options.reserved10594 = 2;
    old.options.gameSpeed = 0;
    // The stored card speed is not kept. Loading sets it to fit the game speed, so speed 0 gives
    // 7, where a new player with speed 1 has 12.
    old.options.cardSpeed = 99;
    // Written directly, as Save works on the player in memory and not on this prepared copy.
    WriteRecord(PathOf("Ann", USER_FILE_USR), old);

    UserClass loaded(&game);
    ASSERT_TRUE(loaded.Load("Ann", 0, nullptr, 0));
    const _UserOptions *o = loaded.GetUserOptions();
    EXPECT_EQ(o->music, 1);
    EXPECT_EQ(o->musicVolume, 90);
    // This letter marks the music byte as converted. Without the mark, each load would convert
    // again and set the volume back to 90.
    EXPECT_EQ(o->oldMusic, 'c');
    EXPECT_EQ(o->oldLoadCounter, 0);
    EXPECT_EQ(LoadCount(loaded), 6u); // the old count moved over, plus this load
    EXPECT_EQ(o->touchRotation, 0);
    EXPECT_EQ(o->reserved10594, 0);
    EXPECT_FLOAT_EQ(o->cardSpeed, 7.0f);

    // The player's later volume is kept at the next load.
    loaded.GetUserOptions()->musicVolume = 40;
    ASSERT_TRUE(loaded.Save());
    // The record now carries the mark, so the volume of 40 is taken as it is.
    ASSERT_TRUE(loaded.Load("Ann", 0, nullptr, 0));
    EXPECT_EQ(loaded.GetUserOptions()->musicVolume, 40);

    // A volume outside 1..100 or a music byte outside 0..1 give music on at 90.
    for (int volume : {0, 101})
    {
        // With the mark set, the conversion of the old byte is skipped and only the range check
        // can change the volume.
        old.options.oldMusic = 'c';
        old.options.music = 0;
        old.options.musicVolume = (EngUInt8)volume;
        WriteRecord(PathOf("Ann", USER_FILE_USR), old);
        ASSERT_TRUE(loaded.Load("Ann", 0, nullptr, 0));
        // The stored music byte is 0, a valid value, yet music comes on: a bad volume resets both
        // fields together.
        EXPECT_EQ(loaded.GetUserOptions()->music, 1) << volume;
        EXPECT_EQ(loaded.GetUserOptions()->musicVolume, 90) << volume;
    }
}

TEST_F(UserFilesTest, TheSavedProgramVersionTellsWhichUpgradesApply)
{
    _UserInfo record{};
    struct Case
    {
        const char *text;
        float version;
    } cases[] = {{"6720", 6.72f}, {"5990", 5.99f}, {"6000", 6.0f}, {"", 0.0f}};
    for (const auto &c : cases)
    {
        // Cleared first because the texts differ in length; the empty text has to leave no digits
        // of the case before.
        memset(record.options.savedProgramVersion, 0, sizeof(record.options.savedProgramVersion));
        strcpy(record.options.savedProgramVersion, c.text);
        EXPECT_FLOAT_EQ(user.GetSavedProgramVersion(&record), c.version) << c.text;
    }
    // A text filling its whole field is read within it.
    memset(record.options.savedProgramVersion, '9', sizeof(record.options.savedProgramVersion));
    EXPECT_GT(user.GetSavedProgramVersion(&record), 0.0f);

    // No player is loaded here; the reset works on the options in memory and needs no file.
    _UserOptions *o = user.GetUserOptions();
    o->cursorSpeed = 4;
    o->gameSpeed = 0;
    o->touchStatusBar = 0;
    o->cardBackOwnPicture = 1;
    // The fields were set away from their defaults just above, so each expected value shows that
    // the reset reached it.
    user.ResetOptionsAddedInVersion6();
    EXPECT_EQ(o->cursorSpeed, 0);
    EXPECT_EQ(o->gameSpeed, 1);
    EXPECT_FLOAT_EQ(o->cardSpeed, 12.0f);
    EXPECT_EQ(o->touchStatusBar, 1);
    EXPECT_EQ(o->cardBackOwnPicture, 0);
}

// --- Damaged and foreign files ---

TEST_F(UserFilesTest, DamagedOrForeignRecordsAreRefusedAndKept)
{
    ASSERT_TRUE(user.CreateNewUser("Bob", "DE"));
    const std::string bobPath = PathOf("Bob", USER_FILE_USR);
    // Bob's good bytes are the source of the damaged copies, so each of those differs from a valid
    // file in one way only.
    const std::vector<unsigned char> good = TestReadBytes(bobPath);
    ASSERT_EQ(good.size(), 10820u);
    ASSERT_TRUE(user.CreateNewUser("Ann", "GB"));
    const _UserInfo annBefore = *user.GetUserInfo();

    _UserInfo otherVersion = annBefore;
    // The record carries Bob's name, so that only its version can be the reason for refusing it.
    strcpy(otherVersion.name, "Bob");
    otherVersion.version = 4.2f;
    struct Case
    {
        const char *what;
        std::vector<unsigned char> bytes;
        const char *message;
    };
    std::vector<Case> cases;
    {
        auto tampered = good;
        tampered[19] ^= 0x5a; // the version's sign and exponent
        cases.push_back({"tampered", tampered, "Invalid version in user file"});
        auto truncated = good;
        // One byte less here and one byte more below: the length has to match exactly, and extra
        // bytes at the end are not ignored.
        truncated.resize(truncated.size() - 1);
        cases.push_back({"truncated", truncated, "Error reading user file"});
        auto longer = good;
        longer.push_back(0);
        cases.push_back({"longer", longer, "Error reading user file"});
        // Another player's record under Bob's name.
        cases.push_back({"another player", TestReadBytes(PathOf("Ann", USER_FILE_USR)), "User file holds another player"});
    }
    // A record of another version, and one written under another key.
    WriteRecord(bobPath, otherVersion);
    cases.push_back({"another version", TestReadBytes(bobPath), "Invalid version in user file (4.200000 not 4.300000)"});
    // The key belongs to the whole process. It must be set back before the loads below, or even
    // good files would be refused.
    ASSERT_TRUE(EngEncryptionInit("Another-Password"));
    WriteRecord(bobPath, annBefore);
    ASSERT_TRUE(EngEncryptionInit("Test-Password-16"));
    cases.push_back({"foreign key", TestReadBytes(bobPath), "Invalid version in user file"});

    for (const auto &c : cases)
    {
        TestWriteBytes(bobPath, c.bytes);
        game.log.clear();
        LogCapture log;
        EXPECT_FALSE(user.Load("Bob", 1, nullptr, 0)) << c.what;
        // The peek and the full load have to refuse alike, and neither may touch the file.
        EXPECT_FALSE(user.Load("Bob", 0, nullptr, 0)) << c.what;
        EXPECT_TRUE(log.Has(c.message)) << c.what << "\n" << log.All();
        EXPECT_EQ(TestReadBytes(bobPath), c.bytes) << c.what;
        EXPECT_TRUE(std::filesystem::exists(PathOf("Bob", USER_FILE_OPT))) << c.what;
        // Ann stays in memory unchanged, so a record is checked completely before it replaces the
        // current player.
        EXPECT_EQ(memcmp(user.GetUserInfo(), &annBefore, sizeof(annBefore)), 0) << c.what;
        EXPECT_TRUE(user.IsLoaded());
        // An empty log means that the refusal came before the game was told anything, and the last
        // player is still set.
        EXPECT_TRUE(game.log.empty()) << c.what;
    }
    // Only a caller that asks for it has a bad player deleted.
    EXPECT_FALSE(user.Load("Bob", 0, nullptr, 1));
    EXPECT_FALSE(std::filesystem::exists(bobPath));
    EXPECT_FALSE(std::filesystem::exists(PathOf("Bob", USER_FILE_OPT)));
    EXPECT_TRUE(game.Logged("saved games of Bob"));
    EXPECT_STREQ(user.GetUserInfo()->name, "Ann");
}

TEST_F(UserFilesTest, RefusedGameOptionsGiveDefaultsAndStayOnDisk)
{
    ASSERT_TRUE(user.CreateNewUser("Ann", "GB"));
    // Entry 4 has level 0 by default, so a 2 read back comes from the file and a 0 from the
    // defaults.
    user.GetAllGameOptions()->entries[4].autoplayLevel = 2; // 0 by default
    ASSERT_TRUE(user.Save());
    const std::string optPath = PathOf("Ann", USER_FILE_OPT);
    const std::vector<unsigned char> good = TestReadBytes(optPath);

    _UserAllGameOptions table = *user.GetAllGameOptions();
    // The accepted counts run from 1 to 126. A count of 127 is refused although the table has room
    // for 500 entries.
    struct Case
    {
        const char *what;
        float version;
        int count;
        bool accepted;
    } cases[] = {{"good", 6.62f, 116, true},        {"one entry", 6.62f, 1, true},
                 {"126 entries", 6.62f, 126, true}, {"no entries", 6.62f, 0, false},
                 {"127 entries", 6.62f, 127, false}, {"version 6.61", 6.61f, 116, false}};
    for (const auto &c : cases)
    {
        table.version = c.version;
        table.numInUse = (EngInt16)c.count;
        ASSERT_TRUE(EngEncryptionEncryptAndWriteToFile(optPath.c_str(), &table, sizeof(table)));
        const std::vector<unsigned char> written = TestReadBytes(optPath);
        game.log.clear();
        UserClass loaded(&game);
        ASSERT_TRUE(loaded.Load("Ann", 0, nullptr, 0)) << c.what;
        EXPECT_EQ(loaded.GetAllGameOptions()->numInUse, c.accepted ? c.count : 116) << c.what;
        // With a count of 1 the level in entry 4 is still read back, as the table is loaded whole
        // and the count only says how much is in use.
        EXPECT_EQ(loaded.GetAllGameOptions()->entries[4].autoplayLevel, c.accepted ? 2 : 0) << c.what;
        // Refused options also make the game report on the saved games, the same entry that
        // deleting a player leaves.
        EXPECT_EQ(game.Logged("saved games of Ann"), !c.accepted) << c.what;
        // The defaults live in memory only. The refused file stays until the next save.
        EXPECT_EQ(TestReadBytes(optPath), written) << c.what;
    }

    std::vector<std::pair<const char *, std::vector<unsigned char>>> damaged;
    auto truncated = good;
    truncated.resize(100);
    damaged.push_back({"truncated", truncated});
    damaged.push_back({"empty", {}});
    ASSERT_TRUE(EngEncryptionInit("Another-Password"));
    ASSERT_TRUE(EngEncryptionEncryptAndWriteToFile(optPath.c_str(), user.GetAllGameOptions(), sizeof(table)));
    // Back to the usual key before loading, since the record must be readable for the load to get
    // as far as the options.
    ASSERT_TRUE(EngEncryptionInit("Test-Password-16"));
    damaged.push_back({"foreign key", TestReadBytes(optPath)});
    for (const auto &[what, bytes] : damaged)
    {
        TestWriteBytes(optPath, bytes);
        game.log.clear();
        UserClass loaded(&game);
        ASSERT_TRUE(loaded.Load("Ann", 0, nullptr, 0)) << what;
        EXPECT_EQ(loaded.GetAllGameOptions()->numInUse, 116) << what;
        EXPECT_TRUE(game.Logged("saved games of Ann")) << what;
        EXPECT_EQ(TestReadBytes(optPath), bytes) << what;
    }

    // A missing file is handled like a refused one: the load succeeds with defaults.
    std::filesystem::remove(optPath);
    game.log.clear();
    UserClass loaded(&game);
    ASSERT_TRUE(loaded.Load("Ann", 0, nullptr, 0));
    EXPECT_EQ(loaded.GetAllGameOptions()->numInUse, 116);
    EXPECT_TRUE(game.Logged("saved games of Ann"));
}

TEST_F(UserFilesTest, MissingOrShortFavouritesAreEmpty)
{
    ASSERT_TRUE(user.CreateNewUser("Ann", "GB"));
    // Filled with 5 and saved, so that zeros after loading can only come from the refusal of the
    // file.
    memset(user.GetFavourites(), 5, USER_FAVOURITES_SIZE);
    ASSERT_TRUE(user.Save());
    const std::string favPath = PathOf("Ann", USER_FILE_FAV);
    // Here -1 stands for no file, and 1003 is one byte short of the full size. The short file is
    // not used in part: even its first byte reads as 0.
    for (int size : {-1, 1003})
    {
        if (size < 0)
            std::filesystem::remove(favPath);
        else
            TestWriteBytes(favPath, std::vector<unsigned char>(size, 5));
        UserClass loaded(&game);
        ASSERT_TRUE(loaded.Load("Ann", 0, nullptr, 0));
        EXPECT_EQ(loaded.GetFavourites()[0], 0) << size;
        EXPECT_EQ(loaded.GetFavourites()[USER_FAVOURITES_SIZE - 1], 0) << size;
    }
}

// --- File names and deleting ---

TEST_F(UserFilesTest, FileNamesAreBuiltOnlyForGoodNames)
{
    char buffer[USER_FILE_NAME_BUFFER_SIZE];
    ASSERT_NE(UserGetFileName(buffer, sizeof(buffer), "Ann", USER_FILE_STA), nullptr);
    std::string path = buffer;
    // The path may come with either kind of separator; it is brought to one form before it is
    // compared.
    for (auto &ch : path)
        if (ch == '\\')
            ch = '/';
    // The folder and file name together make 14 characters.
    EXPECT_EQ(path.substr(path.size() - 14), "/Users/Ann.sta");
    EXPECT_EQ(path.find(home.Path()), 0u);
    // The order is that of the file type values 0 to 9, as the loop uses the index as the type.
    const char *extensions[] = {".usr", ".opt", ".fav", ".fbl", ".sta", ".stb", ".ocm", ".acc", ".cha", ".chs"};
    for (int t = 0; t < USER_NUM_FILE_TYPES; t++)
    {
        ASSERT_NE(UserGetFileName(buffer, sizeof(buffer), "Ann", (_UserFileType)t), nullptr);
        EXPECT_EQ(std::string(buffer).substr(strlen(buffer) - 4), extensions[t]);
    }

    // Each case breaks one rule and expects its own message. A name of 33 characters is too long
    // while one of 32 is not ok, and a buffer of 20 bytes is refused instead of cutting the path.
    struct Case
    {
        char *buffer;
        unsigned size;
        const char *name;
        int type;
        const char *message;
    } cases[] = {
        {nullptr, 10, "Ann", 0, "No string."},
        {buffer, sizeof(buffer), nullptr, 0, "No name."},
        {buffer, sizeof(buffer), "", 0, "No name."},
        {buffer, sizeof(buffer), "123456789012345678901234567890123", 0, "Name too long"},
        {buffer, sizeof(buffer), "12345678901234567890123456789012", 0, "Name not ok"},
        {buffer, sizeof(buffer), "Ann", 10, "Unknown file type."},
        {buffer, sizeof(buffer), "Ann", -1, "Unknown file type."},
        {buffer, sizeof(buffer), "../Ann", 0, "Name not ok"},
        {buffer, sizeof(buffer), "..", 0, "Name not ok"},
        {buffer, sizeof(buffer), "a\\b", 0, "Name not ok"},
        {buffer, sizeof(buffer), "not selected", 0, "Name not ok"},
        {buffer, 20, "Ann", 0, "Path too long"},
    };
    for (const auto &c : cases)
    {
        // A new capture for each case, so a message of an earlier one cannot satisfy this check.
        LogCapture log;
        EXPECT_EQ(UserGetFileName(c.buffer, c.size, c.name, (_UserFileType)c.type), nullptr) << c.message;
        EXPECT_TRUE(log.Has(c.message)) << log.All();
    }
}

TEST_F(UserFilesTest, DeletingAPlayerRemovesAllItsFilesAndNoOtherPlayers)
{
    ASSERT_TRUE(user.CreateNewUser("Bob", "DE"));
    ASSERT_TRUE(user.CreateNewUser("Ann", "GB"));
    for (int t = 0; t < USER_NUM_FILE_TYPES; t++)
    {
        TestWriteBytes(PathOf("Bob", (_UserFileType)t), {1, 2, 3});
        // Bobby begins with Bob, so deleting by the start of a name instead of the whole name
        // would take these files too.
        TestWriteBytes(PathOf("Bobby", (_UserFileType)t), {1, 2, 3});
    }
    // Creating the players has filled the log; only the entries of the deletion should be left for
    // the checks.
    game.log.clear();
    user.DeleteUserAndData("Bob");
    for (int t = 0; t < USER_NUM_FILE_TYPES; t++)
    {
        EXPECT_FALSE(std::filesystem::exists(PathOf("Bob", (_UserFileType)t))) << t;
        EXPECT_TRUE(std::filesystem::exists(PathOf("Bobby", (_UserFileType)t))) << t;
    }
    EXPECT_TRUE(std::filesystem::exists(PathOf("Ann", USER_FILE_USR)));
    EXPECT_TRUE(game.Logged("scores of Bob"));
    EXPECT_TRUE(game.Logged("saved games of Bob"));
    EXPECT_STREQ(user.GetUserInfo()->name, "Ann");

    // The reset of a player deletes its record and options only.
    ASSERT_TRUE(UserDoDeleteUserFile("Bobby", 1));
    EXPECT_FALSE(std::filesystem::exists(PathOf("Bobby", USER_FILE_USR)));
    EXPECT_FALSE(std::filesystem::exists(PathOf("Bobby", USER_FILE_OPT)));
    EXPECT_TRUE(std::filesystem::exists(PathOf("Bobby", USER_FILE_FAV)));
    EXPECT_TRUE(std::filesystem::exists(PathOf("Bobby", USER_FILE_STA)));
}

TEST_F(UserFilesTest, DeletingAnUnverifiedNameIsRefused)
{
    // A file beside the players' folder that a crafted name would reach.
    const std::filesystem::path users = std::filesystem::path(PathOf("Ann", USER_FILE_USR)).parent_path();
    const std::string victim = (users.parent_path() / "victim.usr").string();
    TestWriteBytes(victim, {1});
    // This file does exist in the players' folder. It has to stay because its name breaks the
    // rules, not because it could not be found.
    TestWriteBytes((users / "Ann_1.usr").string(), {1});
    // Parent folders with both separators, an underscore, an empty name and a leading space.
    for (const char *name : {"../victim", "..\\victim", "Ann_1", "", " Ann"})
    {
        LogCapture log;
        EXPECT_FALSE(UserDoDeleteUserFile(name, 0)) << name;
        EXPECT_TRUE(log.Has("Not verified.")) << name;
        game.log.clear();
        user.DeleteUserAndData(name);
        // The name is checked before the game is told, so no scores or saved games are dropped for
        // a refused name.
        EXPECT_TRUE(game.log.empty()) << name;
    }
    EXPECT_FALSE(UserDoDeleteUserFile(nullptr, 0));
    EXPECT_TRUE(std::filesystem::exists(victim));
    EXPECT_TRUE(std::filesystem::exists(users / "Ann_1.usr"));
    // Loading can delete a bad player as well, so this path needs the same check of the name.
    EXPECT_FALSE(user.Load("../victim", 0, nullptr, 1));
    EXPECT_TRUE(std::filesystem::exists(victim));
}

TEST_F(UserFilesTest, AlwaysLoadNeedsALoadedPlayer)
{
    LogCapture log;
    user.AlwaysLoadCurrentUser();
    EXPECT_TRUE(log.Has("User not loaded."));
    // Without a loaded player the call must leave the option alone; otherwise the flag would be
    // set on a record that belongs to nobody.
    EXPECT_EQ(user.GetUserOptions()->alwaysStart, 0);
    ASSERT_TRUE(user.CreateNewUser("Ann", "GB"));
    user.AlwaysLoadCurrentUser();
    EXPECT_EQ(user.GetUserOptions()->alwaysStart, 1);
}
