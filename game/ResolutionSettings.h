#pragma once
// Reading, applying and writing the display and start-up settings file.

#include "records/ResolutionSettings.h"

// --- The settings file ---
// One record per process: zero until ResolutionLoadFromFile runs at start-up. "Resolution.dat" in
// the main preference folder holds it raw (little-endian, no header); a file of another size or
// whose first int is not RESOLUTION_FILE_FORMAT is not taken.

#define RESOLUTION_FILE_NAME "Resolution.dat"
#define RESOLUTION_FILE_SIZE 392
#define RESOLUTION_FILE_FORMAT 6000
// The version field of every file written: the game version x 1000.
#define RESOLUTION_SETTINGS_VERSION 6720
// The bound of the player-name check for the last player's name (player file names).
#define RESOLUTION_LAST_PLAYER_NAME_BOUND 32

// The process's record.
_ResolutionSettings *ResolutionGetSettings();

// Builds "<main preference folder>\Resolution.dat"; ResolutionGetFilename returns it.
void ResolutionSetFilename();
const char *ResolutionGetFilename();

// The record as the file stores it, and back. ResolutionSettingsFromFileBytes takes exactly
// RESOLUTION_FILE_SIZE bytes with the right first int (false otherwise, the record untouched); it
// terminates the text fields and empties a last player's name that the player-name check refuses,
// so that no later path is built from it.
void ResolutionSettingsToFileBytes(const _ResolutionSettings *settings, EngUInt8 bytes[RESOLUTION_FILE_SIZE]);
char ResolutionSettingsFromFileBytes(const EngUInt8 *bytes, unsigned size, _ResolutionSettings *settings);

// The defaults (the fullscreen size is the desktop's; they ask for the start-up dialog).
void ResolutionSetDefaults();
// Reads the file into the record and applies it. True when the file was taken; otherwise the
// record holds the defaults, not yet applied (the start-up dialog applies them). A file of
// another program version keeps its settings but asks for the internet test again.
char ResolutionLoadFromFile();
// Writes the record (version field set first) to a temporary file renamed over the old one, so a
// failed write keeps the old file. Failure: an error box before the game window exists, the log
// while it runs; the record in memory is kept.
char ResolutionSaveToFile();
// Writes the record with the start-up-dialog byte set to 1 and keeps the real value in memory:
// while the program runs the file asks for the dialog, so a run that does not end cleanly brings
// it up at the next start. From here on every save of the run (a player's load, an options page)
// writes 1 there too, until ResolutionEndRun: the clean shut-down's save writes the real value.
char ResolutionSaveToFileMarkedAsRunning();
// The run is ending cleanly: the next save writes the start-up-dialog byte as the record holds it.
void ResolutionEndRun();

// Applies the record to the engine's screen values, the GPU sync method and the program's
// window-creation parameters. False ("Bad resolution values") for a size or depth not above 0.
char ResolutionSetSettings();
// Copies the engine's current mode (and the window's position) into the record.
void ResolutionUpdateSettingsFromCurrent();
// In a window, the engine's current width and height are reduced to the desktop work area.
void ResolutionLimitToDesktop();
// Gives the window (when it exists) the stored window and fullscreen modes for its toggle.
void ResolutionApplyWindowPlacement();

// The weekly new-version check, then a save. True when the player started the download of a new
// version.
char ResolutionCheckVersionAndSave();
// Reloads the file, runs the start-up settings dialog and, after Play, applies and saves the
// settings. The dialog's result: 1 Play, -1 closed or not shown, 0 no main program.
signed char ResolutionDoStartupDialog();
