#pragma once
// The engine's small geometry records: rectangles, vectors and colours. Plain data only;
// the helpers that work on them are in EngMath.h, the 4x4 matrix in EngMatrix.h.

// A rectangle: left edge, top edge (y grows downwards on the screen), width and height.
// Usually given in the 640x480 virtual screen; pixel-based calls say so.
struct _Dimension
{
    float x;
    float y;
    float width;
    float height;
};

// Values derived from a _Dimension by EngMathFillDimensionVars.
struct _DimensionVars
{
    float centre_x;
    float right;
    float centre_y;
    float bottom;
    float half_width;
    float half_height;
};

struct _Vector2d
{
    float x;
    float y;
};

// Also used for three angles (about x, y and z) and for RGB colours.
struct _Vector3d
{
    float x;
    float y;
    float z;
};

// Components 0 to 1; 1 is full intensity and opaque.
struct _ColourRGBA
{
    float r;
    float g;
    float b;
    float a;
};

// A (min, max) range for each of the three axes.
struct _EngMathRangeVector
{
    float x_min;
    float x_max;
    float y_min;
    float y_max;
    float z_min;
    float z_max;
};

static_assert(sizeof(_Dimension) == 16 && sizeof(_ColourRGBA) == 16);
static_assert(sizeof(_Vector3d) == 12 && sizeof(_EngMathRangeVector) == 24);
