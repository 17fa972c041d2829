// The damage finder over plain marks, on a picture of 1000 x 1000 pixels: the calls that differ
// give their boxes, near boxes become one, no more than a few are left, a frame changed over most
// of the picture or by too many calls is drawn whole, and a call that the changes move across the
// still picture's count is damaged too.
#include "platform/d3d9/D3D9Damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace d3d9gl;

namespace
{
constexpr unsigned SIDE = 1000;

// A call's mark by a name of the call (the same name: the same call) and its box.
Mark Call(uint64_t name, LONG l, LONG t, LONG r, LONG b)
{
    return Mark{name, name * 7 + 1, RECT{l, t, r, b}};
}

// A 10 x 10 call at the given corner.
Mark Small(uint64_t name, LONG x, LONG y)
{
    return Call(name, x, y, x + 10, y + 10);
}

std::string Boxes(std::vector<RECT> boxes)
{
    std::sort(boxes.begin(), boxes.end(),
              [](const RECT &a, const RECT &b)
              { return a.left != b.left ? a.left < b.left : a.top < b.top; });
    std::string s;
    for (const RECT &r : boxes)
        s += std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
             std::to_string(r.bottom) + " ";
    return s;
}

// A frame of background calls: a whole clear and n small calls along the top rows.
std::vector<Mark> Frame(size_t n)
{
    std::vector<Mark> marks{Call(1, 0, 0, SIDE, SIDE)};
    for (size_t i = 0; i < n; i++)
        marks.push_back(Small(100 + i, static_cast<LONG>(i % 50) * 20, static_cast<LONG>(i / 50) * 20));
    return marks;
}
} // namespace

TEST(D3D9DamageTest, TheBoxesAreThoseOfTheCallsThatDifferJoinedWhenNear)
{
    struct Case
    {
        const char *what;
        std::vector<Mark> last, now;
        size_t still_calls;
        bool in_part;
        std::string boxes;
        size_t common;
    };
    const std::vector<Mark> base = Frame(10);
    auto with = [&](std::vector<Mark> m, size_t at, Mark call)
    {
        m.insert(m.begin() + static_cast<long>(at), call);
        return m;
    };
    auto changed = [&](std::vector<Mark> m, size_t at, Mark call)
    {
        m[at] = call;
        return m;
    };
    const Case cases[] = {
        {"the same frame", base, base, 0, true, "", 11},
        {"one call moved: its old and new boxes, apart", base, changed(base, 5, Small(900, 500, 500)), 0,
         true, "80,0-90,10 500,500-510,510 ", 5},
        {"one call moved a little: the two boxes are one", base, changed(base, 5, Small(900, 84, 3)), 0, true,
         "80,0-94,13 ", 5},
        {"a call put in far away", base, with(base, 11, Small(900, 700, 700)), 0, true, "700,700-710,710 ",
         11},
        // Two boxes with 50 pixels between them: their join grows by 500 pixels, less than the slack.
        {"two calls put in near each other: one box", base,
         with(with(base, 11, Small(900, 600, 600)), 12, Small(901, 660, 600)), 0, true, "600,600-670,610 ",
         11},
        // Three hundred pixels apart both ways, a join would grow by tens of thousands.
        {"two calls put in far from each other: two boxes", base,
         with(with(base, 11, Small(900, 300, 300)), 12, Small(901, 600, 600)), 0, true,
         "300,300-310,310 600,600-610,610 ", 11},
        {"a call left out: its box", base,
         [&]
         {
             auto m = base;
             m.erase(m.begin() + 3);
             return m;
         }(),
         0, true, "40,0-50,10 ", 3},
    };
    for (const Case &c : cases)
    {
        std::vector<RECT> damage{RECT{1, 2, 3, 4}};
        size_t common = 99;
        EXPECT_EQ(FindDamage(c.last, c.now, c.still_calls, SIDE, SIDE, &damage, &common), c.in_part)
            << c.what;
        EXPECT_EQ(Boxes(damage), c.boxes) << c.what;
        EXPECT_EQ(common, c.common) << c.what;
    }
}

TEST(D3D9DamageTest, BoxesFarApartAreJoinedDownToTheMostAFrameIsDrawnIn)
{
    const std::vector<Mark> last = Frame(4);
    for (size_t added : {DAMAGE_MAX_BOXES - 1, DAMAGE_MAX_BOXES, DAMAGE_MAX_BOXES + 1, DAMAGE_MAX_BOXES + 5})
    {
        // Small calls on a diagonal, 80 and 70 pixels apart: no two are near.
        std::vector<Mark> now = last;
        for (size_t i = 0; i < added; i++)
            now.push_back(Small(900 + i, static_cast<LONG>(i * 80), static_cast<LONG>(100 + i * 70)));
        std::vector<RECT> damage;
        size_t common = 0;
        ASSERT_TRUE(FindDamage(last, now, 0, SIDE, SIDE, &damage, &common)) << added;
        // Joined pairs may meet others and be joined with them too.
        if (added <= DAMAGE_MAX_BOXES)
        {
            EXPECT_EQ(damage.size(), added);
        }
        else
        {
            EXPECT_TRUE(damage.size() >= 1 && damage.size() <= DAMAGE_MAX_BOXES)
                << added << ": " << damage.size();
        }
        // The boxes are apart (each pixel is drawn within one box only) and cover every change.
        for (size_t i = 0; i < damage.size(); i++)
            for (size_t j = i + 1; j < damage.size(); j++)
                EXPECT_FALSE(BoxesMeet(damage[i], damage[j])) << added;
        for (size_t i = last.size(); i < now.size(); i++)
            EXPECT_TRUE(std::any_of(damage.begin(), damage.end(),
                                    [&](const RECT &d)
                                    { return BoxArea(BoxCut(d, now[i].box)) == BoxArea(now[i].box); }))
                << added << " call " << i;
    }
}

TEST(D3D9DamageTest, AFrameChangedOverMostOfThePictureOrByTooManyCallsIsDrawnWhole)
{
    const std::vector<Mark> last = Frame(4);
    // The share of the picture is 3/5: 600 rows of 1000 pixels; a row more is past it.
    for (LONG rows : {599, 600, 601})
    {
        std::vector<Mark> now = last;
        now.push_back(Call(900, 0, 0, SIDE, rows));
        std::vector<RECT> damage;
        size_t common = 0;
        EXPECT_EQ(FindDamage(last, now, 0, SIDE, SIDE, &damage, &common), rows <= 600) << rows;
        EXPECT_EQ(damage.empty(), rows > 600) << rows;
    }
    // Calls of a new frame all different from the last's: past the most changes looked for, the
    // search gives up however small the boxes.
    for (size_t n : {size_t{100}, size_t{128}, size_t{129}, size_t{200}})
    {
        std::vector<Mark> a{Call(1, 0, 0, SIDE, SIDE)}, b{Call(1, 0, 0, SIDE, SIDE)};
        for (size_t i = 0; i < n; i++)
        {
            a.push_back(Call(1000 + i, 0, 0, 1, 1));
            b.push_back(Call(5000 + i, 0, 0, 1, 1));
        }
        std::vector<RECT> damage;
        size_t common = 0;
        EXPECT_EQ(FindDamage(a, b, 0, SIDE, SIDE, &damage, &common), 2 * n <= DAMAGE_MAX_CHANGES) << n;
        EXPECT_EQ(common, 1u) << n;
    }
}

TEST(D3D9DamageTest, ACallTheChangesMoveAcrossTheStillPicturesCountIsDamagedToo)
{
    // The still picture holds the first three calls of the last frame: the clear, A and B.
    const Mark clear = Call(1, 0, 0, SIDE, SIDE), a = Small(10, 0, 0), b = Small(11, 100, 0),
               x = Small(12, 500, 0), y = Small(13, 900, 900), added = Small(20, 300, 300);
    struct Case
    {
        const char *what;
        std::vector<Mark> last, now;
        std::string with_still, without;
    };
    const Case cases[] = {
        // A call put in before the count pushes B out of the still picture: drawn again in its box.
        {"pushed out",
         {clear, a, b, x, y},
         {clear, a, added, b, x, y},
         "100,0-110,10 300,300-310,310 ",
         "300,300-310,310 "},
        // A call of the still picture left out brings X into it.
        {"brought in", {clear, a, b, x, y}, {clear, b, x, y}, "0,0-10,10 500,0-510,10 ", "0,0-10,10 "},
        // Changes after the count move nothing across it.
        {"after the count",
         {clear, a, b, x, y},
         {clear, a, b, x, added, y},
         "300,300-310,310 ",
         "300,300-310,310 "},
        // The calls the frames start with alike are pairs of the same place, whatever the count.
        {"a common start longer than the count",
         {clear, a, b, x, y},
         {clear, a, b, x, y, added},
         "300,300-310,310 ",
         "300,300-310,310 "},
    };
    for (const Case &c : cases)
    {
        for (size_t still : {size_t{3}, size_t{0}})
        {
            std::vector<RECT> damage;
            size_t common = 0;
            ASSERT_TRUE(FindDamage(c.last, c.now, still, SIDE, SIDE, &damage, &common)) << c.what;
            EXPECT_EQ(Boxes(damage), still ? c.with_still : c.without) << c.what << ", still " << still;
        }
    }
}

TEST(D3D9DamageTest, TheFramesStartAlikeAndTheMarksBeginWith)
{
    const std::vector<Mark> f = Frame(5), g = [&]
    {
        auto m = Frame(5);
        m[3] = Small(900, 1, 1);
        return m;
    }();
    EXPECT_EQ(CallsAlikeAtStart(f, f), f.size());
    EXPECT_EQ(CallsAlikeAtStart(f, g), 3u);
    EXPECT_EQ(CallsAlikeAtStart(f, {}), 0u);
    EXPECT_TRUE(MarksBeginWith(f, std::vector<Mark>(f.begin(), f.begin() + 3)));
    EXPECT_TRUE(MarksBeginWith(f, f));
    EXPECT_FALSE(MarksBeginWith(f, {}));
    EXPECT_FALSE(MarksBeginWith(std::vector<Mark>(f.begin(), f.begin() + 2),
                                std::vector<Mark>(f.begin(), f.begin() + 3)));
    EXPECT_FALSE(MarksBeginWith(g, std::vector<Mark>(f.begin(), f.begin() + 4)));
}
