#pragma once
// The start screen 'uUSR': continue with the last player (by itself a tenth of a second after
// the start when that player is always loaded), a new player, load another player, the
// language and quitting; the splash picture shows behind it.

#include "screens/players/UserScreens.h"

// The control numbers of the screen's window.
struct UsersControlIds
{
    enum
    {
        CONTINUE,
        NEW,
        MANAGE,
        DEVICE,
        EXIT,
        TITLE_PIC,
        LOAD_PROGRESS,
        ALWAYS_LOAD,
        LANG_FLAG,
        NUM_CONTROLS
    };
};

class UsersCollectionController : public UserScreenLayout<UsersControlIds>
{
public:
    UsersCollectionController(MWinScreens *screens, UserScreens *userScreens);
    bool BuildCollectionLayout(MWinCollection *collection, int layout) override;
};

class UsersCC : public UsersCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_USERS;
    static constexpr const char *SCREEN_NAME = "UsersCC";
    static const char *ScreenControlId(int i);
    UsersCC(MWinScreens *screens, UserScreens *userScreens);
    void StartingCB(void *data) override;
    void TickCB() override;
    void RenderCB(_MWinRenderStage stage) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // Loads the last player and goes on with it; on failure the buttons come back.
    void ContinueCB();
    void SetAlwaysLoad(char on);
    const char *GetLastPlayerCountry() const { return m_last_country; }
    double GetAutoContinueTime() const { return m_auto_continue_time; }

private:
    char m_last_country[8] = "";
    double m_auto_continue_time = 0;
};

// The language popup of the start screen.
void UsersControlLangCB(MWin *mwin);
// The Continue button's extra drawing: the last player's flag just right of it.
void UsersControlContinueExtraRenderCB(MWinButton *button, _Dimension *area, _MWinTextureState state, int row,
                                       void *controller);
