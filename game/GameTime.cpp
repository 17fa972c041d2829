// The game clock (see GameTime.h).

#include "game/GameTime.h"

#include <cmath>
#include <cstdio>

#include "cards/Cards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMain.h"
#include "records/UserOptions.h"
#include "records/UserSingleGameOptions.h"
#include "rules/GenAnim.h"
#include "rules/GenClass.h"

// Measures a game as the distance from a start moment to an end moment: now, the start of a pause,
// or the end of the game. UpdateTimeStr works this out, stores it as tenths of a second in the
// current game's options, remakes the text and has the score recalculated. The other methods only
// move the start or switch the flags, then call it. Reset or ResumeFromOptions has to come first,
// as updates do nothing until one of them sets the clock running.
GameTime::GameTime(GenServices *game) : m_game(game)
{
    DebugExitIfFalse(game != nullptr, ENG_FUNC, "No game_p.");
    snprintf(m_text, sizeof(m_text), "0:00");
    m_format[0] = 0;
    refreshClock = EngMainUpdateCurrentTime;
}

double GameTime::Now() const
{
    return eng_main_current_time;
}

double GameTime::RefreshNow()
{
    // Only this path asks for a fresh time; Now just reads the engine's stored value.
    return refreshClock ? refreshClock() : Now();
}

EngInt32 *GameTime::StoredTime()
{
    GenUserClass *user = m_game->GetUserClass();
    _UserSingleGameOptions *options = user ? user->GetGameOptionsForCurrentGame() : nullptr;
    return options ? &options->elapsedTime : nullptr;
}

void GameTime::MarkImplausible()
{
    if (GenClass *gen = m_game->GetGenClass())
        gen->gen.vars.timeImplausible = 1;
}

void GameTime::UpdateTimeStr(char force)
{
    if (!m_running)
        return;
    const double now = Now();
    // While waiting, the start moves along with the present, so the elapsed time stays at zero.
    if (m_waiting)
        m_start = now;
    // A paused clock stands at the moment it was paused, whenever the text is asked for.
    const double end = m_over ? m_over_time : (m_paused ? m_pause_start : now);
    double elapsed = end - m_start;
    // Changes below a tenth of a second are skipped, which spares the text and score work; force
    // gets past this.
    if (!force && std::fabs(elapsed - m_last_shown) < 0.1)
        return;
    if (elapsed < 0)
    {
        DebugError(ENG_FUNC, "Time (%g) < 0", elapsed);
        MarkImplausible();
        elapsed = 0;
    }
    // Cut off, not rounded: 12.37 seconds are stored as 123.
    const EngInt32 tenths = (EngInt32)(elapsed * 10.0);
    if (EngInt32 *stored = StoredTime())
        *stored = tenths;
    snprintf(m_text, sizeof(m_text), "%s", FormatTime((unsigned)tenths, 0));
    m_last_shown = elapsed;
    // The score asks for the game's time, which brings this clock up to date again: the score is
    // worked out once, from the outer update.
    static bool scoring = false;
    if (scoring)
        return;
    if (GenScore *score = m_game->GetScore())
    {
        scoring = true;
        score->CalculateCurrentScore();
        scoring = false;
    }
}

const char *GameTime::GetTimeStr()
{
    if (m_running && !m_paused)
        UpdateTimeStr(0);
    // A paused clock returns the text of its last update. The buffer belongs to the clock and
    // changes with later updates.
    return m_text;
}

const char *GameTime::FormatTime(unsigned t, char with_tenths)
{
    // t is in tenths: 37254 splits into 1 h, 2 min, 5 s and 4 tenths, giving 1:02:05, or 1:02:05.4
    // with tenths. A non-zero timeFormat gives 1:02 and ignores with_tenths.
    const unsigned h = t / 36000, m = (t % 36000) / 600, s = (t % 600) / 10, d = t % 10;
    _UserOptions *options = m_game->GetUserOptions();
    if (options && options->timeFormat != 0)
        snprintf(m_format, sizeof(m_format), "%u:%02u", h, m);
    else if (with_tenths)
    {
        if (h > 0)
            snprintf(m_format, sizeof(m_format), "%u:%02u:%02u.%u", h, m, s, d);
        else
            snprintf(m_format, sizeof(m_format), "%u:%02u.%u", m, s, d);
    }
    else if (h > 0)
        snprintf(m_format, sizeof(m_format), "%u:%02u:%02u", h, m, s);
    else
        snprintf(m_format, sizeof(m_format), "%u:%02u", m, s);
    return m_format;
}

void GameTime::Reset()
{
    if (EngInt32 *stored = StoredTime())
        *stored = 0;
    m_start = Now();
    m_paused = 0;
    m_over = 0;
    m_text[0] = 0;
    m_last_shown = -1; // the emptied text is remade at once
    m_running = 1;
    m_waiting = 1;
    UpdateTimeStr(0);
    if (Cards *cards = m_game->GetCards())
        cards->ClearForcedCardFaces();
    GenAnim *anim = m_game->GetAnim();
    // With an animation running, the clock stays at zero until StartCounting is called.
    if (!anim || !anim->IsOn())
        StartCounting();
    Log("RNG");
}

void GameTime::StartCounting()
{
    m_waiting = 0;
    UpdateTimeStr(0);
}

void GameTime::ResumeFromOptions()
{
    m_text[0] = 0;
    m_waiting = 0;
    m_paused = 0;
    m_over = 0;
    m_running = 1;
    EngInt32 *stored = StoredTime();
    const EngInt32 tenths = stored && *stored > 0 ? *stored : 0;
    // The start is dated back by the stored time: 123 tenths put it 12.3 seconds before now. A
    // missing or negative value counts as zero.
    m_start = Now() - tenths / 10.0;
    UpdateTimeStr(1);
    if (Cards *cards = m_game->GetCards())
        cards->ClearForcedCardFaces();
    Log("GBC");
}

void GameTime::Pause(char hide_cards)
{
    RefreshNow();
    // Forced and ahead of the early return, so the stored time is brought up to date even if the
    // clock is already paused or over.
    UpdateTimeStr(1);
    if (m_over || !m_running || m_paused)
        return;
    m_pause_start = Now();
    m_paused = 1;
    UpdateTimeStr(0);
    if (hide_cards)
        if (Cards *cards = m_game->GetCards())
            cards->ForceAllCardsFaceDown();
    Log("PG");
}

void GameTime::Resume()
{
    if (m_over || !m_running || !m_paused)
        return;
    const double now = RefreshNow();
    double d = now - m_pause_start;
    if (d < 0)
    {
        MarkImplausible();
        d = 0;
    }
    m_paused = 0;
    // Shifting the start by the pause's length leaves the pause out. Started at 10, paused at 50
    // and resumed at 80, the start becomes 40 and the elapsed time is still 40.
    m_start += d;
    UpdateTimeStr(0);
    if (Cards *cards = m_game->GetCards())
        cards->ClearForcedCardFaces();
    Log("RG");
}

void GameTime::GameOver()
{
    if (!m_running)
        return;
    if (m_over)
    {
        DebugError(ENG_FUNC, "Already called");
        return;
    }
    // A game that ends while paused ends at the pause's start, so the pause is not counted.
    m_over_time = m_paused ? m_pause_start : Now();
    m_over = 1;
    UpdateTimeStr(1);
}

void GameTime::Tick()
{
    if (Now() >= m_next_tick)
    {
        UpdateTimeStr(0);
        // Counted from now, so a late tick is not followed by catch-up ticks.
        m_next_tick = Now() + 1.0;
    }
}

// Tests the stored time against the move count and flags the game if it is too short: 9 moves in
// under 10 tenths, that is one second, are implausible. The name serves only the debug note.
bool GameTime::Log(const char *name)
{
    GenClass *gen = m_game->GetGenClass();
    const int moves = gen ? gen->gen.vars.moveCount : 0;
    EngInt32 *stored = StoredTime();
    const long t = stored ? *stored : 0;
    const bool implausible = (moves > 4 && t < 1) || (moves > 8 && t < 10) || (moves > 30 && t < 30);
    if (!implausible)
        return true;
    DebugNote("GT> [%s, %d, %ld]", name ? name : "", moves, t);
    MarkImplausible();
    return false;
}
