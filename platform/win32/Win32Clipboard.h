#pragma once
// The system clipboard for the program's 8-bit texts (ISO 8859-1). The clipboard itself holds
// UTF-8: characters outside ISO 8859-1 come in as '?', and line breaks are kept.

// Puts text on the clipboard. False when the clipboard cannot be reached.
bool Win32SetClipboardText(const char *text);
// Copies the clipboard's text into buffer (at most size - 1 characters, always terminated).
// An empty clipboard gives an empty text and true; false when the clipboard cannot be reached
// or the arguments are bad.
bool Win32GetClipboardText(char *buffer, int size);

// The conversions the clipboard uses (exposed for tests). Each writes at most size - 1 bytes
// and terminates; answers the number written.
int Win32Latin1ToUtf8(const char *in, char *out, int size);
int Win32Utf8ToLatin1(const char *in, char *out, int size);
