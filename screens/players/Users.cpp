#include "screens/players/Users.h"
#include "mwin/MWinScreenDescriptor.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngString.h"
#include "mwin/MWin.h"
#include "mwin/MWinCheckbox.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinPanel.h"
#include "mwin/MWinScreens.h"
#include "records/GameIds.h"
#include "screens/players/Country.h"
#include "screens/players/PlayersHost.h"
#include "screens/players/UserGame.h"
#include "screens/players/UserClass.h"
#include "screens/players/UserLoad.h"

#include <cstring>

namespace
{
const float W = 0.7f; // the text alpha of the player screens
const int USER_SETUP_FLAGS_ONLY_WITH_LANGUAGES = 81;
const int USER_SETUP_SPLASH = 82;
const int USER_SETUP_LANG_FLAG = 101;
const double USER_AUTO_CONTINUE_DELAY = 0.1;

const _UserScreenControl kUsersControls[UsersCollectionController::NUM_CONTROLS] = {
    {"Continue", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Continue", 215, 430, 210, 35, 1, 1,
     MWIN_ALIGN_CENTRE, 1, 1, 1, W, "Common_ButtonContinue"},
    {"New", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Setup Player", 15, 430, 120, 35, 1, 1, MWIN_ALIGN_CENTRE,
     1, 1, 1, W, "Users_New"},
    {"Manage", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Load Player", 15, 385, 120, 35, 1, 1,
     MWIN_ALIGN_CENTRE, 1, 1, 1, W, "Users_Load"},
    {"Device", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Device", 505, 385, 120, 35, 1, 1, MWIN_ALIGN_CENTRE, 1,
     1, 1, W, "Users_Device"},
    {"Exit", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Exit Game", 505, 430, 120, 35, 1, 1, MWIN_ALIGN_CENTRE,
     1, 1, 1, W, "Users_Exit"},
    {"TitlePic", MWIN_BUTTON_LABEL, MWIN_TEXBUT_NONE, "", 170, 10, 300, 90, 0.7f, 1, MWIN_ALIGN_CENTRE, 0, 0,
     0, W, nullptr},
    {"LoadProgress", MWIN_BUTTON_PUSH, "Back3", "Loading: 0%", 375, 445, 75, 30, 1, 1, MWIN_ALIGN_CENTRE, 1,
     1, 1, W, "Common_Loading"},
    {"AlwaysLoad", MWIN_BUTTON_CHECKBOX, MWIN_TEXBUT_NONE, "Always Load This Player:", 215, 410, 210, 15,
     0.9f, 0.95f, MWIN_ALIGN_CENTRE, 1, 1, 1, W, "Users_AlwaysLoad"},
    {"LangFlag", MWIN_BUTTON_PUSH, "Main", "", 595, 5, 40, 35, 1, 1, MWIN_ALIGN_RIGHT, 1, 1, 1, W, nullptr},
};

// The language popup's selection (one for the program) and its answer.
int users_lang_selection = 0;
int *users_lang_selection_p = &users_lang_selection;

const char *UsersLangEntryCB(int entry, MWinButton *, void *)
{
    return EngLanguagesGetLanguageNativeName(entry);
}

void UsersLangRowRenderCB(MWinButton *, _Dimension *row, _MWinTextureState, int entry, void *)
{
    CountryDrawFlagOnRightSideOfButton(
        CountryGetCountryNumFromCode(EngLanguagesGetLanguageFlagCountryCode(entry), 1), row);
}

void UsersLangChosen(MWin *mwin, int number)
{
    mwin->ClosePopupIfOn();
    if (number < 0 || number >= EngLanguagesGetNumLanguages())
        return;
    EngLanguagesSetCurrentLanguage(number);
    mwin->UpdateLanguageTexts();
    PlayersHost *game = mwin->GetGame(1).Get<PlayersHost>();
    if (game)
    {
        char name[64];
        EngSafeStrcpy(name, EngLanguagesGetCurrentLanguageName(), sizeof(name));
        game->SetSettingsLanguage(name);
    }
    MWinScreens *screens = mwin->GetScreensIfSet();
    if (screens && screens->IsOn())
        screens->ReloadCurrentScreen();
}

void UsersLangDoneCB(MWin *mwin, char result, void *)
{
    if (result == MWIN_POPUP_RESULT_OK && mwin)
        UsersLangChosen(mwin, users_lang_selection);
}
} // namespace

// --- Layout ---

UsersCollectionController::UsersCollectionController(MWinScreens *screens, UserScreens *userScreens)
    : UserScreenLayout(screens, userScreens, "Users", kUsersControls)
{
}

bool UsersCollectionController::BuildCollectionLayout(MWinCollection *collection, int layout)
{
    if (!UserScreenLayout::BuildCollectionLayout(collection, layout))
        return false;
    m_controls[ALWAYS_LOAD]->SetColourMultiplier(1, 1, 1, 0.354f);
    return true;
}

// --- Behaviour ---

UsersCC::UsersCC(MWinScreens *screens, UserScreens *userScreens)
    : UsersCollectionController(screens, userScreens)
{
}

void UsersCC::SetAlwaysLoad(char on)
{
    if (MWinCheckbox *box = MWinCheckbox::From(m_controls[ALWAYS_LOAD]))
        box->CheckboxSet(on ? 1 : 0, 0);
}

void UsersCC::StartingCB(void *)
{
    m_auto_continue_time = 0;
    if (!m_game || !m_game.Get<PlayersHost>()->GetModulesItemFilename(0))
    {
        DebugError(ENG_FUNC, "Users module is not setup");
        return;
    }
    SetAlwaysLoad(0);

    MWinButton *cont = m_controls[CONTINUE];
    MWinButton *progress = m_controls[LOAD_PROGRESS];
    if (cont)
    {
        cont->SetExtraRenderCB(UsersControlContinueExtraRenderCB, 0, this);
        if (progress)
        {
            const _Dimension *a = cont->GetAreaP();
            progress->SetPosAndSize(a->x - 1, a->y - 1, a->width + 2, a->height + 2);
        }
        else
            DebugError(ENG_FUNC, "No load progress button.");
    }
    else
        DebugError(ENG_FUNC, "No continue button.");

    UserLoadCC *load = m_user_screens->GetUserLoadCC();
    if (load)
    {
        load->SetupUserNameList();
        if (m_controls[MANAGE])
        {
            if (load->GetNumUsers() > 0)
                m_controls[MANAGE]->Enable();
            else
                m_controls[MANAGE]->Disable();
        }
        else
            DebugError(ENG_FUNC, "No manage button");
    }
    else
        DebugError(ENG_FUNC, "No ul_cc.");

    EngUInt8 alwaysLoad = 0;
    m_last_country[0] = 0;
    const bool canContinue = load && load->CheckLastUser(&alwaysLoad, m_last_country);
    if (canContinue)
    {
        if (cont)
        {
            cont->SetTextF("%s: %s",
                           EngLanguagesGetStringOrDefault("Users_ContinuePlayer", "Continue Player"),
                           m_game.Get<PlayersHost>()->GetLastPlayerName());
            cont->Show();
        }
        if (m_controls[ALWAYS_LOAD])
            m_controls[ALWAYS_LOAD]->Show();
    }
    else
    {
        if (cont)
        {
            cont->SetText(EngLanguagesGetStringOrDefault("Users_ContinuePlayer", "Continue User"));
            cont->Hide();
        }
        if (m_controls[ALWAYS_LOAD])
            m_controls[ALWAYS_LOAD]->Hide();
        else
            DebugError(ENG_FUNC, "No always load button");
    }
    if (m_controls[NEW])
        m_controls[NEW]->SetText(EngLanguagesGetStringOrDefault("Users_New", "New Player"));

    // The splash sits between the title and the always-load line.
    if (!m_game.Get<PlayersHost>()->IsSplashOn() &&
        m_game.Get<PlayersHost>()->GetModulesSetupByte(USER_SETUP_SPLASH))
    {
        float top = 0, bottom = 480;
        if (m_controls[TITLE_PIC])
            top = m_controls[TITLE_PIC]->GetAreaP()->y + m_controls[TITLE_PIC]->GetAreaP()->height;
        if (m_controls[ALWAYS_LOAD])
            bottom = m_controls[ALWAYS_LOAD]->GetAreaP()->y;
        const float middle = (top + bottom) / 2;
        m_game.Get<PlayersHost>()->StartPlayerSplash(200, middle - 120, 240, 240);
    }

    // The flags are loaded here only when this screen shows one (the last player's, the
    // language's); otherwise the first flag drawn loads them. A player loaded by itself hides
    // both, and the main menu it goes on to shows no flag.
    const bool lang_flag = m_game.Get<PlayersHost>()->GetModulesSetupByte(USER_SETUP_LANG_FLAG) &&
                           EngLanguagesGetNumLanguages() > 1;
    if (!(canContinue && alwaysLoad) && (canContinue || lang_flag) &&
        (!m_game.Get<PlayersHost>()->GetModulesSetupByte(USER_SETUP_FLAGS_ONLY_WITH_LANGUAGES) || lang_flag))
        CountryCreateGraphics();
    UserScreensCreateGraphics(m_game.Get<PlayersHost>());
    UserScreensSetupTitlePic(m_controls[TITLE_PIC], 0);
    UserScreensSetupLangFlag(m_mwin, m_controls[LANG_FLAG]);

    if (m_controls[LOAD_PROGRESS])
        m_controls[LOAD_PROGRESS]->Hide();
    if (m_controls[DEVICE])
        m_controls[DEVICE]->Hide();

    if (canContinue && alwaysLoad)
    {
        for (int which : {MANAGE, EXIT, DEVICE, NEW, CONTINUE, LANG_FLAG})
            if (m_controls[which])
                m_controls[which]->Hide();
        SetAlwaysLoad(1);
        if (m_controls[ALWAYS_LOAD])
            m_controls[ALWAYS_LOAD]->Hide();
        m_game.Get<PlayersHost>()->SetSplashFullyShown();
        m_auto_continue_time = EngMainUpdateCurrentTime() + USER_AUTO_CONTINUE_DELAY;
    }
    else
        SetAlwaysLoad(0);
}

void UsersCC::TickCB()
{
    if (!m_screens || m_screens->GetCurrentScreen() != KIV_SCREEN_USERS || !m_game)
        return;
    m_game.Get<PlayersHost>()->TickSplash();
    if (m_auto_continue_time != 0 && m_auto_continue_time <= EngMainUpdateCurrentTime())
    {
        m_auto_continue_time = 0;
        ContinueCB();
    }
}

void UsersCC::RenderCB(_MWinRenderStage stage)
{
    if (stage == MWIN_RENDER_STAGE_AFTER_WINDOWS && m_screens &&
        m_screens->GetCurrentScreen() == KIV_SCREEN_USERS && m_game)
        m_game.Get<PlayersHost>()->RenderSplash();
}

bool UsersCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info)
{
    if (!info)
        return false;
    const char *id = info->button_id;
    if (!strcmp(id, "Continue"))
        ContinueCB();
    else if (!strcmp(id, "New") || !strcmp(id, "Manage"))
    {
        if (m_game)
            m_game.Get<UserGame>()->EndSplash();
        m_screens->GotoScreen(!strcmp(id, "New") ? KIV_SCREEN_USER_NEW : KIV_SCREEN_USER_LOAD, nullptr);
    }
    else if (!strcmp(id, "LangFlag"))
        UsersControlLangCB(m_mwin);
    else if (!strcmp(id, "Exit"))
    {
        if (m_game)
            m_game.Get<UserGame>()->EndSplash();
        EngMiscQuitProgram();
    }
    else
        return false;
    return true;
}

void UsersCC::ContinueCB()
{
    if (!m_game || !m_game.Get<PlayersHost>()->GetUserClass())
        return;
    MWinCheckbox *box = MWinCheckbox::From(m_controls[ALWAYS_LOAD]);
    const bool always = box && box->CheckboxGet();
    char name[40];
    EngSafeStrcpy(name, m_game.Get<PlayersHost>()->GetLastPlayerName(), sizeof(name));
    UserClass *user = m_game.Get<PlayersHost>()->GetUserClass();
    if (name[0] && user->Load(name, 0, nullptr, 0))
    {
        if (!user->IsLoaded())
        {
            DebugError(ENG_FUNC, "User is not loaded.");
            return;
        }
        m_game.Get<PlayersHost>()->AfterUserLoaded(0, 0);
        if (always)
            user->AlwaysLoadCurrentUser();
        m_game.Get<UserGame>()->EndSplash();
        if (eng_main_program)
            EngProgramPumpMessagesIgnoringInput();
        return;
    }
    // The buttons come back (an automatic continue hid them).
    UserLoadCC *load = m_user_screens->GetUserLoadCC();
    if (m_controls[MANAGE] && load && load->GetNumUsers() > 0)
        m_controls[MANAGE]->Enable();
    for (int which : {MANAGE, EXIT, NEW, CONTINUE})
        if (m_controls[which])
            m_controls[which]->Show();
}

void UsersControlLangCB(MWin *mwin)
{
    if (!mwin)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    if (!mwin->IsOn())
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return;
    }
    users_lang_selection = EngLanguagesGetCurrentLanguageNumber();
    const int n = EngLanguagesGetNumLanguages();
    _MWinLayoutSettings *layout = mwin->GetScreenLayout();
    const float rowHeight = layout ? layout->default_button_height : 0;
    const float height = rowHeight > 0 ? n * rowHeight : 100;
    if (!mwin->PopupPanel(EngLanguagesGetStringOrDefault("Users_SelectALanguage", "Select a language"),
                          nullptr, n, -1, 200, height, UsersLangEntryCB, 1, &users_lang_selection_p, nullptr,
                          UsersLangDoneCB, nullptr))
        return;
    if (MWinButton *panel = mwin->GetPopupPanel())
    {
        panel->SetTextAlign(MWIN_ALIGN_LEFT);
        if (MWinPanel *p = MWinPanel::From(panel))
            p->PanelSetEntryRenderCB(UsersLangRowRenderCB, nullptr);
    }
}

void UsersControlContinueExtraRenderCB(MWinButton *button, _Dimension *area, _MWinTextureState, int,
                                       void *controller)
{
    DebugExitIfFalse(controller != nullptr, ENG_FUNC, "No controller");
    if (!controller || !area)
        return;
    UsersCC *cc = static_cast<UsersCC *>(controller);
    if (button)
        button->TurnOffCrop();
    CountryDrawFlagRightOfButton(CountryGetCountryNumFromCode(cc->GetLastPlayerCountry(), 1), area);
    if (button)
        button->TurnOnCrop();
}

const char *UsersCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kUsersControls, i);
}
