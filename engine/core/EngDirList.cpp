/*
 * Walks one directory and hands out its entry names one at a time, with an optional filter
 * deciding which ones count. Control runs through the states in m_state: OpenDir stores path and
 * filter (1), PrepareToGetFilenamesInDir starts the search (2), GetNextFilenameInDir yields names
 * until an empty text, and CleanupAfterGettingFilenamesInDir goes back to 1 so that the same
 * directory can be listed again. The search runs one entry ahead: m_find_name holds the entry to
 * look at next, m_name the one being handed out.
 */
#include "engine/core/EngDirList.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngString.h"
#include "platform/win32/Win32Folders.h"

#include <cstdio>
#include <cstring>

DirList::DirList() = default;

DirList::~DirList()
{
    CloseSearch();
    FreeBuffers();
}

// All three buffers get the same size, and m_buffer_length is that size less the terminator: a
// path of 10 characters gives blocks of 523 bytes and a length of 522. Either all three exist
// afterwards or none does.
char DirList::AllocBuffers(int path_length)
{
    if (path_length <= 0)
    {
        DebugError(ENG_FUNC, "Invalid path len");
        return false;
    }
    FreeBuffers();
    // Room for the path, a separator, a full name of the system's length and the terminator.
    unsigned size = static_cast<unsigned>(path_length) + 513;
    m_path = static_cast<char *>(EngMalloc(size, "DirList::AllocBuffers", true));
    m_name = static_cast<char *>(EngMalloc(size, "DirList::AllocBuffers", true));
    m_full_name = static_cast<char *>(EngMalloc(size, "DirList::AllocBuffers", true));
    if (!m_path || !m_name || !m_full_name)
    {
        FreeBuffers();
        return false;
    }
    m_buffer_length = path_length + 512;
    return true;
}

void DirList::FreeBuffers()
{
    if (m_path)
        EngFree(m_path, false, "DirList::AllocBuffers");
    if (m_name)
        EngFree(m_name, false, "DirList::AllocBuffers");
    if (m_full_name)
        EngFree(m_full_name, false, "DirList::AllocBuffers");
    m_path = nullptr;
    m_name = nullptr;
    m_full_name = nullptr;
    m_buffer_length = 0;
}

void DirList::CloseSearch()
{
    Win32FindClose(m_search);
    m_search = nullptr;
    m_have_entry = false;
}

// A list still open is closed first, so the former directory is gone even when the new one cannot
// be opened. For the same reason path must not point into this list's own buffers.
char DirList::OpenDir(const char *path, DirListFilterFn filter, void *user)
{
    if (m_state != 0)
        CloseDir();
    if (!path || !*path)
    {
        DebugError(ENG_FUNC, "Invalid Path Passed In");
        return false;
    }
    if (!AllocBuffers(static_cast<int>(strlen(path))))
        return false;
    if (!EngFileDirectoryExists(path))
    {
        DebugError(ENG_FUNC, "Directory does not exist [%s]", path);
        FreeBuffers();
        return false;
    }
    EngSafeStrcpy(m_path, path, static_cast<unsigned>(m_buffer_length + 1));
    m_filter = filter;
    m_user = user;
    m_count = 0;
    m_state = 1;
    return true;
}

char DirList::PrepareToGetFilenamesInDir()
{
    if (m_state == 0 || !m_path || !*m_path)
    {
        DebugError(ENG_FUNC, "Directory not opened - call DirList::OpenDir() first.");
        return false;
    }
    if (m_state == 2)
    {
        DebugError(ENG_FUNC, "Error - get filenames in progress");
        return false;
    }
    m_count = 0;
    unsigned size = static_cast<unsigned>(m_buffer_length + 1);
    // The general form would double the separator here: "data" gives "data\*.*", while "\" has to
    // give "\*.*".
    if (strcmp(m_path, "\\") == 0)
        snprintf(m_name, size, "\\*.*");
    else
        snprintf(m_name, size, "%s\\*.*", m_path);
    Win32FindData data;
    int error = 0;
    m_search = Win32FindFirstFile(m_name, &data, &error);
    m_have_entry = m_search != nullptr;
    if (m_have_entry)
        EngSafeStrcpy(m_find_name, data.file_name, sizeof(m_find_name));
    m_name[0] = 0;
    m_state = 2;
    return true;
}

// The pending entry is copied to m_name before the search moves on, because that step overwrites
// m_find_name or ends the search. Skipped entries do not raise m_count: with names a, b, c and b
// refused, the filter sees the indices 0, 1 and 1. After the last name the state stays 2 until the
// cleanup call.
const char *DirList::GetNextFilenameInDir()
{
    if (m_state != 2)
    {
        DebugError(ENG_FUNC, "Call DirList::PrepareToGetFilenamesInDir() first.");
        return "";
    }
    while (m_have_entry)
    {
        EngSafeStrcpy(m_name, m_find_name, static_cast<unsigned>(m_buffer_length + 1));
        Win32FindData data;
        if (Win32FindNextFile(m_search, &data))
            EngSafeStrcpy(m_find_name, data.file_name, sizeof(m_find_name));
        else
            CloseSearch(); // the system has no further entry

        if (strcmp(m_name, ".") == 0)
            continue;
        if (strcmp(m_name, "..") == 0 && !m_list_parent)
            continue;
        if (m_filter && !m_filter(m_count, m_name, m_path, m_user))
            continue;
        m_count++;
        return m_name;
    }
    m_name[0] = 0;
    return m_name;
}

const char *DirList::GetFilenameWithPath(const char *name)
{
    if (m_state == 0 || !m_path)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return "";
    }
    if (!name || !*name)
    {
        DebugError(ENG_FUNC, "No filename");
        return "";
    }
    unsigned size = static_cast<unsigned>(m_buffer_length + 1);
    int n;
    if (strcmp(m_path, "\\") == 0)
        n = snprintf(m_full_name, size, "%s%s", m_path, name);
    else
        n = snprintf(m_full_name, size, "%s%s%s", m_path, "\\", name);
    // snprintf returns the length the whole text would have had, so n >= size means it was cut.
    // The caller then gets an empty text, not a shortened path that might name another file.
    if (n < 0 || static_cast<unsigned>(n) >= size)
    {
        DebugError(ENG_FUNC, "Name too long <%s>", name);
        m_full_name[0] = 0;
    }
    return m_full_name;
}

void DirList::CleanupAfterGettingFilenamesInDir()
{
    if (m_state != 2)
    {
        DebugError(ENG_FUNC, "Not getting files in dir");
        return;
    }
    CloseSearch();
    m_state = 1;
}

void DirList::CloseDir()
{
    CloseSearch();
    FreeBuffers();
    m_filter = nullptr;
    m_user = nullptr;
    m_count = 0;
    m_state = 0;
}
