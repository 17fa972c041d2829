#pragma once
// AnimPlayer: replays recorded games (".rec" files, game/RecordedGame.h). It re-deals the
// recorded game with the recorded seed and feeds each recorded pointer move and button event
// to the rules engine after its recorded delay, so the cards move as they did when the game was
// recorded; captions show in a box below the table. Recordings are only read.

#include <string>
#include <vector>

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"
#include "game/RecordedGame.h"
#include "game/TutorialTextBox.h"
#include "rules/GenServices.h"
#include "screens/extras/VideosPlayback.h"

class Game;
class GenClass;
class MWinButton;
class EngTexture;

// Who started a playback.
enum _AnimPlayerFromWhere
{
    ANIMPLAYER_FROM_NOT_SET = 0,
    ANIMPLAYER_FROM_VIDEOS_SCREEN = 1,
    ANIMPLAYER_FROM_MAIN_MENU = 2,
};

// What the player needs of the game application beyond the rules engine's services.
class AnimPlayerHost
{
public:
    virtual ~AnimPlayerHost() = default;
    virtual GenServices *GetPlaybackServices() = 0;
    // Deals a game of the current list with a seed: with fromMenu the main menu's whole game
    // start (no screen switch), otherwise the deal alone.
    virtual void StartPlaybackGame(int position, unsigned seed, char fromMenu) = 0;
    // The game number the player's options hold.
    virtual int GetCurGameFromOptions() = 0;
    // Back to the main-menu state after a playback (state and clear colour).
    virtual void SetMainMenuStateAfterPlayback() = 0;
    // True when the toolkit is on and showing a screen.
    virtual char IsScreenShownForPlayback() = 0;
};

typedef VideoPlaybackStartCB AnimPlayerStartCB;

class AnimPlayer : public GenAnimPlayer, public VideoPlayback
{
public:
    explicit AnimPlayer(Game *game);
    // With a host of the caller's (tests); gen is required.
    AnimPlayer(AnimPlayerHost *host, GenClass *gen);
    ~AnimPlayer() override;
    AnimPlayer(const AnimPlayer &) = delete;
    AnimPlayer &operator=(const AnimPlayer &) = delete;

    // --- Video playback ---
    bool PlaybackVideoFromFile(const _VideoFileInfo *info, _AnimPlayerFromWhere from, AnimPlayerStartCB cb,
                               void *data);
    void EndVideoPlayback();
    _AnimPlayerFromWhere PlayingBackFromWhere(char complain);
    int GetStartedFrom() { return PlayingBackFromWhere(0); }
    bool IsSetupForVideo() const { return m_video_setup != 0; }

    // --- Files ---
    // Checks a file: version 5.0, every state type 0..6 and the exact size.
    bool IsFileOk(const char *path, char codeOut[5]);
    bool Load(const char *path);
    // The same from a file image (the file's bytes).
    bool LoadFromMemory(const std::vector<EngUInt8> &bytes);
    void FreeRecording();
    bool HasRecording() const { return m_loaded; }
    const char *GetRecordingsFolder(int dirType, char userFolder) override;
    bool WatchVideo(const _VideoFileInfo *info, VideoPlaybackStartCB startCB, void *data) override;
    // "<folder>/<name>[.rec]", valid until the next call; null on failure.
    const char *GetFilenameWithPath(const char *name, int dirType, char userFolder, char addExtension);
    // The data folder the tutorial and sample folders lie in (default "Data").
    static void SetDataFolder(const char *folder);

    // --- Playing ---
    bool Play(unsigned seed, char freeFirst, char tutorial);
    bool Stop();
    void StopPlayback();
    void RestartPlayback() override;
    // 0 nothing to do or paused, 1 running, 2 just finished.
    int TickPlayback(char timed);
    void Tick(char timed) { TickPlayback(timed); }
    char IsPlaying() override { return m_state != 0; }
    bool IsFinished() const { return m_state == 2; }
    bool IsRestarting() const { return m_restarting != 0; }
    bool TogglePause() override;
    bool IsPaused() const override { return m_paused != 0; }
    void SetAutoRestart(char on) { m_auto_restart = on ? 1 : 0; }
    bool GetAutoRestart() const { return m_auto_restart != 0; }
    void SetLoop(bool on) override { SetAutoRestart(on); }
    bool GetLoop() const override { return GetAutoRestart(); }
    int SetSpeed(int speed);
    int ChangeSpeed(signed char step) override;
    int GetSpeed() const override { return m_speed; }
    int GetMaxSpeed() const override { return 4; }
    const char *GetGameCodeOfCurrentRecording();
    unsigned GetSeedOfCurrentRecording();
    int GetLastStateIndex() const { return m_last_index; }
    int GetNumStates() const { return m_loaded ? (int)m_states.size() : 0; }
    const char *GetCaption() const { return m_caption; }
    float GetCaptionOpacity() const { return m_caption_opacity; }
    double GetReplayedTime() const { return m_replayed_time; }

    // How long (1/100 s) a recorded delay waits before state n at a speed; exposed for tests.
    static int WaitHundredths(int delay, int stateIndex, int speed);

    // --- Viewport and drawing ---
    void SetViewportFromButton(MWinButton *title, MWinButton *view, float ix, float iy) override;
    void UpdateViewportFromButton();
    void ApplyViewport();
    void RestoreFullScreenViewport();
    const _Dimension &GetViewport() const { return m_viewport; }
    void RenderCaption();
    void RenderPointer();
    void Render() { RenderPointer(); }
    void ShowTutorialTitle();
    // The player's own pointer events while a playback exists: swallowed.
    void PointerEvent() {}

private:
    int DoTick(char timed);
    bool RunState(int n);
    void PlaybackText(const char *token);
    void ApplyCardSpeed();
    GenServices *Services();

    Game *m_game = nullptr;
    AnimPlayerHost *m_host = nullptr;
    bool m_own_host = false;
    GenClass *m_gen = nullptr;

    bool m_loaded = false;
    _AnimPlayerRecording m_header{};
    std::vector<_AnimPlayerAnim> m_states;

    EngUInt8 m_state = 0; // 0 idle, 1 playing, 2 finished
    EngUInt8 m_paused = 0;
    EngUInt8 m_auto_restart = 0;
    EngUInt8 m_restarting = 0;
    double m_restart_time = 0;
    int m_speed = 2;
    double m_start_time = 0, m_last_state_time = 0, m_replayed_time = 0;
    char m_tutorial = 0;
    int m_last_index = -1;
    char m_caption[128] = {};
    double m_caption_hide_time = 0;
    float m_caption_opacity = 0;

    EngUInt8 m_video_setup = 0;
    _AnimPlayerFromWhere m_from = ANIMPLAYER_FROM_NOT_SET;
    char m_silent = 0;
    int m_saved_autoplay = 255;
    float m_card_speed = 12;
    std::string m_file_path;
    int m_file_dir_type = -1;
    EngUInt8 m_saved_options[3] = {};

    // The caption box and the pointer marker.
    TutorialTextBox m_box;
    _Dimension m_viewport{0, 0, 640, 480};
    MWinButton *m_title_button = nullptr;
    MWinButton *m_view_button = nullptr;
    float m_inset_x = 0, m_inset_y = 0;
    char m_path[640] = {};
    char m_code[5] = {};
};
