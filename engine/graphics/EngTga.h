#pragma once
// EngTga: a 32-bit picture in system memory, read from and written to uncompressed TGA files,
// composed from parts of other pictures and exchanged with textures.
//
// Pixels are 32-bit words with alpha in the top byte, then red, green and blue (bytes in memory:
// blue, green, red, alpha). Row 0 is the top row; rows follow each other without gaps.
// A colour given as four floats (0..1) becomes bytes by multiplying by 255 and truncating.

#include "engine/core/EngTypes.h"

class EngTexture;

// The rule by which a source pixel is put onto a destination pixel (EngTga::FillFromData and
// EngTga::FillFromTexture). Any value outside 1..12 acts as ETGA_ALPHA_REPLACE.
enum _EngTgaAlphaType
{
    ETGA_ALPHA_REPLACE = 0,          // source pixel, alpha included
    ETGA_ALPHA_COLOUR_ONLY = 1,      // source colour, destination alpha kept
    ETGA_ALPHA_REPLACE_2 = 2,        // as 0 (with textures: the texel unchanged)
    ETGA_ALPHA_REPLACE_3 = 3,        // as 0 (with textures: the texel with inverted alpha)
    ETGA_ALPHA_BLEND = 4,            // blend by the source alpha
    ETGA_ALPHA_BLEND_BRIGHT = 5,     // blend by the brightness when it is 191 or more
    ETGA_ALPHA_BLEND_DARK_SOLID = 6, // blend by the darkness, solid above 64
    ETGA_ALPHA_BLEND_BRIGHTNESS = 7, // blend by the brightness
    ETGA_ALPHA_BLEND_DARKNESS = 8,   // blend by the darkness
    ETGA_ALPHA_BLEND_OR_REPLACE = 9, // 0 keeps, 255 replaces, otherwise blends by the source alpha
    ETGA_ALPHA_REPLACE_10 = 10,      // as 0
    ETGA_ALPHA_REPLACE_11 = 11,      // as 0
    ETGA_ALPHA_MULTIPLY = 12,        // multiply by the brightness, alpha from the source
};

class EngTga
{
public:
    EngTga();
    ~EngTga();
    EngTga(const EngTga &) = delete;
    EngTga &operator=(const EngTga &) = delete;

    // Frees the pixels; the sizes stay.
    void Destroy();

    // A w x h picture of bpp bits (only 32), filled with the colour when all four components are
    // 0 or more. False for bad sizes, an image that already has data or no memory.
    bool CreateWithColour(int w, int h, int bpp, float r, float g, float b, float a);
    bool Create(int w, int h, int bpp);

    // Reads an uncompressed 24- or 32-bit TGA file. With create the image (which must be empty)
    // takes the file's size; without it the file must match the image. A damaged or truncated
    // file is refused and leaves no half-read image behind.
    bool LoadFromFile(const char *file, char create);
    // Writes the image as a 32-bit TGA file; the file appears only when it is complete.
    // Written through EngFileWriter; false (logged) when the file could not be written.
    [[nodiscard]] bool SaveToFile(const char *file);

    // Fills a rectangle; y counts from the bottom edge; a negative w or h means the whole width or height.
    bool SetDataPartColour(int x, int y, int w, int h, float r, float g, float b, float a);

    bool InvertAlpha();
    // Every alpha times f (0..1); other values change nothing.
    bool FadeAlpha(float f);
    // Takes the alpha of the other image, scaled to this one's size by nearest pixel.
    bool CopyAlphaFromOtherTga(EngTga *other);

    // An exact copy of other.
    bool CreateFromOtherTga(EngTga *other, char create);
    // This image and other trade their pixels and sizes (no copy).
    void Swap(EngTga &other);
    // This image at half the other's size, every pixel the average of four.
    bool CreateFromTwiceSizeData(EngTga *other, char create);

    // Puts the part (x, y, w, h) of other, scaled by nearest pixel, into (tx, ty, tw, th) of this
    // image by the alpha rule. Negative w or h mean the source's size, negative tw or th this image's.
    bool FillFromOtherTga(int x, int y, int w, int h, EngTga *other, int tx, int ty, int tw, int th,
                          char flip_x, char flip_y, _EngTgaAlphaType type, char alpha_only,
                          float alpha_factor, char alpha_invert);
    // As FillFromOtherTga, from a picture that holds only some rows of a taller one of full_height
    // rows: rows[r] is the row of other that holds the tall picture's row r, -1 where it holds none
    // (a part that reads such a row fails).
    bool FillFromRowsOfTga(int x, int y, int w, int h, EngTga *other, const int *rows, int full_height, int tx,
                           int ty, int tw, int th, char flip_x, char flip_y, _EngTgaAlphaType type, char alpha_only,
                           float alpha_factor, char alpha_invert);
    // The same from a raw buffer of src_w x src_h pixels of 24 (blue, green, red) or 32 bits; with
    // rows, the buffer holds row rows[r] in place of row r (as FillFromRowsOfTga).
    bool FillFromData(int src_w, int src_h, int src_bpp, int x, int y, int w, int h, unsigned char *data,
                      int tx, int ty, int tw, int th, char flip_x, char flip_y, _EngTgaAlphaType type,
                      char alpha_only, float alpha_factor, char alpha_invert, const int *rows = nullptr);

    // --- Exchange with textures ---
    bool CreateFromTexture(EngTexture *texture);
    bool FillFromTexture(int x, int y, int w, int h, EngTexture *texture, int tx, int ty, int tw, int th,
                         char flip_x, char flip_y, _EngTgaAlphaType type, float alpha_factor);
    bool FillTexture(EngTexture *texture);
    // The same, and the image's pixels are let go of once they are in the texture, before the
    // texture hands them on: a large picture is then never held three times at once.
    bool FillTextureAndDestroy(EngTexture *texture);

    unsigned char *GetData() { return m_data; }
    const unsigned char *GetData() const { return m_data; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBitsPerPixel() const { return m_bpp; }
    EngUInt32 GetSize() const { return m_size; }
    // The packed pixel at column x, row y (row 0 at the top); 0 outside the image.
    EngUInt32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, EngUInt32 argb);

private:
    bool FillFromTexture_DX9(int x, int y, int w, int h, EngTexture *texture, int tx, int ty, int tw, int th,
                             char flip_x, char flip_y, _EngTgaAlphaType type, float alpha_factor);
    bool FillTexture_DX9(EngTexture *texture, bool destroy);

    unsigned char *m_data;
    int m_width;
    int m_height;
    int m_bpp;
    EngUInt32 m_size;
};

// The path as the file system wants it: the program's backslashes become slashes. Always terminated;
// false when the path does not fit.
bool EngTgaSystemPath(const char *file, char *out, unsigned size);

// The byte-by-byte average of two packed pixels, each channel (a + b) / 2 truncated.
EngUInt32 EngTextureAveragePixels(EngUInt32 a, EngUInt32 b);
