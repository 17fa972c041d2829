// The fake world around the card code and the rules engine (see FakeGame.h).

#include "tests/support/FakeGame.h"

#include <cstdio>
#include <cstring>

#include "rules/GenClass.h"
#include "rules/KivCards.h"

// --- The game components ---

namespace
{
// The fakes of this file share one pattern: those that hold `w`, a reference to the world that
// owns them, write to its log or read its settings, so a test looks at FakeGame and needs no
// access to the fakes. Calls with an empty body leave no trace in the log.
struct FakeSound : GenSound
{
    FakeGame &w;
    explicit FakeSound(FakeGame &world) : w(world) {}
    void Play(int sound) override { w.log.sounds.push_back(sound); }
    void PlayEndGameMusic() override { w.log.endGameMusic++; }
    void PlayFoundationSound(int rank) override { w.log.foundationSounds.push_back(rank); }
};
struct FakeStats : GenStats
{
    FakeGame &w;
    explicit FakeStats(FakeGame &world) : w(world) {}
    // Counts wins only; a call with `won` zero changes nothing in the log.
    void AddCurrentGame(char won, char, char) override
    {
        if (won)
            w.log.statsWins++;
    }
};
struct FakeScore : GenScore
{
    FakeGame &w;
    explicit FakeScore(FakeGame &world) : w(world) {}
    void CalculateCurrentScore() override { w.log.scores++; }
};
struct FakeAnimPlayer : GenAnimPlayer
{
    FakeGame &w;
    explicit FakeAnimPlayer(FakeGame &world) : w(world) {}
    char IsPlaying() override { return w.playingBack; }
};
struct FakeAnimGameOver : GenAnimGameOver
{
    void Start(float) override {}
    // Start keeps no state, so the answer is false even right after a Start.
    char IsOn() override { return false; }
    void Stop() override {}
};
struct FakeGameTime : GenGameTime
{
    FakeGame &w;
    explicit FakeGameTime(FakeGame &world) : w(world) {}
    void GameOver() override {}
    // Goes into the same `steps` list as "autoplay" and "arrows", which lets a test check the
    // order across three different fakes.
    void StartAfterDeal() override { w.log.steps.push_back("after deal"); }
};
struct FakeGameMenu : GenGameMenu
{
    FakeGame &w;
    explicit FakeGameMenu(FakeGame &world) : w(world) {}
    void ReturnToMainMenu(int) override { w.log.returnsToMenu++; }
};
struct FakeEffects : GenEffects
{
    FakeGame &w;
    explicit FakeEffects(FakeGame &world) : w(world) {}
    void StopAll() override {}
    void DoFoundation(const _Vector3d *, const _Vector3d *) override { w.log.effects++; }
};
struct FakeTutorials : GenTutorials
{
    char AllowsGameInput() override { return true; }
    void CheckFirstGame() override {}
    char OnGameWon() override { return false; }
};
struct FakeTutPlay : GenTutPlay
{
    FakeGame &w;
    explicit FakeTutPlay(FakeGame &world) : w(world) {}
    void UpdatePointersOnGenCurrentChange() override {}
    void UpdateArrows() override { w.log.steps.push_back("arrows"); }
};
struct FakeScreens : GenScreens
{
    FakeGame &w;
    explicit FakeScreens(FakeGame &world) : w(world) {}
    char StartScreen(unsigned, char) override
    {
        w.log.gameOverScreens++;
        return true;
    }
    // Only id 16 adds to the count here, while StartScreen counts whatever id it is given. Both
    // report success, and neither changes `screenShown`, which stays as the test set it.
    char GotoScreen(unsigned id, void *) override
    {
        if (id == 16)
            w.log.gameOverScreens++;
        return true;
    }
    unsigned GetCurrentScreenID() override { return w.screenShown; }
};
struct FakeToolkit : GenToolkit
{
    FakeGame &w;
    FakeScreens screens;
    explicit FakeToolkit(FakeGame &world) : w(world), screens(world) {}
    char IsOn() override { return w.toolkitOn; }
    char Startup() override { return true; }
    char Shutdown() override { return true; }
    GenScreens *GetScreens() override { return &screens; }
    // The callback is dropped, so nothing that hangs on the player's answer runs; the popup is
    // counted and reported as shown.
    char PopupMessage(const char *, const char *, GenPopupCB, void *) override
    {
        w.log.popups++;
        return true;
    }
    char IsPopupOn() override { return false; }
    char PopupMessageForTime(const char *, const char *, float, char) override
    {
        w.log.popups++;
        return true;
    }
};
struct FakeMainCC : GenMainCC
{
    void EndGame() override {}
};
struct FakeInGameCC : GenInGameCC
{
    void UpdateUndoRedoButtons() override {}
};
struct FakeGameCC : GenGameCC
{
    FakeGame &w;
    explicit FakeGameCC(FakeGame &world) : w(world) {}
    // Leaves no mark; the `snapshots` count comes from FakeGame::SavedGameWritten instead.
    void WriteSnapshotToSavedGame() override {}
};
struct FakeUserClass : GenUserClass
{
    FakeGame &w;
    explicit FakeUserClass(FakeGame &world) : w(world) {}
    // The step is logged before the player check, so it appears even when `hasPlayer` is false and
    // the answer is null. The pointer leads to the world's own `gameOptions`, so a test can change
    // them between calls.
    _UserSingleGameOptions *GetGameOptionsForCurrentGame() override
    {
        w.log.steps.push_back("autoplay");
        return w.hasPlayer ? &w.gameOptions : nullptr;
    }
    void UpdateCardSpeed() override { w.options.cardSpeed = w.cardSpeedFromGameSpeed; }
};
struct FakeCameras : GenCameras
{
    FakeGame &w;
    explicit FakeCameras(FakeGame &world) : w(world) {}
    void SetView(int preset) override { w.log.views.push_back(preset); }
};
struct FakeBoards : GenBoards
{
    FakeGame &w;
    explicit FakeBoards(FakeGame &world) : w(world) {}
    void SetCardCellRect(_EngLayout layout, float x, float y, float width, float height, char centreX,
                         char centreY) override
    {
        char text[128];
        // %g drops trailing zeros and the two chars print as numbers: layout 0 with 1.5, 2, 3, 4
        // and flags 1, 0 gives "cell rect 0 1.5 2 3 4 1 0". Expected strings in tests must have
        // exactly this form.
        snprintf(text, sizeof(text), "cell rect %d %g %g %g %g %d %d", layout, x, y, width, height, centreX,
                 centreY);
        w.log.calls.push_back(text);
    }
    void SetTableTextureQuality(EngUInt8 quality) override
    {
        w.log.calls.push_back("table quality " + std::to_string(quality));
    }
    char UpdateSetsListDesktop() override
    {
        w.log.calls.push_back("sets list");
        return true;
    }
    char BoardLoadTable() override
    {
        w.log.calls.push_back("board table");
        return true;
    }
};
} // namespace

// Defined here so that the header needs only a forward declaration and the fake types stay private
// to this file.
struct FakeGame::Parts
{
    // Only the fakes that keep a reference to the world are listed; the others are
    // default-constructed.
    explicit Parts(FakeGame &w)
        : sound(w), stats(w), score(w), player(w), clock(w), menu(w), effects(w), tutPlay(w), toolkit(w),
          gamePanel(w), user(w), cameras(w), boards(w)
    {
    }
    FakeSound sound;
    FakeStats stats;
    FakeScore score;
    FakeAnimPlayer player;
    FakeAnimGameOver celebration;
    FakeGameTime clock;
    FakeGameMenu menu;
    FakeEffects effects;
    FakeTutorials tutorials;
    FakeTutPlay tutPlay;
    FakeToolkit toolkit;
    FakeMainCC mainMenu;
    FakeInGameCC inGame;
    FakeGameCC gamePanel;
    FakeUserClass user;
    FakeCameras cameras;
    FakeBoards boards;
};

// The world is still under construction when Parts receives it, which works because the fakes'
// constructors only store the reference.
FakeGame::FakeGame() : parts(std::make_unique<Parts>(*this))
{
    // The header gives `userInfo` no initializer, so its fields would be indeterminate without
    // this.
    memset(&userInfo, 0, sizeof(userInfo));
}

FakeGame::~FakeGame()
{
    // `parts` is declared last and would be destroyed first, so the glue and the engine are
    // released here while the fakes they can reach still exist. The glue goes before the engine,
    // the reverse of their creation.
    kivCards.reset();
    gen.reset();
}

// May be called again for a fresh engine: the old glue is dropped first, and the new glue is made
// once `gen` holds the new engine, so GetGenClass already answers with it. The world keeps
// ownership, so the returned pointer is good until the next call or the world's end.
GenClass *FakeGame::MakeEngine(const char *code)
{
    kivCards.reset();
    gen = std::make_unique<GenClass>(this);
    kivCards = std::make_unique<KivCards>(this);
    // The current list has to be set up before the code is looked up, since `currentGameNum` is a
    // position in it.
    gen->GamesSetupCurrentGames();
    gen->currentGameNum = gen->GamesGetGameNumFromNameCode(code, 1);
    return gen.get();
}

void FakeGame::EmptyTable()
{
    // Needs an engine from MakeEngine. Only the counts are zeroed, and the old card entries stay
    // in the arrays; with numFoundations at 4, foundations 0 to 3 are emptied.
    _Gen &live = gen->gen;
    live.deck.num_cards = live.waste.num_cards = 0;
    for (int i = 0; i < live.vars.numFoundations; i++)
        live.foundations[i].num_cards = 0;
    for (int i = 0; i < live.vars.numTableaus; i++)
        live.tableaus[i].num_cards = 0;
}

// Each getter below hands out the address of a member of `parts`, so repeated calls give the same
// object, owned by the world.
GenAnimPlayer *FakeGame::GetAnimPlayer() { return &parts->player; }
GenAnimGameOver *FakeGame::GetAnimGameOver() { return &parts->celebration; }
GenGameTime *FakeGame::GetGameTime() { return &parts->clock; }
GenGameMenu *FakeGame::GetGameMenu() { return &parts->menu; }
GenStats *FakeGame::GetStats() { return &parts->stats; }
GenScore *FakeGame::GetScore() { return &parts->score; }
GenSound *FakeGame::GetSound() { return &parts->sound; }
GenEffects *FakeGame::GetEffects() { return &parts->effects; }
GenTutorials *FakeGame::GetTutorials() { return &parts->tutorials; }
GenTutPlay *FakeGame::GetTutPlay() { return &parts->tutPlay; }
GenToolkit *FakeGame::GetMWin() { return &parts->toolkit; }
GenMainCC *FakeGame::GetMainCC() { return &parts->mainMenu; }
GenInGameCC *FakeGame::GetInGameCC() { return &parts->inGame; }
GenGameCC *FakeGame::GetGameCC() { return &parts->gamePanel; }
GenUserClass *FakeGame::GetUserClass() { return &parts->user; }
GenCameras *FakeGame::GetCameras() { return &parts->cameras; }
GenBoards *FakeGame::GetSets() { return &parts->boards; }
