/*
 * Turns descriptions of windows and controls into live toolkit objects for the option screens. A
 * screen's layout class gets its window from AddMainWin, then its control builder fills that
 * window through OptionsAddControl, one call for each table row. Failures come back as null and
 * the window builder reports them under the caller's name, so a screen can be left partly built. A
 * controller takes its screen manager in the constructor, before it builds a window.
 */
#include "screens/options/OptionsLayout.h"

#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinCollectionController.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinScriptButton.h"
#include "mwin/MWinScrollbar.h"
#include "mwin/MWinTabPanel.h"

// The text goes through "%s", so a percent sign in it is printed and not taken as a format.
void OptionsReportBuildFailure(const char *caller, const char *text)
{
    DebugError(caller ? caller : "", "%s", text);
}

// Picks the builder by type, then applies the shared style whichever builder made the control. The
// script and table builders take no text, so a row's text is dropped for those two types.
MWinButton *OptionsAddControl(MWinWindow *window, const char *id, _MWinButtonType type, const char *texbut_id,
                              const char *text, const char *token, float x, float y, float w, float h,
                              _MWinTextAlign align, const _OptionsControlStyle &style)
{
    if (!window)
        return nullptr;
    MWinButton *b = nullptr;
    if (type == MWIN_BUTTON_SCRIPT)
        b = MWinScriptButton::Add(window, id, texbut_id, x, y, w, h);
    else if (type == MWIN_BUTTON_TABLE)
        b = MWinTabPanel::Add(window, id, texbut_id, x, y, w, h);
    else if (type == MWIN_BUTTON_HORZ_SCROLLBAR)
        b = MWinScrollbar::Add<MWinHorzScrollbar>(window, id, texbut_id, text, x, y, w, h);
    else
        b = window->AddButton(id, type, texbut_id, text, x, y, w, h);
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

MWinWindow *OptionsAddWindow(MWinCollection *collection, MWinCollectionController *controller,
                             const _OptionsWindowDef &def, const char *caller)
{
    if (!collection)
    {
        // A missing collection and a refused window give the same message, so the log alone does
        // not tell them apart.
        OptionsReportBuildFailure(caller, "Could not add window");
        return nullptr;
    }
    _MWinWindowCreateInfo info;
    memset(&info, 0, sizeof(info));
    info.x = def.x;
    info.y = def.y;
    info.w = def.w;
    info.h = def.h;
    info.drag_mode = def.drag_mode;
    info.has_title_bar = def.title_bar;
    info.has_hide_button = def.title_bar;
    MWinCopyID(info.background_texbut_id, def.look);
    MWinCopyID(info.title_bar_texbut_id, def.title_bar_look);
    MWinCopyID(info.font_id, def.font);
    // Copying one byte less than the buffer keeps the terminator left by the memset: a title that
    // is too long is cut, not left unterminated.
    if (def.title)
        strncpy(info.title, def.title, sizeof(info.title) - 1);
    if (def.title_token)
        strncpy(info.title_token, def.title_token, sizeof(info.title_token) - 1);
    if (def.title_bar)
    {
        MWinCopyID(info.hide_button_text, "Back");
        MWinCopyID(info.hide_button_texbut_id, MWIN_TEXBUT_DEFAULT);
        strcpy(info.hide_button_token, "Common_ButtonGoBack");
    }
    if (def.extra_button)
    {
        info.has_extra_button = 1;
        MWinCopyID(info.extra_button_text, def.extra_button);
        MWinCopyID(info.extra_button_texbut_id, MWIN_TEXBUT_DEFAULT);
    }
    MWinWindow *window = collection->AddWindow("MainWin", &info);
    if (!window)
    {
        OptionsReportBuildFailure(caller, "Could not add window");
        return nullptr;
    }
    window->SetTitleTextColour(def.title_colour.r, def.title_colour.g, def.title_colour.b, def.title_colour.a);
    window->SetTitleTextScale(def.title_scale_x, def.title_scale_y);
    window->SetTitleTextAlign(def.title_align);
    window->SetVirtualSize(0, 0);
    window->SetController(controller);
    return window;
}

_OptionsWindowDef OptionsTitledScreenWindow(const char *title, const char *title_token, float title_scale_y)
{
    return {0,    30,     640, 450, 0, 1, title, title_token, MWIN_TEXBUT_DEFAULT, MWIN_TEXBUT_NONE, "Main",
            {1, 1, 1, 0.7f}, 1, title_scale_y, MWIN_ALIGN_CENTRE, nullptr};
}

MWinWindow *OptionsAddPageWindow(MWinCollection *collection, MWinCollectionController *controller,
                                 const char *caller)
{
    const _OptionsWindowDef def = {0,    0,    MWIN_SCREEN_W, MWIN_SCREEN_H, 0, 0, nullptr, nullptr, MWIN_TEXBUT_NONE,
                                   MWIN_TEXBUT_NONE, MWIN_FONT_DEFAULT, {1, 1, 1, 1}, 1, 1, MWIN_ALIGN_LEFT, nullptr};
    return OptionsAddWindow(collection, controller, def, caller);
}

void OptionsSetScreensVar(MWinCollectionController *controller, MWinScreens *screens, const char *caller)
{
    // The result is kept because the check is followed by a second test: SetScreens is reached
    // only with a controller, a manager and its toolkit.
    const bool ok = controller && screens && screens->GetMWin();
    DebugExitIfFalse(ok, caller ? caller : "", "%s", "");
    if (ok)
        controller->SetScreens(screens);
}

// --- The shared layout part ---

OptionsScreenLayout::OptionsScreenLayout(MWinScreens *screens, const char *collection_name,
                                         const char *caller)
    : MWinFullScreenController(collection_name)
{
    m_screens = screens;
    // A null manager skips the fatal check here, so the object can be built without one; a manager
    // whose toolkit is null still reaches the check.
    if (screens)
        OptionsSetScreensVar(this, screens, caller);
}

MWinWindow *OptionsScreenLayout::AddMainWin(MWinCollection *collection)
{
    return OptionsAddPageWindow(collection, this, ENG_FUNC);
}
