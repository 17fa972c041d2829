/*
 * Keeps a list of separate triangles in one vertex buffer and draws all of it or runs of it.
 * Create_DX9 picks a vertex layout by type, allocates three vertices per triangle and writes
 * default texture coordinates and colours through the ordinary setters. Each setter locks the
 * buffer, writes one field of one triangle at the offset given by the layout, and unlocks; a field
 * the layout lacks is skipped without a report. Draw_DX9 stands alone, while BeginDrawParts_DX9,
 * DrawPart_DX9 and EndDrawParts_DX9 belong together and share m_current_texture to avoid binding
 * the same texture again.
 */
#include "engine/graphics/EngTriangleList.h"

#include "engine/core/EngDebug.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/dx9/EngTextureDX9.h"
#include "engine/dx9/EngUtilsDX9.h"
#include "engine/graphics/EngTexture.h"

#include <cstring>

namespace
{

// Describes one vertex. The position fills the first 12 bytes in each layout, then come the normal
// (12), colour (4) and texture coordinates (8) as far as present, in the order Direct3D expects
// for the FVF. The full layout is 12 + 12 + 4 + 8 = 36 bytes, with offsets 12, 24 and 28.
struct Layout
{
    unsigned size;
    DWORD fvf;
    int normal, colour, uv; // byte offsets, -1 when the layout lacks the field
};

// Indexed by type - 2.
const Layout kLayouts[6] = {
    {20, D3DFVF_XYZ | D3DFVF_TEX1, -1, -1, 12},
    {32, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 12, -1, 24},
    {28, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE, 12, 24, -1},
    {24, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, -1, 12, 16},
    {36, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1, 12, 24, 28},
    {16, D3DFVF_XYZ | D3DFVF_DIFFUSE, -1, 12, -1},
};

// Guards the table index. Null means that the type has no layout; the setters treat that like a
// missing field, and Create_DX9 reports it.
const Layout *LayoutOf(_EngTriangleListType type)
{
    return type >= ETLT_POS_TEX && type <= ETLT_POS_COL ? &kLayouts[type - ETLT_POS_TEX] : nullptr;
}

// Each component x 255, truncated. Components above 1 would spill into the next channel: they
// count as 1.
EngUInt32 PackColour(float r, float g, float b, float a)
{
    auto channel = [](float v) -> EngUInt32
    {
        // v must have passed IsValidComponent: converting not-a-number, or a value of -1 or below,
        // to an unsigned integer is undefined.
        EngUInt32 c = static_cast<EngUInt32>(v * 255.0f);
        return c > 255 ? 255 : c;
    };
    // Alpha goes in the top byte, as D3DFVF_DIFFUSE expects: red 1, green 0.5, blue 0, alpha 1
    // give 0xFFFF7F00.
    return (channel(a) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

bool IsValidComponent(float v)
{
    return v >= 0; // false for negative values and not-a-number
}

} // namespace

// Sets the members without releasing anything, so it is meant for an object that holds no buffer;
// on a live list the buffer reference would be lost. Create_DX9 reads m_created and m_buffer, so
// they need defined values before its first call.
void EngTriangleList::InitVariables_DX9()
{
    m_created = 0;
    m_type = static_cast<_EngTriangleListType>(0);
    m_texture = nullptr;
    m_count = 0;
    m_vertex_size = 0;
    m_current_texture = nullptr;
    m_buffer = nullptr;
    m_d3d_texture = nullptr;
    m_fvf = 0;
}

// Replaces the current list, if there is one, by a new one of count triangles. Positions and
// normals are not initialised, so the caller has to set them before drawing.
bool EngTriangleList::Create_DX9(_EngTriangleListType type, EngTexture *texture, unsigned count)
{
    if (!eng_dx9_device)
        return false;
    if (m_created)
        DebugError(ENG_FUNC, "Warning - Already created");
    // A count whose buffer size does not fit in 32 bits is refused like an empty one.
    if (count == 0 || count > 0x7FFFFFFFu / (3 * 36))
    {
        // The limit is taken from the largest layout, three corners of 36 bytes each, so 19884107
        // triangles is the most for any type.
        DebugError(ENG_FUNC, "Invalid num triangles");
        return false;
    }
    // A bad count has left the old list intact, but from here on it is gone, even if the type
    // turns out to be invalid.
    Destroy_DX9();
    const Layout *layout = LayoutOf(type);
    if (!layout)
    {
        DebugError(ENG_FUNC, "Invalid Type: %d", static_cast<int>(type));
        return false;
    }
    m_type = type;
    m_vertex_size = layout->size;
    m_fvf = layout->fvf;
    IDirect3DVertexBuffer9 *buffer = nullptr;
    // The managed pool lets the buffer survive a device reset without being rebuilt.
    // D3DUSAGE_WRITEONLY means that locked memory must not be read back, and the setters only
    // write to it.
    HRESULT hr = eng_dx9_device->CreateVertexBuffer(count * 3 * m_vertex_size, D3DUSAGE_WRITEONLY, m_fvf,
                                                    D3DPOOL_MANAGED, &buffer, nullptr);
    if (!EngUtilsDX9_CheckResult("EngTriangleList::Create_DX9", "CreateVertexBuffer", hr) || !buffer)
        return false;
    m_buffer = buffer;
    m_count = count;
    // Buffer, count and this flag must be set before the loop, because the setters return at once
    // without them.
    m_created = 1;
    for (unsigned t = 0; t < count; t++)
    {
        // The default maps the corners to (0, 0), (0.5, 1) and (1, 0).
        if (layout->uv >= 0)
            SetTextureCoordinates_DX9(t, 0, 0, 0.5f, 1, 1, 0);
        if (layout->colour >= 0)
            SetColour_DX9(t, 1, 1, 1, 1);
    }
    // The Direct3D texture is looked up once and no reference is added here, so it has to outlive
    // its use by this list.
    m_texture = texture;
    m_d3d_texture = texture && texture->GetDX9() ? texture->GetDX9()->GetD3DTexture() : nullptr;
    return true;
}

// Locks the whole buffer, which is what offset 0 and size 0 mean. A non-null result must be
// followed by Unlock_DX9; after null there is nothing to unlock.
unsigned char *EngTriangleList::Lock_DX9()
{
    if (!m_created || !m_buffer)
        return nullptr;
    void *data = nullptr;
    if (m_buffer->Lock(0, 0, &data, 0) != D3D_OK)
        return nullptr;
    return static_cast<unsigned char *>(data);
}

void EngTriangleList::Unlock_DX9()
{
    m_buffer->Unlock();
}

// The other two position setters end here, so the checks of triangle and buffer are made in one
// place.
void EngTriangleList::SetPositionsP_DX9(unsigned t, const _Vector3d *a, const _Vector3d *b,
                                        const _Vector3d *c)
{
    if (!m_created || !m_buffer || !a || !b || !c)
        return;
    if (t >= m_count)
    {
        DebugError(ENG_FUNC, "Invalid Triangle %u (num=%u)", t, m_count);
        return;
    }
    unsigned char *data = Lock_DX9();
    if (!data)
        return;
    const _Vector3d *corners[3] = {a, b, c};
    // Corner i of triangle t is vertex t * 3 + i: with 24-byte vertices, corner 1 of triangle 2
    // starts at byte 7 * 24 = 168. The position needs no offset because it comes first.
    for (int i = 0; i < 3; i++)
        std::memcpy(data + (t * 3 + i) * m_vertex_size, corners[i], 12);
    Unlock_DX9();
}

void EngTriangleList::SetPositions_DX9(unsigned t, float x0, float y0, float z0, float x1, float y1, float z1,
                                       float x2, float y2, float z2)
{
    _Vector3d a = {x0, y0, z0}, b = {x1, y1, z1}, c = {x2, y2, z2};
    SetPositionsP_DX9(t, &a, &b, &c);
}

// Maps a 640 x 480 screen with y down to the range -1 to 1 with y up: (0, 0) becomes (-1, 1),
// (320, 240) becomes (0, 0) and (640, 480) becomes (1, -1). The z values pass unchanged. The
// vertices are still untransformed ones to Direct3D, so the current matrices apply to them.
void EngTriangleList::SetPositions2d_DX9(unsigned t, float x0, float y0, float z0, float x1, float y1,
                                         float z1, float x2, float y2, float z2)
{
    _Vector3d a = {x0 / 320.0f - 1, 1 - y0 / 240.0f, z0};
    _Vector3d b = {x1 / 320.0f - 1, 1 - y1 / 240.0f, z1};
    _Vector3d c = {x2 / 320.0f - 1, 1 - y2 / 240.0f, z2};
    SetPositionsP_DX9(t, &a, &b, &c);
}

// The normals are stored as given, without being brought to unit length.
void EngTriangleList::SetNormals_DX9(unsigned t, float x0, float y0, float z0, float x1, float y1, float z1,
                                     float x2, float y2, float z2)
{
    const Layout *layout = LayoutOf(m_type);
    if (!m_created || !m_buffer || !layout || layout->normal < 0)
        return;
    if (t >= m_count)
    {
        DebugError(ENG_FUNC, "Triangle %u (num=%u)", t, m_count);
        return;
    }
    unsigned char *data = Lock_DX9();
    if (!data)
        return;
    const float n[9] = {x0, y0, z0, x1, y1, z1, x2, y2, z2};
    for (int i = 0; i < 3; i++)
        std::memcpy(data + (t * 3 + i) * m_vertex_size + layout->normal, n + 3 * i, 12);
    Unlock_DX9();
}

void EngTriangleList::SetTextureCoordinates_DX9(unsigned t, float u0, float v0, float u1, float v1, float u2,
                                                float v2)
{
    const Layout *layout = LayoutOf(m_type);
    if (!m_created || !m_buffer || !layout || layout->uv < 0)
        return;
    if (t >= m_count)
    {
        DebugError(ENG_FUNC, "Invalid Triangle %u (num=%u)", t, m_count);
        return;
    }
    unsigned char *data = Lock_DX9();
    if (!data)
        return;
    const float uv[6] = {u0, v0, u1, v1, u2, v2};
    for (int i = 0; i < 3; i++)
        std::memcpy(data + (t * 3 + i) * m_vertex_size + layout->uv, uv + 2 * i, 8);
    Unlock_DX9();
}

// Gives all three corners the same colour. The values are checked before the lock, so a refusal
// never leaves the buffer locked.
void EngTriangleList::SetColour_DX9(unsigned t, float r, float g, float b, float a)
{
    const Layout *layout = LayoutOf(m_type);
    if (!m_created || !m_buffer || !layout || layout->colour < 0)
        return;
    if (t >= m_count)
    {
        DebugError(ENG_FUNC, "Invalid Triangle %u (num=%u)", t, m_count);
        return;
    }
    if (!IsValidComponent(r) || !IsValidComponent(g) || !IsValidComponent(b) || !IsValidComponent(a))
    {
        DebugError(ENG_FUNC, "Invalid values");
        return;
    }
    unsigned char *data = Lock_DX9();
    if (!data)
        return;
    EngUInt32 argb = PackColour(r, g, b, a);
    for (int i = 0; i < 3; i++)
        std::memcpy(data + (t * 3 + i) * m_vertex_size + layout->colour, &argb, 4);
    Unlock_DX9();
}

// A null colour means opaque white, the same as the default from Create_DX9.
void EngTriangleList::SetColourFromColour_DX9(unsigned t, const _ColourRGBA *colour)
{
    if (colour)
        SetColour_DX9(t, colour->r, colour->g, colour->b, colour->a);
    else
        SetColour_DX9(t, 1, 1, 1, 1);
}

void EngTriangleList::SetCornerColour_DX9(unsigned t, int corner, const _ColourRGBA *colour)
{
    const Layout *layout = LayoutOf(m_type);
    if (!m_created || !m_buffer || !layout || layout->colour < 0)
        return;
    // Triangle, corner and colour are checked: a wrong one would write outside the buffer.
    if (!colour)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    if (t >= m_count || corner < 0 || corner > 2)
    {
        DebugError(ENG_FUNC, "Invalid Triangle %u corner %d (num=%u)", t, corner, m_count);
        return;
    }
    if (!IsValidComponent(colour->r) || !IsValidComponent(colour->g) || !IsValidComponent(colour->b) ||
        !IsValidComponent(colour->a))
    {
        DebugError(ENG_FUNC, "Invalid values");
        return;
    }
    unsigned char *data = Lock_DX9();
    if (!data)
        return;
    EngUInt32 argb = PackColour(colour->r, colour->g, colour->b, colour->a);
    // The cast cannot wrap because corner was checked to be 0 to 2. With 16-byte vertices and the
    // colour at 12, corner 2 of triangle 1 is written at 5 * 16 + 12 = 92.
    std::memcpy(data + (t * 3 + static_cast<unsigned>(corner)) * m_vertex_size + layout->colour, &argb, 4);
    Unlock_DX9();
}

// Without a texture of its own the list leaves stage 0 alone and is drawn with whatever is bound
// there. Its own texture is unbound afterwards, so that later drawing does not inherit it.
void EngTriangleList::Draw_DX9()
{
    if (!m_created || !m_buffer || !eng_dx9_device)
        return;
    if (m_d3d_texture)
        eng_dx9_device->SetTexture(0, m_d3d_texture);
    eng_dx9_device->SetFVF(m_fvf);
    eng_dx9_device->SetStreamSource(0, m_buffer, 0, m_vertex_size);
    eng_dx9_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, m_count);
    if (m_d3d_texture)
        eng_dx9_device->SetTexture(0, nullptr);
}

// Sets the format and stream once for a series of DrawPart_DX9 calls. Clearing m_current_texture
// makes the first part bind its texture, whatever other code bound before.
void EngTriangleList::BeginDrawParts_DX9()
{
    if (!m_created || !m_buffer || !eng_dx9_device)
        return;
    eng_dx9_device->SetFVF(m_fvf);
    eng_dx9_device->SetStreamSource(0, m_buffer, 0, m_vertex_size);
    m_current_texture = nullptr;
}

// Relies on the format and stream set by BeginDrawParts_DX9, so nothing else may change them
// between the parts.
void EngTriangleList::DrawPart_DX9(unsigned first, unsigned count)
{
    if (!m_created || !m_buffer || !eng_dx9_device)
        return;
    if (m_d3d_texture)
    {
        if (m_current_texture != m_d3d_texture)
        {
            eng_dx9_device->SetTexture(0, m_d3d_texture);
            m_current_texture = m_d3d_texture;
        }
    }
    else
    {
        if (m_current_texture)
            eng_dx9_device->SetTexture(0, nullptr);
        m_current_texture = nullptr;
    }
    // Runs reaching past the list are cut at its end.
    if (first >= m_count || count == 0)
        return;
    // The subtraction cannot wrap because first is below m_count, whereas first + count could.
    // With 10 triangles, first = 8 and count = 5 draw 2.
    if (count > m_count - first)
        count = m_count - first;
    // Direct3D takes the start as a vertex and the length in triangles: a run from triangle 4
    // starts at vertex 12.
    eng_dx9_device->DrawPrimitive(D3DPT_TRIANGLELIST, 3 * first, count);
}

void EngTriangleList::EndDrawParts_DX9()
{
    if (!m_created || !eng_dx9_device)
        return;
    if (m_d3d_texture)
        eng_dx9_device->SetTexture(0, nullptr);
    m_current_texture = nullptr;
}

// Can be called repeatedly, since the pointer and flag are cleared. The texture is not released
// because no reference to it was taken. Type and count keep their old values, and m_created is
// what marks them as void.
void EngTriangleList::Destroy_DX9()
{
    if (m_created && m_buffer)
        m_buffer->Release();
    m_buffer = nullptr;
    m_created = 0;
}
