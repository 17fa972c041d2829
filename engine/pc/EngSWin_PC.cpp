// SWin on the platform's native windows.

#include "engine/core/EngSWin.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngString.h"
#include "platform/nativeui/NativeUI.h"
#include "platform/win32/Win32Stop.h"

#include <cstdio>
#include <cstring>

namespace
{
// Every window gets a class of its own.
int swin_class_count = 0;

// The create message carries the SWin pointer in lparam. It is stored with the window, so later
// messages reach the right object. Messages that come before it find no pointer and get the
// default handling.
intptr_t SWinStaticWindowProc(NUIWindow hwnd, NativeUIMessageKind message, intptr_t wparam, intptr_t lparam)
{
    if (message == NUI_MSG_CREATE)
        NativeUISetWindowUserData(hwnd, reinterpret_cast<void *>(lparam));
    SWin *win = static_cast<SWin *>(NativeUIGetWindowUserData(hwnd));
    if (win)
        return win->WindowProc(hwnd, message, wparam, lparam);
    return NativeUIDefWindowProc(hwnd, message, wparam, lparam);
}

// Turns a colour part from 0 to 1 into a byte by cutting off the fraction, so 0.5 gives 127. The
// negated test also sends NaN to 0, which matters because converting NaN to an integer is
// undefined.
EngUInt8 ColourByte(float value)
{
    if (!(value > 0))
        return 0;
    if (value >= 1)
        return 255;
    return static_cast<EngUInt8>(value * 255);
}

NativeUIControlKind ControlKind(_SWinButtonType type)
{
    switch (type)
    {
        case SWIN_BUTTON_GROUP_BOX:
            return NUI_CONTROL_GROUP_BOX;
        case SWIN_BUTTON_STATIC_TEXT:
            return NUI_CONTROL_STATIC;
        case SWIN_BUTTON_PUSH_BUTTON:
            return NUI_CONTROL_BUTTON;
        case SWIN_BUTTON_EDIT:
            return NUI_CONTROL_EDIT;
        case SWIN_BUTTON_RADIO_GROUP:
            return NUI_CONTROL_RADIO;
        case SWIN_BUTTON_COMBO_BOX:
            return NUI_CONTROL_COMBO;
        case SWIN_BUTTON_PICTURE:
            return NUI_CONTROL_PICTURE;
    }
    // Reached only for a value outside the listed types.
    return NUI_CONTROL_STATIC;
}
} // namespace

SWin::SWin()
{
    memset(m_buttons, 0, sizeof(m_buttons));
}

SWin::~SWin()
{
    // The window holds a pointer to this object, so it must not outlive it.
    if (m_on)
        DestroyMainWindow();
}

// --- Window ---

char SWin::CreateMainWindow(_SWinCreateInfo *info)
{
    if (!info)
    {
        DebugError(ENG_FUNC, "No info specified");
        return false;
    }
    if (m_on)
    {
        DebugError(ENG_FUNC, "Window already created");
        return false;
    }

    // If the desktop size cannot be read, 1280 by 1024 stands in, so the limits below have
    // something to work with.
    int work_width = 0, work_height = 0;
    if (!EngMiscGetDesktopArea(nullptr, nullptr, &work_width, &work_height, true) || work_width <= 0 ||
        work_height <= 0)
    {
        work_width = 1280;
        work_height = 1024;
    }
    double dpi = 96;
    // 96 dots per inch count as scale 1, so 144 give 1.5. An unknown density is treated as 96.
    m_scale = NativeUIGetScreenDpi(&dpi) ? static_cast<float>(dpi / 96.0) : 1.0f;

    _Dimension rect = {static_cast<float>(info->x), static_cast<float>(info->y),
                       static_cast<float>(info->width), static_cast<float>(info->height)};
    // The size is limited before the position is worked out, because both the centring and the
    // edge checks use it.
    if (rect.width > work_width)
        rect.width = static_cast<float>(work_width);
    if (rect.height > work_height)
        rect.height = static_cast<float>(work_height);
    // A negative coordinate asks for centring: a width of 400 in a work area of 1920 gives x 760.
    if (info->x < 0)
        rect.x = (work_width - rect.width) / 2;
    if (info->y < 0)
        rect.y = (work_height - rect.height) / 2;
    // Pulls a window back from the right edge. As its width is at most the work width, x does not
    // drop below 0, which ScaleArea would take as a value to leave alone.
    if (rect.x + rect.width > work_width)
        rect.x = work_width - rect.width;
    if (rect.y + rect.height > work_height)
        rect.y = work_height - rect.height;
    ScaleArea(&rect, static_cast<float>(work_width), static_cast<float>(work_height), false);

    m_background[0] = ColourByte(info->red);
    m_background[1] = ColourByte(info->green);
    m_background[2] = ColourByte(info->blue);
    // Owned by this object. It paints the window background and is handed out again for static
    // controls in WindowProc, so it must live as long as the window.
    m_brush = NativeUICreateSolidBrush(m_background[0], m_background[1], m_background[2]);

    char class_name[32];
    // The counter moves on even if the registration fails, so a name is not tried twice.
    snprintf(class_name, sizeof(class_name), "SWinClass%d", swin_class_count++);
    if (!NativeUIRegisterClass(class_name, SWinStaticWindowProc, m_brush))
    {
        if (const char *why = NativeUITakeLoadFailure())
            DebugError(ENG_FUNC, "%s", why);
        DebugError(ENG_FUNC, "RegisterClass() Failed");
        NativeUIDeleteBrush(m_brush);
        m_brush = nullptr;
        return false;
    }
    char title[256];
    EngSafeStrcpy(title, info->title, sizeof(title));
    m_hwnd = NativeUICreateWindow(class_name, title, static_cast<int>(rect.x), static_cast<int>(rect.y),
                                  static_cast<int>(rect.width), static_cast<int>(rect.height), this);
    if (!m_hwnd)
    {
        DebugError(ENG_FUNC, "CreateWindow() Failed");
        EngFileOutputLastError(ENG_FUNC, "CreateWindow()", false, 0, false);
        NativeUIDeleteBrush(m_brush);
        m_brush = nullptr;
        return false;
    }

    // The size is read back from the window, not taken from the request, because the frame and
    // title bar use part of it. Controls are placed within this area.
    int client_width = 0, client_height = 0;
    NativeUIGetClientSize(m_hwnd, &client_width, &client_height);
    m_area = {0, 0, static_cast<float>(client_width), static_cast<float>(client_height)};
    m_num_buttons = 0;
    memset(m_buttons, 0, sizeof(m_buttons));
    m_on = true;
    // The object can be used for a new window after the old one is gone. A quit mark left over
    // would end the new loop on its first call, and a close mark left over would suppress the
    // close request on a stop.
    m_quit_requested = false;
    m_stop_close_asked = false;
    return true;
}

char SWin::DestroyMainWindow()
{
    if (!m_on)
    {
        DebugError(ENG_FUNC, "No window");
        return false;
    }
    // The brush and handle fields are cleared before the window is destroyed, because that can
    // bring NUI_MSG_DESTROY back into WindowProc, which would otherwise delete the same brush a
    // second time.
    NativeUIDeleteBrush(m_brush);
    m_brush = nullptr;
    NativeUIWindowRecord *hwnd = m_hwnd;
    m_hwnd = nullptr;
    NativeUIDestroyWindow(hwnd);
    m_on = false;
    return true;
}

// Handles at most one message per call, so the caller repeats it. The result is 0 when the loop
// should end, 1 when the queue was empty and 2 when a message was handled.
char SWin::ProcessAnyWindowsMessages()
{
    if (!m_on)
    {
        DebugError(ENG_FUNC, "No window");
        return 0;
    }
    if (m_quit_requested)
        return 0;
    // A request to stop the program closes the window as its close box does; once what that set
    // going has been handled, the window's loop ends whatever the window made of it.
    const bool stopping = Win32GetStopRequest() != 0;
    // The mark limits this to one close request per window.
    if (stopping && !m_stop_close_asked)
    {
        m_stop_close_asked = true;
        DebugNote("Signal %d: the desktop window is closed.", Win32GetStopRequest());
        NativeUIRequestClose(m_hwnd);
    }
    NativeUIMsg msg;
    if (!NativeUIPeekMessage(&msg, true))
    {
        // The loop ends only on an empty queue, so messages already waiting are handled first.
        if (stopping)
        {
            m_quit_requested = true;
            return 0;
        }
        return 1;
    }
    if (msg.message == NUI_MSG_QUIT)
    {
        m_quit_requested = true;
        return 0;
    }
    // The dispatch may end in WindowProc destroying the window. This call still returns 2, and the
    // next one returns 0.
    NativeUIDispatchMessage(&msg);
    return 2;
}

char SWin::QuitWindowLoop()
{
    if (!m_on)
    {
        DebugError(ENG_FUNC, "No window");
        return false;
    }
    // Only sets the mark that ProcessAnyWindowsMessages tests. The window itself stays until it is
    // destroyed.
    m_quit_requested = true;
    return true;
}

// Enlarges a rectangle for dense screens and leaves it alone at scale 1 or below. With direct, the
// position is multiplied from the origin, otherwise it moves away from the middle of the area.
// Negative coordinates are not touched in either case.
void SWin::ScaleArea(_Dimension *area, float area_width, float area_height, char direct)
{
    if (!area || m_scale <= 1)
        return;
    area->width *= m_scale;
    area->height *= m_scale;
    if (direct)
    {
        if (area->x >= 0)
            area->x *= m_scale;
        if (area->y >= 0)
            area->y *= m_scale;
        return;
    }
    // Keeps the middle in place: at scale 1.5 in an area of 1920, x 760 with width 400 becomes 960
    // - 200 * 1.5 = 660 with width 600, still centred on 960.
    if (area->x >= 0)
        area->x = area_width / 2 - (area_width / 2 - area->x) * m_scale;
    if (area->y >= 0)
        area->y = area_height / 2 - (area_height / 2 - area->y) * m_scale;
}

intptr_t SWin::WindowProc(NativeUIWindowRecord *hwnd, int message, intptr_t wparam, intptr_t lparam)
{
    switch (message)
    {
        // Also covers a window that goes away without DestroyMainWindow, so the state is cleared
        // here as well.
        case NUI_MSG_DESTROY:
            m_quit_requested = true;
            m_on = false;
            NativeUIDeleteBrush(m_brush);
            m_brush = nullptr;
            m_hwnd = nullptr;
            break;
        case NUI_MSG_KEYUP:
            if (wparam == NUI_VK_ESCAPE)
            {
                if (m_on)
                    DestroyMainWindow();
                // Returns at once, since the window is gone and must not get the default handling.
                return 1;
            }
            break;
        case NUI_MSG_COMMAND:
        {
            // lparam names the control that sent the command. The loop looks for the slot it
            // belongs to.
            NativeUIWindowRecord *control = reinterpret_cast<NativeUIWindowRecord *>(lparam);
            for (int i = 0; i < m_num_buttons; i++)
            {
                _SWinButton *button = &m_buttons[i];
                if (button->type == SWIN_BUTTON_RADIO_GROUP)
                {
                    for (int j = 0; j < button->num_radio_buttons; j++)
                    {
                        // A click on the radio button already chosen is passed over, so the
                        // callback runs only on a change.
                        if (button->radio_buttons[j] != control || j == button->radio_selected)
                            continue;
                        // The marks of the whole group are set here, which leaves button j as the
                        // only one checked.
                        for (int k = 0; k < button->num_radio_buttons; k++)
                            NativeUIButtonSetCheck(button->radio_buttons[k], k == j);
                        // The new choice is stored and copied out before the callback runs, so the
                        // callback sees the current values.
                        button->radio_selected = j;
                        if (button->radio_receive_char)
                            *button->radio_receive_char = static_cast<char>(j);
                        if (button->radio_cb)
                            button->radio_cb(this, j);
                        return 0;
                    }
                    continue;
                }
                // Radio groups were dealt with above, and a command without a control matches no
                // slot.
                if (!control || button->hwnd != control)
                    continue;
                if (button->type == SWIN_BUTTON_PUSH_BUTTON)
                {
                    if (button->click_cb)
                        button->click_cb(this);
                }
                else if (button->type == SWIN_BUTTON_COMBO_BOX && wparam == NUI_CBN_SELCHANGE)
                {
                    // The selection is asked from the control, because wparam only says that it
                    // changed. Other combo notices end in the plain return below.
                    int selection = NativeUIComboBoxGetSelection(control);
                    button->combo_selection = selection;
                    if (button->combo_receive_int)
                        *button->combo_receive_int = selection;
                    if (button->combo_receive_char)
                        *button->combo_receive_char = static_cast<char>(selection);
                    if (button->combo_cb)
                        button->combo_cb(this, selection);
                }
                return 0;
            }
            return 0;
        }
        case NUI_MSG_CTLCOLORSTATIC:
            // Static controls are drawn on the window's own brush, so their background matches it.
            return reinterpret_cast<intptr_t>(m_brush);
    }
    return NativeUIDefWindowProc(hwnd, static_cast<NativeUIMessageKind>(message), wparam, lparam);
}

// --- Controls ---

_SWinButton *SWin::Button(int index)
{
    // Gives null without a window too. The slots keep their contents after the window is
    // destroyed, but the control handles in them are then dead.
    if (!m_on || index < 0 || index >= m_num_buttons)
        return nullptr;
    return &m_buttons[index];
}

const _SWinButton *SWin::GetButton(int index) const
{
    // Does not ask for an open window, unlike Button, so selections can still be read after the
    // window has closed, until the next one is created.
    if (index < 0 || index >= m_num_buttons)
        return nullptr;
    return &m_buttons[index];
}

// Fits a requested rectangle into the client area and returns it in real pixels. As in
// CreateMainWindow, the size is limited first, a negative position asks for centring, and the
// edges are checked last.
_Dimension SWin::PlaceInClientArea(int x, int y, int width, int height)
{
    // The client area is in desktop pixels; the request is in pixels at 96 per inch, so the
    // limits and the centring are worked out at that density before the rectangle is scaled.
    float scale = m_scale > 1 ? m_scale : 1;
    float client_width = m_area.width / scale;
    float client_height = m_area.height / scale;
    _Dimension rect = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                       static_cast<float>(height)};
    if (rect.width > client_width)
        rect.width = client_width;
    if (rect.height > client_height)
        rect.height = client_height;
    if (rect.width < 0)
        rect.width = 0;
    if (rect.height < 0)
        rect.height = 0;
    if (x < 0)
        rect.x = (client_width - rect.width) / 2;
    if (y < 0)
        rect.y = (client_height - rect.height) / 2;
    // With a client width of 600 at scale 1.5 the limit is 400, so a width of 100 at x 350 moves
    // to 300. Scaled, that is 450 plus 150, which ends exactly at 600.
    if (rect.x + rect.width > client_width)
        rect.x = client_width - rect.width;
    if (rect.y + rect.height > client_height)
        rect.y = client_height - rect.height;
    ScaleArea(&rect, m_area.width, m_area.height, true);
    return rect;
}

int SWin::AddButtonToWindow(_SWinButtonType type, int x, int y, int width, int height, const char *text)
{
    if (!m_on)
    {
        DebugError(ENG_FUNC, "No window");
        return -1;
    }
    if (m_num_buttons >= SWIN_MAX_BUTTONS)
    {
        DebugError(ENG_FUNC, "Too many buttons");
        return -1;
    }
    // Value 5 lies between the two ends but is refused as well.
    if (type < SWIN_BUTTON_GROUP_BOX || type == 5 || type > SWIN_BUTTON_PICTURE)
    {
        DebugError(ENG_FUNC, "Unknown button type %d", static_cast<int>(type));
        return -1;
    }

    _Dimension rect = PlaceInClientArea(x, y, width, height);
    // The slot is filled in place but counted only at the end, so if the control cannot be
    // created, the next call uses the same slot.
    _SWinButton *button = &m_buttons[m_num_buttons];
    memset(button, 0, sizeof(*button));
    button->type = type;
    button->x = static_cast<int>(rect.x);
    button->y = static_cast<int>(rect.y);
    button->width = static_cast<int>(rect.width);
    button->height = static_cast<int>(rect.height);
    // 0 is a real selection, so -1 has to stand for none after the memset.
    button->combo_selection = -1;
    button->radio_selected = -1;
    if (type == SWIN_BUTTON_COMBO_BOX)
        button->height = static_cast<int>(m_area.height) - button->y; // the list drops to the bottom
    // A radio group is only a slot without a control of its own. Its hwnd stays null, and
    // AddRadioButton supplies the buttons, so code that uses hwnd must treat groups separately.
    if (type != SWIN_BUTTON_RADIO_GROUP)
    {
        button->hwnd =
            NativeUICreateControl(ControlKind(type), m_hwnd, type == SWIN_BUTTON_PICTURE ? "" : text,
                                  button->x, button->y, button->width, button->height);
        if (!button->hwnd)
        {
            DebugError(ENG_FUNC, "CreateWindow() Failed");
            EngFileOutputLastError(ENG_FUNC, "CreateWindow()", false, 0, false);
            return -1;
        }
    }
    // The index is what the other methods take. Slots are not removed singly, so it keeps its
    // meaning until another window is created.
    return m_num_buttons++;
}

int SWin::AddPushButton(int x, int y, int width, int height, const char *text, SWinPushButtonCB cb)
{
    int index = AddButtonToWindow(SWIN_BUTTON_PUSH_BUTTON, x, y, width, height, text);
    // A failed add passes its -1 on to the caller without touching a slot.
    if (index >= 0)
        PushButtonSetCallback(index, cb);
    return index;
}

char SWin::SetButtonText(int index, const char *text)
{
    _SWinButton *button = Button(index);
    if (!button)
        return false;
    // True for a radio group, whose texts belong to its single buttons.
    if (!button->hwnd)
    {
        DebugError(ENG_FUNC, "No window");
        return false;
    }
    return NativeUISetWindowText(button->hwnd, text ? text : "");
}

char SWin::GetButtonText(int index, char *buffer, int size)
{
    _SWinButton *button = Button(index);
    if (!button)
        return false;
    if (!button->hwnd)
    {
        DebugError(ENG_FUNC, "No window");
        return false;
    }
    if (!buffer || size <= 0)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    // The call gives a length or a negative value, so an empty text still counts as success.
    return NativeUIGetWindowText(button->hwnd, buffer, size) >= 0;
}

char SWin::SetButtonTextAlign(int index, _SWinTextAlign align)
{
    _SWinButton *button = Button(index);
    if (!button)
        return false;
    // The value goes straight into the style bits below, so anything outside the known alignments
    // must be stopped here.
    if (align < SWIN_TEXT_ALIGN_NONE || align > SWIN_TEXT_ALIGN_RIGHT)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    if (!button->hwnd)
    {
        DebugError(ENG_FUNC, "No window");
        return false;
    }
    // The text is read before the style changes and put back afterwards, up to 255 characters.
    char text[256];
    if (NativeUIGetWindowText(button->hwnd, text, sizeof(text)) < 0)
        text[0] = 0;
    NativeUISetStyle(button->hwnd, NativeUIGetStyle(button->hwnd) | static_cast<unsigned>(align));
    return NativeUISetWindowText(button->hwnd, text);
}

char SWin::PushButtonSetCallback(int index, SWinPushButtonCB cb)
{
    _SWinButton *button = Button(index);
    if (!button)
        return false;
    if (button->type != SWIN_BUTTON_PUSH_BUTTON)
    {
        DebugError(ENG_FUNC, "Not a push button");
        return false;
    }
    // Null removes the callback, as WindowProc tests it before the call.
    button->click_cb = cb;
    return true;
}

char SWin::EnableButton(int index, char enable)
{
    _SWinButton *button = Button(index);
    if (!button)
        return false;
    // A group has no control to switch, so each button added so far is switched by itself.
    if (button->type == SWIN_BUTTON_RADIO_GROUP)
    {
        for (int i = 0; i < button->num_radio_buttons; i++)
            NativeUIEnableWindow(button->radio_buttons[i], enable);
        return true;
    }
    return NativeUIEnableWindow(button->hwnd, enable);
}

char SWin::IsButtonEnabled(int index)
{
    _SWinButton *button = Button(index);
    if (!button)
        return false;
    // The first button speaks for the group, because EnableButton treats its buttons alike. A
    // group without buttons counts as disabled.
    if (button->type == SWIN_BUTTON_RADIO_GROUP)
        return button->num_radio_buttons > 0 && NativeUIIsWindowEnabled(button->radio_buttons[0]);
    return NativeUIIsWindowEnabled(button->hwnd);
}

// --- Drop-down lists, radio groups and pictures ---

char SWin::ComboBoxClear(int index)
{
    _SWinButton *button = Button(index);
    if (!button)
        return false;
    if (button->type != SWIN_BUTTON_COMBO_BOX)
    {
        DebugError(ENG_FUNC, "Not a combo box");
        return false;
    }
    // The stored selection is reset only once the list has really been emptied, so the two stay in
    // step.
    if (!NativeUIComboBoxClear(button->hwnd))
        return false;
    button->combo_selection = -1;
    return true;
}

int SWin::ComboBoxGetCount(int index)
{
    _SWinButton *button = Button(index);
    // -1 marks a wrong index or type, which keeps it apart from 0 for an empty list.
    if (!button || button->type != SWIN_BUTTON_COMBO_BOX)
        return -1;
    return NativeUIComboBoxGetCount(button->hwnd);
}

char SWin::ComboBoxAddString(int index, const char *text)
{
    _SWinButton *button = Button(index);
    if (!button)
        return false;
    if (button->type != SWIN_BUTTON_COMBO_BOX)
    {
        DebugError(ENG_FUNC, "Not a combo box");
        return false;
    }
    return NativeUIComboBoxAddString(button->hwnd, text ? text : "") >= 0;
}

char SWin::ComboBoxSetSelection(int index, int selection)
{
    _SWinButton *button = Button(index);
    if (!button)
        return false;
    if (button->type != SWIN_BUTTON_COMBO_BOX)
    {
        DebugError(ENG_FUNC, "Not a combo box");
        return false;
    }
    if (!NativeUIComboBoxSetSelection(button->hwnd, selection))
    {
        DebugError(ENG_FUNC, "Invalid selection %d", selection);
        return false;
    }
    // Only the stored value is updated here. The receive pointers and the callback are served by
    // WindowProc when the user makes a choice.
    button->combo_selection = selection;
    return true;
}

char SWin::ComboBoxSetCallback(int index, int *receive_int, char *receive_char, SWinSelectionCB cb)
{
    _SWinButton *button = Button(index);
    if (!button)
        return false;
    if (button->type != SWIN_BUTTON_COMBO_BOX)
    {
        DebugError(ENG_FUNC, "Not a combo box");
        return false;
    }
    // The pointers are kept and written on later changes, so their targets must live as long as
    // the window can send commands. Each of the three may be null.
    button->combo_receive_int = receive_int;
    button->combo_receive_char = receive_char;
    button->combo_cb = cb;
    return true;
}

int SWin::AddRadioButton(int group, int x, int y, int width, int height, const char *text)
{
    _SWinButton *button = Button(group);
    if (!button)
        return -1;
    if (button->type != SWIN_BUTTON_RADIO_GROUP)
    {
        DebugError(ENG_FUNC, "Not a radio group");
        return -1;
    }
    if (button->num_radio_buttons >= SWIN_MAX_RADIO_BUTTONS)
    {
        DebugError(ENG_FUNC, "Too many radio buttons");
        return -1;
    }
    // Placed against the client area, not against the rectangle given for the group.
    _Dimension rect = PlaceInClientArea(x, y, width, height);
    // Later buttons are created with the first one of their group, and the first one itself with
    // null.
    NativeUIWindowRecord *first = button->num_radio_buttons ? button->radio_buttons[0] : nullptr;
    NativeUIWindowRecord *radio =
        NativeUICreateRadioButton(m_hwnd, first, text, static_cast<int>(rect.x), static_cast<int>(rect.y),
                                  static_cast<int>(rect.width), static_cast<int>(rect.height));
    if (!radio)
    {
        DebugError(ENG_FUNC, "CreateWindow() Failed");
        return -1;
    }
    button->radio_buttons[button->num_radio_buttons] = radio;
    // Returns the position within the group, the same number that the callback receives and
    // RadioGroupSetSelection takes.
    return button->num_radio_buttons++;
}

char SWin::RadioGroupSetSelection(int group, int selection)
{
    _SWinButton *button = Button(group);
    if (!button)
        return false;
    if (button->type != SWIN_BUTTON_RADIO_GROUP)
    {
        DebugError(ENG_FUNC, "Not a radio group");
        return false;
    }
    // -1 is allowed and clears the group, since no button position equals it in the loop below.
    // With three buttons the range is -1 to 2.
    if (selection < -1 || selection >= button->num_radio_buttons)
    {
        DebugError(ENG_FUNC, "Invalid selection %d", selection);
        return false;
    }
    for (int k = 0; k < button->num_radio_buttons; k++)
        NativeUIButtonSetCheck(button->radio_buttons[k], k == selection);
    button->radio_selected = selection;
    return true;
}

char SWin::RadioGroupSetCallback(int group, char *receive_char, SWinSelectionCB cb)
{
    _SWinButton *button = Button(group);
    if (!button)
        return false;
    if (button->type != SWIN_BUTTON_RADIO_GROUP)
    {
        DebugError(ENG_FUNC, "Not a radio group");
        return false;
    }
    // Kept like the combo box pointers: the target must stay valid while the buttons can be
    // clicked, and null turns either one off.
    button->radio_receive_char = receive_char;
    button->radio_cb = cb;
    return true;
}

char SWin::SetPictureFromFile(int index, const char *path)
{
    _SWinButton *button = Button(index);
    if (!button)
        return false;
    if (button->type != SWIN_BUTTON_PICTURE)
    {
        DebugError(ENG_FUNC, "Not a picture");
        return false;
    }
    // A null path is caught before the load and ends in the same error, with EngStrOrNone
    // supplying a printable text.
    if (!path || !NativeUIPictureSetFromFile(button->hwnd, path))
    {
        DebugError(ENG_FUNC, "Could not load picture <%s>", EngStrOrNone(path));
        return false;
    }
    return true;
}
