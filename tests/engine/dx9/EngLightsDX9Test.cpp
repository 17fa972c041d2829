/*
 * Draws a white quad under one light setup at a time and compares its centre pixel with the colour
 * worked out by hand, then does the same for the dimming of the whole screen. The light settings
 * live outside any object, so the fixture resets them before and after each test. Settings are
 * stored as well as sent to the device, and several tests change them first and choose the light
 * system later to see the stored values applied. The dimming tests instead need a current engine
 * device in place before rendering.
 */
#include "engine/dx9/EngLightsDX9.h"

#include "DX9TestSupport.h"
#include "engine/dx9/EngVertexBufferDX9.h"

namespace
{

// A lit white quad facing the viewer (normal 0, 0, -1) in the middle of the screen, world units
// being pixels.
class LightsTest : public DX9DeviceFixture
{
protected:
    void SetUp() override
    {
        DX9DeviceFixture::SetUp();
        EngLightsReset_DX9();
        // Without ambient light a face that no light reaches is pure black, which the dark cases
        // rely on.
        EngLightsSetAmbientLevel_DX9(0);
        D3DXMATRIX ortho;
        // Top is 0 and bottom is -height, so pixel (x, y) lies at world (x, -y): the centre pixel
        // (80, 60) is world (80, -60). The depth range of -100 to 100 clips geometry only, so
        // lights may stand far outside it.
        D3DXMatrixOrthoOffCenterLH(&ortho, 0, static_cast<float>(m_width), -static_cast<float>(m_height), 0,
                                   -100, 100);
        m_dx9->SetProjectionMatrixToDxMatrix(&ortho);
        m_dx9->EnableZBuffer(false);
        m_dx9->SetMaterialToDefault();
        ASSERT_TRUE(m_quad.CreateWithDXTexture(EVBT_POS_NORM_TEX, nullptr));
        // The quad spans x 40 to 120 and y 30 to 90, which puts its centre at the pixel (80, 60)
        // read below.
        m_quad.SetPositions(40, 30, 80, 60);
    }
    void TearDown() override
    {
        // The quad's buffer belongs to the device, so it goes before the base class tears that
        // down.
        m_quad.Destroy();
        EngLightsReset_DX9();
        DX9DeviceFixture::TearDown();
    }
    D3DCOLOR DrawAndReadCentre()
    {
        BeginFrame();
        m_quad.Draw();
        D3DCOLOR c = Pixel(80, 60);
        EndFrame();
        return c;
    }
    EngVertexBufferDX9 m_quad;
};

TEST_F(LightsTest, DirectionalLightShinesAlongItsDirection)
{
    EngLightsSetDirectionalLightColour_DX9(1.0f, 0.5f, 0.25f);
    EngLightsSetDirectionalLightDirection_DX9(0, 0, 1);
    // Colour and direction were set before the system was chosen, so choosing it has to apply
    // them.
    EngLightsSetLightSystem_DX9(0);
    EXPECT_EQ(EngLightsGetActiveSystem_DX9(), 0);
    // The light runs straight against the normal, so it counts in full: 1, 0.5 and 0.25 times 255
    // give about FF, 80 and 40.
    EXPECT_TRUE(ColourNear(DrawAndReadCentre(), 0xFFFF8040, 3));
    // Travelling away from the quad's face it lights nothing.
    EngLightsSetDirectionalLightDirection_DX9(0, 0, -1);
    EXPECT_TRUE(ColourNear(DrawAndReadCentre(), 0xFF000000, 2));
}

TEST_F(LightsTest, PointLightIsPlacedAtItsStoredPosition)
{
    EngLightsSetLightSystem_DX9(1);
    // Far in front of the quad's centre (80, -60 in world units), then behind it: lighting is per
    // vertex, so a far light lights all four corners almost head-on.
    struct Case
    {
        float z;
        D3DCOLOR expected;
    };
    // The corners lie 50 units from the centre, so at distance 1000 the cosine is about 0.999 and
    // white stays within the tolerance. From behind, the cosine is negative and counts as 0.
    const Case cases[] = {{-1000.0f, 0xFFFFFFFF}, {1000.0f, 0xFF000000}};
    for (const Case &c : cases)
    {
        EngLightsSetPointLightAttributes_DX9(0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 80, -60, c.z, 1, 0, 0, -1);
        EXPECT_FLOAT_EQ(EngLightsGetPointLightRecord_DX9(0)->Position.z, c.z);
        EXPECT_TRUE(ColourNear(DrawAndReadCentre(), c.expected, 3)) << "z " << c.z;
    }
    // Set up again from the stored attributes: the same place.
    EngLightsSetupLights_DX9();
    // The device itself is asked, not the stored record; 1000 is the z left by the last case.
    D3DLIGHT9 sent;
    ASSERT_EQ(m_device->GetLight(0, &sent), D3D_OK);
    EXPECT_FLOAT_EQ(sent.Position.z, 1000.0f);
}

TEST_F(LightsTest, PointLightReachesNoFurtherThanItsRange)
{
    EngLightsSetLightSystem_DX9(1);
    // A range of 5 cannot reach a quad 1000 units away, so no vertex receives light.
    EngLightsSetPointLightAttributes_DX9(0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 80, -60, -1000, 1, 0, 0, 5);
    EXPECT_TRUE(ColourNear(DrawAndReadCentre(), 0xFF000000, 2));
    EngLightsSetPointLightAttributes_DX9(0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 80, -60, -1000, 1, 0, 0, -1);
    // A range of -1 is turned into the largest one Direct3D 9 accepts, the square root of FLT_MAX.
    EXPECT_FLOAT_EQ(EngLightsGetPointLightRecord_DX9(0)->Range, 1.8446744e19f);
    EXPECT_TRUE(ColourNear(DrawAndReadCentre(), 0xFFFFFFFF, 3));
}

TEST_F(LightsTest, AmbientColourLightsTheMaterialAmbient)
{
    EngLightsSetLightSystem_DX9(0);
    // The directional light is turned away so that only the ambient term reaches the pixel.
    EngLightsSetDirectionalLightDirection_DX9(0, 0, -1);
    EngLightsSetAmbientColour_DX9(0.0f, 0.5f, 1.0f);
    // 0.5 x 255 = 127.5 is cut down to 7F, and the alpha byte stays 0.
    EXPECT_EQ(EngLightsGetAmbientColour_DX9(), 0x00007FFFu);
    EXPECT_TRUE(ColourNear(DrawAndReadCentre(), 0xFF007FFF, 3));
}

TEST_F(LightsTest, ChangesThatDoNotFitTheActiveSystemAreRefused)
{
    DX9LogCapture log;
    EngLightsSetLightSystem_DX9(3);
    EXPECT_TRUE(log.Has("Unknown light sytem (3)"));
    EXPECT_EQ(EngLightsGetConfiguredSystem_DX9(), 0);

    EngLightsSetLightSystem_DX9(1);
    EngLightsSetPointLightAttributes_DX9(1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 1, 0, 0, -1);
    EXPECT_TRUE(log.Has("Dual Point Light System not setup"));
    // The second light is not in use under system 1, yet its attributes are still recorded.
    EXPECT_FLOAT_EQ(EngLightsGetPointLightRecord_DX9(1)->Position.y, 2.0f);

    EngLightsSetDirectionalLightColour_DX9(0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(log.Has("Directional Light System not setup"));
    EngLightsSetLightSystem_DX9(0);
    D3DLIGHT9 sent;
    ASSERT_EQ(m_device->GetLight(0, &sent), D3D_OK);
    EXPECT_EQ(sent.Type, D3DLIGHT_DIRECTIONAL);
    // The colour reported as not fitting a moment ago was kept, and reaches the device once system
    // 0 is chosen.
    EXPECT_FLOAT_EQ(sent.Diffuse.r, 0.5f);
}

class DimTest : public DX9DeviceFixture
{
protected:
    void SetUp() override
    {
        DX9DeviceFixture::SetUp();
        // The pointer refers to a member of this fixture, so TearDown must clear it before the
        // fixture goes away.
        eng_current_device = &m_front;
    }
    void TearDown() override
    {
        EngDimDestroy_DX9();
        eng_current_device = nullptr;
        DX9DeviceFixture::TearDown();
    }
    EngDevice m_front{nullptr};
};

TEST_F(DimTest, DimsTheWholeScreenAndKeepsTheBlending)
{
    struct Case
    {
        float alpha;
        D3DCOLOR expected;
    };
    // Over white, 0.5 leaves about half of 255, or 80 hex. 1.5 acts as 1 and gives black; -1 acts
    // as 0 and changes nothing.
    const Case cases[] = {{0.5f, 0xFF808080}, {1.5f, 0xFF000000}, {-1.0f, 0xFFFFFFFF}};
    // Set once outside the loop, so each later pass also depends on the previous render having put
    // the blending back.
    m_dx9->EnableBlendingType(10);
    for (const Case &c : cases)
    {
        BeginFrame(0xFFFFFFFF);
        EngDimRender_DX9(c.alpha);
        EXPECT_TRUE(ColourNear(Pixel(0, 0), c.expected, 2)) << c.alpha;
        // Opposite corners together show that the dimming covers the screen to its last pixel.
        EXPECT_TRUE(ColourNear(Pixel(m_width - 1, m_height - 1), c.expected, 2)) << c.alpha;
        EndFrame();
        bool on;
        int s, d;
        m_dx9->GetBlendingState(&on, &s, &d);
        EXPECT_TRUE(on);
        EXPECT_EQ(s, D3DBLEND_ONE);
        EXPECT_EQ(d, D3DBLEND_ONE);
    }
}

} // namespace
