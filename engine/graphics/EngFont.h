#pragma once
// EngFont: a TrueType font rasterised once by FreeType into square glyph sheets (textures), with
// one textured quad and one placement per character, and the measuring and drawing of 8-bit text
// with it. A font is created once and never re-rasterised: to change size or effect the owner
// destroys it and creates it again. Its sheets and quads are device resources: owners destroy a
// font with their other graphics objects and create it again afterwards.

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"

class EngTexture;
class EngVertexBufferDX9;

// The effect baked into a font's sheets; all zero means none. 64 bytes, the layout the toolkit's
// font descriptions carry.
struct _EngFontGlyphEffect
{
    EngInt32 border;        // extra pixels around each glyph image on every side
    EngInt32 shadow_x;      // shadow offset to the right, pixels
    EngInt32 shadow_y;      // shadow offset downwards, pixels
    float shadow_factor_0;  // shadow intensity: the grey channel, or the only channel
    float shadow_factor_1;  // shadow alpha (two-channel fonts)
    EngInt32 blur_passes_0; // blur passes over the grey channel, or the only channel
    EngInt32 blur_passes_1; // blur passes over the alpha channel (two-channel fonts)
    EngUInt8 reserved[36];
};
static_assert(sizeof(_EngFontGlyphEffect) == 64);

// Sheet size used by every font.
const int ENG_FONT_SHEET_SIZE = 512;

// Makes rendering note the characters a face lacks (module-wide).
void EngFontSetWarnAboutMissingChars(char on);

// Size of a glyph image with the effect: (width + 2 border + shadow x) x (rows + 2 border + shadow y)
// when width and rows are each 1..5000 (true); otherwise 2 x 2 (false: nothing is drawn).
bool EngFontGetGlyphBitmapSize(const _EngFontGlyphEffect *effect, int bitmap_width, int bitmap_rows, int *w,
                               int *h);

// Binomial blur of sheet data in place: passes_0 passes over channel 0 and, with two (interleaved)
// channels, passes_1 passes over channel 1. Border pixels copy their inner neighbours.
void BinomColor(int channels, int passes_1, int passes_0, int width, int height, unsigned char *data,
                unsigned byte_count);

class EngFont
{
public:
    EngFont();
    ~EngFont();
    EngFont(const EngFont &) = delete;
    EngFont &operator=(const EngFont &) = delete;

    void InitVariables();
    // Copies the effect in before creation; null clears it.
    void SetGlyphEffectParms(const _EngFontGlyphEffect *effect);

    // Renders characters min_char..max_char of the font file at size points (150 dpi) into
    // sheets. x_scale and y_scale turn pixels into virtual units; y_offset raises every glyph in
    // its line; line height = size x y_scale + line_offset. wanted (optional) selects characters
    // below wanted_count. reserved and f5..f8 do not influence the result; reversed_order must be 1.
    bool CreateFromFontFile(const char *file, char two_channels, int reserved, int size, int min_char,
                            int max_char, char *wanted, int wanted_count, float x_scale, float y_scale,
                            float y_offset, float line_offset, float f5, float f6, float f7, float f8,
                            char reversed_order);
    void Destroy();
    bool IsCreated() const { return m_created != 0; }

    // --- Settings and measures ---
    void SetScale(float x, float y);
    void SetScaleRatioed(float x, float y);
    void SetScaleFromVector(const _Vector2d *v);
    void SetScaleRatioedFromVector(const _Vector2d *v);
    void GetScale(_Vector2d *out);
    void GetScaleXY(float *x, float *y);
    void SetColour(float r, float g, float b, float a);
    void SetColourFromRGBA(const _ColourRGBA *c);
    void GetColour(_ColourRGBA *out);
    float GetStringWidth(const char *text);
    float GetHeight(char scaled);
    float GetCharWidth(int code);
    float GetYForVerticalAlignment(float y, char v_align);
    // Returns the caret x recorded by the previous draw; the next draws record the x where
    // character number index starts (-1: none).
    float TrackCharPosition(int index);
    void SetClipLeft(char on, float x);
    static bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }
    void SetLineSpacing(float spacing) { m_line_spacing = spacing; }

    // --- Drawing (the drawing state must be prepared, see EngFontPrepareForDrawing) ---
    float DrawStringPart(float x, float y, const char *text, int count, float max_width);
    void DoDrawString(float x, float y, char h_align, const char *text, int count, float max_width,
                      char prepare);
    void DrawStringAligned(float x, float y, char h_align, char v_align, const char *text, int count,
                           float max_width, char prepare);
    void DrawString(float x, float y, char h_align, char v_align, const char *text, char prepare);
    // Word-wraps text into the box, draws the lines from first_line on when draw is set, and reports.
    void DrawMultilineText(float x, float y, float width, float height, char h_align, char v_align,
                           const char *text, char draw, int first_line, float *out_max_width,
                           float *out_height, int *out_lines, char *out_all_shown);

    // --- Inspection of the made font ---
    int GetSheetCount() const { return m_sheet_count; }
    int GetSlotCount() const { return m_slot_count; }
    int GetSheetOfChar(int code) const;
    // x offset, y offset and advance of a character in virtual units; null for one without a quad.
    const _Vector3d *GetPlacement(int code) const;
    // The texture coordinates of a character's quad (left, top, right, bottom); false without one.
    bool GetCharTexCoords(int code, float out[4]) const;
    EngTexture *GetSheetTexture(int sheet) const;

private:
    struct PackCursor
    {
        int x, y, row_height;
    };
    struct FaceAndLib;

    int ParseLetter(FaceAndLib *ft, int code, float x_scale, float y_scale, float y_offset, float f5,
                    float f6, float f7, float f8, char reversed_order, PackCursor *cursor);
    bool AllocSheetPart(int *sheet_count, PackCursor *cursor, int w, int h, int *out_x, int *out_y,
                        char counting);
    bool CreateTextureFromData_DX9(int code, const unsigned char *image, int w, int h, int left, int top,
                                   float advance_px, float x_scale, float y_scale, float y_offset,
                                   char reversed_order, PackCursor *cursor);
    bool CopySheetDataToTexture(int sheet);
    // The device halves (EngFontDX9.cpp).
    static bool HasDevice_DX9();
    bool UploadSheet_DX9(int sheet);
    bool CreateQuad_DX9(int code, int sheet, const float tex[4], float w, float h, char reversed_order);
    void DestroyDeviceObjects_DX9();

    char m_created;
    float m_line_height;
    _EngFontGlyphEffect m_effect;
    int *m_sheet_numbers;
    int m_slot_count;
    int m_sheet_size;
    int m_sheet_count;
    float m_x_scale, m_y_scale;
    char m_scaling_on;
    float m_r, m_g, m_b, m_a;
    char m_colour_set;
    float m_line_spacing;
    float m_widths[256];
    int m_caret_index;
    float m_caret_x;
    char m_clip_left_on;
    float m_clip_left_x;
    EngTexture **m_sheet_textures;
    int m_sheet_capacity; // entries of the sheet texture list
    EngVertexBufferDX9 **m_letter_quads;
    int m_letter_quad_count;
    _Vector3d *m_placements;
    float (*m_tex_coords)[4];
    char m_two_channels;
    unsigned char *m_sheet_data;
};

// --- Module-wide drawing state ---
void EngFontPrepareForDrawingWithOrientation(int orientation, char mode);
void EngFontPrepareForDrawing(char mode);
void EngFontPrepareForDrawingWithScreenOrientation(char mode);
void EngFontPrepareForDrawingPure2();
void EngFontRestoreAfterDrawing();
bool EngFontIsPreparedForDrawing();
bool EngFontRestoreAfterDrawingIfNeeded();
bool EngFontPrepareForDrawingWithOrientationIfNeeded(char mode, char *prepared_now);
void EngFontSaveAndUnPrepareStateOrRestoreAndPrepareState(char save);
