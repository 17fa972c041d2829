/*
 * Tests record encryption at three levels: files on disk, AES-128 counter mode in memory, and
 * Blowfish applied in place. EngEncryptionInit sets a key that later AES calls use without being
 * handed it, so each AES test has to set its password first; the Blowfish call takes its key as an
 * argument. An encrypted record is a 16-byte vector followed by as many cipher bytes as there were
 * plain ones, which is where the expected sizes come from. Failures are checked three ways: by the
 * return value, by the captured log, and by the output buffer or file being left as it was.
 */
#include "engine/core/EngEncryption.h"

#include "engine/core/EngFile.h"
#include "engine/core/EngMemory.h"
#include "tests/engine/core/EngLogCapture.h"

#include <gtest/gtest.h>

#include "tests/support/TestFolders.h"
#include "tests/support/TestBytes.h"
#include <tomcrypt.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// The AES-128 block of a 16-byte input under key, straight from the library.
std::vector<unsigned char> AesBlock(const std::vector<unsigned char> &key, const unsigned char *in)
{
    // A round count of 0 asks the library for the standard number for the key size, which is 10
    // rounds for 16 bytes.
    symmetric_key schedule;
    EXPECT_EQ(aes_setup(key.data(), 16, 0, &schedule), CRYPT_OK);
    std::vector<unsigned char> out(16);
    aes_ecb_encrypt(in, out.data(), &schedule);
    return out;
}

// Each test writes its files into a fresh temporary folder, under a known password.
class EngEncryptionFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp skips the test body, so no file test runs without a key. The
        // password has 16 characters and therefore fills the key exactly.
        ASSERT_TRUE(EngEncryptionInit("Test-Password-16"));
        // The values run 3, 10, 17 and so on, wrapping at 256: index 36 gives 255 and index 37
        // gives 6. Because 7 is odd, no value repeats within the 100 bytes, so a shifted or
        // swapped byte shows up in memcmp.
        for (int i = 0; i < 100; i++)
            m_record[i] = (unsigned char)(i * 7 + 3);
    }
    std::string Path(const char *name) const { return m_dir + "/" + name; }

    // Must stay declared before m_dir, because members are initialised in declaration order and
    // m_dir asks this object for its path.
    TempFolder m_tmp{"engencryption"};
    std::string m_dir = m_tmp.Path();
    unsigned char m_record[100];
};
} // namespace

TEST_F(EngEncryptionFiles, RecordRoundTripsThroughAFileOfLengthNPlus16)
{
    std::string path = Path("Profile.dat");
    ASSERT_TRUE(EngEncryptionEncryptAndWriteToFile(path.c_str(), m_record, 100));
    std::vector<unsigned char> stored = TestReadBytes(path);
    // 16 bytes of vector plus 100 bytes of cipher text; nothing is padded to a block boundary.
    ASSERT_EQ(stored.size(), 116u);
    EXPECT_NE(memcmp(stored.data() + 16, m_record, 100), 0); // not stored in the clear
    // The temporary name beside the target must be gone once the write has succeeded.
    EXPECT_FALSE(EngFileExists((path + ".tmp").c_str(), false));

    unsigned char back[100] = {};
    ASSERT_TRUE(EngEncryptionReadFromFileAndDecrypt(path.c_str(), back, 100));
    EXPECT_EQ(memcmp(back, m_record, 100), 0);
}

TEST_F(EngEncryptionFiles, WrongLengthIsRefusedAndLeavesTheOutputAlone)
{
    std::string path = Path("Scores.sco");
    ASSERT_TRUE(EngEncryptionEncryptAndWriteToFile(path.c_str(), m_record, 100));
    // The file holds 116 bytes. Asking for 99 would need 115 and asking for 101 would need 117, so
    // a miss by one byte on either side is refused.
    for (unsigned n : {99u, 101u})
    {
        EngLogCapture log;
        unsigned char out[101];
        // The fill pattern makes a partial write visible: if even one byte were decrypted before
        // the size check, the loop below would find it.
        memset(out, 0xAB, sizeof(out));
        EXPECT_FALSE(EngEncryptionReadFromFileAndDecrypt(path.c_str(), out, n));
        EXPECT_TRUE(log.Has("( EERFD )", ("Bad size in file <" + path + ">").c_str())) << log.All();
        for (unsigned char c : out)
            ASSERT_EQ(c, 0xAB);
    }
    // A file that grew or shrank is refused the same way.
    std::vector<unsigned char> stored = TestReadBytes(path);
    // One extra byte gives 117 where a request for 100 needs 116.
    stored.push_back(0);
    TestWriteBytes(path, stored);
    unsigned char out[100];
    EXPECT_FALSE(EngEncryptionReadFromFileAndDecrypt(path.c_str(), out, 100));
    // Cutting to 50 bytes leaves the vector whole but only 34 bytes of cipher text.
    stored.resize(50);
    TestWriteBytes(path, stored);
    EXPECT_FALSE(EngEncryptionReadFromFileAndDecrypt(path.c_str(), out, 100));

    // Started after the size refusals above, so it covers only the three bad-argument calls. An
    // empty path, a null buffer and a zero length fail without a message, unlike a wrong size.
    EngLogCapture quiet;
    EXPECT_FALSE(EngEncryptionReadFromFileAndDecrypt("", out, 100));
    EXPECT_FALSE(EngEncryptionReadFromFileAndDecrypt(path.c_str(), nullptr, 100));
    EXPECT_FALSE(EngEncryptionReadFromFileAndDecrypt(path.c_str(), out, 0));
    EXPECT_EQ(quiet.Count(), 0);
}

TEST_F(EngEncryptionFiles, EachWriteHasAFreshVector)
{
    std::string a = Path("a.dat"), b = Path("b.dat");
    ASSERT_TRUE(EngEncryptionEncryptAndWriteToFile(a.c_str(), m_record, 100));
    ASSERT_TRUE(EngEncryptionEncryptAndWriteToFile(b.c_str(), m_record, 100));
    std::vector<unsigned char> fa = TestReadBytes(a), fb = TestReadBytes(b);
    // The first 16 bytes are the vectors. Record and key are the same in both files, so a repeated
    // vector would repeat the key stream and give identical files.
    EXPECT_NE(memcmp(fa.data(), fb.data(), 16), 0);
    EXPECT_NE(fa, fb);
    unsigned char back_a[100], back_b[100];
    ASSERT_TRUE(EngEncryptionReadFromFileAndDecrypt(a.c_str(), back_a, 100));
    ASSERT_TRUE(EngEncryptionReadFromFileAndDecrypt(b.c_str(), back_b, 100));
    EXPECT_EQ(memcmp(back_a, m_record, 100), 0);
    EXPECT_EQ(memcmp(back_b, m_record, 100), 0);
}

TEST_F(EngEncryptionFiles, ReplacingAFileWritesItWhole)
{
    std::string path = Path("Options.dat");
    unsigned char small[20] = {1, 2, 3};
    ASSERT_TRUE(EngEncryptionEncryptAndWriteToFile(path.c_str(), m_record, 100));
    ASSERT_TRUE(EngEncryptionEncryptAndWriteToFile(path.c_str(), small, 20));
    // 16 + 20 bytes. Had the shorter record been written over the old 116-byte file without
    // replacing it, the old tail would still be there and the size check on reading would fail.
    EXPECT_EQ(TestReadBytes(path).size(), 36u);
    unsigned char back[20];
    ASSERT_TRUE(EngEncryptionReadFromFileAndDecrypt(path.c_str(), back, 20));
    EXPECT_EQ(memcmp(back, small, 20), 0);

    // A folder that does not exist: reported, and nothing is left behind.
    EngLogCapture log;
    std::string missing = Path("NoSuchFolder/Options.dat");
    EXPECT_FALSE(EngEncryptionEncryptAndWriteToFile(missing.c_str(), m_record, 100));
    EXPECT_GT(log.Count(), 0);
    EXPECT_FALSE(EngFileExists((missing + ".tmp").c_str(), false));
    // Backslashes join paths as everywhere in the program.
    std::string windows_style = m_dir + "\\Back.dat";
    // The file is then looked up under its '/' spelling, which proves that the backslash became a
    // separator and not part of the file name.
    ASSERT_TRUE(EngEncryptionEncryptAndWriteToFile(windows_style.c_str(), small, 20));
    EXPECT_EQ(TestReadBytes(Path("Back.dat")).size(), 36u);
}

TEST_F(EngEncryptionFiles, SequenceOfRecordsInOneFile)
{
    std::string path = Path("Stats.dat");
    for (int i = 0; i < 3; i++)
    {
        EngFile file;
        ASSERT_TRUE(file.OpenForAppending(path.c_str(), false));
        // Only byte 0 changes from record to record, so it serves as the record number while the
        // other 39 bytes can be compared with m_record on reading.
        m_record[0] = (unsigned char)i;
        ASSERT_TRUE(EngEncryptionEncryptAndWriteToOpenFile(&file, m_record, 40));
    }
    // Each record carries its own vector: 3 times 16 + 40 is 168 bytes.
    EXPECT_EQ(TestReadBytes(path).size(), 3u * 56u);

    EngFile file;
    ASSERT_TRUE(file.OpenForReading(path.c_str(), false, true));
    unsigned char back[40];
    EngLogCapture log;
    int count = 0;
    // Reads continue from the current position, one 56-byte record at a time. The fourth call
    // finds nothing left and returns false, which ends the loop.
    while (EngEncryptionReadFromOpenFileAndDecrypt(&file, back, 40))
    {
        EXPECT_EQ(back[0], count);
        EXPECT_EQ(memcmp(back + 1, m_record + 1, 39), 0);
        count++;
    }
    EXPECT_EQ(count, 3);
    EXPECT_EQ(log.Count(), 0); // the end of the file is quiet
    EXPECT_FALSE(EngEncryptionEncryptAndWriteToOpenFile(nullptr, m_record, 40));
}

TEST(EngEncryptionCipher, CounterModeIsAesOfTheVectorCountingFromByteZero)
{
    // The key and first counter block of the published AES-128 counter-mode example:
    // the first key-stream block is the cipher of the vector itself.
    std::vector<unsigned char> key = TestHexBytes("2b7e151628aed2a6abf7158809cf4f3c");
    // None of the key bytes is zero, so c_str() passes all 16 of them as a password.
    std::string password(key.begin(), key.end());
    ASSERT_TRUE(EngEncryptionInit(password.c_str()));

    // Laid out as the decrypting call expects: the 16-byte vector first, then the cipher text.
    std::vector<unsigned char> buffer =
        TestHexBytes("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff874d6191b620e3261bef6864990db6ce");
    buffer.push_back(0xEE);
    // The length counts the text alone, without the vector. The plain text ends up at the start of
    // the buffer, where the vector was.
    ASSERT_TRUE(EngEncryptionDecrypt(buffer.data(), 16));
    EXPECT_EQ(std::vector<unsigned char>(buffer.begin(), buffer.begin() + 16),
              TestHexBytes("6bc1bee22e409f96e93d7e117393172a"));
    // Index 16 held the first cipher byte, 0x87, so the zero found here was written by the call.
    EXPECT_EQ(buffer[16], 0); // terminated behind the plain text

    // 17 bytes use the blocks of the vector and of the vector + 1, where byte 0 is the
    // least significant: 255, 0, ... becomes 0, 1, ...
    unsigned char iv[16] = {255, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    // The carry goes from byte 0 into byte 1. A counter running from the other end would give 255,
    // 0, 9 ... 9, 10 and a different second block.
    unsigned char next[16] = {0, 1, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    std::vector<unsigned char> zeros(16 + 17 + 1, 0);
    memcpy(zeros.data(), iv, 16);
    ASSERT_TRUE(EngEncryptionDecrypt(zeros.data(), 17)); // zero cipher text gives the key stream
    std::vector<unsigned char> block0 = AesBlock(key, iv), block1 = AesBlock(key, next);
    EXPECT_EQ(memcmp(zeros.data(), block0.data(), 16), 0);
    // Byte 17 of the text is the first one taken from the second key-stream block.
    EXPECT_EQ(zeros[16], block1[0]);
    EXPECT_EQ(zeros[17], 0);

    // Encryption is the same operation behind a fresh vector.
    const char text[] = "seventeen bytes!!";
    // The result is a new block of 16 + 17 = 33 bytes that the caller owns and has to release with
    // EngFree.
    unsigned char *encrypted = EngEncryptionEncrypt(text, 17);
    ASSERT_NE(encrypted, nullptr);
    std::vector<unsigned char> copy(encrypted, encrypted + 33);
    copy.push_back(0);
    EngFree(encrypted, true, "test");
    ASSERT_TRUE(EngEncryptionDecrypt(copy.data(), 17));
    EXPECT_EQ(memcmp(copy.data(), text, 17), 0);
}

TEST(EngEncryptionCipher, PasswordMustBeOneToSixteenCharacters)
{
    ASSERT_TRUE(EngEncryptionInit("first-password"));
    const char text[] = "0123456789";
    unsigned char *encrypted = EngEncryptionEncrypt(text, 10);
    ASSERT_NE(encrypted, nullptr);
    // 16 bytes of vector and 10 of cipher text, kept to show later that the first password is
    // still in force.
    std::vector<unsigned char> buffer(encrypted, encrypted + 26);
    buffer.push_back(0);
    EngFree(encrypted, true, "test");

    // Empty, 17 characters and null. The cast is needed because all elements of the braced list
    // must have one type.
    for (const char *bad : {"", "seventeen-chars!!", (const char *)nullptr})
    {
        EngLogCapture log;
        EXPECT_FALSE(EngEncryptionInit(bad));
        EXPECT_TRUE(log.Has("Invalid password"));
    }
    // The key is unchanged: the record still reads.
    ASSERT_TRUE(EngEncryptionDecrypt(buffer.data(), 10));
    EXPECT_EQ(memcmp(buffer.data(), text, 10), 0);
    // A password of 16 characters is the whole key; a shorter one is padded with zeros.
    EXPECT_TRUE(EngEncryptionInit("sixteen-chars-ok"));

    EngLogCapture log;
    // Refused input gives a null pointer instead of a block, so there is nothing to free here.
    EXPECT_EQ(EngEncryptionEncrypt(nullptr, 10), nullptr);
    EXPECT_EQ(EngEncryptionEncrypt(text, 0), nullptr);
    EXPECT_FALSE(EngEncryptionDecrypt(nullptr, 10));
    EXPECT_TRUE(log.Has("Invalid data"));
}

TEST(EngEncryptionBlowfish, PublishedTestVectors)
{
    struct Case
    {
        const char *key, *plain, *cipher;
    } cases[] = {
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
        // Text keys: "abcdefghijklmnopqrstuvwxyz" on "BLOWFISH", and "Who is John Galt?".
        {"6162636465666768696A6B6C6D6E6F707172737475767778797A", "424C4F5746495348", "324ED0FEF413A203"},
        {"57686F206973204A6F686E2047616C743F", "FEDCBA9876543210", "CC91732B8022F684"},
    };
    for (const Case &c : cases)
    {
        std::vector<unsigned char> key = TestHexBytes(c.key);
        // The key goes in as a C string with no length beside it. That works for these vectors
        // because none of the keys contains a zero byte.
        std::string key_text(key.begin(), key.end());
        std::vector<unsigned char> data = TestHexBytes(c.plain);
        // Two blocks: each whole block is encrypted on its own (ECB).
        data.insert(data.end(), data.begin(), data.end());
        // Both blocks hold the same plain text, so with independent blocks both must give the same
        // cipher text. A chained mode would match in the first block and differ in the second.
        ASSERT_TRUE(EngEncryptionEncryptDataUsingBlowfishEncryption(key_text.c_str(), data.data(), 16))
            << c.key;
        std::vector<unsigned char> expected = TestHexBytes(c.cipher);
        expected.insert(expected.end(), expected.begin(), expected.end());
        EXPECT_EQ(data, expected) << c.key;
    }
}

TEST(EngEncryptionBlowfish, PartialBlocksAndBadArguments)
{
    unsigned char data[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Of 12 bytes only the first whole block, bytes 0 to 7, is encrypted. Bytes 8 to 11 stay in
    // the clear and the call still reports success.
    ASSERT_TRUE(EngEncryptionEncryptDataUsingBlowfishEncryption("key-of-8", data, 12));
    const unsigned char plain[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_NE(memcmp(data, plain, 8), 0);
    EXPECT_EQ(memcmp(data + 8, plain + 8, 4), 0);

    // Each row breaks one rule: less than one block of data, a key under 8 characters, no key, and
    // a key that is too long. The 8 characters of "key-of-8" are accepted above, so 8 is the lower
    // limit.
    struct Case
    {
        const char *key;
        unsigned length;
        const char *message;
    } cases[] = {
        {"key-of-8", 7, "Invalid data (must be at least 8 bytes long)."},
        {"7-chars", 8, "Invalid key."},
        {nullptr, 8, "Invalid key."},
        // Beyond the 56 bytes of the cipher's key schedule.
        {"0123456789012345678901234567890123456789012345678901234567", 8, "Invalid key."},
    };
    for (const Case &c : cases)
    {
        unsigned char buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        EngLogCapture log;
        EXPECT_FALSE(EngEncryptionEncryptDataUsingBlowfishEncryption(c.key, buffer, c.length));
        EXPECT_TRUE(log.Has(c.message)) << log.All();
        // A refused call must not have touched the data, since encryption happens in the caller's
        // own buffer.
        EXPECT_EQ(memcmp(buffer, plain, 8), 0);
    }
}
