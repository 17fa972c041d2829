// Sound effects and the end-of-game tune, checked byte by byte as their readers see them.

#include "tools/datagen/DgSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

static uint32_t Le32(const uint8_t *p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
static uint16_t Le16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

TEST(DgSoundTest, EverySoundIsPcmWithTheFormatChunkFirst)
{
    for (int kind = DG_SOUND_DEAL; kind <= DG_SOUND_FOUNDATION; kind++)
    {
        for (int variant = 0; variant < (kind == DG_SOUND_FOUNDATION ? 1 : 5); variant++)
        {
            std::vector<float> s = DgSynthesiseSound(static_cast<DgSoundKind>(kind), variant, DG_SOUND_RATE);
            std::vector<uint8_t> w = DgEncodeWave(s, DG_SOUND_RATE);
            ASSERT_GE(w.size(), 46u);
            EXPECT_EQ(std::memcmp(w.data(), "RIFF", 4), 0);
            EXPECT_EQ(Le32(&w[4]), w.size() - 8);
            EXPECT_EQ(std::memcmp(&w[8], "WAVEfmt ", 8), 0);
            EXPECT_EQ(Le32(&w[16]), 18u);    // the whole 18-byte record
            EXPECT_EQ(Le16(&w[20]), 1);      // PCM
            EXPECT_EQ(Le16(&w[22]), 1);      // mono
            EXPECT_EQ(Le32(&w[24]), 44100u); // one rate for all: the mixer takes it from the first
            EXPECT_EQ(Le32(&w[28]), 88200u); // bytes a second
            EXPECT_EQ(Le16(&w[32]), 2);      // block align
            EXPECT_EQ(Le16(&w[34]), 16);     // bits
            EXPECT_EQ(Le16(&w[36]), 0);      // extra size
            EXPECT_EQ(std::memcmp(&w[38], "data", 4), 0);
            EXPECT_EQ(Le32(&w[42]), s.size() * 2);
            // Short, audible, not clipped, and silent at its end.
            float seconds = static_cast<float>(s.size()) / DG_SOUND_RATE;
            EXPECT_GT(seconds, 0.04f);
            EXPECT_LT(seconds, 1.0f);
            float peak = 0;
            for (float v : s)
            {
                peak = std::max(peak, std::fabs(v));
            }
            EXPECT_GT(peak, 0.5f);
            EXPECT_LE(peak, 0.71f);
            EXPECT_NEAR(s.back(), 0.0f, 1e-3);
        }
    }
}

TEST(DgSoundTest, FamilyMembersSoundDifferent)
{
    auto a = DgSynthesiseSound(DG_SOUND_DROP, 0, DG_SOUND_RATE),
         b = DgSynthesiseSound(DG_SOUND_DROP, 1, DG_SOUND_RATE);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, DgSynthesiseSound(DG_SOUND_DROP, 0, DG_SOUND_RATE)); // but each is the same every time
}

// Walks the track: running status is not used, so every event carries its status byte.
TEST(DgSoundTest, TuneIsAWellFormedStandardMidiFile)
{
    std::vector<uint8_t> m = DgEncodeEndOfGameTune();
    ASSERT_GE(m.size(), 22u);
    EXPECT_EQ(std::memcmp(m.data(), "MThd\0\0\0\6\0\0\0\1", 12), 0); // format 0, one track
    EXPECT_EQ((m[12] << 8) | m[13], 480);
    EXPECT_EQ(std::memcmp(&m[14], "MTrk", 4), 0);
    uint32_t len = (uint32_t(m[18]) << 24) | (m[19] << 16) | (m[20] << 8) | m[21];
    ASSERT_EQ(m.size(), 22 + len);
    size_t p = 22;
    int on = 0, off = 0, active = 0;
    bool ended = false, tempo = false;
    uint64_t ticks = 0;
    while (p < m.size() && !ended)
    {
        uint32_t delta = 0;
        do
        {
            delta = (delta << 7) | (m[p] & 0x7f);
        } while (m[p++] & 0x80);
        ticks += delta;
        uint8_t status = m[p++];
        ASSERT_TRUE(status & 0x80) << "event without status at " << p;
        if (status == 0xff)
        {
            uint8_t type = m[p++];
            uint8_t n = m[p++];
            tempo |= type == 0x51 && n == 3;
            ended = type == 0x2f;
            p += n;
        }
        else if ((status & 0xf0) == 0x90)
        {
            on++;
            active++;
            p += 2;
        }
        else if ((status & 0xf0) == 0x80)
        {
            off++;
            active--;
            ASSERT_GE(active, 0);
            p += 2;
        }
        else if ((status & 0xf0) == 0xc0)
        {
            p += 1;
        }
        else if ((status & 0xf0) == 0xb0)
        {
            p += 2;
        }
        else
        {
            FAIL() << "unexpected status " << int(status);
        }
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(p, m.size());
    EXPECT_TRUE(tempo);
    EXPECT_GT(on, 30);
    EXPECT_EQ(on, off);
    // A short tune: about 14 seconds at 140 beats a minute.
    EXPECT_GT(ticks, 480u * 16);
    EXPECT_LT(ticks, 480u * 48);
}
