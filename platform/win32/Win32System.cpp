/*
 * Answers questions about the user and the desktop from the environment, the password database,
 * the XDG settings, the mount table and SDL, and hands files to xdg-open. Folder paths, the user
 * name and mount points leave through CopyOut, which gives a whole string or fails. Folder lookups
 * other than the program folder need a home folder first, since the defaults and $HOME in the
 * settings build on it. The desktop rectangles are the state kept between calls: after
 * Win32KeepDesktopRects(true), Win32GetDesktopRect reads the stored ones and leaves SDL alone.
 */
#include "platform/win32/Win32System.h"
#include "platform/win32/Win32Path.h"

#include <SDL.h>

#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

namespace
{
bool CopyOut(const std::string &s, char *buffer, int size)
{
    // The terminator counts: "/opt" needs a size of 5. A string that does not fit leaves the
    // buffer untouched instead of being cut.
    if (!buffer || size <= 0 || s.size() + 1 > static_cast<size_t>(size))
        return false;
    memcpy(buffer, s.c_str(), s.size() + 1);
    return true;
}

std::string HomeFolder()
{
    const char *home = getenv("HOME");
    // An unset, empty or relative HOME is passed over in favour of the password database.
    if (home && home[0] == '/')
        return home;
    // getpwuid_r puts the strings that entry points to in here, so scratch must live until the
    // result has been copied.
    std::vector<char> scratch(16384);
    passwd entry;
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, scratch.data(), scratch.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "";
}

std::string StripTrailingSlashes(std::string s)
{
    // Stops at one character, so that "/" stays the root and does not become empty.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// The XDG variable (for example XDG_DOCUMENTS_DIR) from the user-dirs file, with $HOME expanded.
std::string UserDirectory(const char *key, const std::string &home)
{
    const char *config = getenv("XDG_CONFIG_HOME");
    std::string file = (config && config[0] == '/') ? std::string(config) : home + "/.config";
    std::ifstream in(file + "/user-dirs.dirs");
    std::string line;
    // With the '=' included, a key that merely begins with the same letters does not match.
    const std::string prefix = std::string(key) + "=";
    while (std::getline(in, line))
    {
        if (line.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::string value = line.substr(prefix.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With home "/home/user", "$HOME/Papers" becomes "/home/user/Papers".
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        // The first absolute value wins; an empty or relative one is skipped and the search goes
        // on to later lines.
        if (!value.empty() && value[0] == '/')
            return StripTrailingSlashes(value);
    }
    return "";
}

// Creates every missing level of an absolute path, private to the user as XDG asks.
bool MakeFolders(const std::string &path)
{
    // Stops at each slash after the first character and at the end: "/a/b" makes "/a" at i = 2 and
    // "/a/b" at i = 4.
    for (size_t i = 1; i <= path.size(); i++)
    {
        if (i < path.size() && path[i] != '/')
            continue;
        std::string part = path.substr(0, i);
        // EEXIST is also what a plain file of that name gives, so the check after the loop decides
        // whether the result is a folder.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

bool Win32GetSpecialFolderPath(Win32SpecialFolder folder, char *buffer, int size)
{
    // Answered before the home folder is looked up, so it works for a user without one.
    if (folder == W32_FOLDER_PROGRAM_FILES)
        return CopyOut("/opt", buffer, size);
    std::string home = HomeFolder();
    if (home.empty())
        return false;
    home = StripTrailingSlashes(home);
    std::string path;
    switch (folder)
    {
        case W32_FOLDER_APP_DATA:
        {
            const char *data = getenv("XDG_DATA_HOME");
            path = (data && data[0] == '/') ? StripTrailingSlashes(data) : home + "/.local/share";
            // Application data is the one folder created here; the others are returned whether or
            // not they exist.
            if (!MakeFolders(path))
                return false;
            break;
        }
        case W32_FOLDER_DESKTOP:
            path = UserDirectory("XDG_DESKTOP_DIR", home);
            if (path.empty())
                path = home + "/Desktop";
            break;
        case W32_FOLDER_DOCUMENTS:
            path = UserDirectory("XDG_DOCUMENTS_DIR", home);
            if (path.empty())
                path = home + "/Documents";
            break;
        case W32_FOLDER_PICTURES:
            path = UserDirectory("XDG_PICTURES_DIR", home);
            if (path.empty())
                path = home + "/Pictures";
            break;
        case W32_FOLDER_DOWNLOADS:
            path = UserDirectory("XDG_DOWNLOAD_DIR", home);
            if (path.empty())
                path = home + "/Downloads";
            break;
        case W32_FOLDER_HOME:
            path = home;
            break;
        default:
            return false;
    }
    return CopyOut(path, buffer, size);
}

bool Win32GetUserName(char *buffer, int size)
{
    std::vector<char> scratch(16384);
    passwd entry;
    passwd *found = nullptr;
    // A user without an entry is no error to getpwuid_r: it returns 0 and leaves found null, so
    // both are tested.
    if (getpwuid_r(getuid(), &entry, scratch.data(), scratch.size(), &found) != 0 || !found ||
        !found->pw_name || !found->pw_name[0])
        return false;
    return CopyOut(found->pw_name, buffer, size);
}

bool Win32GetLocaleTerritory(char *buffer, int size)
{
    if (!buffer || size < 3)
        return false;
    buffer[0] = 0;
    const char *locale = nullptr;
    for (const char *name : {"LC_ALL", "LC_ADDRESS", "LANG"})
    {
        const char *value = getenv(name);
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (value && value[0])
        {
            locale = value;
            break;
        }
    }
    // language[_territory][.codeset][@modifier]
    const char *territory = locale ? strchr(locale, '_') : nullptr;
    if (!territory)
        return false;
    territory++;
    // The territory ends at the codeset or modifier: "GB.UTF-8" has length 2, while "419" has 3
    // and is refused.
    size_t length = strcspn(territory, ".@");
    if (length != 2)
        return false;
    for (size_t i = 0; i < 2; i++)
    {
        char c = territory[i];
        // Plain ASCII arithmetic keeps the result independent of the C library's locale; "en_gb"
        // also gives "GB".
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            return false;
        buffer[i] = c;
    }
    buffer[2] = 0;
    return true;
}

namespace
{
// The desktop's rectangles as the program had them when a copy of it was made
// (Win32ChildProcess.h): the copy never asks SDL, whose connection to the display it shares.
struct KeptDesktop
{
    bool kept = false;
    bool known[2] = {};
    SDL_Rect rect[2] = {};
} kept_desktop;

bool AskDesktopRect(bool work_area, SDL_Rect *rect)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // When the usable bounds cannot be had, the work area falls back to the whole display's
    // bounds.
    if (!work_area || SDL_GetDisplayUsableBounds(0, rect) != 0)
    {
        if (SDL_GetDisplayBounds(0, rect) != 0)
            return false;
    }
    return true;
}
} // namespace

bool Win32GetDesktopRect(bool work_area, int *x, int *y, int *width, int *height)
{
    SDL_Rect rect;
    if (kept_desktop.kept)
    {
        // The flag serves as the index: 0 is the whole desktop, 1 its work area. A rectangle that
        // could not be had when they were stored fails here, without a new question to SDL.
        if (!kept_desktop.known[work_area])
            return false;
        rect = kept_desktop.rect[work_area];
    }
    else if (!AskDesktopRect(work_area, &rect))
        return false;
    if (x)
        *x = rect.x;
    if (y)
        *y = rect.y;
    if (width)
        *width = rect.w;
    if (height)
        *height = rect.h;
    return true;
}

void Win32KeepDesktopRects(bool keep)
{
    // AskDesktopRect goes to SDL even while rectangles are kept, so a repeated call with true
    // refreshes them; where the display must not be asked, they have to be stored beforehand.
    if (keep)
        for (int work_area = 0; work_area < 2; work_area++)
            kept_desktop.known[work_area] = AskDesktopRect(work_area != 0, &kept_desktop.rect[work_area]);
    kept_desktop.kept = keep;
}

bool Win32GetCurrentDirectory(char *buffer, int size)
{
    if (!buffer || size <= 0)
        return false;
    return getcwd(buffer, static_cast<size_t>(size)) != nullptr;
}

bool Win32ShellOpen(const char *path)
{
    if (!path || !path[0])
        return false;
    std::string target = Win32SystemPath(path);
    // "--" is not understood by xdg-open; a leading '-' is made a relative path instead.
    if (target[0] == '-')
        target = "./" + target;
    char program[] = "xdg-open";
    char *argv[] = {program, target.data(), nullptr};
    pid_t pid = 0;
    // Success means that xdg-open was started; whether it could open the target is not reported.
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    // xdg-open hands the file on and ends at once; reap it when it has.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

// --- Mounted file systems ---

namespace
{
// A field of the mount table, whose blanks, tabs and backslashes are written as octal escapes.
std::string UnescapeMountField(const char *field)
{
    std::string out;
    for (const char *p = field; *p; p++)
    {
        // A first digit of at most 3 keeps the value within a byte. "\040" gives 0 * 64 + 4 * 8 +
        // 0 = 32, a blank; a backslash without three such digits is copied as it stands.
        if (p[0] == '\\' && p[1] >= '0' && p[1] <= '3' && p[2] >= '0' && p[2] <= '7' && p[3] >= '0' && p[3] <= '7')
        {
            out += static_cast<char>((p[1] - '0') * 64 + (p[2] - '0') * 8 + (p[3] - '0'));
            // Three here and one from the loop step over the four characters of the escape.
            p += 3;
        }
        else
            out += *p;
    }
    return out;
}

bool IsPseudoFileSystem(const std::string &type)
{
    static const char *const pseudo[] = {"proc",     "sysfs",  "tmpfs",   "devtmpfs", "devpts", "cgroup",
                                         "cgroup2",  "pstore", "bpf",     "tracefs",  "debugfs", "securityfs",
                                         "mqueue",   "hugetlbfs", "configfs", "fusectl", "autofs", "overlay",
                                         "squashfs", "binfmt_misc", "efivarfs", "ramfs", "nsfs", "rpc_pipefs"};
    for (const char *p : pseudo)
        if (type == p)
            return true;
    return false;
}
} // namespace

int Win32GetBrowsableMountPoints(char (*paths)[1024], int max)
{
    if (!paths || max <= 0)
        return 0;
    int count = 0;
    // The root goes in before the table is opened, so the caller gets it even when the table
    // cannot be read, and a later "/" entry cannot add it twice.
    CopyOut("/", paths[count], 1024);
    count++;
    FILE *table = fopen("/proc/self/mounts", "re");
    if (!table)
        return count;
    char line[4096];
    while (count < max && fgets(line, sizeof(line), table))
    {
        char device[1024], point[1024], type[256];
        // Each width is one less than its array, leaving room for the terminator.
        if (sscanf(line, "%1023s %1023s %255s", device, point, type) != 3)
            continue;
        // Unescaped after the split into fields, because a blank restored earlier would break the
        // path in two.
        const std::string where = UnescapeMountField(point);
        if (IsPseudoFileSystem(type))
            continue;
        // rfind from position 0 tests the beginning alone. The closing slash demands something
        // below the folder: "/mnt/disk" counts, "/mnt" itself does not.
        const bool user_place = where.rfind("/media/", 0) == 0 || where.rfind("/mnt/", 0) == 0 ||
                                where.rfind("/run/media/", 0) == 0;
        if (!user_place || where.size() >= 1024)
            continue;
        bool seen = false;
        // Several file systems can be mounted on the same point; it is listed once, at its first
        // place in the table.
        for (int i = 0; i < count; i++)
            seen = seen || where == paths[i];
        if (!seen && CopyOut(where, paths[count], 1024))
            count++;
    }
    fclose(table);
    return count;
}
