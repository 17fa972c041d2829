/*
 * Builds card faces in memory from element pictures so that tests can look at the result. The
 * calls have an order: loading fills the element set, colouring derives a suit sheet and a rank
 * sheet for each suit, and composing a face reads those coloured copies. Composing works back to
 * front on a square canvas through one blending routine: shape, base, court pips, picture, main
 * pips, side pips, ranks, so later layers cover earlier ones. The finished canvas is then averaged
 * down to half its size.
 */
#include "DgTestFaces.h"

#include <algorithm>
#include <cmath>

namespace
{

struct Canvas
{
    int w, h;
    std::vector<uint8_t> px; // RGBA
    // The cast widens the index before it is multiplied. There is no bounds check, so callers must
    // keep x and y inside the canvas.
    uint8_t *At(int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
};

// Puts the source part (sx, sy, sw, sh) into the target rectangle, nearest pixel, by the blend
// rule of the alpha type (0/2 replace, 1 colour only, 4 alpha blend keeping the target alpha,
// 9 alpha blend with clear and opaque pixels short-cut).
void Fill(Canvas &dst, const DgTestImage &src, int sx, int sy, int sw, int sh, int tx, int ty, int tw, int th,
          bool flip, int type)
{
    // Small scale settings can truncate a target size to 0, which would otherwise do nothing
    // useful, and an empty sheet gives a cell size of 0. Both cases draw nothing.
    if (tw < 1 || th < 1 || sw < 1 || sh < 1)
    {
        return;
    }
    for (int j = 0; j < th; j++)
    {
        int yy = ty + j;
        // Rows off the canvas are skipped instead of shrinking the rectangle, so the part that
        // stays visible keeps its scale.
        if (yy < 0 || yy >= dst.h)
        {
            continue;
        }
        // Target row j reads source row j * sh / th, rounded down: with sh 4 and th 2, rows 0 and
        // 1 read source rows 0 and 2.
        int r = sy + static_cast<int>(static_cast<long>(j) * sh / th);
        if (flip)
        {
            // Flip counts rows from the far end, and columns likewise below. The two together make
            // a half turn, not a mirror image.
            r = sy + sh - 1 - static_cast<int>(static_cast<long>(j) * sh / th);
        }
        for (int i = 0; i < tw; i++)
        {
            int xx = tx + i;
            if (xx < 0 || xx >= dst.w)
            {
                continue;
            }
            int c = sx + static_cast<int>(static_cast<long>(i) * sw / tw);
            if (flip)
            {
                c = sx + sw - 1 - static_cast<int>(static_cast<long>(i) * sw / tw);
            }
            const uint8_t *s = src.At(std::clamp(c, 0, src.width - 1), std::clamp(r, 0, src.height - 1));
            uint8_t *d = dst.At(xx, yy);
            int a = s[3];
            switch (type)
            {
                case 1:
                    d[0] = s[0], d[1] = s[1], d[2] = s[2];
                    break;
                case 4:
                    for (int k = 0; k < 3; k++)
                    {
                        // Each product is rounded down on its own: source 200 at alpha 128 over
                        // target 100 gives 100 + 49 = 149.
                        d[k] = static_cast<uint8_t>(std::min(255, s[k] * a / 255 + d[k] * (255 - a) / 255));
                    }
                    break;
                case 9:
                    if (a == 255)
                    {
                        // An opaque pixel brings its alpha of 255 with it, while a partly clear
                        // one, below, leaves the target alpha alone.
                        std::copy(s, s + 4, d);
                    }
                    else if (a > 0)
                    {
                        for (int k = 0; k < 3; k++)
                        {
                            d[k] =
                                static_cast<uint8_t>(std::min(255, d[k] * (255 - a) / 255 + s[k] * a / 255));
                        }
                    }
                    break;
                default:
                    std::copy(s, s + 4, d);
                    break;
            }
        }
    }
}

// Tints a sheet by darkness: white stays white, black becomes the full colour, and shades between
// are scaled. The darkest channel decides, so any colour in the source is lost. For a channel
// value of 0.8 (204), a grey of 128 has darkness 127 and becomes 255 - 127 * 51 / 255 = 230. Alpha
// is kept from the copy.
DgTestImage Colour(const DgTestImage &in, const float *rgb)
{
    DgTestImage out = in;
    for (size_t i = 0; i < out.rgba.size(); i += 4)
    {
        int d = 255 - std::min({in.rgba[i], in.rgba[i + 1], in.rgba[i + 2]});
        for (int k = 0; k < 3; k++)
        {
            int col = std::min(255, static_cast<int>(rgb[k] * 255));
            out.rgba[i + k] = static_cast<uint8_t>(255 - d * (255 - col) / 255);
        }
    }
    return out;
}

// Indexed by rank, then pip: centre x and y in percent of the card, then 1 for a pip turned upside
// down, which is set for those below the middle. Unused entries are zeros, so a loop must stop at
// kPipCount[rank].
const int kMainPips[11][10][3] = {
    {},
    {{50, 50, 0}},
    {{50, 29, 0}, {50, 71, 1}},
    {{50, 20, 0}, {50, 50, 0}, {50, 80, 1}},
    {{28, 20, 0}, {72, 20, 0}, {28, 80, 1}, {72, 80, 1}},
    {{28, 20, 0}, {72, 20, 0}, {50, 50, 0}, {28, 80, 1}, {72, 80, 1}},
    {{28, 20, 0}, {72, 20, 0}, {28, 50, 0}, {72, 50, 0}, {28, 80, 1}, {72, 80, 1}},
    {{28, 20, 0}, {72, 20, 0}, {50, 35, 0}, {28, 50, 0}, {72, 50, 0}, {28, 80, 1}, {72, 80, 1}},
    {{28, 20, 0}, {72, 20, 0}, {50, 35, 0}, {28, 50, 0}, {72, 50, 0}, {50, 65, 1}, {28, 80, 1}, {72, 80, 1}},
    {{28, 18, 0},
     {72, 18, 0},
     {28, 40, 0},
     {72, 40, 0},
     {50, 50, 0},
     {28, 60, 1},
     {72, 60, 1},
     {28, 82, 1},
     {72, 82, 1}},
    {{28, 18, 0},
     {72, 18, 0},
     {50, 29, 0},
     {28, 40, 0},
     {72, 40, 0},
     {28, 60, 1},
     {72, 60, 1},
     {50, 71, 1},
     {28, 82, 1},
     {72, 82, 1}}};
const int kPipCount[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Gives the suit's cell in a 2 x 2 sheet, running clockwise from the top left: 0 top left, 1 top
// right, 2 bottom right, 3 bottom left. The suit is used as an index unchecked.
void SuitCell(int suit, int &col, int &row)
{
    static const int kCol[4] = {0, 1, 1, 0}, kRow[4] = {0, 0, 1, 1};
    col = kCol[suit];
    row = kRow[suit];
}

int RankCell(int rank)
{
    // Cells in reading order: 2..9, 10, J, Q, K, then A.
    return rank == 1 ? 12 : rank - 2;
}

void Limit(int &x, int &y, int w, int h, int W, int H)
{
    // The upper bound comes first so that 0 wins for a picture larger than the canvas: x 10, w
    // 120, W 100 gives -20, then 0.
    x = std::min(x, W - w);
    y = std::min(y, H - h);
    x = std::max(x, 0);
    y = std::max(y, 0);
}

} // namespace

bool DgTestLoadDeckElements(const std::string &data, const DgDeckSettings &s, const char *back,
                            DgTestDeckElements &out, std::string &error)
{
    std::string el = data + "/Elements/Element ";
    // The chain stops at the first picture that fails, so `error` names that one. On failure `out`
    // may already hold the earlier pictures.
    bool ok = DgTestLoadImage(el + "Shapes/" + s.shape + " Shape.png", out.shape, error) &&
              DgTestLoadImage(el + "Bases/" + s.base + " Base.png", out.base, error) &&
              DgTestLoadImage(el + "Suits/" + s.suits + " Suits.png", out.suits, error) &&
              DgTestLoadImage(el + "Ranks/" + s.ranks + " Ranks.png", out.ranks, error) &&
              DgTestLoadImage(data + "/CardBacks/" + back + ".jpg", out.back, error) &&
              DgTestLoadImage(data + "/CardBacks/Back Overlay.png", out.overlay, error);
    if (!ok)
    {
        return false;
    }
    // "Use Suits" stands for no ace picture, so no file of that name is looked for.
    out.has_aces = s.aces != "Use Suits";
    if (out.has_aces && !DgTestLoadImage(el + "Aces/" + s.aces + " Aces.png", out.aces, error))
    {
        return false;
    }
    // Only the jacks setting decides whether there are courts. If it names a set, the kings and
    // queens must load too.
    out.has_courts = s.jacks != "None";
    if (out.has_courts && !(DgTestLoadImage(el + "Courts/" + s.kings + " Kings.png", out.kings, error) &&
                            DgTestLoadImage(el + "Courts/" + s.queens + " Queens.png", out.queens, error) &&
                            DgTestLoadImage(el + "Courts/" + s.jacks + " Jacks.png", out.jacks, error)))
    {
        return false;
    }
    return true;
}

// Must run after loading and before composing a face. Without it the coloured sheets are empty,
// their cells have size 0, and pips and ranks are silently left out. With two colours, suit 2
// takes the colour of suit 0 and suit 3 that of suit 1.
void DgTestColourSheets(DgTestDeckElements &e, const DgDeckSettings &s, bool four_colours)
{
    for (int suit = 0; suit < 4; suit++)
    {
        const float *colour = suit == 0   ? s.hearts
                              : suit == 1 ? s.spades
                              : suit == 2 ? (four_colours ? s.diamonds : s.hearts)
                                          : (four_colours ? s.clubs : s.spades);
        // suits_no_colours spares only the suit sheet; the ranks are still tinted.
        e.suit_colour[suit] = s.suits_no_colours ? e.suits : Colour(e.suits, colour);
        e.rank_colour[suit] = Colour(e.ranks, colour);
    }
}

// For a face, suit must be 0..3 and rank 1..13, as both select array entries or sheet cells. Rank
// 0 draws the back and never reads suit.
DgTestImage DgTestComposeCard(const DgTestDeckElements &e, const DgDeckSettings &s, int suit, int rank, int W)
{
    const int H = W;
    Canvas cv{W, H, std::vector<uint8_t>(static_cast<size_t>(W) * H * 4, 0)};
    for (size_t i = 0; i < cv.px.size(); i += 4)
    {
        cv.px[i] = cv.px[i + 1] = cv.px[i + 2] = 255;
    }
    // Margins and the inner size that pips and pictures scale from: at W 512, mx is 15.36 and iw
    // 481.28.
    const float mx = 0.03f * W, my = 0.01f * H, iw = W - 2 * mx, ih = H - 2 * my;
    // The shape replaces all four bytes and so sets the card's outline through its alpha. The base
    // changes colour only. In the other order the shape would wipe out the base.
    Fill(cv, e.shape, 0, 0, e.shape.width, e.shape.height, 0, 0, W, H, false, 2);
    Fill(cv, e.base, 0, 0, e.base.width, e.base.height, 0, 0, W, H, false, 1);
    if (rank == 0)
    {
        Fill(cv, e.back, 0, 0, e.back.width, e.back.height, 0, 0, W, H, false, 1);
        // The overlay is blended over the back and keeps the alpha the shape left.
        Fill(cv, e.overlay, 0, 0, e.overlay.width, e.overlay.height, 0, 0, W, H, false, 4);
    }
    else
    {
        const DgTestImage &suits = e.suit_colour[suit], &ranks = e.rank_colour[suit];
        int col, row;
        SuitCell(suit, col, row);
        const int scw = suits.width / 2, sch = suits.height / 2;
        const int sx = col * scw, sy = row * sch;
        const bool court = rank >= 11;
        // Court pips, then the picture over them.
        if (court && s.court_pips >= 1)
        {
            // At W 512 and scale 1 the pip is 90 x 82 pixels.
            int pw = static_cast<int>(s.court_pips_w * iw * 48 / 256),
                ph = static_cast<int>(s.court_pips_h * ih * 42 / 256);
            const float entries[2][2] = {{0.28f, 0.17f}, {0.72f, 0.83f}};
            // side_pips_on also governs these: a value of 1 leaves only the first pip.
            for (int i = 0; i < (s.side_pips_on == 1 ? 1 : 2); i++)
            {
                // The second pip mirrors the first through the card's centre, so its offsets
                // change sign and it is drawn turned.
                float t = i == 0 ? 1.0f : -1.0f;
                float x = entries[i][0] + t * s.court_pips_x / 2, y = entries[i][1] + t * s.court_pips_y / 2;
                int px = static_cast<int>((W - mx) * x - pw / 2 + mx / 2),
                    py = static_cast<int>((H - my) * y - ph / 2 + my / 2);
                Limit(px, py, pw, ph, W, H);
                Fill(cv, suits, sx, sy, scw, sch, px, py, pw, ph, i == 1, 9);
            }
        }
        const DgTestImage *pic = nullptr;
        if (rank == 1 && e.has_aces)
        {
            pic = &e.aces;
        }
        if (court && e.has_courts)
        {
            pic = rank == 11 ? &e.jacks : rank == 12 ? &e.queens : &e.kings;
        }
        // An ace other than suit 1 gets a picture only when there are four ace pictures; courts
        // always pass this test.
        if (pic && (rank != 1 || s.num_ace_pics == 4 || suit == 1))
        {
            // Both sizes scale from the inner height. The caps keep W - gw and H - gh from going
            // negative, which std::clamp below requires of its upper bound.
            int gw = std::min(W, static_cast<int>(std::lround(s.court_w * ih)));
            int gh = std::min(H, static_cast<int>(std::lround(s.court_h * ih)));
            int px0 = col * (pic->width / 2), py0 = row * (pic->height / 2), pw0 = pic->width / 2,
                ph0 = pic->height / 2;
            // A single ace picture fills its whole sheet instead of a quarter of it. Its height is
            // then fixed at 150/256 of the inner height, whatever court_h says.
            if (rank == 1 && s.num_ace_pics == 1)
            {
                px0 = py0 = 0;
                pw0 = pic->width;
                ph0 = pic->height;
                gh = static_cast<int>(ih * 150 / 256);
            }
            // An offset of 0 centres the picture. With court_x 0.1, W 512 and gw 400 it is 26 + 56
            // = 82.
            int x = static_cast<int>(std::lround(s.court_x * W / 2)) + (W - gw) / 2;
            x = std::clamp(x, 0, W - gw);
            int y = static_cast<int>(std::lround(s.court_y * H / 2)) + (H - gh) / 2;
            y = std::clamp(y, 0, H - gh);
            Fill(cv, *pic, px0, py0, pw0, ph0, x, y, gw, gh, false, 4);
        }
        // Main pips.
        if (rank <= 10 && s.main_pips_on)
        {
            int bw = static_cast<int>(iw * 56 / 256), bh = static_cast<int>(ih * 44 / 256);
            for (int i = 0; i < kPipCount[rank]; i++)
            {
                int w = static_cast<int>(s.main_pip_w * bw), h = static_cast<int>(s.main_pip_h * bh);
                static const float kShift[4] = {0, 0, 0, 0};
                float shift = kShift[suit];
                if (rank == 1)
                {
                    // Suit 1 gets the larger ace pip unless ace_centre_pip is 2: a width of 105
                    // grows to 262, against 157 for the others.
                    bool big = suit == 1 && s.ace_centre_pip != 2;
                    w = big ? w * 5 / 2 : w * 3 / 2;
                    h = big ? h * 5 / 2 : h * 3 / 2;
                    // With ace_centre_pip 0, the pip is dropped for the suits that pass the ace
                    // picture test above.
                    bool drawn = s.ace_centre_pip != 0 || (suit != 1 && s.num_ace_pics != 4);
                    if (!drawn)
                    {
                        continue;
                    }
                    if (s.aces == "Velmarche")
                    {
                        // Fractions of the inner height; a negative one moves the pip up. At H
                        // 512, suit 0 rises by 45 pixels and suits 1 and 3 drop by 30.
                        static const float kVel[4] = {-0.09f, 0.06f, 0.0f, 0.06f};
                        shift = kVel[suit];
                    }
                }
                float px = kMainPips[rank][i][0] / 100.0f, py = kMainPips[rank][i][1] / 100.0f;
                int x0 = static_cast<int>((W - mx) * px - w / 2 + mx / 2),
                    y0 = static_cast<int>((H - my) * py - h / 2 + my / 2);
                // Scales the spread about the card's middle, not its left edge. With W 512, w 105
                // and main_pips_w 0.5, an x0 of 50 becomes 25 + 101 = 126, nearer the centre.
                int x = static_cast<int>(x0 * s.main_pips_w) -
                        static_cast<int>(-0.5f * (1 - s.main_pips_w) * (W - w)) +
                        static_cast<int>(s.main_pips_x * (W - w));
                int y = static_cast<int>(y0 * s.main_pips_h) -
                        static_cast<int>(-0.5f * (1 - s.main_pips_h) * (H - h)) +
                        static_cast<int>(s.main_pips_y * (W - w)) + static_cast<int>(shift * ih);
                Limit(x, y, w, h, W, H);
                Fill(cv, suits, sx, sy, scw, sch, x, y, w, h, kMainPips[rank][i][2] != 0, 9);
            }
        }
        // Side pips.
        if (s.side_pips_on && (!court || s.court_pips < 2))
        {
            int bw = static_cast<int>(iw * 36 / 256), bh = static_cast<int>(ih * 36 / 256);
            int w = static_cast<int>(s.side_pips_w * bw), h = static_cast<int>(s.side_pips_h * bh);
            const float entries[2][2] = {{0.1f, 0.27f}, {0.9f, 0.73f}};
            for (int i = 0; i < 2; i++)
            {
                int t = i == 0 ? 1 : -1;
                if (s.side_pips_on == 1 && i == 1)
                {
                    continue;
                }
                float x = entries[i][0] + t * s.side_pips_x, y = entries[i][1] + t * s.side_pips_y;
                // Moves the pip a full width and height outwards, leaving Limit to stop it at the
                // edge: at W 512 with no offset, a 67 wide pip gets 18 - 67 = -49, then 0.
                int px = static_cast<int>(W * x - w / 2) - t * w,
                    py = static_cast<int>(H * y - h / 2) - t * h;
                Limit(px, py, w, h, W, H);
                Fill(cv, suits, sx, sy, scw, sch, px, py, w, h, i == 1, 9);
            }
        }
        // Rank indices.
        if (s.ranks_on)
        {
            int w = static_cast<int>(s.rank_w * 42 * iw / 256),
                h = static_cast<int>(s.rank_h * 36 * ih / 256);
            const float entries[2][2] = {{0.1f, 0.12f}, {0.9f, 0.88f}};
            int cell = RankCell(rank);
            int rcw = ranks.width / 4, rch = ranks.height / 4;
            for (int i = 0; i < 2; i++)
            {
                int t = i == 0 ? 1 : -1;
                // Here 1 means both corners and other non-zero values only the first, the reverse
                // of side_pips_on.
                if (s.ranks_on != 1 && i == 1)
                {
                    continue;
                }
                float x = entries[i][0] + t * s.rank_x, y = entries[i][1] + t * s.rank_y;
                int px = static_cast<int>(W * x - w / 2) - t * (w / 2),
                    py = static_cast<int>(H * y - h / 2) - t * (h / 2);
                Limit(px, py, w, h, W, H);
                // The rank sheet is 4 x 4: a queen, rank 12, is cell 10, so column 2, row 2.
                Fill(cv, ranks, (cell % 4) * rcw, (cell / 4) * rch, rcw, rch, px, py, w, h, i == 1, 9);
            }
        }
    }
    // Halve once, as the screen sizes do.
    DgTestImage out;
    // An odd W loses its last column and row.
    out.width = W / 2;
    out.height = H / 2;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; y++)
    {
        for (int x = 0; x < out.width; x++)
        {
            for (int k = 0; k < 4; k++)
            {
                // Averages a 2 x 2 block, alpha included, rounding down twice: pairs 1, 2 and 2, 3
                // give 1 and 2, then 1, although the true mean is 2.
                int a = (cv.At(2 * x, 2 * y)[k] + cv.At(2 * x + 1, 2 * y)[k]) / 2;
                int b = (cv.At(2 * x, 2 * y + 1)[k] + cv.At(2 * x + 1, 2 * y + 1)[k]) / 2;
                out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + k] =
                    static_cast<uint8_t>((a + b) / 2);
            }
        }
    }
    return out;
}
