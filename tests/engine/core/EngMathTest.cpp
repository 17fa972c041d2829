/*
 * Checks the engine's maths helpers against small hand-worked tables: rounding, clamping, angles,
 * vectors, interpolation, ranges and rectangles. Most calls are pure functions, so the tests need
 * no set-up beyond a log capture where an error message is expected. Tolerances are used where
 * trigonometry or repeated float steps cost accuracy, and exact comparison where the result must
 * be the input itself.
 */
#include "engine/core/EngMath.h"

#include "tests/engine/core/EngLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

TEST(EngMathRound, HalvesGoTowardZero)
{
    // Exact halves go toward zero, so 2.5 gives 2 and -2.5 gives -2, while the next float above
    // 2.5 gives 3. Values beyond the int range stop at its ends. The lowest int is written as a
    // subtraction because 2147483648 does not fit an int.
    struct Case
    {
        float in;
        int out;
    } cases[] = {
        {2.5f, 2},   {-2.5f, -2}, {0.5f, 0}, {-0.5f, 0},  {2.5000002f, 3},     {2.6f, 3},
        {-2.6f, -3}, {0.0f, 0},   {7.0f, 7}, {-7.4f, -7}, {1e20f, 2147483647}, {-1e20f, -2147483647 - 1},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(EngMathRoundFloat(c.in), c.out) << c.in;
        // Widening a float to double is exact, so the same results are expected.
        EXPECT_EQ(EngMathRoundDouble((double)c.in), c.out) << c.in;
    }
}

TEST(EngMathTruncate, OnlyThreeDecimals)
{
    EngLogCapture log;
    // The value is rounded to three decimals, not cut: 1.23456 becomes 1.235, where cutting would
    // give 1.234.
    EXPECT_EQ(EngMathTruncateFloat(1.23456f, 3), 1.235f);
    EXPECT_EQ(EngMathTruncateFloat(-1.0004f, 3), -1.0f);
    EXPECT_EQ(log.Count(), 0);
    // Other decimal counts return the input unchanged and log one message.
    EXPECT_EQ(EngMathTruncateFloat(1.23456f, 2), 1.23456f);
    EXPECT_EQ(log.Count(), 1);
    EXPECT_TRUE(log.Has("Num decimal places = 2 not implemented yet"));
}

TEST(EngMathClamp, MaxWinsOverMin)
{
    // The upper limit is applied last: 5 with min 10 and max 0 is raised to 10, then lowered to 0.
    struct Case
    {
        int value, min, max, out;
    } cases[] = {{5, 10, 0, 0}, {-3, 0, 10, 0}, {12, 0, 10, 10}, {4, 0, 10, 4}};
    for (const Case &c : cases)
        EXPECT_EQ(EngMathClampInt(c.value, c.min, c.max), c.out);
}

TEST(EngMathAngles, AngleFromDirection)
{
    const float pi = 3.1415927f;
    // Angles run from 0 up to 2 pi, so (0, -1) gives 3 pi / 2 and not -pi / 2. A zero direction
    // gives 0.
    struct Case
    {
        float dx, dy, angle;
    } cases[] = {
        {0, 0, 0},      {1, 0, 0},           {-1, 0, pi},          {0, 1, pi / 2},      {0, -1, 4.712389f},
        {1, 1, pi / 4}, {-1, 1, 3 * pi / 4}, {-1, -1, 5 * pi / 4}, {1, -1, 7 * pi / 4},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(EngMathGetAngleFromXY(c.dx, c.dy), c.angle, 1e-6f) << c.dx << "," << c.dy;
    // The direction runs from the first point to the second: (0 - 1, 1 - 1) = (-1, 0), which is
    // pi.
    EXPECT_FLOAT_EQ(EngMathGetAngleBetweenPoints(1, 1, 0, 1), pi);
    EXPECT_FLOAT_EQ(EngMathGetDistance2d(1, 1, 4, 5), 5.0f);
    EXPECT_FLOAT_EQ(EngMathGetLength2d(-3, 4), 5.0f);
}

TEST(EngMathAngles, WrapIntoMinusPiToPi)
{
    const float pi = 3.1415927f;
    // The range includes -pi but not pi, so pi wraps to -pi. Others move by whole turns: 2.5 pi -
    // 2 pi = 0.5 pi.
    struct Case
    {
        float in, out;
    } cases[] = {{pi, -pi},   {-pi, -pi}, {0.0f, 0.0f}, {2.5f * pi, 0.5f * pi}, {-1.5f * pi, 0.5f * pi},
                 {1.0f, 1.0f}};
    for (const Case &c : cases)
    {
        float a = c.in;
        EngMathWrapAngle(&a);
        EXPECT_NEAR(a, c.out, 1e-5f) << c.in;
    }
    // Values too large for steps of 2 pi, or not finite, must not hang.
    float huge = 1e30f, infinite = INFINITY;
    // At this size subtracting 2 pi leaves a float unchanged, so a plain loop of such steps would
    // not end.
    EngMathWrapAngle(&huge);
    EXPECT_TRUE(huge >= -pi && huge < pi);
    EngMathWrapAngle(&infinite);
    EXPECT_TRUE(std::isinf(infinite));
    EngMathWrapAngle(nullptr);
}

TEST(EngMathVectors, NormaliseAndLerp)
{
    // The length is 5, so the parts become 3 / 5 = 0.6 and 4 / 5 = 0.8.
    _Vector3d v = {3, 0, 4};
    EngMathNormaliseVector3d(&v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    // A zero vector has no direction and stays zero; dividing by its length would give NaN.
    _Vector3d zero = {0, 0, 0};
    EngMathNormaliseVector3d(&zero);
    EXPECT_EQ(zero.x, 0.0f);

    _Vector3d from = {1, 2, 3}, to = {3, 2, -1}, out;
    ASSERT_TRUE(EngMathLerpVector3d(&from, &to, 0.25f, &out));
    // 1 + (3 - 1) x 0.25 = 1.5, and for z 3 + (-1 - 3) x 0.25 = 2.
    EXPECT_FLOAT_EQ(out.x, 1.5f);
    EXPECT_FLOAT_EQ(out.y, 2.0f);
    EXPECT_FLOAT_EQ(out.z, 2.0f);
    ASSERT_TRUE(EngMathLerpVector3d(&from, &to, 2.0f, &out)); // t is not clamped
    EXPECT_FLOAT_EQ(out.x, 5.0f);
    // Equal ends give from exactly, even where from + t * 0 would not (t infinite).
    _Vector3d same = {0.1f, 0.2f, 0.3f};
    for (float t : {0.5f, -3.0f, 100.0f, INFINITY})
    {
        ASSERT_TRUE(EngMathLerpVector3d(&same, &same, t, &out));
        // Compared exactly: infinity times a zero difference is NaN, which would fail here.
        EXPECT_EQ(out.x, 0.1f);
        EXPECT_EQ(out.z, 0.3f);
    }
    EXPECT_FALSE(EngMathLerpVector3d(&from, &to, 0.5f, nullptr));

    _Dimension a = {0, 0, 10, 20}, b = {10, 10, 20, 40}, d;
    ASSERT_TRUE(EngMathLerpDimension(&a, &b, 0.5f, &d));
    EXPECT_FLOAT_EQ(d.x, 5);
    EXPECT_FLOAT_EQ(d.height, 30);
    _ColourRGBA black = {0, 0, 0, 1}, white = {1, 1, 1, 1}, grey;
    ASSERT_TRUE(EngMathLerpDimension(&black, &white, 0.5f, &grey));
    EXPECT_FLOAT_EQ(grey.g, 0.5f);
    EXPECT_FLOAT_EQ(grey.a, 1.0f);
}

TEST(EngMathRanges, SetWhenOneAxisHasAValidRange)
{
    // The six numbers are min and max pairs for x, y and z. An axis counts when min is not above
    // max and the pair is not 0, 0, so -1, -1 is a valid range.
    struct Case
    {
        _EngMathRangeVector range;
        bool set;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0}, false},
        {{0, 0, 0, 0, 1, 2}, true},
        {{2, 1, 0, 0, 0, 0}, false}, // min above max
        {{-1, -1, 0, 0, 0, 0}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EngMathIsRangeVectorSet(&c.range), c.set);
    EXPECT_FALSE(EngMathIsRangeVectorSet(nullptr));

    // A fixed seed makes a failure repeatable.
    srand(7);
    _EngMathRangeVector range = {1, 2, -5, -4, 3, 3};
    for (int i = 0; i < 100; i++)
    {
        _Vector3d v;
        EngMathGetRandomVectorInRanges(&v, &range);
        // The upper bound is excluded, except where min equals max: z can then be nothing but 3.
        EXPECT_TRUE(v.x >= 1 && v.x < 2);
        EXPECT_TRUE(v.y >= -5 && v.y < -4);
        EXPECT_EQ(v.z, 3.0f);
    }
}

TEST(EngMathDimensions, DerivedValues)
{
    // The position is the top left corner: centre x is 10 + 100 / 2 = 60 and bottom is 20 + 50 =
    // 70.
    _Dimension d = {10, 20, 100, 50};
    _DimensionVars v;
    EngMathFillDimensionVars(&d, &v);
    EXPECT_FLOAT_EQ(v.centre_x, 60);
    EXPECT_FLOAT_EQ(v.right, 110);
    EXPECT_FLOAT_EQ(v.centre_y, 45);
    EXPECT_FLOAT_EQ(v.bottom, 70);
    EXPECT_FLOAT_EQ(v.half_width, 50);
    EXPECT_FLOAT_EQ(v.half_height, 25);

    EngLogCapture log;
    EngMathFillDimensionVars(nullptr, &v);
    EXPECT_TRUE(log.Has("Bad parameters."));
}
