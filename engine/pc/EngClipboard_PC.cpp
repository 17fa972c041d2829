/*
 * Passes the program's clipboard calls straight to the Win32 clipboard layer and returns its
 * results.
 */
#include "engine/pc/EngClipboard_PC.h"

#include "platform/win32/Win32Clipboard.h"

bool EngClipboardSetText_PC(const char *text)
{
    return Win32SetClipboardText(text);
}

bool EngClipboardGetText_PC(char *buffer, int size)
{
    return Win32GetClipboardText(buffer, size);
}
