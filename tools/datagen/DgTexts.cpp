// Language files, copied unchanged from the project's text sources.

#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

// Copies every "*.txt" of data/texts/<from> into Data/<to>. A missing source folder is
// reported and fails the job, since the game cannot start without its texts.
static bool DgCopyTexts(const DgContext &ctx, const char *from, const char *to)
{
    namespace fs = std::filesystem;
    fs::path src = fs::path(ctx.source) / "texts" / from;
    std::error_code ec;
    if (!fs::is_directory(src, ec))
    {
        std::fprintf(stderr, "datagen: text folder <%s> is missing\n", src.string().c_str());
        return false;
    }
    std::vector<fs::path> files;
    for (auto &entry : fs::directory_iterator(src, ec))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
        {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    if (!DgMakeDirs(ctx.out + "/" + to))
    {
        return false;
    }
    for (auto &f : files)
    {
        std::ifstream in(f, std::ios::binary);
        if (!in)
        {
            std::fprintf(stderr, "datagen: cannot read <%s>\n", f.string().c_str());
            return false;
        }
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!DgWriteText(ctx.out + "/" + to + "/" + f.filename().string(), bytes))
        {
            return false;
        }
    }
    return true;
}

void DgAddTextJobs(std::vector<DgJob> &jobs)
{
    jobs.push_back({"main texts", [](const DgContext &c) { return DgCopyTexts(c, "Texts", "Texts"); }});
    jobs.push_back({"common texts",
                    [](const DgContext &c) { return DgCopyTexts(c, "CommonTexts", "Common/CommonTexts"); }});
    jobs.push_back({"cards texts",
                    [](const DgContext &c) { return DgCopyTexts(c, "CardsTexts", "Common/CardsTexts"); }});
}
