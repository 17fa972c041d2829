/*
 * Turns a font file into square texture sheets: FreeType renders each character to grey coverage,
 * a border and an optional shadow are added, and the images are packed side by side in rows.
 * Creation walks the characters twice, first only to count the sheets and then to fill them, and
 * both walks must make the same packing decisions. One sheet buffer in memory serves all sheets in
 * turn; it is blurred and uploaded when the next sheet begins and once more at the end. Any
 * failure during creation ends in Destroy, which puts the object back to its initial state.
 */
#include "engine/graphics/EngFont.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngProgram.h"
#include "engine/graphics/EngTga.h"

#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

// --- Module state ---

namespace
{
// One switch for all fonts, read when a font is created.
char font_warn_missing_chars = 0;
}

// The library has to outlive the face, so the face is released first.
struct EngFont::FaceAndLib
{
    FT_Library lib;
    FT_Face face;
};

void EngFontSetWarnAboutMissingChars(char on)
{
    font_warn_missing_chars = on;
}

// Clears the restore flags of the text-drawing state (EngFontDX9.cpp).
void EngFontClearDrawingRestoreFlags();

// --- Life cycle ---

EngFont::EngFont()
    : m_sheet_numbers(nullptr), m_sheet_textures(nullptr), m_letter_quads(nullptr), m_placements(nullptr),
      m_tex_coords(nullptr), m_sheet_data(nullptr)
{
    m_letter_quad_count = 0;
    InitVariables();
}

EngFont::~EngFont()
{
    Destroy();
}

// Overwrites the pointers without freeing them, so it may run only on a new object or after
// Destroy has released what they held.
void EngFont::InitVariables()
{
    m_created = 0;
    m_line_height = 0;
    memset(&m_effect, 0, sizeof(m_effect));
    m_sheet_numbers = nullptr;
    m_slot_count = 0;
    m_sheet_size = ENG_FONT_SHEET_SIZE;
    m_sheet_count = 0;
    m_x_scale = m_y_scale = 1;
    m_scaling_on = 0;
    m_r = m_g = m_b = m_a = 1;
    m_colour_set = 0;
    m_line_spacing = 0;
    for (float &w : m_widths)
        w = 0;
    m_caret_index = -1;
    m_caret_x = 0;
    m_clip_left_on = 0;
    m_clip_left_x = 0;
    m_sheet_textures = nullptr;
    m_sheet_capacity = 0;
    m_letter_quads = nullptr;
    m_letter_quad_count = 0;
    m_placements = nullptr;
    m_tex_coords = nullptr;
    m_two_channels = 0;
    m_sheet_data = nullptr;
    // This takes no font: making or destroying any font clears the flags for text drawing as a
    // whole.
    EngFontClearDrawingRestoreFlags();
}

// Copies the settings, so the caller's record need not live on; null means no border, shadow or
// blur. It has to come before CreateFromFontFile, which sizes and packs the images by them.
// Negative offsets are accepted here and refused there.
void EngFont::SetGlyphEffectParms(const _EngFontGlyphEffect *effect)
{
    if (effect)
        memcpy(&m_effect, effect, sizeof(m_effect));
    else
        memset(&m_effect, 0, sizeof(m_effect));
}

void EngFont::Destroy()
{
    // With nothing to release it returns before InitVariables, so effect settings made on a font
    // not yet created are kept.
    if (!m_created && !m_sheet_numbers && !m_placements && !m_sheet_data && !m_sheet_textures &&
        !m_letter_quads)
        return;
    if (m_sheet_numbers)
        EngFree(m_sheet_numbers, 1, "EngFont::Destroy");
    if (m_placements)
        EngFree(m_placements, 1, "EngFont::Destroy");
    if (m_tex_coords)
        EngFree(m_tex_coords, 1, "EngFont::Destroy");
    // Must come before InitVariables, which nulls the texture and quad lists.
    DestroyDeviceObjects_DX9();
    if (m_sheet_data)
        EngFree(m_sheet_data, 1, "EngFont::Destroy");
    InitVariables();
}

// --- Glyph images ---

bool EngFontGetGlyphBitmapSize(const _EngFontGlyphEffect *effect, int bitmap_width, int bitmap_rows, int *w,
                               int *h)
{
    // The image grows by a border on both sides and by the shadow offset once. A 10 x 12 bitmap
    // with border 1 and shadow 2, 2 gives 14 x 16. An empty bitmap, such as a space has, gets a 2
    // x 2 image and the answer false, which ParseLetter takes as nothing to draw; it still
    // receives a place on a sheet.
    if (bitmap_width >= 1 && bitmap_width <= 5000 && bitmap_rows >= 1 && bitmap_rows <= 5000)
    {
        *w = bitmap_width + 2 * effect->border + effect->shadow_x;
        *h = bitmap_rows + 2 * effect->border + effect->shadow_y;
        if (*w >= 1 && *h >= 1)
            return true;
    }
    *w = *h = 2;
    return false;
}

namespace
{

// Loads code's glyph as a bitmap glyph. -1 on a failure, 0 without a glyph index, 1 with the glyph.
int LoadGlyphBitmap(FT_Face face, int code, FT_Glyph *out)
{
    *out = nullptr;
    // FreeType answers index 0 for a character that the font does not have.
    FT_UInt index = FT_Get_Char_Index(face, (FT_ULong)code);
    if (!index)
        return 0;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT))
    {
        DebugError(ENG_FUNC, "FT_Load_Glyph failed");
        return -1;
    }
    FT_Glyph glyph;
    if (FT_Get_Glyph(face->glyph, &glyph))
    {
        DebugError(ENG_FUNC, "FT_Get_Glyph failed");
        return -1;
    }
    // The last argument lets FreeType free the outline glyph when the conversion succeeds. On
    // failure the outline stays and is still handed out; GlyphBitmap then reports it as empty.
    // Either way the caller must release it with FT_Done_Glyph.
    if (glyph->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1))
    {
        // The space and the no-break space may have nothing to render, so their failure is not
        // reported.
        if (code != 32 && code != 160)
            DebugError(ENG_FUNC, "FT_Glyph_To_Bitmap failed");
    }
    *out = glyph;
    return 1;
}

// The coverage bitmap of a glyph that is a bitmap glyph; empty otherwise.
void GlyphBitmap(FT_Glyph glyph, int *width, int *rows, int *pitch, const unsigned char **buffer, int *left,
                 int *top)
{
    *width = *rows = *pitch = *left = *top = 0;
    *buffer = nullptr;
    // The cast below is valid only for this format.
    if (glyph->format != FT_GLYPH_FORMAT_BITMAP)
        return;
    FT_BitmapGlyph bg = (FT_BitmapGlyph)glyph;
    *width = (int)bg->bitmap.width;
    *rows = (int)bg->bitmap.rows;
    *pitch = bg->bitmap.pitch;
    *buffer = bg->bitmap.buffer;
    *left = bg->left;
    *top = bg->top;
    // The callers read one byte per pixel, so any other pixel mode is treated as empty. The buffer
    // belongs to the glyph and may be read only until FT_Done_Glyph.
    if (!*buffer || bg->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        *width = *rows = 0;
}

// A glyph image larger than a sheet can hold (with the gaps) is refused.
bool GlyphFitsSheet(int w, int h, int sheet_size, int pad)
{
    // Leaves a gap on all four sides: with a sheet of 256 and a pad of 3 the limit is 250.
    // AllocSheetPart relies on it, since it puts an image on a new sheet without testing the size
    // again.
    return w <= sheet_size - 2 * pad && h <= sheet_size - 2 * pad;
}

} // namespace

// --- Creation ---

bool EngFont::CreateFromFontFile(const char *file, char two_channels, int reserved, int size, int min_char,
                                 int max_char, char *wanted, int wanted_count, float x_scale, float y_scale,
                                 float y_offset, float line_offset, float f5, float f6, float f7, float f8,
                                 char reversed_order)
{
    // The checks up to the opening of the face come before the object is changed, so they can
    // simply return; later failures go through done.
    if (!file || !file[0])
    {
        DebugError(ENG_FUNC, "No font file name specified");
        return false;
    }
    if (m_created)
    {
        DebugError(ENG_FUNC, "FD already setup");
        return false;
    }
    if (min_char < 0 || max_char < min_char)
    {
        DebugError(ENG_FUNC, "Bad min_char_needed [%d]", min_char);
        return false;
    }
    // The upper limit matches the table of character widths, which ParseLetter fills for codes
    // below 256.
    if (max_char < 32 || max_char > 255)
    {
        DebugError(ENG_FUNC, "Bad max_char_needed [%d]", max_char);
        return false;
    }
    if (size < 8 || size > m_sheet_size)
    {
        DebugError(ENG_FUNC, "Bad max bitmap size [%d]", size);
        return false;
    }
    if (two_channels > 1 || two_channels < 0)
    {
        DebugError(ENG_FUNC, "Bad has_two_channels [%d]", two_channels);
        return false;
    }
    // The effect decides where images go in the sheet memory: offsets below zero would write outside it.
    if (m_effect.border < 0 || m_effect.shadow_x < 0 || m_effect.shadow_y < 0)
    {
        DebugError(ENG_FUNC, "Bad glyph effect (border %d, shadow %d, %d)", m_effect.border,
                   m_effect.shadow_x, m_effect.shadow_y);
        return false;
    }
    const bool dx9 = eng_main_device_type == ENG_DEVICE_TYPE_DX9;
    // A device is required only for the Direct3D 9 type; with any other type the layout is still
    // made, without textures.
    if (dx9 && !HasDevice_DX9())
    {
        DebugError(ENG_FUNC, "No directx9 device");
        return false;
    }
    FaceAndLib ft = {nullptr, nullptr};
    if (FT_Init_FreeType(&ft.lib))
    {
        DebugError(ENG_FUNC, "FT_Init_FreeType Failed");
        return false;
    }
    char path[1024];
    if (!EngFileExists(file, 0))
    {
        DebugError(ENG_FUNC, "Could not find file <%s>", file);
        FT_Done_FreeType(ft.lib);
        return false;
    }
    // The path is filled in by the first call, so FreeType is asked only when that succeeded. Here
    // and above only the library has to be released, as there is no face yet.
    if (!EngTgaSystemPath(file, path, sizeof(path)) || FT_New_Face(ft.lib, path, 0, &ft.face))
    {
        DebugError(ENG_FUNC, "Problem loading font <%s>", file);
        FT_Done_FreeType(ft.lib);
        return false;
    }

    bool ok = false;
    const int pad = m_effect.border + 2;
    // The tables are indexed by character code itself, from 0 whatever min_char is: a max_char of
    // 255 needs 256 slots.
    m_slot_count = max_char + 1;
    m_two_channels = two_channels;
    m_line_height = (float)size * y_scale + line_offset;
    // FreeType takes sizes in 1/64 point. At 150 dots per inch a size of 12 gives 12 x 150 / 72 =
    // 25 pixels per em.
    FT_Set_Char_Size(ft.face, size * 64, size * 64, 150, 150);
    m_sheet_numbers =
        (int *)EngMalloc((unsigned)m_slot_count * sizeof(int), "EngFont::CreateFromFontFile", 0);
    if (!m_sheet_numbers)
    {
        DebugError(ENG_FUNC, "No memory for sheet number list");
        goto done;
    }
    // -1 means that the character is on no sheet; characters that are skipped or not in the font
    // keep it.
    for (int i = 0; i < m_slot_count; i++)
        m_sheet_numbers[i] = -1;

    // Counting pass: the packing decides the number of sheets before any is allocated.
    {
        // The braces matter: a goto to done may not jump over an initialised variable that is
        // still in scope there.
        PackCursor cursor = {0, 0, 0};
        for (int code = min_char; code <= max_char; code++)
        {
            // Null means that all characters are wanted, and so are codes at or past the end of
            // the list. The filling pass must skip by the same test.
            if (wanted && code < wanted_count && !wanted[code])
                continue;
            FT_Glyph glyph;
            int r = LoadGlyphBitmap(ft.face, code, &glyph);
            // A glyph that fails to load ends the creation here, whereas a character that fails in
            // the filling pass is only reported and left out.
            if (r < 0)
                goto done;
            if (r == 0)
                continue;
            int bw, rows, pitch, left, top, w, h;
            const unsigned char *buffer;
            GlyphBitmap(glyph, &bw, &rows, &pitch, &buffer, &left, &top);
            EngFontGetGlyphBitmapSize(&m_effect, bw, rows, &w, &h);
            int px, py;
            // An image that is too large takes no room in the count; ParseLetter refuses it before
            // packing, so both passes stay in step.
            if (GlyphFitsSheet(w, h, m_sheet_size, pad))
                AllocSheetPart(&m_sheet_count, &cursor, w, h, &px, &py, 1);
            FT_Done_Glyph(glyph);
        }
    }
    if (m_sheet_count < 1)
    {
        DebugError(ENG_FUNC, "No sheets");
        goto done;
    }

    m_sheet_textures = (EngTexture **)EngMalloc((unsigned)m_sheet_count * sizeof(EngTexture *),
                                                "EngFont::CreateFromFontFile", 1);
    if (!m_sheet_textures)
    {
        DebugError(ENG_FUNC, "No memory for texture list");
        goto done;
    }
    // AllocSheetPart checks this limit before it starts a sheet, which keeps sheet numbers inside
    // the texture list.
    m_sheet_capacity = m_sheet_count;
    m_letter_quads = (EngVertexBufferDX9 **)EngMalloc((unsigned)m_slot_count * sizeof(EngVertexBufferDX9 *),
                                                      "EngFont::CreateFromFontFile", 1);
    m_placements =
        (_Vector3d *)EngMalloc((unsigned)m_slot_count * sizeof(_Vector3d), "EngFont::CreateFromFontFile", 1);
    m_tex_coords =
        (float(*)[4])EngMalloc((unsigned)m_slot_count * sizeof(float[4]), "EngFont::CreateFromFontFile", 1);
    if (!m_letter_quads || !m_placements || !m_tex_coords)
    {
        DebugError(ENG_FUNC, "No memory for trans list");
        goto done;
    }
    // Set only once the arrays exist, because it is the index limit for the quads and placements.
    m_letter_quad_count = m_slot_count;
    // One byte per pixel, or two interleaved with two channels.
    m_sheet_data = (unsigned char *)EngMalloc(
        (unsigned)(m_sheet_size * m_sheet_size * (two_channels ? 2 : 1)), "EngFont::CreateFromFontFile", 1);
    if (!m_sheet_data)
    {
        DebugError(ENG_FUNC, "Could not create sheet data");
        goto done;
    }

    // Rendering pass: the same packing decisions, now filling the sheets.
    {
        const int counted = m_sheet_count;
        // AllocSheetPart counts the sheets up again from zero, and with a fresh cursor it repeats
        // the positions of the first pass.
        m_sheet_count = 0;
        PackCursor cursor = {0, 0, 0};
        for (int code = min_char; code <= max_char; code++)
        {
            if (wanted && code < wanted_count && !wanted[code])
            {
                m_sheet_numbers[code] = -1;
                continue;
            }
            int r =
                ParseLetter(&ft, code, x_scale, y_scale, y_offset, f5, f6, f7, f8, reversed_order, &cursor);
            // The character loses its sheet number and the font goes on without it.
            if (r < 0)
            {
                DebugError(ENG_FUNC, "EngFont::ParseLetter Failed <%d - %c>", code, (char)code);
                m_sheet_numbers[code] = -1;
            }
        }
        // Differing counts mean that the two passes did not pack the same images.
        if (m_sheet_count != counted)
        {
            DebugError(ENG_FUNC, "Internal Error (sheets %d != %d)", m_sheet_count, counted);
            goto done;
        }
    }
    // A sheet is otherwise copied only when the next one begins, so the last one is still waiting
    // in the buffer.
    if (m_sheet_count > 0 && !CopySheetDataToTexture(m_sheet_count - 1))
        goto done;
    EngFree(m_sheet_data, 1, "EngFont::CreateFromFontFile");
    // Keeps Destroy from freeing the buffer a second time.
    m_sheet_data = nullptr;
    m_x_scale = m_y_scale = 1;
    m_scaling_on = 0;
    m_r = m_g = m_b = m_a = 1;
    m_colour_set = 0;
    m_created = 1;
    ok = true;

done:
    FT_Done_Face(ft.face);
    FT_Done_FreeType(ft.lib);
    if (!ok)
    {
        // Nothing half-made stays behind; the effect settings survive for a second attempt.
        _EngFontGlyphEffect effect = m_effect;
        // Keeps Destroy from returning early when nothing was allocated yet, so that the slot
        // count and line height are reset in that case too.
        m_created = 1;
        Destroy();
        m_effect = effect;
    }
    return ok;
}

// Renders one character, stores its width and puts it on a sheet. Returns 1 when placed, 0 when
// the font has no such character and -1 on a failure, after releasing the glyph and the image.
int EngFont::ParseLetter(FaceAndLib *ft, int code, float x_scale, float y_scale, float y_offset, float f5,
                         float f6, float f7, float f8, char reversed_order, PackCursor *cursor)
{
    if (!FT_Get_Char_Index(ft->face, (FT_ULong)code))
    {
        if (font_warn_missing_chars)
            DebugNote("EngFont::ParseLetter - No char at %d", code);
        return 0;
    }
    FT_Glyph glyph;
    int r = LoadGlyphBitmap(ft->face, code, &glyph);
    if (r <= 0)
        return r;
    int bw, rows, pitch, left, top, w, h;
    const unsigned char *buffer;
    GlyphBitmap(glyph, &bw, &rows, &pitch, &buffer, &left, &top);
    const bool valid = EngFontGetGlyphBitmapSize(&m_effect, bw, rows, &w, &h);
    const int pad = m_effect.border + 2;
    if (!GlyphFitsSheet(w, h, m_sheet_size, pad))
    {
        DebugError(ENG_FUNC, "Glyph %d too large for the sheet (%d x %d, sheet %d)", code, w, h,
                   m_sheet_size);
        FT_Done_Glyph(glyph);
        return -1;
    }
    const int ch = m_two_channels ? 2 : 1;
    unsigned char *image = (unsigned char *)EngMalloc((unsigned)(w * h * ch), "EngFont::ParseLetter", 1);
    if (!image)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        FT_Done_Glyph(glyph);
        return -1;
    }
    // Writes one pixel and drops those outside the image. With w 10 and two channels, x 3 and y 2
    // land at (2 x 10 + 3) x 2 = 46. The alpha is ignored with one channel.
    auto put = [&](int x, int y, int grey, int alpha)
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        unsigned char *p = image + ((size_t)y * w + x) * ch;
        p[0] = (unsigned char)grey;
        if (ch == 2)
            p[1] = (unsigned char)alpha;
    };
    if (valid)
    {
        const _EngFontGlyphEffect &e = m_effect;
        const bool shadow = e.shadow_x != 0 || e.shadow_y != 0;
        const int stride = pitch < 0 ? -pitch : pitch;
        // Rows are stepped by the stride, since FreeType may pad a row beyond its visible width.
        auto cov = [&](int row, int col) { return (int)buffer[(size_t)row * stride + col]; };
        if (!shadow)
        {
            for (int row = 0; row < rows; row++)
                for (int col = 0; col < bw; col++)
                    put(e.border + col, e.border + row, cov(row, col), cov(row, col));
        }
        else if (ch == 1)
        {
            // The shadow goes in first because the glyph, written second, overwrites it. A
            // coverage of 200 with a factor of 0.5 leaves a shadow of 100.
            for (int row = 0; row < rows; row++)
                for (int col = 0; col < bw; col++)
                    put(e.border + e.shadow_x + col, e.border + e.shadow_y + row,
                        (int)(cov(row, col) * e.shadow_factor_0), 0);
            // Only pixels at least half covered replace the shadow: 128 is written, while 127
            // leaves what the shadow put there.
            for (int row = 0; row < rows; row++)
                for (int col = 0; col < bw; col++)
                    if (cov(row, col) >= 128)
                        put(e.border + col, e.border + row, cov(row, col), 0);
        }
        else
        {
            // Two channels: glyph and shadow start at the image's corner; the border lies right and below.
            for (int row = 0; row < rows; row++)
                for (int col = 0; col < bw; col++)
                    put(e.shadow_x + col, e.shadow_y + row, (int)(cov(row, col) * e.shadow_factor_0),
                        (int)(cov(row, col) * e.shadow_factor_1));
            // The same threshold as above, now for both channels; the glyph must again follow the
            // shadow.
            for (int row = 0; row < rows; row++)
                for (int col = 0; col < bw; col++)
                    if (cov(row, col) >= 128)
                        put(col, row, cov(row, col), cov(row, col));
        }
    }
    // The advance is in 1/64 pixel, so 832 gives 13, with any fraction cut off. It is read from
    // the face's slot, which still holds this character because no other was loaded since.
    const float advance_px = (float)(ft->face->glyph->advance.x >> 6);
    if (code >= 0 && code < 256)
        m_widths[code] = advance_px * x_scale;

    bool placed = true;
    // The Direct3D 9 path packs the image itself, so the other branch has to call AllocSheetPart
    // on its own; each character is packed exactly once.
    if (eng_main_device_type == ENG_DEVICE_TYPE_DX9)
        placed = CreateTextureFromData_DX9(code, image, w, h, left, top, advance_px, x_scale, y_scale,
                                           y_offset, reversed_order, cursor);
    else
    {
        // Without a 3D device the layout is still made, so that every font measures the same.
        int px, py;
        placed = AllocSheetPart(&m_sheet_count, cursor, w, h, &px, &py, 0);
        if (placed)
            m_sheet_numbers[code] = m_sheet_count - 1;
    }
    EngFree(image, 1, "EngFont::ParseLetter");
    FT_Done_Glyph(glyph);
    return placed ? 1 : -1;
}

// --- Packing ---

bool EngFont::AllocSheetPart(int *sheet_count, PackCursor *c, int w, int h, int *out_x, int *out_y,
                             char counting)
{
    const int pad = m_effect.border + 2;
    const int s = m_sheet_size;
    if (*sheet_count >= 1)
    {
        if (c->x + w <= s && c->y + h <= s)
        {
            *out_x = c->x;
            *out_y = c->y;
            c->x += w + pad;
            // The tallest image sets the row height, so that the next row starts below all of
            // them.
            if (h > c->row_height)
                c->row_height = h;
            return true;
        }
        // A new row helps only when the width ran out. An image too tall at the present y would
        // fit even less further down and goes to a new sheet.
        if (c->x + w > s)
        {
            // A row at y 3 with height 16 and a pad of 3 is followed by one at 22.
            int y = c->y + c->row_height + pad;
            if (y + h <= s)
            {
                c->x = w + 2 * pad;
                c->y = y;
                c->row_height = h;
                *out_x = pad;
                *out_y = y;
                return true;
            }
        }
    }
    if (!counting)
    {
        if (!m_sheet_data)
        {
            DebugError(ENG_FUNC, "Sheet data not created (%d)", *sheet_count);
            return false;
        }
        if (*sheet_count >= m_sheet_capacity)
        {
            DebugError(ENG_FUNC, "Internal Error (sheet %d of %d)", *sheet_count + 1, m_sheet_capacity);
            return false;
        }
        // The finished sheet must be uploaded before the shared buffer is cleared for the next
        // one.
        if (*sheet_count >= 1 && !CopySheetDataToTexture(*sheet_count - 1))
            return false;
        memset(m_sheet_data, 0, (size_t)s * s * (m_two_channels ? 2 : 1));
    }
    // Leaves the pad to the left of the image and the gap after it.
    c->x = w + 2 * pad;
    c->y = pad;
    c->row_height = h;
    *out_x = pad;
    *out_y = pad;
    (*sheet_count)++;
    return true;
}

// Copies the image to its place in the sheet buffer and stores the character's position, texture
// rectangle and quad. Getting the place may first upload the sheet before it, so the buffer is
// written only afterwards.
bool EngFont::CreateTextureFromData_DX9(int code, const unsigned char *image, int w, int h, int left, int top,
                                        float advance_px, float x_scale, float y_scale, float y_offset,
                                        char reversed_order, PackCursor *cursor)
{
    if (eng_main_device_type != ENG_DEVICE_TYPE_DX9)
        return false;
    int x = 0, y = 0;
    if (!AllocSheetPart(&m_sheet_count, cursor, w, h, &x, &y, 0))
        return false;
    const int sheet = m_sheet_count - 1;
    if (!m_sheet_data)
    {
        DebugError(ENG_FUNC, "Sheet data not created");
        return false;
    }
    const int ch = m_two_channels ? 2 : 1;
    const int s = m_sheet_size;
    for (int row = 0; row < h; row++)
        memcpy(m_sheet_data + ((size_t)(y + row) * s + x) * ch, image + (size_t)row * w * ch, (size_t)w * ch);

    // Widens the texture rectangle by half the border on each side. At x 20 with w 14, border 2
    // and a sheet of 256 it runs from 19/256 to 35/256. The gap between images is the border plus
    // 2, so two neighbours' rectangles do not meet. A border of 1 gives 0 in integer division.
    const int half_border = m_effect.border / 2;
    float tex[4] = {(float)(x - half_border) / (float)s, (float)(y - half_border) / (float)s,
                    (float)(x + w + half_border) / (float)s, (float)(y + h + half_border) / (float)s};
    if (!m_sheet_numbers || !m_sheet_textures)
    {
        DebugError(ENG_FUNC, "Internal Error (1)");
        return false;
    }
    m_sheet_numbers[code] = sheet;
    if (!m_placements || !m_letter_quads || code >= m_letter_quad_count)
    {
        DebugError(ENG_FUNC, "Internal Error (2)");
        return false;
    }
    m_placements[code].x = (float)left * x_scale;
    // With top 18, scale 1, no offset and a line height of 22 this gives -4.
    m_placements[code].y = (float)top * y_scale + y_offset - m_line_height;
    // The z member holds the scaled advance and not a depth.
    m_placements[code].z = advance_px * x_scale;
    memcpy(m_tex_coords[code], tex, sizeof(tex));
    return CreateQuad_DX9(code, sheet, tex, (float)w * x_scale, (float)h * y_scale, reversed_order);
}

// --- Blur and upload ---

void BinomColor(int channels, int passes_1, int passes_0, int width, int height, unsigned char *data,
                unsigned byte_count)
{
    if (channels < 2)
        passes_1 = 0;
    if ((passes_0 <= 0 && passes_1 <= 0) || !data || width < 1 || height < 1)
        return;
    if (byte_count < (unsigned)(width * height * (channels < 2 ? 1 : 2)))
        return;
    const size_t n = (size_t)width * height;
    unsigned char *a = (unsigned char *)EngMalloc((unsigned)n, "BinomColor", 0);
    if (!a)
    {
        DebugError(ENG_FUNC, "No memory (1)");
        return;
    }
    unsigned char *b = (unsigned char *)EngMalloc((unsigned)n, "BinomColor", 0);
    if (!b)
    {
        DebugError(ENG_FUNC, "No memory (2)");
        EngFree(a, 1, "BinomColor");
        return;
    }
    const int step = channels < 2 ? 1 : 2;
    for (int channel = 0; channel < step; channel++)
    {
        const int passes = channel == 0 ? passes_0 : passes_1;
        if (passes <= 0)
            continue;
        // Takes one channel out of the interleaved data, so the passes work on neighbouring bytes.
        for (size_t i = 0; i < n; i++)
            a[i] = data[i * step + channel];
        for (int pass = 0; pass < passes; pass++)
        {
            memcpy(b, a, n);
            for (int y = 1; y < height - 1; y++)
                for (int x = 1; x < width - 1; x++)
                {
                    const unsigned char *p = a + (size_t)y * width + x;
                    unsigned corners = p[-width - 1] + p[-width + 1] + p[width - 1] + p[width + 1];
                    unsigned edges = p[-width] + p[width] + p[-1] + p[1];
                    // The weights add up to 16, so a flat area of 255 stays 255 and nothing
                    // overflows. A lone 160 among zeros becomes 40, with 20 beside it and 10 at
                    // its corners.
                    b[(size_t)y * width + x] = (unsigned char)((corners + edges * 2 + p[0] * 4) / 16);
                }
            // The outermost pixels lack neighbours and take the value next to them. Columns come
            // before rows, so the corners are copied from rows that are already complete.
            if (width >= 2)
                for (int y = 0; y < height; y++)
                {
                    b[(size_t)y * width] = b[(size_t)y * width + 1];
                    b[(size_t)y * width + width - 1] = b[(size_t)y * width + width - 2];
                }
            if (height >= 2)
            {
                memcpy(b, b + width, width);
                memcpy(b + (size_t)(height - 1) * width, b + (size_t)(height - 2) * width, width);
            }
            // After the swap a holds the newest result for the next pass or the copy back, and b
            // is free to be overwritten.
            unsigned char *t = a;
            a = b;
            b = t;
        }
        for (size_t i = 0; i < n; i++)
            data[i * step + channel] = a[i];
    }
    EngFree(a, 1, "BinomColor");
    EngFree(b, 1, "BinomColor");
}

bool EngFont::CopySheetDataToTexture(int sheet)
{
    if (!m_sheet_data || sheet < 0)
        return false;
    if (sheet >= m_sheet_count)
    {
        DebugError(ENG_FUNC, "Invalid sheet num %d (%d)", sheet, m_sheet_count);
        return false;
    }
    const int ch = m_two_channels ? 2 : 1;
    // The blur changes the shared buffer itself, so a sheet must pass through here only once.
    BinomColor(ch, m_effect.blur_passes_1, m_effect.blur_passes_0, m_sheet_size, m_sheet_size, m_sheet_data,
               (unsigned)(m_sheet_size * m_sheet_size * ch));
    // Success without a device lets the layout continue to the next sheet.
    if (eng_main_device_type != ENG_DEVICE_TYPE_DX9)
        return true;
    return UploadSheet_DX9(sheet);
}

// --- Inspection ---

int EngFont::GetSheetOfChar(int code) const
{
    // Gives the same -1 for a code out of range as for a character without a sheet.
    if (!m_sheet_numbers || code < 0 || code >= m_slot_count)
        return -1;
    return m_sheet_numbers[code];
}

const _Vector3d *EngFont::GetPlacement(int code) const
{
    // A character without a quad counts as not placed. The pointer leads into the font's own table
    // and ends with Destroy.
    if (!m_placements || !m_letter_quads || code < 0 || code >= m_letter_quad_count || !m_letter_quads[code])
        return nullptr;
    return &m_placements[code];
}

bool EngFont::GetCharTexCoords(int code, float out[4]) const
{
    // GetPlacement checks the code's range, which holds here too because both tables have the same
    // number of slots. On false the output is not written.
    if (!GetPlacement(code) || !m_tex_coords)
        return false;
    memcpy(out, m_tex_coords[code], sizeof(float[4]));
    return true;
}

EngTexture *EngFont::GetSheetTexture(int sheet) const
{
    if (!m_sheet_textures || sheet < 0 || sheet >= m_sheet_count)
        return nullptr;
    return m_sheet_textures[sheet];
}
