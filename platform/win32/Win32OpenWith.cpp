// Starting the player's chosen program on one file, by posix_spawn and an argument vector.
#include "platform/win32/Win32OpenWith.h"
#include "platform/win32/Win32Path.h"

#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace
{
// The program's paths may be joined with backslashes; the system's use slashes.
std::string SystemPath(const char *path)
{
    return Win32SystemPath(path);
}
} // namespace

bool Win32StartProgramWithFile(const char *program_path, const char *file_path, const char *folder_path)
{
    // These strings must outlive the pointers taken from them below.
    const std::string program_s = SystemPath(program_path), file_s = SystemPath(file_path),
                      folder_s = SystemPath(folder_path);
    const char *program = program_s.c_str(), *file = file_s.c_str(), *folder = folder_s.c_str();
    // A relative program path would be checked from this process's folder but started from the
    // child's, so it is refused.
    if (program[0] != '/' || !file[0])
        return false;
    struct stat st;
    // Folders can carry the execute permission too, hence the test for a regular file.
    if (stat(program, &st) != 0 || !S_ISREG(st.st_mode) || access(program, X_OK) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    bool ok = true;
    // A null folder has become an empty string here; the child then stays in this process's
    // working folder.
    if (folder && folder[0])
        ok = posix_spawn_file_actions_addchdir_np(&actions, folder) == 0;
    std::string argv0 = program, argv1 = file;
    char *argv[] = {argv0.data(), argv1.data(), nullptr};
    pid_t pid = 0;
    ok = ok && posix_spawn(&pid, program, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The detached thread waits for the child, which would otherwise remain a zombie. It copies
    // pid because this function returns first.
    if (ok)
        std::thread([pid]() {
            int status = 0;
            waitpid(pid, &status, 0);
        }).detach();
    return ok;
}
