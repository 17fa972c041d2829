/*
 * Tests the quad vertex buffer both by the pixels it draws and by the vertices it stores. The
 * fixture sets up a projection in which world units are pixels and makes a small yellow texture;
 * the tests then create a buffer in some layout, set its position and colour, and either draw a
 * frame or lock the buffer and read it back. The lock count shows when a setter skipped its write.
 */
#include "engine/dx9/EngVertexBufferDX9.h"

#include "DX9TestSupport.h"

#include <memory>

namespace
{

class VertexBufferTest : public DX9DeviceFixture
{
protected:
    void SetUp() override
    {
        DX9DeviceFixture::SetUp();
        m_dx9->TurnOffLighting();
        m_dx9->EnableZBuffer(false);
        // World units are pixels: x to the right, y up (the quads negate y), the screen's top at 0.
        D3DXMATRIX ortho;
        // The bottom is -height and the top 0, so a point at y = -30 lands 30 pixels below the top
        // edge.
        D3DXMatrixOrthoOffCenterLH(&ortho, 0, static_cast<float>(m_width), -static_cast<float>(m_height), 0,
                                   -1, 1);
        m_dx9->SetProjectionMatrixToDxMatrix(&ortho);
        m_dx9->SetViewMatrix(nullptr);
        m_dx9->SetWorldMatrix(nullptr);
        ASSERT_EQ(m_device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_texture, nullptr),
                  D3D_OK);
        D3DLOCKED_RECT lr;
        ASSERT_EQ(m_texture->LockRect(0, &lr, nullptr, 0), D3D_OK);
        // Rows are stepped by Pitch, in bytes, because the driver may make a row longer than its
        // two pixels.
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 2; x++)
                reinterpret_cast<D3DCOLOR *>(static_cast<BYTE *>(lr.pBits) + y * lr.Pitch)[x] = 0xFFFFFF00;
        m_texture->UnlockRect(0);
    }
    void TearDown() override
    {
        // TearDown also runs when an ASSERT in SetUp failed, so the texture may be null. It is
        // released before the base fixture takes down the device.
        if (m_texture)
            m_texture->Release();
        DX9DeviceFixture::TearDown();
    }
    IDirect3DTexture9 *m_texture = nullptr;
};

// Each of the nine layouts draws a 60 x 40 quad at (40, 30): the textured ones with a yellow
// texture, the coloured ones in red (red x yellow = red), the 2D ones widened by half a pixel.
TEST_F(VertexBufferTest, EveryLayoutDrawsItsQuad)
{
    struct Case
    {
        _EngVertexBufferType type;
        bool textured;
        D3DCOLOR expected;
    };
    const Case cases[] = {
        {EVBT_POS_TEX, true, 0xFFFFFF00},
        {EVBT_POS_NORM_TEX, true, 0xFFFFFF00},
        {EVBT_POS_COL_TEX, true, 0xFFFF0000},
        {EVBT_POS_NORM_COL_TEX, true, 0xFFFF0000},
        {EVBT_POS_NORM_COL_SPEC_TEX, true, 0xFFFF0000},
        {EVBT_POS_COL, false, 0xFFFF0000},
        {EVBT_POS_TEX_2D, true, 0xFFFFFF00},
        {EVBT_POS_COL_TEX_2D, true, 0xFFFF0000},
        {EVBT_POS_COL_2D, false, 0xFFFF0000},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        EngVertexBufferDX9 vb("test quad");
        ASSERT_TRUE(vb.CreateWithDXTexture(c.type, c.textured ? m_texture : nullptr));
        vb.SetPositions(40, 30, 60, 40);
        // Called for all layouts; those without a colour must ignore it, which is why they still
        // expect plain yellow.
        vb.SetColour(1, 0, 0, 1);
        BeginFrame();
        vb.Draw();
        // Relies on the 2D layouts coming last in the enumeration; a 3D type added after them
        // would be checked against the wrong edges.
        bool is_2d = c.type >= EVBT_POS_TEX_2D;
        EXPECT_TRUE(ColourNear(Pixel(70, 50), c.expected));
        EXPECT_TRUE(ColourNear(Pixel(20, 20), 0xFF000000));
        if (is_2d)
        {
            // Pixels 40..100 and 30..70 inclusive.
            EXPECT_TRUE(ColourNear(Pixel(40, 50), c.expected));
            // The 2D quad runs from 39.5 to 100.5, and Direct3D 9 has pixel centres at whole
            // numbers, so 40 and 100 are both covered while 39 and 101 are not.
            EXPECT_TRUE(ColourNear(Pixel(100, 50), c.expected));
            EXPECT_TRUE(ColourNear(Pixel(39, 50), 0xFF000000));
            EXPECT_TRUE(ColourNear(Pixel(101, 50), 0xFF000000));
            EXPECT_TRUE(ColourNear(Pixel(70, 30), c.expected));
            EXPECT_TRUE(ColourNear(Pixel(70, 70), c.expected));
            EXPECT_TRUE(ColourNear(Pixel(70, 29), 0xFF000000));
            EXPECT_TRUE(ColourNear(Pixel(70, 71), 0xFF000000));
        }
        else
        {
            // Pixels 40..99 and 30..69.
            EXPECT_TRUE(ColourNear(Pixel(41, 31), c.expected));
            // Without the widening an edge falls exactly on pixel centres, so the samples keep a
            // pixel or so away from it and rounding cannot decide the result.
            EXPECT_TRUE(ColourNear(Pixel(98, 68), c.expected));
            EXPECT_TRUE(ColourNear(Pixel(38, 50), 0xFF000000));
            EXPECT_TRUE(ColourNear(Pixel(101, 50), 0xFF000000));
            EXPECT_TRUE(ColourNear(Pixel(70, 28), 0xFF000000));
            EXPECT_TRUE(ColourNear(Pixel(70, 71), 0xFF000000));
        }
        EndFrame();
    }
}

TEST_F(VertexBufferTest, TwoDimensionalCornersAreWidenedByHalfAPixel)
{
    EngVertexBufferDX9 vb;
    ASSERT_TRUE(vb.CreateWithDXTexture(EVBT_POS_COL_2D, nullptr));
    vb.SetPositions(10, 20, 100, 50);
    float *v = nullptr;
    ASSERT_EQ(vb.GetDXBuffer()->Lock(0, 0, reinterpret_cast<void **>(&v), D3DLOCK_READONLY), D3D_OK);
    // Order is bottom left, top left, bottom right, top right. For x the values are 10 - 0.5 and
    // 10 + 100 + 0.5, for y 20 - 0.5 and 20 + 50 + 0.5.
    const float expected[4][2] = {{9.5f, 70.5f}, {9.5f, 19.5f}, {110.5f, 70.5f}, {110.5f, 19.5f}};
    for (int i = 0; i < 4; i++)
    {
        // Five floats' width for each vertex: x, y, z, the reciprocal w, then the packed colour. A
        // reciprocal w of 1 leaves the screen position undivided.
        const float *p = v + i * 5;
        EXPECT_FLOAT_EQ(p[0], expected[i][0]);
        EXPECT_FLOAT_EQ(p[1], expected[i][1]);
        EXPECT_FLOAT_EQ(p[2], 0.0f);
        EXPECT_FLOAT_EQ(p[3], 1.0f);
    }
    vb.GetDXBuffer()->Unlock();
}

TEST_F(VertexBufferTest, SettingTheSameValuesAgainCostsNoLock)
{
    EngVertexBufferDX9 vb;
    ASSERT_TRUE(vb.CreateWithDXTexture(EVBT_POS_NORM_COL_TEX, nullptr));
    // Creation may lock the buffer as well, so the test counts from here: three setters called
    // twice cost three locks, then two colour calls cost two more.
    int locks = vb.GetLockCount();
    vb.SetPositions(1, 2, 3, 4);
    vb.SetPositions(1, 2, 3, 4);
    vb.SetTextureCoordinates(0.1f, 0.2f, 0.3f, 0.4f);
    vb.SetTextureCoordinates(0.1f, 0.2f, 0.3f, 0.4f);
    vb.SetNormal(0, 1, 0);
    vb.SetNormal(0, 1, 0);
    EXPECT_EQ(vb.GetLockCount(), locks + 3);
    // Colours are always written.
    vb.SetColour(1, 1, 1, 1);
    vb.SetColour(1, 1, 1, 1);
    EXPECT_EQ(vb.GetLockCount(), locks + 5);
}

TEST_F(VertexBufferTest, ColoursArePackedByTruncation)
{
    struct Case
    {
        float r, g, b, a;
        D3DCOLOR expected;
    };
    // 0.5 * 255 is 127.5 and becomes 0x7F, 0.25 * 255 is 63.75 and becomes 0x3F. The rows share
    // one buffer, so the last depends on the red set by the row before.
    const Case cases[] = {
        {1, 1, 1, 1, 0xFFFFFFFF},
        {1, 0, 0, 0.5f, 0x7FFF0000},
        // A negative component keeps the last colour (red) and changes only the alpha.
        {-1, -1, -1, 0.25f, 0x3FFF0000},
    };
    EngVertexBufferDX9 vb;
    ASSERT_TRUE(vb.CreateWithDXTexture(EVBT_POS_COL_2D, nullptr));
    for (const Case &c : cases)
    {
        vb.SetColour(c.r, c.g, c.b, c.a);
        BYTE *v = nullptr;
        ASSERT_EQ(vb.GetDXBuffer()->Lock(0, 0, reinterpret_cast<void **>(&v), D3DLOCK_READONLY), D3D_OK);
        for (int i = 0; i < 4; i++)
        {
            D3DCOLOR got;
            // A vertex is 20 bytes, with the colour after the four position floats at byte 16.
            std::memcpy(&got, v + i * 20 + 16, 4);
            EXPECT_EQ(got, c.expected);
        }
        vb.GetDXBuffer()->Unlock();
    }
}

TEST_F(VertexBufferTest, RefusesABadTypeAndVectorsOn2DLayouts)
{
    DX9LogCapture log;
    EngVertexBufferDX9 vb;
    EXPECT_FALSE(vb.CreateWithDXTexture(static_cast<_EngVertexBufferType>(10), nullptr));
    EXPECT_TRUE(log.Has("Invalid Type: 10"));
    EXPECT_FALSE(vb.IsCreated());

    // A refused creation leaves the object usable: the same one is now created with a valid type.
    ASSERT_TRUE(vb.CreateWithDXTexture(EVBT_POS_TEX_2D, nullptr));
    int locks = vb.GetLockCount();
    _Vector3d a{0, 0, 0}, b{1, 1, 0};
    vb.SetPositions3dVec3(0, &a, &b);
    EXPECT_TRUE(log.Has("Not supported for 2D Textures (1) (could be upgraded if needed)"));
    // The unchanged count proves the call was turned down before the buffer was touched.
    EXPECT_EQ(vb.GetLockCount(), locks);
}

TEST_F(VertexBufferTest, QuadBetweenTwoVectorsInEachPlane)
{
    struct Case
    {
        char plane;
        float expected[4][3];
    };
    // The plane picks the axis held at a's value: 0 holds z, 1 holds y, 2 holds x. Of the two
    // remaining axes the first runs b, b, a, a and the second a, b, a, b over the four vertices.
    const Case cases[] = {
        {0, {{4, 2, 3}, {4, 5, 3}, {1, 2, 3}, {1, 5, 3}}},
        {1, {{4, 2, 3}, {4, 2, 6}, {1, 2, 3}, {1, 2, 6}}},
        {2, {{1, 5, 3}, {1, 5, 6}, {1, 2, 3}, {1, 2, 6}}},
    };
    _Vector3d a{1, 2, 3}, b{4, 5, 6};
    for (const Case &c : cases)
    {
        EngVertexBufferDX9 vb;
        ASSERT_TRUE(vb.CreateWithDXTexture(EVBT_POS_TEX, nullptr));
        vb.SetPositions3dVec3(c.plane, &a, &b);
        float *v = nullptr;
        ASSERT_EQ(vb.GetDXBuffer()->Lock(0, 0, reinterpret_cast<void **>(&v), D3DLOCK_READONLY), D3D_OK);
        for (int i = 0; i < 4; i++)
            for (int k = 0; k < 3; k++)
                EXPECT_FLOAT_EQ(v[i * 5 + k], c.expected[i][k])
                    << "plane " << int(c.plane) << " vertex " << i;
        vb.GetDXBuffer()->Unlock();
    }
}

} // namespace
