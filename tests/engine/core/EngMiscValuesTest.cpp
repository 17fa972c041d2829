/*
 * Tests random numbers, float comparison, stepping towards a target, colour and byte conversion,
 * and values animated from frame to frame. Random draws use fixed seeds and are checked by range,
 * step size and share, not by exact value. The animated helpers take the frame period and current
 * time from engine globals, so their fixture saves these, sets 60 frames a second and restores
 * them afterwards. The wave helpers instead keep their state in a phase owned by the caller.
 */
#include "engine/core/EngMiscValues.h"

#include "engine/core/EngMain.h"
#include "tests/engine/core/EngLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
// Animated values read the frame period and the current time; each test sets both.
class EngMiscFrames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before being overwritten, because the globals are shared with every other test in
        // the process.
        m_saved_period = eng_main_frame_period;
        m_saved_time = eng_main_current_time;
        eng_main_frame_period = 1.0f / 60.0f;
        eng_main_current_time = 100.0;
    }
    void TearDown() override
    {
        eng_main_frame_period = m_saved_period;
        eng_main_current_time = m_saved_time;
    }
    // Moves only the clock. The period stays at 1/60, so code that adds speed times period and
    // code that compares times see the same frame length.
    void NextFrame() { eng_main_current_time += 1.0 / 60.0; }
    float m_saved_period = 0;
    double m_saved_time = 0;
};
} // namespace

TEST(EngMiscRandom, ResolutionFollowsTheMagnitude)
{
    struct Case
    {
        // The unit is the distance between neighbouring results and depends on the size of the
        // limit: up to 5 the results are multiples of 0.001, up to 500 whole numbers. A negative
        // limit behaves like its absolute value, so -5 still gives results from 0 to below 5.
        float max, unit;
    } cases[] = {{0.005f, 0.000001f}, {0.05f, 0.00001f}, {0.5f, 0.0001f}, {5.0f, 0.001f},
                 {50.0f, 0.01f},      {500.0f, 1.0f},    {-5.0f, 0.001f}};
    srand(11);
    EngLogCapture log;
    for (const Case &c : cases)
        for (int i = 0; i < 200; i++)
        {
            float v = EngMiscRandFloat(c.max, false);
            ASSERT_GE(v, 0.0f) << c.max;
            ASSERT_LT(v, fabsf(c.max)) << c.max;
            float steps = v / c.unit;
            // Dividing by the unit must give nearly a whole number, for example 1.234 / 0.001 =
            // 1234. The tolerance allows for float rounding only.
            ASSERT_NEAR(steps, roundf(steps), 0.02f) << c.max << " gave " << v;
            double d = EngMiscRandDouble((double)c.max, false);
            ASSERT_TRUE(d >= 0.0 && d < fabs((double)c.max));
        }
    // A range below one unit gives 0.
    EXPECT_EQ(EngMiscRandFloat(0.0000001f, false), 0.0f);
    EXPECT_EQ(EngMiscRandFloat(0.0f, true), 0.0f);
    EXPECT_EQ(log.Count(), 0);
}

TEST(EngMiscRandom, SignsAndProbabilities)
{
    srand(3);
    int negative = 0, truths = 0, signed_range = 0;
    // With 4000 draws the standard error of a share near one half is about 0.008, so a tolerance
    // of 0.05 leaves ample room for chance.
    const int n = 4000;
    for (int i = 0; i < n; i++)
    {
        negative += EngMiscRandFloat(10.0f, true) < 0;
        truths += EngMiscRandIsTrue(3);
        signed_range += EngMiscRandFloatInRange(1.0f, 2.0f, true) < 0;
    }
    // Half negative; n / (n + 1) = 3/4 true.
    EXPECT_NEAR(negative / (double)n, 0.5, 0.05);
    EXPECT_NEAR(truths / (double)n, 0.75, 0.05);
    EXPECT_NEAR(signed_range / (double)n, 0.5, 0.05);
    EXPECT_FALSE(EngMiscRandIsTrue(0));
    EXPECT_FALSE(EngMiscRandIsTrue(-5));
    EngMiscRandIsTrue(2147483647); // n + 1 must not overflow
    // A range that is empty or runs backwards returns its first argument: 3 to 1 gives 3, and -2
    // to -4 gives -2.
    EXPECT_EQ(EngMiscRandFloatInRange(3.0f, 3.0f, false), 3.0f);
    EXPECT_EQ(EngMiscRandFloatInRange(3.0f, 1.0f, false), 3.0f);
    EXPECT_EQ(EngMiscRandDoubleInRange(-2.0, -4.0, false), -2.0);
    for (int i = 0; i < 100; i++)
    {
        double d = EngMiscRandDoubleInRange(-4.0, -2.0, false);
        ASSERT_TRUE(d >= -4.0 && d < -2.0);
    }
}

TEST(EngMiscNumbers, AlmostEqual)
{
    // The tolerance grows with the values: 100 and 100.05 differ by 0.05 and count as equal, while
    // 1 and 1.002 don't. Nothing but 0 itself is almost equal to 0, and the order of the arguments
    // makes no difference.
    struct Case
    {
        float a, b;
        bool equal;
    } cases[] = {{100.0f, 100.05f, true}, {0.0f, 0.0001f, false}, {0.0001f, 0.0f, false},
                 {0.0f, 0.0f, true},      {1.0f, 1.002f, false},  {-5.0f, -5.004f, true}};
    for (const Case &c : cases)
        EXPECT_EQ(EngMiscIsFloatAlmostEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(EngMiscNumbers, MoveTowardsTargetByTheLargestAxis)
{
    _Vector3d v = {0, 0, 0}, target = {10, 5, -2};
    float used = -1;
    // The largest axis (10) moves by the step; the others by the same fraction.
    EXPECT_FALSE(EngMiscMoveVector3TowardsTarget(&v, &target, 4.0f, &used));
    EXPECT_FLOAT_EQ(used, 0.4f);
    EXPECT_FLOAT_EQ(v.x, 4.0f);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
    EXPECT_FLOAT_EQ(v.z, -0.8f);
    // The second step brings x from 4 to 8. The third has only 2 left, so it stops on the target,
    // and the reported fraction is 1 and not 2.
    EXPECT_FALSE(EngMiscMoveVector3TowardsTarget(&v, &target, 4.0f, &used));
    EXPECT_TRUE(EngMiscMoveVector3TowardsTarget(&v, &target, 4.0f, &used)); // 2 left, step 4
    EXPECT_FLOAT_EQ(used, 1.0f);
    EXPECT_FLOAT_EQ(v.x, 10.0f);
    used = -1;
    EXPECT_TRUE(EngMiscMoveVector3TowardsTarget(&v, &target, 4.0f, &used));
    EXPECT_EQ(used, -1.0f); // already there: untouched

    // All four channels take part. The largest distance is 1, so a step of 0.25 is a quarter of
    // the way and alpha goes from 0 to 0.125. The last argument may be null when the fraction
    // isn't needed.
    _ColourRGBA c = {0, 0, 0, 0}, white = {1, 1, 1, 0.5f};
    EXPECT_FALSE(EngMiscMoveVector4TowardsTarget(&c, &white, 0.25f, nullptr));
    EXPECT_FLOAT_EQ(c.r, 0.25f);
    EXPECT_FLOAT_EQ(c.a, 0.125f);

    float x = 5;
    EngMiscClampFloat(&x, 0, 2);
    EXPECT_EQ(x, 2.0f);
    x = -1;
    EngMiscClampFloat(&x, 0, 2);
    EXPECT_EQ(x, 0.0f);
    EngMiscClampFloat(nullptr, 0, 1);
}

TEST_F(EngMiscFrames, IntervalElapsed)
{
    double next = 100.5;
    EXPECT_FALSE(EngMiscCheckIntervalElapsed(&next, 2.0));
    EXPECT_EQ(next, 100.5);
    // A time equal to the due time counts as elapsed. The due time then moves on by the interval,
    // from 100.5 to 102.5, whereas the earlier call left it alone.
    eng_main_current_time = 100.5;
    EXPECT_TRUE(EngMiscCheckIntervalElapsed(&next, 2.0));
    EXPECT_EQ(next, 102.5);
}

TEST(EngMiscNumbers, RGBToHSV)
{
    struct Case
    {
        // The hue is a share of the full circle, not degrees: green at 120 degrees is 1/3, and red
        // with half blue at 330 degrees is 11/12. Greys have no hue, and the function reports 0.5
        // for them with a saturation of 0.
        float r, g, b, h, s, v;
    } cases[] = {
        {1, 0, 0, 0, 1, 1},
        {0, 1, 0, 1.0f / 3, 1, 1},
        {0, 0, 1, 2.0f / 3, 1, 1},
        {1, 0, 0.5f, 11.0f / 12, 1, 1},
        {0.5f, 0.5f, 0.5f, 0.5f, 0, 0.5f},
        {0, 0, 0, 0.5f, 0, 0},
        {0.5f, 0.25f, 0, 1.0f / 12, 1, 0.5f},
    };
    for (const Case &c : cases)
    {
        float h, s, v;
        EngMiscConvertRGBToHSV(c.r, c.g, c.b, &h, &s, &v);
        EXPECT_NEAR(h, c.h, 1e-6f) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(s, c.s, 1e-6f);
        EXPECT_NEAR(v, c.v, 1e-6f);
    }
    EngMiscConvertRGBToHSV(1, 1, 1, nullptr, nullptr, nullptr);
}

TEST(EngMiscNumbers, FourCharsMostSignificantFirst)
{
    const unsigned char chars[4] = {'u', 'U', 'S', 'R'};
    // The value of a literal with four characters is left to the compiler. GCC and Clang put the
    // first character in the highest byte, which is the order tested here.
    EXPECT_EQ(EngMiscConvertFourCharsToNumber(chars), (unsigned)'uUSR');
    unsigned char back[4];
    // The bytes 0xFF and 0x80 have their top bit set, so a conversion that went through signed
    // values would show up here.
    ASSERT_TRUE(EngMiscConvertNumberToFourChars(0x01FF7F80u, back));
    EXPECT_EQ(back[0], 0x01);
    EXPECT_EQ(back[1], 0xFF);
    EXPECT_EQ(back[2], 0x7F);
    EXPECT_EQ(back[3], 0x80);
    EngLogCapture log;
    EXPECT_EQ(EngMiscConvertFourCharsToNumber(nullptr), 0u);
    EXPECT_FALSE(EngMiscConvertNumberToFourChars(1, nullptr));
    EXPECT_EQ(log.Count(), 2);
}

TEST(EngMiscWaves, PhaseWavesWrap)
{
    const float pi = 3.1415927f;
    float phase = 0;
    // Starts as true so that the first check proves the call writes false, and doesn't merely
    // leave the flag alone.
    char wrapped = true;
    // Each call adds 2 x step; the ease wave wraps at pi.
    EXPECT_NEAR(EngMiscSineEaseTick(&phase, pi / 4, &wrapped), 0.5f, 1e-6f);
    EXPECT_FALSE(wrapped);
    // The phase is now pi - 0.002, just short of the wrap. The next call adds 0.02, which passes
    // pi and leaves about 0.018.
    EXPECT_NEAR(EngMiscSineEaseTick(&phase, pi / 4 - 0.001f, &wrapped), 1.0f, 1e-5f);
    EXPECT_FALSE(wrapped);
    EngMiscSineEaseTick(&phase, 0.01f, &wrapped);
    EXPECT_TRUE(wrapped);
    EXPECT_LT(phase, 0.1f);

    phase = 0;
    EXPECT_NEAR(EngMiscSineWaveTick(&phase, pi / 2, &wrapped), 1.0f, 1e-6f); // phase pi
    EXPECT_FALSE(wrapped);
    // This wave runs twice as far as the eased one: the phase was pi without wrapping, and here it
    // passes 2 pi.
    EngMiscSineWaveTick(&phase, pi / 2 + 0.01f, &wrapped);
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(EngMiscSineWaveTick(nullptr, 1, &wrapped), 0.0f);

    // The throb cycles at 2 pi and wraps at 4 pi.
    phase = 0;
    char cycled = true;
    // Brings the phase to 2 pi - 0.02. The calls after it reach 2 pi + 0.02, 3 pi + 0.02 and 4 pi
    // + 0.02, so the flag is set by the second and fourth calls, and only the fourth starts the
    // phase again near 0.
    EngMiscThrobTick(&phase, pi - 0.01f, &cycled);
    EXPECT_FALSE(cycled);
    EngMiscThrobTick(&phase, 0.02f, &cycled);
    EXPECT_TRUE(cycled);
    EngMiscThrobTick(&phase, pi / 2, &cycled);
    EXPECT_FALSE(cycled);
    EngMiscThrobTick(&phase, pi / 2, &cycled);
    EXPECT_TRUE(cycled);
    EXPECT_LT(phase, 0.1f);
    EngMiscThrobTick(&phase, -0.01f, &cycled); // backwards
    EXPECT_TRUE(cycled);
}

TEST_F(EngMiscFrames, BlendCycleRunsThroughItsStates)
{
    _EngMiscBlendVar b = {};
    b.speed_factor = 0; // counts as 1
    b.start_value = 0.2f;
    b.min = 0;
    b.max = 1;
    b.rise_speed = 6; // 0.1 a frame
    b.fall_speed = 3; // 0.05 a frame
    b.first_wait = 0.1;
    b.hold_at_max = 0.05;
    b.hold_at_min = 0.05;

    // The first call only enters the waiting state and takes over the start value. It finishes no
    // cycle, and the value doesn't move yet.
    EXPECT_FALSE(EngMiscUpdateBlendVar(&b));
    EXPECT_EQ(b.state, ENG_MISC_BLEND_SCHEDULE_WAIT);
    EXPECT_FLOAT_EQ(b.value, 0.2f);
    int frames = 0, cycles = 0;
    bool saw_max = false;
    // The limit of 1000 frames ends the loop if a cycle never finishes, so the test fails instead
    // of hanging.
    while (cycles == 0 && frames < 1000)
    {
        NextFrame();
        cycles += EngMiscUpdateBlendVar(&b);
        // Compared exactly, since the value must be set to the maximum when it gets there and not
        // stop at a rounded sum of steps.
        saw_max = saw_max || b.value == 1.0f;
        ASSERT_TRUE(b.value >= 0.0f && b.value <= 1.0f);
        frames++;
    }
    EXPECT_EQ(cycles, 1);
    EXPECT_TRUE(saw_max);
    EXPECT_EQ(b.value, 0.0f);
    EXPECT_EQ(b.state, ENG_MISC_BLEND_SCHEDULE_WAIT); // the next cycle waits again
    // Wait 0.1 s (7 frames), rise 8 frames, hold 4, fall 20, hold 4: about 45 frames.
    EXPECT_NEAR(frames, 45, 4);

    // With a state number outside the known ones, the update reports no finished cycle.
    b.state = 9;
    EXPECT_FALSE(EngMiscUpdateBlendVar(&b));
    EngLogCapture log;
    EXPECT_FALSE(EngMiscUpdateBlendVar(nullptr));
    EXPECT_TRUE(log.Has("Bad parameters."));
}

TEST_F(EngMiscFrames, TraverseCurves)
{
    struct Case
    {
        // The speed is divided by 60 for each frame. Speed 6 adds 0.1, so 5 frames give 0.5, and
        // 20 frames report the end from frame 10 to 20, which is 11 times. Speed 15 adds 0.25,
        // wraps once at frame 4 and stands at 0.5 after 6. An end count of -1 only asks for at
        // least one.
        int type;
        float speed;
        int frames;
        float value;
        int ends;
    } cases[] = {
        {ENG_MISC_TRAVERSE_FIXED, 1, 10, 0.0f, 0},         {ENG_MISC_TRAVERSE_LINEAR_ONCE, 6, 5, 0.5f, 0},
        {ENG_MISC_TRAVERSE_LINEAR_ONCE, 6, 20, 1.0f, 11}, // ends at frame 10 and stays ended
        {ENG_MISC_TRAVERSE_LINEAR_REPEAT, 15, 6, 0.5f, 1}, {ENG_MISC_TRAVERSE_EASED_ONCE, 1, 200, 1.0f, -1},
    };
    for (const Case &c : cases)
    {
        _EngMiscTraverseVar t;
        ASSERT_TRUE(EngMiscSetupTraverseVar(&t, c.type, c.speed));
        int ends = 0;
        float value = 0;
        for (int i = 0; i < c.frames; i++)
        {
            char ended = false;
            value = EngMiscTraverseVarTick(&t, &ended);
            ends += ended;
        }
        EXPECT_NEAR(value, c.value, 1e-4f) << "type " << c.type;
        if (c.ends >= 0)
        {
            EXPECT_EQ(ends, c.ends) << "type " << c.type;
        }
        else
        {
            EXPECT_GT(ends, 0) << "type " << c.type;
        }
    }
}

// Speed 2 moves by 2/60 a frame, so one way takes 30 frames. The turns fall on frames 30, 60, 90
// and 120, and rounding must not shift any of them by a frame.
TEST_F(EngMiscFrames, PingPongTurnsEveryThirtyFramesAtSpeedTwo)
{
    _EngMiscTraverseVar t;
    EngMiscSetupTraverseVar(&t, ENG_MISC_TRAVERSE_PING_PONG, 2.0f);
    int last_turn = 0;
    for (int frame = 1; frame <= 120; frame++)
    {
        char ended = false;
        EngMiscTraverseVarTick(&t, &ended);
        if (ended)
        {
            EXPECT_EQ(frame - last_turn, 30) << "turn at frame " << frame;
            last_turn = frame;
        }
    }
    EXPECT_EQ(last_turn, 120);
}

TEST_F(EngMiscFrames, TraverseWavesAndBadTypes)
{
    _EngMiscTraverseVar t;
    // The wave types pass speed times period to the phase waves, which add it twice: pi / 2 brings
    // the phase to pi and the sine to its peak. The eased type gets pi / 4, so its phase is pi / 2
    // and its value 0.5.
    EngMiscSetupTraverseVar(&t, ENG_MISC_TRAVERSE_SINE_WAVE, 3.1415927f * 30); // steps of pi / 2
    char ended = false;
    EXPECT_NEAR(EngMiscTraverseVarTick(&t, &ended), 1.0f, 1e-5f); // phase pi
    EngMiscSetupTraverseVar(&t, ENG_MISC_TRAVERSE_EASED_REPEAT, 3.1415927f * 15);
    EXPECT_NEAR(EngMiscTraverseVarTick(&t, &ended), 0.5f, 1e-5f);

    EngLogCapture log;
    EngMiscSetupTraverseVar(&t, 42, 1);
    // Set after the setup call so that the check below can tell that an unknown type returns the
    // stored value unchanged and reports the type number.
    t.value = 0.3f;
    EXPECT_EQ(EngMiscTraverseVarTick(&t, &ended), 0.3f);
    EXPECT_TRUE(log.Has("Unknown type: 42"));
    EXPECT_EQ(EngMiscTraverseVarTick(nullptr, &ended), 0.0f);
    EXPECT_FALSE(EngMiscSetupTraverseVar(nullptr, 1, 1));
}
