#pragma once
// System services of the platform layer: the user's name, the special folders, the mouse
// speed setting, the desktop area, the current folder and the shell's "open".

// --- Special folders ---
enum Win32SpecialFolder
{
    W32_FOLDER_DESKTOP = 1,
    W32_FOLDER_DOCUMENTS = 2,
    W32_FOLDER_PICTURES = 3,
    W32_FOLDER_PROGRAM_FILES = 4,
    W32_FOLDER_APP_DATA = 5, // per user
    W32_FOLDER_DOWNLOADS = 6,
    W32_FOLDER_HOME = 7,
};

// The folder's path (without a trailing separator) in buffer. Application data is
// $XDG_DATA_HOME (default ~/.local/share), created when missing; desktop, documents and
// pictures come from the XDG user directories, else ~/Desktop, ~/Documents, ~/Pictures.
// False when the home folder is unknown or the path does not fit.
bool Win32GetSpecialFolderPath(Win32SpecialFolder folder, char *buffer, int size);

// --- Mounted file systems ---
// The folders a user browses as drives: the root first, then the mount points of real file
// systems under /media, /mnt and /run/media, in the order of the system's mount table. At most
// max paths of up to size - 1 characters (longer ones are left out). The count.
int Win32GetBrowsableMountPoints(char (*paths)[1024], int max);

// --- User ---
// The login name of the process's user. False when it is unknown or does not fit.
bool Win32GetUserName(char *buffer, int size);
// The territory of the user's locale as two capital letters ("GB" for "en_GB.UTF-8"): the first
// of LC_ALL, LC_ADDRESS and LANG that is set decides. False when it names no territory of two
// letters ("C", "POSIX", "es_419") or the buffer is smaller than 3.
bool Win32GetLocaleTerritory(char *buffer, int size);

// --- Mouse speed (Win32Pointer.cpp) ---
// The pointer's speed on the system's scale 1..20, for the X server's session: its pointer
// control's acceleration. The desktop's own acceleration, as it was before the program changed
// it, reads as 10, the middle of the scale; each point of the scale is a tenth of it (20 doubles
// it, 5 halves it); the threshold is left as the desktop has it. The desktop's own values are put
// back exactly when 10 is set and when the program ends. An acceleration changed by someone else
// meanwhile becomes the desktop's own. False without an X server (or outside 1..20).
bool Win32GetMouseSpeed(int *speed);
bool Win32SetMouseSpeed(int speed);

// --- Desktop ---
// The whole desktop of the first display, or its work area (without panels) when asked.
bool Win32GetDesktopRect(bool work_area, int *x, int *y, int *width, int *height);
// From keep on, Win32GetDesktopRect answers the rectangles asked for now instead of asking the
// display each time; false asks again. A copy of the program made by fork keeps them: SDL's
// connection to the display is the program's (Win32ChildProcess.h).
void Win32KeepDesktopRects(bool keep);

// --- Current folder ---
bool Win32GetCurrentDirectory(char *buffer, int size);

// --- Shell ---
// Opens a file or address with the desktop's preferred program (xdg-open, started with an
// argument vector: the path is never seen by a shell). Does not wait for it.
bool Win32ShellOpen(const char *path);
