// The replay: a frame's record sent to OpenGL, whole or in the damaged boxes.
// How the device's parts fit together: platform/d3d9/README.md.

#include "platform/d3d9/D3D9GLDevice.h"

namespace d3d9gl
{

void GLDevice::SendRecordedCalls()
{
    if (m_sent >= m_frame.size())
        return;
    MakeCurrent();
    size_t at = m_sent;
    // Drawn in part: each call that touches pixels is sent once for each damaged box it meets,
    // with the scissor cut to that box, and not at all when it meets none.
    const bool in_part = m_sending_in_part;
    m_damage_on = in_part;
    if (at == m_ops_start)
    {
        // Each frame starts on a depth buffer at the far plane: what an earlier frame drew (a
        // popup since closed, a card since moved) hides nothing of this one.
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        glEnable(GL_SCISSOR_TEST);
        if (in_part && m_still_from > 0)
        {
            // The boxes start from the still picture, its depth with it (nothing is drawn outside
            // them, so the depth there is never read).
            glDisable(GL_SCISSOR_TEST);
            m_fb.BindFramebuffer(GL_READ_FRAMEBUFFER, m_still.fbo);
            m_fb.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_canvas.fbo);
            const GLint h = static_cast<GLint>(m_bb_height);
            const GLbitfield copied = m_still.depth
                                          ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT
                                          : GL_COLOR_BUFFER_BIT;
            for (const RECT &d : m_damage)
                m_fb.BlitFramebuffer(d.left, h - d.bottom, d.right, h - d.top, d.left, h - d.bottom, d.right,
                                     h - d.top, copied, GL_NEAREST);
            BindCanvas(m_canvas);
            glEnable(GL_SCISSOR_TEST);
            // A still picture without depth has it at the far plane.
            if (!m_still.depth)
                for (const RECT &d : m_damage)
                {
                    ScissorTo(d.left, d.top, d.right, d.bottom);
                    glClear(GL_DEPTH_BUFFER_BIT);
                }
        }
        else if (in_part)
            for (const RECT &d : m_damage)
            {
                m_damage_box = d;
                ScissorTo(d.left, d.top, d.right, d.bottom);
                glClear(GL_DEPTH_BUFFER_BIT);
            }
        else
        {
            ScissorTo(0, 0, static_cast<LONG>(m_bb_width), static_cast<LONG>(m_bb_height));
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDepthMask(m_rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
        RestoreScissor();
        m_held_draws = 0;
        m_draw_state_changed = true;
    }
    // depth: the call tests depth or writes a depth other than the far plane's.
    auto each_box = [&](bool depth, auto &&send)
    {
        const RECT box = m_mark_at < m_marks.size()
                             ? m_marks[m_mark_at].box
                             : RECT{0, 0, static_cast<LONG>(m_bb_width), static_cast<LONG>(m_bb_height)};
        const size_t index = m_mark_at++;
        // What the still picture holds is not drawn again over it; making it, nothing after.
        if ((in_part && index < m_still_from) || index >= m_still_until)
            return;
        // Making the still picture: its depth is added as the first of its calls needs one (drawn
        // again in boxes, it cannot be: the depth outside them would be the far plane's).
        if (m_still_until != SIZE_MAX && depth && !m_still.depth && !m_still_failed)
        {
            if (m_refreshing_still || !AddCanvasDepth(&m_still))
                m_still_failed = true;
        }
        if (m_refreshing_still && m_still_failed)
            return;
        if (!in_part)
        {
            send();
            return;
        }
        for (const RECT &d : m_damage)
            if (BoxesMeet(d, box))
            {
                m_damage_box = d;
                RestoreScissor();
                send();
            }
    };
    while (at < m_frame.size())
    {
        const uint32_t op = Take<uint32_t>(&at);
        switch (op)
        {
            case OP_CLEAR:
            {
                const DWORD count = Take<DWORD>(&at), flags = Take<DWORD>(&at);
                const D3DCOLOR colour = Take<D3DCOLOR>(&at);
                const float z = Take<float>(&at);
                const DWORD stencil = Take<DWORD>(&at);
                std::vector<D3DRECT> rects(count);
                for (DWORD i = 0; i < count; i++)
                    rects[i] = Take<D3DRECT>(&at);
                each_box((flags & D3DCLEAR_ZBUFFER) && !(z >= 1.0f),
                         [&] { DoClear(count, count ? rects.data() : nullptr, flags, colour, z, stencil); });
                break;
            }
            case OP_TRANSFORM:
            {
                const D3DTRANSFORMSTATETYPE state = Take<D3DTRANSFORMSTATETYPE>(&at);
                DoSetTransform(state, Take<D3DMATRIX>(&at));
                break;
            }
            case OP_VIEWPORT:
                m_viewport = Take<D3DVIEWPORT9>(&at);
                m_transforms_dirty = true;
                if (!m_gl_is_2d)
                    ApplyViewport();
                break;
            case OP_MATERIAL:
                m_material = Take<D3DMATERIAL9>(&at);
                m_material_dirty = true;
                break;
            case OP_LIGHT:
            {
                const DWORD index = Take<DWORD>(&at);
                m_lights[index] = Take<D3DLIGHT9>(&at);
                m_light_set[index] = true;
                m_lights_dirty = true;
                break;
            }
            case OP_LIGHT_ENABLE:
            {
                const DWORD index = Take<DWORD>(&at);
                EnableLight(m_lights, m_light_set, m_light_on, index, Take<DWORD>(&at) != 0);
                m_lights_dirty = true;
                break;
            }
            case OP_RENDER_STATE:
            {
                const D3DRENDERSTATETYPE state = Take<D3DRENDERSTATETYPE>(&at);
                const DWORD value = Take<DWORD>(&at);
                m_draw_state_changed |= m_rs[state] != value;
                m_rs[state] = value;
                ApplyRenderState(state, m_rs[state]);
                break;
            }
            case OP_TEXTURE:
            {
                const DWORD stage = Take<DWORD>(&at);
                Texture *t = Take<Texture *>(&at);
                m_draw_state_changed |= m_textures[stage] != t;
                m_textures[stage] = t;
                at += 2 * sizeof(uint64_t);
                break;
            }
            case OP_STAGE_STATE:
            {
                const DWORD stage = Take<DWORD>(&at), type = Take<DWORD>(&at);
                const DWORD value = Take<DWORD>(&at);
                m_draw_state_changed |= m_tss[stage][type] != value;
                m_tss[stage][type] = value;
                break;
            }
            case OP_SAMPLER_STATE:
            {
                const DWORD sampler = Take<DWORD>(&at), type = Take<DWORD>(&at);
                const DWORD value = Take<DWORD>(&at);
                m_draw_state_changed |= m_samp[sampler][type] != value;
                m_samp[sampler][type] = value;
                break;
            }
            case OP_SCISSOR:
                m_scissor = Take<RECT>(&at);
                RestoreScissor();
                break;
            case OP_FILL:
            {
                const RECT r = Take<RECT>(&at);
                const D3DCOLOR colour = Take<D3DCOLOR>(&at);
                each_box(false, [&] { DoFill(r, colour); });
                break;
            }
            case OP_DRAW:
            {
                const D3DPRIMITIVETYPE type = Take<D3DPRIMITIVETYPE>(&at);
                const UINT primitives = Take<UINT>(&at), stride = Take<UINT>(&at);
                const DWORD fvf = Take<DWORD>(&at);
                const size_t size = Take<uint64_t>(&at);
                at = Aligned(at);
                const uint8_t *vertices = m_frame.data() + at;
                each_box(m_rs[D3DRS_ZENABLE] != D3DZB_FALSE,
                         [&]
                         {
                             Draw(type, primitives, vertices, stride, fvf);
                             HandOverHeldDraws();
                         });
                at += size;
                break;
            }
            default:
                // The start of a frame is never sent; anything else cannot be in a record.
                at = m_frame.size();
                break;
        }
    }
    m_sent = m_frame.size();
    m_frame_sent = true;
    m_record_part++;
    if (m_handed)
    {
        m_sync.DeleteSync(m_handed);
        m_handed = nullptr;
    }
    if (in_part)
    {
        m_damage_on = false;
        RestoreScissor();
    }
}

void GLDevice::HandOverHeldDraws()
{
    // A draw blended as opaque changes the blending for itself alone.
    if (m_draw_state_changed || m_blend_as_opaque != m_held_blend_as_opaque)
        m_held_draws++;
    m_draw_state_changed = false;
    m_held_blend_as_opaque = m_blend_as_opaque;
    if (m_held_draws < HELD_DRAWS_MAX)
        return;
    if (m_sync.FenceSync)
    {
        if (m_handed)
        {
            // A second at most: past it, the frame goes on sending (only its memory is at stake).
            m_sync.ClientWaitSync(m_handed, 0, 1000000000);
            m_sync.DeleteSync(m_handed);
        }
        m_handed = m_sync.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
    glFlush();
    m_held_draws = 0;
    m_hand_overs++;
}

void GLDevice::SaveSentState(SentState *s) const
{
    std::memcpy(s->rs, m_rs, sizeof(m_rs));
    std::memcpy(s->tss, m_tss, sizeof(m_tss));
    std::memcpy(s->samp, m_samp, sizeof(m_samp));
    std::memcpy(s->textures, m_textures, sizeof(m_textures));
    s->world = m_world, s->view = m_view, s->proj = m_proj;
    s->viewport = m_viewport;
    s->scissor = m_scissor;
    s->material = m_material;
    std::memcpy(s->lights, m_lights, sizeof(m_lights));
    std::memcpy(s->light_set, m_light_set, sizeof(m_light_set));
    std::memcpy(s->light_on, m_light_on, sizeof(m_light_on));
}

void GLDevice::RestoreSentState(const SentState &s)
{
    for (int i = 0; i < 256; i++)
        if (m_rs[i] != s.rs[i])
        {
            m_rs[i] = s.rs[i];
            ApplyRenderState(static_cast<D3DRENDERSTATETYPE>(i), m_rs[i]);
        }
    std::memcpy(m_tss, s.tss, sizeof(m_tss));
    std::memcpy(m_samp, s.samp, sizeof(m_samp));
    std::memcpy(m_textures, s.textures, sizeof(m_textures));
    m_world = s.world, m_view = s.view, m_proj = s.proj;
    m_viewport = s.viewport;
    m_scissor = s.scissor;
    m_material = s.material;
    std::memcpy(m_lights, s.lights, sizeof(m_lights));
    std::memcpy(m_light_set, s.light_set, sizeof(m_light_set));
    std::memcpy(m_light_on, s.light_on, sizeof(m_light_on));
    m_transforms_dirty = m_modelview_dirty = m_lights_dirty = m_material_dirty = true;
    if (!m_gl_is_2d)
        ApplyViewport();
    RestoreScissor();
}

} // namespace d3d9gl
