// The start-up settings dialog and the first-run internet test.

#include "game/StartupDialog.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngResModes.h"
#include "engine/core/EngSWin.h"
#include "engine/core/EngSecuritySettings.h"
#include "engine/core/EngSleep.h"
#include "engine/core/EngString.h"
#include "engine/dx9/EngResModesDX9.h"
#include "game/Program.h"
#include "screens/decks/Publish.h"
#include "screens/extras/Updater.h"
#include "game/ResolutionSettings.h"
#include "screens/players/OnlineServices.h"
#include "screens/players/ScoresMain.h"
#include "platform/nativeui/NativeUI.h"
#include "platform/win32/Win32ChildProcess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>

namespace
{
// The dialog's size and its controls' places are given in dialog units (4 a character across, 8 a
// line down); a unit is 2.3 pixels across and 2 down so that the longest text fits in the
// desktop's standard font, as in the launcher's dialog.
int DluX(int x)
{
    // Multiplies before dividing, so the fraction is lost only once, at the end: the dialog's
    // width of 254 units gives 5842 / 10 = 584 pixels, and a help button's 14 units give 32.
    return x * 23 / 10;
}
int DluY(int y)
{
    return y * 2;
}

// One row of the table below. Places and sizes are in dialog units, and Create converts them when
// it makes the control. A null token means SetTexts has no fixed text to look up: the version line
// is composed, the help buttons get a question mark, and the lists and the picture are filled
// elsewhere.
struct ControlPlace
{
    StartupDialog::Control control;
    _SWinButtonType type;
    int x, y, width, height;
    const char *token; // the run-time text, or null
};

// The table uses the height as well as the window: a list whose top is at 134 may open over 273 -
// 134 = 139 units, which is 278 pixels.
#define STARTUP_DIALOG_WIDTH 254
#define STARTUP_DIALOG_HEIGHT 273

// The controls, in the order they are made.
const ControlPlace startup_controls[] = {
    {StartupDialog::PLAY, SWIN_BUTTON_PUSH_BUTTON, 7, 243, 238, 24, "Startup_Play"},
    {StartupDialog::TITLE, SWIN_BUTTON_PICTURE, 7, 7, 239, 57, nullptr},
    {StartupDialog::VERSION, SWIN_BUTTON_STATIC_TEXT, 7, 67, 54, 16, nullptr},
    {StartupDialog::CHECK_NEW_VERSION, SWIN_BUTTON_PUSH_BUTTON, 85, 67, 80, 16, "Startup_CheckNewVersion"},
    {StartupDialog::HOME_PAGE, SWIN_BUTTON_PUSH_BUTTON, 186, 67, 60, 16, "Startup_HomePage"},
    {StartupDialog::VIDEO_GROUP, SWIN_BUTTON_GROUP_BOX, 7, 88, 238, 64, "Startup_VideoSettings"},
    {StartupDialog::DISPLAY_MODE_TEXT, SWIN_BUTTON_STATIC_TEXT, 40, 99, 86, 8, "Startup_DisplayMode"},
    {StartupDialog::DISPLAY_MODE, SWIN_BUTTON_RADIO_GROUP, 39, 108, 174, 14, nullptr},
    // A list's height is that of its open list, which ends at the dialog's bottom edge at most: a
    // taller one would be moved up inside the dialog, onto its label.
    {StartupDialog::RESOLUTION_TEXT, SWIN_BUTTON_STATIC_TEXT, 41, 123, 74, 8, "Startup_Resolution"},
    {StartupDialog::RESOLUTION, SWIN_BUTTON_COMBO_BOX, 40, 134, 78, STARTUP_DIALOG_HEIGHT - 134, nullptr},
    {StartupDialog::ANTIALIASING_TEXT, SWIN_BUTTON_STATIC_TEXT, 133, 123, 74, 8, "Startup_Antialiasing"},
    {StartupDialog::ANTIALIASING, SWIN_BUTTON_COMBO_BOX, 132, 134, 62, STARTUP_DIALOG_HEIGHT - 134, nullptr},
    {StartupDialog::ANTIALIASING_HELP, SWIN_BUTTON_PUSH_BUTTON, 198, 135, 14, 13, nullptr},
    {StartupDialog::OTHER_GROUP, SWIN_BUTTON_GROUP_BOX, 7, 158, 238, 64, "Startup_OtherSettings"},
    {StartupDialog::SOUND_TEXT, SWIN_BUTTON_STATIC_TEXT, 31, 168, 22, 8, "Startup_Sound"},
    {StartupDialog::SOUND, SWIN_BUTTON_COMBO_BOX, 31, 178, 41, 59, nullptr},
    {StartupDialog::CARD_TEXTURES_TEXT, SWIN_BUTTON_STATIC_TEXT, 88, 168, 59, 8, "Startup_CardTextures"},
    {StartupDialog::CARD_TEXTURES, SWIN_BUTTON_COMBO_BOX, 88, 178, 58, 59, nullptr},
    {StartupDialog::BOARD_TEXTURES_TEXT, SWIN_BUTTON_STATIC_TEXT, 165, 168, 57, 8, "Startup_TableTextures"},
    {StartupDialog::BOARD_TEXTURES, SWIN_BUTTON_COMBO_BOX, 165, 178, 51, 59, nullptr},
    {StartupDialog::CURSOR_TYPE_TEXT, SWIN_BUTTON_STATIC_TEXT, 35, 195, 72, 8, "Startup_CursorType"},
    {StartupDialog::CURSOR_TYPE, SWIN_BUTTON_COMBO_BOX, 35, 204, 57, 59, nullptr},
    {StartupDialog::CURSOR_TYPE_HELP, SWIN_BUTTON_PUSH_BUTTON, 95, 204, 14, 13, nullptr},
    {StartupDialog::MOUSE_SYNC_TEXT, SWIN_BUTTON_STATIC_TEXT, 132, 195, 106, 8, "Startup_MouseSync"},
    {StartupDialog::MOUSE_SYNC, SWIN_BUTTON_COMBO_BOX, 133, 204, 62, 58, nullptr},
    {StartupDialog::MOUSE_SYNC_HELP, SWIN_BUTTON_PUSH_BUTTON, 199, 204, 14, 13, nullptr},
    {StartupDialog::NOTE, SWIN_BUTTON_STATIC_TEXT, 4, 228, 244, 8, "Startup_NoteThisWindowCanBeTurnedOff"},
};
// Create goes through this table to fill m_index, and a control without a row would keep the index
// -1. The check compares counts only, so a row that names the same control twice would still pass.
static_assert(sizeof(startup_controls) / sizeof(startup_controls[0]) == StartupDialog::NUM_CONTROLS);
// Each row adds one button to the window, so the table has to fit within the window's limit.
static_assert(StartupDialog::NUM_CONTROLS <= SWIN_MAX_BUTTONS);

// The one dialog that runs (it is modal).
StartupDialog *startup_current = nullptr;
// Called once the dialog is filled, before its message loop starts. While it is set, the dialog
// also stays in this process.
StartupDialogShownCB startup_shown_cb = nullptr;
// Replaces the first stage of the internet test; null means the updater's own test is used.
StartupReachabilityCheck startup_reachability = nullptr;

// The window's callbacks are given only the window, so this finds the dialog behind it. It answers
// null when no dialog runs or the window is another one, and the callers then do nothing.
StartupDialog *Current(SWin *win)
{
    return startup_current && startup_current->GetWindow() == win ? startup_current : nullptr;
}

// Takes the text token before the title token, the reverse of the order in which the message box
// takes the two strings.
void ShowHelp(const char *text_token, const char *title_token)
{
    EngMiscMessageBox(ENG_MISC_POPUP_NONE, EngLanguagesGetText(title_token), EngLanguagesGetText(text_token), false);
}

// The anti-aliasing entry nearest to the stored type and quality (the first on ties).
int NearestAntialiasing(const _EngResMode *mode, int count, int type, int quality)
{
    // Stays -1 when there are no entries; otherwise the first entry is taken whatever its
    // distance, and later ones have to beat it.
    int best = -1, best_distance = 0;
    for (int i = 0; i < count && i < (int)(sizeof(mode->aa) / sizeof(mode->aa[0])); i++)
    {
        // Type and quality differences count the same. With type 4, quality 0 stored and entries
        // 0/0, 2/0 and 4/1, the distances are 4, 2 and 1, so the third entry is chosen.
        int distance = abs(mode->aa[i].type - type) + abs(mode->aa[i].quality - quality);
        if (best < 0 || distance < best_distance)
        {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

char RunReachabilityCheck(char *error, int error_size)
{
    if (startup_reachability)
        return startup_reachability(error, error_size);
    return UpdaterInternetTest(error, error_size);
}
} // namespace

// --- The dialog ---

StartupDialog::StartupDialog(_ResolutionSettings *settings, EngResModes *modes) : m_settings(settings), m_modes(modes)
{
    // -1 marks a control that has not been made; Create puts in the window's own index for each
    // one.
    for (int &index : m_index)
        index = -1;
    // The handlers write into the caller's record while the dialog is open, so this copy is what
    // allows Run to undo them.
    m_saved = *settings;
    if (m_modes && m_modes->IsSetup())
        m_num_modes = m_modes->GetNumModes();
}

StartupDialog::~StartupDialog()
{
    // Cleared before the window is deleted, so that a callback arriving during the deletion finds
    // no dialog. Another dialog's entry is left alone.
    if (startup_current == this)
        startup_current = nullptr;
    delete m_win;
}

char StartupDialog::Create()
{
    // The controls are made once: a second call is refused. If the window itself fails, m_win goes
    // back to null and Create may be called again. If a control fails, the window object is kept
    // and the destructor deletes it.
    if (m_win)
        return false;
    m_win = new SWin();
    _SWinCreateInfo info{};
    EngSafeStrcpy(info.title, MainGetProgramName(), sizeof(info.title));
    info.x = -1;
    info.y = -1;
    info.width = DluX(STARTUP_DIALOG_WIDTH);
    info.height = DluY(STARTUP_DIALOG_HEIGHT);
    info.red = info.green = info.blue = 0.94f;
    if (!m_win->CreateMainWindow(&info))
    {
        delete m_win;
        m_win = nullptr;
        return false;
    }
    // Current compares the window with this dialog's, so this has to be set before any handler is
    // expected to work.
    startup_current = this;
    for (const ControlPlace &place : startup_controls)
    {
        // The question mark is a placeholder for the text that SetTexts gives later; the picture
        // gets an empty text.
        int index = m_win->AddButtonToWindow(place.type, DluX(place.x), DluY(place.y), DluX(place.width),
                                             DluY(place.height), place.type == SWIN_BUTTON_PICTURE ? "" : "?");
        if (index < 0)
        {
            DebugError(ENG_FUNC, "Could not make control %d", (int)place.control);
            m_win->DestroyMainWindow();
            return false;
        }
        // Later code reaches a control through m_index, never through its row number, so rows can
        // be moved without changing the handlers.
        m_index[place.control] = index;
    }
    // The radio group has to exist before its two buttons can be added to it.
    const int group = m_index[DISPLAY_MODE];
    // Fullscreen is added first and so is number 0, windowed is number 1. Fill, Read and
    // OnDisplayMode rely on this order. The two halves end at 127 + 86 = 213 units, the right edge
    // of the group (39 + 174).
    m_win->AddRadioButton(group, DluX(39), DluY(108), DluX(86), DluY(14), EngLanguagesGetText("Startup_Fullscreen"));
    m_win->AddRadioButton(group, DluX(127), DluY(108), DluX(86), DluY(14), EngLanguagesGetText("Startup_Windowed"));
    m_win->RadioGroupSetCallback(group, nullptr, OnDisplayMode);

    m_win->SetButtonTextAlign(m_index[VERSION], SWIN_TEXT_ALIGN_CENTRE);
    m_win->SetButtonTextAlign(m_index[NOTE], SWIN_TEXT_ALIGN_CENTRE);
    m_win->PushButtonSetCallback(m_index[PLAY], OnPlay);
    m_win->PushButtonSetCallback(m_index[CHECK_NEW_VERSION], OnCheckNewVersion);
    m_win->PushButtonSetCallback(m_index[HOME_PAGE], OnHomePage);
    m_win->PushButtonSetCallback(m_index[ANTIALIASING_HELP], OnAntialiasingHelp);
    m_win->PushButtonSetCallback(m_index[CURSOR_TYPE_HELP], OnCursorTypeHelp);
    m_win->PushButtonSetCallback(m_index[MOUSE_SYNC_HELP], OnMouseSyncHelp);
    // Resolution and anti-aliasing share one handler, because the anti-aliasing entries on offer
    // depend on the chosen mode.
    m_win->ComboBoxSetCallback(m_index[RESOLUTION], nullptr, nullptr, OnModeList);
    m_win->ComboBoxSetCallback(m_index[ANTIALIASING], nullptr, nullptr, OnModeList);
    m_win->ComboBoxSetCallback(m_index[SOUND], nullptr, nullptr, OnSound);
    m_win->ComboBoxSetCallback(m_index[CARD_TEXTURES], nullptr, nullptr, OnCardTextures);
    m_win->ComboBoxSetCallback(m_index[BOARD_TEXTURES], nullptr, nullptr, OnBoardTextures);
    m_win->ComboBoxSetCallback(m_index[CURSOR_TYPE], nullptr, nullptr, OnCursorType);
    m_win->ComboBoxSetCallback(m_index[MOUSE_SYNC], nullptr, nullptr, OnMouseSync);

    // The title picture: the dialog's own banner, or the game's title when it is missing.
    const char *picture = EngFileExists(STARTUP_TITLE_PICTURE_FILE, false) ? STARTUP_TITLE_PICTURE_FILE
                                                                            : STARTUP_TITLE_PICTURE_FALLBACK_FILE;
    // The path is copied because the file name constants cannot be changed in place; the loop then
    // turns its backslashes into slashes.
    char path[256];
    EngSafeStrcpy(path, picture, sizeof(path));
    for (char *c = path; *c; c++)
        if (*c == '\\')
            *c = '/';
    m_win->SetPictureFromFile(m_index[TITLE], path);

    // Needs m_index complete and the radio buttons made, since it selects and fills through them.
    Fill();
    SetTexts();
    return true;
}

signed char StartupDialog::Run()
{
    // Create must have succeeded first. Without an open window the answer is -1 and the record is
    // not touched.
    if (!m_win || !m_win->IsOn())
        return -1;
    // The loop ends after Play or when the window is gone (its close box, Escape).
    while (m_win->IsOn())
    {
        char step = m_win->ProcessAnyWindowsMessages();
        if (step == 0)
            break;
        // A step of 1 waits 10 ms so that the loop does not keep the processor busy; other values
        // except 0 go straight to the next message.
        if (step == 1)
            EngSleepSeconds(0.01);
    }
    // OnPlay ends the loop without destroying the window itself, so a window that is still open is
    // taken down here.
    if (m_win->IsOn())
        m_win->DestroyMainWindow();
    // OnPlay sets the result to 1. With less than that, the whole record is put back, including
    // choices the handlers had already stored.
    if (m_result < 1)
    {
        *m_settings = m_saved;
        DebugNote("Start-up settings dialog closed without Play.");
    }
    return m_result;
}

void StartupDialog::SetText(Control control, const char *token)
{
    m_win->SetButtonText(m_index[control], EngLanguagesGetText(token));
}

void StartupDialog::SetTexts()
{
    for (const ControlPlace &place : startup_controls)
    {
        // Rows without a token are skipped, so their text is not overwritten with a failed lookup.
        if (place.token)
            SetText(place.control, place.token);
    }
    for (Control help : {ANTIALIASING_HELP, CURSOR_TYPE_HELP, MOUSE_SYNC_HELP})
        m_win->SetButtonText(m_index[help], "?");
    char version[128];
    // Two decimals are always shown, so a version of 1.5 reads 1.50. A translation too long for
    // the buffer is cut off, not written past its end.
    snprintf(version, sizeof(version), "%s %.2f", EngLanguagesGetText("Startup_Version"), STARTUP_VERSION_SHOWN);
    m_win->SetButtonText(m_index[VERSION], version);
}

void StartupDialog::FillList(Control control, const char *token, int count, int selection)
{
    const int index = m_index[control];
    // Fill runs again after many choices, so the list is emptied first; otherwise its entries
    // would be added a second time.
    m_win->ComboBoxClear(index);
    // Entry i of the translated list stands for the stored value i, so translations have to keep
    // the order of the values.
    for (int i = 0; i < count; i++)
        m_win->ComboBoxAddString(index, EngLanguagesGetString(token, i));
    // A stored value outside the list, such as 5 in a list of 3, is not selected here. Read
    // ignores a negative selection, so it does not replace such a value with one the player never
    // chose.
    if (selection >= 0 && selection < count)
        m_win->ComboBoxSetSelection(index, selection);
}

void StartupDialog::Fill()
{
    // Everything shown is rebuilt from the record, so a handler has to store the player's choice
    // before it calls Fill, or the choice would jump back.
    _ResolutionSettings *s = m_settings;
    m_win->RadioGroupSetSelection(m_index[DISPLAY_MODE], s->windowed ? 1 : 0);
    FillList(BOARD_TEXTURES, "Startup_TableTextureList", 3, s->board_texture_quality);
    FillList(CARD_TEXTURES, "Startup_CardTextureList", 4, s->card_texture_quality);
    FillList(SOUND, "Common_OffOnList", 2, s->sound);
    FillList(CURSOR_TYPE, "Startup_CursorTypeList", 2, s->cursor_type);
    FillList(MOUSE_SYNC, "Startup_MouseSyncList", 3, s->sync_method);

    const int list = m_index[RESOLUTION];
    m_win->ComboBoxClear(list);
    // Reset first, so that a path that finds no mode ends with an empty, disabled anti-aliasing
    // list, not with the entries of an earlier mode.
    m_chosen = nullptr;
    if (s->windowed)
    {
        // A window has no resolution to pick, so the list stays empty and disabled. Play is
        // enabled even when no modes are known.
        m_win->EnableButton(list, false);
        m_win->EnableButton(m_index[PLAY], true);
        if (HaveModes())
            m_chosen = m_modes->GetWindowedMode();
    }
    else if (HaveModes())
    {
        int best = -1, best_distance = 0;
        for (int i = 0; i < m_num_modes; i++)
        {
            const _EngResMode *mode = m_modes->GetMode(i);
            char text[64];
            snprintf(text, sizeof(text), "%d x %d x %d", mode->width, mode->height, mode->bits_per_pixel);
            // Each mode is added in order, so a position in the list is also the index for
            // GetMode; Read depends on that.
            m_win->ComboBoxAddString(list, text);
            // The stored mode may not exist on this display, so the nearest one is selected. A bit
            // of colour depth weighs as much as 10 pixels: with 1280 x 720 x 32 stored, 1280 x 800
            // x 32 is at distance 80 and 1280 x 720 x 16 at 160, so the first of these wins.
            int distance = abs(mode->width - s->fullscreen_width) + abs(mode->height - s->fullscreen_height) +
                           10 * abs(mode->bits_per_pixel - s->fullscreen_bits);
            if (best < 0 || distance < best_distance)
            {
                best = i;
                best_distance = distance;
            }
        }
        m_win->ComboBoxSetSelection(list, best);
        m_win->EnableButton(list, true);
        m_win->EnableButton(m_index[PLAY], true);
        m_chosen = m_modes->GetMode(best);
    }
    else
    {
        // Fullscreen without any mode cannot be played, so Play is disabled until the player picks
        // windowed, which runs Fill again and enables it.
        m_win->EnableButton(list, false);
        m_win->EnableButton(m_index[PLAY], false);
    }
    // Comes last because it lists the entries of m_chosen, which the branches above have just set.
    FillAntialiasing();
}

void StartupDialog::FillAntialiasing()
{
    const int list = m_index[ANTIALIASING];
    m_win->ComboBoxClear(list);
    // Without a chosen mode the count is 0, which leaves the list empty and disabled and skips the
    // selection below.
    int count = m_chosen ? m_modes->GetNumAAEntriesForMode(m_chosen) : 0;
    for (int i = 0; i < count; i++)
    {
        const char *text = EngResModesAAEntryToString_DX9(&m_chosen->aa[i]);
        // No anti-aliasing has no text of its own.
        m_win->ComboBoxAddString(list, text[0] ? text : EngLanguagesGetString("Common_OffOnList", 0));
    }
    if (count > 0)
    {
        const _ResolutionSettings *s = m_settings;
        // The windowed mode is recognised by its pointer. It decides which of the two stored type
        // and quality pairs is matched, since window and fullscreen keep separate ones.
        const char windowed = m_chosen == m_modes->GetWindowedMode();
        int selection = windowed ? NearestAntialiasing(m_chosen, count, s->window_multisample_type,
                                                       s->window_multisample_quality)
                                 : NearestAntialiasing(m_chosen, count, s->fullscreen_multisample_type,
                                                       s->fullscreen_multisample_quality);
        m_win->ComboBoxSetSelection(list, selection);
    }
    m_win->EnableButton(list, count > 0);
}

void StartupDialog::Read()
{
    // The reverse of Fill: takes the controls' state into the record. Cursor type and mouse sync
    // are not read here, because their handlers store them at once.
    _ResolutionSettings *s = m_settings;
    const _SWinButton *group = m_win->GetButton(m_index[DISPLAY_MODE]);
    // Only a selected first button means fullscreen; a missing group or no selection counts as
    // windowed.
    s->windowed = group && group->radio_selected == 0 ? 0 : 1;
    auto selection = [this](Control control) { return m_win->GetButton(m_index[control])->combo_selection; };
    // A negative selection means nothing is selected, and the stored value is kept. The same holds
    // for the two lists below.
    if (selection(BOARD_TEXTURES) >= 0)
        s->board_texture_quality = (EngUInt8)selection(BOARD_TEXTURES);
    if (selection(CARD_TEXTURES) >= 0)
        s->card_texture_quality = (EngUInt8)selection(CARD_TEXTURES);
    if (selection(SOUND) >= 0)
        s->sound = (EngUInt8)selection(SOUND);
    // Without modes the resolution and anti-aliasing lists say nothing, so their stored values are
    // left as they are.
    if (!HaveModes())
    {
        m_chosen = nullptr;
        return;
    }
    // The fullscreen size is not changed here, so it is still there when the player goes back to
    // fullscreen.
    if (s->windowed)
        m_chosen = m_modes->GetWindowedMode();
    else
    {
        int mode = selection(RESOLUTION);
        // With no valid selection the stored size stays, and m_chosen remains the mode set by the
        // last Fill.
        if (mode >= 0 && mode < m_num_modes)
        {
            const _EngResMode *chosen = m_modes->GetMode(mode);
            s->fullscreen_width = (EngInt16)chosen->width;
            s->fullscreen_height = (EngInt16)chosen->height;
            s->fullscreen_bits = (EngInt16)chosen->bits_per_pixel;
            m_chosen = chosen;
        }
    }
    if (!m_chosen)
        return;
    int aa = selection(ANTIALIASING);
    int count = m_modes->GetNumAAEntriesForMode(m_chosen);
    // Stored as 0 and 0 when the list has no valid selection.
    EngInt16 type = 0, quality = 0;
    if (aa >= 0 && aa < count)
    {
        type = (EngInt16)m_chosen->aa[aa].type;
        quality = (EngInt16)m_chosen->aa[aa].quality;
    }
    // Only the pair that belongs to the chosen mode is written, so a choice made for the window
    // does not change the fullscreen one.
    if (m_chosen == m_modes->GetWindowedMode())
    {
        s->window_multisample_type = type;
        s->window_multisample_quality = quality;
    }
    else
    {
        s->fullscreen_multisample_type = type;
        s->fullscreen_multisample_quality = quality;
    }
}

// --- What the controls do ---

void StartupDialog::OnPlay(SWin *win)
{
    StartupDialog *dialog = Current(win);
    if (!dialog)
        return;
    // The controls are read while the window still exists, because Run destroys it once the loop
    // has ended. The result is set before that too, since Run would otherwise put the old record
    // back.
    dialog->Read();
    dialog->m_result = 1;
    const _ResolutionSettings *s = dialog->m_settings;
    DebugNote("Start-up settings dialog: Play [Windowed: %d  Fullscreen: %d x %d x %d]", (int)s->windowed,
              (int)s->fullscreen_width, (int)s->fullscreen_height, (int)s->fullscreen_bits);
    win->QuitWindowLoop();
}

void StartupDialog::OnCheckNewVersion(SWin *win)
{
    // Without an address the player is told so in a box, and no check is tried.
    if (!OnlineServiceIsSetUp(UPDATER_SETTING_ADDRESS))
    {
        DebugNote("New-version check: online services are not set up (no %s).", UPDATER_SETTING_ADDRESS);
        EngMiscMessageBox(ENG_MISC_POPUP_WARNING, OnlineServicesNotSetUpTitle(), OnlineServicesNotSetUpText(), false);
        return;
    }
    UpdaterCheckForNewVersion(STARTUP_UPDATER_PROGRAM_NUMBER, STARTUP_VERSION_SHOWN, 0);
}

void StartupDialog::OnHomePage(SWin *win)
{
    // Problems with the address are only logged; the player sees no box.
    const char *address = EngSecuritySettingsGetValue(STARTUP_HOME_PAGE_SETTING, "");
    if (!address[0])
    {
        DebugNote("Home page: no address is set (%s).", STARTUP_HOME_PAGE_SETTING);
        return;
    }
    if (!EngMiscOpenWebAddress(address))
        DebugError(ENG_FUNC, "The home page's address is not a web address that can be opened.");
}

void StartupDialog::OnAntialiasingHelp(SWin *win)
{
    // The title is the token of the list's own label, so the help box and the label carry the same
    // words. The other two help buttons do likewise.
    ShowHelp("Startup_AntialiasingMessage", "Startup_Antialiasing");
}

void StartupDialog::OnCursorTypeHelp(SWin *win)
{
    ShowHelp("Startup_CursorTypeMessage", "Startup_CursorType");
}

void StartupDialog::OnMouseSyncHelp(SWin *win)
{
    ShowHelp("Startup_MouseSyncMessage", "Startup_MouseSync");
}

void StartupDialog::OnDisplayMode(SWin *win, int index)
{
    StartupDialog *dialog = Current(win);
    if (!dialog)
        return;
    // Stored before Fill, which then builds the lists for the new display mode. Read is not
    // needed, because the other lists' choices were stored when they were made.
    dialog->m_settings->windowed = index == 1 ? 1 : 0;
    DebugNote("Start-up settings dialog: %s chosen.", index == 1 ? "windowed" : "fullscreen");
    dialog->Fill();
}

void StartupDialog::OnModeList(SWin *win, int index)
{
    StartupDialog *dialog = Current(win);
    if (!dialog)
        return;
    // The index is not used, since it does not say which of the two lists it came from; Read looks
    // at both.
    dialog->Read();
    if (const _EngResMode *mode = dialog->m_chosen; mode && !dialog->m_settings->windowed)
        DebugNote("Start-up settings dialog: mode %d x %d x %d chosen.", mode->width, mode->height,
                  mode->bits_per_pixel);
    // Another mode can offer other anti-aliasing entries, so the lists are built again from the
    // record.
    dialog->Fill();
}

void StartupDialog::OnSound(SWin *win, int index)
{
    // A negative index is no choice and is ignored, as in the list handlers below.
    if (StartupDialog *dialog = Current(win); dialog && index >= 0)
    {
        dialog->m_settings->sound = (EngUInt8)index;
        dialog->Fill();
    }
}

void StartupDialog::OnCardTextures(SWin *win, int index)
{
    if (StartupDialog *dialog = Current(win); dialog && index >= 0)
    {
        dialog->m_settings->card_texture_quality = (EngUInt8)index;
        dialog->Fill();
    }
}

void StartupDialog::OnBoardTextures(SWin *win, int index)
{
    if (StartupDialog *dialog = Current(win); dialog && index >= 0)
    {
        dialog->m_settings->board_texture_quality = (EngUInt8)index;
        dialog->Fill();
    }
}

void StartupDialog::OnCursorType(SWin *win, int index)
{
    // Has to be stored here, as Read does not look at this list or at the mouse sync list; left to
    // Play, the choice would be lost.
    if (StartupDialog *dialog = Current(win); dialog && index >= 0)
        dialog->m_settings->cursor_type = (EngUInt8)index;
}

void StartupDialog::OnMouseSync(SWin *win, int index)
{
    if (StartupDialog *dialog = Current(win); dialog && index >= 0)
        dialog->m_settings->sync_method = (EngInt16)index;
}

void StartupDialogSetShownCallback(StartupDialogShownCB cb)
{
    // Has to be set before ResolutionDoDialogPC, which checks it when it decides where the dialog
    // runs. Null takes the watcher away.
    startup_shown_cb = cb;
}

// --- The whole run ---

namespace
{
// The dialog on the process's record, then the internet test after Play on the first run.
signed char RunDialogHere(EngResModes *modes)
{
    _ResolutionSettings *settings = ResolutionGetSettings();
    // Remains -1 when the dialog cannot be made.
    signed char result = -1;
    {
        // The inner block destroys the dialog and its window before the internet test shows its
        // boxes.
        StartupDialog dialog(settings, modes);
        if (dialog.Create())
        {
            DebugNote("Start-up settings dialog shown (%d fullscreen modes).",
                      modes->IsSetup() ? modes->GetNumModes() : 0);
            // The watcher may use the dialog only until this block ends, as it lives on the stack.
            if (startup_shown_cb)
                startup_shown_cb(&dialog);
            result = dialog.Run();
        }
        else
            DebugError(ENG_FUNC, "The start-up settings dialog could not be shown.");
    }
    if (result < 1)
        return result;
    // 255 is the one value that starts the test. The test stores 1 or 0 when it comes to an end
    // and leaves 255 when it could not be run, so that a later start tries again. Its outcome does
    // not change the answer: Play still counts.
    if (settings->internet_test == 255)
        StartupRunInternetTest(settings);
    return 1;
}

int RunDialogInCopy(void *answer, int answer_size, void *modes)
{
    signed char result = RunDialogHere(static_cast<EngResModes *>(modes));
    // The copy changes its own record, not the game's, so the bytes are handed back whatever the
    // result; the receiving side decides whether to use them.
    memcpy(answer, ResolutionGetSettings(), (size_t)answer_size);
    return result;
}

// The dialog and the internet test in a copy of the program that ends after them: the desktop
// toolkit they are made with (tens of megabytes, most of it kept after its windows close) is
// never loaded into the game. The copy hands back its answer and the record it changed.
signed char RunDialogApart(EngResModes *modes)
{
    static_assert(std::is_trivially_copyable<_ResolutionSettings>::value, "the record is handed back as bytes");
    // A window shown before (the weekly new-version check's) loaded the toolkit here already: a
    // copy would share its connection to the desktop, and there is nothing left to spare.
    if (NativeUIIsModuleLoaded())
        return RunDialogHere(modes);
    _ResolutionSettings answer{};
    // Overwritten by the result of RunDialogInCopy when the copy answers.
    int code = -1;
    switch (Win32RunInChildProcess(RunDialogInCopy, modes, &answer, (int)sizeof(answer), &code))
    {
        case WIN32_CHILD_ANSWERED:
            // The record is taken over only after Play; otherwise the game's own one stays
            // untouched.
            if (code > 0)
                *ResolutionGetSettings() = answer;
            return (signed char)(code > 0 ? 1 : code);
        case WIN32_CHILD_NO_ANSWER:
            DebugError(ENG_FUNC, "The start-up settings dialog ended without an answer.");
            // The dialog may already have been seen, so it is not shown a second time here. Only a
            // copy that did not start leads on to the dialog in this process.
            return -1;
        case WIN32_CHILD_NOT_STARTED:
            break;
    }
    DebugNote("The start-up settings dialog is shown by the program itself (no process of its own).");
    return RunDialogHere(modes);
}
} // namespace

signed char ResolutionDoDialogPC()
{
    if (!eng_main_program)
        return 0;
    // The modes are asked for here, before a copy of the program is made: the copy never uses
    // the program's connection to the display.
    std::unique_ptr<EngResModes> modes(new EngResModes());
    // Not a reason to stop: windowed play can still be chosen, as Fill enables Play for it without
    // modes.
    if (!modes->IsSetup())
        DebugNote("The dialog runs without fullscreen modes.");
    // A watcher of the shown dialog (tests) lives in this process: the dialog does too.
    return startup_shown_cb ? RunDialogHere(modes.get()) : RunDialogApart(modes.get());
}

// --- The internet test ---

void StartupSetReachabilityCheck(StartupReachabilityCheck check)
{
    // Null brings back the updater's own test.
    startup_reachability = check;
}

char StartupInternetTestAttempt(char *error, int error_size)
{
    char own_error[256];
    // A caller may pass no buffer; the stages below can then still write their reason, which is
    // lost on return.
    if (!error || error_size <= 0)
    {
        error = own_error;
        error_size = sizeof(own_error);
    }
    error[0] = 0;
    // Three stages run in order: reaching the internet, a request to the score service, and an
    // upload. The first that fails ends the attempt, and its reason is left in the buffer.
    if (!RunReachabilityCheck(error, error_size))
        return false;
    // A steady clock is used because a change of the system time would upset the elapsed seconds
    // handed to the score request.
    auto start = std::chrono::steady_clock::now();
    auto now = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    auto test = std::make_unique<ScoresMain>(now, 5);
    if (!test->Setup(99, 100, 10, 1, 0, nullptr, false, 60))
    {
        EngSafeStrcpy(error, "Could not setup test.", (unsigned)error_size);
        return false;
    }
    int status = 0;
    char finished = 0;
    test->Update();
    // Polled every 200 ms for at most 5 seconds.
    for (int poll = 0; poll <= 25; poll++)
    {
        finished = test->IsUpdateFinished(&status, nullptr, 0);
        if (finished != 0)
            break;
        // There are 26 checks with 25 waits between them, 25 x 0.2 s = 5 s; after the last check a
        // wait would serve nothing.
        if (poll < 25)
            EngSleepSeconds(0.2);
    }
    // The request may still be under way after the time limit, so it is stopped before its object
    // is destroyed.
    test->StopUpdating();
    test.reset();
    // An error reported by the service passes this stage as well, since an answer did arrive.
    if (finished != 0 && (status == 2 || status == SCORES_MAIN_RESULT_SERVICE_ERROR))
    {
        // Last, an upload to the deck service must get through whole.
        if (PublishDoFtpInternetTest())
            return true;
        EngSafeStrcpy(error, "Problem sending data.", (unsigned)error_size);
        return false;
    }
    // Status starts at 0, so a request that runs out of time without reporting a status ends with
    // the last text.
    const char *text = status == -1 ? "No response received." : status == -2 ? "Problem reading data." : "Error connecting.";
    EngSafeStrcpy(error, text, (unsigned)error_size);
    return false;
}

bool StartupInternetTestServicesSetUp()
{
    // These are the services the attempt uses by default, one for each stage; a single missing
    // address would make every attempt fail.
    return OnlineServiceIsSetUp(UPDATER_SETTING_ADDRESS) && OnlineServiceIsSetUp(SCORES_SETTING_ADDRESS) &&
           OnlineServiceIsSetUp(PUBLISH_SETTING_ADDRESS);
}

void StartupRunInternetTest(_ResolutionSettings *settings)
{
    if (!StartupInternetTestServicesSetUp())
    {
        // Nothing could pass: the test waits, untried, for a copy with its services set up.
        DebugNote("Internet test: not run, online services are not set up (no service address in %s).",
                  ENG_SECURITY_SETTINGS_FILE);
        return;
    }
    const char *title = EngLanguagesGetText("Startup_InternetTest");
    EngMiscMessageBox(ENG_MISC_POPUP_NONE, title, EngLanguagesGetText("Startup_InternetTestMessage1"), false);
    EngMiscMessageBox(ENG_MISC_POPUP_NONE, title, EngLanguagesGetText("Startup_InternetTestMessage2"), false);
    for (;;)
    {
        // Told to stop: the boxes closed at once, which is no answer of the player's; the test
        // waits, untried, for the next start.
        if (EngProgram::GetStopRequest())
        {
            // Returns without touching internet_test, so its value of 255 survives. The check is
            // at the top of the loop and so also comes before each further attempt.
            DebugNote("Internet test: not run, the program is stopping.");
            return;
        }
        char error[256];
        if (StartupInternetTestAttempt(error, sizeof(error)))
        {
            DebugNote("Internet test passed.");
            EngMiscMessageBox(ENG_MISC_POPUP_NONE, EngLanguagesGetText("Startup_InternetTest"),
                              EngLanguagesGetText("Startup_InternetTestPassedOk"), false);
            // Any value other than 255 keeps RunDialogHere from starting the test again.
            settings->internet_test = 1;
            return;
        }
        DebugNote("Internet test failed: %s", error);
        const char *failed = EngLanguagesGetText("Startup_InternetTestFailed");
        // The reason is shown inside a sentence that says what failed and what to do.
        char *message = EngLanguagesAllocAndSetStringFromTokenWith1Arg("Startup_InternetTestFailedMessage", error);
        // When the sentence could not be built, the bare reason is shown, so the player still
        // learns what failed.
        EngMiscMessageBox(ENG_MISC_POPUP_ERROR, failed, message ? message : error, false);
        // The sentence was allocated for this call and is released on each round, or repeated
        // attempts would pile up memory.
        if (message)
            EngFree(message, 0, "StartupRunInternetTest");
        // The last argument makes this box a question. Agreeing goes round the loop with a fresh
        // error buffer; there is no limit on the number of attempts.
        if (!EngMiscMessageBox(ENG_MISC_POPUP_NONE, failed, EngLanguagesGetText("Startup_InternetTestTryAgain1Message"),
                               true))
        {
            DebugNote("Internet test: not tried again.");
            // Giving up is stored as 0, so the player is not asked again at the next start.
            settings->internet_test = 0;
            return;
        }
    }
}
