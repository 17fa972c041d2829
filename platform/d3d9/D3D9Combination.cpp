// How the device draws, file by file: platform/d3d9/README.md.

#include "platform/d3d9/D3D9Combination.h"

#include <algorithm>

namespace
{
void ColourParts(D3DCOLOR c, float out[4])
{
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = ((c >> 24) & 0xFF) / 255.0f;
}

float Clamped(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// A light as strong at every vertex: directional, or a point light weakened by a constant only.
bool EvenLight(const D3DLIGHT9 &l)
{
    return l.Type == D3DLIGHT_DIRECTIONAL ||
           (l.Type == D3DLIGHT_POINT && l.Attenuation0 > 0 && l.Attenuation1 == 0 && l.Attenuation2 == 0);
}

// That constant.
float Strength(const D3DLIGHT9 &l)
{
    return l.Type == D3DLIGHT_DIRECTIONAL ? 1.0f : 1.0f / l.Attenuation0;
}
} // namespace

D3D9GLLighting D3D9ChooseLighting(const D3D9LitDraw &draw)
{
    D3D9GLLighting gl{};
    gl.colour[0] = gl.colour[1] = gl.colour[2] = gl.colour[3] = 1.0f;
    if (!draw.lighting)
    {
        // Unlit, the normals are not used.
        gl.colour_array = draw.vertex_colours;
        return gl;
    }
    bool any_on = false, all_even = true;
    for (int i = 0; i < draw.light_count; i++)
        if (draw.on[i])
        {
            any_on = true;
            if (!EvenLight(draw.lights[i]))
                all_even = false;
        }
    // Without a normal a light adds only its ambient part (it shines on no side of the vertex), the
    // same for every vertex when nothing weakens it with distance or angle; a normal made unit
    // length from zero has no direction at all, so that case is left to OpenGL.
    const bool no_light_shines = !any_on || (!draw.normals && !draw.normalise && all_even);
    const bool colours_used = draw.vertex_colours && draw.colour_material != 0;
    if (!no_light_shines || colours_used)
    {
        gl.lighting = true;
        gl.normal_array = draw.normals;
        gl.colour_array = colours_used;
        return gl;
    }
    // The lit colour, as OpenGL works it out: emissive, plus the scene's ambient light and each
    // light's ambient part on the material's ambient colour; the alpha is the material's diffuse.
    const D3DMATERIAL9 &m = draw.material;
    float scene[4];
    ColourParts(draw.ambient, scene);
    const float emissive[3] = {m.Emissive.r, m.Emissive.g, m.Emissive.b};
    const float ambient[3] = {m.Ambient.r, m.Ambient.g, m.Ambient.b};
    for (int c = 0; c < 3; c++)
    {
        float v = emissive[c] + scene[c] * ambient[c];
        for (int i = 0; i < draw.light_count; i++)
            if (draw.on[i])
            {
                const D3DCOLORVALUE &a = draw.lights[i].Ambient;
                v += Strength(draw.lights[i]) * (c == 0 ? a.r : (c == 1 ? a.g : a.b)) * ambient[c];
            }
        gl.colour[c] = Clamped(v);
    }
    gl.colour[3] = Clamped(m.Diffuse.a);
    return gl;
}

namespace
{
bool PlainArgument(DWORD arg)
{
    return (arg & ~D3DTA_SELECTMASK) == 0;
}

// At stage 0 the current colour is the vertex colour.
bool IsVertexColour(DWORD arg)
{
    return PlainArgument(arg) && (arg == D3DTA_DIFFUSE || arg == D3DTA_CURRENT);
}

// One combiner (colour or alpha) of stage 0 over a white opaque texture gives the vertex colour's.
bool WhitePassesOn(DWORD op, DWORD arg1, DWORD arg2)
{
    switch (op)
    {
        case D3DTOP_SELECTARG1:
            return IsVertexColour(arg1);
        case D3DTOP_SELECTARG2:
            return IsVertexColour(arg2);
        case D3DTOP_MODULATE:
            return (IsVertexColour(arg1) && arg2 == D3DTA_TEXTURE) || (arg1 == D3DTA_TEXTURE && IsVertexColour(arg2));
        case D3DTOP_BLENDTEXTUREALPHA:
            // arg1 x 1 + arg2 x 0
            return IsVertexColour(arg1) && PlainArgument(arg2);
        default:
            return false;
    }
}

bool ArgumentAlphaIsOne(DWORD arg, const D3D9FirstStage &s)
{
    if (!PlainArgument(arg))
        return false;
    switch (arg)
    {
        case D3DTA_DIFFUSE:
        case D3DTA_CURRENT:
            return s.diffuse_opaque;
        case D3DTA_TEXTURE:
            return s.texture_opaque;
        case D3DTA_TFACTOR:
            return s.factor_opaque;
        default:
            return false;
    }
}
} // namespace

bool D3D9WhiteTexturePassesColourOn(const DWORD states[8])
{
    const DWORD alpha_op = states[D3DTSS_ALPHAOP];
    // A disabled alpha stage passes the current alpha on.
    const bool alpha = alpha_op == D3DTOP_DISABLE
                           ? true
                           : WhitePassesOn(alpha_op, states[D3DTSS_ALPHAARG1], states[D3DTSS_ALPHAARG2]);
    return alpha && WhitePassesOn(states[D3DTSS_COLOROP], states[D3DTSS_COLORARG1], states[D3DTSS_COLORARG2]);
}

bool D3D9FirstStageAlphaIsOne(const D3D9FirstStage &s)
{
    const DWORD op = s.states[D3DTSS_ALPHAOP];
    const bool a1 = ArgumentAlphaIsOne(s.states[D3DTSS_ALPHAARG1], s);
    const bool a2 = ArgumentAlphaIsOne(s.states[D3DTSS_ALPHAARG2], s);
    switch (op)
    {
        case D3DTOP_DISABLE:
            return s.diffuse_opaque;
        case D3DTOP_SELECTARG1:
            return a1;
        case D3DTOP_SELECTARG2:
            return a2;
        case D3DTOP_MODULATE:
            return a1 && a2;
        case D3DTOP_BLENDTEXTUREALPHA:
            // arg1 x t + arg2 x (1 - t): 1 when both are, or arg1 is and t is 1.
            return a1 && (a2 || s.texture_opaque);
        case D3DTOP_BLENDDIFFUSEALPHA:
            return a1 && (a2 || s.diffuse_opaque);
        default:
            return false;
    }
}

bool D3D9FormatIsOpaque(D3DFORMAT format)
{
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 ||
           format == D3DFMT_X4R4G4B4 || format == D3DFMT_L8;
}

void D3D9OpaqueTextureAlpha(DWORD alpha[3])
{
    DWORD &op = alpha[0], &arg1 = alpha[1], &arg2 = alpha[2];
    DWORD kept;
    switch (op)
    {
        case D3DTOP_MODULATE:
            // x times 1; the texture's alpha as it is, without a modifier.
            if (arg2 == D3DTA_TEXTURE)
                kept = arg1;
            else if (arg1 == D3DTA_TEXTURE)
                kept = arg2;
            else
                return;
            break;
        case D3DTOP_SELECTARG1:
        case D3DTOP_BLENDTEXTUREALPHA: // arg1 x 1 + arg2 x 0
            kept = arg1;
            break;
        case D3DTOP_SELECTARG2:
            kept = arg2;
            break;
        default:
            return;
    }
    op = D3DTOP_BLENDTEXTUREALPHA;
    arg1 = kept;
    arg2 = D3DTA_TEXTURE;
}
