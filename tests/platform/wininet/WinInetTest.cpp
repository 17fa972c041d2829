/*
 * Drives the WinINet calls against local stub servers, checking bodies, request headers, error
 * codes and refused arguments. Each test gets its own stub and session: routes are registered
 * first, then Open fetches a stub URL through the session and ReadAll or single reads drain the
 * handle. Timeouts are set on the session before a URL is opened, and the failure tests shorten
 * them so that a silent stub ends in a timeout. Failures are told apart by the last error code,
 * which the tests in loops clear first.
 */
#include "platform/wininet/WinInet.h"
#include "tests/fixtures/httpstub/HttpStub.h"
#include "tests/fixtures/httpstub/TlsStub.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class WinInetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_session = InternetOpenA("WinInetTest", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
        ASSERT_NE(nullptr, m_session);
        SetTimeouts(m_session, 2000);
    }
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so the session may still be
    // null here.
    void TearDown() override
    {
        if (m_session)
            InternetCloseHandle(m_session);
    }

    // Returns void because ASSERT_TRUE needs it; a failed assertion leaves only this helper, not
    // the calling test.
    static void SetTimeouts(HINTERNET h, unsigned ms)
    {
        ASSERT_TRUE(InternetSetOptionA(h, INTERNET_OPTION_CONNECT_TIMEOUT, &ms, sizeof(ms)));
        ASSERT_TRUE(InternetSetOptionA(h, INTERNET_OPTION_CONTROL_SEND_TIMEOUT, &ms, sizeof(ms)));
        ASSERT_TRUE(InternetSetOptionA(h, INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT, &ms, sizeof(ms)));
    }

    // The caller owns the returned handle and closes it; null means the open failed and the reason
    // is in the last error code.
    HINTERNET Open(const std::string &url)
    {
        return InternetOpenUrlA(m_session, url.c_str(), nullptr, 0,
                                INTERNET_FLAG_RELOAD | INTERNET_FLAG_RESYNCHRONIZE | INTERNET_FLAG_NO_UI, 0);
    }

    // Reads the whole body in chunks; false (with what came so far) on a failed read.
    static bool ReadAll(HINTERNET url, std::string &out, unsigned chunk_size = 511)
    {
        // Bounds chunk_size: a caller may pass at most 4096.
        char chunk[4096];
        for (int guard = 0; guard < 100000; guard++)
        {
            unsigned n = 0;
            if (!InternetReadFile(url, chunk, chunk_size, &n))
                return false;
            // A successful read of zero bytes marks the end of the body, unlike a failed read.
            if (n == 0)
                return true;
            out.append(chunk, n);
        }
        // Reached only when 100000 reads bring no end, so an endless body fails the test instead
        // of hanging it.
        return false;
    }

    HttpStub m_stub;
    HINTERNET m_session = nullptr;
};
} // namespace

TEST_F(WinInetTest, ReadsWholeBodiesOfEverySize)
{
    struct Case
    {
        size_t size;
    };
    // The sizes sit around the 511-byte chunk: 511 fills one read exactly, 512 leaves one byte for
    // another.
    const Case cases[] = {{0}, {1}, {511}, {512}, {100000}, {700 * 1024}};
    for (const Case &c : cases)
    {
        std::string body;
        // The letters repeat every 26 bytes and 511 % 26 is 17, so a lost or doubled full chunk
        // shifts the text and the comparison fails.
        for (size_t i = 0; i < c.size; i++)
            body += static_cast<char>('a' + i % 26);
        m_stub.Route("/body", {200, body});
        HINTERNET url = Open(m_stub.Url("/body"));
        ASSERT_NE(nullptr, url) << c.size;
        std::string got;
        EXPECT_TRUE(ReadAll(url, got)) << c.size;
        EXPECT_EQ(body, got) << c.size;
        // Starts non-zero so that the zero checked below must have been written by the call.
        unsigned n = 7;
        char byte;
        EXPECT_TRUE(InternetReadFile(url, &byte, 1, &n)) << "reading past the end stays at the end";
        EXPECT_EQ(0u, n);
        EXPECT_TRUE(InternetCloseHandle(url));
    }
}

TEST_F(WinInetTest, RequestCarriesTheAgentAndTheQuery)
{
    m_stub.Route("/q", {200, "ok"});
    HINTERNET url = Open(m_stub.Url("/q?game=KLON&range=1"));
    ASSERT_NE(nullptr, url);
    InternetCloseHandle(url);
    std::vector<HttpStubRequest> requests = m_stub.Requests();
    // Fatal, because the lines below index the first request.
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("GET", requests[0].method);
    EXPECT_EQ("/q?game=KLON&range=1", requests[0].target);
    EXPECT_NE(std::string::npos, requests[0].headers.find("User-Agent: WinInetTest"));
}

TEST_F(WinInetTest, DataAvailableIsWhatAReadGives)
{
    m_stub.Route("/d", {200, "0123456789"});
    HINTERNET url = Open(m_stub.Url("/d"));
    ASSERT_NE(nullptr, url);
    unsigned available = 0;
    ASSERT_TRUE(InternetQueryDataAvailable(url, &available, 0, 0));
    EXPECT_EQ(10u, available);
    char buf[4];
    unsigned n = 0;
    ASSERT_TRUE(InternetReadFile(url, buf, sizeof(buf), &n));
    EXPECT_EQ(4u, n);
    // Asking does not consume anything: 10 bytes less the 4 read leaves 6.
    ASSERT_TRUE(InternetQueryDataAvailable(url, &available, 0, 0));
    EXPECT_EQ(6u, available);
    InternetCloseHandle(url);
}

TEST_F(WinInetTest, AnErrorStatusStillGivesItsBody)
{
    // No route is registered for this path, yet the open must succeed: an HTTP error status is not
    // a transport failure.
    HINTERNET url = Open(m_stub.Url("/missing"));
    ASSERT_NE(nullptr, url);
    std::string got;
    EXPECT_TRUE(ReadAll(url, got));
    EXPECT_EQ("Not found", got);
    InternetCloseHandle(url);
}

TEST_F(WinInetTest, FailuresToOpenAndTheirReasons)
{
    HttpStubReply silent;
    silent.silence_before_headers = 3.0;
    m_stub.Route("/silent", silent);
    SetTimeouts(m_session, 300);

    struct Case
    {
        std::string url;
        unsigned error;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(HttpStub::RefusedPort()) + "/", ERROR_INTERNET_CANNOT_CONNECT},
        {m_stub.Url("/silent"), ERROR_INTERNET_TIMEOUT},
        {"file:///etc/hostname", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
        {"", ERROR_INTERNET_INVALID_URL},
    };
    for (const Case &c : cases)
    {
        // Cleared so that a case cannot pass on the code left by the one before.
        InternetSetLastErrorCode(0);
        EXPECT_EQ(nullptr, Open(c.url)) << c.url;
        EXPECT_EQ(c.error, InternetGetLastErrorCode()) << c.url;
    }
}

TEST_F(WinInetTest, FailuresWhileReading)
{
    HttpStubReply stalled;
    stalled.body = "never sent in time";
    // The headers arrive, so the open succeeds and the timeout falls in the read.
    stalled.silence_after_headers = 3.0;
    m_stub.Route("/stalled", stalled);
    HttpStubReply cut;
    cut.body = std::string(5000, 'x');
    // All 1200 bytes must be handed over before the failure is reported. ReadAll drops the bytes
    // of a failed read, so a short last piece, such as 178 after two chunks of 511, has to come
    // from a successful one.
    cut.close_after_body_bytes = 1200;
    m_stub.Route("/cut", cut);
    SetTimeouts(m_session, 300);

    struct Case
    {
        const char *path;
        size_t bytes_before_failure;
        unsigned error;
    };
    const Case cases[] = {
        {"/stalled", 0, ERROR_INTERNET_TIMEOUT},
        {"/cut", 1200, ERROR_INTERNET_CONNECTION_ABORTED},
    };
    for (const Case &c : cases)
    {
        HINTERNET url = Open(m_stub.Url(c.path));
        ASSERT_NE(nullptr, url) << c.path;
        std::string got;
        // Cleared after the open, so the code checked below comes from reading.
        InternetSetLastErrorCode(0);
        EXPECT_FALSE(ReadAll(url, got)) << c.path;
        EXPECT_EQ(c.bytes_before_failure, got.size()) << c.path;
        EXPECT_EQ(c.error, InternetGetLastErrorCode()) << c.path;
        InternetCloseHandle(url);
    }
}

TEST_F(WinInetTest, UntrustedCertificateIsRefused)
{
    TlsStub tls;
    if (!tls.Available())
        GTEST_SKIP() << "the openssl tool is needed for a local HTTPS service";
    EXPECT_EQ(nullptr, Open(tls.Url()));
    EXPECT_EQ(ERROR_INTERNET_SECURE_FAILURE, InternetGetLastErrorCode());
}

TEST_F(WinInetTest, RefusesWhatItDoesNotOffer)
{
    EXPECT_EQ(nullptr, InternetOpenA("x", INTERNET_OPEN_TYPE_DIRECT, "proxy:8080", nullptr, 0));
    EXPECT_EQ(nullptr, InternetOpenA("x", 3, nullptr, nullptr, 0));
    unsigned n = 0;
    char buf[4];
    EXPECT_FALSE(InternetReadFile(nullptr, buf, sizeof(buf), &n));
    EXPECT_EQ(WININET_ERROR_INVALID_HANDLE, InternetGetLastErrorCode());
    // Sessions and URLs share the HINTERNET type, so the compiler accepts this and the call itself
    // must tell them apart.
    EXPECT_FALSE(InternetReadFile(m_session, buf, sizeof(buf), &n)) << "a session is not a URL";
    EXPECT_FALSE(InternetCloseHandle(nullptr));
    unsigned ms = 5;
    EXPECT_FALSE(InternetSetOptionA(m_session, 99, &ms, sizeof(ms)));
    // The option is a known one; only the length of 1, too short for an unsigned, is refused.
    EXPECT_FALSE(InternetSetOptionA(m_session, INTERNET_OPTION_CONNECT_TIMEOUT, &ms, 1));
}
