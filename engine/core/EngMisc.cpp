/*
 * Checks arguments and puts steps in order before handing over to functions ending in _PC, which
 * do the system part. The popup functions share one stored kind, title and text, so a message set
 * during the run can be shown once the window is gone. Showing it and leaving the program both
 * depend on whether the main window still has a graphics device. The folder functions build on
 * each other: fetch the application data path, append a name, create the folder.
 */
#include "engine/core/EngMisc.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngSleep.h"
#include "engine/core/EngString.h"
#include "engine/pc/EngMisc_PC.h"
#include "engine/pc/EngWindow.h"
#include "engine/pc/EngWindowDevice.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{
// The popup kept for display after the program has closed.
int eng_misc_popup_kind = ENG_MISC_POPUP_NONE;
char eng_misc_popup_title[100] = "";
char eng_misc_popup_text[400] = "";

bool IsDeviceUp()
{
    return eng_main_window && eng_main_window->IsDeviceCreated();
}

} // namespace

// --- Message boxes and program control ---

void EngMiscSetPopupMessage(int kind, const char *title, const char *text)
{
    eng_misc_popup_kind = kind;
    EngSafeStrcpy(eng_misc_popup_title, title, sizeof(eng_misc_popup_title));
    EngSafeStrcpy(eng_misc_popup_text, text, sizeof(eng_misc_popup_text));
}

char EngMiscIsPopupMessageSet()
{
    return eng_misc_popup_kind != ENG_MISC_POPUP_NONE;
}

// The box comes last because a quick exit returns here once window and program are closed; passing
// false instead would end the process before anything was shown.
void EngMiscShowPopupMessage(_EngMiscPopupType kind, const char *title, const char *text)
{
    if (kind != ENG_MISC_POPUP_NONE || title || text)
        EngMiscSetPopupMessage(kind, title, text);
    if (IsDeviceUp())
    {
        DebugError(ENG_FUNC, "POPUP: No device <%s> <%s>", eng_misc_popup_title, eng_misc_popup_text);
        // When a full-screen device survives the exit, no box is opened and the stored kind stays,
        // so EngMiscIsPopupMessageSet still answers as before.
        if (!EngMiscExitProgramNow(true))
            return;
    }
    EngMiscShowPopupMessage_PC(kind, eng_misc_popup_title, eng_misc_popup_text);
    eng_misc_popup_kind = ENG_MISC_POPUP_NONE;
}

char EngMiscMessageBox(_EngMiscPopupType kind, const char *title, const char *text, char ask)
{
    return EngMiscMessageBox_PC(kind, title, text, ask);
}

char EngMiscOpenWebAddress(const char *address)
{
    if (!address)
        return false;
    size_t scheme = 0;
    if (strncmp(address, "https://", 8) == 0)
        scheme = 8;
    else if (strncmp(address, "http://", 7) == 0)
        scheme = 7;
    if (!scheme || !address[scheme])
        return false;
    for (const char *c = address; *c; c++)
    {
        if ((unsigned char)*c <= ' ' || (unsigned char)*c >= 127)
            return false;
    }
    return EngMiscOpenWebAddress_PC(address);
}

// Only passes the request on and returns, unlike EngMiscExitProgramNow, which does the closing
// itself.
void EngMiscQuitProgram()
{
    if (eng_main_program)
        eng_main_program->RequestQuit();
}

char EngMiscExitProgramNow(char quick)
{
    if (IsDeviceUp())
        eng_main_window->Destroy();
    DebugNote("Exiting main program.");
    if (eng_main_program)
        eng_main_program->Close();
    // Asked afresh after Destroy, so false means that the device outlived it in full-screen mode.
    if (quick)
        return !(IsDeviceUp() && !eng_main_windowed);
    // Let the window system see the window go before the process ends (nothing to wait for
    // when no window was ever made).
    double end = EngTimerGetSeconds() + 4.0;
    // Ends at the first of three events: the created flag is cleared, EngMiscProcessOneMessage
    // returns 0, or the time is up. The short sleep keeps the loop from occupying a processor
    // core.
    while (eng_program_window_created && EngTimerGetSeconds() < end)
    {
        if (EngMiscProcessOneMessage() == 0)
            break;
        EngSleepSeconds(0.01);
    }
    exit(0);
}

void EngMiscRenderFrameNow(char render, char update_timing)
{
    if (render && eng_main_program)
    {
        eng_main_program->RenderCB();
        if (eng_main_window)
        {
            // The cursor is drawn over the finished scene and must precede the swap to appear in
            // the same frame.
            EngWindowDrawTextureCursor();
            EngWindowDeviceSwap(eng_main_window);
        }
    }
    if (update_timing && eng_main_program)
        eng_main_program->UpdateFrameTiming();
}

// --- Desktop and folders ---

char EngMiscGetDesktopArea(int *x, int *y, int *width, int *height, char work_area)
{
    return EngMiscGetDesktopArea_PC(x, y, width, height, work_area);
}

namespace
{
// The folder getters test this first and the && stops there, so they never pass a null or short
// buffer on to the _PC functions.
bool IsFolderBufferOk(const char *buffer, int size)
{
    return buffer && size > 255;
}
} // namespace

char EngMiscGetDesktopDirectory(char *buffer, int size)
{
    return IsFolderBufferOk(buffer, size) && EngMiscGetDesktopDirectory_PC(buffer, size);
}

char EngMiscGetDocumentsDirectory(char *buffer, int size)
{
    return IsFolderBufferOk(buffer, size) && EngMiscGetDocumentsDirectory_PC(buffer, size);
}

char EngMiscGetUserPhotosFolder(char *buffer, int size)
{
    return IsFolderBufferOk(buffer, size) && EngMiscGetUserPhotosFolder_PC(buffer, size);
}

char EngMiscGetApplicationsDirectory(char *buffer, int size)
{
    return IsFolderBufferOk(buffer, size) && EngMiscGetApplicationsDirectory_PC(buffer, size);
}

char EngMiscGetUserApplicationDataDirectory(char *buffer, int size)
{
    return IsFolderBufferOk(buffer, size) && EngMiscGetUserApplicationDataDirectory_PC(buffer, size);
}

char EngMiscGetDownloadsDirectory(char *buffer, int size)
{
    return IsFolderBufferOk(buffer, size) && EngMiscGetDownloadsDirectory_PC(buffer, size);
}

char EngMiscGetHomeDirectory(char *buffer, int size)
{
    return IsFolderBufferOk(buffer, size) && EngMiscGetHomeDirectory_PC(buffer, size);
}

int EngMiscGetDrives(char (*paths)[1024], int max)
{
    return EngMiscGetDrives_PC(paths, max);
}

// Needs more room than the finished path may take, since the base folder is fetched with the
// reduced size and that must still exceed 255: a 5-letter name needs a size of at least 262.
char EngMiscGetUserApplicationDataSubDirectoryPath(const char *name, char *buffer, int size)
{
    if (!name || !name[0] || !buffer || size <= 0)
        return false;
    size_t name_length = strlen(name);
    if (name_length + 1 >= static_cast<size_t>(size))
        return false;
    // With size 300 and a 5-letter name this is 294: a path of up to 293 characters, the
    // separator, the name and the terminator then fill exactly 300 bytes.
    int reduced = size - static_cast<int>(name_length) - 1;
    if (!EngMiscGetUserApplicationDataDirectory(buffer, reduced))
        return false;
    // The reduced size leaves room for the separator and the name.
    size_t length = strlen(buffer);
    buffer[length] = '\\';
    memcpy(buffer + length + 1, name, name_length + 1);
    return true;
}

namespace
{
// name is the calling function's name for the error report, not the folder's.
bool CreateFolderIfNeeded(const char *name, const char *path)
{
    if (EngFileDirectoryExists(path))
        return true;
    if (!EngFileCreateDirectory(path, true))
    {
        DebugError(name, "Could not create dir <%s>", path);
        return false;
    }
    return true;
}
} // namespace

char EngMiscCreateUserApplicationDataSubDirectoryIfNeeded(const char *name, char *buffer, int size)
{
    if (!EngMiscGetUserApplicationDataSubDirectoryPath(name, buffer, size))
        return false;
    return CreateFolderIfNeeded(ENG_FUNC, buffer);
}

// The outer folder is made first and its path left in buffer, to which sub is then appended. If a
// later step fails, the outer folder remains on disk.
char EngMiscCreateUserApplicationDataSubSubDirectoryIfNeeded(const char *name, const char *sub, char *buffer,
                                                             int size)
{
    if (!sub || !sub[0])
        return false;
    if (!EngMiscCreateUserApplicationDataSubDirectoryIfNeeded(name, buffer, size))
        return false;
    size_t length = strlen(buffer);
    size_t sub_length = strlen(sub);
    // Counts separator and terminator: a 40-character path and a 5-character sub need 47 bytes.
    if (length + 1 + sub_length + 1 > static_cast<size_t>(size))
    {
        DebugError(ENG_FUNC, "Could not create dir <%s\\%s>", buffer, sub);
        return false;
    }
    buffer[length] = '\\';
    memcpy(buffer + length + 1, sub, sub_length + 1);
    return CreateFolderIfNeeded(ENG_FUNC, buffer);
}

// Unlike the folder getters, it accepts any positive size.
char EngMiscGetCurrentDirectory(char *buffer, int size)
{
    if (!buffer || size <= 0)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    return EngMiscGetCurrentDirectory_PC(buffer, size);
}

// --- Mouse speed and user ---

char EngMiscGetCursorSpeed(_EngMiscCursorSpeed *speed)
{
    if (!speed)
    {
        DebugError(ENG_FUNC, "Parameters Error.");
        return false;
    }
    return EngMiscGetCursorSpeed_PC(speed);
}

char EngMisChangeCursorSpeed(_EngMiscCursorSpeed *speed, int steps)
{
    if (!speed)
    {
        DebugError(ENG_FUNC, "Parameters Error.");
        return false;
    }
    return EngMiscChangeCursorSpeed_PC(speed, steps);
}

char EngMiscSetCursorSpeed(_EngMiscCursorSpeed speed)
{
    return EngMiscSetCursorSpeed_PC(speed);
}

char EngMiscGetDefaultUsersName(char *buffer, int size)
{
    return EngMiscGetDefaultUsersName_PC(buffer, size);
}

char EngMiscGetUserCountryCode(char *buffer, int size)
{
    return EngMiscGetUserCountryCode_PC(buffer, size);
}
