#pragma once
// Tutorials: the tutorial mode of the game in play. The first time a player deals a game that
// has a tutorial script, a message offers the tutorial; once accepted (or asked for from the
// help screen, or when a game begun as a tutorial is continued) the script runs: the arrows
// and the hint line of TutPlay until nothing is left to suggest, then a message offers an
// assisted game, a normal game or the main menu. It also starts the tutorial videos.

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"
#include "game/TutorialTextBox.h"
#include "rules/GenServices.h"

class EngFont;
class GenClass;
class TutPlay;
struct _UserSingleGameOptions;

// What the tutorial mode needs of the game object.
class TutorialsHost
{
public:
    virtual ~TutorialsHost() = default;
    virtual bool CardsMoving() = 0;
    virtual bool ToolkitOn() = 0;
    virtual unsigned CurrentScreen() = 0;
    virtual bool PopupShown() = 0;
    virtual _UserSingleGameOptions *CurrentGameOptions() = 0;
    // The text's wrapped size at the tutorial font scale in the given width.
    virtual void MeasureText(const char *text, float width, float *w, float *h) = 0;
    // The assisted-game and normal-game buttons: the game in play ends, a new one is dealt.
    virtual void EndCurrentGame() = 0;
    virtual void NewGame() = 0;
    // The menu button: back to the main menu, the game ended.
    virtual void ReturnToMainMenu() = 0;
    virtual void ShowPopup(const char *text) = 0;
    // True while the hints are not drawn: the game is over or its clock waits or is paused.
    virtual bool HintsHidden() = 0;
    virtual EngFont *Font() = 0;
    // A point of the table as a point of the 640 x 480 screen; false when it cannot be seen.
    virtual bool TableToScreen(const _Vector3d &p, float *x, float *y) = 0;
};

enum
{
    TUTORIALS_OFF = 0,
    TUTORIALS_FIRST_GAME = 1,
    TUTORIALS_STARTING = 2,
    TUTORIALS_NO_SCRIPT = 3,
    TUTORIALS_RUNNING = 4,
    TUTORIALS_OVER = 5,
    TUTORIALS_ENDED = 6,
};

struct _TutorialsRect
{
    float x, y, w, h;
};

class Tutorials : public GenTutorials
{
public:
    Tutorials(TutorialsHost *host, GenClass *gen, TutPlay *tutPlay);

    void Reset();
    void Tick();
    void Render();
    void RenderHighlight() {}
    // A pointer press or release at a point of the 640 x 480 screen; true when consumed.
    char HitTestButtons(int button, char pressed, float x, float y);
    // True while pointer moves do not reach the game.
    char TakesPointer() { return BlocksPointerMoves(); }
    // A game without a script (state 3) stays playable: only the offer, the start and the end
    // message hold the table.
    char BlocksPointerMoves()
    {
        return m_on && (m_state == TUTORIALS_FIRST_GAME || m_state == TUTORIALS_STARTING || m_state == TUTORIALS_OVER);
    }
    char CreateGraphics();
    void ReleaseGraphics() { m_box.Free(); }
    char AllowsGameInput() override;
    void CheckFirstGame() override { CheckFirstGameOffer(); }
    bool CheckFirstGameOffer();
    char OnGameWon() override;
    void SetStartRequest(int request) { m_request = (EngUInt8)request; }
    void RestartIfOn();
    void Stop();
    bool IsOn() const { return m_on; }
    int GetState() const { return m_state; }
    void ButtonPressed(int index);
    // The message box: an empty text clears it; kind 1 has OK and, with cancel, Cancel.
    void ShowMessage(const char *text, int kind, bool cancel);

    // Once the cards are still after the arrows were searched again (the drawing calls it): the
    // arrows in the log, each with the screen points a player presses and releases to follow it.
    void LogArrows();

    // --- What the drawing and the tests read ---
    bool IsMessageShown() const { return m_shown; }
    const char *GetMessage() const { return m_message; }
    int GetNumButtons() const { return m_num_buttons; }
    const char *GetButtonText(int i) const { return i >= 0 && i < m_num_buttons ? m_button_text[i] : nullptr; }
    const _TutorialsRect &GetBox() const { return m_box_rect; }
    const _TutorialsRect &GetButton(int i) const { return m_buttons[i < 0 ? 0 : i > 2 ? 2 : i]; }

private:
    void EnterState(int state);
    void RenderPlay();
    void RenderArrow(int index);
    // The text at the tutorial scale, its x scale narrowed to fit the width.
    void FitText(EngFont *font, const char *text, float width);
    void FreeGraphics() { m_box.Free(); }

    TutorialsHost *m_host;
    GenClass *m_gen;
    TutPlay *m_tut_play;
    TutorialTextBox m_box;
    _TutorialsRect m_box_rect = {};
    bool m_shown = false;
    int m_num_buttons = 0;
    _TutorialsRect m_buttons[3] = {};
    char m_button_text[3][32] = {};
    char m_message[192] = {};
    bool m_on = false;
    EngUInt8 m_request = 0;
    int m_state = TUTORIALS_OFF;
    double m_state_time = 0;
    unsigned m_logged_arrows = 0;
};
