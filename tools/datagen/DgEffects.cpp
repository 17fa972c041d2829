// The pictures of the game's effects: the sparkle every foundation burst particle is drawn with,
// and the backdrop that scrolls behind the end-of-game celebration.

#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

#include <algorithm>
#include <cmath>

// A soft white glow with a four-pointed star in it, transparent at the edges; the particles
// tint it with their own colours.
static bool DgSparkle(const DgContext &ctx)
{
    const int size = 64;
    DgImage img(size, size);
    DgPaint(img,
            [&](float x, float y)
            {
                const float c = size * 0.5f;
                const float dx = (x - c) / c, dy = (y - c) / c;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float glow = std::exp(-r * r * 9.0f);
                // The star's rays: thin along each axis, fading outwards.
                const float rays = (std::exp(-std::fabs(dy) * 28.0f) + std::exp(-std::fabs(dx) * 28.0f)) *
                                   std::max(0.0f, 1.0f - r);
                const float a = std::min(1.0f, glow + rays * 0.8f);
                return DgRgb(1, 1, 1, a);
            });
    return DgWritePng(ctx.out + "/Main/0153.dat", img);
}

// A seamless pattern of soft interlocking rings in light greys: the celebration colours it at
// its corners and repeats it three times across each quarter of the screen, so it must tile.
static bool DgCelebrationBackdrop(const DgContext &ctx)
{
    const int size = 256;
    DgImage img(size, size);
    const float two_pi = 6.2831853f;
    DgPaint(img,
            [&](float x, float y)
            {
                const float u = x / size * two_pi, v = y / size * two_pi;
                // Whole periods across the picture keep the edges matching.
                const float rings = std::sin(u * 2 + std::sin(v * 2) * 1.5f) * std::cos(v * 2 + std::sin(u) * 1.5f);
                const float ripple = std::sin((u + v) * 4) * 0.25f;
                const float t = 0.55f + 0.3f * rings + 0.15f * ripple;
                const float g = std::clamp(t, 0.0f, 1.0f);
                return DgRgb(g, g, g);
            });
    return DgWritePng(ctx.out + "/Main/0150.dat", img);
}

void DgAddEffectJobs(std::vector<DgJob> &jobs)
{
    jobs.push_back({"foundation sparkle", DgSparkle});
    jobs.push_back({"celebration backdrop", DgCelebrationBackdrop});
}
