#pragma once
// The start-up options page (screen 11): whether the start-up settings window opens at every
// program start (kept in the display settings, written at once) and whether the game always
// starts with the current player.

#include "mwin/MWinCollectionController.h"
#include "screens/options/Options.h"

class MWinWindow;
class MWinCollection;

class StartupCollectionController : public MWinCollectionController
{
public:
    explicit StartupCollectionController(MWinScreens *screens);
    virtual ~StartupCollectionController() = default;

    bool CreateCollection(MWin *mwin) override;
    void ClearButtonPointers() override;
    bool BuildCollectionLayout(MWinCollection *collection, int layout) override;
    bool AddMainWinWindowToCollectionNormal(MWinCollection *collection);
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window);

    MWinCollection *m_collection = nullptr;
    MWinWindow *m_MainWin = nullptr;
    MWinButton *m_Bg = nullptr, *m_ShowResWinText = nullptr, *m_ShowResWin = nullptr;
    MWinButton *m_AlwaysStartText = nullptr, *m_AlwaysStart = nullptr, *m_AlwaysStartInfo = nullptr;
};

class StartupCC : public StartupCollectionController, public OptionsPage
{
public:
    static constexpr unsigned SCREEN_ID = 11;

    explicit StartupCC(MWinScreens *screens);
    ~StartupCC() override = default;

    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override
    {
        return StartupCollectionController::AddMainWinWindowButtonsToWindowNormal(window);
    }
    MWinCollectionController *GetPageController() override { return this; }

    // The start-up window option changed: tells what switching it off means, writes the file.
    void StartupWindowCB();
};
