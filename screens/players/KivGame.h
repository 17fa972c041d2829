#pragma once
// KivGame: what the screens ask of the central game object. Every screen controller holds the
// game as this interface (the toolkit stores it opaquely and hands it to each controller); the
// game application implements it. Each screen group adds, in its own section, the services it
// needs; tests give a small fake.
#include "screens/players/UserGame.h"

class GenClass;
class UserClass;
class MWin;
class MWinWindow;
class EngTexture;
struct _UserOptions;
struct _UserInfo;
struct _UserSingleGameOptions;

class KivGame : public UserGame
{
public:
    ~KivGame() override = default;

    // --- The components every screen reaches ---
    virtual GenClass *GetGenClass() = 0;
    virtual UserClass *GetUserClass() = 0;
    virtual MWin *GetMWin() = 0;

    // --- Main menu and game panel (screens 1 and 3): starting, continuing and ending games ---
    // The current player's options record; null without a player.
    virtual _UserOptions *GetUserOptions() = 0;
    // The current player's record (name, options); null without a player.
    virtual _UserInfo *GetUserInfo() = 0;
    // The current player's options of the rules engine's current game; null without a player.
    virtual _UserSingleGameOptions *GetGameOptionsForCurrentGame() = 0;
    // The game state byte: 1 choosing a player, 2 main menu, 3 playing, 4 deck chooser, 5 designer.
    virtual int GetGameState() = 0;
    virtual void SetGameState(int state) = 0;
    // The product name shown as the window title in the main menu.
    virtual const char *GetMainProgramName() = 0;
    // Stops a recorded game that is being played back (nothing when none plays).
    virtual void StopPlayback() = 0;
    // Records the rules engine's live game in the statistics (Stats::AddCurrentGame with won and
    // lost); the statistics decide whether it counts.
    virtual void AddCurrentGameToStats(char won, char lost) = 0;
    // GameTime::Reset: the clock of the game starts again from zero, stopped.
    virtual void ResetGameTime() = 0;
    // GameTime::ResumeFromOptions: the clock goes on from the time stored for the current game.
    virtual void ResumeGameTimeFromOptions() = 0;
    // Score::ResetCurrentScore: the current score is computed again from the live game.
    virtual void ResetCurrentScore() = 0;
    // Sets the score table's last added index to -1 (no entry is shown as just added).
    virtual void ClearLastAddedScore() = 0;
    // Tutorials::RestartIfOn: while tutorial mode is on, its tutorial starts again.
    virtual void RestartTutorialsIfOn() = 0;
    // Tutorials::IsOn: tutorial mode is on.
    virtual bool AreTutorialsOn() = 0;
    // Tutorials::SetStartRequest: the tutorial starts on the next tick (2 restarts it).
    virtual void SetTutorialStartRequest(int request) = 0;
    // TutPlay::HasScriptForCurrentGame: the current game has a tutorial script.
    virtual bool HasTutorialScriptForCurrentGame() = 0;
    // Tutorials::VideoGetTypeForCurrentGame: the tutorial video of the current game, 0 none.
    virtual int GetTutorialVideoTypeForCurrentGame() = 0;
    // Tutorials::VideoShowVideo: plays the tutorial video of the current game.
    virtual void ShowTutorialVideo() = 0;
    // Before a game starts on the table: Cameras::SetView(-1) (the player's own camera),
    // Game::UpdateCameraLightsAndBoard, Effects::StopAll, Game::SetCursorSpeedIfNeeded.
    virtual void PrepareTableForPlay() = 0;
    // After a game started: Misc::ShowMenuButton(true) (the HUD's menu button fades in),
    // DecksEnsureUsingCorrectDeck (the faces follow the game's deck) and Anim::StartDelay (the
    // card animations are held back for three ticks and then 0.2 s).
    virtual void AfterGameStarted() = 0;
    // When the deck pictures use four colours and the current game does not need them, the
    // deck is generated again in two colours and every face reloaded (LoadCards).
    virtual void UpdateDeckColoursForCurrentGame() = 0;
    // Cards::ClearForcedCardFaces: every card is drawn with its own face again.
    virtual void ClearForcedCardFaces() = 0;
    // Game::SaveState: saves the game in progress and keeps the player.
    virtual void SaveState() = 0;
    // VariousGoOnline with the message, the maker's home page and all four flags: asks the
    // player, and on yes the program closes and the page opens.
    virtual void GoOnline(const char *message) = 0;
    // The other-games screen's set-up before it opens: GameAdsSetupAvailableAds,
    // GameAdsCC::SkipExitCountdown, GameAdsCC::SetDisplayOptions(0, 1.0, 0.75), the links path
    // for the player, GameAdsSetCurGameAdVariable with the options' advert number and the picture
    // callback. False when the other-games screen does not exist (it is then not opened).
    virtual bool SetupOtherGames() = 0;
    // Game::SetUserEndState then Game::UnloadCurrentUser: the player's end state is recorded,
    // the record saved and the player unloaded.
    virtual void SaveAndUnloadCurrentUser() = 0;
    // The player screens' shared title graphics: created (the title texture and the second
    // title picture), the texture of face 0 or 1 (null when not loaded), and released together
    // with the module item texture and the splash screen's graphics.
    virtual void CreateTitleGraphics() = 0;
    virtual EngTexture *GetTitleTexture(int face) = 0;
    virtual void ReleaseTitleGraphics() = 0;
    // Misc::RenderBoard: draws the board (background and table) into the current viewport.
    virtual void RenderBoard() = 0;
    // The game panel's preview set-up: GenClass::SetupLights, Cameras::SetView(10) and
    // Game::UpdateCameraLightsAndBoard.
    virtual void SetupPreviewCamera() = 0;
};

// A screen whose desktop controls the main menu can host in its right-hand panel (the game
// panel, help, statistics and scores): the controls are appended to the given window.
class KivMenuPanel
{
public:
    virtual bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) = 0;

protected:
    ~KivMenuPanel() = default;
};
