// The Direct3D 9 device: loading the library, creating and releasing the device, and the
// settings search that picks the enumerated combination closest to what was asked for.

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngMisc.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/dx9/EngDeviceDX9Enum.h"
#include "engine/dx9/EngLightsDX9.h"
#include "engine/dx9/EngUtilsDX9.h"
#include "engine/graphics/EngTexture.h"
#include "engine/pc/EngWindow.h"
#include "platform/win32/Win32Window.h"

#include <cstdlib>
#include <cstring>

namespace
{

// Entry point that makes the Direct3D object. It is null until EngDeviceDX9LoadD3D9 fetches it and
// null again after EngDeviceDX9UnloadD3D9.
D3D9CreateFunction g_device_create = nullptr;
// Set by SetupCreate once it has run the enumeration, even one that reported an error, and cleared
// by Destroy so that a device made later in the same process enumerates afresh.
bool g_enumerated = false;

} // namespace

// Type 2 gives a warning popup and any other value an error popup, and both are also logged as
// errors. DoChangeDevice passes a null caption for its warning, so null has to be accepted here.
void EngDeviceDX9ShowPopup(int type, const char *caption, const char *text)
{
    // A null pointer must not reach %s, so the log gets an empty string in its place; the popup
    // call below gets the pointers unchanged.
    DebugError(ENG_FUNC, "%s: %s", caption ? caption : "", text ? text : "");
    EngMiscShowPopupMessage(type == 2 ? ENG_MISC_POPUP_WARNING : ENG_MISC_POPUP_ERROR, caption, text);
}

// Fetches the entry point once and keeps it, so repeated calls cost nothing. A failed fetch leaves
// the pointer null and the next call tries again.
bool EngDeviceDX9LoadD3D9()
{
    if (!g_device_create)
        g_device_create = D3D9GetCreateFunction();
    return g_device_create != nullptr;
}

// Forgets the entry point; after this EngDeviceDX9Direct3DCreate9 returns null until
// EngDeviceDX9LoadD3D9 has run again.
void EngDeviceDX9UnloadD3D9()
{
    g_device_create = nullptr;
}

// Returns null both when the entry point is not loaded and when the runtime refuses the version.
// The caller owns the reference it gets; Destroy releases the one stored in eng_dx9_d3d.
IDirect3D9 *EngDeviceDX9Direct3DCreate9(UINT version)
{
    return g_device_create ? g_device_create(version) : nullptr;
}

// Makes the process-wide Direct3D object if there is none yet. Each failure shows its own popup,
// so callers just return false. An existing object is kept, which lets SetupCreate run again
// without leaking a reference.
bool EngDeviceDX9CreateD3D()
{
    if (eng_dx9_d3d)
        return true;
    if (!D3DXCheckVersion(32, 23))
    {
        EngDeviceDX9ShowPopup(3, "Error", "Incorrect DirectX Version");
        return false;
    }
    if (!EngDeviceDX9LoadD3D9())
    {
        EngDeviceDX9ShowPopup(3, "Error", "Could not create Direct3D Object");
        return false;
    }
    // The newer interface version is tried first and the older one only when that fails, so a
    // machine with the older runtime still gets an object, with a note in the log.
    eng_dx9_d3d = EngDeviceDX9Direct3DCreate9(32);
    if (!eng_dx9_d3d)
    {
        eng_dx9_d3d = EngDeviceDX9Direct3DCreate9(31);
        if (eng_dx9_d3d)
            DebugNote("[DxDevices] Init - Warning - Created DirectX V9.0b");
    }
    if (!eng_dx9_d3d)
    {
        EngDeviceDX9ShowPopup(3, "Error", "Could not create Direct3D Object");
        return false;
    }
    return true;
}

// Overwrites the multisample fields with the window's anti_alias choice. SetupCreate calls it
// before the search, so that the search looks for that sample type, and DoChangeDevice calls it
// again on the final settings just before the device is made.
void EngDeviceDX9ApplyWindowMultisample(_DXUTDeviceSettings *settings)
{
    // There may be no device object, owner or window yet; any of these missing means no
    // anti-aliasing.
    EngWindow *w =
        eng_device_dx9 && eng_device_dx9->GetOwner() ? eng_device_dx9->GetOwner()->GetWindow() : nullptr;
    int aa = w ? w->GetCreateParms()->anti_alias : 0;
    // A choice the graphics card no longer offers (a stored one, from another card or driver) is
    // none, so that the device is still made.
    if (aa > 0 && (!eng_dx9_d3d || eng_dx9_d3d->CheckDeviceMultiSampleType(
                                       0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, w && w->GetCreateParms()->windowed,
                                       static_cast<D3DMULTISAMPLE_TYPE>(aa), nullptr) != D3D_OK))
        aa = 0;
    settings->pp.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(aa > 0 ? aa : 0);
    settings->pp.MultiSampleQuality = 0;
    // Direct3D 9 allows multisampling only with the discard swap effect. Without multisampling the
    // field is left as it was, and EngDeviceDX9BuildSettingsFromCombo depends on this: it carries
    // a sample type over only when the input asks for discard.
    if (settings->pp.MultiSampleType != D3DMULTISAMPLE_NONE)
        settings->pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
}

// --- Creation and release ---

bool EngDeviceDX9::Create(bool windowed, int width, int height, int bpp, int anti_alias)
{
    // The render states and the cursor texture both need a live device, so nothing after this may
    // run when the setup fails.
    if (!SetupCreate(windowed, width, height, bpp, anti_alias))
        return false;
    SetupRenderStates();
    LoadTextureCursor();
    return true;
}

// Does nothing without a window or when the texture cursor is not active. An existing EngTexture
// object is loaded again rather than replaced.
void EngDeviceDX9::LoadTextureCursor()
{
    EngWindow *w = m_owner ? m_owner->GetWindow() : nullptr;
    if (!w)
        return;
    _EngWindowTextureCursor *c = w->GetTextureCursor();
    if (!c->active)
        return;
    if (!c->texture)
        c->texture = new (std::nothrow) EngTexture("cursor");
    if (c->texture && c->texture->LoadFromFile(c->file, c->load_flag_1, c->load_flag_2, 0))
    {
        // Virtual sizes are scaled to pixels and cut to whole numbers: with a ratio of 1.5, a
        // width of 32 gives 48 and a hot spot of 5 gives 7, not 8.
        c->pixel_width = static_cast<int>(c->width * eng_window_ratio_x);
        c->pixel_height = static_cast<int>(c->height * eng_window_ratio_y);
        c->pixel_hot_x = static_cast<int>(c->hot_x * eng_window_ratio_x);
        c->pixel_hot_y = static_cast<int>(c->hot_y * eng_window_ratio_y);
        return;
    }
    DebugError(ENG_FUNC, "Could not create texture cursor <%s>", c->file);
    delete c->texture;
    c->texture = nullptr;
    // With active off, later calls return early, so a picture that failed is not tried again each
    // time a device is made.
    c->active = false;
    // The system cursor is shown again only if it was hidden on behalf of the texture cursor; one
    // hidden for another reason stays hidden. Clearing the flag first keeps it from being given
    // back twice.
    if (c->system_cursor_hidden_for_it)
    {
        c->system_cursor_hidden_for_it = false;
        w->ShowCursor();
    }
}

// Leaves active as it is, so the next LoadTextureCursor makes the texture again for a new device.
// Deleting a null texture is harmless, so this may be called repeatedly.
void EngDeviceDX9::ReleaseTextureCursor()
{
    EngWindow *w = m_owner ? m_owner->GetWindow() : nullptr;
    if (!w)
        return;
    _EngWindowTextureCursor *c = w->GetTextureCursor();
    delete c->texture;
    c->texture = nullptr;
}

// Runs the steps in the order they depend on each other: the Direct3D object, the enumeration made
// through it, the search over the enumerated combinations, then the device itself. It may be
// called again with a device present, since DoChangeDevice releases the old one.
bool EngDeviceDX9::SetupCreate(bool windowed, int width, int height, int bpp, int anti_alias)
{
    if (!EngDeviceDX9CreateD3D())
        return false;
    m_created = true;
    // Enumeration is slow and its result is reused, so it runs only for the first device or after
    // the lists have been destroyed.
    if (!g_enumerated || !DxutEnumerationIsDone())
    {
        DxutEnumerationInit();
        // An enumeration error is only logged here. If the lists are not there afterwards,
        // DXUTFindValidDeviceSettings fails and that stops the creation.
        if (DxutEnumerationDoEnumerate(eng_dx9_d3d, EngDeviceDX9IsDeviceAcceptable) != D3D_OK)
            DebugError(ENG_FUNC, "Could not enumerate devices");
        g_enumerated = true;
    }
    // Fields left at zero mean DXUTMT_IGNORE_INPUT, so the search picks those values itself.
    // Adapter, windowed mode and sample type must match exactly, while the resolution may move to
    // the nearest one available.
    _DXUTMatchOptions options{};
    options.eAdapterOrdinal = DXUTMT_PRESERVE_INPUT;
    options.eWindowed = DXUTMT_PRESERVE_INPUT;
    options.eResolution = DXUTMT_CLOSEST_TO_INPUT;
    options.eMultiSample = DXUTMT_PRESERVE_INPUT;
    _DXUTDeviceSettings wanted;
    std::memset(&wanted, 0, sizeof(wanted));
    if (!windowed && bpp > 0)
    {
        // The colour depth counts only in full screen, as a window has to use the desktop's
        // format. It is a wish and not a condition: asking for 16 bits ranks R5G6B5 combinations
        // higher but does not rule out the others.
        options.eAdapterFormat = DXUTMT_CLOSEST_TO_INPUT;
        wanted.AdapterFormat = bpp == 32 ? D3DFMT_X8R8G8B8 : (bpp == 16 ? D3DFMT_R5G6B5 : D3DFMT_UNKNOWN);
    }
    wanted.AdapterOrdinal = 0;
    wanted.pp.Windowed = windowed;
    wanted.pp.BackBufferWidth = width;
    wanted.pp.BackBufferHeight = height;
    // This must come before the search. The sample type is marked preserve, so one the card does
    // not offer would reject every combination; here it has already been turned into none.
    EngDeviceDX9ApplyWindowMultisample(&wanted);
    // The same block is input and output. That works because the search copies its input first and
    // writes the output only on success.
    if (DXUTFindValidDeviceSettings(&wanted, &wanted, &options) != D3D_OK)
    {
        DebugError(ENG_FUNC, "Could not find valid settings");
        EngDeviceDX9ShowPopup(3, "EngDeviceDX9::Create", "Could not find valid settings");
        return false;
    }
    if (!DoChangeDevice(&wanted))
    {
        DebugError(ENG_FUNC, "Could not change device");
        return false;
    }
    return true;
}

// Replaces the current device with one made from the given settings; the old device is fully
// released before the new one is created. If CreateDevice fails, m_settings goes back to the old
// block but there is no device any more, and eng_dx9_device is null. Once the new device exists,
// the old block is freed on every way out, including the failing ones.
bool EngDeviceDX9::DoChangeDevice(const _DXUTDeviceSettings *settings)
{
    const char *caption = "EngDeviceDX9::DoChangeDevice";
    if (!eng_dx9_d3d)
    {
        EngDeviceDX9ShowPopup(3, caption, "No Direct3D Object");
        return false;
    }
    if (!m_hwnd)
    {
        EngDeviceDX9ShowPopup(3, caption, "No parent window");
        return false;
    }
    // The object keeps its own heap copy, so the caller's block may be a local variable, as it is
    // in SetupCreate. ClearSettings frees the copy later.
    _DXUTDeviceSettings *copy =
        static_cast<_DXUTDeviceSettings *>(EngMalloc(sizeof(_DXUTDeviceSettings), ENG_FUNC, false));
    if (!copy)
    {
        EngDeviceDX9ShowPopup(3, caption, "No memory");
        return false;
    }
    *copy = *settings;
    _DXUTDeviceSettings *old = m_settings;
    m_settings = copy;
    m_changing_device = true;
    // The old device goes first; the settings block it used is kept until the new one works.
    _DXUTDeviceSettings *keep = m_settings;
    m_settings = nullptr;
    // Passing false keeps the cleanup away from the settings, which are still needed whichever way
    // the creation goes.
    Cleanup3DEnvironment(false);
    m_settings = keep;
    // The software device is announced only for the first device, when no settings were in use
    // before.
    if (!old && copy->DeviceType == D3DDEVTYPE_REF)
        EngDeviceDX9ShowPopup(2, nullptr, "Switching to sofware renderer and no hardware renderer found.");
    EngDeviceDX9ApplyWindowMultisample(copy);
    // These values replace what the search chose: presents do not wait for the vertical blank, and
    // full screen runs at the default refresh rate. Changing the interval or rate in the search
    // alone therefore has no effect on the device.
    copy->pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    copy->pp.FullScreen_RefreshRateInHz = 0;
    copy->pp.hDeviceWindow = m_hwnd;

    IDirect3DDevice9 *device = nullptr;
    HRESULT hr = eng_dx9_d3d->CreateDevice(copy->AdapterOrdinal, copy->DeviceType, m_hwnd,
                                           copy->BehaviorFlags, &copy->pp, &device);
    // Running out of video memory gets its own message, because with anti-aliasing on the user can
    // do something about it.
    if (hr == D3DERR_OUTOFVIDEOMEMORY)
    {
        if (copy->pp.MultiSampleType != D3DMULTISAMPLE_NONE)
            EngDeviceDX9ShowPopup(3, "Cannot Create Direct 3D Device",
                                  "Try turning off anti aliasing, or running in a lower resolution.");
        else
            EngDeviceDX9ShowPopup(3, caption, "Could not create the Direct3D device");
    }
    else if (!EngUtilsDX9_CheckResult(ENG_FUNC, "CreateDevice", hr))
        EngDeviceDX9ShowPopup(3, caption, "Error creating the Direct3D device");
    // Any result other than D3D_OK ends here. The new settings are dropped and the old block is
    // owned by m_settings again, so neither leaks.
    if (hr != D3D_OK)
    {
        m_settings = old;
        EngFree(copy, false, ENG_FUNC);
        m_changing_device = false;
        return false;
    }
    eng_dx9_device = device;
    bool ms = copy->pp.MultiSampleType != D3DMULTISAMPLE_NONE;
    // What the device draws with is the anti-alias in use, stored with the display settings.
    eng_main_anti_alias = ms ? static_cast<int>(copy->pp.MultiSampleType) : 0;
    DebugNote("The 3D device draws %d samples a pixel.", ms ? static_cast<int>(copy->pp.MultiSampleType) : 1);
    // Multisampled drawing is switched by a render state as well as by the back buffer's type, so
    // the state is set to agree with the buffer just made.
    EngUtilsDX9_CheckResult("DXUTChangeDevice", ms ? "SetRenderState(MS-On)" : "SetRenderState(MS-Off)",
                            device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, ms ? 1 : 0));
    // These globals are what other components read about the current device, so they are updated
    // as soon as it exists and before Init3DEnvironment runs.
    eng_dx9_device_type = copy->DeviceType;
    eng_dx9_back_buffer_format = copy->pp.BackBufferFormat;
    // The size passed on is the one in the settings after creation, which may differ from the
    // requested size because the search can choose a nearby mode.
    if (m_owner && m_owner->GetWindow())
        EngWindow::SetScreenSize(
            copy->pp.Windowed ? 1 : 0, copy->pp.BackBufferWidth, copy->pp.BackBufferHeight,
            EngUtilsDX9_GetBitdepthFromFormat(copy->pp.BackBufferFormat, nullptr, false), 0);
    m_changing_device = false;
    if (!Init3DEnvironment())
    {
        EngDeviceDX9ShowPopup(3, caption, "Init3DEnvironment() failed");
        if (old)
            EngFree(old, false, ENG_FUNC);
        return false;
    }
    _DxutEnumAdapterInfo *info = nullptr;
    if (!DxutEnumerationGetAdapterInfoNew(copy->AdapterOrdinal, &info))
    {
        EngDeviceDX9ShowPopup(3, caption, "DxutEnumerationGetAdapterInfoNew() failed");
        if (old)
            EngFree(old, false, ENG_FUNC);
        return false;
    }
    if (old)
        EngFree(old, false, ENG_FUNC);
    return true;
}

// Fills in the back buffer's description and the device's capabilities. The returned result is
// that of GetBackBuffer alone; a capabilities failure goes through EngUtilsDX9_CheckResult. When
// there is no back buffer the description is left untouched.
HRESULT DXUTPrepareDevice(IDirect3DDevice9 *device, D3DSURFACE_DESC *back_buffer_desc, D3DCAPS9 *caps)
{
    IDirect3DSurface9 *back = nullptr;
    HRESULT hr = device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    if (hr == D3D_OK && back)
    {
        back->GetDesc(back_buffer_desc);
        // GetBackBuffer adds a reference. Keeping it would hold the device alive and make
        // Cleanup3DEnvironment report objects not released.
        back->Release();
    }
    EngUtilsDX9_CheckResult("DXUTPrepareDevice", "GetDeviceCaps", device->GetDeviceCaps(caps));
    return hr;
}

// Reads the new device's description and capabilities into the object and marks the device objects
// as created. It needs both the device and the window handle and is called from DoChangeDevice
// right after creation.
bool EngDeviceDX9::Init3DEnvironment()
{
    if (!eng_dx9_device)
    {
        DebugError(ENG_FUNC, "No Device");
        return false;
    }
    if (!m_hwnd)
    {
        EngDeviceDX9ShowPopup(3, "EngDeviceDX9::Init3DEnvironment", "No parent window");
        return false;
    }
    DXUTPrepareDevice(eng_dx9_device, &m_back_buffer_desc, &m_caps);
    m_device_objects_created = true;
    return true;
}

// Releases the device and clears what was known about it. It is harmless without a device, so
// DoChangeDevice can call it for the first device too.
void EngDeviceDX9::Cleanup3DEnvironment(bool free_settings)
{
    m_device_objects_created = false;
    m_device_objects_reset = false;
    if (eng_dx9_device)
    {
        // Release returns the references still held. Direct3D 9 resources keep their device alive,
        // so a count above zero means that some texture, buffer or surface was not released
        // beforehand.
        ULONG left = eng_dx9_device->Release();
        if (left > 0)
            DebugError(ENG_FUNC, "Graphics objects not released [%d]", static_cast<int>(left));
        eng_dx9_device = nullptr;
    }
    if (free_settings)
        ClearSettings();
    std::memset(&m_back_buffer_desc, 0, sizeof(m_back_buffer_desc));
    std::memset(&m_caps, 0, sizeof(m_caps));
}

void EngDeviceDX9::ClearSettings()
{
    if (m_settings)
        EngFree(m_settings, false, ENG_FUNC);
    m_settings = nullptr;
}

// Takes everything down in reverse order of creation: what holds on to the device first, then the
// device with its settings, the enumeration lists, the Direct3D object and last the entry point.
// Moving the device release earlier would leave its resources holding references to it.
void EngDeviceDX9::Destroy()
{
    DoSyncGpuWithCpuUsingEvents(true);
    DoSyncGpuWithCpuUsingLockedSurfaces(true);
    EngDimDestroy_DX9();
    ReleaseTextureCursor();
    SetNoTexture();
    // Stream 0 is unbound because the device keeps a reference to the vertex buffer set on it.
    if (eng_dx9_device)
        eng_dx9_device->SetStreamSource(0, nullptr, 0, 0);
    Cleanup3DEnvironment(true);
    DxutEnumerationDestroy();
    // Has to go with the destroyed lists, so that the next SetupCreate fills them again.
    g_enumerated = false;
    if (eng_dx9_d3d)
    {
        eng_dx9_d3d->Release();
        eng_dx9_d3d = nullptr;
    }
    EngDeviceDX9UnloadD3D9();
    m_created = false;
}

// --- The settings search ---

namespace
{

// Gives the format for full screen when none was asked for: the desktop's own, or X8R8G8B8 when
// the desktop has fewer than 8 bits a channel.
D3DFORMAT DesktopOrFullDepth(D3DFORMAT desktop)
{
    return EngDeviceDX9GetColourChannelBits(desktop) < 8 ? D3DFMT_X8R8G8B8 : desktop;
}

// Returns a copy of element i. T must be the type the list was filled with, since its size is
// passed along, and i must be within the list because the result is dereferenced without a test.
template <typename T> T ElementAt(EngLinkedList *list, int i)
{
    return *static_cast<T *>(list->GetElementData(i, sizeof(T)));
}

// Width, height and format must all match one and the same display mode; the refresh rate is not
// looked at.
bool HasModeOfSize(_DxutEnumAdapterInfo *adapter, D3DFORMAT format, UINT w, UINT h)
{
    int n = adapter->displayModeList.GetNumElements();
    for (int i = 0; i < n; i++)
    {
        D3DDISPLAYMODE m = ElementAt<D3DDISPLAYMODE>(&adapter->displayModeList, i);
        if (m.Format == format && m.Width == w && m.Height == h)
            return true;
    }
    return false;
}

// Looks for the rate at any resolution of the format, so a match does not promise that rate at the
// size finally chosen.
bool HasModeWithRefresh(_DxutEnumAdapterInfo *adapter, D3DFORMAT format, UINT rate)
{
    int n = adapter->displayModeList.GetNumElements();
    for (int i = 0; i < n; i++)
    {
        D3DDISPLAYMODE m = ElementAt<D3DDISPLAYMODE>(&adapter->displayModeList, i);
        if (m.Format == format && m.RefreshRate == rate)
            return true;
    }
    return false;
}

// The type and quality lists run in parallel: entry i of the second is the number of quality
// levels for entry i of the first. Levels count from zero, so with 4 levels the qualities 0 to 3
// pass and 4 does not.
bool HasMultisample(_DxutEnumDeviceSettingsCombo *c, D3DMULTISAMPLE_TYPE type, DWORD quality)
{
    int n = c->multiSampleTypeList.GetNumElements();
    for (int i = 0; i < n; i++)
        if (ElementAt<D3DMULTISAMPLE_TYPE>(&c->multiSampleTypeList, i) == type &&
            ElementAt<DWORD>(&c->multiSampleQualityList, i) > quality)
            return true;
    return false;
}

// Exact search by value; an empty list gives false.
template <typename T> bool Listed(EngLinkedList *list, T value)
{
    int n = list->GetNumElements();
    for (int i = 0; i < n; i++)
        if (ElementAt<T>(list, i) == value)
            return true;
    return false;
}

// True when the combination's device does transform and lighting in hardware, which decides
// between hardware and software vertex processing.
bool HwTnl(const _DxutEnumDeviceSettingsCombo *c)
{
    return (c->pDeviceInfo->Caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
}

// Scores two formats from 0 to 1. Equal formats give 1 and different ones with the same channel
// bits 0.9. Each bit of difference costs 0.2: 8 bits against 5 gives 0.9 - 0.6 = 0.3, and a
// difference of 5 or more gives 0.
float FormatCloseness(D3DFORMAT a, D3DFORMAT b)
{
    if (a == b)
        return 1.0f;
    float v =
        0.9f - 0.2f * std::abs(EngDeviceDX9GetColourChannelBits(a) - EngDeviceDX9GetColourChannelBits(b));
    return v > 0 ? v : 0.0f;
}

} // namespace

// Fills the settings that combinations are ranked against. Preserve and closest are treated alike
// here, both taking the input's value; only ignored options get a default. The order matters,
// since the adapter format depends on windowed, the back buffer format on the adapter format, and
// the depth format on the back buffer format.
void EngDeviceDX9MakeIdealSettings(const _DXUTDeviceSettings *in, const _DXUTMatchOptions *o,
                                   const D3DDISPLAYMODE &desktop, _DXUTDeviceSettings *ideal)
{
    std::memset(ideal, 0, sizeof(*ideal));
    ideal->AdapterOrdinal = o->eAdapterOrdinal ? in->AdapterOrdinal : 0;
    ideal->DeviceType = o->eDeviceType ? in->DeviceType : D3DDEVTYPE_HAL;
    ideal->pp.Windowed = o->eWindowed ? in->pp.Windowed : 1;
    if (o->eAdapterFormat)
        ideal->AdapterFormat = in->AdapterFormat;
    else
        ideal->AdapterFormat = ideal->pp.Windowed ? desktop.Format : DesktopOrFullDepth(desktop.Format);
    ideal->BehaviorFlags = o->eVertexProcessing ? in->BehaviorFlags : D3DCREATE_HARDWARE_VERTEXPROCESSING;
    if (o->eResolution)
    {
        ideal->pp.BackBufferWidth = in->pp.BackBufferWidth;
        ideal->pp.BackBufferHeight = in->pp.BackBufferHeight;
    }
    else if (ideal->pp.Windowed)
        ideal->pp.BackBufferWidth = 640, ideal->pp.BackBufferHeight = 480;
    else
        ideal->pp.BackBufferWidth = desktop.Width, ideal->pp.BackBufferHeight = desktop.Height;
    ideal->pp.BackBufferFormat = o->eBackBufferFormat ? in->pp.BackBufferFormat : ideal->AdapterFormat;
    ideal->pp.BackBufferCount = o->eBackBufferCount ? in->pp.BackBufferCount : 1;
    // Without the option the cleared block stands, which means no multisampling and quality 0.
    if (o->eMultiSample)
    {
        ideal->pp.MultiSampleType = in->pp.MultiSampleType;
        ideal->pp.MultiSampleQuality = in->pp.MultiSampleQuality;
    }
    ideal->pp.SwapEffect = o->eSwapEffect ? in->pp.SwapEffect : D3DSWAPEFFECT_DISCARD;
    // Depth and stencil share one format field, so either option being set takes over the input's
    // whole format.
    if (o->eDepthFormat || o->eStencilFormat)
        ideal->pp.AutoDepthStencilFormat = in->pp.AutoDepthStencilFormat;
    else
        ideal->pp.AutoDepthStencilFormat =
            EngDeviceDX9GetColourChannelBits(ideal->pp.BackBufferFormat) < 8 ? D3DFMT_D16 : D3DFMT_D32;
    ideal->pp.Flags = o->ePresentFlags ? in->pp.Flags : D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    ideal->pp.FullScreen_RefreshRateInHz = o->eRefreshRate ? in->pp.FullScreen_RefreshRateInHz : 0;
    if (o->ePresentInterval)
        ideal->pp.PresentationInterval = in->pp.PresentationInterval;
    else
        ideal->pp.PresentationInterval =
            ideal->pp.Windowed ? D3DPRESENT_INTERVAL_IMMEDIATE : D3DPRESENT_INTERVAL_DEFAULT;
}

// Hard filter of the search: a combination failing any option marked preserve is dropped, however
// well it would rank. Options marked closest or ignore are not tested here and count only in the
// ranking and the final build.
bool EngDeviceDX9ComboMatchesKeptOptions(_DxutEnumDeviceSettingsCombo *c, const _DXUTDeviceSettings *in,
                                         const _DXUTMatchOptions *o)
{
    const _DXUTMatchType P = DXUTMT_PRESERVE_INPUT;
    if (o->eAdapterOrdinal == P && c->AdapterOrdinal != in->AdapterOrdinal)
        return false;
    if (o->eDeviceType == P && c->DeviceType != in->DeviceType)
        return false;
    // BOOL is an integer in which any non-zero value means true, so both sides are reduced to true
    // or false before they are compared.
    if (o->eWindowed == P && (c->Windowed != 0) != (in->pp.Windowed != 0))
        return false;
    if (o->eAdapterFormat == P && c->AdapterFormat != in->AdapterFormat)
        return false;
    // Only a request for hardware processing can fail here; mixed or software requests pass on any
    // device.
    if (o->eVertexProcessing == P && (in->BehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) && !HwTnl(c))
        return false;
    if (o->eResolution == P &&
        !HasModeOfSize(c->pAdapterInfo, c->AdapterFormat, in->pp.BackBufferWidth, in->pp.BackBufferHeight))
        return false;
    if (o->eBackBufferFormat == P && c->BackBufferFormat != in->pp.BackBufferFormat)
        return false;
    if (o->eMultiSample == P && !HasMultisample(c, in->pp.MultiSampleType, in->pp.MultiSampleQuality))
        return false;
    // With both parts preserved the exact format must be listed, and D3DFMT_UNKNOWN asks for
    // nothing and passes. With one part preserved, any listed format with the same number of bits
    // in that part will do.
    if (o->eDepthFormat == P && o->eStencilFormat == P)
    {
        if (in->pp.AutoDepthStencilFormat != D3DFMT_UNKNOWN &&
            !Listed<D3DFORMAT>(&c->depthStencilFormatList, in->pp.AutoDepthStencilFormat))
            return false;
    }
    else if (o->eDepthFormat == P || o->eStencilFormat == P)
    {
        int want = o->eDepthFormat == P ? EngDeviceDX9GetDepthBits(in->pp.AutoDepthStencilFormat)
                                        : EngDeviceDX9GetStencilBits(in->pp.AutoDepthStencilFormat);
        bool found = false;
        int n = c->depthStencilFormatList.GetNumElements();
        for (int i = 0; i < n && !found; i++)
        {
            D3DFORMAT f = ElementAt<D3DFORMAT>(&c->depthStencilFormatList, i);
            found =
                (o->eDepthFormat == P ? EngDeviceDX9GetDepthBits(f) : EngDeviceDX9GetStencilBits(f)) == want;
        }
        if (!found)
            return false;
    }
    if (o->eRefreshRate == P &&
        !HasModeWithRefresh(c->pAdapterInfo, c->AdapterFormat, in->pp.FullScreen_RefreshRateInHz))
        return false;
    if (o->ePresentInterval == P && !Listed<UINT>(&c->presentIntervalList, in->pp.PresentationInterval))
        return false;
    return true;
}

// Adds up a score in which the larger weights cannot be outvoted. The points below the windowed
// match come to at most 8.4, less than its 10; with it they reach 18.4, less than the 100 for the
// device type; and all of that makes 118.4, less than the 1000 for the adapter. New terms must
// keep these gaps.
float EngDeviceDX9RankSettingsCombo(_DxutEnumDeviceSettingsCombo *c, const _DXUTDeviceSettings *ideal,
                                    const D3DDISPLAYMODE *desktop)
{
    // A damaged list gives 0, which still beats the search's starting value of -1, so such a
    // combination can win only if no other scores above 0.
    if (!c->depthStencilFormatList.IsListOk() || !c->multiSampleTypeList.IsListOk() ||
        !c->presentIntervalList.IsListOk() || !c->pAdapterInfo->displayModeList.IsListOk())
        return 0.0f;
    float rank = 0.0f;
    if (c->AdapterOrdinal == ideal->AdapterOrdinal)
        rank += 1000.0f;
    if (c->DeviceType == ideal->DeviceType)
        rank += 100.0f;
    // The 0.1 terms here and below only decide between combinations that are otherwise equal.
    if (c->DeviceType == D3DDEVTYPE_HAL)
        rank += 0.1f;
    if ((c->Windowed != 0) == (ideal->pp.Windowed != 0))
        rank += 10.0f;
    rank += FormatCloseness(c->AdapterFormat, ideal->AdapterFormat);
    if (!c->Windowed && c->AdapterFormat == DesktopOrFullDepth(desktop->Format))
        rank += 0.1f;
    if ((ideal->BehaviorFlags & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING)) &&
        HwTnl(c))
        rank += 1.0f;
    if (HwTnl(c))
        rank += 0.1f;
    if (HasModeOfSize(c->pAdapterInfo, c->AdapterFormat, ideal->pp.BackBufferWidth,
                      ideal->pp.BackBufferHeight))
        rank += 1.0f;
    rank += FormatCloseness(c->BackBufferFormat, ideal->pp.BackBufferFormat);
    if (c->BackBufferFormat == c->AdapterFormat)
        rank += 0.1f;
    if (HasMultisample(c, ideal->pp.MultiSampleType, ideal->pp.MultiSampleQuality))
        rank += 1.0f;
    if (Listed<D3DFORMAT>(&c->depthStencilFormatList, ideal->pp.AutoDepthStencilFormat))
        rank += 1.0f;
    if (HasModeWithRefresh(c->pAdapterInfo, c->AdapterFormat, ideal->pp.FullScreen_RefreshRateInHz))
        rank += 1.0f;
    if (Listed<UINT>(&c->presentIntervalList, ideal->pp.PresentationInterval))
        rank += 1.0f;
    return rank;
}

// Writes the size to use for a wanted one. The wanted size is stored first and remains the answer
// when the desktop mode cannot be read or no display mode has the combination's format.
void EngDeviceDX9FindClosestResolution(_DxutEnumDeviceSettingsCombo *c, UINT want_w, UINT want_h, UINT *out_w,
                                       UINT *out_h)
{
    *out_w = want_w, *out_h = want_h;
    if (c->Windowed)
    {
        // A window is never larger than the desktop.
        D3DDISPLAYMODE desktop{};
        if (eng_dx9_d3d && eng_dx9_d3d->GetAdapterDisplayMode(c->AdapterOrdinal, &desktop) == D3D_OK)
        {
            // Each side is limited on its own: a 2560 by 1000 request on a 1920 by 1080 desktop
            // becomes 1920 by 1000.
            if (desktop.Width < *out_w)
                *out_w = desktop.Width;
            if (desktop.Height < *out_h)
                *out_h = desktop.Height;
        }
        return;
    }
    int best = -1;
    int n = c->pAdapterInfo->displayModeList.GetNumElements();
    for (int i = 0; i < n; i++)
    {
        D3DDISPLAYMODE m = ElementAt<D3DDISPLAYMODE>(&c->pAdapterInfo->displayModeList, i);
        if (m.Format != c->AdapterFormat)
            continue;
        // The cost is the difference in width plus that in height. For 1000 by 700, a mode of 1024
        // by 768 costs 24 + 68 = 92 and one of 800 by 600 costs 300, so the first is taken. The
        // casts are needed because unsigned subtraction would wrap; on a tie the earlier mode
        // stays.
        int cost = std::abs(static_cast<int>(m.Width) - static_cast<int>(want_w)) +
                   std::abs(static_cast<int>(m.Height) - static_cast<int>(want_h));
        if (best < 0 || cost < best)
        {
            best = cost;
            *out_w = m.Width, *out_h = m.Height;
            if (cost == 0)
                break;
        }
    }
}

// Turns the winning combination into concrete settings. Adapter, device type, formats and windowed
// come from the combination; the rest follows each option, with preserve copying the input,
// closest choosing the nearest allowed value and ignore using a default. The resolution must be
// settled before the refresh rate, which is searched among modes of that size.
void EngDeviceDX9BuildSettingsFromCombo(_DXUTDeviceSettings *out, _DxutEnumDeviceSettingsCombo *c,
                                        const _DXUTDeviceSettings *in, const _DXUTMatchOptions *o,
                                        const D3DDISPLAYMODE &desktop)
{
    std::memset(out, 0, sizeof(*out));
    out->AdapterOrdinal = c->AdapterOrdinal;
    out->DeviceType = c->DeviceType;
    out->AdapterFormat = c->AdapterFormat;
    out->pp.BackBufferFormat = c->BackBufferFormat;
    out->pp.Windowed = c->Windowed;
    out->pp.hDeviceWindow = in->pp.hDeviceWindow;

    const DWORD vp_bits = D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                          D3DCREATE_MIXED_VERTEXPROCESSING;
    if (o->eVertexProcessing == DXUTMT_PRESERVE_INPUT)
        out->BehaviorFlags = in->BehaviorFlags;
    else if (o->eVertexProcessing == DXUTMT_IGNORE_INPUT)
        out->BehaviorFlags =
            HwTnl(c) ? D3DCREATE_HARDWARE_VERTEXPROCESSING : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    else
    {
        out->BehaviorFlags = in->BehaviorFlags;
        // On a device without hardware transform the hardware and mixed bits are exchanged for
        // software. Other behaviour flags in the input are kept.
        if (!HwTnl(c) &&
            (out->BehaviorFlags & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING)))
        {
            out->BehaviorFlags &= ~(D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING);
            out->BehaviorFlags |= D3DCREATE_SOFTWARE_VERTEXPROCESSING;
        }
        // Direct3D 9 needs one of the vertex processing flags, so one is added when the input had
        // none.
        if (!(out->BehaviorFlags & vp_bits))
            out->BehaviorFlags |=
                HwTnl(c) ? D3DCREATE_HARDWARE_VERTEXPROCESSING : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    }

    if (o->eResolution == DXUTMT_PRESERVE_INPUT)
    {
        out->pp.BackBufferWidth = in->pp.BackBufferWidth;
        out->pp.BackBufferHeight = in->pp.BackBufferHeight;
    }
    else
    {
        UINT w, h;
        // A width of 0 means that no size was given, so the defaults below apply: 640 by 480 for a
        // window, the desktop's size for full screen.
        if (o->eResolution == DXUTMT_CLOSEST_TO_INPUT && in->pp.BackBufferWidth)
            w = in->pp.BackBufferWidth, h = in->pp.BackBufferHeight;
        else if (c->Windowed)
            w = 640, h = 480;
        else
            w = desktop.Width, h = desktop.Height;
        EngDeviceDX9FindClosestResolution(c, w, h, &out->pp.BackBufferWidth, &out->pp.BackBufferHeight);
    }

    if (o->eBackBufferCount == DXUTMT_IGNORE_INPUT)
        out->pp.BackBufferCount = 1;
    else if (o->eBackBufferCount == DXUTMT_PRESERVE_INPUT)
        out->pp.BackBufferCount = in->pp.BackBufferCount;
    else
        out->pp.BackBufferCount =
            in->pp.BackBufferCount == 0 ? 1 : (in->pp.BackBufferCount > 3 ? 3 : in->pp.BackBufferCount);

    out->pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    out->pp.MultiSampleQuality = 0;
    // Multisampling is considered only when the input asks for the discard swap effect; otherwise
    // it stays off whatever the option says.
    if (in->pp.SwapEffect == D3DSWAPEFFECT_DISCARD)
    {
        if (o->eMultiSample == DXUTMT_PRESERVE_INPUT)
        {
            out->pp.MultiSampleType = in->pp.MultiSampleType;
            out->pp.MultiSampleQuality = in->pp.MultiSampleQuality;
        }
        else if (o->eMultiSample == DXUTMT_CLOSEST_TO_INPUT)
        {
            int best = -1;
            int n = c->multiSampleTypeList.GetNumElements();
            for (int i = 0; i < n; i++)
            {
                D3DMULTISAMPLE_TYPE t = ElementAt<D3DMULTISAMPLE_TYPE>(&c->multiSampleTypeList, i);
                int d = std::abs(static_cast<int>(t) - static_cast<int>(in->pp.MultiSampleType));
                if (best < 0 || d < best)
                {
                    best = d;
                    DWORD levels = ElementAt<DWORD>(&c->multiSampleQualityList, i);
                    out->pp.MultiSampleType = t;
                    // The highest usable quality is levels - 1: with 4 levels a wanted quality of
                    // 5 becomes 3, while 2 stays 2.
                    out->pp.MultiSampleQuality =
                        levels - 1 < in->pp.MultiSampleQuality ? levels - 1 : in->pp.MultiSampleQuality;
                }
            }
        }
    }

    if (o->eSwapEffect == DXUTMT_PRESERVE_INPUT)
        out->pp.SwapEffect = in->pp.SwapEffect;
    else if (o->eSwapEffect == DXUTMT_CLOSEST_TO_INPUT && in->pp.SwapEffect >= 1 && in->pp.SwapEffect <= 3)
        out->pp.SwapEffect = in->pp.SwapEffect;
    else
        out->pp.SwapEffect = D3DSWAPEFFECT_DISCARD;

    int in_depth = EngDeviceDX9GetDepthBits(in->pp.AutoDepthStencilFormat);
    int in_stencil = EngDeviceDX9GetStencilBits(in->pp.AutoDepthStencilFormat);
    int channel = EngDeviceDX9GetColourChannelBits(c->BackBufferFormat);
    int best_cost = -1;
    D3DFORMAT best_format = D3DFMT_UNKNOWN;
    int n = c->depthStencilFormatList.GetNumElements();
    // Each listed depth format gets a cost and the cheapest wins, the earlier one on a tie. With
    // both options ignored and 8 bits a channel the target is 32 depth bits, and stencil bits
    // count against a format: 24 depth with 8 stencil costs 8 + 8 = 16, 24 with none costs 8.
    for (int i = 0; i < n; i++)
    {
        D3DFORMAT f = ElementAt<D3DFORMAT>(&c->depthStencilFormatList, i);
        int depth = EngDeviceDX9GetDepthBits(f), stencil = EngDeviceDX9GetStencilBits(f);
        int cost;
        // A mismatch on a preserved part costs 10000, more than any real difference in bits, so a
        // matching format is preferred whenever there is one.
        if (o->eDepthFormat == DXUTMT_PRESERVE_INPUT)
            cost = depth == in_depth ? 0 : 10000;
        else if (o->eDepthFormat == DXUTMT_CLOSEST_TO_INPUT)
            cost = std::abs(depth - in_depth);
        else
            cost = std::abs(depth - 4 * channel);
        if (o->eStencilFormat == DXUTMT_PRESERVE_INPUT)
            cost += stencil != in_stencil ? 10000 : 0;
        else if (o->eStencilFormat == DXUTMT_CLOSEST_TO_INPUT)
            cost += std::abs(stencil - in_stencil);
        else
            cost += stencil;
        if (best_cost < 0 || cost < best_cost)
            best_cost = cost, best_format = f;
    }
    // An empty list leaves the format unknown, and then the device is made without an automatic
    // depth buffer.
    out->pp.EnableAutoDepthStencil = best_format != D3DFMT_UNKNOWN;
    out->pp.AutoDepthStencilFormat = best_format;

    // The discard flag concerns the automatic depth buffer, so it is added only when there is one.
    bool depth_chosen = best_format != D3DFMT_UNKNOWN;
    if (o->ePresentFlags == DXUTMT_PRESERVE_INPUT)
        out->pp.Flags = in->pp.Flags;
    else if (o->ePresentFlags == DXUTMT_CLOSEST_TO_INPUT)
        out->pp.Flags = in->pp.Flags | (depth_chosen ? D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL : 0);
    else
        out->pp.Flags = depth_chosen ? D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL : 0;

    // Direct3D 9 requires a refresh rate of 0 for a windowed device.
    if (c->Windowed)
        out->pp.FullScreen_RefreshRateInHz = 0;
    else if (o->eRefreshRate == DXUTMT_PRESERVE_INPUT)
        out->pp.FullScreen_RefreshRateInHz = in->pp.FullScreen_RefreshRateInHz;
    else
    {
        UINT target = o->eRefreshRate == DXUTMT_CLOSEST_TO_INPUT ? in->pp.FullScreen_RefreshRateInHz
                                                                 : desktop.RefreshRate;
        out->pp.FullScreen_RefreshRateInHz = 0;
        // A target of 0 leaves the rate at 0, the adapter's default, and so does finding no mode
        // of the chosen format and size.
        if (target)
        {
            int best = -1;
            int nm = c->pAdapterInfo->displayModeList.GetNumElements();
            for (int i = 0; i < nm; i++)
            {
                D3DDISPLAYMODE m = ElementAt<D3DDISPLAYMODE>(&c->pAdapterInfo->displayModeList, i);
                if (m.Format != c->AdapterFormat || m.Width != out->pp.BackBufferWidth ||
                    m.Height != out->pp.BackBufferHeight)
                    continue;
                // The nearest rate wins: for a target of 60 with modes at 59 and 75, it is 59.
                int d = std::abs(static_cast<int>(m.RefreshRate) - static_cast<int>(target));
                if (best < 0 || d < best)
                {
                    best = d;
                    out->pp.FullScreen_RefreshRateInHz = m.RefreshRate;
                    if (d == 0)
                        break;
                }
            }
        }
    }

    if (o->ePresentInterval == DXUTMT_PRESERVE_INPUT)
        out->pp.PresentationInterval = in->pp.PresentationInterval;
    else if (o->ePresentInterval == DXUTMT_CLOSEST_TO_INPUT &&
             Listed<UINT>(&c->presentIntervalList, in->pp.PresentationInterval))
        out->pp.PresentationInterval = in->pp.PresentationInterval;
    else
        out->pp.PresentationInterval =
            c->Windowed ? D3DPRESENT_INTERVAL_IMMEDIATE : D3DPRESENT_INTERVAL_DEFAULT;
}

// Walks every adapter, device and combination, drops those that break a preserved option, ranks
// the rest and builds settings from the best. A null options pointer ignores all input and a null
// input counts as all zeros. The output is written only on success.
HRESULT DXUTFindValidDeviceSettings(_DXUTDeviceSettings *out, const _DXUTDeviceSettings *in,
                                    const _DXUTMatchOptions *options)
{
    if (!out)
    {
        EngDeviceDX9ShowPopup(3, "DXUTFindValidDeviceSettings", "Invalid Arguments");
        return E_INVALIDARG;
    }
    if (!DxutEnumerationIsDone())
    {
        EngDeviceDX9ShowPopup(3, "DXUTFindValidDeviceSettings", "Enumeration not done");
        return E_FAIL;
    }
    _DXUTMatchOptions ignore_all{};
    const _DXUTMatchOptions *o = options ? options : &ignore_all;
    // Working on a copy lets the caller pass the same block as input and output.
    _DXUTDeviceSettings input{};
    if (in)
        input = *in;

    EngLinkedList *adapters = nullptr;
    if (!DxutEnumerationGetAdapterInfoListNew(&adapters) || !adapters)
    {
        DebugError(ENG_FUNC, "Could not get adapter list");
        return E_FAIL;
    }
    int na = adapters->GetNumElements();
    if (na == 0)
        return DXUTERR_NOCOMPATIBLEDEVICES;

    // The ideal settings use the desktop of the adapter named in the input, while each combination
    // below is ranked with the desktop of its own adapter. If the query fails, the mode stays
    // zeroed.
    D3DDISPLAYMODE first_desktop{};
    if (eng_dx9_d3d)
        eng_dx9_d3d->GetAdapterDisplayMode(input.AdapterOrdinal, &first_desktop);
    _DXUTDeviceSettings ideal;
    EngDeviceDX9MakeIdealSettings(&input, o, first_desktop, &ideal);

    float best_rank = -1.0f;
    _DxutEnumDeviceSettingsCombo *best = nullptr;
    D3DDISPLAYMODE best_desktop{};
    for (int a = 0; a < na; a++)
    {
        _DxutEnumAdapterInfo *adapter = DxutEnumAdapterAt(adapters, a);
        D3DDISPLAYMODE desktop{};
        if (eng_dx9_d3d)
            eng_dx9_d3d->GetAdapterDisplayMode(adapter->AdapterOrdinal, &desktop);
        int nd = adapter->deviceInfoList.GetNumElements();
        for (int d = 0; d < nd; d++)
        {
            _DxutEnumDeviceInfo *device = DxutEnumDeviceAt(&adapter->deviceInfoList, d);
            int nc = device->deviceSettingsComboList.GetNumElements();
            for (int c = 0; c < nc; c++)
            {
                _DxutEnumDeviceSettingsCombo *combo = DxutEnumComboAt(&device->deviceSettingsComboList, c);
                // A windowed device shares the screen with the desktop, so combinations in any
                // other adapter format are left out.
                if (combo->Windowed && combo->AdapterFormat != desktop.Format)
                    continue;
                if (!EngDeviceDX9ComboMatchesKeptOptions(combo, &input, o))
                    continue;
                float rank = EngDeviceDX9RankSettingsCombo(combo, &ideal, &desktop);
                // The strict comparison keeps the first of equally ranked combinations, so the
                // order of enumeration settles ties.
                if (rank > best_rank)
                {
                    best_rank = rank;
                    best = combo;
                    // The desktop mode is kept with its combination because the build step takes
                    // default sizes and rates from it, and these must belong to the winning
                    // adapter.
                    best_desktop = desktop;
                }
            }
        }
    }
    if (!best)
        return DXUTERR_NOCOMPATIBLEDEVICES;
    _DXUTDeviceSettings result;
    EngDeviceDX9BuildSettingsFromCombo(&result, best, &input, o, best_desktop);
    *out = result;
    return D3D_OK;
}
