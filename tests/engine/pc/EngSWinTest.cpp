// Simple native windows: placement on the desktop and in the client area (also on a dense
// desktop), the limits of the control table, texts, the controls a user works (push and radio
// buttons, drop-down lists) and the ways the window's loop ends.

#include "engine/core/EngSWin.h"

#include "EngWindowTestSupport.h"
#include "engine/core/EngMisc.h"
#include "engine/pc/EngWindow.h"
#include "platform/nativeui/NativeUI.h"
#include "platform/win32/Win32Stop.h"
#include "../core/EngLogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
// Runs the window's loop the way its callers do, for at most the given time. True when the
// loop ended (a zero answer).
bool RunLoop(SWin *win, double seconds = 5.0)
{
    // The steady clock keeps the limit right even if the system time is changed during a run. A
    // window that never ends its loop makes the answer false after five seconds instead of hanging
    // the test program.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        char result = win->ProcessAnyWindowsMessages();
        if (result == 0)
            return true;
        // An answer of 1 means nothing was waiting, so the loop rests for a millisecond. After a
        // handled message (2) it goes straight on to the next one.
        if (result == 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Handles every waiting message (at most the given time); the loop must not end meanwhile.
void Pump(SWin *win, double seconds = 0.3)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Both 1 (queue empty) and 0 (loop ended) stop the pumping, and the caller is not told which.
    // Tests that care check IsOn() or ask ProcessAnyWindowsMessages() again. The time limit covers
    // a queue that keeps refilling.
    while (std::chrono::steady_clock::now() < end && win->ProcessAnyWindowsMessages() == 2)
    {
    }
}

// Builds the creation record for a plain grey window. An x or y of -1 asks for centring on that
// axis, as the placement cases below show.
_SWinCreateInfo Info(int x, int y, int width, int height, const char *title = "Test")
{
    _SWinCreateInfo info;
    // Cleared first, so that a field this helper does not set reaches CreateMainWindow as zero and
    // not as stack garbage.
    memset(&info, 0, sizeof(info));
    snprintf(info.title, sizeof(info.title), "%s", title);
    info.x = x;
    info.y = y;
    info.width = width;
    info.height = height;
    info.red = info.green = info.blue = 0.94f;
    return info;
}

void WorkArea(int *width, int *height)
{
    // If the desktop cannot be measured, the expected placements are worked out from 1280 x 1024
    // instead.
    if (!EngMiscGetDesktopArea(nullptr, nullptr, width, height, true))
    {
        *width = 1280;
        *height = 1024;
    }
}

// Lets a whole placement be compared in one EXPECT_EQ, which needs the equality here and the
// stream operator below for its failure text.
struct Rect
{
    int x, y, width, height;
    bool operator==(const Rect &o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};
// GoogleTest finds this operator by argument lookup. Without it a failed comparison would print
// the raw bytes of the struct.
std::ostream &operator<<(std::ostream &out, const Rect &r)
{
    return out << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

Rect WindowRect(NativeUIWindowRecord *hwnd)
{
    // If the query writes nothing, the -1 values remain and show up in the failed comparison.
    Rect r = {-1, -1, -1, -1};
    NativeUIGetWindowRect(hwnd, &r.x, &r.y, &r.width, &r.height);
    return r;
}

// Reads the position stored in the control table, not the one of the native control. An index
// without a control gives -1 in all four fields, so the caller's comparison fails without a null
// pointer being followed.
Rect ButtonRect(const SWin &win, int index)
{
    const _SWinButton *b = win.GetButton(index);
    return b ? Rect{b->x, b->y, b->width, b->height} : Rect{-1, -1, -1, -1};
}

// GoogleTest builds a new fixture object for each test, so each one starts with an SWin that has
// no window. Tests of the calls without a window rely on Open() not being part of SetUp.
class SWinFixture : public ::testing::Test
{
protected:
    // The density is not tied to a window and would outlast a test, so it is put back to 96 on
    // both sides: one test that sets 144 cannot disturb the sizes expected by the next.
    void SetUp() override { NativeUISetScreenDpi(96); }
    void TearDown() override { NativeUISetScreenDpi(96); }
    // A failed ASSERT only leaves this helper. The test that called it carries on, then without a
    // window.
    void Open(int width = 400, int height = 300)
    {
        _SWinCreateInfo info = Info(-1, -1, width, height);
        ASSERT_TRUE(win.CreateMainWindow(&info));
    }
    SWin win;
};

// --- The window ---

TEST_F(SWinFixture, TheWindowIsPlacedInsideTheWorkArea)
{
    int work_width, work_height;
    WorkArea(&work_width, &work_height);
    // With a work area 1280 wide, the first case centres at (1280 - 400) / 2 = 440. The third asks
    // for x = 1180, whose right edge would be 1480, so it moves back to 980 at full size. The last
    // is wider than the desktop: it is cut to 1280 and starts at 0, while its y of 5 is kept.
    struct Case
    {
        int x, y, width, height;
        Rect expected;
    } cases[] = {
        {-1, -1, 400, 90, {(work_width - 400) / 2, (work_height - 90) / 2, 400, 90}},
        {10, 20, 300, 200, {10, 20, 300, 200}},
        {work_width - 100, work_height - 50, 300, 200, {work_width - 300, work_height - 200, 300, 200}},
        {-1, 5, work_width + 500, 100, {0, 5, work_width, 100}},
    };
    for (const Case &c : cases)
    {
        // An SWin refuses a second window while it has one, so each case gets its own object,
        // whose destructor removes the window before the next case.
        SWin one;
        _SWinCreateInfo info = Info(c.x, c.y, c.width, c.height);
        ASSERT_TRUE(one.CreateMainWindow(&info));
        Pump(&one);
        EXPECT_EQ(WindowRect(one.GetWindowHandle()), c.expected) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(one.GetArea().width, static_cast<float>(c.expected.width));
        EXPECT_FLOAT_EQ(one.GetArea().height, static_cast<float>(c.expected.height));
        EXPECT_FLOAT_EQ(one.GetScale(), 1.0f);
    }
}

TEST_F(SWinFixture, ADenseDesktopScalesTheWindowAboutTheWorkAreaAndItsControls)
{
    // 144 / 96 gives a scale of 1.5, so the window of 450 x 90 becomes 675 x 135. The density is
    // set before the window is made, because the creation already uses it.
    ASSERT_TRUE(NativeUISetScreenDpi(144));
    int work_width, work_height;
    WorkArea(&work_width, &work_height);
    _SWinCreateInfo info = Info(-1, -1, 450, 90);
    ASSERT_TRUE(win.CreateMainWindow(&info));
    EXPECT_FLOAT_EQ(win.GetScale(), 1.5f);
    Pump(&win);
    // Centred: (work - 675) / 2 either way the centre is worked out.
    EXPECT_EQ(WindowRect(win.GetWindowHandle()),
              (Rect{static_cast<int>((work_width - 675) / 2.0f), static_cast<int>((work_height - 135) / 2.0f),
                    675, 135}));

    // Controls are given at 96 pixels per inch: a text as wide as the window, centred, fills it.
    int text = win.AddButtonToWindow(SWIN_BUTTON_STATIC_TEXT, -1, 22, 450, 20, "Updating");
    // The y is scaled from the top edge, not about the centre: 22 * 1.5 = 33. The width of 450
    // becomes 675, which leaves (675 - 675) / 2 = 0 for x.
    EXPECT_EQ(ButtonRect(win, text), (Rect{0, 33, 675, 30}));
    int button = win.AddButtonToWindow(SWIN_BUTTON_PUSH_BUTTON, -1, -1, 100, 20, "Cancel");
    // Centring uses the scaled sizes and drops the half: (675 - 150) / 2 = 262.5 becomes 262, and
    // (135 - 30) / 2 = 52.5 becomes 52.
    EXPECT_EQ(ButtonRect(win, button), (Rect{262, 52, 150, 30}));
    int wide = win.AddButtonToWindow(SWIN_BUTTON_PUSH_BUTTON, 400, 80, 100, 20, "Late");
    // Scaling comes before the limits: 400 * 1.5 = 600 plus a width of 150 passes 675, so x moves
    // back to 525. In the same way y = 120 moves back to 135 - 30 = 105.
    EXPECT_EQ(ButtonRect(win, wide), (Rect{525, 105, 150, 30}));
}

TEST_F(SWinFixture, ScaleAreaMovesAwayFromTheCentreOrFromTheOrigin)
{
    ASSERT_TRUE(NativeUISetScreenDpi(144));
    Open();
    // Without the direct flag a position moves away from the centre: 200 + (100 - 200) * 1.5 = 50
    // and 100 + (50 - 100) * 1.5 = 25. A -1 is the mark for centring and must come through
    // unscaled, or it would turn into an ordinary position. In the last case y = 100 lies on the
    // centre and so stays.
    struct Case
    {
        _Dimension in;
        char direct;
        _Dimension out;
    } cases[] = {
        {{100, 50, 200, 100}, true, {150, 75, 300, 150}},
        {{100, 50, 200, 100}, false, {50, 25, 300, 150}}, // area 400 x 200: centre 200, 100
        {{-1, -1, 10, 10}, true, {-1, -1, 15, 15}},
        {{-1, 100, 10, 10}, false, {-1, 100, 15, 15}},
    };
    for (const Case &c : cases)
    {
        _Dimension d = c.in;
        // ScaleArea changes the area in place, hence the copy of the case's input.
        win.ScaleArea(&d, 400, 200, c.direct);
        EXPECT_FLOAT_EQ(d.x, c.out.x);
        EXPECT_FLOAT_EQ(d.y, c.out.y);
        EXPECT_FLOAT_EQ(d.width, c.out.width);
        EXPECT_FLOAT_EQ(d.height, c.out.height);
    }
}

TEST_F(SWinFixture, ScaleAreaChangesNothingAtTheNormalDensity)
{
    Open();
    _Dimension d = {100, 50, 200, 100};
    win.ScaleArea(&d, 400, 200, false);
    EXPECT_FLOAT_EQ(d.x, 100);
    EXPECT_FLOAT_EQ(d.width, 200);
}

TEST_F(SWinFixture, CreateRefusesNoInfoAndASecondWindow)
{
    // The capture has to exist before the calls that are expected to log, as it is what the checks
    // below read.
    EngLogCapture log;
    EXPECT_FALSE(win.CreateMainWindow(nullptr));
    EXPECT_TRUE(log.Has("CreateMainWindow@SWin", "No info specified"));
    Open();
    NativeUIWindowRecord *first = win.GetWindowHandle();
    _SWinCreateInfo info = Info(0, 0, 100, 100);
    EXPECT_FALSE(win.CreateMainWindow(&info));
    EXPECT_TRUE(log.Has("Window already created"));
    // The refusal must leave the first window in use; a replaced handle would mean that it was
    // lost.
    EXPECT_EQ(win.GetWindowHandle(), first);
}

TEST_F(SWinFixture, TheDestructorDestroysTheWindow)
{
    // Kept outside the block so that the handle can still be asked about once its owner is gone.
    NativeUIWindowRecord *hwnd = nullptr;
    {
        SWin one;
        _SWinCreateInfo info = Info(-1, -1, 200, 100);
        ASSERT_TRUE(one.CreateMainWindow(&info));
        hwnd = one.GetWindowHandle();
        EXPECT_TRUE(NativeUIIsWindow(hwnd));
    }
    EXPECT_FALSE(NativeUIIsWindow(hwnd));
}

// --- Controls ---

TEST_F(SWinFixture, ControlsAreKeptInsideTheClientArea)
{
    Open(400, 300);
    // All cases share one window, so the controls pile up in its table. The edit field is larger
    // than the client area and is cut to 400 x 300 at the origin. The group box would reach 450
    // and 320, so it moves back to 400 - 100 = 300 and 300 - 30 = 270 at its full size. The combo
    // box ignores its height of 20 and takes 300 - 100 = 200 for the list.
    struct Case
    {
        _SWinButtonType type;
        int x, y, width, height;
        Rect expected;
    } cases[] = {
        {SWIN_BUTTON_STATIC_TEXT, 0, 22, 400, 20, {0, 22, 400, 20}},
        {SWIN_BUTTON_PUSH_BUTTON, -1, -1, 100, 20, {150, 140, 100, 20}},
        {SWIN_BUTTON_EDIT, 20, 20, 900, 320, {0, 0, 400, 300}},
        {SWIN_BUTTON_GROUP_BOX, 350, 290, 100, 30, {300, 270, 100, 30}},
        {SWIN_BUTTON_RADIO_GROUP, 10, 10, 50, 50, {10, 10, 50, 50}},
        {SWIN_BUTTON_COMBO_BOX, 20, 100, 150, 20, {20, 100, 150, 200}}, // the list drops to the bottom
        {SWIN_BUTTON_PICTURE, 5, 5, 32, 32, {5, 5, 32, 32}},
    };
    for (const Case &c : cases)
    {
        int index = win.AddButtonToWindow(c.type, c.x, c.y, c.width, c.height, "text");
        ASSERT_GE(index, 0) << c.type;
        EXPECT_EQ(ButtonRect(win, index), c.expected) << c.type;
        // A radio group is only an entry in the table. The native handles belong to its radio
        // buttons, so code that uses hwnd must expect null here.
        EXPECT_EQ(win.GetButton(index)->hwnd == nullptr, c.type == SWIN_BUTTON_RADIO_GROUP) << c.type;
    }
}

TEST_F(SWinFixture, TheControlTableHasItsLimits)
{
    EngLogCapture log;
    EXPECT_EQ(win.AddButtonToWindow(SWIN_BUTTON_STATIC_TEXT, 0, 0, 10, 10, "x"), -1);
    EXPECT_TRUE(log.Has("AddButtonToWindow@SWin", "No window"));
    Open();
    for (int type : {5, 8, -1})
    {
        char text[40];
        snprintf(text, sizeof(text), "Unknown button type %d", type);
        EXPECT_EQ(win.AddButtonToWindow(static_cast<_SWinButtonType>(type), 0, 0, 10, 10, "x"), -1);
        EXPECT_TRUE(log.Has(text)) << log.All();
    }
    // The first index is 0 again, which shows that the refused types above took no place in the
    // table.
    for (int i = 0; i < SWIN_MAX_BUTTONS; i++)
        ASSERT_EQ(win.AddButtonToWindow(SWIN_BUTTON_STATIC_TEXT, 0, i * 10, 50, 10, "x"), i);
    EXPECT_EQ(win.AddPushButton(0, 0, 10, 10, "25th", nullptr), -1);
    EXPECT_TRUE(log.Has("Too many buttons"));
    EXPECT_EQ(win.GetNumButtons(), SWIN_MAX_BUTTONS);
}

TEST_F(SWinFixture, TextsAreSetAndReadBack)
{
    Open();
    int text = win.AddButtonToWindow(SWIN_BUTTON_STATIC_TEXT, 0, 0, 200, 20, "Updating");
    int edit = win.AddButtonToWindow(SWIN_BUTTON_EDIT, 0, 30, 300, 100, "");
    int button = win.AddPushButton(0, 140, 80, 20, "Close", nullptr);
    int group = win.AddButtonToWindow(SWIN_BUTTON_RADIO_GROUP, 0, 170, 100, 60, "");
    char buffer[64];
    ASSERT_TRUE(win.GetButtonText(text, buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "Updating");
    // The literals are split after \xdf because a hex escape takes in all hex digits that follow
    // it, and the letter e is one. In the edit field a lone \n gains its \r, while a pair that is
    // already there is not doubled.
    struct Case
    {
        int index;
        const char *set;
        const char *read;
    } cases[] = {
        {text,
         "Gr\xf6\xdf"
         "e 5 \xa3",
         "Gr\xf6\xdf"
         "e 5 \xa3"}, // ISO 8859-1 both ways
        {button, "Download", "Download"},
        {edit, "one\r\ntwo\nthree", "one\r\ntwo\r\nthree"},
        {edit, "", ""},
    };
    for (const Case &c : cases)
    {
        ASSERT_TRUE(win.SetButtonText(c.index, c.set)) << c.set;
        ASSERT_TRUE(win.GetButtonText(c.index, buffer, sizeof(buffer))) << c.set;
        EXPECT_STREQ(buffer, c.read);
    }
    // Reads are cut to the buffer.
    char small[4];
    // Four bytes hold three characters and the terminator, so "Download" is read as "Dow" and the
    // call still succeeds.
    ASSERT_TRUE(win.GetButtonText(button, small, sizeof(small)));
    EXPECT_STREQ(small, "Dow");

    EngLogCapture log;
    EXPECT_FALSE(win.SetButtonText(group, "radio"));
    EXPECT_FALSE(win.GetButtonText(group, buffer, sizeof(buffer)));
    EXPECT_TRUE(log.Has("No window"));
    // The number of controls is one past the last valid index, the nearest one that has to be
    // refused.
    EXPECT_FALSE(win.SetButtonText(win.GetNumButtons(), "x"));
    EXPECT_FALSE(win.GetButtonText(-1, buffer, sizeof(buffer)));
    EXPECT_FALSE(win.GetButtonText(text, nullptr, 10));
    ASSERT_TRUE(win.DestroyMainWindow());
    // Control indexes end with their window: the same index that worked above is refused after
    // DestroyMainWindow.
    EXPECT_FALSE(win.SetButtonText(text, "gone"));
    EXPECT_FALSE(win.GetButtonText(text, buffer, sizeof(buffer)));
}

TEST_F(SWinFixture, AlignmentIsAddedToTheStyleAndKeepsTheText)
{
    Open();
    int text = win.AddButtonToWindow(SWIN_BUTTON_STATIC_TEXT, 0, 22, 400, 20, "Checking for updates ...");
    NativeUIWindowRecord *hwnd = win.GetButton(text)->hwnd;
    EXPECT_EQ(NativeUIGetStyle(hwnd), 0u);
    // Asking for no alignment succeeds and leaves the style as it was; it is not treated as an
    // error.
    EXPECT_TRUE(win.SetButtonTextAlign(text, SWIN_TEXT_ALIGN_NONE));
    EXPECT_EQ(NativeUIGetStyle(hwnd), 0u);
    EXPECT_TRUE(win.SetButtonTextAlign(text, SWIN_TEXT_ALIGN_CENTRE));
    EXPECT_EQ(NativeUIGetStyle(hwnd), static_cast<unsigned>(NUI_STYLE_CENTRE));
    char buffer[64];
    ASSERT_TRUE(win.GetButtonText(text, buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "Checking for updates ...");
    EXPECT_FALSE(win.SetButtonTextAlign(text, static_cast<_SWinTextAlign>(3)));
    // The window has one control, at index 0, so index 7 is refused whatever the alignment.
    EXPECT_FALSE(win.SetButtonTextAlign(7, SWIN_TEXT_ALIGN_RIGHT));
}

TEST_F(SWinFixture, OnlyPushButtonsTakeAClickCallback)
{
    Open();
    int text = win.AddButtonToWindow(SWIN_BUTTON_STATIC_TEXT, 0, 0, 100, 20, "text");
    EngLogCapture log;
    EXPECT_FALSE(win.PushButtonSetCallback(text, [](SWin *) {}));
    EXPECT_TRUE(log.Has("PushButtonSetCallback@SWin", "Not a push button"));
    EXPECT_FALSE(win.PushButtonSetCallback(5, [](SWin *) {}));
}

// --- What the user does ---

struct Choices
{
    int clicks = 0;
    int combo_calls = 0, combo_index = -5;
    int radio_calls = 0, radio_index = -5;
};
// The callbacks are lambdas that capture nothing, so they leave their results in this shared
// object.
Choices choices;

// Adds a window with an edit field, a combo box, a group of three radio buttons and an OK button.
// The tests act as the user through the NativeUI calls, then compare the callbacks, the registered
// variables and the control table.
class SWinUserFixture : public SWinFixture
{
protected:
    void SetUp() override
    {
        SWinFixture::SetUp();
        // The object outlives a single test, so the counts of the one before must be wiped.
        choices = Choices();
        Open(640, 420);
        edit = win.AddButtonToWindow(SWIN_BUTTON_EDIT, 20, 20, 600, 200, "");
        combo = win.AddButtonToWindow(SWIN_BUTTON_COMBO_BOX, 20, 240, 200, 20, "");
        for (const char *entry : {"Easy", "Medium", "Hard"})
            ASSERT_TRUE(win.ComboBoxAddString(combo, entry));
        // Two variables of different width are registered together with the callback; a choice by
        // the user is written to both. They start at -7 so that a write can be seen.
        ASSERT_TRUE(win.ComboBoxSetCallback(combo, &combo_int, &combo_char,
                                            [](SWin *, int index)
                                            {
                                                choices.combo_calls++;
                                                choices.combo_index = index;
                                            }));
        group = win.AddButtonToWindow(SWIN_BUTTON_RADIO_GROUP, 300, 240, 200, 80, "");
        // AddRadioButton answers with the place inside the group, from 0, and not with an index of
        // the control table, where 0 to 2 are already the edit field, the combo box and the group.
        for (int i = 0; i < 3; i++)
            ASSERT_EQ(win.AddRadioButton(group, 300, 240 + i * 25, 200, 20,
                                         i == 0   ? "One"
                                         : i == 1 ? "Two"
                                                  : "Three"),
                      i);
        ASSERT_TRUE(win.RadioGroupSetCallback(group, &radio_char,
                                              [](SWin *, int index)
                                              {
                                                  choices.radio_calls++;
                                                  choices.radio_index = index;
                                              }));
        ok = win.AddPushButton(480, 360, 140, 20, "OK",
                               [](SWin *w)
                               {
                                   choices.clicks++;
                                   w->QuitWindowLoop();
                               });
        ASSERT_GE(ok, 0);
        // Works off the messages from opening the window, so that a test starts with only its own
        // actions waiting.
        Pump(&win);
    }
    // The argument is the place within the group, 0 to 2 here. Neither helper checks it or the
    // pointer from GetButton.
    NativeUIWindowRecord *Radio(int i) { return win.GetButton(group)->radio_buttons[i]; }
    NativeUIWindowRecord *Handle(int index) { return win.GetButton(index)->hwnd; }

    int edit = -1, combo = -1, group = -1, ok = -1;
    int combo_int = -7;
    char combo_char = -7, radio_char = -7;
};

TEST_F(SWinUserFixture, TheUsersChoicesReachTheProgramAndOKEndsTheLoop)
{
    EXPECT_EQ(win.GetButton(group)->radio_selected, -1);
    for (int i = 0; i < 3; i++)
        EXPECT_FALSE(NativeUIButtonGetCheck(Radio(i)));
    EXPECT_EQ(NativeUIComboBoxGetSelection(Handle(combo)), -1);

    ASSERT_TRUE(NativeUISetWindowText(Handle(edit), "my answer\nsecond line"));
    ASSERT_TRUE(NativeUIClickButton(Radio(2)));
    ASSERT_TRUE(NativeUIChooseComboBoxEntry(Handle(combo), 1));
    // The OK click has to come last: its callback asks the loop to end, and the earlier choices
    // must have been handled by then.
    ASSERT_TRUE(NativeUIClickButton(Handle(ok)));
    EXPECT_TRUE(RunLoop(&win));

    EXPECT_EQ(choices.clicks, 1);
    EXPECT_EQ(choices.radio_calls, 1);
    EXPECT_EQ(choices.radio_index, 2);
    EXPECT_EQ(radio_char, 2);
    EXPECT_EQ(win.GetButton(group)->radio_selected, 2);
    EXPECT_TRUE(NativeUIButtonGetCheck(Radio(2)));
    EXPECT_FALSE(NativeUIButtonGetCheck(Radio(0)));
    EXPECT_EQ(choices.combo_calls, 1);
    EXPECT_EQ(choices.combo_index, 1);
    EXPECT_EQ(combo_int, 1);
    EXPECT_EQ(combo_char, 1);
    EXPECT_EQ(win.GetButton(combo)->combo_selection, 1);
    char buffer[64];
    ASSERT_TRUE(win.GetButtonText(edit, buffer, sizeof(buffer)));
    // The text was put in through the native control with a bare \n, and reading it through SWin
    // gives the \r\n form.
    EXPECT_STREQ(buffer, "my answer\r\nsecond line");
    ASSERT_TRUE(win.GetButtonText(combo, buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "Medium");

    // The quit request holds until the window is made again; the window itself stays.
    EXPECT_EQ(win.ProcessAnyWindowsMessages(), 0);
    EXPECT_TRUE(win.IsOn());
    EXPECT_TRUE(win.DestroyMainWindow());
}

TEST_F(SWinUserFixture, ClickingTheCheckedRadioButtonChangesNothing)
{
    ASSERT_TRUE(NativeUIClickButton(Radio(0)));
    // Pumping between the clicks lets the first choice take effect, so that the second really
    // meets a checked button.
    Pump(&win);
    ASSERT_TRUE(NativeUIClickButton(Radio(0)));
    Pump(&win);
    EXPECT_EQ(choices.radio_calls, 1);
    ASSERT_TRUE(NativeUIClickButton(Radio(1)));
    Pump(&win);
    EXPECT_EQ(choices.radio_calls, 2);
    EXPECT_EQ(choices.radio_index, 1);
    EXPECT_FALSE(NativeUIButtonGetCheck(Radio(0)));
}

TEST_F(SWinUserFixture, TheProgramsOwnChoicesCallNoCallback)
{
    ASSERT_TRUE(win.RadioGroupSetSelection(group, 1));
    ASSERT_TRUE(win.ComboBoxSetSelection(combo, 2));
    // Gives a wrongly sent notice the chance to arrive before the counts are checked for zero.
    Pump(&win);
    EXPECT_EQ(choices.radio_calls, 0);
    EXPECT_EQ(choices.combo_calls, 0);
    EXPECT_TRUE(NativeUIButtonGetCheck(Radio(1)));
    EXPECT_EQ(win.GetButton(group)->radio_selected, 1);
    EXPECT_EQ(NativeUIComboBoxGetSelection(Handle(combo)), 2);
    // The registered variable is written only for a user's choice. After ComboBoxSetSelection the
    // program has to keep its own copy in step.
    EXPECT_EQ(combo_int, -7);
    // The user's click on the button the program checked is no change either.
    ASSERT_TRUE(NativeUIClickButton(Radio(1)));
    Pump(&win);
    EXPECT_EQ(choices.radio_calls, 0);

    EngLogCapture log;
    // Both lists have three entries, so 3 is the first index past the end.
    EXPECT_FALSE(win.RadioGroupSetSelection(group, 3));
    EXPECT_FALSE(win.ComboBoxSetSelection(combo, 3));
    EXPECT_FALSE(win.ComboBoxAddString(edit, "x"));
    EXPECT_EQ(win.AddRadioButton(combo, 0, 0, 10, 10, "x"), -1);
    EXPECT_TRUE(log.Has("Invalid selection 3"));
    EXPECT_TRUE(log.Has("Not a combo box"));
    EXPECT_TRUE(log.Has("Not a radio group"));
}

TEST_F(SWinUserFixture, DisabledControlsTakeNoChoiceAndListsAreEmptiedQuietly)
{
    // The group has no native window of its own, yet it can be disabled like the others, and that
    // reaches its radio buttons: the click on Radio(1) below is refused.
    for (int index : {combo, group, ok})
    {
        EXPECT_TRUE(win.IsButtonEnabled(index));
        ASSERT_TRUE(win.EnableButton(index, false));
        EXPECT_FALSE(win.IsButtonEnabled(index));
    }
    EXPECT_FALSE(NativeUIClickButton(Handle(ok)));
    EXPECT_FALSE(NativeUIClickButton(Radio(1)));
    EXPECT_FALSE(NativeUIChooseComboBoxEntry(Handle(combo), 1));
    Pump(&win);
    // The counts never go below zero, so a sum of zero proves that none of the three callbacks
    // ran.
    EXPECT_EQ(choices.clicks + choices.radio_calls + choices.combo_calls, 0);

    ASSERT_TRUE(win.EnableButton(combo, true));
    ASSERT_TRUE(win.ComboBoxSetSelection(combo, 2));
    EXPECT_EQ(win.ComboBoxGetCount(combo), 3);
    // Entry 2 is selected at this point. Clearing has to drop that selection to -1 as well, and
    // must do so without calling the callback.
    ASSERT_TRUE(win.ComboBoxClear(combo));
    Pump(&win);
    EXPECT_EQ(win.ComboBoxGetCount(combo), 0);
    EXPECT_EQ(win.GetButton(combo)->combo_selection, -1);
    EXPECT_EQ(choices.combo_calls, 0);
    // For a control that is not a combo box the count is -1, which keeps the error apart from an
    // empty list's 0.
    EXPECT_EQ(win.ComboBoxGetCount(ok), -1);
    EXPECT_FALSE(win.EnableButton(99, true));
}

// --- How the loop ends ---

TEST_F(SWinFixture, EscapeDestroysTheWindowAndTheNextStepFindsNoWindow)
{
    Open();
    Pump(&win);
    NativeUIWindowRecord *hwnd = win.GetWindowHandle();
    ASSERT_TRUE(NativeUIReleaseKey(hwnd, NUI_VK_ESCAPE));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Stops as soon as the window is gone, without a further step, because the next step is the
    // one whose answer and log entry are checked below.
    while (win.IsOn() && std::chrono::steady_clock::now() < end)
        win.ProcessAnyWindowsMessages();
    EXPECT_FALSE(win.IsOn());
    EXPECT_FALSE(NativeUIIsWindow(hwnd));
    EngLogCapture log;
    EXPECT_EQ(win.ProcessAnyWindowsMessages(), 0);
    EXPECT_TRUE(log.Has("ProcessAnyWindowsMessages@SWin", "No window"));
}

TEST_F(SWinFixture, OtherKeysLeaveTheWindowOpen)
{
    Open();
    Pump(&win);
    ASSERT_TRUE(NativeUIReleaseKey(win.GetWindowHandle(), NUI_VK_RETURN));
    Pump(&win);
    EXPECT_TRUE(win.IsOn());
}

TEST_F(SWinFixture, TheCloseBoxEndsTheLoop)
{
    Open();
    ASSERT_TRUE(NativeUIRequestClose(win.GetWindowHandle()));
    EngLogCapture log;
    EXPECT_TRUE(RunLoop(&win));
    EXPECT_FALSE(win.IsOn());
    EXPECT_EQ(win.GetWindowHandle(), nullptr);
}

TEST_F(SWinFixture, TheQuitMessageEndsTheLoopQuietly)
{
    Open();
    Pump(&win);
    NativeUIPostQuitMessage(0);
    EngLogCapture log;
    EXPECT_TRUE(RunLoop(&win));
    // The quit message is taken from the queue only once, yet the answer stays 0 on later calls,
    // while the window remains.
    EXPECT_EQ(win.ProcessAnyWindowsMessages(), 0);
    EXPECT_TRUE(win.IsOn());
    EXPECT_EQ(log.Count(), 0) << log.All();
}

TEST_F(SWinFixture, AWindowIsMadeAgainAfterItsLoopEnded)
{
    Open();
    ASSERT_TRUE(win.QuitWindowLoop());
    EXPECT_EQ(win.ProcessAnyWindowsMessages(), 0);
    ASSERT_TRUE(win.DestroyMainWindow());
    Open();
    EXPECT_EQ(win.GetNumButtons(), 0);
    // Either 1 or 2 is fine here. Only a 0 would mean that the quit request of the first window
    // had passed to the new one.
    EXPECT_EQ(win.ProcessAnyWindowsMessages() != 0, true);
}

TEST_F(SWinFixture, WithoutAWindowTheLoopCallsFail)
{
    EngLogCapture log;
    EXPECT_FALSE(win.QuitWindowLoop());
    EXPECT_FALSE(win.DestroyMainWindow());
    EXPECT_EQ(win.ProcessAnyWindowsMessages(), 0);
    EXPECT_TRUE(log.Has("QuitWindowLoop@SWin", "No window"));
    EXPECT_TRUE(log.Has("DestroyMainWindow@SWin", "No window"));
}

// --- Pictures ---

TEST_F(SWinFixture, APictureShowsAnImageFile)
{
    namespace fs = std::filesystem;
    // The process id in the name keeps test programs running at the same time from writing to one
    // another's file.
    fs::path path = fs::temp_directory_path() / ("swin_picture_" + std::to_string(getpid()) + ".bmp");
    // A 2 x 1 bitmap, 24 bits, rows padded to 4 bytes.
    const unsigned char bmp[] = {'B', 'M', 62, 0, 0, 0, 0, 0,  0, 0, 54, 0, 0, 0, 40,  0,   0,   0, 2, 0, 0,
                                 0,   1,   0,  0, 0, 1, 0, 24, 0, 0, 0,  0, 0, 8, 0,   0,   0,   0, 0, 0, 0,
                                 0,   0,   0,  0, 0, 0, 0, 0,  0, 0, 0,  0, 0, 0, 255, 255, 255, 0, 0, 0};
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bmp, 1, sizeof(bmp), f);
    // Closing writes out the buffered bytes; until then the picture might not be complete on disk
    // for the load below.
    fclose(f);
    Open();
    int picture = win.AddButtonToWindow(SWIN_BUTTON_PICTURE, 10, 10, 64, 64, "ignored");
    char buffer[16];
    // A picture control has no text: the one given at creation is dropped, and reading succeeds
    // with an empty string.
    ASSERT_TRUE(win.GetButtonText(picture, buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(win.SetPictureFromFile(picture, path.c_str()));
    EngLogCapture log;
    EXPECT_FALSE(win.SetPictureFromFile(picture, "/no/such/picture.bmp"));
    EXPECT_TRUE(log.Has("Could not load picture </no/such/picture.bmp>"));
    fs::remove(path);
}
// --- Beside the game window ---

class SWinBesideTheGameWindow : public window_test::WindowFixture
{
protected:
    // A window with one push button that ends the loop; true when the user's click ended it.
    static bool ClickThrough()
    {
        SWin win;
        _SWinCreateInfo info = Info(-1, -1, 400, 90);
        if (!win.CreateMainWindow(&info))
            return false;
        int button = win.AddPushButton(-1, 40, 140, 20, "Close", [](SWin *w) { w->QuitWindowLoop(); });
        if (button < 0 || !NativeUIClickButton(win.GetButton(button)->hwnd))
            return false;
        // The window is destroyed here only if the loop ended in time; otherwise the answer is
        // false and the destructor removes it.
        return RunLoop(&win) && win.DestroyMainWindow();
    }
};

TEST_F(SWinBesideTheGameWindow, WorksBeforeTheGameWindowExistsAndAfterItHasGone)
{
    EXPECT_TRUE(ClickThrough());
    // Between the two runs the game window is opened and closed, so the second run shows that
    // closing it leaves the simple windows usable.
    ASSERT_TRUE(Open());
    program->Close();
    EXPECT_EQ(eng_main_window, nullptr);
    EXPECT_TRUE(ClickThrough());
}
} // namespace

TEST_F(SWinFixture, ARequestToStopEndsTheWindowsLoopAsItsCloseBoxDoes)
{
    // Without the handler SIGTERM would end the whole test program, so it must be in place before
    // the signal is raised. Clearing the request keeps an older one from closing the window early.
    Win32InstallStopHandler();
    Win32ClearStopRequest();
    Open();
    Pump(&win);
    ASSERT_TRUE(win.IsOn());
    EngLogCapture log;
    std::raise(SIGTERM);
    // The loop of a dialog (as the start-up settings dialog runs it) ends, the window closed.
    const auto start = std::chrono::steady_clock::now();
    int steps = 0;
    // The loop stops when the window is gone or a step answers 0. The step limit ends the test if
    // neither happens.
    while (win.IsOn() && win.ProcessAnyWindowsMessages() != 0 && steps < 100000)
        steps++;
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
    EXPECT_FALSE(win.IsOn()) << "the window was not closed";
    EXPECT_TRUE(log.Has("Signal 15: the desktop window is closed.")) << log.All();
    // The request would otherwise stay set and close the windows of tests that run later in the
    // same process.
    Win32ClearStopRequest();
}
