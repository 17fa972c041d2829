/*
 * Builds the in-game button column from one table of control records and turns its button presses
 * into commands on the game. Building the layout fills the member pointers from the table;
 * StartingCB then picks the collection to show and refreshes Undo and Redo. A press reaches
 * ButtonsCallback, which finds its handler by comparing the button with those pointers. Apart from
 * Exit, the button handlers start with LeaveForAction, which closes the column before the command
 * runs, or refuses while a tutorial message holds the input.
 */
#include "screens/main/InGame.h"
#include "mwin/MWinScreenDescriptor.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngMisc.h"
#include "engine/graphics/EngDevice.h"
#include "mwin/MWin.h"
#include "mwin/MWinCollection.h"
#include "mwin/MWinScreens.h"
#include "records/GameIds.h"
#include "records/UserOptions.h"
#include "rules/GenClass.h"
#include "screens/main/Help.h"
#include "screens/main/InGameLayout.h"
#include "screens/main/Pause.h"
#include "screens/main/InGameHost.h"
#include "screens/options/OptionsHost.h"
#include "screens/players/PlayersHost.h"
#include "screens/players/UserClass.h"

namespace
{
using Def = _KivControlDef<InGameCollectionController>;
using C = InGameCollectionController;

// The column: its background and ten buttons at a pitch of 28.22 units.
const Def kInGameControls[] = {
    {&C::m_Frame1, "Frame1", MWIN_BUTTON_PUSH, "Back3", "", nullptr, 574, 0, 66, 292, 0.75f, 0.9f, MWIN_ALIGN_CENTRE},
    {&C::m_Undo, "Undo", MWIN_BUTTON_PUSH, "Main", "Undo", "InGame_Undo", 579, 6, 56, 26, 0.75f, 0.9f,
     MWIN_ALIGN_CENTRE},
    {&C::m_Redo, "Redo", MWIN_BUTTON_PUSH, "Main", "Redo", "InGame_Redo", 579, 34.22f, 56, 26, 0.75f, 0.9f,
     MWIN_ALIGN_CENTRE},
    {&C::m_Pause, "Pause", MWIN_BUTTON_PUSH, "Main", "Pause", "Misc_MediaPause", 579, 62.44f, 56, 26, 0.75f, 0.9f,
     MWIN_ALIGN_CENTRE},
    {&C::m_Autoplay, "Autoplay", MWIN_BUTTON_PUSH, "Main", "Autoplay", "InGame_Autoplay", 579, 90.67f, 56, 26,
     0.75f, 0.9f, MWIN_ALIGN_CENTRE},
    {&C::m_New, "New", MWIN_BUTTON_PUSH, "Main", "New", "InGame_New", 579, 118.89f, 56, 26, 0.75f, 0.9f,
     MWIN_ALIGN_CENTRE},
    {&C::m_Rules, "Rules", MWIN_BUTTON_PUSH, "Main", "Rules", "InGame_Rules", 579, 147.11f, 56, 26, 0.75f, 0.9f,
     MWIN_ALIGN_CENTRE},
    {&C::m_Scores, "Scores", MWIN_BUTTON_PUSH, "Main", "Scores", "Scores_GameText", 579, 175.33f, 56, 26, 0.75f,
     0.9f, MWIN_ALIGN_CENTRE},
    {&C::m_Options, "Options", MWIN_BUTTON_PUSH, "Main", "Options", "InGame_Options", 579, 203.56f, 56, 26, 0.75f,
     0.9f, MWIN_ALIGN_CENTRE},
    {&C::m_Main, "Main", MWIN_BUTTON_PUSH, "Main", "Main", "InGame_Main", 579, 231.78f, 56, 26, 0.75f, 0.9f,
     MWIN_ALIGN_CENTRE},
    {&C::m_Exit, "Exit", MWIN_BUTTON_PUSH, "Main", "Exit", "InGame_Exit", 579, 260, 56, 26, 0.75f, 0.9f,
     MWIN_ALIGN_CENTRE},
};

// This "Main" goes to SetFont as a font id; the "Main" in the table rows is a texture button, and
// one row also uses it as its control id. The text is white at 0.7 alpha.
const _KivControlStyle kInGameStyle = {"Main", {1, 1, 1, 0.7f}};
} // namespace

// --- Layout ---

InGameCollectionController::InGameCollectionController(MWinScreens *screens)
    : MWinFullScreenController("InGame")
{
    m_screens = screens;
    m_mwin = nullptr;
    // Inside a constructor the virtual call stays in this class, so an override in InGameCC would
    // not run here.
    ClearButtonPointers();
    // KivSetScreensVar treats a null manager as fatal, so a controller made without one skips it.
    if (screens)
        KivSetScreensVar(this, screens, ENG_FUNC);
}

void InGameCollectionController::ClearButtonPointers()
{
    // The loop follows the table, so a control added as a new row is cleared here without further
    // code.
    MWinFullScreenController::ClearButtonPointers();
    for (const Def &d : kInGameControls)
        this->*d.slot = nullptr;
}

bool InGameCollectionController::BuildCollectionLayout(MWinCollection *collection, int layout)
{
    // The column keeps its virtual size whatever the window's size.
    collection->SetScaled(0);
    return MWinFullScreenController::BuildCollectionLayout(collection, layout);
}

bool InGameCollectionController::AddMainWinWindowButtonsToWindowNormal(MWinWindow *window)
{
    return KivAddControls(this, window, kInGameControls, kInGameStyle, ENG_FUNC);
}

// --- Behaviour ---

InGameCC::InGameCC(MWinScreens *screens) : InGameCollectionController(screens) {}

void InGameCC::StartingCB(void *)
{
    // Prefers the collection that really holds the Main button and falls back to the controller's
    // own when that button or its window is missing.
    m_bar_collection = m_Main && m_Main->GetWindow() ? m_Main->GetWindow()->GetCollection() : m_collection;
    if (m_bar_collection)
        m_bar_collection->SetAreaFromFirstWindow();
    // Runs once the buttons exist, so the column opens with Undo and Redo matching the game. If
    // cards are moving, the call changes nothing and a later refresh has to do it.
    UpdateUndoRedoButtons();
    if (m_game)
        m_game.Get<InGameHost>()->ShowMenuButton(1);
}

void InGameCC::UpdateUndoRedoButtons()
{
    if (!m_game || m_game.Get<InGameHost>()->IsAnimOn())
        return;
    GenClass *gen = m_game.Get<OptionsHost>()->GetGenClass();
    if (!gen)
        return;
    // CanUndo reports through this whether the step is marked. Refused and marked, with undoLevel
    // 1 and showUndoMessage 1, Undo is enabled; with undoLevel 2, or without a user, it is
    // disabled.
    char marked = 0;
    bool undo = gen->CanUndo(&marked);
    if (!undo && marked)
    {
        // A step refused only for its mark stays pressable while the undo message is on, so
        // that pressing it explains why.
        UserClass *user = m_game.Get<PlayersHost>()->GetUserClass();
        const _UserOptions *o = user ? user->GetUserOptions() : nullptr;
        undo = o && o->undoLevel == 1 && o->showUndoMessage == 1;
    }
    // Either pointer is null while its control does not exist, so each button is checked on its
    // own.
    if (m_Undo)
    {
        if (undo)
            m_Undo->Enable();
        else
            m_Undo->Disable();
    }
    if (m_Redo)
    {
        if (gen->CanRedo())
            m_Redo->Enable();
        else
            m_Redo->Disable();
    }
}

// Only the pointer is dropped; the collection is not deleted here. GetShownCollection gives null
// until StartingCB runs again.
void InGameCC::ResetBar()
{
    m_bar_collection = nullptr;
    if (eng_current_device)
        eng_current_device->SetViewportFullScreen();
}

void InGameCC::CloseColumn()
{
    // The bar is reset first, so the viewport is whole again and no collection is remembered by
    // the time HelpDoneCB runs.
    ResetBar();
    HelpDoneCB(m_game);
}

// Does not ask whether a tutorial message holds the input, so moving the pointer away closes the
// column even then.
void InGameCC::Close()
{
    CloseColumn();
}

bool InGameCC::PointerMoved(float virtual_x)
{
    // The screen test keeps pointer moves from closing some other screen. The limit itself still
    // counts as inside: 575 keeps the column open, 574.9 closes it, although the background starts
    // at 574.
    if (!m_screens || !m_screens->IsOn() || m_screens->GetCurrentScreen() != KIV_SCREEN_IN_GAME ||
        virtual_x >= CLOSE_X)
        return false;
    Close();
    return true;
}

bool InGameCC::ButtonsCallback(MWinButton *button, _MWinButtonCallbackInfo *)
{
    // Without this test a null button would equal the pointer of a control that was never added
    // and run its action.
    if (!button)
        return false;
    // Compared before any action: every action ends the screen and its controls.
    void (InGameCC::*action)() = nullptr;
    if (button == m_Main)
        action = &InGameCC::MainCB;
    else if (button == m_Undo)
        action = &InGameCC::UndoCB;
    else if (button == m_Redo)
        action = &InGameCC::RedoCB;
    else if (button == m_Autoplay)
        action = &InGameCC::AutoplayCB;
    else if (button == m_New)
        action = &InGameCC::NewCB;
    else if (button == m_Options)
        action = &InGameCC::OptionsCB;
    else if (button == m_Rules)
        action = &InGameCC::RulesCB;
    else if (button == m_Scores)
        action = &InGameCC::ScoresCB;
    else if (button == m_Pause)
        action = &InGameCC::PauseCB;
    else if (button == m_Exit)
        action = &InGameCC::ExitCB;
    // The background Frame1 is a push button too but has no action, so a press on it ends here as
    // not handled.
    if (!action)
        return false;
    (this->*action)();
    // Also true when the action was refused by a tutorial message: the press belonged to the
    // column either way.
    return true;
}

// The result points at the member m_game, and callers go on to use m_game and m_screens, so
// closing the column must not destroy this controller.
const MWinGame *InGameCC::LeaveForAction()
{
    // While a tutorial message holds the game's input the button does nothing at all.
    if (!m_game || !m_game.Get<InGameHost>()->TutorialAllowsGameInput())
        return nullptr;
    const MWinGame *game = &m_game;
    CloseColumn();
    return game;
}

void InGameCC::MainCB()
{
    if (const MWinGame *game = LeaveForAction())
        game->Get<OptionsHost>()->MenuReturnToMainMenu(1);
}

void InGameCC::UndoCB()
{
    if (const MWinGame *game = LeaveForAction())
        game->Get<InGameHost>()->MenuUndo();
}

void InGameCC::RedoCB()
{
    if (const MWinGame *game = LeaveForAction())
        game->Get<InGameHost>()->MenuRedo();
}

void InGameCC::AutoplayCB()
{
    if (const MWinGame *game = LeaveForAction())
        game->Get<InGameHost>()->MenuChangeAutoplay();
}

void InGameCC::NewCB()
{
    if (LeaveForAction())
        DoNewGame();
}

void InGameCC::OptionsCB()
{
    if (const MWinGame *game = LeaveForAction())
        game->Get<InGameHost>()->MenuShowOptions();
}

void InGameCC::RulesCB()
{
    if (const MWinGame *game = LeaveForAction())
        game->Get<InGameHost>()->MenuShowHelp();
}

void InGameCC::ScoresCB()
{
    if (const MWinGame *game = LeaveForAction())
        game->Get<InGameHost>()->MenuShowScores();
}

void InGameCC::PauseCB()
{
    if (LeaveForAction() && m_screens)
        m_screens->StartScreen(PauseCC::SCREEN_ID, -1);
}

// Checks the game itself because it is public and can be called without LeaveForAction; it does
// not close the column.
void InGameCC::DoNewGame()
{
    if (m_game)
        m_game.Get<PlayersHost>()->MenuNewGame();
}

// Uses Close rather than LeaveForAction, so the player can quit while a tutorial message holds the
// game's input.
void InGameCC::ExitCB()
{
    Close();
    EngMiscQuitProgram();
}

// Reads the ids from the table that builds the column, so the two cannot disagree.
const char *InGameCC::ScreenControlId(int i)
{
    return MWinScreenTableControlId(kInGameControls, i);
}
