// Deals per second: building the deck, the 70,000-swap shuffle, the deal destinations and the
// cards landing on their piles, for Klondike and for a three-deck board. The engine runs with
// the program's card-move animations, each flight ended at once (bench/BenchRulesWorld.h).

#include <benchmark/benchmark.h>

#include "bench/BenchRulesWorld.h"

static void BM_KlondikeDeal(benchmark::State &state)
{
    BenchRulesWorld world;
    GenClass *g = world.MakeEngine("KLON");
    g->Init(1);
    int seed = 1;
    for (auto _ : state)
    {
        g->Init(1);
        g->NewDeal(1, 1, seed++);
        world.FinishAllAnimations();
        benchmark::DoNotOptimize(g->gen.tableaus[6].num_cards);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KlondikeDeal)->Unit(benchmark::kMillisecond);

// A new game's start before its deal: the engine's state reset and the game's layout and piles
// set up again (the same game, as Ctrl+N does).
static void BM_KlondikeInit(benchmark::State &state)
{
    BenchRulesWorld world;
    GenClass *g = world.MakeEngine("KLON");
    g->Init(1);
    for (auto _ : state)
    {
        g->Init(1);
        benchmark::DoNotOptimize(g->layoutCardScale);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KlondikeInit)->Unit(benchmark::kMicrosecond);

// Three decks dealt in rows over twelve tableaus.
static void BM_ThreeDeckDeal(benchmark::State &state)
{
    BenchRulesWorld world;
    GenClass *g = world.MakeEngine("SPTD");
    auto setUp = [g]() {
        g->ResetGenState();
        g->SetupDimensions(0.8f);
        g->SetupDeckAndDeal(156, 72, 2, 1);
        g->StdSetNTableausPosition(12, 0, g->stdTopY2Low, 0.5f, 1);
        g->StdSetDeckPosition(g->stdLeftX, g->stdTopY2Copy, 1, 0);
        g->SetDealSetupCB(&GenClass::StdDealSetupCB);
        g->gen.inited = 1;
    };
    int seed = 1;
    for (auto _ : state)
    {
        setUp();
        g->NewDeal(1, 1, seed++);
        world.FinishAllAnimations();
        benchmark::DoNotOptimize(g->gen.tableaus[11].num_cards);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThreeDeckDeal)->Unit(benchmark::kMillisecond);

// The shuffle alone.
static void BM_Shuffle156(benchmark::State &state)
{
    BenchRulesWorld world;
    GenClass *g = world.MakeEngine("KLON");
    g->ResetGenState();
    g->SetupDeckAndDeal(156, 0, 0, 1);
    g->gen.inited = 1;
    g->SetupDeck();
    int seed = 1;
    for (auto _ : state)
    {
        g->gen.vars.dealSeed = seed++;
        g->Shuffle();
        benchmark::DoNotOptimize(g->gen.deck.card[0].rank);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Shuffle156)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
