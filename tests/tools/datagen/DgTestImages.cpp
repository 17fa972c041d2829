/*
 * Turns picture files into RGBA pixels for the tests. The loader reads the whole file into memory,
 * then the path's ending sends the bytes to the PNG or the JPEG decoder. Failures come back as
 * false with a reason, including libjpeg errors, which reach the decoder by a long jump.
 */
#include "DgTestImages.h"
#include "tools/datagen/DgPngReader.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

// A file that cannot be opened gives an empty vector, just as an empty file does; the loader
// reports both as unreadable.
std::vector<uint8_t> DgTestReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool DgTestDecodePng(const std::vector<uint8_t> &b, DgTestImage &out, std::string &error)
{
    return DgDecodePng(b, out.width, out.height, out.rgba, error);
}

namespace
{
struct JpegError
{
    // Must stay the first member: the error handler casts libjpeg's pointer to it back to the
    // whole struct.
    jpeg_error_mgr mgr;
    jmp_buf back;
};
// libjpeg requires that this does not return, and its default handler would end the process.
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
    // Has to be set after the header is read, which picks a default, and before decompression
    // starts. It gives the three bytes per pixel that `row` is sized for.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    // The 255 fill supplies the alpha, since the loop writes only three channels.
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
    std::vector<uint8_t> row(static_cast<size_t>(out.width) * 3);
    while (cinfo.output_scanline < cinfo.output_height)
    {
        // Taken before the read, which advances output_scanline.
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
    // The match is case-sensitive, so ".JPG" goes to the PNG decoder.
    std::string ext = path.size() > 4 ? path.substr(path.size() - 4) : "";
    if (ext == ".jpg")
    {
        return DgTestDecodeJpeg(bytes, out, error);
    }
    return DgTestDecodePng(bytes, out, error);
}
