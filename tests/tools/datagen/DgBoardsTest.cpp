// The board pictures the generator writes (Data/Boards): the standard textures and the table
// shape masks, their names, formats and sizes, whether they tile, and whether each looks like
// what its name says.

#include "DgTestImages.h"
#include "engine/graphics/EngPicture.h"
#include "tests/support/LogCapture.h"
#include "tools/datagen/DgJobs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

class DgBoardsTest : public ::testing::Test
{
protected:
    static std::string s_boards, s_temp;

    // The build's Data folder; a tree built without it gets the board pictures alone.
    static void SetUpTestSuite()
    {
        s_boards = std::string(CORVELLA_BIN_DIR) + "/Data/Boards";
        if (fs::exists(s_boards + "/BoardShape12.png") && fs::exists(s_boards + "/../Main/0139.dat"))
            return;
        s_temp = (fs::temp_directory_path() / ("dgboards-test-" + std::to_string(getpid()))).string();
        DgContext ctx;
        ctx.out = s_temp + "/Data";
        ctx.source = std::string(CORVELLA_SOURCE_DIR) + "/data";
        std::vector<DgJob> jobs;
        DgAddBoardJobs(jobs);
        for (auto &job : jobs)
            EXPECT_TRUE(job.run(ctx)) << job.name;
        s_boards = ctx.out + "/Boards";
    }
    static void TearDownTestSuite()
    {
        if (!s_temp.empty())
        {
            std::error_code ec;
            fs::remove_all(s_temp, ec);
        }
    }

    static DgTestImage Load(const std::string &file)
    {
        DgTestImage img;
        std::string error;
        EXPECT_TRUE(DgTestLoadImage(s_boards + "/" + file, img, error)) << file << ": " << error;
        return img;
    }

    struct Mean
    {
        float r = 0, g = 0, b = 0;
        float Level() const { return (r + g + b) / 3; }
    };
    // The mean colour (0..1) of a rectangle of the picture.
    static Mean MeanOf(const DgTestImage &img, int x0, int y0, int x1, int y1)
    {
        Mean m;
        int n = 0;
        for (int y = y0; y < y1; y += 3)
            for (int x = x0; x < x1; x += 3, n++)
            {
                const uint8_t *p = img.At(x, y);
                m.r += p[0], m.g += p[1], m.b += p[2];
            }
        m.r /= 255.0f * n, m.g /= 255.0f * n, m.b /= 255.0f * n;
        return m;
    }
    static float ColumnDifference(const DgTestImage &img, int a, int b)
    {
        float sum = 0;
        for (int y = 0; y < img.height; y++)
            for (int k = 0; k < 3; k++)
                sum += std::abs(img.At(a, y)[k] - img.At(b, y)[k]);
        return sum / (3.0f * img.height);
    }
};

std::string DgBoardsTest::s_boards, DgBoardsTest::s_temp;

const char *const kTextureFiles[31] = {
    "Plain",   "Blinds",  "Cement",  "Checkered", "Glass",     "Leather",           "Metal1",
    "Metal2",  "Metal3",  "Metal4",  "Paper",     "Pond",      "Sea",               "Stone1",
    "Stone2",  "Stone3",  "Wood1",   "Wood2",     "Wood3",     "Wood4",             "Wood5",
    "Velvet1", "Velvet2", "Velvet3", "Velvet4",   "GreenFelt", "VelvetWoodBorder1", "VelvetWoodBorder2",
    "VelvetWoodBorder3", "VelvetWoodBorder4", "WoodTable"};

} // namespace

TEST_F(DgBoardsTest, EveryTextureIsASquareJpegThatTilesUnlessItIsFramed)
{
    for (const char *name : kTextureFiles)
    {
        SCOPED_TRACE(name);
        const DgTestImage img = Load(std::string(name) + ".jpg");
        ASSERT_EQ(img.width, 1024);
        ASSERT_EQ(img.height, 1024);
        const bool framed = std::string(name).rfind("VelvetWoodBorder", 0) == 0 || std::string(name) == "WoodTable";
        if (framed)
            continue;
        // Repeated side by side, the last column meets the first as smoothly as neighbours meet.
        const float inside = ColumnDifference(img, 511, 512), across = ColumnDifference(img, 1023, 0);
        EXPECT_LT(across, 3 * inside + 4) << "inside " << inside << ", across " << across;
    }
}

TEST_F(DgBoardsTest, EachTextureLooksLikeItsName)
{
    const DgTestImage plain = Load("Plain.jpg");
    for (int y = 0; y < 1024; y += 97)
        for (int x = 0; x < 1024; x += 89)
            for (int k = 0; k < 3; k++)
                ASSERT_NEAR(plain.At(x, y)[k], 127, 1) << "plain grey takes a gradient's colour exactly";

    auto mean = [&](const char *name) { return MeanOf(Load(std::string(name) + ".jpg"), 0, 0, 1024, 1024); };
    // Textures that boards tint stay near neutral mid-grey.
    for (const char *name : {"Blinds", "Cement", "Checkered", "Metal1", "Metal2", "Metal3", "Metal4", "Stone1"})
    {
        const Mean m = mean(name);
        EXPECT_LT(std::fabs(m.r - m.b), 0.07f) << name;
        EXPECT_GT(m.Level(), 0.3f) << name;
        EXPECT_LT(m.Level(), 0.7f) << name;
    }
    // Woods and leather are browns: red above green above blue.
    for (const char *name : {"Wood1", "Wood2", "Wood3", "Wood4", "Wood5", "Leather", "WoodTable"})
    {
        const Mean m = mean(name);
        EXPECT_GT(m.r, m.g + 0.05f) << name;
        EXPECT_GT(m.g, m.b + 0.03f) << name;
    }
    EXPECT_LT(mean("Wood2").Level(), mean("Wood3").Level()) << "walnut is darker than maple";
    const Mean felt = mean("GreenFelt"), sea = mean("Sea"), pond = mean("Pond"), paper = mean("Paper");
    EXPECT_GT(felt.g, felt.r + 0.2f);
    EXPECT_GT(felt.g, felt.b + 0.15f);
    EXPECT_GT(sea.b, sea.r + 0.2f);
    EXPECT_GT(pond.g, pond.r + 0.1f);
    EXPECT_GT(paper.Level(), 0.75f);
    EXPECT_GE(paper.r, paper.b);
    EXPECT_GT(mean("Stone2").Level(), 0.7f) << "marble is white";
    const Mean red = mean("Velvet1"), blue = mean("Velvet2"), green = mean("Velvet3"), purple = mean("Velvet4");
    EXPECT_GT(red.r, red.g + 0.3f);
    EXPECT_GT(blue.b, blue.r + 0.25f);
    EXPECT_GT(green.g, green.r + 0.2f);
    EXPECT_GT(purple.b, purple.g + 0.2f);
    EXPECT_GT(purple.r, purple.g + 0.1f);

    // Wood & Velvet: a brown wooden frame round the cloth.
    for (const char *name : {"VelvetWoodBorder1", "VelvetWoodBorder2", "VelvetWoodBorder3", "VelvetWoodBorder4"})
    {
        const DgTestImage img = Load(std::string(name) + ".jpg");
        const Mean frame = MeanOf(img, 0, 0, 1024, 40), cloth = MeanOf(img, 300, 300, 724, 724);
        EXPECT_GT(frame.r, frame.g + 0.05f) << name;
        EXPECT_GT(frame.g, frame.b) << name;
        EXPECT_GT(std::fabs(cloth.r - frame.r) + std::fabs(cloth.g - frame.g) + std::fabs(cloth.b - frame.b), 0.2f)
            << name;
    }
}

TEST_F(DgBoardsTest, ShapeMasksCutTheOutlineAndShadeTheEdge)
{
    std::vector<std::vector<uint8_t>> seen;
    for (int n = 1; n <= 12; n++)
    {
        SCOPED_TRACE(n);
        const std::string file = "BoardShape" + std::to_string(n) + ".png";
        const DgTestImage img = Load(file);
        ASSERT_EQ(img.width, 1024);
        ASSERT_EQ(img.height, 1024);
        // The middle is the table's own colour.
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(img.At(512, 512)[k], 255);
        if (n == 1)
        {
            // The whole quad.
            for (int at : {0, 1023})
                EXPECT_EQ(img.At(at, at)[3], 255);
        }
        else
        {
            EXPECT_EQ(img.At(0, 0)[3], 0) << "the outline is cut out of the quad";
            EXPECT_EQ(img.At(1023, 0)[3], 0);
        }
        // Going in from the left edge along the middle row, the table's edge is darker than its
        // middle.
        int darkest = 255;
        for (int x = 0; x < 200; x++)
            if (img.At(x, 512)[3] == 255)
                darkest = std::min<int>(darkest, img.At(x, 512)[0]);
        EXPECT_LT(darkest, 225);
        const std::vector<uint8_t> bytes = DgTestReadFile(s_boards + "/" + file);
        for (auto &other : seen)
            EXPECT_NE(other, bytes) << "a shape repeats another";
        seen.push_back(bytes);
    }
}

TEST_F(DgBoardsTest, TheMenuBackdropIsAPictureOfOneFullScreenLayer)
{
    const std::string main = s_boards + "/../Main";
    EngPicture picture;
    LogCapture log;
    ASSERT_TRUE(picture.LoadFromFile(main.c_str(), "0139.dat", false));
    // Every field of its layer is given: the reader reports nothing missing.
    EXPECT_EQ(log.Count("not found"), 0);
    ASSERT_EQ(picture.GetNumSets(), 1);
    ASSERT_EQ(picture.GetNumTextures(), 1);
    // The settings modules' picture hook maps this name to the backdrop's data file.
    EXPECT_STREQ(picture.GetTexture(0)->file_name, "MenuBg.jpg");
    // A JPEG under its data-file name, square like every texture, stretched over the screen.
    DgTestImage img;
    std::string error;
    ASSERT_TRUE(DgTestDecodeJpeg(DgTestReadFile(main + "/0140.dat"), img, error)) << error;
    EXPECT_EQ(img.width, 1024);
    EXPECT_EQ(img.height, 1024);
    const Mean middle = MeanOf(img, 300, 300, 700, 700);
    EXPECT_GT(middle.g, middle.r + 0.15f) << "green baize";
    // The fanned cards lie wholly under the main menu's right-hand panel (215..625 x 105..425 of
    // the 640 x 480 screen): the strip of baize between the panel and the line at 434 below it
    // holds no part of a card, only the dark baize.
    float brightest = 0;
    for (int y = 425 * 1024 / 480 + 1; y < 434 * 1024 / 480; y++)
        for (int x = 215 * 1024 / 640; x < 625 * 1024 / 640; x++)
        {
            const uint8_t *p = img.At(x, y);
            brightest = std::max(brightest, (p[0] + p[1] + p[2]) / (3 * 255.0f));
        }
    EXPECT_LT(brightest, 0.5f) << "a card shows below the main menu's panel";
}
