// The lighting a draw is sent with: state sets that give the same picture come to one
// combination of OpenGL states, and the ones that do not stay apart.
#include "platform/d3d9/D3D9Combination.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Ambient differs by channel (full red, half green, no blue), so a mixed-up channel shows. Diffuse
// is full white, so the light still changes the picture through normals when its ambient is 0.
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
    // The linear and quadratic attenuation stay 0 from the zeroed light, so the strength is 1 /
    // constant at any distance: a constant of 2 turns an ambient of 0.4 into 0.2.
    D3DLIGHT9 l = Directional(ambient);
    l.Type = D3DLIGHT_POINT;
    l.Attenuation0 = constant;
    l.Range = 100;
    return l;
}

// Only the linear term is set, so the strength is 1 / (0.5 x distance) and differs from vertex to
// vertex. No single colour can stand for it.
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
    // The tables below fill these fields by position, so their order must not change without
    // changing the rows.
    bool lighting, normals, colours;
    int colour_material;
    bool normalise;
    std::vector<D3DLIGHT9> lights;
    float ambient, emissive, alpha;
    D3DCOLOR scene;
};

D3D9GLLighting Choose(const State &s)
{
    // One array serves all calls, so the loop rewrites all eight flags and none stays on from the
    // state before. A state may have at most eight lights, as there is no flag for a ninth.
    static bool on[8];
    for (size_t i = 0; i < 8; i++)
        on[i] = i < s.lights.size();
    // Ambient and emissive are greys, so a difference between channels can come only from a light
    // or the scene. Specular stays zero and adds nothing.
    D3DMATERIAL9 m{};
    m.Ambient = {s.ambient, s.ambient, s.ambient, 1};
    m.Emissive = {s.emissive, s.emissive, s.emissive, 1};
    m.Diffuse = {0.9f, 0.9f, 0.9f, s.alpha};
    return D3D9ChooseLighting({s.lighting, s.normals, s.colours, s.colour_material, s.normalise,
                               s.lights.data(), on, static_cast<int>(s.lights.size()), m, s.scene});
}

// Two results count as one combination when the three switches agree and the colours match. The
// small tolerance lets the same colour be reached by different sums, such as 0.4 / 2 against 0.2.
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
    // Without normals a light's diffuse part adds nothing, so the first row comes to 0.1 + 0.25 x
    // 0.5 = 0.225 on both sides. The rows expecting false matter as much: taking those states for
    // one would draw one of them with the other's lighting.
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
    // In the last row red comes to 0.9 + 0.125 + 2 x 4 x 0.5 = 5.025, while blue gets nothing from
    // the lights and passes 1 only by 0.9 + 0.125 = 1.025. All three must be held at 1. Alpha is
    // the material's diffuse alpha, whatever the lights add.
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
        // All three must be off together: with lighting or the colour array on, OpenGL would not
        // draw with the single colour checked below.
        EXPECT_FALSE(gl.lighting) << c.what;
        EXPECT_FALSE(gl.colour_array) << c.what;
        EXPECT_FALSE(gl.normal_array) << c.what;
        // The expected values use 0.25 for the scene, but 0x40 / 255 is 0.251. Times the ambient
        // of 0.5 that is about 0.0005 off, inside the 1/1024 allowed.
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(gl.colour[i], c.rgb[i], 1.0f / 1024) << c.what << ", channel " << i;
        EXPECT_NEAR(gl.colour[3], c.alpha, 1.0f / 1024) << c.what;
    }
}
} // namespace

namespace
{
// One texture stage and whether a texel of 1 in all channels leaves the vertex colour and alpha
// unchanged. Both halves must do so for true.
struct StageCase
{
    const char *what;
    DWORD colour_op, colour_arg1, colour_arg2, alpha_op, alpha_arg1, alpha_arg2;
    bool white_passes_on;
};
} // namespace

TEST(D3D9CombinationTest, AWhiteTexelStandsInForNoTextureOnlyWhereItGivesTheVertexColour)
{
    const DWORD MOD = D3DTOP_MODULATE, SEL1 = D3DTOP_SELECTARG1, SEL2 = D3DTOP_SELECTARG2,
                BTA = D3DTOP_BLENDTEXTUREALPHA, ADD = D3DTOP_ADD, OFF = D3DTOP_DISABLE;
    // In the first stage the current colour is the vertex colour, so CUR and DIF are alike in this
    // table.
    const DWORD TEX = D3DTA_TEXTURE, DIF = D3DTA_DIFFUSE, CUR = D3DTA_CURRENT, FAC = D3DTA_TFACTOR;
    // With a texel of 1 and a vertex value v, modulate gives 1 x v = v. A blend by the texture's
    // alpha gives arg1 x 1 + arg2 x 0 = arg1, so it passes v only with the vertex colour first.
    // Add gives 1 + v, held at 1. The 0x10 modifier complements the argument, giving 1 - v.
    const std::vector<StageCase> cases = {
        {"texture x vertex colour, alpha blended by the texture's", MOD, TEX, CUR, BTA, DIF, TEX, true},
        {"vertex colour x texture, both ways round", MOD, DIF, TEX, MOD, TEX, DIF, true},
        {"the vertex colour selected, the alpha stage off", SEL1, DIF, TEX, OFF, TEX, TEX, true},
        {"the second argument selected", SEL2, TEX, CUR, SEL2, TEX, DIF, true},
        {"the texture selected: white, not the vertex colour", SEL1, TEX, DIF, SEL1, DIF, TEX, false},
        {"the texture's alpha selected", MOD, TEX, DIF, SEL1, TEX, DIF, false},
        {"texture x factor: the factor, not the vertex colour", MOD, TEX, FAC, MOD, TEX, DIF, false},
        {"added: white saturates", ADD, TEX, DIF, MOD, TEX, DIF, false},
        {"blended by the texture's alpha towards the vertex colour second: the texture", BTA, TEX, DIF, MOD, TEX,
         DIF, false},
        {"an argument with a modifier", MOD, TEX, DIF | 0x10, MOD, TEX, DIF, false},
    };
    for (const StageCase &c : cases)
    {
        // The array is indexed by the texture stage state numbers, which start at 1 with the
        // colour operation, so slot 0 is filler and the alpha operation lands in slot 4.
        DWORD states[8] = {0, c.colour_op, c.colour_arg1, c.colour_arg2, c.alpha_op, c.alpha_arg1, c.alpha_arg2, 0};
        EXPECT_EQ(D3D9WhiteTexturePassesColourOn(states), c.white_passes_on) << c.what;
    }
}

TEST(D3D9CombinationTest, AnOpaqueDrawIsSentBlendedOnlyWhereItsAlphaComesToOne)
{
    struct AlphaCase
    {
        const char *what;
        DWORD op, arg1, arg2;
        // Whether each source's alpha is known to be 1 throughout. The factor's flag counts only
        // in rows that use the factor.
        bool texture_opaque, diffuse_opaque, factor_opaque;
        bool one;
    };
    const DWORD MOD = D3DTOP_MODULATE, SEL1 = D3DTOP_SELECTARG1, BTA = D3DTOP_BLENDTEXTUREALPHA,
                BDA = D3DTOP_BLENDDIFFUSEALPHA, OFF = D3DTOP_DISABLE, ADD = D3DTOP_ADD;
    const DWORD TEX = D3DTA_TEXTURE, DIF = D3DTA_DIFFUSE, FAC = D3DTA_TFACTOR;
    // A draw with alpha 1 looks the same blended or not, so true is allowed only where 1 is
    // certain. Opaque vertices and a texture alpha of 0.5 under BTA give 1 x 0.5 + 0.5 x 0.5 =
    // 0.75, hence false. An operation that is not worked out, such as add, answers false even with
    // all sources opaque.
    const std::vector<AlphaCase> cases = {
        {"texture x vertex, both opaque", MOD, TEX, DIF, true, true, false, true},
        {"texture x vertex, a see-through texture", MOD, TEX, DIF, false, true, false, false},
        {"texture x vertex, see-through vertices", MOD, TEX, DIF, true, false, false, false},
        {"blended by an opaque texture's alpha: the vertex alpha", BTA, DIF, TEX, true, true, false, true},
        {"blended by a see-through texture's alpha, both opaque", BTA, DIF, TEX, false, true, false, false},
        {"blended by the vertex alpha, both opaque", BDA, DIF, TEX, true, true, false, true},
        {"the stage off: the vertex alpha", OFF, TEX, TEX, false, true, false, true},
        {"the stage off, see-through vertices", OFF, TEX, TEX, true, false, false, false},
        {"the factor selected, opaque", SEL1, FAC, DIF, false, false, true, true},
        {"the factor selected, see-through", SEL1, FAC, DIF, true, true, false, false},
        {"added: not known", ADD, TEX, DIF, true, true, true, false},
    };
    for (const AlphaCase &c : cases)
    {
        // Only the three alpha slots are filled, and the colour slots stay 0, since the answer is
        // about alpha alone.
        D3D9FirstStage s{};
        s.states[D3DTSS_ALPHAOP] = c.op;
        s.states[D3DTSS_ALPHAARG1] = c.arg1;
        s.states[D3DTSS_ALPHAARG2] = c.arg2;
        s.texture_opaque = c.texture_opaque;
        s.diffuse_opaque = c.diffuse_opaque;
        s.factor_opaque = c.factor_opaque;
        EXPECT_EQ(D3D9FirstStageAlphaIsOne(s), c.one) << c.what;
    }
}

// Over a texture opaque at every texel, the alpha operations that come to one of their arguments
// are sent as that argument blended by the texture's alpha towards the texture's; the others, and
// a texture's alpha with a modifier, are left as they are.
TEST(D3D9CombinationTest, AnOpaqueTexturesAlphaOperationsThatComeToOneArgumentTakeOneForm)
{
    struct OpaqueCase
    {
        const char *what;
        // Both triples hold the operation, the first argument and the second, in the order
        // D3D9OpaqueTextureAlpha takes them.
        DWORD alpha[3];
        DWORD want[3];
    };
    const DWORD MOD = D3DTOP_MODULATE, SEL1 = D3DTOP_SELECTARG1, SEL2 = D3DTOP_SELECTARG2,
                BTA = D3DTOP_BLENDTEXTUREALPHA, BDA = D3DTOP_BLENDDIFFUSEALPHA, ADD = D3DTOP_ADD,
                OFF = D3DTOP_DISABLE;
    const DWORD TEX = D3DTA_TEXTURE, DIF = D3DTA_DIFFUSE, CUR = D3DTA_CURRENT, FAC = D3DTA_TFACTOR,
                COMPLEMENT = 0x10;
    // With the texture's alpha at 1 and a vertex alpha v, MOD gives v x 1 and BTA gives v x 1 + 1
    // x 0, the same v. The second argument of BTA then has no weight, so CUR there may become TEX.
    // The complement is 1 - 1 = 0 and makes the product 0, and a product of vertex and factor is
    // neither of the two, so those rows must come back unchanged.
    const std::vector<OpaqueCase> cases = {
        {"vertex alpha x texture alpha", {MOD, DIF, TEX}, {BTA, DIF, TEX}},
        {"texture alpha x current alpha", {MOD, TEX, CUR}, {BTA, CUR, TEX}},
        {"the factor selected", {SEL1, FAC, DIF}, {BTA, FAC, TEX}},
        {"the second argument selected", {SEL2, TEX, DIF}, {BTA, DIF, TEX}},
        {"blended by the texture's alpha towards another argument", {BTA, DIF, CUR}, {BTA, DIF, TEX}},
        {"already in that form", {BTA, DIF, TEX}, {BTA, DIF, TEX}},
        {"times the complement of the texture's alpha: zero, not the argument", {MOD, DIF, TEX | COMPLEMENT},
         {MOD, DIF, TEX | COMPLEMENT}},
        {"two arguments without the texture multiplied", {MOD, DIF, FAC}, {MOD, DIF, FAC}},
        {"blended by the vertex alpha", {BDA, DIF, TEX}, {BDA, DIF, TEX}},
        {"added", {ADD, DIF, TEX}, {ADD, DIF, TEX}},
        {"the stage off", {OFF, TEX, TEX}, {OFF, TEX, TEX}},
    };
    for (const OpaqueCase &c : cases)
    {
        // The function rewrites the triple in place, so it works on a copy and the table row stays
        // as it was.
        DWORD alpha[3] = {c.alpha[0], c.alpha[1], c.alpha[2]};
        D3D9OpaqueTextureAlpha(alpha);
        EXPECT_EQ(alpha[0], c.want[0]) << c.what;
        EXPECT_EQ(alpha[1], c.want[1]) << c.what;
        EXPECT_EQ(alpha[2], c.want[2]) << c.what;
    }
}
