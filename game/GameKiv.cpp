// Game: the services the screens ask of the game (KivGame), each carried out by the component
// that owns it. The components not part of this build (tutorials, recorded games, option pages,
// the other-games screen) answer as absent ones and note that once in the log.

#include <cstdio>
#include <cstring>

#include "cards/Cards.h"
#include "cards/LoadCards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngSecuritySettings.h"
#include "engine/core/EngString.h"
#include "engine/core/EngWinMain.h"
#include "engine/graphics/EngDevice.h"
#include "engine/pc/EngWindow.h"
#include "game/Anim.h"
#include "game/Cameras.h"
#include "game/FoundationEffects.h"
#include "game/Game.h"
#include "game/GameMenu.h"
#include "game/celebration/AnimGameOver.h"
#include "game/GameServices.h"
#include "game/AnimPlayer.h"
#include "game/Sound.h"
#include "game/TutPlay.h"
#include "game/Tutorials.h"
#include "game/GameTime.h"
#include "game/Misc.h"
#include "game/Program.h"
#include "game/Splash.h"
#include "mwin/MWin.h"
#include "records/ResolutionSettings.h"
#include "records/UserInfo.h"
#include "records/UserOptions.h"
#include "rules/GenClass.h"
#include "screens/main/GameOver.h"
#include "screens/extras/PlatformIcons.h"
#include "screens/extras/About.h"
#include "screens/extras/GameAds.h"
#include "screens/extras/GameAdsCC.h"
#include "screens/extras/Various.h"
#include "screens/main/KivScreens.h"
#include "screens/main/PopupScreen.h"
#include "screens/main/Main.h"
#include "screens/options/Modules.h"
#include "screens/options/ModulesScreens.h"
#include "screens/options/Sets.h"
#include "screens/options/SetsScreen.h"
#include "screens/players/Score.h"
#include "screens/players/Stats.h"
#include "screens/players/UserClass.h"
#include "screens/players/UserScreens.h"

namespace
{
// One note per missing service and process.
#define GAME_ABSENT(what)                                                                                    \
    do                                                                                                       \
    {                                                                                                        \
        static char noted = false;                                                                           \
        if (!noted)                                                                                          \
        {                                                                                                    \
            noted = true;                                                                                    \
            DebugNote("%s: not part of this build.", what);                                                  \
        }                                                                                                    \
    } while (0)
} // namespace

// --- Game state and screens ---

void Game::EndScreens()
{
    // Both conditions guard the call, so ending the screens when none is up does nothing. GameMenu
    // calls its host's EndScreens on that footing, after its own check of the window.
    if (m_screens && m_screens->IsOn())
        m_screens->End(-1);
}

void Game::LeaveScreen()
{
    HelpDone();
}

void Game::ClearEscapeKey()
{
    // 0x1B is the Windows virtual-key code of Escape. A zero entry reads as "not pressed" for both
    // TakeKey and KeyDown in GameMenu.cpp, so a press already used elsewhere does not also reach
    // TickKeys, where Escape means a return to the main menu.
    EngKeyStates[0x1B] = 0;
}

const char *Game::GetMainProgramName()
{
    // The product's name, not the object's own name ("Game"): the main menu's window title and the
    // print folder are named after it.
    return MainGetProgramName();
}

// --- Settings ---

const char *Game::GetLastPlayerName()
{
    _ResolutionSettings *settings = GetResolutionSettings();
    // A missing settings record gives an empty string, not null.
    return settings ? settings->last_player : "";
}

// Changes the settings record in memory only; nothing is written to disk here. With no record or a
// null name, neither the language nor the chosen flag changes.
void Game::SetSettingsLanguage(const char *languageName)
{
    _ResolutionSettings *settings = GetResolutionSettings();
    if (!settings || !languageName)
        return;
    EngSafeStrcpy(settings->language, languageName, sizeof(settings->language));
    settings->language_chosen = 1;
}

const char *Game::GetModulesItemFilename(int item)
{
    // The callback is asked only once a modules setup exists; before that the answer is null,
    // which callers have to expect.
    if (!ModulesEngGetSetup())
        return nullptr;
    return ProgramGetModulesItemFilenameCB(item);
}

int Game::GetModulesSetupByte(int offset)
{
    const _ModulesSetup *setup = ModulesEngGetSetup();
    // Valid offsets run from 0 to MODULES_SETUP_SIZE - 1. Anything else, or a missing setup, reads
    // as 0, which a caller cannot tell from a stored zero.
    if (!setup || offset < 0 || offset >= MODULES_SETUP_SIZE)
        return 0;
    return setup->bytes[offset];
}

bool Game::IsInternetUseAllowed(char ask)
{
    return ModulesEngCheckInternetAccess(this, ask) != 0;
}

// --- The player ---

_UserSingleGameOptions *Game::GetGameOptionsForCurrentGame()
{
    // Null means no user object or a user that is not loaded yet, so each caller has to test the
    // result, as MoveToNextAutoplayLevel does.
    return m_user && m_user->IsLoaded() ? m_user->GetGameOptionsForCurrentGame() : nullptr;
}

void Game::SaveAndUnloadCurrentUser()
{
    if (!IsUserLoaded())
        return;
    // The end state is set while the user is still loaded; after UnloadCurrentUser there would be
    // no loaded user to set it on.
    SetUserEndState();
    UnloadCurrentUser();
}

void Game::SaveState()
{
    // The two arguments select the other SaveState overload, so this is no recursion. The first
    // argument is what separates this method from SaveStateWithoutGame.
    SaveState(true, false);
}

void Game::SaveStateWithoutGame()
{
    SaveState(false, false);
}

// --- Starting, continuing and ending games ---

namespace
{
// The cast is unchecked, so whatever is registered under KIV_SCREEN_MAIN must really be a MainCC.
// A null controller stays null through the cast, and the callers test for that.
MainCC *GameMainCC(KivScreens *screens)
{
    return screens ? static_cast<MainCC *>(screens->GetController(KIV_SCREEN_MAIN)) : nullptr;
}
} // namespace

void Game::MainContinueGame()
{
    if (MainCC *main = GameMainCC(m_screens))
        main->ContinueGame();
}

// A non-zero kind goes through the main screen's NewGameCommand, zero straight to its
// StartNewGame. Without a main screen nothing happens.
void Game::MainNewGameCommand(int kind)
{
    MainCC *main = GameMainCC(m_screens);
    if (!main)
        return;
    if (kind)
        main->NewGameCommand();
    else
        main->StartNewGame();
}

const char *Game::GetCurrentGameDisplayName()
{
    if (!m_gen)
        return "";
    const char *name = m_gen->GetGameDisplayName(GetCurrentGameNum(), 0);
    // The rules object may have no name for the game; callers then get an empty string, as they do
    // when there is no rules object.
    return name ? name : "";
}

bool Game::HasSavedGame()
{
    // The checks run from left to right, so the saved game is looked for only when the rules exist
    // and a user is loaded.
    return m_gen && IsUserLoaded() && m_gen->CheckForSavedGame();
}

void Game::EndCurrentGame()
{
    if (MainCC *main = GameMainCC(m_screens))
        main->EndCurrentGame(1);
}

void Game::AddCurrentGameToStats(char won, char lost)
{
    // Without a loaded user there is nobody to count the game for, so the call is dropped
    // silently.
    if (m_stats && IsUserLoaded())
        m_stats->AddCurrentGame(won, lost, 0);
}

void Game::PrepareTableForPlay()
{
    // GameMenu::SelectCamera passes the same -1 after storing its choice in the user's options, so
    // no explicit view number is given here either.
    if (m_cameras)
        m_cameras->SetView(-1);
    // The table's lights are set before the state says the game is played.
    if (m_gen)
        m_gen->SetupLights();
    // Runs after the view and the lights have been set, so that it works from the new values of
    // both.
    UpdateCameraLightsAndBoard();
    if (m_effects)
        m_effects->StopAll();
    SetCursorSpeedIfNeeded();
}

void Game::AfterGameStarted()
{
    if (m_misc)
        m_misc->ShowMenuButton(true);
    if (m_anim)
        m_anim->StartDelay();
}

void Game::UpdateDeckColoursForCurrentGame()
{
    // Four-colour faces that the newly chosen game does not need are made again in two colours;
    // a game that needs four colours gets them when it starts.
    if (!m_cards || !m_load_cards || !m_cards->DecksGetUseFourColours() || m_load_cards->IsFourColorDeckNeeded())
        return;
    // A negative result counts as failure and ends the method before LoadCardFaces, so the faces
    // are not reloaded from a deck that could not be made.
    if (m_load_cards->GenerateDeckIfNeeded(0, 0, 1) < 0)
        return;
    m_load_cards->LoadCardFaces(-1);
}

void Game::ClearForcedCardFaces()
{
    if (m_cards)
        m_cards->ClearForcedCardFaces();
}

void Game::SetupPreviewCamera()
{
    if (m_gen)
        m_gen->SetupLights();
    // The digit keys give only 0 to 9 (see TakeDigitKey), so view 10 cannot be reached with them.
    // The options are not touched, so the player's own camera choice survives the preview.
    if (m_cameras)
        m_cameras->SetView(10);
    UpdateCameraLightsAndBoard();
}

// This and the other Menu methods only forward. Whether the action is allowed at the moment is
// decided in GameMenu; its Undo, for example, returns at once when the game is over.
void Game::MenuUndo()
{
    if (m_game_menu)
        m_game_menu->Undo();
}

void Game::MenuRedo()
{
    if (m_game_menu)
        m_game_menu->Redo();
}

void Game::MenuChangeAutoplay()
{
    if (m_game_menu)
        m_game_menu->ChangeAutoplayCB();
}

void Game::MenuNewGame()
{
    if (m_game_menu)
        m_game_menu->NewGame();
}

void Game::MenuShowOptions()
{
    if (m_game_menu)
        m_game_menu->ShowOptions();
}

void Game::MenuShowHelp()
{
    if (m_game_menu)
        m_game_menu->ShowHelp();
}

void Game::MenuShowScores()
{
    if (m_game_menu)
        m_game_menu->ShowScores();
}

bool Game::MenuReturnToMainMenu(int reason)
{
    // False has two meanings: there is no menu object, or the save failed and the player is being
    // asked what to do, in which case the game stays on the table.
    return m_game_menu && m_game_menu->ReturnToMainMenu(static_cast<_GameMenuRmmType>(reason));
}

char Game::MoveToNextAutoplayLevel(char *message, int size)
{
    // With no options the message buffer is left untouched, so a caller that reads it afterwards
    // must empty it first, as GameMenu::ChangeAutoplayCB does.
    _UserSingleGameOptions *options = GetGameOptionsForCurrentGame();
    if (!options)
        return false;
    // The level cycles through 0, 1, 2, 3 and back to 0: from 3, (3 + 1) % 4 gives 0.
    options->autoplayLevel = (EngUInt8)((options->autoplayLevel + 1) % 4);
    if (message && size > 0)
    {
        // The level's entry of the '#'-separated list of level names.
        const char *list = EngLanguagesGetText("Game_Autoplay2List");
        // Emptied before the search, so a missing text or a list with too few names leaves an
        // empty string instead of old contents.
        message[0] = 0;
        // Skips one '#' for each level. With the list "a#b#c#d" and level 2, the pointer moves to
        // "b#c#d" and then to "c#d". If the separators run out, strchr gives null and the loop
        // stops.
        for (int i = 0; list && i < options->autoplayLevel; i++)
        {
            list = strchr(list, '#');
            if (list)
                list++;
        }
        if (list)
        {
            const char *end = strchr(list, '#');
            // The last name has no '#' after it, so its length runs to the end of the string.
            int n = end ? (int)(end - list) : (int)strlen(list);
            // Leaves room for the terminating zero: with a 128-byte buffer at most 127 characters
            // are copied.
            if (n >= size)
                n = size - 1;
            memcpy(message, list, n);
            message[n] = 0;
        }
    }
    return true;
}

void Game::ShowInGameMenu()
{
    if (m_game_menu)
        m_game_menu->ShowInGameMenu();
}

void Game::ShowMenuButton(char show)
{
    if (!m_misc)
        return;
    if (show)
        m_misc->ShowMenuButton(true);
    else
        m_misc->HideMenuButton();
}

// Only sets the request and opens nothing. It must be called before the popup screen starts, in
// the order GameMenu::Undo uses: flag first, then GotoScreen. If the controller is missing or of
// another type, the request is dropped.
void Game::FlagUndoCheatPopup()
{
    // The popup screen shows the refused-undo message at its next start.
    if (PopupCC *popup = m_screens ? dynamic_cast<PopupCC *>(m_screens->GetController(KIV_SCREEN_POPUP)) : nullptr)
        popup->SetRequest(PopupCC::REQUEST_UNDO_LEVEL);
}

bool Game::IsAnimOn()
{
    return m_cards && m_cards->AnimIsAnyOn();
}

// --- The game clock and the score ---

void Game::PauseGameTime(char cardsFaceDown)
{
    if (m_game_time)
        m_game_time->Pause(cardsFaceDown);
}

void Game::ResumeGameTime()
{
    if (m_game_time)
        m_game_time->Resume();
}

void Game::ResetGameTime()
{
    if (m_game_time)
        m_game_time->Reset();
}

void Game::ResumeGameTimeFromOptions()
{
    if (m_game_time)
        m_game_time->ResumeFromOptions();
}

const char *Game::GetGameClockText()
{
    return m_game_time ? m_game_time->GetTimeStr() : "";
}

void Game::UpdateGameClockText(char force)
{
    if (m_game_time)
        m_game_time->UpdateTimeStr(force);
}

const char *Game::FormatGameTime(unsigned tenths, char with_tenths)
{
    return m_game_time ? m_game_time->FormatTime(tenths, with_tenths) : "";
}

void Game::ResetCurrentScore()
{
    // Without score rules the current score is left as it is.
    if (m_score_rules)
        SetCurrentGameScore(0);
}

const char *Game::GetScoreText()
{
    // The text lives in a member buffer that the next call overwrites, so a caller that wants to
    // keep it must copy it.
    snprintf(m_score_text, sizeof(m_score_text), "%d", CurrentGameScore());
    return m_score_text;
}

void Game::ClearLastAddedScore()
{
    if (m_score)
        m_score->ClearLastAddedIndex();
}

// --- Game-over screen ---

namespace
{
GameOverCC *GameGameOverScreen(KivScreens *screens)
{
    // The dynamic_cast gives null for a controller of another class as well as for a missing one,
    // so the callers need a single test.
    return screens ? dynamic_cast<GameOverCC *>(screens->GetController(KIV_SCREEN_GAME_OVER)) : nullptr;
}
} // namespace

void Game::ResetGameOverState(char newGame)
{
    if (GameOverCC *screen = GameGameOverScreen(m_screens))
        screen->ResetState(newGame);
}

double Game::GetGameOverResetTime()
{
    GameOverCC *screen = GameGameOverScreen(m_screens);
    // Zero is also the answer when there is no game-over screen.
    return screen ? screen->GetResetTime() : 0;
}

bool Game::IsCelebrationShowing()
{
    return m_anim_game_over && m_anim_game_over->IsShowing();
}

void Game::PlayEndGameMusic()
{
    if (m_sound)
        m_sound->PlayEndGameMusic();
}

void Game::StopEndGameMusic()
{
    if (m_sound)
        m_sound->StopMusic();
}

void Game::TickGameMenuKeys()
{
    if (m_game_menu)
        m_game_menu->TickKeys();
}

// --- Tutorials ---

void Game::StopTutorials()
{
    if (m_tutorials)
        m_tutorials->Stop();
}
void Game::RestartTutorialsIfOn()
{
    if (m_tutorials)
        m_tutorials->RestartIfOn();
}
char Game::AreTutorialsOn()
{
    return m_tutorials && m_tutorials->IsOn();
}
bool Game::TutorialAllowsGameInput()
{
    // A missing tutorials object must answer true here: it has nothing to block, and false would
    // tell callers to ignore the player's input. GameMenu::TickKeys treats a null tutorials object
    // the same way.
    return !m_tutorials || m_tutorials->AllowsGameInput();
}
bool Game::TutorialIsAvailableForCurrentGame(char withVideos)
{
    // A script for the game is enough by itself. A video counts only when the caller asks for
    // videos, and then either kind does, the game's own or a borrowed one.
    return HasTutorialScriptForCurrentGame() || (withVideos && GetTutorialVideoTypeForCurrentGame() != 0);
}
bool Game::HasTutorialScriptForCurrentGame()
{
    return m_tut_play && m_tut_play->HasScriptForCurrentGame();
}
namespace
{
// The code of the game whose tutorial video serves the current game (its own or another's).
const char *TutorialVideoCode(GenClass *gen, int *type)
{
    *type = 0;
    // The current game number must lie in 0 to numCurrentGames - 1 before it is used to look up a
    // code; a negative number, for instance, ends here with type 0.
    if (!gen || !gen->gamesListSetup || gen->currentGameNum < 0 || gen->currentGameNum >= gen->numCurrentGames)
        return nullptr;
    const char *code = gen->GamesGetGameNameCode(gen->currentGameNum);
    // These games have a video of their own and give type 1. The returned pointer is to one of
    // these literals, not to the rules object's string, so it stays valid if the current game
    // changes.
    static const char *const own[] = {"CLOC", "SP2S", "SP1S", "SPT1"};
    for (const char *c : own)
        if (!strcmp(code, c))
        {
            *type = 1;
            return c;
        }
    // These two games borrow the video of "SP2S" and give type 2, which makes ShowTutorialVideo
    // ask the player first.
    if (!strcmp(code, "SPID") || !strcmp(code, "SP3S"))
    {
        *type = 2;
        return "SP2S";
    }
    return nullptr;
}

// Handed to the player by StartTutorialVideo together with the Game as its data, so the cast back
// to Game relies on that pairing.
void TutorialVideoStartedCB(void *data)
{
    Game *game = static_cast<Game *>(data);
    if (game && game->GetScreens())
        game->GetScreens()->GotoScreen(20, nullptr);
}

// Carries a borrowed-video offer from ShowTutorialVideo, across the player's answer, to
// TutorialViewOtherDoneCB.
struct TutorialVideoOffer
{
    Game *game;
    // An index into the full list of games, as GetFullListGameNumFromGameCode returns it; it must
    // not be mixed up with currentGameNum, which counts in the current list.
    int fullNum;
};
// Kept at namespace scope because the popup is given its address and the answer may come after
// ShowTutorialVideo has returned, when a local would be gone. There is one slot, so a later offer
// replaces an earlier one.
TutorialVideoOffer tutorial_video_offer;

bool StartTutorialVideo(Game *game, int fullNum)
{
    GenClass *gen = game->GetGenClass();
    AnimPlayer *player = game->GetAnimPlayer();
    const char *file = gen ? gen->GetFullListGameFilenameFromNum(fullNum) : nullptr;
    const char *code = gen ? gen->GetFullListGameCodeFromNum(fullNum) : nullptr;
    // Checked before anything starts, so false from here means that playback was never attempted.
    if (!player || !file || !code)
        return false;
    // Zeroes the whole record, so the fields not filled in below have a defined value.
    _VideoFileInfo info = {};
    snprintf(info.filename, sizeof(info.filename), "%s", file);
    info.dirType = 0;
    snprintf(info.gameCode, sizeof(info.gameCode), "%s", code);
    return player->PlaybackVideoFromFile(&info, ANIMPLAYER_FROM_MAIN_MENU, TutorialVideoStartedCB, game);
}

void ShowTutorialVideoOrSorry(Game *game, int fullNum)
{
    // The window is looked at only when starting failed; without a window the failure goes
    // unreported to the player.
    if (!StartTutorialVideo(game, fullNum) && game->GetMWin())
        game->GetMWin()->PopupMessage("Sorry", "Could not show tutorials.", nullptr, nullptr);
}

void TutorialViewOtherDoneCB(MWin *, char result, void *context)
{
    TutorialVideoOffer *offer = static_cast<TutorialVideoOffer *>(context);
    // Any answer other than OK drops the offer without a message.
    if (offer && offer->game && result == MWIN_POPUP_RESULT_OK)
        ShowTutorialVideoOrSorry(offer->game, offer->fullNum);
}
} // namespace
int Game::GetTutorialVideoTypeForCurrentGame()
{
    int type = 0;
    // Only the type is wanted here, so the returned code is ignored: 0 for no video, 1 for the
    // game's own, 2 for a borrowed one.
    TutorialVideoCode(m_gen, &type);
    return type;
}
void Game::ShowTutorialVideo()
{
    // Every condition must hold before a video may start. The check also proves m_mwin non-null
    // for the popup further down.
    if (m_state != GAME_STATE_MAIN_MENU || !m_mwin || !m_mwin->IsOn() || !m_screens ||
        m_screens->GetCurrentScreen() != 1)
    {
        DebugNote("Not in main menu");
        return;
    }
    int type = 0;
    const char *code = TutorialVideoCode(m_gen, &type);
    // A non-null code also proves that m_gen exists, since TutorialVideoCode returns null without
    // it; the uses of m_gen below rely on this.
    if (!code)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return;
    }
    const int fullNum = m_gen->GetFullListGameNumFromGameCode(code);
    // A negative number means that the full list does not hold the code, so there is no file to
    // play.
    if (fullNum < 0)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return;
    }
    // The game's own video starts at once. For a borrowed one the player is first told whose video
    // it is and may decline.
    if (type == 1)
    {
        ShowTutorialVideoOrSorry(this, fullNum);
        return;
    }
    char text[512];
    const char *other = m_gen->GetFullListGameName(fullNum);
    const char *current = m_gen->GetGameDisplayName(m_gen->currentGameNum, 0);
    // When the translated text cannot be built, the other game's name alone is shown, or its code
    // if it has no name, so the popup always has a filled buffer.
    if (!EngLanguagesSetStringFromTokenWith2Args("Tutorials_ViewOtherMsg", other ? other : code,
                                                 current ? current : "", text, sizeof(text)))
        snprintf(text, sizeof(text), "%s", other ? other : code);
    // Filled in before the popup opens, because the callback reads it through the pointer passed
    // below.
    tutorial_video_offer = {this, fullNum};
    m_mwin->PopupOkCancel(nullptr, text, TutorialViewOtherDoneCB, &tutorial_video_offer);
}
void Game::SetTutorialStartRequest(int request)
{
    if (m_tutorials)
        m_tutorials->SetStartRequest(request);
}

// --- Recorded games ---

int Game::GetPlaybackStartedFrom()
{
    // Zero stands for no playback. GameMenu::ReturnToMainMenu reads its host's value before
    // stopping the playback and bases several later choices on it.
    return m_anim_player ? m_anim_player->GetStartedFrom() : 0;
}
void Game::StopPlayback()
{
    if (m_anim_player)
        m_anim_player->StopPlayback();
}
VideoPlayback *Game::GetVideoPlayback()
{
    return m_anim_player;
}

// Separate from StopPlayback: GameMenu::ReturnToMainMenu stops the playback early, but calls
// EndVideoPlayback only after the state has changed to the main menu.
void Game::EndVideoPlayback()
{
    if (m_anim_player)
        m_anim_player->EndVideoPlayback();
}

// --- The table's look ---

int Game::GetNumBoards()
{
    // With no boards object the count is 0, and GameMenu::SelectBoard then refuses every number.
    return m_sets ? m_sets->GetNumBoards() : 0;
}

// No board number is passed, so the choice has to be stored in the user's options beforehand, as
// GameMenu::SelectBoard does.
void Game::ApplySelectedBoard()
{
    // The boards page owns the board-changed sequence: the board read, both textures rebuilt.
    if (m_screens && m_sets)
        m_screens->GetModulesScreens()->GetSetsCC()->ApplySelectedBoard();
}

void Game::RenderBoard()
{
    // The table under the cards (the background picture, when the board has one, is drawn full
    // screen before the scene; the game panel's preview draws into its viewport with no clearing).
    if (eng_current_device)
        eng_current_device->SetWorldMatrixToIdentity();
    // Drawn with the identity world matrix set above; otherwise the board would take on the
    // transform left by whatever was drawn before it.
    if (m_sets)
        m_sets->BoardRender();
}

void Game::DrawPlatformIcon(char platform, const _Dimension *area, float alpha)
{
    PlatformDrawIcon(platform, area, alpha);
}

// --- Deck screens ---

CardsHost *Game::GetCardsHost()
{
    // Only lends the object: m_services keeps ownership, so the caller must not delete it.
    return m_services.get();
}

char Game::GetPlatformLetter()
{
    return PlatformGetCurrentPlatform();
}

const char *Game::GetProgramIdName()
{
    return MainGetProgramIdName();
}

// --- Title graphics and the splash picture ---

void Game::CreateTitleGraphics()
{
    UserScreensCreateGraphics(this);
}

EngTexture *Game::GetTitleTexture(int face)
{
    // Only face 0 has a title texture; any other number gives null.
    return face == 0 ? UserScreensGetTitleTexture() : nullptr;
}

void Game::ReleaseTitleGraphics()
{
    UserScreensReleaseGraphics();
}

bool Game::IsSplashOn()
{
    return SplashIsOn();
}

bool Game::StartPlayerSplash(float x, float y, float w, float h)
{
    // The order is setup, area, start. A failed setup returns before the area is set or anything
    // is started, and otherwise the result is that of SplashStart.
    if (!SplashSetup("Data\\Main", "0130.dat", nullptr, nullptr, nullptr))
        return false;
    SplashSetArea(x, y, w, h, true);
    return SplashStart();
}

void Game::SetSplashFullyShown()
{
    SplashSetFullyShown();
}

void Game::TickSplash()
{
    SplashTick();
}

void Game::RenderSplash()
{
    SplashRender(0);
}

void Game::CreateSplashGraphics()
{
    SplashCreateGraphics();
}

// --- Links out of the game ---

void Game::GoOnline(const char *message)
{
    VariousGoOnlineToMakerPage(GetMWin(), message, EngSecuritySettingsGetValue(ABOUT_SETTING_PRODUCT_PAGE, ""), 1, 1,
                               1, 1);
}

const char *Game::GetProductDisplayName()
{
    return MainGetProgramName();
}

bool Game::SetupOtherGames()
{
    GameAdsCC *ads = m_screens ? dynamic_cast<GameAdsCC *>(m_screens->GetController(KIV_SCREEN_GAME_ADS)) : nullptr;
    _UserOptions *options = GetUserOptions();
    // Both are needed below, and testing them first means that a false result leaves the ads code
    // unconfigured rather than half set up.
    if (!ads || !options)
        return false;
    GameAdsSetupAvailableAds();
    ads->SkipExitCountdown();
    ads->SetDisplayOptions(0, 1.0f, 0.75f);
    char path[400];
    snprintf(path, sizeof(path), "%s/ads/", EngSecuritySettingsGetValue(VARIOUS_SETTING_MAKER_ADDRESS, ""));
    _UserInfo *info = GetUserInfo();
    GameAdsSetInternetLinksPath(path, "Corvella_PC", info ? info->name : "");
    // The address of the counter is passed, not its value, so the options record must stay alive
    // for as long as the ads code uses the pointer.
    GameAdsSetCurGameAdVariable(&options->advertCounter);
    GameAdsSetTextCallback(GameAdsGetPicFilenameCB);
    return true;
}

// --- The options module's screens: cameras and web pages ---

void Game::SetCameraView(int n)
{
    // Unlike GameMenu::SelectCamera, this neither stores the view in the user's options nor calls
    // UpdateCameraLightsAndBoard; a caller that needs either must do it itself.
    if (m_cameras)
        m_cameras->SetView(n);
}

void Game::ResetCameraToDefault(int n)
{
    if (m_cameras)
        m_cameras->ResetCameraToDefault(n);
}

void Game::OpenWebAddress(const char *address)
{
    // A confirmation first, then the browser; the game stays.
    VariousGoOnline(GetMWin(), nullptr, address, true, true, false, false);
}
