#pragma once
// MainCC: the main menu's behaviour. Declared with what the rules engine calls of it.

class MainCC
{
public:
    // Ends the game in progress and refreshes the main menu.
    void EndGame();
};
