/*
 * Drives one toolkit window: geometry, title bar, scroll bars, input and drawing. The requested
 * area is turned into a client area on screen, and the title bar, scroll bars and title-bar
 * buttons are laid out relative to that client area, so a change of size or position rebuilds them
 * all. Input is offered in a fixed order, from a running drag through scroll bars and title-bar
 * buttons to the group's controls, and the highlight set by pointer moves decides which control
 * receives keys and releases. Handlers may destroy the window, so some paths look it up again by
 * id before touching members.
 */
#include "mwin/MWinWindow.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngFont.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinCollectionController.h"
#include "mwin/MWinFonts.h"
#include "mwin/MWinGroup.h"
#include "mwin/MWinLayoutLog.h"
#include "mwin/MWinTextEdit.h"

#include <string.h>

namespace
{
const int VK_TAB_KEY = 9;
const int VK_ENTER_KEY = 13;
const int VK_SHIFT_KEY = 16;
const int VK_ALT_KEY = 18;
const int VK_ESCAPE_KEY = 27;
// Bounds the Tab search. The walk wraps round from the last control to the first, so a window
// whose controls all refuse clicks would otherwise keep it going for ever.
const int TAB_WALK_LIMIT = 1000;
} // namespace

// --- Construction and destruction ---

MWinWindow::MWinWindow(MWin *mwin, const char *id, MWinCollection *collection, const _MWinWindowCreateInfo *info)
    : m_mwin(mwin)
{
    DebugExitIfFalse(mwin != nullptr, "MWinWindow::MWinWindow", "No mw");
    memset(m_scrollbars, 0, sizeof(m_scrollbars));
    memset(&m_info, 0, sizeof(m_info));
    m_id[0] = 0;
    // The group has to exist before SetArea runs further down, because placing the window
    // repositions the group's controls and may create title-bar buttons that take the group as
    // their parent.
    m_group = new MWinGroup(mwin, this);
    MWinCopyID(m_id, id);
    m_collection = collection;
    // A window without a collection counts as stretched. Scale compensation switched off in the
    // toolkit overrides both cases, and the client area then equals the requested area.
    m_stretched = collection ? collection->IsScaled() : 1;
    if (mwin && !mwin->IsScaleCompensationOn())
        m_stretched = 0;

    _MWinWindowCreateInfo record;
    if (!info)
    {
        DebugError("MWinWindow::MWinWindow", "No info passed in");
        memset(&record, 0, sizeof(record));
        record.x = record.y = 10;
        record.w = record.h = 50;
        EngSafeStrcpy(record.title_bar_texbut_id, MWIN_TEXBUT_DEFAULT, sizeof(record.title_bar_texbut_id));
        EngSafeStrcpy(record.background_texbut_id, MWIN_TEXBUT_DEFAULT, sizeof(record.background_texbut_id));
        EngSafeStrcpy(record.font_id, MWIN_FONT_DEFAULT, sizeof(record.font_id));
    }
    else
        record = *info;
    // Negative sizes become 100 before centring, which needs the final width and height. A size of
    // 0 passes here and is raised to 1 by SetArea.
    if (record.w < 0)
        record.w = 100;
    if (record.h < 0)
        record.h = 100;
    float sw = MWIN_SCREEN_W, sh = MWIN_SCREEN_H;
    GetVirtualSize(&sw, &sh, 0);
    // Centring uses the size of the current screen layout: with a layout 800 wide and a window 200
    // wide, x becomes (800 - 200) / 2 = 300.
    if (record.x == MWIN_WINDOW_CENTRE)
        record.x = (sw - record.w) / 2;
    if (record.y == MWIN_WINDOW_CENTRE)
        record.y = (sh - record.h) / 2;
    m_info = record;

    if (m_info.has_hide_button && !m_info.has_title_bar)
    {
        DebugError(ENG_FUNC, "Hide button but no title bar");
        m_info.has_hide_button = 0;
    }
    // Values other than 0 and 1 are rejected before the title-bar test below, so later code can
    // treat the field as a plain flag.
    if (m_info.has_extra_button != 0 && m_info.has_extra_button != 1)
    {
        DebugError(ENG_FUNC, "has_extra_button is %d - setting to 0.", m_info.has_extra_button);
        m_info.has_extra_button = 0;
        m_info.extra_button_text[0] = 0;
    }
    if (m_info.has_extra_button && !m_info.has_title_bar)
    {
        DebugError(ENG_FUNC, "Extra button but no title bar");
        m_info.has_extra_button = 0;
    }
    m_type = m_info.type;
    SetTitleLanguageToken(m_info.title_token);
    // An empty id means something different for the two pieces: the title bar takes the standard
    // piece, the background takes none. The choice has to be made here, because ResolveTexBut
    // reads an empty id as the standard piece for both.
    SetTitleBarTexBut(m_info.title_bar_texbut_id[0] ? m_info.title_bar_texbut_id : MWIN_TEXBUT_DEFAULT);
    SetBackgroundTexBut(m_info.background_texbut_id[0] ? m_info.background_texbut_id : MWIN_TEXBUT_NONE);
    // The id is already in the record, so it is not stored again; the font number alone is worked
    // out.
    SetTitleFont(m_info.font_id[0] ? m_info.font_id : MWIN_FONT_DEFAULT, 0);
    bool ok = false;
    m_hide_texbut = ResolveTexBut(m_info.hide_button_texbut_id, MWIN_STD_TEX_PUSH_BUTTON, &ok);
    m_extra_texbut = ResolveTexBut(m_info.extra_button_texbut_id, MWIN_STD_TEX_PUSH_BUTTON, &ok);
    m_title_colour = {0, 0, 0, 1};
    m_title_scale[0] = m_title_scale[1] = 1;
    m_title_align = MWIN_ALIGN_LEFT;
    m_colour_multiplier = {1, 1, 1, 1};
    m_colour_multiplier_on = 0;
    // Comes after the font, colours and title scale, since placing the window creates the
    // title-bar buttons, and these read all of them.
    SetArea(m_info.x, m_info.y, m_info.w, m_info.h);
    m_active = 0;
    m_shown = 1;
    m_created_ok = 1;
}

// The title-bar buttons go before the group because they were created with it as their parent. The
// collection pointer is kept until the controls are gone and the collection has been told to
// forget this window.
MWinWindow::~MWinWindow()
{
    DestroyGraphicsObjects();
    DeleteTitleButton(&m_hide_button);
    DeleteTitleButton(&m_extra_button);
    delete m_group;
    m_group = nullptr;
    if (m_collection)
        m_collection->ForgetWindow(this);
    m_escape_button = m_default_button = nullptr;
    m_collection = nullptr;
    m_controller = nullptr;
    m_created_ok = 0;
    m_mwin = nullptr;
}

// Drops the window's references to a control that is going away, so that Escape and Enter cannot
// reach a deleted button. The collection's escape window is cleared only when it is this window;
// another window's claim stays.
void MWinWindow::ForgetButton(MWinButton *button)
{
    if (m_escape_button == button)
    {
        m_escape_button = nullptr;
        if (m_collection && m_collection->GetEscapeWindow() == this)
            m_collection->SetEscapeWindow(nullptr);
    }
    if (m_default_button == button)
        m_default_button = nullptr;
}

// --- Areas ---

void MWinWindow::GetVirtualSize(float *w, float *h, char)
{
    if (!m_mwin)
    {
        DebugError(ENG_FUNC, "No mwin");
        if (w)
            *w = MWIN_SCREEN_W;
        if (h)
            *h = MWIN_SCREEN_H;
        return;
    }
    m_mwin->GetLayoutSize(m_mwin->GetScreenLayoutNum(), w, h);
}

// A window in a collection uses the scaled settings of that collection's layout; one without uses
// the toolkit's current layout and reports an error. The result is null when there is no toolkit,
// so callers test it before reading a measure.
_MWinLayoutSettings *MWinWindow::GetScreenLayout()
{
    if (!m_mwin)
    {
        DebugError(ENG_FUNC, "No mwin");
        return nullptr;
    }
    if (!m_collection)
    {
        DebugError(ENG_FUNC, "No parent");
        return m_mwin->GetScreenLayout();
    }
    return m_mwin->GetScaledLayoutSettings(m_collection->GetScreenLayout());
}

// Sizes below 1 become 1. The title bar lies above the client area, so y is pushed down until the
// bar fits on the screen: with a bar 30 high, y = 10 becomes 30. The client size is set before
// SetPosition because the title bar and scroll bars are built from it. Finally each control in the
// group is given its own area again, so that it recomputes what depends on the window's size.
void MWinWindow::SetArea(float x, float y, float w, float h)
{
    if (w < 1)
        w = 1;
    if (h < 1)
        h = 1;
    _MWinLayoutSettings *layout = GetScreenLayout();
    if (m_info.has_title_bar && layout && y < layout->title_bar_height)
        y = layout->title_bar_height;
    m_area.width = w;
    m_area.height = h;
    m_client_area.width = m_stretched ? w * eng_window_interface_scale_x : w;
    m_client_area.height = m_stretched ? h * eng_window_interface_scale_y : h;
    SetPosition(x, y);
    for (MWinButton *b = GetFirstButton(); b; b = b->GetNext())
        b->SetArea(b->GetAreaP()->x, b->GetAreaP()->y, b->GetAreaP()->width, b->GetAreaP()->height);
}

// A stretched window grows about its centre. At x = 100, width 200 and scale 1.5 the client area
// is 300 wide and starts at 100 + (200 - 300) / 2 = 50, so both areas are centred on 200. Unlike
// SetArea, this does not push y down to make room for the title bar.
void MWinWindow::SetPosition(float x, float y)
{
    m_area.x = x;
    m_area.y = y;
    if (m_stretched)
    {
        m_client_area.x = x + (m_area.width - m_area.width * eng_window_interface_scale_x) / 2;
        m_client_area.y = y + (m_area.height - m_area.height * eng_window_interface_scale_y) / 2;
    }
    else
    {
        m_client_area.x = x;
        m_client_area.y = y;
    }
    ButtonsPositionUpdated();
    BuildTitleBarAreas();
}

bool MWinWindow::GetArea(_Dimension *out)
{
    if (!out)
        return false;
    *out = m_area;
    return true;
}

void MWinWindow::ButtonsPositionUpdated()
{
    if (m_group)
        m_group->PositionUpdated();
}

// Lays out everything that hangs on the client size, in coordinates relative to the client area's
// corner, which is why the bar starts at a negative y. It ends by rebuilding the scroll bars.
void MWinWindow::BuildTitleBarAreas()
{
    _MWinLayoutSettings *layout = GetScreenLayout();
    if (m_info.has_title_bar && layout)
    {
        const float bar = layout->title_bar_height;
        MWinSetArea(&m_title_bar_area, 0, -bar, m_client_area.width, bar);
        m_title_text_area = m_title_bar_area;
        if (m_info.has_hide_button || m_info.has_extra_button)
        {
            // The text loses the room of one button on both sides even if only one button exists,
            // which keeps a centred title in the middle of the bar. With margin 5 and button width
            // 20, a bar 300 wide leaves 250 for the text, starting at 25.
            const float narrow = layout->title_button_margin + layout->title_button_width;
            m_title_text_area.x += narrow;
            m_title_text_area.width -= 2 * narrow;
        }
    }
    else
    {
        MWinSetArea(&m_title_bar_area, 0, 0, 0, 0);
        MWinSetArea(&m_title_text_area, 0, 0, 0, 0);
    }
    MWinSetArea(&m_inner_area, 0, 0, m_client_area.width, m_client_area.height);
    if (m_info.has_title_bar)
        UpdateHideAndExtraButtons(0, 0, 0);
    BuildScrollbarGeometry();
}

void MWinWindow::SetClipButtonsToWindow(char on)
{
    m_clip_to_window = on;
    ButtonsPositionUpdated();
}

// --- Scrolling ---

void MWinWindow::SetVirtualSize(float w, float h)
{
    if (!m_mwin || w < 0 || h < 0 || (w == 0 && h == 0))
    {
        m_has_virtual = 0;
        m_virtual_w = m_virtual_h = 0;
    }
    else
    {
        m_has_virtual = 1;
        m_virtual_w = w;
        m_virtual_h = h;
    }
    BuildTitleBarAreas();
}

// Rebuilds both bars from nothing, so a move, a resize or a new virtual size puts the scroll
// position back to 0 and ends a thumb drag. Tracks and thumbs are relative to the client area's
// corner.
void MWinWindow::BuildScrollbarGeometry()
{
    memset(m_scrollbars, 0, sizeof(m_scrollbars));
    m_content_offset[0] = m_content_offset[1] = 0;
    _MWinLayoutSettings *layout = GetScreenLayout();
    if (!m_has_virtual || !layout)
    {
        ButtonsPositionUpdated();
        return;
    }
    const float cw = m_client_area.width, ch = m_client_area.height;
    if (m_virtual_w > 0)
    {
        _MWinWindowScrollbar &s = m_scrollbars[0];
        // The thumb takes the visible share of the whole content. With a client width of 200 and a
        // virtual width of 300 the share is 200 / 500 = 0.4, the thumb is 80 long and 120 of the
        // track is left for it to travel.
        s.share = (m_virtual_w + cw) == 0 ? 1 : cw / (m_virtual_w + cw);
        MWinSetArea(&s.track, 0, ch - layout->win_hscroll_height, cw, layout->win_hscroll_height);
        const float len = s.share * cw;
        MWinSetArea(&s.thumb, 0, s.track.y + (s.track.height - layout->win_hscroll_thumb_height) / 2, len,
                    layout->win_hscroll_thumb_height);
        s.free_length = cw - len;
    }
    if (m_virtual_h > 0)
    {
        _MWinWindowScrollbar &s = m_scrollbars[1];
        s.share = (m_virtual_h + ch) == 0 ? 1 : ch / (m_virtual_h + ch);
        MWinSetArea(&s.track, cw - layout->win_vscroll_width, 0, layout->win_vscroll_width, ch);
        const float len = s.share * ch;
        MWinSetArea(&s.thumb, s.track.x + (s.track.width - layout->win_vscroll_thumb_width) / 2, 0,
                    layout->win_vscroll_thumb_width, len);
        s.free_length = ch - len;
    }
    ButtonsPositionUpdated();
}

void MWinWindow::SetScrollPosition(int axis, float position)
{
    if (axis < 0 || axis > 1)
        return;
    m_scrollbars[axis].position = position;
    ApplyScrollPosition(axis);
}

// Brings the thumb, the content offset and the controls into line with the position, after
// limiting it to 0 up to the virtual length. Callers can therefore set an unchecked position and
// leave the limits to this method. With 120 of free track and a virtual length of 300, position
// 150 puts the thumb 60 along the track and the content offset at -150.
void MWinWindow::ApplyScrollPosition(int axis)
{
    _MWinWindowScrollbar &s = m_scrollbars[axis];
    const float virtual_len = axis == 0 ? m_virtual_w : m_virtual_h;
    if (s.position < 0)
        s.position = 0;
    if (s.position > virtual_len)
        s.position = virtual_len;
    if (virtual_len > 0)
    {
        if (axis == 0)
            s.thumb.x = s.track.x + s.free_length * s.position / virtual_len;
        else
            s.thumb.y = s.track.y + s.free_length * s.position / virtual_len;
    }
    m_content_offset[axis] = -s.position;
    m_content_offset[1 - axis] = 0;
    ButtonsPositionUpdated();
    // The title-bar buttons are placed with the content offset taken into account, so they need
    // new areas after each scroll.
    if (m_info.has_title_bar)
        UpdateHideAndExtraButtons(0, 0, 0);
    if (m_hide_button)
        DebugNoteThrottled(&m_scroll_note_time, 1.0, "UEP> %f %f %f %f", m_hide_button->GetAreaP()->y,
                           m_hide_button->GetScreenAreaP()->y, m_content_offset[0], m_content_offset[1]);
}

// Handles both halves of a click on the scroll bars and returns true when a bar used the event. A
// press on the thumb starts a drag, while a press elsewhere on the track only notes a direction;
// the page is turned on release. The release is taken wherever the pointer is by then.
bool MWinWindow::HandleScrollPress(char pressed)
{
    if (!m_has_virtual)
        return false;
    const float px = m_mwin->GetMouseX() - m_client_area.x;
    const float py = m_mwin->GetMouseY() - m_client_area.y;
    bool used = false;
    for (int axis = 0; axis < 2; axis++)
    {
        _MWinWindowScrollbar &s = m_scrollbars[axis];
        const float virtual_len = axis == 0 ? m_virtual_w : m_virtual_h;
        if (virtual_len <= 0)
            continue;
        const float p = axis == 0 ? px : py;
        if (pressed)
        {
            const bool on_track = px >= s.track.x && px < s.track.x + s.track.width && py >= s.track.y &&
                                  py < s.track.y + s.track.height;
            if (!on_track)
                continue;
            const float thumb_start = axis == 0 ? s.thumb.x : s.thumb.y;
            const float thumb_len = axis == 0 ? s.thumb.width : s.thumb.height;
            if (p >= thumb_start && p < thumb_start + thumb_len)
            {
                // The position and pointer at the press are kept, because DragThumb works from
                // this starting point and not from the previous move.
                s.dragging = 1;
                s.drag_start_position = s.position;
                s.drag_start_pointer = axis == 0 ? m_mwin->GetMouseX() : m_mwin->GetMouseY();
            }
            else
                s.page_step = p < thumb_start ? -1 : 1;
            used = true;
        }
        else
        {
            if (s.dragging)
            {
                s.dragging = 0;
                used = true;
            }
            else if (s.page_step)
            {
                // A page is one client length. With a client height of 200, a virtual height of
                // 300 and position 150, a click below the thumb asks for 350, and
                // ApplyScrollPosition limits it to 300.
                s.position += s.page_step * (axis == 0 ? m_client_area.width : m_client_area.height);
                s.page_step = 0;
                ApplyScrollPosition(axis);
                used = true;
            }
        }
    }
    return used;
}

// Converts pointer travel since the press into scroll distance, so rounding does not build up over
// many moves and the thumb catches up with a pointer that overshot the end. With a virtual length
// of 300 and 120 of free track, moving 12 scrolls 30. One axis is handled per call.
bool MWinWindow::DragThumb()
{
    if (!m_has_virtual)
    {
        m_scrollbars[0].dragging = m_scrollbars[1].dragging = 0;
        return false;
    }
    for (int axis = 0; axis < 2; axis++)
    {
        _MWinWindowScrollbar &s = m_scrollbars[axis];
        // Without free track the thumb cannot move, and the division below would be by zero.
        if (!s.dragging || s.free_length <= 0)
            continue;
        const float pointer = axis == 0 ? m_mwin->GetMouseX() : m_mwin->GetMouseY();
        const float virtual_len = axis == 0 ? m_virtual_w : m_virtual_h;
        s.position = s.drag_start_position + (pointer - s.drag_start_pointer) * virtual_len / s.free_length;
        ApplyScrollPosition(axis);
        return true;
    }
    return false;
}

// --- Title and look ---

void MWinWindow::SetTitle(const char *title)
{
    EngSafeStrcpy(m_info.title, title ? title : "", sizeof(m_info.title));
    m_info.title_token[0] = 0;
    m_title_token_num = -1;
}

void MWinWindow::SetTitleLanguageToken(const char *token)
{
    if (!token || !token[0])
    {
        m_info.title_token[0] = 0;
        m_title_token_num = -1;
        return;
    }
    char copy[64];
    // The constructor and UpdateLanguageTexts pass the record's own token field, so the text goes
    // through a local copy; otherwise source and destination of the second copy would be the same
    // buffer.
    EngSafeStrcpy(copy, token, sizeof(copy));
    EngSafeStrcpy(m_info.title_token, copy, sizeof(m_info.title_token));
    int subs = 0;
    // Without loaded languages the number stays -1 and Render falls back to the plain title, but
    // the token is kept so that UpdateLanguageTexts can look it up later.
    m_title_token_num = EngLanguagesHaveLanguages() ? EngLanguagesGetTokenNumAndNumSubTextsForToken(copy, &subs) : -1;
}

// Null and the default id give the default font number. The id is stored only on request, and the
// title-bar buttons read the stored id when they are created, so existing buttons keep their font
// until they are recreated.
void MWinWindow::SetTitleFont(const char *id, char keep_id)
{
    if (!id || strcmp(id, MWIN_FONT_DEFAULT) == 0)
        m_title_font_num = MWIN_FONT_NUM_DEFAULT;
    else if (strcmp(id, MWIN_FONT_NONE) == 0)
        m_title_font_num = MWIN_FONT_NUM_NONE;
    else
        m_title_font_num = m_mwin && m_mwin->GetFonts() ? m_mwin->GetFonts()->GetFontNumFromID(id) : -2;
    if (keep_id && id)
        EngSafeStrcpy(m_info.font_id, id, sizeof(m_info.font_id));
}

void MWinWindow::SetTitleTextColour(float r, float g, float b, float a)
{
    m_title_colour = {r, g, b, a};
}

void MWinWindow::SetTitleTextColour(const _ColourRGBA *colour)
{
    if (colour)
        m_title_colour = *colour;
}

void MWinWindow::SetTitleTextScale(float x, float y)
{
    m_title_scale[0] = x;
    m_title_scale[1] = y;
}

void MWinWindow::SetColourMultiplier(float r, float g, float b, float a)
{
    m_colour_multiplier = {r, g, b, a};
    m_colour_multiplier_on = 1;
    if (m_mwin)
        m_mwin->RequestRender();
}

void MWinWindow::SetAlpha(float a)
{
    // Alpha 1 on a window without a multiplier changes nothing and leaves the multiplier off. Once
    // on, it stays on, so fading back to 1 still updates the stored alpha.
    if (m_colour_multiplier_on || a != 1.0f)
    {
        m_colour_multiplier_on = 1;
        m_colour_multiplier.a = a;
        if (m_mwin)
            m_mwin->RequestRender();
    }
}

_ColourRGBA MWinWindow::GetColourMultiplier()
{
    if (m_colour_multiplier_on)
        return m_colour_multiplier;
    return {1, 1, 1, 1};
}

// The texture-button number for "MWIN_TEXBUT_DEFAULT" (the standard number), "MWIN_TEXBUT_NONE"
// (-1) or a registered id; ok is false for an unknown id.
int MWinWindow::ResolveTexBut(const char *id, int standard, bool *ok)
{
    *ok = true;
    MWinTextures *textures = m_mwin ? m_mwin->GetTextures() : nullptr;
    // Here -1 can be a valid answer, for instance when no piece is wanted or no standard piece is
    // assigned. Callers must look at ok, not at the number, to tell an unknown id.
    if (MWinIsEmptyID(id) || strcmp(id, MWIN_TEXBUT_DEFAULT) == 0)
        return textures && standard >= 0 ? textures->GetStandardTexButNum(standard) : -1;
    if (strcmp(id, MWIN_TEXBUT_NONE) == 0)
        return -1;
    const int num = textures ? textures->GetTextureButtonNum(id) : -1;
    if (num < 0)
        *ok = false;
    return num;
}

// Stores the texture button of one of the window's slots and its id in the record; the title-bar
// button given gets it too. False (nothing changed) for an unknown id.
bool MWinWindow::SetTexButSlot(const char *id, int standard, int *num, char *record_id, MWinButton *button)
{
    bool ok;
    // Resolved before anything is written, so a failed call leaves the number, the record and the
    // button as they were. The record matters as well as the number: a title-bar button that is
    // recreated takes its piece from there.
    const int resolved = ResolveTexBut(id, standard, &ok);
    if (!ok)
        return false;
    *num = resolved;
    EngSafeStrcpy(record_id, id, MWIN_ID_SIZE);
    if (button)
        button->SetBackTexButToTexBut(MWinIsEmptyID(id) ? MWIN_TEXBUT_DEFAULT : id);
    return true;
}

bool MWinWindow::SetTitleBarTexBut(const char *id)
{
    return SetTexButSlot(id, MWIN_STD_TEX_WIN_TITLE, &m_title_bar_texbut, m_info.title_bar_texbut_id, nullptr);
}

bool MWinWindow::SetBackgroundTexBut(const char *id)
{
    return SetTexButSlot(id, MWIN_STD_TEX_WIN_BACK, &m_background_texbut, m_info.background_texbut_id, nullptr);
}

bool MWinWindow::SetHideButtonTexBut(const char *id)
{
    return SetTexButSlot(id, MWIN_STD_TEX_PUSH_BUTTON, &m_hide_texbut, m_info.hide_button_texbut_id, m_hide_button);
}

bool MWinWindow::SetExtraButtonTexBut(const char *id)
{
    return SetTexButSlot(id, MWIN_STD_TEX_PUSH_BUTTON, &m_extra_texbut, m_info.extra_button_texbut_id,
                         m_extra_button);
}

// --- Title-bar buttons ---

MWinButton *MWinWindow::CreateTitleButton(const char *id, const char *texbut_id, const char *font, const char *token,
                                          const char *text)
{
    // Title-bar buttons live outside the group's list: the window owns them. Without an id of
    // their own they take the standard push-button piece.
    const char *tex = texbut_id;
    if (MWinIsEmptyID(tex) || strcmp(tex, MWIN_TEXBUT_DEFAULT) == 0)
    {
        // The button is given an id and not a number, so the standard piece is looked up by its
        // id. With no piece assigned to that purpose the button has no background.
        const char *standard = m_mwin && m_mwin->GetTextures()
                                   ? m_mwin->GetTextures()->GetStandardTexButID(MWIN_STD_TEX_PUSH_BUTTON)
                                   : nullptr;
        tex = MWinIsEmptyID(standard) ? MWIN_TEXBUT_NONE : standard;
    }
    // The 2 by 2 size is only a placeholder; UpdateHideAndExtraButtons sets the real area straight
    // after creation.
    MWinButton *b = new MWinButton(m_mwin, id, m_group, MWIN_BUTTON_PLAIN, tex, nullptr, 0, 0, 2, 2);
    if (!b)
        return nullptr;
    b->SetFont(font);
    // A language token takes precedence over plain text.
    if (token[0])
        b->SetLanguageToken(token);
    else
        b->SetText(text);
    return b;
}

void MWinWindow::DeleteTitleButton(MWinButton **button)
{
    if (!*button)
        return;
    // The member is cleared before the delete, so code reached from the button's destructor cannot
    // find the dying button through the window.
    MWinButton *b = *button;
    *button = nullptr;
    delete b;
}

// Brings both title-bar buttons into line with the record: buttons switched off are deleted,
// missing ones created, and the rest placed and coloured again. It can be called at every layout,
// scroll or frame, since an existing button is reused unless its recreate flag is set.
void MWinWindow::UpdateHideAndExtraButtons(char recreate_hide, char recreate_extra, char)
{
    if (!m_info.has_hide_button)
        DeleteTitleButton(&m_hide_button);
    if (!m_info.has_extra_button)
        DeleteTitleButton(&m_extra_button);
    if (!m_info.has_hide_button && !m_info.has_extra_button)
        return;
    _MWinLayoutSettings *layout = GetScreenLayout();
    if (!layout)
        return;
    const float bw = layout->title_button_width, bh = layout->title_button_height;
    const float margin = layout->title_button_margin;
    // Centres the button in the bar, which lies above the client area. With a bar 30 high, a
    // button 20 high and no offset, y is -(30 + 20) / 2 = -25; the button spans -25 to -5, with
    // its middle at -15 like the bar's.
    const float y = layout->title_button_y_offset - (layout->title_bar_height + bh) / 2;
    float hide_x = margin, extra_x = m_area.width - margin - bw;
    if (layout->title_buttons_swapped == 1)
    {
        const float t = hide_x;
        hide_x = extra_x;
        extra_x = t;
    }
    const char *font = m_info.font_id[0] ? m_info.font_id : MWIN_FONT_DEFAULT;
    if (m_info.has_hide_button)
    {
        if (recreate_hide)
            DeleteTitleButton(&m_hide_button);
        if (!m_hide_button)
        {
            m_hide_button = CreateTitleButton("STD_HIDE", m_info.hide_button_texbut_id, font, m_info.hide_button_token,
                                              m_info.hide_button_text);
            if (!m_hide_button)
                DebugError(ENG_FUNC, "Could not create hide button");
        }
        if (m_hide_button)
        {
            // Subtracting the vertical content offset cancels the scroll, so the button stays on
            // the title bar. At scroll position 150 the offset is -150, and 150 is added to y.
            m_hide_button->SetArea(hide_x, y - m_content_offset[1], bw, bh);
            m_hide_button->SetTextColour(&m_title_colour);
            m_hide_button->SetTextScale(m_title_scale[0] * 0.8f, m_title_scale[1] * 0.8f);
        }
    }
    if (m_info.has_extra_button)
    {
        if (recreate_extra)
            DeleteTitleButton(&m_extra_button);
        if (!m_extra_button)
        {
            m_extra_button = CreateTitleButton("STD_EXTRA", m_info.extra_button_texbut_id, font,
                                               m_info.extra_button_token, m_info.extra_button_text);
            if (!m_extra_button)
                DebugError(ENG_FUNC, "Could not create extra button");
        }
        if (m_extra_button)
        {
            float factor = 1.0f;
            if (m_extra_smaller == 1)
                factor = 0.8f;
            else if (m_extra_smaller == 2)
                factor = 0.6f;
            if (m_extra_smaller == 0)
                m_extra_button->SetArea(extra_x, y - m_content_offset[1], bw, bh);
            else
            {
                // A smaller button keeps its vertical centre and is set in from the right by one
                // more margin. For a 20 by 20 button at x 175, y -25 with margin 5, level 2 gives
                // 12 by 12 at x = 175 + 20 - 12 - 5 = 178 and y = -25 + 10 - 6 = -21, still
                // centred on -15.
                const float sw = bw * factor, sh = bh * factor;
                const float x = extra_x + bw - sw - margin;
                const float cy = y + bh / 2 - sh / 2;
                m_extra_button->SetArea(x, cy - m_content_offset[1], sw, sh);
            }
            const float text_factor = m_extra_smaller ? 0.8f * factor : 0.8f;
            // The title colour is applied only in multiplier mode 0; in other modes the button
            // keeps the text colour it has.
            if (m_extra_button->GetMultiplierMode() == 0)
                m_extra_button->SetTextColour(&m_title_colour);
            m_extra_button->SetTextScale(m_title_scale[0] * text_factor, m_title_scale[1] * text_factor);
        }
    }
}

// Level 0 is full size, 1 is 0.8 and 2 is 0.6 of it; other values are refused. The button is
// deleted and created anew, so a pointer to the old one must not be kept across this call.
void MWinWindow::MakeExtraButtonSmaller(char level)
{
    if (level < 0 || level > 2)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    m_extra_smaller = level;
    UpdateHideAndExtraButtons(0, 1, 0);
}

// --- Controls ---

MWinButton *MWinWindow::AddButton(const char *id, _MWinButtonType type, const char *texbut_id, const char *text,
                                  float x, float y, float w, float h)
{
    if (!m_group)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return nullptr;
    }
    return m_group->AddButton(id, type, texbut_id, text, x, y, w, h);
}

MWinButton *MWinWindow::AddButton(const char *id, _MWinButtonType type, const char *texbut_id, const char *text,
                                  float x, float y, float w, float h, MWinButtonCB callback, int int1, int int2)
{
    if (!m_group)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return nullptr;
    }
    return m_group->AddButton(id, type, texbut_id, text, x, y, w, h, callback, int1, int2);
}

// Removal goes through the button's own group, which need not be this window's. A button without a
// group is left alone.
bool MWinWindow::RemoveButton(MWinButton *button)
{
    if (!button || !button->GetGroup())
        return false;
    return button->GetGroup()->RemoveButton(button);
}

void MWinWindow::RemoveAllButtons()
{
    if (m_group)
        m_group->RemoveAllButtons();
}

MWinButton *MWinWindow::GetFirstButton()
{
    if (!m_group)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return nullptr;
    }
    return m_group->GetFirst();
}

MWinButton *MWinWindow::GetLastButton()
{
    if (!m_group)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return nullptr;
    }
    return m_group->GetLast();
}

// Finds the highlighted control, searching from the last, the same order in which presses and
// moves are tested. It gives null for a hidden window and also when a control or its links in the
// list fail the checks. The title-bar buttons are outside the list and are not found here.
MWinButton *MWinWindow::GetActiveButton()
{
    if (!m_shown || !m_group)
        return nullptr;
    if (!m_group->IsValid())
    {
        DebugError(ENG_FUNC, "Group not created ok.");
        return nullptr;
    }
    if (m_group->GetWindow() != this)
    {
        DebugError(ENG_FUNC, "Group pointers not ok.");
        return nullptr;
    }
    for (MWinButton *b = m_group->GetLast(); b; b = b->GetPrev())
    {
        if (!b->IsAlive())
        {
            DebugError(ENG_FUNC, "Button not created ok.");
            return nullptr;
        }
        if (b->GetPrev() && b->GetPrev()->GetNext() != b)
        {
            DebugError(ENG_FUNC, "Button pointers not ok.");
            return nullptr;
        }
        if (b->IsHighlighted())
            return b;
    }
    return nullptr;
}

MWinButton *MWinWindow::GetButtonFromID(const char *id, char report)
{
    if (MWinIsEmptyID(id))
    {
        if (report)
            DebugError(ENG_FUNC, "No Button ID");
        return nullptr;
    }
    // The title-bar buttons are tested separately because they are not in the group's list. They
    // also win over a control in the group that has the same id.
    if (m_hide_button && MWinCompareID(m_hide_button->GetID(), id))
        return m_hide_button;
    if (m_extra_button && MWinCompareID(m_extra_button->GetID(), id))
        return m_extra_button;
    for (MWinButton *b = GetFirstButton(); b; b = b->GetNext())
        if (MWinCompareID(b->GetID(), id))
            return b;
    if (report)
        DebugError(ENG_FUNC, "Button <%s> not found in window <%s>", id, m_id);
    return nullptr;
}

namespace
{
// The bounding box of the areas added so far. The edges are not set until the first Add, so any
// must be tested before they are read.
struct Box
{
    float left, top, right, bottom;
    bool any = false;
    void Add(const _Dimension *a)
    {
        if (!any)
        {
            left = a->x;
            top = a->y;
            right = a->x + a->width;
            bottom = a->y + a->height;
            any = true;
            return;
        }
        left = a->x < left ? a->x : left;
        top = a->y < top ? a->y : top;
        right = a->x + a->width > right ? a->x + a->width : right;
        bottom = a->y + a->height > bottom ? a->y + a->height : bottom;
    }
};

void MoveBy(MWinButton *b, float dx, float dy)
{
    const _Dimension *a = b->GetAreaP();
    b->SetPosAndSize(a->x + dx, a->y + dy, a->width, a->height);
}
} // namespace

// Moves the shown controls together, so their distances to each other stay the same. In a window
// 200 wide, controls spanning 10 to 90 have their middle at 50 and all move right by 50. Hidden
// controls neither count nor move.
void MWinWindow::CenterAllButtons(char horizontally, char vertically)
{
    Box box;
    for (MWinButton *b = GetFirstButton(); b; b = b->GetNext())
        if (b->IsShown())
            box.Add(b->GetAreaP());
    if (!box.any)
        return;
    const float dx = horizontally ? m_area.width / 2 - (box.left + box.right) / 2 : 0;
    const float dy = vertically ? m_area.height / 2 - (box.top + box.bottom) / 2 : 0;
    for (MWinButton *b = GetFirstButton(); b; b = b->GetNext())
        if (b->IsShown())
            MoveBy(b, dx, dy);
}

void MWinWindow::CenterGroupOfButtons(MWinButton **list, int count, char horizontally, char vertically)
{
    if (!list || count <= 0)
        return;
    Box box;
    for (int i = 0; i < count; i++)
        if (list[i] && list[i]->IsShown())
            box.Add(list[i]->GetAreaP());
    if (!box.any)
        return;
    float centre_y = m_area.height / 2;
    _MWinLayoutSettings *layout = GetScreenLayout();
    // The vertical middle is that of the window with its title bar. With a height of 200 and a bar
    // of 30 the whole runs from -30 to 200, so its middle is 85 and not 100.
    if (m_info.has_title_bar && layout)
        centre_y -= layout->title_bar_height / 2;
    const float dx = horizontally ? m_area.width / 2 - (box.left + box.right) / 2 : 0;
    const float dy = vertically ? centre_y - (box.top + box.bottom) / 2 : 0;
    for (int i = 0; i < count; i++)
        if (list[i] && list[i]->IsShown())
            MoveBy(list[i], dx, dy);
}

// Evens out the gaps between the shown controls of the list, taken in list order, while the first
// and last keep their places. Controls 10 wide at x 0, 20 and 60 have gaps of 10 and 30; the
// average is 20, so the second moves to 30 and the third stays at 60. Overlaps count as negative
// gaps.
void MWinWindow::SpaceGroupOfButtons(MWinButton **list, int count, char horizontally, char vertically)
{
    if (!list || count <= 0)
        return;
    MWinButton **shown =
        static_cast<MWinButton **>(EngMalloc(static_cast<unsigned>(count) * sizeof(MWinButton *), ENG_FUNC, 1));
    if (!shown)
        return;
    int n = 0;
    for (int i = 0; i < count; i++)
        if (list[i] && list[i]->IsShown() && list[i]->GetWindow())
            shown[n++] = list[i];
    // Two controls have a single gap, which is its own average, so there is nothing to even out
    // below three.
    if (n >= 3)
    {
        for (int axis = 0; axis < 2; axis++)
        {
            if ((axis == 0 && !horizontally) || (axis == 1 && !vertically))
                continue;
            float gaps = 0;
            for (int i = 1; i < n; i++)
            {
                const _Dimension *a = shown[i - 1]->GetAreaP(), *b = shown[i]->GetAreaP();
                gaps += axis == 0 ? b->x - (a->x + a->width) : b->y - (a->y + a->height);
            }
            const float gap = gaps / (n - 1);
            // Each control is placed from the one before it, which has already been moved; the
            // loop must run from front to back, after all gaps have been summed.
            for (int i = 1; i < n; i++)
            {
                const _Dimension *a = shown[i - 1]->GetAreaP(), *b = shown[i]->GetAreaP();
                if (axis == 0)
                    shown[i]->SetPosAndSize(a->x + a->width + gap, b->y, b->width, b->height);
                else
                    shown[i]->SetPosAndSize(b->x, a->y + a->height + gap, b->width, b->height);
            }
        }
    }
    EngFree(shown, 0, ENG_FUNC);
}

// --- Keys, controller and callbacks ---

void MWinWindow::SetEscapeButton(MWinButton *button)
{
    m_escape_button = button;
    if (m_collection)
        m_collection->SetEscapeWindow(this);
}

// The callback is asked on a press of button 0 that no control and no window drag has taken, and
// its answer becomes the result of HandleButtonPressed.
void MWinWindow::SetBackgroundPressedCB(MWinWindowBackgroundCB fn, void *context)
{
    m_background_pressed_cb = fn;
    m_background_pressed_context = context;
}

void MWinWindow::SetController(MWinCollectionController *controller)
{
    m_controller = controller;
    m_controller_on = 1;
}

MWinCollectionController *MWinWindow::GetController(char required)
{
    MWinCollectionController *c = m_controller_on ? m_controller : nullptr;
    if (required && !c)
        DebugExitError(ENG_FUNC, "%s", "");
    return c;
}

bool MWinWindow::SendButtonCallCallbackMessage(MWinButton *button, char report)
{
    if (!button || button->GetWindow() != this || !m_collection)
    {
        DebugError(ENG_FUNC, "Invalid button");
        return false;
    }
    if (!button->IsShown())
    {
        if (report)
            DebugError(ENG_FUNC, "Button [%s] is not shown.", button->GetID());
        return false;
    }
    if (!button->IsEnabled())
        return false;
    // The press is queued under the ids of collection, window and button and is not carried out
    // here, so the caller can go on using the window after this call.
    return m_mwin->AddMessageToQueue(m_collection->GetID(), m_id, button->GetID(), MWIN_MESSAGE_PRESS_BUTTON);
}

// --- State and input ---

void MWinWindow::Activate()
{
    m_active = 1;
    if (m_collection)
        m_collection->NoteActivated(this);
    // Brings the highlight to whatever is under the pointer at once, without waiting for the next
    // move.
    HandleMouseMove();
}

void MWinWindow::Hide()
{
    Deactivate();
    m_shown = 0;
    if (m_collection)
        m_collection->WindowsChanged();
}

// The client area is extended upwards by the title bar, so the bar belongs to the window: a client
// area at y 30 with height 100 and a bar of 30 is tested as y 0 with height 130.
bool MWinWindow::HoldsPointer()
{
    if (!m_mwin)
        return false;
    _Dimension area = m_client_area;
    if (m_info.has_title_bar)
    {
        _MWinLayoutSettings *layout = GetScreenLayout();
        const float bar = layout ? layout->title_bar_height : 0;
        area.y -= bar;
        area.height += bar;
    }
    return m_mwin->IsMouseInArea(&area, nullptr);
}

void MWinWindow::LoseAllHighlights()
{
    for (MWinButton *b = GetFirstButton(); b; b = b->GetNext())
        if (b->IsHighlighted())
            b->LoseHighlight();
}

// Offers a mouse event in order to a running window drag, the scroll bars, the title-bar buttons,
// the control that holds the highlight or the input, the controls from last to first, and at the
// end to window dragging and the background callback. The first taker ends the walk.
bool MWinWindow::HandleButtonPressed(char button, char pressed, char c, char d)
{
    if (!m_mwin)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    if (!m_shown)
        return false;
    // A window drag swallows all button events; only the release of button 0 ends it.
    if (m_dragging)
    {
        if (button == 0 && !pressed)
            m_dragging = 0;
        return true;
    }
    if (button == 0 && d == 0 && HandleScrollPress(pressed))
        return true;
    MWinButton *title_buttons[2] = {m_hide_button, m_extra_button};
    for (MWinButton *tb : title_buttons)
    {
        if (!tb || !tb->IsShown() || !m_mwin->IsMouseInArea(tb->GetScreenAreaP(), nullptr))
            continue;
        // A title-bar button acts on release, and only if it is still highlighted. Its press is
        // swallowed as well, so it does not reach a control beneath or start a window drag. The
        // controller may close the window in the callback, so no member is read afterwards.
        if (button == 0 && !pressed && tb->IsHighlighted() && tb->IsEnabled())
        {
            MWinCollectionController *controller = GetController(0);
            if (controller)
            {
                _MWinButtonCallbackInfo info;
                tb->FillCallbackInfo(&info);
                controller->ButtonsCallback(tb, &info);
            }
        }
        return true;
    }
    // The window or its id may go while a control handles the event.
    char collection_id[MWIN_ID_SIZE] = "", window_id[MWIN_ID_SIZE] = "";
    MWinCopyID(window_id, m_id);
    if (m_collection)
        MWinCopyID(collection_id, m_collection->GetID());
    MWin *mwin = m_mwin;
    // A release goes to the highlighted control without testing the pointer's place, so a control
    // that follows the pointer beyond its own area can still finish what its press began.
    if (!pressed)
    {
        MWinButton *focused = GetActiveButton();
        if (focused)
            return focused->HandleMouseButton(static_cast<char>(button != 0), 0, c);
    }
    MWinButton *focused = GetActiveButton();
    if (focused && focused->HoldsInput())
    {
        // A press outside a field being edited ends its edit (its text is written and reported)
        // and then goes to what lies under the pointer, so that one click on OK both takes the
        // typed text and presses OK. The report may change the screen, so the window is looked
        // up again; the end of the edit re-reads the system pointer, so the press's own place is
        // put back and the highlight brought to it (it stays on the field while editing).
        MWinTextEdit *edit = MWinTextEdit::From(focused);
        // Only a press of button 0 outside a text field being edited goes on to the code below; in
        // the other cases the control holding the input gets the event itself.
        if (button != 0 || !edit || !edit->TextEditIsEditing() ||
            m_mwin->IsMouseInArea(edit->GetScreenAreaP(), nullptr))
            return focused->HandleMouseButton(static_cast<char>(button != 0), pressed, c);
        const float press_x = mwin->GetScreenMouseX(), press_y = mwin->GetScreenMouseY();
        edit->TextEditTurnOffEditing(0);
        if (mwin->GetWindowFromIDs(collection_id, window_id, 0) != this)
            return true;
        mwin->SetScreenMousePosition(press_x, press_y);
        HandleMouseMove();
    }
    // The last control is tested first, and the previous one is read before anything is called.
    // The window is looked up again through the local toolkit pointer and the copied ids, which
    // remain usable if the window has gone.
    for (MWinButton *b = GetLastButton(); b;)
    {
        MWinButton *prev = b->GetPrev();
        if (b->IsShown() && m_mwin->IsMouseInArea(b->GetScreenAreaP(), nullptr))
        {
            const bool used = b->HandleMouseButton(static_cast<char>(button != 0), pressed, c);
            (void)mwin;
            return used;
        }
        if (mwin->GetWindowFromIDs(collection_id, window_id, 0) != this)
            return false;
        b = prev;
    }
    if (button == 0 && pressed)
    {
        // Mode 2 drags from any free spot of the window, mode 1 only from the title bar. The bar's
        // area is relative to the client area, so the client position is passed as an offset; this
        // relies on x and y lying next to each other in the area type.
        if (m_info.drag_mode == 2 ||
            (m_info.drag_mode == 1 && m_info.has_title_bar &&
             m_mwin->IsMouseInArea(&m_title_bar_area, &m_client_area.x)))
        {
            m_dragging = 1;
            m_drag_start_pointer[0] = m_mwin->GetMouseX();
            m_drag_start_pointer[1] = m_mwin->GetMouseY();
            m_drag_start_position[0] = m_client_area.x;
            m_drag_start_position[1] = m_client_area.y;
            return true;
        }
        if (m_background_pressed_cb)
            return m_background_pressed_cb(this, m_background_pressed_context);
    }
    return false;
}

bool MWinWindow::HandleMouseMove()
{
    if (!m_mwin)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    if (!m_shown)
        return false;
    if (m_dragging)
    {
        float sw = MWIN_SCREEN_W, sh = MWIN_SCREEN_H;
        GetVirtualSize(&sw, &sh, 0);
        float x = m_drag_start_position[0] + (m_mwin->GetMouseX() - m_drag_start_pointer[0]);
        float y = m_drag_start_position[1] + (m_mwin->GetMouseY() - m_drag_start_pointer[1]);
        // The right and bottom limits come before the left and top ones, so a window too large for
        // the screen ends at 0. The last test then rejects it and it does not move: on a screen
        // 800 wide, a window 900 wide goes to -100, then 0, and 0 + 900 is still beyond 800.
        if (x + m_client_area.width > sw)
            x = sw - m_client_area.width;
        if (y + m_client_area.height > sh)
            y = sh - m_client_area.height;
        if (x < 0)
            x = 0;
        if (y < 0)
            y = 0;
        _MWinLayoutSettings *layout = GetScreenLayout();
        if (m_info.has_title_bar && layout && y < layout->title_bar_height)
            y = layout->title_bar_height;
        if (x >= 0 && y >= 0 && x + m_client_area.width <= sw && y + m_client_area.height <= sh)
        {
            m_client_area.x = x;
            m_client_area.y = y;
            m_area.x = x;
            m_area.y = y;
            ButtonsPositionUpdated();
            BuildTitleBarAreas();
        }
        return true;
    }
    MWinButton *focused = GetActiveButton();
    // A control that holds the input receives all moves, even outside its area, and the highlight
    // stays with it until it lets go.
    if (focused && focused->HoldsInput())
    {
        focused->HandleMouseMove();
        return true;
    }
    MWinButton *title_buttons[2] = {m_hide_button, m_extra_button};
    for (MWinButton *tb : title_buttons)
    {
        if (!tb || !tb->IsShown() || !tb->IsEnabled())
            continue;
        if (m_mwin->IsMouseInArea(tb->GetScreenAreaP(), nullptr))
            tb->SetHighlight();
        else
            tb->LoseHighlight();
    }
    bool newly = false;
    MWinButton *under = nullptr;
    // Only the first hit from the end gets the highlight, so of overlapping controls the later one
    // wins. Controls without the highlight also lose a pending press, so a button pressed and then
    // left does not act when the pointer comes back.
    for (MWinButton *b = GetLastButton(); b; b = b->GetPrev())
    {
        if (!under && b->IsShown() && m_mwin->IsMouseInArea(b->GetScreenAreaP(), nullptr))
        {
            under = b;
            if (!b->IsHighlighted())
            {
                b->SetHighlight();
                newly = true;
            }
        }
        else if (b->IsHighlighted())
            b->LoseHighlight();
        if (!b->IsHighlighted())
            b->ClearPressed();
    }
    // The move that brings a new highlight is not passed on to the control; the next one is.
    if (newly)
        return false;
    focused = GetActiveButton();
    if (focused)
    {
        focused->HandleMouseMove();
        return true;
    }
    return false;
}

bool MWinWindow::PressKeyButton(MWinButton *button, int key)
{
    if (!button || !button->IsShown() || !button->IsEnabled())
        return false;
    MWinButton *focused = GetActiveButton();
    // While a text is being edited or a list is open, the key is refused here, so the editing
    // control can use Enter or Escape itself.
    if (m_mwin->AnyTextEditActive() || (focused && focused->ListIsOpen()))
        return false;
    // Clears the key's held state, so that code polling the key table does not act on the same
    // press again. The mask keeps the index within 0 to 255.
    EngKeyStates[key & 255] = 0;
    SendButtonCallCallbackMessage(button, 1);
    return true;
}

// Moves the highlight to the next or previous clickable control, starting after the highlighted
// one, or at the end of the list when there is none. It wraps round: with A, B and C clickable and
// C highlighted, Tab finds A and Shift+Tab finds B.
bool MWinWindow::TabWalk(char backward)
{
    MWinButton *first = GetFirstButton(), *last = GetLastButton();
    if (!first)
        return false;
    MWinButton *focused = GetActiveButton();
    MWinButton *start = focused;
    MWinButton *at = start;
    MWinButton *found = nullptr;
    for (int step = 0; step < TAB_WALK_LIMIT; step++)
    {
        if (!at)
            at = backward ? last : first;
        else
        {
            at = backward ? at->GetPrev() : at->GetNext();
            if (!at)
                at = backward ? last : first;
        }
        if (at->IsClickable())
        {
            found = at;
            break;
        }
    }
    if (!found)
    {
        DebugError(ENG_FUNC, backward ? "Coult not get prev button" : "Could not get next button");
        return false;
    }
    // Tab leaves a field being edited: its edit ends (its text is written and reported). The
    // report may change the screen, so the window and the found control are looked up again.
    if (focused && focused->IsTextEditEditing())
    {
        char collection_id[MWIN_ID_SIZE] = "", window_id[MWIN_ID_SIZE] = "", found_id[MWIN_ID_SIZE] = "";
        MWin *mwin = m_mwin;
        if (m_collection)
            MWinCopyID(collection_id, m_collection->GetID());
        MWinCopyID(window_id, m_id);
        MWinCopyID(found_id, found->GetID());
        if (MWinTextEdit *edit = MWinTextEdit::From(focused))
            edit->TextEditTurnOffEditing(0);
        // The key counts as used even when the window or the control has gone, so it is not
        // offered elsewhere after its edit was ended.
        if (mwin->GetWindowFromIDs(collection_id, window_id, 0) != this)
            return true;
        found = GetButtonFromID(found_id, 0);
        if (!found)
            return true;
    }
    const _Dimension *a = found->GetScreenAreaP();
    // The system pointer is moved to the middle of the control because the highlight follows the
    // pointer; left where it was, the next pointer update would take the highlight back.
    if (eng_main_window)
        eng_main_window->SetCursorPosition(a->x + a->width / 2, a->y + a->height / 2);
    // The highlight follows at once, so that a second Tab before the pointer update walks on.
    m_mwin->SetScreenMousePosition(a->x + a->width / 2, a->y + a->height / 2);
    HandleMouseMove();
    return true;
}

// Escape tries the escape button and then the hide button, Enter the default button. If these are
// absent, hidden, disabled or refused because of an edit, the key goes on to the highlighted
// control and last to the window's key callback. Tab is handled entirely by the walk, and nothing
// is handled while Alt is held.
bool MWinWindow::HandleKeyDown(int key)
{
    if (!m_shown || EngKeyStates[VK_ALT_KEY] >= 2)
        return false;
    if (key == VK_ESCAPE_KEY)
    {
        if (PressKeyButton(m_escape_button, key))
            return true;
        if (PressKeyButton(m_hide_button, key))
            return true;
    }
    if (key == VK_ENTER_KEY && PressKeyButton(m_default_button, key))
        return true;
    if (key == VK_TAB_KEY)
        return TabWalk(EngKeyStates[VK_SHIFT_KEY] != 0);
    MWin *mwin = m_mwin;
    for (MWinButton *b = GetLastButton(); b; b = b->GetPrev())
    {
        if (b->GetMWin() != mwin || !mwin->IsOn())
            return false;
        if (b->IsHighlighted() && b->HandleKeyDown(key))
            return true;
    }
    return m_key_callback ? m_key_callback(key, this) != 0 : false;
}

bool MWinWindow::HandleDoubleClick(int button)
{
    if (!m_shown)
        return false;
    for (MWinButton *b = GetLastButton(); b; b = b->GetPrev())
        if (b->IsHighlighted())
            return b->HandleDoubleClick(static_cast<char>(button != 0));
    return false;
}

// The highlighted control may use the wheel first. Otherwise the window scrolls vertically by 2%
// of the virtual height per line, positive lines going up: with a virtual height of 300, 3 lines
// move the position by -18. A thumb drag blocks this, since it computes the position from its own
// start.
bool MWinWindow::HandleMouseWheel(int lines)
{
    if (!m_shown)
        return false;
    MWinButton *focused = GetActiveButton();
    if (focused && focused->HandleWheel(lines))
        return true;
    if (m_has_virtual && m_virtual_h > 0 && !m_scrollbars[1].dragging)
    {
        m_scrollbars[1].position += -m_virtual_h * lines * 0.02f;
        ApplyScrollPosition(1);
        return true;
    }
    return false;
}

// Gives a key event to the first highlighted control, searched from the last; the walk stops when
// a control belongs to another toolkit or the toolkit went off.
template <typename F> bool MWinWindow::WalkToHighlighted(F handle)
{
    if (!m_shown)
        return false;
    MWin *mwin = m_mwin;
    for (MWinButton *b = GetLastButton(); b; b = b->GetPrev())
    {
        if (b->GetMWin() != mwin || !mwin->IsOn())
            return false;
        if (b->IsHighlighted())
            return handle(b);
    }
    return false;
}

bool MWinWindow::HandleKeyDownChar(int character)
{
    return WalkToHighlighted([character](MWinButton *b) { return b->HandleKeyChar(character) != 0; });
}

bool MWinWindow::HandleKeyUp(int key)
{
    return WalkToHighlighted([key](MWinButton *b) { return b->HandleKeyUp(key) != 0; });
}

bool MWinWindow::ActiveButtonHoldsInput()
{
    MWinButton *b = GetActiveButton();
    return b && b->HoldsInput();
}

// --- Frame ---

bool MWinWindow::Tick()
{
    if (!m_shown)
        return false;
    bool changed = false;
    // The loop does not stop at the first change, so each enabled control gets its tick, whether
    // shown or not.
    for (MWinButton *b = GetFirstButton(); b; b = b->GetNext())
        if (b->IsEnabled() && b->Tick())
            changed = true;
    return changed;
}

// Draws from back to front: title bar with text and buttons, background, scroll bars, then the
// group's controls. A window that is hidden or cannot draw yet answers true, so it does not count
// as a failure. An active window uses the highlighted state of its pieces.
bool MWinWindow::Render()
{
    if (!m_created_ok || !m_collection || !m_mwin || !m_mwin->GetTextures() || !m_shown)
        return true;
    MWinTextures *textures = m_mwin->GetTextures();
    const int state = m_active ? 1 : 0;
    const _ColourRGBA *multiplier = m_colour_multiplier_on ? &m_colour_multiplier : nullptr;
    _MWinLayoutSettings *layout = GetScreenLayout();
    MWinLayoutLog *layout_log = m_mwin->GetLayoutLog();
    if (layout_log)
        layout_log->SetDrawing(this, nullptr);
    if (m_info.has_title_bar)
    {
        textures->RenderTextureButtonInAreaOffset(m_title_bar_texbut, state, &m_title_bar_area, &m_client_area.x,
                                                  multiplier);
        const char *title = m_title_token_num >= 0 ? EngLanguagesGetString(m_title_token_num, 0) : m_info.title;
        EngFont *font = m_mwin->GetFontFromNum(m_title_font_num);
        if (title && title[0] && m_title_font_num != MWIN_FONT_NUM_NONE && font && layout)
        {
            float sx = m_title_scale[0], sy = m_title_scale[1];
            // The layout's font scale is applied only when both factors are above 0; otherwise the
            // title scale is used without it.
            if (layout->font_scale_x > 0 && layout->font_scale_y > 0)
            {
                sx *= layout->font_scale_x;
                sy *= layout->font_scale_y;
            }
            if (m_stretched)
            {
                sx *= eng_window_interface_scale_x;
                sy *= eng_window_interface_scale_y;
            }
            font->SetScale(sx, sy);
            // The multiplier works on a copy, so the stored title colour is not darkened further
            // with each frame.
            _ColourRGBA c = m_title_colour;
            if (multiplier)
            {
                c.r *= multiplier->r;
                c.g *= multiplier->g;
                c.b *= multiplier->b;
                c.a *= multiplier->a;
            }
            font->SetColour(c.r, c.g, c.b, c.a);
            // The setters for title colour and title scale only store their values; this call
            // carries them to the buttons before they are drawn.
            UpdateHideAndExtraButtons(0, 0, 0);
            m_mwin->DrawTextInArea(m_title_font_num, m_title_align, layout->title_text_margin, m_title_text_area.x,
                                   m_title_text_area.y, m_title_text_area.width, m_title_text_area.height,
                                   &m_client_area.x, title, 0, 1, 1);
        }
        if (m_hide_button && m_hide_button->IsShown())
        {
            if (layout_log)
                layout_log->SetDrawing(this, m_hide_button);
            m_hide_button->Render();
        }
        if (m_extra_button && m_extra_button->IsShown())
        {
            if (layout_log)
                layout_log->SetDrawing(this, m_extra_button);
            m_extra_button->Render();
        }
    }
    if (m_background_texbut >= 0 && layout)
    {
        // The background leaves the vertical bar's strip free, or the horizontal bar's strip when
        // the window scrolls only sideways.
        _Dimension back = m_client_area;
        if (m_has_virtual && m_virtual_h > 0)
            back.width -= layout->win_vscroll_width;
        else if (m_has_virtual && m_virtual_w > 0)
            back.height -= layout->win_hscroll_height;
        textures->RenderTextureButtonInArea(m_background_texbut, state, &back, multiplier);
    }
    if (m_has_virtual)
    {
        if (m_virtual_w > 0)
        {
            // Each track is drawn before its thumb, which lies on top of it.
            textures->RenderTextureButtonInAreaOffset(textures->GetStandardTexButNum(MWIN_STD_TEX_SCROLL_BACK), state,
                                                      &m_scrollbars[0].track, &m_client_area.x, multiplier);
            textures->RenderTextureButtonInAreaOffset(textures->GetStandardTexButNum(MWIN_STD_TEX_SCROLL_BUTTON),
                                                      state, &m_scrollbars[0].thumb, &m_client_area.x, multiplier);
        }
        if (m_virtual_h > 0)
        {
            textures->RenderTextureButtonInAreaOffset(textures->GetStandardTexButNum(MWIN_STD_TEX_VSCROLL_BACK),
                                                      state, &m_scrollbars[1].track, &m_client_area.x, multiplier);
            textures->RenderTextureButtonInAreaOffset(textures->GetStandardTexButNum(MWIN_STD_TEX_VSCROLL_BUTTON),
                                                      state, &m_scrollbars[1].thumb, &m_client_area.x, multiplier);
        }
    }
    return m_group ? m_group->Render() : true;
}

bool MWinWindow::CreateGraphicsObjects()
{
    bool ok = m_group ? m_group->CreateGraphicsObjects() : true;
    if (m_hide_button)
        m_hide_button->CreateGraphicsObjects();
    if (m_extra_button)
        m_extra_button->CreateGraphicsObjects();
    return ok;
}

void MWinWindow::DestroyGraphicsObjects()
{
    if (m_group)
        m_group->DestroyGraphicsObjects();
    if (m_hide_button)
        m_hide_button->DestroyGraphicsObjects();
    if (m_extra_button)
        m_extra_button->DestroyGraphicsObjects();
}

void MWinWindow::UpdateLanguageTexts()
{
    // Looks the stored token up again, as its number may differ after a change of language. A
    // window with a plain title has an empty token, so its number stays -1 and the text is kept.
    SetTitleLanguageToken(m_info.title_token);
    if (m_hide_button)
        m_hide_button->UpdateLanguageText();
    if (m_extra_button)
        m_extra_button->UpdateLanguageText();
    if (m_group)
        m_group->UpdateLanguageTexts();
}
