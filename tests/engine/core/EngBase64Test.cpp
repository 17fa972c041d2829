/*
 * Checks the base64 encoder against known texts, its length and padding counts, and inputs that
 * must write nothing. Encode fills memory the caller owns, so GetEncodedLength comes first to size
 * it.
 */
#include "engine/core/EngBase64.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(EngBase64, EncodesTheStandardVectors)
{
    // The test vectors of the base64 standard.
    struct Case
    {
        const char *in, *out;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    std::unique_ptr<EngBase64> base64(EngBase64::Create());
    ASSERT_NE(base64, nullptr);
    for (const Case &c : cases)
    {
        unsigned n = (unsigned)std::string(c.in).size();
        // Filled with '#', so a position Encode skips shows up in the comparison.
        std::string out(EngBase64::GetEncodedLength(n), '#');
        base64->Encode(c.in, (int)n, out.data());
        EXPECT_EQ(out, c.out) << c.in;
        EXPECT_EQ(EngBase64::GetPaddingCount(n), (3 - n % 3) % 3);
    }
    // Every value of a byte, including those that need the last two letters of the alphabet.
    const unsigned char high[3] = {0xFB, 0xFF, 0xBF};
    // Four letters plus a zero for the string comparison; the bits of 0xFB 0xFF 0xBF split into
    // 62, 63, 62, 63.
    char out[5] = {};
    base64->Encode(high, 3, out);
    EXPECT_STREQ(out, "+/+/");
}

TEST(EngBase64, LengthsAndEmptyInput)
{
    struct Case
    {
        unsigned n, length, padding;
    } cases[] = {{0, 0, 0}, {1, 4, 2}, {2, 4, 1}, {3, 4, 0}, {13, 20, 2}, {14, 20, 1}, {15, 20, 0}};
    for (const Case &c : cases)
    {
        EXPECT_EQ(EngBase64::GetEncodedLength(c.n), c.length) << c.n;
        EXPECT_EQ(EngBase64::GetPaddingCount(c.n), c.padding) << c.n;
    }
    std::unique_ptr<EngBase64> base64(EngBase64::Create());
    char out[4] = {'x', 'x', 'x', 'x'};
    // A zero count, a negative count and a null source must each leave the buffer as it was.
    base64->Encode("abc", 0, out);
    base64->Encode("abc", -3, out);
    base64->Encode(nullptr, 3, out);
    EXPECT_EQ(out[0], 'x');
}
