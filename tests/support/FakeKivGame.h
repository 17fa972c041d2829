/*
 * Puts the whole set of game services behind one stateless object, for screen code that takes a
 * single KivGame rather than a table of separate hosts. Commands and setters are empty, and
 * getters return constants, so the order of calls makes no difference until a test overrides
 * something. Most pointers come back null, while text getters mostly give an empty string that can
 * be read at once. Related answers agree with each other, so an override of one often calls for an
 * override of its partner.
 */
#pragma once
// FakeKivGame: the game as the screens see it, answering every service as a game with nothing
// loaded does (no player, no game, nothing shown, nothing running). A test derives its own fake
// from it and overrides only what it checks or records.
#include "screens/players/KivGame.h"

class FakeKivGame : public KivGame
{
public:
    // Null means there is no rules engine, so a screen that reads live cards needs a test-owned
    // GenClass returned from here.
    GenClass *GetGenClass() override { return nullptr; }
    UserClass *GetUserClass() override { return nullptr; }
    MWin *GetMWin() override { return nullptr; }
    Score *GetScoresTables() override { return nullptr; }
    Stats *GetPlayerStats() override { return nullptr; }
    // SetGameState below drops its argument, so this still gives 0 after SetGameState(3). Override
    // the pair with a shared field when a test follows state changes.
    int GetGameState() override { return 0; }
    void SetGameState(int) override {}
    void EndScreens() override {}
    void LeaveScreen() override {}
    void ClearEscapeKey() override {}
    const char *GetMainProgramName() override { return ""; }
    _ResolutionSettings *GetResolutionSettings() override { return nullptr; }
    const char *GetLastPlayerName() override { return ""; }
    void SetSettingsLanguage(const char *) override {}
    // Null, unlike the empty strings from the name getters, so code that uses the result as text
    // has to check it first.
    const char *GetModulesItemFilename(int) override { return nullptr; }
    int GetModulesSetupByte(int) override { return 0; }
    bool IsInternetUseAllowed(char) override { return false; }
    // The player's options, information and game options are separate getters, all null. A test
    // that supplies one still gets null from the other two.
    _UserOptions *GetUserOptions() override { return nullptr; }
    _UserInfo *GetUserInfo() override { return nullptr; }
    _UserSingleGameOptions *GetGameOptionsForCurrentGame() override { return nullptr; }
    void AfterUserLoaded(char, char) override {}
    void SaveAndUnloadCurrentUser() override {}
    void SaveState() override {}
    void SaveStateWithoutGame() override {}
    void RestoreCursorSpeed() override {}
    void MainContinueGame() override {}
    void MainNewGameCommand(int) override {}
    const char *GetCurrentGameDisplayName() override { return ""; }
    // Agrees with GetCurrentGameDisplayName being empty. To present a game that can be continued,
    // override both so the screen has a name to show.
    bool HasSavedGame() override { return false; }
    void EndCurrentGame() override {}
    void AddCurrentGameToStats(char, char) override {}
    void PrepareTableForPlay() override {}
    void AfterGameStarted() override {}
    void UpdateDeckColoursForCurrentGame() override {}
    void ClearForcedCardFaces() override {}
    void SetupPreviewCamera() override {}
    void MenuUndo() override {}
    void MenuRedo() override {}
    void MenuChangeAutoplay() override {}
    void MenuNewGame() override {}
    void MenuShowOptions() override {}
    void MenuShowHelp() override {}
    void MenuShowScores() override {}
    bool MenuReturnToMainMenu(int) override { return false; }
    // Returns 0 and leaves the char pointer's target unwritten, so a caller sees whatever it had
    // put there before the call.
    char MoveToNextAutoplayLevel(char *, int) override { return 0; }
    void ShowInGameMenu() override {}
    void ShowMenuButton(char) override {}
    void FlagUndoCheatPopup() override {}
    bool IsAnimOn() override { return false; }
    void PauseGameTime(char) override {}
    void ResumeGameTime() override {}
    void ResetGameTime() override {}
    void ResumeGameTimeFromOptions() override {}
    // UpdateGameClockText does nothing, so this text stays empty however often the clock is
    // refreshed.
    const char *GetGameClockText() override { return ""; }
    void UpdateGameClockText(char) override {}
    const char *FormatGameTime(unsigned, char) override { return ""; }
    void ResetCurrentScore() override {}
    const char *GetScoreText() override { return ""; }
    void ClearLastAddedScore() override {}
    void ResetGameOverState(char) override {}
    // Equal to the fixed GetTimeNow, so the time since the reset comes out as 0 - 0 = 0. A test of
    // a delay has to move at least one of them.
    double GetGameOverResetTime() override { return 0.0; }
    void StopTutorials() override {}
    void RestartTutorialsIfOn() override {}
    char AreTutorialsOn() override { return 0; }
    // False even with AreTutorialsOn at 0, so screens that ask this before accepting input stay
    // blocked until a test overrides it.
    bool TutorialAllowsGameInput() override { return false; }
    bool TutorialIsAvailableForCurrentGame(char) override { return false; }
    bool HasTutorialScriptForCurrentGame() override { return false; }
    int GetTutorialVideoTypeForCurrentGame() override { return 0; }
    void ShowTutorialVideo() override {}
    void SetTutorialStartRequest(int) override {}
    int GetPlaybackStartedFrom() override { return 0; }
    void StopPlayback() override {}
    void EndVideoPlayback() override {}
    void UpdateCameraLightsAndBoard() override {}
    void SetupClearColour(char) override {}
    // With no boards, a loop over them runs zero times. ApplySelectedBoard is empty, so a test
    // that checks board selection must record the call itself.
    int GetNumBoards() override { return 0; }
    void ApplySelectedBoard() override {}
    void RenderBoard() override {}
    EngTexture *GetScoreBackground() override { return nullptr; }
    void DrawPlatformIcon(char, const _Dimension *, float) override {}
    char CreateMenuGraphics() override { return 0; }
    void DestroyMenuGraphics() override {}
    void CreateTitleGraphics() override {}
    // Null for any index, and CreateTitleGraphics makes nothing to change that, so code that draws
    // the title needs its own texture from an override.
    EngTexture *GetTitleTexture(int) override { return nullptr; }
    void ReleaseTitleGraphics() override {}
    bool IsSplashOn() override { return false; }
    bool StartPlayerSplash(float, float, float, float) override { return false; }
    void SetSplashFullyShown() override {}
    void TickSplash() override {}
    void RenderSplash() override {}
    void CreateSplashGraphics() override {}
    void GoOnline(const char *) override {}
    bool SetupOtherGames() override { return false; }
    // Raising this count calls for a matching GetFullListGame, which otherwise returns null for
    // each index below the new count.
    int GetNumFullListGames() override { return 0; }
    const _FullGameListEntry *GetFullListGame(int) override { return nullptr; }
    // The same 0 for any code, found or not, so tests of code lookup need their own mapping.
    int GetFullListGameNumFromGameCode(const char *) override { return 0; }
    int GetCurrentGameNum() override { return 0; }
    int GetNumCurrentGames() override { return 0; }
    int GetFullListGameNumFromGameNum(int) override { return 0; }
    void DeleteAllSavedGames() override {}
    void DeleteUsersScoresForAllGames() override {}
    void DeleteStatsFile() override {}
    void SaveSettingsWithLastPlayer(const char *) override {}
    void SaveSettingsMarkedUnfinished() override {}
    void EndSplash() override {}
    void SetOptionSubRecordDefaults(_UserOptions *) override {}
    // Option pages
    void SaveDisplaySettings() override {}
    void WriteDisplaySettingsFile() override {}
    void SetCursorSpeedIfNeeded() override {}
    void UpdateCardSpeedFromOptions() override {}
    // Makes screens behave as though leaving costs no counted game. Override it to reach the
    // branch for a game in progress.
    bool IsCountedGameInProgress() override { return false; }
    void SetSoundVolumes() override {}
    void SetCardSoundsFromOptions() override {}
    void PlaySoundSlot(int) override {}
    double GetTimeNow() override { return 0; }
    void SetBatteryGauge(bool, float, float, float, float, float) override {}
    void PollBatteryNow() override {}
    float GetGameVersion() override { return 0; }
    // Game-over screen.
    bool IsCelebrationShowing() override { return false; }
    void PlayEndGameMusic() override {}
    void StopEndGameMusic() override {}
    void TickGameMenuKeys() override {}
    // Deck screens
    CardsHost *GetCardsHost() override { return nullptr; }
    // A fixed letter instead of zero, so code that branches on the platform follows the same path
    // on any machine running the tests.
    char GetPlatformLetter() override { return 'W'; }
    const char *GetProgramIdName() override { return ""; }
    // Boards, cameras, lights, system and features
    Sets *GetSets() override { return nullptr; }
    void SetCameraView(int) override {}
    void ResetCameraToDefault(int) override {}
    void UpdateLightsAndBoard() override {}
    void RenderScene(char) override {}
    void OpenWebAddress(const char *) override {}
    // --- Information and online extras ---
    const char *GetProductDisplayName() override { return "Corvella Solitaire"; }
};
