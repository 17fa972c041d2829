#pragma once
// MWinCollection: the windows of one screen (or of a popup).
//
// A collection keeps five window lists, one per screen layout (this platform uses layout 0),
// knows which of its windows is active, handles modal windows (while one is shown the others
// are drawn under it and take no input), has an optional background image and an optional
// input area, and passes Escape to its Escape window's Escape button through the queue.

#include "mwin/MWinWindow.h"

class MWinDesktop;

class MWinCollection
{
    friend class MWinDesktop;

public:
    MWinCollection(MWin *mwin, const char *id, MWinDesktop *desktop);
    ~MWinCollection();
    MWinCollection(const MWinCollection &) = delete;
    MWinCollection &operator=(const MWinCollection &) = delete;

    const char *GetID() const { return m_id; }
    MWinCollection *GetNext() const { return m_next; }
    MWinCollection *GetPrev() const { return m_prev; }
    bool IsActive() const { return m_active; }
    void Activate();
    void Deactivate();
    int GetScreenLayout();
    void SetScreenLayout(int layout);
    void SetScaled(char scaled);
    bool IsScaled() const { return m_scaled; }
    bool SetAreaFromFirstWindow();
    void SetArea(const _Dimension *area, char limited);
    bool IsAreaLimited() const { return m_area_limited; }
    const _Dimension *GetAreaP() const { return &m_area; }
    void TurnOffInput() { m_input_on = 0; }
    void SetBgTextureFile(const char *file, char opt1, char opt2);
    bool CreateBgTexture();
    bool CreateGraphicsObjects();
    void DestroyGraphicsObjects();
    void SetDimUnderModal(char on) { m_dim_under_modal = on; }
    bool IsModalShown() const { return m_modal_shown; }
    int GetPopupSavedActive() const { return m_popup_saved_active; }
    void SetPopupSavedActive(int v) { m_popup_saved_active = v; }

    MWinWindow *AddWindow(const char *id, const _MWinWindowCreateInfo *info);
    void RemoveAllWindows();
    void WindowsChanged();
    MWinWindow *GetWindowFromID(const char *id, char report);
    MWinButton *GetButtonFromIDs(const char *window_id, const char *button_id, char report);
    int GetNumWindows();
    MWinWindow *GetNthWindow(int n);
    MWinWindow *GetFirstWindow();
    MWinWindow *GetActiveWindow();
    void SetEscapeWindow(MWinWindow *window) { m_escape_window = window; }
    MWinWindow *GetEscapeWindow() const { return m_escape_window; }
    void ForgetWindow(MWinWindow *window);
    // Called by a window that becomes active: it keeps the keys while the pointer rests outside
    // every window.
    void NoteActivated(MWinWindow *window) { m_key_window = window; }
    // The window that takes the keys: the active one; with none active (the pointer outside every
    // window) the first shown modal window while one is shown, else the window that was active
    // last when it is still shown, else the only shown window; null when none qualifies.
    MWinWindow *GetKeyWindow();

    bool Render();
    bool Tick();
    bool HandleMouseMove();
    void ReactivateWindow();
    bool HandleButtonPressed(int button, char pressed, char c);
    bool HandleKeyDown(int key);
    bool HandleKeyDownChar(int character);
    bool HandleKeyUp(int key);
    bool HandleMouseWheel(int lines);
    bool HandleDoubleClick(int button);
    void UpdateLanguageTexts();

private:
    bool LayoutOk();
    MWinWindow *Head() { return m_windows[GetScreenLayout()]; }
    void RenderWindows(bool modal, bool active);
    void ClearPressedAndHighlights(MWinWindow *window);
    template <typename F> bool WalkToActiveWindow(F handle);

    char m_active = 0;
    char m_bg_texture_file[256];
    char m_bg_opt1 = 0, m_bg_opt2 = 0;
    EngTexture *m_bg_texture = nullptr;
    char m_input_on = 1;
    int m_screen_layout = 0;
    char m_layout_set = 0;
    char m_modal_shown = 0;
    char m_dim_under_modal = 0;
    MWin *m_mwin;
    MWinDesktop *m_desktop;
    char m_id[MWIN_ID_SIZE];
    MWinWindow *m_windows[MWIN_NUM_LAYOUTS] = {};
    MWinCollection *m_next = nullptr;
    MWinCollection *m_prev = nullptr;
    char m_area_limited = 0;
    _Dimension m_area = {0, 0, MWIN_SCREEN_W, MWIN_SCREEN_H};
    char m_scaled = 1;
    int m_popup_saved_active = 0;
    MWinWindow *m_escape_window = nullptr;
    MWinWindow *m_key_window = nullptr;
};
