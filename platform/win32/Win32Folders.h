#pragma once
// Directory search in the manner of the system's find-first/find-next calls: a pattern
// "folder\*.*" (or "folder/*") lists every entry of the folder, "." and ".." included.
// Both separators are accepted. Entries come sorted by name, ignoring letter case, so that
// every list the program shows has a fixed order.

struct Win32FindSearch;
typedef Win32FindSearch *Win32FindHandle;

struct Win32FindData
{
    char file_name[260];
};

// Opens the search and fills data with the first entry. Null when the folder cannot be read
// or has no entry that matches; error (optional) then receives the system error number
// (0 when the folder simply had no match).
Win32FindHandle Win32FindFirstFile(const char *pattern, Win32FindData *data, int *error);
// The next entry; false when there are no more.
char Win32FindNextFile(Win32FindHandle search, Win32FindData *data);
// Safe on null.
void Win32FindClose(Win32FindHandle search);
