// How long the picture loader takes to refuse the damaged pictures a player may hand the editors
// (headers claiming far more than their few bytes can fill): loaded as textures on a real device,
// each is refused from what its file shows, before anything is decoded. A whole picture of a
// like size loaded beside them shows what a decode would cost. Run under a virtual X server:
//
//     xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bench-bin/bench_DamagedPicturesBench

#include "bench/BenchSupport.h"
#include "platform/d3d9/D3DXTexture.h"
#include "tests/support/TestBytes.h"
#include "tests/support/TestPictures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{

BenchDevice g_bench;
bool g_open = false;
std::string g_folder;

HRESULT Load(const std::string &file)
{
    IDirect3DTexture9 *texture = nullptr;
    const HRESULT hr = D3DXCreateTextureFromFileExA(g_bench.device, file.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1,
                                                    0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                    D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
    if (texture)
        texture->Release();
    D3DXForgetOldDecodedPictures();
    return hr;
}

void BM_DamagedPictureRefused(benchmark::State &state)
{
    const TestDamagedPicture picture = TestDamagedPictures()[(size_t)state.range(0)];
    const std::string file = g_folder + "/" + picture.name;
    TestWriteBytes(file, picture.bytes);
    for (auto _ : state)
        if (Load(file) != D3DXERR_INVALIDDATA)
            state.SkipWithError("the damaged picture was taken");
    state.SetLabel(picture.name);
}
BENCHMARK(BM_DamagedPictureRefused)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A whole 2048 x 2048 JPEG of noise, decoded and made a texture.
void BM_WholePictureLoaded(benchmark::State &state)
{
    const std::string file = g_folder + "/whole.jpg";
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, 2048, 2048, 32, SDL_PIXELFORMAT_ARGB8888);
    auto *pixels = static_cast<Uint32 *>(surface->pixels);
    for (int i = 0; i < 2048 * 2048; i++)
        pixels[i] = 0xFF000000u | (Uint32)(i * 2654435761u >> 8);
    IMG_SaveJPG(surface, file.c_str(), 90);
    SDL_FreeSurface(surface);
    for (auto _ : state)
        if (Load(file) != D3D_OK)
            state.SkipWithError("the whole picture was refused");
    state.SetLabel("2048 x 2048 JPEG");
}
BENCHMARK(BM_WholePictureLoaded)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    char folder[] = "/tmp/corvella-damaged-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    g_folder = folder;
    g_open = g_bench.Open("DamagedPicturesBench", 320, 240);
    if (!g_open)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_bench.device->Release();
    g_bench.Close();
    for (const char *name : {"damaged-2896.jpg", "damaged-8192.jpg", "damaged-8192.png", "damaged-8192.gif",
                             "whole.jpg"})
        remove((g_folder + "/" + name).c_str());
    rmdir(folder);
    return 0;
}
