/*
 * Lets other libraries call into the game through narrow interfaces without knowing the Game
 * class. A call comes in on an interface, goes through the adaptor's reference to the game, and
 * from there reaches a component, the game itself or another adaptor in the same set. The adaptors
 * keep almost no state of their own, so what they answer depends on what the game has created and
 * loaded at that moment. GameHostSet ties them together and must not outlive the game they all
 * refer to.
 */
#pragma once
// The game's hosts: one small adaptor per interface the other libraries ask of the game. Each hands
// its calls to the component that owns the work (the clock to GameTime, the HUD to Misc, the
// tutorials to Tutorials, the boards to Sets, the sounds to Sound, the screens to the screen
// registry, ...) and to the game for what the game itself decides. GameHostSet makes them all with
// the game, which gives them out: the screens' hosts to the toolkit as its MWinGame, UserGame to
// the player's record, ScoresHost to the scores and statistics, SetsHost to the boards and
// PlayingHost to the in-game menu and the HUD. The screens' hosts and PlayingHost are carried out
// in GameScreenHosts.cpp (the option pages' settings, sounds and battery in Game.cpp, the player's loading
// in GamePlayer.cpp), the others in GameHosts.cpp.

#include "game/PlayingHost.h"
#include "mwin/MWinGame.h"
#include "screens/decks/DeckScreensHost.h"
#include "screens/extras/ExtrasHost.h"
#include "screens/main/InGameHost.h"
#include "screens/main/MainMenuHost.h"
#include "screens/options/OptionsHost.h"
#include "screens/options/Sets.h"
#include "screens/players/PlayersHost.h"
#include "screens/players/ScoresServices.h"
#include "screens/players/UserGame.h"

// A declaration is enough here because the adaptors only hold a reference. Source files that call
// into the game need its full definition.
class Game;

// Answers for the player's record in two numberings, the full game table and the shorter list of
// current games. Lookups that fail give null or -1, and deletions whose component does not exist
// do nothing.
class GameUserGame final : public UserGame
{
public:
    // Only the reference is stored. The game may still be under construction at this point, so
    // nothing may be called on it here; the same holds for the other adaptors' constructors.
    explicit GameUserGame(Game &game) : m_game(game) {}
    // Others hold this object by its address, so a copy would be a second host that nobody was
    // given. The other adaptors forbid copying for the same reason.
    GameUserGame(const GameUserGame &) = delete;
    GameUserGame &operator=(const GameUserGame &) = delete;

    int GetNumFullListGames() override;
    const _FullGameListEntry *GetFullListGame(int fullNum) override;
    int GetFullListGameNumFromGameCode(const char *code) override;
    int GetCurrentGameNum() override;
    int GetNumCurrentGames() override;
    int GetFullListGameNumFromGameNum(int num) override;
    void DeleteAllSavedGames() override;
    void DeleteUsersScoresForAllGames() override;
    void DeleteStatsFile() override;
    // Takes null as no last player, and writes the settings file at once.
    void SaveSettingsWithLastPlayer(const char *name) override;
    void SaveSettingsMarkedUnfinished() override;
    void EndSplash() override;
    // Sets the board, camera, light and print parts of the options and leaves the other fields
    // alone, so the caller has to fill those itself. Null is ignored.
    void SetOptionSubRecordDefaults(_UserOptions *options) override;

private:
    Game &m_game;
};

// Serves the screens shown during a game. GamePlayingHost also calls its ShowMenuButton,
// RestartTutorialsIfOn and AreTutorialsOn, so a change to one of these reaches the in-game menu
// and the HUD too.
class GameInGameHost final : public InGameHost
{
public:
    explicit GameInGameHost(Game &game) : m_game(game) {}
    GameInGameHost(const GameInGameHost &) = delete;
    GameInGameHost &operator=(const GameInGameHost &) = delete;

    void MenuUndo() override;
    void MenuRedo() override;
    void MenuChangeAutoplay() override;
    void MenuShowOptions() override;
    void MenuShowHelp() override;
    void MenuShowScores() override;
    void ShowMenuButton(char show) override;
    bool IsAnimOn() override;
    void ClearEscapeKey() override;
    void TickGameMenuKeys() override;
    void RestartTutorialsIfOn() override;
    char AreTutorialsOn() override;
    bool TutorialAllowsGameInput() override;
    bool TutorialIsAvailableForCurrentGame(char withVideos) override;
    bool HasTutorialScriptForCurrentGame() override;
    int GetTutorialVideoTypeForCurrentGame() override;
    void ShowTutorialVideo() override;
    void SetTutorialStartRequest(int request) override;
    bool IsCelebrationShowing() override;
    void PlayEndGameMusic() override;
    void StopEndGameMusic() override;

private:
    // A reference cannot be empty or pointed elsewhere later, so the methods use it without a
    // test. What the game returns through it may still be null.
    Game &m_game;
};

// Gives the player screens the user, score and statistics objects as the game holds them. They are
// plain pointers with no transfer of ownership, so callers must not delete them.
class GamePlayersHost final : public PlayersHost
{
public:
    explicit GamePlayersHost(Game &game) : m_game(game) {}
    GamePlayersHost(const GamePlayersHost &) = delete;
    GamePlayersHost &operator=(const GamePlayersHost &) = delete;

    // Can return an object with no player loaded in it, which is why code elsewhere checks
    // IsLoaded as well as null.
    UserClass *GetUserClass() override;
    MWin *GetMWin() override;
    Score *GetScoresTables() override;
    Stats *GetPlayerStats() override;
    int GetGameState() override;
    void LeaveScreen() override;
    const char *GetLastPlayerName() override;
    void SetSettingsLanguage(const char *languageName) override;
    const char *GetModulesItemFilename(int item) override;
    int GetModulesSetupByte(int offset) override;
    bool IsInternetUseAllowed(char ask) override;
    _UserOptions *GetUserOptions() override;
    _UserInfo *GetUserInfo() override;
    _UserSingleGameOptions *GetGameOptionsForCurrentGame() override;
    void AfterUserLoaded(char newPlayer, char unloadSoundsOnly) override;
    void SaveStateWithoutGame() override;
    const char *GetCurrentGameDisplayName() override;
    bool HasSavedGame() override;
    void EndCurrentGame() override;
    void MenuNewGame() override;
    // Also reached from GamePlayingHost, so it must work when no player screen is open.
    void ResetCurrentScore() override;
    const char *FormatGameTime(unsigned tenths, char with_tenths) override;
    void DrawPlatformIcon(char platform, const _Dimension *area, float alpha) override;
    bool IsSplashOn() override;
    bool StartPlayerSplash(float x, float y, float w, float h) override;
    void SetSplashFullyShown() override;
    void TickSplash() override;
    void RenderSplash() override;
    void CreateSplashGraphics() override;

private:
    Game &m_game;
};

// Covers the settings pages, from camera and lights to sound and battery. Its PauseGameTime and
// UpdateGameClockText also serve GamePlayingHost, so they are not for the option pages alone.
class GameOptionsHost final : public OptionsHost
{
public:
    explicit GameOptionsHost(Game &game) : m_game(game) {}
    GameOptionsHost(const GameOptionsHost &) = delete;
    GameOptionsHost &operator=(const GameOptionsHost &) = delete;

    GenClass *GetGenClass() override;
    Sets *GetSets() override;
    _ResolutionSettings *GetResolutionSettings() override;
    // The result is the game's own answer, passed back unchanged, so the caller can tell whether
    // the request was accepted.
    bool MenuReturnToMainMenu(int reason) override;
    bool IsCountedGameInProgress() override;
    void SaveDisplaySettings() override;
    void WriteDisplaySettingsFile() override;
    void UpdateCameraLightsAndBoard() override;
    void SetupClearColour(char flag) override;
    void SetCameraView(int n) override;
    void ResetCameraToDefault(int n) override;
    void UpdateLightsAndBoard() override;
    void RenderScene(char board_only) override;
    void PauseGameTime(char cardsFaceDown) override;
    void ResumeGameTime() override;
    void UpdateGameClockText(char force) override;
    double GetTimeNow() override;
    void SetCursorSpeedIfNeeded() override;
    void RestoreCursorSpeed() override;
    void UpdateCardSpeedFromOptions() override;
    void SetSoundVolumes() override;
    void PlaySoundSlot(int slot) override;
    void SetCardSoundsFromOptions() override;
    void SetBatteryGauge(bool horizontal, float x, float y, float w, float h, float alpha) override;
    void PollBatteryNow() override;
    float GetGameVersion() override;
    const char *GetProductDisplayName() override;
    void OpenWebAddress(const char *address) override;

private:
    Game &m_game;
};

// Gives the deck screens what they need from the game. The state passed to SetGameState is a plain
// int that goes to the game unchecked, so it must be one the game knows.
class GameDeckScreensHost final : public DeckScreensHost
{
public:
    explicit GameDeckScreensHost(Game &game) : m_game(game) {}
    GameDeckScreensHost(const GameDeckScreensHost &) = delete;
    GameDeckScreensHost &operator=(const GameDeckScreensHost &) = delete;

    CardsHost *GetCardsHost() override;
    void SetGameState(int state) override;
    char GetPlatformLetter() override;
    const char *GetProgramIdName() override;
    const char *GetMainProgramName() override;

private:
    Game &m_game;
};

// Lets the extras screens reach the videos; the list is the game's own object and stays owned by
// it.
class GameExtrasHost final : public ExtrasHost
{
public:
    explicit GameExtrasHost(Game &game) : m_game(game) {}
    GameExtrasHost(const GameExtrasHost &) = delete;
    GameExtrasHost &operator=(const GameExtrasHost &) = delete;

    VideoPlayback *GetVideoPlayback() override;
    Videos *GetVideosList() override;

private:
    Game &m_game;
};

// Covers starting, continuing and saving a game, and the graphics of the menu and title.
// ResetGameTime, StopPlayback and RenderBoard are used by GamePlayingHost as well, so they can run
// while the main menu is not showing.
class GameMainMenuHost final : public MainMenuHost
{
public:
    explicit GameMainMenuHost(Game &game) : m_game(game) {}
    GameMainMenuHost(const GameMainMenuHost &) = delete;
    GameMainMenuHost &operator=(const GameMainMenuHost &) = delete;

    void MainContinueGame() override;
    void MainNewGameCommand(int kind) override;
    void AddCurrentGameToStats(char won, char lost) override;
    void PrepareTableForPlay() override;
    void AfterGameStarted() override;
    void UpdateDeckColoursForCurrentGame() override;
    void ClearForcedCardFaces() override;
    void ResetGameTime() override;
    void ResumeGameTimeFromOptions() override;
    void ClearLastAddedScore() override;
    void StopPlayback() override;
    void SaveAndUnloadCurrentUser() override;
    void SaveState() override;
    void SetupPreviewCamera() override;
    void RenderBoard() override;
    // Returns a char that comes straight from the game, and DestroyMenuGraphics is its
    // counterpart.
    char CreateMenuGraphics() override;
    void DestroyMenuGraphics() override;
    void CreateTitleGraphics() override;
    EngTexture *GetTitleTexture(int face) override;
    void ReleaseTitleGraphics() override;
    void GoOnline(const char *message) override;
    bool SetupOtherGames() override;

private:
    Game &m_game;
};

// Serves the in-game menu and the HUD, mostly by passing calls to the in-game, players, options
// and main menu hosts of the same set. It therefore works only once the game can give out its
// GameHostSet. The text buffer starts as an empty string and has room for 31 characters and the
// ending zero.
class GamePlayingHost final : public PlayingHost
{
public:
    explicit GamePlayingHost(Game &game) : m_game(game) {}
    GamePlayingHost(const GamePlayingHost &) = delete;
    GamePlayingHost &operator=(const GamePlayingHost &) = delete;

    MWin *GetMWin() override;
    void SetGameState(int state) override;
    void EndScreens() override;
    void ShowInGameMenu() override;
    void ShowMenuButton(char show) override;
    void FlagUndoCheatPopup() override;
    char MoveToNextAutoplayLevel(char *message, int size) override;
    void PauseGameTime(char cardsFaceDown) override;
    void ResetGameTime() override;
    const char *GetGameClockText() override;
    void UpdateGameClockText(char force) override;
    void ResetCurrentScore() override;
    const char *GetScoreText() override;
    void ResetGameOverState(char newGame) override;
    double GetGameOverResetTime() override;
    void RestoreCursorSpeed() override;
    void StopTutorials() override;
    void RestartTutorialsIfOn() override;
    char AreTutorialsOn() override;
    int GetPlaybackStartedFrom() override;
    void StopPlayback() override;
    void EndVideoPlayback() override;
    void UpdateCameraLightsAndBoard() override;
    void SetupClearColour(char flag) override;
    int GetNumBoards() override;
    void ApplySelectedBoard() override;
    void RenderBoard() override;
    EngTexture *GetScoreBackground() override;

private:
    Game &m_game;
    // The score text of the HUD.
    char m_score_text[32] = {};
};

// Reads and updates the loaded player's record for the scores and statistics. With no player
// loaded, reads fall back to an empty name, 0, false or the unknown country code, and writes are
// dropped, so callers need no test of their own.
class GameScoresHost final : public ScoresHost
{
public:
    explicit GameScoresHost(Game &game) : m_game(game) {}
    GameScoresHost(const GameScoresHost &) = delete;
    GameScoresHost &operator=(const GameScoresHost &) = delete;

    bool IsUserLoaded() override;
    const char *UserName() override;
    unsigned UserId() override;
    const char *UserCountryCode() override;
    // Writes the path into the caller's buffer, whose size must be given in bytes. False means
    // there is no path to use.
    bool UserFilePath(int file_type, char *buffer, unsigned size) override;
    int CurrentGameScore() override;
    void SetCurrentGameScore(int score) override;
    void CountGamePlayed() override;
    int GameSpeed() override;
    int ScoresRange() override;
    void SetScoresRange(int range) override;
    bool UpdateScoresLists() override;
    unsigned GameTimeTenths() override;
    void CheckGameTime(const char *name) override;
    double Now() override;
    void Today(_EngMiscDate *date) override;
    void ScoresChanged() override;
    void SetScoresInfoText(const char *text) override;
    // True only when the window is on and no other popup is up. Ask before ShowPopup or AskYesNo,
    // which do not look for an open popup.
    bool CanShowPopup() override;
    void ShowPopup(const char *title, const char *text, double close_after_seconds) override;
    void ShowWaitMessage(const char *text) override;
    // The function is given 1 for yes and 0 for anything else. It may run after this call has
    // returned, so whatever it captures by reference must live until the popup is answered.
    void AskYesNo(const char *text, std::function<void(char answer)> answered) override;
    _ResolutionSettings *ResolutionSettings() override;

private:
    Game &m_game;
};

// Gives the boards the options of the loaded player, or null when there is none, so the boards
// have to cope with having no options.
class GameSetsHost final : public SetsHost
{
public:
    explicit GameSetsHost(Game &game) : m_game(game) {}
    GameSetsHost(const GameSetsHost &) = delete;
    GameSetsHost &operator=(const GameSetsHost &) = delete;

    _SetsOptions *GetBoardOptions() override;

private:
    Game &m_game;
};

// Every host of the game, made with it and before its components.
struct GameHostSet
{
    // The adaptors are built first from the same game reference, and the body then puts the
    // addresses of the screens' hosts into the toolkit's set. Those addresses stay good because
    // the struct cannot be copied.
    explicit GameHostSet(Game &game);
    GameHostSet(const GameHostSet &) = delete;
    GameHostSet &operator=(const GameHostSet &) = delete;

    // Members are built in this order and destroyed in reverse. With screens declared last, the
    // toolkit's set goes away before the adaptors it points to, so new hosts belong above it and
    // in the same place in the constructor's list.
    GameUserGame user_game;
    GameInGameHost in_game;
    GamePlayersHost players;
    GameOptionsHost options;
    GameDeckScreensHost deck_screens;
    GameExtrasHost extras;
    GameMainMenuHost main_menu;
    GamePlayingHost playing;
    GameScoresHost scores;
    GameSetsHost sets;
    // The screens' hosts as the toolkit holds them, each converted from its adaptor here.
    MWinGame screens;
};
