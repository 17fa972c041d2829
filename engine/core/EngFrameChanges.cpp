// The marks of picture changes the frame loop reads on a wake from a rest (main thread only).

#include "engine/core/EngFrameChanges.h"

#include <utility>
#include <vector>

namespace
{
bool frame_changes_marked = false;
// Any negative value means that no time is pending.
double frame_changes_time = -1;
// A count, not a flag, so nested steps stay in force until the outermost one ends.
int frame_changes_timed_steps = 0;
bool frame_changes_drawing_timed_only = false;
bool after_frame_held = false;
std::vector<std::function<void()>> after_frame_work;
} // namespace

void EngFrameChangesMark()
{
    // Time 0 is due at any non-negative clock value, so the next take still draws but can report
    // timed_only.
    if (frame_changes_timed_steps > 0)
        EngFrameChangesMarkAt(0);
    else
        frame_changes_marked = true;
}

EngFrameChangesTimedStep::EngFrameChangesTimedStep()
{
    frame_changes_timed_steps++;
}

EngFrameChangesTimedStep::~EngFrameChangesTimedStep()
{
    frame_changes_timed_steps--;
}

void EngFrameChangesMarkAt(double time)
{
    // With 5 pending, 7 is ignored and 3 replaces it; -2 is stored as 0, since a negative would
    // read as none.
    if (frame_changes_time < 0 || time < frame_changes_time)
        frame_changes_time = time < 0 ? 0 : time;
}

bool EngFrameChangesTake(double now, bool *timed_only)
{
    const bool due = frame_changes_time >= 0 && now >= frame_changes_time;
    // Must be worked out before the marks are cleared below; it is also set to false when nothing
    // is due.
    if (timed_only)
        *timed_only = due && !frame_changes_marked;
    if (!frame_changes_marked && !due)
        return false;
    frame_changes_marked = false;
    // A plain mark taken at 4 leaves a time of 5 pending.
    if (due)
        frame_changes_time = -1;
    return true;
}

bool EngFrameChangesDrawingTimedOnly()
{
    return frame_changes_drawing_timed_only;
}

void EngFrameChangesSetDrawingTimedOnly(bool timed_only)
{
    frame_changes_drawing_timed_only = timed_only;
}

double EngFrameChangesNextTime()
{
    return frame_changes_time;
}

void EngFrameChangesReset()
{
    // The step count stays, because living step objects will still decrement it.
    frame_changes_marked = false;
    frame_changes_time = -1;
    frame_changes_drawing_timed_only = false;
}

void EngAfterFrameHold()
{
    after_frame_held = true;
}

void EngAfterFrame(std::function<void()> work)
{
    if (!work)
        return;
    if (after_frame_held)
        after_frame_work.push_back(std::move(work));
    else
        work();
}

void EngAfterFrameRun()
{
    after_frame_held = false;
    // Work that is run may keep more (none does now): it runs at once, the hold being over.
    std::vector<std::function<void()>> work;
    // Emptying the shared list first lets running work hold and queue again without disturbing
    // this loop.
    work.swap(after_frame_work);
    for (std::function<void()> &w : work)
        w();
}
