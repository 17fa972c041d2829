// Draws the device sends in the form of other draws so that software OpenGL builds fewer programs:
// an untextured draw through a white texel, an opaque draw blended by an alpha of 1. What reaches
// the window is exactly the draw as asked; a draw that does not qualify keeps its own picture.

#include "tests/engine/dx9/DX9TestSupport.h"

#include "platform/d3d9/D3DXTexture.h"
#include "tests/support/TestBytes.h"
#include "tests/support/TestFolders.h"

#include <GL/gl.h>

#include <string>
#include <vector>

namespace
{
struct Vertex2D
{
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

struct StandInCase
{
    const char *what;
    D3DFORMAT format; // of the 2x2 texture (D3DFMT_UNKNOWN: no texture)
    D3DCOLOR texel;   // its colour, ARGB
    D3DCOLOR vertex;  // the vertices' colour
    bool blend;       // blending by the source alpha
    DWORD colour_op, colour_arg1, colour_arg2, alpha_op, alpha_arg1, alpha_arg2;
    D3DCOLOR want; // over a background of 0xFF204060
};

class DrawStandInsTest : public DX9DeviceFixture
{
protected:
    D3DCOLOR Draw(const StandInCase &c)
    {
        IDirect3DTexture9 *texture = nullptr;
        if (c.format != D3DFMT_UNKNOWN)
        {
            EXPECT_EQ(m_device->CreateTexture(2, 2, 1, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
            D3DLOCKED_RECT lr;
            EXPECT_EQ(texture->LockRect(0, &lr, nullptr, 0), D3D_OK);
            for (int y = 0; y < 2; y++)
                for (int x = 0; x < 2; x++)
                    reinterpret_cast<D3DCOLOR *>(static_cast<uint8_t *>(lr.pBits) + y * lr.Pitch)[x] = c.texel;
            texture->UnlockRect(0);
        }
        const D3DCOLOR got = DrawWith(texture, c);
        if (texture)
            texture->Release();
        return got;
    }

    // The draw of the case with the texture given (or none); the pixel in the middle of the quad.
    D3DCOLOR DrawWith(IDirect3DTexture9 *texture, const StandInCase &c)
    {
        BeginFrame(0xFF204060);
        m_device->SetRenderState(D3DRS_ZENABLE, 0);
        m_device->SetRenderState(D3DRS_LIGHTING, 0);
        m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, c.blend);
        m_device->SetRenderState(D3DRS_SRCBLEND, c.blend ? D3DBLEND_SRCALPHA : D3DBLEND_ONE);
        m_device->SetRenderState(D3DRS_DESTBLEND, c.blend ? D3DBLEND_INVSRCALPHA : D3DBLEND_ZERO);
        m_device->SetTexture(0, texture);
        m_device->SetTextureStageState(0, D3DTSS_COLOROP, c.colour_op);
        m_device->SetTextureStageState(0, D3DTSS_COLORARG1, c.colour_arg1);
        m_device->SetTextureStageState(0, D3DTSS_COLORARG2, c.colour_arg2);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alpha_op);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.alpha_arg1);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, c.alpha_arg2);
        m_device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        const float w = static_cast<float>(m_width), h = static_cast<float>(m_height);
        const Vertex2D v[4] = {{w / 4, h / 4, 0, 1, c.vertex, 0, 0},
                               {3 * w / 4, h / 4, 0, 1, c.vertex, 1, 0},
                               {w / 4, 3 * h / 4, 0, 1, c.vertex, 0, 1},
                               {3 * w / 4, 3 * h / 4, 0, 1, c.vertex, 1, 1}};
        m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex2D));
        const D3DCOLOR got = Pixel(m_width / 2, m_height / 2) | 0xFF000000;
        EndFrame();
        m_device->SetTexture(0, nullptr);
        return got;
    }
};

constexpr DWORD MOD = D3DTOP_MODULATE, SEL1 = D3DTOP_SELECTARG1, BTA = D3DTOP_BLENDTEXTUREALPHA;
constexpr DWORD TEX = D3DTA_TEXTURE, DIF = D3DTA_DIFFUSE, CUR = D3DTA_CURRENT;

// Half of 0xFF0000 over 0x204060: 0x90 0x20 0x30 (by 128/255 of the red).
TEST_F(DrawStandInsTest, EachDrawReachesTheWindowAsAsked)
{
    const std::vector<StandInCase> cases = {
        {"no texture, modulated: the vertex colour, blended by its own alpha", D3DFMT_UNKNOWN, 0, 0x80FF0000, true,
         MOD, TEX, CUR, BTA, DIF, TEX, 0xFF8F2030},
        {"no texture, alpha modulated, opaque vertex colour", D3DFMT_UNKNOWN, 0, 0xFF00FF00, true, MOD, TEX, DIF,
         MOD, TEX, DIF, 0xFF00FF00},
        {"no texture, the texture selected: the vertex colour passes on", D3DFMT_UNKNOWN, 0, 0xFF0000FF, false,
         SEL1, TEX, DIF, SEL1, TEX, DIF, 0xFF0000FF},
        {"an opaque picture unblended, white vertices: the picture exactly", D3DFMT_X8R8G8B8, 0x00C08040,
         0xFFFFFFFF, false, MOD, TEX, CUR, BTA, DIF, TEX, 0xFFC08040},
        {"an opaque picture unblended, tinted vertices", D3DFMT_X8R8G8B8, 0x00C08040, 0xFF808080, false, MOD, TEX,
         CUR, BTA, DIF, TEX, 0xFF604020},
        {"a see-through picture unblended covers the background all the same", D3DFMT_A8R8G8B8, 0x40C08040,
         0xFFFFFFFF, false, MOD, TEX, CUR, MOD, TEX, DIF, 0xFFC08040},
        {"see-through vertices unblended cover it too", D3DFMT_X8R8G8B8, 0x00C08040, 0x40FFFFFF, false, MOD, TEX,
         CUR, BTA, DIF, TEX, 0xFFC08040},
    };
    for (const StandInCase &c : cases)
        EXPECT_TRUE(ColourNear(Draw(c), c.want, 1)) << c.what;
}
} // namespace

namespace
{

// A lit draw's alpha is its material's, whatever its vertices bring: an unblended lit draw with a
// see-through material still covers what is under it.
TEST_F(DrawStandInsTest, AnUnblendedLitDrawOfASeeThroughMaterialCoversTheBackground)
{
    BeginFrame(0xFF204060);
    UseIdentityTransforms();
    m_device->SetRenderState(D3DRS_ZENABLE, 0);
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    m_device->SetRenderState(D3DRS_LIGHTING, 1);
    m_device->SetRenderState(D3DRS_AMBIENT, 0);
    m_device->SetRenderState(D3DRS_COLORVERTEX, 0);
    m_device->SetTexture(0, nullptr);
    m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    m_device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    D3DMATERIAL9 m{};
    m.Diffuse = {0.5f, 0.5f, 0.5f, 0.25f};
    m.Emissive = {0.75f, 0.5f, 0.25f, 1};
    m_device->SetMaterial(&m);
    // A light on the normals: OpenGL's own lighting works the colour out.
    D3DLIGHT9 l{};
    l.Type = D3DLIGHT_DIRECTIONAL;
    l.Diffuse = {0.5f, 0.5f, 0.5f, 1};
    l.Direction = {0, 0, 1};
    m_device->SetLight(0, &l);
    m_device->LightEnable(0, 1);
    DrawQuadWithNormals();
    const D3DCOLOR got = Pixel(m_width / 2, m_height / 2) | 0xFF000000;
    EndFrame();
    m_device->SetRenderState(D3DRS_LIGHTING, 0);
    m_device->LightEnable(0, 0);
    // 0.75 + 0.25, 0.5 + 0.25, 0.25 + 0.25 (the light's 0.5 on the diffuse 0.5), opaque.
    EXPECT_TRUE(ColourNear(got, 0xFFFFBF80, 2)) << std::hex << got;
}
} // namespace

namespace
{
// A 2 x 2 picture file with an alpha channel (an uncompressed TGA: blue, green, red, alpha), its
// first texel's colour given apart.
std::vector<unsigned char> TgaWithAlpha(D3DCOLOR colour, D3DCOLOR first)
{
    std::vector<unsigned char> bytes = TestTgaHeader(2, 2, 2, 32);
    bytes[17] = 8; // eight bits of alpha
    for (int i = 0; i < 4; i++)
        for (int c = 0; c < 4; c++)
            bytes.push_back((unsigned char)((i == 0 ? first : colour) >> (8 * c)));
    return bytes;
}

// The alpha combination OpenGL was last given for the first texture unit.
GLint SentAlphaCombination()
{
    GLint unit = 0, combine = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glActiveTexture(GL_TEXTURE0);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, &combine);
    glActiveTexture(static_cast<GLenum>(unit));
    return combine;
}
} // namespace

// A picture with an alpha channel that is opaque throughout draws as an opaque picture does: its
// alpha times the vertex alpha is sent as the vertex alpha blended by the picture's (the form of
// the draws of pictures with alpha, one program for both), with the same picture; a picture with
// a see-through texel, or one written again since it was read, keeps its own form.
TEST_F(DrawStandInsTest, APictureOpaqueThroughoutIsSentAsAnOpaquePicture)
{
    TempFolder folder("opaque");
    struct PictureCase
    {
        const char *what;
        D3DCOLOR first;   // the first texel of the file (the others 0xFFC08040)
        bool written;     // a see-through texel written into the texture after it was read
        GLint combination;
    };
    const std::vector<PictureCase> cases = {
        {"opaque throughout", 0xFFC08040, false, GL_INTERPOLATE},
        {"a see-through texel in the file", 0x40C08040, false, GL_MODULATE},
        {"a see-through texel written since", 0xFFC08040, true, GL_MODULATE},
    };
    // Blended by the vertex alpha of one half: half of 0xC08040 over 0x204060.
    const StandInCase draw = {"", D3DFMT_A8R8G8B8, 0, 0x80FFFFFF, true, D3DTOP_MODULATE, D3DTA_TEXTURE,
                              D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TEXTURE, 0xFF706050};
    for (const PictureCase &c : cases)
    {
        const std::string path = folder.Path() + "/picture.tga";
        TestWriteBytes(path, TgaWithAlpha(0xFFC08040, c.first));
        IDirect3DTexture9 *texture = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileExA(m_device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                               D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               nullptr, nullptr, &texture),
                  D3D_OK)
            << c.what;
        if (c.written)
        {
            // Only a texel the quad's middle does not sample.
            D3DLOCKED_RECT lr;
            const RECT corner = {0, 0, 1, 1};
            ASSERT_EQ(texture->LockRect(0, &lr, &corner, 0), D3D_OK);
            *static_cast<D3DCOLOR *>(lr.pBits) = 0x40C08040;
            texture->UnlockRect(0);
        }
        const D3DCOLOR got = DrawWith(texture, draw);
        EXPECT_EQ(SentAlphaCombination(), c.combination) << c.what;
        if (c.first == 0xFFC08040 && !c.written)
            EXPECT_TRUE(ColourNear(got, draw.want, 1)) << c.what << ": " << std::hex << got;
        texture->Release();
    }
}

// A draw whose vertices all lie far outside the window (a particle flung off it, a run-away
// coordinate): its box is cut to the window, and the window keeps what it showed.
TEST_F(DrawStandInsTest, ADrawFarOutsideTheWindowLeavesItAsItWas)
{
    const struct
    {
        const char *what;
        float x, y;
    } cases[] = {{"far past the right and bottom edges", 1e20f, 1e20f},
                 {"far before the left and top edges", -1e20f, -1e20f},
                 {"far right, inside the rows", 1e12f, 10},
                 {"far above, inside the columns", 10, -1e12f}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        BeginFrame(0xFF204060);
        m_device->SetRenderState(D3DRS_ZENABLE, 0);
        m_device->SetRenderState(D3DRS_LIGHTING, 0);
        m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_device->SetTexture(0, nullptr);
        const D3DCOLOR red = 0xFFFF0000;
        const Vertex2D v[4] = {{c.x, c.y, 0, 1, red, 0, 0},
                               {c.x + 10, c.y, 0, 1, red, 1, 0},
                               {c.x, c.y + 10, 0, 1, red, 0, 1},
                               {c.x + 10, c.y + 10, 0, 1, red, 1, 1}};
        m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        EXPECT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex2D)), D3D_OK);
        EXPECT_EQ(Pixel(m_width / 2, m_height / 2) | 0xFF000000, 0xFF204060u);
        EndFrame();
    }
}
