// The cost of one frame's card drawing: 156 cards (three decks) laid out in twelve downward
// fans of 13 face-up cards, drawn pile by pile through the card set, as the table is drawn in a
// game. A second run draws the same piles as square stacks (top two cards each) and a third
// flies all 156 cards at once through a group move. Run under a virtual X server:
//
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/bench-bin/bench_CardsDrawBench

#include "bench/BenchSupport.h"
#include "cards/Cards.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngProgram.h"
#include "engine/dx9/EngDeviceDX9.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngTga.h"
#include "engine/pc/EngWindow.h"
#include "tests/support/FakeCardsHost.h"
#include "platform/win32/Win32Window.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

namespace
{

constexpr int kWidth = 640, kHeight = 480;
constexpr int kPiles = 12, kCardsPerPile = 13;

// Returns null for every path type; the faces come from the generated-cards folder that Open sets
// instead.
const char *PathCB(_CardsPathType type)
{
    return nullptr;
}

// Everything a frame needs, made once by Open and shared by the three benchmarks. It owns its
// pointers raw and has no destructor, so Close has to be called to free them.
struct Table
{
    BenchDevice bench;
    EngDeviceDX9 *dx9 = nullptr;
    EngDevice *front = nullptr;
    FakeCardsHost game;
    Cards *cards = nullptr;
    CardGroup *piles[kPiles] = {};
    CardGroup *target = nullptr;

    bool Open()
    {
        if (!bench.Open("CardsBench", kWidth, kHeight))
            return false;
        front = new EngDevice(nullptr);
        dx9 = new EngDeviceDX9(front);
        eng_device_dx9 = dx9;
        eng_current_device = front;
        dx9->SetupRenderStates();
        dx9->SetViewportFullScreen();
        const _Vector3d eye{0, -1, 100}, target_point{0, 0, 0};
        dx9->SetPerspectiveAspect(static_cast<float>(kWidth) / kHeight, true);
        dx9->SetViewMatrixLookAt(&eye, &target_point);

        cards = new Cards(&game);
        cards->SetTextureDefaults();
        cards->SetCardDimensions(5.8f, 8.12f, 0.05f, 1, 1, 1);
        cards->SetPathFilenameCB(PathCB);
        // mkdtemp writes the folder's final name over the X characters, so this has to be a
        // writable array and not a pointer to a literal.
        char folder[] = "/tmp/cards-bench-XXXXXX";
        if (!mkdtemp(folder))
            return false;
        cards->SetGeneratedCardsFolder(folder);
        for (int suit = 0; suit < 4; suit++)
            for (int rank = 1; rank <= 13; rank++)
            {
                EngTga tga;
                // Each face gets a plain colour of its own, so the 52 textures differ: red steps
                // by suit and green by rank. Suit 3, rank 13 gives 0.8, 1.0, 0.5.
                tga.CreateWithColour(128, 178, 32, 0.2f + suit * 0.2f, rank / 13.0f, 0.5f, 1);
                const std::string file =
                    std::string(folder) + "/" + cards->GetCardFilenameLetters(suit, rank) + ".tga";
                if (!tga.SaveToFile(file.c_str()) || !cards->LoadCardFace((_CardsSuit)suit, (_CardsRank)rank))
                    return false;
                // Each file goes as soon as its face is loaded, because the rmdir after the loop
                // removes only an empty folder.
                remove(file.c_str());
            }
        rmdir(folder);
        for (int i = 0; i < kPiles; i++)
            piles[i] = new CardGroup(cards, "Tab");
        target = new CardGroup(cards, "Res");
        Deal();
        return true;
    }

    // Every pile back to its 13 cards, the target empty.
    void Deal()
    {
        // The flight benchmark calls this with its cards still in the air, so the moves are
        // cancelled before the groups they run between are set up again.
        cards->AnimCancelAll();
        for (int i = 0; i < kPiles; i++)
        {
            // The piles stand 6 apart, from x = -33 for pile 0 to x = 33 for pile 11, which
            // centres the row on 0 and leaves 0.2 between cards 5.8 wide.
            piles[i]->Setup(cards, "Tab", 60, 0, 1, 1, -33 + 6 * i, 20, 0, 1, CARDS_ALIGN_DOWN, 0, 0.2f, 0,
                            0.1f, 0, 0, 200 + i, -1);
            // Ranks run from 1 to 13 down the pile while the suit changes with each card: in pile
            // 5 the card at j = 3 has suit (5 + 3) % 4 = 0 and rank 4.
            for (int j = 0; j < kCardsPerPile; j++)
                piles[i]->AddNewCard(1, (i + j) % 4, j + 1, i >= 4, 1);
        }
        target->Setup(cards, "Res", 156, 0, 1, 1, 0, -20, 0, 1, CARDS_ALIGN_RIGHT, 0, 0.05f, 0, 0.05f, 0, 0,
                      600, -1);
    }

    // Takes things down in reverse order of use: the groups before the card set they were made on,
    // and the device before bench.Close drops Direct3D and the window.
    void Close()
    {
        delete target;
        for (CardGroup *p : piles)
            delete p;
        delete cards;
        delete dx9; // releases the device
        eng_device_dx9 = nullptr;
        eng_current_device = nullptr;
        delete front;
        bench.Close();
    }

    void SetAlignment(_CardsGroupAlignType type)
    {
        for (CardGroup *p : piles)
            p->SetAlignmentType(type, 0, 0, 0, 0, 0);
    }

    // Draws one whole frame. The depth buffer is off, so drawing order alone decides what lies on
    // top: later piles cover earlier ones, and flying cards come last. The closing glFinish waits
    // until OpenGL has carried out the frame; without it the loop could time little more than
    // queueing the commands.
    void DrawFrame(bool with_flight)
    {
        dx9->BeginRendering();
        dx9->SetClearColour(0.1f, 0.4f, 0.2f);
        dx9->ClearScreenAndZBuffer();
        dx9->TurnOffLighting();
        dx9->TurnOffZBuffer();
        cards->EnableCardBlending();
        for (CardGroup *p : piles)
            cards->RenderCardGroup(p);
        if (with_flight)
            cards->AnimRenderAll();
        cards->DisableCardBlending();
        dx9->EndRendering();
        glFinish();
    }
};

Table g_table;
bool g_open = false;

// Opens the table for the first benchmark that asks, before its timed loop, so set-up stays out of
// the figures. Returns null when opening failed.
Table *GetTable()
{
    if (!g_open)
        g_open = g_table.Open();
    return g_open ? &g_table : nullptr;
}

void BM_DrawPiles156(benchmark::State &state)
{
    Table *t = GetTable();
    if (!t)
    {
        state.SkipWithError("no device");
        return;
    }
    // Deals afresh so that the figure does not depend on which benchmark ran before.
    t->Deal();
    for (auto _ : state)
        t->DrawFrame(false);
    state.SetLabel("156 cards in 12 downward fans, one frame");
}
BENCHMARK(BM_DrawPiles156)->Unit(benchmark::kMillisecond);

void BM_DrawStacks(benchmark::State &state)
{
    Table *t = GetTable();
    if (!t)
    {
        state.SkipWithError("no device");
        return;
    }
    // Only the layout changes here; the piles keep the 13 cards of the last deal.
    t->SetAlignment(CARDS_ALIGN_STACK);
    for (auto _ : state)
        t->DrawFrame(false);
    t->SetAlignment(CARDS_ALIGN_DOWN);
    state.SetLabel("12 square stacks of 13, one frame");
}
BENCHMARK(BM_DrawStacks)->Unit(benchmark::kMillisecond);

// All 156 cards in the air at once after leaving their fans, each drawn two-sided (face and
// back).
void BM_DrawFlight156(benchmark::State &state)
{
    Table *t = GetTable();
    if (!t)
    {
        state.SkipWithError("no device");
        return;
    }
    eng_main_frame_period = 1.0f / 60;
    t->Deal();
    t->cards->AnimMoveCardsBetweenGroupsBegin(156, 156, 0.001f, nullptr, nullptr);
    // Queues 12 x 13 = 156 cards, the count given to the Begin call. Indexes 0 to 12 stay right
    // throughout, since no card leaves its pile before the tick below.
    for (int i = 0; i < kPiles; i++)
        for (int j = 0; j < kCardsPerPile; j++)
            t->cards->AnimMoveCardsBetweenGroupsAddCard(t->piles[i], j, t->target, -1, 1, 0);
    t->cards->AnimMoveCardsBetweenGroupsEnd(0);
    t->cards->DoAnimTickAll(); // the cards leave their piles and take off
    // Without a running move the loop would time a frame with no flying cards, so the benchmark
    // reports an error instead.
    if (!t->cards->AnimIsRunning())
    {
        state.SkipWithError("the move did not start");
        return;
    }
    // No tick runs inside the loop, so every iteration draws the flight at the point the single
    // tick above brought it to.
    for (auto _ : state)
        t->DrawFrame(true);
    t->Deal();
    state.SetLabel("156 cards in flight, one frame");
}
BENCHMARK(BM_DrawFlight156)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filter may leave every benchmark out, in which case nothing was opened and there is
    // nothing to close.
    if (g_open)
        g_table.Close();
    return 0;
}
