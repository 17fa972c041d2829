#pragma once
// The display options page (screen 10): how neatly the cards lie, the deck counter, the menu
// button, the in-game time, score and clock with their transparency, and the battery gauge
// (when it shows, where, when it flashes and how opaque it is).

#include "records/GameIds.h"
#include "screens/options/OptionsLayout.h"
#include "screens/options/Options.h"

class MWinWindow;
class MWinCollection;

// Where the battery gauge stands on the 640 x 480 screen for a position option.
struct _DisplayBatteryPlace
{
    bool horizontal;
    float x, y, w, h;
};
// 0 bottom centre, 1 top centre, 2 left edge, 3 (and any other value) right edge.
_DisplayBatteryPlace DisplayBatteryPlaceForPosition(int position);

class DisplayCollectionController : public OptionsPageLayout
{
public:
    explicit DisplayCollectionController(MWinScreens *screens);

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;

    MWinButton *m_Bg = nullptr, *m_AlignText = nullptr, *m_Align = nullptr, *m_SpacingText = nullptr;
    MWinButton *m_Spacing = nullptr, *m_DeckNumText = nullptr, *m_DeckNum = nullptr;
    MWinButton *m_HideMenuText = nullptr, *m_HideMenu = nullptr, *m_ShowTimeText = nullptr, *m_ShowTime = nullptr;
    MWinButton *m_TimeFormatText = nullptr, *m_TimeFormat = nullptr, *m_ShowScoresText = nullptr;
    MWinButton *m_ShowScores = nullptr, *m_ShowClockText = nullptr, *m_ShowClock = nullptr;
    MWinButton *m_ScoresTimeBlendText = nullptr, *m_ScoresTimeBlend = nullptr;
    MWinButton *m_ShowBatteryText = nullptr, *m_ShowBattery = nullptr, *m_BatteryPosText = nullptr;
    MWinButton *m_BatteryPos = nullptr, *m_FlashBatteryText = nullptr, *m_FlashBattery = nullptr;
    MWinButton *m_BatteryTransText = nullptr, *m_BatteryTrans = nullptr;

protected:
    void ClearControlPointers() override;
};

// Whether the battery polling message was shown in this run.
extern bool display_battery_message_shown;

class DisplayCC : public DisplayCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_DISPLAY;
    static constexpr const char *SCREEN_NAME = "DisplayCC";
    static const char *ScreenControlId(int i);
    // The battery mode that never shows the gauge.
    static constexpr int BATTERY_NEVER = 5;

    explicit DisplayCC(MWinScreens *screens);
    ~DisplayCC() override = default;

    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // Applies the battery options to the gauge; tells once per run that the battery is now
    // read when the gauge is switched on from "never" (force: also without a list event).
    void UpdateBatteryIndicator(_MWinButtonCallbackInfo *info, bool force);
    void UpdateTransparencyControls();
    void UpdateTimeControls();
    int GetInitialBatteryMode() const { return m_initial_battery_mode; }

private:
    void WriteFlashText();
    signed char m_initial_battery_mode = -1;
};
