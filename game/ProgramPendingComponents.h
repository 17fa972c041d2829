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

// At once, whatever the date: the check for a new version of program program_number. Stand-in:
// nothing.
void UpdaterCheckNow(int program_number, float version, int type);
// Whether the new-version service can be reached; false with the reason in error (error_size
// bytes). Stand-in: false at once with "The new-version service is not part of this build.".
char UpdaterInternetTest(char *error, int error_size);

// --- Platform icons ---
// Stand-in: false.
char PlatformCreateGraphics();
void PlatformReleaseGraphics();
