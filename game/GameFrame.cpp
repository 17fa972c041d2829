// The frame of the game: each tick, render and input event divided between the toolkit's screens
// and the playing table, the focus, the device re-creation, closing, and the pointer-speed
// option that applies only while playing.

#include "game/Game.h"
#include "game/GameSaveFailures.h"

#include <algorithm>
#include <cstdio>

#include "cards/Cards.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFrameChanges.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMisc.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngPicture.h"
#include "engine/graphics/EngTexture.h"
#include "engine/pc/EngWindow.h"
#include "game/Anim.h"
#include "game/Cameras.h"
#include "game/Effects.h"
#include "game/GameMenu.h"
#include "game/celebration/AnimGameOver.h"
#include "game/AnimPlayer.h"
#include "game/TutPlay.h"
#include "game/Tutorials.h"
#include "screens/extras/Updater.h"
#include "screens/extras/VideosList.h"
#include "game/GameTime.h"
#include "game/Misc.h"
#include "game/GameServices.h"
#include "game/ResolutionSettings.h"
#include "mwin/MWin.h"
#include "rules/GenClass.h"
#include "screens/main/GameOver.h"
#include "screens/main/InGame.h"
#include "screens/main/KivScreens.h"
#include "screens/main/Main.h"
#include "screens/main/Pause.h"
#include "screens/options/Sets.h"
#include "screens/players/Score.h"
#include "screens/players/Stats.h"
#include "screens/players/UserClass.h"
#include "screens/players/UserScreens.h"
#include "screens/players/Users.h"

namespace
{
const int GAME_KEY_ESCAPE = 27;
// The HUD's menu corner: the pointer opens the menu button above it, a press in it the menu.
const float GAME_MENU_CORNER_HOVER_X = 575, GAME_MENU_CORNER_HOVER_Y = 21;
const float GAME_MENU_CORNER_PRESS_X = 580, GAME_MENU_CORNER_PRESS_Y = 20;

// The answers of the Escape popups.
void GameExitOrWindowedCB(MWin *, char result, void *)
{
    if (result == MWIN_POPUP_RESULT_OK)
        EngMiscQuitProgram();
    else if (result == MWIN_POPUP_RESULT_NO && eng_main_window)
        eng_main_window->ToggleFullscreenMode();
}

void GameExitCB(MWin *, char result, void *)
{
    if (result == MWIN_POPUP_RESULT_OK)
        EngMiscQuitProgram();
}
} // namespace

bool Game::IsScreenShown()
{
    return m_parts.mwin && m_parts.mwin->IsOn();
}

// --- Tick ---

void Game::NoteScreenAndState()
{
    // The log tells each change of the screen shown and of the game state.
    const unsigned screen = IsScreenShown() ? m_parts.screens->GetCurrentScreen() : 0;
    if (screen == m_noted_screen && m_state == m_noted_state)
        return;
    m_noted_screen = screen;
    m_noted_state = m_state;
    EngFrameChangesMark();
    char id[16];
    if (screen > 0xFFFFFF)
        snprintf(id, sizeof(id), "%c%c%c%c", (char)(screen >> 24), (char)(screen >> 16), (char)(screen >> 8),
                 (char)screen);
    else
        snprintf(id, sizeof(id), "%u", screen);
    DebugNote("Screen %s, game state %d.", id, (int)m_state);
}

void Game::Tick()
{
    // The loop presents each frame after its render and before the next tick.
    if (m_first_frame_rendered)
    {
        m_first_frame_rendered = false;
        DebugNote("Game frame drawn.");
    }
    NoteScreenAndState();
    GameSaveFailuresTick();
    UpdaterTick();
    if (IsScreenShown())
        TickWithScreen();
    else
        TickPlaying();
    // A tick changes the picture without an event when something runs on by itself: such a frame
    // is drawn even on a wake from a rest. Under a screen or popup the toolkit marks what its
    // timers, caret, fades and the screens' polls change, and names the times they next show.
    if (IdleRestTime() <= 0)
        EngFrameChangesMark();
}

char Game::TickPlaying()
{
    if (m_parts.effects)
        m_parts.effects->Tick(1.0f);
    if (m_parts.misc)
        m_parts.misc->Tick(0);
    if (m_state == GAME_STATE_PLAYING)
    {
        if (m_parts.game_menu)
            m_parts.game_menu->TickKeys();
        TickTable(1);
    }
    return true;
}

char Game::TickWithScreen()
{
    if (m_menu_bg_picture)
        m_menu_bg_picture->Tick(1.0f);
    if (!m_parts.screens)
        return false;
    // A popup over the table, with no screen on: the toolkit ticks alone, so that the popup's
    // answer is handled.
    if (!m_parts.screens->IsOn() && m_parts.mwin && m_parts.mwin->IsPopupOn())
    {
        m_parts.mwin->Tick();
        return true;
    }
    if (!m_parts.screens->Tick())
        return false;
    if (m_parts.anim_game_over && m_parts.anim_game_over->IsOn())
        TickTable(0);
    if (m_parts.misc)
        m_parts.misc->Tick(1);
    if (m_state == GAME_STATE_MAIN_MENU && m_parts.game_menu)
        m_parts.game_menu->TickKeys();
    else if (m_state == GAME_STATE_PLAYING && m_parts.anim_player && m_parts.anim_player->IsPlaying())
        TickPlaying();
    return true;
}

// --- The frame order ---

// The table's frame. Every moving part of a game is ticked here and nowhere else, once a frame,
// in this order:
//   1. a win declared since the last frame; the frame of the table ends with it, and the card
//      flights go on in the next one;
//   2. the recorded game's playback, which presses and moves the cards as they were played;
//   3. the card flights, which run the rules engine's continuations as they land;
//   4. the celebration; it waits, as the flights do, while a new game's flights are held back;
//   5. the engine's step after the flights: held cards and fans, a waiting undo point, the deal
//      told to the tutorials, queued clicks;
//   6. while playing: the clock, then the tutorials.
// Before it come the foundation effects, the HUD and the in-game keys (TickPlaying), or the
// toolkit's screens (TickWithScreen).
void Game::TickTable(char playing)
{
    if (m_parts.gen && !m_parts.gen->TickWin())
    {
        if (m_parts.anim_player)
            m_parts.anim_player->Tick(1);
        if (m_parts.anim)
            m_parts.anim->Tick();
        if (m_parts.anim_game_over && !(m_parts.anim && m_parts.anim->IsHeldBack()))
            m_parts.anim_game_over->Tick();
        m_parts.gen->TickAfterFlights();
    }
    if (!playing)
        return;
    if (m_parts.game_time)
        m_parts.game_time->Tick();
    if (m_parts.tutorials)
        m_parts.tutorials->Tick();
}

// --- Rest ---

namespace
{
// The longest rest: what shows by itself names its own time (the clock's next second, the system
// clock's next minute, the battery, the caret's blink, a timed popup's end), and what a screen
// looks at by itself (a reply of the network, a file on disk) names its next look.
const double GAME_REST_MAX = 1.0;
// The longest rest while the new-version check's answer stands in a window of the desktop's own,
// whose events are handled from the tick.
const double GAME_NATIVE_WINDOW_REST_MAX = MWinCollectionController::POLL_SECONDS;
// A timed step due now that its tick did not take yet (the title's next fade step, a time the
// toolkit named) ends a rest this short, a frame's length or more: the wake's tick draws it as
// that time's step, not as a picture running on by itself.
const double GAME_STEP_DUE_REST = 0.02;
} // namespace

bool Game::TableRunsOn()
{
    return (m_parts.anim && m_parts.anim->IsPending()) || (m_parts.effects && m_parts.effects->AnyRunning()) ||
           (m_parts.anim_game_over && m_parts.anim_game_over->IsOn()) ||
           (m_parts.anim_player && m_parts.anim_player->IsPlaying()) ||
           (m_parts.tutorials && m_parts.tutorials->IsOn()) || (m_parts.gen && m_parts.gen->IsSelectionActive());
}

double Game::IdleRestTime()
{
    if (TableRunsOn())
        return 0;
    const bool screen = IsScreenShown();
    const bool menu = screen && m_state != GAME_STATE_PLAYING && m_state != GAME_STATE_DECK_CHOOSER;
    if (menu && m_menu_bg_picture && !m_menu_bg_picture->IsStill())
        return 0;
    const double now = eng_main_current_time;
    const double longest = UpdaterIsShowing() ? GAME_NATIVE_WINDOW_REST_MAX : GAME_REST_MAX;
    double due = now + longest;
    if (menu && m_parts.screens && m_parts.screens->GetCurrentScreen() == KIV_SCREEN_MAIN)
        if (MainCC *main = dynamic_cast<MainCC *>(m_parts.screens->GetController(KIV_SCREEN_MAIN)))
            due = std::min(due, now + std::max(main->TitleRestTime(), GAME_STEP_DUE_REST));
    // The start screen continues with an always-loaded player at a time of its own: the rest
    // ends then, not a whole rest later.
    if (m_parts.screens && m_parts.screens->GetCurrentScreen() == KIV_SCREEN_USERS &&
        m_parts.screens->HasUserScreens())
        if (UsersCC *users = m_parts.screens->GetUserScreens()->GetUsersCC())
            if (users->GetAutoContinueTime() != 0)
                due = std::min(due, users->GetAutoContinueTime());
    if (m_parts.misc && !m_parts.misc->CanRest(&due))
        return 0;
    if (m_state == GAME_STATE_PLAYING && m_parts.game_time && m_parts.game_time->IsRunning() &&
        !m_parts.game_time->IsPaused() && !m_parts.game_time->IsOver() &&
        m_parts.game_time->GetNextTickTime() < due)
        due = m_parts.game_time->GetNextTickTime();
    // Sooner than the longest rest is a timer that shows something: the wake then draws. A time
    // the toolkit named (the caret's next blink, a timed popup's end) ends the rest too.
    if (due < now + longest)
        EngFrameChangesMarkAt(due);
    const double named = EngFrameChangesNextTime();
    if (named >= 0 && named < due)
        due = std::max(named, now + GAME_STEP_DUE_REST);
    // What the screen shown looks at by itself: the wake at that time is a tick, drawn only when
    // the tick marks what it changed.
    const double poll = screen && m_parts.screens ? m_parts.screens->NextPollTime(now) : -1;
    if (poll >= 0 && poll < due)
        due = std::max(poll, now + GAME_STEP_DUE_REST);
    return due > now ? due - now : 0;
}

// --- Render ---

void Game::Render()
{
    if (!eng_current_device || !eng_current_device->BeginRendering())
        return;
    if (IsScreenShown())
    {
        RenderWithScreen();
        if (m_parts.mwin->IsPopupOn() && m_parts.screens)
        {
            // Under a popup the screens' own drawing after their windows (the deck and game
            // previews, the badges) stays, dimmed with the windows it lies on: drawn on top of the
            // dimming it would shine through it, left out it leaves its frame blank.
            m_parts.mwin->RenderMain([this] { m_parts.screens->Render((_MWinRenderStage)1); });
        }
        else
        {
            m_parts.mwin->RenderMain();
            if (m_parts.screens)
                m_parts.screens->Render((_MWinRenderStage)1);
        }
        m_parts.mwin->RenderPopups();
    }
    else if (m_state == GAME_STATE_PLAYING || m_state == GAME_STATE_DECK_CHOOSER)
    {
        if (!RenderTableFromKeptCalls())
            RenderPlayingOrBackground();
    }
    else
    {
        // No screen is up outside play (no screen is registered to show): the menu backdrop.
        RenderMenuBackground();
    }
    eng_current_device->EndRendering();
    if (m_first_frame_pending)
    {
        m_first_frame_pending = false;
        m_first_frame_rendered = true;
    }
}

void Game::RenderWithScreen()
{
    if (m_parts.anim_game_over && m_parts.anim_game_over->IsOn())
    {
        m_parts.anim_game_over->Render();
        return;
    }
    if (m_state == GAME_STATE_PLAYING || m_state == GAME_STATE_DECK_CHOOSER)
        RenderPlayingOrBackground();
    else
        RenderMenuBackground();
    if (m_parts.screens)
        m_parts.screens->Render((_MWinRenderStage)0);
}

void Game::RenderPlayingOrBackground()
{
    if (m_state == GAME_STATE_PLAYING || m_state == GAME_STATE_DECK_CHOOSER)
        RenderScene(0);
}

void Game::RenderMenuBackground()
{
    if (!eng_current_device)
        return;
    unsigned screen = m_parts.screens && m_parts.screens->IsOn() ? m_parts.screens->GetCurrentScreen() : 0;
    if (m_menu_bg_picture && screen != KIV_SCREEN_GAME_ADS)
    {
        eng_current_device->ClearScreen();
        bool prepared = eng_current_device->PrepareFor2DIfNeeded(true);
        m_menu_bg_picture->DrawAllSets();
        if (prepared)
            eng_current_device->RestoreAfter2D();
    }
    else
        eng_current_device->ClearScreen();
}

void Game::RenderScene(char board_only)
{
    if (!eng_current_device)
        return;
    if (board_only)
    {
        // The board alone as the game shows it: a lit table under the scene's lights (so the
        // previews of the lights and the board editor's lighting follow them), an unlit one
        // without (the table's own drawing switches the lighting off for it).
        const bool lighting = eng_current_device->IsLightingOn();
        if (!lighting)
            eng_current_device->TurnOnLighting();
        RenderBoardBackground(1);
        if (m_parts.misc)
            m_parts.misc->RenderBoard();
        if (!lighting)
            eng_current_device->TurnOffLighting();
        return;
    }
    const bool playback = m_parts.anim_player && m_parts.anim_player->IsPlaying();
    if (playback)
        m_parts.anim_player->ApplyViewport();
    else if (m_parts.gen && m_parts.gen->IsGameOver() &&
             (m_parts.gen->GetFullListGameNumFromGameCode("POSH") ==
                  m_parts.gen->GetFullListGameNumFromGameNum(GetCurrentGameNum()) ||
              m_parts.gen->GetFullListGameNumFromGameCode("POSQ") ==
                  m_parts.gen->GetFullListGameNumFromGameNum(GetCurrentGameNum())))
        eng_current_device->SetViewportFullScreen();
    // The scene is drawn back to front with depth testing off; it starts on an empty depth buffer
    // all the same, so that a drawing that tests depth for itself meets nothing of earlier frames.
    eng_current_device->ClearZBuffer();
    RenderBoardBackground(0);
    if (m_parts.misc)
        m_parts.misc->RenderBoard();
    if (m_parts.effects)
        m_parts.effects->Render();
    if (m_parts.tutorials)
        m_parts.tutorials->RenderHighlight();
    if (m_parts.cards)
        m_parts.cards->EnableCardBlending();
    if (m_parts.gen)
        m_parts.gen->RenderCardGroups();
    if (m_parts.anim_player)
        m_parts.anim_player->Render();
    if (m_parts.anim)
        m_parts.anim->Render();
    if (m_parts.cards)
        m_parts.cards->DisableCardBlending();
    // What is drawn before here stands still while only the HUD's readings change (the clock's
    // second): the next such frame starts from these calls as made now.
    eng_current_device->NoteKeptPoint();
    RenderSceneOverlays(playback);
}

void Game::RenderSceneOverlays(bool playback)
{
    if (playback)
        m_parts.anim_player->RestoreFullScreenViewport();
    if (m_parts.misc)
        m_parts.misc->Render();
    if (m_parts.tutorials)
        m_parts.tutorials->Render();
    if (m_parts.anim_player)
        m_parts.anim_player->RenderCaption();
}

bool Game::RenderTableFromKeptCalls()
{
    // Only a frame a time reached asked for (the clock's second, the HUD's next reading), after a
    // rest no event ended, with nothing of the table running on: the table and its cards are as
    // the last frame drew them.
    if (m_state != GAME_STATE_PLAYING || !EngFrameChangesDrawingTimedOnly() || TableRunsOn() ||
        !eng_current_device->StartFromKeptPoint())
        return false;
    RenderSceneOverlays(false);
    if (!eng_current_device->KeptFrameHolds())
        return false;
    // Under the partial-redraw check the frame is made whole too, and the two compared.
    if (eng_current_device->SetKeptFrameAside())
    {
        RenderPlayingOrBackground();
        eng_current_device->MatchesSetAsideFrame();
    }
    return true;
}

void Game::RenderBoardBackground(char keep)
{
    if (!eng_current_device)
        return;
    EngTexture *background = m_parts.sets ? m_parts.sets->GetBackgroundTexture() : nullptr;
    if (background)
    {
        eng_current_device->PrepareFor2D(true);
        background->Draw();
        eng_current_device->RestoreAfter2D();
    }
    else if (!keep)
    {
        SetupClearColour(0);
        eng_current_device->ClearScreen();
    }
}

// --- Input ---

char Game::Input(_EngDesktopInputType type, EngInputParm1 parm1, EngInputParm2 parm2)
{
    // The game-over screen follows the pointer, and takes a click on the table above its bar.
    if (IsScreenShown() && m_parts.screens->GetCurrentScreen() == KIV_SCREEN_GAME_OVER)
    {
        if (GameOverCC *over =
                dynamic_cast<GameOverCC *>(m_parts.screens->GetController(KIV_SCREEN_GAME_OVER)))
        {
            if (type == ENG_INPUT_MOUSE_MOVE)
            {
                // The toolkit takes the pointer's place first; the screen compares with it.
                const bool handled = m_parts.mwin->HandleInputEvent(type, parm1.i, parm2.i);
                over->PointerMoved();
                if (handled)
                    return true;
                MouseMoved(parm1.f, parm2.f, 0);
                return false;
            }
            if (type == ENG_INPUT_MOUSE_BUTTON && parm1.i == 0 && parm2.i && over->ClickOnTable())
                return true;
        }
    }
    if (type == ENG_INPUT_MOUSE_BUTTON && m_swallow_release && parm1.i == 0)
    {
        m_swallow_release = false;
        if (!parm2.i)
            return true;
    }
    if (IsScreenShown() && m_parts.mwin->HandleInputEvent(type, parm1.i, parm2.i))
        return true;
    switch (type)
    {
        case ENG_INPUT_MOUSE_MOVE:
            MouseMoved(parm1.f, parm2.f, 0);
            return false;
        case ENG_INPUT_MOUSE_BUTTON:
            return MouseButtonPressed(parm1.i, (char)parm2.i, 0);
        case ENG_INPUT_KEY_DOWN:
            return KeyPressed(parm1.i);
        default:
            return false;
    }
}

void Game::MouseMoved(float x, float y, char flag)
{
    m_pointer_rotated[0] = x;
    m_pointer_rotated[1] = y;
    float vx = 0, vy = 0;
    EngMainConvertScreenPosToVirtualPos(x, y, &vx, &vy);
    m_pointer[0] = vx;
    m_pointer[1] = vy;
    if (IsScreenShown())
    {
        // The in-game column closes when the pointer leaves it to the left. (The game-over and
        // player screens' pointer handlers are called here once those screens are registered.)
        if (m_parts.screens->GetCurrentScreen() == KIV_SCREEN_IN_GAME)
            if (InGameCC *column =
                    dynamic_cast<InGameCC *>(m_parts.screens->GetController(KIV_SCREEN_IN_GAME)))
                column->PointerMoved(vx);
        return;
    }
    if (m_state != GAME_STATE_PLAYING)
        return;
    if (m_parts.anim_player && m_parts.anim_player->IsPlaying())
    {
        m_parts.anim_player->PointerEvent();
        return;
    }
    if (!(m_parts.tutorials && m_parts.tutorials->TakesPointer()) && m_parts.gen)
        m_parts.gen->MouseMove(x, y);
    if (m_parts.misc)
    {
        if (vx > GAME_MENU_CORNER_HOVER_X && vy < GAME_MENU_CORNER_HOVER_Y)
            m_parts.misc->ShowMenuButton(0);
        else
            m_parts.misc->HideMenuButton();
    }
}

char Game::MouseButtonPressed(int button, char pressed, char flag)
{
    if (!IsScreenShown() && m_state == GAME_STATE_PLAYING)
    {
        if (m_parts.anim_player && m_parts.anim_player->IsPlaying())
        {
            m_parts.anim_player->PointerEvent();
            return true;
        }
        if (m_parts.tutorials &&
            m_parts.tutorials->HitTestButtons(button, pressed, (float)m_pointer[0], (float)m_pointer[1]))
            return true;
        if (IsUserLoaded() && m_parts.user->GetUserOptions()->swapMouseButtons && button <= 1)
            button = 1 - button;
        if (button == 0 && pressed && m_pointer[0] > GAME_MENU_CORNER_PRESS_X && m_pointer[1] < GAME_MENU_CORNER_PRESS_Y)
        {
            if (m_parts.game_menu)
                m_parts.game_menu->ShowInGameMenu();
            m_swallow_release = true;
            return false;
        }
        if (m_parts.gen && m_parts.gen->IsGameOver())
        {
            if (m_parts.game_menu)
                m_parts.game_menu->ReturnToMainMenu(2);
            return true;
        }
        if (m_parts.gen)
            m_parts.gen->MouseButtonEvent((char)button, pressed, 0, 0, 0, nullptr);
        // A release that set cards flying is scored when they land.
        if (!pressed && m_parts.score && !(m_parts.anim && m_parts.anim->IsOn()))
            m_parts.score->CalculateCurrentScore();
    }
    // While the celebration runs, the game-over screen takes a click on the table (Input).
    return false;
}

char Game::KeyPressed(int key)
{
    if (key != GAME_KEY_ESCAPE || !m_parts.screens || !m_parts.screens->IsOn() || !m_parts.mwin)
        return false;
    if (m_parts.screens->GetCurrentScreen() != KIV_SCREEN_MAIN || m_parts.mwin->IsPopupOn())
        return false;
    if (!eng_main_windowed)
    {
        m_parts.mwin->PopupSetYesNoCancelTexts(EngLanguagesGetString("Main_ExitOrWindowedButtons", 0),
                                               EngLanguagesGetString("Main_ExitOrWindowedButtons", 1),
                                               nullptr);
        m_parts.mwin->PopupYesNoCancel(nullptr, EngLanguagesGetText("Main_ExitOrWindowedMsg"),
                                       GameExitOrWindowedCB, this);
        return true;
    }
    m_parts.mwin->PopupSetYesNoTexts(EngLanguagesGetString("Main_ExitOrWindowedButtons", 0), nullptr);
    m_parts.mwin->PopupOkCancel(nullptr, EngLanguagesGetText("Main_ExitMsg"), GameExitCB, this);
    return false;
}

// --- Focus ---

void Game::WindowActivated(char active)
{
    DebugNote("Window %s the focus (state %d).", active ? "gained" : "lost", (int)m_state);
    if (!active)
        RestoreCursorSpeed();
    if (m_parts.anim_game_over && m_parts.anim_game_over->IsOn())
        return;
    if (IsScreenShown())
    {
        if (!active)
            return;
        // The focus back over the pause screen ends the pause: the clock runs on, play resumes.
        if (m_parts.screens->GetCurrentScreen() == KIV_SCREEN_PAUSE)
            if (PauseCC *pause = dynamic_cast<PauseCC *>(m_parts.screens->GetController(KIV_SCREEN_PAUSE)))
            {
                DebugNote("Game resumed: the window has the focus again.");
                pause->Resume();
            }
        SetCursorSpeedIfNeeded();
        return;
    }
    if (m_state != GAME_STATE_PLAYING)
        return;
    if (!active)
    {
        DebugNote("Game paused: the window lost the focus.");
        if (m_parts.game_menu)
            m_parts.game_menu->ShowPause();
    }
    else
        SetCursorSpeedIfNeeded();
}

void Game::SetCursorSpeedIfNeeded()
{
    EngUInt8 *option = IsUserLoaded() ? &m_parts.user->GetUserOptions()->cursorSpeed : nullptr;
    if (option && *option > 6)
        *option = 0;
    if (option && *option > 0 && m_state == GAME_STATE_PLAYING)
    {
        _EngMiscCursorSpeed speed{m_saved_cursor_speed};
        if (!m_cursor_speed_changed)
        {
            if (!EngMiscGetCursorSpeed(&speed))
            {
                DebugError(ENG_FUNC, "Could not get cursor speed.");
                return;
            }
            m_saved_cursor_speed = speed.speed;
        }
        speed.speed = m_saved_cursor_speed;
        if (EngMisChangeCursorSpeed(&speed, *option) && EngMiscSetCursorSpeed(speed))
            m_cursor_speed_changed = 1;
    }
    else if (m_cursor_speed_changed)
        RestoreCursorSpeed();
}

void Game::RestoreCursorSpeed()
{
    if (!m_cursor_speed_changed)
        return;
    EngMiscSetCursorSpeed(_EngMiscCursorSpeed{m_saved_cursor_speed});
    m_cursor_speed_changed = 0;
}

// --- Device and closing ---

void Game::WindowModeChanged()
{
    ResetAfterDeviceChange();
}

void Game::WindowClosing()
{
    // The program ends here: the settings' last save writes their real start-up-dialog byte.
    ResolutionEndRun();
    if (m_parts.anim_player && m_parts.anim_player->IsPlaying() && m_parts.game_menu)
        m_parts.game_menu->ReturnToMainMenu(6);
    // A game under a tutorial message is not kept: it ends unsaved.
    if (!m_parts.tutorials || m_parts.tutorials->AllowsGameInput())
        SaveState(1, 1);
    else
    {
        if (m_state == GAME_STATE_PLAYING && GetServices())
            GetServices()->GetMainCC()->EndGame();
        SaveState(0, 1);
    }
    if (m_parts.score)
        m_parts.score->WorldStopUpdatingAndFreeSubset();
    if (m_parts.anim_player)
        m_parts.anim_player->StopPlayback();
    if (m_parts.stats)
        m_parts.stats->FreeDayStats();
    if (m_parts.videos)
        m_parts.videos->FreeList();
    if (m_parts.tut_play)
        m_parts.tut_play->ClearScripts();
    // What could not be saved is not told by a box here (the program may be ending on a signal
    // that must not wait for a player); the log says it.
    if (GameSaveFailuresPending())
        DebugError(ENG_FUNC, "Game closing: not everything could be saved: %s", GameSaveFailuresText().c_str());
    else
        DebugNote("Game closing: the game, the player and the settings are saved.");
}

char Game::CloseRequested()
{
    // A second close while the question is up waits for its answer.
    if (m_close_asked)
        return false;
    // A recorded game playing ends at the close itself, as it always did.
    if (m_close_unsaved || (m_parts.anim_player && m_parts.anim_player->IsPlaying()))
        return true;
    SaveBeforeClosing();
    if (!GameSaveFailuresPending())
        return true;
    const std::string text = GameSaveFailuresTake();
    DebugError(ENG_FUNC, "Closing: not everything could be saved: %s", text.c_str());
    if (!GameSaveFailuresAsk(GetMWin(), text, "Try again, or close without saving?", "Close Without Saving",
                             &Game::AfterFailedCloseSaveCB, this))
        return true; // no way to ask: the close goes on, the log says what was lost
    m_close_asked = true;
    return false;
}

void Game::AfterFailedCloseSaveCB(MWin *, char result, void *context)
{
    Game *game = static_cast<Game *>(context);
    game->m_close_asked = false;
    if (result != MWIN_POPUP_RESULT_OK)
    {
        DebugNote("Closing without saving.");
        game->m_close_unsaved = true;
        if (eng_main_program)
            eng_main_program->RequestQuit();
        return;
    }
    // Try again: as a new close.
    if (game->CloseRequested() && eng_main_program)
        eng_main_program->RequestQuit();
}

void Game::SaveBeforeClosing()
{
    EngFileClearLastWriteError();
    ResolutionEndRun();
    // A game under a tutorial message is not kept (the close ends it).
    const bool keep_game = !m_parts.tutorials || m_parts.tutorials->AllowsGameInput();
    if (keep_game && m_state == GAME_STATE_PLAYING && m_parts.gen && !m_parts.gen->IsGameOver() &&
        !m_parts.gen->SaveCurrentGame())
        EngFileReportFailedSave("the game in progress");
    if (IsUserLoaded())
    {
        SetUserEndState();
        m_parts.user->Save();
    }
    ResolutionUpdateSettingsFromCurrent();
    ResolutionSaveToFile();
}

void Game::SaveWithoutDisplay()
{
    const bool playback = m_parts.anim_player && m_parts.anim_player->IsPlaying();
    const bool keep_game = !playback && (!m_parts.tutorials || m_parts.tutorials->AllowsGameInput());
    if (keep_game && m_state == GAME_STATE_PLAYING && m_parts.gen && !m_parts.gen->IsGameOver() && IsUserLoaded() &&
        !m_parts.gen->SaveCurrentGame())
        EngFileReportFailedSave("the game in progress");
    if (IsUserLoaded())
    {
        // A recorded game playing ends on the main menu, as at a close (without going there).
        RecordUserEndState(playback);
        m_parts.user->Save();
    }
    // The settings as they stand (the window's place is not asked of the display), no longer
    // marked as running.
    ResolutionEndRun();
    ResolutionSaveToFile();
    if (GameSaveFailuresPending())
        DebugError(ENG_FUNC, "Display lost: not everything could be saved: %s", GameSaveFailuresText().c_str());
    else
        DebugNote("Display lost: the game, the player and the settings are saved.");
}

void Game::SaveState(char save_game, char unload_user)
{
    if (save_game && m_state == GAME_STATE_PLAYING && m_parts.gen && !m_parts.gen->IsGameOver() &&
        !m_parts.gen->SaveCurrentGame())
        EngFileReportFailedSave("the game in progress");
    if (unload_user)
    {
        if (IsUserLoaded())
            UnloadCurrentUser();
    }
    else if (IsUserLoaded())
    {
        SetUserEndState();
        m_parts.user->Save();
    }
    ResolutionUpdateSettingsFromCurrent();
    ResolutionSaveToFile();
}
