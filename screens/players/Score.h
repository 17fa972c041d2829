#pragma once
// Score: the current game's score and the local score tables. Declared with what the rules
// engine and the game application call of it.

class Score
{
public:
    // Recomputes the current game's score from the live game and its counters; nothing while
    // a card animation runs.
    void CalculateCurrentScore();
};
