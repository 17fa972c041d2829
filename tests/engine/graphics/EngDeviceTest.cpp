/*
 * Exercises the graphics device front in two settings: without a Direct3D 9 device, where calls
 * answer false, zero or null, and on a real device opened through the main window. The fixture
 * hands the window a table of device calls, and a small program supplies one green quad. That
 * program's callbacks count in globals how often its objects are made and destroyed, and the tests
 * compare those counts after pumping messages. Opening the window comes first in every fixture
 * test. A drawn frame then shows whether device and objects really work after a loss, a minimise
 * or a mode change.
 */
#include "engine/graphics/EngDevice.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/dx9/EngResModesDX9.h"
#include "engine/dx9/EngVertexBufferDX9.h"
#include "engine/graphics/EngTexture.h"
#include "engine/pc/EngWindow.h"
#include "engine/pc/EngWindowDevice.h"
#include "platform/nativeui/NativeUIMessageBox.h"
#include "platform/win32/Win32Window.h"
#include "tests/support/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

// --- Without a Direct3D 9 device every operation is neutral ---

TEST(EngDeviceFront, DoesNothingWithoutTheDirect3D9Type)
{
    // The device type is a global that outlives the test, so it is put back on the last line. The
    // checks in between are EXPECTs, which carry on after a failure and still reach it.
    _EngDeviceType saved = eng_main_device_type;
    eng_main_device_type = ENG_DEVICE_TYPE_NONE;
    EngDevice device(nullptr);
    EXPECT_FALSE(device.Create(true, 640, 480, 32, 0));
    EXPECT_EQ(eng_device_dx9, nullptr);
    EXPECT_EQ(eng_current_device, nullptr);
    EXPECT_FALSE(device.BeginRendering());
    EXPECT_FALSE(device.BeginRenderingIfNotAlready());
    EXPECT_FALSE(device.IsLightingOn());
    EXPECT_FALSE(device.TurnOffLightingIfOn());
    EXPECT_FALSE(device.SaveOrRestoreBlendingState(true));
    EXPECT_FALSE(device.PrepareFor2DIfNeeded(true));
    EXPECT_FALSE(device.RestoreAfter2DIfNeeded());
    EXPECT_EQ(device.GetPerspectiveAspect(), 0.0f);
    EXPECT_EQ(device.GetViewportStructPointer(), nullptr);
    _EngDeviceViewport vp;
    EXPECT_EQ(device.GetViewportStruct(&vp), nullptr);
    // Both start at 5 rather than 0, so a refused conversion that cleared its outputs would be
    // noticed.
    float x = 5, y = 5;
    EXPECT_FALSE(device.Convert2DPointTo3D(1, 1, 0, &x, &y));
    EXPECT_EQ(x, 5.0f);
    // These calls return nothing to check; the test only asks that they come back without a
    // device.
    device.SetClearColour(1, 1, 1);
    device.EnableBlendingType(0);
    device.TurnOnCrop(0, 0, 10, 10);
    device.SwapBuffers();
    eng_main_device_type = saved;
}

TEST(EngDeviceFront, ViewportRecordHelpers)
{
    EXPECT_EQ(EngDeviceViewportInit(nullptr), nullptr);
    _EngDeviceViewport vp;
    ASSERT_EQ(EngDeviceViewportInit(&vp), &vp);
    EXPECT_EQ(vp.width, 99);
    EXPECT_EQ(vp.height, 99);
    EXPECT_EQ(vp.max_z, 1.0f);
    EngWindow::SetScreenSize(1, 1280, 960, 32, 0);
    // On a 1280 x 960 screen the values are doubled: 10, 20 become 20, 40 and the height 50
    // becomes 100. The width 100.3 gives 200.6 and is expected as 201, so it is not simply cut
    // off.
    EngDeviceViewportSetRatioed(&vp, 10, 20, 100.3f, 50);
    EXPECT_EQ(vp.x, 20);
    EXPECT_EQ(vp.y, 40);
    EXPECT_EQ(vp.width, 201);
    EXPECT_EQ(vp.height, 100);
    EXPECT_EQ(vp.min_z, 0.0f);
}

// --- The device front on a real device, through the main window ---

int g_created = 0, g_destroyed = 0;
// Whether the device itself was gone once the objects were destroyed.
bool g_device_released = false;
// Owned by the program's callbacks: set on creation, deleted and nulled on destruction. It is null
// while the device is away.
EngVertexBufferDX9 *g_quad = nullptr;

// A program whose only graphics object is a green quad over the left half of the screen.
class QuadProgram : public EngProgram
{
public:
    char CreateGraphicsObjectsCB() override
    {
        // Counted before anything can fail, so the number is of calls, not of successes.
        g_created++;
        g_quad = new EngVertexBufferDX9("quad");
        if (!g_quad->CreateWithDXTexture(EVBT_POS_COL_2D, nullptr))
            return false;
        // The right edge follows the screen width at the time of creation: 159 for a width of 320.
        // After a size change the quad is right only if it has been made anew.
        g_quad->SetPositions(0, 0, eng_main_screen_width / 2.0f - 1,
                             static_cast<float>(eng_main_screen_height));
        g_quad->SetColour(0, 1, 0, 1);
        return true;
    }
    void DestroyGraphicsObjectsCB() override
    {
        g_destroyed++;
        delete g_quad;
        g_quad = nullptr;
    }
    // Tells whether the device pointer was already null when this callback ran, so it records the
    // order of the teardown: objects first, then the device, then this call.
    void PostDestroyGraphicsObjectsCB() override { g_device_released = eng_dx9_device == nullptr; }
};

// The window's device calls, bound to the real device front.
const _EngWindowDeviceOps kRealOps = {
    [](EngWindow *w) { return new EngDevice(w); },
    [](EngDevice *d) { delete d; },
    [](EngDevice *d, char windowed, int w, int h, int bpp, int aa) -> char
    { return d->Create(windowed, w, h, bpp, aa); },
    [](EngDevice *d) -> char { return d->IsCreated(); },
    [](EngDevice *d) { d->Destroy(); },
    [](EngDevice *d) { d->ScreenSizeChanged(); },
    [](EngDevice *d) { d->WindowResized(); },
    [](EngDevice *d)
    {
        // The table is filled by position, so its entries must stay in the order of the struct's
        // fields. Here the colour is set before the clear that uses it.
        d->SetClearColour(0.2f, 0.4f, 0.3f);
        d->ClearScreenAndZBuffer();
    },
    [](EngDevice *d)
    {
        d->SyncWithGPU();
        d->SwapBuffers();
    },
    [](EngDevice *d) { d->SwapBuffers(); },
    [](EngDevice *, _EngWindowTextureCursor *) {},
    [](EngDevice *d, float x, float y, float w, float h) { d->TurnOnCrop(x, y, w, h); },
};

// Answers 1 at once, so a message box raised during a test does not wait for a user.
int NoMessageBox(const char *, const char *, unsigned)
{
    return 1;
}

// Each test gets its own program, but the window is only made by Open, so that a test can choose
// windowed or full screen and the size.
class DeviceLossTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved_type = eng_main_device_type;
        EngTimerInit();
        // The counters are shared by all tests of the fixture. Without the reset an expected count
        // such as 2 would include objects made by an earlier test.
        g_created = g_destroyed = 0;
        g_device_released = false;
        EngWindowDeviceSetOps(&kRealOps);
        EngResModesSetBackEnd(EngResModesGetDX9BackEnd());
        NativeUISetMessageBoxHandler(NoMessageBox);
        SDL_DisplayMode desktop{};
        // SDL can report the desktop mode only once its video subsystem is running. The
        // full-screen tests open at this size.
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GetDesktopDisplayMode(0, &desktop);
        m_screen_w = desktop.w;
        m_screen_h = desktop.h;
        program = new QuadProgram;
        std::memset(&parms, 0, sizeof(parms));
    }
    void TearDown() override
    {
        // Close destroys the graphics objects, the device and the window.
        program->Close();
        delete program;
        program = nullptr;
        // Messages still queued for the closed window are drained, so that the next test's Pump
        // does not receive them.
        Win32Msg msg;
        while (Win32PeekMessage(&msg, true))
        {
        }
        // The device calls are taken away only after the program has closed, because closing
        // destroys the device through them.
        EngWindowDeviceSetOps(nullptr);
        EngResModesSetBackEnd(nullptr);
        NativeUISetMessageBoxHandler(nullptr);
        // The program set the device type; later tests of this executable start without one.
        eng_main_device_type = m_saved_type;
    }
    bool Open(bool windowed, int w, int h)
    {
        parms.x = parms.y = -1;
        parms.width = w;
        parms.height = h;
        parms.bits_per_pixel = 32;
        parms.windowed = windowed;
        // The result is kept before pumping, and the pump lets the events caused by opening be
        // handled before the test goes on.
        bool ok = program->CreateMainWindowAndDevice("Device test", "CorvellaDeviceTest", &parms) == 1;
        Pump();
        return ok;
    }
    void Pump()
    {
        // A fixed number of rounds gives messages posted by other messages their turn, and still
        // ends if handling keeps posting more.
        for (int i = 0; i < 50; i++)
            program->PumpMessages();
    }
    void Push(Uint8 window_event)
    {
        // Only queues the event; nothing reacts until Pump runs. The window id ties it to the main
        // window, and SDL copies the event, so a local one is enough.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = window_event;
        e.window.windowID =
            SDL_GetWindowID(Win32WindowGetSDLWindow(program->GetMainWindow()->GetWindowHandle_PC()));
        SDL_PushEvent(&e);
    }
    // Draws one frame and reads two pixels: left half green, right half the clear colour.
    void ExpectFrameDrawn()
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(eng_current_device, nullptr);
        ASSERT_TRUE(eng_current_device->BeginRendering());
        eng_current_device->SetClearColour(0, 0, 1);
        eng_current_device->ClearScreenAndZBuffer();
        ASSERT_NE(g_quad, nullptr);
        g_quad->Draw();
        // The back buffer is read before SwapBuffers, since its contents need not survive a
        // present.
        IDirect3DSurface9 *bb = nullptr;
        ASSERT_EQ(eng_dx9_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &bb), D3D_OK);
        D3DLOCKED_RECT lr;
        ASSERT_EQ(bb->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
        auto pixel = [&](int x, int y)
        {
            // Rows are Pitch bytes apart, which may be more than the width times 4. The mask drops
            // the top byte, so only red, green and blue are compared. In a 320 x 240 window the
            // two samples are at (80, 120) and (240, 120).
            D3DCOLOR c;
            std::memcpy(&c, static_cast<BYTE *>(lr.pBits) + y * lr.Pitch + x * 4, 4);
            return c & 0xFFFFFF;
        };
        EXPECT_EQ(pixel(eng_main_screen_width / 4, eng_main_screen_height / 2), 0x00FF00u);
        EXPECT_EQ(pixel(eng_main_screen_width * 3 / 4, eng_main_screen_height / 2), 0x0000FFu);
        bb->UnlockRect();
        bb->Release();
        eng_current_device->EndRendering();
        eng_current_device->SwapBuffers();
    }

    QuadProgram *program = nullptr;
    _EngCreateWindowParms parms;
    int m_screen_w = 0, m_screen_h = 0;
    _EngDeviceType m_saved_type = ENG_DEVICE_TYPE_NONE;
};

TEST_F(DeviceLossTest, WindowedDeviceDrawsAndTakesTheWindowsSize)
{
    ASSERT_TRUE(Open(true, 320, 240));
    EXPECT_EQ(g_created, 1);
    EXPECT_EQ(eng_main_screen_width, 320);
    EXPECT_EQ(eng_main_screen_height, 240);
    ExpectFrameDrawn();
}

TEST_F(DeviceLossTest, MinimisingInFullScreenReleasesAndRecreatesEverything)
{
    ASSERT_TRUE(Open(false, m_screen_w, m_screen_h));
    ExpectFrameDrawn();
    Push(SDL_WINDOWEVENT_MINIMIZED);
    // All three events wait in the queue until Pump, so the counts below cover the whole round
    // trip: one creation at opening, one destruction and one more creation.
    Push(SDL_WINDOWEVENT_RESTORED);
    Push(SDL_WINDOWEVENT_FOCUS_GAINED);
    Pump();
    // Objects and device went with the minimise and came back with the activation.
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_TRUE(g_device_released);
    EXPECT_EQ(g_created, 2);
    ExpectFrameDrawn();
}

TEST_F(DeviceLossTest, LeavingFullScreenLosesTheDeviceUntilItIsMadeAgain)
{
    ASSERT_TRUE(Open(false, m_screen_w, m_screen_h));
    ExpectFrameDrawn();
    // Something outside the program takes full screen away: the next present finds the device lost.
    SDL_SetWindowFullscreen(Win32WindowGetSDLWindow(program->GetMainWindow()->GetWindowHandle_PC()), 0);
    // Cleared so that the warning found next can only come from this swap.
    DebugClearLogs(0);
    eng_current_device->SwapBuffers();
    EXPECT_TRUE(LogHas("Warning: Device Lost..."));
    // The wait is counted from the first failed present. A second one must not move the time, or
    // repeated swaps would keep putting off the re-creation.
    double lost_at = eng_device_dx9->GetLossTime();
    eng_current_device->SwapBuffers();
    EXPECT_EQ(eng_device_dx9->GetLossTime(), lost_at);
    // Not before five seconds, and then exactly once.
    eng_main_current_time = lost_at + 4.0;
    // The clock is set by hand instead of waiting: 4.0 seconds after the loss is too early, 5.5 is
    // past the limit.
    EXPECT_FALSE(eng_current_device->BeginRendering());
    EXPECT_FALSE(LogHas("Re-creating device that was lost."));
    eng_main_current_time = lost_at + 5.5;
    EXPECT_FALSE(eng_current_device->BeginRendering());
    EXPECT_TRUE(LogHas("Re-creating device that was lost."));
    // BeginRendering has only asked for the re-creation and still answers false. The old objects
    // live until PumpMessages carries it out, so callers must skip the frame and keep pumping.
    EXPECT_EQ(g_destroyed, 0);
    program->PumpMessages();
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_TRUE(g_device_released);
    EXPECT_EQ(g_created, 2);
    ExpectFrameDrawn();
}

TEST_F(DeviceLossTest, FullScreenToggleRecreatesEveryObject)
{
    ASSERT_TRUE(Open(true, 320, 240));
    ASSERT_TRUE(program->GetMainWindow()->ToggleFullscreenMode());
    Pump();
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(g_created, 2);
    EXPECT_FALSE(eng_main_windowed);
    // This also shows that the quad was remade for the new size: on a screen 1920 wide the left
    // sample is at 480, far outside a quad that still ended at 159.
    ExpectFrameDrawn();
    ASSERT_TRUE(program->GetMainWindow()->ToggleFullscreenMode());
    Pump();
    EXPECT_EQ(g_created, 3);
    EXPECT_TRUE(eng_main_windowed);
    ExpectFrameDrawn();
}

TEST_F(DeviceLossTest, TextureCursorIsLoadedWithTheDevice)
{
    ASSERT_TRUE(Open(true, 320, 240));
    EngWindow *w = program->GetMainWindow();
    // A picture that cannot be read switches the texture cursor off.
    ASSERT_TRUE(w->SetupTextureCursor_PC("no such cursor.bmp", 1, 0, 32, 32, 0, 4, 8));
    DebugClearLogs(0);
    // Setting up the cursor only notes the file; it is read while the device is made. A bad
    // picture is logged and does not make the re-creation fail.
    ASSERT_TRUE(w->RecreateDevice());
    EXPECT_TRUE(LogHas("Could not create texture cursor <no such cursor.bmp>"));
    EXPECT_FALSE(w->GetTextureCursor()->active);
    EXPECT_EQ(w->GetTextureCursor()->texture, nullptr);

    // A real picture: sizes in pixels from the virtual values (320 / 640 = half a pixel a unit).
    std::string file = ::testing::TempDir() + "cursor.bmp";
    SDL_Surface *bmp = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(bmp, nullptr);
    SDL_FillRect(bmp, nullptr, 0xFFFF0000);
    ASSERT_EQ(SDL_SaveBMP(bmp, file.c_str()), 0);
    SDL_FreeSurface(bmp);
    ASSERT_TRUE(w->SetupTextureCursor_PC(file.c_str(), 1, 0, 32, 32, 0, 4, 8));
    ASSERT_TRUE(w->RecreateDevice());
    _EngWindowTextureCursor *c = w->GetTextureCursor();
    EXPECT_TRUE(c->active);
    ASSERT_NE(c->texture, nullptr);
    EXPECT_TRUE(c->texture->IsOk());
    // The size comes from the virtual 32 x 32, not from the 8 x 8 picture: 32 x 320 / 640 = 16.
    // The hot spot 4, 8 becomes 2, 4 in the same way.
    EXPECT_EQ(c->pixel_width, 16);
    EXPECT_EQ(c->pixel_height, 16);
    EXPECT_EQ(c->pixel_hot_x, 2);
    EXPECT_EQ(c->pixel_hot_y, 4);
    std::remove(file.c_str());
}

TEST_F(DeviceLossTest, ViewportInPixelsFollowsTheWindowsClientArea)
{
    ASSERT_TRUE(Open(true, 320, 240));
    // The screen size says 640 x 480 while the client area is 320 x 240 (a resize is pending).
    EngWindow::SetScreenSize(1, 640, 480, 32, 0);
    eng_device_dx9->SetViewportToSize(0, 0, 640, 480);
    D3DVIEWPORT9 vp{};
    ASSERT_EQ(eng_dx9_device->GetViewport(&vp), D3D_OK);
    EXPECT_EQ(vp.Width, 320u);
    EXPECT_EQ(vp.Height, 240u);
    // A viewport of 320 x 240 fills the client area, yet does not count as full screen while the
    // screen size says 640 x 480.
    EXPECT_FALSE(eng_device_dx9->IsViewportFullScreen());
}

TEST_F(DeviceLossTest, AspectForTheScreenIsRaisedToTheDesktopRatio)
{
    ASSERT_TRUE(Open(true, 320, 240));
    struct Case
    {
        int w, h;
        float aspect;
    };
    // aspect / 1.28 x the screen's ratio, the ratio raised to at least 1.28: 1024 x 768 keeps its
    // 1.333..., a square screen is raised.
    const Case cases[] = {
        {1024, 768, 1.3333334f / 1.28f}, {1920, 1080, 1.7777778f / 1.28f}, {800, 800, 1.0f}};
    for (const Case &c : cases)
    {
        // Only the stored screen size changes here; the window stays 320 x 240. The aspect
        // therefore has to come from the stored size.
        EngWindow::SetScreenSize(-1, c.w, c.h, 0, 0);
        eng_current_device->SetPerspectiveAspectForScreen(1.0f, false);
        EXPECT_NEAR(eng_current_device->GetPerspectiveAspect(), c.aspect, 1e-4) << c.w;
        // The horizontal scale is the vertical one divided by the aspect, so the matrix must
        // follow the new aspect at once. For 1024 x 768 the aspect is about 1.0417 and _11 is 0.96
        // of _22.
        EXPECT_NEAR(eng_device_dx9->GetProjectionMatrix()._11,
                    eng_device_dx9->GetProjectionMatrix()._22 / c.aspect, 1e-4);
    }
}

} // namespace
