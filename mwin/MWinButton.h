#pragma once
// MWinButton: the control base behind every control a window holds.
//
// A control is created by its window's group (MWinWindow::AddButton), lives in the group's
// doubly linked list and is deleted only by the group. What every control has in common is
// here: its id and type, its area in the window and the screen and crop areas derived from it,
// two texts or a language token, font, text colour and scale, a background (a texture button
// of the skin or a custom texture per state), a colour multiplier, the flags (ready, enabled,
// shown, highlighted, pressed, holding), a bound program variable, and the callback dispatch.
//
// Windows drive controls only through the seventeen virtual slots below (destructor first),
// so the other kinds are subclasses that slot in without changes to windows and groups
// (Create makes the class a type needs). This class itself handles 0 (plain), 1 (push button)
// and 2 (label); a group refuses the types whose kinds do not exist yet (IsTypeAvailable).
//
// Callbacks: a use of the control is first offered to the window's controller
// (MWinCollectionController::ButtonsCallback); only without a controller do the control's own
// callbacks run. After every callback the control is looked up again by its collection,
// window and control ids, so a callback may delete the control, its window or its screen:
// the dispatch then answers false and touches nothing of the control again.

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"
#include "engine/graphics/EngTriangleList.h"
#include "mwin/MWin.h"

class MWinGroup;
class EngPicture;

enum _MWinButtonType
{
    MWIN_BUTTON_PLAIN = 0,
    MWIN_BUTTON_PUSH = 1,
    MWIN_BUTTON_LABEL = 2,
    MWIN_BUTTON_TEXT_EDIT = 3,
    MWIN_BUTTON_HORZ_SCROLLBAR = 4,
    MWIN_BUTTON_VERT_SCROLLBAR = 5,
    MWIN_BUTTON_LIST = 6,
    MWIN_BUTTON_CHECKBOX = 7,
    MWIN_BUTTON_CHOICE = 8,
    MWIN_BUTTON_PANEL = 9,
    MWIN_BUTTON_COLOUR = 10,
    MWIN_BUTTON_PIE = 11,
    MWIN_BUTTON_GRAPH = 12,
    MWIN_BUTTON_SCRIPT = 13,
    MWIN_BUTTON_TABLE = 14,
    MWIN_BUTTON_FRAME = 16,
};

enum _MWinTextureState
{
    MWIN_TEXSTATE_NORMAL = 0,
    MWIN_TEXSTATE_HIGHLIGHTED = 1,
    MWIN_TEXSTATE_PRESSED = 2,
    MWIN_TEXSTATE_DISABLED = 3,
};

enum _MWinTextAlign
{
    MWIN_ALIGN_LEFT = 0,
    MWIN_ALIGN_CENTRE = 1,
    MWIN_ALIGN_RIGHT = 2,
};

enum _MWinVariableType
{
    MWIN_VAR_NONE = 0,
    MWIN_VAR_CHAR = 1,
    MWIN_VAR_INT = 3,
    MWIN_VAR_INT16 = 4,
    MWIN_VAR_FLOAT = 10,
    MWIN_VAR_COLOUR = 12,
    MWIN_VAR_TEXT = 13,
};

// What a control reports when it is used; zeroed before it is filled.
struct _MWinButtonCallbackInfo
{
    char button_id[MWIN_ID_SIZE];
    char window_id[MWIN_ID_SIZE];
    MWinButton *button;
    char text_event;
    char scroll_dragging;
    double scroll_value;
    char list_event;
    int list_pos;
    char checkbox_value;
    int choice_sel;
    char choice_event;
    int panel_event;
    int panel_pos;
    char panel_flag;
    char colour_dragging;
    int table_row;
    char table_row_selected;
    char table_heading_clicked;
    char table_flag;
};

struct _MWinCustomTexState
{
    char option;
    float left, top, right, bottom;
    float r, g, b, a;
    EngTexture *texture; // borrowed
};

typedef void (*MWinButtonCB)(MWin *mwin, _MWinButtonCallbackInfo *info, int int1, int int2);
typedef void (*MWinButtonDataCB)(MWin *mwin, _MWinButtonCallbackInfo *info, int int1, int int2, void *data);
typedef void (*MWinButtonPlainCB)(void *data);
typedef void (*MWinButtonNoArgsCB)();
typedef char (*MWinButtonWheelCB)(int delta);
typedef char (*MWinButtonKeyCB)(int key, MWinButton *button);
typedef void (*MWinButtonExtraRenderCB)(MWinButton *button, _Dimension *screen_area, _MWinTextureState state,
                                        int value, void *data);

class MWinButton
{
    friend class MWinGroup;

public:
    MWinButton(MWin *mwin, const char *id, MWinGroup *group, _MWinButtonType type, const char *texbut_id,
               const char *text, float x, float y, float w, float h);
    // Slot 0.
    virtual ~MWinButton();
    MWinButton(const MWinButton &) = delete;
    MWinButton &operator=(const MWinButton &) = delete;

    // True for the types whose behaviour exists (a group refuses the others).
    static bool IsTypeAvailable(int type);

    // --- The virtual slots, in order ---
    virtual bool CreateGraphicsObjects();                                // 1
    virtual void DestroyGraphicsObjects();                               // 2
    virtual void PositionUpdated();                                      // 3
    virtual bool Tick();                                                 // 4
    virtual void Render();                                               // 5
    virtual char HandleMouseButton(char other_button, char down, int c); // 6
    virtual char HandleDoubleClick(char other_button);                   // 7
    virtual void ClearPressed();                                         // 8
    virtual char HandleMouseMove();                                      // 9
    virtual char HandleWheel(int delta);                                 // 10
    virtual char HandleKeyDown(int key);                                 // 11
    virtual char HandleKeyChar(int character);                           // 12
    virtual char HandleKeyUp(int key);                                   // 13
    virtual char HoldsInput();                                           // 14
    virtual void SetHighlight();                                         // 15
    virtual void LoseHighlight();                                        // 16

    // --- Identity and state ---
    bool IsAlive() const { return m_alive == 1 && m_serial_check == (EngUInt16)(m_serial + 1); }
    const char *GetID() const { return m_id; }
    _MWinButtonType GetType() const { return m_type; }
    MWinWindow *GetWindow() const { return m_window; }
    MWinGroup *GetGroup() const { return m_group; }
    MWin *GetMWin() const { return m_mwin; }
    MWinButton *GetNext() const { return m_next; }
    MWinButton *GetPrev() const { return m_prev; }
    bool IsReady() const { return m_ready; }
    bool IsEnabled() const { return m_enabled; }
    bool IsShown() const { return m_shown; }
    bool IsHighlighted() const { return m_highlighted; }
    bool IsPressed() const { return m_pressed; }
    bool IsOnScreen() const { return m_on_screen; }
    void Enable();
    void Disable();
    void Hide();
    void Show();
    bool IsClickable();
    _MWinTextureState GetTextureState();
    void SetForcedState(int state) { m_forced_state = state; }
    void *GetContext(char) { return m_context; }
    void SetContext(void *context) { m_context = context; }
    // Set by the drop-down list and the text edit kinds (MWinList, MWinTextEdit).
    bool ListIsOpen() const { return m_type == MWIN_BUTTON_LIST && m_ready && m_list_open; }
    bool IsTextEditEditing() const { return m_type == MWIN_BUTTON_TEXT_EDIT && m_text_editing; }
    // The drop-down list draws its open list here, after every control of its window.
    virtual void RenderOpenList() {}
    // The control of the class its type needs (MWinControls.cpp).
    static MWinButton *Create(MWin *mwin, const char *id, MWinGroup *group, _MWinButtonType type,
                              const char *texbut_id, const char *text, float x, float y, float w, float h);

    // --- Area ---
    void SetArea(float x, float y, float w, float h);
    void SetPosAndSize(float x, float y, float w, float h);
    void SetArea(const _Dimension *area);
    void SetPosition(float x, float y);
    void SetPosition(); // recomputes the screen area only
    void GetArea(float *x, float *y, float *w, float *h);
    bool GetArea(_Dimension *out);
    const _Dimension *GetAreaP() const { return &m_area; }
    void GetScreenArea(float *x, float *y, float *w, float *h);
    bool GetScreenArea(_Dimension *out);
    const _Dimension *GetScreenAreaP() const { return &m_screen_area; }
    void GetScreenAreaInt(int *x, int *y, int *w, int *h);
    const _Dimension *GetCropAreaP() const { return &m_crop_area; }
    float GetTextMargin() const { return m_text_margin; }
    void CalcScreenArea();

    // --- Texts ---
    void SetText(const char *text);
    void SetText2(const char *text);
    void SetTextF(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
    bool HasText(int n);
    bool HasText() { return HasText(0); }
    bool HasText2() { return HasText(1); }
    const char *GetTextP();
    const char *GetTextP2();
    const char *GetTextP(int n);
    int GetTextAllocCount() const { return m_text_alloc_count; }
    bool SetLanguageToken(const char *token);
    void UpdateLanguageText();
    bool IsLanguageTokenOn() const { return m_lang_token_on; }
    void SetMultiLine(char on);
    void SetTextAlign(_MWinTextAlign align) { m_text_align = align; }
    void SetTextScale(float x, float y);
    void SetTextScale(const float *xy);
    void GetTextScale(float *x, float *y);
    void SetTextScaleRelative(char relative, char check);
    void SetTextColour(float r, float g, float b, float a);
    void SetTextColour(const _ColourRGBA *colour);
    const _ColourRGBA *GetTextColourP() const { return &m_text_colour; }
    void SetShrinkToFit(char on) { m_shrink_to_fit = on; }
    float GetTextWidth();
    void GetMultiLineTextSize(float *w, float *h);
    void GetTextSpan(float *left, float *right, float indent);

    // --- Font ---
    bool SetFont(const char *id);
    EngFont *GetFont();
    int GetFontNum() const { return m_font_num; }
    const char *GetFontID() const { return m_font_id; }
    void SetFontScaleForText();

    // --- Background, colour ---
    bool SetBackTexButToTexBut(const char *id);
    void SetBackTexButToDefault();
    void SetBackTexButToNone();
    int GetTexButNum() const { return m_texbut_num; }
    const char *GetTexButID() const { return m_texbut_id; }
    bool SetCustomTextureState(int state, EngTexture *texture, char option, float left, float top, float right,
                               float bottom, float r, float g, float b, float a);
    bool SetCustomTexture(EngTexture *texture);
    void SetColourMultiplier(float r, float g, float b, float a);
    void SetAlpha(float a);
    float GetAlpha();
    int GetMultiplierMode() const { return m_multiplier_mode; }
    void SetExtraRenderCB(MWinButtonExtraRenderCB cb, int value, void *data);

    // --- Window roles ---
    bool SetEscapeButtonForParentWindow();
    bool SetDefaultButtonForParentWindow();
    bool IsHideButtonOfParentWindow();
    bool IsExtraButtonOfParentWindow();

    // --- Callbacks ---
    bool SetCallback(MWinButtonCB fn, int int1, int int2, char check_controller);
    bool SetCallback(MWinButtonDataCB fn, int int1, int int2, void *data, char check_controller);
    bool SetPlainCallback(MWinButtonPlainCB fn, void *data);
    void ClearCallbacks();
    bool HasCallback();
    void SetKeyCallback(MWinButtonKeyCB fn) { m_key_callback = fn; }
    void SetWheelCallback(MWinButtonWheelCB fn) { m_wheel_callback = fn; }
    void SetCallOnPress(char on) { m_call_on_press = on; }
    void FillCallbackInfo(_MWinButtonCallbackInfo *info);
    // The dispatch; false when nothing took the use or the control went away in a callback.
    bool CallCallback(_MWinButtonCallbackInfo *info);
    // An internal part of another control (a bar of a colour picker) is in no group and cannot
    // be found by its own ids; the dispatch then re-checks its owner by the owner's ids.
    void SetOwnerControl(MWinButton *owner) { m_owner_control = owner; }
    MWinButton *GetOwnerControl() const { return m_owner_control; }

    // --- Variable binding ---
    bool RegisterCharVariable(char *var);
    bool RegisterIntVariable(int *var, int mult);
    bool RegisterInt16Variable(short *var, short mult);
    bool RegisterFloatVariable(float *var, float mult);
    bool RegisterColourVariable(float *var);
    _MWinVariableType GetVariableType() const { return m_var_type; }

    // --- Drawing helpers for the kinds ---
    void RenderTexBut(_MWinTextureState state);
    void RenderTexButInArea(_MWinTextureState state, const _Dimension *area);
    void RenderTexButInArea(_MWinTextureState state, float x, float y, float w, float h);
    void ApplyTextColour(EngFont *font, const _ColourRGBA *override_colour);
    bool TurnOnCrop();
    bool TurnOnWindowCrop();
    bool TurnOnCropToArea(float x, float y, float w, float h);
    bool TurnOnCropToArea(const _Dimension *area);
    void TurnOffCrop();
    _MWinLayoutSettings *GetLayoutSettings();
    void RenderText();

    // --- Picture (over the background, under the text) ---
    // A texture drawn with blend type blend_type (kind 4 + blend_type), or an animated picture
    // (kind 2). Neither is owned; the program detaches it before releasing it.
    void PictureAttachTextureToButton(EngTexture *texture, char blend_type);
    void PictureSetTextureCoordinates(float left, float top, float right, float bottom);
    void PictureSetTextureRect(const _Dimension *rect);
    char PictureAttachPictureToButton(EngPicture *picture, char animate);
    // Insets in per cent of the current screen width and height, fixed at the call.
    void PictureSetAreaPercent(float left, float top, float right, float bottom);
    void PictureDetach();
    int GetPictureKind() const { return m_picture_kind; }
    EngTexture *GetPictureTexture() const { return m_picture_texture; }
    EngPicture *GetPicture() const { return m_picture; }
    bool PictureHasTextureCoordinates() const { return m_picture_tex_coords_set != 0; }
    const float *GetPictureTextureCoordinates() const { return m_picture_tex_coords; }
    bool PictureHasInsets() const { return m_picture_insets_set != 0; }
    const float *GetPictureInsets() const { return m_picture_insets; }
    bool PictureTick();
    bool PictureRender();

    // --- Pie chart (type 11): layers 0 part sector, 1 rest disc, 2 rim disc ---
    void PieSetDefaults();
    void PieSetColours(float r1, float g1, float b1, float r2, float g2, float b2, float r3, float g3, float b3);
    void PieSetValues(float part, float total);
    float PieGetPart() const { return m_pie_part; }
    float PieGetTotal() const { return m_pie_total; }
    const float *PieGetColour(int layer) const { return m_pie_colours[layer < 0 || layer > 2 ? 0 : layer]; }
    // The radii and swept fraction of a layer as last built; false before the first build.
    bool PieGetLayer(int layer, float *rx, float *ry, float *fraction);
    // Corner k (0..64) of a layer's fan as last built.
    bool PieGetCorner(int layer, int k, float *x, float *y);
    bool PieRebuild();
    void PieRender();
    void PieDestroy();

protected:
    bool AllocAndSetText(int n, const char *text);
    bool FreeText(int n);
    void FreeTexts();
    void ResetKindState();
    bool CanPress(char other_button);
    bool IsRenderable();
    bool CropExempt();
    void RenderBack(_MWinTextureState state);
    void RenderContent(_MWinTextureState state);
    bool CallKeyCallback(int key, char used);
    void ClearBinding();
    template <typename T>
    bool RegisterScaledVariable(T *var, T mult, T **slot, T *mult_slot, _MWinVariableType type);

    char m_alive = 0;
    EngUInt16 m_serial = 0;
    EngUInt16 m_serial_check = 0;
    char m_ready = 0;
    char m_highlighted = 0, m_pressed = 0, m_enabled = 0, m_shown = 0;
    char m_on_screen = 1;
    MWinButtonCB m_callback = nullptr;
    MWinButtonDataCB m_callback_with_data = nullptr;
    MWinButtonNoArgsCB m_callback_no_args = nullptr;
    MWinButtonPlainCB m_plain_callback = nullptr;
    void *m_callback_data = nullptr;
    MWinButtonWheelCB m_wheel_callback = nullptr;
    char m_callback_set = 0;
    _MWinVariableType m_var_type = MWIN_VAR_NONE;
    char *m_var_char = nullptr;
    int *m_var_int = nullptr;
    int m_var_int_mult = 1;
    short *m_var_int16 = nullptr;
    short m_var_int16_mult = 1;
    float *m_var_float = nullptr;
    float m_var_float_mult = 1;
    float *m_var_colour = nullptr;
    char *m_var_text = nullptr;
    char m_holding = 0;
    float m_hold_anchor[2] = {0, 0};
    char m_custom_on = 0;
    _MWinCustomTexState m_custom_states[4];
    int m_forced_state = -1;
    MWinButtonKeyCB m_key_callback = nullptr;
    char *m_texts[2] = {nullptr, nullptr};
    int m_text_lens[2] = {0, 0};
    int m_text_alloc_count = 0;
    char m_call_on_press = 0;
    MWinButtonExtraRenderCB m_extra_render_cb = nullptr;
    int m_extra_render_int = 0;
    void *m_extra_render_data = nullptr;
    void *m_context = nullptr;
    char m_text_scale_relative = 0;
    char m_id[MWIN_ID_SIZE];
    MWin *m_mwin = nullptr;
    MWinWindow *m_window = nullptr;
    MWinGroup *m_group = nullptr;
    MWinButton *m_prev = nullptr;
    MWinButton *m_next = nullptr;
    _Dimension m_area = {0, 0, 0, 0};
    _Dimension m_screen_area = {0, 0, 0, 0};
    _Dimension m_crop_area = {0, 0, 0, 0};
    _MWinButtonType m_type;
    float m_text_scale[2] = {1, 1};
    _ColourRGBA m_text_colour = {0, 0, 0, 1};
    char m_multiplier_mode = 0;
    _ColourRGBA m_multiplier = {1, 1, 1, 1};
    char m_texbut_id[MWIN_ID_SIZE];
    int m_texbut_num = -1;
    int m_callback_int1 = 0, m_callback_int2 = 0;
    char m_font_id[MWIN_ID_SIZE];
    int m_font_num = -1;
    _MWinTextAlign m_text_align = MWIN_ALIGN_CENTRE;
    char m_multi_line = 0;
    char m_shrink_to_fit = 1;
    float m_text_margin = 0;
    char m_lang_token_on = 0;
    char m_lang_token[64];
    int m_lang_token_num = -1;
    int m_lang_num_subs = 0;
    MWinButton *m_owner_control = nullptr;
    char m_list_open = 0;
    char m_text_editing = 0;

    char m_picture_kind = 0;
    EngTexture *m_picture_texture = nullptr;
    EngPicture *m_picture = nullptr;
    char m_picture_animate = 0;
    float m_picture_tex_coords_set = 0;
    float m_picture_tex_coords[4] = {0, 0, 0, 0};
    float m_picture_insets_set = 0;
    float m_picture_insets[4] = {0, 0, 0, 0};

    float m_pie_part = 0.5f;
    float m_pie_total = 1;
    float m_pie_colours[3][3] = {};
    EngTriangleList m_pie_lists[3];
    char m_pie_built = 0;
    float m_pie_centre[2] = {0, 0};
    float m_pie_radii[3][2] = {};
    float m_pie_fraction[3] = {};
};
