// The recordings' solver (tools/datagen/DgSolver.h): for each recorded game, the time to the
// first won deal as the data generator searches for it (the seeds in its order, each search
// bounded by its count of positions), with the positions per second; and the positions per
// second of one bounded search of a deal of each game, won or not.

#include <string>

#include <benchmark/benchmark.h>

#include "tools/datagen/DgRecordings.h"
#include "tools/datagen/DgSolver.h"

#ifndef CORVELLA_SOURCE_DIR
#define CORVELLA_SOURCE_DIR "."
#endif

namespace
{
void UseProjectLayouts()
{
    static const std::string path = std::string(CORVELLA_SOURCE_DIR) + "/data/layouts/0110.txt";
    GenClass::SetLayoutFilePath(path.c_str());
    eng_main_frame_period = 1.0f / 60;
}

char AutoplayOf(DgPlayWorld &w, const char *code)
{
    const int full = w.gen->GetFullListGameNumFromGameCode(code);
    return full >= 0 && FullGameList[full].autoplay ? 1 : 0;
}

// The whole search of one recording: deals from its first seed until one is won.
void BM_TimeToFirstWin(benchmark::State &state, const DgRecordingSpec &spec)
{
    UseProjectLayouts();
    long positions = 0, moves = 0, deals = 0, lineMoves = 0;
    bool won = false;
    for (auto _ : state)
    {
        positions = moves = deals = lineMoves = 0;
        won = false;
        DgSolverLimits limits;
        limits.maxPositions = spec.maxPositions;
        limits.lookahead = spec.lookahead;
        for (int k = 0; k < spec.seedsToTry && !won; k++)
        {
            DgPlayWorld w;
            w.gameOptions.autoplayLevel = (EngUInt8)AutoplayOf(w, spec.code);
            DgSolver solver(w);
            const DgSolveResult r = solver.Solve(spec.code, spec.firstSeed + (unsigned)k, limits);
            positions += r.positions;
            moves += r.movesTried;
            deals++;
            won = r.won;
            lineMoves = (long)r.line.size();
        }
    }
    state.counters["positions/s"] =
        benchmark::Counter((double)positions * (double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["moves/s"] =
        benchmark::Counter((double)moves * (double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["deals"] = (double)deals;
    state.counters["won"] = won ? 1 : 0;
    state.counters["line"] = (double)lineMoves;
    GenClass::SetLayoutFilePath(nullptr);
}

// One search of one deal, bounded to a few thousand positions.
void BM_Positions(benchmark::State &state, const DgRecordingSpec &spec)
{
    UseProjectLayouts();
    long positions = 0;
    unsigned seed = spec.firstSeed + 1000;
    for (auto _ : state)
    {
        DgPlayWorld w;
        w.gameOptions.autoplayLevel = (EngUInt8)AutoplayOf(w, spec.code);
        DgSolver solver(w);
        DgSolverLimits limits;
        limits.maxPositions = 2000;
        limits.lookahead = spec.lookahead;
        positions += solver.Solve(spec.code, seed++, limits).positions;
    }
    state.counters["positions/s"] = benchmark::Counter((double)positions, benchmark::Counter::kIsRate);
    GenClass::SetLayoutFilePath(nullptr);
}
} // namespace

int main(int argc, char **argv)
{
    for (const DgRecordingSpec &spec : dg_recordings)
    {
        benchmark::RegisterBenchmark((std::string("BM_TimeToFirstWin/") + spec.code).c_str(),
                                     BM_TimeToFirstWin, spec)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark((std::string("BM_Positions/") + spec.code).c_str(), BM_Positions, spec)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
