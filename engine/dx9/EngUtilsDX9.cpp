/*
 * Turns Direct3D result codes into readable reports, answers questions about display-mode formats
 * from a fixed table, and owns one Direct3D object that needs no device. EngUtilsDX9_CreateD3D
 * finds the entry point, creates the object and keeps it in file-wide variables;
 * EngUtilsDX9_ReleaseD3D undoes this, after which it can be created again. The variables have no
 * lock, so creation and release must not run on several threads at once.
 */
#include "engine/dx9/EngUtilsDX9.h"

#include "engine/core/EngDebug.h"
#include "engine/dx9/EngDeviceDX9.h"

#include <cstdio>

namespace
{

// The code is unsigned because failure codes have their top bit set and would be negative as a
// 32-bit signed number.
struct ResultText
{
    uint32_t code;
    const char *text;
};

// Searched from the start on each lookup, so the order is free. Most failures here combine
// facility 0x876 with a number in the low 16 bits: 0x8876086C is number 0x86C, or 2156.
const ResultText kResultTexts[] = {
    {0x0876086F, "This is a success code. However, the autogeneration of mipmaps is not supported for this "
                 "format. This means that resource creation will succeed but the mipmap levels will not be "
                 "automatically generated."},
    {0x80004001, "Not implemented."},
    {0x80004002, "No object interface is available."},
    {0x80004005, "An undetermined error occurred inside the Direct3D subsystem."},
    {0x8007000E, "Direct3D could not allocate sufficient memory to complete the call."},
    {0x80070057, "An invalid parameter was passed to the returning function."},
    {0x8876017C, "Direct3D does not have enough display memory to perform the operation."},
    {0x8876021C, "The previous blit operation that is transferring information to or from this surface is "
                 "incomplete."},
    {0x88760818, "The pixel format of the texture surface is not valid."},
    {0x88760819, "The device does not support a specified texture-blending operation for color values."},
    {0x8876081A, "The device does not support a specified texture-blending argument for color values."},
    {0x8876081B, "The device does not support a specified texture-blending operation for the alpha channel."},
    {0x8876081C, "The device does not support a specified texture-blending argument for the alpha channel."},
    {0x8876081D, "The application is requesting more texture-filtering operations than the device supports."},
    {0x8876081E, "The current texture filters cannot be used together."},
    {0x8876081F, "The device does not support the specified texture factor value. Not used; provided only to "
                 "support older drivers."},
    {0x88760821, "The currently set render states cannot be used together."},
    {0x88760822, "The device does not support the specified texture filter."},
    {0x88760826, "The current textures cannot be used simultaneously."},
    {0x88760827, "Internal driver error. Applications should destroy and recreate the device when receiving "
                 "this error."},
    {0x88760866, "The requested item was not found."},
    {0x88760867, "There is more data available than the specified buffer size can hold."},
    {0x88760868, "The device has been lost but cannot be reset at this time. Therefore, rendering is not "
                 "possible."},
    {0x88760869, "The device has been lost but can be reset at this time."},
    {0x8876086A, "This device does not support the queried technique."},
    {0x8876086B, "The requested device type is not valid."},
    {0x8876086C, "The method call is invalid."},
    {0x8876086D, "Not used."},
    {0x88760B54, "The index buffer cannot be modified."},
    {0x88760B55, "The mesh is invalid."},
    {0x88760B56, "Attribute sort (D3DXMESHOPT_ATTRSORT) is not supported as an optimization technique."},
    {0x88760B57, "Skinning is not supported. "},
    {0x88760B58, "Too many influences specified. "},
    {0x88760B59, "The data is invalid."},
    {0x88760B5A, "The mesh has no data. "},
    {0x88760B5B, "A fragment with that name already exists."},
    {0x88760B5C, "The last item cannot be deleted."},
    {0x88760384, "D3DXFERR_BADOBJECT"},
    {0x88760385, "D3DXFERR_BADVALUE"},
    {0x88760386, "D3DXFERR_BADTYPE"},
    {0x88760387, "D3DXFERR_NOTFOUND"},
    {0x88760388, "D3DXFERR_NOTDONEYET"},
    {0x88760389, "D3DXFERR_FILENOTFOUND"},
    {0x8876038A, "D3DXFERR_RESOURCENOTFOUND"},
    {0x8876038B, "D3DXFERR_BADRESOURCE"},
    {0x8876038C, "D3DXFERR_BADFILETYPE"},
    {0x8876038D, "D3DXFERR_BADFILEVERSION"},
    {0x8876038E, "D3DXFERR_BADFILEFLOATSIZE"},
    {0x8876038F, "D3DXFERR_BADFILE"},
    {0x88760390, "D3DXFERR_PARSEERROR"},
    {0x88760391, "D3DXFERR_BADARRAYSIZE"},
    {0x88760392, "D3DXFERR_BADDATAREFERENCE"},
    {0x88760393, "D3DXFERR_NOMOREOBJECTS"},
    {0x88760394, "D3DXFERR_NOMOREDATA"},
    {0x88760395, "D3DXFERR_BADCACHEFILE"},
};
// Has to be changed together with the table, so that an entry lost or added by accident stops the
// build.
static_assert(sizeof(kResultTexts) / sizeof(kResultTexts[0]) == 55, "55 result texts");

// The bits count the whole pixel, unused ones included: D3DFMT_X8R8G8B8 has 32 bits and no alpha,
// since its X byte carries none.
struct ModeFormat
{
    D3DFORMAT format;
    int bits;
    bool alpha;
};

const ModeFormat kModeFormats[8] = {
    {D3DFMT_X8R8G8B8, 32, false}, {D3DFMT_A8R8G8B8, 32, true}, {D3DFMT_R5G6B5, 16, false},
    {D3DFMT_X1R5G5B5, 16, false}, {D3DFMT_A1R5G5B5, 16, true}, {D3DFMT_X4R4G4B4, 16, false},
    {D3DFMT_A4R4G4B4, 16, true},  {D3DFMT_R8G8B8, 24, false},
};

// Null until EngUtilsDX9LoadD3D9 succeeds and again after unloading; EngUtilsDX9Direct3DCreate9
// depends on it.
D3D9CreateFunction g_utils_create = nullptr;
IDirect3D9 *g_utils_d3d = nullptr;
// True from a successful EngUtilsDX9_CreateD3D until EngUtilsDX9_ReleaseD3D. It lets the release
// tell a call without a creation from a lost pointer.
bool g_utils_d3d_created = false;

} // namespace

const char *EngUtilsDX9_GetResultText(long result)
{
    // Reduces the result to its low 32 bits, so a negative long matches its table entry whether
    // long has 32 or 64 bits.
    uint32_t code = static_cast<uint32_t>(result);
    for (const ResultText &r : kResultTexts)
        if (r.code == code)
            return r.text;
    // The buffer outlives the call but is overwritten by the next unknown code, so the text should
    // be used or copied at once. The longest text takes 27 bytes with its terminator.
    static char unknown[40];
    std::snprintf(unknown, sizeof(unknown), "Unknown error <0x%x>", code);
    return unknown;
}

// Meant to wrap a call directly in a condition. A result of 1, a success code in COM, is therefore
// reported as "Unknown error <0x1>" and counts as failure, so calls with several success codes
// need their own test.
bool EngUtilsDX9_CheckResult(const char *where, const char *call, long result)
{
    if (result == 0)
        return true;
    DebugError(where ? where : ENG_FUNC, "%s: %s", call ? call : "", EngUtilsDX9_GetResultText(result));
    return false;
}

// When the format is not in the table, bits and alpha are left untouched, so callers that go on to
// use them should set them beforehand.
bool EngUtilsDX9GetModeFormatInfo(D3DFORMAT format, int *bits, bool *alpha)
{
    for (const ModeFormat &m : kModeFormats)
        if (m.format == format)
        {
            if (bits)
                *bits = m.bits;
            if (alpha)
                *alpha = m.alpha;
            return true;
        }
    return false;
}

// D3DFMT_A1R5G5B5 gives 16 with has_alpha set to 1, D3DFMT_R5G6B5 gives 16 with 0. For an unknown
// format has_alpha is not written, and report decides whether an error is logged.
int EngUtilsDX9_GetBitdepthFromFormat(D3DFORMAT format, char *has_alpha, char report)
{
    int bits = 0;
    bool alpha = false;
    if (!EngUtilsDX9GetModeFormatInfo(format, &bits, &alpha))
    {
        if (report)
            DebugError(ENG_FUNC, "Unrecognised format [%d]", static_cast<int>(format));
        return 0;
    }
    if (has_alpha)
        *has_alpha = alpha;
    return bits;
}

// The choice depends on alpha alone; the device has to exist but is not asked whether it supports
// the format.
bool EngUtilsDX9_GetSupportedSurfaceFormat(D3DFORMAT *out, char alpha)
{
    if (!out || !eng_dx9_device)
        return false;
    *out = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    return EngUtilsDX9GetModeFormatInfo(*out, nullptr, nullptr);
}

// A second call keeps the entry point already found, so repeated loading does no harm.
bool EngUtilsDX9LoadD3D9()
{
    // The 3D library is part of this program: "loading" it finds its entry point.
    if (!g_utils_create)
        g_utils_create = D3D9GetCreateFunction();
    return g_utils_create != nullptr;
}

// Forgets the entry point and leaves existing Direct3D objects alone. EngUtilsDX9Direct3DCreate9
// then returns null until the next load.
void EngUtilsDX9UnloadD3D9()
{
    g_utils_create = nullptr;
}

IDirect3D9 *EngUtilsDX9Direct3DCreate9(UINT version)
{
    return g_utils_create ? g_utils_create(version) : nullptr;
}

// Creates the shared object on the first call. Later calls report an error but still return the
// same object, without adding a reference, so a single EngUtilsDX9_ReleaseD3D ends it for all who
// hold it.
IDirect3D9 *EngUtilsDX9_CreateD3D(char show_popup)
{
    if (g_utils_d3d_created)
    {
        DebugError(ENG_FUNC, "Already called");
        return g_utils_d3d;
    }
    if (g_utils_d3d)
    {
        DebugError(ENG_FUNC, "D3d object already created");
        return g_utils_d3d;
    }
    if (!EngUtilsDX9LoadD3D9())
    {
        DebugError(ENG_FUNC, "DirectX9 Not Installed");
        if (show_popup)
            EngDeviceDX9ShowPopup(3, "DirectX 9 Not Detected",
                                  "DirectX version 9 or later does not appear to be installed on your "
                                  "system.\n\nTo get the latest version of Direct X, go to:\n\n"
                                  "https://www.mesa3d.org/");
        return nullptr;
    }
    // Version 32 is asked for first, and 31 is tried when that yields no object; the note then
    // tells which one is in use.
    g_utils_d3d = EngUtilsDX9Direct3DCreate9(32);
    if (!g_utils_d3d)
    {
        g_utils_d3d = EngUtilsDX9Direct3DCreate9(31);
        if (g_utils_d3d)
            DebugNote("EngUtilsDX9_CreateD3D: Warning - Using DirectX version 9.0b (not 9.0c)");
    }
    // On this way out the created flag is still false and the pointer null, so a later call can
    // try again.
    if (!g_utils_d3d)
    {
        DebugError(ENG_FUNC, "Could not create d3d object");
        return nullptr;
    }
    g_utils_d3d_created = true;
    return g_utils_d3d;
}

// Gives up the one reference taken at creation, then the entry point. The flag is cleared on each
// path, even after an error, so that a new creation is not refused as a repeated one.
void EngUtilsDX9_ReleaseD3D()
{
    if (!g_utils_d3d_created)
        DebugErrorCode(ENG_FUNC, 'NSTP');
    else if (!g_utils_d3d)
        DebugError(ENG_FUNC, "Created but NULL");
    else
    {
        g_utils_d3d->Release();
        g_utils_d3d = nullptr;
        EngUtilsDX9UnloadD3D9();
    }
    g_utils_d3d_created = false;
}
