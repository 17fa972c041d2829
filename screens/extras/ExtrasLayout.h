#pragma once
// The pieces the extras' screens share: one control of a layout table with its own text scale,
// the table builder, and the screen window with or without a title bar.

#include <cstddef>

#include "mwin/MWin.h"
#include "mwin/MWinButton.h"
#include "mwin/MWinWindow.h"

class MWinCollection;
class MWinCollectionController;

// One control of a layout table; slot names the member of Owner that keeps its pointer.
template <typename Owner> struct _ExtrasControlDef
{
    MWinButton *Owner::*slot;
    const char *id;
    _MWinButtonType type;
    const char *texbut_id;
    const char *text;
    const char *token; // null: no language token
    float x, y, w, h;
    float scale_x, scale_y;
    _MWinTextAlign align;
};

// Adds one control (a script text, table or horizontal scrollbar by its own builder) with font,
// colour, scale, alignment and token; null when the window refused it.
MWinButton *ExtrasAddControl(MWinWindow *window, const char *id, _MWinButtonType type, const char *texbut_id,
                             const char *text, const char *token, float x, float y, float w, float h, float sx,
                             float sy, _MWinTextAlign align, const char *font, const _ColourRGBA &colour);
void ExtrasReportBuildFailure(const char *caller, const char *text);

// Adds a table's controls in order; a control that cannot be added leaves its slot null and the
// rest are still added. False ("Could not add button(s) to window", or "No window") then.
template <typename Owner, std::size_t N>
bool ExtrasAddControls(Owner *owner, MWinWindow *window, const _ExtrasControlDef<Owner> (&table)[N], const char *font,
                       const _ColourRGBA &colour, const char *caller)
{
    for (const _ExtrasControlDef<Owner> &d : table)
        owner->*d.slot = nullptr;
    if (!window)
    {
        ExtrasReportBuildFailure(caller, "No window");
        return false;
    }
    bool ok = true;
    for (const _ExtrasControlDef<Owner> &d : table)
    {
        owner->*d.slot = ExtrasAddControl(window, d.id, d.type, d.texbut_id, d.text, d.token, d.x, d.y, d.w, d.h,
                                          d.scale_x, d.scale_y, d.align, font, colour);
        if (!(owner->*d.slot))
            ok = false;
    }
    if (!ok)
        ExtrasReportBuildFailure(caller, "Could not add button(s) to window");
    return ok;
}

// The description of a screen window "MainWin".
struct _ExtrasWindowDef
{
    float x, y, w, h;
    int drag_mode;
    char title_bar;   // with a title bar and its hide button "Back" (token "Common_ButtonGoBack")
    const char *title;
    const char *title_token;
    const char *look;
    const char *title_bar_look;
    const char *font;
    _ColourRGBA title_colour;
    float title_scale_x, title_scale_y;
    _MWinTextAlign title_align;
};

// Adds the window with its title text style, no scrollable content and controller as its
// controller; null ("Could not add window") when the collection refused it.
MWinWindow *ExtrasAddWindow(MWinCollection *collection, MWinCollectionController *controller,
                            const _ExtrasWindowDef &def, const char *caller);

// A missing screen manager or toolkit is fatal; otherwise the controller takes both and the game.
void ExtrasSetScreensVar(MWinCollectionController *controller, MWinScreens *screens, const char *caller);
