// What the player's record, the scores, the statistics and the boards read of the game: the
// game table and the current games list of the rules engine, the player's files and options,
// the settings file, the clock and the toolkit's popups.

#include "game/Game.h"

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

void GameYesNoCB(MWin *, char result, void *)
{
    std::function<void(char)> answered = std::move(game_yes_no_answer);
    game_yes_no_answer = nullptr;
    if (answered)
        answered(result == MWIN_POPUP_RESULT_OK ? 1 : 0);
}

_UserSingleGameOptions *GameCurrentGameOptions(UserClass *user)
{
    return user && user->IsLoaded() ? user->GetGameOptionsForCurrentGame() : nullptr;
}
} // namespace

// --- UserGame ---

int Game::GetNumFullListGames()
{
    return GEN_NUM_GAMES;
}

const _FullGameListEntry *Game::GetFullListGame(int fullNum)
{
    return fullNum >= 0 && fullNum < GEN_NUM_GAMES ? &FullGameList[fullNum] : nullptr;
}

int Game::GetFullListGameNumFromGameCode(const char *code)
{
    return m_gen && code ? m_gen->GetFullListGameNumFromGameCode(code) : -1;
}

int Game::GetCurrentGameNum()
{
    return m_gen ? m_gen->currentGameNum : 0;
}

int Game::GetNumCurrentGames()
{
    return m_gen ? m_gen->numCurrentGames : 0;
}

int Game::GetFullListGameNumFromGameNum(int num)
{
    if (!m_gen || num < 0 || num >= m_gen->numCurrentGames)
        return -1;
    return m_gen->GetFullListGameNumFromGameNum(num);
}

void Game::DeleteAllSavedGames()
{
    if (m_gen)
        m_gen->DeleteAllSavedGames();
}

void Game::DeleteUsersScoresForAllGames()
{
    if (m_score)
        m_score->DeleteUsersScoresForAllGames();
}

void Game::DeleteStatsFile()
{
    if (m_stats)
        m_stats->DeleteStatsFile();
}

void Game::SaveSettingsWithLastPlayer(const char *name)
{
    _ResolutionSettings *s = ResolutionGetSettings();
    EngSafeStrcpy(s->last_player, name ? name : "", sizeof(s->last_player));
    ResolutionSaveToFile();
}

void Game::SaveSettingsMarkedUnfinished()
{
    ResolutionSaveToFileMarkedAsRunning();
}

void Game::EndSplash()
{
    SplashEnd();
}

void Game::SetOptionSubRecordDefaults(_UserOptions *options)
{
    if (!options)
        return;
    SetsSetDefaultOptions(reinterpret_cast<_SetsOptions *>(options->boardOptions));
    CamerasSetDefaultOptions(options->cameraOptions, -1);
    // Without lights the table and the cards are drawn black.
    LightsSetDefaultOptions(&options->lightOptions);
    options->printOptions[0] = 0;
    options->printOptions[1] = 0;
    options->printOptions[2] = 0;
}

// --- ScoresHost ---

const char *Game::UserName()
{
    return IsUserLoaded() ? m_user->GetUserInfo()->name : "";
}

unsigned Game::UserId()
{
    return IsUserLoaded() ? (unsigned)m_user->GetUserInfo()->playerId : 0;
}

const char *Game::UserCountryCode()
{
    return IsUserLoaded() ? CountryGetCountryCodeFromName(m_user->GetUserInfo()->country) : COUNTRY_UNKNOWN_CODE;
}

bool Game::UserFilePath(int file_type, char *buffer, unsigned size)
{
    if (!IsUserLoaded())
        return false;
    return UserGetFileName(buffer, size, m_user->GetUserInfo()->name, (_UserFileType)file_type) != nullptr;
}

int Game::CurrentGameScore()
{
    _UserSingleGameOptions *o = GameCurrentGameOptions(m_user);
    return o ? o->score : 0;
}

void Game::SetCurrentGameScore(int score)
{
    if (_UserSingleGameOptions *o = GameCurrentGameOptions(m_user))
        o->score = score;
}

void Game::CountGamePlayed()
{
    if (_UserSingleGameOptions *o = GameCurrentGameOptions(m_user))
        o->timesPlayed++;
}

int Game::GameSpeed()
{
    return IsUserLoaded() ? m_user->GetUserOptions()->gameSpeed : 0;
}

int Game::ScoresRange()
{
    return IsUserLoaded() ? m_user->GetUserOptions()->scoresRange : 0;
}

void Game::SetScoresRange(int range)
{
    if (IsUserLoaded())
        m_user->GetUserOptions()->scoresRange = (EngUInt8)range;
}

bool Game::UpdateScoresLists()
{
    return IsUserLoaded() && m_user->GetUserOptions()->updateScores != 0;
}

unsigned Game::GameTimeTenths()
{
    // The clock keeps the game's time in tenths in the game's options, up to date whenever its
    // text is made (and the score is worked out from there, so it is not remade here).
    const _UserSingleGameOptions *options = GameCurrentGameOptions(m_user);
    return options && options->elapsedTime > 0 ? (unsigned)options->elapsedTime : 0;
}

void Game::CheckGameTime(const char *name)
{
    if (m_game_time)
        m_game_time->Log(name);
}

double Game::Now()
{
    return eng_main_current_time;
}

void Game::Today(_EngMiscDate *date)
{
    if (date)
        EngMiscGetCurrentDate(date);
}

// The scores screen, once the screens exist.
static ScoresCC *ScoresScreen(KivScreens *screens)
{
    return screens ? dynamic_cast<ScoresCC *>(screens->GetController(KIV_SCREEN_SCORES)) : nullptr;
}

void Game::ScoresChanged()
{
    if (ScoresCC *scores = ScoresScreen(m_screens))
        scores->ScoresChanged();
}

void Game::SetScoresInfoText(const char *text)
{
    if (!text || !text[0])
        return;
    DebugNote("Scores: %s", text);
    if (ScoresCC *scores = ScoresScreen(m_screens))
        scores->SetInfoText(text);
}

bool Game::CanShowPopup()
{
    return m_mwin && m_mwin->IsOn() && !m_mwin->IsPopupOn();
}

void Game::ShowPopup(const char *title, const char *text, double close_after_seconds)
{
    if (!m_mwin)
        return;
    if (close_after_seconds > 0)
        m_mwin->PopupMessageForTime(title, text, close_after_seconds, 1);
    else
        m_mwin->PopupMessage(title, text);
}

void Game::ShowWaitMessage(const char *text)
{
    if (m_mwin && m_mwin->IsOn())
        m_mwin->PopupRenderWaitMessage(nullptr, text);
}

void Game::AskYesNo(const char *text, std::function<void(char answer)> answered)
{
    if (!m_mwin)
    {
        if (answered)
            answered(0);
        return;
    }
    game_yes_no_answer = std::move(answered);
    if (!m_mwin->PopupYesNo(nullptr, text, GameYesNoCB, this))
    {
        std::function<void(char)> refused = std::move(game_yes_no_answer);
        game_yes_no_answer = nullptr;
        if (refused)
            refused(0);
    }
}

_ResolutionSettings *Game::ResolutionSettings()
{
    return ResolutionGetSettings();
}

// --- SetsHost ---

_SetsOptions *Game::GetBoardOptions()
{
    return IsUserLoaded() ? reinterpret_cast<_SetsOptions *>(m_user->GetUserOptions()->boardOptions) : nullptr;
}
