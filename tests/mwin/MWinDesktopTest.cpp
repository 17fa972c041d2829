#include "tests/mwin/MWinTestSupport.h"

using namespace mwin_test;

namespace
{
class MWinDesktopTest : public ToolkitSuite
{
};

void RemoveAllOnKey(MWin *mwin, _MWinButtonCallbackInfo *, int, int)
{
    events.push_back("removing");
    mwin->GetDesktop()->RemoveAllCollections();
}

// A layout class whose build adds one window and then fails.
class FailingLayout : public RecordingController
{
public:
    bool CreateCollection(MWin *mwin) override { return AddCollectionToDesktop(mwin, nullptr, "Broken"); }
    bool BuildCollectionLayout(MWinCollection *collection, int) override
    {
        _MWinWindowCreateInfo info = WindowInfo(0, 0, 640, 480);
        collection->AddWindow("MainWin", &info);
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

    Click(365, 15);
    EXPECT_EQ(events, std::vector<std::string>{"cb M 0"});

    modal->Hide();
    EXPECT_FALSE(c->IsModalShown());
    Move(20, 15);
    EXPECT_TRUE(plain->IsActive());
}

TEST_F(MWinDesktopTest, TheFirstClickOnAnInactiveWindowOnlyActivatesIt)
{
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
    ASSERT_TRUE(top->SetAreaFromFirstWindow());

    Click(410, 305);
    EXPECT_EQ(events, std::vector<std::string>{"cb Under 0"});
    EXPECT_TRUE(below->IsActive());
    EXPECT_FALSE(top->IsActive());
    events.clear();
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
    EXPECT_TRUE(Key(32));
    EXPECT_EQ(events, std::vector<std::string>{"removing"});
    EXPECT_EQ(mwin->GetDesktop()->GetNumCollections(), 0);
}

TEST_F(MWinDesktopTest, ALayoutThatFailsPartWayLeavesNoHalfBuiltCollection)
{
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
