#pragma once
// Requests from outside to stop the program: SIGINT, SIGTERM and SIGHUP (a logout, a service
// manager, Ctrl+C in a terminal, the terminal closed). The handler only records the request;
// every loop of the program that waits (the main loop, the native windows' loops, a message box)
// looks at it and ends as its own close would.
//
// A request stays recorded: a box shown while the program is closing down after a request does
// not wait for a user either. Besides the flag, a request makes a descriptor readable (the read
// end of a pipe, never drained), so that a loop sleeping in poll() or in a GLib main loop wakes.

// Installs the handler for SIGINT, SIGTERM and SIGHUP (again where something else took its
// place). Call it before anything starts SDL, which otherwise installs handlers of its own for
// two of them.
void Win32InstallStopHandler();
// The signal of the first request (SIGINT, SIGTERM or SIGHUP), 0 while none came.
int Win32GetStopRequest();
// Readable from the first request on (it may be asked for before the handler is installed); -1
// when no pipe could be made.
int Win32GetStopDescriptor();
// Forgets a recorded request (for a program that decided to go on, and for tests).
void Win32ClearStopRequest();
// In a copy of the program made by fork (Win32ChildProcess.h): a pipe of its own in place of the
// one shared with the program, so that the program's requests reach the copy only as the signals
// it is sent. Call it before anything is given the descriptor.
void Win32RenewStopDescriptor();
