/*
 * Checks how windows correct their area, take the mouse and pass keys on to their buttons. A test
 * puts windows into one collection, sends input with Move, Press, Release and Key, then compares
 * areas, highlights, log text and the shared events list that button callbacks write to. A press
 * through a window's default or escape button is queued and shows in events only after
 * mwin->Tick(), while a press on the focused button shows at once. Held keys are set directly in
 * the shared EngKeyStates array.
 */
#include "tests/mwin/MWinTestSupport.h"

using namespace mwin_test;

namespace
{
class MWinWindowTest : public ToolkitSuite
{
protected:
    MWinCollection *collection = nullptr;
    void SetUp() override
    {
        ToolkitSuite::SetUp();
        collection = AddCollection("C");
    }
};
} // namespace

TEST_F(MWinWindowTest, TheCreateRecordIsCorrected)
{
    _MWinWindowCreateInfo info = WindowInfo(MWIN_WINDOW_CENTRE, MWIN_WINDOW_CENTRE, 200, -5);
    info.has_hide_button = 1;
    MWinWindow *w = AddWindow(collection, "W", info);
    EXPECT_TRUE(LogHas("Hide button but no title bar"));
    _Dimension a;
    ASSERT_TRUE(w->GetArea(&a));
    // The height of -5 is replaced by 100 before centring, so y uses the corrected value. On a 640
    // x 480 screen that gives (640 - 200) / 2 = 220 and (480 - 100) / 2 = 190.
    EXPECT_FLOAT_EQ(a.x, 220);
    EXPECT_FLOAT_EQ(a.height, 100);
    EXPECT_FLOAT_EQ(a.y, 190);
    EXPECT_EQ(w->GetHideButton(), nullptr);

    // This window has a title bar, so the extra button is dropped for its value of 3 alone and not
    // for want of a bar.
    info = WindowInfo(0, 40, 100, 100, 1);
    info.has_extra_button = 3;
    MWinWindow *w2 = AddWindow(collection, "W2", info);
    EXPECT_TRUE(LogHas("has_extra_button is 3 - setting to 0."));
    EXPECT_EQ(w2->GetExtraButton(), nullptr);
}

TEST_F(MWinWindowTest, ATitleBarKeepsTheWindowBelowIt)
{
    _MWinWindowCreateInfo info = WindowInfo(50, 50, 200, 100, 1);
    info.has_hide_button = 1;
    strcpy(info.hide_button_text, "Back");
    MWinWindow *w = AddWindow(collection, "W", info);
    // The bar is 30 high and lies above the client area, so a client y of 10 would put its top at
    // -20. SetArea moves the client area down to 30 instead. The title bar's own area stays
    // relative to the client area, hence -30.
    w->SetArea(50, 10, 200, 100);
    EXPECT_FLOAT_EQ(w->GetClientAreaP()->y, 30);
    EXPECT_FLOAT_EQ(w->GetTitleBarAreaP()->y, -30);
    EXPECT_FLOAT_EQ(w->GetTitleTextAreaP()->x, 55) << "narrowed by margin and button width";

    // The hide button sits centred in the title bar, 5 units in from the left side.
    MWinButton *hide = w->GetHideButton();
    ASSERT_NE(hide, nullptr);
    EXPECT_STREQ(hide->GetID(), "STD_HIDE");
    const _Dimension *s = hide->GetScreenAreaP();
    EXPECT_FLOAT_EQ(s->x, 55);
    EXPECT_FLOAT_EQ(s->y, 30 - 26);
    EXPECT_FLOAT_EQ(s->width, 50);
    EXPECT_STREQ(hide->GetTextP(), "Back");
    EXPECT_TRUE(w->IsHideButton(hide));
}

TEST_F(MWinWindowTest, DraggingByTheTitleBarStopsWithTheBarOnTheScreen)
{
    MWinWindow *w = AddWindow(collection, "W", WindowInfo(100, 100, 200, 100, 1, 1));
    // The client area starts at y 100 and the bar covers the 30 units above it, so y 85 hits the
    // bar. The window then moves by the pointer's offset from this press: (250, 135) is 100 right
    // and 50 down, giving (200, 150).
    Move(150, 85); // in the title bar
    EXPECT_TRUE(Press());
    EXPECT_TRUE(w->IsDragging());
    Move(250, 135);
    EXPECT_FLOAT_EQ(w->GetClientAreaP()->x, 200);
    EXPECT_FLOAT_EQ(w->GetClientAreaP()->y, 150);
    // From the press at y 85 this is 85 up, which would put the client area at 100 - 85 = 15. It
    // is held at 30, the height of the bar.
    Move(250, 0);
    EXPECT_FLOAT_EQ(w->GetClientAreaP()->y, 30) << "the title bar stays fully visible";
    EXPECT_TRUE(Release());
    EXPECT_FALSE(w->IsDragging());

    // Drag mode 1 does not start in the client area.
    Move(300, 100);
    Press();
    EXPECT_FALSE(w->IsDragging());
    Release();
}

TEST_F(MWinWindowTest, EscapeAndEnterPressTheirButtonsThroughTheQueue)
{
    MWinWindow *w = AddWindow(collection, "W", WindowInfo(0, 0, 640, 480));
    MWinButton *ok = AddPush(w, "OK", 10, 10, 60, 20, 1);
    MWinButton *cancel = AddPush(w, "Cancel", 100, 10, 60, 20, 2);
    ok->SetDefaultButtonForParentWindow();
    cancel->SetEscapeButtonForParentWindow();
    EXPECT_EQ(collection->GetEscapeWindow(), w);

    // The handler has to clear this held state itself when it takes the key, so the value must be
    // nonzero beforehand for the check to mean anything.
    EngKeyStates[27] = 2;
    EXPECT_TRUE(Key(27));
    EXPECT_EQ(EngKeyStates[27], 0) << "the game's own key handling does not see Escape again";
    EXPECT_TRUE(events.empty()) << "pressed on the next tick, not inside the key handler";
    mwin->Tick();
    EXPECT_EQ(events, std::vector<std::string>{"cb Cancel 2"});

    events.clear();
    EXPECT_TRUE(Key(13));
    mwin->Tick();
    EXPECT_EQ(events, std::vector<std::string>{"cb OK 1"});

    // A disabled default button leaves Enter to the controls.
    events.clear();
    ok->Disable();
    EXPECT_FALSE(Key(13));
    mwin->Tick();
    EXPECT_TRUE(events.empty());
}

TEST_F(MWinWindowTest, TabWalksTheClickableControlsAndWraps)
{
    MWinWindow *w = AddWindow(collection, "W", WindowInfo(0, 0, 640, 480));
    MWinButton *a = AddPush(w, "A", 10, 10);
    w->AddButton("L", MWIN_BUTTON_LABEL, MWIN_TEXBUT_NONE, "label", 100, 10, 60, 20);
    MWinButton *b = AddPush(w, "B", 200, 10);
    MWinButton *c = AddPush(w, "C", 300, 10);
    c->Disable();
    // The pointer is parked away from the row of controls at y 10, so the highlights checked below
    // come from the Tab key.
    Move(600, 400);

    EXPECT_TRUE(Key(9));
    EXPECT_TRUE(a->IsHighlighted()) << "without a focus the walk starts at the first control";
    EXPECT_TRUE(Key(9));
    EXPECT_TRUE(b->IsHighlighted()) << "the label and nothing else is skipped";
    EXPECT_FALSE(a->IsHighlighted());
    EXPECT_TRUE(Key(9));
    EXPECT_TRUE(a->IsHighlighted()) << "the disabled control is skipped and the walk wraps";

    // Entry 16 is the Shift key. It is put back to 0 after the check, or the Enter and Space below
    // would be sent with Shift still held.
    EngKeyStates[16] = 2;
    EXPECT_TRUE(Key(9));
    EXPECT_TRUE(b->IsHighlighted()) << "Shift+Tab from the first clickable wraps to the last";
    EngKeyStates[16] = 0;

    // Enter and Space on the focused push button press it once.
    events.clear();
    // No default button is set on this window, so Enter reaches the focused control B. No Tick is
    // needed here, unlike a press through the default button.
    EXPECT_TRUE(Key(13));
    EXPECT_TRUE(Key(32));
    EXPECT_EQ(events, (std::vector<std::string>{"cb B 0", "cb B 0"}));
}

TEST_F(MWinWindowTest, TabOverDisabledControlsGivesUp)
{
    MWinWindow *w = AddWindow(collection, "W", WindowInfo(0, 0, 640, 480));
    AddPush(w, "A", 10, 10)->Disable();
    AddPush(w, "B", 100, 10)->Disable();
    // With nothing to land on, the walk must end and report the key as not taken, in both
    // directions, instead of going round for ever.
    EXPECT_FALSE(Key(9));
    EXPECT_TRUE(LogLastHas("Could not get next button"));
    EngKeyStates[16] = 2;
    EXPECT_FALSE(Key(9));
    EXPECT_TRUE(LogLastHas("Coult not get prev button"));

    // The key goes straight to the window here, so the answer for a window without controls does
    // not depend on which window the collection would choose.
    MWinWindow *empty = AddWindow(collection, "E", WindowInfo(0, 0, 100, 100));
    EXPECT_FALSE(empty->HandleKeyDown(9));
}

TEST_F(MWinWindowTest, CentringAndSpacingMoveControlsAsAWhole)
{
    MWinWindow *w = AddWindow(collection, "W", WindowInfo(0, 100, 400, 200));
    MWinButton *a = AddPush(w, "A", 0, 0, 20, 20);
    MWinButton *b = AddPush(w, "B", 30, 0, 20, 20);
    MWinButton *c = AddPush(w, "C", 100, 0, 20, 20);
    MWinButton *two[] = {a, b};
    w->SpaceGroupOfButtons(two, 2, 1, 0);
    EXPECT_FLOAT_EQ(b->GetAreaP()->x, 30) << "two controls are not spaced";
    MWinButton *three[] = {a, b, c};
    // The outer controls stay and the free space between them is shared: 120 - 3 x 20 = 60, so 30
    // a gap, and b starts at 20 + 30 = 50.
    w->SpaceGroupOfButtons(three, 3, 1, 0);
    EXPECT_FLOAT_EQ(b->GetAreaP()->x, 50) << "the gaps 10 and 50 become 30 and 30";
    EXPECT_FLOAT_EQ(c->GetAreaP()->x, 100);

    // The group spans 0 to 120 and moves as one block: (400 - 120) / 2 = 140 across and (200 - 20)
    // / 2 = 90 down. The window's y of 100 then gives a screen y of 190.
    w->CenterAllButtons(1, 1);
    EXPECT_FLOAT_EQ(a->GetAreaP()->x, 140);
    EXPECT_FLOAT_EQ(c->GetAreaP()->x + c->GetAreaP()->width, 260);
    EXPECT_FLOAT_EQ(a->GetAreaP()->y, 90);
    EXPECT_FLOAT_EQ(a->GetScreenAreaP()->y, 190) << "the screen area follows";
}

TEST_F(MWinWindowTest, APageStepOnTheTrackScrollsOnTheRelease)
{
    MWinWindow *w = AddWindow(collection, "W", WindowInfo(0, 0, 300, 200));
    MWinButton *b = AddPush(w, "B", 10, 250);
    // The 400 comes on top of the client height of 200, so the thumb shows 200 of 600 in all. The
    // button at y 250 starts below the visible part, and scrolling by 200 brings it to 50.
    w->SetVirtualSize(0, 400);
    const _MWinWindowScrollbar *v = w->GetScrollbar(1);
    EXPECT_FLOAT_EQ(v->track.x, 270);
    EXPECT_FLOAT_EQ(v->thumb.height, 200 * 200.0f / 600);

    w->SetScrollPosition(1, 200);
    EXPECT_FLOAT_EQ(b->GetScreenAreaP()->y, 50);
    Move(285, 10); // the track above the thumb
    EXPECT_TRUE(Press());
    EXPECT_FLOAT_EQ(w->GetScrollPosition(1), 200) << "nothing moves on the press";
    EXPECT_TRUE(Release());
    EXPECT_FLOAT_EQ(w->GetScrollPosition(1), 0) << "one client height back on the release";
    EXPECT_FLOAT_EQ(b->GetScreenAreaP()->y, 250);
}
