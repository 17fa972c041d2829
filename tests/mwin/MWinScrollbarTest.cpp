// Scrollbars: the value setter (clamp, snap, binding, callbacks), the logarithmic thumb, the
// drag and its final report, track presses, small and page steps, wheel, keys and value text.

#include "mwin/MWinScrollbar.h"
#include "tests/mwin/MWinControlTestSupport.h"

#include <cmath>

using namespace mwin_test;

namespace
{
// Copied out of the callback info, in order of arrival, so that a test can look at the values once
// the call has returned.
struct Report
{
    double value;
    int dragging;
};
std::vector<Report> reports;

void RecordScroll(MWin *, _MWinButtonCallbackInfo *info, int, int)
{
    reports.push_back({info->scroll_value, info->scroll_dragging});
}

class MWinScrollbarTest : public ControlSuite
{
protected:
    // The base set-up has to come first because the bar goes into its window. The report list is
    // file-wide and outlives a test, so it is emptied here. The bar covers x 100 to 300 and y 100
    // to 120, hence the pointer height of 110 in the tests.
    void SetUp() override
    {
        ControlSuite::SetUp();
        reports.clear();
        bar = MWinScrollbar::Add<MWinHorzScrollbar>(window, "BAR", MWIN_TEXBUT_NONE, "Volume", 100, 100, 200, 20);
        ASSERT_NE(bar, nullptr);
        bar->SetCallback(RecordScroll, 0, 0, 0);
    }
    MWinHorzScrollbar *bar = nullptr;
};
} // namespace

TEST_F(MWinScrollbarTest, DraggingTheLogarithmicThumbToTheMiddleGivesTheExpectedValue)
{
    bar->SetRange(0.0001f, 1, 0, 0);
    bar->UseLogScale(1, 1);
    EXPECT_FLOAT_EQ(bar->GetThumbStart(), 103) << "at the minimum the thumb starts at the inset";
    // The thumb is 24 units long, so its centre is 103 + 12. With an inset of 3 at both ends, the
    // thumb's start can travel 200 - 6 - 24 = 170 units.
    Move(115, 110); // the thumb's centre
    EXPECT_TRUE(Press());
    EXPECT_TRUE(bar->HoldsInput());
    Move(103 + 12 + 85, 110); // the middle of the 170-unit track
    // The fraction along the track is 85 / 170 = 0.5. The curve gives (e^0.5 - 1) / (e - 1) =
    // 0.6487 / 1.7183 = 0.3775, where a linear bar would give about 0.5.
    const double expected = 0.0001 + (1 - 0.0001) * (std::exp(0.5) - 1) / (std::exp(1.0) - 1);
    EXPECT_NEAR(bar->GetPosDouble(), expected, 1e-4);
    EXPECT_NEAR(bar->GetPosDouble(), 0.3775, 1e-3);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().dragging, 1);
    EXPECT_NEAR(bar->GetThumbStart(), 103 + 85, 0.01) << "the thumb is drawn where it was dragged to";
    EXPECT_TRUE(Release());
    EXPECT_EQ(reports.back().dragging, 0) << "one final report when the drag ends";
    EXPECT_FALSE(bar->HoldsInput());

    // A drag that changes nothing sends no final report.
    reports.clear();
    const float centre = bar->GetThumbStart() + 12;
    Move(centre, 110);
    Press();
    Release();
    EXPECT_TRUE(reports.empty());
}

TEST_F(MWinScrollbarTest, ACharBindingIsRoundedAndClampedToPlusMinus127)
{
    // The range is wider than a char can hold, so the limit of 127 must come from the binding and
    // not from the range.
    bar->SetRange(-200, 200, 10, 1);
    char value = 5;
    ASSERT_TRUE(bar->RegisterCharVariable(&value, 0));
    EXPECT_DOUBLE_EQ(bar->GetPosDouble(), 5) << "binding moves to the variable";
    struct
    {
        // The halves 2.5 and -2.5 go to 2 and -2, not away from zero, while 2.6 goes up to 3.
        float set;
        int written;
    } cases[] = {{-150, -127}, {-127, -127}, {150, 127}, {2.5f, 2}, {-2.5f, -2}, {2.6f, 3}};
    for (auto c : cases)
    {
        bar->SetPos(c.set, 0);
        // Whether a plain char is signed depends on the compiler; without the cast to signed char,
        // -127 could read as 129.
        EXPECT_EQ(static_cast<int>(static_cast<signed char>(value)), c.written) << c.set;
    }
    float volume = 0.5f;
    MWinHorzScrollbar *f = MWinScrollbar::Add<MWinHorzScrollbar>(window, "F", MWIN_TEXBUT_NONE, "", 0, 0, 100, 20);
    f->SetRange(0, 100, 0, 0);
    // The second argument is the factor between variable and bar: 0.5 * 100 puts the bar at 50,
    // and setting 25 writes back 25 / 100 = 0.25.
    f->RegisterFloatVariable(&volume, 100, 0);
    EXPECT_DOUBLE_EQ(f->GetPosDouble(), 50);
    f->SetPos(25, 0);
    EXPECT_FLOAT_EQ(volume, 0.25f);
}

TEST_F(MWinScrollbarTest, SnapAndTheSameValueAgain)
{
    bar->SetRange(0, 1, 0, 0);
    bar->SetSnap(0.01f);
    bar->SetPosDouble(0.456, 0, 0, 0);
    EXPECT_DOUBLE_EQ(bar->GetPosDouble(), 0.46);
    bar->SetSnap(0.5f);
    // Snapped to halves, 0.333 would become 0.5; the refused snap leaves it as given.
    bar->SetPosDouble(0.333, 0, 0, 0);
    EXPECT_TRUE(LogHas("Unsupported snap value 0.5"));
    EXPECT_DOUBLE_EQ(bar->GetPosDouble(), 0.333);
    bar->SetPosDouble(0.777, 0, 0, 0);
    EXPECT_DOUBLE_EQ(bar->GetPosDouble(), 0.777) << "snapping stays off";

    float var = 0.5f;
    bar->RegisterFloatVariable(&var, 1, 0);
    ASSERT_DOUBLE_EQ(bar->GetPosDouble(), 0.5);
    var = 0.1f; // changed behind the bar's back: setting the same value touches neither
    // The last argument asks for the callback. The earlier calls passed 0, so the single report
    // counted below comes from this one.
    bar->SetPosDouble(0.5, 0, 0, 1);
    ASSERT_EQ(reports.size(), 1u) << "the same value with a callback still reports";
    EXPECT_FLOAT_EQ(var, 0.1f);
}

TEST_F(MWinScrollbarTest, StepsTrackPressesWheelAndKeys)
{
    bar->SetRange(0, 100, 10, 1);
    // From 0.5 a small step of 1 back would give -0.5 and is dropped, whereas the page step of 10
    // is cut off at the minimum.
    bar->SetPos(0.5f, 0);
    Move(115, 110);
    Key(0x25); // small step back would pass the minimum
    EXPECT_DOUBLE_EQ(bar->GetPosDouble(), 0.5);
    Key(0x21); // a page step goes to the minimum
    EXPECT_DOUBLE_EQ(bar->GetPosDouble(), 0);

    // A jump to the pointer would give about 97, so the 10 below shows that a track press moves by
    // a page.
    Move(280, 110); // the track far beyond the thumb
    Press();
    Release();
    EXPECT_DOUBLE_EQ(bar->GetPosDouble(), 10) << "exactly one page step";

    // Negative wheel values turn up and add one small step per notch: 10 + 3 = 13, then 13 - 2 =
    // 11.
    mwin->HandleInputEvent(ENG_INPUT_WHEEL, -3, 2);
    EXPECT_DOUBLE_EQ(bar->GetPosDouble(), 13) << "a wheel turn up of three notches";
    mwin->HandleInputEvent(ENG_INPUT_WHEEL, 2, 2);
    EXPECT_DOUBLE_EQ(bar->GetPosDouble(), 11);
    Key(0x28);
    EXPECT_DOUBLE_EQ(bar->GetPosDouble(), 21) << "Down is a page step on the horizontal bar";
    Key(0x27);
    EXPECT_DOUBLE_EQ(bar->GetPosDouble(), 22);

    MWinVertScrollbar *v = MWinScrollbar::Add<MWinVertScrollbar>(window, "V", MWIN_TEXBUT_NONE, "", 400, 100, 20, 200);
    v->SetRange(0, 50, 5, 1);
    // Keys go to the bar under the pointer, so it has to move onto the vertical one first.
    Move(410, 250);
    Key(0x28);
    EXPECT_DOUBLE_EQ(v->GetPosDouble(), 1) << "Down is a small step on the vertical bar";
    Key(0x27);
    EXPECT_DOUBLE_EQ(v->GetPosDouble(), 6);
}

TEST_F(MWinScrollbarTest, TheValueTextFollowsTheValue)
{
    bar->SetRange(0, 1, 0, 0);
    bar->SetValueText(2, 6, 1, 1);
    bar->SetPos(0.5f, 0);
    EXPECT_STREQ(bar->GetTextP(), "Volume [0.5]");
    bar->SetValueText(100, 0, 1, 0);
    bar->SetRange(0, 100, 0, 0);
    // With these settings the caption and brackets are gone, and 42.7 is cut to 42, not rounded to
    // 43.
    bar->SetPos(42.7f, 0);
    EXPECT_STREQ(bar->GetTextP(), "42");

}
