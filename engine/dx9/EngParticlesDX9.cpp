/*
 * Draws the living particles of a pool as textured quads, one draw call each, through a single
 * four-vertex buffer that is rewritten for every particle. CreateGraphics needs the pool size to
 * be set and must come before drawing. Render switches the device state, lets Render_DX9 fill and
 * draw the quads, and then puts back the depth, lighting and culling settings it changed.
 */
#include "engine/graphics/EngParticles.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngProgram.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/dx9/EngUtilsDX9.h"
#include "engine/graphics/EngTexture.h"

#include <cstring>

namespace
{

// Direct3D reads the vertex in the order position, colour, texture coordinates, so QuadVertex must
// keep its fields in that order.
constexpr DWORD kQuadFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct QuadVertex
{
    float x, y, z;
    EngUInt32 colour;
    float u, v;
};
// Three floats, a four-byte colour and two floats make 24 bytes. Any padding would shift what the
// device reads.
static_assert(sizeof(QuadVertex) == 24, "particle vertex layout");

EngUInt32 Channel(float v)
{
    float c = v * 255.0f;
    // Written as a negation so that a NaN also ends up as 0. In range the fraction is cut: 0.5
    // gives 127.
    if (!(c >= 0))
        return 0;
    return c > 255 ? 255 : static_cast<EngUInt32>(c);
}

} // namespace

bool EngParticles::CreateGraphics()
{
    if (m_pool_size <= 0)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    // Other device types need no buffer, so this counts as success.
    if (eng_main_device_type != ENG_DEVICE_TYPE_DX9)
        return true;
    if (!eng_dx9_device)
        return false;
    if (m_vertex_buffer)
    {
        DebugError(ENG_FUNC, "buffer already exists.");
        DestroyGraphics();
    }
    // Room for one quad only. A managed buffer is backed by system memory and survives a device
    // reset without being created again.
    HRESULT hr = eng_dx9_device->CreateVertexBuffer(4 * sizeof(QuadVertex), D3DUSAGE_WRITEONLY, kQuadFvf,
                                                    D3DPOOL_MANAGED, &m_vertex_buffer, nullptr);
    if (!EngUtilsDX9_CheckResult("EngParticles::CreateGraphics", "CreateVertexBuffer", hr))
    {
        m_vertex_buffer = nullptr;
        return false;
    }
    return true;
}

void EngParticles::DestroyGraphics()
{
    if (m_vertex_buffer)
        m_vertex_buffer->Release();
    m_vertex_buffer = nullptr;
}

bool EngParticles::Render()
{
    if (!eng_device_dx9 || !eng_dx9_device || !m_created || !m_pool)
        return false;
    EngDeviceDX9 *dev = eng_device_dx9;
    // With keep_zbuffer set the device is not asked at all, and the result stays false, so the end
    // of the function leaves the depth buffer alone.
    const bool zbuffer_was_on = !m_parms.keep_zbuffer && dev->TurnOffZBufferIfOn();
    const bool lighting_was_on = dev->TurnOffLightingIfOn();
    const bool two_sided_before = dev->AreTwoSidedPolygonsShown();
    // Switched only if the setting differs; the same comparison after drawing decides whether to
    // switch back.
    if (two_sided_before != (m_parms.two_sided != 0))
        dev->ShowTwoSidedPolygons(m_parms.two_sided != 0);
    // Source and destination factors, indexed by blend_mode. Mode 0 adds the picture weighted by
    // its alpha, mode 4 is ordinary alpha blending.
    static const int factors[6][2] = {
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE},          {D3DBLEND_DESTCOLOR, D3DBLEND_ONE},
        {D3DBLEND_INVDESTCOLOR, D3DBLEND_SRCCOLOR}, {D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR},
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},  {D3DBLEND_SRCALPHASAT, D3DBLEND_INVSRCALPHA},
    };
    const int mode = m_parms.blend_mode;
    if (mode >= 0 && mode <= 5)
        dev->EnableBlending(factors[mode][0], factors[mode][1]);
    else
        dev->EnableBlendingType(99);
    Render_DX9();
    if (two_sided_before != (m_parms.two_sided != 0))
        dev->ShowTwoSidedPolygons(two_sided_before);
    dev->DisableBlending();
    if (zbuffer_was_on)
        dev->TurnOnZBuffer();
    if (lighting_was_on)
        dev->TurnOnLighting();
    return true;
}

bool EngParticles::Render_DX9()
{
    if (!m_vertex_buffer)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    if (!eng_dx9_device || !m_pool)
        return false;
    if (m_parms.texture)
        m_parms.texture->SetDeviceTextureToTexture();
    const char *where = "EngParticleSystemRender";
    for (int i = 0; i < m_pool_size; i++)
    {
        _EngParticle *p = &m_pool[i];
        // During the fade-in fade_time itself serves as the alpha. The drawn values are stored
        // before the age check, so skipped particles get them too.
        const float alpha = p->fading_in ? p->fade_time : p->alpha;
        p->drawn_alpha = p->drawn_alpha_2 = alpha;
        // An age of -1 or less marks a particle that is not drawn; the negated form skips a NaN as
        // well.
        if (!(p->age > -1))
            continue;
        void *data = nullptr;
        if (m_vertex_buffer->Lock(0, 0, &data, 0) != D3D_OK)
            continue;
        QuadVertex *q = static_cast<QuadVertex *>(data);
        const float h = p->size * 0.5f;
        // Corners around the centre and their texture coordinates, in strip order.
        const float keep[4][4] = {{-h, h, 1, 0}, {h, h, 0, 0}, {-h, -h, 1, 1}, {h, -h, 0, 1}};
        // The second and third corners are swapped against the other table, which reverses the
        // winding. That matters when two-sided drawing is off, because culling goes by the
        // winding.
        const float plain[4][4] = {{-h, h, 1, 0}, {-h, -h, 1, 1}, {h, h, 0, 0}, {h, -h, 0, 1}};
        const float(*corners)[4] = m_parms.keep_zbuffer ? keep : plain;
        EngUInt32 colour;
        // The factors of mode 1 ignore source alpha, so the fade has to be multiplied into the
        // colour: red 1 at alpha 0.5 is stored as 127.
        if (m_parms.blend_mode == 1)
            colour = (Channel(alpha) << 24) | (Channel(p->r * alpha) << 16) | (Channel(p->g * alpha) << 8) |
                     Channel(p->b * alpha);
        else if (m_parms.coloured)
            colour = (Channel(alpha) << 24) | (Channel(p->r) << 16) | (Channel(p->g) << 8) | Channel(p->b);
        else
            colour = (Channel(alpha) << 24) | 0xFFFFFFu;
        for (int c = 0; c < 4; c++)
        {
            // The spin turns the corner around the particle's centre, so it comes before the
            // position is added. The angle grows with age: a spin of 2 at age 3 turns by 6.
            _Vector3d offset = {corners[c][0], corners[c][1], 0};
            if (m_parms.quad_spin_set)
                EngParticlesRotateYawPitchRoll(&offset, p->quad_spin.x * p->age, p->quad_spin.y * p->age,
                                               p->quad_spin.z * p->age);
            q[c].x = p->position.x + offset.x;
            q[c].y = p->position.y + offset.y;
            q[c].z = p->position.z + offset.z;
            q[c].colour = colour;
            q[c].u = corners[c][2];
            q[c].v = corners[c][3];
        }
        m_vertex_buffer->Unlock();
        EngUtilsDX9_CheckResult(where, "SetFVF", eng_dx9_device->SetFVF(kQuadFvf));
        EngUtilsDX9_CheckResult(where, "SetStreamSource",
                                eng_dx9_device->SetStreamSource(0, m_vertex_buffer, 0, sizeof(QuadVertex)));
        // Four strip vertices make two triangles. The draw comes before the next particle
        // overwrites the buffer.
        EngUtilsDX9_CheckResult(where, "DrawPrimitive",
                                eng_dx9_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2));
    }
    // Unbinds the particle texture so that later untextured drawing does not pick it up.
    eng_dx9_device->SetTexture(0, nullptr);
    return true;
}
