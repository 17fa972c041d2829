#pragma once
// Stats: the game component that keeps the loaded player's history of games. Each game that
// ends and counts is one record of an encrypted file of the player (".sta": a 32-byte header
// block, then 96 bytes a record, records of all games mixed in the order they were played).
// On demand it builds the per-day totals of the current game for the statistics screen.
// It reaches the rules engine, the player and the clock through the interfaces it is given
// (not owned), and adds finished games to the local scores.

#include "engine/core/EngTypes.h"
#include "screens/players/ScoresServices.h"

class Score;

// One calendar day of the current game: entry 0 is today, entry k is k days before.
struct _StatsDay
{
    EngUInt32 played;
    EngUInt32 won;
    EngUInt32 time; // hundredths of a second
};

#define STATS_PATH_SIZE 544
#define STATS_FILE_TYPE_STA 4
#define STATS_FILE_TYPE_STB 5

class Stats
{
public:
    Stats(ScoreRules *rules, ScoresHost *host, Score *score);
    ~Stats();
    Stats(const Stats &) = delete;
    Stats &operator=(const Stats &) = delete;

    // Writes the ".sta" (sta true) or ".stb" path into buffer (STATS_PATH_SIZE bytes); null
    // without a buffer or a loaded player.
    char *GetFilename(char *buffer, char sta, char unused = 0);
    // True when the ".sta" file opens and its header is accepted; a bad file is deleted.
    char CheckFileOk();
    // More than 7 moves were made in the game in play.
    char IsCurrentGameCountable();
    // Records the game in play once; exactly one of won and lost is set. A win is recorded
    // with (1, 0, 0), an abandoned game with (0, 1, 0).
    void AddCurrentGame(char won, char lost, char unused);
    // Removes every record of the current game from the file.
    void ResetThisGame();
    void DeleteStatsFile();
    // Days from the current game's earliest record to today, both included; 0 when none.
    // The outputs (each may be null) get today, then the earliest record's date.
    int GetNumberOfDaysSinceStartForCurGame(int *year, int *month, int *day);
    // Rebuilds the per-day totals; the index of the oldest entry, 0 when there is nothing.
    int GetPrevDaysStatsForCurGame();
    // Sums entries 0..days (days < 0: all) into played and won (both required).
    void GetPlayedAndWonForDays(int game, int days, int *played, int *won);
    // The totals of one day; each output is optional.
    void GetDayStats(int game, int day, int *played, int *won, int *time);
    void FreeDayStats();
    int GetNumDays() const { return m_day_count; }

private:
    void GameKey(char *key, unsigned size);
    bool IsGameIndexValid(int game);

    ScoreRules *m_rules;
    ScoresHost *m_host;
    Score *m_score;
    _StatsDay *m_days = nullptr;
    int m_day_count = 0;
};
