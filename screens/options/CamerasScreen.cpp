// The cameras page: its layout table, the sliders of the current preset, the digit keys and the
// preview.

#include "screens/options/CamerasScreen.h"
#include "mwin/MWinScreenDescriptor.h"

#include <cstdio>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMain.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinScrollbar.h"
#include "records/GameIds.h"
#include "records/UserOptions.h"
#include "rules/GenClass.h"
#include "screens/options/Lights.h"
#include "screens/options/OptionsHost.h"
#include "screens/players/PlayersHost.h"

namespace
{
using Def = _OptionsControlDef<CamerasCollectionController>;
using C = CamerasCollectionController;
const _MWinButtonType P = MWIN_BUTTON_PUSH, CH = MWIN_BUTTON_CHOICE, S = MWIN_BUTTON_HORZ_SCROLLBAR;
const char *const NONE = MWIN_TEXBUT_NONE;
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const _MWinTextAlign M = MWIN_ALIGN_CENTRE, LEFT = MWIN_ALIGN_LEFT;

// Side and CenterSide stand at y 0 and to the right of Bg, which ends at x 15 + 300 = 315;
// SetupControls hides them, so their places don't show.
const Def kCamerasControls[] = {
    {&C::m_Bg, "Bg", P, "Back1", " ", nullptr, 15, 105, 300, 305, M},
    {&C::m_CameraText, "CameraText", P, NONE, "CAMERA", "Cameras_CameraText", 20, 110, 78, 20, LEFT},
    {&C::m_Current, "Current", CH, DEF, "", nullptr, 25, 140, 280, 25, M},
    {&C::m_Restore, "Restore", P, DEF, "Default", "Cameras_Restore", 240, 110, 65, 25, M},
    {&C::m_FromX, "FromX", S, DEF, "Look From X", "Cameras_FromX", 25, 185, 210, 25, M},
    {&C::m_CenterFromX, "CenterFromX", P, DEF, "Center", nullptr, 240, 185, 65, 25, M},
    {&C::m_FromY, "FromY", S, DEF, "Look From Y", "Cameras_FromY", 25, 215, 210, 25, M},
    {&C::m_FromZ, "FromZ", S, DEF, "Look From Z", "Cameras_FromZ", 25, 245, 210, 25, M},
    {&C::m_Side, "Side", S, DEF, "Side", nullptr, 318.45f, 0, 91.51f, 25, M},
    {&C::m_CenterSide, "CenterSide", P, DEF, "Center", nullptr, 412.41f, 0, 40.99f, 25, M},
    {&C::m_Distance, "Distance", S, DEF, "Distance", "Cameras_Distance", 25, 280, 210, 25, M},
    {&C::m_Height, "Height", S, DEF, "Height", "Cameras_Height", 25, 310, 210, 25, M},
    {&C::m_Fov, "Fov", S, DEF, "Field of View", "Cameras_Fov", 25, 345, 210, 25, M},
    {&C::m_FovDefault, "FovDefault", P, DEF, "Default", "Cameras_FovDefault", 240, 345, 65, 25, M},
    {&C::m_Aspect, "Aspect", S, DEF, "Aspect", "Cameras_Aspect", 25, 375, 210, 25, M},
    {&C::m_AspectDefault, "AspectDefault", P, DEF, "Default", "Cameras_AspectDefault", 240, 375, 65, 25, M},
    {&C::m_RenderBg, "RenderBg", P, "Back3", "", nullptr, 330, 105, 290, 270, M},
};
const _OptionsControlStyle kCamerasStyle = {"Main", {1, 1, 1, 0.7f}, 0.9f, 0.95f};

const int kMainMenu = 2;
// A preset is eight 4-byte floats, hence 8 * 4 = 32 bytes; the two constants must change together.
const int kPresetFloats = 8;
const int kPresetBytes = 32;

const char *CamerasPresetText(int entry, MWinButton *, void *)
{
    // The buffer is shared by all calls: a returned number is overwritten by the next call, so it
    // must be used or copied before that. Entry 0 gives "1" and entry 9 gives "10".
    static char text[16];
    if (entry < 0 || entry > 9)
        return "-";
    snprintf(text, sizeof(text), "%d", entry + 1);
    return text;
}
} // namespace

// The position in this array is the float's index in a preset. BindSliders pairs it with its own
// slider list by that index, and ButtonsCallback writes floats 0, 3, 6 and 7 directly, so
// reordering the rows would give sliders the wrong ranges.
const _CamerasSliderRange cameras_slider_ranges[8] = {
    {"FromX", -100, 100, 10, 0.1f},   {"FromY", -20, 70, 10, 0.1f},  {"FromZ", -100, 200, 10, 0.1f},
    {"Side", -100, 100, 10, 0.1f},    {"Distance", 0.0001f, 100, 1, 0.1f}, {"Height", 10, 300, 1, 0.1f},
    {"Fov", 30, 120, 1, 0.1f},        {"Aspect", 0.3333f, 3, 0.1f, 0.01f},
};

// Insets the control by 4 units on each side, then scales from the 640 x 480 virtual screen to
// pixels. RenderBg at 330, 105, 290, 270 on 1280 x 960 becomes 334, 109, 282, 262 and then 668,
// 218, 564, 524.
_EngDeviceViewport CamerasPreviewViewport(float x, float y, float w, float h, int wp, int hp,
                                          const _EngDeviceViewport *vp)
{
    _EngDeviceViewport r;
    const int ix = (int)(x + 4), iy = (int)(y + 4), iw = (int)(w - 8), ih = (int)(h - 8);
    // Multiplying before dividing matters in integers: 334 / 640 alone would be 0.
    r.x = ix * wp / 640;
    r.y = iy * hp / 480;
    r.width = iw * wp / 640;
    r.height = ih * hp / 480;
    r.min_z = 0;
    r.max_z = 1;
    // Shrinks and shifts the pixel rectangle when the device draws into part of the screen. With
    // vp at 100, 0 of size 640 x 480 on 1280 x 960 both factors are 0.5, and x 668 becomes 334 +
    // 100 = 434. The tests on wp and hp also keep the factors from dividing by zero.
    if (vp && wp > 0 && hp > 0 && (vp->x != 0 || vp->y != 0 || vp->width != wp || vp->height != hp))
    {
        const float fx = (float)vp->width / (float)wp, fy = (float)vp->height / (float)hp;
        r.x = (int)((float)r.x * fx) + vp->x;
        r.y = (int)((float)r.y * fy) + vp->y;
        r.width = (int)((float)r.width * fx);
        r.height = (int)((float)r.height * fy);
    }
    return r;
}

int CamerasPresetFromDigitKeys(unsigned char *key_states)
{
    int chosen = -1;
    if (!key_states)
        return chosen;
    static const unsigned char keys[10] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'};
    for (int i = 0; i < 10; i++)
    {
        if (key_states[keys[i]] > 1)
        {
            // Each held digit is cleared, not just the winning one, so that a later tick doesn't
            // act on the same press. With 1 and 3 held the result is 2.
            key_states[keys[i]] = 0;
            chosen = i;
        }
    }
    return chosen;
}

// --- Layout ---

CamerasCollectionController::CamerasCollectionController(MWinScreens *screens)
    : OptionsPageLayout(screens, "Cameras", ENG_FUNC)
{
}

void CamerasCollectionController::ClearControlPointers()
{
    for (const Def &d : kCamerasControls)
        this->*d.slot = nullptr;
}

bool CamerasCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    const bool ok = OptionsAddControls(this, window, kCamerasControls, kCamerasStyle, ENG_FUNC);
    for (MWinButton *b : {m_Bg, m_Current, m_Side, m_CenterSide, m_RenderBg})
    {
        if (b)
            b->SetTextScale(1, 1.1f);
    }
    if (m_CameraText)
    {
        m_CameraText->SetTextColour(1, 1, 1, 0.75f);
        m_CameraText->SetTextScale(1.3f, 1.42f);
    }
    return ok;
}

// --- Behaviour ---

CamerasCC::CamerasCC(MWinScreens *screens) : CamerasCollectionController(screens)
{
    // SetPreviewViewport can return without a result, so the viewport needs a defined value from
    // the start.
    EngDeviceViewportInit(&m_viewport);
}

int CamerasCC::GetCurrentPreset()
{
    _UserOptions *o = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    if (!o)
        return 0;
    // The repaired value is written back, so the next call finds a valid number and doesn't report
    // it again. Without options the result is also 0; callers can't tell the two apart, and
    // PresetFloats tests the options itself.
    if (o->cameraView < 0 || o->cameraView >= NUM_PRESETS)
    {
        DebugError(ENG_FUNC, "Invalid user camera num %d.", (int)o->cameraView);
        o->cameraView = 0;
    }
    return o->cameraView;
}

float *CamerasCC::PresetFloats(int n)
{
    _UserOptions *o = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    // Accepts 0 to 11, more than the ten presets the page offers. The result points into the
    // options, so writing through it changes the stored preset; preset 3 starts at byte 96.
    if (!o || n < 0 || n >= 12)
        return nullptr;
    return reinterpret_cast<float *>(o->cameraOptions + kPresetBytes * n);
}

void CamerasCC::ApplyView()
{
    m_game.Get<OptionsHost>()->SetCameraView(-1);
    m_game.Get<OptionsHost>()->UpdateCameraLightsAndBoard();
}

void CamerasCC::StartingCB(void *)
{
    if (m_FromX)
        m_FromX->GetArea(&m_from_x_area);
    if (m_CenterFromX)
        m_CenterFromX->GetArea(&m_center_from_x_area);
    SetupControls();
}

void CamerasCC::BindSliders(int n)
{
    float *preset = PresetFloats(n);
    if (!preset)
        return;
    MWinButton *sliders[kPresetFloats] = {m_FromX, m_FromY, m_FromZ, m_Side, m_Distance, m_Height, m_Fov, m_Aspect};
    for (int i = 0; i < kPresetFloats; i++)
    {
        auto *slider = dynamic_cast<MWinHorzScrollbar *>(sliders[i]);
        // Index 3 is Side, which stays unbound while m_side_arrangement is 0, its initial value.
        // The cast also drops a slot that is null or not a scrollbar.
        if (!slider || (i == 3 && !m_side_arrangement))
            continue;
        const _CamerasSliderRange &r = cameras_slider_ranges[i];
        slider->SetRange(r.minimum, r.maximum, r.page, r.small);
        // The slider gets the address of this preset's float, so after a change of preset the
        // sliders must be bound again, or they would go on working on the old one.
        slider->RegisterFloatVariable(&preset[i], 1, 1);
    }
}

void CamerasCC::SetupControls()
{
    const int current = GetCurrentPreset();
    if (MWinChoice *choice = MWinChoice::From(m_Current))
    {
        choice->ChoiceSetStringsCallback(NUM_PRESETS, CamerasPresetText, nullptr);
        choice->ChoiceSetSel(current, 0);
    }
    for (MWinButton *b : {m_Side, m_CenterSide, m_AspectDefault, m_FovDefault})
        OptionsShowIf(b, false);
    BindSliders(current);
    const bool main_menu = m_game && m_game.Get<PlayersHost>()->GetGameState() == kMainMenu;
    if (main_menu)
    {
        if (GenClass *gen = m_game.Get<OptionsHost>()->GetGenClass())
            gen->SetupLights();
        ApplyView();
    }
    else if (m_RenderBg && m_Bg)
    {
        // RenderCB draws the preview only in the main menu, so during a game RenderBg is laid over
        // Bg and hidden, taking no area of its own.
        float x, y, w, h;
        m_Bg->GetArea(&x, &y, &w, &h);
        m_RenderBg->SetPosAndSize(x, y, w, h);
        m_RenderBg->Hide();
    }
    OptionsControlMoveButtons(m_screens, m_Bg);
    // Comes last because it reads RenderBg's area on the screen, which moving the page's buttons
    // may change.
    if (main_menu)
        SetPreviewViewport();
}

void CamerasCC::SetPreviewViewport()
{
    if (!m_screens || !m_screens->IsOn() || m_screens->GetCurrentScreen() != KIV_SCREEN_OPTIONS)
        return;
    _UserOptions *o = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    auto *source = dynamic_cast<OptionsPageSource *>(m_screens);
    if (!o || !source)
        return;
    MWinButton *preview = nullptr;
    if ((signed char)o->lastOptionsPage == OPTIONS_PAGE_CAMERAS)
        preview = m_RenderBg;
    else if ((signed char)o->lastOptionsPage == OPTIONS_PAGE_LIGHTS)
    {
        if (auto *lights = dynamic_cast<LightsCC *>(source->GetOptionsPage(OPTIONS_PAGE_LIGHTS)))
            preview = lights->m_RenderBg;
    }
    if (!preview)
        return;
    float x, y, w, h;
    preview->GetScreenArea(&x, &y, &w, &h);
    _EngDeviceViewport current;
    // Stays null when the device already covers the full screen; CamerasPreviewViewport then skips
    // the second mapping.
    const _EngDeviceViewport *vp = nullptr;
    if (eng_current_device && !eng_current_device->IsViewportFullScreen())
        vp = eng_current_device->GetViewportStruct(&current);
    m_viewport = CamerasPreviewViewport(x, y, w, h, eng_main_screen_width, eng_main_screen_height, vp);
}

void CamerasCC::TickCB()
{
    const int chosen = CamerasPresetFromDigitKeys(EngKeyStates);
    if (chosen < 0)
        return;
    if (MWinChoice *choice = MWinChoice::From(m_Current))
        choice->ChoiceSetSel(chosen, 1);
}

void CamerasCC::RenderCB(_MWinRenderStage stage)
{
    // Drawn after the windows so that the board lands on top of RenderBg.
    if (stage != MWIN_RENDER_STAGE_AFTER_WINDOWS || !m_game ||
        m_game.Get<PlayersHost>()->GetGameState() != kMainMenu || !eng_current_device)
        return;
    eng_current_device->SetViewportToViewportStruct(&m_viewport);
    m_game.Get<OptionsHost>()->RenderScene(1);
    // Without this, whatever is drawn next would be confined to the preview's rectangle.
    eng_current_device->SetViewportFullScreen();
}

bool CamerasCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    if (!button)
        return false;
    _UserOptions *o = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    float *preset = PresetFloats(GetCurrentPreset());
    if (button == m_Current)
    {
        // The choice has to be stored first: SetupControls reads the preset number back from the
        // options and would otherwise rebind the old one.
        if (MWinChoice *choice = MWinChoice::From(m_Current); choice && o)
            o->cameraView = choice->ChoiceGetSel();
        SetupControls();
        DebugNote("Camera preset %d chosen on the cameras page.", GetCurrentPreset());
    }
    else if (button == m_FromX || button == m_FromY || button == m_FromZ || button == m_Side ||
             button == m_Distance || button == m_Height || button == m_Fov || button == m_Aspect)
    {
        ApplyView();
        if (auto *slider = dynamic_cast<MWinHorzScrollbar *>(button))
            DebugNote("Camera preset %d: [%s] at %.2f.", GetCurrentPreset(), button->GetID(), slider->GetPos());
    }
    else if (button == m_CenterFromX || button == m_CenterSide)
    {
        const bool x = button == m_CenterFromX;
        // Float 0 is FromX and float 3 is Side. The value is written before the slider is told to
        // read it.
        if (preset)
            preset[x ? 0 : 3] = 0;
        if (auto *slider = dynamic_cast<MWinHorzScrollbar *>(x ? m_FromX : m_Side))
            slider->UpdateFromVariable(1);
    }
    else if (button == m_Restore)
    {
        m_game.Get<OptionsHost>()->ResetCameraToDefault(GetCurrentPreset());
        ApplyView();
        SetupControls();
    }
    else if (button == m_FovDefault || button == m_AspectDefault)
    {
        const bool fov = button == m_FovDefault;
        // Both defaults lie inside the slider ranges, 30 to 120 and 0.3333 to 3; they go to floats
        // 6 and 7.
        const float value = fov ? 45.0f : 1.4f;
        if (preset)
            preset[fov ? 6 : 7] = value;
        if (auto *slider = dynamic_cast<MWinHorzScrollbar *>(fov ? m_Fov : m_Aspect))
            slider->SetPos(value, 1);
        ApplyView();
    }
    else if (button->IsHideButtonOfParentWindow())
        m_game.Get<PlayersHost>()->LeaveScreen();
    else
        return false;
    return true;
}

const char *CamerasCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kCamerasControls, i);
}
