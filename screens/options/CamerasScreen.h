#pragma once
// The cameras page ('mCAM', also the options menu's "Cameras" page and a screen of its own during
// a game): ten camera presets of the player ("1" to "10"), each adjusted with sliders for the
// point looked at, the eye's distance and height, the field of view and the aspect. The digit
// keys choose a preset. In the main menu it draws the board into the preview of this page and
// of the Lights page.

#include "engine/graphics/EngDevice.h"
#include "records/GameIds.h"
#include "screens/options/OptionsLayout.h"

class MWinHorzScrollbar;

// A slider's range as the page sets it.
struct _CamerasSliderRange
{
    const char *id;
    float minimum, maximum, page, small;
};
// The ranges of the sliders of the page, in float order of a preset (Side included).
extern const _CamerasSliderRange cameras_slider_ranges[8];

// The viewport of a preview control at x, y, w, h (virtual units) on a screen of wp x hp pixels,
// mapped into the device's current viewport vp when that is not the full screen (vp null: it is).
_EngDeviceViewport CamerasPreviewViewport(float x, float y, float w, float h, int wp, int hp,
                                          const _EngDeviceViewport *vp);
// The preset the digit keys choose: for "1".."9" then "0" each key held (state above 1) is reset
// and chooses 0..8 or 9, the last in that order winning; -1 when none is held.
int CamerasPresetFromDigitKeys(unsigned char *key_states);

class CamerasCollectionController : public OptionsPageLayout
{
public:
    explicit CamerasCollectionController(MWinScreens *screens);
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;

    MWinButton *m_Bg = nullptr, *m_CameraText = nullptr, *m_Current = nullptr, *m_Restore = nullptr;
    MWinButton *m_FromX = nullptr, *m_CenterFromX = nullptr, *m_FromY = nullptr, *m_FromZ = nullptr;
    MWinButton *m_Side = nullptr, *m_CenterSide = nullptr, *m_Distance = nullptr, *m_Height = nullptr;
    MWinButton *m_Fov = nullptr, *m_FovDefault = nullptr, *m_Aspect = nullptr, *m_AspectDefault = nullptr;
    MWinButton *m_RenderBg = nullptr;

protected:
    void ClearControlPointers() override;
};

class CamerasCC : public CamerasCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_CAMERAS;
    static constexpr const char *SCREEN_NAME = "CamerasCC";
    static const char *ScreenControlId(int i);
    static constexpr int NUM_PRESETS = 10;

    explicit CamerasCC(MWinScreens *screens);

    void StartingCB(void *data) override;
    void TickCB() override;
    void RenderCB(_MWinRenderStage stage) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    void SetupControls();
    // The sliders' ranges, bound to the floats of preset n.
    void BindSliders(int n);
    // The preview viewport from "RenderBg" of this page or of the Lights page, when the options
    // menu shows one of them.
    void SetPreviewViewport();
    const _EngDeviceViewport &GetPreviewViewport() const { return m_viewport; }
    // The player's current preset, put back to 0 (reported) when outside 0..9.
    int GetCurrentPreset();

private:
    float *PresetFloats(int n);
    void ApplyView();

    _EngDeviceViewport m_viewport;
    _Dimension m_from_x_area{}, m_center_from_x_area{};
    char m_side_arrangement = 0;
};
