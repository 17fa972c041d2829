#include "screens/main/InGameLayout.h"

#include "engine/core/EngDebug.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinScriptButton.h"

#include <cstring>

void KivReportBuildFailure(const char *caller, const char *text)
{
    DebugError(caller ? caller : "", "%s", text);
}

_MWinWindowCreateInfo KivFullScreenWindowInfo()
{
    _MWinWindowCreateInfo info;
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

MWinWindow *KivAddFullScreenWindow(MWinCollection *collection, MWinCollectionController *controller,
                                   const char *caller)
{
    if (!collection)
    {
        KivReportBuildFailure(caller, "Could not add window");
        return nullptr;
    }
    const _MWinWindowCreateInfo info = KivFullScreenWindowInfo();
    MWinWindow *window = collection->AddWindow("MainWin", &info);
    if (!window)
    {
        KivReportBuildFailure(caller, "Could not add window");
        return nullptr;
    }
    window->SetTitleTextColour(1, 1, 1, 1);
    window->SetTitleTextScale(1, 1);
    window->SetTitleTextAlign(MWIN_ALIGN_LEFT);
    window->SetVirtualSize(0, 0);
    return window;
}

MWinButton *KivAddControl(MWinWindow *window, const char *id, _MWinButtonType type, const char *texbut_id,
                          const char *text, const char *token, float x, float y, float w, float h, float scale_x,
                          float scale_y, _MWinTextAlign align, const _KivControlStyle &style)
{
    MWinButton *b = nullptr;
    if (type == MWIN_BUTTON_SCRIPT)
        b = MWinScriptButton::Add(window, id, texbut_id, x, y, w, h);
    else if (window)
        b = window->AddButton(id, type, texbut_id, text, x, y, w, h);
    if (!b)
        return nullptr;
    b->SetFont(style.font_id);
    b->SetTextColour(&style.text_colour);
    b->SetTextScale(scale_x, scale_y);
    b->SetTextAlign(align);
    if (token)
        b->SetLanguageToken(token);
    return b;
}

void KivSetScreensVar(MWinCollectionController *controller, MWinScreens *screens, const char *caller)
{
    const bool ok = controller && screens && screens->GetMWin();
    DebugExitIfFalse(ok, caller ? caller : "", "%s", "");
    if (ok)
        controller->SetScreens(screens);
}

// --- KivFullScreenController ---

void KivFullScreenController::SetScreensVar(MWinScreens *screens)
{
    KivSetScreensVar(this, screens, ENG_FUNC);
}

void KivFullScreenController::ClearButtonPointers()
{
    m_collection = nullptr;
    m_MainWin = nullptr;
}

bool KivFullScreenController::CreateCollection(MWin *mwin)
{
    if (!mwin)
    {
        DebugError(ENG_FUNC, "No mwinp");
        return false;
    }
    return AddCollectionToDesktop(mwin, mwin->GetDesktop(), m_collection_name);
}

bool KivFullScreenController::BuildCollectionLayout(MWinCollection *collection, int)
{
    m_collection = collection;
    return AddMainWinWindowToCollectionNormal(collection);
}

bool KivFullScreenController::AddMainWinWindowToCollectionNormal(MWinCollection *collection)
{
    m_MainWin = KivAddFullScreenWindow(collection, this, ENG_FUNC);
    if (!m_MainWin)
        return false;
    const bool ok = AddMainWinWindowButtonsToWindowNormal(m_MainWin);
    if (!ok)
        DebugError(ENG_FUNC, "Could not add buttons to window");
    m_MainWin->SetController(this);
    return ok;
}

bool KivFullScreenController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    if (!window)
    {
        DebugError(ENG_FUNC, "No window");
        return false;
    }
    return AddControlsToMainWin(window);
}
