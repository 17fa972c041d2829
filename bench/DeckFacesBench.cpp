// Time to make the 54 pictures of one deck (52 faces, back and side) at each card-texture
// quality and at print size, from element pictures of the sizes the standard decks use.

#include "cards/DeckSettings.h"
#include "cards/CardsDecks.h"
#include "engine/graphics/EngTga.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

struct Elements
{
    std::string dir;
    // scale 1: pictures of 512 pixels; 2: of the sizes the shipped elements have (sheets of 1024
    // square, aces and courts of 1024 x 2048).
    explicit Elements(int scale = 1)
    {
        char pattern[] = "/tmp/deck-faces-bench-XXXXXX";
        dir = mkdtemp(pattern);
        const int s = 512 * scale, tall = scale > 1 ? 2 * s : s;
        Write("Shape", s, s, 0xFFFFFFFFu, 0xFFFFFFFFu);
        Write("Base", s, s, 0xFFF8F4E8u, 0xFFF8F4E8u);
        Write("Suits", s, s, 0x00FFFFFFu, 0xFF000000u, 2);
        Write("Ranks", s, s, 0x00FFFFFFu, 0xFF000000u, 4);
        if (scale > 1)
            Write("Aces", s, tall, 0x00FFFFFFu, 0xFF000000u, 2);
        Write("Kings", s, tall, 0x00FFFFFFu, 0xFF803020u, 2);
        Write("Queens", s, tall, 0x00FFFFFFu, 0xFF203080u, 2);
        Write("Jacks", s, tall, 0x00FFFFFFu, 0xFF208030u, 2);
        Write("Back", s, s, 0xFF2040C0u, 0xFF2040C0u);
        Write("Side", 64, 64, 0xFF606060u, 0xFF606060u);
    }
    ~Elements()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A picture of cells x cells, each with a solid block in its middle.
    void Write(const char *name, int w, int h, EngUInt32 ground, EngUInt32 block, int cells = 1)
    {
        EngTga tga;
        tga.Create(w, h, 32);
        const int cw = w / cells, ch = h / cells;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
            {
                const int cx = x % cw, cy = y % ch;
                const bool in = cx > cw / 5 && cx < cw * 4 / 5 && cy > ch / 5 && cy < ch * 4 / 5;
                tga.SetPixel(x, y, in ? block : ground);
            }
        if (!tga.SaveToFile((dir + "/" + name + ".tga").c_str()))
            std::abort();
    }
};

Elements &TheElements(int scale)
{
    static Elements elements(1), shipped(2);
    return scale > 1 ? shipped : elements;
}

// range(0): quality 0 to 3, or 10 + print variant; range(1): 2 for elements of the shipped
// sizes (run alone under a heap profiler for the making's peak memory).
void BM_GenerateOneDeck(benchmark::State &state)
{
    Elements &e = TheElements((int)state.range(1));
    CardsDecks gen;
    gen.GenerateInit();
    DeckSettingsSetDefaults(gen.GenerateGetSettings(), nullptr);
    gen.GenerateGetSettings()->add_aces_center_pip = 1;
    gen.GenerateSetFrontElementsPath(e.dir.c_str(), 0);
    gen.GenerateSetElementFilename(CARDS_GEN_BACK, (e.dir + "/Back").c_str());
    gen.GenerateSetElementFilename(CARDS_GEN_SIDE, (e.dir + "/Side").c_str());
    gen.GenerateSetGeneratedCardsPath(e.dir.c_str(), "Out", 1, 0);
    const int q = (int)state.range(0);
    gen.GenerateSetCardTextureSizeFromQuality(q < 10 ? q : 0, q < 10 ? 0 : (char)(q - 10));
    for (auto _ : state)
    {
        if (gen.GenerateAllCards() != 1)
        {
            state.SkipWithError("generation failed");
            break;
        }
    }
    state.counters["size"] = gen.GenerateGetCardTextureSize() >> gen.GenerateGetNumHalvings();
}

} // namespace

BENCHMARK(BM_GenerateOneDeck)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Args({11, 1})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
