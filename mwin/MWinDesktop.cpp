#include "mwin/MWinDesktop.h"

#include "engine/core/EngDebug.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngDeviceLights.h"
#include "mwin/MWinGroup.h"

#include <string.h>

MWinDesktop::MWinDesktop(MWin *mwin) : m_mwin(mwin)
{
    DebugExitIfFalse(mwin != nullptr, "MWinDesktop::MWinDesktop", "Internal Error (MWinDesktop)");
}

MWinDesktop::~MWinDesktop()
{
    m_valid = 0;
    while (m_first_collection)
    {
        MWinCollection *last = m_first_collection;
        while (last->m_next)
            last = last->m_next;
        DeleteCollection(last);
    }
}

// --- The list ---

MWinCollection *MWinDesktop::AddCollection(const char *id)
{
    if (MWinIsEmptyID(id))
    {
        DebugError(ENG_FUNC, "No Collection ID");
        return nullptr;
    }
    if (GetCollectionFromID(id, 0))
    {
        DebugError(ENG_FUNC, "Collection already exists <%s>", id);
        return nullptr;
    }
    MWinCollection *c = new MWinCollection(m_mwin, id, this);
    if (!c)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return nullptr;
    }
    DeactivateAllBut(nullptr);
    if (!m_first_collection)
        m_first_collection = c;
    else
    {
        MWinCollection *last = m_first_collection;
        while (last->m_next)
            last = last->m_next;
        last->m_next = c;
        c->m_prev = last;
    }
    c->Activate();
    return c;
}

void MWinDesktop::DeleteCollection(MWinCollection *c)
{
    c->DestroyGraphicsObjects();
    c->RemoveAllWindows();
    if (c->m_prev)
        c->m_prev->m_next = c->m_next;
    else
        m_first_collection = c->m_next;
    if (c->m_next)
        c->m_next->m_prev = c->m_prev;
    delete c;
}

bool MWinDesktop::RemoveCollection(const char *id)
{
    MWinCollection *c = GetCollectionFromID(id, 0);
    if (!c)
    {
        DebugError("MWinDesktop::RemoveCollection", "Could not find collection");
        return false;
    }
    DeleteCollection(c);
    if (m_mwin)
        m_mwin->RequestRender();
    return true;
}

void MWinDesktop::RemoveAllCollections()
{
    if (m_mwin && m_mwin->IsPopupOn())
    {
        DebugError(ENG_FUNC, "Popup was on - turning it off");
        m_mwin->ClosePopupIfOn();
    }
    while (m_first_collection)
    {
        MWinCollection *last = m_first_collection;
        while (last->m_next)
            last = last->m_next;
        DeleteCollection(last);
    }
    if (m_mwin)
        m_mwin->RequestRender();
}

MWinCollection *MWinDesktop::GetCollectionFromID(const char *id, char report)
{
    if (MWinIsEmptyID(id))
    {
        if (report)
            DebugError("MWinDesktop::GetCollectionFromID", "No Collection ID");
        return nullptr;
    }
    for (MWinCollection *c = m_first_collection; c; c = c->m_next)
        if (MWinCompareID(c->m_id, id))
            return c;
    if (report)
        DebugError(ENG_FUNC, "ID <%s> not found", id);
    return nullptr;
}

bool MWinDesktop::DoesCollectionExist(const char *id)
{
    return GetCollectionFromID(id, 1) != nullptr;
}

int MWinDesktop::GetNumCollections()
{
    int n = 0;
    for (MWinCollection *c = m_first_collection; c; c = c->m_next)
        n++;
    return n;
}

bool MWinDesktop::IsInList(const MWinCollection *collection)
{
    for (MWinCollection *c = m_first_collection; c; c = c->m_next)
        if (c == collection)
            return true;
    return false;
}

MWinCollection *MWinDesktop::GetActiveCollection()
{
    for (MWinCollection *c = m_first_collection; c; c = c->m_next)
        if (c->m_active)
            return c;
    return nullptr;
}

MWinWindow *MWinDesktop::GetActiveWindow()
{
    MWinCollection *c = GetActiveCollection();
    return c ? c->GetActiveWindow() : nullptr;
}

MWinButton *MWinDesktop::GetActiveButton()
{
    MWinWindow *w = GetActiveWindow();
    return w ? w->GetActiveButton() : nullptr;
}

void MWinDesktop::DeactivateAllBut(MWinCollection *keep)
{
    for (MWinCollection *c = m_first_collection; c; c = c->m_next)
        if (c != keep && c->m_active)
            c->Deactivate();
}

// --- Drawing and tick ---

bool MWinDesktop::Render()
{
    RenderInactive();
    RenderDimAndActive();
    return true;
}

void MWinDesktop::RenderInactive()
{
    for (MWinCollection *c = m_first_collection; c; c = c->m_next)
        if (!c->m_active)
            c->Render();
}

void MWinDesktop::RenderDimAndActive()
{
    if (m_first_collection && m_dim)
        EngDimRender(m_dim_amount);
    MWinCollection *popup = m_mwin ? m_mwin->GetPopupCollection() : nullptr;
    for (MWinCollection *c = m_first_collection; c; c = c->m_next)
        if (c->m_active && c != popup)
            c->Render();
}

bool MWinDesktop::RenderPopupCollection()
{
    MWinCollection *popup = m_mwin ? m_mwin->GetPopupCollection() : nullptr;
    if (!popup)
        return false;
    if (popup->m_id[0] != 'M')
    {
        DebugError(ENG_FUNC, "Invalid popup collection");
        return false;
    }
    popup->Render();
    return true;
}

bool MWinDesktop::Tick()
{
    bool changed = false;
    for (MWinCollection *c = m_first_collection; c; c = c->m_next)
        if (c->m_active && c->Tick())
            changed = true;
    return changed;
}

bool MWinDesktop::CreateGraphicsObjects()
{
    bool ok = true;
    for (MWinCollection *c = m_first_collection; c; c = c->m_next)
        if (!c->CreateGraphicsObjects())
            ok = false;
    return ok;
}

void MWinDesktop::DestroyGraphicsObjects()
{
    for (MWinCollection *c = m_first_collection; c; c = c->m_next)
        c->DestroyGraphicsObjects();
}

// --- Routing ---

bool MWinDesktop::PickCollectionUnderPointer()
{
    MWinCollection *found = nullptr;
    for (MWinCollection *c = m_first_collection; c; c = c->m_next)
        if (!c->m_area_limited || m_mwin->IsScreenMouseInArea(&c->m_area, nullptr))
            found = c;
    if (!found)
    {
        DeactivateAllBut(nullptr);
        return false;
    }
    if (!found->m_active)
    {
        found->Activate();
        found->ReactivateWindow();
    }
    return true;
}

void MWinDesktop::ReactivateUnderPointer()
{
    DeactivateAllBut(nullptr);
    PickCollectionUnderPointer();
}

bool MWinDesktop::MouseMove()
{
    MWinButton *open = GetActiveButton();
    if (open && open->ListIsOpen())
    {
        open->HandleMouseMove();
        return true;
    }
    if (!m_mwin->GetSettingsP()->m_activate_collection_under_pointer || PickCollectionUnderPointer())
    {
        MWinCollection *c = GetActiveCollection();
        return c ? c->HandleMouseMove() : false;
    }
    return false;
}

bool MWinDesktop::ButtonPressed(int button, char pressed, char c)
{
    MWinButton *open = GetActiveButton();
    if (open && open->ListIsOpen())
        return open->HandleMouseButton(static_cast<char>(button != 0), pressed, c);
    MWinCollection *target = nullptr;
    for (MWinCollection *col = m_first_collection; col; col = col->m_next)
        if (!col->m_area_limited || m_mwin->IsScreenMouseInArea(&col->m_area, nullptr))
            target = col;
    if (!target)
        return false;
    if (!target->m_active)
        target->Activate();
    return target->HandleButtonPressed(button, pressed, c);
}

bool MWinDesktop::RouteToActiveCollections(RoutedKind kind, int value)
{
    MWinButton *open = GetActiveButton();
    if (open && open->ListIsOpen())
    {
        switch (kind)
        {
        case ROUTE_DOUBLE_CLICK:
            return open->HandleDoubleClick(static_cast<char>(value != 0));
        case ROUTE_WHEEL:
            return open->HandleWheel(value);
        case ROUTE_KEY_DOWN:
            return open->HandleKeyDown(value);
        case ROUTE_KEY_CHAR:
            return open->HandleKeyChar(value);
        case ROUTE_KEY_UP:
            return open->HandleKeyUp(value);
        }
    }
    bool any = false, last = false;
    for (MWinCollection *c = m_first_collection; c;)
    {
        if (!c->m_active)
        {
            c = c->m_next;
            continue;
        }
        if (!IsInList(c))
            return true;
        char id[MWIN_ID_SIZE];
        MWinCopyID(id, c->m_id);
        bool used = false;
        switch (kind)
        {
        case ROUTE_DOUBLE_CLICK:
            used = c->HandleDoubleClick(value);
            break;
        case ROUTE_WHEEL:
            used = c->HandleMouseWheel(value);
            break;
        case ROUTE_KEY_DOWN:
            used = c->HandleKeyDown(value);
            break;
        case ROUTE_KEY_CHAR:
            used = c->HandleKeyDownChar(value);
            break;
        case ROUTE_KEY_UP:
            used = c->HandleKeyUp(value);
            break;
        }
        any = any || used;
        last = used;
        // The handler may have changed the screen: the collection is then gone.
        if (!IsValid() || !m_mwin->IsOn())
            return true;
        MWinCollection *still = GetCollectionFromID(id, 0);
        if (!still)
            return true;
        c = still->m_next;
    }
    return kind == ROUTE_DOUBLE_CLICK ? last : any;
}

bool MWinDesktop::ButtonDoubleClicked(int button)
{
    return RouteToActiveCollections(ROUTE_DOUBLE_CLICK, button);
}

bool MWinDesktop::MouseWheelMoved(int lines)
{
    return RouteToActiveCollections(ROUTE_WHEEL, lines);
}

bool MWinDesktop::KeyDown(int key)
{
    return RouteToActiveCollections(ROUTE_KEY_DOWN, key);
}

bool MWinDesktop::KeyDownChar(int character)
{
    return RouteToActiveCollections(ROUTE_KEY_CHAR, character);
}

bool MWinDesktop::KeyUp(int key)
{
    return RouteToActiveCollections(ROUTE_KEY_UP, key);
}
