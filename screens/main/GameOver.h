#pragma once
// The game-over screen (screen 16): a thin bar along the bottom edge shown over the end-of-game
// celebration, with the result (score and time), the switches of the celebration's music and
// texts, and the ways on: submit the score, a new game, the scores, the main menu. While the
// celebration plays the bar and the cursor hide until the mouse moves. A score that is the
// player's best in one of the four score ranges is offered for submission in a fading message.
// A click on the table above the bar does what the player chose for the end of a game.

#include "records/GameIds.h"
#include "screens/main/InGameLayout.h"

class MWinWindow;
struct _ScoresScore;

class GameOverCollectionController : public MWinFullScreenController
{
public:
    explicit GameOverCollectionController(MWinScreens *screens);
    virtual ~GameOverCollectionController() = default;

    void ClearButtonPointers() override;

    MWinButton *m_Bg = nullptr;
    MWinButton *m_Music = nullptr;
    MWinButton *m_Text = nullptr;
    MWinButton *m_ScoreText = nullptr;
    MWinButton *m_Submit = nullptr;
    MWinButton *m_New = nullptr;
    MWinButton *m_Scores = nullptr;
    MWinButton *m_Main = nullptr;

protected:
    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
};

class GameOverCC : public GameOverCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_GAME_OVER;
    static constexpr const char *SCREEN_NAME = "GameOverCC";
    static const char *ScreenControlId(int i);
    // The submit prompt's states.
    enum : EngUInt8
    {
        PROMPT_NONE = 0,
        PROMPT_FADING_IN = 1,
        PROMPT_SHOWN = 2, // at full strength until answered
        PROMPT_DONE = 10,
    };

    explicit GameOverCC(MWinScreens *screens);
    ~GameOverCC() override = default;

    void StartingCB(void *data) override;
    void TickCB() override;
    // The pointer hidden a while after it last moved.
    double NextPollTime(double now) override;
    bool ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info) override;

    // Mode -1 only refreshes the labels of Music and Text; mode 0 or more is a press. True when
    // the control is one of the screen's.
    bool HandleButton(_MWinButtonCallbackInfo *info, int mode);
    // Leaving the game-over state: the prompt starts again, the cursor shows (stamp: the reset
    // time becomes now).
    void ResetState(char stamp);
    // The frame's pointer moves while the screen is current.
    void PointerMoved();
    // A click while the game is over: above the bar it acts by the end-of-game option; true when
    // it did.
    bool ClickOnTable();
    // The prompt's answer.
    static void SubmitAnswerCB(MWin *mwin, char result, void *context);
    void SubmitAnswered(char result);

    // --- State, as the frame and the tests read it ---
    double GetResetTime() const { return m_reset_time; }
    bool IsCursorShown() const { return m_cursor_shown != 0; }
    float GetBarAlpha() const { return m_bar_alpha; }
    bool HasNewBest() const { return m_new_best != 0; }
    int GetNewBestRange() const { return m_new_best_range; }
    int GetPromptState() const { return m_prompt_state; }
    float GetPromptAlpha() const { return m_prompt_alpha; }

private:
    void Press(MWinButton *button);
    void SetBarAlpha(float alpha);
    // The last added score when it carries the finished game's score; null ('IERR') otherwise.
    const _ScoresScore *LastGameScore(const char *caller);
    int GameScore();
    unsigned GameTimeTenths();
    void HideCursor();
    void ShowCursor();
    void RememberPointer();

    char m_cursor_shown = 0;
    double m_cursor_time = 0;
    float m_bar_alpha = 0;
    char m_new_best = 0;
    int m_new_best_range = 0;
    EngUInt8 m_prompt_state = PROMPT_NONE;
    float m_prompt_alpha = 0;
    float m_pointer[2] = {};
    double m_reset_time = 0;
    char m_labels[2][64] = {};
    char m_score_text[96] = {};
};
