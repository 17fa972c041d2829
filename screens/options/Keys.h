#pragma once
// The keys page (screen 12, the options menu's Keys page): the keyboard shortcuts of a game in
// play, one row per command with its key, with the key names in the current language, and a
// "Mouse" button that explains the two mouse buttons. K closes the page.

#include <string>

#include "records/GameIds.h"
#include "screens/options/OptionsLayout.h"
#include "screens/options/Options.h"

class MWinWindow;
class MWinCollection;

class KeysCollectionController : public OptionsPageLayout
{
public:
    explicit KeysCollectionController(MWinScreens *screens);

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;

    MWinButton *m_Bg = nullptr, *m_Note = nullptr, *m_TextBg = nullptr;
    MWinButton *m_NewGame = nullptr, *m_Undo = nullptr, *m_Redo = nullptr, *m_DeckCardKeyText = nullptr;
    MWinButton *m_FoundationKeyText = nullptr, *m_Auotplay = nullptr, *m_Rules = nullptr, *m_MainOptions = nullptr;
    MWinButton *m_Cameras2 = nullptr, *m_Boards2 = nullptr, *m_EditBoard = nullptr, *m_EditDeck = nullptr;
    MWinButton *m_ShowScores = nullptr, *m_SwapButtons = nullptr, *m_Pause = nullptr, *m_ToggleMode = nullptr;
    MWinButton *m_MainMenu = nullptr;
    MWinButton *m_NewGameKey = nullptr, *m_UndoKey = nullptr, *m_RedoKey = nullptr, *m_DeckCardKey = nullptr;
    MWinButton *m_FoundationKey = nullptr, *m_AutoplayKey = nullptr, *m_RulesKey = nullptr;
    MWinButton *m_MainOptionsKey = nullptr, *m_Cameras2Key = nullptr, *m_Boards2Key = nullptr;
    MWinButton *m_EditBoardKey = nullptr, *m_EditDeckKey = nullptr, *m_SwapButtonsKey = nullptr;
    MWinButton *m_ShowScoresKey = nullptr, *m_PauseKey = nullptr, *m_ToggleModeKey = nullptr;
    MWinButton *m_MainMenuKey = nullptr, *m_Mouse = nullptr;

protected:
    void ClearControlPointers() override;
};

class KeysCC : public KeysCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_KEYS;
    static constexpr const char *SCREEN_NAME = "KeysCC";
    static const char *ScreenControlId(int i);
    // The virtual-key code of K.
    static constexpr int KEY_K = 0x4B;

    explicit KeysCC(MWinScreens *screens);
    ~KeysCC() override = default;

    void StartingCB(void *data) override;
    void TickCB() override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // The popup that tells what the two mouse buttons do.
    void MouseCB();
    // The message of that popup for the swap option.
    static std::string MouseMessage(bool swapped);
    // Leaves the page: inside the options menu through its Back (the page left and the
    // settings written), else back the way the help screen's Done goes.
    void DoneCB();
};
