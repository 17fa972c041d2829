/*
 * Lays out the pause screen from a table of two controls and turns its input into one action.
 * Starting the screen stops the game clock and gives the Resume button the Escape key. Both
 * controls and the polled P key then end in Resume, which passes the game to HelpDoneCB.
 */
#include "screens/main/Pause.h"
#include "mwin/MWinScreenDescriptor.h"

#include "engine/core/EngDebug.h"
#include "engine/pc/EngWindow.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinScreens.h"
#include "screens/main/Help.h"
#include "screens/main/InGameLayout.h"
#include "screens/options/OptionsHost.h"

namespace
{
using Def = _KivControlDef<PauseCollectionController>;
using C = PauseCollectionController;

const Def kPauseControls[] = {
    {&C::m_Done, "Done", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "Resume", "Pause_Done", 264, 302, 112, 30, 1, 1.1f,
     MWIN_ALIGN_CENTRE},
    {&C::m_Box, "Box", MWIN_BUTTON_PUSH, "Back1", "GAME PAUSED", "Pause_Box", 167, 178, 306, 124, 1, 1.1f,
     MWIN_ALIGN_CENTRE},
};

const _KivControlStyle kPauseStyle = {"Main", {1, 1, 1, 0.7f}};
} // namespace

// --- Layout ---

PauseCollectionController::PauseCollectionController(MWinScreens *screens) : MWinFullScreenController("Pause")
{
    m_screens = screens;
    m_mwin = nullptr;
    ClearButtonPointers();
    if (screens)
        KivSetScreensVar(this, screens, ENG_FUNC);
}

void PauseCollectionController::ClearButtonPointers()
{
    MWinFullScreenController::ClearButtonPointers();
    m_Done = nullptr;
    m_Box = nullptr;
}

bool PauseCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    return KivAddControls(this, window, kPauseControls, kPauseStyle, ENG_FUNC);
}

// --- Behaviour ---

PauseCC::PauseCC(MWinScreens *screens) : PauseCollectionController(screens) {}

void PauseCC::StartingCB(void *)
{
    if (m_game)
        m_game.Get<OptionsHost>()->PauseGameTime(1);
    if (m_Done)
        m_Done->SetEscapeButtonForParentWindow();
}

void PauseCC::Resume()
{
    HelpDoneCB(m_game);
}

bool PauseCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    // The box fires as well as the Resume button, so its large area is clickable too; null or a
    // foreign button is left unhandled.
    if (!button || (button != m_Done && button != m_Box))
        return false;
    Resume();
    return true;
}

void PauseCC::TickCB()
{
    if (EngKeyStates[KEY_P] > 1)
    {
        // Without this reset, a later tick that still found the state above 1 would call Resume
        // again for the same press.
        EngKeyStates[KEY_P] = 0;
        Resume();
    }
}

const char *PauseCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kPauseControls, i);
}
