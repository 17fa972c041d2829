#pragma once
// UserGame: what the player's record uses of the rest of the game. The game application
// implements it and hands it to UserClass; tests give a small fake.

struct _FullGameListEntry;
struct _UserOptions;

class UserGame
{
public:
    virtual ~UserGame() = default;

    // --- The rules engine's game table (full-list numbers) and its current games list ---
    virtual int GetNumFullListGames() = 0;
    // The table's entry, null outside 0..GetNumFullListGames() - 1.
    virtual const _FullGameListEntry *GetFullListGame(int fullNum) = 0;
    // -1 when no game has the code.
    virtual int GetFullListGameNumFromGameCode(const char *code) = 0;
    // The game in play as a number of the current list, and the size of that list.
    virtual int GetCurrentGameNum() = 0;
    virtual int GetNumCurrentGames() = 0;
    // -1 for a number outside the current list.
    virtual int GetFullListGameNumFromGameNum(int num) = 0;

    // --- Files of the other parts, for the player whose name is in the current record ---
    virtual void DeleteAllSavedGames() = 0;
    virtual void DeleteUsersScoresForAllGames() = 0;
    virtual void DeleteStatsFile() = 0;

    // --- The display settings file ("Resolution.dat") ---
    // Puts the name (empty for none) into the settings' last-player name and saves the file.
    virtual void SaveSettingsWithLastPlayer(const char *name) = 0;
    // Saves the file with its start-up-dialog byte set to 1 in the file only (the record in
    // memory keeps its value), so that a run ending before the next save shows the dialog.
    virtual void SaveSettingsMarkedUnfinished() = 0;

    // --- Others ---
    // Ends the splash picture of the player screens.
    virtual void EndSplash() = 0;
    // The defaults of the option sub-records that the game's components own: the lights, the
    // boards, the print options and the twelve cameras (the deck records are set by the
    // player's record itself).
    virtual void SetOptionSubRecordDefaults(_UserOptions *options) = 0;
};
