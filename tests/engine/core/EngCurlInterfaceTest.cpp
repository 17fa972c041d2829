/*
 * Runs the curl wrapper against local stub servers and checks results, downloaded data and log
 * texts. Most tests route a reply on the stub, make a blocking call, and then read the object's
 * state, the requests the stub recorded, or the log. Library setup is shared by the whole process,
 * so the fixture sets it up when needed and the last test, which takes it down, restores it before
 * ending. Timeouts are kept shorter than the stub's silences where a failure is wanted.
 */
#include "engine/core/EngDebug.h"
#include "engine/core/EngCurlInterface.h"
#include "engine/core/EngTransferFile.h"
#include "tests/fixtures/httpstub/HttpStub.h"
#include "tests/fixtures/httpstub/TlsStub.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{
// Gives each test its own stub server and an initialised library; the log is cleared so that
// LogHas finds only what the test itself caused.
class CurlInterfaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a no_proxy value that is already set; otherwise requests to
        // the loopback address bypass a configured proxy.
        setenv("no_proxy", "127.0.0.1", 0);
        // An earlier test may have left the library set up, and a second init would only log
        // "Already setup.".
        if (!CurlInterface_IsCurlSetup())
        {
            ASSERT_TRUE(CurlInterface_InitCurl());
        }
        DebugClearLogs(0);
    }

    // Builds an address on a port where the connection is refused, for the "Could not connect."
    // rows.
    std::string Refused() const
    {
        return "http://127.0.0.1:" + std::to_string(HttpStub::RefusedPort()) + "/";
    }

    HttpStub m_stub;
};
} // namespace

TEST_F(CurlInterfaceTest, DownloadsIntoTheBuffer)
{
    struct Case
    {
        std::string body;
        unsigned buffer_size;
        char trim;
        bool ok;
        std::string data;
        char truncated;
    };
    // The buffer size includes the terminating zero, so 16 holds 15 characters and a body of 16 is
    // already truncated. Trimming removes at most two leading newlines: three before "x" leave
    // one.
    const Case cases[] = {
        {"OK", 8192, 0, true, "OK", 0},
        {TestPatternText(15), 16, 0, true, TestPatternText(15), 0}, // fills the buffer exactly
        {TestPatternText(16), 16, 0, false, TestPatternText(15), 1},
        {TestPatternText(40), 16, 0, false, TestPatternText(15), 1},
        {TestPatternText(100000), 8192, 0, false, TestPatternText(8191), 1},
        {"\n\nscores", 8192, 1, true, "scores", 0},
        {"\nscores", 8192, 1, true, "scores", 0},
        {"\n\nscores", 8192, 0, true, "\n\nscores", 0},
        {"\n\n\nx", 8192, 1, true, "\nx", 0},
    };
    CurlInterface curl("Test", 0);
    for (const Case &c : cases)
    {
        m_stub.Route("/get", {200, c.body});
        // Starts at a value the call would not report, so reading 0 afterwards proves that the
        // call wrote it.
        char exiting = 7;
        EXPECT_EQ(c.ok, curl.DownloadFromUrl(m_stub.Url("/get").c_str(), nullptr, c.buffer_size, c.trim, 5,
                                             &exiting))
            << c.body.size() << " into " << c.buffer_size;
        EXPECT_EQ(0, exiting);
        EXPECT_EQ(c.truncated, curl.IsDownloadTruncated()) << c.body.size() << " into " << c.buffer_size;
        // A truncated download returns false but still keeps the part that fitted, unlike a failed
        // request, which leaves null.
        const char *data = curl.GetDownloadedData();
        ASSERT_NE(nullptr, data);
        EXPECT_EQ(c.data, std::string(data));
        EXPECT_EQ(c.data.size(), curl.GetDownloadedDataSize());
    }
}

TEST_F(CurlInterfaceTest, QueryAndPostData)
{
    m_stub.Route("/score", {200, "OK"});
    CurlInterface curl(nullptr, 0);
    // The query is passed without its question mark; the wrapper adds it, as the recorded target
    // shows.
    ASSERT_TRUE(curl.DownloadFromUrl(m_stub.Url("/score").c_str(), "game=KLON&speed=1", 64, 0, 5, nullptr));
    const char form[] = "data=abc%2B&id=7";
    ASSERT_TRUE(curl.DownloadFromUrlWithPostData(m_stub.Url("/score").c_str(), nullptr, 64, form,
                                                 strlen(form), 0, 5, nullptr));
    std::vector<HttpStubRequest> requests = m_stub.Requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("GET", requests[0].method);
    EXPECT_EQ("/score?game=KLON&speed=1", requests[0].target);
    EXPECT_EQ("POST", requests[1].method);
    EXPECT_EQ("/score", requests[1].target);
    // The form must arrive byte for byte: "%2B" is neither decoded nor escaped a second time.
    EXPECT_EQ(form, requests[1].body);
}

TEST_F(CurlInterfaceTest, DownloadFailures)
{
    // Sends its headers and then stays silent for 3 s, longer than the 1 s timeout used below,
    // which gives curl error 28 (timed out).
    HttpStubReply stalled;
    stalled.body = "late";
    stalled.silence_after_headers = 3.0;
    m_stub.Route("/stalled", stalled);
    // Announces 5000 bytes but closes after 300, which gives curl error 18 (partial file).
    HttpStubReply cut;
    cut.body = TestPatternText(5000);
    cut.close_after_body_bytes = 300;
    m_stub.Route("/cut", cut);

    struct Case
    {
        std::string url;
        unsigned size;
        const char *report;
    };
    const Case cases[] = {
        {Refused(), 64, "Could not connect."},
        {m_stub.Url("/stalled"), 64, "Problem ( from: 10  error: 28 ("},
        {m_stub.Url("/cut"), 8192, "Problem ( from: 10  error: 18 ("},
        {"", 64, "Parameters error."},
        {m_stub.Url("/cut"), 0, "Parameters error."},
    };
    CurlInterface curl("Test", 0);
    for (const Case &c : cases)
    {
        // The same object serves all rows, so the log is emptied each time to keep an earlier
        // report from satisfying the check.
        DebugClearLogs(0);
        EXPECT_FALSE(curl.DownloadFromUrl(c.url.c_str(), nullptr, c.size, 0, 1, nullptr)) << c.url;
        EXPECT_TRUE(LogHas(c.report)) << c.url << " should report " << c.report;
        EXPECT_FALSE(curl.IsDownloadTruncated());
        EXPECT_EQ(nullptr, curl.GetDownloadedData()) << "a failed request leaves no data";
        EXPECT_TRUE(LogHas("No Data"));
    }
}

TEST_F(CurlInterfaceTest, UploadNeedsTheServersConfirmationOfEveryByte)
{
    const std::string payload = "<deck>0123</deck>";
    struct Case
    {
        std::string answer;
        bool ok;
        const char *report;
    };
    // The server must answer "Y" and the byte count, here 17 for the payload. A smaller count, a
    // refusal, an empty answer and a negative count all make the upload fail.
    const Case cases[] = {
        {"Y " + std::to_string(payload.size()), true, "CI_DUTF: Uploaded ok."},
        {"Y 5", false, "Uploaded 5 not 17."},
        {"N", false, "Problem: [N]."},
        {"", false, "Nothing uploaded."},
        {"Y -17", false, "Problem: [Y -17]."},
    };
    CurlInterface curl("Upload", 0);
    for (const Case &c : cases)
    {
        m_stub.Route("/upload", {200, c.answer});
        DebugClearLogs(0);
        char exiting = 7;
        EXPECT_EQ(c.ok, curl.UploadToUrl(m_stub.Url("/upload").c_str(), payload.data(),
                                         static_cast<unsigned>(payload.size()), 5, &exiting))
            << c.answer;
        EXPECT_EQ(0, exiting);
        EXPECT_TRUE(LogHas(c.report)) << c.answer << " should report " << c.report;
        // This leaves "N" and "Y -17", which must log the general failure as well as the answer
        // itself.
        if (!c.ok && !c.answer.empty() && c.answer != "Y 5")
        {
            EXPECT_TRUE(LogHas("Nothing uploaded."));
        }
    }
    // Progress stands at 100 although the last answer was a refusal: it follows the bytes sent,
    // not the server's confirmation.
    EXPECT_FLOAT_EQ(100.0f, curl.GetUploadProgress());
    std::vector<HttpStubRequest> requests = m_stub.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ("POST", requests[0].method);
    EXPECT_EQ(payload, requests[0].body);
    EXPECT_NE(std::string::npos, requests[0].headers.find("Content-Type: text/xml"));
}

TEST_F(CurlInterfaceTest, UploadFailures)
{
    HttpStubReply silent;
    // Four seconds without headers outlast the 1 s passed to UploadToUrl, so the wait for an
    // answer runs out.
    silent.silence_before_headers = 4.0;
    m_stub.Route("/silent", silent);
    const char data[] = "payload";
    struct Case
    {
        std::string url;
        const void *data;
        unsigned size;
        const char *report;
    };
    const Case cases[] = {
        {Refused(), data, 7, "Could not connect."},
        {m_stub.Url("/silent"), data, 7, "No answer from the server within 1 s."},
        {m_stub.Url("/silent"), nullptr, 7, "Bad parameters."},
        {m_stub.Url("/silent"), data, 0, "Bad parameters."},
    };
    CurlInterface curl("Upload", 0);
    for (const Case &c : cases)
    {
        DebugClearLogs(0);
        EXPECT_FALSE(curl.UploadToUrl(c.url.c_str(), c.data, c.size, 1, nullptr)) << c.url;
        EXPECT_TRUE(LogHas(c.report)) << c.url << " should report " << c.report;
    }
}

TEST_F(CurlInterfaceTest, ExitFromAnotherThreadDropsTheRunningDownload)
{
    HttpStubReply slow;
    slow.body = "arrives after the exit";
    // The body is held back for 0.6 s after the headers, which leaves time to call ExitWithWait
    // while the download is still running.
    slow.silence_after_headers = 0.6;
    m_stub.Route("/slow", slow);
    CurlInterface curl("Test", 0);
    char waited = 0;
    std::thread other(
        [&]
        {
            // Waits up to 500 times 10 ms, about 5 s, until the stub has seen the request; exiting
            // earlier could miss the download altogether. The further 50 ms let the transfer
            // settle into its wait.
            for (int i = 0; i < 500 && m_stub.Requests().empty(); i++)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            waited = curl.ExitWithWait();
        });
    char exiting = 7;
    EXPECT_FALSE(curl.DownloadFromUrl(m_stub.Url("/slow").c_str(), nullptr, 256, 0, 10, &exiting));
    // The thread writes waited through a reference, so it must be joined before the value is read.
    other.join();
    EXPECT_TRUE(waited);
    EXPECT_EQ(0, exiting);
    EXPECT_EQ(nullptr, curl.GetDownloadedData());
}

TEST_F(CurlInterfaceTest, UntrustedCertificateIsRefused)
{
    TlsStub tls;
    if (!tls.Available())
        GTEST_SKIP() << "the openssl tool is needed for a local HTTPS service";
    CurlInterface curl("Test", 0);
    EXPECT_FALSE(curl.DownloadFromUrl(tls.Url().c_str(), nullptr, 1024, 0, 5, nullptr));
    // Curl error 60 means that the server's certificate could not be verified; download and upload
    // must both stop there.
    EXPECT_TRUE(LogHas("Problem ( from: 10  error: 60 (")) << "the certificate error of the library";
    EXPECT_FALSE(curl.UploadToUrl(tls.Url().c_str(), "x", 1, 5, nullptr));
    EXPECT_TRUE(LogHas("Problem (from: 100  error: 60)"));
}

// Does without the fixture because it ends and restarts the library itself, and needs no stub
// until the library is down.
TEST(CurlInterfaceSetup, LibraryStartAndEnd)
{
    if (!CurlInterface_IsCurlSetup())
    {
        ASSERT_TRUE(CurlInterface_InitCurl());
    }
    DebugClearLogs(0);
    EXPECT_TRUE(CurlInterface_InitCurl());
    EXPECT_TRUE(LogHas("Already setup."));

    CurlInterface_ExitCurl();
    EXPECT_FALSE(CurlInterface_IsCurlSetup());
    // With the library down no handle is handed out; the call returns null and logs the reason.
    EXPECT_EQ(nullptr, CurlInterface_CallCurlEasyInit());
    EXPECT_TRUE(LogHas("Curl is not setup."));
    {
        // The inner block destroys the object before the setup state is checked again, since its
        // destructor is what takes down a library it set up.
        CurlInterface curl("Own", 0);
        EXPECT_FALSE(curl.UploadToUrl("http://127.0.0.1:1/", "x", 1, 1, nullptr))
            << "uploads need the library";
        // A download sets the library up itself, and the object cleans it up again.
        HttpStub stub;
        stub.Route("/x", {200, "x"});
        EXPECT_TRUE(curl.DownloadFromUrl(stub.Url("/x").c_str(), nullptr, 16, 0, 5, nullptr));
        EXPECT_TRUE(CurlInterface_IsCurlSetup());
    }
    EXPECT_FALSE(CurlInterface_IsCurlSetup());

    // Brings the library back after the object took it down, so that a handle can be created.
    ASSERT_TRUE(CurlInterface_InitCurl());
    void *handle = CurlInterface_CallCurlEasyInit();
    EXPECT_NE(nullptr, handle);
    CurlInterface_CallCurlEasyCleanup(handle); // the handle belongs to the caller
}
