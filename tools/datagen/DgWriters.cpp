#include "tools/datagen/DgWriters.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/graphics/EngJpeg.h"

#include <zlib.h>

// --- Whole files ---

bool DgMakeDirs(const std::string &path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec)
    {
        std::fprintf(stderr, "datagen: cannot create folder <%s>: %s\n", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool DgWriteFile(const std::string &path, const void *data, size_t size)
{
    std::filesystem::path target(path);
    if (target.has_parent_path() && !DgMakeDirs(target.parent_path().string()))
    {
        return false;
    }
    // The temporary name carries the thread so that parallel writers never share one.
    char suffix[64];
    std::snprintf(suffix, sizeof(suffix), ".tmp%zu",
                  std::hash<std::thread::id>{}(std::this_thread::get_id()));
    std::string temp = path + suffix;
    FILE *f = std::fopen(temp.c_str(), "wb");
    if (!f)
    {
        std::fprintf(stderr, "datagen: cannot create <%s>: %s\n", temp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok)
    {
        std::fprintf(stderr, "datagen: cannot write <%s>: %s\n", temp.c_str(), std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
    {
        std::fprintf(stderr, "datagen: cannot rename <%s> to <%s>: %s\n", temp.c_str(), path.c_str(),
                     std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool DgWriteText(const std::string &path, const std::string &text)
{
    return DgWriteFile(path, text.data(), text.size());
}

// --- PNG ---

static void DgPngChunk(std::vector<uint8_t> &out, const char *type, const uint8_t *data, size_t size)
{
    auto be32 = [&](uint32_t v)
    {
        out.push_back(static_cast<uint8_t>(v >> 24));
        out.push_back(static_cast<uint8_t>(v >> 16));
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v));
    };
    be32(static_cast<uint32_t>(size));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size)
    {
        out.insert(out.end(), data, data + size);
    }
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
    be32(static_cast<uint32_t>(crc));
}

std::vector<uint8_t> DgEncodePng(const uint8_t *rgba, int width, int height)
{
    // Each row gets the "Sub" filter: cheap, and good on the flat and gradient art drawn here.
    size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw((stride + 1) * height);
    for (int y = 0; y < height; y++)
    {
        uint8_t *dst = &raw[(stride + 1) * y];
        const uint8_t *src = rgba + stride * y;
        dst[0] = 1;
        for (size_t i = 0; i < stride; i++)
        {
            dst[1 + i] = static_cast<uint8_t>(src[i] - (i >= 4 ? src[i - 4] : 0));
        }
    }
    uLongf zsize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(zsize);
    if (compress2(z.data(), &zsize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    {
        std::fprintf(stderr, "datagen: PNG compression failed\n");
        return {};
    }
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    uint8_t ihdr[13] = {static_cast<uint8_t>(width >> 24),
                        static_cast<uint8_t>(width >> 16),
                        static_cast<uint8_t>(width >> 8),
                        static_cast<uint8_t>(width),
                        static_cast<uint8_t>(height >> 24),
                        static_cast<uint8_t>(height >> 16),
                        static_cast<uint8_t>(height >> 8),
                        static_cast<uint8_t>(height),
                        8,
                        6,
                        0,
                        0,
                        0};
    DgPngChunk(out, "IHDR", ihdr, sizeof(ihdr));
    DgPngChunk(out, "IDAT", z.data(), zsize);
    DgPngChunk(out, "IEND", nullptr, 0);
    return out;
}

bool DgWritePng(const std::string &path, const DgImage &img)
{
    std::vector<uint8_t> rgba = img.ToRgba8();
    std::vector<uint8_t> png = DgEncodePng(rgba.data(), img.width, img.height);
    if (png.empty())
    {
        std::fprintf(stderr, "datagen: cannot encode <%s>\n", path.c_str());
        return false;
    }
    return DgWriteFile(path, png.data(), png.size());
}

// --- JPEG ---

bool DgWriteJpeg(const std::string &path, const DgImage &img, int quality)
{
    std::filesystem::path target(path);
    if (target.has_parent_path() && !DgMakeDirs(target.parent_path().string()))
    {
        return false;
    }
    // Flattened over white: JPEG has no alpha, and white is what the generator reads as clear.
    std::vector<uint8_t> rgba = img.ToRgba8();
    std::vector<uint8_t> rgb(static_cast<size_t>(img.width) * img.height * 3);
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3)
    {
        unsigned a = rgba[i + 3];
        for (int c = 0; c < 3; c++)
        {
            rgb[j + c] = static_cast<uint8_t>((rgba[i + c] * a + 255 * (255 - a)) / 255);
        }
    }
    if (!EngJpegWriteFileFromBuffer(path.c_str(), quality, 0, static_cast<unsigned>(img.width),
                                    static_cast<unsigned>(img.height), rgb.data()))
    {
        std::fprintf(stderr, "datagen: cannot write <%s>\n", path.c_str());
        return false;
    }
    return true;
}
