/*
 * Tests how a score is sent to the service: the JSON text, the meaning of a reply, the posted body
 * and the choice of the player's best score. ScoresSubmitScore takes the score through JSON,
 * Blowfish, compression and URL-safe base64, posts it and waits for the answer; Unpack goes back
 * as far as the encrypted bytes. A loopback stub records the requests, so a test can also show
 * that nothing was sent.
 */
#include "screens/players/ScoresSubmit.h"

#include <zlib.h>

#include "engine/core/EngMemory.h"
#include "screens/players/Score.h"
#include "screens/players/ScoresMain.h"
#include "tests/fixtures/scorestub/ScoreServiceStub.h"
#include "tests/screens/players/ScoresTestSupport.h"

namespace
{
_ScoresScore Submitted()
{
    _ScoresScore s = {};
    s.score = 4321;
    s.time = 1875;
    // Above 2147483647, the largest signed 32-bit value, so the JSON shows whether the number is
    // written as unsigned.
    s.deal_number = 3000000000u;
    s.date = {2012, 7, 4};
    s.user_id = 42;
    snprintf(s.name, sizeof(s.name), "Ann \"Ace\" Lee");
    snprintf(s.country_code, sizeof(s.country_code), "IE");
    s.won = 1;
    s.mark = 1;
    s.speed_code = 2;
    return s;
}

std::string Json(const _ScoresScore &s)
{
    // The caller owns the returned text and frees it with EngFree. Null becomes a visible text, as
    // a std::string must not be built from null.
    char *text = ScoresSubmitBuildJson(2, 600, 625079, &s);
    std::string out = text ? text : "(null)";
    if (text)
        EngFree(text, false, "test");
    return out;
}

// Undoes the URL-safe base64 and the compression of a posted body.
std::vector<unsigned char> Unpack(const std::string &text)
{
    // A character's position is its six-bit value; - and . stand for 62 and 63, where plain base64
    // has + and /. The padding is _, so the loop stops there.
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-.";
    std::vector<unsigned char> packed;
    unsigned bits = 0, value = 0;
    for (char c : text)
    {
        if (c == '_' || c == 0)
            break;
        // Six bits come in per character, and eight go out once they are there. Q and U are 16 and
        // 20, twelve bits that give the byte 0x41 and leave four for the next character. Bits
        // already used stay above the byte, and the cast drops them.
        value = (value << 6) | (unsigned)alphabet.find(c);
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            packed.push_back((unsigned char)(value >> bits));
        }
    }
    std::vector<unsigned char> plain(4096);
    // Goes in as the room in plain and comes back as the real length.
    uLongf size = plain.size();
    EXPECT_EQ(uncompress(plain.data(), &size, packed.data(), packed.size()), Z_OK);
    plain.resize(size);
    return plain;
}

class ScoresSubmitTest : public ScoresTestBase
{
protected:
    void SetUp() override
    {
        ScoresTestBase::SetUp();
        ASSERT_TRUE(CurlInterface_InitCurl());
    }
    void TearDown() override
    {
        CurlInterface_ExitCurl();
        ScoresTestBase::TearDown();
    }
};
} // namespace

TEST(ScoresSubmitJson, MembersInOrderAndTheDateAsOneNumber)
{
    EXPECT_EQ(Json(Submitted()),
              "{\"ac\":\"Sub\",\"ver\":1,\"prog\":2,\"gver\":600,\"set\":625079,\"uid\":42,"
              "\"name\":\"Ann \\\"Ace\\\" Lee\",\"cc\":\"IE\",\"fb\":\"\",\"v1\":4321,\"v2\":1875,"
              "\"v3\":3000000000,\"v4\":0,\"f1\":1,\"f2\":0,\"f3\":1,\"f4\":2,\"date\":1509354,\"plat\":\"W\"}");
    // 1509354 equals (2012 * 15 + 7) * 50 + 4.
    _EngMiscDate d = {2012, 7, 4};
    EXPECT_EQ(ScoresSubmitDateValue(&d), 1509354u);
}

TEST(ScoresSubmitReplies, EveryReplyFormMapsToItsResult)
{
    struct Case
    {
        const char *reply;
        int result;
        const char *popup; // part of the popup's text
    };
    // A bare A or D, or an A reply of 20 characters, counts as a failed transfer, -3. In a V reply
    // the first number has to match our 600 and the second has to be higher to mean "out of date";
    // other combinations are errors, and the popup shows the numbers.
    const Case cases[] = {
        {" A", -3, "communicating"},
        {" A ok", 4, "submitted successfully"},
        {" D", -3, "communicating"},
        {" D!", 6, "as good a score"},
        {" V 600 601", 7, "out of date"},
        {" V 600 600", -1, "[V SAME 600]"},
        {" V 599 601", -1, "[GV600 > CGV599]"},
        {" V 600 500", -1, "[V600 > V500]"},
        {" X no", -1, "problem submitting your score"},
        {"Huh?", -1, "Unknown problem"},
        {" Q what", -1, "Unknown problem"},
        {" A 45678901234567890", -3, "communicating"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.reply);
        FakeHost host;
        EXPECT_EQ(ScoresSubmitInterpretReply(c.reply, (unsigned)strlen(c.reply), 600, &host), c.result);
        ASSERT_EQ(host.popups.size(), 1u);
        EXPECT_NE(host.popups[0].find(c.popup), std::string::npos) << host.popups[0];
    }
    // Without a screen nothing is shown.
    EXPECT_EQ(ScoresSubmitInterpretReply(" A ok", 5, 600, nullptr), SCORES_SUBMIT_OK);
}

TEST_F(ScoresSubmitTest, ThePostedBodyIsTheEncodedJson)
{
    ScoreServiceStub stub;
    UseService(stub.BaseAddress(), "score-key!");
    _ScoresScore s = Submitted();
    // The call waits for the answer, so the stub has recorded the request when it returns.
    EXPECT_EQ(ScoresSubmitScore(2, 600, 625079, &s, &m_host), SCORES_SUBMIT_OK);
    EXPECT_EQ(m_host.wait_messages, 1);
    auto requests = stub.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/cgi-bin/common/scores/Scores.fcgi");
    ASSERT_FALSE(requests[0].body.empty());
    EXPECT_EQ(requests[0].body.back(), '\0'); // the text is sent with its terminating zero

    // Blowfish is its own check here: encrypting the JSON the same way gives the posted bytes.
    std::string json = Json(s);
    std::vector<unsigned char> expected(json.begin(), json.end());
    // The terminating zero is encrypted with the text, so it belongs to the expected bytes.
    expected.push_back(0);
    ASSERT_TRUE(EngEncryptionEncryptDataUsingBlowfishEncryption("score-key!", expected.data(),
                                                                (unsigned)expected.size()));
    EXPECT_EQ(Unpack(requests[0].body), expected);
}

TEST_F(ScoresSubmitTest, EveryServiceAnswerAndFailure)
{
    ScoreServiceStub stub;
    UseService(stub.BaseAddress());
    struct Case
    {
        ScoreStubSubmit mode;
        int result;
    };
    const Case cases[] = {
        {ScoreStubSubmit::Accepted, 4}, {ScoreStubSubmit::Duplicate, 6}, {ScoreStubSubmit::Version, 7},
        {ScoreStubSubmit::Error, -1},   {ScoreStubSubmit::Unknown, -1},  {ScoreStubSubmit::Short, -3},
        {ScoreStubSubmit::Silent, -3},
    };
    _ScoresScore s = Submitted();
    for (const Case &c : cases)
    {
        SCOPED_TRACE((int)c.mode);
        stub.SetSubmit(c.mode);
        EXPECT_EQ(ScoresSubmitScore(2, 600, 1, &s, nullptr, nullptr, 1), c.result);
    }
    UseService("http://127.0.0.1:" + std::to_string(HttpStub::RefusedPort()));
    EXPECT_EQ(ScoresSubmitScore(2, 600, 1, &s, &m_host, nullptr, 1), SCORES_SUBMIT_NO_ANSWER);
    EXPECT_NE(m_host.popups.back().find("communicating"), std::string::npos);

    // No address or no key: nothing is sent.
    const size_t sent = stub.Requests().size();
    UseService("");
    EXPECT_EQ(ScoresSubmitScore(2, 600, 1, &s, nullptr), SCORES_SUBMIT_NO_ANSWER);
    UseService(stub.BaseAddress(), "");
    EXPECT_EQ(ScoresSubmitScore(2, 600, 1, &s, nullptr), SCORES_SUBMIT_ERROR);
    EXPECT_EQ(stub.Requests().size(), sent);

    _ScoresScore bad = s;
    bad.name[0] = 0;
    EXPECT_EQ(ScoresSubmitScore(2, 600, 1, &bad, nullptr), SCORES_SUBMIT_ERROR);
    EXPECT_EQ(ScoresSubmitScore(2, 600, 1, nullptr, nullptr), SCORES_SUBMIT_ERROR);
}

TEST_F(ScoresSubmitTest, ThePlayersBestScoreFromTheTable)
{
    ScoreServiceStub stub;
    UseService(stub.BaseAddress());
    Score score(&m_rules, &m_host);
    EXPECT_FALSE(score.SubmitUsersBestScore()); // no score yet
    // AddWonGameScore takes score and time from the host; the time is in tenths of a second, so
    // 300 is 30 seconds.
    m_host.score = 900;
    m_host.time = 300;
    m_rules.chosen = true;
    score.AddWonGameScore();
    // A chosen deal never reaches the service; the player is asked whether to drop such scores.
    EXPECT_FALSE(score.SubmitUsersBestScore());
    EXPECT_TRUE(stub.Requests().empty());
    ASSERT_EQ(m_host.questions.size(), 1u);
    // Answers yes, which the fake host leaves to the test. The scores are then read again to show
    // that the drop lasts.
    m_host.pending_answer(1);
    ASSERT_TRUE(score.ReadCurrentGameScores());
    EXPECT_EQ(score.GetNumScores(), 0);

    m_rules.chosen = false;
    score.AddWonGameScore();
    EXPECT_TRUE(score.SubmitUsersBestScoreForRange(SCORES_RANGE_ALL));
    ASSERT_EQ(stub.Requests().size(), 1u);
    // The service now names 601 while 600 is sent, which is result 7; the caller gets only false,
    // and the number goes to the log.
    stub.SetSubmit(ScoreStubSubmit::Version, 600, 601);
    EXPECT_FALSE(score.SubmitUsersBestScore());
    EXPECT_TRUE(LogHas("Problem submitting score [7]."));
}
