#pragma once
// Free helpers on numbers, angles, vectors and rectangles. Pure functions without state;
// any thread may call them. Angles are radians.

#include "engine/core/EngGeometry.h"

#define ENG_MATH_PI 3.1415927f
#define ENG_MATH_HALF_PI 1.5707964f
#define ENG_MATH_THREE_HALVES_PI 4.712389f
#define ENG_MATH_TWO_PI 6.2831855f

float EngMathGetLength2d(float dx, float dy);
int EngMathAbsInt(int value);
float EngMathAbsFloat(float value);
double EngMathAbsDouble(double value);

// Nearest integer with halves toward zero: 2.5 -> 2, -2.5 -> -2, 2.6 -> 3, -2.6 -> -3.
// Values beyond the int range give the nearest int limit.
int EngMathRoundFloat(float value);
int EngMathRoundDouble(double value);

// Only 3 decimals are supported; any other count is reported and x comes back unchanged.
float EngMathTruncateFloat(float x, int decimals);

// Raises to min first, then lowers to max (max wins when min > max).
int EngMathClampInt(int value, int min, int max);

// Divides by the length; null or a zero length leaves the vector as it is.
void EngMathNormaliseVector3d(_Vector3d *v);

// The direction of (dx, dy) in [0, 2 pi); (0, 0) gives 0.
float EngMathGetAngleFromXY(float dx, float dy);
float EngMathGetAngleBetweenPoints(float x1, float y1, float x2, float y2);
float EngMathGetDistance2d(float x1, float y1, float x2, float y2);

// Brings the angle into [-pi, pi). Null, infinite and NaN angles are left alone.
void EngMathWrapAngle(float *angle);

// True when at least one axis has a range other than (0, 0) with min <= max.
bool EngMathIsRangeVectorSet(const _EngMathRangeVector *range);
// Each component drawn in its range (x, then y, then z) from the C library generator.
void EngMathGetRandomVectorInRanges(_Vector3d *out, const _EngMathRangeVector *range);

// out = from + t * (to - from) per component, t not clamped; equal ends give from exactly.
// False for a null argument.
bool EngMathLerpVector3d(const _Vector3d *from, const _Vector3d *to, float t, _Vector3d *out);
bool EngMathLerpDimension(const _Dimension *from, const _Dimension *to, float t, _Dimension *out);
bool EngMathLerpDimension(const _ColourRGBA *from, const _ColourRGBA *to, float t, _ColourRGBA *out);

// Centre, right and bottom edges and half sizes of a rectangle; 'BAPA' for a null argument.
void EngMathFillDimensionVars(const _Dimension *dim, _DimensionVars *vars);
