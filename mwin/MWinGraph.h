#pragma once
// MWinGraph (type 12): a small chart of a series of values drawn as a line, a filled area or
// bars on two axes with tick marks and four texts at the axis ends (vertical top and bottom,
// horizontal start and end). All geometry is built into triangle lists whenever the area, the
// style, the colours, the marks or a value change; a frame only draws the prepared lists.

#include "mwin/MWinButton.h"

#include <vector>

class MWinGraph : public MWinButton
{
public:
    MWinGraph(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, const char *text, float x,
              float y, float w, float h);
    ~MWinGraph() override;
    // The control a window's group creates and owns; null when it refuses.
    static MWinGraph *Add(MWinWindow *window, const char *id, const char *texbut_id, float x, float y,
                          float w, float h);
    static MWinGraph *From(MWinButton *button);

    bool SetMarks(double horz_min, double horz_max, int count, double vert_min, double vert_max,
                  int vert_count);
    bool SetMarkValue(int mark, double value);
    void SetStyle(unsigned style, char draw_axes, int tick_mode, float margin, float line_width,
                  float axis_thickness, float tick_thickness, float tick_length, float bar_width);
    void SetColours(float r1, float g1, float b1, float r2, float g2, float b2, float r3, float g3, float b3);
    void SetTexts(const char *vert_top, const char *vert_bottom, const char *horz_start,
                  const char *horz_end);

    int GetMarkCount() const { return m_horz_count; }
    int GetVertCount() const { return m_vert_count; }
    double GetMarkValue(int mark) const;
    int GetStyle() const { return m_style; }
    // The segments of the data (count - 1 for lines and areas, count for bars).
    int GetNumSegments() const;
    // Tick positions as last built: x of the horizontal ticks (segments + 1), y of the vertical ones.
    const std::vector<float> &GetHorzTickX() const { return m_horz_ticks; }
    const std::vector<float> &GetVertTickY() const { return m_vert_ticks; }
    // The ticks the tick mode draws: horizontal x positions and vertical y positions.
    void GetDrawnTicks(std::vector<float> *horz, std::vector<float> *vert) const;
    // The screen point of value j as last built.
    bool GetPoint(int j, float *x, float *y) const;
    float GetBase() const { return m_base; }
    // Text i (0 vertical top, 1 vertical bottom, 2 horizontal start, 3 horizontal end) and its anchor.
    const char *GetText(int i) const;
    void GetTextAnchor(int i, float *x, float *y) const;
    bool IsBuilt() const { return m_built != 0; }

    void DestroyGraphicsObjects() override;
    void PositionUpdated() override;
    void Render() override;

private:
    struct Mark
    {
        double value;
        float x, y;
    };
    bool Rebuild();
    float ValueY(double v) const;

    double m_horz_min = 0, m_horz_max = 100;
    int m_horz_count = 0;
    double m_vert_min = 0, m_vert_max = 100;
    int m_vert_count = 4;
    float m_anchors[8] = {};
    Mark *m_marks = nullptr;
    char (*m_texts)[32] = nullptr;
    int m_style = 0;
    char m_draw_axes = 1;
    int m_tick_mode = 1;
    float m_margin = 0;
    float m_line_width = 4;
    float m_axis_thickness = 2;
    float m_tick_thickness = 2;
    float m_tick_length = 8;
    float m_bar_width = 0;
    float m_axis_colour[3] = {0.6f, 0.6f, 0.6f};
    float m_tick_colour[3] = {0.6f, 0.6f, 0.6f};
    float m_data_colour[3] = {1, 1, 1};
    EngTriangleList m_axes, m_band, m_ticks, m_data;
    std::vector<float> m_horz_ticks, m_vert_ticks;
    std::vector<float> m_points_x, m_points_y;
    float m_base = 0, m_top_y = 0;
    char m_built = 0;
};
