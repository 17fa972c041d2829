#pragma once
// The widget toolkit object: windows, popups and screens drawn inside the 3D window.
// Declared here with the operations the engine's screen registry drives; the toolkit
// itself fills in the rest.

class MWin;
class MWinScreens;

// Called after a popup has closed: 1 OK or Yes, 0 the cancel-slot button, 2 No, 3 Extra.
typedef void (*MWinPopupCB)(MWin *mwin, char result, void *context);

class MWin
{
public:
    // True when the toolkit is started.
    char IsOn();
    // Marks the toolkit on and creates its graphics objects when a device exists; always true.
    char Startup();
    // Closes an open popup, releases the toolkit's graphics and marks it off; always true.
    char Shutdown();
    // The toolkit's per-frame step (fades, popups, focus).
    char Tick();
    // Re-applies the layout to the toolkit's windows and re-evaluates the pointer over them.
    void ButtonsChanged();
    // The screen manager of the toolkit.
    MWinScreens *GetScreens();
    // A message popup with an OK button; cb (may be null) runs when it has closed.
    char PopupMessage(const char *title, const char *message, MWinPopupCB cb, void *context);
    // True while a popup is shown.
    char IsPopupOn();
    // A popup without buttons shown for the given time, then closed by itself.
    char PopupMessageForTime(const char *title, const char *message, float seconds, char fade);
};
