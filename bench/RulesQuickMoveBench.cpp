// Benchmarks of the rules engine's pointer work: the quick-move search (the fast and the slow
// search over every pile) on a crowded three-deck Spider position, and a whole autoplay chain
// that sends 52 cards to the foundations one move after another. The card animations are the
// program's own, each flight ended at once, so the times are the engine's and not of frames.

#include <benchmark/benchmark.h>

#include "bench/BenchRulesWorld.h"

namespace
{
// Spider with three decks, dealt, then the stock dealt onto the tableaus until every tableau is
// deep; the pointer rests on the top card of the first tableau.
void SetUpCrowdedSpider(BenchRulesWorld &world, GenClass *&g)
{
    g = world.MakeEngine("SPTD");
    RulesUseProjectLayouts();
    g->StartNewGameWithSeed(12345, 1);
    world.FinishAllAnimations();
    for (int i = 0; i < 3 && g->gen.deck.num_cards > 0; i++)
    {
        g->currentPlace = GEN_SET_DECK;
        if (g->selectionCB)
            (g->*g->selectionCB)(0, 0, 0);
        world.FinishAllAnimations();
    }
    CardGroup *t = &g->gen.tableaus[0];
    const Card *top = t->GetTopCard();
    g->pointerTableX = t->position.x + (top ? top->position.x : 0);
    g->pointerTableY = t->position.y + (top ? top->position.y : 0);
}

void BM_QuickMoveSearchThreeDecks(benchmark::State &state)
{
    BenchRulesWorld world;
    GenClass *g = nullptr;
    SetUpCrowdedSpider(world, g);
    int cardsOnTable = 0;
    for (int i = 0; i < g->gen.vars.numTableaus; i++)
        cardsOnTable += g->gen.tableaus[i].num_cards;
    for (auto _ : state)
    {
        char fromDetails = 0;
        benchmark::DoNotOptimize(g->QuickMove(-1, -1, &fromDetails));
    }
    state.counters["tableaus"] = g->gen.vars.numTableaus;
    state.counters["tableau_cards"] = cardsOnTable;
    GenClass::SetLayoutFilePath(nullptr);
}
BENCHMARK(BM_QuickMoveSearchThreeDecks)->Unit(benchmark::kMicrosecond);

// Klondike with the four suits laid out king to ace on four tableaus: autoplay at level 3 sends
// every card up, one animation after another.
void BM_AutoplayChain52Cards(benchmark::State &state)
{
    BenchRulesWorld world;
    GenClass *g = world.MakeEngine("KLON");
    RulesUseProjectLayouts();
    g->StartNewGameWithSeed(7, 1);
    world.FinishAllAnimations();
    world.gameOptions.autoplayLevel = 3;
    int moves = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        _Gen &live = g->gen;
        live.gameOver = 0;
        g->gameOverPending = 0;
        live.deck.num_cards = live.waste.num_cards = 0;
        for (int f = 0; f < live.vars.numFoundations; f++)
            live.foundations[f].num_cards = 0;
        for (int t = 0; t < live.vars.numTableaus; t++)
        {
            CardGroup *pile = &live.tableaus[t];
            pile->num_cards = 0;
            if (t < 4)
                for (int r = 13; r >= 1; r--)
                    pile->AddNewCard(1, t, r, 0, 0);
            pile->UpdateAll(1);
        }
        state.ResumeTiming();
        g->StdAutoplay(0, 0, 0);
        // Ending one flight lands it and lets its end start the next, so one call may run the
        // whole chain: count the cards that went up.
        while (world.FinishAnimation())
        {
        }
        moves = 0;
        for (int f = 0; f < live.vars.numFoundations; f++)
            moves += live.foundations[f].num_cards;
    }
    state.counters["cards_up"] = moves;
    GenClass::SetLayoutFilePath(nullptr);
}
BENCHMARK(BM_AutoplayChain52Cards)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
