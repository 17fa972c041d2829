#pragma once
// GameTime: the game clock. Declared with what the rules engine calls of it.

class GameTime
{
public:
    // Stops the clock at the end of a game.
    void GameOver();
    // Lets the clock count once the deal has been dealt.
    void StartAfterDeal();
};
