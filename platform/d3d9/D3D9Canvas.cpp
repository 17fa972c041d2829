// The canvases: the offscreen framebuffers the frames are drawn into and read from.
// How the device's parts fit together: platform/d3d9/README.md.

#include "platform/d3d9/D3D9GLDevice.h"

namespace d3d9gl
{

bool GLDevice::StartMultisampling(int samples)
{
    if (samples < 2)
        return false;
    FreeCanvases();
    m_samples = samples;
    MakeCanvases();
    if (m_canvas.fbo)
        return true;
    m_samples = 0;
    MakeCanvases();
    return false;
}

void GLDevice::ReadFrame(uint8_t *bgra)
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (m_canvas.fbo)
        ReadCanvas(m_canvas, bgra);
    else
    {
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, m_bb_width, m_bb_height, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    }
    const size_t size = static_cast<size_t>(m_bb_width) * m_bb_height * 4;
    for (size_t i = 3; i < size; i += 4)
        bgra[i] = 0xFF;
}

bool GLDevice::MakeCanvas(Canvas *c, int samples, bool depth)
{
    if (!m_fb.BlitFramebuffer || (samples && !m_fb.RenderbufferStorageMultisample))
        return false;
    glGetError();
    m_fb.GenFramebuffers(1, &c->fbo);
    m_fb.GenRenderbuffers(1, &c->colour);
    if (depth)
        m_fb.GenRenderbuffers(1, &c->depth);
    // The back buffer's unused byte reads as opaque: a colour buffer without alpha. A multisample
    // canvas's colour has the window's format, RGBA, as a resolve copies between equal formats only;
    // its alpha is set opaque where it is read.
    GLint got = 0;
    m_fb.BindRenderbuffer(GL_RENDERBUFFER, c->colour);
    if (samples)
    {
        m_fb.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, m_bb_width, m_bb_height);
        m_fb.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
    }
    else
        m_fb.RenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, m_bb_width, m_bb_height);
    if (depth)
    {
        m_fb.BindRenderbuffer(GL_RENDERBUFFER, c->depth);
        if (samples)
            m_fb.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, m_bb_width,
                                                m_bb_height);
        else
            m_fb.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_bb_width, m_bb_height);
    }
    m_fb.BindRenderbuffer(GL_RENDERBUFFER, 0);
    m_fb.BindFramebuffer(GL_FRAMEBUFFER, c->fbo);
    m_fb.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c->colour);
    if (depth)
    {
        m_fb.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, c->depth);
        m_fb.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, c->depth);
    }
    const bool ok = got == samples &&
                    m_fb.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
                    glGetError() == GL_NO_ERROR;
    m_fb.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok)
        FreeCanvas(c);
    return ok;
}

bool GLDevice::AddCanvasDepth(Canvas *c)
{
    // Called with the canvas bound, while it is drawn.
    glGetError();
    m_fb.GenRenderbuffers(1, &c->depth);
    m_fb.BindRenderbuffer(GL_RENDERBUFFER, c->depth);
    m_fb.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_bb_width, m_bb_height);
    m_fb.BindRenderbuffer(GL_RENDERBUFFER, 0);
    m_fb.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, c->depth);
    m_fb.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, c->depth);
    if (m_fb.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR)
    {
        FreeCanvasDepth(c);
        return false;
    }
    glEnable(GL_SCISSOR_TEST);
    ScissorTo(0, 0, static_cast<LONG>(m_bb_width), static_cast<LONG>(m_bb_height));
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthMask(m_applied.rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    RestoreScissor();
    return true;
}

void GLDevice::FreeCanvasDepth(Canvas *c)
{
    if (!c->depth)
        return;
    m_fb.BindFramebuffer(GL_FRAMEBUFFER, c->fbo);
    m_fb.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    m_fb.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    m_fb.DeleteRenderbuffers(1, &c->depth);
    c->depth = 0;
}

void GLDevice::LendCanvasDepth(Canvas *c)
{
    // Drawn into with the frame's own depth attached, a canvas takes software OpenGL's drawing
    // programs made for the frame, instead of its having to make others for a picture without
    // depth. Calls that neither test depth nor write one other than the far plane's leave it as
    // it is where it is read: each frame's boxes start from the far plane.
    if (c->depth || m_samples || !m_canvas.depth)
        return;
    m_fb.BindFramebuffer(GL_FRAMEBUFFER, c->fbo);
    m_fb.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_canvas.depth);
    m_fb.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_canvas.depth);
}

void GLDevice::FreeCanvas(Canvas *c)
{
    if (c->fbo)
        m_fb.DeleteFramebuffers(1, &c->fbo);
    if (c->colour)
        m_fb.DeleteRenderbuffers(1, &c->colour);
    if (c->depth)
        m_fb.DeleteRenderbuffers(1, &c->depth);
    *c = Canvas{};
}

void GLDevice::MakeCanvases()
{
    MakeCurrent();
    if (!MakeCanvas(&m_canvas, m_samples))
    {
        // Without offscreen buffers the device cannot draw (its making or reset fails).
        m_switches.check_partial = false;
        return;
    }
    if (m_switches.check_partial && !MakeCanvas(&m_check_canvas, m_samples))
        m_switches.check_partial = false;
    BindCanvas(m_canvas);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    m_canvas_holds_last = false;
    m_out.back_holds_canvas = false;
    FindCopySubBuffer();
}

void GLDevice::FreeCanvases()
{
    if (!m_canvas.fbo)
        return;
    MakeCurrent();
    m_out.picture.Close();
    m_fb.BindFramebuffer(GL_FRAMEBUFFER, 0);
    FreeCanvas(&m_canvas);
    FreeCanvas(&m_check_canvas);
    FreeCanvas(&m_resolved);
    FreeCanvas(&m_still.m_canvas);
    m_still.Drop();
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    m_canvas_holds_last = false;
}

void GLDevice::BindCanvas(const Canvas &c)
{
    m_fb.BindFramebuffer(GL_FRAMEBUFFER, c.fbo);
}

void GLDevice::ReadCanvas(const Canvas &c, uint8_t *bgra)
{
    const GLint w = static_cast<GLint>(m_bb_width), h = static_cast<GLint>(m_bb_height);
    if (m_samples)
    {
        if (!m_resolved.fbo && !MakeCanvas(&m_resolved, 0))
        {
            std::memset(bgra, 0, static_cast<size_t>(w) * h * 4);
            BindCanvas(m_canvas);
            return;
        }
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        m_fb.BindFramebuffer(GL_READ_FRAMEBUFFER, c.fbo);
        m_fb.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolved.fbo);
        m_fb.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
        m_fb.BindFramebuffer(GL_READ_FRAMEBUFFER, m_resolved.fbo);
    }
    else
        m_fb.BindFramebuffer(GL_READ_FRAMEBUFFER, c.fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    BindCanvas(m_canvas);
}

} // namespace d3d9gl
