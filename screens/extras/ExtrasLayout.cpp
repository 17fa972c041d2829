/*
 * Turns layout values into MWin windows and controls, and connects a controller to its screens. A
 * window is described in a zeroed create-info record, added to the collection, and then given its
 * title style and controller. A control is made by the factory that fits its type and styled
 * afterwards in one common way. Failure to build either comes back as null, but only the window
 * path reports it, under the caller's name. Nothing is kept here between calls.
 */
#include "screens/extras/ExtrasLayout.h"

#include <cstring>

#include "engine/core/EngDebug.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinCollectionController.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinScriptText.h"
#include "mwin/MWinScrollbar.h"
#include "mwin/MWinTabPanel.h"

// The text goes through "%s", so a percent sign in it is printed and not read as a format.
void ExtrasReportBuildFailure(const char *caller, const char *text)
{
    DebugError(caller ? caller : "", "%s", text);
}

MWinButton *ExtrasAddControl(MWinWindow *window, const char *id, _MWinButtonType type, const char *texbut_id,
                             const char *text, const char *token, float x, float y, float w, float h, float sx,
                             float sy, _MWinTextAlign align, const char *font, const _ColourRGBA &colour)
{
    if (!window)
        return nullptr;
    // Script, table and scrollbar controls have their own factories, and other types go to
    // AddButton. The script and table factories take no text, so the text argument is dropped for
    // those two types.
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
    b->SetFont(font);
    b->SetTextColour(&colour);
    b->SetTextScale(sx, sy);
    b->SetTextAlign(align);
    if (token)
        b->SetLanguageToken(token);
    return b;
}

MWinWindow *ExtrasAddWindow(MWinCollection *collection, MWinCollectionController *controller,
                            const _ExtrasWindowDef &def, const char *caller)
{
    if (!collection)
    {
        ExtrasReportBuildFailure(caller, "Could not add window");
        return nullptr;
    }
    _MWinWindowCreateInfo info;
    // Zeroing does more than set defaults: strncpy below copies at most size - 1 characters, so
    // the last byte stays 0 and ends a title that was cut. A null title or token stays an empty
    // string.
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
    if (def.title)
        strncpy(info.title, def.title, sizeof(info.title) - 1);
    if (def.title_token)
        strncpy(info.title_token, def.title_token, sizeof(info.title_token) - 1);
    // A window without a title bar gets no hide button either, so such a screen needs its own way
    // back among its controls.
    if (def.title_bar)
    {
        MWinCopyID(info.hide_button_text, "Back");
        MWinCopyID(info.hide_button_texbut_id, MWIN_TEXBUT_DEFAULT);
        strcpy(info.hide_button_token, "Common_ButtonGoBack");
    }
    MWinWindow *window = collection->AddWindow("MainWin", &info);
    if (!window)
    {
        ExtrasReportBuildFailure(caller, "Could not add window");
        return nullptr;
    }
    window->SetTitleTextColour(def.title_colour.r, def.title_colour.g, def.title_colour.b, def.title_colour.a);
    window->SetTitleTextScale(def.title_scale_x, def.title_scale_y);
    window->SetTitleTextAlign(def.title_align);
    window->SetVirtualSize(0, 0);
    window->SetController(controller);
    return window;
}

void ExtrasSetScreensVar(MWinCollectionController *controller, MWinScreens *screens, const char *caller)
{
    // The order of the tests matters, since screens is used for GetMWin only once it is known not
    // to be null. The result is tested again below so that SetScreens is not reached with a bad
    // argument if DebugExitIfFalse returns.
    const bool ok = controller && screens && screens->GetMWin();
    DebugExitIfFalse(ok, caller ? caller : "", "%s", "");
    if (ok)
        controller->SetScreens(screens);
}
