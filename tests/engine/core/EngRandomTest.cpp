#include "engine/core/EngRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

TEST(EngRandomSequence, MatchesTheReferenceGenerator)
{
    // The first outputs for the reference seed, and the 10000th output that the C++
    // standard fixes for the same generator.
    EngRandomSeed(5489);
    EXPECT_EQ(EngRandomNext(), 3499211612u);
    EXPECT_EQ(EngRandomNext(), 581869302u);
    EngRandomGenerator g;
    g.Seed(5489);
    EngUInt32 last = 0;
    for (int i = 0; i < 10000; i++)
        last = g.Next();
    EXPECT_EQ(last, 4123659995u);
}

TEST(EngRandomSequence, FollowsTheReferenceForOtherSeeds)
{
    for (EngUInt32 seed : {0u, 1u, 19650218u, 0xFFFFFFFFu})
    {
        EngRandomGenerator g;
        g.Seed(seed);
        std::mt19937 reference(seed);
        // Past the second regeneration of the state.
        for (int i = 0; i < 1500; i++)
            ASSERT_EQ(g.Next(), reference()) << "seed " << seed << " output " << i;
    }
}

TEST(EngRandomSequence, SameSeedReplaysTheSameDeal)
{
    EngRandomSeed(123456);
    EngUInt32 first[50];
    for (EngUInt32 &v : first)
        v = EngRandomNext();
    EngRandomSeedRandomly();
    EngRandomNext();
    EngRandomSeed(123456);
    for (EngUInt32 v : first)
        EXPECT_EQ(EngRandomNext(), v);
}

TEST(EngRandomSequence, ABlockLookedAtAndSkippedGivesWhatNextGives)
{
    // Looked at after 0, 1, 623 and 624 outputs (the last at a regeneration), then partly
    // skipped: the block holds the next outputs in order, and the generator goes on from the
    // skipped ones as if they had been drawn one by one.
    for (unsigned before : {0u, 1u, 623u, 624u})
        for (unsigned skip : {0u, 1u, 17u})
        {
            SCOPED_TRACE(testing::Message() << before << " drawn, " << skip << " skipped");
            EngRandomGenerator g;
            g.Seed(4711);
            std::mt19937 reference(4711);
            for (unsigned i = 0; i < before; i++)
                ASSERT_EQ(g.Next(), reference());
            EngUInt32 block[EngRandomGenerator::STATE_WORDS];
            const unsigned count = g.PeekBlock(block);
            EXPECT_EQ(count, before % 624 == 0 ? 624u : 624u - before % 624);
            std::vector<EngUInt32> expected(count);
            for (EngUInt32 &v : expected)
                v = reference();
            EXPECT_EQ(std::vector<EngUInt32>(block, block + count), expected);
            skip = std::min(skip, count); // at most the block
            g.Skip(skip);
            std::mt19937 again(4711);
            again.discard(before + skip);
            for (int i = 0; i < 700; i++)
                ASSERT_EQ(g.Next(), again()) << i;
        }
}

TEST(EngRandomSeeding, RandomSeedRegeneratesBeforeTheFirstOutput)
{
    EngRandomGenerator a, b;
    EXPECT_EQ(a.GetIndex(), (unsigned)EngRandomGenerator::STATE_WORDS);
    a.SeedRandomly();
    EXPECT_EQ(a.GetIndex(), (unsigned)EngRandomGenerator::STATE_WORDS);
    a.Next();
    EXPECT_EQ(a.GetIndex(), 1u);
    // Two system seeds of 2496 bytes agree only by a vanishing chance.
    b.SeedRandomly();
    bool differ = false;
    for (int i = 0; i < 4; i++)
        differ = differ || a.Next() != b.Next();
    EXPECT_TRUE(differ);
}

TEST(EngRandomSeeding, SystemBytesFillTheBuffer)
{
    unsigned char buffer[3000] = {};
    ASSERT_EQ(EngRandomGetSystemRandomBytes(buffer, sizeof(buffer)), 0);
    int zeros = 0;
    for (unsigned char c : buffer)
        zeros += c == 0;
    // About 12 zero bytes are expected; an unfilled tail would give hundreds.
    EXPECT_LT(zeros, 60);
}

TEST(EngRandomHash, GivesTheIntegerHashValues)
{
    struct Case
    {
        EngUInt32 in, out;
    } cases[] = {
        {0, 0x4636B9C9u},           {1, 0x62BAF5A0u},           {2, 0xFF4D1170u},
        {0x80000000u, 0xA31BDCE4u}, {0xFFFFFFFFu, 0xDC8B039Au}, {123456789u, 0x48880EF9u},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EngRandomHashValue(c.in), c.out) << c.in;
}
