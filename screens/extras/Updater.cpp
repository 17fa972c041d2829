// The new-version check and the download of a new version (see Updater.h).

#include "screens/extras/Updater.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngInternet.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMath.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngMiscDate.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngSWin.h"
#include "engine/core/EngSecuritySettings.h"
#include "engine/core/EngString.h"
#include "engine/core/EngCurlInterface.h"
#include "engine/core/EngTransferFile.h"
#include "screens/extras/Various.h"
#include "screens/players/OnlineServices.h"

namespace
{
char updater_request_url[VARIOUS_URL_SIZE];
char updater_error_text[1024];
char updater_reply[UPDATER_REPLY_SIZE];
// Holds two things in turn: first the address to download from, and after a successful download
// the text of the completion message, written by UpdaterDoDownload and shown by
// UpdaterStartDownload.
char updater_link[UPDATER_LINK_SIZE];
// Set by the Download button and read once the window's loop has ended; it is what tells Download
// from Close.
char updater_download_choice = 0;
char updater_from_link = 0;
char updater_file_name[UPDATER_LINK_SIZE];
char updater_progress_text[400];
char updater_saved_path[1024];
// Index of the control that shows the current text, or -1 when there is none. It belongs to the
// window now open, so DestroyWindow resets it.
int updater_text_control = -1;
// One window object serves the check, the answer and the download in turn, so each stage destroys
// the previous window before creating its own.
SWin updater_win;
// Points to the local file of UpdaterDoDownload and is non-null only while the transfer runs.
EngFile *updater_file = nullptr;
char updater_write_failed = 0;

// When the check's answer window ("Check Failed.", "No new version exists at this time.") closes:
// it stays two seconds while the program goes on starting (0: no answer showing).
std::chrono::steady_clock::time_point updater_answer_until{};
bool updater_answer_showing = false;

UpdaterMessageHook updater_message_hook = nullptr;
UpdaterQuestionHook updater_question_hook = nullptr;
// Below 0 the answer window is shown; 0 or above replaces it, with 0 meaning close and any other
// value download.
int updater_answer_choice = -1;

// The names of the maker's other programs as the service knows them; 11 is this program (a
// setting), 15 is no program.
const char *const kProgramNames[17] = {
    nullptr,         "Spadework",   "Spadework2",  "Heartline",  "Quillfen Mahjong", "Cribbage Corner",
    "Bridge Lane",   "Pontoon Plus", "Whist Hall", "Canasta Club", "Gin Parlour",    nullptr,
    "Rummy Room",    "Euchre Camp",  "Piquet",     nullptr,        "Skat Tavern",
};
const char *const kProgramTypes[] = {"full"};

const char *TextOrDefault(const char *token, const char *fallback)
{
    return EngLanguagesDoesTokenExist(token) ? EngLanguagesGetText(token) : fallback;
}

// With a hook set, the message goes to the hook alone and no popup appears.
void Message(int kind, const char *title, const char *text)
{
    if (updater_message_hook)
    {
        updater_message_hook(kind, title, text);
        return;
    }
    EngMiscShowPopupMessage((_EngMiscPopupType)kind, title, text);
}

// Lets the window handle its waiting messages so that new text gets painted. The rounds are
// limited so the caller is never held up for long, and IsOn is tested again each time because a
// message can close the window.
void PumpWindow()
{
    for (int round = 0; round < 100 && updater_win.IsOn(); round++)
    {
        while (updater_win.IsOn() && updater_win.ProcessAnyWindowsMessages() == 2)
        {
        }
        EngMiscSleep(0.0001);
    }
}

void ClearText()
{
    if (updater_text_control >= 0)
        updater_win.SetButtonText(updater_text_control, "");
    PumpWindow();
}

// Reads the control's text back, adds to it and writes it again. The buffer holds 5000 characters
// and the terminator: with 4990 already there, 10 more fit and the rest is dropped.
void AppendText(const char *text)
{
    if (updater_text_control < 0 || !text || !text[0])
        return;
    static char buffer[5001];
    buffer[0] = 0;
    updater_win.GetButtonText(updater_text_control, buffer, 5000);
    strncat(buffer, text, sizeof(buffer) - strlen(buffer) - 1);
    updater_win.SetButtonText(updater_text_control, buffer);
    PumpWindow();
}

void DestroyWindow()
{
    if (updater_win.IsOn())
        updater_win.DestroyMainWindow();
    updater_text_control = -1;
}

bool CreateWindow(int width, int height)
{
    _SWinCreateInfo info;
    memset(&info, 0, sizeof(info));
    info.x = info.y = -1;
    info.width = width;
    info.height = height;
    info.red = info.green = info.blue = 0.94f;
    return updater_win.CreateMainWindow(&info);
}

void ShowCheckText(const char *token, const char *fallback)
{
    ClearText();
    AppendText(TextOrDefault(token, fallback));
}

// Curl takes any count other than the one it handed over as a write error and ends the transfer,
// so returning 0 stops the download when the disk is full, for example. The flag lets
// UpdaterDoDownload refuse the file.
size_t WriteCB(char *data, size_t size, size_t count, void *)
{
    const size_t bytes = size * count;
    if (!updater_file || updater_file->FWrite(data, (unsigned)bytes) != bytes)
    {
        updater_write_failed = 1;
        return 0;
    }
    return bytes;
}
} // namespace

// --- State ---

const char *UpdaterGetRequestUrl() { return updater_request_url; }
const char *UpdaterGetReply() { return updater_reply; }
const char *UpdaterGetDownloadLink() { return updater_link; }
const char *UpdaterGetErrorText() { return updater_error_text; }
const char *UpdaterGetProgressText() { return updater_progress_text; }
const char *UpdaterGetSavedPath() { return updater_saved_path; }

void UpdaterSetTestHooks(UpdaterMessageHook message, UpdaterQuestionHook question, int answer_choice)
{
    updater_message_hook = message;
    updater_question_hook = question;
    updater_answer_choice = answer_choice;
}

// Clears the texts and the choices but leaves the hooks in place; those are changed through
// UpdaterSetTestHooks.
void UpdaterResetForTests()
{
    updater_request_url[0] = updater_error_text[0] = updater_reply[0] = updater_link[0] = 0;
    updater_file_name[0] = updater_progress_text[0] = updater_saved_path[0] = 0;
    updater_download_choice = updater_from_link = 0;
    updater_answer_showing = false;
    DestroyWindow();
}

// --- The request ---

char UpdaterSetupUrl(int name, float version, int type)
{
    // Stays null for a number outside the table and for a table entry without a name; both end as
    // an unknown program, and the request address is left as it was.
    const char *program = nullptr;
    if (name == UPDATER_PROGRAM_THIS)
        program = EngSecuritySettingsGetValue(UPDATER_SETTING_PROGRAM_NAME, "CorvellaSolitaire");
    else if (name >= 1 && name <= 16)
        program = kProgramNames[name];
    if (!program)
    {
        DebugError(ENG_FUNC, "Unknown program name");
        return false;
    }
    // A type outside the table falls back to the first word, so with the present table the request
    // says "full" whatever the type.
    const char *type_word = type >= 0 && type < (int)(sizeof(kProgramTypes) / sizeof(kProgramTypes[0]))
                                ? kProgramTypes[type]
                                : kProgramTypes[0];
    // Names such as "Bridge Lane" contain a space, which must not appear raw in a query.
    char program_query[128], type_query[64];
    VariousPercentEncode(program, program_query, sizeof(program_query));
    VariousPercentEncode(type_word, type_query, sizeof(type_query));
    const char *address = EngSecuritySettingsGetValue(UPDATER_SETTING_ADDRESS, "");
    // The version is sent with three decimals, so 1.5 goes out as 1.500.
    snprintf(updater_request_url, sizeof(updater_request_url),
             "%s%s?platform=%s&program=%s&program_type=%s&version=%.3f", address, UPDATER_CHECK_PATH, "PC",
             program_query, type_query, version);
    return true;
}

char UpdaterReadURL(const char *url, char test_only)
{
    if (!EngInternetIsConnected())
    {
        EngSafeStrcpy(updater_error_text, "No connection to the internet found", sizeof(updater_error_text));
        return false;
    }
    updater_reply[0] = 0;
    int length = 0;
    char reason[ENG_INTERNET_ERROR_TEXT_SIZE] = {};
    // A null address, or one that does not start with "http", is refused before any request is
    // made.
    if (!url || strncmp(url, "http", 4) != 0 ||
        !EngInternetReadURL(url, updater_reply, UPDATER_REPLY_SIZE, &length, reason, "Updater",
                            UPDATER_TIMEOUT_SECONDS))
    {
        EngSafeStrcpy(updater_error_text, "Could not read result from the URL", sizeof(updater_error_text));
        updater_reply[0] = 0;
        return false;
    }
    // For the connection test it is enough that something could be read; the content is not
    // examined.
    if (test_only)
        return true;
    // An empty reply, or one beginning with a space and an X, is the service's way of reporting an
    // error.
    if (!updater_reply[0] || (updater_reply[0] == ' ' && updater_reply[1] == 'X'))
    {
        DebugError(ENG_FUNC, "Got result <%s>", updater_reply);
        EngSafeStrcpy(updater_error_text, "Error returned from the URL", sizeof(updater_error_text));
        return false;
    }
    char *marker = strstr(updater_reply, "#DL:<");
    if (!marker)
        return true;
    const size_t rest = strlen(marker);
    // The excerpt for the log is cut from the marker on. The copy cannot read past the reply, as
    // at least UPDATER_LINK_SIZE characters are known to be there.
    if (rest >= UPDATER_LINK_SIZE)
    {
        char cut[UPDATER_LINK_SIZE + 1];
        memcpy(cut, marker, UPDATER_LINK_SIZE);
        cut[UPDATER_LINK_SIZE] = 0;
        DebugError(ENG_FUNC, "Link too long <%s...>", cut);
        return true;
    }
    // The marker's opening takes 5 characters, which marker + 5 skips: "#DL:<a/b.zip>" yields
    // "a/b.zip". With 10 or fewer characters in total there is too little left for a link. Either
    // way the reply is then ended at the marker, so the player does not see the link part.
    if (rest > 10)
    {
        EngSafeStrcpy(updater_link, marker + 5, sizeof(updater_link));
        if (char *end = strchr(updater_link, '>'))
            *end = 0;
    }
    *marker = 0;
    return true;
}

// Uses the check's address without a query. The text is written only when the buffer is large
// enough, above 32 for the good result and above 1 for the error; otherwise it is left untouched.
// The stored reply and error text are overwritten by the test.
char UpdaterInternetTest(char *text, int size)
{
    char address[VARIOUS_URL_SIZE];
    snprintf(address, sizeof(address), "%s%s", EngSecuritySettingsGetValue(UPDATER_SETTING_ADDRESS, ""),
             UPDATER_CHECK_PATH);
    const char ok = UpdaterReadURL(address, true);
    if (ok && text && size > 32)
        EngSafeStrcpy(text, "Internet Test Ok", (unsigned)size);
    else if (!ok && text && size > 1)
        EngSafeStrcpy(text, updater_error_text, (unsigned)size);
    return ok;
}

// --- The check ---

void UpdaterCloseCB(SWin *win)
{
    if (win)
        win->QuitWindowLoop();
}

void UpdaterDownloadCB(SWin *win)
{
    updater_download_choice = 1;
    if (win)
        win->QuitWindowLoop();
}

// Sets no flag: ending the loop makes the next message call return 0, and UpdaterProgressCB turns
// that into a stop of the transfer.
void UpdaterCancelDownloadCB(SWin *win)
{
    DebugError(ENG_FUNC, "CANCEL");
    if (win)
        win->QuitWindowLoop();
}

// Returns true only when a new version was offered, accepted and downloaded. A failed check, no
// new version, a closed answer window and a failed download all give false.
char UpdaterCheckForNewVersion(int name, float version, int type)
{
    DestroyWindow();
    if (CreateWindow(400, 90))
    {
        updater_text_control = updater_win.AddButtonToWindow(SWIN_BUTTON_STATIC_TEXT, 0, 22, 400, 20, "Updating");
        updater_win.SetButtonTextAlign(updater_text_control, SWIN_TEXT_ALIGN_CENTRE);
    }
    ShowCheckText("Updater_CheckingForUpdates", "Checking for updates ...");
    bool newer = false;
    // The order matters: the address must have been built before it is read, and the || skips the
    // reading when building failed.
    if (!UpdaterSetupUrl(name, version, type) || !UpdaterReadURL(updater_request_url, false))
    {
        DebugNote("New-version check: %s", updater_error_text[0] ? updater_error_text : "no request");
        ShowCheckText("Updater_CheckFailed", "Check Failed.");
    }
    else if (strstr(updater_reply, "is out of date."))
        newer = true;
    else
        ShowCheckText("Updater_NoNewVersionExists", "No new version exists at this time.");
    // Reached after a failed check as well as after a plain "no new version"; the window already
    // shows which.
    if (!newer)
    {
        DebugNote("New-version check: no new version offered.");
        PumpWindow();
        // The answer stays up for two seconds without holding the start: UpdaterTick closes it.
        updater_answer_until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        updater_answer_showing = true;
        // A program that ends within the two seconds closes the answer while the window system
        // is still there (before the static objects of its module go).
        static bool close_at_exit = false;
        // The check can run several times in one run, but the exit function needs registering only
        // once, since it looks at the current state when it is called.
        if (!close_at_exit)
        {
            close_at_exit = true;
            std::atexit(
                []
                {
                    if (updater_answer_showing)
                    {
                        updater_answer_showing = false;
                        DestroyWindow();
                    }
                });
        }
        return false;
    }
    DebugNote("New-version check: a new version is offered.");
    DestroyWindow();
    updater_download_choice = 0;
    if (updater_answer_choice >= 0)
        updater_download_choice = (char)updater_answer_choice;
    else if (CreateWindow(640, 420))
    {
        updater_text_control = updater_win.AddButtonToWindow(SWIN_BUTTON_EDIT, 20, 20, 600, 320, "");
        ClearText();
        AppendText(updater_reply);
        updater_win.AddPushButton(480, 360, 140, 20, "Close", UpdaterCloseCB);
        updater_win.AddPushButton(20, 360, 140, 20, "Download", UpdaterDownloadCB);
        DebugNote("New-version check: the answer is shown.");
        // This loop blocks until a button callback quits it. If the window could not be created
        // the choice remains 0 and nothing is downloaded.
        while (updater_win.ProcessAnyWindowsMessages() != 0)
            EngMiscSleep(0.00001);
        DestroyWindow();
    }
    if (!updater_download_choice)
        return false;
    updater_download_choice = 0;
    // Null means the link that UpdaterReadURL took from the reply.
    return UpdaterStartDownload(nullptr);
}

// Has to be called repeatedly while the program starts. It returns true as long as the answer is
// up, and the first call after the time has run out closes the window and returns false. The
// steady clock keeps a change of the system time from altering the delay.
bool UpdaterTick()
{
    if (!updater_answer_showing)
        return false;
    if (std::chrono::steady_clock::now() < updater_answer_until)
    {
        while (updater_win.IsOn() && updater_win.ProcessAnyWindowsMessages() == 2)
        {
        }
        return true;
    }
    updater_answer_showing = false;
    DestroyWindow();
    return false;
}

bool UpdaterIsShowing()
{
    return updater_answer_showing;
}

char UpdaterCheckWeekly(_EngMiscDate *last_check, int name, float version, int type)
{
    if (!last_check)
        return false;
    // Returns before the date is touched, so the first check is not put off by a week once the
    // service has been set up.
    if (!OnlineServiceIsSetUp(UPDATER_SETTING_ADDRESS))
    {
        DebugNote("New-version check: not run, online services are not set up (no %s).", UPDATER_SETTING_ADDRESS);
        return false;
    }
    _EngMiscDate today{}, week_ago{};
    EngMiscGetCurrentDate(&today);
    week_ago = today;
    // Going back a day at a time leaves month and year ends to the date code. On 10 March the
    // limit is 3 March: a last check on 5 March is recent enough, one on 1 March starts a new
    // check.
    for (int i = 0; i < 7; i++)
        EngMiscGetPreviousDay(&week_ago);
    if (EngMiscIsDateAfterDate(*last_check, week_ago))
        return false;
    *last_check = today;
    // The date has been stored before the check runs, so a failed check also waits a week instead
    // of being repeated at every start.
    return UpdaterCheckForNewVersion(name, version, type);
}

// --- The download ---

void UpdaterSafeFileName(const char *link, char *name, unsigned size)
{
    if (!name || size == 0)
        return;
    name[0] = 0;
    if (!link)
        return;
    // The path ends at the query or the fragment; the name is its last part.
    const size_t path_length = strcspn(link, "?#");
    // Only slashes before the query or fragment count: "a/b/My App-2.zip?x=c/d" starts at "My
    // App-2.zip", which becomes "MyApp-2.zip" below.
    const char *start = link;
    for (size_t i = 0; i < path_length; i++)
        if (link[i] == '/')
            start = link + i + 1;
    unsigned n = 0;
    // Characters outside the list are dropped, among them backslashes, colons and percent signs,
    // and so are leading dots: "..x" becomes "x". One place is kept for the terminator. A link
    // ending in a slash gives an empty name, which UpdaterDoDownload refuses.
    for (const char *c = start; *c && *c != '?' && *c != '#' && n + 1 < size; c++)
    {
        const bool keep = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') ||
                          *c == '-' || *c == '_' || (*c == '.' && n > 0);
        if (keep)
            name[n++] = *c;
    }
    name[n] = 0;
}

char UpdaterStartDownload(const char *link)
{
    if (link)
    {
        EngSafeStrcpy(updater_link, link, sizeof(updater_link));
        updater_from_link = 1;
    }
    else
        updater_from_link = 0;
    // Without a slash there is no path from which to take a file name.
    if (!updater_link[0] || !strchr(updater_link, '/'))
    {
        Message(ENG_MISC_POPUP_ERROR, nullptr, "Internal Error 3.");
        DebugError(ENG_FUNC, "Invalid link name");
        return false;
    }
    // Must come before the download, which overwrites updater_link when it succeeds.
    UpdaterSafeFileName(updater_link, updater_file_name, sizeof(updater_file_name));
    DestroyWindow();
    // The window is more than decoration: without it UpdaterProgressCB returns 1 at its first call
    // and the transfer ends.
    if (CreateWindow(450, 90))
    {
        updater_text_control =
            updater_win.AddButtonToWindow(SWIN_BUTTON_STATIC_TEXT, 10, 22, 330, 20, "Downloading...");
        const int cancel = updater_win.AddPushButton(360, 20, 80, 20, "Cancel", UpdaterCancelDownloadCB);
        updater_win.SetButtonTextAlign(cancel, SWIN_TEXT_ALIGN_CENTRE);
    }
    PumpWindow();
    const char arrived = UpdaterDoDownload();
    DestroyWindow();
    if (arrived)
    {
        DebugNote("Download complete.");
        // On success updater_link no longer holds the address but the finished message.
        Message(0, "Download Complete", updater_link);
    }
    else
    {
        DebugNote("The download was not completed.");
        Message(ENG_MISC_POPUP_ERROR, nullptr, "The download was not completed.");
    }
    return arrived;
}

namespace
{
// Where the file goes: <desktop>/<name>, else <desktop>/Latest_<name>. An older Latest_ file is
// replaced only when the player agrees; otherwise a numbered name that is free is taken.
bool ChooseTarget(const char *desktop, char *target, size_t size)
{
    snprintf(target, size, "%s/%s", desktop, updater_file_name);
    if (!EngFileExists(target, 0))
        return true;
    snprintf(target, size, "%s/Latest_%s", desktop, updater_file_name);
    if (!EngFileExists(target, 0))
        return true;
    char question[600];
    // The name is cut to 63 characters so that the whole question fits the buffer.
    snprintf(question, sizeof(question),
             "A file \"Latest_%.63s\" is already on your Desktop.\n\nReplace it with the new download?",
             updater_file_name);
    const char replace = updater_question_hook ? updater_question_hook(question)
                                               : EngMiscMessageBox(ENG_MISC_POPUP_WARNING, nullptr, question, true);
    // If the old file cannot be deleted there is no target, and the download counts as failed.
    if (replace)
        return EngFileDelete(target, 1);
    // With app.zip and Latest_app.zip both present and the replacement declined, the first try is
    // Latest2_app.zip. The numbers run to 99; if all are taken, no target is found.
    for (int n = 2; n < 100; n++)
    {
        snprintf(target, size, "%s/Latest%d_%s", desktop, n, updater_file_name);
        if (!EngFileExists(target, 0))
            return true;
    }
    return false;
}
} // namespace

// Curl stops the transfer when this returns anything but 0, and that is how both Cancel and a
// closed window end a download.
int UpdaterProgressCB(void *, double download_total, double download_now, double, double)
{
    // The total is 0 while the size is unknown; the text then shows 0.0% and a division by zero is
    // avoided. The next line rounds to one decimal, so 33.333 becomes 33.3.
    float percentage = download_total > 0 ? (float)(download_now * 100.0 / download_total) : 0.0f;
    percentage = (float)EngMathRoundFloat(percentage * 10.0f) / 10.0f;
    if (!updater_win.IsOn() || updater_text_control < 0)
        return 1;
    if (updater_file_name[0])
        snprintf(updater_progress_text, sizeof(updater_progress_text), "Downloading %s (%.1f%%) ...",
                 updater_file_name, percentage);
    else
        snprintf(updater_progress_text, sizeof(updater_progress_text), "Downloading (%.1f%%) ...", percentage);
    if (updater_text_control >= 0)
        updater_win.SetButtonText(updater_text_control, updater_progress_text);
    // A Cancel press ends the window's loop: the next step reports it.
    if (updater_win.IsOn())
    {
        // At most 20 steps per call, so a stream of window messages cannot hold up the transfer; a
        // result of 1 ends the round early.
        for (int i = 0; i < 20; i++)
        {
            const char r = updater_win.ProcessAnyWindowsMessages();
            if (r == 0)
                return 1;
            if (r == 1)
                break;
        }
    }
    return 0;
}

// Downloads into a part file in the preferences folder and moves it to the desktop only when it is
// complete, so a broken-off download never appears there. The link and the file name must have
// been set by UpdaterStartDownload.
char UpdaterDoDownload()
{
    updater_saved_path[0] = 0;
    const size_t link_length = strlen(updater_link);
    if (link_length == 0 || link_length >= UPDATER_LINK_SIZE)
        return false;
    if (strncmp(updater_link, "https://", 8) != 0 && strncmp(updater_link, "http://", 7) != 0)
    {
        DebugError(ENG_FUNC, "Not a web address; nothing is downloaded.");
        return false;
    }
    // Curl is shut down again only if it was started here, since other code may still be using it.
    // Every return after this point has to repeat that step.
    const bool set_up_here = !CurlInterface_IsCurlSetup();
    if (set_up_here)
        CurlInterface_InitCurl();
    void *curl = CurlInterface_CallCurlEasyInit();
    if (!curl)
    {
        DebugError(ENG_FUNC, "CurlInterface_CallCurlEasyInit() failed");
        if (set_up_here)
            CurlInterface_ExitCurl();
        return false;
    }
    char part[1024];
    EngSafeStrcpy(part, PrefFolderGetMainFolderWithFileAppended(UPDATER_PART_FILE), sizeof(part));
    // Removes what an earlier, interrupted run may have left behind.
    if (EngFileExists(part, 0))
        EngFileDelete(part, 0);
    EngFile file;
    bool ok = false;
    if (!file.OpenForWriting(part, 0))
    {
        DebugError(ENG_FUNC, "Could not create file for downloading <%s>", part);
        CurlInterface_CallCurlEasyCleanup(curl);
        if (set_up_here)
            CurlInterface_ExitCurl();
        return false;
    }
    // WriteCB writes through this pointer, so it is set before the transfer starts and cleared
    // after it, before the local file goes out of scope.
    updater_file = &file;
    updater_write_failed = 0;
    _EngTransferFileResult result = {};
    const char done = CurlInterface_DownloadToCallbacks(curl, updater_link, WriteCB, nullptr, UpdaterProgressCB,
                                                        nullptr, &result);
    // A download whose last bytes did not reach the disk is not put on the desktop.
    const bool written = file.CloseAfterWriting() && !updater_write_failed;
    updater_file = nullptr;
    CurlInterface_CallCurlEasyCleanup(curl);
    // The file is closed by now even after a failed write, because CloseAfterWriting stands first
    // in the && above. The branches below delete or move it, which Windows can refuse for an open
    // file.
    if (done && !written)
    {
        EngFileDelete(part, 0);
        DebugError(ENG_FUNC, "Could not write the download <%s>", part);
    }
    else if (!done)
    {
        EngFileDelete(part, 0);
        // A stop requested by the player is not an error and is not logged as one.
        if (!result.aborted)
            DebugError(ENG_FUNC, "Problem (from: %d  error: %d)", result.failed_step, result.error);
    }
    else if (!updater_file_name[0])
    {
        EngFileDelete(part, 0);
        DebugError(ENG_FUNC, "Internal Error 1 <%s>", part);
    }
    else
    {
        char desktop[800];
        EngSafeStrcpy(desktop, PrefFolderGetDesktopFolder(), sizeof(desktop));
        // The target paths are joined with forward slashes, so the folder is brought to the same
        // form.
        for (char &c : desktop)
            if (c == '\\')
                c = '/';
        if (!EngFileExists(desktop, 0))
            EngFileCreateDirectory(desktop, 0);
        char target[1024];
        // The move is tried only when a target was found. If either step fails, the part file is
        // removed and nothing is reported as saved.
        if (!ChooseTarget(desktop, target, sizeof(target)) || !EngFileMoveFile(part, target))
        {
            EngFileDelete(part, 0);
            DebugError(ENG_FUNC, "There was a problem moving the file to the folder <%s> ( <%s> -> <%s> )", desktop,
                       part, target);
        }
        else
        {
            EngSafeStrcpy(updater_saved_path, target, sizeof(updater_saved_path));
            char name[64];
            EngSafeStrcpy(name, updater_file_name, sizeof(name));
            // From here updater_link carries the message for the player. The wording depends on
            // whether the caller gave the link or it came from a version check, where an older
            // version is already installed.
            if (updater_from_link)
                snprintf(updater_link, sizeof(updater_link),
                         "The file \"%s\" has been downloaded %s.\n\nDouble click it to install the program.", name,
                         "on your Desktop");
            else
                snprintf(updater_link, sizeof(updater_link),
                         "The file \"%s\" has been placed on your Desktop.\n\nPlease remove any older versions of the "
                         "program, then install the program as you did the previous version.",
                         name);
            ok = true;
        }
    }
    if (set_up_here)
        CurlInterface_ExitCurl();
    return ok;
}
