/*
 * Reads a whole folder in one go, keeps the names that match the pattern in a sorted list, and
 * hands them out one at a time. Win32FindFirstFile does all the reading and closes the directory
 * before it returns, so the later calls work on the list alone and do not see what changes in the
 * folder meanwhile. The handle it returns owns that list until Win32FindClose deletes it.
 */
#include "platform/win32/Win32Folders.h"

#include "platform/win32/Win32Path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <new>
#include <string>
#include <strings.h>
#include <vector>

struct Win32FindSearch
{
    std::vector<std::string> entries;
    size_t next = 0;
};

namespace
{
void Win32FoldersFill(const std::string &name, Win32FindData *data)
{
    // One byte is kept for the closing zero: a name of 300 bytes is cut to its first 259.
    size_t n = std::min(name.size(), sizeof(data->file_name) - 1);
    memcpy(data->file_name, name.data(), n);
    data->file_name[n] = 0;
}
} // namespace

Win32FindHandle Win32FindFirstFile(const char *pattern, Win32FindData *data, int *error)
{
    if (error)
        *error = 0;
    if (!pattern || !*pattern || !data)
    {
        if (error)
            *error = EINVAL;
        return nullptr;
    }
    std::string path = Win32SystemPath(pattern);
    std::string folder;
    std::string name_pattern;
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
    {
        folder = ".";
        name_pattern = path;
    }
    else
    {
        // A slash at position 0 means the root folder, whose name would otherwise be cut to
        // nothing.
        folder = slash == 0 ? "/" : path.substr(0, slash);
        name_pattern = path.substr(slash + 1);
    }
    // "*.*" stands for every name, with or without a dot.
    if (name_pattern == "*.*" || name_pattern.empty())
        name_pattern = "*";

    DIR *dir = opendir(folder.c_str());
    if (!dir)
    {
        if (error)
            *error = errno;
        return nullptr;
    }
    Win32FindSearch *search = new (std::nothrow) Win32FindSearch;
    if (!search)
    {
        closedir(dir);
        if (error)
            *error = ENOMEM;
        return nullptr;
    }
    try
    {
        while (dirent *entry = readdir(dir))
        {
            // Without flags a wildcard also matches a leading dot, which is how "*" lists "." and
            // "..".
            if (fnmatch(name_pattern.c_str(), entry->d_name, 0) != 0)
                continue;
            // Names are handed over in the program's encoding; one the program could not open
            // again under that name is left out.
            if (!Win32NameComesBack(entry->d_name))
                continue;
            search->entries.emplace_back(Win32ProgramName(entry->d_name));
        }
        std::sort(search->entries.begin(), search->entries.end(),
                  [](const auto &a, const auto &b)
                  {
                      int c = strcasecmp(a.c_str(), b.c_str());
                      // Names that differ in case alone are ordered by their bytes, so the result
                      // does not depend on readdir's order.
                      return c != 0 ? c < 0 : a < b;
                  });
    }
    catch (const std::bad_alloc &)
    {
        closedir(dir);
        delete search;
        if (error)
            *error = ENOMEM;
        return nullptr;
    }
    closedir(dir);
    if (search->entries.empty())
    {
        // The error stays 0 from the start of the call, which tells an empty result from a
        // failure.
        delete search;
        return nullptr;
    }
    Win32FoldersFill(search->entries[0], data);
    search->next = 1;
    return search;
}

char Win32FindNextFile(Win32FindHandle search, Win32FindData *data)
{
    if (!search || !data || search->next >= search->entries.size())
        return false;
    Win32FoldersFill(search->entries[search->next++], data);
    return true;
}

void Win32FindClose(Win32FindHandle search)
{
    delete search;
}
