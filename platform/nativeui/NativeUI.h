#pragma once
// Plain native desktop windows with standard controls (static texts, group boxes, push and radio
// buttons, drop-down lists, multi-line edits and pictures) and their own message queue. They
// need no game window: they work before it exists and after it has gone.
//
// A top-level window belongs to a registered class whose window procedure receives its
// messages; the controls report to the procedure of their window. Texts are ISO 8859-1.
// Everything runs on one thread. Failures are reported only by the return values.
//
// The windows are made by a module on GTK 3 beside the program (NativeUIModule.h), loaded by the
// first call of any function here; when it cannot be loaded, every function fails as it does when
// the desktop cannot be reached, and NativeUITakeLoadFailure says why.

#include <stdint.h>

struct NativeUIWindowRecord;
typedef NativeUIWindowRecord *NUIWindow;
struct NativeUIBrushRecord;
typedef NativeUIBrushRecord *NUIBrush;

// --- Messages ---

enum NativeUIMessageKind
{
    NUI_MSG_NONE = 0,
    NUI_MSG_CREATE,         // sent by NativeUICreateWindow; lparam: its creation parameter
    NUI_MSG_DESTROY,        // sent by NativeUIDestroyWindow before the window goes
    NUI_MSG_CLOSE,          // the user asked to close the window; the default destroys it
    NUI_MSG_KEYUP,          // wparam: virtual-key code (NUI_VK_*, letters and digits as ASCII)
    NUI_MSG_COMMAND,        // wparam: NUI_BN_CLICKED or NUI_CBN_SELCHANGE; lparam: the control
    NUI_MSG_CTLCOLORSTATIC, // sent when a static-like control is made; lparam: the control;
                            // a brush returned (cast to intptr_t) becomes its background
    NUI_MSG_QUIT,           // posted by NativeUIPostQuitMessage; never dispatched
};

enum
{
    NUI_BN_CLICKED = 0,    // a push or radio button was clicked
    NUI_CBN_SELCHANGE = 1, // the user chose another entry of a drop-down list
};

enum
{
    NUI_VK_BACK = 0x08,
    NUI_VK_TAB = 0x09,
    NUI_VK_RETURN = 0x0D,
    NUI_VK_ESCAPE = 0x1B,
    NUI_VK_SPACE = 0x20,
};

struct NativeUIMsg
{
    NUIWindow window; // null for the quit message
    NativeUIMessageKind message;
    intptr_t wparam;
    intptr_t lparam;
};

typedef intptr_t (*NativeUIWindowProc)(NUIWindow window, NativeUIMessageKind message, intptr_t wparam,
                                       intptr_t lparam);

// Takes the next message of any window (removing it when remove is set); pending desktop events
// are turned into messages first. False when none is waiting.
bool NativeUIPeekMessage(NativeUIMsg *msg, bool remove);
// Calls the procedure of the message's window; 0 for a window that is gone or the quit message.
intptr_t NativeUIDispatchMessage(const NativeUIMsg *msg);
// A close request destroys the window; everything else is ignored.
intptr_t NativeUIDefWindowProc(NUIWindow window, NativeUIMessageKind message, intptr_t wparam,
                               intptr_t lparam);
void NativeUIPostQuitMessage(int code);

// --- Brushes ---
NUIBrush NativeUICreateSolidBrush(uint8_t red, uint8_t green, uint8_t blue);
// Windows keep the colour they were made with; a window's brush may be deleted before it.
void NativeUIDeleteBrush(NUIBrush brush);

// --- Classes and windows ---

// False when the desktop cannot be reached or the name is taken. The brush (may be null) gives
// the background colour of the class's windows.
bool NativeUIRegisterClass(const char *name, NativeUIWindowProc proc, NUIBrush background);
// A visible framed window with a client area of width x height pixels at x, y on the desktop.
// The procedure receives NUI_MSG_CREATE with param before this returns. Null on failure.
NUIWindow NativeUICreateWindow(const char *class_name, const char *title, int x, int y, int width, int height,
                               void *param);
// Sends NUI_MSG_DESTROY, then removes the window with its controls and their waiting messages.
// Only top-level windows are destroyed (controls go with their window); false otherwise.
bool NativeUIDestroyWindow(NUIWindow window);
bool NativeUIIsWindow(NUIWindow window);
void NativeUISetWindowUserData(NUIWindow window, void *data);
void *NativeUIGetWindowUserData(NUIWindow window);
// The client size of a window, or the size of a control.
bool NativeUIGetClientSize(NUIWindow window, int *width, int *height);
// A window's position on the desktop, a control's within its window, with the size.
bool NativeUIGetWindowRect(NUIWindow window, int *x, int *y, int *width, int *height);

// --- Controls ---

enum NativeUIControlKind
{
    NUI_CONTROL_GROUP_BOX = 0,
    NUI_CONTROL_STATIC = 1,  // one line, vertically centred
    NUI_CONTROL_BUTTON = 2,  // a push button
    NUI_CONTROL_EDIT = 3,    // multi-line, bordered, both scroll bars, no wrapping
    NUI_CONTROL_RADIO = 4,   // see NativeUICreateRadioButton
    NUI_CONTROL_COMBO = 6,   // a drop-down list; its height is its own
    NUI_CONTROL_PICTURE = 7, // an image at its own size, cut to the control's rectangle
};

// A visible control of the window at x, y (client pixels). Radio buttons are made by
// NativeUICreateRadioButton. Null on failure.
NUIWindow NativeUICreateControl(NativeUIControlKind kind, NUIWindow parent, const char *text, int x, int y,
                                int width, int height);
// A radio button joining the group of group_with, or starting a new group when it is null.
// A new group has none of its buttons checked.
NUIWindow NativeUICreateRadioButton(NUIWindow parent, NUIWindow group_with, const char *text, int x, int y,
                                    int width, int height);

// The title of a window, the text of a control. A drop-down list's text is its chosen entry and
// cannot be set. An edit's lines end in CR LF when read; CR LF and LF both end lines when set.
bool NativeUISetWindowText(NUIWindow window, const char *text);
// Copies at most size - 1 characters and terminates; the number copied, -1 on failure.
int NativeUIGetWindowText(NUIWindow window, char *buffer, int size);

// Style bits of static texts and edits: the text's alignment.
enum
{
    NUI_STYLE_CENTRE = 1,
    NUI_STYLE_RIGHT = 2,
};
unsigned NativeUIGetStyle(NUIWindow window);
bool NativeUISetStyle(NUIWindow window, unsigned style);

// A disabled control is greyed and takes no clicks or choices of the user. Controls start enabled.
bool NativeUIEnableWindow(NUIWindow control, bool enabled);
bool NativeUIIsWindowEnabled(NUIWindow control);

// Drop-down lists. The index of the added entry, or -1. The selection is -1 when none.
int NativeUIComboBoxAddString(NUIWindow combo, const char *text);
int NativeUIComboBoxGetSelection(NUIWindow combo);
// Changes the selection without a notice to the window (-1 clears it).
bool NativeUIComboBoxSetSelection(NUIWindow combo, int index);
// Removes every entry without a notice; the selection becomes -1.
bool NativeUIComboBoxClear(NUIWindow combo);
// The number of entries, -1 for anything but a drop-down list.
int NativeUIComboBoxGetCount(NUIWindow combo);

// Radio buttons: checking one unchecks the others of its group, without a notice. Unchecking a
// checked button leaves its group with none checked.
bool NativeUIButtonSetCheck(NUIWindow button, bool checked);
bool NativeUIButtonGetCheck(NUIWindow button);

// Pictures: the image file (bmp, png, jpg, gif ...) at a program path (ISO 8859-1 letters, '\'
// between folders) shown at its own size; false when unreadable.
bool NativeUIPictureSetFromFile(NUIWindow picture, const char *path);

// --- Desktop ---
// The desktop's logical pixels per inch; false when the desktop cannot be asked.
bool NativeUIGetScreenDpi(double *dpi);
// The work area of the main screen in pixels; false when the desktop cannot be asked.
bool NativeUIGetScreenSize(int *width, int *height);
// Changes the pixels per inch the desktop reports to this program (fonts follow).
bool NativeUISetScreenDpi(double dpi);

// --- User actions ---
// Each does what the user's own action does, with the same notices: a click on a push or radio
// button, choosing an entry of a drop-down list, releasing a key in a window, and asking the
// window to close. Like the user, they cannot click or choose in a disabled control.
bool NativeUIClickButton(NUIWindow button);
bool NativeUIChooseComboBoxEntry(NUIWindow combo, int index);
bool NativeUIReleaseKey(NUIWindow window, int virtual_key);
bool NativeUIRequestClose(NUIWindow window);

// --- Message boxes ---
// Buttons and icons, combined with '|'.
enum
{
    NUI_MB_OK = 0x0,
    NUI_MB_YESNO = 0x4,
    NUI_MB_ICONERROR = 0x10,
    NUI_MB_ICONWARNING = 0x30,
};

// The button that closed the box.
enum
{
    NUI_ID_FAILED = 0, // the box could not be shown
    NUI_ID_OK = 1,
    NUI_ID_YES = 6,
    NUI_ID_NO = 7,
};

// The desktop's own modal message box, without an owner window: the caption is its title, the
// text is set in the desktop's font beside an icon of the kind (error, warning, question for
// Yes/No, information otherwise). Waits for a button; closing the box by its frame answers No
// (Yes/No) or OK. NUI_ID_FAILED when the desktop cannot be reached. Programs show their boxes
// through NativeUIShowMessageBox (NativeUIMessageBox.h), which has a fallback.
int NativeUIMessageBox(const char *text, const char *caption, unsigned type);
// --- Closing down ---
// Closes whatever the native windows show, as the user's close would: every top-level window is
// asked to close (NUI_MSG_CLOSE, once per window), and a GTK dialog running its own loop ends as
// by its close box. False when nothing of the desktop was ever shown.
bool NativeUICloseAllWindows();
// From the first time the descriptor becomes readable (a request to stop the program, Win32Stop.h,
// which the front hands over when it loads the module), NativeUICloseAllWindows runs whenever the
// desktop's events are handled, also inside a dialog's own loop: windows and dialogs shown later
// are closed as well.
void NativeUIWatchStopRequests(int descriptor);

// --- Sleep and wake ---
// Whether a system bus can be there: DBUS_SYSTEM_BUS_ADDRESS is set, or the system's own socket
// exists. Asks nothing and loads nothing.
bool NativeUIHasSystemBus();
// Watches the login manager's announcements on the system bus (its PrepareForSleep signal, sent
// by org.freedesktop.login1 only): notify is called, on a thread of the module's own, with true
// before the system sleeps and with false after it woke. The bus is the one the environment's
// DBUS_SYSTEM_BUS_ADDRESS names, else the system's own socket; without either nothing is loaded.
// False (with the reason in why, when given) without a bus, when the bus cannot be reached and
// when it is watched already. Waits while the module loads and the bus answers: a program calls
// it from a worker thread.
bool NativeUIWatchSleep(void (*notify)(bool sleeping), char *why, int why_size);

// --- The module ---
// Why the module could not be loaded ("The native window module could not be loaded: ..."),
// given to the first caller that asks after the failure, so that the reason reaches a log once;
// null before a failed load, after a successful one and for every later caller.
const char *NativeUITakeLoadFailure();
// Whether anything of this file was asked for yet, which loads the module (or tried to): from then
// on the process holds the toolkit and its connection to the desktop.
bool NativeUIIsModuleLoaded();
