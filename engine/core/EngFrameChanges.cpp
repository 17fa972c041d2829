// The marks of picture changes the frame loop reads on a wake from a rest (main thread only).

#include "engine/core/EngFrameChanges.h"

namespace
{
bool frame_changes_marked = false;
double frame_changes_time = -1;
int frame_changes_timed_steps = 0;
} // namespace

void EngFrameChangesMark()
{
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
    if (frame_changes_time < 0 || time < frame_changes_time)
        frame_changes_time = time < 0 ? 0 : time;
}

bool EngFrameChangesTake(double now, bool *timed_only)
{
    const bool due = frame_changes_time >= 0 && now >= frame_changes_time;
    if (timed_only)
        *timed_only = due && !frame_changes_marked;
    if (!frame_changes_marked && !due)
        return false;
    frame_changes_marked = false;
    if (due)
        frame_changes_time = -1;
    return true;
}

double EngFrameChangesNextTime()
{
    return frame_changes_time;
}

void EngFrameChangesReset()
{
    frame_changes_marked = false;
    frame_changes_time = -1;
}
