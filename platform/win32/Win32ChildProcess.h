#pragma once
// Work done in a copy of the running program that ends with the work: a window made with
// libraries the program does not otherwise need (the desktop's own toolkit) is shown there, so
// that what they load and keep never stays in the program's memory.
//
// The copy starts as the program stands (its memory, open files, settings and texts) but with no
// other thread: the program first waits for the graphics driver's loading ahead to be done
// (Win32DriverAhead.h), so that the copy may load libraries of its own. SDL's connection to the
// display stays the program's: the copy must not use SDL's video (its desktop rectangles are
// those of the program, Win32KeepDesktopRects); the toolkit it shows opens a connection of its
// own. The copy has a stop pipe of its own (Win32Stop.h): a request to stop the
// program while the copy runs is passed on to it as the same signal, and the copy ends its work
// as the program would.

enum Win32ChildOutcome
{
    WIN32_CHILD_NOT_STARTED = 0, // no copy could be made: nothing ran
    WIN32_CHILD_ANSWERED = 1,    // the work ran to its end and answered
    WIN32_CHILD_NO_ANSWER = -1,  // the copy ended (or was ended) without its whole answer
};

// Runs in the copy: fills answer (answer_size bytes, zeroed before) and returns a small code.
typedef int (*Win32ChildWork)(void *answer, int answer_size, void *context);

// Runs work in a copy of the program and waits for it. On WIN32_CHILD_ANSWERED, answer holds
// what the work filled in and *code what it returned; otherwise neither is touched.
Win32ChildOutcome Win32RunInChildProcess(Win32ChildWork work, void *context, void *answer, int answer_size,
                                         int *code);
