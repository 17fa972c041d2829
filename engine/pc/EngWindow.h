#pragma once
// EngWindow: the one main window. Its portable half decides when the graphics device and the
// program's graphics objects are created, destroyed and re-created (activation in full screen,
// a lost device, a resolution change, the full-screen toggle, a resize, a power suspend) and
// keeps the screen globals; its desktop half (the _PC members) turns window messages into the
// frame's input events, pumps messages, tracks the mouse and runs the cursors.

#include "engine/core/EngProgram.h"
#include "engine/core/EngTypes.h"

#include <stdint.h>

class EngDevice;
class EngTexture;
struct Win32WindowRecord;
typedef Win32WindowRecord *HWND;

// A resolution change asked for through EngWindow::ChangeDeviceResolutionOnNextTick.
struct _EngWindowResChangeSettings
{
    char valid;
    char windowed;
    int width, height;
    int bits_per_pixel;
    int x, y;
    int anti_alias;
    int unused;
    int app_value_1, app_value_2;
};

typedef void (*EngWindowResChangeDoneCB)(void *user);

// The texture cursor that can replace the system pointer. The device loads the texture when it
// is created and fills in the drawn size and hot spot in pixels.
struct _EngWindowTextureCursor
{
    EngTexture *texture; // loaded by the device; null until then
    char active;         // set by SetupTextureCursor_PC
    char file[128];      // the picture's file name
    char load_flag_1, load_flag_2;
    int width, height; // drawn size in virtual units
    char use_interface_scale;
    int hot_x, hot_y; // hot spot as passed
    int pixel_width, pixel_height;
    int pixel_hot_x, pixel_hot_y;
    float x, y;           // where it is drawn (window pixels, top-left corner)
    char pointer_outside; // hidden while the pointer is outside the window
    char system_cursor_hidden_for_it;
};

// --- Screen globals, written only by EngWindow::SetScreenSize ---
extern char eng_window_portrait;
extern float eng_window_ratio_x;     // pixels per virtual unit across (width / 640)
extern float eng_window_ratio_y;     // pixels per virtual unit down (height / 480)
extern float eng_window_inv_ratio_x; // 640 / width
extern float eng_window_inv_ratio_y; // 480 / height
extern float eng_window_aspect;      // width / height
extern float eng_window_inv_aspect;  // height / width
extern float eng_window_font_scale;  // min(1, height / width x 1.3333334)
extern float eng_window_interface_scale_x;
extern float eng_window_interface_scale_y;
// The two values of _EngCreateWindowParms that the game reads back.
extern int eng_window_app_value_1;
extern int eng_window_app_value_2;

// The main window while it exists.
extern EngWindow *eng_main_window;

// One byte per virtual-key code: 2 while held (set on key down), 0 after key up.
extern EngUInt8 EngKeyStates[256];

class EngWindow
{
public:
    EngWindow(EngProgram *owner, const char *title);
    ~EngWindow();
    EngWindow(const EngWindow &) = delete;
    EngWindow &operator=(const EngWindow &) = delete;

    // --- Life cycle ---
    char Create(_EngCreateWindowParms *parms);
    char CreateGraphicsDevice();
    char DoCreateGraphicsDevice(char create_device);
    void DoDestroyGraphicsDevice(char release_device);
    void DestroyGraphicsDevice();
    void Destroy();

    // --- Screen ---
    // windowed 0 or 1 is taken (others keep the current); sizes and depth when positive.
    static void SetScreenSize(int windowed, int width, int height, int bits_per_pixel, int anti_alias);
    static void UpdateScreenSize();

    void SetTitle(const char *title);
    const char *GetTitle() const { return m_title; }
    void SetCursorPosition(float x, float y);
    void GetCursorPosition(int *x, int *y);
    void GetCursorPositionVirtual(float *x, float *y);
    void ShowCursor();
    void HideCursor();
    char IsSystemCursorShown() const { return m_system_cursor_shown; }
    void SetWindowStyle(int windowed, int width, int height, int bits_per_pixel, int anti_alias,
                        char style_only);
    void Minimise(int windowed);
    char GetWindowPos(int *x, int *y);

    // --- Mode changes ---
    void RequestDeviceRecreate() { m_recreate_pending = true; }
    void ChangeDeviceResolutionOnNextTick(const _EngWindowResChangeSettings *settings,
                                          EngWindowResChangeDoneCB done, void *user);
    void SetStoredModeSettings(int w_width, int w_height, int w_bpp, int w_aa, int w_x, int w_y, int f_width,
                               int f_height, int f_bpp, int f_aa);
    char PumpStep();
    void SetActive(char active);
    char IsActive() const { return m_active; }
    char DoRecreateDevice(_EngDeviceType type);
    char RecreateDevice();
    char DoChangeResolution();
    char ToggleFullscreenMode();
    void Resize(int width, int height);
    char IsChangingModes() const { return m_changing_modes; }
    char IsRecreatingDevice() const { return m_recreating_device; }

    EngDevice *GetDevice() const { return m_device; }
    // True when the device object exists and its device is created.
    char IsDeviceCreated() const;
    EngProgram *GetOwner() const { return m_owner; }
    const _EngCreateWindowParms *GetCreateParms() const { return &m_parms; }
    _EngWindowTextureCursor *GetTextureCursor() { return &m_texture_cursor; }
    // The one-shot mark that the left button was released outside the window (cleared by the reader).
    char *GetButtonReleasedOutsideFlag() { return &m_button_released_outside; }
    char DoubleClicksEnabled() const { return m_double_clicks; }

    // --- Desktop half ---
    HWND GetWindowHandle_PC() const { return m_hwnd; }
    char CreateWindow_PC(_EngCreateWindowParms parms);
    void DestroyWindow_PC();
    void ShowTitle_PC();
    void SetCursorPosition_PC(float x, float y);
    void GetCursorPosition_PC(int *x, int *y);
    void ShowCursor_PC();
    void HideCursor_PC();
    void CheckClientSize_PC(char force);
    char SetWindowStyle_PC(char windowed, int width, int height, int bits_per_pixel, int anti_alias,
                           char style_only);
    void Minimise_PC(char windowed);
    char GetWindowPosition_PC(int *x, int *y);
    void TrackMouse_PC();
    char SetupTextureCursor_PC(const char *file, char load_flag_1, char load_flag_2, int width, int height,
                               char use_interface_scale, int hot_x, int hot_y);
    void TextureCursorLeavingWindowCB_PC(char leaving);
    // The message handler behind the registered window procedure.
    intptr_t HandleWindowMessage_PC(HWND hwnd, int message, intptr_t wparam, intptr_t lparam);
    char IsPointerOutside_PC() const { return m_pointer_outside; }
    char IsMinimised_PC() const { return m_minimised; }

private:
    void ResetPlatformVars_PC();
    char ApplyModeList(_EngCreateWindowParms *parms);
    char RecreateWindowAndDevice();
    void SaveWindowRect_PC();

    EngProgram *m_owner;
    char m_title[255];

    char m_active = true;
    char m_recreating_device = false;
    char m_recreate_pending = false;
    char m_changing_modes = false;
    char m_platform_window_created = false;
    char m_system_cursor_shown = true;
    char m_double_clicks = false;

    // Windowed width, height, bpp, aa, x, y; full-screen width, height, bpp, aa. -1 = unset.
    int m_stored[10];

    _EngWindowResChangeSettings m_res_change;
    EngWindowResChangeDoneCB m_res_change_done = nullptr;
    void *m_res_change_user = nullptr;
    char m_res_change_pending = false;

    EngDevice *m_device = nullptr;
    _EngCreateWindowParms m_parms;
    _EngWindowTextureCursor m_texture_cursor;

    // Desktop half
    HWND m_hwnd;
    int m_window_style;
    int m_saved_rect[4];
    char m_saved_rect_valid;
    char m_minimised;
    int m_size_state; // 0 none, 1 restored or pending check, 2 maximised
    char m_pointer_outside;
    int m_last_cursor_x, m_last_cursor_y;
    char m_left_held_when_leaving;
    char m_button_released_outside;
    double m_last_double_click_time;
};

// --- Message pumps (desktop half) ---
// Takes one message: 0 for the quit message, 1 when there was none, 2 when one was dispatched.
char EngMiscProcessOneMessage();
// Waits up to the time (seconds) for a message or any event of the desktop; true when one came.
bool EngMiscWaitForMessage(double seconds);
// Takes every pending message, dropping key and character input, button presses, double clicks and
// wheel turns; releases and everything else are dispatched. 0 when the quit message came, else 1.
char EngMiscProcessMessagesIgnoringInput();
// Removes pending messages without dispatching them, until none is left or the time is up.
void EngMiscFlushMessageQueue(double seconds);

// Starts loading the graphics driver on a thread of its own, ahead of the first window, which
// then finds it loaded (see Win32LoadGraphicsDriverAhead).
void EngWindowLoadGraphicsDriverAhead();

// Draws the texture cursor over the frame (after RenderCB).
void EngWindowDrawTextureCursor();
