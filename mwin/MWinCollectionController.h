#pragma once
// MWinCollectionController: the interface every screen implements.
//
// A screen is a pair: a layout class derived from this one (it builds the screen's collection
// in CreateCollection and forgets its stored control pointers in ClearButtonPointers) and a
// behaviour class derived from the layout class (StartingCB, TickCB, RenderCB and
// ButtonsCallback, which receives every use of the screen's controls). The behaviour class's
// constructor calls SetScreens with the program's screen manager. The layout class of a screen
// that is one full-screen window derives from MWinFullScreenController (MWinFullScreen.h), which
// writes the collection and the window once for all of them.
//
// The screen registry of the engine drives controllers through EngScreenController; the two
// bridging slots below pass its calls on in the toolkit's own types.

#include "engine/core/EngScreens.h"
#include "mwin/MWinGame.h"

class MWin;
class MWinScreens;
class MWinButton;
class MWinDesktop;
class MWinCollection;
struct _MWinButtonCallbackInfo;

enum _MWinRenderStage
{
    MWIN_RENDER_STAGE_BEFORE_WINDOWS = 0,
    MWIN_RENDER_STAGE_AFTER_WINDOWS = 1,
};

class MWinCollectionController : public EngScreenController
{
public:
    // Stores the manager, its MWin and that MWin's game hosts; a null manager is fatal.
    void SetScreens(MWinScreens *screens);
    MWinScreens *GetScreens() const { return m_screens; }
    MWin *GetMWin() const { return m_mwin; }

    using EngScreenController::CreateCollection;
    using EngScreenController::RenderCB;
    virtual bool CreateCollection(MWin *mwin) = 0;
    void ClearButtonPointers() override = 0;
    void StartingCB(void *) override {}
    void TickCB() override {}
    // A screen that looks at something by itself (a reply of the network, a file on disk) does
    // it at least this often while the program rests, as it was always ticked that often.
    static constexpr double POLL_SECONDS = 0.25;
    virtual void RenderCB(_MWinRenderStage) {}
    // A use of one of the screen's controls; false when the controller did not take it.
    virtual bool ButtonsCallback(MWinButton *, _MWinButtonCallbackInfo *) { return false; }

    // Adds the screen's collection, named name, to the desktop (mwin's when null), sets its layout
    // to mwin's and has BuildCollectionLayout fill it. When the build fails part-way the new
    // collection is removed again and the collection that was active before is active again,
    // so no half-built screen stays on the desktop; false then.
    bool AddCollectionToDesktop(MWin *mwin, MWinDesktop *desktop, const char *name);
    // Builds the windows and controls of the screen for a layout (0 Normal .. 4); the layout
    // class implements it when it uses AddCollectionToDesktop.
    virtual bool BuildCollectionLayout(MWinCollection *, int) { return false; }

    bool CreateCollection(EngScreensToolkit *toolkit) final;
    void RenderCB(int stage) final { RenderCB(static_cast<_MWinRenderStage>(stage)); }
    bool HasScreenManager() const final { return m_screens != nullptr; }

protected:
    ~MWinCollectionController() = default;

    MWinScreens *m_screens = nullptr;
    MWin *m_mwin = nullptr;
    // The game's hosts, as its MWin holds them.
    MWinGame m_game;
};
