// The element pictures from which the card-face generator composes every face: card shapes,
// bases, suit and rank sheets, ace pictures, court sheets and the new-deck templates.
//
// Sizes cover what the generator draws at the print size (1024 pixels): suit cells of 512,
// rank cells of 256, court and ace cells of 512 x 1024 for the 502 x 745 they fill. Every
// picture is a power of two on each side, so the texture loader keeps it as it is. Suits and
// ranks are black on clear, because the generator colours them per suit (black becomes the
// suit colour, white stays).

#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

#include <cmath>
#include <string>

// Paints the element pictures of the cards and registers the jobs that write them.
// DgAddElementJobs fills the list; when a job runs, it draws into images of its own, writes them
// under the output folder and returns false if a font or a file fails. The drawing code works in
// design spaces one unit high and as wide as the aspect of the target box, y growing downwards,
// and DgMatrix::BoxToRect maps these onto pixel cells. The four-suit sheets share the layout of
// DgSuitCell, and within a cell later shapes cover earlier ones. Jobs share just constant tables,
// so none needs another to have run.
static constexpr float DG_PI = 3.14159265f;
// Shapes and bases fill a square picture although a card is not square; the stretch to the card
// undoes the distortion.
static constexpr int DG_FACE = 1024;
static constexpr int DG_SUIT_SHEET = 1024;
static constexpr int DG_RANK_SHEET = 1024;
static constexpr int DG_COURT_W = 1024, DG_COURT_H = 2048; // 2 x 2 cells of 512 x 1024
static constexpr int DG_ACE1_W = 512, DG_ACE1_H = 1024;    // a single ace picture

// Visual aspects of the boxes the generator stretches the cells into.
static constexpr float DG_SUIT_CELL_ASPECT = 0.8f;
// A rank cell is 256 pixels square but 0.8 by 1 in design units, so BoxToRect scales by 320 across
// and 256 down. Glyphs therefore look 1.25 times too wide in the sheet and come out right in a box
// of this aspect.
static constexpr float DG_RANK_CELL_ASPECT = 0.8f;
// The factors 0.5 and 0.742 are the default court_w and court_h of DgDeckSettings. If those
// defaults change, this value must be worked out again or the figures will be drawn out of
// proportion.
static constexpr float DG_COURT_CELL_ASPECT = 0.4813f; // 0.5 x 5.8 / (0.742 x 8.12)
static constexpr float DG_ACE1_ASPECT = 0.609f;

// Builds the path from the folder type and the file name: "Suits" and "Type 1 Suits.png" give
// "/Elements/Element Suits/Type 1 Suits.png" below the output folder. The part of the name before
// the type word is what the deck settings store, such as "Ivory" or "Emblem", so a rename here
// needs the same rename in DgStandardDecks or the defaults of DgDeckSettings.
static std::string DgElementPath(const DgContext &ctx, const char *type, const std::string &file)
{
    return ctx.out + "/Elements/Element " + type + "/" + file;
}

// Cell (column, row) of a suit in the 2 x 2 sheets.
static void DgSuitCell(int suit, int &col, int &row)
{
    // Suits 0 to 3 run clockwise from the top left: suit 2 is at column 1, row 1 and suit 3 at
    // column 0, row 1. The index is not checked, so callers must keep it within 0 to 3.
    static const int kCol[4] = {0, 1, 1, 0}, kRow[4] = {0, 0, 1, 1};
    col = kCol[suit];
    row = kRow[suit];
}

// A suit symbol of height h centred on (cx, cy), at its natural width.
static void DgAddSuitAt(DgPath &p, int suit, float cx, float cy, float h)
{
    // Width over height of each symbol, by suit index. DgSuitSheet holds the same four numbers to
    // work out the largest height that fits, so change both tables together.
    static const float kAspect[4] = {0.92f, 0.86f, 0.74f, 0.92f};
    float w = h * kAspect[suit];
    DgAddSuit(p, suit, cx - w / 2, cy - h / 2, w, h);
}

// --- Shapes and bases ---

struct DgShapeKind
{
    const char *name;
    // Corner radius in card heights: 0.045 is about 46 of the 1024 pixel rows. Zero leaves the
    // corners sharp.
    float corner;
};
static const DgShapeKind kShapes[] = {
    {"Normal", 0.045f}, {"Round", 0.085f}, {"Square", 0.014f}, {"Print", 0.0f}};

// Fills the card outline in white over the whole picture. The design space has the aspect of the
// card, so equal radii give corners that are oval in the square picture and circular once it is
// stretched to the card.
static bool DgShape(const DgContext &ctx, const DgShapeKind &s)
{
    {
        DgImage img(DG_FACE, DG_FACE);
        DgPath p;
        p.transform = DgMatrix::BoxToRect(DG_CARD_ASPECT, 1, 0, 0, DG_FACE, DG_FACE);
        p.RoundRect(0, 0, DG_CARD_ASPECT, 1, s.corner, s.corner);
        DgFill(img, p, DgRgb(1, 1, 1));
        if (!DgWritePng(DgElementPath(ctx, "Shapes", std::string(s.name) + " Shape.png"), img))
        {
            return false;
        }
    }
    return true;
}

// Gives a repeatable pseudo-random value from 0 to 1, both ends included, for a pixel. It depends
// on nothing but the coordinates, so the linen grain is the same on each run.
static float DgHash(int x, int y)
{
    // The arithmetic is unsigned on purpose: the products overflow, which is defined wrap-around
    // for unsigned and undefined behaviour for signed integers.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

struct DgBaseKind
{
    const char *file;
    // Selects the case in DgBase; 4 has no case of its own and takes the default branch.
    int kind;
};
static const DgBaseKind kBases[] = {{"Plain Base.png", 0},
                                    {"Ivory Base.png", 1},
                                    {"Linen Base.png", 2},
                                    {"Print Base.png", 3},
                                    {"Print2 Base.png", 4}};

// Computes the base pixel by pixel from a formula chosen by kind. All branches must return the
// same colour type, because the lambda's return type is deduced from them.
static bool DgBase(const DgContext &ctx, const DgBaseKind &b)
{
    const int n = DG_FACE;
    {
        DgImage img(n, n);
        DgPaint(img,
                [&](float x, float y)
                {
                    float v = y / n;
                    switch (b.kind)
                    {
                        case 0: // white paper with a hint of light from the top
                            // Only blue falls, from 1.0 at the top to 0.975 at the bottom, which
                            // warms the white slightly down the card.
                            return DgRgb(1.0f, 1.0f, 1.0f - 0.025f * v);
                        case 1:
                            return DgRgb(1.0f, 0.975f - 0.02f * v, 0.9f - 0.03f * v);
                        case 2:
                        {
                            // Fine woven threads.
                            float t = 0.5f + 0.5f * std::sin(x * 0.9f) * std::sin(y * 0.9f);
                            // The product of sines repeats about every 7 pixels (2 pi / 0.9) in
                            // both directions and moves the grey by 0.02; the hash adds up to
                            // 0.006 of grain so that the weave does not look mechanical.
                            float g = 0.975f + 0.02f * t +
                                      0.006f * DgHash(static_cast<int>(x), static_cast<int>(y));
                            return DgRgb(g, g, g * 0.985f);
                        }
                        case 3:
                            return DgRgb(1, 1, 1);
                        default:
                        {
                            // White with a thin grey cutting line along the edge.
                            float u = x / n * DG_CARD_ASPECT;
                            // Distance to the nearest edge. The line lies where it is between
                            // 0.004 and 0.007 of the card height, which is roughly pixel rows 4 to
                            // 7 at the top.
                            float e = std::min(std::min(u, DG_CARD_ASPECT - u), std::min(v, 1 - v));
                            float line = (e > 0.004f && e < 0.007f) ? 0.55f : 1.0f;
                            return DgRgb(line, line, line);
                        }
                    }
                });
        if (!DgWritePng(DgElementPath(ctx, "Bases", b.file), img))
        {
            return false;
        }
    }
    return true;
}

// --- Suit sheets ---

// Draws the four suit symbols into their cells; `inline_white` adds a thin white line inside
// each symbol for the finer style.
static DgImage DgSuitSheet(bool inline_white, DgColour background)
{
    // The background decides the use: clear for the PNG sheets, opaque white for the JPEG
    // template.
    const int n = DG_SUIT_SHEET, cell = n / 2;
    DgImage img(n, n, background);
    for (int suit = 0; suit < 4; suit++)
    {
        int col, row;
        DgSuitCell(suit, col, row);
        DgMatrix m = DgMatrix::BoxToRect(DG_SUIT_CELL_ASPECT, 1, col * cell, row * cell, cell, cell);
        float cx = DG_SUIT_CELL_ASPECT / 2, cy = 0.5f;
        DgPath p;
        p.transform = m;
        static const float kAspect[4] = {0.92f, 0.86f, 0.74f, 0.92f};
        // The largest symbol that stays within 0.76 of the 0.8 cell width and 0.94 of its height.
        // An aspect of 0.92 gives a height of 0.826, limited by the width; 0.74 would allow 1.027
        // and is cut to 0.94. The margin keeps neighbouring cells from bleeding into each other
        // when the sheet is sampled.
        float h = std::min(0.94f, 0.76f / kAspect[suit]);
        DgAddSuitAt(p, suit, cx, cy, h);
        DgFill(img, p, DgRgb(0, 0, 0));
        if (inline_white)
        {
            // A white line inside the outline: the symbol a little smaller, less a smaller one
            // still. Overlapping parts (the club's leaves) are merged before the cut.
            DgPath outer, inner;
            outer.transform = inner.transform = m;
            // Both copies sit slightly below the centre, the inner one lower, so the line is not
            // equally thick all round. With h = 0.826 it is about 0.024 at the top of the symbol's
            // box and 0.018 at the bottom, or 12 and 9 pixels of a 512-pixel cell.
            DgAddSuitAt(outer, suit, cx, cy + 0.005f, h * 0.87f);
            DgAddSuitAt(inner, suit, cx, cy + 0.008f, h * 0.82f);
            std::vector<float> a = DgCoverage(outer, img.width, img.height);
            std::vector<float> b = DgCoverage(inner, img.width, img.height);
            for (size_t i = 0; i < a.size(); i++)
            {
                // The clamp keeps the coverage from going negative where the inner symbol covers a
                // pixel more than the outer one does.
                a[i] = std::max(0.0f, a[i] - b[i]);
            }
            DgFillCoverage(img, a, DgRgb(1, 1, 1));
        }
    }
    return img;
}

// The two sheets are drawn and written one after the other; if the first write fails, the second
// sheet is not even drawn.
static bool DgSuits(const DgContext &ctx)
{
    return DgWritePng(DgElementPath(ctx, "Suits", "Type 1 Suits.png"),
                      DgSuitSheet(false, DgRgb(1, 1, 1, 0))) &&
           DgWritePng(DgElementPath(ctx, "Suits", "Type 2 Suits.png"), DgSuitSheet(true, DgRgb(1, 1, 1, 0)));
}

// --- Rank sheets ---

// Ranks in their 4 x 4 cells: 2..5, 6..9, 10 J Q K, A.
static DgImage DgRankSheet(const DgFont &font, DgColour background)
{
    static const char *const kRanks[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    const int n = DG_RANK_SHEET, cell = n / 4;
    DgImage img(n, n, background);
    for (int i = 0; i < 13; i++)
    {
        // Cells fill row by row: J, index 9, lands at column 1, row 2, and A, index 12, at column
        // 0, row 3. The last three cells keep the background.
        int col = i % 4, row = i / 4;
        DgPath p;
        p.transform = DgMatrix::BoxToRect(DG_RANK_CELL_ASPECT, 1, col * cell, row * cell, cell, cell);
        // The text box leaves 0.04 free on the left and right and 0.07 above and below, so the two
        // characters of "10" have to fit the same 0.72 width as a single one.
        font.AddTextFitted(p, kRanks[i], 0.04f, 0.07f, DG_RANK_CELL_ASPECT - 0.08f, 0.86f, -90.0f, 0.52f);
        DgFill(img, p, DgRgb(0, 0, 0));
    }
    return img;
}

static bool DgRanks(const DgContext &ctx)
{
    DgFont sans, serif;
    // Both fonts are opened before anything is written, so a missing font leaves neither sheet
    // behind.
    if (!DgOpenFont(ctx, sans, "DejaVuSans-Bold.ttf") || !DgOpenFont(ctx, serif, "DejaVuSerif-Bold.ttf"))
    {
        return false;
    }
    return DgWritePng(DgElementPath(ctx, "Ranks", "Type 1 Ranks.png"),
                      DgRankSheet(sans, DgRgb(1, 1, 1, 0))) &&
           DgWritePng(DgElementPath(ctx, "Ranks", "Type 2 Ranks.png"), DgRankSheet(serif, DgRgb(1, 1, 1, 0)));
}

// --- Court sheets ---

namespace
{

struct CourtColours
{
    DgColour primary, secondary, gold, skin, hair, ink, paper;
};

// Chooses the palette of one figure. Robe and trim start as red and blue or the reverse by suit
// colour; clubs and diamonds then replace the trim, which lets suits of the same colour be told
// apart by their clothes.
CourtColours DgCourtColours(int suit, int kind)
{
    CourtColours c;
    DgColour red = DgRgb(0.78f, 0.1f, 0.12f), blue = DgRgb(0.13f, 0.22f, 0.58f);
    bool redSuit = DgSuitIsRed(suit);
    c.primary = redSuit ? red : blue;
    c.secondary = redSuit ? blue : red;
    // These tests must follow the general assignment above, which would otherwise overwrite their
    // colours.
    if (suit == DG_CLUBS)
    {
        c.secondary = DgRgb(0.12f, 0.45f, 0.22f);
    }
    if (suit == DG_DIAMONDS)
    {
        c.secondary = DgRgb(0.9f, 0.55f, 0.1f);
    }
    c.gold = DgRgb(0.95f, 0.76f, 0.2f);
    c.skin = DgRgb(0.98f, 0.86f, 0.72f);
    static const DgColour kHair[3] = {DgRgb(0.42f, 0.26f, 0.12f), DgRgb(0.88f, 0.68f, 0.22f),
                                      DgRgb(0.86f, 0.86f, 0.9f)};
    // One hair colour per kind: brown for the jack, golden for the queen, pale grey for the king.
    // The kind must be 0 to 2, as it is used as an index without a check.
    c.hair = kHair[kind];
    c.ink = DgRgb(0.08f, 0.07f, 0.1f);
    c.paper = DgRgb(1.0f, 0.98f, 0.93f);
    return c;
}

// A stroke through the design-space points, outlined in the given colour.
void DgLine(DgImage &img, const DgMatrix &m, std::initializer_list<float> xy, float width, const DgColour &c)
{
    DgPath p;
    p.transform = m;
    // The list holds x and y in turn. The division by two gives the number of points and silently
    // drops an odd last value. The width is in design units, like the points.
    std::vector<float> pts(xy);
    p.StrokePolyline(pts.data(), static_cast<int>(pts.size() / 2), width, false);
    DgFill(img, p, c);
}

void DgPoly(DgImage &img, const DgMatrix &m, std::initializer_list<float> xy, const DgColour &c)
{
    DgPath p;
    p.transform = m;
    std::vector<float> pts(xy);
    p.Polygon(pts.data(), static_cast<int>(pts.size() / 2));
    DgFill(img, p, c);
}

void DgDisc(DgImage &img, const DgMatrix &m, float cx, float cy, float rx, float ry, const DgColour &c)
{
    DgPath p;
    p.transform = m;
    p.Ellipse(cx, cy, rx, ry);
    DgFill(img, p, c);
}

// Despite its name this draws no disc: it fills a suit symbol of height h centred on (cx, cy) in a
// flat colour.
void DgSuitDisc(DgImage &img, const DgMatrix &m, int suit, float cx, float cy, float h, const DgColour &c)
{
    DgPath p;
    p.transform = m;
    DgAddSuitAt(p, suit, cx, cy, h);
    DgFill(img, p, c);
}

// The top half of a court figure (design space 0.4813 x 1; this half is y 0 to 0.5).
// kind: 0 jack, 1 queen, 2 king.
void DgCourtHalf(DgImage &img, const DgMatrix &m, int suit, int kind, const CourtColours &c)
{
    const float W = DG_COURT_CELL_ASPECT, cx = W / 2;
    // Long hair of the queen lies behind everything else.
    if (kind == 1)
    {
        DgPath hair;
        hair.transform = m;
        hair.MoveTo(cx - 0.065f, 0.14f);
        hair.CubicTo(cx - 0.1f, 0.22f, cx - 0.095f, 0.3f, cx - 0.09f, 0.36f);
        hair.LineTo(cx + 0.09f, 0.36f);
        hair.CubicTo(cx + 0.095f, 0.3f, cx + 0.1f, 0.22f, cx + 0.065f, 0.14f);
        hair.Close();
        DgFill(img, hair, c.hair);
    }
    // Robe over the shoulders, cut by the middle line.
    {
        DgPath robe;
        robe.transform = m;
        robe.MoveTo(0.035f, 0.5f);
        robe.CubicTo(0.035f, 0.4f, 0.05f, 0.33f, cx - 0.08f, 0.3f);
        robe.LineTo(cx + 0.08f, 0.3f);
        robe.CubicTo(W - 0.05f, 0.33f, W - 0.035f, 0.4f, W - 0.035f, 0.5f);
        robe.Close();
        DgFill(img, robe, c.primary);
        // Vertical stripes of the second colour with gold edges.
        for (float sx : {0.09f, W - 0.13f})
        {
            DgPoly(img, m, {sx, 0.36f, sx + 0.04f, 0.34f, sx + 0.04f, 0.5f, sx, 0.5f}, c.secondary);
            DgLine(img, m, {sx, 0.36f, sx, 0.5f}, 0.005f, c.gold);
            DgLine(img, m, {sx + 0.04f, 0.34f, sx + 0.04f, 0.5f}, 0.005f, c.gold);
        }
        // Collar.
        DgPoly(img, m, {cx - 0.085f, 0.3f, cx, 0.39f, cx + 0.085f, 0.3f}, c.gold);
        DgPoly(img, m, {cx - 0.06f, 0.3f, cx, 0.365f, cx + 0.06f, 0.3f}, c.paper);
        // A chain of gold beads across the chest.
        for (int i = 0; i < 9; i++)
        {
            float t = i / 8.0f;
            float x = cx - 0.13f + 0.26f * t;
            // Since y grows downwards, adding the sine makes the chain sag: the end beads are at
            // 0.43 and the middle one at 0.455.
            float y = 0.43f + 0.025f * std::sin(t * DG_PI);
            DgDisc(img, m, x, y, 0.009f, 0.007f, c.gold);
        }
    }
    // Neck and head.
    DgPoly(img, m, {cx - 0.025f, 0.26f, cx + 0.025f, 0.26f, cx + 0.025f, 0.31f, cx - 0.025f, 0.31f}, c.skin);
    if (kind == 0)
    {
        DgDisc(img, m, cx, 0.16f, 0.07f, 0.055f, c.hair); // short hair under the cap
    }
    // Drawn after the jack's hair, so that only the hair above and beside the face remains
    // visible.
    DgDisc(img, m, cx, 0.2f, 0.058f, 0.075f, c.skin);
    if (kind == 2)
    {
        // Beard and moustache.
        DgPath beard;
        beard.transform = m;
        beard.MoveTo(cx - 0.058f, 0.2f);
        beard.CubicTo(cx - 0.06f, 0.27f, cx - 0.03f, 0.31f, cx, 0.32f);
        beard.CubicTo(cx + 0.03f, 0.31f, cx + 0.06f, 0.27f, cx + 0.058f, 0.2f);
        // The return curve sags to about y = 0.2375 in the middle, which leaves the eyes and nose
        // free and gives the beard the shape of a crescent.
        beard.CubicTo(cx + 0.04f, 0.25f, cx - 0.04f, 0.25f, cx - 0.058f, 0.2f);
        beard.Close();
        DgFill(img, beard, c.hair);
        DgLine(img, m, {cx - 0.03f, 0.24f, cx, 0.232f, cx + 0.03f, 0.24f}, 0.01f, c.hair);
    }
    // Face.
    DgDisc(img, m, cx - 0.022f, 0.195f, 0.008f, 0.006f, c.ink);
    DgDisc(img, m, cx + 0.022f, 0.195f, 0.008f, 0.006f, c.ink);
    DgLine(img, m, {cx - 0.034f, 0.18f, cx - 0.012f, 0.177f}, 0.004f, c.ink);
    DgLine(img, m, {cx + 0.012f, 0.177f, cx + 0.034f, 0.18f}, 0.004f, c.ink);
    DgLine(img, m, {cx, 0.2f, cx - 0.004f, 0.222f, cx + 0.004f, 0.224f}, 0.004f, DgRgb(0.75f, 0.5f, 0.4f));
    // The king gets no mouth: at y = 0.245 it would lie on top of the beard.
    if (kind != 2)
    {
        DgDisc(img, m, cx, 0.245f, 0.016f, 0.006f, DgRgb(0.8f, 0.2f, 0.2f));
    }
    // Head-dress.
    if (kind == 2)
    {
        DgPoly(img, m,
               {cx - 0.07f, 0.135f, cx - 0.075f, 0.05f, cx - 0.035f, 0.09f, cx, 0.035f, cx + 0.035f, 0.09f,
                cx + 0.075f, 0.05f, cx + 0.07f, 0.135f},
               c.gold);
        for (float x : {cx - 0.075f, cx, cx + 0.075f})
        {
            // The exact comparison of floats is sound here because x is a plain copy of cx from
            // the list. The heights repeat the crown's points above, 0.035 in the middle and 0.05
            // at the sides, so each ball sits on a tip; change them together.
            DgDisc(img, m, x, x == cx ? 0.035f : 0.05f, 0.011f, 0.009f, c.gold);
        }
        DgPoly(img, m, {cx - 0.072f, 0.12f, cx + 0.072f, 0.12f, cx + 0.072f, 0.14f, cx - 0.072f, 0.14f},
               c.secondary);
        DgDisc(img, m, cx, 0.13f, 0.012f, 0.008f, DgRgb(0.9f, 0.1f, 0.15f));
        DgDisc(img, m, cx - 0.045f, 0.13f, 0.008f, 0.006f, DgRgb(0.2f, 0.5f, 0.9f));
        DgDisc(img, m, cx + 0.045f, 0.13f, 0.008f, 0.006f, DgRgb(0.2f, 0.5f, 0.9f));
    }
    else if (kind == 1)
    {
        DgPoly(img, m,
               {cx - 0.06f, 0.135f, cx - 0.06f, 0.095f, cx - 0.03f, 0.11f, cx, 0.07f, cx + 0.03f, 0.11f,
                cx + 0.06f, 0.095f, cx + 0.06f, 0.135f},
               c.gold);
        for (float x : {cx - 0.06f, cx, cx + 0.06f})
        {
            // As with the king, the pearl heights 0.07 and 0.095 must follow the tips of the
            // polygon above.
            DgDisc(img, m, x, x == cx ? 0.07f : 0.095f, 0.009f, 0.007f, DgRgb(0.95f, 0.95f, 1.0f));
        }
        DgDisc(img, m, cx, 0.12f, 0.01f, 0.007f, c.secondary);
    }
    else
    {
        // A cap with a feather.
        DgPath cap;
        cap.transform = m;
        cap.MoveTo(cx - 0.08f, 0.15f);
        cap.CubicTo(cx - 0.08f, 0.08f, cx + 0.08f, 0.08f, cx + 0.085f, 0.15f);
        cap.Close();
        DgFill(img, cap, c.secondary);
        DgLine(img, m, {cx - 0.08f, 0.15f, cx + 0.085f, 0.15f}, 0.012f, c.gold);
        DgPath feather;
        feather.transform = m;
        feather.MoveTo(cx + 0.05f, 0.12f);
        feather.CubicTo(cx + 0.09f, 0.05f, cx + 0.16f, 0.04f, cx + 0.19f, 0.02f);
        feather.CubicTo(cx + 0.16f, 0.08f, cx + 0.1f, 0.11f, cx + 0.05f, 0.12f);
        feather.Close();
        DgFill(img, feather, c.gold);
    }
    // What each figure holds: a sceptre (king), a flower (queen), a halberd (jack).
    if (kind == 2)
    {
        DgLine(img, m, {W - 0.075f, 0.49f, W - 0.085f, 0.24f}, 0.012f, c.gold);
        // The symbol spans y 0.185 to 0.245 and so covers the upper end of the rod at 0.24.
        DgSuitDisc(img, m, suit, W - 0.086f, 0.215f, 0.06f, DgSuitColour(suit));
    }
    else if (kind == 1)
    {
        DgLine(img, m, {W - 0.08f, 0.49f, W - 0.09f, 0.3f}, 0.007f, DgRgb(0.15f, 0.5f, 0.2f));
        for (int i = 0; i < 6; i++)
        {
            // Six petals 60 degrees apart on a small ellipse; the gold disc drawn afterwards hides
            // where they meet.
            float a = i * DG_PI / 3;
            DgDisc(img, m, W - 0.09f + 0.022f * std::cos(a), 0.28f + 0.018f * std::sin(a), 0.014f, 0.012f,
                   c.secondary);
        }
        DgDisc(img, m, W - 0.09f, 0.28f, 0.012f, 0.01f, c.gold);
    }
    else
    {
        DgLine(img, m, {W - 0.08f, 0.49f, W - 0.085f, 0.2f}, 0.009f, DgRgb(0.45f, 0.3f, 0.15f));
        DgPoly(img, m, {W - 0.085f, 0.15f, W - 0.07f, 0.2f, W - 0.1f, 0.2f}, DgRgb(0.75f, 0.78f, 0.82f));
        DgPoly(img, m, {W - 0.085f, 0.2f, W - 0.04f, 0.19f, W - 0.05f, 0.24f, W - 0.085f, 0.23f},
               DgRgb(0.75f, 0.78f, 0.82f));
    }
    // The suit on a medallion at the chest.
    DgDisc(img, m, cx + 0.055f, 0.4f, 0.038f, 0.03f, c.gold);
    DgDisc(img, m, cx + 0.055f, 0.4f, 0.031f, 0.024f, c.paper);
    DgSuitDisc(img, m, suit, cx + 0.055f, 0.4f, 0.036f, DgSuitColour(suit));
}

// The emblem style: a crown, tiara or cap over a large suit symbol.
void DgEmblemHalf(DgImage &img, const DgMatrix &m, int suit, int kind, const CourtColours &c)
{
    const float W = DG_COURT_CELL_ASPECT, cx = W / 2;
    DgSuitDisc(img, m, suit, cx, 0.33f, 0.2f, DgSuitColour(suit));
    if (kind == 2)
    {
        DgPoly(img, m,
               {cx - 0.12f, 0.2f, cx - 0.13f, 0.07f, cx - 0.06f, 0.13f, cx, 0.05f, cx + 0.06f, 0.13f,
                cx + 0.13f, 0.07f, cx + 0.12f, 0.2f},
               c.gold);
        DgPoly(img, m, {cx - 0.12f, 0.185f, cx + 0.12f, 0.185f, cx + 0.12f, 0.21f, cx - 0.12f, 0.21f},
               c.primary);
        for (float x : {cx - 0.13f, cx, cx + 0.13f})
        {
            // The balls sit on the crown's tips, at 0.05 in the middle and 0.07 at the sides, as
            // in the polygon above.
            DgDisc(img, m, x, x == cx ? 0.05f : 0.07f, 0.016f, 0.012f, c.gold);
        }
    }
    else if (kind == 1)
    {
        DgPath arc;
        arc.transform = m;
        arc.MoveTo(cx - 0.11f, 0.2f);
        arc.CubicTo(cx - 0.1f, 0.08f, cx + 0.1f, 0.08f, cx + 0.11f, 0.2f);
        arc.CubicTo(cx + 0.06f, 0.16f, cx - 0.06f, 0.16f, cx - 0.11f, 0.2f);
        arc.Close();
        DgFill(img, arc, c.gold);
        for (int i = 0; i < 5; i++)
        {
            // t runs from -1 to 1 in steps of 0.5, so the pearls follow a shallow arch: the middle
            // one is at y = 0.11 and the outer two are at 0.13.
            float t = (i - 2) / 2.0f;
            DgDisc(img, m, cx + t * 0.08f, 0.11f + 0.02f * t * t, 0.014f, 0.011f, DgRgb(0.95f, 0.95f, 1.0f));
        }
    }
    else
    {
        DgPath cap;
        cap.transform = m;
        cap.MoveTo(cx - 0.12f, 0.2f);
        cap.CubicTo(cx - 0.12f, 0.07f, cx + 0.12f, 0.07f, cx + 0.13f, 0.2f);
        cap.Close();
        DgFill(img, cap, c.secondary);
        DgLine(img, m, {cx - 0.12f, 0.2f, cx + 0.13f, 0.2f}, 0.016f, c.gold);
        DgLine(img, m, {cx + 0.06f, 0.13f, cx + 0.14f, 0.06f, cx + 0.2f, 0.05f}, 0.014f, c.gold);
    }
}

// Draws a complete court card into the pixel rectangle: the frame first, then the same half twice,
// then the line over the join. Nothing here clips to the cell, so a shape that leaves the design
// box can reach the neighbouring suit's cell.
void DgCourtCell(DgImage &img, int x, int y, int w, int h, int suit, int kind, bool emblem)
{
    const float W = DG_COURT_CELL_ASPECT;
    DgMatrix m = DgMatrix::BoxToRect(W, 1, x, y, w, h);
    CourtColours c = DgCourtColours(suit, kind);
    // The frame: a gold band and a fine dark line inside it. The paper inside stays clear, so
    // the card's base and the court pips the generator draws first show through round the figure.
    DgPath frame;
    frame.transform = m;
    frame.RoundRect(0.004f, 0.003f, W - 0.008f, 0.994f, 0.02f, 0.02f);
    // Cuts the inside out of the rectangle before it, leaving a band 0.008 wide at the sides and
    // 0.006 at the top and bottom.
    frame.RoundRect(0.012f, 0.009f, W - 0.024f, 0.982f, 0.015f, 0.015f, true);
    DgFill(img, frame, c.gold);
    DgPath line;
    line.transform = m;
    // Starts 0.002 inside the gold band, so a narrow clear gap separates the two lines.
    line.RoundRect(0.014f, 0.0105f, W - 0.028f, 0.979f, 0.014f, 0.014f);
    line.RoundRect(0.018f, 0.0135f, W - 0.036f, 0.973f, 0.012f, 0.012f, true);
    DgFill(img, line, c.ink);
    // The two halves, the lower one turned round the centre.
    DgMatrix turn = DgMatrix::Translate(-W / 2, -0.5f)
                        .Then(DgMatrix::Rotate(DG_PI))
                        .Then(DgMatrix::Translate(W / 2, 0.5f));
    for (int half = 0; half < 2; half++)
    {
        // The turn comes first and the pixel mapping second: the turn moves the centre (W / 2,
        // 0.5) in design units, which would mean nothing after the scaling to pixels. It sends (x,
        // y) to (W - x, 1 - y).
        DgMatrix hm = half == 0 ? m : turn.Then(m);
        if (emblem)
        {
            DgEmblemHalf(img, hm, suit, kind, c);
        }
        else
        {
            DgCourtHalf(img, hm, suit, kind, c);
        }
    }
    // The dividing line.
    DgLine(img, m, {0.02f, 0.5f, W - 0.02f, 0.5f}, 0.006f, c.gold);
}

} // namespace

// Paints one kind for all four suits. The PNG sheets pass a clear background and the templates an
// opaque white one; the figures are the same.
static DgImage DgCourtSheet(int kind, bool emblem, DgColour background)
{
    DgImage img(DG_COURT_W, DG_COURT_H, background);
    const int cw = DG_COURT_W / 2, ch = DG_COURT_H / 2;
    for (int suit = 0; suit < 4; suit++)
    {
        int col, row;
        DgSuitCell(suit, col, row);
        DgCourtCell(img, col * cw, row * ch, cw, ch, suit, kind, emblem);
    }
    return img;
}

// The leading space belongs to the name: it joins "Classic" or "Emblem" to give "Classic
// Jacks.png". The order must match the kind numbers 0 to 2.
static const char *const kCourtFiles[3] = {" Jacks.png", " Queens.png", " Kings.png"};

static bool DgCourt(const DgContext &ctx, int kind, bool emblem)
{
    std::string name = std::string(emblem ? "Emblem" : "Classic") + kCourtFiles[kind];
    return DgWritePng(DgElementPath(ctx, "Courts", name), DgCourtSheet(kind, emblem, DgRgb(1, 1, 1, 0)));
}

// --- Ace pictures ---

namespace
{

// A laurel wreath round (cx, cy): the frame into which the generator puts a large pip.
void DgWreath(DgImage &img, const DgMatrix &m, float cx, float cy, float rx, float ry, const DgColour &leaf,
              const DgColour &ribbon)
{
    // The side is a sign that mirrors x, so one loop body draws both branches.
    for (int side = -1; side <= 1; side += 2)
    {
        // Leaves from the bottom round to near the top, pointing along the wreath, alternately
        // a little outside and inside the line.
        for (int i = 0; i < 12; i++)
        {
            // The angle is measured from the top: it falls from 0.94 pi, near the bottom, to 0.16
            // pi, near the top. Stopping short at both ends leaves an opening at the top and room
            // for the ribbon below.
            float a = DG_PI * (0.94f - 0.78f * i / 11.0f);
            float off = (i % 2 ? 1.0f : -1.0f) * 0.014f;
            float x = cx + side * (rx + off) * std::sin(a), y = cy - (ry + off) * std::cos(a);
            float theta = std::atan2(-ry * std::sin(a), side * rx * std::cos(a));
            DgPath p;
            // Turns each leaf about its own centre by moving that centre to the origin and back,
            // and maps to pixels last. The extra 0.35 radians, about 20 degrees, changes sign from
            // leaf to leaf and is mirrored between the sides.
            p.transform = DgMatrix::Translate(-x, -y)
                              .Then(DgMatrix::Rotate(theta - DG_PI / 2 + side * (i % 2 ? 0.35f : -0.35f)))
                              .Then(DgMatrix::Translate(x, y))
                              .Then(m);
            p.Ellipse(x, y, 0.011f, 0.028f);
            DgFill(img, p, leaf);
        }
        // The stem under the leaves.
        std::vector<float> stem;
        for (int i = 0; i <= 20; i++)
        {
            float a = DG_PI * (0.96f - 0.8f * i / 20.0f);
            stem.push_back(cx + side * rx * std::sin(a));
            stem.push_back(cy - ry * std::cos(a));
        }
        DgPath sp;
        sp.transform = m;
        sp.StrokePolyline(stem.data(), static_cast<int>(stem.size() / 2), 0.006f, false);
        DgFill(img, sp, DgMix(leaf, DgRgb(0, 0, 0), 0.3f));
    }
    DgPoly(img, m,
           {cx - 0.03f, cy + ry + 0.005f, cx + 0.03f, cy + ry + 0.005f, cx + 0.05f, cy + ry + 0.05f, cx,
            cy + ry + 0.025f, cx - 0.05f, cy + ry + 0.05f},
           ribbon);
}

// Curling strokes in the manner of a batik print round a centre.
void DgCurls(DgImage &img, const DgMatrix &m, float cx, float cy, float r, const DgColour &c, int count)
{
    for (int i = 0; i < count; i++)
    {
        float a0 = 2 * DG_PI * i / count;
        std::vector<float> pts;
        for (int k = 0; k <= 24; k++)
        {
            float t = k / 24.0f;
            // Along a curl the radius shrinks from r to 0.45 r while the angle advances by 2.6
            // radians, about 149 degrees, which makes a spiral.
            float rad = r * (1.0f - 0.55f * t);
            float a = a0 + t * 2.6f;
            // Each spiral is pushed out by half of r in its starting direction, so the curls stand
            // round the centre instead of on it. The first point is 1.4 r from the centre, which
            // matters when choosing r.
            pts.push_back(cx + rad * std::cos(a) * 0.9f + r * 0.5f * std::cos(a0));
            pts.push_back(cy + rad * std::sin(a) * 0.9f + r * 0.5f * std::sin(a0));
        }
        DgPath p;
        p.transform = m;
        p.StrokePolyline(pts.data(), static_cast<int>(pts.size() / 2), 0.008f, false);
        DgFill(img, p, c);
    }
}

// A folk flower of `petals` petals.
void DgFlower(DgImage &img, const DgMatrix &m, float cx, float cy, float r, int petals, const DgColour &petal,
              const DgColour &heart)
{
    for (int i = 0; i < petals; i++)
    {
        float a = 2 * DG_PI * i / petals;
        // Petal centres lie 0.6 r out and a petal is 0.5 r long each way, so the flower reaches
        // about 1.1 r. The inner ends at 0.1 r disappear under the heart of 0.3 r, which is why
        // that is drawn last.
        float px = cx + r * 0.6f * std::cos(a), py = cy + r * 0.6f * std::sin(a);
        DgPath p;
        p.transform = DgMatrix::Translate(-px, -py)
                          .Then(DgMatrix::Rotate(a + DG_PI / 2))
                          .Then(DgMatrix::Translate(px, py))
                          .Then(m);
        p.Ellipse(px, py, r * 0.28f, r * 0.5f);
        DgFill(img, p, petal);
    }
    DgDisc(img, m, cx, cy, r * 0.3f, r * 0.3f, heart);
}

} // namespace

// style: 0 Velmarche (wreath for a pip), 1 Indonesian (batik), 2 Polish (folk flowers).
static void DgAceCell(DgImage &img, int x, int y, int w, int h, int suit, int style)
{
    const float W = DG_COURT_CELL_ASPECT, cx = W / 2;
    DgMatrix m = DgMatrix::BoxToRect(W, 1, x, y, w, h);
    DgColour sc = DgSuitColour(suit);
    if (style == 0)
    {
        // Where the generator puts the pip of each suit in this style (it shifts some suits).
        static const float kShift[4] = {-0.09f, 0.06f, 0.0f, 0.06f};
        // The shift is in card heights and the cell is 0.742 of one, hence the division: -0.09
        // becomes -0.121 and puts the centre at 0.379. The small crown reaches 0.36 above the
        // centre, so its tip is then at 0.019, just inside the cell.
        float cy = 0.5f + kShift[suit] / 0.742f;
        DgWreath(img, m, cx, cy, 0.2f, 0.23f, DgRgb(0.2f, 0.5f, 0.22f), DgRgb(0.8f, 0.62f, 0.15f));
        DgPoly(img, m,
               {cx - 0.05f, cy - 0.3f, cx - 0.055f, cy - 0.35f, cx - 0.025f, cy - 0.325f, cx, cy - 0.36f,
                cx + 0.025f, cy - 0.325f, cx + 0.055f, cy - 0.35f, cx + 0.05f, cy - 0.3f},
               DgRgb(0.9f, 0.72f, 0.2f));
        return;
    }
    if (style == 1)
    {
        DgCurls(img, m, cx, 0.5f, 0.2f, DgRgb(0.78f, 0.55f, 0.15f), 8);
        DgSuitDisc(img, m, suit, cx, 0.5f, 0.36f, DgRgb(0.78f, 0.55f, 0.15f));
        // The same symbol, smaller and over the gold one, leaves a gold rim.
        DgSuitDisc(img, m, suit, cx, 0.5f, 0.32f, sc);
        // Dotted fill in the manner of wax resist.
        for (int i = -3; i <= 3; i++)
        {
            for (int j = -3; j <= 3; j++)
            {
                // The parity test makes a chequered pattern and also works for negative sums,
                // whose remainder is 0 or -1. Together with the limit of 8 it leaves nine dots:
                // the centre, the four at (1, 1) and its mirror images, and the four at distance 2
                // along the axes; (2, 2) gives exactly 8 and is left out.
                if ((i + j) % 2 == 0 && i * i + j * j < 8)
                {
                    DgDisc(img, m, cx + i * 0.025f, 0.5f + j * 0.028f, 0.006f, 0.0045f,
                           DgRgb(0.95f, 0.85f, 0.55f));
                }
            }
        }
        return;
    }
    DgSuitDisc(img, m, suit, cx, 0.5f, 0.4f, sc);
    // The petals take a colour that stands out against the symbol: blue beside red suits, red
    // beside the others.
    DgColour petal = DgSuitIsRed(suit) ? DgRgb(0.15f, 0.45f, 0.75f) : DgRgb(0.85f, 0.15f, 0.15f);
    DgFlower(img, m, cx, 0.17f, 0.075f, 6, petal, DgRgb(0.95f, 0.78f, 0.2f));
    DgFlower(img, m, cx, 0.83f, 0.075f, 6, petal, DgRgb(0.95f, 0.78f, 0.2f));
    // The side flowers swap the two colours. At 0.185 from the centre with a radius of 0.045 they
    // just fit the width of the cell.
    DgFlower(img, m, cx - 0.185f, 0.5f, 0.045f, 5, DgRgb(0.95f, 0.78f, 0.2f), petal);
    DgFlower(img, m, cx + 0.185f, 0.5f, 0.045f, 5, DgRgb(0.95f, 0.78f, 0.2f), petal);
    // The stems bridge the gap between the flowers, which end near 0.25 and 0.75, and the symbol,
    // which spans 0.3 to 0.7.
    DgLine(img, m, {cx, 0.25f, cx, 0.3f}, 0.008f, DgRgb(0.2f, 0.5f, 0.22f));
    DgLine(img, m, {cx, 0.7f, cx, 0.75f}, 0.008f, DgRgb(0.2f, 0.5f, 0.22f));
}

static DgImage DgAceSheet(int style, DgColour background)
{
    DgImage img(DG_COURT_W, DG_COURT_H, background);
    const int cw = DG_COURT_W / 2, ch = DG_COURT_H / 2;
    for (int suit = 0; suit < 4; suit++)
    {
        int col, row;
        DgSuitCell(suit, col, row);
        DgAceCell(img, col * cw, row * ch, cw, ch, suit, style);
    }
    return img;
}

// A single ornate ace of spades. style: 0 English (filigree and ring), 1 Indonesian (batik).
static DgImage DgAceOfSpades(int style)
{
    DgImage img(DG_ACE1_W, DG_ACE1_H);
    const float W = DG_ACE1_ASPECT, cx = W / 2;
    DgMatrix m = DgMatrix::BoxToRect(W, 1, 0, 0, DG_ACE1_W, DG_ACE1_H);
    DgColour ink = DgRgb(0.06f, 0.06f, 0.08f);
    if (style == 0)
    {
        DgPath ring;
        ring.transform = m;
        ring.Ellipse(cx, 0.5f, 0.29f, 0.47f);
        // Cuts the smaller ellipse out of the larger one, leaving a ring 0.02 thick.
        ring.Ellipse(cx, 0.5f, 0.27f, 0.45f, true);
        DgFill(img, ring, ink);
        for (int i = 0; i < 24; i++)
        {
            // 24 beads, 15 degrees apart, follow the ring just inside its inner edge.
            float a = 2 * DG_PI * i / 24;
            DgDisc(img, m, cx + 0.255f * std::cos(a), 0.5f + 0.425f * std::sin(a), 0.008f, 0.006f, ink);
        }
        DgSuitDisc(img, m, DG_SPADES, cx, 0.47f, 0.62f, ink);
        // White filigree inside the spade.
        DgLine(img, m, {cx, 0.26f, cx - 0.06f, 0.4f, cx - 0.1f, 0.52f, cx - 0.05f, 0.58f, cx, 0.52f}, 0.012f,
               DgRgb(1, 1, 1));
        DgLine(img, m, {cx, 0.26f, cx + 0.06f, 0.4f, cx + 0.1f, 0.52f, cx + 0.05f, 0.58f, cx, 0.52f}, 0.012f,
               DgRgb(1, 1, 1));
        DgDisc(img, m, cx, 0.45f, 0.02f, 0.014f, DgRgb(1, 1, 1));
        // Scroll beneath.
        DgLine(img, m, {cx - 0.2f, 0.86f, cx - 0.1f, 0.83f, cx, 0.85f, cx + 0.1f, 0.83f, cx + 0.2f, 0.86f},
               0.014f, ink);
        return img;
    }
    DgColour gold = DgRgb(0.78f, 0.55f, 0.15f);
    DgCurls(img, m, cx, 0.5f, 0.27f, gold, 10);
    DgSuitDisc(img, m, DG_SPADES, cx, 0.5f, 0.62f, gold);
    DgSuitDisc(img, m, DG_SPADES, cx, 0.5f, 0.56f, ink);
    for (int i = -4; i <= 4; i++)
    {
        for (int j = -5; j <= 5; j++)
        {
            // The weight of 1.6 on columns makes the dotted area taller than it is wide. It leaves
            // 23 dots, within three columns and four rows of the middle: (3, 1) gives 15.4 and
            // stays, (2, 4) gives 22.4 and goes. The outermost loop values never pass.
            if ((i + j) % 2 == 0 && i * i * 1.6f + j * j < 20)
            {
                DgDisc(img, m, cx + i * 0.03f, 0.48f + j * 0.03f, 0.007f, 0.005f, DgRgb(0.95f, 0.85f, 0.55f));
            }
        }
    }
    return img;
}

// --- New-deck templates ---

// The pictures a new user deck starts from: the standard art on white, as JPEG files that a
// player can open and paint over. The generator reads white as clear in such files.
static const char *const kTemplateCourts[3] = {"Jacks.jpg", "Queens.jpg", "Kings.jpg"};

// Writes the plain base, suit and rank templates; the court and ace templates have jobs of their
// own. All go to the "Empty" folder, where DgDeckSettingsFiles puts the matching Settings.dat.
static bool DgTemplateSheets(const DgContext &ctx)
{
    DgFont sans;
    if (!DgOpenFont(ctx, sans, "DejaVuSans-Bold.ttf"))
    {
        return false;
    }
    // JPEG has no transparency, so the sheets need an opaque background here.
    const DgColour white = DgRgb(1, 1, 1, 1);
    DgImage base(DG_FACE, DG_FACE, white);
    return DgWriteJpeg(DgElementPath(ctx, "Empty", "Base.jpg"), base, 92) &&
           DgWriteJpeg(DgElementPath(ctx, "Empty", "Suits.jpg"), DgSuitSheet(false, white), 92) &&
           DgWriteJpeg(DgElementPath(ctx, "Empty", "Ranks.jpg"), DgRankSheet(sans, white), 92);
}

// Only queues the work; nothing is drawn until a job is run. The lambdas outlive this function,
// which decides how they capture: table entries by reference, because the tables are static, and
// loop values by copy.
void DgAddElementJobs(std::vector<DgJob> &jobs)
{
    for (auto &shape : kShapes)
    {
        jobs.push_back(
            {std::string(shape.name) + " shape", [&shape](const DgContext &c) { return DgShape(c, shape); }});
    }
    for (auto &base : kBases)
    {
        jobs.push_back({base.file, [&base](const DgContext &c) { return DgBase(c, base); }});
    }
    jobs.push_back({"suits", DgSuits});
    jobs.push_back({"ranks", DgRanks});
    for (int kind = 0; kind < 3; kind++)
    {
        for (bool emblem : {false, true})
        {
            // Captures kind and emblem by value, since both are gone by the time the job runs.
            jobs.push_back({std::string(emblem ? "Emblem" : "Classic") + kCourtFiles[kind],
                            [kind, emblem](const DgContext &c) { return DgCourt(c, kind, emblem); }});
        }
        jobs.push_back({std::string("template ") + kTemplateCourts[kind], [kind](const DgContext &c)
                        {
                            return DgWriteJpeg(DgElementPath(c, "Empty", kTemplateCourts[kind]),
                                               DgCourtSheet(kind, false, DgRgb(1, 1, 1, 1)), 92);
                        }});
    }
    struct Ace
    {
        const char *file;
        int style;
        // True for a one-picture ace of spades, false for a sheet of four suits. The style numbers
        // are counted separately for the two: 0 is the wreath in a sheet but the ring in a single
        // ace.
        bool single;
    };
    // Must stay static: the jobs below keep references to these entries after the function has
    // returned.
    static const Ace kAces[] = {{"Velmarche Aces.png", 0, false},
                                {"Indonesian 2 Aces.png", 1, false},
                                {"Polish Aces.png", 2, false},
                                {"English 2 Aces.png", 0, true},
                                {"Indonesian 1 Aces.png", 1, true}};
    for (auto &ace : kAces)
    {
        jobs.push_back({ace.file, [&ace](const DgContext &c)
                        {
                            DgImage img = ace.single ? DgAceOfSpades(ace.style)
                                                     : DgAceSheet(ace.style, DgRgb(1, 1, 1, 0));
                            return DgWritePng(DgElementPath(c, "Aces", ace.file), img);
                        }});
    }
    jobs.push_back({"template aces", [](const DgContext &c) {
                        // The template ace sheet uses the folk style on opaque white. The new-deck
                        // settings leave aces_type at 0 and the aces at "Use Suits", so they do
                        // not select this picture by themselves.
                        return DgWriteJpeg(DgElementPath(c, "Empty", "Aces.jpg"),
                                           DgAceSheet(2, DgRgb(1, 1, 1, 1)), 92);
                    }});
    jobs.push_back({"template sheets", DgTemplateSheets});
}
