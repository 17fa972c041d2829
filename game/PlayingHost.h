#pragma once
// PlayingHost: what the in-game menu and its keys (GameMenu) and the HUD (Misc) ask of the game
// beside GenServices: the state, the screens, the clock, the score, the tutorials, the playback,
// the celebration's prompt and the table's look. The game implements it; the tests of those
// components give a recording fake.

class MWin;
class EngTexture;

class PlayingHost
{
public:
    virtual MWin *GetMWin() = 0;
    // The game state byte (GAME_STATE_*).
    virtual void SetGameState(int state) = 0;
    // Ends the screens shown (the screen registry's End with -1).
    virtual void EndScreens() = 0;
    // The in-game button column opened over the game.
    virtual void ShowInGameMenu() = 0;
    // Shows or hides the HUD's menu button.
    virtual void ShowMenuButton(char show) = 0;
    // Flags the popup screen to show its refused-undo message the next time it starts.
    virtual void FlagUndoCheatPopup() = 0;
    // Moves the current game to its next autoplay level and writes the message telling it; false
    // when not changed.
    virtual char MoveToNextAutoplayLevel(char *message, int size) = 0;

    // --- The clock and the score ---
    // Stops the game clock; with cardsFaceDown the cards are shown face down while it is stopped.
    virtual void PauseGameTime(char cardsFaceDown) = 0;
    // The clock starts again from zero, stopped.
    virtual void ResetGameTime() = 0;
    // The clock's text; brought up to date (force: at once).
    virtual const char *GetGameClockText() = 0;
    virtual void UpdateGameClockText(char force) = 0;
    // The current score: set to the start value of a new game; its text for the HUD.
    virtual void ResetCurrentScore() = 0;
    virtual const char *GetScoreText() = 0;
    // The game-over prompt reset (1: a new game starts); engine time of the last reset.
    virtual void ResetGameOverState(char newGame) = 0;
    virtual double GetGameOverResetTime() = 0;
    // The system mouse speed back to the player's own while the game is left.
    virtual void RestoreCursorSpeed() = 0;

    // --- Tutorials and recorded games ---
    // Stops tutorial mode; restarts it for a new game when it is on; whether it is on.
    virtual void StopTutorials() = 0;
    virtual void RestartTutorialsIfOn() = 0;
    virtual char AreTutorialsOn() = 0;
    // Where the recorded game being played back was started from: 0 no playback, 1 the videos screen.
    virtual int GetPlaybackStartedFrom() = 0;
    // Stops the recorded-game playback; after leaving one, ends its video state.
    virtual void StopPlayback() = 0;
    virtual void EndVideoPlayback() = 0;

    // --- The table's look ---
    // The view, lights and board after a camera change; the frame's clear colour (flag 0: the
    // board's while playing).
    virtual void UpdateCameraLightsAndBoard() = 0;
    virtual void SetupClearColour(char flag) = 0;
    // The boards: how many exist; applies the board of the player's selected-board byte.
    virtual int GetNumBoards() = 0;
    virtual void ApplySelectedBoard() = 0;
    // Draws the current board's background and table (the world matrix already reset).
    virtual void RenderBoard() = 0;
    // The score background texture every HUD box is drawn with; null while not loaded.
    virtual EngTexture *GetScoreBackground() = 0;

protected:
    ~PlayingHost() = default;
};
