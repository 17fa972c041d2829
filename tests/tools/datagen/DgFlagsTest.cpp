// The country flags sheets and the pictures of the player screens: sizes, the cell of each
// country, and picture descriptions the engine reads. They are looked at in the Data folder the
// build made; a tree built without it generates them into a folder of their own.

#include "DgTestImages.h"
#include "engine/graphics/EngPicture.h"
#include "screens/players/Country.h"
#include "tools/datagen/DgJobs.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

class DgFlagsTest : public ::testing::Test
{
protected:
    static std::string s_root, s_data;
    static bool s_ok;

    static void SetUpTestSuite()
    {
        s_root = (fs::temp_directory_path() / ("dgflags-test-" + std::to_string(getpid()))).string();
        s_data = std::string(CORVELLA_BIN_DIR) + "/Data";
        s_ok = true;
        if (fs::exists(s_data + "/Common/CountryFlags1024.png") && fs::exists(s_data + "/Main/0130.dat"))
            return;
        s_data = s_root + "/Data";
        DgContext ctx;
        ctx.out = s_data;
        ctx.source = std::string(CORVELLA_SOURCE_DIR) + "/data";
        ctx.font_dir = "/usr/share/fonts/truetype/dejavu";
        std::vector<DgJob> jobs;
        DgAddFlagJobs(jobs);
        DgAddTitleJobs(jobs);
        for (auto &job : jobs)
            s_ok = job.run(ctx) && s_ok;
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(s_root, ec);
    }
    static DgTestImage Load(const char *name)
    {
        DgTestImage img;
        std::string error;
        EXPECT_TRUE(DgTestLoadImage(s_data + "/" + name, img, error)) << name << ": " << error;
        return img;
    }
    // The pixel at (u, v) of a cell, u and v in 0..1 across it.
    static const uint8_t *CellPixel(const DgTestImage &sheet, int cell, float u, float v)
    {
        const int size = sheet.width / 16;
        return sheet.At((cell % 16) * size + (int)(u * (size - 1)), (cell / 16) * size + (int)(v * (size - 1)));
    }
};

std::string DgFlagsTest::s_root, DgFlagsTest::s_data;
bool DgFlagsTest::s_ok;

TEST_F(DgFlagsTest, EveryCountryHasItsFlagInItsCell)
{
    ASSERT_TRUE(s_ok);
    for (int width : {512, 1024})
    {
        const DgTestImage sheet = Load(width == 512 ? "Common/CountryFlags512.png" : "Common/CountryFlags1024.png");
        ASSERT_EQ(sheet.width, width);
        ASSERT_EQ(sheet.height, width);
        for (int cell = 0; cell < 256; cell++)
        {
            const bool used = cell < 222 || cell == 223;
            EXPECT_EQ(CellPixel(sheet, cell, 0.5f, 0.45f)[3] > 200, used) << width << " cell " << cell;
        }
        auto near = [](const uint8_t *p, int r, int g, int b)
        { return std::abs(p[0] - r) < 60 && std::abs(p[1] - g) < 60 && std::abs(p[2] - b) < 60; };
        // France: blue, white, red from left to right; New Caledonia's entry draws that cell.
        const int france = CountryGetCountryInfo(142)->flagCell;
        EXPECT_EQ(france, 67);
        EXPECT_TRUE(near(CellPixel(sheet, france, 0.15f, 0.5f), 0, 35, 149));
        EXPECT_TRUE(near(CellPixel(sheet, france, 0.5f, 0.5f), 255, 255, 255));
        EXPECT_TRUE(near(CellPixel(sheet, france, 0.85f, 0.5f), 237, 41, 57));
        // England (code GB) is St George's cross; the union flag of cell 223 has blue.
        EXPECT_TRUE(near(CellPixel(sheet, 60, 0.5f, 0.5f), 207, 20, 43));
        EXPECT_TRUE(near(CellPixel(sheet, 60, 0.1f, 0.1f), 255, 255, 255));
        int blue = 0;
        for (float v = 0.02f; v < 1; v += 0.04f)
            for (float u = 0.02f; u < 1; u += 0.04f)
                blue += near(CellPixel(sheet, 223, u, v), 1, 33, 105);
        EXPECT_GT(blue, 100) << width; // of 625 samples
        // The flags fill their cells: no clear margin at the edges.
        for (int cell : {0, 60, 67, 208, 223})
            for (float v : {0.0f, 0.5f, 1.0f})
                EXPECT_GT(CellPixel(sheet, cell, 0.5f, v)[3], 150) << width << " cell " << cell << " at " << v;
        // Japan: a red disc on white.
        const int japan = CountryGetCountryNumFromCode("JP", 1);
        EXPECT_TRUE(near(CellPixel(sheet, japan, 0.5f, 0.5f), 188, 0, 45));
        EXPECT_TRUE(near(CellPixel(sheet, japan, 0.1f, 0.5f), 255, 255, 255));
    }
}

TEST_F(DgFlagsTest, WithoutTheFlagPicturesTheSheetsFail)
{
    DgContext ctx;
    ctx.out = s_root + "/NoFlags";
    ctx.flags_dir = s_root + "/missing";
    std::vector<DgJob> jobs;
    DgAddFlagJobs(jobs);
    ASSERT_FALSE(jobs.empty());
    EXPECT_FALSE(jobs[0].run(ctx));
    EXPECT_FALSE(fs::exists(ctx.out + "/Common/CountryFlags512.png"));
}

TEST_F(DgFlagsTest, TitleAndSplashPictures)
{
    ASSERT_TRUE(s_ok);
    const DgTestImage title = Load("Main/0160.dat");
    EXPECT_EQ(title.width, 1024);
    EXPECT_EQ(title.height, 256);
    EXPECT_EQ(title.At(2, 2)[3], 0); // lettering on transparency
    int gold = 0;
    for (int x = 0; x < title.width; x++)
    {
        const uint8_t *p = title.At(x, 128);
        gold += p[3] > 200 && p[0] > 180 && p[2] < 150;
    }
    EXPECT_GT(gold, 50);
    // The start-up dialog's banner: opaque baize at the dialog picture's size, gold lettering.
    const DgTestImage banner = Load("Main/0129.dat");
    EXPECT_EQ(banner.width, 550);
    EXPECT_EQ(banner.height, 114);
    int banner_gold = 0;
    for (int x = 0; x < banner.width; x++)
    {
        const uint8_t *p = banner.At(x, 57);
        EXPECT_EQ(p[3], 255);
        banner_gold += p[0] > 180 && p[2] < 150;
    }
    EXPECT_GT(banner_gold, 30);
    EXPECT_GT(banner.At(20, 104)[1], banner.At(20, 104)[0]) << "green baize below the title";
    const DgTestImage art = Load("Main/0132.dat");
    EXPECT_EQ(art.width, 512);
    EXPECT_EQ(art.height, 512);
    EXPECT_EQ(art.At(256, 256)[3], 255);

    struct Case
    {
        const char *file, *texture, *set;
    } cases[] = {{"0131.dat", "MainKivTextFull.png", "Title"}, {"0130.dat", "QuillfenRing.png", "Splash"}};
    for (const auto &c : cases)
    {
        LogCapture log;
        EngPicture picture;
        ASSERT_TRUE(picture.LoadFromFile((s_data + "/Main").c_str(), c.file, 0)) << c.file;
        ASSERT_EQ(picture.GetNumTextures(), 1);
        EXPECT_STREQ(picture.GetTexture(0)->file_name, c.texture);
        EXPECT_STREQ(picture.GetTexture(0)->folder, "Data/Main");
        ASSERT_EQ(picture.GetNumSets(), 1);
        EXPECT_STREQ(picture.GetSet(0)->name, c.set);
        EXPECT_EQ(picture.GetSet(0)->stages.size(), 1u);
        EXPECT_EQ(log.Count(), 0) << log.All(); // every member the reader asks for is there
    }
}
