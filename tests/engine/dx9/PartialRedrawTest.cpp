// The device draws a changed frame again only in the boxes that changed: for each change the
// picture drawn in part must be, pixel for pixel, the picture of the same frame drawn whole (the
// window exposed, which draws it whole), and the changes that can be bounded are drawn in part.

#include "tests/engine/dx9/DX9TestSupport.h"

#include "platform/d3d9/D3D9Internal.h"

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
// A quad of a frame: in pixels (pre-transformed) or in the scene (x, y on the plane at depth z,
// seen through a perspective from the origin); its colour, blended by its alpha or not; the
// scissor it is drawn under (none when empty); textured by the fixture's texture or not.
struct Quad
{
    bool scene;
    float x, y, w, h, z;
    D3DCOLOR colour;
    bool blend = false;
    RECT scissor{};
    bool textured = false;
    float z_near_corner = 0; // the scene's first corner at this depth instead (behind the eye below 0)
    float slant = 0;         // the first corner moved right by this much: two edges slanted
    int restated = 0;        // states set again to what they are before it, that many times
    int fill_before = -1;    // the texture written with this byte in the frame, before it is drawn
    int fill_when_bound = -1; // the same, once it is bound for the quad
    DWORD colour_op = D3DTOP_MODULATE; // the first stage's colour operation
    int lit = 0; // lit (its colour from the lights): 1 with light 0 off, 2 with light 0 on (ambient only)
    bool depth = true; // drawn with the depth test (and its writes)
    RECT viewport{};   // drawn through a viewport of this box (none when empty: the whole picture)
};

struct PartialCase
{
    const char *what;
    std::vector<Quad> before, after;
    bool in_part; // drawn in part (false: whole, or nothing changed at all)
    int texture_fill_before = 0x40, texture_fill_after = 0x40;
};

const Quad BOARD{false, 0, 0, 160, 120, 0.9f, 0xFF206020};
const Quad CARD_A{false, 20, 20, 30, 40, 0.5f, 0xFFF0F0F0};
const Quad CARD_B{false, 40, 30, 30, 40, 0.5f, 0xFFC02020};
const Quad GLASS{false, 30, 25, 50, 50, 0.2f, 0x80202080, true};

Quad At(Quad q, float x, float y)
{
    q.x = x, q.y = y;
    return q;
}
Quad Coloured(Quad q, D3DCOLOR c)
{
    q.colour = c;
    return q;
}
Quad Scene(float x, float y, float w, float h, float z, D3DCOLOR c)
{
    return Quad{true, x, y, w, h, z, c};
}
Quad Cut(Quad q, RECT r)
{
    q.scissor = r;
    return q;
}
Quad Textured(Quad q)
{
    q.textured = true;
    return q;
}
Quad Slanted(Quad q, float slant)
{
    q.slant = slant;
    return q;
}
Quad Restated(Quad q, int times)
{
    q.restated = times;
    return q;
}
Quad AfterFill(Quad q, int value)
{
    q.fill_before = value;
    return q;
}
Quad WrittenWhenBound(Quad q, int value)
{
    q.fill_when_bound = value;
    return q;
}
Quad Operation(Quad q, DWORD colour_op)
{
    q.colour_op = colour_op;
    return q;
}
Quad Lit(Quad q, bool light_on)
{
    q.lit = light_on ? 2 : 1;
    return q;
}
Quad WithoutDepth(Quad q)
{
    q.depth = false;
    return q;
}
Quad Viewed(Quad q, RECT viewport)
{
    q.viewport = viewport;
    return q;
}

const std::vector<PartialCase> CASES = {
    {"a card moved across the board", {BOARD, CARD_A, CARD_B}, {BOARD, At(CARD_A, 100, 60), CARD_B}, true},
    {"two overlapping blended cards change order",
     {BOARD, GLASS, At(GLASS, 50, 40)},
     {BOARD, At(GLASS, 50, 40), GLASS},
     true},
    {"a card's colour changed under a glass over it",
     {BOARD, CARD_A, GLASS},
     {BOARD, Coloured(CARD_A, 0xFF2020F0), GLASS},
     true},
    {"a card removed and another added elsewhere",
     {BOARD, CARD_A, CARD_B},
     {BOARD, CARD_B, At(CARD_A, 110, 10)},
     true},
    {"a card drawn under a scissor that grows",
     {BOARD, Cut(CARD_A, {20, 20, 35, 40})},
     {BOARD, Cut(CARD_A, {20, 20, 50, 60})},
     true},
    {"scene cards by depth: the one behind comes in front",
     {BOARD, Scene(-0.4f, -0.3f, 0.5f, 0.5f, 3.0f, 0xFFF0F0F0),
      Scene(-0.2f, -0.2f, 0.5f, 0.5f, 2.0f, 0xFFC02020)},
     {BOARD, Scene(-0.4f, -0.3f, 0.5f, 0.5f, 1.5f, 0xFFF0F0F0),
      Scene(-0.2f, -0.2f, 0.5f, 0.5f, 2.0f, 0xFFC02020)},
     true},
    {"a scene card reaching behind the eye",
     {BOARD, Scene(-0.2f, -0.2f, 0.3f, 0.3f, 2.0f, 0xFFF0F0F0)},
     {BOARD,
      []
      {
          Quad q = Scene(-0.2f, -0.2f, 0.3f, 0.3f, 2.0f, 0xFFF0F0F0);
          q.z_near_corner = -1.0f;
          return q;
      }()},
     false},
    {"a texture's contents changed",
     {BOARD, Textured(CARD_A), CARD_B},
     {BOARD, Textured(CARD_A), CARD_B},
     true,
     0x40,
     0xC0},
    {"a card with slanted edges moved over another",
     {BOARD, CARD_B, Slanted(CARD_A, 12)},
     {BOARD, CARD_B, Slanted(At(CARD_A, 45, 45), 12)},
     true},
    {"the board itself changed", {BOARD, CARD_A}, {Coloured(BOARD, 0xFF602020), CARD_A}, false},
    // The same draws at other places of the frame's record (a state set once more before the
    // board): still the same draws, only the moved card is drawn again.
    {"a state set again before the board and a card moved",
     {BOARD, CARD_A, CARD_B},
     {Restated(BOARD, 1), At(CARD_A, 100, 60), CARD_B},
     true},
    // A texture written while the frame is recorded: before anything drawn in the frame drew with
    // it, only its card changed; after, the drawing recorded before must see the old contents.
    {"a texture written in the frame before it is drawn",
     {BOARD, CARD_B, Textured(CARD_A)},
     {BOARD, CARD_B, AfterFill(Textured(CARD_A), 0xC0)},
     true},
    // States far apart in the device's record of the state: a stage's operation (the card has no
    // texture, so nothing else of it changes), and a light (the last of the state) turned on.
    {"a card's colour operation changed: white from the stage's texture argument",
     {BOARD, CARD_A, CARD_B},
     {BOARD, Operation(CARD_A, D3DTOP_SELECTARG1), CARD_B},
     true},
    {"a lit scene card's light turned on",
     {BOARD, CARD_B, Lit(Scene(-0.2f, -0.2f, 0.4f, 0.4f, 2.0f, 0xFFF0F0F0), false)},
     {BOARD, CARD_B, Lit(Scene(-0.2f, -0.2f, 0.4f, 0.4f, 2.0f, 0xFFF0F0F0), true)},
     true},
    // A scene card through a viewport of its own moved over one drawn through the whole picture's:
    // each is drawn through its own viewport in the box.
    {"a scene card through a smaller viewport moved over a scene card",
     {BOARD, Scene(-0.4f, -0.3f, 0.5f, 0.5f, 2.0f, 0xFFF0F0F0),
      Viewed(Scene(-0.2f, -0.2f, 0.4f, 0.4f, 1.8f, 0xFF2020C0), {40, 20, 120, 100})},
     {BOARD, Scene(-0.4f, -0.3f, 0.5f, 0.5f, 2.0f, 0xFFF0F0F0),
      Viewed(Scene(0.0f, -0.2f, 0.4f, 0.4f, 1.8f, 0xFF2020C0), {40, 20, 120, 100})},
     true},
    {"a texture written in the frame after a card drew with it",
     {BOARD, Textured(CARD_B), At(CARD_A, 100, 60)},
     {BOARD, Textured(CARD_B), AfterFill(Textured(At(CARD_A, 100, 60)), 0xC0)},
     false},
};

struct Vertex2D
{
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
struct Vertex3D
{
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};

class PartialRedrawTest : public DX9DeviceFixture
{
protected:
    void SetUp() override
    {
        DX9DeviceFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(m_device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_texture, nullptr),
                  D3D_OK);
    }
    void TearDown() override
    {
        if (m_texture)
            m_texture->Release();
        DX9DeviceFixture::TearDown();
    }
    void FillTexture(int value) { DX9TestFillTexture(m_texture, value); }
    void Frame(const std::vector<Quad> &quads)
    {
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
        DX9TestStartPlainFrame(m_device, m_width, m_height);
        m_device->SetRenderState(D3DRS_ZENABLE, 1);
        m_device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // A perspective from the origin along +z: x and y at depth z appear at x / z and y / z.
        D3DMATRIX identity{}, proj{};
        identity._11 = identity._22 = identity._33 = identity._44 = 1;
        const float zn = 0.5f, zf = 10.0f;
        proj._11 = proj._22 = 1;
        proj._33 = zf / (zf - zn);
        proj._34 = 1;
        proj._43 = -zn * zf / (zf - zn);
        m_device->SetTransform(D3DTS_WORLD, &identity);
        m_device->SetTransform(D3DTS_VIEW, &identity);
        m_device->SetTransform(D3DTS_PROJECTION, &proj);
        for (const Quad &q : quads)
        {
            for (int i = 0; i < q.restated; i++)
                m_device->SetRenderState(D3DRS_ZENABLE, 1);
            m_device->SetRenderState(D3DRS_ZENABLE, q.depth);
            if (q.fill_before >= 0)
                FillTexture(q.fill_before);
            m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, q.blend);
            const bool viewed = q.viewport.right > q.viewport.left;
            const D3DVIEWPORT9 viewport{
                static_cast<DWORD>(viewed ? q.viewport.left : 0), static_cast<DWORD>(viewed ? q.viewport.top : 0),
                static_cast<DWORD>(viewed ? q.viewport.right - q.viewport.left : m_width),
                static_cast<DWORD>(viewed ? q.viewport.bottom - q.viewport.top : m_height), 0.0f, 1.0f};
            m_device->SetViewport(&viewport);
            const bool cut = q.scissor.right > q.scissor.left;
            if (cut)
                m_device->SetScissorRect(&q.scissor);
            m_device->SetRenderState(D3DRS_SCISSORTESTENABLE, cut);
            m_device->SetTexture(0, q.textured ? m_texture : nullptr);
            if (q.fill_when_bound >= 0)
                FillTexture(q.fill_when_bound);
            m_device->SetTextureStageState(0, D3DTSS_COLOROP, q.colour_op);
            m_device->SetRenderState(D3DRS_LIGHTING, q.lit != 0);
            if (q.lit)
            {
                D3DMATERIAL9 material{};
                material.Ambient = {1, 1, 1, 1};
                material.Diffuse = {1, 1, 1, 1};
                m_device->SetMaterial(&material);
                m_device->SetRenderState(D3DRS_AMBIENT, 0xFF202020);
                m_device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
                D3DLIGHT9 light{};
                light.Type = D3DLIGHT_DIRECTIONAL;
                light.Ambient = {0.7f, 0.4f, 0.1f, 1};
                light.Direction = {0, 0, 1};
                m_device->SetLight(0, &light);
                m_device->LightEnable(0, q.lit == 2);
            }
            if (q.scene)
            {
                const float z0 = q.z_near_corner != 0 ? q.z_near_corner : q.z;
                const Vertex3D v[4] = {{(q.x + q.slant) * z0, q.y * z0, z0, q.colour, 0, 0},
                                       {(q.x + q.w) * q.z, q.y * q.z, q.z, q.colour, 1, 0},
                                       {q.x * q.z, (q.y + q.h) * q.z, q.z, q.colour, 0, 1},
                                       {(q.x + q.w) * q.z, (q.y + q.h) * q.z, q.z, q.colour, 1, 1}};
                m_device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
                m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex3D));
            }
            else
            {
                const Vertex2D v[4] = {{q.x + q.slant, q.y, q.z, 1, q.colour, 0, 0},
                                       {q.x + q.w, q.y, q.z, 1, q.colour, 1, 0},
                                       {q.x, q.y + q.h, q.z, 1, q.colour, 0, 1},
                                       {q.x + q.w, q.y + q.h, q.z, 1, q.colour, 1, 1}};
                m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
                m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex2D));
            }
        }
        m_device->SetRenderState(D3DRS_ALPHAREF, m_trailing_alpha_ref);
        ASSERT_EQ(m_device->EndScene(), D3D_OK);
        m_device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    // The whole picture last presented.
    std::vector<D3DCOLOR> Picture()
    {
        std::vector<D3DCOLOR> out(static_cast<size_t>(m_width) * m_height, 0xDEADBEEF);
        IDirect3DSurface9 *bb = nullptr;
        if (m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &bb) != D3D_OK)
            return out;
        D3DLOCKED_RECT lr;
        if (bb->LockRect(&lr, nullptr, D3DLOCK_READONLY) == D3D_OK)
        {
            for (int y = 0; y < m_height; y++)
                for (int x = 0; x < m_width; x++)
                {
                    D3DCOLOR c;
                    std::memcpy(&c, static_cast<const uint8_t *>(lr.pBits) + y * lr.Pitch + x * 4, 4);
                    out[static_cast<size_t>(y) * m_width + x] = c | 0xFF000000;
                }
            bb->UnlockRect();
        }
        bb->Release();
        return out;
    }
    // Fails, naming the first pixel that differs, unless the picture drawn is the one drawn whole.
    void ExpectSamePicture(const std::vector<D3DCOLOR> &drawn, const std::vector<D3DCOLOR> &whole)
    {
        ASSERT_EQ(drawn.size(), whole.size());
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < whole.size(); i++)
            if (drawn[i] != whole[i] && differing++ == 0)
                first = i;
        EXPECT_EQ(differing, 0u) << "first at (" << first % m_width << ", " << first / m_width
                                 << "): drawn 0x" << std::hex << drawn[first] << ", whole 0x" << whole[first];
    }
    // Each step's frame drawn whole (after an exposed window) must be the picture drawn at that
    // step: drawn[i] is step i + 1's.
    template <typename FrameAt>
    void ExpectEachStepDrawnWhole(const std::vector<std::vector<D3DCOLOR>> &drawn, FrameAt frame_at)
    {
        for (int step = 1; step <= static_cast<int>(drawn.size()); step++)
        {
            SCOPED_TRACE(step);
            Expose();
            Frame(frame_at(step));
            ExpectSamePicture(drawn[static_cast<size_t>(step - 1)], Picture());
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
    }
    void Expose() { DX9TestExposeWindow(); }
    unsigned Partial()
    {
        unsigned n = 0;
        EXPECT_TRUE(D3D9GetPartialFrameCount(m_device, &n));
        return n;
    }
    // Each case of the table drawn in part and then whole; the two pictures must be equal.
    // in_part_allowed false: the device draws every changed frame whole.
    void CheckEachCase(bool in_part_allowed);
    IDirect3DTexture9 *m_texture = nullptr;
    DWORD m_trailing_alpha_ref = 0;
};
} // namespace

void PartialRedrawTest::CheckEachCase(bool in_part_allowed)
{
    for (const PartialCase &c : CASES)
    {
        SCOPED_TRACE(c.what);
        FillTexture(c.texture_fill_before);
        Frame(c.before);
        Frame(c.before);
        const unsigned before = Partial();
        const unsigned in_part = c.in_part && in_part_allowed ? 1u : 0u;
        FillTexture(c.texture_fill_after);
        Frame(c.after);
        EXPECT_EQ(Partial() - before, in_part) << "drawn in part";
        const std::vector<D3DCOLOR> drawn = Picture();
        {
            SCOPED_TRACE("the window shows the frame");
            ExpectSamePicture(DX9TestWindowPicture(m_width, m_height), drawn);
        }
        FillTexture(c.texture_fill_after);
        Expose();
        Frame(c.after);
        EXPECT_EQ(Partial() - before, in_part) << "an exposed window draws the frame whole";
        const std::vector<D3DCOLOR> whole = Picture();
        ExpectSamePicture(drawn, whole);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

// The device presents through its window picture (shared with the X server) where it can, else
// through OpenGL's window buffers: the window shows the same frames either way.
class PartialRedrawPathTest : public PartialRedrawTest, public ::testing::WithParamInterface<bool>
{
protected:
    PartialRedrawPathTest() { D3D9AllowWindowPicture(GetParam()); }
    ~PartialRedrawPathTest() override { D3D9AllowWindowPicture(true); }
    void SetUp() override
    {
        PartialRedrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(D3D9PresentsThroughWindowPicture(m_device), GetParam());
    }
};

static std::string PathName(const ::testing::TestParamInfo<bool> &info)
{
    return info.param ? "ThroughTheWindowPicture" : "ThroughOpenGL";
}

TEST_P(PartialRedrawPathTest, AFrameDrawnInPartIsTheFrameDrawnWhole)
{
    CheckEachCase(true);
}

// With four samples a pixel the canvas is multisampled and each changed frame is drawn whole (the
// software rasteriser's scissor reaches samples beyond its box: the blended cases of the table
// drew wrong rows in part); the pictures read back, resolved, are still equal, and the slanted
// edges show that the samples were used.
class PartialRedrawAt4SamplesTest : public PartialRedrawTest
{
protected:
    PartialRedrawAt4SamplesTest() { m_samples = 4; }
};

TEST_F(PartialRedrawAt4SamplesTest, EachChangedFrameIsDrawnWholeAndReadsBackResolved)
{
    CheckEachCase(false);
    Frame({Coloured(BOARD, 0xFF000000), Slanted(Coloured(CARD_A, 0xFFFFFFFF), 12)});
    const std::vector<D3DCOLOR> picture = Picture();
    int between = 0;
    for (D3DCOLOR c : picture)
        if (Red(c) > 0x10 && Red(c) < 0xF0)
            between++;
    EXPECT_GT(between, 10) << "the slanted edges are blended";
}

TEST_F(PartialRedrawTest, ACardDraggedOverAStillPileStartsFromTheStillPictureAndIsTheFrameDrawnWhole)
{
    // A pile of overlapping cards (the still part), a card dragged behind the pile's cards by depth
    // and blended, then a corner label over everything: after two moves the boxes start from the
    // kept picture of the pile, with its depth, and only the dragged card and the label are drawn.
    std::vector<Quad> pile = {BOARD};
    for (int i = 0; i < 9; i++)
        pile.push_back(At(Coloured(CARD_A, i % 2 ? 0xFFF0F0F0 : 0xFF3050C0), 8.0f + 11 * i, 18.0f + 2 * i));
    Quad dragged = Coloured(CARD_B, 0xC0D02020);
    dragged.z = 0.7f;
    dragged.blend = true;
    const Quad label = At(Coloured(CARD_A, 0xFF101010), 130, 2);
    auto frame_at = [&](int step)
    {
        std::vector<Quad> quads = pile;
        quads.push_back(At(dragged, 14.0f + 9 * step, 24.0f + 3 * step));
        quads.push_back(label);
        return quads;
    };
    const int steps = 7;
    std::vector<std::vector<D3DCOLOR>> drawn;
    Frame(frame_at(0));
    Frame(frame_at(0));
    unsigned still_before = 0, partial_before = Partial();
    ASSERT_TRUE(D3D9GetStillFrameCount(m_device, &still_before));
    for (int step = 1; step <= steps; step++)
    {
        Frame(frame_at(step));
        drawn.push_back(Picture());
    }
    unsigned still_after = 0;
    ASSERT_TRUE(D3D9GetStillFrameCount(m_device, &still_after));
    EXPECT_EQ(Partial() - partial_before, static_cast<unsigned>(steps)) << "each move drawn in part";
    EXPECT_EQ(still_after - still_before, static_cast<unsigned>(steps - 2)) << "from the third move on";
    ExpectEachStepDrawnWhole(drawn, frame_at);
    // A card of the pile moved (the still part changed in two boxes): the kept picture is drawn
    // again in the boxes of the change, and the frames go on from it, each the frame drawn whole.
    pile[3] = At(pile[3], 90, 80);
    std::vector<std::vector<D3DCOLOR>> after;
    for (int step = steps + 1; step <= steps + 3; step++)
    {
        Frame(frame_at(step));
        after.push_back(Picture());
    }
    unsigned still_then = 0;
    ASSERT_TRUE(D3D9GetStillFrameCount(m_device, &still_then));
    EXPECT_EQ(still_then - still_after, 3u) << "from the kept picture drawn again in the change's boxes";
    ExpectEachStepDrawnWhole(after, [&](int step) { return frame_at(steps + step); });
}

// A card taken from a kept pile and dragged: the still picture made while the table rested (a
// clock ticking after the pile) holds the card's call. The first moves draw the kept picture again
// in their boxes; once the moves run on at that call, the picture is made again of the calls
// before it, and the moves after draw only the card over it instead of the pile under it each time.
TEST_F(PartialRedrawTest, ACardTakenFromTheStillPictureAndDraggedIsDrawnOverAStillPictureMadeWithoutIt)
{
    std::vector<Quad> pile = {BOARD};
    for (int i = 0; i < 12; i++)
        pile.push_back(At(Coloured(CARD_A, i % 2 ? 0xFFF0F0F0 : 0xFF3050C0), 6.0f + 9 * i, 14.0f + 3 * i));
    const size_t taken = 10; // the pile's tenth card: the frame's twelfth drawing call
    auto frame_at = [&](int clock, int step)
    {
        std::vector<Quad> quads = pile;
        if (step > 0)
            quads[taken] = Coloured(At(pile[taken], 20.0f + 7 * step, 30.0f + 4 * step), 0xFFD02020);
        quads.push_back(At(Coloured(CARD_B, 0xFF101010 + 0x202020 * (clock % 4)), 130, 90));
        return quads;
    };
    Frame(frame_at(0, 0));
    Frame(frame_at(0, 0));
    for (int clock = 1; clock <= 4; clock++)
        Frame(frame_at(clock, 0));
    unsigned still0 = 0, redrawn0 = 0;
    ASSERT_TRUE(D3D9GetStillFrameCount(m_device, &still0));
    ASSERT_TRUE(D3D9GetStillRedrawCount(m_device, &redrawn0));
    ASSERT_GT(still0, 0u) << "the resting table's still picture";
    const int steps = 8;
    std::vector<std::vector<D3DCOLOR>> drawn;
    for (int step = 1; step <= steps; step++)
    {
        Frame(frame_at(4, step));
        drawn.push_back(Picture());
    }
    unsigned still1 = 0, redrawn1 = 0;
    ASSERT_TRUE(D3D9GetStillFrameCount(m_device, &still1));
    ASSERT_TRUE(D3D9GetStillRedrawCount(m_device, &redrawn1));
    EXPECT_EQ(still1 - still0, static_cast<unsigned>(steps)) << "each move from a still picture";
    EXPECT_EQ(redrawn1 - redrawn0, 2u) << "the kept picture drawn again for the first two moves only";
    ExpectEachStepDrawnWhole(drawn, [&](int step) { return frame_at(4, step); });
}

// A new deal over a kept pile replaces most of the calls the still picture holds: the frame is
// drawn in part from the calls alone (the kept picture is not drawn again in the boxes first), and
// the still picture is made again once the new cards rest under the next drag. Each frame is the
// frame drawn whole.
TEST_F(PartialRedrawTest, ANewDealOverAKeptPileLetsTheStillPictureGoAndMakesItAgainOnceTheCardsRest)
{
    auto pile_of = [](int seed)
    {
        std::vector<Quad> pile = {BOARD};
        for (int i = 0; i < 9; i++)
            pile.push_back(At(Coloured(CARD_A, 0xFF000000 | static_cast<D3DCOLOR>(0x1D2B3F * (i + 3 * seed + 1))),
                              8.0f + 9 * i, 8.0f));
        for (size_t i = 1; i < pile.size(); i++)
            pile[i].w = 20, pile[i].h = 26;
        return pile;
    };
    Quad dragged = Coloured(CARD_B, 0xFFD02020);
    dragged.z = 0.4f;
    auto frame_at = [&](int step)
    {
        std::vector<Quad> quads = pile_of(step < 6 ? 0 : 1);
        quads.push_back(At(dragged, 10.0f + 9 * step, 76.0f));
        return quads;
    };
    Expose();
    Frame(frame_at(0));
    std::vector<std::vector<D3DCOLOR>> drawn;
    std::vector<unsigned> from_still;
    for (int step = 1; step <= 10; step++)
    {
        unsigned before = 0, after = 0;
        ASSERT_TRUE(D3D9GetStillFrameCount(m_device, &before));
        const unsigned partial = Partial();
        Frame(frame_at(step));
        ASSERT_TRUE(D3D9GetStillFrameCount(m_device, &after));
        EXPECT_EQ(Partial() - partial, 1u) << "step " << step << " drawn in part";
        from_still.push_back(after - before);
        drawn.push_back(Picture());
    }
    // Steps 3 to 5 drag over the kept pile; step 6 deals it again; from step 9 the new pile is kept.
    const std::vector<unsigned> expected = {0, 0, 1, 1, 1, 0, 0, 0, 1, 1};
    EXPECT_EQ(from_still, expected);
    ExpectEachStepDrawnWhole(drawn, frame_at);
}

// A still picture without depth cannot be drawn again in boxes for a change that brings a call
// drawn by depth into it (its depth outside the boxes would be the far plane's): it is let go,
// and the frames are still the frames drawn whole.
TEST_F(PartialRedrawTest, AStillPictureWithoutDepthIsLetGoForAChangeThatBringsDepthIntoIt)
{
    std::vector<Quad> pile = {WithoutDepth(BOARD)};
    for (int i = 0; i < 9; i++)
        pile.push_back(
            WithoutDepth(At(Coloured(CARD_A, i % 2 ? 0xFFF0F0F0 : 0xFF3050C0), 8.0f + 11 * i, 18.0f)));
    // Then a card of the pile drawn by depth, moved in front of the dragged card's path.
    std::vector<Quad> changed = pile;
    changed[4] = Coloured(At(changed[4], 60, 70), 0xFF20C020);
    changed[4].depth = true;
    changed[4].z = 0.8f;
    Quad dragged = Coloured(CARD_B, 0xFFD02020);
    dragged.z = 0.85f;
    auto frame_at = [&](int step)
    {
        std::vector<Quad> quads = step <= 4 ? pile : changed;
        quads.push_back(At(dragged, 14.0f + 9 * step, 60.0f));
        return quads;
    };
    std::vector<std::vector<D3DCOLOR>> drawn;
    unsigned still_before = 0;
    for (int step = 1; step <= 6; step++)
    {
        if (step == 5)
        {
            ASSERT_TRUE(D3D9GetStillFrameCount(m_device, &still_before));
        }
        Frame(frame_at(step));
        drawn.push_back(Picture());
    }
    unsigned still_after = 0;
    ASSERT_TRUE(D3D9GetStillFrameCount(m_device, &still_after));
    EXPECT_GT(still_before, 0u) << "the pile is kept";
    EXPECT_EQ(still_after, still_before) << "the kept picture let go";
    ExpectEachStepDrawnWhole(drawn, frame_at);
}

// A change that leaves a card out of the still part, or puts one in, moves the calls after it, and
// a call that did not change can then cross the still part's count: into it (the kept picture,
// drawn again in the change's boxes, would lack it elsewhere) or out of it (the kept picture would
// hold it, and it would be drawn again over it). After such a change a glass over that call
// changes, and its box must show the call under the glass once.
TEST_F(PartialRedrawTest, ACallThatAChangeBeforeItMovesAcrossTheStillPartIsDrawnOnceWhereverItIs)
{
    std::vector<Quad> pile = {BOARD};
    for (int i = 0; i < 9; i++)
        pile.push_back(At(Coloured(CARD_A, i % 2 ? 0xFFF0F0F0 : 0xFF3050C0), 8.0f + 11 * i, 18.0f));
    pile.back().colour = 0x90F0F040, pile.back().blend = true;
    std::vector<Quad> fewer = pile, more = pile;
    fewer.erase(fewer.begin() + 3);
    more.insert(more.begin() + 3, At(CARD_A, 10, 78));
    Quad dragged = Coloured(CARD_B, 0xFFD02020);
    dragged.z = 0.4f;
    struct CrossCase
    {
        const char *what;
        const std::vector<Quad> &changed;
        Quad glass;
    };
    const CrossCase cases[] = {
        {"the dragged card, left where it was as a card of the pile goes, falls into it", fewer,
         At(GLASS, 70, 80)},
        {"the pile's last card is pushed out of it by a card put in", more, At(GLASS, 100, 30)},
    };
    for (const CrossCase &c : cases)
    {
        SCOPED_TRACE(c.what);
        auto frame_at = [&](int step)
        {
            std::vector<Quad> quads = step <= 5 ? pile : c.changed;
            quads.push_back(At(dragged, 14.0f + 9 * std::min(step, 5), 66.0f));
            quads.push_back(step <= 6 ? c.glass : Coloured(c.glass, 0x8020A0A0));
            return quads;
        };
        Expose();
        Frame(frame_at(0));
        std::vector<std::vector<D3DCOLOR>> drawn;
        unsigned still_before = 0, still_after = 0;
        for (int step = 1; step <= 7; step++)
        {
            if (step == 6)
            {
                ASSERT_TRUE(D3D9GetStillFrameCount(m_device, &still_before));
            }
            Frame(frame_at(step));
            drawn.push_back(Picture());
        }
        ASSERT_TRUE(D3D9GetStillFrameCount(m_device, &still_after));
        EXPECT_GT(still_before, 0u) << "the pile is kept";
        EXPECT_EQ(still_after - still_before, 2u) << "the kept picture drawn again and kept";
        ExpectEachStepDrawnWhole(drawn, frame_at);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

// The still picture holds a depth only when its calls test depth: a board and pile drawn without
// it leave none, and the card dragged after them by depth still meets the far plane there, as in
// the frame drawn whole; a pile drawn by depth over such a board gets one from its first card on,
// and the card dragged behind it is hidden as in the frame drawn whole.
TEST_F(PartialRedrawTest, AStillPictureHoldsADepthOnlyWhenItsCallsTestOne)
{
    struct DepthCase
    {
        const char *what;
        bool board_depth, pile_depth;
        unsigned still_depths; // the depth buffers the still picture adds
    };
    const DepthCase cases[] = {
        {"a board and pile without depth", false, false, 0},
        {"a pile by depth over a board without", false, true, 1},
        {"a board and pile by depth", true, true, 1},
        {"a board and pile without depth again: the depth let go", false, false, 0},
    };
    // The canvas's own buffers, before any still picture.
    unsigned colour0 = 0, depth0 = 0;
    ASSERT_TRUE(D3D9GetFrameBufferCounts(m_device, &colour0, &depth0));
    for (const DepthCase &c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<Quad> pile = {c.board_depth ? BOARD : WithoutDepth(BOARD)};
        for (int i = 0; i < 9; i++)
        {
            Quad card = At(Coloured(CARD_A, i % 2 ? 0xFFF0F0F0 : 0xFF3050C0), 8.0f + 11 * i, 18.0f + 2 * i);
            pile.push_back(c.pile_depth ? card : WithoutDepth(card));
        }
        // Behind the pile's cards by depth, in front of the board.
        Quad dragged = Coloured(CARD_B, 0xC0D02020);
        dragged.blend = true;
        auto frame_at = [&](int step)
        {
            std::vector<Quad> quads = pile;
            // Farther at each move: what it left in the depth hides nothing of it.
            Quad moved = At(dragged, 14.0f + 9 * step, 24.0f + 3 * step);
            moved.z = 0.62f + 0.02f * step;
            quads.push_back(moved);
            quads.push_back(At(Coloured(CARD_A, 0xFF101010), 130, 2));
            return quads;
        };
        Expose();
        Frame(frame_at(0));
        Frame(frame_at(0));
        unsigned still0 = 0;
        ASSERT_TRUE(D3D9GetStillFrameCount(m_device, &still0));
        const int steps = 4;
        std::vector<std::vector<D3DCOLOR>> drawn;
        for (int step = 1; step <= steps; step++)
        {
            Frame(frame_at(step));
            drawn.push_back(Picture());
        }
        unsigned colour1 = 0, depth1 = 0, still1 = 0;
        ASSERT_TRUE(D3D9GetFrameBufferCounts(m_device, &colour1, &depth1));
        ASSERT_TRUE(D3D9GetStillFrameCount(m_device, &still1));
        EXPECT_EQ(still1 - still0, static_cast<unsigned>(steps - 2)) << "from the third move on";
        EXPECT_EQ(colour1 - colour0, 1u) << "the still picture's colour";
        EXPECT_EQ(depth1 - depth0, c.still_depths) << "the still picture's depth";
        ExpectEachStepDrawnWhole(drawn, frame_at);
    }
}

// A still picture holds a whole window's picture: a button hovered and pressed (two frames drawn
// in part over the same calls) is drawn without one; a run of three, as a card dragged, makes it.
TEST_F(PartialRedrawTest, AStillPictureIsMadeOnlyForARunOfFramesOverTheSameCalls)
{
    struct RunCase
    {
        int frames; // drawn in part in a row, each with the button's next look
        bool still; // a still picture made
    };
    const RunCase cases[] = {{1, false}, {2, false}, {3, true}, {5, true}};
    const D3DCOLOR looks[] = {0xFF808080, 0xFFA0A0A0, 0xFF606060, 0xFFA0A0A0};
    unsigned colour0 = 0, depth0 = 0;
    ASSERT_TRUE(D3D9GetFrameBufferCounts(m_device, &colour0, &depth0));
    bool made = false;
    for (int k = 0; k < 4; k++)
    {
        const RunCase &c = cases[k];
        SCOPED_TRACE(testing::Message() << c.frames << " frames in a row");
        // Each case's own screen, so that no case finds the still picture of the one before.
        std::vector<Quad> menu = {BOARD};
        for (int i = 0; i < 9; i++)
            menu.push_back(At(Coloured(CARD_A, 0xFF204060 + 0x101010 * ((i + k) % 3)), 6.0f + 16 * i + k,
                              10.0f + 9 * i));
        auto frame_with = [&](int look)
        {
            std::vector<Quad> quads = menu;
            quads.push_back(At(Coloured(CARD_B, looks[look % 4]), 120, 90));
            return quads;
        };
        Expose();
        Frame(frame_with(0));
        Frame(frame_with(0));
        unsigned still0 = 0;
        ASSERT_TRUE(D3D9GetStillFrameCount(m_device, &still0));
        std::vector<std::vector<D3DCOLOR>> drawn;
        for (int f = 1; f <= c.frames; f++)
        {
            Frame(frame_with(f));
            drawn.push_back(Picture());
        }
        made = made || c.still;
        unsigned colour1 = 0, depth1 = 0, still1 = 0;
        ASSERT_TRUE(D3D9GetFrameBufferCounts(m_device, &colour1, &depth1));
        ASSERT_TRUE(D3D9GetStillFrameCount(m_device, &still1));
        EXPECT_EQ(colour1 - colour0, made ? 1u : 0u) << "the still picture's colour";
        EXPECT_EQ(still1 - still0, c.still ? static_cast<unsigned>(c.frames - 2) : 0u) << "frames from it";
        ExpectEachStepDrawnWhole(drawn, frame_with);
    }
}

TEST_F(PartialRedrawTest, AFrameWhoseCallsChangedOnlyStatesAfterItsDrawingPresentsNothing)
{
    Frame({BOARD, CARD_A});
    Frame({BOARD, CARD_A});
    const std::vector<D3DCOLOR> shown = Picture();
    unsigned drawn0 = 0, skipped0 = 0, drawn1 = 0, skipped1 = 0;
    ASSERT_TRUE(D3D9GetFrameCounts(m_device, &drawn0, &skipped0));
    // The same drawing and a state set after it: another record, the same picture.
    m_trailing_alpha_ref = 12;
    Frame({BOARD, CARD_A});
    ASSERT_TRUE(D3D9GetFrameCounts(m_device, &drawn1, &skipped1));
    EXPECT_EQ(drawn1 - drawn0, 0u) << "no drawing call changed";
    EXPECT_EQ(skipped1 - skipped0, 1u);
    EXPECT_EQ(Picture(), shown);
    m_trailing_alpha_ref = 0;
    // Each clear is its own: a frame clearing the picture black between draws it whole.
    Frame({});
    Frame({BOARD, CARD_A});
    EXPECT_EQ(Picture(), shown);
}

// A frame whose calls are byte for byte the last frame's, but whose texture is written after it is
// bound and before the card drawn with it: the card's mark is not the last frame's, and the card is
// drawn with the texture's new contents.
TEST_F(PartialRedrawTest, ATextureWrittenOnceBoundInAFrameLikeTheLastDrawsItsNewContents)
{
    FillTexture(0x40);
    const Quad card = Textured(At(CARD_A, 100, 60));
    Frame({BOARD, CARD_B, card});
    Frame({BOARD, CARD_B, card});
    const unsigned partial0 = Partial();
    Frame({BOARD, CARD_B, WrittenWhenBound(card, 0xC0)});
    EXPECT_EQ(Partial() - partial0, 1u) << "drawn in part";
    const std::vector<D3DCOLOR> drawn = Picture();
    Expose();
    Frame({BOARD, CARD_B, WrittenWhenBound(card, 0xC0)});
    ExpectSamePicture(drawn, Picture());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// A frame that changes only a state after its last draw (the frame after each move of a dragged
// card ends so, on the card's matrices) draws nothing; OpenGL must still hold the state the calls
// ended in, since the next frame's first draw uses it without setting it.
TEST_F(PartialRedrawTest, AStateSetAfterTheDrawingOfAFrameThatDrawsNothingHoldsForTheNextFrame)
{
    auto quad = [&](float x, float y, D3DCOLOR colour)
    {
        const Vertex2D v[4] = {{x, y, 0.5f, 1, colour, 0, 0},
                               {x + 40, y, 0.5f, 1, colour, 1, 0},
                               {x, y + 50, 0.5f, 1, colour, 0, 1},
                               {x + 40, y + 50, 0.5f, 1, colour, 1, 1}};
        m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex2D));
    };
    // blend_after: the blending the frame ends with; x: where its second card is.
    auto frame = [&](DWORD blend_after, float x)
    {
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF2040A0, 1.0f, 0);
        m_device->SetRenderState(D3DRS_ZENABLE, 0);
        m_device->SetRenderState(D3DRS_LIGHTING, 0);
        m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        m_device->SetTexture(0, nullptr);
        m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        // The first card is blended as the frame before left the blending.
        quad(10, 10, 0x80F02020);
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        quad(x, 60, 0xFFF0F0F0);
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend_after);
        ASSERT_EQ(m_device->EndScene(), D3D_OK);
        m_device->Present(nullptr, nullptr, nullptr, nullptr);
    };
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    frame(0, 60);
    frame(0, 60);
    unsigned drawn0 = 0, skipped0 = 0, drawn1 = 0, skipped1 = 0;
    ASSERT_TRUE(D3D9GetFrameCounts(m_device, &drawn0, &skipped0));
    frame(1, 60);
    ASSERT_TRUE(D3D9GetFrameCounts(m_device, &drawn1, &skipped1));
    EXPECT_EQ(drawn1 - drawn0, 0u) << "only the state after the drawing changed";
    // The first card now blended, the second moved: drawn in part, it must be the frame drawn whole.
    const unsigned partial0 = Partial();
    frame(1, 90);
    EXPECT_EQ(Partial() - partial0, 1u) << "drawn in part";
    const std::vector<D3DCOLOR> drawn = Picture();
    Expose();
    frame(1, 90);
    ExpectSamePicture(drawn, Picture());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(PartialRedrawTest, ANewDealOverTheSameBoardStartsFromTheStillBoardAndIsTheFrameDrawnWhole)
{
    // The board and its layers (a table, blended rings, a frame), then the cards of a deal covering
    // most of the window: a new deal changes every card, too much to draw in part, but the board's
    // calls stay, so the frame starts from their kept picture. A board whose last layer changed
    // keeps only the calls before that layer; one whose first layer changed is drawn whole.
    std::vector<Quad> board = {BOARD};
    for (int i = 0; i < 8; i++)
        board.push_back(Quad{false, 4.0f * i, 3.0f * i, 160 - 8.0f * i, 120 - 6.0f * i, 0.9f - 0.01f * i,
                             static_cast<D3DCOLOR>(0x40000000 | (0x101010 * (i + 1))), true});
    auto deal = [&](const std::vector<Quad> &under, int seed)
    {
        std::vector<Quad> quads = under;
        for (int i = 0; i < 24; i++)
        {
            const int k = (i * 7 + seed * 5) % 24;
            Quad card =
                At(Coloured(CARD_A, 0xFF000000 | static_cast<D3DCOLOR>(0x0B1D2F * (k + seed + 1))),
                   static_cast<float>((k % 6) * 26 + seed % 3), static_cast<float>((k / 6) * 28 + seed % 4));
            card.w = 27, card.h = 30, card.z = 0.5f - 0.01f * (i % 5);
            card.blend = i % 3 == 0;
            if (card.blend)
                card.colour = (card.colour & 0x00FFFFFF) | 0xB0000000;
            quads.push_back(card);
        }
        return quads;
    };
    std::vector<Quad> last_changed = board, first_changed = board;
    last_changed.back().colour = 0x60C08000;
    first_changed.front().colour = 0xFF602020;
    struct Step
    {
        const char *what;
        std::vector<Quad> quads;
        bool from_still;
    };
    const std::vector<Step> steps = {
        {"the first new deal: the board kept as it is drawn", deal(board, 1), true},
        {"the next: from the kept board", deal(board, 2), true},
        {"a board whose last layer changed: the calls before it kept", deal(last_changed, 3), true},
        {"back over the first board: from those calls", deal(board, 4), true},
        {"a board whose first layer changed: drawn whole", deal(first_changed, 5), false},
        {"the first board again: its kept calls still serve", deal(board, 6), true},
    };
    Frame(deal(board, 0));
    Frame(deal(board, 0));
    for (const Step &s : steps)
    {
        SCOPED_TRACE(s.what);
        unsigned still_before = 0, still_after = 0;
        ASSERT_TRUE(D3D9GetStillFrameCount(m_device, &still_before));
        Frame(s.quads);
        ASSERT_TRUE(D3D9GetStillFrameCount(m_device, &still_after));
        EXPECT_EQ(still_after - still_before, s.from_still ? 1u : 0u);
        const std::vector<D3DCOLOR> drawn = Picture();
        Expose();
        Frame(s.quads);
        const std::vector<D3DCOLOR> whole = Picture();
        ExpectSamePicture(drawn, whole);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

namespace
{
// A clear of a frame: whole or under a scissor or viewport, of the colour, the depth or both.
struct FrameClear
{
    D3DCOLOR colour;
    DWORD flags = D3DCLEAR_TARGET;
    RECT scissor{};      // none when empty
    D3DVIEWPORT9 view{}; // the whole window when empty
};

struct OneColourCase
{
    const char *what;
    std::vector<FrameClear> before, after; // the clears before and after the quad (none: no quad)
    bool quad;
    D3DCOLOR everywhere; // the colour of every pixel, 0 when the picture has more than one
};

const FrameClear BLUE{0xFF3060A0}, GREY{0xFF808080};

const std::vector<OneColourCase> ONE_COLOUR_CASES = {
    {"a clear alone", {BLUE}, {}, false, 0xFF3060A0},
    {"a clear with its depth", {{0xFF102030, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER}}, {}, false, 0xFF102030},
    {"a quad drawn after the clear", {BLUE}, {}, true, 0},
    {"a clear over a quad", {BLUE}, {GREY}, true, 0xFF808080},
    {"a clear of the depth alone after the colour's", {BLUE}, {{0, D3DCLEAR_ZBUFFER}}, true, 0},
    {"a last clear under a scissor", {BLUE}, {{0xFF808080, D3DCLEAR_TARGET, {10, 10, 60, 50}}}, false, 0},
    {"a last clear of a smaller viewport",
     {BLUE},
     {{0xFF808080, D3DCLEAR_TARGET, {}, {20, 10, 50, 40, 0, 1}}},
     false,
     0},
};
} // namespace

// The first frames of a start are one colour: they reach the window as a clear of it instead of
// the canvas's copy. Either way the window shows the frame's picture, pixel for pixel.
TEST_P(PartialRedrawPathTest, AFrameOfOneColourReachesTheWindowAsItsPicture)
{
    auto clear = [&](const FrameClear &c)
    {
        const bool cut = c.scissor.right > c.scissor.left;
        if (cut)
            m_device->SetScissorRect(&c.scissor);
        m_device->SetRenderState(D3DRS_SCISSORTESTENABLE, cut);
        const D3DVIEWPORT9 whole{0, 0, static_cast<DWORD>(m_width), static_cast<DWORD>(m_height), 0, 1};
        m_device->SetViewport(c.view.Width ? &c.view : &whole);
        m_device->Clear(0, nullptr, c.flags, c.colour, 1.0f, 0);
        m_device->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
        m_device->SetViewport(&whole);
    };
    for (const OneColourCase &c : ONE_COLOUR_CASES)
    {
        SCOPED_TRACE(c.what);
        // A red frame first: nothing of it may be left.
        Frame({Coloured(BOARD, 0xFFC02020)});
        Expose();
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
        for (const FrameClear &f : c.before)
            clear(f);
        if (c.quad)
        {
            m_device->SetRenderState(D3DRS_LIGHTING, 0);
            m_device->SetRenderState(D3DRS_ZENABLE, 0);
            m_device->SetTexture(0, nullptr);
            const Vertex2D v[4] = {{30, 20, 0.5f, 1, 0xFFF0F0F0, 0, 0},
                                   {90, 20, 0.5f, 1, 0xFFF0F0F0, 1, 0},
                                   {30, 80, 0.5f, 1, 0xFFF0F0F0, 0, 1},
                                   {90, 80, 0.5f, 1, 0xFFF0F0F0, 1, 1}};
            m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
            m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex2D));
        }
        for (const FrameClear &f : c.after)
            clear(f);
        ASSERT_EQ(m_device->EndScene(), D3D_OK);
        m_device->Present(nullptr, nullptr, nullptr, nullptr);
        const std::vector<D3DCOLOR> window = DX9TestWindowPicture(m_width, m_height);
        const std::vector<D3DCOLOR> picture = Picture();
        size_t differing = 0, first = 0, other = 0;
        for (size_t i = 0; i < picture.size(); i++)
        {
            if (window[i] != picture[i] && differing++ == 0)
                first = i;
            if (picture[i] != picture[0])
                other++;
        }
        EXPECT_EQ(differing, 0u) << "first at (" << first % m_width << ", " << first / m_width
                                 << "): window 0x" << std::hex << window[first] << ", picture 0x"
                                 << picture[first];
        if (c.everywhere)
        {
            EXPECT_EQ(picture[0], c.everywhere);
            EXPECT_EQ(other, 0u);
        }
        else
            EXPECT_GT(other, 0u) << "the case's picture has more than one colour";
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

// The back buffer a frame is drawn into keeps the last frame's picture only while nothing has
// taken it: after an exposed window, a reset device or a window of another size (whose buffers
// are made again), the next frame is drawn whole and reaches the window whole, and the frames
// drawn in part after it start from that picture.
TEST_P(PartialRedrawPathTest, AFrameAfterAWindowOrDeviceChangeIsTheFrameDrawnWholeAndSoAreThoseAfterIt)
{
    SDL_Window *window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    auto reset = [&]
    {
        D3DPRESENT_PARAMETERS pp = DX9TestWindowedParameters();
        ASSERT_EQ(m_device->Reset(&pp), D3D_OK);
        m_width = static_cast<int>(pp.BackBufferWidth);
        m_height = static_cast<int>(pp.BackBufferHeight);
        // As the engine does after a reset: the viewport over the whole back buffer.
        const D3DVIEWPORT9 whole{0, 0, pp.BackBufferWidth, pp.BackBufferHeight, 0, 1};
        m_device->SetViewport(&whole);
    };
    auto resize = [&](int w, int h)
    {
        SDL_SetWindowSize(window, w, h);
        for (int i = 0; i < 50; i++)
        {
            SDL_PumpEvents();
            int dw = 0, dh = 0;
            SDL_GL_GetDrawableSize(window, &dw, &dh);
            if (dw == w && dh == h)
                break;
            SDL_Delay(10);
        }
        // The window's exposure follows its new size: taken before the frames that follow.
        for (int i = 0; i < 5; i++)
        {
            SDL_Delay(10);
            SDL_PumpEvents();
        }
        reset();
        ASSERT_EQ(m_width, w);
        ASSERT_EQ(m_height, h);
    };
    struct Change
    {
        const char *what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"an exposed window", [&] { Expose(); }},
        {"a reset device", reset},
        {"a larger window", [&] { resize(200, 150); }},
        {"a smaller window", [&] { resize(150, 100); }},
        {"the first size again", [&] { resize(160, 120); }},
    };
    // The cards over a board covering the window whatever its size.
    auto frame_at = [](int step)
    {
        Quad board = BOARD;
        board.w = 240, board.h = 180;
        return std::vector<Quad>{board, At(CARD_A, 10.0f + 12 * (step % 8), 20.0f + 5 * (step % 8)), CARD_B};
    };
    for (size_t i = 0; i < changes.size(); i++)
    {
        const Change &c = changes[i];
        SCOPED_TRACE(c.what);
        const int first = static_cast<int>(3 * i);
        Frame(frame_at(first));
        Frame(frame_at(first));
        c.apply();
        const unsigned before = Partial();
        Frame(frame_at(first + 1));
        EXPECT_EQ(Partial(), before) << "the frame after the change is drawn whole";
        std::vector<std::vector<D3DCOLOR>> drawn = {Picture()};
        ExpectSamePicture(DX9TestWindowPicture(m_width, m_height), drawn.back());
        Frame(frame_at(first + 2));
        EXPECT_EQ(Partial(), before + 1) << "the next one in part";
        drawn.push_back(Picture());
        ExpectSamePicture(DX9TestWindowPicture(m_width, m_height), drawn.back());
        ExpectEachStepDrawnWhole(drawn, [&](int step) { return frame_at(first + step); });
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, PartialRedrawPathTest, ::testing::Bool(), PathName);
