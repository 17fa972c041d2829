/*
 * Holds an 8-bit text by pointer and, unless told not to, makes a wide copy of it in the
 * constructor. The caller's text must outlive the object, while the copy is freed by the
 * destructor. A failed allocation or conversion is reported and leaves only the 8-bit text.
 */
#include "engine/core/EngUnicode.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMemory.h"

#include <cstdlib>
#include <cstring>

EngUnicode::EngUnicode(const char *text, char keep_8bit) : m_text(text)
{
    if (!text || !text[0])
        return;
    if (keep_8bit)
    {
        m_keep_8bit = true;
        return;
    }
    size_t length = strlen(text);
    m_wide = (wchar_t *)EngMalloc((unsigned)((length + 1) * sizeof(wchar_t)), "EngUnicode", true);
    if (!m_wide)
    {
        DebugError(ENG_FUNC, "No memory (A2U)");
        return;
    }
    m_owns_wide = true;
    if (!EngUnicodeConvertToWide(text, m_wide, (int)(length + 1)))
    {
        DebugError(ENG_FUNC, "Could not convert string to unicode");
        EngFree(m_wide, false, "EngUnicode");
        m_wide = nullptr;
        m_owns_wide = false;
    }
}

EngUnicode::~EngUnicode()
{
    if (m_owns_wide && m_wide)
        EngFree(m_wide, false, "EngUnicode");
    if (m_owns_8bit && m_8bit)
        EngFree(m_8bit, false, "EngUnicode");
}

const char *EngUnicode::GetAsciiString(char allow_null, char complain)
{
    if (m_keep_8bit)
    {
        if (m_text || allow_null)
            return m_text;
        if (complain)
            DebugError(ENG_FUNC, "No string (NCN)");
        return "";
    }
    if (m_text && m_text[0])
        return m_text;
    if (allow_null || m_8bit)
        return m_8bit;
    if (complain)
        DebugError(ENG_FUNC, "No string");
    return "";
}

char EngUnicodeConvertToWide(const char *text, wchar_t *buffer, int n)
{
    if (!text || !buffer || n <= 0)
        return false;
    size_t converted = mbstowcs(buffer, text, (size_t)n);
    // mbstowcs writes no terminator when the text fills the buffer. With n = 3, "abcd" stores a, b
    // and c, and this line turns the c into the end; the cut text still counts as success.
    buffer[n - 1] = 0;
    return converted != (size_t)-1;
}
