#pragma once
// The start-up settings dialog: a plain desktop window shown before the game window exists. The
// player chooses fullscreen or a window, the fullscreen resolution, anti-aliasing, sound, card and
// board texture qualities, the cursor type and the mouse synchronisation, may check for a new
// version or open the home page, and presses Play. It works on the settings record of
// game/ResolutionSettings.h. After Play on the first run, the program tests its internet
// connection and tells the player the result.

#include "records/ResolutionSettings.h"

class SWin;
class EngResModes;
struct _EngResMode;

// The program number and version the new-version service knows the game by.
#define STARTUP_UPDATER_PROGRAM_NUMBER 11
#define STARTUP_VERSION_SHOWN 6.72f
// The home page's address comes from this setting of the build's security settings file.
#define STARTUP_HOME_PAGE_SETTING "HomePageAddress"
// The title picture at the top of the dialog.
#define STARTUP_TITLE_PICTURE_FILE "Data\\Main\\0129.dat"
#define STARTUP_TITLE_PICTURE_FALLBACK_FILE "Data\\Main\\0160.dat"

// Runs the dialog on the process's settings record. 1 Play; -1 closed or not shown; 0 without a
// main program. After Play the record holds the choices (applied and saved by the caller) and, on
// the first run, the internet test's result. Closing leaves the record as it was.
signed char ResolutionDoDialogPC();

class StartupDialog
{
public:
    // The controls in the order they are made.
    enum Control
    {
        PLAY,
        TITLE,
        VERSION,
        CHECK_NEW_VERSION,
        HOME_PAGE,
        VIDEO_GROUP,
        DISPLAY_MODE_TEXT,
        DISPLAY_MODE, // radio group: 0 fullscreen, 1 windowed
        RESOLUTION_TEXT,
        RESOLUTION,
        ANTIALIASING_TEXT,
        ANTIALIASING,
        ANTIALIASING_HELP,
        OTHER_GROUP,
        SOUND_TEXT,
        SOUND,
        CARD_TEXTURES_TEXT,
        CARD_TEXTURES,
        BOARD_TEXTURES_TEXT,
        BOARD_TEXTURES,
        CURSOR_TYPE_TEXT,
        CURSOR_TYPE,
        CURSOR_TYPE_HELP,
        MOUSE_SYNC_TEXT,
        MOUSE_SYNC,
        MOUSE_SYNC_HELP,
        NOTE,
        NUM_CONTROLS
    };

    // modes may be null or hold no modes: then only a window can be chosen.
    StartupDialog(_ResolutionSettings *settings, EngResModes *modes);
    ~StartupDialog();
    StartupDialog(const StartupDialog &) = delete;
    StartupDialog &operator=(const StartupDialog &) = delete;

    // Makes the window with its controls, filled from the record. False when it cannot be shown.
    char Create();
    // Runs the window's loop until Play (1) or until the window is closed (-1; the record is
    // restored to what it was when the dialog was made).
    signed char Run();

    // The lists and buttons from the record.
    void Fill();
    void SetTexts();
    // The record from the controls.
    void Read();

    SWin *GetWindow() { return m_win; }
    // The window's index of a control.
    int GetIndex(Control control) const { return m_index[control]; }
    // The mode the lists show: the windowed mode in a window, the chosen fullscreen mode
    // otherwise; null without modes.
    const _EngResMode *GetChosenMode() const { return m_chosen; }
    signed char GetResult() const { return m_result; }

private:
    static void OnPlay(SWin *win);
    static void OnCheckNewVersion(SWin *win);
    static void OnHomePage(SWin *win);
    static void OnAntialiasingHelp(SWin *win);
    static void OnCursorTypeHelp(SWin *win);
    static void OnMouseSyncHelp(SWin *win);
    static void OnDisplayMode(SWin *win, int index);
    static void OnModeList(SWin *win, int index);
    static void OnSound(SWin *win, int index);
    static void OnCardTextures(SWin *win, int index);
    static void OnBoardTextures(SWin *win, int index);
    static void OnCursorType(SWin *win, int index);
    static void OnMouseSync(SWin *win, int index);

    char HaveModes() const { return m_num_modes > 0; }
    void FillList(Control control, const char *token, int count, int selection);
    void FillAntialiasing();
    void SetText(Control control, const char *token);

    _ResolutionSettings *m_settings;
    EngResModes *m_modes;
    int m_num_modes = 0;
    SWin *m_win = nullptr;
    int m_index[NUM_CONTROLS];
    const _EngResMode *m_chosen = nullptr;
    signed char m_result = -1;
    _ResolutionSettings m_saved; // the record as it was when the dialog was made
};

// --- For tests ---
// Called once the dialog's window is made, before its loop runs (null: nothing).
typedef void (*StartupDialogShownCB)(StartupDialog *dialog);
void StartupDialogSetShownCallback(StartupDialogShownCB cb);

// --- The internet test ---
// The reachability check of the new-version service: true when it answered; otherwise false with
// the reason in error.
typedef char (*StartupReachabilityCheck)(char *error, int error_size);
// null restores the new-version service's own check.
void StartupSetReachabilityCheck(StartupReachabilityCheck check);
// One attempt: the reachability check, then a test download of a high-score list polled every
// 200 ms for at most 5 s, then the deck service's upload test. True when passed; otherwise the
// reason is in error.
char StartupInternetTestAttempt(char *error, int error_size);
// Whether the services the test reaches (new-version check, score lists, deck service) have
// their addresses set.
bool StartupInternetTestServicesSetUp();
// The test with its messages, repeated while the player asks to try again; internet_test
// becomes 1 (passed) or 0. Without the services set up it is not run (one log note, no box) and
// internet_test stays as it was.
void StartupRunInternetTest(_ResolutionSettings *settings);
