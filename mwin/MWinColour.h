#pragma once
// MWinColour (type 10): the colour picker. Three horizontal scrollbars stacked in the control
// choose hue (0..255, an index into the toolkit's hue table), saturation and value (0..1); each
// bar shows the colours it reaches as a gradient uploaded into the toolkit's shared colour
// texture of that bar just before it is drawn. The control keeps the RGB colour, may write it
// (times a scale, plus an offset) into a bound three-float variable, and reports changes with
// colour_dragging set while a bar is being dragged.
//
// The bars are parts of the control, not children of the window: the control forwards the
// pointer, wheel and highlight to them.

#include "mwin/MWinScrollbar.h"

const int MWIN_COLOUR_BAR_W = 256;
const int MWIN_COLOUR_BAR_H = 32;
const int MWIN_COLOUR_BAR_BYTES = MWIN_COLOUR_BAR_W * MWIN_COLOUR_BAR_H * 3;

class MWinColour : public MWinButton
{
public:
    MWinColour(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, const char *text, float x,
               float y, float w, float h);
    ~MWinColour() override;
    static MWinColour *From(MWinButton *button);

    void Set(float r, float g, float b, char notify);
    void SetFromVector(const float *rgb, char notify);
    void RegisterColourVariable(float *var);
    void RegisterColourVariableScaled(float *var, float scale, float offset);
    void UpdateFromVariable(char notify);
    void UpdateFromScrollbars(char notify);
    bool CreateScrollbarsIfNeeded();
    // Rebuilds the gradients, recomputes the colour, writes the variable and (notify) reports.
    void UpdateBars(char notify);

    const float *GetColour() const { return m_colour; }
    float GetHue() const { return m_hue; }
    float GetSaturation() const { return m_saturation; }
    float GetValue() const { return m_value; }
    MWinHorzScrollbar *GetBar(int i) const { return i >= 0 && i < 3 ? m_bars[i] : nullptr; }
    const unsigned char *GetBarPixels(int i) const { return i >= 0 && i < 3 ? m_bar_pixels[i] : nullptr; }
    // The hue table's colour at an index (clamped to 0..255).
    static void HueColour(MWin *mwin, float hue, float *rgb);

    void PositionUpdated() override;
    void Render() override;
    char HandleMouseButton(char other_button, char down, int c) override;
    char HandleDoubleClick(char other_button) override;
    void ClearPressed() override;
    char HandleMouseMove() override;
    char HandleWheel(int delta) override;
    char HoldsInput() override;
    void SetHighlight() override;
    void LoseHighlight() override;

private:
    static void BarCallback(MWin *mwin, _MWinButtonCallbackInfo *info, int bar, int, void *data);
    void SetDefaults();
    void ColourFromHSV();
    void WriteVariable();
    void DeleteBars();
    void HighlightBarUnderPointer();

    float m_colour[3] = {0.5f, 0.5f, 0.5f};
    float m_var_scale = 1;
    float m_var_offset = 0;
    float m_hue = 127.5f;
    float m_saturation = 0.5f;
    float m_value = 0.5f;
    unsigned char *m_bar_pixels[3] = {nullptr, nullptr, nullptr};
    MWinHorzScrollbar *m_bars[3] = {nullptr, nullptr, nullptr};
};
