/*
 * Checks how EngScroller turns presses, moves and clicks into taps and scroll positions. Time
 * comes from the global eng_main_current_time, which the tests move by hand, so no test really
 * waits. Taps are delivered from Tick through a callback that appends them to the fixture's list,
 * while a drag changes the position directly in MouseMove. TurnOn has to come before any input,
 * because a scroller that is off refuses it.
 */
#include "engine/core/EngScroller.h"

#include "engine/core/EngMain.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Tap
{
    int kind;
    int count;
    float x;
    float y;
};

// The user pointer is the fixture's taps vector, as given to SetTapCallback, so the cast must
// match that type.
void RecordTap(int kind, int count, float x, float y, void *user)
{
    static_cast<std::vector<Tap> *>(user)->push_back({kind, count, x, y});
}

class EngScrollerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fixed start time makes each test independent of the time an earlier one left behind.
        eng_main_current_time = 10.0;
        eng_main_frame_period = 1.0f / 60.0f;
        scroller.SetTapCallback(RecordTap, &taps);
    }

    // A vertical scroller over a 200-unit high area, speed factor 400, positions 0..100.
    void TurnOnVertical(char overscroll, float threshold = 3)
    {
        _Dimension area = {100, 100, 200, 200};
        scroller.TurnOn(&area, false, false, 0, 0, 0, 0, 0, false, true, 50, 0, 100, 400, threshold,
                        overscroll, 0.2f);
    }

    void Advance(double seconds) { eng_main_current_time += seconds; }

    EngScroller scroller;
    std::vector<Tap> taps;
};
} // namespace

// The press is at 10.0 and the release at 10.1. The tick at 10.3 delivers nothing, and the one at
// 10.41 delivers the tap.
TEST_F(EngScrollerTest, ShortPressAndReleaseIsOneTapDeliveredLater)
{
    TurnOnVertical(false);
    EXPECT_TRUE(scroller.MouseButton(false, true, 150, 150, false, true));
    Advance(0.1);
    EXPECT_TRUE(scroller.MouseButton(false, false, 150, 150, false, true));
    Advance(0.2);
    scroller.Tick();
    EXPECT_TRUE(taps.empty()) << "the tap waits 0.3 s for a second one";
    Advance(0.11);
    EXPECT_TRUE(scroller.Tick());
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].count, 1);
    EXPECT_EQ(taps[0].kind, 0);
    EXPECT_FLOAT_EQ(taps[0].x, 150);
}

// The second click comes 0.15 s after the first, so the two merge into one tap with count 2 at the
// second click's position. The tick in between must not deliver the first click by itself.
TEST_F(EngScrollerTest, TwoQuickClicksAreOneDoubleTap)
{
    TurnOnVertical(false);
    scroller.Click(false, 150, 150);
    Advance(0.15);
    scroller.Tick();
    scroller.Click(false, 152, 151);
    Advance(0.31);
    scroller.Tick();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].count, 2);
    EXPECT_FLOAT_EQ(taps[0].x, 152);
}

TEST_F(EngScrollerTest, SlowPressIsNoTapAndTapsCanBeRefused)
{
    TurnOnVertical(false);
    scroller.MouseButton(false, true, 150, 150, false, true);
    // Held for 0.25 s, where the 0.1 s press of the first test still counted as a tap.
    Advance(0.25);
    scroller.MouseButton(false, false, 150, 150, false, true);
    Advance(1);
    scroller.Tick();
    EXPECT_TRUE(taps.empty());

    // The last argument refuses taps, so even an immediate release yields none and returns false.
    scroller.MouseButton(false, true, 150, 150, false, false);
    EXPECT_FALSE(scroller.MouseButton(false, false, 150, 150, false, false));
    Advance(1);
    scroller.Tick();
    EXPECT_TRUE(taps.empty());
}

// The position changes by the move divided by the area's height times the speed, in the opposite
// direction: 10 / 200 * 400 = 20, from 50 to 30. The whole move counts once it passes the
// threshold, which is not subtracted. A move of 100 would reach -150 and stops at 0.
TEST_F(EngScrollerTest, DragFollowsThePointerPastTheThreshold)
{
    struct Case
    {
        float move_by;
        float expected_position;
    } cases[] = {
        {2, 50},   // within the threshold of 3: nothing scrolls
        {10, 30},  // 10 of 200 units at speed 400: 20 the other way
        {-10, 70}, // and the mirror image
        {100, 0},  // clamped at the minimum without overscroll
    };
    for (const Case &c : cases)
    {
        // The previous case never released the button. Turning the scroller on again puts the
        // position back to 50.
        TurnOnVertical(false);
        scroller.MouseButton(false, true, 150, 150, false, true);
        scroller.MouseMove(150, 150, false);
        scroller.MouseMove(150, 150 + c.move_by, false);
        EXPECT_FLOAT_EQ(scroller.GetYPosition(), c.expected_position) << "move by " << c.move_by;
    }
}

TEST_F(EngScrollerTest, OverscrollHoldsUntilReleaseThenSpringsBack)
{
    TurnOnVertical(true);
    scroller.MouseButton(false, true, 150, 150, false, true);
    scroller.MouseMove(150, 150, false);
    scroller.MouseMove(150, 110, false); // 40 units up: +80, to 130
    EXPECT_FLOAT_EQ(scroller.GetYPosition(), 130);
    Advance(0.5);
    EXPECT_FALSE(scroller.Tick()) << "no spring while the axis is held";
    EXPECT_FLOAT_EQ(scroller.GetYPosition(), 130);

    scroller.MouseButton(false, false, 150, 110, false, true);
    // Letting go doesn't move the position itself; the way back happens in the ticks.
    EXPECT_FLOAT_EQ(scroller.GetYPosition(), 130);
    float previous = scroller.GetYPosition();
    // The clock stands still in this loop, so the spring advances per Tick and not by
    // eng_main_current_time. The limit of 600 keeps a spring that never settles from hanging the
    // test, and the final check then fails.
    for (int i = 0; i < 600 && scroller.Tick(); i++)
    {
        EXPECT_LE(scroller.GetYPosition(), previous);
        EXPECT_GE(scroller.GetYPosition(), 100);
        previous = scroller.GetYPosition();
    }
    EXPECT_FLOAT_EQ(scroller.GetYPosition(), 100);
}

TEST_F(EngScrollerTest, EmptyAreaLeavesItOff)
{
    // Only the width is zero, and both axes have usable ranges, so the empty area alone keeps the
    // scroller off.
    _Dimension area = {0, 0, 0, 100};
    scroller.TurnOn(&area, false, true, 0, 0, 10, 100, 3, false, true, 0, 0, 10, 100, 3, false, 0.2f);
    EXPECT_FALSE(scroller.IsOn());
    EXPECT_FALSE(scroller.MouseButton(false, true, 10, 10, false, true));
    EXPECT_FALSE(scroller.MouseMove(50, 50, false));
    EXPECT_FALSE(scroller.Tick());
}

TEST_F(EngScrollerTest, PressOutsideTheAreaDoesNotScroll)
{
    TurnOnVertical(false);
    EXPECT_FALSE(scroller.MouseButton(false, true, 10, 10, false, true));
    // The 90 units moved would be far past the threshold, but no press inside the area began a
    // drag.
    EXPECT_FALSE(scroller.MouseMove(10, 100, false));
    EXPECT_FLOAT_EQ(scroller.GetYPosition(), 50);
}

TEST_F(EngScrollerTest, AxisLockKeepsTheDragOnTheDominantAxis)
{
    _Dimension area = {0, 0, 200, 200};
    scroller.TurnOn(&area, true, true, 50, 0, 100, 400, 3, false, true, 50, 0, 100, 400, 3, false, 0.2f);
    scroller.MouseButton(false, true, 100, 100, false, true);
    scroller.MouseMove(100, 100, false);
    // Only y passes the threshold of 3, with 10 against 2, and claims the drag.
    scroller.MouseMove(102, 110, false); // mostly vertical: only y drags
    EXPECT_EQ(scroller.GetState(EngScroller::AXIS_Y), EngScroller::STATE_DRAGGING);
    scroller.MouseMove(140, 112, false); // x now moves far, but y already owns the drag
    EXPECT_FLOAT_EQ(scroller.GetXPosition(), 50);
    // The total vertical move is 12, so y goes to 50 - 12 / 200 * 400 = 26. Without the lock, the
    // 40 units sideways would have pushed x down to its minimum of 0.
    EXPECT_FLOAT_EQ(scroller.GetYPosition(), 26);
}
