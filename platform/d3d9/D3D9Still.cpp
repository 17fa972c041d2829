// The still picture: the first calls of a frame kept drawn while they stay the same.
// How the device's parts fit together: platform/d3d9/README.md.

#include "platform/d3d9/D3D9GLDevice.h"

namespace d3d9gl
{

bool GLDevice::StillHolds() const
{
    const size_t n = m_still_marks.size();
    if (n == 0 || n > m_marks.size())
        return false;
    for (size_t i = 0; i < n; i++)
        if (m_marks[i].a != m_still_marks[i].a || m_marks[i].b != m_still_marks[i].b)
            return false;
    return true;
}

size_t GLDevice::LeadingCallsAlike() const
{
    const size_t n = std::min(m_marks.size(), m_last_marks.size());
    size_t i = 0;
    while (i < n && m_marks[i].a == m_last_marks[i].a && m_marks[i].b == m_last_marks[i].b)
        i++;
    return i;
}

void GLDevice::MakeStill(size_t calls)
{
    DropStill();
    if (!m_still.fbo && !MakeCanvas(&m_still, 0, false))
        return;
    // The canvas starts without depth: it gets one only if those calls need it.
    FreeCanvasDepth(&m_still);
    DrawStill(calls, false);
}

bool GLDevice::DrawStill(size_t calls, bool in_boxes)
{
    // The frame's first calls into the still canvas (in full, or in the damaged boxes); then the
    // frame is sent as usual, from the state it started with.
    LendCanvasDepth(&m_still);
    m_still_failed = false;
    SentState start;
    SaveSentState(&start);
    BindCanvas(m_still);
    m_sent = m_ops_start;
    m_mark_at = 0;
    m_still_until = calls;
    m_refreshing_still = in_boxes;
    const bool in_part = m_sending_in_part;
    m_sending_in_part = in_boxes;
    SendRecordedCalls();
    m_sending_in_part = in_part;
    m_refreshing_still = false;
    m_still_until = SIZE_MAX;
    RestoreSentState(start);
    BindCanvas(m_canvas);
    m_sent = m_ops_start;
    m_mark_at = 0;
    m_frame_sent = false;
    if (m_still_failed)
        return false;
    m_still_marks.assign(m_marks.begin(), m_marks.begin() + static_cast<long>(calls));
    return true;
}

bool GLDevice::StillHeldLast() const
{
    const size_t n = m_still_marks.size();
    if (n == 0 || n > m_last_marks.size() || n > m_marks.size())
        return false;
    for (size_t i = 0; i < n; i++)
        if (m_last_marks[i].a != m_still_marks[i].a || m_last_marks[i].b != m_still_marks[i].b)
            return false;
    return true;
}

bool GLDevice::RefreshStill()
{
    if (DrawStill(m_still_marks.size(), true))
        return true;
    DropStill();
    return false;
}

void GLDevice::DropStill()
{
    m_still_marks.clear();
    m_still_wanted = 0;
    m_still_run = 0;
}

} // namespace d3d9gl
