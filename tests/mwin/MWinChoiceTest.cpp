// Checkbox, choice and drop-down list: values, bindings and reports; the open list's layout,
// its automatic scrolling, type-ahead, wheel and keys.

#include "engine/core/EngMain.h"
#include "mwin/MWinCheckbox.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinList.h"
#include "tests/mwin/MWinControlTestSupport.h"

using namespace mwin_test;

namespace
{
// One callback call, cut down to what the tests compare. Each recorder below fills it from the
// info fields of its own control type.
struct Report
{
    int value;
    int event;
};
// Shared by the three recorders and emptied in SetUp. Tests clear it again halfway, so that a
// later size or back() check sees only the steps since then.
std::vector<Report> reports;

// The checkbox recorder keeps only the value and stores 0 as the event.
void RecordCheck(MWin *, _MWinButtonCallbackInfo *info, int, int)
{
    reports.push_back({info->checkbox_value, 0});
}
void RecordChoice(MWin *, _MWinButtonCallbackInfo *info, int, int)
{
    reports.push_back({info->choice_sel, info->choice_event});
}
void RecordList(MWin *, _MWinButtonCallbackInfo *info, int, int)
{
    reports.push_back({info->list_pos, info->list_event});
}

// Two entries begin with B, so type-ahead has something to cycle between. FruitText indexes
// without a bounds check, so a list that uses it may have at most three entries.
const char *fruit[] = {"Apple", "Banana", "Blue"};
const char *FruitText(int entry, MWinButton *, void *)
{
    return fruit[entry];
}
// One buffer per entry, so the text returned for one row stays intact while other rows are
// formatted. A list using NumberText can have at most 40 entries, the count the scrolling test
// uses.
char numbers[40][8];
const char *NumberText(int entry, MWinButton *, void *)
{
    snprintf(numbers[entry], sizeof(numbers[entry]), "N%d", entry);
    return numbers[entry];
}

class MWinChoiceTest : public ControlSuite
{
protected:
    void SetUp() override
    {
        ControlSuite::SetUp();
        reports.clear();
        // The call goes through the class, not through one list, so it is made for every test
        // before any list exists.
        MWinList::ResetScrollClock();
    }
    // Adds a list 150 wide and 20 high at x 100 whose callback appends to reports. Returns null if
    // the button cannot be had as a list, so callers check the result before using it.
    MWinList *AddList(const char *id, float y, int n, MWinEntryTextCB cb, int pos = 0)
    {
        MWinList *list = MWinList::From(window->AddButton(id, MWIN_BUTTON_LIST, MWIN_TEXBUT_NONE, "", 100, y, 150, 20));
        if (!list)
            return nullptr;
        list->SetCallback(RecordList, 0, 0, 0);
        list->ListSetStringsCallback(n, cb, nullptr);
        // With no entries there is no valid position, so an empty list is left without one.
        if (n > 0)
            list->ListSetPos(pos, 0);
        return list;
    }
};
} // namespace

TEST_F(MWinChoiceTest, ACheckboxTogglesBindsAndReports)
{
    MWinCheckbox *box =
        MWinCheckbox::From(window->AddButton("CB", MWIN_BUTTON_CHECKBOX, MWIN_TEXBUT_NONE, "Sound", 100, 100, 150, 20));
    ASSERT_NE(box, nullptr);
    box->SetCallback(RecordCheck, 0, 0, 0);
    char sound = 1;
    // Binding takes the variable's current value into the box: sound is 1, so CheckboxGet returns
    // 1 without any CheckboxSet.
    box->CheckboxRegisterCharVariable(&sound, 0);
    EXPECT_EQ(box->CheckboxGet(), 1);
    // A value other than 0 or 1 is refused and logged, and the state stays 1.
    box->CheckboxSet(2, 1);
    EXPECT_TRUE(LogLastHas("Invalid check parameter: 2"));
    EXPECT_EQ(box->CheckboxGet(), 1);
    box->CheckboxSet(1, 1);
    // Exactly one report also shows that neither the binding nor the refused value called the
    // callback.
    ASSERT_EQ(reports.size(), 1u) << "the same state still reports";
    // The box covers x 100 to 250 and y 100 to 120, so this point is on it. The toggle from 1 to 0
    // is written through to the bound variable.
    Click(150, 110);
    EXPECT_EQ(sound, 0);
    EXPECT_EQ(reports.back().value, 0);
    // The second press of a fast pair arrives as a double click and has to toggle as well, or
    // quick clicking would lose every other change.
    mwin->HandleInputEvent(ENG_INPUT_DOUBLE_CLICK, 0, 0);
    EXPECT_EQ(sound, 1);
}

TEST_F(MWinChoiceTest, AChoiceSelectsBySegmentAndKey)
{
    MWinChoice *choice =
        MWinChoice::From(window->AddButton("CH", MWIN_BUTTON_CHOICE, MWIN_TEXBUT_NONE, "", 100, 100, 300, 20));
    ASSERT_NE(choice, nullptr);
    const char *speeds[] = {"Slow", "Normal", "Fast"};
    ASSERT_TRUE(choice->ChoiceSetStrings(3, speeds));
    choice->SetCallback(RecordChoice, 0, 0, 0);
    int speed = 1;
    choice->ChoiceRegisterIntVariable(&speed, 0);
    EXPECT_EQ(choice->ChoiceGetSel(), 1);
    // -1 is a valid selection, meaning none, while 3 is one past the last of three entries. The
    // refused call leaves the bound variable at the -1 written before it.
    EXPECT_TRUE(choice->ChoiceSetSel(-1, 0));
    EXPECT_FALSE(choice->ChoiceSetSel(3, 0));
    EXPECT_TRUE(LogLastHas("invalid sel : 3 (m_id: CH, entries = 3)"));
    EXPECT_EQ(speed, -1);
    // The second argument chooses the reporting: 0 is silent, 1 reports even when nothing changes,
    // and 2 reports only a change. Entry 1 is set silently first, so the next two calls both set
    // the same value.
    choice->ChoiceSetSel(1, 0);
    choice->ChoiceSetSel(1, 2);
    EXPECT_TRUE(reports.empty()) << "mode 2 reports only a change";
    choice->ChoiceSetSel(1, 1);
    EXPECT_EQ(reports.size(), 1u);

    reports.clear();
    // The control is 300 wide from x 100, so each segment takes 100: (350 - 100) / 100 = 2.5 falls
    // in index 2.
    Click(350, 110); // the third segment
    EXPECT_EQ(choice->ChoiceGetSel(), 2);
    EXPECT_EQ(speed, 2);
    EXPECT_TRUE(Key(39)) << "Right on the last entry is still used";
    EXPECT_EQ(choice->ChoiceGetSel(), 2);
    Key(13);
    EXPECT_EQ(choice->ChoiceGetSel(), 0) << "Enter wraps to the first";
    // Left on the first entry stays there, whereas Enter wraps.
    Key(37);
    EXPECT_EQ(choice->ChoiceGetSel(), 0);
    // Only the click and Enter changed the selection; Right at the end and Left at the start add
    // no report.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].value, 2);
    EXPECT_EQ(reports[1].value, 0);
}

TEST_F(MWinChoiceTest, TheOpenListKeepsTheSelectionOnTheControlsRowWithArrowRowsWhereCut)
{
    MWinList *list = AddList("L", 200, 30, NumberText, 15);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->GetTextP(), "N15");
    list->ListOpen();
    ASSERT_TRUE(list->ListIsOpen());
    // Ten rows fit above the control's row, fourteen from it down.
    EXPECT_TRUE(list->ListMoreAbove());
    EXPECT_TRUE(list->ListMoreBelow());
    // Rows are 20 high in a window of 480, so 10 + 14 = 24 rows fit. The first and last become
    // arrow rows at y 0 and 460, which leaves 22 rows, or 440, for the body from y 20.
    EXPECT_FLOAT_EQ(list->GetListUpRowY(), 0);
    EXPECT_FLOAT_EQ(list->GetListDownRowY(), 460);
    EXPECT_FLOAT_EQ(list->GetListBodyY(), 20);
    EXPECT_FLOAT_EQ(list->GetListBodyH(), 440);
    // Entry 15 stays at y 200, which is body row (200 - 20) / 20 = 9, so the top entry is 15 - 9 =
    // 6. The end is exclusive: 6 + 22 = 28.
    EXPECT_EQ(list->GetListTop(), 6);
    EXPECT_EQ(list->GetListEnd(), 28);
    list->ListClose(0, 0);

    // A short list near the top: caps instead of arrow rows.
    MWinList *short_list = AddList("S", 40, 3, FruitText, 1);
    Move(150, 50);
    short_list->ListOpen();
    EXPECT_FALSE(short_list->ListMoreAbove());
    EXPECT_FALSE(short_list->ListMoreBelow());
    // Entry 1 stays at y 40, so entry 0 lies one row higher at 20, and the three rows take 60. The
    // cap covers the 5 units above that, which is why the press at y 16 hits it.
    EXPECT_FLOAT_EQ(short_list->GetListBodyY(), 20);
    EXPECT_FLOAT_EQ(short_list->GetListBodyH(), 60);
    EXPECT_FLOAT_EQ(short_list->GetListTopCapY(), 15);
    // A press on the top cap cancels.
    Move(150, 16);
    Press();
    EXPECT_FALSE(short_list->ListIsOpen());
    EXPECT_EQ(short_list->ListGetPos(), 1) << "cancelled";
    Release();
}

TEST_F(MWinChoiceTest, TheListScrollsWhileTheCursorRestsOnAnArrowRowFasterAndFaster)
{
    MWinList *list = AddList("L", 200, 40, NumberText, 25);
    // The engine clock is set by hand, so each Tick sees an exact time and the delays can be
    // checked without waiting.
    eng_main_current_time = 100;
    list->ListOpen();
    // Entry 25 sits on body row 9, so the top entry is 16. Ten steps up give 15, one above the
    // body, which is the arrow row.
    list->ListMoveCursor(-10);
    ASSERT_EQ(list->GetListCursor(), list->GetListTop() - 1) << "on the up-arrow row";
    eng_main_current_time = 100.05;
    EXPECT_FALSE(list->Tick()) << "not within 0.1 s of opening";
    double t = 100.5;
    eng_main_current_time = t;
    ASSERT_TRUE(list->Tick());
    EXPECT_EQ(list->GetListScroll(), -1);
    // Each step shortens the delay by 70 ms, starting from 400: 330, 260, 190, 120, 50. The next
    // would be -20, so it is held at 5 and stays there.
    const int expected[] = {330, 260, 190, 120, 50, 5, 5};
    EXPECT_EQ(list->GetListScrollDelay(), expected[0]);
    for (int i = 1; i < 7; i++)
    {
        const double wait = expected[i - 1] / 1000.0;
        // Checked just before and exactly at the end of each wait: 2 ms early nothing scrolls, and
        // on time one step follows.
        eng_main_current_time = t + wait - 0.002;
        EXPECT_FALSE(list->Tick()) << "waits " << expected[i - 1] << " ms";
        t += wait;
        eng_main_current_time = t;
        ASSERT_TRUE(list->Tick()) << i;
        EXPECT_EQ(list->GetListScrollDelay(), expected[i]);
    }
    // One step before the loop and six inside it, each moving the list up by one.
    EXPECT_EQ(list->GetListScroll(), -7);
    list->ListMoveCursor(1);
    eng_main_current_time = t + 1;
    EXPECT_FALSE(list->Tick());
    EXPECT_EQ(list->GetListScrollDelay(), 400) << "off the arrow row the delay starts again";
}

TEST_F(MWinChoiceTest, TypeAheadWheelAndKeys)
{
    MWinList *list = AddList("L", 100, 3, FruitText, 1);
    Move(150, 110);
    Key(13);
    ASSERT_TRUE(list->ListIsOpen());
    // The search starts after the cursor and wraps: from Banana (1) it finds Blue (2), and from
    // Blue it passes Apple and returns to Banana. A letter that matches no entry leaves the key
    // unused.
    Key('B');
    EXPECT_EQ(list->GetListCursor(), 2) << "Banana to Blue";
    Key('B');
    EXPECT_EQ(list->GetListCursor(), 1) << "Blue back to Banana";
    EXPECT_FALSE(Key('Z'));
    reports.clear();
    // Down moves the cursor from 1 to 2 and reports it; Escape then reports the cancel with the
    // position from before opening, 1.
    Key(40);
    Key(27);
    EXPECT_EQ(list->ListGetPos(), 1);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].event, 2) << "cancelled after the cursor moved";
    EXPECT_EQ(reports[1].value, 1);

    // The wheel on the closed list steps the selection and reports an accept.
    reports.clear();
    Move(150, 110);
    mwin->HandleInputEvent(ENG_INPUT_WHEEL, -1, 2);
    EXPECT_FALSE(list->ListIsOpen());
    EXPECT_EQ(list->ListGetPos(), 2);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().event, 1);
    EXPECT_EQ(reports.back().value, 2);
    EXPECT_STREQ(list->GetTextP(), "Blue");
    mwin->HandleInputEvent(ENG_INPUT_WHEEL, -1, 2);
    EXPECT_EQ(list->ListGetPos(), 2) << "already the last";
    Key(38);
    EXPECT_EQ(list->ListGetPos(), 1) << "Up steps back without showing the list";
    EXPECT_FALSE(list->ListIsOpen());
    mwin->HandleInputEvent(ENG_INPUT_WHEEL, 3, 2);
    EXPECT_EQ(list->ListGetPos(), 0) << "one notch of three lines steps one entry";
    mwin->HandleInputEvent(ENG_INPUT_WHEEL, -3, 2);
    EXPECT_EQ(list->ListGetPos(), 1);

    // Open by a press, choose by a press inside the body.
    Click(150, 110);
    ASSERT_TRUE(list->ListIsOpen());
    // Banana is selected and keeps the control's row at y 100, so Blue covers y 120 to 140. The
    // move alone takes the cursor there; the press accepts it.
    Move(150, 130); // the row below the control: Blue
    EXPECT_EQ(list->GetListCursor(), 2);
    Press();
    EXPECT_FALSE(list->ListIsOpen());
    EXPECT_EQ(list->ListGetPos(), 2);
    Release();

    MWinList *empty = AddList("E", 300, 0, FruitText);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->HasText());
    empty->ListOpen();
    EXPECT_FALSE(empty->ListIsOpen()) << "an empty list closes at once";
}

// The texts of the choice's segments and of the open list's rows are drawn, each in its own
// place: a frame is drawn with only the texts lit (no skin) and read back.
TEST_F(MWinChoiceTest, ChoiceSegmentsAndOpenListRowsDrawTheirTexts)
{
    EngFont font;
    ASSERT_TRUE(font.CreateFromFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, 0, 20, 32, 126, nullptr,
                                        0, 0.5f, 0.5f, 0, 10, 0, 0, 0, 0, 1));
    ASSERT_GE(mwin->GetFonts()->AddUserFontPointer("Main", &font), 0);
    MWinChoice *choice =
        MWinChoice::From(window->AddButton("CH", MWIN_BUTTON_CHOICE, MWIN_TEXBUT_NONE, "", 30, 40, 360, 30));
    MWinList *list = AddList("L", 300, 3, FruitText, 1);
    ASSERT_TRUE(choice && list);
    const char *speeds[] = {"Slow", "Normal", "Fast"};
    choice->ChoiceSetStrings(3, speeds);
    // Both controls need the font and a white text, since the check below counts pixels by their
    // green value.
    for (MWinButton *b : {(MWinButton *)choice, (MWinButton *)list})
    {
        ASSERT_TRUE(b->SetFont("Main"));
        b->SetTextColour(1, 1, 1, 1);
    }
    list->ListOpen();
    ASSERT_TRUE(list->ListIsOpen());

    ASSERT_TRUE(BeginFrame());
    mwin->RenderMain();
    images_test::Frame frame = EndFrame();
    ASSERT_GT(frame.width, 0);
    // Counts the bright pixels in a rectangle whose right and bottom edges are excluded, so
    // neighbouring segments and rows share no pixel.
    auto lit_in = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                n += frame.Green(x, y) > 128;
        return n;
    };
    // The choice is 360 wide from x 30, so the segments begin at 30, 150 and 270.
    for (int i = 0; i < 3; i++)
        EXPECT_GT(lit_in(30 + i * 120, 40, 30 + (i + 1) * 120, 70), 20) << "the text of segment " << i;
    // Apple above the control's row, Banana on it, Blue below.
    for (int i = 0; i < 3; i++)
        EXPECT_GT(lit_in(100, 280 + i * 20, 250, 300 + i * 20), 10) << "the text of list row " << i;
    list->ListCancel();
    // The registry holds a pointer to the local font, so it has to forget it before the font goes
    // out of scope.
    mwin->GetFonts()->RemoveAllFonts();
}
