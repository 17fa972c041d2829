// Shared libraries and programs (see Win32Process.h), on dlopen and posix_spawn.

#include "platform/win32/Win32Process.h"

#include <dlfcn.h>
#include <limits.h>
#include <spawn.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

extern char **environ;

void *Win32LoadLibrary(const char *name)
{
    if (!name || !name[0])
        return nullptr;
    return dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

void Win32FreeLibrary(void *library)
{
    if (library)
        dlclose(library);
}

bool Win32GetProgramFolder(char *folder, int size)
{
    if (!folder || size <= 0)
        return false;
    folder[0] = 0;
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return false;
    path[n] = 0;
    char *slash = strrchr(path, '/');
    if (!slash)
        return false;
    *slash = 0;
    if (!path[0])
        strcpy(path, "/");
    if (static_cast<int>(strlen(path)) >= size)
        return false;
    strcpy(folder, path);
    return true;
}

bool Win32StartProgramBesideSelf(const char *file_name)
{
    if (!file_name || !file_name[0] || strchr(file_name, '/') || strcmp(file_name, "..") == 0 ||
        strcmp(file_name, ".") == 0)
        return false;
    char folder[PATH_MAX];
    if (!Win32GetProgramFolder(folder, sizeof(folder)))
        return false;
    std::string path = folder;
    if (path != "/")
        path += '/';
    path += file_name;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0)
        return false;

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    bool ok = posix_spawn_file_actions_addchdir_np(&actions, folder) == 0;
    pid_t pid = 0;
    std::string argv0 = path;
    char *argv[] = {argv0.data(), nullptr};
    // posix_spawn, not posix_spawnp: the absolute path is run, never a search of PATH.
    ok = ok && posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return ok;
}
