// Recommend to a friend: the mail text, its encoding (Blowfish on whole blocks with the tail
// clear, zlib, base64 with '-', '.' and '_'), the request to a loopback stand-in of the mail
// service and its reply, the e-mail checks, and no address in the log.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include <zlib.h>

#include "engine/core/EngEncryption.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngZlib.h"
#include "engine/core/EngMiscText.h"
#include "engine/core/EngSecuritySettings.h"
#include "screens/extras/GameAds.h"
#include "screens/extras/Recommend.h"
#include "tests/fixtures/httpstub/HttpStub.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFolders.h"

namespace
{
// Checks the recommendation mail from its text to the request that reaches a local HTTP stub. The
// fixture writes a settings file that points the service address at the stub and carries this key,
// so the tests can encrypt the expected text themselves and compare it with the payload that
// Decode recovers from the query. Reply chooses what the service answers, and LastData picks the
// payload out of the latest request. The last tests need no service and check the encoding and the
// address rules directly.
const char *const kKey = "Tell4Friend";

// The payload back from its query form: base64 with the safe alphabet, then inflated.
std::vector<unsigned char> Decode(std::string text)
{
    // Undoes the query-safe alphabet first, so the rest can work on standard base64.
    for (char &c : text)
        c = c == '-' ? '+' : c == '.' ? '/' : c == '_' ? '=' : c;
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<unsigned char> raw;
    unsigned value = 0;
    int bits = 0;
    for (char c : text)
    {
        if (c == '=')
            break;
        const size_t v = alphabet.find(c);
        if (v == std::string::npos)
            return {};
        // Each character adds six bits, and a byte is taken off as soon as eight are there. For
        // "TWFu" the waiting bits go 6, 12 to 4, 10 to 2, 8 to 0, giving the three bytes of "Man".
        // Bits already used stay in the upper part of value and are cut off by the cast to
        // unsigned char.
        value = (value << 6) | (unsigned)v;
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            raw.push_back((unsigned char)(value >> bits));
        }
    }
    std::vector<unsigned char> out(8192);
    // On entry size is the room in the buffer, on return the real length. A text over 8192 bytes
    // makes uncompress fail, and the empty result then fails the caller's size check.
    uLongf size = out.size();
    if (uncompress(out.data(), &size, raw.data(), raw.size()) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

class RecommendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before it is loaded below.
        std::ofstream(m_dir.File("Security.ini")) << "RecommendAddress=" << m_stub.Url("") << "\nRecommendKey=" << kKey
                                                  << "\nMakerAddress=https://www.quillfen.example\n"
                                                  << "ProductPagePath=corvella\n";
        ASSERT_TRUE(EngSecuritySettingsLoad(m_dir.File("Security.ini").c_str()));
        GameAdsSetupAvailableAds();
    }
    // The settings are global, so they are cleared to keep the stub's address out of later tests.
    void TearDown() override { EngSecuritySettingsClear(); }
    void Reply(const std::string &body)
    {
        HttpStubReply reply;
        reply.body = body;
        m_stub.Route(RECOMMEND_SCRIPT_PATH, reply);
    }
    std::string LastData()
    {
        const std::vector<HttpStubRequest> requests = m_stub.Requests();
        if (requests.empty())
            return "";
        const std::string &target = requests.back().target;
        const size_t at = target.find("?data=");
        // Skips the six characters of "?data=" and takes all that follows. An empty string means
        // that no request came or that it had no such parameter.
        return at == std::string::npos ? "" : target.substr(at + 6);
    }
    TempFolder m_dir{"corvella-recommend"};
    HttpStub m_stub;
};
} // namespace

TEST_F(RecommendTest, TheMailIsEncryptedCompressedAndEncodedAndTheServiceSaysY)
{
    Reply("Y");
    GameAdsSetCurGameAd(5);
    LogCapture log;
    ASSERT_TRUE(RecommendSend("Agnes", "friend@example.com", nullptr, nullptr));
    // Building the mail must not leave the player on another advert: record 5 was selected before
    // the call and has to be selected after it.
    EXPECT_EQ(GameAdsGetCurGameAd(), 5) << "the current advert is selected again";
    const std::string data = LastData();
    ASSERT_FALSE(data.empty());
    // These three have a meaning of their own in a query or path, so their replacements have to be
    // used throughout.
    EXPECT_EQ(data.find_first_of("+/="), std::string::npos);
    std::vector<unsigned char> payload = Decode(data);
    char text[1024];
    RecommendBuildMailText("Agnes", "friend@example.com", nullptr, nullptr, text, sizeof(text));
    // The ending zero is counted, because it is encrypted and sent with the text.
    const unsigned length = (unsigned)strlen(text) + 1;
    ASSERT_EQ(payload.size(), length);
    std::vector<unsigned char> expected(text, text + length);
    // Works in place on a copy; text itself stays readable for the checks below.
    ASSERT_TRUE(EngEncryptionEncryptDataUsingBlowfishEncryption(kKey, expected.data(), length));
    EXPECT_EQ(payload, expected);
    // The tail after the whole blocks stays as it was; the zero byte is part of the payload.
    const unsigned tail = length % 8;
    // Blowfish works on blocks of 8 bytes. A length of 205, for example, has 25 whole blocks and a
    // clear tail of 205 % 8 = 5 bytes.
    EXPECT_EQ(std::string(payload.end() - tail, payload.end()), std::string(text + length - tail, tail));
    if (tail)
    {
        EXPECT_EQ(payload.back(), 0);
    }
    // The text: sender, an empty line, the full name, the address, the subject, the body.
    const std::string mail = text;
    // Three line breaks follow the sender: the end of its line, the empty line, and the line of
    // the full name, which is empty because null was passed.
    EXPECT_EQ(mail.rfind("Agnes\n\n\nfriend@example.com\nGreat Game\nHave a look at this solitaire game", 0), 0u);
    EXPECT_NE(mail.find("Windows Version:\nhttps://www.quillfen.example/downloads/CorvellaSetup.exe\n\n"),
              std::string::npos);
    EXPECT_NE(mail.find("HomePage:\nhttps://www.quillfen.example/corvella\n\nPics:\n"), std::string::npos);
    // No address in the log.
    EXPECT_EQ(log.All().find("friend@example.com"), std::string::npos);
}

TEST(RecommendPayload, WholeBlocksAreEncryptedAndTheTailStaysClear)
{
    // 15 characters and the zero: two whole blocks, all encrypted; 16 and the zero: one byte clear.
    for (const char *text : {"fifteen chars!!", "sixteen chars!!!"})
    {
        const unsigned length = (unsigned)strlen(text) + 1;
        char *encoded = EngZlibEncryptCompressAndEncodeToBase64Data(kKey, text, length, 0, 0, nullptr);
        ASSERT_NE(encoded, nullptr);
        std::vector<unsigned char> payload = Decode(encoded);
        // The encoded text belongs to the caller and comes from the engine's allocator, so it goes
        // back through EngFree.
        EngFree(encoded, 1, "test");
        ASSERT_EQ(payload.size(), length);
        std::vector<unsigned char> expected(text, text + length);
        ASSERT_TRUE(EngEncryptionEncryptDataUsingBlowfishEncryption(kKey, expected.data(), length));
        EXPECT_EQ(payload, expected);
        // With length 16 the last byte is encrypted and not zero for this key and text; with
        // length 17 the remainder is 1 and the last byte is the clear zero.
        EXPECT_EQ(length % 8 == 0, payload.back() != 0) << text;
        EXPECT_NE(std::memcmp(payload.data(), text, 8), 0) << "the first block is encrypted";
    }
}

TEST_F(RecommendTest, TheReplyIsComparedWithoutItsLineBreak)
{
    struct Case
    {
        const char *reply;
        // Only an exact Y counts, after a line break at the end is removed; a space in front or
        // further letters make it a refusal.
        bool ok;
    } cases[] = {{"Y", true}, {"Y\n", true}, {"Y\r\n", true}, {"N", false}, {"Yes", false}, {" Y", false}};
    for (const Case &c : cases)
    {
        Reply(c.reply);
        LogCapture log;
        EXPECT_EQ(RecommendSend("Agnes", "friend@example.com", "Bob", "Bob Smith"), c.ok) << c.reply;
        if (!c.ok)
        {
            EXPECT_TRUE(log.Has("Got unexpected result from web."));
        }
    }
    // An empty reply is reported as a failed connection and not as an unexpected result.
    Reply("");
    LogCapture log;
    EXPECT_FALSE(RecommendSend("Agnes", "friend@example.com", nullptr, nullptr));
    EXPECT_TRUE(log.Has("Could not connect to URL."));
}

TEST_F(RecommendTest, BadAddressesAreNotSent)
{
    LogCapture log;
    EXPECT_FALSE(RecommendSend("Agnes", "no-at-sign.example", nullptr, nullptr));
    EXPECT_TRUE(log.Has("Email is not valid."));
    // The address is checked before anything is sent, so the stub must not see a single request.
    EXPECT_TRUE(m_stub.Requests().empty());
}

TEST(RecommendEmail, TheValidationTable)
{
    // The rows show the rules: exactly one @ with something before it, a dot after it, no space
    // and no byte outside ASCII. The dot may follow the @ directly, as in "a@.c".
    struct Case
    {
        const char *address;
        int max;
        bool ok;
    } cases[] = {
        {"a@b.c", 64, true},           {"friend@example.com", 64, true}, {"a@bc", 64, false},
        {"@b.c", 64, false},           {"a@b.c@d.e", 64, false},         {"a b@c.d", 64, false},
        {"a@", 64, false},             {"ab", 64, false},                {"a@.c", 64, true},
        {"caf\xe9@b.c", 64, false},    {"", 64, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ((bool)EngMiscIsEmailAddressValid(c.address, c.max), c.ok) << c.address;
    // 58 letters and the six characters of "@b.com" make 64, which is refused with a limit of 64;
    // one letter less makes 63 and passes. The limit thus counts the ending zero, like a buffer
    // size.
    std::string long_address = std::string(58, 'a') + "@b.com";
    EXPECT_EQ(long_address.size(), 64u);
    EXPECT_FALSE(EngMiscIsEmailAddressValid(long_address.c_str(), 64));
    long_address.erase(0, 1);
    EXPECT_TRUE(EngMiscIsEmailAddressValid(long_address.c_str(), 64));
}
