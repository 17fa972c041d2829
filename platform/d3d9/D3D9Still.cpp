// The still picture: the first calls of a frame kept drawn while they stay the same.
// How the device's parts fit together: platform/d3d9/README.md.

#include "platform/d3d9/D3D9GLDevice.h"

#include <algorithm>

namespace d3d9gl
{

bool StillPicture::HeldLast(const std::vector<Mark> &last, const std::vector<Mark> &now) const
{
    return m_marks.size() <= now.size() && MarksBeginWith(last, m_marks);
}

void StillPicture::StartFrame(GLDevice &device, const FramePlan &plan, size_t cleared_mark)
{
    m_from = 0;
    const size_t common = plan.common;
    const bool over_still = plan.draw == FrameDraw::OverStill;
    // The plan's boxes are the replay's by now.
    if (plan.InPart() && !device.m_send.damage.empty())
    {
        m_run = common > 0 && common == m_wanted ? m_run + 1 : 1;
        const bool reaches_in = !over_still && HeldLast(device.m_rec.last_marks, device.m_rec.marks) &&
                                cleared_mark < m_marks.size();
        const bool replaced = reaches_in && MostlyReplaced(device.m_rec.marks);
        // A run of frames that change at the same call inside the picture (a card taken from a
        // pile and dragged) would draw it again in the boxes at each frame, the board under the
        // card with it: once the run is long enough, the picture is made again of the calls
        // before the change, and the frames after draw only the moving card over it.
        const bool run_inside = reaches_in && common < m_marks.size() && m_run >= STILL_AFTER_FRAMES &&
                                common >= STILL_MIN_CALLS && cleared_mark < common;
        if (Holds(device.m_rec.marks))
            m_from = m_marks.size();
        else if (reaches_in && !replaced && !run_inside && Refresh(device))
            m_from = m_marks.size();
        else if (common >= STILL_MIN_CALLS && (m_run >= STILL_AFTER_FRAMES || over_still) &&
                 cleared_mark < common)
        {
            Make(device, common);
            if (!m_marks.empty())
                m_from = common;
        }
        else if (replaced)
            Drop();
        m_wanted = common;
    }
    else if (!plan.InPart())
        m_wanted = 0, m_run = 0;
}

void StillPicture::Make(GLDevice &device, size_t calls)
{
    Drop();
    if (!m_canvas.fbo && !device.MakeCanvas(&m_canvas, 0, false))
        return;
    // The canvas starts without depth: it gets one only if those calls need it.
    device.FreeCanvasDepth(&m_canvas);
    Draw(device, calls, false);
}

bool StillPicture::Draw(GLDevice &device, size_t calls, bool in_boxes)
{
    // The frame's first calls into the still canvas (in full, or in the damaged boxes); then the
    // frame is sent as usual, from the state it started with.
    device.LendCanvasDepth(&m_canvas);
    m_failed = false;
    GLDevice::SentState start;
    device.SaveSentState(&start);
    device.BindCanvas(m_canvas);
    device.m_rec.sent = device.m_rec.ops_start;
    device.m_rec.mark_at = 0;
    m_until = calls;
    m_refreshing = in_boxes;
    const bool in_part = device.m_send.in_part;
    device.m_send.in_part = in_boxes;
    device.SendRecordedCalls();
    device.m_send.in_part = in_part;
    m_refreshing = false;
    m_until = SIZE_MAX;
    device.RestoreSentState(start);
    device.BindCanvas(device.m_canvas);
    device.m_rec.sent = device.m_rec.ops_start;
    device.m_rec.mark_at = 0;
    device.m_rec.frame_sent = false;
    if (m_failed)
        return false;
    m_marks.assign(device.m_rec.marks.begin(), device.m_rec.marks.begin() + static_cast<long>(calls));
    return true;
}

bool StillPicture::MostlyReplaced(const std::vector<Mark> &now)
{
    m_sorted_now.clear();
    for (const Mark &m : now)
        m_sorted_now.push_back({m.a, m.b});
    std::sort(m_sorted_now.begin(), m_sorted_now.end());
    size_t gone = 0;
    for (const Mark &m : m_marks)
        if (!std::binary_search(m_sorted_now.begin(), m_sorted_now.end(), std::make_pair(m.a, m.b)))
            gone++;
    return 2 * gone > m_marks.size();
}

bool StillPicture::Refresh(GLDevice &device)
{
    if (Draw(device, m_marks.size(), true))
    {
        device.m_counts.still_redrawn++;
        return true;
    }
    Drop();
    return false;
}

void StillPicture::Drop()
{
    m_marks.clear();
    m_wanted = 0;
    m_run = 0;
}

bool StillPicture::TakesCall(GLDevice &device, bool depth)
{
    if (m_until != SIZE_MAX && depth && !m_canvas.depth && !m_failed)
    {
        if (m_refreshing || !device.AddCanvasDepth(&m_canvas))
            m_failed = true;
    }
    return !(m_refreshing && m_failed);
}

} // namespace d3d9gl
