#pragma once
// The pieces the option screens share: one control of a layout table, the table builder, the
// full-screen window of the pages and the fatal check of a layout class's screen manager.

#include <cstddef>

#include "mwin/MWin.h"
#include "mwin/MWinButton.h"
#include "mwin/MWinWindow.h"

class MWinCollectionController;
class MWinScreens;

// One control of a layout table; slot names the member of Owner that keeps its pointer.
template <typename Owner> struct _OptionsControlDef
{
    MWinButton *Owner::*slot;
    const char *id;
    _MWinButtonType type;
    const char *texbut_id;
    const char *text;
    const char *token; // null: no language token
    float x, y, w, h;
    _MWinTextAlign align;
};

// The look every control of a table shares.
struct _OptionsControlStyle
{
    const char *font_id;
    _ColourRGBA text_colour;
    float scale_x, scale_y;
};

// Adds one control and gives it the style, alignment and token; null when the window refused it.
MWinButton *OptionsAddControl(MWinWindow *window, const char *id, _MWinButtonType type, const char *texbut_id,
                              const char *text, const char *token, float x, float y, float w, float h,
                              _MWinTextAlign align, const _OptionsControlStyle &style);
void OptionsReportBuildFailure(const char *caller, const char *text);

// Adds a table's controls in order. A control that cannot be added leaves its slot null and the
// rest are still added; false (reported under caller) when any failed or there is no window.
template <typename Owner, std::size_t N>
bool OptionsAddControls(Owner *owner, MWinWindow *window, const _OptionsControlDef<Owner> (&table)[N],
                        const _OptionsControlStyle &style, const char *caller)
{
    for (const _OptionsControlDef<Owner> &d : table)
        owner->*d.slot = nullptr;
    if (!window)
    {
        OptionsReportBuildFailure(caller, "No window");
        return false;
    }
    bool ok = true;
    for (const _OptionsControlDef<Owner> &d : table)
    {
        owner->*d.slot =
            OptionsAddControl(window, d.id, d.type, d.texbut_id, d.text, d.token, d.x, d.y, d.w, d.h, d.align, style);
        if (!(owner->*d.slot))
            ok = false;
    }
    if (!ok)
        OptionsReportBuildFailure(caller, "Could not add button(s) to window");
    return ok;
}

// The pages' window "MainWin": 640 x 480 at the origin, no title bar, fixed, controller set.
MWinWindow *OptionsAddPageWindow(MWinCollection *collection, MWinCollectionController *controller,
                                 const char *caller);

// A missing screen manager or toolkit is fatal; otherwise the controller takes both and the game.
void OptionsSetScreensVar(MWinCollectionController *controller, MWinScreens *screens, const char *caller);
