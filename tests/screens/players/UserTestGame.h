#pragma once
// A small game for the player's record: a game table of its own (116 games with varied autoplay
// bytes, "SIRT" among them), a current games list, and a log of what the record asked of the
// rest of the game. Also the fixture that gives each test an empty preference folder and the
// file key.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/EngDebug.h"
#include "engine/core/EngEncryption.h"
#include "engine/core/EngPrefFolder.h"
#include "rules/GenTypes.h"
#include "screens/players/UserClass.h"
#include "screens/players/UserGame.h"
#include "tests/support/TestFolders.h"

class UserTestGame : public UserGame
{
public:
    UserTestGame()
    {
        table.resize(GEN_NUM_GAMES);
        for (int i = 0; i < GEN_NUM_GAMES; i++)
        {
            _FullGameListEntry &g = table[i];
            memset(&g, 0, sizeof(g));
            snprintf(g.code, sizeof(g.code), "G%03d", i);
            // Autoplay off, then on with the first allowed level 1, 2, 3 or none.
            g.autoplay = i % 5 != 0;
            g.autoplayLevelAllowed[0] = i % 5 == 1;
            g.autoplayLevelAllowed[1] = i % 5 == 2 || i % 5 == 1;
            g.autoplayLevelAllowed[2] = i % 5 == 3;
        }
        // Sir Tommy allows autoplay in the table, and still gets none.
        strcpy(table[7].code, "SIRT");
        current.resize(GEN_NUM_GAMES);
        for (int i = 0; i < GEN_NUM_GAMES; i++)
            current[i] = i;
    }

    int GetNumFullListGames() override { return (int)table.size(); }
    const _FullGameListEntry *GetFullListGame(int fullNum) override
    {
        return fullNum >= 0 && fullNum < (int)table.size() ? &table[fullNum] : nullptr;
    }
    int GetFullListGameNumFromGameCode(const char *code) override
    {
        for (size_t i = 0; i < table.size(); i++)
            if (strcmp(table[i].code, code) == 0)
                return (int)i;
        return -1;
    }
    int GetCurrentGameNum() override { return currentGame; }
    int GetNumCurrentGames() override { return (int)current.size(); }
    int GetFullListGameNumFromGameNum(int num) override
    {
        return num >= 0 && num < (int)current.size() ? current[num] : -1;
    }

    void DeleteAllSavedGames() override { log.push_back(std::string("saved games of ") + NameInRecord()); }
    void DeleteUsersScoresForAllGames() override { log.push_back(std::string("scores of ") + NameInRecord()); }
    void DeleteStatsFile() override { log.push_back(std::string("stats of ") + NameInRecord()); }
    void SaveSettingsWithLastPlayer(const char *name) override
    {
        lastPlayer = name;
        log.push_back("settings saved");
    }
    void SaveSettingsMarkedUnfinished() override { log.push_back("settings marked"); }
    void EndSplash() override { log.push_back("splash ended"); }
    void SetOptionSubRecordDefaults(_UserOptions *options) override
    {
        log.push_back("sub-record defaults");
        options->boardOptions[0] = 1;
    }

    bool Logged(const std::string &entry) const
    {
        for (auto &e : log)
            if (e == entry)
                return true;
        return false;
    }

    std::vector<_FullGameListEntry> table;
    std::vector<int> current; // full-list number of each game of the current list
    int currentGame = 0;
    std::vector<std::string> log;
    std::string lastPlayer = "(none)";
    UserClass *user = nullptr; // whose record names the player

private:
    const char *NameInRecord() const { return user ? user->GetUserInfo()->name : "?"; }
};

// An empty preference folder and the file key for each test.
class UserFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PrefFolderSetup("CorvellaPlayersTest", 0, nullptr);
        ASSERT_TRUE(EngEncryptionInit("Test-Password-16"));
        game.user = &user;
        DebugClearLogs(0);
    }
    void TearDown() override { DebugClearLogs(0); }

    // The system path of a player's file.
    static std::string PathOf(const char *name, _UserFileType type)
    {
        char buffer[USER_FILE_NAME_BUFFER_SIZE];
        if (!UserGetFileName(buffer, sizeof(buffer), name, type))
            return "";
        std::string path = buffer;
        for (auto &c : path)
            if (c == '\\')
                c = '/';
        return path;
    }

    TempFolder home{"corvella-players"};
    ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().c_str()};
    UserTestGame game;
    UserClass user{&game};
};
