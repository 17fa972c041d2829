#pragma once
// Web pages and the clipboard. A page opens in the desktop's browser (only http and https
// addresses, handed to the opener as one argument). A request may first ask in a toolkit popup,
// first leave fullscreen, or close the whole program and open the page as the program's last
// step. One address is pending at a time: every request writes it into the stored address first.

class MWin;

// Size of the stored address buffer; an address of VARIOUS_URL_SIZE - 5 characters or more is
// refused with "Path too long".
#define VARIOUS_URL_SIZE 512
#define VARIOUS_URL_MAX_LENGTH 506

// The setting (Security.ini) that holds the maker's web site root, without a trailing '/'.
#define VARIOUS_SETTING_MAKER_ADDRESS "MakerAddress"

// Opens url with the options of the current display mode (the two fullscreen flags in
// fullscreen, the two windowed flags in a window). message, when given, replaces the default
// confirmation text.
void VariousGoOnline(MWin *mwin, const char *message, const char *url, char confirm_fullscreen,
                     char confirm_windowed, char quit_fullscreen, char quit_windowed);
// The same for a page of the maker's web site: the site root, '/' and path (when given).
void VariousGoOnlineToMakerPage(MWin *mwin, const char *message, const char *path, char confirm_fullscreen,
                                char confirm_windowed, char quit_fullscreen, char quit_windowed);
// Opens url at once in the browser ("No url" for none, "Not a web address" for anything but an
// http or https address). With the quit flag set it then waits 10 s for the browser to start.
void VariousGoOnlineNow(const char *url);
// Shows "Opening browser..." for two frames (when the toolkit is on and no popup is up), then
// opens the stored address.
void VariousOpenStoredUrl(MWin *mwin);
// Completions of the confirmation popup: stay (leaving fullscreen first) or quit and go online.
void VariousGoOnlineConfirmedCB(MWin *mwin, char result, void *context);
void VariousQuitAndGoOnlineCB(MWin *mwin, char result, void *context);
// The program's exit callback: opens the stored address.
void VariousOpenStoredUrlAtExitCB();

// The stored address and the quit-before-going-online flag.
const char *VariousGetStoredUrl();
char VariousIsQuitBeforeGoingOnline();
// Tests: forget the stored address and the flag, and the 10 s wait of a quitting request.
void VariousResetForTests(char skip_quit_wait);

// The clipboard: false for a null text ("Invalid parameters"), an empty text (the clipboard stays
// as it was) or when the clipboard cannot be reached.
char VariousCopyClipboardFromString(const char *text);
// At most size - 1 characters, always terminated; false for a null buffer or a size below 2
// ("Invalid parameters"), or when the clipboard holds no text.
char VariousPasteClipboardToString(char *buffer, int size);

// A query value percent-encoded (unreserved characters kept) into out (out_size bytes, always
// terminated); false when it did not fit.
char VariousPercentEncode(const char *value, char *out, unsigned out_size);
