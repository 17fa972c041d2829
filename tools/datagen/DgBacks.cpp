// The twenty standard card backs, the back overlay and the deck sides (Data/CardBacks).
//
// Backs are full-bleed pictures at card aspect: the overlay, drawn over every generated back,
// adds the white card margin and a soft sheen. Patterns are analytic per-pixel functions with
// a one-pixel smooth edge, emblems vector paths.

#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

#include <cmath>
#include <cstdint>

// Draws each card back as a square picture in memory and hands it to the image writers, together
// with a transparent overlay and four deck-side pictures. MakeBack picks a design by index, and
// the Back helper holds the picture and the mapping from design units to pixels. Each design first
// shades the whole surface with a function of u and v, then lays vector shapes on top, so later
// calls cover earlier ones. DgAddBackJobs at the end wraps the work as named jobs, and the
// random-looking parts come from a fixed hash, so a rerun computes the same pattern.
static constexpr float DG_PI = 3.14159265f;
// The picture is square although the card is not: a pixel is 1/1024 high but W/1024 wide in design
// units, so shapes must be laid out in design units to look right on the card.
static constexpr int DG_BACK = 1024;
static constexpr int DG_SIDE = 512;
// Design units take the card height as 1 and its width as W, so u runs 0 to W and v runs 0 to 1
// downwards.
static constexpr float W = DG_CARD_ASPECT;

namespace
{

// Using floor rather than a cast to int keeps patterns periodic below zero: -0.25 gives 0.75.
// Lattice depends on this, as u - v is negative over much of the card.
float Fract(float x)
{
    return x - std::floor(x);
}

// Gives the same value for the same three inputs. Callers use the arguments as an item or cell
// number plus a draw number, so changing any of them rearranges the finished picture.
float Hash2(int x, int y, int seed)
{
    // A full avalanche mix, so that neighbouring inputs scatter over the whole range.
    uint32_t h = static_cast<uint32_t>(x) * 0x9e3779b1u + static_cast<uint32_t>(y) * 0x85ebca77u +
                 static_cast<uint32_t>(seed) * 0xc2b2ae3du;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // The low 24 bits fit a float exactly, and dividing by 2^24 - 1 gives a result from 0 to 1
    // with both ends possible.
    return static_cast<float>(h & 0xffffff) / 16777215.0f;
}

// Anti-aliased band: 1 where |d| < half width, with a soft edge of `aa` design units.
float Band(float d, float half, float aa)
{
    // The soft edge is centred on `half`: with half 0.0022 and aa 0.00117 the band is solid up to
    // about 0.0010 and gone by about 0.0034.
    return 1.0f - DgSmooth(half - aa, half + aa, std::fabs(d));
}

// Distance to the nearest line of a diamond lattice with `n` cells across the card width.
float Lattice(float u, float v, float n)
{
    // Lines lie where u + v or u - v equals a whole number of cells plus a half, which gives the
    // two diagonal directions.
    float s = W / n;
    float a = (u + v) / s, b = (u - v) / s;
    // The result is measured along u or v, not square across the diagonal line, so it is about
    // 1.41 times the true distance. A band of half width 0.0022 therefore draws a line about
    // 0.0031 thick, not 0.0044.
    return std::min(std::fabs(Fract(a) - 0.5f), std::fabs(Fract(b) - 0.5f)) * s;
}

// Canvas for one back. The drawing helpers take design units and paint straight into img, so the
// order of calls is the stacking order; MakeBack moves img out when the design is done.
struct Back
{
    DgImage img{DG_BACK, DG_BACK};
    // Stretches the W by 1 card onto the whole square picture. Every path needs this as the last
    // step of its transform.
    DgMatrix m = DgMatrix::BoxToRect(W, 1, 0, 0, DG_BACK, DG_BACK);
    float aa = 1.2f / DG_BACK; // a pixel and a bit, in design units

    // Turns pixel positions into design units before calling f, matching what m does for paths.
    // The designs call it first, because it covers the whole picture.
    void Shade(const std::function<DgColour(float u, float v)> &f)
    {
        DgPaint(img, [&](float x, float y) { return f(x / DG_BACK * W, y / DG_BACK); });
    }
    // Starts a path that can be given in design units. Shapes that are turned build their own
    // transform instead and append m themselves.
    DgPath Path() const
    {
        DgPath p;
        p.transform = m;
        return p;
    }
    void Fill(const DgPath &p, const DgColour &c) { DgFill(img, p, c); }
    void Disc(float cx, float cy, float r, const DgColour &c)
    {
        DgPath p = Path();
        p.Circle(cx, cy, r);
        Fill(p, c);
    }
    // The width is centred on r: radius 0.15 with width 0.01 covers 0.145 to 0.155. The inner
    // circle is added with the flag set, which makes it a hole.
    void Ring(float cx, float cy, float r, float width, const DgColour &c)
    {
        DgPath p = Path();
        p.Circle(cx, cy, r + width / 2);
        p.Circle(cx, cy, r - width / 2, true);
        Fill(p, c);
    }
    // The frame grows inwards from inset, so 0.06 with width 0.008 covers 0.06 to 0.068 from the
    // card's edge. DgOverlay later hides the outer 0.035, so a smaller inset would disappear under
    // the white margin.
    void Frame(float inset, float width, const DgColour &c)
    {
        DgPath p = Path();
        p.RoundRect(inset, inset, W - 2 * inset, 1 - 2 * inset, 0.03f, 0.03f);
        p.RoundRect(inset + width, inset + width, W - 2 * (inset + width), 1 - 2 * (inset + width), 0.025f,
                    0.025f, true);
        Fill(p, c);
    }
    // Centres the symbol on cx, cy. Only the height is passed; the width follows from the table,
    // so suit 2 at height 0.05 is 0.037 wide. The suit is used as an index unchecked and must be 0
    // to 3.
    void Suit(int suit, float cx, float cy, float h, const DgColour &c)
    {
        DgPath p = Path();
        static const float kAspect[4] = {0.92f, 0.86f, 0.74f, 0.92f};
        DgAddSuit(p, suit, cx - h * kAspect[suit] / 2, cy - h / 2, h * kAspect[suit], h);
        Fill(p, c);
    }
    // Draws n ellipses round a centre, each with its middle 0.55 r out and a half length of 0.5 r.
    // Petals thus run from 0.05 r to 1.05 r, slightly past the nominal radius: r 0.3 reaches
    // 0.315. The width is a half width given as a fraction of r.
    void Petals(float cx, float cy, float r, int n, float width, float turn, const DgColour &c)
    {
        for (int i = 0; i < n; i++)
        {
            float a = turn + 2 * DG_PI * i / n;
            float px = cx + r * 0.55f * std::cos(a), py = cy + r * 0.55f * std::sin(a);
            DgPath p;
            // The petal is turned about its own middle: move it to the origin, rotate, move it
            // back, then go to pixels. Rotating after m would skew it, because pixel space is
            // stretched. The extra quarter turn is there because the ellipse's long axis starts
            // along y.
            p.transform = DgMatrix::Translate(-px, -py)
                              .Then(DgMatrix::Rotate(a + DG_PI / 2))
                              .Then(DgMatrix::Translate(px, py))
                              .Then(m);
            p.Ellipse(px, py, r * width, r * 0.5f);
            Fill(p, c);
        }
    }
};

// Four-petal batik motif on a square grid.
float Kawung(float u, float v, float cell)
{
    // Position inside the cell, from -0.5 to 0.5 with the cell's middle at zero.
    float x = Fract(u / cell) - 0.5f, y = Fract(v / cell) - 0.5f;
    float best = 1e9f;
    for (int k = 0; k < 4; k++)
    {
        // The petals lie on the diagonals, at 45, 135, 225 and 315 degrees. With middles 0.25 out
        // and half lengths of 0.2, they cover 0.05 to 0.45 from the cell's middle.
        float a = k * DG_PI / 2 + DG_PI / 4;
        float ex = std::cos(a) * 0.25f, ey = std::sin(a) * 0.25f;
        float dx = x - ex, dy = y - ey;
        // Rotate into the petal's frame and measure an ellipse distance.
        float px = dx * std::cos(a) + dy * std::sin(a), py = -dx * std::sin(a) + dy * std::cos(a);
        // This is -1 in the petal's middle, 0 on its outline and positive outside, so the smallest
        // of the four values belongs to the petal that matters.
        float d = std::sqrt(px * px / (0.2f * 0.2f) + py * py / (0.11f * 0.11f)) - 1.0f;
        best = std::min(best, d);
    }
    // Scaling by the short half axis is right along a petal's flank but too small at its tips,
    // where the value grows only 0.55 times as fast as the real distance. Outlines drawn from it
    // are therefore about 1.8 times as wide at the tips.
    return best * 0.11f * cell; // roughly design units
}

void Batik(Back &b, DgColour ground, DgColour ink, DgColour accent)
{
    const float cell = W / 5;
    b.Shade(
        [&](float u, float v)
        {
            float d = Kawung(u, v, cell);
            float fill = 1.0f - DgSmooth(-b.aa, b.aa, d);
            // The 0.004 offset puts the outline inside the petal, centred where d is -0.004, so it
            // does not widen the shape.
            float outline = Band(d + 0.004f, 0.0025f, b.aa);
            float x = Fract(u / cell) - 0.5f, y = Fract(v / cell) - 0.5f;
            // The dot ends at 0.035 of a cell from the middle, short of the petals, which begin at
            // 0.05.
            float dot = 1.0f - DgSmooth(0.035f - 0.01f, 0.035f, std::hypot(x, y));
            DgColour c = DgMix(ground, ink, fill);
            c = DgMix(c, accent, outline);
            return DgMix(c, accent, dot);
        });
    b.Frame(0.06f, 0.008f, accent);
    // The disc blanks out the pattern first so that the medallion stands on plain ground. Its
    // petals reach 0.126 and so stay inside the ring, whose inner edge is at 0.145.
    b.Disc(W / 2, 0.5f, 0.15f, ground);
    b.Ring(W / 2, 0.5f, 0.15f, 0.01f, accent);
    b.Petals(W / 2, 0.5f, 0.12f, 8, 0.16f, 0, ink);
    b.Disc(W / 2, 0.5f, 0.03f, accent);
}

void LatticeBack(Back &b, DgColour ground, DgColour line, float cells, bool medallion)
{
    b.Shade(
        [&](float u, float v)
        {
            float d = Lattice(u, v, cells);
            // With twice as many cells the faint lines fall at 0.25 and 0.75 of a main cell, while
            // the strong ones lie at 0.5, so the two sets never coincide.
            float d2 = Lattice(u + W / cells / 2, v, cells * 2);
            DgColour c = DgMix(ground, line, 0.85f * Band(d, 0.0022f, b.aa));
            return DgMix(c, line, 0.35f * Band(d2, 0.0012f, b.aa));
        });
    b.Frame(0.055f, 0.006f, line);
    b.Frame(0.07f, 0.003f, line);
    if (medallion)
    {
        // The ground disc has to come before the rings and petals, since it wipes the lattice from
        // the middle.
        b.Disc(W / 2, 0.5f, 0.14f, ground);
        b.Ring(W / 2, 0.5f, 0.14f, 0.008f, line);
        b.Ring(W / 2, 0.5f, 0.12f, 0.003f, line);
        b.Petals(W / 2, 0.5f, 0.11f, 12, 0.12f, 0, line);
        b.Disc(W / 2, 0.5f, 0.035f, ground);
        b.Ring(W / 2, 0.5f, 0.035f, 0.005f, line);
    }
}

void Checks(Back &b, DgColour a, DgColour c, float cells)
{
    float s = W / cells;
    b.Shade(
        [&](float u, float v)
        {
            float x = u / s, y = v / s;
            float fx = std::fabs(Fract(x) - 0.5f), fy = std::fabs(Fract(y) - 0.5f);
            // Floor numbers the cells and the parity of column plus row alternates the colours
            // like a chessboard.
            bool odd = (static_cast<int>(std::floor(x)) + static_cast<int>(std::floor(y))) & 1;
            // Soften the square edges by a pixel.
            float edge = DgSmooth(0.5f - b.aa / s, 0.5f, std::max(fx, fy));
            DgColour base = odd ? a : c;
            DgColour other = odd ? c : a;
            // The mix stops at one half so that both neighbours arrive at the same middle colour
            // on their shared border, leaving no step. Dividing aa by s above turns design units
            // into fractions of a cell.
            DgColour col = DgMix(base, other, edge * 0.5f);
            // A small light square in each cell.
            float inner = 1.0f - DgSmooth(0.12f, 0.12f + b.aa / s, std::max(fx, fy));
            // The inner square has a half side of 0.12, about a quarter of the cell across, and
            // takes a tint of its own cell's colour, so the chessboard still shows through it.
            return DgMix(col, DgMix(base, DgRgb(1, 1, 1), 0.35f), inner);
        });
    b.Frame(0.06f, 0.006f, DgMix(a, DgRgb(1, 1, 1), 0.6f));
}

// Places flowers from the hash alone, so a seed fixes the arrangement. Flowers may overlap, with
// later ones on top, and may run off the card. Callers add the frame afterwards to keep it clear
// of petals.
void Scatter(Back &b, DgColour ground, int seed, bool white)
{
    // Darkens gently downwards: at the bottom edge 0.6 of a 25 percent black mix makes the ground
    // 15 percent darker.
    b.Shade([&](float u, float v) { return DgMix(ground, DgMix(ground, DgRgb(0, 0, 0), 0.25f), v * 0.6f); });
    static const DgColour kPetal[4] = {DgRgb(0.9f, 0.2f, 0.25f), DgRgb(0.98f, 0.75f, 0.15f),
                                       DgRgb(0.55f, 0.3f, 0.8f), DgRgb(0.95f, 0.5f, 0.7f)};
    for (int i = 0; i < 46; i++)
    {
        // The second argument numbers the draw: 1 and 2 for the position, 3 for the size, 4 for
        // the turn. Separate numbers keep these values from following each other.
        float x = Hash2(i, 1, seed) * W, y = Hash2(i, 2, seed);
        float r = 0.03f + 0.035f * Hash2(i, 3, seed);
        DgColour petal = white ? DgRgb(1, 1, 1) : kPetal[i % 4];
        DgColour heart = white ? DgRgb(0.98f, 0.85f, 0.3f) : DgRgb(1, 0.95f, 0.6f);
        // The petal count cycles through 5, 6 and 7, and the turn is up to half a circle. The
        // heart comes next because it covers the petals' inner ends.
        b.Petals(x, y, r, 5 + i % 3, 0.3f, Hash2(i, 4, seed) * DG_PI, petal);
        b.Disc(x, y, r * 0.22f, heart);
    }
}

// The case numbers follow the order of kBackNames, so a design and its name must be moved
// together. An index outside 0 to 18 falls to the last design.
DgImage MakeBack(int index)
{
    Back b;
    const float cx = W / 2;
    switch (index)
    {
        case 0: // Indo Black
            Batik(b, DgRgb(0.05f, 0.04f, 0.04f), DgRgb(0.35f, 0.22f, 0.1f), DgRgb(0.85f, 0.66f, 0.3f));
            break;
        case 1: // Indo Red
            Batik(b, DgRgb(0.5f, 0.06f, 0.05f), DgRgb(0.25f, 0.03f, 0.03f), DgRgb(0.95f, 0.85f, 0.6f));
            break;
        case 2: // Red 1
            LatticeBack(b, DgRgb(0.72f, 0.07f, 0.08f), DgRgb(1, 0.93f, 0.9f), 9, false);
            break;
        case 3: // Red 5
        {
            b.Shade(
                [&](float u, float v)
                {
                    // Dividing by W measures both directions as fractions of the card, so the
                    // rings become ellipses with the card's proportions. At 16 rings per unit,
                    // eight fit between the centre and each edge.
                    float r = std::hypot((u - cx) / W, v - 0.5f);
                    float ring = 0.5f + 0.5f * std::cos(r * 2 * DG_PI * 16);
                    DgColour c = DgMix(DgRgb(0.62f, 0.04f, 0.06f), DgRgb(0.82f, 0.12f, 0.12f), ring);
                    return DgMix(c, DgRgb(1, 0.9f, 0.85f), 0.6f * Band(Lattice(u, v, 6), 0.0015f, b.aa));
                });
            b.Frame(0.055f, 0.007f, DgRgb(1, 0.9f, 0.85f));
            break;
        }
        case 4: // Kestrow: a hovering falcon against an evening sky
        {
            b.Shade(
                [&](float u, float v)
                {
                    DgColour sky =
                        DgMix(DgRgb(0.2f, 0.35f, 0.7f), DgRgb(0.98f, 0.62f, 0.3f), DgSmooth(0.2f, 1.0f, v));
                    return sky;
                });
            b.Disc(cx, 0.7f, 0.14f, DgRgb(1.0f, 0.85f, 0.55f, 0.6f)); // low sun
            DgColour ink = DgRgb(0.22f, 0.13f, 0.1f);
            // Wings spread wide with pointed, swept-back tips.
            for (int side = -1; side <= 1; side += 2)
            {
                // The sign mirrors every x offset, so one outline serves both wings. The wing
                // roots, 0.02 and 0.03 from the centre line, end under the body ellipse that is
                // filled later.
                float sd = static_cast<float>(side);
                DgPath wing = b.Path();
                wing.MoveTo(cx + sd * 0.02f, 0.4f);
                wing.CubicTo(cx + sd * 0.1f, 0.33f, cx + sd * 0.2f, 0.3f, cx + sd * 0.27f, 0.27f);
                wing.CubicTo(cx + sd * 0.23f, 0.33f, cx + sd * 0.21f, 0.37f, cx + sd * 0.2f, 0.4f);
                wing.CubicTo(cx + sd * 0.16f, 0.41f, cx + sd * 0.1f, 0.43f, cx + sd * 0.03f, 0.47f);
                wing.Close();
                b.Fill(wing, ink);
                // Feather tips along the trailing edge.
                for (int f = 0; f < 4; f++)
                {
                    // The four tips step inwards from 0.2 to 0.095 from the centre line, dropping
                    // from 0.4 to about 0.441 to follow the wing's rear edge.
                    float t = f / 4.0f;
                    float x = cx + sd * (0.2f - 0.14f * t), y = 0.4f + 0.055f * t;
                    DgPath tip = b.Path();
                    float tri[6] = {x, y - 0.01f, x + sd * 0.02f, y + 0.012f, x - sd * 0.03f, y};
                    tip.Polygon(tri, 3);
                    b.Fill(tip, ink);
                }
            }
            DgPath body = b.Path();
            body.Ellipse(cx, 0.46f, 0.035f, 0.08f);
            float tail[8] = {cx - 0.02f, 0.52f, cx + 0.02f, 0.52f, cx + 0.045f, 0.62f, cx - 0.045f, 0.62f};
            body.Polygon(tail, 4);
            body.Circle(cx, 0.375f, 0.026f);
            b.Fill(body, ink);
            // The beak spans 0.39 to 0.405 and lies wholly over the body and head shapes, so it
            // shows only because it is filled after them.
            DgPath beak = b.Path();
            float bk[6] = {cx - 0.008f, 0.39f, cx + 0.008f, 0.39f, cx, 0.405f};
            beak.Polygon(bk, 3);
            b.Fill(beak, DgRgb(0.9f, 0.7f, 0.2f));
            b.Disc(cx - 0.01f, 0.37f, 0.004f, DgRgb(1, 0.9f, 0.5f));
            b.Disc(cx + 0.01f, 0.37f, 0.004f, DgRgb(1, 0.9f, 0.5f));
            b.Frame(0.05f, 0.012f, DgRgb(0.15f, 0.1f, 0.12f));
            break;
        }
        case 5: // Polish: a paper-cut rosette
        {
            b.Shade([&](float u, float v) { return DgRgb(0.98f, 0.94f, 0.84f); });
            // The petal rings go from the largest to the smallest, reaching about 0.315, 0.21 and
            // 0.116, so that each smaller one stays visible on top.
            b.Petals(cx, 0.5f, 0.3f, 12, 0.12f, 0, DgRgb(0.8f, 0.1f, 0.12f));
            b.Petals(cx, 0.5f, 0.2f, 8, 0.18f, 0.2f, DgRgb(0.1f, 0.5f, 0.2f));
            b.Petals(cx, 0.5f, 0.11f, 6, 0.25f, 0, DgRgb(0.95f, 0.7f, 0.1f));
            b.Disc(cx, 0.5f, 0.03f, DgRgb(0.2f, 0.3f, 0.7f));
            for (float y : {0.15f, 0.85f})
            {
                for (float x : {0.17f, W - 0.17f})
                {
                    b.Petals(x, y, 0.08f, 6, 0.25f, 0, DgRgb(0.8f, 0.1f, 0.12f));
                    b.Disc(x, y, 0.02f, DgRgb(0.1f, 0.5f, 0.2f));
                }
            }
            b.Frame(0.05f, 0.008f, DgRgb(0.1f, 0.5f, 0.2f));
            break;
        }
        case 6: // Brindlecot: a tartan
            b.Shade(
                [&](float u, float v)
                {
                    // Picks a thread for a position, with seven repeats per card height: 35
                    // percent first colour, 15 percent second, 3 percent a thin bright line and
                    // the rest the fourth. Both directions share it, so the stripes cross as
                    // squares.
                    auto sett = [&](float t)
                    {
                        float f = Fract(t * 7.0f);
                        if (f < 0.35f)
                            return 0;
                        if (f < 0.5f)
                            return 1;
                        if (f < 0.53f)
                            return 2;
                        return 3;
                    };
                    static const DgColour kThreads[4] = {DgRgb(0.08f, 0.2f, 0.45f), DgRgb(0.06f, 0.35f, 0.2f),
                                                         DgRgb(0.95f, 0.85f, 0.3f), DgRgb(0.1f, 0.15f, 0.3f)};
                    DgColour a = kThreads[sett(u)], c = kThreads[sett(v)];
                    // Twill: alternate which thread shows along diagonals.
                    float twill = Fract((u + v) * 300.0f) < 0.5f ? 0.4f : 0.6f;
                    return DgMix(a, c, twill);
                });
            b.Frame(0.05f, 0.008f, DgRgb(0.95f, 0.85f, 0.3f));
            break;
        case 7: // Blue
            LatticeBack(b, DgRgb(0.1f, 0.22f, 0.62f), DgRgb(0.92f, 0.95f, 1.0f), 8, true);
            break;
        case 8: // Hedgehog
        {
            b.Shade([&](float u, float v)
                    { return DgMix(DgRgb(0.55f, 0.78f, 0.4f), DgRgb(0.25f, 0.5f, 0.2f), v); });
            DgPath spikes = b.Path();
            for (int i = 0; i < 19; i++)
            {
                // The angles run from 189 to 351 degrees in steps of 9. As y grows downwards, the
                // negative sine puts the fan above the body.
                float a = DG_PI * (1.05f + 0.9f * i / 18.0f);
                float bx = cx + 0.02f + 0.2f * std::cos(a), by = 0.56f + 0.15f * std::sin(a);
                float tx = cx + 0.02f + 0.29f * std::cos(a), ty = 0.56f + 0.23f * std::sin(a);
                // A vector at right angles to the spike, 0.03 long, gives the two base corners.
                // The base of 0.06 is wider than the gap between spikes, so neighbours overlap
                // into a solid coat.
                float nx = -std::sin(a) * 0.03f, ny = std::cos(a) * 0.03f;
                float tri[6] = {bx - nx, by - ny, tx, ty, bx + nx, by + ny};
                spikes.Polygon(tri, 3);
            }
            b.Fill(spikes, DgRgb(0.3f, 0.2f, 0.12f));
            DgPath body = b.Path();
            body.Ellipse(cx + 0.02f, 0.57f, 0.22f, 0.15f);
            b.Fill(body, DgRgb(0.45f, 0.32f, 0.2f));
            DgPath face = b.Path();
            face.MoveTo(cx - 0.12f, 0.52f);
            face.CubicTo(cx - 0.2f, 0.55f, cx - 0.25f, 0.6f, cx - 0.27f, 0.64f);
            face.CubicTo(cx - 0.2f, 0.68f, cx - 0.12f, 0.68f, cx - 0.08f, 0.66f);
            face.Close();
            b.Fill(face, DgRgb(0.85f, 0.72f, 0.55f));
            // The nose sits on the point where the two curves of the face meet.
            b.Disc(cx - 0.27f, 0.64f, 0.015f, DgRgb(0.1f, 0.08f, 0.08f));
            b.Disc(cx - 0.17f, 0.59f, 0.012f, DgRgb(0.1f, 0.08f, 0.08f));
            b.Frame(0.05f, 0.01f, DgRgb(0.2f, 0.35f, 0.15f));
            break;
        }
        case 9: // Skeleton: skull and crossed bones
        {
            b.Shade(
                [&](float u, float v)
                {
                    return DgMix(DgRgb(0.12f, 0.12f, 0.14f), DgRgb(0.02f, 0.02f, 0.03f),
                                 std::hypot(u - cx, v - 0.5f) * 1.6f);
                });
            DgColour bone = DgRgb(0.93f, 0.91f, 0.84f);
            for (int s = -1; s <= 1; s += 2)
            {
                DgPath p = b.Path();
                float line[4] = {cx - 0.22f, 0.5f - s * 0.18f, cx + 0.22f, 0.5f + s * 0.18f + 0.1f};
                p.StrokePolyline(line, 2, 0.04f, false);
                for (int e = 0; e < 2; e++)
                {
                    float ex = line[2 * e], ey = line[2 * e + 1];
                    p.Circle(ex - 0.02f, ey - 0.015f, 0.03f);
                    p.Circle(ex + 0.02f, ey + 0.015f, 0.03f);
                }
                b.Fill(p, bone);
            }
            DgPath skull = b.Path();
            skull.Ellipse(cx, 0.45f, 0.15f, 0.14f);
            // The jaw begins at 0.5, above the skull ellipse's lower end at 0.59, so the two
            // shapes merge into one outline.
            skull.RoundRect(cx - 0.08f, 0.5f, 0.16f, 0.11f, 0.03f, 0.03f);
            b.Fill(skull, bone);
            DgColour dark = DgRgb(0.08f, 0.08f, 0.1f);
            b.Disc(cx - 0.06f, 0.46f, 0.04f, dark);
            b.Disc(cx + 0.06f, 0.46f, 0.04f, dark);
            DgPath nose = b.Path();
            float tri[6] = {cx, 0.51f, cx - 0.02f, 0.55f, cx + 0.02f, 0.55f};
            nose.Polygon(tri, 3);
            b.Fill(nose, dark);
            // Five strokes 0.028 apart reach 0.056 either side of the middle, inside the jaw's
            // half width of 0.08, and end on its lower edge at 0.61.
            for (int i = -2; i <= 2; i++)
            {
                DgPath t = b.Path();
                float tooth[4] = {cx + i * 0.028f, 0.575f, cx + i * 0.028f, 0.61f};
                t.StrokePolyline(tooth, 2, 0.006f, false);
                b.Fill(t, dark);
            }
            b.Frame(0.05f, 0.006f, bone);
            break;
        }
        case 10: // Bananas
        {
            b.Shade([&](float u, float v) { return DgRgb(0.1f, 0.5f, 0.55f); });
            for (int row = 0; row < 7; row++)
            {
                for (int col = 0; col < 4; col++)
                {
                    // Odd rows shift by half a step. The columns run from 0 to 0.86 W in even rows
                    // and 0.14 W to W in odd ones, so the fruit is cut by the card's sides and the
                    // pattern seems to carry on.
                    float x = (col + (row % 2) * 0.5f) * W / 3.5f, y = 0.07f + row * 0.145f;
                    DgPath p;
                    float turn = (row + col) % 2 ? 0.5f : -0.4f;
                    p.transform = DgMatrix::Translate(-x, -y)
                                      .Then(DgMatrix::Rotate(turn))
                                      .Then(DgMatrix::Translate(x, y))
                                      .Then(b.m);
                    p.MoveTo(x - 0.08f, y - 0.02f);
                    p.CubicTo(x - 0.04f, y + 0.05f, x + 0.05f, y + 0.05f, x + 0.09f, y - 0.03f);
                    // The way back to the start uses a shallower curve than the way out, and the
                    // gap between the two makes the crescent.
                    p.CubicTo(x + 0.04f, y + 0.015f, x - 0.04f, y + 0.015f, x - 0.08f, y - 0.02f);
                    p.Close();
                    b.Fill(p, DgRgb(0.98f, 0.85f, 0.2f));
                    DgPath tip;
                    // Sharing the fruit's transform lets the caps use its untilted end points and
                    // still land on the turned ends.
                    tip.transform = p.transform;
                    tip.Circle(x - 0.08f, y - 0.02f, 0.008f);
                    tip.Circle(x + 0.09f, y - 0.03f, 0.008f);
                    b.Fill(tip, DgRgb(0.35f, 0.25f, 0.1f));
                }
            }
            b.Frame(0.05f, 0.008f, DgRgb(0.98f, 0.85f, 0.2f));
            break;
        }
        case 11: // Gold Petals
        {
            b.Shade(
                [&](float u, float v)
                {
                    return DgMix(DgRgb(0.42f, 0.05f, 0.08f), DgRgb(0.25f, 0.02f, 0.05f),
                                 std::hypot(u - cx, v - 0.5f) * 1.5f);
                });
            for (int row = 0; row < 5; row++)
            {
                for (int col = 0; col < 3; col++)
                {
                    float x = (col + 0.5f + (row % 2 ? 0.5f : 0)) * W / 3, y = 0.1f + row * 0.2f;
                    b.Petals(x, y, 0.09f, 8, 0.2f, row * 0.2f, DgRgb(0.92f, 0.72f, 0.25f));
                    b.Disc(x, y, 0.02f, DgRgb(0.98f, 0.9f, 0.55f));
                }
            }
            b.Frame(0.05f, 0.008f, DgRgb(0.92f, 0.72f, 0.25f));
            break;
        }
        case 12: // Fennick: a desert fox
        {
            b.Shade([&](float u, float v)
                    { return DgMix(DgRgb(0.98f, 0.86f, 0.6f), DgRgb(0.9f, 0.65f, 0.35f), v); });
            DgColour fur = DgRgb(0.88f, 0.6f, 0.3f), light = DgRgb(0.99f, 0.94f, 0.85f),
                     dark = DgRgb(0.2f, 0.12f, 0.08f);
            // The ears go first so that the head, filled afterwards, covers their inner corners.
            for (int s = -1; s <= 1; s += 2)
            {
                DgPath ear = b.Path();
                float e[6] = {cx + s * 0.05f, 0.45f, cx + s * 0.26f, 0.18f, cx + s * 0.2f, 0.5f};
                ear.Polygon(e, 3);
                b.Fill(ear, fur);
                DgPath inner = b.Path();
                float i[6] = {cx + s * 0.09f, 0.45f, cx + s * 0.23f, 0.24f, cx + s * 0.18f, 0.47f};
                inner.Polygon(i, 3);
                b.Fill(inner, DgRgb(0.98f, 0.78f, 0.7f));
            }
            DgPath head = b.Path();
            head.MoveTo(cx - 0.17f, 0.47f);
            head.CubicTo(cx - 0.15f, 0.6f, cx - 0.05f, 0.68f, cx, 0.72f);
            head.CubicTo(cx + 0.05f, 0.68f, cx + 0.15f, 0.6f, cx + 0.17f, 0.47f);
            head.CubicTo(cx + 0.1f, 0.4f, cx - 0.1f, 0.4f, cx - 0.17f, 0.47f);
            head.Close();
            b.Fill(head, fur);
            DgPath muzzle = b.Path();
            muzzle.Ellipse(cx, 0.63f, 0.07f, 0.07f);
            b.Fill(muzzle, light);
            b.Disc(cx - 0.07f, 0.53f, 0.017f, dark);
            b.Disc(cx + 0.07f, 0.53f, 0.017f, dark);
            b.Disc(cx, 0.7f, 0.02f, dark);
            b.Frame(0.05f, 0.01f, DgRgb(0.6f, 0.35f, 0.15f));
            break;
        }
        case 13: // Space: stars and a ringed planet
        {
            b.Shade(
                [&](float u, float v)
                {
                    float neb =
                        0.5f + 0.5f * std::sin(u * 9.0f + std::sin(v * 7.0f) * 2.0f) * std::cos(v * 5.0f);
                    DgColour c = DgMix(DgRgb(0.02f, 0.02f, 0.08f), DgRgb(0.3f, 0.1f, 0.4f), neb * 0.6f);
                    // Splits the sky into cells 1/140 wide, with at most one star each. Only cells
                    // whose hash exceeds 0.93 get one, about 7 percent; seeds 14 and 15 then place
                    // it within the cell.
                    int gx = static_cast<int>(u * 140), gy = static_cast<int>(v * 140);
                    float h = Hash2(gx, gy, 13);
                    if (h > 0.93f)
                    {
                        float sx = (gx + Hash2(gx, gy, 14)) / 140.0f, sy = (gy + Hash2(gx, gy, 15)) / 140.0f;
                        float d = std::hypot(u - sx, v - sy);
                        // Brighter draws make larger stars: the radius grows from 0.0015 at the
                        // threshold to about 0.0035 when h is 1, just under half a cell.
                        float star = 1.0f - DgSmooth(0.0f, 0.0015f + 0.002f * (h - 0.93f) * 14, d);
                        c = DgMix(c, DgRgb(1, 1, 0.95f), star);
                    }
                    return c;
                });
            // The whole ring is drawn first, and the planet then hides its middle. Only the ends
            // stay visible until the front band is added.
            DgPath ringBack = b.Path();
            ringBack.transform = DgMatrix::Translate(-cx, -0.5f)
                                     .Then(DgMatrix::Rotate(-0.35f))
                                     .Then(DgMatrix::Translate(cx, 0.5f))
                                     .Then(b.m);
            ringBack.Ellipse(cx, 0.5f, 0.3f, 0.07f);
            ringBack.Ellipse(cx, 0.5f, 0.24f, 0.05f, true);
            b.Fill(ringBack, DgRgb(0.85f, 0.75f, 0.55f, 0.85f));
            DgPath planet = b.Path();
            planet.Circle(cx, 0.5f, 0.16f);
            DgFillShader(b.img, planet,
                         [&](float x, float y)
                         {
                             float u = x / DG_BACK * W, v = y / DG_BACK;
                             float band = 0.5f + 0.5f * std::sin((v - u * 0.35f) * 60.0f);
                             DgColour c = DgMix(DgRgb(0.85f, 0.55f, 0.3f), DgRgb(0.95f, 0.8f, 0.55f), band);
                             // The shadow deepens towards the lower right, as if lit from the
                             // upper left. On the planet's rim the sum reaches about 0.226, just
                             // short of the ramp's end at 0.25.
                             float shade = DgSmooth(-0.1f, 0.25f, (u - cx) + (v - 0.5f));
                             return DgMix(c, DgRgb(0.15f, 0.05f, 0.1f), shade * 0.7f);
                         });
            // The front half of the ring passes over the planet.
            DgPath ringFront = b.Path();
            // The same tilt, and end points at 0.3 and 0.24 that match the radii of the full ring,
            // make the front band join it at both sides.
            ringFront.transform = ringBack.transform;
            ringFront.MoveTo(cx - 0.3f, 0.5f);
            ringFront.CubicTo(cx - 0.3f, 0.55f, cx + 0.3f, 0.55f, cx + 0.3f, 0.5f);
            ringFront.LineTo(cx + 0.24f, 0.5f);
            ringFront.CubicTo(cx + 0.24f, 0.535f, cx - 0.24f, 0.535f, cx - 0.24f, 0.5f);
            ringFront.Close();
            b.Fill(ringFront, DgRgb(0.9f, 0.8f, 0.6f, 0.9f));
            b.Frame(0.05f, 0.005f, DgRgb(0.7f, 0.7f, 0.9f));
            break;
        }
        case 14: // Classic: scrolls on green with a double gold frame
        {
            DgColour gold = DgRgb(0.88f, 0.72f, 0.35f);
            b.Shade(
                [&](float u, float v)
                {
                    // Lines appear where the sine crosses zero, about 0.052 apart in u, and the
                    // inner sine bends them into scrolls. Band therefore works here in sine units:
                    // its 0.08 is only about 0.0013 of the card at a crossing.
                    float wave = std::sin(u * 60.0f + std::sin(v * 40.0f) * 1.5f);
                    float wave2 = std::sin(v * 70.0f + std::sin(u * 50.0f) * 1.5f);
                    DgColour c = DgRgb(0.05f, 0.3f, 0.18f);
                    c = DgMix(c, gold, 0.5f * Band(wave, 0.08f, 0.05f));
                    return DgMix(c, gold, 0.3f * Band(wave2, 0.06f, 0.05f));
                });
            b.Frame(0.05f, 0.012f, gold);
            b.Frame(0.075f, 0.004f, gold);
            b.Disc(cx, 0.5f, 0.12f, DgRgb(0.05f, 0.3f, 0.18f));
            b.Ring(cx, 0.5f, 0.12f, 0.01f, gold);
            for (int s = 0; s < 4; s++)
            {
                float a = s * DG_PI / 2;
                // The extra 45 degrees puts the four suits on the diagonals, 0.06 from the centre
                // and inside the ring at 0.12.
                b.Suit(s, cx + 0.06f * std::cos(a + DG_PI / 4), 0.5f + 0.06f * std::sin(a + DG_PI / 4), 0.05f,
                       gold);
            }
            break;
        }
        case 15: // Quillfen: a quill on navy
        {
            DgColour gold = DgRgb(0.9f, 0.75f, 0.4f);
            b.Shade(
                [&](float u, float v)
                {
                    return DgMix(DgRgb(0.08f, 0.12f, 0.3f), DgRgb(0.03f, 0.05f, 0.15f),
                                 std::hypot(u - cx, v - 0.5f) * 1.7f);
                });
            DgPath quill;
            quill.transform = DgMatrix::Translate(-cx, -0.5f)
                                  .Then(DgMatrix::Rotate(0.5f))
                                  .Then(DgMatrix::Translate(cx, 0.5f))
                                  .Then(b.m);
            quill.MoveTo(cx, 0.2f);
            quill.CubicTo(cx + 0.1f, 0.3f, cx + 0.09f, 0.55f, cx + 0.01f, 0.72f);
            quill.LineTo(cx - 0.01f, 0.72f);
            quill.CubicTo(cx - 0.07f, 0.55f, cx - 0.08f, 0.3f, cx, 0.2f);
            quill.Close();
            b.Fill(quill, DgRgb(0.95f, 0.93f, 0.88f));
            DgPath shaft;
            // The shaft and barbs borrow the feather's transform, so they can be laid out upright
            // and tilt together with it.
            shaft.transform = quill.transform;
            // The shaft runs on to 0.82 while the feather ends at 0.72, which leaves a bare
            // writing end.
            float line[4] = {cx, 0.24f, cx, 0.82f};
            shaft.StrokePolyline(line, 2, 0.008f, false);
            b.Fill(shaft, gold);
            for (int i = 0; i < 9; i++)
            {
                DgPath barb;
                barb.transform = quill.transform;
                float y = 0.3f + i * 0.045f;
                float l[6] = {cx - 0.05f, y + 0.03f, cx, y, cx + 0.06f, y + 0.03f};
                barb.StrokePolyline(l, 3, 0.003f, false);
                b.Fill(barb, DgRgb(0.75f, 0.72f, 0.68f));
            }
            b.Frame(0.05f, 0.01f, gold);
            b.Frame(0.07f, 0.003f, gold);
            break;
        }
        case 16: // Flowers
            Scatter(b, DgRgb(0.55f, 0.8f, 0.45f), 16, false);
            b.Frame(0.05f, 0.008f, DgRgb(0.98f, 0.95f, 0.8f));
            break;
        case 17: // White Flowers
            Scatter(b, DgRgb(0.2f, 0.4f, 0.8f), 17, true);
            b.Frame(0.05f, 0.008f, DgRgb(1, 1, 1));
            break;
        case 18: // Red Squares
            Checks(b, DgRgb(0.78f, 0.1f, 0.1f), DgRgb(0.5f, 0.04f, 0.06f), 10);
            break;
        default: // Blue Squares
            Checks(b, DgRgb(0.2f, 0.4f, 0.85f), DgRgb(0.08f, 0.18f, 0.5f), 10);
            break;
    }
    // Since img is a member and not a local variable, a plain return would copy the whole picture;
    // the move lets the caller take it over.
    return std::move(b.img);
}

} // namespace

// Each name serves both as the job's name and as the file name, and its position selects the
// design in MakeBack.
static const char *const kBackNames[20] = {
    "Back Indo Black", "Back Indo Red",    "Back Red 1",         "Back Red 5",       "Back Kestrow",
    "Back Polish",     "Back Brindlecot",  "Back Blue",          "Back Hedgehog",    "Back Skeleton",
    "Back Bananas",    "Back Gold Petals", "Back Fennick",       "Back Space",       "Back Classic",
    "Back Quillfen",   "Back Flowers",     "Back White Flowers", "Back Red Squares", "Back Blue Squares"};

static bool DgBackFile(const DgContext &ctx, int index)
{
    return DgWriteJpeg(ctx.out + "/CardBacks/" + kBackNames[index] + ".jpg", MakeBack(index), 92);
}

// The white margin of the card and a faint sheen, over every generated back.
static bool DgOverlay(const DgContext &ctx)
{
    DgImage img(DG_BACK, DG_BACK);
    DgMatrix m = DgMatrix::BoxToRect(W, 1, 0, 0, DG_BACK, DG_BACK);
    DgPath sheen;
    sheen.transform = m;
    // The same rounded rectangle appears three times here, as the sheen, the hole in the margin
    // and the outside of the edge line. The three must change together or gaps and overlaps
    // appear.
    sheen.RoundRect(0.035f, 0.035f, W - 0.07f, 0.93f, 0.03f, 0.03f);
    DgFillShader(img, sheen,
                 [&](float x, float y)
                 {
                     float u = x / DG_BACK * W, v = y / DG_BACK;
                     // The sheen is strongest at the top left and fades along a diagonal, ending
                     // where the weighted sum reaches 1, for example a third across at the bottom.
                     // Its alpha stays at or below 0.1.
                     float t = DgSmooth(0.0f, 1.0f, 1.0f - (u / W * 0.6f + v * 0.8f));
                     return DgRgb(1, 1, 1, 0.1f * t);
                 });
    DgPath margin;
    margin.transform = m;
    margin.Rect(0, 0, W, 1);
    margin.RoundRect(0.035f, 0.035f, W - 0.07f, 0.93f, 0.03f, 0.03f, true);
    DgFill(img, margin, DgRgb(1, 1, 1));
    DgPath edge;
    edge.transform = m;
    edge.RoundRect(0.035f, 0.035f, W - 0.07f, 0.93f, 0.03f, 0.03f);
    edge.RoundRect(0.039f, 0.039f, W - 0.078f, 0.922f, 0.027f, 0.027f, true);
    DgFill(img, edge, DgRgb(0, 0, 0, 0.18f));
    // PNG keeps the alpha channel, which the overlay needs to let the back show through; the backs
    // themselves can be JPEG.
    return DgWritePng(ctx.out + "/CardBacks/Back Overlay.png", img);
}

// Deck sides: the edges of the stacked cards, light lines on the side's colour. The model
// wraps the picture round the stack's walls with v running down the height.
static bool DgSides(const DgContext &ctx)
{
    struct Side
    {
        const char *name;
        DgColour colour;
        float lines;
    };
    static const Side kSides[] = {{"Side Dark Gray", DgRgb(0.3f, 0.3f, 0.32f), 26},
                                  {"Side Dark Gray 2", DgRgb(0.38f, 0.38f, 0.4f), 40},
                                  {"Side Dark Red", DgRgb(0.45f, 0.08f, 0.08f), 26},
                                  {"Side Dark Blue 2", DgRgb(0.1f, 0.16f, 0.42f), 40}};
    for (auto &s : kSides)
    {
        DgImage img(DG_SIDE, DG_SIDE);
        DgPaint(img,
                [&](float x, float y)
                {
                    float v = y / DG_SIDE;
                    // The line counts are whole numbers, so the cosine peaks at both the top and
                    // the bottom and the pattern meets itself. With 26 lines each takes about 20
                    // pixel rows, with 40 about 13.
                    float edge = 0.5f + 0.5f * std::cos(v * 2 * DG_PI * s.lines);
                    // The integer division gives eight neighbouring pixels in a row the same
                    // value, so the grain forms short horizontal dashes like paper edges.
                    float grain = 0.04f * Hash2(static_cast<int>(x) / 8, static_cast<int>(y), 5);
                    DgColour light = DgMix(s.colour, DgRgb(0.96f, 0.95f, 0.92f), 0.8f);
                    // The light colour is already 80 percent of the way to near white, so the
                    // result swings between 20 and 80 percent. Even the darkest channel, 0.08,
                    // rises to about 0.25, which leaves room to subtract the grain.
                    DgColour c = DgMix(s.colour, light, 0.25f + 0.75f * edge);
                    return DgRgb(c.r - grain, c.g - grain, c.b - grain);
                });
        // Stops at the first failed write: pictures already written stay on disk, and the
        // remaining ones are not tried.
        if (!DgWritePng(ctx.out + "/CardBacks/" + s.name + ".png", img))
        {
            return false;
        }
    }
    return true;
}

void DgAddBackJobs(std::vector<DgJob> &jobs)
{
    for (int i = 0; i < 20; i++)
    {
        // The index is captured by value because the job outlives the loop variable.
        jobs.push_back({kBackNames[i], [i](const DgContext &c) { return DgBackFile(c, i); }});
    }
    jobs.push_back({"back overlay", DgOverlay});
    jobs.push_back({"deck sides", DgSides});
}
