// The Direct3D 9 device: state, frame, device loss, GPU synchronisation, viewport, clearing, the
// cached render states and the 2D mode.

#include "engine/dx9/EngDeviceDX9.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMath.h"
#include "engine/dx9/EngUtilsDX9.h"
#include "engine/pc/EngWindow.h"
#include "platform/win32/Win32Window.h"

#include <cstring>

EngDeviceDX9 *eng_device_dx9 = nullptr;
// The methods below test this pointer before they call the device, so most of them do nothing
// while it is null.
IDirect3DDevice9 *eng_dx9_device = nullptr;
IDirect3D9 *eng_dx9_d3d = nullptr;
D3DDEVTYPE eng_dx9_device_type = D3DDEVTYPE_HAL;
D3DFORMAT eng_dx9_back_buffer_format = D3DFMT_UNKNOWN;

// These hold no useful values until InitVariables has run for the first EngDeviceDX9; it fills
// them with the D3DBLEND factors.
int EngBlendZero, EngBlendOne, EngBlendSrcColour, EngBlendInvSrcColour, EngBlendSrcAlpha, EngBlendInvSrcAlpha,
    EngBlendInvDestColour, EngBlendInvDestAlpha, EngBlendDestColour, EngBlendDestAlpha, EngBlendSrcAlphaSat;

namespace
{

// GPU synchronisation objects, shared by every device of the process.
int g_sync_last_method = 0;
// Created by the first event sync and kept for the later ones, until a release call or a failed
// Issue drops it.
IDirect3DQuery9 *g_sync_query = nullptr;
IDirect3DSurface9 *g_sync_surfaces[2] = {nullptr, nullptr};
// The surface to fill next, 0 or 1; the other one is locked in the same call.
int g_sync_surface_index = 0;

// The lighting flag remembered by PushOrPopAllMatrices.
bool g_pushed_lighting = true;

EngWindow *OwnerWindow(EngDevice *owner)
{
    return owner ? owner->GetWindow() : nullptr;
}

} // namespace

EngDeviceDX9::EngDeviceDX9(EngDevice *owner) : m_owner(owner)
{
    EngWindow *w = OwnerWindow(owner);
    m_hwnd = w ? w->GetWindowHandle_PC() : nullptr;
    InitVariables();
}

EngDeviceDX9::~EngDeviceDX9()
{
    Destroy();
}

// Sets only the object's own record of the state and makes no device call. SetupRenderStates later
// brings a device in line with this record.
void EngDeviceDX9::InitVariables()
{
    m_full_screen_viewport = {0, 0, 640, 480, 0.0f, 1.0f};
    m_viewport = {0, 0, 0, 0, 0.0f, 1.0f};
    std::memset(&m_material, 0, sizeof(m_material));
    m_fov_degrees = 45.0f;
    // 45 * pi / 180 = 0.785398: the same angle as the degrees above, so the two must change
    // together.
    m_fov_radians = 0.785398f;
    m_aspect = 1.0f;
    m_near = 0.01f;
    m_far = 100.0f;
    m_zbuffer_wanted = m_zbuffer_on = true;
    m_lighting_on = true;
    m_specular_on = false;
    m_local_viewer = true;
    m_modulate_stage_set = false;
    m_in_2d = false;
    m_two_sided = false;
    m_texture_quality = 1;
    m_clear_colour = 0;
    m_rendering = false;
    m_viewport_full_screen = true;
    m_all_stack_level = m_world_stack_level = 0;
    m_blending_on = false;
    // -1 is no Direct3D blend factor, so it stands for "no factors recorded".
    m_blend_source = m_blend_destination = -1;
    m_crop_on = false;
    D3DXMatrixIdentity(&m_projection);
    D3DXMatrixIdentity(&m_view);
    D3DXMatrixIdentity(&m_world);
    D3DXMatrixIdentity(&m_identity);

    EngBlendZero = D3DBLEND_ZERO;
    EngBlendOne = D3DBLEND_ONE;
    EngBlendSrcColour = D3DBLEND_SRCCOLOR;
    EngBlendInvSrcColour = D3DBLEND_INVSRCCOLOR;
    EngBlendSrcAlpha = D3DBLEND_SRCALPHA;
    EngBlendInvSrcAlpha = D3DBLEND_INVSRCALPHA;
    EngBlendInvDestColour = D3DBLEND_INVDESTCOLOR;
    EngBlendInvDestAlpha = D3DBLEND_INVDESTALPHA;
    EngBlendDestColour = D3DBLEND_DESTCOLOR;
    EngBlendDestAlpha = D3DBLEND_DESTALPHA;
    EngBlendSrcAlphaSat = D3DBLEND_SRCALPHASAT;
}

// --- Frame and loss ---

bool EngDeviceDX9::BeginRendering()
{
    if (!eng_dx9_device)
        return false;
    // A lost device never starts a scene. Re-creation is requested once the device no longer
    // reports D3DERR_DEVICELOST and at least 5.0 has passed on the main clock: a loss noted at
    // 100.0 is acted on from 105.0. The call that makes the request still returns false.
    if (m_device_lost)
    {
        HRESULT level = eng_dx9_device->TestCooperativeLevel();
        EngWindow *w = OwnerWindow(m_owner);
        if (level != D3DERR_DEVICELOST && w && eng_current_device &&
            eng_main_current_time - m_loss_time >= 5.0)
        {
            DebugNote("Re-creating device that was lost.");
            // Back to 0.0, which SwapBuffers reads as "no loss noted yet", so that a later loss
            // starts its own wait.
            m_loss_time = 0.0;
            m_device_lost = false;
            w->RequestDeviceRecreate();
        }
        return false;
    }
    if (m_rendering)
    {
        // Direct3D 9 scenes cannot be nested, so one left open is closed before the new one
        // begins.
        DebugError(ENG_FUNC, "Already rendering");
        EndRendering();
    }
    if (!EngUtilsDX9_CheckResult(ENG_FUNC, "BeginScene", eng_dx9_device->BeginScene()))
        return false;
    m_rendering = true;
    return true;
}

bool EngDeviceDX9::BeginRenderingIfNotAlready()
{
    if (m_rendering)
        return false;
    BeginRendering();
    return true;
}

void EngDeviceDX9::EndRendering()
{
    if (!eng_dx9_device)
        return;
    if (!m_rendering)
    {
        DebugError(ENG_FUNC, "Not rendering");
        return;
    }
    eng_dx9_device->EndScene();
    m_rendering = false;
}

// --- Frames that start from the last one's calls ---

EngDeviceDX9::DrawingState EngDeviceDX9::TakeDrawingState() const
{
    // The values are matched to the members of DrawingState by position, so a new or moved member
    // must be changed here in the same order, and in PutDrawingState as well.
    return {m_viewport,        m_material,          m_specular_on,     m_local_viewer,
            m_modulate_stage_set, m_in_2d,           m_lighting_on,     m_zbuffer_on,
            m_two_sided,       m_clear_colour,      m_viewport_full_screen, m_all_stack_level,
            m_world_stack_level, m_blend_source,    m_blend_destination, m_blending_on,
            m_crop_on,         m_projection,        m_view,            m_world};
}

// Changes only the object's record and sends nothing to the device. Callers use it when the device
// layer has moved to another point of the call sequence, so that the cached flags agree with that
// point again.
void EngDeviceDX9::PutDrawingState(const DrawingState &s)
{
    m_viewport = s.viewport;
    m_material = s.material;
    m_specular_on = s.specular_on;
    m_local_viewer = s.local_viewer;
    m_modulate_stage_set = s.modulate_stage_set;
    m_in_2d = s.in_2d;
    m_lighting_on = s.lighting_on;
    m_zbuffer_on = s.zbuffer_on;
    m_two_sided = s.two_sided;
    m_clear_colour = s.clear_colour;
    m_viewport_full_screen = s.viewport_full_screen;
    m_all_stack_level = s.all_stack_level;
    m_world_stack_level = s.world_stack_level;
    m_blend_source = s.blend_source;
    m_blend_destination = s.blend_destination;
    m_blending_on = s.blending_on;
    m_crop_on = s.crop_on;
    m_projection = s.projection;
    m_view = s.view;
    m_world = s.world;
}

void EngDeviceDX9::NoteKeptPoint()
{
    if (!eng_dx9_device || !m_rendering)
        return;
    // The state is recorded together with the device layer's own mark, so that StartFromKeptPoint
    // can bring both back to the same moment.
    m_kept_state = TakeDrawingState();
    D3D9NoteKeptPoint(eng_dx9_device);
}

bool EngDeviceDX9::StartFromKeptPoint()
{
    if (!eng_dx9_device || !m_rendering || !D3D9StartFromKeptPoint(eng_dx9_device))
        return false;
    // Saves the state this frame really had before the kept one replaces it. KeptFrameHolds and
    // SetKeptFrameAside put it back when the kept start is given up, so it must be taken before
    // PutDrawingState.
    m_kept_from = TakeDrawingState();
    PutDrawingState(m_kept_state);
    return true;
}

bool EngDeviceDX9::KeptFrameHolds()
{
    // True leaves the state as it is, and having no device counts as true. On false the record
    // returns to where the frame stood before StartFromKeptPoint, and the caller has to carry on
    // from there.
    if (!eng_dx9_device || D3D9KeptFrameHolds(eng_dx9_device))
        return true;
    PutDrawingState(m_kept_from);
    return false;
}

bool EngDeviceDX9::SetKeptFrameAside()
{
    if (!eng_dx9_device || !D3D9SetKeptFrameAside(eng_dx9_device))
        return false;
    PutDrawingState(m_kept_from);
    return true;
}

bool EngDeviceDX9::MatchesSetAsideFrame()
{
    // Without a device there is nothing to compare, which counts as a match.
    return !eng_dx9_device || D3D9MatchesSetAsideFrame(eng_dx9_device);
}

void EngDeviceDX9::SwapBuffers()
{
    if (!eng_dx9_device)
    {
        DebugError(ENG_FUNC, "No device");
        return;
    }
    HRESULT hr = eng_dx9_device->Present(nullptr, nullptr, nullptr, nullptr);
    // The device layer counts the presents it found identical to the picture already shown.
    unsigned drawn = 0, skipped = 0;
    const bool counted = D3D9GetFrameCounts(eng_dx9_device, &drawn, &skipped);
    // Unchanged means that since the last call the skipped count rose by exactly one and the drawn
    // count stayed. From drawn 10 and skipped 4, the pair 10 and 5 gives true, while 11 and 4
    // gives false. A failed present or missing counts also give false.
    m_last_frame_unchanged =
        hr == D3D_OK && counted && skipped == m_frames_skipped + 1 && drawn == m_frames_drawn;
    if (counted)
        m_frames_drawn = drawn, m_frames_skipped = skipped;
    if (hr == D3D_OK)
        return;
    if (hr == D3DERR_DRIVERINTERNALERROR)
        DebugError(ENG_FUNC, "Internal Driver Error");
    else if (hr == D3DERR_DEVICELOST)
    {
        DebugNote("Warning: Device Lost...");
        m_device_lost = true;
        // The wait before re-creation counts from the first failed present.
        if (m_loss_time == 0.0)
            m_loss_time = eng_main_current_time;
    }
    else
        DebugError(ENG_FUNC, "Unexpected error.");
}

// Waits for the graphics processor by the program's chosen method; a negative method turns the
// wait off. When the method fails, its objects are released and, if the program allows it, the
// other method is tried once: 1 falls back to 0, and 0 to 1. If that fails too, its objects are
// released and the method is set to -1.
void EngDeviceDX9::SyncWithGPU()
{
    if (!eng_main_program || !eng_dx9_device)
        return;
    int method = eng_main_program->GetGPUSyncMethod();
    if (method < 0)
        return;
    if (DoSyncGpuWithCpu(method, false))
        return;
    DoSyncGpuWithCpu(method, true);
    DebugError(ENG_FUNC, "Sync method %d failed", method);
    if (!eng_main_program->GetGPUSyncAllowOther())
    {
        eng_main_program->SetGPUSyncMethod(false, -1, false);
        return;
    }
    int other = (method == 0) ? 1 : 0;
    eng_main_program->SetGPUSyncMethod(true, other, true);
    DebugNote("EngDeviceDX9::SyncWithGPU - Trying method %d ...", other);
    if (DoSyncGpuWithCpu(other, false))
        return;
    DoSyncGpuWithCpu(other, true);
    DebugError(ENG_FUNC, "Sync method %d failed", other);
    eng_main_program->SetGPUSyncMethod(false, -1, true);
}

// A negative method stands for the last one used, which lets a caller release without knowing
// which it was. With a real method, a negative release only records it: (1, -1) stores 1 and
// returns true without touching the device. Otherwise zero syncs and non-zero releases. A method
// above 1 does nothing and succeeds.
bool EngDeviceDX9::DoSyncGpuWithCpu(int method, int release)
{
    if (method < 0)
        method = g_sync_last_method;
    else
    {
        g_sync_last_method = method;
        if (release < 0)
            return true;
    }
    if (method == 0)
    {
        if (!DoSyncGpuWithCpuUsingLockedSurfaces(release != 0))
        {
            DebugError(ENG_FUNC, "DoSyncGpuWithCpuUsingLockedSurfaces() failed");
            return false;
        }
        return true;
    }
    if (method == 1)
    {
        if (!DoSyncGpuWithCpuUsingEvents(release != 0))
        {
            DebugError(ENG_FUNC, "DoSyncGpuWithCpuUsingEvents() failed");
            return false;
        }
    }
    return true;
}

bool EngDeviceDX9::DoSyncGpuWithCpuUsingEvents(bool release)
{
    if (release)
    {
        if (g_sync_query)
        {
            if (eng_dx9_device)
                g_sync_query->Release();
            else
                DebugError(ENG_FUNC, "Could not cleanup as device not ok");
            g_sync_query = nullptr;
        }
        return true;
    }
    if (!eng_dx9_device)
        return false;
    if (!g_sync_query &&
        !EngUtilsDX9_CheckResult(ENG_FUNC, "CreateQuery",
                                 eng_dx9_device->CreateQuery(D3DQUERYTYPE_EVENT, &g_sync_query)))
    {
        g_sync_query = nullptr;
        return false;
    }
    // An event query ended here is signalled once the graphics processor has finished the commands
    // issued before it.
    if (!EngUtilsDX9_CheckResult(ENG_FUNC, "Issue", g_sync_query->Issue(D3DISSUE_END)))
    {
        g_sync_query->Release();
        g_sync_query = nullptr;
        return false;
    }
    // S_FALSE means that the event has not been reached. The flush flag sends out commands still
    // waiting in the buffer; without it the loop could wait for work that was never submitted. Any
    // other result, an error included, ends the wait.
    while (g_sync_query->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE)
    {
    }
    return true;
}

// Syncs through two small surfaces used in turn: each call fills one and locks the other, so the
// processor waits for the previous call's fill and not for its own. This allows the graphics
// processor to run about one call behind, where the event method waits for everything issued so
// far.
bool EngDeviceDX9::DoSyncGpuWithCpuUsingLockedSurfaces(bool release)
{
    if (release)
    {
        for (IDirect3DSurface9 *&s : g_sync_surfaces)
        {
            if (s && eng_dx9_device)
                s->Release();
            s = nullptr;
        }
        return true;
    }
    if (!eng_dx9_device)
        return false;
    for (int i = 0; i < 2; i++)
    {
        // Surfaces made by an earlier call are kept, so the creation below normally runs only on
        // the first sync or after a release.
        if (g_sync_surfaces[i])
            continue;
        D3DFORMAT format = D3DFMT_A8R8G8B8;
        EngUtilsDX9_GetSupportedSurfaceFormat(&format, true);
        HRESULT hr = eng_dx9_device->CreateOffscreenPlainSurface(16, 16, format, D3DPOOL_DEFAULT,
                                                                 &g_sync_surfaces[i], nullptr);
        if (!EngUtilsDX9_CheckResult(ENG_FUNC, "CreateOffscreenPlainSurface(1)", hr))
        {
            // The second attempt asks for a format with the other flag value; only when this fails
            // too is the method given up.
            EngUtilsDX9_GetSupportedSurfaceFormat(&format, false);
            hr = eng_dx9_device->CreateOffscreenPlainSurface(16, 16, format, D3DPOOL_DEFAULT,
                                                             &g_sync_surfaces[i], nullptr);
            if (!EngUtilsDX9_CheckResult(ENG_FUNC, "CreateOffscreenPlainSurface", hr))
            {
                g_sync_surfaces[i] = nullptr;
                // The surfaces exist as a pair or not at all, so a failure on the second one also
                // gives back the first.
                if (i == 1 && g_sync_surfaces[0])
                {
                    g_sync_surfaces[0]->Release();
                    g_sync_surfaces[0] = nullptr;
                }
                DebugError(ENG_FUNC, "Creation of surface %d failed", i);
                return false;
            }
        }
    }
    int fill = g_sync_surface_index;
    if (!g_sync_surfaces[fill])
    {
        DebugError(ENG_FUNC, "Internal Error <%d>", fill);
        return false;
    }
    EngUtilsDX9_CheckResult(ENG_FUNC, "ColorFill",
                            eng_dx9_device->ColorFill(g_sync_surfaces[fill], nullptr, 0));
    // With the index at 0, surface 0 is filled, the index becomes 1 and surface 1 is locked. The
    // next call fills 1 and locks 0, which was filled the call before. On the very first call the
    // locked surface has had no fill yet, so there is none to wait for.
    g_sync_surface_index = 1 - g_sync_surface_index;
    IDirect3DSurface9 *older = g_sync_surfaces[g_sync_surface_index];
    if (!older)
    {
        DebugError(ENG_FUNC, "Internal Error <%d>", g_sync_surface_index);
        return false;
    }
    // Locking the surface filled a frame ago waits until the graphics processor has done that fill.
    D3DLOCKED_RECT locked;
    if (older->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK)
        older->UnlockRect();
    return true;
}

// --- Viewport ---

void EngDeviceDX9::UpdateFullScreenViewport()
{
    // Works out the full area without sending it; SetViewportFullScreen does that. A window in
    // windowed mode gives its client area, full-screen mode or a failed client query gives the
    // screen size, and 640 x 480 serves when there is no window.
    EngWindow *w = OwnerWindow(m_owner);
    Win32Rect client{};
    if (!w)
        m_full_screen_viewport = {0, 0, 640, 480, 0.0f, 1.0f};
    else if (eng_main_windowed && Win32GetClientRect(w->GetWindowHandle_PC(), &client))
        m_full_screen_viewport = {
            client.left, client.top, client.right - client.left, client.bottom - client.top, 0.0f, 1.0f};
    else
        m_full_screen_viewport = {0, 0, eng_main_screen_width, eng_main_screen_height, 0.0f, 1.0f};
}

// Uses the device without testing it, so callers must have done so. Direct3D holds these values
// unsigned: an x of -1 would arrive as 4294967295, so positions and sizes must not be negative.
static void SendViewport(const char *where, const _EngDeviceViewport &vp)
{
    D3DVIEWPORT9 d{static_cast<DWORD>(vp.x),
                   static_cast<DWORD>(vp.y),
                   static_cast<DWORD>(vp.width),
                   static_cast<DWORD>(vp.height),
                   vp.min_z,
                   vp.max_z};
    EngUtilsDX9_CheckResult(where, "SetViewport", eng_dx9_device->SetViewport(&d));
}

void EngDeviceDX9::SetViewportFullScreen()
{
    if (!eng_dx9_device)
        return;
    SendViewport(ENG_FUNC, m_full_screen_viewport);
    m_viewport.x = m_full_screen_viewport.x;
    m_viewport.y = m_full_screen_viewport.y;
    m_viewport.width = m_full_screen_viewport.width;
    m_viewport.height = m_full_screen_viewport.height;
    m_viewport_full_screen = true;
}

void EngDeviceDX9::SetViewportToSize(int x, int y, int w, int h)
{
    if (!eng_dx9_device)
        return;
    EngWindow *window = OwnerWindow(m_owner);
    Win32Rect client{};
    if (eng_main_windowed && window && eng_main_screen_width > 0 && eng_main_screen_height > 0 &&
        Win32GetClientRect(window->GetWindowHandle_PC(), &client))
    {
        // The screen size and the window's client area can differ while a resize is pending.
        int cw = client.right - client.left, ch = client.bottom - client.top;
        x += client.left;
        y += client.top;
        // Sizes come in screen units and are scaled to the client area: a width of 400 on a 1600
        // wide screen with an 800 wide client area gives 800 * 400 / 1600 = 200. The product is
        // formed in 64 bits so that it cannot overflow, and the division drops the fraction.
        w = static_cast<int>(static_cast<long long>(cw) * w / eng_main_screen_width);
        h = static_cast<int>(static_cast<long long>(ch) * h / eng_main_screen_height);
    }
    _EngDeviceViewport vp{x, y, w, h, 0.0f, 1.0f};
    SendViewport(ENG_FUNC, vp);
    m_viewport.x = x, m_viewport.y = y, m_viewport.width = w, m_viewport.height = h;
    m_viewport_full_screen = false;
}

// Scales all four values by the window ratios before SetViewportToSize applies its own fit to the
// client area in windowed mode.
void EngDeviceDX9::SetViewportToSizeRatioed(float x, float y, float w, float h)
{
    SetViewportToSize(EngMathRoundFloat(x * eng_window_ratio_x), EngMathRoundFloat(y * eng_window_ratio_y),
                      EngMathRoundFloat(w * eng_window_ratio_x), EngMathRoundFloat(h * eng_window_ratio_y));
}

// Null selects the full area. Fractions are cut off here, so 10.9 becomes 10, whereas the ratioed
// variant below passes the floats on and converts them after scaling.
void EngDeviceDX9::SetViewportToDimension(const _Dimension *d)
{
    if (!d)
        SetViewportFullScreen();
    else
        SetViewportToSize(static_cast<int>(d->x), static_cast<int>(d->y), static_cast<int>(d->width),
                          static_cast<int>(d->height));
}

void EngDeviceDX9::SetViewportToDimensionRatioed(const _Dimension *d)
{
    if (!d)
        SetViewportFullScreen();
    else
        SetViewportToSizeRatioed(d->x, d->y, d->width, d->height);
}

// Takes the values as final device coordinates: unlike SetViewportToSize it neither shifts nor
// scales them for the client area, and it sends the caller's depth range instead of 0 to 1.
void EngDeviceDX9::SetViewportToViewportStruct(const _EngDeviceViewport *vp)
{
    if (!eng_dx9_device || !vp)
        return;
    SendViewport(ENG_FUNC, *vp);
    m_viewport.x = vp->x, m_viewport.y = vp->y, m_viewport.width = vp->width, m_viewport.height = vp->height;
    m_viewport_full_screen = false;
}

void EngDeviceDX9::SetViewportToViewportStructRatioed(const _EngDeviceViewport *vp)
{
    DebugExitIfFalse(vp != nullptr, ENG_FUNC, "%s", "");
    // Still needed where the check above returns, as vp is read next.
    if (!vp)
        return;
    SetViewportToSizeRatioed(static_cast<float>(vp->x), static_cast<float>(vp->y),
                             static_cast<float>(vp->width), static_cast<float>(vp->height));
}

// Gives the live record and not a copy, so its contents change with later viewport calls. Callers
// that want to keep a viewport and restore it should use GetViewportStruct, which copies it.
_EngDeviceViewport *EngDeviceDX9::GetViewportStructPointer()
{
    return m_viewport_full_screen ? &m_full_screen_viewport : &m_viewport;
}

_EngDeviceViewport *EngDeviceDX9::GetViewportStruct(_EngDeviceViewport *out)
{
    if (!out)
        return nullptr;
    *out = *GetViewportStructPointer();
    return out;
}

// --- Clearing ---

static EngUInt32 PackOpaqueColour(float r, float g, float b)
{
    // Each part is cut to a whole number and masked to 8 bits: 0.5 gives 127, or 0x7F. The mask
    // wraps instead of clamping, so 1.01 gives 257 and then 1; inputs must stay within 0 to 1.
    return 0xFF000000u | (static_cast<EngUInt32>(static_cast<int>(r * 255) & 0xFF) << 16) |
           (static_cast<EngUInt32>(static_cast<int>(g * 255) & 0xFF) << 8) |
           static_cast<EngUInt32>(static_cast<int>(b * 255) & 0xFF);
}

void EngDeviceDX9::SetClearColour(float r, float g, float b)
{
    m_clear_colour = PackOpaqueColour(r, g, b);
}

void EngDeviceDX9::SetClearColourFromVector(const _Vector3d *rgb)
{
    if (!rgb)
    {
        // Null means opaque black.
        m_clear_colour = 0xFF000000u;
        return;
    }
    // Goes through EngMathRoundFloat where PackOpaqueColour cuts, so the same input can differ by
    // one step between the two setters. The mask wraps here as well.
    m_clear_colour = 0xFF000000u | ((EngMathRoundFloat(rgb->x * 255) & 0xFF) << 16) |
                     ((EngMathRoundFloat(rgb->y * 255) & 0xFF) << 8) |
                     (EngMathRoundFloat(rgb->z * 255) & 0xFF);
}

void EngDeviceDX9::ClearScreenAndZBuffer()
{
    // With no rectangles given, Direct3D clears the current viewport and not the whole target, so
    // set the viewport first. Depth 1.0 is the far end of the range.
    if (eng_dx9_device)
        eng_dx9_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, m_clear_colour, 1.0f, 0);
}

void EngDeviceDX9::ClearScreen()
{
    if (eng_dx9_device)
        eng_dx9_device->Clear(0, nullptr, D3DCLEAR_TARGET, m_clear_colour, 1.0f, 0);
}

void EngDeviceDX9::ClearZBuffer()
{
    // The colour argument is ignored without D3DCLEAR_TARGET, so the 0 does not blacken the
    // picture.
    if (eng_dx9_device)
        eng_dx9_device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
}

// --- Render states ---

void EngDeviceDX9::SetMaterialToDefault()
{
    // m_material is all zero after construction and becomes opaque white in ResetStateVariables,
    // so SetupRenderStates must run that first.
    if (eng_dx9_device)
        EngUtilsDX9_CheckResult(ENG_FUNC, "SetMaterial", eng_dx9_device->SetMaterial(&m_material));
}

void EngDeviceDX9::SetNoTexture()
{
    if (eng_dx9_device)
        EngUtilsDX9_CheckResult(ENG_FUNC, "SetTexture", eng_dx9_device->SetTexture(0, nullptr));
}

void EngDeviceDX9::SetTextureQuality(char quality)
{
    // A negative quality keeps the stored one and only sends the filters again. A quality set
    // before there is a device is stored, and SetupRenderStates sends it later.
    if (quality >= 0)
        m_texture_quality = quality;
    if (!eng_dx9_device)
        return;
    // Linear filtering blends between the smaller levels of a mipmapped texture too, so that a
    // picture seen at a slant or from afar is its average and not a scatter of its texels.
    DWORD filter = m_texture_quality ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    eng_dx9_device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    EngUtilsDX9_CheckResult(ENG_FUNC, "SetSamplerState",
                            eng_dx9_device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter));
    EngUtilsDX9_CheckResult(ENG_FUNC, "SetSamplerState",
                            eng_dx9_device->SetSamplerState(0, D3DSAMP_MIPFILTER, filter));
}

// The flag mirrors the device's state and saves repeated calls. Code that changes D3DRS_LIGHTING
// directly would leave the flag wrong, and the next switch could then be skipped.
void EngDeviceDX9::TurnOnLighting()
{
    if (!eng_dx9_device || m_lighting_on)
        return;
    eng_dx9_device->SetRenderState(D3DRS_LIGHTING, 1);
    m_lighting_on = true;
}

void EngDeviceDX9::TurnOffLighting()
{
    if (!eng_dx9_device || !m_lighting_on)
        return;
    eng_dx9_device->SetRenderState(D3DRS_LIGHTING, 0);
    m_lighting_on = false;
}

// True tells the caller that it switched the lighting off and so has to turn it on again.
bool EngDeviceDX9::TurnOffLightingIfOn()
{
    if (!eng_dx9_device || !m_lighting_on)
        return false;
    TurnOffLighting();
    return true;
}

// Sets the lasting choice as well as the current state. TurnOnZBuffer and TurnOffZBuffer are
// short-term switches that act only while the choice is on, so after EnableZBuffer(false) a 2D
// section cannot bring depth testing back.
void EngDeviceDX9::EnableZBuffer(bool on)
{
    if (!eng_dx9_device)
        return;
    eng_dx9_device->SetRenderState(D3DRS_ZENABLE, on ? D3DZB_TRUE : D3DZB_FALSE);
    m_zbuffer_wanted = m_zbuffer_on = on;
}

void EngDeviceDX9::TurnOnZBuffer()
{
    if (!eng_dx9_device || !m_zbuffer_wanted || m_zbuffer_on)
        return;
    eng_dx9_device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    m_zbuffer_on = true;
}

void EngDeviceDX9::TurnOffZBuffer()
{
    if (!eng_dx9_device || !m_zbuffer_wanted || !m_zbuffer_on)
        return;
    eng_dx9_device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    m_zbuffer_on = false;
}

// True means that this call switched it off, so the caller knows whether a matching TurnOnZBuffer
// is due.
bool EngDeviceDX9::TurnOffZBufferIfOn()
{
    if (!eng_dx9_device || !m_zbuffer_wanted || !m_zbuffer_on)
        return false;
    TurnOffZBuffer();
    return true;
}

// For strictly paired use: setting the value it already has is reported as an error, while
// SetTwoSidedPolygons accepts it silently.
void EngDeviceDX9::ShowTwoSidedPolygons(bool on)
{
    if (!eng_dx9_device)
        return;
    if (m_two_sided == on)
    {
        DebugError(ENG_FUNC, "Flag already set to %d", on ? 1 : 0);
        return;
    }
    SetTwoSidedPolygons(on);
}

// Returns the value before the call, so a caller can pass it back later to restore it. D3DCULL_CCW
// is the Direct3D default, which agrees with the false that ResetStateVariables records.
bool EngDeviceDX9::SetTwoSidedPolygons(bool on)
{
    bool previous = m_two_sided;
    if (!eng_dx9_device || m_two_sided == on)
        return previous;
    eng_dx9_device->SetRenderState(D3DRS_CULLMODE, on ? D3DCULL_NONE : D3DCULL_CCW);
    m_two_sided = on;
    return previous;
}

void EngDeviceDX9::TurnOnSpecular(bool local_viewer)
{
    if (!eng_dx9_device)
        return;
    eng_dx9_device->SetRenderState(D3DRS_SPECULARENABLE, 1);
    eng_dx9_device->SetRenderState(D3DRS_LOCALVIEWER, local_viewer ? 1 : 0);
    m_specular_on = true;
    m_local_viewer = local_viewer;
}

void EngDeviceDX9::TurnOffSpecular()
{
    if (!eng_dx9_device)
        return;
    eng_dx9_device->SetRenderState(D3DRS_SPECULARENABLE, 0);
    // Local viewer on is the Direct3D default, so switching specular off also undoes a false given
    // to TurnOnSpecular.
    eng_dx9_device->SetRenderState(D3DRS_LOCALVIEWER, 1);
    m_specular_on = false;
    m_local_viewer = true;
}

void EngDeviceDX9::SetTextureStageModulate()
{
    if (!eng_dx9_device)
        return;
    // Alpha becomes vertex alpha times texture alpha: 0.5 and 0.8 give 0.4. Stage 1 is disabled
    // below so that it does not alter this result.
    eng_dx9_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    eng_dx9_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    eng_dx9_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    eng_dx9_device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    m_modulate_stage_set = true;
}

void EngDeviceDX9::SetTextureStageBlendTextureAlpha()
{
    if (!eng_dx9_device)
        return;
    // Texture alpha weighs the two arguments: with vertex alpha 0.5 and texture alpha 0.8 the
    // result is 0.5 * 0.8 + 0.8 * 0.2 = 0.56.
    eng_dx9_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_BLENDTEXTUREALPHA);
    eng_dx9_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    eng_dx9_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    eng_dx9_device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    m_modulate_stage_set = false;
}

void EngDeviceDX9::SetTextureStageModulateIfNeeded(bool *was_not_set)
{
    // Must be read before the stage is set below, which changes the flag. It tells the caller
    // whether the other mode was active and may need restoring; null is allowed.
    if (was_not_set)
        *was_not_set = !m_modulate_stage_set;
    if (!m_modulate_stage_set)
        SetTextureStageModulate();
}

// Records the state a fresh device is taken to have, without sending anything. The specular,
// texture stage, blending and wanted z-buffer settings are left alone, because SetupRenderStates
// sends them again from their kept values.
void EngDeviceDX9::ResetStateVariables()
{
    std::memset(&m_material, 0, sizeof(m_material));
    m_material.Diffuse = {1, 1, 1, 1};
    m_material.Ambient = {1, 1, 1, 1};
    D3DXMatrixIdentity(&m_identity);
    m_in_2d = false;
    m_two_sided = false;
    m_rendering = false;
    m_all_stack_level = m_world_stack_level = 0;
    m_lighting_on = true;
    m_zbuffer_on = true;
    m_viewport_full_screen = true;
}

void EngDeviceDX9::SetupRenderStates()
{
    m_loss_time = 0.0;
    m_device_lost = false;
    // Comes first because the steps below use what it sets: the white material and the flags that
    // the switches compare with.
    ResetStateVariables();
    SetViewMatrix(nullptr);
    UpdateProjectionMatrix();
    SetMaterialToDefault();
    SetNoTexture();
    SetTextureQuality(m_texture_quality);
    // Sends nothing here, as the reset has just recorded lighting as on; a new Direct3D 9 device
    // starts with it enabled.
    TurnOnLighting();
    UpdateFullScreenViewport();
    // Unlike TurnOnZBuffer this sends the state whatever the flag says, so the kept choice reaches
    // the new device.
    EnableZBuffer(m_zbuffer_wanted);
    if (m_specular_on)
        TurnOnSpecular(m_local_viewer);
    else
        TurnOffSpecular();
    if (m_modulate_stage_set)
        SetTextureStageModulate();
    else
        SetTextureStageBlendTextureAlpha();
    if (m_blending_on)
    {
        // The new device has none of the cached states: send them again.
        int s = m_blend_source, d = m_blend_destination;
        m_blend_source = m_blend_destination = -1;
        m_blending_on = false;
        EnableBlending(s, d);
    }
    else
    {
        // Marked as on first, so that DisableBlending does not find blending already recorded as
        // off.
        m_blending_on = true;
        DisableBlending();
        m_blend_source = m_blend_destination = -1;
    }
}

// --- 2D mode ---

void EngDeviceDX9::PushOrPopAllMatrices(bool push, bool restore_lighting)
{
    if (push)
    {
        PushAllMatrices();
        // One value and not a stack: a second push before the pop would overwrite it. PrepareFor2D
        // prevents this for its own calls by refusing to run twice.
        g_pushed_lighting = m_lighting_on;
        return;
    }
    PopAllMatrices();
    if (restore_lighting)
    {
        if (g_pushed_lighting)
            TurnOnLighting();
        else
            TurnOffLighting();
    }
}

// Switches to flat drawing until RestoreAfter2D. Calls do not nest; code that may already be
// inside a 2D section should use PrepareFor2DIfNeeded.
void EngDeviceDX9::PrepareFor2D(bool lighting_off)
{
    if (!eng_dx9_device)
        return;
    if (m_in_2d)
    {
        DebugError(ENG_FUNC, "Already Called");
        return;
    }
    // Must come before the changes below, since it saves the matrices and the lighting flag that
    // RestoreAfter2D brings back.
    PushOrPopAllMatrices(true, true);
    SetProjectionMatrix(nullptr);
    SetViewMatrix(nullptr);
    SetWorldMatrix(nullptr);
    if (lighting_off)
        TurnOffLighting();
    TurnOffZBuffer();
    m_in_2d = true;
}

// True means that this call entered 2D mode, so the caller should leave it again. False means that
// an outer caller owns the mode or that there is no device.
bool EngDeviceDX9::PrepareFor2DIfNeeded(bool lighting_off)
{
    if (!eng_dx9_device || m_in_2d)
        return false;
    PrepareFor2D(lighting_off);
    return true;
}

void EngDeviceDX9::RestoreAfter2D()
{
    if (!eng_dx9_device)
        return;
    if (!m_in_2d)
    {
        DebugError(ENG_FUNC, "Not prepared");
        return;
    }
    // Depth testing comes back whenever the lasting choice is on, even if it had been switched off
    // for a moment before PrepareFor2D; that earlier state is not saved.
    TurnOnZBuffer();
    PushOrPopAllMatrices(false, true);
    m_in_2d = false;
}

// Returns true when it left 2D mode, so that a caller drawing 3D in between can enter it again
// afterwards.
bool EngDeviceDX9::RestoreAfter2DIfNeeded()
{
    if (!eng_dx9_device || !m_in_2d)
        return false;
    RestoreAfter2D();
    return true;
}
