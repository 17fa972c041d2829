// The window a device presents into holds colour only: the depth (and stencil) the device draws
// with are those of its own picture, so a full-window depth buffer is not held twice. Drawing by
// depth still hides what is behind.

#include "tests/engine/dx9/DX9TestSupport.h"

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>

namespace
{
struct Vertex
{
    float x, y, z, rhw;
    D3DCOLOR colour;
};

class WindowBuffersTest : public DX9DeviceFixture
{
protected:
    void Quad(float x0, float x1, float z, D3DCOLOR c)
    {
        const float h = static_cast<float>(m_height);
        const Vertex v[4] = {{x0, 0, z, 1, c}, {x1, 0, z, 1, c}, {x0, h, z, 1, c}, {x1, h, z, 1, c}};
        m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex));
    }
};
} // namespace

TEST_F(WindowBuffersTest, TheWindowHasNoDepthOrStencilAndTheDeviceDrawsWithItsOwn)
{
    // The bits of the window's own framebuffer, the device's binding put back after.
    using GetIntegers = void (*)(GLenum, GLint *);
    using BindFramebuffer = void (*)(GLenum, GLuint);
    auto get = reinterpret_cast<GetIntegers>(SDL_GL_GetProcAddress("glGetIntegerv"));
    auto bind = reinterpret_cast<BindFramebuffer>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    ASSERT_TRUE(get && bind);
    GLint was = 0, depth = -1, stencil = -1;
    get(GL_DRAW_FRAMEBUFFER_BINDING, &was);
    bind(GL_DRAW_FRAMEBUFFER, 0);
    get(GL_DEPTH_BITS, &depth);
    get(GL_STENCIL_BITS, &stencil);
    bind(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(was));
    EXPECT_NE(was, 0) << "the device draws into a framebuffer of its own";
    EXPECT_EQ(depth, 0) << "the window's own depth buffer would be a second one, never drawn";
    EXPECT_EQ(stencil, 0);

    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    m_device->SetRenderState(D3DRS_LIGHTING, 0);
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_device->SetRenderState(D3DRS_ZENABLE, 1);
    m_device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    m_device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    const float w = static_cast<float>(m_width);
    // Near on the left half, then far over the whole width: the far one shows on the right only.
    Quad(0, w / 2, 0.2f, 0xFF00FF00);
    Quad(0, w, 0.8f, 0xFFFF0000);
    const int y = m_height / 2;
    EXPECT_TRUE(ColourNear(Pixel(m_width * 7 / 16, y), 0xFF00FF00)) << "the near quad hides the far one";
    EXPECT_TRUE(ColourNear(Pixel(m_width * 3 / 4, y), 0xFFFF0000)) << "the far quad where nothing is nearer";
    ASSERT_EQ(m_device->EndScene(), D3D_OK);
    m_device->Present(nullptr, nullptr, nullptr, nullptr);
}

TEST_F(WindowBuffersTest, ABlendByTheDestinationsAlphaSeesThePictureOpaqueWhateverWasDrawnInIt)
{
    // The window's picture has no alpha: what a call draws with an alpha of zero leaves it
    // opaque, for a later blend that reads it (the device's own picture keeps an alpha only to
    // be read back quickly).
    struct Case
    {
        DWORD source, destination;
        D3DCOLOR want;
        const char *what;
    } cases[] = {
        {D3DBLEND_DESTALPHA, D3DBLEND_ZERO, 0xFF00FF00, "the source times an opaque destination"},
        {D3DBLEND_INVDESTALPHA, D3DBLEND_ONE, 0xFFFF0000, "nothing of the source over an opaque destination"},
        {D3DBLEND_ZERO, D3DBLEND_DESTALPHA, 0xFFFF0000, "the destination times its own opaque alpha"},
    };
    m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    m_device->SetRenderState(D3DRS_LIGHTING, 0);
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_device->SetRenderState(D3DRS_ZENABLE, 0);
    const float w = static_cast<float>(m_width);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        Quad(0, w, 0.5f, 0x00FF0000);
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        m_device->SetRenderState(D3DRS_SRCBLEND, c.source);
        m_device->SetRenderState(D3DRS_DESTBLEND, c.destination);
        Quad(0, w, 0.5f, 0x0000FF00);
        EXPECT_TRUE(ColourNear(Pixel(m_width / 2, m_height / 2), c.want));
        ASSERT_EQ(m_device->EndScene(), D3D_OK);
        m_device->Present(nullptr, nullptr, nullptr, nullptr);
    }
}
