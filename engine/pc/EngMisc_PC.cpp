/*
 * Serves the engine's requests to the desktop through the Win32 and NativeUI layers: message
 * boxes, folders, cursor speed, user name and country. The folder getters differ only in the
 * folder and the error texts they hand to GetFolder, which does the lookup and the size check.
 * Cursor speed takes three steps that share one struct: read the system value into it, move it in
 * memory, then write it back, and only the last step changes the desktop. The char results are
 * truth values.
 */
#include "engine/pc/EngMisc_PC.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngString.h"
#include "engine/pc/EngWindow.h"
#include "platform/win32/Win32Input.h"
#include "platform/nativeui/NativeUIMessageBox.h"
#include "platform/win32/Win32System.h"

#include <cstring>

// --- Message boxes ---

namespace
{
// A box without a title of its own carries the game window's.
const char *BoxTitle(const char *title)
{
    // Null and empty titles are treated alike, and the last resort is an empty string, so the box
    // is not handed a null title.
    if (title && title[0])
        return title;
    return eng_main_window && eng_main_window->GetTitle() ? eng_main_window->GetTitle() : "";
}
} // namespace

void EngMiscShowPopupMessage_PC(int kind, const char *title, const char *text)
{
    if (eng_program_window_created)
    {
        // Input meant for the game must not close the box at once; the pointer must be visible.
        EngMiscFlushMessageQueue(2.0);
        // ShowCursor keeps a counter and the pointer is visible from 0 upwards. Each call adds
        // one, so four calls bring back a pointer whose counter is as low as -4.
        for (int i = 0; i < 4; i++)
            Win32ShowCursor(true);
    }
    unsigned type = NUI_MB_OK;
    if (kind == ENG_MISC_POPUP_ERROR)
        type |= NUI_MB_ICONERROR;
    else if (kind == ENG_MISC_POPUP_WARNING)
        type |= NUI_MB_ICONWARNING;
    NativeUIShowMessageBox(text ? text : "", BoxTitle(title), type);
}

char EngMiscMessageBox_PC(int kind, const char *title, const char *text, char ask)
{
    unsigned type = ask ? NUI_MB_YESNO : NUI_MB_OK;
    if (kind == ENG_MISC_POPUP_ERROR)
        type |= NUI_MB_ICONERROR;
    else if (kind == ENG_MISC_POPUP_WARNING)
        type |= NUI_MB_ICONWARNING;
    int answer = NativeUIShowMessageBox(text ? text : "", BoxTitle(title), type);
    // Only Yes counts as agreement when a question was asked, and only OK otherwise. Any other
    // answer gives false.
    return ask ? answer == NUI_ID_YES : answer == NUI_ID_OK;
}

char EngMiscOpenWebAddress_PC(const char *address)
{
    return Win32ShellOpen(address);
}

// --- Desktop and folders ---

char EngMiscGetDesktopArea_PC(int *x, int *y, int *width, int *height, char work_area)
{
    return Win32GetDesktopRect(work_area != 0, x, y, width, height);
}

namespace
{
// The folder in a full-length buffer first, then into the caller's.
char GetFolder(const char *name, Win32SpecialFolder folder, char *buffer, int size,
               const char *directory_error, const char *path_error)
{
    char path[4096];
    // Two failures are told apart in the log: here the system gave no folder, below the caller's
    // buffer cannot take it.
    if (!Win32GetSpecialFolderPath(folder, path, sizeof(path)))
    {
        DebugError(name, "%s", directory_error);
        return false;
    }
    // The terminator counts, so a path of 259 characters needs a size of 260. A buffer that is too
    // small is refused and left untouched, since a cut path would name another folder.
    if (!buffer || size <= 0 || strlen(path) + 1 > static_cast<size_t>(size))
    {
        DebugError(name, "%s", path_error);
        return false;
    }
    EngSafeStrcpy(buffer, path, static_cast<unsigned>(size));
    return true;
}
} // namespace

char EngMiscGetDesktopDirectory_PC(char *buffer, int size)
{
    // ENG_FUNC is passed from here so that the log names this getter and not the shared helper.
    // The other getters built on GetFolder do the same.
    return GetFolder(ENG_FUNC, W32_FOLDER_DESKTOP, buffer, size, "Could not get desktop directory",
                     "Could not get desktop path");
}

char EngMiscGetDocumentsDirectory_PC(char *buffer, int size)
{
    return GetFolder(ENG_FUNC, W32_FOLDER_DOCUMENTS, buffer, size, "Could not get my docs directory",
                     "Could not get my docs path");
}

char EngMiscGetUserPhotosFolder_PC(char *buffer, int size)
{
    return GetFolder(ENG_FUNC, W32_FOLDER_PICTURES, buffer, size, "Could not get pictures directory",
                     "Could not get pictures path");
}

char EngMiscGetDownloadsDirectory_PC(char *buffer, int size)
{
    return GetFolder(ENG_FUNC, W32_FOLDER_DOWNLOADS, buffer, size, "Could not get downloads directory",
                     "Could not get downloads path");
}

char EngMiscGetHomeDirectory_PC(char *buffer, int size)
{
    return GetFolder(ENG_FUNC, W32_FOLDER_HOME, buffer, size, "Could not get home directory",
                     "Could not get home path");
}

// The caller provides max rows of 1024 characters each.
int EngMiscGetDrives_PC(char (*paths)[1024], int max)
{
    return Win32GetBrowsableMountPoints(paths, max);
}

char EngMiscGetApplicationsDirectory_PC(char *buffer, int size)
{
    return GetFolder(ENG_FUNC, W32_FOLDER_PROGRAM_FILES, buffer, size,
                     "Could not get program files directory", "Could not get program files path");
}

char EngMiscGetUserApplicationDataDirectory_PC(char *buffer, int size)
{
    return GetFolder(ENG_FUNC, W32_FOLDER_APP_DATA, buffer, size, "Could not get app data directory",
                     "Could not get app data path");
}

char EngMiscGetCurrentDirectory_PC(char *buffer, int size)
{
    // Written straight into the caller's buffer, without the full-length copy that GetFolder
    // makes.
    if (!Win32GetCurrentDirectory(buffer, size))
    {
        DebugError(ENG_FUNC, "Could not get current directory");
        return false;
    }
    return true;
}

// --- Mouse speed and user ---

char EngMiscGetCursorSpeed_PC(_EngMiscCursorSpeed *speed)
{
    if (!speed)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    int value = 0;
    if (!Win32GetMouseSpeed(&value))
    {
        DebugError(ENG_FUNC, "Could not get the mouse speed.");
        return false;
    }
    // Windows counts mouse speed from 1 to 20. A value of 1 or less is refused here, which matches
    // the lower limit of 2 in the change and set functions.
    if (value <= 1)
    {
        DebugError(ENG_FUNC, "Feature not supported.");
        return false;
    }
    speed->speed = value;
    return true;
}

char EngMiscChangeCursorSpeed_PC(_EngMiscCursorSpeed *speed, int steps)
{
    if (!speed)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    // The starting value must already be in range; only the result of the steps is limited, a bad
    // start is an error.
    if (speed->speed < 2 || speed->speed > 20)
    {
        DebugError(ENG_FUNC, "Bad speed value %d.", speed->speed);
        return false;
    }
    // In 64 bits, so that a huge step count cannot overflow before the limits apply.
    long long value = static_cast<long long>(speed->speed) + 2LL * steps;
    // One step is two units. From 10, three steps give 16 and eight steps give 26, cut to 20; from
    // 3, one step down gives 1, raised to 2.
    speed->speed = static_cast<int>(value < 2 ? 2 : value > 20 ? 20 : value);
    return true;
}

char EngMiscSetCursorSpeed_PC(_EngMiscCursorSpeed speed)
{
    // Checked again because a caller can fill the struct without the get or change functions.
    if (speed.speed < 2 || speed.speed > 20)
    {
        DebugError(ENG_FUNC, "Bad speed value %d", speed.speed);
        return false;
    }
    if (!Win32SetMouseSpeed(speed.speed))
    {
        DebugError(ENG_FUNC, "Could not Set the mouse speed.");
        return false;
    }
    DebugNote("Set cursor speed to %d", speed.speed);
    return true;
}

char EngMiscGetDefaultUsersName_PC(char *buffer, int size)
{
    if (!buffer || size <= 0)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    if (!Win32GetUserName(buffer, size))
    {
        // Leaves a terminated, empty string for a caller that does not look at the result.
        buffer[0] = 0;
        DebugError(ENG_FUNC, "Could not get user name.");
        return false;
    }
    return true;
}

char EngMiscGetUserCountryCode_PC(char *buffer, int size)
{
    if (!buffer || size <= 0)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    if (!Win32GetLocaleTerritory(buffer, size))
    {
        // Emptied as for the user name, but without a log entry.
        buffer[0] = 0;
        return false;
    }
    return true;
}
