/*
 * Takes a name and a country for a new player and creates the player's record. A typed name goes
 * from the popup into m_edit, waits out a short countdown in TickCB, and is then moved to m_name
 * by CheckName, which empties m_name again if the name is refused. The chosen country is kept by
 * the country code rather than here, so StartingCB reads it again at each start. CreateUser checks
 * the name once more and passes both to UserClass. The load-player screen enters through
 * ResetAndLoadUser, which skips the popup and creates the named player directly.
 */
#include "screens/players/UserNew.h"
#include "mwin/MWinScreenDescriptor.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngString.h"
#include "mwin/MWin.h"
#include "mwin/MWinScreens.h"
#include "records/GameIds.h"
#include "screens/players/Country.h"
#include "screens/players/PlayersHost.h"
#include "screens/players/UserGame.h"
#include "screens/players/UserClass.h"

#include <cstring>

namespace
{
const float W = 0.7f;
const double USER_NEW_MESSAGE_SECONDS = 2.0;

// The first string of a row is the id that ButtonsCallback compares. "NameText", "CountryText" and
// "KivTextPic" are not handled there, so clicks on them return false.
const _UserScreenControl kUserNewControls[UserNewCollectionController::NUM_CONTROLS] = {
    {"Name", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "", 210, 200, 220, 35, 1, 1, MWIN_ALIGN_CENTRE, 1, 1, 1,
     W, nullptr},
    {"Back", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Back", 535, 430, 90, 35, 1, 1, MWIN_ALIGN_CENTRE, 1, 1,
     1, W, "Common_ButtonGoBack"},
    {"NameText", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "User Name", 90, 200, 113, 35, 1, 1, MWIN_ALIGN_RIGHT, 1,
     1, 1, W, "UserNew_NameText"},
    {"Country", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "", 210, 275, 220, 35, 1, 1, MWIN_ALIGN_CENTRE, 1, 1,
     1, W, nullptr},
    {"CountryText", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "Country", 90, 275, 113, 35, 1, 1, MWIN_ALIGN_RIGHT,
     1, 1, 1, W, "UserNew_CountryText"},
    {"Continue", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Continue", 245, 430, 150, 35, 1, 1,
     MWIN_ALIGN_CENTRE, 1, 1, 1, W, "UserNew_Continue"},
    {"KivTextPic", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "", 170, 10, 300, 90, 0.7f, 1, MWIN_ALIGN_CENTRE, 0, 0,
     0, W, nullptr},
};

// The login name may be the default name once per run.
bool user_new_first_visit = true;

// True when a player file of that name exists.
bool UserNewPlayerExists(const char *name)
{
    char path[USER_FILE_NAME_BUFFER_SIZE];
    // The order of the tests matters: path is uninitialised until UserGetFileName has filled it.
    // The bound for files applies here, so a name too long for a new player can still be found.
    return UserIsNameOk(name, USER_NAME_BOUND_FILES, nullptr) &&
           UserGetFileName(path, sizeof(path), name, USER_FILE_USR) && EngFileExists(path, 0);
}

// The default text serves both keys, so a missing too-long string falls back to the general
// wording.
const char *UserNewInvalidText(bool tooLong, const char *defaultText)
{
    return EngLanguagesGetStringOrDefault(tooLong ? "UserNew_NameTooLong" : "UserNew_InvalidPlayerName",
                                          defaultText);
}
} // namespace

// The flag belongs to the file and not to a controller, so it outlasts the screen object; this
// call allows the login name to be proposed again.
void UserNewResetFirstVisit()
{
    user_new_first_visit = true;
}

// --- Layout ---

UserNewCollectionController::UserNewCollectionController(MWinScreens *screens, UserScreens *userScreens)
    : UserScreenLayout(screens, userScreens, "UserNew", kUserNewControls)
{
}

// --- Behaviour ---

UserNewCC::UserNewCC(MWinScreens *screens, UserScreens *userScreens)
    : UserNewCollectionController(screens, userScreens)
{
}

void UserNewCC::ShowName()
{
    if (m_controls[NAME])
        m_controls[NAME]->SetText(m_name);
}

// The country and the graphics are refreshed at each start. The block under m_started is skipped
// once it has run, so a later start neither proposes a name nor opens the popup again.
void UserNewCC::StartingCB(void *)
{
    if (m_controls[BACK])
        m_controls[BACK]->SetEscapeButtonForParentWindow();
    ShowName();

    // An empty code means that no country has been chosen; the local one then becomes the choice,
    // while an earlier choice is kept.
    if (!CountryGetChosenCountryCode()[0])
    {
        char code[3];
        EngSafeStrcpy(code, CountryGetLocalCountryCode(), sizeof(code));
        CountrySetChosenCountryCode(code);
    }
    const char *code = CountryGetChosenCountryCode();
    m_country_num = CountryGetCountryNumFromCode(code, 1);
    if (m_controls[COUNTRY])
    {
        m_controls[COUNTRY]->SetText(CountryGetCountryNameFromCode(code));
        m_controls[COUNTRY]->SetExtraRenderCB(UserNewCountyButtonExtraRenderCB, 0, this);
    }

    UserScreensCreateGraphics(m_game.Get<PlayersHost>());
    UserScreensSetupTitlePic(m_controls[TITLE_PIC], 0);
    CountryCreateGraphics();

    if (!m_started)
    {
        if (user_new_first_visit)
        {
            char login[USER_NEW_NAME_EDIT_BYTES + 1] = "";
            EngMiscGetDefaultUsersName(login, USER_NEW_NAME_EDIT_BYTES);
            EngSafeStrcpy(m_name, login, USER_NEW_NAME_EDIT_BYTES);
            // A login name that already has a player file is dropped, which leads to the name
            // popup below. One that breaks the name rule, such as "ann_b" with its underscore, has
            // no file by this test and stays as the proposal until CreateUser refuses it.
            if (UserNewPlayerExists(m_name))
                m_name[0] = 0;
            if (m_name[0])
                ShowName();
            // Cleared even when the login name was not used.
            user_new_first_visit = false;
        }
        if (!m_name[0])
            EnterNameCB();
        m_started = 1;
    }
}

bool UserNewCC::ButtonsCallback(MWinButton *, _MWinButtonCallbackInfo *info)
{
    if (!info)
        return false;
    const char *id = info->button_id;
    if (!strcmp(id, "Name"))
        EnterNameCB();
    else if (!strcmp(id, "Country"))
        CountryCB();
    else if (!strcmp(id, "Continue"))
        CreateUser(0);
    else if (!strcmp(id, "Back"))
        m_screens->GoBack();
    else
        return false;
    return true;
}

// Keeps the current name for a cancelled popup and then clears it. Without a window it returns
// before clearing, so the name is not lost.
void UserNewCC::EnterNameCB()
{
    if (!m_mwin)
        return;
    EngSafeStrcpy(m_previous_name, m_name, sizeof(m_previous_name));
    m_name[0] = 0;
    m_edit[0] = 0;
    m_mwin->PopupSetTextInputType(0, 0, 1);
    // The popup answers later through the callback, so its text goes into the member m_edit; a
    // local buffer would be gone by then.
    m_mwin->PopupGetText(nullptr, EngLanguagesGetStringOrDefault("UserNew_EnterAPlayerName", "Enter name:"),
                         m_edit, USER_NEW_NAME_EDIT_BYTES, UserNewAfterNamePopupCB, this);
}

void UserNewCC::AfterNamePopup(char result)
{
    if (result == MWIN_POPUP_RESULT_OK)
    {
        // The name is not checked inside the popup's own callback; TickCB does it when the
        // countdown ends.
        m_check_countdown = USER_NEW_CHECK_FRAMES;
        return;
    }
    // Any other answer puts back the name that EnterNameCB set aside.
    EngSafeStrcpy(m_name, m_previous_name, USER_NEW_NAME_EDIT_BYTES);
    ShowName();
}

// A countdown of N runs the check on the Nth tick: from 3, two ticks lower it to 2 and 1, and the
// third sets it to 0 and calls CheckName. At 0 nothing happens.
void UserNewCC::TickCB()
{
    if (m_check_countdown > 1)
    {
        m_check_countdown--;
        return;
    }
    if (m_check_countdown == 1)
    {
        m_check_countdown = 0;
        CheckName();
    }
}

// While a check is pending this returns the current time, so that ticks keep coming; -1 means
// there is nothing to wait for.
double UserNewCC::NextPollTime(double now)
{
    return m_check_countdown > 0 ? now : -1;
}

void UserNewCC::CheckName()
{
    EngSafeStrcpy(m_name, m_edit, USER_NEW_NAME_EDIT_BYTES);
    bool tooLong = false;
    const char *message = nullptr;
    if (!UserIsNameOk(m_name, USER_NAME_BOUND_NEW_PLAYER, &tooLong))
        message = UserNewInvalidText(tooLong, "Invalid user name");
    else if (UserNewPlayerExists(m_name))
        message =
            EngLanguagesGetStringOrDefault("UserNew_ThatPlayerAlreadyExists", "That user already exists");
    if (message)
    {
        DebugNoteWithName(ENG_FUNC, "Name [%s] refused: %s", m_name, message);
        // Cleared after the note above has printed it. The earlier name is not restored, so
        // Continue is refused until another name is entered.
        m_name[0] = 0;
        ShowName();
        if (m_mwin)
            m_mwin->PopupMessageForTime(nullptr, message, USER_NEW_MESSAGE_SECONDS, 0);
        return;
    }
    ShowName();
}

// No result is handed back directly; the choice is read from the country code when StartingCB next
// runs.
void UserNewCC::CountryCB()
{
    CountrySetContinueCallback(nullptr, nullptr);
    m_screens->GotoScreen(KIV_SCREEN_COUNTRY, nullptr);
}

// The name is checked again because a login name or one from ResetAndLoadUser has not passed
// through CheckName. The argument is 0 from the Continue button and 1 from ResetAndLoadUser.
void UserNewCC::CreateUser(char unloadSoundsOnly)
{
    bool tooLong = false;
    if (!UserIsNameOk(m_name, USER_NAME_BOUND_NEW_PLAYER, &tooLong))
    {
        if (m_mwin)
            m_mwin->PopupMessage(nullptr, UserNewInvalidText(tooLong, "Invalid Player Name"));
        return;
    }
    UserClass *user = m_game ? m_game.Get<PlayersHost>()->GetUserClass() : nullptr;
    if (!user)
        return;
    // True only for exactly the name being reset. After a reset of "Ann", typing "Bob" or "ann"
    // instead gives an ordinary creation.
    const bool reset = m_reset_name[0] && strcmp(m_reset_name, m_name) == 0;
    // On failure m_reset_name is kept, so pressing Continue with the same name tries the reset
    // again.
    if (!user->CreateNewUser(m_name, CountryGetChosenCountryCode(), reset))
        return;
    if (!unloadSoundsOnly)
        m_reset_name[0] = 0;
    m_game.Get<PlayersHost>()->AfterUserLoaded(1, unloadSoundsOnly);
    m_game.Get<UserGame>()->EndSplash();
    if (eng_main_program)
        EngProgramPumpMessagesIgnoringInput();
}

// True means that the name was taken over, not that the player was created; CreateUser returns no
// result.
bool UserNewCC::ResetAndLoadUser(const char *name)
{
    if (!name)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    // A name popup that the screen's start opened goes first, so that its answer cannot put
    // the earlier name back over this one.
    if (m_mwin)
        m_mwin->ClosePopupIfOn();
    // A check still pending would copy m_edit over the name set below.
    m_check_countdown = 0;
    EngSafeStrcpy(m_name, name, USER_NEW_NAME_EDIT_BYTES);
    // Must be set before CreateUser, which compares it with m_name to recognise a reset.
    EngSafeStrcpy(m_reset_name, m_name, sizeof(m_reset_name));
    ShowName();
    CreateUser(1);
    return true;
}

void UserNewAfterNamePopupCB(MWin *, char result, void *controller)
{
    if (controller)
        static_cast<UserNewCC *>(controller)->AfterNamePopup(result);
}

void UserNewCountyButtonExtraRenderCB(MWinButton *, _Dimension *area, _MWinTextureState, int,
                                      void *controller)
{
    DebugExitIfFalse(controller != nullptr, ENG_FUNC, "No user data");
    // Without the flags texture there is nothing to draw from, so the button shows only its text.
    if (!controller || !area || !CountryGetFlagsTexture())
        return;
    // No country chosen yet: the button shows no flag (and the drawing is not asked for one).
    const int country = static_cast<UserNewCC *>(controller)->GetCountryNum();
    if (country >= 0)
        CountryDrawFlagOnRightSideOfButton(country, area);
}

const char *UserNewCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kUserNewControls, i);
}
