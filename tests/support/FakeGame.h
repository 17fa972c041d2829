#pragma once
// The fake game around the rules engine: FakeGame adds to the card host of FakeCardsHost.h every
// game component the rules engine and the card-move animations reach, each a fake that records
// what it was asked in FakeGameLog. The card set, the card loader, the rules engine and the
// card set-up glue it hands out are the real ones; which card-move animations run is the test's
// choice (SetAnim).

#include "records/GameIds.h"
#include "records/UserInfo.h"
#include "records/UserSingleGameOptions.h"
#include "rules/GenServices.h"
#include "rules/KivCards.h"
#include "tests/support/FakeCardsHost.h"

class GenClass;
class KivCards;

class FakeGame : public FakeCardsHost, public GenServices
{
public:
    FakeGame();
    ~FakeGame() override;

    // The rules engine made on this world with the sorted games list and the given game current
    // (by code), not yet started; the card set-up glue is made with it.
    GenClass *MakeEngine(const char *code = "KLON");
    // Empties the deck, the waste, the foundations and the tableaus of the engine's live game (the
    // piles stay where they are), for a test to lay out the cards it needs.
    void EmptyTable();
    // The card-move animations the engine and the glue use (owned by the test).
    void SetAnim(GenAnim *a) { anim = a; }

    // The card host's answers are FakeCardsHost's.
    Cards *GetCards() override { return FakeCardsHost::GetCards(); }
    LoadCards *GetLoadCards() override { return FakeCardsHost::GetLoadCards(); }
    DecksLoadedState *GetDecksLoadedState() override { return FakeCardsHost::GetDecksLoadedState(); }
    _UserOptions *GetUserOptions() override { return FakeCardsHost::GetUserOptions(); }
    _ResolutionSettings *GetResolutionSettings() override { return FakeCardsHost::GetResolutionSettings(); }
    void GetTableAspectRatioScales(float *sx, float *sy, _EngLayout layout) override
    {
        FakeCardsHost::GetTableAspectRatioScales(sx, sy, layout);
    }
    char GetPlayerDeckMark() override { return FakeCardsHost::GetPlayerDeckMark(); }

    GenClass *GetGenClass() override { return gen.get(); }
    GenAnim *GetAnim() override { return anim; }
    KivCards *GetKivCards() override { return kivCards.get(); }
    GenAnimPlayer *GetAnimPlayer() override;
    GenAnimGameOver *GetAnimGameOver() override;
    GenGameTime *GetGameTime() override;
    GenGameMenu *GetGameMenu() override;
    GenStats *GetStats() override;
    GenScore *GetScore() override;
    GenSound *GetSound() override;
    GenEffects *GetEffects() override;
    GenTutorials *GetTutorials() override;
    GenTutPlay *GetTutPlay() override;
    GenToolkit *GetMWin() override;
    GenMainCC *GetMainCC() override;
    GenInGameCC *GetInGameCC() override;
    GenGameCC *GetGameCC() override;
    GenUserClass *GetUserClass() override;
    GenCameras *GetCameras() override;
    GenBoards *GetSets() override;
    _UserInfo *GetUserInfo() override { return hasPlayer ? &userInfo : nullptr; }
    int GetGameState() override { return gameState; }
    // No font: the stock count and score labels of the table are not drawn.
    EngFont *GetFont() override { return nullptr; }
    const char *GetProgramName() override { return "Corvella"; }
    void SavedGameWritten() override { log.snapshots++; }

    std::unique_ptr<GenClass> gen;
    std::unique_ptr<KivCards> kivCards;
    GenAnim *anim = nullptr;
    _UserInfo userInfo;
    _UserSingleGameOptions gameOptions = {}; // the current game's options (autoplay level)
    int gameState = GAME_STATE_PLAYING;      // the game application's state
    unsigned screenShown = 0; // the screen id the screens report
    char playingBack = 0;     // a recorded game is being played back
    char toolkitOn = 1;
    float cardSpeedFromGameSpeed = 7; // what the player's card speed becomes when recomputed

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
};
