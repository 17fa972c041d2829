/*
 * Fills 4x4 matrices for moving, turning, scaling and projecting, and runs vectors through them.
 * The matrix and vector functions write through out and return that pointer, so calls can be
 * nested; the inverse alone may return null instead. Most builders start from the identity and set
 * just the entries that differ. The camera matrix is built with the small vector helpers and the
 * normalising function below. Nothing is kept between calls.
 */
#include "platform/d3d9/D3DXMath.h"

#include <cmath>
#include <cstring>

BOOL D3DXCheckVersion(UINT d3d_sdk_version, UINT d3dx_sdk_version)
{
    // The first version must match exactly, while the second may be newer: 32 with 24 passes, 31
    // with 24 fails.
    return d3d_sdk_version == 32 && d3dx_sdk_version >= 23;
}

D3DXMATRIX *D3DXMatrixIdentity(D3DXMATRIX *out)
{
    std::memset(out, 0, sizeof(*out));
    out->_11 = out->_22 = out->_33 = out->_44 = 1.0f;
    return out;
}

D3DXMATRIX *D3DXMatrixMultiply(D3DXMATRIX *out, const D3DXMATRIX *a, const D3DXMATRIX *b)
{
    // Each element needs a whole row of a and column of b, so writing straight into out would
    // spoil an input that out aliases.
    D3DXMATRIX r;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                        a->m[i][3] * b->m[3][j];
    *out = r;
    return out;
}

D3DXMATRIX *D3DXMatrixInverse(D3DXMATRIX *out, float *determinant, const D3DXMATRIX *m)
{
    // Gauss-Jordan elimination with partial pivoting, in double precision.
    double a[4][8];
    // The left half starts as m and the right half as the identity; the row steps that turn the
    // left into the identity turn the right into the inverse.
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
        {
            a[i][j] = m->m[i][j];
            a[i][j + 4] = (i == j) ? 1.0 : 0.0;
        }
    // The determinant is the product of the pivots, with its sign flipped at each row swap.
    double det = 1.0;
    for (int c = 0; c < 4; c++)
    {
        int p = c;
        for (int r = c + 1; r < 4; r++)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c]))
                p = r;
        // The limit is absolute, so a matrix scaled down to 1e-20 still inverts. On failure
        // neither out nor determinant has been written.
        if (std::fabs(a[p][c]) < 1e-30)
            return nullptr;
        if (p != c)
        {
            for (int j = 0; j < 8; j++)
                std::swap(a[p][j], a[c][j]);
            det = -det;
        }
        // Taken before the row is scaled, which turns the pivot into 1.
        det *= a[c][c];
        double inv = 1.0 / a[c][c];
        for (int j = 0; j < 8; j++)
            a[c][j] *= inv;
        // Rows above the pivot are cleared as well as those below, so no back substitution is
        // needed.
        for (int r = 0; r < 4; r++)
            if (r != c && a[r][c] != 0.0)
            {
                // Kept in a copy because a[r][c] itself becomes zero partway through the row.
                double f = a[r][c];
                for (int j = 0; j < 8; j++)
                    a[r][j] -= f * a[c][j];
            }
    }
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            out->m[i][j] = static_cast<float>(a[i][j + 4]);
    if (determinant)
        *determinant = static_cast<float>(det);
    return out;
}

D3DXMATRIX *D3DXMatrixTranslation(D3DXMATRIX *out, float x, float y, float z)
{
    D3DXMatrixIdentity(out);
    out->_41 = x, out->_42 = y, out->_43 = z;
    return out;
}

D3DXMATRIX *D3DXMatrixScaling(D3DXMATRIX *out, float sx, float sy, float sz)
{
    D3DXMatrixIdentity(out);
    out->_11 = sx, out->_22 = sy, out->_33 = sz;
    return out;
}

D3DXMATRIX *D3DXMatrixRotationX(D3DXMATRIX *out, float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    D3DXMatrixIdentity(out);
    // A positive quarter turn takes +y to +z; the angle is in radians.
    out->_22 = c, out->_23 = s, out->_32 = -s, out->_33 = c;
    return out;
}

D3DXMATRIX *D3DXMatrixRotationY(D3DXMATRIX *out, float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    D3DXMatrixIdentity(out);
    // A positive quarter turn takes +z to +x, hence the minus sign in the first row.
    out->_11 = c, out->_13 = -s, out->_31 = s, out->_33 = c;
    return out;
}

D3DXMATRIX *D3DXMatrixRotationZ(D3DXMATRIX *out, float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    D3DXMatrixIdentity(out);
    // A positive quarter turn takes +x to +y.
    out->_11 = c, out->_12 = s, out->_21 = -s, out->_22 = c;
    return out;
}

static D3DXVECTOR3 Sub(const D3DVECTOR &a, const D3DVECTOR &b)
{
    return D3DXVECTOR3(a.x - b.x, a.y - b.y, a.z - b.z);
}

static D3DXVECTOR3 Cross(const D3DVECTOR &a, const D3DVECTOR &b)
{
    return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

static float Dot(const D3DVECTOR &a, const D3DVECTOR &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

D3DXMATRIX *D3DXMatrixLookAtRH(D3DXMATRIX *out, const D3DXVECTOR3 *eye, const D3DXVECTOR3 *at,
                               const D3DXVECTOR3 *up)
{
    // Right-handed: the camera looks down its -z axis.
    D3DXVECTOR3 zaxis = Sub(*eye, *at);
    D3DXVec3Normalize(&zaxis, &zaxis);
    // up must not be parallel to the view direction: the cross product would be zero and stay
    // zero, flattening the result.
    D3DXVECTOR3 xaxis = Cross(*up, zaxis);
    D3DXVec3Normalize(&xaxis, &xaxis);
    D3DXVECTOR3 yaxis = Cross(zaxis, xaxis);
    D3DXMatrixIdentity(out);
    out->_11 = xaxis.x, out->_12 = yaxis.x, out->_13 = zaxis.x;
    out->_21 = xaxis.y, out->_22 = yaxis.y, out->_23 = zaxis.y;
    out->_31 = xaxis.z, out->_32 = yaxis.z, out->_33 = zaxis.z;
    // Moves the eye to the origin: with the eye at (0,0,5) looking at the origin, _43 is -5.
    out->_41 = -Dot(xaxis, *eye), out->_42 = -Dot(yaxis, *eye), out->_43 = -Dot(zaxis, *eye);
    return out;
}

D3DXMATRIX *D3DXMatrixPerspectiveFovRH(D3DXMATRIX *out, float fovy, float aspect, float zn, float zf)
{
    float y = std::cos(fovy / 2) / std::sin(fovy / 2);
    std::memset(out, 0, sizeof(*out));
    out->_11 = y / aspect;
    out->_22 = y;
    // Depth runs from 0 at z = -zn to 1 at z = -zf after division by w, which is -z. With zn 1 and
    // zf 101, both _33 and _43 are -1.01.
    out->_33 = zf / (zn - zf);
    out->_34 = -1.0f;
    out->_43 = zn * zf / (zn - zf);
    return out;
}

D3DXMATRIX *D3DXMatrixOrthoOffCenterLH(D3DXMATRIX *out, float l, float r, float b, float t, float zn,
                                       float zf)
{
    D3DXMatrixIdentity(out);
    // Maps l..r to -1..1: for 0..800, _11 is 0.0025 and _41 is -1. Passing b greater than t makes
    // y run downwards.
    out->_11 = 2.0f / (r - l);
    out->_22 = 2.0f / (t - b);
    out->_33 = 1.0f / (zf - zn);
    out->_41 = (l + r) / (l - r);
    out->_42 = (t + b) / (b - t);
    out->_43 = zn / (zn - zf);
    return out;
}

D3DXMATRIX *D3DXMatrixOrthoLH(D3DXMATRIX *out, float w, float h, float zn, float zf)
{
    return D3DXMatrixOrthoOffCenterLH(out, -w / 2, w / 2, -h / 2, h / 2, zn, zf);
}

D3DXVECTOR3 *D3DXVec3Normalize(D3DXVECTOR3 *out, const D3DXVECTOR3 *v)
{
    float len = std::sqrt(Dot(*v, *v));
    // Dividing by a zero length would give NaNs.
    if (len == 0.0f)
        *out = D3DXVECTOR3(0, 0, 0);
    else
        *out = D3DXVECTOR3(v->x / len, v->y / len, v->z / len);
    return out;
}

D3DXVECTOR4 *D3DXVec3Transform(D3DXVECTOR4 *out, const D3DXVECTOR3 *v, const D3DXMATRIX *m)
{
    D3DXVECTOR4 r;
    r.x = v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41;
    r.y = v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42;
    r.z = v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43;
    r.w = v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44;
    *out = r;
    return out;
}

D3DXVECTOR3 *D3DXVec3TransformCoord(D3DXVECTOR3 *out, const D3DXVECTOR3 *v, const D3DXMATRIX *m)
{
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, v, m);
    // A w of zero leaves the point undivided.
    float w = (r.w != 0.0f) ? r.w : 1.0f;
    *out = D3DXVECTOR3(r.x / w, r.y / w, r.z / w);
    return out;
}
