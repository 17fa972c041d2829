#pragma once
// KivMenuPanel: a screen whose desktop controls the main menu can host in its right-hand panel
// (the game panel, help, statistics and scores): the controls are appended to the given window.

class MWinWindow;

class KivMenuPanel
{
public:
    virtual bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) = 0;

protected:
    ~KivMenuPanel() = default;
};
