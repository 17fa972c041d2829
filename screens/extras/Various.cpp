// Web pages and the clipboard (see Various.h).

#include "screens/extras/Various.h"

#include <cstdio>
#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngMiscDate.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngSecuritySettings.h"
#include "engine/core/EngString.h"
#include "engine/pc/EngClipboard_PC.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWin.h"

namespace
{
// The address to open and, after it, the quit-before-going-online flag.
struct _VariousUrlBuffer
{
    // Kept after the request returns, because the popup callbacks and the exit callback get no
    // address of their own and read it from here.
    char url[VARIOUS_URL_SIZE];
    // Set once a quitting request is accepted; VariousGoOnlineNow reads it to decide whether to
    // wait after opening the page.
    char quit_before_going_online;
};
_VariousUrlBuffer various_url = {};
char various_skip_quit_wait = false;

// Checks that the token exists first, so a language without it still shows the English fallback.
const char *TextOrDefault(const char *token, const char *fallback)
{
    return EngLanguagesDoesTokenExist(token) ? EngLanguagesGetText(token) : fallback;
}

bool IsWebAddress(const char *url)
{
    return strncmp(url, "https://", 8) == 0 || strncmp(url, "http://", 7) == 0;
}
} // namespace

const char *VariousGetStoredUrl()
{
    return various_url.url;
}

char VariousIsQuitBeforeGoingOnline()
{
    return various_url.quit_before_going_online;
}

void VariousResetForTests(char skip_quit_wait)
{
    memset(&various_url, 0, sizeof(various_url));
    various_skip_quit_wait = skip_quit_wait;
}

void VariousGoOnline(MWin *mwin, const char *message, const char *url, char confirm_fullscreen,
                     char confirm_windowed, char quit_fullscreen, char quit_windowed)
{
    // VariousGoOnlineToMakerPage passes the stored buffer itself, which needs no copy. A null url
    // becomes an empty string, which VariousGoOnlineNow later reports as "No url".
    if (url != various_url.url)
        EngSafeStrcpy(various_url.url, url ? url : "", sizeof(various_url.url));
    if (strlen(various_url.url) > VARIOUS_URL_MAX_LENGTH)
    {
        DebugError(ENG_FUNC, "Path too long");
        return;
    }
    const bool windowed = eng_main_windowed != 0;
    // The display mode picks one flag of each pair. Without a toolkit the question is skipped even
    // when confirm is set.
    const char confirm = windowed ? confirm_windowed : confirm_fullscreen;
    const char quit = windowed ? quit_windowed : quit_fullscreen;
    if (confirm && mwin)
    {
        const char *text = message;
        if (!text)
            text = quit ? TextOrDefault("Misc_ExitProgramAndGoOnline", "Exit Program and Go Online ?")
                        : TextOrDefault("Misc_GoOnline", "Go Online ?");
        // Only the callback is handed over, so a new request made while the popup is open would
        // change the address it opens.
        mwin->PopupOkCancel(nullptr, text, quit ? VariousQuitAndGoOnlineCB : VariousGoOnlineConfirmedCB, nullptr);
        return;
    }
    // The result 1 stands for a pressed OK, so both ways of quitting share one path.
    if (quit)
        VariousQuitAndGoOnlineCB(mwin, 1, nullptr);
    else
        VariousOpenStoredUrl(mwin);
}

void VariousGoOnlineToMakerPage(MWin *mwin, const char *message, const char *path, char confirm_fullscreen,
                                char confirm_windowed, char quit_fullscreen, char quit_windowed)
{
    const char *root = EngSecuritySettingsGetValue(VARIOUS_SETTING_MAKER_ADDRESS, "");
    // An address that is too long is cut to 511 characters, still above the limit of 506, so
    // VariousGoOnline refuses it rather than opening a shortened one. path must not point into the
    // stored address, which is being written here.
    if (path && path[0])
        snprintf(various_url.url, sizeof(various_url.url), "%s/%s", root, path);
    else
        snprintf(various_url.url, sizeof(various_url.url), "%s", root);
    VariousGoOnline(mwin, message, various_url.url, confirm_fullscreen, confirm_windowed, quit_fullscreen,
                    quit_windowed);
}

void VariousGoOnlineNow(const char *url)
{
    if (!url || !url[0])
    {
        DebugError(ENG_FUNC, "No url");
        return;
    }
    // Only web pages go to the opener: a file, a program or another scheme never does.
    if (!IsWebAddress(url) || !EngMiscOpenWebAddress(url))
    {
        DebugError(ENG_FUNC, "Not a web address; nothing was opened.");
        return;
    }
    DebugNote("Opened the browser.");
    // Reached only after a successful open, so a refused address does not delay the exit.
    if (various_url.quit_before_going_online && !various_skip_quit_wait)
        EngMiscSleep(10.0);
}

void VariousOpenStoredUrl(MWin *mwin)
{
    // The message is left out while another popup is up; the page opens either way.
    if (mwin && mwin->IsOn() && !mwin->IsPopupOn())
        mwin->PopupRenderWaitMessage(nullptr, "Opening browser...");
    VariousGoOnlineNow(various_url.url);
}

void VariousGoOnlineConfirmedCB(MWin *mwin, char result, void *)
{
    if (result != 1)
        return;
    // The call is a toggle, so the mode is checked first; otherwise a windowed program would go
    // fullscreen.
    if (!eng_main_windowed && eng_main_window)
        eng_main_window->ToggleFullscreenMode();
    VariousOpenStoredUrl(mwin);
}

void VariousQuitAndGoOnlineCB(MWin *mwin, char result, void *)
{
    if (result != 1)
        return;
    various_url.quit_before_going_online = 1;
    if (eng_main_program)
    {
        // The program ends as on any exit, after the toolkit and the game that called this have
        // returned; the page opens as the close's last step.
        DebugNote("Closing the program to go online.");
        // The callback is registered before the quit is requested, so it is in place when the
        // close begins.
        eng_main_program->SetExitCallback(VariousOpenStoredUrlAtExitCB);
        eng_main_program->RequestQuit();
        return;
    }
    // With no program object to close, the page opens at once, still with the quit flag set.
    VariousOpenStoredUrl(mwin);
}

void VariousOpenStoredUrlAtExitCB()
{
    VariousGoOnlineNow(various_url.url);
}

// --- Clipboard ---

char VariousCopyClipboardFromString(const char *text)
{
    if (!text)
    {
        DebugError(ENG_FUNC, "Invalid parameters");
        return false;
    }
    if (!text[0] || !eng_main_window)
        return false;
    return EngClipboardSetText_PC(text);
}

char VariousPasteClipboardToString(char *buffer, int size)
{
    if (!buffer || size < 2)
    {
        DebugError(ENG_FUNC, "Invalid parameters");
        return false;
    }
    // Cleared first, so the early return below leaves an empty string.
    buffer[0] = 0;
    if (!eng_main_window)
        return false;
    if (!EngClipboardGetText_PC(buffer, size))
        return false;
    return buffer[0] != 0;
}

char VariousPercentEncode(const char *value, char *out, unsigned out_size)
{
    if (!out || out_size == 0)
        return false;
    out[0] = 0;
    if (!value)
        return true;
    static const char hex[] = "0123456789ABCDEF";
    unsigned n = 0;
    // Read as unsigned bytes, so values above 127 give valid hex indexes: byte 0xE9 becomes "%E9".
    for (const unsigned char *c = (const unsigned char *)value; *c; c++)
    {
        const bool keep = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') ||
                          *c == '-' || *c == '.' || *c == '_' || *c == '~';
        const unsigned need = keep ? 1 : 3;
        // Keeps one byte for the terminator and never splits an escape: a single space needs
        // out_size 4 for "%20", while 3 fails with an empty result.
        if (n + need >= out_size)
        {
            out[n] = 0;
            return false;
        }
        if (keep)
            out[n++] = (char)*c;
        else
        {
            out[n++] = '%';
            out[n++] = hex[*c >> 4];
            out[n++] = hex[*c & 15];
        }
    }
    out[n] = 0;
    return true;
}
