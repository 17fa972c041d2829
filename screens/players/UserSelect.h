#pragma once
// The select-player screen 'uSEL': the single player screen of the touch layouts. The desktop
// never shows it; the controller exists so that the screen table is complete, and its screen is
// the one window of the player screens with the title alone.

#include "screens/players/UserScreens.h"

class UserSelectCollectionController : public MWinFullScreenController
{
public:
    UserSelectCollectionController(MWinScreens *screens, UserScreens *userScreens);
    virtual ~UserSelectCollectionController() = default;
    void SetScreensVar(MWinScreens *screens);
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;

protected:
    void ClearControlPointers() override;

    UserScreens *m_user_screens = nullptr;
    MWinButton *m_title = nullptr;
};

class UserSelectCC : public UserSelectCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_USER_SELECT;
    static constexpr const char *SCREEN_NAME = "UserSelectCC";
    static const char *ScreenControlId(int i);
    UserSelectCC(MWinScreens *screens, UserScreens *userScreens);
};
