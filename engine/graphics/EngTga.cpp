/*
 * Holds a 32-bit picture in one malloc'd block and loads, saves, fills, fades and combines such
 * pictures. The pointer, width, height, depth and byte size describe that block together, so
 * methods test them before touching pixels and report bad input through the debug log and a false
 * result. New pixels come from CreateWithColour, which Create, LoadFromFile and the copying
 * methods go through, and which refuses an image that still has data. The part-copying calls check
 * their source picture and then hand over to FillFromData, where scaling, flipping and the alpha
 * rules are carried out. Rows are held top first in memory but bottom first in files, so loading
 * and saving both walk the rows backwards.
 */
#include "engine/graphics/EngTga.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

// --- Helpers ---

namespace
{

const int TGA_HEADER_SIZE = 18;
// LoadFromFile compares the first 12 bytes of a file with this exactly, so a file that differs in
// any of them is refused. SaveToFile has to produce the same 12 bytes for its files to load again.
const unsigned char TGA_HEADER_PREFIX[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The product is truncated before it is clamped: 0.5 gives 127.5 and so 127, while 1.5 gives 382
// and so 255. Negative products end as 0.
unsigned char ColourToByte(float c)
{
    int v = (int)(c * 255.0f);
    if (v < 0)
        return 0;
    if (v > 255)
        return 255;
    return (unsigned char)v;
}

// Builds the word with alpha on top: r 1, g 0.5, b 0, a 1 gives 0xFFFF7F00. Copied to memory on a
// little-endian machine, this is the blue, green, red, alpha order that the byte-wise code relies
// on.
EngUInt32 PackColour(float r, float g, float b, float a)
{
    return ((EngUInt32)ColourToByte(a) << 24) | ((EngUInt32)ColourToByte(r) << 16) |
           ((EngUInt32)ColourToByte(g) << 8) | (EngUInt32)ColourToByte(b);
}

// Blend of two channels by weight a, each quotient truncated separately, capped at 255.
unsigned char BlendSeparate(unsigned src, unsigned dst, unsigned a)
{
    unsigned v = src * a / 255 + dst * (255 - a) / 255;
    return (unsigned char)(v > 255 ? 255 : v);
}

// Blend of two channels by weight a with one truncating division, capped at 255.
unsigned char BlendSingle(unsigned src, unsigned dst, unsigned a)
{
    unsigned v = (a * src + (255 - a) * dst) / 255;
    return (unsigned char)(v > 255 ? 255 : v);
}

// Multiplies in 64 bits so that an oversized picture is noticed instead of wrapping to a small
// allocation: 32768 x 32768 x 4 is 4294967296, one more than 32 bits hold, and is refused. Both
// sides must be positive beforehand, and *size is written only on success.
bool SizeFor(int w, int h, EngUInt32 *size)
{
    unsigned long long n = (unsigned long long)w * (unsigned long long)h * 4ull;
    if (n > 0xFFFFFFFFull)
        return false;
    *size = (EngUInt32)n;
    return true;
}

} // namespace

bool EngTgaSystemPath(const char *file, char *out, unsigned size)
{
    // With no room even for the terminator, out is left untouched.
    if (!size)
        return false;
    const std::string path = EngFileSystemPath(file);
    EngSafeStrcpy(out, path.c_str(), size);
    // The length is compared without the terminator, so 1023 characters fit a buffer of 1024 and
    // 1024 do not. On false, the text in out is not the whole path and must not be opened.
    return path.size() < size;
}

EngUInt32 EngTextureAveragePixels(EngUInt32 a, EngUInt32 b)
{
    EngUInt32 r = 0;
    // The channels are taken apart first, so a sum of up to 510 is halved before it returns to its
    // own 8 bits and cannot carry into the next channel. For example, 10 and 13 give 23 / 2 = 11.
    for (int shift = 0; shift < 32; shift += 8)
        r |= ((((a >> shift) & 255) + ((b >> shift) & 255)) / 2) << shift;
    return r;
}

// --- Life cycle ---

EngTga::EngTga() : m_data(nullptr), m_width(0), m_height(0), m_bpp(0), m_size(0) {}

EngTga::~EngTga()
{
    Destroy();
}

void EngTga::Destroy()
{
    // The block comes from malloc in CreateWithColour, hence free and not EngFree. Clearing the
    // pointer makes a second call harmless and lets the image be created again; until then the old
    // sizes remain, so code must test m_data and not the width to see whether there are pixels.
    free(m_data);
    m_data = nullptr;
}

bool EngTga::CreateWithColour(int w, int h, int bpp, float r, float g, float b, float a)
{
    EngUInt32 size = 0;
    // The order matters: SizeFor converts the sides to unsigned, so negative ones have to be
    // rejected before it runs.
    if (w < 1 || h < 1 || bpp != 32 || !SizeFor(w, h, &size))
    {
        DebugError(ENG_FUNC, "Invalid parameters");
        return false;
    }
    // An existing picture is never replaced here; the caller has to call Destroy first, otherwise
    // the old block would be leaked.
    if (m_data)
    {
        DebugError(ENG_FUNC, "Data already created");
        return false;
    }
    m_data = (unsigned char *)malloc(size);
    if (!m_data)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    // The sizes are set only once the memory is there, so a failed call leaves the members as they
    // were.
    m_width = w;
    m_height = h;
    m_bpp = bpp;
    m_size = size;
    // A single negative component is enough to choose the zero fill, which makes every pixel 0,
    // alpha included.
    if (r >= 0 && g >= 0 && b >= 0 && a >= 0)
    {
        EngUInt32 c = PackColour(r, g, b, a);
        // One row by pixels, the others copied from it.
        for (int i = 0; i < w; i++)
            memcpy(m_data + (size_t)i * 4, &c, 4);
        for (int j = 1; j < h; j++)
            memcpy(m_data + (size_t)j * w * 4, m_data, (size_t)w * 4);
    }
    else
        memset(m_data, 0, size);
    return true;
}

bool EngTga::Create(int w, int h, int bpp)
{
    // The negative components select the zero fill, so the new pixels are never uninitialised.
    return CreateWithColour(w, h, bpp, -1, -1, -1, -1);
}

EngUInt32 EngTga::GetPixel(int x, int y) const
{
    // The 0 returned here is also a valid pixel value, so a caller that needs to tell the two
    // apart must check the range itself.
    if (!m_data || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    EngUInt32 p;
    memcpy(&p, m_data + ((size_t)y * m_width + x) * 4, 4);
    return p;
}

void EngTga::SetPixel(int x, int y, EngUInt32 argb)
{
    // Writes outside the image are dropped silently, without a log entry.
    if (!m_data || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    memcpy(m_data + ((size_t)y * m_width + x) * 4, &argb, 4);
}

// --- Files ---

bool EngTga::LoadFromFile(const char *file, char create)
{
    if (!file || !file[0])
    {
        DebugError(ENG_FUNC, "Could not open file <%s>", file ? file : "");
        return false;
    }
    char path[1024];
    FILE *f = EngTgaSystemPath(file, path, sizeof(path)) ? fopen(path, "rb") : nullptr;
    if (!f)
    {
        DebugError(ENG_FUNC, "Could not open file <%s>", file);
        return false;
    }

    // These are declared ahead of the first goto because C++ does not allow a jump to done to skip
    // an initialised variable that is still in scope there. A new local in this function needs the
    // same care, or a block of its own.
    bool created_here = false;
    bool ok = false;
    unsigned char header[TGA_HEADER_SIZE];
    int width = 0, height = 0, bpp = 0;
    long file_size = 0;
    unsigned long long needed = 0;

    if (fread(header, 1, 12, f) != 12)
    {
        DebugError(ENG_FUNC, "Problems [0] loading file <%s>", file);
        goto done;
    }
    if (memcmp(header, TGA_HEADER_PREFIX, 12) != 0 || fread(header + 12, 1, 6, f) != 6)
    {
        DebugError(ENG_FUNC, "Bad Format in file: <%s>", file);
        goto done;
    }
    // Both sides are stored low byte first: bytes 0 and 2 give 0 + 2 * 256 = 512. Two bytes limit
    // a side to 65535.
    width = header[12] | (header[13] << 8);
    height = header[14] | (header[15] << 8);
    bpp = header[16];
    if (width == 0 || height == 0 || (bpp != 16 && bpp != 24 && bpp != 32))
    {
        DebugError(ENG_FUNC, "Bad Format in file: <%s>", file);
        goto done;
    }

    if (create)
    {
        // Leaving here keeps the existing picture, because created_here is still false when the
        // cleanup runs.
        if (m_data)
        {
            DebugError(ENG_FUNC, "Invalid Data [1]");
            goto done;
        }
        // A header is only a claim: refuse one that promises more pixels than the file holds
        // before allocating for it.
        needed = (unsigned long long)width * height * (bpp / 8);
        // The length is found by seeking to the end, so the position must be put back just behind
        // the header or the pixel reads would start in the wrong place.
        if (fseek(f, 0, SEEK_END) != 0 || (file_size = ftell(f)) < 0 ||
            fseek(f, TGA_HEADER_SIZE, SEEK_SET) != 0)
        {
            DebugError(ENG_FUNC, "Problems [0] loading file <%s>", file);
            goto done;
        }
        // A 2 x 2 picture of 24 bits needs 18 + 12 = 30 bytes. A longer file is accepted and the
        // bytes after the pixels are not read.
        if ((unsigned long long)file_size < TGA_HEADER_SIZE + needed)
        {
            DebugError(ENG_FUNC,
                       bpp == 32   ? "Problems reading data [2] in file <%s>"
                       : bpp == 24 ? "Problems reading data [3] in file <%s>"
                                   : "Problems reading data [1] in file <%s>",
                       file);
            goto done;
        }
        // The image gets 32 bits per pixel whatever the file has; 24-bit rows are widened while
        // they are read.
        if (!Create(width, height, 32))
        {
            DebugError(ENG_FUNC, "Could not create m_data");
            goto done;
        }
        // From here on a failure has to undo the allocation, which the code at done decides by
        // this flag.
        created_here = true;
    }
    else if (!m_data)
    {
        DebugError(ENG_FUNC, "Invalid Data [1]");
        goto done;
    }

    // 16-bit files pass the header test, but no image takes their pixels.
    if (m_bpp != 32 || m_width != width || m_height != height || m_size != (EngUInt32)width * height * 4 ||
        bpp == 16)
    {
        DebugError(ENG_FUNC, "Invalid Data [2]");
        goto done;
    }

    if (bpp == 32)
    {
        // The first row in the file is the bottom one, so it goes to the last row in memory. The
        // file's byte order equals the one in memory, and rows are read straight into place.
        for (int row = height - 1; row >= 0; row--)
        {
            if (fread(m_data + (size_t)row * width * 4, 1, (size_t)width * 4, f) != (size_t)width * 4)
            {
                DebugError(ENG_FUNC, "Problems reading data [2] in file <%s>", file);
                goto done;
            }
        }
    }
    else
    {
        // A 24-bit row is shorter than its place in the image, so it passes through this buffer.
        // Both ways out of the loop have to free it, since the code at done does not know of it.
        unsigned char *line = (unsigned char *)EngMalloc((unsigned)width * 3, "EngTga::LoadFromFile", 0);
        if (!line)
        {
            DebugErrorCode(ENG_FUNC, 'OMEM');
            goto done;
        }
        for (int row = height - 1; row >= 0; row--)
        {
            if (fread(line, 1, (size_t)width * 3, f) != (size_t)width * 3)
            {
                DebugError(ENG_FUNC, "Problems reading data [3] in file <%s>", file);
                EngFree(line, 1, "EngTga::LoadFromFile");
                goto done;
            }
            unsigned char *out = m_data + (size_t)row * width * 4;
            for (int i = 0; i < width; i++)
            {
                out[i * 4 + 0] = line[i * 3 + 0];
                out[i * 4 + 1] = line[i * 3 + 1];
                out[i * 4 + 2] = line[i * 3 + 2];
                // The file has no alpha for these pixels, so they become fully opaque.
                out[i * 4 + 3] = 255;
            }
        }
        EngFree(line, 1, "EngTga::LoadFromFile");
    }
    ok = true;

done:
    // Only pixels allocated by this call are dropped; a picture the caller already had is not
    // freed. Destroy leaves the sizes alone, so they are reset here to make the image empty again.
    if (!ok && created_here)
    {
        Destroy();
        m_width = m_height = m_bpp = 0;
        m_size = 0;
    }
    fclose(f);
    return ok;
}

bool EngTga::SaveToFile(const char *file)
{
    if (!file || !file[0])
    {
        DebugError(ENG_FUNC, "No filename");
        return false;
    }
    if (!m_data)
    {
        DebugError(ENG_FUNC, "Invalid parameters");
        return false;
    }
    // The header has two bytes for each side, so a side above 65535 could not be written down.
    if (m_width < 1 || m_height < 1 || m_bpp != 32 || m_width > 0xFFFF || m_height > 0xFFFF)
    {
        DebugError(ENG_FUNC, "Invalid m_data passed in (filename=%s)", file);
        return false;
    }

    // Through the whole-file writer: a failed write never leaves a partial file that a later
    // reader would trust, and an old picture stays as it was.
    EngFileWriter out(file);
    if (!out.IsOpen())
    {
        DebugError(ENG_FUNC, "Could not create file <%s>", file);
        return false;
    }
    unsigned char header[TGA_HEADER_SIZE] = {0};
    // With the other leading bytes left at 0, this matches TGA_HEADER_PREFIX, which LoadFromFile
    // insists on.
    header[2] = 2;
    header[12] = (unsigned char)(m_width & 255);
    header[13] = (unsigned char)(m_width >> 8);
    header[14] = (unsigned char)(m_height & 255);
    header[15] = (unsigned char)(m_height >> 8);
    header[16] = 32;
    if (!out.Write(header, TGA_HEADER_SIZE))
    {
        DebugError(ENG_FUNC, "Problems [0] creating file <%s>", file);
        return false;
    }
    // Bottom row first, the mirror of the loop in LoadFromFile; changing one without the other
    // would turn pictures upside down on a round trip.
    for (int row = m_height - 1; row >= 0; row--)
    {
        if (!out.Write(m_data + (size_t)row * m_width * 4, (size_t)m_width * 4))
        {
            DebugError(ENG_FUNC, "Problems creating data [DP] in file <%s>", file);
            return false;
        }
    }
    // The new file takes its place only with this call, so the early returns above leave without
    // it on purpose.
    if (!out.Commit())
    {
        DebugError(ENG_FUNC, "Could not create file <%s>", file);
        return false;
    }
    return true;
}

// --- Fills and alpha ---

bool EngTga::SetDataPartColour(int x, int y, int w, int h, float r, float g, float b, float a)
{
    // A negative size stands for the whole side and not for the rest of it, so it passes the check
    // below only when x or y is 0.
    if (m_data)
    {
        if (w < 0)
            w = m_width;
        if (h < 0)
            h = m_height;
    }
    // Widened: a huge width or height cannot wrap the sums past the checks.
    if (!m_data || x < 0 || x >= m_width || y < 0 || y >= m_height || w < 0 || (long long)x + w > m_width ||
        h < 0 || (long long)y + h > m_height)
    {
        DebugError(ENG_FUNC, "Invalid parameters");
        return false;
    }
    EngUInt32 c = PackColour(r, g, b, a);
    // Turns the distance from the bottom into rows counted from the top: with a height of 10, y 0
    // and h 2 fill rows 8 and 9. A w or h of 0 writes nothing and still succeeds.
    for (int row = m_height - y - h; row <= m_height - y - 1; row++)
        for (int col = x; col < x + w; col++)
            SetPixel(col, row, c);
    return true;
}

bool EngTga::InvertAlpha()
{
    if (!m_data || m_bpp != 32)
    {
        DebugError(ENG_FUNC, "Invalid parameter");
        return false;
    }
    // Alpha is the fourth byte of a pixel, so the walk starts at 3 and steps by 4. Calling this
    // twice restores the picture.
    for (EngUInt32 i = 3; i < m_size; i += 4)
        m_data[i] = (unsigned char)(255 - m_data[i]);
    return true;
}

bool EngTga::FadeAlpha(float f)
{
    if (!m_data || m_bpp != 32)
    {
        DebugError(ENG_FUNC, "Invalid parameter");
        return false;
    }
    // A factor outside 0..1 skips the loop but still returns true. The product is truncated, so
    // 255 at 0.5 becomes 127, and repeated fades lose a little more each time.
    if (f >= 0 && f <= 1)
        for (EngUInt32 i = 3; i < m_size; i += 4)
            m_data[i] = (unsigned char)(m_data[i] * f);
    return true;
}

bool EngTga::CopyAlphaFromOtherTga(EngTga *other)
{
    if (!m_data || m_bpp != 32)
    {
        DebugError(ENG_FUNC, "Invalid parameter");
        return false;
    }
    if (!other)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    if (other->m_bpp != 32 || !other->m_data || other->m_width < 1 || other->m_height < 1 || m_width < 1 ||
        m_height < 1)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    for (int i = 0; i < m_height; i++)
    {
        // Scales the row number down to the other picture: for 4 rows here and 2 there, rows 0 to
        // 3 read 0, 0, 1, 1. The product is taken in 64 bits because two large sides can exceed an
        // int.
        int oi = (int)((long long)i * other->m_height / m_height);
        if (oi > other->m_height - 1)
            oi = other->m_height - 1;
        for (int j = 0; j < m_width; j++)
        {
            int oj = (int)((long long)other->m_width * j / m_width);
            if (oj > other->m_width - 1)
                oj = other->m_width - 1;
            m_data[((size_t)i * m_width + j) * 4 + 3] =
                other->m_data[((size_t)oi * other->m_width + oj) * 4 + 3];
        }
    }
    return true;
}

// --- Copies ---

void EngTga::Swap(EngTga &other)
{
    // The five members must move together, since the sizes describe the block. A pointer obtained
    // earlier from GetData stays valid but now belongs to the other image.
    std::swap(m_data, other.m_data);
    std::swap(m_width, other.m_width);
    std::swap(m_height, other.m_height);
    std::swap(m_bpp, other.m_bpp);
    std::swap(m_size, other.m_size);
}

bool EngTga::CreateFromOtherTga(EngTga *other, char create)
{
    // With create, this image must be empty and the other at least 2 x 2. Without it, both must
    // already have the same size, and the pixels are overwritten in place.
    if (create)
    {
        if (!other || other->m_bpp != 32 || !other->m_data || other->m_width < 2 || other->m_height < 2 ||
            m_data)
        {
            DebugError(ENG_FUNC, "Invalid parameters [1]");
            return false;
        }
        if (!Create(other->m_width, other->m_height, 32))
            return false;
    }
    else if (!other || !other->m_data || !m_data || other->m_bpp != 32 || m_bpp != 32 ||
             other->m_width != m_width || other->m_height != m_height)
    {
        DebugError(ENG_FUNC, "Invalid parameters [2]");
        return false;
    }
    // m_size fits both blocks, because the sizes were either taken from other or compared with it
    // above.
    memcpy(m_data, other->m_data, m_size);
    return true;
}

bool EngTga::CreateFromTwiceSizeData(EngTga *other, char create)
{
    if (create)
    {
        if (!other || other->m_bpp != 32 || !other->m_data || other->m_width < 2 || other->m_height < 2 ||
            m_data)
        {
            DebugError(ENG_FUNC, "Invalid parameters [1]");
            return false;
        }
        // Odd sides are rounded down: a width of 5 gives 2, and the last source column is left
        // out. Without create, the other side must be exactly double.
        if (!Create(other->m_width / 2, other->m_height / 2, 32))
            return false;
    }
    else if (!other || !other->m_data || !m_data || other->m_bpp != 32 || m_bpp != 32 ||
             other->m_width != m_width * 2 || other->m_height != m_height * 2)
    {
        DebugError(ENG_FUNC, "Invalid parameters [2]");
        return false;
    }
    for (int i = 0; i < m_height; i++)
        for (int j = 0; j < m_width; j++)
        {
            // Two averages of pairs are averaged again, and each step truncates, so the result can
            // fall below the true mean: 3 and 4 give 3, 4 and 5 give 4, and together they give 3,
            // although the mean of the four is 4.
            EngUInt32 top =
                EngTextureAveragePixels(other->GetPixel(2 * j, 2 * i), other->GetPixel(2 * j + 1, 2 * i));
            EngUInt32 bottom = EngTextureAveragePixels(other->GetPixel(2 * j, 2 * i + 1),
                                                       other->GetPixel(2 * j + 1, 2 * i + 1));
            SetPixel(j, i, EngTextureAveragePixels(top, bottom));
        }
    return true;
}

bool EngTga::FillFromOtherTga(int x, int y, int w, int h, EngTga *other, int tx, int ty, int tw, int th,
                              char flip_x, char flip_y, _EngTgaAlphaType type, char alpha_only,
                              float alpha_factor, char alpha_invert)
{
    if (!other)
    {
        DebugError(ENG_FUNC, "No other tga");
        return false;
    }
    if (other->m_width < 1 || other->m_height < 1 || !other->m_size || !other->m_data)
    {
        DebugError(ENG_FUNC, "Invalid other tga");
        return false;
    }
    // The source's own sizes go along, so FillFromData checks the part against them.
    return FillFromData(other->m_width, other->m_height, other->m_bpp, x, y, w, h, other->m_data, tx, ty, tw,
                        th, flip_x, flip_y, type, alpha_only, alpha_factor, alpha_invert);
}

bool EngTga::FillFromRowsOfTga(int x, int y, int w, int h, EngTga *other, const int *rows, int full_height, int tx,
                               int ty, int tw, int th, char flip_x, char flip_y, _EngTgaAlphaType type,
                               char alpha_only, float alpha_factor, char alpha_invert)
{
    if (!other || !rows || full_height < 1)
    {
        DebugError(ENG_FUNC, "No other tga");
        return false;
    }
    if (other->m_width < 1 || other->m_height < 1 || !other->m_size || !other->m_data)
    {
        DebugError(ENG_FUNC, "Invalid other tga");
        return false;
    }
    // full_height takes the place of the source's height, so y, h and flip_y are all measured in
    // the tall picture. rows needs full_height entries, and those that are not negative must be
    // valid row numbers in other.
    return FillFromData(other->m_width, full_height, other->m_bpp, x, y, w, h, other->m_data, tx, ty, tw, th,
                        flip_x, flip_y, type, alpha_only, alpha_factor, alpha_invert, rows);
}

bool EngTga::FillFromData(int src_w, int src_h, int src_bpp, int x, int y, int w, int h, unsigned char *data,
                          int tx, int ty, int tw, int th, char flip_x, char flip_y, _EngTgaAlphaType type,
                          char alpha_only, float alpha_factor, char alpha_invert, const int *rows)
{
    if (!data)
    {
        DebugError(ENG_FUNC, "No data");
        return false;
    }
    // Replaced before the range check, so a negative w with x above 0 is refused instead of being
    // cut to the remaining width.
    if (w < 0)
        w = src_w;
    if (h < 0)
        h = src_h;
    if ((src_bpp != 24 && src_bpp != 32) || src_w < 1)
    {
        DebugError(ENG_FUNC, "Invalid from data");
        return false;
    }
    if (m_bpp != 32 || m_width < 1 || m_height < 1 || !m_size || !m_data)
    {
        DebugError(ENG_FUNC, "Invalid dest");
        return false;
    }
    // The sums are widened: huge sizes cannot wrap past the checks.
    if (x < 0 || y < 0 || w < 0 || h < 0 || (long long)x + w > src_w || (long long)y + h > src_h)
    {
        DebugError(ENG_FUNC, "Invalid from sizes");
        return false;
    }
    if (tw < 0)
        tw = m_width;
    if (th < 0)
        th = m_height;
    // tw and th are divisors in the scaling below, so zero must not get past this point.
    if (tw < 1 || th < 1 || w < 1 || h < 1)
    {
        DebugError(ENG_FUNC, "Invalid parameters");
        return false;
    }
    // Nothing is clipped: a target that sticks out of the image by one pixel fails as a whole,
    // before any pixel is changed.
    if (tx < 0 || ty < 0 || (long long)tx + tw > m_width || (long long)ty + th > m_height)
    {
        DebugError(ENG_FUNC, "Invalid to sizes");
        return false;
    }

    // Mirrors the start so that the second mirroring of each column and row lands in the requested
    // part again, read backwards. With src_w 10, x 2 and w 3, x becomes 5, and columns 5, 6, 7
    // turn into 4, 3, 2.
    if (flip_x)
        x = src_w - x - w;
    if (flip_y)
        y = src_h - y - h;
    // A factor of 1 or more leaves alpha as it is; this call can weaken alpha but not multiply it
    // up.
    const bool scale_alpha = alpha_factor < 1.0f;
    const int src_bytes = src_bpp / 8;

    // Without alpha_invert, the factor pulls alpha towards 0: 200 at 0.5 gives 100. With it, the
    // distance from 255 is shrunk instead: 0 at 0.5 gives 255 - 127 = 128, and 255 stays 255. The
    // clamp catches negative factors.
    auto scaled = [&](int a) -> int
    {
        if (!scale_alpha)
            return a;
        int v = alpha_invert ? 255 - (int)((255 - a) * alpha_factor) : (int)(a * alpha_factor);
        return v < 0 ? 0 : (v > 255 ? 255 : v);
    };

    // The source column of each target column, worked out once rather than in every row.
    std::vector<int> columns;
    // A failed allocation throws, and it is turned into the logged false that callers expect.
    try
    {
        columns.resize((size_t)tw);
    }
    catch (...)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    for (int i = 0; i < tw; i++)
    {
        // Nearest pixel by truncation: a width of 4 put into 2 reads columns 0 and 2, and a width
        // of 2 put into 4 reads 0, 0, 1, 1. The 64-bit product keeps large sizes from overflowing.
        int sc = x + (int)((long long)i * w / tw);
        columns[(size_t)i] = flip_x ? src_w - 1 - sc : sc;
    }

    for (int j = 0; j < th; j++)
    {
        int sr = y + (int)((long long)j * h / th);
        if (flip_y)
            sr = src_h - 1 - sr;
        // The lookup comes after flipping, because rows is indexed by the row of the full picture.
        // When a row is not held, the target rows done before it keep their new pixels even though
        // the call fails.
        if (rows && (sr = rows[sr]) < 0)
        {
            DebugError(ENG_FUNC, "Row not held");
            return false;
        }
        unsigned char *out_row = m_data + (size_t)(ty + j) * m_width * 4;
        const unsigned char *src_row = data + (size_t)sr * src_w * src_bytes;
        for (int i = 0; i < tw; i++)
        {
            const unsigned char *s = src_row + (size_t)columns[(size_t)i] * src_bytes;
            // A 24-bit source has no fourth byte to read, so its pixels count as opaque.
            unsigned char src[4] = {s[0], s[1], s[2], (unsigned char)(src_bytes == 4 ? s[3] : 255)};
            unsigned char *d = out_row + (size_t)(tx + i) * 4;

            // Takes precedence over type: only the target's alpha is written and its colour stays.
            if (alpha_only)
            {
                d[3] = (unsigned char)scaled(src[3]);
                continue;
            }
            // The brightness used by the rules below is the smallest of the three channels, so
            // pure red counts as 0, as dark as black, and only white reaches 255.
            int m = src[0] < src[1] ? src[0] : src[1];
            m = m < src[2] ? m : src[2];
            int a;
            switch (type)
            {
                case ETGA_ALPHA_COLOUR_ONLY:
                    d[0] = src[0];
                    d[1] = src[1];
                    d[2] = src[2];
                    break;
                case ETGA_ALPHA_BLEND:
                    a = scaled(src[3]);
                    for (int k = 0; k < 3; k++)
                        d[k] = BlendSeparate(src[k], d[k], (unsigned)a);
                    break;
                case ETGA_ALPHA_BLEND_BRIGHT:
                case ETGA_ALPHA_BLEND_DARK_SOLID:
                case ETGA_ALPHA_BLEND_BRIGHTNESS:
                case ETGA_ALPHA_BLEND_DARKNESS:
                    // At m 190 the bright rule gives 0 and keeps the target, while at 191 it gives
                    // 191. The dark rule gives 255 at m 190, since 65 is above 64, but 64 at m
                    // 191, and white gives 0. The chosen weight then goes through scaled, and the
                    // target's alpha is not written.
                    if (type == ETGA_ALPHA_BLEND_BRIGHT)
                        a = m >= 191 ? m : 0;
                    else if (type == ETGA_ALPHA_BLEND_DARK_SOLID)
                        a = 255 - m > 64 ? 255 : 255 - m;
                    else if (type == ETGA_ALPHA_BLEND_BRIGHTNESS)
                        a = m;
                    else
                        a = 255 - m;
                    a = scaled(a);
                    for (int k = 0; k < 3; k++)
                        d[k] = BlendSingle(src[k], d[k], (unsigned)a);
                    break;
                case ETGA_ALPHA_BLEND_OR_REPLACE:
                    a = scaled(src[3]);
                    // Tested after scaling, so a weak source alpha that truncates to 0 also leaves
                    // the whole pixel alone. At 255 the source alpha is copied too, while the
                    // blend in between keeps the target's alpha.
                    if (a == 0)
                        break;
                    if (a == 255)
                    {
                        memcpy(d, src, 4);
                        break;
                    }
                    for (int k = 0; k < 3; k++)
                        d[k] = BlendSeparate(src[k], d[k], (unsigned)a);
                    break;
                case ETGA_ALPHA_MULTIPLY:
                    // White would multiply by 1, so the colour is skipped, but the alpha below is
                    // still taken over. Otherwise, for example, 200 with m 128 becomes 25600 / 255
                    // = 100.
                    if (m != 255)
                        for (int k = 0; k < 3; k++)
                            d[k] = (unsigned char)(d[k] * m / 255);
                    d[3] = (unsigned char)scaled(src[3]);
                    break;
                default:
                    // Copies the source alpha unscaled; alpha_factor has no effect on the
                    // replacing rules.
                    memcpy(d, src, 4);
                    break;
            }
        }
    }
    return true;
}
