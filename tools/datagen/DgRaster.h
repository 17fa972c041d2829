#pragma once
// Vector drawing for the data generator: premultiplied RGBA float images, paths of lines and
// Bezier curves, and an anti-aliased filler that computes exact area coverage per pixel
// (signed-area accumulation, the non-zero rule with solid contours summed and clamped).

#include <cstdint>
#include <functional>
#include <vector>

struct DgColour
{
    float r = 0, g = 0, b = 0, a = 1; // straight (not premultiplied) colour
};

inline DgColour DgRgb(float r, float g, float b, float a = 1.0f)
{
    return DgColour{r, g, b, a};
}
DgColour DgMix(const DgColour &a, const DgColour &b, float t);

// A picture being drawn: width x height pixels, premultiplied RGBA floats, row 0 at the top.
struct DgImage
{
    int width = 0;
    int height = 0;
    std::vector<float> px; // 4 floats a pixel
    // The colour written for fully transparent pixels (white unless a picture says otherwise).
    DgColour clear_colour{1, 1, 1, 0};

    DgImage() = default;
    DgImage(int w, int h, DgColour fill = DgColour{0, 0, 0, 0});
    float *At(int x, int y) { return &px[(static_cast<size_t>(y) * width + x) * 4]; }
    const float *At(int x, int y) const { return &px[(static_cast<size_t>(y) * width + x) * 4]; }
    // Straight 8-bit RGBA, rows top first (the form every writer takes).
    std::vector<uint8_t> ToRgba8() const;
};

// 2x3 affine transform: x' = a x + c y + e, y' = b x + d y + f.
struct DgMatrix
{
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    void Apply(float x, float y, float &ox, float &oy) const
    {
        ox = a * x + c * y + e;
        oy = b * x + d * y + f;
    }
    DgMatrix Then(const DgMatrix &next) const; // this, then next
    static DgMatrix Translate(float x, float y);
    static DgMatrix Scale(float sx, float sy);
    static DgMatrix Rotate(float radians);
    // Maps the design box (0, 0)-(dw, dh) onto the pixel rectangle (x, y, w, h).
    static DgMatrix BoxToRect(float dw, float dh, float x, float y, float w, float h);
};

// A path in pixel space. Points given to it pass through its current transform first, and
// curves are flattened at once. Closed contours are filled; a contour marked as a hole cuts
// out of the solids it lies in, whatever the direction it was drawn in.
class DgPath
{
public:
    DgMatrix transform;

    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    void QuadTo(float cx, float cy, float x, float y);
    void CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    void Close();
    void MarkHole(); // the current contour is a hole
    // Contours added from now on keep the direction they were drawn in: with the non-zero rule
    // a contour drawn against the others cuts them out, as the counters of glyphs do.
    bool keep_direction = false;
    void Ellipse(float cx, float cy, float rx, float ry, bool hole = false);
    void Circle(float cx, float cy, float r, bool hole = false) { Ellipse(cx, cy, r, r, hole); }
    void RoundRect(float x, float y, float w, float h, float rx, float ry, bool hole = false);
    void Rect(float x, float y, float w, float h, bool hole = false) { RoundRect(x, y, w, h, 0, 0, hole); }
    // A polygon from n points (x0, y0, x1, y1, ...).
    void Polygon(const float *xy, int n, bool hole = false);
    // A stroke along the polyline as a union of segment quads and round joins.
    void StrokePolyline(const float *xy, int n, float width, bool closed);
    void Append(const DgPath &other);

    struct Contour
    {
        std::vector<float> xy; // pixel space
        bool hole = false;
        bool keep_direction = false; // filled by its own winding (font outlines with counters)
    };
    std::vector<Contour> contours;

private:
    float m_lastX = 0, m_lastY = 0; // design space
    bool m_open = false;
    void AddPoint(float x, float y);
};

// Coverage paint: called with the pixel centre, returns the straight colour to put there.
typedef std::function<DgColour(float x, float y)> DgShader;

// Fills the path onto the image with src-over compositing.
void DgFill(DgImage &img, const DgPath &path, const DgColour &colour);
void DgFillShader(DgImage &img, const DgPath &path, const DgShader &shader);
// The coverage (0..1) of the path over the whole image, one float a pixel.
std::vector<float> DgCoverage(const DgPath &path, int width, int height);
// Puts the colour over the image by a coverage map of the image's size.
void DgFillCoverage(DgImage &img, const std::vector<float> &cover, const DgColour &colour);

// Per-pixel painting of the whole image (or a rectangle) with a shader, src-over.
void DgPaint(DgImage &img, const DgShader &shader, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1);
// Puts src over dst at (x, y) (whole pixels).
void DgComposite(DgImage &dst, const DgImage &src, int x, int y, float opacity = 1.0f);
// Separable box-ish blur (three box passes approximate a Gaussian) of the premultiplied pixels.
void DgBlur(DgImage &img, float radius);
// Smooth step used by the analytic pattern shaders: 0 below e0, 1 above e1.
float DgSmooth(float e0, float e1, float x);
