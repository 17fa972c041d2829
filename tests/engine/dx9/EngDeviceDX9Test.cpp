/*
 * Checks the engine's Direct3D 9 device object in two settings. Most tests use a real device: they
 * set a state, draw quads, and compare pixels read back from the frame, the device's own render
 * states or the object's getters with values worked out by hand. Others put a device in its place
 * whose calls mostly fail, to reach the error paths. Misuse such as a double save or one pop too
 * many is recognised by the text it logs, so a DX9LogCapture has to exist before the call that
 * logs. Drawing goes between BeginFrame and EndFrame, and pixels are read before the frame ends.
 */
#include "engine/dx9/EngDeviceDX9.h"

#include "DX9TestSupport.h"
#include "engine/dx9/EngVertexBufferDX9.h"

#include <algorithm>
#include <cmath>

namespace
{

// Adds one drawing helper to the shared device fixture, which supplies the device, the engine
// object and the frame and pixel functions.
class DeviceDX9Test : public DX9DeviceFixture
{
protected:
    // A 2D quad of one colour over the whole back buffer, drawn with the current blending.
    void DrawFullScreenQuad(float r, float g, float b, float a)
    {
        // The helper leaves blending, crop and viewport alone, so a test sets these first and sees
        // their effect on a quad that would otherwise cover each pixel.
        EngVertexBufferDX9 vb;
        ASSERT_TRUE(vb.CreateWithDXTexture(EVBT_POS_COL_2D, nullptr));
        vb.SetPositions(0, 0, static_cast<float>(m_width), static_cast<float>(m_height));
        vb.SetColour(r, g, b, a);
        vb.Draw();
    }
};

// --- Blending ---

float Factor(int f, const float s[4], const float d[4], int channel)
{
    // Works out one blend factor for one channel, the way Direct3D defines it. The same function
    // serves for the source and the destination factor; the caller multiplies the result by s or
    // d.
    switch (f)
    {
        case D3DBLEND_ZERO:
            return 0;
        case D3DBLEND_ONE:
            return 1;
        case D3DBLEND_SRCCOLOR:
            return s[channel];
        case D3DBLEND_INVSRCCOLOR:
            return 1 - s[channel];
        case D3DBLEND_SRCALPHA:
            return s[3];
        case D3DBLEND_INVSRCALPHA:
            return 1 - s[3];
        case D3DBLEND_DESTCOLOR:
            return d[channel];
        default:
            // No factor in the table below comes here. One added without a case would pull the
            // expected channel below 0, which is then clamped to black.
            return -100;
    }
}

TEST_F(DeviceDX9Test, EachBlendTypeFollowsItsFormula)
{
    // Source and destination factors of the 19 types.
    const int pairs[19][2] = {
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
        {D3DBLEND_SRCALPHA, D3DBLEND_SRCALPHA},
        {D3DBLEND_SRCALPHA, D3DBLEND_DESTCOLOR},
        {D3DBLEND_ONE, D3DBLEND_SRCALPHA},
        {D3DBLEND_SRCCOLOR, D3DBLEND_SRCALPHA},
        {D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR},
        {D3DBLEND_INVSRCCOLOR, D3DBLEND_INVSRCCOLOR},
        {D3DBLEND_ONE, D3DBLEND_INVSRCALPHA},
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE},
        {D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCALPHA},
        {D3DBLEND_ONE, D3DBLEND_ONE},
        {D3DBLEND_INVSRCALPHA, D3DBLEND_ONE},
        {D3DBLEND_INVSRCCOLOR, D3DBLEND_ONE},
        {D3DBLEND_SRCCOLOR, D3DBLEND_ONE},
        {D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR},
        {D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA},
        {D3DBLEND_SRCCOLOR, D3DBLEND_ONE},
        {D3DBLEND_ONE, D3DBLEND_INVSRCCOLOR},
        {D3DBLEND_DESTCOLOR, D3DBLEND_ONE},
    };
    // Source alpha differs from the source's colour channels and the colours differ from each
    // other, so mixing up two factors tends to show in at least one channel.
    const float s[4] = {0.8f, 0.4f, 0.2f, 0.6f};
    const float d[4] = {0.2f, 0.6f, 1.0f, 1.0f};
    // The same colour as d in bytes: 0.2 x 255 = 51, 0.6 x 255 = 153 and 1.0 x 255 = 255.
    const D3DCOLOR dest = 0xFF000000 | (51u << 16) | (153u << 8) | 255u;
    for (int type = 0; type <= 18; type++)
    {
        SCOPED_TRACE(type);
        m_dx9->EnableBlendingType(type);
        bool on;
        int src, dst;
        // The engine's own record is checked first; the pixel further down shows whether the
        // device blends by it.
        m_dx9->GetBlendingState(&on, &src, &dst);
        EXPECT_TRUE(on);
        EXPECT_EQ(src, pairs[type][0]);
        EXPECT_EQ(dst, pairs[type][1]);
        BeginFrame(dest);
        DrawFullScreenQuad(s[0], s[1], s[2], s[3]);
        D3DCOLOR want = 0xFF000000;
        for (int c = 0; c < 3; c++)
        {
            // For type 0 the red channel is 0.8 x 0.6 + 0.2 x 0.4 = 0.56, which becomes 143. Type
            // 10 adds both colours whole, so blue comes to 1.2 and is clamped to 255, as the
            // device does it.
            float v = s[c] * Factor(pairs[type][0], s, d, c) + d[c] * Factor(pairs[type][1], s, d, c);
            int byte = static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            // Red is channel 0 and goes to bit 16, green to bit 8 and blue to bit 0.
            want |= static_cast<D3DCOLOR>(byte) << (16 - 8 * c);
        }
        EXPECT_TRUE(ColourNear(Pixel(m_width / 2, m_height / 2), want, 4));
        EndFrame();
    }
}

TEST_F(DeviceDX9Test, BlendTypeOutsideTheTableChangesNothing)
{
    DX9LogCapture log;
    // A valid type first, so that there is a known state for the invalid one to leave alone. 19 is
    // the first number past the table, whose types run from 0 to 18.
    m_dx9->EnableBlendingType(8);
    m_dx9->EnableBlendingType(19);
    EXPECT_TRUE(log.Has("Invalid Blending Type 19"));
    int src, dst;
    // A null pointer is allowed for a value the caller doesn't want.
    m_dx9->GetBlendingState(nullptr, &src, &dst);
    EXPECT_EQ(src, D3DBLEND_SRCALPHA);
    EXPECT_EQ(dst, D3DBLEND_ONE);
}

TEST_F(DeviceDX9Test, BlendingSaveSlotHoldsOneLevel)
{
    DX9LogCapture log;
    // Type 10 is saved, and the second save, made while type 0 is active, is refused. The restore
    // must therefore bring back one and one, the factors of type 10, and turn blending on again
    // although it was disabled in between. Restoring empties the slot, so a second restore fails.
    m_dx9->EnableBlendingType(10);
    EXPECT_TRUE(m_dx9->SaveOrRestoreBlendingState(true));
    m_dx9->EnableBlendingType(0);
    EXPECT_FALSE(m_dx9->SaveOrRestoreBlendingState(true));
    EXPECT_TRUE(log.Has("Already saved"));
    m_dx9->DisableBlending();
    EXPECT_TRUE(m_dx9->SaveOrRestoreBlendingState(false));
    bool on;
    int src, dst;
    m_dx9->GetBlendingState(&on, &src, &dst);
    EXPECT_TRUE(on);
    EXPECT_EQ(src, D3DBLEND_ONE);
    EXPECT_EQ(dst, D3DBLEND_ONE);
    EXPECT_FALSE(m_dx9->SaveOrRestoreBlendingState(false));
    EXPECT_TRUE(log.Has("Not saved"));
}

// --- Clearing, crop and 2D mode ---

TEST_F(DeviceDX9Test, ClearUsesTheStoredColour)
{
    m_dx9->SetClearColour(1.0f, 0.5f, 0.0f);
    EXPECT_EQ(m_dx9->GetClearColour(), 0xFFFF7F00u);
    // The vector's x, y and z are taken as red, green and blue.
    _Vector3d rgb{0.0f, 0.5f, 1.0f};
    m_dx9->SetClearColourFromVector(&rgb);
    EXPECT_EQ(m_dx9->GetClearColour(), 0xFF007FFFu); // the engine rounds halves toward zero
    ASSERT_TRUE(m_dx9->BeginRendering());
    m_dx9->ClearScreenAndZBuffer();
    // Opposite corners, to show that the whole back buffer was cleared and not just a part.
    EXPECT_TRUE(ColourNear(Pixel(0, 0), 0xFF007FFF, 1));
    EXPECT_TRUE(ColourNear(Pixel(m_width - 1, m_height - 1), 0xFF007FFF, 1));
    // A null vector stands for black. The colour is merely stored here; the screen changes with
    // the next clear.
    m_dx9->SetClearColourFromVector(nullptr);
    m_dx9->ClearScreen();
    EXPECT_TRUE(ColourNear(Pixel(5, 5), 0xFF000000, 0));
    m_dx9->EndRendering();
}

TEST_F(DeviceDX9Test, CropLimitsDrawingToTheVirtualRectangle)
{
    // 160 x 120 pixels: a virtual unit is a quarter pixel, so (320, 240, 200, 120) is (80, 60, 50, 30).
    BeginFrame();
    m_dx9->TurnOnCrop(320, 240, 200, 120);
    EXPECT_TRUE(m_dx9->IsCropOn());
    DrawFullScreenQuad(0, 1, 0, 1);
    m_dx9->TurnOffCrop();
    // The far edges are exclusive: columns 80 to 129 and rows 60 to 89 are drawn. The quad covers
    // the whole buffer, so green in one of the black pixels below would mean that the crop let it
    // through.
    EXPECT_TRUE(ColourNear(Pixel(80, 60), 0xFF00FF00));
    EXPECT_TRUE(ColourNear(Pixel(129, 89), 0xFF00FF00));
    EXPECT_TRUE(ColourNear(Pixel(79, 60), 0xFF000000));
    EXPECT_TRUE(ColourNear(Pixel(130, 70), 0xFF000000));
    EXPECT_TRUE(ColourNear(Pixel(100, 90), 0xFF000000));
    EXPECT_TRUE(ColourNear(Pixel(100, 59), 0xFF000000));
    EndFrame();

    DX9LogCapture log;
    m_dx9->TurnOffCrop();
    EXPECT_TRUE(log.Has("Crop is not on."));
}

TEST_F(DeviceDX9Test, TwoDModeDrawsScreenPixelsWhateverThe3DMatrices)
{
    // The eye and the shifted world would move the quad elsewhere if 2D mode still used these
    // matrices.
    _Vector3d eye{3, -20, 12}, target{0, 0, 0};
    m_dx9->SetViewMatrixLookAt(&eye, &target);
    m_dx9->SetWorldMatrixToTranslation(5, 5, 5);
    BeginFrame();
    m_dx9->PrepareFor2D(true);
    EXPECT_TRUE(m_dx9->IsPreparedFor2D());
    EXPECT_FALSE(m_dx9->IsLightingOn());
    EXPECT_FALSE(m_dx9->IsZBufferOn());
    EngVertexBufferDX9 vb;
    ASSERT_TRUE(vb.CreateWithDXTexture(EVBT_POS_COL_2D, nullptr));
    // The last two numbers are width and height, so the quad covers 10 to 30 both ways: (20, 20)
    // lies inside and (40, 40) outside.
    vb.SetPositions(10, 10, 20, 20);
    vb.SetColour(0, 0, 1, 1);
    vb.Draw();
    EXPECT_TRUE(ColourNear(Pixel(20, 20), 0xFF0000FF));
    EXPECT_TRUE(ColourNear(Pixel(40, 40), 0xFF000000));
    m_dx9->RestoreAfter2D();
    EndFrame();
    EXPECT_TRUE(m_dx9->IsLightingOn());
    EXPECT_TRUE(m_dx9->IsZBufferOn());
    D3DXMATRIX world;
    m_dx9->GetWorldMatrix(&world);
    // _41 is the x translation, since Direct3D matrices keep the translation in the fourth row.
    // Finding 5 here means that the world matrix set before 2D mode has come back.
    EXPECT_FLOAT_EQ(world._41, 5.0f);
    EXPECT_EQ(m_dx9->GetAllMatricesStackLevel(), 0);
}

TEST_F(DeviceDX9Test, TwoDModeIsNotNested)
{
    DX9LogCapture log;
    m_dx9->PrepareFor2D(false);
    m_dx9->PrepareFor2D(false);
    EXPECT_TRUE(log.Has("Already Called"));
    // The refused second call pushed nothing, so a single restore is enough to get back to level
    // 0.
    EXPECT_EQ(m_dx9->GetAllMatricesStackLevel(), 1);
    // The two IfNeeded calls report whether they did something: preparing had nothing left to do,
    // restoring did. The plain restore after them finds 2D mode already left and logs it.
    EXPECT_FALSE(m_dx9->PrepareFor2DIfNeeded(false));
    EXPECT_TRUE(m_dx9->RestoreAfter2DIfNeeded());
    m_dx9->RestoreAfter2D();
    EXPECT_TRUE(log.Has("Not prepared"));
}

// --- Render-state caches ---

TEST_F(DeviceDX9Test, DepthBufferSwitchesOnlyWhenWanted)
{
    // EnableZBuffer is the master switch: while it is false, TurnOnZBuffer has no effect.
    m_dx9->EnableZBuffer(false);
    m_dx9->TurnOnZBuffer();
    EXPECT_FALSE(m_dx9->IsZBufferOn());
    EXPECT_FALSE(m_dx9->TurnOffZBufferIfOn());
    m_dx9->EnableZBuffer(true);
    // True means that the buffer was on, so enabling it had already turned it on without a call to
    // TurnOnZBuffer.
    EXPECT_TRUE(m_dx9->TurnOffZBufferIfOn());
    m_dx9->TurnOnZBuffer();
    EXPECT_TRUE(m_dx9->IsZBufferOn());
    DWORD z = 0;
    // Asks the device itself, to see that the engine's remembered state and the real one agree.
    m_device->GetRenderState(D3DRS_ZENABLE, &z);
    EXPECT_EQ(z, D3DZB_TRUE);
}

TEST_F(DeviceDX9Test, TwoSidedPolygonsTurnCullingOff)
{
    DX9LogCapture log;
    // The return value is the previous setting, which lets a caller put it back later; hence false
    // here and true further down.
    EXPECT_FALSE(m_dx9->SetTwoSidedPolygons(true));
    DWORD cull = 0;
    m_device->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(cull, D3DCULL_NONE);
    // Asking for the setting that is already in force is logged.
    m_dx9->ShowTwoSidedPolygons(true);
    EXPECT_TRUE(log.Has("Flag already set to 1"));
    EXPECT_TRUE(m_dx9->SetTwoSidedPolygons(false));
    m_device->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(cull, D3DCULL_CCW);
}

TEST_F(DeviceDX9Test, CounterClockwiseQuadsAreCulled)
{
    // The volume runs from 0 to the width in x and from minus the height to 0 in y, so pixel (x,
    // y) is the point (x, -y) and the quads can be placed in pixels.
    D3DXMATRIX ortho;
    D3DXMatrixOrthoOffCenterLH(&ortho, 0, static_cast<float>(m_width), -static_cast<float>(m_height), 0, -1,
                               1);
    m_dx9->SetProjectionMatrixToDxMatrix(&ortho);
    // With lighting off the vertex colour reaches the screen unchanged. No colour is set on the
    // quads, and white is expected.
    m_dx9->TurnOffLighting();
    EngVertexBufferDX9 front, back;
    ASSERT_TRUE(front.CreateWithDXTexture(EVBT_POS_COL, nullptr));
    ASSERT_TRUE(back.CreateWithDXTexture(EVBT_POS_COL, nullptr));
    front.SetPositions(10, 10, 40, 40);
    // Mirrored in x: the same quad wound the other way round on the screen.
    _Vector3d a{110, -10, 0}, b{70, -50, 0};
    // The corners are handed over right to left. The quad covers columns 70 to 110 and rows 10 to
    // 50, with (90, 30) at its centre.
    back.SetPositions3dVec3(0, &b, &a);
    BeginFrame();
    front.Draw();
    back.Draw();
    EXPECT_TRUE(ColourNear(Pixel(30, 30), 0xFFFFFFFF));
    EXPECT_TRUE(ColourNear(Pixel(90, 30), 0xFF000000));
    // Drawing the very same quad again, now visible, proves that culling had hidden it and not a
    // wrong position.
    m_dx9->SetTwoSidedPolygons(true);
    back.Draw();
    EXPECT_TRUE(ColourNear(Pixel(90, 30), 0xFFFFFFFF));
    EndFrame();
}

TEST_F(DeviceDX9Test, FrameOpensOnceAndWarnsWhenAlreadyOpen)
{
    DX9LogCapture log;
    EXPECT_TRUE(m_dx9->BeginRendering());
    // False because this call opened nothing: the caller then knows that the frame isn't its own
    // to end. The plain BeginRendering below returns true for an open frame but logs a warning.
    EXPECT_FALSE(m_dx9->BeginRenderingIfNotAlready());
    EXPECT_TRUE(m_dx9->BeginRendering());
    EXPECT_TRUE(log.Has("Already rendering"));
    EXPECT_TRUE(m_dx9->IsRendering());
    m_dx9->EndRendering();
    // Although BeginRendering succeeded twice, one EndRendering closes the frame; frames are not
    // counted.
    m_dx9->EndRendering();
    EXPECT_TRUE(log.Has("Not rendering"));
}

// --- Matrices ---

TEST_F(DeviceDX9Test, WorldStackHoldsTenMatrices)
{
    DX9LogCapture log;
    // Pushes 0 to 9 fill the stack and the eleventh is refused, leaving the level at 10.
    for (int i = 0; i < 11; i++)
    {
        m_dx9->SetWorldMatrixToTranslation(static_cast<float>(i), 0, 0);
        m_dx9->PushTransformMatrix();
    }
    EXPECT_TRUE(log.Has("Too many pushes"));
    EXPECT_EQ(m_dx9->GetWorldStackLevel(), 10);
    D3DXMATRIX m;
    // The matrices come back in reverse order. The first pop must give 9 and not 10, since the
    // matrix of the refused push was never stored.
    for (int i = 9; i >= 0; i--)
    {
        m_dx9->PopTransformMatrix();
        m_dx9->GetWorldMatrix(&m);
        EXPECT_FLOAT_EQ(m._41, static_cast<float>(i));
    }
    m_dx9->PopTransformMatrix();
    EXPECT_TRUE(log.Has("Not pushed"));
}

TEST_F(DeviceDX9Test, PushingAllMatricesWarnsAboutAnOpenWorldStack)
{
    DX9LogCapture log;
    m_dx9->PushTransformMatrix();
    m_dx9->PushTransformMatrix();
    // The two open pushes are reported, with their number in brackets, but the push of all
    // matrices still goes ahead.
    m_dx9->PushAllMatrices();
    EXPECT_TRUE(log.Has("Transform matrix stack level not 0 (2)"));
    EXPECT_EQ(m_dx9->GetAllMatricesStackLevel(), 1);
}

TEST_F(DeviceDX9Test, PerspectiveProjection)
{
    DX9LogCapture log;
    // The first two calls pass false and the last one true; the matrix read afterwards must carry
    // all three values.
    m_dx9->SetPerspectiveFieldOfView(90.0f, false);
    m_dx9->SetPerspectiveAspect(2.0f, false);
    m_dx9->SetPerspectiveNearAndFarPlanes(1.0f, 11.0f, true);
    const D3DXMATRIX &p = m_dx9->GetProjectionMatrix();
    // A field of view of 90 degrees gives a height scale of 1 / tan(45) = 1, and the aspect of 2
    // halves it for the width. Depth is far / (near - far) = 11 / -10; with near at 1, _43 has the
    // same value. The -1 in _34 marks a right-handed projection.
    EXPECT_NEAR(p._11, 0.5f, 1e-5);
    EXPECT_NEAR(p._22, 1.0f, 1e-5);
    EXPECT_NEAR(p._33, 11.0f / -10.0f, 1e-5);
    EXPECT_FLOAT_EQ(p._34, -1.0f);
    EXPECT_NEAR(p._43, 11.0f / -10.0f, 1e-5);
    // An aspect of 0 would mean a division by zero in the width scale. It is refused and the
    // earlier 2.0 stays.
    m_dx9->SetPerspectiveAspect(0.0f, true);
    EXPECT_TRUE(log.Has("Bad Aspect [ 0.000]"));
    EXPECT_FLOAT_EQ(m_dx9->GetPerspectiveAspect(), 2.0f);
}

TEST_F(DeviceDX9Test, WorldFromPositionRotationAndScale)
{
    _Vector3d pos{1, 2, 3}, rot{0, 0, 1.5707964f}, scale{2, 2, 2};
    // The order matters: scale, then turn, then move. If the move came first, the point would be
    // at (2, 2, 3) before scaling and would end at (-4, 4, 6).
    m_dx9->SetWorldMatrixToPositionRotationAndScale(&pos, &rot, &scale);
    D3DXMATRIX w;
    m_dx9->GetWorldMatrix(&w);
    // (1, 0, 0) scaled to (2, 0, 0), turned a quarter about z to (0, 2, 0), moved to (1, 4, 3).
    D3DXVECTOR3 p(1, 0, 0), out;
    D3DXVec3TransformCoord(&out, &p, &w);
    EXPECT_NEAR(out.x, 1.0f, 1e-5);
    EXPECT_NEAR(out.y, 4.0f, 1e-5);
    EXPECT_NEAR(out.z, 3.0f, 1e-5);
}

// --- Conversions ---

TEST_F(DeviceDX9Test, PickRayThroughAPixelHitsTheTablePoint)
{
    _Vector3d eye{0, -30, 40}, target{0, 0, 0};
    m_dx9->SetPerspectiveFieldOfView(45, false);
    m_dx9->SetPerspectiveAspect(static_cast<float>(m_width) / m_height, true);
    m_dx9->SetViewMatrixLookAt(&eye, &target);
    // Where the table point (6, 4, 0) shows on the screen.
    D3DXMATRIX vp;
    // View before projection, because Direct3D multiplies row vectors from the left.
    D3DXMatrixMultiply(&vp, &m_dx9->GetViewMatrix(), &m_dx9->GetProjectionMatrix());
    D3DXVECTOR3 table(6, 4, 0), ndc;
    D3DXVec3TransformCoord(&ndc, &table, &vp);
    // Projected coordinates run from -1 to 1, so 0 falls on the middle of the screen. y is turned
    // over because it grows upwards there and downwards in pixels.
    int px = static_cast<int>(std::lround((ndc.x + 1) / 2 * m_width));
    int py = static_cast<int>(std::lround((1 - ndc.y) / 2 * m_height));
    float x = 0, y = 0;
    // A pixel alone gives a ray and no point; the fourth argument is the height z at which the ray
    // is cut, here the table at 0.
    ASSERT_TRUE(m_dx9->Convert2DPointTo3D(px, py, 0.0f, &x, &y));
    // One pixel is about 0.4 table units at this distance.
    EXPECT_NEAR(x, 6.0f, 0.5f);
    EXPECT_NEAR(y, 4.0f, 0.5f);
}

TEST_F(DeviceDX9Test, CentrePixelMapsToTheEyeWithAnIdentityView)
{
    m_dx9->SetViewMatrix(nullptr);
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    m_dx9->SetProjectionMatrix(m);
    // Started at 1 so that a call that returned true without writing its results would be noticed.
    float x = 1, y = 1;
    ASSERT_TRUE(m_dx9->Convert2DPointTo3D(m_width / 2, m_height / 2, -7.0f, &x, &y));
    EXPECT_NEAR(x, 0.0f, 1e-5);
    EXPECT_NEAR(y, 0.0f, 1e-5);
}

TEST_F(DeviceDX9Test, PickInViewportIncludesItsRightEdge)
{
    // The viewport starts at 10 and is 50 wide, so its right edge is 10 + 50 = 60. Picking accepts
    // 60 itself, one more than the last column drawn, which is 59.
    _EngDeviceViewport vp{10, 10, 50, 40, 0, 1};
    float x, y;
    EXPECT_TRUE(m_dx9->Convert2DPointTo3DInViewport(&vp, 60, 20, 0, &x, &y));
    EXPECT_FALSE(m_dx9->Convert2DPointTo3DInViewport(&vp, 61, 20, 0, &x, &y));
}

TEST_F(DeviceDX9Test, ProjectsToScreenAndVirtualUnits)
{
    // Null stands for the identity matrix here too, so the point is already in projected
    // coordinates.
    m_dx9->SetViewMatrix(nullptr);
    m_dx9->SetProjectionMatrix(nullptr);
    _Vector3d p{0.5f, -0.5f, 0};
    _Vector2d out;
    ASSERT_TRUE(m_dx9->Convert3DPointTo2D(&p, &out, false));
    // (0.5 + 1) / 2 = 0.75 of the width, and with y turned over (1 + 0.5) / 2 = 0.75 of the
    // height.
    EXPECT_FLOAT_EQ(out.x, m_width * 0.75f);
    EXPECT_FLOAT_EQ(out.y, m_height * 0.75f);
    ASSERT_TRUE(m_dx9->Convert3DPointTo2D(&p, &out, true));
    // Virtual units divide the screen into 640 x 480 whatever its real size: 0.75 x 640 = 480 and
    // 0.75 x 480 = 360.
    EXPECT_NEAR(out.x, 480.0f, 1e-3);
    EXPECT_NEAR(out.y, 360.0f, 1e-3);
    DX9LogCapture log;
    EXPECT_FALSE(m_dx9->Convert3DPointTo2D(nullptr, &out, false));
    EXPECT_TRUE(log.Has("Invalid parameters"));
}

TEST_F(DeviceDX9Test, APerspectiveViewProjectsWhereThePointerFindsThePointAgain)
{
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovRH(&projection, 0.8f, 4.0f / 3.0f, 1.0f, 500.0f);
    m_dx9->SetProjectionMatrixToDxMatrix(&projection);
    const _Vector3d eye{10, -120, 90}, target{0, 0, 0};
    m_dx9->SetViewMatrixLookAt(&eye, &target);
    // Points of the table (z 0) and above it, near and far from the eye.
    const _Vector3d points[] = {{0, 0, 0}, {30, 25, 0}, {-40, -30, 0}, {12, 40, 2}};
    for (const _Vector3d &p : points)
    {
        _Vector2d out;
        ASSERT_TRUE(m_dx9->Convert3DPointTo2D(&p, &out, false));
        float x = 0, y = 0;
        // The way back cuts the ray at the point's own height. The last point lies at z 2, and
        // cutting at 0 would land further from the eye.
        ASSERT_TRUE(m_dx9->Convert2DPointTo3D((int)lroundf(out.x), (int)lroundf(out.y), p.z, &x, &y));
        // Within the pixel the screen point was rounded to.
        EXPECT_NEAR(p.x, x, 1.5f) << out.x << "," << out.y;
        EXPECT_NEAR(p.y, y, 1.5f) << out.x << "," << out.y;
    }
}

// --- GPU synchronisation ---

TEST_F(DeviceDX9Test, BothSynchronisationMethodsWait)
{
    for (int method : {0, 1})
    {
        SCOPED_TRACE(method);
        // A frame is drawn first to give the GPU something to finish. Each method must then
        // succeed when called again straight away, and with the last argument true.
        BeginFrame();
        DrawFullScreenQuad(1, 0, 0, 1);
        EndFrame();
        EXPECT_TRUE(m_dx9->DoSyncGpuWithCpu(method, false));
        EXPECT_TRUE(m_dx9->DoSyncGpuWithCpu(method, false));
        EXPECT_TRUE(m_dx9->DoSyncGpuWithCpu(method, true));
    }
}

} // namespace

namespace
{

// A device on which everything fails, for the paths that handle failures.
class FailingDevice : public IDirect3DDevice9
{
public:
    // The counts are constants because nothing here is reference counted: the object is a plain
    // member of the fixture, and a Release must not delete it.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    // Answers that the device is in order, unlike most of the calls below, so code that asks first
    // goes on to the call that fails.
    HRESULT TestCooperativeLevel() override { return D3D_OK; }
    HRESULT Reset(D3DPRESENT_PARAMETERS *) override { return E_FAIL; }
    HRESULT Present(const RECT *, const RECT *, HWND, const void *) override { return present_result; }
    HRESULT GetDeviceCaps(D3DCAPS9 *) override { return E_FAIL; }
    HRESULT GetBackBuffer(UINT, UINT, D3DBACKBUFFER_TYPE, IDirect3DSurface9 **) override { return E_FAIL; }
    HRESULT BeginScene() override { return E_FAIL; }
    HRESULT EndScene() override { return E_FAIL; }
    HRESULT Clear(DWORD, const D3DRECT *, DWORD, D3DCOLOR, float, DWORD) override { return E_FAIL; }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE, const D3DMATRIX *) override { return E_FAIL; }
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE, D3DMATRIX *) override { return E_FAIL; }
    HRESULT SetViewport(const D3DVIEWPORT9 *) override { return E_FAIL; }
    HRESULT GetViewport(D3DVIEWPORT9 *) override { return E_FAIL; }
    HRESULT SetMaterial(const D3DMATERIAL9 *) override { return E_FAIL; }
    HRESULT SetLight(DWORD, const D3DLIGHT9 *) override { return E_FAIL; }
    HRESULT GetLight(DWORD, D3DLIGHT9 *) override { return E_FAIL; }
    HRESULT LightEnable(DWORD, BOOL) override { return E_FAIL; }
    HRESULT SetRenderState(D3DRENDERSTATETYPE, DWORD) override { return E_FAIL; }
    HRESULT GetRenderState(D3DRENDERSTATETYPE, DWORD *) override { return E_FAIL; }
    HRESULT SetTexture(DWORD, IDirect3DTexture9 *) override { return E_FAIL; }
    HRESULT SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD) override { return E_FAIL; }
    HRESULT SetSamplerState(DWORD, D3DSAMPLERSTATETYPE, DWORD) override { return E_FAIL; }
    HRESULT SetScissorRect(const RECT *) override { return E_FAIL; }
    HRESULT CreateQuery(D3DQUERYTYPE, IDirect3DQuery9 **) override { return E_FAIL; }
    HRESULT CreateOffscreenPlainSurface(UINT, UINT, D3DFORMAT, D3DPOOL, IDirect3DSurface9 **, void *) override
    {
        return E_FAIL;
    }
    HRESULT ColorFill(IDirect3DSurface9 *, const RECT *, D3DCOLOR) override { return E_FAIL; }
    HRESULT CreateTexture(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DTexture9 **, void *) override
    {
        return E_FAIL;
    }
    HRESULT CreateVertexBuffer(UINT, DWORD, DWORD, D3DPOOL, IDirect3DVertexBuffer9 **, void *) override
    {
        return E_FAIL;
    }
    HRESULT SetFVF(DWORD) override { return E_FAIL; }
    HRESULT SetStreamSource(UINT, IDirect3DVertexBuffer9 *, UINT, UINT) override { return E_FAIL; }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE, UINT, UINT) override { return E_FAIL; }
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE, UINT, const void *, UINT) override { return E_FAIL; }

    // Chosen by the test, since the handling of Present depends on which error comes back and not
    // just on whether one does.
    HRESULT present_result = D3D_OK;
};

// Builds the engine object directly on the failing device, with no window and no real Direct3D.
// m_program stays null unless a test needs the program's settings.
class FailingDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The device type is a global that other tests share, so it is noted before the engine
        // object is made and put back once that is gone.
        m_saved_type = eng_main_device_type;
        // Set before the object is constructed, so that the constructor already finds the failing
        // device.
        eng_dx9_device = &m_device;
        m_dx9 = new EngDeviceDX9(nullptr);
    }
    void TearDown() override
    {
        // The failing device is not released by the object.
        eng_dx9_device = nullptr;
        // The global device pointer is already null at this point, so the destructor has no device
        // to work on. Deleting a null m_program does nothing.
        delete m_dx9;
        delete m_program;
        eng_main_device_type = m_saved_type;
    }
    _EngDeviceType m_saved_type = ENG_DEVICE_TYPE_NONE;
    FailingDevice m_device;
    EngDeviceDX9 *m_dx9 = nullptr;
    EngProgram *m_program = nullptr;
};

TEST_F(FailingDeviceTest, SynchronisationFallsBackOnceAndThenStops)
{
    struct Case
    {
        bool allow_other;
        bool tries_other;
    };
    // Both cases start with method 1, which fails because the device can't create a query. Just
    // the first allows the other method to be tried.
    const Case cases[] = {{true, true}, {false, false}};
    for (const Case &c : cases)
    {
        // The old program goes before the new one is made, so two never exist at once. In the
        // first round the pointer is still null.
        delete m_program;
        m_program = new EngProgram;
        m_program->SetGPUSyncMethod(true, 1, c.allow_other);
        DX9LogCapture log;
        m_dx9->SyncWithGPU();
        EXPECT_TRUE(log.Has("Sync method 1 failed"));
        // Compared with the flag instead of a plain true, so the second case also proves that
        // method 0 was left alone.
        EXPECT_EQ(log.Has("EngDeviceDX9::SyncWithGPU - Trying method 0 ..."), c.tries_other);
        EXPECT_EQ(log.Has("Sync method 0 failed"), c.tries_other);
        // -1 means that no method is left. Without it each later frame would try, fail and log
        // again.
        EXPECT_EQ(m_program->GetGPUSyncMethod(), -1);
        // A capture of its own, so that the messages of the first attempt don't count.
        DX9LogCapture later;
        m_dx9->SyncWithGPU();
        EXPECT_FALSE(later.Has("Sync method"));
    }
}

TEST_F(FailingDeviceTest, PresentResultsAreToldApart)
{
    struct Case
    {
        HRESULT result;
        const char *message;
        bool lost;
    };
    // Of the three errors just the lost device sets the flag. It comes last, so the two before it
    // are checked on an object that has not yet seen a loss.
    const Case cases[] = {
        {D3DERR_DRIVERINTERNALERROR, "Internal Driver Error", false},
        {E_FAIL, "Unexpected error.", false},
        {D3DERR_DEVICELOST, "Warning: Device Lost...", true},
    };
    for (const Case &c : cases)
    {
        m_device.present_result = c.result;
        DX9LogCapture log;
        m_dx9->SwapBuffers();
        EXPECT_TRUE(log.Has(c.message)) << c.message;
        EXPECT_EQ(m_dx9->IsDeviceLost(), c.lost);
    }
}

TEST_F(FailingDeviceTest, FailedSceneIsReportedAndNotOpened)
{
    DX9LogCapture log;
    // The device's BeginScene returns E_FAIL. The object must not count the frame as open, or
    // later calls would draw into and end a scene that doesn't exist.
    EXPECT_FALSE(m_dx9->BeginRendering());
    EXPECT_TRUE(log.Has("BeginScene: An undetermined error occurred inside the Direct3D subsystem."));
    EXPECT_FALSE(m_dx9->IsRendering());
}

} // namespace

namespace
{

TEST_F(DeviceDX9Test, TwoDQuadsKeepToTheViewport)
{
    BeginFrame();
    // In real pixels, unlike the virtual units of TurnOnCrop: columns 20 to 79 and rows 10 to 49.
    m_dx9->SetViewportToSize(20, 10, 60, 40);
    DrawFullScreenQuad(1, 1, 0, 1);
    m_dx9->SetViewportFullScreen();
    // The first and last pixels inside, then one pixel beyond each of the four edges. 20 + 60 = 80
    // and 10 + 40 = 50 are already outside.
    EXPECT_TRUE(ColourNear(Pixel(20, 10), 0xFFFFFF00));
    EXPECT_TRUE(ColourNear(Pixel(79, 49), 0xFFFFFF00));
    EXPECT_TRUE(ColourNear(Pixel(19, 30), 0xFF000000));
    EXPECT_TRUE(ColourNear(Pixel(80, 30), 0xFF000000));
    EXPECT_TRUE(ColourNear(Pixel(50, 9), 0xFF000000));
    EXPECT_TRUE(ColourNear(Pixel(50, 50), 0xFF000000));
    EndFrame();
}

} // namespace
