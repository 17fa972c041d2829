// A card dragged over a dealt table, through the real 3D device: a textured board, its rings and
// 52 textured cards at rest (some blended), then one card moved a few pixels each frame and
// presented. The figure is the frame's cost on the processor, what a player's drag costs. A
// second drags a card taken from its column after the table rested with a clock ticking (the
// card's call inside the table's kept picture, as in the game). A third times a new deal's first
// frame over the same board after a drag. Run under a virtual X server:
//
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/bench-bin/bench_DragFrameBench

#include "bench/BenchSupport.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

constexpr int kWidth = 1024, kHeight = 768;
constexpr float kCardW = 71, kCardH = 96;

struct Vertex2D
{
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

struct Table
{
    BenchDevice bench;
    IDirect3DDevice9 *device = nullptr;
    IDirect3DTexture9 *felt = nullptr, *face = nullptr;

    bool Open()
    {
        if (!bench.Open("DragBench", kWidth, kHeight))
            return false;
        device = bench.device;
        felt = MakeTexture(256, 0xFF1E6A2E, 0xFF237A34);
        face = MakeTexture(64, 0xFFF4F4F0, 0xFFC02020);
        return felt && face;
    }

    IDirect3DTexture9 *MakeTexture(int size, D3DCOLOR a, D3DCOLOR b)
    {
        IDirect3DTexture9 *t = nullptr;
        if (device->CreateTexture(size, size, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr) != D3D_OK)
            return nullptr;
        D3DLOCKED_RECT lr;
        t->LockRect(0, &lr, nullptr, 0);
        for (int y = 0; y < size; y++)
            for (int x = 0; x < size; x++)
                reinterpret_cast<D3DCOLOR *>(static_cast<BYTE *>(lr.pBits) + y * lr.Pitch)[x] =
                    ((x ^ y) & 4) ? a : b;
        t->UnlockRect(0);
        return t;
    }

    void Close()
    {
        if (felt)
            felt->Release();
        if (face)
            face->Release();
        if (device)
            device->Release();
        bench.Close();
    }

    // The held card and its shadow; the face texture stays set.
    void Held(float hx, float hy)
    {
        device->SetTexture(0, nullptr);
        Quad(hx + 6, hy + 6, kCardW, kCardH, 0x60000000, true);
        device->SetTexture(0, face);
        Quad(hx, hy, kCardW, kCardH, 0xFFFFFFFF, false);
    }

    void Quad(float x, float y, float w, float h, D3DCOLOR colour, bool blend)
    {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
        const Vertex2D v[4] = {{x, y, 0.5f, 1, colour, 0, 0},
                               {x + w, y, 0.5f, 1, colour, 1, 0},
                               {x, y + h, 0.5f, 1, colour, 0, 1},
                               {x + w, y + h, 0.5f, 1, colour, 1, 1}};
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex2D));
    }

    // The board, a deal's 52 cards in seven columns and a row of piles (seed: which deal), the
    // card held at (hx, hy) with its shadow (none when hx < 0), and a label in a corner (its shade:
    // clock, the clock's second). taken >= 0: the held card is that one of the deal, drawn at its
    // place among the others instead of after them.
    void Frame(int seed, float hx, float hy, int taken = -1, int clock = 0)
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device->SetRenderState(D3DRS_LIGHTING, 0);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTexture(0, felt);
        Quad(0, 0, kWidth, kHeight, 0xFFFFFFFF, false);
        for (int i = 0; i < 4; i++)
            Quad(20.0f + 10 * i, 20.0f + 8 * i, kWidth - 40.0f - 20 * i, kHeight - 40.0f - 16 * i, 0x30FFFFFF,
                 true);
        device->SetTexture(0, face);
        for (int i = 0; i < 52; i++)
        {
            if (i == taken && hx >= 0)
            {
                Held(hx, hy);
                continue;
            }
            const int k = (i * 17 + seed * 7) % 52;
            const D3DCOLOR tint = 0xFF000000 | static_cast<D3DCOLOR>(0x0A1B2C * (k + seed + 1)) | 0x808080;
            if (i < 28)
            {
                const int column = i % 7, row = i / 7;
                Quad(60.0f + 120 * column, 180.0f + 24 * row, kCardW, kCardH, tint, false);
            }
            else
                Quad(60.0f + 120 * ((i - 28) % 7), 40.0f + ((i - 28) / 7), kCardW, kCardH, tint, i % 5 == 0);
        }
        if (hx >= 0 && taken < 0)
            Held(hx, hy);
        device->SetTexture(0, nullptr);
        Quad(kWidth - 120.0f, kHeight - 24.0f, 110, 18, 0xC0202020 + 0x101010 * static_cast<D3DCOLOR>(clock % 4),
             true);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
};

Table g_table;
bool g_open = false;

Table *GetTable()
{
    if (!g_open)
        g_open = g_table.Open();
    return g_open ? &g_table : nullptr;
}

void HeldAt(int step, float *x, float *y)
{
    const float a = static_cast<float>(step) * 0.05f;
    *x = 450 + 200 * std::cos(a);
    *y = 420 + 150 * std::sin(a);
}

void BM_DragOverDealtTable(benchmark::State &state)
{
    Table *t = GetTable();
    if (!t)
    {
        state.SkipWithError("no device");
        return;
    }
    int step = 0;
    float x, y;
    for (int i = 0; i < 8; i++, step++)
    {
        HeldAt(step, &x, &y);
        t->Frame(0, x, y);
    }
    unsigned from_still0 = 0, from_still1 = 0;
    D3D9GetStillFrameCount(t->device, &from_still0);
    for (auto _ : state)
    {
        HeldAt(step++, &x, &y);
        t->Frame(0, x, y);
    }
    glFinish();
    D3D9GetStillFrameCount(t->device, &from_still1);
    state.counters["from_still"] = benchmark::Counter(static_cast<double>(from_still1 - from_still0),
                                                      benchmark::Counter::kAvgIterations);
    state.SetLabel("1024x768, 52 cards at rest, one card and its shadow moved a frame");
}
BENCHMARK(BM_DragOverDealtTable)->Unit(benchmark::kMicrosecond);

// The table at rest with its clock ticking (kept as a still picture with every card), then the
// first column's top card taken and dragged: its call is inside the kept picture's.
void BM_DragOfACardFromTheRestingTable(benchmark::State &state)
{
    Table *t = GetTable();
    if (!t)
    {
        state.SkipWithError("no device");
        return;
    }
    const int taken = 21; // the first column's fourth row, its top card
    for (int clock = 0; clock < 6; clock++)
        t->Frame(2, -1, 0, taken, clock);
    int step = 0;
    float x, y;
    for (int i = 0; i < 8; i++, step++)
    {
        HeldAt(step, &x, &y);
        t->Frame(2, x, y, taken, 6);
    }
    unsigned redrawn0 = 0, redrawn1 = 0;
    D3D9GetStillRedrawCount(t->device, &redrawn0);
    for (auto _ : state)
    {
        HeldAt(step++, &x, &y);
        t->Frame(2, x, y, taken, 6);
    }
    glFinish();
    D3D9GetStillRedrawCount(t->device, &redrawn1);
    state.counters["still_redrawn"] = benchmark::Counter(static_cast<double>(redrawn1 - redrawn0),
                                                         benchmark::Counter::kAvgIterations);
    state.SetLabel("1024x768, a card taken from a column of the kept table and its shadow moved a frame");
}
BENCHMARK(BM_DragOfACardFromTheRestingTable)->Unit(benchmark::kMicrosecond);

// After a drag (the table kept as a still picture), the frame of a new deal: every card changed.
void BM_NewDealFirstFrame(benchmark::State &state)
{
    Table *t = GetTable();
    if (!t)
    {
        state.SkipWithError("no device");
        return;
    }
    int seed = 1;
    for (auto _ : state)
    {
        state.PauseTiming();
        float x, y;
        for (int step = 0; step < 6; step++)
        {
            HeldAt(step, &x, &y);
            t->Frame(seed, x, y);
        }
        t->Frame(seed, -1, 0);
        t->Frame(seed, -1, 0);
        glFinish();
        state.ResumeTiming();
        t->Frame(seed + 1, -1, 0);
        glFinish();
        seed += 2;
    }
    state.SetLabel("1024x768, 52 cards dealt again over the kept table");
}
BENCHMARK(BM_NewDealFirstFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_open)
        g_table.Close();
    return 0;
}
