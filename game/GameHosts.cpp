// The hosts of the player's record (GameUserGame), the scores and statistics (GameScoresHost) and
// the boards (GameSetsHost): the game table and the current games list of the rules engine, the
// player's files and options, the settings file, the clock and the toolkit's popups. At the end,
// what each host hands on as it stands to the game or to the host that carries it out.

#include "game/Game.h"
#include "game/GameHosts.h"

#include <cstring>

#include "cards/DeckOptions.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMiscDate.h"
#include "engine/core/EngString.h"
#include "game/Cameras.h"
#include "game/GameMenu.h"
#include "game/TutPlay.h"
#include "game/Tutorials.h"
#include "game/Splash.h"
#include "game/GameTime.h"
#include "game/Misc.h"
#include "game/ResolutionSettings.h"
#include "mwin/MWin.h"
#include "records/UserOptions.h"
#include "rules/GenClass.h"
#include "rules/GenTypes.h"
#include "screens/options/Sets.h"
#include "screens/players/Country.h"
#include "screens/options/Lights.h"
#include "screens/main/KivScreens.h"
#include "screens/players/Score.h"
#include "screens/players/ScoresCC.h"
#include "screens/players/Stats.h"
#include "screens/players/UserClass.h"

namespace
{
// The answer of the scores' yes/no question, kept while its popup is up.
std::function<void(char)> game_yes_no_answer;

// The popup calls this once it has an answer. The window and the data pointer go unused, because
// the function to call waits in game_yes_no_answer.
void GameYesNoCB(MWin *, char result, void *)
{
    // The function is taken out of the shared slot before it is called, since it may ask a further
    // question through AskYesNo. Clearing the slot after the call would wipe the function of that
    // new question. The explicit nullptr is needed because a moved-from std::function is not
    // guaranteed to be empty.
    std::function<void(char)> answered = std::move(game_yes_no_answer);
    game_yes_no_answer = nullptr;
    // Only the OK result counts as yes and gives 1; any other result gives 0. An empty function is
    // allowed and simply gets no call.
    if (answered)
        answered(result == MWIN_POPUP_RESULT_OK ? 1 : 0);
}

// Gives null with no user, with a user whose record is not loaded, or when the record itself
// returns none. Callers therefore test the pointer before they read or write through it.
_UserSingleGameOptions *GameCurrentGameOptions(UserClass *user)
{
    return user && user->IsLoaded() ? user->GetGameOptionsForCurrentGame() : nullptr;
}
} // namespace

// --- UserGame ---

int GameUserGame::GetNumFullListGames()
{
    return GEN_NUM_GAMES;
}

const _FullGameListEntry *GameUserGame::GetFullListGame(int fullNum)
{
    // Valid numbers run from 0 to GEN_NUM_GAMES - 1. The pointer leads into the shared table, not
    // to a copy, and is null for a number outside that range.
    return fullNum >= 0 && fullNum < GEN_NUM_GAMES ? &FullGameList[fullNum] : nullptr;
}

int GameUserGame::GetFullListGameNumFromGameCode(const char *code)
{
    // -1 stands for no answer when the rules engine does not exist yet or the code is null, so
    // test the result before using it as an index.
    return m_game.GetGenClass() && code ? m_game.GetGenClass()->GetFullListGameNumFromGameCode(code) : -1;
}

int Game::GetCurrentGameNum()
{
    // Without a rules engine the answer is 0, which is also a valid place in a list that is not
    // empty. A caller that must tell the two apart has to check GetGenClass itself.
    return m_parts.gen ? m_parts.gen->currentGameNum : 0;
}

int GameUserGame::GetNumCurrentGames()
{
    return m_game.GetGenClass() ? m_game.GetGenClass()->numCurrentGames : 0;
}

// Turns a place in the current games list into a place in the full game table; the two numberings
// must not be mixed. With numCurrentGames at 5, num 4 is passed on to the engine, while 5 and -1
// both give -1.
int GameUserGame::GetFullListGameNumFromGameNum(int num)
{
    if (!m_game.GetGenClass() || num < 0 || num >= m_game.GetGenClass()->numCurrentGames)
        return -1;
    return m_game.GetGenClass()->GetFullListGameNumFromGameNum(num);
}

void GameUserGame::DeleteAllSavedGames()
{
    // With no rules engine the request is dropped without a sign to the caller. The two methods
    // below treat missing scores and statistics the same way.
    if (m_game.GetGenClass())
        m_game.GetGenClass()->DeleteAllSavedGames();
}

void GameUserGame::DeleteUsersScoresForAllGames()
{
    if (m_game.GetScore())
        m_game.GetScore()->DeleteUsersScoresForAllGames();
}

void GameUserGame::DeleteStatsFile()
{
    if (m_game.GetStats())
        m_game.GetStats()->DeleteStatsFile();
}

void GameUserGame::SaveSettingsWithLastPlayer(const char *name)
{
    _ResolutionSettings *s = ResolutionGetSettings();
    // A null name is stored as an empty one, and the copy is limited to the size of last_player.
    // The name has to be in the settings before the save, which takes no argument and so cannot be
    // told of it.
    EngSafeStrcpy(s->last_player, name ? name : "", sizeof(s->last_player));
    ResolutionSaveToFile();
}

void GameUserGame::SaveSettingsMarkedUnfinished()
{
    ResolutionSaveToFileMarkedAsRunning();
}

void GameUserGame::EndSplash()
{
    SplashEnd();
}

void GameUserGame::SetOptionSubRecordDefaults(_UserOptions *options)
{
    if (!options)
        return;
    // The record keeps its board options as plain storage that is read as _SetsOptions.
    // GetBoardOptions makes the same cast, so both must change together if the type does.
    SetsSetDefaultOptions(reinterpret_cast<_SetsOptions *>(options->boardOptions));
    CamerasSetDefaultOptions(options->cameraOptions, -1);
    // Without lights the table and the cards are drawn black.
    LightsSetDefaultOptions(&options->lightOptions);
    options->printOptions[0] = 0;
    options->printOptions[1] = 0;
    options->printOptions[2] = 0;
}

// --- ScoresHost ---

const char *GameScoresHost::UserName()
{
    // With no user this is an empty string, not null, so it can be used as text without a test.
    return m_game.IsUserLoaded() ? m_game.GetUserClass()->GetUserInfo()->name : "";
}

unsigned GameScoresHost::UserId()
{
    return m_game.IsUserLoaded() ? (unsigned)m_game.GetUserClass()->GetUserInfo()->playerId : 0;
}

const char *GameScoresHost::UserCountryCode()
{
    // The record holds the country by name, and the code is looked up from it on each call.
    return m_game.IsUserLoaded()
               ? CountryGetCountryCodeFromName(m_game.GetUserClass()->GetUserInfo()->country)
               : COUNTRY_UNKNOWN_CODE;
}

bool GameScoresHost::UserFilePath(int file_type, char *buffer, unsigned size)
{
    // On this path the buffer is left as it was, so its contents mean something only after a true
    // result.
    if (!m_game.IsUserLoaded())
        return false;
    // The interface passes the file type as a plain int, and it is cast here without a range
    // check. Callers must give a value of _UserFileType.
    return UserGetFileName(buffer, size, m_game.GetUserClass()->GetUserInfo()->name,
                           (_UserFileType)file_type) != nullptr;
}

int GameScoresHost::CurrentGameScore()
{
    _UserSingleGameOptions *o = GameCurrentGameOptions(m_game.GetUserClass());
    return o ? o->score : 0;
}

void GameScoresHost::SetCurrentGameScore(int score)
{
    // With no options for the current game the score is dropped, and CurrentGameScore goes on
    // answering 0.
    if (_UserSingleGameOptions *o = GameCurrentGameOptions(m_game.GetUserClass()))
        o->score = score;
}

void GameScoresHost::CountGamePlayed()
{
    if (_UserSingleGameOptions *o = GameCurrentGameOptions(m_game.GetUserClass()))
        o->timesPlayed++;
}

int GameScoresHost::GameSpeed()
{
    return m_game.IsUserLoaded() ? m_game.GetUserClass()->GetUserOptions()->gameSpeed : 0;
}

int GameScoresHost::ScoresRange()
{
    return m_game.IsUserLoaded() ? m_game.GetUserClass()->GetUserOptions()->scoresRange : 0;
}

void GameScoresHost::SetScoresRange(int range)
{
    // The option is one byte wide, so range must lie between 0 and 255. A value of 256 would be
    // stored as 0.
    if (m_game.IsUserLoaded())
        m_game.GetUserClass()->GetUserOptions()->scoresRange = (EngUInt8)range;
}

bool GameScoresHost::UpdateScoresLists()
{
    return m_game.IsUserLoaded() && m_game.GetUserClass()->GetUserOptions()->updateScores != 0;
}

unsigned GameScoresHost::GameTimeTenths()
{
    // The clock keeps the game's time in tenths in the game's options, up to date whenever its
    // text is made (and the score is worked out from there, so it is not remade here).
    const _UserSingleGameOptions *options = GameCurrentGameOptions(m_game.GetUserClass());
    // A time of 125 means 12.5 seconds. The test for a positive time comes before the cast because
    // a negative one would turn into a huge unsigned number.
    return options && options->elapsedTime > 0 ? (unsigned)options->elapsedTime : 0;
}

void GameScoresHost::CheckGameTime(const char *name)
{
    if (m_game.GetGameTime())
        m_game.GetGameTime()->Log(name);
}

double GameScoresHost::Now()
{
    // Reads the engine's time variable, not the system clock, so the value moves on only when the
    // engine updates it.
    return eng_main_current_time;
}

void GameScoresHost::Today(_EngMiscDate *date)
{
    if (date)
        EngMiscGetCurrentDate(date);
}

// The scores screen, once the screens exist.
static ScoresCC *ScoresScreen(KivScreens *screens)
{
    // The screen registry finds a controller by number and returns it as a general type. The
    // dynamic_cast gives null both for no controller and for one of another class, so callers need
    // just one test.
    return screens ? dynamic_cast<ScoresCC *>(screens->GetController(KIV_SCREEN_SCORES)) : nullptr;
}

void GameScoresHost::ScoresChanged()
{
    if (ScoresCC *scores = ScoresScreen(m_game.GetScreens()))
        scores->ScoresChanged();
}

void GameScoresHost::SetScoresInfoText(const char *text)
{
    // An empty text does not clear the line on the scores screen; whatever was shown last stays
    // there.
    if (!text || !text[0])
        return;
    // The note is written before the screen is looked for, so the message is kept even when there
    // is no scores screen. Passing the text through "%s" keeps a percent sign in it from being
    // read as a format.
    DebugNote("Scores: %s", text);
    if (ScoresCC *scores = ScoresScreen(m_game.GetScreens()))
        scores->SetInfoText(text);
}

bool GameScoresHost::CanShowPopup()
{
    // The order matters: the first test guards the two calls after it. ShowPopup and AskYesNo do
    // not make this check themselves, so it is up to the caller to ask first.
    return m_game.GetMWin() && m_game.GetMWin()->IsOn() && !m_game.GetMWin()->IsPopupOn();
}

void GameScoresHost::ShowPopup(const char *title, const char *text, double close_after_seconds)
{
    if (!m_game.GetMWin())
        return;
    // A time of 5 opens a popup that is given 5 seconds; 0 or a negative number opens one with no
    // time limit passed.
    if (close_after_seconds > 0)
        m_game.GetMWin()->PopupMessageForTime(title, text, close_after_seconds, 1);
    else
        m_game.GetMWin()->PopupMessage(title, text);
}

void GameScoresHost::ShowWaitMessage(const char *text)
{
    if (m_game.GetMWin() && m_game.GetMWin()->IsOn())
        m_game.GetMWin()->PopupRenderWaitMessage(nullptr, text);
}

// Callers may count on an answer even when no popup can be opened: a missing window or a refused
// popup both answer 0, the same as no. Those answers arrive before this method returns, the
// player's own normally afterwards.
void GameScoresHost::AskYesNo(const char *text, std::function<void(char answer)> answered)
{
    if (!m_game.GetMWin())
    {
        if (answered)
            answered(0);
        return;
    }
    // Stored before the popup is opened, so that GameYesNoCB finds it however soon it is called.
    // There is one slot, so a second question would replace a function still waiting.
    game_yes_no_answer = std::move(answered);
    if (!m_game.GetMWin()->PopupYesNo(nullptr, text, GameYesNoCB, this))
    {
        // No callback will come for a popup that did not open, so the slot is emptied here. As in
        // GameYesNoCB, it is emptied before the call so that the function may ask again.
        std::function<void(char)> refused = std::move(game_yes_no_answer);
        game_yes_no_answer = nullptr;
        if (refused)
            refused(0);
    }
}

_ResolutionSettings *GameScoresHost::ResolutionSettings()
{
    return ResolutionGetSettings();
}

// --- SetsHost ---

_SetsOptions *GameSetsHost::GetBoardOptions()
{
    // Points into the loaded user's own options, so changes made through it land in the player's
    // record. It must not be kept once that user is unloaded.
    return m_game.IsUserLoaded()
               ? reinterpret_cast<_SetsOptions *>(m_game.GetUserClass()->GetUserOptions()->boardOptions)
               : nullptr;
}

// --- The set of hosts ---

GameHostSet::GameHostSet(Game &game)
    : user_game(game), in_game(game), players(game), options(game), deck_screens(game), extras(game),
      main_menu(game), playing(game), scores(game), sets(game)
{
    // Each host is added under its interface, named in the template argument, so a new screen host
    // needs a line here as well as a member. The playing, scores and sets hosts are left out
    // because they are given out separately.
    screens.Add<UserGame>(&user_game)
        .Add<PlayersHost>(&players)
        .Add<OptionsHost>(&options)
        .Add<DeckScreensHost>(&deck_screens)
        .Add<ExtrasHost>(&extras)
        .Add<MainMenuHost>(&main_menu)
        .Add<InGameHost>(&in_game);
}

// --- What the hosts hand on to the game or to another host ---

int GameUserGame::GetCurrentGameNum()
{
    return m_game.GetCurrentGameNum();
}

UserClass *GamePlayersHost::GetUserClass()
{
    return m_game.GetUserClass();
}

MWin *GamePlayersHost::GetMWin()
{
    return m_game.GetMWin();
}

Score *GamePlayersHost::GetScoresTables()
{
    return m_game.GetScore();
}

Stats *GamePlayersHost::GetPlayerStats()
{
    return m_game.GetStats();
}

int GamePlayersHost::GetGameState()
{
    return m_game.GetGameState();
}

void GamePlayersHost::LeaveScreen()
{
    m_game.LeaveScreen();
}

_UserOptions *GamePlayersHost::GetUserOptions()
{
    return m_game.GetUserOptions();
}

_UserInfo *GamePlayersHost::GetUserInfo()
{
    return m_game.GetUserInfo();
}

_UserSingleGameOptions *GamePlayersHost::GetGameOptionsForCurrentGame()
{
    return m_game.GetGameOptionsForCurrentGame();
}

void GamePlayersHost::EndCurrentGame()
{
    m_game.EndCurrentGame();
}

void GamePlayersHost::MenuNewGame()
{
    m_game.MenuNewGame();
}

GenClass *GameOptionsHost::GetGenClass()
{
    return m_game.GetGenClass();
}

Sets *GameOptionsHost::GetSets()
{
    return m_game.GetSets();
}

// Goes through the game, whereas GameScoresHost asks ResolutionGetSettings directly.
_ResolutionSettings *GameOptionsHost::GetResolutionSettings()
{
    return m_game.GetResolutionSettings();
}

bool GameOptionsHost::MenuReturnToMainMenu(int reason)
{
    return m_game.MenuReturnToMainMenu(reason);
}

void GameOptionsHost::UpdateCameraLightsAndBoard()
{
    m_game.UpdateCameraLightsAndBoard();
}

void GameOptionsHost::SetupClearColour(char flag)
{
    m_game.SetupClearColour(flag);
}

void GameOptionsHost::UpdateLightsAndBoard()
{
    m_game.UpdateLightsAndBoard();
}

void GameOptionsHost::RenderScene(char board_only)
{
    m_game.RenderScene(board_only);
}

void GameOptionsHost::SetCursorSpeedIfNeeded()
{
    m_game.SetCursorSpeedIfNeeded();
}

void GameOptionsHost::RestoreCursorSpeed()
{
    m_game.RestoreCursorSpeed();
}

const char *GameOptionsHost::GetProductDisplayName()
{
    return m_game.GetProductDisplayName();
}

void GameDeckScreensHost::SetGameState(int state)
{
    m_game.SetGameState(state);
}

const char *GameDeckScreensHost::GetMainProgramName()
{
    return m_game.GetMainProgramName();
}

Videos *GameExtrasHost::GetVideosList()
{
    return m_game.GetVideos();
}

void GameMainMenuHost::SaveState()
{
    m_game.SaveState();
}

char GameMainMenuHost::CreateMenuGraphics()
{
    return m_game.CreateMenuGraphics();
}

void GameMainMenuHost::DestroyMenuGraphics()
{
    m_game.DestroyMenuGraphics();
}

MWin *GamePlayingHost::GetMWin()
{
    return m_game.GetMWin();
}

void GamePlayingHost::SetGameState(int state)
{
    m_game.SetGameState(state);
}

void GamePlayingHost::ShowInGameMenu()
{
    m_game.ShowInGameMenu();
}

void GamePlayingHost::ShowMenuButton(char show)
{
    // This and the calls below that use GetHostSet reuse a sibling's method, so the in-game menu
    // and the screens share one piece of work. The sibling is looked up at each call, which leaves
    // the hosts free of pointers to each other.
    m_game.GetHostSet().in_game.ShowMenuButton(show);
}

void GamePlayingHost::PauseGameTime(char cardsFaceDown)
{
    m_game.GetHostSet().options.PauseGameTime(cardsFaceDown);
}

void GamePlayingHost::ResetGameTime()
{
    // The clock is split between two siblings: the reset belongs to the main menu's host, while
    // pausing and the clock text belong to the options host.
    m_game.GetHostSet().main_menu.ResetGameTime();
}

void GamePlayingHost::UpdateGameClockText(char force)
{
    m_game.GetHostSet().options.UpdateGameClockText(force);
}

void GamePlayingHost::ResetCurrentScore()
{
    m_game.GetHostSet().players.ResetCurrentScore();
}

void GamePlayingHost::RestoreCursorSpeed()
{
    m_game.RestoreCursorSpeed();
}

void GamePlayingHost::RestartTutorialsIfOn()
{
    m_game.GetHostSet().in_game.RestartTutorialsIfOn();
}

char GamePlayingHost::AreTutorialsOn()
{
    return m_game.GetHostSet().in_game.AreTutorialsOn();
}

void GamePlayingHost::StopPlayback()
{
    m_game.GetHostSet().main_menu.StopPlayback();
}

void GamePlayingHost::UpdateCameraLightsAndBoard()
{
    m_game.UpdateCameraLightsAndBoard();
}

void GamePlayingHost::SetupClearColour(char flag)
{
    m_game.SetupClearColour(flag);
}

void GamePlayingHost::RenderBoard()
{
    m_game.GetHostSet().main_menu.RenderBoard();
}

EngTexture *GamePlayingHost::GetScoreBackground()
{
    return m_game.GetScoreBackground();
}

bool GameScoresHost::IsUserLoaded()
{
    // The same test guards the methods above that read the user's record, so a true answer here
    // means they give real values and not their defaults.
    return m_game.IsUserLoaded();
}
