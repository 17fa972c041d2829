/*
 * Draws an on/off box with an optional label and flips its state on a press or double click. Input
 * handlers and variable registration both go through CheckboxSet, which stores the state, copies
 * it to a bound char or int and then runs the callback dispatch. Rendering works out the box place
 * first and the label second, and for a centred label the text end measured in one render places
 * the box in the next.
 */
#include "mwin/MWinCheckbox.h"

#include "engine/core/EngDebug.h"
#include "engine/graphics/EngFont.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWinTextures.h"
#include "mwin/MWinWindow.h"

#include <algorithm>
#include <cstring>

MWinCheckbox::MWinCheckbox(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, const char *text,
                           float x, float y, float w, float h)
    : MWinButton(mwin, id, group, MWIN_BUTTON_CHECKBOX, texbut_id, text, x, y, w, h)
{
    m_ready = 1;
}

// The type tag guards the downcast; null or another kind of control gives null.
MWinCheckbox *MWinCheckbox::From(MWinButton *button)
{
    return button && button->GetType() == MWIN_BUTTON_CHECKBOX ? static_cast<MWinCheckbox *>(button) : nullptr;
}

// Values other than 0 and 1 are logged and change nothing. The bound variable is written before
// the dispatch, so a callback already sees the new value. The dispatch comes last because a
// callback may delete this control.
void MWinCheckbox::CheckboxSet(char state, char callback)
{
    if (state != 0 && state != 1)
    {
        DebugError(ENG_FUNC, "Invalid check parameter: %d", state);
        return;
    }
    m_checked = state;
    if (m_var_type == MWIN_VAR_CHAR && m_var_char)
        *m_var_char = state;
    else if (m_var_type == MWIN_VAR_INT && m_var_int)
        *m_var_int = state;
    if (callback && HasCallback())
    {
        _MWinButtonCallbackInfo info;
        FillCallbackInfo(&info);
        info.checkbox_value = state;
        CallCallback(&info);
    }
}

// The variable's current value wins over the control's state. No member may be touched after
// CheckboxSet, since its callback can delete the control.
bool MWinCheckbox::CheckboxRegisterCharVariable(char *var, char callback)
{
    RegisterCharVariable(var);
    if (var)
        CheckboxSet(*var, callback);
    return true;
}

namespace
{
// Box width, left gap and label gap; stretched windows scale them across.
void BoxMetrics(MWinButton *b, float *box_w, float *box_h, float *left_gap, float *label_gap)
{
    _MWinLayoutSettings *layout = b->GetLayoutSettings();
    *box_w = layout->checkbox_width;
    *box_h = layout->checkbox_height;
    *left_gap = layout->checkbox_side_gap;
    *label_gap = layout->checkbox_label_gap;
    // Only horizontal measures are scaled; the box height stays as the layout gives it.
    if (b->GetWindow() && b->GetWindow()->IsStretched() && eng_window_interface_scale_x != 1)
    {
        *box_w *= eng_window_interface_scale_x;
        *left_gap *= eng_window_interface_scale_x;
        *label_gap *= eng_window_interface_scale_x;
    }
}
} // namespace

_Dimension MWinCheckbox::GetBoxArea()
{
    _Dimension box = {0, 0, 0, 0};
    if (!GetLayoutSettings())
        return box;
    float bw, bh, left_gap, label_gap;
    BoxMetrics(this, &bw, &bh, &left_gap, &label_gap);
    const _Dimension &s = m_screen_area;
    box.y = s.y + (s.height - bh) / 2;
    box.height = bh;
    box.width = bw;
    if (!HasText())
    {
        box.x = s.x + (s.width - bw) / 2;
        return box;
    }
    const float left = s.x + left_gap, right = s.x + s.width - bw - left_gap;
    // For a centred label, a text end of 0 counts as not measured yet and gives a zero width,
    // which Render skips. Otherwise the box follows the text within the side gaps: with x 100,
    // width 200, box 20 and gaps 5, a text end of 230 puts it at 235, while 290 is held at 275.
    if (m_text_align == MWIN_ALIGN_LEFT)
        box.x = left;
    else if (m_text_align == MWIN_ALIGN_RIGHT)
        box.x = right;
    else if (m_check_text_end == 0)
        box.width = 0;
    else
        box.x = std::max(std::min(m_check_text_end + label_gap, right), left);
    return box;
}

void MWinCheckbox::Render()
{
    if (!m_on_screen || !IsRenderable() || !GetLayoutSettings() || !m_mwin->GetTextures())
        return;
    const _MWinTextureState state = GetTextureState();
    RenderBack(state);
    MWinTextures *textures = m_mwin->GetTextures();
    const _Dimension box = GetBoxArea();
    if (box.width > 0)
        textures->RenderTextureButtonInArea(
            textures->GetStandardTexButNum(m_checked ? MWIN_STD_TEX_CHECK_BUTTON : MWIN_STD_TEX_UNCHECK_BUTTON), state, &box,
            m_multiplier_mode != 0 ? &m_multiplier : nullptr);
    if (HasText())
    {
        float bw, bh, left_gap, label_gap;
        BoxMetrics(this, &bw, &bh, &left_gap, &label_gap);
        const float room = left_gap + bw + label_gap;
        // RenderText works from m_screen_area, so it is narrowed for the label and must be put
        // back afterwards.
        const _Dimension saved = m_screen_area;
        if (m_text_align == MWIN_ALIGN_LEFT)
        {
            m_screen_area.x += room;
            m_screen_area.width -= room;
        }
        else if (m_text_align == MWIN_ALIGN_RIGHT)
            m_screen_area.width -= room;
        else
        {
            // Taking the room from both sides keeps the label centred in the control.
            m_screen_area.x += room;
            m_screen_area.width -= 2 * room;
        }
        SetFontScaleForText();
        RenderText();
        if (m_text_align == MWIN_ALIGN_CENTRE)
        {
            EngFont *font = GetFont();
            const char *longer = GetTextP();
            // The longer text is chosen by byte count, not by drawn width.
            if (HasText2() && strlen(GetTextP2()) > strlen(longer))
                longer = GetTextP2();
            if (font && longer)
            {
                const float width = font->GetStringWidth(longer);
                m_check_text_end = m_screen_area.x + (m_screen_area.width + width) / 2;
            }
        }
        m_screen_area = saved;
    }
    TurnOffCrop();
}

char MWinCheckbox::HandleMouseButton(char other_button, char down, int)
{
    if (!CanPress(other_button))
        return false;
    // The release is consumed without a second toggle.
    if (!down)
        return true;
    CheckboxSet(1 - m_checked, 1);
    return true;
}

char MWinCheckbox::HandleDoubleClick(char other_button)
{
    if (!m_ready || !m_highlighted || !m_shown || !m_enabled || other_button)
        return false;
    CheckboxSet(1 - m_checked, 1);
    return true;
}
