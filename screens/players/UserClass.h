#pragma once
// UserClass: the current player. Declared with what the game application calls of it.

class UserClass
{
public:
    // Recomputes the player's card-speed value (_UserOptions::cardSpeed) from the game-speed
    // option.
    void UpdateCardSpeed();
};
