/*
 * Holds one Direct3D 9 texture together with the quad that draws it. Loading, creating and
 * adopting end in DoFinaliseTextureCreation, which makes the quad, records size and format and
 * sets m_created; the positioning and drawing methods do nothing until then. Position,
 * coordinates, colour and normal are kept here as well as in the quad, because UpgradeQuad
 * replaces the quad when a colour or normal is first needed and has to set it up again. The pixel
 * methods lock level 0, work on its rows and, apart from the explicit lock calls, unlock it before
 * they return.
 */
#include "engine/dx9/EngTextureDX9.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/dx9/EngUtilsDX9.h"
#include "engine/graphics/EngTexture.h"
#include "engine/pc/EngWindow.h"
#include "platform/d3d9/D3DXTexture.h"

#include <algorithm>
#include <cstring>
#include <vector>

// --- Life cycle ---

EngTextureDX9::EngTextureDX9(EngTexture *owner) : m_owner(owner), m_quad(nullptr)
{
    m_texture = nullptr;
    // ClearDeviceState leaves this field alone, so the value outlives the loading of another
    // texture.
    m_draw_dir_3d = 0;
    ClearDeviceState();
}

EngTextureDX9::~EngTextureDX9()
{
    Release();
}

// Sets m_texture to null without releasing it and does not touch m_quad, so a texture that is
// still held must go through Release first.
void EngTextureDX9::ClearDeviceState()
{
    m_created = 0;
    m_rect = {0, 0, 0, 0};
    m_width = m_height = 0;
    m_auto_coords = 0;
    m_tex_left = m_tex_top = 0;
    m_tex_right = m_tex_bottom = 1;
    m_bit_depth = 0;
    m_has_alpha = 0;
    m_format = D3DFMT_UNKNOWN;
    m_texture = nullptr;
    m_quad_2d = m_quad_colour = m_quad_normal = 0;
    m_quad_layout = (_EngVertexBufferType)0;
    m_positioned_by_vectors = 0;
    m_vector_layout = 0;
    m_vector_a = m_vector_b = {0, 0, 0};
    m_colour[0] = m_colour[1] = m_colour[2] = m_colour[3] = 1;
    m_normal = {0, 0, -1};
}

// Gives up the quad and the texture but keeps size, format, position and colour; ClearDeviceState
// resets those before a new texture is made. Calling it twice does no more than calling it once.
void EngTextureDX9::Release()
{
    m_quad.Destroy();
    m_quad_colour = m_quad_normal = m_quad_2d = 0;
    m_quad_layout = (_EngVertexBufferType)0;
    // Once the device is gone the pointer is dropped without a call into the texture.
    if (m_texture && eng_dx9_device)
        m_texture->Release();
    m_texture = nullptr;
    m_created = 0;
}

void EngTextureDX9::GetTextureCoordinates(float out[4]) const
{
    out[0] = m_tex_left;
    out[1] = m_tex_top;
    out[2] = m_tex_right;
    out[3] = m_tex_bottom;
}

// Counts the bits a pixel takes up, not the ones in use: D3DFMT_X8R8G8B8 is 32 bits without alpha.
// An unknown format is reported and gives 0 bits and no alpha. has_alpha may be null.
int EngTextureDX9::GetBitdepthFromFormat(D3DFORMAT format, char *has_alpha)
{
    int bits = 0;
    char alpha = 0;
    switch (format)
    {
        case D3DFMT_R8G8B8:
            bits = 24;
            break;
        case D3DFMT_A8R8G8B8:
            bits = 32, alpha = 1;
            break;
        case D3DFMT_X8R8G8B8:
            bits = 32;
            break;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_X4R4G4B4:
            bits = 16;
            break;
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
            bits = 16, alpha = 1;
            break;
        // Counted as having alpha, which is why SetupAlphaChannel tests the format itself as well
        // as m_has_alpha.
        case D3DFMT_L8:
            bits = 8, alpha = 1;
            break;
        default:
            DebugError(ENG_FUNC, "Unrecognised format [%d]", (int)format);
            break;
    }
    if (has_alpha)
        *has_alpha = alpha;
    return bits;
}

// --- Loading and creating ---

bool EngTextureDX9::LoadFromFile(const char *file, char with_alpha, char alpha_type)
{
    return DoLoadFromFile(file, with_alpha, alpha_type);
}

// A texture that is already held is reported and replaced, not kept. The tests for the device and
// the file come before that, so a missing file leaves the old texture in place.
bool EngTextureDX9::DoLoadFromFile(const char *file, char with_alpha, char alpha_type)
{
    if (!eng_dx9_device)
        return false;
    if (!file || !file[0])
    {
        DebugError(ENG_FUNC, "No file specified");
        return false;
    }
    if (!EngFileExists(file, 0))
    {
        DebugError(ENG_FUNC, "File does not exist <%s>", file);
        return false;
    }
    if (m_texture)
    {
        DebugError(ENG_FUNC, "Texture already exists <%s>", file);
        Release();
    }
    ClearDeviceState();

    D3DFORMAT format = D3DFMT_UNKNOWN;
    // The format asked for depends on with_alpha. It is a request; what the texture really got is
    // read back from level 0 below.
    EngUtilsDX9_GetSupportedSurfaceFormat(&format, with_alpha);
    IDirect3DTexture9 *texture = nullptr;
    const bool mips = m_owner && m_owner->IsMipmapped();
    // A source read on the processor is a dynamic texture: the device keeps its pixels for the
    // locks that read them instead of giving them to OpenGL and reading them back.
    const DWORD usage = (mips ? D3DUSAGE_AUTOGENMIPMAP : 0) |
                        (m_owner && m_owner->IsReadOnProcessor() ? D3DUSAGE_DYNAMIC : 0);
    // A level count of 0 asks for the full mipmap chain and 1 for a single level. D3DX_DEFAULT
    // leaves the size to the loader, which may round it up to powers of two, so the texture can be
    // larger than the picture in the file.
    HRESULT hr = D3DXCreateTextureFromFileExA(eng_dx9_device, file, D3DX_DEFAULT, D3DX_DEFAULT, mips ? 0 : 1,
                                              usage, format, D3DPOOL_MANAGED,
                                              D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
    if (!EngUtilsDX9_CheckResult(ENG_FUNC, "D3DXCreateTextureFromFileExA", hr) || !texture)
    {
        DebugError(ENG_FUNC, "Could not load <%s>", file);
        if (texture)
            texture->Release();
        m_texture = nullptr;
        m_created = 0;
        return false;
    }
    m_texture = texture;
    D3DSURFACE_DESC desc;
    // A failed query does not fail the load: the size becomes 0 and the format unknown, for which
    // DoFinaliseTextureCreation skips the depth lookup and the coordinates run from 0 to 1.
    if (m_texture->GetLevelDesc(0, &desc) != D3D_OK)
    {
        desc.Width = desc.Height = 0;
        desc.Format = D3DFMT_UNKNOWN;
    }
    // On failure the texture has been released in there already, so nothing is left to free here.
    if (!DoFinaliseTextureCreation((int)desc.Width, (int)desc.Height, 0, desc.Format, 0))
        return false;
    // Types 2 and 9 leave the alpha as it was loaded. The pixels can be changed just after the
    // finalising step, since SetupAlphaChannel needs m_created, the size and the format. If it
    // fails, the texture stays loaded with its alpha as it was.
    if (with_alpha && alpha_type != 2 && alpha_type != 9 && !SetupAlphaChannel(alpha_type))
        DebugError(ENG_FUNC, "Warning - could not setup alpha channel");
    SetAutoTextureCoordinates();
    return true;
}

// w and h go in as the wished size and come back as the real one, so they must be variables the
// caller can spare. A null pointer or a size below 1 fails without a report. is_2d picks the kind
// of quad, which stays fixed for the life of the texture.
bool EngTextureDX9::DoCreateEmptyTexture(int *w, int *h, char with_alpha, char is_2d, char unused_1,
                                         char unused_2)
{
    if (!eng_dx9_device || !w || !h || *w <= 0 || *h <= 0)
        return false;
    if (m_texture)
    {
        DebugError(ENG_FUNC, "Texture already exists");
        Release();
    }
    ClearDeviceState();
    D3DFORMAT format = D3DFMT_UNKNOWN;
    EngUtilsDX9_GetSupportedSurfaceFormat(&format, with_alpha);
    IDirect3DTexture9 *texture = nullptr;
    const bool mips = m_owner && m_owner->IsMipmapped();
    HRESULT hr = D3DXCreateTexture(eng_dx9_device, (UINT)*w, (UINT)*h, mips ? 0 : 1,
                                   mips ? D3DUSAGE_AUTOGENMIPMAP : 0, format, D3DPOOL_MANAGED, &texture);
    if (!EngUtilsDX9_CheckResult(ENG_FUNC, "D3DXCreateTexture", hr) || !texture)
    {
        DebugError(ENG_FUNC, "Could not create texture");
        if (texture)
            texture->Release();
        return false;
    }
    m_texture = texture;
    D3DSURFACE_DESC desc;
    // The device may have adjusted size and format, so the real values replace the wished ones. If
    // the query fails, the wished ones are used.
    if (m_texture->GetLevelDesc(0, &desc) == D3D_OK)
    {
        *w = (int)desc.Width;
        *h = (int)desc.Height;
        format = desc.Format;
    }
    return DoFinaliseTextureCreation(*w, *h, 0, format, is_2d);
}

// A layout other than 0 means that a quad exists. A 2D quad has no way to carry colours or
// normals: TextureBufferSetColour and TextureBufferSetNormal return at once when m_quad_2d is set.
bool EngTextureDX9::TextureBufferCreate2D()
{
    if (m_quad_layout)
    {
        DebugError(ENG_FUNC, "Buffer already created");
        return false;
    }
    if (!eng_dx9_device || !m_quad.Create(EVBT_POS_TEX_2D, m_owner))
        return false;
    m_quad_layout = EVBT_POS_TEX_2D;
    m_quad_2d = 1;
    m_quad_colour = m_quad_normal = 0;
    return true;
}

// Starts with the smallest 3D layout, position and texture coordinates; colours and normals are
// added by UpgradeQuad when they are first set.
bool EngTextureDX9::TextureBufferCreate()
{
    if (m_quad_layout)
    {
        DebugError(ENG_FUNC, "Buffer already created");
        return false;
    }
    if (!eng_dx9_device || !m_quad.Create(EVBT_POS_TEX, m_owner))
        return false;
    m_quad_layout = EVBT_POS_TEX;
    m_quad_2d = m_quad_colour = m_quad_normal = 0;
    return true;
}

// The last step of loading, creating and adopting. m_texture must be set before the call. If the
// quad cannot be made, the texture is released too, so a failure leaves neither behind.
bool EngTextureDX9::DoFinaliseTextureCreation(int w, int h, int bit_depth, D3DFORMAT format, char is_2d)
{
    if (!m_texture)
    {
        DebugError(ENG_FUNC, "Invalid texture passed in");
        m_created = 0;
        return false;
    }
    // The quad draws through the owner's back end, which must see the texture while it is made.
    if (is_2d ? !TextureBufferCreate2D() : !TextureBufferCreate())
    {
        DebugError(ENG_FUNC,
                   is_2d ? "Could not create vertex buffers [2d]" : "Could not create vertex buffers");
        Release();
        return false;
    }
    m_width = w;
    m_height = h;
    m_format = format;
    m_bit_depth = bit_depth;
    // A bit depth of 0 means that it is to be worked out from the format, and m_has_alpha is
    // filled in on the same way. An unknown format leaves both at 0.
    if (bit_depth == 0 && format != D3DFMT_UNKNOWN)
        m_bit_depth = GetBitdepthFromFormat(format, &m_has_alpha);
    m_created = 1;
    SetAutoTextureCoordinates();
    return true;
}

// Takes over the caller's reference: no reference is added, and Release gives it back later, also
// when the finalising step fails. A texture whose level 0 cannot be described is not taken over
// and remains the caller's.
bool EngTextureDX9::AdoptTextureForTesting(IDirect3DTexture9 *texture, char is_2d)
{
    Release();
    ClearDeviceState();
    D3DSURFACE_DESC desc;
    if (!texture || texture->GetLevelDesc(0, &desc) != D3D_OK)
        return false;
    m_texture = texture;
    return DoFinaliseTextureCreation((int)desc.Width, (int)desc.Height, 0, desc.Format, is_2d);
}

// --- The quad ---

void EngTextureDX9::SetAutoTextureCoordinates()
{
    // The coordinates are moved in by half a texel so that they meet the centres of the edge
    // texels, and filtering does not mix in the opposite edge. A width of 256 gives 0.5 / 256 =
    // 0.00195 on the left and 0.99805 on the right. The values are just stored here; Draw passes
    // them to the quad while m_auto_coords is set.
    if (m_width > 0 && m_height > 0)
    {
        m_tex_left = 0.5f / (float)m_width;
        m_tex_top = 0.5f / (float)m_height;
        m_tex_right = 1.0f - 0.5f / (float)m_width;
        m_tex_bottom = 1.0f - 0.5f / (float)m_height;
        m_auto_coords = 1;
    }
    else
    {
        m_tex_left = m_tex_top = 0;
        m_tex_right = m_tex_bottom = 1;
        m_auto_coords = 0;
    }
}

// Uses the numbers as they are, without scaling. The rectangle is remembered so that UpgradeQuad
// can place a new quad the same way, and clearing m_positioned_by_vectors makes it the valid
// position.
void EngTextureDX9::PositionPure(float x, float y, float w, float h)
{
    if (!m_created)
        return;
    if (w <= 0 || h <= 0)
    {
        DebugError(ENG_FUNC, "Invalid sizes");
        return;
    }
    m_rect = {x, y, w, h};
    m_positioned_by_vectors = 0;
    m_quad.SetPositions(x, y, w, h);
}

void EngTextureDX9::PositionRatioed(float x, float y, float w, float h)
{
    // Shared by all textures, so the report appears at most ten times in a run even when a bad
    // size comes in every frame.
    static int reports = 0;
    if (!m_created)
        return;
    // Unlike PositionPure, this refuses just a size of 0; a negative width or height passes.
    if (w == 0 || h == 0)
    {
        if (reports < 10)
        {
            reports++;
            DebugError(ENG_FUNC, "Invalid sizes");
        }
        return;
    }
    // A 2D quad is scaled by the window ratios. A 3D quad is mapped from a 640 by 480 area onto -1
    // to 1: x 160, y 120, width 320 and height 240 become -0.5, -0.5, 1 and 1.
    if (m_quad_2d)
        m_rect = {x * eng_window_ratio_x, y * eng_window_ratio_y, w * eng_window_ratio_x,
                  h * eng_window_ratio_y};
    else
        m_rect = {x / 320.0f - 1.0f, y / 240.0f - 1.0f, w / 320.0f, h / 240.0f};
    m_positioned_by_vectors = 0;
    m_quad.SetPositions(m_rect.x, m_rect.y, m_rect.width, m_rect.height);
}

void EngTextureDX9::SetPositions3dVec3(char layout, _Vector3d *a, _Vector3d *b)
{
    if (!m_created || m_quad_2d || !a || !b)
        return;
    m_vector_layout = layout;
    // The vectors are copied, so the caller's may go away while UpgradeQuad can still place a new
    // quad by them.
    m_vector_a = *a;
    m_vector_b = *b;
    m_positioned_by_vectors = 1;
    m_quad.SetPositions3dVec3(layout, a, b);
}

void EngTextureDX9::SetTextureCoordinates(float left, float top, float right, float bottom)
{
    if (!m_created)
        return;
    m_tex_left = left;
    m_tex_top = top;
    m_tex_right = right;
    m_tex_bottom = bottom;
    // Without this, the next Draw would send the stored coordinates again as automatic ones. The
    // flag now says that the quad has them already.
    m_auto_coords = 0;
    if (m_quad_layout)
        m_quad.SetTextureCoordinates(left, top, right, bottom);
}

// A quad cannot change its layout, so it is destroyed and made anew, and the stored state is
// applied again. The result tells whether the new layout is in place; false can still mean that
// the texture draws as before with its old quad.
bool EngTextureDX9::UpgradeQuad(_EngVertexBufferType layout)
{
    const _EngVertexBufferType old_layout = m_quad_layout;
    m_quad.Destroy();
    m_quad_layout = (_EngVertexBufferType)0;
    if (!m_quad.Create(layout, m_owner))
    {
        // Put the old quad back so that the texture keeps drawing as before.
        if (m_quad.Create(old_layout, m_owner))
            m_quad_layout = old_layout;
        // Marks the upgrade as failed while m_quad_layout may hold the restored old layout. The
        // code below then still sets up the old quad, and the return value is false.
        layout = (_EngVertexBufferType)0;
    }
    else
        m_quad_layout = layout;
    if (!m_quad_layout)
        return false;
    // The kind of position set last wins. A rectangle with a width or height of 0 means that the
    // quad was not placed yet, so there is nothing to repeat.
    if (m_positioned_by_vectors)
        m_quad.SetPositions3dVec3(m_vector_layout, &m_vector_a, &m_vector_b);
    else if (m_rect.width != 0 && m_rect.height != 0)
        m_quad.SetPositions(m_rect.x, m_rect.y, m_rect.width, m_rect.height);
    // Coordinates still marked automatic are left out because Draw sends them before it draws.
    if (!m_auto_coords)
        m_quad.SetTextureCoordinates(m_tex_left, m_tex_top, m_tex_right, m_tex_bottom);
    // Both flags still describe the old quad, as the callers set the new one after this method
    // succeeds. So what the old quad had is repeated here, and the new colour or normal is written
    // by the caller.
    if (m_quad_normal)
        m_quad.SetNormal(m_normal.x, m_normal.y, m_normal.z);
    if (m_quad_colour)
        m_quad.SetColour(m_colour[0], m_colour[1], m_colour[2], m_colour[3]);
    return layout != 0;
}

void EngTextureDX9::TextureBufferSetColour(float r, float g, float b, float a, char force)
{
    if (!m_created || m_quad_2d || !m_quad_layout)
        return;
    if (!m_quad_colour)
    {
        // Plain white looks the same as no colour, so the larger layout is avoided until another
        // colour comes or force is set. Once the quad has colours, white is written like the rest.
        if (r == 1 && g == 1 && b == 1 && a == 1 && !force)
            return;
        // The new layout adds colour to what is there and keeps a normal. Setting a normal first
        // and a colour second goes from EVBT_POS_TEX over EVBT_POS_NORM_TEX to
        // EVBT_POS_NORM_COL_TEX; the other order ends at the same layout.
        _EngVertexBufferType target;
        if (m_quad_layout == EVBT_POS_TEX)
            target = EVBT_POS_COL_TEX;
        else if (m_quad_layout == EVBT_POS_NORM_TEX)
            target = EVBT_POS_NORM_COL_TEX;
        else
            return;
        if (!UpgradeQuad(target))
            return;
        // Set after the upgrade, which reads this flag to decide whether an old colour has to be
        // repeated.
        m_quad_colour = 1;
    }
    m_colour[0] = r;
    m_colour[1] = g;
    m_colour[2] = b;
    m_colour[3] = a;
    m_quad.SetColour(r, g, b, a);
}

void EngTextureDX9::TextureBufferSetNormal(float x, float y, float z)
{
    if (!m_created || m_quad_2d || !m_quad_layout)
        return;
    // The counterpart of the colour upgrade, but without a shortcut for the default: the first
    // normal leads to a new quad whatever its value.
    if (!m_quad_normal)
    {
        _EngVertexBufferType target;
        if (m_quad_layout == EVBT_POS_TEX)
            target = EVBT_POS_NORM_TEX;
        else if (m_quad_layout == EVBT_POS_COL_TEX)
            target = EVBT_POS_NORM_COL_TEX;
        else
        {
            DebugErrorCode(ENG_FUNC, 'IERR');
            return;
        }
        if (!UpgradeQuad(target))
            return;
        m_quad_normal = 1;
    }
    m_normal = {x, y, z};
    m_quad.SetNormal(x, y, z);
}

void EngTextureDX9::Draw()
{
    if (!m_created)
        return;
    // Automatic coordinates reach the quad at the first drawing after they were worked out.
    // Clearing the flag spares the later calls the same work.
    if (m_auto_coords)
    {
        m_quad.SetTextureCoordinates(m_tex_left, m_tex_top, m_tex_right, m_tex_bottom);
        m_auto_coords = 0;
    }
    if (m_texture && eng_dx9_device)
        m_quad.Draw();
}

void EngTextureDX9::DrawWithCorners(_EngTextureCornersInfo *corners)
{
    if (!m_created || !corners)
        return;
    // Corner colours need a quad that carries colour. force is set because plain white would
    // otherwise not cause the upgrade.
    if (!m_quad_colour)
        TextureBufferSetColour(1, 1, 1, 1, 1);
    // The colour is still missing if the upgrade failed or the quad is 2D; in both cases nothing
    // is drawn.
    if (!m_quad_colour)
        return;
    if (m_texture && eng_dx9_device)
        m_quad.SetupCornersAndDraw(corners);
}

bool EngTextureDX9::SetDx9D3dDeviceTextureToTexture()
{
    if (!m_created || !eng_dx9_device)
        return false;
    return EngUtilsDX9_CheckResult(ENG_FUNC, "SetTexture", eng_dx9_device->SetTexture(0, m_texture));
}

void EngTextureDX9::Set3dDrawDir(char dir)
{
    if (dir == 1)
        DebugError(ENG_FUNC, "Not implemented yet");
    m_draw_dir_3d = dir;
}

// --- 16-bit pixels ---

bool EngTextureDX9_GetColPartsFromBit16(_EngTextureBit16 *pixel, D3DFORMAT format, unsigned char *r,
                                        unsigned char *g, unsigned char *b, unsigned char *a)
{
    // The two bytes are joined low byte first, as they lie in memory. The parts come out in the
    // upper bits of a byte with the lower ones 0, so white in D3DFMT_R5G6B5 reads as 248, 252,
    // 248. For another format the outputs are not written.
    const unsigned v = (unsigned)pixel->high << 8 | pixel->low;
    switch (format)
    {
        case D3DFMT_R5G6B5:
            *a = 255;
            *r = (unsigned char)(pixel->high & 0xF8);
            *g = (unsigned char)(((v >> 5) & 63) << 2);
            *b = (unsigned char)((v & 31) << 3);
            return true;
        // The top bit gives an alpha of 255 or 0. For the X format this is the unused bit, so its
        // alpha says nothing about the picture.
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
            *a = (v & 0x8000) ? 255 : 0;
            *r = (unsigned char)(((v >> 10) & 31) << 3);
            *g = (unsigned char)(((v >> 5) & 31) << 3);
            *b = (unsigned char)((v & 31) << 3);
            return true;
        case D3DFMT_X4R4G4B4:
        case D3DFMT_A4R4G4B4:
        {
            // Spreads 4 bits over a byte so that 0 stays 0 and 15 becomes 255: 1 gives 31 and 8
            // gives 143. Shifting the result right by 4 gives the same 4 bits back, which makes
            // reading and writing a pixel lossless.
            auto expand = [](unsigned nibble)
            {
                unsigned c = nibble << 4;
                return (unsigned char)(c ? c + 15 : 0);
            };
            *a = expand((v >> 12) & 15);
            *r = expand((v >> 8) & 15);
            *g = expand((v >> 4) & 15);
            *b = expand(v & 15);
            return true;
        }
        default:
            DebugError(ENG_FUNC, "Format not supported: %d", (int)format);
            return false;
    }
}

void EngTextureDX9_DecodeAhead(const char *const *files, int count)
{
    D3DXDecodeAhead(files, count);
}

bool EngTextureDX9_SetBit16FromColParts(unsigned char r, unsigned char g, unsigned char b, unsigned char a,
                                        D3DFORMAT format, _EngTextureBit16 *out)
{
    // The inverse of EngTextureDX9_GetColPartsFromBit16: lower bits are cut off, not rounded. In
    // D3DFMT_R5G6B5 the colour 200, 100, 50 becomes 25, 25 and 6, joined as 0xCB26, so low is 0x26
    // and high is 0xCB. An unsupported format leaves out as it was.
    unsigned v;
    switch (format)
    {
        case D3DFMT_R5G6B5:
            v = (unsigned)(r >> 3) << 11 | (unsigned)(g >> 2) << 5 | (unsigned)(b >> 3);
            break;
        // One bit of alpha remains: 128 and above set it, lower values clear it.
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
            v = (unsigned)(a >> 7) << 15 | (unsigned)(r >> 3) << 10 | (unsigned)(g >> 3) << 5 |
                (unsigned)(b >> 3);
            break;
        case D3DFMT_X4R4G4B4:
        case D3DFMT_A4R4G4B4:
            v = (unsigned)(a >> 4) << 12 | (unsigned)(r >> 4) << 8 | (unsigned)(g >> 4) << 4 |
                (unsigned)(b >> 4);
            break;
        default:
            DebugError(ENG_FUNC, "Format not supported: %d", (int)format);
            return false;
    }
    out->low = (EngUInt8)(v & 255);
    out->high = (EngUInt8)(v >> 8);
    return true;
}

// --- Locking and pixel access ---

bool EngTextureDX9::LockDxSurface(D3DLOCKED_RECT *out)
{
    // Locks the whole of level 0 for reading and writing. A true result must be followed by
    // UnlockDxSurface; after a false one there is nothing to unlock.
    if (!m_created || !m_texture || !out)
        return false;
    return EngUtilsDX9_CheckResult(ENG_FUNC, "LockRect", m_texture->LockRect(0, out, nullptr, 0));
}

void EngTextureDX9::UnlockDxSurface()
{
    if (m_created && m_texture)
        m_texture->UnlockRect(0);
}

// Replaces the alpha of the whole picture by a value worked out from the colours, pixel by pixel.
// The tests run before the lock, so a refusal leaves the pixels untouched.
bool EngTextureDX9::SetupAlphaChannel(char alpha_type)
{
    if (!m_created)
    {
        DebugError(ENG_FUNC, "No texture");
        return false;
    }
    if (!m_has_alpha)
    {
        DebugError(ENG_FUNC, "Format does not have alpha channel [%d]", (int)m_format);
        return false;
    }
    if (m_format != D3DFMT_A8R8G8B8 && m_format != D3DFMT_A1R5G5B5 && m_format != D3DFMT_A4R4G4B4)
    {
        DebugError(ENG_FUNC, "Texture format not ok [%d]", (int)m_format);
        return false;
    }
    D3DLOCKED_RECT locked;
    if (!LockDxSurface(&locked))
    {
        DebugError(ENG_FUNC, "Could not lock texture");
        return false;
    }
    for (int y = 0; y < m_height; y++)
    {
        // Rows are found by the pitch, which can be larger than the width times the pixel size.
        unsigned char *row = (unsigned char *)locked.pBits + (size_t)y * locked.Pitch;
        for (int x = 0; x < m_width; x++)
        {
            if (m_format == D3DFMT_A8R8G8B8)
            {
                unsigned char *p = row + (size_t)x * 4;
                // A 32-bit pixel lies in memory as blue, green, red, alpha, hence red from byte 2
                // and blue from byte 0.
                p[3] = EngTexture_GetPixelAlphaFromBrightness(alpha_type, p[2], p[1], p[0]);
                continue;
            }
            _EngTextureBit16 *p = (_EngTextureBit16 *)(row + (size_t)x * 2);
            unsigned char r, g, b, a;
            EngTextureDX9_GetColPartsFromBit16(p, m_format, &r, &g, &b, &a);
            // Only the alpha bits change; the colour bits stay exactly as they were.
            unsigned alpha = EngTexture_GetPixelAlphaFromBrightness(alpha_type, r, g, b);
            // The alpha sits at the top of the high byte in both formats. An alpha of 200 sets the
            // single bit in D3DFMT_A1R5G5B5 and becomes 12, written as 0xC0, in D3DFMT_A4R4G4B4;
            // an alpha of 100 gives 0 and 0x60.
            if (m_format == D3DFMT_A1R5G5B5)
                p->high = (EngUInt8)((p->high & 0x7F) | ((alpha >> 7) << 7));
            else
                p->high = (EngUInt8)((p->high & 0x0F) | ((alpha >> 4) << 4));
        }
    }
    UnlockDxSurface();
    return true;
}

// On success level 0 stays locked, and the caller has to end with ReleasePixelData. The two 32-bit
// formats are accepted, so the users can count on 4 bytes per pixel. The last two parameters have
// no effect.
bool EngTextureDX9::PrepareToGetPixelData(_EngTextureGetPixelDataInfo *info, char unused_1, char unused_2)
{
    if (!info)
    {
        DebugError(ENG_FUNC, "Invalid Parameters");
        return false;
    }
    // Null means that no lock is held. It is set before the first test that can fail, so that
    // ReleasePixelData after a failure does not unlock.
    info->data = nullptr;
    if (!m_created || !m_texture)
    {
        DebugError(ENG_FUNC, "Texture not ok");
        return false;
    }
    if (m_format != D3DFMT_A8R8G8B8 && m_format != D3DFMT_X8R8G8B8)
    {
        DebugError(ENG_FUNC, "Unsupported format [%d]", (int)m_format);
        return false;
    }
    D3DSURFACE_DESC desc;
    if (!EngUtilsDX9_CheckResult(ENG_FUNC, "GetLevelDesc", m_texture->GetLevelDesc(0, &desc)))
        return false;
    if (desc.Format != m_format)
    {
        DebugError(ENG_FUNC, "Formats problem (%d != %d)", (int)desc.Format, (int)m_format);
        return false;
    }
    info->format = (EngUInt32)desc.Format;
    D3DLOCKED_RECT locked;
    if (!EngUtilsDX9_CheckResult(ENG_FUNC, "LockRect", m_texture->LockRect(0, &locked, nullptr, 0)))
        return false;
    info->pitch = locked.Pitch;
    info->data = locked.pBits;
    return true;
}

void *EngTextureDX9::GetPixelDataBuffer(_EngTextureGetPixelDataInfo *info)
{
    if (!info || !info->data)
    {
        DebugError(ENG_FUNC, "No gpdi.");
        return nullptr;
    }
    return info->data;
}

void EngTextureDX9::ReleasePixelData(_EngTextureGetPixelDataInfo *info)
{
    if (!info)
        return;
    // A data pointer stands for a held lock. It is cleared below, so a second call unlocks
    // nothing.
    if (info->data && m_texture)
        m_texture->UnlockRect(0);
    info->data = nullptr;
}

// data holds m_height rows of m_width pixels with no gaps between them, 4 or 3 bytes a pixel. The
// texture must be in one of the 32-bit formats, since PrepareToGetPixelData refuses the rest.
bool EngTextureDX9::SetTextureFromExternalPixelDataBuffer(unsigned char *data, char four_bytes)
{
    static bool noted = false;
    if (!data)
        return false;
    _EngTextureGetPixelDataInfo info;
    if (!PrepareToGetPixelData(&info, 0, 0))
        return false;
    unsigned char *bits = (unsigned char *)GetPixelDataBuffer(&info);
    if (!bits)
        return false;
    if (four_bytes)
    {
        if (!noted)
        {
            noted = true;
            DebugNote("Check call, prob. bits need to be reversed.");
        }
        // Copied row by row because the texture's pitch may differ from the packed rows of the
        // source. The byte order is not changed, so the source has to be in the texture's own
        // order.
        for (int y = 0; y < m_height; y++)
            memcpy(bits + (size_t)y * info.pitch, data + (size_t)y * m_width * 4, (size_t)m_width * 4);
    }
    else
    {
        for (int y = 0; y < m_height; y++)
        {
            unsigned char *row = bits + (size_t)y * info.pitch;
            const unsigned char *src = data + (size_t)y * m_width * 3;
            for (int x = 0; x < m_width; x++)
            {
                // Turns red, green, blue into the texture's blue, green, red and adds full alpha:
                // 10, 20, 30 is stored as 30, 20, 10, 255.
                row[x * 4 + 0] = src[x * 3 + 2];
                row[x * 4 + 1] = src[x * 3 + 1];
                row[x * 4 + 2] = src[x * 3 + 0];
                row[x * 4 + 3] = 255;
            }
        }
    }
    ReleasePixelData(&info);
    return true;
}

// Lets fill produce the picture from top to bottom in strips of whole rows. fill gets the first
// row, the number of rows and a place for packed 4-byte pixels in the order blue, green, red,
// alpha, whatever the texture's format is. It returns false to stop, and the strips written before
// stay in the texture.
bool EngTextureDX9::FillInStrips(const EngTextureStripFill &fill)
{
    if (!m_created || !m_texture || !fill)
    {
        DebugError(ENG_FUNC, "Texture not ok");
        return false;
    }
    D3DSURFACE_DESC desc;
    if (!EngUtilsDX9_CheckResult(ENG_FUNC, "GetDesc", m_texture->GetLevelDesc(0, &desc)))
        return false;
    const bool is32 = desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_X8R8G8B8;
    const bool is16 = desc.Format == D3DFMT_R5G6B5 || desc.Format == D3DFMT_X1R5G5B5 ||
                      desc.Format == D3DFMT_A1R5G5B5 || desc.Format == D3DFMT_X4R4G4B4 ||
                      desc.Format == D3DFMT_A4R4G4B4;
    if (!is32 && !is16)
    {
        DebugError(ENG_FUNC, "Unsupported format: %d", (int)desc.Format);
        return false;
    }
    const int w = (int)desc.Width, h = (int)desc.Height;
    // The size of a row as fill writes it, also for a 16-bit texture. A width of 1024 gives 4096
    // bytes and strips of 128 rows, so a height of 300 is filled as 128, 128 and 44. The limit of
    // at least 1 keeps the loop moving for very wide rows.
    const size_t row_bytes = (size_t)w * 4;
    // Strips of about half a megabyte: few enough calls, little held at once.
    const int strip = (int)std::max<size_t>(1, (512u << 10) / row_bytes);
    // Where the pixels are written when the texture's own rows are not laid out as they are.
    std::vector<unsigned char> own;
    for (int top = 0; top < h;)
    {
        const int rows = std::min(strip, h - top);
        const RECT r = {0, top, w, top + rows};
        D3DLOCKED_RECT locked;
        if (!EngUtilsDX9_CheckResult(ENG_FUNC, "LockRect", m_texture->LockRect(0, &locked, &r, 0)))
            return false;
        // fill may write straight into the texture when the pixels are 32 bits and the rows have
        // no gaps. Otherwise it writes into own, and the rows are copied or converted afterwards.
        const bool direct = is32 && (size_t)locked.Pitch == row_bytes;
        if (!direct)
            own.resize(row_bytes * (size_t)rows);
        unsigned char *pixels = direct ? (unsigned char *)locked.pBits : own.data();
        const bool written = fill(top, rows, pixels);
        for (int y = 0; written && !direct && y < rows; y++)
        {
            // The lock covers the strip alone, so pBits is its first row and y counts from 0, not
            // from top.
            unsigned char *line = (unsigned char *)locked.pBits + (size_t)y * locked.Pitch;
            const unsigned char *src = own.data() + (size_t)y * row_bytes;
            if (is32)
            {
                memcpy(line, src, row_bytes);
                continue;
            }
            for (int x = 0; x < w; x++)
                EngTextureDX9_SetBit16FromColParts(src[x * 4 + 2], src[x * 4 + 1], src[x * 4 + 0],
                                                   src[x * 4 + 3], desc.Format,
                                                   (_EngTextureBit16 *)(line + (size_t)x * 2));
        }
        // Unlocked before the result of fill is looked at, so that a refusal does not leave the
        // strip locked.
        m_texture->UnlockRect(0);
        if (!written)
        {
            // The rows that will not come are left as a new texture holds them, strip by strip
            // as they were to come, so that the texture keeps nothing for them.
            for (int next = top + rows; next < h; next += strip)
            {
                const RECT rest = {0, next, w, std::min(h, next + strip)};
                if (m_texture->LockRect(0, &locked, &rest, 0) != D3D_OK)
                    break;
                m_texture->UnlockRect(0);
            }
            return false;
        }
        top += rows;
    }
    return true;
}

// Gives the chosen channels of a rectangle one fixed value each; a channel with a negative factor
// is left as it is. With r = 1, g = b = 0 and a = -1 the area turns red and keeps its alpha.
bool EngTextureDX9::TransformPixels(int x, int y, int w, int h, float r, float g, float b, float a)
{
    if (!m_created || !m_texture)
    {
        DebugError(ENG_FUNC, "Texture not ok");
        return false;
    }
    const bool is32 = m_format == D3DFMT_X8R8G8B8 || m_format == D3DFMT_A8R8G8B8;
    const bool is16 = m_format == D3DFMT_X1R5G5B5 || m_format == D3DFMT_A1R5G5B5 ||
                      m_format == D3DFMT_X4R4G4B4 || m_format == D3DFMT_A4R4G4B4;
    if (!is32 && !is16)
    {
        DebugError(ENG_FUNC, "Unsupported format [%d]", (int)m_format);
        return false;
    }
    // A negative width or height stands for the full one of the texture. The range test below then
    // passes just when x or y is 0. A size of 0 is refused.
    if (w < 0)
        w = m_width;
    if (h < 0)
        h = m_height;
    if (x < 0 || w < 1 || x + w > m_width || y < 0 || h < 1 || y + h > m_height)
    {
        DebugError(ENG_FUNC, "Invalid sizes");
        return false;
    }
    D3DSURFACE_DESC desc;
    if (!EngUtilsDX9_CheckResult(ENG_FUNC, "GetLevelDesc", m_texture->GetLevelDesc(0, &desc)))
        return false;
    if (desc.Format != m_format)
    {
        DebugError(ENG_FUNC, "Formats problem (%d != %d)", (int)desc.Format, (int)m_format);
        return false;
    }
    D3DLOCKED_RECT locked;
    if (!EngUtilsDX9_CheckResult(ENG_FUNC, "LockRect", m_texture->LockRect(0, &locked, nullptr, 0)))
        return false;
    const float factors[4] = {b, g, r, a}; // in memory order: blue, green, red, alpha
    // Worked out once for the whole area, with -1 for a channel to leave alone. A factor of 0.5
    // gives 127.5, cut to 127, and 1 gives 255. The mask keeps the low 8 bits, so 2 gives 510 and
    // ends as 254.
    int values[4];
    for (int i = 0; i < 4; i++)
        values[i] = factors[i] < 0 ? -1 : (int)((long long)(factors[i] * 255.0f) & 255);
    for (int row = y; row < y + h; row++)
    {
        unsigned char *line = (unsigned char *)locked.pBits + (size_t)row * locked.Pitch;
        for (int col = x; col < x + w; col++)
        {
            if (is32)
            {
                unsigned char *p = line + (size_t)col * 4;
                for (int i = 0; i < 3; i++)
                    if (values[i] >= 0)
                        p[i] = (unsigned char)values[i];
                // The fourth byte is written when the format has an alpha; in D3DFMT_X8R8G8B8 it
                // keeps its value.
                if (values[3] >= 0 && m_format == D3DFMT_A8R8G8B8)
                    p[3] = (unsigned char)values[3];
                continue;
            }
            _EngTextureBit16 *p = (_EngTextureBit16 *)(line + (size_t)col * 2);
            unsigned char c[4]; // blue, green, red, alpha
            // The pixel is taken apart, changed and packed again. Channels that are left alone
            // come back bit for bit, because packing cuts off just what unpacking had added.
            EngTextureDX9_GetColPartsFromBit16(p, m_format, &c[2], &c[1], &c[0], &c[3]);
            for (int i = 0; i < 4; i++)
                if (values[i] >= 0)
                    c[i] = (unsigned char)values[i];
            EngTextureDX9_SetBit16FromColParts(c[2], c[1], c[0], c[3], m_format, p);
        }
    }
    m_texture->UnlockRect(0);
    return true;
}

// --- Copying between textures ---

bool EngTextureDX9::CopyPartFromAnotherTextureWithColour(EngTexture *from, float fx, float fy, float fw,
                                                         float fh, float tx, float ty, float tw, float th,
                                                         char blend, const float *colour)
{
    // The device checks are reported under the copy's own name.
    const char *name = "CopyPartOfAnotherTexture@EngTextureDX9";
    EngTextureDX9 *src = from ? from->GetDX9() : nullptr;
    if (!src)
    {
        DebugError(ENG_FUNC, "From texture not ok");
        return false;
    }
    if (!src->m_created || !src->m_texture)
    {
        DebugError(ENG_FUNC, "From texture not ok (2)");
        return false;
    }
    if (!m_created || !m_texture)
    {
        DebugError(ENG_FUNC, "To texture not ok");
        return false;
    }
    auto is32 = [](D3DFORMAT f) { return f == D3DFMT_A8R8G8B8 || f == D3DFMT_X8R8G8B8; };
    // The copy moves raw pixels, so both sides need the same layout. The two 32-bit formats may be
    // mixed because their colours lie in the same bytes.
    if (src->m_format != m_format && !(is32(src->m_format) && is32(m_format)))
    {
        DebugError(ENG_FUNC, "Formats are not the same [%d,%d]", (int)src->m_format, (int)m_format);
        return false;
    }
    if (src == this)
    {
        // A texture cannot be locked twice at once.
        DebugError(ENG_FUNC, "From texture not ok (2)");
        return false;
    }
    // A negative size stands for the full one of its texture. After that, sizes of 0 are refused,
    // which also keeps the scaling below from dividing by 0.
    if (fw < 0)
        fw = (float)src->m_width;
    if (fh < 0)
        fh = (float)src->m_height;
    if (tw < 0)
        tw = (float)m_width;
    if (th < 0)
        th = (float)m_height;
    if (fw <= 0 || fh <= 0)
    {
        DebugError(ENG_FUNC, "Invalid from sizes");
        return false;
    }
    if (tw <= 0 || th <= 0)
    {
        DebugError(ENG_FUNC, "Invalid to sizes");
        return false;
    }
    D3DSURFACE_DESC from_desc, to_desc;
    if (!EngUtilsDX9_CheckResult(name, "GetLevelDesc (from)", src->m_texture->GetLevelDesc(0, &from_desc)) ||
        !EngUtilsDX9_CheckResult(name, "GetLevelDesc (to)", m_texture->GetLevelDesc(0, &to_desc)))
        return false;
    if (from_desc.Format != src->m_format || to_desc.Format != m_format)
    {
        DebugError(ENG_FUNC, "Formats are not the same (2)");
        return false;
    }
    D3DLOCKED_RECT from_lock, to_lock;
    if (!EngUtilsDX9_CheckResult(name, "LockRect (from)",
                                 src->m_texture->LockRect(0, &from_lock, nullptr, 0)))
        return false;
    if (!EngUtilsDX9_CheckResult(name, "LockRect (to)", m_texture->LockRect(0, &to_lock, nullptr, 0)))
    {
        // The source is locked already, so it has to be unlocked on this way out.
        src->m_texture->UnlockRect(0);
        return false;
    }
    const D3DFORMAT sf = src->m_format;
    const bool supported = is32(sf) || sf == D3DFMT_R5G6B5 || sf == D3DFMT_X1R5G5B5 ||
                           sf == D3DFMT_X4R4G4B4 || sf == D3DFMT_A1R5G5B5 || sf == D3DFMT_A4R4G4B4;
    const int bytes = is32(sf) ? 4 : 2;
    const int row_from = (int)ty;
    const float row_end = (float)row_from + th;
    const int col_from = (int)tx, col_to = (int)(tx + tw);
    const int src_row_min = (int)fy, src_row_max = (int)(fy + fh);
    const int src_col_min = (int)fx, src_col_max = (int)(fx + fw);
    for (int y = row_from; (float)y < row_end; y++)
    {
        // Nearest-pixel scaling, worked from the target back to the source so that no target row
        // is left out. With 64 source rows on 128 target rows, row 5 maps to 2.5 and takes source
        // row 2. Columns are treated in the same way.
        int sy = (int)(fy + ((float)y - ty) * fh / th);
        sy = sy < src_row_min ? src_row_min : (sy > src_row_max ? src_row_max : sy);
        // Rows outside either texture are skipped, so a rectangle may reach over the edge. This
        // comes after the clamping, which keeps to the rectangle and not to the texture.
        if (y < 0 || y >= m_height || sy < 0 || sy >= src->m_height)
            continue;
        unsigned char *dline = (unsigned char *)to_lock.pBits + (size_t)y * to_lock.Pitch;
        const unsigned char *sline = (const unsigned char *)from_lock.pBits + (size_t)sy * from_lock.Pitch;
        for (int x = col_from; x < col_to; x++)
        {
            int sx = (int)(fx + ((float)x - tx) * fw / tw);
            sx = sx < src_col_min ? src_col_min : (sx > src_col_max ? src_col_max : sx);
            if (x < 0 || x >= m_width || sx < 0 || sx >= src->m_width)
                continue;
            // Both textures are locked at this point, so both are unlocked before the return.
            if (!supported)
            {
                m_texture->UnlockRect(0);
                src->m_texture->UnlockRect(0);
                DebugError(ENG_FUNC, "Unsupported format 0x%x", (unsigned)sf);
                return false;
            }
            // One pixel size serves both sides, since the format test above let through equal
            // formats or two 32-bit ones.
            unsigned char *d = dline + (size_t)x * bytes;
            const unsigned char *s = sline + (size_t)sx * bytes;
            // Without blending the pixel is replaced as a whole, alpha included.
            if (!blend)
            {
                memcpy(d, s, (size_t)bytes);
                continue;
            }
            if (sf == D3DFMT_A1R5G5B5 || sf == D3DFMT_A4R4G4B4)
            {
                unsigned char sr, sg, sb, sa, dr, dg, db, da;
                EngTextureDX9_GetColPartsFromBit16((_EngTextureBit16 *)s, sf, &sr, &sg, &sb, &sa);
                // In D3DFMT_A1R5G5B5 the alpha is 255 or 0, so a pixel is either copied or
                // skipped; values in between occur in D3DFMT_A4R4G4B4.
                if (sa == 255)
                    memcpy(d, s, 2);
                else if (sa != 0)
                {
                    EngTextureDX9_GetColPartsFromBit16((_EngTextureBit16 *)d, m_format, &dr, &dg, &db, &da);
                    EngTextureDX9_SetBit16FromColParts(dr, dg, db, sa > da ? sa : da, m_format,
                                                       (_EngTextureBit16 *)d);
                }
                continue;
            }
            // 32-bit sources carry their alpha in byte 3; 16-bit ones without alpha count as opaque.
            const unsigned sa = is32(sf) ? s[3] : 255;
            if (sa == 255)
                memcpy(d, s, (size_t)bytes);
            else if (sa != 0)
            {
                for (int i = 0; i < 3; i++)
                {
                    // Both shares are cut to whole numbers before they are added. Source 200 over
                    // target 100 with an alpha of 128 gives 100 + 49 = 149.
                    unsigned v = s[i] * sa / 255 + d[i] * (255 - sa) / 255;
                    d[i] = (unsigned char)(v > 255 ? 255 : v);
                }
                // The target keeps the greater alpha, so drawing a faint pixel on an opaque one
                // leaves it opaque.
                d[3] = (unsigned char)(sa > d[3] ? sa : d[3]);
            }
        }
    }
    m_texture->UnlockRect(0);
    src->m_texture->UnlockRect(0);
    return true;
}

// Needs neither a device nor a texture. Both outputs may be null, and they are written just on
// success, so after a false result they hold what they held before.
bool EngTexture::GetImageFileSize(const char *file, int *width, int *height)
{
    UINT w = 0, h = 0;
    if (!file || !file[0] || D3DXGetImageFileSize(file, &w, &h) != D3D_OK)
        return false;
    if (width)
        *width = static_cast<int>(w);
    if (height)
        *height = static_cast<int>(h);
    return true;
}
