#pragma once
// The OpenGL device inside the 3D layer: its interface class, its resources and the helpers its
// parts share. How a frame is recorded, compared, drawn in part and presented is told in
// platform/d3d9/README.md.

#include "platform/d3d9/D3D9Canvas.h"
#include "platform/d3d9/D3D9Combination.h"
#include "platform/d3d9/D3D9Damage.h"
#include "platform/d3d9/D3D9Diagnostics.h"
#include "platform/d3d9/D3D9FixedFunction.h"
#include "platform/d3d9/D3D9FramePlan.h"
#include "platform/d3d9/D3D9Internal.h"
#include "platform/d3d9/D3D9Levels.h"
#include "platform/d3d9/D3D9Pages.h"
#include "platform/d3d9/D3D9Present.h"
#include "platform/d3d9/D3D9Record.h"
#include "platform/d3d9/D3D9Replay.h"
#include "platform/d3d9/D3D9Resources.h"
#include "platform/d3d9/D3D9Still.h"
#include "platform/d3d9/D3D9WindowPicture.h"
#include "platform/d3d9/D3DXMath.h"
#include "platform/d3d9/D3DXTexture.h"
#include "platform/win32/Win32DriverAhead.h"
#include "platform/win32/Win32Memory.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace d3d9gl
{

class GLDevice;

// Devices made from now on put their frames into the window through a picture shared with the X
// server where they can (false: through OpenGL's own window buffers, as where they cannot).
extern bool g_window_picture_allowed;
// The bytes of the processor's copies of texture pixels, of all textures.
extern size_t g_texture_pixel_bytes;

// --- The device ---

class GLDevice : public IDirect3DDevice9
{
public:
    GLDevice(IDirect3D9 *d3d, SDL_Window *window, SDL_GLContext context, const D3DPRESENT_PARAMETERS &pp);
    ~GLDevice() override;

    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        ULONG r = --m_refs;
        if (r == 0)
        {
            delete this;
            return 0;
        }
        if (r == m_kept.size())
        {
            // Only the textures kept for an unpresented frame hold the device: they go, and with
            // the last of them the device.
            std::vector<Texture *> kept;
            kept.swap(m_kept);
            for (Texture *t : kept)
                delete t;
            return 0;
        }
        return r;
    }
    // A released texture that recorded drawing still uses: unbound from the calls' state (as a
    // recorded unbinding) and kept until the frame is sent. False when nothing waits to be sent.
    bool KeepUntilSent(Texture *t);
    void FreeKept();

    HRESULT TestCooperativeLevel() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS *params) override;
    HRESULT Present(const RECT *, const RECT *, HWND, const void *) override;
    HRESULT GetDeviceCaps(D3DCAPS9 *caps) override
    {
        if (!caps)
            return D3DERR_INVALIDCALL;
        D3D9FillGLCaps(0, caps);
        return D3D_OK;
    }
    HRESULT GetBackBuffer(UINT, UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface9 **surface) override
    {
        if (!surface || index != 0)
            return D3DERR_INVALIDCALL;
        MakeCurrent();
        *surface = new Surface(this, Surface::BACK_BUFFER, m_bb_width, m_bb_height, m_bb_format, nullptr);
        return D3D_OK;
    }
    HRESULT BeginScene() override
    {
        if (m_in_scene)
            return D3DERR_INVALIDCALL;
        MakeCurrent();
        m_in_scene = true;
        return D3D_OK;
    }
    HRESULT EndScene() override
    {
        if (!m_in_scene)
            return D3DERR_INVALIDCALL;
        m_in_scene = false;
        return D3D_OK;
    }
    HRESULT Clear(DWORD count, const D3DRECT *rects, DWORD flags, D3DCOLOR colour, float z,
                  DWORD stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX *matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX *matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9 *viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9 *viewport) override
    {
        if (!viewport)
            return D3DERR_INVALIDCALL;
        *viewport = m_calls.viewport;
        return D3D_OK;
    }
    HRESULT SetMaterial(const D3DMATERIAL9 *material) override
    {
        if (!material)
            return D3DERR_INVALIDCALL;
        m_calls.material = *material;
        Record(OP_MATERIAL, *material);
        return D3D_OK;
    }
    HRESULT SetLight(DWORD index, const D3DLIGHT9 *light) override
    {
        if (!light || index >= MAX_LIGHTS)
            return D3DERR_INVALIDCALL;
        if (light->Type != D3DLIGHT_POINT && light->Type != D3DLIGHT_SPOT &&
            light->Type != D3DLIGHT_DIRECTIONAL)
            return D3DERR_INVALIDCALL;
        m_calls.lights[index] = *light;
        m_calls.light_set[index] = true;
        Record(OP_LIGHT, index, *light);
        return D3D_OK;
    }
    HRESULT GetLight(DWORD index, D3DLIGHT9 *light) override
    {
        if (!light || index >= MAX_LIGHTS || !m_calls.light_set[index])
            return D3DERR_INVALIDCALL;
        *light = m_calls.lights[index];
        return D3D_OK;
    }
    HRESULT LightEnable(DWORD index, BOOL enable) override
    {
        if (index >= MAX_LIGHTS)
            return D3DERR_INVALIDCALL;
        EnableLight(m_calls.lights, m_calls.light_set, m_calls.light_on, index, enable != 0);
        Record(OP_LIGHT_ENABLE, index, static_cast<DWORD>(enable != 0));
        return D3D_OK;
    }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD *value) override
    {
        if (!value || state >= 256)
            return D3DERR_INVALIDCALL;
        *value = m_calls.rs[state];
        return D3D_OK;
    }
    HRESULT SetTexture(DWORD stage, IDirect3DTexture9 *texture) override
    {
        if (stage >= 8)
            return D3DERR_INVALIDCALL;
        if (stage >= MAX_STAGES)
            return D3D_OK;
        // Bindings hold no reference: a resource keeps its device alive, so a device that held its
        // resources could never go. A released resource unbinds itself instead.
        Texture *t = static_cast<Texture *>(texture);
        m_calls.textures[stage] = t;
        Record(OP_TEXTURE, stage, t);
        PutTextureIdentity(t);
        return D3D_OK;
    }
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override
    {
        if (stage >= 8 || type > D3DTSS_ALPHAARG2)
            return D3DERR_INVALIDCALL;
        if (stage < MAX_STAGES)
        {
            m_calls.tss[stage][type] = value;
            Record(OP_STAGE_STATE, stage, static_cast<DWORD>(type), value);
        }
        return D3D_OK;
    }
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override
    {
        if (sampler >= 16 || type > D3DSAMP_MIPFILTER)
            return D3DERR_INVALIDCALL;
        if (sampler < MAX_STAGES)
        {
            m_calls.samp[sampler][type] = value;
            Record(OP_SAMPLER_STATE, sampler, static_cast<DWORD>(type), value);
        }
        return D3D_OK;
    }
    HRESULT SetScissorRect(const RECT *rect) override
    {
        if (!rect)
            return D3DERR_INVALIDCALL;
        m_calls.scissor = *rect;
        Record(OP_SCISSOR, *rect);
        return D3D_OK;
    }
    HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9 **query) override
    {
        if (type != D3DQUERYTYPE_EVENT)
            return D3DERR_NOTAVAILABLE;
        // A null out pointer asks only whether the query type is supported.
        if (query)
            *query = new Query(this);
        return D3D_OK;
    }
    HRESULT CreateOffscreenPlainSurface(UINT w, UINT h, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9 **surface, void *) override
    {
        if (!surface || w == 0 || h == 0 || D3D9BytesPerPixel(format) == 0 || pool == D3DPOOL_MANAGED)
            return D3DERR_INVALIDCALL;
        *surface = new Surface(this, Surface::OFFSCREEN, w, h, format, nullptr);
        return D3D_OK;
    }
    HRESULT ColorFill(IDirect3DSurface9 *surface, const RECT *rect, D3DCOLOR colour) override;
    HRESULT CreateTexture(UINT w, UINT h, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9 **texture, void *) override
    {
        if (!texture || w == 0 || h == 0 || D3D9BytesPerPixel(format) == 0)
            return D3DERR_INVALIDCALL;
        GLint max_size = 0;
        MakeCurrent();
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
        if (static_cast<GLint>(w) > max_size || static_cast<GLint>(h) > max_size)
            return D3DERR_INVALIDCALL;
        Texture *t = new Texture(this, w, h, format, usage, pool);
        if (t->m_name == 0)
        {
            t->Release();
            return D3DERR_OUTOFVIDEOMEMORY;
        }
        *texture = t;
        return D3D_OK;
    }
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9 **buffer, void *) override
    {
        if (!buffer || length == 0)
            return D3DERR_INVALIDCALL;
        *buffer = new VertexBuffer(this, length, fvf);
        return D3D_OK;
    }
    HRESULT SetFVF(DWORD fvf) override
    {
        m_fvf = fvf;
        return D3D_OK;
    }
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9 *buffer, UINT offset, UINT stride) override
    {
        if (stream != 0)
            return D3DERR_INVALIDCALL;
        m_stream = static_cast<VertexBuffer *>(buffer);
        m_stream_offset = offset;
        m_stream_stride = stride;
        return D3D_OK;
    }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start_vertex, UINT primitive_count) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitive_count, const void *vertices,
                            UINT stride) override;

    void MakeCurrent()
    {
        if (SDL_GL_GetCurrentContext() != m_context)
            SDL_GL_MakeCurrent(m_window, m_context);
    }
    // The active and client-active texture units are switched only when a call needs another one:
    // each switch makes the GL revalidate its texture state at the next draw.
    void ActiveUnit(int unit)
    {
        if (m_ff.active_unit != unit)
        {
            glActiveTexture(GL_TEXTURE0 + unit);
            m_ff.active_unit = unit;
        }
    }
    void ClientUnit(int unit)
    {
        if (m_ff.client_unit != unit)
        {
            glClientActiveTexture(GL_TEXTURE0 + unit);
            m_ff.client_unit = unit;
        }
    }
    void ResourceMade() { ++m_refs; }
    void ResourceGone() { Release(); }
    void Unbind(const void *resource)
    {
        m_rec.changes++;
        for (Texture *&t : m_applied.textures)
            if (t == resource)
                t = nullptr;
        for (Texture *&t : m_calls.textures)
            if (t == resource)
                t = nullptr;
        if (m_stream == resource)
            m_stream = nullptr;
    }
    // --- Frames that start from the last one's calls (D3D9.h) ---
    void NoteKeptPoint();
    bool StartFromKeptPoint();
    bool KeptFrameHolds();
    bool SetKeptFrameAside();
    bool MatchesSetAside();
    unsigned KeptFrames() const { return m_counts.kept; }
    // Sends the calls recorded so far in this frame to OpenGL; the frame is then presented.
    void SendRecordedCalls();
    // A frame drawn in part without a damaged box: the record taken as sent, OpenGL given the
    // state its calls end in.
    void SendEndState();
    // Drawn in part, before the first call that tests or writes depth: the boxes' depth cleared.
    void ClearDamagedDepth();
    // Drawn in part: gives OpenGL the render states and viewport the walk noted since the last
    // call sent (see SendingInPart).
    void SendNotedStates();
    // Sends them when a recorded call not yet sent draws with the texture, before its contents
    // change: drawing recorded before the change must see the contents it saw.
    void SendRecordedCallsUsing(const Texture *t)
    {
        if (t->m_recorded_in == m_rec.record_part)
            SendRecordedCalls();
    }
    void CountFrames(unsigned *drawn, unsigned *skipped) const
    {
        *drawn = m_counts.drawn;
        *skipped = m_counts.skipped;
    }
    unsigned PartialFrames() const { return m_counts.partial; }
    bool PresentsThroughPicture() const { return m_out.picture.IsOpen(); }
    unsigned HandOvers() const { return m_counts.hand_overs; }
    unsigned StillFrames() const { return m_counts.from_still; }
    unsigned StillRedrawnFrames() const { return m_counts.still_redrawn; }
    void CountFrameBuffers(unsigned *colour, unsigned *depth) const
    {
        *colour = *depth = 0;
        for (const Canvas *c : {&m_canvas, &m_check_canvas, &m_resolved, &m_still.m_canvas})
        {
            *colour += c->colour != 0;
            *depth += c->depth != 0;
        }
    }
    void ForgetBoundTexture(GLuint name)
    {
        for (GLuint &b : m_ff.bound_name)
            if (b == name)
                b = 0;
    }
    // A multisampling device's canvases have that many samples a pixel (made again when the size
    // changes); false when OpenGL cannot make them with exactly that many.
    bool StartMultisampling(int samples);
    int Samples() const { return m_samples; }
    bool HasCanvas() const { return m_canvas.fbo != 0; }
    // The picture drawn so far, w x h rows bottom first in BGRA, alpha opaque; from the canvas
    // (resolved first when it has samples), else from the window's back buffer.
    void ReadFrame(uint8_t *bgra);

private:
    // --- Recording ---
    template <typename T> void Put(const T &value) { m_rec.Put(value); }
    template <typename... Args> void Record(FrameOp op, const Args &...args)
    {
        if (op != OP_DRAW && op != OP_CLEAR && op != OP_FILL)
            m_rec.state_hashed = false;
        Put(static_cast<uint32_t>(op));
        (Put(args), ...);
    }
    void PutTextureIdentity(const Texture *t)
    {
        Put(t ? t->m_serial : uint64_t{0});
        Put(t ? t->m_version : uint64_t{0});
    }
    // A new frame's record opens with the state it starts from.
    void StartFrameRecord();
    static void EnableLight(D3DLIGHT9 *lights, bool *set, bool *on, DWORD index, bool enable);
    void DoClear(DWORD count, const D3DRECT *rects, DWORD flags, D3DCOLOR colour, float z, DWORD stencil);
    void DoSetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX &matrix);
    void DoFill(const RECT &r, D3DCOLOR colour);

    static int EventWatch(void *self, SDL_Event *event);
    void CheckForLoss();
    void ApplyScissor();
    // The viewport's rectangle, cut to the scissor's while the scissor test is on.
    RECT ViewportInScissor() const;
    void ApplyRenderState(D3DRENDERSTATETYPE state, DWORD value);
    void ApplyViewport();
    void ApplyPipeline(const VertexLayout &layout, const uint8_t *vertices, int count, UINT stride);
    void ApplyLights(const bool *reach);
    void LightsReaching(const uint8_t *vertices, int count, UINT stride, bool *reach) const;
    void ApplyStages(const VertexLayout &layout);
    GLuint WhiteTexel();
    HRESULT Draw(D3DPRIMITIVETYPE type, UINT primitive_count, const uint8_t *converted, UINT stride,
                 DWORD fvf);

    // --- Canvases ---
    // The device's OpenGL-side state that a second sending of a frame starts from: the same record
    // as the calls' state.
    using SentState = CallState;
    // A canvas of the back buffer's size with the samples a pixel (0: one), with its depth and
    // stencil or of colour alone.
    bool MakeCanvas(Canvas *canvas, int samples, bool depth = true);
    // Gives a canvas of colour alone its depth and stencil, the depth at the far plane; false when
    // OpenGL cannot.
    bool AddCanvasDepth(Canvas *canvas);
    void FreeCanvasDepth(Canvas *canvas);
    // Attaches the frame canvas's depth to a canvas without one of its own, which does not own it.
    void LendCanvasDepth(Canvas *canvas);
    void FreeCanvas(Canvas *canvas);
    void MakeCanvases();
    void FreeCanvases();
    void BindCanvas(const Canvas &canvas);
    // Reads the canvas's pixels (a multisample one through the resolved canvas).
    void ReadCanvas(const Canvas &canvas, uint8_t *bgra);

    // --- Presenting ---
    // Sends the frame as planned and shows it; false when nothing new was shown.
    bool SendAndShow(const FramePlan &plan, const SentState &start);
    void WriteFrameTime(bool presented);
    void ShowCanvas();
    // Presents a frame of one colour by clearing the window's back buffer to it (or filling the
    // window picture with it): the same pixels as the canvas's copy, without software OpenGL
    // compiling its copying program for the first frames of a start, which are one colour.
    void ShowColour(D3DCOLOR colour);
    // Presents only the damaged boxes: copied from the canvas into the window's back buffer and
    // from there to the window (the back buffer is never swapped, so it keeps the picture).
    void ShowCanvasBoxes(const std::vector<RECT> &boxes);
    // The same through the window picture: the boxes (or all of it) read from the canvas into the
    // picture, then put into the window.
    void ShowCanvasInPicture(const std::vector<RECT> *boxes);
    // Reads a part of a box of the canvas (or of its resolved copy) into the window picture's band.
    static void ReadCanvasPart(void *device, const D3D9WindowPicture::Box &part, uint8_t *at, size_t stride);
    // Finds the window's X display and window, glXCopySubBufferMESA and the window picture.
    void FindCopySubBuffer();
    // Makes OpenGL take the window's new size for its back buffer before the next frame reaches
    // it. Software OpenGL asks the window's size again only after a swap or when its context is
    // bound to the window anew: without this, the first frame after a resize is copied into a back
    // buffer of the old size (shown cut and shifted), and a frame shown in boxes after it can leave
    // the old picture beside them. The context is bound to a hidden window of its own for a moment,
    // then to the device's window again.
    void TakeNewWindowSize();

    // --- Marks ---
    // A mark of a call; with_state: its pixels depend on the state (a draw), not only on its
    // own bytes and the rectangles it is cut to (a clear, a fill); tail: more of its bytes.
    void PutMark(const void *op_bytes, size_t op_size, RECT box, bool with_state = true,
                 const void *tail = nullptr, size_t tail_size = 0);
    // A draw's mark: its header and its vertices, not the padding between them, which depends on
    // where in the record the draw falls (a frame with a state set more before it is drawn alike).
    void PutDrawMark(size_t op_at, size_t vertices_at, RECT box);
    // A draw's mark taken from the last frame's, where the record up to the draw (which ends the
    // record) lines up with the last frame's and the draw's bytes are the same (see FrameRecord);
    // false: it must be made.
    bool ReuseLastMark(size_t op_at);
    // The texture counted among those this frame's record draws with (sent before it changes).
    void NoteUsed(Texture *t);
    RecordingState TakeRecordingState() const
    {
        return {m_calls, m_fvf, m_stream, m_stream_offset, m_stream_stride};
    }
    void PutRecordingState(const RecordingState &s)
    {
        m_calls = s.calls;
        m_fvf = s.fvf;
        m_stream = s.stream;
        m_stream_offset = s.stream_offset;
        m_stream_stride = s.stream_stride;
    }
    // The frame started from the kept place given up: its record starts again, from the calls'
    // state as the frame began.
    void DropKeptFrame();
    // A texture's contents changed (its version with them).
    void NoteTextureWritten(Texture *t);
    RECT DrawBox(DWORD fvf, const uint8_t *vertices, int count, UINT stride) const;
    RECT ClipToTarget(RECT box, bool viewport_and_scissor) const;
    bool FullTarget(DWORD count, const D3DRECT *rects) const;
    void HashCallState();

    // --- Replay ---
    void SaveSentState(SentState *s) const;
    void RestoreSentState(const SentState &s);
    void ScissorTo(LONG l, LONG t, LONG r, LONG b);
    void RestoreScissor();
    void HandOverHeldDraws();
    // Sends the frame (from after its starting state) once more, into the check canvas, in full,
    // and compares it with the canvas pixel for pixel.
    void CheckPartialFrame(const SentState &start, const std::vector<RECT> &damage);

    // --- The device's data ---
    ULONG m_refs = 1;
    IDirect3D9 *m_d3d;
    SDL_Window *m_window;
    SDL_GLContext m_context;
    UINT m_bb_width, m_bb_height;
    D3DFORMAT m_bb_format;
    bool m_windowed;
    SDL_DisplayMode m_created_mode{};
    bool m_lost = false;
    bool m_minimised = false;
    bool m_in_scene = false;
    DWORD m_fvf = 0;
    VertexBuffer *m_stream = nullptr;
    UINT m_stream_offset = 0, m_stream_stride = 0;
    // Multisampling: the samples a pixel of the canvases (0: none).
    int m_samples = 0;

    // The calls' view of the state (what the getters answer and what a frame starts from), and
    // the state as OpenGL was last given it by the replay.
    CallState m_calls{};
    CallState m_applied{};
    // What else OpenGL holds now, to send only changes.
    FixedFunctionCache m_ff;
    // The OpenGL storage of each picture loaded (by the loader's identity of the file's picture,
    // size and format) and held unwritten by a texture: a texture loaded from the same file draws
    // from it, so that a picture loaded twice (the title's texture and its picture) is held once.
    std::unordered_map<uint64_t, std::weak_ptr<SharedStorage>> m_same_pictures;
    // Textures released while recorded drawing still used them, kept until the frame is sent.
    std::vector<Texture *> m_kept;

    // This frame's record and marks and the last presented one's.
    FrameRecord m_rec;
    bool m_must_draw = true; // the window's picture was lost or never drawn
    // The frame is drawn into the canvas, an offscreen colour and depth buffer that keeps the last
    // presented picture (the window's back buffer is undefined after a swap); presenting copies it
    // to the window. With samples, the canvas (and the check's) is multisampled and each frame is
    // drawn into it whole (see Present); presenting resolves it into the window's back buffer, and
    // reading it back resolves it into m_resolved, of one sample, made at the first read.
    FramebufferCalls m_fb;
    Canvas m_canvas, m_check_canvas, m_resolved;
    bool m_canvas_holds_last = false; // the canvas holds what the last frame's record draws
    StillPicture m_still;
    // The damaged boxes while a frame is sent in part.
    SendingInPart m_send;
    // The run of frames drawn whole since the last one drawn in part has had the heap trimmed.
    bool m_heap_trimmed_in_run = false;
    DrawPacing m_pacing;
    WindowOutput m_out;
    FrameCounts m_counts;
    DeviceSwitches m_switches;

    friend class StillPicture;
    friend class Surface;
    friend class Texture;
    friend struct SharedStorage;
};


} // namespace d3d9gl
