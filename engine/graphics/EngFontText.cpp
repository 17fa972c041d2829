// Measuring text with an EngFont, its settings, aligned single lines and word-wrapped text.
// The drawing of the letters themselves is in EngFontDraw.cpp.

#include "engine/graphics/EngFont.h"

#include "engine/core/EngDebug.h"
#include "engine/pc/EngWindow.h"

#include <cstring>

// --- Settings ---

void EngFont::SetScale(float x, float y)
{
    // Before creation the call is dropped without notice, so a scale has to be set after the font
    // is made.
    if (!m_created)
        return;
    m_x_scale = x;
    m_y_scale = y;
    // Scaling counts as on only if it changes something and neither factor is zero. SetScale(2, 0)
    // stores both values but leaves the flag off, so GetStringWidth and GetHeight return unscaled
    // sizes.
    m_scaling_on = (x != 1 || y != 1) && x != 0 && y != 0;
}

void EngFont::SetScaleRatioed(float x, float y)
{
    SetScale(x * eng_window_font_scale, y);
}

void EngFont::SetScaleFromVector(const _Vector2d *v)
{
    if (!v)
    {
        // A null vector means back to 1:1, and unlike SetScale this works before creation too.
        m_scaling_on = 0;
        m_x_scale = m_y_scale = 1;
        return;
    }
    SetScale(v->x, v->y);
}

void EngFont::SetScaleRatioedFromVector(const _Vector2d *v)
{
    if (!v)
    {
        m_scaling_on = 0;
        m_x_scale = m_y_scale = 1;
        return;
    }
    SetScaleRatioed(v->x, v->y);
}

void EngFont::GetScale(_Vector2d *out)
{
    if (!m_created || !out)
        return;
    out->x = m_x_scale;
    out->y = m_y_scale;
}

void EngFont::GetScaleXY(float *x, float *y)
{
    if (!m_created)
        return;
    if (x)
        *x = m_x_scale;
    if (y)
        *y = m_y_scale;
}

void EngFont::SetColour(float r, float g, float b, float a)
{
    if (!m_created)
        return;
    // A negative component keeps its present value, so SetColour(-1, -1, -1, 0.5f) changes only
    // the alpha.
    if (r >= 0)
        m_r = r;
    if (g >= 0)
        m_g = g;
    if (b >= 0)
        m_b = b;
    if (a >= 0)
        m_a = a;
    m_colour_set = 1;
}

void EngFont::SetColourFromRGBA(const _ColourRGBA *c)
{
    if (!m_created || !c)
        return;
    // Here all four components are taken as they are; negative ones are not skipped as in
    // SetColour.
    m_r = c->r;
    m_g = c->g;
    m_b = c->b;
    m_a = c->a;
    m_colour_set = 1;
}

void EngFont::GetColour(_ColourRGBA *out)
{
    if (!m_created || !out)
        return;
    // White is reported until a colour has been set.
    if (m_colour_set)
        *out = {m_r, m_g, m_b, m_a};
    else
        *out = {1, 1, 1, 1};
}

// --- Measures ---

float EngFont::GetStringWidth(const char *text)
{
    if (!m_created || !text)
        return 0;
    float w = 0;
    // Bytes are read as unsigned so that characters 128 to 255 index the table instead of going
    // negative.
    for (const unsigned char *p = (const unsigned char *)text; *p; p++)
        w += m_widths[*p];
    return m_scaling_on ? w * m_x_scale : w;
}

float EngFont::GetHeight(char scaled)
{
    return scaled && m_scaling_on ? m_line_height * m_y_scale : m_line_height;
}

float EngFont::GetCharWidth(int code)
{
    // The mask keeps any code inside the 256 entries, so 321 reads entry 65. The width is returned
    // without the scale.
    return m_widths[code & 255];
}

float EngFont::GetYForVerticalAlignment(float y, char v_align)
{
    const float h = m_scaling_on ? m_line_height * m_y_scale : m_line_height;
    // With a line height of 20, a y scale of 1.5 and y = 100, h is 30: 1 (centre) gives 85, 2
    // (bottom) gives 70, and other values leave y alone.
    if (v_align == 2)
        return y - h;
    if (v_align == 1)
        return y - h / 2;
    return y;
}

float EngFont::TrackCharPosition(int index)
{
    // To read a caret, call once with the index, draw, then call again; that second call also sets
    // the index for later draws.
    float previous = m_caret_x;
    m_caret_index = index;
    return previous;
}

void EngFont::SetClipLeft(char on, float x)
{
    m_clip_left_on = on;
    m_clip_left_x = x;
}

// --- Aligned lines ---

void EngFont::DoDrawString(float x, float y, char h_align, const char *text, int count, float max_width,
                           char prepare)
{
    if (!m_created || !text)
        return;
    if (h_align == 1 || h_align == 2)
    {
        // The whole string, whatever count draws of it.
        float w = 0;
        for (const unsigned char *p = (const unsigned char *)text; *p; p++)
            w += m_widths[*p];
        if (m_scaling_on)
            w *= m_x_scale;
        // For text 80 wide at x = 100, centring starts at 60 and right alignment at 20.
        x -= h_align == 1 ? w / 2 : w;
    }
    char prepared_now = 0;
    if (prepare)
        EngFontPrepareForDrawingWithOrientationIfNeeded(1, &prepared_now);
    DrawStringPart(x, y, text, count, max_width);
    // Restores only if the preparation above reported doing the work, so a state the caller had
    // already set up stays in force.
    if (prepare && prepared_now)
        EngFontRestoreAfterDrawing();
}

void EngFont::DrawStringAligned(float x, float y, char h_align, char v_align, const char *text, int count,
                                float max_width, char prepare)
{
    DoDrawString(x, GetYForVerticalAlignment(y, v_align), h_align, text, count, max_width, prepare);
}

void EngFont::DrawString(float x, float y, char h_align, char v_align, const char *text, char prepare)
{
    DrawStringAligned(x, y, h_align, v_align, text, 0, 0, prepare);
}

// --- Word-wrapped text ---

void EngFont::DrawMultilineText(float x, float y, float width, float height, char h_align, char v_align,
                                const char *text, char draw, int first_line, float *out_max_width,
                                float *out_height, int *out_lines, char *out_all_shown)
{
    auto report = [&](int lines, float max_width, float h, char all)
    {
        if (out_lines)
            *out_lines = lines;
        if (out_max_width)
            *out_max_width = max_width;
        if (out_height)
            *out_height = h;
        if (out_all_shown)
            *out_all_shown = all;
    };
    if (!m_created || !text)
    {
        report(0, 0, 0, 1);
        return;
    }
    const float lh = m_y_scale * m_line_height;
    const int len = (int)strlen(text);
    // Empty text or a single blank still takes up one line of height, with no width.
    if (len == 0 || (len == 1 && IsSpaceOrTab(text[0])))
    {
        report(1, 0, lh, 1);
        return;
    }
    // A nonzero line spacing replaces the line height as the step between lines and is used
    // without the y scale.
    const float advance_y = m_line_spacing != 0 ? m_line_spacing : lh;
    auto advance = [&](int k) { return m_widths[(unsigned char)text[k]] * m_x_scale; };
    // The width a character counts for when testing the line: none for ends, new lines and blanks.
    auto test_width = [&](int k)
    {
        if (k >= len || text[k] == '\n' || IsSpaceOrTab(text[k]))
            return 0.0f;
        return advance(k);
    };

    int line_start = 0, last_break = -1, line_number = 0, lines = 0;
    float running = 0, widest = 0, cy = y;
    bool finished = false;
    // Runs one step past the last character so that the end of the text closes the last line.
    for (int i = 0; i <= len; i++)
    {
        const bool new_line = i < len && text[i] == '\n';
        // A character joins the line only if it and its successor together stay below the width.
        // With every character 10 wide and a width of 50, "ab cd" overflows at 'c' (30 + 10 + 10),
        // backs up to the blank and gives "ab" and "cd".
        if (i != len && !new_line && !(running + test_width(i) + test_width(i + 1) >= width))
        {
            running += advance(i);
            if (running > widest)
                widest = running;
            continue;
        }

        int b;
        if (i == len)
        {
            b = len;
            finished = true;
        }
        else if (new_line || (i > 0 && text[i - 1] == '\n'))
            b = i;
        else
        {
            // Walks back from the overflowing character to the nearest blank, so that a word moves
            // down whole.
            int p = i;
            while (p > 0 && !IsSpaceOrTab(text[p]))
                p--;
            // The blank must lie beyond the last break. Accepting the same one again would set i
            // back to it and loop forever; a word without a usable blank is cut at i instead.
            if (p > 0 && IsSpaceOrTab(text[p]) && p > last_break && p < i)
            {
                b = p;
                if (p + 1 >= len)
                    finished = true;
            }
            else
                b = i;
        }
        last_break = b;

        if (line_number >= first_line)
        {
            if (line_start < b)
            {
                // After a forced break line_start is on the new line character itself, which must
                // not be drawn. Two in a row leave n at 0: nothing is drawn, but the empty line
                // still counts.
                int s = line_start;
                if (text[s] == '\n')
                    s++;
                int n = b - s;
                // The buffer holds 255 characters and the terminator; the rest of a longer line is
                // not drawn, as the next line starts at b.
                if (n > 255)
                {
                    DebugError(ENG_FUNC, "Line part too long");
                    n = 255;
                }
                if (draw && n > 0)
                {
                    char line[256];
                    memcpy(line, text + s, (size_t)n);
                    line[n] = 0;
                    // A line wrapped at a space begins with that space, which would indent
                    // left-aligned text.
                    const char *from = h_align == 0 && line[0] == ' ' ? line + 1 : line;
                    // Passes 0 for prepare, so the caller must have prepared the drawing state.
                    // The vertical alignment shifts each line by its own height, not the block as
                    // a whole.
                    DrawString(x, cy, h_align, v_align, from, 0);
                }
                // Lines before first_line neither count nor move cy, so the first one shown sits
                // at y. They do still count towards the widest width.
                lines++;
                cy += advance_y;
            }
            else if (b == 0)
            {
                lines++;
                cy += advance_y;
            }
        }
        // Tested after the line, so one line is output even in a box too low for it. With height
        // 50 and lines of 20, cy is 40 after the second line, past the limit of 30, and the loop
        // ends.
        if (y + height - lh < cy || finished)
            break;
        line_number++;
        line_start = b;
        running = 0;
        i = b; // the loop goes on with the character after the break
    }
    report(lines, widest, cy - y, finished ? 1 : 0);
}
