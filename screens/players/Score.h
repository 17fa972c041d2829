#pragma once
// Score: the game component that scores the game in play by the game's scoring system, keeps
// the current game's local high-score table (up to 100 entries, one encrypted ".sco" file per
// game in the preference folder's "Scores" folder), adds finished games to it, answers the
// best-score queries of the loaded player, builds the range subsets the scores screen shows,
// owns the world-list downloader and submits scores. It reaches the rules engine and the rest
// of the program only through the two interfaces it is given (not owned).

#include <memory>

#include "screens/players/ScoresMain.h"
#include "screens/players/ScoresServices.h"
#include "screens/players/ScoresTypes.h"

class Card;

// The scoring system of one game (the defaults in the initialisers).
struct _ScoreSystem
{
    int first_rule = -1;  // sequence rule counted first; -1 none
    int second_rule = -1; // counted where the first does not hold
    int points_per_stock_card = 0;
    int points_per_foundation_card = 50;
    int points_per_rule_card = 25;
    int points_per_second_rule_card = 10;
    int seconds_per_penalty = 1; // 0 = no time penalty
    int penalty_per_time_step = 1;
    int penalty_per_cheat_undo = 100; // 0 = cheat undos are not told apart
    int penalty_per_undo = 20;
    int penalty_per_no_move = 2;
    int start_deduction = 0;
    _ScoreCustomBonus custom_bonus = SCORE_BONUS_NONE;
};

// Higher score first, then shorter time, then the greater name byte by byte.
bool ScoresCompareForSort(const _ScoresScore &a, const _ScoresScore &b);

class Score
{
public:
    Score(ScoreRules *rules, ScoresHost *host);
    ~Score();
    Score(const Score &) = delete;
    Score &operator=(const Score &) = delete;

    // --- The running score ---
    const char *GetScoreStr() const { return m_score_text; }
    void UpdateScoreStr();
    // Recomputes the current game's score from the live game and its counters; nothing while
    // the game is over, a quick move or a card animation runs.
    void CalculateCurrentScore();
    void ResetCurrentScore();
    void GetScoringSystem(_ScoreSystem *system);
    const char *GetRuleDescription(int rule);
    // 1 when the pair (lower, upper) follows the rule; upper may be null (a single card).
    int CheckTableauFanRule(int rule, char tableau, int pile, Card *lower, Card *upper);
    const char *GetScoringSystemDescription();

    // --- The local table ---
    // The current game's table path (the folder created with create_folder); null on failure.
    const char *GetFilename(char create_folder);
    bool ReadCurrentGameScores();
    // Sorts and writes the table; false (reported) when the file cannot be written.
    // after_frame: when the saves wait for the frame (a new deal's), the file is written then.
    bool WriteToFile(bool after_frame = false);
    void AddWonGameScore();
    void AddLostGameScore();
    void AddGameScore(char won);
    const _ScoresScore *GetLastAddedScore(char complain);
    int GetLastAddedIndex() const { return m_last_added_index; }
    // No entry is shown as just added any more.
    void ClearLastAddedIndex() { m_last_added_index = -1; }
    int GetLastAddedGameNum() const { return m_last_added_game; }
    static bool AreScoresTheSame(const _ScoresScore *a, const _ScoresScore *b);
    int GetNumScores() const { return m_count; }
    const _ScoresScore *GetScores() const { return m_table; }

    // --- Range subsets and queries ---
    // The entries of the table at speed (0-based) that lie in the range, in table order; true
    // when there is at least one.
    bool GetSubsetForRange(int range, int speed, char unused1 = 0, char unused2 = 0);
    int GetSubsetCount() const { return m_subset_count; }
    const _ScoresScore *GetSubset() const { return m_subset; }
    void FreeSubset();
    const _ScoresScore *GetUsersBestScoreForCurrentGame();
    const _ScoresScore *GetUsersBestScoreForCurrentGameAndRange(int range);
    const _ScoresScore *GetUsersBestScoreForCurrentGameNotLastScore(int range);
    void DeleteUsersScoresForCurrentGame();
    void DeleteUsersScoresForAllGames();
    void DeleteUsersChosenDealScores(char answer);
    static const char *GetRangeShortName(int i);
    static void SetSocialName(_ScoresScore *entry);

    // --- World lists ---
    int WorldGetProgram() const { return SCORES_PROGRAM_GAME; }
    EngUInt32 WorldGetSetNumFromCurrentGame(char raw);
    bool WorldSetupNew();
    char WorldUpdateIfNeeded();
    char WorldUpdate();
    char WorldIsUpdateFinished();
    // True when the last poll was a real failure (not a service message).
    bool WorldLastPollFailed() const { return m_world_failed; }
    bool WorldIsUpdating();
    int WorldGetNumScores();
    _ScoresScore *WorldGetScoresList();
    void WorldStopUpdating();
    void WorldStopUpdatingAndFreeSubset();
    void WorldAllScoresForCurrentGameNeedToBeUpdated();
    ScoresMain *GetScoresMain() { return m_main.get(); }

    // --- Submission ---
    bool SubmitScore(const _ScoresScore *entry);
    bool SubmitUsersBestScore();
    bool SubmitUsersBestScoreForRange(int range);

private:
    bool IsUsersEntry(const _ScoresScore &s);
    // Reads the table for a query about the loaded player; false without one.
    bool ReadTableForUsersQuery();
    // The first (best) of the player's entries in the range, optionally not the last added one.
    _ScoresScore *FirstUsersEntry(_ScoresScore *entries, int count, int range, bool skip_last_added);
    // Sets the world list up for the current game unless it is; false when that fails.
    bool WorldEnsureSetup();
    void RemoveMarked(char marker);
    void PruneUsersEntries(const _EngMiscDate &today);
    void Sort();

    ScoreRules *m_rules;
    ScoresHost *m_host;
    char m_score_text[64];
    char m_path[1024];
    char m_rule_text[128];
    int m_count = 0;
    _ScoresScore m_table[SCORES_MAX_ENTRIES];
    int m_subset_count = 0;
    _ScoresScore *m_subset = nullptr;
    _ScoresScore m_last_added;
    int m_last_added_game = -1;
    int m_last_added_index = -1;
    bool m_world_failed = false;
    std::unique_ptr<ScoresMain> m_main;
};
