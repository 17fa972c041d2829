#pragma once
// MWinWindow: a rectangle of a collection that holds controls.
//
// A window may have a title bar with a title and two title-bar buttons (the hide button,
// which screens treat as Back, and an extra button), a background texture button, an Escape
// button and a default (Enter) button, and it may scroll a content area larger than itself
// (SetVirtualSize) with its own scrollbars. It is created from a _MWinWindowCreateInfo
// (MWinCollection::AddWindow); a screen's builder then adds the controls through AddButton,
// which forwards to the window's one group, and binds the window to the screen's controller,
// to whose ButtonsCallback the controls report.
//
// Input: the pointer moves the highlight, presses go to the control under the pointer,
// Escape and Enter press the Escape and default buttons through MWin's one-slot queue (so
// the press runs on the next tick, outside the input handler), Tab walks the keyboard focus,
// and the window may be dragged by its title bar (drag mode 1) or anywhere (drag mode 2).
//
// Areas: m_area is the window as given (y is the top of the client area, the title bar lies
// above it); controls' areas are relative to the client origin.

#include "mwin/MWinButton.h"

class MWinCollection;
class MWinCollectionController;

struct _MWinWindowCreateInfo
{
    int type;  // 0 normal, 1 modal
    float x;   // -9999 centres horizontally
    float y;   // top of the client area; -9999 centres vertically
    float w;   // below 0 becomes 100
    float h;   // client height; below 0 becomes 100
    int drag_mode; // 0 fixed, 1 by the title bar, 2 anywhere
    char has_hide_button;
    char has_extra_button;
    char has_title_bar;
    char title[256];
    char title_bar_texbut_id[MWIN_ID_SIZE];
    char background_texbut_id[MWIN_ID_SIZE];
    char font_id[MWIN_ID_SIZE];
    char hide_button_text[MWIN_ID_SIZE];
    char hide_button_texbut_id[MWIN_ID_SIZE];
    char extra_button_text[MWIN_ID_SIZE];
    char extra_button_texbut_id[MWIN_ID_SIZE];
    char title_token[64];
    char hide_button_token[64];
    char extra_button_token[64];
};

const float MWIN_WINDOW_CENTRE = -9999.0f;

struct _MWinWindowScrollbar
{
    float share;       // the thumb's share of the track
    float free_length; // track length minus thumb length
    _Dimension track;  // relative to the client origin
    _Dimension thumb;
    float position;
    char dragging;
    float drag_start_position;
    float drag_start_pointer;
    signed char page_step; // 1, -1 or 0
};

typedef char (*MWinWindowKeyCB)(int key, MWinWindow *window);
typedef char (*MWinWindowBackgroundCB)(MWinWindow *window, void *context);

class MWinWindow
{
    friend class MWinCollection;

public:
    MWinWindow(MWin *mwin, const char *id, MWinCollection *collection, const _MWinWindowCreateInfo *info);
    ~MWinWindow();
    MWinWindow(const MWinWindow &) = delete;
    MWinWindow &operator=(const MWinWindow &) = delete;

    // --- Identity ---
    const char *GetID() const { return m_id; }
    MWinCollection *GetCollection() const { return m_collection; }
    MWinGroup *GetGroup() const { return m_group; }
    MWin *GetMWin() const { return m_mwin; }
    MWinWindow *GetNext() const { return m_next; }
    MWinWindow *GetPrev() const { return m_prev; }
    bool IsModal() const { return m_type == 1; }
    bool IsActive() const { return m_active; }
    bool IsShown() const { return m_shown; }
    void SetShown(char shown) { m_shown = shown; }
    bool IsDragging() const { return m_dragging; }
    bool IsStretched() const { return m_stretched; }
    void SetStretched(char on) { m_stretched = on; }
    bool HasTitleBar() const { return m_info.has_title_bar; }
    bool IsFramed() const { return false; } // framed windows come with the frame control
    const _MWinWindowCreateInfo *GetInfo() const { return &m_info; }
    int GetPopupSavedActive() const { return m_popup_saved_active; }
    void SetPopupSavedActive(int v) { m_popup_saved_active = v; }

    // --- Areas ---
    void SetArea(float x, float y, float w, float h);
    void SetPosAndSize(float x, float y, float w, float h) { SetArea(x, y, w, h); }
    void SetPosition(float x, float y);
    bool GetArea(_Dimension *out);
    const _Dimension *GetClientAreaP() const { return &m_client_area; }
    const _Dimension *GetTitleBarAreaP() const { return &m_title_bar_area; }
    const _Dimension *GetTitleTextAreaP() const { return &m_title_text_area; }
    const float *GetContentOffset() const { return m_content_offset; }
    float GetWidth() const { return m_area.width; }
    float GetHeight() const { return m_area.height; }
    void GetVirtualSize(float *w, float *h, char);
    _MWinLayoutSettings *GetScreenLayout();
    void SetVirtualSize(float w, float h);
    float GetScrollPosition(int axis) const { return m_scrollbars[axis].position; }
    void SetScrollPosition(int axis, float position);
    const _MWinWindowScrollbar *GetScrollbar(int axis) const { return &m_scrollbars[axis]; }
    void SetClipButtonsToWindow(char on);
    bool ClipsButtonsToWindow() const { return m_clip_to_window; }

    // --- Title and look ---
    void SetTitle(const char *title);
    const char *GetTitle() const { return m_info.title; }
    void SetTitleLanguageToken(const char *token);
    void SetTitleFont(const char *id, char keep_id);
    void SetTitleTextColour(float r, float g, float b, float a);
    void SetTitleTextColour(const _ColourRGBA *colour);
    void SetTitleTextScale(float x, float y);
    void SetTitleTextAlign(_MWinTextAlign align) { m_title_align = align; }
    void SetColourMultiplier(float r, float g, float b, float a);
    void SetAlpha(float a);
    _ColourRGBA GetColourMultiplier();
    bool SetTitleBarTexBut(const char *id);
    bool SetBackgroundTexBut(const char *id);
    bool SetHideButtonTexBut(const char *id);
    bool SetExtraButtonTexBut(const char *id);

    // --- Title-bar buttons ---
    void UpdateHideAndExtraButtons(char recreate_hide, char recreate_extra, char);
    void MakeExtraButtonSmaller(char level);
    bool IsHideButton(const MWinButton *button) const { return button && m_hide_button == button; }
    bool IsExtraButton(const MWinButton *button) const { return button && m_extra_button == button; }
    MWinButton *GetHideButton() const { return m_hide_button; }
    MWinButton *GetExtraButton() const { return m_extra_button; }

    // --- Controls (through the window's group) ---
    MWinButton *AddButton(const char *id, _MWinButtonType type, const char *texbut_id, const char *text, float x,
                          float y, float w, float h);
    MWinButton *AddButton(const char *id, _MWinButtonType type, const char *texbut_id, const char *text, float x,
                          float y, float w, float h, MWinButtonCB callback, int int1, int int2);
    bool RemoveButton(MWinButton *button);
    void RemoveAllButtons();
    MWinButton *GetFirstButton();
    MWinButton *GetLastButton();
    // The focused (highlighted) control; null when hidden, empty or a list check fails.
    MWinButton *GetActiveButton();
    MWinButton *GetButtonFromID(const char *id, char report);
    void CenterAllButtons(char horizontally, char vertically);
    void CenterGroupOfButtons(MWinButton **list, int count, char horizontally, char vertically);
    void SpaceGroupOfButtons(MWinButton **list, int count, char horizontally, char vertically);

    // --- Keys, controller and callbacks ---
    void SetEscapeButton(MWinButton *button);
    void SetDefaultButton(MWinButton *button) { m_default_button = button; }
    MWinButton *GetEscapeButton() const { return m_escape_button; }
    MWinButton *GetDefaultButton() const { return m_default_button; }
    void SetKeyCallback(MWinWindowKeyCB fn) { m_key_callback = fn; }
    void SetBackgroundPressedCB(MWinWindowBackgroundCB fn, void *context);
    void SetController(MWinCollectionController *controller);
    void TurnOffController() { m_controller_on = 0; }
    MWinCollectionController *GetController(char required);
    bool SendButtonCallCallbackMessage(MWinButton *button, char report);

    // --- State, input and frame ---
    void Activate();
    void Deactivate() { m_active = 0; }
    void Hide();
    bool HoldsPointer();
    bool HandleButtonPressed(char button, char pressed, char c, char d);
    bool HandleMouseMove();
    bool HandleKeyDown(int key);
    bool HandleDoubleClick(int button);
    bool HandleMouseWheel(int lines);
    bool HandleKeyDownChar(int character);
    bool HandleKeyUp(int key);
    bool ActiveButtonHoldsInput();
    bool DragThumb();
    bool Tick();
    bool Render();
    bool CreateGraphicsObjects();
    void DestroyGraphicsObjects();
    void UpdateLanguageTexts();
    // Forgets a control that is being deleted (Escape and default roles).
    void ForgetButton(MWinButton *button);

private:
    void BuildTitleBarAreas();
    void BuildScrollbarGeometry();
    void ApplyScrollPosition(int axis);
    bool HandleScrollPress(char pressed);
    void ButtonsPositionUpdated();
    bool PressKeyButton(MWinButton *button, int key);
    bool TabWalk(char backward);
    MWinButton *CreateTitleButton(const char *id, const char *texbut_id, const char *font, const char *token,
                                  const char *text);
    template <typename F> bool WalkToHighlighted(F handle);
    void DeleteTitleButton(MWinButton **button);
    void LoseAllHighlights();
    int ResolveTexBut(const char *id, int standard, bool *ok);
    bool SetTexButSlot(const char *id, int standard, int *num, char *record_id, MWinButton *button);

    MWin *m_mwin;
    int m_type = 0;
    char m_created_ok = 0;
    MWinButton *m_hide_button = nullptr;
    MWinButton *m_extra_button = nullptr;
    char m_extra_smaller = 0;
    char m_active = 0;
    char m_shown = 1;
    int m_title_token_num = -1;
    char m_dragging = 0;
    float m_drag_start_pointer[2] = {0, 0};
    float m_drag_start_position[2] = {0, 0};
    _MWinWindowScrollbar m_scrollbars[2];
    float m_content_offset[2] = {0, 0};
    MWinWindowKeyCB m_key_callback = nullptr;
    MWinWindowBackgroundCB m_background_pressed_cb = nullptr;
    void *m_background_pressed_context = nullptr;
    MWinCollectionController *m_controller = nullptr;
    char m_controller_on = 0;
    char m_id[MWIN_ID_SIZE];
    MWinCollection *m_collection = nullptr;
    MWinGroup *m_group = nullptr;
    MWinWindow *m_prev = nullptr;
    MWinWindow *m_next = nullptr;
    _MWinWindowCreateInfo m_info;
    _Dimension m_area = {0, 0, 0, 0};
    _Dimension m_client_area = {0, 0, 0, 0};
    _Dimension m_title_bar_area = {0, 0, 0, 0};
    _Dimension m_title_text_area = {0, 0, 0, 0};
    _Dimension m_inner_area = {0, 0, 0, 0};
    char m_stretched = 0;
    MWinButton *m_escape_button = nullptr;
    MWinButton *m_default_button = nullptr;
    int m_title_font_num = -1;
    int m_title_bar_texbut = -1;
    int m_hide_texbut = -1;
    int m_extra_texbut = -1;
    int m_background_texbut = -1;
    int m_popup_saved_active = 0;
    _ColourRGBA m_title_colour = {0, 0, 0, 1};
    float m_title_scale[2] = {1, 1};
    _MWinTextAlign m_title_align = MWIN_ALIGN_LEFT;
    char m_colour_multiplier_on = 0;
    _ColourRGBA m_colour_multiplier = {1, 1, 1, 1};
    float m_virtual_w = 0, m_virtual_h = 0;
    char m_has_virtual = 0;
    char m_clip_to_window = 1;
    double m_scroll_note_time = 0;
};
