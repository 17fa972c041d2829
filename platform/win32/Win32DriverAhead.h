#pragma once
// The graphics driver loaded ahead of the first window. Loading the system's OpenGL driver (the
// library, its compiler's libraries and their start-up) takes a good part of a window's making;
// the program's own start before its window (its settings, the desktop's size, its texts and
// game) does not need it. A thread of its own therefore opens a connection of its own to the
// display and asks OpenGL about it, which loads and starts the driver there, while the program
// goes on. The window's OpenGL then finds the driver loaded.

// Mesa's software rasteriser starts a thread for each processor and wakes them all at each flush:
// for the small boxes most frames redraw, the waking costs more than the drawing (a card dragged
// on three cores: 17 % of a core with 16 threads, 12 % with 2, 9 % drawing in the calling thread,
// which then draws whole frames, as at the start, the slowest). Two threads, unless the player
// chose otherwise. The rasteriser takes the number when OpenGL first starts for a display (the
// driver loaded ahead, a window made for OpenGL): called before either.
void Win32UseTwoDrawingThreads();

// Starts the loading on its thread (nothing while one is under way or when there is no display to
// connect to).
void Win32LoadGraphicsDriverAhead();

// Waits until that thread has loaded and started the driver (it then only waits, keeping its
// connection); nothing when no loading was started.
void Win32WaitGraphicsDriverAheadLoaded();

// Waits for that thread to have loaded the driver, closes its connection and ends it. Made
// windows call it once their OpenGL is set up (the driver then stays loaded for them); it is
// called at the process's exit too. Nothing when no loading was started.
void Win32FinishGraphicsDriverAhead();
