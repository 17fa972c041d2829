#pragma once
// The device's resources: surfaces, textures with their storage in OpenGL, vertex buffers and
// queries (see platform/d3d9/README.md).

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3D9FixedFunction.h"
#include "platform/d3d9/D3D9Record.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace d3d9gl
{

class GLDevice;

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
    // The part of the device's record that last drew with it (GLDevice::m_rec.record_part): while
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

} // namespace d3d9gl
