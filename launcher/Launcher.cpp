// The launcher (see Launcher.h): the library check, starting the game and the dialog.

#include "launcher/Launcher.h"

#include <chrono>
#include <thread>

#include "platform/nativeui/NativeUI.h"
#include "platform/win32/Win32Process.h"
#include "platform/win32/Win32System.h"

// The row number ties a row to its window: LauncherShowDialog stores the window made from row i in
// controls[i], and DialogWindowProc turns a click on it back into the id of row i.
const LauncherControl launcherControls[LAUNCHER_NUM_CONTROLS] = {
    {LAUNCHER_ID_OK, 1, "Ok", 94, 135, 50, 11},
    {-1, 0, "You must install this before you will be able to run the game.", 15, 40, 217, 8},
    {-1, 0, "Click on this button to go online and get the latest version of Direct X :", 15, 65, 217, 8},
    {LAUNCHER_ID_DOWNLOAD_PAGE, 1, LAUNCHER_DOWNLOAD_PAGE, 49, 81, 148, 16},
    {LAUNCHER_ID_IGNORE, 1, "Ignore ...", 170, 135, 37, 11},
    {-1, 0, "Direct X version 9.0 or later is needed to run Corvella", 15, 24, 217, 10},
};

namespace
{
// Null means that nothing is held. At most one load is outstanding, however often LauncherLoadD3d9
// is called, so a single free balances it.
void *library = nullptr;

// Pixels of a dialog unit across and down, chosen so that the longest text fits in the desktop's
// standard font.
constexpr float UNIT_X = 2.3f;
constexpr float UNIT_Y = 2.0f;
constexpr char DIALOG_CLASS[] = "CorvellaLauncherDialog";
} // namespace

// Shared by the window procedure, which sets ended, and the loop in LauncherShowDialog, which
// watches it. The window's user data points here, so the record must outlive the window.
struct LauncherDialog
{
    NUIWindow window = nullptr;
    NUIWindow controls[LAUNCHER_NUM_CONTROLS] = {};
    bool ended = false;
    int result = 0;
};

// --- The library check ---

bool LauncherLoadD3d9()
{
    if (library)
        return true;
    library = Win32LoadLibrary(LAUNCHER_3D_LIBRARY);
    return library != nullptr;
}

void LauncherFreeD3d9()
{
    if (!library)
        return;
    Win32FreeLibrary(library);
    library = nullptr;
}

bool LauncherIsD3d9Held() { return library != nullptr; }

// The check ends with nothing held, even when the library was already held before the call.
bool LauncherCheckForDirectX9()
{
    if (!LauncherLoadD3d9())
        return false;
    LauncherFreeD3d9();
    return true;
}

bool LauncherStartMainProgram() { return Win32StartProgramBesideSelf(LAUNCHER_GAME_PROGRAM); }

// --- The dialog ---

LauncherDialog *LauncherNewDialog() { return new LauncherDialog; }

// Accepts null. The window goes first because its procedure reads the record through the user
// data, and the window test covers one that has already been destroyed.
void LauncherFreeDialog(LauncherDialog *dialog)
{
    if (!dialog)
        return;
    if (dialog->window && NativeUIIsWindow(dialog->window))
        NativeUIDestroyWindow(dialog->window);
    delete dialog;
}

bool LauncherDialogHasEnded(const LauncherDialog *dialog) { return dialog && dialog->ended; }
int LauncherDialogResult(const LauncherDialog *dialog) { return dialog ? dialog->result : 0; }

// Just marks the record. The window stays up until the loop notices the mark and
// LauncherFreeDialog destroys it.
static void EndDialog(LauncherDialog *dialog, int result)
{
    dialog->ended = true;
    dialog->result = result;
}

intptr_t LauncherDialogProc(LauncherDialog *dialog, unsigned message, uintptr_t wparam, intptr_t)
{
    if (!dialog || message != LAUNCHER_MSG_COMMAND)
        return 0;
    // The id is the low 16 bits. A static text's -1 arrives as 65535, matches no case and counts
    // as not handled.
    switch (static_cast<int>(wparam & 0xFFFF))
    {
    case LAUNCHER_ID_DOWNLOAD_PAGE:
        Win32ShellOpen(LAUNCHER_DOWNLOAD_PAGE);
        EndDialog(dialog, 1);
        return 1;
    case LAUNCHER_ID_OK:
    case LAUNCHER_ID_CANCEL:
        EndDialog(dialog, 1);
        return 1;
    case LAUNCHER_ID_IGNORE:
        EndDialog(dialog, 1);
        LauncherStartMainProgram();
        return 1;
    default:
        return 0;
    }
}

// The native window's procedure: button clicks, Escape and the close box become the dialog's
// commands.
static intptr_t DialogWindowProc(NUIWindow window, NativeUIMessageKind message, intptr_t wparam, intptr_t lparam)
{
    // The user data is set after the window is created, so messages sent during creation find no
    // record and take the default path. Once the dialog has ended, a further close is swallowed,
    // leaving the destruction to LauncherFreeDialog.
    auto *dialog = static_cast<LauncherDialog *>(NativeUIGetWindowUserData(window));
    if (!dialog || dialog->ended)
        return message == NUI_MSG_CLOSE ? 0 : NativeUIDefWindowProc(window, message, wparam, lparam);
    switch (message)
    {
    case NUI_MSG_COMMAND:
        // For a click, lparam carries the handle of the control, which is looked up among the
        // dialog's own controls.
        if (wparam == NUI_BN_CLICKED)
            for (int i = 0; i < LAUNCHER_NUM_CONTROLS; i++)
                if (dialog->controls[i] && reinterpret_cast<intptr_t>(dialog->controls[i]) == lparam)
                    return LauncherDialogProc(dialog, LAUNCHER_MSG_COMMAND, launcherControls[i].id, 0);
        return 0;
    case NUI_MSG_KEYUP:
        if (wparam == NUI_VK_ESCAPE)
            return LauncherDialogProc(dialog, LAUNCHER_MSG_COMMAND, LAUNCHER_ID_CANCEL, 0);
        return 0;
    case NUI_MSG_CLOSE:
        // The window stays until the dialog is done with it.
        return LauncherDialogProc(dialog, LAUNCHER_MSG_COMMAND, LAUNCHER_ID_CANCEL, 0);
    default:
        return NativeUIDefWindowProc(window, message, wparam, lparam);
    }
}

// Adding 0.5 rounds to the nearest pixel for values that are not negative: 49 units across give
// 112.7 and become 113.
static int Px(int units, float scale) { return static_cast<int>(units * scale + 0.5f); }

bool LauncherShowDialog()
{
    // The class is registered once per process. A failure leaves the flag false, so the next call
    // tries again.
    static bool registered = false;
    if (!registered)
    {
        NUIBrush background = NativeUICreateSolidBrush(240, 240, 240);
        registered = NativeUIRegisterClass(DIALOG_CLASS, &DialogWindowProc, background);
        NativeUIDeleteBrush(background);
        if (!registered)
            return false;
    }
    const int width = Px(LAUNCHER_DIALOG_WIDTH, UNIT_X);
    const int height = Px(LAUNCHER_DIALOG_HEIGHT, UNIT_Y);
    int screen_w = 0, screen_h = 0;
    int x = 0, y = 0;
    if (NativeUIGetScreenSize(&screen_w, &screen_h))
    {
        // Centres the window, or uses 0 when the screen is smaller than the dialog. On a screen
        // 1920 pixels wide, a width of 568 gives x = 676. Without a known screen size the window
        // stays at the origin.
        x = (screen_w - width) / 2 > 0 ? (screen_w - width) / 2 : 0;
        y = (screen_h - height) / 2 > 0 ? (screen_h - height) / 2 : 0;
    }
    LauncherDialog *dialog = LauncherNewDialog();
    dialog->window = NativeUICreateWindow(DIALOG_CLASS, LAUNCHER_DIALOG_CAPTION, x, y, width, height, nullptr);
    if (!dialog->window)
    {
        LauncherFreeDialog(dialog);
        return false;
    }
    NativeUISetWindowUserData(dialog->window, dialog);
    // Made in the resource's order, which is also the order Tab walks.
    for (int i = 0; i < LAUNCHER_NUM_CONTROLS; i++)
    {
        const LauncherControl &c = launcherControls[i];
        dialog->controls[i] =
            NativeUICreateControl(c.button ? NUI_CONTROL_BUTTON : NUI_CONTROL_STATIC, dialog->window, c.text,
                                  Px(c.x, UNIT_X), Px(c.y, UNIT_Y), Px(c.w, UNIT_X), Px(c.h, UNIT_Y));
        if (dialog->controls[i] && !c.button)
            NativeUISetStyle(dialog->controls[i], NUI_STYLE_CENTRE);
    }
    // Ends when a command marks the record or the window disappears by other means. The inner loop
    // tests the mark before each message, so nothing more is dispatched after the dialog has
    // ended. A quit message is dropped and does not end it.
    while (!dialog->ended && NativeUIIsWindow(dialog->window))
    {
        NativeUIMsg msg;
        bool any = false;
        while (!dialog->ended && NativeUIPeekMessage(&msg, true))
        {
            any = true;
            if (msg.message != NUI_MSG_QUIT)
                NativeUIDispatchMessage(&msg);
        }
        // Sleeps just when no message was waiting, which keeps the loop from using a whole
        // processor core without delaying a busy queue.
        if (!any)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    LauncherFreeDialog(dialog);
    return true;
}

int LauncherMain()
{
    if (LauncherCheckForDirectX9())
    {
        LauncherStartMainProgram();
        return 1;
    }
    LauncherShowDialog();
    return 0;
}
