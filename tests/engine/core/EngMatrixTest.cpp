#include "engine/core/EngMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// p x M for a row vector (x, y, z, 1).
_Vector3d Transform(const EngMatrix &m, _Vector3d p)
{
    return {p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12],
            p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
            p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]};
}

void ExpectMatrixNear(const EngMatrix &a, const float (&expected)[16])
{
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(a.m[i], expected[i], 1e-6f) << "element " << i;
}

void ExpectPointNear(_Vector3d p, float x, float y, float z)
{
    EXPECT_NEAR(p.x, x, 1e-5f);
    EXPECT_NEAR(p.y, y, 1e-5f);
    EXPECT_NEAR(p.z, z, 1e-5f);
}

const float kHalfPi = 1.5707964f;
} // namespace

TEST(EngMatrixSetters, TranslationAndScaleLayout)
{
    EngMatrix m;
    m.SetTranslation(1, 2, 3);
    ExpectMatrixNear(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
    m.SetScale(2, 3, 4);
    ExpectMatrixNear(m, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});
    m.SetTranslationFromVector(nullptr);
    ExpectMatrixNear(m, eng_matrix_identity.m);
    _Vector3d s = {5, 6, 7};
    m.SetScaleFromVector(&s);
    EXPECT_EQ(m.m[10], 7.0f);
    m.SetScreenRotation();
    ExpectMatrixNear(m, eng_matrix_identity.m);
}

TEST(EngMatrixRotations, QuarterTurnsMovePointsAsRowVectors)
{
    struct Case
    {
        const char *axis;
        _Vector3d in, out;
    } cases[] = {
        // A quarter turn about z takes x to y, about x takes y to z, about y takes z to x.
        {"z", {1, 0, 0}, {0, 1, 0}},
        {"x", {0, 1, 0}, {0, 0, 1}},
        {"y", {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case &c : cases)
    {
        EngMatrix m;
        if (c.axis[0] == 'x')
            m.SetRotationX(kHalfPi);
        else if (c.axis[0] == 'y')
            m.SetRotationY(kHalfPi);
        else
            m.SetRotationZ(kHalfPi);
        SCOPED_TRACE(c.axis);
        ExpectPointNear(Transform(m, c.in), c.out.x, c.out.y, c.out.z);
    }
}

TEST(EngMatrixRotations, XYZEqualsProductOfNegatedSingleAxes)
{
    const float ax = 0.3f, ay = -1.1f, az = 2.0f;
    EngMatrix combined, x, y, z;
    combined.SetRotationXYZ(ax, ay, az);
    x.SetRotationX(-ax);
    y.SetRotationY(-ay);
    z.SetRotationZ(-az);
    x.Multiply(&y)->Multiply(&z);
    ExpectMatrixNear(combined, x.m);

    _Vector3d angles = {ax, ay, az};
    EngMatrix from_vector;
    from_vector.SetRotationFromVector(&angles);
    ExpectMatrixNear(from_vector, combined.m);
}

TEST(EngMatrixProducts, MultiplyOrderAndSelfProduct)
{
    EngMatrix t, r;
    t.SetTranslation(10, 0, 0);
    r.SetRotationZ(kHalfPi);

    // Multiply: this first, then the argument. Translate then rotate: (1,0,0) -> (11,0,0) -> (0,11,0).
    EngMatrix tr;
    tr.Copy(&t)->Multiply(&r);
    ExpectPointNear(Transform(tr, {1, 0, 0}), 0, 11, 0);
    // PreMultiply: the argument first. Rotate then translate: (1,0,0) -> (0,1,0) -> (10,1,0).
    EngMatrix rt;
    rt.Copy(&t)->PreMultiply(&r);
    ExpectPointNear(Transform(rt, {1, 0, 0}), 10, 1, 0);

    // EngMathMultiplyMatrices(T, R) gives R x T: rotated first, then moved.
    EngMatrix out;
    ASSERT_EQ(EngMathMultiplyMatrices(&t, &r, &out), &out);
    ExpectPointNear(Transform(out, {1, 0, 0}), 10, 1, 0);
    EXPECT_EQ(EngMathMultiplyMatrices(&t, nullptr, &out), nullptr);
    // The result may be one of the arguments.
    EngMatrix t2 = t;
    EngMathMultiplyMatrices(&t2, &r, &t2);
    ExpectMatrixNear(t2, out.m);

    // A matrix multiplied by itself: two quarter turns are a half turn.
    EngMatrix twice = r;
    twice.Multiply(&twice);
    ExpectPointNear(Transform(twice, {1, 0, 0}), -1, 0, 0);
}

TEST(EngMatrixProducts, HandComputedProduct)
{
    EngMatrix a = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
    EngMatrix b = {{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 1, 1, 1}};
    a.Multiply(&b);
    // Row r of a x b: (2 a0 + a3, 3 a1 + a3, 4 a2 + a3, a3).
    ExpectMatrixNear(a, {6, 10, 16, 4, 18, 26, 36, 8, 30, 42, 56, 12, 42, 58, 76, 16});

    EngMatrix copy;
    a.CopyTo(&copy);
    ExpectMatrixNear(copy, a.m);
    a.Copy(&a);
    a.Multiply(nullptr);
    ExpectMatrixNear(a, copy.m);
}
