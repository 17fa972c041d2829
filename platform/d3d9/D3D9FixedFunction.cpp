// The fixed-function state translated to OpenGL: render states, lights, texture stages, the arrays of a draw.
// How the device's parts fit together: platform/d3d9/README.md.

#include "platform/d3d9/D3D9GLDevice.h"

namespace d3d9gl
{

VertexLayout DecodeFVF(DWORD fvf)
{
    VertexLayout l;
    int off = 0;
    l.rhw = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    off += l.rhw ? 16 : 12;
    if (fvf & D3DFVF_NORMAL)
    {
        l.normal = true;
        l.normal_offset = off;
        off += 12;
    }
    if (fvf & D3DFVF_DIFFUSE)
    {
        l.diffuse = true;
        l.diffuse_offset = off;
        off += 4;
    }
    if (fvf & D3DFVF_SPECULAR)
    {
        l.specular = true;
        l.specular_offset = off;
        off += 4;
    }
    l.tex_sets = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> 8);
    l.tex_offset = off;
    off += 8 * l.tex_sets;
    l.size = off;
    return l;
}

// Colours are stored as 0xAARRGGBB (bytes B, G, R, A); OpenGL's byte colours are R, G, B, A.
void SwapColourBytes(uint8_t *vertices, int count, int stride, int offset)
{
    for (int i = 0; i < count; i++)
    {
        uint8_t *c = vertices + i * stride + offset;
        std::swap(c[0], c[2]);
    }
}

void ColourToFloats(D3DCOLOR c, float out[4])
{
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = ((c >> 24) & 0xFF) / 255.0f;
}

GLenum GLBlend(DWORD b)
{
    switch (b)
    {
        case D3DBLEND_ZERO:
            return GL_ZERO;
        case D3DBLEND_ONE:
            return GL_ONE;
        case D3DBLEND_SRCCOLOR:
            return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR:
            return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA:
            return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA:
            return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR:
            return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR:
            return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT:
            return GL_SRC_ALPHA_SATURATE;
        default:
            return GL_ONE;
    }
}

GLenum GLCompare(DWORD c)
{
    switch (c)
    {
        case D3DCMP_NEVER:
            return GL_NEVER;
        case D3DCMP_LESS:
            return GL_LESS;
        case D3DCMP_EQUAL:
            return GL_EQUAL;
        case D3DCMP_LESSEQUAL:
            return GL_LEQUAL;
        case D3DCMP_GREATER:
            return GL_GREATER;
        case D3DCMP_NOTEQUAL:
            return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL:
            return GL_GEQUAL;
        default:
            return GL_ALWAYS;
    }
}

RECT GLDevice::ViewportInScissor() const
{
    LONG l = m_applied.viewport.X, t = m_applied.viewport.Y;
    LONG r = l + m_applied.viewport.Width, b = t + m_applied.viewport.Height;
    if (m_applied.rs[D3DRS_SCISSORTESTENABLE])
    {
        l = std::max(l, m_applied.scissor.left), t = std::max(t, m_applied.scissor.top);
        r = std::min(r, m_applied.scissor.right), b = std::min(b, m_applied.scissor.bottom);
    }
    return RECT{l, t, r, b};
}

void GLDevice::ApplyViewport()
{
    glViewport(m_applied.viewport.X,
               static_cast<GLint>(m_bb_height) -
                   static_cast<GLint>(m_applied.viewport.Y + m_applied.viewport.Height),
               m_applied.viewport.Width, m_applied.viewport.Height);
    glDepthRange(m_applied.viewport.MinZ, m_applied.viewport.MaxZ);
}

void GLDevice::ApplyScissor()
{
    RestoreScissor();
}

void GLDevice::DoClear(DWORD count, const D3DRECT *rects, DWORD flags, D3DCOLOR colour, float z,
                       DWORD stencil)
{
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET)
    {
        float c[4];
        ColourToFloats(colour, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER)
    {
        glClearDepth(z);
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL)
    {
        glClearStencil(static_cast<GLint>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // The clear covers the viewport (and the scissor rectangle while the test is on).
    const RECT area = ViewportInScissor();
    LONG l = area.left, t = area.top, r = area.right, b = area.bottom;
    glEnable(GL_SCISSOR_TEST);
    auto clear_rect = [&](LONG x1, LONG y1, LONG x2, LONG y2)
    {
        x1 = std::max(x1, l), y1 = std::max(y1, t), x2 = std::min(x2, r), y2 = std::min(y2, b);
        if (x2 <= x1 || y2 <= y1)
            return;
        ScissorTo(x1, y1, x2, y2);
        glClear(mask);
    };
    if (count && rects)
        for (DWORD i = 0; i < count; i++)
            clear_rect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
    else
        clear_rect(l, t, r, b);
    RestoreScissor();
    if (flags & D3DCLEAR_ZBUFFER)
        glDepthMask(m_applied.rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
}

void GLDevice::DoSetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX &matrix)
{
    switch (state)
    {
        case D3DTS_WORLD:
            m_applied.world = matrix;
            m_ff.modelview_dirty = true;
            break;
        case D3DTS_VIEW:
            m_applied.view = matrix;
            m_ff.lights_dirty = true;
            m_ff.modelview_dirty = true;
            break;
        default:
            m_applied.proj = matrix;
            m_ff.transforms_dirty = true;
            break;
    }
}

void GLDevice::ApplyRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    switch (state)
    {
        case D3DRS_ZENABLE:
            value ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
            break;
        case D3DRS_ZWRITEENABLE:
            glDepthMask(value ? GL_TRUE : GL_FALSE);
            break;
        case D3DRS_ZFUNC:
            glDepthFunc(GLCompare(value));
            break;
        case D3DRS_ALPHABLENDENABLE:
            value ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            break;
        case D3DRS_SRCBLEND:
        case D3DRS_DESTBLEND:
            glBlendFunc(GLBlend(m_applied.rs[D3DRS_SRCBLEND]), GLBlend(m_applied.rs[D3DRS_DESTBLEND]));
            break;
        case D3DRS_ALPHATESTENABLE:
            value ? glEnable(GL_ALPHA_TEST) : glDisable(GL_ALPHA_TEST);
            break;
        case D3DRS_ALPHAREF:
        case D3DRS_ALPHAFUNC:
            glAlphaFunc(GLCompare(m_applied.rs[D3DRS_ALPHAFUNC]),
                        (m_applied.rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
            break;
        case D3DRS_CULLMODE:
            // Culling by the winding seen on the screen: the screen's y points down for the engine
            // and up for OpenGL, so counter-clockwise for the one is clockwise for the other's
            // front-face rule once the image is flipped back.
            if (value == D3DCULL_NONE)
                glDisable(GL_CULL_FACE);
            else
            {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
                glFrontFace(value == D3DCULL_CCW ? GL_CW : GL_CCW);
            }
            break;
        case D3DRS_AMBIENT:
        {
            float c[4];
            ColourToFloats(value, c);
            c[3] = 1.0f;
            glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
            break;
        }
        case D3DRS_LOCALVIEWER:
            glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, value ? 1 : 0);
            break;
        case D3DRS_SPECULARENABLE:
        case D3DRS_COLORVERTEX:
        case D3DRS_DIFFUSEMATERIALSOURCE:
        case D3DRS_AMBIENTMATERIALSOURCE:
            m_ff.material_dirty = true;
            break;
        case D3DRS_NORMALIZENORMALS:
            value ? glEnable(GL_NORMALIZE) : glDisable(GL_NORMALIZE);
            break;
        case D3DRS_SCISSORTESTENABLE:
            RestoreScissor();
            break;
        case D3DRS_FILLMODE:
            glPolygonMode(GL_FRONT_AND_BACK, value == D3DFILL_POINT
                                                 ? GL_POINT
                                                 : (value == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL));
            break;
        case D3DRS_SHADEMODE:
            glShadeModel(value == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
            break;
        case D3DRS_MULTISAMPLEANTIALIAS:
            value ? glEnable(GL_MULTISAMPLE) : glDisable(GL_MULTISAMPLE);
            break;
        case D3DRS_TEXTUREFACTOR:
        {
            float c[4];
            ColourToFloats(value, c);
            for (int s = 0; s < MAX_STAGES; s++)
            {
                ActiveUnit(s);
                glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
            }
            break;
        }
        default:
            break;
    }
}

void GLDevice::DoFill(const RECT &r, D3DCOLOR colour)
{
    float c[4];
    ColourToFloats(colour, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    glEnable(GL_SCISSOR_TEST);
    ScissorTo(r.left, r.top, r.right, r.bottom);
    glClear(GL_COLOR_BUFFER_BIT);
    RestoreScissor();
}

// The lights on that reach a draw: beyond its range a light adds nothing; OpenGL has no range, so
// a light that reaches none of the vertices of the draw is left out of it.
void GLDevice::LightsReaching(const uint8_t *vertices, int count, UINT stride, bool *reach) const
{
    for (int i = 0; i < MAX_LIGHTS; i++)
    {
        const D3DLIGHT9 &l = m_applied.lights[i];
        reach[i] = m_applied.light_on[i];
        if (!reach[i] || l.Type == D3DLIGHT_DIRECTIONAL || l.Range >= 1e18f)
            continue;
        bool reaches = false;
        for (int v = 0; v < count && !reaches; v++)
        {
            const float *p = reinterpret_cast<const float *>(vertices + v * stride);
            D3DXVECTOR3 local(p[0], p[1], p[2]), world;
            D3DXVec3TransformCoord(&world, &local, static_cast<const D3DXMATRIX *>(&m_applied.world));
            float dx = world.x - l.Position.x, dy = world.y - l.Position.y, dz = world.z - l.Position.z;
            reaches = dx * dx + dy * dy + dz * dz <= l.Range * l.Range;
        }
        reach[i] = reaches;
    }
}

void GLDevice::ApplyLights(const bool *reach)
{
    // Lights are given in world space: OpenGL places them with the modelview in force, so they are
    // sent under the view matrix alone.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&m_applied.view._11);
    for (int i = 0; i < MAX_LIGHTS; i++)
    {
        GLenum id = GL_LIGHT0 + i;
        const D3DLIGHT9 &l = m_applied.lights[i];
        const bool on = reach[i];
        if (!on)
        {
            glDisable(id);
            continue;
        }
        glEnable(id);
        glLightfv(id, GL_DIFFUSE, &l.Diffuse.r);
        glLightfv(id, GL_SPECULAR, &l.Specular.r);
        glLightfv(id, GL_AMBIENT, &l.Ambient.r);
        if (l.Type == D3DLIGHT_DIRECTIONAL)
        {
            // The engine gives the direction the light travels; OpenGL wants the way to the light.
            float p[4] = {-l.Direction.x, -l.Direction.y, -l.Direction.z, 0.0f};
            glLightfv(id, GL_POSITION, p);
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
            glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
            glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
            glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
        }
        else
        {
            float p[4] = {l.Position.x, l.Position.y, l.Position.z, 1.0f};
            glLightfv(id, GL_POSITION, p);
            glLightf(id, GL_CONSTANT_ATTENUATION, l.Attenuation0);
            glLightf(id, GL_LINEAR_ATTENUATION, l.Attenuation1);
            glLightf(id, GL_QUADRATIC_ATTENUATION, l.Attenuation2);
            if (l.Type == D3DLIGHT_SPOT)
            {
                glLightfv(id, GL_SPOT_DIRECTION, &l.Direction.x);
                glLightf(id, GL_SPOT_CUTOFF, std::min(90.0f, l.Phi * 0.5f * 57.29578f));
                glLightf(id, GL_SPOT_EXPONENT, std::min(128.0f, std::max(0.0f, l.Falloff)));
            }
            else
                glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        }
    }
}

GLenum GLSource(DWORD arg, int stage)
{
    switch (arg & D3DTA_SELECTMASK)
    {
        case D3DTA_DIFFUSE:
            return GL_PRIMARY_COLOR;
        case D3DTA_TEXTURE:
            return GL_TEXTURE;
        case D3DTA_TFACTOR:
            return GL_CONSTANT;
        default:
            return stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS;
    }
}

// One combiner (colour or alpha) of a texture unit from a stage operation.
void SetCombiner(bool alpha, DWORD op, DWORD arg1, DWORD arg2, int stage)
{
    GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    GLenum src0 = alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB;
    GLenum src1 = alpha ? GL_SOURCE1_ALPHA : GL_SOURCE1_RGB;
    GLenum src2 = alpha ? GL_SOURCE2_ALPHA : GL_SOURCE2_RGB;
    GLenum opd0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB;
    GLenum opd1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB;
    GLenum opd2 = alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB;
    GLint operand = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
    GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
    glTexEnvi(GL_TEXTURE_ENV, opd0, operand);
    glTexEnvi(GL_TEXTURE_ENV, opd1, operand);
    glTexEnvi(GL_TEXTURE_ENV, opd2, GL_SRC_ALPHA);
    glTexEnvf(GL_TEXTURE_ENV, scale, 1.0f);
    GLenum a1 = GLSource(arg1, stage), a2 = GLSource(arg2, stage);
    switch (op)
    {
        case D3DTOP_SELECTARG2:
            glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, src0, a2);
            break;
        case D3DTOP_MODULATE:
        case D3DTOP_MODULATE2X:
        case D3DTOP_MODULATE4X:
            glTexEnvi(GL_TEXTURE_ENV, combine, GL_MODULATE);
            glTexEnvi(GL_TEXTURE_ENV, src0, a1);
            glTexEnvi(GL_TEXTURE_ENV, src1, a2);
            glTexEnvf(GL_TEXTURE_ENV, scale,
                      op == D3DTOP_MODULATE ? 1.0f : (op == D3DTOP_MODULATE2X ? 2.0f : 4.0f));
            break;
        case D3DTOP_ADD:
        case D3DTOP_ADDSIGNED:
        case D3DTOP_SUBTRACT:
            glTexEnvi(GL_TEXTURE_ENV, combine,
                      op == D3DTOP_ADD ? GL_ADD : (op == D3DTOP_ADDSIGNED ? GL_ADD_SIGNED : GL_SUBTRACT));
            glTexEnvi(GL_TEXTURE_ENV, src0, a1);
            glTexEnvi(GL_TEXTURE_ENV, src1, a2);
            break;
        case D3DTOP_BLENDTEXTUREALPHA:
        case D3DTOP_BLENDDIFFUSEALPHA:
            // arg1 x alpha + arg2 x (1 - alpha), the alpha of the texture or of the vertex colour.
            glTexEnvi(GL_TEXTURE_ENV, combine, GL_INTERPOLATE);
            glTexEnvi(GL_TEXTURE_ENV, src0, a1);
            glTexEnvi(GL_TEXTURE_ENV, src1, a2);
            glTexEnvi(GL_TEXTURE_ENV, src2, op == D3DTOP_BLENDTEXTUREALPHA ? GL_TEXTURE : GL_PRIMARY_COLOR);
            break;
        case D3DTOP_DISABLE:
            glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, src0, stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS);
            break;
        default: // select argument 1
            glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, src0, a1);
            break;
    }
}

GLint GLFilter(DWORD f)
{
    return f == D3DTEXF_POINT || f == D3DTEXF_NONE ? GL_NEAREST : GL_LINEAR;
}

// The minification filter of a texture: within a level by min, between levels by mip (none: the
// first level only). A texture of one level samples its only level with any of them.
GLint GLMinFilter(DWORD min, DWORD mip)
{
    const bool linear = GLFilter(min) == GL_LINEAR;
    if (mip == D3DTEXF_NONE)
        return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == D3DTEXF_POINT)
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

GLint GLWrap(DWORD a)
{
    return a == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE
                                  : (a == D3DTADDRESS_MIRROR ? GL_MIRRORED_REPEAT : GL_REPEAT);
}

GLuint GLDevice::WhiteTexel()
{
    if (m_ff.white == 0)
    {
        glGenTextures(1, &m_ff.white);
        ActiveUnit(0);
        glBindTexture(GL_TEXTURE_2D, m_ff.white);
        m_ff.bound_name[0] = m_ff.white;
        const uint8_t texel[4] = {255, 255, 255, 255};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Kept as the pictures are (see GLFormat).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, texel);
        m_ff.white_min = m_ff.white_mag = m_ff.white_wrap_s = m_ff.white_wrap_t = -1;
    }
    return m_ff.white;
}

void GLDevice::ApplyStages(const VertexLayout &layout)
{
    bool chain_on = true;
    for (int s = 0; s < MAX_STAGES; s++)
    {
        Texture *t = m_applied.textures[s];
        // A stage without a texture passes the colour on unchanged; a disabled stage ends the chain.
        // Where a white texel gives that same colour through the stage's own operations, the first
        // stage samples one instead: the draw is then sent as the textured draws of the same
        // operations are, and software OpenGL compiles no program of its own for it.
        const bool white = s == 0 && !t && chain_on && m_applied.tss[0][D3DTSS_COLOROP] != D3DTOP_DISABLE &&
                           D3D9WhiteTexturePassesColourOn(m_applied.tss[0]);
        if (s == 0)
            m_ff.white_on = white;
        bool on = white || (chain_on && t && m_applied.tss[s][D3DTSS_COLOROP] != D3DTOP_DISABLE &&
                            layout.tex_sets > 0);
        if (m_applied.tss[s][D3DTSS_COLOROP] == D3DTOP_DISABLE)
            chain_on = false;
        if (on != m_ff.unit_enabled[s])
        {
            ActiveUnit(s);
            on ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
            m_ff.unit_enabled[s] = on;
        }
        if (!on)
            continue;
        if (!white)
        {
            // (The upload may give the texture another OpenGL name: one it shares, or its own.)
            t->UploadPending();
            t->m_drawn = true;
        }
        GLuint name = white ? WhiteTexel() : t->m_name;
        if (m_ff.bound_name[s] != name)
        {
            ActiveUnit(s);
            glBindTexture(GL_TEXTURE_2D, name);
            m_ff.bound_name[s] = name;
        }
        GLint mn = GLMinFilter(m_applied.samp[s][D3DSAMP_MINFILTER], m_applied.samp[s][D3DSAMP_MIPFILTER]);
        GLint mg = GLFilter(m_applied.samp[s][D3DSAMP_MAGFILTER]);
        GLint ws = GLWrap(m_applied.samp[s][D3DSAMP_ADDRESSU]),
              wt = GLWrap(m_applied.samp[s][D3DSAMP_ADDRESSV]);
        // The white texel samples white whatever its filters: they follow the stage's all the same,
        // as they take part in the program OpenGL builds.
        if (!white && t->m_storage_share && t->m_storage_share.use_count() > 1)
            t->m_min = t->m_mag = t->m_wrap_s = t->m_wrap_t = -1;
        GLint &min = white ? m_ff.white_min : t->m_min, &mag = white ? m_ff.white_mag : t->m_mag;
        GLint &wrap_s = white ? m_ff.white_wrap_s : t->m_wrap_s,
              &wrap_t = white ? m_ff.white_wrap_t : t->m_wrap_t;
        if (min != mn || mag != mg || wrap_s != ws || wrap_t != wt)
            ActiveUnit(s);
        if (min != mn)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min = mn);
        if (mag != mg)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag = mg);
        if (wrap_s != ws)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap_s = ws);
        if (wrap_t != wt)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap_t = wt);
        DWORD key[6];
        for (int k = 0; k < 6; k++)
            key[k] = m_applied.tss[s][k + 1];
        // Over a texture whose alpha is 1 everywhere, the alpha a draw computes is sent in the
        // one form of the alpha operations that give the same (the white texel is opaque too).
        if (white || t->m_opaque)
            D3D9OpaqueTextureAlpha(&key[3]);
        if (!m_ff.env_valid[s] || std::memcmp(key, m_ff.env_key[s], sizeof(key)) != 0)
        {
            ActiveUnit(s);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            SetCombiner(false, key[0], key[1], key[2], s);
            DWORD aop = key[3];
            if (aop == D3DTOP_DISABLE)
                aop = D3DTOP_SELECTARG1, key[4] = D3DTA_CURRENT;
            SetCombiner(true, aop, key[4], key[5], s);
            std::memcpy(m_ff.env_key[s], key, sizeof(key));
            m_ff.env_valid[s] = true;
        }
    }
}

void GLDevice::ApplyPipeline(const VertexLayout &layout, const uint8_t *vertices, int count, UINT stride)
{
    int cm = 0;
    if (layout.diffuse && m_applied.rs[D3DRS_COLORVERTEX])
    {
        bool d = m_applied.rs[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
        bool a = m_applied.rs[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
        cm = d && a ? 3 : (d ? 1 : (a ? 2 : 0));
    }
    // Pre-transformed vertices are never lit.
    const bool lit = !layout.rhw && m_applied.rs[D3DRS_LIGHTING] != 0;
    bool reach[MAX_LIGHTS] = {};
    if (lit)
        LightsReaching(vertices, count, stride, reach);
    D3D9LitDraw draw{};
    draw.lighting = lit;
    draw.normals = layout.normal;
    draw.vertex_colours = layout.diffuse;
    draw.colour_material = cm;
    draw.normalise = m_applied.rs[D3DRS_NORMALIZENORMALS] != 0;
    draw.lights = m_applied.lights;
    draw.on = reach;
    draw.light_count = MAX_LIGHTS;
    draw.material = m_applied.material;
    draw.ambient = m_applied.rs[D3DRS_AMBIENT];
    const D3D9GLLighting chosen = D3D9ChooseLighting(draw);
    if (layout.rhw)
    {
        // Pre-transformed vertices are render-target pixels with depth 0..1; pixel centres sit on
        // whole coordinates, hence the half-pixel shift.
        if (!m_ff.gl_is_2d || m_ff.transforms_dirty)
        {
            glViewport(0, 0, m_bb_width, m_bb_height);
            glDepthRange(0.0, 1.0);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(0.0, m_bb_width, m_bb_height, 0.0, 0.0, -1.0);
            glTranslatef(0.5f, 0.5f, 0.0f);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            m_ff.gl_is_2d = true;
            m_ff.transforms_dirty = false;
            m_ff.modelview_dirty = true;
            m_ff.lights_dirty = true;
        }
        if (m_ff.gl_lighting)
        {
            glDisable(GL_LIGHTING);
            m_ff.gl_lighting = false;
        }
    }
    else
    {
        const bool lighting = chosen.lighting;
        bool range_limited = false;
        if (lighting)
            for (int i = 0; i < MAX_LIGHTS; i++)
                if (m_applied.light_on[i] && m_applied.lights[i].Type != D3DLIGHT_DIRECTIONAL &&
                    m_applied.lights[i].Range < 1e18f)
                    range_limited = true;
        if (m_ff.gl_is_2d || m_ff.transforms_dirty || m_ff.modelview_dirty ||
            (lighting && (m_ff.lights_dirty || range_limited)))
        {
            if (m_ff.gl_is_2d)
                ApplyViewport();
            if (m_ff.gl_is_2d || m_ff.transforms_dirty)
            {
                // Depth 0..1 becomes -1..1, and pixel centres move by half a pixel as for 2D.
                D3DXMATRIX fix, proj;
                D3DXMatrixIdentity(&fix);
                fix._33 = 2.0f;
                fix._43 = -1.0f;
                fix._41 = 1.0f / static_cast<float>(m_applied.viewport.Width);
                fix._42 = -1.0f / static_cast<float>(m_applied.viewport.Height);
                D3DXMatrixMultiply(&proj, static_cast<const D3DXMATRIX *>(&m_applied.proj), &fix);
                glMatrixMode(GL_PROJECTION);
                glLoadMatrixf(&proj._11);
            }
            if (lighting && (m_ff.lights_dirty || range_limited || m_ff.gl_is_2d))
            {
                ApplyLights(reach);
                m_ff.lights_dirty = range_limited;
            }
            D3DXMATRIX mv;
            D3DXMatrixMultiply(&mv, static_cast<const D3DXMATRIX *>(&m_applied.world),
                               static_cast<const D3DXMATRIX *>(&m_applied.view));
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixf(&mv._11);
            m_ff.gl_is_2d = false;
            m_ff.transforms_dirty = false;
            m_ff.modelview_dirty = false;
        }
        if (lighting != m_ff.gl_lighting)
        {
            lighting ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
            m_ff.gl_lighting = lighting;
        }
        if (lighting)
        {
            // The vertex colour stands in for the material's diffuse (and ambient) colour when the
            // vertices carry one.
            if (m_ff.material_dirty || cm != m_ff.gl_colour_material)
            {
                glDisable(GL_COLOR_MATERIAL);
                glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m_applied.material.Ambient.r);
                glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m_applied.material.Diffuse.r);
                float none[4] = {0, 0, 0, 0};
                glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR,
                             m_applied.rs[D3DRS_SPECULARENABLE] ? &m_applied.material.Specular.r : none);
                glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m_applied.material.Emissive.r);
                glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS,
                            std::min(128.0f, std::max(0.0f, m_applied.material.Power)));
                if (cm)
                {
                    glColorMaterial(GL_FRONT_AND_BACK,
                                    cm == 3 ? GL_AMBIENT_AND_DIFFUSE : (cm == 1 ? GL_DIFFUSE : GL_AMBIENT));
                    glEnable(GL_COLOR_MATERIAL);
                }
                m_ff.gl_colour_material = cm;
                m_ff.material_dirty = false;
            }
        }
    }

    ApplyStages(layout);
    // The arrays sent are packed one after the other: each vertex's position, then its normal,
    // colour and the coordinates of each unit that samples (zero for the white texel). Draws that
    // send the same arrays then reach OpenGL alike whatever else their vertices carry, and
    // software OpenGL builds one vertex program for them instead of one for each vertex format.
    bool coords[MAX_STAGES] = {};
    int packed_stride = 12;
    const int normal_at = packed_stride;
    if (chosen.normal_array)
        packed_stride += 12;
    // Unlit, the colour always goes as an array of floats, the one colour of a draw without vertex
    // colours in every vertex: OpenGL builds its programs around which inputs vary from vertex to
    // vertex, so a constant colour would make programs of their own, and more again as a draw of
    // one kind follows one of the other.
    const bool colour_array = chosen.colour_array || !chosen.lighting;
    const int colour_at = packed_stride;
    if (colour_array)
        packed_stride += 16;
    int coords_at[MAX_STAGES] = {};
    for (int s = 0; s < MAX_STAGES; s++)
    {
        coords[s] = m_ff.unit_enabled[s] && (layout.tex_sets > 0 || (s == 0 && m_ff.white_on));
        if (coords[s])
        {
            coords_at[s] = packed_stride;
            packed_stride += 8;
        }
    }
    m_ff.packed.assign(static_cast<size_t>(count) * packed_stride, 0);
    for (int v = 0; v < count; v++)
    {
        const uint8_t *in = vertices + static_cast<size_t>(v) * stride;
        uint8_t *out = m_ff.packed.data() + static_cast<size_t>(v) * packed_stride;
        std::memcpy(out, in + layout.pos_offset, 12);
        if (chosen.normal_array)
            std::memcpy(out + normal_at, in + layout.normal_offset, 12);
        if (chosen.colour_array)
        {
            const uint8_t *c = in + layout.diffuse_offset; // bytes R, G, B, A by now
            const float rgba[4] = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
            std::memcpy(out + colour_at, rgba, 16);
        }
        else if (colour_array)
            std::memcpy(out + colour_at, chosen.colour, 16);
        if (layout.tex_sets > 0)
            for (int s = 0; s < MAX_STAGES; s++)
                if (coords[s])
                    std::memcpy(out + coords_at[s],
                                in + layout.tex_offset + 8 * std::min(s, layout.tex_sets - 1), 8);
    }
    const uint8_t *packed = m_ff.packed.data();
    // Vertex arrays (client-state switches only on change).
    auto client_state = [](GLenum array, bool on, bool &state)
    {
        if (on != state)
        {
            on ? glEnableClientState(array) : glDisableClientState(array);
            state = on;
        }
    };
    client_state(GL_VERTEX_ARRAY, true, m_ff.vertex_array_on);
    glVertexPointer(3, GL_FLOAT, packed_stride, packed);
    // Only the arrays the chosen lighting reads: an array sent but not read would still make
    // OpenGL build a program of its own for the draw.
    client_state(GL_NORMAL_ARRAY, chosen.normal_array, m_ff.normal_array_on);
    if (chosen.normal_array)
        glNormalPointer(GL_FLOAT, packed_stride, packed + normal_at);
    else
        glNormal3f(0.0f, 0.0f, 0.0f);
    client_state(GL_COLOR_ARRAY, colour_array, m_ff.colour_array_on);
    if (colour_array)
        glColorPointer(4, GL_FLOAT, packed_stride, packed + colour_at);
    else
        glColor4fv(chosen.colour);
    // Coordinates only for the units that sample.
    for (int s = 0; s < MAX_STAGES; s++)
    {
        if (!coords[s] && !m_ff.coord_array_on[s])
            continue;
        ClientUnit(s);
        if (coords[s])
        {
            if (!m_ff.coord_array_on[s])
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, packed_stride, packed + coords_at[s]);
        }
        else
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        m_ff.coord_array_on[s] = coords[s];
    }
    // An unlit opaque draw of the screens (no depth test) whose every pixel comes out with an alpha
    // of 1 is sent blended as most of their draws are: blending by that alpha keeps its colours
    // (and alpha) exactly, and OpenGL then uses the blended draws' program instead of compiling
    // one more. Lit draws (whose alpha OpenGL's lighting makes) and depth-tested ones (the table)
    // keep OpenGL's faster opaque drawing.
    m_ff.blend_as_opaque = false;
    if (!m_applied.rs[D3DRS_ALPHABLENDENABLE] && !m_applied.rs[D3DRS_ZENABLE] && !chosen.lighting &&
        !m_ff.unit_enabled[1])
    {
        D3D9FirstStage first{};
        std::memcpy(first.states, m_applied.tss[0], sizeof(first.states));
        const Texture *t = m_ff.unit_enabled[0] && !m_ff.white_on ? m_applied.textures[0] : nullptr;
        first.texture_opaque = !t || t->m_opaque;
        first.factor_opaque = (m_applied.rs[D3DRS_TEXTUREFACTOR] >> 24) == 0xFF;
        if (chosen.colour_array)
        {
            first.diffuse_opaque = true;
            for (int v = 0; v < count && first.diffuse_opaque; v++)
                first.diffuse_opaque =
                    vertices[static_cast<size_t>(v) * stride + layout.diffuse_offset + 3] == 0xFF;
        }
        else
            first.diffuse_opaque = chosen.colour[3] >= 1.0f;
        if (!m_ff.unit_enabled[0])
            first.states[D3DTSS_ALPHAOP] = D3DTOP_DISABLE;
        m_ff.blend_as_opaque = D3D9FirstStageAlphaIsOne(first);
    }
}

int VertexCount(D3DPRIMITIVETYPE type, UINT n)
{
    switch (type)
    {
        case D3DPT_POINTLIST:
            return n;
        case D3DPT_LINELIST:
            return n * 2;
        case D3DPT_LINESTRIP:
            return n + 1;
        case D3DPT_TRIANGLELIST:
            return n * 3;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN:
            return n + 2;
        default:
            return 0;
    }
}

GLenum GLPrimitive(D3DPRIMITIVETYPE type)
{
    switch (type)
    {
        case D3DPT_POINTLIST:
            return GL_POINTS;
        case D3DPT_LINELIST:
            return GL_LINES;
        case D3DPT_LINESTRIP:
            return GL_LINE_STRIP;
        case D3DPT_TRIANGLELIST:
            return GL_TRIANGLES;
        case D3DPT_TRIANGLEFAN:
            return GL_TRIANGLE_FAN;
        default:
            return GL_TRIANGLE_STRIP;
    }
}

HRESULT GLDevice::Draw(D3DPRIMITIVETYPE type, UINT primitive_count, const uint8_t *converted, UINT stride,
                       DWORD fvf)
{
    int count = VertexCount(type, primitive_count);
    if (count == 0)
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    VertexLayout layout = DecodeFVF(fvf);
    ApplyPipeline(layout, converted, count, stride);
    // Pre-transformed vertices keep to the viewport's rectangle, as transformed ones do through
    // the viewport itself.
    bool limit =
        layout.rhw && (m_applied.viewport.X != 0 || m_applied.viewport.Y != 0 ||
                       m_applied.viewport.Width != m_bb_width || m_applied.viewport.Height != m_bb_height);
    if (limit)
    {
        const RECT area = ViewportInScissor();
        glEnable(GL_SCISSOR_TEST);
        ScissorTo(area.left, area.top, area.right, area.bottom);
    }
    if (m_ff.blend_as_opaque)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDrawArrays(GLPrimitive(type), 0, count);
    if (m_ff.blend_as_opaque)
    {
        glDisable(GL_BLEND);
        glBlendFunc(GLBlend(m_applied.rs[D3DRS_SRCBLEND]), GLBlend(m_applied.rs[D3DRS_DESTBLEND]));
    }
    if (limit)
        RestoreScissor();
    return D3D_OK;
}

void GLDevice::ScissorTo(LONG l, LONG t, LONG r, LONG b)
{
    if (m_send.damage_on)
    {
        l = std::max(l, m_send.damage_box.left), t = std::max(t, m_send.damage_box.top);
        r = std::min(r, m_send.damage_box.right), b = std::min(b, m_send.damage_box.bottom);
    }
    glScissor(l, static_cast<GLint>(m_bb_height) - b, std::max<LONG>(0, r - l), std::max<LONG>(0, b - t));
}

void GLDevice::RestoreScissor()
{
    if (m_send.damage_on)
    {
        glEnable(GL_SCISSOR_TEST);
        if (m_applied.rs[D3DRS_SCISSORTESTENABLE])
            ScissorTo(m_applied.scissor.left, m_applied.scissor.top, m_applied.scissor.right,
                      m_applied.scissor.bottom);
        else
            ScissorTo(0, 0, static_cast<LONG>(m_bb_width), static_cast<LONG>(m_bb_height));
        return;
    }
    ScissorTo(m_applied.scissor.left, m_applied.scissor.top, m_applied.scissor.right,
              m_applied.scissor.bottom);
    m_applied.rs[D3DRS_SCISSORTESTENABLE] ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
}

} // namespace d3d9gl
