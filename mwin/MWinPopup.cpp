// The toolkit's popups: the modal message box with up to four buttons, laid out from its
// title, message and buttons, shown above every screen in the collection "MWIN_POPUP".

#include "engine/core/EngDebug.h"
#include "engine/core/EngFrameChanges.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMenuBar.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngMiscDate.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWin.h"
#include "mwin/MWinButton.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinGroup.h"
#include "mwin/MWinPanel.h"
#include "mwin/MWinScriptButton.h"
#include "mwin/MWinTextEdit.h"
#include "mwin/MWinWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
const char *const POPUP_COLLECTION = "MWIN_POPUP";
const char *const POPUP_WINDOW = "MWIN_POPUP_WIN";
const char *const POPUP_TEMP_WINDOW = "MWIN_POPUP_WIN_TEMP";
// Caps only the starting width that the minimum width and the extra width ask for; a larger
// maximum box width still lets text widen the box past it.
const float POPUP_MAX_W = 640.0f;
const float POPUP_DIM = 0.5f;
const _ColourRGBA POPUP_ERROR_COLOUR = {1.0f, 0.2824f, 0.2353f, 0.9f};

// The result number was given to the button by PopupAddButton: 1 for OK, 0 for Cancel, 2 for No
// and 3 for Extra.
void PopupButtonCB(MWin *mwin, _MWinButtonCallbackInfo *, int result, int)
{
    if (mwin)
        mwin->PopupButtonPressed(static_cast<char>(result));
}

void PopupPanelCB(MWin *mwin, _MWinButtonCallbackInfo *info, int, int)
{
    if (mwin && info)
        mwin->PopupPanelReport(info->panel_event);
}

// Enter in the text-entry popup's field presses its OK button.
void PopupTextEditCB(MWin *mwin, _MWinButtonCallbackInfo *info, int, int)
{
    if (mwin && info && info->text_event == 1 && mwin->GetPopupWindow() && mwin->GetPopupOkButton())
        mwin->GetPopupWindow()->SendButtonCallCallbackMessage(mwin->GetPopupOkButton(), 1);
}

// The common base for the real popup window and the temporary one used for measuring. The
// full-screen size suits measuring; the real window replaces it, together with the title and the
// style ids.
_MWinWindowCreateInfo PopupWindowInfo()
{
    _MWinWindowCreateInfo info;
    // Cleared first so that the fields not set below are zero.
    memset(&info, 0, sizeof(info));
    info.type = 1;
    info.x = MWIN_WINDOW_CENTRE;
    info.y = MWIN_WINDOW_CENTRE;
    info.w = MWIN_SCREEN_W;
    info.h = MWIN_SCREEN_H;
    info.drag_mode = 1;
    snprintf(info.title, sizeof(info.title), "%s", "MWinPopup");
    MWinCopyID(info.title_bar_texbut_id, MWIN_TEXBUT_DEFAULT);
    MWinCopyID(info.background_texbut_id, MWIN_TEXBUT_DEFAULT);
    MWinCopyID(info.font_id, MWIN_FONT_DEFAULT);
    MWinCopyID(info.hide_button_texbut_id, MWIN_TEXBUT_NONE);
    MWinCopyID(info.extra_button_texbut_id, MWIN_TEXBUT_NONE);
    return info;
}

bool HasText(const char *text)
{
    return text && text[0];
}

// Null keeps the text already in the slot, while an empty string clears the override. Longer texts
// are cut to the slot's size.
void CopyOverride(char *slot, size_t size, const char *text)
{
    if (text)
        snprintf(slot, size, "%s", text);
}

// The standard text of a popup button: the language text of token when languages are loaded
// and the token exists, else plain.
void SetStandardText(MWinButton *button, const char *token)
{
    if (EngLanguagesHaveLanguages() && EngLanguagesDoesTokenExist(token))
        button->SetLanguageToken(token);
}

// A null button is accepted, since the layout calls this for buttons the popup does not have.
void SetPopupButtonText(MWinButton *button, const char *override_text, const char *plain, const char *token)
{
    if (!button)
        return;
    if (override_text[0])
    {
        button->SetText(override_text);
        return;
    }
    // The plain text goes in first, so it stands when there is no language text to replace it.
    button->SetText(plain);
    SetStandardText(button, token);
}
} // namespace

// --- Settings ---

void MWin::PopupResetSettings()
{
    mwp_on = 0;
    // In both of these fields -1 means that nothing is saved.
    mwp_save_mouse_over_collections = -1;
    mwp_menu_was_active = -1;
    MWinCopyID(mwp_back_texbut, MWIN_TEXBUT_DEFAULT);
    MWinCopyID(mwp_title_texbut, MWIN_TEXBUT_DEFAULT);
    MWinCopyID(mwp_title_font, MWIN_FONT_DEFAULT);
    MWinCopyID(mwp_button_texbut, MWIN_TEXBUT_DEFAULT);
    MWinCopyID(mwp_button_font, MWIN_FONT_DEFAULT);
    mwp_button_colour = {0, 0, 0, 1};
    mwp_button_scale[0] = mwp_button_scale[1] = 1;
    mwp_title_colour = {0, 0, 0, 1};
    mwp_title_scale[0] = mwp_title_scale[1] = 1;
    mwp_fixed_w = mwp_fixed_h = 0;
    mwp_error_colour = 0;
    mwp_dont_dim = 0;
    mwp_close_time = 0;
    mwp_title_align = 0;
    mwp_text1[0] = mwp_text2[0] = mwp_text3[0] = 0;
    PopupApplyPlatformSizes();
}

// Also sets the default button width that PopupSetSizes and PopupSetButtonWidthForPlatform return
// to on -2.
void MWin::PopupApplyPlatformSizes()
{
    mwp_min_box_w = 50;
    mwp_max_box_w = 600;
    mwp_button_w = mwp_button_w_default = 60;
    mwp_line_h = 30;
}

// The ids and numbers run in parallel tables, so both tables of a pair must keep the same order.
// An empty id or a negative number leaves the current value; for the alignment only -1 does.
void MWin::PopupSetStyle(const char *back_texbut, const char *title_texbut, const char *title_font,
                         const char *button_texbut, const char *button_font, float r, float g, float b, float a,
                         float sx, float sy, float title_r, float title_g, float title_b, float title_a,
                         float title_sx, float title_sy, int title_align)
{
    const char *ids[] = {back_texbut, title_texbut, title_font, button_texbut, button_font};
    char *slots[] = {mwp_back_texbut, mwp_title_texbut, mwp_title_font, mwp_button_texbut, mwp_button_font};
    for (int i = 0; i < 5; i++)
        if (!MWinIsEmptyID(ids[i]))
            MWinCopyID(slots[i], ids[i]);
    const float in[] = {r, g, b, a, sx, sy, title_r, title_g, title_b, title_a, title_sx, title_sy};
    float *out[] = {&mwp_button_colour.r, &mwp_button_colour.g, &mwp_button_colour.b, &mwp_button_colour.a,
                    &mwp_button_scale[0], &mwp_button_scale[1], &mwp_title_colour.r, &mwp_title_colour.g,
                    &mwp_title_colour.b, &mwp_title_colour.a, &mwp_title_scale[0], &mwp_title_scale[1]};
    for (int i = 0; i < 12; i++)
        if (in[i] >= 0)
            *out[i] = in[i];
    if (title_align != -1)
        mwp_title_align = title_align;
}

// A positive value is set, -2 restores the default, and other values such as 0 or -1 keep what is
// there. With (-2, 800, 0, 0) the minimum becomes 50, the maximum 800, and the button width and
// line height stay.
void MWin::PopupSetSizes(float min_box_w, float max_box_w, float button_w, float line_h)
{
    const float in[] = {min_box_w, max_box_w, button_w, line_h};
    // Apart from the button width, these repeat the numbers in PopupApplyPlatformSizes and must be
    // changed together with them.
    const float defaults[] = {50, 600, mwp_button_w_default, 30};
    float *out[] = {&mwp_min_box_w, &mwp_max_box_w, &mwp_button_w, &mwp_line_h};
    for (int i = 0; i < 4; i++)
    {
        if (in[i] > 0)
            *out[i] = in[i];
        else if (in[i] == -2)
            *out[i] = defaults[i];
    }
}

// Only the desktop width counts here; the other two arguments are ignored.
void MWin::PopupSetButtonWidthForPlatform(float desktop_w, float, float)
{
    if (desktop_w > 0)
        mwp_button_w = desktop_w;
    else if (desktop_w == -2)
        mwp_button_w = mwp_button_w_default;
}

// Holds for one popup, because the layout clears both values after using them. Zero or less means
// that the content decides the size.
void MWin::PopupSetFixedBoxSize(float w, float h)
{
    mwp_fixed_w = w > 0 ? w : 0;
    mwp_fixed_h = h > 0 ? h : 0;
}

// The second text goes to the Cancel button's slot, since the No of a two-button Yes/No popup is
// that button with another label.
void MWin::PopupSetYesNoTexts(const char *first, const char *second)
{
    CopyOverride(mwp_text1, sizeof(mwp_text1), first);
    CopyOverride(mwp_text2, sizeof(mwp_text2), second);
}

// Here No is a button of its own and uses slot 3, so the order of the arguments differs from that
// of the slots.
void MWin::PopupSetYesNoCancelTexts(const char *yes, const char *no, const char *cancel)
{
    CopyOverride(mwp_text1, sizeof(mwp_text1), yes);
    CopyOverride(mwp_text3, sizeof(mwp_text3), no);
    CopyOverride(mwp_text2, sizeof(mwp_text2), cancel);
}

// Stores the moment of closing, not the duration. PopupTick drops it when no popup is on, so set
// it once the popup is shown.
void MWin::PopupSetAutoCloseTime(double seconds)
{
    mwp_close_time = seconds > 0 ? EngMainUpdateCurrentTime() + seconds : 0;
}

void MWin::PopupSetAlpha(float alpha)
{
    if (!mwp_window)
        return;
    mwp_window->SetAlpha(alpha);
    for (MWinButton *b = mwp_window->GetFirstButton(); b; b = b->GetNext())
        b->SetAlpha(alpha);
}

// --- Creating, laying out, completing and closing ---

bool MWin::PopupCreateCollection()
{
    if (!IsOn())
    {
        DebugError(ENG_FUNC, "MWin is not on");
        return false;
    }
    // The collection is tested as well because a popup being built already has one before
    // PopupCompleteSetup turns it on.
    if (IsPopupOn() || mwp_collection)
    {
        DebugError(ENG_FUNC, "Popup already on");
        return false;
    }
    if (!m_desktop)
    {
        DebugError("MWin::PopupCreateCollection", "No desktop");
        return false;
    }
    // The active flags are recorded before Deactivate, so that PopupRemoveCollection can bring
    // back exactly the collections and windows that were active.
    for (MWinCollection *c = m_desktop->GetFirstCollection(); c; c = c->GetNext())
    {
        c->SetPopupSavedActive(c->IsActive());
        const int n = c->GetNumWindows();
        for (int i = 0; i < n; i++)
        {
            MWinWindow *w = c->GetNthWindow(i);
            if (w)
                w->SetPopupSavedActive(w->IsActive());
        }
        c->Deactivate();
    }
    // The request not to dim holds for one popup only.
    if (mwp_dont_dim)
    {
        m_desktop->SetDim(0);
        mwp_dont_dim = 0;
    }
    else
    {
        m_desktop->SetDimAmount(POPUP_DIM);
        m_desktop->SetDim(1);
    }
    // Added after the loop above, so the popup's own collection is neither recorded nor
    // deactivated by it.
    mwp_collection = m_desktop->AddCollection(POPUP_COLLECTION);
    if (!mwp_collection)
    {
        DebugError(ENG_FUNC, "Could not create new collection");
        // By now the other collections are off and the screen may be dimmed, so this failure has
        // to be undone; the earlier returns had changed nothing.
        PopupRemoveCollection();
        return false;
    }
    mwp_collection->Activate();
    return true;
}

void MWin::PopupApplyButtonStyle(MWinButton *button)
{
    button->SetFont(mwp_button_font);
    button->SetTextColour(&mwp_button_colour);
    button->SetTextScale(mwp_button_scale);
}

// Puts the text in a throwaway button with the popup's style and asks it for its size. It ends by
// removing every window of the popup collection, so it may run only before the real window is
// added. The height is written only for multi-line text, which is why the title can pass null for
// it.
bool MWin::PopupMeasureText(const char *text, float w, char multi_line, char title_scale, float *tw, float *th)
{
    _MWinWindowCreateInfo info = PopupWindowInfo();
    info.type = 0;
    MWinWindow *temp = mwp_collection->AddWindow(POPUP_TEMP_WINDOW, &info);
    if (!temp)
    {
        DebugError(ENG_FUNC, "Could not create temp popup window");
        return false;
    }
    MWinButton *b = temp->AddButton("TEMP", MWIN_BUTTON_PUSH, mwp_button_texbut, "Temp", 0, 0, w, MWIN_SCREEN_H);
    if (!b)
    {
        DebugError(ENG_FUNC, "Could not create temp button");
        mwp_collection->RemoveAllWindows();
        return false;
    }
    PopupApplyButtonStyle(b);
    if (title_scale)
        b->SetTextScale(mwp_title_scale);
    b->SetText(text);
    if (multi_line)
    {
        b->SetMultiLine(1);
        b->GetMultiLineTextSize(tw, th);
    }
    else
        *tw = b->GetTextWidth();
    mwp_collection->RemoveAllWindows();
    return true;
}

// The x of 0 is provisional, as the layout spreads the row once the texts and widths are known.
MWinButton *MWin::PopupAddButton(const char *id, const char *text, char result, float y, float w, float h)
{
    MWinButton *b = mwp_window->AddButton(id, MWIN_BUTTON_PUSH, mwp_button_texbut, text, 0, y, w, h, PopupButtonCB,
                                          result, 0);
    if (!b)
    {
        DebugError(ENG_FUNC, "Could not create button %s", id);
        return nullptr;
    }
    PopupApplyButtonStyle(b);
    return b;
}

// Measures the texts, sizes and creates the window, then adds the message and the buttons. A kind
// of 0 means no button, 1 is OK or Cancel, and 2 labels the same buttons Yes or No. The extra
// width and height reserve room for a control that the caller adds later. After a failure the
// caller must call PopupRemoveCollection.
bool MWin::PopupSetupDefaultButtons(const char *title, const char *message, int first_kind, int cancel_kind,
                                    char no, char extra, float extra_w, float extra_h)
{
    if (!mwp_collection)
    {
        DebugError(ENG_FUNC, "No popup collection");
        return false;
    }
    const float bw = mwp_button_w;
    const float bh = 0.9f * mwp_line_h;
    // With the standard sizes, a minimum of 710 for a wide panel is cut to 640, and the limit then
    // rises from 600 to 640 so that it is not below the box.
    float box = std::min(mwp_min_box_w + extra_w, POPUP_MAX_W);
    float max_w = std::max(mwp_max_box_w, box);
    // A fixed width narrows the limit already here, so that the message wraps to fit: at 300 it
    // wraps at 240.
    if (mwp_fixed_w > 0 && mwp_fixed_w < max_w)
        max_w = mwp_fixed_w;

    _MWinWindowCreateInfo info = PopupWindowInfo();
    const bool has_title = HasText(title);
    const bool has_message = HasText(message);
    info.has_title_bar = has_title;
    float title_w = 0;
    if (has_title)
    {
        info.title[0] = 0;
        // A title of 256 characters or more is dropped, leaving an empty title bar, and does not
        // influence the width.
        if (strlen(title) < 256)
        {
            snprintf(info.title, sizeof(info.title), "%s", title);
            float text_w = 0;
            if (!PopupMeasureText(title, max_w - 60, 0, 1, &text_w, nullptr))
                return false;
            title_w = std::min(extra_w + 40 + text_w, max_w);
            box = std::max(box, title_w);
        }
    }
    MWinCopyID(info.title_bar_texbut_id, mwp_title_texbut);
    MWinCopyID(info.background_texbut_id, mwp_back_texbut);
    MWinCopyID(info.font_id, mwp_title_font);

    float message_w = 0, message_h = 0;
    if (has_message)
    {
        // The message wraps 60 short of the limit, at 540 for the standard 600, less the extra
        // width.
        if (!PopupMeasureText(message, max_w - 60 - extra_w, 1, 0, &message_w, &message_h))
            return false;
        message_h += 3;
        if (message_w > max_w)
        {
            DebugError(ENG_FUNC, "msg_w %.0f > max_box_w %.0f", message_w, max_w);
            message_w = max_w;
        }
        box = std::max(box, message_w);
    }
    box += (has_title || has_message) ? 40 : 5;
    // What the box loses is taken off the message too. A title filling the limit of 600 makes the
    // box 640, so the message gives up 40.
    if (box > max_w)
    {
        DebugNote("box_w %.0f > max_box_w %0.f", box, max_w);
        message_w -= box - max_w;
        box = max_w;
    }

    // Only these sets are built: none, OK, Cancel, OK+Cancel, OK+No+Cancel, all four.
    const bool want_first = first_kind > 0, want_cancel = cancel_kind > 0;
    const bool want_no = no && want_first && want_cancel;
    const bool want_extra = extra && want_no;
    const int count = want_first + want_cancel + want_no + want_extra;
    // The gaps are 6 at either end and 6 between buttons: three buttons of 60 need 180 + 24 = 204.
    const float gaps = count > 0 ? 12 + (count - 1) * 6.0f : 12;
    const float row = count > 0 ? count * bw + gaps : 0;
    box = std::max(box, row);

    float height = extra_h;
    if (has_message)
        height += message_h + 10;
    float message_top = 0;
    // Without buttons no height is reserved for a row and the message moves up by 4. With them the
    // row takes the button height plus 20, which is 47 for a line height of 30.
    if (!want_first && !want_cancel && !want_no)
        message_top = -4;
    else
        height += bh + 20;

    if (mwp_fixed_w > 0)
        box = mwp_fixed_w;
    // A fixed height replaces the computed one, button row included, so the message is cut to stay
    // within it.
    if (mwp_fixed_h > 0)
    {
        height = mwp_fixed_h;
        message_h = std::min(message_h, mwp_fixed_h - 10);
    }
    // Cleared here so that the next popup is sized by its content again.
    mwp_fixed_w = mwp_fixed_h = 0;

    float sx = 1, sy = 1;
    // Compensation uses the inverse of the interface scale, so a scale of 2 gives factors of 0.5.
    // A scale of zero or less counts as 1.
    if (m_scale_compensation)
    {
        if (eng_window_interface_scale_x > 0)
            sx = 1 / eng_window_interface_scale_x;
        if (eng_window_interface_scale_y > 0)
            sy = 1 / eng_window_interface_scale_y;
    }
    box *= sx;
    // The height is compensated only halfway: at a vertical scale of 2, a height of 100 becomes 50
    // + 25 = 75.
    height = 0.5f * height + 0.5f * sy * height;
    const float message_area_w = sx * (message_w + 20);
    const float gap = 6 * sx;

    // Dividing by the factor takes the compensation out again for the window's width, while the
    // compensated box below still limits the row of buttons.
    float window_w = box / sx;
    if (has_message)
        window_w = std::max(window_w, message_area_w);
    if (title_w > 0)
        window_w = std::max(window_w, title_w);
    window_w = std::max(window_w, row);
    info.w = window_w + 20;
    info.h = height;

    mwp_window = mwp_collection->AddWindow(POPUP_WINDOW, &info);
    if (!mwp_window)
    {
        DebugError(ENG_FUNC, "Could not create popup window");
        return false;
    }
    if (has_title)
    {
        mwp_window->SetTitleTextColour(&mwp_title_colour);
        mwp_window->SetTitleTextScale(mwp_title_scale[0], mwp_title_scale[1]);
        mwp_window->SetTitleTextAlign(static_cast<_MWinTextAlign>(mwp_title_align));
    }
    if (has_message)
    {
        // The message is a button without a callback, so clicking it does not answer the popup.
        mwp_message = mwp_window->AddButton("MSG", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, message, -1,
                                            (message_top + 10) * sy, message_area_w, sy * message_h);
        if (!mwp_message)
        {
            DebugError(ENG_FUNC, "Could not create message");
            return false;
        }
        PopupApplyButtonStyle(mwp_message);
        mwp_message->SetMultiLine(1);
    }
    // Applied after the normal styles, which would otherwise overwrite the colour, and cleared so
    // that the next popup looks normal.
    if (mwp_error_colour)
    {
        mwp_window->SetTitleTextColour(&POPUP_ERROR_COLOUR);
        if (mwp_message)
            mwp_message->SetTextColour(&POPUP_ERROR_COLOUR);
        mwp_error_colour = 0;
    }

    // Leaves 10 below the row: a window height of 100 with buttons 27 high puts them at 63.
    const float y = height - 10 - bh;
    if (want_first && !(mwp_ok = PopupAddButton("OK", first_kind == 2 ? "Yes" : "Ok", 1, y, bw, bh)))
        return false;
    // This button reports 0 even when it reads No, so the No of a two-button popup gives 0 and
    // that of a three-button popup gives 2.
    if (want_cancel && !(mwp_cancel = PopupAddButton("CANCEL", cancel_kind == 2 ? "No" : "Cancel", 0, y, bw, bh)))
        return false;
    if (want_no && !(mwp_no = PopupAddButton("NO", "No", 2, y, bw, bh)))
        return false;
    if (want_extra && !(mwp_extra = PopupAddButton("EXTRA", "Extra", 3, y, bw, bh)))
        return false;

    // Only kind 1 buttons become the default or escape button, so a Yes/No popup has neither. A
    // lone OK or Cancel takes both roles, and with three buttons only Cancel as the escape button
    // is set.
    if (!want_no)
    {
        if (mwp_ok && !mwp_cancel && first_kind == 1)
        {
            mwp_window->SetDefaultButton(mwp_ok);
            mwp_window->SetEscapeButton(mwp_ok);
        }
        if (mwp_cancel && !mwp_ok && cancel_kind == 1)
        {
            mwp_window->SetDefaultButton(mwp_cancel);
            mwp_window->SetEscapeButton(mwp_cancel);
        }
        if (mwp_ok && mwp_cancel)
        {
            if (first_kind == 1)
                mwp_window->SetDefaultButton(mwp_ok);
            if (cancel_kind == 1)
                mwp_window->SetEscapeButton(mwp_cancel);
        }
    }
    else if (!want_extra && cancel_kind == 1)
        mwp_window->SetEscapeButton(mwp_cancel);

    // Texts: an override, else the standard text (a language text when one exists).
    SetPopupButtonText(mwp_ok, mwp_text1, first_kind == 2 ? "Yes" : "OK", first_kind == 2 ? "Popup_Yes" : "Popup_OK");
    SetPopupButtonText(mwp_cancel, mwp_text2, cancel_kind == 2 ? "No" : "Cancel",
                       cancel_kind == 2 ? "Popup_No" : "Popup_Cancel");
    SetPopupButtonText(mwp_no, mwp_text3, "No", "Popup_No");

    MWinButton *list[4];
    int n = 0;
    // With all three present, No stands between OK and Cancel, which is not the order in which
    // they were created.
    if (mwp_ok && mwp_cancel && mwp_no)
    {
        list[n++] = mwp_ok;
        list[n++] = mwp_no;
        list[n++] = mwp_cancel;
    }
    else
    {
        for (MWinButton *b : {mwp_ok, mwp_cancel, mwp_no})
            if (b)
                list[n++] = b;
    }
    if (mwp_extra)
        list[n++] = mwp_extra;
    if (n > 0)
    {
        const float scale_x = eng_window_interface_scale_x > 0 ? eng_window_interface_scale_x : 1;
        const float min_w = 0.9f * bw;
        float widths[4], sum = 0;
        for (int i = 0; i < n; i++)
        {
            list[i]->SetTextScale(0.8f * mwp_button_scale[0], 0.8f * mwp_button_scale[1]);
            // Each button is as wide as its text plus 15, but at least 0.9 of the standard width.
            // At scale 1 a text of 90 gives 105, and a short one gives 54.
            widths[i] = std::max(list[i]->GetTextWidth() / scale_x + 15, min_w);
            sum += widths[i];
        }
        // Shrinks the buttons in proportion: two of 105 with gaps of 18 in a box of 190 become 105
        // * 172 / 210 = 86 each. The minimum still applies, so the row can remain wider than the
        // box.
        if (sum + gaps > box && sum > 0)
            for (int i = 0; i < n; i++)
                widths[i] = std::max(widths[i] * (box - gaps) / sum, min_w);
        float x = gap;
        for (int i = 0; i < n; i++)
        {
            const _Dimension *a = list[i]->GetAreaP();
            list[i]->SetArea(x, a->y, widths[i], a->height);
            x += widths[i] + gap;
        }
        // The positions set above fix only the order and spacing; this call then centres the row
        // as a whole.
        mwp_window->CenterGroupOfButtons(list, n, 1, 0);
    }
    // Override texts serve one popup, so they must be set again before the next.
    mwp_text1[0] = mwp_text2[0] = mwp_text3[0] = 0;
    return true;
}

// The last step of each form, called once all controls exist. It stores the callback and its
// context and turns the popup on; PopupCloseCollection reverses the settings changed here.
bool MWin::PopupCompleteSetup(MWinPopupDoneCB cb, void *context)
{
    if (mwp_save_mouse_over_collections != -1)
        DebugError(ENG_FUNC, "Internal Error (mwp_save_mouse_over_collections)");
    // Saved and switched off for as long as the popup is up, so that the pointer does not activate
    // a collection beneath it.
    mwp_save_mouse_over_collections = m_settings.m_activate_collection_under_pointer;
    m_settings.m_activate_collection_under_pointer = 0;
    mwp_done_cb = cb;
    mwp_context = context;
    mwp_on = 1;
    DebugNote("Popup shown: [%s]", mwp_message && mwp_message->GetTextP() ? mwp_message->GetTextP() : "");
    // The menu is marked only if it was active, so closing the popup does not open a menu that was
    // closed before.
    if (EngMenuIsActive())
    {
        EngMenuDeactivate();
        mwp_menu_was_active = 1;
    }
    ButtonsChanged();
    return true;
}

// Removes the popup collection and brings back what was active before it.
void MWin::PopupRemoveCollection()
{
    // This also cleans up after a failed layout or a failed AddCollection, so the collection may
    // not exist.
    if (m_desktop && m_desktop->DoesCollectionExist(POPUP_COLLECTION))
        m_desktop->RemoveCollection(POPUP_COLLECTION);
    mwp_collection = nullptr;
    mwp_window = nullptr;
    // These controls went with the collection. The next layout reads the button pointers to see
    // which buttons it has, so none may be left over.
    mwp_message = mwp_ok = mwp_cancel = mwp_no = mwp_extra = mwp_text_edit = mwp_panel = mwp_script = nullptr;
    if (m_desktop)
    {
        m_desktop->SetDim(0);
        // Each flag is cleared once it has been used, so that a stale one cannot reactivate
        // something after a later popup.
        for (MWinCollection *c = m_desktop->GetFirstCollection(); c; c = c->GetNext())
        {
            if (c->GetPopupSavedActive())
                c->Activate();
            c->SetPopupSavedActive(0);
            const int n = c->GetNumWindows();
            for (int i = 0; i < n; i++)
            {
                MWinWindow *w = c->GetNthWindow(i);
                if (w && w->GetPopupSavedActive())
                    w->Activate();
                if (w)
                    w->SetPopupSavedActive(0);
            }
        }
    }
    mwp_on = 0;
    mwp_context = nullptr;
    RequestRender();
}

// Restores the pointer setting and the menu, then removes the collection. It does not check that a
// popup is on, so use ClosePopupIfOn where that is uncertain.
bool MWin::PopupCloseCollection()
{
    if (!m_desktop)
    {
        DebugError("MWin::PopupCloseCollection", "No desktop");
        return false;
    }
    if (mwp_save_mouse_over_collections == -1)
        DebugError(ENG_FUNC, "Internal Error (mwp_save_mouse_over_collections)");
    else
        m_settings.m_activate_collection_under_pointer = mwp_save_mouse_over_collections;
    mwp_save_mouse_over_collections = -1;
    if (mwp_menu_was_active == 1)
        EngMenuActivate();
    mwp_menu_was_active = -1;
    PopupRemoveCollection();
    return true;
}

bool MWin::ClosePopupIfOn()
{
    if (!IsPopupOn())
        return false;
    return PopupCloseCollection();
}

// Callback and context are copied first because closing clears the context. The callback runs
// after the popup is gone, so it can open another one.
void MWin::PopupButtonPressed(char result)
{
    MWinPopupDoneCB cb = mwp_done_cb;
    void *context = mwp_context;
    DebugNote("Popup answered: %d", (int)result);
    if (PopupCloseCollection() && cb)
        cb(this, result, context);
}

void MWin::PopupTick()
{
    if (mwp_close_time <= 0)
        return;
    // The popup was answered before its time ran out, so the timer is dropped and cannot close a
    // later popup.
    if (!IsPopupOn())
    {
        mwp_close_time = 0;
        return;
    }
    if (EngMainGetTimeNow() > mwp_close_time)
    {
        // Closing by time goes past PopupButtonPressed, so the done callback is not called.
        mwp_close_time = 0;
        if (ClosePopupIfOn())
            DebugNote("Popup closed by itself.");
        RequestRender();
    }
    else
        EngFrameChangesMarkAt(mwp_close_time);
}

// --- The forms ---

bool MWin::PopupLayoutWithMinWidth(float min_box_w, const char *title, const char *message, int first_kind,
                                   int cancel_kind, char no, float extra_w, float extra_h)
{
    if (!PopupCreateCollection())
        return false;
    const float saved_min = mwp_min_box_w;
    mwp_min_box_w = min_box_w;
    const bool laid_out = PopupSetupDefaultButtons(title, message, first_kind, cancel_kind, no, 0, extra_w, extra_h);
    mwp_min_box_w = saved_min;
    if (!laid_out)
        PopupRemoveCollection();
    return laid_out;
}

bool MWin::PopupBasic(const char *title, const char *message, int first_kind, int cancel_kind, char no,
                      MWinPopupDoneCB cb, void *context)
{
    if (!PopupCreateCollection())
        return false;
    if (!PopupSetupDefaultButtons(title, message, first_kind, cancel_kind, no, 0, 0, 0))
    {
        PopupRemoveCollection();
        return false;
    }
    return PopupCompleteSetup(cb, context);
}

bool MWin::PopupMessage(const char *title, const char *message, MWinPopupDoneCB cb, void *context)
{
    return PopupBasic(title, message, 1, 0, 0, cb, context);
}

bool MWin::PopupError(const char *title, const char *message, MWinPopupDoneCB cb, void *context)
{
    // Only a null title gets the standard word; an empty one stays empty and gives a popup without
    // a title bar.
    if (!title)
        title = EngLanguagesHaveLanguages() && EngLanguagesDoesTokenExist("Common_Error")
                    ? EngLanguagesGetText("Common_Error")
                    : "Error";
    // Tested before the error colour is set, since that flag would otherwise wait and colour the
    // next popup.
    if (IsPopupOn())
    {
        DebugError(ENG_FUNC, "Popup already on");
        return false;
    }
    PopupSetErrorColour();
    return PopupMessage(title, message, cb, context);
}

bool MWin::PopupOkCancel(const char *title, const char *message, MWinPopupDoneCB cb, void *context)
{
    return PopupBasic(title, message, 1, 1, 0, cb, context);
}

// The callback receives 1 for Yes and 0 for No.
bool MWin::PopupYesNo(const char *title, const char *message, MWinPopupDoneCB cb, void *context)
{
    return PopupBasic(title, message, 2, 2, 0, cb, context);
}

// The callback receives 1 for Yes, 2 for No and 0 for Cancel.
bool MWin::PopupYesNoCancel(const char *title, const char *message, MWinPopupDoneCB cb, void *context)
{
    return PopupBasic(title, message, 2, 1, 1, cb, context);
}

// Has no button and no callback, so it stays until code closes it, for example through
// PopupSetAutoCloseTime or ClosePopupIfOn.
bool MWin::PopupMessageNoButtons(const char *title, const char *message)
{
    return PopupBasic(title, message, 0, 0, 0, nullptr, nullptr);
}

void MWin::PopupDrawFrames(int count)
{
    for (int i = 0; i < count; i++)
        EngMiscRenderFrameNow(1, 1);
}

// Blocks until the message has been shown and removed, drawing its own frames meanwhile. A popup
// already on is closed without its callback being called.
bool MWin::PopupMessageForTime(const char *title, const char *message, double seconds, char fade)
{
    ClosePopupIfOn();
    if (!PopupMessageNoButtons(title, message))
        return false;
    // The two ramps of the fade take 0.2 seconds together, so a shorter message is shown without
    // one. A message of 1 second stays at full strength for 0.8.
    if (!fade || seconds <= 0.2)
    {
        PopupDrawFrames(2);
        EngMiscWaitSeconds(seconds);
    }
    else
    {
        const double ramp = 0.1;
        m_desktop->SetDim(0);
        PopupSetAlpha(0);
        for (int rising = 1; rising >= 0; rising--)
        {
            const double start = EngMainUpdateCurrentTime();
            // Progress is taken from the clock, so the ramp lasts 0.1 seconds at any frame rate.
            // Halfway, at 0.05, the alpha is 0.5 in both directions.
            for (double t = 0; t < ramp; t = EngMainUpdateCurrentTime() - start)
            {
                const float a = std::clamp(static_cast<float>(t / ramp), 0.0f, 1.0f);
                PopupSetAlpha(rising ? a : 1 - a);
                PopupDrawFrames(1);
            }
            if (rising)
            {
                // The ramp can end before a frame with full alpha was drawn, so one is drawn here
                // before the wait.
                PopupSetAlpha(1);
                PopupDrawFrames(1);
                EngMiscWaitSeconds(seconds - 0.2);
            }
        }
    }
    if (ClosePopupIfOn())
        DebugNote("Popup closed by itself.");
    RequestRender();
    return true;
}

bool MWin::PopupRenderWaitMessage(const char *title, const char *message)
{
    ClosePopupIfOn();
    if (!PopupMessageNoButtons(title, message))
        return false;
    // The popup is drawn and then closed with no further frame, so its image stays on screen while
    // the caller does its slow work, until something draws the next frame.
    PopupDrawFrames(2);
    ClosePopupIfOn();
    return true;
}

// The buffer supplies the first text and is registered as the field's variable, so it must hold a
// terminated string and stay valid until the popup closes. Two line heights are reserved for the
// field.
bool MWin::PopupGetText(const char *title, const char *message, char *buffer, int max_len, MWinPopupDoneCB cb,
                        void *context)
{
    if (!buffer)
    {
        DebugError(ENG_FUNC, "No text var.");
        return false;
    }
    if (max_len <= 0)
    {
        DebugError(ENG_FUNC, "No max len.");
        return false;
    }
    if (!PopupCreateCollection())
        return false;
    const float line = mwp_line_h;
    if (!PopupSetupDefaultButtons(title, message, 1, 1, 0, 0, 0, 2 * line))
    {
        PopupRemoveCollection();
        return false;
    }
    // With a line height of 30, the field starts at 50 below a message and at 20 without one, and
    // 10 higher in either case when there is no title.
    const float y = (message ? line + 20 : 20) - (title ? 0 : 10);
    MWinTextEdit *edit = MWinTextEdit::From(mwp_window->AddButton("TEXTEDIT", MWIN_BUTTON_TEXT_EDIT,
                                                                  mwp_button_texbut, buffer, -1, y,
                                                                  mwp_window->GetWidth() - 40, line));
    if (!edit)
    {
        DebugError(ENG_FUNC, "Could not create text edit");
        PopupRemoveCollection();
        return false;
    }
    mwp_text_edit = edit;
    PopupApplyButtonStyle(edit);
    edit->SetCallback(PopupTextEditCB, 0, 0, 0);
    edit->TextEditRegisterTextVariable(buffer, max_len);
    if (!PopupCompleteSetup(cb, context))
        return false;
    // Editing starts only once the popup is complete and turned on, so the user can type at once.
    edit->TextEditMoveCursorToButtonAndTurnOnEditing();
    return true;
}

void MWin::PopupSetTextInputType(int input_type, char masked, char auto_capitals)
{
    mwp_input_type = input_type;
    mwp_input_masked = masked;
    mwp_input_auto_capitals = auto_capitals;
}

// Ignores its arguments and reports failure, so the callback is not called; PopupGetText is the
// form that works here.
bool MWin::PopupGetText_Mobile(const char *, const char *, char *, int, MWinPopupDoneCB, void *)
{
    DebugError(ENG_FUNC, "Not mobile.");
    return false;
}

// The integer that *selection points to is registered with the panel and must stay valid while the
// popup is up. Cancel is always present, and a first kind of 0 leaves out OK. The context serves
// the entry texts, the selection callback and the done callback.
bool MWin::PopupPanel(const char *title, const char *message, int n, int per_page, float panel_w, float panel_h,
                      MWinPopupEntryTextCB entry_cb, int first_kind, int **selection, MWinPopupSelectCB sel_cb,
                      MWinPopupDoneCB cb, void *context)
{
    if (!selection || !*selection)
    {
        DebugError(ENG_FUNC, "No panel sel val");
        return false;
    }
    // Asks for 10 more than the panel in both directions, to leave room around it.
    if (!PopupLayoutWithMinWidth(panel_w + 10, title, message, first_kind, 1, 0, 0, panel_h + 10))
        return false;
    mwp_panel_sel_cb = sel_cb;
    // With a message the panel goes below it (the box has room for both), so that it does not
    // cover the message.
    const float panel_y = mwp_message ? mwp_message->GetAreaP()->y + mwp_message->GetAreaP()->height + 5 : 10;
    MWinPanel *panel = MWinPanel::From(
        mwp_window->AddButton("PANEL", MWIN_BUTTON_PANEL, mwp_button_texbut, "", -1, panel_y, panel_w, panel_h));
    if (!panel)
    {
        DebugError(ENG_FUNC, "Could not create panel");
        PopupRemoveCollection();
        return false;
    }
    mwp_panel = panel;
    PopupApplyButtonStyle(panel);
    panel->SetBackTexButToTexBut(MWIN_TEXBUT_DEFAULT);
    panel->SetContext(context);
    panel->SetCallback(PopupPanelCB, 0, 0, 0);
    panel->PanelSetStringsCallback(n, per_page, entry_cb, context);
    panel->PanelRegisterIntVariable(*selection, 0);
    return PopupCompleteSetup(cb, context);
}

// An activation counts as pressing OK and does nothing when the popup has no OK button. Other
// events pass the cursor's entry to the selection callback, or -1 if there is no panel.
void MWin::PopupPanelReport(int event)
{
    if (event == 1)
    {
        if (mwp_window && mwp_ok)
            mwp_window->SendButtonCallCallbackMessage(mwp_ok, 1);
        return;
    }
    MWinPanel *panel = MWinPanel::From(mwp_panel);
    const int entry = panel ? panel->PanelGetPos() : -1;
    if (mwp_panel_sel_cb)
        mwp_panel_sel_cb(this, entry, mwp_context);
}

// Works like PopupPanel, with a script control in the reserved space. The extra width of 20 is
// added to the minimum and also narrows the message, which at the standard limit wraps at 520
// instead of 540.
bool MWin::PopupScript(const char *title, const char *message, char *script, const char *texbut_id, float w,
                       float h, int first_kind, int cancel_kind, char no, MWinPopupDoneCB cb, void *context)
{
    if (!PopupLayoutWithMinWidth(w + 20, title, message, first_kind, cancel_kind, no, 20, h + 5))
        return false;
    const float y = mwp_message ? mwp_message->GetAreaP()->y + mwp_message->GetAreaP()->height + 5 : 10;
    MWinScriptButton *control = MWinScriptButton::Add(mwp_window, "SCRIPT", texbut_id, -1, y, w, h);
    if (!control)
    {
        DebugError(ENG_FUNC, "Could not create script");
        PopupRemoveCollection();
        return false;
    }
    mwp_script = control;
    PopupApplyButtonStyle(control);
    control->SetScriptText(script);
    return PopupCompleteSetup(cb, context);
}
