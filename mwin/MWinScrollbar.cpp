/*
 * Keeps one value within a range and turns dragging, track presses, wheel and key steps into
 * changes of it, for a horizontal and a vertical bar that share nearly all the code. Input becomes
 * a new value in PageStep, SmallStep or ValueFromPointer and then goes through SetPosDouble, which
 * stores it, refreshes the text and bound variable and calls back. Drawing goes the other way,
 * from the stored value to a thumb place. The range has to be set first: until then mouse, wheel
 * and key input is ignored, and setting it later moves the value back to the minimum.
 */
#include "mwin/MWinScrollbar.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMath.h"
#include "engine/pc/EngWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// e - 1 makes the logarithmic curve meet both ends of the track: ln(1 + 0) = 0 and ln(1 + (e - 1))
// = 1.
const double E_MINUS_1 = 1.718281828459045;

// The same numbers as the Windows virtual-key codes, since HandleKeyDown compares them with the
// raw key.
enum
{
    KEY_PAGE_UP = 0x21,
    KEY_PAGE_DOWN = 0x22,
    KEY_LEFT = 0x25,
    KEY_UP = 0x26,
    KEY_RIGHT = 0x27,
    KEY_DOWN = 0x28,
};
} // namespace

MWinScrollbar::MWinScrollbar(MWin *mwin, const char *id, MWinGroup *group, _MWinButtonType type,
                             const char *texbut_id, const char *text, float x, float y, float w, float h)
    : MWinButton(mwin, id, group, type, texbut_id, text, x, y, w, h)
{
    // Stays 0 until SetRangeDouble accepts a range; the input handlers turn everything away before
    // that.
    m_ready = 0;
}

MWinHorzScrollbar::MWinHorzScrollbar(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id,
                                     const char *text, float x, float y, float w, float h)
    : MWinScrollbar(mwin, id, group, kType, texbut_id, text, x, y, w, h)
{
}

MWinVertScrollbar::MWinVertScrollbar(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id,
                                     const char *text, float x, float y, float w, float h)
    : MWinScrollbar(mwin, id, group, kType, texbut_id, text, x, y, w, h)
{
}

// --- Range and value ---

void MWinScrollbar::SetRangeDouble(double min, double max, double page, double small)
{
    // A reversed range is refused and the earlier one stays in force. Equal ends are accepted, and
    // GetThumbStart handles them separately.
    if (min > max)
        return;
    m_min = min;
    m_max = max;
    // A page or small step of 0 or less gets a default from the range: 0..50 gives a page of 5 and
    // a small step of 0.5.
    m_page = page > 0 ? page : (max - min) / 10;
    m_small = small > 0 ? small : (max - min) / 100;
    // Set directly, so there is no callback and neither the value text nor a bound variable
    // follows. After a range change on a bound bar, UpdateFromVariable brings the variable's value
    // back.
    m_position = min;
    m_ready = 1;
}

void MWinScrollbar::SetRange(float min, float max, float page, float small)
{
    SetRangeDouble(min, max, page, small);
}

void MWinScrollbar::SetRangeInt(int min, int max, int page, int small)
{
    SetRangeDouble(min, max, page, small);
}

double MWinScrollbar::GetPosDouble() const
{
    if (m_type != MWIN_BUTTON_HORZ_SCROLLBAR && m_type != MWIN_BUTTON_VERT_SCROLLBAR)
        return -1;
    return m_position;
}

// Rounds to the step by scaling to whole numbers and back: with a snap of 0.01, 3.14159 becomes
// 314.159, then 314, then 3.14. The snap is compared exactly with float constants, so only the
// listed steps work; 10 and 0.0001 are for the horizontal bar alone.
double MWinScrollbar::ApplySnap(double value)
{
    if (m_snap <= 0)
        return value;
    if (m_snap == 1.0f)
        return EngMathRoundDouble(value);
    if (m_snap == 10.0f && !Vertical())
        return EngMathRoundDouble(value / 10) * 10.0;
    const float snaps[] = {0.1f, 0.01f, 0.001f, 0.0001f};
    const double scales[] = {10, 100, 1000, 10000};
    const int count = Vertical() ? 3 : 4;
    for (int i = 0; i < count; i++)
        if (m_snap == snaps[i])
            return EngMathRoundDouble(value * scales[i]) / scales[i];
    DebugError(ENG_FUNC, "Unsupported snap value %f", m_snap);
    // Turns snapping off, so a bad step is reported once and not at every change of value.
    m_snap = 0;
    return value;
}

void MWinScrollbar::SetValueText(char mode, int label_len, float multiplier, char brackets)
{
    m_value_text_mode = mode;
    const int text_len = HasText() ? static_cast<int>(strlen(GetTextP())) : 0;
    // The label cannot be longer than the text it is cut from.
    m_label_len = std::clamp(label_len, 0, text_len);
    m_text_mult = multiplier;
    m_brackets = Vertical() ? 1 : brackets;
    RebuildValueText();
}

// Rewrites the text as label plus value. The label is the start of the current text and is written
// back first, so repeated calls replace the old value and do not pile up. With the text 'Volume',
// label length 6, mode 3, multiplier 1 and brackets, position 5 gives 'Volume [5.00]'.
void MWinScrollbar::RebuildValueText()
{
    if (!m_value_text_mode)
        return;
    const char *text = HasText() ? GetTextP() : "";
    const int label = std::min(m_label_len, static_cast<int>(strlen(text)));
    std::vector<char> buffer(strlen(text) + 32);
    const int decimals_by_mode[] = {0, 0, 1, 2, 3, 4};
    int decimals = 0;
    // Modes 2 to 5 give one to four decimals, the vertical bar stopping at mode 4; other modes
    // show none.
    if (m_value_text_mode >= 2 && m_value_text_mode <= (Vertical() ? 4 : 5))
        decimals = decimals_by_mode[static_cast<int>(m_value_text_mode)];
    const bool integer = m_value_text_mode == 100 && !Vertical();
    const bool brackets = label > 0 && (m_brackets || Vertical());
    const double value =
        Vertical() ? static_cast<double>(static_cast<float>(m_position) * m_text_mult) : m_position * m_text_mult;
    int n = snprintf(buffer.data(), buffer.size(), "%.*s%s%s", label, text, label > 0 ? " " : "",
                     brackets ? "[" : "");
    const size_t used = static_cast<size_t>(std::max(n, 0));
    if (used < buffer.size())
    {
        // Mode 100 shows the position itself, cut to a whole number and without the multiplier.
        if (integer)
            n = snprintf(buffer.data() + used, buffer.size() - used, "%d%s", static_cast<int>(m_position),
                         brackets ? "]" : "");
        else
            n = snprintf(buffer.data() + used, buffer.size() - used, "%.*f%s", decimals, value,
                         brackets ? "]" : "");
        if (n < 0 || used + static_cast<size_t>(n) >= buffer.size())
            DebugError(ENG_FUNC, "Value text of [%s] cut short", m_id);
    }
    SetText(buffer.data());
}

void MWinScrollbar::SetPosDouble(double value, char dragging, char force, char callback)
{
    if (m_type != MWIN_BUTTON_HORZ_SCROLLBAR && m_type != MWIN_BUTTON_VERT_SCROLLBAR)
    {
        DebugError(ENG_FUNC, "Not a scrollbar [%s]", m_id);
        return;
    }
    value = std::clamp(value, m_min, m_max);
    // An unchanged value skips the text and the variable but still calls back when asked. EndDrag
    // relies on this for its closing report. The test comes before snapping, so a value that
    // merely snaps to the current one takes the full path below.
    if (!force && value == m_position)
    {
        if (callback && HasCallback())
        {
            _MWinButtonCallbackInfo info;
            FillCallbackInfo(&info);
            info.scroll_value = m_position;
            info.scroll_dragging = dragging;
            CallCallback(&info);
        }
        return;
    }
    m_position = ApplySnap(value);
    RebuildValueText();
    // The text and the variable are up to date before the callback runs, so it can read either.
    if (m_var_type == MWIN_VAR_CHAR && m_var_char)
        *m_var_char = static_cast<char>(std::clamp(EngMathRoundDouble(m_position), -127, 127));
    else if (m_var_type == MWIN_VAR_FLOAT && m_var_float)
        *m_var_float = static_cast<float>(m_var_float_mult > 0 ? m_position / m_var_float_mult : m_position);
    // Tells EndDrag that the drag moved the value and owes a final report.
    if (dragging)
        m_drag_changed = 1;
    if (callback && HasCallback())
    {
        _MWinButtonCallbackInfo info;
        FillCallbackInfo(&info);
        info.scroll_value = m_position;
        info.scroll_dragging = dragging;
        CallCallback(&info); // may delete this control: nothing of it is touched afterwards
    }
}

// Affects only how the thumb's place relates to the value, in GetThumbStart and ValueFromPointer.
// Page and small steps stay linear.
void MWinHorzScrollbar::UseLogScale(char on, float factor)
{
    m_log_scale = on;
    m_log_factor = factor;
    if (factor != 1)
        DebugErrorCode(ENG_FUNC, 'NIMP');
}

// --- Bound variables ---

bool MWinHorzScrollbar::RegisterCharVariable(char *var, char callback)
{
    if (m_type != MWIN_BUTTON_HORZ_SCROLLBAR)
        return false;
    MWinButton::RegisterCharVariable(var);
    // The bar takes over the variable's value, clamped to the range in force, so the range belongs
    // before the binding. The cast keeps negative values negative where plain char is unsigned.
    if (var)
        SetPosInt(static_cast<signed char>(*var), callback);
    return true;
}

bool MWinScrollbar::RegisterFloatVariable(float *var, float mult, char callback)
{
    const bool ok = MWinButton::RegisterFloatVariable(var, mult);
    if (ok && var && (m_type == MWIN_BUTTON_HORZ_SCROLLBAR || m_type == MWIN_BUTTON_VERT_SCROLLBAR))
        SetPos(*var * mult, callback);
    return ok;
}

// For when the program has changed the bound variable itself; the bar does not watch it.
void MWinScrollbar::UpdateFromVariable(char callback)
{
    if (m_var_type == MWIN_VAR_CHAR && m_var_char && m_type == MWIN_BUTTON_HORZ_SCROLLBAR)
        SetPosInt(static_cast<signed char>(*m_var_char), callback);
    else if (m_var_type == MWIN_VAR_FLOAT && m_var_float)
        SetPos(*m_var_float * m_var_float_mult, callback);
}

// --- Geometry ---

float MWinScrollbar::GetThumbLength()
{
    _MWinLayoutSettings *layout = m_mwin ? GetLayoutSettings() : nullptr;
    if (!layout)
        return 0;
    const bool stretched = m_window && m_window->IsStretched();
    if (Vertical())
        return layout->vscroll_thumb_length;
    return layout->hscroll_thumb_length * (stretched ? eng_window_interface_scale_x : 1.0f);
}

float MWinScrollbar::TrackInset()
{
    _MWinLayoutSettings *layout = m_mwin ? GetLayoutSettings() : nullptr;
    if (!layout)
        return 0;
    return Vertical() ? layout->vscroll_track_inset : layout->hscroll_track_inset;
}

// The thumb travels the bar's length less its own length and both insets. A bar at 100, 200 long,
// with inset 10 and thumb 20 has a travel of 160; value 50 of 0..100 puts the thumb at 110 + 80 =
// 190.
float MWinScrollbar::GetThumbStart()
{
    const float start = Vertical() ? m_screen_area.y : m_screen_area.x;
    const float size = Vertical() ? m_screen_area.height : m_screen_area.width;
    const float inset = TrackInset();
    const float track = size - GetThumbLength() - 2 * inset;
    const float origin = start + inset;
    if (m_max == m_min)
        return origin;
    double g = (m_position - m_min) / (m_max - m_min);
    if (m_log_scale && !Vertical())
    {
        const double f = std::clamp(g, 0.0, 1.0);
        // Gives low values more of the track: halfway through the range, ln(1 + 0.859) = 0.62, so
        // the thumb stands at 62% of its travel.
        g = f > 0 ? std::log(1 + E_MINUS_1 * f) : 0;
    }
    return origin + static_cast<float>(g) * track;
}

// The inverse of GetThumbStart. Half the thumb is subtracted because p marks its centre: in the
// example there, p = 200 gives 200 - 10 - 110 = 80, and 80 * 100 / 160 = 50.
double MWinScrollbar::ValueFromPointer(float p)
{
    const float start = Vertical() ? m_screen_area.y : m_screen_area.x;
    const float size = Vertical() ? m_screen_area.height : m_screen_area.width;
    const float thumb = GetThumbLength();
    const float inset = TrackInset();
    const float track = size - thumb - 2 * inset;
    if (track == 0)
        return 0;
    double v = m_min + (p - thumb / 2 - (start + inset)) * (m_max - m_min) / track;
    v = std::clamp(v, m_min, m_max);
    if (m_log_scale && !Vertical() && m_max > m_min)
    {
        const double f = std::clamp((v - m_min) / (m_max - m_min), 0.0, 1.0);
        // Undoes the logarithm: 0.62 of the travel gives (1.859 - 1) / 1.718 = 0.5 of the range.
        v = m_min + (m_max - m_min) * (std::exp(f) - 1) / E_MINUS_1;
    }
    return v;
}

float MWinScrollbar::Pointer()
{
    if (!m_mwin)
        return 0;
    return Vertical() ? m_mwin->GetMouseY() : m_mwin->GetMouseX();
}

// --- Drawing ---

void MWinScrollbar::RenderContents()
{
    _MWinLayoutSettings *layout = m_mwin ? GetLayoutSettings() : nullptr;
    if (!layout || !m_mwin->GetTextures())
        return;
    // Back, thumb and text are drawn in this order, so the text lies over the thumb.
    RenderBack(GetTextureState());
    const bool stretched = m_window && m_window->IsStretched();
    _Dimension thumb;
    const float length = GetThumbLength();
    if (Vertical())
    {
        const float thickness = layout->vscroll_thumb_thickness * eng_window_interface_scale_x;
        thumb = {m_screen_area.x + (m_screen_area.width - thickness) / 2, GetThumbStart(), thickness, length};
    }
    else
    {
        const float thickness = layout->hscroll_thumb_thickness * (stretched ? eng_window_interface_scale_y : 1.0f);
        thumb = {GetThumbStart(), m_screen_area.y + (m_screen_area.height - thickness) / 2, length, thickness};
    }
    MWinTextures *textures = m_mwin->GetTextures();
    const int piece = Vertical() ? MWIN_STD_TEX_VSCROLL_BUTTON : MWIN_STD_TEX_SCROLL_BUTTON;
    // A slider that carries its label inside the track draws its knob faint, so that the
    // letters drawn over it stay readable wherever the knob stands.
    _ColourRGBA faint = m_multiplier_mode != 0 ? m_multiplier : _ColourRGBA{1, 1, 1, 1};
    // A text that begins with a space does not count as a label, and the knob keeps its full
    // strength.
    const bool labelled = !Vertical() && HasText() && GetTextP()[0] && GetTextP()[0] != ' ';
    faint.a *= 0.4f;
    textures->RenderTextureButtonInArea(textures->GetStandardTexButNum(piece), 0, &thumb,
                                        labelled ? &faint : m_multiplier_mode != 0 ? &m_multiplier : nullptr);
    SetFontScaleForText();
    RenderText();
}

void MWinScrollbar::Render()
{
    if (!m_on_screen || !IsRenderable())
        return;
    RenderContents();
    TurnOffCrop();
}

// --- Input ---

void MWinScrollbar::EndDrag()
{
    m_holding = 0;
    m_pressed = 0;
    if (m_drag_changed)
    {
        // Cleared before the callback, so ending the drag again from there sends no second report.
        // The value is unchanged; the call only reports it with scroll_dragging 0.
        m_drag_changed = 0;
        SetPosDouble(m_position, 0, 0, 1);
    }
}

void MWinScrollbar::PageStep(int direction)
{
    // A page that would overshoot stops at the end of the range: 95 plus 10 in 0..100 gives 100.
    SetPosDouble(std::clamp(m_position + (direction > 0 ? m_page : -m_page), m_min, m_max), 0, 0, 1);
}

// Unlike a page, a small step that would leave the range is not taken at all: with a step of 30 in
// 0..100, 90 stays 90.
void MWinScrollbar::SmallStep(char up)
{
    double v = m_position;
    if (up && m_position <= m_max - m_small)
        v = m_position + m_small;
    else if (!up && m_position >= m_min + m_small)
        v = m_position - m_small;
    if (v != m_position)
        SetPosDouble(v, 0, 0, 1);
}

char MWinScrollbar::HandleMouseButton(char other_button, char down, int)
{
    if (other_button)
        return false;
    m_pressed = 0;
    if (!m_ready)
        return false;
    if (!m_enabled || !m_shown || !m_highlighted)
    {
        m_holding = 0;
        return false;
    }
    if (!down)
    {
        // Read first, because EndDrag clears m_holding and its callback may delete the control.
        const bool was_dragging = m_holding;
        EndDrag();
        return was_dragging;
    }
    m_pressed = 1;
    const float p = Pointer();
    const float start = Vertical() ? m_screen_area.y : m_screen_area.x;
    const float size = Vertical() ? m_screen_area.height : m_screen_area.width;
    if (p < start || p >= start + size)
        return false;
    const float left = GetThumbStart();
    const float thumb = GetThumbLength();
    if (p >= left && p < left + thumb)
    {
        m_holding = 1;
        // Remembers how far from the thumb's centre it was gripped, so the thumb does not jump to
        // the pointer. Pressed at 205 on a thumb at 190..210, the anchor is 5, and HandleMouseMove
        // subtracts it.
        m_hold_anchor[0] = p - left - thumb / 2;
        return true;
    }
    const double v = ValueFromPointer(p);
    // Catches the 0 that ValueFromPointer returns for a bar without travel, when 0 is outside the
    // range.
    if (v < m_min || v > m_max)
        return false;
    PageStep(v > m_position ? 1 : -1);
    return true;
}

char MWinScrollbar::HandleDoubleClick(char other_button)
{
    if (!m_ready || !m_enabled || !m_shown || !m_highlighted || other_button)
        return false;
    // The second click of a quick pair counts as another press, so fast clicking on the track
    // pages each time.
    return HandleMouseButton(0, 1, 0);
}

void MWinScrollbar::ClearPressed()
{
    EndDrag();
}

char MWinScrollbar::HandleMouseMove()
{
    if (!m_ready || !m_shown || !m_holding)
        return false;
    if (eng_main_window)
    {
        // A button released outside the window ends the drag here; the flag is reset so that it
        // does not cut off the next one.
        char *released_outside = eng_main_window->GetButtonReleasedOutsideFlag();
        if (*released_outside)
        {
            *released_outside = 0;
            ClearPressed();
            return false;
        }
    }
    SetPosDouble(ValueFromPointer(Pointer() - m_hold_anchor[0]), 1, 0, 1);
    if (Vertical() && m_mwin)
        m_mwin->RequestRender();
    return true;
}

char MWinScrollbar::HandleWheel(int delta)
{
    if (!m_ready || !m_highlighted || !m_shown)
        return false;
    // A negative delta raises the value: -3 with a small step of 1 takes 50 to 53, with a callback
    // for each step.
    for (int i = 0; i < std::abs(delta); i++)
        SmallStep(delta < 0);
    return true;
}

char MWinScrollbar::HandleKeyDown(int key)
{
    if (!m_ready || !m_highlighted || !m_shown)
        return false;
    // Arrows along the bar's axis make small steps and those across it make page steps.
    const int page_back = Vertical() ? KEY_LEFT : KEY_UP;
    const int page_forward = Vertical() ? KEY_RIGHT : KEY_DOWN;
    const int small_back = Vertical() ? KEY_UP : KEY_LEFT;
    const int small_forward = Vertical() ? KEY_DOWN : KEY_RIGHT;
    if (key == KEY_PAGE_UP || key == page_back)
        PageStep(-1);
    else if (key == KEY_PAGE_DOWN || key == page_forward)
        PageStep(1);
    else if (key == small_back)
        SmallStep(0);
    else if (key == small_forward)
        SmallStep(1);
    else
        return CallKeyCallback(key, 0);
    return true;
}

char MWinScrollbar::HoldsInput()
{
    return m_ready && m_highlighted && m_holding;
}

void MWinScrollbar::LoseHighlight()
{
    // A drag cannot outlive the highlight, so its final report goes out before the base class
    // handles the loss.
    EndDrag();
    MWinButton::LoseHighlight();
}
