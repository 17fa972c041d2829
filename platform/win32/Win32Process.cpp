// Shared libraries and programs (see Win32Process.h), on dlopen and posix_spawn.

#include "platform/win32/Win32Process.h"

#include <dlfcn.h>
#include <link.h>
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
    // RTLD_NOW resolves every symbol during the load, so a library with unresolved functions fails
    // here and not at a later call. RTLD_LOCAL keeps its symbols from satisfying libraries loaded
    // afterwards.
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
    // readlink writes no terminator, so one byte of the buffer is held back for the zero stored at
    // path[n].
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return false;
    path[n] = 0;
    char *slash = strrchr(path, '/');
    if (!slash)
        return false;
    *slash = 0;
    // A program directly in the root, such as "/tool", is cut to an empty string; the root is the
    // one folder returned with its slash.
    if (!path[0])
        strcpy(path, "/");
    // Strictly shorter than size, because the terminator needs a place too: a folder of 10
    // characters needs a size of 11.
    if (static_cast<int>(strlen(path)) >= size)
        return false;
    strcpy(folder, path);
    return true;
}

bool Win32StartProgramBesideSelf(const char *file_name)
{
    // A slash could lead out of the program's folder, and "." and ".." name folders, so just a
    // bare name gets past this.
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
    // The change of folder happens in the child; the caller's own working directory stays as it
    // is.
    bool ok = posix_spawn_file_actions_addchdir_np(&actions, folder) == 0;
    pid_t pid = 0;
    // argv takes writable characters, hence a separate copy of the path, which lives until the
    // spawn has returned.
    std::string argv0 = path;
    char *argv[] = {argv0.data(), nullptr};
    // posix_spawn, not posix_spawnp: the absolute path is run, never a search of PATH.
    ok = ok && posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return ok;
}

namespace
{
// FNV-1a over bytes, continued from h.
unsigned long long StampMix(unsigned long long h, const void *data, size_t size)
{
    const unsigned char *p = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i < size; i++)
        h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

unsigned long long StampFile(unsigned long long h, const char *path)
{
    struct stat st;
    if (!path || stat(path, &st) != 0)
        return h;
    h = StampMix(h, path, strlen(path));
    // Four values of one type leave no padding, whose stray bytes would otherwise enter the hash.
    // The inode tells apart a file renamed into place with the same size and time.
    const long long facts[4] = {(long long)st.st_size, (long long)st.st_mtim.tv_sec, (long long)st.st_mtim.tv_nsec,
                                (long long)st.st_ino};
    return StampMix(h, facts, sizeof(facts));
}

bool IsDecoderLibrary(const char *path)
{
    const char *name = strrchr(path, '/');
    name = name ? name + 1 : path;
    // Prefixes match whatever version follows, as in "libpng16.so.16"; the dot in "libz." keeps
    // "libzstd.so.1" out.
    return strncmp(name, "libSDL2_image", 13) == 0 || strncmp(name, "libjpeg", 7) == 0 ||
           strncmp(name, "libpng", 6) == 0 || strncmp(name, "libz.", 5) == 0;
}
} // namespace

unsigned long long Win32ProgramFilesStamp()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return 0;
    path[n] = 0;
    unsigned long long h = StampFile(0xCBF29CE484222325ull, path);
    // The libraries in load order, which the program's own file fixes for these (SDL_image's
    // dependencies are loaded with it at start).
    dl_iterate_phdr(
        [](struct dl_phdr_info *info, size_t, void *data)
        {
            // The main program is listed with an empty name and is passed over here; its file was
            // mixed in above.
            if (info->dlpi_name && info->dlpi_name[0] && IsDecoderLibrary(info->dlpi_name))
                *static_cast<unsigned long long *>(data) = StampFile(*static_cast<unsigned long long *>(data), info->dlpi_name);
            // Any other value would end the walk over the libraries.
            return 0;
        },
        &h);
    // 0 is kept for failure, so a hash that happens to be 0 becomes 1.
    return h ? h : 1;
}
