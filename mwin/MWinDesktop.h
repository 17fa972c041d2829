#pragma once
// MWinDesktop: the ordered list of collections (later ones lie on top).
//
// It draws the collections in order (inactive first, then a dim when set, then the active
// ones) and routes every input event MWin passes it: first to an open drop-down list, then
// to the collection under the pointer (moves and presses) or to every active collection (keys,
// wheel, double clicks). A handler that changes the screen (removing the collection it was
// working on) stops the routing at once.

#include "mwin/MWinCollection.h"

class MWinDesktop
{
public:
    explicit MWinDesktop(MWin *mwin);
    ~MWinDesktop();
    MWinDesktop(const MWinDesktop &) = delete;
    MWinDesktop &operator=(const MWinDesktop &) = delete;

    MWinCollection *AddCollection(const char *id);
    bool RemoveCollection(const char *id);
    void RemoveAllCollections();
    MWinCollection *GetCollectionFromID(const char *id, char report);
    bool DoesCollectionExist(const char *id);
    MWinCollection *GetFirstCollection() const { return m_first_collection; }
    int GetNumCollections();
    MWinCollection *GetActiveCollection();
    MWinWindow *GetActiveWindow();
    MWinButton *GetActiveButton();
    bool IsValid() const { return m_valid == 1; }
    void SetDim(char on) { m_dim = on; }
    void SetDimAmount(float amount) { m_dim_amount = amount; }

    bool Render();
    // Render in two halves, for drawing of the program's own between them: the collections
    // behind the active ones, then the dimming (under a popup) and the active collections.
    void RenderInactive();
    void RenderDimAndActive();
    bool RenderPopupCollection();
    bool Tick();
    bool CreateGraphicsObjects();
    void DestroyGraphicsObjects();

    bool MouseMove();
    bool ButtonPressed(int button, char pressed, char c);
    bool ButtonDoubleClicked(int button);
    bool MouseWheelMoved(int lines);
    bool KeyDown(int key);
    bool KeyDownChar(int character);
    bool KeyUp(int key);
    bool PickCollectionUnderPointer();
    void ReactivateUnderPointer();

    // Deactivates every collection but keep (null: all).
    void DeactivateAllBut(MWinCollection *keep);
    bool IsInList(const MWinCollection *collection);

private:
    enum RoutedKind
    {
        ROUTE_DOUBLE_CLICK,
        ROUTE_WHEEL,
        ROUTE_KEY_DOWN,
        ROUTE_KEY_CHAR,
        ROUTE_KEY_UP
    };
    bool RouteToActiveCollections(RoutedKind kind, int value);
    void DeleteCollection(MWinCollection *collection);

    char m_valid = 1;
    MWin *m_mwin;
    MWinCollection *m_first_collection = nullptr;
    char m_dim = 0;
    float m_dim_amount = 0.5f;
};
