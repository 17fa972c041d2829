// The deck publisher's payload, its compression, the check query, the replies of the deck
// service and the upload test against the loopback stand-in.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <zlib.h>

#include "cards/DeckSettings.h"
#include "engine/core/EngSecuritySettings.h"
#include "engine/core/EngCurlInterface.h"
#include "screens/decks/Publish.h"
#include "tests/fixtures/deckstub/DeckServiceStub.h"
#include "tests/support/TestFolders.h"

namespace
{
// Puts a little-endian number together byte by byte, so the result does not depend on the
// machine's byte order. The top byte is widened to unsigned first, because shifting a byte of 128
// or more by 24 would overflow an int. The caller must keep at + 3 inside the vector, as nothing
// checks it here.
int32_t Read32(const std::vector<uint8_t> &p, size_t at)
{
    return (int32_t)(p[at] | (p[at + 1] << 8) | (p[at + 2] << 16) | ((uint32_t)p[at + 3] << 24));
}
// Reads the four bytes as an integer and copies the bits into a float; a cast would convert the
// value instead.
float ReadF(const std::vector<uint8_t> &p, size_t at)
{
    const int32_t v = Read32(p, at);
    float f;
    memcpy(&f, &v, 4);
    return f;
}

// The service address of the tests, set through the settings file as the program reads it.
class ServiceAddress
{
public:
    // The temporary stream closes at the end of its statement, so the line is on disk before the
    // settings are loaded from the file.
    explicit ServiceAddress(const std::string &address)
    {
        const std::string file = m_folder.File("Security.ini");
        std::ofstream(file) << PUBLISH_SETTING_ADDRESS << "=" << address << "\n";
        EngSecuritySettingsLoad(file.c_str());
    }
    // Clears the loaded settings, so that the address does not carry over into the next test.
    ~ServiceAddress() { EngSecuritySettingsClear(); }

private:
    // As a member it is built before the constructor body writes into it and removed only after
    // the destructor body has run.
    TempFolder m_folder{"decks-publish"};
};
} // namespace

TEST(PublishPayload, ADeckWithoutOwnPicturesIs620BytesWithItsBlocksInPlace)
{
    _CardsMcgSettings mcg;
    _CardsDgSettings dg;
    DeckSettingsSetDefaults(&mcg, &dg);
    // Distinct values go into chosen fields, so a field written at a wrong offset shows up in the
    // reads below.
    dg.suits_type = 0;
    dg.ranks_choice = 2;
    dg.jacks_choice = 5;
    dg.aces_have_center_pip = 1;
    mcg.fade_level = 0.25f;
    mcg.base_col[2] = 0.5f;
    mcg.side_pips_h = 1.75f;
    mcg.main_pips_on = 1;
    const std::vector<uint8_t> p = PublishBuildPayload("Publisher", "France", "My Deck", mcg, dg, {});
    // The last block starts at 576 with one four-byte length for each picture slot; eleven of them
    // end at 620.
    ASSERT_EQ(p.size(), 620u);
    EXPECT_STREQ(reinterpret_cast<const char *>(&p[0]), "Publisher");
    EXPECT_STREQ(reinterpret_cast<const char *>(&p[144]), "France");
    EXPECT_STREQ(reinterpret_cast<const char *>(&p[272]), "My Deck");
    EXPECT_EQ(p[304], 1);
    EXPECT_EQ(p[305], 1);
    EXPECT_EQ(p[306], 1);
    EXPECT_EQ(p[307], 0);
    // The element block at 308.
    EXPECT_EQ(Read32(p, 308), dg.base_type);
    // The numbers in this block are four bytes each, so the field after base_type is at 308 + 4 =
    // 312.
    EXPECT_EQ(Read32(p, 312), 0);
    EXPECT_EQ(Read32(p, 348), 2);
    EXPECT_EQ(Read32(p, 364), 5);
    EXPECT_EQ(p[368], 1);
    // The generator block at 372.
    EXPECT_FLOAT_EQ(ReadF(p, 372), 0.25f);
    EXPECT_FLOAT_EQ(ReadF(p, 388), 0.5f);
    EXPECT_EQ(Read32(p, 528), 1);
    EXPECT_FLOAT_EQ(ReadF(p, 572), 1.75f);
    // A slot without a picture still takes its length word, which is zero.
    for (int k = 0; k < PUBLISH_NUM_PARTS; k++)
        EXPECT_EQ(Read32(p, 576 + 4 * k), 0) << k;
    // Long texts are cut to their fields.
    const std::vector<uint8_t> q =
        PublishBuildPayload(std::string(80, 'n').c_str(), "", std::string(40, 'd').c_str(), mcg, dg, {});
    // Reading as a C string also proves the closing zero. The name stops at 64 characters; the
    // deck name has the 32 bytes from 272 to 303, so 31 characters and the zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&q[0])).size(), 64u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&q[272])), std::string(31, 'd'));
}

TEST(PublishPayload, OwnPicturesFollowInTheirSlots)
{
    _CardsMcgSettings mcg;
    _CardsDgSettings dg;
    DeckSettingsSetDefaults(&mcg, &dg);
    std::vector<_PublishPart> parts(PUBLISH_NUM_PARTS);
    parts[1] = {"png", {1, 2, 3, 4, 5}};
    parts[4] = {"Tga", {9}};
    const std::vector<uint8_t> p = PublishBuildPayload("", "", "", mcg, dg, parts);
    // A picture adds three letters of extension and its bytes: 3 + 5 = 8 for slot 1 and 3 + 1 = 4
    // for slot 4.
    ASSERT_EQ(p.size(), 620u + 8 + 4);
    EXPECT_EQ(Read32(p, 576), 0);
    // The data follows its own length word directly, so each picture moves the later slots. Slot 1
    // has its length at 580 and data from 584 to 591, which puts slot 2 at 592 instead of 584.
    EXPECT_EQ(Read32(p, 580), 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&p[584]), 3), "png");
    EXPECT_EQ(p[587], 1);
    EXPECT_EQ(p[591], 5);
    EXPECT_EQ(Read32(p, 592), 0);
    EXPECT_EQ(Read32(p, 596), 0);
    EXPECT_EQ(Read32(p, 600), 4);
    // The extension keeps its capital letter as given.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&p[604]), 3), "Tga");
    EXPECT_EQ(p[607], 9);
    EXPECT_EQ(Read32(p, 608), 0);
    // The aces count as own pictures for any type above 0, the others only for type 1.
    dg.aces_type = 2;
    dg.kings_type = 2;
    dg.base_type = 1;
    // Slot 4 belongs to the aces, slot 5 to the kings and slot 1 to the base, so type 2 counts for
    // slot 4 but not for slot 5.
    EXPECT_TRUE(PublishUsesOwnPicture(dg, 4));
    EXPECT_FALSE(PublishUsesOwnPicture(dg, 5));
    EXPECT_TRUE(PublishUsesOwnPicture(dg, 1));
    EXPECT_FALSE(PublishUsesOwnPicture(dg, 2));
}

TEST(PublishPayload, TheBodyIsTheZlibStreamEvenWhenItDoesNotShrink)
{
    // Random bytes do not compress: the buffer sized by compressBound still holds them.
    std::vector<uint8_t> payload(700);
    uint32_t x = 12345;
    // A fixed seed gives the same bytes in each run. The product wraps at 32 bits, and the top
    // byte is taken because the low bits of such a generator repeat quickly.
    for (uint8_t &b : payload)
        b = (uint8_t)((x = x * 1103515245u + 12345u) >> 24);
    std::vector<uint8_t> body;
    ASSERT_TRUE(PublishCompress(payload, &body));
    EXPECT_GT(body.size(), payload.size());
    std::vector<uint8_t> back(payload.size());
    // On the way in this is the room in the buffer; uncompress replaces it with the number of
    // bytes written.
    uLongf n = back.size();
    ASSERT_EQ(uncompress(back.data(), &n, body.data(), body.size()), Z_OK);
    EXPECT_EQ(back, payload);
}

TEST(PublishQuery, NamesAreSentAsSignedByteCodes)
{
    // Each byte is written as a decimal of at least three characters: 'A' is 65 and becomes 065,
    // 'l' is 108.
    EXPECT_EQ(PublishEncodeName("Al"), "065108");
    // Bytes above 127 count as negative: 0xE9 is 233 - 256 = -23, which already fills three
    // characters, and 0x9C is 156 - 256 = -100.
    EXPECT_EQ(PublishEncodeName("\xE9"), "-23");
    EXPECT_EQ(PublishEncodeName("\x9C"), "-100");
    EXPECT_EQ(PublishEncodeName(""), "");
    EXPECT_EQ(PublishBuildQuery("FreeCorvella", 'W', "Al", 42, true),
              "game=FreeCorvella&v=430&p=W&un=065108&uid=42&check=1");
    // Without the check flag the last parameter is left out altogether, not sent as zero.
    EXPECT_EQ(PublishBuildQuery("FreeCorvella", 'W', "Al", 42, false), "game=FreeCorvella&v=430&p=W&un=065108&uid=42");
}

TEST(PublishReplies, TheCheckIsJudgedByItsSecondCharacter)
{
    struct Case
    {
        std::string reply;
        _PublishCheckResult result;
        std::string message;
    };
    // After "?V" the first number is compared with the program's own 430, and a difference is a
    // problem. Then the second decides: equal or lower contradicts the refusal and is a problem
    // too, and only a higher one, such as 431, means an old version. For "?X" the number is added
    // to 10000, so 5 shows as 10005. In "<html>" the second character is 'h', which matches no
    // known answer and gives 99.
    const Case cases[] = {
        {"?Y", PUBLISH_CHECK_OK, ""},
        {"", PUBLISH_CHECK_NO_REPLY, ""},
        {std::string(512, 'a'), PUBLISH_CHECK_TOO_LONG, ""},
        {"?N Not today", PUBLISH_CHECK_REFUSED, "Not today"},
        {"?X 5", PUBLISH_CHECK_PROBLEM, "Problem sending [10005]"},
        {"?V 431 430", PUBLISH_CHECK_PROBLEM, "Problem sending [GV430 != CGV431]"},
        {"?V 430 430", PUBLISH_CHECK_PROBLEM, "Problem sending [V SAME 430]"},
        {"?V 430 429", PUBLISH_CHECK_PROBLEM, "Problem sending [V430 > V429]"},
        {"?V 430 431", PUBLISH_CHECK_OLD_VERSION, ""},
        {"<html>", PUBLISH_CHECK_PROBLEM, "Problem sending [99]"},
    };
    for (const Case &c : cases)
    {
        // A new string for each case, so no text from the previous reply can satisfy the
        // comparison.
        std::string message;
        EXPECT_EQ(PublishJudgeCheckReply(c.reply.c_str(), c.reply.size(), &message), c.result) << c.reply;
        EXPECT_EQ(message, c.message) << c.reply;
    }
    std::string message;
    EXPECT_TRUE(PublishJudgeCompletionReply("?Y", 2, &message));
    EXPECT_FALSE(PublishJudgeCompletionReply("", 0, &message));
    EXPECT_EQ(message, "Could not complete transfer.");
    // The text after "?X " is placed in the brackets; a letter that is not known gets the general
    // message instead.
    EXPECT_FALSE(PublishJudgeCompletionReply("?X full", 7, &message));
    EXPECT_EQ(message, "Problem completing transfer [full]");
    EXPECT_FALSE(PublishJudgeCompletionReply("?Q", 2, &message));
    EXPECT_EQ(message, "Unknown problem completing transfer");
}

TEST(PublishUploadTest, SucceedsOnlyWhenAllSixteenBytesAreReported)
{
    ASSERT_TRUE(CurlInterface_InitCurl());
    DeckServiceStub stub;
    // Declared after the stub because it needs the stub's address, and so destroyed before it: the
    // setting is cleared while the stub still exists.
    ServiceAddress address(stub.BaseAddress());
    EXPECT_TRUE(PublishDoFtpInternetTest());
    // Taken before the loop below sends more, so exactly one request is expected.
    const std::vector<DeckStubRequest> requests = stub.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, PUBLISH_TEST_SCRIPT);
    EXPECT_EQ(requests[0].body, "0123456789012345");
    // The body has 16 characters, and the reply must say so exactly: one less, one more, a missing
    // number and a missing space all fail.
    for (const char *reply : {"Y 15", "Y 17", "N", "?", "Y16"})
    {
        stub.SetTestReply(reply);
        EXPECT_FALSE(PublishDoFtpInternetTest()) << reply;
    }
    stub.SetTestReply("Y 16");
    // The same stub and address work again, so the failures above came from the replies alone.
    EXPECT_TRUE(PublishDoFtpInternetTest());
}

TEST(PublishUploadTest, FailsAtOnceWithoutAnAddress)
{
    // No stub is started here, so the call has to fail from the setting alone.
    ServiceAddress address("");
    EXPECT_FALSE(PublishDoFtpInternetTest());
}
