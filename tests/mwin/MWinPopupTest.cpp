// Popups: the box layout, the button sets and their results, keys, one popup at a time, the
// one-shot settings, the automatic close and the blocking forms.

#include "engine/core/EngMain.h"
#include "engine/core/EngMiscDate.h"
#include "engine/graphics/EngFont.h"
#include "tests/mwin/MWinTestSupport.h"

#include <algorithm>

using namespace mwin_test;

namespace
{
// Filled by the two callbacks below and emptied in SetUp, so within one test the results of
// several popups add up in order.
std::vector<int> results;
void *last_context = nullptr;

// Keeps the result as an int and the context as it came, so that a test can compare both with what
// it passed when it opened the popup.
void RecordResult(MWin *, char result, void *context)
{
    results.push_back(result);
    last_context = context;
}

// Opens a popup from within another one's completion. This succeeds only if the answered popup no
// longer counts as shown when the callback runs, because a second popup is otherwise refused with
// "Popup already on".
void OpenAnotherPopup(MWin *mwin, char result, void *)
{
    results.push_back(result);
    mwin->PopupMessage("Second", "Opened from the callback");
}

// Gives each test a loaded font and a popup style that uses it, and closes what a test leaves
// open. Several tests end with a popup still shown and rely on TearDown for that.
class MWinPopupTest : public ToolkitSuite
{
protected:
    void SetUp() override
    {
        ToolkitSuite::SetUp();
        results.clear();
        last_context = nullptr;
        // The size checks need real glyph widths, so a missing font file ends the set-up here. The
        // font is then registered as "Main", the name used by both the popup style and TextWidth.
        ASSERT_TRUE(font.CreateFromFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, 0, 20, 32, 126,
                                            nullptr, 0, 0.5f, 0.5f, 0, 10, 0, 0, 0, 0, 1));
        ASSERT_GE(mwin->GetFonts()->AddUserFontPointer("Main", &font), 0);
        mwin->PopupSetStyle("", "", "Main", "", "Main", 1, 1, 1, 0.7f, 1, 1, 1, 1, 1, 0.7f, 1, 1, 1);
    }
    void TearDown() override
    {
        // The popup goes first, then the font list, which was given a pointer to the font member.
        // Both must happen before the fixture, and the font with it, is destroyed.
        mwin->ClosePopupIfOn();
        mwin->GetFonts()->RemoveAllFonts();
        ToolkitSuite::TearDown();
    }
    // The width of a text as a popup control of the style draws it.
    float TextWidth(const char *text, char multi_line)
    {
        // The measuring control lives in a collection of its own, which is removed again before
        // returning, so repeated calls start from an empty one and the popup under test keeps its
        // own controls.
        MWinCollection *c = mwin->GetDesktop()->GetCollectionFromID("MEASURE", 0);
        if (!c)
            c = AddCollection("MEASURE");
        MWinWindow *w = AddWindow(c, "M", WindowInfo(0, 0, 640, 480));
        // The control is 540 wide, which is the room a multi-line text has before it wraps. The
        // short texts measured here stay well below that.
        MWinButton *b = w->AddButton("T", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, text, 0, 0, 540, 480);
        b->SetFont("Main");
        b->SetMultiLine(multi_line);
        float width = 0, height = 0;
        if (multi_line)
            b->GetMultiLineTextSize(&width, &height);
        else
            width = b->GetTextWidth();
        // Takes the window and the button with it, so the width has to be read before this line.
        mwin->GetDesktop()->RemoveCollection("MEASURE");
        return width;
    }
    // Clicks the middle of the control in screen coordinates: a button at x 10 with width 60 is
    // hit at x 40. A null button returns false without a click, and callers that ignore the result
    // notice it by the popup staying open.
    bool ClickButton(MWinButton *b)
    {
        if (!b)
            return false;
        const _Dimension *s = b->GetScreenAreaP();
        return Click(s->x + s->width / 2, s->y + s->height / 2);
    }
    EngFont font;
};
} // namespace

TEST_F(MWinPopupTest, AMessageBoxIsAsWideAsItsTitleOrMessageWithTheOkButtonCentredAtTheBottom)
{
    const char *title = "A popup title";
    const char *message = "Short";
    ASSERT_TRUE(mwin->PopupMessage(title, message));
    EXPECT_TRUE(mwin->IsPopupOn());
    MWinWindow *w = mwin->GetPopupWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->GetID(), "MWIN_POPUP_WIN");
    EXPECT_STREQ(w->GetTitle(), title);
    const float tw = TextWidth(title, 0);
    const float mw = TextWidth(message, 1);
    ASSERT_GT(tw, mw) << "the title decides the width here";
    // The widest of 50, the title plus 40 and the message gets 40 of margins, is raised to at
    // least 72 and then gets 20 for the window. A title of 100 and a message of 45 give 140, then
    // 180, then 200.
    EXPECT_NEAR(w->GetWidth(), std::max(std::max({50.0f, tw + 40, mw}) + 40, 72.0f) + 20, 0.01f);

    MWinButton *ok = mwin->GetPopupOkButton();
    ASSERT_NE(ok, nullptr);
    const _Dimension *a = ok->GetAreaP();
    EXPECT_FLOAT_EQ(a->height, 27);
    EXPECT_FLOAT_EQ(a->y + a->height, w->GetClientAreaP()->height - 10);
    // The centre is compared rather than the left edge, because the button's width depends on its
    // text. Half a unit leaves room for rounding.
    EXPECT_NEAR(a->x + a->width / 2, w->GetWidth() / 2, 0.5f);
    // 54 is 0.9 times 60, the default button width that PopupResetButtonWidth restores.
    EXPECT_GE(a->width, 54);
    EXPECT_STREQ(ok->GetTextP(), "OK");
    // A single button serves both Enter and Escape.
    EXPECT_EQ(w->GetDefaultButton(), ok);
    EXPECT_EQ(w->GetEscapeButton(), ok);
    EXPECT_FLOAT_EQ(mwin->GetPopupMessageButton()->GetAreaP()->y, 10);

    // Without title and message the margin is 5; a message without buttons sits 4 units higher.
    ASSERT_TRUE(mwin->ClosePopupIfOn());
    ASSERT_TRUE(mwin->PopupMessageNoButtons(nullptr, nullptr));
    // The floor of 72 seen with an OK button plays no part here: it would give 72 + 20 = 92
    // instead of 75.
    EXPECT_FLOAT_EQ(mwin->GetPopupWindow()->GetWidth(), 50 + 5 + 20);
    ASSERT_TRUE(mwin->ClosePopupIfOn());
    ASSERT_TRUE(mwin->PopupMessageNoButtons(nullptr, "Please wait"));
    EXPECT_FLOAT_EQ(mwin->GetPopupMessageButton()->GetAreaP()->y, 6);
    EXPECT_EQ(mwin->GetPopupOkButton(), nullptr);
}

TEST_F(MWinPopupTest, AMessageIsWrappedWithinTheMaximumBoxWidth)
{
    mwin->PopupSetSizes(-1, 160, -1, -1);
    ASSERT_TRUE(mwin->PopupMessage("T", "A message of many words that cannot fit on one line of the box"));
    // The limit of 160 holds for the box without the 20 that the window adds, so the window may
    // reach 180. The 0.01 only absorbs float rounding.
    EXPECT_LE(mwin->GetPopupWindow()->GetWidth(), 160 + 20 + 0.01f);
    EXPECT_GT(mwin->GetPopupMessageButton()->GetAreaP()->height, 40) << "several lines";
    mwin->PopupSetSizes(-2, -2, -2, -2);
}

TEST_F(MWinPopupTest, EachFormReportsItsButtonsResults)
{
    // The IDs name a button's place, not its text. The "No" of a yes/no box has the ID CANCEL and
    // reports 0, while a yes/no/cancel box has a separate NO button with a result of its own.
    struct Case
    {
        const char *form;
        const char *button;
        int result;
    } cases[] = {
        {"message", "OK", MWIN_POPUP_RESULT_OK},      {"okcancel", "OK", 1},     {"okcancel", "CANCEL", 0},
        {"yesno", "OK", MWIN_POPUP_RESULT_OK},        {"yesno", "CANCEL", 0},    {"yesnocancel", "OK", 1},
        {"yesnocancel", "NO", MWIN_POPUP_RESULT_NO}, {"yesnocancel", "CANCEL", 0}, {"error", "OK", 1},
    };
    // Only the address matters: it has to come back unchanged in the callback. The value 7 is
    // never read.
    int context = 7;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.form) + " " + c.button);
        results.clear();
        const std::string form = c.form;
        bool shown = form == "message"       ? mwin->PopupMessage("T", "M", RecordResult, &context)
                     : form == "okcancel"    ? mwin->PopupOkCancel("T", "M", RecordResult, &context)
                     : form == "yesno"       ? mwin->PopupYesNo("T", "M", RecordResult, &context)
                     : form == "yesnocancel" ? mwin->PopupYesNoCancel("T", "M", RecordResult, &context)
                                             : mwin->PopupError(nullptr, "M", RecordResult, &context);
        ASSERT_TRUE(shown);
        MWinButton *b = mwin->GetPopupWindow()->GetButtonFromID(c.button, 1);
        ASSERT_NE(b, nullptr);
        // No tick is needed after a click: the popup has closed and the callback has run by the
        // time the click returns. The keys in the next test do need a tick.
        ClickButton(b);
        EXPECT_FALSE(mwin->IsPopupOn());
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.result);
        EXPECT_EQ(last_context, &context);
    }
}

TEST_F(MWinPopupTest, ButtonTextsOrderAndKeys)
{
    ASSERT_TRUE(mwin->PopupYesNoCancel("T", "M", RecordResult, nullptr));
    // The accessors follow the IDs as well, so the OK button of this box is the one that reads
    // "Yes".
    MWinButton *yes = mwin->GetPopupOkButton(), *no = mwin->GetPopupNoButton(), *cancel = mwin->GetPopupCancelButton();
    EXPECT_STREQ(yes->GetTextP(), "Yes");
    EXPECT_STREQ(no->GetTextP(), "No");
    EXPECT_STREQ(cancel->GetTextP(), "Cancel");
    EXPECT_LT(yes->GetAreaP()->x, no->GetAreaP()->x) << "Yes, No, Cancel";
    EXPECT_LT(no->GetAreaP()->x, cancel->GetAreaP()->x);
    EXPECT_EQ(mwin->GetPopupWindow()->GetEscapeButton(), cancel);
    EXPECT_EQ(mwin->GetPopupWindow()->GetDefaultButton(), nullptr);
    Key(27);
    mwin->Tick();
    // The results are not cleared between the popups of this test, so the list grows from {0} to
    // {0, 1}.
    ASSERT_EQ(results, std::vector<int>({0})) << "Escape presses Cancel on the next tick";

    ASSERT_TRUE(mwin->PopupOkCancel("T", "M", RecordResult, nullptr));
    Key(13);
    mwin->Tick();
    EXPECT_EQ(results, std::vector<int>({0, 1})) << "Enter presses OK";

    ASSERT_TRUE(mwin->PopupYesNo("T", "M", RecordResult, nullptr));
    EXPECT_STREQ(mwin->GetPopupCancelButton()->GetTextP(), "No");
    EXPECT_EQ(mwin->GetPopupWindow()->GetDefaultButton(), nullptr) << "Yes is of kind 2";
}

TEST_F(MWinPopupTest, OnlyOnePopupAtATimeAndTheScreensBehindWait)
{
    MWinCollection *screen = AddCollection("SCREEN");
    MWinWindow *w = AddWindow(screen, "W", WindowInfo(0, 0, 640, 480));
    // Screen and window are both made active first, so that losing the active state under the
    // popup and regaining it afterwards can be seen.
    screen->Activate();
    w->Activate();
    ASSERT_TRUE(mwin->PopupMessage("First", "One"));
    EXPECT_FALSE(screen->IsActive());
    // The refused call has no side effect: the first popup keeps its title, and RecordResult is
    // not attached to it. The list further down holds only the 0 of the later Cancel, which proves
    // that.
    EXPECT_FALSE(mwin->PopupOkCancel("Second", "Two", RecordResult, nullptr));
    EXPECT_TRUE(LogLastHas("Popup already on"));
    EXPECT_STREQ(mwin->GetPopupWindow()->GetTitle(), "First") << "the shown popup is untouched";
    ClickButton(mwin->GetPopupOkButton());
    EXPECT_FALSE(mwin->IsPopupOn());
    EXPECT_TRUE(screen->IsActive()) << "active again after the popup";
    EXPECT_TRUE(w->IsActive());

    // A completion callback may open the next popup.
    ASSERT_TRUE(mwin->PopupOkCancel("Q", "?", OpenAnotherPopup, nullptr));
    // Cancel reports 0 to OpenAnotherPopup, which shows "Second" before the click returns. The
    // popup that is on afterwards is therefore a new one.
    ClickButton(mwin->GetPopupCancelButton());
    EXPECT_EQ(results, std::vector<int>({0}));
    ASSERT_TRUE(mwin->IsPopupOn());
    EXPECT_STREQ(mwin->GetPopupWindow()->GetTitle(), "Second");

    // Removing every collection (a screen change, shutdown) takes the popup with it.
    mwin->GetDesktop()->RemoveAllCollections();
    EXPECT_FALSE(mwin->IsPopupOn());
    EXPECT_EQ(mwin->GetPopupWindow(), nullptr);
    // Accepted only because the removal also cleared the popup state; a stale state would refuse
    // it as already on.
    EXPECT_TRUE(mwin->PopupMessage("Again"));
}

TEST_F(MWinPopupTest, OneShotSettingsApplyToTheNextPopupOnly)
{
    // A null text keeps the default for that button, so only "Yes" is replaced and the other still
    // reads "No".
    mwin->PopupSetYesNoTexts("Sure", nullptr);
    mwin->PopupSetFixedBoxSize(300, 120);
    mwin->PopupSetErrorColour();
    ASSERT_TRUE(mwin->PopupYesNo("T", "M", nullptr, nullptr));
    EXPECT_STREQ(mwin->GetPopupOkButton()->GetTextP(), "Sure");
    EXPECT_STREQ(mwin->GetPopupCancelButton()->GetTextP(), "No");
    // The fixed width of 300 is the box, and the window adds its 20. The height of 120 is compared
    // with the client area, which needs no such addition.
    EXPECT_FLOAT_EQ(mwin->GetPopupWindow()->GetWidth(), 320);
    EXPECT_FLOAT_EQ(mwin->GetPopupWindow()->GetClientAreaP()->height, 120);
    EXPECT_NEAR(mwin->GetPopupMessageButton()->GetTextColourP()->g, 0.2824f, 1e-4);
    mwin->ClosePopupIfOn();

    // The same call without new settings must fall back to the default texts, the measured width
    // and the style's colour.
    ASSERT_TRUE(mwin->PopupYesNo("T", "M", nullptr, nullptr));
    EXPECT_STREQ(mwin->GetPopupOkButton()->GetTextP(), "Yes");
    EXPECT_LT(mwin->GetPopupWindow()->GetWidth(), 320);
    EXPECT_FLOAT_EQ(mwin->GetPopupMessageButton()->GetTextColourP()->g, 1);
    mwin->ClosePopupIfOn();

    // Button widths stay until changed.
    mwin->PopupSetButtonWidth200();
    ASSERT_TRUE(mwin->PopupMessage("W"));
    // The bound is 0.9 times 120, so 108, twice the 54 of the default width.
    EXPECT_GE(mwin->GetPopupOkButton()->GetAreaP()->width, 0.9f * 120);
    mwin->ClosePopupIfOn();
    mwin->PopupResetButtonWidth();
    EXPECT_FLOAT_EQ(mwin->GetPopupButtonWidth(), 60);
}

TEST_F(MWinPopupTest, TheAutomaticCloseSkipsTheCompletionCallback)
{
    // Set before the popup is opened, since it applies to the next one. The first tick must come
    // within these 50 milliseconds for the "not yet" check to hold.
    mwin->PopupSetAutoCloseTime(0.05);
    ASSERT_TRUE(mwin->PopupMessage("T", "M", RecordResult, nullptr));
    mwin->Tick();
    EXPECT_TRUE(mwin->IsPopupOn()) << "not yet";
    // Waiting alone closes nothing. The popup goes in the first tick after its time has run out.
    EngMiscWaitSeconds(0.06);
    mwin->Tick();
    EXPECT_FALSE(mwin->IsPopupOn());
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(LogHas("Popup closed by itself.")) << "the log tells the closing from an answer";
}

TEST_F(MWinPopupTest, TheBlockingFormsShowAndCloseTheirPopup)
{
    // Left open on purpose: the blocking form takes over from a shown popup instead of refusing as
    // PopupOkCancel does.
    ASSERT_TRUE(mwin->PopupMessage("Shown before"));
    // Counted as a difference, so that earlier log lines do not matter. The expected 2 also shows
    // that replacing "Shown before" is not logged as a timed close.
    const int closed_before = LogCount("Popup closed by itself.");
    const double start = EngMainUpdateCurrentTime();
    EXPECT_TRUE(mwin->PopupMessageForTime("Saved", "The game was saved", 0.1, 1));
    const double took = EngMainUpdateCurrentTime() - start;
    EXPECT_GE(took, 0.1);
    EXPECT_LT(took, 1.0) << "0.2 seconds or less show without fading";
    EXPECT_FALSE(mwin->IsPopupOn());

    EXPECT_TRUE(mwin->PopupMessageForTime("Saved", "With fade", 0.3, 1));
    // The start time is still that of the first call, so the bound is the sum of both times, 0.1 +
    // 0.3.
    EXPECT_GE(EngMainUpdateCurrentTime() - start, 0.4);
    EXPECT_FALSE(mwin->IsPopupOn());
    EXPECT_EQ(LogCount("Popup closed by itself.") - closed_before, 2) << "the log tells each timed close";

    // Returns with its popup already closed, so the caller has nothing to clean up.
    EXPECT_TRUE(mwin->PopupRenderWaitMessage("Wait", "Loading"));
    EXPECT_FALSE(mwin->IsPopupOn());
}
