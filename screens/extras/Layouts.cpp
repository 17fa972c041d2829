// The developer layout screens' layouts (see Layouts.h).

#include "screens/extras/Layouts.h"
#include "mwin/MWinScreenDescriptor.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "screens/extras/ExtrasLayout.h"

namespace
{
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const char *const NONE = MWIN_TEXBUT_NONE;
// Short names for the button kinds, which keep a table row on one line. CHOICE, LIST and SCROLL
// are used by a few rows; the others are push buttons.
const _MWinButtonType PUSH = MWIN_BUTTON_PUSH, CHOICE = MWIN_BUTTON_CHOICE, LIST = MWIN_BUTTON_LIST,
                      SCROLL = MWIN_BUTTON_HORZ_SCROLLBAR;
const _MWinTextAlign CENTRE = MWIN_ALIGN_CENTRE, LEFT = MWIN_ALIGN_LEFT;
// Common colour for the controls of both screens in this file.
const _ColourRGBA kText = {1, 1, 1, 0.7f};

using L = LayoutsCollectionController;
using LDef = _ExtrasControlDef<L>;
// The pair used by the rows of the table below, except VarType, which has 0.9 and 0.95 of its own.
// Changing it here changes the other rows together.
const float LSX = 1, LSY = 1.1f;
// The Y controls repeat the X controls 100 units lower: XM3 is at (10, 60) and YM3 at (10, 160). A
// few X rows have fractional positions or widths, so the two blocks are not exact copies. The
// minus buttons end at 90 + 30 = 120 and the plus buttons begin at 170, leaving a gap of 50
// between them.
const LDef kLayoutsControls[] = {
    {&L::m_YM3, "YM3", PUSH, DEF, "---", nullptr, 10, 160, 30, 30, LSX, LSY, CENTRE},
    {&L::m_YM2, "YM2", PUSH, DEF, "--", nullptr, 50, 160, 30, 30, LSX, LSY, CENTRE},
    {&L::m_YM1, "YM1", PUSH, DEF, "-", nullptr, 90, 160, 30, 30, LSX, LSY, CENTRE},
    {&L::m_YP1, "YP1", PUSH, DEF, "+", nullptr, 170, 160, 30, 30, LSX, LSY, CENTRE},
    {&L::m_YP2, "YP2", PUSH, DEF, "++", nullptr, 210, 160, 30, 30, LSX, LSY, CENTRE},
    {&L::m_YP3, "YP3", PUSH, DEF, "+++", nullptr, 250, 160, 30, 30, LSX, LSY, CENTRE},
    {&L::m_YPrev, "YPrev", PUSH, DEF, "<", nullptr, 10, 200, 40, 30, LSX, LSY, CENTRE},
    {&L::m_YVarName, "YVarName", PUSH, DEF, "unset", nullptr, 60, 200, 170, 30, LSX, LSY, CENTRE},
    {&L::m_YNext, "YNext", PUSH, DEF, ">", nullptr, 240, 200, 40, 30, LSX, LSY, CENTRE},
    {&L::m_XM3, "XM3", PUSH, DEF, "---", nullptr, 10, 60, 30, 30, LSX, LSY, CENTRE},
    {&L::m_XM2, "XM2", PUSH, DEF, "--", nullptr, 50, 60, 30, 30, LSX, LSY, CENTRE},
    {&L::m_XM1, "XM1", PUSH, DEF, "-", nullptr, 90, 60, 30, 30, LSX, LSY, CENTRE},
    {&L::m_XP1, "XP1", PUSH, DEF, "+", nullptr, 170, 60, 30, 30, LSX, LSY, CENTRE},
    {&L::m_XP2, "XP2", PUSH, DEF, "++", nullptr, 210.11f, 60, 30, 30, LSX, LSY, CENTRE},
    {&L::m_XP3, "XP3", PUSH, DEF, "+++", nullptr, 249.71f, 60, 30, 30, LSX, LSY, CENTRE},
    {&L::m_XPrev, "XPrev", PUSH, DEF, "<", nullptr, 10, 100, 40, 30, LSX, LSY, CENTRE},
    {&L::m_XVarName, "XVarName", PUSH, DEF, "unset", nullptr, 60, 100, 170, 30, LSX, LSY, CENTRE},
    {&L::m_XNext, "XNext", PUSH, DEF, ">", nullptr, 240, 100, 39.71f, 30, LSX, LSY, CENTRE},
    {&L::m_GamePrev, "GamePrev", PUSH, DEF, "<", nullptr, 10, 270, 40, 30, LSX, LSY, CENTRE},
    {&L::m_GameName, "GameName", PUSH, DEF, "unset", nullptr, 60, 270, 170, 30, LSX, LSY, CENTRE},
    {&L::m_GameNext, "GameNext", PUSH, DEF, ">", nullptr, 240, 270, 40, 30, LSX, LSY, CENTRE},
    {&L::m_VarType, "VarType", CHOICE, DEF, "unset", nullptr, 10, 10, 200, 30, 0.9f, 0.95f, CENTRE},
    {&L::m_Save, "Save", PUSH, DEF, "Save", nullptr, 220, 10, 60, 30, LSX, LSY, CENTRE},
};
// The 290 by 310 size leaves a margin of 10 around the controls: the right column ends at 250 + 30
// = 280 and the bottom row at 270 + 30 = 300. Enlarge it when adding a row below.
const _OptionsWindowDef kLayoutsWindow = {195,  105,  290, 310, 2,  0, "", nullptr, NONE, "Back1", MWIN_FONT_DEFAULT,
                                         {0, 0, 0, 1}, 1, 1, LEFT};

using D = DesignerCollectionController;
using DDef = _ExtrasControlDef<D>;
// Shared like LSX and LSY above; AddCardScale and CopyDesktop use the smaller 0.7 and 0.6 to match
// their height of 10.
const float DSX = 0.75f, DSY = 0.9f;
// The tools keep to the left 190 units and to the strip from 450 down, clear of RenderBg, which
// covers 195 to 630 across and 10 to 445 down. The step buttons stand in three columns at 135, 155
// and 175, with the unsuffixed pair outermost and the pair numbered 3 next to the scroll bar. A
// plus at 170 and its minus at 185, both 10 high, together span the 25 units of the bar beside
// them. ShowSpaces2 is the id of the "Selected: Nothing" line.
const DDef kDesignerControls[] = {
    {&D::m_RenderBg, "RenderBg", PUSH, "Back1", "", nullptr, 195, 10, 435, 435, DSX, DSY, CENTRE},
    {&D::m_NextGame, "NextGame", PUSH, DEF, ">", nullptr, 165, 25, 25, 20, DSX, DSY, CENTRE},
    {&D::m_Done, "Done", PUSH, DEF, "Done", nullptr, 580, 450, 55, 25, DSX, DSY, CENTRE},
    {&D::m_Layout, "Layout", CHOICE, DEF, "", nullptr, 5, 450, 310, 25, DSX, DSY, CENTRE},
    {&D::m_CurGame, "CurGame", LIST, DEF, "Row 1", nullptr, 5, 25, 125, 20, DSX, DSY, CENTRE},
    {&D::m_ShowSpaces, "ShowSpaces", PUSH, DEF, "Spaces: Off", nullptr, 490, 450, 75, 25, DSX, DSY, CENTRE},
    {&D::m_PrevGame, "PrevGame", PUSH, DEF, "<", nullptr, 135, 25, 25, 20, DSX, DSY, CENTRE},
    {&D::m_ShowSpaces2, "ShowSpaces2", PUSH, "Back2", "Selected: Nothing", nullptr, 5, 320, 185, 25, DSX, DSY, LEFT},
    {&D::m_SelPos, "SelPos", LIST, DEF, "Row 1", nullptr, 5, 350, 125, 25, DSX, DSY, LEFT},
    {&D::m_SelMaxCards, "SelMaxCards", LIST, DEF, "Row 1", nullptr, 5, 380, 125, 25, DSX, DSY, LEFT},
    {&D::m_PosRight, "PosRight", PUSH, DEF, ">", nullptr, 165, 375, 25, 25, DSX, DSY, CENTRE},
    {&D::m_PosLeft, "PosLeft", PUSH, DEF, "<", nullptr, 135, 375, 25, 25, DSX, DSY, CENTRE},
    {&D::m_PosUp, "PosUp", PUSH, DEF, "^", nullptr, 150, 350, 25, 25, DSX, DSY, CENTRE},
    {&D::m_PosDown, "PosDown", PUSH, DEF, "v", nullptr, 150, 400, 25, 25, DSX, DSY, CENTRE},
    {&D::m_CardScale, "CardScale", SCROLL, DEF, "Card Scale:", nullptr, 5, 140, 125, 25, DSX, DSY, LEFT},
    {&D::m_XVar, "XVar", SCROLL, DEF, "X:", nullptr, 45, 170, 85, 25, DSX, DSY, LEFT},
    {&D::m_XNext, "XNext", PUSH, DEF, ">", nullptr, 25, 170, 15, 25, DSX, DSY, CENTRE},
    {&D::m_XPrev, "XPrev", PUSH, DEF, "<", nullptr, 5, 170, 15, 25, DSX, DSY, CENTRE},
    {&D::m_YVar, "YVar", SCROLL, DEF, "Y:", nullptr, 45, 200, 85, 25, DSX, DSY, LEFT},
    {&D::m_YNext, "YNext", PUSH, DEF, ">", nullptr, 25, 200, 15, 25, DSX, DSY, CENTRE},
    {&D::m_YPrev, "YPrev", PUSH, DEF, "<", nullptr, 5, 200, 15, 25, DSX, DSY, CENTRE},
    {&D::m_XMinus, "XMinus", PUSH, DEF, "-", nullptr, 175, 185, 15, 10, DSX, DSY, CENTRE},
    {&D::m_XPlus, "XPlus", PUSH, DEF, "+", nullptr, 175, 170, 15, 10, DSX, DSY, CENTRE},
    {&D::m_YMinus, "YMinus", PUSH, DEF, "-", nullptr, 175, 215, 15, 10, DSX, DSY, CENTRE},
    {&D::m_YPlus, "YPlus", PUSH, DEF, "+", nullptr, 175, 200, 15, 10, DSX, DSY, CENTRE},
    {&D::m_XMinus2, "XMinus2", PUSH, DEF, "-", nullptr, 155, 185, 15, 10, DSX, DSY, CENTRE},
    {&D::m_XPlus2, "XPlus2", PUSH, DEF, "+", nullptr, 155, 170, 15, 10, DSX, DSY, CENTRE},
    {&D::m_YMinus2, "YMinus2", PUSH, DEF, "-", nullptr, 155, 215, 15, 10, DSX, DSY, CENTRE},
    {&D::m_YPlus2, "YPlus2", PUSH, DEF, "+", nullptr, 155, 200, 15, 10, DSX, DSY, CENTRE},
    {&D::m_XMinus3, "XMinus3", PUSH, DEF, "-", nullptr, 135, 185, 15, 10, DSX, DSY, CENTRE},
    {&D::m_XPlus3, "XPlus3", PUSH, DEF, "+", nullptr, 135, 170, 15, 10, DSX, DSY, CENTRE},
    {&D::m_YMinus3, "YMinus3", PUSH, DEF, "-", nullptr, 135, 215, 15, 10, DSX, DSY, CENTRE},
    {&D::m_YPlus3, "YPlus3", PUSH, DEF, "+", nullptr, 135, 200, 15, 10, DSX, DSY, CENTRE},
    {&D::m_ScaleMinus, "ScaleMinus", PUSH, DEF, "-", nullptr, 175, 155, 15, 10, DSX, DSY, CENTRE},
    {&D::m_ScalePlus, "ScalePlus", PUSH, DEF, "+", nullptr, 175, 140, 15, 10, DSX, DSY, CENTRE},
    {&D::m_ScaleMinus2, "ScaleMinus2", PUSH, DEF, "-", nullptr, 155, 155, 15, 10, DSX, DSY, CENTRE},
    {&D::m_ScalePlus2, "ScalePlus2", PUSH, DEF, "+", nullptr, 155, 140, 15, 10, DSX, DSY, CENTRE},
    {&D::m_ScaleMinus3, "ScaleMinus3", PUSH, DEF, "-", nullptr, 135, 155, 15, 10, DSX, DSY, CENTRE},
    {&D::m_ScalePlus3, "ScalePlus3", PUSH, DEF, "+", nullptr, 135, 140, 15, 10, DSX, DSY, CENTRE},
    {&D::m_AddCardScale, "AddCardScale", PUSH, DEF, "Add", nullptr, 135, 125, 30, 10, 0.7f, 0.6f, CENTRE},
    {&D::m_CopyDesktop, "CopyDesktop", PUSH, DEF, "Copy Desktop", nullptr, 65, 230, 45, 10, 0.7f, 0.6f, CENTRE},
    {&D::m_Ratio, "Ratio", SCROLL, DEF, "Ratio:", nullptr, 350, 450, 85, 25, DSX, DSY, LEFT},
    {&D::m_RatioOne, "RatioOne", PUSH, DEF, "1:1", nullptr, 440, 450, 20, 25, DSX, DSY, CENTRE},
};
// Takes the full 640 by 480 area from the origin, so positions in the table above can be read
// directly as screen positions in that area.
const _OptionsWindowDef kDesignerWindow = {0,    0,    640, 480, 0, 0, "", nullptr, NONE, NONE, MWIN_FONT_DEFAULT,
                                          {0, 0, 0, 1}, 1, 1, LEFT};
} // namespace

// --- Layouts ---

LayoutsCollectionController::LayoutsCollectionController(MWinScreens *screens)
    : MWinFullScreenController("Layouts", false)
{
    ClearButtonPointers();
    // A null registry is accepted: the controller is then built without being connected to one.
    if (screens)
        OptionsSetScreensVar(this, screens, ENG_FUNC);
}

// Sets the pointers to null through the same table that fills them, so no stale pointer to a
// removed button remains. A new control needs its member in the class and a row in the table, but
// no line here.
void LayoutsCollectionController::ClearControlPointers()
{
    for (const LDef &d : kLayoutsControls)
        this->*d.slot = nullptr;
}

MWinWindow *LayoutsCollectionController::AddMainWin(MWinCollection *collection)
{
    // ENG_FUNC passes this method's name along, which tells the callers of the shared helper
    // apart.
    return OptionsAddWindow(collection, this, kLayoutsWindow, ENG_FUNC);
}

bool LayoutsCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    // The helper gets the object as well as the window, because each row's slot names the member
    // that belongs to the button. The result is handed straight to the caller, with no per-control
    // adjustment as on the adverts screen.
    return ExtrasAddControls(this, window, kLayoutsControls, "Main", kText, ENG_FUNC);
}

// --- Designer ---

DesignerCollectionController::DesignerCollectionController(MWinScreens *screens)
    : MWinFullScreenController("Designer", false)
{
    // Same order as in the Layouts controller: the pointers are cleared before the object is
    // connected to the registry, so nothing reached through it sees old values.
    ClearButtonPointers();
    if (screens)
        OptionsSetScreensVar(this, screens, ENG_FUNC);
}

void DesignerCollectionController::ClearControlPointers()
{
    // Walks the Designer table; the two screens have separate tables because a slot is a pointer
    // to a member of one particular class.
    for (const DDef &d : kDesignerControls)
        this->*d.slot = nullptr;
}

MWinWindow *DesignerCollectionController::AddMainWin(MWinCollection *collection)
{
    // Differs from the Layouts window in its definition alone, so changes to position or size
    // belong in kDesignerWindow.
    return OptionsAddWindow(collection, this, kDesignerWindow, ENG_FUNC);
}

bool DesignerCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    // Uses the same "Main" name and kText colour as the Layouts screen, so a change to that colour
    // shows on both.
    return ExtrasAddControls(this, window, kDesignerControls, "Main", kText, ENG_FUNC);
}

// Gives the control ids by position in the table, without needing an instance or a window. Row 0
// is "YM3"; inserting a row in the middle shifts the numbers after it, so add new rows at the end
// if numbers are kept elsewhere.
const char *LayoutsCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kLayoutsControls, i);
}

// As above for the Designer table, where row 0 is "RenderBg". Some ids, such as "XNext" and
// "YPrev", occur on both screens, so an id identifies a control just together with its screen.
const char *DesignerCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kDesignerControls, i);
}
