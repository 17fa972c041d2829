#include "DgTestImages.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <jpeglib.h>
#include <zlib.h>

std::vector<uint8_t> DgTestReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

static uint32_t Be32(const uint8_t *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool DgTestDecodePng(const std::vector<uint8_t> &b, DgTestImage &out, std::string &error)
{
    static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 8 || !std::equal(kSig, kSig + 8, b.begin()))
    {
        error = "no PNG signature";
        return false;
    }
    std::vector<uint8_t> z;
    size_t pos = 8;
    bool header = false, end = false;
    while (pos + 12 <= b.size())
    {
        uint32_t len = Be32(&b[pos]);
        if (pos + 12 + len > b.size())
        {
            error = "chunk runs past the end";
            return false;
        }
        std::string type(reinterpret_cast<const char *>(&b[pos + 4]), 4);
        const uint8_t *data = &b[pos + 8];
        uint32_t crc = static_cast<uint32_t>(crc32(0, &b[pos + 4], len + 4));
        if (crc != Be32(data + len))
        {
            error = "bad CRC in " + type;
            return false;
        }
        if (type == "IHDR")
        {
            out.width = static_cast<int>(Be32(data));
            out.height = static_cast<int>(Be32(data + 4));
            if (data[8] != 8 || data[9] != 6 || data[12] != 0)
            {
                error = "not 8-bit RGBA without interlace";
                return false;
            }
            header = true;
        }
        else if (type == "IDAT")
        {
            z.insert(z.end(), data, data + len);
        }
        else if (type == "IEND")
        {
            end = true;
            break;
        }
        pos += 12 + len;
    }
    if (!header || !end)
    {
        error = "missing IHDR or IEND";
        return false;
    }
    size_t stride = static_cast<size_t>(out.width) * 4;
    std::vector<uint8_t> raw((stride + 1) * out.height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, z.data(), static_cast<uLong>(z.size())) != Z_OK ||
        rawSize != raw.size())
    {
        error = "image data does not inflate to its size";
        return false;
    }
    out.rgba.assign(stride * out.height, 0);
    for (int y = 0; y < out.height; y++)
    {
        const uint8_t *src = &raw[(stride + 1) * y];
        uint8_t *dst = &out.rgba[stride * y];
        const uint8_t *up = y > 0 ? &out.rgba[stride * (y - 1)] : nullptr;
        for (size_t i = 0; i < stride; i++)
        {
            int a = i >= 4 ? dst[i - 4] : 0, u = up ? up[i] : 0, c = (up && i >= 4) ? up[i - 4] : 0;
            int v = src[1 + i];
            switch (src[0])
            {
                case 0:
                    break;
                case 1:
                    v += a;
                    break;
                case 2:
                    v += u;
                    break;
                case 3:
                    v += (a + u) / 2;
                    break;
                case 4:
                {
                    int p = a + u - c, pa = std::abs(p - a), pb = std::abs(p - u), pc = std::abs(p - c);
                    v += (pa <= pb && pa <= pc) ? a : (pb <= pc ? u : c);
                    break;
                }
                default:
                    error = "unknown row filter";
                    return false;
            }
            dst[i] = static_cast<uint8_t>(v);
        }
    }
    return true;
}

namespace
{
struct JpegError
{
    jpeg_error_mgr mgr;
    jmp_buf back;
};
void JpegErrorExit(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<JpegError *>(cinfo->err)->back, 1);
}
} // namespace

bool DgTestDecodeJpeg(const std::vector<uint8_t> &bytes, DgTestImage &out, std::string &error)
{
    static thread_local jpeg_decompress_struct cinfo;
    static thread_local JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    if (setjmp(err.back))
    {
        jpeg_destroy_decompress(&cinfo);
        error = "JPEG does not decode";
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
    std::vector<uint8_t> row(static_cast<size_t>(out.width) * 3);
    while (cinfo.output_scanline < cinfo.output_height)
    {
        int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&cinfo, &r, 1);
        for (int x = 0; x < out.width; x++)
        {
            for (int c = 0; c < 3; c++)
            {
                out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + c] = row[x * 3 + c];
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool DgTestLoadImage(const std::string &path, DgTestImage &out, std::string &error)
{
    std::vector<uint8_t> bytes = DgTestReadFile(path);
    if (bytes.empty())
    {
        error = "cannot read " + path;
        return false;
    }
    std::string ext = path.size() > 4 ? path.substr(path.size() - 4) : "";
    if (ext == ".jpg")
    {
        return DgTestDecodeJpeg(bytes, out, error);
    }
    return DgTestDecodePng(bytes, out, error);
}
