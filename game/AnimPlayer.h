#pragma once
// AnimPlayer: the player of recorded games. Declared with what the rules engine asks of it.

class AnimPlayer
{
public:
    // True while a recorded game is being played back.
    char IsPlaying();
    // One frame of the playback; its overlay.
    void Tick(char);
    void Render();
};
