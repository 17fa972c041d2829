#pragma once
// Opening one file in a program the player chose (the deck designer's picture editor).

// Starts program (an absolute path to an executable file) with file as its one argument, in the
// working folder (when not null), without a shell and without waiting for it; the child is
// reaped when it ends. Backslashes in the paths are taken as folder separators. False when the program is no executable file or could not be started.
bool Win32StartProgramWithFile(const char *program, const char *file, const char *folder);
