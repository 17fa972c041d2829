// Model and picture files that claim more than they hold: frames nested without end, and
// pictures whose header promises more pixels than the file carries. Each is refused from what
// the file itself shows, before anything is built for the claim.
#include "platform/d3d9/D3DXMesh.h"
#include "platform/d3d9/D3DXTexture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestBytes.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestPictures.h"

namespace
{

HRESULT LoadModel(const std::string &text, ID3DXMesh **mesh)
{
    *mesh = nullptr;
    return D3DXLoadMeshFromXInMemory(text.data(), static_cast<DWORD>(text.size()), D3DXMESH_SYSTEMMEM, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, mesh);
}

// depth Frames, one inside the other, with a triangle in the innermost.
std::string NestedFrames(int depth)
{
    std::string text = "xof 0303txt 0032\n";
    for (int i = 0; i < depth; i++)
        text += "Frame {\n";
    text += "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n";
    for (int i = 0; i < depth; i++)
        text += "}\n";
    return text;
}

std::vector<unsigned char> With(std::vector<unsigned char> bytes, size_t extra)
{
    bytes.resize(bytes.size() + extra, 0x40);
    return bytes;
}

// What the size query says of a picture file holding these bytes (written into dir as name).
HRESULT SizeOfPicture(const TempFolder &dir, const std::vector<unsigned char> &bytes, UINT *w = nullptr,
                      UINT *h = nullptr, const char *name = "picture.img")
{
    const std::string file = dir.File(name);
    TestWriteBytes(file, bytes);
    UINT width = 0, height = 0;
    const HRESULT hr = D3DXGetImageFileSize(file.c_str(), &width, &height);
    if (w)
        *w = width;
    if (h)
        *h = height;
    return hr;
}

} // namespace

TEST(D3DXOutsideInput, FramesNestedBeyondAnyModelAreRefused)
{
    ID3DXMesh *mesh = nullptr;
    // Deep enough for any real model: read, with the mesh inside.
    ASSERT_EQ(LoadModel(NestedFrames(64), &mesh), D3D_OK);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetNumFaces(), 1u);
    mesh->Release();
    // One more, and a 36 KB file of 6,000: refused, nothing handed out.
    for (int depth : {65, 6000})
    {
        SCOPED_TRACE(depth);
        EXPECT_EQ(LoadModel(NestedFrames(depth), &mesh), D3DXFERR_PARSEERROR);
        EXPECT_EQ(mesh, nullptr);
    }
}

TEST(D3DXOutsideInput, PicturesShorterThanTheirHeaderClaimsAreRefusedAtOnce)
{
    TempFolder dir("corvella-pictures");
    const std::vector<unsigned char> bmp = TestHexBytes("424d" "46000000" "00000000" "36000000" // file header
                                                  "28000000" "02000000" "02000000" "0100" "1800"
                                                  "00000000" "10000000" "130b0000" "130b0000"
                                                  "00000000" "00000000");
    struct Case
    {
        const char *what;
        std::vector<unsigned char> bytes;
        bool whole;
    } cases[] = {
        {"8192 x 8192 x 32 with the header only", TestTgaHeader(2, 8192, 8192, 32), false},
        {"8192 x 8192 x 16 in 31 bytes", With(TestTgaHeader(2, 8192, 8192, 16), 13), false},
        {"run-length 8192 x 8192 with one packet", With(TestTgaHeader(10, 8192, 8192, 24), 4), false},
        {"2 x 2 x 24 one byte short", With(TestTgaHeader(2, 2, 2, 24), 11), false},
        {"2 x 2 x 24 whole", With(TestTgaHeader(2, 2, 2, 24), 12), true},
        {"2 x 2 x 24 run-length in one packet", With(TestTgaHeader(10, 2, 2, 24), 4), true},
        {"2 x 2 uncompressed bitmap one row short", With(bmp, 8), false},
        {"2 x 2 uncompressed bitmap whole", With(bmp, 16), true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        UINT w = 0, h = 0;
        EXPECT_EQ(SizeOfPicture(dir, c.bytes, &w, &h), c.whole ? D3D_OK : D3DXERR_INVALIDDATA);
        if (c.whole)
        {
            EXPECT_EQ(w, 2u);
            EXPECT_EQ(h, 2u);
        }
    }
}

TEST(D3DXOutsideInput, PictureSizesBehindLargeMetadataAreFound)
{
    TempFolder dir("corvella-pictures");
    // A JPEG whose frame header follows an 8 KB metadata segment: 7 x 9.
    std::vector<unsigned char> jpeg = {0xFF, 0xD8, 0xFF, 0xE1, 0x1F, 0x42};
    jpeg.resize(jpeg.size() + 0x1F40, 0x20);
    const std::vector<unsigned char> frame = {0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x09, 0x00, 0x07, 0x03,
                                              0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01};
    jpeg.insert(jpeg.end(), frame.begin(), frame.end());
    jpeg.resize(jpeg.size() + 64, 0);
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    // A GIF of a 1 x 1 screen whose first image (3 x 5) follows a 10 KB comment.
    std::vector<unsigned char> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x21, 0xFE};
    for (int block = 0; block < 40; block++)
    {
        gif.push_back(0xFF);
        gif.resize(gif.size() + 0xFF, 'c');
    }
    const std::vector<unsigned char> image = {0x00, 0x2C, 0, 0, 0, 0, 3, 0, 5, 0, 0, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    gif.insert(gif.end(), image.begin(), image.end());
    struct Case
    {
        const char *what;
        const std::vector<unsigned char> &bytes;
        UINT w, h;
    } cases[] = {{"JPEG", jpeg, 7, 9}, {"GIF", gif, 3, 5}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        UINT w = 0, h = 0;
        EXPECT_EQ(SizeOfPicture(dir, c.bytes, &w, &h), D3D_OK);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

TEST(D3DXOutsideInput, JpegsTooShortForTheirBlocksOrWithoutTheirEndAreRefused)
{
    TempFolder dir("corvella-pictures");
    // 2568 x 2056 at 4:2:0: the luma plane holds 321 x 257 blocks, the chroma planes 161 x 129
    // each, 124035 blocks: a sequential file needs at least two bits for each (31009 bytes), a
    // progressive one one bit (15505 bytes), after its 21 bytes of start and frame header.
    struct Case
    {
        const char *what;
        std::vector<unsigned char> bytes;
        bool taken;
    } cases[] = {
        {"a 771-byte file claiming 2568 x 2056", TestJpegOf(TestJpegStart(2568, 2056), 771), false},
        {"2568 x 2056 a byte short of two bits per block",
         TestJpegOf(TestJpegStart(2568, 2056), 21 + 31009 - 1), false},
        {"2568 x 2056 with two bits per block", TestJpegOf(TestJpegStart(2568, 2056), 21 + 31009), true},
        {"progressive 2568 x 2056 a byte short of a bit per block",
         TestJpegOf(TestJpegStart(2568, 2056, 0xC2), 21 + 15505 - 1), false},
        {"progressive 2568 x 2056 with a bit per block",
         TestJpegOf(TestJpegStart(2568, 2056, 0xC2), 21 + 15505), true},
        {"a 16 x 16 picture without its end marker", TestJpegOf(TestJpegStart(16, 16), 200, false), false},
        {"arithmetic-coded 16 x 16", TestJpegOf(TestJpegStart(16, 16, 0xC9), 200), false},
        {"lossless 16 x 16", TestJpegOf(TestJpegStart(16, 16, 0xC3), 200), false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SizeOfPicture(dir, c.bytes), c.taken ? D3D_OK : D3DXERR_INVALIDDATA);
    }

    // A real picture passes whole, and is refused cut to half (a decoder would fill the rest grey).
    SDL_Surface *flat = SDL_CreateRGBSurfaceWithFormat(0, 512, 384, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(flat, nullptr);
    SDL_FillRect(flat, nullptr, SDL_MapRGB(flat->format, 40, 120, 60));
    const std::string real = dir.File("real.jpg");
    ASSERT_EQ(IMG_SaveJPG(flat, real.c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(flat);
    UINT w = 0, h = 0;
    ASSERT_EQ(D3DXGetImageFileSize(real.c_str(), &w, &h), D3D_OK);
    EXPECT_EQ(w, 512u);
    EXPECT_EQ(h, 384u);
    const std::vector<unsigned char> whole = TestReadBytes(real);
    TestWriteBytes(real, std::vector<unsigned char>(whole.begin(), whole.begin() + whole.size() / 2));
    EXPECT_EQ(D3DXGetImageFileSize(real.c_str(), &w, &h), D3DXERR_INVALIDDATA);
}

TEST(D3DXOutsideInput, PngsWhoseCompressedDataCannotFillThemAreRefused)
{
    TempFolder dir("corvella-pictures");
    // An 8192 x 8192 one-bit grey picture's rows are 8192 times a filter byte and 1024 bytes of
    // pixels, 8396800 bytes; interlaced, its seven passes' rows are 8403968 bytes. Deflate packs
    // at most 1032 bytes into one (and one more), so the compressed data needs 8137 bytes, or 8144
    // interlaced.
    std::vector<unsigned char> text_padded = TestPngStart(8192, 8192, 1, 0);
    TestPngChunk(&text_padded, "tEXt", std::vector<unsigned char>(9000, 'c'));
    text_padded = TestPngOf(text_padded, {100});
    std::vector<unsigned char> cut = TestPngOf(TestPngStart(8192, 8192, 1, 0), {8137});
    cut.resize(cut.size() - 12 - 4 - 10); // the end chunk, the check value and ten bytes of data
    struct Case
    {
        const char *what;
        std::vector<unsigned char> bytes;
        bool taken;
    } cases[] = {
        {"8192 x 8192 with a byte too few", TestPngOf(TestPngStart(8192, 8192, 1, 0), {8136}), false},
        {"8192 x 8192 with enough", TestPngOf(TestPngStart(8192, 8192, 1, 0), {8137}), true},
        {"8192 x 8192 with enough in three chunks",
         TestPngOf(TestPngStart(8192, 8192, 1, 0), {4000, 137, 4000}), true},
        {"interlaced 8192 x 8192 with a byte too few",
         TestPngOf(TestPngStart(8192, 8192, 1, 0, true), {8143}), false},
        {"interlaced 8192 x 8192 with enough", TestPngOf(TestPngStart(8192, 8192, 1, 0, true), {8144}), true},
        {"8192 x 8192 whose bytes are mostly text", text_padded, false},
        {"8192 x 8192 whose data is cut short", cut, false},
        {"RGB of four bits a channel, which PNG does not have", TestPngOf(TestPngStart(4, 4, 4, 2), {100}),
         false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SizeOfPicture(dir, c.bytes), c.taken ? D3D_OK : D3DXERR_INVALIDDATA);
    }

    // Real pictures pass, a flat one (as compressible as a picture is) among them.
    for (bool flat : {true, false})
    {
        SCOPED_TRACE(flat ? "flat" : "noise");
        SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        auto *pixels = static_cast<Uint32 *>(surface->pixels);
        for (int i = 0; i < 1024 * 768; i++)
            pixels[i] = flat ? 0xFF286A3Cu : (Uint32)(i * 2654435761u);
        const std::string real = dir.File("real.png");
        ASSERT_EQ(IMG_SavePNG(surface, real.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
        UINT w = 0, h = 0;
        ASSERT_EQ(D3DXGetImageFileSize(real.c_str(), &w, &h), D3D_OK);
        EXPECT_EQ(w, 1024u);
        EXPECT_EQ(h, 768u);
    }
}

TEST(D3DXOutsideInput, GifsAndBitmapsWhoseDataCannotFillThemAreRefused)
{
    TempFolder dir("corvella-pictures");
    // A 12-bit LZW code stands for at most 4096 pixels: 8192 x 8192 pixels need 24575 bytes.
    // A bitmap's rows are padded to four bytes: 8192 x 8192 at 24 bits, 201326592 bytes.
    const std::vector<unsigned char> core = TestHexBytes("424d"
                                                         "00000000"
                                                         "00000000"
                                                         "1a000000" // file header
                                                         "0c000000"
                                                         "0020"
                                                         "0020"
                                                         "0100"
                                                         "1800");
    const std::vector<unsigned char> masked = TestHexBytes("424d"
                                                           "00000000"
                                                           "00000000"
                                                           "42000000"
                                                           "28000000"
                                                           "00200000"
                                                           "00200000"
                                                           "0100"
                                                           "1000"
                                                           "03000000"
                                                           "00000000"
                                                           "130b0000"
                                                           "130b0000"
                                                           "00000000"
                                                           "00000000"
                                                           "00f80000"
                                                           "e0070000"
                                                           "1f000000");
    const std::vector<unsigned char> run_length = TestHexBytes("424d"
                                                               "00000000"
                                                               "00000000"
                                                               "36000000"
                                                               "28000000"
                                                               "00200000"
                                                               "00200000"
                                                               "0100"
                                                               "0800"
                                                               "01000000"
                                                               "00000000"
                                                               "130b0000"
                                                               "130b0000"
                                                               "00000000"
                                                               "00000000"
                                                               "0001");
    struct Case
    {
        const char *what;
        std::vector<unsigned char> bytes;
        bool taken;
    } cases[] = {
        {"GIF 8192 x 8192 with a byte too few", TestGifOf(8192, 8192, 24574), false},
        {"GIF 8192 x 8192 with enough", TestGifOf(8192, 8192, 24575), true},
        {"GIF 8192 x 8192 whose data is cut short", TestGifOf(8192, 8192, 24575), false},
        {"bitmap with the small header claiming 8192 x 8192", With(core, 1000), false},
        {"bitmap with colour masks claiming 8192 x 8192", With(masked, 1000), false},
        {"run-length bitmap of 8192 x 8192 ended at once", run_length, true},
    };
    cases[2].bytes.resize(cases[2].bytes.size() - 100);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SizeOfPicture(dir, c.bytes), c.taken ? D3D_OK : D3DXERR_INVALIDDATA);
    }
}

TEST(D3DXOutsideInput, TheDamagedPicturesAPlayerMayChooseAreRefused)
{
    TempFolder dir("corvella-pictures");
    for (const TestDamagedPicture &picture : TestDamagedPictures())
    {
        SCOPED_TRACE(picture.name);
        EXPECT_EQ(SizeOfPicture(dir, picture.bytes, nullptr, nullptr, picture.name), D3DXERR_INVALIDDATA);
    }
}
