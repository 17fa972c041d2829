#pragma once
// The system clipboard for the program's 8-bit texts (ISO 8859-1); the desktop's clipboard holds
// UTF-8, so characters with no 8-bit form come in as '?'.

// Puts text on the clipboard. False when the clipboard cannot be reached.
bool EngClipboardSetText_PC(const char *text);
// Copies the clipboard's text into buffer (at most size - 1 characters, always terminated). An
// empty clipboard gives an empty text and true; false when the clipboard cannot be reached or the
// arguments are bad.
bool EngClipboardGetText_PC(char *buffer, int size);
