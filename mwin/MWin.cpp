/*
 * Holds the toolkit's central state and connects it to the engine: it is switched on and off here,
 * input is routed to the desktop, and drawing is wrapped in a 2D device state. Mouse events are
 * offered to the menu bar first and then go to the desktop, which passes them to its collections,
 * windows and buttons. A tick delivers at most one queued button press, otherwise the desktop
 * ticks. RenderMain draws the background and the desktop, and RenderPopups draws the popups
 * afterwards. Input, drawing and the creation of graphics objects depend on the on flag, so
 * Startup has to come first.
 */
#include "mwin/MWin.h"


#include "engine/core/EngDebug.h"
#include "engine/core/EngFrameChanges.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMenuBar.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngFont.h"
#include "engine/graphics/EngTexture.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWinColour.h"
#include "mwin/MWinDesktop.h"
#include "mwin/MWinFonts.h"
#include "mwin/MWinGroup.h"
#include "mwin/MWinLayoutLog.h"
#include "mwin/MWinScreens.h"

#include <math.h>
#include <string>
#include <string.h>

int MWin::s_live_buttons = 0;

namespace
{
// The Normal layout's metrics; the phone and tablet layouts are never used on this platform
// and take the same values.
void SetNormalLayoutDefaults(_MWinLayoutSettings *l)
{
    // Fields not set below stay 0. The values are unscaled; ScaleLayoutSettings multiplies a copy
    // of them.
    memset(l, 0, sizeof(*l));
    l->title_bar_height = 30;
    l->title_text_margin = 7;
    l->title_button_width = 50;
    l->title_button_height = 22;
    l->title_button_margin = 5;
    l->title_button_y_offset = 0;
    l->title_buttons_swapped = 0;
    l->default_button_width = 60;
    l->default_button_height = 20;
    l->frame_inset_x = 3;
    l->frame_inset_y = 3;
    l->win_vscroll_width = 30;
    l->win_vscroll_thumb_width = 28;
    l->win_hscroll_height = 30;
    l->win_hscroll_thumb_height = 28;
    l->font_scale_x = 0;
    l->font_scale_y = 0;
    l->text_margin = 3;
    l->text_margin_per_width = 0;
    l->two_line_offset = 10;
    l->panel_text_margin = 3;
    l->f22 = 12;
    l->f23 = 12;
    l->f24 = 3;
    l->hscroll_thumb_thickness = 12;
    l->hscroll_thumb_length = 24;
    l->vscroll_thumb_thickness = 12;
    l->vscroll_thumb_length = 24;
    l->panel_scrollbar_width = 15;
    l->panel_min_thumb_height = 3;
    l->hscroll_track_inset = 3;
    l->vscroll_track_inset = 3;
    l->list_arrow_width = 12;
    l->list_arrow_height = 12;
    l->list_arrow_gap = 3;
    l->checkbox_width = 12;
    l->checkbox_height = 12;
    l->checkbox_label_gap = 3;
    l->checkbox_side_gap = 3;
    l->choice_text_margin = 3;
    l->script_margin_x = 5;
    l->script_margin_y = 5;
    l->table_metric = 20;
    l->table_divider_width = 2;
    l->table_divider_inset_top = 1;
    l->table_divider_inset_bottom = 0;
    l->pie_margin = 0;
    l->pie_rim_width = 0.05f;
    l->graph_margin = 0;
    l->graph_line_width = 4;
    l->graph_axis_thickness = 2;
    l->graph_tick_thickness = 2;
    l->graph_tick_length = 8;
    l->f54 = 8;
    l->f55 = 8;
    l->f56 = 24;
    l->f57 = 0;
    l->f58 = 0;
    l->f59 = 1;
    l->colour_border_x = 2;
    l->colour_border_y = 2;
    l->f62 = 12;
    l->f63 = 4;
    l->frame_heading_height = 30;
    l->frame_metric_65 = 30;
    l->frame_metric_66 = 3;
    l->frame_metric_67 = 5;
}

// The positions (1-based) of the float fields that the layout scale multiplies; field 60, an
// int, is rounded separately.
const int kScaledFields[] = {2,  5,  12, 13, 18, 21, 22, 24, 27, 29, 33, 35, 36, 38, 39, 40, 41,
                             44, 50, 51, 52, 54, 55, 56, 57, 59, 62, 65, 66};

bool HasDevice()
{
    return eng_current_device && eng_current_device->IsCreated();
}
} // namespace

// The settings and their scaled copies are filled before the desktop, textures and fonts are
// built, since each of those receives this object. Nothing is loaded here: that waits for Startup.
MWin::MWin(const MWinGame *game) : m_game(game ? *game : MWinGame())
{
    memset(&m_queued_message, 0, sizeof(m_queued_message));
    for (int i = 0; i < MWIN_NUM_LAYOUTS; i++)
    {
        m_layout_sizes[i][0] = MWIN_SCREEN_W;
        m_layout_sizes[i][1] = MWIN_SCREEN_H;
    }
    DefaultSettings();
    BuildHueTable(m_hue_table);
    m_desktop = new MWinDesktop(this);
    DebugExitIfFalse(m_desktop != nullptr, "MWin::MWin", "Could not create desktop");
    m_textures = new MWinTextures(this);
    DebugExitIfFalse(m_textures != nullptr, "MWin::MWin", "Could not create textures");
    m_fonts = new MWinFonts(this);
    DebugExitIfFalse(m_fonts != nullptr, "MWin::MWin", "Could not create fonts");
    m_bg_texture = new EngTexture("MWin background");
    m_layout_log = MWinLayoutLog::CreateFromEnvironment();
}

// DeleteObjects goes first because it may call Shutdown, which still uses the background texture
// and the layout log.
MWin::~MWin()
{
    DeleteObjects();
    delete m_bg_texture;
    m_bg_texture = nullptr;
    delete m_layout_log;
    m_layout_log = nullptr;
}

// Shutdown has to run while the desktop, textures and fonts exist, as it empties and unloads them.
// The screens are not deleted, just forgotten, which also lets SetScreens accept a new set.
void MWin::DeleteObjects()
{
    if (IsOn())
        Shutdown();
    delete m_desktop;
    m_desktop = nullptr;
    m_screens = nullptr;
    delete m_textures;
    m_textures = nullptr;
    delete m_fonts;
    m_fonts = nullptr;
}

// --- Lifecycle ---

char MWin::Startup()
{
    // A second Startup is logged but still carried out in full.
    if (IsOn())
        DebugError(ENG_FUNC, "MWin already on");
    // Must be set before CreateGraphicsObjects, which returns at once while the toolkit is off.
    m_is_on = 1;
    m_input_on = 1;
    // Without a device the graphics objects are left to a later CreateGraphicsObjects call. A
    // failure is logged, and Startup still returns true.
    if (HasDevice() && !CreateGraphicsObjects())
        DebugError(ENG_FUNC, "Could not create graphics objects");
    ChooseScreenLayout();
    return true;
}

char MWin::Shutdown()
{
    // Collections are removed first, while the textures and fonts their controls draw with are
    // still loaded. This happens even if the toolkit turns out not to be on.
    if (m_desktop)
        m_desktop->RemoveAllCollections();
    if (!IsOn())
        DebugError(ENG_FUNC, "MWin not on");
    DestroyGraphicsObjects();
    // Puts the pointer outside any area that starts at 0 or beyond, until the next mouse position
    // arrives.
    m_screen_mouse_x = -1;
    m_screen_mouse_y = -1;
    m_is_on = 0;
    // A press queued before the shutdown must not fire after the next Startup.
    EmptyQueue();
    if (m_layout_log)
        m_layout_log->ToolkitOff();
    RequestRender();
    return true;
}

// A flag value other than 0 or 1 is logged and counts as off.
char MWin::IsOn()
{
    if (m_is_on != 0 && m_is_on != 1)
    {
        DebugError(ENG_FUNC, "m_is_on = %d.", m_is_on);
        return false;
    }
    return m_is_on == 1;
}

// While the toolkit is off there is nothing to create, and that counts as success. A failing step
// does not stop the ones after it, so as much as possible is loaded; the result is false if one of
// them failed. ButtonsChanged at the end brings the highlight in line with the pointer.
bool MWin::CreateGraphicsObjects()
{
    if (!IsOn())
        return true;
    bool ok = true;
    if (m_textures && !m_textures->CreateTextures())
    {
        DebugError(ENG_FUNC, "Could not load textures");
        ok = false;
    }
    if (m_fonts && !m_fonts->CreateFonts())
    {
        DebugError(ENG_FUNC, "Could not load fonts");
        ok = false;
    }
    if (m_desktop && !m_desktop->CreateGraphicsObjects())
        ok = false;
    if (!ColourCreateGraphics())
        ok = false;
    if (!CreateBgClearImage())
        ok = false;
    ButtonsChanged();
    return ok;
}

// Unloads the contents but keeps the objects, so CreateGraphicsObjects can fill them again. The
// loaded checks let it run when nothing was created.
void MWin::DestroyGraphicsObjects()
{
    if (m_textures && m_textures->IsLoaded())
        m_textures->DestroyTextures();
    if (m_fonts && m_fonts->IsLoaded())
        m_fonts->DestroyFonts();
    if (m_desktop)
        m_desktop->DestroyGraphicsObjects();
    if (m_bg_texture)
        m_bg_texture->Unload();
    // The colour bar textures are created apart from the others, by ColourCreateGraphics, and so
    // are unloaded apart from them too.
    if (m_textures)
        for (int i = 0; i < MWIN_NUM_COLOUR_TEXTURES; i++)
            m_textures->GetColourTexture(i)->Unload();
}

// Mode 3 is the one that shows a picture; for the other modes the toolkit's own image is unloaded
// and the call succeeds. A custom texture is just stretched over the screen area here and is
// neither loaded nor unloaded.
bool MWin::CreateBgClearImage()
{
    if (!m_bg_texture)
        return false;
    if (m_settings.m_bg_mode != 3)
    {
        m_bg_texture->Unload();
        return true;
    }
    if (!m_settings.m_bg_custom_texture)
    {
        m_bg_texture->Unload();
        if (!m_bg_texture->LoadFromFileUsingExt(m_settings.m_bg_image_file, 0, 0,
                                                static_cast<_EngTextureFileExt>(m_texture_file_kind), 0))
        {
            DebugError(ENG_FUNC, "Could not load background image <%s>", m_settings.m_bg_image_file);
            // Falls back to clearing the screen, so RenderMain does not go on in picture mode with
            // no picture loaded.
            m_settings.m_bg_mode = 1;
            return false;
        }
        m_bg_texture->PositionRatioed(0, 0, MWIN_SCREEN_W, MWIN_SCREEN_H);
    }
    else
        m_settings.m_bg_custom_texture->PositionRatioed(0, 0, MWIN_SCREEN_W, MWIN_SCREEN_H);
    return true;
}

// --- Settings and layout ---

void MWin::DefaultSettings()
{
    // Anything not assigned below is 0 after the memset. The scaled copies are rebuilt at the end,
    // because the controls read their metrics from those and not from m_settings.
    _MWinSettings &s = m_settings;
    memset(&s, 0, sizeof(s));
    s.m_activate_collection_under_pointer = 1;
    s.m_activate_window_under_pointer = 1;
    s.m_bg_mode = 0;
    s.m_bg_custom_texture = nullptr;
    s.m_disabled_text_alpha = 1.0f;
    s.m_shrink_to_fit_default = 1;
    s.m_choice_highlight = 2;
    s.m_table_selectable = s.m_table_equal_column_widths = s.m_table_full_width_rows = s.m_table_alternate_rows = 1;
    s.m_pie_part_on = s.m_pie_rest_on = s.m_pie_rim_on = 1;
    s.m_pie_blend_type = -1;
    const float pie[3][3] = {{0.8f, 0.3984f, 0.3984f}, {0.3984f, 0.8f, 0.3984f}, {0, 0, 0}};
    memcpy(s.m_pie_colours, pie, sizeof(pie));
    for (int i = 0; i < 3; i++)
    {
        s.m_graph_axis_colour[i] = 0.6f;
        s.m_graph_tick_colour[i] = 0.6f;
        s.m_graph_data_colour[i] = 1.0f;
    }
    s.m_graph_style = 0;
    s.m_graph_draw_axes = 1;
    s.m_graph_tick_mode = 1;
    for (int i = 0; i < MWIN_NUM_LAYOUTS; i++)
        SetNormalLayoutDefaults(&s.m_layout_settings[i]);
    ScaleLayoutSettings();
}

void MWin::GetSettings(_MWinSettings *out)
{
    if (out)
        *out = m_settings;
}

// Replaces the whole set and rebuilds the scaled metrics; null is ignored. A changed background
// image is not loaded here but by CreateBgClearImage, and collections are told of a layout by
// SetScreenLayout.
void MWin::SetSettings(const _MWinSettings *in)
{
    if (!in)
        return;
    m_settings = *in;
    ScaleLayoutSettings();
}

// The factor is 1 unless scale compensation is on, in which case the metrics follow the window's
// font scale.
float MWin::GetLayoutScale()
{
    return m_scale_compensation ? eng_window_font_scale : 1.0f;
}

// Starts again from the unscaled settings on each call, so repeated calls do not multiply the
// scale up. With a scale of 1 the plain copy is the result.
void MWin::ScaleLayoutSettings()
{
    const float s = GetLayoutScale();
    for (int i = 0; i < MWIN_NUM_LAYOUTS; i++)
    {
        m_scaled_layout_settings[i] = m_settings.m_layout_settings[i];
        if (s == 1.0f)
            continue;
        // Treats the struct as an array of 4-byte fields, where position 2 in kScaledFields is
        // fields[1]. Adding, removing or moving a field shifts the positions after it, and the
        // table must then be changed to match. At a scale of 1.25 a float of 7 becomes 8.75.
        float *fields = reinterpret_cast<float *>(&m_scaled_layout_settings[i]);
        for (int f : kScaledFields)
            fields[f - 1] *= s;
        // This field is an int, so multiplying its bits as a float would ruin it. It is computed
        // from the unscaled value instead: 2 at a scale of 1.25 gives 2.5, which lround takes to
        // 3.
        m_scaled_layout_settings[i].colour_border_x =
            static_cast<int>(lround(s * m_settings.m_layout_settings[i].colour_border_x));
    }
}

// Null if the current layout is not a valid index; SetScreenLayout stores its argument as given,
// so callers pass 0 to MWIN_NUM_LAYOUTS - 1.
_MWinLayoutSettings *MWin::GetScreenLayout()
{
    return GetScaledLayoutSettings(m_screen_layout);
}

_MWinLayoutSettings *MWin::GetScaledLayoutSettings(int layout)
{
    if (layout < 0 || layout >= MWIN_NUM_LAYOUTS)
        return nullptr;
    return &m_scaled_layout_settings[layout];
}

// An index out of range gives the size of layout 0, where GetScaledLayoutSettings gives null.
// Either output may be null if the caller does not need it.
void MWin::GetLayoutSize(int layout, float *w, float *h)
{
    if (layout < 0 || layout >= MWIN_NUM_LAYOUTS)
        layout = 0;
    if (w)
        *w = m_layout_sizes[layout][0];
    if (h)
        *h = m_layout_sizes[layout][1];
}

// The metrics are rescaled before the collections hear of the layout, so they arrange themselves
// with current values. The active collection is deactivated under the old layout and activated
// again under the new one.
void MWin::SetScreenLayout(int layout)
{
    ScaleLayoutSettings();
    MWinCollection *active = m_desktop ? m_desktop->GetActiveCollection() : nullptr;
    if (active)
        active->Deactivate();
    m_screen_layout = layout;
    for (MWinCollection *c = m_desktop ? m_desktop->GetFirstCollection() : nullptr; c; c = c->GetNext())
        c->SetScreenLayout(layout);
    if (active)
        active->Activate();
}

void MWin::ChooseScreenLayout()
{
    SetScreenLayout(0);
}

// --- Access ---

const MWinGame &MWin::GetGame(char allow_null)
{
    if (!m_game && !allow_null)
        DebugExitError(ENG_FUNC, "%s", "");
    return m_game;
}

// Accepts one set of screens until DeleteObjects clears the pointer. The argument points to the
// caller's pointer, and a null argument leaves the screens unset.
void MWin::SetScreens(MWinScreens **screens)
{
    DebugExitIfFalse(m_screens == nullptr, ENG_FUNC, "Screens already set");
    if (screens)
        m_screens = *screens;
}

// For callers that cannot go on without screens. GetCurrentScreen and AreScreensOn accept that
// there are none and answer 0 and false.
MWinScreens *MWin::GetScreens()
{
    DebugExitIfFalse(m_screens != nullptr, ENG_FUNC, "No screens");
    return m_screens;
}

unsigned MWin::GetCurrentScreen()
{
    return m_screens ? m_screens->GetCurrentScreen() : 0;
}

bool MWin::AreScreensOn()
{
    return m_screens && IsOn() && m_screens->GetEngScreens() && m_screens->GetEngScreens()->IsOn();
}

MWinCollection *MWin::GetCollectionFromID(const char *id, char report)
{
    if (!m_desktop)
    {
        if (report)
            DebugError(ENG_FUNC, "No desktop");
        return nullptr;
    }
    return m_desktop->GetCollectionFromID(id, report);
}

// Each step of the lookup, collection then window then button, stops with null at the first id
// that is empty or not found. The report flag is handed down, so a caller that expects a miss can
// pass 0.
MWinWindow *MWin::GetWindowFromIDs(const char *collection_id, const char *window_id, char report)
{
    MWinCollection *c = GetCollectionFromID(collection_id, report);
    if (!c)
        return nullptr;
    if (MWinIsEmptyID(window_id))
    {
        if (report)
            DebugError(ENG_FUNC, "No Window ID");
        return nullptr;
    }
    return c->GetWindowFromID(window_id, report);
}

MWinButton *MWin::GetButtonFromIDs(const char *collection_id, const char *window_id, const char *button_id,
                                   char report)
{
    MWinWindow *w = GetWindowFromIDs(collection_id, window_id, report);
    if (!w)
        return nullptr;
    if (MWinIsEmptyID(button_id))
    {
        if (report)
            DebugError(ENG_FUNC, "No Button ID");
        return nullptr;
    }
    return w->GetButtonFromID(button_id, report);
}

// --- Input ---

bool MWin::HandleInputEvent(int kind, int a, int b)
{
    if (!IsOn() || !m_input_on)
        return false;
    switch (kind)
    {
    case ENG_INPUT_MOUSE_MOVE:
    {
        float x, y;
        // For a move, the two ints carry the bits of floats. Copying the bytes recovers them,
        // where a cast would convert the number: the bits 0x43480000 are 200.0, but as an int they
        // read 1128792064.
        memcpy(&x, &a, sizeof(x));
        memcpy(&y, &b, sizeof(y));
        return MouseMove(x, y);
    }
    case ENG_INPUT_MOUSE_BUTTON:
        return ButtonPressed(a, static_cast<char>(b), 0);
    case ENG_INPUT_DOUBLE_CLICK:
        return ButtonDoubleClicked(a);
    case ENG_INPUT_WHEEL:
        return MouseWheelMoved(a);
    case ENG_INPUT_KEY_DOWN:
        return KeyDown(a);
    case ENG_INPUT_KEY_UP:
        return KeyUp(a);
    case ENG_INPUT_CHAR:
        return KeyDownChar(a);
    default:
        return false;
    }
}

// Maps a y on the 480 high screen to the picture squeezed in below the menu bar. With a bar of 20,
// y 20 gives 0, y 250 gives 230 * 480 / 460 = 240, and y 480 stays 480; a point on the bar comes
// out negative. Heights outside 1 to 479 leave y unchanged, which also keeps the divisor above 0.
float MWin::MapYBelowMenuBar(float screen_y, int menu_height)
{
    if (menu_height <= 0 || menu_height >= 480)
        return screen_y;
    return (screen_y - menu_height) * 480.0f / (480.0f - menu_height);
}

// Two positions are kept: the screen one as converted, and this one corrected for the menu bar,
// which IsMouseInArea tests. It has to be recomputed whenever the screen position changes.
void MWin::UpdateMousePosition()
{
    m_mouse_x = m_screen_mouse_x;
    m_mouse_y = MapYBelowMenuBar(m_screen_mouse_y, EngMenuIsOn() ? EngMenuGetVisibleHeight() : 0);
}

void MWin::SetScreenMousePosition(float vx, float vy)
{
    m_screen_mouse_x = vx;
    m_screen_mouse_y = vy;
    UpdateMousePosition();
}

bool MWin::MouseMove(int x, int y)
{
    return MouseMove(static_cast<float>(x), static_cast<float>(y));
}

// A move the menu takes ends here, and the stored position is not updated. If the point cannot be
// converted, the last position stays in force and the desktop is still told of the move.
bool MWin::MouseMove(float x, float y)
{
    if (EngMenuMouseMove(static_cast<int>(x), static_cast<int>(y)))
        return true;
    float vx = 0, vy = 0;
    if (EngMainConvertScreenPosToVirtualPos(x, y, &vx, &vy))
        SetScreenMousePosition(vx, vy);
    if (!m_desktop)
    {
        DebugError("MWin::MouseMove", "No desktop");
        return false;
    }
    return m_desktop->MouseMove();
}

// The menu sees both press and release first; what it takes does not reach the desktop.
bool MWin::ButtonPressed(int button, char pressed, char c)
{
    if (EngMenuMousePress(pressed, static_cast<char>(button == 1)))
        return true;
    if (!m_desktop)
    {
        DebugError("MWin::ButtonPressed", "No desktop");
        return false;
    }
    return m_desktop->ButtonPressed(button, pressed, c);
}

bool MWin::ButtonDoubleClicked(int button)
{
    if (!m_desktop)
    {
        DebugError("MWin::ButtonDoubleClicked", "No desktop");
        return false;
    }
    return m_desktop->ButtonDoubleClicked(button);
}

bool MWin::MouseWheelMoved(int lines)
{
    if (!m_desktop)
    {
        DebugError("MWin::MouseWheelMoved", "No desktop");
        return false;
    }
    return m_desktop->MouseWheelMoved(lines);
}

// Keys have a switch of their own, checked here and in KeyUp and KeyDownChar on top of the input
// switch in HandleInputEvent. While it is off, mouse events still get through.
bool MWin::KeyDown(int virtual_key)
{
    if (!m_keys_on)
        return false;
    if (!m_desktop)
    {
        DebugError("MWin::KeyDown", "No desktop");
        return false;
    }
    return m_desktop->KeyDown(virtual_key);
}

bool MWin::KeyUp(int virtual_key)
{
    if (!m_keys_on)
        return false;
    if (!m_desktop)
    {
        DebugError("MWin::KeyUp", "No desktop");
        return false;
    }
    return m_desktop->KeyUp(virtual_key);
}

bool MWin::KeyDownChar(int character)
{
    if (!m_keys_on)
        return false;
    if (!m_desktop)
    {
        DebugError("MWin::KeyDownChar", "No desktop");
        return false;
    }
    return m_desktop->KeyDownChar(character);
}

// --- Frame ---

char MWin::Tick()
{
    PopupTick();
    // A delivered press may have changed the screen, so this tick ends here and the desktop ticks
    // next time. If the button was no longer found, the result is false and the desktop ticks as
    // usual.
    if (ProcessQueueMessages())
        return true;
    if (!m_desktop)
    {
        DebugError("MWin::Tick", "No desktop");
        return false;
    }
    return m_desktop->Tick();
}

namespace
{
// The 2D bracket around the toolkit's drawing: what it turned on, it turns off again.
struct RenderBracket
{
    // RenderMain may set began and prepared itself before calling Open, when it needs the device
    // ready earlier for the background picture.
    bool began = false, prepared = false, depth_was_on = false, blend_on = false;
    int blend_src = 0, blend_dst = 0;

    void Open()
    {
        // A flag that is already true is kept and its call not repeated, so Close still undoes
        // what was done before Open.
        if (!prepared)
            prepared = eng_current_device->PrepareFor2DIfNeeded(true);
        if (!began)
            began = eng_current_device->BeginRenderingIfNotAlready();
        depth_was_on = eng_current_device->TurnOffZBufferIfOn();
        // The blending state is saved before it is changed, so Close can give back exactly what
        // the caller had.
        eng_current_device->GetBlendingState(&blend_on, &blend_src, &blend_dst);
        eng_current_device->EnableBlendingType(0);
    }
    void Close()
    {
        // Undoes the steps of Open in reverse: blending, depth buffer, rendering, and the 2D setup
        // last.
        eng_current_device->SetBlendingState(blend_on, blend_src, blend_dst);
        if (depth_was_on)
            eng_current_device->TurnOnZBuffer();
        if (began)
            eng_current_device->EndRendering();
        if (prepared)
            eng_current_device->RestoreAfter2D();
    }
};
} // namespace

bool MWin::RenderMain()
{
    return RenderMain(std::function<void()>());
}

// Without under_dim the desktop is drawn in one go. With it, the inactive part comes first, then
// whatever the callback draws, then the dimming and the active part on top, so the callback's
// drawing ends up under the dimming.
bool MWin::RenderMain(const std::function<void()> &under_dim)
{
    if (!HasDevice() || !IsOn())
        return false;
    if (!m_desktop)
    {
        DebugError("MWin::RenderMain", "No desktop");
        return false;
    }
    RenderBracket bracket;
    // In modes other than 1, 2 and 3 nothing is cleared, and the toolkit is drawn over what the
    // frame already holds.
    switch (m_settings.m_bg_mode)
    {
    case 1:
        eng_current_device->ClearScreen();
        break;
    case 2:
        eng_current_device->ClearScreenAndZBuffer();
        break;
    case 3:
    {
        // The picture needs the device ready before Open runs, so the bracket's flags are set by
        // hand and Close takes care of both.
        bracket.began = eng_current_device->BeginRenderingIfNotAlready();
        bracket.prepared = eng_current_device->PrepareFor2DIfNeeded(true);
        EngTexture *bg = m_settings.m_bg_custom_texture ? m_settings.m_bg_custom_texture : m_bg_texture;
        if (bg && bg->IsOk())
            bg->Draw();
        break;
    }
    default:
        break;
    }
    bracket.Open();
    if (!under_dim)
    {
        m_desktop->Render();
        bracket.Close();
        return true;
    }
    m_desktop->RenderInactive();
    bracket.Close();
    // Runs between two brackets, so the callback finds the device state as it was before the
    // toolkit's 2D setup and is free to change it. A fresh bracket then saves the state again for
    // the rest.
    under_dim();
    RenderBracket rest;
    rest.Open();
    m_desktop->RenderDimAndActive();
    rest.Close();
    return true;
}

bool MWin::RenderPopups()
{
    // With no popups to draw, the layout log still has to end its frame, provided the toolkit is
    // on and a device exists.
    if (!HasDevice() || !IsOn() || !m_desktop || !mwp_collection)
    {
        // The popups are the frame's last drawing of the toolkit.
        if (m_layout_log && HasDevice() && IsOn())
            m_layout_log->EndFrame(this);
        return false;
    }
    RenderBracket bracket;
    bracket.Open();
    const bool drawn = m_desktop->RenderPopupCollection();
    bracket.Close();
    if (m_layout_log)
        m_layout_log->EndFrame(this);
    return drawn;
}

void MWin::RequestRender()
{
    // What the toolkit shows changed: the next frame is drawn, even on a wake from a rest.
    EngFrameChangesMark();
    if (eng_main_program)
        eng_main_program->RenderWhenNeededLoopRequestRender();
}

// To be called when controls appear, vanish or move while the pointer stands still: it replays a
// mouse move at the real cursor position so that highlight and activation match what is now under
// it. Without a main window there is no cursor to read, and it returns without asking for a
// redraw.
void MWin::ButtonsChanged()
{
    if (!m_desktop)
    {
        DebugError("MWin::ButtonsChanged", "No desktop");
        return;
    }
    if (!eng_main_window)
        return;
    ScaleLayoutSettings();
    int px = 0, py = 0;
    eng_main_window->GetCursorPosition(&px, &py);
    float vx = 0, vy = 0;
    // Stored here as well as in MouseMove, because MouseMove leaves the position alone when the
    // menu takes the move.
    if (EngMainConvertScreenPosToVirtualPos(static_cast<float>(px), static_cast<float>(py), &vx, &vy))
        SetScreenMousePosition(vx, vy);
    MouseMove(px, py);
    if (m_desktop)
        m_desktop->ReactivateUnderPointer();
    // Reactivating may have changed the active window, so the move is sent again for the new one
    // to highlight its control.
    MouseMove(px, py);
    RequestRender();
}

void MWin::UpdateLanguageTexts()
{
    for (MWinCollection *c = m_desktop ? m_desktop->GetFirstCollection() : nullptr; c; c = c->GetNext())
        c->UpdateLanguageTexts();
}

// --- Queue ---

void MWin::EmptyQueue()
{
    memset(&m_queued_message, 0, sizeof(m_queued_message));
    m_num_queued_messages = 0;
}

// The queue holds a single press, and a second one is refused, not swapped in. Ids are stored in
// place of pointers, so a button deleted before the next tick is simply not found then.
bool MWin::AddMessageToQueue(const char *collection_id, const char *window_id, const char *button_id,
                             _MWinMessageNum message)
{
    if (MWinIsEmptyID(collection_id) || MWinIsEmptyID(window_id) || MWinIsEmptyID(button_id))
    {
        DebugError(ENG_FUNC, "ID(s) invalid");
        return false;
    }
    if (m_num_queued_messages != 0)
    {
        DebugError(ENG_FUNC, "Queue not empty");
        return false;
    }
    // A copy that fails partway leaves some ids filled in, so the slot is wiped. The count is
    // raised only after all three ids are in place.
    if (!MWinCopyID(m_queued_message.collection_id, collection_id) ||
        !MWinCopyID(m_queued_message.window_id, window_id) || !MWinCopyID(m_queued_message.button_id, button_id))
    {
        EmptyQueue();
        return false;
    }
    m_queued_message.message = message;
    m_num_queued_messages = 1;
    return true;
}

bool MWin::ProcessQueueMessages()
{
    if (m_num_queued_messages == 0)
        return false;
    if (m_num_queued_messages != 1)
        DebugError(ENG_FUNC, "Num messages != 1");
    // The message is taken out first: the press may change the screen and queue again.
    _MWinQueuedMessage message = m_queued_message;
    EmptyQueue();
    // Resolved at delivery time, not when queued. If the button has gone, the message is already
    // out of the queue and is dropped with an error.
    MWinButton *button = GetButtonFromIDs(message.collection_id, message.window_id, message.button_id, 1);
    if (!button)
    {
        DebugError(ENG_FUNC, "mwinp->GetButtonFromIDs() failed [%s, %s, %s]", message.collection_id,
                   message.window_id, message.button_id);
        return false;
    }
    // Other message kinds are taken from the queue and counted as handled without any action.
    if (message.message == MWIN_MESSAGE_PRESS_BUTTON)
        button->CallCallback(nullptr);
    return true;
}

// Drops a waiting press that was meant for this button. The button is first looked up by its ids,
// which leads to three cases: not found, found as another button, or found as itself.
void MWin::RemoveAnyQueuedMessagesForButton(MWinButton *button, MWinWindow *window, MWinCollection *collection)
{
    if (!button || !window || !collection)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    MWinButton *match = GetButtonFromIDs(collection->GetID(), window->GetID(), button->GetID(), 0);
    if (!match)
    {
        // A control already unlinked from its group is no longer found by its ids; a message
        // queued under exactly its ids was meant for it.
        if (m_num_queued_messages && MWinCompareID(m_queued_message.collection_id, collection->GetID()) &&
            MWinCompareID(m_queued_message.window_id, window->GetID()) &&
            MWinCompareID(m_queued_message.button_id, button->GetID()))
            EmptyQueue();
        return;
    }
    // Two buttons share these ids, so the queued press cannot be tied to one of them. The window's
    // buttons are listed in the log and the queue is left as it is.
    if (match != button)
    {
        for (MWinButton *b = window->GetFirstButton(); b; b = b->GetNext())
            DebugNoteWithName(ENG_FUNC, "(%s) [w:%s] [b:%s]", button->GetID(), window->GetID(), b->GetID());
        DebugErrorCode(ENG_FUNC, 'IERR');
        return;
    }
    if (m_num_queued_messages &&
        GetButtonFromIDs(m_queued_message.collection_id, m_queued_message.window_id, m_queued_message.button_id,
                         0) == button)
        EmptyQueue();
}

// --- Helpers for the controls ---

bool MWin::IsMouseInArea(const _Dimension *area, const float *offset)
{
    // Left and top edges belong to the area, right and bottom do not, so neighbouring areas never
    // both match. An area at x 10 of width 20 covers 10 up to but not including 30.
    if (!area)
        return false;
    const float x = area->x + (offset ? offset[0] : 0);
    const float y = area->y + (offset ? offset[1] : 0);
    return m_mouse_x >= x && m_mouse_x < x + area->width && m_mouse_y >= y && m_mouse_y < y + area->height;
}

// The same test against the screen position, for areas that are not shifted by the menu bar.
bool MWin::IsScreenMouseInArea(const _Dimension *area, const float *offset)
{
    if (!area)
        return false;
    const float x = area->x + (offset ? offset[0] : 0);
    const float y = area->y + (offset ? offset[1] : 0);
    return m_screen_mouse_x >= x && m_screen_mouse_x < x + area->width && m_screen_mouse_y >= y &&
           m_screen_mouse_y < y + area->height;
}

bool MWin::AnyTextEditActive()
{
    // Only an active window's highlighted text edit in editing mode counts.
    MWinButton *b = m_desktop ? m_desktop->GetActiveButton() : nullptr;
    return b && b->GetType() == MWIN_BUTTON_TEXT_EDIT && b->IsTextEditEditing();
}

EngFont *MWin::GetFontFromNum(int font_num)
{
    return m_fonts ? m_fonts->GetFontFromNum(font_num) : nullptr;
}

void MWin::DrawTextInArea(int font_num, int align, float margin, float x, float y, float w, float h,
                          const float *offset, const char *text, int count, char font_state, char shrink_to_fit)
{
    EngFont *font = GetFontFromNum(font_num);
    if (!font || !text || !text[0])
        return;
    if (offset)
    {
        x += offset[0];
        y += offset[1];
    }
    // Margins follow the font scale here whether or not scale compensation is on.
    margin *= eng_window_font_scale;
    float sx = 1, sy = 1;
    font->GetScaleXY(&sx, &sy);
    // Centred text keeps a margin on both sides, other text on one. For a width of 100 and a
    // margin of 3 at font scale 1, that leaves 94 and 97.
    const float available = w - (align == MWIN_ALIGN_CENTRE ? 2 * margin : margin);
    // A right-aligned text ends one margin short of the area's right edge, as a left-aligned one
    // starts one margin in: a caption right-aligned against the control beside it keeps clear of it.
    float tx = x + margin;
    if (align == MWIN_ALIGN_CENTRE)
        tx = x + w / 2;
    else if (align == MWIN_ALIGN_RIGHT)
        tx = x + w - margin;
    if (m_layout_log)
    {
        // The extent of the part drawn at the scale the caller set, before any squeeze, and where
        // its line begins once drawn.
        const std::string part(text, count > 0 ? strnlen(text, count) : strlen(text));
        const _Dimension area = {x, y, w, h};
        const float part_w = font->GetStringWidth(part.c_str());
        const float drawn_w = shrink_to_fit && part_w >= available && available > 0 ? available : part_w;
        const float left = align == MWIN_ALIGN_CENTRE ? tx - drawn_w / 2 : align == MWIN_ALIGN_RIGHT ? tx - drawn_w : tx;
        m_layout_log->NoteText(std::to_string(font_num).c_str(), area, align, available, part_w, font->GetHeight(1),
                               left, text);
    }
    bool squeezed = false;
    if (shrink_to_fit)
    {
        const float text_w = font->GetStringWidth(text);
        if (text_w >= available && text_w > 0 && available > 0)
        {
            // Narrows the text just enough to fit and keeps its height: a text 194 wide with 97
            // available is drawn at half its horizontal scale.
            font->SetScale(sx * available / text_w, sy);
            squeezed = true;
        }
    }
    const int len = static_cast<int>(strlen(text));
    // 0 stands for the whole string; it is passed when count is not positive or reaches the end of
    // the text.
    const int n = count > 0 && count < len ? count : 0;
    if (font_state)
        EngFontPrepareForDrawingWithScreenOrientation(1);
    font->DrawStringAligned(tx, y + h / 2, static_cast<char>(align), 1, text, n, 0, 0);
    if (font_state)
        EngFontRestoreAfterDrawing();
    // The font is shared by whoever asks for the same number, so the caller's scale has to be put
    // back.
    if (squeezed)
        font->SetScale(sx, sy);
}

void MWin::DrawTextInArea(int font, int align, float margin, const _Dimension *area, const char *text,
                          char font_state, char shrink_to_fit)
{
    if (area)
        DrawTextInArea(font, align, margin, area->x, area->y, area->width, area->height, nullptr, text, 0, font_state,
                       shrink_to_fit);
}

void MWin::DrawTextInArea(int font, int align, float margin, float x, float y, float w, float h, const char *text,
                          char font_state, char shrink_to_fit)
{
    DrawTextInArea(font, align, margin, x, y, w, h, nullptr, text, 0, font_state, shrink_to_fit);
}

// The margin is used as given, without the font scale, and it shifts only the starting x; the full
// width of the area is passed on for the lines.
void MWin::DrawMultilineTextInArea(int font_num, int align, float margin, const _Dimension *area,
                                   const float *offset, const char *text, char font_state)
{
    EngFont *font = GetFontFromNum(font_num);
    if (!font || !area || !text || !text[0])
        return;
    const float x = area->x + (offset ? offset[0] : 0);
    const float y = area->y + (offset ? offset[1] : 0);
    float tx = x + margin;
    if (align == MWIN_ALIGN_CENTRE)
        tx = x + area->width / 2;
    else if (align == MWIN_ALIGN_RIGHT)
        tx = x + area->width - margin;
    if (m_layout_log)
    {
        float widest = 0, used = 0;
        char all = 1;
        // This pass gathers the extents for the log; the drawing itself is the call further down.
        font->DrawMultilineText(tx, y, area->width, area->height, static_cast<char>(align), 0, text, 0, 0, &widest,
                                &used, nullptr, &all);
        const _Dimension a = {x, y, area->width, area->height};
        m_layout_log->NoteMultiline(std::to_string(font_num).c_str(), a, widest, used, all != 0, text);
    }
    if (font_state)
        EngFontPrepareForDrawingWithScreenOrientation(1);
    font->DrawMultilineText(tx, y, area->width, area->height, static_cast<char>(align), 0, text, 1, 0, nullptr,
                            nullptr, nullptr, nullptr);
    if (font_state)
        EngFontRestoreAfterDrawing();
}

// --- Colour control ---

void MWin::BuildHueTable(float (*t)[3])
{
    // Runs once round the colour circle in six ramps, each changing one channel while the other
    // two stay at 0 or 1. Index 0 is (1, 0, 0), 21 is (1, 0, 0.5), and 42 and 43 are both (1, 0,
    // 1), as a ramp starts on the corner colour. Index 255 is back at (1, 0, 0), so the table
    // closes on itself.
    for (int i = 0; i < 256; i++)
    {
        float *c = t[i];
        if (i <= 42)
            c[0] = 1, c[1] = 0, c[2] = i / 42.0f;
        else if (i <= 84)
            c[0] = 1 - (i - 43) / 41.0f, c[1] = 0, c[2] = 1;
        else if (i <= 127)
            c[0] = 0, c[1] = (i - 85) / 42.0f, c[2] = 1;
        else if (i <= 170)
            c[0] = 0, c[1] = 1, c[2] = 1 - (i - 128) / 42.0f;
        else if (i <= 212)
            c[0] = (i - 171) / 42.0f, c[1] = 1, c[2] = 0;
        else
            c[0] = 1, c[1] = 1 - (i - 213) / 42.0f, c[2] = 0;
    }
}

// Creates the colour bar textures and has existing colour controls fill them. It stops at the
// first texture that fails, before any bar is redrawn.
bool MWin::ColourCreateGraphics()
{
    if (!m_textures)
    {
        DebugError(ENG_FUNC, "No textures");
        return false;
    }
    for (int i = 0; i < MWIN_NUM_COLOUR_TEXTURES; i++)
    {
        // Set anew for each texture, because CreateEmpty gets pointers to them and could alter
        // them.
        int w = MWIN_COLOUR_BAR_W, h = MWIN_COLOUR_BAR_H;
        if (!m_textures->GetColourTexture(i)->CreateEmpty(&w, &h, 0))
            return false;
    }
    BuildHueTable(m_hue_table);
    if (!m_desktop)
        return true;
    // New textures hold no bars yet, so controls that already exist, for example after the device
    // was recreated, must draw theirs again. Buttons that are not colour controls, or not ready,
    // are passed over.
    for (MWinCollection *c = m_desktop->GetFirstCollection(); c; c = c->GetNext())
        for (MWinWindow *w = c->GetFirstWindow(); w; w = w->GetNext())
            for (MWinButton *b = w->GetFirstButton(); b; b = b->GetNext())
                if (MWinColour *colour = MWinColour::From(b); colour && colour->IsReady())
                    colour->UpdateBars(0);
    return true;
}
