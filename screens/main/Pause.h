#pragma once
// The pause screen (screen 7): a "GAME PAUSED" box with a Resume button over the table; the
// game clock stands still while it is shown. Resume, a click on the box, Escape or the P key
// go back to the game in play.

#include "records/GameIds.h"
#include "screens/main/InGameLayout.h"

class MWinWindow;

class PauseCollectionController : public MWinFullScreenController
{
public:
    explicit PauseCollectionController(MWinScreens *screens);
    virtual ~PauseCollectionController() = default;

    void ClearButtonPointers() override;

    MWinButton *m_Done = nullptr;
    MWinButton *m_Box = nullptr;

protected:
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
};

class PauseCC : public PauseCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_PAUSE;
    static constexpr const char *SCREEN_NAME = "PauseCC";
    static const char *ScreenControlId(int i);
    // The virtual-key code of P.
    static constexpr int KEY_P = 'P';

    explicit PauseCC(MWinScreens *screens);
    ~PauseCC() override = default;

    void StartingCB(void *data) override;
    void TickCB() override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // Back to the game in play; also when the window gets the focus back.
    void Resume();
};
