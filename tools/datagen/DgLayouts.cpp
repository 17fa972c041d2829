// The pile layouts of every game family, copied unchanged from data/layouts/0110.txt to
// Data/Main/0110.dat, where the rules engine reads them when a game becomes current.

#include "tools/datagen/DgJobs.h"
#include "tools/datagen/DgWriters.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

static bool DgCopyLayouts(const DgContext &ctx)
{
    std::filesystem::path src = std::filesystem::path(ctx.source) / "layouts" / "0110.txt";
    std::ifstream in(src, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "datagen: cannot read <%s>\n", src.string().c_str());
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DgMakeDirs(ctx.out + "/Main") && DgWriteText(ctx.out + "/Main/0110.dat", bytes);
}

void DgAddLayoutJobs(std::vector<DgJob> &jobs)
{
    jobs.push_back({"pile layouts", [](const DgContext &c) { return DgCopyLayouts(c); }});
}
