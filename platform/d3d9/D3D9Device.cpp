// The 3D device on OpenGL 2.1 fixed function.
//
// Matrices: the engine's row-major, row-vector matrices have the memory layout of OpenGL's
// column-major, column-vector ones, so they are loaded as they are. The projection is followed
// by a fix-up that moves depth from 0..1 to OpenGL's -1..1 and shifts by half a pixel, so that
// pixel centres sit on whole coordinates as the engine expects.
// Y: viewport and scissor rectangles count from the top; OpenGL's from the bottom.
// Multisampling: a device made with a multisample type draws into a framebuffer of that many
// samples a pixel, resolved into the window's back buffer as the frame is presented or read.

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

namespace
{

class GLDevice;

// Devices made from now on put their frames into the window through a picture shared with the X
// server where they can (false: through OpenGL's own window buffers, as where they cannot).
bool g_window_picture_allowed = true;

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

VertexLayout DecodeFVF(DWORD fvf)
{
    VertexLayout l;
    int off = 0;
    l.rhw = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    off += l.rhw ? 16 : 12;
    if (fvf & D3DFVF_NORMAL)
    {
        l.normal = true;
        l.normal_offset = off;
        off += 12;
    }
    if (fvf & D3DFVF_DIFFUSE)
    {
        l.diffuse = true;
        l.diffuse_offset = off;
        off += 4;
    }
    if (fvf & D3DFVF_SPECULAR)
    {
        l.specular = true;
        l.specular_offset = off;
        off += 4;
    }
    l.tex_sets = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> 8);
    l.tex_offset = off;
    off += 8 * l.tex_sets;
    l.size = off;
    return l;
}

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

bool BoxEmpty(const RECT &r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

RECT BoxCut(const RECT &a, const RECT &b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

RECT BoxJoin(const RECT &a, const RECT &b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

long long BoxArea(const RECT &r)
{
    return BoxEmpty(r) ? 0 : static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}

bool BoxesMeet(const RECT &a, const RECT &b)
{
    return !BoxEmpty(BoxCut(a, b));
}

// Colours are stored as 0xAARRGGBB (bytes B, G, R, A); OpenGL's byte colours are R, G, B, A.
void SwapColourBytes(uint8_t *vertices, int count, int stride, int offset)
{
    for (int i = 0; i < count; i++)
    {
        uint8_t *c = vertices + i * stride + offset;
        std::swap(c[0], c[2]);
    }
}

void ColourToFloats(D3DCOLOR c, float out[4])
{
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = ((c >> 24) & 0xFF) / 255.0f;
}

GLenum GLBlend(DWORD b)
{
    switch (b)
    {
        case D3DBLEND_ZERO:
            return GL_ZERO;
        case D3DBLEND_ONE:
            return GL_ONE;
        case D3DBLEND_SRCCOLOR:
            return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR:
            return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA:
            return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA:
            return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR:
            return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR:
            return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT:
            return GL_SRC_ALPHA_SATURATE;
        default:
            return GL_ONE;
    }
}

GLenum GLCompare(DWORD c)
{
    switch (c)
    {
        case D3DCMP_NEVER:
            return GL_NEVER;
        case D3DCMP_LESS:
            return GL_LESS;
        case D3DCMP_EQUAL:
            return GL_EQUAL;
        case D3DCMP_LESSEQUAL:
            return GL_LEQUAL;
        case D3DCMP_GREATER:
            return GL_GREATER;
        case D3DCMP_NOTEQUAL:
            return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL:
            return GL_GEQUAL;
        default:
            return GL_ALWAYS;
    }
}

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

Resource::Resource(GLDevice *device) : m_device(device)
{
    m_device->ResourceMade();
}

Resource::~Resource()
{
    m_device->ResourceGone();
}

ULONG Texture::Release()
{
    const ULONG r = DropRef();
    if (r == 0 && !m_device->KeepUntilSent(this))
        delete this;
    return r;
}

ULONG Resource::DoRelease()
{
    ULONG r = --m_refs;
    if (r == 0)
        delete this;
    return r;
}

// --- Surface ---
Surface::Surface(GLDevice *device, Kind kind, UINT w, UINT h, D3DFORMAT format, Texture *texture)
    : Resource(device), m_kind(kind), m_width(w), m_height(h), m_format(format), m_texture(texture)
{
    if (m_texture)
        m_texture->AddRef();
    if (kind == OFFSCREEN)
        m_pixels.assign(static_cast<size_t>(w) * h * D3D9BytesPerPixel(format), 0);
}

Surface::~Surface()
{
    if (m_texture)
        m_texture->Release();
}

HRESULT Surface::GetDevice(IDirect3DDevice9 **device)
{
    if (!device)
        return D3DERR_INVALIDCALL;
    m_device->AddRef();
    *device = m_device;
    return D3D_OK;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC *desc)
{
    if (!desc)
        return D3DERR_INVALIDCALL;
    if (m_kind == TEXTURE_LEVEL)
        return m_texture->GetLevelDesc(0, desc);
    *desc = {};
    desc->Format = m_format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = (m_kind == BACK_BUFFER) ? D3DUSAGE_RENDERTARGET : 0;
    desc->Pool = (m_kind == BACK_BUFFER) ? D3DPOOL_DEFAULT : D3DPOOL_SYSTEMMEM;
    desc->Width = m_width;
    desc->Height = m_height;
    return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT *locked, const RECT *rect, DWORD flags)
{
    if (!locked || m_locked)
        return D3DERR_INVALIDCALL;
    if (m_kind == TEXTURE_LEVEL)
        return m_texture->LockRect(0, locked, rect, flags);
    RECT r = rect ? *rect : RECT{0, 0, static_cast<LONG>(m_width), static_cast<LONG>(m_height)};
    if (r.left < 0 || r.top < 0 || r.right > static_cast<LONG>(m_width) ||
        r.bottom > static_cast<LONG>(m_height) || r.left >= r.right || r.top >= r.bottom)
        return D3DERR_INVALIDCALL;
    if (m_kind == BACK_BUFFER)
    {
        // Read-only copy of the frame being drawn, rows turned top first.
        if (!(flags & D3DLOCK_READONLY))
            return D3DERR_INVALIDCALL;
        m_device->SendRecordedCalls();
        m_device->MakeCurrent();
        m_pixels.assign(static_cast<size_t>(m_width) * m_height * 4, 0);
        std::vector<uint8_t> rows(m_pixels.size());
        m_device->ReadFrame(rows.data());
        size_t pitch = static_cast<size_t>(m_width) * 4;
        for (UINT y = 0; y < m_height; y++)
            std::memcpy(&m_pixels[y * pitch], &rows[(m_height - 1 - y) * pitch], pitch);
    }
    else if (m_fill_pending)
    {
        // The fill stands for work queued behind everything drawn before it: wait for the lot.
        m_device->MakeCurrent();
        glFinish();
        m_fill_pending = false;
    }
    int bpp = D3D9BytesPerPixel(m_format);
    locked->Pitch = static_cast<int>(m_width) * bpp;
    locked->pBits = m_pixels.data() + static_cast<size_t>(r.top) * locked->Pitch + r.left * bpp;
    m_locked = true;
    return D3D_OK;
}

HRESULT Surface::UnlockRect()
{
    if (m_kind == TEXTURE_LEVEL)
        return m_texture->UnlockRect(0);
    if (!m_locked)
        return D3DERR_INVALIDCALL;
    m_locked = false;
    return D3D_OK;
}

// --- Texture ---
// The bytes of the processor's copies of texture pixels, of all textures.
size_t g_texture_pixel_bytes = 0;
// A texture of at least this many bytes written whole is given to OpenGL as it is unlocked.
constexpr size_t UPLOADED_AT_ONCE_BYTES = 1u << 20;

void GLFormat(D3DFORMAT f, GLint *internal, GLenum *format, GLenum *type)
{
    switch (f)
    {
        case D3DFMT_X8R8G8B8:
            // Its unused byte is always written opaque: kept as a picture with alpha, it samples
            // the same and draws with the same programs as the pictures with alpha.
            *internal = GL_RGBA, *format = GL_BGRA, *type = GL_UNSIGNED_BYTE;
            break;
        case D3DFMT_R5G6B5:
            *internal = GL_RGB5, *format = GL_RGB, *type = GL_UNSIGNED_SHORT_5_6_5;
            break;
        case D3DFMT_X1R5G5B5:
            *internal = GL_RGB5, *format = GL_BGRA, *type = GL_UNSIGNED_SHORT_1_5_5_5_REV;
            break;
        case D3DFMT_A1R5G5B5:
            *internal = GL_RGB5_A1, *format = GL_BGRA, *type = GL_UNSIGNED_SHORT_1_5_5_5_REV;
            break;
        case D3DFMT_X4R4G4B4:
            *internal = GL_RGB4, *format = GL_BGRA, *type = GL_UNSIGNED_SHORT_4_4_4_4_REV;
            break;
        case D3DFMT_A4R4G4B4:
            *internal = GL_RGBA4, *format = GL_BGRA, *type = GL_UNSIGNED_SHORT_4_4_4_4_REV;
            break;
        case D3DFMT_A8:
            *internal = GL_ALPHA8, *format = GL_ALPHA, *type = GL_UNSIGNED_BYTE;
            break;
        case D3DFMT_L8:
            *internal = GL_LUMINANCE8, *format = GL_LUMINANCE, *type = GL_UNSIGNED_BYTE;
            break;
        case D3DFMT_A8L8:
            *internal = GL_LUMINANCE8_ALPHA8, *format = GL_LUMINANCE_ALPHA, *type = GL_UNSIGNED_BYTE;
            break;
        default:
            // Given without a size, 8 bits a channel is the one OpenGL keeps in the order of the
            // pixels it is given: each write is then a copy, not a reordering of every texel
            // (asked for as RGBA8, software OpenGL keeps the channels the other way round).
            *internal = GL_RGBA, *format = GL_BGRA, *type = GL_UNSIGNED_BYTE;
            break;
    }
}

Texture::Texture(GLDevice *device, UINT w, UINT h, D3DFORMAT format, DWORD usage, D3DPOOL pool)
    : Resource(device), m_width(w), m_height(h), m_format(format), m_usage(usage), m_pool(pool),
      m_bpp(D3D9BytesPerPixel(format)), m_autogen_mips((usage & D3DUSAGE_AUTOGENMIPMAP) != 0),
      m_keep_pixels((usage & D3DUSAGE_DYNAMIC) != 0), m_opaque(D3D9FormatIsOpaque(format))
{
    static uint64_t next_serial = 0;
    m_serial = ++next_serial;
    // Only the name: the pixels are made at the first lock, and OpenGL's storage with the
    // contents when the texture is first drawn with, by then nearly always written whole, or
    // for a large picture as soon as it is written whole, so that a loading does not hold each
    // large picture twice.
    glGenTextures(1, &m_name);
    m_pending = {0, 0, static_cast<LONG>(w), static_cast<LONG>(h)};
}

void Texture::EnsurePixels(bool discard)
{
    if (!m_pixels.empty())
        return;
    m_pixels.assign(static_cast<size_t>(m_width) * m_height * m_bpp, 0);
    g_texture_pixel_bytes += m_pixels.size();
    if (m_shared)
    {
        // Taken from the shared picture, OpenGL's storage (if made) holds the same.
        if (!discard)
            std::memcpy(m_pixels.data(), m_shared.get(), m_pixels.size());
        m_shared.reset();
        return;
    }
    if (m_storage_made && !discard)
    {
        GLint internal;
        GLenum gl_format, type;
        BindForTransfer(&internal, &gl_format, &type);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (!m_grey)
        {
            glGetTexImage(GL_TEXTURE_2D, 0, gl_format, type, m_pixels.data());
            return;
        }
        // Grey levels read as such (read in colour, OpenGL would give them as red alone).
        const bool alpha = m_format == D3DFMT_A8R8G8B8;
        const size_t n = static_cast<size_t>(m_width) * m_height;
        std::vector<uint8_t> grey(n * (alpha ? 2 : 1));
        glGetTexImage(GL_TEXTURE_2D, 0, alpha ? GL_LUMINANCE_ALPHA : GL_LUMINANCE, GL_UNSIGNED_BYTE, grey.data());
        for (size_t i = 0; i < n; i++)
        {
            uint8_t *p = &m_pixels[i * 4];
            p[0] = p[1] = p[2] = grey[alpha ? i * 2 : i];
            p[3] = alpha ? grey[i * 2 + 1] : 0xFF;
        }
        return;
    }
    if (m_format == D3DFMT_X8R8G8B8)
        for (size_t i = 3; i < m_pixels.size(); i += 4)
            m_pixels[i] = 0xFF;
}

void Texture::DropPixelsIfHeld()
{
    if (m_keep_pixels || m_locked || !m_storage_made || m_pending.right > m_pending.left)
        return;
    m_shared.reset();
    g_texture_pixel_bytes -= m_pixels.size();
    PictureBuffer<uint8_t>().swap(m_pixels);
}

Texture::~Texture()
{
    g_texture_pixel_bytes -= m_pixels.size();
    SetStripBytes(0);
    // Recorded drawing that uses the texture is sent before the texture goes.
    m_device->SendRecordedCallsUsing(this);
    m_device->Unbind(this);
    if (m_storage_share)
        m_storage_share.reset(); // the storage goes with the last texture drawing from it
    else if (m_name)
    {
        m_device->MakeCurrent();
        m_device->ForgetBoundTexture(m_name);
        glDeleteTextures(1, &m_name);
    }
}

HRESULT Texture::GetDevice(IDirect3DDevice9 **device)
{
    if (!device)
        return D3DERR_INVALIDCALL;
    m_device->AddRef();
    *device = m_device;
    return D3D_OK;
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC *desc)
{
    if (level != 0 || !desc)
        return D3DERR_INVALIDCALL;
    *desc = {};
    desc->Format = m_format;
    desc->Type = D3DRTYPE_TEXTURE;
    desc->Usage = m_usage;
    desc->Pool = m_pool;
    desc->Width = m_width;
    desc->Height = m_height;
    return D3D_OK;
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9 **surface)
{
    if (level != 0 || !surface)
        return D3DERR_INVALIDCALL;
    *surface = new Surface(m_device, Surface::TEXTURE_LEVEL, m_width, m_height, m_format, this);
    // Whatever is done through the surface, its pixels are no longer known to be opaque.
    m_opaque = D3D9FormatIsOpaque(m_format);
    return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT *locked, const RECT *rect, DWORD flags)
{
    if (level != 0 || !locked || m_locked)
        return D3DERR_INVALIDCALL;
    RECT r = rect ? *rect : RECT{0, 0, static_cast<LONG>(m_width), static_cast<LONG>(m_height)};
    if (r.left < 0 || r.top < 0 || r.right > static_cast<LONG>(m_width) ||
        r.bottom > static_cast<LONG>(m_height) || r.left >= r.right || r.top >= r.bottom)
        return D3DERR_INVALIDCALL;
    // Drawing recorded before a change uses the contents it saw: it is sent (and gives OpenGL any
    // pixels it has not had yet) before the caller writes into them. A frame whose recorded calls
    // do not draw with it is not sent early, so it can still be drawn in part.
    if (!(flags & D3DLOCK_READONLY))
    {
        m_device->SendRecordedCallsUsing(this);
        m_opaque = D3D9FormatIsOpaque(m_format);
        // Written again after it was drawn: a picture that changes keeps its copy from now on.
        if (m_drawn)
            m_keep_pixels = true;
    }
    const bool whole = r.left == 0 && r.top == 0 && r.right == static_cast<LONG>(m_width) &&
                       r.bottom == static_cast<LONG>(m_height);
    if (LocksStrip(r, flags))
    {
        // The strip alone, with the contents a new texture has.
        if (!m_strips)
            m_strips = std::make_unique<Strips>();
        const size_t bytes = static_cast<size_t>(r.bottom - r.top) * m_width * m_bpp;
        // The buffer of the strips before when this one is as large (a shorter last one has a
        // buffer of its own size, so that no more is held than the strip).
        if (m_strips->buffer.size() == bytes)
            std::fill(m_strips->buffer.begin(), m_strips->buffer.end(), 0);
        else
        {
            PictureBuffer<uint8_t>().swap(m_strips->buffer);
            m_strips->buffer.assign(bytes, 0);
        }
        if (m_format == D3DFMT_X8R8G8B8)
            for (size_t i = 3; i < bytes; i += 4)
                m_strips->buffer[i] = 0xFF;
        SetStripBytes(m_strips->buffer.capacity());
        locked->Pitch = static_cast<int>(m_width) * m_bpp;
        locked->pBits = m_strips->buffer.data();
        m_locked = true;
        m_strip_locked = true;
        m_lock_rect = r;
        m_lock_flags = flags;
        return D3D_OK;
    }
    EndStrips();
    EnsurePixels(whole && (flags & D3DLOCK_DISCARD));
    locked->Pitch = static_cast<int>(m_width) * m_bpp;
    locked->pBits = m_pixels.data() + static_cast<size_t>(r.top) * locked->Pitch + r.left * m_bpp;
    m_locked = true;
    m_lock_rect = r;
    m_lock_flags = flags;
    return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT level)
{
    if (level != 0 || !m_locked)
        return D3DERR_INVALIDCALL;
    m_locked = false;
    if (m_strip_locked)
    {
        m_strip_locked = false;
        SendStrip();
        return D3D_OK;
    }
    if (!(m_lock_flags & D3DLOCK_READONLY))
    {
        Upload(m_lock_rect);
        // A large picture written whole goes to OpenGL now, and the processor's copy with it,
        // instead of waiting beside the rest of a loading's pictures for its first drawing. Small
        // ones wait: they are often written again in part (a letter on a card space) or replaced
        // before they are ever drawn, and giving each to OpenGL at once costs more time than the
        // little memory it saves.
        const bool whole = m_lock_rect.left == 0 && m_lock_rect.top == 0 &&
                           m_lock_rect.right == static_cast<LONG>(m_width) &&
                           m_lock_rect.bottom == static_cast<LONG>(m_height);
        if (whole && !m_keep_pixels && m_pixels.size() >= UPLOADED_AT_ONCE_BYTES)
        {
            m_device->MakeCurrent();
            UploadPending();
        }
    }
    else
        DropPixelsIfHeld();
    return D3D_OK;
}

void Texture::SharePixels(std::shared_ptr<const uint8_t> pixels, uint64_t picture)
{
    g_texture_pixel_bytes -= m_pixels.size();
    PictureBuffer<uint8_t>().swap(m_pixels);
    m_shared = std::move(pixels);
    m_picture = picture;
    m_version++;
    m_pending = {0, 0, static_cast<LONG>(m_width), static_cast<LONG>(m_height)};
    // As a large picture written whole, it goes to OpenGL at once.
    if (!m_keep_pixels && static_cast<size_t>(m_width) * m_height * m_bpp >= UPLOADED_AT_ONCE_BYTES)
    {
        m_device->MakeCurrent();
        UploadPending();
    }
}

void Texture::Upload(const RECT &r)
{
    m_version++;
    m_picture = 0;
    if (m_format == D3DFMT_X8R8G8B8)
    {
        // The unused byte reads as opaque, whatever the caller wrote into it.
        for (LONG y = r.top; y < r.bottom; y++)
            for (LONG x = r.left; x < r.right; x++)
                m_pixels[(static_cast<size_t>(y) * m_width + x) * 4 + 3] = 0xFF;
    }
    if (m_pending.right <= m_pending.left)
        m_pending = r;
    else
        m_pending = {std::min(m_pending.left, r.left), std::min(m_pending.top, r.top),
                     std::max(m_pending.right, r.right), std::max(m_pending.bottom, r.bottom)};
}

// Whether every pixel of the rectangle of a picture of 4-byte pixels (B, G, R, A), width pixels a
// row, has equal blue, green and red.
bool D3D9PixelsAreGrey(const uint8_t *pixels, UINT width, const RECT &r)
{
    for (LONG y = r.top; y < r.bottom; y++)
    {
        const uint8_t *p = pixels + (static_cast<size_t>(y) * width + r.left) * 4;
        for (LONG x = r.left; x < r.right; x++, p += 4)
            if (p[0] != p[1] || p[1] != p[2])
                return false;
    }
    return true;
}

// Gives OpenGL the smaller levels of a picture of 4 bytes a pixel, each made from the level above
// it by D3D9HalveLevel.
void UploadSmallerLevels(const uint8_t *pixels, UINT w, UINT h, GLint internal, GLenum format, GLenum type,
                         bool define)
{
    PictureBuffer<uint8_t> above, below;
    const uint8_t *from = pixels;
    for (int level = 1; w > 1 || h > 1; level++)
    {
        const UINT nw = std::max(1u, w / 2), nh = std::max(1u, h / 2);
        below.resize(static_cast<size_t>(nw) * nh * 4);
        D3D9HalveLevel(from, w, h, below.data());
        if (define)
            glTexImage2D(GL_TEXTURE_2D, level, internal, nw, nh, 0, format, type, below.data());
        else
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, nw, nh, format, type, below.data());
        above.swap(below);
        from = above.data();
        w = nw;
        h = nh;
    }
}

void Texture::MakeStorage(const uint8_t *pixels, GLint internal, GLenum gl_format, GLenum type)
{
    // The levels are told before the image: OpenGL would otherwise make the storage of the first
    // level alone and make it again for the whole chain as the next level is defined, or the
    // whole chain and again without it at the first draw. A texture with smaller levels has
    // OpenGL make them from the first at every change. The smaller levels of a picture of 4
    // bytes a pixel are made here (OpenGL's own making of them can be far slower in software);
    // other formats have OpenGL make them.
    m_own_levels = m_autogen_mips && m_bpp == 4;
    if (m_autogen_mips && m_bpp != 4)
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    else if (!m_autogen_mips)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    else
    {
        // Told the last level, software OpenGL makes the storage of the whole chain with the
        // first level's, once (a storage made by glTexStorage2D could not take an unsized
        // format, and so not keep the pixels' order).
        GLint last = 0;
        while ((std::max(m_width, m_height) >> (last + 1)) > 0)
            last++;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, last);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, internal, m_width, m_height, 0, gl_format, type, pixels);
    if (m_own_levels && pixels)
        UploadSmallerLevels(pixels, m_width, m_height, internal, gl_format, type, true);
    else if (m_own_levels)
        for (int level = 1; (m_width >> (level - 1)) > 1 || (m_height >> (level - 1)) > 1; level++)
            glTexImage2D(GL_TEXTURE_2D, level, internal, std::max(1u, m_width >> level),
                         std::max(1u, m_height >> level), 0, gl_format, type, nullptr);
    m_storage_made = true;
    if (glGetError() == GL_OUT_OF_MEMORY)
        std::fprintf(stderr, "A texture of %ux%u found no memory in OpenGL.\n", m_width, m_height);
}

bool Texture::LocksStrip(const RECT &r, DWORD flags) const
{
    if ((flags & D3DLOCK_READONLY) || r.left != 0 || r.right != static_cast<LONG>(m_width) ||
        (r.top == 0 && r.bottom == static_cast<LONG>(m_height)))
        return false;
    if (m_strips)
        return r.top == m_strips->next_row;
    // Only a large picture that nothing holds yet, written from its first row, and whose smaller
    // levels, if any, are made here.
    return r.top == 0 && m_name != 0 && !m_storage_made && m_pixels.empty() && !m_shared && !m_keep_pixels &&
           (!m_autogen_mips || m_bpp == 4) &&
           static_cast<size_t>(m_width) * m_height * m_bpp >= UPLOADED_AT_ONCE_BYTES;
}

void Texture::SetStripBytes(size_t bytes)
{
    if (!m_strips)
        return;
    g_texture_pixel_bytes -= m_strips->counted;
    m_strips->counted = bytes;
    g_texture_pixel_bytes += bytes;
}

void Texture::SendStrip()
{
    Strips &strips = *m_strips;
    const LONG top = m_lock_rect.top, rows = m_lock_rect.bottom - m_lock_rect.top;
    m_version++;
    uint8_t *pixels = strips.buffer.data();
    if (m_format == D3DFMT_X8R8G8B8)
        for (size_t i = 3; i < strips.buffer.size(); i += 4)
            pixels[i] = 0xFF;
    GLint internal;
    GLenum gl_format, type;
    BindForTransfer(&internal, &gl_format, &type);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!m_storage_made)
    {
        MakeStorage(nullptr, internal, gl_format, type);
        // What is not written yet holds what a new texture holds: it is sent if the strips end early.
        m_pending = {};
        if (m_own_levels)
            strips.levels = std::make_unique<D3D9LevelRows>(m_width, m_height);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, m_width, rows, gl_format, type, pixels);
    if (strips.levels)
        strips.levels->Add(pixels, static_cast<unsigned>(rows),
                           [&](int level, unsigned first, unsigned count, const uint8_t *level_rows)
                           {
                               glTexSubImage2D(GL_TEXTURE_2D, level, 0, first, std::max(1u, m_width >> level),
                                               count, gl_format, type, level_rows);
                           });
    strips.next_row = m_lock_rect.bottom;
    // The strip is OpenGL's: the buffer waits for the next one, and goes with the last.
    if (strips.next_row >= static_cast<LONG>(m_height))
    {
        SetStripBytes(0);
        m_strips.reset();
    }
}

void Texture::EndStrips()
{
    if (!m_strips)
        return;
    const LONG next = m_strips->next_row;
    SetStripBytes(0);
    m_strips.reset();
    // With no strip sent, the whole picture is still to be given as it is.
    if (!m_storage_made)
        return;
    EnsurePixels(false);
    const size_t row_bytes = static_cast<size_t>(m_width) * m_bpp;
    std::memset(m_pixels.data() + next * row_bytes, 0, (m_height - next) * row_bytes);
    // Upload marks the rows below as to be given; the smaller levels are made again whole with them.
    Upload({0, next, static_cast<LONG>(m_width), static_cast<LONG>(m_height)});
}

void Texture::BindForTransfer(GLint *internal, GLenum *gl_format, GLenum *type)
{
    GLFormat(m_format, internal, gl_format, type);
    m_device->MakeCurrent();
    m_device->ActiveUnit(0);
    glBindTexture(GL_TEXTURE_2D, m_name);
    m_device->m_bound_name[0] = m_name;
}

bool Texture::MayBeGrey() const
{
    // Large pictures only (the small ones are not worth the drawing programs a format of their
    // own costs), and not those written again and again or drawn into.
    return (m_format == D3DFMT_A8R8G8B8 || m_format == D3DFMT_X8R8G8B8) && !m_autogen_mips && !m_keep_pixels &&
           !(m_usage & D3DUSAGE_RENDERTARGET) && static_cast<size_t>(m_width) * m_height * 4 >= UPLOADED_AT_ONCE_BYTES;
}

void Texture::SendGrey(const uint8_t *pixels, const RECT &r, bool make)
{
    const bool alpha = m_format == D3DFMT_A8R8G8B8;
    const size_t w = static_cast<size_t>(r.right - r.left), per = alpha ? 2 : 1;
    std::vector<uint8_t> grey(w * static_cast<size_t>(r.bottom - r.top) * per);
    uint8_t *out = grey.data();
    for (LONG y = r.top; y < r.bottom; y++)
    {
        const uint8_t *p = pixels + (static_cast<size_t>(y) * m_width + r.left) * 4;
        for (size_t x = 0; x < w; x++, p += 4)
        {
            *out++ = p[0];
            if (alpha)
                *out++ = p[3];
        }
    }
    const GLenum format = alpha ? GL_LUMINANCE_ALPHA : GL_LUMINANCE;
    if (make)
        MakeStorage(grey.data(), alpha ? GL_LUMINANCE8_ALPHA8 : GL_LUMINANCE8, format, GL_UNSIGNED_BYTE);
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.left, r.top, static_cast<GLsizei>(w), r.bottom - r.top, format,
                        GL_UNSIGNED_BYTE, grey.data());
}

bool Texture::TakeSameStorage()
{
    auto it = m_device->m_same_pictures.find(m_picture);
    std::shared_ptr<SharedStorage> same = it == m_device->m_same_pictures.end() ? nullptr : it->second.lock();
    if (!same || same->width != m_width || same->height != m_height || same->format != m_format ||
        same->levels != m_autogen_mips)
        return false;
    m_device->MakeCurrent();
    m_device->ForgetBoundTexture(m_name);
    glDeleteTextures(1, &m_name);
    m_name = same->name;
    m_grey = same->grey;
    m_storage_share = std::move(same);
    m_storage_made = true;
    m_own_levels = m_autogen_mips && m_bpp == 4;
    m_min = m_mag = m_wrap_s = m_wrap_t = -1;
    m_pending = {};
    DropPixelsIfHeld();
    return true;
}

void Texture::LeaveSharedStorage()
{
    if (m_storage_share.use_count() == 1)
    {
        // The storage is about to hold another picture: no texture takes it from now on.
        auto it = m_device->m_same_pictures.find(m_storage_share->picture);
        if (it != m_device->m_same_pictures.end() && it->second.lock() == m_storage_share)
            m_device->m_same_pictures.erase(it);
        m_storage_share->name = 0;
        m_storage_share.reset();
        return;
    }
    // The others keep the storage; this texture's pixels (read back from it when it was
    // locked) make a storage of its own, whole.
    EnsurePixels(false);
    m_storage_share.reset();
    m_device->MakeCurrent();
    glGenTextures(1, &m_name);
    m_storage_made = false;
    m_min = m_mag = m_wrap_s = m_wrap_t = -1;
    m_pending = {0, 0, static_cast<LONG>(m_width), static_cast<LONG>(m_height)};
}

void Texture::UploadPending()
{
    EndStrips();
    if (m_pending.right <= m_pending.left || m_name == 0)
        return;
    if (!m_storage_made && m_picture && TakeSameStorage())
        return;
    if (m_storage_made && m_storage_share)
        LeaveSharedStorage();
    const RECT r = m_pending;
    if (!m_shared)
        EnsurePixels(false);
    const uint8_t *pixels = PixelsToUpload();
    m_pending = {};
    GLint internal;
    GLenum gl_format, type;
    BindForTransfer(&internal, &gl_format, &type);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!m_storage_made)
    {
        // The first contents make the storage, whole: the pixels outside the changed part are
        // the ones the texture was made with.
        const RECT all{0, 0, static_cast<LONG>(m_width), static_cast<LONG>(m_height)};
        m_grey = MayBeGrey() && D3D9PixelsAreGrey(pixels, m_width, all);
        if (m_grey)
            SendGrey(pixels, all, true);
        else
            MakeStorage(pixels, internal, gl_format, type);
        if (m_picture)
        {
            m_storage_share = std::make_shared<SharedStorage>(m_device, m_name, m_picture, m_width, m_height,
                                                              m_format, m_autogen_mips, m_grey);
            m_device->m_same_pictures[m_picture] = m_storage_share;
        }
    }
    else if (m_grey && D3D9PixelsAreGrey(pixels, m_width, r))
        SendGrey(pixels, r, false);
    else if (m_grey)
    {
        // Colour comes: the storage is made again in colour, from the whole picture.
        m_grey = false;
        MakeStorage(pixels, internal, gl_format, type);
    }
    else
    {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, m_width);
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, gl_format, type,
                        pixels + (static_cast<size_t>(r.top) * m_width + r.left) * m_bpp);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        if (m_own_levels)
            UploadSmallerLevels(pixels, m_width, m_height, internal, gl_format, type, false);
    }

    // OpenGL holds the picture now; the processor's copy goes unless the texture keeps it.
    DropPixelsIfHeld();
}

SharedStorage::~SharedStorage()
{
    auto it = device->m_same_pictures.find(picture);
    if (it != device->m_same_pictures.end() && it->second.expired())
        device->m_same_pictures.erase(it);
    if (!name)
        return;
    device->MakeCurrent();
    device->ForgetBoundTexture(name);
    glDeleteTextures(1, &name);
}

VertexBuffer::~VertexBuffer()
{
    m_device->Unbind(this);
}

HRESULT VertexBuffer::GetDevice(IDirect3DDevice9 **device)
{
    if (!device)
        return D3DERR_INVALIDCALL;
    m_device->AddRef();
    *device = m_device;
    return D3D_OK;
}

// --- Device ---
GLDevice::GLDevice(IDirect3D9 *d3d, SDL_Window *window, SDL_GLContext context,
                   const D3DPRESENT_PARAMETERS &pp)
    : m_d3d(d3d), m_window(window), m_context(context), m_bb_width(pp.BackBufferWidth),
      m_bb_height(pp.BackBufferHeight), m_bb_format(pp.BackBufferFormat), m_windowed(pp.Windowed != 0)
{
    m_d3d->AddRef();
    SDL_GetWindowDisplayMode(window, &m_created_mode);
    if (m_windowed)
        SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &m_created_mode);
    SDL_AddEventWatch(&GLDevice::EventWatch, this);
    if (const char *path = std::getenv("CORVELLA_FRAME_TIMES"); path && path[0])
        m_frame_times = std::fopen(path, "a");
    if (const char *every = std::getenv("CORVELLA_DRAW_EVERY_FRAME"); every && every[0] == '1')
        m_draw_every_frame = true;
    if (const char *check = std::getenv("CORVELLA_CHECK_PARTIAL_REDRAW"); check && check[0] == '1')
        m_check_partial = true;

    // The starting states of the engine's device model.
    m_rs[D3DRS_ZENABLE] = pp.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    m_rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    m_rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    m_rs[D3DRS_ZWRITEENABLE] = 1;
    m_rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    m_rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    m_rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    m_rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    m_rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    m_rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    m_rs[D3DRS_LIGHTING] = 1;
    m_rs[D3DRS_COLORVERTEX] = 1;
    m_rs[D3DRS_LOCALVIEWER] = 1;
    m_rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    m_rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    m_rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    m_rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    m_rs[D3DRS_MULTISAMPLEANTIALIAS] = 1;
    m_tss[0][D3DTSS_COLOROP] = D3DTOP_MODULATE;
    m_tss[0][D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    for (int s = 1; s < MAX_STAGES; s++)
        m_tss[s][D3DTSS_COLOROP] = m_tss[s][D3DTSS_ALPHAOP] = D3DTOP_DISABLE;
    for (int s = 0; s < MAX_STAGES; s++)
    {
        m_tss[s][D3DTSS_COLORARG1] = m_tss[s][D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        m_tss[s][D3DTSS_COLORARG2] = m_tss[s][D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        m_samp[s][D3DSAMP_ADDRESSU] = m_samp[s][D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        m_samp[s][D3DSAMP_MAGFILTER] = m_samp[s][D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    }
    D3DXMatrixIdentity(static_cast<D3DXMATRIX *>(&m_world));
    m_view = m_proj = m_world;
    m_viewport = {0, 0, m_bb_width, m_bb_height, 0.0f, 1.0f};
    m_scissor = {0, 0, static_cast<LONG>(m_bb_width), static_cast<LONG>(m_bb_height)};

    MakeCurrent();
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
        if (!m_fb.GetRenderbufferParameteriv)
            m_fb.RenderbufferStorageMultisample = nullptr;
        m_fb.BlitFramebuffer = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(get("glBlitFramebuffer"));
        if (!m_fb.GenFramebuffers || !m_fb.DeleteFramebuffers || !m_fb.BindFramebuffer ||
            !m_fb.FramebufferRenderbuffer || !m_fb.CheckFramebufferStatus || !m_fb.GenRenderbuffers ||
            !m_fb.DeleteRenderbuffers || !m_fb.BindRenderbuffer || !m_fb.RenderbufferStorage)
            m_fb.BlitFramebuffer = nullptr;
    }
    if (SDL_GL_ExtensionSupported("GL_ARB_sync"))
    {
        m_sync.FenceSync = reinterpret_cast<PFNGLFENCESYNCPROC>(SDL_GL_GetProcAddress("glFenceSync"));
        m_sync.ClientWaitSync =
            reinterpret_cast<PFNGLCLIENTWAITSYNCPROC>(SDL_GL_GetProcAddress("glClientWaitSync"));
        m_sync.DeleteSync = reinterpret_cast<PFNGLDELETESYNCPROC>(SDL_GL_GetProcAddress("glDeleteSync"));
        if (!m_sync.ClientWaitSync || !m_sync.DeleteSync)
            m_sync.FenceSync = nullptr;
    }
    MakeCanvases();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glShadeModel(GL_SMOOTH);
    for (D3DRENDERSTATETYPE s :
         {D3DRS_ZENABLE, D3DRS_ZWRITEENABLE, D3DRS_ZFUNC, D3DRS_CULLMODE, D3DRS_ALPHABLENDENABLE,
          D3DRS_SRCBLEND, D3DRS_ALPHATESTENABLE, D3DRS_AMBIENT, D3DRS_LOCALVIEWER, D3DRS_SCISSORTESTENABLE,
          D3DRS_FILLMODE, D3DRS_SHADEMODE, D3DRS_TEXTUREFACTOR})
        ApplyRenderState(s, m_rs[s]);
    ApplyViewport();
    ApplyScissor();

    std::memcpy(m_calls.rs, m_rs, sizeof(m_rs));
    std::memcpy(m_calls.tss, m_tss, sizeof(m_tss));
    std::memcpy(m_calls.samp, m_samp, sizeof(m_samp));
    m_calls.world = m_world, m_calls.view = m_view, m_calls.proj = m_proj;
    m_calls.viewport = m_viewport;
    m_calls.scissor = m_scissor;
    StartFrameRecord();
}

void GLDevice::StartFrameRecord()
{
    m_frame.clear();
    m_sent = 0;
    m_frame_sent = false;
    Record(OP_START, m_calls, m_fvf);
    for (const Texture *t : m_calls.textures)
        PutTextureIdentity(t);
    // The state is already OpenGL's: sending starts after it.
    m_sent = m_ops_start = m_frame.size();
    m_marks.clear();
    m_mark_at = 0;
    m_state_hashed = false;
    m_cleared_colour = false;
    m_one_colour_marks = 0;
    m_record_part++;
}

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

GLDevice::~GLDevice()
{
    SDL_DelEventWatch(&GLDevice::EventWatch, this);
    if (m_frame_times)
        std::fclose(m_frame_times);
    if (m_check_partial)
        std::fprintf(
            stderr,
            "Frames: %u drawn, %u of them in part, %u skipped; %u drawn in part checked against the whole"
            " frame, %u differing. Drawn whole: %u sent before presenting, %u after a window or"
            " device change, %u without a whole clear, %u after such a frame, %u changed much, %u "
            "multisampled. Drawn in part from the still picture: %u.\n",
            m_frames_drawn, m_frames_partial, m_frames_skipped, m_frames_checked, m_frames_differing,
            m_whole_why[0], m_whole_why[1], m_whole_why[2], m_whole_why[3], m_whole_why[4], m_whole_why[5],
            m_frames_from_still);
    FreeCanvases();
    if (m_white)
    {
        MakeCurrent();
        glDeleteTextures(1, &m_white);
    }
    if (SDL_GL_GetCurrentContext() == m_context)
        SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(m_context);
    m_d3d->Release();
}

int GLDevice::EventWatch(void *self, SDL_Event *event)
{
    GLDevice *d = static_cast<GLDevice *>(self);
    if (event->type != SDL_WINDOWEVENT || event->window.windowID != SDL_GetWindowID(d->m_window))
        return 0;
    switch (event->window.event)
    {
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
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            d->m_minimised = false;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
            // The window's picture was damaged or changed size: the next frame is drawn.
            d->m_must_draw = true;
            break;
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

void GLDevice::CheckForLoss()
{
    if (m_lost)
        return;
    Uint32 flags = SDL_GetWindowFlags(m_window);
    if (m_windowed)
    {
        // A windowed device survives minimising, but not a change of the desktop's mode.
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(m_window), &desktop) == 0 &&
            (desktop.w != m_created_mode.w || desktop.h != m_created_mode.h))
            m_lost = true;
        return;
    }
    SDL_DisplayMode mode{};
    if (m_minimised || (flags & SDL_WINDOW_MINIMIZED) || !(flags & SDL_WINDOW_FULLSCREEN))
        m_lost = true;
    else if (SDL_GetWindowDisplayMode(m_window, &mode) == 0 &&
             (mode.w != m_created_mode.w || mode.h != m_created_mode.h))
        m_lost = true;
}

HRESULT GLDevice::TestCooperativeLevel()
{
    CheckForLoss();
    if (!m_lost)
        return D3D_OK;
    bool minimised = m_minimised || (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED);
    return minimised ? D3DERR_DEVICELOST : D3DERR_DEVICENOTRESET;
}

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
    SDL_GetWindowDisplayMode(m_window, &m_created_mode);
    if (m_windowed)
        SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(m_window), &m_created_mode);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    const bool resized = static_cast<UINT>(w) != m_bb_width || static_cast<UINT>(h) != m_bb_height;
    m_bb_width = params->BackBufferWidth = w;
    m_bb_height = params->BackBufferHeight = h;
    if (resized || !m_canvas.fbo)
    {
        FreeCanvases();
        if (resized)
            TakeNewWindowSize();
        MakeCanvases();
        // The device draws only into its canvas, which holds its depth and stencil.
        if (!m_canvas.fbo)
            return D3DERR_OUTOFVIDEOMEMORY;
    }
    m_canvas_holds_last = false;
    m_lost = false;
    m_minimised = false;
    m_must_draw = true;
    return D3D_OK;
}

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

void GLDevice::ApplyViewport()
{
    glViewport(m_viewport.X,
               static_cast<GLint>(m_bb_height) - static_cast<GLint>(m_viewport.Y + m_viewport.Height),
               m_viewport.Width, m_viewport.Height);
    glDepthRange(m_viewport.MinZ, m_viewport.MaxZ);
}

void GLDevice::ApplyScissor()
{
    RestoreScissor();
}

HRESULT GLDevice::Clear(DWORD count, const D3DRECT *rects, DWORD flags, D3DCOLOR colour, float z,
                        DWORD stencil)
{
    if (!(flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
        return D3DERR_INVALIDCALL;
    if (!rects)
        count = 0;
    const size_t at = m_frame.size();
    Record(OP_CLEAR, count, flags, colour, z, stencil);
    PutBytes(rects, count * sizeof(D3DRECT));
    RECT box{};
    if (count == 0)
        box = {0, 0, static_cast<LONG>(m_bb_width), static_cast<LONG>(m_bb_height)};
    else
    {
        box = {rects[0].x1, rects[0].y1, rects[0].x2, rects[0].y2};
        for (DWORD i = 1; i < count; i++)
            box = {std::min(box.left, rects[i].x1), std::min(box.top, rects[i].y1),
                   std::max(box.right, rects[i].x2), std::max(box.bottom, rects[i].y2)};
    }
    const bool whole_colour = (flags & D3DCLEAR_TARGET) && FullTarget(count, rects);
    if (whole_colour && !m_cleared_colour)
        m_cleared_colour = true, m_cleared_mark = m_marks.size();
    PutMark(m_frame.data() + at, m_frame.size() - at, ClipToTarget(box, true), false);
    if (whole_colour)
        m_one_colour_marks = m_marks.size(), m_one_colour = colour;
    return D3D_OK;
}

void GLDevice::DoClear(DWORD count, const D3DRECT *rects, DWORD flags, D3DCOLOR colour, float z,
                       DWORD stencil)
{
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET)
    {
        float c[4];
        ColourToFloats(colour, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER)
    {
        glClearDepth(z);
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL)
    {
        glClearStencil(static_cast<GLint>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // The clear covers the viewport (and the scissor rectangle while the test is on).
    LONG l = m_viewport.X, t = m_viewport.Y;
    LONG r = l + m_viewport.Width, b = t + m_viewport.Height;
    if (m_rs[D3DRS_SCISSORTESTENABLE])
    {
        l = std::max(l, m_scissor.left), t = std::max(t, m_scissor.top);
        r = std::min(r, m_scissor.right), b = std::min(b, m_scissor.bottom);
    }
    glEnable(GL_SCISSOR_TEST);
    auto clear_rect = [&](LONG x1, LONG y1, LONG x2, LONG y2)
    {
        x1 = std::max(x1, l), y1 = std::max(y1, t), x2 = std::min(x2, r), y2 = std::min(y2, b);
        if (x2 <= x1 || y2 <= y1)
            return;
        ScissorTo(x1, y1, x2, y2);
        glClear(mask);
    };
    if (count && rects)
        for (DWORD i = 0; i < count; i++)
            clear_rect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
    else
        clear_rect(l, t, r, b);
    RestoreScissor();
    if (flags & D3DCLEAR_ZBUFFER)
        glDepthMask(m_rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
}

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
        default:
            return state == D3DTS_TEXTURE0 ? D3D_OK : D3DERR_INVALIDCALL;
    }
    Record(OP_TRANSFORM, state, *matrix);
    return D3D_OK;
}

void GLDevice::DoSetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX &matrix)
{
    switch (state)
    {
        case D3DTS_WORLD:
            m_world = matrix;
            m_modelview_dirty = true;
            break;
        case D3DTS_VIEW:
            m_view = matrix;
            m_lights_dirty = true;
            m_modelview_dirty = true;
            break;
        default:
            m_proj = matrix;
            m_transforms_dirty = true;
            break;
    }
}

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
    if (state >= 256)
        return D3DERR_INVALIDCALL;
    m_calls.rs[state] = value;
    Record(OP_RENDER_STATE, state, value);
    return D3D_OK;
}

void GLDevice::ApplyRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    switch (state)
    {
        case D3DRS_ZENABLE:
            value ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
            break;
        case D3DRS_ZWRITEENABLE:
            glDepthMask(value ? GL_TRUE : GL_FALSE);
            break;
        case D3DRS_ZFUNC:
            glDepthFunc(GLCompare(value));
            break;
        case D3DRS_ALPHABLENDENABLE:
            value ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            break;
        case D3DRS_SRCBLEND:
        case D3DRS_DESTBLEND:
            glBlendFunc(GLBlend(m_rs[D3DRS_SRCBLEND]), GLBlend(m_rs[D3DRS_DESTBLEND]));
            break;
        case D3DRS_ALPHATESTENABLE:
            value ? glEnable(GL_ALPHA_TEST) : glDisable(GL_ALPHA_TEST);
            break;
        case D3DRS_ALPHAREF:
        case D3DRS_ALPHAFUNC:
            glAlphaFunc(GLCompare(m_rs[D3DRS_ALPHAFUNC]), (m_rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
            break;
        case D3DRS_CULLMODE:
            // Culling by the winding seen on the screen: the screen's y points down for the engine
            // and up for OpenGL, so counter-clockwise for the one is clockwise for the other's
            // front-face rule once the image is flipped back.
            if (value == D3DCULL_NONE)
                glDisable(GL_CULL_FACE);
            else
            {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
                glFrontFace(value == D3DCULL_CCW ? GL_CW : GL_CCW);
            }
            break;
        case D3DRS_AMBIENT:
        {
            float c[4];
            ColourToFloats(value, c);
            c[3] = 1.0f;
            glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
            break;
        }
        case D3DRS_LOCALVIEWER:
            glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, value ? 1 : 0);
            break;
        case D3DRS_SPECULARENABLE:
        case D3DRS_COLORVERTEX:
        case D3DRS_DIFFUSEMATERIALSOURCE:
        case D3DRS_AMBIENTMATERIALSOURCE:
            m_material_dirty = true;
            break;
        case D3DRS_NORMALIZENORMALS:
            value ? glEnable(GL_NORMALIZE) : glDisable(GL_NORMALIZE);
            break;
        case D3DRS_SCISSORTESTENABLE:
            RestoreScissor();
            break;
        case D3DRS_FILLMODE:
            glPolygonMode(GL_FRONT_AND_BACK, value == D3DFILL_POINT
                                                 ? GL_POINT
                                                 : (value == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL));
            break;
        case D3DRS_SHADEMODE:
            glShadeModel(value == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
            break;
        case D3DRS_MULTISAMPLEANTIALIAS:
            value ? glEnable(GL_MULTISAMPLE) : glDisable(GL_MULTISAMPLE);
            break;
        case D3DRS_TEXTUREFACTOR:
        {
            float c[4];
            ColourToFloats(value, c);
            for (int s = 0; s < MAX_STAGES; s++)
            {
                ActiveUnit(s);
                glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
            }
            break;
        }
        default:
            break;
    }
}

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
        const size_t at = m_frame.size();
        Record(OP_FILL, r, colour);
        if (r.left <= 0 && r.top <= 0 && r.right >= static_cast<LONG>(m_bb_width) &&
            r.bottom >= static_cast<LONG>(m_bb_height) && !m_cleared_colour)
            m_cleared_colour = true, m_cleared_mark = m_marks.size();
        PutMark(m_frame.data() + at, m_frame.size() - at, ClipToTarget(r, false), false);
        return D3D_OK;
    }
    MakeCurrent();
    if (s->m_kind != Surface::OFFSCREEN || D3D9BytesPerPixel(s->m_format) != 4)
        return D3DERR_INVALIDCALL;
    for (LONG y = r.top; y < r.bottom; y++)
        for (LONG x = r.left; x < r.right; x++)
            std::memcpy(&s->m_pixels[(static_cast<size_t>(y) * s->m_width + x) * 4], &colour, 4);
    glFlush();
    s->m_fill_pending = true;
    return D3D_OK;
}

void GLDevice::DoFill(const RECT &r, D3DCOLOR colour)
{
    float c[4];
    ColourToFloats(colour, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    glEnable(GL_SCISSOR_TEST);
    ScissorTo(r.left, r.top, r.right, r.bottom);
    glClear(GL_COLOR_BUFFER_BIT);
    RestoreScissor();
}

// The lights on that reach a draw: beyond its range a light adds nothing; OpenGL has no range, so
// a light that reaches none of the vertices of the draw is left out of it.
void GLDevice::LightsReaching(const uint8_t *vertices, int count, UINT stride, bool *reach) const
{
    for (int i = 0; i < MAX_LIGHTS; i++)
    {
        const D3DLIGHT9 &l = m_lights[i];
        reach[i] = m_light_on[i];
        if (!reach[i] || l.Type == D3DLIGHT_DIRECTIONAL || l.Range >= 1e18f)
            continue;
        bool reaches = false;
        for (int v = 0; v < count && !reaches; v++)
        {
            const float *p = reinterpret_cast<const float *>(vertices + v * stride);
            D3DXVECTOR3 local(p[0], p[1], p[2]), world;
            D3DXVec3TransformCoord(&world, &local, static_cast<const D3DXMATRIX *>(&m_world));
            float dx = world.x - l.Position.x, dy = world.y - l.Position.y, dz = world.z - l.Position.z;
            reaches = dx * dx + dy * dy + dz * dz <= l.Range * l.Range;
        }
        reach[i] = reaches;
    }
}

void GLDevice::ApplyLights(const bool *reach)
{
    // Lights are given in world space: OpenGL places them with the modelview in force, so they are
    // sent under the view matrix alone.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&m_view._11);
    for (int i = 0; i < MAX_LIGHTS; i++)
    {
        GLenum id = GL_LIGHT0 + i;
        const D3DLIGHT9 &l = m_lights[i];
        const bool on = reach[i];
        if (!on)
        {
            glDisable(id);
            continue;
        }
        glEnable(id);
        glLightfv(id, GL_DIFFUSE, &l.Diffuse.r);
        glLightfv(id, GL_SPECULAR, &l.Specular.r);
        glLightfv(id, GL_AMBIENT, &l.Ambient.r);
        if (l.Type == D3DLIGHT_DIRECTIONAL)
        {
            // The engine gives the direction the light travels; OpenGL wants the way to the light.
            float p[4] = {-l.Direction.x, -l.Direction.y, -l.Direction.z, 0.0f};
            glLightfv(id, GL_POSITION, p);
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
            glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
            glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
            glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
        }
        else
        {
            float p[4] = {l.Position.x, l.Position.y, l.Position.z, 1.0f};
            glLightfv(id, GL_POSITION, p);
            glLightf(id, GL_CONSTANT_ATTENUATION, l.Attenuation0);
            glLightf(id, GL_LINEAR_ATTENUATION, l.Attenuation1);
            glLightf(id, GL_QUADRATIC_ATTENUATION, l.Attenuation2);
            if (l.Type == D3DLIGHT_SPOT)
            {
                glLightfv(id, GL_SPOT_DIRECTION, &l.Direction.x);
                glLightf(id, GL_SPOT_CUTOFF, std::min(90.0f, l.Phi * 0.5f * 57.29578f));
                glLightf(id, GL_SPOT_EXPONENT, std::min(128.0f, std::max(0.0f, l.Falloff)));
            }
            else
                glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        }
    }
}

GLenum GLSource(DWORD arg, int stage)
{
    switch (arg & D3DTA_SELECTMASK)
    {
        case D3DTA_DIFFUSE:
            return GL_PRIMARY_COLOR;
        case D3DTA_TEXTURE:
            return GL_TEXTURE;
        case D3DTA_TFACTOR:
            return GL_CONSTANT;
        default:
            return stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS;
    }
}

// One combiner (colour or alpha) of a texture unit from a stage operation.
void SetCombiner(bool alpha, DWORD op, DWORD arg1, DWORD arg2, int stage)
{
    GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    GLenum src0 = alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB;
    GLenum src1 = alpha ? GL_SOURCE1_ALPHA : GL_SOURCE1_RGB;
    GLenum src2 = alpha ? GL_SOURCE2_ALPHA : GL_SOURCE2_RGB;
    GLenum opd0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB;
    GLenum opd1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB;
    GLenum opd2 = alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB;
    GLint operand = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
    GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
    glTexEnvi(GL_TEXTURE_ENV, opd0, operand);
    glTexEnvi(GL_TEXTURE_ENV, opd1, operand);
    glTexEnvi(GL_TEXTURE_ENV, opd2, GL_SRC_ALPHA);
    glTexEnvf(GL_TEXTURE_ENV, scale, 1.0f);
    GLenum a1 = GLSource(arg1, stage), a2 = GLSource(arg2, stage);
    switch (op)
    {
        case D3DTOP_SELECTARG2:
            glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, src0, a2);
            break;
        case D3DTOP_MODULATE:
        case D3DTOP_MODULATE2X:
        case D3DTOP_MODULATE4X:
            glTexEnvi(GL_TEXTURE_ENV, combine, GL_MODULATE);
            glTexEnvi(GL_TEXTURE_ENV, src0, a1);
            glTexEnvi(GL_TEXTURE_ENV, src1, a2);
            glTexEnvf(GL_TEXTURE_ENV, scale,
                      op == D3DTOP_MODULATE ? 1.0f : (op == D3DTOP_MODULATE2X ? 2.0f : 4.0f));
            break;
        case D3DTOP_ADD:
        case D3DTOP_ADDSIGNED:
        case D3DTOP_SUBTRACT:
            glTexEnvi(GL_TEXTURE_ENV, combine,
                      op == D3DTOP_ADD ? GL_ADD : (op == D3DTOP_ADDSIGNED ? GL_ADD_SIGNED : GL_SUBTRACT));
            glTexEnvi(GL_TEXTURE_ENV, src0, a1);
            glTexEnvi(GL_TEXTURE_ENV, src1, a2);
            break;
        case D3DTOP_BLENDTEXTUREALPHA:
        case D3DTOP_BLENDDIFFUSEALPHA:
            // arg1 x alpha + arg2 x (1 - alpha), the alpha of the texture or of the vertex colour.
            glTexEnvi(GL_TEXTURE_ENV, combine, GL_INTERPOLATE);
            glTexEnvi(GL_TEXTURE_ENV, src0, a1);
            glTexEnvi(GL_TEXTURE_ENV, src1, a2);
            glTexEnvi(GL_TEXTURE_ENV, src2, op == D3DTOP_BLENDTEXTUREALPHA ? GL_TEXTURE : GL_PRIMARY_COLOR);
            break;
        case D3DTOP_DISABLE:
            glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, src0, stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS);
            break;
        default: // select argument 1
            glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, src0, a1);
            break;
    }
}

GLint GLFilter(DWORD f)
{
    return f == D3DTEXF_POINT || f == D3DTEXF_NONE ? GL_NEAREST : GL_LINEAR;
}

// The minification filter of a texture: within a level by min, between levels by mip (none: the
// first level only). A texture of one level samples its only level with any of them.
GLint GLMinFilter(DWORD min, DWORD mip)
{
    const bool linear = GLFilter(min) == GL_LINEAR;
    if (mip == D3DTEXF_NONE)
        return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == D3DTEXF_POINT)
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

GLint GLWrap(DWORD a)
{
    return a == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE
                                  : (a == D3DTADDRESS_MIRROR ? GL_MIRRORED_REPEAT : GL_REPEAT);
}

GLuint GLDevice::WhiteTexel()
{
    if (m_white == 0)
    {
        glGenTextures(1, &m_white);
        ActiveUnit(0);
        glBindTexture(GL_TEXTURE_2D, m_white);
        m_bound_name[0] = m_white;
        const uint8_t texel[4] = {255, 255, 255, 255};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Kept as the pictures are (see GLFormat).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, texel);
        m_white_min = m_white_mag = m_white_wrap_s = m_white_wrap_t = -1;
    }
    return m_white;
}

void GLDevice::ApplyStages(const VertexLayout &layout)
{
    bool chain_on = true;
    for (int s = 0; s < MAX_STAGES; s++)
    {
        Texture *t = m_textures[s];
        // A stage without a texture passes the colour on unchanged; a disabled stage ends the chain.
        // Where a white texel gives that same colour through the stage's own operations, the first
        // stage samples one instead: the draw is then sent as the textured draws of the same
        // operations are, and software OpenGL compiles no program of its own for it.
        const bool white = s == 0 && !t && chain_on && m_tss[0][D3DTSS_COLOROP] != D3DTOP_DISABLE &&
                           D3D9WhiteTexturePassesColourOn(m_tss[0]);
        if (s == 0)
            m_white_on = white;
        bool on =
            white || (chain_on && t && m_tss[s][D3DTSS_COLOROP] != D3DTOP_DISABLE && layout.tex_sets > 0);
        if (m_tss[s][D3DTSS_COLOROP] == D3DTOP_DISABLE)
            chain_on = false;
        if (on != m_unit_enabled[s])
        {
            ActiveUnit(s);
            on ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
            m_unit_enabled[s] = on;
        }
        if (!on)
            continue;
        if (!white)
        {
            // (The upload may give the texture another OpenGL name: one it shares, or its own.)
            t->UploadPending();
            t->m_drawn = true;
        }
        GLuint name = white ? WhiteTexel() : t->m_name;
        if (m_bound_name[s] != name)
        {
            ActiveUnit(s);
            glBindTexture(GL_TEXTURE_2D, name);
            m_bound_name[s] = name;
        }
        GLint mn = GLMinFilter(m_samp[s][D3DSAMP_MINFILTER], m_samp[s][D3DSAMP_MIPFILTER]);
        GLint mg = GLFilter(m_samp[s][D3DSAMP_MAGFILTER]);
        GLint ws = GLWrap(m_samp[s][D3DSAMP_ADDRESSU]), wt = GLWrap(m_samp[s][D3DSAMP_ADDRESSV]);
        // The white texel samples white whatever its filters: they follow the stage's all the same,
        // as they take part in the program OpenGL builds.
        if (!white && t->m_storage_share && t->m_storage_share.use_count() > 1)
            t->m_min = t->m_mag = t->m_wrap_s = t->m_wrap_t = -1;
        GLint &min = white ? m_white_min : t->m_min, &mag = white ? m_white_mag : t->m_mag;
        GLint &wrap_s = white ? m_white_wrap_s : t->m_wrap_s, &wrap_t = white ? m_white_wrap_t : t->m_wrap_t;
        if (min != mn || mag != mg || wrap_s != ws || wrap_t != wt)
            ActiveUnit(s);
        if (min != mn)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min = mn);
        if (mag != mg)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag = mg);
        if (wrap_s != ws)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap_s = ws);
        if (wrap_t != wt)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap_t = wt);
        DWORD key[6];
        for (int k = 0; k < 6; k++)
            key[k] = m_tss[s][k + 1];
        // Over a texture whose alpha is 1 everywhere, the alpha a draw computes is sent in the
        // one form of the alpha operations that give the same (the white texel is opaque too).
        if (white || t->m_opaque)
            D3D9OpaqueTextureAlpha(&key[3]);
        if (!m_env_valid[s] || std::memcmp(key, m_env_key[s], sizeof(key)) != 0)
        {
            ActiveUnit(s);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            SetCombiner(false, key[0], key[1], key[2], s);
            DWORD aop = key[3];
            if (aop == D3DTOP_DISABLE)
                aop = D3DTOP_SELECTARG1, key[4] = D3DTA_CURRENT;
            SetCombiner(true, aop, key[4], key[5], s);
            std::memcpy(m_env_key[s], key, sizeof(key));
            m_env_valid[s] = true;
        }
    }
}

void GLDevice::ApplyPipeline(const VertexLayout &layout, const uint8_t *vertices, int count, UINT stride)
{
    int cm = 0;
    if (layout.diffuse && m_rs[D3DRS_COLORVERTEX])
    {
        bool d = m_rs[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
        bool a = m_rs[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
        cm = d && a ? 3 : (d ? 1 : (a ? 2 : 0));
    }
    // Pre-transformed vertices are never lit.
    const bool lit = !layout.rhw && m_rs[D3DRS_LIGHTING] != 0;
    bool reach[MAX_LIGHTS] = {};
    if (lit)
        LightsReaching(vertices, count, stride, reach);
    D3D9LitDraw draw{};
    draw.lighting = lit;
    draw.normals = layout.normal;
    draw.vertex_colours = layout.diffuse;
    draw.colour_material = cm;
    draw.normalise = m_rs[D3DRS_NORMALIZENORMALS] != 0;
    draw.lights = m_lights;
    draw.on = reach;
    draw.light_count = MAX_LIGHTS;
    draw.material = m_material;
    draw.ambient = m_rs[D3DRS_AMBIENT];
    const D3D9GLLighting chosen = D3D9ChooseLighting(draw);
    if (layout.rhw)
    {
        // Pre-transformed vertices are render-target pixels with depth 0..1; pixel centres sit on
        // whole coordinates, hence the half-pixel shift.
        if (!m_gl_is_2d || m_transforms_dirty)
        {
            glViewport(0, 0, m_bb_width, m_bb_height);
            glDepthRange(0.0, 1.0);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(0.0, m_bb_width, m_bb_height, 0.0, 0.0, -1.0);
            glTranslatef(0.5f, 0.5f, 0.0f);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            m_gl_is_2d = true;
            m_transforms_dirty = false;
            m_modelview_dirty = true;
            m_lights_dirty = true;
        }
        if (m_gl_lighting)
        {
            glDisable(GL_LIGHTING);
            m_gl_lighting = false;
        }
    }
    else
    {
        const bool lighting = chosen.lighting;
        bool range_limited = false;
        if (lighting)
            for (int i = 0; i < MAX_LIGHTS; i++)
                if (m_light_on[i] && m_lights[i].Type != D3DLIGHT_DIRECTIONAL && m_lights[i].Range < 1e18f)
                    range_limited = true;
        if (m_gl_is_2d || m_transforms_dirty || m_modelview_dirty ||
            (lighting && (m_lights_dirty || range_limited)))
        {
            if (m_gl_is_2d)
                ApplyViewport();
            if (m_gl_is_2d || m_transforms_dirty)
            {
                // Depth 0..1 becomes -1..1, and pixel centres move by half a pixel as for 2D.
                D3DXMATRIX fix, proj;
                D3DXMatrixIdentity(&fix);
                fix._33 = 2.0f;
                fix._43 = -1.0f;
                fix._41 = 1.0f / static_cast<float>(m_viewport.Width);
                fix._42 = -1.0f / static_cast<float>(m_viewport.Height);
                D3DXMatrixMultiply(&proj, static_cast<const D3DXMATRIX *>(&m_proj), &fix);
                glMatrixMode(GL_PROJECTION);
                glLoadMatrixf(&proj._11);
            }
            if (lighting && (m_lights_dirty || range_limited || m_gl_is_2d))
            {
                ApplyLights(reach);
                m_lights_dirty = range_limited;
            }
            D3DXMATRIX mv;
            D3DXMatrixMultiply(&mv, static_cast<const D3DXMATRIX *>(&m_world),
                               static_cast<const D3DXMATRIX *>(&m_view));
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixf(&mv._11);
            m_gl_is_2d = false;
            m_transforms_dirty = false;
            m_modelview_dirty = false;
        }
        if (lighting != m_gl_lighting)
        {
            lighting ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
            m_gl_lighting = lighting;
        }
        if (lighting)
        {
            // The vertex colour stands in for the material's diffuse (and ambient) colour when the
            // vertices carry one.
            if (m_material_dirty || cm != m_gl_colour_material)
            {
                glDisable(GL_COLOR_MATERIAL);
                glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m_material.Ambient.r);
                glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m_material.Diffuse.r);
                float none[4] = {0, 0, 0, 0};
                glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR,
                             m_rs[D3DRS_SPECULARENABLE] ? &m_material.Specular.r : none);
                glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m_material.Emissive.r);
                glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS,
                            std::min(128.0f, std::max(0.0f, m_material.Power)));
                if (cm)
                {
                    glColorMaterial(GL_FRONT_AND_BACK,
                                    cm == 3 ? GL_AMBIENT_AND_DIFFUSE : (cm == 1 ? GL_DIFFUSE : GL_AMBIENT));
                    glEnable(GL_COLOR_MATERIAL);
                }
                m_gl_colour_material = cm;
                m_material_dirty = false;
            }
        }
    }

    ApplyStages(layout);
    // The arrays sent are packed one after the other: each vertex's position, then its normal,
    // colour and the coordinates of each unit that samples (zero for the white texel). Draws that
    // send the same arrays then reach OpenGL alike whatever else their vertices carry, and
    // software OpenGL builds one vertex program for them instead of one for each vertex format.
    bool coords[MAX_STAGES] = {};
    int packed_stride = 12;
    const int normal_at = packed_stride;
    if (chosen.normal_array)
        packed_stride += 12;
    // Unlit, the colour always goes as an array of floats, the one colour of a draw without vertex
    // colours in every vertex: OpenGL builds its programs around which inputs vary from vertex to
    // vertex, so a constant colour would make programs of their own, and more again as a draw of
    // one kind follows one of the other.
    const bool colour_array = chosen.colour_array || !chosen.lighting;
    const int colour_at = packed_stride;
    if (colour_array)
        packed_stride += 16;
    int coords_at[MAX_STAGES] = {};
    for (int s = 0; s < MAX_STAGES; s++)
    {
        coords[s] = m_unit_enabled[s] && (layout.tex_sets > 0 || (s == 0 && m_white_on));
        if (coords[s])
        {
            coords_at[s] = packed_stride;
            packed_stride += 8;
        }
    }
    m_packed.assign(static_cast<size_t>(count) * packed_stride, 0);
    for (int v = 0; v < count; v++)
    {
        const uint8_t *in = vertices + static_cast<size_t>(v) * stride;
        uint8_t *out = m_packed.data() + static_cast<size_t>(v) * packed_stride;
        std::memcpy(out, in + layout.pos_offset, 12);
        if (chosen.normal_array)
            std::memcpy(out + normal_at, in + layout.normal_offset, 12);
        if (chosen.colour_array)
        {
            const uint8_t *c = in + layout.diffuse_offset; // bytes R, G, B, A by now
            const float rgba[4] = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
            std::memcpy(out + colour_at, rgba, 16);
        }
        else if (colour_array)
            std::memcpy(out + colour_at, chosen.colour, 16);
        if (layout.tex_sets > 0)
            for (int s = 0; s < MAX_STAGES; s++)
                if (coords[s])
                    std::memcpy(out + coords_at[s],
                                in + layout.tex_offset + 8 * std::min(s, layout.tex_sets - 1), 8);
    }
    const uint8_t *packed = m_packed.data();
    // Vertex arrays (client-state switches only on change).
    auto client_state = [](GLenum array, bool on, bool &state)
    {
        if (on != state)
        {
            on ? glEnableClientState(array) : glDisableClientState(array);
            state = on;
        }
    };
    client_state(GL_VERTEX_ARRAY, true, m_vertex_array_on);
    glVertexPointer(3, GL_FLOAT, packed_stride, packed);
    // Only the arrays the chosen lighting reads: an array sent but not read would still make
    // OpenGL build a program of its own for the draw.
    client_state(GL_NORMAL_ARRAY, chosen.normal_array, m_normal_array_on);
    if (chosen.normal_array)
        glNormalPointer(GL_FLOAT, packed_stride, packed + normal_at);
    else
        glNormal3f(0.0f, 0.0f, 0.0f);
    client_state(GL_COLOR_ARRAY, colour_array, m_colour_array_on);
    if (colour_array)
        glColorPointer(4, GL_FLOAT, packed_stride, packed + colour_at);
    else
        glColor4fv(chosen.colour);
    // Coordinates only for the units that sample.
    for (int s = 0; s < MAX_STAGES; s++)
    {
        if (!coords[s] && !m_coord_array_on[s])
            continue;
        ClientUnit(s);
        if (coords[s])
        {
            if (!m_coord_array_on[s])
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, packed_stride, packed + coords_at[s]);
        }
        else
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        m_coord_array_on[s] = coords[s];
    }
    // An unlit opaque draw of the screens (no depth test) whose every pixel comes out with an alpha
    // of 1 is sent blended as most of their draws are: blending by that alpha keeps its colours
    // (and alpha) exactly, and OpenGL then uses the blended draws' program instead of compiling
    // one more. Lit draws (whose alpha OpenGL's lighting makes) and depth-tested ones (the table)
    // keep OpenGL's faster opaque drawing.
    m_blend_as_opaque = false;
    if (!m_rs[D3DRS_ALPHABLENDENABLE] && !m_rs[D3DRS_ZENABLE] && !chosen.lighting && !m_unit_enabled[1])
    {
        D3D9FirstStage first{};
        std::memcpy(first.states, m_tss[0], sizeof(first.states));
        const Texture *t = m_unit_enabled[0] && !m_white_on ? m_textures[0] : nullptr;
        first.texture_opaque = !t || t->m_opaque;
        first.factor_opaque = (m_rs[D3DRS_TEXTUREFACTOR] >> 24) == 0xFF;
        if (chosen.colour_array)
        {
            first.diffuse_opaque = true;
            for (int v = 0; v < count && first.diffuse_opaque; v++)
                first.diffuse_opaque =
                    vertices[static_cast<size_t>(v) * stride + layout.diffuse_offset + 3] == 0xFF;
        }
        else
            first.diffuse_opaque = chosen.colour[3] >= 1.0f;
        if (!m_unit_enabled[0])
            first.states[D3DTSS_ALPHAOP] = D3DTOP_DISABLE;
        m_blend_as_opaque = D3D9FirstStageAlphaIsOne(first);
    }
}

int VertexCount(D3DPRIMITIVETYPE type, UINT n)
{
    switch (type)
    {
        case D3DPT_POINTLIST:
            return n;
        case D3DPT_LINELIST:
            return n * 2;
        case D3DPT_LINESTRIP:
            return n + 1;
        case D3DPT_TRIANGLELIST:
            return n * 3;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN:
            return n + 2;
        default:
            return 0;
    }
}

GLenum GLPrimitive(D3DPRIMITIVETYPE type)
{
    switch (type)
    {
        case D3DPT_POINTLIST:
            return GL_POINTS;
        case D3DPT_LINELIST:
            return GL_LINES;
        case D3DPT_LINESTRIP:
            return GL_LINE_STRIP;
        case D3DPT_TRIANGLELIST:
            return GL_TRIANGLES;
        case D3DPT_TRIANGLEFAN:
            return GL_TRIANGLE_FAN;
        default:
            return GL_TRIANGLE_STRIP;
    }
}

HRESULT GLDevice::Draw(D3DPRIMITIVETYPE type, UINT primitive_count, const uint8_t *converted, UINT stride,
                       DWORD fvf)
{
    int count = VertexCount(type, primitive_count);
    if (count == 0)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    VertexLayout layout = DecodeFVF(fvf);
    ApplyPipeline(layout, converted, count, stride);
    // Pre-transformed vertices keep to the viewport's rectangle, as transformed ones do through
    // the viewport itself.
    bool limit = layout.rhw && (m_viewport.X != 0 || m_viewport.Y != 0 || m_viewport.Width != m_bb_width ||
                                m_viewport.Height != m_bb_height);
    if (limit)
    {
        LONG l = m_viewport.X, t = m_viewport.Y;
        LONG r = l + m_viewport.Width, b = t + m_viewport.Height;
        if (m_rs[D3DRS_SCISSORTESTENABLE])
        {
            l = std::max(l, m_scissor.left), t = std::max(t, m_scissor.top);
            r = std::min(r, m_scissor.right), b = std::min(b, m_scissor.bottom);
        }
        glEnable(GL_SCISSOR_TEST);
        ScissorTo(l, t, r, b);
    }
    if (m_blend_as_opaque)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDrawArrays(GLPrimitive(type), 0, count);
    if (m_blend_as_opaque)
    {
        glDisable(GL_BLEND);
        glBlendFunc(GLBlend(m_rs[D3DRS_SRCBLEND]), GLBlend(m_rs[D3DRS_DESTBLEND]));
    }
    if (limit)
        RestoreScissor();
    return D3D_OK;
}

HRESULT GLDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT start_vertex, UINT primitive_count)
{
    if (!m_stream || m_fvf == 0 || m_stream_stride == 0)
        return D3DERR_INVALIDCALL;
    VertexLayout layout = DecodeFVF(m_fvf);
    int count = VertexCount(type, primitive_count);
    size_t first = m_stream_offset + static_cast<size_t>(start_vertex) * m_stream_stride;
    if (count == 0 || layout.size > static_cast<int>(m_stream_stride) ||
        first + static_cast<size_t>(count - 1) * m_stream_stride + layout.size > m_stream->Size())
        return D3DERR_INVALIDCALL;
    const uint8_t *data = m_stream->ConvertedFor(m_fvf, m_stream_stride);
    // The record keeps its own copy of the vertices, whole strides (the last one filled up).
    const size_t size = static_cast<size_t>(count) * m_stream_stride;
    const size_t have = std::min<size_t>(size, m_stream->Size() - first);
    const size_t at = m_frame.size();
    Record(OP_DRAW, type, primitive_count, m_stream_stride, m_fvf, static_cast<uint64_t>(size));
    AlignRecord();
    const size_t vertices_at = m_frame.size();
    PutBytes(data + first, have);
    m_frame.resize(m_frame.size() + (size - have), 0);
    PutDrawMark(at, vertices_at, DrawBox(m_fvf, m_frame.data() + vertices_at, count, m_stream_stride));
    return D3D_OK;
}

HRESULT GLDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitive_count, const void *vertices,
                                  UINT stride)
{
    VertexLayout layout = DecodeFVF(m_fvf);
    int count = VertexCount(type, primitive_count);
    if (!vertices || count == 0 || m_fvf == 0 || layout.size > static_cast<int>(stride))
        return D3DERR_INVALIDCALL;
    // Drawing from caller memory drops the stream binding.
    m_stream = nullptr;
    const size_t size = static_cast<size_t>(count) * stride;
    const size_t op_at = m_frame.size();
    Record(OP_DRAW, type, primitive_count, stride, m_fvf, static_cast<uint64_t>(size));
    AlignRecord();
    const size_t at = m_frame.size();
    PutBytes(vertices, size);
    if (layout.diffuse)
        SwapColourBytes(m_frame.data() + at, count, stride, layout.diffuse_offset);
    if (layout.specular)
        SwapColourBytes(m_frame.data() + at, count, stride, layout.specular_offset);
    PutDrawMark(op_at, at, DrawBox(m_fvf, m_frame.data() + at, count, stride));
    return D3D_OK;
}

// --- Drawing only what changed ---

bool GLDevice::KeepUntilSent(Texture *t)
{
    if (m_sent >= m_frame.size())
        return false;
    for (DWORD s = 0; s < MAX_STAGES; s++)
        if (m_calls.textures[s] == t)
        {
            m_calls.textures[s] = nullptr;
            Record(OP_TEXTURE, s, static_cast<Texture *>(nullptr));
            PutTextureIdentity(nullptr);
        }
    // No recorded draw that is not sent yet uses it: it goes now (each stage the record binds it
    // to is bound to another texture, or to none just above, before anything is drawn there).
    if (t->m_recorded_in != m_record_part)
        return false;
    m_kept.push_back(t);
    return true;
}

void GLDevice::FreeKept()
{
    std::vector<Texture *> kept;
    kept.swap(m_kept);
    for (Texture *t : kept)
        delete t;
}

void GLDevice::PutMark(const void *op_bytes, size_t op_size, RECT box, bool with_state, const void *tail,
                       size_t tail_size)
{
    if (!with_state)
    {
        Hash128 h;
        h.Add(op_bytes, op_size);
        h.Add(&m_calls.viewport, sizeof(m_calls.viewport));
        const bool cut = m_calls.rs[D3DRS_SCISSORTESTENABLE] != 0;
        h.Word(cut);
        if (cut)
            h.Add(&m_calls.scissor, sizeof(m_calls.scissor));
        m_marks.push_back({h.a, h.b, box});
        return;
    }
    if (!m_state_hashed)
        HashCallState();
    Hash128 h;
    h.Word(m_state_a);
    h.Word(m_state_b);
    for (Texture *t : m_calls.textures)
    {
        h.Word(t ? t->m_serial : 0);
        h.Word(t ? t->m_version : 0);
        if (t)
            t->m_recorded_in = m_record_part;
    }
    h.Add(op_bytes, op_size);
    if (tail_size)
        h.Add(tail, tail_size);
    m_marks.push_back({h.a, h.b, box});
}

void GLDevice::HashCallState()
{
    // Everything a call's pixels depend on besides its own bytes: the state as the calls set it
    // (textures by identity, in the mark itself, not by address). Its hash is the sum of the
    // hashes of its pieces, each of its place and bytes; a state set between two draws changes
    // one piece or a few, and only those are hashed again.
    const uint8_t *state = reinterpret_cast<const uint8_t *>(&m_calls);
    for (size_t p = 0; p < STATE_PIECES; p++)
    {
        const size_t at = StatePieceStart(p), size = StatePieceEnd(p) - at;
        if (m_state_pieces_hashed && std::memcmp(state + at, m_state_hashed_bytes + at, size) == 0)
            continue;
        Hash128 h;
        h.Word(p);
        h.Add(state + at, size);
        m_state_a += h.a - m_piece_a[p];
        m_state_b += h.b - m_piece_b[p];
        m_piece_a[p] = h.a, m_piece_b[p] = h.b;
        std::memcpy(m_state_hashed_bytes + at, state + at, size);
    }
    m_state_pieces_hashed = true;
    m_state_hashed = true;
}

void GLDevice::PutDrawMark(size_t op_at, size_t vertices_at, RECT box)
{
    // The header ends where the padding starts: the draw's op and its five fields.
    const size_t header =
        sizeof(uint32_t) + sizeof(D3DPRIMITIVETYPE) + 2 * sizeof(UINT) + sizeof(DWORD) + sizeof(uint64_t);
    PutMark(m_frame.data() + op_at, header, box, true, m_frame.data() + vertices_at,
            m_frame.size() - vertices_at);
}

RECT GLDevice::ClipToTarget(RECT box, bool viewport_and_scissor) const
{
    if (viewport_and_scissor)
    {
        const D3DVIEWPORT9 &v = m_calls.viewport;
        box = BoxCut(box, {static_cast<LONG>(v.X), static_cast<LONG>(v.Y), static_cast<LONG>(v.X + v.Width),
                           static_cast<LONG>(v.Y + v.Height)});
        if (m_calls.rs[D3DRS_SCISSORTESTENABLE])
            box = BoxCut(box, m_calls.scissor);
    }
    box = BoxCut(box, {0, 0, static_cast<LONG>(m_bb_width), static_cast<LONG>(m_bb_height)});
    if (BoxEmpty(box))
        return {0, 0, 0, 0};
    return box;
}

bool GLDevice::FullTarget(DWORD count, const D3DRECT *rects) const
{
    const RECT all{0, 0, static_cast<LONG>(m_bb_width), static_cast<LONG>(m_bb_height)};
    auto covers = [&](const RECT &r)
    { return r.left <= 0 && r.top <= 0 && r.right >= all.right && r.bottom >= all.bottom; };
    const D3DVIEWPORT9 &v = m_calls.viewport;
    if (!covers({static_cast<LONG>(v.X), static_cast<LONG>(v.Y), static_cast<LONG>(v.X + v.Width),
                 static_cast<LONG>(v.Y + v.Height)}))
        return false;
    if (m_calls.rs[D3DRS_SCISSORTESTENABLE] && !covers(m_calls.scissor))
        return false;
    if (count == 0)
        return true;
    for (DWORD i = 0; i < count; i++)
        if (covers({rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2}))
            return true;
    return false;
}

RECT GLDevice::DrawBox(DWORD fvf, const uint8_t *vertices, int count, UINT stride) const
{
    const VertexLayout layout = DecodeFVF(fvf);
    const D3DVIEWPORT9 &v = m_calls.viewport;
    const RECT whole{static_cast<LONG>(v.X), static_cast<LONG>(v.Y), static_cast<LONG>(v.X + v.Width),
                     static_cast<LONG>(v.Y + v.Height)};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    D3DXMATRIX m;
    if (!layout.rhw)
    {
        D3DXMATRIX wv;
        D3DXMatrixMultiply(&wv, static_cast<const D3DXMATRIX *>(&m_calls.world),
                           static_cast<const D3DXMATRIX *>(&m_calls.view));
        D3DXMatrixMultiply(&m, &wv, static_cast<const D3DXMATRIX *>(&m_calls.proj));
    }
    for (int i = 0; i < count; i++)
    {
        float p[3];
        std::memcpy(p, vertices + static_cast<size_t>(i) * stride + layout.pos_offset, sizeof(p));
        float sx, sy;
        if (layout.rhw)
            sx = p[0], sy = p[1];
        else
        {
            const float cx = p[0] * m._11 + p[1] * m._21 + p[2] * m._31 + m._41;
            const float cy = p[0] * m._12 + p[1] * m._22 + p[2] * m._32 + m._42;
            const float cw = p[0] * m._14 + p[1] * m._24 + p[2] * m._34 + m._44;
            // A vertex at or behind the eye: its triangles, cut at the near plane, can reach any
            // part of the viewport.
            if (!(cw > 1e-6f))
                return ClipToTarget(whole, true);
            sx = v.X + (cx / cw + 1.0f) * 0.5f * v.Width;
            sy = v.Y + (1.0f - cy / cw) * 0.5f * v.Height;
        }
        if (!std::isfinite(sx) || !std::isfinite(sy))
            return ClipToTarget(whole, true);
        x0 = std::min(x0, sx), y0 = std::min(y0, sy), x1 = std::max(x1, sx), y1 = std::max(y1, sy);
    }
    if (count <= 0)
        return {0, 0, 0, 0};
    // Two pixels of margin: pixel centres, the half-pixel shift, lines and points.
    const float limit = 1e7f;
    x0 = std::max(-limit, x0), y0 = std::max(-limit, y0), x1 = std::min(limit, x1), y1 = std::min(limit, y1);
    RECT box{static_cast<LONG>(std::floor(x0)) - 2, static_cast<LONG>(std::floor(y0)) - 2,
             static_cast<LONG>(std::ceil(x1)) + 3, static_cast<LONG>(std::ceil(y1)) + 3};
    return ClipToTarget(box, true);
}

bool GLDevice::FindDamage(std::vector<RECT> *damage, size_t *common) const
{
    damage->clear();
    const std::vector<Mark> &A = m_last_marks, &B = m_marks;
    auto same = [](const Mark &x, const Mark &y) { return x.a == y.a && x.b == y.b; };
    const int N = static_cast<int>(A.size()), M = static_cast<int>(B.size());
    std::vector<char> keep_a(N, 0), keep_b(M, 0);
    int pre = 0;
    while (pre < N && pre < M && same(A[pre], B[pre]))
        keep_a[pre] = keep_b[pre] = 1, pre++;
    *common = static_cast<size_t>(pre);
    int suf = 0;
    while (suf < N - pre && suf < M - pre && same(A[N - 1 - suf], B[M - 1 - suf]))
        keep_a[N - 1 - suf] = keep_b[M - 1 - suf] = 1, suf++;
    // The calls between: the shortest list of changes that turns the one into the other (each
    // change a call left out or put in), found along the diagonals of the edit graph.
    const int n = N - pre - suf, m = M - pre - suf;
    if (n > 0 && m > 0)
    {
        const int max_d = std::min(n + m, 256);
        const int off = max_d + 1;
        std::vector<int> V(2 * max_d + 3, 0);
        std::vector<std::vector<int>> trace;
        int found = -1;
        for (int d = 0; d <= max_d && found < 0; d++)
        {
            trace.push_back(V);
            for (int k = -d; k <= d; k += 2)
            {
                int x = (k == -d || (k != d && V[off + k - 1] < V[off + k + 1])) ? V[off + k + 1]
                                                                                 : V[off + k - 1] + 1;
                int y = x - k;
                while (x < n && y < m && same(A[pre + x], B[pre + y]))
                    x++, y++;
                V[off + k] = x;
                if (x >= n && y >= m)
                {
                    found = d;
                    break;
                }
            }
        }
        if (found < 0)
            return false;
        int x = n, y = m;
        for (int d = found; d > 0; d--)
        {
            const std::vector<int> &P = trace[d];
            const int k = x - y;
            const int prev_k = (k == -d || (k != d && P[off + k - 1] < P[off + k + 1])) ? k + 1 : k - 1;
            const int prev_x = P[off + prev_k], prev_y = prev_x - prev_k;
            while (x > prev_x && y > prev_y)
                x--, y--, keep_a[pre + x] = keep_b[pre + y] = 1;
            x = prev_x, y = prev_y;
        }
        while (x > 0 && y > 0)
            x--, y--, keep_a[pre + x] = keep_b[pre + y] = 1;
    }
    std::vector<RECT> boxes;
    for (int i = 0; i < N; i++)
        if (!keep_a[i] && !BoxEmpty(A[i].box))
            boxes.push_back(A[i].box);
    for (int i = 0; i < M; i++)
        if (!keep_b[i] && !BoxEmpty(B[i].box))
            boxes.push_back(B[i].box);
    // A kept still picture drawn again in the boxes is then this frame's first calls, as many as
    // it held: a call alike in both frames that calls left out or put in before it move across
    // that count is in the one picture and not in the other, and is drawn again in its box too
    // (the calls of the common start are pairs of the same place).
    const int still = static_cast<int>(m_still_marks.size());
    for (int ia = pre, ib = pre; still > 0 && (ia < still || ib < still); ia++, ib++)
    {
        while (ia < N && !keep_a[ia])
            ia++;
        while (ib < M && !keep_b[ib])
            ib++;
        if (ia >= N || ib >= M)
            break;
        if ((ia < still) != (ib < still) && !BoxEmpty(B[ib].box))
            boxes.push_back(B[ib].box);
    }
    // Boxes that meet (or nearly) become one, until they are apart; then the pair that grows least
    // is joined until a few are left. Apart, each pixel is drawn within one box only.
    auto join_meeting = [&]()
    {
        for (bool joined = true; joined;)
        {
            joined = false;
            for (size_t i = 0; i < boxes.size() && !joined; i++)
                for (size_t j = i + 1; j < boxes.size() && !joined; j++)
                {
                    const RECT u = BoxJoin(boxes[i], boxes[j]);
                    if (BoxesMeet(boxes[i], boxes[j]) ||
                        BoxArea(u) <= BoxArea(boxes[i]) + BoxArea(boxes[j]) + 4096)
                    {
                        boxes[i] = u;
                        boxes.erase(boxes.begin() + static_cast<long>(j));
                        joined = true;
                    }
                }
        }
    };
    join_meeting();
    while (boxes.size() > 6)
    {
        size_t bi = 0, bj = 1;
        long long best = -1;
        for (size_t i = 0; i < boxes.size(); i++)
            for (size_t j = i + 1; j < boxes.size(); j++)
            {
                const long long grow =
                    BoxArea(BoxJoin(boxes[i], boxes[j])) - BoxArea(boxes[i]) - BoxArea(boxes[j]);
                if (best < 0 || grow < best)
                    best = grow, bi = i, bj = j;
            }
        boxes[bi] = BoxJoin(boxes[bi], boxes[bj]);
        boxes.erase(boxes.begin() + static_cast<long>(bj));
        join_meeting();
    }
    long long area = 0;
    for (const RECT &b : boxes)
        area += BoxArea(b);
    // Most of the picture changed: drawing it whole costs no more.
    if (area * 5 > static_cast<long long>(m_bb_width) * m_bb_height * 3)
        return false;
    *damage = boxes;
    return true;
}

void GLDevice::ScissorTo(LONG l, LONG t, LONG r, LONG b)
{
    if (m_damage_on)
    {
        l = std::max(l, m_damage_box.left), t = std::max(t, m_damage_box.top);
        r = std::min(r, m_damage_box.right), b = std::min(b, m_damage_box.bottom);
    }
    glScissor(l, static_cast<GLint>(m_bb_height) - b, std::max<LONG>(0, r - l), std::max<LONG>(0, b - t));
}

void GLDevice::RestoreScissor()
{
    if (m_damage_on)
    {
        glEnable(GL_SCISSOR_TEST);
        if (m_rs[D3DRS_SCISSORTESTENABLE])
            ScissorTo(m_scissor.left, m_scissor.top, m_scissor.right, m_scissor.bottom);
        else
            ScissorTo(0, 0, static_cast<LONG>(m_bb_width), static_cast<LONG>(m_bb_height));
        return;
    }
    ScissorTo(m_scissor.left, m_scissor.top, m_scissor.right, m_scissor.bottom);
    m_rs[D3DRS_SCISSORTESTENABLE] ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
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
    glDepthMask(m_rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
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
        m_check_partial = false;
        return;
    }
    if (m_check_partial && !MakeCanvas(&m_check_canvas, m_samples))
        m_check_partial = false;
    BindCanvas(m_canvas);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    m_canvas_holds_last = false;
    m_back_holds_canvas = false;
    FindCopySubBuffer();
}

void GLDevice::FreeCanvases()
{
    if (!m_canvas.fbo)
        return;
    MakeCurrent();
    m_picture.Close();
    m_fb.BindFramebuffer(GL_FRAMEBUFFER, 0);
    FreeCanvas(&m_canvas);
    FreeCanvas(&m_check_canvas);
    FreeCanvas(&m_resolved);
    FreeCanvas(&m_still);
    DropStill();
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    m_canvas_holds_last = false;
}

void GLDevice::BindCanvas(const Canvas &c)
{
    m_fb.BindFramebuffer(GL_FRAMEBUFFER, c.fbo);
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

bool GLDevice::StillHolds() const
{
    const size_t n = m_still_marks.size();
    if (n == 0 || n > m_marks.size())
        return false;
    for (size_t i = 0; i < n; i++)
        if (m_marks[i].a != m_still_marks[i].a || m_marks[i].b != m_still_marks[i].b)
            return false;
    return true;
}

size_t GLDevice::LeadingCallsAlike() const
{
    const size_t n = std::min(m_marks.size(), m_last_marks.size());
    size_t i = 0;
    while (i < n && m_marks[i].a == m_last_marks[i].a && m_marks[i].b == m_last_marks[i].b)
        i++;
    return i;
}

void GLDevice::MakeStill(size_t calls)
{
    DropStill();
    if (!m_still.fbo && !MakeCanvas(&m_still, 0, false))
        return;
    // The canvas starts without depth: it gets one only if those calls need it.
    FreeCanvasDepth(&m_still);
    DrawStill(calls, false);
}

bool GLDevice::DrawStill(size_t calls, bool in_boxes)
{
    // The frame's first calls into the still canvas (in full, or in the damaged boxes); then the
    // frame is sent as usual, from the state it started with.
    LendCanvasDepth(&m_still);
    m_still_failed = false;
    SentState start;
    SaveSentState(&start);
    BindCanvas(m_still);
    m_sent = m_ops_start;
    m_mark_at = 0;
    m_still_until = calls;
    m_refreshing_still = in_boxes;
    const bool in_part = m_sending_in_part;
    m_sending_in_part = in_boxes;
    SendRecordedCalls();
    m_sending_in_part = in_part;
    m_refreshing_still = false;
    m_still_until = SIZE_MAX;
    RestoreSentState(start);
    BindCanvas(m_canvas);
    m_sent = m_ops_start;
    m_mark_at = 0;
    m_frame_sent = false;
    if (m_still_failed)
        return false;
    m_still_marks.assign(m_marks.begin(), m_marks.begin() + static_cast<long>(calls));
    return true;
}

bool GLDevice::StillHeldLast() const
{
    const size_t n = m_still_marks.size();
    if (n == 0 || n > m_last_marks.size() || n > m_marks.size())
        return false;
    for (size_t i = 0; i < n; i++)
        if (m_last_marks[i].a != m_still_marks[i].a || m_last_marks[i].b != m_still_marks[i].b)
            return false;
    return true;
}

bool GLDevice::RefreshStill()
{
    if (DrawStill(m_still_marks.size(), true))
        return true;
    DropStill();
    return false;
}

void GLDevice::DropStill()
{
    m_still_marks.clear();
    m_still_wanted = 0;
    m_still_run = 0;
}

void GLDevice::CheckPartialFrame(const SentState &start, const std::vector<RECT> &damage)
{
    RestoreSentState(start);
    BindCanvas(m_check_canvas);
    m_sent = m_ops_start;
    m_mark_at = 0;
    SendRecordedCalls();
    const size_t size = static_cast<size_t>(m_bb_width) * m_bb_height * 4;
    std::vector<uint8_t> drawn(size), whole(size);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    ReadCanvas(m_check_canvas, whole.data());
    ReadCanvas(m_canvas, drawn.data());
    m_frames_checked++;
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < size; i += 4)
        if (std::memcmp(&drawn[i], &whole[i], 3) != 0 && differing++ == 0)
            first = i / 4;
    if (differing == 0)
        return;
    m_frames_differing++;
    const unsigned fx = static_cast<unsigned>(first % m_bb_width);
    const unsigned fy = m_bb_height - 1 - static_cast<unsigned>(first / m_bb_width);
    std::fprintf(stderr,
                 "A frame drawn in part differs from the whole frame at %zu pixels, the first at (%u, %u);"
                 " damaged:",
                 differing, fx, fy);
    for (const RECT &r : damage)
        std::fprintf(stderr, " %ldx%ld+%ld+%ld", static_cast<long>(r.right - r.left),
                     static_cast<long>(r.bottom - r.top), static_cast<long>(r.left),
                     static_cast<long>(r.top));
    std::fprintf(stderr, "\n");
}

} // namespace

int D3D9BytesPerPixel(D3DFORMAT format)
{
    switch (format)
    {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            return 4;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_X4R4G4B4:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_A8L8:
            return 2;
        case D3DFMT_A8:
        case D3DFMT_L8:
            return 1;
        default:
            return 0;
    }
}

bool D3D9TexturesShareStorage(IDirect3DTexture9 *a, IDirect3DTexture9 *b)
{
    const Texture *x = dynamic_cast<Texture *>(a), *y = dynamic_cast<Texture *>(b);
    return x && y && x != y && x->m_storage_made && y->m_storage_made && x->m_name == y->m_name;
}

bool D3D9TextureHeldGrey(IDirect3DTexture9 *texture)
{
    const Texture *t = dynamic_cast<Texture *>(texture);
    return t && t->m_storage_made && t->m_grey;
}

size_t D3D9GetTexturePixelBytesHeld()
{
    return g_texture_pixel_bytes;
}

bool D3D9TextureSharePixels(IDirect3DTexture9 *texture, std::shared_ptr<const uint8_t> pixels, uint64_t picture)
{
    Texture *t = dynamic_cast<Texture *>(texture);
    if (!t || !pixels || t->m_bpp != 4 || t->m_keep_pixels || t->m_locked || t->m_storage_made ||
        t->m_drawn || !t->m_pixels.empty())
        return false;
    t->SharePixels(std::move(pixels), picture);
    return true;
}

void D3D9TextureMarkOpaque(IDirect3DTexture9 *texture)
{
    if (Texture *t = dynamic_cast<Texture *>(texture); t && !t->m_locked)
        t->m_opaque = true;
}

bool D3D9GetFrameCounts(IDirect3DDevice9 *device, unsigned *drawn, unsigned *skipped)
{
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    if (!d || !drawn || !skipped)
        return false;
    d->CountFrames(drawn, skipped);
    return true;
}

bool D3D9GetPartialFrameCount(IDirect3DDevice9 *device, unsigned *partial)
{
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    if (!d || !partial)
        return false;
    *partial = d->PartialFrames();
    return true;
}

bool D3D9GetHandOverCount(IDirect3DDevice9 *device, unsigned *hand_overs)
{
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    if (!d || !hand_overs)
        return false;
    *hand_overs = d->HandOvers();
    return true;
}

bool D3D9GetStillFrameCount(IDirect3DDevice9 *device, unsigned *from_still)
{
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    if (!d || !from_still)
        return false;
    *from_still = d->StillFrames();
    return true;
}

bool D3D9GetFrameBufferCounts(IDirect3DDevice9 *device, unsigned *colour, unsigned *depth)
{
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    if (!d || !colour || !depth)
        return false;
    d->CountFrameBuffers(colour, depth);
    return true;
}

namespace
{

// The context a device's window gets, made early when the multisample levels were asked before
// the device (the levels are the context's): the device made next on that window takes it.
SDL_GLContext g_early_context = nullptr;
Uint32 g_early_window = 0;

SDL_GLContext MakeDeviceContext(SDL_Window *window)
{
    Win32UseTwoDrawingThreads();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    return SDL_GL_CreateContext(window);
}

// The context for a device on the window: the one made early for it, else a new one.
SDL_GLContext TakeDeviceContext(SDL_Window *window)
{
    if (g_early_context)
    {
        SDL_GLContext early = g_early_context;
        const bool ours = g_early_window == SDL_GetWindowID(window);
        g_early_context = nullptr;
        g_early_window = 0;
        if (ours)
            return early;
        SDL_GL_DeleteContext(early);
    }
    return MakeDeviceContext(window);
}

// The OpenGL window a device will be made on: the first window of this process made for OpenGL
// (SDL numbers its windows from 1 up as they are made).
SDL_Window *DeviceWindowToBe()
{
    for (Uint32 id = 1; id < 1024; id++)
        if (SDL_Window *w = SDL_GetWindowFromID(id); w && (SDL_GetWindowFlags(w) & SDL_WINDOW_OPENGL))
            return w;
    return nullptr;
}

} // namespace

HRESULT D3D9CreateGLDevice(IDirect3D9 *d3d, SDL_Window *window, const D3DPRESENT_PARAMETERS *params,
                           D3DPRESENT_PARAMETERS *actual, IDirect3DDevice9 **out)
{
    *actual = *params;
    if (!params->Windowed)
    {
        // A fullscreen device takes the display mode of its back buffer.
        SDL_DisplayMode want{}, got{};
        want.w = params->BackBufferWidth;
        want.h = params->BackBufferHeight;
        want.refresh_rate = params->FullScreen_RefreshRateInHz;
        int display = SDL_GetWindowDisplayIndex(window);
        if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &want, &got))
            SDL_SetWindowDisplayMode(window, &got);
        if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) &&
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
            return D3DERR_NOTAVAILABLE;
    }
    SDL_GLContext context = TakeDeviceContext(window);
    if (!context)
        return D3DERR_NOTAVAILABLE;
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(params->PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (w <= 0 || h <= 0)
    {
        SDL_GL_DeleteContext(context);
        return D3DERR_INVALIDCALL;
    }
    // The back buffer is the window's drawable.
    actual->BackBufferWidth = w;
    actual->BackBufferHeight = h;

    if (actual->BackBufferFormat == D3DFMT_UNKNOWN)
        actual->BackBufferFormat = D3DFMT_X8R8G8B8;
    if (actual->BackBufferCount == 0)
        actual->BackBufferCount = 1;
    GLDevice *device = new GLDevice(d3d, window, context, *actual);
    // The window holds colour only: depth and stencil are the canvas's, so a device that cannot
    // make one cannot draw.
    if (!device->HasCanvas() || (params->MultiSampleType != D3DMULTISAMPLE_NONE &&
                                 !device->StartMultisampling(params->MultiSampleType)))
    {
        device->Release();
        return D3DERR_NOTAVAILABLE;
    }
    *out = device;
    return D3D_OK;
}

namespace
{

// The sample counts of 2 and above that the current context's framebuffers offer for both the
// canvas's colour and its depth and stencil: what glGetInternalformativ lists, else the powers of
// two up to GL_MAX_SAMPLES. A device checks that it got exactly the count asked for.
std::vector<int> SampleCountsOfCurrentContext()
{
    std::vector<int> counts;
    if (!SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object") ||
        !SDL_GL_GetProcAddress("glRenderbufferStorageMultisample"))
        return counts;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    glGetError();
    using FormatQuery = void(APIENTRY *)(GLenum, GLenum, GLenum, GLsizei, GLint *);
    auto query = reinterpret_cast<FormatQuery>(SDL_GL_GetProcAddress("glGetInternalformativ"));
    auto listed = [&](GLenum format)
    {
        std::vector<int> list;
        GLint n = 0;
        query(GL_RENDERBUFFER, format, GL_NUM_SAMPLE_COUNTS, 1, &n);
        if (glGetError() != GL_NO_ERROR || n <= 0)
            return list;
        std::vector<GLint> got(static_cast<size_t>(n), 0);
        query(GL_RENDERBUFFER, format, GL_SAMPLES, n, got.data());
        if (glGetError() != GL_NO_ERROR)
            return std::vector<int>{};
        for (GLint c : got)
            list.push_back(c);
        return list;
    };
    if (query && SDL_GL_ExtensionSupported("GL_ARB_internalformat_query"))
    {
        const std::vector<int> colour = listed(GL_RGBA8), depth = listed(GL_DEPTH24_STENCIL8);
        for (int c : colour)
            if (c >= 2 && c <= most && std::find(depth.begin(), depth.end(), c) != depth.end())
                counts.push_back(c);
        std::sort(counts.begin(), counts.end());
        return counts;
    }
    for (int c = 2; c <= 16 && c <= most; c *= 2)
        counts.push_back(c);
    return counts;
}

} // namespace

const std::vector<int> &D3D9GLSampleCounts()
{
    static std::vector<int> counts;
    static bool asked = false;
    if (asked)
        return counts;
    asked = true;
    // The levels are those of the context a device draws with: the current one; else the context
    // of the window a device will be made on, made now and kept for that device; else, with no
    // such window yet, one made for the question on a hidden window of its own.
    SDL_Window *window = nullptr, *was_window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = nullptr, was_context = SDL_GL_GetCurrentContext();
    if (!was_context)
    {
        if (SDL_Window *device_window = DeviceWindowToBe())
        {
            if (!g_early_context)
            {
                g_early_context = MakeDeviceContext(device_window);
                g_early_window = g_early_context ? SDL_GetWindowID(device_window) : 0;
            }
            if (g_early_context && SDL_GL_MakeCurrent(device_window, g_early_context) == 0)
            {
                counts = SampleCountsOfCurrentContext();
                return counts;
            }
        }
        window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window ? MakeDeviceContext(window) : nullptr;
        if (!context)
        {
            if (window)
                SDL_DestroyWindow(window);
            return counts;
        }
        SDL_GL_MakeCurrent(window, context);
    }
    counts = SampleCountsOfCurrentContext();
    if (context)
    {
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    }
    else if (was_context)
        SDL_GL_MakeCurrent(was_window, was_context);
    return counts;
}

void D3D9AllowWindowPicture(bool allowed)
{
    g_window_picture_allowed = allowed;
}

bool D3D9PresentsThroughWindowPicture(IDirect3DDevice9 *device)
{
    GLDevice *d = dynamic_cast<GLDevice *>(device);
    return d && d->PresentsThroughPicture();
}
