// The interface skin: the atlas, the texture buttons and the control metrics.

#include "screens/main/KivMWin.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "mwin/MWin.h"
#include "mwin/MWinTextures.h"
#include "screens/main/KivMWinSkin.h"

#include <cstring>

// The four state rectangles as AddTextureButton takes them; a state drawn with the normal
// rectangle gets no texture. Standard buttons are assigned to their slot as well.
static bool KivAddButton(MWinTextures *tex, const _KivSkinTexBut &b)
{
    // For Back1 only t[0] names the atlas. The coordinates of the other three states are still
    // passed on, as -1.
    const char *t[4];
    for (int s = 0; s < 4; s++)
        t[s] = b.states[s].IsNormal() ? "" : KIV_SKIN_ATLAS_ID;
    // The record holds left, right, top, bottom, but the toolkit takes left, top, right, bottom.
    // Heading's 0.001, 0.249, 0.315, 0.369 is therefore passed as 0.001, 0.315, 0.249, 0.369.
    const _KivSkinRect *r = b.states;
    if (b.slot < 0)
        return tex->AddTextureButton(b.id, t[0], r[0].left, r[0].top, r[0].right, r[0].bottom, t[1],
                                     r[1].left, r[1].top, r[1].right, r[1].bottom, t[2], r[2].left, r[2].top,
                                     r[2].right, r[2].bottom, t[3], r[3].left, r[3].top, r[3].right,
                                     r[3].bottom) != nullptr;
    return tex->AddStandardTextureButton(b.slot, b.id, t[0], r[0].left, r[0].top, r[0].right, r[0].bottom,
                                         t[1], r[1].left, r[1].top, r[1].right, r[1].bottom, t[2], r[2].left,
                                         r[2].top, r[2].right, r[2].bottom, t[3], r[3].left, r[3].top,
                                         r[3].right, r[3].bottom);
}

char KivMWinSetupTexturesAndTexButs(MWin *mwin)
{
    if (!mwin)
    {
        DebugError(ENG_FUNC, "No mwinp");
        return 0;
    }
    MWinTextures *tex = mwin->GetTextures();
    if (!tex)
    {
        DebugError(ENG_FUNC, "No mwin textures");
        return 0;
    }
    // From here on a failure only clears this flag, so one run logs every problem. The atlas is
    // registered before the buttons that refer to it by id.
    char ok = 1;
    if (!tex->AddTexture(KIV_SKIN_ATLAS_ID, KIV_SKIN_ATLAS_FILE, KIV_SKIN_ATLAS_LOAD_OPT1,
                         KIV_SKIN_ATLAS_LOAD_OPT2))
    {
        DebugError(ENG_FUNC, "Could not load texture <%s>", KIV_SKIN_ATLAS_FILE);
        ok = 0;
    }
    for (const _KivSkinTexBut &b : kiv_skin_texbuts)
    {
        const bool std = b.slot >= 0;
        if (std)
            tex->RemoveStandardTextureButton(b.slot); // false when the slot is free: nothing to undo
        // The style, extra and colour calls below still run for a button that was not added, so
        // one bad row can log several errors.
        if (!KivAddButton(tex, b))
        {
            DebugError(ENG_FUNC, std ? "Could not load standard texbut <%s>" : "Could not load texbut <%s>",
                       b.id);
            ok = 0;
        }
        // Styles and extras are set by id for standard buttons too, so a standard row needs a
        // unique id as well as its slot.
        if (!tex->SetTexButDrawStyle(b.id, b.style_h, b.frac_h, b.size_h, b.style_v, b.frac_v, b.size_v))
        {
            DebugError(ENG_FUNC,
                       std ? "Could not set standard texbut draw style <%s>"
                           : "Could not set texbut draw style <%s>",
                       b.id);
            ok = 0;
        }
        if (!tex->SetTexButDrawExtra(b.id, b.extra_w, b.extra_top, b.extra_bottom))
        {
            DebugError(ENG_FUNC, "Could not set texbut draw extra <%s>", b.id);
            ok = 0;
        }
        // Stops at the -1 entry or after the fourth: StdLeftArrow lists all four states and has no
        // end mark. States that are not listed get no colour call.
        for (const _KivSkinColour &c : b.colours)
        {
            if (c.state < 0)
                break;
            char set = std ? tex->SetStandardTexButStateColour(b.slot, c.state, c.r, c.g, c.b, c.a)
                           : tex->SetTexButStateColour(b.id, c.state, c.r, c.g, c.b, c.a);
            if (!set)
            {
                if (std)
                    DebugError(ENG_FUNC, "Could not set standard texbut colour <%s>", b.slot_name);
                else
                    DebugError(ENG_FUNC, "Could not set colour <%s>", b.id);
                ok = 0;
            }
        }
    }
    return ok;
}

// The desktop values of the control metrics, by field number (0-based position in the record).
struct _KivMetric
{
    // Counts four-byte fields, so field 17 starts at byte 68 of the record.
    int field;
    float value;
};
// Fields without an entry, such as 0 to 6, 11 to 14, 20 and 39 to 66, keep the values the toolkit
// already had.
static const _KivMetric kiv_metrics[] = {
    {7, 60},  {8, 20},  {9, 3},   {10, 3},     {15, 0},     {16, 0},     {17, 4.5f},  {18, 0},     {19, 7.1f},
    {21, 12}, {22, 12}, {23, 3},  {24, 14},    {25, 27.1f}, {26, 12.3f}, {27, 24.8f}, {28, 13.7f}, {29, 17},
    {30, 3},  {31, 3},  {32, 12}, {33, 15.6f}, {34, 3},     {35, 12},    {36, 12},    {37, 3},     {38, 3},
};
static_assert(sizeof(kiv_metrics) / sizeof(kiv_metrics[0]) == 27);
// Guards the byte offsets used below: 67 fields make 268 bytes, and the highest field written, 38,
// ends at byte 156. Swapping two fields of equal size would still pass, so the numbers must be
// checked by hand then.
static_assert(sizeof(_MWinLayoutSettings) == 67 * sizeof(float), "every metric is one four-byte field");

char KivMWinSetupControlMetrics(MWin *mwin)
{
    if (!mwin)
    {
        DebugError(ENG_FUNC, "No mwinp");
        return 0;
    }
    // The settings are read, changed and written back whole, so everything not touched here
    // survives.
    _MWinSettings settings;
    mwin->GetSettings(&settings);
    settings.m_shrink_to_fit_default = 1;
    settings.m_choice_highlight = 0;
    // The phone and tablet layouts are never used here; they take the desktop values.
    for (_MWinLayoutSettings &layout : settings.m_layout_settings)
        for (const _KivMetric &m : kiv_metrics)
            std::memcpy(reinterpret_cast<char *>(&layout) + m.field * sizeof(float), &m.value, sizeof(float));
    mwin->SetSettings(&settings);
    return 1;
}
