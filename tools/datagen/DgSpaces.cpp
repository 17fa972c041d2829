// Empty card spaces: the space frame, its rank letters and the marks of an empty deck.

#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

#include <cmath>

static constexpr float DG_PI = 3.14159265f;
static constexpr int DG_SPACE_SIZE = 256; // the letters are copied in at (96, 96), 64 x 64
static constexpr int DG_LETTER_CELL = 64;

// The frame: a light rounded outline with a faint glow inside the rim. The middle stays fully
// transparent, so a rank letter copied in there looks the same however it is put on.
static bool DgCardSpace(const DgContext &ctx)
{
    const int n = DG_SPACE_SIZE;
    const float w = DG_CARD_ASPECT;
    DgImage img(n, n);
    DgMatrix m = DgMatrix::BoxToRect(w, 1, 0, 0, n, n);
    DgPath inside;
    inside.transform = m;
    inside.RoundRect(0.012f, 0.012f, w - 0.024f, 0.976f, 0.045f, 0.045f);
    DgFillShader(img, inside,
                 [&](float x, float y)
                 {
                     float u = x / n * w, v = y / n;
                     float edge = std::min(std::min(u, w - u), std::min(v, 1 - v));
                     return DgRgb(1, 1, 1, 0.16f * (1.0f - DgSmooth(0.0f, 0.12f, edge)));
                 });
    DgPath rim;
    rim.transform = m;
    rim.RoundRect(0.006f, 0.006f, w - 0.012f, 0.988f, 0.05f, 0.05f);
    rim.RoundRect(0.02f, 0.02f, w - 0.04f, 0.96f, 0.04f, 0.04f, true);
    DgFill(img, rim, DgRgb(1, 1, 1, 0.62f));
    return DgWritePng(ctx.out + "/Deck/CardSpace.png", img);
}

// Rank letters, 4 x 4 cells of 64 pixels: 2 to 5, 6 to 9, 10 J Q K, then A.
static bool DgLetters(const DgContext &ctx)
{
    DgFont font;
    if (!DgOpenFont(ctx, font, "DejaVuSans-Bold.ttf"))
    {
        return false;
    }
    static const char *const kCells[16] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    const int n = DG_LETTER_CELL * 4;
    DgImage img(n, n);
    for (int i = 0; i < 13; i++)
    {
        int col = i % 4, row = i / 4;
        DgPath p;
        // The cell is stretched over a card like the space itself: design it at card aspect.
        p.transform = DgMatrix::BoxToRect(DG_CARD_ASPECT, 1, col * DG_LETTER_CELL, row * DG_LETTER_CELL,
                                          DG_LETTER_CELL, DG_LETTER_CELL);
        font.AddTextFitted(p, kCells[i], 0.06f, 0.14f, DG_CARD_ASPECT - 0.12f, 0.72f, -60.0f, 0.6f);
        DgFill(img, p, DgRgb(1, 1, 1, 0.7f));
    }
    return DgWritePng(ctx.out + "/Letters/Letters.png", img);
}

static bool DgBlank(const DgContext &ctx)
{
    DgImage img(DG_SPACE_SIZE, DG_SPACE_SIZE);
    return DgWritePng(ctx.out + "/Letters/Blank.png", img);
}

// The empty deck of a game that deals its waste again: a circling arrow.
static bool DgSpecial1(const DgContext &ctx)
{
    const int n = DG_SPACE_SIZE;
    DgImage img(n, n);
    DgPath p;
    p.transform = DgMatrix::BoxToRect(DG_CARD_ASPECT, 1, 0, 0, n, n);
    const float cx = DG_CARD_ASPECT / 2, cy = 0.5f, r = 0.2f;
    std::vector<float> arc;
    const float a0 = -DG_PI * 0.35f, a1 = DG_PI * 1.35f;
    for (int i = 0; i <= 48; i++)
    {
        float a = a0 + (a1 - a0) * i / 48;
        arc.push_back(cx + r * std::cos(a));
        arc.push_back(cy + r * std::sin(a));
    }
    p.StrokePolyline(arc.data(), static_cast<int>(arc.size() / 2), 0.055f, false);
    // Arrow head at the end of the arc, pointing along it.
    float ex = cx + r * std::cos(a1), ey = cy + r * std::sin(a1);
    float tx = -std::sin(a1), ty = std::cos(a1); // tangent
    float nx = std::cos(a1), ny = std::sin(a1);  // outwards
    float head[6] = {ex + tx * 0.09f,
                     ey + ty * 0.09f,
                     ex + nx * 0.075f - tx * 0.01f,
                     ey + ny * 0.075f - ty * 0.01f,
                     ex - nx * 0.075f - tx * 0.01f,
                     ey - ny * 0.075f - ty * 0.01f};
    p.Polygon(head, 3);
    DgFill(img, p, DgRgb(1, 1, 1, 0.55f));
    return DgWritePng(ctx.out + "/Custom/Special1.png", img);
}

// The empty deck of a game that never deals again: a cross.
static bool DgCross(const DgContext &ctx)
{
    const int n = DG_SPACE_SIZE;
    DgImage img(n, n);
    DgPath p;
    p.transform = DgMatrix::BoxToRect(DG_CARD_ASPECT, 1, 0, 0, n, n);
    const float cx = DG_CARD_ASPECT / 2, cy = 0.5f, r = 0.17f;
    float d1[4] = {cx - r, cy - r, cx + r, cy + r};
    float d2[4] = {cx + r, cy - r, cx - r, cy + r};
    p.StrokePolyline(d1, 2, 0.06f, false);
    p.StrokePolyline(d2, 2, 0.06f, false);
    for (float x : {cx - r, cx + r})
    {
        for (float y : {cy - r, cy + r})
        {
            p.Circle(x, y, 0.03f); // round ends
        }
    }
    DgFill(img, p, DgRgb(1, 1, 1, 0.55f));
    return DgWritePng(ctx.out + "/Custom/X.png", img);
}

void DgAddSpaceJobs(std::vector<DgJob> &jobs)
{
    jobs.push_back({"card space", DgCardSpace});
    jobs.push_back({"space letters", DgLetters});
    jobs.push_back({"blank letter", DgBlank});
    jobs.push_back({"empty deck redeal mark", DgSpecial1});
    jobs.push_back({"empty deck cross mark", DgCross});
}
