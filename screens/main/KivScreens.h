#pragma once
// KivScreens: the game's screen registry. It is the program's screen manager (MWinScreens, fades
// off), owns one controller for every screen of the game in a table indexed by screen number
// (0 to 35; entry 0 and every number without a screen stay null) and the three sub-registries of
// the player, module and deck screens, registers all of them with the manager, fills the hooks
// around screen changes with the game's own work, and forwards device loss and re-creation to
// the screens that hold graphics of their own.
//
// The screen ids are those of records/GameIds.h.

#include "mwin/MWinScreenDescriptor.h"
#include "mwin/MWinScreens.h"
#include "records/GameIds.h"
#include "screens/options/Options.h"

class MWinGame;
class UserScreens;
class ModulesScreens;
class CardsScreens;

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

    // The screens of the table in their creation order.
    static const _MWinScreenDescriptor *GetDescriptors(int *count);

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
