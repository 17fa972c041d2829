// The replay: a frame's record sent to OpenGL, whole or in the damaged boxes.
// How the device's parts fit together: platform/d3d9/README.md.

#include "platform/d3d9/D3D9GLDevice.h"

namespace d3d9gl
{

void GLDevice::SendRecordedCalls()
{
    if (m_rec.sent >= m_rec.frame.size())
        return;
    MakeCurrent();
    size_t at = m_rec.sent;
    // Drawn in part: each call that touches pixels is sent once for each damaged box it meets,
    // with the scissor cut to that box, and not at all when it meets none.
    const bool in_part = m_send.in_part;
    m_send.damage_on = in_part;
    if (at == m_rec.ops_start)
    {
        // Each frame starts on a depth buffer at the far plane: what an earlier frame drew (a
        // popup since closed, a card since moved) hides nothing of this one.
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        glEnable(GL_SCISSOR_TEST);
        if (in_part && m_still.From() > 0)
        {
            // The boxes start from the still picture, its depth with it (nothing is drawn outside
            // them, so the depth there is never read).
            glDisable(GL_SCISSOR_TEST);
            m_fb.BindFramebuffer(GL_READ_FRAMEBUFFER, m_still.m_canvas.fbo);
            m_fb.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_canvas.fbo);
            const GLint h = static_cast<GLint>(m_bb_height);
            const GLbitfield copied = m_still.m_canvas.depth
                                          ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT
                                          : GL_COLOR_BUFFER_BIT;
            for (const RECT &d : m_send.damage)
                m_fb.BlitFramebuffer(d.left, h - d.bottom, d.right, h - d.top, d.left, h - d.bottom, d.right,
                                     h - d.top, copied, GL_NEAREST);
            BindCanvas(m_canvas);
            glEnable(GL_SCISSOR_TEST);
            // A still picture without depth has it at the far plane: the boxes' depth is cleared
            // so before the first call that uses depth (none, for cards dragged flat over a table).
            m_send.depth_pending = !m_still.m_canvas.depth;
        }
        else if (in_part)
            m_send.depth_pending = true;
        else
        {
            ScissorTo(0, 0, static_cast<LONG>(m_bb_width), static_cast<LONG>(m_bb_height));
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDepthMask(m_applied.rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
        RestoreScissor();
        m_pacing.held_draws = 0;
        m_pacing.state_changed = true;
    }
    // Drawn in part, the states are noted as the walk passes them and sent before a call that
    // reaches a box (OpenGL holds the applied state as the walk starts).
    const bool note_states = in_part;
    if (note_states)
    {
        std::memcpy(m_send.gl_rs, m_applied.rs, sizeof(m_send.gl_rs));
        m_send.gl_viewport = m_applied.viewport;
        m_send.states_noted = false;
    }
    // depth: the call tests depth or writes a depth other than the far plane's.
    auto each_box = [&](bool depth, auto &&send)
    {
        const RECT box = m_rec.mark_at < m_rec.marks.size()
                             ? m_rec.marks[m_rec.mark_at].box
                             : RECT{0, 0, static_cast<LONG>(m_bb_width), static_cast<LONG>(m_bb_height)};
        const size_t index = m_rec.mark_at++;
        // What the still picture holds is not drawn again over it; making it, nothing after.
        if (m_still.LeavesOut(index, in_part) || !m_still.TakesCall(*this, depth))
            return;
        if (!in_part)
        {
            send();
            return;
        }
        bool sent_states = false;
        for (const RECT &d : m_send.damage)
            if (BoxesMeet(d, box))
            {
                if (!sent_states)
                {
                    SendNotedStates();
                    if (depth && m_send.depth_pending)
                        ClearDamagedDepth();
                    sent_states = true;
                }
                m_send.damage_box = d;
                RestoreScissor();
                send();
            }
    };
    const bool was_sending = m_rec.sending;
    m_rec.sending = true;
    while (at < m_rec.frame.size())
    {
        const uint32_t op = m_rec.Take<uint32_t>(&at);
        switch (op)
        {
            case OP_CLEAR:
            {
                const DWORD count = m_rec.Take<DWORD>(&at), flags = m_rec.Take<DWORD>(&at);
                const D3DCOLOR colour = m_rec.Take<D3DCOLOR>(&at);
                const float z = m_rec.Take<float>(&at);
                const DWORD stencil = m_rec.Take<DWORD>(&at);
                std::vector<D3DRECT> rects(count);
                for (DWORD i = 0; i < count; i++)
                    rects[i] = m_rec.Take<D3DRECT>(&at);
                each_box((flags & D3DCLEAR_ZBUFFER) && !(z >= 1.0f),
                         [&] { DoClear(count, count ? rects.data() : nullptr, flags, colour, z, stencil); });
                break;
            }
            case OP_TRANSFORM:
            {
                const D3DTRANSFORMSTATETYPE state = m_rec.Take<D3DTRANSFORMSTATETYPE>(&at);
                DoSetTransform(state, m_rec.Take<D3DMATRIX>(&at));
                break;
            }
            case OP_VIEWPORT:
                m_applied.viewport = m_rec.Take<D3DVIEWPORT9>(&at);
                m_ff.transforms_dirty = true;
                if (note_states)
                    m_send.states_noted = true;
                else if (!m_ff.gl_is_2d)
                    ApplyViewport();
                break;
            case OP_MATERIAL:
                m_applied.material = m_rec.Take<D3DMATERIAL9>(&at);
                m_ff.material_dirty = true;
                break;
            case OP_LIGHT:
            {
                const DWORD index = m_rec.Take<DWORD>(&at);
                m_applied.lights[index] = m_rec.Take<D3DLIGHT9>(&at);
                m_applied.light_set[index] = true;
                m_ff.lights_dirty = true;
                break;
            }
            case OP_LIGHT_ENABLE:
            {
                const DWORD index = m_rec.Take<DWORD>(&at);
                EnableLight(m_applied.lights, m_applied.light_set, m_applied.light_on, index,
                            m_rec.Take<DWORD>(&at) != 0);
                m_ff.lights_dirty = true;
                break;
            }
            case OP_RENDER_STATE:
            {
                const D3DRENDERSTATETYPE state = m_rec.Take<D3DRENDERSTATETYPE>(&at);
                const DWORD value = m_rec.Take<DWORD>(&at);
                m_pacing.state_changed |= m_applied.rs[state] != value;
                m_applied.rs[state] = value;
                if (note_states)
                    m_send.states_noted = true;
                else
                    ApplyRenderState(state, m_applied.rs[state]);
                break;
            }
            case OP_TEXTURE:
            {
                const DWORD stage = m_rec.Take<DWORD>(&at);
                Texture *t = m_rec.Take<Texture *>(&at);
                m_pacing.state_changed |= m_applied.textures[stage] != t;
                m_applied.textures[stage] = t;
                at += 2 * sizeof(uint64_t);
                break;
            }
            case OP_STAGE_STATE:
            {
                const DWORD stage = m_rec.Take<DWORD>(&at), type = m_rec.Take<DWORD>(&at);
                const DWORD value = m_rec.Take<DWORD>(&at);
                m_pacing.state_changed |= m_applied.tss[stage][type] != value;
                m_applied.tss[stage][type] = value;
                break;
            }
            case OP_SAMPLER_STATE:
            {
                const DWORD sampler = m_rec.Take<DWORD>(&at), type = m_rec.Take<DWORD>(&at);
                const DWORD value = m_rec.Take<DWORD>(&at);
                m_pacing.state_changed |= m_applied.samp[sampler][type] != value;
                m_applied.samp[sampler][type] = value;
                break;
            }
            case OP_SCISSOR:
                // (Drawn in part, each call sent sets the scissor for its box.)
                m_applied.scissor = m_rec.Take<RECT>(&at);
                if (!note_states)
                    RestoreScissor();
                break;
            case OP_FILL:
            {
                const RECT r = m_rec.Take<RECT>(&at);
                const D3DCOLOR colour = m_rec.Take<D3DCOLOR>(&at);
                each_box(false, [&] { DoFill(r, colour); });
                break;
            }
            case OP_DRAW:
            {
                const D3DPRIMITIVETYPE type = m_rec.Take<D3DPRIMITIVETYPE>(&at);
                const UINT primitives = m_rec.Take<UINT>(&at), stride = m_rec.Take<UINT>(&at);
                const DWORD fvf = m_rec.Take<DWORD>(&at);
                const size_t size = m_rec.Take<uint64_t>(&at);
                at = FrameRecord::Aligned(at);
                const uint8_t *vertices = m_rec.frame.data() + at;
                each_box(m_applied.rs[D3DRS_ZENABLE] != D3DZB_FALSE,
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
                at = m_rec.frame.size();
                break;
        }
    }
    m_rec.sending = was_sending;
    if (note_states)
        SendNotedStates();
    m_rec.sent = m_rec.frame.size();
    m_rec.frame_sent = true;
    m_rec.record_part++;
    if (m_pacing.handed)
    {
        m_pacing.sync.DeleteSync(m_pacing.handed);
        m_pacing.handed = nullptr;
    }
    m_send.depth_pending = false;
    if (in_part)
    {
        m_send.damage_on = false;
        RestoreScissor();
    }
}

void GLDevice::SendEndState()
{
    // A frame drawn in part without a box (only states changed since the last one, as in the
    // frame after each move of a dragged card, which ends on the card's matrices): no call reaches
    // a pixel, and OpenGL is given only the state the calls end in, where it differs from its own,
    // instead of each call's.
    if (m_rec.sent >= m_rec.frame.size())
        return;
    MakeCurrent();
    RestoreSentState(m_calls);
    m_rec.sent = m_rec.frame.size();
    m_rec.frame_sent = true;
    m_rec.record_part++;
}

void GLDevice::SendNotedStates()
{
    if (!m_send.states_noted)
        return;
    m_send.states_noted = false;
    for (int i = 0; i < 256; i++)
        if (m_send.gl_rs[i] != m_applied.rs[i])
        {
            m_send.gl_rs[i] = m_applied.rs[i];
            ApplyRenderState(static_cast<D3DRENDERSTATETYPE>(i), m_applied.rs[i]);
        }
    if (std::memcmp(&m_send.gl_viewport, &m_applied.viewport, sizeof(D3DVIEWPORT9)) != 0)
    {
        m_send.gl_viewport = m_applied.viewport;
        // (Drawing pre-transformed vertices sets OpenGL's viewport of its own.)
        if (!m_ff.gl_is_2d)
            ApplyViewport();
    }
}

void GLDevice::ClearDamagedDepth()
{
    // Drawn in part, no call before this one has read or written depth: each box is cleared to
    // the far plane only now, and not at all in a frame whose calls in the boxes never use it.
    m_send.depth_pending = false;
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    for (const RECT &d : m_send.damage)
    {
        m_send.damage_box = d;
        ScissorTo(d.left, d.top, d.right, d.bottom);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDepthMask(m_applied.rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    RestoreScissor();
}

void GLDevice::HandOverHeldDraws()
{
    // A draw blended as opaque changes the blending for itself alone.
    if (m_pacing.state_changed || m_ff.blend_as_opaque != m_pacing.held_blend_as_opaque)
        m_pacing.held_draws++;
    m_pacing.state_changed = false;
    m_pacing.held_blend_as_opaque = m_ff.blend_as_opaque;
    if (m_pacing.held_draws < DrawPacing::HELD_DRAWS_MAX)
        return;
    if (m_pacing.sync.FenceSync)
    {
        if (m_pacing.handed)
        {
            // A second at most: past it, the frame goes on sending (only its memory is at stake).
            m_pacing.sync.ClientWaitSync(m_pacing.handed, 0, 1000000000);
            m_pacing.sync.DeleteSync(m_pacing.handed);
        }
        m_pacing.handed = m_pacing.sync.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
    glFlush();
    m_pacing.held_draws = 0;
    m_counts.hand_overs++;
}

void GLDevice::SaveSentState(SentState *s) const
{
    *s = m_applied;
}

void GLDevice::RestoreSentState(const SentState &s)
{
    // The render states are given to OpenGL where they differ; the rest is sent as it is next used.
    for (int i = 0; i < 256; i++)
        if (m_applied.rs[i] != s.rs[i])
        {
            m_applied.rs[i] = s.rs[i];
            ApplyRenderState(static_cast<D3DRENDERSTATETYPE>(i), m_applied.rs[i]);
        }
    m_applied = s;
    m_ff.transforms_dirty = m_ff.modelview_dirty = m_ff.lights_dirty = m_ff.material_dirty = true;
    if (!m_ff.gl_is_2d)
        ApplyViewport();
    RestoreScissor();
}

} // namespace d3d9gl
