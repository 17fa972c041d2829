/*
 * Gathers the display modes that Direct3D 9 reports for the first adapter and answers questions
 * about them from the list kept in EngResModes. GetList_DX9 obtains a Direct3D object, fills the
 * list and the windowed record, attaches the anti-alias choices to both and then lets the object
 * go. The lookup methods read the stored records, so they fail with a report or an error text
 * until a gathering has succeeded. The portable side calls in through the function table that
 * EngResModesGetDX9BackEnd returns.
 */
#include "engine/dx9/EngResModesDX9.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMisc.h"
#include "engine/dx9/EngUtilsDX9.h"

#include <cstdio>
#include <cstdlib>

namespace
{

// The order matters: GetList_DX9 keeps the first format found for a size and depth, so of two
// formats with equal depth the earlier one here ends up in the record.
const D3DFORMAT kModeFormats[8] = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5,
                                   D3DFMT_A1R5G5B5, D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4, D3DFMT_R8G8B8};
constexpr int MAX_MODES = 512;

} // namespace

// Returning b minus a makes the order descending: 32 bits against 16 yields 16 - 32 = -16, so the
// 32-bit mode comes first. Width counts when the depths match, and height when both do.
int EngResModesCompareModes_DX9(const void *pa, const void *pb)
{
    const _EngResMode *a = static_cast<const _EngResMode *>(pa), *b = static_cast<const _EngResMode *>(pb);
    if (a->bits_per_pixel != b->bits_per_pixel)
        return b->bits_per_pixel - a->bits_per_pixel;
    if (a->width != b->width)
        return b->width - a->width;
    return b->height - a->height;
}

// The next call overwrites the buffer, so a text that is to be kept must be copied first. Quality
// counts from 0 but is shown from 1: {1, 0} gives "Level 1", {4, 0} gives "4x4" and {4, 2} gives
// "4x4 Level 3".
const char *EngResModesAAEntryToString_DX9(const _EngResModeAAEntry *entry)
{
    static char text[64];
    if (!entry)
        return "(error)";
    if (entry->type == 0)
        text[0] = 0;
    else if (entry->type == 1)
        std::snprintf(text, sizeof(text), "Level %d", entry->quality + 1);
    else if (entry->type >= 2 && entry->type <= 16)
    {
        if (entry->quality > 0)
            std::snprintf(text, sizeof(text), "%dx%d Level %d", entry->type, entry->type, entry->quality + 1);
        else
            std::snprintf(text, sizeof(text), "%dx%d", entry->type, entry->type);
    }
    else
        return "?";
    return text;
}

bool EngResModes::GetModesAvailable_DX9()
{
    return GetList_DX9(true);
}

// Entry 0 is {0, 0}, no anti-aliasing, so a mode has at least one entry even without a Direct3D
// object. mode->format must be set before the call, because the device is asked about that format.
void EngResModes::AddAAEntriesForMode_DX9(_EngResMode *mode)
{
    IDirect3D9 *d3d = static_cast<IDirect3D9 *>(m_back_end_object);
    mode->num_aa = 1;
    mode->aa[0] = {0, 0};
    if (!d3d)
        return;
    D3DFORMAT format = static_cast<D3DFORMAT>(mode->format);
    int added = 0;
    for (int type = 2; type <= 15; type++)
    {
        DWORD levels = 0;
        if (d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, format, 0,
                                            static_cast<D3DMULTISAMPLE_TYPE>(type), &levels) != D3D_OK)
            continue;
        for (DWORD q = 0; q < levels && mode->num_aa < 20; q++)
        {
            mode->aa[mode->num_aa++] = {type, static_cast<EngInt32>(q)};
            added++;
        }
    }
    // Type 1 is added when it offers more levels than the numbered types gave together. With one
    // level each for types 2 and 4, added is 2: a count of 4 levels then appends {1, 0} to {1, 3},
    // while a count of 2 appends nothing.
    DWORD levels = 0;
    if (d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, format, 0, D3DMULTISAMPLE_NONMASKABLE, &levels) ==
            D3D_OK &&
        static_cast<int>(levels) > added)
        for (DWORD q = 0; q < levels && mode->num_aa < 20; q++)
            mode->aa[mode->num_aa++] = {1, static_cast<EngInt32>(q)};
}

bool EngResModes::GetList_DX9(bool show_popup)
{
    // An object that is already there is used as it is. The made flag is set for one created here,
    // and ReleaseDirect3D_DX9 relies on it to decide whether to release.
    if (!m_back_end_object)
    {
        m_back_end_object = EngUtilsDX9_CreateD3D(show_popup);
        if (!m_back_end_object)
        {
            DebugError(ENG_FUNC, "Could not create directx object");
            return false;
        }
        m_back_end_made_object = true;
    }
    IDirect3D9 *d3d = static_cast<IDirect3D9 *>(m_back_end_object);
    if (!AllocModesList(MAX_MODES))
    {
        ReleaseDirect3D_DX9();
        return false;
    }
    _EngResMode *modes = GetModeArray();
    int count = 0;
    bool warned = false;
    for (D3DFORMAT f : kModeFormats)
    {
        int bits = EngUtilsDX9_GetBitdepthFromFormat(f, nullptr, false);
        UINT n = d3d->GetAdapterModeCount(0, f);
        for (UINT i = 0; i < n; i++)
        {
            D3DDISPLAYMODE m{};
            if (!EngUtilsDX9_CheckResult("EngResModes::GetList", "EnumAdapterModes",
                                         d3d->EnumAdapterModes(0, f, i, &m)))
                continue;
            // The adapter can report a size once per refresh rate, and several formats can share a
            // depth, hence the search. It comes before the limit test, so that a repeat met when
            // the list is full does not count as a mode left out.
            bool known = false;
            for (int k = 0; k < count && !known; k++)
                known = modes[k].width == static_cast<int>(m.Width) &&
                        modes[k].height == static_cast<int>(m.Height) && modes[k].bits_per_pixel == bits;
            if (known)
                continue;
            if (count >= MAX_MODES)
            {
                if (!warned)
                    DebugNote("Not all modes were added.");
                warned = true;
                continue;
            }
            _EngResMode &r = modes[count++];
            r.width = m.Width;
            r.height = m.Height;
            r.bits_per_pixel = bits;
            r.format = f;
            AddAAEntriesForMode_DX9(&r);
        }
    }
    if (count == 0)
    {
        DebugError(ENG_FUNC, "No modes.");
        ReleaseDirect3D_DX9();
        return false;
    }
    SetNumModes(count);
    // Sorting moves whole records, anti-alias entries included, so no reference into the array may
    // be kept across it. Mode numbers are positions in the sorted list.
    std::qsort(modes, count, sizeof(_EngResMode), EngResModesCompareModes_DX9);
    _EngResMode *w = GetWindowedModeRecord();
    if (w)
    {
        D3DDISPLAYMODE desktop{};
        if (d3d->GetAdapterDisplayMode(0, &desktop) == D3D_OK)
        {
            w->width = desktop.Width;
            w->height = desktop.Height;
            w->format = desktop.Format;
            w->bits_per_pixel = EngUtilsDX9_GetBitdepthFromFormat(desktop.Format, nullptr, true);
            AddAAEntriesForMode_DX9(w);
        }
        else
        {
            // An unreadable desktop mode does not fail the gathering: the record gets size 0, 32
            // bits and the single entry for no anti-aliasing.
            w->width = w->height = 0;
            w->format = 0;
            w->bits_per_pixel = 32;
            w->num_aa = 1;
            w->aa[0] = {0, 0};
        }
    }
    ReleaseDirect3D_DX9();
    return true;
}

bool EngResModes::GetClosestFullScreenModeToMode_DX9(int *width, int *height, int *bpp)
{
    if (!width || !height || !bpp)
    {
        DebugError(ENG_FUNC, "Invalid Parameters");
        return false;
    }
    if (GetNumModes() <= 0 || !GetModeArray())
    {
        DebugError(ENG_FUNC, "Modes not setup");
        return false;
    }
    long long best = 1000000000;
    const _EngResMode *pick = nullptr;
    for (int i = 0; i < GetNumModes(); i++)
    {
        const _EngResMode &m = GetModeArray()[i];
        // One bit of depth weighs as much as 10000 pixels of size. For a wish of 1024x768 at 32
        // bits, 800x600 at 32 costs 224 + 168 = 392 while 1024x768 at 16 costs 160000, so the
        // matching depth wins.
        long long cost = std::llabs(m.bits_per_pixel - *bpp) * 10000LL + std::llabs(m.width - *width) +
                         std::llabs(m.height - *height);
        // The strict comparison keeps the first of equals, which in the sorted list is the deeper,
        // wider or taller one.
        if (cost < best)
            best = cost, pick = &m;
    }
    if (!pick)
    {
        DebugError(ENG_FUNC, "Could not get closest mode");
        return false;
    }
    *width = pick->width, *height = pick->height, *bpp = pick->bits_per_pixel;
    return true;
}

bool EngResModes::GetWindowedModeDetails_DX9(int *width, int *height, int *bpp)
{
    if (GetNumModes() <= 0 || !GetWindowedModeRecord())
    {
        DebugError(ENG_FUNC, "Modes not setup");
        return false;
    }
    if (bpp)
        *bpp = GetWindowedModeRecord()->bits_per_pixel;
    // The size is asked for afresh instead of being taken from the record; the depth above does
    // come from the record.
    int x, y, w = 0, h = 0;
    EngMiscGetDesktopArea(&x, &y, &w, &h, true);
    if (width)
        *width = w;
    if (height)
        *height = h;
    return true;
}

int EngResModes::GetNumAAEntriesForWindowedMode_DX9()
{
    if (GetNumModes() <= 0 || !GetWindowedModeRecord())
    {
        DebugError(ENG_FUNC, "Modes Not Setup");
        return 0;
    }
    return GetWindowedModeRecord()->num_aa;
}

int EngResModes::GetNumAAEntriesForFullscreenMode_DX9(int mode)
{
    if (GetNumModes() <= 0 || !GetModeArray())
    {
        DebugError(ENG_FUNC, "Modes Not Setup");
        return 0;
    }
    if (mode < 0 || mode >= GetNumModes())
    {
        DebugError(ENG_FUNC, "Invalid Mode Number %d", mode);
        return 0;
    }
    return GetModeArray()[mode].num_aa;
}

const char *EngResModes::GetAAEntryForWindowedModeAsString_DX9(int entry)
{
    _EngResMode *w = GetWindowedModeRecord();
    if (GetNumModes() <= 0 || !w)
        return "Modes Not Setup";
    if (entry < 0 || entry >= w->num_aa)
        return "Invalid AA Number";
    return EngResModesAAEntryToString_DX9(&w->aa[entry]);
}

// A bad mode number gives null, while a list that is not set up or a bad entry gives a readable
// text, so the result needs a null test before use.
const char *EngResModes::GetAAEntryForFullscreenModeAsString_DX9(int mode, int entry)
{
    if (GetNumModes() <= 0 || !GetModeArray())
        return "Modes Not Setup";
    if (mode < 0 || mode >= GetNumModes())
    {
        DebugError(ENG_FUNC, "Invalid Mode Number %d", mode);
        return nullptr;
    }
    const _EngResMode &m = GetModeArray()[mode];
    if (entry < 0 || entry >= m.num_aa)
        return "Invalid AA Number";
    return EngResModesAAEntryToString_DX9(&m.aa[entry]);
}

// An object that was not made here is forgotten without a release. Clearing both fields makes a
// second call do nothing.
void EngResModes::ReleaseDirect3D_DX9()
{
    if (m_back_end_made_object && m_back_end_object)
        EngUtilsDX9_ReleaseD3D();
    m_back_end_object = nullptr;
    m_back_end_made_object = false;
}

// The table through which the portable half reaches these members.
struct EngResModesDX9Binding
{
    static char Modes(EngResModes *m) { return m->GetModesAvailable_DX9(); }
    static char Closest(EngResModes *m, int *w, int *h, int *b)
    {
        return m->GetClosestFullScreenModeToMode_DX9(w, h, b);
    }
    static char Windowed(EngResModes *m, int *w, int *h, int *b)
    {
        return m->GetWindowedModeDetails_DX9(w, h, b);
    }
    static int CountWindowed(EngResModes *m) { return m->GetNumAAEntriesForWindowedMode_DX9(); }
    static int CountFull(EngResModes *m, int n) { return m->GetNumAAEntriesForFullscreenMode_DX9(n); }
    static const char *TextWindowed(EngResModes *m, int e)
    {
        return m->GetAAEntryForWindowedModeAsString_DX9(e);
    }
    static const char *TextFull(EngResModes *m, int n, int e)
    {
        return m->GetAAEntryForFullscreenModeAsString_DX9(n, e);
    }
    static void Release(EngResModes *m) { m->ReleaseDirect3D_DX9(); }
};

const _EngResModesBackEnd *EngResModesGetDX9BackEnd()
{
    // The entries are matched to the table's fields by position. Closest and Windowed have the
    // same signature, so swapping them would still compile and give wrong answers.
    static const _EngResModesBackEnd table = {
        EngResModesDX9Binding::Modes,     EngResModesDX9Binding::Closest,
        EngResModesDX9Binding::Windowed,  EngResModesDX9Binding::CountWindowed,
        EngResModesDX9Binding::CountFull, EngResModesDX9Binding::TextWindowed,
        EngResModesDX9Binding::TextFull,  EngResModesDX9Binding::Release,
    };
    return &table;
}
