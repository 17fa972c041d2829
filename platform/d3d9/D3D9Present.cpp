// Presenting: the frame plan, and the canvas put into the window.
// How the device's parts fit together: platform/d3d9/README.md.

#include "platform/d3d9/D3D9GLDevice.h"

namespace d3d9gl
{

HRESULT GLDevice::Present(const RECT *, const RECT *, HWND, const void *)
{
    CheckForLoss();
    const bool whole = m_lost || m_must_draw || m_frame_sent || m_draw_every_frame;
    const bool same = !whole && m_frame == m_last_frame;
    const bool stands_alone = m_cleared_colour;
    bool presented = false;
    if (!same)
    {
        // A lost device's frame is sent too, so that OpenGL's state stays the calls' state.
        bool in_part = false;
        // A multisample canvas is drawn whole: Mesa's software rasteriser lets a triangle cut by
        // the scissor reach half the samples of the row below the scissor's box, where the depth
        // buffer was not cleared, so a frame drawn in part there is not the frame drawn whole.
        size_t common = 0;
        if (!whole && m_canvas.fbo && m_canvas_holds_last && stands_alone && !m_samples)
            in_part = FindDamage(&m_damage, &common);
        // A frame changed too much to be drawn in part may still begin with the calls of the still
        // picture, or with enough calls of the frame before it to make one (a new deal over the
        // same board and table): it starts from a copy of that picture over the whole window, and
        // only the calls after them are drawn.
        bool over_still = false;
        if (!in_part && !whole && m_canvas.fbo && stands_alone && !m_samples)
        {
            common = LeadingCallsAlike();
            over_still = StillHolds() || (common >= STILL_MIN_CALLS && m_cleared_mark < common);
            if (over_still)
            {
                in_part = true;
                m_damage.assign(1, RECT{0, 0, static_cast<LONG>(m_bb_width), static_cast<LONG>(m_bb_height)});
            }
        }
        // Why frames are drawn whole, for the check's summary.
        if (in_part)
            ;
        else if (m_frame_sent)
            m_whole_why[0]++;
        else if (whole)
            m_whole_why[1]++;
        else if (!m_cleared_colour)
            m_whole_why[2]++;
        else if (!m_canvas_holds_last)
            m_whole_why[3]++;
        else if (m_samples)
            m_whole_why[5]++;
        else
            m_whole_why[4]++;
        SentState start;
        if (in_part && m_check_partial)
        {
            MakeCurrent();
            SaveSentState(&start);
        }
        m_still_from = 0;
        if (in_part && !m_damage.empty())
        {
            m_still_run = common > 0 && common == m_still_wanted ? m_still_run + 1 : 1;
            if (StillHolds())
                m_still_from = m_still_marks.size();
            else if (!over_still && StillHeldLast() && m_cleared_mark < m_still_marks.size() &&
                     RefreshStill())
                m_still_from = m_still_marks.size();
            else if (common >= STILL_MIN_CALLS && (m_still_run >= STILL_AFTER_FRAMES || over_still) &&
                     m_cleared_mark < common)
            {
                MakeStill(common);
                if (!m_still_marks.empty())
                    m_still_from = common;
            }
            m_still_wanted = common;
        }
        else if (!in_part)
            m_still_wanted = 0, m_still_run = 0;
        if (m_still_from > 0)
            m_frames_from_still++;
        m_sending_in_part = in_part;
        // The first of frames drawn whole follows a loading or a new screen, and software OpenGL
        // may compile drawing programs for it: the heap gives back what the work before left free
        // first, and what the compiling left after the frame is shown. (Not at each of a run of
        // them, as a camera's move draws: asking the heap walks its free blocks.)
        const bool trim_heap = !in_part && !m_heap_trimmed_in_run;
        m_heap_trimmed_in_run = !in_part;
        if (trim_heap)
            Win32TrimFreedHeap();
        SendRecordedCalls();
        m_sending_in_part = false;
        m_still_from = 0;
        if (in_part && m_check_partial)
            CheckPartialFrame(start, m_damage);
        if (!m_lost)
        {
            if (in_part && m_damage.empty())
                m_frames_skipped++; // only states changed: the picture is the one on the screen
            else
            {
                MakeCurrent();
                if (in_part && (m_copy_sub_buffer || m_picture.IsOpen()))
                    ShowCanvasBoxes(m_damage);
                else
                {
                    if (!m_samples && m_one_colour_marks != 0 && m_one_colour_marks == m_marks.size())
                        ShowColour(m_one_colour);
                    else
                        ShowCanvas();
                    if (!m_picture.IsOpen())
                        SDL_GL_SwapWindow(m_window);
                    m_back_holds_canvas = false;
                }
                if (trim_heap)
                    Win32TrimFreedHeap();
                m_frames_drawn++;
                if (in_part)
                    m_frames_partial++;
                m_must_draw = false;
                presented = true;
            }
        }
        m_damage.clear();
        m_canvas_holds_last = !m_lost && stands_alone;
    }
    else
        m_frames_skipped++;
    if (m_frame_times)
    {
        const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
        std::fprintf(m_frame_times, "%lld %d\n", now, presented ? 1 : 0);
        std::fflush(m_frame_times);
    }
    m_last_frame.swap(m_frame);
    m_last_marks.swap(m_marks);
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

void GLDevice::ShowCanvas()
{
    if (!m_canvas.fbo)
        return;
    if (m_picture.IsOpen())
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
    if (m_picture.IsOpen())
    {
        m_picture.ShowColour(colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF);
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
    m_copy_sub_buffer = nullptr;
    m_picture.Close();
    if (!m_canvas.fbo)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(m_window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    if (g_window_picture_allowed &&
        m_picture.Open(info.info.x11.display, info.info.x11.window, static_cast<int>(m_bb_width),
                       static_cast<int>(m_bb_height)))
    {
        m_pack_invert = SDL_GL_ExtensionSupported("GL_MESA_pack_invert");
        return;
    }
    using QueryExtensions = const char *(*)(void *display, int screen);
    auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopySubBufferCall>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!query || !copy)
        return;
    const char *extensions = query(info.info.x11.display, 0);
    if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer"))
        return;
    m_x_display = info.info.x11.display;
    m_x_window = info.info.x11.window;
    m_copy_sub_buffer = copy;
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
    if (m_pack_invert)
    {
        glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(m_picture.Stride() / 4));
        glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
    }
    m_picture.Show(put.data(), put.size(), ReadCanvasPart, this);
    if (m_pack_invert)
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
    if (d->m_pack_invert)
    {
        glReadPixels(part.left, h - part.bottom, w, rows, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, at);
        return;
    }
    const size_t row = static_cast<size_t>(w) * 4;
    d->m_read_rows.resize(row * rows);
    glReadPixels(part.left, h - part.bottom, w, rows, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, d->m_read_rows.data());
    for (GLsizei y = 0; y < rows; y++)
        std::memcpy(at + static_cast<size_t>(y) * stride, d->m_read_rows.data() + (rows - 1 - y) * row, row);
}

void GLDevice::ShowCanvasBoxes(const std::vector<RECT> &boxes)
{
    if (m_picture.IsOpen())
    {
        ShowCanvasInPicture(&boxes);
        return;
    }
    glDisable(GL_SCISSOR_TEST);
    m_fb.BindFramebuffer(GL_READ_FRAMEBUFFER, m_canvas.fbo);
    m_fb.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    const GLint h = static_cast<GLint>(m_bb_height);
    if (!m_back_holds_canvas)
    {
        const GLint w = static_cast<GLint>(m_bb_width);
        m_fb.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    else
        for (const RECT &b : boxes)
            m_fb.BlitFramebuffer(b.left, h - b.bottom, b.right, h - b.top, b.left, h - b.bottom, b.right,
                                 h - b.top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    for (const RECT &b : boxes)
        m_copy_sub_buffer(m_x_display, m_x_window, b.left, h - b.bottom, b.right - b.left, b.bottom - b.top);
    m_back_holds_canvas = true;
    BindCanvas(m_canvas);
    RestoreScissor();
}

} // namespace d3d9gl
