/*
 * Checks the engine's payload path, which encrypts with Blowfish, compresses with zlib and writes
 * URL-safe base64, and then its deflate and replacement steps on their own. Encode runs the whole
 * path and turns a null result into text, so that failures compare as strings too. Decode goes
 * back only as far as the encrypted bytes, so the round trip compares them with a copy encrypted
 * separately.
 */
#include "engine/core/EngZlib.h"

#include "engine/core/EngEncryption.h"
#include "engine/core/EngMemory.h"
#include "tests/engine/core/EngLogCapture.h"
#include "tests/support/TestBytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Undoes the URL-safe base64 and the compression of an encoded payload.
std::vector<unsigned char> Decode(const std::string &text)
{
    // A character's place is its 6-bit value: '-' is 62 and '.' is 63, where standard base64 has
    // '+' and '/'. The padding '_' is left out.
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-.";
    std::vector<unsigned char> compressed;
    unsigned bits = 0, value = 0;
    for (char c : text)
    {
        if (c == '_')
            break;
        // Old bits stay in value above the wanted ones until the cast to a byte drops them. For
        // "eNo" the values are 30, 13 and 40: two characters give 1933 >> 4 = 0x78, three give
        // 123752 >> 2 = 0x78DA, cast to 0xDA.
        value = (value << 6) | (unsigned)alphabet.find(c);
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            compressed.push_back((unsigned char)(value >> bits));
        }
    }
    std::vector<unsigned char> plain(4096);
    uLongf size = plain.size();
    EXPECT_EQ(uncompress(plain.data(), &size, compressed.data(), compressed.size()), Z_OK);
    plain.resize(size);
    return plain;
}

std::string Encode(const char *key, const std::vector<unsigned char> &data, unsigned prefix_length = 0,
                   const char *prefix = nullptr)
{
    char *out = EngZlibEncryptCompressAndEncodeToBase64Data(key, data.data(), (unsigned)data.size(), 0,
                                                            prefix_length, prefix);
    if (!out)
        return "(null)";
    std::string text(out);
    EngFree(out, true, "test");
    return text;
}
} // namespace

TEST(EngZlibPayload, FixedVectors)
{
    // Blowfish blocks of the published vectors, zlib at level 9, URL-safe base64.
    struct Case
    {
        const char *key;
        const char *data_hex;
        const char *encoded;
    } cases[] = {
        // One block, then four bytes that stay plain ("abcd").
        {"Who is John Galt?", "FEDCBA987654321061626364", "eNo7M7FYu0HpW0tiUnIKACbyBaI_"},
        // "BLOWFISH" four times: 19 compressed bytes, so two padding characters.
        {"abcdefghijklmnopqrstuvwxyz", "424C4F5746495348424C4F5746495348424C4F5746495348424C4F5746495348",
         "eNoz8rvw74vwImYjHDQACm8P6Q__"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Encode(c.key, TestHexBytes(c.data_hex)), c.encoded) << c.key;
}

TEST(EngZlibPayload, RoundTripAndAlphabet)
{
    std::vector<unsigned char> payload(300);
    for (size_t i = 0; i < payload.size(); i++)
        payload[i] = (unsigned char)(i * 31 + 7);
    // The added byte is 0, and 301 = 37 * 8 + 5, so the whole blocks end at byte 296.
    payload.resize(301); // a final part of 5 bytes
    std::string text = Encode("score-key!", payload);
    ASSERT_NE(text, "(null)");
    EXPECT_EQ(text.find_first_of("+/="), std::string::npos);

    std::vector<unsigned char> decoded = Decode(text);
    ASSERT_EQ(decoded.size(), payload.size());
    std::vector<unsigned char> expected = payload;
    ASSERT_TRUE(EngEncryptionEncryptDataUsingBlowfishEncryption("score-key!", expected.data(), 301));
    EXPECT_EQ(decoded, expected);
    // The last 5 bytes entered the compressor plain.
    EXPECT_EQ(memcmp(decoded.data() + 296, payload.data() + 296, 5), 0);
    // A cipher that did nothing would pass the comparison with expected; it fails here.
    EXPECT_NE(memcmp(decoded.data(), payload.data(), 8), 0);
}

TEST(EngZlibPayload, PrefixComesFirst)
{
    std::vector<unsigned char> data = TestHexBytes("FEDCBA987654321061626364");
    // Five characters of the prefix are taken; the dots would show if the length were ignored.
    EXPECT_EQ(Encode("Who is John Galt?", data, 5, "data=..."), "data=eNo7M7FYu0HpW0tiUnIKACbyBaI_");
    EngLogCapture log;
    EXPECT_EQ(Encode("Who is John Galt?", data, 5, nullptr), "(null)");
    EXPECT_EQ(Encode("Who is John Galt?", data, 0, "data="), "(null)");
    EXPECT_EQ(log.Count(), 2);
    EXPECT_TRUE(log.Has("Bad parameters."));
}

TEST(EngZlibPayload, Failures)
{
    // Seven bytes hold no whole cipher block, and the 5-character key is refused. The 17 bytes of
    // the last case: 3 header bits, 8 * 9 code bits and 7 end bits make 82 bits, so 11 bytes, plus
    // zlib's 2-byte header and 4-byte checksum.
    struct Case
    {
        const char *key;
        std::vector<unsigned char> data;
        const char *message;
    } cases[] = {
        {nullptr, TestHexBytes("0011223344556677"), "No cipher"},
        {"payload-key", {}, "No data."},
        {"payload-key", TestHexBytes("00112233445566"), "Could not encrpyt data."},
        {"short", TestHexBytes("0011223344556677"), "Could not encrpyt data."},
        // Eight bytes whose cipher bytes all need 9-bit codes compress to 17 bytes, more
        // than twice the payload.
        {"payload-key", std::vector<unsigned char>{'0', '0', '0', '0', '3', '9', '8', '!'},
         "out buffer not big enough"},
    };
    for (const Case &c : cases)
    {
        EngLogCapture log;
        EXPECT_EQ(Encode(c.key, c.data), "(null)") << c.message;
        EXPECT_TRUE(log.Has(c.message)) << log.All();
    }
    // One failure leaves two messages: the deflate step reports the full buffer, then its caller
    // reports that compressing failed.
    EngLogCapture log;
    EXPECT_EQ(Encode("payload-key", {'0', '0', '0', '0', '3', '9', '8', '!'}), "(null)");
    EXPECT_TRUE(log.Has("Could not delfate data."));
}

TEST(EngZlibDeflate, CompressesIntoTheGivenCapacity)
{
    std::string text(1000, 'a');
    std::vector<char> out(100);
    unsigned size = (unsigned)out.size();
    // To zlib itself -1 means the default level, whose second header byte is 0x9C; the 0xDA
    // checked below shows that the engine compresses harder than that.
    ASSERT_TRUE(EngZlibDeflateData(text.data(), (unsigned)text.size(), out.data(), &size, -1));
    EXPECT_LT(size, 30u);
    EXPECT_EQ((unsigned char)out[0], 0x78); // zlib header
    EXPECT_EQ((unsigned char)out[1], 0xDA); // level 9
    std::vector<unsigned char> back(2000);
    uLongf back_size = back.size();
    ASSERT_EQ(uncompress(back.data(), &back_size, (const Bytef *)out.data(), size), Z_OK);
    EXPECT_EQ(std::string(back.begin(), back.begin() + back_size), text);

    EngLogCapture log;
    // The first call replaced size with the bytes it wrote, so it is set again. Four bytes cannot
    // hold even zlib's header and checksum.
    size = 4;
    EXPECT_FALSE(EngZlibDeflateData(text.data(), (unsigned)text.size(), out.data(), &size, 9));
    EXPECT_TRUE(log.Has("out buffer not big enough"));
}

TEST(EngZlibDeflate, UrlSafeReplacement)
{
    char text[] = "a+b/c==";
    EngZlibMakeBase64UrlSafe(text);
    EXPECT_STREQ(text, "a-b.c__");
    EngZlibMakeBase64UrlSafe(nullptr);
}
