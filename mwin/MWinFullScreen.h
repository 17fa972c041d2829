#pragma once
// MWinFullScreenController: the layout base of a screen that is one collection on the toolkit's
// desktop, named when the screen is made, holding one window "MainWin" over the screen. It adds
// the collection, builds the window and hands it to the layout class's control builder, and
// forgets the collection, the window and the layout class's controls when the screen goes.
//
// The layout class writes only what is its own: the controls (AddMainWinWindowButtonsToWindowNormal),
// how it forgets them (ClearControlPointers) and, when its window is not the plain full-screen
// one, the window (AddMainWin).

#include "mwin/MWinCollectionController.h"
#include "mwin/MWinWindow.h"

// The plain full-screen window: type 0 at 0, 0, 640 x 480, fixed, no title-bar buttons, no
// background or title-bar texture, the default font, an empty title.
_MWinWindowCreateInfo MWinFullScreenWindowInfo();

// Adds the window MainWin from MWinFullScreenWindowInfo to the collection with a white, left
// aligned title of scale 1 x 1 and no virtual size; null (reported under caller) when it could
// not be added.
MWinWindow *MWinAddFullScreenWindow(MWinCollection *collection, const char *caller);

class MWinFullScreenController : public MWinCollectionController
{
public:
    bool CreateCollection(MWin *mwin) override;
    // Forgets the collection, the window and (ClearControlPointers) every control.
    void ClearButtonPointers() override;
    // Only the desktop layout exists on this platform; every layout number builds it.
    bool BuildCollectionLayout(MWinCollection *collection, int layout) override;

    // The desktop layout's window and its controls; the window is the controller's own.
    bool AddMainWinWindowToCollectionNormal(MWinCollection *collection);
    virtual bool AddMainWinWindowButtonsToWindowNormal(MWinWindow *window) = 0;

    MWinCollection *m_collection = nullptr;
    MWinWindow *m_MainWin = nullptr;

protected:
    // controls_required: a control that could not be added fails the screen's build (its
    // collection is then removed again); otherwise the screen stands without it.
    explicit MWinFullScreenController(const char *collection_name, bool controls_required = true)
        : m_collection_name(collection_name), m_controls_required(controls_required)
    {
    }
    ~MWinFullScreenController() = default;

    // Adds the screen's window to the collection; the plain full-screen window unless the layout
    // class makes its own. Null when it could not be added.
    virtual MWinWindow *AddMainWin(MWinCollection *collection);
    virtual void ClearControlPointers() {}

private:
    const char *m_collection_name;
    bool m_controls_required;
};
