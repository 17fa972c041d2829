/*
 * Declares two pairs of classes for the screens described below. In each pair a collection
 * controller extends MWinFullScreenController, keeps raw button pointers that start null, and
 * overrides the hooks for adding the main window, adding its controls and clearing the pointers. A
 * thin class derived from it adds no state of its own, just the compile-time screen number and
 * name, a static lookup of control ids, and a constructor that passes the screens object down.
 * Neither pair overrides a button callback here, so presses are left to the base class.
 */
#pragma once
// The two developer layout screens: Layouts (screen 26), a small editor of a game's layout
// variables, and Designer (screen 32), a full-screen card-layout designer. Only their layouts
// exist in this program: shown, they display their controls, the toolkit's own control
// behaviour works, and no press does anything else.

#include "mwin/MWinFullScreen.h"
#include "records/GameIds.h"

class MWinWindow;
class MWinCollection;

class LayoutsCollectionController : public MWinFullScreenController
{
public:
    explicit LayoutsCollectionController(MWinScreens *screens);
    // The defaulted destructor does not delete what the button pointers refer to, because they are
    // raw pointers. A control's lifetime has to be managed elsewhere.
    virtual ~LayoutsCollectionController() = default;

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
    // The initializers make each pointer null before the constructor body runs, so code that can
    // run before the controls are added has to test for null.
    MWinButton *m_YM3 = nullptr, *m_YM2 = nullptr, *m_YM1 = nullptr, *m_YP1 = nullptr, *m_YP2 = nullptr,
               *m_YP3 = nullptr, *m_YPrev = nullptr, *m_YVarName = nullptr, *m_YNext = nullptr, *m_XM3 = nullptr,
               *m_XM2 = nullptr, *m_XM1 = nullptr, *m_XP1 = nullptr, *m_XP2 = nullptr, *m_XP3 = nullptr,
               *m_XPrev = nullptr, *m_XVarName = nullptr, *m_XNext = nullptr, *m_GamePrev = nullptr,
               *m_GameName = nullptr, *m_GameNext = nullptr, *m_VarType = nullptr, *m_Save = nullptr;

protected:
    MWinWindow *AddMainWin(MWinCollection *collection) override;
    void ClearControlPointers() override;
};

class LayoutsCC : public LayoutsCollectionController
{
public:
    // Being static constexpr, the number and the name can be read from the class without
    // constructing the screen.
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_LAYOUTS;
    static constexpr const char *SCREEN_NAME = "LayoutsCC";
    static const char *ScreenControlId(int i);
    explicit LayoutsCC(MWinScreens *screens) : LayoutsCollectionController(screens) {}
};

class DesignerCollectionController : public MWinFullScreenController
{
public:
    explicit DesignerCollectionController(MWinScreens *screens);
    virtual ~DesignerCollectionController() = default;

    bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) override;
    MWinButton *m_RenderBg = nullptr, *m_NextGame = nullptr, *m_Done = nullptr, *m_Layout = nullptr,
               *m_CurGame = nullptr, *m_ShowSpaces = nullptr, *m_PrevGame = nullptr, *m_ShowSpaces2 = nullptr,
               *m_SelPos = nullptr, *m_SelMaxCards = nullptr, *m_PosRight = nullptr, *m_PosLeft = nullptr,
               *m_PosUp = nullptr, *m_PosDown = nullptr, *m_CardScale = nullptr, *m_XVar = nullptr,
               *m_XNext = nullptr, *m_XPrev = nullptr, *m_YVar = nullptr, *m_YNext = nullptr, *m_YPrev = nullptr;
    MWinButton *m_XMinus = nullptr, *m_XPlus = nullptr, *m_YMinus = nullptr, *m_YPlus = nullptr,
               *m_XMinus2 = nullptr, *m_XPlus2 = nullptr, *m_YMinus2 = nullptr, *m_YPlus2 = nullptr,
               *m_XMinus3 = nullptr, *m_XPlus3 = nullptr, *m_YMinus3 = nullptr, *m_YPlus3 = nullptr,
               *m_ScaleMinus = nullptr, *m_ScalePlus = nullptr, *m_ScaleMinus2 = nullptr, *m_ScalePlus2 = nullptr,
               *m_ScaleMinus3 = nullptr, *m_ScalePlus3 = nullptr;
    // As with the pointers above, a new button needs its own null initializer, or it would hold
    // garbage until it is assigned.
    MWinButton *m_AddCardScale = nullptr, *m_CopyDesktop = nullptr, *m_Ratio = nullptr, *m_RatioOne = nullptr;

protected:
    MWinWindow *AddMainWin(MWinCollection *collection) override;
    void ClearControlPointers() override;
};

class DesignerCC : public DesignerCollectionController
{
public:
    static constexpr unsigned SCREEN_ID = KIV_SCREEN_DESIGNER;
    static constexpr const char *SCREEN_NAME = "DesignerCC";
    static const char *ScreenControlId(int i);
    explicit DesignerCC(MWinScreens *screens) : DesignerCollectionController(screens) {}
};
