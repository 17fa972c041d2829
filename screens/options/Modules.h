#pragma once
// The settings module's services to the rest of the game: the set-up the program gives it at
// start-up, the picture-file hook that maps the module's picture names to numbered data files,
// the table scale for narrow screen layouts, and the gate every internet function passes before
// it goes online. Process-wide state, user-interface thread only.

#include "engine/core/EngLayout.h"
#include "engine/core/EngTypes.h"

class OptionsHost;
class MWin;

// --- Set-up ---
#define MODULES_SETUP_SIZE 200

// The set-up record; its bytes are read by the player screens.
struct _ModulesSetup
{
    EngUInt8 bytes[MODULES_SETUP_SIZE];
};
static_assert(sizeof(_ModulesSetup) == MODULES_SETUP_SIZE);

// The picture items for which the module asks the program for a data file.
enum _ModulesItem : int
{
    MODULES_ITEM_TITLE_TEXTURE = 0,
    MODULES_ITEM_TITLE_BACKGROUND = 1,
    MODULES_ITEM_TITLE_PICTURE = 9,
    MODULES_ITEM_RING = 10,
    MODULES_ITEM_TEXT = 11,
    MODULES_ITEM_TEXT_EFFECTS = 12,
    MODULES_ITEM_MISC = 13,
    MODULES_ITEM_MENU_BACKGROUND = 14,
};

// The data file of an item ("" when there is none).
typedef const char *(*ModulesItemFilenameCB)(int item);
// The picture loader's file-name callback form: true when out holds the file to load instead.
typedef char (*ModulesPictureFilenameCB)(const char *folder, const char *file, char *out, int out_size);

// Copies the record when given and stores the callback (always). True.
char ModulesEngSetup(const _ModulesSetup *setup, ModulesItemFilenameCB item_filename_cb);
const _ModulesSetup *ModulesEngGetSetup();

// Stores the program's own picture-file callback when given (null keeps the stored one) and
// installs ModulesEngPictureTextureFileOverwriteCB as the picture loader's file-name hook.
void ModulesEngSetPictureTextureFileOverwriteCB(ModulesPictureFilenameCB program_cb);
// The hook: a module picture name (exact) gives its item's data file; any other name is offered to
// the program's callback. False, reported, for a name that neither knows or before the set-up.
char ModulesEngPictureTextureFileOverwriteCB(const char *folder, const char *file, char *out, int out_size);

// --- Table scale ---
// The scale of a phone or tablet layout from the screen's aspect; 1 (reported) for the desktop.
float Modules_GetTableAspectRatioAdjustAmount(_EngLayout layout);
// The x and y scale of the table for a screen layout (1 and 1 for the desktop unless the
// screen's aspect asks otherwise). Either pointer may be null.
void Modules_GetTableAspectRatioScales(float *sx, float *sy, _EngLayout layout);
float Modules_GetTableAspectRatioScale(_EngLayout layout);

// --- Internet-access gate ---
// True when the game may go online: the start-up internet test has passed, or the player chose to
// ignore the warning in this run. Otherwise the next start's dialog is asked to run the test and,
// with ask (and a game with its toolkit mwin), the player is told; false.
char ModulesEngCheckInternetAccess(OptionsHost *game, MWin *mwin, char ask);
// The answers to the gate's popups, in the toolkit's answer codes (1 the first button, 0 the
// cancel-slot button, here "Ignore"; 2 No); context is the game's OptionsHost.
void ModulesEngInternetAccessPopupCB(MWin *mwin, char answer, void *context);
void ModulesEngConfirmIgnoreInternetPopupCB(MWin *mwin, char answer, void *context);
