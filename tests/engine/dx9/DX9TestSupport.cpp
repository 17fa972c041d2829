/*
 * Gives each test a real device in a small window, with the engine's globals pointing at it, and
 * offers helpers to draw and to read pixels back. SetUp builds window, Direct3D object, device and
 * back end object in that order, and TearDown takes them apart from the other end. Pixel reads the
 * back buffer while a frame is being drawn, whereas DX9TestWindowPicture asks the X server what
 * the window shows. The helpers that find the window through SDL need its OpenGL context current
 * on the calling thread.
 */
#include "DX9TestSupport.h"

#include <cstdlib>

static intptr_t TestWindowProc(HWND w, Win32MessageKind m, intptr_t wp, intptr_t lp)
{
    return Win32DefWindowProc(w, m, wp, lp);
}

HWND DX9TestCreateWindow(int width, int height)
{
    static Win32WindowClass cls = {"DX9Test", &TestWindowProc, false};
    Win32RegisterClass(&cls);
    Win32Rect r{0, 0, width, height};
    // Grows the rectangle by the window's frame so that the drawing area gets the size asked for.
    // Left and top can turn negative, hence the differences below.
    Win32AdjustWindowRect(&r, W32_STYLE_OVERLAPPED);
    return Win32CreateWindow("DX9Test", "DX9 test", W32_STYLE_OVERLAPPED, 0, 0, r.right - r.left,
                             r.bottom - r.top);
}

void DX9DeviceFixture::SetUp()
{
    // Saved before anything can fail: GoogleTest runs TearDown even after a failed or skipped
    // SetUp, and TearDown writes this value back.
    m_saved_type = eng_main_device_type;
    eng_main_device_type = ENG_DEVICE_TYPE_DX9;
    m_window = DX9TestCreateWindow(160, 120);
    ASSERT_NE(m_window, nullptr);
    m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(m_d3d, nullptr);
    // The back buffer size stays 0, which for a windowed device means the window's own drawing
    // area; CreateDevice writes the real size back, and m_width and m_height are read from it.
    D3DPRESENT_PARAMETERS pp{};
    pp.Windowed = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.EnableAutoDepthStencil = 1;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    pp.hDeviceWindow = m_window;
    pp.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(m_samples);
    if (m_samples && m_d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 1,
                                                       pp.MultiSampleType, nullptr) != D3D_OK)
        GTEST_SKIP() << "OpenGL offers no " << m_samples << " samples a pixel";
    ASSERT_EQ(
        m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, m_window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &m_device),
        D3D_OK);
    ASSERT_EQ(static_cast<int>(pp.MultiSampleType), m_samples);
    m_width = pp.BackBufferWidth;
    m_height = pp.BackBufferHeight;
    EngWindow::SetScreenSize(1, m_width, m_height, 32, 0);
    eng_dx9_device = m_device;
    m_dx9 = new EngDeviceDX9(nullptr);
    eng_device_dx9 = m_dx9;
    m_dx9->SetupRenderStates();
    m_dx9->SetViewportFullScreen();
}

void DX9DeviceFixture::TearDown()
{
    // Null when SetUp stopped early. The device goes first, with this object, because it depends
    // on both the Direct3D object and the window released below.
    if (m_dx9)
    {
        // The object releases the device it was given.
        delete m_dx9;
        eng_device_dx9 = nullptr;
        m_device = nullptr;
    }
    eng_dx9_device = nullptr;
    if (m_d3d)
        m_d3d->Release();
    if (m_window)
        Win32DestroyWindow(m_window);
    eng_main_device_type = m_saved_type;
}

void DX9DeviceFixture::UseIdentityTransforms()
{
    D3DMATRIX identity{};
    identity._11 = identity._22 = identity._33 = identity._44 = 1;
    m_device->SetTransform(D3DTS_WORLD, &identity);
    m_device->SetTransform(D3DTS_VIEW, &identity);
    m_device->SetTransform(D3DTS_PROJECTION, &identity);
}

// Corners at -0.5 and 0.5 cover x 40 to 120 and y 30 to 90 of a 160 x 120 window. The strip winds
// counter-clockwise on screen, which Direct3D culls by default, so callers set D3DCULL_NONE first.
// The vertices carry no colour.
void DX9DeviceFixture::DrawQuadWithNormals()
{
    struct NormalVertex
    {
        float x, y, z, nx, ny, nz;
    };
    const NormalVertex v[4] = {{-0.5f, -0.5f, 0.5f, 0, 0, -1},
                               {0.5f, -0.5f, 0.5f, 0, 0, -1},
                               {-0.5f, 0.5f, 0.5f, 0, 0, -1},
                               {0.5f, 0.5f, 0.5f, 0, 0, -1}};
    m_device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
    m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(NormalVertex));
}

void DX9DeviceFixture::BeginFrame(D3DCOLOR clear)
{
    ASSERT_TRUE(m_dx9->BeginRendering());
    m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0);
}

void DX9DeviceFixture::EndFrame()
{
    m_dx9->EndRendering();
}

// Locks a single pixel, so pBits points straight at it. Without a back buffer the result is
// 0xDEADBEEF; after a failed lock it is 0xFFADBEEF, because the alpha is forced to opaque at the
// end.
D3DCOLOR DX9DeviceFixture::Pixel(int x, int y)
{
    IDirect3DSurface9 *bb = nullptr;
    if (m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &bb) != D3D_OK)
        return 0xDEADBEEF;
    D3DLOCKED_RECT lr;
    D3DCOLOR c = 0xDEADBEEF;
    RECT r{x, y, x + 1, y + 1};
    if (bb->LockRect(&lr, &r, D3DLOCK_READONLY) == D3D_OK)
    {
        std::memcpy(&c, lr.pBits, 4);
        bb->UnlockRect();
    }
    bb->Release();
    return c | 0xFF000000;
}

::testing::AssertionResult ColourNear(D3DCOLOR got, D3DCOLOR want, int tolerance)
{
    // The worst channel decides and alpha is not compared: 0x8F2030 against 0x902030 differs by 1.
    int d = std::max({std::abs(Red(got) - Red(want)), std::abs(Green(got) - Green(want)),
                      std::abs(Blue(got) - Blue(want))});
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    char text[96];
    std::snprintf(text, sizeof(text), "got 0x%08X, want 0x%08X", got, want);
    return ::testing::AssertionFailure() << text;
}

// Last in the file: X11's headers define macros that would clash with names above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

std::vector<D3DCOLOR> DX9TestWindowPicture(int width, int height)
{
    std::vector<D3DCOLOR> out(static_cast<size_t>(width) * height, 0xDEADBEEF);
    SDL_SysWMinfo info;
    // SDL fills the structure in only if it carries the version the caller was built with.
    SDL_VERSION(&info.version);
    SDL_Window *window = SDL_GL_GetCurrentWindow();
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return out;
    Display *display = info.info.x11.display;
    // Waits until the server has handled the requests sent so far, so the picture includes them.
    XSync(display, False);
    XImage *image = XGetImage(display, info.info.x11.window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return out;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            out[static_cast<size_t>(y) * width + x] =
                static_cast<D3DCOLOR>(XGetPixel(image, x, y) & 0xFFFFFF) | 0xFF000000;
    XDestroyImage(image);
    return out;
}

// Size and back buffer format stay 0, so a windowed device takes the window's size and the
// desktop's format.
D3DPRESENT_PARAMETERS DX9TestWindowedParameters()
{
    D3DPRESENT_PARAMETERS pp{};
    pp.Windowed = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.EnableAutoDepthStencil = 1;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    return pp;
}

void DX9TestStartPlainFrame(IDirect3DDevice9 *device, int width, int height)
{
    // Scissor and viewport come before the clear, since Direct3D clears only inside them.
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
    const D3DVIEWPORT9 whole{0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0.0f, 1.0f};
    device->SetViewport(&whole);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

void DX9TestFillTexture(IDirect3DTexture9 *texture, int value)
{
    D3DSURFACE_DESC desc{};
    D3DLOCKED_RECT lr;
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    ASSERT_EQ(texture->LockRect(0, &lr, nullptr, 0), D3D_OK);
    // Row by row, because Pitch may exceed the bytes of a row. Four bytes a texel: the texture
    // must have a 32-bit format.
    for (UINT y = 0; y < desc.Height; y++)
        std::memset(static_cast<uint8_t *>(lr.pBits) + static_cast<size_t>(y) * lr.Pitch, value,
                    static_cast<size_t>(desc.Width) * 4);
    texture->UnlockRect(0);
}

void DX9TestExposeWindow()
{
    SDL_Window *window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    // The event is only queued here; it takes effect when the queue is next read.
    SDL_PushEvent(&e);
    SDL_PumpEvents();
}
