/*
 * Runs the bar that appears once a game has ended: it lays out the controls from one table, shows
 * the result, and turns presses into option changes or moves to other screens. StartingCB fills
 * the labels, hides the bar and cursor, and works out whether the finished game is a new best.
 * TickCB then raises and fades the submit prompt, and fades the bar by the cursor flag that
 * PointerMoved sets. Bar buttons, table clicks and an accepted prompt meet in HandleButton, so an
 * action has one implementation. m_prompt_state stops the prompt from being raised again until
 * something sets it back to PROMPT_NONE.
 */
#include "screens/main/GameOver.h"
#include "mwin/MWinScreenDescriptor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngScreens.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWin.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinScreens.h"
#include "records/GameIds.h"
#include "records/ResolutionSettings.h"
#include "records/UserOptions.h"
#include "records/UserSingleGameOptions.h"
#include "rules/GenClass.h"
#include "screens/main/KivScreens.h"
#include "screens/main/Main.h"
#include "screens/main/InGameHost.h"
#include "screens/options/OptionsHost.h"
#include "screens/players/PlayersHost.h"
#include "screens/players/Score.h"
#include "screens/players/ScoresCC.h"

namespace
{
using Def = _KivControlDef<GameOverCollectionController>;
using C = GameOverCollectionController;
const _MWinButtonType P = MWIN_BUTTON_PUSH;
const _MWinTextAlign M = MWIN_ALIGN_CENTRE;

// Positions are in 640 x 480 units. Bg is the bar itself: it spans the full width and its top 445
// plus height 35 ends exactly at 480. ClickOnTable measures against Bg, so moving it also moves
// the border between bar and table.
const Def kGameOverControls[] = {
    {&C::m_Bg, "Bg", P, "MWIN_TEXBUT_NONE", "", nullptr, 0, 445, 640, 35, 1, 1, M},
    {&C::m_Music, "Music", P, MWIN_TEXBUT_DEFAULT, "Music: On", "GameOver_Music", 6, 450, 78, 25, 0.9f, 0.95f, M},
    {&C::m_Text, "Text", P, MWIN_TEXBUT_DEFAULT, "Text: Repeat", "GameOver_Text", 91, 450, 78, 25, 0.9f, 0.95f, M},
    {&C::m_ScoreText, "ScoreText", P, "Box", "Score: UNSET", nullptr, 205, 450, 160, 25, 0.9f, 0.95f, M},
    {&C::m_Submit, "Submit", P, MWIN_TEXBUT_DEFAULT, "Submit", "Scores_Submit", 370, 450, 53, 25, 0.9f, 0.95f, M},
    {&C::m_New, "New", P, MWIN_TEXBUT_DEFAULT, "New", "InGame_New", 460, 450, 53, 25, 0.9f, 0.95f, M},
    {&C::m_Scores, "Scores", P, MWIN_TEXBUT_DEFAULT, "Scores", "Scores_GameText", 520, 450, 53, 25, 0.9f, 0.95f, M},
    {&C::m_Main, "Main", P, MWIN_TEXBUT_DEFAULT, "Main", "InGame_Main", 580, 450, 53, 25, 0.9f, 0.95f, M},
};

const _KivControlStyle kGameOverStyle = {"Main", {1, 1, 1, 0.7f}};

// The main menu's reason for leaving a finished game (nothing to save).
const int GAMEOVER_LEAVE_REASON = 2;
// The number of score ranges and the prompt's words for them.
const int GAMEOVER_NUM_RANGES = 4;
// The cursor and the bar hide after the pointer rests this long.
const double GAMEOVER_CURSOR_REST = 5.0;
// A move shorter than this (640 x 480 units) does not bring the cursor back.
const float GAMEOVER_POINTER_MOVE = 10.0f;
// The prompt: its fade-in per second, its top alpha, the hold, and the table's edge above the bar.
const float GAMEOVER_PROMPT_FADE_IN = 0.25f;
const float GAMEOVER_PROMPT_TOP = 0.75f;
const float GAMEOVER_TABLE_MARGIN = 5.0f;

// Gives null when the screens are missing, the id is unknown or the controller is of another kind.
// Callers cast the result on to the class they need and must test it.
MWinCollectionController *ScreenController(MWinScreens *screens, unsigned id)
{
    if (!screens || !screens->GetEngScreens())
        return nullptr;
    int index = 0;
    _EngScreen *screen = screens->GetEngScreens()->GetScreenFromID(id, &index);
    return screen ? dynamic_cast<MWinCollectionController *>(screen->controller) : nullptr;
}
} // namespace

// --- Layout ---

GameOverCollectionController::GameOverCollectionController(MWinScreens *screens)
    : MWinFullScreenController("GameOver")
{
    m_screens = screens;
    m_mwin = nullptr;
    // A virtual call made in a constructor runs this class's version, not one from a class derived
    // from it.
    ClearButtonPointers();
    if (screens)
        KivSetScreensVar(this, screens, ENG_FUNC);
}

void GameOverCollectionController::ClearButtonPointers()
{
    MWinFullScreenController::ClearButtonPointers();
    m_Bg = m_Music = m_Text = m_ScoreText = m_Submit = m_New = m_Scores = m_Main = nullptr;
}

bool GameOverCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    return KivAddControls(this, window, kGameOverControls, kGameOverStyle, ENG_FUNC);
}

// --- Behaviour ---

GameOverCC::GameOverCC(MWinScreens *screens) : GameOverCollectionController(screens) {}

// Returns 0 when there is no game host or no options record, which StartingCB then treats as a
// score not worth offering.
int GameOverCC::GameScore()
{
    _UserSingleGameOptions *o = m_game ? m_game.Get<PlayersHost>()->GetGameOptionsForCurrentGame() : nullptr;
    return o ? o->score : 0;
}

// Negative times become 0 before the cast; otherwise they would turn into huge unsigned values.
unsigned GameOverCC::GameTimeTenths()
{
    _UserSingleGameOptions *o = m_game ? m_game.Get<PlayersHost>()->GetGameOptionsForCurrentGame() : nullptr;
    return o && o->elapsedTime > 0 ? (unsigned)o->elapsedTime : 0;
}

const _ScoresScore *GameOverCC::LastGameScore(const char *caller)
{
    Score *scores = m_game ? m_game.Get<PlayersHost>()->GetScoresTables() : nullptr;
    const _ScoresScore *last = scores ? scores->GetLastAddedScore(0) : nullptr;
    // The score table may hold an entry from another game, so the entry is accepted only if its
    // score equals that of the finished game. The comparison looks at the score alone.
    if (!last || last->score != GameScore())
    {
        DebugErrorCode(caller, 'IERR');
        return nullptr;
    }
    return last;
}

void GameOverCC::HideCursor()
{
    if (eng_main_window)
        eng_main_window->HideCursor();
}

void GameOverCC::ShowCursor()
{
    if (eng_main_window)
        eng_main_window->ShowCursor();
}

// Sets the point from which PointerMoved measures. It is taken when the cursor hides, so slow
// drift adds up against this one point instead of being compared step by step.
void GameOverCC::RememberPointer()
{
    m_pointer[0] = m_mwin ? m_mwin->GetMouseX() : 0;
    m_pointer[1] = m_mwin ? m_mwin->GetMouseY() : 0;
}

void GameOverCC::SetBarAlpha(float alpha)
{
    for (MWinButton *b : {m_Bg, m_Music, m_Text, m_ScoreText, m_Submit, m_New, m_Scores, m_Main})
        if (b)
            b->SetAlpha(alpha);
}

// Does nothing without the game host or the Music button, the same sign TickCB uses for a screen
// that is not built.
void GameOverCC::StartingCB(void *)
{
    if (!m_game || !m_Music)
        return;
    _ResolutionSettings *settings = m_game.Get<OptionsHost>()->GetResolutionSettings();
    if (settings && !settings->sound)
        m_Music->Disable();
    if (m_ScoreText)
    {
        const char *time = m_game.Get<PlayersHost>()->FormatGameTime(GameTimeTenths(), 1);
        snprintf(m_score_text, sizeof(m_score_text), "%s: %lu   %s: %s", EngLanguagesGetText("Scores_ScoreTitle"),
                 (unsigned long)(GameScore() > 0 ? GameScore() : 0), EngLanguagesGetText("Scores_TimeTitle"),
                 time ? time : "");
        m_ScoreText->SetText(m_score_text);
    }
    if (m_Main)
        m_Main->SetEscapeButtonForParentWindow();
    // Mode -1 writes the current option values into both labels without changing the options.
    for (MWinButton *b : {m_Music, m_Text})
    {
        _MWinButtonCallbackInfo info = {};
        info.button = b;
        HandleButton(&info, -1);
    }
    // The hidden state must be set after the label refresh above, because HandleButton calls
    // ShowCursor each time it gets a valid button.
    m_cursor_shown = 0;
    m_cursor_time = m_game.Get<OptionsHost>()->GetTimeNow();
    m_bar_alpha = 0;
    HideCursor();
    RememberPointer();
    SetBarAlpha(0);

    // The widest range in which the finished game is the player's best.
    m_new_best = 0;
    m_new_best_range = 0;
    // A score of zero or less is never offered, so m_new_best stays 0 and the prompt does not
    // appear.
    if (GameScore() <= 0)
        return;
    const _ScoresScore *last = LastGameScore(ENG_FUNC);
    Score *scores = m_game.Get<PlayersHost>()->GetScoresTables();
    if (!last || !scores)
        return;
    // Ranges run from all time through yearly and monthly to weekly, so the first hit is the
    // widest. With a last score of 400, an all-time best of 500 and a yearly best of 300, range 0
    // fails and range 1 is kept. A range with no earlier best counts as a hit, while an equal
    // score does not.
    for (int range = 0; range < GAMEOVER_NUM_RANGES; range++)
    {
        const _ScoresScore *best = scores->GetUsersBestScoreForCurrentGameNotLastScore(range);
        // The query is meant to leave out the game just finished. Should it come back anyway, the
        // range is skipped, since comparing the score with itself says nothing.
        if (best && Score::AreScoresTheSame(best, last))
        {
            DebugError(ENG_FUNC, "Last game score returned.");
            continue;
        }
        if (!m_new_best && (!best || last->score > best->score))
        {
            m_new_best = 1;
            m_new_best_range = range;
        }
    }
}

// Accepts a missing info or one without a button by filling in the button passed, then handles it
// as a press.
bool GameOverCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info)
{
    _MWinButtonCallbackInfo own = {};
    if (!info)
    {
        own.button = button;
        info = &own;
    }
    else if (!info->button)
        info->button = button;
    return HandleButton(info, 0);
}

// Lets the prompt's answer and the table click take the same path as a real button press. A null
// button is harmless, as HandleButton rejects it.
void GameOverCC::Press(MWinButton *button)
{
    _MWinButtonCallbackInfo info = {};
    info.button = button;
    HandleButton(&info, 0);
}

bool GameOverCC::HandleButton(_MWinButtonCallbackInfo *info, int mode)
{
    MWinButton *b = info ? info->button : nullptr;
    if (!b || !m_game)
        return false;
    // Shows the cursor but leaves m_cursor_shown alone, so the bar's fade and the rest timer are
    // not affected here.
    ShowCursor();
    const bool press = mode >= 0;
    _UserOptions *options = m_game.Get<PlayersHost>()->GetUserOptions();
    if (b == m_Music)
    {
        if (press && options)
        {
            // The option is switched first and the music follows the new value, so the label and
            // the sound agree.
            options->music = options->music ? 0 : 1;
            if (!options->music)
                m_game.Get<InGameHost>()->StopEndGameMusic();
            else
                m_game.Get<InGameHost>()->PlayEndGameMusic();
        }
        // The label is formatted into a member buffer of its own. Without an options record it
        // reads as entry 0 of the list.
        snprintf(m_labels[0], sizeof(m_labels[0]), "%s: %s", EngLanguagesGetText("GameOver_Music"),
                 EngLanguagesGetString("Common_OffOnList", options && options->music ? 1 : 0));
        m_Music->SetText(m_labels[0]);
        return true;
    }
    if (b == m_Text)
    {
        if (press && options)
        {
            // Cycles 0, 1, 2 and back to 0. A stored value beyond the range also comes back to 0
            // at the next press.
            options->celebration = (EngUInt8)(options->celebration + 1);
            if (options->celebration >= 3)
                options->celebration = 0;
        }
        const int text_mode = options && options->celebration < 3 ? options->celebration : 0;
        snprintf(m_labels[1], sizeof(m_labels[1]), "%s: %s", EngLanguagesGetText("GameOver_Text"),
                 EngLanguagesGetString("GameOver_TextList", text_mode));
        m_Text->SetText(m_labels[1]);
        return true;
    }
    if (b == m_Submit)
    {
        if (!press)
            return true;
        m_prompt_state = PROMPT_NONE;
        // The range goes along to the scores screen; -1 tells SubmitBestScore that no range was
        // found to be a new best.
        const int range = m_new_best ? m_new_best_range : -1;
        m_game.Get<OptionsHost>()->MenuReturnToMainMenu(GAMEOVER_LEAVE_REASON);
        if (MainCC *main = dynamic_cast<MainCC *>(ScreenController(m_screens, KIV_SCREEN_MAIN)))
            main->SetTypePanel(MAIN_PANEL_SCORES);
        // Control has already gone back to the main menu with its scores panel chosen; the state
        // is saved before the score is submitted.
        m_game.Get<PlayersHost>()->SaveStateWithoutGame();
        if (ScoresCC *scores = dynamic_cast<ScoresCC *>(ScreenController(m_screens, KIV_SCREEN_SCORES)))
            scores->SubmitBestScore(range);
        return true;
    }
    if (b == m_New)
    {
        if (!press)
            return true;
        m_reset_time = m_game.Get<OptionsHost>()->GetTimeNow();
        m_prompt_state = PROMPT_NONE;
        m_game.Get<PlayersHost>()->MenuNewGame();
        return true;
    }
    if (b == m_Scores)
    {
        if (!press)
            return true;
        m_prompt_state = PROMPT_NONE;
        m_game.Get<OptionsHost>()->MenuReturnToMainMenu(GAMEOVER_LEAVE_REASON);
        if (MainCC *main = dynamic_cast<MainCC *>(ScreenController(m_screens, KIV_SCREEN_MAIN)))
            main->SetTypePanel(MAIN_PANEL_SCORES);
        return true;
    }
    if (b == m_Main)
    {
        if (!press)
            return true;
        m_prompt_state = PROMPT_NONE;
        m_game.Get<OptionsHost>()->MenuReturnToMainMenu(GAMEOVER_LEAVE_REASON);
        return true;
    }
    // The bar's background and the score text have no action but still count as this screen's
    // controls, so they report true. A foreign button gives false.
    return b == m_Bg || b == m_ScoreText;
}

// Works in three stages: raise the prompt if it is due, then serve an open popup and stop there,
// and otherwise run the cursor timer, the bar's fade and the menu keys.
void GameOverCC::TickCB()
{
    if (!m_Music || !m_game || !m_mwin)
        return;
    const float dt = eng_main_frame_period;
    // The submit prompt, once the celebration is fully in.
    if (m_new_best && m_prompt_state == PROMPT_NONE && m_game.Get<InGameHost>()->IsCelebrationShowing() &&
        !m_mwin->IsPopupOn())
    {
        static const char *const range_words[GAMEOVER_NUM_RANGES] = {"GameOver_RangeAllTime", "GameOver_RangeYearly",
                                                                     "GameOver_RangeMonthly", "GameOver_RangeWeekly"};
        // If the score entry no longer matches, no message is built and no popup opens.
        const _ScoresScore *last = LastGameScore(ENG_FUNC);
        char message[128] = {};
        bool built = false;
        if (last)
        {
            char score[16];
            snprintf(score, sizeof(score), "%u", (unsigned)last->score);
            GenClass *gen = m_game.Get<OptionsHost>()->GetGenClass();
            const char *name = gen ? gen->GetGameName(gen->currentGameNum) : nullptr;
            // The range indexes range_words, so a value outside 0 to 3 falls back to the all-time
            // wording.
            const int range = m_new_best_range >= 0 && m_new_best_range < GAMEOVER_NUM_RANGES ? m_new_best_range : 0;
            built = EngLanguagesSetStringFromTokenWith3Args("GameOver_NewHighScoreSubmit",
                                                            EngLanguagesGetText(range_words[range]), score,
                                                            name ? name : "", message, sizeof(message));
        }
        if (built)
        {
            ShowCursor();
            m_mwin->PopupDontDimBackground();
            m_mwin->PopupOkCancel(nullptr, message, SubmitAnswerCB, this);
            if (MWinDesktop *desktop = m_mwin->GetDesktop())
                desktop->SetDim(0);
            m_prompt_alpha = 0;
        }
        // Set even when no message could be built, so a failure is not tried again on every tick.
        m_prompt_state = PROMPT_FADING_IN;
    }
    if (m_mwin->IsPopupOn())
    {
        // A popup that is open while no prompt is running, or after the prompt was answered (state
        // 10), is left alone.
        if (m_prompt_state < PROMPT_FADING_IN || m_prompt_state > 9)
            return;
        // The prompt fades in and then stays until the player answers it: a question that went
        // away by itself left a slow reader no time to read it.
        if (m_prompt_state == PROMPT_FADING_IN)
        {
            // The alpha grows by 0.25 a second up to 0.75, so the fade takes three seconds
            // whatever the frame rate.
            m_prompt_alpha = std::min(m_prompt_alpha + dt * GAMEOVER_PROMPT_FADE_IN, GAMEOVER_PROMPT_TOP);
            if (m_prompt_alpha >= GAMEOVER_PROMPT_TOP)
            {
                m_prompt_state = PROMPT_SHOWN;
                DebugNote("Game over: the submit prompt is shown.");
            }
        }
        m_mwin->PopupSetAlpha(m_prompt_alpha < GAMEOVER_PROMPT_TOP ? m_prompt_alpha : GAMEOVER_PROMPT_TOP);
        return;
    }
    const double now = m_game.Get<OptionsHost>()->GetTimeNow();
    // The timer counts from the last accepted pointer move. A move at 100.0 seconds hides the
    // cursor at 105.0, and the pointer's place at that moment becomes the new reference point.
    if (m_cursor_shown && now - m_cursor_time >= GAMEOVER_CURSOR_REST)
    {
        m_cursor_shown = 0;
        m_cursor_time = now;
        HideCursor();
        RememberPointer();
    }
    // The bar follows m_cursor_shown at two alpha units a second, so a full fade takes half a
    // second. The result is clamped to 0 and 1, and the buttons are touched only when the value
    // has changed.
    const float before = m_bar_alpha;
    if (m_cursor_shown && m_bar_alpha < 1)
        m_bar_alpha = m_bar_alpha + 2 * dt > 1 ? 1 : m_bar_alpha + 2 * dt;
    else if (!m_cursor_shown && m_bar_alpha > 0)
        m_bar_alpha = m_bar_alpha - 2 * dt < 0 ? 0 : m_bar_alpha - 2 * dt;
    if (m_bar_alpha != before)
        SetBarAlpha(m_bar_alpha);
    m_game.Get<InGameHost>()->TickGameMenuKeys();
}

// With the cursor shown, the time asked for is the moment it is due to hide. Once that has passed
// but no tick has hidden it yet, the next poll comes POLL_SECONDS later.
double GameOverCC::NextPollTime(double now)
{
    if (!m_Music || !m_game || !m_mwin || !m_cursor_shown)
        return -1;
    const double hide = m_cursor_time + GAMEOVER_CURSOR_REST;
    return hide > now ? hide : now + POLL_SECONDS;
}

void GameOverCC::SubmitAnswerCB(MWin *, char result, void *context)
{
    if (context)
        static_cast<GameOverCC *>(context)->SubmitAnswered(result);
}

void GameOverCC::SubmitAnswered(char result)
{
    // Any answer ends the prompt, so a refusal is not followed by a second question. On OK the
    // Submit press then sets the state back to PROMPT_NONE as it leaves the screen.
    m_prompt_state = PROMPT_DONE;
    if (result == MWIN_POPUP_RESULT_OK && m_Submit)
        Press(m_Submit);
}

// Leaves m_new_best as it is; StartingCB works that out afresh.
void GameOverCC::ResetState(char stamp)
{
    if (stamp && m_game)
        m_reset_time = m_game.Get<OptionsHost>()->GetTimeNow();
    m_prompt_state = PROMPT_NONE;
    ShowCursor();
}

void GameOverCC::PointerMoved()
{
    if (!m_mwin || m_mwin->IsPopupOn() || !m_game)
        return;
    const float x = m_mwin->GetMouseX(), y = m_mwin->GetMouseY();
    const float dx = x - m_pointer[0], dy = y - m_pointer[1];
    // The distance is a straight line from the remembered point: 6 across and 8 down gives exactly
    // 10 and counts as a move, while 6 and 7 gives about 9.2 and is ignored.
    if (std::sqrt(dx * dx + dy * dy) < GAMEOVER_POINTER_MOVE)
        return;
    m_cursor_shown = 1;
    m_cursor_time = m_game.Get<OptionsHost>()->GetTimeNow();
    ShowCursor();
}

bool GameOverCC::ClickOnTable()
{
    if (!m_mwin || m_mwin->IsPopupOn() || !m_Bg || !m_game)
        return false;
    const float y = m_mwin->GetMouseY();
    _Dimension bar;
    m_Bg->GetScreenArea(&bar);
    // The margin belongs to the bar. With the bar's top at 445, a click at 440 is refused and one
    // at 439 counts as on the table.
    if (y >= bar.y - GAMEOVER_TABLE_MARGIN)
        return false;
    _UserOptions *options = m_game.Get<PlayersHost>()->GetUserOptions();
    // Without options the value 255 matches no case, so the click is reported as not handled.
    switch (options ? options->endGameAfter : 255)
    {
        case 0: Press(m_Main); return true;
        case 1: Press(m_New); return true;
        case 2: Press(m_Scores); return true;
        default: return false;
    }
}

const char *GameOverCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kGameOverControls, i);
}
