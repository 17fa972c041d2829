// The panel: rows per page, its scrollbar, positions, Shift and Ctrl multi-selection, keys,
// type-ahead, the thumb drag, entry colours and the panel popup.

#include "engine/pc/EngWindow.h"
#include "mwin/MWinPanel.h"
#include "tests/mwin/MWinControlTestSupport.h"

using namespace mwin_test;

namespace
{
// One callback call of the panel. In these tests event 0 is a selection and 1 an activation, while
// flag 1 stands for a click and 2 for a key.
struct Report
{
    int event, pos, flag;
};
std::vector<Report> reports;
void RecordPanel(MWin *, _MWinButtonCallbackInfo *info, int, int)
{
    reports.push_back({info->panel_event, info->panel_pos, info->panel_flag});
}
// Only C begins two names, Carl (2) and Cora (3), and no name begins with Z; the type-ahead test
// depends on both. NameText does no bounds check, so a panel may have at most these 12 entries.
const char *names[] = {"Anna", "Bert", "Carl", "Cora", "Dora", "Emil", "Finn", "Gus", "Hal", "Ida", "Jo", "Kim"};
const char *NameText(int entry, MWinButton *, void *)
{
    return names[entry];
}

class MWinPanelTest : public ControlSuite
{
protected:
    void SetUp() override
    {
        ControlSuite::SetUp();
        reports.clear();
    }
    void TearDown() override
    {
        // The key states are global, so a Shift or Ctrl left down would change the clicks of the
        // next test.
        memset(EngKeyStates, 0, sizeof(EngKeyStates));
        // The popup is closed while the toolkit still exists, before the base class takes it down.
        mwin->ClosePopupIfOn();
        ControlSuite::TearDown();
    }
    // Adds a panel 200 wide at 100, 100. A positive per_page fixes the number of rows; with 0 or a
    // negative value the panel works it out from its height.
    MWinPanel *AddPanel(float h, int n, int per_page)
    {
        MWinPanel *p =
            MWinPanel::From(window->AddButton("P", MWIN_BUTTON_PANEL, MWIN_TEXBUT_NONE, "", 100, 100, 200, h));
        p->SetCallback(RecordPanel, 0, 0, 0);
        p->PanelSetStringsCallback(n, per_page, NameText, nullptr);
        return p;
    }
    // The middle of a row of the panel at 100, 100 with rows of 20.
    void ClickRow(int row) { Click(150, 100 + row * 20 + 10); }
};
} // namespace

TEST_F(MWinPanelTest, RowsPerPageComeFromTheHeightAndTheScrollbarOnlyWhenNeeded)
{
    MWinPanel *p = AddPanel(50, 12, -1);
    EXPECT_EQ(p->PanelGetNumPerPage(), 2) << "50 / 20";
    // -2 selects the compact row height: 50 / 13.2 = 3.8, rounded down to 3. The mode is
    // remembered, so the new height below gives 100 / 13.2 = 7.6, that is 7.
    p->PanelUpdateNumPerPageVar(-2);
    EXPECT_EQ(p->PanelGetNumPerPage(), 3) << "compact: 50 / 13.2";
    p->SetArea(100, 100, 200, 100);
    EXPECT_EQ(p->PanelGetNumPerPage(), 7) << "a new area recomputes the count";
    p->PanelSetStringsCallback(12, 0, NameText, nullptr);
    EXPECT_EQ(p->PanelGetNumPerPage(), 5) << "0 asks for the rows that fit: 100 / 20";
    p->PanelSetPos(0, 0, 0);
    EXPECT_FLOAT_EQ(p->PanelGetTopPos(), 0);

    // Five entries on five rows need no scrollbar. The sixth brings it in, and its width of 15 is
    // taken from the list.
    p->PanelSetStringsCallback(5, 5, NameText, nullptr);
    EXPECT_FALSE(p->PanelIsScrollbarShown());
    EXPECT_FLOAT_EQ(p->PanelGetListWidth(), 200);
    p->PanelSetStringsCallback(6, 5, NameText, nullptr);
    EXPECT_TRUE(p->PanelIsScrollbarShown());
    EXPECT_FLOAT_EQ(p->PanelGetListWidth(), 200 - 15);

    // A position below the range is clamped to the first entry, or to -1 once having no selection
    // is allowed. The top position stays 0 in both cases.
    p->PanelSetPos(-5, 0, 0);
    EXPECT_EQ(p->PanelGetPos(), 0);
    p->PanelAllowNoSelection();
    p->PanelSetPos(-5, 0, 0);
    EXPECT_EQ(p->PanelGetPos(), -1);
    EXPECT_FLOAT_EQ(p->PanelGetTopPos(), 0);
}

TEST_F(MWinPanelTest, ShiftAndCtrlSelectRangesAndSingleEntries)
{
    MWinPanel *p = AddPanel(200, 12, 10);
    p->PanelSetMultiSelect(1, 0);
    ClickRow(3);
    // The panel reads modifiers from the global key states, so the test sets them directly and
    // resets them before the next plain input.
    EngKeyStates[16] = 2; // Shift
    ClickRow(7);
    EngKeyStates[16] = 0;
    EXPECT_EQ(p->PanelGetNumMultiSelected(), 5);
    EXPECT_EQ(p->PanelGetNthMultiSelected(0), 3);
    EXPECT_EQ(p->PanelGetNthMultiSelected(4), 7);
    EngKeyStates[17] = 2; // Ctrl
    // Ctrl toggles a single entry: 5 leaves the range 3 to 7, and four entries remain. The click
    // also makes 5 the anchor for the next Shift selection.
    ClickRow(5);
    EngKeyStates[17] = 0;
    EXPECT_EQ(p->PanelGetNumMultiSelected(), 4);
    EXPECT_FALSE(p->PanelIsMultiSelected(5));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().event, 0);
    EXPECT_EQ(reports.back().flag, 1) << "a click";

    // Shift with Page Down extends the range without clearing it.
    EngKeyStates[16] = 2;
    // Page Down from entry 5 would pass the end, so it stops at the last entry, 11. The range 5 to
    // 11 is added, and 3 stays selected from before.
    Key(0x22);
    EngKeyStates[16] = 0;
    EXPECT_EQ(p->PanelGetPos(), 11);
    EXPECT_TRUE(p->PanelIsMultiSelected(3));
    EXPECT_TRUE(p->PanelIsMultiSelected(11));
    EXPECT_TRUE(p->PanelIsMultiSelected(5)) << "the range runs from the anchor, the Ctrl-clicked entry";
    EXPECT_FALSE(Key('C')) << "no type-ahead with multi-selection";
}

TEST_F(MWinPanelTest, KeysTypeAheadAndActivation)
{
    MWinPanel *p = AddPanel(100, 12, 5);
    Move(150, 110);
    Key(0x28);
    EXPECT_EQ(p->PanelGetPos(), 1);
    EXPECT_EQ(reports.back().flag, 2);
    // With five rows, entry 11 is shown on the last one, so the top becomes 11 - 5 + 1 = 7.
    p->PanelSetPos(11, 0, 0);
    EXPECT_FLOAT_EQ(p->PanelGetTopPos(), 7) << "scrolled into view";
    reports.clear();
    EXPECT_TRUE(Key(0x28)) << "Down on the last entry is handled";
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(p->PanelGetPos(), 11);

    // The search starts after entry 11, the last, so it has to wrap to find Carl. The third C
    // wraps again, since no name after Cora matches.
    EXPECT_TRUE(Key('C'));
    EXPECT_EQ(p->PanelGetPos(), 2) << "wraps to Carl";
    Key('C');
    EXPECT_EQ(p->PanelGetPos(), 3) << "then Cora";
    Key('C');
    EXPECT_EQ(p->PanelGetPos(), 2);
    EXPECT_FALSE(Key('Z'));
    reports.clear();
    Key(0x0D);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].event, 1) << "Enter activates";
    mwin->HandleInputEvent(ENG_INPUT_WHEEL, -3, 2);
    EXPECT_FLOAT_EQ(p->PanelGetTopPos(), 3);
}

TEST_F(MWinPanelTest, AReleaseAfterDraggingTheThumbSelectsNothing)
{
    MWinPanel *p = AddPanel(100, 12, 5);
    // The list is 185 wide, so the scrollbar covers x 285 to 300 and 292 is near its middle. Two
    // units below the thumb's top edge is on the thumb.
    Move(292, p->PanelGetThumbY() + 2);
    Press();
    ASSERT_TRUE(p->HoldsInput());
    Move(292, 170);
    EXPECT_GT(p->PanelGetTopPos(), 0);
    // The pointer leaves the scrollbar and ends over a row. As the panel still holds the input,
    // the release there ends the drag and is not taken as a click on that row.
    Move(150, 150);
    reports.clear();
    Release();
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(p->HoldsInput());
    // An ordinary click works again, which shows that the drag left no state behind.
    Click(150, 110);
    EXPECT_EQ(reports.size(), 1u);

    const _ColourRGBA red = {1, 0, -1, -1};
    EXPECT_FALSE(p->PanelSetEntryColour(20, &red));
    EXPECT_TRUE(LogLastHas("Invalid entry num 20 (12)"));
    EXPECT_TRUE(p->PanelSetEntryColour(2, &red));
}

TEST_F(MWinPanelTest, ThePanelPopupReportsSelectionsAndActivationPressesOk)
{
    // Static, so that the lambdas below can reach them without a capture, as plain callback
    // functions require. Static vectors outlive one run of the test, hence the clearing.
    static std::vector<int> selected, results;
    selected.clear();
    results.clear();
    int choice = 2;
    int *choice_p = &choice;
    int *null_p = nullptr;
    // The popup takes the address of a pointer to the selection. If that pointer is null there is
    // nothing to bind, so no popup opens.
    EXPECT_FALSE(mwin->PopupPanel("T", nullptr, 12, 5, 200, 100, NameText, 1, &null_p, nullptr, nullptr, nullptr));
    EXPECT_TRUE(LogLastHas("No panel sel val"));
    ASSERT_TRUE(mwin->PopupPanel(
        "Players", nullptr, 12, 5, 200, 100, NameText, 1, &choice_p,
        [](MWin *, int entry, void *) { selected.push_back(entry); },
        [](MWin *, char result, void *) { results.push_back(result); }, nullptr));
    MWinPanel *p = MWinPanel::From(mwin->GetPopupPanel());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->PanelGetPos(), 2) << "bound to the caller's selection";
    EXPECT_GE(mwin->GetPopupWindow()->GetWidth(), 210);
    const _Dimension *s = p->GetScreenAreaP();
    // Five rows in a height of 100 are 20 each, so y 30 is in row 1. The click writes 1 to the
    // caller's variable and calls the selection callback.
    Click(s->x + 50, s->y + 30); // the second row
    EXPECT_EQ(choice, 1);
    EXPECT_EQ(selected, std::vector<int>({1}));
    // The double click activates the entry, which presses OK. The test runs a Tick before it
    // expects the result and the closed popup.
    mwin->HandleInputEvent(ENG_INPUT_DOUBLE_CLICK, 0, 0);
    mwin->Tick();
    EXPECT_EQ(results, std::vector<int>({1}));
    EXPECT_FALSE(mwin->IsPopupOn());

    // A message stays visible: the panel lies below it, and the buttons below the panel.
    ASSERT_TRUE(mwin->PopupPanel("Players", "Pick one:", 12, 5, 200, 100, NameText, 1, &choice_p, nullptr, nullptr,
                                 nullptr));
    const _Dimension *message = mwin->GetPopupMessageButton()->GetAreaP();
    const _Dimension *panel = mwin->GetPopupPanel()->GetAreaP();
    EXPECT_GE(panel->y, message->y + message->height);
    EXPECT_LE(panel->y + panel->height, mwin->GetPopupOkButton()->GetAreaP()->y);
    mwin->ClosePopupIfOn();
}
