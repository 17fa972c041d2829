#pragma once
// Sound: the game's sounds. Declared with what the rules engine calls of it.

class Sound
{
public:
    void Play(int sound);
    void PlayEndGameMusic();
    // The foundation sound in the pitch of the rank (1..13).
    void PlayFoundationSound(int rank);
};
