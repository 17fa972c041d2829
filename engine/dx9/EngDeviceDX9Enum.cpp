/*
 * Builds, for each Direct3D 9 adapter, a tree of the devices and settings combinations the runtime
 * accepts, and answers queries about it. Init creates one global state object holding the
 * candidate lists and filters; DoEnumerate then gathers display modes per adapter, probes each
 * device type, and tests adapter format, back buffer format and windowed state together. Each
 * accepted combination receives its own lists of depth formats, multisample types, conflicts and
 * present intervals. The linked lists hold raw pointers, so the tree is freed from the leaves up
 * by the Delete helpers. Init has to come before enumeration, and pointers handed out to callers
 * die when the tree is cleared or destroyed. The closing functions map a D3DFORMAT to bit counts
 * without touching this state.
 */
#include "engine/dx9/EngDeviceDX9Enum.h"

#include "engine/core/EngDebug.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/dx9/EngUtilsDX9.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace
{

struct DxutEnumeration
{
    IDirect3D9 *d3d = nullptr;
    // A null callback accepts every combination that passed the Direct3D checks.
    DxutIsDeviceAcceptableCB acceptable = nullptr;
    bool require_post_pixel_shader_blending = true;
    // Mode limits are inclusive, and these defaults let every mode through.
    UINT min_width = 0, max_width = 0xFFFFFFFFu, min_height = 0, max_height = 0xFFFFFFFFu;
    UINT min_refresh = 0, max_refresh = 0xFFFFFFFFu;
    UINT multisample_quality_max = 0xFFFF;
    std::vector<D3DFORMAT> depth_formats;
    std::vector<D3DMULTISAMPLE_TYPE> multisample_types;
    std::vector<UINT> present_intervals;
    bool software_vp = true, hardware_vp = true, pure_vp = true, mixed_vp = false;
    // Elements are owning pointers; DxutEnumerationClearAdapterInfoList must delete the adapters
    // before the list is released.
    EngLinkedList adapters; // _DxutEnumAdapterInfo*
    // Cleared when an enumeration starts and set as its last step, so an early error return leaves
    // it false.
    bool enumerated = false;
    bool initialised = false;
};

// Null until DxutEnumerationInit succeeds and again after DxutEnumerationDestroy. The Build and
// Enumerate helpers use it unchecked, so they may run only beneath DxutEnumerationDoEnumerate,
// which tests it first.
DxutEnumeration *g_enum = nullptr;

const D3DFORMAT kAdapterFormats[8] = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5,
                                      D3DFMT_A1R5G5B5, D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4, D3DFMT_R8G8B8};
const D3DFORMAT kBackBufferFormats[8] = {D3DFMT_R8G8B8,   D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                         D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4};

// List elements are themselves pointers, so the element data is the address of a T* and needs one
// more dereference. Yields null when the list returns no data for the index.
template <typename T> T *PointerAt(EngLinkedList *list, int i)
{
    void *data = list->GetElementData(i, sizeof(T *));
    return data ? *static_cast<T **>(data) : nullptr;
}

void DeleteCombo(_DxutEnumDeviceSettingsCombo *c)
{
    delete c;
}

// Combos go first, because the device's list holds only their addresses and deleting the device
// would lose them.
void DeleteDevice(_DxutEnumDeviceInfo *d)
{
    int n = d->deviceSettingsComboList.GetNumElements();
    for (int i = 0; i < n; i++)
        DeleteCombo(PointerAt<_DxutEnumDeviceSettingsCombo>(&d->deviceSettingsComboList, i));
    delete d;
}

void DeleteAdapter(_DxutEnumAdapterInfo *a)
{
    int n = a->deviceInfoList.GetNumElements();
    for (int i = 0; i < n; i++)
        DeleteDevice(PointerAt<_DxutEnumDeviceInfo>(&a->deviceInfoList, i));
    delete a;
}

// Keeps a depth format only if the device can create it as a depth-stencil surface under this
// adapter format and it can also be paired with the combo's back buffer format. Candidate order is
// preserved in the result.
void BuildDepthStencilFormatList(_DxutEnumDeviceSettingsCombo *combo)
{
    for (D3DFORMAT f : g_enum->depth_formats)
        if (g_enum->d3d->CheckDeviceFormat(combo->AdapterOrdinal, combo->DeviceType, combo->AdapterFormat,
                                           D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, f) == D3D_OK &&
            g_enum->d3d->CheckDepthStencilMatch(combo->AdapterOrdinal, combo->DeviceType,
                                                combo->AdapterFormat, combo->BackBufferFormat, f) == D3D_OK)
            combo->depthStencilFormatList.Add(&f, sizeof(f), false);
}

// Fills two parallel lists: entry i of the quality list belongs to entry i of the type list, so
// both must be added to together.
void BuildMultiSampleTypeList(_DxutEnumDeviceSettingsCombo *combo)
{
    for (D3DMULTISAMPLE_TYPE t : g_enum->multisample_types)
    {
        DWORD quality = 0;
        if (g_enum->d3d->CheckDeviceMultiSampleType(combo->AdapterOrdinal, combo->DeviceType,
                                                    combo->BackBufferFormat, combo->Windowed, t,
                                                    &quality) == D3D_OK)
        {
            // Direct3D reports a number of quality levels, while the limit is the highest level
            // index, hence the + 1. With the default 0xFFFF the count is capped at 65536.
            if (quality > g_enum->multisample_quality_max + 1)
                quality = g_enum->multisample_quality_max + 1;
            combo->multiSampleTypeList.Add(&t, sizeof(t), false);
            combo->multiSampleQualityList.Add(&quality, sizeof(quality), false);
        }
    }
}

// Records each depth format and multisample type pair that cannot be used together. Both lists
// must already be filled, since their cross product is what gets tested: 3 depth formats and 4
// types mean 12 checks.
void BuildDSMSConflictList(_DxutEnumDeviceSettingsCombo *combo)
{
    int nd = combo->depthStencilFormatList.GetNumElements();
    int nm = combo->multiSampleTypeList.GetNumElements();
    for (int i = 0; i < nd; i++)
    {
        D3DFORMAT f =
            *static_cast<D3DFORMAT *>(combo->depthStencilFormatList.GetElementData(i, sizeof(D3DFORMAT)));
        for (int j = 0; j < nm; j++)
        {
            D3DMULTISAMPLE_TYPE t = *static_cast<D3DMULTISAMPLE_TYPE *>(
                combo->multiSampleTypeList.GetElementData(j, sizeof(D3DMULTISAMPLE_TYPE)));
            // The earlier multisample check covered the back buffer format; this one asks about
            // the depth format. The quality count is not needed, so null is passed.
            if (g_enum->d3d->CheckDeviceMultiSampleType(combo->AdapterOrdinal, combo->DeviceType, f,
                                                        combo->Windowed, t, nullptr) != D3D_OK)
            {
                _DxutEnumDSMSConflict c{f, t};
                combo->DSMSConflictList.Add(&c, sizeof(c), false);
            }
        }
    }
}

void BuildPresentIntervalList(_DxutEnumDeviceInfo *device, _DxutEnumDeviceSettingsCombo *combo)
{
    for (UINT pi : g_enum->present_intervals)
    {
        // Intervals of two or more refreshes are offered for full-screen combos only.
        if (combo->Windowed && (pi == D3DPRESENT_INTERVAL_TWO || pi == D3DPRESENT_INTERVAL_THREE ||
                                pi == D3DPRESENT_INTERVAL_FOUR))
            continue;
        // D3DPRESENT_INTERVAL_DEFAULT is zero, so the mask test could never match it and it is let
        // through explicitly. For caps with only ONE and IMMEDIATE set, the default candidates
        // give IMMEDIATE, DEFAULT, ONE.
        if (pi == D3DPRESENT_INTERVAL_DEFAULT || (device->Caps.PresentationIntervals & pi))
            combo->presentIntervalList.Add(&pi, sizeof(pi), false);
    }
}

// Tries every adapter format against 8 back buffer formats, full screen and then windowed, so 3
// adapter formats give up to 48 combos. On an error return, combos already added stay in the
// device's list and the caller frees them through DeleteDevice.
HRESULT EnumerateDeviceCombos(_DxutEnumAdapterInfo *adapter, _DxutEnumDeviceInfo *device,
                              const std::vector<D3DFORMAT> &adapter_formats)
{
    for (D3DFORMAT af : adapter_formats)
        for (D3DFORMAT bf : kBackBufferFormats)
            for (int w = 0; w < 2; w++)
            {
                BOOL windowed = w;
                // Full screen needs a display mode to switch to; an adapter whose modes were all
                // filtered out can still get windowed combos.
                if (!windowed && adapter->displayModeList.GetNumElements() == 0)
                    continue;
                if (g_enum->d3d->CheckDeviceType(adapter->AdapterOrdinal, device->DeviceType, af, bf,
                                                 windowed) != D3D_OK)
                    continue;
                if (g_enum->require_post_pixel_shader_blending &&
                    g_enum->d3d->CheckDeviceFormat(adapter->AdapterOrdinal, device->DeviceType, af,
                                                   D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING, D3DRTYPE_TEXTURE,
                                                   bf) != D3D_OK)
                    continue;
                if (g_enum->acceptable && !g_enum->acceptable(&device->Caps, af, bf, windowed != 0))
                    continue;
                _DxutEnumDeviceSettingsCombo *combo = new (std::nothrow) _DxutEnumDeviceSettingsCombo();
                if (!combo)
                    return E_OUTOFMEMORY;
                combo->AdapterOrdinal = adapter->AdapterOrdinal;
                combo->DeviceType = device->DeviceType;
                combo->AdapterFormat = af;
                combo->BackBufferFormat = bf;
                combo->Windowed = windowed;
                combo->pAdapterInfo = adapter;
                combo->pDeviceInfo = device;
                BuildDepthStencilFormatList(combo);
                BuildMultiSampleTypeList(combo);
                // With no usable multisample type, not even D3DMULTISAMPLE_NONE, the combo is
                // dropped. It is not in any list yet, so a plain delete is enough.
                if (combo->multiSampleTypeList.GetNumElements() == 0)
                {
                    delete combo;
                    continue;
                }
                // Runs after the depth and multisample lists are complete, because it reads both.
                BuildDSMSConflictList(combo);
                BuildPresentIntervalList(device, combo);
                // The address of the pointer is passed, so the element is the pointer itself, as
                // PointerAt expects. If the add fails, the device does not own the combo and it
                // must be deleted here.
                if (device->deviceSettingsComboList.Add(&combo, sizeof(combo), false) < 0)
                {
                    delete combo;
                    return E_OUTOFMEMORY;
                }
            }
    return D3D_OK;
}

// Adds one device per type that reports caps and has at least one combo. On an error return,
// devices added earlier remain attached to the adapter, whose caller deletes it as a whole.
HRESULT EnumerateDevices(_DxutEnumAdapterInfo *adapter, const std::vector<D3DFORMAT> &adapter_formats)
{
    const D3DDEVTYPE types[3] = {D3DDEVTYPE_HAL, D3DDEVTYPE_SW, D3DDEVTYPE_REF};
    for (D3DDEVTYPE t : types)
    {
        _DxutEnumDeviceInfo *device = new (std::nothrow) _DxutEnumDeviceInfo();
        if (!device)
            return E_OUTOFMEMORY;
        device->AdapterOrdinal = adapter->AdapterOrdinal;
        device->DeviceType = t;
        if (g_enum->d3d->GetDeviceCaps(adapter->AdapterOrdinal, t, &device->Caps) != D3D_OK)
        {
            // A device type that reports no caps is skipped, and the remaining types are still
            // tried.
            delete device;
            continue;
        }
        // A combination that cannot be allocated drops this device type only.
        if (EnumerateDeviceCombos(adapter, device, adapter_formats) != D3D_OK ||
            device->deviceSettingsComboList.GetNumElements() == 0)
        {
            // Frees the combos gathered so far as well as the device.
            DeleteDevice(device);
            continue;
        }
        if (!device->deviceSettingsComboList.IsListOk())
        {
            DebugError(ENG_FUNC, "Device list not ok");
            DeleteDevice(device);
            return E_FAIL;
        }
        if (adapter->deviceInfoList.Add(&device, sizeof(device), false) < 0)
        {
            DeleteDevice(device);
            return E_OUTOFMEMORY;
        }
    }
    return D3D_OK;
}

// Orders by width, height, format, then refresh rate, so 800x600 comes before 1024x768, and modes
// of one size and format sit together with rising refresh rates.
bool ModeLess(const D3DDISPLAYMODE &a, const D3DDISPLAYMODE &b)
{
    if (a.Width != b.Width)
        return a.Width < b.Width;
    if (a.Height != b.Height)
        return a.Height < b.Height;
    if (a.Format != b.Format)
        return a.Format < b.Format;
    return a.RefreshRate < b.RefreshRate;
}

} // namespace

_DxutEnumAdapterInfo *DxutEnumAdapterAt(EngLinkedList *list, int i)
{
    return PointerAt<_DxutEnumAdapterInfo>(list, i);
}

_DxutEnumDeviceInfo *DxutEnumDeviceAt(EngLinkedList *list, int i)
{
    return PointerAt<_DxutEnumDeviceInfo>(list, i);
}

_DxutEnumDeviceSettingsCombo *DxutEnumComboAt(EngLinkedList *list, int i)
{
    return PointerAt<_DxutEnumDeviceSettingsCombo>(list, i);
}

void DxutEnumerationResetPossibleDepthStencilFormats()
{
    if (!g_enum)
    {
        DebugError(ENG_FUNC, "No dxut_enum");
        return;
    }
    // Replaces the candidate list; combos already built keep their own lists until the next
    // enumeration.
    g_enum->depth_formats = {D3DFMT_D16,   D3DFMT_D15S1,   D3DFMT_D24X8,
                             D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32};
}

void DxutEnumerationResetPossibleMultisampleTypeList()
{
    if (!g_enum)
    {
        DebugError(ENG_FUNC, "No dxut_enum");
        return;
    }
    g_enum->multisample_types.clear();
    // Covers the whole enum range: 0 is no multisampling, 1 is the nonmaskable type, and 2 to 16
    // are sample counts.
    for (int t = 0; t <= 16; t++)
        g_enum->multisample_types.push_back(static_cast<D3DMULTISAMPLE_TYPE>(t));
}

void DxutEnumerationResetPossiblePresentIntervalList()
{
    if (!g_enum)
    {
        DebugError(ENG_FUNC, "No dxut_enum");
        return;
    }
    g_enum->present_intervals = {D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_DEFAULT,
                                 D3DPRESENT_INTERVAL_ONE,       D3DPRESENT_INTERVAL_TWO,
                                 D3DPRESENT_INTERVAL_THREE,     D3DPRESENT_INTERVAL_FOUR};
}

void DxutEnumerationSetPossibleVertexProcessingList(bool software, bool hardware, bool pure, bool mixed)
{
    if (!g_enum)
    {
        DebugError(ENG_FUNC, "No dxut_enum");
        return;
    }
    g_enum->software_vp = software, g_enum->hardware_vp = hardware, g_enum->pure_vp = pure,
    g_enum->mixed_vp = mixed;
}

bool DxutEnumerationInit()
{
    // Makes a repeated call start afresh, freeing the old tree and settings instead of leaking
    // them.
    DxutEnumerationDestroy();
    g_enum = new (std::nothrow) DxutEnumeration();
    if (!g_enum)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return false;
    }
    // The Reset and Set functions work on g_enum, so they can run only after the allocation above.
    DxutEnumerationResetPossibleDepthStencilFormats();
    DxutEnumerationResetPossibleMultisampleTypeList();
    DxutEnumerationResetPossiblePresentIntervalList();
    DxutEnumerationSetPossibleVertexProcessingList(true, true, true, false);
    g_enum->initialised = true;
    return true;
}

void DxutEnumerationClearAdapterInfoList()
{
    if (!g_enum)
    {
        DebugError(ENG_FUNC, "No dxut_enum");
        return;
    }
    int n = g_enum->adapters.GetNumElements();
    for (int i = 0; i < n; i++)
        DeleteAdapter(DxutEnumAdapterAt(&g_enum->adapters, i));
    g_enum->adapters.ReleaseAll();
}

void DxutEnumerationDestroy()
{
    if (!g_enum)
        return;
    // Must precede the delete, because it reaches the adapters through g_enum.
    DxutEnumerationClearAdapterInfoList();
    delete g_enum;
    g_enum = nullptr;
}

bool DxutEnumerationIsDone()
{
    return g_enum && g_enum->enumerated;
}

// Rebuilds the tree from scratch. An adapter without usable devices is skipped, whereas failing to
// allocate or store an adapter ends the run with an error; adapters stored before that stay in the
// list until the next clear.
HRESULT DxutEnumerationDoEnumerate(IDirect3D9 *d3d, DxutIsDeviceAcceptableCB acceptable)
{
    if (!g_enum)
    {
        DebugError(ENG_FUNC, "No dxut_enum");
        return E_FAIL;
    }
    if (!d3d)
    {
        EngDeviceDX9ShowPopup(3, "DxutEnumerationDoEnumerate", "No Direct 3D Object");
        return E_FAIL;
    }
    // Stored without AddRef, so the caller must keep the object alive while this state may use it,
    // including in EngDeviceDX9IsDeviceAcceptable.
    g_enum->d3d = d3d;
    g_enum->acceptable = acceptable;
    DxutEnumerationClearAdapterInfoList();
    g_enum->enumerated = false;

    UINT count = d3d->GetAdapterCount();
    for (UINT a = 0; a < count; a++)
    {
        _DxutEnumAdapterInfo *adapter = new (std::nothrow) _DxutEnumAdapterInfo();
        if (!adapter)
        {
            DebugError(ENG_FUNC, "No memory [adapter to add]");
            return E_OUTOFMEMORY;
        }
        adapter->AdapterOrdinal = a;
        EngUtilsDX9_CheckResult(ENG_FUNC, "GetAdapterIdentifier",
                                d3d->GetAdapterIdentifier(a, 0, &adapter->AdapterIdentifier));

        std::vector<D3DFORMAT> adapter_formats;
        std::vector<D3DDISPLAYMODE> modes;
        for (D3DFORMAT f : kAdapterFormats)
        {
            UINT n = d3d->GetAdapterModeCount(a, f);
            for (UINT m = 0; m < n; m++)
            {
                D3DDISPLAYMODE mode{};
                if (d3d->EnumAdapterModes(a, f, m, &mode) != D3D_OK)
                    continue;
                if (mode.Width < g_enum->min_width || mode.Width > g_enum->max_width ||
                    mode.Height < g_enum->min_height || mode.Height > g_enum->max_height ||
                    mode.RefreshRate < g_enum->min_refresh || mode.RefreshRate > g_enum->max_refresh)
                    continue;
                modes.push_back(mode);
                // Each format is kept once, in the order first seen, so later probing does not
                // produce duplicate combos.
                if (std::find(adapter_formats.begin(), adapter_formats.end(), mode.Format) ==
                    adapter_formats.end())
                    adapter_formats.push_back(mode.Format);
            }
        }
        // The desktop format is added even if the filters removed all its modes, because windowed
        // combos depend on it.
        D3DDISPLAYMODE desktop{};
        if (EngUtilsDX9_CheckResult(ENG_FUNC, "GetAdapterDisplayMode",
                                    d3d->GetAdapterDisplayMode(a, &desktop)) &&
            std::find(adapter_formats.begin(), adapter_formats.end(), desktop.Format) ==
                adapter_formats.end())
            adapter_formats.push_back(desktop.Format);
        std::stable_sort(modes.begin(), modes.end(), ModeLess);
        for (const D3DDISPLAYMODE &m : modes)
            adapter->displayModeList.Add(&m, sizeof(m), false);

        if (EnumerateDevices(adapter, adapter_formats) != D3D_OK ||
            adapter->deviceInfoList.GetNumElements() == 0)
        {
            DeleteAdapter(adapter);
            // Skipping an adapter makes list position and ordinal differ: if adapter 0 is dropped,
            // adapter 1 sits at index 0.
            continue;
        }
        if (!adapter->deviceInfoList.IsListOk() || !adapter->displayModeList.IsListOk())
        {
            DebugError(ENG_FUNC, "Adapater lists not ok");
            DeleteAdapter(adapter);
            return E_FAIL;
        }
        if (g_enum->adapters.Add(&adapter, sizeof(adapter), false) < 0)
        {
            DeleteAdapter(adapter);
            DebugError(ENG_FUNC, "No memory [adapter to add]");
            return E_OUTOFMEMORY;
        }
    }

    // Identical descriptions get the adapter's ordinal appended, so that each can be told apart.
    int n = g_enum->adapters.GetNumElements();
    // One case-insensitive match between any two adapters clears this flag and ends both loops.
    // The suffix then goes to every adapter: descriptions A, B, A become "A (#0)", "B (#1)", "A
    // (#2)".
    bool unique = true;
    for (int i = 0; i < n && unique; i++)
        for (int j = i + 1; j < n && unique; j++)
            if (strcasecmp(DxutEnumAdapterAt(&g_enum->adapters, i)->AdapterIdentifier.Description,
                           DxutEnumAdapterAt(&g_enum->adapters, j)->AdapterIdentifier.Description) == 0)
                unique = false;
    for (int i = 0; i < n; i++)
    {
        _DxutEnumAdapterInfo *a = DxutEnumAdapterAt(&g_enum->adapters, i);
        if (unique)
            std::snprintf(a->szUniqueDescription, sizeof(a->szUniqueDescription), "%.255s",
                          a->AdapterIdentifier.Description);
        else
            std::snprintf(a->szUniqueDescription, sizeof(a->szUniqueDescription), "%.240s (#%d)",
                          a->AdapterIdentifier.Description, static_cast<int>(a->AdapterOrdinal));
    }
    g_enum->enumerated = true;
    return D3D_OK;
}

bool DxutEnumerationGetAdapterInfoListNew(EngLinkedList **list)
{
    if (!g_enum)
    {
        DebugError(ENG_FUNC, "No dxut_enum");
        return false;
    }
    // A null list is allowed; the return value then just tells whether the enumeration state
    // exists. The list remains owned here and must not be freed by the caller.
    if (list)
        *list = &g_enum->adapters;
    return true;
}

// Searches by ordinal rather than indexing, since skipped adapters shift list positions. The
// result stays owned by the list, and info may be null when only existence matters.
bool DxutEnumerationGetAdapterInfoNew(unsigned adapter, _DxutEnumAdapterInfo **info)
{
    if (!g_enum)
    {
        DebugError(ENG_FUNC, "No dxut_enum");
        return false;
    }
    int n = g_enum->adapters.GetNumElements();
    for (int i = 0; i < n; i++)
    {
        _DxutEnumAdapterInfo *a = DxutEnumAdapterAt(&g_enum->adapters, i);
        if (a && a->AdapterOrdinal == adapter)
        {
            if (info)
                *info = a;
            return true;
        }
    }
    return false;
}

// Has the parameters DoEnumerate passes to its callback, and accepts a format pair only if
// blending after the pixel shader is supported. The caps carry the adapter ordinal and device
// type, so they alone identify the device; windowed does not affect the answer.
bool EngDeviceDX9IsDeviceAcceptable(const D3DCAPS9 *caps, D3DFORMAT adapter_format, D3DFORMAT bb_format,
                                    bool windowed)
{
    // The global Direct3D object is consulted only when no enumeration state exists.
    IDirect3D9 *d3d = g_enum ? g_enum->d3d : eng_dx9_d3d;
    if (!d3d || !caps)
        return false;
    return d3d->CheckDeviceFormat(caps->AdapterOrdinal, caps->DeviceType, adapter_format,
                                  D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING, D3DRTYPE_TEXTURE,
                                  bb_format) == D3D_OK;
}

// Gives the width of the narrowest colour channel, ignoring alpha: R5G6B5 yields 5 despite 6 green
// bits, R3G3B2 yields 2, and A2R10G10B10 yields 10. Unlisted formats yield 0.
int EngDeviceDX9GetColourChannelBits(D3DFORMAT f)
{
    switch (f)
    {
        case D3DFMT_R8G8B8:
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A8B8G8R8:
            return 8;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
            return 5;
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4:
            return 4;
        case D3DFMT_R3G3B2:
        case D3DFMT_A8R3G3B2:
            return 2;
        case D3DFMT_A2B10G10R10:
        case D3DFMT_A2R10G10B10:
            return 10;
        case D3DFMT_A16B16G16R16:
            return 16;
        default:
            return 0;
    }
}

// Counts depth bits only, so D24S8 gives 24 rather than 32. Zero means the format is not a listed
// depth format.
int EngDeviceDX9GetDepthBits(D3DFORMAT f)
{
    switch (f)
    {
        case D3DFMT_D16:
        case D3DFMT_D16_LOCKABLE:
            return 16;
        case D3DFMT_D32:
        case D3DFMT_D32F_LOCKABLE:
            return 32;
        case D3DFMT_D15S1:
            return 15;
        case D3DFMT_D24S8:
        case D3DFMT_D24X8:
        case D3DFMT_D24X4S4:
        case D3DFMT_D24FS8:
            return 24;
        default:
            return 0;
    }
}

// Unused padding bits are not counted: D24X4S4 gives 4 and D24X8 falls to the default 0. Zero
// therefore covers both depth formats without stencil and formats that are not depth formats.
int EngDeviceDX9GetStencilBits(D3DFORMAT f)
{
    switch (f)
    {
        case D3DFMT_D15S1:
            return 1;
        case D3DFMT_D24S8:
        case D3DFMT_D24FS8:
            return 8;
        case D3DFMT_D24X4S4:
            return 4;
        default:
            return 0;
    }
}
