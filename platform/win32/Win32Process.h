#pragma once
// Shared libraries and programs: loading a library by name to see whether it is there, and
// starting a program that sits beside the running one.

// Loads the shared library (the system's search rules for a bare name); null when it does not
// load. Nothing of it is called here.
void *Win32LoadLibrary(const char *name);
// Unloads a library loaded by Win32LoadLibrary; nothing for null.
void Win32FreeLibrary(void *library);

// The folder of the running program's own file, without a trailing '/'; false when it cannot be
// read or does not fit size characters.
bool Win32GetProgramFolder(char *folder, int size);

// Starts the program file_name (a bare file name) from the folder of the running program, by
// its absolute path and with that folder as its working directory, without waiting for it. The
// current directory and the search path are never consulted. False when it could not be started.
bool Win32StartProgramBesideSelf(const char *file_name);

// A number that changes whenever the running program's file, or one of the picture-decoding
// libraries it has loaded (SDL_image, the JPEG, PNG and zlib libraries), is replaced: their
// paths, sizes and modification times mixed. 0 when the program's own file cannot be read.
unsigned long long Win32ProgramFilesStamp();
