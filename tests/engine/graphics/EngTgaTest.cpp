/*
 * Checks an image class by saving, loading, recolouring and combining small pictures whose pixels
 * can be worked out by hand. Argb packs the values that are set or expected, and A, R and G take
 * single channels back out of what GetPixel returns. The file tests share a fixture with a
 * temporary folder and compare raw bytes or a reloaded image, while the fill tests build their
 * images in memory and compare pixels with traced arithmetic. Where a refused call should explain
 * itself, the log is read straight after it, before another call can add a line.
 */
#include "engine/graphics/EngTga.h"

#include "engine/core/EngDebug.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestBytes.h"

#include <filesystem>
#include <csignal>
#include <sys/resource.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// Alpha sits in the top byte and blue in the lowest, so Argb(255, 30, 20, 10) is 0xFF1E140A.
// Arguments must stay within 0..255: a larger one would spill into the channel above it.
EngUInt32 Argb(unsigned a, unsigned r, unsigned g, unsigned b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}
unsigned A(EngUInt32 p)
{
    return p >> 24;
}
unsigned R(EngUInt32 p)
{
    return (p >> 16) & 255;
}
unsigned G(EngUInt32 p)
{
    return (p >> 8) & 255;
}

// Gives the 18 header bytes of an uncompressed picture and no pixels; the tests append or resize
// to add those.
std::vector<unsigned char> TgaHeader(int w, int h, int bpp)
{
    return TestTgaHeader(2, w, h, bpp);
}

// A test object is built anew for each test, so files written by one test are not seen by the
// next.
class EngTgaFile : public ::testing::Test
{
protected:
    std::string Path(const char *name) { return m_dir + "/" + name; }

    // Top row red, green; bottom row blue, white.
    void MakeFourColours(EngTga &t)
    {
        // Create refuses an image that already holds data, so t must arrive empty. A failed ASSERT
        // here leaves this helper but not the test that called it.
        ASSERT_TRUE(t.Create(2, 2, 32));
        t.SetPixel(0, 0, Argb(255, 255, 0, 0));
        t.SetPixel(1, 0, Argb(255, 0, 255, 0));
        t.SetPixel(0, 1, Argb(255, 0, 0, 255));
        t.SetPixel(1, 1, Argb(255, 255, 255, 255));
    }

    // Must stay above m_dir: members are initialised in order of declaration, and m_dir reads the
    // path from this one.
    TempFolder m_folder{"engtga"};
    std::string m_dir = m_folder.Path();
};

} // namespace

// --- Files ---

TEST_F(EngTgaFile, TwoByTwoImageIsWrittenAsThirtyFourBytesBottomRowFirst)
{
    EngTga t;
    MakeFourColours(t);
    ASSERT_TRUE(t.SaveToFile(Path("four.tga").c_str()));
    // 18 header bytes and 2 * 2 * 4 pixel bytes make the 34. A pixel is stored as blue, green,
    // red, alpha, so the list below starts with the bottom row (255, 0, 0, 255 is blue, then
    // white) and ends with the top row, red and green.
    std::vector<unsigned char> expected = TgaHeader(2, 2, 32);
    const unsigned char pixels[] = {255, 0, 0, 255, 255, 255, 255, 255, 0, 0, 255, 255, 0, 255, 0, 255};
    expected.insert(expected.end(), std::begin(pixels), std::end(pixels));
    EXPECT_EQ(TestReadBytes(Path("four.tga")), expected);
    EXPECT_NE(access(Path("four.tga.tmp").c_str(), F_OK), 0) << "the temporary file must be gone";
}

TEST_F(EngTgaFile, ThirtyTwoBitRoundTripAndSizeMismatch)
{
    EngTga t;
    MakeFourColours(t);
    // Four different channel values, with an alpha that is neither 0 nor 255, make a swapped
    // channel or a lost alpha show up in the comparison.
    t.SetPixel(1, 0, Argb(17, 1, 2, 3));
    ASSERT_TRUE(t.SaveToFile(Path("a.tga").c_str()));

    EngTga back;
    ASSERT_TRUE(back.LoadFromFile(Path("a.tga").c_str(), 1));
    ASSERT_EQ(back.GetWidth(), 2);
    ASSERT_EQ(back.GetHeight(), 2);
    // 16 is the whole buffer, 2 * 2 pixels of 4 bytes.
    EXPECT_EQ(memcmp(back.GetData(), t.GetData(), 16), 0);

    // Reading into an existing image that has the same size refreshes it.
    EngTga same;
    ASSERT_TRUE(same.Create(2, 2, 32));
    EXPECT_TRUE(same.LoadFromFile(Path("a.tga").c_str(), 0));
    EXPECT_EQ(same.GetPixel(1, 0), Argb(17, 1, 2, 3));

    // With 0 as the second argument the image keeps its own size, so a 3 x 2 image cannot take a 2
    // x 2 file.
    EngTga other;
    ASSERT_TRUE(other.Create(3, 2, 32));
    EXPECT_FALSE(other.LoadFromFile(Path("a.tga").c_str(), 0));
    EXPECT_TRUE(LogLastHas("Invalid Data [2]"));

    // With 0 there must already be a buffer to read into; an image that was not created fails with
    // its own message number.
    EngTga empty;
    EXPECT_FALSE(empty.LoadFromFile(Path("a.tga").c_str(), 0));
    EXPECT_TRUE(LogLastHas("Invalid Data [1]"));
}

TEST_F(EngTgaFile, TwentyFourBitFileBecomesOpaqueThirtyTwoBitImage)
{
    std::vector<unsigned char> file = TgaHeader(2, 1, 24);
    // Two pixels in file order blue, green, red: 10, 20, 30 must come back as red 30, green 20,
    // blue 10. The file has no alpha, so the loader has to supply 255.
    const unsigned char px[] = {10, 20, 30, 40, 50, 60};
    file.insert(file.end(), std::begin(px), std::end(px));
    TestWriteBytes(Path("rgb.tga"), file);

    EngTga t;
    ASSERT_TRUE(t.LoadFromFile(Path("rgb.tga").c_str(), 1));
    EXPECT_EQ(t.GetBitsPerPixel(), 32);
    EXPECT_EQ(t.GetPixel(0, 0), Argb(255, 30, 20, 10));
    EXPECT_EQ(t.GetPixel(1, 0), Argb(255, 60, 50, 40));

    // Written again it becomes a 32-bit file that reads back to the same image.
    ASSERT_TRUE(t.SaveToFile(Path("rgb32.tga").c_str()));
    // The saved size shows the depth: 18 + 2 * 4 = 26 bytes, where 24-bit pixels would give 18 + 2
    // * 3 = 24.
    EXPECT_EQ(TestReadBytes(Path("rgb32.tga")).size(), 18u + 2 * 4);
    EngTga back;
    ASSERT_TRUE(back.LoadFromFile(Path("rgb32.tga").c_str(), 1));
    EXPECT_EQ(memcmp(back.GetData(), t.GetData(), t.GetSize()), 0);
}

TEST_F(EngTgaFile, BackslashPathsAreAccepted)
{
    EngTga t;
    MakeFourColours(t);
    std::string path = Path("slash.tga");
    // The folder separators are turned as well, not just the last one. On a POSIX system a
    // backslash is an ordinary character in a name, so the class has to convert the path itself.
    std::string win = path;
    for (char &c : win)
        if (c == '/')
            c = '\\';
    ASSERT_TRUE(t.SaveToFile(win.c_str()));
    EngTga back;
    EXPECT_TRUE(back.LoadFromFile(win.c_str(), 1));
}

TEST_F(EngTgaFile, DamagedHeadersAndTruncatedFilesFailCleanly)
{
    // One damaged file and the text its refusal must log. The messages differ by the check that
    // fails, so a case also proves that the file got as far as that check and no further.
    struct Case
    {
        const char *what;
        std::vector<unsigned char> bytes;
        const char *message;
    };
    // Returns a complete 2 x 2, 32-bit file with one byte replaced, so a refusal can come from
    // that byte alone. The offset must lie within the 34 bytes; the cases below use header
    // offsets, below 18.
    auto with = [](int offset, unsigned char value)
    {
        std::vector<unsigned char> b = TgaHeader(2, 2, 32);
        b.resize(18 + 16, 7);
        b[offset] = value;
        return b;
    };
    std::vector<unsigned char> full = TgaHeader(2, 2, 32);
    full.resize(18 + 16, 7);
    // 33 bytes: the header is intact and the last pixel lacks its final byte.
    std::vector<unsigned char> short_data(full.begin(), full.end() - 1);
    // The claim is 65535 * 65535 * 4 = 17179344900 bytes, more than 32 bits can hold, against 64
    // bytes of pixels present. A size worked out in 32 bits would come out wrong.
    std::vector<unsigned char> huge = TgaHeader(65535, 65535, 32);
    huge.resize(18 + 64, 1);
    // 40000 * 40000 * 3 = 4800000000 also exceeds 32 bits, and here no pixel bytes follow the
    // header at all.
    std::vector<unsigned char> huge24 = TgaHeader(40000, 40000, 24);
    // All 2 * 2 * 2 = 8 pixel bytes are present, so this file passes the length check and is
    // refused for its depth instead.
    std::vector<unsigned char> sixteen = TgaHeader(2, 2, 16);
    sixteen.resize(18 + 8, 0);
    // The two cut headers end differently: 11 bytes fail as a read problem, while 15 bytes get as
    // far as the format check. For zero width, clearing byte 12 is enough, because the width 2 is
    // stored low byte first and byte 13 is already 0.
    const Case cases[] = {
        {"empty file", {}, "Problems [0] loading file"},
        {"eleven bytes", std::vector<unsigned char>(full.begin(), full.begin() + 11),
         "Problems [0] loading file"},
        {"header cut after the prefix", std::vector<unsigned char>(full.begin(), full.begin() + 15),
         "Bad Format in file"},
        {"image id", with(0, 5), "Bad Format in file"},
        {"colour map", with(1, 1), "Bad Format in file"},
        {"RLE type 10", with(2, 10), "Bad Format in file"},
        {"x origin", with(8, 1), "Bad Format in file"},
        {"y origin", with(11, 1), "Bad Format in file"},
        {"zero width", with(12, 0), "Bad Format in file"},
        {"8 bits per pixel", with(16, 8), "Bad Format in file"},
        {"16 bits per pixel", sixteen, "Invalid Data [2]"},
        {"pixels cut short", short_data, "Problems reading data [2]"},
        {"absurd size, 32 bits", huge, "Problems reading data [2]"},
        {"absurd size, 24 bits", huge24, "Problems reading data [3]"},
    };
    for (const Case &c : cases)
    {
        TestWriteBytes(Path("bad.tga"), c.bytes);
        // A fresh image per case, so the null check below speaks about this load and not an
        // earlier one.
        EngTga t;
        EXPECT_FALSE(t.LoadFromFile(Path("bad.tga").c_str(), 1)) << c.what;
        EXPECT_TRUE(LogLastHas(c.message)) << c.what;
        EXPECT_EQ(t.GetData(), nullptr) << c.what;
    }
}

TEST_F(EngTgaFile, MissingFileAndUnwritableFolderFail)
{
    EngTga t;
    EXPECT_FALSE(t.LoadFromFile(Path("none.tga").c_str(), 1));
    EXPECT_TRUE(LogLastHas("Could not open file"));

    // Works on the same t because the failed load left it without data; otherwise Create inside
    // the helper would refuse.
    MakeFourColours(t);
    // The parent folders do not exist, and saving does not create them.
    EXPECT_FALSE(t.SaveToFile(Path("no/such/folder/x.tga").c_str()));
    EXPECT_TRUE(LogLastHas("Could not create file"));

    // Saving an image without data must fail and must not leave an empty file behind, which the
    // access call confirms.
    EngTga empty;
    EXPECT_FALSE(empty.SaveToFile(Path("x.tga").c_str()));
    EXPECT_NE(access(Path("x.tga").c_str(), F_OK), 0);
}

TEST_F(EngTgaFile, FailedRewriteKeepsThePreviousFile)
{
    // Saves a good picture, then makes a second save to the same name run out of room halfway. The
    // first picture must survive byte for byte.
    EngTga t;
    MakeFourColours(t);
    ASSERT_TRUE(t.SaveToFile(Path("keep.tga").c_str()));
    std::vector<unsigned char> before = TestReadBytes(Path("keep.tga"));
    // Files may grow to 4 KiB only, as on a nearly full disk: the 16 KiB picture stops short.
    struct rlimit limit, small = {4096, 4096};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // The hard limit is left as it was: an unprivileged process cannot raise it again, so lowering
    // it would make the restore below fail.
    small.rlim_max = limit.rlim_max;
    // Passing the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error, the "File too large" looked for below.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    EngTga other;
    // 64 * 64 * 4 = 16384 bytes of pixels, four times the limit, so the save cannot complete.
    ASSERT_TRUE(other.CreateWithColour(64, 64, 32, 1, 1, 1, 1));
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, so that the limit, which covers the whole process, is
    // lifted before the test does anything else.
    const bool saved = other.SaveToFile(Path("keep.tga").c_str());
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(LogHas("File too large"));
    EXPECT_EQ(TestReadBytes(Path("keep.tga")), before);
    // Nothing but the kept picture is left in the folder.
    int entries = 0;
    // Matches names that contain keep.tga, so a leftover such as keep.tga.tmp would be counted
    // too.
    for (const auto &entry : std::filesystem::directory_iterator(m_dir))
        entries += entry.path().filename().string().find("keep.tga") != std::string::npos;
    EXPECT_EQ(entries, 1);
}

// --- Creating and filling ---

TEST(EngTga, CreateWithColourChecksAndTruncates)
{
    EngTga t;
    EXPECT_FALSE(t.CreateWithColour(0, 2, 32, 0, 0, 0, 0));
    EXPECT_FALSE(t.CreateWithColour(2, 2, 24, 0, 0, 0, 0));
    EXPECT_TRUE(LogLastHas("Invalid parameters"));
    // The colour arguments are red, green, blue, alpha, scaled by 255 and cut off rather than
    // rounded: 0.5 gives 127 from 127.5, and 0.999 gives 254 from 254.745.
    ASSERT_TRUE(t.CreateWithColour(2, 2, 32, 0.5f, 1.0f, 0.0f, 0.999f));
    EXPECT_EQ(t.GetSize(), 16u);
    EXPECT_EQ(t.GetPixel(1, 1), Argb(254, 127, 255, 0));
    // An image that holds data cannot be created again, even with the same size.
    EXPECT_FALSE(t.Create(2, 2, 32));
    EXPECT_TRUE(LogLastHas("Data already created"));
}

TEST(EngTga, SetDataPartColourCountsRowsFromTheBottom)
{
    EngTga t;
    ASSERT_TRUE(t.CreateWithColour(4, 10, 32, 0, 0, 0, 0));
    // Here y = 0 is the bottom row, whereas GetPixel counts from the top. In a picture 10 rows
    // high that is row 9, and the loop checks that the other nine stay 0.
    ASSERT_TRUE(t.SetDataPartColour(0, 0, 4, 1, 1, 0, 0, 1));
    for (int row = 0; row < 10; row++)
        EXPECT_EQ(t.GetPixel(2, row), row == 9 ? Argb(255, 255, 0, 0) : 0u) << row;

    ASSERT_TRUE(t.SetDataPartColour(1, 2, 2, 3, 0, 0, 1, 1)); // rows 5..7, columns 1..2
    EXPECT_EQ(t.GetPixel(1, 5), Argb(255, 0, 0, 255));
    EXPECT_EQ(t.GetPixel(2, 7), Argb(255, 0, 0, 255));
    // The neighbours to the left, above and below the rectangle must be untouched: 10 - 2 - 3 = 5
    // is its top row and 10 - 2 - 1 = 7 its lowest.
    EXPECT_EQ(t.GetPixel(0, 5), 0u);
    EXPECT_EQ(t.GetPixel(1, 4), 0u);
    EXPECT_EQ(t.GetPixel(1, 8), 0u);

    // From corner 0, 0 a size of -1 covers the whole picture, so the top right pixel turns green
    // as well.
    EXPECT_TRUE(t.SetDataPartColour(0, 0, -1, -1, 0, 1, 0, 1));
    EXPECT_EQ(t.GetPixel(3, 0), Argb(255, 0, 255, 0));

    struct Case
    {
        int x, y, w, h;
    };
    // The first two corners lie just outside the 4 x 10 picture, at x = 4 and y = 10, with a zero
    // size. Then 3 + 2 = 5 passes the width, 8 + 3 = 11 passes the height, and a negative corner
    // is refused although -1 is accepted as a size.
    for (const Case &c :
         {Case{4, 0, 0, 1}, Case{0, 10, 1, 0}, Case{3, 0, 2, 1}, Case{0, 8, 1, 3}, Case{-1, 0, 1, 1}})
    {
        EXPECT_FALSE(t.SetDataPartColour(c.x, c.y, c.w, c.h, 0, 0, 0, 0)) << c.x << "," << c.y;
        EXPECT_TRUE(LogLastHas("Invalid parameters"));
    }
}

TEST(EngTga, AlphaOperations)
{
    EngTga t;
    ASSERT_TRUE(t.CreateWithColour(2, 1, 32, 0.2f, 0.2f, 0.2f, 0));
    t.SetPixel(0, 0, Argb(200, 1, 2, 3));
    // Alpha becomes 255 minus itself, 200 to 55 and 0 to 255, and the colours stay.
    ASSERT_TRUE(t.InvertAlpha());
    EXPECT_EQ(t.GetPixel(0, 0), Argb(55, 1, 2, 3));
    EXPECT_EQ(A(t.GetPixel(1, 0)), 255u);
    // Continues from the inverted values and cuts off: 55 * 0.5 = 27.5 gives 27, and 255 * 0.5 =
    // 127.5 gives 127.
    ASSERT_TRUE(t.FadeAlpha(0.5f));
    EXPECT_EQ(A(t.GetPixel(0, 0)), 27u);
    EXPECT_EQ(A(t.GetPixel(1, 0)), 127u);
    ASSERT_TRUE(t.FadeAlpha(1.5f)); // outside 0..1: unchanged
    EXPECT_EQ(A(t.GetPixel(1, 0)), 127u);

    EngTga empty;
    EXPECT_FALSE(empty.InvertAlpha());
    EXPECT_TRUE(LogLastHas("Invalid parameter"));
}

TEST(EngTga, CopyAlphaFromOtherTgaScalesByNearestPixel)
{
    EngTga mask;
    ASSERT_TRUE(mask.Create(2, 2, 32));
    mask.SetPixel(0, 0, Argb(10, 0, 0, 0));
    mask.SetPixel(1, 0, Argb(20, 0, 0, 0));
    mask.SetPixel(0, 1, Argb(30, 0, 0, 0));
    mask.SetPixel(1, 1, Argb(40, 0, 0, 0));
    EngTga t;
    ASSERT_TRUE(t.CreateWithColour(4, 4, 32, 1, 0, 0, 1));
    ASSERT_TRUE(t.CopyAlphaFromOtherTga(&mask));
    // Pixel (j, i) takes the mask's alpha at (j * 2 / 4, i * 2 / 4) in whole numbers, so columns 0
    // and 1 read mask column 0, and 2 and 3 read column 1. Nothing is blended between them.
    const unsigned expected[4][4] = {{10, 10, 20, 20}, {10, 10, 20, 20}, {30, 30, 40, 40}, {30, 30, 40, 40}};
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
        {
            EXPECT_EQ(A(t.GetPixel(j, i)), expected[i][j]);
            // The red the image was created with must remain: the mask's colours are 0 and would
            // show if they were copied too.
            EXPECT_EQ(R(t.GetPixel(j, i)), 255u);
        }
    EXPECT_FALSE(t.CopyAlphaFromOtherTga(nullptr));
    EngTga empty;
    EXPECT_FALSE(t.CopyAlphaFromOtherTga(&empty));
}

TEST(EngTga, CopiesAndHalving)
{
    EngTga src;
    ASSERT_TRUE(src.Create(5, 5, 32));
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 5; x++)
            src.SetPixel(x, y, Argb(255, (unsigned)(x * 50), (unsigned)(y * 50), (unsigned)(x + y)));

    EngTga copy;
    ASSERT_TRUE(copy.CreateFromOtherTga(&src, 1));
    EXPECT_EQ(memcmp(copy.GetData(), src.GetData(), src.GetSize()), 0);
    // The target now holds data, so creating it a second time is refused.
    EXPECT_FALSE(copy.CreateFromOtherTga(&src, 1));
    EXPECT_TRUE(LogLastHas("Invalid parameters [1]"));

    EngTga half;
    ASSERT_TRUE(half.CreateFromTwiceSizeData(&src, 1));
    // An odd size is halved downwards: 5 / 2 = 2.
    ASSERT_EQ(half.GetWidth(), 2);
    ASSERT_EQ(half.GetHeight(), 2);
    // Pixel (1, 1) averages columns 2, 3 and rows 2, 3: red (100 + 150) / 2 = 125 per row, green likewise,
    // blue ((4 + 5) / 2 + (5 + 6) / 2) / 2 = (4 + 5) / 2 = 4. The fifth row and column are not used.
    EXPECT_EQ(half.GetPixel(1, 1), Argb(255, 125, 125, 4));
    // Columns 0, 1 and rows 0, 1: red and green are (0 + 50) / 2 = 25. Blue is (0 + 1) / 2 = 0 and
    // (1 + 2) / 2 = 1, then (0 + 1) / 2 = 0, so the cutting off happens at both steps.
    EXPECT_EQ(half.GetPixel(0, 0), Argb(255, 25, 25, 0));

    EngTga wrong;
    // With 0 the target must already have half the size, 2 x 2 for this source, so 3 x 3 is
    // refused.
    ASSERT_TRUE(wrong.Create(3, 3, 32));
    EXPECT_FALSE(wrong.CreateFromTwiceSizeData(&src, 0));
    EXPECT_TRUE(LogLastHas("Invalid parameters [2]"));
}

// --- Filling from other images ---

namespace
{

// A destination pixel after one source pixel was put onto it by a rule.
EngUInt32 PutOne(EngUInt32 src, EngUInt32 dst, _EngTgaAlphaType type, char alpha_only = 0,
                 float factor = 1.0f, char invert = 0)
{
    EngTga s, d;
    // EXPECT rather than ASSERT, because ASSERT can be used only in functions that return void.
    EXPECT_TRUE(s.Create(1, 1, 32));
    EXPECT_TRUE(d.Create(1, 1, 32));
    s.SetPixel(0, 0, src);
    d.SetPixel(0, 0, dst);
    // -1 for the sizes stands for the whole picture on both sides, here one pixel.
    EXPECT_TRUE(d.FillFromOtherTga(0, 0, -1, -1, &s, 0, 0, -1, -1, 0, 0, type, alpha_only, factor, invert));
    return d.GetPixel(0, 0);
}

} // namespace

TEST(EngTgaAlphaRules, EachRuleOnOnePixel)
{
    // Its alpha of 77 occurs in none of the sources, so an expected value shows at once whether a
    // rule keeps the old alpha or takes the source's.
    const EngUInt32 dst = Argb(77, 200, 100, 50);
    const EngUInt32 half = Argb(128, 10, 20, 30);
    struct Case
    {
        const char *what;
        EngUInt32 src;
        // A plain number, so that the table can name rules by value; it is cast to the enum when
        // PutOne is called.
        int type;
        char alpha_only;
        float factor;
        char invert;
        EngUInt32 expected;
    };
    // Products are divided by 255 in whole numbers. Rule 5 takes the smallest channel as its
    // weight from 191 upwards and leaves the pixel alone at 190. Rule 6 weighs 230 as 255 - 230 =
    // 25 but treats 100 as solid. Rules 7 and 8 use the smallest channel and 255 minus it. Rule 9
    // replaces the alpha too when the source alpha is 255, and keeps the old one when it blends.
    const Case cases[] = {
        {"0 replaces", half, 0, 0, 1, 0, half},
        {"2 replaces", half, 2, 0, 1, 0, half},
        {"3 replaces", half, 3, 0, 1, 0, half},
        {"10 replaces", half, 10, 0, 1, 0, half},
        {"11 replaces", half, 11, 0, 1, 0, half},
        {"13 replaces", half, 13, 0, 1, 0, half},
        {"1 keeps alpha", half, 1, 0, 1, 0, Argb(77, 10, 20, 30)},
        // 10*128/255=5 + 200*127/255=99 -> 104; 20*128/255=10 + 100*127/255=49 -> 59; 30*128/255=15 +
        // 50*127/255=24
        {"4 blends by alpha", half, 4, 0, 1, 0, Argb(77, 104, 59, 39)},
        // min 191 -> a = 191: (191*240 + 64*200)/255 = 229, (191*191 + 64*100)/255 = 168, (191*200 +
        // 64*50)/255 = 162
        {"5 bright", Argb(0, 240, 191, 200), 5, 0, 1, 0, Argb(77, 229, 168, 162)},
        {"5 below 191 keeps", Argb(0, 240, 190, 200), 5, 0, 1, 0, dst},
        {"6 dark is solid", Argb(0, 100, 100, 100), 6, 0, 1, 0, Argb(77, 100, 100, 100)},
        // a = 25: (25*230 + 230*200)/255 = 202, (25*230 + 230*100)/255 = 112, (25*230 + 230*50)/255 = 67
        {"6 light blends", Argb(0, 230, 230, 230), 6, 0, 1, 0, Argb(77, 202, 112, 67)},
        // a = min = 51: (51*255 + 204*200)/255 = 211, (51*255+204*100)/255 = 131, (51*51+204*50)/255 = 50
        {"7 brightness", Argb(0, 255, 255, 51), 7, 0, 1, 0, Argb(77, 211, 131, 50)},
        // a = 204: (204*255 + 51*200)/255 = 244, (204*255 + 51*100)/255 = 224, (204*51 + 51*50)/255 = 50
        {"8 darkness", Argb(0, 255, 255, 51), 8, 0, 1, 0, Argb(77, 244, 224, 50)},
        {"9 alpha 0 keeps", Argb(0, 1, 2, 3), 9, 0, 1, 0, dst},
        {"9 alpha 255 replaces", Argb(255, 1, 2, 3), 9, 0, 1, 0, Argb(255, 1, 2, 3)},
        {"9 half blends", half, 9, 0, 1, 0, Argb(77, 104, 59, 39)},
        // factor 0.5: 255 -> 127, blended: 1*127/255=0 + 200*128/255=100; 100*128/255=50; 50*128/255=25 +
        // 3*127/255=1
        {"9 faded alpha blends", Argb(255, 1, 2, 3), 9, 0, 0.5f, 0, Argb(77, 100, 50, 26)},
        // m = 51: 200*51/255 = 40, 100*51/255 = 20, 50*51/255 = 10; alpha from the source
        {"12 multiplies", Argb(66, 255, 255, 51), 12, 0, 1, 0, Argb(66, 40, 20, 10)},
        {"12 white keeps colour", Argb(66, 255, 255, 255), 12, 0, 1, 0, Argb(66, 200, 100, 50)},
        {"alpha only", half, 0, 1, 1, 0, Argb(128, 200, 100, 50)},
        {"alpha only faded", half, 0, 1, 0.5f, 0, Argb(64, 200, 100, 50)},
        // inverted fade: 255 - trunc((255 - 128) * 0.5) = 255 - 63 = 192
        {"alpha only faded inverted", half, 0, 1, 0.5f, 1, Argb(192, 200, 100, 50)},
        {"replace ignores the fade", half, 0, 0, 0.5f, 0, half},
    };
    // PutOne builds new images for each case, so the order of the table does not matter.
    for (const Case &c : cases)
        EXPECT_EQ(PutOne(c.src, dst, (_EngTgaAlphaType)c.type, c.alpha_only, c.factor, c.invert), c.expected)
            << c.what;
}

TEST(EngTgaFill, ScalesMirrorsAndChecksRectangles)
{
    EngTga src;
    ASSERT_TRUE(src.Create(5, 2, 32));
    // Red holds the column and green the row, so a pixel in the target tells which source pixel it
    // came from.
    for (int x = 0; x < 5; x++)
    {
        src.SetPixel(x, 0, Argb(255, (unsigned)x, 0, 0));
        src.SetPixel(x, 1, Argb(255, (unsigned)x, 1, 0));
    }
    EngTga d;
    ASSERT_TRUE(d.Create(6, 2, 32));

    // Columns 2..4 mirrored: 4, 3, 2 from left to right.
    ASSERT_TRUE(d.FillFromOtherTga(2, 0, 3, 1, &src, 0, 0, 3, 1, 1, 0, ETGA_ALPHA_REPLACE, 0, 1, 0));
    // Mirrored, target column i reads source column 2 + 3 - 1 - i, which gives 4, 3, 2.
    EXPECT_EQ(R(d.GetPixel(0, 0)), 4u);
    EXPECT_EQ(R(d.GetPixel(1, 0)), 3u);
    EXPECT_EQ(R(d.GetPixel(2, 0)), 2u);

    // Stretched to twice the width by nearest pixel, and mirrored top to bottom.
    ASSERT_TRUE(d.FillFromOtherTga(0, 0, 3, 2, &src, 0, 0, 6, 2, 0, 1, ETGA_ALPHA_REPLACE, 0, 1, 0));
    // Target column i reads source column i * 3 / 6 in whole numbers, so i = 5 gives 2.
    const unsigned cols[6] = {0, 0, 1, 1, 2, 2};
    for (int i = 0; i < 6; i++)
    {
        EXPECT_EQ(R(d.GetPixel(i, 0)), cols[i]);
        EXPECT_EQ(G(d.GetPixel(i, 0)), 1u) << "row 0 comes from source row 1";
        EXPECT_EQ(G(d.GetPixel(i, 1)), 0u);
    }

    struct Case
    {
        int x, y, w, h, tx, ty, tw, th;
        const char *message;
    };
    // The source is 5 x 2 and the target 6 x 2. So 3 + 3 = 6 and 1 + 2 = 3 reach outside the
    // source, and 5 + 2 = 7 and 1 + 2 = 3 outside the target. A zero width on either side is
    // reported as a bad parameter, not as a bad rectangle.
    const Case cases[] = {
        {3, 0, 3, 1, 0, 0, 1, 1, "Invalid from sizes"},  {0, 1, 1, 2, 0, 0, 1, 1, "Invalid from sizes"},
        {-1, 0, 1, 1, 0, 0, 1, 1, "Invalid from sizes"}, {0, 0, 0, 1, 0, 0, 1, 1, "Invalid parameters"},
        {0, 0, 1, 1, 0, 0, 0, 1, "Invalid parameters"},  {0, 0, 1, 1, 5, 0, 2, 1, "Invalid to sizes"},
        {0, 0, 1, 1, 0, 1, 1, 2, "Invalid to sizes"},
    };
    for (const Case &c : cases)
    {
        EXPECT_FALSE(d.FillFromOtherTga(c.x, c.y, c.w, c.h, &src, c.tx, c.ty, c.tw, c.th, 0, 0,
                                        ETGA_ALPHA_REPLACE, 0, 1, 0));
        EXPECT_TRUE(LogLastHas(c.message)) << c.message;
    }
    EXPECT_FALSE(d.FillFromOtherTga(0, 0, 1, 1, nullptr, 0, 0, 1, 1, 0, 0, ETGA_ALPHA_REPLACE, 0, 1, 0));
    EXPECT_TRUE(LogLastHas("No other tga"));
    // A source without data and a target without data are told apart by their messages.
    EngTga empty;
    EXPECT_FALSE(d.FillFromOtherTga(0, 0, 1, 1, &empty, 0, 0, 1, 1, 0, 0, ETGA_ALPHA_REPLACE, 0, 1, 0));
    EXPECT_TRUE(LogLastHas("Invalid other tga"));
    EXPECT_FALSE(empty.FillFromOtherTga(0, 0, 1, 1, &src, 0, 0, 1, 1, 0, 0, ETGA_ALPHA_REPLACE, 0, 1, 0));
    EXPECT_TRUE(LogLastHas("Invalid dest"));
}

TEST(EngTgaFill, TwentyFourBitBufferGivesOpaquePixels)
{
    unsigned char rgb[2 * 3] = {10, 20, 30, 40, 50, 60}; // blue, green, red
    EngTga d;
    // The target starts with alpha 0, so the 255 expected below has to come from the fill.
    ASSERT_TRUE(d.CreateWithColour(2, 1, 32, 0, 0, 0, 0));
    ASSERT_TRUE(d.FillFromData(2, 1, 24, 0, 0, -1, -1, rgb, 0, 0, -1, -1, 0, 0, ETGA_ALPHA_REPLACE, 0, 1, 0));
    EXPECT_EQ(d.GetPixel(0, 0), Argb(255, 30, 20, 10));
    EXPECT_EQ(d.GetPixel(1, 0), Argb(255, 60, 50, 40));
    EXPECT_FALSE(
        d.FillFromData(2, 1, 16, 0, 0, -1, -1, rgb, 0, 0, -1, -1, 0, 0, ETGA_ALPHA_REPLACE, 0, 1, 0));
    EXPECT_TRUE(LogLastHas("Invalid from data"));
    EXPECT_FALSE(
        d.FillFromData(2, 1, 24, 0, 0, -1, -1, nullptr, 0, 0, -1, -1, 0, 0, ETGA_ALPHA_REPLACE, 0, 1, 0));
    EXPECT_TRUE(LogLastHas("No data"));
}

TEST(EngTgaFill, RowsHeldOfATallerPictureDrawAsThePictureItself)
{
    // A tall picture, each pixel its own colour, and a copy of every third row with its map: any
    // part drawn, scaled and turned, from the copy is the part drawn from the picture, as long as
    // it reads held rows only; a part that reads a row not held fails.
    const int w = 7, h = 40;
    EngTga tall, held;
    ASSERT_TRUE(tall.Create(w, h, 32));
    // The largest values are 6 * 30 = 180, 39 * 6 = 234 and 6 + 39 = 45, so the channels stay
    // within a byte and do not run into each other.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            tall.SetPixel(x, y, 0xFF000000u | (EngUInt32)(x * 30) << 16 | (EngUInt32)(y * 6) << 8 | (EngUInt32)(x + y));
    // Maps a row of the tall picture to its row in the copy, with -1 for a row that is not held.
    // Rows 0, 3, ... 39 are held, so count ends at 14 and rows[39] is 13.
    std::vector<int> rows(h, -1);
    int count = 0;
    for (int y = 0; y < h; y += 3)
        rows[y] = count++;
    ASSERT_TRUE(held.Create(w, count, 32));
    for (int y = 0; y < h; y++)
        if (rows[y] >= 0)
            for (int x = 0; x < w; x++)
                held.SetPixel(x, rows[y], tall.GetPixel(x, y));
    // Parts whose rows read, (y + j * ph / th) and turned (h - 1 - that of the mirrored part),
    // fall on multiples of 3.
    const struct
    {
        int y, ph, th;
        char turned;
    } parts[] = {{0, 39, 13, 0}, {3, 30, 10, 0}, {0, 21, 7, 0}, {1, 39, 13, 1}, {7, 30, 10, 1}};
    // A step is ph / th = 3 rows in all the parts. For the turned part at 1, row j reads 1 + 39 -
    // 1 - 3 * j, so 39, 36, ... 3; the one at 7 reads 36 down to 9.
    for (const auto &p : parts)
    {
        EngTga a, b;
        ASSERT_TRUE(a.CreateWithColour(w, p.th, 32, 0, 0, 0, 0));
        ASSERT_TRUE(b.CreateWithColour(w, p.th, 32, 0, 0, 0, 0));
        ASSERT_TRUE(a.FillFromOtherTga(0, p.y, w, p.ph, &tall, 0, 0, w, p.th, p.turned, p.turned, ETGA_ALPHA_BLEND, 0,
                                       1.0f, 0));
        ASSERT_TRUE(b.FillFromRowsOfTga(0, p.y, w, p.ph, &held, rows.data(), h, 0, 0, w, p.th, p.turned, p.turned,
                                        ETGA_ALPHA_BLEND, 0, 1.0f, 0))
            << p.y << " " << p.ph << " " << p.th;
        // Differences are counted and checked once per part, so a failure gives one line instead
        // of up to 7 * 13 = 91.
        int wrong = 0;
        for (int y = 0; y < p.th; y++)
            for (int x = 0; x < w; x++)
                wrong += a.GetPixel(x, y) != b.GetPixel(x, y);
        EXPECT_EQ(wrong, 0) << p.y << " " << p.ph << " " << p.th << " " << (int)p.turned;
    }
    EngTga c;
    ASSERT_TRUE(c.CreateWithColour(w, 20, 32, 0, 0, 0, 0));
    // The step is 40 / 20 = 2, so target row 1 already reads row 2, where the map holds -1.
    EXPECT_FALSE(c.FillFromRowsOfTga(0, 0, w, 40, &held, rows.data(), h, 0, 0, w, 20, 0, 0, ETGA_ALPHA_BLEND, 0,
                                     1.0f, 0)); // rows 2, 4, ... are not held
    EXPECT_FALSE(c.FillFromRowsOfTga(0, 0, w, 41, &held, rows.data(), h, 0, 0, w, 20, 0, 0, ETGA_ALPHA_BLEND, 0,
                                     1.0f, 0)); // beyond the tall picture
}
