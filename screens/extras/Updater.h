#pragma once
// The new-version check: once a week at start-up, or on request, the maker's version service is
// asked whether a newer version of the program exists. Its answer is shown in a plain native
// window with Close and Download; Download fetches the installer with a progress window and a
// Cancel button into the desktop folder. The installer is only stored, never run.
//
// Everything here blocks the calling thread and runs while no graphics device exists (at
// start-up, or after the program has closed itself for an advert's download).

struct _EngMiscDate;
class SWin;

// The programs the service knows (sent as the query value program).
enum _UpdaterProgramName
{
    UPDATER_PROGRAM_THIS = 11,
};
// The service's program types (sent as program_type); every caller passes 0.
enum _UpdaterProgramType
{
    UPDATER_TYPE_FULL = 0,
};

// The settings (Security.ini) of the service: its address (scheme and host) and the name the
// service knows this program by.
#define UPDATER_SETTING_ADDRESS "UpdaterAddress"
#define UPDATER_SETTING_PROGRAM_NAME "UpdaterProgramName"
#define UPDATER_CHECK_PATH "/cgi-bin/common/updater/CheckVersionV2.cgi"
// The service's read time-out in seconds.
#define UPDATER_TIMEOUT_SECONDS 5
#define UPDATER_REPLY_SIZE 2048
#define UPDATER_LINK_SIZE 256
#define UPDATER_PART_FILE "Download.part"

// Builds the request address; false ("Unknown program name") for a name the service does not know.
char UpdaterSetupUrl(int name, float version, int type);
// Reads url into the reply (at most 2047 characters, 5 s time-out) and takes the download link
// from it; with test_only set only whether it could be read.
char UpdaterReadURL(const char *url, char test_only);
// The whole check with its windows; true only when the player chose Download and the new
// version's file arrived on the desktop.
char UpdaterCheckForNewVersion(int name, float version, int type);
// The check's answer when no new version is offered ("Check Failed.", "No new version exists at
// this time.") stays up for two seconds while the program goes on; called each tick, this handles
// its window and closes it when the time is up. True while it shows.
bool UpdaterTick();
// Whether that answer's window stands (its events are handled from the tick).
bool UpdaterIsShowing();
// The check when the last one is at least 7 days old (a zero date always is); today then goes
// into last_check before the check runs. False with a null date or when no check was due.
char UpdaterCheckWeekly(_EngMiscDate *last_check, int name, float version, int type);
// Whether the service's check address can be read; "Internet Test Ok" or the reason in text.
char UpdaterInternetTest(char *text, int size);
// Downloads link (null: the link of the last answer) with the progress window and tells the
// player the outcome. True only when the file arrived; false for an unusable link
// ("Internal Error 3.") and after a failed or cancelled transfer.
char UpdaterStartDownload(const char *link);
// The transfer itself: into Download.part in the preference folder, then moved to the desktop.
char UpdaterDoDownload();

// The window callbacks.
void UpdaterCloseCB(SWin *win);
void UpdaterDownloadCB(SWin *win);
void UpdaterCancelDownloadCB(SWin *win);
// The transfer's progress: non-zero stops it. The text shown is the last one formatted.
int UpdaterProgressCB(void *context, double download_total, double download_now, double upload_total,
                      double upload_now);

// The file name a link gives: the text after its last '/', without its query, keeping only
// letters, digits, '.', '-' and '_' and no leading '.'; empty when nothing usable is left.
void UpdaterSafeFileName(const char *link, char *name, unsigned size);

// State for callers and tests.
const char *UpdaterGetRequestUrl();
const char *UpdaterGetReply();
const char *UpdaterGetDownloadLink();
const char *UpdaterGetErrorText();
const char *UpdaterGetProgressText();
const char *UpdaterGetSavedPath();
// Tests: message boxes go to the hook instead of the screen; the question whether to replace an
// older file goes to its hook (true replaces); the answer window's choice is made at once.
typedef void (*UpdaterMessageHook)(int kind, const char *title, const char *text);
typedef char (*UpdaterQuestionHook)(const char *text);
void UpdaterSetTestHooks(UpdaterMessageHook message, UpdaterQuestionHook question, int answer_choice);
void UpdaterResetForTests();
