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
    const Size sizes[] = {{1, 1}, {2, 2}, {1, 8}, {8, 1}, {2, 1}, {1, 3}, {5, 3}, {3, 5}, {7, 7}, {16, 4}, {64, 64}};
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
