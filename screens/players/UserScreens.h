#pragma once
// The player screens: the start screen 'uUSR' (UsersCC), load player 'uLOD' (UserLoadCC), new
// player 'uNEW' (UserNewCC), the touch layouts' player list 'uSEL' (UserSelectCC, registered
// but never shown on the desktop) and the country screen 'mCTY' (CountryCC). UserScreens owns
// their controllers and registers them with the program's screen registry; this header also
// holds what the player screens share: the layout pattern of their one window, the title
// texture and title picture (one set for the whole program) and the language-flag control.

#include "engine/core/EngDebug.h"
#include "engine/core/EngGeometry.h"
#include "mwin/MWinButton.h"
#include "mwin/MWinCollectionController.h"
#include "mwin/MWinFullScreen.h"
#include "mwin/MWinScreenDescriptor.h"
#include "records/GameIds.h"

class MWinScreens;
class MWinCollection;
class EngTexture;
class EngPicture;
class UserSelectCC;
class UsersCC;
class UserLoadCC;
class UserNewCC;
class CountryCC;
class PlayersHost;

class UserScreens
{
public:
    // A null registry is fatal.
    explicit UserScreens(MWinScreens *screens);
    ~UserScreens();
    UserScreens(const UserScreens &) = delete;
    UserScreens &operator=(const UserScreens &) = delete;

    // Registers 'uSEL', 'uUSR', 'uLOD' and 'uNEW', and 'mCTY' when addCountry is set; true when
    // every registration succeeded.
    bool RegisterScreens(char addCountry);
    // The screen the program starts on: 'uUSR' on the desktop.
    unsigned GetStartScreenId() const { return KIV_SCREEN_USERS; }
    // Makes the start screen the registry's current screen.
    void SetStartScreen();

    MWinScreens *GetScreens() const { return m_screens; }
    // The screens in their creation and registration order.
    static const _MWinScreenDescriptor *GetDescriptors(int *count);
    // The controller of a screen id, null for an id that is not a player screen's.
    MWinCollectionController *GetController(unsigned id) const;
    // The controllers; a missing one is fatal.
    UsersCC *GetUsersCC();
    UserLoadCC *GetUserLoadCC();
    UserNewCC *GetUserNewCC();
    UserSelectCC *GetUserSelectCC() const;
    CountryCC *GetCountryCC() const;

private:
    static constexpr int NUM_ENTRIES = 5;
    MWinScreens *m_screens = nullptr;
    MWinCollectionController *m_controllers[NUM_ENTRIES] = {};
};

// --- The common layout of a player screen ---

// One control of a player screen's window, as the screen's table lists it.
struct _UserScreenControl
{
    const char *id;
    _MWinButtonType type;
    const char *texbut;
    const char *text;
    float x, y, w, h;
    float scaleX, scaleY;
    _MWinTextAlign align;
    float r, g, b, a;
    const char *token; // null for none
};

// Adds the controls of a player screen's table to its full-screen window (control i goes into
// slots[i]); false (reported) when a control cannot be made, and the rest are not added.
bool UserScreensAddControls(MWinWindow *window, const _UserScreenControl *table, int count,
                            MWinButton **slots);

// The fatal checks of a player screen's controller set-up: the registry and its toolkit exist.
void UserScreensCheckScreensVar(MWinScreens *screens, const char *name);

// The layout class base of the player screens with one window: Ids holds the screen's control
// numbers (an enum ending in NUM_CONTROLS), the table lists the controls in that order and the
// collection is named when the screen is made. Control i is kept in m_controls[i]; the
// collection and the window are MWinFullScreenController's.
template <typename Ids> class UserScreenLayout : public MWinFullScreenController, public Ids
{
public:
    virtual ~UserScreenLayout() = default;

    void SetScreensVar(MWinScreens *screens)
    {
        UserScreensCheckScreensVar(screens, ENG_FUNC);
        SetScreens(screens);
    }
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override
    {
        return UserScreensAddControls(window, m_table, Ids::NUM_CONTROLS, m_controls);
    }

    MWinButton *GetControl(int which) const
    {
        return which >= 0 && which < Ids::NUM_CONTROLS ? m_controls[which] : nullptr;
    }

protected:
    // A null userScreens is fatal.
    UserScreenLayout(MWinScreens *screens, UserScreens *userScreens, const char *collection_name,
                     const _UserScreenControl *table)
        : MWinFullScreenController(collection_name), m_user_screens(userScreens), m_table(table)
    {
        DebugExitIfFalse(userScreens != nullptr, ENG_FUNC, "No user screens");
        ClearButtonPointers();
        if (screens)
            SetScreensVar(screens);
    }

    void ClearControlPointers() override
    {
        for (MWinButton *&b : m_controls)
            b = nullptr;
    }

    UserScreens *m_user_screens = nullptr;
    MWinButton *m_controls[Ids::NUM_CONTROLS] = {};

private:
    const _UserScreenControl *m_table;
};

// --- Shared graphics ---

// Loads the title texture and the title picture (once) from the files the game names for them,
// and makes the splash picture's graphics. Always true.
bool UserScreensCreateGraphics(PlayersHost *game);
// Releases the shared graphics (the next UserScreensCreateGraphics loads them again).
void UserScreensReleaseGraphics();
EngTexture *UserScreensGetTitleTexture();
EngPicture *UserScreensGetTitlePicture();
// Shows the title on a control: the title texture as its picture, at 120, 0, 400 x 90 (keepArea
// keeps the control's own area).
void UserScreensSetupTitlePic(MWinButton *control, char keepArea);
// The language-flag control: hidden with one language (or when the game's set-up turns it off),
// else shown with the flag of the current language.
void UserScreensSetupLangFlag(MWin *mwin, MWinButton *control);
// The country number whose flag the language-flag control shows, -1 for none.
int UserScreensGetLangFlagNum();
