// The video player screen (see VideosPlayer.h).

#include "screens/extras/VideosPlayer.h"
#include "mwin/MWinScreenDescriptor.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMain.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWin.h"
#include "mwin/MWinCheckbox.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinFullScreen.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinWindow.h"
#include "screens/extras/VideosPlayback.h"
#include "screens/options/OptionsLayout.h"
#include "screens/extras/ExtrasHost.h"
#include "screens/options/OptionsHost.h"

namespace
{
using C = PlayerCollectionController;
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const char *const NONE = MWIN_TEXBUT_NONE;

// One row describes one control. The slot is a pointer to member, which lets the same table clear,
// create and store the controls. The row order matters beyond the layout: StartingCB hides
// Controls2Bg and what follows it, so a control that should be visible belongs before that row.
struct PlayerControlDef
{
    MWinButton *C::*slot;
    const char *id;
    _MWinButtonType type;
    const char *texbut_id;
    const char *text;
    const char *token;
    float x, y, w, h;
    float scale_x, scale_y;
    _MWinTextAlign align;
    float multiplier_alpha; // below 0: none set
};

// In the order they are added: the fade covers ControlsBg and everything after it.
const PlayerControlDef kPlayerControls[] = {
    {&C::m_Title, "Title", MWIN_BUTTON_PUSH, "Heading", "", nullptr, 0, 0, 640, 35, 1, 1.1f, MWIN_ALIGN_CENTRE, -1},
    {&C::m_ViewArea, "ViewArea", MWIN_BUTTON_PUSH, "Back2", "", nullptr, 0, 35, 640, 445, 1, 1.1f,
     MWIN_ALIGN_CENTRE, -1},
    {&C::m_ControlsBg, "ControlsBg", MWIN_BUTTON_PUSH, "Back1", "", nullptr, 160, 440, 320, 37, 1, 1.1f,
     MWIN_ALIGN_CENTRE, 0.504f},
    {&C::m_Play, "Play", MWIN_BUTTON_PUSH, DEF, "Pause", "Misc_MediaPause", 165, 447, 55, 22, 1, 1.1f,
     MWIN_ALIGN_CENTRE, 0.499f},
    {&C::m_Speed, "Speed", MWIN_BUTTON_PUSH, NONE, "Speed", "Scores_Speed", 330, 447, 55, 22, 1, 1.1f,
     MWIN_ALIGN_CENTRE, 0.499f},
    {&C::m_Slower, "Slower", MWIN_BUTTON_PUSH, DEF, "<", nullptr, 305, 447, 25, 22, 1, 1.1f, MWIN_ALIGN_CENTRE,
     0.499f},
    {&C::m_Faster, "Faster", MWIN_BUTTON_PUSH, DEF, ">", nullptr, 385, 447, 25, 22, 1, 1.1f, MWIN_ALIGN_CENTRE,
     0.499f},
    {&C::m_Restart, "Restart", MWIN_BUTTON_PUSH, DEF, "Restart", "Misc_MediaRestart", 230, 447, 65, 22, 1, 1.1f,
     MWIN_ALIGN_CENTRE, 0.499f},
    {&C::m_Loop, "Loop", MWIN_BUTTON_CHECKBOX, DEF, "Loop", "Misc_MediaLoop", 420, 447, 55, 22, 1, 1.1f,
     MWIN_ALIGN_LEFT, 0.499f},
    {&C::m_Done, "Done", MWIN_BUTTON_PUSH, DEF, "Back", "Common_ButtonGoBack", 5, 5, 56, 27, 1, 1.1f,
     MWIN_ALIGN_CENTRE, -1},
    {&C::m_Controls2Bg, "Controls2Bg", MWIN_BUTTON_PUSH, "Back1", "", nullptr, 70, 395, 500, 36, 1, 1.1f,
     MWIN_ALIGN_CENTRE, 0.504f},
    {&C::m_CurAnimNum, "CurAnimNum", MWIN_BUTTON_PUSH, "Back2", "No.", nullptr, 80, 405, 145, 15, 0.9f, 0.95f,
     MWIN_ALIGN_CENTRE, 0.504f},
    {&C::m_RewindFast, "RewindFast", MWIN_BUTTON_PUSH, DEF, "<<", nullptr, 265, 400, 25, 25, 0.9f, 0.95f,
     MWIN_ALIGN_CENTRE, 0.504f},
    {&C::m_Rewind, "Rewind", MWIN_BUTTON_PUSH, DEF, "<", nullptr, 295, 400, 25, 25, 0.9f, 0.95f, MWIN_ALIGN_CENTRE,
     0.504f},
    {&C::m_Forward, "Forward", MWIN_BUTTON_PUSH, DEF, ">", nullptr, 325, 400, 25, 25, 0.9f, 0.95f,
     MWIN_ALIGN_CENTRE, 0.504f},
    {&C::m_ForwardFast, "ForwardFast", MWIN_BUTTON_PUSH, DEF, ">>", nullptr, 355, 400, 25, 25, 0.9f, 0.95f,
     MWIN_ALIGN_CENTRE, 0.504f},
    {&C::m_AddText, "AddText", MWIN_BUTTON_PUSH, DEF, "Add Text", nullptr, 420, 400, 65, 25, 0.9f, 0.95f,
     MWIN_ALIGN_CENTRE, 0.504f},
    {&C::m_DelText, "DelText", MWIN_BUTTON_PUSH, DEF, "Del Text", nullptr, 495, 400, 65, 25, 0.9f, 0.95f,
     MWIN_ALIGN_CENTRE, 0.504f},
    {&C::m_RewindVeryFast, "RewindVeryFast", MWIN_BUTTON_PUSH, DEF, "<<<", nullptr, 235, 400, 25, 25, 0.9f, 0.95f,
     MWIN_ALIGN_CENTRE, 0.504f},
    {&C::m_ForwardVeryFast, "ForwardVeryFast", MWIN_BUTTON_PUSH, DEF, ">>>", nullptr, 385, 400, 25, 25, 0.9f, 0.95f,
     MWIN_ALIGN_CENTRE, 0.504f},
};
} // namespace

// --- Layout ---

PlayerCollectionController::PlayerCollectionController(MWinScreens *screens)
    : MWinFullScreenController("Player", false)
{
    m_screens = screens;
    ClearButtonPointers();
    if (screens)
        OptionsSetScreensVar(this, screens, ENG_FUNC);
}

// m_TitleFrame has no row in the table, so the loop does not reach it.
void PlayerCollectionController::ClearControlPointers()
{
    for (const PlayerControlDef &d : kPlayerControls)
        this->*d.slot = nullptr;
    m_TitleFrame = nullptr;
}

MWinWindow *PlayerCollectionController::AddMainWin(MWinCollection *collection)
{
    // The player's picture keeps its size whatever the window's size.
    if (collection)
        collection->SetScaled(0);
    MWinWindow *window = MWinAddFullScreenWindow(collection, ENG_FUNC);
    if (window)
        window->SetTitleTextColour(0, 0, 0, 1);
    return window;
}

// Creates the controls in table order, the order in which ApplyControlsAlpha and StartingCB later
// walk them with GetNext.
bool PlayerCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    for (const PlayerControlDef &d : kPlayerControls)
        this->*d.slot = nullptr;
    if (!window)
    {
        DebugError(ENG_FUNC, "No window");
        return false;
    }
    bool ok = true;
    for (const PlayerControlDef &d : kPlayerControls)
    {
        MWinButton *b = window->AddButton(d.id, d.type, d.texbut_id, d.text, d.x, d.y, d.w, d.h);
        this->*d.slot = b;
        if (!b)
        {
            // One failed control does not stop the others. Its slot stays null, which the
            // callbacks check for, and the result becomes false.
            ok = false;
            continue;
        }
        b->SetFont("Main");
        b->SetTextColour(1, 1, 1, 0.7f);
        b->SetTextScale(d.scale_x, d.scale_y);
        b->SetTextAlign(d.align);
        // The token is set after the plain text given to AddButton, so that text is what remains
        // for rows without one.
        if (d.token)
            b->SetLanguageToken(d.token);
        if (d.multiplier_alpha >= 0)
            b->SetColourMultiplier(1, 1, 1, d.multiplier_alpha);
    }
    if (!ok)
        DebugError(ENG_FUNC, "Could not add button(s) to window");
    return ok;
}

// --- Behaviour ---

PlayerCC::PlayerCC(MWinScreens *screens) : PlayerCollectionController(screens) {}

// Walks from the bar's background to the last control. Title and ViewArea were added earlier and
// so keep their own alpha, while Back comes later and fades with the bar. Hidden controls are
// passed over.
void PlayerCC::ApplyControlsAlpha()
{
    if (!m_ControlsBg)
        return;
    for (MWinButton *b = m_ControlsBg; b; b = b->GetNext())
        if (b->IsShown())
            b->SetAlpha(m_controls_alpha);
}

// Brings the controls in line with the playback, which is already running when this screen opens,
// and shows the bar at full strength with a new 6 second wait.
void PlayerCC::StartingCB(void *)
{
    VideoPlayback *playback = m_game ? m_game.Get<ExtrasHost>()->GetVideoPlayback() : nullptr;
    if (MWinCheckbox *loop = MWinCheckbox::From(m_Loop))
        loop->CheckboxSet(playback && playback->GetLoop(), 0);
    if (m_Speed)
        m_Speed->SetBackTexButToNone();
    // With false these calls only update the label and the speed buttons; the playback itself is
    // left alone.
    PlayPauseCB(false);
    SpeedCB(false, 0);
    // The second bar and its editing buttons close the chain, so hiding from its background
    // onwards removes them all. ApplyControlsAlpha then skips them.
    if (m_Controls2Bg)
        for (MWinButton *b = m_Controls2Bg; b; b = b->GetNext())
            b->Hide();
    m_fade_out_time = eng_main_current_time + SHOWN_SECONDS;
    m_controls_alpha = SHOWN_ALPHA;
    ApplyControlsAlpha();
    // The area control serves only to give the playback its place on the screen; once that is
    // handed over it is hidden.
    if (playback && m_ViewArea)
        playback->SetViewportFromButton(m_Title, m_ViewArea, 0, 0);
    if (m_ViewArea)
        m_ViewArea->Hide();
    // Takes the present position as the starting point, so that the first tick does not mistake it
    // for a movement from -1, -1.
    if (m_mwin)
    {
        m_last_mouse_x = m_mwin->GetMouseX();
        m_last_mouse_y = m_mwin->GetMouseY();
    }
}

// Runs the fade from two values, the alpha and the fade-out time. A time of 0 means the controls
// are to come back, a later time means they are waiting, and a past time means they fade. A popup
// counts as a reason to show them.
void PlayerCC::TickCB()
{
    const float dt = eng_main_frame_period;
    const double now = eng_main_current_time;
    // Every movement of the mouse brings the controls back.
    if (m_mwin && (m_mwin->GetMouseX() != m_last_mouse_x || m_mwin->GetMouseY() != m_last_mouse_y))
    {
        m_last_mouse_x = m_mwin->GetMouseX();
        m_last_mouse_y = m_mwin->GetMouseY();
        ShowControls();
    }
    const bool popup = m_mwin && m_mwin->IsPopupOn();
    // Reached once the wait is over and while some alpha is left. At alpha 0 this is skipped and
    // the check further down returns, so a hidden bar stays hidden.
    if (m_controls_alpha > 0 && m_fade_out_time > 0 && m_fade_out_time <= now && !popup)
    {
        if (!m_ControlsBg)
            return;
        const _Dimension *a = m_ControlsBg->GetScreenAreaP();
        const float mx = m_mwin ? m_mwin->GetMouseX() : -1, my = m_mwin ? m_mwin->GetMouseY() : -1;
        // A pointer resting on the bar holds off the fade. Moving it away counts as movement and
        // starts a new wait. The right and lower edges lie outside the area.
        if (a->x <= mx && mx < a->x + a->width && a->y <= my && my < a->y + a->height)
            return;
        // Scaled by the frame time, so the speed does not depend on the frame rate: from 0.75 down
        // to 0 takes about 2.25 seconds.
        m_controls_alpha -= 0.333f * dt;
        if (m_controls_alpha < 0)
            m_controls_alpha = 0;
        ApplyControlsAlpha();
        if (eng_main_window && eng_main_window->IsSystemCursorShown())
            eng_main_window->HideCursor();
        return;
    }
    // Past this point either the mouse has moved, which set the time to 0, or a popup is on.
    // Otherwise the controls are waiting or fully faded and there is nothing to do.
    if (m_fade_out_time != 0 && !popup)
        return;
    if (m_controls_alpha < SHOWN_ALPHA)
    {
        // Coming back is quicker than fading: from 0 to 0.75 at 2 per second takes about 0.375
        // seconds.
        m_controls_alpha += 2 * dt;
        if (m_controls_alpha > SHOWN_ALPHA)
            m_controls_alpha = SHOWN_ALPHA;
        ApplyControlsAlpha();
    }
    // The wait begins only at full strength. While a popup is on, each tick moves the time
    // forward, so the 6 seconds count from when it closes.
    if (m_controls_alpha >= SHOWN_ALPHA)
        m_fade_out_time = now + SHOWN_SECONDS;
    if (eng_main_window && !eng_main_window->IsSystemCursorShown())
        eng_main_window->ShowCursor();
}

// Tells when the fade next needs a look. With the controls shown, a fade-out time of 106 and now
// at 100, the answer is 106. While they are coming back it is now, so the fade in goes on without
// a gap. At alpha 0 there is no time to wait for, hence -1.
double PlayerCC::NextPollTime(double now)
{
    if (m_controls_alpha <= 0)
        return -1;
    if (m_fade_out_time == 0)
        return now;
    // Past its time with the pointer over the controls: looked at again as before.
    return m_fade_out_time > now ? m_fade_out_time : now + POLL_SECONDS;
}

// Toggles only when action is true, then sets the label from the playback's real state. The label
// names what the next press does: "Play" while paused, "Pause" while running.
void PlayerCC::PlayPauseCB(bool action)
{
    VideoPlayback *playback = m_game ? m_game.Get<ExtrasHost>()->GetVideoPlayback() : nullptr;
    if (!playback)
        return;
    if (action)
        playback->TogglePause();
    if (m_Play)
        m_Play->SetLanguageToken(playback->IsPaused() ? "Misc_MediaPlay" : "Misc_MediaPause");
}

// The label and the speed buttons are read again, as a restart may change the pause state and the
// speed.
void PlayerCC::RestartCB()
{
    VideoPlayback *playback = m_game ? m_game.Get<ExtrasHost>()->GetVideoPlayback() : nullptr;
    if (!playback)
        return;
    playback->RestartPlayback();
    PlayPauseCB(false);
    SpeedCB(false, 0);
}

// Changes the speed by delta when action is true, and otherwise only updates the buttons. The
// speed is read back from the playback, so a step it did not take is not shown as taken.
void PlayerCC::SpeedCB(bool action, signed char delta)
{
    VideoPlayback *playback = m_game ? m_game.Get<ExtrasHost>()->GetVideoPlayback() : nullptr;
    if (!playback)
        return;
    if (action)
        playback->ChangeSpeed(delta);
    const int speed = playback->GetSpeed();
    // Each button is disabled at its end of the range: Slower at speed 1, Faster at the maximum.
    // With a maximum of 4, speed 4 leaves only Slower enabled.
    if (m_Slower)
        speed > 1 ? m_Slower->Enable() : m_Slower->Disable();
    if (m_Faster)
        speed < playback->GetMaxSpeed() ? m_Faster->Enable() : m_Faster->Disable();
}

// Copies the checkbox to the playback, the reverse of what StartingCB does on entry.
void PlayerCC::LoopCB()
{
    VideoPlayback *playback = m_game ? m_game.Get<ExtrasHost>()->GetVideoPlayback() : nullptr;
    if (MWinCheckbox *loop = MWinCheckbox::From(m_Loop); loop && playback)
        playback->SetLoop(loop->CheckboxGet() != 0);
}

// Leaves through the options host with the end-of-playback reason, not by switching screens
// directly as the recordings screen does.
void PlayerCC::DoneCB()
{
    if (m_game)
        m_game.Get<OptionsHost>()->MenuReturnToMainMenu(RETURN_PLAYBACK_END);
}

// Returns true only for the controls handled here. Title, Speed and the hidden second bar fall
// through to false.
bool PlayerCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    if (!button)
        return false;
    if (button == m_Play)
        PlayPauseCB(true);
    else if (button == m_Restart)
        RestartCB();
    else if (button == m_Slower)
        SpeedCB(true, -1);
    else if (button == m_Faster)
        SpeedCB(true, 1);
    else if (button == m_Loop)
        LoopCB();
    else if (button == m_Done)
        DoneCB();
    else
        return false;
    return true;
}

const char *PlayerCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kPlayerControls, i);
}
