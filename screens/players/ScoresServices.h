#pragma once
// What the scores and the statistics use of the rest of the program, as two small interfaces:
// ScoreRules reads (and, for the statistics state, writes) the game in play of the rules
// engine; ScoresHost gives the loaded player, the player's options, the game clock, the
// screens and the popups. The game object implements both (ScoreRulesGen forwards to the
// rules engine); tests pass fakes.

#include <functional>

#include "engine/core/EngMiscDate.h"

class Card;
struct _ResolutionSettings;

// The bonus functions of the rules engine that some scoring systems add.
enum _ScoreCustomBonus
{
    SCORE_BONUS_NONE = 0,
    SCORE_BONUS_SHORTER_TABLEAU, // Accordion, Spiders: 520 - 10 x tableau piles
    SCORE_BONUS_CARDS_REMOVED,   // Baroness, Memory, Monte Carlo: 50 x cards discarded
    SCORE_BONUS_POKER,           // Poker squares: the value of the ten lines
    SCORE_BONUS_TRIPEAKS,        // 50 x (stock + waste) - 1200 above 23 cards
    SCORE_BONUS_CLOCK,           // 100 for each finished hour
};

class ScoreRules
{
public:
    virtual ~ScoreRules() = default;

    // --- The current game ---
    // Its four-letter code and file name ("" when there is none).
    virtual const char *GameCode() = 0;
    virtual const char *GameFilename() = 0;
    // The file name of game num of the current games list; "" when out of range.
    virtual const char *GameFilenameOf(int num) = 0;
    virtual int CurrentGameNum() = 0;
    virtual int NumGames() = 0;
    // Makes game num current (for walking every game's table).
    virtual void SetCurrentGameNum(int num) = 0;

    // --- The live game ---
    // True while the score must not be recomputed: the game is over, a quick move or a card
    // animation runs.
    virtual bool IsScoreFrozen() = 0;
    virtual int NumCards() = 0;
    virtual int StockCards() = 0;
    virtual int WasteCards() = 0;
    virtual int CardsOutOfPlay() = 0;
    virtual int NumFoundations() = 0;
    virtual int FoundationCards(int i) = 0;
    // Piles by kind: tableau true for the tableau piles, false for the fans.
    virtual int NumPiles(bool tableau) = 0;
    virtual int PileCards(bool tableau, int i) = 0;
    virtual Card *PileCard(bool tableau, int i, int j) = 0;
    // The rules engine's rank order (aces high, wrapping ranks): b is one below a.
    virtual bool IsRankOneLower(int a, int b) = 0;
    virtual int CustomBonus(_ScoreCustomBonus bonus) = 0;

    // --- Counters and flags of the game in play ---
    virtual int NoMoveEvents() = 0;
    virtual int NormalUndos() = 0;
    virtual int CheatUndos() = 0;
    virtual int MoveCount() = 0;
    virtual unsigned DealNumber() = 0;
    virtual bool IsChosenDeal() = 0;
    virtual bool IsTutorialGame() = 0;
    virtual bool IsTimeImplausible() = 0;
    // 0 not recorded, 1 recorded as lost, 2 recorded as won.
    virtual int StatsState() = 0;
    virtual void SetStatsState(int state) = 0;
};

class ScoresHost
{
public:
    virtual ~ScoresHost() = default;

    // --- The loaded player ---
    virtual bool IsUserLoaded() = 0;
    virtual const char *UserName() = 0;
    virtual unsigned UserId() = 0;
    // The two-letter code of the player's country.
    virtual const char *UserCountryCode() = 0;
    // The path of one of the player's files (the statistics file type 4, its temporary copy
    // type 5) into buffer; false without a player.
    virtual bool UserFilePath(int file_type, char *buffer, unsigned size) = 0;

    // --- Options (the player's current game and general options) ---
    virtual int CurrentGameScore() = 0;
    virtual void SetCurrentGameScore(int score) = 0;
    // Raises the current game's play count by one.
    virtual void CountGamePlayed() = 0;
    // 0-based game speed.
    virtual int GameSpeed() = 0;
    virtual int ScoresRange() = 0;
    virtual void SetScoresRange(int range) = 0;
    // The player's option to update score lists on their own.
    virtual bool UpdateScoresLists() = 0;

    // --- The game clock ---
    // The current game's time in tenths of a second after the clock has stored it.
    virtual unsigned GameTimeTenths() = 0;
    // The clock's plausibility check, which may set the rules engine's implausible-time mark.
    virtual void CheckGameTime(const char *name) = 0;
    // Seconds of the engine clock.
    virtual double Now() = 0;
    virtual void Today(_EngMiscDate *date) = 0;

    // --- Screens, popups and settings ---
    // The scores screen: the local table changed; a service message for its info line.
    virtual void ScoresChanged() = 0;
    virtual void SetScoresInfoText(const char *text) = 0;
    // Popups are shown only when the toolkit can show one now.
    virtual bool CanShowPopup() = 0;
    virtual void ShowPopup(const char *title, const char *text, double close_after_seconds) = 0;
    // A wait message drawn before blocking work.
    virtual void ShowWaitMessage(const char *text) = 0;
    // A Yes/No question; answer 1 for Yes.
    virtual void AskYesNo(const char *text, std::function<void(char answer)> answered) = 0;
    // The display and start-up settings record; may be null.
    virtual _ResolutionSettings *ResolutionSettings() = 0;
};
