// Pictures and rectangles from outside: a file whose header claims more pixels than it holds is
// refused before anything is allocated for it, at every pixel depth, and a fill rectangle whose
// corner lies beyond the largest int is refused instead of wrapping past the bounds checks.
#include "engine/graphics/EngTga.h"

#include "engine/core/EngDebug.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestBytes.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{

// An uncompressed picture's header followed by data_bytes of pixels.
std::vector<unsigned char> Header(int w, int h, int bpp, size_t data_bytes)
{
    std::vector<unsigned char> bytes = TestTgaHeader(2, w, h, bpp);
    bytes.resize(18 + data_bytes, 0x11);
    return bytes;
}

} // namespace

TEST(EngTgaOutsideInput, AFileShorterThanItsHeaderClaimsIsRefusedBeforeAllocation)
{
    TempFolder dir("corvella-tga-claims");
    struct Case
    {
        const char *what;
        std::vector<unsigned char> bytes;
        const char *message;
    } cases[] = {
        // A 31-byte file claiming 65535 x 65535 at 16 bits: refused from its length.
        {"16 bits, 31 bytes", Header(65535, 65535, 16, 13), "Problems reading data [1]"},
        {"16 bits, one byte short", Header(2, 2, 16, 7), "Problems reading data [1]"},
        {"24 bits, one byte short", Header(2, 2, 24, 11), "Problems reading data [3]"},
        {"32 bits, one byte short", Header(2, 2, 32, 15), "Problems reading data [2]"},
        // Whole, a 16-bit file passes the length check and is then refused as before.
        {"16 bits, whole", Header(2, 2, 16, 8), "Invalid Data [2]"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        TestWriteBytes(dir.File("claim.tga"), c.bytes);
        DebugClearLogs(0);
        EngTga t;
        EXPECT_FALSE(t.LoadFromFile(dir.File("claim.tga").c_str(), 1));
        EXPECT_TRUE(LogHas(c.message));
        EXPECT_FALSE(LogHas("Could not create m_data"));
        EXPECT_EQ(t.GetData(), nullptr);
        EXPECT_EQ(t.GetWidth(), 0);
    }
}

TEST(EngTgaOutsideInput, RectanglesReachingBeyondTheLargestIntAreRefused)
{
    EngTga dest, src;
    ASSERT_TRUE(dest.Create(4, 4, 32));
    ASSERT_TRUE(src.Create(4, 4, 32));
    // Each sum below wraps to a negative int and would pass a plain "x + w > width" check.
    EXPECT_FALSE(dest.SetDataPartColour(1, 0, INT_MAX, 1, 1, 1, 1, 1));
    EXPECT_FALSE(dest.SetDataPartColour(0, 1, 1, INT_MAX, 1, 1, 1, 1));
    EXPECT_FALSE(dest.FillFromOtherTga(1, 0, INT_MAX, 1, &src, 0, 0, 4, 4, 0, 0, ETGA_ALPHA_REPLACE, 0, 1, 0));
    EXPECT_FALSE(dest.FillFromOtherTga(0, 1, 1, INT_MAX, &src, 0, 0, 4, 4, 0, 0, ETGA_ALPHA_REPLACE, 0, 1, 0));
    EXPECT_FALSE(dest.FillFromOtherTga(0, 0, 4, 4, &src, 1, 0, INT_MAX, 4, 0, 0, ETGA_ALPHA_REPLACE, 0, 1, 0));
    EXPECT_FALSE(dest.FillFromOtherTga(0, 0, 4, 4, &src, 0, 1, 4, INT_MAX, 0, 0, ETGA_ALPHA_REPLACE, 0, 1, 0));
    // In range, the same calls work.
    EXPECT_TRUE(dest.SetDataPartColour(1, 1, 3, 3, 1, 1, 1, 1));
    EXPECT_TRUE(dest.FillFromOtherTga(0, 0, 4, 4, &src, 0, 0, 4, 4, 0, 0, ETGA_ALPHA_REPLACE, 0, 1, 0));
}
