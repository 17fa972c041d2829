#pragma once
// The OpenGL device inside the 3D layer: its interface class, its resources and the helpers its
// parts share. How a frame is recorded, compared, drawn in part and presented is told in
// platform/d3d9/README.md.

#include "platform/d3d9/D3D9Combination.h"
#include "platform/d3d9/D3D9Internal.h"
#include "platform/d3d9/D3D9Levels.h"
#include "platform/d3d9/D3D9Pages.h"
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
#include <vector>
#include <unordered_map>

namespace d3d9gl
{

class GLDevice;

// Devices made from now on put their frames into the window through a picture shared with the X
// server where they can (false: through OpenGL's own window buffers, as where they cannot).
extern bool g_window_picture_allowed;
// The bytes of the processor's copies of texture pixels, of all textures.
extern size_t g_texture_pixel_bytes;

// --- Vertex layout of a flexible vertex format ---
struct VertexLayout
{
    bool rhw = false;
    bool normal = false;
    bool diffuse = false;
    bool specular = false;
    int tex_sets = 0;
    int pos_offset = 0, normal_offset = 0, diffuse_offset = 0, specular_offset = 0, tex_offset = 0;
    int size = 0;
};

VertexLayout DecodeFVF(DWORD fvf);
void SwapColourBytes(uint8_t *vertices, int count, int stride, int offset);
void ColourToFloats(D3DCOLOR c, float out[4]);
GLenum GLBlend(DWORD b);
GLenum GLCompare(DWORD c);
void GLFormat(D3DFORMAT f, GLint *internal, GLenum *format, GLenum *type);
int VertexCount(D3DPRIMITIVETYPE type, UINT n);
GLenum GLPrimitive(D3DPRIMITIVETYPE type);

// A 128-bit hash of bytes, two lanes of 64 bits mixed word by word; marks of the same calls are
// equal, and a change anywhere makes both lanes differ.
struct Hash128
{
    uint64_t a = 0x243F6A8885A308D3ull, b = 0x13198A2E03707344ull;
    void Add(const void *data, size_t size)
    {
        const uint8_t *p = static_cast<const uint8_t *>(data);
        size_t i = 0;
        for (; i + 8 <= size; i += 8)
        {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            Word(w);
        }
        if (i < size)
        {
            uint64_t w = 0;
            std::memcpy(&w, p + i, size - i);
            Word(w ^ (static_cast<uint64_t>(size - i) << 59));
        }
        Word(size);
    }
    void Word(uint64_t w)
    {
        a = (a ^ w) * 0x9E3779B97F4A7C15ull;
        a ^= a >> 29;
        b = (b + w) * 0xC2B2AE3D27D4EB4Full;
        b = (b << 31) | (b >> 33);
    }
};

bool BoxEmpty(const RECT &r);
RECT BoxCut(const RECT &a, const RECT &b);
RECT BoxJoin(const RECT &a, const RECT &b);
long long BoxArea(const RECT &r);
bool BoxesMeet(const RECT &a, const RECT &b);

// --- Resources ---
class Resource
{
public:
    explicit Resource(GLDevice *device);
    virtual ~Resource();
    ULONG DoAddRef() { return ++m_refs; }
    ULONG DoRelease();
    ULONG DropRef() { return --m_refs; }
    GLDevice *m_device;

private:
    ULONG m_refs = 1;
};

class Texture;

// An off-screen plain surface in processor memory, the back buffer, or a level of a texture.
class Surface : public IDirect3DSurface9, public Resource
{
public:
    enum Kind
    {
        OFFSCREEN,
        BACK_BUFFER,
        TEXTURE_LEVEL,
    };
    Surface(GLDevice *device, Kind kind, UINT w, UINT h, D3DFORMAT format, Texture *texture);
    ~Surface() override;
    ULONG AddRef() override { return DoAddRef(); }
    ULONG Release() override { return DoRelease(); }
    HRESULT GetDevice(IDirect3DDevice9 **device) override;
    HRESULT GetDesc(D3DSURFACE_DESC *desc) override;
    HRESULT LockRect(D3DLOCKED_RECT *locked, const RECT *rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    Kind m_kind;
    UINT m_width, m_height;
    D3DFORMAT m_format;
    Texture *m_texture;
    std::vector<uint8_t> m_pixels;
    bool m_locked = false;
    // A fill that was queued behind the graphics processor's earlier work; locking waits for it.
    bool m_fill_pending = false;
};

// OpenGL's storage of a picture held as loaded by several textures (see
// GLDevice::m_same_pictures): the last of them to go deletes it.
struct SharedStorage
{
    SharedStorage(GLDevice *d, GLuint n, uint64_t p, UINT w, UINT h, D3DFORMAT f, bool l, bool g)
        : device(d), name(n), picture(p), width(w), height(h), format(f), levels(l), grey(g)
    {
    }
    SharedStorage(const SharedStorage &) = delete;
    SharedStorage &operator=(const SharedStorage &) = delete;
    ~SharedStorage();
    GLDevice *device;
    GLuint name;
    uint64_t picture;
    UINT width, height;
    D3DFORMAT format;
    bool levels;
    bool grey;
};

class Texture : public IDirect3DTexture9, public Resource
{
public:
    Texture(GLDevice *device, UINT w, UINT h, D3DFORMAT format, DWORD usage, D3DPOOL pool);
    ~Texture() override;
    ULONG AddRef() override { return DoAddRef(); }
    // A texture let go of while drawing recorded with it waits to be sent is kept until the frame
    // is presented (its drawing is then sent with the rest of the frame, so can be drawn in part).
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9 **device) override;
    DWORD GetLevelCount() override { return 1; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC *desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9 **surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT *locked, const RECT *rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    // The pixels of the rectangle changed: OpenGL is given them before the texture is next drawn.
    void Upload(const RECT &r);
    // Gives OpenGL the pixels changed since it was last given them (called as the texture is
    // bound for drawing).
    void UploadPending();
    // The texture bound on the first unit of the device's context, for sending or reading pixels
    // in its format.
    void BindForTransfer(GLint *internal, GLenum *gl_format, GLenum *type);
    // The processor's copy of the pixels, made when there is none: read back from OpenGL once
    // OpenGL holds the texture, else the contents a new texture has. With discard the old
    // contents are not wanted.
    void EnsurePixels(bool discard);
    // Lets go of the processor's copy when OpenGL holds all of it and nothing needs it.
    void DropPixelsIfHeld();
    // The whole picture of a new texture of 4 bytes a pixel is the decoded picture given, held by
    // the decoder and every texture of that picture at once, not copied.
    // picture: what identifies the picture, its size and format among those loaded (0: nothing).
    void SharePixels(std::shared_ptr<const uint8_t> pixels, uint64_t picture);
    // A texture holding a picture as loaded draws from the storage of another texture that holds
    // the same: true when one is found and taken.
    bool TakeSameStorage();
    // Before the storage is written: a storage shared with others is left for one of its own
    // (made again from the pixels, whole); one held alone is taken back.
    void LeaveSharedStorage();
    // The pixels OpenGL is to be given: the texture's own copy, else the shared picture.
    const uint8_t *PixelsToUpload() const
    {
        return m_pixels.empty() && m_shared ? m_shared.get() : m_pixels.data();
    }
    // OpenGL's storage for the texture, with the first level's pixels and the smaller levels made
    // from them, or (pixels null) without contents yet.
    void MakeStorage(const uint8_t *pixels, GLint internal, GLenum gl_format, GLenum type);
    // A write lock of whole rows continuing a picture written in strips, or starting one.
    bool LocksStrip(const RECT &r, DWORD flags) const;
    // Gives OpenGL the strip just unlocked and the rows of the smaller levels it completes.
    void SendStrip();
    // A picture written in strips is used before its last strip: the processor's copy is made
    // of what OpenGL was given and what a new texture holds below it, and the whole is to be
    // given to OpenGL again, with its smaller levels, before it is drawn.
    void EndStrips();
    // Accounts for a change of the strip's buffer.
    void SetStripBytes(size_t bytes);

    GLuint m_name = 0;
    // The part of the pixels OpenGL has not been given yet (empty when right >= left): a new
    // texture has no OpenGL storage yet, so at first that is all of it. A picture that is
    // written and never drawn is never sent.
    RECT m_pending{};
    UINT m_width, m_height;
    D3DFORMAT m_format;
    DWORD m_usage;
    D3DPOOL m_pool;
    int m_bpp;
    // The smaller levels are made from the first whenever it changes.
    bool m_autogen_mips;
    // The processor's copy of the pixels: held from the first write until OpenGL has been given
    // them (at its first drawing, or at once for a large picture written whole), and while a lock
    // is held. A dynamic texture, and one written again after it was drawn, keeps its copy, as it is
    // likely to be written again.
    PictureBuffer<uint8_t> m_pixels;
    // A decoded picture shared with others (see SharePixels): held instead of a copy of its own
    // until the texture is written (it then takes its own copy) or OpenGL has it.
    std::shared_ptr<const uint8_t> m_shared;
    bool m_keep_pixels;
    // OpenGL's storage for the texture is made with its first contents: as the texture is first
    // drawn, or for a large picture as it is written whole.
    bool m_storage_made = false;
    // Drawn with at least once: a texture written again after that is one that changes.
    bool m_drawn = false;
    // Every texel has an alpha of 1, by its format or as its writer said (D3D9TextureMarkOpaque)
    // and not written since.
    bool m_opaque;
    // The part of the device's record that last drew with it (GLDevice::m_record_part): while
    // that part is not sent, recorded drawing sees the contents it has now.
    uint64_t m_recorded_in = 0;
    // The smaller levels are made here, not by OpenGL.
    bool m_own_levels = false;
    bool m_locked = false;
    RECT m_lock_rect{};
    DWORD m_lock_flags = 0;
    // A large picture written in strips of whole rows from the top (a file read a part at a time,
    // a picture copied in): each strip goes to OpenGL as it is unlocked, with the rows of the
    // smaller levels it completes, so that no copy of the whole picture is made on the processor.
    // A large new texture starts strips at its first write; any other lock or a drawing before the
    // last strip ends them (see EndStrips).
    struct Strips
    {
        // The first row of the strip to come.
        LONG next_row = 0;
        // The strip locked: one buffer for the strips of a picture (each its own mapping,
        // faulted in and given back, would cost more than the copy into it), let go of with the
        // last strip.
        PictureBuffer<uint8_t> buffer;
        // Its bytes as counted among the processor's copies of texture pixels.
        size_t counted = 0;
        // The smaller levels' rows, made as the strips come, when the texture has them.
        std::unique_ptr<D3D9LevelRows> levels;
    };
    std::unique_ptr<Strips> m_strips;
    bool m_strip_locked = false;
    // Sampler values last given to this GL texture object (not kept for a storage shared with
    // others, whose values they set too).
    GLint m_min = -1, m_mag = -1, m_wrap_s = -1, m_wrap_t = -1;
    // The loaded picture the texture holds unwritten (0: none, or written since), and the
    // storage it shares with the other textures holding it.
    uint64_t m_picture = 0;
    std::shared_ptr<SharedStorage> m_storage_share;
    // OpenGL holds the texture as grey levels (with its alpha when the format has alpha): a large
    // picture whose texels are all grey (a font's sheet) is held in a half or a quarter of the
    // memory, and samples the same. A write that brings colour makes it a picture in colour again.
    bool m_grey = false;
    bool MayBeGrey() const;
    // Gives OpenGL the rows top to bottom, columns left to right of the pixels (the whole picture
    // when made is true: the storage is made with them) as grey levels.
    void SendGrey(const uint8_t *pixels, const RECT &r, bool make);
    // What a recorded frame knows the texture by: a number no other texture of the process has,
    // and the count of changes of its contents.
    uint64_t m_serial;
    uint64_t m_version = 0;
};

class VertexBuffer : public IDirect3DVertexBuffer9, public Resource
{
public:
    VertexBuffer(GLDevice *device, UINT length, DWORD fvf) : Resource(device), m_data(length), m_fvf(fvf) {}
    ~VertexBuffer() override;
    ULONG AddRef() override { return DoAddRef(); }
    ULONG Release() override { return DoRelease(); }
    HRESULT GetDevice(IDirect3DDevice9 **device) override;
    HRESULT Lock(UINT offset, UINT size, void **data, DWORD flags) override
    {
        if (!data || offset > m_data.size())
            return D3DERR_INVALIDCALL;
        *data = m_data.data() + offset;
        m_locked = true;
        return D3D_OK;
    }
    HRESULT Unlock() override
    {
        if (!m_locked)
            return D3DERR_INVALIDCALL;
        m_locked = false;
        m_converted_fvf = ~0u;
        return D3D_OK;
    }
    // The contents with colours in OpenGL byte order, remade after each change.
    const uint8_t *ConvertedFor(DWORD fvf, UINT stride)
    {
        if (m_converted_fvf != fvf || m_converted_stride != stride)
        {
            m_converted = m_data;
            VertexLayout l = DecodeFVF(fvf);
            if (stride && (l.diffuse || l.specular))
            {
                int count = static_cast<int>(m_data.size() / stride);
                if (l.diffuse)
                    SwapColourBytes(m_converted.data(), count, stride, l.diffuse_offset);
                if (l.specular)
                    SwapColourBytes(m_converted.data(), count, stride, l.specular_offset);
            }
            m_converted_fvf = fvf;
            m_converted_stride = stride;
        }
        return m_converted.data();
    }
    UINT Size() const { return static_cast<UINT>(m_data.size()); }
    const uint8_t *Data() const { return m_data.data(); }

private:
    std::vector<uint8_t> m_data;
    std::vector<uint8_t> m_converted;
    DWORD m_fvf;
    DWORD m_converted_fvf = ~0u;
    UINT m_converted_stride = 0;
    bool m_locked = false;
};

class Query : public IDirect3DQuery9, public Resource
{
public:
    explicit Query(GLDevice *device) : Resource(device) {}
    ULONG AddRef() override { return DoAddRef(); }
    ULONG Release() override { return DoRelease(); }
    HRESULT Issue(DWORD flags) override
    {
        if (flags & D3DISSUE_END)
        {
            glFlush();
            m_issued = true;
        }
        return D3D_OK;
    }
    HRESULT GetData(void *data, DWORD size, DWORD flags) override
    {
        if (m_issued)
        {
            // OpenGL 2.1 has no fences: finishing is the one way to know the marker is passed.
            glFinish();
            m_issued = false;
        }
        if (data && size >= sizeof(BOOL))
            *static_cast<BOOL *>(data) = 1;
        return S_OK;
    }

private:
    bool m_issued = false;
};


// --- The device ---
constexpr int MAX_LIGHTS = 8;
constexpr int MAX_STAGES = 2;

// The device records a frame's calls instead of sending them to OpenGL at once, and sends them
// when the frame is presented, unless the frame is the same as the one presented before: the
// same calls with the same values, vertices and texture contents from the same state. Such a
// frame would draw the picture already on the screen, so it is neither drawn nor presented.
// The records are sent at once when something outside the calls needs them done: a read of
// the back buffer, a change or the release of a texture they use.
enum FrameOp : uint32_t
{
    OP_START = 1, // the state the frame starts from
    OP_CLEAR,
    OP_TRANSFORM,
    OP_VIEWPORT,
    OP_MATERIAL,
    OP_LIGHT,
    OP_LIGHT_ENABLE,
    OP_RENDER_STATE,
    OP_TEXTURE,
    OP_STAGE_STATE,
    OP_SAMPLER_STATE,
    OP_SCISSOR,
    OP_FILL,
    OP_DRAW,
};

// The state as the calls have set it (what the getters answer and what a frame starts from).
struct CallState
{
    DWORD rs[256];
    DWORD tss[MAX_STAGES][8];
    DWORD samp[MAX_STAGES][8];
    Texture *textures[MAX_STAGES];
    D3DMATRIX world, view, proj;
    D3DVIEWPORT9 viewport;
    RECT scissor;
    D3DMATERIAL9 material;
    D3DLIGHT9 lights[MAX_LIGHTS];
    bool light_set[MAX_LIGHTS];
    bool light_on[MAX_LIGHTS];
};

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
        if (m_active_unit != unit)
        {
            glActiveTexture(GL_TEXTURE0 + unit);
            m_active_unit = unit;
        }
    }
    void ClientUnit(int unit)
    {
        if (m_client_unit != unit)
        {
            glClientActiveTexture(GL_TEXTURE0 + unit);
            m_client_unit = unit;
        }
    }
    void ResourceMade() { ++m_refs; }
    void ResourceGone() { Release(); }
    void Unbind(const void *resource)
    {
        for (Texture *&t : m_textures)
            if (t == resource)
                t = nullptr;
        for (Texture *&t : m_calls.textures)
            if (t == resource)
                t = nullptr;
        if (m_stream == resource)
            m_stream = nullptr;
    }
    // Sends the calls recorded so far in this frame to OpenGL; the frame is then presented.
    void SendRecordedCalls();
    // Sends them when a recorded call not yet sent draws with the texture, before its contents
    // change: drawing recorded before the change must see the contents it saw.
    void SendRecordedCallsUsing(const Texture *t)
    {
        if (t->m_recorded_in == m_record_part)
            SendRecordedCalls();
    }
    void CountFrames(unsigned *drawn, unsigned *skipped) const
    {
        *drawn = m_frames_drawn;
        *skipped = m_frames_skipped;
    }
    unsigned PartialFrames() const { return m_frames_partial; }
    bool PresentsThroughPicture() const { return m_picture.IsOpen(); }
    unsigned HandOvers() const { return m_hand_overs; }
    unsigned StillFrames() const { return m_frames_from_still; }
    void CountFrameBuffers(unsigned *colour, unsigned *depth) const
    {
        *colour = *depth = 0;
        for (const Canvas *c : {&m_canvas, &m_check_canvas, &m_resolved, &m_still})
        {
            *colour += c->colour != 0;
            *depth += c->depth != 0;
        }
    }
    void ForgetBoundTexture(GLuint name)
    {
        for (GLuint &b : m_bound_name)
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
    void PutBytes(const void *data, size_t size)
    {
        const uint8_t *b = static_cast<const uint8_t *>(data);
        m_frame.insert(m_frame.end(), b, b + size);
    }
    template <typename T> void Put(const T &value) { PutBytes(&value, sizeof(T)); }
    // Vertices start at a multiple of 16 bytes of the record (its storage is aligned so), as the
    // floats in them must be aligned for reading.
    static size_t Aligned(size_t at) { return (at + 15) & ~static_cast<size_t>(15); }
    void AlignRecord() { m_frame.resize(Aligned(m_frame.size()), 0); }
    template <typename... Args> void Record(FrameOp op, const Args &...args)
    {
        if (op != OP_DRAW && op != OP_CLEAR && op != OP_FILL)
            m_state_hashed = false;
        Put(static_cast<uint32_t>(op));
        (Put(args), ...);
    }
    void PutTextureIdentity(const Texture *t)
    {
        Put(t ? t->m_serial : uint64_t{0});
        Put(t ? t->m_version : uint64_t{0});
    }
    template <typename T> T Take(size_t *at) const
    {
        T value;
        std::memcpy(&value, m_frame.data() + *at, sizeof(T));
        *at += sizeof(T);
        return value;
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
    void ApplyRenderState(D3DRENDERSTATETYPE state, DWORD value);
    void ApplyViewport();
    void ApplyPipeline(const VertexLayout &layout, const uint8_t *vertices, int count, UINT stride);
    void ApplyLights(const bool *reach);
    void LightsReaching(const uint8_t *vertices, int count, UINT stride, bool *reach) const;
    void ApplyStages(const VertexLayout &layout);
    GLuint WhiteTexel();
    HRESULT Draw(D3DPRIMITIVETYPE type, UINT primitive_count, const uint8_t *converted, UINT stride,
                 DWORD fvf);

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

    DWORD m_rs[256]{};
    DWORD m_tss[MAX_STAGES][8]{};
    DWORD m_samp[MAX_STAGES][8]{};
    Texture *m_textures[MAX_STAGES]{};
    D3DMATRIX m_world{}, m_view{}, m_proj{};
    D3DVIEWPORT9 m_viewport{};
    RECT m_scissor{};
    D3DMATERIAL9 m_material{};
    D3DLIGHT9 m_lights[MAX_LIGHTS]{};
    bool m_light_set[MAX_LIGHTS]{};
    bool m_light_on[MAX_LIGHTS]{};
    DWORD m_fvf = 0;
    VertexBuffer *m_stream = nullptr;
    UINT m_stream_offset = 0, m_stream_stride = 0;

    // What OpenGL holds now, to send only changes.
    bool m_transforms_dirty = true; // the projection (or the viewport it depends on)
    bool m_modelview_dirty = true;
    bool m_gl_is_2d = false;
    bool m_lights_dirty = true;
    bool m_material_dirty = true;
    int m_gl_colour_material = -1;
    bool m_gl_specular_zeroed = false;
    GLuint m_bound_name[MAX_STAGES]{};
    // The OpenGL storage of each picture loaded (by the loader's identity of the file's picture,
    // size and format) and held unwritten by a texture: a texture loaded from the same file draws
    // from it, so that a picture loaded twice (the title's texture and its picture) is held once.
    std::unordered_map<uint64_t, std::weak_ptr<SharedStorage>> m_same_pictures;
    bool m_unit_enabled[MAX_STAGES]{};
    bool m_coord_array_on[MAX_STAGES]{};
    int m_active_unit = 0;
    bool m_vertex_array_on = false, m_normal_array_on = false, m_colour_array_on = false;
    std::vector<uint8_t> m_packed; // the arrays of the draw being sent, packed
    // A white opaque texel that stands in for no texture (see ApplyStages), made at its first use.
    GLuint m_white = 0;
    GLint m_white_min = -1, m_white_mag = -1, m_white_wrap_s = -1, m_white_wrap_t = -1;
    bool m_white_on = false;        // stage 0 samples it in the draw being sent
    bool m_blend_as_opaque = false; // the draw being sent is opaque, sent blended (ApplyPipeline)
    int m_client_unit = 0;
    DWORD m_env_key[MAX_STAGES][6]{};
    bool m_env_valid[MAX_STAGES]{};
    bool m_gl_lighting = false;

    // Multisampling: the samples a pixel of the canvases (0: none).
    int m_samples = 0;

    // The calls' view of the state, this frame's record and the last presented one.
    CallState m_calls{};
    std::vector<uint8_t> m_frame, m_last_frame;
    size_t m_sent = 0;          // how much of m_frame OpenGL has been given
    uint64_t m_record_part = 1; // counts the parts of the record sent (see Texture::m_recorded_in)
    bool m_frame_sent = false;  // part of this frame went to OpenGL already
    bool m_must_draw = true;    // the window's picture was lost or never drawn
    unsigned m_frames_drawn = 0, m_frames_skipped = 0;
    // For the benchmarks: with CORVELLA_FRAME_TIMES naming a file, each presented frame appends a
    // line with the wall-clock time in milliseconds and whether it was drawn (1) or skipped (0).
    FILE *m_frame_times = nullptr;
    // For comparing in the benchmarks: CORVELLA_DRAW_EVERY_FRAME=1 draws and presents every frame.
    bool m_draw_every_frame = false;

    // --- Drawing only what changed ---
    // The frame is drawn into the canvas, an offscreen colour and depth buffer that keeps the last
    // presented picture (the window's back buffer is undefined after a swap); presenting copies it
    // to the window. Each drawing call of a frame (a draw, a clear, a fill) leaves a mark: a hash of
    // everything its pixels depend on (the state, the vertices, the textures' contents) and the box
    // of the pixels it can touch. The marks of a new frame are lined up with the last frame's in
    // order; the boxes of the marks that found no partner in the other frame are the damage. Outside
    // them every pixel sees the same calls in the same order as before, so keeps its colour; inside
    // them the whole frame is sent again with the scissor on the damaged boxes.
    struct Mark
    {
        uint64_t a, b;
        RECT box;
    };
    struct Canvas
    {
        GLuint fbo = 0, colour = 0, depth = 0;
    };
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
    void ShowCanvas();
    // Presents a frame of one colour by clearing the window's back buffer to it (or filling the
    // window picture with it): the same pixels as the canvas's copy, without software OpenGL
    // compiling its copying program for the first frames of a start, which are one colour.
    void ShowColour(D3DCOLOR colour);
    // Reads the canvas's pixels (a multisample one through the resolved canvas).
    void ReadCanvas(const Canvas &canvas, uint8_t *bgra);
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
    // A mark of a call; with_state: its pixels depend on the state (a draw), not only on its
    // own bytes and the rectangles it is cut to (a clear, a fill); tail: more of its bytes.
    void PutMark(const void *op_bytes, size_t op_size, RECT box, bool with_state = true,
                 const void *tail = nullptr, size_t tail_size = 0);
    // A draw's mark: its header and its vertices, not the padding between them, which depends on
    // where in the record the draw falls (a frame with a state set more before it is drawn alike).
    void PutDrawMark(size_t op_at, size_t vertices_at, RECT box);
    RECT DrawBox(DWORD fvf, const uint8_t *vertices, int count, UINT stride) const;
    RECT ClipToTarget(RECT box, bool viewport_and_scissor) const;
    bool FullTarget(DWORD count, const D3DRECT *rects) const;
    // The damaged boxes of the new frame against the last one; false when the whole frame is drawn.
    // common: how many calls the two frames begin with alike.
    bool FindDamage(std::vector<RECT> *damage, size_t *common) const;
    void SaveSentState(SentState *s) const;
    void RestoreSentState(const SentState &s);
    // Sends the frame (from after its starting state) once more, into the check canvas, in full,
    // and compares it with the canvas pixel for pixel.
    void CheckPartialFrame(const SentState &start, const std::vector<RECT> &damage);
    void ScissorTo(LONG l, LONG t, LONG r, LONG b);
    void RestoreScissor();

    // Only the canvas calls: glGenFramebuffers and the rest are looked up at the device's start.
    struct FramebufferCalls
    {
        PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
        PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
        PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
        PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
        PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
        PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
        PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
        PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
        PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
        PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC RenderbufferStorageMultisample = nullptr;
        PFNGLGETRENDERBUFFERPARAMETERIVPROC GetRenderbufferParameteriv = nullptr;
        PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
    } m_fb;
    // With samples, the canvas (and the check's) is multisampled and each frame is drawn into it
    // whole (see Present); presenting resolves it into the window's back buffer, and reading it
    // back resolves it into m_resolved, of one sample, made at the first read.
    Canvas m_canvas, m_check_canvas, m_resolved;
    // glXCopySubBufferMESA on the window, where the X server's OpenGL offers it.
    using CopySubBufferCall = void (*)(void *display, unsigned long drawable, int x, int y, int w, int h);
    CopySubBufferCall m_copy_sub_buffer = nullptr;
    void *m_x_display = nullptr;
    unsigned long m_x_window = 0;
    bool m_back_holds_canvas = false; // the window's back buffer holds the canvas's picture
    // Where the X server can share memory with this program, frames are read from the canvas into
    // this picture and put into the window from it (the window's OpenGL buffers are not drawn).
    D3D9WindowPicture m_picture;
    bool m_pack_invert = false;       // OpenGL reads rows top first when asked (GL_MESA_pack_invert)
    std::vector<uint8_t> m_read_rows; // rows of a part read bottom first, without it
    bool m_canvas_holds_last = false; // the canvas holds what the last frame's record draws
    std::vector<Mark> m_marks, m_last_marks;
    size_t m_mark_at = 0;   // the next mark while a record is sent
    size_t m_ops_start = 0; // where a frame's record starts after its starting state
    uint64_t m_state_a = 0, m_state_b = 0;
    bool m_state_hashed = false;
    // The calls' state hashed by pieces of STATE_PIECE bytes, the textures left out: each piece's
    // hash, and the bytes it was made of.
    static constexpr size_t STATE_PIECE = 64;
    static constexpr size_t STATE_TEXTURES_AT = offsetof(CallState, textures);
    static constexpr size_t STATE_TEXTURES_END = STATE_TEXTURES_AT + sizeof(CallState::textures);
    static constexpr size_t STATE_PIECES_BEFORE = (STATE_TEXTURES_AT + STATE_PIECE - 1) / STATE_PIECE;
    static constexpr size_t STATE_PIECES =
        STATE_PIECES_BEFORE + (sizeof(CallState) - STATE_TEXTURES_END + STATE_PIECE - 1) / STATE_PIECE;
    static constexpr size_t StatePieceStart(size_t p)
    {
        return p < STATE_PIECES_BEFORE ? p * STATE_PIECE
                                       : STATE_TEXTURES_END + (p - STATE_PIECES_BEFORE) * STATE_PIECE;
    }
    static constexpr size_t StatePieceEnd(size_t p)
    {
        return p < STATE_PIECES_BEFORE ? std::min(STATE_TEXTURES_AT, (p + 1) * STATE_PIECE)
                                       : std::min(sizeof(CallState), StatePieceStart(p) + STATE_PIECE);
    }
    uint64_t m_piece_a[STATE_PIECES]{}, m_piece_b[STATE_PIECES]{};
    uint8_t m_state_hashed_bytes[sizeof(CallState)]{};
    bool m_state_pieces_hashed = false;
    void HashCallState();
    // A frame stands on its own when it clears the whole picture: its picture is then the same
    // whatever the canvas held before (depth is cleared as each frame starts). The mark of the
    // first such clear.
    bool m_cleared_colour = false;
    size_t m_cleared_mark = 0;
    // A frame whose last call is a colour clear of the whole picture is that one colour: the marks
    // up to and with that clear, and its colour.
    size_t m_one_colour_marks = 0;
    D3DCOLOR m_one_colour = 0;
    // The still picture: what the first calls of a frame draw (colour and depth), kept in a canvas
    // of its own while those calls stay the same, as under a dragged card. A frame drawn in part
    // whose first calls are those starts each damaged box from it and sends only the calls after
    // them. It is made when STILL_AFTER_FRAMES frames drawn in part in a row began with the same
    // calls as the frame before them, that many and at least STILL_MIN_CALLS: a button hovered,
    // pressed and let go is drawn without one, which would hold a whole window's picture more for
    // a few boxes (a dragged card or a dealt one moves on for many more). Its canvas has a depth of its own
    // only when one of those calls tests depth or clears it nearer than the far plane: until then
    // the depth is the far plane everywhere, and a box starting from a picture without depth
    // clears its depth to that. Without one it is drawn with the frame's depth lent to it. (Nothing
    // tests the stencil, so a box's stencil is never read.)
    static constexpr size_t STILL_MIN_CALLS = 8;
    static constexpr size_t STILL_AFTER_FRAMES = 3;
    Canvas m_still;
    std::vector<Mark> m_still_marks; // the calls it holds; empty: none
    size_t m_still_wanted = 0;       // the calls the last frame drawn in part shared with the one before
    size_t m_still_run = 0;          // the frames drawn in part in a row that shared those calls
    // The run of frames drawn whole since the last one drawn in part has had the heap trimmed.
    bool m_heap_trimmed_in_run = false;
    size_t m_still_from = 0;         // while sending in part: the calls before it are in the still picture
    size_t m_still_until = SIZE_MAX; // while making the still picture: the calls it holds
    bool StillHolds() const;
    bool m_still_failed = false;      // while making the still picture: its depth could not be added
    size_t LeadingCallsAlike() const; // the first calls of the frame that are the last frame's
    void MakeStill(size_t calls);
    // A frame drawn in part whose changes reach into the calls the still picture holds (the
    // clock's tens of seconds, where its seconds are what changes at each tick): the still picture
    // held the last frame's, so it differs
    // from this frame's only in the damaged boxes, and it is drawn again in them alone, instead of
    // being let go and made again whole some frames later. False (and the still let go) where it
    // cannot be: a call it holds would need a depth it has not got.
    bool RefreshStill();
    // Draws the frame's first calls into the still canvas, whole or in the damaged boxes, and
    // makes them its calls; false where its depth could not be had.
    bool DrawStill(size_t calls, bool in_boxes);
    bool StillHeldLast() const; // the still picture holds the last frame's first calls
    bool m_refreshing_still = false;
    void DropStill();
    // The damaged boxes while a frame is sent in part (empty: in full) and the one in force.
    std::vector<RECT> m_damage;
    bool m_sending_in_part = false;
    bool m_damage_on = false;
    RECT m_damage_box{};
    unsigned m_frames_partial = 0, m_frames_checked = 0, m_frames_differing = 0, m_frames_from_still = 0;
    // CORVELLA_CHECK_PARTIAL_REDRAW=1: each frame drawn in part is drawn once more in full into a
    // second canvas and the two are compared; a difference is reported on the error output.
    bool m_check_partial = false;
    std::vector<Texture *> m_kept;
    // Frames drawn whole: sent before presenting, a window or device change, no whole clear of the
    // colour, the frame before not standing alone, a large change, a multisample canvas.
    unsigned m_whole_why[6]{};
    // Software OpenGL keeps a copy of its whole pixel-drawing state (tens of KiB: a slot for every
    // texture it could sample) for each draw whose textures or states differ from the draw
    // before, until the part of the frame that holds it is drawn; a frame of many such draws (a
    // list of lit buttons over two textures) would hold megabytes of them. The frame's drawing is
    // handed over every HELD_DRAWS_MAX of them, and each hand-over first waits for the one before
    // it to be drawn: handed over faster than OpenGL draws them, the parts would wait in a queue
    // holding all the same (and each part queued keeps its store when drawn, until used again).
    static constexpr unsigned HELD_DRAWS_MAX = 24;
    unsigned m_held_draws = 0;           // changed draws sent since the last hand-over
    bool m_draw_state_changed = true;    // a texture or state set differently since the last draw sent
    bool m_held_blend_as_opaque = false; // the last draw sent was blended as opaque
    unsigned m_hand_overs = 0;           // hand-overs within frames, over the device's life
    // OpenGL's fences, where it has them (else a hand-over does not wait).
    struct
    {
        PFNGLFENCESYNCPROC FenceSync = nullptr;
        PFNGLCLIENTWAITSYNCPROC ClientWaitSync = nullptr;
        PFNGLDELETESYNCPROC DeleteSync = nullptr;
    } m_sync;
    GLsync m_handed = nullptr; // the fence after the last hand-over while the frame is sent
    void HandOverHeldDraws();

    friend class Surface;
    friend class Texture;
    friend struct SharedStorage;
};


} // namespace d3d9gl
