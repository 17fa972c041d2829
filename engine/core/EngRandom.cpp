/*
 * Fills the generator's state from a seed or from the system and regenerates it 624 words at a
 * time. Either way of seeding leaves the index at the end of the state, so the first draw
 * afterwards regenerates the words. The free seeding and drawing functions only forward to a given
 * generator, or to the one shared global object.
 */
#include "engine/core/EngRandom.h"

#include "platform/win32/Win32Random.h"

#include <chrono>
#include <cstring>
#include <ctime>

EngRandomGenerator::EngRandomGenerator()
{
    memset(m_state, 0, sizeof(m_state));
    m_index = STATE_WORDS;
    m_extra = 0;
    SeedRandomly();
}

void EngRandomGenerator::Seed(EngUInt32 seed)
{
    m_state[0] = seed;
    // Each word follows from the one before, wrapping at 32 bits. Adding i keeps seed 0 from
    // giving an all-zero state: word 1 becomes 1.
    for (unsigned i = 1; i < STATE_WORDS; i++)
        m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + i;
    m_index = STATE_WORDS;
    m_extra = 0;
}

void EngRandomGenerator::Regenerate()
{
    // Word i mixes words i and i + 1 with word i + 397, each index taken round the state: the
    // three runs below are the one loop over the words without a remainder at each step.
    const EngUInt32 upper = 0x80000000u, lower = 0x7FFFFFFFu;
    const unsigned shift = 397, n = STATE_WORDS;
    // 0 - (y & 1) is all ones for odd y and zero for even y, so the constant is mixed in without a
    // branch.
    auto twist = [](EngUInt32 far, EngUInt32 y) { return far ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908B0DFu); };
    unsigned i = 0;
    for (; i < n - shift; i++)
        m_state[i] = twist(m_state[i + shift], (m_state[i] & upper) | (m_state[i + 1] & lower));
    // The update is in place and depends on the order: from i = 227 on, the far word is i - 227,
    // already renewed in this pass.
    for (; i < n - 1; i++)
        m_state[i] = twist(m_state[i + shift - n], (m_state[i] & upper) | (m_state[i + 1] & lower));
    m_state[n - 1] = twist(m_state[shift - 1], (m_state[n - 1] & upper) | (m_state[0] & lower));
    m_index = 0;
}

unsigned EngRandomGenerator::PeekBlock(EngUInt32 *out)
{
    if (m_index >= STATE_WORDS)
        Regenerate();
    // Between 1 and 624, since a spent state was just renewed; index 620 gives 4.
    const unsigned count = STATE_WORDS - m_index;
    const EngUInt32 *words = m_state + m_index;
    for (unsigned i = 0; i < count; i++)
        out[i] = Temper(words[i]);
    return count;
}

void EngRandomGenerator::SeedRandomly()
{
    if (EngRandomGetSystemRandomBytes(m_state, sizeof(m_state)) == 0)
    {
        // Never let the significant bits of the state be all zero.
        m_state[0] |= 0x80000000u;
        m_index = STATE_WORDS;
        m_extra = 0;
        return;
    }
    using namespace std::chrono;
    auto since_epoch = system_clock::now().time_since_epoch();
    EngUInt32 millis = (EngUInt32)(duration_cast<milliseconds>(since_epoch).count() % 1000);
    EngUInt32 seconds = (EngUInt32)duration_cast<std::chrono::seconds>(since_epoch).count();
    Seed(EngRandomHashValue((EngUInt32)clock()) ^ EngRandomHashValue(millis) ^ EngRandomHashValue(seconds));
}

EngRandomGenerator *EngRandomGetGlobalGenerator()
{
    // Built on the first call, where the constructor seeds it from the system.
    static EngRandomGenerator global;
    return &global;
}

void EngRandomSeed(EngUInt32 seed)
{
    EngRandomSeedState(EngRandomGetGlobalGenerator(), seed);
}

EngUInt32 EngRandomNext()
{
    return EngRandomNextFromState(EngRandomGetGlobalGenerator());
}

void EngRandomSeedRandomly()
{
    EngRandomSeedStateRandomly(EngRandomGetGlobalGenerator());
}

void EngRandomSeedState(EngRandomGenerator *generator, EngUInt32 seed)
{
    if (generator)
        generator->Seed(seed);
}

EngUInt32 EngRandomNextFromState(EngRandomGenerator *generator)
{
    return generator ? generator->Next() : 0;
}

void EngRandomSeedStateRandomly(EngRandomGenerator *generator)
{
    if (generator)
        generator->SeedRandomly();
}

int EngRandomGetSystemRandomBytes(void *buffer, unsigned count)
{
    // Turns the platform's true for success into 0.
    return Win32RandomGetBytes(buffer, count) ? 0 : 1;
}

EngUInt32 EngRandomHashValue(EngUInt32 a)
{
    a += ~(a << 15);
    a ^= a >> 10;
    a += a << 3;
    a ^= a >> 6;
    a += ~(a << 11);
    a ^= a >> 16;
    return a;
}
