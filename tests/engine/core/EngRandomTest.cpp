#include "engine/core/EngRandom.h"

#include <gtest/gtest.h>

#include <random>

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
