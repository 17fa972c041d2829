#pragma once
// Stats: the player's statistics. Declared with what the rules engine calls of it.

class Stats
{
public:
    // Records the finished game once; a win is recorded with (1, 0, 0).
    void AddCurrentGame(char won, char a, char b);
};
