// The player's table picture made ready at the best table quality (2048 pixels square with its
// smaller levels): read back from the copy kept at the last start (a returning player), and
// composed, kept and handed to OpenGL (a first start). Besides the time, each reports how far the
// process's resident memory rose above where it stands once the picture is loaded ("peak over end",
// from /proc/self: the peak is reset before each load), which is what loading the picture costs
// beyond OpenGL's own copy. Run from the build's bin folder (the boards' pictures are read from
// its Data folder) under a virtual X server:
//
//     cd build-bench/bin && xvfb-run -a -s "-screen 0 1280x1024x24" ../bench-bin/bench_TablePictureBench

#include "engine/core/EngFile.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngPrefFolder.h"
#include "engine/core/EngProgram.h"
#include "engine/graphics/EngTexture.h"
#include "engine/pc/EngWindow.h"
#include "platform/nativeui/NativeUIMessageBox.h"
#include "platform/win32/Win32Memory.h"
#include "screens/options/Sets.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{

class QuietProgram : public EngProgram
{
};

int NoMessageBox(const char *, const char *, unsigned)
{
    return 1;
}

class BenchSetsHost : public SetsHost
{
public:
    _SetsOptions options{1, 0, 1, 29, 0};
    _SetsOptions *GetBoardOptions() override { return &options; }
};

// A /proc/self/status figure in KiB.
long StatusKiB(const char *name)
{
    FILE *f = fopen("/proc/self/status", "r");
    char line[256];
    long value = -1;
    const size_t n = strlen(name);
    while (f && fgets(line, sizeof(line), f))
        if (strncmp(line, name, n) == 0 && line[n] == ':')
            value = atol(line + n + 1);
    if (f)
        fclose(f);
    return value;
}

// The resident peak starts again from what is resident now.
void ResetPeak()
{
    if (FILE *f = fopen("/proc/self/clear_refs", "w"))
    {
        fputs("5", f);
        fclose(f);
    }
}

QuietProgram *g_program = nullptr;
bool g_open = false;
std::string g_kept;

bool Open()
{
    char home[] = "/tmp/table-picture-bench-XXXXXX";
    if (!mkdtemp(home))
        return false;
    setenv("HOME", home, 1);
    setenv("XDG_DATA_HOME", (std::string(home) + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (std::string(home) + "/config").c_str(), 1);
    g_kept = std::string(home) + "/TablePicture.dat";
    EngTimerInit();
    NativeUISetMessageBoxHandler(NoMessageBox);
    g_program = new QuietProgram;
    g_program->SetMainDeviceType(ENG_DEVICE_TYPE_DX9);
    _EngCreateWindowParms parms = {};
    parms.x = parms.y = -1;
    parms.width = 640;
    parms.height = 480;
    parms.bits_per_pixel = 32;
    parms.windowed = 1;
    if (g_program->CreateMainWindowAndDevice("Table picture bench", "CorvellaTablePictureBench", &parms) != 1)
        return false;
    PrefFolderSetup("Corvella", false, nullptr);
    return true;
}

// A board of a standard picture with a gradient and a shape, as the default player's.
std::unique_ptr<Sets> Start(BenchSetsHost *host)
{
    auto sets = std::make_unique<Sets>(host);
    host->options.selectedBoard = 3;
    if (!sets->LoadSelectedBoard())
        return nullptr;
    sets->SetTextureQuality(2);
    sets->SetTablePictureFile(g_kept.c_str(), 0x5EED);
    return sets;
}

void Load(benchmark::State &state, bool kept)
{
    if (!g_open)
    {
        state.SkipWithError("no 3D device");
        return;
    }
    BenchSetsHost host;
    auto sets = Start(&host);
    if (!sets || !sets->BoardLoadTable())
    {
        state.SkipWithError("the board did not load");
        return;
    }
    long worst = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!kept)
            EngFileDelete(g_kept.c_str(), false);
        sets->GetTableTexture()->Unload();
        ResetPeak();
        state.ResumeTiming();
        if (!sets->BoardLoadTable() || sets->WasTableReadFromFile() != kept)
        {
            state.SkipWithError(kept ? "the kept picture was not read back" : "the picture was not composed");
            return;
        }
        state.PauseTiming();
        worst = std::max(worst, StatusKiB("VmHWM") - StatusKiB("VmRSS"));
        state.ResumeTiming();
    }
    state.counters["peak_over_end_MiB"] = (double)worst / 1024.0;
    state.SetLabel(kept ? "read back, 2048 square" : "composed and kept, 2048 square");
}

void BM_TableReadBack(benchmark::State &state)
{
    Load(state, true);
}
BENCHMARK(BM_TableReadBack)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TableComposed(benchmark::State &state)
{
    Load(state, false);
}
BENCHMARK(BM_TableComposed)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // The heap as the program prepares it.
    Win32PrepareHeapForPictures();
    benchmark::Initialize(&argc, argv);
    g_open = Open();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_program)
        g_program->Close();
    delete g_program;
    return 0;
}
