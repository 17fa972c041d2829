/*
 * Drives a whole toolkit object through its public entry points: settings, scaled layout, input,
 * message queue, lookups by id and text drawing. The fixture makes a new toolkit for each test,
 * and the tests that need controls build a collection, a window and buttons in it. Pointer and key
 * helpers feed the toolkit's input entry, while a queued press waits until a tick delivers it to
 * the button's callback, which appends to the shared event list. Settings travel as a whole
 * record: a test reads a copy, changes it and writes it back, which also rebuilds the scaled
 * layout read afterwards.
 */
#include "tests/mwin/MWinTestSupport.h"

using namespace mwin_test;

namespace
{
class MWinTest : public ToolkitSuite
{
};
} // namespace

TEST_F(MWinTest, SettingsStartAtTheirDefaultsAndReadWriteWhole)
{
    _MWinSettings s;
    mwin->GetSettings(&s);
    EXPECT_EQ(s.m_activate_collection_under_pointer, 1);
    EXPECT_EQ(s.m_activate_window_under_pointer, 1);
    EXPECT_EQ(s.m_bg_mode, 0);
    EXPECT_EQ(s.m_bg_custom_texture, nullptr);
    EXPECT_FLOAT_EQ(s.m_disabled_text_alpha, 1.0f);
    EXPECT_EQ(s.m_shrink_to_fit_default, 1);
    EXPECT_EQ(s.m_choice_highlight, 2);
    EXPECT_EQ(s.m_pie_blend_type, -1);
    EXPECT_FLOAT_EQ(s.m_pie_colours[0][1], 0.3984f);
    EXPECT_EQ(s.m_graph_draw_axes, 1);

    struct Field
    {
        int number;
        float normal;
    };
    // Field numbers count from 1 in the order of the record, hence the index of number - 1 below.
    // A field inserted into the layout record shifts the numbers behind it, and this table has to
    // follow.
    const Field table[] = {{1, 30}, {2, 7},  {3, 50},  {4, 22},  {5, 5},  {8, 60}, {9, 20},
                           {12, 30}, {13, 28}, {18, 3}, {20, 10}, {29, 15}, {48, 0.05f}, {64, 30}, {67, 5}};
    const float *fields = reinterpret_cast<const float *>(&s.m_layout_settings[0]);
    for (const Field &f : table)
        EXPECT_FLOAT_EQ(fields[f.number - 1], f.normal) << "layout field " << f.number;
    EXPECT_EQ(s.m_layout_settings[0].colour_border_x, 2);
    EXPECT_EQ(s.m_layout_settings[0].font_scale_x, 0) << "the font scale stays 0 until a program sets it";

    // A program changes a setting by reading the record, changing it and writing it back.
    s.m_disabled_text_alpha = 0.3f;
    s.m_layout_settings[0].default_button_width = 80;
    mwin->SetSettings(&s);
    // Null is ignored: the values written just before are still there in the checks below.
    mwin->SetSettings(nullptr);
    EXPECT_FLOAT_EQ(mwin->GetSettingsP()->m_disabled_text_alpha, 0.3f);
    EXPECT_FLOAT_EQ(mwin->GetScreenLayout()->default_button_width, 80) << "the scaled record is rebuilt";
}

TEST_F(MWinTest, ScaledLayoutMultipliesOnlyTheScaledFields)
{
    // The font scale is a global shared with the other tests, so it is put back at the end.
    const float saved = eng_window_font_scale;
    eng_window_font_scale = 0.5f;
    _MWinSettings s;
    mwin->GetSettings(&s);
    // At half scale the default border of 2 would give a whole 1. A border of 3 gives 1.5, which
    // makes the rounding visible.
    s.m_layout_settings[0].colour_border_x = 3;
    mwin->SetSettings(&s);
    const _MWinLayoutSettings *l = mwin->GetScreenLayout();
    EXPECT_FLOAT_EQ(l->title_bar_height, 30) << "field 1 is not scaled";
    // The scaled fields are halved: the title margin from 7 to 3.5, the vertical scrollbar width
    // from 30 to 15 and the text margin from 3 to 1.5.
    EXPECT_FLOAT_EQ(l->title_text_margin, 3.5f);
    EXPECT_FLOAT_EQ(l->win_vscroll_width, 15);
    EXPECT_FLOAT_EQ(l->win_hscroll_height, 30);
    EXPECT_FLOAT_EQ(l->text_margin, 1.5f);
    EXPECT_EQ(l->colour_border_x, 2) << "field 60 is rounded: 1.5 goes to 2";
    EXPECT_EQ(l->colour_border_y, 2);

    // The layout is rebuilt explicitly after the switch, then fetched again, before the text
    // margin is expected back at its unscaled 3.
    mwin->SetScaleCompensation(0);
    mwin->ScaleLayoutSettings();
    EXPECT_FLOAT_EQ(mwin->GetScreenLayout()->text_margin, 3) << "without compensation the scale is 1";
    eng_window_font_scale = saved;
}

TEST_F(MWinTest, InputIsTakenOnlyWhileOnAndOfTheKnownKinds)
{
    MWinWindow *w = AddWindow(AddCollection("C"), "W", WindowInfo(100, 100, 200, 100));
    MWinButton *b = AddPush(w, "B", 10, 10);
    // Button positions count from the window's corner, so the button covers x 110 to 170 and y 110
    // to 130 on the screen.
    Move(115, 115);
    EXPECT_TRUE(b->IsHighlighted());
    EXPECT_FALSE(mwin->HandleInputEvent(0, 0, 0));
    EXPECT_FALSE(mwin->HandleInputEvent(8, 0, 0));

    // Switching the keys off refuses key presses and typed characters alike.
    mwin->SetKeysOn(0);
    EXPECT_FALSE(Key(13));
    EXPECT_FALSE(mwin->HandleInputEvent(ENG_INPUT_CHAR, 'a', 0));
    mwin->SetKeysOn(1);

    // The desktop itself can still be asked after a shutdown, but it holds no collections. The
    // fixture deletes the toolkit afterwards, so its destructor also runs on one that is already
    // shut down.
    mwin->Shutdown();
    EXPECT_FALSE(Press()) << "a toolkit that is off leaves every event to the game";
    EXPECT_EQ(mwin->GetScreenMouseX(), -1);
    EXPECT_EQ(mwin->GetDesktop()->GetNumCollections(), 0);
}

TEST_F(MWinTest, PointerMapsBelowTheMenuBar)
{
    EXPECT_FLOAT_EQ(MWin::MapYBelowMenuBar(20, 20), 0);
    EXPECT_FLOAT_EQ(MWin::MapYBelowMenuBar(480, 20), 480);
    // The 460 rows below a bar of 20 are stretched over the full 480: (250 - 20) * 480 / 460 =
    // 240.
    EXPECT_FLOAT_EQ(MWin::MapYBelowMenuBar(250, 20), 240);
    EXPECT_FLOAT_EQ(MWin::MapYBelowMenuBar(123, 0), 123) << "no menu bar: unchanged";
    mwin->SetScreenMousePosition(300, 200);
    EXPECT_FLOAT_EQ(mwin->GetMouseY(), 200) << "this program shows no menu bar";
}

TEST_F(MWinTest, TheQueueRefusesASecondEntryAndDeliversOnTheNextTick)
{
    MWinWindow *w = AddWindow(AddCollection("C"), "W", WindowInfo(0, 0, 640, 480));
    AddPush(w, "A", 10, 10, 60, 20, 1);
    AddPush(w, "B", 100, 10, 60, 20, 2);
    // The queue holds one message. A is still waiting when B is queued, so B is refused and not
    // put behind it.
    EXPECT_TRUE(mwin->AddMessageToQueue("C", "W", "A", MWIN_MESSAGE_PRESS_BUTTON));
    EXPECT_FALSE(mwin->AddMessageToQueue("C", "W", "B", MWIN_MESSAGE_PRESS_BUTTON));
    EXPECT_TRUE(LogLastHas("Queue not empty"));
    // The queue is still full here, yet the message is about the ids: they are checked before the
    // queue is.
    EXPECT_FALSE(mwin->AddMessageToQueue("C", "", "B", MWIN_MESSAGE_PRESS_BUTTON));
    EXPECT_TRUE(LogLastHas("ID(s) invalid"));
    EXPECT_TRUE(events.empty()) << "nothing is pressed inside the input handler";

    EXPECT_TRUE(mwin->Tick());
    // The recorded text holds the button's id and its tag, so this shows that A was pressed once
    // and B was not.
    EXPECT_EQ(events, std::vector<std::string>{"cb A 1"});
    EXPECT_EQ(mwin->GetNumQueuedMessages(), 0);
    EXPECT_FALSE(mwin->Tick()) << "an empty queue: the desktop tick reports no change";
}

TEST_F(MWinTest, AControlDeletedAfterItsPressWasQueuedIsNotPressed)
{
    MWinWindow *w = AddWindow(AddCollection("C"), "W", WindowInfo(0, 0, 640, 480));
    MWinButton *a = AddPush(w, "A", 10, 10);
    ASSERT_TRUE(mwin->AddMessageToQueue("C", "W", "A", MWIN_MESSAGE_PRESS_BUTTON));
    // Removing the button destroys it, so the pointer must not be used from here on.
    EXPECT_TRUE(w->RemoveButton(a));
    EXPECT_EQ(mwin->GetNumQueuedMessages(), 0) << "the control's destructor empties the queue";
    mwin->Tick();
    EXPECT_TRUE(events.empty());

    // A screen change between queuing and delivery only loses the message.
    AddPush(w, "B", 10, 10);
    ASSERT_TRUE(mwin->AddMessageToQueue("C", "W", "B", MWIN_MESSAGE_PRESS_BUTTON));
    mwin->GetDesktop()->RemoveAllCollections();
    // Called directly and not through the tick, so that its own result can be checked: false, as
    // nothing was delivered.
    EXPECT_FALSE(mwin->ProcessQueueMessages());
    EXPECT_TRUE(events.empty());
}

TEST_F(MWinTest, LookupsByIdsReportWhatIsMissing)
{
    MWinWindow *w = AddWindow(AddCollection("C"), "W", WindowInfo(0, 0, 640, 480));
    MWinButton *b = AddPush(w, "B", 10, 10);
    EXPECT_EQ(mwin->GetButtonFromIDs("C", "W", "B", 1), b);
    // An empty id gets its own message naming the missing part, while an unknown one is quoted in
    // the message. The lookups return null in both cases.
    EXPECT_EQ(mwin->GetButtonFromIDs("C", "W", "", 1), nullptr);
    EXPECT_TRUE(LogLastHas("No Button ID"));
    EXPECT_EQ(mwin->GetWindowFromIDs("C", "", 1), nullptr);
    EXPECT_TRUE(LogLastHas("No Window ID"));
    EXPECT_EQ(mwin->GetCollectionFromID("X", 1), nullptr);
    EXPECT_TRUE(LogLastHas("ID <X> not found"));
}

TEST_F(MWinTest, TextInAnAreaKeepsItsMarginAtEitherEdgeAndSqueezesWithoutChangingTheScale)
{
    EngFont font;
    ASSERT_TRUE(font.CreateFromFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, 0, 20, 32, 126, nullptr,
                                        0, 0.5f, 0.5f, 0, 10, 0, 0, 0, 0, 1));
    font.SetColour(1, 1, 1, 1);
    const int num = mwin->GetFonts()->AddUserFontPointer("Main", &font);
    ASSERT_GE(num, 0);

    // Every text gets a frame of its own, so the box around the lit pixels measures that text
    // alone.
    ASSERT_TRUE(BeginFrame());
    mwin->DrawTextInArea(num, MWIN_ALIGN_RIGHT, 0, 100, 100, 200, 40, "IIII", 1, 0);
    images_test::Frame right = EndFrame();
    int l, t, r, b;
    ASSERT_TRUE(right.LitBox(100, &l, &t, &r, &b));
    EXPECT_NEAR(r, 299, 2) << "right-aligned text ends at the area's right edge";
    EXPECT_NEAR((t + b) / 2.0, 120, 3) << "vertically centred";
    // With a margin a right-aligned text ends that far in from the edge, as a left-aligned one
    // starts that far in: a caption right-aligned against the control beside it keeps clear.
    ASSERT_TRUE(BeginFrame());
    mwin->DrawTextInArea(num, MWIN_ALIGN_RIGHT, 6, 100, 100, 200, 40, "IIII", 1, 0);
    images_test::Frame right_margin = EndFrame();
    ASSERT_TRUE(right_margin.LitBox(100, &l, &t, &r, &b));
    // The margin is multiplied by the window font scale before it is used, so the expected edge
    // has to be scaled as well.
    EXPECT_NEAR(r, 299 - 6 * eng_window_font_scale, 2) << "right-aligned text ends one margin short of the edge";
    ASSERT_TRUE(BeginFrame());
    mwin->DrawTextInArea(num, MWIN_ALIGN_LEFT, 6, 100, 100, 200, 40, "IIII", 1, 0);
    images_test::Frame left_margin = EndFrame();
    ASSERT_TRUE(left_margin.LitBox(100, &l, &t, &r, &b));
    EXPECT_NEAR(l, 100 + 6 * eng_window_font_scale, 2) << "left-aligned text starts one margin in";

    float sx = 0, sy = 0;
    font.GetScaleXY(&sx, &sy);
    const char *wide = "A text far wider than its area";
    // Makes sure the text really is too wide for the area of 100; otherwise the squeeze below
    // would prove nothing.
    ASSERT_GT(font.GetStringWidth(wide), 100);
    ASSERT_TRUE(BeginFrame());
    // The last argument, 0 in the draws above, is what asks for the squeeze.
    mwin->DrawTextInArea(num, MWIN_ALIGN_CENTRE, 3, 100, 200, 100, 40, wide, 1, 1);
    images_test::Frame squeezed = EndFrame();
    ASSERT_TRUE(squeezed.LitBox(100, &l, &t, &r, &b));
    EXPECT_GE(l, 100);
    EXPECT_LE(r, 200) << "squeezed into the area";
    float sx2 = 0, sy2 = 0;
    font.GetScaleXY(&sx2, &sy2);
    EXPECT_FLOAT_EQ(sx2, sx) << "the font's scale is restored after the draw";
    EXPECT_FLOAT_EQ(sy2, sy);
    // The font is a local object handed over by its address, and the toolkit is deleted only later
    // in the fixture's teardown. The entry therefore has to go while the font still exists.
    mwin->GetFonts()->RemoveAllFonts();
}
