// The table (column widths, its own scrollbar, sorting headings, selection modes and keys), the
// pie chart's geometry, the colour control's conversions and bars, the graph's ticks, points and
// texts, and the frame.

#include "engine/pc/EngWindow.h"
#include "mwin/MWinColour.h"
#include "mwin/MWinFrameButton.h"
#include "mwin/MWinGraph.h"
#include "mwin/MWinTabPanel.h"
#include "tests/mwin/MWinControlTestSupport.h"

#include <cmath>

using namespace mwin_test;

namespace
{
// One callback call as the table passed it. The tests below see flag 1 for a click on a row, 0 for
// a key and 2 for a double click; heading is 1 when a heading was clicked.
struct TableReport
{
    int row, selected, flag, heading;
};
std::vector<TableReport> table_reports;
// Installed by AddTable. Copies the fields, so that a test can look at a whole series of calls
// afterwards.
void RecordTable(MWin *, _MWinButtonCallbackInfo *info, int, int)
{
    table_reports.push_back(
        {info->table_row, info->table_row_selected, info->table_flag, info->table_heading_clicked});
}
// Row -1 asks for a heading: (-1, 1) gives "Head 1", where the format uses only the first number,
// and (3, 1) gives "R3C1". The static buffer is overwritten by the next call, so a returned text
// holds only until then.
const char *CellText(int row, int column, MWinTabPanel *)
{
    static char text[32];
    snprintf(text, sizeof(text), row < 0 ? "Head %d" : "R%dC%d", row < 0 ? column : row, column);
    return text;
}
std::vector<int> colour_drags;
void RecordColour(MWin *, _MWinButtonCallbackInfo *info, int, int)
{
    colour_drags.push_back(info->colour_dragging);
}

class MWinWidgetsTest : public ControlSuite
{
protected:
    void SetUp() override
    {
        // The two record vectors are globals and outlive a test, so they are emptied before each
        // one; the counts checked below rely on that.
        ControlSuite::SetUp();
        table_reports.clear();
        colour_drags.clear();
        DebugClearLogs(0);
    }
    void TearDown() override
    {
        // The key table is global too: a key left down here would act as held in the next test.
        memset(EngKeyStates, 0, sizeof(EngKeyStates));
        ControlSuite::TearDown();
    }
    // A table at 100, 100, 208 wide: 200 units inside its margins without a scrollbar.
    MWinTabPanel *AddTable(float h, int rows, int columns, int per_page)
    {
        MWinTabPanel *t = MWinTabPanel::Add(window, "T", MWIN_TEXBUT_NONE, 100, 100, 208, h);
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and so
        // cannot be used in a function that returns a pointer.
        EXPECT_TRUE(t);
        t->SetCallback(RecordTable, 0, 0, 0);
        EXPECT_TRUE(t->SetEntryCallback(rows, columns, per_page, CellText));
        // No heading: its reserved band goes too.
        t->SetHeading(0, 1, 1, 1, 0, 1, 0);
        return t;
    }
    // With the corner at 100, 100 a pie of 100 by 60 has its centre at 150, 130, which the corner
    // checks rely on.
    MWinButton *AddPie(float w, float h)
    {
        return window->AddButton("Pie", MWIN_BUTTON_PIE, MWIN_TEXBUT_NONE, "", 100, 100, w, h);
    }
};
} // namespace

TEST_F(MWinWidgetsTest, TableColumnWidthsShareTheWidthByPercentage)
{
    MWinTabPanel *t = AddTable(200, 5, 3, 10);
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(t->GetColumnWidth(c), 200.0f / 3, 1e-3) << "equal shares by default";
    // Columns with 0 percent share what the others leave: {50, 0, 0} gives 100 of the 200 units,
    // then 50 each. If no column is 0, or the sum is above 100, the percentages are weights: 20,
    // 30 and 10 add up to 60, so the first gets 20/60 of 200, about 66.7.
    struct Case
    {
        int columns;
        std::vector<int> percent;
        std::vector<float> widths;
    } cases[] = {
        {3, {50, 0, 0}, {100, 50, 50}},
        {2, {60, 60}, {100, 100}},
        {3, {20, 30, 10}, {200.0f / 3, 100, 200.0f / 6}},
        {4, {25, 0, 25, 0}, {50, 50, 50, 50}},
    };
    for (const Case &c : cases)
    {
        ASSERT_TRUE(t->SetEntryCallback(5, c.columns, 10, nullptr)) << "the stored callback is kept";
        // All percentages are set before a width is read, since each width depends on the
        // percentages of the other columns.
        for (int i = 0; i < c.columns; i++)
            ASSERT_TRUE(t->SetColumnWidthPercentage(i, c.percent[i]));
        // A column's offset is the sum of the widths to its left, so column 0 is at 0.
        float offset = 0;
        for (int i = 0; i < c.columns; i++)
        {
            EXPECT_NEAR(t->GetColumnWidth(i), c.widths[i], 1e-3) << c.columns << " columns, column " << i;
            EXPECT_NEAR(t->GetColumnOffset(i), offset, 1e-3);
            offset += c.widths[i];
        }
    }
    // The last case left four columns, 0 to 3, so 4 is the first number refused; 101 is the first
    // percentage refused.
    EXPECT_FALSE(t->SetColumnWidthPercentage(4, 10));
    EXPECT_TRUE(LogHas("Column does not exist [4]"));
    EXPECT_FALSE(t->SetColumnWidthPercentage(0, 101));
    EXPECT_TRUE(LogHas("Invalid percentage: [101]"));

    // Column 1 was last given 0, so clearing column 0 as well leaves no percentage to divide by.
    // The widths must then fall back to equal shares.
    ASSERT_TRUE(t->SetEntryCallback(5, 2, 10, nullptr));
    t->SetColumnWidthPercentage(0, 0);
    EXPECT_NEAR(t->GetColumnWidth(0), 100, 1e-3) << "all zero: equal widths";
    EXPECT_NEAR(t->GetColumnWidth(1), 100, 1e-3);

    EXPECT_FALSE(t->SetEntryCallback(5, 0, 10, CellText));
    EXPECT_TRUE(LogHas("invalid num cols 0 (ID: T)"));
    EXPECT_FALSE(t->SetEntryCallback(-1, 2, 10, CellText));
    EXPECT_TRUE(LogHas("invalid num rows -1 (ID: T)"));
}

TEST_F(MWinWidgetsTest, TableHasItsOwnScrollbarOnlyWhileRowsDoNotFit)
{
    // A height of 204 leaves 200 inside margins of 2 at the top and bottom, which makes ten rows
    // of 20.
    MWinTabPanel *t = AddTable(204, 30, 2, 10);
    EXPECT_EQ(t->GetRowsPerPage(), 10);
    ASSERT_TRUE(t->HasScrollbar());
    EXPECT_DOUBLE_EQ(t->GetScrollbar()->GetMin(), 0);
    // The bar's position is the top row. With 30 rows and 10 on a page the last full page starts
    // at row 20.
    EXPECT_DOUBLE_EQ(t->GetScrollbar()->GetMax(), 20);
    // The inner width (208 less the side margins) loses the bar's 12 units; the columns share
    // what remains inside the margins.
    EXPECT_NEAR(t->GetInnerWidth(), 204 - 12, 1e-3);
    // Inside the margins that is 188 units, so 94 for each of the two columns.
    EXPECT_NEAR(t->GetColumnWidth(0) * 2, 204 - 12 - 4, 1e-3);

    t->GetScrollbar()->SetPos(7, 1);
    EXPECT_FLOAT_EQ(t->GetTopRow(), 7) << "the bar scrolls the table";
    // Ten rows from row 7 on: the last visible one is 7 + 10 - 1 = 16.
    EXPECT_EQ(t->GetFirstVisibleRow(), 7);
    EXPECT_EQ(t->GetLastVisibleRow(), 16);

    // Ten rows fill the page exactly, the limit at which the bar goes. GetScrollbar then returns
    // null, so ask HasScrollbar before using it.
    ASSERT_TRUE(t->SetNumRows(10));
    EXPECT_FALSE(t->HasScrollbar());
    EXPECT_EQ(t->GetScrollbar(), nullptr);
}

TEST_F(MWinWidgetsTest, TableHeadingClicksSetAndFlipTheSortColumn)
{
    MWinTabPanel *t = AddTable(204, 5, 2, 5);
    // The first argument shows the heading, the fifth is the selection mode and the last is the
    // height of the heading band.
    t->SetHeading(1, 1, 1, 1, 0, 1, 20);
    // The heading band spans y 100..120; the columns start at x 102 (side margin 2).
    const float head_y = 110, col0_x = 102 + 20, col1_x = 102 + t->GetColumnOffset(1) + 20;
    Click(col0_x, head_y);
    EXPECT_EQ(t->GetSortColumn(), 0);
    EXPECT_EQ(t->GetSortDirection(), 0);
    // -1 stands for no earlier sort column.
    EXPECT_EQ(t->GetPreviousSortColumn(), -1);
    Click(col0_x, head_y);
    EXPECT_EQ(t->GetSortDirection(), 1) << "the sort column's heading flips the direction";
    Click(col0_x, head_y);
    EXPECT_EQ(t->GetSortDirection(), 0);
    // The fourth click leaves column 0 on direction 1. The previous direction can then be told
    // apart from the 0 that column 1 starts with.
    Click(col0_x, head_y);
    Click(col1_x, head_y);
    EXPECT_EQ(t->GetSortColumn(), 1);
    EXPECT_EQ(t->GetSortDirection(), 0);
    EXPECT_EQ(t->GetPreviousSortColumn(), 0);
    EXPECT_EQ(t->GetPreviousSortDirection(), 1);
    // Each click reports once, whether it changes the column or only flips the direction.
    ASSERT_EQ(table_reports.size(), 5u);
    for (const TableReport &r : table_reports)
        EXPECT_EQ(r.heading, 1);
    EXPECT_EQ(t->GetNumSelectedRows(), 0) << "heading clicks select no row";
    EXPECT_STREQ(t->GetCellText(-1, 1), "Head 1");
}

TEST_F(MWinWidgetsTest, TableSelectionByClickModifiersModesAndKeys)
{
    // Eight rows fit on a page of ten, so there is no scrollbar and the keys act on the selection.
    MWinTabPanel *t = AddTable(204, 8, 2, 10);
    // Rows of 20 start at y 102 (top margin 2) below no heading.
    auto click_row = [&](int row) { Click(150, 102 + row * 20 + 10); };
    // A plain click replaces the selection, so only row 2 remains after these two.
    click_row(1);
    click_row(2);
    EXPECT_EQ(t->GetNumSelectedRows(), 1);
    EXPECT_EQ(t->GetFirstSelectedRow(), 2);
    // Entry 17 is Ctrl and 0x80 marks it as held. It is cleared right after the click, or the
    // later plain click on row 4 would count as a Ctrl click.
    EngKeyStates[17] = 0x80;
    click_row(4);
    EngKeyStates[17] = 0;
    EXPECT_EQ(t->GetNumSelectedRows(), 2) << "Ctrl keeps the rows selected before";
    // The selected rows are counted from 0: of rows 2 and 4, number 1 is row 4.
    EXPECT_EQ(t->GetNthSelectedRow(1), 4);
    // A plain click on a row that is already selected keeps it and drops the others, here row 2.
    click_row(4);
    EXPECT_EQ(t->GetNumSelectedRows(), 1);
    EXPECT_EQ(t->GetFirstSelectedRow(), 4);
    // back() on an empty vector is undefined, so the test has to stop here if nothing was
    // reported.
    ASSERT_FALSE(table_reports.empty());
    EXPECT_EQ(table_reports.back().row, 4);
    EXPECT_EQ(table_reports.back().flag, 1);

    // Keys move the selection when there is no scrollbar, clamped to the rows.
    table_reports.clear();
    // A page down from row 4 would pass the end, so the selection stops at row 7, the last one.
    // The next key moves it up by one.
    EXPECT_TRUE(Key(0x22));
    EXPECT_EQ(t->GetFirstSelectedRow(), 7);
    EXPECT_EQ(t->GetNumSelectedRows(), 1);
    EXPECT_TRUE(Key(0x26));
    EXPECT_EQ(t->GetFirstSelectedRow(), 6);
    ASSERT_EQ(table_reports.size(), 2u);
    EXPECT_EQ(table_reports.back().flag, 0) << "reason: keys";

    // A double click activates the first selected row.
    table_reports.clear();
    mwin->HandleInputEvent(ENG_INPUT_DOUBLE_CLICK, 0, 0);
    ASSERT_EQ(table_reports.size(), 1u);
    EXPECT_EQ(table_reports[0].flag, 2);

    // Mode 2 toggles every clicked row.
    t->SetHeading(0, 1, 1, 1, 2, 1, 0);
    // Row 6 is still selected from the keys and would add to the count, as a click in mode 2 does
    // not clear other rows.
    t->DeselectAllRows();
    click_row(1);
    click_row(3);
    // The second click on row 1 takes it out again, which leaves only row 3.
    click_row(1);
    EXPECT_EQ(t->GetNumSelectedRows(), 1);
    EXPECT_EQ(t->GetFirstSelectedRow(), 3);

    // Rows run from 0 to 7, so 8 is the first bad number.
    EXPECT_FALSE(t->SelectRow(8, 1, 0, 0));
    EXPECT_TRUE(LogHas("Bad row number [8]"));
}

TEST_F(MWinWidgetsTest, TablePageKeysScrollWhenThereIsAScrollbar)
{
    MWinTabPanel *t = AddTable(204, 30, 2, 10);
    // The pointer is put over the table without a click, since a click would change the selection
    // checked below.
    Move(150, 150);
    t->SelectRow(0, 1, 0, 0);
    EXPECT_TRUE(Key(0x22));
    EXPECT_FLOAT_EQ(t->GetTopRow(), 10);
    EXPECT_DOUBLE_EQ(t->GetScrollbar()->GetPosDouble(), 10) << "the bar follows the top row";
    EXPECT_EQ(t->GetFirstSelectedRow(), 0) << "the selection is left alone";
    // Two more pages would lead from 10 to 30, but the top row stops at 30 - 10 = 20.
    Key(0x22);
    Key(0x22);
    EXPECT_FLOAT_EQ(t->GetTopRow(), 20) << "limited to the last page";
    Key(0x21);
    EXPECT_FLOAT_EQ(t->GetTopRow(), 10);
    // Rows 10 to 19 are showing. The table scrolls only as far as needed to make row 25 the last
    // visible one: 25 - 10 + 1 = 16.
    t->SelectRow(25, 1, 0, 0);
    EXPECT_FLOAT_EQ(t->GetTopRow(), 16) << "a selected row is scrolled into view";
    // Half a page above row 3 would be before the first row, so the top row is held at 0. The cell
    // position below counts on that.
    t->CentreOnRow(3);
    EXPECT_FLOAT_EQ(t->GetTopRow(), 0);
    _Dimension cell;
    ASSERT_TRUE(t->GetCellArea(2, 1, &cell));
    EXPECT_FLOAT_EQ(cell.y, 102 + 40);
    EXPECT_FLOAT_EQ(cell.height, 20);
    EXPECT_FALSE(t->GetCellArea(-1, 0, &cell));
}

TEST_F(MWinWidgetsTest, PieRadiiFollowTheMarginAndTheRim)
{
    MWinButton *pie = AddPie(100, 60);
    ASSERT_TRUE(pie);
    EXPECT_FALSE(pie->IsReady()) << "a pie takes no input";
    float rx, ry, f;
    // Layer 2 reaches the outer edge: half of 100 and half of 60. Layers 0 and 1 lie inside the
    // rim, which takes 5 from the horizontal radius and 3 from the vertical one.
    ASSERT_TRUE(pie->PieGetLayer(2, &rx, &ry, &f));
    EXPECT_FLOAT_EQ(rx, 50);
    EXPECT_FLOAT_EQ(ry, 30);
    EXPECT_FLOAT_EQ(f, 1);
    ASSERT_TRUE(pie->PieGetLayer(0, &rx, &ry, &f));
    EXPECT_FLOAT_EQ(rx, 45);
    EXPECT_FLOAT_EQ(ry, 27);
    EXPECT_FLOAT_EQ(f, 0.5f) << "the defaults show half";
    // Values that are not wanted may be passed as null.
    ASSERT_TRUE(pie->PieGetLayer(1, &rx, &ry, nullptr));
    EXPECT_FLOAT_EQ(rx, 45);

    // The margin is a fraction of the size, taken off on each side: 0.1 of 100 is 10, so the
    // radius falls from 50 to 40.
    pie->GetLayoutSettings()->pie_margin = 0.1f;
    pie->SetArea(100, 100, 100, 60);
    pie->PieGetLayer(2, &rx, &ry, nullptr);
    EXPECT_NEAR(rx, 40, 1e-4);
    EXPECT_NEAR(ry, 24, 1e-4);
    pie->PieGetLayer(0, &rx, &ry, nullptr);
    // The rim does not shrink with the margin: 40 - 5 = 35, where a tenth of the radius would give
    // 36.
    EXPECT_NEAR(rx, 35, 1e-4);
    EXPECT_NEAR(ry, 21, 1e-4);
    pie->GetLayoutSettings()->pie_margin = 0;
}

TEST_F(MWinWidgetsTest, PieSlicesStartLeftAndRunClockwiseOverTheTop)
{
    MWinButton *pie = AddPie(100, 60); // centre 150, 130
    // The order matters: 3 of 2, 1 of 0 and -1 of 2 are refused and must leave the 0.25 of the
    // first case in place. The ends 0 and 1 are valid.
    struct Case
    {
        float part, total;
        float fraction; // expected after the call
    } cases[] = {
        {1, 4, 0.25f}, {3, 2, 0.25f}, {1, 0, 0.25f}, {-1, 2, 0.25f}, {0, 5, 0}, {5, 5, 1},
    };
    for (const Case &c : cases)
    {
        pie->PieSetValues(c.part, c.total);
        float f;
        pie->PieGetLayer(0, nullptr, nullptr, &f);
        EXPECT_FLOAT_EQ(f, c.fraction) << c.part << " of " << c.total;
    }
    // The arc has corners 0 to 64, spread evenly over the slice. For a quarter, corner 32 is at 45
    // degrees, about 118, 111, and corner 64 at 90 degrees. Y grows downwards, so a smaller y is
    // higher up.
    pie->PieSetValues(1, 4);
    float x, y;
    pie->PieGetCorner(0, 0, &x, &y);
    EXPECT_NEAR(x, 150 - 45, 1e-3) << "the first corner is the leftmost point";
    EXPECT_NEAR(y, 130, 1e-3);
    pie->PieGetCorner(0, 32, &x, &y);
    EXPECT_LT(x, 150);
    EXPECT_LT(y, 130) << "clockwise over the top: up and left of the centre half way";
    pie->PieGetCorner(0, 64, &x, &y);
    EXPECT_NEAR(x, 150, 1e-3) << "a quarter ends at the top";
    EXPECT_NEAR(y, 130 - 27, 1e-3);
    // With a fraction of 0 the angle is 0 for every corner, so they all fall on 150 - 45 = 105.
    pie->PieSetValues(0, 5);
    for (int k : {0, 17, 64})
    {
        pie->PieGetCorner(0, k, &x, &y);
        EXPECT_NEAR(x, 105, 1e-3) << "no sector: every corner at the leftmost point";
    }

    const float *defaults = mwin->GetSettingsP()->m_pie_colours[1];
    // The second colour's green and blue are ignored as well, because its red is negative; it must
    // still equal the default.
    pie->PieSetColours(0.1f, 0.2f, 0.3f, -1, 0, 0, 0.7f, 0.8f, 0.9f);
    EXPECT_FLOAT_EQ(pie->PieGetColour(0)[2], 0.3f);
    EXPECT_FLOAT_EQ(pie->PieGetColour(1)[1], defaults[1]) << "a red below 0 leaves that colour";
    EXPECT_FLOAT_EQ(pie->PieGetColour(2)[0], 0.7f);
}

TEST_F(MWinWidgetsTest, PictureBlockAttachAndDetach)
{
    MWinButton *label = window->AddButton("L", MWIN_BUTTON_LABEL, MWIN_TEXBUT_NONE, "", 100, 100, 200, 100);
    // The texture is local to this test, and the label is detached from it below before it is
    // destroyed.
    EngTexture texture;
    int w = 8, h = 8;
    ASSERT_TRUE(texture.CreateEmpty(&w, &h, 0));
    label->PictureAttachTextureToButton(&texture, 2);
    EXPECT_EQ(label->GetPictureKind(), 6);
    // A null rectangle selects the whole texture, so the third coordinate becomes 1.
    label->PictureSetTextureRect(nullptr);
    ASSERT_TRUE(label->PictureHasTextureCoordinates());
    EXPECT_FLOAT_EQ(label->GetPictureTextureCoordinates()[2], 1);
    // At 200 by 100 both insets come to 10 units: 5 percent of 200 and 10 percent of 100. Worked
    // out again after the resize they would be 20 and 30.
    label->PictureSetAreaPercent(5, 10, 5, 10);
    label->SetArea(100, 100, 400, 300);
    EXPECT_FLOAT_EQ(label->GetPictureInsets()[0], 10) << "insets stay as computed at the call";
    EXPECT_FLOAT_EQ(label->GetPictureInsets()[1], 10);
    // Attaching null logs a message and also detaches: kind, texture and insets are all reset.
    label->PictureAttachTextureToButton(nullptr, 0);
    EXPECT_TRUE(LogHas("No texture"));
    EXPECT_EQ(label->GetPictureKind(), 0);
    EXPECT_EQ(label->GetPictureTexture(), nullptr);
    EXPECT_FALSE(label->PictureHasInsets());
    label->PictureSetTextureRect(nullptr);
    EXPECT_TRUE(LogHas("Texture Not Ok"));
    EXPECT_FALSE(label->PictureHasTextureCoordinates());
    EXPECT_EQ(label->PictureAttachPictureToButton(nullptr, 1), 0);
    EXPECT_TRUE(LogHas("No picture"));
}

TEST_F(MWinWidgetsTest, ColourGreyKeepsItsHueAndBarsShowTheirRanges)
{
    // The height of 64 is made up of three bars of 20 and two gaps of 2, so the bars start at y
    // 100, 122 and 144.
    MWinColour *c = MWinColour::From(
        window->AddButton("Col", MWIN_BUTTON_COLOUR, MWIN_TEXBUT_NONE, "", 100, 100, 256, 64));
    ASSERT_TRUE(c);
    for (int i = 0; i < 3; i++)
    {
        ASSERT_TRUE(c->GetBar(i));
        float x, y, w, h;
        c->GetBar(i)->GetArea(&x, &y, &w, &h);
        EXPECT_FLOAT_EQ(y, 100 + 22 * i) << "bar " << i;
        EXPECT_FLOAT_EQ(h, 20);
        EXPECT_FLOAT_EQ(w, 256);
    }
    // Hue runs from 0 to 255, so 127.5 is half way round, at cyan. Red is then value * (1 -
    // saturation) = 0.25 and green the full value, 0.5.
    EXPECT_NEAR(c->GetColour()[0], 0.25f, 1e-5) << "the defaults: hue 127.5, saturation and value 0.5";
    EXPECT_NEAR(c->GetColour()[1], 0.5f, 1e-5);

    c->Set(1, 0, 0, 0);
    // Red lies at both ends of the hue range; Set yields the upper end, 255, not 0.
    EXPECT_NEAR(c->GetHue(), 255, 1e-3);
    EXPECT_NEAR(c->GetColour()[0], 1, 1e-5);
    EXPECT_NEAR(c->GetColour()[1], 0, 1e-5);
    // A grey has no hue of its own. Keeping the old one stops the hue from jumping when the
    // saturation reaches 0.
    c->Set(0.5f, 0.5f, 0.5f, 0);
    EXPECT_NEAR(c->GetHue(), 255, 1e-3) << "a grey keeps the previous hue";
    EXPECT_FLOAT_EQ(c->GetSaturation(), 0);
    EXPECT_FLOAT_EQ(c->GetValue(), 0.5f);
    EXPECT_NEAR(c->GetColour()[2], 0.5f, 1e-5);
    EXPECT_DOUBLE_EQ(c->GetBar(1)->GetPosDouble(), 0);
    EXPECT_NEAR(c->GetBar(2)->GetPosDouble(), 0.5, 1e-6);

    // Bar pixels: a 2-pixel border of the border colour, the hue bar runs through the table.
    const unsigned char *hue = c->GetBarPixels(0);
    ASSERT_TRUE(hue);
    // Three bytes for each pixel, in rows of 256: pixel 106, 16 starts at byte (16 * 256 + 106) *
    // 3 = 12606.
    auto px = [](const unsigned char *p, int x, int y) { return p + (y * 256 + x) * 3; };
    EXPECT_EQ(px(hue, 1, 10)[0], 0) << "border";
    EXPECT_EQ(px(hue, 10, 30)[0], 0);
    // Column 2, row 2 is the first pixel inside the border.
    EXPECT_EQ(px(hue, 2, 2)[0], 255) << "red at the start of the hue bar";
    EXPECT_EQ(px(hue, 106, 16)[2], 255) << "blue at index 106";
    const unsigned char *value = c->GetBarPixels(2);
    // A column shows the value of its own x. The border covers columns 0 and 1, so the visible bar
    // starts at 2.
    EXPECT_EQ(px(value, 2, 16)[0], 2) << "the value bar starts near black";

    c->Set(1.2f, 0, 0, 0);
    EXPECT_TRUE(LogHas("invalid col R:1.200000 G:0.000000 B:0.000000 (ID: Col)"));
    float var[3] = {0, 0, 0};
    // From here on Set takes components up to 255 and the variable receives them in that scale,
    // while GetColour stays within 0 to 1.
    c->RegisterColourVariableScaled(var, 255, 0);
    c->Set(255, 0, 0, 0);
    EXPECT_NEAR(c->GetColour()[0], 1, 1e-5);
    EXPECT_NEAR(var[0], 255, 1e-3);
    EXPECT_NEAR(var[1], 0, 1e-3);
}

TEST_F(MWinWidgetsTest, ColourDraggingABarReportsWithTheDraggingFlag)
{
    MWinColour *c = MWinColour::From(
        window->AddButton("Col", MWIN_BUTTON_COLOUR, MWIN_TEXBUT_NONE, "", 100, 100, 256, 64));
    c->SetCallback(RecordColour, 0, 0, 0);
    // The last argument, 1, asks for the callback. One call gives one report, although several
    // bars may move. Pure blue has saturation 1, which leaves the thumb room to go left.
    c->Set(0, 0, 1, 1);
    ASSERT_EQ(colour_drags.size(), 1u);
    EXPECT_EQ(colour_drags[0], 0) << "a set colour is no drag";
    colour_drags.clear();
    // Drag the saturation bar's thumb (y 122..142) from its place to the left end.
    MWinHorzScrollbar *bar = c->GetBar(1);
    // The middle of the thumb, so that the press takes hold of it rather than landing on the track
    // beside it.
    const float thumb = bar->GetThumbStart() + bar->GetThumbLength() / 2;
    Move(thumb, 132);
    Press();
    // The press lands on a bar, yet the colour control itself counts as holding the input until
    // the release.
    EXPECT_TRUE(c->HoldsInput());
    Move(thumb - 60, 132);
    Move(100, 132);
    Release();
    EXPECT_FALSE(c->HoldsInput());
    ASSERT_FALSE(colour_drags.empty());
    EXPECT_EQ(colour_drags.front(), 1) << "changes while the thumb is held are drags";
    EXPECT_LT(c->GetSaturation(), 1);
}

TEST_F(MWinWidgetsTest, GraphTicksPointsAndTextsOfAKnownSeries)
{
    // Less the axis of 2 the plot is 200 by 100, so with values from 0 to 100 one unit of value is
    // one unit of height.
    MWinGraph *g = MWinGraph::Add(window, "G", MWIN_TEXBUT_NONE, 100, 100, 202, 102);
    ASSERT_TRUE(g);
    // Plot 100..302 x 100..202: L 100, R 302, T 100, B 202, axis 2, ticks 2 wide and 8 long.
    ASSERT_TRUE(g->SetMarks(0, 4, 5, 0, 100, 3));
    const double values[] = {0, 25, 50, 100, 150};
    for (int i = 0; i < 5; i++)
        g->SetMarkValue(i, values[i]);
    EXPECT_TRUE(LogHas("Warning - Invalid vert val 150.000000 - cropping"));
    EXPECT_DOUBLE_EQ(g->GetMarkValue(4), 100);
    EXPECT_EQ(g->GetNumSegments(), 4);
    ASSERT_EQ(g->GetHorzTickX().size(), 5u);
    // Ticks are placed by their middle, half of their width of 2 inside the plot's edge: 100 + 1
    // and 302 - 1. The vertical ones count from the bottom up.
    EXPECT_FLOAT_EQ(g->GetHorzTickX()[0], 101);
    EXPECT_FLOAT_EQ(g->GetHorzTickX()[4], 301);
    ASSERT_EQ(g->GetVertTickY().size(), 3u);
    EXPECT_FLOAT_EQ(g->GetVertTickY()[0], 201);
    EXPECT_FLOAT_EQ(g->GetVertTickY()[2], 101);
    float x, y;
    // Points start right of the axis at x 102 and are 200 / 4 = 50 apart; y is 200 less the value.
    // Point 2, with value 50, is therefore at 202, 150.
    ASSERT_TRUE(g->GetPoint(0, &x, &y));
    EXPECT_FLOAT_EQ(x, 102);
    EXPECT_FLOAT_EQ(y, 200) << "value 0 on the base";
    g->GetPoint(2, &x, &y);
    EXPECT_FLOAT_EQ(x, 202);
    EXPECT_FLOAT_EQ(y, 150);
    // The value cropped to 100 lies on the top edge.
    g->GetPoint(4, &x, &y);
    EXPECT_FLOAT_EQ(y, 100);

    std::vector<float> horz, vert;
    g->GetDrawnTicks(&horz, &vert);
    EXPECT_EQ(horz, (std::vector<float>{101, 301})) << "mode 1: the first and last of each axis";
    EXPECT_EQ(vert, (std::vector<float>{201, 101}));
    g->SetStyle(99, -1, 2, -1, -1, -1, -1, -1, -1);
    // The same vectors are passed again: sizes of 5 and 3 show that they are refilled and not
    // appended to.
    g->GetDrawnTicks(&horz, &vert);
    EXPECT_EQ(horz.size(), 5u);
    EXPECT_EQ(vert.size(), 3u);

    // A text is cut to 31 characters, and null is stored as an empty text, so GetText can be used
    // as a string.
    g->SetTexts("100%", "0%", "first game with a long name of more than thirty-one", nullptr);
    EXPECT_STREQ(g->GetText(0), "100%");
    EXPECT_EQ(strlen(g->GetText(2)), 31u);
    EXPECT_STREQ(g->GetText(3), "");
    // The vertical axis texts stand left of the ticks, by their length of 8 and a gap of 3. The
    // horizontal axis texts lie below by the same distance.
    g->GetTextAnchor(0, &x, &y);
    EXPECT_FLOAT_EQ(x, 100 - 8 - 3);
    EXPECT_FLOAT_EQ(y, 100);
    g->GetTextAnchor(1, &x, &y);
    EXPECT_FLOAT_EQ(y, 200);
    g->GetTextAnchor(3, &x, &y);
    EXPECT_FLOAT_EQ(x, 302);
    EXPECT_FLOAT_EQ(y, 202 + 8 + 3);
}

TEST_F(MWinWidgetsTest, GraphMarkCountsPerStyle)
{
    MWinGraph *g = MWinGraph::Add(window, "G", MWIN_TEXBUT_NONE, 100, 100, 202, 102);
    EXPECT_FALSE(g->SetMarks(0, 10, 1, 0, 100, 4)) << "a line needs two values";
    EXPECT_TRUE(LogHas("Invalid Parameters"));
    // The range is refused because its start, 5, is above its end, 1.
    EXPECT_FALSE(g->SetMarks(5, 1, 3, 0, 100, 4));
    ASSERT_TRUE(g->SetMarks(0, 0, 7, 0, 100, 4));
    EXPECT_EQ(g->GetMarkCount(), 2) << "an empty range falls back to the minimum";
    ASSERT_TRUE(g->SetMarks(0, 10, 2, 0, 100, 4));
    // A line joins neighbouring values, so two values make one segment and the valid marks are 0
    // and 1.
    EXPECT_EQ(g->GetNumSegments(), 1);
    EXPECT_FALSE(g->SetMarkValue(2, 1));
    EXPECT_TRUE(LogHas("Invalid horz mark num 2"));

    // In this style each value is a bar of its own, so segments equal values and a single value is
    // enough.
    g->SetStyle(2, -1, 1, -1, -1, -1, -1, -1, 1000);
    ASSERT_TRUE(g->SetMarks(0, 10, 1, 0, 100, 1));
    EXPECT_EQ(g->GetNumSegments(), 1) << "one bar across the plot";
    g->SetMarkValue(0, 50);
    float x0, x1;
    // Points 0 and 1 are the left and right edges of the only bar, though only mark 0 has a value.
    g->GetPoint(0, &x0, nullptr);
    g->GetPoint(1, &x1, nullptr);
    EXPECT_FLOAT_EQ(x0, 102);
    EXPECT_FLOAT_EQ(x1, 302);
    std::vector<float> horz, vert;
    g->GetDrawnTicks(&horz, &vert);
    // Mode 1 draws the first and last tick, which are the same one here.
    EXPECT_EQ(horz.size(), 1u) << "one value: its tick once";
    EXPECT_TRUE(vert.empty()) << "one vertical mark has no tick";
    // The same empty range as above, but the minimum it falls back to is 1 for bars and 2 for
    // lines.
    ASSERT_TRUE(g->SetMarks(0, 0, 3, 0, 100, 1));
    EXPECT_EQ(g->GetMarkCount(), 1);
}

TEST_F(MWinWidgetsTest, FrameHasAHeadingWithTextAndTakesNoPress)
{
    MWinFrameButton *f = MWinFrameButton::From(
        window->AddButton("F", MWIN_BUTTON_FRAME, MWIN_TEXBUT_DEFAULT, "Options", 100, 100, 200, 200));
    ASSERT_TRUE(f);
    // With a callback set, a click taken by the frame would show up in events.
    f->SetCallback(RecordingCallback, 0, 0, 0);
    EXPECT_FLOAT_EQ(f->GetHeadingHeight(), 30);
    f->SetText("");
    EXPECT_FLOAT_EQ(f->GetHeadingHeight(), 0) << "without a text one background covers the frame";
    Click(150, 150);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(f->IsPressed());
    EXPECT_FALSE(f->IsClickable());
}
