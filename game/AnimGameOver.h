#pragma once
// AnimGameOver: the end-of-game celebration. Declared with what the rules engine calls.

class AnimGameOver
{
public:
    void Start(float seconds);
    char IsOn();
    void Stop();
    // One frame of the celebration.
    void Tick();
};
