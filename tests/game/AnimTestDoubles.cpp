// Stand-ins for the components around the card animations (see AnimTestDoubles.h).

#include "tests/game/AnimTestDoubles.h"

#include <cstring>

#include "engine/core/EngMain.h"
#include "game/AnimGameOver.h"
#include "game/AnimPlayer.h"
#include "game/Cameras.h"
#include "game/Effects.h"
#include "game/Game.h"
#include "game/GameMenu.h"
#include "game/GameTime.h"
#include "game/Sound.h"
#include "game/Tutorials.h"
#include "mwin/MWin.h"
#include "mwin/MWinScreens.h"
#include "rules/GenClassKivCards.h"
#include "screens/main/GameCC.h"
#include "screens/main/InGameCC.h"
#include "screens/main/MainCC.h"
#include "screens/players/Score.h"
#include "screens/players/Stats.h"
#include "screens/players/UserClass.h"
#include "screens/players/UserInfo.h"
#include "screens/players/UserSingleGameOptions.h"

// Supplies the game object and the parts around the card animations, so that the real Cards,
// GenClass and Anim can run without screens or sound. The AnimWorld constructor points anim_world
// at itself and the destructor clears it, so one world is current at a time. Game's getters return
// that world's own objects, or null when there is none, and otherwise fixed objects shared by all
// worlds. The methods of those parts do nothing, return a fixed answer or add to the world's log,
// which a test reads after ticking the animation.
AnimWorld *anim_world = nullptr;

namespace
{
Game the_game;
AnimPlayer the_player;
AnimGameOver the_celebration;
GameTime the_clock;
GameMenu the_menu;
Stats the_stats;
Sound the_sound;
Effects the_effects;
Tutorials the_tutorials;
TutPlay the_tutplay;
MWin the_mwin;
MWinScreens the_screens;
MainCC the_main;
InGameCC the_in_game;
GameCC the_game_panel;
Score the_score;
UserClass the_user;
Cameras the_cameras;

// Callbacks from different components go into one list, so a test can check their order relative
// to each other.
void Step(const char *what)
{
    // The fixed objects outlive every world, so a call made while none exists is dropped.
    if (anim_world)
        anim_world->log.steps.push_back(what);
}
} // namespace

// --- The world ---

AnimWorld::AnimWorld()
{
    // Set before the parts are built, so a getter called during their construction already reaches
    // this world. GetCards still returns null until the new Cards has been stored.
    anim_world = this;
    UserOptionsSetFieldDefaults(&options);
    options.cardSpeed = 7;
    memset(&userInfo, 0, sizeof(userInfo));
    cards = std::make_unique<Cards>(&the_game);
    cards->SetCardDimensions(5.8f, 8.12f, 0.05f, 0, 0, 0);
    // TickUntilDone adds this period once per tick, so 60 ticks move the engine's time on by about
    // 1.
    eng_main_frame_period = 1.0f / 60;
}

AnimWorld::~AnimWorld()
{
    // Anim goes first, then the engine, then the cards, all while anim_world is still set. Left to
    // the implicit member destruction, they would go after the pointer was cleared, and their
    // destructors would get null from the getters.
    anim.reset();
    gen.reset();
    cards.reset();
    anim_world = nullptr;
}

GenClass *AnimWorld::MakeDealtGame(const char *code, int seed, bool land)
{
    // The old Anim is destroyed before the engine it worked with is replaced. The new one is made
    // only once GetGenClass returns the new engine.
    anim.reset();
    gen = std::make_unique<GenClass>(&the_game);
    anim = std::make_unique<Anim>(&the_game);
    anim->Reset();
    gen->GamesSetupCurrentGames();
    // The game must be current before the deal, as StartNewGameWithSeed is given only the seed and
    // a flag.
    gen->currentGameNum = gen->GamesGetGameNumFromNameCode(code, 1);
    gen->StartNewGameWithSeed(seed, 1);
    if (land)
        TickUntilDone();
    // Cleared last, so a test sees only what happens after this call. With land false the
    // remaining frames of the deal are still to come, and what they report does get logged. The
    // returned engine stays owned by the world and is valid until the next call or the world's
    // end.
    log = AnimDoublesLog();
    return gen.get();
}

// Returns 0 when there is no Anim or it is idle. A result equal to limit can mean that the
// animation was cut off, so check IsOn to tell the two apart.
int AnimWorld::TickUntilDone(int limit)
{
    int ticks = 0;
    while (anim && anim->IsOn() && ticks < limit)
    {
        // No main loop runs here, so the clock is moved by hand, and before Tick, so that each
        // tick sees a new time.
        eng_main_current_time += eng_main_frame_period;
        anim->Tick();
        ticks++;
    }
    return ticks;
}

// --- The game and its components ---

Cards *Game::GetCards()
{
    return anim_world ? anim_world->cards.get() : nullptr;
}
GenClass *Game::GetGenClass()
{
    return anim_world ? anim_world->gen.get() : nullptr;
}
KivCards *Game::GetKivCards()
{
    return nullptr;
}
_UserOptions *Game::GetUserOptions()
{
    return anim_world ? &anim_world->options : nullptr;
}
Anim *Game::GetAnim()
{
    return anim_world ? anim_world->anim.get() : nullptr;
}
AnimPlayer *Game::GetAnimPlayer()
{
    return &the_player;
}
AnimGameOver *Game::GetAnimGameOver()
{
    return &the_celebration;
}
GameTime *Game::GetGameTime()
{
    return &the_clock;
}
GameMenu *Game::GetGameMenu()
{
    return &the_menu;
}
Stats *Game::GetStats()
{
    return &the_stats;
}
Sound *Game::GetSound()
{
    return &the_sound;
}
Effects *Game::GetEffects()
{
    return &the_effects;
}
Tutorials *Game::GetTutorials()
{
    return &the_tutorials;
}
TutPlay *Game::GetTutPlay()
{
    return &the_tutplay;
}
MWin *Game::GetMWin()
{
    return &the_mwin;
}
MainCC *Game::GetMainCC()
{
    return &the_main;
}
InGameCC *Game::GetInGameCC()
{
    return &the_in_game;
}
GameCC *Game::GetGameCC()
{
    return &the_game_panel;
}
Score *Game::GetScore()
{
    return &the_score;
}
UserClass *Game::GetUserClass()
{
    return &the_user;
}
_UserInfo *Game::GetUserInfo()
{
    return anim_world ? &anim_world->userInfo : nullptr;
}
Cameras *Game::GetCameras()
{
    return &the_cameras;
}
int Game::GetGameState()
{
    return 3; // playing
}
// No font: the stock count and score labels of the table are not drawn.
EngFont *Game::GetFont()
{
    return nullptr;
}

void AnimPlayer::Tick(char) {}
void AnimPlayer::Render() {}
char AnimPlayer::IsPlaying()
{
    return false;
}
void AnimGameOver::Start(float) {}
char AnimGameOver::IsOn()
{
    return false;
}
void AnimGameOver::Stop() {}
void AnimGameOver::Tick() {}
void GameTime::GameOver() {}
// Logged in the same list as "after animation" and "autoplay", so its place among them can be
// checked.
void GameTime::StartAfterDeal()
{
    Step("after deal");
}
void GameMenu::ReturnToMainMenu(int) {}
void Stats::AddCurrentGame(char, char, char) {}
void Sound::Play(int sound)
{
    if (anim_world)
        anim_world->log.sounds.push_back(sound);
}
void Sound::PlayFoundationSound(int rank)
{
    if (anim_world)
        anim_world->log.foundationSounds.push_back(rank);
}
void Sound::PlayEndGameMusic() {}
void Effects::StopAll() {}
// Only the number of calls is kept; the two vectors are ignored.
void Effects::DoFoundation(const _Vector3d *, const _Vector3d *)
{
    if (anim_world)
        anim_world->log.effects++;
}
void Cameras::SetView(int preset)
{
    if (anim_world)
        anim_world->log.views.push_back(preset);
}
char Tutorials::AllowsGameInput()
{
    return true;
}
void Tutorials::CheckFirstGame() {}
char Tutorials::OnGameWon()
{
    return false;
}
void TutPlay::UpdatePointersOnGenCurrentChange() {}
void TutPlay::UpdateArrows() {}
void MainCC::EndGame() {}
void InGameCC::UpdateUndoRedoButtons() {}
void GameCC::WriteSnapshotToSavedGame() {}
void Score::CalculateCurrentScore()
{
    if (anim_world)
        anim_world->log.scores++;
}
// The player's options of the current game (autoplay off), which the autoplay pieces read.
_UserSingleGameOptions *UserClass::GetGameOptionsForCurrentGame()
{
    // Static, so one zeroed record serves every world: a value written through the pointer stays
    // for later tests in the same process.
    static _UserSingleGameOptions options = {};
    return &options;
}
// Puts back the speed the constructor sets, so another speed chosen by a test lasts only until
// this is called.
void UserClass::UpdateCardSpeed()
{
    if (anim_world)
        anim_world->options.cardSpeed = 7;
}
char MWin::IsOn()
{
    return true;
}
MWinScreens *MWin::GetScreens()
{
    return &the_screens;
}
// The callback is never called, so whatever would follow the player's answer does not run.
char MWin::PopupMessage(const char *, const char *, MWinPopupCB, void *)
{
    return true;
}
// Hint popups of the game families.
char MWin::IsPopupOn()
{
    return false;
}
char MWin::Startup()
{
    return true;
}
char MWin::Shutdown()
{
    return true;
}
char MWin::PopupMessageForTime(const char *, const char *, float, char)
{
    return true;
}
char MWinScreens::StartScreen(unsigned, char)
{
    return true;
}
char MWinScreens::GotoScreen(unsigned, void *)
{
    return true;
}

// --- The card set-up glue ---

void GenKivSetupDimensions(GenClass *g, float scaleX, float scaleY)
{
    // Scales the base size and not the current one, so repeated calls do not add up: a scale of
    // 0.5 gives 2.9 by 4.06 however often it is applied, and 1 gives the constructor's size again.
    // The third value stays 0.05.
    if (!anim_world || !g)
        return;
    anim_world->cards->SetCardDimensions(5.8f * scaleX, 8.12f * scaleY, 0.05f, 0, 0, 0);
}
void GenKivSetFoundationBaseRank(GenClass *, int) {}
void GenKivSetDeckCardSpace(GenClass *g, char kind)
{
    // Only the kind is stored; no spacing is worked out from it.
    if (g)
        g->gen.vars.deckSpaceKind = kind;
}
void GenKivSetupCardGroupModelsAndTextures(GenClass *, CardGroup *, char) {}
void GenKivSetTableauAndFanSpaceRanks(GenClass *, int) {}

// --- Parts of the engine that other source files will bring ---

void GenClass::AfterAnimationStep()
{
    Step("after animation");
}
// Moves no card and returns false, so the log shows that autoplay was asked for while the table
// stays as it was.
char GenClass::StdAutoplay(int, int, char)
{
    Step("autoplay");
    return false;
}
void GenClass::UpdateCardsRandomRotations() {}
void GenClass::UpdateCardsRandomOffsets(char) {}
void GenClass::SetupLights() {}
