/*
 * Implements stateless helpers for rounding, angles, random vectors, interpolation and rectangles.
 * The point-to-point functions subtract their coordinates and hand the difference to the length or
 * direction function. The interpolation functions unpack their structures into float arrays, pass
 * them through LerpFloats and pack the result again. Null, NaN and infinite input is filtered at
 * the points where it would otherwise break a conversion or keep a loop running.
 */
#include "engine/core/EngMath.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMiscValues.h"

#include <climits>
#include <cmath>

float EngMathGetLength2d(float dx, float dy)
{
    return sqrtf(dx * dx + dy * dy);
}

int EngMathAbsInt(int value)
{
    return value < 0 ? -value : value;
}

float EngMathAbsFloat(float value)
{
    return fabsf(value);
}

double EngMathAbsDouble(double value)
{
    return fabs(value);
}

int EngMathRoundDouble(double value)
{
    // NaN fails every comparison below and would reach the cast, so it is handled first. The two
    // limits follow because converting an out-of-range double to int is undefined.
    if (std::isnan(value))
        return 0;
    if (value >= (double)INT_MAX)
        return INT_MAX;
    if (value <= (double)INT_MIN)
        return INT_MIN;
    // The cast drops the fraction toward zero, so the remainder keeps the sign of value: -2.6
    // gives -2 and -0.6, which steps down to -3. Exactly 0.5 or -0.5 passes neither test.
    int whole = (int)value;
    double fraction = value - whole;
    if (fraction > 0.5)
        whole++;
    else if (fraction < -0.5)
        whole--;
    return whole;
}

int EngMathRoundFloat(float value)
{
    if (std::isnan(value))
        return 0;
    // The next float upward is 2^31 itself, which an int cannot hold.
    if (value >= 2147483520.0f) // the largest float below 2^31
        return INT_MAX;
    if (value <= (float)INT_MIN)
        return INT_MIN;
    int whole = (int)value;
    float fraction = value - (float)whole;
    if (fraction > 0.5f)
        whole++;
    else if (fraction < -0.5f)
        whole--;
    return whole;
}

float EngMathTruncateFloat(float x, int decimals)
{
    if (decimals != 3)
    {
        DebugError(ENG_FUNC, "Num decimal places = %d not implemented yet", decimals);
        return x;
    }
    // Goes through the nearest integer of the thousandfold: 1.2346 becomes 1234.6, then 1235, then
    // 1.235.
    return (float)((double)EngMathRoundFloat(x * 1000.0f) / 1000.0);
}

int EngMathClampInt(int value, int min, int max)
{
    if (value < min)
        value = min;
    if (value > max)
        value = max;
    return value;
}

void EngMathNormaliseVector3d(_Vector3d *v)
{
    if (!v)
        return;
    float length = sqrtf(v->x * v->x + v->y * v->y + v->z * v->z);
    // Dividing by a zero length would turn the components into NaN.
    if (length == 0.0f)
        return;
    v->x /= length;
    v->y /= length;
    v->z /= length;
}

float EngMathGetAngleFromXY(float dx, float dy)
{
    float angle;
    // Points on the axes are settled first, which keeps dx = 0 out of the division below.
    if (dx == 0.0f)
    {
        if (dy == 0.0f)
            return 0.0f;
        angle = dy > 0.0f ? ENG_MATH_HALF_PI : ENG_MATH_THREE_HALVES_PI;
    }
    else if (dy == 0.0f)
        angle = dx > 0.0f ? 0.0f : ENG_MATH_PI;
    else
    {
        // atanf covers only the right half-plane, so the signs pick the quadrant. For (-1, 1) it
        // gives -pi/4, and adding pi makes 3 pi/4; for (1, -1) adding 2 pi makes 7 pi/4.
        float a = atanf(dy / dx);
        if (dx < 0.0f)
            angle = a + ENG_MATH_PI;
        else if (dy < 0.0f)
            angle = a + ENG_MATH_TWO_PI;
        else
            angle = a;
    }
    if (!std::isfinite(angle))
        return 0.0f;
    while (angle < 0.0f)
        angle += ENG_MATH_TWO_PI;
    // A tiny negative angle plus 2 pi can round to exactly 2 pi, as for (1, -1e-9); this brings it
    // back to 0 and keeps the upper bound exclusive.
    while (angle >= ENG_MATH_TWO_PI)
        angle -= ENG_MATH_TWO_PI;
    return angle;
}

float EngMathGetAngleBetweenPoints(float x1, float y1, float x2, float y2)
{
    return EngMathGetAngleFromXY(x2 - x1, y2 - y1);
}

float EngMathGetDistance2d(float x1, float y1, float x2, float y2)
{
    return EngMathGetLength2d(x2 - x1, y2 - y1);
}

void EngMathWrapAngle(float *angle)
{
    // An infinite angle would never leave the loops below, because adding or subtracting 2 pi does
    // not change it.
    if (!angle || !std::isfinite(*angle))
        return;
    // Far from the range, steps of 2 pi no longer change the value: reduce it first.
    if (fabsf(*angle) > 1000.0f)
        *angle = fmodf(*angle, ENG_MATH_TWO_PI);
    while (*angle < -ENG_MATH_PI)
        *angle += ENG_MATH_TWO_PI;
    // The upper bound is exclusive: pi itself becomes -pi, and 4.0 becomes about -2.283.
    while (*angle >= ENG_MATH_PI)
        *angle -= ENG_MATH_TWO_PI;
}

// The pair (0, 0) stands for "not set". A range of -1 to 0 counts as set, while the reversed 2 to
// 1 does not.
static bool IsRangeSet(float min, float max)
{
    return (min != 0.0f || max != 0.0f) && min <= max;
}

bool EngMathIsRangeVectorSet(const _EngMathRangeVector *range)
{
    if (!range)
        return false;
    return IsRangeSet(range->x_min, range->x_max) || IsRangeSet(range->y_min, range->y_max) ||
           IsRangeSet(range->z_min, range->z_max);
}

void EngMathGetRandomVectorInRanges(_Vector3d *out, const _EngMathRangeVector *range)
{
    if (!out || !range)
        return;
    out->x = EngMiscRandFloatInRange(range->x_min, range->x_max, false);
    out->y = EngMiscRandFloatInRange(range->y_min, range->y_max, false);
    out->z = EngMiscRandFloatInRange(range->z_min, range->z_max, false);
}

// Linear interpolation of n floats; equal ends give from exactly whatever t is.
static void LerpFloats(const float *from, const float *to, float t, float *out, int n)
{
    // Equality is judged over all n components together, so one difference sends every component
    // through the formula. From 2 to 6, t = 0.25 gives 3 and t = 1.5 gives 8.
    bool equal = true;
    for (int i = 0; i < n; i++)
        equal = equal && from[i] == to[i];
    for (int i = 0; i < n; i++)
        out[i] = equal ? from[i] : from[i] + t * (to[i] - from[i]);
}

bool EngMathLerpVector3d(const _Vector3d *from, const _Vector3d *to, float t, _Vector3d *out)
{
    if (!out || !from || !to)
        return false;
    // The inputs are copied before anything is written, so out may be the same object as from or
    // to.
    float f[3] = {from->x, from->y, from->z};
    float d[3] = {to->x, to->y, to->z};
    float r[3];
    LerpFloats(f, d, t, r, 3);
    out->x = r[0];
    out->y = r[1];
    out->z = r[2];
    return true;
}

bool EngMathLerpDimension(const _Dimension *from, const _Dimension *to, float t, _Dimension *out)
{
    if (!out || !from || !to)
        return false;
    float f[4] = {from->x, from->y, from->width, from->height};
    float d[4] = {to->x, to->y, to->width, to->height};
    float r[4];
    LerpFloats(f, d, t, r, 4);
    *out = {r[0], r[1], r[2], r[3]};
    return true;
}

// Treats the four channels like the rectangle's four numbers; a t outside 0 to 1 can therefore
// carry a channel past both end colours.
bool EngMathLerpDimension(const _ColourRGBA *from, const _ColourRGBA *to, float t, _ColourRGBA *out)
{
    if (!out || !from || !to)
        return false;
    float f[4] = {from->r, from->g, from->b, from->a};
    float d[4] = {to->r, to->g, to->b, to->a};
    float r[4];
    LerpFloats(f, d, t, r, 4);
    *out = {r[0], r[1], r[2], r[3]};
    return true;
}

// For x = 10 and width = 100 the centre is 60, the right edge 110 and the half width 50. The
// values are a snapshot and must be filled again after the rectangle changes.
void EngMathFillDimensionVars(const _Dimension *dim, _DimensionVars *vars)
{
    if (!dim || !vars)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    vars->centre_x = dim->x + dim->width / 2.0f;
    vars->right = dim->x + dim->width;
    vars->centre_y = dim->y + dim->height / 2.0f;
    vars->bottom = dim->y + dim->height;
    vars->half_width = dim->width * 0.5f;
    vars->half_height = dim->height * 0.5f;
}
