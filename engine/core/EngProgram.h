#pragma once
// The application frame: the game derives from EngProgram to receive its callbacks.
// Exactly one instance exists per process (eng_main_program).

#include "engine/core/EngTypes.h"

class EngProgram
{
public:
    EngProgram();
    virtual ~EngProgram();

    // True once the main loop has been asked to end.
    char IsQuitting() const { return m_quit; }
    void RequestQuit();

    // Ends the program at once with a popup (title, text) shown after the window is gone.
    void ForceExitNow(const char *title, const char *text, char quick);

protected:
    char m_quit = false;
};
