/*
 * Runs three small screens through start, change, back, reload and end, and compares the order of
 * their steps. The screens and their manager write into one shared list of events, so hooks and
 * screen calls appear in the order in which they really ran. A change first clears the old
 * screen's pointers, then runs the hook before the change, creates and starts the new screen, and
 * ends with the hook after it. Tests clear the list before each step they examine. The fixture
 * shuts the toolkit down first, so that the tests can tell who started it.
 */
#include "tests/mwin/MWinTestSupport.h"

using namespace mwin_test;

namespace
{
// A screen that builds one window with one push button and records its life.
class TestScreen : public RecordingController
{
public:
    explicit TestScreen(const char *name) : RecordingController(name) {}
    bool CreateCollection(MWin *mwin) override
    {
        events.push_back(m_name + " create");
        // The collection's ID is the screen's name, which lets the tests look for "A" or "B" on
        // the desktop.
        return AddCollectionToDesktop(mwin, nullptr, m_name.c_str());
    }
    // Reports failure when the window or the button cannot be made. The button pointer is kept for
    // the tests and is valid only until ClearButtonPointers.
    bool BuildCollectionLayout(MWinCollection *collection, int) override
    {
        _MWinWindowCreateInfo info = WindowInfo(0, 0, 640, 480);
        MWinWindow *w = collection->AddWindow("MainWin", &info);
        if (!w)
            return false;
        button = w->AddButton("Go", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "Go", 10, 10, 60, 20);
        // Makes this screen the receiver of the window's button reports, which the tests see as "A
        // Go".
        w->SetController(this);
        return button != nullptr;
    }
    // The first step when a screen is left. The button goes with its collection, so the pointer
    // must be dropped before that.
    void ClearButtonPointers() override
    {
        events.push_back(m_name + " clear");
        button = nullptr;
    }
    MWinButton *button = nullptr;
};

// Records the hooks around every step.
class TestManager : public MWinScreens
{
public:
    explicit TestManager(MWin *mwin) : MWinScreens(mwin, 0) {}
    // The controllers go before the base: the list is emptied while they still exist.
    ~TestManager() override { RemoveAllScreens(); }
    bool SetupAllScreensHook() override
    {
        events.push_back("hook0");
        // Stops at the first screen that cannot be added and passes the failure on to
        // SetupAllScreens.
        return AddScreen('AAAA', &a) && AddScreen('BBBB', &b) && AddScreen('CCCC', &c);
    }
    void BeforeStartHook() override { events.push_back("hook1"); }
    void AfterStartHook(unsigned) override { events.push_back("hook2"); }
    void PreChangeHook() override
    {
        // The number of collections tells whether the old screen still exists: 0 at the start, 1
        // during a change.
        events.push_back(std::string("hook3 ") + std::to_string(GetMWin()->GetDesktop()->GetNumCollections()));
    }
    // Only B is told apart. Going to A is recorded as "hook4 ?", as the expected lists show.
    void PostChangeHook(unsigned id) override { events.push_back(std::string("hook4 ") + (id == 'BBBB' ? "B" : "?")); }
    void AtEndHook() override { events.push_back("hook5"); }

    TestScreen a{"A"}, b{"B"}, c{"C"};
};

class MWinScreensTest : public ToolkitSuite
{
protected:
    void SetUp() override
    {
        ToolkitSuite::SetUp();
        // The base set-up leaves the toolkit running. It is shut down so that Start has to start
        // it, which decides what End(-1) does.
        mwin->Shutdown();
        manager = new TestManager(mwin);
        for (TestScreen *s : {&manager->a, &manager->b, &manager->c})
            s->SetScreens(manager);
        ASSERT_TRUE(manager->SetupAllScreens());
        // Drops the "hook0" of the set-up, so the lists begin with the test's own steps.
        events.clear();
    }
    void TearDown() override
    {
        // The manager works with the toolkit and therefore goes before it.
        delete manager;
        ToolkitSuite::TearDown();
    }
    TestManager *manager = nullptr;
};
} // namespace

TEST_F(MWinScreensTest, StartGotoBackAndReloadRunTheirHooksInOrder)
{
    // Only chooses the screen; nothing is created until Start, as the first list shows.
    ASSERT_TRUE(manager->SetCurrentScreen('AAAA'));
    manager->Start(-1);
    EXPECT_TRUE(manager->IsOn());
    EXPECT_TRUE(mwin->IsOn()) << "the screens started the toolkit";
    EXPECT_EQ(events, (std::vector<std::string>{"hook1", "hook3 0", "A create", "A starting", "hook4 ?", "hook2"}));

    events.clear();
    manager->GotoScreen('BBBB', nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"A clear", "hook3 1", "B create", "B starting", "hook4 B"}))
        << "hook 3 runs while the old collection still exists";
    EXPECT_NE(mwin->GetCollectionFromID("B", 0), nullptr);
    EXPECT_EQ(mwin->GetCollectionFromID("A", 0), nullptr);

    events.clear();
    manager->ReloadCurrentScreen();
    EXPECT_EQ(events, (std::vector<std::string>{"B clear", "hook3 1", "B create", "B starting", "hook4 B"}));
    EXPECT_EQ(mwin->GetDesktop()->GetNumCollections(), 1);

    events.clear();
    // Leads to A although B was reloaded in between: a reload does not make B its own way back.
    manager->GoBack();
    EXPECT_EQ(manager->GetCurrentScreen(), unsigned('AAAA'));
    EXPECT_EQ(events, (std::vector<std::string>{"B clear", "hook3 1", "A create", "A starting", "hook4 ?"}));

    events.clear();
    manager->End(-1);
    EXPECT_FALSE(manager->IsOn());
    EXPECT_FALSE(mwin->IsOn()) << "End shuts the toolkit down because Start started it";
    EXPECT_EQ(events, (std::vector<std::string>{"A clear", "hook5"}));
}

TEST_F(MWinScreensTest, BackReturnsOneLevelAndUnknownScreensChangeNothing)
{
    manager->SetCurrentScreen('AAAA');
    manager->Start(1);
    manager->GotoScreen('BBBB', nullptr);
    // The path is A, B, C, so two steps back reach A, and the third finds nothing to return to and
    // records no event.
    manager->GotoScreen('CCCC', nullptr);
    manager->GoBack();
    EXPECT_EQ(manager->GetCurrentScreen(), unsigned('BBBB'));
    manager->GoBack();
    EXPECT_EQ(manager->GetCurrentScreen(), unsigned('AAAA'));
    events.clear();
    manager->GoBack();
    EXPECT_EQ(manager->GetCurrentScreen(), unsigned('AAAA')) << "A's back id is 0";
    EXPECT_TRUE(events.empty());

    manager->GotoScreen('ZZZZ', nullptr);
    EXPECT_TRUE(LogLastHas("Screen [ZZZZ] not found."));
    EXPECT_EQ(manager->GetCurrentScreen(), unsigned('AAAA'));
    EXPECT_TRUE(events.empty());

    // End with a negative mode leaves a toolkit that the screens did not start.
    manager->End(0);
    // The test starts the toolkit itself, so the Start that follows finds it running and End(-1)
    // must leave it on.
    mwin->Startup();
    manager->Start(-1);
    manager->End(-1);
    EXPECT_TRUE(mwin->IsOn());
}

TEST_F(MWinScreensTest, AControlThatChangesTheScreenInItsCallbackIsNotTouchedAgain)
{
    manager->SetCurrentScreen('AAAA');
    manager->Start(1);
    // Runs while the button is still inside its own callback, and removes the collection that
    // holds this button. The controller survives, as it is a member of the manager.
    manager->a.action = [](MWinButton *button) {
        MWinScreens *screens = button->GetMWin()->GetScreens();
        screens->GotoScreen('BBBB', nullptr);
    };
    ASSERT_NE(manager->a.button, nullptr);
    events.clear();
    // Not used again after the call, since the control it points to has been removed by then.
    MWinButton *go = manager->a.button;
    EXPECT_FALSE(go->CallCallback(nullptr)) << "the control went with its screen";
    EXPECT_EQ(manager->GetCurrentScreen(), unsigned('BBBB'));
    // The press is recorded before the action changes the screen, so it comes ahead of "A clear".
    EXPECT_EQ(events.front(), "A Go");

    // The screen's controller has no ButtonsCallback of its own: every report is refused.
    class Bare : public MWinCollectionController
    {
    public:
        bool CreateCollection(MWin *) override { return true; }
        void ClearButtonPointers() override {}
    } bare;
    EXPECT_FALSE(bare.ButtonsCallback(nullptr, nullptr));
}

TEST_F(MWinScreensTest, ScreenTicksReachTheToolkitOnlyWhileOn)
{
    EXPECT_FALSE(manager->Tick());
    manager->SetCurrentScreen('AAAA');
    manager->Start(1);
    // The press is addressed by the IDs of collection, window and button, and waits in the queue
    // until a tick.
    ASSERT_TRUE(mwin->AddMessageToQueue("A", "MainWin", "Go", MWIN_MESSAGE_PRESS_BUTTON));
    EXPECT_TRUE(manager->Tick());
    EXPECT_EQ(events.back(), "A Go") << "the queued press is delivered by the screens' tick";
}
