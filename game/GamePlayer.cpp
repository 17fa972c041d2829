// Making a chosen player current (its graphics, its game, its options), recording where the
// player left and bringing the player back there, and leaving the player.

#include "game/Game.h"
#include "game/GameHosts.h"

#include <cmath>
#include <cstdio>

#include "cards/DeckOptions.h"
#include "cards/LoadCards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngLanguages.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/core/EngScreens.h"
#include "engine/core/EngString.h"
#include "engine/core/EngWinMain.h"
#include "game/Cameras.h"
#include "game/GameMenu.h"
#include "game/AnimPlayer.h"
#include "game/TutPlay.h"
#include "game/Tutorials.h"
#include "game/GameTime.h"
#include "game/Misc.h"
#include "game/Sound.h"
#include "mwin/MWin.h"
#include "rules/GenClass.h"
#include "rules/KivCards.h"
#include "screens/main/KivScreens.h"
#include "screens/options/Sets.h"
#include "screens/players/Country.h"
#include "screens/players/Score.h"
#include "screens/players/Stats.h"
#include "screens/players/UserClass.h"

#include <cstdlib>

namespace
{
// The last card-picture step; the progress reaches 100 % after it.
const int GAME_USER_GRAPHICS_LAST_STEP = 75;
const int GAME_CARD_PICTURES = 70;
double game_last_progress_time = -1;

#define GAME_COUNTRY_AGAIN_TEXT "Your country needs to be updated - please select it again."
} // namespace

// The percentage shown for a step of the player's graphics: "1" below 1 %, else rounded.
static void GameProgressPercent(int step, char *out, unsigned size)
{
    float percent = step / 0.75f;
    if (percent < 1)
        snprintf(out, size, "1");
    else
        snprintf(out, size, "%d", (int)std::lround(percent));
}

void GamePlayersHost::AfterUserLoaded(char new_player, char unload_sounds_only)
{
    if (unload_sounds_only)
    {
        if (m_game.GetSound() && m_game.GetSound()->AreSoundsLoaded())
            m_game.GetSound()->UnloadSounds();
        return;
    }
    if (!m_game.IsUserLoaded() || !m_game.GetGenClass())
        return;
    if (m_game.GetKivCards())
        m_game.GetKivCards()->Init((_EngLayout)-1);
    m_game.GetGenClass()->GamesSetupCurrentGames();
    int current = m_game.GetUserClass()->GetUserOptions()->mainMenuGame;
    if (current < 0 || current >= m_game.GetGenClass()->numCurrentGames)
        current = 0;
    // The rules engine takes the player's game now: its set-up below starts from it.
    m_game.GetGenClass()->currentGameNum = current;
    // The start screen is left for the main menu below, in this same tick: the graphics' reset
    // does not start it again first.
    m_game.SetScreenStartedAfterReset(true);
    const bool made = m_game.CreateUserGraphics();
    m_game.SetScreenStartedAfterReset(false);
    if (!made)
    {
        EngMainShowPrematureExitMessage();
        std::exit(-1);
    }
    if (m_game.GetSound())
    {
        if (m_game.GetSound()->AreSoundsLoaded())
            m_game.GetSound()->UnloadSounds();
        m_game.GetSound()->LoadSounds();
    }
    m_game.GetGenClass()->Init(0);
    m_game.SetGameState(GAME_STATE_MAIN_MENU);
    m_game.GetGenClass()->SetCurrentGame(current);
    m_game.GetHostSet().options.SetCardSoundsFromOptions();
    m_game.SetCursorSpeedIfNeeded();
    if (m_game.GetStats())
        m_game.GetStats()->CheckFileOk();
    // The sound device wakes at a change of volume: three divisions and three multiplications
    // leave the volume where it was.
    float *volume = &m_game.GetUserClass()->GetUserOptions()->cardSoundVolume;
    const float start = *volume;
    for (int i = 0; i < 6; i++)
    {
        *volume = (i % 2 == 0) ? *volume / 1.5f : *volume * 1.5f;
        if (m_game.GetSound())
            m_game.GetSound()->SetVolumes();
    }
    *volume = start;
    if (m_game.GetScreens())
        m_game.GetScreens()->GotoScreen(KIV_SCREEN_MAIN, nullptr);
    if (CountryGetCountryNumFromName(m_game.GetUserClass()->GetUserInfo()->country) < 0)
    {
        CountrySetContinueCallback(&Game::GameAfterCountrySelectedAgainCB_Static, &m_game);
        if (m_game.GetMWin())
            m_game.GetMWin()->PopupMessage(nullptr, GAME_COUNTRY_AGAIN_TEXT,
                                           &Game::GameSelectCountryAgainCB_Static, &m_game);
        return;
    }
    m_game.CreateMenuGraphics();
    // A returning player's end state starts the screen shown again after this reset when it is
    // the one the player left (the main menu, as it was left): the reset does not start it once
    // more before.
    const unsigned end_screen = new_player ? 0 : m_game.EndStateScreen();
    m_game.SetScreenStartedAfterReset(end_screen != 0 && m_game.GetScreens() &&
                                      end_screen == m_game.GetScreens()->GetCurrentScreen());
    m_game.AfterUserGraphics();
    m_game.SetScreenStartedAfterReset(false);
    if (!new_player)
        m_game.RestoreUserEndState();
}

void Game::GameSelectCountryAgainCB_Static(MWin *, char, void *game)
{
    Game *g = static_cast<Game *>(game);
    if (!g)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return;
    }
    if (g->m_parts.screens)
        g->m_parts.screens->GotoScreen(KIV_SCREEN_COUNTRY, nullptr);
}

void Game::GameAfterCountrySelectedAgainCB_Static(void *game)
{
    Game *g = static_cast<Game *>(game);
    if (!g)
    {
        DebugErrorCode(ENG_FUNC, 'IERR');
        return;
    }
    if (g->IsUserLoaded())
        EngSafeStrcpy(g->m_parts.user->GetUserInfo()->country,
                      CountryGetCountryNameFromCode(CountryGetChosenCountryCode()), USER_COUNTRY_FIELD_SIZE);
    if (g->m_parts.screens)
        g->m_parts.screens->GoBack();
}

char Game::CreateUserGraphics()
{
    if (!IsUserLoaded())
        return true;
    signed char r;
    int step = 0;
    do
    {
        r = CreateUserGraphicsPart(step, 1);
        if (step == GAME_USER_GRAPHICS_LAST_STEP || eng_main_current_time - game_last_progress_time > 0.1)
        {
            char percent[8];
            GameProgressPercent(step, percent, sizeof(percent));
            game_last_progress_time = eng_main_current_time;
            DebugNote("%s %s%%", m_parts.user->GetUserInfo()->name, percent);
        }
        step++;
    } while (r > 0);
    if (r < 0)
    {
        DebugError(ENG_FUNC, "Could not create user graphics.");
        if (eng_main_program)
            eng_main_program->ForceExitNow(nullptr, nullptr, 0);
        return false;
    }
    AfterUserGraphics();
    return true;
}

signed char Game::CreateUserGraphicsPart(int step, char flag)
{
    if (step == 0)
    {
        m_deck_generation_pending = 0;
        return 1;
    }
    if (step == 1)
    {
        signed char r = m_parts.load_cards ? m_parts.load_cards->GenerateDeckIfNeeded(1, 0, 1) : 0;
        m_deck_generation_pending = r < 0 ? 1 : (EngUInt8)r;
        return 1;
    }
    if (step == 2)
    {
        if (m_deck_generation_pending)
        {
            if (!m_parts.load_cards || m_parts.load_cards->GenerateDeckIfNeeded(0, 0, 1) < 0)
            {
                DebugError(ENG_FUNC, "Could not generate deck");
                return -1;
            }
            m_deck_generation_pending = 0;
        }
        return 1;
    }
    if (step >= 3 && step < 3 + GAME_CARD_PICTURES)
    {
        if (!m_parts.kiv_cards || !m_parts.kiv_cards->CreateGraphics(step - 3))
        {
            DebugError(ENG_FUNC, "Could not load cards [%d]", step - 3);
            return -1;
        }
        return 1;
    }
    if (step == 73 || step == 74)
    {
        // The deck chooser, the deck designer and the boards screen make their pictures again
        // with the screens' own graphics (KivScreens::RecreateGraphics, or as they are shown);
        // these two steps only keep the progress's count.
        return 1;
    }
    return 0;
}

void Game::ReleaseUserGraphics()
{
    if (m_parts.sets)
        m_parts.sets->ReleaseGraphics();
    if (m_parts.load_cards)
        m_parts.load_cards->DestroyGraphics();
    if (m_parts.kiv_cards)
        m_parts.kiv_cards->DestroyGraphics();
}

void Game::AfterUserGraphics()
{
    SetNearFarPlanes(-1);
    if (m_parts.cameras)
        m_parts.cameras->SetView(-1);
    UpdateCameraLightsAndBoard();
    ResetAfterDeviceChange();
}

void Game::SetUserEndState()
{
    if (!IsUserLoaded())
        return;
    if (m_parts.anim_player && m_parts.anim_player->IsPlaying())
    {
        int from = m_parts.anim_player->GetStartedFrom();
        if (m_parts.game_menu)
            m_parts.game_menu->ReturnToMainMenu(6);
        if (from == 1 && m_parts.screens)
            m_parts.screens->GotoScreen(KIV_SCREEN_VIDEOS, nullptr);
        else if (from < 1 || from > 4)
            DebugError(ENG_FUNC, "Unknown from where %d", from);
    }
    RecordUserEndState(false);
}

void Game::RecordUserEndState(bool main_menu)
{
    if (!IsUserLoaded())
        return;
    _UserInfo *info = m_parts.user->GetUserInfo();
    info->endStateMode = main_menu ? GAME_STATE_MAIN_MENU : m_state;
    info->endStateScreen =
        !main_menu && IsScreenShown() && m_parts.screens ? (EngInt32)m_parts.screens->GetCurrentScreen() : -1;
}

void Game::RestoreUserEndState()
{
    if (!IsUserLoaded() || !m_parts.screens)
        return;
    if (!IsScreenShown() || m_parts.screens->GetCurrentScreen() == 0)
        m_parts.screens->StartScreen(KIV_SCREEN_MAIN, -1);
    _UserOptions *o = m_parts.user->GetUserOptions();
    const float v = m_parts.user->GetSavedProgramVersion(nullptr);
    if (v < 6.71f)
    {
        for (int i = 0; i < 2; i++)
        {
            if (o->touchDisplay[i] < 10)
                o->touchDisplay[i] = 100;
        }
    }
    if (v < 6.4f)
    {
        SetsSetDefaultOptions(reinterpret_cast<_SetsOptions *>(o->boardOptions));
        DecksSetDefaultOptions(reinterpret_cast<_DeckOptionsOld *>(o->deckOptions), 0);
    }
    if (v < 6.0f)
        m_parts.user->ResetOptionsAddedInVersion6();
    if (v < 6.36f)
    {
        // The camera presets get their built-in values with the cameras component.
        o->cameraView = 1;
    }
    if (v < 6.5f)
    {
        // The version history is shown instead of resuming.
        return;
    }
    const _UserInfo *info = m_parts.user->GetUserInfo();
    if (info->endStateMode == GAME_STATE_PLAYING)
    {
        // The main menu resumes a valid saved game of the current game.
        if (m_parts.gen && m_parts.gen->CheckForSavedGame())
            DebugNote("A saved game is waiting to be continued.");
        return;
    }
    if (const unsigned screen = EndStateScreen())
        m_parts.screens->GotoScreen(screen, nullptr);
}

unsigned Game::EndStateScreen()
{
    if (!IsUserLoaded() || !m_parts.screens || m_parts.user->GetSavedProgramVersion(nullptr) < 6.5f)
        return 0;
    const _UserInfo *info = m_parts.user->GetUserInfo();
    if (info->endStateMode != GAME_STATE_MAIN_MENU)
        return 0;
    const int screen = info->endStateScreen;
    if (screen <= 0 || screen > 33)
        return 0;
    unsigned id = (unsigned)screen;
    switch (screen)
    {
        case 4: case 5: case 6: case 7: case 9: case 10: case 11: case 18: case 21: case 22: case 23: case 32:
        case 33:
        case 30:
            return 0;
        case 15:
        case 31:
            id = KIV_SCREEN_FRIENDS;
            break;
        default:
            break;
    }
    // A screen this program does not have is not shown: the screen shown stays.
    EngScreens *screens = m_parts.screens->GetEngScreens();
    return screens && screens->GetScreenFromID(id, nullptr) ? id : 0;
}

void Game::UnloadCurrentUser()
{
    RestoreCursorSpeed();
    SetUserEndState();
    if (m_parts.user)
        m_parts.user->Save();
    ReleaseUserGraphics();
    if (m_parts.user)
        m_parts.user->SetUnloaded();
    if (m_parts.sound)
        m_parts.sound->UnloadSounds();
}
