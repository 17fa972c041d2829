// The exchange of EngTga images with textures.

#include "engine/graphics/EngTga.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngProgram.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/dx9/EngTextureDX9.h"
#include "engine/dx9/EngUtilsDX9.h"

#include <cstring>
#include <vector>

// Allocates a 32-bit image of the texture's size, then copies the whole texture into it. The -1
// sizes are filled in by FillFromTexture from the texture and from the new image, so the copy is
// one texel to one pixel. ETGA_ALPHA_REPLACE_2 takes the default branch of the switch in
// FillFromTexture_DX9, which copies all four channels. When the copy fails the image stays
// allocated, so callers must go by the result.
bool EngTga::CreateFromTexture(EngTexture *texture)
{
    if (!texture || !texture->IsOk())
    {
        DebugError(ENG_FUNC, "Texture not ok");
        return false;
    }
    if (!Create(texture->GetWidth(), texture->GetHeight(), 32))
        return false;
    return FillFromTexture(0, 0, -1, -1, texture, 0, 0, -1, -1, 0, 0, ETGA_ALPHA_REPLACE_2, 1.0f);
}

// Resolves the default sizes and passes the work to the DX9 code. A default is a full width or
// height, not what remains after an offset: with an image 256 wide, tx = 10 and tw = -1 give 10 +
// 256, which the range check refuses. With a null texture, w and h stay at -1 and are refused
// there too.
bool EngTga::FillFromTexture(int x, int y, int w, int h, EngTexture *texture, int tx, int ty, int tw, int th,
                             char flip_x, char flip_y, _EngTgaAlphaType type, float alpha_factor)
{
    if (eng_main_device_type != ENG_DEVICE_TYPE_DX9)
        return false;
    if (texture && w == -1)
        w = texture->GetWidth();
    if (texture && h == -1)
        h = texture->GetHeight();
    if (tw < 0)
        tw = m_width;
    if (th < 0)
        th = m_height;
    return FillFromTexture_DX9(x, y, w, h, texture, tx, ty, tw, th, flip_x, flip_y, type, alpha_factor);
}

// Keeps the image after the upload; FillTextureAndDestroy shares the same path but gives up the
// pixels.
bool EngTga::FillTexture(EngTexture *texture)
{
    if (eng_main_device_type != ENG_DEVICE_TYPE_DX9)
        return false;
    return FillTexture_DX9(texture, false);
}

bool EngTga::FillTextureAndDestroy(EngTexture *texture)
{
    if (eng_main_device_type != ENG_DEVICE_TYPE_DX9)
        return false;
    return FillTexture_DX9(texture, true);
}

// Copies the rectangle x, y, w, h of texture level 0 into the rectangle tx, ty, tw, th of the
// image, scaling by nearest texel when the sizes differ. The image must already be allocated at 32
// bits per pixel, because pixels are written here as four bytes each. All checks that need no lock
// come first, so that their exits have nothing to undo.
bool EngTga::FillFromTexture_DX9(int x, int y, int w, int h, EngTexture *texture, int tx, int ty, int tw,
                                 int th, char flip_x, char flip_y, _EngTgaAlphaType type, float alpha_factor)
{
    if (!eng_dx9_device)
        return false;
    if (!texture || tw < 1 || th < 1 || w < 1 || h < 1)
    {
        DebugError(ENG_FUNC, "Invalid parameters");
        return false;
    }
    EngTextureDX9 *t = texture->GetDX9();
    if (!t)
    {
        DebugError(ENG_FUNC, "No tex (dx9)");
        return false;
    }
    if (t->GetWidth() < 1 || t->GetHeight() < 1 || !t->GetD3DTexture())
    {
        DebugError(ENG_FUNC, "Invalid texture");
        return false;
    }
    if (m_bpp != 32 || m_width < 1 || m_height < 1 || !m_size || !m_data)
    {
        DebugError(ENG_FUNC, "Invalid data");
        return false;
    }
    // Both rectangles must lie wholly inside their surfaces. The sums are made in 64 bits: x =
    // 2147483647 with w = 1 would overflow an int and could pass the test.
    if (x < 0 || y < 0 || tx < 0 || ty < 0 || (long long)x + w > t->GetWidth() ||
        (long long)y + h > t->GetHeight() || (long long)tx + tw > m_width || (long long)ty + th > m_height)
    {
        DebugError(ENG_FUNC, "Invalid sizes");
        return false;
    }
    IDirect3DTexture9 *tex = t->GetD3DTexture();
    D3DSURFACE_DESC desc;
    if (!EngUtilsDX9_CheckResult(ENG_FUNC, "GetDesc", tex->GetLevelDesc(0, &desc)))
        return false;
    // The mode format table also knows D3DFMT_R8G8B8, which passes here but sets neither is32 nor
    // is16 and is refused after the lock.
    if (!EngUtilsDX9GetModeFormatInfo(desc.Format, nullptr, nullptr))
    {
        DebugError(ENG_FUNC, "Unsupported texture format <%d>", (int)desc.Format);
        return false;
    }
    const bool is32 = desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_X8R8G8B8;
    const bool is16 = desc.Format == D3DFMT_R5G6B5 || desc.Format == D3DFMT_X1R5G5B5 ||
                      desc.Format == D3DFMT_A1R5G5B5 || desc.Format == D3DFMT_X4R4G4B4 ||
                      desc.Format == D3DFMT_A4R4G4B4;
    D3DLOCKED_RECT locked;
    // From here on each way out has to unlock level 0, or the texture stays locked for its next
    // user.
    if (!EngUtilsDX9_CheckResult(ENG_FUNC, "LockRect", tex->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
        return false;
    if (!is32 && !is16)
    {
        tex->UnlockRect(0);
        DebugError(ENG_FUNC, "Unsupported format: %d", (int)desc.Format);
        return false;
    }
    // The limits come from the surface description, not from the size the texture object reports,
    // so that a row or column is never taken beyond the locked memory.
    const int last_col = (int)desc.Width - 1, last_row = (int)desc.Height - 1;
    // The texture column of each column of the image, worked out once rather than in every row.
    std::vector<int> columns;
    // An allocation failure is caught here because an exception leaving the method would skip
    // UnlockRect.
    try
    {
        columns.resize((size_t)tw);
    }
    catch (...)
    {
        tex->UnlockRect(0);
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    for (int i = 0; i < tw; i++)
    {
        // Nearest texel, rounded down: with w = 8 and tw = 4, i = 3 reads column 6; with w = 4 and
        // tw = 8, i = 5 reads column 2. The 64-bit product keeps i * w from overflowing.
        int col = x + (int)((long long)i * w / tw);
        col = col > last_col ? last_col : col;
        // Mirrors across the whole surface, not within the rectangle: on a surface 256 wide,
        // column 0 becomes 255. Flipping needs the exact value 1; other values leave the column as
        // it is.
        columns[(size_t)i] = flip_x == 1 ? last_col - col : col;
    }
    for (int j = 0; j < th; j++)
    {
        int row = y + (int)((long long)j * h / th);
        row = row > last_row ? last_row : row;
        if (flip_y == 1)
            row = last_row - row;
        // Rows are stepped by Pitch because the driver may pad them beyond width times texel size.
        const unsigned char *line = (const unsigned char *)locked.pBits + (size_t)row * locked.Pitch;
        // Image rows have no padding, so pixel (tx, ty + j) lies at ((ty + j) * m_width + tx) * 4.
        unsigned char *out = m_data + ((size_t)(ty + j) * m_width + tx) * 4;
        for (int i = 0; i < tw; i++, out += 4)
        {
            const int col = columns[(size_t)i];
            unsigned char texel[4]; // blue, green, red, alpha
            // A 32-bit texel already lies in memory as blue, green, red, alpha and is copied as it
            // is; 16-bit formats are expanded into the same order, so the switch below handles one
            // layout.
            if (is32)
                memcpy(texel, line + (size_t)col * 4, 4);
            else
                EngTextureDX9_GetColPartsFromBit16((_EngTextureBit16 *)(line + (size_t)col * 2), desc.Format,
                                                   &texel[2], &texel[1], &texel[0], &texel[3]);
            switch (type)
            {
                // With 32-bit textures the alpha bits are merged into those already in the image:
                // 0x40 over 0x81 gives 0xC1. With 16-bit textures the image keeps its alpha.
                case ETGA_ALPHA_REPLACE:
                case ETGA_ALPHA_COLOUR_ONLY:
                    if (is32)
                    {
                        out[0] = texel[0];
                        out[1] = texel[1];
                        out[2] = texel[2];
                        out[3] = (unsigned char)(texel[3] | out[3]);
                    }
                    else
                        memcpy(out, texel, 3);
                    break;
                // Stores the alpha inverted, so 200 becomes 55.
                case ETGA_ALPHA_REPLACE_3:
                    memcpy(out, texel, 3);
                    out[3] = (unsigned char)(255 - texel[3]);
                    break;
                default:
                    memcpy(out, texel, 4);
                    break;
            }
        }
    }
    tex->UnlockRect(0);
    return true;
}

// Uploads the whole image without scaling, so both sizes must match exactly. On a refusal by one
// of the checks the image is kept even when destroy is set.
bool EngTga::FillTexture_DX9(EngTexture *texture, bool destroy)
{
    if (!eng_dx9_device)
        return false;
    if (!texture || !texture->IsOk() || !m_data || !m_size)
    {
        DebugError(ENG_FUNC, "Invalid parameters");
        return false;
    }
    EngTextureDX9 *t = texture->GetDX9();
    if (!t)
    {
        DebugError(ENG_FUNC, "No tex (dx9)");
        return false;
    }
    if (t->GetWidth() <= 0 || t->GetHeight() <= 0 || !t->GetD3DTexture())
    {
        DebugError(ENG_FUNC, "Invalid texure");
        return false;
    }
    // The depths must agree, except that a 16-bit texture is accepted for an image of another
    // depth.
    if (t->GetWidth() != m_width || t->GetHeight() != m_height ||
        (t->GetBitDepth() != m_bpp && t->GetBitDepth() != 16))
    {
        DebugError(ENG_FUNC, "Incompatible texure and data");
        return false;
    }
    // A strip at a time, so that the texture never holds a copy of the whole picture beside it.
    const size_t row_bytes = (size_t)m_width * 4;
    // The callback supplies the pixels of one strip. Image rows follow each other without gaps, so
    // one memcpy serves all its rows: for a 32-bit image 256 wide, first_row = 8 and rows = 4 copy
    // 4096 bytes from offset 8192.
    const bool ok = t->FillInStrips(
        [&](int first_row, int rows, unsigned char *pixels)
        {
            memcpy(pixels, m_data + (size_t)first_row * row_bytes, (size_t)rows * row_bytes);
            return true;
        });
    // Must come after the strips, since the callback reads m_data. The image is given up whether
    // or not the upload succeeded.
    if (destroy)
        Destroy();
    return ok;
}
