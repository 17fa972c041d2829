#pragma once
// MWin: the one object of the widget toolkit that draws menus, option pages and dialogs inside
// the 3D window on the virtual screen of 640x480 units.
//
// It owns the desktop (the collections of windows, one per screen), the texture and
// texture-button registry, the font registry, the background image, the settings and a
// one-slot message queue through which a control press caused by a key is delivered on the
// next tick. The program passes it every input event while it is on (HandleInputEvent answers
// true when the toolkit used the event), ticks it through the screen machinery and draws it
// with RenderMain (and RenderPopups) from its render.
//
// Ids of collections, windows, controls, texture buttons and fonts are 32-byte character
// arrays (at most 31 characters), copied with MWinCopyID and compared with MWinCompareID.

#include <functional>

#include "engine/core/EngGeometry.h"
#include "engine/core/EngScreens.h"
#include "mwin/MWinFonts.h"    // the font ids
#include "mwin/MWinTextures.h" // the id size and helpers, the standard texture-button numbers
#include "mwin/MWinGame.h"

class EngTexture;
class EngFont;
class MWinScreens;
class MWinDesktop;
class MWinCollection;
class MWinWindow;
class MWinButton;
class MWinTextures;
class MWinFonts;
class MWinLayoutLog;

const int MWIN_NUM_LAYOUTS = 5; // Normal, IPhonePortrait, IPhoneLandscape, IPadPortrait, IPadLandscape
const float MWIN_SCREEN_W = 640.0f;
const float MWIN_SCREEN_H = 480.0f;

// The metrics of one screen layout: 67 four-byte fields (floats unless marked). The comment
// of each field gives its place in the record; "scaled" fields are multiplied by the layout
// scale in the scaled copies (see MWin::ScaleLayoutSettings).
struct _MWinLayoutSettings
{
    float title_bar_height;          // 1
    float title_text_margin;         // 2 scaled
    float title_button_width;        // 3
    float title_button_height;       // 4
    float title_button_margin;       // 5 scaled: from the window's side
    float title_button_y_offset;     // 6
    char title_buttons_swapped;      // 7 (4 bytes): 1 puts hide at the right, extra at the left
    char pad7[3];
    float default_button_width;      // 8
    float default_button_height;     // 9
    float frame_inset_x;             // 10
    float frame_inset_y;             // 11
    float win_vscroll_width;         // 12 scaled
    float win_vscroll_thumb_width;   // 13 scaled
    float win_hscroll_height;        // 14
    float win_hscroll_thumb_height;  // 15
    float font_scale_x;              // 16 used only when both are above 0
    float font_scale_y;              // 17
    float text_margin;               // 18 scaled
    float text_margin_per_width;     // 19
    float two_line_offset;           // 20
    float panel_text_margin;         // 21 scaled
    float f22;                       // 22 scaled
    float f23;                       // 23
    float f24;                       // 24 scaled
    float hscroll_thumb_thickness;   // 25
    float hscroll_thumb_length;      // 26
    float vscroll_thumb_thickness;   // 27 scaled
    float vscroll_thumb_length;      // 28
    float panel_scrollbar_width;     // 29 scaled
    float panel_min_thumb_height;    // 30
    float hscroll_track_inset;       // 31
    float vscroll_track_inset;       // 32
    float list_arrow_width;          // 33 scaled
    float list_arrow_height;         // 34
    float list_arrow_gap;            // 35 scaled
    float checkbox_width;            // 36 scaled
    float checkbox_height;           // 37
    float checkbox_label_gap;        // 38 scaled
    float checkbox_side_gap;         // 39 scaled
    float choice_text_margin;        // 40 scaled
    float script_margin_x;           // 41 scaled
    float script_margin_y;           // 42
    float table_metric;              // 43
    float table_divider_width;       // 44 scaled
    float table_divider_inset_top;   // 45
    float table_divider_inset_bottom; // 46
    float pie_margin;                // 47
    float pie_rim_width;             // 48
    float graph_margin;              // 49
    float graph_line_width;          // 50 scaled
    float graph_axis_thickness;      // 51 scaled
    float graph_tick_thickness;      // 52 scaled
    float graph_tick_length;         // 53
    float f54;                       // 54 scaled
    float f55;                       // 55 scaled
    float f56;                       // 56 scaled
    float f57;                       // 57 scaled
    float f58;                       // 58
    float f59;                       // 59 scaled
    int colour_border_x;             // 60 scaled, rounded
    int colour_border_y;             // 61
    float f62;                       // 62 scaled
    float f63;                       // 63
    float frame_heading_height;      // 64
    float frame_metric_65;           // 65 scaled
    float frame_metric_66;           // 66 scaled
    float frame_metric_67;           // 67
};
static_assert(sizeof(_MWinLayoutSettings) == 67 * 4, "_MWinLayoutSettings is 67 four-byte fields");

// The toolkit's look-and-feel record, read and written whole (GetSettings, SetSettings).
struct _MWinSettings
{
    char m_activate_collection_under_pointer; // 1
    char m_activate_window_under_pointer;     // 1
    int m_bg_mode;                            // 0 nothing, 1 clear, 2 clear colour and depth, 3 image
    char m_bg_image_file[256];
    EngTexture *m_bg_custom_texture; // program-owned, drawn instead of the file in mode 3
    char m_panel_rows_follow_highlight;       // 0
    char m_panel_whole_background;            // 0
    char m_panel_whole_background_highlighted; // 0
    float m_disabled_text_alpha;              // 1.0
    char m_shrink_to_fit_default;             // 1
    char m_choice_highlight;                  // 2
    char m_table_selectable;                  // 1
    char m_table_equal_column_widths;         // 1
    char m_table_full_width_rows;             // 1
    char m_table_alternate_rows;              // 1
    char m_pie_part_on, m_pie_rest_on, m_pie_rim_on; // 1, 1, 1
    signed char m_pie_blend_type;             // -1: the device's blending is left as it is
    float m_pie_colours[3][3];                // part, rest, rim
    float m_graph_axis_colour[3];             // 0.6
    float m_graph_tick_colour[3];             // 0.6
    float m_graph_data_colour[3];             // 1.0
    char m_graph_style;                       // 0
    char m_graph_draw_axes;                   // 1
    char m_graph_tick_mode;                   // 1
    float m_colour_border[3];                 // 0, 0, 0
    _MWinLayoutSettings m_layout_settings[MWIN_NUM_LAYOUTS];
};

enum _MWinMessageNum
{
    MWIN_MESSAGE_PRESS_BUTTON = 0, // the button runs its callback as a press
};

struct _MWinQueuedMessage
{
    char collection_id[MWIN_ID_SIZE];
    char window_id[MWIN_ID_SIZE];
    char button_id[MWIN_ID_SIZE];
    _MWinMessageNum message;
};

// --- Popups ---
// What a popup reports to its completion callback after it closed.
enum _MWinPopupResult
{
    MWIN_POPUP_RESULT_CANCEL = 0, // the cancel-slot button: Cancel, or No in a yes/no popup
    MWIN_POPUP_RESULT_OK = 1,     // the first button: OK or Yes
    MWIN_POPUP_RESULT_NO = 2,     // the separate No button of a yes/no/cancel popup
    MWIN_POPUP_RESULT_EXTRA = 3,
};
class MWin;
class MWinButton;
typedef void (*MWinPopupDoneCB)(MWin *mwin, char result, void *context);
typedef void (*MWinPopupSelectCB)(MWin *mwin, int entry, void *context);
typedef const char *(*MWinPopupEntryTextCB)(int entry, MWinButton *panel, void *context);
// --- End of popups ---

class MWin : public EngScreensToolkit
{
public:
    // The game's hosts are copied; null: a toolkit without a game.
    explicit MWin(const MWinGame *game);
    virtual ~MWin();
    MWin(const MWin &) = delete;
    MWin &operator=(const MWin &) = delete;

    // --- Lifecycle ---
    // Turns the toolkit on (and creates its graphics objects when a device exists); true.
    char Startup() override;
    // Removes every collection, releases the graphics and turns the toolkit off; true.
    char Shutdown() override;
    char IsOn() override;
    bool CreateGraphicsObjects();
    void DestroyGraphicsObjects();
    bool CreateBgClearImage();
    // Shuts down and deletes the desktop and the registries (the destructor runs it).
    void DeleteObjects();

    // --- Settings and layout ---
    void DefaultSettings();
    void GetSettings(_MWinSettings *out);
    void SetSettings(const _MWinSettings *in);
    void ScaleLayoutSettings();
    // The scaled metrics of the toolkit's layout.
    _MWinLayoutSettings *GetScreenLayout();
    // The scaled metrics of a given layout (0..4); null for another number.
    _MWinLayoutSettings *GetScaledLayoutSettings(int layout);
    int GetScreenLayoutNum() const { return m_screen_layout; }
    void SetScreenLayout(int layout);
    void ChooseScreenLayout();
    // The layout scale: the interface font scale while scale compensation is on, else 1.
    float GetLayoutScale();
    void GetLayoutSize(int layout, float *w, float *h);
    char IsScaleCompensationOn() const { return m_scale_compensation; }
    void SetScaleCompensation(char on) { m_scale_compensation = on; }
    char IsCropOn() const { return m_crop_on; }
    char GetTextureFileKind() const { return m_texture_file_kind; }
    const _MWinSettings *GetSettingsP() const { return &m_settings; }

    // --- Access ---
    // The game's hosts; fatal when the toolkit has none unless allow_null.
    const MWinGame &GetGame(char allow_null);
    void SetScreens(MWinScreens **screens);
    MWinScreens *GetScreens();
    MWinScreens *GetScreensIfSet() { return m_screens; }
    // The record of the drawn layouts for the layout check; null unless a test run asks for it.
    MWinLayoutLog *GetLayoutLog() { return m_layout_log; }
    unsigned GetCurrentScreen();
    bool AreScreensOn();
    MWinDesktop *GetDesktop() { return m_desktop; }
    MWinTextures *GetTextures() { return m_textures; }
    MWinFonts *GetFonts() { return m_fonts; }
    MWinCollection *GetCollectionFromID(const char *id, char report);
    MWinWindow *GetWindowFromIDs(const char *collection_id, const char *window_id, char report);
    MWinButton *GetButtonFromIDs(const char *collection_id, const char *window_id, const char *button_id,
                                 char report);
    MWinCollection *GetPopupCollection() { return mwp_collection; }

    // --- Input (true when the toolkit used the event) ---
    // kind is an _EngDesktopInputType; a and b are its two values (for a pointer move the
    // pixel coordinates as 32-bit floats).
    bool HandleInputEvent(int kind, int a, int b);
    bool MouseMove(int x, int y);
    bool MouseMove(float x, float y);
    bool ButtonPressed(int button, char pressed, char c);
    bool ButtonDoubleClicked(int button);
    bool MouseWheelMoved(int lines);
    bool KeyDown(int virtual_key);
    bool KeyUp(int virtual_key);
    bool KeyDownChar(int character);
    void SetKeysOn(char on) { m_keys_on = on; }
    void SetInputOn(char on) { m_input_on = on; }
    float GetMouseX() const { return m_mouse_x; }
    float GetMouseY() const { return m_mouse_y; }
    float GetScreenMouseX() const { return m_screen_mouse_x; }
    float GetScreenMouseY() const { return m_screen_mouse_y; }
    // The toolkit's y of a virtual-screen y when a menu bar of menu_height units shows above
    // it: the toolkit's 480 units fill the screen below the bar.
    static float MapYBelowMenuBar(float screen_y, int menu_height);
    // Sets the pointer from a position in the virtual 640x480 screen (no routing).
    void SetScreenMousePosition(float vx, float vy);

    // --- Frame ---
    char Tick() override;
    bool RenderMain();
    // RenderMain with the program's drawing under_dim between the collections behind the active
    // ones and the dimming under a popup, so that it is dimmed with the windows it lies on.
    bool RenderMain(const std::function<void()> &under_dim);
    bool RenderPopups();
    void RequestRender();
    void ButtonsChanged() override;
    void UpdateLanguageTexts();

    // --- Queue ---
    bool AddMessageToQueue(const char *collection_id, const char *window_id, const char *button_id,
                           _MWinMessageNum message);
    bool ProcessQueueMessages();
    void RemoveAnyQueuedMessagesForButton(MWinButton *button, MWinWindow *window, MWinCollection *collection);
    int GetNumQueuedMessages() const { return m_num_queued_messages; }

    // --- Helpers for the controls ---
    bool IsMouseInArea(const _Dimension *area, const float *offset);
    bool IsScreenMouseInArea(const _Dimension *area, const float *offset);
    bool AnyTextEditActive();
    void DrawTextInArea(int font, int align, float margin, float x, float y, float w, float h,
                        const float *offset, const char *text, int count, char font_state, char shrink_to_fit);
    void DrawTextInArea(int font, int align, float margin, const _Dimension *area, const char *text,
                        char font_state, char shrink_to_fit);
    void DrawTextInArea(int font, int align, float margin, float x, float y, float w, float h, const char *text,
                        char font_state, char shrink_to_fit);
    void DrawMultilineTextInArea(int font, int align, float margin, const _Dimension *area, const float *offset,
                                 const char *text, char font_state);
    EngFont *GetFontFromNum(int font_num);

    // --- Colour control ---
    // Creates the three shared gradient textures, builds the hue table and refreshes every
    // ready colour control (run when the graphics objects are created).
    bool ColourCreateGraphics();
    // 256 entries of r, g, b running red, magenta, blue, cyan, green, yellow and back to red.
    const float (*GetHueTable() const)[3] { return m_hue_table; }
    static void BuildHueTable(float (*table)[3]);

    // The number of controls alive in every toolkit of the process.
    static int GetLiveButtonCount() { return s_live_buttons; }
    static void CountButton(int delta) { s_live_buttons += delta; }

private:
    void UpdateMousePosition();
    void EmptyQueue();

    MWinGame m_game;
    _MWinQueuedMessage m_queued_message;
    int m_num_queued_messages = 0;
    char m_input_on = 1;
    char m_keys_on = 1;
    int m_screen_layout = 0;
    MWinScreens *m_screens = nullptr;
    _MWinSettings m_settings;
    _MWinLayoutSettings m_scaled_layout_settings[MWIN_NUM_LAYOUTS];
    char m_is_on = 0;
    MWinDesktop *m_desktop = nullptr;
    MWinTextures *m_textures = nullptr;
    MWinFonts *m_fonts = nullptr;
    MWinLayoutLog *m_layout_log = nullptr;
    EngTexture *m_bg_texture = nullptr;
    float m_screen_mouse_x = 0, m_screen_mouse_y = 0;
    float m_mouse_x = 0, m_mouse_y = 0;
    char m_texture_file_kind = 2;
    float m_layout_sizes[MWIN_NUM_LAYOUTS][2];
    char m_crop_on = 1;
    char m_scale_compensation = 1;
    float m_hue_table[256][3];

    static int s_live_buttons;

    // --- Popups ---
    // The modal message box (defined in MWinPopup.cpp): at most one at a time, in its own
    // collection "MWIN_POPUP" with the window "MWIN_POPUP_WIN", drawn above every screen.
    // Results given to the completion callback: MWIN_POPUP_RESULT_*.
public:
    bool IsPopupOn() { return mwp_on == 1; }
    bool PopupMessage(const char *title, const char *message, MWinPopupDoneCB cb, void *context);
    bool PopupMessage(const char *title, const char *message) { return PopupMessage(title, message, nullptr, nullptr); }
    bool PopupMessage(const char *message) { return PopupMessage(nullptr, message, nullptr, nullptr); }
    bool PopupError(const char *title, const char *message, MWinPopupDoneCB cb, void *context);
    bool PopupError(const char *message) { return PopupError(nullptr, message, nullptr, nullptr); }
    bool PopupOkCancel(const char *title, const char *message, MWinPopupDoneCB cb, void *context);
    bool PopupYesNo(const char *title, const char *message, MWinPopupDoneCB cb, void *context);
    bool PopupYesNoCancel(const char *title, const char *message, MWinPopupDoneCB cb, void *context);
    bool PopupMessageNoButtons(const char *title, const char *message);
    bool PopupMessageForTime(const char *title, const char *message, double seconds, char fade);
    bool PopupRenderWaitMessage(const char *title, const char *message);
    // OK (1) and Cancel (0) with a text edit bound to buffer (max_len bytes, so max_len - 1
    // characters); the buffer holds what the text edit wrote when its editing ended.
    bool PopupGetText(const char *title, const char *message, char *buffer, int max_len, MWinPopupDoneCB cb,
                      void *context);
    // A panel of n entries (per_page rows; 0 or less: from its height) with Cancel (0) and,
    // for first_kind 1 or 2, OK or Yes (1). The panel is bound to **selection; sel_cb hears
    // every selection, an activation (double click, Enter) presses OK.
    bool PopupPanel(const char *title, const char *message, int n, int per_page, float panel_w, float panel_h,
                    MWinPopupEntryTextCB entry_cb, int first_kind, int **selection, MWinPopupSelectCB sel_cb,
                    MWinPopupDoneCB cb, void *context);
    // A script text (see MWinScriptButton) of the given size with the given buttons.
    bool PopupScript(const char *title, const char *message, char *script, const char *texbut_id, float w, float h,
                     int first_kind, int cancel_kind, char no, MWinPopupDoneCB cb, void *context);
    // Hints for the touch text entry of phones and tablets; the desktop entry ignores them.
    void PopupSetTextInputType(int input_type, char masked, char auto_capitals);
    // The touch text entry: never on this platform ("Not mobile.", false).
    bool PopupGetText_Mobile(const char *title, const char *message, char *buffer, int max_len,
                             MWinPopupDoneCB cb, void *context);

    bool PopupCreateCollection();
    // first_kind 0 none, 1 OK, 2 Yes; cancel_kind 0 none, 1 Cancel, 2 No.
    bool PopupSetupDefaultButtons(const char *title, const char *message, int first_kind, int cancel_kind, char no,
                                  char extra, float extra_w, float extra_h);
    bool PopupCompleteSetup(MWinPopupDoneCB cb, void *context);
    bool PopupCloseCollection();
    bool ClosePopupIfOn();
    // Called by the popup's buttons: closes the popup, then reports result to the callback.
    void PopupButtonPressed(char result);
    // The automatic close, run every frame from Tick.
    void PopupTick();

    void PopupSetStyle(const char *back_texbut, const char *title_texbut, const char *title_font,
                       const char *button_texbut, const char *button_font, float r, float g, float b, float a,
                       float sx, float sy, float title_r, float title_g, float title_b, float title_a,
                       float title_sx, float title_sy, int title_align);
    void PopupSetSizes(float min_box_w, float max_box_w, float button_w, float line_h);
    void PopupSetButtonWidthForPlatform(float desktop_w, float, float);
    void PopupSetButtonWidth150() { mwp_button_w = 1.5f * mwp_button_w_default; }
    void PopupSetButtonWidth200() { mwp_button_w = 2.0f * mwp_button_w_default; }
    void PopupResetButtonWidth() { mwp_button_w = mwp_button_w_default; }
    void PopupSetFixedBoxSize(float w, float h);
    void PopupSetErrorColour() { mwp_error_colour = 1; }
    void PopupDontDimBackground() { mwp_dont_dim = 1; }
    void PopupSetYesNoTexts(const char *first, const char *second);
    void PopupSetYesNoCancelTexts(const char *yes, const char *no, const char *cancel);
    void PopupSetAutoCloseTime(double seconds);
    void PopupSetAlpha(float alpha);
    void PopupApplyPlatformSizes();
    void PopupResetSettings();

    MWinWindow *GetPopupWindow() const { return mwp_window; }
    MWinButton *GetPopupMessageButton() const { return mwp_message; }
    MWinButton *GetPopupOkButton() const { return mwp_ok; }
    MWinButton *GetPopupCancelButton() const { return mwp_cancel; }
    MWinButton *GetPopupNoButton() const { return mwp_no; }
    MWinButton *GetPopupExtraButton() const { return mwp_extra; }
    MWinButton *GetPopupTextEdit() const { return mwp_text_edit; }
    MWinButton *GetPopupPanel() const { return mwp_panel; }
    MWinButton *GetPopupScript() const { return mwp_script; }
    // The panel form's panel reports here.
    void PopupPanelReport(int event);
    float GetPopupButtonWidth() const { return mwp_button_w; }
    float GetPopupLineHeight() const { return mwp_line_h; }

private:
    bool PopupMeasureText(const char *text, float w, char multi_line, char title_scale, float *tw, float *th);
    void PopupApplyButtonStyle(MWinButton *button);
    MWinButton *PopupAddButton(const char *id, const char *text, char result, float y, float w, float h);
    bool PopupBasic(const char *title, const char *message, int first_kind, int cancel_kind, char no,
                    MWinPopupDoneCB cb, void *context);
    void PopupRemoveCollection();
    // Creates and lays out a popup whose box is at least min_box_w wide (the form's control).
    bool PopupLayoutWithMinWidth(float min_box_w, const char *title, const char *message, int first_kind,
                                 int cancel_kind, char no, float extra_w, float extra_h);
    void PopupDrawFrames(int count);

    char mwp_on = 0;
    signed char mwp_save_mouse_over_collections = -1;
    signed char mwp_menu_was_active = -1;
    char mwp_back_texbut[MWIN_ID_SIZE] = MWIN_TEXBUT_DEFAULT;
    char mwp_title_texbut[MWIN_ID_SIZE] = MWIN_TEXBUT_DEFAULT;
    char mwp_title_font[MWIN_ID_SIZE] = MWIN_FONT_DEFAULT;
    char mwp_button_texbut[MWIN_ID_SIZE] = MWIN_TEXBUT_DEFAULT;
    char mwp_button_font[MWIN_ID_SIZE] = MWIN_FONT_DEFAULT;
    _ColourRGBA mwp_button_colour = {0, 0, 0, 1};
    float mwp_button_scale[2] = {1, 1};
    _ColourRGBA mwp_title_colour = {0, 0, 0, 1};
    float mwp_title_scale[2] = {1, 1};
    float mwp_min_box_w = 50, mwp_max_box_w = 600, mwp_button_w = 60, mwp_button_w_default = 60, mwp_line_h = 30;
    float mwp_fixed_w = 0, mwp_fixed_h = 0;
    signed char mwp_error_colour = 0;
    char mwp_dont_dim = 0;
    double mwp_close_time = 0;
    int mwp_title_align = 0;
    char mwp_text1[64] = {}, mwp_text2[64] = {}, mwp_text3[64] = {};
    MWinPopupDoneCB mwp_done_cb = nullptr;
    void *mwp_context = nullptr;
    MWinCollection *mwp_collection = nullptr;
    MWinWindow *mwp_window = nullptr;
    MWinButton *mwp_message = nullptr;
    MWinButton *mwp_ok = nullptr;
    MWinButton *mwp_cancel = nullptr;
    MWinButton *mwp_no = nullptr;
    MWinButton *mwp_extra = nullptr;
    MWinButton *mwp_text_edit = nullptr;
    MWinButton *mwp_panel = nullptr;
    MWinButton *mwp_script = nullptr;
    MWinPopupSelectCB mwp_panel_sel_cb = nullptr;
    int mwp_input_type = 0;
    char mwp_input_masked = 0, mwp_input_auto_capitals = 0;
    // --- End of popups ---
};
