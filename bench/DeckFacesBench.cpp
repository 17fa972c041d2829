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
    Elements()
    {
        char pattern[] = "/tmp/deck-faces-bench-XXXXXX";
        dir = mkdtemp(pattern);
        Write("Shape", 512, 512, 0xFFFFFFFFu, 0xFFFFFFFFu);
        Write("Base", 512, 512, 0xFFF8F4E8u, 0xFFF8F4E8u);
        Write("Suits", 512, 512, 0x00FFFFFFu, 0xFF000000u, 2);
        Write("Ranks", 512, 512, 0x00FFFFFFu, 0xFF000000u, 4);
        Write("Kings", 512, 512, 0x00FFFFFFu, 0xFF803020u, 2);
        Write("Queens", 512, 512, 0x00FFFFFFu, 0xFF203080u, 2);
        Write("Jacks", 512, 512, 0x00FFFFFFu, 0xFF208030u, 2);
        Write("Back", 512, 512, 0xFF2040C0u, 0xFF2040C0u);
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

Elements &TheElements()
{
    static Elements elements;
    return elements;
}

// range(0): quality 0 to 3, or 10 + print variant.
void BM_GenerateOneDeck(benchmark::State &state)
{
    Elements &e = TheElements();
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

BENCHMARK(BM_GenerateOneDeck)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(11)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
