#include "platform/d3d9/D3DXTexture.h"
#include "platform/d3d9/D3D9Internal.h"
#include "platform/d3d9/D3D9Pages.h"
#include "platform/win32/Win32Path.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <list>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace
{

// --- Picture headers ---

enum ImageKind
{
    IMAGE_NONE,
    IMAGE_PNG,
    IMAGE_JPG,
    IMAGE_GIF,
    IMAGE_BMP,
    IMAGE_TGA,
};

std::string SystemPath(const char *file)
{
    return Win32SystemPath(file);
}

unsigned Be16(const unsigned char *p)
{
    return (unsigned)p[0] << 8 | p[1];
}
unsigned Le16(const unsigned char *p)
{
    return (unsigned)p[1] << 8 | p[0];
}
unsigned Be32(const unsigned char *p)
{
    return (unsigned)p[0] << 24 | (unsigned)p[1] << 16 | (unsigned)p[2] << 8 | p[3];
}
int Le32(const unsigned char *p)
{
    return (int)((unsigned)p[3] << 24 | (unsigned)p[2] << 16 | (unsigned)p[1] << 8 | p[0]);
}

bool SizeAcceptable(unsigned w, unsigned h)
{
    return w >= 1 && h >= 1 && w <= D3DX_MAX_IMAGE_SIDE && h <= D3DX_MAX_IMAGE_SIDE;
}

// A picture file as its header checks see it: its length and any run of its bytes, from the
// bytes read into memory or from the open file (a size asked for looks through the file's
// chunks and blocks without reading it whole).
class FileBytes
{
public:
    explicit FileBytes(unsigned long long length) : m_length(length) {}
    virtual ~FileBytes() = default;
    unsigned long long Length() const { return m_length; }
    // n bytes from offset; false when the file does not hold them all.
    virtual bool Read(unsigned long long offset, unsigned char *out, size_t n) const = 0;

protected:
    bool Holds(unsigned long long offset, size_t n) const
    {
        return offset <= m_length && n <= m_length - offset;
    }

private:
    unsigned long long m_length;
};

class MemoryFileBytes : public FileBytes
{
public:
    MemoryFileBytes(const unsigned char *d, size_t n) : FileBytes(n), m_d(d) {}
    bool Read(unsigned long long offset, unsigned char *out, size_t n) const override
    {
        if (!Holds(offset, n))
            return false;
        memcpy(out, m_d + offset, n);
        return true;
    }

private:
    const unsigned char *m_d;
};

class OpenFileBytes : public FileBytes
{
public:
    OpenFileBytes(FILE *f, unsigned long long length) : FileBytes(length), m_f(f) {}
    bool Read(unsigned long long offset, unsigned char *out, size_t n) const override
    {
        return Holds(offset, n) && fseeko(m_f, (off_t)offset, SEEK_SET) == 0 && fread(out, 1, n, m_f) == n;
    }

private:
    FILE *m_f;
};

// Walks a GIF's blocks up to its first image and takes the larger of screen and image sizes:
// the decoder allocates for the image descriptor's size. The image's coded data must be able to
// fill it: an LZW code stands for a string at most one pixel longer than the one the table held
// before it, so a code of b bits stands for at most 2^b pixels, and the densest codes are the
// 12-bit ones, 4096 pixels in 12 bits: n bytes of data give at most 8192 n / 3 pixels.
bool GifSize(const unsigned char *d, size_t n, const FileBytes &file, unsigned *w, unsigned *h)
{
    if (n < 13)
        return false;
    *w = Le16(&d[6]);
    *h = Le16(&d[8]);
    size_t pos = 13;
    if (d[10] & 0x80)
        pos += 3u * (1u << ((d[10] & 7) + 1));
    while (pos < n)
    {
        unsigned char tag = d[pos];
        if (tag == 0x2C)
        {
            if (pos + 9 >= n)
                return false;
            const unsigned iw = Le16(&d[pos + 5]), ih = Le16(&d[pos + 7]);
            *w = iw > *w ? iw : *w;
            *h = ih > *h ? ih : *h;
            // The local colour table, the code size, then the data's sub-blocks up to a zero length.
            unsigned long long at = pos + 10;
            if (d[pos + 9] & 0x80)
                at += 3u * (1u << ((d[pos + 9] & 7) + 1));
            at++;
            const unsigned long long pixels = (unsigned long long)iw * ih;
            unsigned long long data = 0;
            while (data * 8192 + 3 * 4096 < pixels * 3)
            {
                unsigned char length = 0;
                if (!file.Read(at, &length, 1) || length == 0)
                    return false;
                data += length;
                at += 1u + length;
            }
            return true;
        }
        if (tag != 0x21 || pos + 2 >= n)
            return false;
        pos += 2; // extension introducer and label, then sub-blocks up to a zero length
        while (pos < n && d[pos] != 0)
            pos += 1u + d[pos];
        pos++;
    }
    return false;
}

// A PNG's header gives its size; its compressed rows (the data of its IDAT chunks) must be able
// to fill it. Deflate codes at most 258 bytes in two bits (a longest match, with one-bit codes for
// its length and its distance), so n bytes of compressed data unpack to at most 1032 n + 1
// bytes; the rows are a filter byte and the row's pixels each (an interlaced picture's seven
// passes each with rows of their own). A header the format does not allow is refused.
bool PngSize(const unsigned char *d, size_t n, const FileBytes &file, unsigned *w, unsigned *h)
{
    if (n < 33 || Be32(&d[8]) != 13)
        return false;
    *w = Be32(&d[16]);
    *h = Be32(&d[20]);
    const unsigned depth = d[24], colour = d[25], interlace = d[28];
    unsigned channels = 0;
    const bool low_depth = depth == 1 || depth == 2 || depth == 4;
    if (colour == 0 && (low_depth || depth == 8 || depth == 16))
        channels = 1;
    else if (colour == 3 && (low_depth || depth == 8))
        channels = 1;
    else if ((colour == 2 || colour == 4 || colour == 6) && (depth == 8 || depth == 16))
        channels = colour == 2 ? 3 : colour == 4 ? 2 : 4;
    if (!channels || interlace > 1 || !SizeAcceptable(*w, *h))
        return false;
    const unsigned long long bits = (unsigned long long)depth * channels;
    auto rows = [bits](unsigned long long pw, unsigned long long ph)
    { return pw && ph ? ph * (1 + (pw * bits + 7) / 8) : 0; };
    unsigned long long raw = 0;
    if (!interlace)
        raw = rows(*w, *h);
    else
    {
        // Each pass's first column and row and its steps across and down.
        static const unsigned char passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto &p : passes)
            raw += rows((*w + p[2] - 1 - p[0]) / p[2], (*h + p[3] - 1 - p[1]) / p[3]);
    }
    unsigned long long pos = 8, data = 0;
    while (data * 1032 + 1 < raw)
    {
        unsigned char chunk[8];
        if (!file.Read(pos, chunk, sizeof(chunk)))
            return false;
        const unsigned long long length = Be32(chunk);
        if (length > 0x7FFFFFFFu || memcmp(&chunk[4], "IEND", 4) == 0)
            return false;
        // A chunk cut short counts with what the file holds of it.
        if (memcmp(&chunk[4], "IDAT", 4) == 0)
            data += length < file.Length() - pos - 8 ? length : file.Length() - pos - 8;
        pos += 12 + length;
    }
    return true;
}

// A JPEG's frame header gives its size; the file must also be able to hold that picture, so that a
// damaged file claiming a large picture is refused before anything is decoded:
//  - its scan data must code every 8 x 8 block of every component (each at its own sampling; an
//    interleaved scan codes at least those blocks). A block's first (DC) coefficient is coded with
//    a Huffman code of at least one bit, and in a sequential file its other coefficients with at
//    least one more (an end-of-block code, or a coefficient); a progressive file's later scans may
//    skip whole runs of blocks with one end-of-band code, so only its first bit counts there;
//  - it must end: the end-of-image marker must lie in its last bytes (JPEG_END_TAIL). A file cut
//    short would otherwise decode, the missing part grey;
//  - only the sequential and progressive Huffman-coded frames are taken: the decoder takes no
//    lossless or hierarchical one, and the arithmetic-coded ones have no such lower bound (the
//    decoders of the platform this stands in for take none either).
const size_t JPEG_END_TAIL = 64 * 1024;

bool JpegSize(const unsigned char *d, size_t n, const FileBytes &file, unsigned *w, unsigned *h)
{
    size_t pos = 2;
    while (pos + 4 <= n)
    {
        if (d[pos] != 0xFF)
            return false;
        unsigned char marker = d[pos + 1];
        if (marker == 0xFF)
        {
            pos++;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
        {
            pos += 2;
            continue;
        }
        unsigned len = Be16(&d[pos + 2]);
        if (len < 2)
            return false;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
        {
            if (pos + 10 > n)
                return false;
            *h = Be16(&d[pos + 5]);
            *w = Be16(&d[pos + 7]);
            if (marker > 0xC2)
                return false;
            const unsigned components = d[pos + 9];
            if (components < 1 || len < 8 + 3 * components || pos + 10 + 3 * components > n)
                return false;
            unsigned h_max = 1, v_max = 1;
            for (unsigned c = 0; c < components; c++)
            {
                const unsigned char sampling = d[pos + 11 + 3 * c];
                if ((sampling >> 4) < 1 || (sampling & 15) < 1)
                    return false;
                h_max = (sampling >> 4) > h_max ? (sampling >> 4) : h_max;
                v_max = (sampling & 15) > v_max ? (sampling & 15) : v_max;
            }
            unsigned long long blocks = 0;
            for (unsigned c = 0; c < components; c++)
            {
                const unsigned char sampling = d[pos + 11 + 3 * c];
                const unsigned long long cw = ((unsigned long long)*w * (sampling >> 4) + h_max - 1) / h_max;
                const unsigned long long ch = ((unsigned long long)*h * (sampling & 15) + v_max - 1) / v_max;
                blocks += ((cw + 7) / 8) * ((ch + 7) / 8);
            }
            const unsigned long long bits = blocks * (marker == 0xC2 ? 1 : 2);
            if (pos + 2 + len + (bits + 7) / 8 > file.Length())
                return false;
            // The end marker: never inside coded data (a coded 0xFF is followed by 0 or a restart).
            const size_t tail_n = file.Length() < JPEG_END_TAIL ? (size_t)file.Length() : JPEG_END_TAIL;
            std::vector<unsigned char> tail(tail_n);
            if (!file.Read(file.Length() - tail_n, tail.data(), tail_n))
                return false;
            for (size_t i = 0; i + 1 < tail_n; i++)
                if (tail[i] == 0xFF && tail[i + 1] == 0xD9)
                    return true;
            return false;
        }
        pos += 2 + len;
    }
    return false;
}

// How much of a file its header is looked for in: the size fields of every kind lie in the first
// kilobytes, except a JPEG's frame header and a GIF's first image, which may follow large
// metadata blocks.
const size_t IMAGE_HEADER_SHORT = 4096;
const size_t IMAGE_HEADER_MOST = 256 * 1024;

// The kind and size of a picture from the first n bytes of its file (at most IMAGE_HEADER_MOST
// are looked at); file gives the rest, where the picture's data lies. A file whose data cannot
// fill the size its header claims is no picture.
ImageKind ImageKindAndSize(const unsigned char *d, size_t n, const FileBytes &file, unsigned *w, unsigned *h)
{
    if (n > IMAGE_HEADER_MOST)
        n = IMAGE_HEADER_MOST;
    *w = *h = 0;
    static const unsigned char png_sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n >= 24 && memcmp(d, png_sig, 8) == 0 && memcmp(&d[12], "IHDR", 4) == 0)
        return PngSize(d, n, file, w, h) ? IMAGE_PNG : IMAGE_NONE;
    if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8)
        return JpegSize(d, n, file, w, h) ? IMAGE_JPG : IMAGE_NONE;
    if (n >= 6 && (memcmp(d, "GIF87a", 6) == 0 || memcmp(d, "GIF89a", 6) == 0))
        return GifSize(d, n, file, w, h) ? IMAGE_GIF : IMAGE_NONE;
    if (n >= 26 && d[0] == 'B' && d[1] == 'M')
    {
        unsigned bits = 0, compression = 0;
        if (Le32(&d[14]) == 12)
        {
            *w = Le16(&d[18]);
            *h = Le16(&d[20]);
            bits = Le16(&d[24]);
        }
        else
        {
            int bw = Le32(&d[18]), bh = Le32(&d[22]);
            if (n < 34 || bw <= 0 || bh == 0 || bh == (int)0x80000000)
                return IMAGE_NONE;
            *w = (unsigned)bw;
            *h = (unsigned)(bh < 0 ? -bh : bh);
            bits = Le16(&d[28]);
            compression = (unsigned)Le32(&d[30]);
        }
        // Uncompressed rows (plain, or with colour masks), each padded to four bytes, follow the
        // pixel offset. Run-length coded pixels may end a picture early or skip parts of it (they
        // are then left black), so such a picture is as large as its header says.
        if ((compression == 0 || compression == 3 || compression == 6) &&
            (bits < 1 || bits > 32 ||
             (unsigned)Le32(&d[10]) + ((unsigned long long)*w * bits + 31) / 32 * 4 * *h > file.Length()))
            return IMAGE_NONE;
        return IMAGE_BMP;
    }
    // TGA has no signature: accept a plausible header.
    if (n >= 18)
    {
        const unsigned char type = d[2], bpp = d[16];
        const bool type_ok = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
        const bool bpp_ok = bpp == 8 || bpp == 15 || bpp == 16 || bpp == 24 || bpp == 32;
        if (type_ok && bpp_ok && d[1] <= 1)
        {
            *w = Le16(&d[12]);
            *h = Le16(&d[14]);
            // The file must hold what the header claims: the identifier, the colour map and the
            // pixels, each run-length packet holding at most 128 pixels behind its count byte.
            const unsigned long long pixel_bytes = (bpp + 7u) / 8u, pixels = (unsigned long long)*w * *h;
            const unsigned long long map = d[1] ? (unsigned long long)Le16(&d[5]) * ((d[7] + 7u) / 8u) : 0;
            const unsigned long long data =
                type >= 9 ? (pixels + 127) / 128 * (1 + pixel_bytes) : pixels * pixel_bytes;
            if (18ull + d[0] + map + data > file.Length())
                return IMAGE_NONE;
            return IMAGE_TGA;
        }
    }
    return IMAGE_NONE;
}

// The kind and size of the picture in a file, read from its first kilobytes (further only when
// those do not hold it: a JPEG's frame header or a GIF's first image behind large metadata), its
// data looked through where it lies.
ImageKind ReadImageHeader(const char *file, unsigned *w, unsigned *h)
{
    FILE *f = fopen(SystemPath(file).c_str(), "rb");
    if (!f)
        return IMAGE_NONE;
    ImageKind kind = IMAGE_NONE;
    const off_t length = fseeko(f, 0, SEEK_END) == 0 ? ftello(f) : -1;
    if (length >= 0)
    {
        const OpenFileBytes bytes(f, (unsigned long long)length);
        for (size_t look : {IMAGE_HEADER_SHORT, IMAGE_HEADER_MOST})
        {
            std::vector<unsigned char> d((size_t)length < look ? (size_t)length : look);
            if (!bytes.Read(0, d.data(), d.size()))
                break;
            kind = ImageKindAndSize(d.data(), d.size(), bytes, w, h);
            if (kind != IMAGE_NONE || d.size() < look)
                break;
        }
    }
    fclose(f);
    return kind;
}

UINT RoundUpToPowerOfTwo(UINT v)
{
    UINT p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// --- Pixels ---

struct ArgbImage
{
    unsigned width = 0, height = 0;
    bool has_alpha = false;
    // Every pixel's alpha is known to be 255 (so also when the picture has no alpha of its own).
    bool opaque = false;
    PictureBuffer<uint32_t> pixels;
};

bool ReadWholeFile(const std::string &path, std::vector<unsigned char> *bytes)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    bool ok = fseek(f, 0, SEEK_END) == 0;
    const long length = ok ? ftell(f) : -1;
    // No picture the loader takes is larger than its largest uncompressed one with room for a
    // header and metadata.
    const long long most = (long long)D3DX_MAX_IMAGE_SIDE * D3DX_MAX_IMAGE_SIDE * 4 + (1 << 20);
    ok = length >= 0 && length <= most && fseek(f, 0, SEEK_SET) == 0;
    if (ok)
    {
        bytes->resize((size_t)length);
        ok = fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
    }
    fclose(f);
    return ok;
}

// A picture with an alpha channel may still be opaque throughout (many are saved with one).
void NoteWhetherOpaque(ArgbImage *image)
{
    if (!image->has_alpha)
        return;
    const uint32_t *p = image->pixels.data(), *end = p + (size_t)image->width * image->height;
    while (p < end && (*p >> 24) == 0xFF)
        p++;
    image->opaque = p == end;
}

bool DecodeImageFromBytes(const std::vector<unsigned char> &bytes, ImageKind kind, ArgbImage *out)
{
    SDL_RWops *rw = SDL_RWFromConstMem(bytes.data(), (int)bytes.size());
    if (!rw)
        return false;
    // The decoder of the kind the header checks found, so that the bytes checked are the bytes
    // decoded as that kind.
    SDL_Surface *surface = nullptr;
    switch (kind)
    {
        case IMAGE_PNG:
            surface = IMG_LoadPNG_RW(rw);
            break;
        case IMAGE_JPG:
            surface = IMG_LoadJPG_RW(rw);
            break;
        case IMAGE_GIF:
            surface = IMG_LoadGIF_RW(rw);
            break;
        case IMAGE_BMP:
            surface = IMG_LoadBMP_RW(rw);
            break;
        case IMAGE_TGA:
            surface = IMG_LoadTGA_RW(rw);
            break;
        case IMAGE_NONE:
            break;
    }
    SDL_RWclose(rw);
    if (!surface)
        return false;
    bool alpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format) || SDL_HasColorKey(surface);
    out->width = (unsigned)surface->w;
    out->height = (unsigned)surface->h;
    out->has_alpha = alpha;
    out->opaque = !alpha;
    // A picture of plain colour words is converted straight into the picture's own buffer; one of
    // palette indices or with a colour key goes through a converted surface (a third picture in
    // memory for a moment).
    if (!SDL_ISPIXELFORMAT_INDEXED(surface->format->format) && !SDL_HasColorKey(surface))
    {
        out->pixels.resize((size_t)out->width * out->height);
        SDL_LockSurface(surface);
        const int converted =
            SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                              SDL_PIXELFORMAT_ARGB8888, out->pixels.data(), surface->w * 4);
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
        if (converted != 0)
            return false;
        NoteWhetherOpaque(out);
        return true;
    }
    SDL_Surface *argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb)
        return false;
    out->pixels.resize((size_t)out->width * out->height);
    SDL_LockSurface(argb);
    for (unsigned y = 0; y < out->height; y++)
        memcpy(&out->pixels[(size_t)y * out->width],
               (const unsigned char *)argb->pixels + (size_t)y * argb->pitch, (size_t)out->width * 4);
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    NoteWhetherOpaque(out);
    return true;
}

// Pictures decoded lately, by file: the loading of a player reads the same small pictures (a
// card space, a letter sheet, a card face) many times within a moment. A file is read whole each
// time, and its decoded picture is taken again only when the bytes have the length and the
// 64-bit hash of the ones decoded, so a file written anew is decoded anew (the bytes themselves
// are not kept: they would hold a picture twice more). The entries are let go as the next frame
// is presented (a loading reads its pictures between two frames; the textures it made keep the
// pictures they share until OpenGL has them) and, at the latest, when not asked for within a few
// seconds, so the memory is held only while pictures are being loaded. Only small
// pictures are kept: the large ones (boards, menu pictures, sheets) are each read once, and
// holding them would only add to the memory the loading peaks at.
struct DecodedPicture
{
    std::string path;
    ImageKind kind;
    size_t length;
    size_t hash;
    std::shared_ptr<const ArgbImage> image;
    std::chrono::steady_clock::time_point used;
};

size_t HashBytes(const std::vector<unsigned char> &bytes)
{
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

const size_t DECODED_PICTURES_MAX_BYTES = 4u << 20;
const size_t DECODED_PICTURE_MAX_BYTES = 256u << 10;
const auto DECODED_PICTURE_KEPT = std::chrono::seconds(3);

std::mutex decoded_mutex;
std::list<DecodedPicture> decoded_pictures; // most lately used first
size_t decoded_bytes = 0;

size_t PictureBytes(const DecodedPicture &entry)
{
    return entry.image->pixels.size() * sizeof(uint32_t);
}

void ForgetDecodedPicture(std::list<DecodedPicture>::iterator entry)
{
    decoded_bytes -= PictureBytes(*entry);
    decoded_pictures.erase(entry);
}

// The least lately used entries are let go while the oldest was used before the limit. The last
// one let go ends a loading: the heap then gives the system back the free pages the loading left
// in it (the small pictures and the loading's other small blocks).
void ForgetDecodedPicturesBefore(std::chrono::steady_clock::time_point limit)
{
    if (decoded_pictures.empty() || decoded_pictures.back().used >= limit)
        return;
    while (!decoded_pictures.empty() && decoded_pictures.back().used < limit)
        ForgetDecodedPicture(std::prev(decoded_pictures.end()));
    if (decoded_pictures.empty())
        malloc_trim(0);
}

// Pictures decoded ahead of their loads, on a thread of their own (D3DXDecodeAhead): a load of
// the same bytes takes the picture instead of decoding it, as often as it is loaded, until the
// next frame is presented, when they are all let go (the thread stopped after the file it is
// decoding). A load of a file still being decoded waits for it.
struct AheadPicture
{
    std::string path;
    bool done = false;
    ImageKind kind = IMAGE_NONE;
    size_t length = 0, hash = 0;
    std::shared_ptr<const ArgbImage> image; // none when the file could not be read or decoded
};

std::mutex ahead_mutex;
std::condition_variable ahead_decoded;
std::list<AheadPicture> ahead_pictures;
bool ahead_stop = false;
std::thread ahead_thread;
int ahead_taken = 0; // loads that took a picture decoded ahead, since the last D3DXDecodeAhead

void DecodeAheadThread()
{
    for (;;)
    {
        std::string path;
        {
            std::lock_guard<std::mutex> lock(ahead_mutex);
            if (ahead_stop)
                break;
            for (const AheadPicture &p : ahead_pictures)
                if (!p.done)
                {
                    path = p.path;
                    break;
                }
        }
        if (path.empty())
            return;
        AheadPicture decoded;
        std::vector<unsigned char> bytes;
        unsigned w = 0, h = 0;
        if (ReadWholeFile(path, &bytes))
            decoded.kind = ImageKindAndSize(bytes.data(), bytes.size(),
                                            MemoryFileBytes(bytes.data(), bytes.size()), &w, &h);
        if (decoded.kind != IMAGE_NONE && SizeAcceptable(w, h))
        {
            auto img = std::make_shared<ArgbImage>();
            if (DecodeImageFromBytes(bytes, decoded.kind, img.get()))
                decoded.image = std::move(img);
            decoded.length = bytes.size();
            decoded.hash = HashBytes(bytes);
        }
        std::lock_guard<std::mutex> lock(ahead_mutex);
        for (AheadPicture &p : ahead_pictures)
            if (!p.done && p.path == path)
            {
                p.kind = decoded.kind, p.length = decoded.length, p.hash = decoded.hash;
                p.image = std::move(decoded.image);
                p.done = true;
                break;
            }
        ahead_decoded.notify_all();
    }
    // Stopped: what was not decoded is not waited for.
    std::lock_guard<std::mutex> lock(ahead_mutex);
    for (AheadPicture &p : ahead_pictures)
        p.done = true;
    ahead_decoded.notify_all();
}

// Stops the thread and lets go of its pictures.
void ForgetPicturesDecodedAhead()
{
    {
        std::lock_guard<std::mutex> lock(ahead_mutex);
        if (!ahead_thread.joinable() && ahead_pictures.empty())
            return;
        ahead_stop = true;
    }
    if (ahead_thread.joinable())
        ahead_thread.join();
    std::lock_guard<std::mutex> lock(ahead_mutex);
    ahead_pictures.clear();
    ahead_stop = false;
}

// The thread is stopped before the program's other objects go.
struct AheadThreadStopper
{
    ~AheadThreadStopper() { ForgetPicturesDecodedAhead(); }
} ahead_thread_stopper;

// The picture decoded ahead from these bytes, if any.
std::shared_ptr<const ArgbImage> PictureDecodedAhead(const std::string &path, ImageKind kind, size_t length,
                                                     size_t hash)
{
    std::unique_lock<std::mutex> lock(ahead_mutex);
    for (const AheadPicture &p : ahead_pictures)
        if (p.path == path)
        {
            ahead_decoded.wait(lock, [&p] { return p.done; });
            if (!p.image || p.kind != kind || p.length != length || p.hash != hash)
                return nullptr;
            ahead_taken++;
            return p.image;
        }
    return nullptr;
}

// The decoded picture of a file's bytes (path names the file, hash is HashBytes of the bytes);
// taken again from an earlier load of the same bytes.
std::shared_ptr<const ArgbImage> DecodeImage(const std::string &path, ImageKind kind,
                                             std::vector<unsigned char> bytes, size_t hash)
{
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> lock(decoded_mutex);
        ForgetDecodedPicturesBefore(now - DECODED_PICTURE_KEPT);
        for (auto it = decoded_pictures.begin(); it != decoded_pictures.end(); ++it)
            if (it->path == path && it->kind == kind && it->length == bytes.size() && it->hash == hash)
            {
                it->used = now;
                decoded_pictures.splice(decoded_pictures.begin(), decoded_pictures, it);
                return decoded_pictures.front().image;
            }
    }
    if (std::shared_ptr<const ArgbImage> ahead = PictureDecodedAhead(path, kind, bytes.size(), hash))
        return ahead;
    auto img = std::make_shared<ArgbImage>();
    if (!DecodeImageFromBytes(bytes, kind, img.get()))
        return nullptr;
    if (img->pixels.size() * sizeof(uint32_t) <= DECODED_PICTURE_MAX_BYTES)
    {
        std::lock_guard<std::mutex> lock(decoded_mutex);
        for (auto it = decoded_pictures.begin(); it != decoded_pictures.end(); ++it)
            if (it->path == path)
            {
                ForgetDecodedPicture(it);
                break;
            }
        decoded_pictures.push_front({path, kind, bytes.size(), hash, img, now});
        decoded_bytes += PictureBytes(decoded_pictures.front());
        while (decoded_bytes > DECODED_PICTURES_MAX_BYTES && decoded_pictures.size() > 1)
            ForgetDecodedPicture(std::prev(decoded_pictures.end()));
    }
    return img;
}

// The picture at (u, v) in texel units of the source, bilinear, each channel separately.
uint32_t SampleBilinear(const ArgbImage &img, float u, float v)
{
    if (u < 0)
        u = 0;
    if (v < 0)
        v = 0;
    unsigned x0 = (unsigned)u, y0 = (unsigned)v;
    if (x0 > img.width - 1)
        x0 = img.width - 1;
    if (y0 > img.height - 1)
        y0 = img.height - 1;
    unsigned x1 = x0 + 1 < img.width ? x0 + 1 : x0, y1 = y0 + 1 < img.height ? y0 + 1 : y0;
    float fx = u - (float)x0, fy = v - (float)y0;
    fx = fx < 0 ? 0 : (fx > 1 ? 1 : fx);
    fy = fy < 0 ? 0 : (fy > 1 ? 1 : fy);
    uint32_t p00 = img.pixels[(size_t)y0 * img.width + x0], p10 = img.pixels[(size_t)y0 * img.width + x1];
    uint32_t p01 = img.pixels[(size_t)y1 * img.width + x0], p11 = img.pixels[(size_t)y1 * img.width + x1];
    uint32_t r = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        float a = (float)((p00 >> shift) & 255) * (1 - fx) + (float)((p10 >> shift) & 255) * fx;
        float b = (float)((p01 >> shift) & 255) * (1 - fx) + (float)((p11 >> shift) & 255) * fx;
        unsigned c = (unsigned)(a * (1 - fy) + b * fy + 0.5f);
        r |= (c > 255 ? 255 : c) << shift;
    }
    return r;
}

bool WriteTexel(unsigned char *dst, D3DFORMAT format, uint32_t argb)
{
    unsigned a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    uint16_t v;
    switch (format)
    {
        case D3DFMT_A8R8G8B8:
            memcpy(dst, &argb, 4);
            return true;
        case D3DFMT_X8R8G8B8:
            argb |= 0xFF000000u;
            memcpy(dst, &argb, 4);
            return true;
        case D3DFMT_R5G6B5:
            v = (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
            break;
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
            v = (uint16_t)((a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
            break;
        case D3DFMT_X4R4G4B4:
        case D3DFMT_A4R4G4B4:
            v = (uint16_t)((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
            break;
        default:
            return false;
    }
    dst[0] = (unsigned char)(v & 255);
    dst[1] = (unsigned char)(v >> 8);
    return true;
}

unsigned BytesPerTexel(D3DFORMAT format)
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
            return 2;
        default:
            return 0;
    }
}

} // namespace

// --- Entry points ---

void D3DXDecodeAhead(const char *const *files, int count)
{
    ForgetPicturesDecodedAhead();
    if (!files || count <= 0)
        return;
    // The decoders' libraries are started here, not on the thread.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    std::lock_guard<std::mutex> lock(ahead_mutex);
    ahead_taken = 0;
    for (int i = 0; i < count; i++)
        if (files[i] && files[i][0])
        {
            ahead_pictures.emplace_back();
            ahead_pictures.back().path = SystemPath(files[i]);
        }
    try
    {
        ahead_thread = std::thread(DecodeAheadThread);
    }
    catch (...)
    {
        // Without the thread each picture is decoded as it is loaded.
        ahead_pictures.clear();
    }
}

int D3DXGetPicturesDecodedAhead(int *taken)
{
    std::unique_lock<std::mutex> lock(ahead_mutex);
    ahead_decoded.wait(lock,
                       []
                       {
                           for (const AheadPicture &p : ahead_pictures)
                               if (!p.done)
                                   return false;
                           return true;
                       });
    int n = 0;
    for (const AheadPicture &p : ahead_pictures)
        if (p.image)
            n++;
    if (taken)
        *taken = ahead_taken;
    return n;
}

void D3DXForgetOldDecodedPictures()
{
    ForgetPicturesDecodedAhead();
    std::lock_guard<std::mutex> lock(decoded_mutex);
    ForgetDecodedPicturesBefore(std::chrono::steady_clock::now());
}

size_t D3DXGetDecodedPictureBytesHeld()
{
    std::lock_guard<std::mutex> lock(decoded_mutex);
    return decoded_bytes;
}

HRESULT D3DXCreateTexture(IDirect3DDevice9 *device, UINT width, UINT height, UINT mip_levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9 **texture)
{
    if (!device || !texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (width == 0 || width == D3DX_DEFAULT)
        width = 256;
    if (height == 0 || height == D3DX_DEFAULT)
        height = 256;
    if (mip_levels == 0 || mip_levels == D3DX_DEFAULT)
        mip_levels = 0, usage |= D3DUSAGE_AUTOGENMIPMAP;
    return device->CreateTexture(width, height, mip_levels, usage, format, pool, texture, nullptr);
}

HRESULT D3DXGetImageFileSize(const char *file, UINT *width, UINT *height)
{
    if (!file || !file[0])
        return D3DERR_INVALIDCALL;
    unsigned w = 0, h = 0;
    if (ReadImageHeader(file, &w, &h) == IMAGE_NONE || !SizeAcceptable(w, h))
        return D3DXERR_INVALIDDATA;
    if (width)
        *width = w;
    if (height)
        *height = h;
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9 *device, const char *file, UINT width, UINT height,
                                     UINT mip_levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     DWORD filter, DWORD mip_filter, D3DCOLOR colour_key,
                                     D3DXIMAGE_INFO *info, PALETTEENTRY *palette, IDirect3DTexture9 **texture)
{
    if (!device || !file || !file[0] || !texture || info || palette)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;

    // The file is read once: its header is checked in its bytes, which are then decoded.
    const std::string path = SystemPath(file);
    std::vector<unsigned char> file_bytes;
    if (!ReadWholeFile(path, &file_bytes))
        return D3DXERR_INVALIDDATA;
    unsigned w = 0, h = 0;
    ImageKind kind = ImageKindAndSize(file_bytes.data(), file_bytes.size(),
                                      MemoryFileBytes(file_bytes.data(), file_bytes.size()), &w, &h);
    if (kind == IMAGE_NONE || !SizeAcceptable(w, h))
        return D3DXERR_INVALIDDATA;
    // The file's picture as the device knows it among those loaded (with the texture's size and
    // format, below): the same bytes decode to the same picture.
    const size_t hash = HashBytes(file_bytes);
    const uint64_t file_picture = hash ^ (uint64_t{file_bytes.size()} << 32) ^ kind;
    std::shared_ptr<const ArgbImage> decoded = DecodeImage(path, kind, std::move(file_bytes), hash);
    if (!decoded || decoded->width < 1 || decoded->height < 1)
        return D3DXERR_INVALIDDATA;
    // The decoded picture may be shared with later loads of the file: a colour key works on a copy.
    ArgbImage keyed;
    if (colour_key)
    {
        keyed = *decoded;
        for (uint32_t &p : keyed.pixels)
            if (p == colour_key)
                p = 0;
    }
    const ArgbImage &img = colour_key ? keyed : *decoded;

    if (width == 0 || width == D3DX_DEFAULT)
        width = RoundUpToPowerOfTwo(img.width);
    if (height == 0 || height == D3DX_DEFAULT)
        height = RoundUpToPowerOfTwo(img.height);
    if (mip_levels == 0 || mip_levels == D3DX_DEFAULT)
        mip_levels = 0, usage |= D3DUSAGE_AUTOGENMIPMAP;
    if (format == D3DFMT_UNKNOWN || (UINT)format == D3DX_DEFAULT)
        format = img.has_alpha || colour_key ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    const unsigned bytes = BytesPerTexel(format);
    if (!bytes)
        return D3DERR_INVALIDCALL;

    IDirect3DTexture9 *tex = nullptr;
    HRESULT hr = device->CreateTexture(width, height, mip_levels, usage, format, pool, &tex, nullptr);
    if (hr != D3D_OK || !tex)
        return hr != D3D_OK ? hr : E_FAIL;
    D3DSURFACE_DESC desc;
    if ((hr = tex->GetLevelDesc(0, &desc)) != D3D_OK)
    {
        tex->Release();
        return hr;
    }
    const bool same_size = desc.Width == img.width && desc.Height == img.height;
    const float sx = (float)img.width / (float)desc.Width, sy = (float)img.height / (float)desc.Height;
    // A picture of the texture's size in its own format: the rows are the picture's words. Unless
    // the texture is one that is written again (a dynamic one), it holds the decoded picture itself,
    // the one the decoder keeps for the next loads of the file and gives the textures they make.
    const bool whole_words = same_size && desc.Format == D3DFMT_A8R8G8B8;
    // An opaque picture of the texture's own size makes an opaque texture, whatever its format.
    const bool opaque = same_size && !colour_key && img.opaque;
    uint64_t picture = file_picture;
    for (uint64_t part : {uint64_t{desc.Width}, uint64_t{desc.Height}, uint64_t{desc.Format},
                          uint64_t{(usage & D3DUSAGE_AUTOGENMIPMAP) != 0}, uint64_t{pool}})
        picture = (picture ^ part) * 0x100000001B3ull;
    if (whole_words && !colour_key && !(usage & D3DUSAGE_DYNAMIC) &&
        D3D9TextureSharePixels(tex,
                               std::shared_ptr<const uint8_t>(
                                   decoded, reinterpret_cast<const uint8_t *>(decoded->pixels.data())),
                               picture ? picture : 1))
    {
        if (opaque)
            D3D9TextureMarkOpaque(tex);
        *texture = tex;
        return D3D_OK;
    }
    D3DLOCKED_RECT locked;
    if ((hr = tex->LockRect(0, &locked, nullptr, 0)) != D3D_OK)
    {
        tex->Release();
        return hr;
    }
    for (UINT y = 0; y < desc.Height; y++)
    {
        unsigned char *row = (unsigned char *)locked.pBits + (size_t)y * locked.Pitch;
        if (whole_words)
        {
            memcpy(row, &img.pixels[(size_t)y * img.width], (size_t)desc.Width * 4);
            continue;
        }
        for (UINT x = 0; x < desc.Width; x++)
        {
            uint32_t p =
                same_size ? img.pixels[(size_t)y * img.width + x]
                          : SampleBilinear(img, ((float)x + 0.5f) * sx - 0.5f, ((float)y + 0.5f) * sy - 0.5f);
            WriteTexel(row + (size_t)x * bytes, desc.Format, p);
        }
    }
    tex->UnlockRect(0);
    if (opaque)
        D3D9TextureMarkOpaque(tex);
    *texture = tex;
    return D3D_OK;
}
