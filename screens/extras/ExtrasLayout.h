#pragma once
// The pieces the extras' screens share: one control of a layout table with its own text scale and
// the table builder. Their windows are made by the option screens' OptionsAddWindow.

#include <cstddef>

#include "mwin/MWin.h"
#include "mwin/MWinButton.h"
#include "mwin/MWinWindow.h"
#include "screens/options/OptionsLayout.h"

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

// Adds a table's controls in order; a control that cannot be added leaves its slot null and the
// rest are still added. False ("Could not add button(s) to window", or "No window") then.
template <typename Owner, std::size_t N>
bool ExtrasAddControls(Owner *owner, MWinWindow *window, const _ExtrasControlDef<Owner> (&table)[N], const char *font,
                       const _ColourRGBA &colour, const char *caller)
{
    return OptionsAddControlTable(
        owner, window, table,
        [font, &colour](const _ExtrasControlDef<Owner> &d) {
            return _OptionsControlStyle{font, colour, d.scale_x, d.scale_y};
        },
        caller);
}
