#include "engine/graphics/EngJpeg.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMemory.h"
#include "engine/graphics/EngTexture.h"
#include "engine/graphics/EngTga.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// The reader's errors and warnings are not reported: a file it does not take is loaded the other way.
void JpegReadEmitMessage(j_common_ptr cinfo, int msg_level)
{
    if (msg_level < 0)
        cinfo->err->num_warnings++;
}

// The file read through EngFile a block at a time.
struct JpegFileSource
{
    jpeg_source_mgr pub;
    EngFile *file;
    unsigned char buffer[65536];
};

void JpegSourceInit(j_decompress_ptr) {}

boolean JpegSourceFill(j_decompress_ptr cinfo)
{
    JpegFileSource *src = (JpegFileSource *)cinfo->src;
    const unsigned n = src->file->FRead(src->buffer, sizeof src->buffer);
    if (n == 0)
    {
        // As the library's own file source: counted as a warning (the file is cut short), and an
        // end marker to finish on.
        cinfo->err->num_warnings++;
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        src->pub.next_input_byte = src->buffer;
        src->pub.bytes_in_buffer = 2;
        return TRUE;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = n;
    return TRUE;
}

void JpegSourceSkip(j_decompress_ptr cinfo, long count)
{
    JpegFileSource *src = (JpegFileSource *)cinfo->src;
    while (count > 0)
    {
        if ((size_t)count <= src->pub.bytes_in_buffer)
        {
            src->pub.next_input_byte += count;
            src->pub.bytes_in_buffer -= (size_t)count;
            return;
        }
        count -= (long)src->pub.bytes_in_buffer;
        JpegSourceFill(cinfo);
    }
}

void JpegSourceTerm(j_decompress_ptr) {}

bool IsPowerOfTwoSide(JDIMENSION v)
{
    return v >= 1 && v <= 8192 && (v & (v - 1)) == 0;
}

} // namespace

bool EngJpegReadFileIntoTga(const char *file, EngTga *image, int fit_w, int fit_h, char alpha_type,
                            EngJpegKeepRowsCB keep_rows, void *value)
{
    if (!file || !file[0] || !image || image->GetData())
        return false;
    EngFile in;
    if (!in.OpenForReadingQuiet(file, 0))
        return false;
    unsigned char magic[2];
    if (in.FRead(magic, 2) != 2 || magic[0] != 0xFF || magic[1] != 0xD8 || !in.Rewind())
        return false;

    jpeg_decompress_struct cinfo;
    JpegErrorManager jerr;
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = JpegErrorExit;
    jerr.pub.emit_message = JpegReadEmitMessage;
    JpegFileSource *volatile source = new JpegFileSource;
    // Made before the jump point: a jump back from the library must not skip their destructors.
    std::vector<unsigned char> row;
    std::vector<int> columns;
    std::vector<unsigned char> keep;
    if (setjmp(jerr.jump))
    {
        jpeg_destroy_decompress(&cinfo);
        delete source;
        image->Destroy();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    source->file = &in;
    source->pub.init_source = JpegSourceInit;
    source->pub.fill_input_buffer = JpegSourceFill;
    source->pub.skip_input_data = JpegSourceSkip;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = JpegSourceTerm;
    source->pub.bytes_in_buffer = 0;
    source->pub.next_input_byte = nullptr;
    cinfo.src = &source->pub;
    jpeg_read_header(&cinfo, TRUE);
    // The loader's settings: red, green, blue out, the library's defaults otherwise.
    cinfo.out_color_space = JCS_RGB;
    cinfo.quantize_colors = FALSE;
    jpeg_calc_output_dimensions(&cinfo);
    const bool taken = !cinfo.arith_code && (cinfo.num_components == 1 || cinfo.num_components == 3) &&
                       cinfo.output_components == 3 && IsPowerOfTwoSide(cinfo.output_width) &&
                       IsPowerOfTwoSide(cinfo.output_height) && jerr.pub.num_warnings == 0;
    const int fw = (int)cinfo.output_width, fh = (int)cinfo.output_height;
    const bool fit = taken && fit_w > 0 && fit_h > 0 && (long long)fw * fh > (long long)fit_w * fit_h;
    int kept = fh;
    if (taken && !fit && keep_rows)
    {
        keep.assign((size_t)fh, 1);
        keep_rows(fw, fh, keep.data(), value);
        kept = 0;
        for (unsigned char k : keep)
            kept += k != 0;
    }
    const int w = fit ? fit_w : fw, h = fit ? fit_h : kept;
    if (!taken || h < 1 || !image->Create(w, h, 32))
    {
        jpeg_destroy_decompress(&cinfo);
        delete source;
        return false;
    }
    columns.resize((size_t)w);
    for (int i = 0; i < w; i++)
        columns[(size_t)i] = (int)((long long)i * fw / w);
    row.resize((size_t)fw * 3);
    jpeg_start_decompress(&cinfo);
    unsigned char *data = image->GetData();
    int next = 0; // the next row of the image to fill
    while (cinfo.output_scanline < cinfo.output_height && next < h)
    {
        const int r = (int)cinfo.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        // The image's rows that this file row fills: itself when kept (none when left out), its
        // nearest rows otherwise.
        auto fill = [&](int to)
        {
            unsigned char *out = data + (size_t)to * w * 4;
            for (int i = 0; i < w; i++, out += 4)
            {
                const unsigned char *p = row.data() + (size_t)columns[(size_t)i] * 3;
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
                out[3] = EngTexture_GetPixelAlphaFromBrightness(alpha_type, p[0], p[1], p[2]);
            }
        };
        if (!keep.empty())
        {
            if (keep[(size_t)r])
                fill(next++);
        }
        else
            for (; next < h && (int)((long long)next * fh / h) == r; next++)
                fill(next);
    }
    // The rest of the file is read as well, so that damage after the last row used still counts.
    while (cinfo.output_scanline < cinfo.output_height)
    {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_decompress(&cinfo);
    const bool clean = jerr.pub.num_warnings == 0 && next == h;
    jpeg_destroy_decompress(&cinfo);
    delete source;
    if (!clean)
        image->Destroy();
    return clean;
}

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
