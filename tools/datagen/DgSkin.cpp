// The interface atlas Data/Main/0101.dat: every skin piece of the toolkit on one 1024 x 1024
// 32-bit TGA picture, in the places that the skin's texture buttons name (screens/main/
// KivMWinSkin.h). The look: polished dark-green lacquer and felt with gold rims, soft bevels and
// a gloss on raised pieces, recessed dark fields for text, gold for what is selected.
//
// Several texture buttons share one picture (the window back, the button back, the box and the
// list pieces all take parts of the first panel; the table rows take the text-field bars); the
// pieces are painted so that each of those parts reads well on its own.

#include "engine/graphics/EngTga.h"
#include "screens/main/KivMWinSkin.h"
#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace
{

constexpr int N = KIV_SKIN_ATLAS_SIZE;
constexpr float PX = static_cast<float>(KIV_SKIN_ATLAS_SIZE);

// --- The palette ---
const DgColour GOLD_HI = DgRgb(1.00f, 0.91f, 0.60f);
const DgColour GOLD = DgRgb(0.85f, 0.66f, 0.28f);
const DgColour GOLD_DK = DgRgb(0.50f, 0.35f, 0.10f);
const DgColour FELT_HI = DgRgb(0.17f, 0.44f, 0.27f);
const DgColour FELT_DK = DgRgb(0.03f, 0.14f, 0.08f);
const DgColour CREAM = DgRgb(0.98f, 0.95f, 0.84f);

float Hash2(int x, int y)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x9e3779b1u + static_cast<uint32_t>(y) * 0x85ebca77u + 0x2545u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / 16777215.0f;
}

DgColour Scale(const DgColour &c, float f)
{
    return DgRgb(std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a);
}

DgColour Grey(const DgColour &c, float amount)
{
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return DgMix(c, DgRgb(l, l, l, c.a), amount);
}

// A rectangle of the atlas in pixels.
struct Box
{
    float x0, y0, x1, y1;
    float W() const { return x1 - x0; }
    float H() const { return y1 - y0; }
    Box Inset(float d) const { return Box{x0 + d, y0 + d, x1 - d, y1 - d}; }
};

Box FromTex(float l, float t, float r, float b)
{
    return Box{l * PX, t * PX, r * PX, b * PX};
}

// Distance from a point inside a rounded rectangle to its edge (0 on the edge, growing inwards).
float EdgeDistance(const Box &b, float radius, float x, float y)
{
    float qx = std::fabs(x - (b.x0 + b.x1) / 2) - (b.W() / 2 - radius);
    float qy = std::fabs(y - (b.y0 + b.y1) / 2) - (b.H() / 2 - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    float outside = std::sqrt(ox * ox + oy * oy);
    float inside = std::min(std::max(qx, qy), 0.0f);
    return radius - outside - inside;
}

DgPath Rounded(const Box &b, float radius)
{
    DgPath p;
    p.RoundRect(b.x0, b.y0, b.W(), b.H(), radius, radius);
    return p;
}

// How a bevelled piece is painted: rim colours top and bottom, the body's colours top and
// bottom, and its lighting.
struct Bevel
{
    float radius = 10;
    float rim = 3;
    DgColour rim_top = GOLD_HI, rim_bottom = GOLD_DK;
    DgColour body_top = FELT_HI, body_bottom = FELT_DK;
    float gloss = 0;         // white sheen over the upper half (raised pieces)
    float inner_shadow = 0;  // darkening along the top and sides inside the rim (recessed pieces)
    float felt = 0;          // grain of the felt
    float inner_line = 0.5f; // dark hairline between rim and body
    float alpha = 1;
};

void PaintBevel(DgImage &img, const Box &b, const Bevel &s)
{
    DgFillShader(img, Rounded(b, s.radius),
                 [&](float x, float y)
                 {
                     float v = (y - b.y0) / b.H();
                     DgColour c = DgMix(s.rim_top, s.rim_bottom, v);
                     // A bright catch light along the top of the rim.
                     float d = EdgeDistance(b, s.radius, x, y);
                     c = DgMix(c, GOLD_HI, 0.35f * (1 - DgSmooth(0, 1.2f, d)) * (1 - v));
                     c.a = s.alpha;
                     return c;
                 });
    Box in = b.Inset(s.rim);
    float r = std::max(1.0f, s.radius - s.rim);
    DgFillShader(img, Rounded(in, r),
                 [&](float x, float y)
                 {
                     float v = (y - in.y0) / in.H();
                     DgColour c = DgMix(s.body_top, s.body_bottom, v);
                     float d = EdgeDistance(in, r, x, y);
                     if (s.felt > 0)
                     {
                         float n = Hash2(static_cast<int>(x), static_cast<int>(y)) - 0.5f;
                         c = Scale(c, 1 + s.felt * n);
                     }
                     if (s.inner_shadow > 0)
                     {
                         float top = 1 - DgSmooth(0, in.H() * 0.35f, y - in.y0);
                         float side = 1 - DgSmooth(0, 5, d);
                         c = Scale(c, 1 - s.inner_shadow * std::max(top * 0.8f, side));
                     }
                     if (s.gloss > 0)
                     {
                         float g = (1 - DgSmooth(0.0f, 0.5f, v)) * s.gloss;
                         c = DgMix(c, DgRgb(1, 1, 1), g);
                     }
                     // The hairline that sets the body off from its rim.
                     c = DgMix(c, FELT_DK, s.inner_line * (1 - DgSmooth(0.3f, 1.5f, d)));
                     c.a = s.alpha;
                     return c;
                 });
}

// --- The pieces ---

// The main panel: window backs, button backs, the box, the open list and the frame body.
void Panel(DgImage &img)
{
    Bevel s;
    s.radius = 13;
    s.rim = 4;
    s.body_top = DgRgb(0.13f, 0.38f, 0.23f);
    s.body_bottom = DgRgb(0.05f, 0.20f, 0.12f);
    s.felt = 0.10f;
    PaintBevel(img, Box{0.5f, 0.5f, 255.5f, 255.5f}, s);
}

// The framed panel: a thick lacquer frame with gold rims around felt.
void FramedPanel(DgImage &img)
{
    Box b{258, 0.5f, 509, 255.5f};
    Bevel frame;
    frame.radius = 28;
    frame.rim = 4;
    frame.body_top = DgRgb(0.10f, 0.22f, 0.15f);
    frame.body_bottom = DgRgb(0.04f, 0.11f, 0.07f);
    frame.gloss = 0.10f;
    PaintBevel(img, b, frame);
    Bevel inner;
    inner.radius = 14;
    inner.rim = 2.5f;
    inner.rim_top = GOLD_DK;
    inner.rim_bottom = GOLD_HI;
    inner.body_top = DgRgb(0.12f, 0.36f, 0.22f);
    inner.body_bottom = DgRgb(0.06f, 0.24f, 0.14f);
    inner.felt = 0.10f;
    inner.inner_shadow = 0.35f;
    PaintBevel(img, b.Inset(24), inner);
}

// The title band: a gold-rimmed lacquer bar with rounded ends.
void TitleBar(DgImage &img)
{
    Bevel s;
    s.radius = 16;
    s.rim = 3;
    s.body_top = DgRgb(0.16f, 0.40f, 0.25f);
    s.body_bottom = DgRgb(0.03f, 0.13f, 0.07f);
    s.gloss = 0.16f;
    PaintBevel(img, Box{0.5f, 257, 255.5f, 319}, s);
}

// The heading band (window title bars, frame headings): a tab with rounded top corners whose
// bottom runs on into the body below, closed by a gold line.
void HeadingBar(DgImage &img)
{
    Box b{0.5f, 320, 255.5f, 379};
    Box rounded_part{b.x0, b.y0, b.x1, b.y1 + 12};
    DgImage tab(N, N);
    Bevel s;
    s.radius = 9;
    s.rim = 3;
    s.rim_bottom = GOLD;
    s.body_top = DgRgb(0.20f, 0.48f, 0.30f);
    s.body_bottom = DgRgb(0.07f, 0.26f, 0.15f);
    s.gloss = 0.12f;
    PaintBevel(tab, rounded_part, s);
    // Only the band's own rows are kept; its bottom is a straight gold line.
    for (int y = static_cast<int>(b.y0); y < N; y++)
        for (int x = 0; x < 256; x++)
        {
            float *src = tab.At(x, y);
            float *dst = img.At(x, y);
            if (y >= static_cast<int>(b.y1))
                continue;
            for (int k = 0; k < 4; k++)
                dst[k] = src[k];
        }
    DgPath line;
    line.Rect(b.x0 + 2, b.y1 - 3, b.W() - 4, 2.5f);
    DgFill(img, line, GOLD);
}

// The close box: a garnet button with a gold rim and a cream cross.
void CloseBox(DgImage &img)
{
    const float cx = 32.3f, cy = 415.2f, r = 28.5f;
    DgPath disc;
    disc.Circle(cx, cy, r);
    DgFillShader(img, disc,
                 [&](float, float y) { return DgMix(GOLD_HI, GOLD_DK, (y - (cy - r)) / (2 * r)); });
    DgPath body;
    body.Circle(cx, cy, r - 3.5f);
    DgFillShader(img, body,
                 [&](float x, float y)
                 {
                     float v = (y - (cy - r)) / (2 * r);
                     DgColour c = DgMix(DgRgb(0.78f, 0.18f, 0.14f), DgRgb(0.36f, 0.04f, 0.04f), v);
                     float dx = x - cx, dy = y - (cy - r * 0.35f);
                     float sheen = 1 - DgSmooth(0, r * 0.8f, std::sqrt(dx * dx * 0.6f + dy * dy * 2.0f));
                     return DgMix(c, DgRgb(1, 1, 1), 0.30f * sheen);
                 });
    const float a = r * 0.42f, w = 6.5f;
    const float l1[] = {cx - a, cy - a, cx + a, cy + a};
    const float l2[] = {cx + a, cy - a, cx - a, cy + a};
    DgPath cross;
    cross.StrokePolyline(l1, 2, w, false);
    cross.StrokePolyline(l2, 2, w, false);
    DgFill(img, cross, CREAM);
}

// The lacquer of a raised button in one of its four states: normal, highlighted (brighter with
// a warm rim), pressed (sunk in, lit from below) and disabled (greyed and flat).
Bevel ButtonBevel(int state)
{
    Bevel s;
    switch (state)
    {
        case 0:
            s.body_top = DgRgb(0.22f, 0.52f, 0.32f);
            s.body_bottom = DgRgb(0.06f, 0.24f, 0.13f);
            s.gloss = 0.22f;
            break;
        case 1:
            s.rim_top = DgRgb(1, 0.97f, 0.78f);
            s.rim_bottom = GOLD;
            s.body_top = DgRgb(0.32f, 0.66f, 0.42f);
            s.body_bottom = DgRgb(0.10f, 0.36f, 0.20f);
            s.gloss = 0.28f;
            break;
        case 2:
            s.rim_top = GOLD_DK;
            s.rim_bottom = GOLD;
            s.body_top = DgRgb(0.03f, 0.15f, 0.08f);
            s.body_bottom = DgRgb(0.14f, 0.40f, 0.23f);
            s.inner_shadow = 0.45f;
            break;
        default:
            s.rim_top = DgRgb(0.62f, 0.60f, 0.54f);
            s.rim_bottom = DgRgb(0.36f, 0.35f, 0.31f);
            s.body_top = Grey(DgRgb(0.24f, 0.34f, 0.27f), 0.6f);
            s.body_bottom = Grey(DgRgb(0.12f, 0.18f, 0.14f), 0.6f);
            s.gloss = 0.06f;
            break;
    }
    return s;
}

// Polished gold (thumbs, level bars).
Bevel GoldBevel(float radius, float gloss)
{
    Bevel s;
    s.radius = radius;
    s.rim = 2.5f;
    s.rim_top = GOLD_HI;
    s.rim_bottom = DgRgb(0.40f, 0.27f, 0.06f);
    s.body_top = DgRgb(0.96f, 0.82f, 0.44f);
    s.body_bottom = DgRgb(0.63f, 0.44f, 0.12f);
    s.gloss = gloss;
    s.inner_line = 0.2f;
    return s;
}

// A push button in one of its four states inside the box.
void PushButton(DgImage &img, const Box &b, int state)
{
    Bevel s = ButtonBevel(state);
    s.radius = std::min(14.0f, b.H() / 2 - 1);
    s.rim = 3;
    PaintBevel(img, b, s);
}

// A bar of the field column (text edits, choices, panels, table rows, list cursor).
enum FieldKind
{
    FIELD_NORMAL,  // recessed dark field
    FIELD_ACTIVE,  // recessed, lighter, bright rim (focused edit, hovered row, selected row)
    FIELD_RAISED,  // raised lacquer bar (choice and panel at rest)
    FIELD_SELECTED // raised amber bar (the chosen segment, the pressed row, the list cursor)
};

void FieldBar(DgImage &img, const Box &b, FieldKind kind)
{
    Bevel s;
    s.radius = 7;
    s.rim = 2.5f;
    switch (kind)
    {
        case FIELD_NORMAL:
            s.rim_top = GOLD_DK;
            s.rim_bottom = GOLD;
            s.body_top = DgRgb(0.05f, 0.17f, 0.10f);
            s.body_bottom = DgRgb(0.12f, 0.30f, 0.19f);
            s.inner_shadow = 0.40f;
            break;
        case FIELD_ACTIVE:
            s.rim_top = GOLD;
            s.rim_bottom = GOLD_HI;
            s.body_top = DgRgb(0.16f, 0.40f, 0.25f);
            s.body_bottom = DgRgb(0.26f, 0.54f, 0.34f);
            s.inner_shadow = 0.25f;
            break;
        case FIELD_RAISED:
            s.body_top = DgRgb(0.19f, 0.46f, 0.29f);
            s.body_bottom = DgRgb(0.07f, 0.25f, 0.14f);
            s.gloss = 0.15f;
            break;
        case FIELD_SELECTED:
            s.rim_top = DgRgb(1, 0.97f, 0.80f);
            s.rim_bottom = GOLD;
            s.body_top = DgRgb(0.72f, 0.52f, 0.16f);
            s.body_bottom = DgRgb(0.42f, 0.27f, 0.05f);
            s.gloss = 0.18f;
            break;
    }
    PaintBevel(img, b, s);
}

// A recessed groove (scrollbar tracks).
void Groove(DgImage &img, const Box &b)
{
    Bevel s;
    s.radius = std::min(b.W(), b.H()) / 2 - 0.5f;
    s.rim = 2.5f;
    s.rim_top = FELT_DK;
    s.rim_bottom = GOLD;
    s.body_top = DgRgb(0.02f, 0.08f, 0.05f);
    s.body_bottom = DgRgb(0.09f, 0.22f, 0.14f);
    s.inner_shadow = 0.5f;
    PaintBevel(img, b, s);
}

// A gold thumb with grip lines across its length.
void Thumb(DgImage &img, const Box &b, bool vertical)
{
    PaintBevel(img, b, GoldBevel(std::min(b.W(), b.H()) / 2 - 0.5f, 0.25f));
    const float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    for (int i = -1; i <= 1; i++)
    {
        DgPath grip;
        if (vertical)
            grip.RoundRect(cx - b.W() * 0.28f, cy + i * 7 - 1.5f, b.W() * 0.56f, 3, 1.5f, 1.5f);
        else
            grip.RoundRect(cx + i * 7 - 1.5f, cy - b.H() * 0.28f, 3, b.H() * 0.56f, 1.5f, 1.5f);
        DgFill(img, grip, DgRgb(0.38f, 0.25f, 0.05f, 0.8f));
    }
}

// A check box, ticked or not.
void CheckBox(DgImage &img, const Box &b, bool ticked)
{
    Bevel s;
    s.radius = 9;
    s.rim = 3.5f;
    s.rim_top = GOLD_DK;
    s.rim_bottom = GOLD_HI;
    s.body_top = DgRgb(0.03f, 0.12f, 0.07f);
    s.body_bottom = DgRgb(0.12f, 0.30f, 0.19f);
    s.inner_shadow = 0.45f;
    PaintBevel(img, b, s);
    if (!ticked)
        return;
    const float x = b.x0, y = b.y0, w = b.W(), h = b.H();
    const float tick[] = {x + w * 0.22f, y + h * 0.52f, x + w * 0.42f,
                          y + h * 0.72f, x + w * 0.80f, y + h * 0.26f};
    float shadow_xy[6];
    for (int i = 0; i < 6; i++)
        shadow_xy[i] = tick[i] + (i % 2 ? 2.0f : 1.5f);
    DgPath shadow;
    shadow.StrokePolyline(shadow_xy, 3, 8, false);
    DgFill(img, shadow, DgRgb(0, 0, 0, 0.45f));
    DgPath mark;
    mark.StrokePolyline(tick, 3, 8, false);
    DgFillShader(img, mark, [&](float, float py) { return DgMix(GOLD_HI, GOLD, (py - y) / h); });
}

// A triangle with a dark outline, filled with a gradient from its top to its bottom.
void OutlinedTriangle(DgImage &img, const float tri[6], float outline_width, const DgColour &outline,
                      const DgColour &top, const DgColour &bottom)
{
    const float y0 = std::min(tri[1], std::min(tri[3], tri[5])),
                y1 = std::max(tri[1], std::max(tri[3], tri[5]));
    DgPath edge;
    edge.Polygon(tri, 3);
    edge.StrokePolyline(tri, 3, outline_width, true);
    DgFill(img, edge, outline);
    DgPath fill;
    fill.Polygon(tri, 3);
    DgFillShader(img, fill, [&](float, float y) { return DgMix(top, bottom, (y - y0) / (y1 - y0)); });
}

// A left-pointing arrow button in one of its four states; the right arrow is its mirror.
void ArrowButton(DgImage &img, const Box &b, int state)
{
    Bevel s = ButtonBevel(state);
    s.radius = 20;
    s.rim = 3.5f;
    const DgColour tops[4] = {GOLD_HI, DgRgb(1, 1, 0.88f), GOLD, DgRgb(0.62f, 0.62f, 0.58f)};
    const DgColour bottoms[4] = {GOLD, GOLD_HI, GOLD_DK, DgRgb(0.45f, 0.45f, 0.42f)};
    const DgColour arrow_top = tops[state], arrow_bottom = bottoms[state];
    const float dy = state == 2 ? 4.0f : 0.0f; // pressed: the arrow moves down
    PaintBevel(img, b, s);
    const float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2 + dy;
    const float hw = b.W() * 0.24f, hh = b.W() * 0.34f;
    const float tri[] = {cx - hw, cy, cx + hw, cy - hh, cx + hw, cy + hh};
    OutlinedTriangle(img, tri, 5, DgRgb(0.02f, 0.08f, 0.04f, 0.85f), arrow_top, arrow_bottom);
}

// A small gold triangle on a clear ground, pointing up or down (the list arrows).
void ListArrow(DgImage &img, const Box &b, bool up)
{
    const float cx = (b.x0 + b.x1) / 2;
    const float top = b.y0 + b.H() * 0.2f, bottom = b.y1 - b.H() * 0.2f;
    const float hw = b.W() * 0.36f;
    float tri[6];
    if (up)
    {
        const float t[] = {cx, top, cx + hw, bottom, cx - hw, bottom};
        std::copy(t, t + 6, tri);
    }
    else
    {
        const float t[] = {cx - hw, top, cx + hw, top, cx, bottom};
        std::copy(t, t + 6, tri);
    }
    OutlinedTriangle(img, tri, 9, DgRgb(0.04f, 0.12f, 0.07f, 0.95f), GOLD_HI, GOLD_DK);
}

// The plain pieces: a near-black box with a faint rim, and a white one (also the thin line).
void PlainBoxes(DgImage &img)
{
    Box black = FromTex(0.649f, 0.774f, 0.726f, 0.851f).Inset(-1.5f);
    DgFillShader(img, Rounded(black, 10),
                 [&](float x, float y)
                 {
                     float d = EdgeDistance(black, 10, x, y);
                     return DgMix(DgRgb(0.42f, 0.35f, 0.16f, 0.95f), DgRgb(0.01f, 0.02f, 0.015f, 0.96f),
                                  DgSmooth(0.5f, 2.0f, d));
                 });
    Box white = FromTex(0.774f, 0.774f, 0.851f, 0.851f).Inset(-1.5f);
    DgFill(img, Rounded(white, 10), DgRgb(1, 1, 1));
}

// The "Start" bar: a gold bar for levels and blocks.
void GoldBar(DgImage &img)
{
    PaintBevel(img, FromTex(0.879f, 0.752f, 0.997f, 0.87f).Inset(-1), GoldBevel(9, 0.3f));
}

// Plain felt in the otherwise unused places that the wide "TitleBack" rectangle spans, so that
// it draws as one opaque backdrop.
void FeltFill(DgImage &img, const Box &b)
{
    DgPaint(
        img,
        [&](float x, float y)
        {
            float v = (y - b.y0) / b.H();
            DgColour c = DgMix(DgRgb(0.11f, 0.34f, 0.21f), DgRgb(0.06f, 0.22f, 0.13f), v);
            return Scale(c, 1 + 0.10f * (Hash2(static_cast<int>(x), static_cast<int>(y)) - 0.5f));
        },
        static_cast<int>(b.x0), static_cast<int>(b.y0), static_cast<int>(b.x1), static_cast<int>(b.y1));
}

DgImage PaintAtlas()
{
    DgImage img(N, N);
    img.clear_colour = DgRgb(0, 0, 0, 0);
    FeltFill(img, Box{258, 258, 510, 510});
    FeltFill(img, Box{66, 382, 256, 446});
    Panel(img);
    FramedPanel(img);
    TitleBar(img);
    HeadingBar(img);
    CloseBox(img);
    PushButton(img, Box{1, 448.5f, 255, 510.5f}, 0); // the hide button; its states are colours

    // The left arrow's four states, each in its own column, symmetric so that the right arrow
    // can mirror them.
    for (int s = 0; s < 4; s++)
        ArrowButton(img, Box{s * 128.0f + 3, 641, s * 128.0f + 125, 897}, s);

    // The field column: its rows follow the skin's rectangles.
    Groove(img, Box{513.5f, 131, 766.5f, 188.5f});
    FieldBar(img, Box{513.5f, 256.5f, 766.5f, 319}, FIELD_NORMAL);
    FieldBar(img, Box{513.5f, 319.5f, 766.5f, 383.5f}, FIELD_ACTIVE);
    FieldBar(img, Box{513.5f, 384, 766.5f, 447.5f}, FIELD_RAISED);
    FieldBar(img, Box{513.5f, 448.5f, 766.5f, 511.5f}, FIELD_SELECTED);
    Thumb(img, FromTex(0.506f, 0.504f, 0.619f, 0.563f).Inset(-1), false);
    CheckBox(img, FromTex(0.499f, 0.563f, 0.562f, 0.624f).Inset(1.5f), false);
    CheckBox(img, FromTex(0.561f, 0.563f, 0.625f, 0.624f).Inset(1.5f), true);
    Thumb(img, FromTex(0.628f, 0.508f, 0.682f, 0.616f).Inset(-1), true);
    Groove(img, FromTex(0.688f, 0.507f, 0.746f, 0.747f).Inset(-1));

    // The push button's four states.
    const float rows[4][2] = {{0.005f, 0.058f}, {0.068f, 0.12f}, {0.13f, 0.183f}, {0.192f, 0.246f}};
    for (int s = 0; s < 4; s++)
        PushButton(img, FromTex(0.752f, rows[s][0], 0.998f, rows[s][1]).Inset(-1.5f), s);

    PlainBoxes(img);
    GoldBar(img);
    ListArrow(img, FromTex(0.751f, 0.876f, 0.874f, 0.999f), true);
    ListArrow(img, FromTex(0.876f, 0.876f, 0.999f, 0.999f), false);
    return img;
}

bool DgInterfaceAtlas(const DgContext &ctx)
{
    DgImage img = PaintAtlas();
    std::vector<uint8_t> rgba = img.ToRgba8();
    EngTga tga;
    if (!tga.Create(N, N, 32))
    {
        std::fprintf(stderr, "datagen: no memory for the interface atlas\n");
        return false;
    }
    for (int y = 0; y < N; y++)
        for (int x = 0; x < N; x++)
        {
            const uint8_t *p = &rgba[(static_cast<size_t>(y) * N + x) * 4];
            tga.SetPixel(x, y,
                         (EngUInt32(p[3]) << 24) | (EngUInt32(p[0]) << 16) | (EngUInt32(p[1]) << 8) | p[2]);
        }
    if (!DgMakeDirs(ctx.out + "/Main"))
        return false;
    std::string path = ctx.out + "/Main/0101.dat";
    if (!tga.SaveToFile(path.c_str()))
    {
        std::fprintf(stderr, "datagen: cannot write <%s>\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

void DgAddSkinJobs(std::vector<DgJob> &jobs)
{
    jobs.push_back({"interface atlas", DgInterfaceAtlas});
}
