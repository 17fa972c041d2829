#pragma once
// KivGame: what the screens ask of the central game object. Every screen controller holds the
// game as this interface (the toolkit stores it opaquely and hands it to each controller); the
// game application implements it. Each screen group adds, in its own section, the services it
// needs; tests give a small fake.
#include "screens/players/UserGame.h"

class GenClass;
class UserClass;
class MWin;
class EngTexture;

class KivGame : public UserGame
{
public:
    ~KivGame() override = default;

    // --- The components every screen reaches ---
    virtual GenClass *GetGenClass() = 0;
    virtual UserClass *GetUserClass() = 0;
    virtual MWin *GetMWin() = 0;

    // --- The playing components: the game clock, the in-game menu, the HUD and the cameras ---
    // The game state byte (2 main menu, 3 playing …).
    virtual void SetGameState(int state) = 0;
    // Ends the screens shown (the screen registry's End with -1).
    virtual void EndScreens() = 0;
    // Where the recorded game being played back was started from: 0 no playback, 1 the videos screen.
    virtual int GetPlaybackStartedFrom() = 0;
    // Stops the recorded-game playback; after leaving one, ends its video state.
    virtual void StopPlayback() = 0;
    virtual void EndVideoPlayback() = 0;
    // Tutorial mode: stop it; restart it for a new game when it is on; whether it is on.
    virtual void StopTutorials() = 0;
    virtual void RestartTutorialsIfOn() = 0;
    virtual char AreTutorialsOn() = 0;
    // The game-over screen's submission prompt reset (1: a new game starts); engine time of the last reset.
    virtual void ResetGameOverState(char newGame) = 0;
    virtual double GetGameOverResetTime() = 0;
    // The current score: set to the start value of a new game; its text for the HUD.
    virtual void ResetCurrentScore() = 0;
    virtual const char *GetScoreText() = 0;
    // The system mouse speed back to the player's own while the game is left.
    virtual void RestoreCursorSpeed() = 0;
    // The view, lights and board after a camera change; the frame's clear colour (flag 0: the board's while playing).
    virtual void UpdateCameraLightsAndBoard() = 0;
    virtual void SetupClearColour(char flag) = 0;
    // Flags the popup screen (13) to show its refused-undo message the next time it starts.
    virtual void FlagUndoCheatPopup() = 0;
    // Moves the current game to its next autoplay level and writes the message telling it; false when not changed.
    virtual char MoveToNextAutoplayLevel(char *message, int size) = 0;
    // The boards: how many exist; applies the board of the player's selected-board byte.
    virtual int GetNumBoards() = 0;
    virtual void ApplySelectedBoard() = 0;
    // Draws the current board's background and table (the world matrix already reset).
    virtual void RenderBoard() = 0;
    // The score background texture every HUD box is drawn with; null while not loaded.
    virtual EngTexture *GetScoreBackground() = 0;
    // The game clock: pause (with hide_cards the cards face down), resume, its text.
    virtual void PauseGameClock(char hideCards) = 0;
    virtual void ResumeGameClock() = 0;
    virtual const char *GetGameClockText() = 0;
    // The clock reset for a new game; its text brought up to date (force: at once).
    virtual void ResetGameClock() = 0;
    virtual void UpdateGameClockText(char force) = 0;
    // The in-game button column (screen 17) opened over the game; the HUD's menu button hidden.
    virtual void ShowInGameMenu() = 0;
    virtual void HideHudMenuButton() = 0;
};
