#pragma once
// The 3D device layer: a Direct3D-9-shaped object model drawn with OpenGL 2.1 fixed function in
// the GL context of the window's SDL window.
//
// Differences of OpenGL that the layer hides: depth range 0..1 for the projection, a top-left
// origin for viewport and scissor, culling by screen-space winding as the engine means it,
// pixel centres of pre-transformed vertices, row-vector matrices, lights in world space with
// their range.
//
// Device loss: a fullscreen device is lost when its window is minimised, leaves fullscreen or
// changes display mode. Present and TestCooperativeLevel then answer D3DERR_DEVICELOST, and
// D3DERR_DEVICENOTRESET once the window is back; the engine releases the device and creates a
// new one.
//
// Every object is reference counted. A resource keeps its device alive; the device's GL context
// goes away with the last reference.
// How the device draws, file by file: platform/d3d9/README.md.

#include "platform/d3d9/D3D9Types.h"

#include <stddef.h>

struct Win32WindowRecord;
typedef Win32WindowRecord *HWND;

class IUnknown
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

class IDirect3DDevice9;

class IDirect3DResource9 : public IUnknown
{
public:
    virtual HRESULT GetDevice(IDirect3DDevice9 **device) = 0;
};

class IDirect3DSurface9 : public IDirect3DResource9
{
public:
    virtual HRESULT GetDesc(D3DSURFACE_DESC *desc) = 0;
    // Rows top first, 4 bytes a pixel (B, G, R, A in memory) for the 32-bit formats.
    virtual HRESULT LockRect(D3DLOCKED_RECT *locked, const RECT *rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect() = 0;
};

class IDirect3DTexture9 : public IDirect3DResource9
{
public:
    virtual DWORD GetLevelCount() = 0;
    virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC *desc) = 0;
    virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9 **surface) = 0;
    // Rows top first; 32-bit formats 4 bytes a pixel (B, G, R, A in memory), 16-bit formats 2.
    // Unlock sends the locked rectangle to the GL texture unless the lock was read-only.
    virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT *locked, const RECT *rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect(UINT level) = 0;
};

class IDirect3DVertexBuffer9 : public IDirect3DResource9
{
public:
    virtual HRESULT Lock(UINT offset, UINT size, void **data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
};

class IDirect3DQuery9 : public IUnknown
{
public:
    virtual HRESULT Issue(DWORD flags) = 0;
    // S_OK when the graphics processor has passed the issued marker, S_FALSE while it has not.
    virtual HRESULT GetData(void *data, DWORD size, DWORD flags) = 0;
};

class IDirect3DDevice9 : public IUnknown
{
public:
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS *params) = 0;
    virtual HRESULT Present(const RECT *src, const RECT *dst, HWND override_window, const void *dirty) = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS9 *caps) = 0;
    virtual HRESULT GetBackBuffer(UINT swap_chain, UINT index, D3DBACKBUFFER_TYPE type,
                                  IDirect3DSurface9 **surface) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT Clear(DWORD count, const D3DRECT *rects, DWORD flags, D3DCOLOR colour, float z,
                          DWORD stencil) = 0;
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX *matrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX *matrix) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT9 *viewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT9 *viewport) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL9 *material) = 0;
    virtual HRESULT SetLight(DWORD index, const D3DLIGHT9 *light) = 0;
    virtual HRESULT GetLight(DWORD index, D3DLIGHT9 *light) = 0;
    virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD *value) = 0;
    virtual HRESULT SetTexture(DWORD stage, IDirect3DTexture9 *texture) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
    virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
    virtual HRESULT SetScissorRect(const RECT *rect) = 0;
    virtual HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9 **query) = 0;
    virtual HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DSurface9 **surface, void *shared) = 0;
    virtual HRESULT ColorFill(IDirect3DSurface9 *surface, const RECT *rect, D3DCOLOR colour) = 0;
    virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                  D3DPOOL pool, IDirect3DTexture9 **texture, void *shared) = 0;
    virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer9 **buffer, void *shared) = 0;
    virtual HRESULT SetFVF(DWORD fvf) = 0;
    virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9 *buffer, UINT offset,
                                    UINT stride) = 0;
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start_vertex, UINT primitive_count) = 0;
    // Draws from caller memory with the current vertex format.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitive_count, const void *vertices,
                                    UINT stride) = 0;
};

class IDirect3D9 : public IUnknown
{
public:
    virtual UINT GetAdapterCount() = 0;
    virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9 *identifier) = 0;
    virtual UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) = 0;
    virtual HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE *out) = 0;
    virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE *mode) = 0;
    virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9 *caps) = 0;
    virtual HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format,
                                    D3DFORMAT back_buffer_format, BOOL windowed) = 0;
    virtual HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format, DWORD usage,
                                      D3DRESOURCETYPE resource_type, D3DFORMAT format) = 0;
    virtual HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format,
                                           D3DFORMAT render_target_format, D3DFORMAT depth_format) = 0;
    virtual HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, BOOL windowed,
                                               D3DMULTISAMPLE_TYPE multisample, DWORD *quality_levels) = 0;
    virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus_window, DWORD behaviour,
                                 D3DPRESENT_PARAMETERS *params, IDirect3DDevice9 **device) = 0;
};

// The entry point of the layer; null when the video system cannot start or the version is not 32
// (31 is accepted too). Starts SDL's video subsystem when it is not running.
IDirect3D9 *Direct3DCreate9(UINT sdk_version);

// The entry point's type, so that the engine can keep it as a looked-up address.
typedef IDirect3D9 *(*D3D9CreateFunction)(UINT sdk_version);
// What the engine's run-time look-up of the 3D library finds: Direct3DCreate9, or the
// replacement set for tests (null restores the real one).
D3D9CreateFunction D3D9GetCreateFunction();
void D3D9SetCreateFunctionForTesting(D3D9CreateFunction create);

// The frames a device has presented so far: drawn, and skipped because they were the same as the
// frame on the screen (same calls, values, vertices and texture contents from the same state).
// False for a device of another kind.
bool D3D9GetFrameCounts(IDirect3DDevice9 *device, unsigned *drawn, unsigned *skipped);
// Of the frames drawn, those drawn in part (only the boxes that changed since the frame before,
// the rest kept from it). False for a device of another kind.
bool D3D9GetPartialFrameCount(IDirect3DDevice9 *device, unsigned *partial);
// Of the frames drawn in part, those whose boxes started from the still picture (what the
// frame's first calls draw, kept while they stay the same) and sent only the calls after them.
bool D3D9GetStillFrameCount(IDirect3DDevice9 *device, unsigned *from_still);
// Of those, the frames whose change reached into the still picture's calls, so that it was drawn
// again in their boxes first.
bool D3D9GetStillRedrawCount(IDirect3DDevice9 *device, unsigned *redrawn);
// The window-sized buffers a device holds besides the window's own: the colour buffers and the
// depth (with stencil) buffers of its canvases (the frame's, the still picture's, and those of
// the checks and the read-backs of a multisample canvas). False for a device of another kind.
bool D3D9GetFrameBufferCounts(IDirect3DDevice9 *device, unsigned *colour, unsigned *depth);

// The times a device handed OpenGL what a frame had sent so far before the frame's end, so that
// OpenGL does not hold the drawing state of each of a long frame's many differing draws until it
// ends. False for a device of another kind.
bool D3D9GetHandOverCount(IDirect3DDevice9 *device, unsigned *hand_overs);

// A frame that changes only in its last calls (the table at the clock's second) starts from the
// calls the last frame made before them. D3D9NoteKeptPoint, while a frame is made, notes the
// place after which its calls may change on their own. At the start of the next frame,
// D3D9StartFromKeptPoint takes the last presented frame's calls up to that place as this frame's,
// with the state they had set, when the frame has made no call yet, starts from the same state
// and no texture was written or resource let go since those calls were made; false otherwise.
// The caller then makes only the calls after the place, and asks D3D9KeptFrameHolds: true when
// they make as many drawing calls and as many bytes of record as the last frame's there (the
// clock's digits placed anew), as calls that saw other states than the kept ones left would
// not; false gives the frame up (its record starts again, empty) and the caller makes it whole.
void D3D9NoteKeptPoint(IDirect3DDevice9 *device);
bool D3D9StartFromKeptPoint(IDirect3DDevice9 *device);
bool D3D9KeptFrameHolds(IDirect3DDevice9 *device);
// Under the partial-redraw check (CORVELLA_CHECK_PARTIAL_REDRAW=1) a frame started from the kept
// place, made and held, is set aside and given up (true); the caller makes it whole, and
// D3D9MatchesSetAsideFrame compares the two records and marks, reports a difference on the error
// output, and is false for one. Without the check: false, and the frame stays.
bool D3D9SetKeptFrameAside(IDirect3DDevice9 *device);
bool D3D9MatchesSetAsideFrame(IDirect3DDevice9 *device);
// The frames started from the last frame's kept place so far. False for a device of another kind.
bool D3D9GetKeptFrameCount(IDirect3DDevice9 *device, unsigned *kept);

// The bytes of texture pixels the processor holds, over all textures: the pixels not yet given
// to OpenGL, those of a held lock, and those of the textures that keep a copy (dynamic ones, and
// ones written again after OpenGL had them).
size_t D3D9GetTexturePixelBytesHeld();
// Whether OpenGL holds the two textures in one storage (textures of one loaded picture).
bool D3D9TexturesShareStorage(IDirect3DTexture9 *a, IDirect3DTexture9 *b);
// Whether OpenGL holds the texture as grey levels (a large picture of grey texels).
bool D3D9TextureHeldGrey(IDirect3DTexture9 *texture);

// Replaces the display modes that adapter 0 reports (null or 0 restores the video system's own).
// For tests under a virtual X server, which offers only one mode.
void D3D9SetDisplayModesForTesting(const D3DDISPLAYMODE *modes, int count);

// Replaces the sample counts a pixel that the desktop's OpenGL surfaces offer (null restores the
// desktop's own). For tests of the choices built on them.
void D3D9SetMultisampleCountsForTesting(const int *counts, int count);
