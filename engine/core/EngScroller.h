#pragma once
// Drag scrolling inside a rectangle of the 640x480 virtual screen, on up to two axes.
// The content follows the pointer once it moved past a threshold, may be pulled past its
// limits and springs back; short press-release pairs are reported as taps.

#include "engine/core/EngGeometry.h"

// Called from Tick 0.3 s after the last tap of a series.
typedef void (*EngScrollerTapCB)(int kind, int tap_count, float x, float y, void *user);

class EngScroller
{
public:
    enum
    {
        AXIS_X = 0,
        AXIS_Y = 1,
    };
    enum _State
    {
        STATE_IDLE = 0,
        STATE_PRESSED = 2,
        STATE_TRACKING = 3,
        STATE_DRAGGING = 4,
    };

    EngScroller();
    ~EngScroller();

    // A null area means the whole virtual screen; an empty area leaves the scroller off.
    void TurnOn(const _Dimension *area, char lock_to_one_axis, char x_enabled, float x_position, float x_min,
                float x_max, float x_speed, float x_threshold, char x_overscroll, char y_enabled,
                float y_position, float y_min, float y_max, float y_speed, float y_threshold,
                char y_overscroll, float friction);
    void TurnOff();
    char IsOn() const { return m_on; }

    void SetTapCallback(EngScrollerTapCB callback, void *user);

    void Reset(int axis);
    void ResetAxes();
    void SetXPosition(float position);
    void SetYPosition(float position);
    float GetXPosition() const { return m_axis[AXIS_X].position; }
    float GetYPosition() const { return m_axis[AXIS_Y].position; }
    int GetState(int axis) const { return m_axis[axis].state; }

    char IsPointInArea() const;

    // Each answers whether the scroller used the event.
    char MouseMove(float x, float y, char ignore);
    char MouseButton(char ignore, char pressed, float x, float y, char cancel, char allow_tap);
    void Click(char ignore, float x, float y);
    // True when something moved, or a tap was delivered or is pending.
    char Tick();

private:
    struct Axis
    {
        char enabled;
        float position;
        float minimum;
        float maximum;
        float speed;
        float drag_start;
        int state;
        float press_coordinate;
        float threshold;
        char overscroll;
        float spring_speed;
        float last_coordinate;
    };

    char TrackAxis(int axis, float coordinate, float area_size);
    char IsOtherAxisDragging(int axis) const;
    void ResetAxis(int axis);

    char m_on = false;
    _Dimension m_area = {0, 0, 640, 480};
    char m_lock_to_one_axis = false;
    Axis m_axis[2] = {};
    float m_last_x = 0;
    float m_last_y = 0;
    float m_press_x = 0;
    float m_press_y = 0;
    double m_press_time = 0;
    char m_was_pressed = false;
    double m_tap_time = 0;
    int m_tap_kind = 0;
    int m_tap_count = 0;
    float m_tap_x = 0;
    float m_tap_y = 0;
    EngScrollerTapCB m_tap_callback = nullptr;
    void *m_tap_user = nullptr;
};
