// The table picture kept between starts: read back byte for byte as it was composed, composed
// anew whenever anything that shapes it changed, never taken from a damaged or foreign file, and
// a file that cannot be written costing nothing but the next start's time.

#include "SetsTestSupport.h"

#include "engine/core/EngFile.h"
#include "engine/graphics/EngTexture.h"
#include "engine/graphics/EngTga.h"
#include "screens/options/SetsPictureCache.h"
#include "tests/engine/dx9/EngTextureDX9TestDevice.h"
#include "tests/support/LogCapture.h"

#include <cstring>
#include <functional>
#include <vector>

namespace
{

using Pixels = std::vector<unsigned char>;

class SetsPictureCacheTest : public images_test::DeviceSuite
{
protected:
    TempFolder m_home{"sets-kept"};
    ScopedEnv m_env_home{"HOME", m_home.Path().c_str()};
    ScopedEnv m_env_data{"XDG_DATA_HOME", (m_home.Path() + "/data").c_str()};
    FakeSetsHost m_host;
    std::string m_file = m_home.File("TablePicture.dat");
    static constexpr unsigned long long kStamp = 0x5EED;

    void SetUp() override
    {
        images_test::DeviceSuite::SetUp();
        PrefFolderSetup("Corvella", false, nullptr);
    }

    // A Sets as a start makes it: the selected built-in board, the quality, the kept file.
    std::unique_ptr<Sets> Start(int board, int quality, const char *file, unsigned long long stamp = kStamp)
    {
        auto sets = std::make_unique<Sets>(&m_host);
        m_host.options.selectedBoard = (signed char)board;
        EXPECT_TRUE(sets->LoadSelectedBoard());
        sets->SetTextureQuality((EngUInt8)quality);
        sets->SetTablePictureFile(file, stamp);
        return sets;
    }

    static Pixels Table(Sets &sets)
    {
        EXPECT_TRUE(sets.BoardLoadTable());
        EngTga got;
        EngTexture *t = sets.GetTableTexture();
        if (!t || !t->IsOk() || !got.CreateFromTexture(t))
        {
            ADD_FAILURE() << "no table texture";
            return {};
        }
        return Pixels(got.GetData(), got.GetData() + got.GetSize());
    }

    // The picture composed without any kept file, for the board as sets holds it now.
    Pixels Composed(Sets &sets)
    {
        Sets fresh(&m_host);
        *fresh.GetCurrentBoard() = *sets.GetCurrentBoard();
        fresh.SetTextureQuality(sets.GetTextureQuality());
        return Table(fresh);
    }

    std::string Read()
    {
        std::ifstream in(m_file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Write(const std::string &bytes)
    {
        std::ofstream out(m_file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
};

TEST_F(SetsPictureCacheTest, TheKeptPictureIsTheComposedOneByteForByte)
{
    // Every built-in board (standard pictures, gradients, shapes, tilings) at the low quality, and
    // one at the best quality, its 2048 pixels square as a returning player's table.
    for (auto [board, quality] : std::vector<std::pair<int, int>>{
             {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {1, 2}})
    {
        SCOPED_TRACE(testing::Message() << "board " << board << " quality " << quality);
        EngFileDelete(m_file.c_str(), false);
        auto plain = Start(board, quality, nullptr);
        const Pixels composed = Table(*plain);
        ASSERT_FALSE(composed.empty());
        EXPECT_FALSE(plain->WasTableReadFromFile());

        auto first = Start(board, quality, m_file.c_str());
        EXPECT_EQ(Table(*first), composed);
        EXPECT_FALSE(first->WasTableReadFromFile()) << "nothing was kept yet";
        ASSERT_TRUE(EngFileExists(m_file.c_str(), false));

        // The next start reads it back.
        auto next = Start(board, quality, m_file.c_str());
        EXPECT_EQ(Table(*next), composed);
        EXPECT_TRUE(next->WasTableReadFromFile());
    }
}

TEST_F(SetsPictureCacheTest, AnyChangeToWhatShapesThePictureComposesItAnew)
{
    // A table picture file of the player's own, rewritten in place (same name, same size) by one case.
    const std::string own = m_home.File("own.tga");
    auto write_own = [&](EngUInt32 colour)
    {
        EngTga tga;
        ASSERT_TRUE(tga.CreateWithColour(64, 64, 32, 0, 0, 0, 1));
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
                tga.SetPixel(x, y, x < 32 ? colour : 0xFF204060);
        ASSERT_TRUE(tga.SaveToFile(own.c_str()));
    };
    struct Case
    {
        const char *what;
        std::function<void(Sets &)> change;
        unsigned long long stamp;
    };
    const std::vector<Case> cases = {
        {"first colour", [](Sets &s) { s.GetCurrentBoard()->tableColour1[1] += 0.25f; }, kStamp},
        {"second colour", [](Sets &s) { s.GetCurrentBoard()->tableColour2[2] = 0.1f; }, kStamp},
        {"gradient", [](Sets &s) { s.GetCurrentBoard()->tableGradientType = 5; }, kStamp},
        {"shape", [](Sets &s) { s.GetCurrentBoard()->tableShape = 7; }, kStamp},
        {"tiling across", [](Sets &s) { s.GetCurrentBoard()->tableTiling[0] = 2; }, kStamp},
        {"tiling down", [](Sets &s) { s.GetCurrentBoard()->tableTiling[1] = 4; }, kStamp},
        {"standard picture", [](Sets &s) { strcpy(s.GetCurrentBoard()->tableStdTex, "Stone 2"); }, kStamp},
        {"quality", [](Sets &s) { s.SetTextureQuality(1); }, kStamp},
        {"program", [](Sets &) {}, kStamp + 1},
        {"picture file's bytes", [&](Sets &) { write_own(0xFFE0C020); }, kStamp},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        EngFileDelete(m_file.c_str(), false);
        write_own(0xFF20C0E0);
        // A board of the player's own picture for the file case, built-in board 3 (a two-colour
        // gradient over a tiled standard picture, cut by a shape) for the others.
        const bool own_picture = strcmp(c.what, "picture file's bytes") == 0;
        auto before = Start(3, 0, m_file.c_str());
        if (own_picture)
        {
            before->GetCurrentBoard()->tableType = 2;
            strcpy(before->GetCurrentBoard()->tableFilename, own.c_str());
        }
        const Pixels old_picture = Table(*before);
        ASSERT_TRUE(EngFileExists(m_file.c_str(), false));

        auto after = Start(3, 0, m_file.c_str(), c.stamp);
        *after->GetCurrentBoard() = *before->GetCurrentBoard();
        c.change(*after);
        const Pixels picture = Table(*after);
        EXPECT_FALSE(after->WasTableReadFromFile());
        EXPECT_EQ(picture, Composed(*after));
        if (c.stamp == kStamp)
        {
            EXPECT_NE(picture, old_picture) << "the case changes the picture";
        }

        // The new picture is kept in its place.
        auto again = Start(3, 0, m_file.c_str(), c.stamp);
        *again->GetCurrentBoard() = *after->GetCurrentBoard();
        again->SetTextureQuality(after->GetTextureQuality());
        EXPECT_EQ(Table(*again), picture);
        EXPECT_TRUE(again->WasTableReadFromFile());
    }
}

TEST_F(SetsPictureCacheTest, ADamagedOrForeignFileIsNeverUsed)
{
    auto first = Start(3, 0, m_file.c_str());
    const Pixels composed = Table(*first);
    const std::string good = Read();
    ASSERT_EQ(good.size(), 56u + 512u * 512u * 4u);
    struct Case
    {
        const char *what;
        std::function<std::string(std::string)> damage;
        const char *logged; // null: another picture's file, passed over without a word
    };
    const std::vector<Case> cases = {
        {"a pixel's byte", [](std::string s) { s[56 + 300000] ^= 0x01; return s; }, "its pixels are damaged"},
        {"the pixels' hash", [](std::string s) { s[40] ^= 0x80; return s; }, "its pixels are damaged"},
        {"the last byte gone", [](std::string s) { s.pop_back(); return s; }, "its length is wrong"},
        {"a byte more", [](std::string s) { return s + "x"; }, "its length is wrong"},
        {"half the file", [](std::string s) { return s.substr(0, s.size() / 2); }, "its length is wrong"},
        {"an empty file", [](std::string) { return std::string(); }, "not a board picture"},
        {"a foreign file", [](std::string s) { return std::string(s.size(), 'Q'); }, "not a board picture"},
        {"the format before", [](std::string s) { s[8] = 1; return s; }, "not a board picture"},
        {"another format", [](std::string s) { s[8] = 3; return s; }, "not a board picture"},
        {"another key", [](std::string s) { s[30] ^= 0x10; return s; }, nullptr},
        {"another size", [](std::string s) { s[13] ^= 0x04; return s; }, nullptr},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        Write(c.damage(good));
        LogCapture log;
        auto next = Start(3, 0, m_file.c_str());
        EXPECT_EQ(Table(*next), composed);
        EXPECT_FALSE(next->WasTableReadFromFile());
        if (c.logged)
            EXPECT_TRUE(log.Has("is not used", c.logged)) << log.All();
        else
            EXPECT_FALSE(log.Has("is not used")) << log.All();
        // The file is whole again for the start after.
        EXPECT_EQ(Read(), good);
    }
}

TEST_F(SetsPictureCacheTest, AFileThatCannotBeWrittenLosesNothing)
{
    // A missing folder, and a folder standing where the file would be.
    const std::string in_missing = m_home.File("no such folder/TablePicture.dat");
    const std::string folder = m_home.File("a folder");
    std::filesystem::create_directories(folder);
    for (const std::string &path : {in_missing, folder})
    {
        SCOPED_TRACE(path);
        auto plain = Start(5, 0, nullptr);
        const Pixels composed = Table(*plain);
        EngFileClearLastWriteError();
        LogCapture log;
        auto sets = Start(5, 0, path.c_str());
        EXPECT_EQ(Table(*sets), composed);
        EXPECT_TRUE(log.Has("could not be kept")) << log.All();
        EXPECT_EQ(EngFileLastWriteError(), 0) << "no save of the player's failed";
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
}

TEST(SetsHashTest, BytesGivenInPiecesHashAsAWhole)
{
    std::vector<unsigned char> bytes(1000);
    for (size_t i = 0; i < bytes.size(); i++)
        bytes[i] = (unsigned char)(i * 37 + 11);
    SetsHash whole;
    whole.Add(bytes.data(), bytes.size());
    for (size_t piece : {1u, 3u, 7u, 8u, 9u, 31u, 32u, 33u, 64u, 999u})
    {
        SetsHash pieces;
        for (size_t at = 0; at < bytes.size(); at += piece)
            pieces.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
        EXPECT_EQ(pieces.Get(), whole.Get()) << piece;
    }
    // One byte less, one byte changed, or a zero byte more: each another value.
    for (int k = 0; k < 3; k++)
    {
        std::vector<unsigned char> other = bytes;
        if (k == 0)
            other.pop_back();
        else if (k == 1)
            other[500] ^= 1;
        else
            other.push_back(0);
        SetsHash h;
        h.Add(other.data(), other.size());
        EXPECT_NE(h.Get(), whole.Get()) << k;
    }
    SetsHash ab_c, a_bc;
    ab_c.AddText("ab"), ab_c.AddText("c");
    a_bc.AddText("a"), a_bc.AddText("bc");
    EXPECT_NE(ab_c.Get(), a_bc.Get());
}

} // namespace
