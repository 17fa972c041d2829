#pragma once
// The launcher: the small program the player starts. It checks that the 3D library the game
// draws with can be loaded; when it can, it starts the game program beside itself and ends at
// once; when it cannot, it shows a dialog that says what is needed, offers the download page,
// and lets the player start the game anyway. It shares nothing with the game but the game's
// file name.

#include <stdint.h>

// The game program, started from the launcher's own folder.
#define LAUNCHER_GAME_PROGRAM "Corvella_DX9"
// The library whose presence the launcher checks (the system's search rules for a bare name).
#define LAUNCHER_3D_LIBRARY "libGL.so.1"
// The download page of the 3D library: the text of the dialog's page button and the page opened.
#define LAUNCHER_DOWNLOAD_PAGE "https://docs.mesa3d.org/download.html"

// Control ids of the dialog.
enum
{
    LAUNCHER_ID_OK = 1,
    LAUNCHER_ID_CANCEL = 2, // Escape, or the dialog being closed
    LAUNCHER_ID_DOWNLOAD_PAGE = 1204,
    LAUNCHER_ID_IGNORE = 1205,
};

// The one message the dialog procedure handles: a control was used (wparam: its id).
enum
{
    LAUNCHER_MSG_COMMAND = 0x0111,
};

// The dialog's layout in dialog units: 4 units the average character width, 8 its height.
struct LauncherControl
{
    int id;       // -1 for the static texts
    char button;  // 1 push button, 0 static text
    const char *text;
    int x, y, w, h;
};
#define LAUNCHER_DIALOG_CAPTION "Corvella Launcher"
#define LAUNCHER_DIALOG_WIDTH 247
#define LAUNCHER_DIALOG_HEIGHT 154
#define LAUNCHER_NUM_CONTROLS 6
extern const LauncherControl launcherControls[LAUNCHER_NUM_CONTROLS];

struct LauncherDialog;

// The process's exit code: 1 when the game was started at once, 0 when the dialog was shown
// (whichever button closed it, also when it started the game).
int LauncherMain();

// True when the 3D library loads (it is freed again at once).
bool LauncherCheckForDirectX9();
// Loads the library and keeps it; true at once when it is already held.
bool LauncherLoadD3d9();
// Frees the held library; nothing when none is held.
void LauncherFreeD3d9();
// True while the library is held.
bool LauncherIsD3d9Held();
// Starts the game program from the launcher's folder; its result is not used by the launcher.
bool LauncherStartMainProgram();

// Handles LAUNCHER_MSG_COMMAND only (1 handled, 0 not): the page button opens the download page
// and ends the dialog; Ok and Cancel end it; Ignore ends it and starts the game.
intptr_t LauncherDialogProc(LauncherDialog *dialog, unsigned message, uintptr_t wparam, intptr_t lparam);
// Shows the dialog until a control ends it; false when no dialog could be shown.
bool LauncherShowDialog();

// The dialog's record: whether a control ended it, and with which result.
bool LauncherDialogHasEnded(const LauncherDialog *dialog);
int LauncherDialogResult(const LauncherDialog *dialog);
// A dialog record with no window yet (LauncherShowDialog makes one with its window).
LauncherDialog *LauncherNewDialog();
void LauncherFreeDialog(LauncherDialog *dialog);
