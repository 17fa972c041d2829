/*
 * Checks which collection and window receive pointer, click and key input, and what the desktop
 * holds after a removal or a failed build. Most tests set up collections and windows, send input
 * to the toolkit and compare the active flags with the shared events list, where callbacks and
 * controllers leave strings such as "cb A 0" or "ctl A_OK". The order of the steps matters: the
 * newest collection becomes active, and a pointer move can activate the window under it. The two
 * layout classes differ only in whether their build succeeds, so one can provide the collection
 * that must survive the other's failure.
 */
#include "tests/mwin/MWinTestSupport.h"

using namespace mwin_test;

namespace
{
class MWinDesktopTest : public ToolkitSuite
{
};

// Removes every collection while the key that pressed the button is still being routed, so the
// button, its window and its collection are gone when this returns. The event is pushed first as
// proof that the callback ran.
void RemoveAllOnKey(MWin *mwin, _MWinButtonCallbackInfo *, int, int)
{
    events.push_back("removing");
    mwin->GetDesktop()->RemoveAllCollections();
}

// A layout class whose build adds one window and then fails.
class FailingLayout : public RecordingController
{
public:
    // The inherited helper makes the collection and has BuildCollectionLayout fill it; a false
    // from the build comes back as the result here.
    bool CreateCollection(MWin *mwin) override { return AddCollectionToDesktop(mwin, nullptr, "Broken"); }
    bool BuildCollectionLayout(MWinCollection *collection, int) override
    {
        _MWinWindowCreateInfo info = WindowInfo(0, 0, 640, 480);
        collection->AddWindow("MainWin", &info);
        // Fails only after a window was added, so there is something to undo.
        return false;
    }
};

class GoodLayout : public RecordingController
{
public:
    bool CreateCollection(MWin *mwin) override { return AddCollectionToDesktop(mwin, nullptr, "Good"); }
    bool BuildCollectionLayout(MWinCollection *collection, int) override
    {
        _MWinWindowCreateInfo info = WindowInfo(0, 0, 640, 480);
        return collection->AddWindow("MainWin", &info) != nullptr;
    }
};
} // namespace

TEST_F(MWinDesktopTest, TheNewestCollectionIsActive)
{
    MWinCollection *first = AddCollection("First");
    MWinCollection *second = AddCollection("Second");
    EXPECT_TRUE(second->IsActive());
    EXPECT_FALSE(first->IsActive());
    // An id can be used once per desktop: the second "First" gives null and a log entry instead of
    // the existing collection.
    EXPECT_EQ(AddCollection("First"), nullptr);
    EXPECT_TRUE(LogLastHas("Collection already exists <First>"));
    EXPECT_FALSE(mwin->GetDesktop()->RemoveCollection("None"));
    EXPECT_TRUE(LogLastHas("Could not find collection"));
}

TEST_F(MWinDesktopTest, AModalWindowTakesAllInput)
{
    MWinCollection *c = AddCollection("C");
    MWinWindow *plain = AddWindow(c, "Plain", WindowInfo(0, 0, 300, 300));
    AddPush(plain, "P", 10, 10);
    // The last argument makes the window modal. It starts at x 350 while the plain one ends at
    // 300, so each pointer position below is over one window only.
    MWinWindow *modal = AddWindow(c, "Modal", WindowInfo(350, 0, 200, 200, 0, 0, 1));
    AddPush(modal, "M", 10, 10);
    EXPECT_TRUE(c->IsModalShown());
    EXPECT_TRUE(modal->IsActive());

    Move(20, 15); // over the plain window's button
    EXPECT_TRUE(modal->IsActive()) << "a pointer move keeps the modal window active";
    EXPECT_FALSE(plain->IsActive());
    Press();
    Release();
    EXPECT_TRUE(events.empty()) << "the click is neither passed to the plain window nor activates it";
    EXPECT_FALSE(plain->IsActive());

    // The modal window's button starts at 350 + 10 = 360, so x 365 hits it.
    Click(365, 15);
    EXPECT_EQ(events, std::vector<std::string>{"cb M 0"});

    // Hiding the modal window is enough to end its hold; the next move activates the plain window
    // again.
    modal->Hide();
    EXPECT_FALSE(c->IsModalShown());
    Move(20, 15);
    EXPECT_TRUE(plain->IsActive());
}

TEST_F(MWinDesktopTest, TheFirstClickOnAnInactiveWindowOnlyActivatesIt)
{
    // The settings are read first and written back whole, so only the activation under the pointer
    // changes.
    _MWinSettings s;
    mwin->GetSettings(&s);
    s.m_activate_window_under_pointer = 0;
    mwin->SetSettings(&s);
    MWinCollection *c = AddCollection("C");
    MWinWindow *left = AddWindow(c, "L", WindowInfo(0, 0, 300, 300));
    AddPush(left, "A", 10, 10);
    MWinWindow *right = AddWindow(c, "R", WindowInfo(320, 0, 300, 300));
    EXPECT_TRUE(right->IsActive());
    Move(20, 15);
    EXPECT_TRUE(right->IsActive()) << "moves do not activate with the setting off";
    // The first click is used up by activating the window, so no callback runs. The same click
    // repeated then reaches the button.
    Click(20, 15);
    EXPECT_TRUE(left->IsActive());
    EXPECT_TRUE(events.empty());
    Click(20, 15);
    EXPECT_EQ(events, std::vector<std::string>{"cb A 0"});
}

TEST_F(MWinDesktopTest, AnAreaLimitedCollectionLeavesPressesOutsideToTheOneBelow)
{
    MWinCollection *below = AddCollection("Below");
    MWinWindow *w = AddWindow(below, "W", WindowInfo(0, 0, 640, 480));
    AddPush(w, "Under", 400, 300);
    MWinCollection *top = AddCollection("Top");
    MWinWindow *bar = AddWindow(top, "Bar", WindowInfo(0, 0, 200, 100));
    AddPush(bar, "Top", 10, 10);
    // The area is taken from the first window, so this has to follow the adding of Bar. It becomes
    // 0, 0, 200, 100, which leaves (410, 305) outside.
    ASSERT_TRUE(top->SetAreaFromFirstWindow());

    Click(410, 305);
    EXPECT_EQ(events, std::vector<std::string>{"cb Under 0"});
    EXPECT_TRUE(below->IsActive());
    EXPECT_FALSE(top->IsActive());
    events.clear();
    // The click before activated the lower collection; one inside the area goes to the upper one
    // and makes it active again.
    Click(20, 15);
    EXPECT_EQ(events, std::vector<std::string>{"cb Top 0"});
    EXPECT_TRUE(top->IsActive());
}

TEST_F(MWinDesktopTest, AKeyHandlerThatRemovesItsCollectionStopsTheRouting)
{
    MWinCollection *a = AddCollection("A");
    MWinWindow *wa = AddWindow(a, "W", WindowInfo(0, 0, 640, 480));
    wa->AddButton("X", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "x", 10, 10, 60, 20, RemoveAllOnKey, 0, 0);
    Move(20, 15);
    // Space presses the button under the pointer. The key still counts as used although its target
    // no longer exists, and the single event shows that nothing else handled it.
    EXPECT_TRUE(Key(32));
    EXPECT_EQ(events, std::vector<std::string>{"removing"});
    EXPECT_EQ(mwin->GetDesktop()->GetNumCollections(), 0);
}

TEST_F(MWinDesktopTest, ALayoutThatFailsPartWayLeavesNoHalfBuiltCollection)
{
    // A working collection comes first, so the test can see which one is active after the failed
    // build.
    GoodLayout good;
    ASSERT_TRUE(good.CreateCollection(mwin));
    MWinCollection *kept = mwin->GetCollectionFromID("Good", 1);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->IsActive());

    FailingLayout broken;
    EXPECT_FALSE(broken.CreateCollection(mwin));
    EXPECT_TRUE(LogHas("Could not build collection <Broken>"));
    EXPECT_EQ(mwin->GetCollectionFromID("Broken", 0), nullptr) << "the half-built collection is removed";
    EXPECT_EQ(mwin->GetDesktop()->GetNumCollections(), 1);
    EXPECT_TRUE(kept->IsActive()) << "the collection that was active is active again";
    EXPECT_NE(kept->GetActiveWindow(), nullptr);
}

// With the pointer outside every window no window is active; the keys then go to the window that
// was active last (or the modal one, or the only one), so that Tab, Enter and Escape still work.
TEST_F(MWinDesktopTest, KeysReachAWindowWhileThePointerIsOutsideEveryWindow)
{
    struct Case
    {
        const char *name;
        bool second_window;  // a second, plain window beside the first
        bool modal_second;   // the second window is modal
        bool hide_last;      // the window that was active last is hidden afterwards
        const char *pressed; // what Enter presses on the next tick ("" nothing)
    } cases[] = {
        {"one window", false, false, false, "ctl A_OK"},
        {"the last active of two", true, false, false, "ctl A_OK"},
        {"a shown modal window", true, true, false, "ctl B_OK"},
        {"the last active hidden, one other", true, false, true, "ctl B_OK"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        events.clear();
        MWinCollection *col = AddCollection("Keys");
        // The windows keep using this controller, so it must outlive them: the collection is
        // removed at the end of each pass, before the controller goes out of scope.
        RecordingController controller;
        MWinWindow *a = AddWindow(col, "A", WindowInfo(40, 40, 200, 200));
        MWinButton *a_ok = AddPush(a, "A_OK", 20, 20);
        a->SetDefaultButton(a_ok);
        a->SetController(&controller);
        MWinWindow *b = nullptr;
        if (c.second_window)
        {
            b = AddWindow(col, "B", WindowInfo(300, 40, 200, 200, 0, 0, c.modal_second ? 1 : 0));
            MWinButton *b_ok = AddPush(b, "B_OK", 20, 20);
            b->SetDefaultButton(b_ok);
            b->SetController(&controller);
        }
        // Makes A the window that was active last; otherwise that would be B, the newest. A modal
        // B keeps its place, which is why that case expects B_OK.
        Move(100, 100); // over A
        if (c.hide_last)
            a->Hide();
        // B reaches only to x 500 and y 240, so this point is outside both windows.
        Move(620, 460); // outside every window
        // A modal window stays active wherever the pointer is, so this holds only for the other
        // cases.
        if (!c.modal_second)
        {
            EXPECT_EQ(col->GetActiveWindow(), nullptr) << "no window is active";
        }
        EXPECT_TRUE(Key(13)) << "Enter is used";
        mwin->Tick();
        EXPECT_EQ(events, std::vector<std::string>({c.pressed}));
        // Frees the id "Keys" for the next case, since a second collection with the same id would
        // be refused.
        mwin->GetDesktop()->RemoveCollection("Keys");
    }
}

TEST_F(MWinDesktopTest, TabFromOutsideEveryWindowFocusesTheFirstControl)
{
    MWinCollection *col = AddCollection("C");
    MWinWindow *w = AddWindow(col, "W", WindowInfo(40, 40, 300, 200));
    AddPush(w, "One", 20, 20);
    AddPush(w, "Two", 20, 60);
    // The window ends at x 340 and y 240, so the move leaves it without an active window before
    // Tab is sent.
    Move(620, 460);
    ASSERT_EQ(col->GetActiveWindow(), nullptr);
    EXPECT_TRUE(Key(9));
    ASSERT_NE(w->GetActiveButton(), nullptr);
    EXPECT_STREQ(w->GetActiveButton()->GetID(), "One");
    // The pointer went to the control, so the window is active again at the next move.
    const _Dimension *s = w->GetActiveButton()->GetScreenAreaP();
    Move(s->x + s->width / 2, s->y + s->height / 2);
    EXPECT_EQ(col->GetActiveWindow(), w);
}
