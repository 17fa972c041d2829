/*
 * Draws a line, area or bar graph as a button, with axes, ticks and four labels. The setters store
 * the marks and the look, and Rebuild turns them into triangle lists, tick positions and label
 * anchors in screen coordinates. Render then only draws what Rebuild left behind, moving one
 * prepared tick to each position. The marks and texts are plain memory that outlives the graphics
 * objects, so the lists can be made again from them.
 */
#include "mwin/MWinGraph.h"

#include "engine/core/EngDebug.h"
#include "mwin/MWinGroup.h"
#include "mwin/MWinWindow.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngFont.h"

#include <math.h>
#include <string.h>

namespace
{
// Rebuild asks this first, since triangle lists can only be created on an existing device. The
// marks can still be set without one.
bool HasDevice()
{
    return eng_current_device && eng_current_device->IsCreated();
}
} // namespace

MWinGraph::MWinGraph(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, const char *text,
                     float x, float y, float w, float h)
    : MWinButton(mwin, id, group, MWIN_BUTTON_GRAPH, texbut_id, text, x, y, w, h)
{
    // The settings are copied, so changing them later does not alter an existing graph. The
    // toolkit pointer is used unchecked and must not be null.
    const _MWinSettings *s = mwin->GetSettingsP();
    m_style = s->m_graph_style;
    m_draw_axes = s->m_graph_draw_axes;
    m_tick_mode = s->m_graph_tick_mode;
    memcpy(m_axis_colour, s->m_graph_axis_colour, sizeof(m_axis_colour));
    memcpy(m_tick_colour, s->m_graph_tick_colour, sizeof(m_tick_colour));
    memcpy(m_data_colour, s->m_graph_data_colour, sizeof(m_data_colour));
    if (_MWinLayoutSettings *layout = GetLayoutSettings())
    {
        m_margin = layout->graph_margin;
        m_line_width = layout->graph_line_width;
        m_axis_thickness = layout->graph_axis_thickness;
        m_tick_thickness = layout->graph_tick_thickness;
        m_tick_length = layout->graph_tick_length;
    }
}

MWinGraph::~MWinGraph()
{
    EngFree(m_marks, 0, ENG_FUNC);
    m_marks = nullptr;
    EngFree(m_texts, 0, ENG_FUNC);
    m_texts = nullptr;
    m_axes.Destroy();
    m_band.Destroy();
    m_ticks.Destroy();
    m_data.Destroy();
}

MWinGraph *MWinGraph::Add(MWinWindow *window, const char *id, const char *texbut_id, float x, float y,
                          float w, float h)
{
    // A null window, or a group that refuses the id, gives null before anything is allocated. The
    // button's own text stays empty because the labels come from SetTexts.
    MWinGroup *group = window ? window->GetGroup() : nullptr;
    if (!group || !group->PreAddButton(id, MWIN_BUTTON_GRAPH, nullptr))
        return nullptr;
    MWinGraph *b = new MWinGraph(window->GetMWin(), id, group, texbut_id, "", x, y, w, h);
    group->CompleteAddButton(b);
    return b;
}

MWinGraph *MWinGraph::From(MWinButton *button)
{
    return button && button->GetType() == MWIN_BUTTON_GRAPH ? static_cast<MWinGraph *>(button) : nullptr;
}

// --- Set-up ---

bool MWinGraph::SetMarks(double horz_min, double horz_max, int count, double vert_min, double vert_max,
                         int vert_count)
{
    // A bar stands on a single mark, while a line or an area needs two to have a segment.
    const int min_count = m_style == 2 ? 1 : 2;
    if (count < min_count || vert_count < min_count || horz_max < horz_min || vert_max < vert_min)
    {
        DebugError(ENG_FUNC, "Invalid Parameters");
        return false;
    }
    if (horz_max == horz_min)
        count = min_count;
    // One mark more than asked for: in style 2 Rebuild also writes the position of the right edge
    // behind the last bar. With 5 bars it writes marks 0 to 5, which takes six places.
    Mark *marks =
        static_cast<Mark *>(EngMalloc(static_cast<unsigned>(sizeof(Mark) * (count + 1)), ENG_FUNC, 0));
    if (!marks)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    memset(marks, 0, sizeof(Mark) * (count + 1));
    // The old marks are freed only once the new ones exist, so a failed allocation leaves the
    // graph as it was. The earlier values are not carried over; each mark starts at 0.
    EngFree(m_marks, 0, ENG_FUNC);
    m_marks = marks;
    m_horz_min = horz_min;
    m_horz_max = horz_max;
    m_horz_count = count;
    m_vert_min = vert_min;
    m_vert_max = vert_max;
    m_vert_count = vert_count;
    Rebuild();
    return true;
}

bool MWinGraph::SetMarkValue(int mark, double value)
{
    if (!m_marks)
    {
        DebugError(ENG_FUNC, "Marks not setup");
        return false;
    }
    if (mark < 0 || mark >= m_horz_count)
    {
        DebugError(ENG_FUNC, "Invalid horz mark num %d", mark);
        return false;
    }
    // A value outside the range is reported but still accepted at the nearer limit, and the result
    // is true. With a range of 0 to 100, 130 is stored as 100.
    if (value < m_vert_min || value > m_vert_max)
    {
        DebugError(ENG_FUNC, "Warning - Invalid vert val %f - cropping", static_cast<float>(value));
        value = value < m_vert_min ? m_vert_min : m_vert_max;
    }
    m_marks[mark].value = value;
    Rebuild();
    return true;
}

double MWinGraph::GetMarkValue(int mark) const
{
    return m_marks && mark >= 0 && mark < m_horz_count ? m_marks[mark].value : 0;
}

// A negative number keeps the current setting. The style is unsigned, so -1 arrives as a huge
// value and fails the test against 2. The new look reaches the triangles at the next Rebuild, for
// example through SetMarks or SetColours.
void MWinGraph::SetStyle(unsigned style, char draw_axes, int tick_mode, float margin, float line_width,
                         float axis_thickness, float tick_thickness, float tick_length, float bar_width)
{
    if (style <= 2)
        m_style = static_cast<int>(style);
    if (draw_axes >= 0)
        m_draw_axes = draw_axes;
    if (tick_mode >= 0)
        m_tick_mode = tick_mode;
    if (margin >= 0)
        m_margin = margin;
    if (line_width >= 0)
        m_line_width = line_width;
    if (axis_thickness >= 0)
        m_axis_thickness = axis_thickness;
    if (tick_thickness >= 0)
        m_tick_thickness = tick_thickness;
    if (tick_length >= 0)
        m_tick_length = tick_length;
    if (bar_width >= 0)
        m_bar_width = bar_width;
}

// The three triples are the axis, tick and data colours. Only the red part is tested: a negative
// red keeps that whole colour.
void MWinGraph::SetColours(float r1, float g1, float b1, float r2, float g2, float b2, float r3, float g3,
                           float b3)
{
    const float in[3][3] = {{r1, g1, b1}, {r2, g2, b2}, {r3, g3, b3}};
    float *out[3] = {m_axis_colour, m_tick_colour, m_data_colour};
    for (int i = 0; i < 3; i++)
        if (in[i][0] >= 0)
            memcpy(out[i], in[i], sizeof(in[i]));
    Rebuild();
}

void MWinGraph::SetTexts(const char *vert_top, const char *vert_bottom, const char *horz_start,
                         const char *horz_end)
{
    const char *in[4] = {vert_top, vert_bottom, horz_start, horz_end};
    if (!vert_top && !vert_bottom && !horz_start && !horz_end)
    {
        EngFree(m_texts, 0, ENG_FUNC);
        m_texts = nullptr;
        return;
    }
    if (!m_texts)
    {
        m_texts = static_cast<char(*)[32]>(EngMalloc(4 * 32, ENG_FUNC, 0));
        if (!m_texts)
        {
            DebugErrorCode(ENG_FUNC, 'OMEM');
            return;
        }
    }
    // Each label holds 31 characters and the closing zero. A null among other texts clears its
    // label, and Render skips empty labels.
    for (int i = 0; i < 4; i++)
        EngSafeStrcpy(m_texts[i], in[i] ? in[i] : "", 32);
    if (m_mwin)
        m_mwin->RequestRender();
}

const char *MWinGraph::GetText(int i) const
{
    return m_texts && i >= 0 && i < 4 ? m_texts[i] : nullptr;
}

void MWinGraph::GetTextAnchor(int i, float *x, float *y) const
{
    if (i < 0 || i > 3)
        return;
    if (x)
        *x = m_anchors[2 * i];
    if (y)
        *y = m_anchors[2 * i + 1];
}

// Five marks give five bars in style 2, but four segments between neighbours in the other styles.
int MWinGraph::GetNumSegments() const
{
    return m_style == 2 ? m_horz_count : m_horz_count - 1;
}

bool MWinGraph::GetPoint(int j, float *x, float *y) const
{
    if (j < 0 || j >= static_cast<int>(m_points_x.size()))
        return false;
    if (x)
        *x = m_points_x[j];
    if (y)
        *y = m_points_y[j];
    return true;
}

// Mode 2 gives every tick and mode 0 or below none; another positive mode gives the first and last
// mark and the two ends of the vertical axis. Both vectors are cleared first, so they are empty
// before marks are set.
void MWinGraph::GetDrawnTicks(std::vector<float> *horz, std::vector<float> *vert) const
{
    horz->clear();
    vert->clear();
    if (m_tick_mode <= 0 || !m_marks || m_horz_ticks.empty())
        return;
    if (m_tick_mode == 2)
    {
        *horz = m_horz_ticks;
        *vert = m_vert_ticks;
        return;
    }
    horz->push_back(m_horz_ticks.front());
    const int last = m_horz_count - 1;
    if (last > 0 && last < static_cast<int>(m_horz_ticks.size()))
        horz->push_back(m_horz_ticks[last]);
    if (!m_vert_ticks.empty())
    {
        vert->push_back(m_vert_ticks.front());
        if (m_vert_ticks.size() > 1)
            vert->push_back(m_vert_ticks.back());
    }
}

// --- Geometry ---

float MWinGraph::ValueY(double v) const
{
    // An empty range would divide by zero, so the value then lies on the base line. Otherwise the
    // minimum maps to the base and the maximum to the top: with base 200, top 100 and a range of 0
    // to 50, 25 gives 150.
    if (m_vert_max == m_vert_min)
        return m_base;
    return static_cast<float>(m_base - (v - m_vert_min) / (m_vert_max - m_vert_min) * (m_base - m_top_y));
}

void MWinGraph::PositionUpdated()
{
    // The triangles hold absolute screen positions, so a moved or resized button needs them
    // computed afresh.
    Rebuild();
    MWinButton::PositionUpdated();
}

bool MWinGraph::Rebuild()
{
    if (!HasDevice())
        return false;
    const _Dimension &s = m_screen_area;
    const float L = s.x + m_margin, R = s.x + s.width - m_margin, T = s.y + m_margin,
                B = s.y + s.height - m_margin;
    const float a = m_axis_thickness, t = m_tick_thickness, k = m_tick_length;
    // The data stands on the upper edge of the horizontal axis, not on the bottom of the plot.
    m_base = B - a;
    m_top_y = T;
    if (!m_axes.IsCreated() && !m_axes.Create(ETLT_POS_COL, nullptr, 4))
        return false;
    if (!m_ticks.IsCreated() && !m_ticks.Create(ETLT_POS_COL, nullptr, 4))
        return false;
    auto quad = [](EngTriangleList &list, int first, float x0, float y0, float x1, float y1, const float *c)
    {
        list.SetPositions2d(first, x0, y0, 0, x1, y0, 0, x1, y1, 0);
        list.SetPositions2d(first + 1, x0, y0, 0, x1, y1, 0, x0, y1, 0);
        list.SetColour(first, c[0], c[1], c[2], 1);
        list.SetColour(first + 1, c[0], c[1], c[2], 1);
    };
    quad(m_axes, 0, L, T, L + a, B, m_axis_colour);
    quad(m_axes, 2, L, B - a, R, B, m_axis_colour);
    // One tick is built for each axis, centred on 0 along that axis: triangles 0 and 1 for the
    // vertical axis, 2 and 3 for the horizontal one. Render shifts them into place, so the number
    // of ticks does not change this list.
    quad(m_ticks, 0, L - k, -t / 2, L, t / 2, m_tick_colour);
    quad(m_ticks, 2, -t / 2, B, t / 2, B + k, m_tick_colour);
    // Four x, y pairs in the order of SetTexts: top and bottom of the vertical axis, then start
    // and end of the horizontal one. Each lies 3 units beyond the tick ends.
    const float anchors[8] = {L - k - 3, T, L - k - 3, m_base, L + a, B + k + 3, R, B + k + 3};
    memcpy(m_anchors, anchors, sizeof(m_anchors));
    m_horz_ticks.clear();
    m_vert_ticks.clear();
    m_points_x.clear();
    m_points_y.clear();
    const int n = GetNumSegments();
    if (n < 1)
        m_data.Destroy();
    else
    {
        // Each segment takes two triangles, and the list is made for a fixed number, so it is
        // replaced when the segment count changes.
        if (m_data.IsCreated() && m_data.GetNumTriangles() != static_cast<unsigned>(2 * n))
            m_data.Destroy();
        if (!m_data.IsCreated() && !m_data.Create(ETLT_POS_COL, nullptr, static_cast<unsigned>(2 * n)))
            return false;
    }
    m_built = 1;
    if (!m_marks || n < 1)
        return true;
    for (int j = 0; j <= n; j++)
    {
        // Half a tick's thickness is kept free at both ends, so the outer ticks end flush with the
        // plot. With L 100, R 300, t 2 and n 4 the centres are 101, 150.5, 200, 249.5 and 299.
        m_marks[j].x = L + t / 2 + (R - L - t) * j / n;
        m_horz_ticks.push_back(m_marks[j].x);
    }
    // A single vertical mark, possible in style 2, gets no tick; the division below needs at least
    // two. The positions run from the bottom up.
    if (m_vert_count > 1)
        for (int j = 0; j < m_vert_count; j++)
            m_vert_ticks.push_back(B - t / 2 - (B - T - t) * j / (m_vert_count - 1));
    for (int j = 0; j <= n; j++)
    {
        m_points_x.push_back(L + a + (R - L - a) * j / n);
        // In style 2 the last point has no mark of its own. It repeats the last value and serves
        // as the right edge of the last bar.
        const int mark = j < m_horz_count ? j : m_horz_count - 1;
        m_points_y.push_back(ValueY(m_marks[mark].value));
    }
    for (int j = 0; j < n; j++)
    {
        const float p0 = m_points_x[j], p1 = m_points_x[j + 1];
        const float y0 = m_points_y[j], y1 = m_style == 2 ? y0 : m_points_y[j + 1];
        const float *c = m_data_colour;
        if (m_style == 0)
        {
            // The offset is half the line width at right angles to the segment, so sloping lines
            // keep their thickness. For a level segment of width 4, ox is 0 and oy is 2, giving a
            // strip from 2 above to 2 below.
            const float angle = atan2f(y0 - y1, p1 - p0);
            const float ox = sinf(angle) * m_line_width / 2, oy = cosf(angle) * m_line_width / 2;
            m_data.SetPositions2d(2 * j, p0 - ox, y0 - oy, 0, p1 - ox, y1 - oy, 0, p1 + ox, y1 + oy, 0);
            m_data.SetPositions2d(2 * j + 1, p0 - ox, y0 - oy, 0, p1 + ox, y1 + oy, 0, p0 + ox, y0 + oy, 0);
        }
        else if (m_style == 1)
        {
            // The two triangles fill the area between the segment and the base line.
            m_data.SetPositions2d(2 * j, p0, y0, 0, p1, m_base, 0, p0, m_base, 0);
            m_data.SetPositions2d(2 * j + 1, p0, y0, 0, p1, y1, 0, p1, m_base, 0);
        }
        else
        {
            // The bar width setting acts as the space between neighbouring bars, half of it taken
            // from each side. A slot of 20 with a setting of 4 gives a bar 16 wide.
            float g = m_bar_width / 2;
            if (g >= p1 - p0)
                g = 0;
            m_data.SetPositions2d(2 * j, p0 + g, y0, 0, p1 - g, y0, 0, p1 - g, m_base, 0);
            m_data.SetPositions2d(2 * j + 1, p0 + g, y0, 0, p1 - g, m_base, 0, p0 + g, m_base, 0);
        }
        m_data.SetColour(2 * j, c[0], c[1], c[2], 1);
        m_data.SetColour(2 * j + 1, c[0], c[1], c[2], 1);
    }
    return true;
}

void MWinGraph::DestroyGraphicsObjects()
{
    m_axes.Destroy();
    m_band.Destroy();
    m_ticks.Destroy();
    m_data.Destroy();
    MWinButton::DestroyGraphicsObjects();
}

// --- Drawing ---

void MWinGraph::Render()
{
    if (!m_shown || !IsRenderable())
        return;
    RenderTexBut(GetTextureState());
    // Axes, ticks, data and labels are drawn with the crop off. A tick longer than the margin
    // reaches outside the button's area.
    TurnOffCrop();
    if (m_draw_axes)
        m_axes.Draw();
    std::vector<float> horz, vert;
    GetDrawnTicks(&horz, &vert);
    if (!horz.empty() || !vert.empty())
    {
        // The tick translations must not carry over to the data drawn afterwards, so the matrix is
        // saved here and restored after the last tick.
        eng_current_device->PushTransformMatrix();
        m_ticks.BeginDrawParts();
        for (float y : vert)
        {
            // Screen units become units of half the 640 x 480 screen, and y changes sign because
            // it grows downwards on the screen. A tick at y 120 moves by -0.5, one at x 160 by
            // 0.5.
            eng_current_device->SetWorldMatrixToTranslation(0, -y / 240.0f, 0);
            m_ticks.DrawPart(0, 2);
        }
        for (float x : horz)
        {
            eng_current_device->SetWorldMatrixToTranslation(x / 320.0f, 0, 0);
            m_ticks.DrawPart(2, 2);
        }
        m_ticks.EndDrawParts();
        eng_current_device->PopTransformMatrix();
    }
    m_data.Draw();
    EngFont *font = GetFont();
    if (m_texts && font)
    {
        SetFontScaleForText();
        EngFontPrepareForDrawingWithScreenOrientation(1);
        // Both tables follow the label order of the anchors, so a change to that order has to be
        // made in all of them.
        const char h_align[4] = {2, 2, 1, 1}, v_align[4] = {1, 2, 0, 0};
        for (int i = 0; i < 4; i++)
            if (m_texts[i][0])
                font->DrawString(m_anchors[2 * i], m_anchors[2 * i + 1], h_align[i], v_align[i], m_texts[i],
                                 0);
        EngFontRestoreAfterDrawing();
    }
}
