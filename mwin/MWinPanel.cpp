/*
 * Shows a scrolling page of text rows with a single or multiple selection, a bar when the entries
 * outnumber the rows, and mouse, wheel and key handling. One of the two PanelSetStrings calls has
 * to supply the entries before the panel counts as ready. Clicks, keys and bound variables end in
 * PanelSetPos, which settles the selection, scrolls to it, updates the variable and reports.
 * Dragging the thumb and turning the wheel change only m_top, a row number that may be fractional.
 * PanelUpdateLayout turns m_top, m_num and m_per_page into the geometry that drawing and hit
 * testing share.
 */
#include "mwin/MWinPanel.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "engine/graphics/EngFont.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWinTextures.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
const int KEY_SHIFT = 16, KEY_CONTROL = 17;
} // namespace

MWinPanel::MWinPanel(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, const char *text, float x,
                     float y, float w, float h)
    : MWinButton(mwin, id, group, MWIN_BUTTON_PANEL, texbut_id, text, x, y, w, h)
{
    m_ready = 0;
}

MWinPanel::~MWinPanel()
{
    PanelFreeArrays();
}

// Checks the type tag before the cast, so a null pointer or a button of another type gives null.
MWinPanel *MWinPanel::From(MWinButton *button)
{
    return button && button->GetType() == MWIN_BUTTON_PANEL ? static_cast<MWinPanel *>(button) : nullptr;
}

// --- Filling ---

void MWinPanel::PanelFreeArrays()
{
    free(m_flags);
    m_flags = nullptr;
    free(m_colours);
    m_colours = nullptr;
}

// Builds the selection flags anew for the current m_num, so it must run after m_num is set.
// Colours go too, since PanelFreeArrays drops both arrays, and have to be set again afterwards.
// With multiple selection off or no entries there is nothing to allocate and that counts as
// success. If memory runs out the panel is emptied.
bool MWinPanel::PanelAllocateMultiPos()
{
    PanelFreeArrays();
    if (!m_multi || m_num <= 0)
        return true;
    // The extra byte matches the m_num + 1 bytes that the memset calls clear.
    m_flags = static_cast<char *>(calloc(m_num + 1, 1));
    if (!m_flags)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        PanelClear();
        return false;
    }
    return true;
}

bool MWinPanel::PanelSetStringsCallback(int n, int per_page, MWinEntryTextCB cb, void *context)
{
    PanelFreeArrays();
    // A null context keeps the one from an earlier call.
    if (context)
        m_context = context;
    if (n < 0)
    {
        DebugError(ENG_FUNC, "invalid num entries %d (ID: %s)", n, m_id);
        return false;
    }
    m_pos = m_allow_none ? -1 : 0;
    // The count has to be in place before the next call, which recomputes the layout from it and
    // decides whether the bar shows.
    m_num = n;
    PanelUpdateNumPerPageVar(per_page);
    m_strings_cb = cb;
    m_use_token = 0;
    ClearBinding();
    PanelAllocateMultiPos();
    m_top = 0;
    PanelUpdateLayout();
    m_ready = 1;
    return true;
}

bool MWinPanel::PanelSetStringsLanguageToken(int n, int per_page, const char *token)
{
    // Unlike the callback variant, which accepts an empty list, this one refuses zero entries and
    // leaves the panel as it was.
    if (n <= 0)
    {
        DebugError(ENG_FUNC, "invalid num entries %d (ID: %s)", n, m_id);
        return false;
    }
    if (!token || !token[0])
    {
        DebugError(ENG_FUNC, "Null token (ID: %s)", m_id);
        return false;
    }
    PanelFreeArrays();
    m_pos = m_allow_none ? -1 : 0;
    m_num = n;
    PanelUpdateNumPerPageVar(per_page);
    m_strings_cb = nullptr;
    m_use_token = 1;
    SetLanguageToken(token);
    PanelAllocateMultiPos();
    m_top = 0;
    PanelUpdateLayout();
    m_ready = 1;
    return true;
}

void MWinPanel::PanelClear()
{
    PanelFreeArrays();
    m_top = 0;
    m_pos = m_anchor = 0;
    m_num = 0;
    m_strings_cb = nullptr;
    PanelUpdateLayout();
}

// A positive value fixes the row count. 0 and -1 fit rows of the default button height, and -2
// fits rows of 0.66 of it. With an area 100 high and buttons 30 high, -1 gives 3 rows and -2 gives
// 5.
void MWinPanel::PanelUpdateNumPerPageVar(int value)
{
    if (value > 0)
    {
        m_per_page = value;
        m_per_page_mode = 0;
    }
    else
    {
        _MWinLayoutSettings *layout = GetLayoutSettings();
        if (!layout || layout->default_button_height <= 0)
        {
            DebugError(ENG_FUNC, "No default button height");
            // The row count stays as it was, though the mode and layout are not touched either.
            return;
        }
        // 0 asks for the rows that fit, as -1 does (mode 0 is a fixed count).
        if (value != -99)
            m_per_page_mode = static_cast<char>(value == 0 ? 1 : -value);
        // Reached with -99 as well, which keeps the stored mode and only refits the rows to the
        // present height; mode 0 keeps its fixed count.
        if (m_per_page_mode != 0)
        {
            const float row = layout->default_button_height * (m_per_page_mode == 2 ? 0.66f : 1.0f);
            m_per_page = static_cast<int>(m_area.height / row);
        }
    }
    PanelUpdateLayout();
}

void MWinPanel::PanelSetMultiSelect(char on, char always_toggle)
{
    m_multi = on;
    m_always_toggle = always_toggle;
    PanelAllocateMultiPos();
}

void MWinPanel::PanelSetEntryRenderCB(MWinPanelEntryRenderCB cb, void *context)
{
    m_entry_render_cb = cb;
    m_entry_render_context = context;
}

bool MWinPanel::PanelSetEntryColour(int entry, const _ColourRGBA *colour)
{
    // Clearing a colour when no colours were ever set has nothing to act on. Once the array
    // exists, null is accepted and changes nothing.
    if (!colour && !m_colours)
        return false;
    if (entry < 0 || entry >= m_num)
    {
        DebugError(ENG_FUNC, "Invalid entry num %d (%d)", entry, m_num);
        return false;
    }
    if (!m_colours)
    {
        m_colours = static_cast<_ColourRGBA *>(malloc(sizeof(_ColourRGBA) * m_num));
        if (!m_colours)
        {
            DebugErrorCode(ENG_FUNC, 'OMEM');
            return false;
        }
        // Entries without a colour of their own start from the text colour at this moment; later
        // changes to m_text_colour do not reach them.
        for (int i = 0; i < m_num; i++)
            m_colours[i] = m_text_colour;
    }
    if (!colour)
        return true;
    // A negative component leaves that channel alone, so {-1, -1, -1, 0.5} changes only the alpha.
    const float in[] = {colour->r, colour->g, colour->b, colour->a};
    float *out[] = {&m_colours[entry].r, &m_colours[entry].g, &m_colours[entry].b, &m_colours[entry].a};
    for (int i = 0; i < 4; i++)
        if (in[i] >= 0)
            *out[i] = in[i];
    return true;
}

// --- Layout ---

bool MWinPanel::PanelUpdateLayout()
{
    _MWinLayoutSettings *layout = m_mwin ? GetLayoutSettings() : nullptr;
    if (!layout)
        return false;
    const _Dimension &a = m_screen_area;
    // Rows share the full height, so they can come out a little taller than the size used to count
    // them: 3 rows in a height of 100 are 33.3 each.
    m_row_h = m_per_page > 0 ? a.height / m_per_page : a.height;
    if (m_per_page < m_num && m_num > 1)
    {
        const float bar = layout->panel_scrollbar_width;
        m_scrollbar_shown = 1;
        m_list_w = a.width - bar;
        m_track = {a.x + a.width - bar, a.y, bar, a.height};
        m_thumb_w = layout->vscroll_thumb_thickness;
        m_thumb_x = m_track.x + bar * 0.5f - m_thumb_w * 0.5f;
        m_track_top = a.y + layout->vscroll_track_inset;
        m_track_bottom = a.y + a.height - layout->vscroll_track_inset;
        m_track_len = m_track_bottom - m_track_top;
        // The thumb covers the same share of the track as the page does of the list, down to a
        // minimum height. What the minimum adds is taken off the travel. With a track of 200, 10
        // of 100 rows and a minimum of 30, nominal is 20 and excess 10, so top 50 puts the thumb
        // 190 * 50 / 100 = 95 below the track top.
        const float nominal = m_track_len * m_per_page / m_num;
        float excess = 0;
        m_thumb_h = nominal;
        if (layout->panel_min_thumb_height > nominal)
        {
            m_thumb_h = layout->panel_min_thumb_height;
            excess = m_thumb_h - nominal;
        }
        const float t = std::clamp(m_top, 0.0f, static_cast<float>(MaxTop()));
        m_thumb_y = m_track_top + (m_track_len - excess) * t / m_num;
        m_thumb_bottom = m_thumb_y + m_thumb_h;
        return true;
    }
    m_list_w = a.width;
    m_scrollbar_shown = 0;
    return false;
}

void MWinPanel::PositionUpdated()
{
    MWinButton::PositionUpdated();
    // A new size can change how many rows fit, so the count is worked out again in the stored
    // mode.
    PanelUpdateNumPerPageVar(-99);
}

// --- Selection and scrolling ---

void MWinPanel::SetRange(int from, int to)
{
    if (from == to || from < 0 || from > m_num || !m_flags)
        return;
    // The ends may come in either order, so 7 to 3 marks 3 through 7. Marks are only added; a
    // caller wanting a fresh range clears the flags first.
    for (int i = std::min(from, to); i <= std::max(from, to) && i < m_num; i++)
        m_flags[i] = 1;
}

// The callback argument is 0 for silence, 1 to report panel_event 0 and 2 to report panel_event 1.
// Mode 1 comes from a click, 2 from movement keys and double clicks, 0 from other callers; it is
// passed on as panel_flag. Does nothing on an empty panel, not even to the variable.
void MWinPanel::PanelSetPos(int position, char callback, char mode)
{
    if (m_type != MWIN_BUTTON_PANEL)
    {
        DebugError(ENG_FUNC, "Button is not a panel");
        return;
    }
    if (m_num < 1)
        return;
    if (m_allow_none)
        position = position < 0 ? -1 : std::min(position, m_num - 1);
    else
        position = std::clamp(position, 0, m_num - 1);
    m_pos = position;
    if (m_multi && m_flags && position >= 0 && position <= m_num)
    {
        const bool shift = EngKeyStates[KEY_SHIFT] != 0, ctrl = EngKeyStates[KEY_CONTROL] != 0;
        if (mode == 2)
        {
            // Movement keys ignore Control and m_always_toggle. With Shift they add to the
            // existing marks, so stepping from 3 to 5 one row at a time marks 3, 4 and 5.
            if (shift)
                SetRange(m_anchor, position);
            else
            {
                memset(m_flags, 0, m_num + 1);
                m_flags[position] = 1;
            }
        }
        else if (m_always_toggle || ctrl)
            m_flags[position] = !m_flags[position];
        else
        {
            memset(m_flags, 0, m_num + 1);
            if (shift)
                SetRange(m_anchor, position);
            else
                m_flags[position] = 1;
        }
    }
    // Must follow the range marking above, which still needs the previous position as its start.
    m_anchor = position;
    // Scrolls just far enough to show the entry whole: with 5 rows and top 0, position 7 gives top
    // 3, showing 3 to 7.
    if (m_top + m_per_page <= position)
        m_top = static_cast<float>(position - m_per_page + 1);
    else if (position < m_top)
        m_top = static_cast<float>(std::max(position, 0));
    PanelUpdateLayout();
    if (m_var_type == MWIN_VAR_CHAR && m_var_char)
        *m_var_char = static_cast<char>(position);
    else if (m_var_type == MWIN_VAR_INT && m_var_int)
        *m_var_int = position;
    else if (m_var_type == MWIN_VAR_INT16 && m_var_int16)
        *m_var_int16 = static_cast<short>(position);
    // The report comes last, so the handler finds the variable, selection and layout already
    // updated, and the panel is not touched after it returns.
    if (callback && HasCallback())
    {
        _MWinButtonCallbackInfo info;
        FillCallbackInfo(&info);
        info.panel_event = callback - 1;
        info.panel_pos = position;
        info.panel_flag = mode;
        CallCallback(&info);
    }
}

int MWinPanel::PanelGetNumMultiSelected()
{
    if (!m_multi || !m_flags)
        return 0;
    int count = 0;
    for (int i = 0; i < m_num; i++)
        count += m_flags[i] != 0;
    return count;
}

int MWinPanel::PanelGetNthMultiSelected(int k)
{
    if (!m_multi || !m_flags)
        return -1;
    // k counts from zero and drops only at marked entries: with 2, 5 and 9 marked, k = 1 returns
    // 5. Asking past the last mark gives -1.
    for (int i = 0; i < m_num; i++)
        if (m_flags[i] && k-- == 0)
            return i;
    return -1;
}

bool MWinPanel::PanelIsMultiSelected(int entry) const
{
    return m_flags && entry >= 0 && entry < m_num && m_flags[entry];
}

void MWinPanel::PanelClearMultiSelection()
{
    if (m_flags)
        memset(m_flags, 0, m_num + 1);
}

void MWinPanel::PanelSetTopPos(float top)
{
    if (m_num <= 0 || top < 0 || top >= m_num)
        return;
    // Keeps the last page full: top 18 of 20 entries with 5 rows becomes 15. A list shorter than a
    // page stays at 0.
    m_top = std::max(std::min(top, static_cast<float>(m_num - m_per_page)), 0.0f);
    PanelUpdateLayout();
}

void MWinPanel::PanelCentreOnPos()
{
    // Position 10 with 5 rows gives top 8, so 8 to 12 show; no selection is treated as entry 0.
    const int top = std::max(m_pos, 0) - m_per_page / 2;
    m_top = static_cast<float>(std::max(std::min(top, m_num - m_per_page), 0));
    PanelUpdateLayout();
}

bool MWinPanel::PanelGetVisibleRange(int *first, int *last)
{
    if (m_per_page < 1)
        return false;
    // The range is half open, with last one past the final entry. A fractional top is rounded
    // down, so 2.5 with 5 rows gives 2 and 7.
    const int top = static_cast<int>(std::floor(m_top));
    if (first)
        *first = std::min(m_num, std::max(0, top));
    if (last)
        *last = std::min(m_num, std::max(0, top + m_per_page));
    return true;
}

const char *MWinPanel::PanelGetEntryString(int entry)
{
    if (entry < 0 || entry >= m_num)
        return "";
    if (m_strings_cb)
    {
        const char *text = m_strings_cb(entry, this, m_context);
        // Null becomes an empty string because HandleKeyDown reads the first character without a
        // check.
        return text ? text : "";
    }
    if (m_use_token && m_lang_token_num >= 0)
        return EngLanguagesGetString(m_lang_token_num, entry);
    return "";
}

bool MWinPanel::PanelRegisterIntVariable(int *var, char callback)
{
    if (!RegisterIntVariable(var, 1))
        return false;
    // The panel takes over the variable's present value, within range, if it already has entries.
    if (var)
        PanelSetPos(*var, callback, 0);
    return true;
}

bool MWinPanel::PanelRegisterCharVariable(char *var, char callback)
{
    if (!RegisterCharVariable(var))
        return false;
    if (var)
        PanelSetPos(*var, callback, 0);
    return true;
}

void MWinPanel::PanelUpdateFromVariable(char callback)
{
    // PanelSetPos writes the clamped position back, so a variable holding 12 in a list of 10
    // becomes 9.
    if (m_var_type == MWIN_VAR_CHAR && m_var_char)
        PanelSetPos(*m_var_char, callback, 0);
    else if (m_var_type == MWIN_VAR_INT && m_var_int)
        PanelSetPos(*m_var_int, callback, 0);
    else if (m_var_type == MWIN_VAR_INT16 && m_var_int16)
        PanelSetPos(*m_var_int16, callback, 0);
}

// --- Drawing ---

void MWinPanel::Render()
{
    if (!m_on_screen || !IsRenderable())
        return;
    _MWinLayoutSettings *layout = GetLayoutSettings();
    MWinTextures *textures = m_mwin->GetTextures();
    // Each return from here on calls TurnOffCrop first, and a new early exit has to do the same.
    if (m_per_page <= 0)
    {
        DebugError(ENG_FUNC, "%s: NUM PER PAGE <= 0", m_id);
        TurnOffCrop();
        return;
    }
    if (!layout || !textures)
    {
        TurnOffCrop();
        return;
    }
    PanelUpdateLayout();
    const _MWinTextureState state = GetTextureState();
    const _ColourRGBA *multiplier = m_multiplier_mode != 0 ? &m_multiplier : nullptr;
    const int first = std::max(static_cast<int>(std::floor(m_top)), 0);
    const float fraction = m_top - std::floor(m_top);
    // One row more than a page is drawn, because a partly scrolled first row leaves room for part
    // of another at the bottom. With top 2.25 and rows 20 high, entry 2 starts 5 above the area.
    const int past = std::min(m_num, first + m_per_page + 1);
    const _Dimension &a = m_screen_area;
    for (int i = first; i <= first + m_per_page && i < past; i++)
    {
        _Dimension row = {a.x, (i - first - fraction) * m_row_h + a.y, m_list_w, m_row_h};
        int st = 0;
        if (m_show_selection)
        {
            // With multiple selection the flags alone decide, so the current entry may well be
            // drawn unselected.
            const bool selected = m_multi && m_flags ? m_flags[i] != 0 : i == m_pos;
            st = selected ? 1 : 0;
            if (!m_enabled && i != m_pos)
                st = MWIN_TEXSTATE_DISABLED;
        }
        textures->RenderTextureButtonInArea(m_texbut_num, st, &row, multiplier);
        if (m_entry_render_cb)
            m_entry_render_cb(this, &row, static_cast<_MWinTextureState>(st), i, m_entry_render_context);
    }
    if (m_scrollbar_shown)
    {
        textures->RenderTextureButtonInArea(textures->GetStandardTexButNum(MWIN_STD_TEX_VSCROLL_BACK), state, &m_track,
                                            multiplier);
        const _Dimension thumb = {m_thumb_x, m_thumb_y, m_thumb_w, m_thumb_h};
        textures->RenderTextureButtonInArea(textures->GetStandardTexButNum(MWIN_STD_TEX_VSCROLL_BUTTON), 0, &thumb,
                                            multiplier);
    }
    // Texts.
    EngFont *font = GetFont();
    if (m_row_h > 0 && m_num > 0 && font)
    {
        SetFontScaleForText();
        const float margin = layout->panel_text_margin;
        ApplyTextColour(font, nullptr);
        // A second pass, so texts land over the row textures and whatever the entry callback drew.
        for (int i = first; i <= first + m_per_page && i < past; i++)
        {
            const char *text = PanelGetEntryString(i);
            if (m_colours)
                ApplyTextColour(font, &m_colours[i]);
            m_mwin->DrawTextInArea(m_font_num, m_text_align, 0, a.x + margin, (i - first - fraction) * m_row_h + a.y,
                                   m_list_w - 2 * margin, m_row_h, nullptr, text, m_char_count, 1, m_shrink_to_fit);
        }
        ApplyTextColour(font, nullptr);
    }
    TurnOffCrop();
}

// --- Input ---

float MWinPanel::TopFromY(float y)
{
    // A thumb as long as the track has no travel, and the division below would be by zero.
    if (m_track_len == m_thumb_h)
        return 0;
    // Here y is where the thumb's centre should be. With a track of 200 starting at 0, a thumb of
    // 20 and 10 of 100 rows, y = 100 gives 90 * 91 / 180 = 45.5.
    const float top = (y - m_thumb_h * 0.5f - m_track_top) * (m_num - m_per_page + 1) / (m_track_len - m_thumb_h);
    return std::max(std::min(top, static_cast<float>(MaxTop())), 0.0f);
}

char MWinPanel::HandleMouseButton(char other_button, char down, int)
{
    if (!CanPress(other_button))
        return false;
    if (m_mwin)
        m_mwin->RequestRender();
    const float px = m_mwin->GetMouseX(), py = m_mwin->GetMouseY();
    const _Dimension &a = m_screen_area;
    const bool inside = px >= a.x && px <= a.x + a.width && py >= a.y && py <= a.y + a.height;
    if (!inside || m_per_page <= 0 || m_row_h <= 0)
    {
        if (!down)
            m_holding = 0;
        return inside;
    }
    if (m_scrollbar_shown && px >= m_track.x)
    {
        if (!down)
        {
            m_holding = 0;
            return true;
        }
        if (py >= m_thumb_y && py <= m_thumb_bottom)
        {
            m_holding = 1;
            // Remembers the grab point relative to the thumb's centre so it does not jump. A thumb
            // at 40, 20 high and grabbed at 45, stores -5; moving the mouse to 65 then asks for a
            // centre of 70.
            m_hold_anchor[1] = py - m_thumb_y - m_thumb_h * 0.5f;
        }
        else if (py < m_thumb_y)
            m_top = std::max(m_top - m_per_page, 0.0f);
        else
            m_top = std::max(std::min(m_top + m_per_page, static_cast<float>(MaxTop())), 0.0f);
        PanelUpdateLayout();
        return true;
    }
    // Rows react to the release; the press is only consumed.
    if (down)
    {
        m_holding = 0;
        return true;
    }
    // This release ends a thumb drag that strayed over the rows, so it must not select one.
    if (m_holding)
    {
        m_holding = 0;
        return true;
    }
    // The same mapping as in Render, reversed: 50 below the top with rows 20 high and top 2.25
    // gives 4.75, entry 4.
    const int entry = static_cast<int>(std::floor((py - a.y) / m_row_h + m_top));
    if (entry >= 0 && entry < m_num)
        PanelSetPos(entry, 1, 1);
    return true;
}

char MWinPanel::HandleDoubleClick(char other_button)
{
    if (!m_ready || !m_enabled || !m_shown || !m_highlighted || other_button)
        return false;
    PanelUpdateLayout();
    // Mode 2 avoids the toggle branch, which could otherwise unmark the entry being accepted.
    PanelSetPos(m_pos, 2, 2);
    return true;
}

char MWinPanel::HandleMouseMove()
{
    if (!m_ready || !m_shown || !m_holding)
        return MWinButton::HandleMouseMove();
    // The entries may have been replaced during the drag by a list that fits the page.
    if (!m_scrollbar_shown)
    {
        m_holding = 0;
        return false;
    }
    m_top = TopFromY(m_mwin->GetMouseY() - m_hold_anchor[1]);
    PanelUpdateLayout();
    m_mwin->RequestRender();
    return true;
}

char MWinPanel::HandleWheel(int delta)
{
    if (!m_ready || !m_highlighted || !m_shown)
        return false;
    // A registered wheel callback replaces the scrolling altogether.
    if (m_wheel_callback)
        return m_wheel_callback(delta);
    m_top = std::max(std::min(m_top - delta, static_cast<float>(MaxTop())), 0.0f);
    PanelUpdateLayout();
    return true;
}

char MWinPanel::HandleKeyDown(int key)
{
    if (!m_ready || !m_highlighted || !m_shown)
        return false;
    // The first case reports the current entry with panel_event 1; the others move by a page or a
    // row. At either end the key is still consumed, but nothing is reported.
    switch (key)
    {
    case 0x0D:
        PanelSetPos(m_pos, 2, 0);
        return true;
    case 0x21:
        if (m_pos > 0)
            PanelSetPos(m_pos - m_per_page, 1, 2);
        return true;
    case 0x22:
        if (m_pos < m_num - 1)
            PanelSetPos(m_pos + m_per_page, 1, 2);
        return true;
    case 0x26:
        if (m_pos > 0)
            PanelSetPos(m_pos - 1, 1, 2);
        return true;
    case 0x28:
        if (m_pos < m_num - 1)
            PanelSetPos(m_pos + 1, 1, 2);
        return true;
    default:
        break;
    }
    if (m_multi || m_num <= 0)
        return CallKeyCallback(key, 0);
    // Looks for the next entry whose first byte equals the key, without case folding, starting
    // after the current one and wrapping. With 5 entries and position 3 it tries 4, 0, 1, 2 and
    // stops at 3.
    for (int k = 1; k <= m_num; k++)
    {
        const int entry = (std::max(m_pos, -1) + k) % m_num;
        if (entry == m_pos)
            break;
        const char *text = PanelGetEntryString(entry);
        if (text[0] && static_cast<unsigned char>(text[0]) == key)
        {
            // The callback run by PanelSetPos can change the panel's group or window; centring is
            // then skipped.
            MWinGroup *group = m_group;
            MWinWindow *window = m_window;
            PanelSetPos(entry, 1, 0);
            if (m_group == group && m_window == window)
                PanelCentreOnPos();
            return true;
        }
    }
    return CallKeyCallback(key, 0);
}

char MWinPanel::HoldsInput()
{
    return m_holding;
}

void MWinPanel::LoseHighlight()
{
    // Ends a thumb drag, so later mouse moves no longer scroll the list.
    m_holding = 0;
    MWinButton::LoseHighlight();
}
