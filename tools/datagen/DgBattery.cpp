// The battery gauge's texture (Main/0136.dat, 256 x 256): the pieces the gauge is drawn from. A
// horizontal strip (rows 0.51..0.74) holds the filled body (0..0.25 across), the body's left rim
// (0.244..0.278), the empty body (0.278..0.46) and the terminal cap (0.46..0.5); a vertical strip
// (columns 0.005..0.245) holds the cap (0..0.04), the empty body with its bottom rim
// (0.04..0.244) and the filled body (0.31..0.5). Rims are brushed silver, the empty body smoked
// glass and the charge a lit green.

#include <cmath>

#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

namespace
{
const int kSize = 256;
const DgColour kRimLight = DgRgb(0.93f, 0.94f, 0.96f);
const DgColour kRimDark = DgRgb(0.48f, 0.50f, 0.55f);
const DgColour kGlass = DgRgb(0.10f, 0.12f, 0.14f, 0.55f);
const DgColour kChargeLight = DgRgb(0.62f, 0.96f, 0.42f);
const DgColour kChargeDark = DgRgb(0.10f, 0.52f, 0.12f);

int Px(float t) { return static_cast<int>(std::lround(t * kSize)); }

// A bar shaded across its thickness (t runs 0..1 from one long edge to the other): a highlight
// near the first edge, darker towards the second.
DgColour Shade(const DgColour &light, const DgColour &dark, float t)
{
    const float glow = std::exp(-std::pow((t - 0.28f) / 0.18f, 2.0f));
    return DgMix(DgMix(dark, light, 1.0f - t), light, 0.5f * glow);
}

// The body part of a strip between [a0, a1) along and [b0, b1) across, with rims of the given
// thickness (pixels) on the sides named; horizontal strips run along x.
void Body(DgImage &img, bool horizontal, int a0, int a1, int b0, int b1, int rim, bool rim_start, bool rim_end,
          bool filled)
{
    for (int a = a0; a < a1; a++)
        for (int b = b0; b < b1; b++)
        {
            const int x = horizontal ? a : b, y = horizontal ? b : a;
            const float t = (b - b0 + 0.5f) / (b1 - b0);
            const bool on_rim = b - b0 < rim || b1 - 1 - b < rim || (rim_start && a - a0 < rim) ||
                                (rim_end && a1 - 1 - a < rim);
            DgColour c = on_rim ? Shade(kRimLight, kRimDark, t)
                                : (filled ? Shade(kChargeLight, kChargeDark, t) : kGlass);
            float *p = img.At(x, y);
            p[0] = c.r * c.a;
            p[1] = c.g * c.a;
            p[2] = c.b * c.a;
            p[3] = c.a;
        }
}

// The terminal cap: a short silver knob in the middle of the strip's thickness.
void Cap(DgImage &img, bool horizontal, int a0, int a1, int b0, int b1)
{
    const int inset = (b1 - b0) / 4;
    Body(img, horizontal, a0, a1, b0 + inset, b1 - inset, kSize, false, false, false);
}

bool DgBatteryTexture(const DgContext &ctx)
{
    DgImage img(kSize, kSize);
    img.clear_colour = DgRgb(0, 0, 0);
    const int rim = 3;
    // Horizontal strip.
    const int y0 = Px(0.51f), y1 = Px(0.74f);
    Body(img, true, 0, Px(0.25f), y0, y1, rim, true, false, true);
    Body(img, true, Px(0.244f), Px(0.278f), y0, y1, rim, true, false, false);
    Body(img, true, Px(0.278f), Px(0.46f), y0, y1, rim, false, true, false);
    Cap(img, true, Px(0.46f), Px(0.5f), y0, y1);
    // Vertical strip: the cap on top, the empty body with its bottom rim below it (the rim lies
    // between 0.2 and 0.244, left out when a charge sits under it), the charge lower down.
    const int x0 = Px(0.005f), x1 = Px(0.245f);
    Cap(img, false, 0, Px(0.04f), x0, x1);
    Body(img, false, Px(0.04f), Px(0.244f), x0, x1, rim, true, true, false);
    Body(img, false, Px(0.31f), Px(0.5f), x0, x1, rim, false, true, true);
    return DgWritePng(ctx.out + "/Main/0136.dat", img);
}
} // namespace

void DgAddBatteryJobs(std::vector<DgJob> &jobs) { jobs.push_back({"battery gauge", DgBatteryTexture}); }
