#pragma once
// Opening one file in a program the player chose, as a separate process the caller does not
// wait for. The file is passed as one argument; no shell is involved.

// False when the program is no executable file or could not be started.
char EngStartProgramWithFile(const char *program, const char *file, const char *folder);
