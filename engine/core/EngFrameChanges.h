#pragma once

#include <functional>

// What the program has told of changes to its picture since the last frame drawn. A frame that
// wakes from a rest (the picture stood still and no event came) is drawn only when something was
// marked: the frame loop neither builds nor records nor compares it otherwise. Events of the
// desktop (input, the window exposed, the device made again) end a rest before its time and are
// drawn as any frame; what changes the picture by itself marks here: a timer that shows something
// reaching its time, a screen or popup going up or down, an animation set going by a tick.

// Something shown changed (or may have): the next frame is drawn.
void EngFrameChangesMark();
// What is shown changes by itself at that time of the engine's clock (the clock's next second,
// a fade's next step): the first frame at or after it is drawn. The earliest time named is kept.
void EngFrameChangesMarkAt(double time);
// Whether the frame at that time must be drawn; a true answer takes the marks it answered for.
// timed_only (when given) tells whether a time reached was all there was: nothing else marked.
bool EngFrameChangesTake(double now, bool *timed_only = nullptr);
// While the frame loop draws a frame that a time reached asked for and nothing else (a wake from
// a rest at the clock's next second, no event, nothing marked): true. What else is shown then is
// as the last frame showed it.
bool EngFrameChangesDrawingTimedOnly();
void EngFrameChangesSetDrawingTimedOnly(bool timed_only);
// The earliest time named and not yet taken, or a negative value when none is: a rest ends then.
double EngFrameChangesNextTime();
// While one lives, what is marked is the step of a time named and reached (a fade's step drawn at
// the time it named): the wake that draws it rests again at once, as for the clock's second.
class EngFrameChangesTimedStep
{
public:
    EngFrameChangesTimedStep();
    ~EngFrameChangesTimedStep();
    EngFrameChangesTimedStep(const EngFrameChangesTimedStep &) = delete;
    EngFrameChangesTimedStep &operator=(const EngFrameChangesTimedStep &) = delete;
};
// Forgets every mark (a fresh start of the loop, the tests').
void EngFrameChangesReset();

// --- Saves that follow the frame ---
// Work an action asks for that the frame answering it does not need: the statistics and the
// scores of a game left for a new deal, each a file written and flushed to the disk, come after
// the new deal's first frame instead of before it. From EngAfterFrameHold to the end of that
// frame, EngAfterFrame keeps the work (in order); at any other time it runs the work at once. The
// frame loop runs what is kept as soon as the frame has been presented (or found unchanged), in
// the same tick, and the program's close runs it too: a program killed after that frame has
// every save on disk.
void EngAfterFrameHold();
void EngAfterFrame(std::function<void()> work);
// Runs what is kept, in order, and ends the hold.
void EngAfterFrameRun();
