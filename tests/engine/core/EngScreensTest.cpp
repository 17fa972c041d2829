/*
 * Checks how EngScreens registers screens under ids, switches between them and passes ticks,
 * rendering and poll times to the current one. The fake toolkit and the test screens append their
 * calls to one shared list, events, and the tests compare that list as a whole, so a missing,
 * extra or reordered call fails. A screen has to be registered and made current before TurnOn can
 * start it. Tests that look at a later step clear the list first.
 */
#include "engine/core/EngScreens.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngProgram.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Shared by the toolkit, the screens and the switch callbacks, so one list shows the order of
// calls across them.
std::vector<std::string> events;

// A fake toolkit: the registry only switches it on and off, ticks it and has it re-evaluate
// the pointer.
class FakeToolkit : public EngScreensToolkit
{
public:
    char IsOn() override { return on; }
    char Startup() override
    {
        if (startup_fails)
            return false;
        on = true;
        events.push_back("mwin startup");
        return true;
    }
    char Shutdown() override
    {
        on = false;
        events.push_back("mwin shutdown");
        return true;
    }
    char Tick() override
    {
        // Ticks and pointer updates are counted instead of logged, which keeps them out of the
        // exact event lists.
        ticks++;
        return true;
    }
    void ButtonsChanged() override { buttons_changed++; }

    bool on = false;
    bool startup_fails = false;
    int ticks = 0;
    int buttons_changed = 0;
};

// A screen that logs each callback under its own name. The two public fields let a test change
// what it reports about its manager and its polling.
class TestScreen : public EngScreenController
{
public:
    explicit TestScreen(const char *name) : m_name(name) {}
    bool CreateCollection(EngScreensToolkit *) override
    {
        events.push_back(m_name + " create");
        return true;
    }
    void ClearButtonPointers() override { events.push_back(m_name + " clear"); }
    void StartingCB(void *) override { events.push_back(m_name + " starting"); }
    void TickCB() override { events.push_back(m_name + " tick"); }
    void RenderCB(int stage) override { events.push_back(m_name + " render " + std::to_string(stage)); }
    bool HasScreenManager() const override { return managed; }
    // Turns the delay into an absolute time: with poll_in at 0.5 and now at 10 it gives 10.5. A
    // negative delay gives -1, meaning no poll.
    double NextPollTime(double now) override { return poll_in < 0 ? -1 : now + poll_in; }

    bool managed = true;
    double poll_in = -1; // seconds from now to the screen's next poll; negative: none

private:
    std::string m_name;
};

// Gives a test a public way to request the quit.
class QuittableProgram : public EngProgram
{
public:
    void Quit() { RequestQuit(); }
};

class EngScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        events.clear();
        // Registering calls nothing on the controller: the first event in
        // TurnOnStartsTheToolkitAndTheCurrentScreen is the toolkit's startup.
        ASSERT_TRUE(screens.Add('AAAA', &a));
        ASSERT_TRUE(screens.Add('BBBB', &b));
        ASSERT_TRUE(screens.Add('CCCC', &c));
    }

    // The controllers outlive the registry, as the screen manager's do.
    FakeToolkit toolkit;
    TestScreen a{"A"}, b{"B"}, c{"C"};
    // Declared last and so destroyed first, while the toolkit and the controllers it points to
    // still exist.
    EngScreens screens{&toolkit, nullptr};
};
} // namespace

TEST_F(EngScreensTest, RegisteringAnIdTwiceKeepsTheFirstController)
{
    TestScreen other("other");
    EXPECT_FALSE(screens.Add('AAAA', &other));
    EXPECT_TRUE(LogLastHas("Screen [AAAA] already exists."));
    _EngScreen *s = screens.GetScreenFromID('AAAA', nullptr);
    ASSERT_NE(s, nullptr);
    // The refused second registration must not replace the pointer, because other goes away at the
    // end of this test while the registry lives on.
    EXPECT_EQ(s->controller, &a);
    EXPECT_EQ(screens.GetScreenFromID('ZZZZ', nullptr), nullptr);
    EXPECT_TRUE(LogLastHas("Screen [ZZZZ] not found."));
}

TEST_F(EngScreensTest, TurnOnStartsTheToolkitAndTheCurrentScreen)
{
    ASSERT_TRUE(screens.SetCurrentScreenID('AAAA'));
    screens.TurnOn(-1);
    EXPECT_TRUE(screens.IsOn());
    // The toolkit has to be up before the screen creates its collection, and the collection has to
    // exist before the starting callback.
    std::vector<std::string> expected = {"mwin startup", "A create", "A starting"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(toolkit.buttons_changed, 1);
}

TEST_F(EngScreensTest, GotoThenBackReturnsWithPreviousAndBackIds)
{
    screens.SetCurrentScreenID('AAAA');
    screens.TurnOn(1);
    screens.GotoScreen('BBBB', nullptr);
    // A four-character literal has type int, so it is converted to match the unsigned id.
    EXPECT_EQ(screens.GetCurrentScreenID(), unsigned('BBBB'));
    EXPECT_EQ(screens.GetCurrentScreen()->back_id, unsigned('AAAA'));
    EXPECT_EQ(screens.GetCurrentScreen()->previous_id, unsigned('AAAA'));

    events.clear();
    screens.GoBack();
    EXPECT_EQ(screens.GetCurrentScreenID(), unsigned('AAAA'));
    _EngScreen *screen_a = screens.GetCurrentScreen();
    EXPECT_EQ(screen_a->previous_id, unsigned('BBBB'));
    // Going back records B as the previous screen but not as the back target. Otherwise a second
    // GoBack from A would return to B, and the two would alternate.
    EXPECT_EQ(screen_a->back_id, 0u) << "A's back id stays as it was";
    std::vector<std::string> expected = {"B clear", "A create", "A starting"};
    EXPECT_EQ(events, expected);
}

TEST_F(EngScreensTest, SwitchCallbacksSurroundTheStart)
{
    // A static can be used in a lambda without being captured.
    static std::vector<std::string> *log = &events;
    screens.SetBeforeSwitchCallback([](EngScreensToolkit *, void *) { log->push_back("before"); });
    screens.SetAfterSwitchCallback([](EngScreensToolkit *, void *) { log->push_back("after"); });
    screens.SetCurrentScreenID('AAAA');
    screens.TurnOn(1);
    events.clear();
    screens.ReloadCurrent();
    // The old screen drops its button pointers before the first callback runs, and the second one
    // runs only when the new start is complete.
    std::vector<std::string> expected = {"A clear", "before", "A create", "A starting", "after"};
    EXPECT_EQ(events, expected);

    // The id is looked up before anything is torn down, so a wrong one doesn't even clear the
    // current screen.
    events.clear();
    screens.GotoScreen('ZZZZ', nullptr);
    EXPECT_TRUE(events.empty()) << "an unregistered screen changes nothing";
    EXPECT_EQ(screens.GetCurrentScreenID(), unsigned('AAAA'));
}

TEST_F(EngScreensTest, TurnOffForgettingTheScreenLeavesNoStartScreen)
{
    screens.SetCurrentScreenID('AAAA');
    screens.TurnOn(-1);
    // This way of turning off also drops the current screen id, so the next TurnOn has nothing to
    // start and the screens stay off.
    screens.TurnOff(2);
    EXPECT_FALSE(screens.IsOn());
    EXPECT_FALSE(toolkit.on);
    screens.TurnOn(-1);
    EXPECT_TRUE(LogLastHas("No start screen set."));
    EXPECT_FALSE(screens.IsOn());
}

// On a normal tick the screen, the tick callback and the toolkit all run. Once a quit is requested
// the screen still gets its tick, but the other two are skipped and Tick returns false.
TEST_F(EngScreensTest, TickWhileQuittingSkipsTheToolkit)
{
    // It is never handed to the screens, yet their Tick notices its quit request.
    QuittableProgram program;
    screens.SetCurrentScreenID('AAAA');
    screens.TurnOn(1);
    static int tick_callbacks = 0;
    // The initializer of a static runs only once per process, so a repeated run of the test needs
    // this reset.
    tick_callbacks = 0;
    screens.SetTickCallback([](EngScreensToolkit *, void *) { tick_callbacks++; });

    EXPECT_TRUE(screens.Tick());
    EXPECT_EQ(tick_callbacks, 1);
    EXPECT_EQ(toolkit.ticks, 1);

    program.Quit();
    events.clear();
    EXPECT_FALSE(screens.Tick()) << "a quitting program is not ticked further";
    EXPECT_EQ(events, std::vector<std::string>{"A tick"});
    EXPECT_EQ(tick_callbacks, 1);
    EXPECT_EQ(toolkit.ticks, 1);

    screens.TurnOff(1);
    EXPECT_FALSE(screens.Tick());
}

TEST_F(EngScreensTest, RenderGoesToTheCurrentScreenWhileOn)
{
    screens.SetCurrentScreenID('CCCC');
    // A current screen alone isn't enough: nothing is rendered until TurnOn.
    screens.Render(0);
    EXPECT_TRUE(events.empty());
    screens.TurnOn(1);
    events.clear();
    screens.Render(1);
    EXPECT_EQ(events, std::vector<std::string>{"C render 1"});
}

TEST_F(EngScreensTest, RemovingAScreenWithoutAManagerIsReported)
{
    TestScreen lost("lost");
    lost.managed = false;
    ASSERT_TRUE(screens.Add('LOST', &lost));
    events.clear();
    // Must happen inside the test, since lost is destroyed with the test body, before the
    // fixture's registry. The others are cleared in the order they were registered, although none
    // was ever started.
    screens.RemoveAllScreens();
    EXPECT_TRUE(LogHas("Bad controller_p"));
    EXPECT_EQ(events, (std::vector<std::string>{"A clear", "B clear", "C clear"}))
        << "the lost controller is not asked to clear its pointers";
}

TEST_F(EngScreensTest, TheNextPollIsTheCurrentScreensAndNoneWhileTheScreensAreOff)
{
    a.poll_in = 0.5;
    b.poll_in = -1;
    c.poll_in = 2;
    screens.SetCurrentScreenID('AAAA');
    EXPECT_LT(screens.NextPollTime(10), 0) << "off: nothing is ticked, nothing polls";
    screens.TurnOn(1);
    EXPECT_DOUBLE_EQ(screens.NextPollTime(10), 10.5);
    screens.GotoScreen('BBBB', nullptr);
    // A's delay of 0.5 would give 10.5 if the registry took the earliest poll of all screens.
    EXPECT_LT(screens.NextPollTime(10), 0) << "B polls nothing, whatever the others do";
    screens.GotoScreen('CCCC', nullptr);
    EXPECT_DOUBLE_EQ(screens.NextPollTime(10), 12);
    screens.TurnOff(1);
    EXPECT_LT(screens.NextPollTime(10), 0);
}
