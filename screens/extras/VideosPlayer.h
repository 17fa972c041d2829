#pragma once
// The video player screen (screen 20), shown while a recorded game plays back: the title across
// the top, the playback in the area below, a control bar at the bottom (Pause/Play, Restart,
// slower, faster, Loop) and Back in the top-left corner. The bar fades 6 seconds after the
// mouse last moved and comes back when it moves; the pointer hides and shows with it.

#include "mwin/MWinFullScreen.h"
#include "records/GameIds.h"

class MWinCollection;
class MWinWindow;

class PlayerCollectionController : public MWinFullScreenController
{
public:
    explicit PlayerCollectionController(MWinScreens *screens);
    virtual ~PlayerCollectionController() = default;

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
    MWinButton *m_Title = nullptr, *m_ViewArea = nullptr, *m_ControlsBg = nullptr, *m_Play = nullptr,
               *m_Speed = nullptr, *m_Slower = nullptr, *m_Faster = nullptr, *m_Restart = nullptr, *m_Loop = nullptr,
               *m_Done = nullptr, *m_Controls2Bg = nullptr, *m_CurAnimNum = nullptr, *m_RewindFast = nullptr,
               *m_Rewind = nullptr, *m_Forward = nullptr, *m_ForwardFast = nullptr, *m_AddText = nullptr,
               *m_DelText = nullptr, *m_RewindVeryFast = nullptr, *m_ForwardVeryFast = nullptr;
    // Built only by the phone-portrait layout: always null here.
    MWinButton *m_TitleFrame = nullptr;

protected:
    MWinWindow *AddMainWin(MWinCollection *collection) override;
    void ClearControlPointers() override;
};

class PlayerCC : public PlayerCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_PLAYER;
    static constexpr const char *SCREEN_NAME = "PlayerCC";
    static const char *ScreenControlId(int i);
    // The reason "end of a playback" of the return to the main menu.
    static constexpr int RETURN_PLAYBACK_END = 6;
    static constexpr float SHOWN_ALPHA = 0.75f;
    static constexpr double SHOWN_SECONDS = 6;

    explicit PlayerCC(MWinScreens *screens);
    ~PlayerCC() override = default;

    void StartingCB(void *data) override;
    void TickCB() override;
    // The controls' fading out, a while after the pointer last moved.
    double NextPollTime(double now) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // The next ticks fade the controls in (every mouse movement).
    void ShowControls() { m_fade_out_time = 0; }
    void ApplyControlsAlpha();
    void PlayPauseCB(bool action);
    void RestartCB();
    void SpeedCB(bool action, signed char delta);
    void LoopCB();
    void DoneCB();

    float GetControlsAlpha() const { return m_controls_alpha; }
    double GetFadeOutTime() const { return m_fade_out_time; }

private:
    float m_controls_alpha = 0;
    double m_fade_out_time = 0;
    float m_last_mouse_x = -1, m_last_mouse_y = -1;
};
