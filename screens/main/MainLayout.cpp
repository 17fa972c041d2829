// The main menu's layout: the collection "Main", its window "MainWin" and the controls of the
// desktop layout, built from the table below in its order.

#include "screens/main/Main.h"
#include "mwin/MWinScreenDescriptor.h"

#include "engine/core/EngDebug.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinScreens.h"
#include "mwin/MWinWindow.h"
#include "screens/main/InGameLayout.h"

#include <cstring>

namespace
{

// One row of the layout table: everything needed to build one control, plus the member that
// receives it. Rows hold no pointers to live controls, so the one constant table can serve any
// number of controllers.
struct MainControl
{
    const char *id;
    _MWinButtonType type;
    const char *texbut;
    // Null here becomes an empty string when the control is built, whereas a null token is passed
    // on as null. "GameTitle" has a text but no token; "Tab" has neither.
    const char *text; // null: none
    const char *token; // null: none
    // Position and size in units of the 640 x 480 virtual screen. "Exit" at 590, 447 with size 45
    // x 27 ends at 635, 474, which leaves 5 units free at the right and 6 at the bottom.
    float x, y, w, h;
    float alpha;
    float sx, sy;
    _MWinTextAlign align;
    // A pointer to member, not to a control: it names a field of the class and must be combined
    // with an object, as in this->*slot. Each row needs its own field, or a later row would
    // overwrite the pointer stored by an earlier one.
    MWinButton *MainCollectionController::*slot;
};

using M = MainCollectionController;
// Short names that keep the table rows readable; they add no values of their own.
constexpr _MWinButtonType PUSH = MWIN_BUTTON_PUSH, CHOICE = MWIN_BUTTON_CHOICE, PANEL = MWIN_BUTTON_PANEL;
constexpr _MWinTextAlign LEFT = MWIN_ALIGN_LEFT, CENTRE = MWIN_ALIGN_CENTRE;

// The controls kept for other devices ("Tab", "GamesFavs", "FavsAdd", "FavsDel", the bonus
// controls, "Compete", "Challenge", "OCM", "Friends") are built too and hidden at every start.
const MainControl kMainControls[] = {
    {"KivTextPic", PUSH, "Back1", nullptr, nullptr, 10, 4, 190, 46, 0.7f, 1, 1, CENTRE, &M::m_KivTextPic},
    {"GameSelBg", PUSH, MWIN_TEXBUT_NONE, nullptr, nullptr, 5, 49.9f, 200, 385.1f, 0.7f, 1, 1, CENTRE,
     &M::m_GameSelBg},
    {"Tab", CHOICE, MWIN_TEXBUT_DEFAULT, nullptr, nullptr, 10, 60, 190, 30, 0.7f, 1, 1, CENTRE, &M::m_Tab},
    {"Games", PANEL, MWIN_TEXBUT_DEFAULT, nullptr, nullptr, 10, 100, 190, 325, 0.7f, 1, 1, CENTRE, &M::m_Games},
    {"GamesFavs", PANEL, MWIN_TEXBUT_DEFAULT, nullptr, nullptr, 10, 100, 190, 290, 0.7f, 1, 1, CENTRE,
     &M::m_GamesFavs},
    {"FavsAdd", PUSH, MWIN_TEXBUT_DEFAULT, "Add", "Common_Add", 10, 395, 90, 30, 0.7f, 0.9f, 0.95f, CENTRE,
     &M::m_FavsAdd},
    {"FavsDel", PUSH, MWIN_TEXBUT_DEFAULT, "Remove", "Common_Remove", 110, 395, 90, 30, 0.7f, 0.9f, 0.95f, CENTRE,
     &M::m_FavsDel},
    {"GameBg", PUSH, MWIN_TEXBUT_NONE, nullptr, nullptr, 205, 2, 430, 433, 0.7f, 1, 1, CENTRE, &M::m_GameBg},
    {"GameTitle", PUSH, MWIN_TEXBUT_NONE, "Klondike", nullptr, 210, 11, 230, 30, 0.8f, 1.6f, 1.74f, LEFT,
     &M::m_GameTitle},
    {"GameDiv", PUSH, "HorzLine", nullptr, nullptr, 214, 54, 417, 4, 0.7f, 1, 1, CENTRE, &M::m_GameDiv},
    {"BonusBg", PUSH, "Back2", nullptr, nullptr, 215, 105, 410, 60, 0.7f, 1, 1, CENTRE, &M::m_BonusBg},
    {"BonusNote", PUSH, MWIN_TEXBUT_NONE, nullptr, nullptr, 225, 110, 300, 20, 0.7f, 0.9f, 0.95f, LEFT,
     &M::m_BonusNote},
    {"BonusMarker", PUSH, "Start", nullptr, nullptr, 225, 135, 20, 20, 0.7f, 1, 1, CENTRE, &M::m_BonusMarker},
    {"BonusInfo", PUSH, MWIN_TEXBUT_DEFAULT, "?", nullptr, 595, 110, 23, 18, 0.7f, 0.9f, 0.95f, CENTRE,
     &M::m_BonusInfo},
    {"TypeBg", PUSH, "Back2", nullptr, nullptr, 215, 105, 410, 320, 0.7f, 1, 1, CENTRE, &M::m_TypeBg},
    {"Type", CHOICE, MWIN_TEXBUT_DEFAULT, nullptr, nullptr, 215, 65, 410, 30, 0.7f, 1, 1, CENTRE, &M::m_Type},
    {"Compete", PUSH, MWIN_TEXBUT_DEFAULT, nullptr, nullptr, 460, 10, 80, 35, 0.7f, 1, 1, CENTRE, &M::m_Compete},
    {"Challenge", PUSH, MWIN_TEXBUT_DEFAULT, nullptr, nullptr, 550, 10, 80, 35, 0.7f, 1, 1, CENTRE,
     &M::m_Challenge},
    {"NewGame", PUSH, MWIN_TEXBUT_DEFAULT, "New", "Main_NewGame", 460, 10, 50, 35, 0.7f, 1, 1, CENTRE,
     &M::m_NewGame},
    {"ContinueGame", PUSH, MWIN_TEXBUT_DEFAULT, "Continue", "Main_ContinueGame", 520, 10, 65, 35, 0.7f, 1, 1,
     CENTRE, &M::m_ContinueGame},
    {"QuitGame", PUSH, MWIN_TEXBUT_DEFAULT, "End", "Main_EndGame", 595, 10, 35, 35, 0.7f, 1, 1, CENTRE,
     &M::m_QuitGame},
    {"BottomDiv", PUSH, "HorzLine", nullptr, nullptr, 5, 434, 630, 4, 0.7f, 1, 1, CENTRE, &M::m_BottomDiv},
    {"Options", PUSH, MWIN_TEXBUT_DEFAULT, "Options", "Main_Options", 5, 447, 65, 27, 0.7f, 0.9f, 0.95f, CENTRE,
     &M::m_Options},
    {"Videos", PUSH, MWIN_TEXBUT_DEFAULT, "Videos", "Main_Videos", 80, 447, 60, 27, 0.7f, 0.9f, 0.95f, CENTRE,
     &M::m_Videos},
    {"Friends", PUSH, MWIN_TEXBUT_DEFAULT, "Friends", "Friends_Title", 150, 447, 55, 27, 0.7f, 0.9f, 0.95f,
     CENTRE, &M::m_Friends},
    {"Tips", PUSH, MWIN_TEXBUT_DEFAULT, "Tips", "Main_Tips", 215, 447, 55, 27, 0.7f, 0.9f, 0.95f, CENTRE,
     &M::m_Tips},
    {"OCM", PUSH, MWIN_TEXBUT_DEFAULT, nullptr, nullptr, 280, 447, 35, 27, 0.7f, 0.9f, 0.95f, CENTRE, &M::m_OCM},
    {"OtherGames", PUSH, MWIN_TEXBUT_DEFAULT, "Other Games", "Main_OtherGames", 325, 447, 75, 27, 0.7f, 0.9f,
     0.95f, CENTRE, &M::m_OtherGames},
    {"PlayerChange", PUSH, MWIN_TEXBUT_DEFAULT, "Player: Unset", "Main_PlayerName", 410, 447, 105, 27, 0.7f, 0.9f,
     0.95f, CENTRE, &M::m_PlayerChange},
    {"About", PUSH, MWIN_TEXBUT_DEFAULT, "About", "About_Title", 525, 447, 55, 27, 0.7f, 0.9f, 0.95f, CENTRE,
     &M::m_About},
    {"Exit", PUSH, MWIN_TEXBUT_DEFAULT, "Exit", "Main_Exit", 590, 447, 45, 27, 0.7f, 0.9f, 0.95f, CENTRE, &M::m_Exit},
};

} // namespace

// Builds no controls; it only leaves the controller in a known state, with its control pointers
// null until the window is filled.
MainCollectionController::MainCollectionController(MWinScreens *screens) : KivDesktopScreenController("Main")
{
    m_screens = screens;
    m_mwin = nullptr;
    // During this constructor the object is not yet a MainCC, so the override in MainCC does not
    // run here, even when a MainCC is being created.
    ClearButtonPointers();
    // A null screens pointer is accepted and skips this registration.
    if (screens)
        KivSetScreensVar(this, screens, ENG_FUNC);
}

// Forgets the controls without destroying them. Walking the table means that a new row is covered
// here without further change, but a control field without a row would keep its old value.
void MainCollectionController::ClearControlPointers()
{
    for (const MainControl &c : kMainControls)
        this->*c.slot = nullptr;
}

// Builds the controls in table order and stores each in its field. Returns true only if all were
// added.
bool MainCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    // Cleared before the window is checked, so that a failed call cannot leave pointers from an
    // earlier window behind.
    for (const MainControl &c : kMainControls)
        this->*c.slot = nullptr;
    if (!window)
    {
        DebugError(ENG_FUNC, "No window");
        return false;
    }
    // One failure does not stop the loop. If "Tab" could not be added, m_Tab stays null, "Games"
    // and the later rows are still built, and the result is false. Code that uses the fields after
    // a failure must therefore expect single null pointers.
    bool ok = true;
    for (const MainControl &c : kMainControls)
    {
        // The first three colour components are fixed at 1 and only the fourth comes from the row:
        // 0.8 for "GameTitle", 0.7 for the other rows.
        const _KivControlStyle style = {"Main", {1, 1, 1, c.alpha}};
        this->*c.slot = KivAddControl(window, c.id, c.type, c.texbut, c.text ? c.text : "", c.token, c.x, c.y, c.w, c.h, c.sx, c.sy,
                                      c.align, style);
        if (!(this->*c.slot))
            ok = false;
    }
    // Reported once after the loop, however many controls failed; the null fields show which ones.
    if (!ok)
        DebugError(ENG_FUNC, "Could not add button(s) to window");
    return ok;
}

// Defined beside the layout because the table is visible only in this source file. The index
// follows table order, so inserting or moving a row shifts the number of the rows after it.
const char *MainCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kMainControls, i);
}
