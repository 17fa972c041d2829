#pragma once
// Scrollbars: a control holding one value between a minimum and a maximum, changed by dragging
// its thumb along the track, pressing the track (one page step toward the pointer), the wheel
// (small steps) and the arrow and page keys. MWinHorzScrollbar (type 4) is the slider of the
// option pages and may place its thumb on a logarithmic scale; MWinVertScrollbar (type 5)
// scrolls the contents of the controls that own it. Both share MWinScrollbar, which holds the
// one design; only the axis, the keys, the snap values and the value-text formats differ.
//
// A value change reports scroll_value (and scroll_dragging while the thumb is held) through the
// control's callback and is written into a bound char (clamped to -127..127) or float.

#include "mwin/MWinGroup.h"
#include "mwin/MWinWindow.h"

class MWinScrollbar : public MWinButton
{
public:
    // The scrollbar a window's group creates and owns; null when it refuses.
    template <typename T>
    static T *Add(MWinWindow *window, const char *id, const char *texbut_id, const char *text, float x, float y,
                  float w, float h);

    void SetRange(float min, float max, float page, float small);
    void SetRangeDouble(double min, double max, double page, double small);
    void SetRangeInt(int min, int max, int page, int small);
    // The one way the value changes: clamps, snaps, rebuilds the value text, writes the bound
    // variable and reports (see the class comment).
    void SetPosDouble(double value, char dragging, char force, char callback);
    void SetPos(float value, char callback) { SetPosDouble(value, 0, 0, callback); }
    void SetPosInt(int value, char callback) { SetPosDouble(value, 0, 0, callback); }
    double GetPosDouble() const;
    float GetPos() const { return static_cast<float>(GetPosDouble()); }
    double GetMin() const { return m_min; }
    double GetMax() const { return m_max; }
    double ApplySnap(double value);
    void SetSnap(float snap) { m_snap = snap; }
    // mode 0 leaves the text alone; label_len leading characters of the text stay as a label.
    void SetValueText(char mode, int label_len, float multiplier, char brackets);

    bool RegisterFloatVariable(float *var, float mult, char callback);
    void UpdateFromVariable(char callback);

    // The thumb's place along the axis (screen units) and its length.
    float GetThumbStart();
    float GetThumbLength();
    // The value whose thumb centre lies under the pointer coordinate p.
    double ValueFromPointer(float p);

    void RenderContents();

    // Slots.
    void Render() override;
    char HandleMouseButton(char other_button, char down, int c) override;
    char HandleDoubleClick(char other_button) override;
    void ClearPressed() override;
    char HandleMouseMove() override;
    char HandleWheel(int delta) override;
    char HandleKeyDown(int key) override;
    char HoldsInput() override;
    void LoseHighlight() override;

protected:
    MWinScrollbar(MWin *mwin, const char *id, MWinGroup *group, _MWinButtonType type, const char *texbut_id,
                  const char *text, float x, float y, float w, float h);
    bool Vertical() const { return m_type == MWIN_BUTTON_VERT_SCROLLBAR; }
    void EndDrag();
    void PageStep(int direction);
    void SmallStep(char up);
    float TrackInset();
    void RebuildValueText();
    float Pointer();

    double m_position = 0;
    double m_min = 0;
    double m_max = 100;
    double m_page = 10;
    double m_small = 1;
    char m_log_scale = 0;
    float m_log_factor = 1;
    char m_value_text_mode = 0;
    int m_label_len = 0;
    float m_text_mult = 1;
    float m_snap = 0;
    char m_brackets = 0;
    char m_drag_changed = 0;
};

class MWinHorzScrollbar : public MWinScrollbar
{
public:
    static constexpr _MWinButtonType kType = MWIN_BUTTON_HORZ_SCROLLBAR;
    MWinHorzScrollbar(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, const char *text, float x,
                      float y, float w, float h);
    void UseLogScale(char on, float factor);
    bool RegisterCharVariable(char *var, char callback);
};

class MWinVertScrollbar : public MWinScrollbar
{
public:
    static constexpr _MWinButtonType kType = MWIN_BUTTON_VERT_SCROLLBAR;
    MWinVertScrollbar(MWin *mwin, const char *id, MWinGroup *group, const char *texbut_id, const char *text, float x,
                      float y, float w, float h);
};

template <typename T>
T *MWinScrollbar::Add(MWinWindow *window, const char *id, const char *texbut_id, const char *text, float x, float y,
                      float w, float h)
{
    MWinGroup *group = window ? window->GetGroup() : nullptr;
    if (!group || !group->PreAddButton(id, T::kType, nullptr))
        return nullptr;
    T *bar = new T(window->GetMWin(), id, group, texbut_id, text, x, y, w, h);
    group->CompleteAddButton(bar);
    return bar;
}
