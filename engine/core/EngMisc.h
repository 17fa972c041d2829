#pragma once
// The engine's portable helpers that reach the operating system: message boxes with a stored
// popup for display after exit, the immediate exit of the program, one frame drawn outside the
// main loop, the desktop area, special folders and folders in the per-user application data,
// the mouse speed and the user's name. Each system call goes through a _PC function.

enum _EngMiscPopupType : int
{
    ENG_MISC_POPUP_NONE = 0, // nothing stored; shown as a plain box
    ENG_MISC_POPUP_WARNING = 2,
    ENG_MISC_POPUP_ERROR = 3,
};

// The mouse speed on the system's scale; the program uses 2..20.
struct _EngMiscCursorSpeed
{
    int speed;
};

// --- Message boxes and program control ---
// Stores a popup (title up to 99 characters, text up to 399) for later display.
void EngMiscSetPopupMessage(int kind, const char *title, const char *text);
char EngMiscIsPopupMessageSet();
// Stores kind, title and text when any is given, closes the program first when a graphics
// device is up, shows the stored title and text with this call's kind, then clears the kind.
// (0, null, null) therefore shows a stored popup as a plain box.
void EngMiscShowPopupMessage(_EngMiscPopupType kind, const char *title, const char *text);
// Shows a box at once and waits for it, leaving any stored popup alone; the kind gives its icon.
// With ask set it offers Yes and No, otherwise OK. True for OK or Yes; false for No or when no
// box could be shown.
char EngMiscMessageBox(_EngMiscPopupType kind, const char *title, const char *text, char ask);
// Opens a web address with the desktop's browser without waiting for it. Only "http://" and
// "https://" addresses of printable characters without blanks are opened; false for anything else.
char EngMiscOpenWebAddress(const char *address);
void EngMiscQuitProgram();
// Destroys window and device and closes the program. Quick: returns (false while a full-screen
// device is still up); otherwise pumps messages for up to 4 s and ends the process with code 0.
char EngMiscExitProgramNow(char quick);
// Draws one frame outside the main loop (during long operations).
void EngMiscRenderFrameNow(char render, char update_timing);

// --- Desktop and folders ---
// Each out pointer is optional. False when the desktop is not known.
char EngMiscGetDesktopArea(int *x, int *y, int *width, int *height, char work_area);
// Each takes a buffer of more than 255 bytes; false (reported) when the folder is not known.
char EngMiscGetDesktopDirectory(char *buffer, int size);
char EngMiscGetDocumentsDirectory(char *buffer, int size);
char EngMiscGetUserPhotosFolder(char *buffer, int size);
char EngMiscGetApplicationsDirectory(char *buffer, int size);
char EngMiscGetUserApplicationDataDirectory(char *buffer, int size);
char EngMiscGetDownloadsDirectory(char *buffer, int size);
char EngMiscGetHomeDirectory(char *buffer, int size);
// The folders a user browses as drives (the root, then mounted media), each of up to 1023
// characters; at most max of them. The count.
int EngMiscGetDrives(char (*paths)[1024], int max);
// The application data path, a backslash and name.
char EngMiscGetUserApplicationDataSubDirectoryPath(const char *name, char *buffer, int size);
char EngMiscCreateUserApplicationDataSubDirectoryIfNeeded(const char *name, char *buffer, int size);
// name, then name\sub, each created when missing; buffer receives name\sub.
char EngMiscCreateUserApplicationDataSubSubDirectoryIfNeeded(const char *name, const char *sub, char *buffer,
                                                             int size);
char EngMiscGetCurrentDirectory(char *buffer, int size);

// --- Mouse speed and user ---
// Reads the mouse speed into the record; false when the system has none to offer (1 or less).
char EngMiscGetCursorSpeed(_EngMiscCursorSpeed *speed);
// Changes the record only: speed + 2 x steps, limited to 2..20.
char EngMisChangeCursorSpeed(_EngMiscCursorSpeed *speed, int steps);
// Sets the mouse speed (2..20) for this session.
char EngMiscSetCursorSpeed(_EngMiscCursorSpeed speed);
// The logged-in user's name; an empty buffer on failure.
char EngMiscGetDefaultUsersName(char *buffer, int size);
// The two-letter code of the user's own country as the system sets it (the territory of the
// user's locale); false, quietly, with an empty buffer when the system names none.
char EngMiscGetUserCountryCode(char *buffer, int size);
