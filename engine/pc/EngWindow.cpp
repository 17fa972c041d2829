// The portable half of the main window: the device and graphics-object life cycle, the screen
// globals and the mode changes.

#include "engine/pc/EngWindow.h"
#include "engine/pc/EngKeyStates.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngResModes.h"
#include "engine/core/EngString.h"
#include "engine/pc/EngWindowDevice.h"

#include <string.h>

// Takes the window and its graphics device through paired steps: Create makes the platform window,
// CreateGraphicsDevice makes the device and has the owning program build its objects, and Destroy
// undoes both in reverse. Device work goes through the table from Ops(), platform work through the
// _PC members. A mode change rebuilds either the device alone (DoRecreateDevice) or window and
// device together (RecreateWindowAndDevice), the latter with m_changing_modes set so that the
// program's one-time callbacks are skipped. PumpStep carries out queued requests before it takes a
// message. Key state sits in global tables that EngKeyStatesTickDone settles when a tick ends.
char eng_window_portrait = false;
float eng_window_ratio_x = 1;
float eng_window_ratio_y = 1;
float eng_window_inv_ratio_x = 1;
float eng_window_inv_ratio_y = 1;
float eng_window_aspect = 1;
float eng_window_inv_aspect = 1;
float eng_window_font_scale = 1;
float eng_window_interface_scale_x = 1;
float eng_window_interface_scale_y = 1;
int eng_window_app_value_1 = 0;
int eng_window_app_value_2 = 0;
EngWindow *eng_main_window = nullptr;
EngUInt8 EngKeyStates[256];

namespace
{
// Per key: pressed since the last tick ended; released while that press was unseen.
EngUInt8 eng_key_unseen[256];
EngUInt8 eng_key_release_held[256];
// Looked up on every use, so a table installed later through EngWindowDeviceSetOps takes effect at
// the next call.
const _EngWindowDeviceOps *Ops()
{
    return EngWindowDeviceGetOps();
}

float Min1(float v)
{
    return v < 1.0f ? v : 1.0f;
}
} // namespace

// A new press cancels a release still held back: down, up, down within one tick leaves the key at
// 2 with nothing pending, so it stays held after the tick ends.
void EngKeyStatesDown(int key)
{
    // Keeps the index inside the 256-entry tables whatever code is passed; 0x141 lands on 0x41.
    key &= 0xFF;
    EngKeyStates[key] = 2;
    eng_key_unseen[key] = 1;
    eng_key_release_held[key] = 0;
}

// True when a key other than this one was pressed since the last tick ended.
static bool EngKeyStatesOtherPressUnseen(int key)
{
    for (int k = 0; k < 256; k++)
        if (k != key && eng_key_unseen[k])
            return true;
    return false;
}

// Keeps a quick tap visible for one tick. Down and up inside the same tick leave the state at 2
// with the release marked, and EngKeyStatesTickDone then sets it to 0. A key already held over a
// tick end, with no other new press about, goes to 0 here at once.
void EngKeyStatesUp(int key)
{
    key &= 0xFF;
    // A release waits for the tick end while its own press is unseen, and also while another
    // key's press is: Control held over a tick and let go right after a tapped digit still makes
    // a chord with it at the next tick.
    if (EngKeyStates[key] && (eng_key_unseen[key] || EngKeyStatesOtherPressUnseen(key)))
        eng_key_release_held[key] = 1;
    else
        EngKeyStates[key] = 0;
}

// Must run after the tick's readers have looked at EngKeyStates, since it applies the held
// releases and forgets which presses were new. A key that is still down keeps its 2; only its
// unseen mark goes.
void EngKeyStatesTickDone()
{
    for (int key = 0; key < 256; key++)
    {
        if (eng_key_release_held[key])
            EngKeyStates[key] = 0;
        eng_key_release_held[key] = 0;
        eng_key_unseen[key] = 0;
    }
}

// The key tables are global, so constructing a window also clears all key state. No window or
// device is made here; that waits for Create and CreateGraphicsDevice.
EngWindow::EngWindow(EngProgram *owner, const char *title) : m_owner(owner)
{
    EngSafeStrcpy(m_title, title ? title : "", sizeof(m_title));
    // -1 marks a stored mode value as unset, which makes ToggleFullscreenMode fall back to the
    // current one.
    for (int &v : m_stored)
        v = -1;
    memset(&m_res_change, 0, sizeof(m_res_change));
    memset(&m_parms, 0, sizeof(m_parms));
    memset(&m_texture_cursor, 0, sizeof(m_texture_cursor));
    memset(EngKeyStates, 0, sizeof(EngKeyStates));
    memset(eng_key_unseen, 0, sizeof(eng_key_unseen));
    memset(eng_key_release_held, 0, sizeof(eng_key_release_held));
    ResetPlatformVars_PC();
}

EngWindow::~EngWindow()
{
    Destroy();
    // The device releases the cursor texture with itself; what is left is only the record.
    memset(&m_texture_cursor, 0, sizeof(m_texture_cursor));
}

// False both when there is no device object and when the object exists but its device has been
// released, as happens while a full-screen window is inactive.
char EngWindow::IsDeviceCreated() const
{
    return m_device && Ops()->is_created(m_device);
}

// --- Life cycle ---

char EngWindow::Create(_EngCreateWindowParms *parms)
{
    if (!parms)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return 0;
    }
    // Callback results are three-way here: positive goes on, 0 is a failure and is logged,
    // negative stops quietly. The callback gets the caller's structure itself, so any change it
    // makes reaches both the window and m_parms.
    char result = m_owner ? m_owner->PreCreateWindowCB(parms) : 1;
    if (result < 1)
    {
        if (result == 0)
            DebugError(ENG_FUNC, "PreCreateWindowCB() failed");
        return result;
    }
    if (!CreateWindow_PC(*parms))
        return 0;
    // Reached only once the platform window exists. The flag opens the title and cursor members,
    // which do nothing without a window, and a failed creation leaves m_parms and eng_main_window
    // as they were.
    m_platform_window_created = true;
    m_parms = *parms;
    eng_window_app_value_1 = parms->app_value_1;
    eng_window_app_value_2 = parms->app_value_2;
    eng_main_window = this;
    m_double_clicks = parms->double_clicks;
    return 1;
}

// On a first start this runs PreDeviceInitCB, the device and object creation, then
// PostDeviceInitCB, and marks the program initialised. During a mode change only the middle part
// runs, because the program has already been initialised and just needs its device and objects
// back.
char EngWindow::CreateGraphicsDevice()
{
    if (!m_owner)
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    if (!m_changing_modes)
    {
        char result = m_owner->PreDeviceInitCB();
        if (result < 1)
        {
            if (result == 0)
                DebugError(ENG_FUNC, "PreDeviceInitCB() failed");
            return false;
        }
    }
    // The device object can outlive its device, so one left from an earlier attempt is used again
    // rather than replaced.
    if (!m_device)
        m_device = Ops()->make(this);
    if (!DoCreateGraphicsDevice(true))
    {
        DebugError(ENG_FUNC, "DoCreateGraphicsDevice() failed");
        return false;
    }
    if (m_changing_modes)
        return true;
    char result = m_owner->PostDeviceInitCB();
    if (result > 0)
    {
        m_owner->SetDeviceInitialised(true);
        return true;
    }
    if (result == 0)
        DebugError(ENG_FUNC, "PostDeviceInitCB() failed");
    return false;
}

// With create_device false the device must already exist and only the program's objects are built.
// With it true the device is created first, from the eng_main_ screen globals and not from
// m_parms, so those must hold the wanted mode before the call.
char EngWindow::DoCreateGraphicsDevice(char create_device)
{
    if (!m_device)
    {
        DebugError(ENG_FUNC, "No device");
        return false;
    }
    if (create_device)
    {
        if (IsDeviceCreated())
        {
            // Returns success without running the object callbacks, so objects are not built a
            // second time on a live device.
            DebugError(ENG_FUNC, "Device already created");
            return true;
        }
        if (!Ops()->create(m_device, eng_main_windowed, eng_main_screen_width, eng_main_screen_height,
                           eng_main_screen_bpp, eng_main_anti_alias))
            return false;
    }
    if (!IsDeviceCreated())
    {
        DebugError(ENG_FUNC, "No device.");
        return false;
    }
    // Without an owner there are no objects to build, and the bare device counts as success.
    if (!m_owner)
        return true;
    char result = m_owner->PreCreateGraphicsObjectsCB();
    if (result < 1)
    {
        if (result == 0)
            DebugError(ENG_FUNC, "PreCreateGraphicsObjectsCB() failed");
        return false;
    }
    if (!m_owner->CreateGraphicsObjectsCB())
    {
        DebugError(ENG_FUNC, "CreateGraphicsObjectsCB() failed");
        return false;
    }
    result = m_owner->PostCreateGraphicsObjectsCB();
    if (result < 1)
    {
        if (result == 0)
            DebugError(ENG_FUNC, "PostCreateGraphicsObjectsCB() failed");
        return false;
    }
    // Told last, when the device and all three object steps have succeeded.
    m_owner->GraphicsDeviceReadyCB();
    return true;
}

// The program drops its objects while the device is still alive, and only then is the device
// released. The device object itself stays, so DoCreateGraphicsDevice can bring the device back on
// it.
void EngWindow::DoDestroyGraphicsDevice(char release_device)
{
    if (!m_owner)
        return;
    if (!m_device)
    {
        DebugError(ENG_FUNC, "No device");
        return;
    }
    m_owner->PreDestroyGraphicsObjectsCB();
    m_owner->DestroyGraphicsObjectsCB();
    if (release_device)
        Ops()->release(m_device);
    m_owner->PostDestroyGraphicsObjectsCB();
}

void EngWindow::DestroyGraphicsDevice()
{
    if (!m_owner || !m_device)
        return;
    if (!m_changing_modes)
        m_owner->PreDestroyGraphicsDeviceCB();
    // Release comes before remove so that the program's objects go first. Clearing m_device
    // afterwards makes a second call return at the top, which lets the destructor call Destroy on
    // a window already taken down.
    DoDestroyGraphicsDevice(true);
    Ops()->remove(m_device);
    m_device = nullptr;
    if (!m_changing_modes)
        m_owner->PostDestroyGraphicsDeviceCB();
    m_pointer_outside = true;
}

// The device goes before the window it was made for. The main-window pointer is cleared only if it
// is this window, so destroying another one leaves it alone.
void EngWindow::Destroy()
{
    DestroyGraphicsDevice();
    DestroyWindow_PC();
    m_platform_window_created = false;
    if (eng_main_window == this)
        eng_main_window = nullptr;
}

// --- Screen ---

void EngWindow::SetScreenSize(int windowed, int width, int height, int bits_per_pixel, int anti_alias)
{
    // Values outside the accepted range mean keep the current one: -1 for windowed, 0 or less for
    // the rest. Resize relies on this to change only the width and height.
    if (windowed == 0 || windowed == 1)
        eng_main_windowed = (char)windowed;
    if (width > 0)
        eng_main_screen_width = width;
    if (height > 0)
        eng_main_screen_height = height;
    if (bits_per_pixel > 0)
        eng_main_screen_bpp = bits_per_pixel;
    if (anti_alias > 0)
        eng_main_anti_alias = anti_alias;
    if (eng_main_screen_width < 1)
        eng_main_screen_width = 1;
    if (eng_main_screen_height < 1)
        eng_main_screen_height = 1;
    UpdateScreenSize();
}

// Derives every scale from the 640 x 480 virtual screen. At 1280 x 720 the ratios are 2 and 1.5,
// the aspect is 1.78, the font scale is 0.5625 x 1.3333334 = 0.75 and the interface scales are
// capped at 1. At 480 x 640 the interface scales are 0.75 and the font scale is capped at 1. Equal
// sides count as landscape.
void EngWindow::UpdateScreenSize()
{
    // Sizes below 1 are read as 1, because both values are used as divisors.
    float w = (float)(eng_main_screen_width < 1 ? 1 : eng_main_screen_width);
    float h = (float)(eng_main_screen_height < 1 ? 1 : eng_main_screen_height);
    eng_window_portrait = w < h;
    eng_window_ratio_x = w / 640.0f;
    eng_window_ratio_y = h / 480.0f;
    eng_window_inv_ratio_x = 640.0f / w;
    eng_window_inv_ratio_y = 480.0f / h;
    eng_window_aspect = w / h;
    eng_window_inv_aspect = h / w;
    eng_window_font_scale = Min1(h / w * 1.3333334f);
    eng_window_interface_scale_x = Min1(w / h);
    eng_window_interface_scale_y = Min1(w / h);
    EngMainSetOrientation(w < h ? ENG_ORIENTATION_PORTRAIT : ENG_ORIENTATION_LANDSCAPE);
    // The globals are complete before the device is told, so it can read the new values.
    if (eng_main_window && eng_main_window->m_device)
        Ops()->screen_size_changed(eng_main_window->m_device);
}

void EngWindow::SetTitle(const char *title)
{
    EngSafeStrcpy(m_title, title ? title : "", sizeof(m_title));
    if (m_platform_window_created)
        ShowTitle_PC();
}

void EngWindow::SetCursorPosition(float x, float y)
{
    if (m_platform_window_created)
        SetCursorPosition_PC(x, y);
}

void EngWindow::GetCursorPosition(int *x, int *y)
{
    if (m_platform_window_created)
        GetCursorPosition_PC(x, y);
}

// Converts window pixels to virtual units: pixel 320 in a 1280 wide window gives 160. Either
// pointer may be null, and without a window the outputs are left untouched.
void EngWindow::GetCursorPositionVirtual(float *x, float *y)
{
    if (!m_platform_window_created)
        return;
    int px = 0, py = 0;
    GetCursorPosition_PC(&px, &py);
    if (x)
        *x = (float)px * 640.0f / (float)eng_main_screen_width;
    if (y)
        *y = (float)py * 480.0f / (float)eng_main_screen_height;
}

void EngWindow::ShowCursor()
{
    if (m_platform_window_created)
        ShowCursor_PC();
}

void EngWindow::HideCursor()
{
    if (m_platform_window_created)
        HideCursor_PC();
}

void EngWindow::SetWindowStyle(int windowed, int width, int height, int bits_per_pixel, int anti_alias,
                               char style_only)
{
    // Any negative argument stands for the current global; 0 is passed on as a real value, unlike
    // in SetScreenSize.
    SetWindowStyle_PC(windowed < 0 ? eng_main_windowed : (char)windowed,
                      width < 0 ? eng_main_screen_width : width, height < 0 ? eng_main_screen_height : height,
                      bits_per_pixel < 0 ? eng_main_screen_bpp : bits_per_pixel,
                      anti_alias < 0 ? eng_main_anti_alias : anti_alias, style_only);
}

void EngWindow::Minimise(int windowed)
{
    Minimise_PC(windowed < 0 ? eng_main_windowed : (char)windowed);
}

char EngWindow::GetWindowPos(int *x, int *y)
{
    // A full-screen window has no position to report, so the outputs are zeroed before the failure
    // is returned.
    if (!eng_main_windowed)
    {
        DebugError(ENG_FUNC, "Not running in windowed mode");
        if (x)
            *x = 0;
        if (y)
            *y = 0;
        return false;
    }
    return GetWindowPosition_PC(x, y);
}

// --- Mode changes ---

void EngWindow::ChangeDeviceResolutionOnNextTick(const _EngWindowResChangeSettings *settings,
                                                 EngWindowResChangeDoneCB done, void *user)
{
    if (!settings || !settings->valid)
    {
        DebugError(ENG_FUNC, "Invalid parameter");
        return;
    }
    // The settings are copied, so the caller's structure need not live until the change. There is
    // one slot: a second request before the next PumpStep replaces the first along with its
    // callback.
    m_res_change = *settings;
    m_res_change_done = done;
    m_res_change_user = user;
    m_res_change_pending = true;
}

void EngWindow::SetStoredModeSettings(int w_width, int w_height, int w_bpp, int w_aa, int w_x, int w_y,
                                      int f_width, int f_height, int f_bpp, int f_aa)
{
    const int values[10] = {w_width, w_height, w_bpp, w_aa, w_x, w_y, f_width, f_height, f_bpp, f_aa};
    for (int i = 0; i < 10; i++)
        m_stored[i] = values[i];
}

// Does at most one queued change per call, a device re-creation ahead of a resolution change, and
// then takes one message. Its result is that of EngMiscProcessOneMessage, so 0 means the quit
// message came. Changes wait for this point so that the device is not torn down under the code
// that asked for it.
char EngWindow::PumpStep()
{
    if (m_recreate_pending)
    {
        // Cleared before the work, so a request raised while it runs is kept for the next step.
        m_recreate_pending = false;
        DoRecreateDevice(eng_main_device_type);
    }
    else if (m_res_change_pending)
    {
        m_res_change_pending = false;
        DoChangeResolution();
        // The callback and its argument are taken out and the members cleared before the call, so
        // that done may itself queue another change without having it wiped. It is called whether
        // or not the change succeeded.
        EngWindowResChangeDoneCB done = m_res_change_done;
        void *user = m_res_change_user;
        m_res_change_done = nullptr;
        m_res_change_user = nullptr;
        if (done)
            done(user);
    }
    return EngMiscProcessOneMessage();
}

void EngWindow::SetActive(char active)
{
    // Rebuilding a device minimises or destroys the window, which can change its activation;
    // reacting to that would start a second teardown inside the first. Repeated reports of the
    // same state are dropped too.
    if (!m_owner || m_owner->IsQuitting() || m_recreating_device || m_changing_modes || active == m_active)
        return;
    m_active = active;
    if (active)
    {
        // These keys may be let go while another window has the focus, as Alt is after Alt+Tab,
        // and that release never arrives here. Clearing them keeps them from reading as held.
        EngKeyStates[0x12] = 0; // Alt
        EngKeyStates[0x79] = 0; // F10
        EngKeyStates[0x7A] = 0; // F11
        EngKeyStates[0x7B] = 0; // F12
        // The counterpart of the release below: full screen gave up its device on losing
        // activation, so the mode is set and the device and objects are rebuilt before the program
        // hears it is active. Failure here ends the program.
        if (!eng_main_windowed && m_device && !IsDeviceCreated())
        {
            if (!SetWindowStyle_PC(false, eng_main_screen_width, eng_main_screen_height, eng_main_screen_bpp,
                                   eng_main_anti_alias, false))
            {
                m_owner->ForceExitNow("ERROR", "Could not prepare for fullscreen mode", false);
                EngMainCallExit(-1);
                return;
            }
            if (!DoCreateGraphicsDevice(true))
            {
                m_owner->ForceExitNow("ERROR", "Could not re-create graphics device and/or objects", false);
                EngMainCallExit(-1);
                return;
            }
        }
    }
    else if (!eng_main_windowed && IsDeviceCreated())
    {
        DoDestroyGraphicsDevice(true);
        Minimise(-1);
    }
    m_owner->NotifyWindowActivated(active);
}

// Rebuilds the device on the same window and the same device object. A device that is already
// released skips the teardown and goes straight to the mode and creation steps.
char EngWindow::DoRecreateDevice(_EngDeviceType type)
{
    if (!m_device)
    {
        DebugError(ENG_FUNC, "No device");
        return false;
    }
    if (IsDeviceCreated())
    {
        // Set before the teardown, since Minimise can deactivate the window and SetActive must
        // ignore that. Each way out below clears it again; left set, it would block all later
        // activation changes.
        m_recreating_device = true;
        DoDestroyGraphicsDevice(true);
        Minimise(-1);
    }
    eng_main_device_type = type;
    if (!SetWindowStyle_PC(eng_main_windowed, eng_main_screen_width, eng_main_screen_height,
                           eng_main_screen_bpp, eng_main_anti_alias, false))
    {
        DebugError(ENG_FUNC, "Could not prepare mode");
        m_recreating_device = false;
        return false;
    }
    if (!DoCreateGraphicsDevice(true))
    {
        DebugError(ENG_FUNC, "Could not re-create graphics device and/or objects");
        m_recreating_device = false;
        return false;
    }
    m_recreating_device = false;
    // Passes the current size on to the newly created device.
    UpdateScreenSize();
    return true;
}

char EngWindow::RecreateDevice()
{
    return DoRecreateDevice(eng_main_device_type);
}

char EngWindow::ApplyModeList(_EngCreateWindowParms *parms)
{
    EngResModes modes;
    if (!modes.IsSetup())
    {
        DebugError(ENG_FUNC, "No modes.");
        return false;
    }
    if (parms->windowed)
    {
        // The list's windowed size is discarded: a window keeps the size asked for and takes only
        // depth and anti-aliasing. Full screen takes all four from the closest listed mode.
        int width = 0, height = 0;
        modes.GetWindowedModeDetails(&width, &height, &parms->bits_per_pixel, &parms->anti_alias);
    }
    else
        modes.GetClosestFullScreenModeToMode(&parms->width, &parms->height, &parms->bits_per_pixel,
                                             &parms->anti_alias);
    return true;
}

// Steps shared by the resolution change and the full-screen toggle once the old window is gone.
char EngWindow::RecreateWindowAndDevice()
{
    if (!ApplyModeList(&m_parms))
    {
        m_changing_modes = false;
        return false;
    }
    // Create ends by storing its argument in m_parms, so it is given a copy; if it fails, m_parms
    // still holds the requested mode.
    _EngCreateWindowParms parms = m_parms;
    if (Create(&parms) < 1)
    {
        DebugError(ENG_FUNC, "Could not re-create window");
        m_changing_modes = false;
        return false;
    }
    if (!CreateGraphicsDevice())
    {
        DebugError(ENG_FUNC, "Could not re-create graphics device and/or objects");
        m_changing_modes = false;
        return false;
    }
    return true;
}

char EngWindow::DoChangeResolution()
{
    if (!IsDeviceCreated())
    {
        DebugError(ENG_FUNC, "Device not created");
        return false;
    }
    if (!m_res_change.valid)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return false;
    }
    // Set before Destroy, so that the device callbacks meant for program start and end are not run
    // for a mere change of mode.
    m_changing_modes = true;
    Destroy();
    // A quit noted while the old window came down must not end the program once the new one is up.
    m_owner->ClearQuit();
    m_parms.x = m_res_change.x;
    m_parms.y = m_res_change.y;
    m_parms.width = m_res_change.width;
    m_parms.height = m_res_change.height;
    m_parms.bits_per_pixel = m_res_change.bits_per_pixel;
    m_parms.windowed = m_res_change.windowed;
    m_parms.anti_alias = m_res_change.anti_alias;
    m_parms.unused = m_res_change.unused;
    m_parms.app_value_1 = m_res_change.app_value_1;
    m_parms.app_value_2 = m_res_change.app_value_2;
    if (!RecreateWindowAndDevice())
        return false;
    m_changing_modes = false;
    UpdateScreenSize();
    memset(&m_res_change, 0, sizeof(m_res_change));
    return true;
}

char EngWindow::ToggleFullscreenMode()
{
    if (!IsDeviceCreated())
    {
        DebugError(ENG_FUNC, "Device not created");
        return false;
    }
    // Taken before the teardown: the mode serves as the fallback for unset stored values, the
    // orientation to tell later whether it changed.
    int orientation = EngMainGetOrientation();
    int width = eng_main_screen_width, height = eng_main_screen_height;
    int bpp = eng_main_screen_bpp, aa = eng_main_anti_alias;
    char going_windowed = !eng_main_windowed;

    m_changing_modes = true;
    Destroy();
    m_owner->ClearQuit();

    m_parms.windowed = going_windowed;
    // Windowed values start at index 0 and full-screen ones at 6, so stored[0] to stored[3] are
    // width, height, depth and anti-aliasing for either. With 1920 at index 6, going full screen
    // asks for 1920 wide; with -1 there it asks for the current width.
    const int *stored = going_windowed ? &m_stored[0] : &m_stored[6];
    m_parms.width = stored[0] > 0 ? stored[0] : width;
    m_parms.height = stored[1] > 0 ? stored[1] : height;
    m_parms.bits_per_pixel = stored[2] > 0 ? stored[2] : bpp;
    // 0 is a valid stored setting here, while for sizes and depth it counts as unset.
    m_parms.anti_alias = stored[3] >= 0 ? stored[3] : aa;
    if (going_windowed)
    {
        m_parms.x = m_stored[4] > 0 ? m_stored[4] : 0;
        m_parms.y = m_stored[5] > 0 ? m_stored[5] : 0;
    }
    // Stored settings serve one toggle; the next falls back to the current mode unless
    // SetStoredModeSettings is called again.
    for (int &v : m_stored)
        v = -1;

    if (!RecreateWindowAndDevice())
        return false;
    m_changing_modes = false;
    UpdateScreenSize();
    m_owner->GraphicsDeviceReadyCB();
    if (EngMainGetOrientation() != orientation)
        m_owner->OrientationChangedCB(EngMainGetOrientation());
    return true;
}

// The globals take the new size first, because RecreateDevice builds the device from them. A width
// or height of 0 keeps the previous one. The orientation callback comes last, when the device is
// back, and only if the orientation really changed.
void EngWindow::Resize(int width, int height)
{
    int orientation = EngMainGetOrientation();
    SetScreenSize(-1, width, height, 0, 0);
    RecreateDevice();
    if (m_device)
        Ops()->window_resized(m_device);
    if (m_owner)
        m_owner->NotifyGraphicsDeviceReady();
    if (m_owner && EngMainGetOrientation() != orientation)
        m_owner->OrientationChangedCB(EngMainGetOrientation());
}
