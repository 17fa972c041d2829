// The picture of the in-game HUD: the score background that every HUD box (game time, score,
// time of day, the menu button) is stretched over.

#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

#include <cmath>

// A dark lacquered plate with a thin brass rim and a soft sheen along its top, opaque to the
// edges (the box is drawn whole, its transparency comes from the player's HUD option).
static bool DgScoreBackground(const DgContext &ctx)
{
    const int w = 192, h = 64;
    DgImage img(w, h);
    img.clear_colour = DgRgb(0, 0, 0);
    const DgColour top = DgRgb(0.13f, 0.16f, 0.14f), bottom = DgRgb(0.04f, 0.05f, 0.045f);
    const DgColour rim = DgRgb(0.66f, 0.52f, 0.26f), rim_dark = DgRgb(0.33f, 0.24f, 0.10f);
    DgPaint(img,
            [&](float x, float y)
            {
                const float v = y / h;
                DgColour c = DgMix(top, bottom, v);
                // The sheen: a faint light band in the upper third.
                const float sheen = std::exp(-std::pow((v - 0.22f) / 0.12f, 2.0f)) * 0.08f;
                c = DgMix(c, DgRgb(1, 1, 1), sheen);
                // The rim: a bright outer line over a darker inner line.
                const float edge = std::fmin(std::fmin(x, w - x), std::fmin(y, h - y));
                if (edge < 3.0f)
                    c = DgMix(rim, rim_dark, v);
                else if (edge < 5.0f)
                    c = DgMix(c, rim_dark, 0.6f);
                return c;
            });
    return DgWritePng(ctx.out + "/Main/0152.dat", img);
}

void DgAddHudJobs(std::vector<DgJob> &jobs)
{
    jobs.push_back({"HUD score background", DgScoreBackground});
}
