// Anti-aliasing on the real device: the multisample types offered are the sample counts OpenGL
// draws with, a device made with one of them draws with it (edges blend into the background),
// and the display-mode list offers exactly those choices.

#include "tests/engine/dx9/DX9TestSupport.h"

#include "engine/core/EngResModes.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The layout must match D3DFVF_XYZRHW | D3DFVF_DIFFUSE, four floats and then the packed colour,
// because sizeof(Vertex) is passed as the stride. Positions are already in window pixels, so no
// transform applies.
struct Vertex
{
    float x, y, z, rhw;
    D3DCOLOR colour;
};

// Each test gets a Direct3D object of its own and makes its own windows and devices. What is
// global, the engine's device type and the sample counts set for testing, is put back in TearDown
// so that later tests don't see it.
class MultisampleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the assertion below can fail: googletest runs TearDown even after a fatal
        // failure in SetUp, and TearDown writes this value back.
        m_saved_type = eng_main_device_type;
        eng_main_device_type = ENG_DEVICE_TYPE_DX9;
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(m_d3d, nullptr);
    }
    void TearDown() override
    {
        D3D9SetMultisampleCountsForTesting(nullptr, 0);
        if (m_d3d)
            m_d3d->Release();
        eng_main_device_type = m_saved_type;
    }

    // Asks for each type from 2 to 16. The numeric value of a D3DMULTISAMPLE_n_SAMPLES type is n,
    // so the loop counter casts straight to the type and the result reads as sample counts, in
    // rising order. 0 (none) and 1 (non-maskable) are left out.
    std::vector<int> Offered()
    {
        std::vector<int> out;
        for (int t = 2; t <= 16; t++)
        {
            DWORD levels = 0;
            if (m_d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 1,
                                                  static_cast<D3DMULTISAMPLE_TYPE>(t), &levels) == D3D_OK)
            {
                // One quality level means that only quality 0 is valid, which is what the zeroed
                // parameters in MakeDevice ask for.
                EXPECT_EQ(levels, 1u);
                out.push_back(t);
            }
        }
        return out;
    }

    // On success the caller owns the device and must release it. The parameters stay with the
    // caller too, since the test reads back the multisample type after creation.
    HRESULT MakeDevice(HWND window, int samples, IDirect3DDevice9 **device, D3DPRESENT_PARAMETERS *pp)
    {
        *pp = {};
        pp->Windowed = 1;
        // Direct3D 9 allows a multisampled swap chain only with the discard swap effect.
        pp->SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp->BackBufferFormat = D3DFMT_X8R8G8B8;
        pp->EnableAutoDepthStencil = 1;
        pp->AutoDepthStencilFormat = D3DFMT_D16;
        pp->PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        pp->hDeviceWindow = window;
        pp->MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(samples);
        return m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, pp,
                                   device);
    }

    // A white triangle with a slanted edge on black; the count of pixels that are neither.
    static int BlendedEdgePixels(IDirect3DDevice9 *device)
    {
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        // No edge is horizontal or vertical, so each one cuts through pixels and leaves them
        // partly covered when there are several samples.
        const Vertex v[3] = {
            {10, 10, 0, 1, 0xFFFFFFFF}, {150, 30, 0, 1, 0xFFFFFFFF}, {20, 110, 0, 1, 0xFFFFFFFF}};
        device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
        device->SetRenderState(D3DRS_LIGHTING, 0);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ZENABLE, 0);
        device->SetTexture(0, nullptr);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(Vertex));
        device->EndScene();
        IDirect3DSurface9 *bb = nullptr;
        // Stays -1 when the back buffer can't be read, which fails both the "more than 40" and the
        // "exactly 0" expectation instead of passing as an unblended picture.
        int blended = -1;
        D3DLOCKED_RECT locked;
        if (device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &bb) == D3D_OK &&
            bb->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK)
        {
            blended = 0;
            // The bounds are the size of the window the test makes, 160 by 120.
            for (int y = 0; y < 120; y++)
                for (int x = 0; x < 160; x++)
                {
                    const int g = Green(reinterpret_cast<D3DCOLOR *>(static_cast<uint8_t *>(locked.pBits) +
                                                                     y * locked.Pitch)[x]);
                    // White on black makes green a measure of coverage: one sample of two gives
                    // about 128, one of four about 64. The margins at both ends keep near-black
                    // and near-white pixels out of the count.
                    blended += g > 16 && g < 240;
                }
            bb->UnlockRect();
        }
        if (bb)
            bb->Release();
        return blended;
    }

    IDirect3D9 *m_d3d = nullptr;
    _EngDeviceType m_saved_type = ENG_DEVICE_TYPE_NONE;
};

TEST_F(MultisampleTest, ADeviceWithAnOfferedCountDrawsBlendedEdgesAndOthersAreRefused)
{
    std::vector<int> counts = Offered();
    RecordProperty("offered", ::testing::PrintToString(counts));
    // Adds the device without multisampling as the first run, the one that must show no blended
    // pixel.
    counts.insert(counts.begin(), 0);
    HWND window = DX9TestCreateWindow(160, 120);
    ASSERT_NE(window, nullptr);
    for (int samples : counts)
    {
        IDirect3DDevice9 *device = nullptr;
        D3DPRESENT_PARAMETERS pp;
        ASSERT_EQ(MakeDevice(window, samples, &device, &pp), D3D_OK) << samples;
        EXPECT_EQ((int)pp.MultiSampleType, samples);
        const int blended = BlendedEdgePixels(device);
        if (samples)
            EXPECT_GT(blended, 40) << samples << " samples: the edge must blend";
        else
            EXPECT_EQ(blended, 0) << "one sample: every pixel is the triangle's or the background's";
        // The frame presented and drawn again looks the same.
        device->Present(nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(BlendedEdgePixels(device), blended) << samples;
        device->Release();
    }
    // A count OpenGL does not draw with is refused.
    int missing = 2;
    // Finds the lowest count not offered: with 0, 2, 4 and 8 in the list it stops at 3. If all of
    // 2 to 16 were offered it would end at 17, which the assertion below stops.
    while (missing <= 16 && std::find(counts.begin(), counts.end(), missing) != counts.end())
        missing++;
    ASSERT_LE(missing, 16);
    DWORD levels = 0;
    EXPECT_EQ(m_d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 1,
                                                static_cast<D3DMULTISAMPLE_TYPE>(missing), &levels),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(m_d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 1,
                                                D3DMULTISAMPLE_NONMASKABLE, &levels),
              D3DERR_NOTAVAILABLE);
    IDirect3DDevice9 *device = nullptr;
    D3DPRESENT_PARAMETERS pp;
    EXPECT_EQ(MakeDevice(window, missing, &device, &pp), D3DERR_NOTAVAILABLE);
    Win32DestroyWindow(window);
}

TEST_F(MultisampleTest, TheModeListOffersNoneAndEachCountOfTheDesktop)
{
    struct Case
    {
        std::vector<int> counts;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {{}, {""}},
        {{4}, {"", "4x4"}},
        {{2, 4, 8}, {"", "2x2", "4x4", "8x8"}},
    };
    for (const Case &c : cases)
    {
        static const int none = 0;
        // An empty list is passed as a non-null pointer with a count of 0, because data() of an
        // empty vector may be null and TearDown uses null to end the override.
        D3D9SetMultisampleCountsForTesting(c.counts.empty() ? &none : c.counts.data(), (int)c.counts.size());
        EngResModes modes;
        ASSERT_TRUE(modes.IsSetup());
        _EngResMode *windowed = modes.GetWindowedMode();
        ASSERT_EQ(modes.GetNumAAEntriesForMode(windowed), (int)c.texts.size());
        for (size_t i = 0; i < c.texts.size(); i++)
        {
            // Entry 0 is no anti-aliasing, so the counts are shifted by one: with {2, 4, 8}, entry
            // 2 has type 4 and the text "4x4".
            EXPECT_EQ(windowed->aa[i].type, i ? c.counts[i - 1] : 0);
            EXPECT_EQ(modes.GetAAEntryForModeAsString(windowed, (int)i), c.texts[i]);
        }
        // A window made again keeps an offered choice and drops one the desktop lacks.
        for (int wanted : {0, 2, 4, 16})
        {
            // aa goes in as the wanted count and comes out as the granted one. With {4}, 4 stays 4
            // while 2 and 16 become 0.
            int w = 0, h = 0, bpp = 0, aa = wanted;
            ASSERT_TRUE(modes.GetWindowedModeDetails(&w, &h, &bpp, &aa));
            const bool offered = std::find(c.counts.begin(), c.counts.end(), wanted) != c.counts.end();
            EXPECT_EQ(aa, offered ? wanted : 0) << wanted;
        }
    }
}

} // namespace

// Asked before any device, the levels come from the context that the device made next on the
// game's window draws with: that context is made on the window for the question and the device
// takes it, and no other window is made. Run in a process of its own, as the levels are asked
// once a process.
TEST(SampleLevelsTest, AskedBeforeTheDeviceTheyAreTheContextTheDeviceDrawsWith)
{
    // The threadsafe style starts the test program afresh for the child, where a plain fork would
    // inherit what earlier tests had already asked and made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each way to fail has its own exit code, so a failed run tells which step broke.
    auto run = []
    {
        eng_main_device_type = ENG_DEVICE_TYPE_DX9;
        HWND window = DX9TestCreateWindow(160, 120);
        SDL_Window *sdl = window ? Win32WindowGetSDLWindow(window) : nullptr;
        IDirect3D9 *d3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (!sdl || !d3d)
            return 2;
        const Uint32 last_id = SDL_GetWindowID(sdl);
        // With no context current, one found after the question must have been made current by it.
        SDL_GL_MakeCurrent(nullptr, nullptr);
        // The answer is ignored, as two samples may not be offered; only the context the question
        // leaves current matters.
        d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 1, D3DMULTISAMPLE_2_SAMPLES,
                                        nullptr);
        SDL_GLContext asked = SDL_GL_GetCurrentContext();
        if (!asked || SDL_GL_GetCurrentWindow() != sdl)
            return 3;
        // SDL numbers windows as they are made: the next one shows whether one was made between.
        HWND next = DX9TestCreateWindow(32, 32);
        SDL_Window *next_sdl = next ? Win32WindowGetSDLWindow(next) : nullptr;
        if (!next_sdl || SDL_GetWindowID(next_sdl) != last_id + 1)
            return 4;
        Win32DestroyWindow(next);
        // Makes the asked context current again on the first window, whatever making and
        // destroying the second one did.
        SDL_GL_MakeCurrent(sdl, asked);
        D3DPRESENT_PARAMETERS pp{};
        pp.Windowed = 1;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.hDeviceWindow = window;
        IDirect3DDevice9 *device = nullptr;
        if (d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device) !=
            D3D_OK)
            return 5;
        // Compared before the release, while the device still holds its context.
        const bool same = SDL_GL_GetCurrentContext() == asked;
        device->Release();
        d3d->Release();
        return same ? 0 : 6;
    };
    EXPECT_EXIT(std::_Exit(run()), ::testing::ExitedWithCode(0), "");
}
