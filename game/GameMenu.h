#pragma once
// GameMenu: the in-game menu. Declared with what the rules engine calls of it.

class GameMenu
{
public:
    // Leaves the game for the main menu; reason 12 follows a failed card check.
    void ReturnToMainMenu(int reason);
};
