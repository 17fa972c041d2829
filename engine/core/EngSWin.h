#pragma once
// SWin: a small plain desktop window with up to 32 standard controls and its own message loop,
// independent of the 3D window and its toolkit. It works before the game window exists and
// after it has gone (the new-version check's progress and question windows use it).
//
// A loop runs while ProcessAnyWindowsMessages is non-zero; the window ends it when it is
// destroyed (its close box, releasing Escape, DestroyMainWindow) or asked to (QuitWindowLoop).

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"

#include <stdint.h>

struct NativeUIWindowRecord;
struct NativeUIBrushRecord;

enum _SWinButtonType : int
{
    SWIN_BUTTON_GROUP_BOX = 0,
    SWIN_BUTTON_STATIC_TEXT = 1, // vertically centred
    SWIN_BUTTON_PUSH_BUTTON = 2,
    SWIN_BUTTON_EDIT = 3,        // multi-line with a border and both scroll bars
    SWIN_BUTTON_RADIO_GROUP = 4, // a record without a window; its buttons come from AddRadioButton
    SWIN_BUTTON_COMBO_BOX = 6,   // a drop-down list
    SWIN_BUTTON_PICTURE = 7,     // an image at its own size, not scaled (SetPictureFromFile)
};

// Added to a static text's or edit's style: 0 leaves it as it is.
enum _SWinTextAlign : int
{
    SWIN_TEXT_ALIGN_NONE = 0,
    SWIN_TEXT_ALIGN_CENTRE = 1,
    SWIN_TEXT_ALIGN_RIGHT = 2,
};

struct _SWinCreateInfo
{
    char title[256];
    int x, y; // -1 (any negative) centres the window on the desktop's work area
    int width, height;
    float red, green, blue; // background colour, 0..1
};

class SWin;
typedef void (*SWinPushButtonCB)(SWin *win);
// A drop-down list's or radio group's callback with the newly chosen index.
typedef void (*SWinSelectionCB)(SWin *win, int index);

// Room for the start-up settings dialog, the largest of these windows (27 controls).
#define SWIN_MAX_BUTTONS 32
#define SWIN_MAX_RADIO_BUTTONS 16

struct _SWinButton
{
    _SWinButtonType type;
    int x, y, width, height; // pixels in the client area
    SWinPushButtonCB click_cb;
    // Drop-down list: the chosen entry (-1 none), where else to store it, and the callback.
    int combo_selection;
    int *combo_receive_int;
    char *combo_receive_char;
    SWinSelectionCB combo_cb;
    // Radio group.
    int num_radio_buttons;
    NativeUIWindowRecord *radio_buttons[SWIN_MAX_RADIO_BUTTONS];
    int radio_selected; // -1 none
    char *radio_receive_char;
    SWinSelectionCB radio_cb;
    NativeUIWindowRecord *hwnd; // null for a radio group
};

class SWin
{
public:
    SWin();
    ~SWin();
    SWin(const SWin &) = delete;
    SWin &operator=(const SWin &) = delete;

    // False with "No info specified" or "Window already created", or when the desktop refuses
    // the window ("RegisterClass() Failed", "CreateWindow() Failed").
    char CreateMainWindow(_SWinCreateInfo *info);
    // The index of the new control, or -1 ("No window", "Too many buttons", "Unknown button type
    // %d", "CreateWindow() Failed"). The rectangle is kept inside the client area; a negative x
    // or y centres the control on that axis. Positions and sizes are in pixels at 96 per inch
    // and grow with the desktop's density.
    int AddButtonToWindow(_SWinButtonType type, int x, int y, int width, int height, const char *text);
    int AddPushButton(int x, int y, int width, int height, const char *text, SWinPushButtonCB cb);

    // False without a window or for an index outside the controls; "No window" for a control
    // without a window of its own (a radio group).
    char SetButtonText(int index, const char *text);
    char GetButtonText(int index, char *buffer, int size);
    // Adds the alignment to the control's style and sets its text again (up to 255 characters).
    char SetButtonTextAlign(int index, _SWinTextAlign align);
    char PushButtonSetCallback(int index, SWinPushButtonCB cb);
    // A disabled control is greyed and takes no clicks or choices; a radio group's buttons go with
    // their group. False without a window or for an index outside the controls.
    char EnableButton(int index, char enable);
    char IsButtonEnabled(int index);

    // Drop-down lists: entries, the chosen one (without the callback) and where a choice of the
    // user goes: the int and the char (either may be null) and the callback.
    char ComboBoxAddString(int index, const char *text);
    char ComboBoxSetSelection(int index, int selection);
    char ComboBoxSetCallback(int index, int *receive_int, char *receive_char, SWinSelectionCB cb);
    // Removes every entry (the selection becomes -1, without the callback); the number of entries
    // (-1 for anything but a drop-down list).
    char ComboBoxClear(int index);
    int ComboBoxGetCount(int index);
    // Radio groups: a button of the group (its index in the group, or -1), the checked one
    // (-1 none, without the callback), and where a choice of the user goes.
    int AddRadioButton(int group, int x, int y, int width, int height, const char *text);
    char RadioGroupSetSelection(int group, int selection);
    char RadioGroupSetCallback(int group, char *receive_char, SWinSelectionCB cb);
    // Pictures: shows the image file at its own size, cut to the control.
    char SetPictureFromFile(int index, const char *path);

    // One step of the window's loop: 0 without a window ("No window"), after a quit request or
    // for the quit message; 1 when no message was waiting; 2 when one was handled.
    char ProcessAnyWindowsMessages();
    // The next ProcessAnyWindowsMessages returns 0. "No window" without a window.
    char QuitWindowLoop();
    char DestroyMainWindow();

    // Only when the scale exceeds 1: sizes grow by it; direct scales x and y (when not
    // negative) from the origin, otherwise they move away from the area's centre.
    void ScaleArea(_Dimension *area, float area_width, float area_height, char direct);

    // The window's message handler behind the registered window procedure.
    intptr_t WindowProc(NativeUIWindowRecord *hwnd, int message, intptr_t wparam, intptr_t lparam);

    char IsOn() const { return m_on; }
    float GetScale() const { return m_scale; }
    const _Dimension &GetArea() const { return m_area; }
    int GetNumButtons() const { return m_num_buttons; }
    NativeUIWindowRecord *GetWindowHandle() const { return m_hwnd; }
    // The record of a control, null outside the controls.
    const _SWinButton *GetButton(int index) const;

private:
    // The placement shared by controls and radio buttons: inside the client area, centred
    // where x or y is negative, then scaled.
    _Dimension PlaceInClientArea(int x, int y, int width, int height);
    _SWinButton *Button(int index);

    char m_on = false;
    _Dimension m_area = {0, 0, 0, 0};
    float m_scale = 1;
    char m_quit_requested = false;
    char m_stop_close_asked = false; // a request to stop the program has asked the window to close
    int m_num_buttons = 0;
    _SWinButton m_buttons[SWIN_MAX_BUTTONS];
    NativeUIWindowRecord *m_hwnd = nullptr;
    NativeUIBrushRecord *m_brush = nullptr;
    EngUInt8 m_background[3] = {0, 0, 0};
};
