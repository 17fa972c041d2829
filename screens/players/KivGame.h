#pragma once
// KivGame: what the screens ask of the central game object. Every screen controller holds the
// game as this interface (the toolkit stores it opaquely and hands it to each controller); the
// game application implements it. One method per service, grouped by topic; tests derive their
// fakes from tests/support/FakeKivGame.h and override what they check.
#include "screens/players/UserGame.h"

class GenClass;
class UserClass;
class MWin;
class MWinWindow;
class EngTexture;
class CardsHost;
struct _UserOptions;
struct _UserInfo;
struct _UserSingleGameOptions;
class Score;
class Stats;
class VideoPlayback;
class Videos;
struct _Dimension;
struct _ResolutionSettings;
class Sets;

class KivGame : public UserGame
{
public:
    ~KivGame() override = default;

    // --- The components every screen reaches ---
    virtual GenClass *GetGenClass() = 0;
    virtual UserClass *GetUserClass() = 0;
    virtual MWin *GetMWin() = 0;
    // The game's local score tables and world lists.
    virtual Score *GetScoresTables() = 0;
    // The loaded player's statistics of games.
    virtual Stats *GetPlayerStats() = 0;

    // --- Game state and screens ---
    // The game state byte: 1 choosing a player, 2 main menu, 3 playing, 4 and 5 the deck screens.
    virtual int GetGameState() = 0;
    virtual void SetGameState(int state) = 0;
    // Ends the screens shown (the screen registry's End with -1).
    virtual void EndScreens() = 0;
    // Leaves an interrupting screen (help, scores) back to the table or the main menu.
    virtual void LeaveScreen() = 0;
    // Drops a pending Escape press, so the press that closed a screen does not act on the table.
    virtual void ClearEscapeKey() = 0;
    // The product name shown as the window title in the main menu.
    virtual const char *GetMainProgramName() = 0;

    // --- Settings ---
    // The display and start-up settings record.
    virtual _ResolutionSettings *GetResolutionSettings() = 0;
    // The last player's name in the display settings record ("" for none).
    virtual const char *GetLastPlayerName() = 0;
    // Puts the language name into the display settings record and sets its language-changed byte.
    virtual void SetSettingsLanguage(const char *languageName) = 0;
    // The settings module's file of a picture item (0 title texture, 9 title picture); null before
    // its set-up.
    virtual const char *GetModulesItemFilename(int item) = 0;
    // A byte of the settings module's set-up record (81, 82 splash on, 101 language flag); 0 before
    // the set-up.
    virtual int GetModulesSetupByte(int offset) = 0;
    // True when the internet may be used now (ask lets it ask the player).
    virtual bool IsInternetUseAllowed(char ask) = 0;

    // --- The player ---
    // The current player's options record; null without a player.
    virtual _UserOptions *GetUserOptions() = 0;
    // The current player's record (name, options); null without a player.
    virtual _UserInfo *GetUserInfo() = 0;
    // The current player's options of the rules engine's current game; null without a player.
    virtual _UserSingleGameOptions *GetGameOptionsForCurrentGame() = 0;
    // Makes the loaded or created player current and goes on to the menu; unloadSoundsOnly: only
    // unloads sounds.
    virtual void AfterUserLoaded(char newPlayer, char unloadSoundsOnly) = 0;
    // The player's end state is recorded, the record saved and the player unloaded.
    virtual void SaveAndUnloadCurrentUser() = 0;
    // Saves the game in progress and keeps the player.
    virtual void SaveState() = 0;
    // Saves the player's profile and the settings, not the game in play.
    virtual void SaveStateWithoutGame() = 0;
    // The system mouse speed back to the player's own while the game is left.
    virtual void RestoreCursorSpeed() = 0;

    // --- Starting, continuing and ending games (main menu, game panel, in-game menu) ---
    // The main menu's commands: continue the current game's saved game; start a new game.
    virtual void MainContinueGame() = 0;
    virtual void MainNewGameCommand(int kind) = 0;
    // The display name of the current game.
    virtual const char *GetCurrentGameDisplayName() = 0;
    // True when the current game has a saved game that could be continued.
    virtual bool HasSavedGame() = 0;
    // Ends the game in progress as the main menu's end of the current game does.
    virtual void EndCurrentGame() = 0;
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
    // The game panel's preview: lights, the preview camera, lights and board.
    virtual void SetupPreviewCamera() = 0;
    // The in-game menu's commands: undo, redo, next autoplay level, deal a new game at once.
    virtual void MenuUndo() = 0;
    virtual void MenuRedo() = 0;
    virtual void MenuChangeAutoplay() = 0;
    virtual void MenuNewGame() = 0;
    // Pauses the clock and opens the options, the help or the scores screen.
    virtual void MenuShowOptions() = 0;
    virtual void MenuShowHelp() = 0;
    virtual void MenuShowScores() = 0;
    // Leaves the game for the main menu for the reason given; false when it refused to.
    virtual bool MenuReturnToMainMenu(int reason) = 0;
    // Moves the current game to its next autoplay level and writes the message telling it; false
    // when not changed.
    virtual char MoveToNextAutoplayLevel(char *message, int size) = 0;
    // The in-game button column (screen 17) opened over the game.
    virtual void ShowInGameMenu() = 0;
    // Shows or hides the HUD's menu button.
    virtual void ShowMenuButton(char show) = 0;
    // Flags the popup screen (13) to show its refused-undo message the next time it starts.
    virtual void FlagUndoCheatPopup() = 0;
    // True while a card-move animation runs.
    virtual bool IsAnimOn() = 0;

    // --- The game clock and the score ---
    // Stops the game clock; with cardsFaceDown the cards are shown face down while it is stopped.
    virtual void PauseGameTime(char cardsFaceDown) = 0;
    // Lets a stopped game clock run on from where it stopped.
    virtual void ResumeGameTime() = 0;
    // The clock starts again from zero, stopped.
    virtual void ResetGameTime() = 0;
    // The clock goes on from the time stored for the current game.
    virtual void ResumeGameTimeFromOptions() = 0;
    // The clock's text; brought up to date (force: at once).
    virtual const char *GetGameClockText() = 0;
    virtual void UpdateGameClockText(char force) = 0;
    // The game clock's text for a time in tenths of a second, with or without the tenths.
    virtual const char *FormatGameTime(unsigned tenths, char with_tenths) = 0;
    // The current score: set to the start value of a new game; its text for the HUD.
    virtual void ResetCurrentScore() = 0;
    virtual const char *GetScoreText() = 0;
    // Sets the score table's last added index to -1 (no entry is shown as just added).
    virtual void ClearLastAddedScore() = 0;
    // The game-over prompt reset (1: a new game starts); engine time of the last reset.
    virtual void ResetGameOverState(char newGame) = 0;
    virtual double GetGameOverResetTime() = 0;

    // --- Tutorials and recorded games ---
    // Stops tutorial mode; restarts it for a new game when it is on; whether it is on.
    virtual void StopTutorials() = 0;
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
    // Where the recorded game being played back was started from: 0 no playback, 1 the videos screen.
    virtual int GetPlaybackStartedFrom() = 0;
    // Stops the recorded-game playback; after leaving one, ends its video state.
    virtual void StopPlayback() = 0;
    virtual void EndVideoPlayback() = 0;

    // --- The video screens (recordings list and video player) ---
    // The recorded-game player as the video screens drive it, and the recordings list; null
    // while the game has none.
    virtual VideoPlayback *GetVideoPlayback() { return nullptr; }
    virtual Videos *GetVideosList() { return nullptr; }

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
    // Draws the icon of a platform letter into an area of the 640 x 480 screen.
    virtual void DrawPlatformIcon(char platform, const _Dimension *area, float alpha) = 0;

    // --- Menu and title graphics, the splash picture ---
    // The main menu's background picture, created when missing and released.
    virtual char CreateMenuGraphics() = 0;
    virtual void DestroyMenuGraphics() = 0;
    // The player screens' title graphics: created, the texture of face 0 or 1 (null when not
    // loaded), released.
    virtual void CreateTitleGraphics() = 0;
    virtual EngTexture *GetTitleTexture(int face) = 0;
    virtual void ReleaseTitleGraphics() = 0;
    // Whether the splash picture runs.
    virtual bool IsSplashOn() = 0;
    // Starts the player screens' splash picture over the area keeping 4:3; false if it cannot.
    virtual bool StartPlayerSplash(float x, float y, float w, float h) = 0;
    virtual void SetSplashFullyShown() = 0;
    // Once per frame while the start screen is current; drawn after its windows.
    virtual void TickSplash() = 0;
    virtual void RenderSplash() = 0;
    virtual void CreateSplashGraphics() = 0;

    // --- Links out of the game ---
    // Asks the player with the message, and on yes the program closes and the maker's page opens.
    virtual void GoOnline(const char *message) = 0;
    // The other-games screen's set-up before it opens; false when that screen does not exist.
    virtual bool SetupOtherGames() = 0;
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
    // The card animations' sound hook set or removed after the player's card-sounds option.
    virtual void SetCardSoundsFromOptions() = 0;
    virtual void PlaySoundSlot(int slot) = 0;
    // Seconds since the program started.
    virtual double GetTimeNow() = 0;
    // The battery gauge's place on the 640 x 480 screen, its direction and opacity.
    virtual void SetBatteryGauge(bool horizontal, float x, float y, float w, float h, float alpha) = 0;
    // The battery status is read again at once (its gauge options changed).
    virtual void PollBatteryNow() = 0;
    // The game's version number (6.72 for version 6.72).
    virtual float GetGameVersion() = 0;

    // --- Game-over screen ---
    // True once the end-of-game celebration has fully faded in.
    virtual bool IsCelebrationShowing() = 0;
    // The end-of-game music started again or stopped.
    virtual void PlayEndGameMusic() = 0;
    virtual void StopEndGameMusic() = 0;
    // The in-game keyboard shortcuts, read once a frame.
    virtual void TickGameMenuKeys() = 0;
    // --- Deck screens (deck chooser, designer, print sheets, publishing) ---
    // The card set, its loader and the record of the loaded deck pictures.
    virtual CardsHost *GetCardsHost() = 0;
    // This build's platform letter, sent to the deck service.
    virtual char GetPlatformLetter() = 0;
    // The program's id name sent to the web services.
    virtual const char *GetProgramIdName() = 0;
    // --- Boards, board editor, cameras, lights, system and features (the options module's screens) ---
    // The boards component; null before the game's components exist.
    virtual Sets *GetSets() = 0;
    // Makes camera preset n the view (-1: the player's current preset); preset n back to its
    // built-in values.
    virtual void SetCameraView(int n) = 0;
    virtual void ResetCameraToDefault(int n) = 0;
    // The scene lights from the player's options, the table's position and the clear colour.
    virtual void UpdateLightsAndBoard() = 0;
    // Draws the scene into the device's current viewport; board_only: background and table alone.
    virtual void RenderScene(char board_only) = 0;
    // Opens a web page in the player's browser, after asking.
    virtual void OpenWebAddress(const char *address) = 0;
    // --- Information and online extras (About screen) ---
    // The product's display name (the About screen's title).
    virtual const char *GetProductDisplayName() = 0;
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
