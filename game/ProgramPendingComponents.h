#pragma once
// The operations of components that the program's start-up, device and exit callbacks call but
// that are not part of this build yet. Each stand-in does nothing but note once in the log that
// its component is missing, and answers as that component does when it has nothing to do. When a
// component arrives, its declarations move to its own header and its stand-ins here go.

// --- Platform icons ---
// Stand-in: false.
char PlatformCreateGraphics();
void PlatformReleaseGraphics();
