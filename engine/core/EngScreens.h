#pragma once
// The registry of the screens of one toolkit: maps four-character screen ids to their
// controllers, knows the current screen, starts, ends and switches screens with a back and
// a previous id, and forwards the frame's tick and render to the current controller.
// The toolkit's screen manager owns one and wraps every operation.
//
// The registry knows the toolkit and the screens only through the two narrow interfaces
// below; the toolkit object and the screen controllers implement them.

#include "engine/core/EngList.h"

// What the registry needs of a toolkit.
class EngScreensToolkit
{
public:
    virtual char IsOn() = 0;
    virtual char Startup() = 0;
    virtual char Shutdown() = 0;
    virtual char Tick() = 0;
    // Re-evaluates the pointer over the controls of a newly started screen.
    virtual void ButtonsChanged() = 0;

protected:
    ~EngScreensToolkit() = default;
};

// What the registry needs of a screen's controller, in slot order.
class EngScreenController
{
public:
    // Builds the screen's windows and controls in the toolkit.
    virtual bool CreateCollection(EngScreensToolkit *toolkit) = 0;
    // Forgets every stored control pointer (the controls go with the screen).
    virtual void ClearButtonPointers() = 0;
    virtual void StartingCB(void *data) = 0;
    virtual void TickCB() = 0;
    // When (the engine's clock) the screen's tick must next run with nothing else happening: what
    // it looks at by itself (a network reply, a file changed on disk, a time of its own). A
    // negative value: its tick needs only the frames that input and changes of the picture bring,
    // and the frame loop may rest past it. A time not ahead asks for every frame.
    virtual double NextPollTime(double /*now*/) { return -1; }
    // stage 0 before the toolkit's windows are drawn, 1 after them.
    virtual void RenderCB(int stage) = 0;
    // True when the controller has been given its screen manager.
    virtual bool HasScreenManager() const = 0;

protected:
    ~EngScreenController() = default;
};

struct _EngScreen
{
    unsigned id;
    EngScreenController *controller; // not owned
    unsigned back_id;                // 0 = none
    unsigned previous_id;            // 0 = none
    int reserved_a;
    int reserved_b;
};

typedef void (*EngScreensCB)(EngScreensToolkit *toolkit, void *user);

class EngScreens
{
public:
    EngScreens(EngScreensToolkit *toolkit, void *user);
    ~EngScreens();

    void SetBeforeSwitchCallback(EngScreensCB callback) { m_before_switch = callback; }
    void SetAfterSwitchCallback(EngScreensCB callback) { m_after_switch = callback; }
    void SetTickCallback(EngScreensCB callback) { m_tick_callback = callback; }

    char Add(unsigned id, EngScreenController *controller);
    // Null (reported) when the id is not registered.
    _EngScreen *GetScreenFromID(unsigned id, int *index);
    // The registered screens in their order of registration; null outside 0..count-1.
    int GetNumScreens() const { return m_screens.GetNumEntries(); }
    _EngScreen *GetScreenAt(int index);
    char SetCurrentScreenID(unsigned id);
    char SetCurrentBackScreenID(unsigned id);
    char SetCurrentPreviousScreenID(unsigned id);
    _EngScreen *GetCurrentScreen();

    void StartCurrent(void *data);
    void EndCurrent();
    void GotoScreen(unsigned id, void *data);
    void GoBack();
    void ReloadCurrent();

    char IsOn() const { return m_on; }
    unsigned GetCurrentScreenID() const { return m_current_id; }

    char Tick();
    // The current screen's next poll (EngScreenController::NextPollTime); negative when it has
    // none or the screens are off.
    double NextPollTime(double now);
    void Render(int stage);

    // start_graphics < 0: start the toolkit only when it is not on yet.
    void TurnOn(char start_graphics);
    // release_graphics < 0: shut the toolkit down only when TurnOn started it; 2 also forgets
    // the current screen.
    void TurnOff(char release_graphics);

    void RemoveScreen(int index);
    void RemoveAllScreens();
    void Reset();

private:
    void CallBeforeSwitch();
    void CallAfterSwitch();

    EngScreensToolkit *m_mwin;
    void *m_user;
    EngIndexedList m_screens;
    char m_on = false;
    unsigned m_current_id = 0;
    int m_current_index = 0;
    EngScreensCB m_tick_callback = nullptr;
    EngScreensCB m_before_switch = nullptr;
    EngScreensCB m_after_switch = nullptr;
    // 1 = started by TurnOn, 0 = not started by it, 255 = not set.
    unsigned char m_graphics_state = 255;
};
