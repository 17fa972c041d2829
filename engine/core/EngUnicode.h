#pragma once
// An 8-bit text kept together with a wide-character copy for the system functions that
// need one.

#include <cwchar>

class EngUnicode
{
public:
    // Keeps the text pointer (not owned). Unless keep_8bit is set, a non-empty text gets an
    // owned wide copy made in the current locale; a failed conversion is reported and
    // leaves no copy.
    EngUnicode(const char *text, char keep_8bit);
    ~EngUnicode();
    EngUnicode(const EngUnicode &) = delete;
    EngUnicode &operator=(const EngUnicode &) = delete;

    // The 8-bit text: with keep_8bit the given one (also null when allow_null); otherwise
    // the given one when not empty, else the 8-bit buffer when allow_null or when it
    // exists. Failing that, reported when complain is set, and the empty text.
    const char *GetAsciiString(char allow_null, char complain);
    const char *GetString(char allow_null, char complain) { return GetAsciiString(allow_null, complain); }
    // The wide copy, or null when there is none.
    const wchar_t *GetWideString() const { return m_wide; }
    char OwnsWideString() const { return m_owns_wide; }

private:
    const char *m_text = nullptr;
    char m_keep_8bit = false;
    wchar_t *m_wide = nullptr;
    char m_owns_wide = false;
    char *m_8bit = nullptr;
    char m_owns_8bit = false;
};

// Converts text into a buffer of n wide characters in the current locale, always
// terminating it at n - 1. False for null arguments, n = 0 or a failed conversion.
char EngUnicodeConvertToWide(const char *text, wchar_t *buffer, int n);
