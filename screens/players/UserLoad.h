#pragma once
// The load-player screen 'uLOD': the players of the "Users" folder with their flags; loads,
// deletes or resets the chosen one. Its list also gives the start screen its player count and
// the check of the last player.

#include "engine/core/EngTypes.h"
#include "screens/players/UserScreens.h"

#include <vector>

// One player of the list: the name (the file name without ".usr") and the two-letter code of
// the record's country ("" when the record could not be read).
struct _UserLoadEntry
{
    char name[34];
    char code[4];
};

// The control numbers of the screen's window.
struct UserLoadControlIds
{
    enum
    {
        PANEL,
        LOAD,
        BACK,
        TITLE_PIC,
        LOAD_PROGRESS,
        SETTINGS,
        DELETE,
        NUM_CONTROLS
    };
};

class UserLoadCollectionController : public UserScreenLayout<UserLoadControlIds>
{
public:
    UserLoadCollectionController(MWinScreens *screens, UserScreens *userScreens);
};

class UserLoadCC : public UserLoadCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_USER_LOAD;
    static constexpr const char *SCREEN_NAME = "UserLoadCC";
    static const char *ScreenControlId(int i);
    UserLoadCC(MWinScreens *screens, UserScreens *userScreens);
    void StartingCB(void *data) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // Rebuilds the list from the "Users" folder (files ending exactly in ".usr").
    void SetupUserNameList();
    int GetNumUsers() const { return (int)m_list.size(); }
    const char *GetUserName(int index) const;
    const char *GetUserNameOrEmpty(int index) const;
    const char *GetUserCountryCode(int index) const;
    // Rebuilds the list and peeks the last player of the settings: true when it can be loaded;
    // alwaysLoad and countryCode (3 bytes; each optional) receive its always-load byte and the
    // code of its country.
    bool CheckLastUser(EngUInt8 *alwaysLoad, char *countryCode);
    // The answer of the popup after a failed load: 1 reset, 2 delete, other cancel.
    void AfterLoadFailedPopupCB(char result);
    // The answer of the delete confirmation: 1 deletes.
    void AfterDeleteConfirmedCB(char result);
    // The selected player's name ("" for none).
    const char *GetSelectedName();

private:
    void LoadSelected();
    void ConfirmDelete();

    std::vector<_UserLoadEntry> m_list;
};

// The panel's entry text: the player's name, "" for an invalid index.
const char *UserLoadFillPanelCB(int entry, MWinButton *panel, void *controller);
// Draws the flag of an entry's country inside the right end of its row.
void UserSelectPanelExtraRenderCB(MWinButton *panel, _Dimension *row, _MWinTextureState state, int entry,
                                  void *controller);
