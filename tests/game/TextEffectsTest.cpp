// The animated texts: the letters' layout along a line, the effect queue's timing (waiting
// effects hold back everything after them), fades, colours and the pulse's size.

#include "game/TextEffects.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/EngMain.h"

namespace
{
class TextEffectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        eng_main_current_time = 1000.0;
        eng_main_frame_period = 1.0f / 50;
    }
    // Runs the text for the given seconds of frames.
    void Run(TextEffects &t, double seconds)
    {
        const int frames = static_cast<int>(seconds * 50 + 0.5);
        for (int i = 0; i < frames; i++)
        {
            eng_main_current_time += 1.0 / 50;
            t.Tick();
        }
    }
    const TextEffectsLetter &Letter(TextEffects &t, int i) { return t.GetLine(0)->letters[i]; }
};

TEST_F(TextEffectsTest, LettersAreCentredAlongTheLine)
{
    TextEffects one;
    ASSERT_TRUE(one.SetString("A"));
    EXPECT_FLOAT_EQ(Letter(one, 0).centred, 0.0f);
    EXPECT_FLOAT_EQ(Letter(one, 0).sweep_position, 0.5f);
    EXPECT_FLOAT_EQ(Letter(one, 0).x, 0.0f);

    TextEffects five;
    ASSERT_TRUE(five.SetString("ABCDE"));
    const float sweep[] = {0, 0.25f, 0.5f, 0.75f, 1};
    for (int i = 0; i < 5; i++)
    {
        EXPECT_FLOAT_EQ(Letter(five, i).sweep_position, sweep[i]) << i;
        EXPECT_EQ(Letter(five, i).parity, i % 2 ? -1 : 1);
    }
    // Symmetric about the middle letter, which sits on the line's centre.
    EXPECT_NEAR(Letter(five, 2).x, 0.0f, 1e-5f);
    EXPECT_NEAR(Letter(five, 0).x, -Letter(five, 4).x, 1e-5f);
    EXPECT_LT(Letter(five, 0).x, Letter(five, 1).x);
    EXPECT_FALSE(TextEffects().SetString(nullptr));
}

TEST_F(TextEffectsTest, TheQueueRunsInTurnAndAWaitingEffectHoldsBackAllAfterIt)
{
    TextEffects t;
    ASSERT_TRUE(t.SetString("HELLO"));
    EXPECT_TRUE(t.IsFinished()) << "no effects queued";
    // Hidden for 2 s, then a 5 s fade-in that waits for it; a colour after the fade-in does not
    // wait itself, but is held back with it.
    t.AddColour(1, 1, 1, 0)->SetTiming(0, 2, 0);
    t.AddFadeIn(0.2f, 0)->SetWaits(1);
    t.AddColour(1, 0, 0, 1)->SetTiming(0, 6, 0);
    t.AddPause(1)->SetWaits(1);

    Run(t, 1.0);
    EXPECT_EQ(t.GetHighestStarted(), 0);
    EXPECT_EQ(Letter(t, 0).colour.a, 0.0f);
    EXPECT_EQ(Letter(t, 0).alpha, -99.0f);
    EXPECT_FALSE(t.IsFinished());

    Run(t, 1.5); // 2.5 s: the hiding colour is done, the fade-in and the red run
    EXPECT_EQ(t.GetCurrentIndex(), 1);
    EXPECT_GE(t.GetHighestStarted(), 2);
    EXPECT_GT(Letter(t, 2).alpha, 0.0f);
    EXPECT_LT(Letter(t, 2).alpha, 0.2f);
    EXPECT_EQ(Letter(t, 2).colour.r, 1.0f);
    EXPECT_EQ(Letter(t, 2).colour.g, 0.0f);

    Run(t, 3.0); // 5.5 s: the fade-in (5 s at 0.2 a second) is still on
    EXPECT_EQ(t.GetCurrentIndex(), 1);
    EXPECT_NEAR(Letter(t, 2).alpha, 0.7f, 0.03f);

    Run(t, 2.0); // 7.5 s: the fade-in ended at 7 s, the red runs to 8 s
    EXPECT_EQ(t.GetCurrentIndex(), 2);
    Run(t, 1.0); // 8.5 s: the pause waited for the red and runs its second
    EXPECT_EQ(t.GetCurrentIndex(), 3);
    EXPECT_FALSE(t.IsFinished());
    Run(t, 1.0);
    EXPECT_TRUE(t.IsFinished());
}

TEST_F(TextEffectsTest, AFadeOutThatReachesZeroEndsAtOnceLeavingTheLettersClear)
{
    TextEffects t;
    ASSERT_TRUE(t.SetString("BYE"));
    // As the celebration scripts it: a colour cycle that never ends keeps the later effects
    // acting on the letters.
    t.AddColourCycle({1, 1, 1, 1}, {1, 1, 1, 1}, 0.1, 0.1, 0.1f);
    t.AddFadeOut(0.5f, 0);
    Run(t, 1.0);
    EXPECT_NEAR(Letter(t, 1).alpha, 0.5f, 0.03f);
    EXPECT_FALSE(t.IsFinished());
    Run(t, 1.1);
    EXPECT_TRUE(t.GetEffect(1)->IsFinished());
    EXPECT_TRUE(t.IsFinished());
    const _ColourRGBA c = Letter(t, 1).colour;
    EXPECT_TRUE(Letter(t, 1).colour_set);
    EXPECT_EQ(c.r + c.g + c.b + c.a, 0.0f);
}

TEST_F(TextEffectsTest, APulseOfSizeHalfEnlargesALetterByAtMostAFifthAndHopsLiftTheLetters)
{
    TextEffects t;
    ASSERT_TRUE(t.SetString("PULSE"));
    t.AddPulse(0.2f, 0.5f);
    float largest = 0;
    for (int i = 0; i < 600; i++)
    {
        Run(t, 0.02);
        for (int k = 0; k < 5; k++)
            largest = std::max(largest, Letter(t, k).scale.x);
    }
    EXPECT_LE(largest, 1.2f + 1e-4f);
    EXPECT_GT(largest, 1.15f);

    TextEffects h;
    ASSERT_TRUE(h.SetString("HOP"));
    h.AddHop(1, 1, 0.7f, 0.2f)->SetTiming(0, 1, 0);
    float highest = 0;
    for (int i = 0; i < 200 && !h.IsFinished(); i++)
    {
        Run(h, 0.02);
        highest = std::max(highest, Letter(h, 1).hop.y);
    }
    EXPECT_TRUE(h.IsFinished()) << "the hop ends after its pass once its run time is up";
    // Without a font the line height is 0: the hop's height follows it.
    EXPECT_EQ(highest, 0.0f);
}
} // namespace
