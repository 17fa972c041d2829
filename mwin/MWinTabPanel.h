#pragma once
// MWinTabPanel (type 14): the table. Columns of text cells whose texts come from a callback on
// demand (row -1 asks for a column's heading), an optional heading row whose clicks set or flip
// the sort column, row backgrounds with alternate shading, a selection (one row, Shift or Ctrl
// adding, or toggling in mode 2), column dividers and a vertical scrollbar of its own that
// exists only while the rows do not fit a page. Column widths are equal shares or percentages
// of the width inside the margins (0 % columns share what the others leave).
//
// Reports: table_row, table_row_selected and table_flag (0 keys or wheel, 1 click, 2 double
// click) for a selection; table_heading_clicked for a heading click.

#include "mwin/MWinScrollbar.h"

#include <vector>

class MWinTabPanel;
typedef const char *(*MWinTabPanelTextCB)(int row, int column, MWinTabPanel *table);

class MWinTabPanel : public MWinButton
{
public:
    MWinTabPanel(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, float x, float y,
                 float w, float h);
    ~MWinTabPanel() override;
    // The control a window's group creates and owns; null when it refuses.
    static MWinTabPanel *Add(MWinWindow *window, const char *id, const char *texbut_id, float x, float y,
                             float w, float h);
    static MWinTabPanel *From(MWinButton *button);

    // rows_per_page: > 0 a fixed count, -2 and -3 compact rows, anything else rows of the base height.
    bool SetEntryCallback(int rows, int columns, int rows_per_page, MWinTabPanelTextCB cb);
    bool SetNumRows(int rows);
    void RemoveAllRows();
    void SetStyle(char draw_background, float side_margin, float top_margin, float heading_gap,
                  char draw_dividers, float divider_inset_top, float divider_inset_bottom,
                  char draw_row_backgrounds, float row_alpha, char heading_background, float heading_alpha);
    void SetHeading(char on, char alternate_rows, char fill_empty_rows, char selectable, char selection_mode,
                    char sortable, float height);
    bool SetColumnWidthPercentage(int column, int percentage);
    bool SetColumnTextAlign(int column, _MWinTextAlign align);
    void SetHeadingTextStyle(float sx, float sy, float r, float g, float b, float a);
    void SetRowTextStyle(char which, float sx, float sy, float r, float g, float b, float a);

    // how > 0 selects, < 0 toggles, 0 deselects; reason 0 keys or wheel, 1 click, 2 double click.
    bool SelectRow(int row, char how, char callback, char reason);
    void DeselectAllRows();
    int GetNumSelectedRows() const;
    int GetFirstSelectedRow() const;
    int GetNthSelectedRow(int n) const;
    bool IsRowSelected(int row) const { return row >= 0 && row < m_num_rows && m_row_flags[row] != 0; }
    void SetTopRow(int row);
    void CentreOnRow(int row);
    void ShowFirstSelectedRow();
    int GetFirstVisibleRow() const;
    int GetLastVisibleRow() const;
    bool GetCellArea(int row, int column, _Dimension *out);
    void CropToTableRowsArea(char with_heading);

    int GetNumRows() const { return m_num_rows; }
    int GetNumColumns() const { return m_num_columns; }
    int GetRowsPerPage() const { return m_rows_per_page; }
    float GetTopRow() const { return m_top; }
    float GetRowHeight() const { return m_row_height; }
    float GetColumnWidth(int column) const;
    float GetColumnOffset(int column) const;
    int GetSortColumn() const { return m_sort_column; }
    char GetSortDirection() const { return m_sort_direction; }
    int GetPreviousSortColumn() const { return m_prev_sort_column; }
    char GetPreviousSortDirection() const { return m_prev_sort_direction; }
    bool HasScrollbar() const { return m_has_scrollbar != 0; }
    MWinVertScrollbar *GetScrollbar() const { return m_scrollbar; }
    float GetRowsTop() const { return m_rows_top; }
    float GetInnerX() const { return m_inner_x; }
    float GetInnerWidth() const { return m_inner_w; }
    const char *GetCellText(int row, int column);

    void PositionUpdated() override;
    void Render() override;
    char HandleMouseButton(char other_button, char down, int c) override;
    char HandleDoubleClick(char other_button) override;
    void ClearPressed() override;
    char HandleMouseMove() override;
    char HandleWheel(int delta) override;
    char HandleKeyDown(int key) override;
    char HoldsInput() override;
    void SetHighlight() override;
    void LoseHighlight() override;

private:
    struct Column
    {
        unsigned char percentage = 0;
        float width = 0;
        float x = 0;
        int align = -1;
    };
    void UpdateRowsPerPage();
    bool UpdateLayout();
    void UpdateColumnWidths();
    void DeleteScrollbar();
    void MoveBy(int amount);
    float BaseRowHeight();
    void RenderBack();
    void RenderText();
    void DrawCellText(EngFont *font, int row, int column, float x, float y, float w, float h,
                      const float *scale, const float *colour, const float *saved_scale,
                      const _ColourRGBA &saved_colour);

    std::vector<Column> m_columns;
    std::vector<char> m_row_flags;
    int m_num_columns = 0;
    int m_num_rows = 0;
    int m_rows_per_page = 0;
    char m_rows_mode = 1;
    char m_heading_on = 0;
    float m_heading_scale[2] = {1, 1};
    float m_heading_colour[4] = {1, 1, 1, 1};
    float m_row_scale[2][2] = {{1, 1}, {1, 1}};
    float m_row_colour[2][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}};
    char m_selectable = 1;
    char m_selection_mode = 0;
    char m_sortable = 1;
    char m_equal_widths = 1;
    char m_full_width_rows = 1;
    char m_alternate_rows = 1;
    char m_fill_empty = 1;
    char m_draw_background = 1;
    float m_side_margin = 2;
    float m_top_margin = 2;
    float m_heading_gap = 0;
    char m_heading_background = 1;
    float m_heading_alpha = 1;
    char m_draw_row_backgrounds = 1;
    char m_draw_dividers = 1;
    float m_divider_inset_top = 1;
    float m_divider_inset_bottom = 0;
    float m_row_alpha = 0.75f;
    int m_sort_column = -1;
    char m_sort_direction = 0;
    int m_prev_sort_column = -1;
    char m_prev_sort_direction = 0;
    MWinTabPanelTextCB m_text_cb = nullptr;
    float m_top = 0;
    float m_row_height = 0;
    float m_heading_height = 20;
    float m_inner_x = 0, m_inner_w = 0;
    float m_rows_top = 0, m_rows_height = 0;
    char m_has_scrollbar = 0;
    MWinVertScrollbar *m_scrollbar = nullptr;
};
