#pragma once
// A game behind KivGame that answers every service with nothing; the tests of this folder
// derive their games from it and override what their screens use.

#include "screens/players/KivGame.h"

class OptionsStubGame : public KivGame
{
public:
    int GetNumFullListGames() override { return 0; }
    const _FullGameListEntry * GetFullListGame(int) override { return nullptr; }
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
    GenClass * GetGenClass() override { return nullptr; }
    UserClass * GetUserClass() override { return nullptr; }
    MWin * GetMWin() override { return nullptr; }
    void SetGameState(int) override {}
    void EndScreens() override {}
    int GetPlaybackStartedFrom() override { return 0; }
    void StopPlayback() override {}
    void EndVideoPlayback() override {}
    void StopTutorials() override {}
    void RestartTutorialsIfOn() override {}
    char AreTutorialsOn() override { return 0; }
    void ResetGameOverState(char) override {}
    double GetGameOverResetTime() override { return 0; }
    void ResetCurrentScore() override {}
    const char * GetScoreText() override { return nullptr; }
    void RestoreCursorSpeed() override {}
    void UpdateCameraLightsAndBoard() override {}
    void SetupClearColour(char) override {}
    void FlagUndoCheatPopup() override {}
    char MoveToNextAutoplayLevel(char *, int) override { return 0; }
    int GetNumBoards() override { return 0; }
    void ApplySelectedBoard() override {}
    void RenderBoard() override {}
    EngTexture * GetScoreBackground() override { return nullptr; }
    void PauseGameClock(char) override {}
    void ResumeGameClock() override {}
    const char * GetGameClockText() override { return nullptr; }
    void ResetGameClock() override {}
    void UpdateGameClockText(char) override {}
    void ShowInGameMenu() override {}
    void HideHudMenuButton() override {}
    int GetGameState() override { return 0; }
    void ClearEscapeKey() override {}
    void PauseGameTime(char) override {}
    void ResumeGameTime() override {}
    bool IsAnimOn() override { return false; }
    bool TutorialAllowsGameInput() override { return false; }
    bool TutorialIsAvailableForCurrentGame(char) override { return false; }
    bool TutorialHasScriptForCurrentGame() override { return false; }
    int TutorialVideoGetTypeForCurrentGame() override { return 0; }
    void TutorialVideoShow() override {}
    void TutorialSetStartRequest(int) override {}
    void ShowMenuButton(char) override {}
    void MenuUndo() override {}
    void MenuRedo() override {}
    void MenuChangeAutoplay() override {}
    void MenuNewGame() override {}
    void MenuShowOptions() override {}
    void MenuShowHelp() override {}
    void MenuShowScores() override {}
    bool MenuReturnToMainMenu(int) override { return false; }
    void MainContinueGame() override {}
    void MainNewGameCommand(int) override {}
    _UserOptions * GetUserOptions() override { return nullptr; }
    _UserInfo * GetUserInfo() override { return nullptr; }
    _UserSingleGameOptions * GetGameOptionsForCurrentGame() override { return nullptr; }
    const char * GetMainProgramName() override { return nullptr; }
    void AddCurrentGameToStats(char, char) override {}
    void ResetGameTime() override {}
    void ResumeGameTimeFromOptions() override {}
    void ClearLastAddedScore() override {}
    void SetTutorialStartRequest(int) override {}
    bool HasTutorialScriptForCurrentGame() override { return false; }
    int GetTutorialVideoTypeForCurrentGame() override { return 0; }
    void ShowTutorialVideo() override {}
    void PrepareTableForPlay() override {}
    void AfterGameStarted() override {}
    void UpdateDeckColoursForCurrentGame() override {}
    void ClearForcedCardFaces() override {}
    void SaveState() override {}
    void GoOnline(const char *) override {}
    bool SetupOtherGames() override { return false; }
    void SaveAndUnloadCurrentUser() override {}
    void CreateTitleGraphics() override {}
    EngTexture * GetTitleTexture(int) override { return nullptr; }
    void ReleaseTitleGraphics() override {}
    void SetupPreviewCamera() override {}
    const char * GetLastPlayerName() override { return nullptr; }
    void AfterUserLoaded(char, char) override {}
    void SetSettingsLanguage(const char *) override {}
    const char * GetModulesItemFilename(int) override { return nullptr; }
    int GetModulesSetupByte(int) override { return 0; }
    bool IsSplashOn() override { return false; }
    bool StartPlayerSplash(float, float, float, float) override { return false; }
    void SetSplashFullyShown() override {}
    void TickSplash() override {}
    void RenderSplash() override {}
    void CreateSplashGraphics() override {}
    Score * GetScoresTables() override { return nullptr; }
    Stats * GetPlayerStats() override { return nullptr; }
    const char * GetCurrentGameDisplayName() override { return nullptr; }
    bool HasSavedGame() override { return false; }
    bool IsInternetUseAllowed(char) override { return false; }
    void SaveStateWithoutGame() override {}
    void EndCurrentGame() override {}
    void DealNewGame() override {}
    void LeaveScreen() override {}
    const char * FormatGameTime(unsigned, char) override { return nullptr; }
    void DrawPlatformIcon(char, const _Dimension *, float) override {}
    _ResolutionSettings * GetResolutionSettings() override { return nullptr; }
    char CreateMenuGraphics() override { return 0; }
    void DestroyMenuGraphics() override {}
    void SaveDisplaySettings() override {}
    void WriteDisplaySettingsFile() override {}
    void SetCursorSpeedIfNeeded() override {}
    void UpdateCardSpeedFromOptions() override {}
    bool IsCountedGameInProgress() override { return false; }
    void SetSoundVolumes() override {}
    void PlaySoundSlot(int) override {}
    double GetTimeNow() override { return 0; }
    void SetBatteryGauge(bool, float, float, float, float, float) override {}
    void PollBatteryNow() override {}
    float GetGameVersion() override { return 0; }
};
