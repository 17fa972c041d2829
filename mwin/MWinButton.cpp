/*
 * Implements the base control of the window system: it holds a control's area, texts, font,
 * background, callbacks and bound variable, turns input into callbacks, and draws itself.
 * Positions flow through CalcScreenArea, which derives the screen area, crop area and text margin
 * that drawing and text measuring read. Input handlers change the pressed and highlighted flags;
 * GetTextureState turns those flags into a look, and CallCallback passes a press to the window's
 * controller or to the registered function. State changes ask MWin for a render instead of drawing
 * at once. A callback may delete the control, so code that runs after one looks the control up by
 * its ids before touching members again.
 */
#include "mwin/MWinButton.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngMenuBar.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngFont.h"
#include "engine/graphics/EngTexture.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinCollectionController.h"
#include "mwin/MWinFonts.h"
#include "mwin/MWinGroup.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{
// AllocAndSetText logs an error for a text longer than this but still stores it whole.
const int MAX_TEXT_LEN = 511;
// Scratch space shared by all SetTextF calls; the text stays here only until SetText has copied
// it.
char set_text_f_buffer[611];
// Set while Enable has the window re-evaluate the mouse, so that an Enable call made from inside
// that pass does not start another one.
bool enable_reevaluating = false;

// The standard texture button of each type (-1: none).
int DefaultStandardTexBut(int type)
{
    switch (type)
    {
    case MWIN_BUTTON_PUSH:
    case MWIN_BUTTON_CHECKBOX:
        return MWIN_STD_TEX_PUSH_BUTTON;
    case MWIN_BUTTON_LABEL:
    case MWIN_BUTTON_TABLE:
        return MWIN_STD_TEX_LABEL_BACK;
    case MWIN_BUTTON_TEXT_EDIT:
        return MWIN_STD_TEX_TEXT_EDIT;
    case MWIN_BUTTON_HORZ_SCROLLBAR:
    case MWIN_BUTTON_COLOUR:
        return MWIN_STD_TEX_SCROLL_BACK;
    case MWIN_BUTTON_VERT_SCROLLBAR:
        return MWIN_STD_TEX_VSCROLL_BACK;
    case MWIN_BUTTON_LIST:
    case MWIN_BUTTON_CHOICE:
        return MWIN_STD_TEX_CHOICE;
    case MWIN_BUTTON_PANEL:
        return MWIN_STD_TEX_PANEL;
    case MWIN_BUTTON_PIE:
    case MWIN_BUTTON_GRAPH:
    case MWIN_BUTTON_SCRIPT:
    case MWIN_BUTTON_FRAME:
        return MWIN_STD_TEX_BUTTON_BACK;
    // Plain controls and unlisted types get -1, which SetBackTexButToDefault stores as "no texture
    // button".
    default:
        return -1;
    }
}

// The crop functions ask this first: they call straight into the device, which may be absent or
// not yet created.
bool HasDevice()
{
    return eng_current_device && eng_current_device->IsCreated();
}
} // namespace

// The two scrollbar types and the script type give false here, although other functions in this
// class have cases for them.
bool MWinButton::IsTypeAvailable(int type)
{
    return type == MWIN_BUTTON_PLAIN || type == MWIN_BUTTON_PUSH || type == MWIN_BUTTON_LABEL ||
           type == MWIN_BUTTON_CHECKBOX || type == MWIN_BUTTON_CHOICE || type == MWIN_BUTTON_LIST ||
           type == MWIN_BUTTON_TEXT_EDIT || type == MWIN_BUTTON_PANEL || type == MWIN_BUTTON_COLOUR ||
           type == MWIN_BUTTON_PIE || type == MWIN_BUTTON_GRAPH || type == MWIN_BUTTON_TABLE ||
           type == MWIN_BUTTON_FRAME;
}

// --- Construction and destruction ---

MWinButton::MWinButton(MWin *mwin, const char *id, MWinGroup *group, _MWinButtonType type, const char *texbut_id,
                       const char *text, float x, float y, float w, float h)
    : m_type(static_cast<_MWinButtonType>(-1))
{
    DebugExitIfFalsePlainName(mwin != nullptr, "MWinButton::MWinButton", "No mw");
    // The ids are emptied before any check can fail, so that error messages and the early returns
    // below see valid strings.
    memset(m_custom_states, 0, sizeof(m_custom_states));
    m_id[0] = m_texbut_id[0] = m_font_id[0] = m_lang_token[0] = 0;
    m_mwin = mwin;
    MWinCopyID(m_id, id);
    DebugExitIfFalse(group != nullptr, ENG_FUNC, "No Group");
    DebugExitIfFalse(group && group->GetWindow() != nullptr, ENG_FUNC, "No Window");
    // Leaving here keeps m_type at -1 and skips the button count, which the destructor takes into
    // account through m_alive.
    if (!group || !group->GetWindow())
        return;
    m_group = group;
    m_window = group->GetWindow();
    m_type = type;
    m_enabled = 1;
    m_shown = 1;
    m_shrink_to_fit = mwin->GetSettingsP()->m_shrink_to_fit_default;
    // This needs m_mwin and m_type, because the default id picks its texture by type. It runs
    // before SetArea because the crop area is widened by what that texture draws outside the
    // control.
    SetBackTexButToTexBut(texbut_id);
    if (type != MWIN_BUTTON_PLAIN)
    {
        _MWinLayoutSettings *layout = GetLayoutSettings();
        if (!layout)
            return;
        // Negative sizes mean "use the layout default" and are resolved here, before the centring
        // below works with them.
        if (w < 0)
            w = layout->default_button_width;
        if (h < 0)
            h = layout->default_button_height;
    }
    if (m_window)
    {
        // A negative position means "centre in the window": with a window 400 wide and w = 100, x
        // becomes 150. A control can therefore not be constructed at a negative position, while
        // SetPosition takes one as it is.
        if (x < 0)
            x = (m_window->GetWidth() - w) / 2;
        if (y < 0)
            y = (m_window->GetHeight() - h) / 2;
    }
    m_text_scale[0] = m_text_scale[1] = 1;
    m_text_scale_relative = 0;
    m_text_align = MWIN_ALIGN_CENTRE;
    m_multiplier_mode = 0;
    m_multiplier = {1, 1, 1, 1};
    SetArea(x, y, w, h);
    SetFont(MWIN_FONT_DEFAULT);
    m_text_colour = {0, 0, 0, 1};
    ResetKindState();
    // The alive mark and the serial pair are set before SetText, since AllocAndSetText stores
    // nothing while IsAlive is false.
    m_alive = 1;
    // The remainder is 0 to 65532, so the serial lies in 1 to 65533 and its check value in 2 to
    // 65534: neither is 0 and neither overflows 16 bits.
    m_serial = static_cast<EngUInt16>(1 + rand() % 65533);
    m_serial_check = static_cast<EngUInt16>(m_serial + 1);
    SetText(text);
    SetText2("");
    SetLanguageToken("");
    // Last step, matched by the -1 in the destructor for controls whose m_alive is 1.
    MWin::CountButton(1);
}

MWinButton::~MWinButton()
{
    // Messages still queued for this control are removed while its window and collection pointers
    // can be used; they are cleared further down.
    if (m_mwin && m_mwin->IsOn() && m_window && m_window->GetCollection())
        m_mwin->RemoveAnyQueuedMessagesForButton(this, m_window, m_window->GetCollection());
    // Remembered now because m_alive is reset before the count is lowered. A control whose
    // constructor returned early was not counted.
    const bool counted = m_alive == 1;
    // The texts go before m_alive is cleared, because FreeText refuses to work on a control that
    // is not alive.
    if (m_alive)
        FreeTexts();
    // The class is named because virtual dispatch no longer reaches a derived override at this
    // point; a derived class has to free its own objects in its own destructor.
    MWinButton::DestroyGraphicsObjects();
    // Each stored text adds one and each freed text takes one away, so anything but 0 here means
    // that the two got out of step.
    if (m_text_alloc_count != 0)
        DebugError(ENG_FUNC, "Text alloc count: %d", m_text_alloc_count);
    m_alive = 0;
    m_serial = 0;
    if (counted)
        MWin::CountButton(-1);
    m_mwin = nullptr;
    m_window = nullptr;
    m_group = nullptr;
    m_prev = m_next = nullptr;
    m_owner_control = nullptr;
}

// Makes the simple kinds usable at once. The press, move, wheel and key-down handlers ignore a
// control while m_ready is 0, so a kind that is not marked here stays deaf to them until something
// else sets the flag.
void MWinButton::ResetKindState()
{
    switch (m_type)
    {
    case MWIN_BUTTON_PLAIN:
    case MWIN_BUTTON_PUSH:
    case MWIN_BUTTON_LABEL:
    case MWIN_BUTTON_CHECKBOX:
        m_ready = 1;
        break;
    case MWIN_BUTTON_PIE:
        PieSetDefaults();
        break;
    default:
        break;
    }
}

// --- Virtual slots ---

bool MWinButton::CreateGraphicsObjects()
{
    // The base creates nothing directly, but CalcScreenArea ends in PositionUpdated, which
    // rebuilds the lists of a pie that DestroyGraphicsObjects had released.
    CalcScreenArea();
    return true;
}

void MWinButton::DestroyGraphicsObjects()
{
    // The custom states' textures and the picture belong to the program; the pie's lists are
    // the only device objects of the base.
    PieDestroy();
}

// Called as the last step of CalcScreenArea, when the screen area, crop area and margin are final.
// A pie has to be rebuilt then, to follow its new area.
void MWinButton::PositionUpdated()
{
    if (m_type == MWIN_BUTTON_PIE)
        PieRebuild();
    if (m_mwin)
        m_mwin->RequestRender();
}

bool MWinButton::Tick()
{
    return PictureTick();
}

void MWinButton::Render()
{
    if (!m_on_screen)
        return;
    // A true result also means that the crop may have been switched on, so the code from here on
    // must reach TurnOffCrop; an early return in between would leave the crop on for whatever is
    // drawn next.
    if (!IsRenderable())
        return;
    const _MWinTextureState state = GetTextureState();
    RenderBack(state);
    RenderContent(state);
    // Runs after the control's own drawing and before the crop is lifted, so what it draws lies on
    // top and is cut to the same area.
    if (m_extra_render_cb)
        m_extra_render_cb(this, &m_screen_area, state, m_extra_render_int, m_extra_render_data);
    TurnOffCrop();
}

bool MWinButton::CanPress(char other_button)
{
    if (!m_ready)
        return false;
    // Button 0 is the one that presses. Another button is refused but leaves a press in progress
    // alone, while a control that is no longer highlighted, enabled and shown has its press
    // cancelled below.
    if (m_highlighted && m_enabled && m_shown)
        return other_button == 0;
    m_pressed = 0;
    m_holding = 0;
    return false;
}

// A click takes two events: the down event sets m_pressed, and the release runs the callback if
// the flag is still set. Losing the highlight in between clears the flag, so dragging off the
// control cancels the click.
char MWinButton::HandleMouseButton(char other_button, char down, int)
{
    if (!CanPress(other_button))
        return false;
    if (m_mwin)
        m_mwin->RequestRender();
    // While m_holding is set, a release only ends the hold: it is reported as unused and runs no
    // callback.
    if (m_holding)
    {
        if (!down)
        {
            m_holding = 0;
            return false;
        }
    }
    if (down)
    {
        m_pressed = 1;
        // The callback may delete this control, so no member is touched after the call.
        if (m_call_on_press)
            CallCallback(nullptr);
        return true;
    }
    if (m_pressed)
    {
        // Cleared before the callback rather than after it, because the object may be gone when
        // the callback returns.
        m_pressed = 0;
        CallCallback(nullptr);
        return true;
    }
    // A release that had no press on this control is still reported as used, without a callback.
    return true;
}

char MWinButton::HandleDoubleClick(char other_button)
{
    if (!m_ready || !m_highlighted || !m_shown || !m_enabled || other_button != 0)
        return false;
    return false;
}

// Forgets a press without running its callback.
void MWinButton::ClearPressed()
{
    if (!m_ready)
        return;
    m_pressed = 0;
    m_holding = 0;
}

char MWinButton::HandleMouseMove()
{
    if (!m_ready || !m_shown)
        return false;
    if (eng_main_window)
    {
        // The flag tells of a button released outside the main window. The pending press is
        // dropped so that a later release over the control does not count as a click, and the flag
        // is reset because it has been dealt with.
        char *released_outside = eng_main_window->GetButtonReleasedOutsideFlag();
        if (*released_outside)
        {
            *released_outside = 0;
            ClearPressed();
        }
    }
    // Moving ends the hold, so the next release is treated as an ordinary one.
    if (m_holding)
        m_holding = 0;
    return false;
}

char MWinButton::HandleWheel(int delta)
{
    if (!m_ready || !m_highlighted || !m_shown)
        return false;
    if (m_wheel_callback)
        return m_wheel_callback(delta);
    return false;
}

// On a push button the keys 13 and 32 act as a click. Other keys, and all keys on other types, go
// to the key callback.
char MWinButton::HandleKeyDown(int key)
{
    if (!m_ready || !m_highlighted || !m_shown)
        return false;
    // Remembered to notice, after the callback, that the control has been moved to another group
    // or window.
    MWinGroup *group = m_group;
    MWinWindow *window = m_window;
    char used = false;
    if (m_type == MWIN_BUTTON_PUSH && (key == 13 || key == 32))
    {
        // The control may go away in its callback: its identity is checked before it is used again.
        char collection_id[MWIN_ID_SIZE] = "", window_id[MWIN_ID_SIZE] = "", button_id[MWIN_ID_SIZE] = "";
        MWinCopyID(button_id, m_id);
        if (window)
        {
            MWinCopyID(window_id, window->GetID());
            if (window->GetCollection())
                MWinCopyID(collection_id, window->GetCollection()->GetID());
        }
        // A local copy, because m_mwin cannot be read once the callback has deleted this control.
        MWin *mwin = m_mwin;
        _MWinButtonCallbackInfo info;
        FillCallbackInfo(&info);
        CallCallback(&info);
        // The lookup uses the copied ids and compares addresses only, so a deleted control is not
        // read. If the ids now lead to nothing or to another button, the key counts as used and
        // the function leaves without touching members.
        if (!mwin || !mwin->IsOn() || mwin->GetButtonFromIDs(collection_id, window_id, button_id, 0) != this)
            return true;
        used = true;
    }
    // The control lives on but sits somewhere else now, so the key is not offered to its key
    // callback.
    if (m_group != group || m_window != window)
        return true;
    return CallKeyCallback(key, used);
}

bool MWinButton::CallKeyCallback(int key, char used)
{
    // A key that already pressed the button is not offered to the key callback as well, so one key
    // press has one effect.
    if (used)
        return true;
    return m_key_callback ? m_key_callback(key, this) != 0 : false;
}

char MWinButton::HandleKeyChar(int)
{
    return false;
}

char MWinButton::HandleKeyUp(int)
{
    return false;
}

char MWinButton::HoldsInput()
{
    return false;
}

void MWinButton::SetHighlight()
{
    if (m_highlighted)
        return;
    m_highlighted = 1;
    if (m_mwin)
        m_mwin->RequestRender();
}

// Drops the press as well as the highlight, which is what makes leaving the control cancel a
// click.
void MWinButton::LoseHighlight()
{
    ClearPressed();
    // ClearPressed does nothing while m_ready is 0, so the hold is ended here for that case too.
    m_holding = 0;
    if (m_highlighted)
    {
        m_highlighted = 0;
        if (m_mwin)
            m_mwin->RequestRender();
    }
}

// --- State ---

void MWinButton::Enable()
{
    if (m_enabled)
        return;
    m_enabled = 1;
    // The mouse may already rest on the control when it is enabled. The window is made to handle a
    // mouse move at once, so that the control can react without waiting for a real one.
    if (m_shown && m_mwin && m_window && !enable_reevaluating && m_mwin->IsMouseInArea(&m_screen_area, nullptr))
    {
        enable_reevaluating = true;
        m_window->HandleMouseMove();
        enable_reevaluating = false;
    }
    if (m_mwin)
        m_mwin->RequestRender();
}

void MWinButton::Disable()
{
    if (!m_enabled)
        return;
    // This also clears a pending press, so the control does not come back pressed when it is
    // enabled again.
    if (m_highlighted)
        LoseHighlight();
    m_enabled = 0;
    if (m_mwin)
        m_mwin->RequestRender();
}

void MWinButton::Hide()
{
    if (m_highlighted)
        LoseHighlight();
    if (m_shown)
    {
        m_shown = 0;
        if (m_mwin)
            m_mwin->RequestRender();
    }
}

void MWinButton::Show()
{
    m_shown = 1;
    if (m_mwin)
        m_mwin->RequestRender();
}

bool MWinButton::IsClickable()
{
    if (!m_enabled || !m_shown || m_type == MWIN_BUTTON_LABEL || m_type == MWIN_BUTTON_FRAME)
        return false;
    // Without a controller, a push button that has no callback would do nothing, so it does not
    // count as clickable. With a controller it does, because the controller is told of the press.
    if (m_type == MWIN_BUTTON_PUSH && m_window && !m_window->GetController(0))
        return m_callback || m_callback_with_data || m_callback_no_args || m_plain_callback;
    return true;
}

// The order sets the priority: a forced state wins, then disabled, pressed and highlighted. A
// control that is both pressed and highlighted is drawn as pressed.
_MWinTextureState MWinButton::GetTextureState()
{
    // A negative value means that nothing is forced. The result serves as an index into
    // m_custom_states, so a forced value has to be a valid texture state.
    if (m_forced_state >= 0)
        return static_cast<_MWinTextureState>(m_forced_state);
    if (!m_enabled)
        return MWIN_TEXSTATE_DISABLED;
    if (m_pressed)
        return MWIN_TEXSTATE_PRESSED;
    if (m_highlighted)
        return MWIN_TEXSTATE_HIGHLIGHTED;
    return MWIN_TEXSTATE_NORMAL;
}

// --- Area ---

_MWinLayoutSettings *MWinButton::GetLayoutSettings()
{
    if (!m_mwin)
        return nullptr;
    // A window inside a collection uses the scaled layout of that collection's screen; a control
    // without one falls back to MWin's current layout. Callers test the result for null.
    if (m_window && m_window->GetCollection())
        return m_mwin->GetScaledLayoutSettings(m_window->GetCollection()->GetScreenLayout());
    return m_mwin->GetScreenLayout();
}

// Negative sizes take the layout default and sizes below 2 are raised to 2, so w = -1 gives the
// default width and w = 1 gives 2. Negative positions are kept. Without a layout the old area
// stays.
void MWinButton::SetArea(float x, float y, float w, float h)
{
    _MWinLayoutSettings *layout = GetLayoutSettings();
    if (!layout)
        return;
    if (w < 0)
        w = layout->default_button_width;
    if (h < 0)
        h = layout->default_button_height;
    if (w < 2)
        w = 2;
    if (h < 2)
        h = 2;
    // The size is stored first because SetPosition computes the screen area from it.
    m_area.width = w;
    m_area.height = h;
    SetPosition(x, y);
}

void MWinButton::SetPosAndSize(float x, float y, float w, float h)
{
    SetArea(x, y, w, h);
}

void MWinButton::SetArea(const _Dimension *area)
{
    if (area)
        SetArea(area->x, area->y, area->width, area->height);
}

void MWinButton::SetPosition(float x, float y)
{
    m_area.x = x;
    m_area.y = y;
    CalcScreenArea();
    if (m_mwin)
        m_mwin->RequestRender();
}

// Recomputes the screen values from the unchanged own area, for use when the window around the
// control has moved.
void MWinButton::SetPosition()
{
    CalcScreenArea();
}

namespace
{
// Callers pass null for the values they do not need.
void CopyOut(const _Dimension &d, float *x, float *y, float *w, float *h)
{
    if (x)
        *x = d.x;
    if (y)
        *y = d.y;
    if (w)
        *w = d.width;
    if (h)
        *h = d.height;
}

bool CopyOut(const _Dimension &d, _Dimension *out)
{
    if (!out)
        return false;
    *out = d;
    return true;
}
} // namespace

void MWinButton::GetArea(float *x, float *y, float *w, float *h)
{
    CopyOut(m_area, x, y, w, h);
}

bool MWinButton::GetArea(_Dimension *out)
{
    return CopyOut(m_area, out);
}

void MWinButton::GetScreenArea(float *x, float *y, float *w, float *h)
{
    CopyOut(m_screen_area, x, y, w, h);
}

bool MWinButton::GetScreenArea(_Dimension *out)
{
    return CopyOut(m_screen_area, out);
}

// Each value is cut towards zero on its own, so the right edge can fall short: x = 10.6 and width
// = 20.6 give 10 and 20, which ends at 30 and not at 31.2.
void MWinButton::GetScreenAreaInt(int *x, int *y, int *w, int *h)
{
    if (x)
        *x = static_cast<int>(m_screen_area.x);
    if (y)
        *y = static_cast<int>(m_screen_area.y);
    if (w)
        *w = static_cast<int>(m_screen_area.width);
    if (h)
        *h = static_cast<int>(m_screen_area.height);
}

// Derives everything that depends on the position, in this order: screen area, crop area, text
// margin, m_on_screen, and then PositionUpdated. It has to run again when the own area, the
// window's area or offset, or the background changes. Without textures or a layout it stops early
// and later values stay as they were.
void MWinButton::CalcScreenArea()
{
    if (!m_mwin || !m_mwin->GetTextures())
        return;
    // Without a window the own area is already in screen coordinates.
    if (!m_window)
        m_screen_area = m_area;
    else
    {
        const _Dimension *client = m_window->GetClientAreaP();
        const float *offset = m_window->GetContentOffset();
        const float base_x = client->x + offset[0];
        const float base_y = client->y + offset[1];
        m_screen_area.x = base_x + m_area.x;
        m_screen_area.y = base_y + m_area.y;
        m_screen_area.width = m_area.width;
        m_screen_area.height = m_area.height;
        // A stretched window maps its design size onto the client area. With a window 200 wide, a
        // client area 400 wide and a control at x = 50 with width 30, x moves by 100 and the right
        // edge by 160, which gives a width of 60.
        if (m_window->IsStretched() && m_window->GetWidth() > 0)
        {
            const float ww = m_window->GetWidth();
            m_screen_area.x = base_x + (m_area.x / ww) * client->width;
            m_screen_area.width = base_x + ((m_area.x + m_area.width) / ww) * client->width - m_screen_area.x;
            const float wh = m_window->GetHeight();
            // Title-bar buttons are stretched only sideways; they keep their unscaled y and
            // height.
            if (wh > 0 && !m_window->IsHideButton(this) && !m_window->IsExtraButton(this))
            {
                m_screen_area.y = base_y + (m_area.y / wh) * client->height;
                m_screen_area.height = base_y + ((m_area.y + m_area.height) / wh) * client->height - m_screen_area.y;
            }
        }
    }
    _MWinLayoutSettings *layout = GetLayoutSettings();
    if (!layout)
        return;
    if (m_window)
    {
        // Stretching can shrink a control below the minimum that SetArea applied, so the minimum
        // is applied again to the screen size.
        if (m_screen_area.width < 2)
            m_screen_area.width = 2;
        if (m_screen_area.height < 2)
            m_screen_area.height = 2;
    }
    m_crop_area = m_screen_area;
    // A texture button may draw beyond the control, and the crop area grows to keep that visible:
    // x = 100, width = 50 and extra_w = 3 give 97 and 56. Panels and scripts are cropped to their
    // plain area.
    if (m_texbut_num >= 0 && m_type != MWIN_BUTTON_PANEL && m_type != MWIN_BUTTON_SCRIPT)
    {
        float extra_w = 0, extra_top = 0, extra_bottom = 0;
        m_mwin->GetTextures()->GetTexButDrawExtra(m_texbut_num, &extra_w, &extra_top, &extra_bottom);
        m_crop_area.x -= extra_w;
        m_crop_area.width += 2 * extra_w;
        m_crop_area.y -= extra_top;
        m_crop_area.height += extra_top + extra_bottom;
    }
    if (m_window)
    {
        // A copy, so the changes below do not reach the window's own client area.
        _Dimension client = *m_window->GetClientAreaP();
        if (m_window->IsFramed())
        {
            // The frame inset is taken off both sides, but only in a direction where the client
            // area is smaller than the screen. With x = 100, width = 300 and an inset of 4, the
            // result is 104 and 292.
            if (client.width < MWIN_SCREEN_W)
            {
                client.x += layout->frame_inset_x;
                client.width -= 2 * layout->frame_inset_x;
            }
            if (client.height < MWIN_SCREEN_H)
            {
                client.y += layout->frame_inset_y;
                client.height -= 2 * layout->frame_inset_y;
            }
        }
        // The title-bar buttons lie above the client area and are cut to the title bar instead.
        if (m_window->IsHideButton(this) || m_window->IsExtraButton(this))
        {
            // The area grows upwards by the bar: y = 50, height = 200 and a bar of 20 give y = 30
            // and height = 220, with the bottom edge in place.
            const float bar = m_window->GetTitleBarAreaP()->height;
            client.y -= bar;
            client.height += bar;
        }
        if (m_window->ClipsButtonsToWindow())
        {
            // The left edge is cut first, so the right edge is tested with the corrected values. A
            // crop at x = 90 with width 50 in a client area at 100 with width 30 first becomes 100
            // and 40, then 100 and 30.
            if (m_crop_area.x < client.x && m_crop_area.width > 0)
            {
                m_crop_area.width -= client.x - m_crop_area.x;
                m_crop_area.x = client.x;
            }
            if (m_crop_area.x + m_crop_area.width > client.x + client.width && m_crop_area.width > 0)
                m_crop_area.width = client.x + client.width - m_crop_area.x;
            if (m_crop_area.y < client.y)
            {
                m_crop_area.height -= client.y - m_crop_area.y;
                m_crop_area.y = client.y;
            }
            if (m_crop_area.y + m_crop_area.height > client.y + client.height)
                m_crop_area.height = client.y + client.height - m_crop_area.y;
            // If nothing is left in one direction, both sizes become 0. TurnOnCrop tests only the
            // height, so this is how a control cut away sideways is also kept from being drawn.
            if (m_crop_area.width <= 0 || m_crop_area.height <= 0)
                m_crop_area.width = m_crop_area.height = 0;
        }
    }
    // These types get a margin that grows with their unscaled width when they have a background:
    // 0.05 per width, a width of 200 and a fixed part of 4 give 14.
    if ((m_type == MWIN_BUTTON_PUSH || m_type == MWIN_BUTTON_LABEL || m_type == MWIN_BUTTON_HORZ_SCROLLBAR) &&
        (m_texbut_num >= 0 || m_custom_on))
        m_text_margin = layout->text_margin_per_width * m_area.width + layout->text_margin;
    else
        m_text_margin = layout->text_margin;
    const _Dimension &s = m_screen_area;
    // Tested on the full screen area, not on the crop area. A control that just touches a screen
    // edge still counts as on screen.
    m_on_screen = !(s.y + s.height < 0 || s.y > MWIN_SCREEN_H || s.x + s.width < 0 || s.x > MWIN_SCREEN_W);
    // Must stay last, because a pie is rebuilt from the values computed above.
    PositionUpdated();
}

// --- Texts ---

bool MWinButton::AllocAndSetText(int n, const char *text)
{
    if (!IsAlive())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    if (n < 0 || n > 1)
    {
        DebugError(ENG_FUNC, "Invalid text num");
        return false;
    }
    // The old text is freed before the new one is copied, so the caller must not pass this slot's
    // own stored string.
    if (m_texts[n])
        FreeText(n);
    // An empty text is stored as a null pointer and counts as success, so a null slot means "no
    // text" throughout this class.
    if (!text || !text[0])
        return true;
    const int len = static_cast<int>(strlen(text));
    char *copy = static_cast<char *>(EngMalloc(static_cast<unsigned>(len + 1), ENG_FUNC, 0));
    if (!copy)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        // The slot stays null after a failed allocation, and its length has to agree with that.
        m_text_lens[n] = 0;
        return false;
    }
    memcpy(copy, text, static_cast<size_t>(len) + 1);
    m_texts[n] = copy;
    m_text_lens[n] = len;
    m_text_alloc_count++;
    if (len > MAX_TEXT_LEN)
        DebugError(ENG_FUNC, "String too long");
    return true;
}

bool MWinButton::FreeText(int n)
{
    if (!IsAlive())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    if (n < 0 || n > 1)
    {
        DebugError(ENG_FUNC, "Invalid text num");
        return false;
    }
    if (m_texts[n])
    {
        EngFree(m_texts[n], 0, ENG_FUNC);
        m_texts[n] = nullptr;
        m_text_alloc_count--;
    }
    // Also reset when there was no block to free, because SetLanguageToken writes these lengths
    // without storing a text.
    m_text_lens[n] = 0;
    return true;
}

void MWinButton::FreeTexts()
{
    FreeText(0);
    FreeText(1);
}

// Unties the control from its language token. Stored texts are not touched and are drawn again
// from then on.
void MWinButton::ClearBinding()
{
    m_lang_token_on = 0;
    m_lang_token[0] = 0;
    m_lang_token_num = -1;
    m_lang_num_subs = 0;
}

void MWinButton::SetText(const char *text)
{
    // RenderText prefers a bound token to the stored text, so the binding has to go or the new
    // text would not appear on a single-line control.
    ClearBinding();
    AllocAndSetText(0, text);
    if (m_mwin)
        m_mwin->RequestRender();
}

void MWinButton::SetText2(const char *text)
{
    // The language binding is kept here. While a token is bound, both lines come from the language
    // strings and this text is not drawn.
    AllocAndSetText(1, text);
    if (m_mwin)
        m_mwin->RequestRender();
}

void MWinButton::SetTextF(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    // The return value is the length the whole text would need, which is how a cut is noticed
    // below.
    const int needed = vsnprintf(set_text_f_buffer, sizeof(set_text_f_buffer), fmt, args);
    va_end(args);
    // Limits the text to 510 characters, so it stays within MAX_TEXT_LEN. A text of 600 characters
    // keeps its first 510 and logs an error, while one of exactly 510 is unchanged.
    set_text_f_buffer[510] = 0;
    if (needed > 510)
        DebugError(ENG_FUNC, "Text of [%s] cut to 510 of %d characters", m_id, needed);
    SetText(set_text_f_buffer);
}

bool MWinButton::HasText(int n)
{
    if (n < 0 || n > 1)
    {
        DebugError(ENG_FUNC, "Invalid text number %d", n);
        return false;
    }
    // Looks at stored texts only; a control that shows a language token can have none.
    return m_texts[n] && m_texts[n][0];
}

// Gives null, after logging an error, when no text is stored, which is also the case after setting
// an empty one. The pointer is valid until the text is next set or freed.
const char *MWinButton::GetTextP()
{
    if (!m_texts[0])
        DebugError(ENG_FUNC, "No text present. Ensure call HasText() first.");
    return m_texts[0];
}

const char *MWinButton::GetTextP2()
{
    if (!m_texts[1])
        DebugError(ENG_FUNC, "No text present. Ensure call HasText2() first.");
    return m_texts[1];
}

const char *MWinButton::GetTextP(int n)
{
    if (n == 0)
        return GetTextP();
    if (n == 1)
        return GetTextP2();
    DebugError(ENG_FUNC, "Invalid text number %d", n);
    return nullptr;
}

bool MWinButton::SetLanguageToken(const char *token)
{
    // A token that does not fit into m_lang_token is refused rather than cut, as a cut token would
    // no longer be the same token.
    if (EngLanguagesHaveLanguages() && token && token[0] && strlen(token) < sizeof(m_lang_token))
    {
        EngSafeStrcpy(m_lang_token, token, sizeof(m_lang_token));
        const int num = EngLanguagesGetTokenNum(token, 1);
        if (num >= 0)
        {
            int subs = 0;
            EngLanguagesGetTokenNumAndNumSubTextsForToken(token, &subs);
            m_lang_token_num = num;
            m_lang_num_subs = subs;
            m_lang_token_on = 1;
            // The lengths now describe the language strings, although the stored texts stay as
            // they are. A token with one sub-text gets 0 for the second length.
            m_text_lens[0] = subs > 0 ? static_cast<int>(strlen(EngLanguagesGetString(num, 0))) : 0;
            m_text_lens[1] = subs > 1 ? static_cast<int>(strlen(EngLanguagesGetString(num, 1))) : 0;
            if (m_mwin)
                m_mwin->RequestRender();
            return true;
        }
    }
    // Reached for a refused or unknown token. Any stored text remains and is drawn in place of the
    // token.
    ClearBinding();
    return false;
}

void MWinButton::UpdateLanguageText()
{
    if (m_lang_token_on)
    {
        char token[64];
        // SetLanguageToken copies its argument into m_lang_token, so it gets a separate copy and
        // not that same buffer. The call looks up the token number and the sub-text count again.
        EngSafeStrcpy(token, m_lang_token, sizeof(token));
        SetLanguageToken(token);
    }
    if (m_mwin)
        m_mwin->RequestRender();
}

void MWinButton::SetMultiLine(char on)
{
    m_multi_line = on;
    if (m_mwin)
        m_mwin->RequestRender();
}

void MWinButton::SetTextScale(float x, float y)
{
    m_text_scale[0] = x;
    m_text_scale[1] = y;
    if (m_mwin)
        m_mwin->RequestRender();
}

void MWinButton::SetTextScale(const float *xy)
{
    // A null pointer resets both scales to 1.
    SetTextScale(xy ? xy[0] : 1, xy ? xy[1] : 1);
}

void MWinButton::GetTextScale(float *x, float *y)
{
    if (x)
        *x = m_text_scale[0];
    if (y)
        *y = m_text_scale[1];
}

void MWinButton::SetTextScaleRelative(char relative, char check)
{
    if (check)
        DebugError(ENG_FUNC, "Check call.");
    m_text_scale_relative = relative;
}

void MWinButton::SetTextColour(float r, float g, float b, float a)
{
    // A negative component leaves the stored one unchanged, so (-1, -1, -1, 0.5) changes only the
    // alpha.
    if (r >= 0)
        m_text_colour.r = r;
    if (g >= 0)
        m_text_colour.g = g;
    if (b >= 0)
        m_text_colour.b = b;
    if (a >= 0)
        m_text_colour.a = a;
    // Mode 1 multiplies both text and background, mode 2 the background only. A text colour set
    // explicitly is thus shown as given, while the background keeps its multiplier.
    if (m_multiplier_mode == 1)
        m_multiplier_mode = 2;
    if (m_mwin)
        m_mwin->RequestRender();
}

void MWinButton::SetTextColour(const _ColourRGBA *colour)
{
    if (!colour)
        return;
    m_text_colour = *colour;
    if (m_multiplier_mode == 1)
        m_multiplier_mode = 2;
    if (m_mwin)
        m_mwin->RequestRender();
}

float MWinButton::GetTextWidth()
{
    if (m_multi_line || !m_texts[0] || m_font_num < 0)
        return 0;
    EngFont *font = GetFont();
    if (!font)
        return 0;
    // The width depends on the scale held by the font object, so this control's scale is set
    // before measuring.
    SetFontScaleForText();
    return font->GetStringWidth(m_texts[0]);
}

void MWinButton::GetMultiLineTextSize(float *w, float *h)
{
    // Both sizes stay 0 if the control is not multi-line or has no text or font; otherwise the
    // text layout call fills them in.
    float mw = 0, mh = 0;
    EngFont *font = GetFont();
    if (m_multi_line && m_texts[0] && font)
    {
        SetFontScaleForText();
        font->DrawMultilineText(m_screen_area.x, m_screen_area.y, m_screen_area.width, m_screen_area.height,
                                static_cast<char>(m_text_align), 0, m_texts[0], 0, 0, &mw, &mh, nullptr, nullptr);
    }
    if (w)
        *w = mw;
    if (h)
        *h = mh;
}

// Gives the left and right limits for text, with equal margins so that the span stays centred. A
// checkbox with x = 100, width 200, indent 10, box width 16 and gap 4 starts with 110 and 250. Its
// margins are 10 and 50, the larger is used on both sides, and the span becomes 150 to 250.
void MWinButton::GetTextSpan(float *left, float *right, float indent)
{
    // A negative indent stands for the margin computed by CalcScreenArea.
    if (indent < 0)
        indent = m_text_margin;
    float l = m_screen_area.x + indent;
    float r = m_screen_area.x + m_screen_area.width - indent;
    if (m_type == MWIN_BUTTON_CHECKBOX)
    {
        _MWinLayoutSettings *layout = GetLayoutSettings();
        if (layout)
            r -= 2 * (layout->checkbox_width + layout->checkbox_label_gap);
    }
    const float left_margin = l - m_screen_area.x;
    const float right_margin = m_screen_area.x + m_screen_area.width - r;
    const float margin = left_margin > right_margin ? left_margin : right_margin;
    l = m_screen_area.x + margin;
    r = m_screen_area.x + m_screen_area.width - margin;
    if (left)
        *left = l;
    if (right)
        *right = r;
}

// --- Font ---

bool MWinButton::SetFont(const char *id)
{
    EngSafeStrcpy(m_font_id, id, sizeof(m_font_id));
    if (MWinIsEmptyID(id))
    {
        DebugError(ENG_FUNC, "Font id is empty");
        EngSafeStrcpy(m_font_id, MWIN_FONT_DEFAULT, sizeof(m_font_id));
        m_font_num = MWIN_FONT_NUM_DEFAULT;
        return false;
    }
    if (strcmp(id, MWIN_FONT_DEFAULT) == 0)
    {
        m_font_num = MWIN_FONT_NUM_DEFAULT;
        return true;
    }
    if (strcmp(id, MWIN_FONT_NONE) == 0)
    {
        // GetFont returns null for this number, so measuring gives 0 and the scale and colour
        // steps do nothing.
        m_font_num = MWIN_FONT_NUM_NONE;
        return true;
    }
    // Missing fonts give -2, which then takes the same path as an unknown id.
    const int num = m_mwin && m_mwin->GetFonts() ? m_mwin->GetFonts()->GetFontNumFromID(id) : -2;
    if (num < 0)
    {
        // The control falls back to the default font and can still draw text; the false result
        // tells the caller that the wanted font was not used.
        DebugError(ENG_FUNC, "User font <%s> not found", id);
        EngSafeStrcpy(m_font_id, MWIN_FONT_DEFAULT, sizeof(m_font_id));
        m_font_num = MWIN_FONT_NUM_DEFAULT;
        return false;
    }
    m_font_num = num;
    return true;
}

EngFont *MWinButton::GetFont()
{
    if (!m_mwin || m_font_num == MWIN_FONT_NUM_NONE)
        return nullptr;
    return m_mwin->GetFontFromNum(m_font_num);
}

// Puts this control's text colour and scale on its font. Both stay on the font object, so this has
// to run before each measuring or drawing.
void MWinButton::SetFontScaleForText()
{
    EngFont *font = GetFont();
    if (!font)
        return;
    ApplyTextColour(font, nullptr);
    _MWinLayoutSettings *layout = GetLayoutSettings();
    if (!layout)
        return;
    float sx = m_text_scale[0], sy = m_text_scale[1];
    // The layout scale counts only if both parts are positive. The factors multiply: a text scale
    // of 1.5, a layout scale of 0.8 and, in a stretched window, an interface scale of 2 give 2.4.
    if (layout->font_scale_x > 0 && layout->font_scale_y > 0)
    {
        sx *= layout->font_scale_x;
        sy *= layout->font_scale_y;
    }
    if (m_window && m_window->IsStretched())
    {
        sx *= eng_window_interface_scale_x;
        sy *= eng_window_interface_scale_y;
    }
    font->SetScale(sx, sy);
}

void MWinButton::ApplyTextColour(EngFont *font, const _ColourRGBA *override_colour)
{
    if (!font || !m_mwin)
        return;
    const float disabled_alpha = m_mwin->GetSettingsP()->m_disabled_text_alpha;
    _ColourRGBA c;
    // An override colour skips the multiplier but is still faded when the control is disabled.
    if (override_colour)
    {
        c = *override_colour;
        if (!m_enabled)
            c.a *= disabled_alpha;
    }
    else
    {
        c = m_text_colour;
        // Mode 2 leaves the text colour alone. In mode 1, a text alpha of 0.8, a multiplier of 0.5
        // and a disabled alpha of 0.5 end up as 0.2.
        if (m_multiplier_mode == 1)
        {
            c.r *= m_multiplier.r;
            c.g *= m_multiplier.g;
            c.b *= m_multiplier.b;
            c.a *= m_multiplier.a;
        }
        if (!m_enabled)
            c.a *= disabled_alpha;
    }
    font->SetColour(c.r, c.g, c.b, c.a);
}

// --- Background and colour ---

bool MWinButton::SetBackTexButToTexBut(const char *id)
{
    if (MWinIsEmptyID(id))
    {
        DebugError(ENG_FUNC, "No id");
        SetBackTexButToNone();
        return false;
    }
    if (strcmp(id, MWIN_TEXBUT_DEFAULT) == 0)
    {
        SetBackTexButToDefault();
        return true;
    }
    if (strcmp(id, MWIN_TEXBUT_NONE) == 0)
    {
        SetBackTexButToNone();
        return true;
    }
    // Custom textures take priority when drawing, so they are switched off for the chosen texture
    // button to show.
    m_custom_on = 0;
    EngSafeStrcpy(m_texbut_id, id, sizeof(m_texbut_id));
    // An unknown id gives -1 and a false result; the id itself stays stored.
    m_texbut_num = m_mwin && m_mwin->GetTextures() ? m_mwin->GetTextures()->GetTextureButtonNum(id) : -1;
    return m_texbut_num >= 0;
}

void MWinButton::SetBackTexButToDefault()
{
    m_custom_on = 0;
    EngSafeStrcpy(m_texbut_id, MWIN_TEXBUT_DEFAULT, sizeof(m_texbut_id));
    // The choice depends on m_type, so the type has to be set before this is called.
    const int standard = DefaultStandardTexBut(m_type);
    m_texbut_num = -1;
    if (standard >= 0 && m_mwin && m_mwin->GetTextures())
        m_texbut_num = m_mwin->GetTextures()->GetStandardTexButNum(standard);
}

void MWinButton::SetBackTexButToNone()
{
    m_custom_on = 0;
    EngSafeStrcpy(m_texbut_id, MWIN_TEXBUT_NONE, sizeof(m_texbut_id));
    m_texbut_num = -1;
}

bool MWinButton::SetCustomTextureState(int state, EngTexture *texture, char option, float left, float top,
                                       float right, float bottom, float r, float g, float b, float a)
{
    // This also clears m_custom_on, so it has to come before the flag is set below.
    SetBackTexButToNone();
    // An out-of-range state becomes 0, the state that drawing falls back to when another one has
    // no texture.
    if (state < 0 || state > 3)
        state = 0;
    _MWinCustomTexState &s = m_custom_states[state];
    s.option = option;
    s.left = left;
    s.top = top;
    s.right = right;
    s.bottom = bottom;
    s.r = r;
    s.g = g;
    s.b = b;
    s.a = a;
    // Only the pointer is kept. The program owns the texture and must keep it for as long as the
    // control may draw it.
    s.texture = texture;
    m_custom_on = 1;
    // The crop area and the text margin depend on whether a texture button or a custom texture is
    // in use, so both are recomputed.
    CalcScreenArea();
    if (m_mwin)
        m_mwin->RequestRender();
    return true;
}

bool MWinButton::SetCustomTexture(EngTexture *texture)
{
    // Uses the whole texture in plain white for state 0; states that have no texture of their own
    // fall back to it.
    return SetCustomTextureState(0, texture, 0, 0, 0, 1, 1, 1, 1, 1, 1);
}

void MWinButton::SetColourMultiplier(float r, float g, float b, float a)
{
    m_multiplier_mode = 1;
    m_multiplier = {r, g, b, a};
    if (m_mwin)
        m_mwin->RequestRender();
}

void MWinButton::SetAlpha(float a)
{
    // With the multiplier off the control is already fully opaque, so there is nothing to switch
    // on.
    if (a == 1.0f && m_multiplier_mode == 0)
        return;
    m_multiplier_mode = 1;
    if (m_multiplier.a == a)
        return;
    m_multiplier.a = a;
    if (m_mwin)
        m_mwin->RequestRender();
}

float MWinButton::GetAlpha()
{
    // While the multiplier is off its stored alpha has no effect, so 1 is reported.
    return m_multiplier_mode ? m_multiplier.a : 1.0f;
}

void MWinButton::SetExtraRenderCB(MWinButtonExtraRenderCB cb, int value, void *data)
{
    m_extra_render_cb = cb;
    m_extra_render_int = value;
    m_extra_render_data = data;
}

// --- Window roles ---

bool MWinButton::SetEscapeButtonForParentWindow()
{
    if (!m_window)
    {
        DebugError(ENG_FUNC, "No parent");
        return false;
    }
    m_window->SetEscapeButton(this);
    return true;
}

bool MWinButton::SetDefaultButtonForParentWindow()
{
    if (!m_window)
    {
        DebugError(ENG_FUNC, "No parent");
        return false;
    }
    m_window->SetDefaultButton(this);
    return true;
}

bool MWinButton::IsHideButtonOfParentWindow()
{
    if (!m_window)
    {
        DebugError(ENG_FUNC, "No parent");
        return false;
    }
    return m_window->IsHideButton(this);
}

bool MWinButton::IsExtraButtonOfParentWindow()
{
    if (!m_window)
    {
        DebugError(ENG_FUNC, "No parent");
        return false;
    }
    return m_window->IsExtraButton(this);
}

// --- Callbacks ---

bool MWinButton::SetCallback(MWinButtonCB fn, int int1, int int2, char check_controller)
{
    // In a window with a controller, presses go to the controller, so a function of its own is
    // refused unless the caller turns this check off. A null function passes, which allows
    // clearing.
    if (check_controller && fn && m_window && m_window->GetController(0))
    {
        DebugError(ENG_FUNC, "Use controller");
        return false;
    }
    m_callback = fn;
    m_callback_int1 = int1;
    m_callback_int2 = int2;
    // The three other kinds are cleared because CallCallback runs the first one it finds in a
    // fixed order; one left over could run in place of the new function.
    m_callback_with_data = nullptr;
    m_callback_no_args = nullptr;
    m_plain_callback = nullptr;
    m_callback_set = 1;
    return true;
}

bool MWinButton::SetCallback(MWinButtonDataCB fn, int int1, int int2, void *data, char check_controller)
{
    if (check_controller && fn && m_window && m_window->GetController(0))
    {
        DebugError(ENG_FUNC, "Use controller");
        return false;
    }
    m_callback_with_data = fn;
    m_callback_int1 = int1;
    m_callback_int2 = int2;
    // Handed back to the callback as it is; nothing here frees it.
    m_callback_data = data;
    m_callback = nullptr;
    m_callback_no_args = nullptr;
    m_plain_callback = nullptr;
    m_callback_set = 1;
    return true;
}

bool MWinButton::SetPlainCallback(MWinButtonPlainCB fn, void *data)
{
    // Unlike the SetCallback functions, this one has no argument to turn the controller check off.
    if (fn && m_window && m_window->GetController(0))
    {
        DebugError(ENG_FUNC, "Use controller");
        return false;
    }
    m_plain_callback = fn;
    m_callback_data = data;
    m_callback = nullptr;
    m_callback_with_data = nullptr;
    m_callback_no_args = nullptr;
    m_callback_int1 = m_callback_int2 = 0;
    m_callback_set = 1;
    return true;
}

void MWinButton::ClearCallbacks()
{
    m_callback = nullptr;
    m_callback_with_data = nullptr;
    m_callback_no_args = nullptr;
    m_plain_callback = nullptr;
    m_callback_int1 = m_callback_int2 = 0;
    m_callback_data = nullptr;
    m_callback_set = 0;
}

bool MWinButton::HasCallback()
{
    // A controller counts as a callback, because CallCallback reports to it even when no function
    // is registered.
    return (m_window && m_window->GetController(0)) || m_callback || m_callback_with_data || m_callback_no_args ||
           m_plain_callback;
}

void MWinButton::FillCallbackInfo(_MWinButtonCallbackInfo *info)
{
    if (!info)
        return;
    // Zeroed first, so window_id is an empty string for a control without a window.
    memset(info, 0, sizeof(*info));
    MWinCopyID(info->button_id, m_id);
    if (m_window)
        MWinCopyID(info->window_id, m_window->GetID());
    info->button = this;
}

// Reports a press to the window's controller if there is one, otherwise to the registered
// function. It returns true only if something was called and the control still exists afterwards;
// after false, the caller must not assume that the object is still there.
bool MWinButton::CallCallback(_MWinButtonCallbackInfo *info)
{
    // Everything the dispatch needs after a callback is copied first: the callback may delete
    // this control, its window or its whole screen.
    char collection_id[MWIN_ID_SIZE] = "", window_id[MWIN_ID_SIZE] = "", button_id[MWIN_ID_SIZE] = "";
    // Set for a control that is an internal part of another one; the ids and the window are then
    // taken from that owner.
    MWinButton *owner = m_owner_control;
    MWinCopyID(button_id, owner ? owner->m_id : m_id);
    MWinWindow *window = owner ? owner->m_window : m_window;
    if (window)
    {
        MWinCopyID(window_id, window->GetID());
        if (window->GetCollection())
            MWinCopyID(collection_id, window->GetCollection()->GetID());
    }
    MWin *mwin = m_mwin;
    // An internal part is re-checked through its owner, which is in a group.
    auto revalidate = [&]() -> bool {
        // A callback may also shut the program down, so the global objects are checked before MWin
        // is used.
        if (!eng_main_program || !eng_main_program->GetMainWindow())
            return false;
        if (!mwin || !mwin->IsOn())
            return false;
        MWinButton *found = mwin->GetButtonFromIDs(collection_id, window_id, button_id, 0);
        // Compares addresses without reading the object, which may already be deleted.
        if (found != (owner ? owner : this))
            return false;
        if (owner && !owner->IsAlive())
            return false;
        // Reads the object itself, so it has to come after the lookup has found it, or its owner,
        // still in place.
        return IsAlive();
    };
    MWinCollectionController *controller = m_window ? m_window->GetController(0) : nullptr;
    if (controller)
    {
        _MWinButtonCallbackInfo fresh;
        if (!info)
        {
            FillCallbackInfo(&fresh);
            info = &fresh;
        }
        controller->ButtonsCallback(this, info);
        if (!revalidate())
            return false;
        // For an ordinary control the controller's answer ends the dispatch; an internal part goes
        // on to its own function, through which its owner can learn of the press.
        if (!owner)
        {
            mwin->RequestRender();
            return true;
        }
    }
    _MWinButtonCallbackInfo fresh;
    if (!info)
    {
        FillCallbackInfo(&fresh);
        info = &fresh;
    }
    // At most one of these runs. The setters clear the other kinds, so the order matters little in
    // practice.
    if (m_callback)
        m_callback(mwin, info, m_callback_int1, m_callback_int2);
    else if (m_callback_no_args)
        m_callback_no_args();
    else if (m_plain_callback)
        m_plain_callback(m_callback_data);
    else if (m_callback_with_data)
        m_callback_with_data(mwin, info, m_callback_int1, m_callback_int2, m_callback_data);
    else
        return false;
    // The same check as after the controller: nothing of this control is used until it is known to
    // exist.
    if (!revalidate())
        return false;
    mwin->RequestRender();
    return true;
}

// --- Variable binding ---

bool MWinButton::RegisterCharVariable(char *var)
{
    m_var_char = var;
    // m_var_type alone tells which binding is active, so binding null switches it off, and
    // pointers left from earlier bindings of other types do not count.
    m_var_type = var ? MWIN_VAR_CHAR : MWIN_VAR_NONE;
    return true;
}

// An int or int16 binding: a multiplier of 0 is refused and leaves the binding as it was.
template <typename T>
bool MWinButton::RegisterScaledVariable(T *var, T mult, T **slot, T *mult_slot, _MWinVariableType type)
{
    if (mult == 0)
    {
        DebugError(ENG_FUNC, "ID: %s - 0 val passed as mult", m_id);
        return false;
    }
    *slot = var;
    *mult_slot = mult;
    // A null variable passes the multiplier check like any other and ends the binding.
    m_var_type = var ? type : MWIN_VAR_NONE;
    return true;
}

bool MWinButton::RegisterIntVariable(int *var, int mult)
{
    return RegisterScaledVariable(var, mult, &m_var_int, &m_var_int_mult, MWIN_VAR_INT);
}

bool MWinButton::RegisterInt16Variable(short *var, short mult)
{
    return RegisterScaledVariable(var, mult, &m_var_int16, &m_var_int16_mult, MWIN_VAR_INT16);
}

bool MWinButton::RegisterFloatVariable(float *var, float mult)
{
    m_var_float = var;
    m_var_float_mult = mult;
    m_var_type = var ? MWIN_VAR_FLOAT : MWIN_VAR_NONE;
    return true;
}

bool MWinButton::RegisterColourVariable(float *var)
{
    m_var_colour = var;
    // Shares this multiplier with the float binding, so a value left over from there is reset to
    // 1.
    m_var_float_mult = 1;
    m_var_type = var ? MWIN_VAR_COLOUR : MWIN_VAR_NONE;
    return true;
}

// --- Drawing ---

bool MWinButton::IsRenderable()
{
    if (!m_shown)
        return false;
    // Alpha 0 makes the whole control invisible, but only while the multiplier is in use; the
    // stored value means nothing in mode 0.
    if (m_multiplier_mode != 0 && m_multiplier.a == 0.0f)
        return false;
    // Comes last because it changes the device's crop, which must stay untouched when the control
    // is not drawn.
    return TurnOnCrop();
}

bool MWinButton::CropExempt()
{
    // A label without a background draws its text unclipped.
    return m_type == MWIN_BUTTON_LABEL && m_texbut_num < 0 && !m_custom_on;
}

// The result says whether to draw at all, not whether a crop was set: it is also true for exempt
// labels and when MWin has cropping turned off.
bool MWinButton::TurnOnCrop()
{
    // CalcScreenArea sets the height to 0 for a control that is cut away completely. The test
    // precedes the exemption, so it applies to bare labels too.
    if (!HasDevice() || m_crop_area.height <= 0)
        return false;
    if (CropExempt())
        return true;
    if (m_mwin && m_mwin->IsCropOn())
    {
        if (eng_current_device->IsViewportFullScreen())
            EngMenuTurnOnCropToDimension(&m_crop_area);
        else
            eng_current_device->TurnOnCropInViewportToDimension(&m_crop_area);
    }
    return true;
}

void MWinButton::TurnOffCrop()
{
    // An exempt label did not turn the crop on, so it must not turn off one that belongs to
    // somebody else.
    if (!HasDevice() || CropExempt())
        return;
    if (eng_current_device->IsCropOn())
        eng_current_device->TurnOffCrop();
}

bool MWinButton::TurnOnWindowCrop()
{
    if (!HasDevice() || !m_window)
        return false;
    const _Dimension *client = m_window->GetClientAreaP();
    EngMenuTurnOnCropToDimension(client);
    return true;
}

// Moves the left and top edges to the window's client area and shortens the size to match: x = 90
// and w = 50 with a client area starting at 100 give 100 and 40.
bool MWinButton::TurnOnCropToArea(float x, float y, float w, float h)
{
    if (!HasDevice())
        return false;
    if (m_window)
    {
        const _Dimension *client = m_window->GetClientAreaP();
        if (x < client->x)
        {
            w -= client->x - x;
            x = client->x;
        }
        if (y < client->y)
        {
            h -= client->y - y;
            y = client->y;
        }
    }
    EngMenuTurnOnCrop(x, y, w, h);
    return true;
}

bool MWinButton::TurnOnCropToArea(const _Dimension *area)
{
    // A null area means the whole client area of the window.
    if (!area)
        return TurnOnWindowCrop();
    return TurnOnCropToArea(area->x, area->y, area->width, area->height);
}

void MWinButton::RenderTexBut(_MWinTextureState state)
{
    RenderTexButInArea(state, &m_screen_area);
}

void MWinButton::RenderTexButInArea(_MWinTextureState state, float x, float y, float w, float h)
{
    _Dimension d = {x, y, w, h};
    RenderTexButInArea(state, &d);
}

void MWinButton::RenderTexButInArea(_MWinTextureState state, const _Dimension *area)
{
    if (!m_mwin || !m_mwin->GetTextures() || !area)
        return;
    if (m_custom_on)
    {
        const _MWinCustomTexState *s = &m_custom_states[state];
        // A state without its own texture is drawn with that of state 0; if that is missing too,
        // nothing is drawn.
        if (!s->texture)
            s = &m_custom_states[0];
        if (!s->texture)
            return;
        _ColourRGBA c = {s->r, s->g, s->b, s->a};
        // Applies in modes 1 and 2 alike; only the text treats the two differently.
        if (m_multiplier_mode != 0)
        {
            c.r *= m_multiplier.r;
            c.g *= m_multiplier.g;
            c.b *= m_multiplier.b;
            c.a *= m_multiplier.a;
        }
        s->texture->PositionRatioedToDimension(area);
        s->texture->DrawWithTextureCoordinatesAndColour(s->left, s->top, s->right, s->bottom, c.r, c.g, c.b, c.a);
        return;
    }
    m_mwin->GetTextures()->RenderTextureButtonInArea(m_texbut_num, state, area,
                                                     m_multiplier_mode != 0 ? &m_multiplier : nullptr);
}

void MWinButton::RenderBack(_MWinTextureState state)
{
    // The order sets the layers: the background lies at the bottom, then the pie, then the
    // picture, and RenderContent later puts the text on top.
    RenderTexBut(state);
    if (m_type == MWIN_BUTTON_PIE)
        PieRender();
    PictureRender();
}

void MWinButton::RenderContent(_MWinTextureState)
{
    // The font may still carry the scale and colour of another control, so both are set right
    // before the text is drawn.
    SetFontScaleForText();
    RenderText();
}

void MWinButton::RenderText()
{
    if (!m_mwin)
        return;
    // A stored text on a multi-line control is drawn before any language token is looked at.
    if (m_multi_line && m_texts[0])
    {
        m_mwin->DrawMultilineTextInArea(m_font_num, m_text_align, m_text_margin, &m_screen_area, nullptr, m_texts[0],
                                        1);
        return;
    }
    _MWinLayoutSettings *layout = GetLayoutSettings();
    if (!layout)
        return;
    const char *line0 = nullptr, *line1 = nullptr;
    // The token decides the lines: one sub-text gives one line and two give two. With any other
    // count line0 stays null and nothing is drawn.
    if (m_lang_token_on)
    {
        if (m_lang_num_subs == 1)
            line0 = EngLanguagesGetString(m_lang_token_num, 0);
        else if (m_lang_num_subs == 2)
        {
            line0 = EngLanguagesGetString(m_lang_token_num, 0);
            line1 = EngLanguagesGetString(m_lang_token_num, 1);
        }
    }
    else if (m_texts[0])
    {
        // The second text is used only together with a first one. An empty second text is stored
        // as null, which leads to the single-line case below.
        line0 = m_texts[0];
        line1 = m_texts[1];
    }
    if (!line0)
        return;
    if (!line1)
    {
        m_mwin->DrawTextInArea(m_font_num, m_text_align, m_text_margin, m_screen_area.x, m_screen_area.y,
                               m_screen_area.width, m_screen_area.height, nullptr, line0, 0, 1, m_shrink_to_fit);
        return;
    }
    // Half the distance between the two lines: an offset of 10, a text scale of 1.5 and a font
    // scale of 0.8 give 12, so one line moves up by 12 and the other down by 12, 24 apart around
    // the centre.
    float d = layout->two_line_offset * m_text_scale[1];
    if (layout->font_scale_y > 0)
        d *= layout->font_scale_y;
    m_mwin->DrawTextInArea(m_font_num, m_text_align, m_text_margin, m_screen_area.x, m_screen_area.y - d,
                           m_screen_area.width, m_screen_area.height, nullptr, line0, 0, 1, m_shrink_to_fit);
    m_mwin->DrawTextInArea(m_font_num, m_text_align, m_text_margin, m_screen_area.x, m_screen_area.y + d,
                           m_screen_area.width, m_screen_area.height, nullptr, line1, 0, 1, m_shrink_to_fit);
}
