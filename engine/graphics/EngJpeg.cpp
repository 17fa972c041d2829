#include "engine/graphics/EngJpeg.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMemory.h"
#include "engine/graphics/EngTga.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace
{

// The library's standard error manager ends the process. This one returns to the writer instead,
// which reports the library's message and fails.
struct JpegErrorManager
{
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo)
{
    JpegErrorManager *err = (JpegErrorManager *)cinfo->err;
    longjmp(err->jump, 1);
}

void JpegOutputMessage(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    DebugNote("libjpeg: %s", text);
}

} // namespace

bool EngJpegWriteFileFromBuffer(const char *file, int quality, int dpi, unsigned width, unsigned height,
                                unsigned char *rgb)
{
    if (!file || !file[0] || !rgb || width < 1 || height < 1)
    {
        DebugError(ENG_FUNC, "Invalid Parameters");
        return false;
    }
    // The picture is compressed into memory and then written whole through EngFileWriter, so a
    // full disk never leaves half a picture behind. Everything the error path needs lives in
    // plain locals that are not changed after setjmp, or are volatile.
    jpeg_compress_struct cinfo;
    JpegErrorManager jerr;
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = JpegErrorExit;
    jerr.pub.output_message = JpegOutputMessage;
    unsigned char *volatile compressed = nullptr;
    unsigned long volatile compressed_size = 0;

    if (setjmp(jerr.jump))
    {
        char text[JMSG_LENGTH_MAX];
        (*cinfo.err->format_message)((j_common_ptr)&cinfo, text);
        DebugError(ENG_FUNC, "JPEG error in file %s: %s", file, text);
        jpeg_destroy_compress(&cinfo);
        free(compressed);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, (unsigned char **)&compressed, (unsigned long *)&compressed_size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    if (dpi > 0)
    {
        cinfo.density_unit = 1;
        cinfo.X_density = (UINT16)(dpi > 65535 ? 65535 : dpi);
        cinfo.Y_density = cinfo.X_density;
    }
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height)
    {
        JSAMPROW row = rgb + (size_t)width * 3 * cinfo.next_scanline;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    bool ok = compressed && compressed_size > 0;
    if (ok)
    {
        EngFileWriter out(file);
        ok = out.Write(compressed, compressed_size) && out.Commit();
    }
    free(compressed);
    if (!ok)
        DebugError(ENG_FUNC, "Cannot write file %s", file);
    return ok;
}

bool EngJpegSaveToFileFromTga(const char *file, EngTga *image, int quality, int dpi)
{
    if (!file || !file[0] || !image || !image->GetData())
    {
        DebugError(ENG_FUNC, "Invalid Parameters");
        return false;
    }
    if (image->GetBitsPerPixel() != 32)
    {
        DebugError(ENG_FUNC, "Invalid data Bpp (%d)", image->GetBitsPerPixel());
        return false;
    }
    const unsigned w = (unsigned)image->GetWidth(), h = (unsigned)image->GetHeight();
    unsigned long long bytes = (unsigned long long)w * h * 3;
    unsigned char *rgb = bytes && bytes <= 0xFFFFFFFFull
                             ? (unsigned char *)EngMalloc((unsigned)bytes, "EngJpegSaveToFileFromTga", 0)
                             : nullptr;
    if (!rgb)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    const unsigned char *src = image->GetData();
    for (unsigned long long i = 0; i < (unsigned long long)w * h; i++)
    {
        rgb[i * 3 + 0] = src[i * 4 + 2];
        rgb[i * 3 + 1] = src[i * 4 + 1];
        rgb[i * 3 + 2] = src[i * 4 + 0];
    }
    bool ok = EngJpegWriteFileFromBuffer(file, quality, dpi, w, h, rgb);
    EngFree(rgb, 1, "EngJpegSaveToFileFromTga");
    return ok;
}
