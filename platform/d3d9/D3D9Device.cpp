// The 3D device on OpenGL 2.1 fixed function.
//
// Matrices: the engine's row-major, row-vector matrices have the memory layout of OpenGL's
// column-major, column-vector ones, so they are loaded as they are. The projection is followed
// by a fix-up that moves depth from 0..1 to OpenGL's -1..1 and shifts by half a pixel, so that
// pixel centres sit on whole coordinates as the engine expects.
// Y: viewport and scissor rectangles count from the top; OpenGL's from the bottom.
// Multisampling: a device made with a multisample type draws into a framebuffer of that many
// samples a pixel, resolved into the window's back buffer as the frame is presented or read.
//
// How the device's parts fit together: platform/d3d9/README.md.

#include "platform/d3d9/D3D9GLDevice.h"

namespace d3d9gl
{

// The device's calls are not drawn as they arrive: state changes, clears, back buffer fills and
// draws are checked and appended to the frame record in m_rec, to be sent to OpenGL later. Two
// copies of the state make this work: m_calls follows what the caller has set, and m_applied what
// OpenGL has been given. Clears, fills and draws also leave a mark with the box of the picture
// they touch, the data by which frames are compared. Separately, window events and display mode
// checks decide when the device is lost; TestCooperativeLevel reports it and Reset brings the
// device back.
bool g_window_picture_allowed = true;

// --- Device ---
GLDevice::GLDevice(IDirect3D9 *d3d, SDL_Window *window, SDL_GLContext context,
                   const D3DPRESENT_PARAMETERS &pp)
    : m_d3d(d3d), m_window(window), m_context(context), m_bb_width(pp.BackBufferWidth),
      m_bb_height(pp.BackBufferHeight), m_bb_format(pp.BackBufferFormat), m_windowed(pp.Windowed != 0)
{
    // Held until the destructor's Release, so the IDirect3D9 object outlives the device.
    m_d3d->AddRef();
    SDL_GetWindowDisplayMode(window, &m_created_mode);
    // m_created_mode is what CheckForLoss compares with later. A fullscreen device is tied to its
    // window's mode, a windowed one to the desktop's.
    if (m_windowed)
        SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &m_created_mode);
    // SDL keeps the raw this pointer from here on, so the destructor has to remove the watch
    // before anything else goes.
    SDL_AddEventWatch(&GLDevice::EventWatch, this);
    m_switches = ReadDeviceSwitches();

    // The starting states of the engine's device model.
    m_applied.rs[D3DRS_ZENABLE] = pp.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    m_applied.rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    m_applied.rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    m_applied.rs[D3DRS_ZWRITEENABLE] = 1;
    m_applied.rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    m_applied.rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    m_applied.rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    m_applied.rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    m_applied.rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    m_applied.rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    m_applied.rs[D3DRS_LIGHTING] = 1;
    m_applied.rs[D3DRS_COLORVERTEX] = 1;
    m_applied.rs[D3DRS_LOCALVIEWER] = 1;
    m_applied.rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    m_applied.rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    m_applied.rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    m_applied.rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    m_applied.rs[D3DRS_MULTISAMPLEANTIALIAS] = 1;
    // Stage 0 starts as texture times current colour with the texture's alpha, since the loop
    // below makes argument 1 the texture and argument 2 the current colour. The later stages start
    // disabled.
    m_applied.tss[0][D3DTSS_COLOROP] = D3DTOP_MODULATE;
    m_applied.tss[0][D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    for (int s = 1; s < MAX_STAGES; s++)
        m_applied.tss[s][D3DTSS_COLOROP] = m_applied.tss[s][D3DTSS_ALPHAOP] = D3DTOP_DISABLE;
    for (int s = 0; s < MAX_STAGES; s++)
    {
        m_applied.tss[s][D3DTSS_COLORARG1] = m_applied.tss[s][D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        m_applied.tss[s][D3DTSS_COLORARG2] = m_applied.tss[s][D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        m_applied.samp[s][D3DSAMP_ADDRESSU] = m_applied.samp[s][D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        m_applied.samp[s][D3DSAMP_MAGFILTER] = m_applied.samp[s][D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    }
    D3DXMatrixIdentity(static_cast<D3DXMATRIX *>(&m_applied.world));
    m_applied.view = m_applied.proj = m_applied.world;
    m_applied.viewport = {0, 0, m_bb_width, m_bb_height, 0.0f, 1.0f};
    m_applied.scissor = {0, 0, static_cast<LONG>(m_bb_width), static_cast<LONG>(m_bb_height)};

    // The lookups and gl calls below act on the current context, so this has to come first.
    MakeCurrent();
    // Without the extension every pointer in m_fb stays null.
    if (SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object"))
    {
        auto get = [](const char *name) { return SDL_GL_GetProcAddress(name); };
        m_fb.GenFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(get("glGenFramebuffers"));
        m_fb.DeleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(get("glDeleteFramebuffers"));
        m_fb.BindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(get("glBindFramebuffer"));
        m_fb.FramebufferRenderbuffer =
            reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(get("glFramebufferRenderbuffer"));
        m_fb.CheckFramebufferStatus =
            reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(get("glCheckFramebufferStatus"));
        m_fb.GenRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(get("glGenRenderbuffers"));
        m_fb.DeleteRenderbuffers =
            reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(get("glDeleteRenderbuffers"));
        m_fb.BindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(get("glBindRenderbuffer"));
        m_fb.RenderbufferStorage =
            reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(get("glRenderbufferStorage"));
        m_fb.RenderbufferStorageMultisample = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC>(
            get("glRenderbufferStorageMultisample"));
        m_fb.GetRenderbufferParameteriv =
            reinterpret_cast<PFNGLGETRENDERBUFFERPARAMETERIVPROC>(get("glGetRenderbufferParameteriv"));
        // Multisampled storage is given up when the sample count actually granted could not be
        // read back, because OpenGL may grant more samples than were asked for.
        if (!m_fb.GetRenderbufferParameteriv)
            m_fb.RenderbufferStorageMultisample = nullptr;
        m_fb.BlitFramebuffer = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(get("glBlitFramebuffer"));
        // BlitFramebuffer stands for the whole set: it stays non-null only if the calls tested
        // here were found too. The two multisampling calls are left out of the test, so their
        // absence does not rule out plain canvases.
        if (!m_fb.GenFramebuffers || !m_fb.DeleteFramebuffers || !m_fb.BindFramebuffer ||
            !m_fb.FramebufferRenderbuffer || !m_fb.CheckFramebufferStatus || !m_fb.GenRenderbuffers ||
            !m_fb.DeleteRenderbuffers || !m_fb.BindRenderbuffer || !m_fb.RenderbufferStorage)
            m_fb.BlitFramebuffer = nullptr;
    }
    if (SDL_GL_ExtensionSupported("GL_ARB_sync"))
    {
        m_pacing.sync.FenceSync = reinterpret_cast<PFNGLFENCESYNCPROC>(SDL_GL_GetProcAddress("glFenceSync"));
        m_pacing.sync.ClientWaitSync =
            reinterpret_cast<PFNGLCLIENTWAITSYNCPROC>(SDL_GL_GetProcAddress("glClientWaitSync"));
        m_pacing.sync.DeleteSync =
            reinterpret_cast<PFNGLDELETESYNCPROC>(SDL_GL_GetProcAddress("glDeleteSync"));
        // The same scheme as for the framebuffer calls: a non-null FenceSync means that waiting
        // and deleting are there as well.
        if (!m_pacing.sync.ClientWaitSync || !m_pacing.sync.DeleteSync)
            m_pacing.sync.FenceSync = nullptr;
    }
    MakeCanvases();
    // Rows of pixels are handed over tightly packed. At OpenGL's default alignment of 4, a row of
    // three one-byte texels would be read as taking 4 bytes, and each following row would slip.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    // The specular colour is added after texturing, as Direct3D's fixed function does. OpenGL's
    // default adds it before, where the texture would darken the highlights.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glShadeModel(GL_SMOOTH);
    // OpenGL's own defaults differ from the states set above (its depth test starts off, with
    // GL_LESS as the function), so these are pushed once. After that m_applied and the context
    // agree.
    for (D3DRENDERSTATETYPE s :
         {D3DRS_ZENABLE, D3DRS_ZWRITEENABLE, D3DRS_ZFUNC, D3DRS_CULLMODE, D3DRS_ALPHABLENDENABLE,
          D3DRS_SRCBLEND, D3DRS_ALPHATESTENABLE, D3DRS_AMBIENT, D3DRS_LOCALVIEWER, D3DRS_SCISSORTESTENABLE,
          D3DRS_FILLMODE, D3DRS_SHADEMODE, D3DRS_TEXTUREFACTOR})
        ApplyRenderState(s, m_applied.rs[s]);
    ApplyViewport();
    ApplyScissor();

    // Copied only once m_applied is complete and sent, so both copies start equal.
    // StartFrameRecord then writes m_calls into the record as the frame's starting state.
    m_calls = m_applied;
    StartFrameRecord();
}

// Empties the record and opens it with a snapshot of the caller's state: m_calls, the vertex
// format and the identity of each stage's texture. The marks and the per-frame notes about clears
// start over with it.
void GLDevice::StartFrameRecord()
{
    m_rec.frame.clear();
    m_rec.sent = 0;
    m_rec.frame_sent = false;
    Record(OP_START, m_calls, m_fvf);
    for (const Texture *t : m_calls.textures)
        PutTextureIdentity(t);
    // The state is already OpenGL's: sending starts after it.
    m_rec.sent = m_rec.ops_start = m_rec.frame.size();
    m_rec.marks.clear();
    m_rec.mark_at = 0;
    m_rec.state_hashed = false;
    m_rec.cleared_colour = false;
    m_rec.one_colour_marks = 0;
    m_rec.lined_up = true;
    m_rec.compared = 0;
    m_rec.record_part++;
    // The place a frame may start from: the one this frame noted, for the next.
    m_rec.used.clear();
    m_rec.frame_changes = m_rec.changes;
    // A moved-from object has no dependable contents, so valid and textures are reset by hand
    // after the move.
    m_rec.last_point = std::move(m_rec.point);
    m_rec.point.valid = false;
    m_rec.point.textures.clear();
    m_rec.kept = false;
}

// Works on the arrays it is handed, and index must already lie within them. Disabling a light that
// was never set leaves it unset, so enabling it later still fills in the default light.
void GLDevice::EnableLight(D3DLIGHT9 *lights, bool *set, bool *on, DWORD index, bool enable)
{
    if (enable && !set[index])
    {
        // A light enabled before it was set is a white directional light along +z.
        D3DLIGHT9 l{};
        l.Type = D3DLIGHT_DIRECTIONAL;
        l.Diffuse = {1, 1, 1, 0};
        l.Direction = {0, 0, 1};
        lights[index] = l;
        set[index] = true;
    }
    on[index] = enable;
}

// The order matters: the event watch goes first so that no event reaches a half-destroyed device,
// OpenGL objects go while their context still exists, then the context, and last the reference on
// the IDirect3D9 object.
GLDevice::~GLDevice()
{
    SDL_DelEventWatch(&GLDevice::EventWatch, this);
    if (m_switches.frame_times)
        std::fclose(m_switches.frame_times);
    if (m_switches.check_partial)
        PrintFrameSummary(m_counts);
    FreeCanvases();
    if (m_ff.white)
    {
        // glDeleteTextures acts on whichever context is current, which need not be this device's
        // by now.
        MakeCurrent();
        glDeleteTextures(1, &m_ff.white);
    }
    // The context is detached before it is deleted, but only if it is the current one, so another
    // device's context stays in place.
    if (SDL_GL_GetCurrentContext() == m_context)
        SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(m_context);
    m_d3d->Release();
}

// Only sets flags and makes no OpenGL call: SDL runs a watch as the event is queued, on whichever
// thread that happens. CheckForLoss and the frame code act on the flags later. SDL ignores the
// return value of a watch.
int GLDevice::EventWatch(void *self, SDL_Event *event)
{
    GLDevice *d = static_cast<GLDevice *>(self);
    // A watch sees the events of all windows, so those of other windows are dropped here.
    if (event->type != SDL_WINDOWEVENT || event->window.windowID != SDL_GetWindowID(d->m_window))
        return 0;
    switch (event->window.event)
    {
        // Minimising loses a fullscreen device at once; a windowed one is merely noted as
        // minimised.
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!d->m_windowed)
                d->m_lost = true;
            d->m_minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            d->m_minimised = false;
            d->m_must_draw = true;
            break;
        // Unlike the restoring events above, gaining focus does not by itself ask for a new
        // drawing.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            d->m_minimised = false;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
            // The window's picture was damaged or changed size: the next frame is drawn.
            d->m_must_draw = true;
            break;
        // data1 and data2 are the new width and height. A fullscreen device with a 1920 x 1080
        // back buffer is lost when its window becomes 1280 x 720; a windowed one just draws again.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            d->m_must_draw = true;
            if (!d->m_windowed && (static_cast<UINT>(event->window.data1) != d->m_bb_width ||
                                   static_cast<UINT>(event->window.data2) != d->m_bb_height))
                d->m_lost = true;
            break;
        default:
            break;
    }
    return 0;
}

// Loss sticks: once m_lost is set nothing is checked again until Reset clears it, even if the
// window has since gone back to its old mode.
void GLDevice::CheckForLoss()
{
    if (m_lost)
        return;
    Uint32 flags = SDL_GetWindowFlags(m_window);
    if (m_windowed)
    {
        // A windowed device survives minimising, but not a change of the desktop's mode.
        SDL_DisplayMode desktop{};
        // Only the width and height count, so a change of refresh rate alone loses nothing. A
        // failed query is not taken as a loss either.
        if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(m_window), &desktop) == 0 &&
            (desktop.w != m_created_mode.w || desktop.h != m_created_mode.h))
            m_lost = true;
        return;
    }
    SDL_DisplayMode mode{};
    // The window's flags are read as well as m_minimised, which catches a window that left
    // fullscreen, something no case in EventWatch looks for.
    if (m_minimised || (flags & SDL_WINDOW_MINIMIZED) || !(flags & SDL_WINDOW_FULLSCREEN))
        m_lost = true;
    else if (SDL_GetWindowDisplayMode(m_window, &mode) == 0 &&
             (mode.w != m_created_mode.w || mode.h != m_created_mode.h))
        m_lost = true;
}

// The caller polls this after a loss: D3DERR_DEVICELOST means wait, as the window is still
// minimised, and D3DERR_DEVICENOTRESET means that Reset can now be tried.
HRESULT GLDevice::TestCooperativeLevel()
{
    CheckForLoss();
    if (!m_lost)
        return D3D_OK;
    bool minimised = m_minimised || (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED);
    return minimised ? D3DERR_DEVICELOST : D3DERR_DEVICENOTRESET;
}

// Refuses without changing the size or the canvases while the window is minimised or when the
// windowed state would change. Otherwise it takes the window's present size, remakes the canvases
// if needed, clears the loss flags and forgets the last frame.
HRESULT GLDevice::Reset(D3DPRESENT_PARAMETERS *params)
{
    if (!params)
        return D3DERR_INVALIDCALL;
    if (TestCooperativeLevel() == D3DERR_DEVICELOST)
        return D3DERR_DEVICELOST;
    // Only a device that keeps its window state can be reset; anything else is made anew.
    if ((params->Windowed != 0) != m_windowed)
        return D3DERR_INVALIDCALL;
    if (!m_windowed && !(SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN))
        SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN);
    // The present mode becomes the new reference. With the old one kept, the next CheckForLoss
    // would find the same difference and lose the device again.
    SDL_GetWindowDisplayMode(m_window, &m_created_mode);
    if (m_windowed)
        SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(m_window), &m_created_mode);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    // The size comes from the drawable, not from the request: if params asks for 800 x 600 and the
    // drawable is 1024 x 768, the back buffer becomes 1024 x 768 and params is updated to say so.
    // The comparison has to precede the assignments below.
    const bool resized = static_cast<UINT>(w) != m_bb_width || static_cast<UINT>(h) != m_bb_height;
    m_bb_width = params->BackBufferWidth = w;
    m_bb_height = params->BackBufferHeight = h;
    if (resized || !m_canvas.fbo)
    {
        // The old canvases go before the new size is taken up and new ones are made. A device left
        // without a canvas by an earlier failed Reset also comes through here, even at an
        // unchanged size.
        FreeCanvases();
        if (resized)
            TakeNewWindowSize();
        MakeCanvases();
        // The device draws only into its canvas, which holds its depth and stencil.
        if (!m_canvas.fbo)
            return D3DERR_OUTOFVIDEOMEMORY;
    }
    // Nothing drawn before the reset may stand in for the next frame, so that frame is drawn anew.
    m_canvas_holds_last = false;
    m_lost = false;
    m_minimised = false;
    m_must_draw = true;
    // The marks' boxes are cut to the back buffer: none of the last frame's is taken again.
    m_rec.lined_up = false;
    m_rec.last_frame.clear();
    return D3D_OK;
}

// Records the clear with its rectangles, then marks it with one box that covers them all.
HRESULT GLDevice::Clear(DWORD count, const D3DRECT *rects, DWORD flags, D3DCOLOR colour, float z,
                        DWORD stencil)
{
    if (!(flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
        return D3DERR_INVALIDCALL;
    // No rectangles means the whole target. Setting count to 0 also keeps PutBytes from reading
    // through the null pointer.
    if (!rects)
        count = 0;
    // Kept as an offset rather than a pointer, since recording grows the frame's storage and may
    // move it.
    const size_t at = m_rec.frame.size();
    Record(OP_CLEAR, count, flags, colour, z, stencil);
    m_rec.PutBytes(rects, count * sizeof(D3DRECT));
    RECT box{};
    if (count == 0)
        box = {0, 0, static_cast<LONG>(m_bb_width), static_cast<LONG>(m_bb_height)};
    else
    {
        // The box spans all the rectangles and any gap between them: (0, 0, 10, 10) and (20, 5,
        // 30, 40) give (0, 0, 30, 40).
        box = {rects[0].x1, rects[0].y1, rects[0].x2, rects[0].y2};
        for (DWORD i = 1; i < count; i++)
            box = {std::min(box.left, rects[i].x1), std::min(box.top, rects[i].y1),
                   std::max(box.right, rects[i].x2), std::max(box.bottom, rects[i].y2)};
    }
    const bool whole_colour = (flags & D3DCLEAR_TARGET) && FullTarget(count, rects);
    // Only the frame's first whole clear of the colour is noted. cleared_mark is read before
    // PutMark so that it is the index the clear's own mark takes: with two marks so far, it is 2.
    if (whole_colour && !m_rec.cleared_colour)
        m_rec.cleared_colour = true, m_rec.cleared_mark = m_rec.marks.size();
    PutMark(m_rec.frame.data() + at, m_rec.frame.size() - at, ClipToTarget(box, true), false);
    // Read after PutMark, so the count takes in this clear. A later whole clear replaces both
    // values, as it covers whatever was drawn before it.
    if (whole_colour)
        m_rec.one_colour_marks = m_rec.marks.size(), m_rec.one_colour = colour;
    return D3D_OK;
}

// Keeps the matrix in m_calls and records it; the OpenGL matrices are not touched here.
HRESULT GLDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX *matrix)
{
    if (!matrix)
        return D3DERR_INVALIDCALL;
    switch (state)
    {
        case D3DTS_WORLD:
            m_calls.world = *matrix;
            break;
        case D3DTS_VIEW:
            m_calls.view = *matrix;
            break;
        case D3DTS_PROJECTION:
            m_calls.proj = *matrix;
            break;
        // A matrix for texture stage 0 is accepted but neither kept nor recorded; any other state
        // is refused.
        default:
            return state == D3DTS_TEXTURE0 ? D3D_OK : D3DERR_INVALIDCALL;
    }
    Record(OP_TRANSFORM, state, *matrix);
    return D3D_OK;
}

// Answers from m_calls, so the caller gets back its latest matrix even while the record is still
// unsent.
HRESULT GLDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX *matrix)
{
    if (!matrix)
        return D3DERR_INVALIDCALL;
    switch (state)
    {
        case D3DTS_WORLD:
            *matrix = m_calls.world;
            return D3D_OK;
        case D3DTS_VIEW:
            *matrix = m_calls.view;
            return D3D_OK;
        case D3DTS_PROJECTION:
            *matrix = m_calls.proj;
            return D3D_OK;
        default:
            return D3DERR_INVALIDCALL;
    }
}

// The rectangle has to lie wholly inside the back buffer: at a width of 800, X = 700 with Width =
// 200 ends at 900 and is refused. A refused viewport leaves the old one in force.
HRESULT GLDevice::SetViewport(const D3DVIEWPORT9 *viewport)
{
    if (!viewport || viewport->Width == 0 || viewport->Height == 0 ||
        viewport->X + viewport->Width > m_bb_width || viewport->Y + viewport->Height > m_bb_height ||
        viewport->MinZ < 0 || viewport->MaxZ > 1 || viewport->MinZ > viewport->MaxZ)
        return D3DERR_INVALIDCALL;
    m_calls.viewport = *viewport;
    Record(OP_VIEWPORT, *viewport);
    return D3D_OK;
}

HRESULT GLDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    // The state number indexes rs directly, hence the bound. The value is recorded as given, even
    // when it equals the current one.
    if (state >= 256)
        return D3DERR_INVALIDCALL;
    m_calls.rs[state] = value;
    Record(OP_RENDER_STATE, state, value);
    return D3D_OK;
}

// Takes one of two paths: a fill of the back buffer is recorded in order with the frame's draws,
// while an offscreen surface of 4 bytes a pixel is filled in memory at once.
HRESULT GLDevice::ColorFill(IDirect3DSurface9 *surface, const RECT *rect, D3DCOLOR colour)
{
    Surface *s = static_cast<Surface *>(surface);
    if (!s || s->m_locked)
        return D3DERR_INVALIDCALL;
    RECT r = rect ? *rect : RECT{0, 0, static_cast<LONG>(s->m_width), static_cast<LONG>(s->m_height)};
    if (r.left < 0 || r.top < 0 || r.right > static_cast<LONG>(s->m_width) ||
        r.bottom > static_cast<LONG>(s->m_height))
        return D3DERR_INVALIDCALL;
    if (s->m_kind == Surface::BACK_BUFFER)
    {
        const size_t at = m_rec.frame.size();
        Record(OP_FILL, r, colour);
        // A fill that covers the whole back buffer counts as the frame's first colour clear, just
        // as in Clear.
        if (r.left <= 0 && r.top <= 0 && r.right >= static_cast<LONG>(m_bb_width) &&
            r.bottom >= static_cast<LONG>(m_bb_height) && !m_rec.cleared_colour)
            m_rec.cleared_colour = true, m_rec.cleared_mark = m_rec.marks.size();
        PutMark(m_rec.frame.data() + at, m_rec.frame.size() - at, ClipToTarget(r, false), false);
        return D3D_OK;
    }
    MakeCurrent();
    if (s->m_kind != Surface::OFFSCREEN || D3D9BytesPerPixel(s->m_format) != 4)
        return D3DERR_INVALIDCALL;
    // Pixels lie row after row without padding: on a surface 64 wide, x = 3 and y = 2 is byte (2 x
    // 64 + 3) x 4 = 524.
    for (LONG y = r.top; y < r.bottom; y++)
        for (LONG x = r.left; x < r.right; x++)
            std::memcpy(&s->m_pixels[(static_cast<size_t>(y) * s->m_width + x) * 4], &colour, 4);
    glFlush();
    s->m_fill_pending = true;
    return D3D_OK;
}

// Checks that the vertices lie within the bound stream, then copies them into the record, so that
// later changes to the buffer do not alter a draw already made.
HRESULT GLDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT start_vertex, UINT primitive_count)
{
    if (!m_stream || m_fvf == 0 || m_stream_stride == 0)
        return D3DERR_INVALIDCALL;
    VertexLayout layout = DecodeFVF(m_fvf);
    int count = VertexCount(type, primitive_count);
    size_t first = m_stream_offset + static_cast<size_t>(start_vertex) * m_stream_stride;
    // The last vertex needs only its own fields, not a whole stride. Three vertices of 24 bytes at
    // a stride of 32 need 2 x 32 + 24 = 88 bytes, not 96.
    if (count == 0 || layout.size > static_cast<int>(m_stream_stride) ||
        first + static_cast<size_t>(count - 1) * m_stream_stride + layout.size > m_stream->Size())
        return D3DERR_INVALIDCALL;
    const uint8_t *data = m_stream->ConvertedFor(m_fvf, m_stream_stride);
    // The record keeps its own copy of the vertices, whole strides (the last one filled up).
    const size_t size = static_cast<size_t>(count) * m_stream_stride;
    // In that example a buffer of 88 bytes gives have = 88 of size = 96, and the resize below adds
    // the missing 8 as zeros, so nothing is read past the buffer's end.
    const size_t have = std::min<size_t>(size, m_stream->Size() - first);
    const size_t at = m_rec.frame.size();
    Record(OP_DRAW, type, primitive_count, m_stream_stride, m_fvf, static_cast<uint64_t>(size));
    m_rec.Align();
    // Read only after Align, which may add padding between the call's header and its vertices.
    const size_t vertices_at = m_rec.frame.size();
    m_rec.PutBytes(data + first, have);
    m_rec.frame.resize(m_rec.frame.size() + (size - have), 0);
    // The box is worked out from the vertices only when the last frame's mark cannot be reused,
    // which saves a pass over them for a repeated draw.
    if (!ReuseLastMark(at))
        PutDrawMark(at, vertices_at, DrawBox(m_fvf, m_rec.frame.data() + vertices_at, count, m_stream_stride));
    return D3D_OK;
}

// The caller's memory need only last for this call, as the vertices are copied into the record. A
// refused call leaves the stream bound.
HRESULT GLDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitive_count, const void *vertices,
                                  UINT stride)
{
    VertexLayout layout = DecodeFVF(m_fvf);
    int count = VertexCount(type, primitive_count);
    if (!vertices || count == 0 || m_fvf == 0 || layout.size > static_cast<int>(stride))
        return D3DERR_INVALIDCALL;
    // Drawing from caller memory drops the stream binding.
    m_stream = nullptr;
    // Whole strides are read here, the last vertex's included: two triangles of a list at a stride
    // of 24 take 6 x 24 = 144 bytes of the caller's memory.
    const size_t size = static_cast<size_t>(count) * stride;
    const size_t op_at = m_rec.frame.size();
    Record(OP_DRAW, type, primitive_count, stride, m_fvf, static_cast<uint64_t>(size));
    m_rec.Align();
    const size_t at = m_rec.frame.size();
    m_rec.PutBytes(vertices, size);
    // A D3DCOLOR lies in memory as blue, green, red, alpha, whereas OpenGL's colour arrays take
    // red first. The swap is done on the record's copy, so the caller's vertices stay as they are.
    if (layout.diffuse)
        SwapColourBytes(m_rec.frame.data() + at, count, stride, layout.diffuse_offset);
    if (layout.specular)
        SwapColourBytes(m_rec.frame.data() + at, count, stride, layout.specular_offset);
    // This has to follow the swaps, so that the mark is made from the bytes as they stay in the
    // record.
    if (!ReuseLastMark(op_at))
        PutDrawMark(op_at, at, DrawBox(m_fvf, m_rec.frame.data() + at, count, stride));
    return D3D_OK;
}

} // namespace d3d9gl
