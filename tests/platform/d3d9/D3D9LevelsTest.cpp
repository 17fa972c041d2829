// The next smaller level of a picture: each texel the rounded average of the 2 x 2 above it, on
// every shape of side, odd and of 1 too.
#include "platform/d3d9/D3D9Levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// The level by its definition: texel (x, y) from texels 2x and 2x + 1 of rows 2y and 2y + 1, each
// held to the picture's last row and column.
std::vector<uint8_t> Expected(const std::vector<uint8_t> &from, unsigned w, unsigned h)
{
    const unsigned nw = std::max(1u, w / 2), nh = std::max(1u, h / 2);
    std::vector<uint8_t> out(static_cast<size_t>(nw) * nh * 4);
    auto at = [&](unsigned x, unsigned y, int c)
    { return from[(static_cast<size_t>(std::min(y, h - 1)) * w + std::min(x, w - 1)) * 4 + c]; };
    for (unsigned y = 0; y < nh; y++)
        for (unsigned x = 0; x < nw; x++)
            for (int c = 0; c < 4; c++)
                out[(static_cast<size_t>(y) * nw + x) * 4 + c] = static_cast<uint8_t>(
                    (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                     at(2 * x + 1, 2 * y + 1, c) + 2) /
                    4);
    return out;
}
} // namespace

TEST(D3D9LevelsTest, EachLevelIsTheRoundedAverageOfTheTexelsAboveOnEveryShape)
{
    struct Size
    {
        unsigned w, h;
    };
    const Size sizes[] = {{1, 1}, {2, 2}, {1, 8},  {8, 1},   {2, 1},  {1, 3}, {5, 3},
                          {3, 5}, {7, 7}, {16, 4}, {64, 64}, {21, 6}, {9, 9}};
    for (const Size &s : sizes)
    {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        std::vector<uint8_t> from(static_cast<size_t>(s.w) * s.h * 4);
        for (size_t i = 0; i < from.size(); i++)
            from[i] = static_cast<uint8_t>((i * 37 + (i / 4) * 11) ^ (i >> 3)); // every byte its own value
        const std::vector<uint8_t> want = Expected(from, s.w, s.h);
        // One byte more, so that a write past the level shows.
        std::vector<uint8_t> got(want.size() + 1, 0xA5);
        D3D9HalveLevel(from.data(), s.w, s.h, got.data());
        EXPECT_EQ(got.back(), 0xA5) << "written past the level";
        got.pop_back();
        EXPECT_EQ(got, want);
    }
}

TEST(D3D9LevelsTest, AveragesRoundToTheNearestAndWhiteStaysWhite)
{
    // 1 + 2 + 2 + 2 = 7: 1.75 rounds to 2; 255 four times stays 255 (no overflow of a byte).
    const uint8_t from[16] = {1, 255, 0, 0, 2, 255, 0, 1, 2, 255, 0, 1, 2, 255, 1, 1};
    uint8_t out[4] = {};
    D3D9HalveLevel(from, 2, 2, out);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 255);
    EXPECT_EQ(out[2], 0); // 1 / 4 rounds down
    EXPECT_EQ(out[3], 1); // 3 / 4 rounds up
}

TEST(D3D9LevelsTest, LevelsMadeFromStripsAreTheLevelsOfTheWholePictureSentOnceInOrder)
{
    // Each case gives the picture in strips of the heights listed, over and over; every level's
    // rows must come in order, each once, and be the levels halved from the whole picture.
    struct Case
    {
        unsigned w, h;
        std::vector<unsigned> strips;
    };
    const Case cases[] = {
        {8, 8, {1}},     {8, 8, {8}},         {64, 64, {3}},     {64, 64, {7, 1, 16}}, {37, 23, {1, 2, 3, 5}},
        {37, 23, {4}},   {1, 9, {2}},         {9, 1, {1}},       {1, 1, {1}},          {5, 64, {13}},
        {64, 5, {2, 1}}, {128, 32, {31, 33}}, {33, 65, {64, 1}}, {2, 2, {1}},          {16, 16, {100}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " in strips of " << c.strips.front()
                                        << (c.strips.size() > 1 ? " and others" : ""));
        std::vector<uint8_t> picture(static_cast<size_t>(c.w) * c.h * 4);
        for (size_t i = 0; i < picture.size(); i++)
            picture[i] = static_cast<uint8_t>((i * 53 + (i / 4) * 7) ^ (i >> 5));
        // The whole chain by the definition.
        std::vector<std::vector<uint8_t>> want;
        std::vector<unsigned> widths, heights;
        {
            std::vector<uint8_t> from = picture;
            unsigned w = c.w, h = c.h;
            while (w > 1 || h > 1)
            {
                from = Expected(from, w, h);
                w = std::max(1u, w / 2), h = std::max(1u, h / 2);
                want.push_back(from);
                widths.push_back(w), heights.push_back(h);
            }
        }
        std::vector<std::vector<uint8_t>> got(want.size());
        std::vector<unsigned> next(want.size(), 0);
        D3D9LevelRows rows(c.w, c.h);
        const D3D9LevelRows::Send send = [&](int level, unsigned first, unsigned count, const uint8_t *pixels)
        {
            ASSERT_GE(level, 1);
            ASSERT_LE(static_cast<size_t>(level), want.size());
            const size_t k = static_cast<size_t>(level - 1);
            ASSERT_EQ(first, next[k]) << "level " << level << " out of order or sent twice";
            ASSERT_LE(first + count, heights[k]) << "level " << level << " past its last row";
            got[k].insert(got[k].end(), pixels, pixels + static_cast<size_t>(count) * widths[k] * 4);
            next[k] += count;
        };
        const unsigned largest = *std::max_element(c.strips.begin(), c.strips.end());
        unsigned y = 0;
        for (size_t s = 0; y < c.h; s++)
        {
            EXPECT_FALSE(rows.Done());
            const unsigned n = std::min(c.strips[s % c.strips.size()], c.h - y);
            rows.Add(picture.data() + static_cast<size_t>(y) * c.w * 4, n, send);
            y += n;
            // Between strips no level is held whole: a pair of rows in each at most (a few texels
            // on the narrowest levels), beside the rows made from the largest strip.
            if (y < c.h)
                EXPECT_LE(rows.BytesHeld(), static_cast<size_t>(c.w) * 4 * (4 + largest) + 16 * want.size());
        }
        EXPECT_TRUE(rows.Done());
        for (size_t k = 0; k < want.size(); k++)
            EXPECT_EQ(got[k], want[k]) << "level " << k + 1;
        EXPECT_EQ(rows.BytesHeld(), 0u) << "all rows sent, nothing is held";
    }
}
