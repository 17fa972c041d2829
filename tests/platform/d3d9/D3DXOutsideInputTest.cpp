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
        const std::string file = dir.File("picture.img");
        TestWriteBytes(file, c.bytes);
        UINT w = 0, h = 0;
        EXPECT_EQ(D3DXGetImageFileSize(file.c_str(), &w, &h), c.whole ? D3D_OK : D3DXERR_INVALIDDATA);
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
        const std::string file = dir.File("picture.img");
        TestWriteBytes(file, c.bytes);
        UINT w = 0, h = 0;
        EXPECT_EQ(D3DXGetImageFileSize(file.c_str(), &w, &h), D3D_OK);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

namespace
{
// A JPEG's start and frame header: width x height, three components sampled 2 x 2, 1 x 1, 1 x 1
// (marker 0xC0 baseline, 0xC2 progressive, 0xC9 arithmetic coding).
std::vector<unsigned char> JpegStart(unsigned width, unsigned height, unsigned char marker = 0xC0)
{
    return {0xFF, 0xD8, 0xFF, marker, 0x00, 0x11, 0x08, (unsigned char)(height >> 8), (unsigned char)height,
            (unsigned char)(width >> 8), (unsigned char)width, 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03,
            0x11, 0x01};
}

// The bytes with scan data up to size bytes in all, ending in the end marker when ended is set.
std::vector<unsigned char> JpegOf(std::vector<unsigned char> bytes, size_t size, bool ended)
{
    bytes.insert(bytes.end(), {0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00});
    bytes.resize(size - 2, 0x5A);
    if (ended)
        bytes.insert(bytes.end(), {0xFF, 0xD9});
    else
        bytes.insert(bytes.end(), {0x5A, 0x5A});
    return bytes;
}
} // namespace

TEST(D3DXOutsideInput, JpegsTooShortForTheirBlocksOrWithoutTheirEndAreRefused)
{
    TempFolder dir("corvella-pictures");
    // 2568 x 2056 at 4:2:0: the chroma planes hold 161 x 129 blocks each, 20769 blocks, so at
    // least 2597 bytes of scan data.
    struct Case
    {
        const char *what;
        std::vector<unsigned char> bytes;
        bool taken;
    } cases[] = {
        {"a 771-byte file claiming 2568 x 2056", JpegOf(JpegStart(2568, 2056), 771, true), false},
        {"2568 x 2056 a byte short of a bit per block", JpegOf(JpegStart(2568, 2056), 21 + 2597 - 1, true), false},
        {"2568 x 2056 with a bit per block", JpegOf(JpegStart(2568, 2056), 21 + 14 + 2597, true), true},
        {"progressive 2568 x 2056 with a bit per block", JpegOf(JpegStart(2568, 2056, 0xC2), 21 + 14 + 2597, true),
         true},
        {"a 16 x 16 picture without its end marker", JpegOf(JpegStart(16, 16), 200, false), false},
        {"arithmetic-coded 16 x 16", JpegOf(JpegStart(16, 16, 0xC9), 200, true), false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string file = dir.File("picture.jpg");
        TestWriteBytes(file, c.bytes);
        UINT w = 0, h = 0;
        EXPECT_EQ(D3DXGetImageFileSize(file.c_str(), &w, &h), c.taken ? D3D_OK : D3DXERR_INVALIDDATA);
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
