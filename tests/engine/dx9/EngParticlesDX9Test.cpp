// Particle systems drawn through the device: the squares, their colours by blend mode, the
// device state put back, and the vertex buffer's life.
#include "engine/graphics/EngParticles.h"

#include "DX9TestSupport.h"

#include <cstring>

namespace
{

class ParticlesDX9Test : public DX9DeviceFixture
{
protected:
    void SetUp() override
    {
        DX9DeviceFixture::SetUp();
        // World units are pixels: x to the right, y up, the screen's top at 0.
        D3DXMATRIX ortho;
        D3DXMatrixOrthoOffCenterLH(&ortho, 0, static_cast<float>(m_width), -static_cast<float>(m_height), 0,
                                   -10, 10);
        m_dx9->SetProjectionMatrixToDxMatrix(&ortho);
        m_dx9->SetViewMatrix(nullptr);
        m_dx9->SetWorldMatrix(nullptr);
        std::memset(&m_parms, 0, sizeof(m_parms));
        m_parms.update_mode = 2;
        m_parms.burst_count = 1;
        m_parms.life_min = m_parms.life_max = 10;
        m_parms.spread_shape = 99;
        m_parms.spread_divisor = 1;
        m_parms.start_alpha = m_parms.end_alpha = 1;
        m_parms.start_size = m_parms.end_size = 40;
        m_parms.start_r = m_parms.end_r = 1;
        m_parms.start_g = m_parms.end_g = 0.5f;
        m_parms.emitter_x = 60;
        m_parms.emitter_y = -50;
        // The squares face a camera looking down -z; this one looks down +z.
        m_parms.two_sided = 1;
    }
    _EngParticleSystemParms m_parms;
};

TEST_F(ParticlesDX9Test, DrawsEachParticleAsASquareInItsColour)
{
    struct Case
    {
        char blend_mode;
        char coloured;
        float alpha;
        D3DCOLOR want;
    };
    const Case cases[] = {
        // Ordinary alpha blending: white without colouring, the colour with it.
        {4, 0, 1, 0xFFFFFFFF},
        {4, 1, 1, 0xFFFF7F00},
        // Additive with the colour scaled by alpha (blend mode 0: source alpha, one).
        {0, 1, 0.5f, 0xFF7F3F00},
    };
    for (const Case &c : cases)
    {
        m_parms.blend_mode = c.blend_mode;
        m_parms.coloured = c.coloured;
        m_parms.start_alpha = m_parms.end_alpha = c.alpha;
        EngParticles ps;
        ASSERT_TRUE(ps.Create(4, &m_parms, 0));
        ASSERT_NE(ps.GetVertexBufferDX9(), nullptr);
        ASSERT_EQ(ps.Update(0.5f, 1), 1);
        m_dx9->TurnOnLighting();
        BeginFrame();
        EXPECT_TRUE(ps.Render());
        EXPECT_TRUE(ColourNear(Pixel(60, 50), c.want, 4)) << static_cast<int>(c.blend_mode);
        EXPECT_TRUE(ColourNear(Pixel(60, 25), 0xFF000000)) << static_cast<int>(c.blend_mode);
        EXPECT_TRUE(ColourNear(Pixel(85, 50), 0xFF000000)) << static_cast<int>(c.blend_mode);
        EndFrame();
        // Lighting is back on and blending off.
        EXPECT_TRUE(m_dx9->IsLightingOn());
        EXPECT_FALSE(m_dx9->IsBlendingOn());
        ps.DestroyGraphics();
    }
}

TEST_F(ParticlesDX9Test, AnUnknownBlendModeAsksForATypeTheDeviceRefuses)
{
    m_parms.blend_mode = 6;
    EngParticles ps;
    ASSERT_TRUE(ps.Create(1, &m_parms, 0));
    DX9LogCapture log;
    BeginFrame();
    EXPECT_TRUE(ps.Render());
    EndFrame();
    EXPECT_TRUE(log.Has("Invalid Blending Type 99")) << log.All();
    ps.Destroy(1);
}

TEST_F(ParticlesDX9Test, TheVertexBufferMustBeReleasedByItsOwner)
{
    DX9LogCapture log;
    {
        EngParticles ps;
        ASSERT_TRUE(ps.Create(1, &m_parms, 0));
        ASSERT_NE(ps.GetVertexBufferDX9(), nullptr);
        // A second buffer replaces the first.
        EXPECT_TRUE(ps.CreateGraphics());
        EXPECT_TRUE(log.Has("buffer already exists."));
        ps.DestroyGraphics();
        EXPECT_EQ(ps.GetVertexBufferDX9(), nullptr);
        EXPECT_TRUE(ps.CreateGraphics());
        ps.Destroy(1);
        EXPECT_FALSE(ps.IsCreated());
        EXPECT_FALSE(log.Has("Vertex buffer was not released."));
    }
    EngParticles kept;
    ASSERT_TRUE(kept.Create(1, &m_parms, 0));
    IDirect3DVertexBuffer9 *buffer = kept.GetVertexBufferDX9();
    buffer->AddRef();
    kept.Destroy(0);
    EXPECT_TRUE(log.Has("Vertex buffer was not released."));
    EXPECT_EQ(kept.GetVertexBufferDX9(), nullptr);
    // Forgotten, not released: the count taken above is the last one.
    EXPECT_EQ(buffer->Release(), 1u);
    buffer->Release();
    {
        EngParticles careless;
        ASSERT_TRUE(careless.Create(1, &m_parms, 0));
        careless.GetVertexBufferDX9()->AddRef();
        buffer = careless.GetVertexBufferDX9();
    }
    EXPECT_TRUE(log.Has("Graphics not destroyed."));
    buffer->Release();
    buffer->Release();
}

TEST_F(ParticlesDX9Test, NothingIsDrawnWithoutAPool)
{
    EngParticles ps;
    EXPECT_FALSE(ps.Render());
    DX9LogCapture log;
    EXPECT_FALSE(ps.Render_DX9());
    EXPECT_TRUE(log.Has(DebugGetResultCodeText('NSTP')));
}

} // namespace
