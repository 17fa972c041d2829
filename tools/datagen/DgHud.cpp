// The picture of the in-game HUD: the score background that every HUD box (game time, score,
// time of day, the menu button) is stretched over. Beside it the main menu's "new" badge
// (0134.dat), whose texture is the settings module's picture "Misc.png" (0135.dat).

#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

#include <cmath>
#include <vector>

// A dark lacquered plate with a thin brass rim and a soft sheen along its top, opaque to the
// edges (the box is drawn whole, its transparency comes from the player's HUD option).
static bool DgScoreBackground(const DgContext &ctx)
{
    const int w = 192, h = 64;
    DgImage img(w, h);
    img.clear_colour = DgRgb(0, 0, 0);
    const DgColour top = DgRgb(0.13f, 0.16f, 0.14f), bottom = DgRgb(0.04f, 0.05f, 0.045f);
    // The rim is bright and wide enough to stay a clear line when the box is drawn 60 x 20 on a
    // small window; the plate stays dark, so that the HUD's warm text keeps its contrast.
    const DgColour rim = DgRgb(0.92f, 0.76f, 0.40f), rim_dark = DgRgb(0.55f, 0.41f, 0.18f);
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
                if (edge < 5.0f)
                    c = DgMix(rim, rim_dark, v);
                else if (edge < 8.0f)
                    c = DgMix(c, rim_dark, 0.6f);
                return c;
            });
    return DgWritePng(ctx.out + "/Main/0152.dat", img);
}

// The badge's description: the texture shown still over the draw area the menu gives it.
static const char kBadgeDescription[] = R"({
  "Draw Area": [0, 0, 40, 30],
  "Textures": [{"Path": "Data/Main", "Filename": "Misc.png"}],
  "Sets": [{"Name": "New", "Stages": [{"TexNum": 0, "Locks": [0, 0, 0, 0, 0], "Main Area": [0, 0, 1, 1],
    "Trans Type": 0, "Trans Speeds": [0, 0], "Trans End Area": [0, 0, 1, 1], "RotFlags": [0, 0, 0, 0, 0],
    "RotValues": [0, 0, 0, 0], "Show": 1, "Alpha Level": 1, "Alpha Blend Type": 0, "Alpha Times": [0, 0, 0, 0],
    "Alpha Throb On": 0, "Alpha Throb Min Level": 1, "Alpha Throb Speed": 0, "Alpha Throb Mult": 1,
    "TC Default": 1, "TC TC": [0, 0, 1, 1], "TC Tile": [1, 1], "TC Move": 0, "TC Speed": [0, 0]}]}]
}
)";

// The "new" badge: a red rosette with a gold rim and a soft shadow, "NEW" in white bold capitals
// across it, on transparency. 4 : 3 like the 40 x 30 area it is drawn in.
static bool DgNewBadge(const DgContext &ctx)
{
    DgFont sans;
    if (!DgOpenFont(ctx, sans, "DejaVuSans-Bold.ttf"))
        return false;
    const int w = 128, h = 96;
    const float cx = w / 2.0f, cy = h / 2.0f - 2;
    const int points = 14;
    auto rosette = [&](float outer_x, float outer_y, float inner, float dx, float dy)
    {
        std::vector<float> xy;
        for (int i = 0; i < points * 2; i++)
        {
            const float a = 3.14159265f * i / points;
            const float r = i % 2 ? inner : 1.0f;
            xy.push_back(cx + dx + std::cos(a) * outer_x * r);
            xy.push_back(cy + dy + std::sin(a) * outer_y * r);
        }
        DgPath p;
        p.Polygon(xy.data(), points * 2);
        return p;
    };
    DgImage img(w, h);
    img.clear_colour = DgRgb(0, 0, 0);
    DgImage shadow(w, h);
    DgFill(shadow, rosette(58, 42, 0.86f, 2, 4), DgRgb(0, 0, 0, 0.55f));
    DgBlur(shadow, 3.0f);
    DgComposite(img, shadow, 0, 0);
    DgFill(img, rosette(58, 42, 0.86f, 0, 0), DgRgb(0.95f, 0.78f, 0.30f));
    DgFillShader(img, rosette(53, 38, 0.86f, 0, 0),
                 [&](float, float y)
                 {
                     const float v = (y - (cy - 38)) / 76.0f;
                     return DgMix(DgRgb(0.93f, 0.22f, 0.16f), DgRgb(0.62f, 0.05f, 0.06f), v);
                 });
    DgPath text;
    sans.AddTextFitted(text, "NEW", cx - 38, cy - 14, 76, 28, 2.0f, 0.8f);
    DgImage text_shadow(w, h);
    DgFill(text_shadow, text, DgRgb(0.2f, 0, 0, 0.8f));
    DgBlur(text_shadow, 1.5f);
    DgComposite(img, text_shadow, 1, 2);
    DgFill(img, text, DgRgb(1, 1, 1));
    return DgWriteText(ctx.out + "/Main/0134.dat", kBadgeDescription) && DgWritePng(ctx.out + "/Main/0135.dat", img);
}

void DgAddHudJobs(std::vector<DgJob> &jobs)
{
    jobs.push_back({"HUD score background", DgScoreBackground});
    jobs.push_back({"main menu badge", DgNewBadge});
}
