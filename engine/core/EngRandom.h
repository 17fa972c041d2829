#pragma once
// The Mersenne-Twister generator (MT19937) from which shuffles and deals draw, so that a
// deal can be replayed from its number. Other random needs use the C library generator.

#include "engine/core/EngTypes.h"

class EngRandomGenerator
{
public:
    enum
    {
        STATE_WORDS = 624
    };

    // Zeroes the state, then seeds it from the system.
    EngRandomGenerator();

    // The reference initialisation: the same seed always gives the same sequence.
    void Seed(EngUInt32 seed);
    // Inline: a shuffle draws hundreds of thousands of them.
    EngUInt32 Next()
    {
        if (m_index >= STATE_WORDS)
            Regenerate();
        return Temper(m_state[m_index++]);
    }
    // Fills the state from the system's cryptographic random source; when that fails,
    // seeds from hashes of the processor clock and the current time.
    void SeedRandomly();

    // The index of the next state word; STATE_WORDS means that the words are regenerated
    // before the next output.
    unsigned GetIndex() const { return m_index; }

    // The outputs of the state's unread words, in the order Next() gives them, written to out
    // (room for STATE_WORDS); their count is returned. When every word has been read the state is
    // regenerated first, as Next() would. Nothing is taken: Skip(count) then moves past the first
    // count of them (at most the count returned), so that a caller drawing many numbers can look
    // at a whole block at once and still leave the generator where the same draws one by one
    // would have.
    unsigned PeekBlock(EngUInt32 *out);
    void Skip(unsigned count) { m_index += count; }

private:
    void Regenerate();
    // A state word made an output.
    static EngUInt32 Temper(EngUInt32 y)
    {
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }

    EngUInt32 m_state[STATE_WORDS];
    unsigned m_index;
    EngUInt32 m_extra; // set to 0 whenever the state is seeded
};

// The global generator (main thread only).
void EngRandomSeed(EngUInt32 seed);
EngUInt32 EngRandomNext();
void EngRandomSeedRandomly();
EngRandomGenerator *EngRandomGetGlobalGenerator();

// The same operations on a given generator.
void EngRandomSeedState(EngRandomGenerator *generator, EngUInt32 seed);
EngUInt32 EngRandomNextFromState(EngRandomGenerator *generator);
void EngRandomSeedStateRandomly(EngRandomGenerator *generator);

// 0 when the buffer was filled from the system's cryptographic source, 1 when it failed.
int EngRandomGetSystemRandomBytes(void *buffer, unsigned count);
// Thomas Wang's 32-bit integer hash.
EngUInt32 EngRandomHashValue(EngUInt32 a);
