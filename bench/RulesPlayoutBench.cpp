// Random playouts of every game that is set up: presses and releases as the pointer code
// delivers them, of cards the rules let go onto piles that take them, clicks on piles, and stock
// clicks. Reports the moves per second (steps that changed the board) for each game. The engine
// runs with the program's card-move animations, each flight ended at once (BenchRulesWorld.h).

#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchRulesWorld.h"

namespace
{
// A cheap fingerprint of the board: pile counts and top cards.
unsigned BoardPrint(_Gen &g)
{
    unsigned h = 2166136261u;
    auto mix = [&](unsigned v) { h = (h ^ v) * 16777619u; };
    auto pile = [&](CardGroup &p)
    {
        mix((unsigned)p.num_cards);
        if (p.num_cards > 0)
            mix((unsigned)(p.card[p.num_cards - 1].suit * 32 + p.card[p.num_cards - 1].rank * 2 +
                           p.card[p.num_cards - 1].face_up));
    };
    pile(g.deck);
    pile(g.waste);
    for (int i = 0; i < g.vars.numFoundations; i++)
        pile(g.foundations[i]);
    for (int i = 0; i < g.vars.numCells; i++)
        pile(g.cells[i]);
    for (int i = 0; i < g.vars.numTableaus; i++)
        pile(g.tableaus[i]);
    for (int i = 0; i < g.vars.numFans; i++)
        pile(g.fans[i]);
    for (int i = 0; i < g.vars.numReserves; i++)
        pile(g.reserves[i]);
    return h;
}

void Click(BenchRulesWorld &world, GenClass *g, int place, int index, char pressed)
{
    g->currentPlace = place;
    g->currentCardIndex = index;
    g->CurrentUpdateSelectionFromMousePress(0, pressed, 0, g->gen.selection.group.num_cards, 1, nullptr);
    world.FinishAllAnimations();
    g->RunAutoplayNow();
    world.FinishAllAnimations();
}

int PlaceOf(const _GenPointerEntry &e)
{
    return e.groupSet + (e.groupSet == GEN_SET_DECK || e.groupSet == GEN_SET_WASTE ? 0 : e.groupNum);
}

// One random step; true when it changed the board.
bool Step(BenchRulesWorld &world, GenClass *g, std::mt19937 &rng)
{
    const unsigned before = BoardPrint(g->gen);
    const unsigned kind = rng() % 10;
    if (kind < 2)
    {
        Click(world, g, GEN_SET_DECK, -1, 1);
        Click(world, g, GEN_SET_DECK, -1, 0);
    }
    else if (kind < 4 && g->gen.vars.numTableaus + g->gen.vars.numFoundations > 0)
    {
        // A click on the top card of a tableau or a foundation (turning games, click-to-move
        // games).
        const int n = (int)(rng() % (g->gen.vars.numTableaus + g->gen.vars.numFoundations));
        const int place = n < g->gen.vars.numTableaus ? GEN_SET_TABLEAU + n
                                                      : GEN_SET_FOUNDATION + n - g->gen.vars.numTableaus;
        CardGroup *p = g->GetCardGroupFromSetAndNum(g->GetGroupSetFromPlace(place),
                                                    place - g->GetGroupSetFromPlace(place));
        const int top = p && p->num_cards > 0 ? p->num_cards - 1 : -1;
        Click(world, g, place, top, 1);
        Click(world, g, place, top, 0);
        if (g->gen.selection.group.num_cards > 0)
            g->RestoreTrialState();
    }
    else
    {
        g->UpdatePickableCardsList();
        if (g->pickableCount > 0)
        {
            const _GenPointerEntry e = g->pickables[rng() % g->pickableCount];
            Click(world, g, PlaceOf(e), e.cardIndex, 1);
            if (g->gen.selection.group.num_cards > 0)
            {
                g->UpdateDropTargetsList();
                if (g->dropTargetCount > 0)
                {
                    const int j = (int)(rng() % g->dropTargetCount);
                    g->chosenDropTarget = j;
                    Click(world, g, PlaceOf(g->dropTargets[j]), -1, 0);
                }
            }
            if (g->gen.selection.group.num_cards > 0)
                g->RestoreTrialState();
        }
    }
    return BoardPrint(g->gen) != before;
}

void BM_Playout(benchmark::State &state, int game)
{
    BenchRulesWorld world;
    GenClass *g = world.MakeEngine(FullGameList[game].code);
    RulesUseProjectLayouts();
    std::mt19937 rng(1234 + game);
    int seed = 1, steps = 0;
    int64_t moves = 0;
    g->StartNewGameWithSeed(seed, 1);
    world.FinishAllAnimations();
    for (auto _ : state)
    {
        // A new deal after a win or 300 steps.
        if (g->gen.gameOver || ++steps > 300)
        {
            state.PauseTiming();
            g->StartNewGameWithSeed(++seed, 1);
            world.FinishAllAnimations();
            steps = 0;
            state.ResumeTiming();
        }
        moves += Step(world, g, rng);
    }
    state.counters["moves/s"] = benchmark::Counter((double)moves, benchmark::Counter::kIsRate);
    state.SetItemsProcessed(moves);
    GenClass::SetLayoutFilePath(nullptr);
}
} // namespace

int main(int argc, char **argv)
{
    for (int i = 0; i < GEN_NUM_GAMES; i++)
        if (FullGameList[i].initFunc)
            benchmark::RegisterBenchmark((std::string("BM_Playout/") + FullGameList[i].code).c_str(),
                                         BM_Playout, i)
                ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
