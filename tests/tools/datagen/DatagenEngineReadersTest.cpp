// The Data folder read back through the program's own readers: its picture reader and its
// language loader.

#include "engine/core/EngLanguages.h"
#include "platform/d3d9/D3DXTexture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

// The tests run in the executables' folder, next to the Data folder the build wrote.
static const std::string kData = std::string(CORVELLA_BIN_DIR) + "/Data";

TEST(DatagenEngineReadersTest, EveryPictureOpensInTheProgramsImageReader)
{
    ASSERT_TRUE(fs::exists(kData + "/Main/0100.dat")) << "build the datagen_data target first";
    int pictures = 0;
    for (auto &e : fs::recursive_directory_iterator(kData))
    {
        std::string ext = e.path().extension().string();
        std::string name = e.path().filename().string();
        bool picture = ext == ".png" || ext == ".jpg" || name == "0155.dat" || name == "0157.dat";
        if (!e.is_regular_file() || !picture)
        {
            continue;
        }
        UINT w = 0, h = 0;
        EXPECT_EQ(D3DXGetImageFileSize(e.path().string().c_str(), &w, &h), D3D_OK) << e.path();
        // Powers of two, so the texture loader takes them as they are instead of resampling
        // (which would blur the cells of the sheets into each other).
        EXPECT_TRUE(w > 0 && (w & (w - 1)) == 0) << e.path() << " width " << w;
        EXPECT_TRUE(h > 0 && (h & (h - 1)) == 0) << e.path() << " height " << h;
        pictures++;
    }
    EXPECT_GT(pictures, 60);
}

TEST(DatagenEngineReadersTest, LanguageFilesLoadFromTheirThreeFolders)
{
    // The game's start-up: the main folder, then the two extra folders.
    ASSERT_TRUE(fs::exists(kData + "/Texts/English.txt"));
    std::error_code ec;
    fs::path previous = fs::current_path(ec);
    fs::current_path(CORVELLA_BIN_DIR);
    ASSERT_TRUE(EngLanguagesInit("Data\\Texts", "English", 1));
    EXPECT_TRUE(EngLanguagesInitAddCommonTextsPath());
    EXPECT_TRUE(EngLanguagesInitAddCardsTextsPath());
    EXPECT_TRUE(EngLanguagesInitFinished());
    EXPECT_STREQ(EngLanguagesGetCurrentLanguageName(), "English");
    EXPECT_STREQ(EngLanguagesGetCurrentLanguageFlagCountryCode(), "GB");
    EXPECT_TRUE(EngLangCheckIfCurrentLangEnglish());
    EngLanguagesFreeAll();
    fs::current_path(previous, ec);
}
