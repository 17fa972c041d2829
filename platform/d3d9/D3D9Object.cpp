// The 3D object: adapters are SDL's displays, display modes are SDL's, and one device type (the
// hardware one) draws through OpenGL. The multisample types offered are the sample counts that
// OpenGL draws with into a framebuffer of its own: a multisampling device draws its frames there
// and resolves them into the window's back buffer.
// How the device draws, file by file: platform/d3d9/README.md.

#include "platform/d3d9/D3D9Internal.h"
#include "platform/win32/Win32Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

// Replaces SDL's modes for adapter 0 while it is not empty. This and the three variables below are
// process-wide, have no lock, and are set by the testing functions at the end. The mode and sample
// lists are read anew at each query, so a change also shows through 3D objects made earlier.
std::vector<D3DDISPLAYMODE> g_test_modes;
D3D9CreateFunction g_create_override = nullptr;
std::vector<int> g_test_sample_counts;
// Kept apart from the list because an empty list has a meaning of its own: set and empty offers no
// multisampling, while not set asks OpenGL.
bool g_test_sample_counts_set = false;

bool SampleCountOffered(int samples)
{
    const std::vector<int> &counts = g_test_sample_counts_set ? g_test_sample_counts : D3D9GLSampleCounts();
    return std::find(counts.begin(), counts.end(), samples) != counts.end();
}

// Goes by sizes alone, not by channel order. The bytes tell apart two formats of 24 bits: SDL's
// RGB888 has 24 bits in 4 bytes and gives X8R8G8B8, while RGB24 has them in 3 bytes and gives
// R8G8B8.
D3DFORMAT FormatFromSDL(Uint32 sdl_format)
{
    int bits = SDL_BITSPERPIXEL(sdl_format);
    int bytes = SDL_BYTESPERPIXEL(sdl_format);
    if (bits == 32 || (bits == 24 && bytes == 4))
        return D3DFMT_X8R8G8B8;
    if (bits == 24)
        return D3DFMT_R8G8B8;
    if (bits == 16)
        return D3DFMT_R5G6B5;
    if (bits == 15)
        return D3DFMT_X1R5G5B5;
    return D3DFMT_UNKNOWN;
}

// The bits of red and blue; green's sixth bit in R5G6B5 is left out, so that format counts as deep
// as X1R5G5B5. CheckDeviceType relies on 0 to refuse every format not listed here.
int ChannelBits(D3DFORMAT f)
{
    switch (f)
    {
        case D3DFMT_R8G8B8:
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            return 8;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
            return 5;
        default:
            return 0;
    }
}

// Holds nothing but its reference count: each answer is worked out from SDL or the test lists when
// asked. The methods that return an HRESULT check pointers and the adapter number first
// (D3DERR_INVALIDCALL), and only then whether the thing is offered (D3DERR_NOTAVAILABLE).
class GLObject : public IDirect3D9
{
public:
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        // The count is copied first because m_refs is gone after the delete. It is a plain
        // integer, so threads sharing the object must not change it at the same time.
        ULONG r = --m_refs;
        if (r == 0)
            delete this;
        return r;
    }

    UINT GetAdapterCount() override
    {
        int n = SDL_GetNumVideoDisplays();
        // SDL reports failure as a negative number, which as a UINT would be a huge count and let
        // every adapter number through. With 0, each check against this count fails instead.
        return n > 0 ? n : 0;
    }

    HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9 *id) override
    {
        if (!id || adapter >= GetAdapterCount())
            return D3DERR_INVALIDCALL;
        std::memset(id, 0, sizeof(*id));
        const char *name = SDL_GetDisplayName(adapter);
        const char *driver = SDL_GetCurrentVideoDriver();
        std::snprintf(id->Driver, sizeof(id->Driver), "OpenGL on %s", driver ? driver : "SDL");
        std::snprintf(id->Description, sizeof(id->Description), "%s", name ? name : "Display");
        std::snprintf(id->DeviceName, sizeof(id->DeviceName), "DISPLAY%u", adapter + 1);
        return D3D_OK;
    }

    // The modes of an adapter in one format, in the video system's order.
    std::vector<D3DDISPLAYMODE> Modes(UINT adapter, D3DFORMAT format)
    {
        std::vector<D3DDISPLAYMODE> out;
        // Once test modes are set, SDL is not asked for adapter 0 even if none of them has the
        // format: the list is then empty.
        if (adapter == 0 && !g_test_modes.empty())
        {
            for (const D3DDISPLAYMODE &m : g_test_modes)
                if (m.Format == format)
                    out.push_back(m);
            return out;
        }
        int n = SDL_GetNumDisplayModes(adapter);
        for (int i = 0; i < n; i++)
        {
            SDL_DisplayMode m{};
            // Modes that cannot be read or have another format are left out, so a place in this
            // list is not SDL's index. If SDL's mode 0 is 32-bit and mode 1 is 16-bit, asking for
            // R5G6B5 gives SDL's mode 1 as mode 0.
            if (SDL_GetDisplayMode(adapter, i, &m) == 0 && FormatFromSDL(m.format) == format)
                out.push_back(D3DDISPLAYMODE{static_cast<UINT>(m.w), static_cast<UINT>(m.h),
                                             static_cast<UINT>(m.refresh_rate), format});
        }
        return out;
    }

    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override
    {
        if (adapter >= GetAdapterCount())
            return 0;
        return static_cast<UINT>(Modes(adapter, format).size());
    }

    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE *out) override
    {
        if (!out || adapter >= GetAdapterCount())
            return D3DERR_INVALIDCALL;
        // The list is made again at each call, so a number below an earlier GetAdapterModeCount
        // may be refused if the display's modes changed in between.
        std::vector<D3DDISPLAYMODE> modes = Modes(adapter, format);
        if (mode >= modes.size())
            return D3DERR_INVALIDCALL;
        *out = modes[mode];
        return D3D_OK;
    }

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE *mode) override
    {
        if (!mode || adapter >= GetAdapterCount())
            return D3DERR_INVALIDCALL;
        SDL_DisplayMode m{};
        if (SDL_GetDesktopDisplayMode(adapter, &m) != 0)
            return D3DERR_NOTAVAILABLE;
        *mode = D3DDISPLAYMODE{static_cast<UINT>(m.w), static_cast<UINT>(m.h),
                               static_cast<UINT>(m.refresh_rate), FormatFromSDL(m.format)};
        return D3D_OK;
    }

    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9 *caps) override
    {
        if (!caps || adapter >= GetAdapterCount())
            return D3DERR_INVALIDCALL;
        if (type != D3DDEVTYPE_HAL)
            return D3DERR_NOTAVAILABLE;
        D3D9FillGLCaps(adapter, caps);
        return D3D_OK;
    }

    bool IsAdapterFormat(UINT adapter, D3DFORMAT f, BOOL windowed)
    {
        // A window shares the desktop, so only the desktop's own format will do; full screen can
        // take any format that has at least one mode.
        if (windowed)
        {
            D3DDISPLAYMODE desktop{};
            return GetAdapterDisplayMode(adapter, &desktop) == D3D_OK && desktop.Format == f;
        }
        return !Modes(adapter, f).empty();
    }

    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format, D3DFORMAT bb_format,
                            BOOL windowed) override
    {
        if (adapter >= GetAdapterCount())
            return D3DERR_INVALIDCALL;
        if (type != D3DDEVTYPE_HAL)
            return D3DERR_NOTAVAILABLE;
        // With an X8R8G8B8 adapter, an A8R8G8B8 back buffer passes (8 bits against 8) and R5G6B5
        // fails (5 against 8). R8G8B8 also has 8, so it has to be refused by name.
        if (!IsAdapterFormat(adapter, adapter_format, windowed))
            return D3DERR_NOTAVAILABLE;
        // The drawable has the adapter's channel depth; alpha in the back buffer is optional.
        if (ChannelBits(bb_format) == 0 || ChannelBits(bb_format) != ChannelBits(adapter_format) ||
            bb_format == D3DFMT_R8G8B8)
            return D3DERR_NOTAVAILABLE;
        return D3D_OK;
    }

    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapter_format, DWORD usage,
                              D3DRESOURCETYPE resource_type, D3DFORMAT format) override
    {
        if (adapter >= GetAdapterCount())
            return D3DERR_INVALIDCALL;
        if (type != D3DDEVTYPE_HAL)
            return D3DERR_NOTAVAILABLE;
        // Tested before blending: a usage with both flags is answered for depth alone.
        if (usage & D3DUSAGE_DEPTHSTENCIL)
            return (format == D3DFMT_D16 || format == D3DFMT_D24X8 || format == D3DFMT_D24S8)
                       ? D3D_OK
                       : D3DERR_NOTAVAILABLE;
        if (usage & D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING)
            return (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 ||
                    format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5 || format == D3DFMT_A4R4G4B4 ||
                    format == D3DFMT_X4R4G4B4)
                       ? D3D_OK
                       : D3DERR_NOTAVAILABLE;
        return D3D9BytesPerPixel(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT, D3DFORMAT,
                                   D3DFORMAT depth) override
    {
        if (adapter >= GetAdapterCount())
            return D3DERR_INVALIDCALL;
        if (type != D3DDEVTYPE_HAL)
            return D3DERR_NOTAVAILABLE;
        // The same three depth formats as in CheckDeviceFormat; the two lists must change
        // together.
        return (depth == D3DFMT_D16 || depth == D3DFMT_D24X8 || depth == D3DFMT_D24S8) ? D3D_OK
                                                                                       : D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE ms,
                                       DWORD *quality_levels) override
    {
        if (adapter >= GetAdapterCount())
            return D3DERR_INVALIDCALL;
        // Counts of samples only; the surfaces have no quality levels beyond the one.
        if (type != D3DDEVTYPE_HAL ||
            (ms != D3DMULTISAMPLE_NONE && !SampleCountOffered(static_cast<int>(ms))))
            return D3DERR_NOTAVAILABLE;
        // Optional for the caller, and left unwritten when the type is refused.
        if (quality_levels)
            *quality_levels = 1;
        return D3D_OK;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND window, DWORD, D3DPRESENT_PARAMETERS *params,
                         IDirect3DDevice9 **device) override
    {
        if (!params || !device || adapter >= GetAdapterCount())
            return D3DERR_INVALIDCALL;
        if (type != D3DDEVTYPE_HAL)
            return D3DERR_NOTAVAILABLE;
        // The window named in the parameters goes before the one passed as argument, which serves
        // only when the first is null.
        HWND hwnd = params->hDeviceWindow ? params->hDeviceWindow : window;
        SDL_Window *sdl = Win32WindowGetSDLWindow(hwnd);
        if (!sdl || !(SDL_GetWindowFlags(sdl) & SDL_WINDOW_OPENGL))
            return D3DERR_INVALIDCALL;
        // Quality counts from 0, so the single level reported by CheckDeviceMultiSampleType leaves
        // 0 as the only valid value.
        if (params->MultiSampleType != D3DMULTISAMPLE_NONE &&
            (params->MultiSampleQuality != 0 ||
             !SampleCountOffered(static_cast<int>(params->MultiSampleType))))
            return D3DERR_NOTAVAILABLE;
        // The parameters in use are gathered apart, so the caller's are replaced only on success
        // and stay as given on failure.
        D3DPRESENT_PARAMETERS actual;
        HRESULT hr = D3D9CreateGLDevice(this, sdl, params, &actual, device);
        if (hr == D3D_OK)
            *params = actual;
        return hr;
    }

private:
    // Starts at 1 for the caller of Direct3DCreate9, who must Release it.
    ULONG m_refs = 1;
};

} // namespace

void D3D9FillGLCaps(UINT adapter, D3DCAPS9 *caps)
{
    // Every capability not set below therefore reads as zero, that is, as not offered.
    std::memset(caps, 0, sizeof(*caps));
    caps->DeviceType = D3DDEVTYPE_HAL;
    caps->AdapterOrdinal = adapter;
    caps->PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    caps->DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    caps->MaxTextureWidth = 4096;
    caps->MaxTextureHeight = 4096;
    caps->MaxTextureBlendStages = 2;
    caps->MaxSimultaneousTextures = 2;
    caps->MaxActiveLights = 8;
    caps->MaxStreams = 1;
    caps->MaxPrimitiveCount = 0xFFFFF;
}

IDirect3D9 *Direct3DCreate9(UINT sdk_version)
{
    if (sdk_version != D3D_SDK_VERSION && sdk_version != 31)
        return nullptr;
    // Video is started only if the program has not done so, and releasing the object does not stop
    // it.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    return new GLObject();
}

D3D9CreateFunction D3D9GetCreateFunction()
{
    return g_create_override ? g_create_override : &Direct3DCreate9;
}

void D3D9SetCreateFunctionForTesting(D3D9CreateFunction create)
{
    // Null brings Direct3DCreate9 back. A function pointer fetched earlier is not affected.
    g_create_override = create;
}

void D3D9SetDisplayModesForTesting(const D3DDISPLAYMODE *modes, int count)
{
    // Null or a count of 0 or less leaves the list empty, which brings SDL's modes back. The modes
    // are copied, so the caller's array may go afterwards.
    g_test_modes.clear();
    if (modes)
        g_test_modes.assign(modes, modes + (count > 0 ? count : 0));
}

void D3D9SetMultisampleCountsForTesting(const int *counts, int count)
{
    g_test_sample_counts.clear();
    // The pointer decides, not the count: null returns to OpenGL's counts, while a non-null
    // pointer with count 0 offers none. Counts {2, 4} with count 2 offer just 2 and 4 samples.
    g_test_sample_counts_set = counts != nullptr;
    if (counts)
        g_test_sample_counts.assign(counts, counts + (count > 0 ? count : 0));
}
