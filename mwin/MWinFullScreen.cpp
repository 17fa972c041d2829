/*
 * Builds the one window of a full-screen layout and ties it to its controller.
 * BuildCollectionLayout remembers the collection, has AddMainWin create the window, lets the
 * layout class add its controls and then attaches the controller. ClearButtonPointers drops these
 * pointers again without deleting what they point to.
 */
#include "mwin/MWinFullScreen.h"

#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"

_MWinWindowCreateInfo MWinFullScreenWindowInfo()
{
    _MWinWindowCreateInfo info;
    // Fields not set below stay zero, which also leaves the title empty.
    memset(&info, 0, sizeof(info));
    info.type = 0;
    info.x = 0;
    info.y = 0;
    info.w = MWIN_SCREEN_W;
    info.h = MWIN_SCREEN_H;
    info.drag_mode = 0;
    MWinCopyID(info.title_bar_texbut_id, MWIN_TEXBUT_NONE);
    MWinCopyID(info.background_texbut_id, MWIN_TEXBUT_NONE);
    MWinCopyID(info.font_id, MWIN_FONT_DEFAULT);
    return info;
}

MWinWindow *MWinAddFullScreenWindow(MWinCollection *collection, const char *caller)
{
    MWinWindow *window = nullptr;
    if (collection)
    {
        const _MWinWindowCreateInfo info = MWinFullScreenWindowInfo();
        window = collection->AddWindow("MainWin", &info);
    }
    if (!window)
    {
        DebugError(caller ? caller : "", "%s", "Could not add window");
        return nullptr;
    }
    window->SetTitleTextColour(1, 1, 1, 1);
    window->SetTitleTextScale(1, 1);
    window->SetTitleTextAlign(MWIN_ALIGN_LEFT);
    window->SetVirtualSize(0, 0);
    return window;
}

bool MWinFullScreenController::CreateCollection(MWin *mwin)
{
    if (!mwin)
    {
        DebugError(ENG_FUNC, "No mwinp");
        return false;
    }
    if (!AddCollectionToDesktop(mwin, mwin->GetDesktop(), m_collection_name))
    {
        DebugError(ENG_FUNC, "Could not create collection <%s>", m_collection_name);
        return false;
    }
    return true;
}

void MWinFullScreenController::ClearButtonPointers()
{
    m_collection = nullptr;
    m_MainWin = nullptr;
    ClearControlPointers();
}

bool MWinFullScreenController::BuildCollectionLayout(MWinCollection *collection, int)
{
    // Stored before the build, so the layout class can already use it while adding its controls.
    m_collection = collection;
    return AddMainWinWindowToCollectionNormal(collection);
}

MWinWindow *MWinFullScreenController::AddMainWin(MWinCollection *collection)
{
    return MWinAddFullScreenWindow(collection, ENG_FUNC);
}

bool MWinFullScreenController::AddMainWinWindowToCollectionNormal(MWinCollection *collection)
{
    m_MainWin = AddMainWin(collection);
    if (!m_MainWin)
        return false;
    const bool ok = AddMainWinWindowButtonsToWindowNormal(m_MainWin);
    if (!ok)
        DebugError(ENG_FUNC, "Could not add buttons to window");
    // Attached even when the controls failed, because the window may stay. With controls not
    // required, a failed builder still gives true; a missing window has already given false above.
    m_MainWin->SetController(this);
    return ok || !m_controls_required;
}
