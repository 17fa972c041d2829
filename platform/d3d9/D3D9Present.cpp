// Presenting: the frame plan, and the canvas put into the window.
// How the device's parts fit together: platform/d3d9/README.md.

#include "platform/d3d9/D3D9GLDevice.h"

namespace d3d9gl
{

HRESULT GLDevice::Present(const RECT *, const RECT *, HWND, const void *)
{
    CheckForLoss();
    const bool must_draw_whole = m_lost || m_must_draw || m_switches.draw_every_frame;
    const bool same = !must_draw_whole && !m_rec.frame_sent && m_rec.frame == m_rec.last_frame;
    bool presented = false;
    if (!same)
    {
        // A lost device's frame is sent too, so that OpenGL's state stays the calls' state.
        FrameFacts facts;
        facts.frame_sent = m_rec.frame_sent;
        facts.must_draw_whole = must_draw_whole;
        facts.has_canvas = m_canvas.fbo != 0;
        facts.canvas_holds_last = m_canvas_holds_last;
        facts.stands_alone = m_rec.cleared_colour;
        facts.multisampled = m_samples != 0;
        facts.cleared_mark = m_rec.cleared_mark;
        facts.last = &m_rec.last_marks;
        facts.now = &m_rec.marks;
        facts.still = &m_still.Marks();
        facts.width = m_bb_width;
        facts.height = m_bb_height;
        FramePlan plan = PlanFrame(facts);
        if (!plan.InPart())
            m_counts.whole_why[static_cast<int>(plan.why)]++;
        m_send.damage.swap(plan.damage);
        SentState start;
        if (plan.InPart() && m_switches.check_partial)
        {
            MakeCurrent();
            SaveSentState(&start);
        }
        m_still.StartFrame(*this, plan, m_rec.cleared_mark);
        if (m_still.From() > 0)
            m_counts.from_still++;
        presented = SendAndShow(plan, start);
        m_send.damage.clear();
        m_canvas_holds_last = !m_lost && facts.stands_alone;
    }
    else
        m_counts.skipped++;
    if (m_switches.frame_times)
        WriteFrameTime(presented);
    m_rec.last_frame.swap(m_rec.frame);
    m_rec.last_marks.swap(m_rec.marks);
    StartFrameRecord();
    // The pictures decoded for the loading before this frame are let go once it is shown: their
    // freeing, and the heap's giving its free pages back, do not hold up its picture.
    D3DXForgetOldDecodedPictures();
    const bool lost = m_lost;
    // Last: the device may go with the last texture it kept.
    if (!m_kept.empty())
    {
        AddRef();
        FreeKept();
        Release();
    }
    return lost ? D3DERR_DEVICELOST : D3D_OK;
}

bool GLDevice::SendAndShow(const FramePlan &plan, const SentState &start)
{
    const bool in_part = plan.InPart();
    m_send.in_part = in_part;
    // The first of frames drawn whole follows a loading or a new screen, and software OpenGL
    // may compile drawing programs for it: the heap gives back what the work before left free
    // first, and what the compiling left after the frame is shown. (Not at each of a run of
    // them, as a camera's move draws: asking the heap walks its free blocks.)
    const bool trim_heap = !in_part && !m_heap_trimmed_in_run;
    m_heap_trimmed_in_run = !in_part;
    if (trim_heap)
        Win32TrimFreedHeap();
    if (in_part && m_send.damage.empty())
        SendEndState();
    else
        SendRecordedCalls();
    m_send.in_part = false;
    m_still.EndFrame();
    if (in_part && m_switches.check_partial)
        CheckPartialFrame(start, m_send.damage);
    if (m_lost)
        return false;
    if (in_part && m_send.damage.empty())
    {
        m_counts.skipped++; // only states changed: the picture is the one on the screen
        return false;
    }
    MakeCurrent();
    if (in_part && (m_out.copy_sub_buffer || m_out.picture.IsOpen()))
        ShowCanvasBoxes(m_send.damage);
    else
    {
        if (!m_samples && m_rec.one_colour_marks != 0 && m_rec.one_colour_marks == m_rec.marks.size())
            ShowColour(m_rec.one_colour);
        else
            ShowCanvas();
        if (!m_out.picture.IsOpen())
            SDL_GL_SwapWindow(m_window);
        m_out.back_holds_canvas = false;
    }
    if (trim_heap)
        Win32TrimFreedHeap();
    m_counts.drawn++;
    if (in_part)
        m_counts.partial++;
    m_must_draw = false;
    return true;
}

void GLDevice::WriteFrameTime(bool presented)
{
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    std::fprintf(m_switches.frame_times, "%lld %d\n", now, presented ? 1 : 0);
    std::fflush(m_switches.frame_times);
}

void GLDevice::ShowCanvas()
{
    if (!m_canvas.fbo)
        return;
    if (m_out.picture.IsOpen())
    {
        ShowCanvasInPicture(nullptr);
        return;
    }
    glDisable(GL_SCISSOR_TEST);
    m_fb.BindFramebuffer(GL_READ_FRAMEBUFFER, m_canvas.fbo);
    m_fb.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    const GLint w = static_cast<GLint>(m_bb_width), h = static_cast<GLint>(m_bb_height);
    m_fb.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BindCanvas(m_canvas);
    RestoreScissor();
}

void GLDevice::ShowColour(D3DCOLOR colour)
{
    if (!m_canvas.fbo)
        return;
    if (m_out.picture.IsOpen())
    {
        m_out.picture.ShowColour(colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF);
        return;
    }
    glDisable(GL_SCISSOR_TEST);
    m_fb.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    // The canvas has no alpha: its copy is opaque.
    float c[4];
    ColourToFloats(colour, c);
    glClearColor(c[0], c[1], c[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    BindCanvas(m_canvas);
    RestoreScissor();
}

void GLDevice::FindCopySubBuffer()
{
    m_out.copy_sub_buffer = nullptr;
    m_out.picture.Close();
    if (!m_canvas.fbo)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(m_window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    if (g_window_picture_allowed &&
        m_out.picture.Open(info.info.x11.display, info.info.x11.window, static_cast<int>(m_bb_width),
                           static_cast<int>(m_bb_height)))
    {
        m_out.pack_invert = SDL_GL_ExtensionSupported("GL_MESA_pack_invert");
        return;
    }
    using QueryExtensions = const char *(*)(void *display, int screen);
    auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy =
        reinterpret_cast<WindowOutput::CopySubBufferCall>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!query || !copy)
        return;
    const char *extensions = query(info.info.x11.display, 0);
    if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer"))
        return;
    m_out.x_display = info.info.x11.display;
    m_out.x_window = info.info.x11.window;
    m_out.copy_sub_buffer = copy;
}

void GLDevice::TakeNewWindowSize()
{
    SDL_Window *other = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (other)
        SDL_GL_MakeCurrent(other, m_context);
    SDL_GL_MakeCurrent(m_window, m_context);
    if (other)
        SDL_DestroyWindow(other);
}

void GLDevice::ShowCanvasInPicture(const std::vector<RECT> *boxes)
{
    const GLint w = static_cast<GLint>(m_bb_width), h = static_cast<GLint>(m_bb_height);
    // (A picture just opened has shown nothing: the first frame after it is drawn whole.)
    std::vector<D3D9WindowPicture::Box> put;
    if (!boxes)
        put.push_back({0, 0, w, h});
    else
        for (const RECT &b : *boxes)
            put.push_back({static_cast<int>(b.left), static_cast<int>(b.top), static_cast<int>(b.right),
                           static_cast<int>(b.bottom)});
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    if (m_samples)
    {
        // A multisampled canvas is resolved first (its frames are drawn whole).
        if (!m_resolved.fbo && !MakeCanvas(&m_resolved, 0))
        {
            if (scissor)
                glEnable(GL_SCISSOR_TEST);
            BindCanvas(m_canvas);
            return;
        }
        m_fb.BindFramebuffer(GL_READ_FRAMEBUFFER, m_canvas.fbo);
        m_fb.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolved.fbo);
        m_fb.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        m_fb.BindFramebuffer(GL_READ_FRAMEBUFFER, m_resolved.fbo);
    }
    else
        m_fb.BindFramebuffer(GL_READ_FRAMEBUFFER, m_canvas.fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (m_out.pack_invert)
    {
        glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(m_out.picture.Stride() / 4));
        glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
    }
    m_out.picture.Show(put.data(), put.size(), ReadCanvasPart, this);
    if (m_out.pack_invert)
    {
        glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    }
    if (m_samples)
        m_fb.BindFramebuffer(GL_READ_FRAMEBUFFER, m_canvas.fbo);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    BindCanvas(m_canvas);
}

void GLDevice::ReadCanvasPart(void *device, const D3D9WindowPicture::Box &part, uint8_t *at, size_t stride)
{
    GLDevice *d = static_cast<GLDevice *>(device);
    const GLint h = static_cast<GLint>(d->m_bb_height);
    const GLsizei w = part.right - part.left, rows = part.bottom - part.top;
    // OpenGL's rows run bottom first, the window's top first. (The 32-bit words of BGRA are the
    // window's bytes, and the quickest read from the canvas.)
    if (d->m_out.pack_invert)
    {
        glReadPixels(part.left, h - part.bottom, w, rows, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, at);
        return;
    }
    const size_t row = static_cast<size_t>(w) * 4;
    d->m_out.read_rows.resize(row * rows);
    glReadPixels(part.left, h - part.bottom, w, rows, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 d->m_out.read_rows.data());
    for (GLsizei y = 0; y < rows; y++)
        std::memcpy(at + static_cast<size_t>(y) * stride, d->m_out.read_rows.data() + (rows - 1 - y) * row,
                    row);
}

void GLDevice::ShowCanvasBoxes(const std::vector<RECT> &boxes)
{
    if (m_out.picture.IsOpen())
    {
        ShowCanvasInPicture(&boxes);
        return;
    }
    glDisable(GL_SCISSOR_TEST);
    m_fb.BindFramebuffer(GL_READ_FRAMEBUFFER, m_canvas.fbo);
    m_fb.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    const GLint h = static_cast<GLint>(m_bb_height);
    if (!m_out.back_holds_canvas)
    {
        const GLint w = static_cast<GLint>(m_bb_width);
        m_fb.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    else
        for (const RECT &b : boxes)
            m_fb.BlitFramebuffer(b.left, h - b.bottom, b.right, h - b.top, b.left, h - b.bottom, b.right,
                                 h - b.top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    for (const RECT &b : boxes)
        m_out.copy_sub_buffer(m_out.x_display, m_out.x_window, b.left, h - b.bottom, b.right - b.left,
                              b.bottom - b.top);
    m_out.back_holds_canvas = true;
    BindCanvas(m_canvas);
    RestoreScissor();
}

} // namespace d3d9gl
