/*
 * Decodes 8-bit RGB and RGBA PNG pictures without interlace. DgDecodePng walks the chunks, joins
 * the compressed data, inflates it in one go, undoes the row filters and widens the pixels to RGBA
 * bytes. DgReadPng loads a file, passes it through that decoder and turns the bytes into the
 * premultiplied floats of a DgImage. Both return false on failure and leave the reason in error.
 */
#include "tools/datagen/DgPngReader.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

// Each byte is widened before its shift, as a plain int would overflow for a top byte of 128 or
// more.
static uint32_t BigEndian32(const uint8_t *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Picks the neighbour closest to a + b - c. For a = 10, b = 20, c = 12 the target is 18 and b wins
// at distance 2. Ties go to a, then b; another order would decode wrong pixels.
static int Paeth(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

// On failure rgba is left as it was, but width and height may already have changed.
bool DgDecodePng(const std::vector<uint8_t> &bytes, int &width, int &height, std::vector<uint8_t> &rgba,
                 std::string &error)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || memcmp(bytes.data(), kSignature, 8) != 0)
    {
        error = "no PNG signature";
        return false;
    }
    int channels = 0;
    width = height = 0;
    std::vector<uint8_t> compressed;
    bool ended = false;
    for (size_t pos = 8; pos + 12 <= bytes.size() && !ended;)
    {
        const uint32_t length = BigEndian32(&bytes[pos]);
        // The loop condition guarantees 12 bytes for length, type and check value, so the
        // subtraction cannot wrap.
        if (length > bytes.size() - pos - 12)
        {
            error = "chunk runs past the end";
            return false;
        }
        const char *type = reinterpret_cast<const char *>(&bytes[pos + 4]);
        const uint8_t *data = &bytes[pos + 8];
        // The check value covers the type and the data, hence length + 4.
        if (uint32_t(crc32(0, &bytes[pos + 4], length + 4)) != BigEndian32(data + length))
        {
            error = "bad chunk check value";
            return false;
        }
        // The length test keeps data[12] inside the chunk. A shorter header is passed over and
        // ends as a missing one.
        if (memcmp(type, "IHDR", 4) == 0 && length >= 13)
        {
            width = int(BigEndian32(data));
            height = int(BigEndian32(data + 4));
            channels = data[9] == 6 ? 4 : (data[9] == 2 ? 3 : 0);
            if (data[8] != 8 || !channels || data[12] != 0 || width <= 0 || height <= 0 || width > 8192 ||
                height > 8192)
            {
                error = "not an 8-bit RGB or RGBA picture without interlace";
                // The limit of 8192 a side keeps the inflated size below 2^28 + 2^14 bytes, within
                // 32 bits.
                return false;
            }
        }
        else if (memcmp(type, "IDAT", 4) == 0)
            compressed.insert(compressed.end(), data, data + length);
        else if (memcmp(type, "IEND", 4) == 0)
            ended = true;
        pos += 12 + length;
    }
    if (!channels || !ended)
    {
        error = "missing header or end";
        return false;
    }
    const size_t stride = size_t(width) * channels;
    std::vector<uint8_t> raw((stride + 1) * height);
    uLongf rawSize = uLongf(raw.size());
    // A stream that is too short can still inflate without an error, so the size is compared too.
    if (uncompress(raw.data(), &rawSize, compressed.data(), uLong(compressed.size())) != Z_OK ||
        rawSize != raw.size())
    {
        error = "picture data does not inflate to its size";
        return false;
    }
    std::vector<uint8_t> rows(stride * height);
    for (int y = 0; y < height; y++)
    {
        // Each inflated row starts with its filter byte, hence stride + 1 here and src[1 + i]
        // below.
        const uint8_t *src = &raw[(stride + 1) * y];
        uint8_t *row = &rows[stride * y];
        const uint8_t *up = y > 0 ? row - stride : nullptr;
        for (size_t i = 0; i < stride; i++)
        {
            // The neighbours are bytes already decoded: left, above and above left, a whole pixel
            // apart. Outside the picture they count as 0.
            const int a = i >= size_t(channels) ? row[i - channels] : 0;
            const int b = up ? up[i] : 0;
            const int c = up && i >= size_t(channels) ? up[i - channels] : 0;
            int v = src[1 + i];
            switch (src[0])
            {
                case 0:
                    break;
                case 1:
                    v += a;
                    break;
                case 2:
                    v += b;
                    break;
                case 3:
                    v += (a + b) / 2;
                    break;
                case 4:
                    v += Paeth(a, b, c);
                    break;
                default:
                    error = "unknown row filter";
                    return false;
            }
            // Sums wrap modulo 256, as the filters require: 200 + 100 is stored as 44.
            row[i] = uint8_t(v);
        }
    }
    rgba.resize(size_t(width) * height * 4);
    for (size_t i = 0, n = size_t(width) * height; i < n; i++)
    {
        const uint8_t *p = &rows[i * channels];
        rgba[4 * i] = p[0];
        rgba[4 * i + 1] = p[1];
        rgba[4 * i + 2] = p[2];
        rgba[4 * i + 3] = channels == 4 ? p[3] : 255;
    }
    return true;
}

bool DgReadPng(const std::string &path, DgImage &out, std::string &error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot read <" + path + ">";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int width, height;
    std::vector<uint8_t> rgba;
    if (!DgDecodePng(bytes, width, height, rgba, error))
    {
        error += " in <" + path + ">";
        return false;
    }
    out = DgImage(width, height);
    // Colours are multiplied by their pixel's alpha, while alpha itself is only scaled. For i = 5
    // the alpha is at 5 - 1 + 3 = 7.
    for (size_t i = 0; i < rgba.size(); i++)
        out.px[i] = (i % 4 == 3 ? 1.0f : rgba[i - i % 4 + 3] / 255.0f) * rgba[i] / 255.0f;
    return true;
}
