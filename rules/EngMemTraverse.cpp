// The bounded cursor over a memory block used by the compact state of saved games.

#include "rules/EngMemTraverse.h"

#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMemory.h"

// Wraps the caller's block or allocates one. Either early return leaves a null block and size 0,
// which the later calls recognise.
EngMemTraverse::EngMemTraverse(unsigned size, void *block)
{
    if (size == 0)
    {
        DebugError(ENG_FUNC, "No size.");
        return;
    }
    if (block)
    {
        m_data = block;
        m_owned = 0;
    }
    else
    {
        m_data = EngMalloc(size, "EngMemTraverse", 1);
        if (!m_data)
        {
            DebugError(ENG_FUNC, "No memory.");
            return;
        }
        m_owned = 1;
    }
    // Set last, so a size other than 0 means that there is a block of that size.
    m_size = size;
}

EngMemTraverse::~EngMemTraverse()
{
    Free();
}

char EngMemTraverse::Fits(const char *name, unsigned n)
{
    if (!m_data)
    {
        DebugError(name, "No ptr");
        return false;
    }
    // Testing n first keeps the unsigned subtraction from wrapping. With size 10 and position 8, n
    // = 2 passes (8 > 8 is false) and n = 3 fails (8 > 7).
    if (n > m_size || m_pos > m_size - n)
    {
        DebugError(name, "Overflow.");
        return false;
    }
    return true;
}

char EngMemTraverse::Set(const void *source, unsigned n)
{
    if (!Fits(ENG_FUNC, n))
        return false;
    // With n = 0 the source may be null, as memcpy is not called.
    if (n)
        memcpy(static_cast<char *>(m_data) + m_pos, source, n);
    m_pos += n;
    return true;
}

char EngMemTraverse::Get(void *target, unsigned n)
{
    if (!Fits(ENG_FUNC, n))
        return false;
    if (n)
        memcpy(target, static_cast<const char *>(m_data) + m_pos, n);
    m_pos += n;
    return true;
}

char EngMemTraverse::GetFloat(float *value)
{
    if (!value)
    {
        DebugError(ENG_FUNC, "No var");
        return false;
    }
    return Get(value, 4);
}

char EngMemTraverse::GetEInt(int *value)
{
    if (!value)
    {
        DebugError(ENG_FUNC, "No var");
        return false;
    }
    return Get(value, 4);
}

char EngMemTraverse::GetChar(char *value)
{
    if (!value)
    {
        DebugError(ENG_FUNC, "No var");
        return false;
    }
    return Get(value, 1);
}

unsigned EngMemTraverse::GetCurrentPos()
{
    if (!m_data)
    {
        DebugError(ENG_FUNC, "No ptr");
        return 0;
    }
    return m_pos;
}

char EngMemTraverse::Finished()
{
    // Worked out before Free, which sets both position and size to 0.
    const char done = m_data && m_pos == m_size;
    if (!done)
        DebugError(ENG_FUNC, "Total size [%lu] was not traversed [%lu].", static_cast<unsigned long>(m_size),
                   static_cast<unsigned long>(m_pos));
    if (m_owned)
        Free();
    return done;
}

// Can be called twice: the destructor runs it again after Finished and finds no block. A wrapped
// block is only forgotten and stays with its owner.
void EngMemTraverse::Free()
{
    if (m_owned && m_data)
        EngFree(m_data, 1, "EngMemTraverse");
    m_data = nullptr;
    m_owned = 0;
    m_size = 0;
    m_pos = 0;
}
