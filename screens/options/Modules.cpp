// The settings module's services: set-up, the picture-file hook, the table scale and the
// internet-access gate.

#include "screens/options/Modules.h"

#include <cstring>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngPicture.h"
#include "engine/pc/EngWindow.h"
#include "screens/options/OptionsHost.h"
#include "records/ResolutionSettings.h"
#include "mwin/MWin.h"

namespace
{
// Shared state for the calls below, which the set-up and hook functions fill and the picture
// loader's hook reads later. Having static storage, the record starts zeroed, so
// ModulesEngGetSetup gives a valid record of zeros before any set-up.
_ModulesSetup modules_setup;
// Replaced by each ModulesEngSetup call, even with null; while it is null the hook reports an
// error and answers false for every name.
ModulesItemFilenameCB modules_item_filename_cb = nullptr;
ModulesPictureFilenameCB modules_program_picture_cb = nullptr;
// Set when the player chose to ignore the internet warning; lasts for this run only.
char modules_ignore_internet_warning = false;

// Only this value opens the gate. Any other value in internet_test counts as not passed, so the
// gate does not need to know the other values.
#define MODULES_INTERNET_TEST_PASSED 1
#define MODULES_INTERNET_TEST_NOT_DONE 255

struct ModulesPictureName
{
    const char *file;
    _ModulesItem item;
};

// The names are matched exactly, case included. The title items have no row here, so the hook does
// not ask the item callback for them.
const ModulesPictureName modules_picture_names[] = {
    {"QuillfenRing.png", MODULES_ITEM_RING},         {"QfText.png", MODULES_ITEM_TEXT},
    {"TexEffects1.png", MODULES_ITEM_TEXT_EFFECTS}, {"Misc.png", MODULES_ITEM_MISC},
    {"MenuBg.jpg", MODULES_ITEM_MENU_BACKGROUND},
};

// The reference aspect (width / height) of each phone and tablet layout, below which its table
// is scaled down.
float ModulesGetLayoutReferenceAspect(_EngLayout layout)
{
    switch (layout)
    {
    case ENG_LAYOUT_PHONE_PORTRAIT:
        return 0.73f;
    case ENG_LAYOUT_PHONE_LANDSCAPE:
        return 1.61f;
    case ENG_LAYOUT_TABLET_PORTRAIT:
        return 0.8f;
    case ENG_LAYOUT_TABLET_LANDSCAPE:
        return 1.44f;
    // Zero means that the layout has no reference; callers must test for it before dividing.
    default:
        return 0;
    }
}

_ResolutionSettings *ModulesGetSettings(OptionsHost *game)
{
    return game ? game->GetResolutionSettings() : nullptr;
}

// The next start's dialog runs the internet test.
void ModulesAskForInternetTestAtNextStart(_ResolutionSettings *settings)
{
    // Overwrites an earlier result too, so the gate stays shut until a 1 is stored again.
    settings->internet_test = MODULES_INTERNET_TEST_NOT_DONE;
    settings->show_startup_dialog = 1;
}

// The gate's explanation: an OK/Cancel popup whose second button reads "Ignore", answered by
// ModulesEngInternetAccessPopupCB.
void ModulesShowInternetAccessPopup(MWin *mwin, OptionsHost *game)
{
    // Set before the popup is opened, because PopupOkCancel takes no button texts of its own.
    mwin->PopupSetYesNoTexts(nullptr, EngLanguagesGetStringOrDefault("Scores_Ignore", "Ignore"));
    // The game pointer comes back as the callback's context. A popup that fails loses nothing:
    // ModulesEngCheckInternetAccess has already marked the settings for the next start.
    if (!mwin->PopupOkCancel(EngLanguagesGetStringOrDefault("Scores_InternetAccess", "INTERNET ACCESS"),
                             EngLanguagesGetStringOrDefault("Scores_InternetAccessMessage",
                                                            "Before you can access the internet,\n"
                                                            "an internet test must be performed.\n\n"
                                                            "This will be performed the next time\n"
                                                            "you run the program."),
                             ModulesEngInternetAccessPopupCB, game))
        DebugNote("The internet-access popup could not be shown.");
}

// The confirmation after "Ignore": a Yes/No popup answered by
// ModulesEngConfirmIgnoreInternetPopupCB.
void ModulesShowConfirmIgnorePopup(MWin *mwin, OptionsHost *game)
{
    if (!mwin)
        return;
    // If this popup fails, the ignore flag stays false and the gate stays shut.
    if (!mwin->PopupYesNo(nullptr,
                          EngLanguagesGetStringOrDefault("Scores_ConfirmIgnoreMsg",
                                                         "Are you sure you wish to ignore this warning?\n\n"
                                                         "Your system may hang if your firewall shows a window\n"
                                                         "while the game is in fullscreen mode."),
                          ModulesEngConfirmIgnoreInternetPopupCB, game))
        DebugNote("The confirmation popup could not be shown.");
}
} // namespace

// --- Set-up ---

char ModulesEngSetup(const _ModulesSetup *setup, ModulesItemFilenameCB item_filename_cb)
{
    if (setup)
        modules_setup = *setup;
    modules_item_filename_cb = item_filename_cb;
    return true;
}

const _ModulesSetup *ModulesEngGetSetup()
{
    // Points at the module's own copy, so a later set-up changes the contents behind a pointer
    // already handed out.
    return &modules_setup;
}

// --- Picture-file hook ---

void ModulesEngSetPictureTextureFileOverwriteCB(ModulesPictureFilenameCB program_cb)
{
    if (program_cb)
        modules_program_picture_cb = program_cb;
    // The loader gets the module's hook and not the program's callback, so the module's names are
    // tried first. ModulesEngSetup must have supplied the item callback before a picture is looked
    // up; until then even names that the program knows are refused.
    EngPictureSetFilenameCallback(ModulesEngPictureTextureFileOverwriteCB);
}

// Looks the name up in the table, then falls back to the program. For example, "Misc.png" matches
// the fourth row, so the item callback is asked for MODULES_ITEM_MISC (13) and its answer is
// copied to out. The folder plays no part in the table match and is only passed on to the program.
char ModulesEngPictureTextureFileOverwriteCB(const char *folder, const char *file, char *out, int out_size)
{
    if (!modules_item_filename_cb)
    {
        DebugError(ENG_FUNC, "CBs not setup");
        return false;
    }
    // strcmp and the %s below need a real string, so null must be replaced first.
    if (!file)
        file = "";
    for (const ModulesPictureName &name : modules_picture_names)
    {
        if (strcmp(file, name.file) == 0)
        {
            // Without a usable buffer nothing is copied, but the answer is still true because the
            // name is known.
            if (out && out_size > 0)
                EngSafeStrcpy(out, modules_item_filename_cb(name.item), (unsigned)out_size);
            return true;
        }
    }
    if (modules_program_picture_cb && modules_program_picture_cb(folder, file, out, out_size))
        return true;
    DebugError(ENG_FUNC, "Unexpected file <%s>", file);
    return false;
}

// --- Table scale ---

float Modules_GetTableAspectRatioAdjustAmount(_EngLayout layout)
{
    float reference = ModulesGetLayoutReferenceAspect(layout);
    if (reference <= 0)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return 1;
    }
    // The plain ratio, not limited to 1: a window aspect of 1.932 in the phone landscape layout
    // gives 1.932 / 1.61 = 1.2. Modules_GetTableAspectRatioScales is where enlarging is ruled out.
    return eng_window_aspect / reference;
}

void Modules_GetTableAspectRatioScales(float *sx, float *sy, _EngLayout layout)
{
    float scale = 1;
    float reference = ModulesGetLayoutReferenceAspect(layout);
    // Shrinks only when the window is narrower than the reference. In the tablet landscape layout
    // (1.44) an aspect of 1.2 gives about 0.83, while 1.6 leaves the scale at 1. Testing the
    // reference first keeps a layout without one from being reported as an error.
    if (reference > 0 && eng_window_aspect < reference)
        scale = Modules_GetTableAspectRatioAdjustAmount(layout);
    if (sx)
        *sx = scale;
    if (sy)
        *sy = scale;
}

float Modules_GetTableAspectRatioScale(_EngLayout layout)
{
    float sy = 1;
    Modules_GetTableAspectRatioScales(nullptr, &sy, layout);
    return sy;
}

// --- Internet-access gate ---

char ModulesEngCheckInternetAccess(OptionsHost *game, MWin *mwin, char ask)
{
    // The ignore flag is tested before the settings are needed, so it opens the gate even without
    // a game.
    _ResolutionSettings *settings = ModulesGetSettings(game);
    if (modules_ignore_internet_warning || (settings && settings->internet_test == MODULES_INTERNET_TEST_PASSED))
        return true;
    // Without the game there are no settings to mark; the answer is no all the same.
    if (!settings)
        return false;
    // Set before the test of ask, so a silent check also brings up the dialog at the next start,
    // though it leaves internet_test as it was.
    settings->show_startup_dialog = 1;
    if (!ask || !mwin)
        return false;
    settings->internet_test = MODULES_INTERNET_TEST_NOT_DONE;
    ModulesShowInternetAccessPopup(mwin, game);
    // False even with the popup shown: the answer goes to the callback, and only a later check
    // sees the ignore flag.
    return false;
}

void ModulesEngInternetAccessPopupCB(MWin *mwin, char answer, void *context)
{
    // The context must be exactly the OptionsHost pointer given to the popup, since the cast from
    // void * checks nothing.
    OptionsHost *game = static_cast<OptionsHost *>(context);
    _ResolutionSettings *settings = ModulesGetSettings(game);
    if (!settings)
        return;
    // The second button ("Ignore") sits in the cancel slot; ignoring needs a confirmation.
    if (answer == 0)
    {
        ModulesShowConfirmIgnorePopup(mwin, game);
        return;
    }
    ModulesAskForInternetTestAtNextStart(settings);
}

void ModulesEngConfirmIgnoreInternetPopupCB(MWin *mwin, char answer, void *context)
{
    // Only 1 sets the flag; any other answer asks for the test. After a yes the settings keep the
    // marks made by the check, so the next start still shows its dialog.
    if (answer == 1)
    {
        modules_ignore_internet_warning = true;
        return;
    }
    _ResolutionSettings *settings = ModulesGetSettings(static_cast<OptionsHost *>(context));
    if (settings)
        ModulesAskForInternetTestAtNextStart(settings);
}
