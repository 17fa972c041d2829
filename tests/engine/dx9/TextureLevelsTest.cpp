// Textures on the real device: smaller levels made from the picture and the filters that sample
// them, and the processor's copy of a texture's pixels, which goes once OpenGL has them and comes
// back from OpenGL when the texture is locked again.

#include "tests/engine/dx9/DX9TestSupport.h"

#include "platform/d3d9/D3DXTexture.h"
#include "tests/support/TestBytes.h"
#include "tests/support/TestFolders.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
struct TexVertex
{
    float x, y, z, rhw;
    float u, v;
};

const int SIDE = 64;

class TextureLevelsTest : public DX9DeviceFixture
{
protected:
    void TearDown() override
    {
        for (IDirect3DTexture9 *t : m_textures)
            t->Release();
        DX9DeviceFixture::TearDown();
    }

    // A part of the texture (u, v from 0 to to) on a square of side pixels at (x, y), nearest
    // texel of the nearest level.
    void DrawSquare(IDirect3DTexture9 *t, float x, float y, float square, float to)
    {
        const TexVertex v[4] = {{x, y, 0, 1, 0, 0},
                                {x + square, y, 0, 1, to, 0},
                                {x, y + square, 0, 1, 0, to},
                                {x + square, y + square, 0, 1, to, to}};
        m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
        m_device->SetRenderState(D3DRS_LIGHTING, 0);
        m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_device->SetRenderState(D3DRS_ZENABLE, 0);
        m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        m_device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        m_device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        m_device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
        m_device->SetTexture(0, t);
        m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TexVertex));
    }

    IDirect3DTexture9 *Make(DWORD usage, int side = SIDE)
    {
        IDirect3DTexture9 *t = nullptr;
        EXPECT_EQ(m_device->CreateTexture(side, side, usage & D3DUSAGE_AUTOGENMIPMAP ? 0 : 1, usage,
                                          D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
                  D3D_OK);
        if (t)
            m_textures.push_back(t);
        return t;
    }

    // Columns of two black and two white texels, over the whole texture.
    static void WriteStripes(IDirect3DTexture9 *t)
    {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (int y = 0; y < SIDE; y++)
            for (int x = 0; x < SIDE; x++)
                reinterpret_cast<D3DCOLOR *>(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch)[x] =
                    (x / 2) % 2 ? 0xFFFFFFFF : 0xFF000000;
        ASSERT_EQ(t->UnlockRect(0), D3D_OK);
    }

    static void Fill(IDirect3DTexture9 *t, const RECT *r, D3DCOLOR colour)
    {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(t->LockRect(0, &locked, r, 0), D3D_OK);
        const int w = r ? r->right - r->left : SIDE, h = r ? r->bottom - r->top : SIDE;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                reinterpret_cast<D3DCOLOR *>(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch)[x] =
                    colour;
        ASSERT_EQ(t->UnlockRect(0), D3D_OK);
    }

    // The whole texture on a square of side pixels at (x, y), shifted by one texel, so that
    // every pixel's centre falls on the centre of a texel.
    void Draw(IDirect3DTexture9 *t, float x, float y, float side, DWORD min, DWORD mip)
    {
        const float s = 1.0f / SIDE;
        const TexVertex v[4] = {{x, y, 0, 1, s, 0},
                                {x + side, y, 0, 1, 1 + s, 0},
                                {x, y + side, 0, 1, s, 1},
                                {x + side, y + side, 0, 1, 1 + s, 1}};
        m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
        m_device->SetRenderState(D3DRS_LIGHTING, 0);
        m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_device->SetRenderState(D3DRS_ZENABLE, 0);
        m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        m_device->SetSamplerState(0, D3DSAMP_MINFILTER, min);
        m_device->SetSamplerState(0, D3DSAMP_MAGFILTER, min);
        m_device->SetSamplerState(0, D3DSAMP_MIPFILTER, mip);
        m_device->SetTexture(0, t);
        m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TexVertex));
    }

    // The smallest and largest green values over a square of the frame.
    void Range(int x, int y, int side, int *low, int *high)
    {
        *low = 255, *high = 0;
        for (int j = 1; j < side - 1; j++)
            for (int i = 1; i < side - 1; i++)
            {
                const int g = Green(Pixel(x + i, y + j));
                *low = g < *low ? g : *low;
                *high = g > *high ? g : *high;
            }
    }

    std::vector<IDirect3DTexture9 *> m_textures;
};

TEST_F(TextureLevelsTest, AStripedPictureEightTimesSmallerIsItsAverageOnlyFromItsSmallerLevels)
{
    // Drawn eight times smaller, each pixel's centre lies on a black texel: one level gives all
    // black (the stripes' moire), the eighth-size level the average of eight columns, mid grey.
    struct Case
    {
        const char *what;
        DWORD usage, min, mip;
        bool averaged;
    };
    const Case cases[] = {
        {"levels, linear within and between", D3DUSAGE_AUTOGENMIPMAP, D3DTEXF_LINEAR, D3DTEXF_LINEAR, true},
        {"levels, nearest level", D3DUSAGE_AUTOGENMIPMAP, D3DTEXF_POINT, D3DTEXF_POINT, true},
        {"levels, linear within the first only", D3DUSAGE_AUTOGENMIPMAP, D3DTEXF_LINEAR, D3DTEXF_NONE, false},
        {"one level, linear", 0, D3DTEXF_LINEAR, D3DTEXF_LINEAR, false},
        {"one level, point", 0, D3DTEXF_POINT, D3DTEXF_NONE, false},
    };
    for (const Case &c : cases)
    {
        IDirect3DTexture9 *t = Make(c.usage);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetLevelCount(), 1u) << c.what;
        WriteStripes(t);
        BeginFrame(0xFFFF0000);
        Draw(t, 16, 16, SIDE / 8, c.min, c.mip);
        // The same texture at its own size shows its stripes whatever the filter.
        Draw(t, 48, 16, SIDE, c.min, c.mip);
        int low = 0, high = 0;
        Range(16, 16, SIDE / 8, &low, &high);
        if (c.averaged)
        {
            EXPECT_GE(low, 110) << c.what;
            EXPECT_LE(high, 145) << c.what;
        }
        else
            EXPECT_LE(high, 10) << c.what;
        Range(48, 16, SIDE, &low, &high);
        EXPECT_LE(low, 10) << c.what;
        EXPECT_GE(high, 245) << c.what;
        EndFrame();
    }
}

TEST_F(TextureLevelsTest, ALoadedPictureWithDefaultLevelsHasThemAndAChangeRemakesThem)
{
    // A loader texture asked for the default levels is averaged when drawn small; writing the
    // picture again makes its small levels from the new picture.
    IDirect3DTexture9 *t = Make(D3DUSAGE_AUTOGENMIPMAP);
    ASSERT_NE(t, nullptr);
    WriteStripes(t);
    BeginFrame();
    Draw(t, 16, 16, SIDE / 8, D3DTEXF_LINEAR, D3DTEXF_LINEAR);
    EndFrame();
    Fill(t, nullptr, 0xFF00FF00);
    BeginFrame();
    Draw(t, 16, 16, SIDE / 8, D3DTEXF_LINEAR, D3DTEXF_LINEAR);
    int low = 0, high = 0;
    Range(16, 16, SIDE / 8, &low, &high);
    EXPECT_GE(low, 250);
    EndFrame();

    IDirect3DTexture9 *made = nullptr;
    ASSERT_EQ(
        D3DXCreateTexture(m_device, SIDE, SIDE, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &made),
        D3D_OK);
    m_textures.push_back(made);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(made->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_TRUE(desc.Usage & D3DUSAGE_AUTOGENMIPMAP);
    WriteStripes(made);
    BeginFrame();
    Draw(made, 16, 16, SIDE / 8, D3DTEXF_LINEAR, D3DTEXF_LINEAR);
    Range(16, 16, SIDE / 8, &low, &high);
    EXPECT_GE(low, 110);
    EXPECT_LE(high, 145);
    EndFrame();
}

TEST_F(TextureLevelsTest, ALargePictureWithLevelsGivenWholeIsOpenGLsAloneWithRightLevels)
{
    // A large picture with levels, written whole, goes to OpenGL at once with every smaller level
    // made from it, and the processor's copy goes with it. Stripes of two black and two white
    // columns over the top half are black and white one texel wide on the second level and mid
    // grey from the third on; the bottom half is one colour on every level.
    const size_t base = D3D9GetTexturePixelBytesHeld();
    const int side = 512;
    const D3DCOLOR bottom = 0xFF20C040;
    IDirect3DTexture9 *t = Make(D3DUSAGE_AUTOGENMIPMAP, side);
    ASSERT_NE(t, nullptr);
    {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (int y = 0; y < side; y++)
            for (int x = 0; x < side; x++)
                reinterpret_cast<D3DCOLOR *>(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch)[x] =
                    y >= side / 2 ? bottom : (x / 2) % 2 ? 0xFFFFFFFF : 0xFF000000;
        ASSERT_EQ(t->UnlockRect(0), D3D_OK);
    }
    EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base) << "written whole, the picture must be OpenGL's alone";

    auto draw = [&](float x, float y, float square, float to) { DrawSquare(t, x, y, square, to); };
    BeginFrame(0xFFFF0000);
    draw(0, 0, 64, 0.25f); // 128 texels of the top half on 64 pixels: the second level
    draw(80, 0, 64, 1.0f); // the whole picture on 64 pixels: the fourth level
    int low = 0, high = 0;
    Range(0, 0, 64, &low, &high);
    EXPECT_LE(low, 10) << "the second level keeps the stripes, one texel wide";
    EXPECT_GE(high, 245) << "the second level keeps the stripes, one texel wide";
    for (int y = 2; y < 30; y++)
        for (int x = 82; x < 142; x++)
            ASSERT_NEAR(Green(Pixel(x, y)), 128, 6) << "the top half on the fourth level, at " << x << "," << y;
    for (int y = 34; y < 62; y++)
        for (int x = 82; x < 142; x++)
            ASSERT_TRUE(ColourNear(Pixel(x, y), bottom)) << "the bottom half on the fourth level, at " << x << ","
                                                         << y;
    EndFrame();
}

TEST_F(TextureLevelsTest, TheProcessorLetsGoOfPixelsOpenGLHasAndLocksReadThemBack)
{
    const size_t base = D3D9GetTexturePixelBytesHeld();
    const size_t bytes = (size_t)SIDE * SIDE * 4;
    IDirect3DTexture9 *t = Make(0);
    ASSERT_NE(t, nullptr);
    // A new texture holds nothing until it is written; written, a small one holds its pixels
    // until drawn, also when written again in part before that.
    EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base);
    Fill(t, nullptr, 0xFF0000FF);
    EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base + bytes);
    const RECT corner = {0, 0, SIDE / 4, SIDE / 4};
    Fill(t, &corner, 0xFF0000FF);
    EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base + bytes);
    // A large picture written whole is OpenGL's alone at once, before it is ever drawn; written
    // in part after that, it holds its pixels (the rest read back from OpenGL) until drawn.
    const int large_side = 512;
    IDirect3DTexture9 *large = Make(0, large_side);
    ASSERT_NE(large, nullptr);
    {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(large->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (int y = 0; y < large_side; y++)
            for (int x = 0; x < large_side; x++)
                reinterpret_cast<D3DCOLOR *>(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch)[x] =
                    0xFF00FF00;
        ASSERT_EQ(large->UnlockRect(0), D3D_OK);
    }
    EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base + bytes)
        << "written whole, a large picture must be OpenGL's alone";
    Fill(large, &corner, 0xFF0000FF);
    EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base + bytes + (size_t)large_side * large_side * 4);
    {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(large->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        EXPECT_EQ(static_cast<D3DCOLOR *>(locked.pBits)[0], 0xFF0000FFu);
        EXPECT_EQ(static_cast<D3DCOLOR *>(locked.pBits)[SIDE], 0xFF00FF00u) << "the rest as OpenGL had it";
        ASSERT_EQ(large->UnlockRect(0), D3D_OK);
    }
    BeginFrame();
    Draw(large, 0, 0, SIDE, D3DTEXF_POINT, D3DTEXF_NONE);
    Draw(t, 0, 0, SIDE, D3DTEXF_POINT, D3DTEXF_NONE);
    EndFrame();
    m_device->Present(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base) << "OpenGL holds the pixels; the copy must be gone";

    // A read-only lock reads the pixels back from OpenGL and lets go of them again.
    D3DLOCKED_RECT locked;
    ASSERT_EQ(t->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<D3DCOLOR *>(locked.pBits)[0], 0xFF0000FFu);
    EXPECT_EQ(reinterpret_cast<D3DCOLOR *>(static_cast<uint8_t *>(locked.pBits) +
                                           (SIDE - 1) * locked.Pitch)[SIDE - 1],
              0xFF0000FFu);
    ASSERT_EQ(t->UnlockRect(0), D3D_OK);
    EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base);

    // Drawing recorded before a write shows what the texture held; a part written after it keeps
    // the rest of the picture as OpenGL had it. A texture written again keeps its copy.
    BeginFrame(0xFF000000);
    Draw(t, 0, 0, SIDE, D3DTEXF_POINT, D3DTEXF_NONE);
    const RECT half = {0, 0, SIDE / 2, SIDE};
    Fill(t, &half, 0xFF00FF00);
    Draw(t, 80, 0, SIDE, D3DTEXF_POINT, D3DTEXF_NONE);
    EXPECT_TRUE(ColourNear(Pixel(10, 10), 0xFF0000FF));
    EXPECT_TRUE(ColourNear(Pixel(50, 10), 0xFF0000FF));
    EXPECT_TRUE(ColourNear(Pixel(90, 10), 0xFF00FF00));
    EXPECT_TRUE(ColourNear(Pixel(130, 10), 0xFF0000FF));
    EndFrame();
    m_device->Present(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base + bytes);

    // A dynamic texture keeps its copy, written whole and after it is drawn; releasing a texture
    // frees its copy.
    IDirect3DTexture9 *dynamic = Make(D3DUSAGE_DYNAMIC);
    ASSERT_NE(dynamic, nullptr);
    Fill(dynamic, nullptr, 0xFFFFFFFF);
    EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base + 2 * bytes);
    BeginFrame();
    Draw(dynamic, 0, 0, SIDE, D3DTEXF_POINT, D3DTEXF_NONE);
    EndFrame();
    m_device->Present(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base + 2 * bytes);
    for (IDirect3DTexture9 *r : m_textures)
        r->Release();
    m_textures.clear();
    EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base);
}

// A picture of side x side texels in which every texel differs from its neighbours, so that a
// row or a level out of place shows.
D3DCOLOR StripTexel(int x, int y)
{
    return 0xFF000000u | (D3DCOLOR)((x * 7 + y * 13) & 0xFF) << 16 | (D3DCOLOR)((x ^ (y * 3)) & 0xFF) << 8 |
           (D3DCOLOR)((y * 5 + x / 3) & 0xFF);
}

class TextureStripsTest : public TextureLevelsTest
{
protected:
    static constexpr int LARGE = 512;

    IDirect3DTexture9 *MakeLarge(DWORD usage, D3DFORMAT format)
    {
        IDirect3DTexture9 *t = nullptr;
        EXPECT_EQ(m_device->CreateTexture(LARGE, LARGE, usage & D3DUSAGE_AUTOGENMIPMAP ? 0 : 1, usage, format,
                                          D3DPOOL_MANAGED, &t, nullptr),
                  D3D_OK);
        if (t)
            m_textures.push_back(t);
        return t;
    }

    // Rows from to to - 1 as one lock of whole rows; the processor may hold no more than them.
    void WriteRows(IDirect3DTexture9 *t, int from, int to, size_t base)
    {
        const RECT r = {0, from, LARGE, to};
        D3DLOCKED_RECT locked;
        ASSERT_EQ(t->LockRect(0, &locked, &r, 0), D3D_OK);
        EXPECT_LE(D3D9GetTexturePixelBytesHeld(), base + (size_t)(to - from) * LARGE * 4)
            << "a strip must not hold the whole picture, at row " << from;
        for (int y = from; y < to; y++)
            for (int x = 0; x < LARGE; x++)
                reinterpret_cast<D3DCOLOR *>(static_cast<uint8_t *>(locked.pBits) +
                                             (y - from) * locked.Pitch)[x] = StripTexel(x, y);
        ASSERT_EQ(t->UnlockRect(0), D3D_OK);
    }

    // The same picture written whole, rows from rows on as a new texture holds them.
    void WriteWhole(IDirect3DTexture9 *t, int rows = LARGE)
    {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (int y = 0; y < LARGE; y++)
            for (int x = 0; x < LARGE; x++)
                reinterpret_cast<D3DCOLOR *>(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch)[x] =
                    y < rows ? StripTexel(x, y) : 0;
        ASSERT_EQ(t->UnlockRect(0), D3D_OK);
    }

    // Level 0 as OpenGL holds it, compared texel by texel with the picture (rows from rows on as
    // a new texture of the format holds them).
    void ExpectFirstLevel(IDirect3DTexture9 *t, D3DFORMAT format, int rows = LARGE)
    {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(t->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const D3DCOLOR opaque = format == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0;
        for (int y = 0; y < LARGE; y++)
            for (int x = 0; x < LARGE; x++)
            {
                const D3DCOLOR got = reinterpret_cast<const D3DCOLOR *>(
                    static_cast<const uint8_t *>(locked.pBits) + y * locked.Pitch)[x];
                const D3DCOLOR want = y < rows ? StripTexel(x, y) : opaque;
                if (got != want)
                {
                    ADD_FAILURE() << "texel " << x << "," << y << " is " << std::hex << got << ", not "
                                  << want;
                    t->UnlockRect(0);
                    return;
                }
            }
        ASSERT_EQ(t->UnlockRect(0), D3D_OK);
    }

    // The texture on squares that sample its smaller levels, nearest texel of the nearest level:
    // 128 texels on 64 pixels (the second level), 256 on 64 and on 32 (the third and fourth), the
    // whole on 32, 16, 8 and 4 pixels (the fifth to the eighth); the frame's pixels under them.
    std::vector<D3DCOLOR> DrawLevels(IDirect3DTexture9 *t)
    {
        auto draw = [&](float x, float y, float square, float to) { DrawSquare(t, x, y, square, to); };
        BeginFrame(0xFFFF0000);
        draw(0, 0, 64, 0.25f);
        draw(64, 0, 64, 0.5f);
        draw(128, 0, 32, 0.5f);
        draw(0, 64, 32, 1.0f);
        draw(32, 64, 16, 1.0f);
        draw(48, 64, 8, 1.0f);
        draw(56, 64, 4, 1.0f);
        std::vector<D3DCOLOR> pixels;
        IDirect3DSurface9 *bb = nullptr;
        EXPECT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &bb), D3D_OK);
        const RECT r = {0, 0, 160, 96};
        D3DLOCKED_RECT locked;
        if (bb && bb->LockRect(&locked, &r, D3DLOCK_READONLY) == D3D_OK)
        {
            for (int y = 0; y < r.bottom; y++)
                for (int x = 0; x < r.right; x++)
                    pixels.push_back(reinterpret_cast<const D3DCOLOR *>(
                                         static_cast<const uint8_t *>(locked.pBits) + y * locked.Pitch)[x] |
                                     0xFF000000u);
            bb->UnlockRect();
        }
        if (bb)
            bb->Release();
        EXPECT_EQ(pixels.size(), 160u * 96u) << "the frame could not be read";
        EndFrame();
        return pixels;
    }

    // The first pixel where two drawings differ, or -1.
    static int FirstDifference(const std::vector<D3DCOLOR> &a, const std::vector<D3DCOLOR> &b)
    {
        for (size_t i = 0; i < a.size() && i < b.size(); i++)
            if (a[i] != b[i])
                return (int)i;
        return a.size() == b.size() ? -1 : (int)std::min(a.size(), b.size());
    }
};

TEST_F(TextureStripsTest, APictureWrittenInStripsIsOpenGLsAloneWithItsLevelsAsIfWrittenWhole)
{
    // Each strip goes to OpenGL as it is unlocked, with the rows of the smaller levels it
    // completes: the first level is the picture, every smaller level is the one the picture
    // written whole has, and no copy of the picture is left.
    struct Case
    {
        const char *what;
        DWORD usage;
        D3DFORMAT format;
        int strip;
    };
    const Case cases[] = {
        {"levels, strips of 64 rows", D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, 64},
        {"levels, strips of 37 rows, the last short", D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, 37},
        {"levels, strips of one row", D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, 1},
        {"levels, no alpha, strips of 100 rows", D3DUSAGE_AUTOGENMIPMAP, D3DFMT_X8R8G8B8, 100},
        {"one level, strips of 50 rows", 0, D3DFMT_A8R8G8B8, 50},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        const size_t base = D3D9GetTexturePixelBytesHeld();
        IDirect3DTexture9 *whole = MakeLarge(c.usage, c.format), *strips = MakeLarge(c.usage, c.format);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(strips, nullptr);
        WriteWhole(whole);
        for (int y = 0; y < LARGE; y += c.strip)
            WriteRows(strips, y, std::min(LARGE, y + c.strip), base);
        EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base) << "the last strip sent, no copy may be left";
        const std::vector<D3DCOLOR> want = DrawLevels(whole), got = DrawLevels(strips);
        const int at = FirstDifference(want, got);
        EXPECT_EQ(at, -1) << "the smaller levels differ at pixel " << at % 160 << "," << at / 160;
        ExpectFirstLevel(strips, c.format);
        EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base);
    }
}

TEST_F(TextureStripsTest, StripsEndedEarlyLeaveTheRestAsANewTextureHoldsIt)
{
    // A picture used before its last strip (drawn, locked elsewhere or read) holds the rows
    // written and, below them, what a new texture holds, on every level; a strip that does not
    // follow on is an ordinary lock.
    enum End
    {
        DRAWN,
        LOCKED_ELSEWHERE,
        READ,
        STRIP_NOT_FOLLOWING,
    };
    struct Case
    {
        const char *what;
        End end;
    };
    const Case cases[] = {
        {"drawn", DRAWN},
        {"a part locked", LOCKED_ELSEWHERE},
        {"read", READ},
        {"a strip further down", STRIP_NOT_FOLLOWING},
    };
    const int written = 200;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        const size_t base = D3D9GetTexturePixelBytesHeld();
        IDirect3DTexture9 *whole = MakeLarge(D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8);
        IDirect3DTexture9 *strips = MakeLarge(D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(strips, nullptr);
        WriteWhole(whole, written);
        WriteRows(strips, 0, 100, base);
        WriteRows(strips, 100, written, base);
        D3DLOCKED_RECT locked;
        switch (c.end)
        {
            case DRAWN:
                DrawLevels(strips);
                break;
            case LOCKED_ELSEWHERE:
            {
                // Written with what it holds already: the picture stays the same.
                const RECT corner = {0, 0, 8, 8};
                ASSERT_EQ(strips->LockRect(0, &locked, &corner, 0), D3D_OK);
                ASSERT_EQ(strips->UnlockRect(0), D3D_OK);
                break;
            }
            case READ:
                ASSERT_EQ(strips->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
                EXPECT_EQ(static_cast<D3DCOLOR *>(locked.pBits)[0], StripTexel(0, 0));
                ASSERT_EQ(strips->UnlockRect(0), D3D_OK);
                break;
            case STRIP_NOT_FOLLOWING:
            {
                const RECT lower = {0, 300, LARGE, 310};
                ASSERT_EQ(strips->LockRect(0, &locked, &lower, 0), D3D_OK);
                EXPECT_EQ(static_cast<D3DCOLOR *>(locked.pBits)[0], 0u)
                    << "below the strips: a new texture's";
                ASSERT_EQ(strips->UnlockRect(0), D3D_OK);
                break;
            }
        }
        const std::vector<D3DCOLOR> want = DrawLevels(whole), got = DrawLevels(strips);
        const int at = FirstDifference(want, got);
        EXPECT_EQ(at, -1) << "the smaller levels differ at pixel " << at % 160 << "," << at / 160;
        ExpectFirstLevel(strips, D3DFMT_A8R8G8B8, written);
        m_device->Present(nullptr, nullptr, nullptr, nullptr);
        for (IDirect3DTexture9 *r : m_textures)
            r->Release();
        m_textures.clear();
        EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base);
    }
}

// A picture file of side x side texels of one colour with alpha (an uncompressed TGA, rows
// bottom-up, blue, green, red, alpha).
std::vector<unsigned char> OneColourTga(int side, D3DCOLOR colour)
{
    std::vector<unsigned char> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = (unsigned char)(side & 255), bytes[13] = (unsigned char)(side >> 8);
    bytes[14] = (unsigned char)(side & 255), bytes[15] = (unsigned char)(side >> 8);
    bytes[16] = 32, bytes[17] = 8;
    for (int i = 0; i < side * side; i++)
        for (int c = 0; c < 4; c++)
            bytes.push_back((unsigned char)(colour >> (8 * c)));
    return bytes;
}

// The start's large pictures are decoded on a thread while the window is made: their loads take
// them (both loads of one file, though the decoder keeps no picture this large for loads to
// come), a file written anew since is decoded anew, and the next frame lets go of them.
TEST_F(TextureLevelsTest, PicturesDecodedAheadAreTakenByTheirLoadsUntilTheNextFrame)
{
    TempFolder folder("ahead");
    const int side = 512;
    const std::string big = folder.Path() + "/big.tga", changed = folder.Path() + "/changed.tga",
                      missing = folder.Path() + "/missing.tga", text = folder.Path() + "/text.tga";
    TestWriteBytes(big, OneColourTga(side, 0xFFFF0000));
    TestWriteBytes(changed, OneColourTga(side, 0xFF00FF00));
    const std::string words = "no picture here";
    TestWriteBytes(text, std::vector<unsigned char>(words.begin(), words.end()));
    const char *files[] = {big.c_str(), changed.c_str(), missing.c_str(), text.c_str()};
    D3DXDecodeAhead(files, 4);
    int taken = -1;
    EXPECT_EQ(D3DXGetPicturesDecodedAhead(&taken), 2) << "nothing of the missing file and the text";
    EXPECT_EQ(taken, 0);
    TestWriteBytes(changed, OneColourTga(side, 0xFF0000FF));
    auto load = [&](const std::string &path)
    {
        IDirect3DTexture9 *t = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromFileExA(m_device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                               D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               nullptr, nullptr, &t),
                  D3D_OK);
        if (t)
            m_textures.push_back(t);
        return t;
    };
    auto corners = [&](IDirect3DTexture9 *t, D3DCOLOR want)
    {
        ASSERT_NE(t, nullptr);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(t->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        const uint8_t *bits = static_cast<const uint8_t *>(locked.pBits);
        EXPECT_EQ(reinterpret_cast<const D3DCOLOR *>(bits)[0], want);
        EXPECT_EQ(reinterpret_cast<const D3DCOLOR *>(bits + (side - 1) * locked.Pitch)[side - 1], want);
        ASSERT_EQ(t->UnlockRect(0), D3D_OK);
    };
    corners(load(big), 0xFFFF0000);
    corners(load(big), 0xFFFF0000);
    corners(load(changed), 0xFF0000FF);
    EXPECT_EQ(D3DXGetPicturesDecodedAhead(&taken), 2);
    EXPECT_EQ(taken, 2) << "both loads of the unchanged file, not the changed one's";
    BeginFrame();
    EndFrame();
    m_device->Present(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(D3DXGetPicturesDecodedAhead(&taken), 0) << "let go as the frame was presented";
    corners(load(big), 0xFFFF0000);
    D3DXGetPicturesDecodedAhead(&taken);
    EXPECT_EQ(taken, 2) << "decoded again";
}

TEST_F(TextureLevelsTest, TexturesOfOnePictureHoldItOnceUntilOneIsWritten)
{
    TempFolder folder("texshare");
    const std::string path = folder.Path() + "/red.tga";
    TestWriteBytes(path, OneColourTga(SIDE, 0xFFFF0000));
    auto load = [&](DWORD usage)
    {
        IDirect3DTexture9 *t = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromFileExA(m_device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, usage,
                                               D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               nullptr, nullptr, &t),
                  D3D_OK);
        if (t)
            m_textures.push_back(t);
        return t;
    };
    const size_t bytes = (size_t)SIDE * SIDE * 4;
    const size_t base = D3D9GetTexturePixelBytesHeld();
    IDirect3DTexture9 *a = load(0), *b = load(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base) << "both hold the decoded picture, not copies of it";
    EXPECT_EQ(D3DXGetDecodedPictureBytesHeld(), bytes) << "the decoder keeps the picture for loads to come";
    // A dynamic texture is written again: it keeps a copy of its own from the start.
    IDirect3DTexture9 *dynamic = load(D3DUSAGE_DYNAMIC);
    ASSERT_NE(dynamic, nullptr);
    EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base + bytes);

    // Writing one gives it a copy of its own, the rest of it the picture; the other keeps the
    // picture as decoded, for a lock and for drawing.
    const RECT left = {0, 0, SIDE / 2, SIDE};
    Fill(a, &left, 0xFF00FF00);
    EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base + 2 * bytes);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(b->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<D3DCOLOR *>(locked.pBits)[0], 0xFFFF0000u);
    ASSERT_EQ(b->UnlockRect(0), D3D_OK);
    BeginFrame(0xFF000000);
    Draw(a, 0, 0, SIDE, D3DTEXF_POINT, D3DTEXF_NONE);
    Draw(b, 80, 0, SIDE, D3DTEXF_POINT, D3DTEXF_NONE);
    EXPECT_TRUE(ColourNear(Pixel(10, 10), 0xFF00FF00));
    EXPECT_TRUE(ColourNear(Pixel(50, 10), 0xFFFF0000));
    EXPECT_TRUE(ColourNear(Pixel(90, 10), 0xFFFF0000));
    EXPECT_TRUE(ColourNear(Pixel(130, 60), 0xFFFF0000));
    EndFrame();
    m_device->Present(nullptr, nullptr, nullptr, nullptr);
    // Drawn, OpenGL has both: only the dynamic texture's copy is left, and the frame shown ends
    // the loading, so the decoder lets go of the picture.
    EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base + bytes);
    EXPECT_EQ(D3DXGetDecodedPictureBytesHeld(), 0u);
    ASSERT_EQ(b->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(reinterpret_cast<D3DCOLOR *>(static_cast<uint8_t *>(locked.pBits) + (SIDE - 1) * locked.Pitch)[SIDE - 1],
              0xFFFF0000u)
        << "read back from OpenGL";
    ASSERT_EQ(b->UnlockRect(0), D3D_OK);
    EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base + bytes);

    // A large picture goes to OpenGL as it is loaded, without a copy on the way.
    const int large_side = 512;
    const std::string large_path = folder.Path() + "/blue.tga";
    TestWriteBytes(large_path, OneColourTga(large_side, 0xFF0000FF));
    IDirect3DTexture9 *large = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileExA(m_device, large_path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                           D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                           nullptr, &large),
              D3D_OK);
    m_textures.push_back(large);
    EXPECT_EQ(D3D9GetTexturePixelBytesHeld(), base + bytes);
    BeginFrame(0xFF000000);
    Draw(large, 0, 0, SIDE, D3DTEXF_POINT, D3DTEXF_NONE);
    EXPECT_TRUE(ColourNear(Pixel(30, 30), 0xFF0000FF));
    EndFrame();
}

TEST_F(TextureLevelsTest, TexturesLoadedFromOneFileDrawFromOneStorageUntilOneIsWritten)
{
    TempFolder folder("texsame");
    const int side = 512; // large: given to OpenGL as it is loaded
    const std::string path = folder.Path() + "/red.tga", other = folder.Path() + "/green.tga";
    TestWriteBytes(path, OneColourTga(side, 0xFFFF0000));
    TestWriteBytes(other, OneColourTga(side, 0xFF00FF00));
    auto load = [&](const std::string &file, D3DFORMAT format)
    {
        IDirect3DTexture9 *t = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromFileExA(m_device, file.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, format,
                                               D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &t),
                  D3D_OK);
        if (t)
            m_textures.push_back(t);
        return t;
    };
    IDirect3DTexture9 *a = load(path, D3DFMT_A8R8G8B8), *b = load(path, D3DFMT_A8R8G8B8);
    IDirect3DTexture9 *green = load(other, D3DFMT_A8R8G8B8), *scaled = load(path, D3DFMT_X8R8G8B8);
    ASSERT_TRUE(a && b && green && scaled);
    EXPECT_TRUE(D3D9TexturesShareStorage(a, b));
    EXPECT_FALSE(D3D9TexturesShareStorage(a, green)) << "another file";
    EXPECT_FALSE(D3D9TexturesShareStorage(a, scaled)) << "another format";

    // Each draws with its own sampler states from the one storage.
    auto draw_both = [&](D3DCOLOR want_a, D3DCOLOR want_b)
    {
        BeginFrame(0xFF000000);
        Draw(a, 0, 0, SIDE, D3DTEXF_POINT, D3DTEXF_NONE);
        Draw(b, 80, 0, SIDE, D3DTEXF_LINEAR, D3DTEXF_NONE);
        EXPECT_TRUE(ColourNear(Pixel(10, 10), want_a));
        EXPECT_TRUE(ColourNear(Pixel(90, 10), want_b));
        EndFrame();
    };
    draw_both(0xFFFF0000, 0xFFFF0000);

    // Written, a texture holds its own picture: the other keeps the file's, and a texture of the
    // file loaded now draws from the unwritten one's storage.
    const RECT all = {0, 0, side, side};
    Fill(a, &all, 0xFF0000FF);
    draw_both(0xFF0000FF, 0xFFFF0000);
    EXPECT_FALSE(D3D9TexturesShareStorage(a, b));
    IDirect3DTexture9 *c = load(path, D3DFMT_A8R8G8B8);
    EXPECT_TRUE(D3D9TexturesShareStorage(b, c));
    EXPECT_FALSE(D3D9TexturesShareStorage(a, c));

    // The storage stays while one of its textures does. A texture written (in part) while another
    // of the file is loaded leaves the storage as its writing goes to OpenGL; one holding its
    // storage alone that is written keeps it, and the file's next load no longer finds it.
    m_textures.erase(std::find(m_textures.begin(), m_textures.end(), b));
    b->Release();
    BeginFrame(0xFF000000);
    Draw(c, 0, 0, SIDE, D3DTEXF_POINT, D3DTEXF_NONE);
    EXPECT_TRUE(ColourNear(Pixel(10, 10), 0xFFFF0000));
    EndFrame();
    // Each step writes a part of the texture and loads the file again before drawing both: the
    // written texture shows its part, the new one the file's picture.
    struct Step
    {
        RECT part;
        D3DCOLOR colour;
        int in_x, in_y, out_x, out_y; // a pixel inside the part drawn, one outside
    };
    const Step steps[] = {{{0, 0, side / 4, side / 4}, 0xFFFFFFFF, 4, 4, 60, 60},
                          {{side / 2, side / 2, side, side}, 0xFF00FF00, 60, 60, 4, 4}};
    IDirect3DTexture9 *written = c;
    for (const Step &step : steps)
    {
        Fill(written, &step.part, step.colour);
        IDirect3DTexture9 *next = load(path, D3DFMT_A8R8G8B8);
        BeginFrame(0xFF000000);
        Draw(written, 0, 0, SIDE, D3DTEXF_POINT, D3DTEXF_NONE);
        Draw(next, 80, 0, SIDE, D3DTEXF_POINT, D3DTEXF_NONE);
        EXPECT_TRUE(ColourNear(Pixel(step.in_x, step.in_y), step.colour));
        EXPECT_TRUE(ColourNear(Pixel(step.out_x, step.out_y), 0xFFFF0000));
        EXPECT_TRUE(ColourNear(Pixel(80 + step.in_x, step.in_y), 0xFFFF0000)) << "the file's picture";
        EndFrame();
        EXPECT_FALSE(D3D9TexturesShareStorage(written, next));
        written = next;
    }
}

TEST_F(TextureLevelsTest, ALargeGreyPictureIsHeldAsGreyLevelsAndDrawsAsItsPictureInColour)
{
    // Two pictures alike, grey levels with an alpha that varies, but for one coloured texel in a
    // corner that the draws below never reach: that one is held in colour.
    const int side = 512;
    auto make = [&](bool coloured_corner)
    {
        IDirect3DTexture9 *t = nullptr;
        EXPECT_EQ(m_device->CreateTexture(side, side, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
        if (!t)
            return t;
        m_textures.push_back(t);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (int y = 0; y < side; y++)
            for (int x = 0; x < side; x++)
            {
                const unsigned g = (x * 7 + y * 3) & 0xFF, a = (x * 5 + y * 11 + 40) & 0xFF;
                reinterpret_cast<D3DCOLOR *>(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch)[x] =
                    a << 24 | g << 16 | g << 8 | g;
            }
        if (coloured_corner)
            reinterpret_cast<D3DCOLOR *>(static_cast<uint8_t *>(locked.pBits) + (side - 1) * locked.Pitch)[side - 1] =
                0xFF102030;
        EXPECT_EQ(t->UnlockRect(0), D3D_OK);
        return t;
    };
    IDirect3DTexture9 *grey = make(false), *colour = make(true);
    ASSERT_TRUE(grey && colour);
    EXPECT_TRUE(D3D9TextureHeldGrey(grey));
    EXPECT_FALSE(D3D9TextureHeldGrey(colour));

    // Drawn stretched (a little: shrunk across, widened down) and filtered, tinted and blended
    // over a background: pixel for pixel alike.
    struct V
    {
        float x, y, z, rhw, u, v;
    };
    auto draw = [&](IDirect3DTexture9 *t, float x0)
    {
        const V v[4] = {{x0, 3.3f, 0, 1, 0.02f, 0.05f},
                        {x0 + 75.0f, 3.3f, 0, 1, 0.8f, 0.05f},
                        {x0, 110.6f, 0, 1, 0.02f, 0.85f},
                        {x0 + 75.0f, 110.6f, 0, 1, 0.8f, 0.85f}};
        m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
        m_device->SetRenderState(D3DRS_LIGHTING, 0);
        m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_device->SetRenderState(D3DRS_ZENABLE, 0);
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        m_device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xC0E0A060);
        m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        m_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
        m_device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        m_device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        m_device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        m_device->SetTexture(0, t);
        m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(V));
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    };
    auto compare = [&]
    {
        BeginFrame(0xFF406080);
        draw(grey, 0);
        draw(colour, 80);
        int differ = 0, drawn = 0;
        for (int y = 0; y < 118; y += 2)
            for (int x = 0; x < 78; x++)
            {
                const D3DCOLOR a = Pixel(x, y), b = Pixel(80 + x, y);
                differ += a != b;
                drawn += a != 0xFF406080;
            }
        EndFrame();
        EXPECT_EQ(differ, 0);
        EXPECT_GT(drawn, 3000);
    };
    compare();

    // Read back, the grey picture is its pixels as written.
    D3DLOCKED_RECT locked;
    ASSERT_EQ(grey->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const D3DCOLOR *row = reinterpret_cast<const D3DCOLOR *>(static_cast<const uint8_t *>(locked.pBits) + 9 * locked.Pitch);
    EXPECT_EQ(row[5], ((5u * 5 + 9 * 11 + 40) & 0xFF) << 24 | 0x010101u * ((5 * 7 + 9 * 3) & 0xFF));
    ASSERT_EQ(grey->UnlockRect(0), D3D_OK);

    // Written in grey, it stays grey; a write that brings colour holds it in colour, all of it.
    const RECT part = {100, 100, 140, 130};
    Fill(grey, &part, 0x80777777);
    Fill(colour, &part, 0x80777777);
    compare();
    EXPECT_TRUE(D3D9TextureHeldGrey(grey));
    const RECT dot = {side - 1, side - 1, side, side};
    Fill(grey, &dot, 0xFF102030);
    compare();
    EXPECT_FALSE(D3D9TextureHeldGrey(grey));
    ASSERT_EQ(grey->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    row = reinterpret_cast<const D3DCOLOR *>(static_cast<const uint8_t *>(locked.pBits) + 9 * locked.Pitch);
    EXPECT_EQ(row[5], ((5u * 5 + 9 * 11 + 40) & 0xFF) << 24 | 0x010101u * ((5 * 7 + 9 * 3) & 0xFF));
    ASSERT_EQ(grey->UnlockRect(0), D3D_OK);
}

} // namespace
