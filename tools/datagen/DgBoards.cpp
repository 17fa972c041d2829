// The board pictures (Data/Boards): the 31 standard textures as JPEG files and the 12 table
// shape masks as PNG files; and the main-menu backdrop that shares their painting.
//
// Textures are tileable: every noise below repeats over the picture, so a board may repeat them
// side by side. Textures that boards tint with a gradient (blinds, checks, metals, stones) stay
// near mid-grey; the others carry their own colours (woods, felt, velvets, leather, water).
//
// A mask's alpha cuts the table's outline out of its quad; its colour darkens the table
// (white leaves it as it is), which gives each shape a bevelled edge and a soft drop shadow.

#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

constexpr int kTextureSize = 1024;
constexpr int kMaskSize = 1024;
constexpr float kPi = 3.14159265f;

// --- Tileable noise ---

// A well-mixed hash of a lattice point to 0..1.
float BoardHash(int x, int y, int seed)
{
    uint32_t h = static_cast<uint32_t>(seed) * 0x27d4eb2du;
    h ^= static_cast<uint32_t>(x) * 0x165667b1u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xd3a2646cu;
    h *= 0x9e3779b1u;
    h ^= h >> 15;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    return static_cast<float>(h & 0xffffffu) / 16777215.0f;
}

int Wrap(int i, int period)
{
    int m = i % period;
    return m < 0 ? m + period : m;
}

// Value noise over a lattice of cx cells across and cy cells down the unit square, repeating at
// 1 (streaks when the two differ a lot).
float Noise2(float u, float v, int cx, int cy, int seed)
{
    float x = u * cx, y = v * cy;
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    int x0 = Wrap(ix, cx), x1 = Wrap(ix + 1, cx), y0 = Wrap(iy, cy), y1 = Wrap(iy + 1, cy);
    float a = BoardHash(x0, y0, seed), b = BoardHash(x1, y0, seed);
    float c = BoardHash(x0, y1, seed), d = BoardHash(x1, y1, seed);
    float top = a + (b - a) * fx, bottom = c + (d - c) * fx;
    return top + (bottom - top) * fy;
}

float Noise(float u, float v, int cells, int seed)
{
    return Noise2(u, v, cells, cells, seed);
}

// Fractal sum of octaves from `cells` upwards, 0..1 (about 0.5 on average).
float Fbm(float u, float v, int cells, int octaves, int seed, float gain = 0.5f)
{
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; o++)
    {
        sum += amp * Noise(u, v, cells << o, seed + o * 101);
        norm += amp;
        amp *= gain;
    }
    return sum / norm;
}

// Cellular noise: distance to the nearest and second-nearest of one random point per cell,
// in cell units, repeating at 1. `id` receives a 0..1 value of the nearest cell.
void Cells(float u, float v, int cells, int seed, float *f1, float *f2, float *id = nullptr)
{
    float x = u * cells, y = v * cells;
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float best = 9, second = 9, best_id = 0;
    for (int j = -1; j <= 1; j++)
        for (int i = -1; i <= 1; i++)
        {
            int cx = Wrap(ix + i, cells), cy = Wrap(iy + j, cells);
            float px = ix + i + BoardHash(cx, cy, seed), py = iy + j + BoardHash(cx, cy, seed + 7);
            float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < best)
            {
                second = best;
                best = d;
                best_id = BoardHash(cx, cy, seed + 13);
            }
            else if (d < second)
            {
                second = d;
            }
        }
    *f1 = best;
    *f2 = second;
    if (id)
        *id = best_id;
}

float Clamp01(float x)
{
    return x < 0 ? 0 : x > 1 ? 1 : x;
}

DgColour Scale(const DgColour &c, float f)
{
    return DgRgb(Clamp01(c.r * f), Clamp01(c.g * f), Clamp01(c.b * f));
}

DgColour Grey(float g)
{
    return DgRgb(Clamp01(g), Clamp01(g), Clamp01(g));
}

// --- Texture recipes (u, v in 0..1, v down) ---

typedef DgColour (*BoardShader)(float u, float v);

DgColour Plain(float, float)
{
    return Grey(127.0f / 255.0f);
}

DgColour Blinds(float u, float v)
{
    const float slats = 24;
    float s = v * slats, t = s - std::floor(s);
    // Each slat is lit from above and curls away at its lower edge; a dark gap between slats.
    float shade = 0.64f - 0.2f * t + 0.06f * std::sin(t * kPi);
    shade *= 0.75f + 0.25f * DgSmooth(0.0f, 0.06f, t) * (1 - DgSmooth(0.9f, 1.0f, t));
    shade += 0.03f * (Noise2(u, v, 8, 24, 3) - 0.5f) + 0.02f * (Noise2(u, v, 256, 24, 4) - 0.5f);
    return Grey(shade);
}

DgColour Cement(float u, float v)
{
    float mottle = Fbm(u, v, 4, 6, 11);
    float grit = BoardHash(static_cast<int>(u * kTextureSize), static_cast<int>(v * kTextureSize), 12);
    float pits = 0;
    float f1, f2;
    Cells(u, v, 48, 13, &f1, &f2);
    if (f1 < 0.08f)
        pits = 0.12f * (1 - f1 / 0.08f);
    float g = 0.40f + 0.22f * mottle + 0.08f * (grit - 0.5f) - pits;
    return DgRgb(g * 1.02f, g, g * 0.96f);
}

DgColour Checkered(float u, float v)
{
    const float n = 8;
    // Anti-aliased squares: the product of two smoothed square waves.
    auto wave = [](float x)
    {
        float s = std::sin(x * kPi);
        return std::clamp(s * 40.0f, -1.0f, 1.0f);
    };
    float check = wave(u * n) * wave(v * n);
    float cloth = 0.03f * (Noise(u, v, 128, 21) - 0.5f);
    return Grey(0.5f + 0.1f * check + cloth);
}

DgColour Glass(float u, float v)
{
    // Rippled glass: a warped wave pattern, with bright caustic lines and a cool tint.
    float w = Fbm(u, v, 3, 4, 31);
    float ripple = std::sin((u + v + 0.35f * w) * 2 * kPi * 6);
    float caustic = std::pow(1 - std::fabs(std::sin((u - v + 0.5f * Fbm(u, v, 4, 3, 32)) * 2 * kPi * 4)), 8.0f);
    float g = 0.52f + 0.06f * ripple + 0.18f * caustic + 0.04f * (Fbm(u, v, 32, 3, 33) - 0.5f);
    return DgRgb(g * 0.92f, g * 1.02f, g * 1.06f);
}

DgColour Leather(float u, float v)
{
    float f1, f2;
    Cells(u, v, 40, 41, &f1, &f2);
    // Creases where two pebbles meet; the pebbles themselves slightly domed.
    float crease = 1 - DgSmooth(0.0f, 0.12f, f2 - f1);
    float dome = 1 - 0.5f * f1;
    float tone = Fbm(u, v, 4, 5, 42);
    DgColour base = DgMix(DgRgb(0.30f, 0.16f, 0.08f), DgRgb(0.50f, 0.30f, 0.16f), tone);
    return Scale(base, 0.85f + 0.2f * dome - 0.35f * crease);
}

// Brushed metal: long streaks along one axis, a soft large-scale sheen.
DgColour Brushed(float u, float v, bool vertical, float level, int seed)
{
    float a = vertical ? v : u, b = vertical ? u : v;
    float streak = 0.6f * Noise2(a, b, 4, 512, seed) + 0.4f * Noise2(a, b, 16, 1024, seed + 1);
    float sheen = std::sin((a * 2 + 0.3f * Fbm(u, v, 2, 2, seed + 2)) * 2 * kPi);
    return Grey(level + 0.08f * (streak - 0.5f) + 0.05f * sheen);
}

DgColour Metal1(float u, float v)
{
    return Brushed(u, v, false, 0.55f, 51);
}

DgColour Metal2(float u, float v)
{
    // Tread plate: raised lozenges in alternating directions on brushed steel.
    DgColour c = Brushed(u, v, false, 0.5f, 61);
    const float n = 10;
    float x = u * n, y = v * n;
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix - 0.5f, fy = y - iy - 0.5f;
    float angle = ((ix + iy) & 1) ? 0.785f : -0.785f;
    float ca = std::cos(angle), sa = std::sin(angle);
    float lx = fx * ca - fy * sa, ly = fx * sa + fy * ca;
    float d = (lx * lx) / (0.36f * 0.36f) + (ly * ly) / (0.08f * 0.08f);
    float bump = 1 - DgSmooth(0.8f, 1.0f, d);
    // Lit from the top left: the upper side of a lozenge is brighter, the lower darker.
    float light = bump * (0.12f - 0.5f * (fx + fy) * 0.4f);
    float shadow = (1 - bump) * (1 - DgSmooth(1.0f, 1.6f, d)) * 0.1f * (fx + fy > 0 ? 1.0f : 0.0f);
    return Grey(c.r + light - shadow);
}

DgColour Metal3(float u, float v)
{
    // Hammered metal: shallow dimples lit from the top left.
    float f1, f2, id;
    Cells(u, v, 14, 71, &f1, &f2, &id);
    float x = u * 14, y = v * 14;
    float gx = 0, gy = 0;
    {
        // Slope of the dimple from finite differences of the nearest-point distance.
        float e = 0.01f, a1, a2, b1, b2;
        Cells((x + e) / 14, y / 14, 14, 71, &a1, &a2);
        Cells(x / 14, (y + e) / 14, 14, 71, &b1, &b2);
        gx = (a1 - f1) / e;
        gy = (b1 - f1) / e;
    }
    float light = -0.12f * (gx + gy);
    float g = 0.5f + light + 0.04f * (id - 0.5f) + 0.03f * (Noise(u, v, 256, 72) - 0.5f);
    return DgRgb(g * 1.03f, g, g * 0.95f);
}

DgColour Metal4(float u, float v)
{
    // Dark brushed steel in panels with a seam and rivets along their edges.
    DgColour c = Brushed(u, v, true, 0.46f, 81);
    const float panels = 2;
    float pu = u * panels - std::floor(u * panels), pv = v * panels - std::floor(v * panels);
    float seam = std::min(std::min(pu, 1 - pu), std::min(pv, 1 - pv));
    float g = c.r - 0.12f * (1 - DgSmooth(0.0f, 0.006f, seam)) + 0.04f * DgSmooth(0.006f, 0.012f, seam) *
                                                                   (1 - DgSmooth(0.012f, 0.02f, seam));
    // Rivets every 1/16 along the panel edges, 0.03 in from them.
    const float step = 1.0f / 8;
    float ru = pu < 0.5f ? pu : 1 - pu, rv = pv < 0.5f ? pv : 1 - pv;
    float along_u = pu / step - std::floor(pu / step) - 0.5f, along_v = pv / step - std::floor(pv / step) - 0.5f;
    auto rivet = [&](float dx, float dy)
    {
        float d = std::sqrt(dx * dx + dy * dy);
        float r = 0.012f;
        if (d > r * 1.6f)
            return 0.0f;
        float dome = d < r ? 0.14f - 0.2f * (dx + dy) / r * 0.5f : -0.08f * (1 - (d - r) / (0.6f * r));
        return dome;
    };
    g += rivet(ru - 0.03f, along_v * step);
    g += rivet(along_u * step, rv - 0.03f);
    return DgRgb(g * 0.97f, g, g * 1.04f);
}

DgColour Paper(float u, float v)
{
    float fibres = 0.6f * Noise2(u, v, 512, 64, 91) + 0.4f * Noise2(u, v, 64, 512, 92);
    float cloud = Fbm(u, v, 4, 5, 93);
    float g = 0.86f + 0.05f * (cloud - 0.5f) + 0.04f * (fibres - 0.5f);
    return DgRgb(g, g * 0.97f, g * 0.88f);
}

// Water: warped waves with bright crests over a base colour.
DgColour Water(float u, float v, DgColour deep, DgColour light, int seed, int waves)
{
    float wu = Fbm(u, v, 3, 4, seed), wv = Fbm(u, v, 3, 4, seed + 50);
    float wave = std::sin((v + 0.25f * wu) * 2 * kPi * waves + 3 * wv);
    float crest = std::pow(Clamp01(0.5f + 0.5f * wave), 6.0f);
    float body = Fbm(u + 0.3f * wu, v + 0.3f * wv, 4, 5, seed + 99);
    DgColour c = DgMix(deep, light, 0.25f + 0.5f * body);
    return DgMix(c, DgRgb(0.85f, 0.92f, 0.95f), 0.35f * crest);
}

DgColour Pond(float u, float v)
{
    DgColour c = Water(u, v, DgRgb(0.06f, 0.20f, 0.16f), DgRgb(0.18f, 0.40f, 0.30f), 101, 10);
    // Rings spreading from a few drops.
    const float drops[3][2] = {{0.27f, 0.31f}, {0.71f, 0.64f}, {0.45f, 0.86f}};
    for (auto &d : drops)
    {
        float dx = std::fabs(u - d[0]), dy = std::fabs(v - d[1]);
        dx = std::min(dx, 1 - dx), dy = std::min(dy, 1 - dy);
        float r = std::sqrt(dx * dx + dy * dy);
        if (r < 0.2f)
        {
            float ring = std::pow(Clamp01(std::sin(r * 2 * kPi * 18)), 4.0f) * (1 - r / 0.2f);
            c = DgMix(c, DgRgb(0.7f, 0.85f, 0.8f), 0.3f * ring);
        }
    }
    return c;
}

DgColour Sea(float u, float v)
{
    return Water(u, v, DgRgb(0.03f, 0.16f, 0.36f), DgRgb(0.10f, 0.38f, 0.60f), 111, 14);
}

DgColour Stone1(float u, float v)
{
    // Granite: grey with black, white and pink grains of several sizes.
    float base = Fbm(u, v, 8, 4, 121);
    DgColour c = Grey(0.44f + 0.12f * base);
    float f1, f2, id;
    Cells(u, v, 160, 122, &f1, &f2, &id);
    if (f1 < 0.45f)
    {
        DgColour grain = id < 0.35f ? DgRgb(0.12f, 0.12f, 0.13f)
                                    : id < 0.7f ? DgRgb(0.82f, 0.80f, 0.78f) : DgRgb(0.62f, 0.46f, 0.44f);
        c = DgMix(c, grain, 0.7f * (1 - DgSmooth(0.3f, 0.45f, f1)));
    }
    float fine = BoardHash(static_cast<int>(u * kTextureSize), static_cast<int>(v * kTextureSize), 123);
    return Scale(c, 0.94f + 0.12f * fine);
}

DgColour Stone2(float u, float v)
{
    // Marble: white with grey veins that wander through it.
    float t = Fbm(u, v, 3, 6, 131, 0.55f);
    float vein = std::fabs(std::sin((u + v + 2.2f * t) * 2 * kPi * 2));
    float line = std::pow(1 - vein, 14.0f);
    float fine = std::pow(1 - std::fabs(std::sin((u - 0.6f * v + 1.6f * Fbm(u, v, 6, 4, 132)) * 2 * kPi * 5)),
                          30.0f);
    float cloud = Fbm(u, v, 4, 4, 133);
    DgColour c = DgRgb(0.86f + 0.06f * cloud, 0.86f + 0.05f * cloud, 0.84f + 0.05f * cloud);
    c = DgMix(c, DgRgb(0.38f, 0.38f, 0.42f), 0.75f * line);
    return DgMix(c, DgRgb(0.55f, 0.55f, 0.58f), 0.4f * fine);
}

DgColour Stone3(float u, float v)
{
    // Flagstones: irregular slate slabs in mortar.
    float f1, f2, id;
    Cells(u, v, 6, 141, &f1, &f2, &id);
    float joint = DgSmooth(0.03f, 0.07f, f2 - f1);
    float slate = Fbm(u, v, 16, 4, 142);
    DgColour stone = DgMix(DgRgb(0.36f, 0.37f, 0.40f), DgRgb(0.52f, 0.48f, 0.43f), id);
    stone = Scale(stone, 0.85f + 0.3f * slate);
    DgColour mortar = DgRgb(0.28f, 0.27f, 0.25f);
    return DgMix(mortar, stone, joint);
}

// Wood grain: growth rings along v warped by noise, with fine pores along the grain (u).
struct WoodStyle
{
    DgColour light, dark;
    float rings;  // rings across the picture
    int seed;
    int planks;   // boards across the picture (0: one piece)
};

DgColour Wood(float u, float v, const WoodStyle &w)
{
    float pv = v, shade = 1;
    int plank = 0;
    if (w.planks > 0)
    {
        float p = v * w.planks;
        plank = static_cast<int>(std::floor(p));
        float t = p - plank;
        // Boards of staggered lengths with dark joints between them.
        float offset = BoardHash(plank, 0, w.seed + 5);
        float along = u * 2 + offset;
        float end = along - std::floor(along);
        float joint = std::min(std::min(t, 1 - t) / w.planks, std::min(end, 1 - end) / 2);
        shade = 0.55f + 0.45f * DgSmooth(0.0f, 0.0025f, joint);
        shade *= 0.92f + 0.16f * BoardHash(plank, static_cast<int>(std::floor(along)), w.seed + 6);
        pv = t / w.planks + offset;
    }
    // Gently wandering rings, long fibres along the grain and the open pores of the wood.
    float warp = Fbm(u, pv, 2, 4, w.seed + plank * 3) * 0.9f + 0.12f * Noise2(u, pv, 4, 16, w.seed + 1);
    float ring = pv * w.rings + warp * 2.2f;
    float r = ring - std::floor(ring);
    // Latewood: a darker band at the end of each ring, soft on the earlywood side.
    float band = DgSmooth(0.45f, 0.9f, r) * (1 - DgSmooth(0.93f, 1.0f, r));
    float fibres = Noise2(u, pv, 6, 384, w.seed + 2) * 0.6f + Noise2(u, pv, 12, 768, w.seed + 4) * 0.4f;
    float pores = BoardHash(static_cast<int>(u * kTextureSize / 6), static_cast<int>(pv * kTextureSize * 1.5f),
                            w.seed + 7);
    float mix = 0.12f + 0.55f * band + 0.3f * (fibres - 0.5f) + (pores > 0.93f ? 0.12f : 0.0f);
    DgColour c = DgMix(w.light, w.dark, Clamp01(mix));
    return Scale(c, shade * (0.95f + 0.1f * Fbm(u, v, 4, 3, w.seed + 3)));
}

const WoodStyle kWoods[5] = {
    {DgRgb(0.72f, 0.50f, 0.28f), DgRgb(0.45f, 0.27f, 0.12f), 16, 151, 0},  // oak
    {DgRgb(0.42f, 0.27f, 0.16f), DgRgb(0.20f, 0.11f, 0.06f), 22, 161, 0},  // walnut
    {DgRgb(0.88f, 0.72f, 0.50f), DgRgb(0.68f, 0.48f, 0.28f), 12, 171, 0},  // maple
    {DgRgb(0.60f, 0.26f, 0.14f), DgRgb(0.34f, 0.11f, 0.06f), 20, 181, 0},  // mahogany
    {DgRgb(0.70f, 0.48f, 0.28f), DgRgb(0.42f, 0.25f, 0.12f), 24, 191, 8},  // floor boards
};

DgColour Wood1(float u, float v)
{
    return Wood(u, v, kWoods[0]);
}
DgColour Wood2(float u, float v)
{
    return Wood(u, v, kWoods[1]);
}
DgColour Wood3(float u, float v)
{
    return Wood(u, v, kWoods[2]);
}
DgColour Wood4(float u, float v)
{
    return Wood(u, v, kWoods[3]);
}
DgColour Wood5(float u, float v)
{
    return Wood(u, v, kWoods[4]);
}

// Cloth: crushed-velvet sheen (velvet) or a fine even nap (felt), over fine fibres.
DgColour Cloth(float u, float v, DgColour colour, float sheen, int seed)
{
    float crush = Fbm(u, v, 3, 5, seed, 0.6f);
    float nap = Noise(u, v, 512, seed + 1) * 0.6f + Noise(u, v, 256, seed + 2) * 0.4f;
    float fibre = BoardHash(static_cast<int>(u * kTextureSize), static_cast<int>(v * kTextureSize), seed + 3);
    float f = 1 + sheen * (crush - 0.5f) * 2 + 0.08f * (nap - 0.5f) + 0.05f * (fibre - 0.5f);
    DgColour c = Scale(colour, f);
    // The brightest folds of velvet catch a paler light.
    float glint = sheen * DgSmooth(0.62f, 0.8f, crush);
    return DgMix(c, DgMix(colour, DgRgb(1, 1, 1), 0.35f), 0.5f * glint);
}

const DgColour kVelvets[4] = {DgRgb(0.55f, 0.06f, 0.10f), DgRgb(0.10f, 0.16f, 0.52f), DgRgb(0.07f, 0.36f, 0.15f),
                              DgRgb(0.36f, 0.10f, 0.45f)};

DgColour Velvet1(float u, float v)
{
    return Cloth(u, v, kVelvets[0], 0.35f, 201);
}
DgColour Velvet2(float u, float v)
{
    return Cloth(u, v, kVelvets[1], 0.35f, 211);
}
DgColour Velvet3(float u, float v)
{
    return Cloth(u, v, kVelvets[2], 0.35f, 221);
}
DgColour Velvet4(float u, float v)
{
    return Cloth(u, v, kVelvets[3], 0.35f, 231);
}

DgColour GreenFelt(float u, float v)
{
    return Cloth(u, v, DgRgb(0.09f, 0.42f, 0.20f), 0.06f, 241);
}

// A velvet centre in a mitred wooden frame with a bevelled inner edge.
DgColour FramedVelvet(float u, float v, const DgColour &velvet, const WoodStyle &wood, float border, int seed)
{
    float du = std::min(u, 1 - u), dv = std::min(v, 1 - v);
    float d = std::min(du, dv);
    if (d < border)
    {
        // The grain runs along each side; sides meet in mitres at the corners.
        DgColour c = du < dv ? Wood(v, u, wood) : Wood(u, v, wood);
        // Rounded outer and inner edges of the frame: lighter towards its middle.
        float t = d / border;
        float round = 0.75f + 0.35f * std::sin(t * kPi);
        float mitre = std::fabs(du - dv) < 0.002f ? 0.8f : 1.0f;
        return Scale(c, round * mitre);
    }
    DgColour c = Cloth(u, v, velvet, 0.25f, seed);
    // The frame casts a soft shadow on the cloth.
    float shadow = 1 - 0.45f * (1 - DgSmooth(border, border + 0.035f, d));
    return Scale(c, shadow);
}

DgColour VelvetWoodBorder1(float u, float v)
{
    return FramedVelvet(u, v, DgRgb(0.08f, 0.40f, 0.18f), kWoods[0], 0.07f, 251);
}
DgColour VelvetWoodBorder2(float u, float v)
{
    return FramedVelvet(u, v, DgRgb(0.06f, 0.28f, 0.22f), kWoods[1], 0.07f, 261);
}
DgColour VelvetWoodBorder3(float u, float v)
{
    return FramedVelvet(u, v, kVelvets[0], kWoods[3], 0.07f, 271);
}
DgColour VelvetWoodBorder4(float u, float v)
{
    return FramedVelvet(u, v, kVelvets[1], kWoods[2], 0.07f, 281);
}

DgColour WoodTable(float u, float v)
{
    // A table top of wide boards with a darker rounded rim all round.
    static const WoodStyle top = {DgRgb(0.66f, 0.44f, 0.24f), DgRgb(0.40f, 0.23f, 0.11f), 18, 291, 5};
    DgColour c = Wood(u, v, top);
    float d = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
    const float rim = 0.035f;
    if (d < rim)
    {
        float t = d / rim;
        return Scale(c, 0.55f + 0.35f * std::sin(t * kPi * 0.5f + 0.3f));
    }
    return Scale(c, 1 - 0.2f * (1 - DgSmooth(rim, rim + 0.04f, d)));
}

struct BoardTexture
{
    const char *file_name;
    BoardShader shader;
};

const BoardTexture kTextures[31] = {
    {"Plain", Plain},
    {"Blinds", Blinds},
    {"Cement", Cement},
    {"Checkered", Checkered},
    {"Glass", Glass},
    {"Leather", Leather},
    {"Metal1", Metal1},
    {"Metal2", Metal2},
    {"Metal3", Metal3},
    {"Metal4", Metal4},
    {"Paper", Paper},
    {"Pond", Pond},
    {"Sea", Sea},
    {"Stone1", Stone1},
    {"Stone2", Stone2},
    {"Stone3", Stone3},
    {"Wood1", Wood1},
    {"Wood2", Wood2},
    {"Wood3", Wood3},
    {"Wood4", Wood4},
    {"Wood5", Wood5},
    {"Velvet1", Velvet1},
    {"Velvet2", Velvet2},
    {"Velvet3", Velvet3},
    {"Velvet4", Velvet4},
    {"GreenFelt", GreenFelt},
    {"VelvetWoodBorder1", VelvetWoodBorder1},
    {"VelvetWoodBorder2", VelvetWoodBorder2},
    {"VelvetWoodBorder3", VelvetWoodBorder3},
    {"VelvetWoodBorder4", VelvetWoodBorder4},
    {"WoodTable", WoodTable},
};

bool DgBoardTexture(const DgContext &ctx, int index)
{
    DgImage img(kTextureSize, kTextureSize);
    BoardShader shader = kTextures[index].shader;
    DgPaint(img, [&](float x, float y) { return shader(x / kTextureSize, y / kTextureSize); });
    return DgWriteJpeg(ctx.out + "/Boards/" + kTextures[index].file_name + ".jpg", img, 92);
}

// --- Shape masks ---

// The table quad is about a third wider than tall: shapes are designed in a box of that
// aspect so that curves stay round once the mask is stretched over it.
constexpr float kAspect = 1.35f;

float RoundRectDistance(float x, float y, float cx, float cy, float hw, float hh, float r)
{
    float qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float EllipseDistance(float x, float y, float cx, float cy, float rx, float ry)
{
    // Scaled-circle distance, corrected by the gradient length (good near the outline).
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    float k = std::sqrt(dx * dx + dy * dy);
    float gx = dx / rx, gy = dy / ry;
    float g = std::sqrt(gx * gx + gy * gy);
    return g > 0 ? (k - 1) * k / g : -std::min(rx, ry);
}

// Convex polygon distance: the largest of the edge-plane distances (exact inside, close outside).
float ChamferDistance(float x, float y, float cx, float cy, float hw, float hh, float cut)
{
    float ax = std::fabs(x - cx), ay = std::fabs(y - cy);
    float d = std::max(ax - hw, ay - hh);
    float diagonal = (ax + ay - (hw + hh - cut)) * 0.70710678f;
    return std::max(d, diagonal);
}

// Signed distance (design units, negative inside) of shape n (0..11) at (x, y) in the box
// (0, 0)-(kAspect, 1).
float ShapeDistance(int n, float x, float y)
{
    const float cx = kAspect / 2, cy = 0.5f, m = 0.025f; // m: room for the shadow
    const float hw = cx - m, hh = cy - m;
    switch (n)
    {
        case 0: // the whole quad
            return std::max(std::fabs(x - cx) - cx, std::fabs(y - cy) - cy);
        case 1:
            return RoundRectDistance(x, y, cx, cy, hw, hh, 0.06f);
        case 2:
            return RoundRectDistance(x, y, cx, cy, hw, hh, 0.02f);
        case 3:
            return RoundRectDistance(x, y, cx, cy, hw, hh, 0.16f);
        case 4:
            return EllipseDistance(x, y, cx, cy, hw, hh);
        case 5:
            return RoundRectDistance(x, y, cx, cy, hw + m * 0.6f, hh + m * 0.6f, 0.04f);
        case 6:
            return ChamferDistance(x, y, cx, cy, hw, hh, 0.14f);
        case 7:
        {
            // Scalloped corners: quarter circles cut out of a rectangle.
            float d = RoundRectDistance(x, y, cx, cy, hw, hh, 0.0f);
            float ax = std::fabs(x - cx), ay = std::fabs(y - cy);
            float dx = ax - hw, dy = ay - hh;
            float corner = 0.11f - std::sqrt(dx * dx + dy * dy);
            return std::max(d, corner);
        }
        case 8: // a stadium: round ends
            return RoundRectDistance(x, y, cx, cy, hw, hh, hh);
        case 9:
            return RoundRectDistance(x, y, cx, cy, hw, hh, 0.1f);
        case 10:
        {
            // A card-table octagon with rounded joints.
            return ChamferDistance(x, y, cx, cy, hw - 0.01f, hh - 0.01f, 0.26f) - 0.01f;
        }
        default: // 11: rounded rectangle with sides bowed slightly outwards
        {
            float ax = std::fabs(x - cx) / hw, ay = std::fabs(y - cy) / hh;
            float bow = 0.03f * (1 - ax * ax) + 0.03f * (1 - ay * ay);
            return RoundRectDistance(x, y, cx, cy, hw, hh, 0.12f) - std::max(bow, 0.0f) * 0.5f;
        }
    }
}

// Edge styling of a shape: bevel width, bevel depth, and the inner groove (0: none).
struct ShapeStyle
{
    float bevel, depth, groove;
};

const ShapeStyle kShapeStyles[12] = {
    {0.04f, 0.25f, 0.0f},  {0.03f, 0.35f, 0.0f},  {0.02f, 0.3f, 0.0f},  {0.035f, 0.35f, 0.0f},
    {0.04f, 0.35f, 0.0f},  {0.025f, 0.25f, 0.0f}, {0.03f, 0.35f, 0.06f}, {0.03f, 0.35f, 0.0f},
    {0.035f, 0.35f, 0.0f}, {0.03f, 0.3f, 0.055f}, {0.03f, 0.35f, 0.07f}, {0.035f, 0.35f, 0.06f},
};

bool DgBoardShape(const DgContext &ctx, int n)
{
    DgImage img(kMaskSize, kMaskSize);
    const float px = 1.0f / kMaskSize; // one pixel in design units (vertically)
    const ShapeStyle &style = kShapeStyles[n];
    DgPaint(img,
            [&](float x, float y)
            {
                float u = x / kMaskSize * kAspect, v = y / kMaskSize;
                float d = ShapeDistance(n, u, v);
                float inside = Clamp01(0.5f - d / (1.5f * px));
                // A soft shadow under the table's edge, offset down and to the right.
                float ds = ShapeDistance(n, u - 0.006f, v - 0.009f);
                float shadow = 0.5f * (1 - DgSmooth(-0.004f, 0.02f, ds));
                // The rounded edge darkens towards the outline; a groove marks an inlaid rim.
                float depth = -d;
                float bright = 1 - style.depth * (1 - DgSmooth(0.0f, style.bevel, depth));
                if (style.groove > 0)
                {
                    float g = std::fabs(depth - style.groove);
                    bright *= 1 - 0.3f * (1 - DgSmooth(0.0f, 0.006f, g));
                    bright *= depth < style.groove ? 0.92f : 1.0f;
                }
                if (n == 0)
                {
                    // The whole quad: opaque to its very edge, nothing outside to shade.
                    inside = 1;
                    shadow = 0;
                }
                float alpha = inside + (1 - inside) * shadow;
                if (alpha <= 0)
                    return DgRgb(0, 0, 0, 0);
                float grey = Clamp01(bright) * inside / alpha;
                return DgRgb(grey, grey, grey, alpha);
            });
    return DgWritePng(ctx.out + "/Boards/BoardShape" + std::to_string(n + 1) + ".png", img);
}

// --- The main-menu backdrop ---

// The picture description of the menu backdrop ("Data/Main/0139.dat"): one full-screen layer of
// the backdrop picture, which the settings modules' picture hook maps from "MenuBg.jpg" to
// "Data/Main/0140.dat".
const char kMenuBackdropDescription[] = R"({
  "Draw Area": [0, 0, 640, 480],
  "Textures": [{"Path": "", "Filename": "MenuBg.jpg"}],
  "Layers": [
    {
      "Name": "Backdrop",
      "TexNum": 0,
      "Main Area": [0, 0, 1, 1],
      "Trans Type": 0,
      "Trans Speeds": [0, 0],
      "Trans End Area": [0, 0, 1, 1],
      "RotFlags": [0, 0, 0, 0, 0],
      "RotValues": [0, 0, 0, 0],
      "Show": 1,
      "Alpha Level": 1,
      "Alpha Blend Type": 0,
      "Alpha Throb On": 0,
      "Alpha Throb Min Level": 1,
      "Alpha Throb Speed": 0,
      "Alpha Throb Mult": 0,
      "TC Default": 1,
      "TC TC": [0, 0, 1, 1],
      "TC Tile": [1, 1],
      "TC Move": 0,
      "TC Speed": [0, 0]
    }
  ]
}
)";

// A card table seen from above: green baize under a soft light, in a polished wooden rim, with a
// few cards fanned in a corner. Square, stretched over the 4 : 3 screen.
DgImage MenuBackdrop()
{
    const int size = 1024;
    const float aspect = 4.0f / 3.0f;
    DgImage img(size, size);
    DgPaint(img,
            [&](float x, float y)
            {
                float u = x / size, v = y / size;
                float px = u * aspect, py = v;
                float d = std::min(std::min(px, aspect - px), std::min(py, 1 - py));
                const float rim = 0.07f;
                if (d < rim)
                {
                    bool along = std::min(px, aspect - px) < std::min(py, 1 - py);
                    DgColour wood = along ? Wood(v, u, kWoods[1]) : Wood(u, v, kWoods[1]);
                    return Scale(wood, 0.7f + 0.45f * std::sin(d / rim * kPi));
                }
                DgColour felt = Cloth(u, v, DgRgb(0.07f, 0.34f, 0.17f), 0.05f, 301);
                float cx = px - aspect / 2, cy = py - 0.45f;
                float light = 1.15f - 0.9f * (cx * cx + cy * cy);
                float shadow = 1 - 0.5f * (1 - DgSmooth(rim, rim + 0.05f, d));
                return Scale(felt, light * shadow);
            });
    // Three card backs fanned in the lower right corner, each with its soft shadow. The main
    // menu's right-hand panel (215..625 x 105..425 on the 640 x 480 screen) covers the whole fan
    // and its shadow: a corner reaching below the panel would show as a white sliver between the
    // panel and the line under it.
    DgMatrix to_pixels = DgMatrix::Scale(size / aspect, size);
    for (int i = 0; i < 3; i++)
    {
        float angle = -0.35f + 0.28f * i;
        DgMatrix card = DgMatrix::Translate(-0.075f, -0.2f)
                            .Then(DgMatrix::Rotate(angle))
                            .Then(DgMatrix::Translate(1.12f, 0.825f))
                            .Then(to_pixels);
        DgPath shadow;
        shadow.transform = card.Then(DgMatrix::Translate(6, 9));
        shadow.RoundRect(0, 0, 0.15f, 0.21f, 0.012f, 0.012f);
        DgImage shade(size, size);
        DgFill(shade, shadow, DgRgb(0, 0, 0, 0.45f));
        DgBlur(shade, 6);
        DgComposite(img, shade, 0, 0);
        DgPath face;
        face.transform = card;
        face.RoundRect(0, 0, 0.15f, 0.21f, 0.012f, 0.012f);
        DgFill(img, face, DgRgb(0.97f, 0.96f, 0.93f));
        DgPath back;
        back.transform = card;
        back.RoundRect(0.01f, 0.01f, 0.13f, 0.19f, 0.008f, 0.008f);
        DgFillShader(img, back,
                     [&](float x, float y)
                     {
                         float lattice = std::sin((x + y) * 0.12f) * std::sin((x - y) * 0.12f);
                         return DgMix(DgRgb(0.62f, 0.08f, 0.10f), DgRgb(0.80f, 0.25f, 0.22f),
                                      DgSmooth(-0.2f, 0.2f, lattice));
                     });
    }
    return img;
}

bool DgMenuBackdrop(const DgContext &ctx)
{
    return DgWriteText(ctx.out + "/Main/0139.dat", kMenuBackdropDescription) &&
           DgWriteJpeg(ctx.out + "/Main/0140.dat", MenuBackdrop(), 90);
}

} // namespace

void DgAddBoardJobs(std::vector<DgJob> &jobs)
{
    for (int i = 0; i < 31; i++)
        jobs.push_back({std::string("board ") + kTextures[i].file_name,
                        [i](const DgContext &c) { return DgBoardTexture(c, i); }});
    jobs.push_back({"menu backdrop", DgMenuBackdrop});
    jobs.push_back({"board shapes",
                    [](const DgContext &c)
                    {
                        for (int n = 0; n < 12; n++)
                            if (!DgBoardShape(c, n))
                                return false;
                        return true;
                    }});
}
