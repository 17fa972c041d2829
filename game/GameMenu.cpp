// The in-game menu and the keyboard shortcuts (see GameMenu.h).

#include "game/GameMenu.h"

#include <cstring>
#include <string>

#include "cards/Cards.h"
#include "cards/DeckOptions.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFrameChanges.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/pc/EngWindow.h"
#include "game/Anim.h"
#include "game/GameSaveFailures.h"
#include "mwin/MWin.h"
#include "records/GameIds.h"
#include "records/UserOptions.h"
#include "rules/GenClass.h"
#include "game/PlayingHost.h"

namespace
{
// The nine boards that come with the game come first in the boards list.
const int gamemenu_num_builtin_boards = 9;
// Includes the terminating zero, so a longer autoplay level name is cut to 127 characters.
const int gamemenu_message_size = 128;

// A new press of the key that has not been handled yet; taking it clears it.
bool TakeKey(int key)
{
    // An entry of 0 is a key that is up, and a value above 1 is a fresh press. A value of 1 counts
    // as down for KeyDown but is not a new press, so holding a key does not repeat its command.
    if (EngKeyStates[key] <= 1)
        return false;
    EngKeyStates[key] = 0;
    return true;
}

// Leaves the entry as it is, which suits Ctrl and Shift: they must still read as down when the
// next key is pressed.
bool KeyDown(int key)
{
    return EngKeyStates[key] != 0;
}

// The digit keys 1..9 and 0 as 0..9; -1 when none was pressed.
int TakeDigitKey()
{
    // The order follows the keyboard row: i = 0 tests '1', i = 8 tests '9' and i = 9 tests '0'. If
    // several digits were pressed, the first in this order is taken and the others stay pending.
    for (int i = 0; i < 10; i++)
        if (TakeKey(i < 9 ? '1' + i : '0'))
            return i;
    return -1;
}
} // namespace

// Decides by the reason for leaving whether the game on the table is to be saved. ReturnToMainMenu
// may still overrule a true result, for a recorded game or when the player chose to leave without
// saving.
bool GameMenuReturnSavesGame(int type)
{
    switch (type)
    {
    case GAMEMENU_RMM_INGAME_MAIN:
    case GAMEMENU_RMM_LAYOUT_CHANGED:
    case GAMEMENU_RMM_HELP:
    case GAMEMENU_RMM_ESCAPE:
        return true;
    case GAMEMENU_RMM_GAME_OVER:
    case GAMEMENU_RMM_TUTORIAL:
    case GAMEMENU_RMM_PLAYBACK_END:
    case GAMEMENU_RMM_CARDS_MISSING:
        return false;
    // Reachable because Game::MenuReturnToMainMenu casts a plain int to the enum. An unknown
    // reason is logged and the game is not saved.
    default:
        DebugError(ENG_FUNC, "Unknown return type %d.", type);
        return false;
    }
}

GameMenu::GameMenu(PlayingHost *game, GenServices *services)
    : m_game(game), m_services(services), m_mwin(nullptr)
{
    DebugExitIfFalse(game != nullptr && services != nullptr, ENG_FUNC, "No game_p.");
    // The window is fetched once and kept, so it must exist before the menu is created and outlive
    // it. Methods such as IsScreenShown use m_mwin without a test of their own.
    m_mwin = services ? services->GetMWin() : nullptr;
    DebugExitIfFalse(m_mwin != nullptr, ENG_FUNC, "No mwin_p.");
}

bool GameMenu::IsCelebrationOn()
{
    GenAnimGameOver *celebration = m_services->GetAnimGameOver();
    return celebration && celebration->IsOn();
}

bool GameMenu::IsScreenShown()
{
    return m_mwin->IsOn();
}

bool GameMenu::IsPopupShown()
{
    return m_mwin->IsPopupOn();
}

GenScreens *GameMenu::Screens()
{
    return m_mwin->GetScreens();
}

// Shared first step of the Show methods for help, scores, options, pause, boards and the two
// editors. The 1 is the cardsFaceDown argument of PauseGameTime.
void GameMenu::PauseForScreen()
{
    m_game->ResetGameOverState(0);
    m_game->PauseGameTime(1);
}

void GameMenu::GotoScreen(unsigned id)
{
    // A window that is already on is shut down first, so the screen starts afresh. Callers that
    // want to move between open screens use the GotoScreen of GenScreens instead.
    if (IsScreenShown())
        m_mwin->Shutdown();
    if (GenScreens *screens = Screens())
        screens->StartScreen(id, -1);
}

void GameMenu::ShowInGameMenu()
{
    // Refused rather than replaced: GotoScreen would shut down the screen that is already up.
    if (IsScreenShown())
    {
        DebugError(ENG_FUNC, "Mwin already on");
        return;
    }
    GotoScreen(KIV_SCREEN_IN_GAME);
}

// Takes the game down in a fixed order: screens, playback, tutorials, save, celebration, and last
// the change of state and the main screen. False means that the save failed and the question is on
// show; the state is then unchanged, and AfterFailedSaveCB calls this method again with the
// answer.
bool GameMenu::ReturnToMainMenu(_GameMenuRmmType type)
{
    bool save = GameMenuReturnSavesGame(type);
    if (eng_main_window)
        eng_main_window->ShowCursor(); // does nothing while the picture cursor is drawn
    m_game->RestoreCursorSpeed();
    if (IsScreenShown())
    {
        GenScreens *screens = Screens();
        if (screens && screens->GetCurrentScreenID() > 0)
            m_game->EndScreens();
        else
            m_mwin->Shutdown();
    }
    // Read before StopPlayback, because the value is still needed afterwards: to suppress the
    // save, to end the video playback and to choose the screen to open.
    const int playback_from = m_game->GetPlaybackStartedFrom();
    if (playback_from)
        save = false; // a recorded game is never saved as the player's game
    m_game->StopPlayback();
    m_game->StopTutorials();
    m_game->UpdateGameClockText(1);
    // Set by AfterFailedSaveCB when the player gave up on saving; without this test the second
    // pass would try the save again and ask again.
    if (save && m_leave_unsaved)
        DebugNote("Game left without saving.");
    else if (save)
        if (GenClass *gen = m_services->GetGenClass())
        {
            // Clears any older write error, so the text shown after a failure belongs to this
            // save.
            EngFileClearLastWriteError();
            // The question is asked only after a failed save. If it cannot be shown, the method
            // carries on and leaves the game, so the player is not stuck at the table.
            if (!gen->SaveCurrentGame() && AskAfterFailedSave(type))
                return false;
        }
    // The permission to leave unsaved holds for one return only; the next game left is saved again
    // as usual.
    m_leave_unsaved = false;
    if (GenAnimGameOver *celebration = m_services->GetAnimGameOver())
        celebration->Stop();
    m_game->SetGameState(GAME_STATE_MAIN_MENU);
    if (playback_from)
        m_game->EndVideoPlayback();
    if (GenScreens *screens = Screens())
        screens->StartScreen(KIV_SCREEN_MAIN, -1);
    m_game->SetupClearColour(0);
    // A playback that was started from 1 leads back to the videos screen; for other values the
    // main screen stays.
    if (playback_from == 1)
        if (GenScreens *screens = Screens())
            screens->GotoScreen(KIV_SCREEN_VIDEOS, nullptr);
    return true;
}

// The game stays on the table and the player is asked: try again, or leave without saving. False
// when the question cannot be shown (the game is then left, the failure logged).
bool GameMenu::AskAfterFailedSave(int type)
{
    MWin *mwin = m_game->GetMWin();
    if (!mwin)
        return false;
    DebugError(ENG_FUNC, "The game in progress could not be saved: %s", EngFileLastWriteErrorText());
    // The callback receives only the menu pointer, so the reason for leaving is kept in a member
    // until the answer comes.
    m_leave_type = type;
    return GameSaveFailuresAsk(mwin, EngFileFailedSaveText("the game in progress"),
                               "Try again, or leave the game without saving it?", "Leave Without Saving",
                               &GameMenu::AfterFailedSaveCB, this);
}

void GameMenu::AfterFailedSaveCB(MWin *, char result, void *context)
{
    GameMenu *menu = static_cast<GameMenu *>(context);
    // OK means "try again", so the flag stays false and the next pass saves once more; if that
    // fails too, the question returns. Any other answer leaves without saving.
    menu->m_leave_unsaved = result != MWIN_POPUP_RESULT_OK;
    menu->ReturnToMainMenu(static_cast<_GameMenuRmmType>(menu->m_leave_type));
}

void GameMenu::NewGame()
{
    // Remembered now, because EndScreens can change what IsScreenShown answers by the end of the
    // method.
    const bool screen_was_shown = IsScreenShown();
    if (screen_was_shown)
        m_game->EndScreens();
    // The game left is counted now, and its statistics and scores reach the disk right after
    // the new deal's first frame, instead of the player waiting for their writes to the disk.
    EngAfterFrameHold();
    // Must come before StartNewGame, while the game being left is still the current one. The
    // arguments are won 0 and lost 1.
    if (GenStats *stats = m_services->GetStats())
        stats->AddCurrentGame(0, 1, 0);
    if (GenAnimGameOver *celebration = m_services->GetAnimGameOver())
        celebration->Stop();
    m_game->ResetGameOverState(1);
    m_game->StopTutorials();
    if (GenClass *gen = m_services->GetGenClass())
        gen->StartNewGame(1);
    m_game->SetGameState(GAME_STATE_PLAYING);
    m_game->ResetGameTime();
    m_game->ResetCurrentScore();
    // The tutorials were stopped before the deal and are restarted only now, when the new game,
    // the clock and the score are in place.
    m_game->RestartTutorialsIfOn();
    if (Anim *anim = dynamic_cast<Anim *>(m_services->GetAnim()))
        anim->StartDelay();
    if (screen_was_shown)
        m_game->ShowMenuButton(false);
}

void GameMenu::Undo()
{
    GenClass *gen = m_services->GetGenClass();
    // Undo is ignored once the game is over or while a selection is active; Redo keeps the same
    // rule.
    if (!gen || gen->IsGameOver() || gen->IsSelectionActive())
        return;
    char marked = 0;
    if (gen->CanUndo(&marked))
    {
        gen->Undo();
        return;
    }
    // A refused step marked as a cheat step: tell the player why, when the options ask for it.
    _UserOptions *options = m_services->GetUserOptions();
    if (marked && options && options->undoLevel == 1 && options->showUndoMessage && !IsScreenShown() &&
        m_services->GetGameState() == GAME_STATE_PLAYING)
    {
        // The flag goes first because the popup screen reads the request when it starts.
        m_game->FlagUndoCheatPopup();
        GotoScreen(KIV_SCREEN_POPUP);
        return;
    }
    gen->Undo();
}

void GameMenu::Redo()
{
    GenClass *gen = m_services->GetGenClass();
    if (!gen || gen->IsGameOver() || gen->IsSelectionActive())
        return;
    gen->Redo();
}

void GameMenu::SelectCamera(int n)
{
    // SetView below is not given n, so the choice travels through the options and has to be stored
    // first.
    if (_UserOptions *options = m_services->GetUserOptions())
        options->cameraView = n;
    if (GenCameras *cameras = m_services->GetCameras())
        cameras->SetView(-1);
    m_game->UpdateCameraLightsAndBoard();
    DebugNote("Camera view %d chosen.", n);
}

void GameMenu::ShowHelp()
{
    if (IsCelebrationOn())
        return;
    PauseForScreen();
    // With a screen already open the help is reached from within the running screens; from the
    // table the window has to be started, which GotoScreen does. ShowScores works the same way.
    if (IsScreenShown())
    {
        if (GenScreens *screens = Screens())
            screens->GotoScreen(KIV_SCREEN_HELP, nullptr);
    }
    else
        GotoScreen(KIV_SCREEN_HELP);
}

void GameMenu::ShowScores()
{
    if (IsCelebrationOn())
        return;
    PauseForScreen();
    if (IsScreenShown())
    {
        if (GenScreens *screens = Screens())
            screens->GotoScreen(KIV_SCREEN_SCORES, nullptr);
    }
    else
        GotoScreen(KIV_SCREEN_SCORES);
}

void GameMenu::ShowOptions()
{
    PauseForScreen();
    // The target differs with the starting point: the general page from an open screen, the
    // options screen from the table.
    if (IsScreenShown())
    {
        if (GenScreens *screens = Screens())
            screens->GotoScreen(KIV_SCREEN_GENERAL, nullptr);
    }
    else
        GotoScreen(KIV_SCREEN_OPTIONS);
}

void GameMenu::ShowPause()
{
    PauseForScreen();
    // With a screen already up the clock is still paused, but that screen is left in place.
    if (!IsScreenShown())
        GotoScreen(KIV_SCREEN_PAUSE);
}

void GameMenu::ShowBoards()
{
    PauseForScreen();
    if (!IsScreenShown())
        GotoScreen(KIV_SCREEN_SETS);
}

void GameMenu::SelectBoard(int n)
{
    m_game->ResetGameOverState(0);
    _UserOptions *options = m_services->GetUserOptions();
    // Valid numbers are 0 to GetNumBoards() - 1. Ctrl+1 asks for board 0 and Ctrl+0 for board 9,
    // which is the first after the nine built-in ones and is refused if the player has none.
    if (!options || n < 0 || n >= m_game->GetNumBoards())
        return;
    // Stored before ApplySelectedBoard, which is given no number.
    options->boardOptions[0] = (EngUInt8)n;
    m_game->ApplySelectedBoard();
    DebugNote("Board %d chosen.", n);
}

void GameMenu::ShowDeckDesigner()
{
    if (IsScreenShown() || IsPopupShown() || m_services->GetGameState() != GAME_STATE_PLAYING)
        return;
    Cards *cards = m_services->GetCards();
    _DeckOptionsOld *deck_options = DecksGetPlayerDeckOptions(m_services);
    if (!cards || !deck_options)
        return;
    const int deck = DecksGetCurrentDeckNum(deck_options);
    // The two counts bound the player's own decks. If they were 6 and 8, decks 6 and 7 could be
    // designed and 0 to 5 could not.
    if (deck < DecksGetNumDecks(cards, 1) || deck >= DecksGetNumDecks(cards, 0))
        return; // only the player's own decks can be designed
    PauseForScreen();
    GotoScreen(KIV_SCREEN_DECK_GEN);
}

void GameMenu::ShowBoardEditor()
{
    if (IsScreenShown() || IsPopupShown() || m_services->GetGameState() != GAME_STATE_PLAYING)
        return;
    _UserOptions *options = m_services->GetUserOptions();
    if (!options)
        return;
    const int board = options->boardOptions[0];
    // With 11 boards in the list, only numbers 9 and 10 pass.
    if (board < gamemenu_num_builtin_boards || board >= m_game->GetNumBoards())
        return; // only the player's own boards can be edited
    PauseForScreen();
    GotoScreen(KIV_SCREEN_SETS_EDIT);
}

void GameMenu::ChangeAutoplayCB()
{
    if (IsCelebrationOn() || IsPopupShown() || m_services->GetGameState() != GAME_STATE_PLAYING)
        return;
    char message[gamemenu_message_size];
    // MoveToNextAutoplayLevel leaves the buffer alone when there are no game options, so it has to
    // be empty beforehand for the test below.
    message[0] = 0;
    m_game->MoveToNextAutoplayLevel(message, sizeof(message));
    if (!message[0])
        return;
    // The window is started just for the message when none is on, and only then shut down again; a
    // screen that was already open must stay.
    const bool started = !IsScreenShown();
    if (started)
        m_mwin->Startup();
    m_mwin->PopupMessageForTime(nullptr, message, 1.0f, 0);
    if (started)
        m_mwin->Shutdown();
}

void GameMenu::SwapMouseButtons()
{
    if (IsCelebrationOn() || IsScreenShown() || IsPopupShown() ||
        m_services->GetGameState() != GAME_STATE_PLAYING)
        return;
    _UserOptions *options = m_services->GetUserOptions();
    if (!options)
        return;
    options->swapMouseButtons = options->swapMouseButtons ? 0 : 1;
    m_mwin->Startup();
    // The text is chosen after the flip, so it names the new setting.
    m_mwin->PopupMessageForTime(
        nullptr, EngLanguagesGetText(options->swapMouseButtons ? "Game_MouseButtonsSwapped" : "Game_MouseButtonsNormal"),
        1.0f, 0);
    m_mwin->Shutdown();
}

void GameMenu::ClickStockByKey()
{
    if (GenClass *gen = m_services->GetGenClass())
        gen->DealFromStockByKey();
}

void GameMenu::MoveCardUnderPointerByKey()
{
    if (GenClass *gen = m_services->GetGenClass())
        gen->SendToFoundationByKey();
}

void GameMenu::TickKeys()
{
    GenAnimPlayer *player = m_services->GetAnimPlayer();
    if (player && player->IsPlaying())
    {
        // During playback Escape is the only key acted on, and its return type never saves.
        if (TakeKey(GAMEMENU_VK_ESCAPE))
            ReturnToMainMenu(GAMEMENU_RMM_PLAYBACK_END);
        return;
    }
    // An open screen handles its own keys. The celebration is the exception: the shortcuts go on
    // working then, and methods such as ShowHelp refuse by themselves.
    if (IsScreenShown() && !IsCelebrationOn())
        return;
    GenTutorials *tutorials = m_services->GetTutorials();
    if (tutorials && !tutorials->AllowsGameInput())
        return;

    const bool ctrl = KeyDown(GAMEMENU_VK_CONTROL), shift = KeyDown(GAMEMENU_VK_SHIFT);
    if (ctrl && !shift)
    {
        if (TakeKey('N'))
            NewGame();
        else if (TakeKey('Z'))
            Undo();
        else if (TakeKey('Y'))
            Redo();
        else if (int n = TakeDigitKey(); n >= 0)
            SelectBoard(n);
        // Returns even when nothing matched, so that Ctrl+S, for example, does not fall through to
        // the plain S command.
        return;
    }
    // Ctrl and Shift held together also end up here, because the branch above requires Shift to be
    // up.
    if (shift)
    {
        if (TakeKey('D'))
            ShowDeckDesigner();
        else if (TakeKey('B'))
            ShowBoardEditor();
        return;
    }
    // At most one command runs per call. A second key pressed at the same time is not taken and
    // keeps its entry for a later call.
    if (TakeKey(GAMEMENU_VK_F1))
        ShowHelp();
    else if (int n = TakeDigitKey(); n >= 0)
        SelectCamera(n);
    else if (TakeKey('O'))
        ShowOptions();
    else if (TakeKey('P'))
        ShowPause();
    else if (TakeKey('A'))
        ChangeAutoplayCB();
    else if (TakeKey('S'))
        ShowScores();
    else if (TakeKey('W'))
        SwapMouseButtons();
    else if (TakeKey(GAMEMENU_VK_TAB))
        ClickStockByKey();
    else if (TakeKey('F'))
        MoveCardUnderPointerByKey();
    else if (TakeKey(GAMEMENU_VK_ESCAPE))
        ReturnToMainMenu(GAMEMENU_RMM_ESCAPE);
}
