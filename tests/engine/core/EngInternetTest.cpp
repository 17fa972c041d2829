/*
 * Reads from a local HTTP stub and checks the bytes stored, the length reported and the error
 * text. EngInternetReadURL does a whole read in one call. The lower calls are used in order: a
 * session, a connection opened on it, a read into the caller's buffer, then the connection closed
 * before the session. Both ways keep one byte of the buffer for the closing zero and leave the
 * part that fitted in the buffer when a reply is too large.
 */
#include "engine/core/EngDebug.h"
#include "engine/core/EngInternet.h"
#include "engine/pc/EngInternet_PC.h"
#include "tests/fixtures/httpstub/HttpStub.h"
#include "tests/support/TestBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(EngInternetReadURL, ReadsAReplyThatFits)
{
    HttpStub stub;
    stub.Route("/version", {200, "1.2.3\nhttp://127.0.0.1/download\n"});
    char buffer[256];
    // Filled beforehand, so the empty text expected below shows that a successful read clears it.
    char error[ENG_INTERNET_ERROR_TEXT_SIZE] = "stale";
    int length = -1;
    ASSERT_TRUE(EngInternetReadURL(stub.Url("/version?p=1&v=2").c_str(), buffer, sizeof(buffer), &length,
                                   error, "Version", 5));
    EXPECT_STREQ("1.2.3\nhttp://127.0.0.1/download\n", buffer);
    // 6 bytes for the version line and 26 for the address line; the closing zero is not counted.
    EXPECT_EQ(32, length);
    EXPECT_STREQ("", error);
    ASSERT_EQ(1u, stub.Requests().size());
    // The route is set without the query, so only the recorded target shows that the query was
    // sent.
    EXPECT_EQ("/version?p=1&v=2", stub.Requests()[0].target);
}

TEST(EngInternetReadURL, BufferLimit)
{
    struct Case
    {
        size_t body_size;
        bool ok;
        int stored;
    };
    // A buffer of 256 bytes holds 255 bytes of data and the zero.
    const Case cases[] = {{255, true, 255}, {256, false, 255}, {600, false, 255}, {0, true, 0}};
    HttpStub stub;
    for (const Case &c : cases)
    {
        std::string body = TestPatternText(c.body_size);
        stub.Route("/r", {200, body});
        // One byte longer than the size passed to the call, so that a zero written at index 256
        // would replace the '#'.
        std::vector<char> buffer(257, '#');
        char error[ENG_INTERNET_ERROR_TEXT_SIZE];
        int length = -1;
        EXPECT_EQ(c.ok, EngInternetReadURL(stub.Url("/r").c_str(), buffer.data(), 256, &length, error,
                                           "Version", 5))
            << c.body_size;
        // A reply too large reports what was stored, not its full size: 600 bytes give false with
        // a length of 255.
        EXPECT_EQ(c.stored, length) << c.body_size;
        EXPECT_EQ(body.substr(0, c.stored), std::string(buffer.data())) << c.body_size;
        EXPECT_EQ('#', buffer[256]) << "nothing written past the buffer";
        EXPECT_STREQ(c.ok ? "" : "Version - Reply larger than the buffer", error) << c.body_size;
    }
}

TEST(EngInternetReadURL, FailuresAndTheirErrorTexts)
{
    HttpStub stub;
    HttpStubReply cut;
    cut.body = std::string(2000, 'x');
    // Closing after 100 of 2000 bytes fails a read that has already connected, hence
    // "communicating" and not "connecting" in the expected text.
    cut.close_after_body_bytes = 100;
    stub.Route("/cut", cut);
    HttpStubReply stalled;
    stalled.body = "late";
    // Longer than the time-out of 1 passed below, so the read gives up before the body comes.
    stalled.silence_after_headers = 3.0;
    stub.Route("/stalled", stalled);
    std::string refused = "http://127.0.0.1:" + std::to_string(HttpStub::RefusedPort()) + "/";

    char buffer[4096];
    struct Case
    {
        std::string url;
        char *buffer;
        const char *prefix;
        const char *error;
    };
    // A null or empty prefix drops the " - " too. An address with the file scheme must fail, even
    // where the named file exists.
    const Case cases[] = {
        {refused, buffer, "Scores", "Scores - Problem connecting to internet site"},
        {refused, buffer, nullptr, "Problem connecting to internet site"},
        {stub.Url("/cut"), buffer, "Scores", "Scores - Problem communicating with internet site"},
        {stub.Url("/stalled"), buffer, "Scores", "Scores - Problem communicating with internet site"},
        {"", buffer, "Scores", "Scores - No URL specified"},
        {stub.Url("/cut"), nullptr, "Scores", "Scores - Internal Error"},
        {"file:///etc/hostname", buffer, "", "Problem connecting to internet site"},
    };
    for (const Case &c : cases)
    {
        char error[ENG_INTERNET_ERROR_TEXT_SIZE];
        EXPECT_FALSE(EngInternetReadURL(c.url.c_str(), c.buffer, sizeof(buffer), nullptr, error, c.prefix, 1))
            << c.url;
        EXPECT_STREQ(c.error, error) << c.url;
    }
}

TEST(EngInternetReadURL, LongPrefixIsCutToTheErrorTextSize)
{
    std::string prefix(400, 'P');
    // The eight spare bytes hold '#', which shows whether the 400-character prefix runs over the
    // size the call has to keep to.
    char error[ENG_INTERNET_ERROR_TEXT_SIZE + 8];
    memset(error, '#', sizeof(error));
    char buffer[16];
    EXPECT_FALSE(EngInternetReadURL("", buffer, sizeof(buffer), nullptr, error, prefix.c_str(), 1));
    EXPECT_EQ(static_cast<size_t>(ENG_INTERNET_ERROR_TEXT_SIZE - 1), strlen(error));
    EXPECT_EQ('#', error[ENG_INTERNET_ERROR_TEXT_SIZE]);
}

TEST(EngInternetReadOpenUrl, ReadsFromTheStartOffsetAndReportsTruncation)
{
    HttpStub stub;
    stub.Route("/600", {200, TestPatternText(600)});
    WinInetHandle *session = EngInternetInitSession("EngInternetTest");
    ASSERT_NE(nullptr, session);

    WinInetHandle *url = EngInternetOpenConnectionToUrl(session, stub.Url("/600").c_str(), 1, 0);
    ASSERT_NE(nullptr, url);
    char buffer[256];
    int length = -1;
    char truncated = 0;
    DebugClearLogs(0);
    // False here does not mean an empty buffer: the first 255 of the 600 bytes are stored and the
    // flag tells truncation from other failures.
    EXPECT_FALSE(EngInternetReadOpenUrl(url, buffer, sizeof(buffer), 0, &length, 5, &truncated));
    EXPECT_EQ(1, truncated);
    EXPECT_EQ(255, length);
    EXPECT_EQ(TestPatternText(255), std::string(buffer));
    EngInternetCloseConnection(url);

    stub.Route("/short", {200, "tail"});
    url = EngInternetOpenConnectionToUrl(session, stub.Url("/short").c_str(), 1, 0);
    ASSERT_NE(nullptr, url);
    // Copied without a closing zero: the read starts at offset 4, right behind it, and ends the
    // joined text itself. The length counts only the new bytes, 4 and not 8.
    memcpy(buffer, "head", 4);
    EXPECT_TRUE(EngInternetReadOpenUrl(url, buffer, sizeof(buffer), 4, &length, 5, &truncated));
    EXPECT_EQ(0, truncated);
    EXPECT_EQ(4, length);
    EXPECT_STREQ("headtail", buffer);
    EngInternetCloseConnection(url);

    EXPECT_FALSE(EngInternetReadOpenUrl(nullptr, buffer, sizeof(buffer), 0, &length, 5));
    EXPECT_FALSE(EngInternetReadOpenUrl(session, buffer, 0, 0, &length, 5));
    EngInternetCloseHandle(session);
}
