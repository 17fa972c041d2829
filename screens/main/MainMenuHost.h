#pragma once
// MainMenuHost: what the main menu, the game panel and the screen registry ask of the game,
// beside the hosts of the libraries below: starting, continuing and ending games, the menu and
// title graphics and the links out of the game.

class EngTexture;

class MainMenuHost
{
public:
    // --- Starting, continuing and ending games ---
    // The main menu's commands: continue the current game's saved game; start a new game.
    virtual void MainContinueGame() = 0;
    virtual void MainNewGameCommand(int kind) = 0;
    // Records the rules engine's live game in the statistics; the statistics decide whether it counts.
    virtual void AddCurrentGameToStats(char won, char lost) = 0;
    // Before a game starts on the table: the player's own camera, lights and board, effects
    // stopped, the player's mouse speed.
    virtual void PrepareTableForPlay() = 0;
    // After a game started: the HUD's menu button fades in, the faces follow the game's deck and
    // the card animations are held back for a moment.
    virtual void AfterGameStarted() = 0;
    // Generates the deck again in two colours when the current game does not need four.
    virtual void UpdateDeckColoursForCurrentGame() = 0;
    // Every card is drawn with its own face again.
    virtual void ClearForcedCardFaces() = 0;
    // The clock starts again from zero, stopped.
    virtual void ResetGameTime() = 0;
    // The clock goes on from the time stored for the current game.
    virtual void ResumeGameTimeFromOptions() = 0;
    // Sets the score table's last added index to -1 (no entry is shown as just added).
    virtual void ClearLastAddedScore() = 0;
    // Stops the recorded-game playback.
    virtual void StopPlayback() = 0;

    // --- The player ---
    // The player's end state is recorded, the record saved and the player unloaded.
    virtual void SaveAndUnloadCurrentUser() = 0;
    // Saves the game in progress and keeps the player.
    virtual void SaveState() = 0;

    // --- The game panel's preview ---
    // Lights, the preview camera, lights and board.
    virtual void SetupPreviewCamera() = 0;
    // Draws the current board's background and table (the world matrix already reset).
    virtual void RenderBoard() = 0;

    // --- Menu and title graphics ---
    // The main menu's background picture, created when missing and released.
    virtual char CreateMenuGraphics() = 0;
    virtual void DestroyMenuGraphics() = 0;
    // The player screens' title graphics: created, the texture of face 0 or 1 (null when not
    // loaded), released.
    virtual void CreateTitleGraphics() = 0;
    virtual EngTexture *GetTitleTexture(int face) = 0;
    virtual void ReleaseTitleGraphics() = 0;

    // --- Links out of the game ---
    // Asks the player with the message, and on yes the program closes and the maker's page opens.
    virtual void GoOnline(const char *message) = 0;
    // The other-games screen's set-up before it opens; false when that screen does not exist.
    virtual bool SetupOtherGames() = 0;

protected:
    ~MainMenuHost() = default;
};
