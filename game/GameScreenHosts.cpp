// The screens' hosts (GamePlayersHost, GameOptionsHost, GameDeckScreensHost, GameExtrasHost,
// GameMainMenuHost, GameInGameHost) and the playing components' host (GamePlayingHost), grouped
// by topic: each call is carried out by the component that owns it. The few services the game's
// own parts ask as well stay the game's (Game::).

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
#include "game/Effects.h"
#include "game/Game.h"
#include "game/GameHosts.h"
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
#include "records/GameIds.h"
#include "records/ResolutionSettings.h"
#include "records/UserInfo.h"
#include "records/UserOptions.h"
#include "rules/GenClass.h"
#include "screens/main/GameOver.h"
#include "screens/main/GamePanel.h"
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

// --- Game state and screens ---

void GamePlayingHost::EndScreens()
{
    // Screens that are not on are left alone, so a call at that time does nothing.
    if (m_game.GetScreens() && m_game.GetScreens()->IsOn())
        m_game.GetScreens()->End(-1);
}

void Game::LeaveScreen()
{
    HelpDone();
}

void GameInGameHost::ClearEscapeKey()
{
    // 0x1B is the Escape key. With its entry cleared, whatever reads the key table afterwards, the
    // menu shortcuts included, no longer sees this press.
    EngKeyStates[0x1B] = 0;
}

const char *Game::GetMainProgramName()
{
    // The product's name, not the object's own name ("Game"): the main menu's window title and the
    // print folder are named after it.
    return MainGetProgramName();
}

// --- Settings ---

const char *GamePlayersHost::GetLastPlayerName()
{
    _ResolutionSettings *settings = m_game.GetResolutionSettings();
    // Without settings the answer is an empty string rather than null, so callers can use it as
    // text directly.
    return settings ? settings->last_player : "";
}

void GamePlayersHost::SetSettingsLanguage(const char *languageName)
{
    _ResolutionSettings *settings = m_game.GetResolutionSettings();
    if (!settings || !languageName)
        return;
    // The copy is bounded by the field's own size. The flag after it is set only together with a
    // name: a null name leaves both the language and the flag as they were.
    EngSafeStrcpy(settings->language, languageName, sizeof(settings->language));
    settings->language_chosen = 1;
}

const char *GamePlayersHost::GetModulesItemFilename(int item)
{
    // The item lookup is made only once the modules' set-up exists; before that the answer is
    // null, which callers must expect.
    if (!ModulesEngGetSetup())
        return nullptr;
    return ProgramGetModulesItemFilenameCB(item);
}

int GamePlayersHost::GetModulesSetupByte(int offset)
{
    const _ModulesSetup *setup = ModulesEngGetSetup();
    // Valid offsets run from 0 to MODULES_SETUP_SIZE - 1. Anything else, or no set-up at all,
    // reads as 0, so a caller cannot tell a stored zero from a refused offset.
    if (!setup || offset < 0 || offset >= MODULES_SETUP_SIZE)
        return 0;
    return setup->bytes[offset];
}

bool GamePlayersHost::IsInternetUseAllowed(char ask)
{
    return ModulesEngCheckInternetAccess(&m_game.GetHostSet().options, m_game.GetMWin(), ask) != 0;
}

// --- The player ---

_UserSingleGameOptions *Game::GetGameOptionsForCurrentGame()
{
    // Null until a player is loaded, so the result has to be tested before use.
    return m_parts.user && m_parts.user->IsLoaded() ? m_parts.user->GetGameOptionsForCurrentGame() : nullptr;
}

void GameMainMenuHost::SaveAndUnloadCurrentUser()
{
    if (!m_game.IsUserLoaded())
        return;
    // The end state has to be recorded while the player is still loaded, since SetUserEndState
    // does nothing otherwise. UnloadCurrentUser then saves the player and marks it unloaded.
    m_game.SetUserEndState();
    m_game.UnloadCurrentUser();
}

void Game::SaveState()
{
    // Differs from SaveStateWithoutGame only in the first argument, which is false there.
    SaveState(true, false);
}

void GamePlayersHost::SaveStateWithoutGame()
{
    m_game.SaveState(false, false);
}

// --- Starting, continuing and ending games ---

namespace
{
MainCC *GameMainCC(KivScreens *screens)
{
    // The cast is unchecked: it relies on the controller registered under KIV_SCREEN_MAIN being a
    // MainCC. A null controller stays null, so each caller tests the result.
    return screens ? static_cast<MainCC *>(screens->GetController(KIV_SCREEN_MAIN)) : nullptr;
}
} // namespace

void GameMainMenuHost::MainContinueGame()
{
    if (MainCC *main = GameMainCC(m_game.GetScreens()))
        main->ContinueGame();
}

void GameMainMenuHost::MainNewGameCommand(int kind)
{
    MainCC *main = GameMainCC(m_game.GetScreens());
    if (!main)
        return;
    // Any nonzero kind goes through the main menu's new-game command; zero calls StartNewGame
    // directly.
    if (kind)
        main->NewGameCommand();
    else
        main->StartNewGame();
}

const char *GamePlayersHost::GetCurrentGameDisplayName()
{
    if (!m_game.GetGenClass())
        return "";
    // A game without a display name gives an empty string, the same answer as a missing rules
    // engine, so the result is never null.
    const char *name = m_game.GetGenClass()->GetGameDisplayName(m_game.GetCurrentGameNum(), 0);
    return name ? name : "";
}

bool GamePlayersHost::HasSavedGame()
{
    // The tests run from left to right, so the saved game is looked for only when there is a rules
    // engine and a loaded player.
    return m_game.GetGenClass() && m_game.IsUserLoaded() && m_game.GetGenClass()->CheckForSavedGame();
}

void Game::EndCurrentGame()
{
    if (MainCC *main = GameMainCC(m_parts.screens))
        main->EndCurrentGame(1);
}

void GameMainMenuHost::AddCurrentGameToStats(char won, char lost)
{
    if (m_game.GetStats() && m_game.IsUserLoaded())
        m_game.GetStats()->AddCurrentGame(won, lost, 0);
}

void GameMainMenuHost::PrepareTableForPlay()
{
    if (m_game.GetCameras())
        m_game.GetCameras()->SetView(-1);
    // The table's lights are set before the state says the game is played.
    if (m_game.GetGenClass())
        m_game.GetGenClass()->SetupLights();
    // Comes after the view and the lights have been set, the same order as in SetupPreviewCamera.
    m_game.UpdateCameraLightsAndBoard();
    if (m_game.GetEffects())
        m_game.GetEffects()->StopAll();
    m_game.SetCursorSpeedIfNeeded();
}

void GameMainMenuHost::AfterGameStarted()
{
    if (m_game.GetMisc())
        m_game.GetMisc()->ShowMenuButton(true);
    if (m_game.GetAnim())
        m_game.GetAnim()->StartDelay();
}

void GameMainMenuHost::UpdateDeckColoursForCurrentGame()
{
    // Four-colour faces that the newly chosen game does not need are made again in two colours;
    // a game that needs four colours gets them when it starts.
    if (!m_game.GetCards() || !m_game.GetLoadCards() || !m_game.GetCards()->DecksGetUseFourColours() ||
        m_game.GetLoadCards()->IsFourColorDeckNeeded())
        return;
    // A negative result means the deck could not be made. Returning here skips the reload, so the
    // faces already loaded stay in use.
    if (m_game.GetLoadCards()->GenerateDeckIfNeeded(0, 0, 1) < 0)
        return;
    m_game.GetLoadCards()->LoadCardFaces(-1);
}

void GameMainMenuHost::ClearForcedCardFaces()
{
    if (m_game.GetCards())
        m_game.GetCards()->ClearForcedCardFaces();
}

void GameMainMenuHost::SetupPreviewCamera()
{
    if (m_game.GetGenClass())
        m_game.GetGenClass()->SetupLights();
    // View 10 lies just past the cameras 0 to 9 that the player can select, so the preview does
    // not take the place of one of those.
    if (m_game.GetCameras())
        m_game.GetCameras()->SetView(10);
    m_game.UpdateCameraLightsAndBoard();
}

void GameInGameHost::MenuUndo()
{
    if (m_game.GetGameMenu())
        m_game.GetGameMenu()->Undo();
}

void GameInGameHost::MenuRedo()
{
    if (m_game.GetGameMenu())
        m_game.GetGameMenu()->Redo();
}

void GameInGameHost::MenuChangeAutoplay()
{
    if (m_game.GetGameMenu())
        m_game.GetGameMenu()->ChangeAutoplayCB();
}

void Game::MenuNewGame()
{
    if (m_parts.game_menu)
        m_parts.game_menu->NewGame();
}

void GameInGameHost::MenuShowOptions()
{
    if (m_game.GetGameMenu())
        m_game.GetGameMenu()->ShowOptions();
}

void GameInGameHost::MenuShowHelp()
{
    if (m_game.GetGameMenu())
        m_game.GetGameMenu()->ShowHelp();
}

void GameInGameHost::MenuShowScores()
{
    if (m_game.GetGameMenu())
        m_game.GetGameMenu()->ShowScores();
}

bool Game::MenuReturnToMainMenu(int reason)
{
    // The reason is one of the _GameMenuRmmType numbers; 7, for example, is the Escape key and
    // saves the game in progress. Without a menu component the answer is false and nothing is
    // left.
    return m_parts.game_menu && m_parts.game_menu->ReturnToMainMenu(static_cast<_GameMenuRmmType>(reason));
}

char GamePlayingHost::MoveToNextAutoplayLevel(char *message, int size)
{
    // The game panel knows the levels the current game offers and their texts.
    KivScreens *screens = m_game.GetScreens();
    // The checked cast gives null when the registered controller is not a game panel, and the next
    // test then refuses the call.
    GameCC *panel = screens ? dynamic_cast<GameCC *>(screens->GetController(KIV_SCREEN_GAME)) : nullptr;
    // ChangeAutoplay receives the buffer without its size, so the length has to be checked here: a
    // buffer shorter than GAME_AUTOPLAY_MESSAGE_SIZE is refused before anything changes.
    if (!panel || !message || size < GAME_AUTOPLAY_MESSAGE_SIZE)
        return false;
    return panel->ChangeAutoplay(message);
}

void Game::ShowInGameMenu()
{
    if (m_parts.game_menu)
        m_parts.game_menu->ShowInGameMenu();
}

void GameInGameHost::ShowMenuButton(char show)
{
    if (!m_game.GetMisc())
        return;
    if (show)
        m_game.GetMisc()->ShowMenuButton(true);
    else
        m_game.GetMisc()->HideMenuButton();
}

// Only leaves a request with the popup screen's controller; it does not open that screen itself.
// Without a popup controller the request is dropped.
void GamePlayingHost::FlagUndoCheatPopup()
{
    // The popup screen shows the refused-undo message at its next start.
    if (PopupCC *popup = m_game.GetScreens()
                             ? dynamic_cast<PopupCC *>(m_game.GetScreens()->GetController(KIV_SCREEN_POPUP))
                             : nullptr)
        popup->SetRequest(PopupCC::REQUEST_UNDO_LEVEL);
}

bool GameInGameHost::IsAnimOn()
{
    return m_game.GetCards() && m_game.GetCards()->AnimIsAnyOn();
}

// --- The game clock and the score ---

void GameOptionsHost::PauseGameTime(char cardsFaceDown)
{
    if (m_game.GetGameTime())
        m_game.GetGameTime()->Pause(cardsFaceDown);
}

void GameOptionsHost::ResumeGameTime()
{
    if (m_game.GetGameTime())
        m_game.GetGameTime()->Resume();
}

void GameMainMenuHost::ResetGameTime()
{
    if (m_game.GetGameTime())
        m_game.GetGameTime()->Reset();
}

void GameMainMenuHost::ResumeGameTimeFromOptions()
{
    if (m_game.GetGameTime())
        m_game.GetGameTime()->ResumeFromOptions();
}

const char *GamePlayingHost::GetGameClockText()
{
    // Without a clock the text is empty, never null; FormatGameTime keeps to the same rule.
    return m_game.GetGameTime() ? m_game.GetGameTime()->GetTimeStr() : "";
}

void GameOptionsHost::UpdateGameClockText(char force)
{
    if (m_game.GetGameTime())
        m_game.GetGameTime()->UpdateTimeStr(force);
}

const char *GamePlayersHost::FormatGameTime(unsigned tenths, char with_tenths)
{
    return m_game.GetGameTime() ? m_game.GetGameTime()->FormatTime(tenths, with_tenths) : "";
}

void GamePlayersHost::ResetCurrentScore()
{
    // The score is set to zero through the scores host, and only when the game has score rules;
    // otherwise the call does nothing.
    if (m_game.GetScoreRules())
        m_game.GetHostSet().scores.SetCurrentGameScore(0);
}

const char *GamePlayingHost::GetScoreText()
{
    // The text is written into a member of this host, so the returned pointer stays usable after
    // the call, but the next call overwrites it. A caller that needs an earlier score must copy
    // it. A score of 120 gives "120".
    snprintf(m_score_text, sizeof(m_score_text), "%d", m_game.GetHostSet().scores.CurrentGameScore());
    return m_score_text;
}

void GameMainMenuHost::ClearLastAddedScore()
{
    if (m_game.GetScore())
        m_game.GetScore()->ClearLastAddedIndex();
}

// --- Game-over screen ---

namespace
{
GameOverCC *GameGameOverScreen(KivScreens *screens)
{
    // Null when there are no screens or when the registered controller is of another type; both
    // callers below handle that.
    return screens ? dynamic_cast<GameOverCC *>(screens->GetController(KIV_SCREEN_GAME_OVER)) : nullptr;
}
} // namespace

void GamePlayingHost::ResetGameOverState(char newGame)
{
    if (GameOverCC *screen = GameGameOverScreen(m_game.GetScreens()))
        screen->ResetState(newGame);
}

double GamePlayingHost::GetGameOverResetTime()
{
    GameOverCC *screen = GameGameOverScreen(m_game.GetScreens());
    // Zero is also the answer when there is no game-over screen.
    return screen ? screen->GetResetTime() : 0;
}

bool GameInGameHost::IsCelebrationShowing()
{
    // False when the celebration component does not exist, so callers need no test of their own.
    return m_game.GetAnimGameOver() && m_game.GetAnimGameOver()->IsShowing();
}

void GameInGameHost::PlayEndGameMusic()
{
    if (m_game.GetSound())
        m_game.GetSound()->PlayEndGameMusic();
}

void GameInGameHost::StopEndGameMusic()
{
    if (m_game.GetSound())
        m_game.GetSound()->StopMusic();
}

void GameInGameHost::TickGameMenuKeys()
{
    if (m_game.GetGameMenu())
        m_game.GetGameMenu()->TickKeys();
}

// --- Tutorials ---

void GamePlayingHost::StopTutorials()
{
    if (m_game.GetTutorials())
        m_game.GetTutorials()->Stop();
}
void GameInGameHost::RestartTutorialsIfOn()
{
    if (m_game.GetTutorials())
        m_game.GetTutorials()->RestartIfOn();
}
char GameInGameHost::AreTutorialsOn()
{
    return m_game.GetTutorials() && m_game.GetTutorials()->IsOn();
}
bool GameInGameHost::TutorialAllowsGameInput()
{
    // A missing tutorials component allows input, because there is nothing to hold it back. This
    // is the opposite default to AreTutorialsOn, which then answers false.
    return !m_game.GetTutorials() || m_game.GetTutorials()->AllowsGameInput();
}
bool GameInGameHost::TutorialIsAvailableForCurrentGame(char withVideos)
{
    // A script is enough by itself; a video counts only when the caller asks for videos. If the
    // current game is "SPID" and has no script, the answer is true with withVideos set and false
    // without it.
    return HasTutorialScriptForCurrentGame() || (withVideos && GetTutorialVideoTypeForCurrentGame() != 0);
}
bool GameInGameHost::HasTutorialScriptForCurrentGame()
{
    return m_game.GetTutPlay() && m_game.GetTutPlay()->HasScriptForCurrentGame();
}
namespace
{
// The code of the game whose tutorial video serves the current game (its own or another's).
const char *TutorialVideoCode(GenClass *gen, int *type)
{
    *type = 0;
    // The current game number indexes the list of current games, so it is checked against that
    // list before the code is looked up. On every path without a video the type stays 0 and the
    // result is null.
    if (!gen || !gen->gamesListSetup || gen->currentGameNum < 0 || gen->currentGameNum >= gen->numCurrentGames)
        return nullptr;
    const char *code = gen->GamesGetGameNameCode(gen->currentGameNum);
    static const char *const own[] = {"CLOC", "SP2S", "SP1S", "SPT1"};
    // These games have a video of their own, so the code comes back unchanged with type 1: "SP1S"
    // gives "SP1S". The returned pointer is to a string literal and stays valid after the call.
    for (const char *c : own)
        if (!strcmp(code, c))
        {
            *type = 1;
            return c;
        }
    // These two games borrow the video of "SP2S" and are marked type 2, by which ShowTutorialVideo
    // knows to ask the player first.
    if (!strcmp(code, "SPID") || !strcmp(code, "SP3S"))
    {
        *type = 2;
        return "SP2S";
    }
    return nullptr;
}

// Passed to PlaybackVideoFromFile as its callback, with the game as its data. The move to the
// player screen happens here and not in StartTutorialVideo.
void TutorialVideoStartedCB(void *data)
{
    Game *game = static_cast<Game *>(data);
    if (game && game->GetScreens())
        game->GetScreens()->GotoScreen(KIV_SCREEN_PLAYER, nullptr);
}

// What the answer to the offer popup needs in order to start the video: the game, and the number
// of the video's game in the full list.
struct TutorialVideoOffer
{
    Game *game;
    int fullNum;
};
// Kept outside any function because the popup is answered after ShowTutorialVideo has returned,
// when a local would be gone. There is room for one offer; a new one overwrites the last.
TutorialVideoOffer tutorial_video_offer;

// fullNum counts in the full list of games, not in the list of current games that currentGameNum
// indexes. False when there is no player component, when the file or code is unknown, or when the
// playback refuses.
bool StartTutorialVideo(Game *game, int fullNum)
{
    GenClass *gen = game->GetGenClass();
    AnimPlayer *player = game->GetAnimPlayer();
    const char *file = gen ? gen->GetFullListGameFilenameFromNum(fullNum) : nullptr;
    const char *code = gen ? gen->GetFullListGameCodeFromNum(fullNum) : nullptr;
    if (!player || !file || !code)
        return false;
    // Zeroed first, so fields not filled in below hold 0. The snprintf calls cut a name that is
    // too long and always end it with a null character.
    _VideoFileInfo info = {};
    snprintf(info.filename, sizeof(info.filename), "%s", file);
    info.dirType = 0;
    snprintf(info.gameCode, sizeof(info.gameCode), "%s", code);
    return player->PlaybackVideoFromFile(&info, ANIMPLAYER_FROM_MAIN_MENU, TutorialVideoStartedCB, game);
}

void ShowTutorialVideoOrSorry(Game *game, int fullNum)
{
    // The start is tried first, and the apology appears only if it returns false and there is a
    // toolkit to show it.
    if (!StartTutorialVideo(game, fullNum) && game->GetMWin())
        game->GetMWin()->PopupMessage("Sorry", "Could not show tutorials.", nullptr, nullptr);
}

void TutorialViewOtherDoneCB(MWin *, char result, void *context)
{
    TutorialVideoOffer *offer = static_cast<TutorialVideoOffer *>(context);
    // Any answer other than OK drops the offer and leaves everything as it was.
    if (offer && offer->game && result == MWIN_POPUP_RESULT_OK)
        ShowTutorialVideoOrSorry(offer->game, offer->fullNum);
}
} // namespace
// 0 means no video, 1 the game's own video and 2 the video of another game. The code that
// TutorialVideoCode returns is not needed here.
int GameInGameHost::GetTutorialVideoTypeForCurrentGame()
{
    int type = 0;
    TutorialVideoCode(m_game.GetGenClass(), &type);
    return type;
}
void GameInGameHost::ShowTutorialVideo()
{
    // The game state alone is not enough: another screen may be open while the state is still the
    // main menu, so the current screen is checked as well. The tests also establish that the
    // toolkit and the screens exist, which the popup at the end relies on.
    if (m_game.GetGameState() != GAME_STATE_MAIN_MENU || !m_game.GetMWin() || !m_game.GetMWin()->IsOn() ||
        !m_game.GetScreens() || m_game.GetScreens()->GetCurrentScreen() != KIV_SCREEN_MAIN)
    {
        DebugNote("Not in main menu");
        return;
    }
    int type = 0;
    // A code that is not null also proves that the rules engine exists and that the current game
    // number is in range, so the calls below use both without testing again.
    const char *code = TutorialVideoCode(m_game.GetGenClass(), &type);
    if (!code)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return;
    }
    // Translates the code into a position in the full list. A negative number means that the list
    // has no such game, and nothing is started.
    const int fullNum = m_game.GetGenClass()->GetFullListGameNumFromGameCode(code);
    if (fullNum < 0)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return;
    }
    // The game's own video starts at once; only a video borrowed from another game needs the
    // player's consent.
    if (type == 1)
    {
        ShowTutorialVideoOrSorry(&m_game, fullNum);
        return;
    }
    char text[512];
    const char *other = m_game.GetGenClass()->GetFullListGameName(fullNum);
    const char *current = m_game.GetGenClass()->GetGameDisplayName(m_game.GetGenClass()->currentGameNum, 0);
    // If the message cannot be made from its token, the popup shows just the name of the other
    // game, or its code when it has no name.
    if (!EngLanguagesSetStringFromTokenWith2Args("Tutorials_ViewOtherMsg", other ? other : code,
                                                 current ? current : "", text, sizeof(text)))
        snprintf(text, sizeof(text), "%s", other ? other : code);
    // Filled before the popup opens, because the popup is given the address of this offer and its
    // callback reads the offer from there.
    tutorial_video_offer = {&m_game, fullNum};
    m_game.GetMWin()->PopupOkCancel(nullptr, text, TutorialViewOtherDoneCB, &tutorial_video_offer);
}
void GameInGameHost::SetTutorialStartRequest(int request)
{
    if (m_game.GetTutorials())
        m_game.GetTutorials()->SetStartRequest(request);
}

// --- Recorded games ---

int GamePlayingHost::GetPlaybackStartedFrom()
{
    // Without a player component the answer is 0, which lies outside the range 1 to 4 that
    // Game::SetUserEndState accepts as a starting place.
    return m_game.GetAnimPlayer() ? m_game.GetAnimPlayer()->GetStartedFrom() : 0;
}
void GameMainMenuHost::StopPlayback()
{
    if (m_game.GetAnimPlayer())
        m_game.GetAnimPlayer()->StopPlayback();
}
VideoPlayback *GameExtrasHost::GetVideoPlayback()
{
    // Returns the game's own player component through its VideoPlayback interface. The game keeps
    // ownership, so the caller must not delete it, and the pointer can be null.
    return m_game.GetAnimPlayer();
}

void GamePlayingHost::EndVideoPlayback()
{
    if (m_game.GetAnimPlayer())
        m_game.GetAnimPlayer()->EndVideoPlayback();
}

// --- The table's look ---

int GamePlayingHost::GetNumBoards()
{
    // No sets component counts as no boards, so a loop over the boards simply does not run.
    return m_game.GetSets() ? m_game.GetSets()->GetNumBoards() : 0;
}

// Does nothing unless both the screens and the sets component exist, although the call itself goes
// through the screens alone.
void GamePlayingHost::ApplySelectedBoard()
{
    // The boards page owns the board-changed sequence: the board read, both textures rebuilt.
    if (m_game.GetScreens() && m_game.GetSets())
        m_game.GetScreens()->GetModulesScreens()->GetSetsCC()->ApplySelectedBoard();
}

void GameMainMenuHost::RenderBoard()
{
    // The table under the cards (the background picture, when the board has one, is drawn full
    // screen before the scene; the game panel's preview draws into its viewport with no clearing).
    if (eng_current_device)
        eng_current_device->SetWorldMatrixToIdentity();
    // Drawn with the identity world matrix set above; a matrix left over from something drawn
    // earlier would otherwise displace the board.
    if (m_game.GetSets())
        m_game.GetSets()->BoardRender();
}

void GamePlayersHost::DrawPlatformIcon(char platform, const _Dimension *area, float alpha)
{
    PlatformDrawIcon(platform, area, alpha);
}

// --- Deck screens ---

CardsHost *GameDeckScreensHost::GetCardsHost()
{
    // The services object also acts as the host of the cards, so the deck screens get the same
    // host as the rest of the game.
    return m_game.GetServices();
}

char GameDeckScreensHost::GetPlatformLetter()
{
    return PlatformGetCurrentPlatform();
}

const char *GameDeckScreensHost::GetProgramIdName()
{
    return MainGetProgramIdName();
}

// --- Title graphics and the splash picture ---

void GameMainMenuHost::CreateTitleGraphics()
{
    // The title graphics belong to the player screens and are made for the players' host.
    // ReleaseTitleGraphics is the counterpart that frees them.
    UserScreensCreateGraphics(&m_game.GetHostSet().players);
}

EngTexture *GameMainMenuHost::GetTitleTexture(int face)
{
    // Only face 0 has a title texture. Every other face gives null, so the caller must be ready to
    // draw without one.
    return face == 0 ? UserScreensGetTitleTexture() : nullptr;
}

void GameMainMenuHost::ReleaseTitleGraphics()
{
    UserScreensReleaseGraphics();
}

bool GamePlayersHost::IsSplashOn()
{
    return SplashIsOn();
}

bool GamePlayersHost::StartPlayerSplash(float x, float y, float w, float h)
{
    // The order is set-up, then area, then start. When the set-up fails, the area is not touched
    // and the splash is not started.
    if (!SplashSetup("Data\\Main", "0130.dat", nullptr, nullptr, nullptr))
        return false;
    SplashSetArea(x, y, w, h, true);
    return SplashStart();
}

void GamePlayersHost::SetSplashFullyShown()
{
    SplashSetFullyShown();
}

void GamePlayersHost::TickSplash()
{
    SplashTick();
}

void GamePlayersHost::RenderSplash()
{
    // Drawing and ticking are separate calls, so the screen that shows the splash has to make
    // both.
    SplashRender(0);
}

void GamePlayersHost::CreateSplashGraphics()
{
    SplashCreateGraphics();
}

// --- Links out of the game ---

void GameMainMenuHost::GoOnline(const char *message)
{
    VariousGoOnlineToMakerPage(m_game.GetMWin(), message,
                               EngSecuritySettingsGetValue(ABOUT_SETTING_PRODUCT_PAGE, ""), 1, 1, 1, 1);
}

const char *Game::GetProductDisplayName()
{
    return MainGetProgramName();
}

bool GameMainMenuHost::SetupOtherGames()
{
    GameAdsCC *ads = m_game.GetScreens()
                         ? dynamic_cast<GameAdsCC *>(m_game.GetScreens()->GetController(KIV_SCREEN_GAME_ADS))
                         : nullptr;
    _UserOptions *options = m_game.GetUserOptions();
    // Both the ads screen and the player's options are needed further down, so they are tested
    // before anything is set up; a false answer leaves the ads untouched.
    if (!ads || !options)
        return false;
    GameAdsSetupAvailableAds();
    ads->SkipExitCountdown();
    ads->SetDisplayOptions(0, 1.0f, 0.75f);
    char path[400];
    snprintf(path, sizeof(path), "%s/ads/", EngSecuritySettingsGetValue(VARIOUS_SETTING_MAKER_ADDRESS, ""));
    _UserInfo *info = m_game.GetUserInfo();
    // The player's name goes along with the path; without player information an empty name is
    // passed instead of null.
    GameAdsSetInternetLinksPath(path, "Corvella_PC", info ? info->name : "");
    // Takes the address of the counter inside the player's options, not a copy, so a count changed
    // through it stays with that player's options.
    GameAdsSetCurGameAdVariable(&options->advertCounter);
    GameAdsSetTextCallback(GameAdsGetPicFilenameCB);
    return true;
}

// --- The options module's screens: cameras and web pages ---

void GameOptionsHost::SetCameraView(int n)
{
    // The number is passed on unchecked. Besides the player's cameras, this file itself uses -1
    // and 10 as views.
    if (m_game.GetCameras())
        m_game.GetCameras()->SetView(n);
}

void GameOptionsHost::ResetCameraToDefault(int n)
{
    if (m_game.GetCameras())
        m_game.GetCameras()->ResetCameraToDefault(n);
}

void GameOptionsHost::OpenWebAddress(const char *address)
{
    // A confirmation first, then the browser; the game stays.
    VariousGoOnline(m_game.GetMWin(), nullptr, address, true, true, false, false);
}
