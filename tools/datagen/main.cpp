// datagen: writes the game's whole Data folder.
//
//   datagen --out <Data folder> --source <project data folder> [--fonts <folder>] [--threads <n>]
//
// The fonts folder defaults to where Debian's fonts-dejavu-core installs its fonts.

#include "tools/datagen/DgJobs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    DgContext ctx;
    ctx.font_dir = "/usr/share/fonts/truetype/dejavu";
    int threads = 0;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--out") == 0)
        {
            ctx.out = argv[i + 1];
        }
        else if (std::strcmp(argv[i], "--source") == 0)
        {
            ctx.source = argv[i + 1];
        }
        else if (std::strcmp(argv[i], "--fonts") == 0)
        {
            ctx.font_dir = argv[i + 1];
        }
        else if (std::strcmp(argv[i], "--threads") == 0)
        {
            threads = std::atoi(argv[i + 1]);
        }
        else
        {
            std::fprintf(stderr, "datagen: unknown option <%s>\n", argv[i]);
            return 2;
        }
    }
    if (ctx.out.empty() || ctx.source.empty())
    {
        std::fprintf(stderr, "usage: datagen --out <Data folder> --source <data folder> [--fonts <folder>] "
                             "[--threads <n>]\n");
        return 2;
    }
    return DgRunAll(ctx, threads) ? 0 : 1;
}
