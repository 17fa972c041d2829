/*
 * Turns pointer moves and button events into scroll positions on two axes and into counted taps. A
 * press inside the area arms the enabled axes, moves past the threshold start a drag, and the
 * release leaves the axes idle. Tick then does what needs time: it hands a waiting tap to the
 * callback, or springs an idle axis back inside its limits. Times come from the engine's clock, so
 * the press, the release and Tick have to run against the same clock. TurnOn must have succeeded
 * before events or ticks have an effect.
 */
#include "engine/core/EngScroller.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"

#include <cmath>

namespace
{
const float kNoCoordinate = -9999.0f;
const double kTapMaxPressTime = 0.2;
const double kTapDeliveryDelay = 0.3;
const float kDefaultThreshold = 3.0f;
} // namespace

// Calls ResetAxis directly, since Reset would report an error while the scroller is off.
EngScroller::EngScroller()
{
    ResetAxis(AXIS_X);
    ResetAxis(AXIS_Y);
}

EngScroller::~EngScroller()
{
    TurnOff();
}

void EngScroller::TurnOff()
{
    m_on = false;
}

void EngScroller::SetTapCallback(EngScrollerTapCB callback, void *user)
{
    m_tap_callback = callback;
    m_tap_user = user;
}

void EngScroller::TurnOn(const _Dimension *area, char lock_to_one_axis, char x_enabled, float x_position,
                         float x_min, float x_max, float x_speed, float x_threshold, char x_overscroll,
                         char y_enabled, float y_position, float y_min, float y_max, float y_speed,
                         float y_threshold, char y_overscroll, float friction)
{
    _Dimension a = area ? *area : _Dimension{0, 0, 640, 480};
    if (a.width <= 0 || a.height <= 0)
    {
        // The scroller keeps its earlier state here, settings included: one that was already on
        // stays on with its old area.
        DebugError(ENG_FUNC, "Invalid Dimension");
        return;
    }
    m_area = a;
    m_lock_to_one_axis = lock_to_one_axis;

    struct Settings
    {
        char enabled;
        float position, minimum, maximum, speed, threshold;
        char overscroll;
    } settings[2] = {
        {x_enabled, x_position, x_min, x_max, x_speed, x_threshold, x_overscroll},
        {y_enabled, y_position, y_min, y_max, y_speed, y_threshold, y_overscroll},
    };
    for (int i = 0; i < 2; i++)
    {
        Axis &axis = m_axis[i];
        axis.enabled = settings[i].enabled;
        axis.position = settings[i].position;
        axis.minimum = settings[i].minimum;
        axis.maximum = settings[i].maximum;
        axis.speed = settings[i].speed;
        // A negative threshold selects 3. Zero is kept and lets any movement start a drag.
        axis.threshold = settings[i].threshold < 0 ? kDefaultThreshold : settings[i].threshold;
        axis.overscroll = settings[i].overscroll;
        // friction is the share of the distance covered in 1/60 s: 0.1 gives a speed of 6, and 6
        // times a frame of 1/60 s is 0.1 again.
        axis.spring_speed = friction * 60.0f;
        axis.state = STATE_IDLE;
    }
    // Must come before ResetAxes, whose calls to Reset report an error while the scroller is off.
    m_on = true;
    ResetAxes();
}

void EngScroller::ResetAxis(int axis)
{
    Axis &a = m_axis[axis];
    a.state = STATE_IDLE;
    a.last_coordinate = kNoCoordinate;
    if (a.position < a.minimum)
        a.position = a.minimum;
    if (a.position > a.maximum)
        a.position = a.maximum;
}

// While the scroller is off this is reported, but the axis is still reset.
void EngScroller::Reset(int axis)
{
    if (axis != AXIS_X && axis != AXIS_Y)
    {
        DebugError(ENG_FUNC, "Bad axis %d", axis);
        return;
    }
    if (!m_on)
        DebugError(ENG_FUNC, "Not on");
    ResetAxis(axis);
}

void EngScroller::ResetAxes()
{
    // Zero means that no tap is waiting, so a pending series is dropped without a callback.
    m_tap_time = 0;
    m_was_pressed = false;
    Reset(AXIS_X);
    Reset(AXIS_Y);
}

void EngScroller::SetXPosition(float position)
{
    // The reset ends a running drag, which would otherwise overwrite the position at the next
    // move. The new position is not clamped: outside the limits, Tick springs it back.
    Reset(AXIS_X);
    m_axis[AXIS_X].position = position;
}

void EngScroller::SetYPosition(float position)
{
    Reset(AXIS_Y);
    m_axis[AXIS_Y].position = position;
}

char EngScroller::IsPointInArea() const
{
    // The right and bottom edges lie outside: with x 0 and width 640, 0 is in and 640 is not.
    return m_last_x >= m_area.x && m_last_x < m_area.x + m_area.width && m_last_y >= m_area.y &&
           m_last_y < m_area.y + m_area.height;
}

// The lock holds only against an enabled axis that is really dragging; pressed or tracking does
// not block the other one.
char EngScroller::IsOtherAxisDragging(int axis) const
{
    const Axis &other = m_axis[1 - axis];
    return m_lock_to_one_axis && other.enabled && other.state == STATE_DRAGGING;
}

char EngScroller::TrackAxis(int axis, float coordinate, float area_size)
{
    if (!m_on || IsOtherAxisDragging(axis))
        return false;
    Axis &a = m_axis[axis];
    // The steps run in order, so one move can take an axis from pressed through to dragging.
    if (a.state == STATE_PRESSED)
    {
        // The drag is measured from the first move after the press, not from the press itself.
        a.press_coordinate = coordinate;
        a.drag_start = a.position;
        a.state = STATE_TRACKING;
    }
    // Once past the threshold the whole distance counts, so the content catches up with the
    // pointer in one step.
    if (a.state == STATE_TRACKING && std::fabs(coordinate - a.press_coordinate) > a.threshold)
        a.state = STATE_DRAGGING;
    if (a.state == STATE_DRAGGING)
    {
        // The content follows the pointer.
        a.position = a.drag_start - (coordinate - a.press_coordinate) / area_size * a.speed;
        if (!a.overscroll)
        {
            if (a.position < a.minimum)
                a.position = a.minimum;
            if (a.position > a.maximum)
                a.position = a.maximum;
        }
    }
    a.last_coordinate = coordinate;
    return a.state != STATE_IDLE;
}

// With the axis lock and no drag yet, only the axis with the larger distance from the press point
// is tracked, and a tie goes to y. Once one axis drags, TrackAxis turns the other away.
char EngScroller::MouseMove(float x, float y, char ignore)
{
    if (!m_on || ignore)
        return false;
    m_last_x = x;
    m_last_y = y;

    Axis &ax = m_axis[AXIS_X];
    Axis &ay = m_axis[AXIS_Y];
    char track_x = ax.enabled;
    char track_y = ay.enabled;
    if (m_lock_to_one_axis && ax.enabled && ay.enabled && ax.state != STATE_DRAGGING &&
        ay.state != STATE_DRAGGING)
    {
        if (std::fabs(y - m_press_y) < std::fabs(x - m_press_x))
            track_y = false;
        else
            track_x = false;
    }
    char used = false;
    if (track_x && TrackAxis(AXIS_X, x, m_area.width))
        used = true;
    if (track_y && TrackAxis(AXIS_Y, y, m_area.height))
        used = true;
    return used;
}

char EngScroller::MouseButton(char ignore, char pressed, float x, float y, char cancel, char allow_tap)
{
    if (!m_on || ignore)
        return false;
    if (cancel)
    {
        // A cancel also drops a waiting tap and the memory of the press, so the release that
        // follows cannot count as a tap.
        ResetAxes();
        return false;
    }
    m_last_x = x;
    m_last_y = y;
    if (pressed)
    {
        m_press_x = x;
        m_press_y = y;
        m_press_time = eng_main_current_time;
    }

    char result = false;
    char was_pressed = m_was_pressed;
    m_was_pressed = pressed;

    // A tap needs a short press and no enabled axis that is dragging or idle. A press outside the
    // area leaves the axes idle and so never becomes a tap.
    if (!pressed && was_pressed && eng_main_current_time - m_press_time <= kTapMaxPressTime)
    {
        char all_pressed = true;
        char any_enabled = false;
        for (const Axis &a : m_axis)
        {
            if (!a.enabled)
                continue;
            any_enabled = true;
            if (a.state != STATE_PRESSED && a.state != STATE_TRACKING)
                all_pressed = false;
        }
        if (any_enabled && all_pressed)
        {
            if (!allow_tap)
                return false;
            // A tap that is still waiting makes this one part of its series; otherwise counting
            // starts at 1.
            m_tap_count = m_tap_time == 0 ? 1 : m_tap_count + 1;
            m_axis[AXIS_X].state = STATE_IDLE;
            m_axis[AXIS_Y].state = STATE_IDLE;
            // Restarts the wait: taps at 10.0 and 10.2 are delivered together from 10.5 on, with a
            // count of 2.
            m_tap_time = eng_main_current_time;
            m_tap_kind = 0;
            m_tap_x = x;
            m_tap_y = y;
            return true;
        }
    }

    for (int i = 0; i < 2; i++)
    {
        Axis &a = m_axis[i];
        if (!a.enabled)
            continue;
        if (pressed)
        {
            if (IsOtherAxisDragging(i))
                continue;
            if (a.state != STATE_IDLE)
                ResetAxis(i);
            if (IsPointInArea())
            {
                a.state = STATE_PRESSED;
                result = true;
            }
        }
        else if (a.state != STATE_IDLE)
        {
            // The position stays where the drag left it, even past a limit, so that Tick can
            // spring it back. An axis that was already idle is clamped at once by ResetAxis below.
            a.state = STATE_IDLE;
            result = true;
        }
        else
            ResetAxis(i);
    }
    return result;
}

// Both halves see the same time, so the press lasts 0 s and counts as a tap if it lies in the area
// and an axis is enabled.
void EngScroller::Click(char ignore, float x, float y)
{
    if (ignore)
        return;
    MouseButton(false, true, x, y, false, true);
    MouseButton(false, false, x, y, false, true);
}

char EngScroller::Tick()
{
    if (!m_on)
        return false;
    if (m_tap_time != 0)
    {
        // The axes rest while a tap waits to see whether another follows.
        if (eng_main_current_time >= m_tap_time + kTapDeliveryDelay)
        {
            // Cleared before the callback, so a tap that the callback starts itself is not lost.
            m_tap_time = 0;
            if (m_tap_callback)
                m_tap_callback(m_tap_kind, m_tap_count, m_tap_x, m_tap_y, m_tap_user);
        }
        return true;
    }

    char moved = false;
    for (Axis &a : m_axis)
    {
        if (!a.enabled || a.state != STATE_IDLE)
            continue;
        if (a.position < a.minimum)
        {
            // The added 1 keeps the step from shrinking to nothing near the limit, so the axis
            // arrives. Being 9 short with a factor of 0.1 gives (9 + 1) * 0.1 = 1. The test below
            // stops an overshoot at the limit.
            a.position += (a.minimum - a.position + 1.0f) * a.spring_speed * eng_main_frame_period;
            if (a.position > a.minimum)
                a.position = a.minimum;
            moved = true;
        }
        else if (a.position > a.maximum)
        {
            a.position -= (a.position - a.maximum + 1.0f) * a.spring_speed * eng_main_frame_period;
            if (a.position < a.maximum)
                a.position = a.maximum;
            moved = true;
        }
    }
    return moved;
}
