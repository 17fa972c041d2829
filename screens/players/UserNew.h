#pragma once
// The new-player screen 'uNEW': the name (at most 19 characters, the player-name rule) and the
// country, then Continue creates the player and goes on with it.

#include "engine/core/EngTypes.h"
#include "screens/players/UserName.h"
#include "screens/players/UserScreens.h"

#define USER_NEW_NAME_SIZE 22
// The name popup's buffer: 19 characters and the terminator.
#define USER_NEW_NAME_EDIT_BYTES USER_NAME_BOUND_NEW_PLAYER
// Frames between the name popup's OK and the check of the name.
#define USER_NEW_CHECK_FRAMES 5

// The control numbers of the screen's window.
struct UserNewControlIds
{
    enum
    {
        NAME,
        BACK,
        NAME_TEXT,
        COUNTRY,
        COUNTRY_TEXT,
        CONTINUE,
        TITLE_PIC,
        NUM_CONTROLS
    };
};

class UserNewCollectionController : public UserScreenLayout<UserNewControlIds>
{
public:
    UserNewCollectionController(MWinScreens *screens, UserScreens *userScreens);
};

class UserNewCC : public UserNewCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_USER_NEW;
    static constexpr const char *SCREEN_NAME = "UserNewCC";
    static const char *ScreenControlId(int i);
    UserNewCC(MWinScreens *screens, UserScreens *userScreens);
    void StartingCB(void *data) override;
    void TickCB() override;
    // The name is checked a few frames after it was entered.
    double NextPollTime(double now) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // Creates the named player again with default options and stays on this screen with the
    // name filled in (the load-player screen's reset); false for no name. The reset clears the
    // player's record and options only: its statistics are kept, also when Continue makes the
    // player once more.
    bool ResetAndLoadUser(const char *name);
    void EnterNameCB();
    // Creates the player from the name and the chosen country; unloadSoundsOnly is passed on
    // to the game's after-load step.
    void CreateUser(char unloadSoundsOnly);
    void CountryCB();
    // The name popup's answer.
    void AfterNamePopup(char result);

    const char *GetName() const { return m_name; }
    int GetCountryNum() const { return m_country_num; }
    int GetCheckCountdown() const { return m_check_countdown; }

private:
    void CheckName();
    void ShowName();

    char m_name[USER_NEW_NAME_SIZE] = "";
    char m_previous_name[USER_NEW_NAME_SIZE] = "";
    // The name popup edits this copy: a cancelled popup's text never reaches the name.
    char m_edit[USER_NEW_NAME_SIZE] = "";
    EngUInt8 m_started = 0;
    EngInt32 m_country_num = -1;
    EngUInt8 m_check_countdown = 0;
    // The player last made again by a reset: Continue with that name keeps its statistics.
    char m_reset_name[USER_NEW_NAME_SIZE] = "";
};

void UserNewAfterNamePopupCB(MWin *mwin, char result, void *controller);
// The "Country" button's extra drawing: the chosen country's flag inside its right end.
void UserNewCountyButtonExtraRenderCB(MWinButton *button, _Dimension *area, _MWinTextureState state, int row,
                                      void *controller);
// Lets the login name be the default name again (once per run).
void UserNewResetFirstVisit();
