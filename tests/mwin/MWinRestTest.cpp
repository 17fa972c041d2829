// The toolkit at rest: a screen whose picture stands still marks nothing for the frame loop, so
// that a wake from a rest is only a tick; what changes the picture by itself (the caret's blink,
// a timed popup's end, a control changed from a tick) marks it or names its time.

#include "engine/core/EngFrameChanges.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMiscDate.h"
#include "mwin/MWinTextEdit.h"
#include "tests/mwin/MWinControlTestSupport.h"

#include <functional>

using namespace mwin_test;

namespace
{
// Starts each test with a built window whose changes have already been taken, so that a mark found
// later comes from the test itself. The marks are kept outside the fixture, which is why TearDown
// resets them too.
class MWinRestTest : public ControlSuite
{
protected:
    void SetUp() override
    {
        ControlSuite::SetUp();
        button = window->AddButton("B", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "Play", 100, 100, 120, 30);
        ASSERT_NE(button, nullptr);
        // Settle what the building marked.
        mwin->Tick();
        EngFrameChangesReset();
    }
    void TearDown() override
    {
        mwin->ClosePopupIfOn();
        EngFrameChangesReset();
        ControlSuite::TearDown();
    }
    // The clock for every time given to EngFrameChangesTake and for comparing with the times that
    // are named.
    static double Now() { return EngMainUpdateCurrentTime(); }
    MWinButton *button = nullptr;
};
} // namespace

TEST_F(MWinRestTest, AStillScreenMarksNothingOverItsTicks)
{
    for (int i = 0; i < 20; i++)
        mwin->Tick();
    // A negative value means that no future frame is asked for.
    EXPECT_LT(EngFrameChangesNextTime(), 0) << "no time named";
    // Asking ten seconds ahead would also bring out a time named for later, not only a mark that
    // is already due.
    EXPECT_FALSE(EngFrameChangesTake(Now() + 10)) << "a wake is only a tick";
}

TEST_F(MWinRestTest, AControlChangedWithoutAnEventMarksTheNextFrame)
{
    // Stays null. Setting the custom texture has to mark the frame even so.
    EngTexture *texture = nullptr;
    const struct
    {
        const char *what;
        std::function<void(MWinButton *, MWinWindow *)> change;
    } cases[] = {
        {"text", [](MWinButton *b, MWinWindow *) { b->SetText("Updating..."); }},
        {"text colour", [](MWinButton *b, MWinWindow *) { b->SetTextColour(1, 0, 0, 1); }},
        {"alpha (a fade's step)", [](MWinButton *b, MWinWindow *) { b->SetAlpha(0.5f); }},
        {"disabled", [](MWinButton *b, MWinWindow *) { b->Disable(); }},
        {"hidden", [](MWinButton *b, MWinWindow *) { b->Hide(); }},
        {"moved", [](MWinButton *b, MWinWindow *) { b->SetPosition(10, 10); }},
        {"picture", [&](MWinButton *b, MWinWindow *) { b->SetCustomTexture(texture); }},
        {"window faded", [](MWinButton *, MWinWindow *w) { w->SetAlpha(0.5f); }},
        {"window tinted", [](MWinButton *, MWinWindow *w) { w->SetColourMultiplier(1, 0.5f, 0.5f, 1); }},
    };
    // The cases share one button and do not undo their changes. By the time it is moved and given
    // a picture it has already been disabled and hidden, so the order of the table is part of the
    // test.
    for (const auto &c : cases)
    {
        EngFrameChangesReset();
        c.change(button, window);
        mwin->Tick();
        // Taking a mark also uses it up, so the second take below sees only what the second tick
        // has added.
        EXPECT_TRUE(EngFrameChangesTake(Now())) << c.what;
        mwin->Tick();
        EXPECT_FALSE(EngFrameChangesTake(Now())) << c.what << ": marked once, not at every tick after";
    }
}

TEST_F(MWinRestTest, TheCaretsBlinkNamesItsTimeAndIsDrawnThen)
{
    MWinTextEdit *edit =
        MWinTextEdit::From(window->AddButton("TE", MWIN_BUTTON_TEXT_EDIT, MWIN_TEXBUT_NONE, "", 100, 200, 200, 24));
    ASSERT_NE(edit, nullptr);
    edit->TextEditSetLength(20);
    edit->TextEditStartEditing(1);
    mwin->Tick();
    mwin->Tick();
    // Discards what starting the edit marked. The tick that follows leaves just the time of the
    // next blink.
    EngFrameChangesTake(Now());
    mwin->Tick();
    const double now = Now();
    const double named = EngFrameChangesNextTime();
    // The 0.05 allows for a blink falling due between the tick and the reading of the clock.
    EXPECT_GT(named, now - 0.05) << "the next blink is ahead";
    EXPECT_LE(named, now + 0.31) << "and no later than a blink's time";
    EXPECT_FALSE(EngFrameChangesTake(now)) << "nothing to draw before the blink";
    // Waits until just past the named time: if it lies 0.2 ahead, the wait is 0.21. The following
    // tick then has to mark the frame.
    EngMiscWaitSeconds(named - now + 0.01);
    mwin->Tick();
    EXPECT_TRUE(EngFrameChangesTake(Now())) << "the blink is drawn";
    edit->TextEditTurnOffEditing(0);
}

TEST_F(MWinRestTest, ATimedPopupNamesItsEndAndItsClosingIsDrawn)
{
    mwin->PopupSetAutoCloseTime(0.1);
    ASSERT_TRUE(mwin->PopupMessage("Saved", "The game was saved"));
    mwin->Tick();
    // The opening of the popup is a change of its own and is taken here, so that only its end
    // remains.
    EngFrameChangesTake(Now());
    mwin->Tick();
    const double now = Now();
    const double named = EngFrameChangesNextTime();
    EXPECT_GT(named, now) << "the popup's end is named";
    // The close time of 0.1 with 0.01 of slack, as the clock is read after the popup was opened.
    EXPECT_LE(named, now + 0.11);
    EXPECT_FALSE(EngFrameChangesTake(now)) << "the popup standing is not redrawn";
    EngMiscWaitSeconds(named - now + 0.01);
    // The tick does the closing, and the same tick must mark the frame, or the popup would stay in
    // the picture after it has gone.
    mwin->Tick();
    EXPECT_FALSE(mwin->IsPopupOn());
    EXPECT_TRUE(EngFrameChangesTake(Now())) << "the popup gone is drawn";
}
