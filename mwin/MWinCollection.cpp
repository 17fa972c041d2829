/*
 * Owns the windows of one screen, draws them in layers and routes mouse and key input to the one
 * that should get it. Nearly all work runs over Head(), the list of the current layout. Activity
 * is a flag in each window, while m_modal_shown is a cached answer that WindowsChanged works out
 * again and that drawing and input rely on. That makes WindowsChanged necessary after a window is
 * added, removed, shown or hidden. Pointer movement may change the active window, presses go to it
 * or choose another, and keys fall back on GetKeyWindow when none is active.
 */
#include "mwin/MWinCollection.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngDeviceLights.h"
#include "engine/graphics/EngTexture.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinGroup.h"

#include <string.h>

namespace
{
const int VK_ESCAPE_KEY = 27;
}

MWinCollection::MWinCollection(MWin *mwin, const char *id, MWinDesktop *desktop) : m_mwin(mwin), m_desktop(desktop)
{
    DebugExitIfFalse(mwin != nullptr, "MWinCollection::MWinCollection", "Internal Error (MWinCollection)");
    m_bg_texture_file[0] = 0;
    m_id[0] = 0;
    MWinCopyID(m_id, id);
    m_bg_texture = new EngTexture("MWinCollection background");
}

// Empties the lists of all layouts, unlike RemoveAllWindows, which clears the current one. Each
// window is unlinked before it is deleted, so the list never holds a dead pointer.
MWinCollection::~MWinCollection()
{
    for (int layout = 0; layout < MWIN_NUM_LAYOUTS; layout++)
    {
        while (m_windows[layout])
        {
            MWinWindow *last = m_windows[layout];
            while (last->m_next)
                last = last->m_next;
            if (last->m_prev)
                last->m_prev->m_next = nullptr;
            else
                m_windows[layout] = nullptr;
            delete last;
        }
    }
    delete m_bg_texture;
}

bool MWinCollection::LayoutOk()
{
    const int layout = GetScreenLayout();
    if (layout < 0 || layout >= MWIN_NUM_LAYOUTS)
    {
        DebugError(ENG_FUNC, "Invalid screen layout %d", layout);
        return false;
    }
    return true;
}

// A layout set on the collection wins over the one of the MWin. An out-of-range number becomes 0,
// which keeps the index used by Head() valid.
int MWinCollection::GetScreenLayout()
{
    int layout = m_layout_set ? m_screen_layout : m_mwin->GetScreenLayoutNum();
    return (layout < 0 || layout >= MWIN_NUM_LAYOUTS) ? 0 : layout;
}

// --- State ---

void MWinCollection::Activate()
{
    if (m_screen_layout < 0 || m_screen_layout >= MWIN_NUM_LAYOUTS)
    {
        DebugError(ENG_FUNC, "Invalid screen layout %d", m_screen_layout);
        m_screen_layout = 0;
    }
    // A collection made without a desktop has no siblings to switch off.
    if (m_desktop)
        m_desktop->DeactivateAllBut(this);
    m_active = 1;
}

void MWinCollection::Deactivate()
{
    if (m_screen_layout < 0 || m_screen_layout >= MWIN_NUM_LAYOUTS)
    {
        DebugError(ENG_FUNC, "Invalid screen layout %d", m_screen_layout);
        m_screen_layout = 0;
    }
    // The windows must lose their active flags too, because the window walks look at those and not
    // at m_active of the collection.
    for (MWinWindow *w = Head(); w; w = w->m_next)
        w->Deactivate();
    m_active = 0;
}

void MWinCollection::SetScreenLayout(int layout)
{
    // The old layout is deactivated before the number changes, since Deactivate walks Head(); done
    // afterwards it would reach the new layout's windows and leave the old ones active.
    const bool was_active = m_active;
    if (was_active)
        Deactivate();
    m_screen_layout = layout;
    m_layout_set = 1;
    if (was_active)
        Activate();
}

void MWinCollection::SetScaled(char scaled)
{
    m_scaled = scaled;
    // The stretch flag goes to the windows of all layouts, and is 0 whenever scale compensation is
    // off.
    for (int layout = 0; layout < MWIN_NUM_LAYOUTS; layout++)
        for (MWinWindow *w = m_windows[layout]; w; w = w->m_next)
            w->SetStretched(m_mwin->IsScaleCompensationOn() ? scaled : 0);
    // Passing each window its own area makes SetArea run again under the new flag, for the current
    // layout only.
    for (MWinWindow *w = Head(); w; w = w->m_next)
        w->SetArea(w->m_area.x, w->m_area.y, w->m_area.width, w->m_area.height);
}

// Limits presses to the client area of the first window in the list. With no window the limit is
// lifted and the result is false.
bool MWinCollection::SetAreaFromFirstWindow()
{
    MWinWindow *w = Head();
    if (!w)
    {
        m_area_limited = 0;
        return false;
    }
    m_area = w->m_client_area;
    m_area_limited = 1;
    return true;
}

void MWinCollection::SetArea(const _Dimension *area, char limited)
{
    // A null area keeps the stored rectangle, so the limit can be switched on or off by itself.
    if (area)
        m_area = *area;
    m_area_limited = limited;
}

void MWinCollection::SetBgTextureFile(const char *file, char opt1, char opt2)
{
    EngSafeStrcpy(m_bg_texture_file, file, sizeof(m_bg_texture_file));
    m_bg_opt1 = opt1;
    m_bg_opt2 = opt2;
}

// Having no file name counts as success without a background. A failed load clears the name, so
// the next call no longer tries that file and returns true.
bool MWinCollection::CreateBgTexture()
{
    m_bg_texture->Unload();
    if (!m_bg_texture_file[0])
        return true;
    if (!m_bg_texture->LoadFromFileUsingExt(m_bg_texture_file, m_bg_opt1, m_bg_opt2,
                                            static_cast<_EngTextureFileExt>(m_mwin->GetTextureFileKind()), 0))
    {
        DebugError(ENG_FUNC, "Could not load bg texture file <%s>", m_bg_texture_file);
        m_bg_texture_file[0] = 0;
        return false;
    }
    m_bg_texture->PositionRatioed(0, 0, MWIN_SCREEN_W, MWIN_SCREEN_H);
    return true;
}

bool MWinCollection::CreateGraphicsObjects()
{
    bool ok = CreateBgTexture();
    // A failure doesn't end the loop; the remaining windows still get their objects and the result
    // only tells that something failed.
    for (MWinWindow *w = Head(); w; w = w->m_next)
        if (!w->CreateGraphicsObjects())
            ok = false;
    return ok;
}

void MWinCollection::DestroyGraphicsObjects()
{
    m_bg_texture->Unload();
    for (MWinWindow *w = Head(); w; w = w->m_next)
        w->DestroyGraphicsObjects();
}

// --- Windows ---

MWinWindow *MWinCollection::AddWindow(const char *id, const _MWinWindowCreateInfo *info)
{
    if (!LayoutOk())
        return nullptr;
    // A duplicate id is reported but the window is still added. Lookups return the first match, so
    // the older window is the one found by that id.
    if (GetWindowFromID(id, 0))
        DebugError(ENG_FUNC, "Window with id [%s] already exists.", id);
    MWinWindow *w = new MWinWindow(m_mwin, id, this, info);
    if (!w)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return nullptr;
    }
    WindowsChanged();
    for (MWinWindow *o = Head(); o; o = o->m_next)
        o->Deactivate();
    MWinWindow **head = &m_windows[GetScreenLayout()];
    if (!*head)
        *head = w;
    else
    {
        MWinWindow *last = *head;
        while (last->m_next)
            last = last->m_next;
        last->m_next = w;
        w->m_prev = last;
    }
    // The new window goes in inactive, so WindowsChanged doesn't take it for the one active before
    // the change. That call comes after linking, so a modal newcomer that is shown is counted in
    // m_modal_shown. Activating comes last, after WindowsChanged has made its own choice.
    w->Deactivate();
    WindowsChanged();
    w->Activate();
    return w;
}

// Has to run before a window is deleted: the Escape window is dereferenced on a key press, so a
// leftover pointer would be followed into freed memory.
void MWinCollection::ForgetWindow(MWinWindow *window)
{
    if (m_escape_window == window)
        m_escape_window = nullptr;
    if (m_key_window == window)
        m_key_window = nullptr;
}

// Deletes the current layout's windows from last to first, then lets WindowsChanged recompute the
// modal state for the empty list.
void MWinCollection::RemoveAllWindows()
{
    if (!LayoutOk())
        return;
    MWinWindow **head = &m_windows[GetScreenLayout()];
    while (*head)
    {
        MWinWindow *last = *head;
        while (last->m_next)
            last = last->m_next;
        if (last->m_prev)
            last->m_prev->m_next = nullptr;
        else
            *head = nullptr;
        ForgetWindow(last);
        delete last;
    }
    WindowsChanged();
}

void MWinCollection::WindowsChanged()
{
    if (!LayoutOk())
        return;
    // Taken before the updates below, so that a modal window which was active and has just been
    // hidden can still be recognised at the end.
    MWinWindow *was_active = GetActiveWindow();
    const bool was_active_modal = was_active && was_active->IsModal();
    m_modal_shown = 0;
    for (MWinWindow *w = Head(); w; w = w->m_next)
    {
        w->UpdateHideAndExtraButtons(1, 1, 0);
        if (w->m_shown && w->IsModal())
            m_modal_shown = 1;
    }
    if (m_modal_shown)
    {
        bool deactivated = false;
        for (MWinWindow *w = Head(); w; w = w->m_next)
            if (w->m_active && !w->IsModal() && w->m_shown)
            {
                w->Deactivate();
                deactivated = true;
            }
        // Moves activity to a modal window only if a plain one just lost it or nobody has it; an
        // already active modal window keeps it. The first suitable one in the list is taken.
        if (deactivated || !GetActiveWindow())
            for (MWinWindow *w = Head(); w; w = w->m_next)
                if (w->m_shown && w->IsModal() && !w->m_active)
                {
                    w->Activate();
                    break;
                }
        return;
    }
    // With no modal window shown, a new active window is sought if there is none or if the last
    // one was modal. After a dialog closes, this hands activity back to the window under the
    // pointer.
    if (!GetActiveWindow())
        ReactivateWindow();
    else if (was_active_modal)
        ReactivateWindow();
}

MWinWindow *MWinCollection::GetWindowFromID(const char *id, char report)
{
    if (MWinIsEmptyID(id))
    {
        if (report)
            DebugError(ENG_FUNC, "No Window ID");
        return nullptr;
    }
    for (MWinWindow *w = Head(); w; w = w->m_next)
        if (MWinCompareID(w->m_id, id))
            return w;
    if (report)
        DebugError(ENG_FUNC, "Window <%s> not found in collection <%s>", id, m_id);
    return nullptr;
}

MWinButton *MWinCollection::GetButtonFromIDs(const char *window_id, const char *button_id, char report)
{
    MWinWindow *w = GetWindowFromID(window_id, report);
    return w ? w->GetButtonFromID(button_id, report) : nullptr;
}

int MWinCollection::GetNumWindows()
{
    int n = 0;
    for (MWinWindow *w = Head(); w; w = w->m_next)
        n++;
    return n;
}

// Counts from 0 in list order; a negative or too large n is reported and gives null.
MWinWindow *MWinCollection::GetNthWindow(int n)
{
    int i = 0;
    for (MWinWindow *w = Head(); w; w = w->m_next, i++)
        if (i == n)
            return w;
    DebugError(ENG_FUNC, "No %d'th window found.", n);
    return nullptr;
}

MWinWindow *MWinCollection::GetFirstWindow()
{
    return Head();
}

MWinWindow *MWinCollection::GetActiveWindow()
{
    for (MWinWindow *w = Head(); w; w = w->m_next)
        if (w->m_active)
            return w;
    return nullptr;
}

MWinWindow *MWinCollection::GetKeyWindow()
{
    if (MWinWindow *active = GetActiveWindow())
        return active;
    MWinWindow *only = nullptr;
    int shown = 0;
    bool last_listed = false;
    for (MWinWindow *w = Head(); w; w = w->m_next)
    {
        if (!w->m_shown)
            continue;
        if (m_modal_shown && w->IsModal())
            return w;
        // The remembered window counts only if this walk meets it among the shown windows, so one
        // that is hidden or belongs to another layout is never returned.
        if (w == m_key_window)
            last_listed = true;
        only = w;
        shown++;
    }
    if (m_modal_shown)
        return nullptr;
    if (last_listed)
        return m_key_window;
    // With two windows shown and none remembered there is no fair pick, so the result is null.
    return shown == 1 ? only : nullptr;
}

void MWinCollection::UpdateLanguageTexts()
{
    for (MWinWindow *w = Head(); w; w = w->m_next)
        w->UpdateLanguageTexts();
}

// --- Drawing and tick ---

void MWinCollection::RenderWindows(bool modal, bool active)
{
    for (MWinWindow *w = Head(); w; w = w->m_next)
    {
        if (w->IsModal() != modal || (w->m_active != 0) != active)
            continue;
        // Only inactive windows are tested for being shown here; active ones go straight to their
        // own Render.
        if (!active && !w->m_shown)
            continue;
        w->Render();
    }
}

bool MWinCollection::Render()
{
    if (!eng_current_device || !eng_current_device->IsCreated() || !Head())
        return false;
    if (m_bg_texture->IsOk())
        m_bg_texture->Draw();
    // Later drawing covers earlier, so the active window lands above its inactive neighbours, and
    // the modal layer above both. The dimming sits between the layers and therefore darkens only
    // what lies under the modal windows.
    RenderWindows(false, false);
    RenderWindows(false, true);
    if (m_modal_shown)
    {
        if (m_dim_under_modal)
            EngDimRender(0.5f);
        RenderWindows(true, false);
        RenderWindows(true, true);
        // Puts the dimming back to 0 so it doesn't carry over into later drawing.
        EngDimRender(0);
    }
    return true;
}

bool MWinCollection::Tick()
{
    bool changed = false;
    // Inactive windows don't tick. The loop goes on after a change, so one active window can't
    // hold back another.
    for (MWinWindow *w = Head(); w; w = w->m_next)
        if (w->m_active && w->Tick())
            changed = true;
    return changed;
}

// --- Input ---

void MWinCollection::ClearPressedAndHighlights(MWinWindow *window)
{
    if (!window)
        return;
    for (MWinButton *b = window->GetFirstButton(); b; b = b->GetNext())
    {
        b->ClearPressed();
        if (b->IsHighlighted())
            b->LoseHighlight();
    }
}

bool MWinCollection::HandleMouseMove()
{
    if (!m_input_on)
        return false;
    MWinWindow *active = GetActiveWindow();
    // A thumb being dragged keeps the pointer even when it leaves the window, so this comes before
    // any change of active window.
    if (active && active->DragThumb())
        return true;
    // Activity follows the pointer only if the setting asks for it, and not while the active
    // window is being dragged or its button holds the input.
    if (m_mwin->GetSettingsP()->m_activate_window_under_pointer &&
        (!active || (!active->m_dragging && !active->ActiveButtonHoldsInput())))
    {
        MWinWindow *under = nullptr;
        // The last match wins, in line with drawing, where later windows of a layer cover earlier
        // ones. While a modal window is shown only modal ones qualify.
        for (MWinWindow *w = Head(); w; w = w->m_next)
            if (w->m_shown && w->HoldsPointer() && (!m_modal_shown || w->IsModal()))
                under = w;
        // With the pointer outside all windows under is null and nothing stays active; keys then
        // go by GetKeyWindow.
        for (MWinWindow *w = Head(); w; w = w->m_next)
            if (w != under && w->m_active)
                w->Deactivate();
        if (under && !under->m_active)
            under->Activate();
    }
    MWinWindow *now = GetActiveWindow();
    // The window that lost activity gets no more moves from here, so its pressed and highlighted
    // buttons are reset now or they would stay lit.
    if (now != active && active)
        ClearPressedAndHighlights(active);
    if (m_modal_shown)
    {
        if (now && now->IsModal())
            return now->HandleMouseMove();
        // A plain window can't keep activity under a modal one, so the first modal window in the
        // list takes over and receives this move.
        if (now)
            now->Deactivate();
        for (MWinWindow *w = Head(); w; w = w->m_next)
            if (w->IsModal())
            {
                w->Activate();
                return w->HandleMouseMove();
            }
        return false;
    }
    return now ? now->HandleMouseMove() : false;
}

// Runs a pointer move with the follow-the-pointer setting forced on, so the window under the
// pointer becomes active whatever the setting says. The settings belong to the MWin, not to this
// collection, so the saved value must be restored before returning.
void MWinCollection::ReactivateWindow()
{
    _MWinSettings *settings = const_cast<_MWinSettings *>(m_mwin->GetSettingsP());
    const char saved = settings->m_activate_window_under_pointer;
    settings->m_activate_window_under_pointer = 1;
    HandleMouseMove();
    settings->m_activate_window_under_pointer = saved;
    // A sole window becomes active even with the pointer elsewhere, or with input off, when
    // HandleMouseMove returns at once.
    if (!GetActiveWindow() && GetNumWindows() == 1)
        Head()->Activate();
}

bool MWinCollection::HandleButtonPressed(int button, char pressed, char c)
{
    if (!m_input_on || !Head())
        return false;
    if (m_area_limited && !m_mwin->IsMouseInArea(&m_area, nullptr))
        return false;
    MWinWindow *active = GetActiveWindow();
    if (active)
    {
        // Presses and releases over the active window go to it, unless a modal window is shown and
        // this one isn't modal.
        if (active->HoldsPointer() && (!m_modal_shown || active->IsModal()))
            return active->HandleButtonPressed(static_cast<char>(button), pressed, c, 0);
        // Any button event outside the window ends a drag and is used up by that.
        if (active->m_dragging)
        {
            active->m_dragging = 0;
            return true;
        }
        ClearPressedAndHighlights(active);
    }
    // Only pressing button 0 may choose another window; releases and other buttons stop here.
    if (button != 0 || !pressed)
        return false;
    // A plain window loses activity even if the press hits no window at all, whereas a modal one
    // keeps it until another modal window is hit.
    if (active && !active->IsModal())
        active->Deactivate();
    for (MWinWindow *w = Head(); w; w = w->m_next)
        if (w->HoldsPointer() && (!m_modal_shown || w->IsModal()))
        {
            MWinWindow *still = GetActiveWindow();
            if (still && still != w)
                still->Deactivate();
            // The press is spent on activating the window and isn't passed on to its buttons.
            w->Activate();
            return true;
        }
    return false;
}

// Gives a key event to the first active window, or, with none active, to the window that keeps
// the keys (GetKeyWindow); the walk stops when a window belongs to another toolkit or the toolkit
// went off (a handler changed the screen).
template <typename F> bool MWinCollection::WalkToActiveWindow(F handle)
{
    for (MWinWindow *w = Head(); w; w = w->m_next)
    {
        if (w->GetMWin() != m_mwin || !m_mwin->IsOn())
            return false;
        if (w->m_active)
            return handle(w);
    }
    MWinWindow *keys = GetKeyWindow();
    return keys ? handle(keys) : false;
}

bool MWinCollection::HandleKeyDown(int key)
{
    if (!m_mwin)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    if (!m_input_on)
        return false;
    // The Escape window needn't be the active one. An active text edit or an open list on the
    // focused button comes first: the key then takes the normal way below, so Escape can end the
    // edit or list without also triggering the Escape button.
    if (key == VK_ESCAPE_KEY && m_escape_window)
    {
        MWinButton *escape = m_escape_window->GetEscapeButton();
        MWinWindow *active = GetActiveWindow();
        MWinButton *focused = active ? active->GetActiveButton() : nullptr;
        if (escape && escape->IsShown() && !m_mwin->AnyTextEditActive() && !(focused && focused->ListIsOpen()))
        {
            // Clears the held state, so code that polls the key table doesn't react to the same
            // Escape.
            EngKeyStates[VK_ESCAPE_KEY] = 0;
            m_escape_window->SendButtonCallCallbackMessage(escape, 1);
            return true;
        }
    }
    return WalkToActiveWindow([key](MWinWindow *w) { return w->HandleKeyDown(key); });
}

bool MWinCollection::HandleKeyDownChar(int character)
{
    if (!m_input_on)
        return false;
    return WalkToActiveWindow([character](MWinWindow *w) { return w->HandleKeyDownChar(character); });
}

bool MWinCollection::HandleKeyUp(int key)
{
    if (!m_input_on)
        return false;
    return WalkToActiveWindow([key](MWinWindow *w) { return w->HandleKeyUp(key); });
}

bool MWinCollection::HandleMouseWheel(int lines)
{
    if (!m_input_on)
        return false;
    // The wheel needs an active window; unlike keys it has no fallback to GetKeyWindow.
    MWinWindow *w = GetActiveWindow();
    return w ? w->HandleMouseWheel(lines) : false;
}

bool MWinCollection::HandleDoubleClick(int button)
{
    if (!m_input_on)
        return false;
    MWinWindow *w = GetActiveWindow();
    // With no active window a double click counts as handled, the opposite of the wheel, while
    // with input off both return false.
    return w ? w->HandleDoubleClick(button) : true;
}
