#pragma once
// KivGame: what the screens ask of the central game object. Every screen controller holds the
// game as this interface (the toolkit stores it opaquely and hands it to each controller); the
// game application implements it. Each screen group adds, in its own section, the services it
// needs; tests give a small fake.
#include "screens/players/UserGame.h"

class GenClass;
class UserClass;
class MWin;

class KivGame : public UserGame
{
public:
    ~KivGame() override = default;

    // --- The components every screen reaches ---
    virtual GenClass *GetGenClass() = 0;
    virtual UserClass *GetUserClass() = 0;
    virtual MWin *GetMWin() = 0;

    // --- In-game screens: the in-game column, help, pause, message popup and status bar ---
    // The game application's state: 2 main menu, 3 playing (the other values as Game keeps them).
    virtual int GetGameState() = 0;
    // Sets the game application's state (the screens that leave for the table set 3, playing).
    virtual void SetGameState(int state) = 0;
    // Drops a pending Escape press, so the press that closed a screen does not act on the table.
    virtual void ClearEscapeKey() = 0;
    // Stops the game clock; with cardsFaceDown the cards are shown face down while it is stopped.
    virtual void PauseGameTime(char cardsFaceDown) = 0;
    // Lets a stopped game clock run on from where it stopped.
    virtual void ResumeGameTime() = 0;
    // True while a card-move animation runs.
    virtual bool IsAnimOn() = 0;
    // False while a tutorial message is shown: the player's game input is then refused.
    virtual bool TutorialAllowsGameInput() = 0;
    // True when the current game has a tutorial script, or (withVideos) a tutorial video.
    virtual bool TutorialIsAvailableForCurrentGame(char withVideos) = 0;
    // True when the current game has a tutorial script.
    virtual bool TutorialHasScriptForCurrentGame() = 0;
    // The kind of the current game's tutorial video, 0 when it has none.
    virtual int TutorialVideoGetTypeForCurrentGame() = 0;
    // Plays the current game's tutorial video.
    virtual void TutorialVideoShow() = 0;
    // Asks the tutorials to start on the next tick (2: the current game's tutorial from its start).
    virtual void TutorialSetStartRequest(int request) = 0;
    // Shows or hides the HUD's menu button.
    virtual void ShowMenuButton(char show) = 0;
    // The in-game menu's commands.
    virtual void MenuUndo() = 0;
    virtual void MenuRedo() = 0;
    // Moves the current game to its next autoplay level.
    virtual void MenuChangeAutoplay() = 0;
    // Deals a new game of the current game at once.
    virtual void MenuNewGame() = 0;
    // Pauses the clock and opens the options, the help or the scores screen.
    virtual void MenuShowOptions() = 0;
    virtual void MenuShowHelp() = 0;
    virtual void MenuShowScores() = 0;
    // Leaves the game for the main menu for the reason given; false when it refused to.
    virtual bool MenuReturnToMainMenu(int reason) = 0;
    // The main menu's commands: continue the current game's saved game; start a new game.
    virtual void MainContinueGame() = 0;
    virtual void MainNewGameCommand(int kind) = 0;
};
