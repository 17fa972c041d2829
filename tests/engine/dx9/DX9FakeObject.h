/*
 * Answers Direct3D 9 capability questions from tables that a test fills in. FakeAdapter holds the
 * answers for one adapter, and FakeD3D9 looks them up by the adapter's index in its vector,
 * refusing an index past the end. Apart from the reference count the methods change nothing in the
 * object, so the questions can come in any order and a test may alter the tables between them.
 */
#pragma once
// A Direct3D object with made-up adapters, for the enumeration, the settings search and the
// display-mode list. It makes no devices.

#include "platform/d3d9/D3D9.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct FakeAdapter
{
    std::string description = "Test Adapter";
    // Empty by default: an adapter offers no display mode until the test adds some, even though it
    // reports a desktop mode.
    std::vector<D3DDISPLAYMODE> modes;
    D3DDISPLAYMODE desktop{1280, 1024, 60, D3DFMT_X8R8G8B8};
    bool has_desktop = true;
    DWORD dev_caps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    DWORD present_intervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE |
                              D3DPRESENT_INTERVAL_TWO | D3DPRESENT_INTERVAL_FOUR;
    std::vector<D3DFORMAT> back_buffers = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5};
    // Works the other way round from back_buffers and depth: a format passes unless it is listed
    // here.
    std::vector<D3DFORMAT> not_blendable;
    std::vector<D3DFORMAT> depth = {D3DFMT_D16, D3DFMT_D24S8};
    // Multisample type -> quality levels (type 0 is always there with 1 level).
    std::map<int, DWORD> multisample = {{0, 1}};
};

class FakeD3D9 : public IDirect3D9
{
public:
    std::vector<FakeAdapter> adapters;
    ULONG refs = 1;

    ULONG AddRef() override { return ++refs; }
    // Reaching 0 destroys nothing, unlike a real COM object, so a test can own the object itself
    // and read refs afterwards.
    ULONG Release() override { return --refs; }
    UINT GetAdapterCount() override { return static_cast<UINT>(adapters.size()); }
    HRESULT GetAdapterIdentifier(UINT a, DWORD, D3DADAPTER_IDENTIFIER9 *id) override
    {
        if (a >= adapters.size())
            return D3DERR_INVALIDCALL;
        *id = {};
        std::snprintf(id->Description, sizeof(id->Description), "%s", adapters[a].description.c_str());
        return D3D_OK;
    }
    // Keeps the order of the adapter's list but counts within one format: with modes X8R8G8B8,
    // R5G6B5, X8R8G8B8, index 1 of X8R8G8B8 is the third entry. The adapter index is not checked
    // here, so callers check it first.
    std::vector<D3DDISPLAYMODE> ModesOf(UINT a, D3DFORMAT f)
    {
        std::vector<D3DDISPLAYMODE> out;
        for (const D3DDISPLAYMODE &m : adapters[a].modes)
            if (m.Format == f)
                out.push_back(m);
        return out;
    }
    UINT GetAdapterModeCount(UINT a, D3DFORMAT f) override
    {
        return a < adapters.size() ? static_cast<UINT>(ModesOf(a, f).size()) : 0;
    }
    HRESULT EnumAdapterModes(UINT a, D3DFORMAT f, UINT i, D3DDISPLAYMODE *out) override
    {
        if (a >= adapters.size())
            return D3DERR_INVALIDCALL;
        std::vector<D3DDISPLAYMODE> m = ModesOf(a, f);
        if (i >= m.size())
            return D3DERR_INVALIDCALL;
        *out = m[i];
        return D3D_OK;
    }
    HRESULT GetAdapterDisplayMode(UINT a, D3DDISPLAYMODE *m) override
    {
        if (a >= adapters.size() || !adapters[a].has_desktop)
            return D3DERR_NOTAVAILABLE;
        *m = adapters[a].desktop;
        return D3D_OK;
    }
    // Only the HAL device type exists here. Capabilities other than the four set below read as
    // zero.
    HRESULT GetDeviceCaps(UINT a, D3DDEVTYPE t, D3DCAPS9 *caps) override
    {
        if (a >= adapters.size() || t != D3DDEVTYPE_HAL)
            return D3DERR_NOTAVAILABLE;
        *caps = {};
        caps->DeviceType = t;
        caps->AdapterOrdinal = a;
        caps->DevCaps = adapters[a].dev_caps;
        caps->PresentationIntervals = adapters[a].present_intervals;
        return D3D_OK;
    }
    static bool Has(const std::vector<D3DFORMAT> &v, D3DFORMAT f)
    {
        return std::find(v.begin(), v.end(), f) != v.end();
    }
    // The back buffer format must be listed and of the same depth class as the adapter's: X8R8G8B8
    // with A8R8G8B8 passes, R5G6B5 with X8R8G8B8 does not. Formats other than those two 32-bit
    // ones count as one class, and windowed makes no difference.
    HRESULT CheckDeviceType(UINT a, D3DDEVTYPE t, D3DFORMAT af, D3DFORMAT bf, BOOL windowed) override
    {
        if (a >= adapters.size() || t != D3DDEVTYPE_HAL || !Has(adapters[a].back_buffers, bf))
            return D3DERR_NOTAVAILABLE;
        // Same channel depth for adapter and back buffer.
        bool deep_a = af == D3DFMT_X8R8G8B8 || af == D3DFMT_A8R8G8B8;
        bool deep_b = bf == D3DFMT_X8R8G8B8 || bf == D3DFMT_A8R8G8B8;
        return deep_a == deep_b ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    HRESULT CheckDeviceFormat(UINT a, D3DDEVTYPE t, D3DFORMAT, DWORD usage, D3DRESOURCETYPE,
                              D3DFORMAT f) override
    {
        if (a >= adapters.size())
            return D3DERR_INVALIDCALL;
        // Depth usage is decided first, from the list of allowed depth formats; any other usage
        // falls through to the blending list.
        if (usage & D3DUSAGE_DEPTHSTENCIL)
            return Has(adapters[a].depth, f) ? D3D_OK : D3DERR_NOTAVAILABLE;
        return Has(adapters[a].not_blendable, f) ? D3DERR_NOTAVAILABLE : D3D_OK;
    }
    HRESULT CheckDepthStencilMatch(UINT a, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT d) override
    {
        return a < adapters.size() && Has(adapters[a].depth, d) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    // The answer depends on the sample type alone, not on format or windowing. quality may be
    // null, and a refusal leaves it unwritten.
    HRESULT CheckDeviceMultiSampleType(UINT a, D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE ms,
                                       DWORD *quality) override
    {
        if (a >= adapters.size())
            return D3DERR_INVALIDCALL;
        auto it = adapters[a].multisample.find(static_cast<int>(ms));
        if (it == adapters[a].multisample.end())
            return D3DERR_NOTAVAILABLE;
        if (quality)
            *quality = it->second;
        return D3D_OK;
    }
    HRESULT CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS *, IDirect3DDevice9 **) override
    {
        return D3DERR_NOTAVAILABLE;
    }
};
