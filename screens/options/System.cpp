// The System page: its layout table, the display-mode lists and the resolution-change request.

#include "screens/options/System.h"
#include "mwin/MWinScreenDescriptor.h"

#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngResModes.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinList.h"
#include "mwin/MWinScreens.h"
#include "records/ResolutionSettings.h"
#include "screens/options/OptionsHost.h"
#include "screens/players/PlayersHost.h"

namespace
{
using Def = _OptionsControlDef<SystemCollectionController>;
using C = SystemCollectionController;
const _MWinButtonType P = MWIN_BUTTON_PUSH, CH = MWIN_BUTTON_CHOICE, L = MWIN_BUTTON_LIST;
const char *const NONE = MWIN_TEXBUT_NONE;
const char *const DEF = MWIN_TEXBUT_DEFAULT;
const _MWinTextAlign R = MWIN_ALIGN_RIGHT, M = MWIN_ALIGN_CENTRE;

// The labels say what their control is when the language has no text for their token.
const Def kSystemControls[] = {
    {&C::m_Bg, "Bg", P, "Back1", "", nullptr, 145, 130, 350, 220, M},
    {&C::m_ModeText, "ModeText", P, NONE, "Display Mode", "Startup_DisplayMode", 150, 148, 135, 24, R},
    {&C::m_Mode, "Mode", CH, DEF, " ", nullptr, 290, 148, 198.57f, 24, M},
    {&C::m_Res, "Res", L, DEF, "Row 1", nullptr, 290, 184.33f, 198.57f, 24, M},
    {&C::m_FreqText, "FreqText", P, NONE, "Frequency", "Startup_Frequency", 150, 220.67f, 135, 24, R},
    {&C::m_Freq, "Freq", L, DEF, "Row 1", nullptr, 290, 220.67f, 85.07f, 24, M},
    {&C::m_AaText, "AaText", P, NONE, "Anti-aliasing", "Startup_Antialiasing", 150, 257, 135, 24, R},
    {&C::m_Aa, "Aa", L, DEF, "Row 1", nullptr, 290, 257, 160, 24, M},
    {&C::m_AaInfo, "AaInfo", P, DEF, "?", nullptr, 455, 257, 29.46f, 24, M},
    {&C::m_Change, "Change", P, DEF, "Change", "System_Change", 268.9f, 310.27f, 102.19f, 23.6f, M},
};
const _OptionsControlStyle kSystemStyle = {"Main", {1, 1, 1, 0.7f}, 1, 1.1f};

// The callbacks carry the page as a void pointer. The cast is valid because the registrations
// below pass this from inside SystemCC; a pointer to one of its base classes would not do.
SystemCC *SystemFrom(void *data)
{
    return static_cast<SystemCC *>(data);
}
} // namespace

// --- Layout ---

SystemCollectionController::SystemCollectionController(MWinScreens *screens)
    : OptionsPageLayout(screens, "System", ENG_FUNC)
{
}

void SystemCollectionController::ClearControlPointers()
{
    // ResChangeDone takes a null m_Mode as the sign that the page is no longer built, so the slots
    // have to be emptied when the controls go.
    for (const Def &d : kSystemControls)
        this->*d.slot = nullptr;
}

bool SystemCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    return OptionsAddControls(this, window, kSystemControls, kSystemStyle, ENG_FUNC);
}

// --- The lists' texts ---

const char *SystemControlGetModeStringsCB(int entry, MWinButton *, void *)
{
    // Entry 1 is windowed and 0 fullscreen, the same numbers as the choice's position,
    // m_initial_windowed and the request's windowed field.
    return EngLanguagesGetStringOrDefault(entry == 1 ? "Startup_Windowed" : "Startup_Fullscreen",
                                          entry == 1 ? "Windowed" : "Fullscreen");
}

const char *SystemControlGetResListStringsCB(int entry, MWinButton *, void *system_cc)
{
    return system_cc ? SystemFrom(system_cc)->GetResListString(entry) : "";
}

const char *SystemControlGetAAListStringsCB(int entry, MWinButton *, void *system_cc)
{
    DebugExitIfFalse(system_cc != nullptr, ENG_FUNC, "%s", "");
    return system_cc ? SystemFrom(system_cc)->GetAAListString(entry) : "";
}

// Called by the main window once the change is done, with the page pointer that
// SendResolutionChange gave it, so the page object has to live until then.
void SystemControlResChangeDoneCB(void *system_cc)
{
    DebugExitIfFalse(system_cc != nullptr, ENG_FUNC, "%s", "");
    if (system_cc)
        SystemFrom(system_cc)->ResChangeDone();
}

// --- Behaviour ---

SystemCC::SystemCC(MWinScreens *screens) : SystemCollectionController(screens) {}

SystemCC::~SystemCC()
{
    // Done and a failed set-up both leave m_modes null after deleting it, so nothing is deleted
    // twice.
    delete m_modes;
}

const char *SystemCC::GetResListString(int n)
{
    // The list can ask for a row after Done has dropped the modes; it then gets an empty text.
    return m_modes ? m_modes->GetFullScreenResModeEntryAsString(n) : "";
}

const char *SystemCC::GetAAListString(int n)
{
    // The rows depend on m_mode, so UpdateButtons sets that before it hands this callback to the
    // list.
    if (!m_modes || !m_mode)
        return "";
    const char *text = m_modes->GetAAEntryForModeAsString(m_mode, n);
    // The first entry (no multisampling) has no text of its own.
    return text && text[0] ? text : EngLanguagesGetStringOrDefault("Startup_AntialiasingNone", "None");
}

// Runs when the page opens and again from ResChangeDone. It records the display's present state as
// the m_initial_ values, against which UpdateButtons decides whether there is something to change.
void SystemCC::StartingCB(void *)
{
    // Done deletes the list, so a restart after a resolution change builds a new one; a list still
    // held is reused.
    if (!m_modes)
        m_modes = new EngResModes();
    // Without modes the page stays up with its lists unfilled; the other methods check m_modes for
    // this case.
    if (!m_modes || !m_modes->IsSetup())
    {
        DebugError(ENG_FUNC, "No modes.");
        delete m_modes;
        m_modes = nullptr;
        return;
    }
    // Saving comes before the settings are read, so the lookup below works with the values it
    // leaves.
    if (m_game)
        m_game.Get<OptionsHost>()->SaveDisplaySettings();
    _ResolutionSettings *settings = m_game ? m_game.Get<OptionsHost>()->GetResolutionSettings() : nullptr;
    const char windowed = eng_main_windowed ? 1 : 0;
    if (MWinChoice *mode = MWinChoice::From(m_Mode))
    {
        mode->ChoiceSetStringsCallback(2, SystemControlGetModeStringsCB, this);
        mode->ChoiceSetSel(windowed, 0);
    }
    m_initial_windowed = windowed;
    // In a window the current display does not tell which fullscreen mode the player prefers, so
    // it is looked up by the saved size and colour depth, or taken as mode 0 without settings.
    if (windowed)
        m_initial_mode = settings ? m_modes->GetFullscreenModeNumberFromSettings(
                                        settings->fullscreen_width, settings->fullscreen_height,
                                        settings->fullscreen_bits)
                                  : 0;
    else
        m_initial_mode = m_modes->GetFullScreenModeNumberForCurrentFullscreenMode();
    if (MWinList *res = MWinList::From(m_Res))
    {
        res->ListSetStringsCallback(m_modes->GetNumModes(), SystemControlGetResListStringsCB, this);
        // The number found may lie outside the list; the list's position is then left as it is.
        if (m_initial_mode >= 0 && m_initial_mode < m_modes->GetNumModes())
            res->ListSetPos(m_initial_mode, 0);
    }
    m_changed = 0;
    m_mode = windowed ? m_modes->GetWindowedMode() : m_modes->GetMode(m_initial_mode);
    // Both frequencies stay 0, so the frequency never makes a change by itself and UpdateButtons
    // keeps its control blank and disabled.
    m_initial_freq = m_freq = 0;
    if (eng_main_device_type == ENG_DEVICE_TYPE_DX9)
    {
        m_initial_aa_pos = 0;
        // Finds the row of the anti-alias level in use. If the mode offers types 0, 2 and 4 and
        // the device runs 4 at quality 0, the position becomes 2. Without a match, or without a
        // mode, it stays 0.
        for (int i = 0; m_mode && i < m_modes->GetNumAAEntriesForMode(m_mode); i++)
        {
            if (m_mode->aa[i].type == eng_main_anti_alias && m_mode->aa[i].quality == 0)
                m_initial_aa_pos = i;
        }
    }
    // Has to precede UpdateButtons, which would otherwise compare a position left from an earlier
    // visit.
    m_aa_pos = m_initial_aa_pos;
    UpdateButtons();
    OptionsControlMoveButtons(m_screens, m_Bg);
}

// Works the change flag out afresh from all the controls instead of adding to it. With fullscreen
// mode 3 at the start, picking 5 enables "Change" and going back to 3 disables it again.
void SystemCC::UpdateButtons()
{
    if (!m_modes)
    {
        DebugError(ENG_FUNC, "No modes.");
        return;
    }
    m_changed = 0;
    MWinChoice *mode = MWinChoice::From(m_Mode);
    // If the control is absent, the starting value stands in and so counts as no change.
    const int w = mode ? mode->ChoiceGetSel() : m_initial_windowed;
    if (w != m_initial_windowed)
        m_changed = 1;
    OptionsEnableIf(m_Res, w == 0);
    MWinList *res = MWinList::From(m_Res);
    const int n = res ? res->ListGetPos() : m_initial_mode;
    // A resolution picked while the display is windowed does not count as a change.
    if (n != m_initial_mode && !eng_main_windowed)
        m_changed = 1;
    // Set before the anti-alias part, because both the number of rows and their texts come from
    // this mode.
    m_mode = w == 1 ? m_modes->GetWindowedMode() : m_modes->GetMode(n);
    if (m_Freq)
    {
        m_Freq->SetText("");
        m_Freq->Disable();
    }
    if (m_initial_freq != 0)
        m_changed = 1;
    m_freq = 0;
    const int k = m_mode ? m_modes->GetNumAAEntriesForMode(m_mode) : 0;
    MWinList *aa = MWinList::From(m_Aa);
    if (k >= 1)
    {
        // The position may come from a mode with more levels. Position 4 in a mode with three
        // entries becomes 2, the last one.
        if (m_aa_pos < 0)
            m_aa_pos = 0;
        if (m_aa_pos > k - 1)
            m_aa_pos = k - 1;
        if (aa)
        {
            aa->ListSetStringsCallback(k, SystemControlGetAAListStringsCB, this);
            aa->ListSetPos(m_aa_pos, 0);
            aa->Enable();
        }
    }
    else
    {
        if (m_Aa)
        {
            m_Aa->SetText("");
            m_Aa->Disable();
        }
        m_aa_pos = 0;
    }
    // Compared after the clamp, so a level forced down by the new mode also counts as a change.
    // Positions are compared, not the anti-alias types behind them.
    if (m_aa_pos != m_initial_aa_pos)
        m_changed = 1;
    OptionsEnableIf(m_Change, m_changed != 0);
}

bool SystemCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *info)
{
    if (!button)
        return false;
    if (button == m_Mode || button == m_Res)
        UpdateButtons();
    else if (button == m_Aa)
        AACB(info);
    else if (button == m_AaInfo)
        AAInfoCB();
    else if (button == m_Change)
        ChangeCB();
    else if (button->IsHideButtonOfParentWindow())
        Done();
    else
        return false;
    return true;
}

void SystemCC::AACB(_MWinButtonCallbackInfo *info)
{
    // Only a position set changes it: the reports of the cursor moving over the open list leave
    // it (the update fills the list again, which would close it under the pointer).
    MWinList *aa = MWinList::From(m_Aa);
    if (!info || !aa || aa->ListIsOpen())
        return;
    m_aa_pos = aa->ListGetPos();
    // The position is stored first, because the update reads m_aa_pos and sets the list from it.
    UpdateButtons();
}

void SystemCC::AAInfoCB()
{
    if (MWin *mwin = GetMWin())
        mwin->PopupMessage(EngLanguagesGetStringOrDefault("Startup_Antialiasing", "Anti-aliasing"),
                           EngLanguagesGetText("Startup_AntialiasingMessage"));
}

void SystemCC::ChangeCB()
{
    if (!m_changed || !eng_main_window)
        return;
    if (!m_modes)
    {
        DebugError(ENG_FUNC, "No modes.");
        return;
    }
    MWinChoice *mode = MWinChoice::From(m_Mode);
    MWinList *res = MWinList::From(m_Res);
    const int w = mode ? mode->ChoiceGetSel() : m_initial_windowed;
    const int n = res ? res->ListGetPos() : m_initial_mode;
    // Looked up for a windowed request too, so without a valid list entry no request goes out in
    // either case.
    _EngResMode *m = m_modes->GetMode(n);
    if (!m)
        return;
    _ResolutionSettings *settings = m_game ? m_game.Get<OptionsHost>()->GetResolutionSettings() : nullptr;
    _EngWindowResChangeSettings request;
    // Fields that get no value below stay 0: the position without settings, and the anti-alias
    // type on a device other than DX9 or with a position out of range.
    memset(&request, 0, sizeof(request));
    request.valid = 1;
    request.windowed = (char)w;
    // A window gets back its saved size. Without settings, even a windowed request falls through
    // to the size of the selected fullscreen mode.
    if (w == 1 && settings)
    {
        request.width = settings->window_width;
        request.height = settings->window_height;
        request.bits_per_pixel = settings->window_bits;
    }
    else
    {
        request.width = m->width;
        request.height = m->height;
        request.bits_per_pixel = m->bits_per_pixel;
    }
    if (settings)
    {
        request.x = settings->window_x;
        request.y = settings->window_y;
    }
    if (eng_main_device_type == ENG_DEVICE_TYPE_DX9)
    {
        // m_aa_pos is a row in the target mode's own table, so the type has to be read from that
        // mode; the same row may mean another level elsewhere.
        _EngResMode *aa_mode = w == 1 ? m_modes->GetWindowedMode() : m;
        if (aa_mode && m_aa_pos >= 0 && m_aa_pos < m_modes->GetNumAAEntriesForMode(aa_mode))
            request.anti_alias = aa_mode->aa[m_aa_pos].type;
    }
    DebugNote("Display change asked for: %s %d x %d x %d, anti-alias %d.", w ? "windowed" : "fullscreen",
              request.width, request.height, request.bits_per_pixel, request.anti_alias);
    SendResolutionChange(request);
    // Comes last because m and aa_mode were obtained from the mode list that Done deletes; by now
    // the request holds its own copies of their numbers.
    Done();
}

void SystemCC::SendResolutionChange(const _EngWindowResChangeSettings &request)
{
    if (eng_main_window)
        eng_main_window->ChangeDeviceResolutionOnNextTick(&request, SystemControlResChangeDoneCB, this);
}

void SystemCC::Done()
{
    m_changed = 0;
    // m_mode came from the list deleted next, so it is dropped along with it.
    m_mode = nullptr;
    delete m_modes;
    m_modes = nullptr;
    if (m_game)
        m_game.Get<PlayersHost>()->LeaveScreen();
}

void SystemCC::ResChangeDone()
{
    // By the time the change is done the player may have left the page. Only if it is on and its
    // controls exist is it started again, which takes the new display state as the starting point.
    if (m_screens && m_screens->IsOn() && m_Mode)
        StartingCB(nullptr);
}

const char *SystemCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kSystemControls, i);
}
