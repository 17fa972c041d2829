/*
 * Gathers the jobs of the families into one list and runs them on a pool of threads, the calling
 * thread among them. The threads share an atomic index into the list and a flag that a failing job
 * clears, so the result is known once all have joined. The rest are drawing helpers: opening a
 * font from the context's font folder, and suit symbols built as outlines in a unit box, which
 * DgAddSuit maps onto the caller's rectangle.
 */
#include "tools/datagen/DgJobs.h"

#include <atomic>
#include <cstdio>
#include <thread>

// --- Running the jobs ---

bool DgRunAll(const DgContext &ctx, int threads)
{
    std::vector<DgJob> jobs;
    DgAddMainJobs(jobs);
    DgAddSpaceJobs(jobs);
    DgAddElementJobs(jobs);
    DgAddBackJobs(jobs);
    DgAddDeckJobs(jobs);
    DgAddSoundJobs(jobs);
    DgAddTextJobs(jobs);
    DgAddLayoutJobs(jobs);
    DgAddSkinJobs(jobs);
    DgAddFlagJobs(jobs);
    DgAddTitleJobs(jobs);
    DgAddBoardJobs(jobs);
    DgAddBatteryJobs(jobs);
    DgAddHudJobs(jobs);
    DgAddEffectJobs(jobs);
    // --- Deck screens and platform icons ---
    DgAddPlatformIconJobs(jobs);
    // Recorded games.
    DgAddRecordingJobs(jobs);
    DgAddAdvertJobs(jobs);
    DgAddProgramIconJobs(jobs);

    if (threads <= 0)
    {
        threads = static_cast<int>(std::thread::hardware_concurrency());
    }
    // hardware_concurrency may give 0 when the count is unknown; the clamp still leaves one
    // thread. There are never more threads than jobs: 64 asked for with 20 jobs gives 20.
    threads = std::max(1, std::min(threads, static_cast<int>(jobs.size())));
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&]()
    {
        // The atomic increment hands out each index once, so no job runs twice. A failure clears
        // ok, but the remaining jobs still run.
        for (size_t i = next++; i < jobs.size(); i = next++)
        {
            if (!jobs[i].run(ctx))
            {
                std::fprintf(stderr, "datagen: job <%s> failed\n", jobs[i].name.c_str());
                ok = false;
            }
        }
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the caller works too: for 4 threads, 3 are started here.
    for (int t = 1; t < threads; t++)
    {
        pool.emplace_back(worker);
    }
    worker();
    // The workers hold this function's locals by reference, so they must all end before it
    // returns.
    for (auto &t : pool)
    {
        t.join();
    }
    return ok;
}

bool DgOpenFont(const DgContext &ctx, DgFont &font, const char *file)
{
    return font.Open(ctx.font_dir + "/" + file);
}

// --- Suit symbols ---

bool DgSuitIsRed(int suit)
{
    return suit == DG_HEARTS || suit == DG_DIAMONDS;
}

DgColour DgSuitColour(int suit)
{
    return DgSuitIsRed(suit) ? DgRgb(0.80f, 0.06f, 0.08f) : DgRgb(0.06f, 0.06f, 0.08f);
}

// Starts at the notch between the lobes; the right half mirrors the left about x = 0.5. y grows
// downwards, so the tip is at 0.98.
static void DgHeart(DgPath &p)
{
    p.MoveTo(0.5f, 0.24f);
    p.CubicTo(0.47f, 0.1f, 0.36f, 0.02f, 0.25f, 0.02f);
    p.CubicTo(0.1f, 0.02f, 0.0f, 0.14f, 0.0f, 0.3f);
    p.CubicTo(0.0f, 0.56f, 0.3f, 0.7f, 0.5f, 0.98f);
    p.CubicTo(0.7f, 0.7f, 1.0f, 0.56f, 1.0f, 0.3f);
    p.CubicTo(1.0f, 0.14f, 0.9f, 0.02f, 0.75f, 0.02f);
    p.CubicTo(0.64f, 0.02f, 0.53f, 0.1f, 0.5f, 0.24f);
    p.Close();
}

static void DgSpade(DgPath &p)
{
    p.MoveTo(0.5f, 0.02f);
    p.CubicTo(0.32f, 0.28f, 0.0f, 0.4f, 0.0f, 0.62f);
    p.CubicTo(0.0f, 0.77f, 0.11f, 0.85f, 0.25f, 0.85f);
    p.CubicTo(0.35f, 0.85f, 0.43f, 0.8f, 0.47f, 0.73f);
    p.CubicTo(0.46f, 0.85f, 0.4f, 0.93f, 0.28f, 0.98f);
    p.LineTo(0.72f, 0.98f);
    p.CubicTo(0.6f, 0.93f, 0.54f, 0.85f, 0.53f, 0.73f);
    p.CubicTo(0.57f, 0.8f, 0.65f, 0.85f, 0.75f, 0.85f);
    p.CubicTo(0.89f, 0.85f, 1.0f, 0.77f, 1.0f, 0.62f);
    p.CubicTo(1.0f, 0.4f, 0.68f, 0.28f, 0.5f, 0.02f);
    p.Close();
}

static void DgDiamond(DgPath &p)
{
    p.MoveTo(0.5f, 0.0f);
    p.CubicTo(0.6f, 0.18f, 0.74f, 0.36f, 0.9f, 0.5f);
    p.CubicTo(0.74f, 0.64f, 0.6f, 0.82f, 0.5f, 1.0f);
    p.CubicTo(0.4f, 0.82f, 0.26f, 0.64f, 0.1f, 0.5f);
    p.CubicTo(0.26f, 0.36f, 0.4f, 0.18f, 0.5f, 0.0f);
    p.Close();
}

static void DgClub(DgPath &p)
{
    p.Circle(0.5f, 0.255f, 0.225f);
    p.Circle(0.235f, 0.585f, 0.225f);
    p.Circle(0.765f, 0.585f, 0.225f);
    // The side circles leave a gap from x = 0.46 to 0.54, which this polygon covers.
    float mid[8] = {0.5f, 0.3f, 0.3f, 0.6f, 0.5f, 0.7f, 0.7f, 0.6f};
    p.Polygon(mid, 4);
    p.MoveTo(0.47f, 0.55f);
    p.CubicTo(0.46f, 0.78f, 0.4f, 0.92f, 0.28f, 0.98f);
    p.LineTo(0.72f, 0.98f);
    p.CubicTo(0.6f, 0.92f, 0.54f, 0.78f, 0.53f, 0.55f);
    p.Close();
}

void DgAddSuit(DgPath &path, int suit, float x, float y, float w, float h)
{
    DgMatrix saved = path.transform;
    // The unit box goes to the rectangle first, then through the caller's transform: with x = 10
    // and w = 40, 0.5 becomes 30 before that transform.
    path.transform = DgMatrix::BoxToRect(1, 1, x, y, w, h).Then(saved);
    switch (suit)
    {
        case DG_HEARTS:
            DgHeart(path);
            break;
        case DG_SPADES:
            DgSpade(path);
            break;
        case DG_DIAMONDS:
            DgDiamond(path);
            break;
        // Any value but the three above draws a club.
        default:
            DgClub(path);
            break;
    }
    path.transform = saved;
}
