#pragma once
// The process entry flow: WinMain creates the application's program, its window and device,
// runs the main loop and closes everything down, with the premature-exit message after a failed
// start. The application implements the four Main... functions below.

#include "engine/core/EngProgram.h"

// --- Implemented by the application ---
// Sets up the process once, creates the application's EngProgram and runs EngProgram::Init.
// True on success; false with *exit_code 0 for a quiet stop, -1 for a failure.
char MainCreateAndInitMainProgram(void *instance, char *command_line, int *exit_code);
// Closes, destroys and deletes the application's program when it exists.
void MainDeleteMainProgram();
// The product's display name: window title and window class name.
const char *MainGetProgramName();
// The application's window parameters, filled before the window is created.
_EngCreateWindowParms *MainGetCreateWindowParms();

// --- The engine's side ---
// The process's flow from start to exit; returns the process exit code.
int WinMain(void *instance, void *previous_instance, char *command_line, int show);
// The program's command line from main()'s arguments (joined by blanks), then WinMain.
int EngWinMainRunFromArguments(int argc, char **argv);
char EngMainCreateMainWindowAndDevice();
// After a failed start or a fatal exit without popup texts: closes the program and offers the log.
void EngMainShowPrematureExitMessage();
void EngMainDeleteMainProgram(int unused);
