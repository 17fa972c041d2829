// The recordings: tutorial videos and sample games, each a won game. For every recording the
// solver (DgSolver.h) searches the deals of its game in a fixed order of seeds until one is won
// in a line a good player would show: no move undone by the next, no position seen twice. The
// line is then played again on a fresh deal through the same steps the player replays
// (game/RecordedGamePlay.h), with the card animations on the frame clock as they run in a
// playback, and written as pointer moves and button events at the recording's pace. Every
// recording is then replayed from its file and must come to the same won table, or the job fails.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/RecordedGame.h"
#include "game/RecordedGamePlay.h"
#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgPlayWorld.h"
#include "tools/datagen/DgRecordings.h"
#include "tools/datagen/DgSolver.h"
#include "tools/datagen/DgWriters.h"

namespace
{
// The whole table as text: every pile's cards in order with their faces.
std::string DgTableText(GenClass *g)
{
    std::string out;
    auto pile = [&out](const char *name, int n, CardGroup &group) {
        out += name + std::to_string(n) + ":";
        for (int i = 0; i < group.num_cards; i++)
            out += std::to_string(group.card[i].suit) + "." + std::to_string(group.card[i].rank) +
                   (group.card[i].face_up ? "u " : "d ");
        out += "|";
    };
    _Gen &s = g->gen;
    pile("deck", 0, s.deck);
    pile("waste", 0, s.waste);
    for (int i = 0; i < s.vars.numFoundations && i < GEN_MAX_FOUNDATIONS; i++)
        pile("f", i, s.foundations[i]);
    for (int i = 0; i < s.vars.numCells && i < GEN_MAX_CELLS; i++)
        pile("c", i, s.cells[i]);
    for (int i = 0; i < s.vars.numTableaus && i < GEN_MAX_TABLEAUS; i++)
        pile("t", i, s.tableaus[i]);
    for (int i = 0; i < s.vars.numFans && i < GEN_MAX_FANS; i++)
        pile("n", i, s.fans[i]);
    for (int i = 0; i < s.vars.numReserves && i < GEN_MAX_RESERVES; i++)
        pile("r", i, s.reserves[i]);
    return out;
}

// Sets the world up for a recording of the game: its autoplay level as the header carries it.
char DgAutoplayOf(DgPlayWorld &w, const char *code)
{
    const int full = w.gen->GetFullListGameNumFromGameCode(code);
    return full >= 0 && FullGameList[full].autoplay ? 1 : 0;
}

// Writes the won line as a recording; false (with the reason) when a move does not come to the
// position the search found.
bool DgWriteLine(const DgRecordingSpec &spec, unsigned seed, const DgSolveResult &found, std::vector<uint8_t> *bytes,
                 std::string *table)
{
    DgPlayWorld w;
    const char autoplay = DgAutoplayOf(w, spec.code);
    w.gameOptions.autoplayLevel = (EngUInt8)autoplay;
    RecWriter out(spec.code, seed);
    out.SetAutoplay(autoplay);
    out.SetMarker(spec.dirType == 0 ? 'W' : 0);
    out.SetOptions(w.options.cardRotationLevel, w.options.cardOffsetLevel, w.options.deckOptions[8]);
    if (!w.Deal(spec.code, seed))
        return false;
    out.Add(REC_TYPE_START, 0);
    const std::string tokenBase =
        std::string(spec.dirType == 0 ? "Tutorials_Video_" : "Videos_Sample_") + spec.code + "_";
    out.AddText(50, (tokenBase + "1").c_str());
    out.Add(REC_TYPE_IDLE, 250);
    const size_t n = found.line.size();
    for (size_t i = 0; i < n; i++)
    {
        if (i == n / 3)
            out.AddText(20, (tokenBase + "2").c_str());
        if (!DgPlayMove(w, found.line[i], false, &out))
        {
            std::fprintf(stderr, "datagen: %s: move %zu of the line does not fit the table\n", spec.code, i + 1);
            return false;
        }
        if (DgPositionPrint(w.gen.get()) != found.prints[i])
        {
            std::fprintf(stderr, "datagen: %s: move %zu of the line comes to another table when played\n",
                         spec.code, i + 1);
            return false;
        }
    }
    if (!DgIsWon(w.gen.get()))
    {
        std::fprintf(stderr, "datagen: %s: the line played does not win\n", spec.code);
        return false;
    }
    out.AddText(60, (tokenBase + "3").c_str());
    out.Add(REC_TYPE_IDLE, 300);
    *bytes = out.Bytes();
    *table = DgTableText(w.gen.get());
    return true;
}

// Replays a recording on a fresh deal through the player's steps; the table it ends on and
// whether the game was won.
bool DgReplay(const std::vector<uint8_t> &bytes, std::string *table, bool *won)
{
    DgPlayWorld w;
    _AnimPlayerRecording header;
    std::vector<_AnimPlayerAnim> states;
    std::string error;
    if (!RecParse(bytes.data(), bytes.size(), &header, &states, nullptr, &error))
    {
        std::fprintf(stderr, "datagen: written recording refused: %s\n", error.c_str());
        return false;
    }
    char code[5];
    header.GameCode(code);
    w.gameOptions.autoplayLevel = (EngUInt8)(header.Autoplay() >= 0 ? header.Autoplay() : 0);
    if (!w.Deal(code, header.Seed()))
        return false;
    GenClass *g = w.gen.get();
    for (const _AnimPlayerAnim &a : states)
    {
        if (a.type == REC_TYPE_START)
            w.Deal(code, header.Seed());
        else if (a.type == REC_TYPE_MOVE)
        {
            if (!RecApplyMove(g, _AnimPlayerMousePos::Read(a.payload.data())))
                return false;
        }
        else if (a.type == REC_TYPE_BUTTON)
        {
            char why[128];
            if (!RecApplyButton(g, _AnimPlayerMouseButton::Read(a.payload.data()), why, sizeof(why)))
            {
                std::fprintf(stderr, "datagen: replay of %s: %s\n", code, why);
                return false;
            }
            w.Settle();
        }
    }
    *table = DgTableText(g);
    *won = DgIsWon(g);
    return true;
}

// Searches the recording's seeds in order for a won deal; false when none is won.
bool DgFindWonDeal(const DgRecordingSpec &spec, unsigned *seed, DgSolveResult *found)
{
    DgSolverLimits limits;
    limits.maxPositions = spec.maxPositions;
    limits.lookahead = spec.lookahead;
    for (int k = 0; k < spec.seedsToTry; k++)
    {
        DgPlayWorld w;
        w.gameOptions.autoplayLevel = (EngUInt8)DgAutoplayOf(w, spec.code);
        DgSolver solver(w);
        const unsigned s = spec.firstSeed + (unsigned)k;
        DgSolveResult r = solver.Solve(spec.code, s, limits);
        if (r.safetyStop)
        {
            std::fprintf(stderr,
                         "datagen: the search of %s deal %u ran for more than %.0f s (%ld positions): "
                         "the machine is far slower than expected, or the search is broken\n",
                         spec.code, s, limits.safetySeconds, r.positions);
            return false;
        }
        if (r.won)
        {
            *seed = s;
            *found = std::move(r);
            return true;
        }
    }
    std::fprintf(stderr, "datagen: no deal of %s from seed %u to %u is won within %ld positions\n", spec.code,
                 spec.firstSeed, spec.firstSeed + (unsigned)spec.seedsToTry - 1, spec.maxPositions);
    return false;
}

// The line a good player would show: no move undone by the next, no position twice.
bool DgLineIsClean(const char *code, const DgSolveResult &found)
{
    std::set<uint64_t> positions;
    for (size_t i = 0; i < found.line.size(); i++)
    {
        if (i > 0 && found.line[i].Undoes(found.line[i - 1]))
        {
            std::fprintf(stderr, "datagen: %s: move %zu undoes the one before\n", code, i + 1);
            return false;
        }
        if (!positions.insert(found.prints[i]).second)
        {
            std::fprintf(stderr, "datagen: %s: move %zu comes back to a table already seen\n", code, i + 1);
            return false;
        }
    }
    return true;
}

bool DgMakeRecordings(const DgContext &ctx)
{
    GenClass::SetLayoutFilePath((ctx.source + "/layouts/0110.txt").c_str());
    eng_main_frame_period = 1.0f / 60;
    const char *folders[2] = {"recordings/tutorials", "recordings/samples"};
    bool ok = true;
    for (const char *folder : folders)
        if (!DgMakeDirs(ctx.out + "/" + folder))
            return false;
    for (size_t i = 0; i < dg_recording_count; i++)
    {
        const DgRecordingSpec &spec = dg_recordings[i];
        const auto start = std::chrono::steady_clock::now();
        unsigned seed = 0;
        DgSolveResult found;
        std::vector<uint8_t> bytes;
        std::string recorded, replayed;
        bool won = false;
        if (!DgFindWonDeal(spec, &seed, &found) || !DgLineIsClean(spec.code, found) ||
            !DgWriteLine(spec, seed, found, &bytes, &recorded))
        {
            std::fprintf(stderr, "datagen: could not record %s\n", spec.code);
            ok = false;
            continue;
        }
        if (!DgReplay(bytes, &replayed, &won) || replayed != recorded || !won)
        {
            std::fprintf(stderr, "datagen: the recording of %s does not replay to its won end\n", spec.code);
            ok = false;
            continue;
        }
        DgPlayWorld names;
        const char *file =
            names.gen->GetFullListGameFilenameFromNum(names.gen->GetFullListGameNumFromGameCode(spec.code));
        const std::string path = ctx.out + "/" + folders[spec.dirType] + "/" + file + ".rec";
        if (!DgWriteFile(path, bytes.data(), bytes.size()))
        {
            ok = false;
            continue;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("datagen: recording %s: deal %u won in %zu moves (%ld positions searched), %zu bytes, %.1f s\n",
                    spec.code, seed, found.line.size(), found.positions, bytes.size(),
                    seconds);
    }
    GenClass::SetLayoutFilePath(nullptr);
    return ok;
}
} // namespace

// The tutorial text box picture (Data/Main/0154.dat, 256 x 256): the box in the top-left
// quarter (drawn nine-sliced: a dark translucent panel with a rounded brass rim), and below it,
// in the next eighth, the pointer marker and arrow piece (a white arrow with a dark outline whose
// tip is the middle of the right edge).
static bool DgTutorialTextBox(const DgContext &ctx)
{
    DgImage img(256, 256);
    img.clear_colour = DgRgb(0, 0, 0, 0);
    DgPath rim;
    rim.RoundRect(2, 2, 124, 124, 14, 14);
    DgFill(img, rim, DgRgb(0.70f, 0.56f, 0.28f, 0.95f));
    DgPath panel;
    panel.RoundRect(5, 5, 118, 118, 11, 11);
    DgFillShader(img, panel, [](float, float y) {
        const float v = y / 128.0f;
        return DgMix(DgRgb(0.10f, 0.14f, 0.12f, 0.88f), DgRgb(0.03f, 0.04f, 0.035f, 0.88f), v);
    });
    const float outline[] = {8, 146, 80, 146, 80, 132, 124, 160, 80, 188, 80, 174, 8, 174};
    DgPath dark;
    dark.Polygon(outline, 7);
    DgFill(img, dark, DgRgb(0.05f, 0.05f, 0.06f, 1));
    const float inner[] = {12, 150, 84, 150, 84, 140, 118, 160, 84, 180, 84, 170, 12, 170};
    DgPath light;
    light.Polygon(inner, 7);
    DgFill(img, light, DgRgb(1, 1, 1, 1));
    return DgMakeDirs(ctx.out + "/Main") && DgWritePng(ctx.out + "/Main/0154.dat", img);
}

void DgAddRecordingJobs(std::vector<DgJob> &jobs)
{
    jobs.push_back({"recordings", [](const DgContext &c) { return DgMakeRecordings(c); }});
    jobs.push_back({"tutorial text box", DgTutorialTextBox});
}
