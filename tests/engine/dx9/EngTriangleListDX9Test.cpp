// Triangle lists: creation in the six layouts, the corner setters, drawing (pixels) and drawing
// in runs.
#include "engine/graphics/EngTriangleList.h"

#include "DX9TestSupport.h"
#include "engine/graphics/EngTexture.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

// Passes every call to the real device and counts the texture changes.
class CountingDevice : public IDirect3DDevice9
{
public:
    // Borrows the device without adding a reference, and Release goes straight to the real device,
    // so the wrapper itself is meant to live on the stack and must not outlast the device it
    // wraps.
    explicit CountingDevice(IDirect3DDevice9 *d) : m_d(d) {}
    // The two texture counters split on the pointer passed, set or null, whatever the stage; draws
    // and draw_starts follow DrawPrimitive alone.
    int set_textures = 0, cleared_textures = 0, draws = 0;
    std::vector<UINT> draw_starts;

    ULONG AddRef() override { return m_d->AddRef(); }
    ULONG Release() override { return m_d->Release(); }
    HRESULT TestCooperativeLevel() override { return m_d->TestCooperativeLevel(); }
    HRESULT Reset(D3DPRESENT_PARAMETERS *p) override { return m_d->Reset(p); }
    HRESULT Present(const RECT *a, const RECT *b, HWND w, const void *r) override
    {
        return m_d->Present(a, b, w, r);
    }
    HRESULT GetDeviceCaps(D3DCAPS9 *c) override { return m_d->GetDeviceCaps(c); }
    HRESULT GetBackBuffer(UINT s, UINT i, D3DBACKBUFFER_TYPE t, IDirect3DSurface9 **o) override
    {
        return m_d->GetBackBuffer(s, i, t, o);
    }
    HRESULT BeginScene() override { return m_d->BeginScene(); }
    HRESULT EndScene() override { return m_d->EndScene(); }
    HRESULT Clear(DWORD n, const D3DRECT *r, DWORD f, D3DCOLOR c, float z, DWORD s) override
    {
        return m_d->Clear(n, r, f, c, z, s);
    }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE s, const D3DMATRIX *m) override
    {
        return m_d->SetTransform(s, m);
    }
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE s, D3DMATRIX *m) override { return m_d->GetTransform(s, m); }
    HRESULT SetViewport(const D3DVIEWPORT9 *v) override { return m_d->SetViewport(v); }
    HRESULT GetViewport(D3DVIEWPORT9 *v) override { return m_d->GetViewport(v); }
    HRESULT SetMaterial(const D3DMATERIAL9 *m) override { return m_d->SetMaterial(m); }
    HRESULT SetLight(DWORD i, const D3DLIGHT9 *l) override { return m_d->SetLight(i, l); }
    HRESULT GetLight(DWORD i, D3DLIGHT9 *l) override { return m_d->GetLight(i, l); }
    HRESULT LightEnable(DWORD i, BOOL e) override { return m_d->LightEnable(i, e); }
    HRESULT SetRenderState(D3DRENDERSTATETYPE s, DWORD v) override { return m_d->SetRenderState(s, v); }
    HRESULT GetRenderState(D3DRENDERSTATETYPE s, DWORD *v) override { return m_d->GetRenderState(s, v); }
    // A null texture is how Direct3D unbinds a stage, so it is counted apart from a real change.
    HRESULT SetTexture(DWORD stage, IDirect3DTexture9 *t) override
    {
        (t ? set_textures : cleared_textures)++;
        return m_d->SetTexture(stage, t);
    }
    HRESULT SetTextureStageState(DWORD s, D3DTEXTURESTAGESTATETYPE t, DWORD v) override
    {
        return m_d->SetTextureStageState(s, t, v);
    }
    HRESULT SetSamplerState(DWORD s, D3DSAMPLERSTATETYPE t, DWORD v) override
    {
        return m_d->SetSamplerState(s, t, v);
    }
    HRESULT SetScissorRect(const RECT *r) override { return m_d->SetScissorRect(r); }
    HRESULT CreateQuery(D3DQUERYTYPE t, IDirect3DQuery9 **q) override { return m_d->CreateQuery(t, q); }
    HRESULT CreateOffscreenPlainSurface(UINT w, UINT h, D3DFORMAT f, D3DPOOL p, IDirect3DSurface9 **s,
                                        void *x) override
    {
        return m_d->CreateOffscreenPlainSurface(w, h, f, p, s, x);
    }
    HRESULT ColorFill(IDirect3DSurface9 *s, const RECT *r, D3DCOLOR c) override
    {
        return m_d->ColorFill(s, r, c);
    }
    HRESULT CreateTexture(UINT w, UINT h, UINT l, DWORD u, D3DFORMAT f, D3DPOOL p, IDirect3DTexture9 **t,
                          void *x) override
    {
        return m_d->CreateTexture(w, h, l, u, f, p, t, x);
    }
    HRESULT CreateVertexBuffer(UINT n, DWORD u, DWORD f, D3DPOOL p, IDirect3DVertexBuffer9 **b,
                               void *x) override
    {
        return m_d->CreateVertexBuffer(n, u, f, p, b, x);
    }
    HRESULT SetFVF(DWORD f) override { return m_d->SetFVF(f); }
    HRESULT SetStreamSource(UINT s, IDirect3DVertexBuffer9 *b, UINT o, UINT st) override
    {
        return m_d->SetStreamSource(s, b, o, st);
    }
    // The start recorded is a vertex index, not a triangle index: a run that begins at triangle 1
    // shows up as 3.
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE t, UINT s, UINT n) override
    {
        draws++;
        draw_starts.push_back(s);
        return m_d->DrawPrimitive(t, s, n);
    }
    // Passed on uncounted, so a draw from user memory would not show in draws or draw_starts.
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE t, UINT n, const void *v, UINT s) override
    {
        return m_d->DrawPrimitiveUP(t, n, v, s);
    }

private:
    IDirect3DDevice9 *m_d;
};

class TriangleListTest : public DX9DeviceFixture
{
protected:
    // The base fixture goes first because the lines after it use its device. Lighting is off so
    // that vertex colours reach the screen unchanged, and two-sided drawing keeps culling from
    // depending on the order of a triangle's corners.
    void SetUp() override
    {
        DX9DeviceFixture::SetUp();
        m_dx9->TurnOffLighting();
        m_dx9->EnableZBuffer(false);
        m_dx9->ShowTwoSidedPolygons(true);
        // The -1..1 square fills the viewport.
        m_dx9->SetProjectionMatrix(nullptr);
        m_dx9->SetViewMatrix(nullptr);
        m_dx9->SetWorldMatrix(nullptr);
    }

    // The bytes of vertex v.
    static std::vector<unsigned char> Vertex(EngTriangleList &list, unsigned v)
    {
        // Vertices are numbered through the whole list: corner k of triangle t is 3 * t + k. The
        // bytes are copied out because the locked pointer is no longer valid after Unlock.
        void *data = nullptr;
        EXPECT_EQ(list.GetBufferDX9()->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
        const unsigned char *p = static_cast<const unsigned char *>(data) + v * list.GetVertexSize();
        std::vector<unsigned char> out(p, p + list.GetVertexSize());
        list.GetBufferDX9()->Unlock();
        return out;
    }
    static float FloatAt(const std::vector<unsigned char> &v, int offset)
    {
        // Offsets are in bytes; memcpy reads the value without asking anything of the alignment
        // inside the byte vector.
        float f;
        std::memcpy(&f, v.data() + offset, 4);
        return f;
    }
    static EngUInt32 ColourAt(const std::vector<unsigned char> &v, int offset)
    {
        EngUInt32 c;
        std::memcpy(&c, v.data() + offset, 4);
        return c;
    }
};

// A refused Create must report why and leave the list uncreated. The count 0xFFFFFFFF matters
// because three vertices for each triangle no longer fit in 32 bits: the product would wrap to
// 0xFFFFFFFD.
TEST_F(TriangleListTest, RefusesBadTypesAndCounts)
{
    struct Case
    {
        int type;
        unsigned count;
        const char *message;
    };
    const Case cases[] = {{1, 2, "Invalid Type: 1"},
                          {8, 2, "Invalid Type: 8"},
                          {ETLT_POS_COL, 0, "Invalid num triangles"},
                          {ETLT_POS_COL, 0xFFFFFFFFu, "Invalid num triangles"}};
    for (const Case &c : cases)
    {
        // A fresh log and list for each row, so a message left by an earlier row cannot satisfy
        // this one.
        DX9LogCapture log;
        EngTriangleList list;
        EXPECT_FALSE(list.Create(static_cast<_EngTriangleListType>(c.type), nullptr, c.count)) << c.message;
        EXPECT_TRUE(log.Has(c.message)) << log.All();
        EXPECT_FALSE(list.IsCreated());
    }
    EngTriangleList list;
    ASSERT_TRUE(list.Create(ETLT_POS_COL, nullptr, 1));
    DX9LogCapture log;
    // Creating again on a live list warns but succeeds and takes the new layout: the vertex size
    // is now 20 bytes, position and texture coordinates, instead of the 16 of position and colour.
    EXPECT_TRUE(list.Create(ETLT_POS_TEX, nullptr, 2));
    EXPECT_TRUE(log.Has("Warning - Already created"));
    EXPECT_EQ(list.GetVertexSize(), 20u);
}

// The offsets follow from the parts in order: position 12 bytes, normal 12, colour 4, texture
// coordinates 8. With all four the colour is at 24, the coordinates at 28 and the size is 36. An
// offset of -1 marks a part the layout lacks.
TEST_F(TriangleListTest, NewListsHaveTheDefaultCoordinatesAndWhite)
{
    struct Case
    {
        _EngTriangleListType type;
        unsigned size;
        int colour, uv;
    };
    const Case cases[] = {{ETLT_POS_TEX, 20, -1, 12},          {ETLT_POS_NORM_TEX, 32, -1, 24},
                          {ETLT_POS_NORM_COL, 28, 24, -1},     {ETLT_POS_COL_TEX, 24, 12, 16},
                          {ETLT_POS_NORM_COL_TEX, 36, 24, 28}, {ETLT_POS_COL, 16, 12, -1}};
    // The pattern repeats for each triangle, hence v % 3 below. These values are exact in binary,
    // so they can be compared without a tolerance.
    const float uv[3][2] = {{0, 0}, {0.5f, 1}, {1, 0}};
    for (const Case &c : cases)
    {
        EngTriangleList list;
        ASSERT_TRUE(list.Create(c.type, nullptr, 2));
        EXPECT_EQ(list.GetVertexSize(), c.size);
        for (unsigned v = 0; v < 6; v++)
        {
            std::vector<unsigned char> bytes = Vertex(list, v);
            if (c.uv >= 0)
            {
                EXPECT_EQ(FloatAt(bytes, c.uv), uv[v % 3][0]) << c.type << " vertex " << v;
                EXPECT_EQ(FloatAt(bytes, c.uv + 4), uv[v % 3][1]) << c.type << " vertex " << v;
            }
            if (c.colour >= 0)
            {
                EXPECT_EQ(ColourAt(bytes, c.colour), 0xFFFFFFFFu) << c.type << " vertex " << v;
            }
        }
    }
}

// Channels are scaled by 255 and truncated: 0.5 gives 127.5 and so 0x7F, 0.2 gives 51 or 0x33. A
// negative or NaN component refuses the whole call.
TEST_F(TriangleListTest, ColoursArePackedAndBadOnesRefused)
{
    EngTriangleList list;
    ASSERT_TRUE(list.Create(ETLT_POS_COL, nullptr, 2));
    struct Case
    {
        float r, g, b, a;
        EngUInt32 want;
        bool refused;
    };
    // The rows share one list and depend on their order: the two refused rows expect the colour
    // written by the row before them, 0xCC336699.
    const Case cases[] = {
        {1, 0.5f, 0, 1, 0xFFFF7F00u, false},
        {0.2f, 0.4f, 0.6f, 0.8f, 0xCC336699u, false},
        {-0.1f, 1, 1, 1, 0xCC336699u, true},
        {1, 1, 1, NAN, 0xCC336699u, true},
        // Above 1 counts as 1 rather than spilling into the next channel.
        {2, 0, 0, 1, 0xFFFF0000u, false},
    };
    for (const Case &c : cases)
    {
        DX9LogCapture log;
        list.SetColour(1, c.r, c.g, c.b, c.a);
        EXPECT_EQ(log.Has("Invalid values"), c.refused);
        // Triangle 1 owns vertices 3 to 5, and one call must colour all three.
        for (unsigned v = 3; v < 6; v++)
            EXPECT_EQ(ColourAt(Vertex(list, v), 12), c.want) << std::hex << c.want;
    }
    // Triangle 0 was not addressed and keeps the white it was created with.
    EXPECT_EQ(ColourAt(Vertex(list, 0), 12), 0xFFFFFFFFu);
    DX9LogCapture log;
    list.SetColour(2, 1, 1, 1, 1);
    EXPECT_TRUE(log.Has("Invalid Triangle 2 (num=2)"));
    // A null colour means white. The triangle was left opaque red by the last row, so the white
    // seen here must have been written by this call.
    list.SetColourFromColour(1, nullptr);
    EXPECT_EQ(ColourAt(Vertex(list, 4), 12), 0xFFFFFFFFu);
}

TEST_F(TriangleListTest, CornerColoursAreCheckedBeforeTheyAreWritten)
{
    EngTriangleList list;
    ASSERT_TRUE(list.Create(ETLT_POS_COL, nullptr, 2));
    const _ColourRGBA red = {1, 0, 0, 1};
    // Corner 2 of triangle 1 is vertex 1 * 3 + 2 = 5; its neighbour, vertex 4, has to stay white.
    list.SetCornerColour(1, 2, &red);
    EXPECT_EQ(ColourAt(Vertex(list, 5), 12), 0xFFFF0000u);
    EXPECT_EQ(ColourAt(Vertex(list, 4), 12), 0xFFFFFFFFu);
    struct Case
    {
        unsigned t;
        int corner;
        const _ColourRGBA *colour;
    };
    // One bad argument in each row: triangle past the end, corner above 2, corner below 0, no
    // colour.
    const Case cases[] = {{2, 0, &red}, {0, 3, &red}, {0, -1, &red}, {0, 0, nullptr}};
    for (const Case &c : cases)
    {
        DX9LogCapture log;
        list.SetCornerColour(c.t, c.corner, c.colour);
        // The wording is left open here; it is enough that something was reported.
        EXPECT_GT(DebugGetNumMessages(), 0) << c.t << " " << c.corner;
    }
    // Stops before vertex 5, which was made red above. A refused call that still wrote would
    // change one of these five.
    for (unsigned v = 0; v < 5; v++)
        EXPECT_EQ(ColourAt(Vertex(list, v), 12), 0xFFFFFFFFu) << v;
}

// Setting normals on a layout without them is silently ignored, while on a layout that has them a
// bad triangle index is reported.
TEST_F(TriangleListTest, CornersOnlyWhereTheLayoutHasThem)
{
    EngTriangleList list;
    ASSERT_TRUE(list.Create(ETLT_POS_COL_TEX, nullptr, 1));
    {
        DX9LogCapture log;
        list.SetNormals(0, 1, 2, 3, 4, 5, 6, 7, 8, 9);
        // Triangle 7 does not exist in this list of one, yet nothing is logged: the missing
        // normals are noticed before the index is checked.
        list.SetNormals(7, 1, 2, 3, 4, 5, 6, 7, 8, 9);
        EXPECT_EQ(DebugGetNumMessages(), 0);
    }
    EngTriangleList lit;
    ASSERT_TRUE(lit.Create(ETLT_POS_NORM_TEX, nullptr, 2));
    DX9LogCapture log;
    lit.SetNormals(5, 0, 0, 1, 0, 0, 1, 0, 0, 1);
    EXPECT_TRUE(log.Has("Triangle 5 (num=2)"));
    lit.SetNormals(1, 1, 2, 3, 4, 5, 6, 7, 8, 9);
    // The nine values are three normals in corner order. Vertex 4 is the second corner of triangle
    // 1, so its x is 4; the z of vertex 5, 8 bytes further into the normal, is the last value, 9.
    EXPECT_EQ(FloatAt(Vertex(lit, 4), 12), 4.0f);
    EXPECT_EQ(FloatAt(Vertex(lit, 5), 20), 9.0f);
    lit.SetTextureCoordinates(0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f);
    EXPECT_EQ(FloatAt(Vertex(lit, 2), 24), 0.5f);
    lit.SetTextureCoordinates(3, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(log.Has("Invalid Triangle 3 (num=2)"));
}

// Positions are given on a 640 x 480 screen with y down and stored as x / 320 - 1 and 1 - y / 240,
// with z kept as it is. So (640, 480) becomes (1, -1) and the middle (320, 240) becomes (0, 0).
TEST_F(TriangleListTest, VirtualScreenPositionsMapToTheUnitSquare)
{
    EngTriangleList list;
    ASSERT_TRUE(list.Create(ETLT_POS_COL, nullptr, 1));
    list.SetPositions2d(0, 0, 0, 0.5f, 640, 480, 0.25f, 320, 240, 0);
    std::vector<unsigned char> a = Vertex(list, 0), b = Vertex(list, 1), c = Vertex(list, 2);
    EXPECT_EQ(FloatAt(a, 0), -1.0f);
    EXPECT_EQ(FloatAt(a, 4), 1.0f);
    EXPECT_EQ(FloatAt(a, 8), 0.5f);
    EXPECT_EQ(FloatAt(b, 0), 1.0f);
    EXPECT_EQ(FloatAt(b, 4), -1.0f);
    EXPECT_EQ(FloatAt(c, 0), 0.0f);
    EXPECT_EQ(FloatAt(c, 4), 0.0f);
    DX9LogCapture log;
    list.SetPositions2d(1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(log.Has("Invalid Triangle 1 (num=1)"));
}

// Positions are in virtual 640 x 480 units but Pixel takes back buffer pixels, so the two scales
// must not be mixed. The two black samples lie beyond the slanted edges and show that triangles
// are drawn, not rectangles.
TEST_F(TriangleListTest, DrawsItsTrianglesInTheirColours)
{
    EngTriangleList list;
    ASSERT_TRUE(list.Create(ETLT_POS_COL, nullptr, 2));
    // Left half red, right half a blue triangle in its top-right corner.
    list.SetPositions2d(0, 0, 0, 0, 320, 0, 0, 0, 480, 0);
    list.SetColour(0, 1, 0, 0, 1);
    list.SetPositions2d(1, 340, 0, 0, 640, 0, 0, 640, 300, 0);
    list.SetColour(1, 0, 0, 1, 1);
    BeginFrame();
    list.Draw();
    EXPECT_TRUE(ColourNear(Pixel(10, 10), 0xFFFF0000));
    EXPECT_TRUE(ColourNear(Pixel(150, 10), 0xFF0000FF));
    EXPECT_TRUE(ColourNear(Pixel(150, 110), 0xFF000000));
    EXPECT_TRUE(ColourNear(Pixel(75, 110), 0xFF000000));
    EndFrame();
}

TEST_F(TriangleListTest, RunsSetTheTextureOnce)
{
    EngTexture texture("runs");
    int w = 4, h = 4;
    ASSERT_TRUE(texture.CreateEmpty(&w, &h, 1));
    EngTriangleList list;
    ASSERT_TRUE(list.Create(ETLT_POS_TEX, &texture, 4));
    CountingDevice counting(m_device);
    IDirect3DDevice9 *real = eng_dx9_device;
    // The list draws through this global, so swapping it puts the counter in the way. Keep ASSERT
    // macros out of the stretch up to the restore: an early return would leave the global pointing
    // at a dead stack object.
    eng_dx9_device = &counting;
    BeginFrame();
    list.BeginDrawParts();
    list.DrawPart(0, 1);
    list.DrawPart(1, 2);
    // Only triangle 3 is left of the four, so the count of 5 is cut to 1.
    list.DrawPart(3, 5); // cut at the end of the list
    list.DrawPart(9, 1); // nothing left to draw
    list.EndDrawParts();
    EndFrame();
    eng_dx9_device = real;
    EXPECT_EQ(counting.set_textures, 1);
    EXPECT_EQ(counting.cleared_textures, 1);
    // Three draws, starting at triangles 0, 1 and 3. The 9 is 3 * 3, from the run that was cut;
    // the call with first triangle 9 would have recorded 27.
    EXPECT_EQ(counting.draw_starts, (std::vector<UINT>{0, 3, 9}));

    // One draw of the whole list sets the texture and takes it off again.
    CountingDevice whole(m_device);
    // A second counter starts from zero, so the totals of the runs above do not mix with this
    // draw.
    eng_dx9_device = &whole;
    BeginFrame();
    list.Draw();
    EndFrame();
    eng_dx9_device = real;
    EXPECT_EQ(whole.set_textures, 1);
    EXPECT_EQ(whole.cleared_textures, 1);
    EXPECT_EQ(whole.draws, 1);
}

} // namespace
