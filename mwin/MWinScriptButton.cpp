/*
 * Shows a long text with inline style tags, wrapped and scrolled by an owned vertical scrollbar.
 * SetScriptText keeps the caller's buffer, ParseText cuts it into paragraphs held as offsets,
 * CalcLinesInPars gives each its line count and first line, and UpdateScrollbar sizes the bar from
 * the totals, in that order. The bar and the drawing share m_scroll, which counts lines, not
 * pixels. Measuring and drawing briefly write a terminator into the buffer, so it must be writable
 * and outlive its use here. Mouse, wheel and key input is passed on to the bar.
 */
#include "mwin/MWinScriptButton.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMenuBar.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngFont.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Shared by all script buttons and capped at five in RenderTexts, since a paragraph that fails to
// draw would otherwise be reported on each frame.
int s_multiline_reports = 0;

// The tag at text[k] (which must leave room for three characters): its digit and alignment.
bool TagAt(const char *text, int len, int k, int *digit, int *align)
{
    // A tag needs k, k + 1 and k + 2 inside the text: with len 5 the last possible k is 2.
    if (k < 0 || k >= len - 2)
        return false;
    const char a = text[k], d = text[k + 1], b = text[k + 2];
    if ((a != '<' && a != '>') || d < '0' || d > '5' || (b != '<' && b != '>'))
        return false;
    if (digit)
        *digit = d - '0';
    // The two brackets give the alignment: "<1<" is 0 (left), "<1>" is 1 (centre), ">1>" is 2
    // (right). The remaining form ">1<" gives -1, for which RenderTexts uses the button's own
    // alignment.
    if (align)
        *align = a == '<' ? (b == '<' ? 0 : 1) : (b == '>' ? 2 : -1);
    return true;
}
} // namespace

MWinScriptButton::MWinScriptButton(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, float x,
                                   float y, float w, float h)
    : MWinButton(mwin, id, group, MWIN_BUTTON_SCRIPT, texbut_id, "", x, y, w, h)
{
    m_ready = 0;
    // Styles start as opaque white; a scale of 0 is drawn as 1.
    for (_MWinScriptStyle &s : m_styles)
        s = {1, 1, 1, 1, 0};
    _MWinLayoutSettings *layout = GetLayoutSettings();
    // Without textures or layout settings m_scrollbar stays null, which is why the other methods
    // test it before use.
    if (mwin && mwin->GetTextures() && layout)
    {
        const float bar = ScrollbarWidth(layout);
        m_scrollbar = new MWinVertScrollbar(mwin, "Script_VS", group, MWIN_TEXBUT_DEFAULT, "", x + w - bar, y, bar, h);
        m_scrollbar->SetOwnerControl(this);
        m_scrollbar->SetRangeInt(0, 1, 0, 0);
        m_scrollbar->SetPosInt(0, 0);
    }
}

MWinScriptButton::~MWinScriptButton()
{
    delete m_scrollbar;
    m_scrollbar = nullptr;
    // The array comes from calloc in ParseText, hence free. The script text belongs to the caller
    // and is merely forgotten.
    free(m_paragraphs);
    m_paragraphs = nullptr;
    m_num_paragraphs = 0;
    m_script = nullptr;
}

MWinScriptButton *MWinScriptButton::Add(MWinWindow *window, const char *id, const char *texbut_id, float x, float y,
                                        float w, float h)
{
    MWinGroup *group = window ? window->GetGroup() : nullptr;
    // The group can refuse the button, and then nothing has been allocated yet. CompleteAddButton
    // follows once the object is fully built.
    if (!group || !group->PreAddButton(id, MWIN_BUTTON_SCRIPT, nullptr))
        return nullptr;
    MWinScriptButton *b = new MWinScriptButton(window->GetMWin(), id, group, texbut_id, x, y, w, h);
    group->CompleteAddButton(b);
    return b;
}

MWinScriptButton *MWinScriptButton::From(MWinButton *button)
{
    // The type test is what makes the downcast valid; null and other button types give null.
    return button && button->GetType() == MWIN_BUTTON_SCRIPT ? static_cast<MWinScriptButton *>(button) : nullptr;
}

// --- Text and styles ---

void MWinScriptButton::SetScriptText(char *text)
{
    // Null leaves the present text and scroll position as they are.
    if (!text)
        return;
    // The pointer is stored, not copied. Parsing has to precede UpdateScrollbar, which reads the
    // line totals it produces.
    m_script = text;
    m_scroll = 0;
    ParseText();
    m_ready = 1;
    UpdateScrollbar();
}

bool MWinScriptButton::SetStyle(int style, float r, float g, float b, float a, float scale)
{
    if (style == 0)
    {
        DebugError(ENG_FUNC, "Style 0 is the button style and cannot be changed");
        return false;
    }
    if (style < 1 || style > 4)
    {
        DebugError(ENG_FUNC, "Invalid style num %d", style);
        return false;
    }
    // Tag digits 1 to 4 map to indices 0 to 3, so style 2 is kept in m_styles[1].
    m_styles[style - 1] = {r, g, b, a, scale};
    return true;
}

void MWinScriptButton::SetScrollPos(float pos)
{
    // Measured in lines and not clamped here; 2.5 means two and a half lines down.
    m_scroll = pos;
    if (m_scrollbar)
        m_scrollbar->UpdateFromVariable(0);
}

// Keeps m_script. The line totals also stay, but UpdateScrollbar hides the bar when there are no
// paragraphs.
void MWinScriptButton::ClearParagraphs()
{
    free(m_paragraphs);
    m_paragraphs = nullptr;
    m_num_paragraphs = 0;
    m_scroll = 0;
    UpdateScrollbar();
}

// Splits at newlines and in front of tags. "Ab<1>cd" gives offsets 0 to 2 with no style and
// ends_line 0, then 5 to 7 with style 1 and ends_line 1. Ends are exclusive, and tags and newlines
// fall outside the ranges.
void MWinScriptButton::ParseText()
{
    free(m_paragraphs);
    m_paragraphs = nullptr;
    m_num_paragraphs = 0;
    if (!m_script)
        return;
    const int len = static_cast<int>(strlen(m_script));
    // Two passes over the same rules: count, then fill.
    for (int pass = 0; pass < 2; pass++)
    {
        int count = 0, start = 0;
        _MWinScriptParagraph current = {-1, -1, 0, 0, len, 0, 0, 0};
        for (int k = 0; k < len; k++)
        {
            int digit = 0, align = -1;
            const bool tag_here = TagAt(m_script, len, k, &digit, &align);
            const bool tag_next = k < len - 3 && TagAt(m_script, len, k + 1, nullptr, nullptr);
            // A tag can only be met at a paragraph's start, because tag_next closed the one before
            // it. A paragraph without a tag resets style and alignment to -1, so a tag's effect
            // does not carry past a newline.
            if (k == start || tag_here)
            {
                current.style = tag_here ? static_cast<signed char>(digit) : -1;
                current.align = tag_here ? align : -1;
                current.start = tag_here ? start + 3 : start;
            }
            const bool last = k == len - 1;
            // A newline followed by a tag closes one paragraph, not two, as both conditions are
            // met at the same k.
            if (m_script[k] == '\n' || last || tag_next)
            {
                if (m_script[k] == '\n')
                {
                    current.end = k;
                    current.ends_line = 1;
                }
                else
                {
                    current.end = std::min(k + 1, len);
                    // The last paragraph counts as ending its line, otherwise that line would be
                    // missing from the total.
                    current.ends_line = last;
                }
                current.text_len = len;
                if (pass == 1)
                    m_paragraphs[count] = current;
                count++;
                start = k + 1;
            }
        }
        if (pass == 0)
        {
            // An empty text leaves no array and zero paragraphs.
            if (count == 0)
                break;
            m_paragraphs = static_cast<_MWinScriptParagraph *>(calloc(count, sizeof(_MWinScriptParagraph)));
            if (!m_paragraphs)
            {
                DebugErrorCode(ENG_FUNC, 'OMEM');
                return;
            }
        }
        m_num_paragraphs = count;
    }
    CalcLinesInPars();
}

// --- Measuring ---

bool MWinScriptButton::ScriptFont(EngFont **font, _MWinLayoutSettings **layout)
{
    *layout = GetLayoutSettings();
    *font = m_font_num >= 0 && m_mwin ? m_mwin->GetFontFromNum(m_font_num) : nullptr;
    // Both outputs are written even when this returns false, so callers must test the result
    // before using them.
    return *font && *layout;
}

// The layout's scale applies when both its factors are positive; otherwise neither is used. A text
// scale of 1.2 with a layout factor of 1.5 gives 1.8.
void MWinScriptButton::EffectiveScale(_MWinLayoutSettings *layout, float *sx, float *sy)
{
    *sx = m_text_scale[0];
    *sy = m_text_scale[1];
    if (layout->font_scale_x > 0 && layout->font_scale_y > 0)
    {
        *sx *= layout->font_scale_x;
        *sy *= layout->font_scale_y;
    }
}

// Works in two steps: it tests whether the whole text fits without a bar, then counts each
// paragraph's lines at the width that is left. The font's former scale is read first and put back
// on both paths that change it.
void MWinScriptButton::CalcLinesInPars()
{
    EngFont *font = nullptr;
    _MWinLayoutSettings *layout = nullptr;
    if (!m_script || !ScriptFont(&font, &layout))
        return;
    float old_sx = 1, old_sy = 1, sx = 1, sy = 1;
    font->GetScaleXY(&old_sx, &old_sy);
    EffectiveScale(layout, &sx, &sy);
    font->SetScaleRatioed(sx, sy);
    const _Dimension &a = m_screen_area;
    const float left = a.x + layout->script_margin_x, top = a.y + layout->script_margin_y;
    float right = a.x + a.width - layout->script_margin_x;
    const float bottom = a.y + a.height - layout->script_margin_y;
    const int len = static_cast<int>(strlen(m_script));
    m_needs_scrolling = 0;
    if (len > 0)
    {
        // The fit test uses a copy without tags, since tags take no room on screen.
        std::vector<char> plain;
        plain.reserve(len + 1);
        for (int k = 0; k < len; k++)
        {
            if (TagAt(m_script, len, k, nullptr, nullptr))
            {
                // Together with the loop's own k++ this passes the tag's three characters.
                k += 2;
                continue;
            }
            plain.push_back(m_script[k]);
        }
        plain.push_back(0);
        char all = 1;
        font->DrawMultilineText(left, top, right - left, bottom - top, 0, 0, plain.data(), 0, 0, nullptr, nullptr,
                                nullptr, &all);
        if (!all)
        {
            // The bar's width is taken off before counting, because a narrower column can wrap
            // into more lines.
            m_needs_scrolling = 1;
            right -= ScrollbarWidth(layout);
        }
        for (int i = 0; i < m_num_paragraphs; i++)
        {
            _MWinScriptParagraph &p = m_paragraphs[i];
            int lines = 1;
            if (p.end > p.start && p.end <= len)
            {
                const char saved = m_script[p.end];
                // Ends the string at the paragraph for the call. With p.end equal to len it merely
                // rewrites the existing terminator.
                m_script[p.end] = 0;
                // Measured without a height limit, so a long paragraph counts all its lines.
                font->DrawMultilineText(left, top, right - left, 1e9f, 0, 0, m_script + p.start, 0, 0, nullptr,
                                        nullptr, &lines, nullptr);
                m_script[p.end] = saved;
                if (lines <= 0)
                {
                    DebugError(ENG_FUNC, "Bad num lines for string <%.*s>", p.end - p.start, m_script + p.start);
                    lines = 1;
                }
            }
            // Without a line end, the last line is shared with the next paragraph and is counted
            // there. In "Ab<1>cd" the first part counts 0 lines and the second 1.
            if (!p.ends_line)
                lines--;
            p.lines = lines;
        }
    }
    const float line_h = font->GetHeight(1);
    // Avoids dividing by zero below; a total of 0 lines keeps the bar hidden.
    if (line_h <= 0)
    {
        m_visible_lines = 1;
        m_total_lines = 0;
        font->SetScale(old_sx, old_sy);
        return;
    }
    // Whole lines that fit the height, at least one: 200 high with lines of 18 gives 11.
    m_visible_lines = std::max(static_cast<int>(a.height / line_h), 1);
    int total = 0;
    for (int i = 0; i < m_num_paragraphs; i++)
    {
        m_paragraphs[i].first_line = total;
        total += m_paragraphs[i].lines;
    }
    m_total_lines = total + 1;
    font->SetScale(old_sx, old_sy);
    // A text ending in a tag leaves an empty last paragraph that starts at the text's end: kept.
    bool bad = false;
    for (int i = 0; i < m_num_paragraphs; i++)
    {
        const _MWinScriptParagraph &p = m_paragraphs[i];
        if (p.start > len || (p.start == len && p.end != len))
        {
            DebugError(ENG_FUNC, "%d: Bad start pos %d (%d).", i, p.start, len);
            bad = true;
        }
        if (p.end > len)
        {
            DebugError(ENG_FUNC, "%d: Bad end pos %d (%d).", i, p.end, len);
            bad = true;
        }
    }
    // Drawing indexes the text by these offsets, so a single bad one drops all paragraphs, and
    // RenderTexts then draws nothing.
    if (bad)
        ClearParagraphs();
}

// --- Scrollbar ---

void MWinScriptButton::UpdateScrollbar()
{
    _MWinLayoutSettings *layout = GetLayoutSettings();
    if (!layout)
        return;
    const float bar = ScrollbarWidth(layout);
    // The column is a quarter wider than the bar to leave a gap: a bar of 16 reserves 20.
    m_column_w = 1.25f * bar;
    if (m_needs_scrolling && m_num_paragraphs > 0 && m_total_lines > 0 && m_total_lines > m_visible_lines)
    {
        m_text_w = m_area.width - m_column_w;
        m_scrollbar_shown = 1;
        if (m_scrollbar)
        {
            m_scrollbar->SetPosAndSize(m_area.x + m_area.width - bar, m_area.y, bar, m_area.height);
            m_scrollbar->Show();
            m_scrollbar->SetRange(-0.1f, static_cast<float>(m_total_lines - m_visible_lines),
                                  static_cast<float>(m_visible_lines), 1);
            // Ties the bar to m_scroll, the value RenderTexts draws from.
            m_scrollbar->RegisterFloatVariable(&m_scroll, 1, 0);
        }
        return;
    }
    m_scrollbar_shown = 0;
    m_text_w = m_area.width;
    if (m_scrollbar)
        m_scrollbar->Hide();
}

void MWinScriptButton::PositionUpdated()
{
    MWinButton::PositionUpdated();
    // The bar's place and m_text_w derive from m_area, so they are redone after the base class has
    // handled the move.
    UpdateScrollbar();
}

// --- Drawing ---

int MWinScriptButton::FindFirstParagraph(int *skip)
{
    const int p = static_cast<int>(m_scroll);
    int first = 0;
    for (int i = m_num_paragraphs - 1; i >= 0; i--)
        if (m_paragraphs[i].first_line <= p)
        {
            first = i;
            break;
        }
    int s = m_num_paragraphs > 0 ? p - m_paragraphs[first].first_line : 0;
    if (m_num_paragraphs > 0 && s >= m_paragraphs[first].lines && first + 1 < m_num_paragraphs)
    {
        first++;
        s = 0;
    }
    if (first > 0 && !m_paragraphs[first - 1].ends_line)
        first--;
    if (skip)
        *skip = std::max(s, 0);
    return first;
}

void MWinScriptButton::RenderBackground()
{
    _Dimension back = m_screen_area;
    if (m_scrollbar_shown)
        back.width -= m_column_w;
    RenderTexButInArea(GetTextureState(), &back);
}

void MWinScriptButton::RenderTexts()
{
    EngFont *font = nullptr;
    _MWinLayoutSettings *layout = nullptr;
    if (!m_paragraphs || !m_script || !ScriptFont(&font, &layout))
        return;
    char prepared = 0;
    EngFontPrepareForDrawingWithOrientationIfNeeded(1, &prepared);
    const _Dimension &a = m_screen_area;
    const float left = a.x + layout->script_margin_x, right = a.x + m_text_w - layout->script_margin_x;
    const float width = right - left, top = a.y + layout->script_margin_y;
    const float bottom = a.y + a.height - layout->script_margin_y;
    float sx = 1, sy = 1;
    EffectiveScale(layout, &sx, &sy);
    font->SetScaleRatioed(sx, sy);
    const float line_h = font->GetHeight(1);
    int skip = 0;
    const int first = FindFirstParagraph(&skip);
    // The fraction of a line already scrolled away: 3.5 with lines of 20 moves the text up by 10.
    const float shift = m_scroll > 0 ? (m_scroll - static_cast<int>(m_scroll)) * line_h : 0;
    const bool crop_was_on = eng_current_device && eng_current_device->IsCropOn();
    EngMenuTurnOnCrop(a.x, top, m_text_w, bottom - top);
    const int len = static_cast<int>(strlen(m_script));
    float y = top;
    for (int i = first; i < m_num_paragraphs; i++)
    {
        const _MWinScriptParagraph &p = m_paragraphs[i];
        // Digits 0 and 5 and untagged paragraphs (-1) use the button's own colour and a scale of
        // 1.
        const bool styled = p.style >= 1 && p.style <= 4;
        if (styled)
        {
            const _MWinScriptStyle &s = m_styles[p.style - 1];
            const _ColourRGBA c = {s.r, s.g, s.b, s.a};
            font->SetColourFromRGBA(&c);
        }
        else
            font->SetColourFromRGBA(&m_text_colour);
        int align = p.align >= 0 ? p.align : m_text_align;
        if (align != MWIN_ALIGN_CENTRE && align != MWIN_ALIGN_RIGHT)
            align = MWIN_ALIGN_LEFT;
        // x is the anchor for the alignment: left edge, middle or right edge of the column.
        const float x = align == MWIN_ALIGN_LEFT ? left : align == MWIN_ALIGN_CENTRE ? left + width / 2 : right;
        const float scale = styled && m_styles[p.style - 1].scale > 0 ? m_styles[p.style - 1].scale : 1;
        font->SetScaleRatioed(sx * scale, sy * scale);
        const bool can_cut = p.end >= 0 && p.end <= len;
        if (!can_cut)
            DebugError(ENG_FUNC, "Something wrong A (%d, %d).", p.end, len);
        const char saved = can_cut ? m_script[p.end] : 0;
        if (can_cut)
            m_script[p.end] = 0;
        float used = 0;
        int drawn = 0;
        char all = 1;
        // Two extra lines of height let a partly visible line at the bottom be drawn; the crop
        // cuts it off.
        font->DrawMultilineText(x, y - shift, width, bottom - y + 2 * line_h, static_cast<char>(align), 0,
                                m_script + p.start, 1, skip, nullptr, &used, &drawn, &all);
        float next = y + used;
        if ((drawn == 0 || next <= y) && p.end > p.start && s_multiline_reports < 5)
        {
            s_multiline_reports++;
            DebugError(ENG_FUNC, "Multi-line not working for paragraph %d: <%s>", i, m_script + p.start);
        }
        if (p.end == p.start)
            next = y + line_h; // an empty paragraph keeps its line
        // Steps back one line so the next paragraph continues on it: three lines using 60 move y
        // by 40, a single line by 0. "<1<Name>2>Score" thus puts Name at the left and Score at the
        // right of one line.
        if (!p.ends_line)
            next -= drawn > 1 ? used / drawn : (p.end == p.start ? line_h : used);
        // Restored before the loop can break, and because the cut character may open the next
        // paragraph's tag.
        if (can_cut)
            m_script[p.end] = saved;
        y = next;
        // The skipped lines belong to the first drawn paragraph; later ones start from their top.
        skip = 0;
        if (next >= bottom + 2 * line_h || !all)
            break;
    }
    if (crop_was_on)
        TurnOnCrop();
    else
        TurnOffCrop();
    if (prepared)
        EngFontRestoreAfterDrawing();
}

void MWinScriptButton::Render()
{
    if (!IsRenderable())
        return;
    RenderBackground();
    RenderTexts();
    // The bar lies outside the text's crop area, so the crop has to be off before it is drawn.
    TurnOffCrop();
    if (m_scrollbar && m_scrollbar_shown)
        m_scrollbar->Render();
}

// --- Input (passed to the scrollbar) ---

char MWinScriptButton::HandleMouseButton(char other_button, char down, int c)
{
    // HoldsInput keeps a drag going to the bar after the mouse has left its area. A click
    // elsewhere on the text returns false.
    if (m_scrollbar && m_scrollbar_shown &&
        (m_scrollbar->HoldsInput() || m_mwin->IsMouseInArea(m_scrollbar->GetScreenAreaP(), nullptr)))
    {
        m_scrollbar->SetHighlight();
        return m_scrollbar->HandleMouseButton(other_button, down, c);
    }
    CanPress(other_button);
    return false;
}

char MWinScriptButton::HandleDoubleClick(char other_button)
{
    if (!m_ready || !m_highlighted || !m_shown || !m_enabled || other_button || !m_scrollbar)
        return false;
    return m_scrollbar->HandleDoubleClick(other_button);
}

void MWinScriptButton::ClearPressed()
{
    if (m_scrollbar)
        m_scrollbar->ClearPressed();
}

char MWinScriptButton::HandleMouseMove()
{
    // Moves matter to the bar just while it holds the input, as in a drag.
    if (!m_ready || !m_shown || !m_scrollbar || !m_scrollbar->HoldsInput())
        return false;
    return m_scrollbar->HandleMouseMove();
}

char MWinScriptButton::HandleWheel(int delta)
{
    if (!m_ready || !m_highlighted || !m_shown || !m_scrollbar || !m_scrollbar_shown)
        return false;
    const float before = m_scrollbar->GetPos();
    m_scrollbar->SetHighlight();
    if (!m_scrollbar->HandleWheel(delta))
        return false;
    // The bar took the wheel step but did not move, although it is not at 0. For a positive delta
    // the rest is closed by jumping to the top, so 0.4 becomes 0, and the bar is refreshed from
    // m_scroll.
    if (m_scrollbar->GetPos() == before && before > 0 && delta > 0)
    {
        m_scroll = 0;
        m_scrollbar->UpdateFromVariable(0);
    }
    return true;
}

char MWinScriptButton::HandleKeyDown(int key)
{
    if (!m_ready || !m_highlighted || !m_shown || !m_scrollbar)
        return false;
    return m_scrollbar->HandleKeyDown(key);
}

char MWinScriptButton::HoldsInput()
{
    // The bar's hold is reported as the button's own, since the bar gets its mouse moves through
    // HandleMouseMove here.
    return m_scrollbar ? m_scrollbar->HoldsInput() : false;
}

void MWinScriptButton::SetHighlight()
{
    MWinButton::SetHighlight();
    if (m_scrollbar)
        m_scrollbar->SetHighlight();
}

void MWinScriptButton::LoseHighlight()
{
    // The reverse order of SetHighlight: the bar loses its highlight before the button does.
    if (m_scrollbar)
        m_scrollbar->LoseHighlight();
    MWinButton::LoseHighlight();
}
