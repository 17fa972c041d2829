/*
 * Holds one textured or coloured quad as four vertices and draws it as a triangle strip.
 * CreateWithDXTexture chooses a row of kLayouts by type, allocates the buffer and writes defaults;
 * the setters then lock it and write one field of all four vertices. Position, texture coordinate
 * and normal setters compare with the m_last_ values and skip the lock when nothing changed, so
 * code that writes the buffer another way must reset those values, as SetupCorners does. The
 * corners run bottom left, top left, bottom right, top right, and positions and texture
 * coordinates must keep to the same order.
 */
#include "engine/dx9/EngVertexBufferDX9.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMemory.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/dx9/EngTextureDX9.h"
#include "engine/dx9/EngUtilsDX9.h"
#include "engine/graphics/EngTexture.h"
#include "engine/pc/EngWindow.h"

#include <cstdio>
#include <cstring>

namespace
{

// Describes one vertex, with the position at offset 0. A 2D position has four floats, so the
// fields after it start at 16 rather than 12. In EVBT_POS_NORM_COL_SPEC_TEX the specular colour
// fills bytes 28 to 31, which puts the texture coordinates at 32.
struct LayoutInfo
{
    const char *name;
    int size;
    DWORD fvf;
    int normal; // byte offsets, -1 when absent
    int colour;
    int tex;
    bool is_2d;
};

// Indexed directly by the type, so the rows must follow the enum's order. Row 0 lets code look up
// EVBT_NONE and find no fields. The flags are FVF bits: 0x142 is D3DFVF_XYZ (0x002),
// D3DFVF_DIFFUSE (0x040) and D3DFVF_TEX1 (0x100).
const LayoutInfo kLayouts[10] = {
    {"EVBT_NONE", 0, 0, -1, -1, -1, false},
    {"EVBT_POS_TEX", 20, 0x102, -1, -1, 12, false},
    {"EVBT_POS_NORM_TEX", 32, 0x112, 12, -1, 24, false},
    {"EVBT_POS_COL_TEX", 24, 0x142, -1, 12, 16, false},
    {"EVBT_POS_NORM_COL_TEX", 36, 0x152, 12, 24, 28, false},
    {"EVBT_POS_NORM_COL_SPEC_TEX", 40, 0x1D2, 12, 24, 32, false},
    {"EVBT_POS_COL", 16, 0x42, -1, 12, -1, false},
    {"EVBT_POS_TEX_2D", 24, 0x104, -1, -1, 16, true},
    {"EVBT_POS_COL_TEX_2D", 28, 0x144, -1, 16, 20, true},
    {"EVBT_POS_COL_2D", 20, 0x44, -1, 16, -1, true},
};

// Truncates and keeps the low eight bits, so 0.5 gives 127. Values are not clamped: 1.5 gives 382,
// which wraps to 126, so components should lie between 0 and 1.
EngUInt32 ByteOf(float v)
{
    return static_cast<EngUInt32>(static_cast<int>(v * 255)) & 0xFF;
}

// Alpha goes in the top byte, then red, green and blue: (1, 0.5, 0, 1) becomes 0xFFFF7F00.
EngUInt32 PackColour(float r, float g, float b, float a)
{
    return ByteOf(a) << 24 | ByteOf(r) << 16 | ByteOf(g) << 8 | ByteOf(b);
}

float *FloatsAt(BYTE *v, int offset)
{
    return reinterpret_cast<float *>(v + offset);
}

} // namespace

EngVertexBufferDX9::EngVertexBufferDX9(const char *id)
{
    ResetLastValues();
    SetID(id);
}

EngVertexBufferDX9::~EngVertexBufferDX9()
{
    Destroy();
    SetID(nullptr);
}

// Marks the cached values as not matching the buffer. A negative m_last_red, m_last_green or
// m_last_blue means that no colour is remembered, and plane 255 means that the positions did not
// come from SetPositions3dVec3, whose planes are 0 to 2.
void EngVertexBufferDX9::ResetLastValues()
{
    m_last_x = m_last_y = m_last_w = m_last_h = -1;
    m_last_l = m_last_t = m_last_r = m_last_b = -1;
    m_last_red = m_last_green = m_last_blue = -1;
    m_last_a = m_last_b3 = {-1, -1, -1};
    m_last_plane = 255;
    m_last_nx = m_last_ny = m_last_nz = -1;
    m_last_alpha = 255;
}

// Keeps a copy of its own, or null for a null or empty id. The old string is freed before the new
// one is copied, so id must not point into m_id.
void EngVertexBufferDX9::SetID(const char *id)
{
    if (m_id)
        EngFree(m_id, false, ENG_FUNC);
    m_id = nullptr;
    if (id && id[0])
        m_id = EngMallocStringFromString(id, false, ENG_FUNC);
}

// A texture without a Direct3D counterpart is reported but does not stop the creation; the quad is
// then made without a texture.
bool EngVertexBufferDX9::Create(_EngVertexBufferType type, EngTexture *texture)
{
    IDirect3DTexture9 *dx = nullptr;
    if (texture)
    {
        EngTextureDX9 *t = texture->GetDX9();
        dx = t ? t->GetD3DTexture() : nullptr;
        if (!dx)
            DebugError(ENG_FUNC, "Could not get dx texture.");
    }
    return CreateWithDXTexture(type, dx);
}

bool EngVertexBufferDX9::CreateWithDXTexture(_EngVertexBufferType type, IDirect3DTexture9 *texture)
{
    if (!eng_dx9_device)
        return false;
    if (m_created)
        DebugError(ENG_FUNC, "Warning - Already created");
    // Also resets the m_last_ values. Without that, defaults equal to those of the old buffer
    // would be skipped and the new one left unfilled.
    Destroy();
    // Keeps the index into kLayouts within the nine usable rows.
    if (type < 1 || type > 9)
    {
        DebugError(ENG_FUNC, "Invalid Type: %d", static_cast<int>(type));
        return false;
    }
    const LayoutInfo &l = kLayouts[type];
    IDirect3DVertexBuffer9 *buffer = nullptr;
    // Room for four vertices: 4 * 36 = 144 bytes for EVBT_POS_NORM_COL_TEX.
    if (!EngUtilsDX9_CheckResult("EngVertexBufferDX9::Create", "CreateVertexBuffer",
                                 eng_dx9_device->CreateVertexBuffer(4 * l.size, D3DUSAGE_WRITEONLY, l.fvf,
                                                                    D3DPOOL_MANAGED, &buffer, nullptr)))
        return false;
    m_buffer = buffer;
    m_type = type;
    m_vertex_size = l.size;
    m_fvf = l.fvf;
    // Must be set, together with m_buffer and m_type, before the defaults are written, because the
    // setters do nothing on a buffer not yet created. Positions get no default and are up to the
    // caller.
    m_created = true;
    // No reference is added here, so the texture has to outlive its use by this buffer.
    m_texture = texture;
    if (l.tex >= 0)
        SetDefaultTextureCoordinates();
    if (l.colour >= 0)
        SetColour(1, 1, 1, 1);
    if (l.normal >= 0)
        SetNormal(0, 0, -1);
    m_last_alpha = 255;
    return true;
}

void EngVertexBufferDX9::Destroy()
{
    if (m_created && m_buffer && eng_dx9_device)
        m_buffer->Release();
    m_buffer = nullptr;
    m_created = false;
    m_type = EVBT_NONE;
    m_texture = nullptr;
    ResetLastValues();
}

// Locks all four vertices for writing, or returns null, with a report if Direct3D refused. The
// name in where tells the report which setter failed. Successful locks are counted in
// m_lock_count.
BYTE *EngVertexBufferDX9::Lock(const char *where)
{
    if (!m_created || !m_buffer)
        return nullptr;
    void *data = nullptr;
    const HRESULT result = m_buffer->Lock(0, 0, &data, 0);
    if (result != D3D_OK)
    {
        // The call's name is made only for its report: a buffer is locked for each quad drawn.
        char call[64];
        std::snprintf(call, sizeof(call), "Lock[%s]", kLayouts[m_type].name);
        EngUtilsDX9_CheckResult(where, call, result);
        return nullptr;
    }
    m_lock_count++;
    return static_cast<BYTE *>(data);
}

// Does not check m_buffer, so it may be called only after Lock has returned memory.
void EngVertexBufferDX9::Unlock()
{
    m_buffer->Unlock();
}

// Turns y from downward to upward by negating it: x = 10, y = 20, w = 30, h = 40 give (10, -60),
// (10, -20), (40, -60) and (40, -20). Masking i with 3 keeps the index inside the arrays.
void EngVertexBufferDX9::GetCornerPosition3D(float x, float y, float w, float h, int i, float out[3])
{
    const float xs[4] = {x, x, x + w, x + w};
    const float ys[4] = {-(y + h), -y, -(y + h), -y};
    out[0] = xs[i & 3], out[1] = ys[i & 3], out[2] = 0;
}

// Here y is not negated, because pretransformed vertices are in screen pixels with y down. x = 10
// and w = 30 give a left edge of 9.5 and a right edge of 40.5.
void EngVertexBufferDX9::GetCornerPosition2D(float x, float y, float w, float h, int i, float out[2])
{
    // Widened by half a pixel on every side.
    const float xs[4] = {x - 0.5f, x - 0.5f, x + w + 0.5f, x + w + 0.5f};
    const float ys[4] = {y + h + 0.5f, y - 0.5f, y + h + 0.5f, y - 0.5f};
    out[0] = xs[i & 3], out[1] = ys[i & 3];
}

// Plane 0 spans x and y, plane 1 x and z, and the remaining one y and z; the fixed coordinate
// comes from a. With a = (0, 0, 5), b = (2, 3, 9) and plane 0 the corners are (2, 0, 5), (2, 3,
// 5), (0, 0, 5) and (0, 3, 5).
void EngVertexBufferDX9::GetCornerFromVectors(char plane, const _Vector3d *a, const _Vector3d *b, int i,
                                              float out[3])
{
    // Vertex order: (b, a), (b, b), (a, a), (a, b) in the plane's two axes.
    bool first_b = i < 2;
    bool second_b = (i & 1) != 0;
    switch (plane)
    {
        case 0:
            out[0] = first_b ? b->x : a->x, out[1] = second_b ? b->y : a->y, out[2] = a->z;
            break;
        case 1:
            out[0] = first_b ? b->x : a->x, out[1] = a->y, out[2] = second_b ? b->z : a->z;
            break;
        default:
            out[0] = a->x, out[1] = first_b ? b->y : a->y, out[2] = second_b ? b->z : a->z;
            break;
    }
}

// Follows the corner order of the positions, so the bottom edge b goes to corners 0 and 2 and the
// top edge t to 1 and 3.
void EngVertexBufferDX9::GetCornerTextureCoordinates(float l, float t, float r, float b, int i, float out[2])
{
    const float us[4] = {l, l, r, r};
    const float vs[4] = {b, t, b, t};
    out[0] = us[i & 3], out[1] = vs[i & 3];
}

void EngVertexBufferDX9::SetPositions(float x, float y, float w, float h)
{
    if (!m_created || !m_buffer)
        return;
    // The plane has to be tested too: SetPositions3dVec3 overwrites the positions but leaves
    // m_last_x and its companions alone, so equal numbers by themselves do not prove that the
    // buffer holds them.
    if (m_last_plane == 255 && x == m_last_x && y == m_last_y && w == m_last_w && h == m_last_h)
        return;
    BYTE *v = Lock("EngVertexBufferDX9::SetPositions");
    if (!v)
        return;
    const LayoutInfo &l = kLayouts[m_type];
    for (int i = 0; i < 4; i++)
    {
        float *p = FloatsAt(v, i * l.size);
        if (l.is_2d)
        {
            GetCornerPosition2D(x, y, w, h, i, p);
            // The fourth float is the reciprocal of w in a pretransformed vertex; 1 means no
            // perspective.
            p[2] = 0, p[3] = 1;
        }
        else
            GetCornerPosition3D(x, y, w, h, i, p);
    }
    Unlock();
    // Remembered only after the write, so that a failed lock is tried again on the next call.
    m_last_x = x, m_last_y = y, m_last_w = w, m_last_h = h;
    m_last_plane = 255;
}

void EngVertexBufferDX9::SetPositionsToDimension(const _Dimension *d)
{
    if (d)
        SetPositions(d->x, d->y, d->width, d->height);
}

// The scaled values are what SetPositions compares, so a change of the window ratio leads to a new
// write even when the arguments stay the same.
void EngVertexBufferDX9::SetPositionsRatioed(float x, float y, float w, float h)
{
    SetPositions(x * eng_window_ratio_x, y * eng_window_ratio_y, w * eng_window_ratio_x,
                 h * eng_window_ratio_y);
}

void EngVertexBufferDX9::SetPositions3dVec3(char plane, _Vector3d *a, _Vector3d *b)
{
    if (!m_created || !m_buffer || !a || !b)
        return;
    // Relies on the three 2D types being the last in the enum. Their vertices hold four floats of
    // screen position, which a corner of three coordinates does not fill.
    if (m_type >= EVBT_POS_TEX_2D)
    {
        DebugError(ENG_FUNC, "Not supported for 2D Textures (%d) (could be upgraded if needed)", m_type - 6);
        return;
    }
    if (plane < 0 || plane > 2)
        return;
    // Compares bytes rather than numbers, so 0 and -0 count as different; that costs one extra
    // write at most.
    if (m_last_plane == static_cast<EngUInt8>(plane) && std::memcmp(a, &m_last_a, sizeof(*a)) == 0 &&
        std::memcmp(b, &m_last_b3, sizeof(*b)) == 0)
        return;
    BYTE *v = Lock("EngVertexBufferDX9::SetPositions3dVec3");
    if (!v)
        return;
    for (int i = 0; i < 4; i++)
        GetCornerFromVectors(plane, a, b, i, FloatsAt(v, i * m_vertex_size));
    Unlock();
    m_last_a = *a, m_last_b3 = *b;
    // Replaces 255, which makes the next SetPositions write again, even with its previous
    // arguments.
    m_last_plane = static_cast<EngUInt8>(plane);
}

void EngVertexBufferDX9::SetTextureCoordinates(float left, float top, float right, float bottom)
{
    if (!m_created || !m_buffer || kLayouts[m_type].tex < 0)
        return;
    if (left == m_last_l && top == m_last_t && right == m_last_r && bottom == m_last_b)
        return;
    BYTE *v = Lock("EngVertexBufferDX9::SetTextureCoordinates");
    if (!v)
        return;
    for (int i = 0; i < 4; i++)
        GetCornerTextureCoordinates(left, top, right, bottom, i,
                                    FloatsAt(v, i * m_vertex_size + kLayouts[m_type].tex));
    Unlock();
    m_last_l = left, m_last_t = top, m_last_r = right, m_last_b = bottom;
}

void EngVertexBufferDX9::SetDefaultTextureCoordinates()
{
    SetTextureCoordinates(0, 0, 1, 1);
}

// A negative red, green or blue means that the last colour is kept and just the alpha changes:
// after (1, 0, 0, 1), a call with (-1, 0, 0, 0.5) stores 0x7FFF0000. Without a remembered colour,
// white is used. Unlike the other setters this one does not skip equal values and locks on each
// call.
void EngVertexBufferDX9::SetColour(float r, float g, float b, float a)
{
    if (!m_created || !m_buffer || kLayouts[m_type].colour < 0)
        return;
    bool keep = r < 0 || g < 0 || b < 0;
    if (keep)
    {
        r = m_last_red < 0 ? 1 : m_last_red;
        g = m_last_green < 0 ? 1 : m_last_green;
        b = m_last_blue < 0 ? 1 : m_last_blue;
    }
    BYTE *v = Lock("EngVertexBufferDX9::SetColour");
    if (!v)
        return;
    EngUInt32 c = PackColour(r, g, b, a);
    for (int i = 0; i < 4; i++)
        std::memcpy(v + i * m_vertex_size + kLayouts[m_type].colour, &c, 4);
    Unlock();
    // The remembered colour changes only when a full colour was given, so a series of alpha
    // changes keeps going back to the same one.
    if (!keep)
        m_last_red = r, m_last_green = g, m_last_blue = b;
    m_last_alpha = a;
}

void EngVertexBufferDX9::SetNormal(float x, float y, float z)
{
    if (!m_created || !m_buffer || kLayouts[m_type].normal < 0)
        return;
    if (x == m_last_nx && y == m_last_ny && z == m_last_nz)
        return;
    BYTE *v = Lock("EngVertexBufferDX9::SetNormal");
    if (!v)
        return;
    for (int i = 0; i < 4; i++)
    {
        float *n = FloatsAt(v, i * m_vertex_size + kLayouts[m_type].normal);
        n[0] = x, n[1] = y, n[2] = z;
    }
    Unlock();
    m_last_nx = x, m_last_ny = y, m_last_nz = z;
}

// Writes positions and, where the layout has them, texture coordinates and colours in one lock,
// each corner with its own values. Normals stay as they were.
void EngVertexBufferDX9::SetupCorners(_EngTextureCornersInfo *info)
{
    if (!eng_dx9_device || !info)
        return;
    if (m_type == EVBT_NONE)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    BYTE *v = Lock("EngVertexBufferDX9::SetupCorners");
    if (!v)
        return;
    const LayoutInfo &l = kLayouts[m_type];
    // The middle two corners change places between info and the buffer: vertex 1 takes corner 2
    // and vertex 2 takes corner 1. The strip's two triangles thus join info corners 0, 2, 1 and 2,
    // 1, 3.
    static const int order[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; i++)
    {
        int c = order[i];
        BYTE *vert = v + i * l.size;
        float *p = FloatsAt(vert, 0);
        p[0] = info->position[c].x, p[1] = info->position[c].y, p[2] = info->position[c].z;
        if (l.tex >= 0)
        {
            float *t = FloatsAt(vert, l.tex);
            t[0] = info->uv[c].x, t[1] = info->uv[c].y;
        }
        if (l.colour >= 0)
        {
            const _ColourRGBA &col = info->colour[c];
            EngUInt32 packed = PackColour(col.r, col.g, col.b, col.a);
            std::memcpy(vert + l.colour, &packed, 4);
        }
    }
    Unlock();
    // The corners replace whatever the other setters wrote.
    m_last_x = m_last_y = m_last_w = m_last_h = -1;
    m_last_l = m_last_t = m_last_r = m_last_b = -1;
    // The normal's cache stays valid since no normal was written. The remembered colour stays too,
    // so SetColour with a negative component goes back to the last one set there, not to the
    // corner colours.
    m_last_plane = 255;
}

// Draws two triangles from the four vertices. Without a texture, stage 0 is left as the caller set
// it; with one, the stage is cleared afterwards so that later drawing does not inherit it.
void EngVertexBufferDX9::Draw()
{
    if (!eng_dx9_device || !m_created)
        return;
    if (m_type == EVBT_NONE)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return;
    }
    if (m_texture)
        eng_dx9_device->SetTexture(0, m_texture);
    eng_dx9_device->SetFVF(m_fvf);
    eng_dx9_device->SetStreamSource(0, m_buffer, 0, m_vertex_size);
    eng_dx9_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    if (m_texture)
        eng_dx9_device->SetTexture(0, nullptr);
}

// Draws even when SetupCorners returned early, for instance after a failed lock; the quad then
// appears with the contents the buffer had before.
void EngVertexBufferDX9::SetupCornersAndDraw(_EngTextureCornersInfo *info)
{
    SetupCorners(info);
    Draw();
}
