#pragma once
// The pieces the option screens share: one control of a layout table, the table builder, the
// full-screen window of the pages and the fatal check of a layout class's screen manager.

#include <cstddef>

#include "mwin/MWin.h"
#include "mwin/MWinButton.h"
#include "mwin/MWinFullScreen.h"
#include "mwin/MWinWindow.h"
#include "screens/options/Options.h"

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

// Adds one control (a script text, table or horizontal scrollbar by its own builder) and gives it
// the style, alignment and token; null when the window refused it.
MWinButton *OptionsAddControl(MWinWindow *window, const char *id, _MWinButtonType type, const char *texbut_id,
                              const char *text, const char *token, float x, float y, float w, float h,
                              _MWinTextAlign align, const _OptionsControlStyle &style);
void OptionsReportBuildFailure(const char *caller, const char *text);

// Adds a table's controls in order, each with the style style_of gives its row. A control that
// cannot be added leaves its slot null and the rest are still added; false (reported under caller)
// when any failed or there is no window.
template <typename Owner, typename Def, std::size_t N, typename StyleOf>
bool OptionsAddControlTable(Owner *owner, MWinWindow *window, const Def (&table)[N], StyleOf style_of,
                            const char *caller)
{
    for (const Def &d : table)
        owner->*d.slot = nullptr;
    if (!window)
    {
        OptionsReportBuildFailure(caller, "No window");
        return false;
    }
    bool ok = true;
    for (const Def &d : table)
    {
        owner->*d.slot = OptionsAddControl(window, d.id, d.type, d.texbut_id, d.text, d.token, d.x, d.y, d.w, d.h,
                                           d.align, style_of(d));
        if (!(owner->*d.slot))
            ok = false;
    }
    if (!ok)
        OptionsReportBuildFailure(caller, "Could not add button(s) to window");
    return ok;
}

// The same with one style for every control of the table.
template <typename Owner, std::size_t N>
bool OptionsAddControls(Owner *owner, MWinWindow *window, const _OptionsControlDef<Owner> (&table)[N],
                        const _OptionsControlStyle &style, const char *caller)
{
    return OptionsAddControlTable(owner, window, table, [&style](const _OptionsControlDef<Owner> &) { return style; },
                                  caller);
}

// The description of a screen window "MainWin".
struct _OptionsWindowDef
{
    float x, y, w, h;
    int drag_mode;
    char title_bar; // with a title bar and its hide button "Back" (token "Common_ButtonGoBack")
    const char *title;
    const char *title_token;
    const char *look;
    const char *title_bar_look;
    const char *font;
    _ColourRGBA title_colour;
    float title_scale_x, title_scale_y;
    _MWinTextAlign title_align;
    const char *extra_button = nullptr; // the text of the title bar's extra button; null: none
};

// Adds the window with its title text style, no scrollable content and controller as its
// controller; null ("Could not add window", reported under caller) when the collection refused it.
MWinWindow *OptionsAddWindow(MWinCollection *collection, MWinCollectionController *controller,
                             const _OptionsWindowDef &def, const char *caller);

// The window of a full screen with a title bar under the status line: 640 x 450 at y 30, the
// default look, font "Main" and the title centred in translucent white.
_OptionsWindowDef OptionsTitledScreenWindow(const char *title, const char *title_token, float title_scale_y = 1);

// The pages' window "MainWin": 640 x 480 at the origin, no title bar, fixed, controller set.
MWinWindow *OptionsAddPageWindow(MWinCollection *collection, MWinCollectionController *controller,
                                 const char *caller);

// A missing screen manager or toolkit is fatal; otherwise the controller takes both and the game.
void OptionsSetScreensVar(MWinCollectionController *controller, MWinScreens *screens, const char *caller);

// The layout part the option pages and the settings module's screens share: the collection of
// the screen's own name, its full-screen window "MainWin" and the control builder that fills it.
// The control builder is the one of the derived layout class; a page shown inside the options
// menu runs only that builder, on the options window.
class OptionsScreenLayout : public MWinFullScreenController
{
public:
    // collection_name names the collection; caller is the name the fatal check reports under.
    OptionsScreenLayout(MWinScreens *screens, const char *collection_name, const char *caller);
    virtual ~OptionsScreenLayout() = default;

protected:
    // The pages' window (OptionsAddPageWindow).
    MWinWindow *AddMainWin(MWinCollection *collection) override;
};

// The same for a screen that is also a page of the options menu: its builder and its controller
// serve the page.
class OptionsPageLayout : public OptionsScreenLayout, public OptionsPage
{
public:
    using OptionsScreenLayout::OptionsScreenLayout;
    MWinCollectionController *GetPageController() override { return this; }
};

// A control's pointer switched on or off; a null control is left alone.
inline void OptionsEnableIf(MWinButton *button, bool on)
{
    if (!button)
        return;
    if (on)
        button->Enable();
    else
        button->Disable();
}
inline void OptionsShowIf(MWinButton *button, bool on)
{
    if (!button)
        return;
    if (on)
        button->Show();
    else
        button->Hide();
}
