/*
 * Keeps the controls of a window in a doubly linked list that owns them. AddButton has
 * MWinButton::Create make a control and CompleteAddButton link it at the tail. Removal works the
 * other way round: a control is unlinked, the window is told to forget it, and only then is it
 * deleted. List order is also drawing order, with a second pass for controls whose drop-down list
 * is open. Graphics, position and language events are passed on to each control in turn.
 */
#include "mwin/MWinGroup.h"

#include "engine/core/EngDebug.h"
#include "mwin/MWinLayoutLog.h"
#include "mwin/MWinWindow.h"

MWinGroup::MWinGroup(MWin *mwin, MWinWindow *window) : m_mwin(mwin), m_window(window)
{
    DebugExitIfFalse(mwin != nullptr, "MWinGroup::MWinGroup", "No mw");
}

MWinGroup::~MWinGroup()
{
    // Last to first; the list stays consistent while each control is deleted.
    while (m_last)
    {
        MWinButton *b = m_last;
        MWinButton *prev = b->m_prev;
        if (prev && prev->m_next != b)
        {
            DebugErrorCode(ENG_FUNC, 'IERR');
            // The rest is not deleted (its links cannot be trusted); its graphics are released.
            int guard = 0;
            // The count bounds the walk, because damaged links could lead back into the same
            // controls and never reach null.
            for (MWinButton *r = b; r && guard < 100000; r = r->m_prev, guard++)
                r->DestroyGraphicsObjects();
            break;
        }
        // The control is unlinked before it is deleted, so code that walks the list during the
        // deletion does not meet it.
        m_last = prev;
        if (prev)
            prev->m_next = nullptr;
        else
            m_first = nullptr;
        if (m_window)
            m_window->ForgetButton(b);
        delete b;
    }
    m_first = m_last = nullptr;
    m_valid = 0;
    m_window = nullptr;
    m_mwin = nullptr;
}

bool MWinGroup::Contains(const MWinButton *button) const
{
    for (MWinButton *b = m_first; b; b = b->m_next)
        if (b == button)
            return true;
    return false;
}

// Only the window is checked; the id, the type and the last parameter have no effect on the
// result.
bool MWinGroup::PreAddButton(const char *, _MWinButtonType, float *)
{
    if (!m_window)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    return true;
}

// Appending at the tail means that a control added later is drawn later, over the earlier ones.
// Both links of the control are overwritten, so it must not already be in a list.
void MWinGroup::CompleteAddButton(MWinButton *button)
{
    if (!button)
    {
        DebugError(ENG_FUNC, "No button (no memory)");
        return;
    }
    button->m_prev = m_last;
    button->m_next = nullptr;
    if (m_last)
        m_last->m_next = button;
    else
        m_first = button;
    m_last = button;
}

MWinButton *MWinGroup::AddButton(const char *id, _MWinButtonType type, const char *texbut_id, const char *text,
                                 float x, float y, float w, float h)
{
    if (type == MWIN_BUTTON_HORZ_SCROLLBAR || type == MWIN_BUTTON_VERT_SCROLLBAR || type == MWIN_BUTTON_GRAPH ||
        type == MWIN_BUTTON_TABLE)
    {
        DebugError(ENG_FUNC, "Use individual class buttons instead");
        return nullptr;
    }
    if (!MWinButton::IsTypeAvailable(type))
    {
        DebugError(ENG_FUNC, "Control type %d is not available", static_cast<int>(type));
        return nullptr;
    }
    PreAddButton(id, type, nullptr);
    MWinButton *b = MWinButton::Create(m_mwin, id, this, type, texbut_id, text, x, y, w, h);
    if (!b)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return nullptr;
    }
    CompleteAddButton(b);
    return b;
}

// Creates and links the control first and attaches the callback afterwards; a refusal by the other
// AddButton comes back as null.
MWinButton *MWinGroup::AddButton(const char *id, _MWinButtonType type, const char *texbut_id, const char *text,
                                 float x, float y, float w, float h, MWinButtonCB callback, int int1, int int2)
{
    MWinButton *b = AddButton(id, type, texbut_id, text, x, y, w, h);
    if (b)
        b->SetCallback(callback, int1, int2, 1);
    return b;
}

// After a true result the caller must treat the pointer as dead, since the control is normally
// deleted here.
bool MWinGroup::RemoveButton(MWinButton *button)
{
    if (!button || !m_first || !m_window)
        return false;
    if (!Contains(button))
    {
        DebugError(ENG_FUNC, "Button <%s> not in window <%s>", button->GetID(), m_window->GetID());
        return false;
    }
    bool links_ok = true;
    if (button->m_prev && button->m_prev->m_next != button)
    {
        DebugError(ENG_FUNC, "Internal Error A");
        links_ok = false;
    }
    if (button->m_next && button->m_next->m_prev != button)
    {
        DebugError(ENG_FUNC, "Internal Error B");
        links_ok = false;
    }
    if (button->m_prev)
        button->m_prev->m_next = button->m_next;
    else
        m_first = button->m_next;
    if (button->m_next)
        button->m_next->m_prev = button->m_prev;
    // The tail is found by walking from the head instead of being taken from the removed control's
    // links. Removing C from A, B, C ends the walk at B; removing the last remaining control
    // leaves both ends null.
    m_last = m_first;
    while (m_last && m_last->m_next)
        m_last = m_last->m_next;
    button->m_prev = button->m_next = nullptr;
    if (links_ok)
    {
        m_window->ForgetButton(button);
        delete button;
    }
    return true;
}

// Empties the list but leaves the window and the valid flag alone, so that new controls can still
// be added afterwards.
void MWinGroup::RemoveAllButtons()
{
    while (m_last)
    {
        MWinButton *b = m_last;
        m_last = b->m_prev;
        if (m_last)
            m_last->m_next = nullptr;
        else
            m_first = nullptr;
        if (m_window)
            m_window->ForgetButton(b);
        delete b;
    }
}

// A group that is hidden or has no textures counts as success; false is returned only when a
// control in the list is no longer alive.
bool MWinGroup::Render()
{
    if (!m_valid || !m_window || !m_mwin || !m_mwin->GetTextures() || !m_shown)
        return true;
    for (MWinButton *b = m_first; b; b = b->m_next)
    {
        if (!b->IsAlive())
        {
            DebugErrorCode(ENG_FUNC, 'IERR');
            return false;
        }
        if (MWinLayoutLog *log = m_mwin->GetLayoutLog())
            log->SetDrawing(m_window, b);
        b->Render();
    }
    // Open drop-down lists are drawn over everything else.
    for (MWinButton *b = m_first; b; b = b->m_next)
        if (b->ListIsOpen())
        {
            if (MWinLayoutLog *log = m_mwin->GetLayoutLog())
                log->SetDrawing(m_window, b);
            b->RenderOpenList();
        }
    // Clears the control but keeps the window, so that text drawn next is not credited to the last
    // control.
    if (MWinLayoutLog *log = m_mwin->GetLayoutLog())
        log->SetDrawing(m_window, nullptr);
    return true;
}

// A failure does not stop the loop: the remaining controls still get their graphics, and the
// result tells whether all succeeded.
bool MWinGroup::CreateGraphicsObjects()
{
    bool ok = true;
    for (MWinButton *b = m_first; b; b = b->m_next)
        if (!b->CreateGraphicsObjects())
            ok = false;
    return ok;
}

void MWinGroup::DestroyGraphicsObjects()
{
    for (MWinButton *b = m_first; b; b = b->m_next)
        b->DestroyGraphicsObjects();
}

void MWinGroup::PositionUpdated()
{
    for (MWinButton *b = m_first; b; b = b->m_next)
        b->CalcScreenArea();
}

void MWinGroup::UpdateLanguageTexts()
{
    for (MWinButton *b = m_first; b; b = b->m_next)
        b->UpdateLanguageText();
}
