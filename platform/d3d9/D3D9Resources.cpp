// The device's resources: surfaces, textures and their storage, vertex buffers, queries.
// How the device's parts fit together: platform/d3d9/README.md.

#include "platform/d3d9/D3D9GLDevice.h"

namespace d3d9gl
{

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
    m_device->NoteTextureWritten(this);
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
    m_device->NoteTextureWritten(this);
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
    m_device->NoteTextureWritten(this);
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
    m_device->m_ff.bound_name[0] = m_name;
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

} // namespace d3d9gl

using namespace d3d9gl;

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
