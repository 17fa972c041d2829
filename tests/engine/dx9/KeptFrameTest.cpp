// A frame that changes only in its last calls (the table at the clock's second) starts from the
// last frame's calls up to the place that frame noted, and makes only the calls after it: it must
// be the frame its calls made whole would be, record and marks byte for byte and picture pixel
// for pixel, and it must be made whole whenever anything the kept calls depend on changed.

#include "tests/engine/dx9/DX9TestSupport.h"

#include "platform/d3d9/D3D9Internal.h"

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace
{
struct Vertex2D
{
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

// What differs from the plain frame: the board, two cards (one textured), the kept place, then the
// HUD's box and its "digits" (a quad placed by a world transform, as the font places its glyphs).
struct Table
{
    int second = 0;          // moves the digits and changes their colour
    bool extra_digit = false; // the HUD draws one more quad after the place
    DWORD end_alpha_ref = 0; // a state the frame leaves set after its drawing
    bool note = true;        // the frame notes its kept place
};

class KeptFrameTest : public DX9DeviceFixture
{
protected:
    void SetUp() override
    {
        // The partial-redraw check lets a kept frame be set aside and compared with the whole one.
        setenv("CORVELLA_CHECK_PARTIAL_REDRAW", "1", 1);
        DX9DeviceFixture::SetUp();
        unsetenv("CORVELLA_CHECK_PARTIAL_REDRAW");
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(m_device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_texture, nullptr),
                  D3D_OK);
        FillTexture(0x60);
    }
    void TearDown() override
    {
        if (m_texture)
            m_texture->Release();
        DX9DeviceFixture::TearDown();
    }
    void FillTexture(int value) { DX9TestFillTexture(m_texture, value); }
    void Quad(float x, float y, float w, float h, D3DCOLOR colour)
    {
        const Vertex2D v[4] = {{x, y, 0.5f, 1, colour, 0, 0},
                               {x + w, y, 0.5f, 1, colour, 1, 0},
                               {x, y + h, 0.5f, 1, colour, 0, 1},
                               {x + w, y + h, 0.5f, 1, colour, 1, 1}};
        m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex2D));
    }
    // The table's calls up to the kept place: the same in every frame.
    void DrawTable()
    {
        DX9TestStartPlainFrame(m_device, m_width, m_height);
        m_device->SetRenderState(D3DRS_ZENABLE, 0);
        m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        m_device->SetTexture(0, nullptr);
        Quad(0, 0, 160, 120, 0xFF206020);
        m_device->SetTexture(0, m_texture);
        Quad(20, 20, 30, 40, 0xFFF0F0F0);
        m_device->SetTexture(0, nullptr);
        // The cards are left with blending on and their own colour operation: the HUD's calls
        // after the place see them.
        m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        Quad(60, 30, 30, 40, 0xC0C02020);
    }
    // The HUD after the place: its box and the digits, placed and coloured by the second.
    void DrawHud(const Table &t)
    {
        Quad(4, 96, 40, 20, 0x80000000);
        D3DMATRIX world{};
        world._11 = world._22 = world._33 = world._44 = 1;
        world._41 = static_cast<float>(t.second % 3);
        m_device->SetTransform(D3DTS_WORLD, &world);
        Quad(8, 100, 8, 12, 0xFF000000 | static_cast<D3DCOLOR>(0x30 * (t.second % 5)) << 8 | 0xF0);
        if (t.extra_digit)
            Quad(20, 100, 8, 12, 0xFFFFFFFF);
        // Put back after the glyphs, as the font does; blending ends with the HUD, so that the
        // frame ends in another state than its kept place has.
        world._41 = 0;
        m_device->SetTransform(D3DTS_WORLD, &world);
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        m_device->SetRenderState(D3DRS_ALPHAREF, t.end_alpha_ref);
    }
    // A frame made whole.
    void Whole(const Table &t)
    {
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
        DrawTable();
        if (t.note)
            D3D9NoteKeptPoint(m_device);
        DrawHud(t);
        Finish();
    }
    // A frame started from the last one's kept calls when the device takes them (false when not:
    // the frame is then made whole); held: whether the calls after the place kept it.
    bool Kept(const Table &t, bool *held = nullptr, const std::function<void()> &first = {})
    {
        EXPECT_EQ(m_device->BeginScene(), D3D_OK);
        if (first)
            first();
        if (!D3D9StartFromKeptPoint(m_device))
        {
            DrawTable();
            D3D9NoteKeptPoint(m_device);
            DrawHud(t);
            Finish();
            return false;
        }
        DrawHud(t);
        const bool holds = D3D9KeptFrameHolds(m_device);
        if (held)
            *held = holds;
        if (!holds)
        {
            DrawTable();
            D3D9NoteKeptPoint(m_device);
            DrawHud(t);
        }
        Finish();
        return true;
    }
    void Finish()
    {
        EXPECT_EQ(m_device->EndScene(), D3D_OK);
        m_device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    std::vector<D3DCOLOR> Picture() { return DX9TestWindowPicture(m_width, m_height); }
    void Expose() { DX9TestExposeWindow(); }
    // The picture the frame makes drawn whole into an exposed window.
    std::vector<D3DCOLOR> PictureMadeWhole(const Table &t)
    {
        Expose();
        Whole(t);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return Picture();
    }
    unsigned KeptCount()
    {
        unsigned n = 0;
        EXPECT_TRUE(D3D9GetKeptFrameCount(m_device, &n));
        return n;
    }
    IDirect3DTexture9 *m_texture = nullptr;
};
} // namespace

TEST_F(KeptFrameTest, AClockSecondStartedFromTheKeptCallsIsTheFrameMadeWhole)
{
    Whole({0});
    Whole({1});
    for (int second = 2; second < 6; second++)
    {
        SCOPED_TRACE(second);
        // The record: the kept frame set aside, the same frame made whole, the two compared.
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
        ASSERT_TRUE(D3D9StartFromKeptPoint(m_device));
        DrawHud({second});
        ASSERT_TRUE(D3D9KeptFrameHolds(m_device));
        ASSERT_TRUE(D3D9SetKeptFrameAside(m_device));
        DrawTable();
        D3D9NoteKeptPoint(m_device);
        DrawHud({second});
        EXPECT_TRUE(D3D9MatchesSetAsideFrame(m_device)) << "the kept frame's record and marks";
        Finish();
        // The picture: a kept frame presented, against the same frame drawn whole.
        bool held = false;
        ASSERT_TRUE(Kept({second + 10}, &held));
        EXPECT_TRUE(held);
        const std::vector<D3DCOLOR> kept = Picture();
        EXPECT_EQ(kept, PictureMadeWhole({second + 10}));
    }
}

TEST_F(KeptFrameTest, AFrameIsMadeWholeWhenWhatTheKeptCallsDependOnChanged)
{
    struct Case
    {
        const char *what;
        std::function<void()> between; // done after the last frame, before the frame's start
        std::function<void()> first;    // done in the frame before it asks for the kept calls
        Table last{1}, now{2};
    };
    IDirect3DTexture9 *spare = nullptr;
    const std::vector<Case> cases = {
        {"the card's texture written since", [&] { FillTexture(0xC0); }, {}},
        {"a texture let go since",
         [&]
         {
             if (m_device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &spare, nullptr) == D3D_OK)
                 spare->Release();
         },
         {}},
        {"a call made in the frame before", {}, [&] { m_device->SetRenderState(D3DRS_ZENABLE, 0); }},
        {"the last frame noted no place", {}, {}, Table{1, false, 0, false}},
        {"the frame starts from another state than the last did", {}, {}, Table{1, false, 12}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        Whole({0});
        Whole(c.last);
        if (c.between)
            c.between();
        const unsigned kept0 = KeptCount();
        EXPECT_FALSE(Kept(c.now, nullptr, c.first)) << "the kept calls are taken";
        EXPECT_EQ(KeptCount(), kept0);
        EXPECT_EQ(Picture(), PictureMadeWhole(c.now));
        FillTexture(0x60);
    }
    // The calls after the place make one more draw than before: the frame is given up and made
    // whole.
    Whole({0});
    Whole({1});
    bool held = true;
    ASSERT_TRUE(Kept(Table{2, true}, &held));
    EXPECT_FALSE(held) << "a frame with one more draw after the place is held";
    EXPECT_EQ(Picture(), PictureMadeWhole(Table{2, true}));
}
