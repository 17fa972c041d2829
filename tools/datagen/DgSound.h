#pragma once
// Synthesised sound effects and the end-of-game tune.

#include <cstdint>
#include <vector>

enum DgSoundKind
{
    DG_SOUND_DEAL = 0,
    DG_SOUND_PICKUP = 1,
    DG_SOUND_DROP = 2,
    DG_SOUND_TURN = 3,
    DG_SOUND_FOUNDATION = 4
};

// Every sound file shares one format (the game sets its mixer from the first deal sound).
constexpr int DG_SOUND_RATE = 44100;

// Samples in -1..1 of one sound of a family; variants differ a little in length and colour.
std::vector<float> DgSynthesiseSound(DgSoundKind kind, int variant, int rate);
// A RIFF WAVE file: the 18-byte PCM format chunk first, then the 16-bit mono data.
std::vector<uint8_t> DgEncodeWave(const std::vector<float> &samples, int rate);
// The cheerful tune played when a game is won, as a format-0 standard MIDI file.
std::vector<uint8_t> DgEncodeEndOfGameTune();
