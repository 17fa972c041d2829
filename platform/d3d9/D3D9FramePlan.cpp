// The frame plan: whole, in part or over the still picture.
// How the device's parts fit together: platform/d3d9/README.md.

#include "platform/d3d9/D3D9FramePlan.h"

#include "platform/d3d9/D3D9Damage.h"

namespace d3d9gl
{

// Tries the cheapest way first: boxes, then the still picture, then whole. last, now and still
// must be non-null once may_draw_in_part holds, as they are dereferenced unchecked.
FramePlan PlanFrame(const FrameFacts &f)
{
    FramePlan plan;
    const bool whole = f.must_draw_whole || f.frame_sent;
    const bool may_draw_in_part = !whole && f.has_canvas && f.stands_alone && !f.multisampled;
    if (may_draw_in_part && f.canvas_holds_last &&
        FindDamage(*f.last, *f.now, f.still->size(), f.width, f.height, &plan.damage, &plan.common))
        plan.draw = FrameDraw::InPart;
    if (plan.draw == FrameDraw::Whole && may_draw_in_part)
    {
        // Replaces whatever a failed FindDamage left in common. canvas_holds_last isn't needed
        // here, since the copied still picture covers the whole window.
        plan.common = CallsAlikeAtStart(*f.now, *f.last);
        // The whole clear must lie inside the shared calls: with common 8, a cleared_mark of 7
        // passes and 8 doesn't.
        if (MarksBeginWith(*f.now, *f.still) ||
            (plan.common >= STILL_MIN_CALLS && f.cleared_mark < plan.common))
        {
            plan.draw = FrameDraw::OverStill;
            plan.damage.assign(1, RECT{0, 0, static_cast<LONG>(f.width), static_cast<LONG>(f.height)});
        }
    }
    if (plan.draw != FrameDraw::Whole)
        return plan;
    // Tested before whole, which frame_sent also sets.
    if (f.frame_sent)
        plan.why = WholeWhy::SentBeforePresent;
    else if (whole)
        plan.why = WholeWhy::WindowOrDevice;
    else if (!f.stands_alone)
        plan.why = WholeWhy::NoWholeClear;
    else if (!f.canvas_holds_last)
        plan.why = WholeWhy::AfterNotAlone;
    else if (f.multisampled)
        plan.why = WholeWhy::Multisampled;
    else
        plan.why = WholeWhy::ChangedMuch;
    return plan;
}

} // namespace d3d9gl
