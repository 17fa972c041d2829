// The interface atlas read back through the program's picture readers: its size and kind, and a
// piece in every rectangle that the skin's texture buttons name, with the states of the stateful
// pieces told apart.

#include "engine/graphics/EngTga.h"
#include "platform/d3d9/D3DXTexture.h"
#include "screens/main/KivMWinSkin.h"
#include "tests/support/LogCapture.h"
#include "tools/datagen/DgJobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// The atlas the build wrote, or one generated here when the tree was built without its data.
std::string AtlasPath()
{
    std::string built = std::string(CORVELLA_BIN_DIR) + "/Data/Main/0101.dat";
    if (fs::exists(built))
        return built;
    static std::string made;
    if (made.empty())
    {
        DgContext ctx;
        ctx.out = (fs::temp_directory_path() / ("dgskin-" + std::to_string(getpid()))).string();
        ctx.source = std::string(CORVELLA_SOURCE_DIR) + "/data";
        ctx.font_dir = "/usr/share/fonts/truetype/dejavu";
        std::vector<DgJob> jobs;
        DgAddSkinJobs(jobs);
        for (DgJob &j : jobs)
            EXPECT_TRUE(j.run(ctx)) << j.name;
        made = ctx.out + "/Main/0101.dat";
    }
    return made;
}

struct Stats
{
    double covered = 0;         // share of the pixels at least half opaque
    double mean[3] = {0, 0, 0}; // mean colour of those pixels
    double spread = 0;          // mean distance from that mean (0 for a flat fill)
};

Stats Measure(const EngTga &tga, const _KivSkinRect &r)
{
    const int n = KIV_SKIN_ATLAS_SIZE;
    int x0 = (int)std::lround(std::min(r.left, r.right) * n),
        x1 = (int)std::lround(std::max(r.left, r.right) * n);
    int y0 = (int)std::lround(std::min(r.top, r.bottom) * n),
        y1 = (int)std::lround(std::max(r.top, r.bottom) * n);
    Stats s;
    int total = 0, solid = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++, total++)
        {
            EngUInt32 p = tga.GetPixel(x, y);
            if ((p >> 24) < 128)
                continue;
            solid++;
            s.mean[0] += (p >> 16) & 255;
            s.mean[1] += (p >> 8) & 255;
            s.mean[2] += p & 255;
        }
    if (!total || !solid)
        return s;
    s.covered = double(solid) / total;
    for (double &m : s.mean)
        m /= solid;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
        {
            EngUInt32 p = tga.GetPixel(x, y);
            if ((p >> 24) >= 128)
                s.spread += std::fabs(((p >> 16) & 255) - s.mean[0]) +
                            std::fabs(((p >> 8) & 255) - s.mean[1]) + std::fabs((p & 255) - s.mean[2]);
        }
    s.spread /= solid;
    return s;
}

double Distance(const Stats &a, const Stats &b)
{
    return std::fabs(a.mean[0] - b.mean[0]) + std::fabs(a.mean[1] - b.mean[1]) +
           std::fabs(a.mean[2] - b.mean[2]);
}

} // namespace

TEST(DgSkinTest, TheAtlasIsA1024SquareTgaWithAPieceInEveryRectangle)
{
    const std::string path = AtlasPath();
    UINT w = 0, h = 0;
    ASSERT_EQ(D3DXGetImageFileSize(path.c_str(), &w, &h), D3D_OK) << path;
    EXPECT_EQ(w, 1024u);
    EXPECT_EQ(h, 1024u);
    EngTga tga;
    ASSERT_TRUE(tga.LoadFromFile(path.c_str(), 1)) << "a 32-bit TGA, as the toolkit loads its textures";
    ASSERT_EQ(tga.GetWidth(), KIV_SKIN_ATLAS_SIZE);
    ASSERT_EQ(tga.GetBitsPerPixel(), 32);

    for (const _KivSkinTexBut &b : kiv_skin_texbuts)
        for (int s = 0; s < 4; s++)
        {
            if (b.states[s].IsNormal())
                continue;
            Stats st = Measure(tga, b.states[s]);
            // The arrows of the lists stand on a clear ground and the close box is round; every
            // other piece fills its rectangle.
            const bool clear_ground = b.slot == 7 || b.slot == 8;
            const bool round = !std::string(b.id).compare("Close");
            EXPECT_GT(st.covered, clear_ground ? 0.25 : round ? 0.6 : 0.85) << b.id << " state " << s;
            // Plain pieces are flat; every other piece has a rim, a gradient or a symbol.
            const bool plain = b.slot == 31 || b.slot == 32 || !std::string(b.id).compare(0, 5, "Black") ||
                               !std::string(b.id).compare("HorzLine") || !std::string(b.id).compare("Back4");
            if (!plain)
            {
                EXPECT_GT(st.spread, 6) << b.id << " state " << s << " is a flat fill";
            }
        }
}

TEST(DgSkinTest, TheStatesOfTheStatefulPiecesLookDifferent)
{
    EngTga tga;
    ASSERT_TRUE(tga.LoadFromFile(AtlasPath().c_str(), 1));
    // Every pair of states whose rectangles differ must differ in colour too.
    for (const _KivSkinTexBut &b : kiv_skin_texbuts)
        for (int s = 0; s < 4; s++)
            for (int t = s + 1; t < 4; t++)
            {
                const _KivSkinRect &a = b.states[s], &c = b.states[t];
                if (a.IsNormal() || c.IsNormal())
                    continue;
                bool same = std::fabs(a.top - c.top) < 0.01f &&
                            std::fabs(std::min(a.left, a.right) - std::min(c.left, c.right)) < 0.01f;
                if (same)
                    continue;
                EXPECT_GT(Distance(Measure(tga, a), Measure(tga, c)), 12)
                    << b.id << " states " << s << " and " << t;
            }
    // The highlighted push button is brighter than the normal one, the disabled one greyer.
    const _KivSkinTexBut &main = kiv_skin_texbuts[13];
    ASSERT_STREQ(main.id, "Main");
    Stats normal = Measure(tga, main.states[0]), high = Measure(tga, main.states[1]),
          disabled = Measure(tga, main.states[3]);
    EXPECT_GT(high.mean[1], normal.mean[1]);
    double sat_normal = normal.mean[1] - (normal.mean[0] + normal.mean[2]) / 2;
    double sat_disabled = disabled.mean[1] - (disabled.mean[0] + disabled.mean[2]) / 2;
    EXPECT_LT(sat_disabled, sat_normal / 2);
}
