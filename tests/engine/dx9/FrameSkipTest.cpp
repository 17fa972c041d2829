// The device's frame skip on a real device: a frame the same as the one on the screen is neither
// drawn nor presented; any change of a call, a value, a vertex, a texture's contents or the state
// a frame starts from draws it, and so do an exposed window and a reset; the frame being drawn can
// always be read back, and the getters answer what the calls set.

#include "tests/engine/dx9/DX9TestSupport.h"

#include <SDL.h>

namespace
{
struct Vertex
{
    float x, y, z, rhw;
    D3DCOLOR colour;
};

class FrameSkipTest : public DX9DeviceFixture
{
protected:
    // One frame: a clear and a quad of the colour over the left half, presented.
    void Frame(D3DCOLOR quad, D3DCOLOR clear = 0xFF000000)
    {
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
        DrawQuad(quad, clear);
        ASSERT_EQ(m_device->EndScene(), D3D_OK);
        m_device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    void DrawQuad(D3DCOLOR quad, D3DCOLOR clear)
    {
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0);
        const float w = (float)m_width / 2, h = (float)m_height;
        const Vertex v[4] = {{0, 0, 0, 1, quad}, {w, 0, 0, 1, quad}, {0, h, 0, 1, quad}, {w, h, 0, 1, quad}};
        m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
        m_device->SetRenderState(D3DRS_LIGHTING, 0);
        m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_device->SetRenderState(D3DRS_ZENABLE, 0);
        m_device->SetTexture(0, m_texture);
        m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex));
    }
    // The frames drawn and skipped since the last call.
    void Counts(unsigned *drawn, unsigned *skipped)
    {
        unsigned d = 0, s = 0;
        ASSERT_TRUE(D3D9GetFrameCounts(m_device, &d, &s));
        *drawn = d - m_drawn, *skipped = s - m_skipped;
        m_drawn = d, m_skipped = s;
    }
    void ExpectCounts(unsigned drawn, unsigned skipped, const char *what)
    {
        unsigned d = 0, s = 0;
        Counts(&d, &s);
        EXPECT_EQ(d, drawn) << what;
        EXPECT_EQ(s, skipped) << what;
    }
    void TearDown() override
    {
        if (m_texture)
            m_texture->Release();
        DX9DeviceFixture::TearDown();
    }
    IDirect3DTexture9 *m_texture = nullptr;
    unsigned m_drawn = 0, m_skipped = 0;
};
} // namespace

TEST_F(FrameSkipTest, TheSameFrameIsSkippedAndAnyChangeDrawsAtOnce)
{
    unsigned d, s;
    Counts(&d, &s);
    Frame(0xFF00FF00);
    ExpectCounts(1, 0, "the first frame is drawn");
    // The second starts from the states the first set (another record: the first set its vertex
    // format, the second finds it set), but its draw sees the same states: the same picture.
    Frame(0xFF00FF00);
    ExpectCounts(0, 1, "the second frame's draw sees the states the first one's saw");
    Frame(0xFF00FF00);
    Frame(0xFF00FF00);
    ExpectCounts(0, 2, "the same frame again is skipped");

    Frame(0xFF00FE00);
    ExpectCounts(1, 0, "one vertex colour changed");
    Frame(0xFF00FE00, 0xFF000001);
    ExpectCounts(1, 0, "the clear colour changed");
    Frame(0xFF00FE00, 0xFF000001);
    ExpectCounts(0, 1, "and the same again");

    // The same calls from another starting state: a state left set by the frame before, which
    // the quad is drawn with.
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    Frame(0xFF00FE00, 0xFF000001);
    ExpectCounts(1, 0, "a state set between frames");
    Frame(0xFF00FE00, 0xFF000001);
    ExpectCounts(0, 1, "the next frame starts from that state: its draw is the same");
    Frame(0xFF00FE00, 0xFF000001);
    ExpectCounts(0, 1, "and the one after it from the same state again");
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    Frame(0xFF00FE00, 0xFF000001);
    ExpectCounts(1, 0, "the state set back between frames");
}

TEST_F(FrameSkipTest, ATextureChangedBetweenFramesDrawsTheNextOne)
{
    ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_texture, nullptr), D3D_OK);
    m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    Frame(0xFFFFFFFF);
    Frame(0xFFFFFFFF);
    Frame(0xFFFFFFFF);
    unsigned d, s;
    Counts(&d, &s);
    EXPECT_EQ(s, 2u) << "the second and third frames draw what the first drew";
    D3DLOCKED_RECT lr;
    ASSERT_EQ(m_texture->LockRect(0, &lr, nullptr, 0), D3D_OK);
    std::memset(lr.pBits, 0x80, 4 * 4 * 4);
    m_texture->UnlockRect(0);
    Frame(0xFFFFFFFF);
    ExpectCounts(1, 0, "the texture's contents changed");
    // A texture made anew in the place of the old one is another texture.
    m_texture->Release();
    m_texture = nullptr;
    ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_texture, nullptr), D3D_OK);
    Frame(0xFFFFFFFF);
    ExpectCounts(1, 0, "another texture");
}

TEST_F(FrameSkipTest, AnExposedWindowAndAResetDrawTheSameFrame)
{
    Frame(0xFF0000FF);
    Frame(0xFF0000FF);
    SDL_Window *window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    unsigned d, s;
    Counts(&d, &s);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    Frame(0xFF0000FF);
    ExpectCounts(1, 0, "an exposed window");
    Frame(0xFF0000FF);
    ExpectCounts(0, 1, "after it the same frame is skipped again");
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    D3DPRESENT_PARAMETERS pp = DX9TestWindowedParameters();
    ASSERT_EQ(m_device->Reset(&pp), D3D_OK);
    Frame(0xFF0000FF);
    ExpectCounts(1, 0, "a reset device");
}

TEST_F(FrameSkipTest, TheFrameBeingDrawnCanBeReadAndTheGettersAnswerTheCalls)
{
    Frame(0xFF00FF00);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    DrawQuad(0xFF00FF00, 0xFF000000);
    EXPECT_TRUE(ColourNear(Pixel(10, 10), 0xFF00FF00)) << "the drawing is sent before the read";
    EXPECT_TRUE(ColourNear(Pixel(m_width - 10, 10), 0xFF000000));
    DWORD value = 99;
    m_device->SetRenderState(D3DRS_ALPHAREF, 77);
    ASSERT_EQ(m_device->GetRenderState(D3DRS_ALPHAREF, &value), D3D_OK);
    EXPECT_EQ(value, 77u);
    D3DVIEWPORT9 vp{1, 2, 30, 40, 0, 1}, got{};
    m_device->SetViewport(&vp);
    m_device->GetViewport(&got);
    EXPECT_EQ(got.Width, 30u);
    m_device->EndScene();
    unsigned d, s;
    Counts(&d, &s);
    m_device->Present(nullptr, nullptr, nullptr, nullptr);
    ExpectCounts(1, 0, "a frame that was read is presented");
}
