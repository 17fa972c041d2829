// The Direct3D 9 device: matrices and their stacks, the perspective projection, conversions
// between pixels and world space, the 19 blend types with their one-level save, and crop.

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMath.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/dx9/EngUtilsDX9.h"
#include "engine/pc/EngWindow.h"

#include <cmath>
#include <cstring>

namespace
{

// Holds the blend state between a save and the matching restore in SaveOrRestoreBlendingState. The
// slot is a single file-wide object, not a device member, so a second save is refused until the
// first has been restored.
struct BlendSaveSlot
{
    bool saved = false;
    bool on = false;
    int source = 0, destination = 0;
};
BlendSaveSlot g_blend_slot;

// Null stands for the identity matrix. The 16 floats are copied as they lie, so they must already
// be in Direct3D's row order, with the translation in elements 12 to 14.
void FromFloats(D3DXMATRIX *out, const float *m16)
{
    if (m16)
        std::memcpy(out->m, m16, sizeof(out->m));
    else
        D3DXMatrixIdentity(out);
}

} // namespace

// --- Projection ---

void EngDeviceDX9::SetPerspectiveFieldOfView(float degrees, bool update)
{
    // The angle is kept in both units, and only the radians feed the matrix. With update false the
    // new value waits for the next UpdateProjectionMatrix, so several perspective settings can be
    // changed for one rebuild.
    m_fov_degrees = degrees;
    m_fov_radians = degrees * 0.017453292f;
    if (update)
        UpdateProjectionMatrix();
}

void EngDeviceDX9::SetPerspectiveAspect(float aspect, bool update)
{
    // The aspect divides the horizontal scale in UpdateProjectionMatrix, so zero or a negative
    // value is refused and the previous aspect stays in force.
    if (aspect <= 0.0f)
    {
        DebugError(ENG_FUNC, "Bad Aspect [%6.3f]", aspect);
        return;
    }
    m_aspect = aspect;
    if (update)
        UpdateProjectionMatrix();
}

void EngDeviceDX9::SetPerspectiveNearAndFarPlanes(float near_plane, float far_plane, bool update)
{
    m_near = near_plane;
    m_far = far_plane;
    if (update)
        UpdateProjectionMatrix();
}

void EngDeviceDX9::GetPerspectiveNearAndFarPlanes(float *near_plane, float *far_plane) const
{
    if (near_plane)
        *near_plane = m_near;
    if (far_plane)
        *far_plane = m_far;
}

// Builds a right-handed perspective matrix for row vectors, with the field of view measured
// vertically. The view looks down negative z, and depth maps to 0 at the near plane and 1 at the
// far one. This overwrites a matrix set through SetProjectionMatrix.
void EngDeviceDX9::UpdateProjectionMatrix()
{
    // The cotangent of half the angle: 90 degrees gives a scale of 1, and a narrower angle gives a
    // larger scale.
    float y = std::cos(m_fov_radians / 2) / std::sin(m_fov_radians / 2);
    std::memset(&m_projection, 0, sizeof(m_projection));
    m_projection._11 = y / m_aspect;
    m_projection._22 = y;
    // With near 1 and far 101, _33 and _43 are both -1.01. A point at z = -1 gets depth 1.01 -
    // 1.01 = 0, and one at z = -101 gets 102.01 - 1.01 = 101, which divided by w = 101 is 1. Near
    // and far must differ.
    m_projection._33 = m_far / (m_near - m_far);
    // Puts -z into w, so the later division by w shrinks distant points.
    m_projection._34 = -1.0f;
    m_projection._43 = m_near * m_far / (m_near - m_far);
    // The matrix is stored even without a device. Nothing here sends it again later, so it must be
    // set again once a device exists.
    if (eng_dx9_device)
        eng_dx9_device->SetTransform(D3DTS_PROJECTION, &m_projection);
}

void EngDeviceDX9::SetProjectionMatrix(const float *m16)
{
    FromFloats(&m_projection, m16);
    if (eng_dx9_device)
        EngUtilsDX9_CheckResult(ENG_FUNC, "SetTransform",
                                eng_dx9_device->SetTransform(D3DTS_PROJECTION, &m_projection));
}

void EngDeviceDX9::SetProjectionMatrixToDxMatrix(const D3DXMATRIX *m)
{
    if (m)
        m_projection = *m;
    else
        D3DXMatrixIdentity(&m_projection);
    if (eng_dx9_device)
        EngUtilsDX9_CheckResult(ENG_FUNC, "SetTransform",
                                eng_dx9_device->SetTransform(D3DTS_PROJECTION, &m_projection));
}

// --- View ---

void EngDeviceDX9::SetViewMatrix(const D3DXMATRIX *m)
{
    if (m)
        m_view = *m;
    else
        D3DXMatrixIdentity(&m_view);
    UpdateViewMatrix();
}

void EngDeviceDX9::SetViewMatrixFromFloats(const float *m16)
{
    FromFloats(&m_view, m16);
    UpdateViewMatrix();
}

void EngDeviceDX9::SetViewMatrixLookAt(const _Vector3d *eye, const _Vector3d *target)
{
    // Without both points the current view stays as it is.
    if (!eye || !target)
        return;
    // The table lies in the x-y plane with z pointing up.
    D3DXVECTOR3 e(eye->x, eye->y, eye->z), t(target->x, target->y, target->z), up(0, 0, 1);
    // The line from eye to target must not run parallel to z, because the sideways axis comes from
    // its cross product with the up vector.
    D3DXMatrixLookAtRH(&m_view, &e, &t, &up);
    UpdateViewMatrix();
}

void EngDeviceDX9::UpdateViewMatrix()
{
    if (eng_dx9_device)
        EngUtilsDX9_CheckResult(ENG_FUNC, "SetTransform", eng_dx9_device->SetTransform(D3DTS_VIEW, &m_view));
}

// --- World ---

void EngDeviceDX9::DoSetTransformMatrix()
{
    // Every world matrix setter ends here, after m_world has been written. Changing m_world alone
    // leaves the device drawing with the old transform.
    if (eng_dx9_device)
        EngUtilsDX9_CheckResult(ENG_FUNC, "SetTransform",
                                eng_dx9_device->SetTransform(D3DTS_WORLD, &m_world));
}

void EngDeviceDX9::SetWorldMatrix(const D3DXMATRIX *m)
{
    if (m)
        m_world = *m;
    else
        D3DXMatrixIdentity(&m_world);
    DoSetTransformMatrix();
}

void EngDeviceDX9::SetWorldMatrixFromFloats(const float *m16)
{
    FromFloats(&m_world, m16);
    DoSetTransformMatrix();
}

void EngDeviceDX9::SetWorldMatrixToIdentity()
{
    m_world = m_identity;
    DoSetTransformMatrix();
}

void EngDeviceDX9::SetWorldMatrixToTranslation(float x, float y, float z)
{
    D3DXMatrixTranslation(&m_world, x, y, z);
    DoSetTransformMatrix();
}

void EngDeviceDX9::SetWorldMatrixToScaleAndTranslation(float x, float y, float z, float sx, float sy,
                                                       float sz)
{
    D3DXMATRIX s, t;
    D3DXMatrixScaling(&s, sx, sy, sz);
    D3DXMatrixTranslation(&t, x, y, z);
    // Row vectors apply the left factor first, so the translation isn't scaled: with scale 2 and
    // offset 10, x = 3 becomes 6 and then 16. Swapping the factors would give 26.
    D3DXMatrixMultiply(&m_world, &s, &t);
    DoSetTransformMatrix();
}

// Combines the rotations about y, then x, then z, and adds the translation last, so the object
// turns about its own origin. Angles are in radians. A null rotation or position leaves that part
// out, and the result goes only to out, not to the device.
void EngDeviceDX9::MakeWorldMatrixFromPositionAndRotation(const _Vector3d *pos, const _Vector3d *rot,
                                                          D3DXMATRIX *out)
{
    if (!out)
        return;
    D3DXMatrixIdentity(out);
    if (rot)
    {
        D3DXMATRIX rx, ry, rz;
        D3DXMatrixRotationY(&ry, rot->y);
        D3DXMatrixRotationX(&rx, rot->x);
        D3DXMatrixRotationZ(&rz, rot->z);
        D3DXMatrixMultiply(out, &ry, &rx);
        D3DXMatrixMultiply(out, out, &rz);
    }
    if (pos)
    {
        D3DXMATRIX t;
        D3DXMatrixTranslation(&t, pos->x, pos->y, pos->z);
        D3DXMatrixMultiply(out, out, &t);
    }
}

void EngDeviceDX9::SetWorldMatrixToPositionAndRotation(const _Vector3d *pos, const _Vector3d *rot)
{
    MakeWorldMatrixFromPositionAndRotation(pos, rot, &m_world);
    DoSetTransformMatrix();
}

void EngDeviceDX9::SetWorldMatrixToPositionRotationAndScale(const _Vector3d *pos, const _Vector3d *rot,
                                                            const _Vector3d *scale)
{
    MakeWorldMatrixFromPositionAndRotation(pos, rot, &m_world);
    if (scale)
    {
        D3DXMATRIX s;
        D3DXMatrixScaling(&s, scale->x, scale->y, scale->z);
        // Scale is multiplied on the left so that it acts before rotation, along the object's own
        // axes, and leaves the position unchanged.
        D3DXMatrixMultiply(&m_world, &s, &m_world);
    }
    DoSetTransformMatrix();
}

void EngDeviceDX9::SetWorldMatrixToPositionRotationAndScale(float px, float py, float pz, float rx, float ry,
                                                            float rz, float sx, float sy, float sz)
{
    _Vector3d p{px, py, pz}, r{rx, ry, rz}, s{sx, sy, sz};
    SetWorldMatrixToPositionRotationAndScale(&p, &r, &s);
}

// --- Stacks ---

void EngDeviceDX9::PushAllMatrices()
{
    // An unfinished PushTransformMatrix is only reported; the push still goes ahead. The world
    // stack's own entries aren't part of what is saved here.
    if (m_world_stack_level != 0)
        DebugError(ENG_FUNC, "Transform matrix stack level not 0 (%d)", m_world_stack_level);
    if (m_all_stack_level < 0)
    {
        DebugError(ENG_FUNC, "Stack level %d", m_all_stack_level);
        m_all_stack_level = 0;
    }
    // Ten levels fit, indices 0 to 9. A further push is dropped and the level stays at 10.
    if (m_all_stack_level > 9)
    {
        DebugError(ENG_FUNC, "Too many pushes");
        return;
    }
    m_stack_projection[m_all_stack_level] = m_projection;
    m_stack_view[m_all_stack_level] = m_view;
    m_stack_world[m_all_stack_level] = m_world;
    m_all_stack_level++;
}

void EngDeviceDX9::PopAllMatrices()
{
    if (m_all_stack_level <= 0)
    {
        DebugError(ENG_FUNC, "Not pushed");
        m_all_stack_level = 0;
        return;
    }
    if (m_world_stack_level != 0)
        DebugError(ENG_FUNC, "Transform matrix stack level not 0 (%d)", m_world_stack_level);
    // The level points at the next free entry, so it is lowered before reading. The setters are
    // used instead of plain assignments so that the device gets all three matrices back as well.
    m_all_stack_level--;
    SetProjectionMatrixToDxMatrix(&m_stack_projection[m_all_stack_level]);
    SetViewMatrix(&m_stack_view[m_all_stack_level]);
    SetWorldMatrix(&m_stack_world[m_all_stack_level]);
}

// Saves only the world matrix, on a stack separate from the one in PushAllMatrices, also ten deep.
// The current matrix stays active, so the caller can go on from it.
void EngDeviceDX9::PushTransformMatrix()
{
    if (m_world_stack_level < 0)
    {
        DebugError(ENG_FUNC, "Stack level %d", m_world_stack_level);
        m_world_stack_level = 0;
    }
    if (m_world_stack_level > 9)
    {
        DebugError(ENG_FUNC, "Too many pushes");
        return;
    }
    m_world_stack[m_world_stack_level++] = m_world;
}

void EngDeviceDX9::PopTransformMatrix()
{
    if (m_world_stack_level <= 0)
    {
        DebugError(ENG_FUNC, "Not pushed");
        m_world_stack_level = 0;
        return;
    }
    m_world_stack_level--;
    SetWorldMatrix(&m_world_stack[m_world_stack_level]);
}

// --- Conversions ---

bool EngDeviceDX9::Convert2DPointTo3DInViewport(const _EngDeviceViewport *vp, int px, int py, float plane_z,
                                                float *out_x, float *out_y)
{
    float w, h, x = static_cast<float>(px), y = static_cast<float>(py);
    if (vp)
    {
        // The edges count as inside. Pixels are then made relative to the viewport's corner,
        // because the projection spans the viewport and not the screen.
        if (px < vp->x || px > vp->x + vp->width || py < vp->y || py > vp->y + vp->height)
            return false;
        x -= vp->x;
        y -= vp->y;
        w = static_cast<float>(vp->width);
        h = static_cast<float>(vp->height);
    }
    else
    {
        w = static_cast<float>(eng_main_screen_width);
        h = static_cast<float>(eng_main_screen_height);
    }
    if (w <= 0 || h <= 0 || m_projection._11 == 0 || m_projection._22 == 0)
        return false;
    // Undoes the projection to get the view-space direction (dx, dy, 1). It points backwards,
    // since the view looks down negative z, which is why both signs are flipped: the right edge, x
    // = w, gives -1 / _11. The middle pixel gives 0.
    float dx = ((w - x) * 2 / w - 1) / m_projection._11;
    float dy = -(((h - y) * 2 / h - 1) / m_projection._22);
    D3DXMATRIX v;
    // The inverse view turns view space into world space: its first three rows rotate the
    // direction, and its fourth row is the eye position.
    if (!D3DXMatrixInverse(&v, nullptr, &m_view))
        return false;
    float d_x = dx * v._11 + dy * v._21 + v._31;
    float d_y = dx * v._12 + dy * v._22 + v._32;
    float d_z = dx * v._13 + dy * v._23 + v._33;
    // The line runs parallel to the plane and has no single meeting point.
    if (d_z == 0)
        return false;
    // Steps along the line until z reaches the plane. As the direction points backwards, a plane
    // in front of the eye gives a negative t.
    float t = (plane_z - v._43) / d_z;
    if (out_x)
        *out_x = v._41 + t * d_x;
    if (out_y)
        *out_y = v._42 + t * d_y;
    return true;
}

bool EngDeviceDX9::Convert2DPointTo3D(int x, int y, float plane_z, float *out_x, float *out_y)
{
    return Convert2DPointTo3DInViewport(nullptr, x, y, plane_z, out_x, out_y);
}

// Takes a point in world space, since the world matrix isn't applied, and returns its position on
// the whole screen, whatever viewport is set. With virtual_units the pixels are scaled back to
// window-independent units.
bool EngDeviceDX9::Convert3DPointTo2D(const _Vector3d *in, _Vector2d *out, bool virtual_units)
{
    if (!in || !out)
    {
        DebugError(ENG_FUNC, "Invalid parameters");
        return false;
    }
    D3DXMATRIX m;
    D3DXMatrixMultiply(&m, &m_view, &m_projection);
    D3DXVECTOR3 p(in->x, in->y, in->z);
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, &p, &m);
    // A perspective view leaves the depth in w: the screen point is the projected one divided
    // by it (the 2D mode's and orthographic matrices leave w at 1).
    if (r.w != 0 && r.w != 1)
    {
        r.x /= r.w;
        r.y /= r.w;
    }
    float W = static_cast<float>(eng_main_screen_width), H = static_cast<float>(eng_main_screen_height);
    // Maps -1..1 to pixels, with y turned over because screen rows grow downwards. On an 800 by
    // 600 screen, (0.5, 0.5) becomes x = 400 + 200 = 600 and y = -(150 - 300) = 150.
    out->x = W / 2 + W / 2 * r.x;
    out->y = -(H / 2 * r.y - H / 2);
    if (virtual_units)
    {
        out->x *= eng_window_inv_ratio_x;
        out->y *= eng_window_inv_ratio_y;
    }
    return true;
}

// --- Blending ---

void EngDeviceDX9::EnableBlendingType(int type)
{
    // Source and destination factors, indexed by blend type, so the row order is part of the
    // interface. Type 0 is ordinary alpha blending, type 10 plain addition; types 13 and 16 share
    // the same pair.
    static const int pairs[19][2] = {
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
        {D3DBLEND_SRCALPHA, D3DBLEND_SRCALPHA},
        {D3DBLEND_SRCALPHA, D3DBLEND_DESTCOLOR},
        {D3DBLEND_ONE, D3DBLEND_SRCALPHA},
        {D3DBLEND_SRCCOLOR, D3DBLEND_SRCALPHA},
        {D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR},
        {D3DBLEND_INVSRCCOLOR, D3DBLEND_INVSRCCOLOR},
        {D3DBLEND_ONE, D3DBLEND_INVSRCALPHA},
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE},
        {D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCALPHA},
        {D3DBLEND_ONE, D3DBLEND_ONE},
        {D3DBLEND_INVSRCALPHA, D3DBLEND_ONE},
        {D3DBLEND_INVSRCCOLOR, D3DBLEND_ONE},
        {D3DBLEND_SRCCOLOR, D3DBLEND_ONE},
        {D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR},
        {D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA},
        {D3DBLEND_SRCCOLOR, D3DBLEND_ONE},
        {D3DBLEND_ONE, D3DBLEND_INVSRCCOLOR},
        {D3DBLEND_DESTCOLOR, D3DBLEND_ONE},
    };
    if (type < 0 || type > 18)
    {
        DebugError(ENG_FUNC, "Invalid Blending Type %d", type);
        return;
    }
    EnableBlending(pairs[type][0], pairs[type][1]);
}

// Sends only the states that differ from the members, which mirror the device. Code that sets
// these render states directly must keep the members in step, or a needed change will be skipped
// here.
void EngDeviceDX9::EnableBlending(int source, int destination)
{
    if (!eng_dx9_device)
        return;
    if (source != m_blend_source)
    {
        eng_dx9_device->SetRenderState(D3DRS_SRCBLEND, static_cast<DWORD>(source));
        m_blend_source = source;
    }
    if (destination != m_blend_destination)
    {
        eng_dx9_device->SetRenderState(D3DRS_DESTBLEND, static_cast<DWORD>(destination));
        m_blend_destination = destination;
    }
    if (!m_blending_on)
    {
        eng_dx9_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        m_blending_on = true;
    }
}

void EngDeviceDX9::DisableBlending()
{
    if (!eng_dx9_device || !m_blending_on)
        return;
    // The factors stay set on the device and in the members, so enabling the same pair again costs
    // a single call.
    eng_dx9_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    m_blending_on = false;
}

void EngDeviceDX9::GetBlendingState(bool *on, int *source, int *destination) const
{
    if (on)
        *on = m_blending_on;
    if (source)
        *source = m_blend_source;
    if (destination)
        *destination = m_blend_destination;
}

void EngDeviceDX9::SetBlendingState(bool on, int source, int destination)
{
    // When on is false the two factors are ignored and the current ones remain.
    if (on)
        EnableBlending(source, destination);
    else if (m_blending_on)
        DisableBlending();
}

// True saves the state, false restores it and frees the slot. Calls must alternate; one out of
// turn is reported, returns false and changes nothing.
bool EngDeviceDX9::SaveOrRestoreBlendingState(bool save)
{
    if (save)
    {
        if (g_blend_slot.saved)
        {
            DebugError(ENG_FUNC, "Already saved");
            return false;
        }
        GetBlendingState(&g_blend_slot.on, &g_blend_slot.source, &g_blend_slot.destination);
        g_blend_slot.saved = true;
        return true;
    }
    if (!g_blend_slot.saved)
    {
        DebugError(ENG_FUNC, "Not saved");
        return false;
    }
    // If blending was off when saved, it is only switched off again; the saved factors aren't put
    // back.
    if (g_blend_slot.on)
        EnableBlending(g_blend_slot.source, g_blend_slot.destination);
    else if (m_blending_on)
        DisableBlending();
    g_blend_slot.saved = false;
    return true;
}

// --- Crop ---

void EngDeviceDX9::TurnOnCrop(float x, float y, float w, float h)
{
    if (!eng_dx9_device)
        return;
    RECT r;
    // Converts virtual units to window pixels. Width and height are rounded on their own and added
    // to the rounded corner, so the size in pixels doesn't vary with position. At a ratio of 1.5,
    // x = 10 and w = 20 give left 15 and right 45.
    r.left = EngMathRoundFloat(eng_window_ratio_x * x);
    r.top = EngMathRoundFloat(eng_window_ratio_y * y);
    r.right = r.left + EngMathRoundFloat(eng_window_ratio_x * w);
    r.bottom = r.top + EngMathRoundFloat(eng_window_ratio_y * h);
    eng_dx9_device->SetScissorRect(&r);
    eng_dx9_device->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
    m_crop_on = true;
}

void EngDeviceDX9::TurnOnCropToDimension(const _Dimension *d)
{
    if (d)
        TurnOnCrop(d->x, d->y, d->width, d->height);
}

// Takes coordinates laid out for the full screen and shrinks them into the current viewport. The
// scissor rectangle is measured in render target pixels, so the viewport's own offset has to be
// added.
void EngDeviceDX9::TurnOnCropInViewport(float x, float y, float w, float h)
{
    if (!eng_dx9_device)
        return;
    // A full-screen viewport needs no shrinking, and the size checks keep the divisions below from
    // dividing by zero.
    if (m_viewport_full_screen || eng_main_screen_width <= 0 || eng_main_screen_height <= 0)
    {
        TurnOnCrop(x, y, w, h);
        return;
    }
    float sx = static_cast<float>(m_viewport.width) / eng_main_screen_width;
    float sy = static_cast<float>(m_viewport.height) / eng_main_screen_height;
    RECT r;
    // For a viewport at x = 400, 400 wide on an 800 pixel screen, sx is 0.5. At ratio 1, x = 100
    // and w = 200 give left 450 and right 550. Fractions are cut off here, whereas TurnOnCrop
    // rounds.
    r.left = static_cast<LONG>(m_viewport.x + eng_window_ratio_x * x * sx);
    r.top = static_cast<LONG>(m_viewport.y + eng_window_ratio_y * y * sy);
    r.right = static_cast<LONG>(r.left + sx * eng_window_ratio_x * w);
    r.bottom = static_cast<LONG>(r.top + sy * eng_window_ratio_y * h);
    eng_dx9_device->SetScissorRect(&r);
    eng_dx9_device->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
    m_crop_on = true;
}

void EngDeviceDX9::TurnOnCropInViewportToDimension(const _Dimension *d)
{
    if (d)
        TurnOnCropInViewport(d->x, d->y, d->width, d->height);
}

void EngDeviceDX9::TurnOffCrop()
{
    if (!eng_dx9_device)
        return;
    // An unmatched call is reported, but the scissor test is still switched off, so the device and
    // the flag agree afterwards. Crops don't nest: one call ends whichever rectangle was set last.
    if (!m_crop_on)
        DebugError(ENG_FUNC, "Crop is not on.");
    eng_dx9_device->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
    m_crop_on = false;
}
