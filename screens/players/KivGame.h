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
class MWinWindow;
class EngTexture;
struct _UserOptions;
struct _UserInfo;
struct _UserSingleGameOptions;
class Score;
class Stats;
struct _Dimension;
struct _ResolutionSettings;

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
    // --- In-game screens: the in-game column, help, pause, message popup and status bar ---
    // The game state byte: 1 choosing a player, 2 main menu, 3 playing, 4 and 5 the deck screens.
    virtual int GetGameState() = 0;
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
    // --- Main menu and game panel (screens 1 and 3): starting, continuing and ending games ---
    // The current player's options record; null without a player.
    virtual _UserOptions *GetUserOptions() = 0;
    // The current player's record (name, options); null without a player.
    virtual _UserInfo *GetUserInfo() = 0;
    // The current player's options of the rules engine's current game; null without a player.
    virtual _UserSingleGameOptions *GetGameOptionsForCurrentGame() = 0;
    // The product name shown as the window title in the main menu.
    virtual const char *GetMainProgramName() = 0;
    // Records the rules engine's live game in the statistics (Stats::AddCurrentGame with won and
    // lost); the statistics decide whether it counts.
    virtual void AddCurrentGameToStats(char won, char lost) = 0;
    // GameTime::Reset: the clock of the game starts again from zero, stopped.
    virtual void ResetGameTime() = 0;
    // GameTime::ResumeFromOptions: the clock goes on from the time stored for the current game.
    virtual void ResumeGameTimeFromOptions() = 0;
    // Sets the score table's last added index to -1 (no entry is shown as just added).
    virtual void ClearLastAddedScore() = 0;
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
    // The game panel's preview set-up: GenClass::SetupLights, Cameras::SetView(10) and
    // Game::UpdateCameraLightsAndBoard.
    virtual void SetupPreviewCamera() = 0;
    // --- Player screens (start, load player, new player, country) ---
    // The last player's name in the display settings record ("" for none).
    virtual const char *GetLastPlayerName() = 0;
    // Makes the loaded or created player current and goes on to the menu; unloadSoundsOnly: only unloads
    // sounds.
    virtual void AfterUserLoaded(char newPlayer, char unloadSoundsOnly) = 0;
    // Puts the language name into the display settings record and sets its language-changed byte.
    virtual void SetSettingsLanguage(const char *languageName) = 0;
    // The settings module's file of a picture item (0 title texture, 9 title picture); null before its
    // set-up.
    virtual const char *GetModulesItemFilename(int item) = 0;
    // A byte of the settings module's set-up record (81, 82 splash on, 101 language flag); 0 before the
    // set-up.
    virtual int GetModulesSetupByte(int offset) = 0;
    // Whether the splash picture runs (SplashIsOn).
    virtual bool IsSplashOn() = 0;
    // Starts "Data\\Main\\0130.dat" over the area keeping 4:3, shown fully, staying until ended; false if it
    // cannot.
    virtual bool StartPlayerSplash(float x, float y, float w, float h) = 0;
    // SplashSetFullyShown.
    virtual void SetSplashFullyShown() = 0;
    // SplashTick, once per frame while the start screen is current.
    virtual void TickSplash() = 0;
    // SplashRender with no clear, after the windows of the start screen.
    virtual void RenderSplash() = 0;
    // SplashCreateGraphics.
    virtual void CreateSplashGraphics() = 0;
    // --- Scores and statistics screens (ScoresCC, StatsCC) ---
    // The game's local score tables and world lists.
    virtual Score *GetScoresTables() = 0;
    // The loaded player's statistics of games.
    virtual Stats *GetPlayerStats() = 0;
    // The display name of the current game.
    virtual const char *GetCurrentGameDisplayName() = 0;
    // True when the current game has a saved game that could be continued.
    virtual bool HasSavedGame() = 0;
    // True when the internet may be used now: always in a window, in full screen once the internet-access test passed (ask lets it ask the player).
    virtual bool IsInternetUseAllowed(char ask) = 0;
    // Saves the player's profile and the settings, not the game in play.
    virtual void SaveStateWithoutGame() = 0;
    // Ends the game in progress as the main menu's end of the current game does.
    virtual void EndCurrentGame() = 0;
    // Deals a new game as the in-game menu's New does.
    virtual void DealNewGame() = 0;
    // Leaves an interrupting screen the way the help screen's Done does.
    virtual void LeaveScreen() = 0;
    // The game clock's text for a time in tenths of a second, with or without the tenths.
    virtual const char *FormatGameTime(unsigned tenths, char with_tenths) = 0;
    // Draws the icon of a platform letter into an area of the 640 x 480 screen.
    virtual void DrawPlatformIcon(char platform, const _Dimension *area, float alpha) = 0;
    // --- The game object: settings, the menu background and the clear colour (screen registry,
    // settings modules) ---
    // The display and start-up settings record.
    virtual _ResolutionSettings *GetResolutionSettings() = 0;
    // The main menu's background picture (and the frame rate that goes with it), created when
    // missing and released.
    virtual char CreateMenuGraphics() = 0;
    virtual void DestroyMenuGraphics() = 0;
    // --- Option pages (the options menu and its pages) ---
    // Takes the current display into the display settings record and writes "Resolution.dat".
    virtual void SaveDisplaySettings() = 0;
    // Writes "Resolution.dat" as the record stands.
    virtual void WriteDisplaySettingsFile() = 0;
    // Applies the player's cursor speed to the program's own pointer while a game is played.
    virtual void SetCursorSpeedIfNeeded() = 0;
    // The card-move speed derived again from the player's game speed, at once.
    virtual void UpdateCardSpeedFromOptions() = 0;
    // A game is in play that counts in the statistics: no tutorial, more than 7 moves, not over.
    virtual bool IsCountedGameInProgress() = 0;
    // The sound volumes applied from the player's options; one sound slot played.
    virtual void SetSoundVolumes() = 0;
    virtual void PlaySoundSlot(int slot) = 0;
    // Seconds since the program started.
    virtual double GetTimeNow() = 0;
    // The battery gauge's place on the 640 x 480 screen, its direction and opacity.
    virtual void SetBatteryGauge(bool horizontal, float x, float y, float w, float h, float alpha) = 0;
    // The battery status is read again at once (its gauge options changed).
    virtual void PollBatteryNow() = 0;
    // The game's version number (6.72 for version 6.72).
    virtual float GetGameVersion() = 0;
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
