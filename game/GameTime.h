#pragma once
// GameTime: the game clock. It measures how long the current game has been played, in tenths of
// a second on the engine's clock, and keeps that time in the current game's entry of the player's
// per-game options so that a saved game resumes with its time. It pauses while an in-game screen
// covers the game (the cards are then drawn face down), freezes when the game is over, makes the
// text the HUD shows, and checks that the time is plausible for the number of moves made.
//
// not running -> (Reset) running, waiting for the deal -> (StartCounting) counting -> (Pause)
// paused -> (Resume) counting -> (GameOver) over; ResumeFromOptions goes straight to counting.

#include "engine/core/EngTypes.h"
#include "rules/GenServices.h"

class GameTime : public GenGameTime
{
public:
    explicit GameTime(GenServices *game);
    ~GameTime() override = default;
    GameTime(const GameTime &) = delete;
    GameTime &operator=(const GameTime &) = delete;

    // A new game starts: the stored time is 0 and the clock waits for the deal animation.
    void Reset();
    // The deal has been animated: the clock counts from now.
    void StartCounting();
    // A saved game was loaded: the clock continues from its stored time.
    void ResumeFromOptions();
    // An in-game screen covers the game; with hide_cards every card is drawn face down.
    void Pause(char hide_cards);
    void Resume();
    // GenGameTime: the end of the game freezes the clock; the deal's end starts it.
    void GameOver() override;
    void StartAfterDeal() override { StartCounting(); }
    // Once per tick while playing: the text is brought up to date once a second.
    void Tick();
    // Recomputes the elapsed time, stores it and remakes the text (without force only when it
    // moved by 0.1 s or more).
    void UpdateTimeStr(char force);
    // The clock text, brought up to date while the clock counts.
    const char *GetTimeStr();
    // A time in tenths as the player's time format writes it ("9:59", "1:00:00", "1:00:00.5",
    // or hours and minutes "1:00"). The text stays valid until the next call.
    const char *FormatTime(unsigned tenths, char with_tenths);
    char IsWaiting() const { return m_waiting; }
    char IsPaused() const { return m_paused; }
    char IsRunning() const { return m_running; }
    char IsOver() const { return m_over; }
    // When the clock's text is next worked out again (its next second).
    double GetNextTickTime() const { return m_next_tick; }
    // The plausibility check of the stored time against the rules engine's move count; an
    // implausible time marks the game (no score is recorded for it). True when plausible.
    bool Log(const char *name);

    // Refreshes the engine's current time and answers it; a test may replace it.
    double (*refreshClock)() = nullptr;

private:
    double Now() const;
    double RefreshNow();
    EngInt32 *StoredTime();
    void MarkImplausible();

    GenServices *m_game;
    char m_running = 0;
    char m_paused = 0;
    char m_waiting = 0;
    char m_over = 0;
    double m_start = 0;
    double m_pause_start = 0;
    double m_over_time = 0;
    char m_text[64];
    char m_format[64];
    double m_last_shown = 0;
    bool m_updating = false; // set while the score is worked out from the new time
    double m_next_tick = 0;
};
