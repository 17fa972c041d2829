// The frame plan over plain facts: a frame is drawn in the boxes where it changed when the canvas
// holds the last frame and the frame stands alone; over the still picture when it begins with
// the still picture's calls or with enough calls of the last frame to make one; whole otherwise,
// counted by why.
#include "platform/d3d9/D3D9FramePlan.h"

#include "platform/d3d9/D3D9Damage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace d3d9gl;

namespace
{
constexpr unsigned SIDE = 1000;

Mark Call(uint64_t name, LONG l, LONG t, LONG r, LONG b)
{
    return Mark{name, name * 7 + 1, RECT{l, t, r, b}};
}

// A frame of a whole clear and then n small calls.
std::vector<Mark> Frame(size_t n, uint64_t first_name = 100)
{
    std::vector<Mark> marks{Call(1, 0, 0, SIDE, SIDE)};
    for (size_t i = 0; i < n; i++)
        marks.push_back(
            Call(first_name + i, static_cast<LONG>(i) * 20, 0, static_cast<LONG>(i) * 20 + 10, 10));
    return marks;
}

// f with a large call (most of the picture) put in after its first `at` calls.
std::vector<Mark> WithLarge(std::vector<Mark> f, size_t at)
{
    f.insert(f.begin() + static_cast<long>(at), Call(999, 0, 100, SIDE, SIDE));
    return f;
}
} // namespace

TEST(D3D9FramePlanTest, EachFrameIsDrawnWholeInPartOrOverTheStillPictureAndWhy)
{
    const std::vector<Mark> none, last = Frame(20);
    // A small change at the end; a large one after the first 7, 8 and 2 calls.
    const std::vector<Mark> small = [&]
    {
        auto m = last;
        m.push_back(Call(500, 600, 600, 610, 610));
        return m;
    }();
    const std::vector<Mark> large_after_7 = WithLarge(last, 7), large_after_8 = WithLarge(last, 8),
                            large_after_2 = WithLarge(last, 2);
    const std::vector<Mark> still_of_3(last.begin(), last.begin() + 3);
    struct Case
    {
        const char *what;
        FrameFacts facts;
        FrameDraw draw;
        WholeWhy why;
        size_t boxes;
    };
    FrameFacts usual;
    usual.has_canvas = usual.canvas_holds_last = usual.stands_alone = true;
    usual.last = &last;
    usual.now = &small;
    usual.still = &none;
    usual.width = usual.height = SIDE;
    auto facts = [&](auto change)
    {
        FrameFacts f = usual;
        change(f);
        return f;
    };
    const Case cases[] = {
        {"a small change", usual, FrameDraw::InPart, WholeWhy::ChangedMuch, 1},
        {"the same calls", facts([&](FrameFacts &f) { f.now = &last; }), FrameDraw::InPart,
         WholeWhy::ChangedMuch, 0},
        {"sent before presenting", facts([](FrameFacts &f) { f.frame_sent = true; }), FrameDraw::Whole,
         WholeWhy::SentBeforePresent, 0},
        {"sent before presenting, after a device change too",
         facts([](FrameFacts &f) { f.frame_sent = f.must_draw_whole = true; }), FrameDraw::Whole,
         WholeWhy::SentBeforePresent, 0},
        {"a window or device change", facts([](FrameFacts &f) { f.must_draw_whole = true; }),
         FrameDraw::Whole, WholeWhy::WindowOrDevice, 0},
        {"no whole clear", facts([](FrameFacts &f) { f.stands_alone = false; }), FrameDraw::Whole,
         WholeWhy::NoWholeClear, 0},
        {"after a frame without one",
         facts([&](FrameFacts &f) { f.canvas_holds_last = false, f.now = &large_after_2; }), FrameDraw::Whole,
         WholeWhy::AfterNotAlone, 0},
        {"multisampled", facts([](FrameFacts &f) { f.multisampled = true; }), FrameDraw::Whole,
         WholeWhy::Multisampled, 0},
        // The still picture's count: 7 calls alike at the start are too few to make one from.
        {"a large change after 7 calls alike", facts([&](FrameFacts &f) { f.now = &large_after_7; }),
         FrameDraw::Whole, WholeWhy::ChangedMuch, 0},
        {"a large change after 8 calls alike", facts([&](FrameFacts &f) { f.now = &large_after_8; }),
         FrameDraw::OverStill, WholeWhy::ChangedMuch, 1},
        // The whole clear must be among the calls alike: the picture they draw stands alone.
        {"8 calls alike, the first whole clear after them",
         facts([&](FrameFacts &f) { f.now = &large_after_8, f.cleared_mark = 8; }), FrameDraw::Whole,
         WholeWhy::ChangedMuch, 0},
        {"a large change after the still picture's calls",
         facts([&](FrameFacts &f) { f.now = &large_after_2, f.still = &still_of_3; }), FrameDraw::Whole,
         WholeWhy::ChangedMuch, 0},
        {"a large change after more than the still picture's calls",
         facts([&](FrameFacts &f) { f.now = &large_after_7, f.still = &still_of_3; }), FrameDraw::OverStill,
         WholeWhy::ChangedMuch, 1},
        // Over the still picture even when the canvas does not hold the last frame.
        {"after a frame without a whole clear, beginning with the still picture's calls",
         facts([&](FrameFacts &f) { f.canvas_holds_last = false, f.still = &still_of_3; }),
         FrameDraw::OverStill, WholeWhy::ChangedMuch, 1},
        {"no canvas", facts([](FrameFacts &f) { f.has_canvas = false; }), FrameDraw::Whole,
         WholeWhy::ChangedMuch, 0},
    };
    for (const Case &c : cases)
    {
        const FramePlan plan = PlanFrame(c.facts);
        EXPECT_EQ(static_cast<int>(plan.draw), static_cast<int>(c.draw)) << c.what;
        EXPECT_EQ(plan.InPart(), c.draw != FrameDraw::Whole) << c.what;
        if (c.draw == FrameDraw::Whole)
        {
            EXPECT_EQ(static_cast<int>(plan.why), static_cast<int>(c.why)) << c.what;
        }
        EXPECT_EQ(plan.damage.size(), c.boxes) << c.what;
        if (c.draw == FrameDraw::OverStill)
        {
            ASSERT_EQ(plan.damage.size(), 1u) << c.what;
            EXPECT_EQ(BoxArea(plan.damage[0]), static_cast<long long>(SIDE) * SIDE) << c.what;
        }
    }
}

TEST(D3D9FramePlanTest, TheCallsAlikeAtTheStartAreCountedForTheStillPicture)
{
    const std::vector<Mark> none, last = Frame(20), large = WithLarge(last, 9), small = Frame(21);
    FrameFacts f;
    f.has_canvas = f.canvas_holds_last = f.stands_alone = true;
    f.last = &last;
    f.still = &none;
    f.width = f.height = SIDE;
    f.now = &large;
    EXPECT_EQ(PlanFrame(f).common, 9u);
    f.now = &small;
    EXPECT_EQ(PlanFrame(f).common, last.size());
}
