#include "screens/players/UserScreens.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "engine/graphics/EngPicture.h"
#include "engine/graphics/EngTexture.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinFullScreen.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinWindow.h"
#include "records/GameIds.h"
#include "screens/players/Country.h"
#include "screens/players/CountryScreen.h"
#include "screens/players/PlayersHost.h"
#include "screens/players/UserLoad.h"
#include "screens/players/UserNew.h"
#include "screens/players/UserSelect.h"
#include "screens/players/Users.h"

namespace
{
// The settings module's picture items the player screens show.
const int USER_ITEM_TITLE_TEXTURE = 0;
const int USER_ITEM_TITLE_PICTURE = 9;
const int USER_SETUP_SPLASH = 82;
const int USER_SETUP_LANG_FLAG = 101;

EngTexture *user_title_texture = nullptr;
bool user_title_texture_loaded = false;
EngPicture *user_title_picture = nullptr;
int user_lang_flag_num = -1;

// The title control's area by screen layout (desktop, phone portrait, phone landscape, tablet
// portrait, tablet landscape).
const float kTitleWidths[5] = {400, 620, 400, 460, 360};
const float kTitleHeights[5] = {90, 65, 90, 60, 75};
} // namespace

namespace
{
// The player screens, made and registered in this order.
const _MWinScreenDescriptor kUserScreensEntries[] = {
    MWinScreenDescriptorOf<UserSelectCC, UserScreens>(), MWinScreenDescriptorOf<UsersCC, UserScreens>(),
    MWinScreenDescriptorOf<UserLoadCC, UserScreens>(),   MWinScreenDescriptorOf<UserNewCC, UserScreens>(),
    MWinScreenDescriptorOf<CountryCC, UserScreens>(),
};
} // namespace

const _MWinScreenDescriptor *UserScreens::GetDescriptors(int *count)
{
    static_assert(sizeof(kUserScreensEntries) / sizeof(kUserScreensEntries[0]) == NUM_ENTRIES);
    if (count)
        *count = NUM_ENTRIES;
    return kUserScreensEntries;
}

UserScreens::UserScreens(MWinScreens *screens) : m_screens(screens)
{
    DebugExitIfFalse(screens != nullptr, ENG_FUNC, "No screens");
    if (!screens)
        return;
    for (int i = 0; i < NUM_ENTRIES; i++)
    {
        m_controllers[i] = kUserScreensEntries[i].create(screens, this);
        DebugExitIfFalse(m_controllers[i] != nullptr, ENG_FUNC, "No memory (%s)",
                         kUserScreensEntries[i].name);
    }
}

UserScreens::~UserScreens()
{
    for (int i = 0; i < NUM_ENTRIES; i++)
    {
        if (m_controllers[i])
            kUserScreensEntries[i].destroy(m_controllers[i]);
        m_controllers[i] = nullptr;
    }
}

bool UserScreens::RegisterScreens(char addCountry)
{
    if (!m_screens)
        return false;
    bool ok = true;
    for (int i = 0; i < NUM_ENTRIES; i++)
    {
        if (kUserScreensEntries[i].id == KIV_SCREEN_COUNTRY && !addCountry)
            continue;
        ok = m_screens->AddScreen(kUserScreensEntries[i].id, m_controllers[i]) && ok;
    }
    return ok;
}

void UserScreens::SetStartScreen()
{
    if (m_screens)
        m_screens->SetCurrentScreen(GetStartScreenId());
}

MWinCollectionController *UserScreens::GetController(unsigned id) const
{
    for (int i = 0; i < NUM_ENTRIES; i++)
    {
        if (kUserScreensEntries[i].id == id)
            return m_controllers[i];
    }
    return nullptr;
}

UsersCC *UserScreens::GetUsersCC()
{
    UsersCC *users = static_cast<UsersCC *>(GetController(UsersCC::SCREEN_ID));
    DebugExitIfFalse(users != nullptr, ENG_FUNC, "%s", "");
    return users;
}

UserLoadCC *UserScreens::GetUserLoadCC()
{
    UserLoadCC *load = static_cast<UserLoadCC *>(GetController(UserLoadCC::SCREEN_ID));
    DebugExitIfFalse(load != nullptr, ENG_FUNC, "%s", "");
    return load;
}

UserNewCC *UserScreens::GetUserNewCC()
{
    UserNewCC *user_new = static_cast<UserNewCC *>(GetController(UserNewCC::SCREEN_ID));
    DebugExitIfFalse(user_new != nullptr, ENG_FUNC, "%s", "");
    return user_new;
}

UserSelectCC *UserScreens::GetUserSelectCC() const
{
    return static_cast<UserSelectCC *>(GetController(UserSelectCC::SCREEN_ID));
}

CountryCC *UserScreens::GetCountryCC() const
{
    return static_cast<CountryCC *>(GetController(CountryCC::SCREEN_ID));
}

// --- The common layout ---

void UserScreensCheckScreensVar(MWinScreens *screens, const char *name)
{
    DebugExitIfFalse(screens != nullptr && screens->GetMWin() != nullptr, name, "%s", "");
}

bool UserScreensAddControls(MWinWindow *window, const _UserScreenControl *table, int count,
                            MWinButton **slots)
{
    if (!window)
        return false;
    for (int i = 0; i < count; i++)
    {
        const _UserScreenControl &c = table[i];
        MWinButton *b = window->AddButton(c.id, c.type, c.texbut, c.text, c.x, c.y, c.w, c.h);
        if (!b)
        {
            DebugError(ENG_FUNC, "Could not add button(s) to window");
            DebugError(ENG_FUNC, "Could not add buttons to window");
            return false;
        }
        b->SetFont("Main");
        b->SetTextColour(c.r, c.g, c.b, c.a);
        b->SetTextScale(c.scaleX, c.scaleY);
        b->SetTextAlign(c.align);
        if (c.token)
            b->SetLanguageToken(c.token);
        if (slots)
            slots[i] = b;
    }
    return true;
}

// --- Shared graphics ---

bool UserScreensCreateGraphics(PlayersHost *game)
{
    // The title picture names its texture as the settings module does; the module's hook, which
    // the program installs at start-up, maps it to the data file.
    const char *file = game ? game->GetModulesItemFilename(USER_ITEM_TITLE_TEXTURE) : nullptr;
    if (file && *file && !user_title_texture_loaded)
    {
        if (!user_title_texture)
            user_title_texture = new EngTexture;
        // Pictures without alpha (jpeg, bitmap) take the opaque format.
        const _EngTextureFileExt kind = EngTextureGetFileExtFromName(file, ETFE_PNG);
        const char format = (kind == ETFE_JPG || kind == ETFE_BMP) ? 3 : 2;
        user_title_texture_loaded = user_title_texture->LoadFromFile(file, 1, format, 0);
    }
    file = game ? game->GetModulesItemFilename(USER_ITEM_TITLE_PICTURE) : nullptr;
    if (file && *file && (!user_title_picture || user_title_picture->GetNumSets() == 0))
    {
        if (!user_title_picture)
            user_title_picture = new EngPicture;
        if (user_title_picture->LoadFromFile(nullptr, file, 0))
            user_title_picture->CreateGraphics();
    }
    if (game && game->GetModulesSetupByte(USER_SETUP_SPLASH))
        game->CreateSplashGraphics();
    return true;
}

void UserScreensReleaseGraphics()
{
    delete user_title_texture;
    user_title_texture = nullptr;
    user_title_texture_loaded = false;
    delete user_title_picture;
    user_title_picture = nullptr;
}

EngTexture *UserScreensGetTitleTexture()
{
    return user_title_texture_loaded ? user_title_texture : nullptr;
}

EngPicture *UserScreensGetTitlePicture()
{
    return user_title_picture;
}

void UserScreensSetupTitlePic(MWinButton *control, char keepArea)
{
    if (!control)
        return;
    control->SetBackTexButToNone();
    if (user_title_texture_loaded)
        control->SetCustomTexture(user_title_texture);
    if (!keepArea)
        control->SetPosAndSize(110, 0, 420, 80);
    int layout = control->GetMWin() ? control->GetMWin()->GetScreenLayoutNum() : 0;
    if (layout < 0 || layout > 4)
        layout = 0;
    const float w = kTitleWidths[layout], h = kTitleHeights[layout];
    control->SetPosAndSize(320 - w / 2, control->GetAreaP()->y, w, h);
}

namespace
{
// Draws the current language's flag over the control, 7 % in from each side and 2 % from the
// top and bottom.
void UserScreensLangFlagRenderCB(MWinButton *, _Dimension *area, _MWinTextureState, int, void *)
{
    if (!area || user_lang_flag_num < 0)
        return;
    float gap = 5, w, h;
    CountryGetFlagSize(&w, &h, &gap);
    const float mx = (gap + 2) / 100 * area->width, my = 2.0f / 100 * area->height;
    const _Dimension rect = {area->x + mx, area->y + my, area->width - 2 * mx, area->height - 2 * my};
    CountryDrawFlag(user_lang_flag_num, &rect);
}
} // namespace

void UserScreensSetupLangFlag(MWin *mwin, MWinButton *control)
{
    if (!control)
        return;
    PlayersHost *game = mwin ? mwin->GetGame(1).Get<PlayersHost>() : nullptr;
    const int setup = game ? game->GetModulesSetupByte(USER_SETUP_LANG_FLAG) : 0;
    if (setup == 0 || EngLanguagesGetNumLanguages() <= 1)
    {
        control->Hide();
        user_lang_flag_num = -1;
        return;
    }
    control->Show();
    user_lang_flag_num = CountryGetCountryNumFromCode(EngLanguagesGetCurrentLanguageFlagCountryCode(), 0);
    control->SetExtraRenderCB(user_lang_flag_num >= 0 ? UserScreensLangFlagRenderCB : nullptr, 0, nullptr);
}

int UserScreensGetLangFlagNum()
{
    return user_lang_flag_num;
}
