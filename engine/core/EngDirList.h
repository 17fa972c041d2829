#pragma once
// Lists the names in one directory, optionally through a filter:
//
//     DirList list;
//     if (list.OpenDir(path, filter, user) && list.PrepareToGetFilenamesInDir())
//         for (const char *name = list.GetNextFilenameInDir(); *name; name = list.GetNextFilenameInDir())
//             ...
//
// "." is never handed out, ".." only after SetListParentDirectory(true). Names come sorted by
// name, ignoring letter case. Every returned text lives in the list's own buffers until the
// next call.

struct Win32FindSearch;

// Called for every entry: index = the number of names accepted so far; false drops the name.
typedef char (*DirListFilterFn)(int index, const char *name, const char *dir_path, void *user);

class DirList
{
public:
    DirList();
    ~DirList();
    DirList(const DirList &) = delete;
    DirList &operator=(const DirList &) = delete;

    void SetListParentDirectory(char list_parent) { m_list_parent = list_parent; }

    // The directory must exist. False (reported) for an empty path or a missing directory.
    char OpenDir(const char *path, DirListFilterFn filter, void *user);
    char PrepareToGetFilenamesInDir();
    // The next accepted name; "" when there are no more.
    const char *GetNextFilenameInDir();
    // path\name (path and name alone when the path is exactly "\"); "" on failure.
    const char *GetFilenameWithPath(const char *name);
    void CleanupAfterGettingFilenamesInDir();
    void CloseDir();
    void FreeBuffers();

    int GetState() const { return m_state; }
    const char *GetPath() const { return m_path ? m_path : ""; }

private:
    char AllocBuffers(int path_length);
    void CloseSearch();

    char *m_path = nullptr;
    char *m_name = nullptr;      // the search pattern, then the accepted name
    char *m_full_name = nullptr; // the name joined with the path
    int m_buffer_length = 0;
    char m_state = 0; // 0 closed, 1 open, 2 listing
    DirListFilterFn m_filter = nullptr;
    void *m_user = nullptr;
    int m_count = 0;
    Win32FindSearch *m_search = nullptr;
    char m_have_entry = false; // the find data holds an entry not yet looked at
    char m_find_name[260] = {};
    char m_list_parent = false;
};
