/*
 * Lets tests run the playing components against one shared state in place of the whole game. The
 * nested fakes and PlayingHostFake refer to the same PlayWorld: a call that is recorded adds a
 * line to calls, and some also change fields such as gameState, toolkitOn and screenShown, so that
 * a later question put to another fake gets a matching answer. A test sets the plain fields to
 * choose those answers, lets the component act, and then looks through calls. The lines are
 * compared as text, so rewording one here means changing the tests that look for it.
 */
#pragma once
// The world of the playing components' tests: the shared fake game (real rules engine and card
// set) with a toolkit and screen manager that record what they are asked, a celebration and
// tutorials the test switches, and a fake PlayingHost that records the game object's services.
// Every recorded step goes into PlayWorld::calls ("start screen 8", "pause clock 1", "save" …).

#include "game/PlayingHost.h"
#include <string>
#include <vector>

#include "engine/core/EngMain.h"
#include "rules/GenClass.h"
#include "tests/support/FakeGame.h"

class PlayWorld : public FakeGame
{
public:
    PlayWorld()
    {
        UserOptionsSetFieldDefaults(&options);
        toolkitOn = 0;
        // The time and the frame period are engine globals that outlive a test, so each new world
        // sets them again. Tests that count frames rely on the 1/60 s.
        eng_main_current_time = 100.0;
        eng_main_frame_period = 1.0f / 60;
    }

    std::vector<std::string> calls;
    // Compares the whole line, not a part of it: StartScreen(8, 0) is found as "start screen 8 0"
    // and not as "start screen 8". The record grows until a test clears it.
    bool Called(const std::string &step) const
    {
        for (const std::string &c : calls)
            if (c == step)
                return true;
        return false;
    }

    struct Screens : GenScreens
    {
        PlayWorld &w;
        explicit Screens(PlayWorld &world) : w(world) {}
        char StartScreen(unsigned id, char mode) override
        {
            // The mode is a char, but to_string writes it as a number, so 1 gives "1".
            w.calls.push_back("start screen " + Id(id) + " " + std::to_string(mode));
            w.toolkitOn = 1;
            w.screenShown = id;
            return true;
        }
        char GotoScreen(unsigned id, void *) override
        {
            // Unlike StartScreen this does not turn the toolkit on. With the toolkit off,
            // GetCurrentScreenID still answers 0 after a change of screen.
            w.calls.push_back("goto screen " + Id(id));
            w.screenShown = id;
            return true;
        }
        unsigned GetCurrentScreenID() override { return w.toolkitOn ? w.screenShown : 0; }
        static std::string Id(unsigned id)
        {
            // An id that uses its top byte is written as four characters, highest byte first:
            // 0x4D41494E becomes "MAIN". Smaller ids are written as numbers, so 8 becomes "8".
            if (id > 0xFFFFFF)
                return std::string{(char)(id >> 24), (char)(id >> 16), (char)(id >> 8), (char)id};
            return std::to_string(id);
        }
    };
    struct Toolkit : GenToolkit
    {
        PlayWorld &w;
        Screens screens;
        explicit Toolkit(PlayWorld &world) : w(world), screens(world) {}
        char IsOn() override { return w.toolkitOn; }
        char Startup() override
        {
            w.calls.push_back("mwin startup");
            w.toolkitOn = 1;
            return true;
        }
        char Shutdown() override
        {
            w.calls.push_back("mwin shutdown");
            w.toolkitOn = 0;
            // Without this a later Startup would bring the old screen id back, because
            // GetCurrentScreenID hides it only while the toolkit is off.
            w.screenShown = 0;
            return true;
        }
        GenScreens *GetScreens() override { return &screens; }
        char PopupMessage(const char *, const char *message, GenPopupCB, void *) override
        {
            // Only the message is kept. The callback is not called and popupOn does not change, so
            // a test that needs an open popup sets that field itself.
            w.calls.push_back(std::string("popup ") + message);
            return true;
        }
        char IsPopupOn() override { return w.popupOn; }
        char PopupMessageForTime(const char *, const char *message, float seconds, char) override
        {
            // The time is written in whole milliseconds and the last word tells whether the
            // toolkit was running: "timed popup Hello 2500 on". A null message is written as
            // empty, since a std::string cannot be built from null.
            w.calls.push_back(std::string("timed popup ") + (message ? message : "") + " " +
                              std::to_string((int)(seconds * 1000)) + (w.toolkitOn ? " on" : " off"));
            return true;
        }
    };
    struct Celebration : GenAnimGameOver
    {
        PlayWorld &w;
        explicit Celebration(PlayWorld &world) : w(world) {}
        void Start(float) override {}
        char IsOn() override { return w.celebrationOn; }
        // Stopping is recorded but leaves celebrationOn as it is; that field belongs to the test.
        void Stop() override { w.calls.push_back("celebration stop"); }
    };
    struct Tutorials : GenTutorials
    {
        PlayWorld &w;
        explicit Tutorials(PlayWorld &world) : w(world) {}
        char AllowsGameInput() override { return w.tutorialsAllowInput; }
        void CheckFirstGame() override {}
        char OnGameWon() override { return false; }
    };

    GenToolkit *GetMWin() override { return &toolkit; }
    GenAnimGameOver *GetAnimGameOver() override { return &celebration; }
    GenTutorials *GetTutorials() override { return &tutorials; }
    EngFont *GetFont() override { return font; }

    // The fakes keep a reference to this very object, so a PlayWorld must not be copied: the fakes
    // in the copy would still write to the original.
    Toolkit toolkit{*this};
    Celebration celebration{*this};
    Tutorials tutorials{*this};
    char popupOn = 0;
    char celebrationOn = 0;
    char tutorialsAllowInput = 1;
    // Not owned. A test that lends its own font sets this back to null before the font is gone.
    EngFont *font = nullptr;
};

// The game object's services as the playing components see them; each call is recorded.
class PlayingHostFake : public PlayingHost
{
public:
    // The world is held by reference and has to outlive the host.
    explicit PlayingHostFake(PlayWorld &world) : w(world) {}

    MWin *GetMWin() override { return nullptr; }

    // --- The playing components' services ---
    void SetGameState(int state) override
    {
        w.calls.push_back("state " + std::to_string(state));
        // Changed as well as recorded, so a component that reads the state afterwards sees the new
        // one.
        w.gameState = state;
    }
    void EndScreens() override
    {
        // Leaves the toolkit as Shutdown does, but under another name, so a test can tell which of
        // the two ways was taken.
        w.calls.push_back("end screens");
        w.toolkitOn = 0;
        w.screenShown = 0;
    }
    int GetPlaybackStartedFrom() override { return playbackFrom; }
    void StopPlayback() override
    {
        w.calls.push_back("stop playback");
        // Playback ends here, while playbackFrom keeps its value for components that ask
        // afterwards where it started.
        w.playingBack = 0;
    }
    void EndVideoPlayback() override { w.calls.push_back("end video playback"); }
    void StopTutorials() override { w.calls.push_back("stop tutorials"); }
    void RestartTutorialsIfOn() override { w.calls.push_back("restart tutorials"); }
    char AreTutorialsOn() override { return tutorialsOn; }
    void ResetGameOverState(char newGame) override { w.calls.push_back("reset game over " + std::to_string(newGame)); }
    double GetGameOverResetTime() override { return gameOverResetTime; }
    void ResetCurrentScore() override { w.calls.push_back("reset score"); }
    const char *GetScoreText() override { return scoreText; }
    void RestoreCursorSpeed() override { w.calls.push_back("restore cursor speed"); }
    void UpdateCameraLightsAndBoard() override { w.calls.push_back("camera lights board"); }
    void SetupClearColour(char flag) override { w.calls.push_back("clear colour " + std::to_string(flag)); }
    void FlagUndoCheatPopup() override { w.calls.push_back("flag undo cheat"); }
    char MoveToNextAutoplayLevel(char *message, int size) override
    {
        w.calls.push_back("next autoplay level");
        // Cuts the message to the caller's buffer and ends it with a zero. An empty
        // autoplayMessage makes the result false, which is how a test says that there is no next
        // level.
        snprintf(message, size, "%s", autoplayMessage);
        return message[0] != 0;
    }
    int GetNumBoards() override { return numBoards; }
    // Writes down the board option as it stands at this moment, so a component that changes the
    // option only after the call leaves the old number in the record.
    void ApplySelectedBoard() override { w.calls.push_back("apply board " + std::to_string(w.options.boardOptions[0])); }
    void RenderBoard() override { w.calls.push_back("render board"); }
    EngTexture *GetScoreBackground() override { return scoreBackground; }
    void PauseGameTime(char hideCards) override
    {
        // No clock stands behind this host: pausing, resetting and updating are only recorded, and
        // clockText stays what the test made it.
        w.calls.push_back("pause clock " + std::to_string(hideCards));
    }
    const char *GetGameClockText() override { return clockText; }
    void ResetGameTime() override { w.calls.push_back("reset clock"); }
    void UpdateGameClockText(char force) override { w.calls.push_back("update clock " + std::to_string(force)); }
    void ShowInGameMenu() override { w.calls.push_back("show in-game menu"); }
    void ShowMenuButton(char show) override
    {
        if (!show)
            w.calls.push_back("hide menu button");
    }

    PlayWorld &w;
    int playbackFrom = 0;
    char tutorialsOn = 0;
    // With the time starting at 100, the 0 puts the end of the last game-over screen far in the
    // past, so it holds nothing back unless a test moves it.
    double gameOverResetTime = 0;
    const char *scoreText = "120";
    const char *clockText = "0:00";
    const char *autoplayMessage = "Autoplay: all cards";
    int numBoards = 9;
    EngTexture *scoreBackground = nullptr;
};
