#pragma once
// MWinScreens: the toolkit's screen manager. Declared here with what the rules engine calls
// of it; the toolkit implements it.

class MWinScreens
{
public:
    // Starts the toolkit (mwin_mode as the screen registry takes it) with the screen shown.
    char StartScreen(unsigned id, char mwinMode);
    // Switches to the screen, handing it data.
    char GotoScreen(unsigned id, void *data);
    // The screen shown, 0 when none.
    unsigned GetCurrentScreenID();
};
