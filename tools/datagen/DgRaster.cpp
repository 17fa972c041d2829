/*
 * Draws filled shapes into float images. A path turns its points into pixel-space contours as they
 * are added. Rasterise then walks the contour edges into an Accumulator, whose running sums give
 * each pixel's coverage, and Over blends a straight colour into the premultiplied pixels by that
 * coverage. DgCoverage hands out the same coverage as a map, for DgFillCoverage to lay down later.
 * Painting, compositing and blurring work on the premultiplied pixels directly, and ToRgba8
 * divides the alpha out again at the end.
 */
#include "tools/datagen/DgRaster.h"

#include <algorithm>
#include <cmath>

// --- Colours and images ---

DgColour DgMix(const DgColour &a, const DgColour &b, float t)
{
    // t is not clamped, so a value outside 0 to 1 runs past a or b; callers limit it themselves.
    // Alpha is mixed like the colour channels, on straight values.
    return DgColour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                    a.a + (b.a - a.a) * t};
}

DgImage::DgImage(int w, int h, DgColour fill) : width(w), height(h), px(static_cast<size_t>(w) * h * 4)
{
    for (size_t i = 0; i < px.size(); i += 4)
    {
        // The fill is a straight colour, while px holds premultiplied values, so colour is
        // multiplied by alpha here.
        px[i + 0] = fill.r * fill.a;
        px[i + 1] = fill.g * fill.a;
        px[i + 2] = fill.b * fill.a;
        px[i + 3] = fill.a;
    }
}

std::vector<uint8_t> DgImage::ToRgba8() const
{
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < out.size(); i += 4)
    {
        float a = std::clamp(px[i + 3], 0.0f, 1.0f);
        // Fully transparent pixels get the clear colour: white by default, since the card
        // generator colours and blends by brightness, and white is what its empty canvases hold.
        float inv = a > 0.0f ? 1.0f / a : 0.0f;
        const float clear[3] = {clear_colour.r, clear_colour.g, clear_colour.b};
        for (int c = 0; c < 3; c++)
        {
            float v = a > 0.0f ? px[i + c] * inv : clear[c];
            // Adding 0.5 before the cast rounds to nearest. A stored 0.25 with alpha 0.5 is
            // straight 0.5, which becomes 127.5 + 0.5 = 128. The clamp comes first because a value
            // above 1 would not fit in a byte.
            out[i + c] = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
        out[i + 3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
    }
    return out;
}

// --- Transforms ---

DgMatrix DgMatrix::Then(const DgMatrix &n) const
{
    DgMatrix m;
    m.a = n.a * a + n.c * b;
    m.b = n.b * a + n.d * b;
    m.c = n.a * c + n.c * d;
    m.d = n.b * c + n.d * d;
    m.e = n.a * e + n.c * f + n.e;
    m.f = n.b * e + n.d * f + n.f;
    return m;
}

DgMatrix DgMatrix::Translate(float x, float y)
{
    DgMatrix m;
    m.e = x;
    m.f = y;
    return m;
}

DgMatrix DgMatrix::Scale(float sx, float sy)
{
    DgMatrix m;
    m.a = sx;
    m.d = sy;
    return m;
}

// With row 0 at the top, a positive angle turns the x axis towards positive y, which looks
// clockwise on the picture.
DgMatrix DgMatrix::Rotate(float r)
{
    DgMatrix m;
    m.a = std::cos(r);
    m.b = std::sin(r);
    m.c = -std::sin(r);
    m.d = std::cos(r);
    return m;
}

DgMatrix DgMatrix::BoxToRect(float dw, float dh, float x, float y, float w, float h)
{
    // The scale goes first so that x and y stay in pixels. dw and dh must not be zero, since they
    // divide.
    return Scale(w / dw, h / dh).Then(Translate(x, y));
}

// --- Paths ---

void DgPath::AddPoint(float x, float y)
{
    float px, py;
    // The transform is applied as each point is added, so changing it later affects only later
    // points. A contour must already exist here, which MoveTo sees to.
    transform.Apply(x, y, px, py);
    contours.back().xy.push_back(px);
    contours.back().xy.push_back(py);
}

void DgPath::MoveTo(float x, float y)
{
    Close();
    contours.emplace_back();
    contours.back().keep_direction = keep_direction;
    m_open = true;
    AddPoint(x, y);
    m_lastX = x;
    m_lastY = y;
}

void DgPath::LineTo(float x, float y)
{
    if (!m_open)
    {
        // After Close, or on a new path, a line opens a new contour at the last point given. That
        // is where drawing stopped, not where the closed contour began.
        MoveTo(m_lastX, m_lastY);
    }
    AddPoint(x, y);
    m_lastX = x;
    m_lastY = y;
}

static int DgCurveSteps(const DgMatrix &m, float len)
{
    // The root of the determinant is the transform's average scale, so curves get about one step
    // for two pixels of control polygon, plus six. A length of 100 at scale 2 gives 100 + 6 = 106
    // steps; the cap of 200 bounds the point count.
    float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    int n = static_cast<int>(len * scale / 2.0f) + 6;
    return std::min(n, 200);
}

void DgPath::QuadTo(float cx, float cy, float x, float y)
{
    float len = std::hypot(cx - m_lastX, cy - m_lastY) + std::hypot(x - cx, y - cy);
    int n = DgCurveSteps(transform, len);
    // The start point is copied because each LineTo below moves m_lastX and m_lastY. At the last
    // step t is 1 and u is 0, so the curve ends on (x, y) itself.
    float x0 = m_lastX, y0 = m_lastY;
    for (int i = 1; i <= n; i++)
    {
        float t = static_cast<float>(i) / n, u = 1 - t;
        LineTo(u * u * x0 + 2 * u * t * cx + t * t * x, u * u * y0 + 2 * u * t * cy + t * t * y);
    }
}

void DgPath::CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y)
{
    float len = std::hypot(c1x - m_lastX, c1y - m_lastY) + std::hypot(c2x - c1x, c2y - c1y) +
                std::hypot(x - c2x, y - c2y);
    int n = DgCurveSteps(transform, len);
    float x0 = m_lastX, y0 = m_lastY;
    for (int i = 1; i <= n; i++)
    {
        float t = static_cast<float>(i) / n, u = 1 - t;
        float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        LineTo(a * x0 + b * c1x + c * c2x + d * x, a * y0 + b * c1y + c * c2y + d * y);
    }
}

void DgPath::Close()
{
    // No closing point is added: Rasterise joins the last point of each contour to its first. The
    // contour stays at the back of the list, so the shape methods and MarkHole can still set its
    // hole flag after this.
    m_open = false;
}

void DgPath::MarkHole()
{
    if (!contours.empty())
    {
        contours.back().hole = true;
    }
}

void DgPath::Ellipse(float cx, float cy, float rx, float ry, bool hole)
{
    // Length of the control handles as a fraction of the radius, with which one cubic closely
    // follows a quarter of an ellipse.
    const float k = 0.5522847f;
    MoveTo(cx + rx, cy);
    CubicTo(cx + rx, cy + ry * k, cx + rx * k, cy + ry, cx, cy + ry);
    CubicTo(cx - rx * k, cy + ry, cx - rx, cy + ry * k, cx - rx, cy);
    CubicTo(cx - rx, cy - ry * k, cx - rx * k, cy - ry, cx, cy - ry);
    CubicTo(cx + rx * k, cy - ry, cx + rx, cy - ry * k, cx + rx, cy);
    Close();
    contours.back().hole = hole;
}

void DgPath::RoundRect(float x, float y, float w, float h, float rx, float ry, bool hole)
{
    const float k = 0.5522847f;
    // Radii above half a side would make opposite corners overlap, so they are cut to half; a
    // large enough radius gives an ellipse. With zero radii the curves are skipped and the four
    // lines form a plain rectangle.
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    MoveTo(x + rx, y);
    LineTo(x + w - rx, y);
    if (rx > 0 && ry > 0)
    {
        CubicTo(x + w - rx + rx * k, y, x + w, y + ry - ry * k, x + w, y + ry);
    }
    LineTo(x + w, y + h - ry);
    if (rx > 0 && ry > 0)
    {
        CubicTo(x + w, y + h - ry + ry * k, x + w - rx + rx * k, y + h, x + w - rx, y + h);
    }
    LineTo(x + rx, y + h);
    if (rx > 0 && ry > 0)
    {
        CubicTo(x + rx - rx * k, y + h, x, y + h - ry + ry * k, x, y + h - ry);
    }
    LineTo(x, y + ry);
    if (rx > 0 && ry > 0)
    {
        CubicTo(x, y + ry - ry * k, x + rx - rx * k, y, x + rx, y);
    }
    Close();
    contours.back().hole = hole;
}

void DgPath::Polygon(const float *xy, int n, bool hole)
{
    if (n < 3)
    {
        return;
    }
    MoveTo(xy[0], xy[1]);
    for (int i = 1; i < n; i++)
    {
        LineTo(xy[2 * i], xy[2 * i + 1]);
    }
    Close();
    contours.back().hole = hole;
}

// Each segment becomes its own quad and each join a circle; their overlaps fill as one shape
// because coverage is clamped at 1. An open line gets no circle at its two ends, so they stay
// flat.
void DgPath::StrokePolyline(const float *xy, int n, float width, bool closed)
{
    float hw = width / 2;
    int segs = closed ? n : n - 1;
    for (int i = 0; i < segs; i++)
    {
        float x0 = xy[2 * i], y0 = xy[2 * i + 1];
        float x1 = xy[2 * ((i + 1) % n)], y1 = xy[2 * ((i + 1) % n) + 1];
        float dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
        if (len <= 0)
        {
            // A repeated point has no direction, and the division by len below would fail.
            continue;
        }
        // The normal, scaled to half the width. For (0, 0) to (10, 0) with width 4 it is (0, 2),
        // so the quad spans y from -2 to 2.
        float nx = -dy / len * hw, ny = dx / len * hw;
        float q[8] = {x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny};
        Polygon(q, 4);
    }
    for (int i = 0; i < n; i++)
    {
        if (closed || (i > 0 && i < n - 1))
        {
            Circle(xy[2 * i], xy[2 * i + 1], hw);
        }
    }
}

void DgPath::Append(const DgPath &other)
{
    // Without this, a following LineTo would add its points to the last appended contour. The
    // contours are copied as they are, already in pixel space, so this path's transform does not
    // touch them.
    Close();
    contours.insert(contours.end(), other.contours.begin(), other.contours.end());
}

// --- Coverage ---

namespace
{

// Each cell holds the change in signed coverage from the pixel on its left, not the coverage
// itself. An edge therefore writes only the cells it crosses, and the running sum in Rasterise
// carries its effect on to the right.
struct Accumulator
{
    int x0, y0, w, h; // pixel box covered
    // Rows of w + 2 cells. An edge lying on the right border has xai = w and also writes cell w +
    // 1, so the two spare cells keep it out of the next row.
    std::vector<float> acc;

    void Line(float ax, float ay, float bx, float by)
    {
        // Work in box coordinates.
        ax -= x0;
        bx -= x0;
        ay -= y0;
        by -= y0;
        // Pieces left of the box act as if they lay on its left edge; right of it they add
        // nothing visible. Split at both edges so the slope inside the box stays exact.
        ClipX(ax, ay, bx, by);
    }

    void ClipX(float ax, float ay, float bx, float by)
    {
        const float lo = 0.0f, hi = static_cast<float>(w);
        // Split points where the segment crosses the two edges, in order along it.
        float ts[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        int n = 1;
        if (ax != bx)
        {
            // With w = 10, a segment from x = -5 to 15 crosses at t = 0.25 and 0.75 and gives
            // three pieces: one moved to the left edge, one kept, one dropped. Drawn the other way
            // it meets the right edge first, hence the swap below.
            for (float edge : {lo, hi})
            {
                float t = (edge - ax) / (bx - ax);
                if (t > 0.0f && t < 1.0f)
                {
                    ts[n++] = t;
                }
            }
        }
        if (n == 3 && ts[1] > ts[2])
        {
            std::swap(ts[1], ts[2]);
        }
        ts[n] = 1.0f;
        for (int i = 0; i < n; i++)
        {
            float x0 = ax + (bx - ax) * ts[i], y0 = ay + (by - ay) * ts[i];
            float x1 = ax + (bx - ax) * ts[i + 1], y1 = ay + (by - ay) * ts[i + 1];
            // After the split a piece lies on one side of each edge, so its midpoint is enough to
            // place it. The clamps below only absorb rounding at the crossings.
            float mid = (x0 + x1) / 2;
            if (mid > hi)
            {
                continue; // right of the box: adds nothing to any pixel in it
            }
            if (mid < lo)
            {
                Raw(lo, y0, lo, y1); // left of the box: its winding lands on the first column
            }
            else
            {
                Raw(std::clamp(x0, lo, hi), y0, std::clamp(x1, lo, hi), y1);
            }
        }
    }

    void Raw(float ax, float ay, float bx, float by)
    {
        // A horizontal edge has no height, so it changes no coverage, and it would divide by zero
        // in dxdy.
        if (ay == by)
        {
            return;
        }
        // The sign records the direction of the edge, +1 for down and -1 for up, so the ends can
        // be swapped and the rows walked from top to bottom.
        float dir = 1.0f;
        if (ay > by)
        {
            dir = -1.0f;
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        float dxdy = (bx - ax) / (by - ay);
        float x = ax;
        if (ay < 0)
        {
            // The part above the box is skipped by moving x along the slope to row 0: with ay = -2
            // and dxdy = 0.5, x grows by 1.
            x -= ay * dxdy;
        }
        int ystart = std::max(0, static_cast<int>(std::floor(ay)));
        int yend = std::min(h, static_cast<int>(std::ceil(by)));
        const int stride = w + 2;
        for (int y = ystart; y < yend; y++)
        {
            float *row = &acc[static_cast<size_t>(y) * stride];
            // Height of the edge inside this row, less than 1 in a row where it starts or ends.
            float dy = std::min(static_cast<float>(y + 1), by) - std::max(static_cast<float>(y), ay);
            float xnext = x + dxdy * dy;
            float d = dy * dir;
            float xa = std::min(x, xnext), xb = std::max(x, xnext);
            xa = std::clamp(xa, 0.0f, static_cast<float>(w));
            xb = std::clamp(xb, 0.0f, static_cast<float>(w));
            float xaf = std::floor(xa);
            int xai = static_cast<int>(xaf);
            float xbc = std::ceil(xb);
            int xbi = static_cast<int>(xbc);
            if (xbi <= xai + 1)
            {
                // The edge stays within one column, and xmf is its mean distance from that
                // column's left side. A full-height edge at x = 2.25 adds 0.75 to cell 2 and 0.25
                // to cell 3, so the sums read 0.75, 1, 1 and so on.
                float xmf = 0.5f * (xa + xb) - xaf;
                row[xai] += d - d * xmf;
                row[xai + 1] += d * xmf;
            }
            else
            {
                // The edge crosses several columns, and s is the share of its height spent in each
                // full one. From xa = 0.5 to xb = 2.5 with d = 1, s is 0.5 and the cells get
                // 0.0625, 0.4375, 0.4375 and 0.0625, summing to 0.0625, 0.5, 0.9375 and 1. The
                // shares must add up to d, or the error would streak across the rest of the row.
                float s = 1.0f / (xb - xa);
                float x0f = xa - xaf;
                float a0 = 0.5f * s * (1.0f - x0f) * (1.0f - x0f);
                float x1f = xb - xbc + 1.0f;
                float am = 0.5f * s * x1f * x1f;
                row[xai] += d * a0;
                if (xbi == xai + 2)
                {
                    row[xai + 1] += d * (1.0f - a0 - am);
                }
                else
                {
                    float a1 = s * (1.5f - x0f);
                    row[xai + 1] += d * (a1 - a0);
                    for (int xi = xai + 2; xi < xbi - 1; xi++)
                    {
                        row[xi] += d * s;
                    }
                    float a2 = a1 + (xbi - xai - 3) * s;
                    row[xbi - 1] += d * (1.0f - a2 - am);
                }
                row[xbi] += d * am;
            }
            x = xnext;
        }
    }
};

float SignedArea(const std::vector<float> &xy)
{
    // Summed in double because the products are large and nearly cancel. The result is positive
    // for a contour that runs clockwise on the picture; only its sign is used.
    double area = 0;
    size_t n = xy.size() / 2;
    for (size_t i = 0; i < n; i++)
    {
        size_t j = (i + 1) % n;
        area +=
            static_cast<double>(xy[2 * i]) * xy[2 * j + 1] - static_cast<double>(xy[2 * j]) * xy[2 * i + 1];
    }
    return static_cast<float>(area / 2);
}

// Coverage of the path within the pixel box it touches (clipped to the image).
bool Rasterise(const DgPath &path, int width, int height, Accumulator &out)
{
    float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
    for (auto &c : path.contours)
    {
        for (size_t i = 0; i + 1 < c.xy.size(); i += 2)
        {
            minx = std::min(minx, c.xy[i]);
            maxx = std::max(maxx, c.xy[i]);
            miny = std::min(miny, c.xy[i + 1]);
            maxy = std::max(maxy, c.xy[i + 1]);
        }
    }
    // True only when no contour has a point, as the limits then keep their starting values.
    if (minx > maxx)
    {
        return false;
    }
    int bx0 = std::max(0, static_cast<int>(std::floor(minx)));
    int by0 = std::max(0, static_cast<int>(std::floor(miny)));
    int bx1 = std::min(width, static_cast<int>(std::ceil(maxx)) + 1);
    int by1 = std::min(height, static_cast<int>(std::ceil(maxy)) + 1);
    if (bx0 >= bx1 || by0 >= by1)
    {
        return false;
    }
    out.x0 = bx0;
    out.y0 = by0;
    out.w = bx1 - bx0;
    out.h = by1 - by0;
    out.acc.assign(static_cast<size_t>(out.w + 2) * out.h, 0.0f);
    for (auto &c : path.contours)
    {
        size_t n = c.xy.size() / 2;
        if (n < 3)
        {
            continue;
        }
        // Solids wind one way and holes the other, whatever way they were drawn.
        bool positive = SignedArea(c.xy) > 0;
        // Solids end up with positive area and holes with negative. A solid drawn with negative
        // area has positive and hole both false, so it is reversed. With keep_direction set, the
        // hole flag has no effect.
        bool reverse = !c.keep_direction && positive == c.hole;
        for (size_t i = 0; i < n; i++)
        {
            size_t j = (i + 1) % n;
            size_t a = reverse ? j : i, b = reverse ? i : j;
            out.Line(c.xy[2 * a], c.xy[2 * a + 1], c.xy[2 * b], c.xy[2 * b + 1]);
        }
    }
    // Running sums turn the accumulated areas into coverage.
    const int stride = out.w + 2;
    for (int y = 0; y < out.h; y++)
    {
        float *row = &out.acc[static_cast<size_t>(y) * stride];
        float sum = 0;
        for (int x = 0; x < out.w; x++)
        {
            sum += row[x];
            // Solids sum to negative values here, since their left edges run upwards, hence fabs.
            // Two overlapping solids reach 2 and are cut to 1, while a solid and a hole cancel to
            // 0.
            row[x] = std::min(1.0f, std::fabs(sum));
        }
    }
    return true;
}

inline void Over(float *dst, const DgColour &c, float cover)
{
    // c is straight and dst premultiplied, so only c is multiplied by the alpha. White at half
    // cover over opaque black gives 0.5 in each colour and 0.5 + 0.5 = 1 in alpha.
    float a = c.a * cover;
    if (a <= 0.0f)
    {
        return;
    }
    float k = 1.0f - a;
    dst[0] = c.r * a + dst[0] * k;
    dst[1] = c.g * a + dst[1] * k;
    dst[2] = c.b * a + dst[2] * k;
    dst[3] = a + dst[3] * k;
}

} // namespace

namespace
{
// Lays the colour that colour_at(x, y) gives for each pixel centre over the path's covered pixels.
template <typename ColourAt> void FillCovered(DgImage &img, const DgPath &path, ColourAt colour_at)
{
    Accumulator acc;
    if (!Rasterise(path, img.width, img.height, acc))
    {
        return;
    }
    const int stride = acc.w + 2;
    for (int y = 0; y < acc.h; y++)
    {
        const float *row = &acc.acc[static_cast<size_t>(y) * stride];
        float *dst = img.At(acc.x0, acc.y0 + y);
        for (int x = 0; x < acc.w; x++, dst += 4)
        {
            // Uncovered pixels of the box are skipped before colour_at is called, so a shader runs
            // only where it can show.
            if (row[x] > 0.0f)
            {
                Over(dst, colour_at(acc.x0 + x + 0.5f, acc.y0 + y + 0.5f), row[x]);
            }
        }
    }
}
} // namespace

void DgFill(DgImage &img, const DgPath &path, const DgColour &colour)
{
    FillCovered(img, path, [&colour](float, float) -> const DgColour & { return colour; });
}

void DgFillShader(DgImage &img, const DgPath &path, const DgShader &shader)
{
    FillCovered(img, path, shader);
}

std::vector<float> DgCoverage(const DgPath &path, int width, int height)
{
    std::vector<float> cover(static_cast<size_t>(width) * height, 0.0f);
    Accumulator acc;
    if (!Rasterise(path, width, height, acc))
    {
        // A path with no points or outside the image gives a map of zeros, so callers need no
        // special case.
        return cover;
    }
    const int stride = acc.w + 2;
    for (int y = 0; y < acc.h; y++)
    {
        for (int x = 0; x < acc.w; x++)
        {
            cover[static_cast<size_t>(acc.y0 + y) * width + acc.x0 + x] =
                acc.acc[static_cast<size_t>(y) * stride + x];
        }
    }
    return cover;
}

void DgFillCoverage(DgImage &img, const std::vector<float> &cover, const DgColour &colour)
{
    for (int y = 0; y < img.height; y++)
    {
        float *dst = img.At(0, y);
        // Rows are found by the image's width, so the map must have been made with the same width
        // and height.
        const float *c = &cover[static_cast<size_t>(y) * img.width];
        for (int x = 0; x < img.width; x++, dst += 4)
        {
            if (c[x] > 0.0f)
            {
                Over(dst, colour, c[x]);
            }
        }
    }
}

void DgPaint(DgImage &img, const DgShader &shader, int x0, int y0, int x1, int y1)
{
    // A negative x1 or y1 stands for the image's full extent. Other bounds are not clipped, so the
    // rectangle must lie within the image.
    if (x1 < 0)
    {
        x1 = img.width;
    }
    if (y1 < 0)
    {
        y1 = img.height;
    }
    for (int y = y0; y < y1; y++)
    {
        float *dst = img.At(x0, y);
        for (int x = x0; x < x1; x++, dst += 4)
        {
            Over(dst, shader(x + 0.5f, y + 0.5f), 1.0f);
        }
    }
}

void DgComposite(DgImage &dst, const DgImage &src, int x, int y, float opacity)
{
    for (int j = 0; j < src.height; j++)
    {
        int ty = y + j;
        if (ty < 0 || ty >= dst.height)
        {
            continue;
        }
        for (int i = 0; i < src.width; i++)
        {
            int tx = x + i;
            if (tx < 0 || tx >= dst.width)
            {
                continue;
            }
            const float *s = src.At(i, j);
            float *d = dst.At(tx, ty);
            // Both images are premultiplied, so opacity scales all four channels of src alike and
            // one formula serves colour and alpha.
            float k = 1.0f - s[3] * opacity;
            for (int c = 0; c < 4; c++)
            {
                d[c] = s[c] * opacity + d[c] * k;
            }
        }
    }
}

static void DgBoxPass(std::vector<float> &data, int w, int h, int r, bool horizontal)
{
    std::vector<float> line(static_cast<size_t>(std::max(w, h)) * 4);
    int n = horizontal ? w : h, lines = horizontal ? h : w;
    float inv = 1.0f / (2 * r + 1);
    for (int l = 0; l < lines; l++)
    {
        auto idx = [&](int i) -> size_t
        {
            // Positions past either end repeat the border pixel, so the picture does not fade
            // towards its edges.
            i = std::clamp(i, 0, n - 1);
            return horizontal ? (static_cast<size_t>(l) * w + i) * 4 : (static_cast<size_t>(i) * w + l) * 4;
        };
        float sum[4] = {0, 0, 0, 0};
        for (int i = -r; i <= r; i++)
        {
            for (int c = 0; c < 4; c++)
            {
                sum[c] += data[idx(i) + c];
            }
        }
        for (int i = 0; i < n; i++)
        {
            for (int c = 0; c < 4; c++)
            {
                // The window slides: it gains the pixel entering on the right and loses the one
                // leaving on the left, so the cost does not grow with r. For 3, 0, 0, 0 and r = 1
                // the sums are 6, 3, 0, 0 and the results 2, 1, 0, 0. They go to line first
                // because data is still being read.
                line[static_cast<size_t>(i) * 4 + c] = sum[c] * inv;
                sum[c] += data[idx(i + r + 1) + c] - data[idx(i - r) + c];
            }
        }
        for (int i = 0; i < n; i++)
        {
            for (int c = 0; c < 4; c++)
            {
                data[idx(i) + c] = line[static_cast<size_t>(i) * 4 + c];
            }
        }
    }
}

void DgBlur(DgImage &img, float radius)
{
    // The box reaches at least one pixel each way, so even radius 0 blurs a little. Radius 10
    // gives r = 5, a box 11 pixels wide.
    int r = std::max(1, static_cast<int>(radius / 1.7f));
    for (int pass = 0; pass < 3; pass++)
    {
        DgBoxPass(img.px, img.width, img.height, r, true);
        DgBoxPass(img.px, img.width, img.height, r, false);
    }
}

float DgSmooth(float e0, float e1, float x)
{
    // e0 and e1 must differ, as their difference divides; with e0 above e1 the ramp falls instead.
    // For e0 = 2, e1 = 4 and x = 2.5, t is 0.25 and the result 0.15625.
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
