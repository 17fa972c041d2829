#pragma once
// Test helpers of the Direct3D 9 back end: a real device on an OpenGL window under the virtual X
// server, the reporter's messages, and pixels read back from the frame being drawn.

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/pc/EngWindow.h"
#include "platform/win32/Win32Window.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Messages reported since the capture began.
using DX9LogCapture = LogCapture;

// A window of 160 x 120 pixels with a device on it; the back end object works on that device.
class DX9DeviceFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // ARGB of a pixel of the frame being drawn (x, y from the top-left corner).
    D3DCOLOR Pixel(int x, int y);
    void BeginFrame(D3DCOLOR clear = 0xFF000000);
    void EndFrame();
    // World, view and projection all identity: vertices are given in the window's -1 to 1 units.
    void UseIdentityTransforms();
    // Under identity transforms: a quad over the middle half of the window at depth 0.5, its
    // normals facing the viewer (0, 0, -1), with the states as set.
    void DrawQuadWithNormals();

    HWND m_window = nullptr;
    IDirect3D9 *m_d3d = nullptr;
    IDirect3DDevice9 *m_device = nullptr;
    EngDeviceDX9 *m_dx9 = nullptr;
    int m_width = 0, m_height = 0;
    _EngDeviceType m_saved_type = ENG_DEVICE_TYPE_NONE;
    // The samples a pixel a fixture's device draws with (set before SetUp; 0: none). SetUp skips
    // the test when the device cannot have them.
    int m_samples = 0;
};

HWND DX9TestCreateWindow(int width, int height);

// The parameters of a windowed device with a 16-bit depth, as a reset takes them.
D3DPRESENT_PARAMETERS DX9TestWindowedParameters();

// The pixels of the fixture's window as the X server holds them after the last present (opaque
// ARGB, from the top-left corner); all 0xDEADBEEF when they cannot be read.
std::vector<D3DCOLOR> DX9TestWindowPicture(int width, int height);

// Every byte of the texture's first level set to the value.
void DX9TestFillTexture(IDirect3DTexture9 *texture, int value);
// A frame's start in the tests' plain way: no scissor, the viewport the whole window, target
// cleared black and depth to 1, no lighting, no culling.
void DX9TestStartPlainFrame(IDirect3DDevice9 *device, int width, int height);
// The fixture's window told it was exposed (as after another window covered it): the device's
// next frame is drawn whole.
void DX9TestExposeWindow();

// Channel of an ARGB colour.
inline int Red(D3DCOLOR c)
{
    return (c >> 16) & 0xFF;
}
inline int Green(D3DCOLOR c)
{
    return (c >> 8) & 0xFF;
}
inline int Blue(D3DCOLOR c)
{
    return c & 0xFF;
}

// Colours within a small tolerance per channel (software rasterisers round differently).
::testing::AssertionResult ColourNear(D3DCOLOR got, D3DCOLOR want, int tolerance = 3);
