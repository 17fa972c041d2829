#pragma once
// The 4x4 float matrix of the engine, row-major, for row vectors (p' = p x M): the
// translation lies in elements 12, 13 and 14, and in a product A x B the transformation A
// is applied first. The device receives the 16 floats in this order. A matrix is a value.

#include "engine/core/EngGeometry.h"

class EngMatrix
{
public:
    float m[16];

    // Copying a matrix onto itself does nothing; null does nothing.
    EngMatrix *Copy(const EngMatrix *src);
    // Writes the 16 floats to out; null does nothing.
    void CopyTo(EngMatrix *out) const;

    EngMatrix *SetIdentity();
    EngMatrix *SetTranslation(float x, float y, float z);
    // Null gives the identity.
    EngMatrix *SetTranslationFromVector(const _Vector3d *v);
    EngMatrix *SetScale(float x, float y, float z);
    EngMatrix *SetScaleFromVector(const _Vector3d *v);
    EngMatrix *SetRotationX(float angle);
    EngMatrix *SetRotationY(float angle);
    EngMatrix *SetRotationZ(float angle);
    // RotationX(-ax) x RotationY(-ay) x RotationZ(-az); not the order of the device's world
    // matrices, which build their order from the single-axis rotations.
    EngMatrix *SetRotationXYZ(float ax, float ay, float az);
    EngMatrix *SetRotationFromVector(const _Vector3d *angles);

    // this = this x m (m applied after this); m may be this matrix. Null does nothing.
    EngMatrix *Multiply(const EngMatrix *other);
    // this = m x this (m applied before this). Null does nothing.
    EngMatrix *PreMultiply(const EngMatrix *other);

    // The matrix for the current screen rotation; the screen is never rotated here, so
    // this is the identity.
    EngMatrix *SetScreenRotation();
};

extern const EngMatrix eng_matrix_identity;

// out = b x a: b's transformation is applied first. Returns out, or null for any null
// argument. out may be a or b.
EngMatrix *EngMathMultiplyMatrices(const EngMatrix *a, const EngMatrix *b, EngMatrix *out);
