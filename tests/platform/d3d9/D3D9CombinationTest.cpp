// The lighting a draw is sent with: state sets that give the same picture come to one
// combination of OpenGL states, and the ones that do not stay apart.
#include "platform/d3d9/D3D9Combination.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
D3DLIGHT9 Directional(float ambient)
{
    D3DLIGHT9 l{};
    l.Type = D3DLIGHT_DIRECTIONAL;
    l.Diffuse = {1, 1, 1, 1};
    l.Ambient = {ambient, ambient / 2, 0, 1};
    l.Direction = {0, 0, 1};
    return l;
}

// A point light weakened by a constant alone: as strong at every vertex.
D3DLIGHT9 EvenPoint(float ambient, float constant)
{
    D3DLIGHT9 l = Directional(ambient);
    l.Type = D3DLIGHT_POINT;
    l.Attenuation0 = constant;
    l.Range = 100;
    return l;
}

D3DLIGHT9 Point()
{
    D3DLIGHT9 l = Directional(0.1f);
    l.Type = D3DLIGHT_POINT;
    l.Attenuation1 = 0.5f;
    l.Range = 100;
    return l;
}

// One draw's states: lighting, normals, vertex colours, colour material, normalising, the lights
// on, the material's ambient, emissive and diffuse alpha, the scene's ambient.
struct State
{
    bool lighting, normals, colours;
    int colour_material;
    bool normalise;
    std::vector<D3DLIGHT9> lights;
    float ambient, emissive, alpha;
    D3DCOLOR scene;
};

D3D9GLLighting Choose(const State &s)
{
    static bool on[8];
    for (size_t i = 0; i < 8; i++)
        on[i] = i < s.lights.size();
    D3DMATERIAL9 m{};
    m.Ambient = {s.ambient, s.ambient, s.ambient, 1};
    m.Emissive = {s.emissive, s.emissive, s.emissive, 1};
    m.Diffuse = {0.9f, 0.9f, 0.9f, s.alpha};
    return D3D9ChooseLighting({s.lighting, s.normals, s.colours, s.colour_material, s.normalise,
                               s.lights.data(), on, static_cast<int>(s.lights.size()), m, s.scene});
}

bool Same(const D3D9GLLighting &a, const D3D9GLLighting &b)
{
    if (a.lighting != b.lighting || a.colour_array != b.colour_array || a.normal_array != b.normal_array)
        return false;
    for (int c = 0; c < 4; c++)
        if (std::fabs(a.colour[c] - b.colour[c]) > 1e-6f)
            return false;
    return true;
}

struct PairCase
{
    const char *what;
    State a, b;
    bool one_combination;
};

const D3DCOLOR SCENE = 0xFF404040; // about 0.25 a channel

TEST(D3D9CombinationTest, StatesThatDrawTheSamePictureAreOneCombination)
{
    const std::vector<PairCase> cases = {
        {"a light and no normals, vertex colours unused, against no lights with normals",
         {true, false, true, 0, false, {Directional(0)}, 0.5f, 0.1f, 0.8f, SCENE},
         {true, true, false, 0, false, {}, 0.5f, 0.1f, 0.8f, SCENE},
         true},
        {"lit with no light on, against unlit with the same colour (the vertex colours unused)",
         {true, true, true, 0, true, {}, 0.5f, 0.1f, 0.8f, SCENE},
         {true, false, false, 0, false, {}, 0.5f, 0.1f, 0.8f, SCENE},
         true},
        {"unlit, with normals and without",
         {false, true, true, 3, true, {Directional(0.3f)}, 0.5f, 0.1f, 0.8f, SCENE},
         {false, false, true, 0, false, {}, 0.0f, 0.0f, 1.0f, 0},
         true},
        {"a light's ambient part counts without normals",
         {true, false, false, 0, false, {Directional(0.4f)}, 0.5f, 0.1f, 0.8f, SCENE},
         {true, false, false, 0, false, {}, 0.5f, 0.1f, 0.8f, SCENE},
         false},
        {"without normals, a point light weakened by a constant alone, against a directional one",
         {true, false, true, 0, false, {EvenPoint(0.4f, 2)}, 0.5f, 0.1f, 0.8f, SCENE},
         {true, false, false, 0, false, {Directional(0.2f)}, 0.5f, 0.1f, 0.8f, SCENE},
         true},
        {"a light on the normals",
         {true, true, false, 0, false, {Directional(0)}, 0.5f, 0.1f, 0.8f, SCENE},
         {true, true, false, 0, false, {}, 0.5f, 0.1f, 0.8f, SCENE},
         false},
        {"the vertex colours as the material",
         {true, false, true, 3, false, {}, 0.5f, 0.1f, 0.8f, SCENE},
         {true, false, true, 0, false, {}, 0.5f, 0.1f, 0.8f, SCENE},
         false},
        {"a light weakened by distance, without normals",
         {true, false, false, 0, false, {Point()}, 0.5f, 0.1f, 0.8f, SCENE},
         {true, false, false, 0, false, {}, 0.5f, 0.1f, 0.8f, SCENE},
         false},
        {"a zero normal made unit length",
         {true, false, false, 0, true, {Directional(0)}, 0.5f, 0.1f, 0.8f, SCENE},
         {true, false, false, 0, false, {}, 0.5f, 0.1f, 0.8f, SCENE},
         false},
    };
    for (const PairCase &c : cases)
        EXPECT_EQ(Same(Choose(c.a), Choose(c.b)), c.one_combination) << c.what;
}

TEST(D3D9CombinationTest, LightingThatComesToOneColourIsSentUnlitAsThatColour)
{
    struct ColourCase
    {
        const char *what;
        State s;
        float rgb[3], alpha;
    };
    const std::vector<ColourCase> cases = {
        // 0.1 + 0.25 x 0.5, then + 0.4 x 0.5 red and 0.2 x 0.5 green from the light's ambient part.
        {"a directional light without normals",
         {true, false, true, 0, false, {Directional(0.4f)}, 0.5f, 0.1f, 0.8f, SCENE},
         {0.425f, 0.325f, 0.225f},
         0.8f},
        {"no light on",
         {true, true, true, 0, false, {}, 0.5f, 0.1f, 0.5f, SCENE},
         {0.225f, 0.225f, 0.225f},
         0.5f},
        {"too bright, held at white",
         {true, false, false, 0, false, {Directional(4), Directional(4)}, 0.5f, 0.9f, 1.0f, SCENE},
         {1.0f, 1.0f, 1.0f},
         1.0f},
    };
    for (const ColourCase &c : cases)
    {
        const D3D9GLLighting gl = Choose(c.s);
        EXPECT_FALSE(gl.lighting) << c.what;
        EXPECT_FALSE(gl.colour_array) << c.what;
        EXPECT_FALSE(gl.normal_array) << c.what;
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(gl.colour[i], c.rgb[i], 1.0f / 1024) << c.what << ", channel " << i;
        EXPECT_NEAR(gl.colour[3], c.alpha, 1.0f / 1024) << c.what;
    }
}
} // namespace
