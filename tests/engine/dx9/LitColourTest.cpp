// Lit drawing on the device: what the lighting of a draw comes to on the screen, whether the device
// sends it lit or, where it is one colour for every vertex, unlit as that colour.

#include "tests/engine/dx9/DX9TestSupport.h"

#include <vector>

namespace
{
struct PlainVertex
{
    float x, y, z;
    D3DCOLOR colour;
};

struct LitCase
{
    const char *what;
    bool normals;        // vertices with normals facing the eye (otherwise with a colour, no normal)
    int lights;          // directional lights shining away from the eye, as many as this
    float light_ambient; // each light's ambient part (red and green)
    DWORD colour_vertex; // the vertex colour as the material
    D3DCOLOR want;
};

class LitColourTest : public DX9DeviceFixture
{
protected:
    // A quad over the middle of the window, lit by the case's lights, on a material of ambient 0.5,
    // emissive 0.1 and diffuse 0.6, in a scene of ambient 0.25; the vertex colour is blue.
    D3DCOLOR Draw(const LitCase &c)
    {
        BeginFrame();
        UseIdentityTransforms();
        m_device->SetRenderState(D3DRS_ZENABLE, 0);
        m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        m_device->SetRenderState(D3DRS_LIGHTING, 1);
        m_device->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
        m_device->SetRenderState(D3DRS_COLORVERTEX, c.colour_vertex);
        m_device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
        m_device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
        m_device->SetTexture(0, nullptr);
        D3DMATERIAL9 m{};
        m.Ambient = {0.5f, 0.5f, 0.5f, 1};
        m.Diffuse = {0.6f, 0.6f, 0.6f, 1};
        m.Emissive = {0.1f, 0.1f, 0.1f, 1};
        m_device->SetMaterial(&m);
        for (int i = 0; i < 2; i++)
        {
            D3DLIGHT9 l{};
            l.Type = D3DLIGHT_DIRECTIONAL;
            l.Diffuse = {0.3f, 0.3f, 0.3f, 1};
            l.Ambient = {c.light_ambient, c.light_ambient, 0, 1};
            l.Direction = {0, 0, 1};
            m_device->SetLight(i, &l);
            m_device->LightEnable(i, i < c.lights);
        }
        if (c.normals)
            DrawQuadWithNormals();
        else
        {
            const PlainVertex v[4] = {{-0.5f, -0.5f, 0.5f, 0xFF0000FF},
                                      {0.5f, -0.5f, 0.5f, 0xFF0000FF},
                                      {-0.5f, 0.5f, 0.5f, 0xFF0000FF},
                                      {0.5f, 0.5f, 0.5f, 0xFF0000FF}};
            m_device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
            m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(PlainVertex));
        }
        const D3DCOLOR got = Pixel(m_width / 2, m_height / 2);
        EndFrame();
        return got;
    }
};

// Channel values: 0.1 + 0.25 x 0.5 = 0.225 (57) lit by no light; each light's ambient part adds
// its ambient x 0.5; a light on the normals adds 0.3 x 0.6 = 0.18 (46). With the blue vertex
// colour as the material: red 0.1, blue 0.1 + 0.25 (89).
TEST_F(LitColourTest, LightingDrawsTheColourItComesTo)
{
    const std::vector<LitCase> cases = {
        {"no normals, a light: only its ambient part", false, 1, 0.4f, 0, 0xFF6C6C39},
        {"no normals, two lights", false, 2, 0.2f, 0, 0xFF6C6C39},
        {"no normals, no light", false, 0, 0.4f, 0, 0xFF393939},
        {"normals, no light", true, 0, 0.4f, 0, 0xFF393939},
        {"normals, a light on them", true, 1, 0.4f, 0, 0xFF9A9A67},
        {"no normals, the vertex colour as the material", false, 1, 0.4f, 1, 0xFF1A1A59},
    };
    for (const LitCase &c : cases)
        EXPECT_TRUE(ColourNear(Draw(c), c.want, 2)) << c.what;
}
} // namespace
