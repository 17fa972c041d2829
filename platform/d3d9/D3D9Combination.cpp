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
