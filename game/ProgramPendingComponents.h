#pragma once
// The operations of components that the program's start-up, device and exit callbacks call but
// that are not part of this build yet. Each stand-in does nothing but note once in the log that
// its component is missing, and answers as that component does when it has nothing to do. When a
// component arrives, its declarations move to its own header and its stand-ins here go.

struct _EngMiscDate;

// --- New-version check ---
// When check_date is not later than seven days before today: today into it and the check; true
// when the player started the download of a new version. Stand-in: false, the date untouched.
char UpdaterCheckIfDue(_EngMiscDate *check_date, int program_number, float version, int type);

// --- Start-up settings dialog ---
// 1 Play, -1 closed or not shown, 0 no main program. Stand-in: 1, the settings as they are.
signed char ResolutionDoDialogPC();

// --- Platform icons ---
// Stand-in: false.
char PlatformCreateGraphics();
void PlatformReleaseGraphics();
