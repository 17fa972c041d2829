#pragma once
// The world the data generator plays games in: the rules engine and the game's card animations
// with no window, no sound and no screens. The engine is told that a recorded game plays back,
// so that it takes the pile and card under the pointer from what it is given, exactly as it does
// when a recording is replayed; a move is given to it through the same steps the player replays
// (game/RecordedGamePlay.h).

#include <cstring>
#include <memory>
#include <string>

#include "cards/Cards.h"
#include "cards/CardsHost.h"
#include "cards/DeckOptions.h"
#include "cards/LoadCards.h"
#include "engine/core/EngMain.h"
#include "game/Anim.h"
#include "records/ResolutionSettings.h"
#include "records/UserInfo.h"
#include "records/UserOptions.h"
#include "records/UserSingleGameOptions.h"
#include "rules/GenClass.h"
#include "rules/KivCards.h"

struct DgSound : GenSound
{
    void Play(int) override {}
    void PlayEndGameMusic() override {}
    void PlayFoundationSound(int) override {}
};
struct DgStats : GenStats
{
    void AddCurrentGame(char, char, char) override {}
};
struct DgScore : GenScore
{
    void CalculateCurrentScore() override {}
};
struct DgPlayer : GenAnimPlayer
{
    char IsPlaying() override { return true; }
};
struct DgCelebration : GenAnimGameOver
{
    void Start(float) override {}
    char IsOn() override { return false; }
    void Stop() override {}
};
struct DgClock : GenGameTime
{
    void GameOver() override {}
    void StartAfterDeal() override {}
};
struct DgMenu : GenGameMenu
{
    void ReturnToMainMenu(int) override {}
};
struct DgEffects : GenEffects
{
    void StopAll() override {}
    void DoFoundation(const _Vector3d *, const _Vector3d *) override {}
};
struct DgTutorials : GenTutorials
{
    char AllowsGameInput() override { return true; }
    void CheckFirstGame() override {}
    char OnGameWon() override { return false; }
};
struct DgTutPlay : GenTutPlay
{
    void UpdatePointersOnGenCurrentChange() override {}
    void UpdateArrows() override {}
};
struct DgScreens : GenScreens
{
    char StartScreen(unsigned, char) override { return true; }
    char GotoScreen(unsigned, void *) override { return true; }
    unsigned GetCurrentScreenID() override { return 0; }
};
struct DgToolkit : GenToolkit
{
    DgScreens screens;
    char IsOn() override { return false; }
    char Startup() override { return true; }
    char Shutdown() override { return true; }
    GenScreens *GetScreens() override { return &screens; }
    char PopupMessage(const char *, const char *, GenPopupCB, void *) override { return true; }
    char IsPopupOn() override { return false; }
    char PopupMessageForTime(const char *, const char *, float, char) override { return true; }
};
struct DgMainCC : GenMainCC
{
    void EndGame() override {}
};
struct DgInGameCC : GenInGameCC
{
    void UpdateUndoRedoButtons() override {}
};
struct DgGameCC : GenGameCC
{
    void WriteSnapshotToSavedGame() override {}
};
struct DgCameras : GenCameras
{
    void SetView(int) override {}
};
struct DgBoards : GenBoards
{
    void SetCardCellRect(_EngLayout, float, float, float, float, char, char) override {}
    void SetTableTextureQuality(EngUInt8) override {}
    char UpdateSetsListDesktop() override { return true; }
    char BoardLoadTable() override { return true; }
};

class DgPlayWorld : public GenServices
{
public:
    struct User : GenUserClass
    {
        DgPlayWorld &w;
        explicit User(DgPlayWorld &world) : w(world) {}
        _UserSingleGameOptions *GetGameOptionsForCurrentGame() override { return &w.gameOptions; }
        void UpdateCardSpeed() override {}
    };

    DgPlayWorld() : user(*this)
    {
        UserOptionsSetFieldDefaults(&options);
        memset(&userInfo, 0, sizeof(userInfo));
        memset(&gameOptions, 0, sizeof(gameOptions));
        cards = std::make_unique<Cards>(this);
        cards->SetCardDimensions(5.8f, 8.12f, 0.05f, 0, 0, 0);
        loadCards = std::make_unique<LoadCards>(this);
        gen = std::make_unique<GenClass>(this);
        kivCards = std::make_unique<KivCards>(this);
        anim = std::make_unique<Anim>(this);
        anim->Reset();
        // The games list as the game has it during a playback: built once (the game builds it
        // when a player is loaded), then all games in table order. A game's layout is read only
        // once the list is built: without it every pile of a layout-placed game lies on one spot.
        gen->GamesSetupCurrentGames();
        gen->GamesSetupAllGames();
    }
    ~DgPlayWorld() override
    {
        anim.reset();
        kivCards.reset();
        gen.reset();
        loadCards.reset();
        cards.reset();
    }
    DgPlayWorld(const DgPlayWorld &) = delete;
    DgPlayWorld &operator=(const DgPlayWorld &) = delete;

    // Deals a game from a seed with the animations run to their end on the frame clock.
    bool Deal(const char *code, unsigned seed)
    {
        const int position = gen->GamesGetGameNumFromNameCode(code, 1);
        if (position < 0)
            return false;
        gen->SetCurrentGame(position);
        gen->StartNewGameWithSeed((int)seed, 1);
        Settle();
        return gen->IsCurrentGameCode(code);
    }
    // One frame of the table in the game's order: a win declared since the last frame, else the
    // card flights and then the engine's step after them.
    void TickTable()
    {
        if (gen->TickWin())
            return;
        anim->Tick();
        gen->TickAfterFlights();
    }
    // Runs the card animations to their end on a 1/60 s clock, as they run while a recording
    // plays back.
    void Settle()
    {
        for (int i = 0; anim->IsPending() && i < 200000; i++)
        {
            eng_main_current_time += eng_main_frame_period;
            TickTable();
        }
        gen->ProcessQueuedClicks();
    }
    // The same with every flight ended at once: the cards land and the flights' finish steps
    // run as at their end, without the frames in between.
    void SettleAtOnce()
    {
        for (int i = 0; anim->IsPending() && i < 200000; i++)
        {
            if (anim->IsOn())
                anim->EndAnimation(0);
            else
            {
                eng_main_current_time += eng_main_frame_period;
                TickTable();
            }
        }
        gen->ProcessQueuedClicks();
    }

    Cards *GetCards() override { return cards.get(); }
    LoadCards *GetLoadCards() override { return loadCards.get(); }
    DecksLoadedState *GetDecksLoadedState() override { return &deckState; }
    _UserOptions *GetUserOptions() override { return &options; }
    _ResolutionSettings *GetResolutionSettings() override { return &resolution; }
    void GetTableAspectRatioScales(float *sx, float *sy, _EngLayout) override { *sx = *sy = 1; }
    char GetPlayerDeckMark() override { return 0; }

    GenClass *GetGenClass() override { return gen.get(); }
    GenAnim *GetAnim() override { return anim.get(); }
    KivCards *GetKivCards() override { return kivCards.get(); }
    GenAnimPlayer *GetAnimPlayer() override { return &player; }
    GenAnimGameOver *GetAnimGameOver() override { return &celebration; }
    GenGameTime *GetGameTime() override { return &clock; }
    GenGameMenu *GetGameMenu() override { return &menu; }
    GenStats *GetStats() override { return &stats; }
    GenScore *GetScore() override { return &score; }
    GenSound *GetSound() override { return &sound; }
    GenEffects *GetEffects() override { return &effects; }
    GenTutorials *GetTutorials() override { return &tutorials; }
    GenTutPlay *GetTutPlay() override { return &tutPlay; }
    GenToolkit *GetMWin() override { return &toolkit; }
    GenMainCC *GetMainCC() override { return &mainCC; }
    GenInGameCC *GetInGameCC() override { return &inGameCC; }
    GenGameCC *GetGameCC() override { return &gameCC; }
    GenUserClass *GetUserClass() override { return &user; }
    GenCameras *GetCameras() override { return &cameras; }
    GenBoards *GetSets() override { return &boards; }
    _UserInfo *GetUserInfo() override { return &userInfo; }
    int GetGameState() override { return 3; }
    EngFont *GetFont() override { return nullptr; }
    const char *GetProgramName() override { return "Corvella"; }
    void SavedGameWritten() override {}

    std::unique_ptr<Cards> cards;
    std::unique_ptr<LoadCards> loadCards;
    DecksLoadedState deckState;
    _UserOptions options;
    _ResolutionSettings resolution{};
    _UserInfo userInfo;
    _UserSingleGameOptions gameOptions;
    std::unique_ptr<GenClass> gen;
    std::unique_ptr<KivCards> kivCards;
    std::unique_ptr<Anim> anim;

    DgSound sound;
    DgStats stats;
    DgScore score;
    DgPlayer player;
    DgCelebration celebration;
    DgClock clock;
    DgMenu menu;
    DgEffects effects;
    DgTutorials tutorials;
    DgTutPlay tutPlay;
    DgToolkit toolkit;
    DgMainCC mainCC;
    DgInGameCC inGameCC;
    DgGameCC gameCC;
    User user;
    DgCameras cameras;
    DgBoards boards;
};
