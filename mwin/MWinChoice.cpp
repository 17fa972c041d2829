/*
 * Splits one control into equal side-by-side segments, draws them and lets the mouse or the keys
 * move the selection. Entry text comes from an array, a callback or a language token; the three
 * setters check their input and hand over to TakeEntries, and ChoiceGetString later reads
 * whichever source is in force. Press and key handling both end in ChoiceSetSel, which stores the
 * index, copies it to the bound variable and decides whether to call back. Entries have to be set
 * before a variable is registered, because the variable's value is checked against the current
 * entry count.
 */
#include "mwin/MWinChoice.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "engine/graphics/EngFont.h"
#include "mwin/MWinTextures.h"

MWinChoice::MWinChoice(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, const char *text,
                       float x, float y, float w, float h)
    : MWinButton(mwin, id, group, MWIN_BUTTON_CHOICE, texbut_id, text, x, y, w, h)
{
}

MWinChoice *MWinChoice::From(MWinButton *button)
{
    return button && button->GetType() == MWIN_BUTTON_CHOICE ? static_cast<MWinChoice *>(button) : nullptr;
}

bool MWinChoice::ChoiceSetStrings(int n, const char **strings)
{
    if (n <= 0)
    {
        DebugError(ENG_FUNC, "invalid num %d (ID: %s)", n, m_id);
        return false;
    }
    if (!strings)
    {
        DebugError(ENG_FUNC, "Null strings (ID: %s)", m_id);
        return false;
    }
    TakeEntries(n, strings, nullptr, 0);
    return true;
}

// Replaces the whole source at once, so at most one of array, callback and token stays in force.
// The selection goes back to 0 directly, not through ChoiceSetSel, so neither the bound variable
// nor the callback hears of it. The array is kept by pointer, so it must outlive its use here.
void MWinChoice::TakeEntries(int n, const char **strings, MWinEntryTextCB cb, const char *token)
{
    m_choice_strings = strings;
    m_choice_strings_cb = cb;
    m_choice_sel = 0;
    m_choice_num = n;
    m_choice_token_mode = token != nullptr;
    if (token)
        SetLanguageToken(token);
    else
        ClearBinding();
    // HandleKeyDown ignores keys until this is set.
    m_ready = 1;
}

bool MWinCheckEntriesAndToken(const char *function, const char *id, int n, const char *token)
{
    if (n <= 0)
    {
        DebugError(function, "invalid num %d (ID: %s)", n, id);
        return false;
    }
    if (!token || !token[0])
    {
        DebugError(function, "Null token (ID: %s)", id);
        return false;
    }
    return true;
}

bool MWinChoice::ChoiceSetStringsCallback(int n, MWinEntryTextCB cb, void *context)
{
    // A null context keeps the earlier one. The new one is stored before the checks, so it stays
    // even when the call is refused.
    if (context)
        m_context = context;
    if (n <= 0)
    {
        DebugError(ENG_FUNC, "invalid num entries %d (ID: %s)", n, m_id);
        return false;
    }
    if (!cb)
    {
        DebugError(ENG_FUNC, "Null callback entry (ID: %s)", m_id);
        return false;
    }
    TakeEntries(n, nullptr, cb, nullptr);
    return true;
}

bool MWinChoice::ChoiceSetStringsLanguageToken(int n, const char *token)
{
    if (!MWinCheckEntriesAndToken(ENG_FUNC, m_id, n, token))
        return false;
    TakeEntries(n, nullptr, nullptr, token);
    return true;
}

// Gives null for an index outside the list, for a token number below 0 and when no source is set;
// Render then leaves that segment without text.
const char *MWinChoice::ChoiceGetString(int entry)
{
    if (entry < 0 || entry >= m_choice_num)
        return nullptr;
    if (m_choice_strings_cb)
        return m_choice_strings_cb(entry, this, m_context);
    if (m_choice_strings)
        return m_choice_strings[entry];
    if (m_choice_token_mode && m_lang_token_num >= 0)
        return EngLanguagesGetString(m_lang_token_num, entry);
    return nullptr;
}

bool MWinChoice::ChoiceSetSel(int sel, char mode)
{
    // -1 means nothing selected, so three entries accept -1 to 2 and an empty list accepts only
    // -1. A refused value changes neither the selection nor the variable.
    if (sel < -1 || sel >= m_choice_num)
    {
        DebugError(ENG_FUNC, "invalid sel : %d (m_id: %s, entries = %d)", sel, m_id, m_choice_num);
        return false;
    }
    const int previous = m_choice_sel;
    m_choice_sel = sel;
    if (m_var_type == MWIN_VAR_CHAR && m_var_char)
        *m_var_char = static_cast<char>(sel);
    else if (m_var_type == MWIN_VAR_INT && m_var_int)
        *m_var_int = sel;
    else if (m_var_type == MWIN_VAR_INT16 && m_var_int16)
        *m_var_int16 = static_cast<short>(sel);
    // The variable is already written here, so mode only governs the callback.
    if (mode == 0 || (mode == 2 && sel == previous) || !HasCallback())
        return true;
    _MWinButtonCallbackInfo info;
    FillCallbackInfo(&info);
    info.choice_sel = sel;
    info.choice_event = 0;
    CallCallback(&info);
    return true;
}

// The variable's present value becomes the selection. A value outside the list is reported and
// leaves the selection alone, and the result is still true.
bool MWinChoice::ChoiceRegisterCharVariable(char *var, char mode)
{
    RegisterCharVariable(var);
    if (var)
        ChoiceSetSel(*var, mode);
    return true;
}

bool MWinChoice::ChoiceRegisterIntVariable(int *var, char mode)
{
    RegisterIntVariable(var, 1);
    if (var)
        ChoiceSetSel(*var, mode);
    return true;
}

// With left edge 100, width 300 and three entries a segment is 100 wide, so a pointer at 250 lies
// in 200 to 300 and gives 1. Outside the control clamp picks the nearer end entry; without it the
// result is -1.
int MWinChoice::ChoiceGetItemFromMousePos(char clamp)
{
    if (m_choice_num <= 0)
    {
        if (clamp)
            DebugError(ENG_FUNC, "Empty Choice List (ID =  %s)", m_id);
        return -1;
    }
    const float x = m_mwin ? m_mwin->GetMouseX() : 0;
    const float left = m_screen_area.x, right = m_screen_area.x + m_screen_area.width;
    if (x < left)
        return clamp ? 0 : -1;
    if (x >= right)
        return clamp ? m_choice_num - 1 : -1;
    const float segment = m_screen_area.width / m_choice_num;
    float start = left;
    for (int i = 0; i < m_choice_num; i++, start += segment)
        if (x >= start && x < start + segment)
            return i;
    // Adding up float widths can end slightly short of the right edge, so a pointer just inside it
    // may match no segment; clamp then gives the last entry.
    return clamp ? m_choice_num - 1 : -1;
}

void MWinChoice::Render()
{
    if (!m_on_screen || !IsRenderable() || !m_mwin->GetTextures())
        return;
    _MWinLayoutSettings *layout = GetLayoutSettings();
    MWinTextures *textures = m_mwin->GetTextures();
    const _ColourRGBA *multiplier = m_multiplier_mode != 0 ? &m_multiplier : nullptr;
    const _Dimension &s = m_screen_area;
    if (m_choice_num <= 0)
    {
        RenderBack(GetTextureState());
        TurnOffCrop();
        return;
    }
    const float segment = m_choice_num > 1 ? s.width / m_choice_num : s.width;
    const char highlight = m_mwin->GetSettingsP()->m_choice_highlight;
    for (int i = 0; i < m_choice_num; i++)
    {
        int state = MWIN_TEXSTATE_NORMAL;
        // Disabled wins over selected, and selected over highlighted. The highlight belongs to the
        // control as a whole, so it lights all unselected segments, not just the one under the
        // pointer.
        if (!m_enabled)
            state = MWIN_TEXSTATE_DISABLED;
        else if (i == m_choice_sel)
            state = MWIN_TEXSTATE_PRESSED;
        else if (m_highlighted && highlight == 1)
            state = MWIN_TEXSTATE_HIGHLIGHTED;
        _Dimension piece = {s.x + i * segment, s.y, segment, s.height};
        textures->RenderTextureButtonInArea(m_texbut_num, state, &piece, multiplier);
    }
    EngFont *font = m_mwin->GetFontFromNum(m_font_num);
    if (!font || !layout)
    {
        TurnOffCrop();
        return;
    }
    SetFontScaleForText();
    for (int i = 0; i < m_choice_num; i++)
    {
        const char *text = ChoiceGetString(i);
        if (!text)
            continue;
        _ColourRGBA c = m_text_colour;
        // Text is tinted in modes 1 and 2 only, while the segment textures above take the
        // multiplier in any mode but 0.
        if (m_multiplier_mode == 1 || m_multiplier_mode == 2)
        {
            c.r *= m_multiplier.r;
            c.g *= m_multiplier.g;
            c.b *= m_multiplier.b;
            c.a *= m_multiplier.a;
        }
        // A disabled control keeps its selected entry at full alpha and halves the others, 0.8
        // becoming 0.4, so the choice can still be read.
        if (!m_enabled && i != m_choice_sel)
            c.a *= 0.5f;
        font->SetColour(c.r, c.g, c.b, c.a);
        m_mwin->DrawTextInArea(m_font_num, MWIN_ALIGN_CENTRE, layout->choice_text_margin, s.x + i * segment, s.y,
                               segment, s.height, text, 1, m_shrink_to_fit);
    }
    TurnOffCrop();
}

char MWinChoice::HandleMouseButton(char other_button, char down, int)
{
    if (!CanPress(other_button))
        return false;
    if (!down)
        return false;
    // Clamping means -1 comes back only for an empty list.
    const int entry = ChoiceGetItemFromMousePos(1);
    if (entry >= 0)
        ChoiceSetSel(entry, 2);
    return true;
}

char MWinChoice::HandleKeyDown(int key)
{
    if (!m_ready || !m_highlighted || !m_shown || m_choice_num <= 0)
        return false;
    // From -1 each of these keys leads to entry 0. At the last of three entries 13 goes from 2 to
    // 0, while 39 and 40 stay at 2.
    int sel = m_choice_sel;
    switch (key)
    {
    case 13:
        sel = sel + 1 >= m_choice_num ? 0 : sel + 1;
        break;
    case 37:
    case 38:
        sel = sel > 0 ? sel - 1 : 0;
        break;
    case 39:
    case 40:
        sel = sel < m_choice_num - 1 ? sel + 1 : m_choice_num - 1;
        break;
    default:
        return CallKeyCallback(key, 0);
    }
    // Mode 2 keeps a step against either end from calling back, though the key still counts as
    // handled.
    ChoiceSetSel(sel, 2);
    return true;
}
