/*
 * Shows the player files of the "Users" folder in a panel and loads, deletes or resets the
 * selected one. SetupUserNameList fills m_list, and a panel row is an index into it, so names,
 * flags and the selection depend on the two staying in step. StartingCB therefore rebuilds both,
 * and runs again after a deletion. Popup answers arrive later through plain functions that forward
 * to the controller, which then reads the selected row afresh. A reset removes the old file and
 * hands the name to the new-player screen, while CheckLastUser rebuilds the list and peeks at the
 * last player without needing the panel.
 */
#include "screens/players/UserLoad.h"
#include "mwin/MWinScreenDescriptor.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngDirList.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngString.h"
#include "mwin/MWin.h"
#include "mwin/MWinPanel.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinWindow.h"
#include "records/GameIds.h"
#include "screens/players/Country.h"
#include "screens/players/PlayersHost.h"
#include "screens/players/UserGame.h"
#include "screens/players/UserClass.h"
#include "screens/players/UserName.h"
#include "screens/players/UserNew.h"

#include <cstring>
#include <memory>
#include <string>

namespace
{
const float W = 0.7f;
const int USER_LOAD_ROWS = 7;

// The rows follow the order of the enum in UserLoadControlIds, which also indexes m_controls:
// "KivTextPic" is the fourth row and TITLE_PIC is 3. Move a row and its enum value together. The
// first string of a row is the id that ButtonsCallback compares.
const _UserScreenControl kUserLoadControls[UserLoadCollectionController::NUM_CONTROLS] = {
    {"Panel", MWIN_BUTTON_PANEL, MWIN_TEXBUT_DEFAULT, "", 200, 145, 240, 230, 1, 1.1f, MWIN_ALIGN_CENTRE, 1,
     1, 1, W, nullptr},
    {"Load", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Load User", 455, 145, 100, 35, 1, 1.1f,
     MWIN_ALIGN_CENTRE, 1, 1, 1, W, "UserLoad_Load"},
    {"Back", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Back", 535, 430, 90, 35, 1, 1.1f, MWIN_ALIGN_CENTRE, 1,
     1, 1, W, "Common_ButtonGoBack"},
    {"KivTextPic", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "", 170, 10, 300, 90, 1, 1.1f, MWIN_ALIGN_CENTRE, 1, 1,
     1, W, nullptr},
    {"LoadProgress", MWIN_BUTTON_PUSH, "Back1", "Loading: 0%", 200, 430, 240, 35, 1, 1.1f, MWIN_ALIGN_CENTRE,
     1, 1, 1, W, nullptr},
    {"Settings", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Settings", 30, 340, 100, 35, 0.9f, 0.95f,
     MWIN_ALIGN_CENTRE, 1, 1, 1, W, nullptr},
    {"Delete", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Delete User", 100, 145, 85, 30, 0.9f, 0.95f,
     MWIN_ALIGN_CENTRE, 1, 1, 1, W, "UserLoad_Delete"},
};

// Player records: names longer than 4 characters ending exactly (letter case counts) in ".usr".
char UserLoadFilter(int, const char *name, const char *, void *)
{
    // A null name counts as length 0 and is refused. "Ann.usr" has n = 7, so the comparison starts
    // at offset 3; a bare ".usr" has n = 4 and is refused, as it would leave an empty player name.
    const size_t n = name ? strlen(name) : 0;
    return n > 4 && strcmp(name + n - 4, ".usr") == 0;
}

// The popup hands back the untyped pointer it was given. The cast is valid because LoadSelected
// passes its own this, which is a UserLoadCC pointer.
void UserLoadFailedCB(MWin *, char result, void *controller)
{
    if (controller)
        static_cast<UserLoadCC *>(controller)->AfterLoadFailedPopupCB(result);
}

void UserLoadDeleteCB(MWin *, char result, void *controller)
{
    if (controller)
        static_cast<UserLoadCC *>(controller)->AfterDeleteConfirmedCB(result);
}
} // namespace

// --- Layout ---

UserLoadCollectionController::UserLoadCollectionController(MWinScreens *screens, UserScreens *userScreens)
    : UserScreenLayout(screens, userScreens, "UserLoad", kUserLoadControls)
{
}

// --- The list ---

UserLoadCC::UserLoadCC(MWinScreens *screens, UserScreens *userScreens)
    : UserLoadCollectionController(screens, userScreens)
{
}

// Clears the list first, so a missing or unreadable folder leaves it empty instead of keeping
// earlier players.
void UserLoadCC::SetupUserNameList()
{
    m_list.clear();
    const char *folder = PrefFolderGetSubFolder("Users", 0);
    if (!folder || !*folder || !EngFileExists(folder, 0))
        return;
    DirList dir;
    if (!dir.OpenDir(folder, UserLoadFilter, nullptr) || !dir.PrepareToGetFilenamesInDir())
        return;
    // The end of the folder is marked by an empty string, not by null.
    for (const char *file = dir.GetNextFilenameInDir(); *file; file = dir.GetNextFilenameInDir())
    {
        const size_t n = strlen(file);
        // Keeps n - 4 below from wrapping round, since size_t is unsigned.
        if (n <= 4)
            continue;
        const std::string name(file, n - 4);
        // Only names that can be a player's: any other file name never reaches a path.
        if (!UserIsNameOk(name.c_str(), USER_NAME_BOUND_FILES, nullptr))
            continue;
        _UserLoadEntry entry;
        // The zeroed code stays "" when the record cannot be read, and the row is then drawn
        // without a flag.
        memset(&entry, 0, sizeof(entry));
        EngSafeStrcpy(entry.name, name.c_str(), sizeof(entry.name));
        // Each file is peeked through its own temporary UserClass, so the host's player record is
        // not used for building the list.
        std::unique_ptr<UserClass> peek(new UserClass(m_game.Get<UserGame>()));
        if (peek->Load(entry.name, 1, nullptr, 0))
            EngSafeStrcpy(entry.code, CountryGetCountryCodeFromName(peek->GetLoadBuffer()->country),
                          sizeof(entry.code));
        // The player is listed even when the peek failed, so that the row can still be selected
        // and then deleted, or reset from the popup that follows a failed load.
        m_list.push_back(entry);
    }
    dir.CleanupAfterGettingFilenamesInDir();
}

// The pointer leads into m_list and is valid only until the next SetupUserNameList; copy the name
// if it must outlive a rebuild.
const char *UserLoadCC::GetUserName(int index) const
{
    return index >= 0 && index < (int)m_list.size() ? m_list[index].name : nullptr;
}

const char *UserLoadCC::GetUserNameOrEmpty(int index) const
{
    const char *name = GetUserName(index);
    return name ? name : "";
}

const char *UserLoadCC::GetUserCountryCode(int index) const
{
    return index >= 0 && index < (int)m_list.size() ? m_list[index].code : "";
}

// The list is rebuilt before the first test, so GetNumUsers is up to date even when this returns
// false. The peek goes through the host's own UserClass, unlike the temporary ones used for the
// list.
bool UserLoadCC::CheckLastUser(EngUInt8 *alwaysLoad, char *countryCode)
{
    SetupUserNameList();
    if (!m_game || !m_game.Get<PlayersHost>()->GetUserClass())
        return false;
    const char *last = m_game.Get<PlayersHost>()->GetLastPlayerName();
    if (!last || !*last)
        return false;
    UserClass *user = m_game.Get<PlayersHost>()->GetUserClass();
    if (!user->Load(last, 1, alwaysLoad, 0))
        return false;
    // Three bytes hold the two letters and the closing zero; the caller's buffer must be at least
    // that large.
    if (countryCode)
        EngSafeStrcpy(countryCode, CountryGetCountryCodeFromName(user->GetLoadBuffer()->country), 3);
    return true;
}

// A missing panel or a position outside the list gives "", which callers treat as no selection.
const char *UserLoadCC::GetSelectedName()
{
    MWinPanel *panel = MWinPanel::From(m_controls[PANEL]);
    return panel ? GetUserNameOrEmpty(panel->PanelGetPos()) : "";
}

// --- Behaviour ---

void UserLoadCC::StartingCB(void *)
{
    if (m_controls[BACK])
        m_controls[BACK]->SetEscapeButtonForParentWindow();
    SetupUserNameList();
    if (MWinPanel *panel = MWinPanel::From(m_controls[PANEL]))
    {
        // The row count is passed as a plain number, so the list has to be rebuilt before this
        // call. The texts and flags are fetched later through the callbacks, with this as their
        // context.
        panel->PanelSetStringsCallback(GetNumUsers(), USER_LOAD_ROWS, UserLoadFillPanelCB, this);
        panel->PanelSetEntryRenderCB(UserSelectPanelExtraRenderCB, this);
    }
    const bool any = GetNumUsers() > 0;
    // An empty list disables the controls that need a selected player; Back stays usable.
    for (int which : {PANEL, LOAD, SETTINGS, DELETE})
        if (m_controls[which])
        {
            if (any)
                m_controls[which]->Enable();
            else
                m_controls[which]->Disable();
        }
    if (m_controls[SETTINGS])
        m_controls[SETTINGS]->Hide();
    UserScreensCreateGraphics(m_game.Get<PlayersHost>());
    UserScreensSetupTitlePic(m_controls[TITLE_PIC], 0);
    CountryCreateGraphics();
    if (m_controls[LOAD_PROGRESS])
        m_controls[LOAD_PROGRESS]->Hide();
}

// Returns true for the ids it knows. A click on the panel needs no action here, because the
// selected row is read from the panel when Load or Delete is pressed.
bool UserLoadCC::ButtonsCallback(MWinButton *, _MWinButtonCallbackInfo *info)
{
    if (!info)
        return false;
    const char *id = info->button_id;
    if (!strcmp(id, "Panel") || !strcmp(id, "Settings"))
        return true;
    if (!strcmp(id, "Delete"))
        ConfirmDelete();
    else if (!strcmp(id, "Load"))
        LoadSelected();
    else if (!strcmp(id, "Back"))
        m_screens->GoBack();
    else
        return false;
    return true;
}

void UserLoadCC::LoadSelected()
{
    MWinPanel *panel = MWinPanel::From(m_controls[PANEL]);
    if (!panel)
        return;
    // A local copy, so that the name does not depend on m_list while the player is being loaded.
    char name[USER_NAME_FIELD_SIZE];
    EngSafeStrcpy(name, GetUserNameOrEmpty(panel->PanelGetPos()), sizeof(name));
    UserClass *user = m_game ? m_game.Get<PlayersHost>()->GetUserClass() : nullptr;
    // A missing user record, an empty selection and a failed Load all fall through to the popup
    // below.
    if (user && name[0] && user->Load(name, 0, nullptr, 0))
    {
        m_game.Get<PlayersHost>()->AfterUserLoaded(0, 0);
        m_game.Get<UserGame>()->EndSplash();
        if (eng_main_program)
            EngProgramPumpMessagesIgnoringInput();
        return;
    }
    if (!m_mwin)
        return;
    // The Yes, No and Cancel buttons become Reset, Delete and Cancel, which is why
    // AfterLoadFailedPopupCB takes OK as reset and NO as delete.
    m_mwin->PopupSetYesNoCancelTexts(EngLanguagesGetStringOrDefault("UserLoad_Reset", "Reset"),
                                     EngLanguagesGetStringOrDefault("UserLoad_DeleteButton", "Delete"),
                                     EngLanguagesGetStringOrDefault("Common_ButtonCancel", "Cancel"));
    m_mwin->PopupYesNoCancel(
        EngLanguagesGetStringOrDefault("UserLoad_UnableToLoad", "Unable to load player."),
        EngLanguagesGetStringOrDefault("UserLoad_NotCompatible",
                                       "It is possible that this player file is not compatible with the "
                                       "version of the program.\n\nDo you "
                                       "want to reset this player (all settings will be reset, but "
                                       "statistics etc. may be recoverable), or "
                                       "completely delete this player?"),
        UserLoadFailedCB, this);
}

void UserLoadCC::AfterLoadFailedPopupCB(char result)
{
    if (result != MWIN_POPUP_RESULT_OK && result != MWIN_POPUP_RESULT_NO)
        return;
    // Must be a copy: StartingCB below rebuilds m_list, which would leave a pointer into it
    // dangling, and the reset path still needs the name afterwards.
    const std::string name = GetSelectedName();
    if (name.empty())
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return;
    }
    if (result == MWIN_POPUP_RESULT_NO)
    {
        UserDoDeleteUserFile(name.c_str(), 0);
        StartingCB(nullptr);
        return;
    }
    // A reset passes 1 where a plain deletion passes 0.
    UserDoDeleteUserFile(name.c_str(), 1);
    StartingCB(nullptr);
    // The screen change comes first, because the new screen's start may open a name popup, which
    // ResetAndLoadUser then closes before it sets this name.
    m_screens->GotoScreen(KIV_SCREEN_USER_NEW, nullptr);
    m_user_screens->GetUserNewCC()->ResetAndLoadUser(name.c_str());
}

// Only asks the question; the deletion happens in AfterDeleteConfirmedCB. Without a panel the row
// is -1, which the range test rejects.
void UserLoadCC::ConfirmDelete()
{
    MWinPanel *panel = MWinPanel::From(m_controls[PANEL]);
    const int row = panel ? panel->PanelGetPos() : -1;
    if (row < 0 || row >= GetNumUsers() || !m_mwin)
        return;
    m_mwin->PopupYesNo(
        EngLanguagesGetStringOrDefault("UserLoad_Delete", "Delete User?"),
        EngLanguagesGetStringOrDefault("UserLoad_Confirm", "Are you sure you want to delete this user?"),
        UserLoadDeleteCB, this);
}

// Any answer other than OK leaves the file alone. After a deletion StartingCB refreshes the list,
// the row count and the enabled state of the buttons.
void UserLoadCC::AfterDeleteConfirmedCB(char result)
{
    if (result != MWIN_POPUP_RESULT_OK)
        return;
    const std::string name = GetSelectedName();
    if (name.empty())
        return;
    UserDoDeleteUserFile(name.c_str(), 0);
    StartingCB(nullptr);
}

const char *UserLoadFillPanelCB(int entry, MWinButton *, void *controller)
{
    DebugExitIfFalse(controller != nullptr, ENG_FUNC, "No controller");
    // Covers the case where the check above reports the problem but returns.
    if (!controller)
        return "";
    return static_cast<UserLoadCC *>(controller)->GetUserNameOrEmpty(entry);
}

void UserSelectPanelExtraRenderCB(MWinButton *, _Dimension *row, _MWinTextureState, int entry,
                                  void *controller)
{
    if (!controller)
    {
        DebugError(ENG_FUNC, "No context");
        return;
    }
    // An index outside the list also gives "", so such a row gets no flag.
    const char *code = static_cast<UserLoadCC *>(controller)->GetUserCountryCode(entry);
    if (!code || !*code)
        return;
    CountryDrawFlagOnRightSideOfButton(CountryGetCountryNumFromCode(code, 1), row);
}

const char *UserLoadCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kUserLoadControls, i);
}
