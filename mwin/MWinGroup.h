#pragma once
// MWinGroup: the list of controls of a window. Every window has exactly one. The group
// creates each control with the class its kind needs, links it at the end of a doubly linked
// list, removes and deletes controls, draws them in list order, and passes graphics creation
// and release, position updates and language changes to every control.

#include "mwin/MWinButton.h"

class MWinGroup
{
public:
    MWinGroup(MWin *mwin, MWinWindow *window);
    ~MWinGroup();
    MWinGroup(const MWinGroup &) = delete;
    MWinGroup &operator=(const MWinGroup &) = delete;

    // A control of the base class; types whose kinds do not exist are refused (null).
    MWinButton *AddButton(const char *id, _MWinButtonType type, const char *texbut_id, const char *text, float x,
                          float y, float w, float h);
    MWinButton *AddButton(const char *id, _MWinButtonType type, const char *texbut_id, const char *text, float x,
                          float y, float w, float h, MWinButtonCB callback, int int1, int int2);
    bool PreAddButton(const char *id, _MWinButtonType type, float *);
    void CompleteAddButton(MWinButton *button);
    bool RemoveButton(MWinButton *button);
    void RemoveAllButtons();
    bool Render();
    bool CreateGraphicsObjects();
    void DestroyGraphicsObjects();
    void PositionUpdated();
    void UpdateLanguageTexts();

    MWinButton *GetFirst() const { return m_first; }
    MWinButton *GetLast() const { return m_last; }
    MWinWindow *GetWindow() const { return m_window; }
    bool IsValid() const { return m_valid; }
    bool Contains(const MWinButton *button) const;
    void SetShown(char shown) { m_shown = shown; }

private:
    MWin *m_mwin;
    char m_shown = 1;
    char m_valid = 1;
    MWinWindow *m_window;
    MWinButton *m_first = nullptr;
    MWinButton *m_last = nullptr;
    MWinGroup *m_prev = nullptr;
    MWinGroup *m_next = nullptr;
};
