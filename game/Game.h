#pragma once
// Game: the one object that owns the game components. Program creates one after the settings and
// texts are read; it creates its components in a fixed binding order (later constructors reach
// earlier components through the getters) and deletes them in exactly the reverse order. It holds
// the state byte that says what the player is doing, carries the device steps (every texture,
// font and picture of the game is created and released with the device objects), divides each
// frame's tick, render and input between the screens and the table (GameFrame.cpp), and loads,
// leaves and resumes the player (GamePlayer.cpp).
//
// Each library of screens sees the game through the host interfaces it declares (PlayersHost,
// OptionsHost, DeckScreensHost, ExtrasHost, MainMenuHost, InGameHost), which the game gives the
// toolkit as its MWinGame; the player's record sees it as UserGame, the scores and statistics as
// ScoresHost, the boards as SetsHost, the in-game menu and the HUD as PlayingHost. Each of those
// is a small adaptor of GameHosts.h that hands its calls to the components; the rules
// engine, the card code and the card-move animations see it as GenServices through GameServices
// (GameServices.h), which hands out each component through the small interface the engine calls
// of it.

#include <memory>

#include "engine/core/EngProgram.h"
#include "game/GameParts.h"
#include "records/GameIds.h"

class Program;
struct _UserOptions;
struct _ResolutionSettings;
struct _UserInfo;
class EngTexture;
class EngPicture;
class GameServices;
class ScoreRulesGen;
class MWinGame;
struct _UserSingleGameOptions;
struct GameHostSet;

// The number of components the Game creates, in their creation order.
#define GAME_NUM_COMPONENTS 25

class Game
{
public:
    // Creates every component in the binding order (program may be null in tests).
    Game(Program *program, const char *name, char flag);
    ~Game();
    Game(const Game &) = delete;
    Game &operator=(const Game &) = delete;

    // --- Components ---
    Cards *GetCards() { return m_parts.cards; }
    LoadCards *GetLoadCards() { return m_parts.load_cards; }
    KivCards *GetKivCards() { return m_parts.kiv_cards; }
    GenClass *GetGenClass() { return m_parts.gen; }
    Sets *GetSets() { return m_parts.sets; }
    // The current player's options; fatal when there is no player record.
    _UserOptions *GetUserOptions();
    // The start-up settings record.
    _ResolutionSettings *GetResolutionSettings();
    DecksLoadedState *GetDecksLoadedState() { return m_parts.decks_in_use; }
    Anim *GetAnim() { return m_parts.anim; }
    AnimPlayer *GetAnimPlayer() { return m_parts.anim_player; }
    AnimGameOver *GetAnimGameOver() { return m_parts.anim_game_over; }
    GameTime *GetGameTime() { return m_parts.game_time; }
    GameMenu *GetGameMenu() { return m_parts.game_menu; }
    Stats *GetStats() { return m_parts.stats; }
    Sound *GetSound() { return m_parts.sound; }
    Effects *GetEffects() { return m_parts.effects; }
    Tutorials *GetTutorials() { return m_parts.tutorials; }
    TutPlay *GetTutPlay() { return m_parts.tut_play; }
    Misc *GetMisc() { return m_parts.misc; }
    Viewport *GetViewport() { return m_parts.viewport; }
    Videos *GetVideos() { return m_parts.videos; }
    MWin *GetMWin() { return m_parts.mwin; }
    KivScreens *GetScreens() { return m_parts.screens; }
    Score *GetScore() { return m_parts.score; }
    UserClass *GetUserClass() { return m_parts.user; }
    // The player's record; fatal when there is no player record.
    _UserInfo *GetUserInfo();
    Cameras *GetCameras() { return m_parts.cameras; }
    // The rules engine's, the card code's and the animations' view of the game.
    GameServices *GetServices() { return m_services.get(); }
    Program *GetProgram() { return m_program; }
    const char *GetName() const { return m_name; }
    // The state of the game application (GAME_STATE_*).
    int GetGameState() { return m_state; }
    void SetGameState(int state) { m_state = (EngUInt8)state; }
    // The game's main font; may be null.
    EngFont *GetFont() { return m_parts.font; }
    // The pointer in window pixels and in the 640 x 480 virtual screen.
    void GetPointer(float *x, float *y) const;
    void GetVirtualPointer(float *x, float *y) const;
    // True when a player's record is loaded.
    bool IsUserLoaded();
    // The hosts the game gives the toolkit for the screens, and every host of the game.
    const MWinGame &GetHosts() const;
    GameHostSet &GetHostSet() { return *m_host_set; }
    // The score background texture every HUD box is drawn with; null while not loaded.
    EngTexture *GetScoreBackground() { return m_score_bg; }
    ScoreRulesGen *GetScoreRules() { return m_score_rules.get(); }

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
    // The player closes the window: true closes now. When a save fails the player is asked first
    // (try again, or close without saving): false, and the program closes after the answer.
    char CloseRequested();
    // The display is gone: saves the game in progress, the player and the settings from what the
    // game holds, without drawing, a screen change or anything else that reaches the display.
    void SaveWithoutDisplay();
    // Frees what must go before the Game is deleted (texts, toolkit objects, font, sounds).
    void PreDestroy();

    // --- Device objects (Game.cpp) ---
    char CreateMenuGraphics();
    void DestroyMenuGraphics();
    bool HasMenuGraphics() const { return m_menu_bg_picture != nullptr; }
    char CreateFontA();
    void DestroyFont();
    // 0: near 10, far 300; any other value 0.001 and 1000; negative: the previous call's value.
    void SetNearFarPlanes(signed char flag);
    void SetupClearColour(char flag);
    void UpdateLightsAndBoard();
    void UpdateCameraLightsAndBoard();
    void ResetAfterDeviceChange();
    // While on, the reset after a device change leaves the screen shown as it is: whoever asked
    // starts its screens itself after the reset (a player's loading going on to its menu).
    void SetScreenStartedAfterReset(bool on) { m_screen_started_after_reset = on; }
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
    // fades and hover); otherwise until the clock's next second, the HUD's next reading, a time the
    // toolkit named or the next look of the screen shown at what it polls (replies, files), at
    // most a second.
    double IdleRestTime();
    // Whether anything of the table runs on by itself or by a count of frames (what makes the
    // rest 0 before any time is asked).
    bool TableRunsOn();
    // The table's frame at a time named (the clock's second) with nothing else changed: the last
    // frame's calls up to the HUD kept, the HUD and what follows it made again. False when the
    // frame must be made whole.
    bool RenderTableFromKeptCalls();
    // What the table's frame draws after the scene: the HUD, the tutorials' texts, the playback's
    // caption.
    void RenderSceneOverlays(bool playback);
    char TickWithScreen();
    void RenderWithScreen();
    void RenderPlayingOrBackground();
    void RenderScene(char board_only);

    // --- The frame order (GameFrame.cpp) ---
    // One frame of the table: each moving part ticked once, in the order written there; the
    // clock and the tutorials only while a game is played without a screen over it.
    void TickTable(char playing);

    void RenderMenuBackground();
    void RenderBoardBackground(char keep);
    void MouseMoved(float x, float y, char flag);
    char MouseButtonPressed(int button, char pressed, char flag);
    char KeyPressed(int key);
    void SaveState(char save_game, char unload_user);
    void SetCursorSpeedIfNeeded();
    void RestoreCursorSpeed();
    // True when a screen of the toolkit is shown.
    bool IsScreenShown();

    // --- Player (GamePlayer.cpp) ---
    char CreateUserGraphics();
    signed char CreateUserGraphicsPart(int step, char flag);
    void ReleaseUserGraphics();
    void AfterUserGraphics();
    void SetUserEndState();
    // The player's end state from the game's state and screen now, or the main menu's.
    void RecordUserEndState(bool main_menu);
    void RestoreUserEndState();
    // The screen the player's end state shows again at its loading (0: none, the screen shown stays).
    unsigned EndStateScreen();
    void UnloadCurrentUser();
    static void GameSelectCountryAgainCB_Static(MWin *mwin, char result, void *game);
    static void GameAfterCountrySelectedAgainCB_Static(void *game);

    // --- What both the hosts and the game's own parts ask (GameScreenHosts.cpp, GameHosts.cpp) ---
    void LeaveScreen();
    const char *GetMainProgramName();
    _UserSingleGameOptions *GetGameOptionsForCurrentGame();
    void SaveState();
    void EndCurrentGame();
    void MenuNewGame();
    bool MenuReturnToMainMenu(int reason);
    void ShowInGameMenu();
    const char *GetProductDisplayName();
    int GetCurrentGameNum();

    // The names of the components in their creation order.
    static const char *const component_names[GAME_NUM_COMPONENTS];

private:
    void DeleteComponents();
    // The saves of a close, the player kept loaded; the reports of what failed gather.
    void SaveBeforeClosing();
    static void AfterFailedCloseSaveCB(MWin *mwin, char result, void *game);
    // The close's question is up; the player chose to close without saving.
    bool m_close_asked = false;
    bool m_close_unsaved = false;

    // 1-3
    Program *m_program = nullptr;
    char m_name[16] = {};
    char m_flag = 0;
    // 4-28: the components.
    GameParts m_parts;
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
    // The screen (0 none) and the game state last noted in the log.
    unsigned m_noted_screen = 0;
    EngUInt8 m_noted_state = GAME_STATE_CONSTRUCTED;
    // The first frame after the device objects were created is noted in the log once it has been
    // presented: the next tick after its render (the present of a frame may take long, as when
    // the graphics driver first prepares its drawing states).
    bool m_first_frame_pending = false;
    bool m_first_frame_rendered = false;
    bool m_screen_started_after_reset = false;

    // The interfaces the rules engine and the scores read the game through.
    std::unique_ptr<GameServices> m_services;
    std::unique_ptr<ScoreRulesGen> m_score_rules;
    // The hosts (GameHosts.h), made before every component.
    std::unique_ptr<GameHostSet> m_host_set;
};
