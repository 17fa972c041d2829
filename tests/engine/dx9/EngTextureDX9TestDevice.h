#pragma once
// A real window and 3D device (640 x 480, windowed) for the texture and font tests, made once per
// test suite, with helpers that draw a frame and read its pixels back.

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/graphics/EngDevice.h"
#include "engine/pc/EngWindow.h"
#include "platform/nativeui/NativeUIMessageBox.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace images_test
{

// Draws nothing of its own; a test that must see what a frame drawn in the middle of an operation
// (EngMiscRenderFrameNow) would show sets on_render.
class QuietProgram : public EngProgram
{
public:
    void RenderCB() override
    {
        if (on_render)
            on_render();
    }
    std::function<void()> on_render;
};

inline int NoMessageBox(const char *, const char *, unsigned)
{
    return 1;
}

// The back buffer as 0xAARRGGBB words, rows top first.
struct Frame
{
    int width = 0, height = 0;
    std::vector<EngUInt32> pixels;
    EngUInt32 At(int x, int y) const { return pixels[(size_t)y * width + x]; }
    unsigned Red(int x, int y) const { return (At(x, y) >> 16) & 255; }
    unsigned Green(int x, int y) const { return (At(x, y) >> 8) & 255; }
    unsigned Blue(int x, int y) const { return At(x, y) & 255; }
    // The smallest rectangle holding every pixel whose green is above the threshold; false if none.
    bool LitBox(unsigned threshold, int *left, int *top, int *right, int *bottom) const
    {
        *left = width, *top = height, *right = -1, *bottom = -1;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                if (Green(x, y) > threshold)
                {
                    *left = x < *left ? x : *left;
                    *right = x > *right ? x : *right;
                    *top = y < *top ? y : *top;
                    *bottom = y > *bottom ? y : *bottom;
                }
        return *right >= 0;
    }
};

class DeviceSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        EngTimerInit();
        NativeUISetMessageBoxHandler(NoMessageBox);
        program = new QuietProgram;
        program->SetMainDeviceType(ENG_DEVICE_TYPE_DX9);
        _EngCreateWindowParms parms = {};
        parms.x = parms.y = -1;
        parms.width = 640;
        parms.height = 480;
        parms.bits_per_pixel = 32;
        parms.windowed = 1;
        created = program->CreateMainWindowAndDevice("Images test", "CorvellaImagesTest", &parms) == 1;
    }
    static void TearDownTestSuite()
    {
        if (program)
            program->Close();
        delete program;
        program = nullptr;
        NativeUISetMessageBoxHandler(nullptr);
    }
    void SetUp() override { ASSERT_TRUE(created && eng_dx9_device && eng_device_dx9) << "no 3D device"; }

    // Opens a frame cleared to black.
    static bool BeginFrame()
    {
        if (!eng_current_device || !eng_current_device->BeginRendering())
            return false;
        eng_current_device->SetClearColour(0, 0, 0);
        eng_current_device->ClearScreenAndZBuffer();
        return true;
    }
    // Closes the frame and reads the back buffer.
    static Frame EndFrame()
    {
        Frame f;
        eng_current_device->EndRendering();
        IDirect3DSurface9 *surface = nullptr;
        if (eng_dx9_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface) != D3D_OK || !surface)
            return f;
        D3DSURFACE_DESC desc;
        D3DLOCKED_RECT locked;
        if (surface->GetDesc(&desc) == D3D_OK &&
            surface->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK)
        {
            f.width = (int)desc.Width;
            f.height = (int)desc.Height;
            f.pixels.resize((size_t)f.width * f.height);
            for (int y = 0; y < f.height; y++)
                memcpy(&f.pixels[(size_t)y * f.width], (const char *)locked.pBits + (size_t)y * locked.Pitch,
                       (size_t)f.width * 4);
            surface->UnlockRect();
        }
        surface->Release();
        eng_current_device->SwapBuffers();
        return f;
    }

    static inline QuietProgram *program = nullptr;
    static inline bool created = false;
};

} // namespace images_test
