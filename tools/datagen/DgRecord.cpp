// The recordings: tutorial videos and sample games, made by playing each game through the rules
// engine and the card animations, and writing what was played. Each move is chosen from the
// engine's own lists (the cards it lets the pointer pick up, the piles it lets them drop on), is
// given to the engine through the same steps the player replays (game/RecordedGamePlay.h), and
// is written as pointer moves and button events. Every recording is then replayed on a fresh
// deal and must come to the same table, or the job fails.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cards/Cards.h"
#include "cards/CardsHost.h"
#include "cards/DeckOptions.h"
#include "cards/LoadCards.h"
#include "engine/core/EngMain.h"
#include "game/Anim.h"
#include "game/RecordedGame.h"
#include "game/RecordedGamePlay.h"
#include "records/ResolutionSettings.h"
#include "records/UserInfo.h"
#include "records/UserOptions.h"
#include "records/UserSingleGameOptions.h"
#include "rules/GenClass.h"
#include "rules/KivCards.h"
#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

namespace
{
// --- The world the engine plays in: no window, no sound, no screens ---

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
// While recording, the engine is told a playback runs: it then takes the pile and card under
// the pointer from what it is given, exactly as it will when the recording is replayed.
struct DgPlayer : GenAnimPlayer
{
    char IsPlaying() override { return true; }
    void Tick(char) override {}
    void Render() override {}
};
struct DgCelebration : GenAnimGameOver
{
    void Start(float) override {}
    char IsOn() override { return false; }
    void Stop() override {}
    void Tick() override {}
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

class DgWorld : public GenServices
{
public:
    struct User : GenUserClass
    {
        DgWorld &w;
        explicit User(DgWorld &world) : w(world) {}
        _UserSingleGameOptions *GetGameOptionsForCurrentGame() override { return &w.gameOptions; }
        void UpdateCardSpeed() override {}
    };

    DgWorld() : user(*this)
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
        gen->GamesSetupAllGames();
    }
    ~DgWorld() override
    {
        anim.reset();
        kivCards.reset();
        gen.reset();
        loadCards.reset();
        cards.reset();
    }

    // Deals a game from a seed with the animations run to their end.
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
    // Runs the card animations to their end on a 1/60 s clock.
    void Settle()
    {
        for (int i = 0; anim->IsOn() && i < 200000; i++)
        {
            eng_main_current_time += eng_main_frame_period;
            anim->Tick();
            gen->Tick();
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

// The whole table as text: every pile's cards in order with their faces.
std::string DgTableText(GenClass *g)
{
    std::string out;
    auto pile = [&out](const char *name, int n, CardGroup &group) {
        out += name + std::to_string(n) + ":";
        for (int i = 0; i < group.num_cards; i++)
            out += std::to_string(group.card[i].suit) + "." + std::to_string(group.card[i].rank) +
                   (group.card[i].face_up ? "u " : "d ");
        out += "|";
    };
    _Gen &s = g->gen;
    pile("deck", 0, s.deck);
    pile("waste", 0, s.waste);
    for (int i = 0; i < s.vars.numFoundations && i < GEN_MAX_FOUNDATIONS; i++)
        pile("f", i, s.foundations[i]);
    for (int i = 0; i < s.vars.numCells && i < GEN_MAX_CELLS; i++)
        pile("c", i, s.cells[i]);
    for (int i = 0; i < s.vars.numTableaus && i < GEN_MAX_TABLEAUS; i++)
        pile("t", i, s.tableaus[i]);
    for (int i = 0; i < s.vars.numFans && i < GEN_MAX_FANS; i++)
        pile("n", i, s.fans[i]);
    for (int i = 0; i < s.vars.numReserves && i < GEN_MAX_RESERVES; i++)
        pile("r", i, s.reserves[i]);
    return out;
}

int DgOnFoundations(GenClass *g)
{
    int n = 0;
    for (int i = 0; i < g->gen.vars.numFoundations && i < GEN_MAX_FOUNDATIONS; i++)
        n += g->gen.foundations[i].num_cards;
    return n;
}

CardGroup *DgPile(GenClass *g, int place)
{
    const int code = RecCodeOfPlace(g, place);
    return code >= 0 ? RecPileOfCode(g, code) : nullptr;
}

// One recording to make.
struct DgRecordingSpec
{
    const char *code;
    unsigned seed;
    int dirType; // 0 tutorials, 1 samples
    int maxMoves;
    int seedsToTry; // the deal that goes furthest among this many seeds from seed is kept
};

const DgRecordingSpec dg_recordings[] = {
    {"CLOC", 7, 0, 60, 40}, {"SP2S", 11, 0, 40, 1}, {"SP1S", 5, 0, 40, 1}, {"SPT1", 3, 0, 40, 1},
    {"KLON", 21, 1, 40, 1}, {"FRCE", 17, 1, 40, 1}, {"YUKO", 9, 1, 30, 1},
};

class DgRecorder
{
public:
    DgRecorder(DgWorld &world, const DgRecordingSpec &spec, unsigned seed)
        : w(world), g(world.gen.get()), s(spec), seed(seed), out(spec.code, seed)
    {
    }
    // How far the recorded game went: won first, then cards on the foundations, then moves.
    int Progress() const { return (g->IsGameOver() ? 100000 : 0) + DgOnFoundations(g) * 100 + moves; }

    // An event given to the engine and written.
    bool Button(int place, int index, char pressed, uint16_t delay)
    {
        const _AnimPlayerMouseButton b = RecButtonOnCard(g, place, index, pressed);
        char why[128];
        if (!RecApplyButton(g, b, why, sizeof(why)))
        {
            std::fprintf(stderr, "datagen: %s: %s\n", s.code, why);
            return false;
        }
        out.AddButton(delay, b);
        w.Settle();
        return true;
    }
    void Move(int place, int index, uint16_t delay)
    {
        const _AnimPlayerMousePos pos = RecPosOnCard(g, place, index);
        RecApplyMove(g, pos);
        out.AddMove(delay, pos);
    }

    // The drop targets the engine offers for the run from a card, found by picking it up and
    // putting it back. Empty when it cannot be picked up.
    std::vector<int> Targets(int place, int index)
    {
        std::vector<int> targets;
        const _AnimPlayerMouseButton b = RecButtonOnCard(g, place, index, 1);
        RecApplyButton(g, b, nullptr, 0);
        if (g->gen.selection.group.num_cards > 0)
        {
            for (int t = 0; t < g->dropTargetCount; t++)
                if (!g->dropTargets[t].isSourcePile)
                    targets.push_back(g->dropTargets[t].groupSet + g->dropTargets[t].groupNum);
            g->RestoreTrialState();
        }
        g->ClearAllCardHighlights();
        return targets;
    }

    int Score(int from, int index, int to, int runLength)
    {
        CardGroup *source = DgPile(g, from), *target = DgPile(g, to);
        if (!source || !target)
            return -1;
        const int fromSet = g->GetGroupSetFromPlace(from), toSet = g->GetGroupSetFromPlace(to);
        if (fromSet == GEN_SET_FOUNDATION)
            return -1;
        if (toSet == GEN_SET_FOUNDATION)
            return 100;
        int score = 8;
        const bool emptiesSource = index == 0;
        if (index > 0 && !source->card[index - 1].face_up)
            score += 50;
        if (target->num_cards == 0)
        {
            if (emptiesSource && (fromSet == GEN_SET_TABLEAU || fromSet == GEN_SET_FAN))
                return -1; // a whole pile from one space to another
            score -= 4;
        }
        else if (target->card[target->num_cards - 1].suit == source->card[index].suit)
            score += 12;
        if (emptiesSource && target->num_cards > 0)
            score += 30;
        if (fromSet == GEN_SET_WASTE || fromSet == GEN_SET_DECK)
            score += 25;
        if (toSet == GEN_SET_CELL)
            score -= 6;
        (void)runLength;
        return score;
    }

    bool Record(std::vector<uint8_t> *bytes, std::string *finalTable)
    {
        const int full = g->GetFullListGameNumFromGameCode(s.code);
        const char autoplay = full >= 0 && FullGameList[full].autoplay ? 1 : 0;
        w.gameOptions.autoplayLevel = (EngUInt8)autoplay;
        out.SetAutoplay(autoplay);
        out.SetMarker(s.dirType == 0 ? 'W' : 0);
        out.SetOptions(w.options.cardRotationLevel, w.options.cardOffsetLevel, w.options.deckOptions[8]);
        if (!w.Deal(s.code, seed))
            return false;
        out.Add(REC_TYPE_START, 0);
        w.Settle();
        std::string tokenBase = std::string(s.dirType == 0 ? "Tutorials_Video_" : "Videos_Sample_") + s.code + "_";
        out.AddText(50, (tokenBase + "1").c_str());
        out.Add(REC_TYPE_IDLE, 250);
        std::set<std::string> seen{DgTableText(g)};
        int stockClicks = 0, idleMoves = 0;
        moves = 0;
        while (moves < s.maxMoves && !g->IsGameOver())
        {
            if (moves == s.maxMoves / 2)
                out.AddText(20, (tokenBase + "2").c_str());
            g->UpdatePickableCardsList();
            int bestScore = -1, bestFrom = -1, bestIndex = -1, bestTo = -1;
            std::vector<_GenPointerEntry> pickables(g->pickables, g->pickables + g->pickableCount);
            for (const _GenPointerEntry &p : pickables)
            {
                const int from = p.groupSet + p.groupNum;
                if (p.emptyPile || p.groupSet == GEN_SET_DECK)
                    continue;
                for (int to : Targets(from, p.cardIndex))
                {
                    int score = Score(from, p.cardIndex, to, 0);
                    if (score < 0)
                        continue;
                    if (score > bestScore)
                        bestScore = score, bestFrom = from, bestIndex = p.cardIndex, bestTo = to;
                }
            }
            const bool stock = g->gen.deck.num_cards > 0 && g->gen.vars.deckInPlay;
            if (bestScore >= 0 && (bestScore >= 20 || !stock || idleMoves < 2))
            {
                const std::string before = DgTableText(g);
                CardGroup *target = DgPile(g, bestTo);
                Move(bestFrom, bestIndex, 45);
                if (!Button(bestFrom, bestIndex, 1, 15))
                    return false;
                Move(bestTo, target ? target->num_cards - 1 : -1, 40);
                if (!Button(bestTo, target ? target->num_cards - 1 : -1, 0, 10))
                    return false;
                const std::string after = DgTableText(g);
                if (after == before)
                {
                    std::fprintf(stderr, "datagen: %s: a chosen move did not move\n", s.code);
                    return false;
                }
                idleMoves = bestScore >= 20 ? 0 : idleMoves + 1;
                if (!seen.insert(after).second)
                    idleMoves += 2;
                moves++;
                continue;
            }
            if (stock && stockClicks < 40)
            {
                Move(GEN_SET_DECK, -1, 45);
                if (!Button(GEN_SET_DECK, -1, 1, 15) || !Button(GEN_SET_DECK, -1, 0, 10))
                    return false;
                stockClicks++;
                idleMoves = 0;
                moves++;
                continue;
            }
            break;
        }
        out.AddText(60, (tokenBase + "3").c_str());
        out.Add(REC_TYPE_IDLE, 300);
        *bytes = out.Bytes();
        *finalTable = DgTableText(g);
        return true;
    }

private:
    DgWorld &w;
    GenClass *g;
    const DgRecordingSpec &s;
    unsigned seed;
    RecWriter out;
    int moves = 0;
};

// Replays a recording on a fresh deal through the player's steps; the table it ends on.
bool DgReplay(DgWorld &w, const std::vector<uint8_t> &bytes, std::string *table)
{
    _AnimPlayerRecording header;
    std::vector<_AnimPlayerAnim> states;
    std::string error;
    if (!RecParse(bytes.data(), bytes.size(), &header, &states, nullptr, &error))
    {
        std::fprintf(stderr, "datagen: written recording refused: %s\n", error.c_str());
        return false;
    }
    char code[5];
    header.GameCode(code);
    w.gameOptions.autoplayLevel = (EngUInt8)(header.Autoplay() >= 0 ? header.Autoplay() : 0);
    if (!w.Deal(code, header.Seed()))
        return false;
    GenClass *g = w.gen.get();
    for (const _AnimPlayerAnim &a : states)
    {
        if (a.type == REC_TYPE_START)
            w.Deal(code, header.Seed());
        else if (a.type == REC_TYPE_MOVE)
        {
            if (!RecApplyMove(g, _AnimPlayerMousePos::Read(a.payload.data())))
                return false;
        }
        else if (a.type == REC_TYPE_BUTTON)
        {
            char why[128];
            if (!RecApplyButton(g, _AnimPlayerMouseButton::Read(a.payload.data()), why, sizeof(why)))
            {
                std::fprintf(stderr, "datagen: replay of %s: %s\n", code, why);
                return false;
            }
            w.Settle();
        }
    }
    *table = DgTableText(g);
    return true;
}

bool DgMakeRecordings(const DgContext &ctx)
{
    GenClass::SetLayoutFilePath((ctx.source + "/layouts/0110.txt").c_str());
    eng_main_frame_period = 1.0f / 60;
    const char *folders[2] = {"recordings/tutorials", "recordings/samples"};
    for (const char *folder : folders)
        if (!DgMakeDirs(ctx.out + "/" + folder))
            return false;
    bool ok = true;
    for (const DgRecordingSpec &spec : dg_recordings)
    {
        std::vector<uint8_t> bytes;
        std::string recorded, replayed;
        int best = -1;
        for (int k = 0; k < spec.seedsToTry; k++)
        {
            DgWorld world;
            DgRecorder recorder(world, spec, spec.seed + (unsigned)k);
            std::vector<uint8_t> tried;
            std::string table;
            if (!recorder.Record(&tried, &table) || recorder.Progress() <= best)
                continue;
            best = recorder.Progress();
            bytes = tried;
            recorded = table;
        }
        if (best < 0)
        {
            std::fprintf(stderr, "datagen: could not record %s\n", spec.code);
            ok = false;
            continue;
        }
        {
            DgWorld world;
            if (!DgReplay(world, bytes, &replayed) || replayed != recorded)
            {
                std::fprintf(stderr, "datagen: the recording of %s does not replay to its end\n", spec.code);
                ok = false;
                continue;
            }
        }
        DgWorld names;
        const char *file = names.gen->GetFullListGameFilenameFromNum(names.gen->GetFullListGameNumFromGameCode(spec.code));
        const std::string path = ctx.out + "/" + folders[spec.dirType] + "/" + file + ".rec";
        if (!DgWriteFile(path, bytes.data(), bytes.size()))
            ok = false;
        std::printf("datagen: recording %s: %zu bytes, %d cards on the foundations%s\n", spec.code, bytes.size(),
                    (best % 100000) / 100, best >= 100000 ? ", won" : "");
    }
    GenClass::SetLayoutFilePath(nullptr);
    return ok;
}
} // namespace

// The tutorial text box picture (Data/Main/0154.dat, 256 x 256): the box in the top-left
// quarter (drawn nine-sliced: a dark translucent panel with a rounded brass rim), and below it,
// in the next eighth, the pointer marker and arrow piece (a white arrow with a dark outline whose
// tip is the middle of the right edge).
static bool DgTutorialTextBox(const DgContext &ctx)
{
    DgImage img(256, 256);
    img.clear_colour = DgRgb(0, 0, 0, 0);
    DgPath rim;
    rim.RoundRect(2, 2, 124, 124, 14, 14);
    DgFill(img, rim, DgRgb(0.70f, 0.56f, 0.28f, 0.95f));
    DgPath panel;
    panel.RoundRect(5, 5, 118, 118, 11, 11);
    DgFillShader(img, panel, [](float, float y) {
        const float v = y / 128.0f;
        return DgMix(DgRgb(0.10f, 0.14f, 0.12f, 0.88f), DgRgb(0.03f, 0.04f, 0.035f, 0.88f), v);
    });
    const float outline[] = {8, 146, 80, 146, 80, 132, 124, 160, 80, 188, 80, 174, 8, 174};
    DgPath dark;
    dark.Polygon(outline, 7);
    DgFill(img, dark, DgRgb(0.05f, 0.05f, 0.06f, 1));
    const float inner[] = {12, 150, 84, 150, 84, 140, 118, 160, 84, 180, 84, 170, 12, 170};
    DgPath light;
    light.Polygon(inner, 7);
    DgFill(img, light, DgRgb(1, 1, 1, 1));
    return DgMakeDirs(ctx.out + "/Main") && DgWritePng(ctx.out + "/Main/0154.dat", img);
}

void DgAddRecordingJobs(std::vector<DgJob> &jobs)
{
    jobs.push_back({"recordings", [](const DgContext &c) { return DgMakeRecordings(c); }});
    jobs.push_back({"tutorial text box", DgTutorialTextBox});
}
