// Frame pacing of the constant-frame-rate loop at 60 frames a second: the mean and the worst
// deviation of the frame period from 1/60 s, and the processor time the loop takes while the
// program has nothing to do (it waits in sleeps, so this must stay far below one core).

#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

namespace
{
double ProcessCpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

// Work of the given length in each tick, spinning (a stand-in for game logic and drawing).
class PacedProgram : public EngProgram
{
public:
    double work_seconds = 0;
    char TickCB() override
    {
        double end = EngMainGetTimeNow() + work_seconds;
        while (EngMainGetTimeNow() < end)
        {
        }
        return true;
    }
};

void ConstantRateLoop(benchmark::State &state)
{
    const int frames = 180; // three seconds at 60 frames a second
    const double target = 1.0 / 60.0;
    EngTimerInit();
    for (auto _ : state)
    {
        PacedProgram program;
        program.work_seconds = state.range(0) / 1000.0;
        double sum = 0, worst = 0;
        double cpu_start = ProcessCpuSeconds();
        double wall_start = EngMainGetTimeNow();
        for (int i = 0; i < frames; i++)
        {
            program.DoConstantFrameRateTick();
            double deviation = std::fabs(eng_main_frame_period - target);
            sum += deviation;
            if (deviation > worst)
                worst = deviation;
        }
        double wall = EngMainGetTimeNow() - wall_start;
        double cpu = ProcessCpuSeconds() - cpu_start;
        state.counters["mean_dev_ms"] = sum / frames * 1000.0;
        state.counters["worst_dev_ms"] = worst * 1000.0;
        state.counters["fps"] = frames / wall;
        // Processor time beyond the ticks' own work: what the waiting costs.
        state.counters["wait_cpu_pct"] = (cpu - frames * program.work_seconds) / wall * 100.0;
        state.counters["cpu_pct"] = cpu / wall * 100.0;
    }
}
} // namespace

// Idle (no work in the tick) and with 5 ms of work a frame.
BENCHMARK(ConstantRateLoop)->Arg(0)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
