#pragma once
// EngResModes: the display modes the graphics device offers (the full-screen modes, the windowed
// desktop mode, and each mode's anti-alias choices). The list is built on construction by the
// back end of the main device type and answers the window's mode changes and the display options.

#include "engine/core/EngTypes.h"

struct _EngResModeAAEntry
{
    EngInt32 type;    // multisample type; 0 = no anti-aliasing
    EngInt32 quality; // quality level
};

struct _EngResMode
{
    int width;
    int height;
    int bits_per_pixel;
    // The back end's data for the mode.
    EngInt32 format;
    EngInt32 num_aa;
    _EngResModeAAEntry aa[20];
};

class EngResModes;

// The back end of a device type. The table of the main device type is used; tests install one of
// their own (null restores the device's). The Direct3D 9 table is the device layer's.
struct _EngResModesBackEnd
{
    char (*get_modes_available)(EngResModes *modes);
    char (*get_closest_full_screen_mode)(EngResModes *modes, int *width, int *height, int *bpp);
    char (*get_windowed_mode_details)(EngResModes *modes, int *width, int *height, int *bpp);
    int (*get_num_aa_windowed)(EngResModes *modes);
    int (*get_num_aa_fullscreen)(EngResModes *modes, int mode);
    const char *(*get_aa_string_windowed)(EngResModes *modes, int entry);
    const char *(*get_aa_string_fullscreen)(EngResModes *modes, int mode, int entry);
    void (*release)(EngResModes *modes);
};
void EngResModesSetBackEnd(const _EngResModesBackEnd *back_end);
const _EngResModesBackEnd *EngResModesGetDX9BackEnd();

class EngResModes
{
public:
    EngResModes();
    ~EngResModes();
    EngResModes(const EngResModes &) = delete;
    EngResModes &operator=(const EngResModes &) = delete;

    char IsSetup();
    int GetNumModes();
    _EngResMode *GetMode(int n);
    _EngResMode *GetWindowedMode();
    // Width, height and depth move to the closest full-screen mode; the anti-alias (a multisample
    // type) stays when that mode offers it and becomes 0 when it does not.
    char GetClosestFullScreenModeToMode(int *width, int *height, int *bpp, int *aa);
    // The windowed mode's values from the back end; the anti-alias stays when the windowed mode
    // offers it and becomes 0 when it does not.
    char GetWindowedModeDetails(int *width, int *height, int *bpp, int *aa);
    // The first mode with the smallest |dw| + |dh| + 10 |dbpp|; 0 when none comes below 1 000 000.
    int GetFullscreenModeNumberFromSettings(int width, int height, int bpp);
    int GetFullScreenModeNumberForCurrentFullscreenMode();
    int GetNumAAEntriesForWindowedMode();
    int GetNumAAEntriesForFullscreenMode(int n);
    int GetNumAAEntriesForMode(const _EngResMode *mode);
    // "%d x %d x %d" in the list's text buffer (overwritten by the next text answer).
    const char *GetFullScreenResModeEntryAsString(int n);
    const char *GetAAEntryForFullscreenModeAsString(int n, int aa);
    const char *GetAAEntryForWindowedModeAsString(int aa);
    const char *GetAAEntryForModeAsString(const _EngResMode *mode, int aa);

    // --- For the back end ---
    char AllocModesList(int n);
    void FreeModes();
    // The raw arrays and count while the back end fills them.
    _EngResMode *GetModeArray() { return m_modes; }
    _EngResMode *GetWindowedModeRecord() { return m_windowed; }
    void SetNumModes(int n) { m_num_modes = n; }
    void *m_back_end_object = nullptr; // the back end's own enumeration object
    char m_back_end_made_object = false;

private:
    char GetModesAvailable();
    const char *CopyText(const char *text);

    // The Direct3D 9 back end.
    bool GetList_DX9(bool show_popup);
    bool GetModesAvailable_DX9();
    void AddAAEntriesForMode_DX9(_EngResMode *mode);
    bool GetClosestFullScreenModeToMode_DX9(int *width, int *height, int *bpp);
    bool GetWindowedModeDetails_DX9(int *width, int *height, int *bpp);
    int GetNumAAEntriesForWindowedMode_DX9();
    int GetNumAAEntriesForFullscreenMode_DX9(int mode);
    const char *GetAAEntryForWindowedModeAsString_DX9(int entry);
    const char *GetAAEntryForFullscreenModeAsString_DX9(int mode, int entry);
    void ReleaseDirect3D_DX9();
    friend struct EngResModesDX9Binding;

    char m_setup = false;
    int m_num_modes = 0;
    _EngResMode *m_modes = nullptr;
    _EngResMode *m_windowed = nullptr;
    char *m_text = nullptr;
};
