// The platform icon atlas (Common/Platform.png, 256 x 256): 4 x 4 cells of 64 pixels, one icon a
// cell, each a glossy rounded badge in the platform's own colour with its mark in white: this
// build's 'W' is a monitor, every other platform its letter (row 0 M W I P, row 1 A L R S, row 2
// F r B b). Row 3 stays empty. Each badge keeps a margin of 4 pixels inside its cell, more than
// the 0.01 of the picture at which the program's texture coordinates start.

#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

namespace
{
const int kCell = 64;

struct Icon
{
    int column, row;
    DgColour colour;
    const char *mark; // drawn with the font when not null
};

void Badge(DgImage &img, int column, int row, const DgColour &colour)
{
    const float x = column * kCell + 4.0f, y = row * kCell + 4.0f, s = kCell - 8.0f;
    DgPath shadow;
    shadow.RoundRect(x + 1.5f, y + 2.5f, s, s, 11, 11);
    DgFill(img, shadow, DgRgb(0, 0, 0, 0.35f));
    DgPath body;
    body.RoundRect(x, y, s, s, 11, 11);
    const DgColour light = DgMix(colour, DgRgb(1, 1, 1), 0.35f);
    const DgColour dark = DgMix(colour, DgRgb(0, 0, 0), 0.35f);
    DgFillShader(img, body, [&](float, float py) { return DgMix(light, dark, (py - y) / s); });
    DgPath gloss;
    gloss.RoundRect(x + 4, y + 3, s - 8, s * 0.38f, 9, 9);
    DgFill(img, gloss, DgRgb(1, 1, 1, 0.18f));
}

// This build's icon: a monitor whose screen shows a window of four panes.
void Monitor(DgImage &img, int column, int row)
{
    const float x = column * kCell, y = row * kCell;
    const DgColour white = DgRgb(1, 1, 1, 0.95f);
    DgPath frame;
    frame.RoundRect(x + 14, y + 16, 36, 25, 3, 3);
    frame.Rect(x + 17, y + 19, 30, 19, true);
    frame.Rect(x + 29, y + 41, 6, 5);
    frame.RoundRect(x + 22, y + 46, 20, 3, 1.5f, 1.5f);
    DgFill(img, frame, white);
    DgPath panes;
    panes.Rect(x + 22, y + 22, 9, 6);
    panes.Rect(x + 33, y + 22, 9, 6);
    panes.Rect(x + 22, y + 30, 9, 6);
    panes.Rect(x + 33, y + 30, 9, 6);
    DgFill(img, panes, DgRgb(0.75f, 0.9f, 1.0f));
}

bool DgPlatformAtlas(const DgContext &ctx)
{
    DgImage img(256, 256);
    img.clear_colour = DgRgb(0, 0, 0);
    const Icon icons[] = {
        {0, 0, DgRgb(0.55f, 0.57f, 0.62f), "M"}, {1, 0, DgRgb(0.10f, 0.42f, 0.78f), nullptr},
        {2, 0, DgRgb(0.30f, 0.30f, 0.34f), "I"}, {3, 0, DgRgb(0.45f, 0.25f, 0.60f), "P"},
        {0, 1, DgRgb(0.35f, 0.62f, 0.22f), "A"}, {1, 1, DgRgb(0.85f, 0.62f, 0.10f), "L"},
        {2, 1, DgRgb(0.75f, 0.18f, 0.18f), "R"}, {3, 1, DgRgb(0.12f, 0.55f, 0.55f), "S"},
        {0, 2, DgRgb(0.20f, 0.35f, 0.65f), "F"}, {1, 2, DgRgb(0.80f, 0.35f, 0.15f), "r"},
        {2, 2, DgRgb(0.15f, 0.45f, 0.30f), "B"}, {3, 2, DgRgb(0.45f, 0.45f, 0.20f), "b"},
    };
    DgFont font;
    const bool have_font = DgOpenFont(ctx, font, "DejaVuSans-Bold.ttf");
    for (const Icon &icon : icons)
    {
        Badge(img, icon.column, icon.row, icon.colour);
        if (!icon.mark)
        {
            Monitor(img, icon.column, icon.row);
            continue;
        }
        if (!have_font)
            return false;
        DgPath text;
        font.AddTextFitted(text, icon.mark, icon.column * kCell + 18.0f, icon.row * kCell + 17.0f, 28, 30);
        DgFill(img, text, DgRgb(1, 1, 1, 0.95f));
    }
    return DgWritePng(ctx.out + "/Common/Platform.png", img);
}
} // namespace

void DgAddPlatformIconJobs(std::vector<DgJob> &jobs) { jobs.push_back({"platform icons", DgPlatformAtlas}); }
