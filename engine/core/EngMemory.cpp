/*
 * Wraps the C heap with error reports that can carry the caller's name, and builds an owning
 * string buffer on top. EngMalloc is the common source of blocks for the string copy and for
 * EngMemAnsiString, and they are released with free. In EngMemAnsiString the buffer pointer and
 * the capacity change together: either there is a buffer with a positive capacity, or null with 0.
 */
#include "engine/core/EngMemory.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngString.h"

#include <cstdlib>
#include <cstring>

void *EngMalloc(unsigned size, const char *owner, char zero)
{
    // malloc may return either null or a unique pointer for size 0, so the case is settled here
    // with one result.
    if (size == 0)
    {
        if (owner)
            DebugError(owner, "EngMalloc: Zero size");
        else
            DebugError(ENG_FUNC, "Zero size");
        return nullptr;
    }
    void *p = zero ? calloc(1, size) : malloc(size);
    if (!p)
    {
        if (owner)
            DebugError(owner, "EngMalloc: No memory");
        else
            DebugErrorCode(ENG_FUNC, 'OMEM');
        return nullptr;
    }
    return p;
}

void EngFree(void *p, char complain_if_null, const char *owner)
{
    if (!p)
    {
        if (complain_if_null)
        {
            if (owner)
                DebugError(owner, "EngFree: Zero size");
            else
                DebugError(ENG_FUNC, "Zero size");
        }
        return;
    }
    free(p);
}

// The caller owns the copy and releases it with EngFree. The complain flag also changes the
// result: an empty src gives null with it, but a one-byte block holding the terminator without it.
char *EngMallocStringFromString(const char *src, char complain, const char *owner)
{
    if (!src)
    {
        if (complain)
            DebugErrorCode(ENG_FUNC, 'DNEX');
        return nullptr;
    }
    if (!src[0] && complain)
    {
        DebugErrorCode(ENG_FUNC, 'NVAL');
        return nullptr;
    }
    size_t length = strlen(src);
    // One extra byte holds the terminator, so "abc" takes 4 bytes.
    char *copy = static_cast<char *>(EngMalloc(static_cast<unsigned>(length + 1), owner, false));
    if (!copy)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return nullptr;
    }
    memcpy(copy, src, length + 1);
    return copy;
}

void EngZeroMemory(void *p, unsigned n)
{
    if (!p || n == 0)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    memset(p, 0, n);
}

// --- Owned string ---

namespace
{
// Where operator[] points when the index is bad; only the main thread uses it.
char eng_mem_ansi_string_dummy = 0;
} // namespace

EngMemAnsiString::EngMemAnsiString(int max_length, const char *owner)
{
    // Alloc frees any old buffer first, which works here because the member initialisers have
    // already set the pointer to null. If Alloc fails, the object exists without a buffer.
    Alloc(max_length, owner);
}

EngMemAnsiString::~EngMemAnsiString()
{
    Free();
}

// max_length counts bytes including the terminator, so 16 leaves room for 15 characters. The old
// text is gone even when the new length is rejected. The block is zero-filled, so the string
// starts out empty.
void EngMemAnsiString::Alloc(int max_length, const char *owner)
{
    Free();
    if (max_length <= 0)
    {
        if (owner)
            DebugError(ENG_FUNC, "Invalid max length (%s)", owner);
        else
            DebugError(ENG_FUNC, "Invalid max length");
        return;
    }
    m_buffer = static_cast<char *>(EngMalloc(static_cast<unsigned>(max_length), owner, true));
    if (!m_buffer)
    {
        if (owner)
            DebugError(ENG_FUNC, "No memory (%s)", owner);
        else
            DebugErrorCode(ENG_FUNC, 'OMEM');
        m_max_length = 0;
        return;
    }
    m_max_length = max_length;
}

void EngMemAnsiString::Free()
{
    if (m_buffer)
        free(m_buffer);
    // Clearing both fields lets Free run again, as it does when the destructor follows an explicit
    // call.
    m_buffer = nullptr;
    m_max_length = 0;
}

// A missing buffer goes to DebugExitIfFalse here, whereas Set and Clear report it and return. The
// pointer is valid only until the next Alloc, Free or destruction.
char *EngMemAnsiString::Get()
{
    DebugExitIfFalse(m_buffer != nullptr, ENG_FUNC, "No string");
    DebugExitIfFalse(m_max_length > 0, ENG_FUNC, "Bad max length");
    return m_buffer;
}

void EngMemAnsiString::Set(const char *s)
{
    if (!m_buffer)
    {
        DebugError(ENG_FUNC, "No string");
        return;
    }
    EngSafeStrcpy(m_buffer, s, static_cast<unsigned>(m_max_length));
}

void EngMemAnsiString::Clear()
{
    if (!m_buffer)
    {
        DebugError(ENG_FUNC, "No string");
        return;
    }
    // Only the first byte is reset; the old characters after it stay in the buffer.
    m_buffer[0] = 0;
}

// Valid indexes run from 0 to m_max_length - 1, whatever the length of the text. Otherwise the
// result refers to the dummy, which is shared by all instances and keeps whatever was last written
// to it.
char &EngMemAnsiString::operator[](int i)
{
    if (!m_buffer)
    {
        DebugError(ENG_FUNC, "No string");
        return eng_mem_ansi_string_dummy;
    }
    if (i < 0 || i >= m_max_length)
    {
        DebugError(ENG_FUNC, "Bad char num %d (%d)", i, m_max_length);
        return eng_mem_ansi_string_dummy;
    }
    return m_buffer[i];
}
