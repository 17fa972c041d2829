// Picture and file writers, read back by independent readers.

#include "DgTestImages.h"
#include "tools/datagen/DgWriters.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(DgWritersTest, PngReadsBackToTheSamePixels)
{
    std::vector<uint8_t> rgba(37 * 19 * 4);
    for (size_t i = 0; i < rgba.size(); i++)
    {
        // The i / 13 term keeps neighbouring rows and channels from repeating, so swapped or
        // shifted bytes would show. Alpha varies too.
        rgba[i] = static_cast<uint8_t>(i * 7 + i / 13);
    }
    DgTestImage img;
    std::string error;
    ASSERT_TRUE(DgTestDecodePng(DgEncodePng(rgba.data(), 37, 19), img, error)) << error;
    EXPECT_EQ(img.width, 37);
    EXPECT_EQ(img.height, 19);
    EXPECT_EQ(img.rgba, rgba);
}

class DgWriterFilesTest : public ::testing::Test
{
protected:
    // Declared before `dir`, which is initialised from it.
    TempFolder folder{"dgwriters"};
    std::string dir = folder.Path();
};

TEST_F(DgWriterFilesTest, JpegKeepsSizeAndColour)
{
    DgImage img(64, 48, DgRgb(0.8f, 0.1f, 0.1f));
    ASSERT_TRUE(DgWriteJpeg(dir + "/red.jpg", img, 92));
    DgTestImage back;
    std::string error;
    ASSERT_TRUE(DgTestLoadImage(dir + "/red.jpg", back, error)) << error;
    EXPECT_EQ(back.width, 64);
    EXPECT_EQ(back.height, 48);
    // 0.8 * 255 is 204 and 0.1 * 255 about 25; the margin of 6 allows for JPEG loss.
    EXPECT_NEAR(back.At(30, 20)[0], 204, 6);
    EXPECT_NEAR(back.At(30, 20)[1], 25, 6);
}

TEST_F(DgWriterFilesTest, FilesAreWrittenWholeUnderTheirOwnName)
{
    // The folders a/b are not made by the test, so the writer has to create them. The second write
    // must replace the first text, not append to it.
    ASSERT_TRUE(DgWriteText(dir + "/a/b/c.txt", "first"));
    ASSERT_TRUE(DgWriteText(dir + "/a/b/c.txt", "second, longer"));
    auto bytes = DgTestReadFile(dir + "/a/b/c.txt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second, longer");
    // No temporary file is left behind.
    int files = 0;
    for (auto &e : fs::directory_iterator(dir + "/a/b"))
    {
        (void)e;
        files++;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(DgWriterFilesTest, UnwritablePlaceFailsWithoutCrashing)
{
    ASSERT_TRUE(DgWriteText(dir + "/blocker", "a file where a folder should be"));
    // The parent path is an ordinary file, so no folder can be made there; the writer must report
    // this by returning false.
    EXPECT_FALSE(DgWriteText(dir + "/blocker/x.txt", "x"));
}
