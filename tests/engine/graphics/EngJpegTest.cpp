/*
 * Writes JPEG files through the engine and reads them back with libjpeg, so that size, colours and
 * density are judged by a decoder independent of the writer. The tests name their files through a
 * fixture that keeps them in a temporary folder. A decode result carries a success flag, which has
 * to be checked before its pixels are indexed. The failure cases look at the log and at the folder
 * instead, since a refused image must leave neither the target nor a temporary file behind.
 */
#include "engine/graphics/EngJpeg.h"

#include "engine/core/EngDebug.h"
#include "engine/graphics/EngTga.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>

namespace
{

struct Decoded
{
    bool ok = false;
    unsigned width = 0, height = 0;
    int density_unit = -1, x_density = 0, y_density = 0;
    std::vector<unsigned char> rgb;
};

struct DecodeError
{
    // Has to stay the first member: libjpeg hands back a pointer to this part, and DecodeErrorExit
    // casts it to the whole DecodeError to reach the jump buffer.
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void DecodeErrorExit(j_common_ptr c)
{
    // libjpeg expects error_exit not to return, and its default handler ends the process. Jumping
    // back into Decode turns a bad file into a failed check.
    longjmp(((DecodeError *)c->err)->jump, 1);
}

Decoded Decode(const std::string &path)
{
    Decoded d;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return d;
    jpeg_decompress_struct cinfo;
    DecodeError err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = DecodeErrorExit;
    // Set before the first decoder call that can raise an error, as the handler jumps here from
    // any of them.
    if (setjmp(err.jump))
    {
        jpeg_destroy_decompress(&cinfo);
        fclose(f);
        d.ok = false;
        return d;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    d.density_unit = cinfo.density_unit;
    d.x_density = cinfo.X_density;
    d.y_density = cinfo.Y_density;
    // Must come after jpeg_read_header, which resets the output colour space to its default, and
    // before jpeg_start_decompress, which fixes the output format.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    d.width = cinfo.output_width;
    d.height = cinfo.output_height;
    d.rgb.resize((size_t)d.width * d.height * 3);
    while (cinfo.output_scanline < cinfo.output_height)
    {
        // The library advances output_scanline itself. In an image 5 wide, row 2 starts at byte 2
        // x 5 x 3 = 30.
        JSAMPROW row = d.rgb.data() + (size_t)cinfo.output_scanline * d.width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    fclose(f);
    d.ok = true;
    return d;
}

class EngJpeg : public ::testing::Test
{
protected:
    std::string Path(const char *name) { return m_dir + "/" + name; }
    // Declared before m_dir because members are initialised in this order and m_dir reads the
    // folder's path.
    TempFolder m_folder{"engjpeg"};
    std::string m_dir = m_folder.Path();
};

} // namespace

TEST_F(EngJpeg, ImageIsWrittenAsRgbWithoutItsAlpha)
{
    EngTga t;
    ASSERT_TRUE(t.Create(16, 8, 32));
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 16; x++)
            t.SetPixel(x, y,
                       (0u << 24) | (30u << 16) | (20u << 8) | 10u); // alpha 0, red 30, green 20, blue 10
    ASSERT_TRUE(EngJpegSaveToFileFromTga(Path("p.jpg").c_str(), &t, 95, 300));
    Decoded d = Decode(Path("p.jpg"));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 16u);
    EXPECT_EQ(d.height, 8u);
    // JPEG is lossy, so the colours only have to be close. Alpha 0 must not darken them.
    EXPECT_NEAR(d.rgb[0], 30, 3);
    EXPECT_NEAR(d.rgb[1], 20, 3);
    EXPECT_NEAR(d.rgb[2], 10, 3);
    EXPECT_NE(access(Path("p.jpg.tmp").c_str(), F_OK), 0);
}

TEST_F(EngJpeg, DensityFollowsTheDpi)
{
    struct Case
    {
        int dpi;
        int unit, x, y;
    };
    std::vector<unsigned char> rgb(5 * 3 * 3, 200);
    // A positive dpi is stored as unit 1, dots per inch; zero or less gives unit 0 with the plain
    // ratio 1:1.
    for (const Case &c : {Case{300, 1, 300, 300}, Case{72, 1, 72, 72}, Case{0, 0, 1, 1}, Case{-5, 0, 1, 1}})
    {
        ASSERT_TRUE(EngJpegWriteFileFromBuffer(Path("d.jpg").c_str(), 80, c.dpi, 5, 3, rgb.data()));
        Decoded d = Decode(Path("d.jpg"));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.width, 5u);
        EXPECT_EQ(d.height, 3u);
        EXPECT_EQ(d.density_unit, c.unit) << c.dpi;
        EXPECT_EQ(d.x_density, c.x) << c.dpi;
        EXPECT_EQ(d.y_density, c.y) << c.dpi;
    }
}

TEST_F(EngJpeg, FailuresAreReportedAndWriteNothing)
{
    // These 48 bytes also serve the call with width 70000, whose single row would need 210000, so
    // that call has to fail before it reads pixels.
    std::vector<unsigned char> rgb(4 * 4 * 3, 1);
    EXPECT_FALSE(EngJpegWriteFileFromBuffer(Path("none/x.jpg").c_str(), 80, 0, 4, 4, rgb.data()));
    EXPECT_TRUE(LogLastHas("Cannot write file"));
    EXPECT_TRUE(LogHas(("Could not open file <" + Path("none/x.jpg") + ">: No such file or directory").c_str()));
    EXPECT_NE(access(Path("none/x.jpg").c_str(), F_OK), 0);

    // An image too large for the format is the library's own error: reported, never the end of the process.
    EXPECT_FALSE(EngJpegWriteFileFromBuffer(Path("big.jpg").c_str(), 80, 0, 70000, 1, rgb.data()));
    EXPECT_TRUE(LogLastHas("JPEG error"));
    EXPECT_NE(access(Path("big.jpg").c_str(), F_OK), 0);
    EXPECT_NE(access(Path("big.jpg.tmp").c_str(), F_OK), 0);

    EngTga empty;
    EXPECT_FALSE(EngJpegSaveToFileFromTga(Path("e.jpg").c_str(), &empty, 80, 0));
    EXPECT_TRUE(LogLastHas("Invalid Parameters"));
    EXPECT_FALSE(EngJpegSaveToFileFromTga(Path("e.jpg").c_str(), nullptr, 80, 0));
    EXPECT_FALSE(EngJpegSaveToFileFromTga("", &empty, 80, 0));
}
