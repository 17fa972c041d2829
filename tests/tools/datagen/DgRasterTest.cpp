// The anti-aliased filler: coverage is the exact area of the shape in each pixel.

#include "tools/datagen/DgRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

static double Sum(const std::vector<float> &v)
{
    return std::accumulate(v.begin(), v.end(), 0.0);
}

TEST(DgRasterTest, CoverageAddsUpToTheShapesArea)
{
    struct Case
    {
        const char *what;
        void (*build)(DgPath &);
        double area;
        double tolerance;
    };
    const Case cases[] = {
        {"pixel-aligned square", [](DgPath &p) { p.Rect(2, 3, 10, 5); }, 50.0, 1e-3},
        {"square on half pixels", [](DgPath &p) { p.Rect(2.5f, 3.25f, 10, 5); }, 50.0, 1e-3},
        {"circle", [](DgPath &p) { p.Circle(16, 16, 10); }, M_PI * 100, 1.0},
        {"triangle",
         [](DgPath &p)
         {
             float t[6] = {1, 1, 21, 1, 1, 31};
             p.Polygon(t, 3);
         },
         300.0, 1e-2},
        {"ring: a hole cuts out",
         [](DgPath &p)
         {
             p.Circle(16, 16, 10);
             p.Circle(16, 16, 5, true);
         },
         M_PI * 75, 1.0},
        {"two overlapping solids make their union",
         [](DgPath &p)
         {
             // Each square has an area of 100 and they share x 7 to 12 over 10 rows: 100 + 100 -
             // 50 = 150.
             p.Rect(2, 2, 10, 10);
             p.Rect(7, 2, 10, 10);
         },
         150.0, 1e-3},
        {"a shape half off the picture keeps only its inside", [](DgPath &p) { p.Rect(-10, 4, 20, 4); }, 40.0,
         1e-3},
    };
    for (auto &c : cases)
    {
        DgPath p;
        c.build(p);
        std::vector<float> cover = DgCoverage(p, 32, 40);
        EXPECT_NEAR(Sum(cover), c.area, c.tolerance) << c.what;
        for (float v : cover)
        {
            // The sum alone would miss a pixel above 1 that is offset by one below 0.
            ASSERT_GE(v, 0.0f) << c.what;
            ASSERT_LE(v, 1.0f) << c.what;
        }
    }
}

TEST(DgRasterTest, EdgesAreAntiAliasedByArea)
{
    DgPath p;
    p.Rect(2.25f, 1, 4.5f, 3); // columns 2 and 6 are a quarter and three quarters covered
    std::vector<float> c = DgCoverage(p, 10, 5);
    // The shape runs from x 2.25 to 6.75: column 2 holds 3 - 2.25 = 0.75 of it and column 6 holds
    // 6.75 - 6 = 0.75.
    EXPECT_NEAR(c[2 * 10 + 2], 0.75f, 1e-4);
    EXPECT_NEAR(c[2 * 10 + 3], 1.0f, 1e-4);
    EXPECT_NEAR(c[2 * 10 + 6], 0.75f, 1e-4);
    EXPECT_NEAR(c[2 * 10 + 7], 0.0f, 1e-4);
    EXPECT_NEAR(c[0 * 10 + 4], 0.0f, 1e-4);
}

TEST(DgRasterTest, DirectionOfDrawingDoesNotMatterButHolesDo)
{
    float cw[8] = {1, 1, 9, 1, 9, 9, 1, 9}, ccw[8] = {1, 1, 1, 9, 9, 9, 9, 1};
    DgPath a, b;
    a.Polygon(cw, 4);
    b.Polygon(ccw, 4);
    EXPECT_NEAR(Sum(DgCoverage(a, 10, 10)), 64.0, 1e-3);
    EXPECT_NEAR(Sum(DgCoverage(b, 10, 10)), 64.0, 1e-3);
    // Kept directions follow the non-zero rule, as glyph outlines with counters need.
    DgPath glyph;
    // The two outlines run opposite ways, so inside the inner one the windings cancel to zero and
    // its 4 by 4 = 16 pixels stay empty.
    glyph.keep_direction = true;
    glyph.Polygon(cw, 4);
    float inner[8] = {3, 3, 3, 7, 7, 7, 7, 3}; // drawn the other way round
    glyph.Polygon(inner, 4);
    EXPECT_NEAR(Sum(DgCoverage(glyph, 10, 10)), 64.0 - 16.0, 1e-3);
}

TEST(DgRasterTest, FillComposesOverWhatIsThere)
{
    DgImage img(4, 4, DgRgb(0, 0, 1, 1));
    DgPath p;
    p.Rect(0, 0, 2, 4);
    // Red and blue both end at 0.5 * 255 = 127.5, rounded to 128; alpha is 0.5 + 1 * 0.5 = 1,
    // hence 255.
    DgFill(img, p, DgRgb(1, 0, 0, 0.5f));
    std::vector<uint8_t> px = img.ToRgba8();
    // Left half: half red over blue; right half untouched.
    EXPECT_EQ(px[0], 128);
    EXPECT_EQ(px[2], 128);
    EXPECT_EQ(px[3], 255);
    EXPECT_EQ(px[3 * 4 + 0], 0);
    EXPECT_EQ(px[3 * 4 + 2], 255);
}

TEST(DgRasterTest, ClearPixelsTakeTheClearColour)
{
    DgImage img(2, 1);
    EXPECT_EQ(img.ToRgba8(), (std::vector<uint8_t>{255, 255, 255, 0, 255, 255, 255, 0}));
    // Takes effect when the bytes are made, so it can be set on an existing image; alpha stays 0.
    img.clear_colour = DgRgb(0, 0, 0);
    EXPECT_EQ(img.ToRgba8(), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));
}
