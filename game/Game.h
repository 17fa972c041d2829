#pragma once
// Game: the one object that owns the game components. Program creates one after the settings and
// texts are read; it creates its components in a fixed binding order (later constructors reach
// earlier components through the getters) and deletes them in exactly the reverse order. It holds
// the state byte that says what the player is doing, carries the device steps (every texture,
// font and picture of the game is created and released with the device objects), divides each
// frame's tick, render and input between the screens and the table (GameFrame.cpp), and loads,
// leaves and resumes the player (GamePlayer.cpp).
//
// The game is seen by the screens as KivGame, by the scores and statistics as ScoresHost and by
// the boards as SetsHost; the rules engine, the card code and the card-move animations see it as
// GenServices through GameServices (GameServices.h), which hands out each component through the
// small interface the engine calls of it.

#include <memory>

#include "engine/core/EngProgram.h"
#include "screens/options/Sets.h"
#include "screens/players/KivGame.h"
#include "screens/players/ScoresServices.h"

class Program;
class Cards;
class LoadCards;
class KivCards;
class GenClass;
class Sets;
struct _UserOptions;
struct _ResolutionSettings;
struct DecksLoadedState;
class Anim;
class AnimPlayer;
class AnimGameOver;
class GameTime;
class GameMenu;
class Sound;
class Effects;
class Tutorials;
class TutPlay;
class TutorialsGameHost;
class Misc;
class Viewport;
class Videos;
class Stats;
class MWin;
class Score;
class UserClass;
struct _UserInfo;
class Cameras;
class EngFont;
class EngTexture;
class EngPicture;
class KivScreens;
class GameServices;
class ScoreRulesGen;

// The game state byte.
enum : EngUInt8
{
    GAME_STATE_CHOOSING_PLAYER = 1,
    GAME_STATE_MAIN_MENU = 2,
    GAME_STATE_PLAYING = 3,
    GAME_STATE_DECK_CHOOSER = 4,
    GAME_STATE_DECK_DESIGNER = 5,
    GAME_STATE_CONSTRUCTED = 255,
};

// The number of components the Game creates, in their creation order.
#define GAME_NUM_COMPONENTS 25

class Game : public KivGame, public ScoresHost, public SetsHost
{
public:
    // Creates every component in the binding order (program may be null in tests).
    Game(Program *program, const char *name, char flag);
    ~Game() override;
    Game(const Game &) = delete;
    Game &operator=(const Game &) = delete;

    // --- Components ---
    Cards *GetCards() { return m_cards; }
    LoadCards *GetLoadCards() { return m_load_cards; }
    KivCards *GetKivCards() { return m_kiv_cards; }
    GenClass *GetGenClass() override { return m_gen; }
    Sets *GetSets() { return m_sets; }
    // The current player's options; fatal when there is no player record.
    _UserOptions *GetUserOptions() override;
    // The start-up settings record.
    _ResolutionSettings *GetResolutionSettings() override;
    DecksLoadedState *GetDecksLoadedState() { return m_decks_in_use; }
    DecksLoadedState *GetDecksInUse() { return m_decks_in_use; }
    Anim *GetAnim() { return m_anim; }
    AnimPlayer *GetAnimPlayer() { return m_anim_player; }
    AnimGameOver *GetAnimGameOver() { return m_anim_game_over; }
    GameTime *GetGameTime() { return m_game_time; }
    GameMenu *GetGameMenu() { return m_game_menu; }
    Stats *GetStats() { return m_stats; }
    Sound *GetSound() { return m_sound; }
    Effects *GetEffects() { return m_effects; }
    Tutorials *GetTutorials() { return m_tutorials; }
    TutPlay *GetTutPlay() { return m_tut_play; }
    Misc *GetMisc() { return m_misc; }
    Viewport *GetViewport() { return m_viewport; }
    Videos *GetVideos() { return m_videos; }
    MWin *GetMWin() override { return m_mwin; }
    KivScreens *GetScreens() { return m_screens; }
    Score *GetScore() { return m_score; }
    UserClass *GetUserClass() override { return m_user; }
    // The player's record; fatal when there is no player record.
    _UserInfo *GetUserInfo() override;
    Cameras *GetCameras() { return m_cameras; }
    // The rules engine's, the card code's and the animations' view of the game.
    GameServices *GetServices() { return m_services.get(); }
    Program *GetProgram() { return m_program; }
    const char *GetName() const { return m_name; }
    // The state of the game application (GAME_STATE_*).
    int GetGameState() override { return m_state; }
    void SetGameState(int state) override { m_state = (EngUInt8)state; }
    // The game's main font; may be null.
    EngFont *GetFont() { return m_font; }
    // The pointer in window pixels and in the 640 x 480 virtual screen.
    void GetPointer(float *x, float *y) const;
    void GetVirtualPointer(float *x, float *y) const;
    // True when a player's record is loaded.
    bool IsUserLoaded() override;

    // --- What the program's callbacks forward ---
    char Init();
    char Post3dInit();
    char CreateGraphics();
    void DestroyGraphics();
    void Tick();
    void Render();
    char Input(_EngDesktopInputType type, EngInputParm1 parm1, EngInputParm2 parm2);
    void WindowActivated(char active);
    void WindowModeChanged();
    // Saves the game in progress, the player and the settings before the device goes.
    void WindowClosing();
    // Frees what must go before the Game is deleted (texts, toolkit objects, font, sounds).
    void PreDestroy();

    // --- Device objects (Game.cpp) ---
    char CreateMenuGraphics() override;
    void DestroyMenuGraphics() override;
    bool HasMenuGraphics() const { return m_menu_bg_picture != nullptr; }
    char CreateFontA();
    void DestroyFont();
    // 0: near 10, far 300; any other value 0.001 and 1000; negative: the previous call's value.
    void SetNearFarPlanes(signed char flag);
    void SetupClearColour(char flag) override;
    void UpdateLightsAndBoard();
    void UpdateCameraLightsAndBoard() override;
    void ResetAfterDeviceChange();
    void SetCardSoundsFromOptions() override;
    char IsHideMenuOn();
    void LogResolution();
    void HelpDone();

    // --- Frame (GameFrame.cpp) ---
    // Notes in the log a change of the screen shown or of the game state.
    void NoteScreenAndState();
    char TickPlaying();
    // How long (seconds) the loop may rest once the picture has stood still: 0 while anything
    // runs that changes it by itself or by a count of frames (card animations, bursts, the
    // celebration, a playback, a tutorial, cards held, the menu backdrop's animation, the HUD's
    // fades and hover); otherwise until the clock's next second or the HUD's next reading, at most
    // GAME_IDLE_REST_MAX so that what screens poll (replies, timers) is seen soon.
    double IdleRestTime();
    char TickWithScreen();
    void RenderWithScreen();
    void RenderPlayingOrBackground();
    void RenderScene(char board_only);

    // --- The frame order and the landed move (GameFrame.cpp) ---
    // One frame of the table: each moving part ticked once, in the order written there; the
    // clock and the tutorials only while a game is played without a screen over it.
    void TickTable(char playing);
    // --- The options module's screens (KivGame) ---
    void SetCameraView(int n) override;
    void ResetCameraToDefault(int n) override;
    void OpenWebAddress(const char *address) override;
    void RenderMenuBackground();
    void RenderBoardBackground(char keep);
    void MouseMoved(float x, float y, char flag);
    char MouseButtonPressed(int button, char pressed, char flag);
    char KeyPressed(int key);
    void SaveState(char save_game, char unload_user);
    void SetCursorSpeedIfNeeded();
    void RestoreCursorSpeed() override;
    // True when a screen of the toolkit is shown.
    bool IsScreenShown();

    // --- Option pages (KivGame) ---
    void SaveDisplaySettings() override;
    void WriteDisplaySettingsFile() override;
    void UpdateCardSpeedFromOptions() override;
    bool IsCountedGameInProgress() override;
    void SetSoundVolumes() override;
    void PlaySoundSlot(int slot) override;
    double GetTimeNow() override;
    void SetBatteryGauge(bool horizontal, float x, float y, float w, float h, float alpha) override;
    void PollBatteryNow() override;
    float GetGameVersion() override;
    // --- Deck screens ---
    CardsHost *GetCardsHost() override;
    char GetPlatformLetter() override;
    const char *GetProgramIdName() override;

    // --- Game-over screen (GameKiv.cpp) ---
    bool IsCelebrationShowing() override;
    void PlayEndGameMusic() override;
    void StopEndGameMusic() override;
    void TickGameMenuKeys() override;

    // --- Player (GamePlayer.cpp) ---
    void AfterUserLoaded(char new_player, char unload_sounds_only) override;
    char CreateUserGraphics();
    signed char CreateUserGraphicsPart(int step, char flag);
    void ReleaseUserGraphics();
    void AfterUserGraphics();
    void SetUserEndState();
    void RestoreUserEndState();
    void UnloadCurrentUser();
    static void GameSelectCountryAgainCB_Static(MWin *mwin, char result, void *game);
    static void GameAfterCountrySelectedAgainCB_Static(void *game);

    // --- KivGame: the screens' services (GameKiv.cpp) ---
    Score *GetScoresTables() override { return m_score; }
    Stats *GetPlayerStats() override { return m_stats; }
    void EndScreens() override;
    void LeaveScreen() override;
    void ClearEscapeKey() override;
    const char *GetMainProgramName() override;
    const char *GetLastPlayerName() override;
    void SetSettingsLanguage(const char *languageName) override;
    const char *GetModulesItemFilename(int item) override;
    int GetModulesSetupByte(int offset) override;
    bool IsInternetUseAllowed(char ask) override;
    _UserSingleGameOptions *GetGameOptionsForCurrentGame() override;
    void SaveAndUnloadCurrentUser() override;
    void SaveState() override;
    void SaveStateWithoutGame() override;
    void MainContinueGame() override;
    void MainNewGameCommand(int kind) override;
    const char *GetCurrentGameDisplayName() override;
    bool HasSavedGame() override;
    void EndCurrentGame() override;
    void AddCurrentGameToStats(char won, char lost) override;
    void PrepareTableForPlay() override;
    void AfterGameStarted() override;
    void UpdateDeckColoursForCurrentGame() override;
    void ClearForcedCardFaces() override;
    void SetupPreviewCamera() override;
    void MenuUndo() override;
    void MenuRedo() override;
    void MenuChangeAutoplay() override;
    void MenuNewGame() override;
    void MenuShowOptions() override;
    void MenuShowHelp() override;
    void MenuShowScores() override;
    bool MenuReturnToMainMenu(int reason) override;
    char MoveToNextAutoplayLevel(char *message, int size) override;
    void ShowInGameMenu() override;
    void ShowMenuButton(char show) override;
    void FlagUndoCheatPopup() override;
    bool IsAnimOn() override;
    void PauseGameTime(char cardsFaceDown) override;
    void ResumeGameTime() override;
    void ResetGameTime() override;
    void ResumeGameTimeFromOptions() override;
    const char *GetGameClockText() override;
    void UpdateGameClockText(char force) override;
    const char *FormatGameTime(unsigned tenths, char with_tenths) override;
    void ResetCurrentScore() override;
    const char *GetScoreText() override;
    void ClearLastAddedScore() override;
    void ResetGameOverState(char newGame) override;
    double GetGameOverResetTime() override;
    void StopTutorials() override;
    void RestartTutorialsIfOn() override;
    char AreTutorialsOn() override;
    bool TutorialAllowsGameInput() override;
    bool TutorialIsAvailableForCurrentGame(char withVideos) override;
    bool HasTutorialScriptForCurrentGame() override;
    int GetTutorialVideoTypeForCurrentGame() override;
    void ShowTutorialVideo() override;
    void SetTutorialStartRequest(int request) override;
    int GetPlaybackStartedFrom() override;
    void StopPlayback() override;
    void EndVideoPlayback() override;
    // The video screens.
    VideoPlayback *GetVideoPlayback() override;
    Videos *GetVideosList() override { return m_videos; }
    int GetNumBoards() override;
    void ApplySelectedBoard() override;
    void RenderBoard() override;
    EngTexture *GetScoreBackground() override { return m_score_bg; }
    void DrawPlatformIcon(char platform, const _Dimension *area, float alpha) override;
    void CreateTitleGraphics() override;
    EngTexture *GetTitleTexture(int face) override;
    void ReleaseTitleGraphics() override;
    bool IsSplashOn() override;
    bool StartPlayerSplash(float x, float y, float w, float h) override;
    void SetSplashFullyShown() override;
    void TickSplash() override;
    void RenderSplash() override;
    void CreateSplashGraphics() override;
    void GoOnline(const char *message) override;
    bool SetupOtherGames() override;
    const char *GetProductDisplayName() override;

    // --- UserGame (GameHosts.cpp) ---
    int GetNumFullListGames() override;
    const _FullGameListEntry *GetFullListGame(int fullNum) override;
    int GetFullListGameNumFromGameCode(const char *code) override;
    int GetCurrentGameNum() override;
    int GetNumCurrentGames() override;
    int GetFullListGameNumFromGameNum(int num) override;
    void DeleteAllSavedGames() override;
    void DeleteUsersScoresForAllGames() override;
    void DeleteStatsFile() override;
    void SaveSettingsWithLastPlayer(const char *name) override;
    void SaveSettingsMarkedUnfinished() override;
    void EndSplash() override;
    void SetOptionSubRecordDefaults(_UserOptions *options) override;

    // --- ScoresHost (GameHosts.cpp) ---
    const char *UserName() override;
    unsigned UserId() override;
    const char *UserCountryCode() override;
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
    bool CanShowPopup() override;
    void ShowPopup(const char *title, const char *text, double close_after_seconds) override;
    void ShowWaitMessage(const char *text) override;
    void AskYesNo(const char *text, std::function<void(char answer)> answered) override;
    _ResolutionSettings *ResolutionSettings() override;

    // --- SetsHost (GameHosts.cpp) ---
    _SetsOptions *GetBoardOptions() override;

    // The names of the components in their creation order.
    static const char *const component_names[GAME_NUM_COMPONENTS];

private:
    void DeleteComponents();

    // 1-3
    Program *m_program = nullptr;
    char m_name[16] = {};
    char m_flag = 0;
    // 4-28
    UserClass *m_user = nullptr;
    EngFont *m_font = nullptr;
    MWin *m_mwin = nullptr;
    KivScreens *m_screens = nullptr;
    Cards *m_cards = nullptr;
    LoadCards *m_load_cards = nullptr;
    Cameras *m_cameras = nullptr;
    Sets *m_sets = nullptr;
    DecksLoadedState *m_decks_in_use = nullptr;
    GenClass *m_gen = nullptr;
    KivCards *m_kiv_cards = nullptr;
    GameMenu *m_game_menu = nullptr;
    GameTime *m_game_time = nullptr;
    Tutorials *m_tutorials = nullptr;
    TutPlay *m_tut_play = nullptr;
    std::unique_ptr<TutorialsGameHost> m_tutorials_host;
    Score *m_score = nullptr;
    Stats *m_stats = nullptr;
    Misc *m_misc = nullptr;
    Effects *m_effects = nullptr;
    Anim *m_anim = nullptr;
    AnimGameOver *m_anim_game_over = nullptr;
    AnimPlayer *m_anim_player = nullptr;
    Viewport *m_viewport = nullptr;
    Videos *m_videos = nullptr;
    Sound *m_sound = nullptr;
    // 29-36
    EngUInt8 m_state = GAME_STATE_CONSTRUCTED;
    float m_touch_values[2] = {};
    float m_pointer_rotated[2] = {};
    float m_pointer[2] = {};
    // The press in the menu corner opened the in-game column; its release is swallowed so it
    // never reaches the column's button that now lies under the pointer.
    bool m_swallow_release = false;
    EngUInt8 m_option_mark = 0;
    float m_option_mark_value = 0;
    EngUInt8 m_deck_generation_pending = 0;
    EngUInt8 m_cursor_speed_changed = 0;
    int m_saved_cursor_speed = 0;
    // 40-43
    EngTexture *m_score_bg = nullptr;
    EngTexture *m_strips[2] = {};
    EngTexture *m_menu_bg_texture = nullptr;
    EngPicture *m_menu_bg_picture = nullptr;
    // The score text of the HUD.
    char m_score_text[32] = {};
    // The screen (0 none) and the game state last noted in the log.
    unsigned m_noted_screen = 0;
    EngUInt8 m_noted_state = GAME_STATE_CONSTRUCTED;
    // The first frame after the device objects were created is noted in the log once it has been
    // presented: the next tick after its render (the present of a frame may take long, as when
    // the graphics driver first prepares its drawing states).
    bool m_first_frame_pending = false;
    bool m_first_frame_rendered = false;

    // The interfaces the rules engine and the scores read the game through.
    std::unique_ptr<GameServices> m_services;
    std::unique_ptr<ScoreRulesGen> m_score_rules;
};
