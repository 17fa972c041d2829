#pragma once
// The pieces shared by the layout classes of the in-game screens (the in-game column, help,
// pause, message popup and status bar): the builder that adds a window's controls from a table
// of control records. Their collection and full-screen window are MWinFullScreenController's
// (mwin/MWinFullScreen.h).

#include <cstddef>

#include "mwin/MWin.h"
#include "mwin/MWinButton.h"
#include "mwin/MWinCollectionController.h"
#include "mwin/MWinFullScreen.h"
#include "mwin/MWinWindow.h"

// One control of a layout table. Owner is the layout class; slot names the member that keeps
// the control's pointer.
template <typename Owner> struct _KivControlDef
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

// The look every control of a table shares.
struct _KivControlStyle
{
    const char *font_id;
    _ColourRGBA text_colour;
};

// Reports a builder's failure under the builder's name.
void KivReportBuildFailure(const char *caller, const char *text);

// Adds one control of a table to the window and applies the table's style to it; null when the
// window refused it.
MWinButton *KivAddControl(MWinWindow *window, const char *id, _MWinButtonType type, const char *texbut_id,
                          const char *text, const char *token, float x, float y, float w, float h, float scale_x,
                          float scale_y, _MWinTextAlign align, const _KivControlStyle &style);

// Adds the controls of a table in its order, storing each in its slot of owner (the slots are
// cleared first). A control that cannot be added leaves its slot null and the rest are still
// added; false (reported under caller) when any failed.
template <typename Owner, std::size_t N>
bool KivAddControls(Owner *owner, MWinWindow *window, const _KivControlDef<Owner> (&table)[N],
                    const _KivControlStyle &style, const char *caller)
{
    for (const _KivControlDef<Owner> &d : table)
        owner->*d.slot = nullptr;
    if (!window)
        return false;
    bool ok = true;
    for (const _KivControlDef<Owner> &d : table)
    {
        owner->*d.slot = KivAddControl(window, d.id, d.type, d.texbut_id, d.text, d.token, d.x, d.y, d.w, d.h,
                                       d.scale_x, d.scale_y, d.align, style);
        if (!(owner->*d.slot))
            ok = false;
    }
    if (!ok)
        KivReportBuildFailure(caller, "Could not add button(s) to window");
    return ok;
}


// The layout classes' SetScreensVar: a missing screen manager or toolkit is fatal (reported
// under caller); otherwise the controller takes the manager, its toolkit and its game.
void KivSetScreensVar(MWinCollectionController *controller, MWinScreens *screens, const char *caller);

// The layout base of the main menu and its game panel: a full-screen screen whose collection
// has only the desktop layout (0); building any other layout fails.
class KivDesktopScreenController : public MWinFullScreenController
{
public:
    bool BuildCollectionLayout(MWinCollection *collection, int layout) override;

protected:
    explicit KivDesktopScreenController(const char *collection_name)
        : MWinFullScreenController(collection_name, false)
    {
    }
    ~KivDesktopScreenController() = default;

    // The plain full-screen window, with the collection set to the desktop layout.
    MWinWindow *AddMainWin(MWinCollection *collection) override;
};
