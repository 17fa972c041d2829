/*
 * Runs a drop-down list: a closed box showing the chosen entry, and an open list laid out within
 * the screen height. Entries are not stored but fetched by index from a callback or a language
 * token, set by one of the ListSetStrings methods, which also make the control ready for input.
 * m_list_pos is the chosen entry and m_list_cursor the one being pointed at; ListClose either
 * commits the cursor to the position or drops it. ListCalcOpenListVariables derives the open
 * geometry from anchor, scroll and origin, and the drawing, mouse and Tick code rely on it.
 */
#include "mwin/MWinList.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/graphics/EngFont.h"
#include "mwin/MWinTextures.h"

#include <algorithm>
#include <cmath>

// Shared by all lists, like the flag below: the time at which Tick last let a scroll step through
// its delay.
double MWinList::s_last_scroll_time = 0;
// Set while a closed list is briefly opened for one wheel or key step, so that a callback fired
// during the step cannot start another one on any list.
char MWinList::s_stepping = 0;

namespace
{
// The height the open list must fit into, in the same units as m_screen_area.
const float SCREEN_H = 480.0f;
} // namespace

MWinList::MWinList(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, const char *text, float x,
                   float y, float w, float h)
    : MWinButton(mwin, id, group, MWIN_BUTTON_LIST, texbut_id, text, x, y, w, h)
{
}

// Null passes through silently, while a control of another type is reported and gives null. The
// type is the only thing that guards the cast.
MWinList *MWinList::From(MWinButton *button)
{
    if (!button)
        return nullptr;
    if (button->GetType() != MWIN_BUTTON_LIST)
    {
        DebugError(ENG_FUNC, "button %s not a list", button->GetID());
        return nullptr;
    }
    return static_cast<MWinList *>(button);
}

// --- Entries and position ---

bool MWinList::ListSetStringsCallback(int n, MWinEntryTextCB cb, void *context)
{
    if (context)
        m_context = context;
    if (n < 0)
    {
        DebugError(ENG_FUNC, "invalid num entries %d (ID: %s)", n, m_id);
        return false;
    }
    if (!cb)
    {
        DebugError(ENG_FUNC, "Null callback entry (ID: %s)", m_id);
        return false;
    }
    m_list_pos = 0;
    m_list_num = n;
    m_list_strings_cb = cb;
    m_list_token_mode = 0;
    ClearBinding();
    ListClose(0, 0);
    m_ready = 1;
    if (n > 0)
        SetText(ListGetStringAtPos(0));
    return true;
}

bool MWinList::ListSetStringsLanguageToken(int n, const char *token)
{
    if (!MWinCheckEntriesAndToken(ENG_FUNC, m_id, n, token))
        return false;
    m_list_num = n;
    m_list_pos = 0;
    m_list_strings_cb = nullptr;
    m_list_token_mode = 1;
    SetLanguageToken(token);
    ListClose(0, 0);
    m_ready = 1;
    SetText(EngLanguagesGetText(token));
    return true;
}

// The callback takes precedence over the token. The text is asked for again on each call, so
// entries may change as long as their number stays the same.
const char *MWinList::ListGetStringAtPos(int n)
{
    if (n < 0 || n >= m_list_num)
    {
        DebugError(ENG_FUNC, "Bad pos %d (%d)", n, m_list_num);
        return nullptr;
    }
    if (m_list_strings_cb)
        return m_list_strings_cb(n, this, m_context);
    if (m_list_token_mode && m_lang_token[0])
        return EngLanguagesGetString(m_lang_token, n);
    return nullptr;
}

const char *MWinList::ListGetString()
{
    if (m_list_num <= 0)
        return nullptr;
    return ListGetStringAtPos(m_list_pos);
}

// The events sent from here are 0 for a moved cursor or a position set while closed, 1 for an
// accepted entry and 2 for a cancelled list whose cursor had moved.
void MWinList::Report(char event, int pos)
{
    if (!HasCallback())
        return;
    _MWinButtonCallbackInfo info;
    FillCallbackInfo(&info);
    info.list_event = event;
    info.list_pos = pos;
    CallCallback(&info);
}

// An invalid position is refused without changing anything. In token mode the control's text is
// left alone, because Render looks the entry up by position. A registered variable is written
// before the callback runs, so the callback already sees the new value there.
bool MWinList::ListSetPos(int pos, char callback)
{
    if (pos < 0 || pos >= m_list_num)
    {
        DebugError(ENG_FUNC, "invalid pos : %d (id: %s, entries = %d)", pos, m_id, m_list_num);
        return false;
    }
    m_list_pos = pos;
    if (!m_list_token_mode)
        SetText(ListGetStringAtPos(pos));
    if (m_var_type == MWIN_VAR_CHAR && m_var_char)
        *m_var_char = static_cast<char>(pos);
    else if (m_var_type == MWIN_VAR_INT && m_var_int)
        *m_var_int = pos;
    if (callback)
        Report(m_list_open ? 1 : 0, pos);
    return true;
}

// The variable's present value becomes the position, so the entries must be set first: with no
// entries every value is refused.
bool MWinList::ListRegisterCharVariable(char *var)
{
    RegisterCharVariable(var);
    if (var)
        ListSetPos(*var, 0);
    return true;
}

// --- The open list ---

void MWinList::ResetLayout()
{
    m_list_body_y = m_list_body_h = -1;
    m_list_top_cap_y = m_list_top_cap_h = -1;
    m_list_bottom_cap_y = m_list_bottom_cap_h = -1;
    m_list_cursor_y = -1;
    m_list_up_row_y = m_list_up_row_h = -1;
    m_list_down_row_y = m_list_down_row_h = -1;
    m_list_more_above = m_list_more_below = 0;
}

void MWinList::ListOpen()
{
    m_list_open = 1;
    m_list_x = m_screen_area.x;
    m_list_origin_y = m_screen_area.y;
    // The anchor is the entry lying on the control's own row while the scroll is 0, so the chosen
    // entry opens exactly where the closed box showed it.
    m_list_cursor = m_list_anchor = m_list_pos;
    m_list_top = m_list_end = -1;
    m_list_scroll = 0;
    m_list_scroll_delay = 400;
    m_list_open_time = eng_main_current_time;
    ListCalcOpenListVariables();
    const float row = m_screen_area.height;
    // The arrow rows can use up all the room beside the origin. With rows of 20, a control at y
    // 460 and entry 0 chosen, one row fits and the down arrow takes it, leaving m_list_end at 0.
    // Moving the origin up to 440 shows entry 0 there and the arrow at 460. The first branch does
    // the same at the top of the screen for the last entry.
    if (m_list_top >= m_list_num)
    {
        m_list_origin_y += row;
        ListCalcOpenListVariables();
    }
    else if (m_list_end < 1)
    {
        m_list_origin_y -= row;
        ListCalcOpenListVariables();
    }
    if (m_mwin)
        m_mwin->RequestRender();
}

// Must be called again whenever origin, anchor, scroll, cursor or number of entries changes. It
// gives false when the list is closed, has no entries (then it is closed) or has no row height.
bool MWinList::ListCalcOpenListVariables()
{
    ResetLayout();
    if (!m_list_open)
        return false;
    if (m_list_num <= 0)
    {
        ListClose(0, 1);
        return false;
    }
    const float row = m_screen_area.height;
    if (row <= 0)
        return false;
    const int g = m_list_anchor + m_list_scroll;
    // Counts whole rows above the origin, and then those from the origin down, each limited by the
    // entries there are. With rows of 20, origin 100, anchor 10 and 50 entries, 5 fit above and 19
    // below, so entries 5 to 28 fill the screen.
    const int above = std::min(static_cast<int>(m_list_origin_y / row), g);
    const int below = std::min(static_cast<int>((SCREEN_H - m_list_origin_y - row) / row) + 1, m_list_num - g);
    m_list_top = g - above;
    if (m_list_top > 0)
        m_list_more_above = 1;
    else if (m_list_top < 0)
        DebugError(ENG_FUNC, "Internal Error 1");
    m_list_end = g + below;
    if (m_list_end < m_list_num)
        m_list_more_below = 1;
    else if (m_list_end > m_list_num)
        DebugError(ENG_FUNC, "Internal Error 2");
    m_list_body_y = m_list_origin_y - above * row;
    m_list_body_h = row * (m_list_end - m_list_top);
    // Only whole rows were counted, so this clipping takes effect when the control itself lies
    // partly off the screen: at y -5 the body starts at 0 and is 5 shorter.
    if (m_list_body_y < 0)
    {
        m_list_body_h += m_list_body_y;
        m_list_body_y = 0;
    }
    if (m_list_body_y + m_list_body_h > SCREEN_H)
        m_list_body_h = SCREEN_H - m_list_body_y;
    // A cap marks a real end of the list. It is half a row high and centred on the body's edge:
    // with rows of 20 and a body at 100 it covers 95 to 105.
    if (!m_list_more_above)
    {
        m_list_top_cap_h = row / 2;
        m_list_top_cap_y = std::max(m_list_body_y - m_list_top_cap_h / 2, 0.0f);
    }
    if (!m_list_more_below)
    {
        m_list_bottom_cap_h = row / 2;
        m_list_bottom_cap_y =
            std::min(m_list_body_y + m_list_body_h - m_list_bottom_cap_h / 2, SCREEN_H - m_list_bottom_cap_h);
    }
    // Done before the arrow rows are taken off the range, so that a cursor resting on an arrow row
    // still gets a place and is drawn.
    if (m_list_cursor >= m_list_top && m_list_cursor < m_list_end)
        m_list_cursor_y = (m_list_cursor - m_list_scroll - m_list_anchor) * row + m_list_origin_y;
    // The arrows take the place of the outermost entries. In the example of 50 entries above, the
    // body shrinks to 20 to 460 and the entries drawn become 6 to 27, with 5 and 28 hidden behind
    // the arrows.
    if (m_list_more_above)
    {
        m_list_up_row_y = m_list_body_y;
        m_list_up_row_h = row;
        m_list_body_y += row;
        m_list_body_h -= row;
        m_list_top++;
    }
    if (m_list_more_below)
    {
        m_list_down_row_y = m_list_body_y + m_list_body_h - row;
        m_list_down_row_h = row;
        m_list_body_h -= row;
        m_list_end--;
    }
    return true;
}

// Returns false when the clamped entry is already under the cursor, and then neither the layout
// nor the anchor changes. The report carries the chosen position, which moving the cursor does not
// alter.
bool MWinList::ListSetCursor(int entry, char set_anchor)
{
    entry = std::clamp(entry, 0, std::max(m_list_num - 1, 0));
    if (entry == m_list_cursor)
        return false;
    m_list_cursor = entry;
    if (set_anchor)
        m_list_anchor = entry;
    ListCalcOpenListVariables();
    Report(0, m_list_pos);
    return true;
}

void MWinList::ListMoveCursor(int delta)
{
    // The cursor may go one entry beyond the drawn range on either side, onto an arrow row;
    // resting there is what makes Tick scroll. Where there is no arrow row, ListSetCursor clamps
    // it to the first or last entry.
    int target = std::min(m_list_cursor + delta, m_list_end);
    target = std::max(target, m_list_top - 1);
    ListSetCursor(target, 0);
}

void MWinList::ListClose(char accept, char callback)
{
    if (!m_list_open)
        return;
    // Cleared before anything is reported, so a callback that closes the list again returns at
    // once.
    m_list_open = 0;
    if (m_mwin)
        m_mwin->RequestRender();
    if (accept)
    {
        ListSetPos(m_list_cursor, 0);
        if (callback)
            Report(1, m_list_pos);
    }
    else if (callback && m_list_cursor != m_list_pos)
        Report(2, m_list_pos);
}

bool MWinList::ListCancel()
{
    if (!m_list_open)
        return false;
    ListClose(0, 1);
    return true;
}

// --- Frame and drawing ---

bool MWinList::Tick()
{
    if (!ListIsOpen())
        return false;
    if (eng_main_program)
        eng_main_program->EventDrivenLoopRequestFrames();
    int direction = 0;
    // After the layout has given up its outer rows, the entry before m_list_top lies under the up
    // arrow and m_list_end under the down arrow; a cursor on either one scrolls the list.
    if (m_list_more_above && m_list_top == m_list_cursor + 1)
        direction = -1;
    else if (m_list_more_below && m_list_cursor == m_list_end)
        direction = 1;
    if (!direction)
    {
        m_list_scroll_delay = 400;
        return false;
    }
    const double now = eng_main_current_time; // the frame's time
    if (now < s_last_scroll_time + m_list_scroll_delay / 1000.0)
        return false;
    // Set before the check on the opening time, so a list opened at 10.0 with its cursor on an
    // arrow row makes its first step at 10.4, not 10.1.
    s_last_scroll_time = now;
    if (now < m_list_open_time + 0.1)
        return false;
    // The wait shrinks with each step: 400, 330, 260, 190, 120, 50 and then 5 milliseconds.
    // Leaving the arrow row sets it back to 400.
    m_list_scroll_delay = m_list_scroll_delay < 75 ? 5 : m_list_scroll_delay - 70;
    // Scroll and cursor move together, so the highlight stays on the arrow row while entries pass
    // beneath it: with rows of 20, origin 100 and anchor 10, cursor 28 at scroll 0 and cursor 29
    // at scroll 1 both lie at y 460.
    m_list_scroll += direction;
    ListSetCursor(m_list_cursor + direction, 0);
    ListCalcOpenListVariables();
    return true;
}

void MWinList::Render()
{
    if (!m_on_screen || !IsRenderable())
        return;
    // The open list is drawn by RenderOpenList, which the group calls after all controls have been
    // rendered, so nothing is drawn here.
    if (m_list_open)
    {
        TurnOffCrop();
        return;
    }
    _MWinLayoutSettings *layout = GetLayoutSettings();
    MWinTextures *textures = m_mwin->GetTextures();
    if (!layout || !textures)
    {
        TurnOffCrop();
        return;
    }
    const _MWinTextureState state = GetTextureState();
    RenderBack(state);
    const _ColourRGBA *multiplier = m_multiplier_mode != 0 ? &m_multiplier : nullptr;
    // This is a reference to the member that is narrowed further down, so the arrow positions must
    // be worked out before that.
    const _Dimension &s = m_screen_area;
    const float aw = layout->list_arrow_width, ah = layout->list_arrow_height, gap = layout->list_arrow_gap;
    const float ax = s.x + s.width - aw - gap, ay = s.y + s.height / 2 - ah / 2;
    const _Dimension up = {ax, ay, aw, ah / 2}, down = {ax, ay + ah / 2, aw, ah / 2};
    textures->RenderTextureButtonInArea(textures->GetStandardTexButNum(MWIN_STD_TEX_UP_ARROW), state, &up, multiplier);
    textures->RenderTextureButtonInArea(textures->GetStandardTexButNum(MWIN_STD_TEX_DOWN_ARROW), state, &down,
                                        multiplier);
    const _Dimension saved = m_screen_area;
    // The member is narrowed so that the text keeps clear of the arrows. It has to be restored
    // afterwards, or the control would shrink with each frame.
    m_screen_area.width -= gap + aw;
    SetFontScaleForText();
    if (m_list_token_mode && m_lang_token_num >= 0)
    {
        ApplyTextColour(GetFont(), nullptr);
        m_mwin->DrawTextInArea(m_font_num, m_text_align, layout->text_margin, &m_screen_area,
                               EngLanguagesGetString(m_lang_token_num, m_list_pos), 1, m_shrink_to_fit);
    }
    else
        RenderText();
    m_screen_area = saved;
    TurnOffCrop();
}

void MWinList::RenderOpenList()
{
    if (!m_list_open || !m_shown || !m_mwin || !m_mwin->GetTextures())
        return;
    _MWinLayoutSettings *layout = GetLayoutSettings();
    if (!layout)
        return;
    MWinTextures *textures = m_mwin->GetTextures();
    int state = GetTextureState();
    // The highlight belongs to the cursor row alone; the other pieces of the open list are drawn
    // in their normal look.
    if (state == MWIN_TEXSTATE_HIGHLIGHTED)
        state = MWIN_TEXSTATE_NORMAL;
    const _ColourRGBA *multiplier = m_multiplier_mode != 0 ? &m_multiplier : nullptr;
    const float w = m_screen_area.width, row = m_screen_area.height;
    auto piece = [&](int standard, int st, float y, float h) {
        const _Dimension d = {m_list_x, y, w, h};
        textures->RenderTextureButtonInArea(textures->GetStandardTexButNum(standard), st, &d, multiplier);
    };
    if (m_list_body_y >= 0 && m_list_body_h > 0)
        piece(MWIN_STD_TEX_LIST_OPEN_MAIN, state, m_list_body_y, m_list_body_h);
    if (m_list_top_cap_y >= 0)
        piece(MWIN_STD_TEX_LIST_OPEN_TOP, state, m_list_top_cap_y, m_list_top_cap_h);
    if (m_list_bottom_cap_y >= 0)
        piece(MWIN_STD_TEX_LIST_OPEN_BOT, state, m_list_bottom_cap_y, m_list_bottom_cap_h);
    if (m_list_up_row_y >= 0)
        piece(MWIN_STD_TEX_LIST_OPEN_MAIN, state, m_list_up_row_y, m_list_up_row_h);
    if (m_list_down_row_y >= 0)
        piece(MWIN_STD_TEX_LIST_OPEN_MAIN, state, m_list_down_row_y, m_list_down_row_h);
    // The range is one entry wider on each side, to include the arrow rows. This piece is drawn
    // after the rows and before arrows and texts, which must stay visible on top of it.
    if (m_list_cursor_y >= 0 && m_list_cursor >= m_list_top - 1 && m_list_cursor < m_list_end + 1)
        piece(MWIN_STD_TEX_LIST_OPEN_SEL, state == 0 ? 1 : state, m_list_cursor_y, row);
    const float aw = layout->list_arrow_width, ah = layout->list_arrow_height;
    if (m_list_up_row_y >= 0)
    {
        const _Dimension d = {m_list_x + (w - aw) / 2, m_list_up_row_y + (row - ah) / 2, aw, ah};
        textures->RenderTextureButtonInArea(textures->GetStandardTexButNum(MWIN_STD_TEX_UP_ARROW), state, &d,
                                            multiplier);
    }
    if (m_list_down_row_y >= 0)
    {
        const _Dimension d = {m_list_x + (w - aw) / 2, m_list_down_row_y + (row - ah) / 2, aw, ah};
        textures->RenderTextureButtonInArea(textures->GetStandardTexButNum(MWIN_STD_TEX_DOWN_ARROW), state, &d,
                                            multiplier);
    }
    SetFontScaleForText();
    ApplyTextColour(GetFont(), nullptr);
    // Covers only the entries between the arrow rows. If the layout stopped for want of a row
    // height, m_list_top is still -1 from ListOpen and the loop does not run.
    for (int i = m_list_top; i >= 0 && i < m_list_end; i++)
    {
        const float centre = (i - m_list_scroll - m_list_anchor) * row + m_list_origin_y + row / 2;
        const char *text = ListGetStringAtPos(i);
        if (text)
            m_mwin->DrawTextInArea(m_font_num, m_text_align, layout->text_margin, m_list_x, centre - row / 2, w, row,
                                   text, 1, m_shrink_to_fit);
    }
}

// --- Input ---

char MWinList::HandleMouseButton(char other_button, char down, int)
{
    if (!m_ready || other_button || !down)
        return false;
    if (!m_list_open)
    {
        if (!CanPress(other_button))
            return false;
        ListOpen();
        return true;
    }
    ListCalcOpenListVariables();
    const float x = m_mwin->GetMouseX(), y = m_mwin->GetMouseY();
    const bool inside = x >= m_list_x && x <= m_list_x + m_screen_area.width && y >= m_list_body_y &&
                        y <= m_list_body_y + m_list_body_h;
    ListClose(inside ? 1 : 0, 1);
    return true;
}

char MWinList::HandleMouseMove()
{
    if (!ListIsOpen() || m_holding)
        return MWinButton::HandleMouseMove();
    const float x = m_mwin->GetMouseX(), y = m_mwin->GetMouseY();
    // Leaving the list sideways cancels it; moving above or below it does not, since the cursor is
    // clamped instead.
    if (x < m_list_x || x > m_list_x + m_screen_area.width)
    {
        ListClose(0, 1);
        return true;
    }
    const float row = m_screen_area.height;
    if (row <= 0)
        return true;
    // Finds the row by rounding down. With rows of 20, origin 100 and anchor 10, y 145 gives row 2
    // and entry 12. For y 95 floor gives -1 and entry 9, where a plain cast would give 0 and so
    // entry 10.
    const int c = static_cast<int>(std::floor((y - (row / 2 + m_list_origin_y)) / row + 0.5f)) + m_list_anchor +
                  m_list_scroll;
    if (ListSetCursor(c, 0))
        ListCalcOpenListVariables();
    return true;
}

char MWinList::HandleWheel(int delta)
{
    if (m_wheel_callback)
        return MWinButton::HandleWheel(delta);
    if (!m_ready)
        return false;
    if (m_list_open)
    {
        ListMoveCursor(-delta);
        return true;
    }
    if (!m_highlighted || !m_shown)
        return false;
    // At either end the wheel is still consumed, though nothing changes.
    if (delta == 0 || (delta < 0 && m_list_pos >= m_list_num - 1) || (delta > 0 && m_list_pos == 0))
        return true;
    if (s_stepping)
        return false;
    // One entry per event: the wheel's delta counts lines, several to a notch.
    s_stepping = 1;
    // The step runs through the open list, so the cursor rules and reports are the same as for a
    // list the user opened. The inner call takes the open branch above, and the list is closed
    // again before it can be drawn.
    ListOpen();
    HandleWheel(delta > 0 ? 1 : -1);
    ListClose(1, 1);
    s_stepping = 0;
    return true;
}

// Makes one key step on a closed list by opening it, letting HandleKeyDown move the cursor and
// accepting the result.
bool MWinList::OpenKeyOnClosed(int key)
{
    if (s_stepping)
        return false;
    s_stepping = 1;
    ListOpen();
    HandleKeyDown(key);
    ListClose(1, 1);
    s_stepping = 0;
    return true;
}

// An open list uses keys for accepting, cancelling and moving; a closed one must be highlighted,
// and passes keys it does not use to the key callback.
char MWinList::HandleKeyDown(int key)
{
    if (!m_ready || !m_shown)
        return false;
    if (!m_list_open)
    {
        if (!m_highlighted)
            return false;
        if (key == 13)
        {
            ListOpen();
            return true;
        }
        if (key == 33 || key == 34 || key == 38 || key == 40)
            return OpenKeyOnClosed(key);
        return CallKeyCallback(key, 0);
    }
    switch (key)
    {
    case 13:
        ListClose(1, 1);
        return true;
    case 27:
        ListClose(0, 1);
        return true;
    case 33:
        ListMoveCursor(-10);
        return true;
    case 34:
        ListMoveCursor(10);
        return true;
    case 38:
        ListMoveCursor(-1);
        return true;
    case 40:
        ListMoveCursor(1);
        return true;
    default:
        break;
    }
    // Type-ahead: the next entry after the cursor whose text starts with the key, wrapping.
    for (int k = 1; k < m_list_num; k++)
    {
        const int entry = (m_list_cursor + k) % m_list_num;
        const char *text = ListGetStringAtPos(entry);
        if (text && static_cast<unsigned char>(text[0]) == key)
        {
            // The anchor moves too, because the match may lie far outside the rows now laid out.
            ListSetCursor(entry, 1);
            return true;
        }
    }
    return false;
}

char MWinList::HoldsInput()
{
    return ListIsOpen();
}

// Losing the highlight cancels an open list, reporting event 2 if the cursor had moved, before the
// base class does its part.
void MWinList::LoseHighlight()
{
    ListClose(0, 1);
    MWinButton::LoseHighlight();
}
