/*
 * Holds the list of display modes and answers questions about it, leaving the device-specific work
 * to a table of functions. Construction allocates the text buffer and has the table fill the mode
 * records; only when that succeeds is the list marked as set up. The public queries check that
 * mark first and otherwise log an error and return 0, null, false or an empty string. Text answers
 * share one buffer, so a caller must use or copy one before asking for the next.
 */
#include "engine/core/EngResModes.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngString.h"

#include <stdio.h>
#include <stdlib.h>

namespace
{
const int eng_res_modes_text_size = 128;

// Device types without a back end have no modes.
char NoBackEndModes(EngResModes *)
{
    DebugErrorCode(ENG_FUNC, 'NIMP');
    return false;
}
char NoBackEndQuery(EngResModes *, int *, int *, int *)
{
    return false;
}
int NoBackEndCount(EngResModes *)
{
    return 0;
}
int NoBackEndCountOf(EngResModes *, int)
{
    return 0;
}
const char *NoBackEndText(EngResModes *, int)
{
    return "";
}
const char *NoBackEndTextOf(EngResModes *, int, int)
{
    return "";
}
void NoBackEndRelease(EngResModes *) {}

// The entries follow the field order of _EngResModesBackEnd. Because get_modes_available fails
// here, a list built with this table never becomes set up.
const _EngResModesBackEnd eng_res_modes_no_back_end = {
    NoBackEndModes,   NoBackEndQuery, NoBackEndQuery,  NoBackEndCount,
    NoBackEndCountOf, NoBackEndText,  NoBackEndTextOf, NoBackEndRelease,
};

const _EngResModesBackEnd *eng_res_modes_back_end = nullptr;

// The installed table, else the one of the main device type.
const _EngResModesBackEnd *BackEnd()
{
    if (eng_res_modes_back_end)
        return eng_res_modes_back_end;
    if (eng_main_device_type == ENG_DEVICE_TYPE_DX9)
        return EngResModesGetDX9BackEnd();
    return &eng_res_modes_no_back_end;
}
} // namespace

void EngResModesSetBackEnd(const _EngResModesBackEnd *back_end)
{
    eng_res_modes_back_end = back_end;
}

EngResModes::EngResModes()
{
    // Allocated apart from the modes: FreeModes leaves it alone, and only the destructor frees it.
    // The result of building the list is not returned from here; callers learn it from IsSetup.
    m_text = (char *)EngMalloc(eng_res_modes_text_size, "EngResModes::EngResModes", true);
    GetModesAvailable();
}

EngResModes::~EngResModes()
{
    // The back end is released first, while the mode arrays it was given still exist.
    BackEnd()->release(this);
    FreeModes();
    if (m_text)
        EngFree(m_text, false, "EngResModes::~EngResModes");
}

char EngResModes::GetModesAvailable()
{
    FreeModes();
    if (eng_main_device_type == ENG_DEVICE_TYPE_NONE)
    {
        DebugError(ENG_FUNC, "Device type not set");
        return false;
    }
    // The windowed record must exist before the back end runs, which reaches it through
    // GetWindowedModeRecord. The full-screen array is left to the back end, which sizes it with
    // AllocModesList.
    m_windowed = (_EngResMode *)EngMalloc(sizeof(_EngResMode), "EngResModes::GetModesAvailable", true);
    if (!m_windowed)
        return false;
    if (!BackEnd()->get_modes_available(this) || m_num_modes < 1 || !m_modes)
    {
        DebugError(ENG_FUNC, "No modes.");
        FreeModes();
        return false;
    }
    // Set last, so while the back end is filling the list GetMode and the other queries still
    // refuse; it has to use the raw accessors.
    m_setup = true;
    return true;
}

char EngResModes::AllocModesList(int n)
{
    if (n <= 0)
    {
        DebugError(ENG_FUNC, "Bad num %d.", n);
        return false;
    }
    if (m_modes)
        EngFree(m_modes, false, "EngResModes::AllocModesList");
    // Cleared before the allocation, so that a failure leaves an empty list and not a count
    // without records.
    m_num_modes = 0;
    m_modes = (_EngResMode *)EngMalloc((unsigned)(sizeof(_EngResMode) * (size_t)n),
                                       "EngResModes::AllocModesList", true);
    if (!m_modes)
        return false;
    // The count is the full capacity at once; a back end that fills fewer records lowers it with
    // SetNumModes.
    m_num_modes = n;
    return true;
}

void EngResModes::FreeModes()
{
    if (m_modes)
        EngFree(m_modes, false, "EngResModes::FreeModes");
    if (m_windowed)
        EngFree(m_windowed, false, "EngResModes::FreeModes");
    // Nulling the pointers makes a repeated call harmless, which happens when a failed build is
    // followed by the destructor.
    m_modes = nullptr;
    m_windowed = nullptr;
    m_num_modes = 0;
    m_setup = false;
}

char EngResModes::IsSetup()
{
    if (!m_setup)
        return false;
    // The public AllocModesList and SetNumModes can empty the list after it was set up. Such a
    // list is dropped whole here, so later calls stop at the flag above.
    if (!m_modes || !m_windowed || m_num_modes <= 0)
    {
        DebugError(ENG_FUNC, "No modes.");
        FreeModes();
        return false;
    }
    return true;
}

int EngResModes::GetNumModes()
{
    if (!IsSetup())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return 0;
    }
    return m_num_modes;
}

_EngResMode *EngResModes::GetMode(int n)
{
    if (!IsSetup())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return nullptr;
    }
    if (n < 0 || n >= m_num_modes)
    {
        DebugError(ENG_FUNC, "Bad mode num %d (%d).", n, m_num_modes);
        return nullptr;
    }
    return &m_modes[n];
}

_EngResMode *EngResModes::GetWindowedMode()
{
    if (!IsSetup())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return nullptr;
    }
    return m_windowed;
}

// Whether a mode lists the multisample type (above 0) among its anti-alias choices.
static bool ModeOffersAntiAlias(const _EngResMode *mode, int type)
{
    if (type <= 0)
        return false;
    // 20 is the size of the aa array, so a larger num_aa cannot lead past it. A null mode skips
    // the loop and counts as offering nothing.
    for (int i = 0; mode && i < mode->num_aa && i < 20; i++)
        if (mode->aa[i].type == type)
            return true;
    return false;
}

char EngResModes::GetClosestFullScreenModeToMode(int *width, int *height, int *bpp, int *aa)
{
    if (!IsSetup())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    // The wish is read before the output is cleared; from then on each early return leaves 0, no
    // anti-aliasing.
    const int wanted = aa ? *aa : 0;
    if (aa)
        *aa = 0;
    if (!BackEnd()->get_closest_full_screen_mode(this, width, height, bpp))
        return false;
    // The back end has by now replaced the size and depth with those of its choice, so an exact
    // comparison finds the record. A wish for type 4 stays if that record lists 4 and becomes 0 if
    // it lists only 2. Without a matching record it stays 0.
    if (aa && width && height && bpp)
        for (int i = 0; i < GetNumModes(); i++)
        {
            const _EngResMode *m = &m_modes[i];
            if (m->width == *width && m->height == *height && m->bits_per_pixel == *bpp)
            {
                *aa = ModeOffersAntiAlias(m, wanted) ? wanted : 0;
                break;
            }
        }
    return true;
}

char EngResModes::GetWindowedModeDetails(int *width, int *height, int *bpp, int *aa)
{
    if (!IsSetup())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return false;
    }
    const int wanted = aa ? *aa : 0;
    if (aa)
        *aa = 0;
    if (!BackEnd()->get_windowed_mode_details(this, width, height, bpp))
        return false;
    // Checked against the windowed record itself, whatever size the back end returned.
    if (aa)
        *aa = ModeOffersAntiAlias(GetWindowedMode(), wanted) ? wanted : 0;
    return true;
}

int EngResModes::GetFullscreenModeNumberFromSettings(int width, int height, int bpp)
{
    if (!IsSetup())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return 0;
    }
    int best = 0;
    int best_distance = 1000000;
    for (int i = 0; i < m_num_modes; i++)
    {
        const _EngResMode &m = m_modes[i];
        // One bit of depth weighs as much as ten pixels. For a wish of 1920 x 1080 x 32, the mode
        // 1920 x 1080 x 16 is 160 away and 1680 x 1050 x 32 is 240 + 30 = 270 away, so the 16-bit
        // mode wins.
        int distance = abs(m.width - width) + abs(m.height - height) + 10 * abs(m.bits_per_pixel - bpp);
        if (distance < best_distance)
        {
            best_distance = distance;
            best = i;
        }
    }
    return best;
}

int EngResModes::GetFullScreenModeNumberForCurrentFullscreenMode()
{
    if (!IsSetup())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return 0;
    }
    if (eng_main_windowed)
    {
        DebugError(ENG_FUNC, "Not fullscreen");
        return 0;
    }
    // The nearest listed mode, which need not equal the current one exactly. The 0 returned on the
    // errors above is also the number of the first mode.
    return GetFullscreenModeNumberFromSettings(eng_main_screen_width, eng_main_screen_height,
                                               eng_main_screen_bpp);
}

int EngResModes::GetNumAAEntriesForWindowedMode()
{
    if (!IsSetup())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return 0;
    }
    return BackEnd()->get_num_aa_windowed(this);
}

int EngResModes::GetNumAAEntriesForFullscreenMode(int n)
{
    if (!IsSetup())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return 0;
    }
    return BackEnd()->get_num_aa_fullscreen(this, n);
}

int EngResModes::GetNumAAEntriesForMode(const _EngResMode *mode)
{
    if (!IsSetup())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return 0;
    }
    if (!mode)
    {
        DebugError(ENG_FUNC, "Invalid parameter");
        return 0;
    }
    // Modes are recognised by address, not by content: the pointer has to come from GetMode or
    // GetWindowedMode of this list. A copy with the same values is reported as unknown.
    if (mode == m_windowed)
        return GetNumAAEntriesForWindowedMode();
    for (int i = 0; i < m_num_modes; i++)
        if (mode == &m_modes[i])
            return GetNumAAEntriesForFullscreenMode(i);
    DebugError(ENG_FUNC, "Unknown mode");
    return 0;
}

const char *EngResModes::CopyText(const char *text)
{
    if (!m_text)
        return "";
    // A null text from the back end is answered as an empty string, so callers need no null check.
    EngSafeStrcpy(m_text, text ? text : "", eng_res_modes_text_size);
    return m_text;
}

const char *EngResModes::GetFullScreenResModeEntryAsString(int n)
{
    if (!IsSetup())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return "";
    }
    if (n < 0 || n >= m_num_modes || !m_text)
    {
        DebugError(ENG_FUNC, "Bad mode num");
        return "";
    }
    // Gives for example "1920 x 1080 x 32". Three ints of at most 11 characters, two separators
    // and the terminator need 40 characters, well within the buffer.
    snprintf(m_text, eng_res_modes_text_size, "%d x %d x %d", m_modes[n].width, m_modes[n].height,
             m_modes[n].bits_per_pixel);
    return m_text;
}

const char *EngResModes::GetAAEntryForFullscreenModeAsString(int n, int aa)
{
    if (!IsSetup())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return "";
    }
    if (n < 0 || n >= m_num_modes)
    {
        DebugError(ENG_FUNC, "Bad mode num %d (%d).", n, m_num_modes);
        return "";
    }
    return CopyText(BackEnd()->get_aa_string_fullscreen(this, n, aa));
}

const char *EngResModes::GetAAEntryForWindowedModeAsString(int aa)
{
    if (!IsSetup())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return "";
    }
    return CopyText(BackEnd()->get_aa_string_windowed(this, aa));
}

const char *EngResModes::GetAAEntryForModeAsString(const _EngResMode *mode, int aa)
{
    if (!IsSetup())
    {
        DebugErrorCode(ENG_FUNC, 'NSTP');
        return "";
    }
    if (!mode)
    {
        DebugError(ENG_FUNC, "Invalid parameters");
        return "";
    }
    // -1 stands for the windowed mode; a full-screen mode's pointer is turned into its index,
    // which the back end's functions take.
    int n = -1;
    if (mode != m_windowed)
    {
        for (int i = 0; i < m_num_modes; i++)
            if (mode == &m_modes[i])
                n = i;
        if (n < 0)
        {
            DebugError(ENG_FUNC, "Unknown mode");
            return "";
        }
    }
    // Valid entries run from 0 to the count less one, so a mode with no entries refuses every
    // number.
    if (aa < 0 || aa >= GetNumAAEntriesForMode(mode))
    {
        DebugError(ENG_FUNC, "Bad aa num");
        return "";
    }
    return n < 0 ? GetAAEntryForWindowedModeAsString(aa) : GetAAEntryForFullscreenModeAsString(n, aa);
}
