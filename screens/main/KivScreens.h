#pragma once
// KivScreens: the game's screen registry. It is the program's screen manager (MWinScreens, fades
// off), owns one controller for every screen of the game in a table indexed by screen number
// (0 to 35; entry 0 and every number without a screen stay null) and the three sub-registries of
// the player, module and deck screens, registers all of them with the manager, fills the hooks
// around screen changes with the game's own work, and forwards device loss and re-creation to
// the screens that hold graphics of their own.
//
// The game's own screens have numeric ids; the player, module and deck screens have
// four-character ids (the big-endian reading of the four letters), in the same id space.

#include <new>

#include "mwin/MWinScreens.h"
#include "screens/options/Options.h"

class MWinGame;
class UserScreens;
class ModulesScreens;
class CardsScreens;

// --- Screen ids ---
enum : unsigned
{
    KIV_SCREEN_MAIN = 1,
    KIV_SCREEN_ABOUT = 2,
    KIV_SCREEN_GAME = 3,
    KIV_SCREEN_SCORES = 4,
    KIV_SCREEN_STATS = 5,
    KIV_SCREEN_OPTIONS = 6,
    KIV_SCREEN_PAUSE = 7,
    KIV_SCREEN_HELP = 8,
    KIV_SCREEN_GENERAL = 9,
    KIV_SCREEN_DISPLAY = 10,
    KIV_SCREEN_STARTUP = 11,
    KIV_SCREEN_KEYS = 12,
    KIV_SCREEN_POPUP = 13,
    KIV_SCREEN_FRIENDS = 14,
    KIV_SCREEN_FRIENDS_LIST = 15,
    KIV_SCREEN_GAME_OVER = 16,
    KIV_SCREEN_IN_GAME = 17,
    KIV_SCREEN_VIDEOS = 19,
    KIV_SCREEN_PLAYER = 20,
    KIV_SCREEN_STATBAR = 25,
    KIV_SCREEN_LAYOUTS = 26,
    KIV_SCREEN_GAME_ADS = 30,
    KIV_SCREEN_RECOMMEND = 31,
    KIV_SCREEN_DESIGNER = 32,
    KIV_SCREEN_SOUNDS = 33,

    KIV_SCREEN_USER_SELECT = 'uSEL',
    KIV_SCREEN_USERS = 'uUSR',
    KIV_SCREEN_USER_LOAD = 'uLOD',
    KIV_SCREEN_USER_NEW = 'uNEW',
    KIV_SCREEN_COUNTRY = 'mCTY',
    KIV_SCREEN_CAMERAS = 'mCAM',
    KIV_SCREEN_SETS_EDIT = 'mSED',
    KIV_SCREEN_SYSTEM = 'mSYS',
    KIV_SCREEN_LIGHTS = 'mLIG',
    KIV_SCREEN_SETS = 'mSET',
    KIV_SCREEN_LOG = 'mLOG',
    KIV_SCREEN_FEATURES = 'mFET',
    KIV_SCREEN_DECKS = 'cDEK',
    KIV_SCREEN_DECK_GEN = 'cDGN',
    KIV_SCREEN_PRINT = 'cPRT',
    KIV_SCREEN_PUBLISH = 'cPUB',
};

#define KIV_SCREENS_TABLE_SIZE 36

// One screen of the table in creation order: its number, its behaviour class, and how it is made
// and deleted (both null while that screen is not part of the build): KivScreensCreate<XCC> and
// KivScreensDestroy<XCC>.
struct _KivScreensEntry
{
    unsigned id;
    const char *name;
    MWinCollectionController *(*create)(MWinScreens *screens);
    void (*destroy)(MWinCollectionController *controller);
};

template <class T> MWinCollectionController *KivScreensCreate(MWinScreens *screens)
{
    return new (std::nothrow) T(screens);
}
template <class T> void KivScreensDestroy(MWinCollectionController *controller)
{
    delete static_cast<T *>(controller);
}

class KivScreens : public MWinScreens, public OptionsPageSource
{
public:
    // Fatal without a game. Creates every controller of the table and the sub-registries.
    KivScreens(const MWinGame &game, MWin *mwin);
    ~KivScreens() override;

    const MWinGame &GetGame() const { return m_game; }
    // The controller of a table number, null outside 0..35 or when that screen has none.
    MWinCollectionController *GetController(unsigned id) const;
    // The sub-registries; each is fatal when it does not exist.
    UserScreens *GetUserScreens();
    ModulesScreens *GetModulesScreens();
    CardsScreens *GetCardsScreens();
    bool HasUserScreens() const { return m_user_screens != nullptr; }

    // The screens in their creation order.
    static const _KivScreensEntry *GetEntries(int *count);

    // Makes the first screen current: the player start screen of the player screens, else the
    // main menu when it is registered; with neither, no screen is current.
    void SetStartScreen();

    // --- Hooks of the screen manager ---
    bool SetupAllScreensHook() override;
    void BeforeStartHook() override;
    void PreChangeHook() override;
    void AtEndHook() override;

    // Forgets the control pointers of the option pages, which are shown inside other screens.
    void ClearOptionButtonPointers();
    // The screens' own graphics after the device objects are created again, and before they go.
    bool RecreateGraphics();
    void ReleaseGraphics();

    // --- The options menu's pages (OptionsPageSource) ---
    OptionsPage *GetOptionsPage(int type) override;
    MWinCollectionController *GetOptionsController() override { return GetController(KIV_SCREEN_OPTIONS); }

private:
    MWinGame m_game;
    MWinCollectionController *m_table[KIV_SCREENS_TABLE_SIZE] = {};
    UserScreens *m_user_screens = nullptr;
    ModulesScreens *m_modules_screens = nullptr;
    CardsScreens *m_cards_screens = nullptr;
};
