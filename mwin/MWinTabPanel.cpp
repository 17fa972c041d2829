/*
 * Draws and operates a scrolling table whose cell text is never stored but fetched through a
 * callback while drawing, with row -1 standing for the heading. SetEntryCallback must succeed in
 * readying the panel before SetNumRows, mouse buttons, wheel or keys do anything. Settings flow
 * through UpdateRowsPerPage, UpdateLayout and UpdateColumnWidths, which turn them into the
 * rectangles that drawing and hit testing both use. The float m_top, the row at the top edge, is
 * shared with a scrollbar that exists only while the rows exceed one page. One flag per row holds
 * the selection, and SelectRow changes it, scrolls and reports to the owner.
 */
#include "mwin/MWinTabPanel.h"

#include "engine/core/EngDebug.h"
#include "mwin/MWinGroup.h"
#include "mwin/MWinWindow.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngFont.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWinTextures.h"

#include <algorithm>
#include <math.h>

namespace
{
// These equal the Windows virtual-key codes. The first pair indexes EngKeyStates during clicks,
// the second line is matched in HandleKeyDown.
const int KEY_SHIFT = 16, KEY_CONTROL = 17;
const int KEY_PAGE_UP = 0x21, KEY_PAGE_DOWN = 0x22, KEY_UP = 0x26, KEY_DOWN = 0x28;
// Indexed by the screen layout number. If MWIN_NUM_LAYOUTS grows without a new value here, the
// extra entry is zero and UpdateRowsPerPage would divide by it.
const float BASE_ROW_HEIGHTS[MWIN_NUM_LAYOUTS] = {20, 32, 44, 18, 26};
} // namespace

MWinTabPanel::MWinTabPanel(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, float x,
                           float y, float w, float h)
    : MWinButton(mwin, id, group, MWIN_BUTTON_TABLE, texbut_id, "", x, y, w, h)
{
    const _MWinSettings *settings = mwin->GetSettingsP();
    m_selectable = settings->m_table_selectable;
    m_equal_widths = settings->m_table_equal_column_widths;
    m_full_width_rows = settings->m_table_full_width_rows;
    m_alternate_rows = settings->m_table_alternate_rows;
    // Heading height and divider insets start from the layout settings; SetHeading and SetStyle
    // can replace them later.
    if (_MWinLayoutSettings *layout = GetLayoutSettings())
    {
        m_heading_height = layout->table_metric;
        m_divider_inset_top = layout->table_divider_inset_top;
        m_divider_inset_bottom = layout->table_divider_inset_bottom;
    }
    // Stays 0 until SetEntryCallback has valid columns and a text callback, which keeps the input
    // handlers from working on an empty table.
    m_ready = 0;
    // The page size comes first because UpdateLayout divides the row area by it.
    UpdateRowsPerPage();
    UpdateLayout();
}

MWinTabPanel::~MWinTabPanel()
{
    // The scrollbar holds the address of m_top, so it has to go before this object's members do.
    DeleteScrollbar();
    m_row_flags.clear();
    m_columns.clear();
}

MWinTabPanel *MWinTabPanel::Add(MWinWindow *window, const char *id, const char *texbut_id, float x, float y,
                                float w, float h)
{
    MWinGroup *group = window ? window->GetGroup() : nullptr;
    // The group can refuse the id here, before anything is allocated, so a null result leaves
    // nothing to release.
    if (!group || !group->PreAddButton(id, MWIN_BUTTON_TABLE, nullptr))
        return nullptr;
    MWinTabPanel *b = new MWinTabPanel(window->GetMWin(), id, group, texbut_id, x, y, w, h);
    group->CompleteAddButton(b);
    return b;
}

MWinTabPanel *MWinTabPanel::From(MWinButton *button)
{
    // The type tag is what makes the static_cast valid; a null button or one of another type gives
    // null.
    return button && button->GetType() == MWIN_BUTTON_TABLE ? static_cast<MWinTabPanel *>(button) : nullptr;
}

// --- Set-up ---

bool MWinTabPanel::SetEntryCallback(int rows, int columns, int rows_per_page, MWinTabPanelTextCB cb)
{
    // The rows are dropped before the arguments are checked, so a failed call still leaves the
    // table empty.
    RemoveAllRows();
    if (columns < 1)
    {
        DebugError(ENG_FUNC, "invalid num cols %d (ID: %s)", columns, m_id);
        return false;
    }
    if (rows < 0)
    {
        DebugError(ENG_FUNC, "invalid num rows %d (ID: %s)", rows, m_id);
        return false;
    }
    // A null cb is accepted when an earlier call already supplied one; that callback then stays in
    // use.
    if (!cb && !m_text_cb)
    {
        DebugError(ENG_FUNC, "Null callback entry (ID: %s)", m_id);
        return false;
    }
    // Clearing before the resize resets each column, so percentages and alignments must be set
    // again after this call. m_num_columns has to match the size of m_columns, because the other
    // methods index by it.
    m_columns.clear();
    m_num_columns = 0;
    m_columns.resize(static_cast<size_t>(columns));
    m_num_columns = columns;
    // Must be set before SetNumRows below, which refuses to run otherwise.
    m_ready = 1;
    if (rows_per_page == -2)
        m_rows_mode = 2;
    else if (rows_per_page == -3)
        m_rows_mode = 3;
    else if (rows_per_page > 0)
    {
        // A positive value fixes the page size, and mode 0 keeps UpdateRowsPerPage from
        // recalculating it. The values -2 and -3 ask for denser automatic pages, and zero or any
        // other negative value selects mode 1, the normal automatic page.
        m_rows_mode = 0;
        m_rows_per_page = rows_per_page;
    }
    else
        m_rows_mode = 1;
    if (cb)
        m_text_cb = cb;
    ClearBinding();
    m_top = 0;
    if (!SetNumRows(rows))
        return false;
    return true;
}

// Replaces the whole set of rows, so the selection is lost even if the count is unchanged. The
// scroll position is kept unless it lies beyond the new count. A negative count is treated as
// zero.
bool MWinTabPanel::SetNumRows(int rows)
{
    if (!m_ready)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    RemoveAllRows();
    if (rows < 0)
        rows = 0;
    // One flag per row: the size must equal m_num_rows, since selection and drawing index this
    // array after checking only against that count.
    m_row_flags.assign(static_cast<size_t>(rows), 0);
    m_num_rows = rows;
    if (m_top > rows)
        m_top = 0;
    UpdateRowsPerPage();
    // A new count can add or remove the scrollbar, which changes the width left for columns, so
    // widths are recalculated along with the layout.
    UpdateColumnWidths();
    return true;
}

void MWinTabPanel::RemoveAllRows()
{
    m_row_flags.clear();
    m_num_rows = 0;
    if (m_mwin)
        m_mwin->RequestRender();
}

// A negative argument leaves that setting as it is, so a caller can change one item without
// knowing the others. Margins, gaps and insets feed the geometry, hence the recalculation at the
// end.
void MWinTabPanel::SetStyle(char draw_background, float side_margin, float top_margin, float heading_gap,
                            char draw_dividers, float divider_inset_top, float divider_inset_bottom,
                            char draw_row_backgrounds, float row_alpha, char heading_background,
                            float heading_alpha)
{
    if (draw_background >= 0)
        m_draw_background = draw_background;
    if (side_margin >= 0)
        m_side_margin = side_margin;
    if (top_margin >= 0)
        m_top_margin = top_margin;
    if (heading_gap >= 0)
        m_heading_gap = heading_gap;
    if (draw_dividers >= 0)
        m_draw_dividers = draw_dividers;
    if (divider_inset_top >= 0)
        m_divider_inset_top = divider_inset_top;
    if (divider_inset_bottom >= 0)
        m_divider_inset_bottom = divider_inset_bottom;
    if (draw_row_backgrounds >= 0)
        m_draw_row_backgrounds = draw_row_backgrounds;
    if (row_alpha >= 0)
        m_row_alpha = row_alpha;
    if (heading_background >= 0)
        m_heading_background = heading_background;
    if (heading_alpha >= 0)
        m_heading_alpha = heading_alpha;
    UpdateColumnWidths();
}

// Unlike SetStyle, the flags have no "keep" value and are all overwritten. A height of zero or
// less keeps the current height, but switching the heading off sets it to 0, so switching it on
// again needs a positive height.
void MWinTabPanel::SetHeading(char on, char alternate_rows, char fill_empty_rows, char selectable,
                              char selection_mode, char sortable, float height)
{
    m_heading_on = on;
    m_alternate_rows = alternate_rows;
    m_fill_empty = fill_empty_rows;
    m_selectable = selectable;
    m_selection_mode = selection_mode;
    m_sortable = sortable;
    if (height > 0)
        m_heading_height = height;
    if (!on)
        m_heading_height = 0;
    UpdateColumnWidths();
}

// Gives one column a share of the width. A percentage of 0 marks the column as automatic, and
// UpdateColumnWidths decides what it receives. The percentages need not add up to 100.
bool MWinTabPanel::SetColumnWidthPercentage(int column, int percentage)
{
    if (column < 0 || column >= m_num_columns)
    {
        DebugError(ENG_FUNC, "Column does not exist [%d]", column);
        return false;
    }
    if (percentage < 0 || percentage > 100)
    {
        DebugError(ENG_FUNC, "Invalid percentage: [%d]", percentage);
        return false;
    }
    m_columns[column].percentage = static_cast<unsigned char>(percentage);
    // Equal widths would override the percentages, so the mode is dropped here. UpdateColumnWidths
    // turns it back on if every percentage is 0.
    m_equal_widths = 0;
    UpdateColumnWidths();
    return true;
}

bool MWinTabPanel::SetColumnTextAlign(int column, _MWinTextAlign align)
{
    if (column < 0 || column >= m_num_columns)
    {
        DebugError(ENG_FUNC, "Column does not exist [%d]", column);
        return false;
    }
    m_columns[column].align = align;
    return true;
}

void MWinTabPanel::SetHeadingTextStyle(float sx, float sy, float r, float g, float b, float a)
{
    if (sx >= 0)
        m_heading_scale[0] = sx;
    if (sy >= 0)
        m_heading_scale[1] = sy;
    // The three colour parts are applied together or not at all; one negative part keeps the old
    // colour. Alpha is handled separately.
    if (r >= 0 && g >= 0 && b >= 0)
    {
        m_heading_colour[0] = r;
        m_heading_colour[1] = g;
        m_heading_colour[2] = b;
    }
    if (a >= 0)
        m_heading_colour[3] = a;
    if (m_mwin)
        m_mwin->RequestRender();
}

// Index 0 styles even rows and 1 odd rows, counted from row 0, matching the row & 1 lookup in
// RenderText. A negative which sets both. The values are stored as given, with no "keep" value.
void MWinTabPanel::SetRowTextStyle(char which, float sx, float sy, float r, float g, float b, float a)
{
    for (int i = 0; i < 2; i++)
    {
        if (which >= 0 && which != i)
            continue;
        m_row_scale[i][0] = sx;
        m_row_scale[i][1] = sy;
        m_row_colour[i][0] = r;
        m_row_colour[i][1] = g;
        m_row_colour[i][2] = b;
        m_row_colour[i][3] = a;
    }
    if (m_mwin)
        m_mwin->RequestRender();
}

// --- Geometry ---

float MWinTabPanel::BaseRowHeight()
{
    // Without a window manager, or with a layout number outside the table, the first entry is
    // used.
    const int layout = m_mwin ? m_mwin->GetScreenLayoutNum() : 0;
    return BASE_ROW_HEIGHTS[layout >= 0 && layout < MWIN_NUM_LAYOUTS ? layout : 0];
}

// Derives the page size from the control height for the automatic modes; mode 0 keeps the caller's
// number. With a height of 210 and a base of 20, mode 1 gives 10 rows, mode 2 gives 15 (210 /
// 13.2) and mode 3 gives 26 (210 / 8). A control shorter than one row gives 0, which the users of
// m_rows_per_page have to check for.
void MWinTabPanel::UpdateRowsPerPage()
{
    const float h = m_area.height, base = BaseRowHeight();
    if (m_rows_mode == 1)
        m_rows_per_page = static_cast<int>(floorf(h / base));
    else if (m_rows_mode == 2)
        m_rows_per_page = static_cast<int>(floorf(h / (base * 0.66f)));
    else if (m_rows_mode == 3)
        m_rows_per_page = static_cast<int>(floorf(h / (base * 0.4f)));
}

void MWinTabPanel::DeleteScrollbar()
{
    if (m_scrollbar)
    {
        // Callbacks are detached first so that none can be reached from the scrollbar while it is
        // being deleted.
        m_scrollbar->ClearCallbacks();
        delete m_scrollbar;
        m_scrollbar = nullptr;
    }
    m_has_scrollbar = 0;
}

// Recomputes the row area and row height, then creates, places or removes the scrollbar to suit
// the row count. Returns true only when a scrollbar is in place. It does not touch column widths,
// so a change that can affect m_inner_w should go through UpdateColumnWidths, which calls this
// first.
bool MWinTabPanel::UpdateLayout()
{
    const _Dimension &s = m_screen_area;
    m_inner_x = s.x + m_side_margin;
    m_inner_w = s.width - 2 * m_side_margin;
    if (m_heading_on)
    {
        // With a heading, the gap lies above it and the rows follow directly, leaving m_top_margin
        // at the bottom. For a height of 300, gap 5, heading 30 and margin 5, the rows start 35
        // down and take 260.
        m_rows_height = s.height - m_heading_gap - m_heading_height - m_top_margin;
        m_rows_top = s.y + m_heading_gap + m_heading_height;
    }
    else
    {
        m_rows_height = s.height - 2 * m_top_margin - m_heading_height;
        m_rows_top = s.y + m_top_margin + m_heading_height;
    }
    // With no usable page size the whole area counts as one row, which avoids a division by zero.
    m_row_height = m_rows_per_page < 1 ? m_rows_height : m_rows_height / m_rows_per_page;
    // Everything fits on one page, so no scrollbar is needed and m_inner_w keeps its full width.
    if (m_rows_per_page >= m_num_rows)
    {
        DeleteScrollbar();
        return false;
    }
    _MWinLayoutSettings *layout = GetLayoutSettings();
    if (!layout || !m_group)
        return false;
    const float thumb = layout->vscroll_thumb_thickness;
    const float above = m_heading_on ? m_heading_gap : m_top_margin;
    if (!m_scrollbar)
    {
        // Created directly instead of through the group's PreAddButton and CompleteAddButton steps
        // used in Add. This class therefore deletes it, passes it input and highlight changes, and
        // draws it.
        m_scrollbar =
            new MWinVertScrollbar(m_mwin, "MWIN_TP_VS_ID", m_group, MWIN_TEXBUT_DEFAULT, "", 0, 0, thumb, 10);
        m_scrollbar->SetOwnerControl(this);
        m_scrollbar->SetRange(0, 1, 0.1f, 0.01f);
        m_scrollbar->SetPos(0, 0);
    }
    // Placed from m_area, whereas rows and columns are laid out from m_screen_area.
    m_scrollbar->SetPosAndSize(m_area.x + m_area.width - m_side_margin - thumb,
                               m_area.y + above + m_heading_height, thumb,
                               m_area.height - above - m_top_margin - m_heading_height);
    m_scrollbar->Show();
    // The upper limit is the top row that still leaves a full last page: 50 rows at 10 per page
    // give 40.
    m_scrollbar->SetRangeInt(0, m_num_rows - m_rows_per_page, m_rows_per_page, 1);
    // Links the scrollbar to m_top itself, so both sides work on one position and the panel must
    // not move in memory or die before the scrollbar.
    m_scrollbar->RegisterFloatVariable(&m_top, 1, 0);
    // The row area ends where the thumb begins, so row backgrounds and row clicks stay clear of
    // the scrollbar.
    m_inner_w -= thumb;
    if (m_highlighted)
        m_scrollbar->SetHighlight();
    m_has_scrollbar = 1;
    return true;
}

// Turns percentages into widths and offsets. The offsets are relative to the left edge of the row
// area, so drawing adds the screen position and side margin. UpdateLayout runs first because it
// settles m_inner_w.
void MWinTabPanel::UpdateColumnWidths()
{
    UpdateLayout();
    if (m_num_columns < 1)
        return;
    const float available = m_inner_w - 2 * m_side_margin;
    if (!m_equal_widths)
    {
        int sum = 0, zeros = 0;
        for (const Column &c : m_columns)
        {
            sum += c.percentage;
            if (c.percentage == 0)
                zeros++;
        }
        // No column has a percentage, so fall through to equal widths. The flag stays set until
        // SetColumnWidthPercentage clears it.
        if (sum == 0)
            m_equal_widths = 1;
        else if (sum < 100 && zeros > 0)
        {
            // Automatic columns split what the others leave: 50, 0 and 0 become 50, 25 and 25
            // percent.
            const float share = (100.0f - sum) / zeros;
            for (Column &c : m_columns)
                c.width = available * (c.percentage ? c.percentage : share) * 0.01f;
        }
        else
            for (Column &c : m_columns)
                c.width = available * (100.0f / sum) * c.percentage * 0.01f;
    }
    if (m_equal_widths)
        for (Column &c : m_columns)
            c.width = available / m_num_columns;
    float x = 0;
    // Offsets are running sums, so each column starts exactly where the previous one ends.
    for (Column &c : m_columns)
    {
        c.x = x;
        x += c.width;
    }
    if (m_mwin)
        m_mwin->RequestRender();
}

void MWinTabPanel::PositionUpdated()
{
    // A new size can change the automatic page size, which the layout and then the column widths
    // depend on.
    UpdateRowsPerPage();
    UpdateColumnWidths();
    if (m_mwin)
        m_mwin->RequestRender();
}

float MWinTabPanel::GetColumnWidth(int column) const
{
    return column >= 0 && column < m_num_columns ? m_columns[column].width : 0;
}

float MWinTabPanel::GetColumnOffset(int column) const
{
    return column >= 0 && column < m_num_columns ? m_columns[column].x : 0;
}

const char *MWinTabPanel::GetCellText(int row, int column)
{
    // Row -1 asks for a column's heading text. The result may be null, which DrawCellText treats
    // as an empty cell.
    return m_text_cb ? m_text_cb(row, column, this) : nullptr;
}

// --- Selection and scrolling ---

bool MWinTabPanel::SelectRow(int row, char how, char callback, char reason)
{
    // Sets one row's flag (how above 0 selects, below 0 toggles, 0 clears), scrolls it into view
    // and optionally tells the owner. Other rows are left alone, so single selection depends on
    // the caller clearing them first. The reason reaches the owner as table_flag: 0 from MoveBy, 1
    // from a click and 2 from a double click.
    if (m_type != MWIN_BUTTON_TABLE)
    {
        DebugError(ENG_FUNC, "Button is not a panel");
        return false;
    }
    if (m_num_rows <= 0)
    {
        DebugError(ENG_FUNC, "No rows");
        return false;
    }
    if (row < 0 || row >= m_num_rows)
    {
        DebugError(ENG_FUNC, "Bad row number [%d]", row);
        return false;
    }
    char &flag = m_row_flags[row];
    flag = how > 0 ? 1 : (how < 0 ? !flag : 0);
    // Scrolls by the least amount needed. With 10 rows per page and m_top at 5, row 15 moves the
    // top to 6, row 3 moves it to 3, and row 9 leaves it alone.
    if (row < m_top)
        m_top = static_cast<float>(row);
    else if (row >= m_top + m_rows_per_page)
        m_top = static_cast<float>(row - m_rows_per_page + 1);
    UpdateLayout();
    // The linked variable is written before the callback runs, so the owner already finds the new
    // row there.
    if (m_var_type == MWIN_VAR_CHAR && m_var_char)
        *m_var_char = static_cast<char>(row);
    else if (m_var_type == MWIN_VAR_INT && m_var_int)
        *m_var_int = row;
    const char selected = flag;
    if (callback && HasCallback())
    {
        _MWinButtonCallbackInfo info;
        FillCallbackInfo(&info);
        info.table_row = row;
        info.table_row_selected = selected;
        info.table_flag = reason;
        // After a false result the method leaves without touching any member again. Keep new code
        // that uses the object below this check.
        if (!CallCallback(&info))
            return true;
    }
    if (m_mwin)
        m_mwin->RequestRender();
    return true;
}

// Clears the flags without calling the owner or changing the linked variable.
void MWinTabPanel::DeselectAllRows()
{
    for (char &f : m_row_flags)
        f = 0;
    if (m_mwin)
        m_mwin->RequestRender();
}

int MWinTabPanel::GetNumSelectedRows() const
{
    int n = 0;
    for (char f : m_row_flags)
        n += f != 0;
    return n;
}

int MWinTabPanel::GetFirstSelectedRow() const
{
    return GetNthSelectedRow(0);
}

int MWinTabPanel::GetNthSelectedRow(int n) const
{
    // n counts from zero and drops only on selected rows, because the && skips the decrement for
    // others. With rows 2, 5 and 9 selected, n = 1 gives 5. Too large an n gives -1.
    for (int row = 0; row < m_num_rows; row++)
        if (m_row_flags[row] && n-- == 0)
            return row;
    return -1;
}

void MWinTabPanel::SetTopRow(int row)
{
    if (row < 0 || row >= m_num_rows)
        return;
    m_top = static_cast<float>(row);
    UpdateLayout();
}

void MWinTabPanel::CentreOnRow(int row)
{
    if (row < 0 || row >= m_num_rows)
        return;
    // Half a page goes above the row, then the result is held within the scroll range. With 100
    // rows at 10 per page, row 50 gives a top of 45, while row 98 gives 93 and is cut to 90.
    int top = row - m_rows_per_page / 2;
    if (top < 0)
        top = 0;
    if (top > m_num_rows - m_rows_per_page)
        top = m_num_rows - m_rows_per_page;
    // Needed again because the upper limit is negative when the rows do not fill a page.
    if (top < 0)
        top = 0;
    m_top = static_cast<float>(top);
    UpdateLayout();
    if (m_mwin)
        m_mwin->RequestRender();
}

void MWinTabPanel::ShowFirstSelectedRow()
{
    const int row = GetFirstSelectedRow();
    if (row >= 0)
        CentreOnRow(row);
}

int MWinTabPanel::GetFirstVisibleRow() const
{
    const int top = static_cast<int>(floorf(m_top));
    return top > 0 ? top : 0;
}

int MWinTabPanel::GetLastVisibleRow() const
{
    // Counts a full page from the whole part of m_top, so a row showing partly at the bottom is
    // not included; the drawing code adds one for it. With no rows the result is -1.
    const int last = static_cast<int>(floorf(m_top)) + m_rows_per_page - 1;
    return last < m_num_rows - 1 ? last : m_num_rows - 1;
}

bool MWinTabPanel::GetCellArea(int row, int column, _Dimension *out)
{
    // Accepts about one row beyond each edge of the page, so partly scrolled rows still get an
    // area. With m_top at 3.5 and 10 rows per page, rows 2 to 13 pass. The row is not compared
    // with m_num_rows.
    if (!out || row < 0 || row < static_cast<int>(floorf(m_top - 1)) ||
        row >= m_rows_per_page + static_cast<int>(floorf(m_top + 1)) || column < 0 ||
        column >= m_num_columns || m_rows_per_page <= 0)
        return false;
    out->x = m_screen_area.x + m_side_margin + m_columns[column].x;
    out->width = m_columns[column].width;
    out->height = m_rows_height / m_rows_per_page;
    // The fraction in m_top shifts the cell, so y can lie above m_rows_top.
    out->y = (row - m_top) * out->height + m_rows_top;
    return true;
}

void MWinTabPanel::CropToTableRowsArea(char with_heading)
{
    if (!m_mwin)
    {
        DebugError(ENG_FUNC, "No mwin.");
        return;
    }
    // Cropping is only narrowed when it is already in use; otherwise this does nothing.
    if (!m_mwin->IsCropOn())
        return;
    if (m_heading_on && with_heading)
        TurnOnCropToArea(m_inner_x, m_screen_area.y + m_heading_gap, m_inner_w,
                         m_screen_area.height - m_heading_gap - m_top_margin);
    else
        TurnOnCropToArea(m_inner_x, m_rows_top, m_inner_w, m_rows_height);
}

// --- Input ---

char MWinTabPanel::HandleMouseButton(char other_button, char down, int c)
{
    // The scrollbar is asked first. HoldsInput keeps a drag going to it even when the pointer has
    // left its area, and the layout is refreshed since m_top may have moved.
    if (m_scrollbar && m_mwin &&
        (m_scrollbar->HoldsInput() || m_mwin->IsMouseInArea(m_scrollbar->GetScreenAreaP(), nullptr)))
    {
        const char used = m_scrollbar->HandleMouseButton(other_button, down, c);
        UpdateLayout();
        return used;
    }
    if (!m_ready || !m_enabled || !m_shown || !m_highlighted || other_button != 0 || !m_mwin)
        return false;
    if (m_num_columns < 1)
        return false;
    const float px = m_mwin->GetMouseX(), py = m_mwin->GetMouseY();
    // Heading clicks act on release. The press is consumed as well, so it is not offered
    // elsewhere.
    if (!m_holding && m_heading_on && py >= m_screen_area.y + m_heading_gap && py < m_rows_top)
    {
        for (int col = 0; col < m_num_columns; col++)
        {
            const float left = m_inner_x + m_columns[col].x;
            if (px < left || px >= left + m_columns[col].width)
                continue;
            m_holding = 0;
            if (!down && m_sortable)
            {
                // A click on the sorted column flips the direction; a new column starts at
                // direction 0 and the old pair is kept as the previous sort. No rows are reordered
                // here: the owner learns of the click through the callback and supplies the text
                // in its new order.
                if (col == m_sort_column)
                    m_sort_direction = !m_sort_direction;
                else
                {
                    m_prev_sort_column = m_sort_column;
                    m_prev_sort_direction = m_sort_direction;
                    m_sort_column = col;
                    m_sort_direction = 0;
                }
                if (HasCallback())
                {
                    _MWinButtonCallbackInfo info;
                    FillCallbackInfo(&info);
                    info.table_heading_clicked = 1;
                    CallCallback(&info);
                }
            }
            return true;
        }
    }
    // The checks on page size and row height protect the division below.
    if (px >= m_inner_x && px <= m_inner_x + m_inner_w && py >= m_rows_top &&
        py <= m_rows_top + m_rows_height && m_rows_per_page >= 1 && m_row_height > 0)
    {
        if (down)
        {
            m_holding = 0;
            return true;
        }
        if (!m_holding && m_selectable)
        {
            // The inverse of the row position used in drawing. With rows starting at 100, a height
            // of 20 and m_top at 2.5, a click at 135 gives 1.75 + 2.5 = 4.25, so row 4. The bounds
            // check then rejects clicks on the empty space below the last row.
            const int row = static_cast<int>(floorf((py - m_rows_top) / m_row_height + m_top));
            if (row >= 0 && row < m_num_rows)
            {
                // Mode 2 toggles the clicked row and leaves the rest. The other modes clear the
                // selection first unless Shift or Control is held, which adds the row instead.
                if (m_selection_mode == 2)
                    SelectRow(row, -1, 1, 1);
                else
                {
                    if (!EngKeyStates[KEY_SHIFT] && !EngKeyStates[KEY_CONTROL])
                        DeselectAllRows();
                    SelectRow(row, 1, 1, 1);
                }
            }
        }
        return true;
    }
    // A press that hit neither heading nor rows is still consumed, while a release there is not.
    if (down)
    {
        m_holding = 0;
        return true;
    }
    return false;
}

char MWinTabPanel::HandleDoubleClick(char other_button)
{
    if (!m_ready || !m_enabled || !m_shown || !m_highlighted || other_button != 0)
        return false;
    // Selects the already selected row again just to send the owner reason 2. The call is reported
    // as handled even if no row was selected.
    if (m_selectable && m_selection_mode == 0)
    {
        const int row = GetFirstSelectedRow();
        if (row >= 0)
            SelectRow(row, 1, 1, 2);
    }
    return true;
}

void MWinTabPanel::ClearPressed()
{
    if (m_scrollbar)
        m_scrollbar->ClearPressed();
    MWinButton::ClearPressed();
}

char MWinTabPanel::HandleMouseMove()
{
    // During a drag the scrollbar gets the movement alone, and the base class handling is skipped.
    if (m_scrollbar && m_scrollbar->HoldsInput())
    {
        const char used = m_scrollbar->HandleMouseMove();
        UpdateLayout();
        return used;
    }
    if (m_scrollbar && m_mwin)
    {
        const bool over = m_mwin->IsMouseInArea(m_scrollbar->GetScreenAreaP(), nullptr);
        if (over && !m_scrollbar->IsHighlighted())
            m_scrollbar->SetHighlight();
        m_scrollbar->HandleMouseMove();
    }
    return MWinButton::HandleMouseMove();
}

// Shared by keys and wheel. With a scrollbar it scrolls and leaves the selection alone; without
// one it moves the selection, and only in mode 0 with a row already selected.
void MWinTabPanel::MoveBy(int amount)
{
    if (m_scrollbar)
    {
        float top = m_top + amount;
        const float max = static_cast<float>(m_num_rows - m_rows_per_page);
        // Stops at both ends: 50 rows at 10 per page with the top at 35 and an amount of 10 give
        // 45, cut to 40.
        top = top > max ? max : top;
        top = top < 0 ? 0 : top;
        if (top != m_top)
        {
            m_top = top;
            // m_top was changed directly, so the scrollbar has to be told to read it again.
            m_scrollbar->UpdateFromVariable(0);
            UpdateLayout();
        }
        return;
    }
    const int row = GetFirstSelectedRow();
    if (!m_selectable || m_selection_mode != 0 || row < 0)
        return;
    int next = row + amount;
    next = next < 0 ? 0 : (next >= m_num_rows ? m_num_rows - 1 : next);
    // Already at the first or last row, so the owner gets no repeated callback.
    if (next == row)
        return;
    // SelectRow does not clear other rows, so the old one is cleared here.
    m_row_flags[row] = 0;
    SelectRow(next, 1, 1, 0);
}

char MWinTabPanel::HandleWheel(int delta)
{
    if (!m_ready || !m_highlighted || !m_shown)
        return false;
    if (m_scrollbar)
    {
        if (!m_scrollbar->IsHighlighted())
            m_scrollbar->SetHighlight();
        if (m_scrollbar->HandleWheel(delta))
            UpdateLayout();
        return true;
    }
    if (delta != 0)
        MoveBy(delta > 0 ? -1 : 1);
    return true;
}

char MWinTabPanel::HandleKeyDown(int key)
{
    // Navigation keys become a row count for MoveBy, negative meaning upwards. Other keys are
    // offered to the key callback, whose result is returned.
    if (!m_ready || !m_highlighted || !m_shown)
        return false;
    int amount;
    switch (key)
    {
        case KEY_PAGE_UP:
            amount = -m_rows_per_page;
            break;
        case KEY_PAGE_DOWN:
            amount = m_rows_per_page;
            break;
        case KEY_UP:
            amount = -1;
            break;
        case KEY_DOWN:
            amount = 1;
            break;
        default:
            return CallKeyCallback(key, false);
    }
    MoveBy(amount);
    return true;
}

char MWinTabPanel::HoldsInput()
{
    return m_scrollbar ? m_scrollbar->HoldsInput() : false;
}

void MWinTabPanel::SetHighlight()
{
    MWinButton::SetHighlight();
    if (m_scrollbar)
        m_scrollbar->SetHighlight();
}

void MWinTabPanel::LoseHighlight()
{
    if (m_scrollbar)
        m_scrollbar->LoseHighlight();
    MWinButton::LoseHighlight();
}

// --- Drawing ---

void MWinTabPanel::Render()
{
    // Draws from back to front: background, rows, text, the owner's extra drawing and finally the
    // scrollbar.
    if (!m_shown || !m_mwin || !m_mwin->GetTextures() || !IsRenderable())
        return;
    const _MWinTextureState state = GetTextureState();
    if (m_draw_background)
        RenderTexBut(state);
    RenderBack();
    RenderText();
    if (m_extra_render_cb)
        m_extra_render_cb(this, &m_screen_area, state, m_extra_render_int, m_extra_render_data);
    if (m_scrollbar && m_scrollbar->IsShown())
    {
        // The row crop excludes the scrollbar's strip, so the wider window crop is needed before
        // drawing it.
        TurnOnWindowCrop();
        m_scrollbar->RenderContents();
    }
    TurnOffCrop();
}

void MWinTabPanel::RenderBack()
{
    MWinTextures *textures = m_mwin->GetTextures();
    const _Dimension &s = m_screen_area;
    auto draw = [&](int standard, int state, float x, float y, float w, float h, const _ColourRGBA *colour)
    {
        _Dimension d = {x, y, w, h};
        textures->RenderTextureButtonInArea(textures->GetStandardTexButNum(standard), state, &d, colour);
    };
    if (m_heading_on)
    {
        CropToTableRowsArea(1);
        if (m_heading_background)
        {
            const _ColourRGBA c = {1, 1, 1, m_heading_alpha};
            draw(MWIN_STD_TEX_TABPANEL_HEADING, m_enabled ? 0 : 3, s.x + m_side_margin, s.y + m_heading_gap,
                 s.width - 2 * m_side_margin, m_heading_height, &c);
        }
        if (m_sort_column >= 0 && m_sort_column < m_num_columns)
        {
            // The sort arrow is a square a third of the heading high, set against the column's
            // right edge and centred vertically. A heading of 30 gives a side of 10 with 10 above
            // and below.
            const float side = m_heading_height / 3;
            const float right =
                s.x + m_side_margin + m_columns[m_sort_column].x + m_columns[m_sort_column].width;
            draw(m_sort_direction ? MWIN_STD_TEX_UP_ARROW : MWIN_STD_TEX_DOWN_ARROW, 0, right - side,
                 s.y + m_heading_gap + (m_heading_height - side) / 2, side, side, nullptr);
        }
    }
    if (m_rows_per_page <= 0)
    {
        DebugError(ENG_FUNC, "%s: NUM PER PAGE <= 0", m_id);
        return;
    }
    if (m_row_height > 0)
    {
        CropToTableRowsArea(0);
        const _ColourRGBA row_colour = {1, 1, 1, m_row_alpha};
        const _ColourRGBA *colour = m_row_alpha >= 0 && m_row_alpha < 1 ? &row_colour : nullptr;
        // Either one strip spans the full row, or each row is painted once per column with that
        // column's width.
        const bool one_pass = m_num_columns < 1 || m_full_width_rows;
        const int passes = one_pass ? 1 : m_num_columns;
        const int first = GetFirstVisibleRow();
        // Goes past the page to cover the row that shows partly when scrolled, and to reach the
        // bottom with filler when rows are few. With 4 rows at 10 per page the first term is 4 and
        // the second 11, so empty rows are drawn too. The crop hides the excess.
        const int last = std::max(GetLastVisibleRow() + 1, first + m_rows_per_page + 1);
        const float frac = m_top - floorf(m_top);
        for (int p = 0; p < passes; p++)
        {
            const float px = one_pass ? m_inner_x : s.x + m_side_margin + m_columns[p].x;
            const float pw = one_pass ? m_inner_w : m_columns[p].width;
            for (int row = first; row <= last; row++)
            {
                // With m_top at 3.25 and a height of 20, row 3 starts 5 above the row area and the
                // crop trims it.
                const float y = (row - floorf(m_top) - frac) * m_row_height + m_rows_top;
                if (row >= m_num_rows)
                {
                    if (m_fill_empty && m_draw_row_backgrounds)
                        draw(MWIN_STD_TEX_TABPANEL_ROW_EMPTY, 0, px, y, pw, m_row_height, colour);
                    continue;
                }
                if (m_row_flags[row])
                    draw(MWIN_STD_TEX_TABPANEL_ROW_SEL, 0, px, y, pw, m_row_height, colour);
                else if (m_draw_row_backgrounds)
                    draw(m_alternate_rows && (row & 1) ? MWIN_STD_TEX_TABPANEL_ROW_BACK_2
                                                       : MWIN_STD_TEX_TABPANEL_ROW_BACK_1,
                         0, px, y, pw, m_row_height, colour);
            }
        }
    }
    _MWinLayoutSettings *layout = GetLayoutSettings();
    // Dividers need rows painted as one strip and at least two columns; the loop stops before the
    // last column, so none is drawn at the right edge.
    if (layout && m_draw_dividers && m_full_width_rows && m_num_columns >= 2 &&
        layout->table_divider_width > 0)
    {
        const _ColourRGBA c = {1, 1, 1, 0.5f};
        const float dw = layout->table_divider_width;
        const float M = m_heading_on ? m_heading_gap + m_top_margin : 2 * m_top_margin;
        const float T = m_heading_on ? m_heading_gap : m_top_margin;
        for (int col = 0; col + 1 < m_num_columns; col++)
        {
            if (m_columns[col].width <= 0)
                continue;
            // Half the width is taken off so that the divider is centred on the column boundary.
            const float x = s.x + m_side_margin + m_columns[col].x + m_columns[col].width - dw / 2;
            if (m_fill_empty)
            {
                // Filler rows reach the bottom, so a single line is drawn across heading and rows
                // and does not move when scrolling.
                CropToTableRowsArea(1);
                draw(MWIN_STD_TEX_TABPANEL_VERT_DIV, 0, x, s.y + m_divider_inset_top + T, dw,
                     s.height - M - m_divider_inset_top - m_divider_inset_bottom, &c);
            }
            else
            {
                const float hh = m_heading_height - m_divider_inset_top + m_divider_inset_bottom;
                if (m_heading_on && hh > 0)
                {
                    TurnOnWindowCrop();
                    draw(MWIN_STD_TEX_TABPANEL_VERT_DIV, 0, x, s.y + m_divider_inset_top, dw, hh, &c);
                }
                CropToTableRowsArea(0);
                // This line starts at row 0 and so scrolls with the rows: with m_top at 3 and a
                // height of 20 it begins 60 above the row area, where the crop hides it.
                draw(MWIN_STD_TEX_TABPANEL_VERT_DIV, 0, x, m_rows_top - m_top * m_row_height, dw,
                     m_num_rows * m_row_height - M - m_divider_inset_top - m_divider_inset_bottom, &c);
            }
        }
    }
}

void MWinTabPanel::DrawCellText(EngFont *font, int row, int column, float x, float y, float w, float h,
                                const float *scale, const float *colour, const float *saved_scale,
                                const _ColourRGBA &saved_colour)
{
    // The text is fetched and drawn before the next cell is requested. An empty cell returns
    // before the font is changed.
    const char *text = GetCellText(row, column);
    if (!text || !text[0])
        return;
    // Multiplies the values saved by RenderText rather than the font's current ones; otherwise the
    // scale and colour would compound from cell to cell.
    font->SetScale(saved_scale[0] * scale[0], saved_scale[1] * scale[1]);
    font->SetColour(saved_colour.r * colour[0], saved_colour.g * colour[1], saved_colour.b * colour[2],
                    saved_colour.a * colour[3]);
    _MWinLayoutSettings *layout = GetLayoutSettings();
    const float margin = layout ? layout->panel_text_margin : 3;
    // A negative column alignment means the column has none of its own, so the control's alignment
    // applies.
    const int align = m_columns[column].align >= 0 ? m_columns[column].align : m_text_align;
    m_mwin->DrawTextInArea(m_font_num, align, margin, x, y, w, h, nullptr, text, 0, 0, m_shrink_to_fit);
}

void MWinTabPanel::RenderText()
{
    EngFont *font = GetFont();
    if (!font)
        return;
    // The scale is set before it is saved, so the saved pair is the control's own text scale, on
    // which cell scales build.
    SetFontScaleForText();
    float saved_scale[2];
    font->GetScaleXY(&saved_scale[0], &saved_scale[1]);
    _ColourRGBA saved_colour;
    font->GetColour(&saved_colour);
    const bool crop_was_on = eng_current_device && eng_current_device->IsCropOn();
    // Paired with EngFontRestoreAfterDrawing at the end. An early return added in between would
    // skip that call and leave font and crop changed.
    EngFontPrepareForDrawingWithScreenOrientation(1);
    const _Dimension &s = m_screen_area;
    if (m_rows_per_page <= 0)
        DebugError(ENG_FUNC, "%s: NUM PER PAGE <= 0", m_id);
    else if (m_num_columns > 0 && (m_num_rows > 0 || m_heading_on) && m_row_height > 0)
    {
        if (m_heading_on)
            for (int col = 0; col < m_num_columns; col++)
            {
                const Column &c = m_columns[col];
                if (c.width <= 0)
                    continue;
                const float x = s.x + m_side_margin + c.x;
                TurnOnCropToArea(x, s.y + m_heading_gap, c.width, m_heading_height);
                DrawCellText(font, -1, col, x, s.y + m_heading_gap, c.width, m_heading_height,
                             m_heading_scale, m_heading_colour, saved_scale, saved_colour);
            }
        for (int col = 0; col < m_num_columns; col++)
        {
            const Column &c = m_columns[col];
            if (c.width <= 0)
                continue;
            const float x = s.x + m_side_margin + c.x;
            // One row past the last full one is included because a fractional m_top leaves part of
            // it in view.
            for (int row = GetFirstVisibleRow(); row <= GetLastVisibleRow() + 1 && row < m_num_rows; row++)
            {
                const float y = (row - m_top) * m_row_height + m_rows_top;
                // Only the crop is cut to the row area; the text keeps its full cell position, so
                // it slides under the edge instead of being squeezed. With rows starting at 100, a
                // height of 20 and m_top at 2.5, row 2 sits at 90 but is cropped to 100 to 110.
                float top = y < m_rows_top ? m_rows_top : y;
                float bottom = y + m_row_height;
                if (bottom > m_rows_top + m_rows_height)
                    bottom = m_rows_top + m_rows_height;
                if (bottom <= top)
                    continue;
                TurnOnCropToArea(x, top, c.width, bottom - top);
                DrawCellText(font, row, col, x, y, c.width, m_row_height, m_row_scale[row & 1],
                             m_row_colour[row & 1], saved_scale, saved_colour);
            }
        }
    }
    // The cells changed the crop, so the state found on entry is put back before the font's scale
    // and colour.
    if (crop_was_on)
        TurnOnCrop();
    else if (eng_current_device && eng_current_device->IsCropOn())
        eng_current_device->TurnOffCrop();
    font->SetScale(saved_scale[0], saved_scale[1]);
    font->SetColour(saved_colour.r, saved_colour.g, saved_colour.b, saved_colour.a);
    EngFontRestoreAfterDrawing();
}
