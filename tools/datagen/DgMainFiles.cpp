// The numbered pictures and the font of Data/Main.

#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

// The card outline every full-card picture shares, in the card's design space (height 1).
static constexpr float DG_CORNER = 0.045f;

static bool DgCopyFont(const DgContext &ctx)
{
    std::string from = ctx.font_dir + "/DejaVuSans.ttf";
    std::ifstream in(from, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "datagen: cannot read the main font <%s>\n", from.c_str());
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DgWriteFile(ctx.out + "/Main/0100.dat", bytes.data(), bytes.size());
}

// The highlight is drawn with the inverse-colour blend: black leaves the card alone and a
// colour c turns white into 1 - c. A warm tint therefore shows as a cool blue glow, strongest
// along the rim. Outside the card outline it stays black so the table is untouched.
static bool DgHighlight(const DgContext &ctx)
{
    const int n = 256;
    DgImage img(n, n, DgRgb(0, 0, 0, 1));
    img.clear_colour = DgRgb(0, 0, 0);
    DgMatrix m = DgMatrix::BoxToRect(DG_CARD_ASPECT, 1, 0, 0, n, n);
    DgPath card;
    card.transform = m;
    card.RoundRect(0.004f, 0.004f, DG_CARD_ASPECT - 0.008f, 0.992f, DG_CORNER, DG_CORNER);
    const float w = DG_CARD_ASPECT;
    DgFillShader(img, card,
                 [&](float x, float y)
                 {
                     float u = x / n * w, v = y / n;
                     float edge = std::min(std::min(u, w - u), std::min(v, 1 - v));
                     float rim = 1.0f - DgSmooth(0.0f, 0.06f, edge);
                     DgColour centre = DgRgb(0.26f, 0.17f, 0.02f), border = DgRgb(0.62f, 0.42f, 0.04f);
                     return DgMix(centre, border, rim);
                 });
    return DgWritePng(ctx.out + "/Main/0155.dat", img);
}

// A soft dark card silhouette, drawn under every card.
static bool DgShadow(const DgContext &ctx)
{
    const int n = 256;
    DgImage img(n, n);
    img.clear_colour = DgRgb(0, 0, 0);
    DgPath card;
    card.transform = DgMatrix::BoxToRect(DG_CARD_ASPECT, 1, 0, 0, n, n);
    const float in = 0.035f;
    card.RoundRect(in * DG_CARD_ASPECT, in, DG_CARD_ASPECT * (1 - 2 * in), 1 - 2 * in, DG_CORNER * 1.4f,
                   DG_CORNER * 1.4f);
    DgFill(img, card, DgRgb(0, 0, 0, 0.6f));
    DgBlur(img, 6.0f);
    return DgWritePng(ctx.out + "/Main/0157.dat", img);
}

// The panel behind the score and clock line of the table: a dark, half-transparent rounded bar
// with a faint light rim along its top.
static bool DgScoreBackground(const DgContext &ctx)
{
    const int w = 256, h = 64;
    DgImage img(w, h);
    img.clear_colour = DgRgb(0, 0, 0);
    DgPath bar;
    bar.RoundRect(4, 4, w - 8, h - 8, 14, 14);
    DgFillShader(img, bar,
                 [&](float, float y)
                 {
                     float v = y / h;
                     float rim = 1.0f - DgSmooth(0.06f, 0.22f, v);
                     return DgMix(DgRgb(0.02f, 0.05f, 0.04f, 0.62f), DgRgb(0.55f, 0.62f, 0.58f, 0.7f), rim * 0.5f);
                 });
    return DgWritePng(ctx.out + "/Main/0152.dat", img);
}

void DgAddMainJobs(std::vector<DgJob> &jobs)
{
    jobs.push_back({"score background", DgScoreBackground});
    jobs.push_back({"main font", DgCopyFont});
    jobs.push_back({"card highlight", DgHighlight});
    jobs.push_back({"card shadow", DgShadow});
}
