/*
 * Builds and combines 4x4 transformations for row vectors. The single-purpose setters start from
 * the identity and then overwrite the few elements they need, so whatever the matrix held before
 * is lost. Products go through MultiplyInto into a local array before being copied back, which
 * lets operands and result be the same matrix. Most setters return the matrix itself so that calls
 * can be chained.
 */
#include "engine/core/EngMatrix.h"

#include <cmath>
#include <cstring>

const EngMatrix eng_matrix_identity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// a x b in single precision, element by element.
static void MultiplyInto(const float *a, const float *b, float *out)
{
    // Element 4 * r + c is row r, column c. The inputs are still read after the first output is
    // written, so out must not overlap a or b.
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            out[4 * r + c] = a[4 * r + 0] * b[0 * 4 + c] + a[4 * r + 1] * b[1 * 4 + c] +
                             a[4 * r + 2] * b[2 * 4 + c] + a[4 * r + 3] * b[3 * 4 + c];
}

EngMatrix *EngMatrix::Copy(const EngMatrix *src)
{
    // The self test is needed because memcpy does not allow source and destination to overlap.
    if (src && src != this)
        memcpy(m, src->m, sizeof(m));
    return this;
}

void EngMatrix::CopyTo(EngMatrix *out) const
{
    if (out && out != this)
        memcpy(out->m, m, sizeof(m));
}

EngMatrix *EngMatrix::SetIdentity()
{
    return Copy(&eng_matrix_identity);
}

EngMatrix *EngMatrix::SetTranslation(float x, float y, float z)
{
    SetIdentity();
    // Row 3 is added to a point whose fourth component is 1: (1, 2, 3) moved by (10, 0, 0) gives
    // (11, 2, 3).
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return this;
}

EngMatrix *EngMatrix::SetTranslationFromVector(const _Vector3d *v)
{
    return v ? SetTranslation(v->x, v->y, v->z) : SetIdentity();
}

EngMatrix *EngMatrix::SetScale(float x, float y, float z)
{
    SetIdentity();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    return this;
}

EngMatrix *EngMatrix::SetScaleFromVector(const _Vector3d *v)
{
    return v ? SetScale(v->x, v->y, v->z) : SetIdentity();
}

// A positive angle turns the y axis toward z: the row vector (0, 1, 0) becomes (0, c, s).
EngMatrix *EngMatrix::SetRotationX(float angle)
{
    float c = cosf(angle), s = sinf(angle);
    SetIdentity();
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
    return this;
}

// Here a positive angle turns z toward x, so the minus sign sits in row 0, unlike in the X and Z
// rotations.
EngMatrix *EngMatrix::SetRotationY(float angle)
{
    float c = cosf(angle), s = sinf(angle);
    SetIdentity();
    m[0] = c;
    m[2] = -s;
    m[8] = s;
    m[10] = c;
    return this;
}

EngMatrix *EngMatrix::SetRotationZ(float angle)
{
    float c = cosf(angle), s = sinf(angle);
    SetIdentity();
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
    return this;
}

// Writes all 16 elements itself, so it needs no SetIdentity. The signs are opposite to the
// single-axis setters: with only az set, m[1] is -sin(az), where SetRotationZ stores +sin.
EngMatrix *EngMatrix::SetRotationXYZ(float ax, float ay, float az)
{
    float cx = cosf(ax), sx = sinf(ax);
    float cy = cosf(ay), sy = sinf(ay);
    float cz = cosf(az), sz = sinf(az);
    m[0] = cy * cz;
    m[1] = -cy * sz;
    m[2] = sy;
    m[4] = sx * sy * cz + cx * sz;
    m[5] = cx * cz - sx * sy * sz;
    m[6] = -sx * cy;
    m[8] = sx * sz - cx * sy * cz;
    m[9] = cx * sy * sz + sx * cz;
    m[10] = cx * cy;
    m[3] = m[7] = m[11] = m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
    return this;
}

EngMatrix *EngMatrix::SetRotationFromVector(const _Vector3d *angles)
{
    return angles ? SetRotationXYZ(angles->x, angles->y, angles->z) : SetIdentity();
}

EngMatrix *EngMatrix::Multiply(const EngMatrix *other)
{
    if (!other)
        return this;
    // Writing straight into m would change values that later elements of the product still need.
    float product[16];
    MultiplyInto(m, other->m, product);
    memcpy(m, product, sizeof(m));
    return this;
}

EngMatrix *EngMatrix::PreMultiply(const EngMatrix *other)
{
    if (!other)
        return this;
    // Through a temporary, so that pre-multiplying by itself is also right.
    float product[16];
    MultiplyInto(other->m, m, product);
    memcpy(m, product, sizeof(m));
    return this;
}

EngMatrix *EngMatrix::SetScreenRotation()
{
    // The rotation of the screen, 0 to 3 quarter turns; this platform never rotates it.
    const int rotation = 0;
    switch (rotation)
    {
        case 0:
            return SetIdentity();
        case 1:
            return SetRotationZ(3.1415927f);
        case 2:
            return SetRotationZ(4.712389f);
        case 3:
            return SetRotationZ(1.5707964f);
        default:
            return this;
    }
}

// Takes its operands in the reverse order of Multiply: a->Multiply(b) applies a first, this
// applies b first. With b a translation by 1 in x and a a scale by 2, the origin goes to 1 and
// then to 2.
EngMatrix *EngMathMultiplyMatrices(const EngMatrix *a, const EngMatrix *b, EngMatrix *out)
{
    if (!a || !b || !out)
        return nullptr;
    float product[16];
    MultiplyInto(b->m, a->m, product);
    memcpy(out->m, product, sizeof(product));
    return out;
}
