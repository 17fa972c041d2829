// The display and start-up settings file: its record, defaults, reading, writing, and the way the
// record is applied to the engine's screen values and the program's window parameters.

#include "game/ResolutionSettings.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMisc.h"
#include "engine/core/EngMiscDate.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngString.h"
#include "engine/core/EngWinMain.h"
#include "engine/pc/EngWindow.h"
#include "game/Program.h"
#include "screens/extras/Updater.h"
#include "game/StartupDialog.h"
#include "screens/players/UserName.h"

namespace
{
// The one record of the process, zero before it is filled. ResolutionGetSettings hands out its
// address, so other code reads and changes it in place and the next save picks the change up.
_ResolutionSettings resolution_settings;
// Rebuilt by ResolutionSetFilename, which both the load and the save call first, so that a path is
// in place before the file is opened.
char resolution_filename[1024];

#define RESOLUTION_UPDATER_PROGRAM_NUMBER 11
#define RESOLUTION_PATH_SEPARATOR "\\"

// --- The file's byte layout ---

// Walks the record's fields in file order; the writer and the reader share it so that the two
// can never disagree on an offset.
template <typename Io> void ResolutionVisitFields(_ResolutionSettings *s, Io &io)
{
    // The order of these calls is the file format: each one moves the position on by the size of
    // its field. Thus format sits at byte 0, version at 4, check_year at 8, check_month at 12 and
    // check_day at 13. Moving, adding or dropping a call shifts every later field and makes
    // existing files unreadable.
    io.Int32(&s->format);
    io.Int32(&s->version);
    io.Int32(&s->check_year);
    io.Bytes(&s->check_month, 1);
    io.Bytes(&s->check_day, 1);
    io.Bytes(s->padding14, sizeof(s->padding14));
    io.Bytes(&s->show_startup_dialog, 1);
    io.Bytes(&s->windowed, 1);
    io.Int16(&s->window_width);
    io.Int16(&s->window_height);
    io.Int16(&s->window_bits);
    io.Int16(&s->window_x);
    io.Int16(&s->window_y);
    io.Int16(&s->fullscreen_width);
    io.Int16(&s->fullscreen_height);
    io.Int16(&s->fullscreen_bits);
    io.Int16(&s->fullscreen_refresh);
    io.Int16(&s->window_multisample_type);
    io.Int16(&s->window_multisample_quality);
    io.Int16(&s->fullscreen_multisample_type);
    io.Int16(&s->fullscreen_multisample_quality);
    // The unused stretches are carried through as well, so what a file holds there survives a load
    // and a save.
    io.Bytes(s->unused44, sizeof(s->unused44));
    io.Bytes(&s->board_texture_quality, 1);
    io.Bytes(&s->card_texture_quality, 1);
    io.Bytes(s->language, sizeof(s->language));
    io.Bytes(&s->language_chosen, 1);
    io.Bytes(&s->unused115, 1);
    io.Int16(&s->sync_method);
    io.Bytes(&s->cursor_type, 1);
    io.Bytes(s->unused119, sizeof(s->unused119));
    io.Bytes(&s->sound, 1);
    io.Bytes(s->unused122, sizeof(s->unused122));
    io.Bytes(s->unused203, sizeof(s->unused203));
    io.Bytes(&s->internet_test, 1);
    io.Bytes(s->unused285, sizeof(s->unused285));
    io.Bytes(s->last_player, sizeof(s->last_player));
    io.Bytes(s->unused324, sizeof(s->unused324));
    io.Bytes(&s->touch_display, 1);
    io.Bytes(s->unused328, sizeof(s->unused328));
}

// Puts fields one after another into a buffer that the caller owns. It has no bounds check, so the
// buffer must hold as many bytes as ResolutionVisitFields walks through.
struct ResolutionFileWriter
{
    EngUInt8 *out;
    unsigned pos = 0;
    void Int32(const EngInt32 *v)
    {
        // The unsigned copy makes the shifts well defined for negative values. The low byte goes
        // first whatever the machine's own order: 6000 is 0x1770 and is stored as 0x70, 0x17, 0,
        // 0.
        EngUInt32 u = (EngUInt32)*v;
        for (int i = 0; i < 4; i++)
            out[pos++] = (EngUInt8)(u >> (8 * i));
    }
    void Int16(const EngInt16 *v)
    {
        // A negative value keeps its two's complement bits, so a window position of -1 is stored
        // as 0xFF, 0xFF.
        EngUInt16 u = (EngUInt16)*v;
        out[pos++] = (EngUInt8)u;
        out[pos++] = (EngUInt8)(u >> 8);
    }
    void Bytes(const void *v, unsigned n)
    {
        memcpy(out + pos, v, n);
        pos += n;
    }
};

// The mirror of ResolutionFileWriter, with the same three calls, which is what lets one template
// serve both. It doesn't check the length of its input; the caller must do that before the walk
// starts.
struct ResolutionFileReader
{
    const EngUInt8 *in;
    unsigned pos = 0;
    void Int32(EngInt32 *v)
    {
        // Undoes the writer's split: 0x70, 0x17, 0, 0 gives 0x1770, which is 6000.
        EngUInt32 u = 0;
        for (int i = 0; i < 4; i++)
            u |= (EngUInt32)in[pos++] << (8 * i);
        *v = (EngInt32)u;
    }
    void Int16(EngInt16 *v)
    {
        // Both bytes are read before pos moves, so the result doesn't depend on the order in which
        // the operands are evaluated.
        EngUInt16 u = (EngUInt16)(in[pos] | (in[pos + 1] << 8));
        pos += 2;
        *v = (EngInt16)u;
    }
    void Bytes(void *v, unsigned n)
    {
        memcpy(v, in + pos, n);
        pos += n;
    }
};

// The texts of a file are outside input: each keeps its last byte as a terminator.
template <size_t N> void ResolutionTerminateText(char (&text)[N])
{
    // N is deduced from the array itself, so a plain pointer, whose length would be unknown,
    // doesn't compile here.
    text[N - 1] = 0;
}

char ResolutionIsMainWindowDeviceUp()
{
    // A window object alone is not enough: until its device is created, errors are still shown in
    // the desktop's box.
    return eng_main_window && eng_main_window->IsDeviceCreated();
}

// A write failure before the game window exists: the desktop's error box (with the window up
// the toolkit's popup tells it instead, and the game goes on).
void ResolutionReportWriteFailure(const char *title, const char *text)
{
    if (ResolutionIsMainWindowDeviceUp())
    {
        DebugError(ENG_FUNC, "%s: %s", title, text);
        return;
    }
    DebugError(ENG_FUNC, "%s", title);
    EngMiscShowPopupMessage(ENG_MISC_POPUP_ERROR, title, text);
}
} // namespace

// Ties the record's size to that of the file. A new field has to take its bytes from an unused
// array, and ResolutionVisitFields has to follow the same split.
static_assert(sizeof(_ResolutionSettings) == RESOLUTION_FILE_SIZE);

_ResolutionSettings *ResolutionGetSettings()
{
    return &resolution_settings;
}

void ResolutionSetFilename()
{
    // snprintf returns the length that the whole path needs, without the terminator. A result of
    // 1024 or more therefore means that the path was cut, and 1023 characters still fit.
    int n = snprintf(resolution_filename, sizeof(resolution_filename), "%s%s%s", PrefFolderGetMainFolder(),
                     RESOLUTION_PATH_SEPARATOR, RESOLUTION_FILE_NAME);
    if (n < 0 || n >= (int)sizeof(resolution_filename))
    {
        DebugError(ENG_FUNC, "Path too long");
        // A cut path would name some other file, so the bare file name is used, which is relative
        // to the current directory.
        EngSafeStrcpy(resolution_filename, RESOLUTION_FILE_NAME, sizeof(resolution_filename));
    }
}

const char *ResolutionGetFilename()
{
    return resolution_filename;
}

void ResolutionSettingsToFileBytes(const _ResolutionSettings *settings, EngUInt8 bytes[RESOLUTION_FILE_SIZE])
{
    ResolutionFileWriter writer{bytes};
    // The shared walk takes a non-const record because the reader fills it. The writer's methods
    // take const pointers, so the caller's settings are not changed by the cast.
    ResolutionVisitFields(const_cast<_ResolutionSettings *>(settings), writer);
}

char ResolutionSettingsFromFileBytes(const EngUInt8 *bytes, unsigned size, _ResolutionSettings *settings)
{
    // The size must match exactly before anything is parsed, since the reader relies on it to stay
    // inside the buffer.
    if (!bytes || !settings || size != RESOLUTION_FILE_SIZE)
        return false;
    // The fields are parsed into a local record and copied out only once they are accepted, so a
    // refused file leaves the caller's record as it was.
    _ResolutionSettings read;
    ResolutionFileReader reader{bytes};
    ResolutionVisitFields(&read, reader);
    if (read.format != RESOLUTION_FILE_FORMAT)
        return false;
    // These run before the name check below, which would otherwise be given a text that might have
    // no end.
    ResolutionTerminateText(read.language);
    ResolutionTerminateText(read.unused122);
    ResolutionTerminateText(read.unused203);
    ResolutionTerminateText(read.last_player);
    // An empty name is a normal value, so it skips the check and causes no note.
    if (read.last_player[0] && !UserIsNameOk(read.last_player, RESOLUTION_LAST_PLAYER_NAME_BOUND, nullptr))
    {
        DebugNote("The settings' last player name is not a valid player name; it is cleared.");
        // The whole field is zeroed, not just its first byte, so no rest of the refused name is
        // written back by the next save.
        memset(read.last_player, 0, sizeof(read.last_player));
    }
    *settings = read;
    return true;
}

void ResolutionSetDefaults()
{
    _ResolutionSettings *s = &resolution_settings;
    // Fields not named below keep this zero. That gives no last player, no anti-aliasing in either
    // mode and an all-zero date for the last version check.
    memset(s, 0, sizeof(*s));
    s->format = RESOLUTION_FILE_FORMAT;
    s->version = RESOLUTION_SETTINGS_VERSION;
    s->show_startup_dialog = 1;
    s->windowed = 0;
    s->window_width = 1024;
    s->window_height = 768;
    s->window_bits = 32;
    s->window_x = -1;
    s->window_y = -1;
    int desktop_width = 0, desktop_height = 0;
    // The last argument is false here for the whole desktop, while ResolutionLimitToDesktop passes
    // true for the work area.
    if (EngMiscGetDesktopArea(nullptr, nullptr, &desktop_width, &desktop_height, false) && desktop_width > 0 &&
        desktop_height > 0)
    {
        s->fullscreen_width = (EngInt16)desktop_width;
        s->fullscreen_height = (EngInt16)desktop_height;
    }
    else
    {
        // No desktop to measure: the window's size stands in, so the record stays usable.
        s->fullscreen_width = s->window_width;
        s->fullscreen_height = s->window_height;
    }
    s->fullscreen_bits = 32;
    s->fullscreen_refresh = 60;
    s->board_texture_quality = 2;
    s->card_texture_quality = 1;
    EngSafeStrcpy(s->language, "English", sizeof(s->language));
    s->language_chosen = 1;
    // The record stores the engine's sync method plus one, with 0 meaning off. The default 2
    // therefore reaches the engine as "on, method 1".
    s->sync_method = 2;
    s->cursor_type = 1;
    s->sound = 1;
    // This value and the next one are the pair that ResolutionLoadFromFile also sets for a file of
    // another version, to ask for the internet test again.
    s->internet_test = 255;
    s->unused285[0] = 255;
    s->touch_display = 1;
}

char ResolutionLoadFromFile()
{
    ResolutionSetFilename();
    EngFile file;
    char taken = false;
    if (file.OpenForReadingQuiet(resolution_filename, false))
    {
        EngUInt8 bytes[RESOLUTION_FILE_SIZE];
        // The size is compared before the read, so a longer file is refused and not read in part
        // as if it were valid.
        if (file.GetSize() == RESOLUTION_FILE_SIZE && file.Read(bytes, RESOLUTION_FILE_SIZE, false))
            taken = ResolutionSettingsFromFileBytes(bytes, RESOLUTION_FILE_SIZE, &resolution_settings);
        file.Close();
    }
    // A file that was not taken gives the defaults without a message; they are applied by the
    // start-up dialog that they ask for.
    if (!taken || !ResolutionSetSettings())
    {
        // Reached for a missing or refused file and also for one that parsed well but holds a size
        // or depth of 0 or less. In that last case the record was already overwritten, and the
        // defaults replace it as a whole.
        ResolutionSetDefaults();
        return false;
    }
    // Only the record in memory changes here. The version field keeps its old value until
    // ResolutionSaveToFile sets the current one.
    if (resolution_settings.version != RESOLUTION_SETTINGS_VERSION)
    {
        resolution_settings.internet_test = 255;
        resolution_settings.unused285[0] = 255;
        resolution_settings.unused285[1] = 0;
        resolution_settings.unused285[2] = 0;
    }
    return true;
}

namespace
{
// Whether the settings file holds exactly these bytes already: a save of what it holds is not
// written again (a returning player's start saves the settings four times, each written safely
// with the disk flushed twice, and most of them hold what the file holds).
bool ResolutionFileHolds(const EngUInt8 *bytes)
{
    EngFile file;
    // A file that can't be opened counts as different, which makes the caller go on and write it.
    if (!file.OpenForReadingQuiet(resolution_filename, false))
        return false;
    EngUInt8 held[RESOLUTION_FILE_SIZE];
    // The size test comes first: it keeps the read within held and makes the comparison cover the
    // whole file.
    const bool same = file.GetSize() == RESOLUTION_FILE_SIZE && file.Read(held, RESOLUTION_FILE_SIZE, false) &&
                      memcmp(held, bytes, RESOLUTION_FILE_SIZE) == 0;
    file.Close();
    return same;
}
} // namespace

// Set from the start's marked save to the clean shut-down: the file then asks for the dialog.
static bool resolution_marked_running = false;

char ResolutionSaveToFile()
{
    // Set in the record itself and not just in the bytes, and before the comparison below, so a
    // file of another version counts as different and is written again.
    resolution_settings.version = RESOLUTION_SETTINGS_VERSION;
    ResolutionSetFilename();
    EngUInt8 bytes[RESOLUTION_FILE_SIZE];
    if (resolution_marked_running)
    {
        // The mark goes into a copy, so the record in memory keeps the player's real choice for
        // the dialog.
        _ResolutionSettings marked = resolution_settings;
        marked.show_startup_dialog = 1;
        ResolutionSettingsToFileBytes(&marked, bytes);
    }
    else
        ResolutionSettingsToFileBytes(&resolution_settings, bytes);
    // The write runs only when the file doesn't hold these bytes already; both cases count as a
    // successful save.
    if (ResolutionFileHolds(bytes) || EngFileOpenWriteAndClose(resolution_filename, false, bytes, RESOLUTION_FILE_SIZE))
        return true;
    // With the game's window up the toolkit tells it, with the system's reason.
    if (ResolutionIsMainWindowDeviceUp())
    {
        EngFileReportFailedSave("the display settings");
        return false;
    }
    const std::string shown = EngFileShownPath(resolution_filename);
    const char *reason = EngFileLastWriteErrorText();
    char text[1400];
    // A missing main folder means that the file can't be created at all, so it gets its own
    // message. The system's reason is added to either text only when it isn't empty.
    if (!EngFileDirectoryExists(PrefFolderGetMainFolder()))
    {
        snprintf(text, sizeof(text),
                 "Could not create file  %s  . \n\n Ensure the disk is not full and has writing permission.%s%s",
                 shown.c_str(), reason[0] ? "\n\n " : "", reason);
        ResolutionReportWriteFailure("Problem Creating Resolution File", text);
    }
    else
    {
        snprintf(text, sizeof(text), "Could not write to file  %s  .%s%s", shown.c_str(), reason[0] ? "\n\n " : "",
                 reason);
        ResolutionReportWriteFailure("Problem Writing to Resolution File", text);
    }
    return false;
}

char ResolutionSaveToFileMarkedAsRunning()
{
    // Set before the save, so that this very save is marked too. It stays set whether or not the
    // write succeeds.
    resolution_marked_running = true;
    return ResolutionSaveToFile();
}

void ResolutionEndRun()
{
    // Nothing is written here. Call it before the last save of the run, or the file goes on asking
    // for the dialog.
    resolution_marked_running = false;
}

// --- Applying the record ---

char ResolutionSetSettings()
{
    _ResolutionSettings *s = &resolution_settings;
    // Both modes are checked, whichever is active, because the player can toggle to the other one
    // later. The check comes before any engine value is touched, so a refused record leaves the
    // engine unchanged.
    if (s->window_width <= 0 || s->window_height <= 0 || s->fullscreen_width <= 0 || s->fullscreen_height <= 0 ||
        s->fullscreen_bits <= 0 || s->window_bits <= 0)
    {
        DebugError(ENG_FUNC, "Bad resolution values");
        return false;
    }
    int multisample_type;
    if (s->windowed)
    {
        EngWindow::SetScreenSize(1, s->window_width, s->window_height, s->window_bits, 0);
        multisample_type = s->window_multisample_type;
    }
    else
    {
        EngWindow::SetScreenSize(0, s->fullscreen_width, s->fullscreen_height, s->fullscreen_bits, 0);
        multisample_type = s->fullscreen_multisample_type;
    }
    // The screen-size setter only takes anti-alias levels above 0; "none" is a value too.
    eng_main_anti_alias = multisample_type > 0 ? multisample_type : 0;
    // Must come after SetScreenSize, whose values it reduces, and before the window parameters
    // below, which copy the reduced size.
    ResolutionLimitToDesktop();
    if (eng_main_program)
        eng_main_program->SetGPUSyncMethod((s->sync_method & 0xFF) != 0, s->sync_method - 1, true);
    else
        DebugError(ENG_FUNC, "No main program");

    _EngCreateWindowParms *parms = MainGetCreateWindowParms();
    parms->windowed = s->windowed ? 1 : 0;
    // In fullscreen the position in the parameters is left as it stands.
    if (s->windowed)
    {
        parms->x = s->window_x;
        parms->y = s->window_y;
    }
    // Taken from the engine and not from the record, because the limit to the desktop may have
    // made the window smaller than the stored size.
    parms->width = eng_main_screen_width;
    parms->height = eng_main_screen_height;
    parms->bits_per_pixel = eng_main_screen_bpp;
    parms->anti_alias = eng_main_anti_alias;
    return true;
}

void ResolutionLimitToDesktop()
{
    // A fullscreen mode covers the taskbar too, so the work area doesn't bound it.
    if (!eng_main_windowed)
        return;
    int work_width = 0, work_height = 0;
    if (!EngMiscGetDesktopArea(nullptr, nullptr, &work_width, &work_height, true))
        return;
    int width = eng_main_screen_width, height = eng_main_screen_height;
    // Each side is cut by itself, without keeping the shape: a 2000 x 1000 window on a 1920 x 1040
    // work area becomes 1920 x 1000.
    if (work_width > 0 && width > work_width)
        width = work_width;
    if (work_height > 0 && height > work_height)
        height = work_height;
    // The engine is called only when a side really changed, so repeated calls do nothing more.
    if (width != eng_main_screen_width || height != eng_main_screen_height)
        EngWindow::SetScreenSize(-1, width, height, 0, 0);
}

void ResolutionUpdateSettingsFromCurrent()
{
    _ResolutionSettings *s = &resolution_settings;
    // Runs first, so that the size copied below is one that fits the desktop.
    ResolutionLimitToDesktop();
    s->windowed = eng_main_windowed ? 1 : 0;
    // Only the fields of the active mode are overwritten. The other mode keeps its stored values,
    // ready for the toggle and the next start.
    if (eng_main_windowed)
    {
        // Before the window exists the stored position (-1: the system places it) is kept.
        int x = 0, y = 0;
        if (eng_main_window && eng_main_window->GetWindowPos(&x, &y))
        {
            s->window_x = (EngInt16)x;
            s->window_y = (EngInt16)y;
        }
        s->window_width = (EngInt16)eng_main_screen_width;
        s->window_height = (EngInt16)eng_main_screen_height;
        s->window_bits = (EngInt16)eng_main_screen_bpp;
        s->window_multisample_type = (EngInt16)eng_main_anti_alias;
    }
    else
    {
        s->fullscreen_width = (EngInt16)eng_main_screen_width;
        s->fullscreen_height = (EngInt16)eng_main_screen_height;
        s->fullscreen_bits = (EngInt16)eng_main_screen_bpp;
        s->fullscreen_multisample_type = (EngInt16)eng_main_anti_alias;
    }
    if (!eng_main_program)
    {
        // The mode fields are already updated at this point; only the sync method keeps its stored
        // value.
        DebugError(ENG_FUNC, "No main program");
        return;
    }
    // The reverse of the step in ResolutionSetSettings: engine method 1 is stored as 2.
    s->sync_method = (EngInt16)(eng_main_program->GetGPUSyncMethod() + 1);
}

void ResolutionApplyWindowPlacement()
{
    const _ResolutionSettings *s = &resolution_settings;
    if (!eng_main_window)
        return;
    eng_main_window->SetStoredModeSettings(s->window_width, s->window_height, s->window_bits, -1, s->window_x,
                                           s->window_y, s->fullscreen_width, s->fullscreen_height,
                                           s->fullscreen_bits, s->fullscreen_multisample_type);
}

// --- Start-up ---

char ResolutionCheckVersionAndSave()
{
    _ResolutionSettings *s = &resolution_settings;
    // The stored date is unpacked into the type the updater takes and passed by address. What the
    // updater leaves in it is packed back into the record, so the save below keeps the date of the
    // last check.
    _EngMiscDate date{};
    date.year = (unsigned)s->check_year;
    date.month = (char)s->check_month;
    date.day = (char)s->check_day;
    char download = UpdaterCheckWeekly(&date, RESOLUTION_UPDATER_PROGRAM_NUMBER, MainGetGameVersion(), 0);
    s->check_year = (EngInt32)date.year;
    s->check_month = (EngUInt8)date.month;
    s->check_day = (EngUInt8)date.day;
    // Saves whatever the check returned, and a failed save doesn't change the returned answer.
    ResolutionSaveToFile();
    return download;
}

signed char ResolutionDoStartupDialog()
{
    ResolutionSetFilename();
    // The result isn't needed: after a refused file the record holds the defaults, and the dialog
    // works on either.
    ResolutionLoadFromFile();
    // Has to follow the load, which supplies the language, and precede the dialog, so that the
    // dialog runs in it.
    EngLanguagesSetCurrentLanguage(resolution_settings.language);
    signed char result = ResolutionDoDialogPC();
    // Closing the dialog gives -1 and a missing program gives 0. In both cases nothing is applied
    // or saved here.
    if (result > 0)
    {
        ResolutionSetSettings();
        ResolutionSaveToFile();
    }
    return result;
}
