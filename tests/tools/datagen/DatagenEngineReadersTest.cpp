// The Data folder read back through the program's own readers: its picture reader, its model
// reader, its sound loader and its language loader.

#include "engine/core/EngLanguages.h"
#include "engine/graphics/EngSound.h"
#include "platform/d3d9/D3DXMesh.h"
#include "platform/d3d9/D3DXTexture.h"

#include <algorithm>
#include <set>
#include <string>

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
        // The advert pictures are whole pictures of their own size, drawn as they are.
        const bool advert = e.path().parent_path().filename() == "IGA";
        EXPECT_TRUE(w > 0 && (advert || (w & (w - 1)) == 0)) << e.path() << " width " << w;
        EXPECT_TRUE(h > 0 && (advert || (h & (h - 1)) == 0)) << e.path() << " height " << h;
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

TEST(DatagenEngineReadersTest, StackModelLoadsThroughTheModelReader)
{
    ID3DXMesh *mesh = nullptr;
    ID3DXBuffer *materials = nullptr;
    DWORD material_count = 0;
    ASSERT_EQ(D3DXLoadMeshFromXA((kData + "/Deck/0180.dat").c_str(), D3DXMESH_SYSTEMMEM, nullptr, nullptr,
                                 &materials, nullptr, &material_count, &mesh),
              D3D_OK);
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->GetNumFaces(), 0u);

    // The sides take the deck-side picture and the top the card back.
    std::set<std::string> textures;
    D3DXMATERIAL *m = static_cast<D3DXMATERIAL *>(materials->GetBufferPointer());
    for (DWORD i = 0; i < material_count; i++)
        if (m[i].pTextureFilename)
            textures.insert(m[i].pTextureFilename);
    EXPECT_EQ(textures, (std::set<std::string>{"Back.bmp", "DeckSide.bmp"}));

    // A slab of 200 x 200 x 96 units standing on z = 0.
    void *vertices = nullptr;
    ASSERT_EQ(mesh->LockVertexBuffer(0, &vertices), D3D_OK);
    float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
    for (DWORD i = 0; i < mesh->GetNumVertices(); i++)
    {
        const float *p = reinterpret_cast<const float *>(static_cast<const char *>(vertices) +
                                                         i * mesh->GetNumBytesPerVertex());
        for (int a = 0; a < 3; a++)
        {
            low[a] = std::min(low[a], p[a]);
            high[a] = std::max(high[a], p[a]);
        }
    }
    mesh->UnlockVertexBuffer();
    EXPECT_NEAR(high[0] - low[0], 200, 0.5);
    EXPECT_NEAR(high[1] - low[1], 200, 0.5);
    EXPECT_NEAR(low[2], 0, 0.01);
    EXPECT_NEAR(high[2], 96, 0.5);
    materials->Release();
    mesh->Release();
}

TEST(DatagenEngineReadersTest, EverySoundLoadsThroughTheSoundLoader)
{
    ASSERT_TRUE(EngSoundInit(ENG_SOUND_SYSTEM_DIRECTSOUND, 0, 1, 0, (kData + "/Main/0210.dat").c_str(), 0));
    int sounds = 0;
    for (auto &e : fs::directory_iterator(kData + "/Main"))
    {
        std::string name = e.path().filename().string();
        if (name < "0210.dat" || name > "0250.dat")
            continue;
        EngSound sound(e.path().string().c_str(), 0, nullptr);
        EXPECT_TRUE(sound.IsLoaded()) << name;
        EXPECT_GT(sound.GetDuration(), 0.02f) << name;
        EXPECT_LT(sound.GetDuration(), 5.0f) << name;
        sounds++;
    }
    EXPECT_EQ(sounds, 21);
    EngSoundExit();
}
