/*
 * Stubs out the services a screen calls, so screen code can run in a test without the game behind
 * it. No fake stores anything: commands have empty bodies and getters return fixed values, so a
 * setter has no effect on a later getter. The combined class inherits every fake and, while being
 * constructed, enters itself in an MWinGame table once per interface. Calls made through that
 * table are virtual, so they reach whatever a test's derived class overrides. The table refers
 * back to the object, which therefore has to outlive its users.
 */
#pragma once
// The game's hosts as the screens see them, one fake per host, each answering as a game with
// nothing loaded does (no player, no game, nothing shown, nothing running). FakeScreenHosts is all
// of them in one object, which hands the toolkit each host through Hosts(); a test derives its own
// fake from it (or from the one host it needs) and overrides only what it checks or records.
#include "mwin/MWinGame.h"
#include "screens/players/UserGame.h"
#include "screens/players/PlayersHost.h"
#include "screens/options/OptionsHost.h"
#include "screens/decks/DeckScreensHost.h"
#include "screens/extras/ExtrasHost.h"
#include "screens/main/MainMenuHost.h"
#include "screens/main/InGameHost.h"

// The list is empty in a consistent way: its count is 0 and any index gives null. A test that
// raises GetNumFullListGames must also override GetFullListGame, or a loop over the list gets null
// entries.
class FakeUserGame : public UserGame
{
public:
    int GetNumFullListGames() override { return 0; }
    const _FullGameListEntry *GetFullListGame(int) override { return nullptr; }
    // Returns 0 for a known, unknown or null code alike, so the result cannot show whether a
    // lookup matched. With the default empty list, passing that 0 to GetFullListGame gives null.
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
};

// Pointer getters here return null, so a test whose screen reads a player, options or scores must
// supply its own objects and keep ownership of them.
class FakePlayersHost : public PlayersHost
{
public:
    UserClass *GetUserClass() override { return nullptr; }
    MWin *GetMWin() override { return nullptr; }
    Score *GetScoresTables() override { return nullptr; }
    Stats *GetPlayerStats() override { return nullptr; }
    // Stays 0 even after SetGameState, which belongs to FakeDeckScreensHost and discards its
    // argument. A test that needs the state to round-trip has to override both, for example in a
    // class derived from FakeScreenHosts.
    int GetGameState() override { return 0; }
    void LeaveScreen() override {}
    // An empty string rather than null, so text code can measure or copy the result.
    // GetModulesItemFilename differs and returns null.
    const char *GetLastPlayerName() override { return ""; }
    void SetSettingsLanguage(const char *) override {}
    const char *GetModulesItemFilename(int) override { return nullptr; }
    int GetModulesSetupByte(int) override { return 0; }
    bool IsInternetUseAllowed(char) override { return false; }
    _UserOptions *GetUserOptions() override { return nullptr; }
    _UserInfo *GetUserInfo() override { return nullptr; }
    _UserSingleGameOptions *GetGameOptionsForCurrentGame() override { return nullptr; }
    void AfterUserLoaded(char, char) override {}
    void SaveStateWithoutGame() override {}
    const char *GetCurrentGameDisplayName() override { return ""; }
    bool HasSavedGame() override { return false; }
    void EndCurrentGame() override {}
    void MenuNewGame() override {}
    void ResetCurrentScore() override {}
    const char *FormatGameTime(unsigned, char) override { return ""; }
    void DrawPlatformIcon(char, const _Dimension *, float) override {}
    bool IsSplashOn() override { return false; }
    // Reports that no splash was started, which agrees with IsSplashOn. A test of the splash path
    // should change both answers together.
    bool StartPlayerSplash(float, float, float, float) override { return false; }
    void SetSplashFullyShown() override {}
    void TickSplash() override {}
    void RenderSplash() override {}
    void CreateSplashGraphics() override {}
};

class FakeOptionsHost : public OptionsHost
{
public:
    GenClass *GetGenClass() override { return nullptr; }
    Sets *GetSets() override { return nullptr; }
    _ResolutionSettings *GetResolutionSettings() override { return nullptr; }
    bool MenuReturnToMainMenu(int) override { return false; }
    bool IsCountedGameInProgress() override { return false; }
    void SaveDisplaySettings() override {}
    void WriteDisplaySettingsFile() override {}
    void UpdateCameraLightsAndBoard() override {}
    void SetupClearColour(char) override {}
    void SetCameraView(int) override {}
    void ResetCameraToDefault(int) override {}
    void UpdateLightsAndBoard() override {}
    void RenderScene(char) override {}
    void PauseGameTime(char) override {}
    void ResumeGameTime() override {}
    void UpdateGameClockText(char) override {}
    // The clock stands still: two readings differ by 0 - 0 = 0, so anything waiting for time to
    // pass needs an override that advances.
    double GetTimeNow() override { return 0; }
    void SetCursorSpeedIfNeeded() override {}
    void RestoreCursorSpeed() override {}
    void UpdateCardSpeedFromOptions() override {}
    void SetSoundVolumes() override {}
    void PlaySoundSlot(int) override {}
    void SetCardSoundsFromOptions() override {}
    void SetBatteryGauge(bool, float, float, float, float, float) override {}
    void PollBatteryNow() override {}
    float GetGameVersion() override { return 0; }
    // One of the few answers with real content; FakeKivGame returns the same text, so tests that
    // compare it should agree whichever fake they use.
    const char *GetProductDisplayName() override { return "Corvella Solitaire"; }
    void OpenWebAddress(const char *) override {}
};

class FakeDeckScreensHost : public DeckScreensHost
{
public:
    CardsHost *GetCardsHost() override { return nullptr; }
    void SetGameState(int) override {}
    char GetPlatformLetter() override { return 'W'; }
    const char *GetProgramIdName() override { return ""; }
    const char *GetMainProgramName() override { return ""; }
};

class FakeExtrasHost : public ExtrasHost
{
public:
    VideoPlayback *GetVideoPlayback() override { return nullptr; }
    Videos *GetVideosList() override { return nullptr; }
};

class FakeMainMenuHost : public MainMenuHost
{
public:
    void MainContinueGame() override {}
    void MainNewGameCommand(int) override {}
    void AddCurrentGameToStats(char, char) override {}
    void PrepareTableForPlay() override {}
    void AfterGameStarted() override {}
    void UpdateDeckColoursForCurrentGame() override {}
    void ClearForcedCardFaces() override {}
    void ResetGameTime() override {}
    void ResumeGameTimeFromOptions() override {}
    void ClearLastAddedScore() override {}
    void StopPlayback() override {}
    void SaveAndUnloadCurrentUser() override {}
    void SaveState() override {}
    void SetupPreviewCamera() override {}
    void RenderBoard() override {}
    // Zero here and false from SetupOtherGames are fixed answers, so a test of the branch taken on
    // a nonzero result must override them.
    char CreateMenuGraphics() override { return 0; }
    void DestroyMenuGraphics() override {}
    void CreateTitleGraphics() override {}
    EngTexture *GetTitleTexture(int) override { return nullptr; }
    void ReleaseTitleGraphics() override {}
    void GoOnline(const char *) override {}
    bool SetupOtherGames() override { return false; }
};

class FakeInGameHost : public InGameHost
{
public:
    void MenuUndo() override {}
    void MenuRedo() override {}
    void MenuChangeAutoplay() override {}
    void MenuShowOptions() override {}
    void MenuShowHelp() override {}
    void MenuShowScores() override {}
    void ShowMenuButton(char) override {}
    bool IsAnimOn() override { return false; }
    void ClearEscapeKey() override {}
    void TickGameMenuKeys() override {}
    void RestartTutorialsIfOn() override {}
    char AreTutorialsOn() override { return 0; }
    // Answers false even though AreTutorialsOn returns 0, so a test whose screen asks this before
    // taking input has to override it.
    bool TutorialAllowsGameInput() override { return false; }
    bool TutorialIsAvailableForCurrentGame(char) override { return false; }
    bool HasTutorialScriptForCurrentGame() override { return false; }
    int GetTutorialVideoTypeForCurrentGame() override { return 0; }
    void ShowTutorialVideo() override {}
    void SetTutorialStartRequest(int) override {}
    bool IsCelebrationShowing() override { return false; }
    void PlayEndGameMusic() override {}
    void StopEndGameMusic() override {}
};

// No method name occurs in two of these bases, so a derived test can override or call any of them
// without naming the base.
class FakeScreenHosts : public FakeUserGame,
                        public FakePlayersHost,
                        public FakeOptionsHost,
                        public FakeDeckScreensHost,
                        public FakeExtrasHost,
                        public FakeMainMenuHost,
                        public FakeInGameHost
{
public:
    FakeScreenHosts()
    {
        // The interface is named in each Add because `this` alone has the type FakeScreenHosts.
        // Each base sits at its own address inside the object, so the conversion to the named
        // interface matters. A new host needs both a base class above and an Add here.
        m_hosts.Add<UserGame>(this)
            .Add<PlayersHost>(this)
            .Add<OptionsHost>(this)
            .Add<DeckScreensHost>(this)
            .Add<ExtrasHost>(this)
            .Add<MainMenuHost>(this)
            .Add<InGameHost>(this);
    }
    // The table is filled with this object's own address, so a copied table would still lead to
    // the source object. Deleting the copy operations also leaves the class without implicit
    // moves.
    FakeScreenHosts(const FakeScreenHosts &) = delete;
    FakeScreenHosts &operator=(const FakeScreenHosts &) = delete;
    ~FakeScreenHosts() override = default;

    // Every host of this object, as a game gives them to the toolkit.
    const MWinGame &Hosts() const { return m_hosts; }

private:
    // Destroyed before the base fakes, as members are, so the hosts it refers to are still there
    // while it goes away.
    MWinGame m_hosts;
};
