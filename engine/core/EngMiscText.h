#pragma once
// Small string utilities: trimming line ends, character classes, one-time replacement,
// upper-casing, a float as text, an e-mail syntax check and file name extensions.

// Removes trailing CR and LF characters in place; false for a null or empty string.
char EngMiscRemoveTrailingNewLines(char *text);
// True for 0-9, A-Z, a-z, and for ' ', '.', ',' or '-' when the matching flag is set.
char EngMiscIsCharAllowed(char c, char space, char dot, char comma, char dash);
// A new string (EngMalloc; the caller frees it with EngFree) with the first match of find
// replaced. Null when there is no match or text is empty; 'BAPA' for a null text, a null
// or empty find or a null replacement.
char *EngMiscGetStringAfterReplacingStringInStringOnce(const char *text, const char *find,
                                                       const char *replacement, char case_sensitive,
                                                       char whole_word);
// In place, with the C library's upper-casing.
void EngMiscMakeStringUpperCase(char *text);
// x to hundredths, followed by ".%d" of the rounded thousandths remainder when x has one:
// 1.25 -> "1.25", 1.234 -> "1.23.4". The text lives in one shared buffer that the next call
// overwrites.
const char *EngMiscGetFloatAsString(float x);
// Exactly one '@' with a character before it, at least one '.' after it, 3 characters or
// more (fewer than max_length when that is positive), and nothing below code 33.
char EngMiscIsEmailAddressValid(const char *address, int max_length);
// The text after the last '.', when that '.' is neither the first nor the last character;
// otherwise reported and null.
const char *EngMiscGetExtensionFromFilename(const char *filename);
