#pragma once
// MWinScreens: the screen manager. The program's screen registry derives from it, registers
// every screen's controller under a four-character id in hook 0 (SetupAllScreens), and the
// manager starts and ends the screen machinery, changes screens and goes back (one level: a
// screen's back id is the screen that last went to it), calling six virtual hooks around these
// steps. The list of screens and the current, back and previous ids live in the owned
// EngScreens.
//
// A change ends the old screen (its controller forgets its control pointers), runs hook 3,
// removes every collection of the desktop, builds and starts the new screen and runs hook 4.
// The old screen's windows and controls are therefore gone when GotoScreen returns: a control
// callback that changed the screen must not touch its control again (the control dispatch
// re-validates by ids for this reason).
//
// A registry that owns its controllers empties the list (RemoveAllScreens) before it deletes
// them: the destructor here asks every registered controller to forget its control pointers.
//
// Fades: with the fade flag set, Start, StartScreen, End, GotoScreen and GoBack are each wrapped
// in a 0.15-second fade to black and back, drawn by the manager frame by frame.

#include "mwin/MWinCollectionController.h"

class MWinScreens
{
public:
    MWinScreens(MWin *mwin, char fade);
    virtual ~MWinScreens();
    MWinScreens(const MWinScreens &) = delete;
    MWinScreens &operator=(const MWinScreens &) = delete;

    // --- Hooks, in slot order ---
    virtual bool SetupAllScreensHook() { return true; }  // 0
    virtual void BeforeStartHook() {}                    // 1
    virtual void AfterStartHook(unsigned) {}             // 2
    virtual void PreChangeHook() {}                      // 3
    virtual void PostChangeHook(unsigned) {}             // 4
    virtual void AtEndHook() {}                          // 5

    bool AddScreen(unsigned id, MWinCollectionController *controller);
    void RemoveAllScreens();
    bool SetupAllScreens();
    void Start(char mwin_mode);
    void StartScreen(unsigned id, char mwin_mode);
    void End(char mwin_mode);
    void GotoScreen(unsigned id, void *data);
    void GoBack();
    void ReloadCurrentScreen();
    bool SetCurrentScreen(unsigned id);
    unsigned GetCurrentScreen();
    bool IsOn();
    bool Tick();
    // When the current screen next looks at something by itself (negative: never; see
    // EngScreenController::NextPollTime).
    double NextPollTime(double now);
    void Render(_MWinRenderStage stage);
    MWin *GetMWin() const { return m_mwinp; }
    EngScreens *GetEngScreens() const { return m_eng_screens; }
    bool IsFadeOn() const { return m_fade; }

    void PreChangingCB();
    void PostChangingCB();

private:
    // Draws the fade to black (out) or back (in) frame by frame when fades are on.
    void Fade(char out);

    EngScreens *m_eng_screens = nullptr;
    char m_fade;
    MWin *m_mwinp;
    float m_fade_alpha = 0; // the dim Render (1) draws while a fade runs
};

void MWinScreens_PreChangingCB(EngScreensToolkit *mwin, void *user);
void MWinScreens_PostChangingCB(EngScreensToolkit *mwin, void *user);
