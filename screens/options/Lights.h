#pragma once
// The player's table lights (_LightOptions in the player's options) and the Lights page ('mLIG'
// of the options menu): ambient level, directional or point light, its colour (four presets or
// the player's own) and the point light's place over the table and height. The preview is drawn
// by the cameras page's controller.

#include "records/GameIds.h"
#include "screens/options/OptionsLayout.h"

struct _LightOptions;

// The preset colour of colour set 0..3 into the options; 4 (the player's own) leaves the colour;
// any other set is reported and changes nothing.
void LightsSetupMainColourInOptions(int colour_set, _LightOptions *options);
// A new player's lights: ambient 0.2, one white point light at "B", 15 high. Null does nothing.
void LightsSetDefaultOptions(_LightOptions *options);

class LightsCollectionController : public OptionsPageLayout
{
public:
    explicit LightsCollectionController(MWinScreens *screens);
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;

    MWinButton *m_Bg = nullptr, *m_AmbientLevelText = nullptr, *m_AmbientLevel = nullptr;
    MWinButton *m_SystemText = nullptr, *m_System = nullptr, *m_ColourSetText = nullptr, *m_ColourSet = nullptr;
    MWinButton *m_CustomColour = nullptr, *m_PosSetText = nullptr, *m_PosSet = nullptr;
    MWinButton *m_HeightText = nullptr, *m_Height = nullptr, *m_RenderBg = nullptr;

protected:
    void ClearControlPointers() override;
};

class LightsCC : public LightsCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_LIGHTS;
    static constexpr const char *SCREEN_NAME = "LightsCC";
    static const char *ScreenControlId(int i);

    explicit LightsCC(MWinScreens *screens) : LightsCollectionController(screens) {}

    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;
    // The colour set into the colour, the position controls for the point light only, then the
    // scene lights and the table again.
    void ApplyLights();
};
