#include "mwin/MWinCollectionController.h"

#include "engine/core/EngDebug.h"
#include "mwin/MWin.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinScreens.h"

void MWinCollectionController::SetScreens(MWinScreens *screens)
{
    DebugExitIfFalse(screens != nullptr, ENG_FUNC, "%s", "");
    if (!screens)
        return;
    m_screens = screens;
    m_mwin = screens->GetMWin();
    m_game = m_mwin ? m_mwin->GetGame(1) : MWinGame();
}

bool MWinCollectionController::CreateCollection(EngScreensToolkit *toolkit)
{
    return CreateCollection(static_cast<MWin *>(toolkit));
}

bool MWinCollectionController::AddCollectionToDesktop(MWin *mwin, MWinDesktop *desktop, const char *name)
{
    if (!mwin)
    {
        DebugError(ENG_FUNC, "No mwinp");
        return false;
    }
    if (!desktop)
        desktop = mwin->GetDesktop();
    if (!desktop)
    {
        DebugError(ENG_FUNC, "Could not get default desktop");
        return false;
    }
    // The collection that was active comes back if the new one cannot be built.
    MWinCollection *was_active = desktop->GetActiveCollection();
    char was_active_id[MWIN_ID_SIZE] = "";
    if (was_active)
        MWinCopyID(was_active_id, was_active->GetID());
    MWinCollection *collection = desktop->AddCollection(name);
    if (!collection)
    {
        DebugError(ENG_FUNC, "Could not create collection <%s>", name ? name : "");
        return false;
    }
    collection->SetScreenLayout(mwin->GetScreenLayoutNum());
    if (BuildCollectionLayout(collection, collection->GetScreenLayout()))
        return true;
    DebugError(ENG_FUNC, "Could not build collection <%s>", name ? name : "");
    desktop->RemoveCollection(name);
    MWinCollection *previous = was_active_id[0] ? desktop->GetCollectionFromID(was_active_id, 0) : nullptr;
    if (previous)
    {
        previous->Activate();
        previous->ReactivateWindow();
    }
    return false;
}

