#pragma once
// The start-up options page (screen 11): whether the start-up settings window opens at every
// program start (kept in the display settings, written at once) and whether the game always
// starts with the current player.

#include "records/GameIds.h"
#include "screens/options/OptionsLayout.h"
#include "screens/options/Options.h"

class MWinWindow;
class MWinCollection;

class StartupCollectionController : public OptionsPageLayout
{
public:
    explicit StartupCollectionController(MWinScreens *screens);

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;

    MWinButton *m_Bg = nullptr, *m_ShowResWinText = nullptr, *m_ShowResWin = nullptr;
    MWinButton *m_AlwaysStartText = nullptr, *m_AlwaysStart = nullptr, *m_AlwaysStartInfo = nullptr;

protected:
    void ClearControlPointers() override;
};

class StartupCC : public StartupCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_STARTUP;
    static constexpr const char *SCREEN_NAME = "StartupCC";
    static const char *ScreenControlId(int i);

    explicit StartupCC(MWinScreens *screens);
    ~StartupCC() override = default;

    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // The start-up window option changed: tells what switching it off means, writes the file.
    void StartupWindowCB();
};
