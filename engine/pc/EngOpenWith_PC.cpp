/*
 * Hands the start of a program on to Win32 and returns 1 or 0.
 */
#include "engine/pc/EngOpenWith_PC.h"

#include "platform/win32/Win32OpenWith.h"

char EngStartProgramWithFile(const char *program, const char *file, const char *folder)
{
    return Win32StartProgramWithFile(program, file, folder) ? 1 : 0;
}
