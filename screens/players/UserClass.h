#pragma once
// UserClass: the current player. It holds the player's record (identity and every option), the
// per-game options table and the favourites block, and reads and writes the player's three
// files in the preference folder's "Users" folder:
//
//     <name>.usr   the record, encrypted (10,820 bytes)
//     <name>.opt   the per-game options table, encrypted (26,024 bytes)
//     <name>.fav   the favourites block, plain (1,004 bytes)
//
// Every name is checked by the player-name rule (UserName.h) before any path is built from it,
// and every file is written to a temporary name and renamed. Main thread only.

#include "engine/core/EngTypes.h"
#include "records/UserInfo.h"
#include "records/UserSingleGameOptions.h"

class UserGame;
struct _FullGameListEntry;

#define USER_FAVOURITES_SIZE 1004
// The program version written into the record at every save, times 1000.
#define USER_PROGRAM_VERSION 6.72f

// --- Per-player files ---

// Writes the path of a per-player file into buffer (size bytes; USER_FILE_NAME_BUFFER_SIZE is
// enough) and returns buffer, or null after reporting: no buffer, no name, a name that fails
// the player-name rule for files, an unknown type or a path that does not fit. Creates the
// "Users" folder when it is missing.
char *UserGetFileName(char *buffer, unsigned size, const char *name, _UserFileType type);
// Deletes the existing per-player files of name: every kind, or with onlyRecordAndOptions the
// ".usr" and ".opt" files alone. A name that fails the player-name rule is refused ("Not
// verified.") and nothing is deleted. True when the name was accepted.
bool UserDoDeleteUserFile(const char *name, char onlyRecordAndOptions);

class UserClass
{
public:
    // game may be null (nothing then reaches the rest of the game: no player is created and
    // loading only reads). Nothing is read from disk.
    explicit UserClass(UserGame *game = nullptr) : game(game) {}
    UserClass(const UserClass &) = delete;
    UserClass &operator=(const UserClass &) = delete;

    UserGame *GetGame() const { return game; }
    _UserInfo *GetUserInfo() { return &info; }
    _UserOptions *GetUserOptions() { return &info.options; }
    // The record read by the last Load, before it was accepted (a peek leaves it here).
    const _UserInfo *GetLoadBuffer() const { return &loadBuffer; }
    EngUInt8 *GetFavourites() { return favourites; }
    _UserAllGameOptions *GetAllGameOptions() { return &allGames; }

    bool IsLoaded() const { return loaded; }
    void SetUnloaded() { loaded = false; }

    // Default options, per-game table and favourites; the identity and the end state stay.
    void SetDefaults();
    // Makes name (the player-name rule for files) the loaded player with default options and
    // the country of the two-letter code, and saves it at once. The result is the save's:
    // after a failure no player is loaded. A new player's statistics file of that name is
    // deleted; keepStatistics leaves it (a reset player keeps its statistics).
    bool CreateNewUser(const char *name, const char *countryCode, bool keepStatistics = false);
    // Reads the player's files. With peek only the record is read and checked, into the load
    // buffer; otherwise it becomes the loaded player. alwaysLoad (optional) receives the read
    // record's always-load byte. A record that cannot be read, has another version or names
    // another player fails the load and is left untouched on disk (deleted with the player's
    // data only when deleteIfBad is set). A missing or refused ".opt" gives default per-game
    // options (and the player's saved games are deleted), a missing ".fav" empty favourites.
    bool Load(const char *name, char peek, EngUInt8 *alwaysLoad, char deleteIfBad);
    // Writes the loaded player's three files; false (silently) when no player is loaded. A
    // failure to write ".fav" does not fail the save.
    bool Save();
    // Removes every file, score and saved game of the named player.
    void DeleteUserAndData(const char *name);
    void AlwaysLoadCurrentUser();
    // The card-move speed from the game-speed option: 12 when fast, else 7.
    void UpdateCardSpeed();
    void ResetOptionsAddedInVersion6();
    // The program version of the record's last save (6.72 for "6720"), 0 when never saved; null
    // means the loaded record.
    float GetSavedProgramVersion(const _UserInfo *record);

    // --- Per-game options (UserClassGameOptions.cpp) ---
    // The entry of the game in play, added with defaults on first use; the shared zeroed
    // fallback entry when there is no player or no valid game, null without a game.
    _UserSingleGameOptions *GetGameOptionsForCurrentGame();
    // One default entry per game of the full game table, in its order.
    void SetDefaultAllGamesOptions();
    bool AddDefaultGameOptionsToAllGameOptions(const char *code);
    // Stores the default autoplay level of the game into entry.
    void SetDefaultAutoplayLevelForFullGameNum(int fullNum, _UserSingleGameOptions *entry);

private:
    bool CheckLoadedRecord(const char *name);
    void AcceptLoadedRecord();
    void LoadGameOptions(const char *name);
    void MigrateOptions();
    void LoadFavourites(const char *name);

    UserGame *game = nullptr;
    _UserInfo info{};
    _UserInfo loadBuffer{};
    EngUInt8 favourites[USER_FAVOURITES_SIZE]{};
    _UserAllGameOptions allGames{};
    _UserSingleGameOptions fallback{};
    bool loaded = false;
    // Where the last lookup of the game in play found its entry.
    EngInt32 cacheGameNum = -1;
    EngInt32 cacheNumGames = -1;
    EngInt32 cacheFullGameNum = -1;
    EngInt32 cacheEntryIndex = -1;
};
