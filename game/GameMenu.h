#pragma once
// GameMenu: how the player leaves or interrupts the game in play. It opens the in-game screens
// (the button column, help, scores, pause, options, boards, deck designer, board editor), starts
// a new game, undoes and redoes, changes camera and board, cycles the autoplay level, swaps the
// mouse buttons and returns to the main menu for a stated reason. Once per tick it reads the
// keyboard shortcuts from the engine's key-state table. Every in-game screen that pauses the
// game pauses the clock (cards face down) and resets the game-over screen's prompt first.

#include "engine/core/EngTypes.h"
#include "rules/GenServices.h"

class PlayingHost;

// Why the game is left for the main menu: 1, 3, 4 and 7 save the game in progress, the others
// do not.
enum _GameMenuRmmType
{
    GAMEMENU_RMM_INGAME_MAIN = 1,     // the in-game column's Main button
    GAMEMENU_RMM_GAME_OVER = 2,       // a click after the game is over, the game-over screen
    GAMEMENU_RMM_LAYOUT_CHANGED = 3,  // the game panel changed the game's layout
    GAMEMENU_RMM_HELP = 4,            // the help screen's return to the menu
    GAMEMENU_RMM_TUTORIAL = 5,        // the tutorial message's menu button
    GAMEMENU_RMM_PLAYBACK_END = 6,    // the end of a recorded-game playback, the player screen
    GAMEMENU_RMM_ESCAPE = 7,          // the Escape key while playing, the general options page
    GAMEMENU_RMM_CARDS_MISSING = 12,  // the rules engine found cards missing
};

// Whether returning for the reason saves the game in progress; an unknown reason is reported
// ("Unknown return type %d.") and does not save.
bool GameMenuReturnSavesGame(int type);

class MWin;

class GameMenu : public GenGameMenu
{
public:
    // Fatal without the game ("No game_p.") or its toolkit ("No mwin_p.").
    GameMenu(PlayingHost *game, GenServices *services);
    ~GameMenu() override = default;
    GameMenu(const GameMenu &) = delete;
    GameMenu &operator=(const GameMenu &) = delete;

    // Leaves the game for the main menu; true.
    virtual bool ReturnToMainMenu(_GameMenuRmmType type);
    void ReturnToMainMenu(int reason) override { ReturnToMainMenu(static_cast<_GameMenuRmmType>(reason)); }

    void ShowInGameMenu();
    // Shuts the toolkit down when a screen is shown, then starts the screen.
    void GotoScreen(unsigned id);
    // The actions of the shortcuts and of the in-game screens.
    virtual void NewGame();
    virtual void Undo();
    virtual void Redo();
    // Camera n (0..9) becomes the player's current camera and the view.
    virtual void SelectCamera(int n);
    virtual void ShowHelp();
    virtual void ShowScores();
    virtual void ShowPause();
    virtual void ShowOptions();
    virtual void ShowBoards();
    // Board n becomes the selected board when it exists.
    virtual void SelectBoard(int n);
    virtual void ShowDeckDesigner();
    virtual void ShowBoardEditor();
    virtual void ChangeAutoplayCB();
    virtual void SwapMouseButtons();
    // The table's keyboard moves: a click on the stock, the card under the pointer moved.
    virtual void ClickStockByKey();
    virtual void MoveCardUnderPointerByKey();
    // The keyboard shortcuts of this tick.
    void TickKeys();

private:
    bool IsCelebrationOn();
    bool IsScreenShown();
    bool IsPopupShown();
    GenScreens *Screens();
    // The clock paused with the cards face down and the game-over prompt reset.
    void PauseForScreen();

    // A save on leaving the game that failed: the player chooses to try again or to leave
    // without saving.
    bool AskAfterFailedSave(int type);
    static void AfterFailedSaveCB(MWin *mwin, char result, void *context);

    PlayingHost *m_game;
    GenServices *m_services;
    GenToolkit *m_mwin;
    bool m_leave_unsaved = false;
    int m_leave_type = 0;
};

// The virtual-key codes the shortcuts read.
enum
{
    GAMEMENU_VK_TAB = 0x09,
    GAMEMENU_VK_SHIFT = 0x10,
    GAMEMENU_VK_CONTROL = 0x11,
    GAMEMENU_VK_ESCAPE = 0x1B,
    GAMEMENU_VK_F1 = 0x70,
};
