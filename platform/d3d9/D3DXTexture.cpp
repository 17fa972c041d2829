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

// Walks a GIF's blocks up to its first image and takes the larger of screen and image sizes:
// the decoder allocates for the image descriptor's size.
bool GifSize(const unsigned char *d, size_t n, unsigned *w, unsigned *h)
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
            unsigned iw = Le16(&d[pos + 5]), ih = Le16(&d[pos + 7]);
            *w = iw > *w ? iw : *w;
            *h = ih > *h ? ih : *h;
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

// A JPEG's frame header gives its size; the file must also be able to hold that picture, so that a
// damaged file claiming a large picture is refused before anything is decoded:
//  - its scan data must have at least one bit for each 8 x 8 block of its smallest component: each
//    block's first (DC) coefficient is coded with a Huffman code of at least one bit in every kind
//    of scan (a progressive file's end-of-band runs skip only the later coefficients), and a file
//    needs a scan of at least one component; so a file of n bytes after its frame header claims at
//    most 8 n blocks, some 512 n pixels of that component;
//  - it must end: the end-of-image marker must lie in its last bytes (end_tail). A file cut short
//    would otherwise decode, the missing part grey;
//  - arithmetic-coded frames, whose coding has no such lower bound, are not taken (the decoders of
//    the platform this stands in for take none either).
const size_t JPEG_END_TAIL = 64 * 1024;

bool JpegSize(const unsigned char *d, size_t n, unsigned long long file_length, const unsigned char *end_tail,
              size_t end_tail_n, unsigned *w, unsigned *h)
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
            if (marker >= 0xC9) // arithmetic coding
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
            unsigned long long fewest = ~0ull;
            for (unsigned c = 0; c < components; c++)
            {
                const unsigned char sampling = d[pos + 11 + 3 * c];
                const unsigned long long cw = ((unsigned long long)*w * (sampling >> 4) + h_max - 1) / h_max;
                const unsigned long long ch = ((unsigned long long)*h * (sampling & 15) + v_max - 1) / v_max;
                const unsigned long long blocks = ((cw + 7) / 8) * ((ch + 7) / 8);
                fewest = blocks < fewest ? blocks : fewest;
            }
            if (pos + 2 + len + (fewest + 7) / 8 > file_length)
                return false;
            // The end marker: never inside coded data (a coded 0xFF is followed by 0 or a restart).
            bool ended = false;
            for (size_t i = 0; end_tail && i + 1 < end_tail_n && !ended; i++)
                ended = end_tail[i] == 0xFF && end_tail[i + 1] == 0xD9;
            return ended;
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

// The kind and size of a picture from its first n bytes (at most IMAGE_HEADER_MOST are looked at)
// and the length of its file. end_tail holds the file's last bytes (at most JPEG_END_TAIL); when
// it is not given, the n bytes must be the whole file, and their end is taken.
ImageKind ImageKindAndSize(const unsigned char *d, size_t n, unsigned long long file_length, unsigned *w,
                           unsigned *h, const unsigned char *end_tail = nullptr, size_t end_tail_n = 0)
{
    if (!end_tail && n == file_length)
    {
        end_tail_n = n < JPEG_END_TAIL ? n : JPEG_END_TAIL;
        end_tail = d + n - end_tail_n;
    }
    if (n > IMAGE_HEADER_MOST)
        n = IMAGE_HEADER_MOST;
    *w = *h = 0;
    static const unsigned char png_sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n >= 24 && memcmp(d, png_sig, 8) == 0 && memcmp(&d[12], "IHDR", 4) == 0)
    {
        *w = Be32(&d[16]);
        *h = Be32(&d[20]);
        return IMAGE_PNG;
    }
    if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8)
        return JpegSize(d, n, file_length, end_tail, end_tail_n, w, h) ? IMAGE_JPG : IMAGE_NONE;
    if (n >= 6 && (memcmp(d, "GIF87a", 6) == 0 || memcmp(d, "GIF89a", 6) == 0))
        return GifSize(d, n, w, h) ? IMAGE_GIF : IMAGE_NONE;
    if (n >= 26 && d[0] == 'B' && d[1] == 'M')
    {
        if (Le32(&d[14]) == 12)
        {
            *w = Le16(&d[18]);
            *h = Le16(&d[20]);
        }
        else
        {
            int bw = Le32(&d[18]), bh = Le32(&d[22]);
            if (bw <= 0 || bh == 0 || bh == (int)0x80000000)
                return IMAGE_NONE;
            *w = (unsigned)bw;
            *h = (unsigned)(bh < 0 ? -bh : bh);
            // An uncompressed picture's rows (each padded to four bytes) follow the pixel offset.
            const unsigned bits = n >= 34 ? Le16(&d[28]) : 0;
            if (n >= 34 && Le32(&d[30]) == 0 && bits >= 1 && bits <= 32 &&
                (unsigned)Le32(&d[10]) + ((unsigned long long)*w * bits + 31) / 32 * 4 * *h > file_length)
                return IMAGE_NONE;
        }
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
            if (18ull + d[0] + map + data > file_length)
                return IMAGE_NONE;
            return IMAGE_TGA;
        }
    }
    return IMAGE_NONE;
}

// The kind and size of the picture in a file, read from its first kilobytes (further only when
// those do not hold it: a JPEG's frame header or a GIF's first image behind large metadata).
ImageKind ReadImageHeader(const char *file, unsigned *w, unsigned *h)
{
    FILE *f = fopen(SystemPath(file).c_str(), "rb");
    if (!f)
        return IMAGE_NONE;
    std::vector<unsigned char> d(IMAGE_HEADER_SHORT);
    d.resize(fread(d.data(), 1, d.size(), f));
    long length = -1;
    if (fseek(f, 0, SEEK_END) == 0)
        length = ftell(f);
    ImageKind kind = IMAGE_NONE;
    // The file's last bytes, where a JPEG's end marker lies.
    std::vector<unsigned char> tail;
    if (length >= 0)
    {
        const long tail_n = length < (long)JPEG_END_TAIL ? length : (long)JPEG_END_TAIL;
        tail.resize((size_t)tail_n);
        if (fseek(f, length - tail_n, SEEK_SET) != 0)
            tail.clear();
        tail.resize(fread(tail.data(), 1, tail.size(), f));
    }
    if (length >= 0)
    {
        kind = ImageKindAndSize(d.data(), d.size(), (unsigned long long)length, w, h, tail.data(), tail.size());
        if (kind == IMAGE_NONE && d.size() == IMAGE_HEADER_SHORT && fseek(f, (long)d.size(), SEEK_SET) == 0)
        {
            d.resize(IMAGE_HEADER_MOST);
            d.resize(IMAGE_HEADER_SHORT +
                     fread(d.data() + IMAGE_HEADER_SHORT, 1, d.size() - IMAGE_HEADER_SHORT, f));
            kind = ImageKindAndSize(d.data(), d.size(), (unsigned long long)length, w, h, tail.data(),
                                    tail.size());
        }
    }
    fclose(f);
    return kind;
}

bool SizeAcceptable(unsigned w, unsigned h)
{
    return w >= 1 && h >= 1 && w <= D3DX_MAX_IMAGE_SIDE && h <= D3DX_MAX_IMAGE_SIDE;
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
    SDL_Surface *surface = kind == IMAGE_TGA ? IMG_LoadTGA_RW(rw) : IMG_Load_RW(rw, 0);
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
            decoded.kind = ImageKindAndSize(bytes.data(), bytes.size(), bytes.size(), &w, &h);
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
    ImageKind kind = ImageKindAndSize(file_bytes.data(), file_bytes.size(), file_bytes.size(), &w, &h);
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
