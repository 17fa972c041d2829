#pragma once
// UserClass: the current player. Declared with what the game application calls of it.

struct _UserSingleGameOptions;

class UserClass
{
public:
    // Recomputes the player's card-speed value (_UserOptions::cardSpeed) from the game-speed
    // option.
    void UpdateCardSpeed();
    // The player's options of the current game, created with defaults when missing; null when
    // there is no player.
    _UserSingleGameOptions *GetGameOptionsForCurrentGame();
};
