// The start-up options page: its layout table and what its controls do.

#include "screens/options/StartupPage.h"
#include "mwin/MWinScreenDescriptor.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "mwin/MWin.h"
#include "mwin/MWinChoice.h"
#include "mwin/MWinCollection.h"
#include "records/ResolutionSettings.h"
#include "records/UserOptions.h"
#include "screens/options/OptionsLayout.h"
#include "screens/options/OptionsHost.h"
#include "screens/players/PlayersHost.h"

namespace
{
using Def = _OptionsControlDef<StartupCollectionController>;
using C = StartupCollectionController;

// One row per control, shared by building, clearing and the id lookup. Labels end at x 108.6 +
// 239.4 = 348, four units before the controls at 352. The always-start choice is narrower than the
// one above it, 150 against 178, to leave room for its "?" button at 508, which ends at 529, about
// level with the upper choice's 530.
const Def kStartupControls[] = {
    {&C::m_Bg, "Bg", MWIN_BUTTON_PUSH, "Back1", "", nullptr, 101, 173, 438, 73.73f, MWIN_ALIGN_CENTRE},
    {&C::m_ShowResWinText, "ShowResWinText", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "Startup Window",
     "Startup_ShowResWinText", 108.6f, 185, 239.4f, 22, MWIN_ALIGN_RIGHT},
    {&C::m_ShowResWin, "ShowResWin", MWIN_BUTTON_CHOICE, MWIN_TEXBUT_DEFAULT, " ", nullptr, 352, 185, 178, 22,
     MWIN_ALIGN_CENTRE},
    {&C::m_AlwaysStartText, "AlwaysStartText", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "Always Start With Current Player",
     "Startup_AlwaysStartText", 108.6f, 212, 239.4f, 22, MWIN_ALIGN_RIGHT},
    {&C::m_AlwaysStart, "AlwaysStart", MWIN_BUTTON_CHOICE, MWIN_TEXBUT_DEFAULT, " ", nullptr, 352, 212, 150, 22,
     MWIN_ALIGN_CENTRE},
    {&C::m_AlwaysStartInfo, "AlwaysStartInfo", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "?", nullptr, 508, 212, 21, 22,
     MWIN_ALIGN_CENTRE},
};
const _OptionsControlStyle kStartupStyle = {"Main", {1, 1, 1, 0.7f}, 1, 1.1f};
} // namespace

// --- Layout ---

StartupCollectionController::StartupCollectionController(MWinScreens *screens) : OptionsPageLayout(screens, "Startup", ENG_FUNC)
{
}

void StartupCollectionController::ClearControlPointers()
{
    // Going through the table keeps this in step with the builder: a control added as a row is
    // cleared here too.
    for (const Def &d : kStartupControls)
        this->*d.slot = nullptr;
}

bool StartupCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    return OptionsAddControls(this, window, kStartupControls, kStartupStyle, ENG_FUNC);
}

// --- Behaviour ---

StartupCC::StartupCC(MWinScreens *screens) : StartupCollectionController(screens) {}

// Binds the two choices to two different records: always-start belongs to the player's options,
// the start-up window to the display settings. That is why only the second has a handler that
// writes the display settings file.
void StartupCC::StartingCB(void *)
{
    _UserOptions *o = m_game ? m_game.Get<PlayersHost>()->GetUserOptions() : nullptr;
    _ResolutionSettings *settings = m_game ? m_game.Get<OptionsHost>()->GetResolutionSettings() : nullptr;
    DebugExitIfFalse(o != nullptr && settings != nullptr, ENG_FUNC, "No user options");
    if (MWinChoice *always = MWinChoice::From(m_AlwaysStart))
    {
        // The position in the list is the stored value, so 0 has to read No and 1 Yes.
        always->ChoiceSetStringsLanguageToken(2, "Common_NoYesList");
        always->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&o->alwaysStart), 0);
    }
    if (MWinChoice *show = MWinChoice::From(m_ShowResWin))
    {
        // This list runs Off, On, so a stored 0 shows Off; StartupWindowCB tests for the same 0.
        show->ChoiceSetStringsLanguageToken(2, "Common_OffOnList");
        show->ChoiceRegisterCharVariable(reinterpret_cast<char *>(&settings->show_startup_dialog), 0);
    }
    OptionsControlMoveButtons(m_screens, m_Bg);
}

bool StartupCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    if (!button)
        return false;
    // May be null; the help popup is then skipped, but the press still counts as handled.
    MWin *mwin = GetMWin();
    if (button == m_AlwaysStartInfo)
    {
        if (mwin)
            mwin->PopupMessage(EngLanguagesGetText("Startup_AlwaysStartWithCurrentPlayer"),
                               EngLanguagesGetText("Startup_AlwaysStartWithCurrentPlayerMessage"));
    }
    else if (button == m_ShowResWin)
        StartupWindowCB();
    else if (button == m_AlwaysStart)
    {
    }
    else if (m_MainWin && button == m_MainWin->GetHideButton())
        m_game.Get<PlayersHost>()->LeaveScreen();
    else
        return false;
    // The always-start choice also ends here with nothing done, since its binding already keeps
    // the value in the player's options.
    return true;
}

void StartupCC::StartupWindowCB()
{
    _ResolutionSettings *settings = m_game.Get<OptionsHost>()->GetResolutionSettings();
    // The setting is read back from the record the choice is bound to, so this sees the new value.
    // Only switching the window off brings up the message.
    if (settings && settings->show_startup_dialog == 0)
    {
        if (MWin *mwin = GetMWin())
            mwin->PopupMessage(EngLanguagesGetText("Startup_StartupWindowPC"));
    }
    // Outside the test, so that both switching on and switching off reach the file; the binding by
    // itself changes just the record in memory.
    m_game.Get<OptionsHost>()->WriteDisplaySettingsFile();
}

const char *StartupCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kStartupControls, i);
}
