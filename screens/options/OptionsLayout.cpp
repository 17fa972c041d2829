#include "screens/options/OptionsLayout.h"

#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinCollectionController.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinScrollbar.h"

void OptionsReportBuildFailure(const char *caller, const char *text)
{
    DebugError(caller ? caller : "", "%s", text);
}

MWinButton *OptionsAddControl(MWinWindow *window, const char *id, _MWinButtonType type, const char *texbut_id,
                              const char *text, const char *token, float x, float y, float w, float h,
                              _MWinTextAlign align, const _OptionsControlStyle &style)
{
    if (!window)
        return nullptr;
    MWinButton *b = type == MWIN_BUTTON_HORZ_SCROLLBAR
                        ? MWinScrollbar::Add<MWinHorzScrollbar>(window, id, texbut_id, text, x, y, w, h)
                        : window->AddButton(id, type, texbut_id, text, x, y, w, h);
    if (!b)
        return nullptr;
    b->SetFont(style.font_id);
    b->SetTextColour(&style.text_colour);
    b->SetTextScale(style.scale_x, style.scale_y);
    b->SetTextAlign(align);
    if (token)
        b->SetLanguageToken(token);
    return b;
}

MWinWindow *OptionsAddPageWindow(MWinCollection *collection, MWinCollectionController *controller,
                                 const char *caller)
{
    if (!collection)
    {
        OptionsReportBuildFailure(caller, "Could not add window");
        return nullptr;
    }
    _MWinWindowCreateInfo info;
    memset(&info, 0, sizeof(info));
    info.w = MWIN_SCREEN_W;
    info.h = MWIN_SCREEN_H;
    MWinCopyID(info.title_bar_texbut_id, MWIN_TEXBUT_NONE);
    MWinCopyID(info.background_texbut_id, MWIN_TEXBUT_NONE);
    MWinCopyID(info.font_id, MWIN_FONT_DEFAULT);
    MWinWindow *window = collection->AddWindow("MainWin", &info);
    if (!window)
    {
        OptionsReportBuildFailure(caller, "Could not add window");
        return nullptr;
    }
    window->SetTitleTextColour(1, 1, 1, 1);
    window->SetTitleTextScale(1, 1);
    window->SetTitleTextAlign(MWIN_ALIGN_LEFT);
    window->SetVirtualSize(0, 0);
    window->SetController(controller);
    return window;
}

void OptionsSetScreensVar(MWinCollectionController *controller, MWinScreens *screens, const char *caller)
{
    const bool ok = controller && screens && screens->GetMWin();
    DebugExitIfFalse(ok, caller ? caller : "", "%s", "");
    if (ok)
        controller->SetScreens(screens);
}

// --- The shared layout part ---

OptionsScreenLayout::OptionsScreenLayout(MWinScreens *screens, const char *collection_name, const char *caller)
    : m_collection_name(collection_name)
{
    m_screens = screens;
    if (screens)
        OptionsSetScreensVar(this, screens, caller);
}

void OptionsScreenLayout::ClearButtonPointers()
{
    m_collection = nullptr;
    m_MainWin = nullptr;
    ClearControlPointers();
}

bool OptionsScreenLayout::CreateCollection(MWin *mwin)
{
    if (!mwin)
    {
        DebugError(ENG_FUNC, "No mwinp");
        return false;
    }
    if (!mwin->GetDesktop())
    {
        DebugError(ENG_FUNC, "Could not get default desktop");
        return false;
    }
    if (!AddCollectionToDesktop(mwin, mwin->GetDesktop(), m_collection_name))
    {
        DebugError(ENG_FUNC, "Could not create collection <%s>", m_collection_name);
        return false;
    }
    return true;
}

bool OptionsScreenLayout::BuildCollectionLayout(MWinCollection *collection, int)
{
    // Only the desktop layout exists on this platform; every layout number builds it.
    m_collection = collection;
    return AddMainWinWindowToCollectionNormal(collection);
}

bool OptionsScreenLayout::AddMainWinWindowToCollectionNormal(MWinCollection *collection)
{
    m_MainWin = OptionsAddPageWindow(collection, this, ENG_FUNC);
    if (!m_MainWin)
        return false;
    const bool ok = AddMainWinWindowButtonsToWindowNormal(m_MainWin);
    if (!ok)
        DebugError(ENG_FUNC, "Could not add buttons to window");
    return ok;
}
