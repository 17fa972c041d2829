/*
 * Turns single records of a layout table into styled controls and holds the checks shared by the
 * in-game layout classes. The KivAddControls template calls KivAddControl for each row and reports
 * once at the end if one failed. KivDesktopScreenController accepts only layout 0.
 */
#include "screens/main/InGameLayout.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinScriptButton.h"

#include <cstring>

// The text goes through "%s", so a percent sign in it is printed and not read as a format.
void KivReportBuildFailure(const char *caller, const char *text)
{
    DebugError(caller ? caller : "", "%s", text);
}

// A script button is created without the text argument; font, colour, scale and alignment are then
// applied to both kinds alike.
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
    // The check comes before SetScreens, so a controller is never given a manager that lacks its
    // toolkit.
    DebugExitIfFalse(ok, caller ? caller : "", "%s", "");
    if (ok)
        controller->SetScreens(screens);
}

// --- KivDesktopScreenController ---

bool KivDesktopScreenController::BuildCollectionLayout(MWinCollection *collection, int layout)
{
    if (layout != 0)
    {
        DebugError(ENG_FUNC, "No layout %d", layout);
        return false;
    }
    return MWinFullScreenController::BuildCollectionLayout(collection, layout);
}

MWinWindow *KivDesktopScreenController::AddMainWin(MWinCollection *collection)
{
    if (!collection)
        return nullptr;
    collection->SetScreenLayout(0);
    return MWinAddFullScreenWindow(collection, ENG_FUNC);
}
