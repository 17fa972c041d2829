#pragma once
// InGameHost: what the in-game screens (the button column, help, pause, popups) and the game-over
// screen ask of the game, beside the hosts of the libraries below: the in-game menu's commands,
// the tutorials and the end-of-game celebration.

class InGameHost
{
public:
    // --- The in-game menu ---
    // The in-game menu's commands: undo, redo, next autoplay level.
    virtual void MenuUndo() = 0;
    virtual void MenuRedo() = 0;
    virtual void MenuChangeAutoplay() = 0;
    // Pauses the clock and opens the options, the help or the scores screen.
    virtual void MenuShowOptions() = 0;
    virtual void MenuShowHelp() = 0;
    virtual void MenuShowScores() = 0;
    // Shows or hides the HUD's menu button.
    virtual void ShowMenuButton(char show) = 0;
    // True while a card-move animation runs.
    virtual bool IsAnimOn() = 0;
    // Drops a pending Escape press, so the press that closed a screen does not act on the table.
    virtual void ClearEscapeKey() = 0;
    // The in-game keyboard shortcuts, read once a frame.
    virtual void TickGameMenuKeys() = 0;

    // --- Tutorials ---
    // Restarts tutorial mode for a new game when it is on; whether it is on.
    virtual void RestartTutorialsIfOn() = 0;
    virtual char AreTutorialsOn() = 0;
    // False while a tutorial message is shown: the player's game input is then refused.
    virtual bool TutorialAllowsGameInput() = 0;
    // True when the current game has a tutorial script, or (withVideos) a tutorial video.
    virtual bool TutorialIsAvailableForCurrentGame(char withVideos) = 0;
    // True when the current game has a tutorial script.
    virtual bool HasTutorialScriptForCurrentGame() = 0;
    // The kind of the current game's tutorial video, 0 when it has none; plays it.
    virtual int GetTutorialVideoTypeForCurrentGame() = 0;
    virtual void ShowTutorialVideo() = 0;
    // The tutorials start on the next tick (2: the current game's tutorial from its start).
    virtual void SetTutorialStartRequest(int request) = 0;

    // --- The game-over screen ---
    // True once the end-of-game celebration has fully faded in.
    virtual bool IsCelebrationShowing() = 0;
    // The end-of-game music started again or stopped.
    virtual void PlayEndGameMusic() = 0;
    virtual void StopEndGameMusic() = 0;

protected:
    ~InGameHost() = default;
};
