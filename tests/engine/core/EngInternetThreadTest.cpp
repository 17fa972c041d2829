/*
 * Checks how a read on a worker thread reports its state and hands over its data, against a local
 * HTTP stub. StartReading starts the worker, GetReadingStatus is polled while it says READING, and
 * GetDataReadFreeWhenDone then gives a buffer that the caller must free. Several tests start the
 * same reader again, so a finished, failed or running read must not leak into the next. The stub's
 * silences are longer than the time-outs they are paired with, so those reads cannot end by
 * receiving their data.
 */
#include "engine/core/EngDebug.h"
#include "engine/core/EngInternetThread.h"
#include "engine/core/EngMemory.h"
#include "tests/fixtures/httpstub/HttpStub.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace
{
class EngInternetThreadTest : public testing::Test
{
protected:
    // Polls as the frame tick does, for at most about ten seconds.
    _EngInternetThreadReadResult WaitForResult()
    {
        // Starting as READING lets the loop run at least once. If the polls run out, READING
        // itself is returned, so the caller's comparison fails instead of the test hanging.
        _EngInternetThreadReadResult status = ENG_INTERNET_THREAD_READ_READING;
        for (int i = 0; i < 1000 && status == ENG_INTERNET_THREAD_READ_READING; i++)
            status = m_reader.GetReadingStatus(0.01);
        return status;
    }

    // Does not ask for the reading status, so the worker has to end without help from its owner.
    // Gives up after 1000 sleeps of 10 ms, about ten seconds.
    bool WaitForThreadEnd()
    {
        for (int i = 0; i < 1000; i++)
        {
            if (!m_reader.IsThreadRunning())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Copies the data and frees the buffer, which belongs to the caller once handed out. The text
    // "<null>" keeps a refused take apart from an empty reply, which gives "".
    std::string TakeData(int *length)
    {
        char *data = m_reader.GetDataReadFreeWhenDone(length);
        if (!data)
            return "<null>";
        std::string s(data);
        EngFree(data, 1, "EngInternetThreadTest");
        return s;
    }

    // Declared before the reader and so destroyed after it: the reader's destructor waits for its
    // worker while the stub still exists.
    HttpStub m_stub;
    EngInternetThread m_reader{"Scores", 0};
};
} // namespace

TEST_F(EngInternetThreadTest, CompleteReadsAndTheBufferLimit)
{
    struct Case
    {
        size_t body_size;
        unsigned max_size;
        int timeout;
        _EngInternetThreadReadResult status;
    };
    // The size includes the closing zero: of 16 bytes, 15 are for the reply, so a body of 15 is
    // complete and one of 16 is truncated.
    const Case cases[] = {
        {40, 8192, 15, ENG_INTERNET_THREAD_READ_DONE},
        {0, 8192, 15, ENG_INTERNET_THREAD_READ_DONE},
        {40, 8192, 0, ENG_INTERNET_THREAD_READ_DONE}, // 0 is the default time-out, not none
        {6000, 8192, 15, ENG_INTERNET_THREAD_READ_DONE},
        {15, 16, 15, ENG_INTERNET_THREAD_READ_DONE}, // fills the buffer exactly
        {16, 16, 15, ENG_INTERNET_THREAD_READ_TRUNCATED},
        {20000, 8192, 15, ENG_INTERNET_THREAD_READ_TRUNCATED},
    };
    for (const Case &c : cases)
    {
        std::string body;
        // The letters repeat every 23 bytes, which does not divide a power of two, so a block of
        // such a size lost or repeated within the body changes the text.
        for (size_t i = 0; i < c.body_size; i++)
            body += static_cast<char>('A' + i % 23);
        m_stub.Route("/list", {200, body});
        ASSERT_TRUE(m_reader.StartReading(m_stub.Url("/list?set=3").c_str(), c.max_size, c.timeout));
        EXPECT_EQ(c.status, WaitForResult()) << c.body_size << " into " << c.max_size;
        int length = -1;
        // Cleared after the read has ended, so the line looked for below was logged by the take
        // and not by the worker.
        DebugClearLogs(0);
        std::string data = TakeData(&length);
        if (c.status == ENG_INTERNET_THREAD_READ_DONE)
        {
            EXPECT_EQ(body, data);
            EXPECT_EQ(static_cast<int>(body.size()), length);
        }
        else
        {
            EXPECT_EQ("<null>", data) << "a truncated reply is not handed out as complete";
            EXPECT_EQ(0, length);
            EXPECT_TRUE(LogHas("Reading did not complete ok"));
        }
    }
    EXPECT_TRUE(WaitForThreadEnd());
}

// The worker is gone before the status is first asked for, so both the status and the data must
// outlive it.
TEST_F(EngInternetThreadTest, ResultWaitsForAnOwnerThatLooksLate)
{
    m_stub.Route("/late", {200, "Scores line 1\nScores line 2\n"});
    ASSERT_TRUE(m_reader.StartReading(m_stub.Url("/late").c_str(), 8192, 15));
    ASSERT_TRUE(WaitForThreadEnd()) << "the worker ends on its own after the read";
    EXPECT_EQ(ENG_INTERNET_THREAD_READ_DONE, m_reader.GetReadingStatus(0));
    int length = 0;
    EXPECT_EQ("Scores line 1\nScores line 2\n", TakeData(&length));
    // Two lines of 14 bytes each, line ends included.
    EXPECT_EQ(28, length);
}

TEST_F(EngInternetThreadTest, FailuresGiveTheirStatusAndNoData)
{
    HttpStubReply silent;
    // Both silences outlast the time-out of 1 given below: one before the headers, one between
    // headers and body. Either must end as TIMEOUT.
    silent.silence_before_headers = 4.0;
    m_stub.Route("/silent", silent);
    HttpStubReply stalled;
    stalled.body = "too late";
    stalled.silence_after_headers = 4.0;
    m_stub.Route("/stalled", stalled);
    HttpStubReply cut;
    cut.body = std::string(3000, 'x');
    // The connection closes after 700 of 3000 bytes, which is an ERROR and not a TIMEOUT, and the
    // 700 bytes are not handed out.
    cut.close_after_body_bytes = 700;
    m_stub.Route("/cut", cut);
    std::string refused = "http://127.0.0.1:" + std::to_string(HttpStub::RefusedPort()) + "/list";

    struct Case
    {
        std::string url;
        _EngInternetThreadReadResult status;
    };
    const Case cases[] = {
        {m_stub.Url("/silent"), ENG_INTERNET_THREAD_READ_TIMEOUT},
        {m_stub.Url("/stalled"), ENG_INTERNET_THREAD_READ_TIMEOUT},
        {m_stub.Url("/cut"), ENG_INTERNET_THREAD_READ_ERROR},
        {refused, ENG_INTERNET_THREAD_READ_ERROR},
    };
    for (const Case &c : cases)
    {
        ASSERT_TRUE(m_reader.StartReading(c.url.c_str(), 8192, 1));
        EXPECT_EQ(c.status, WaitForResult()) << c.url;
        ASSERT_TRUE(WaitForThreadEnd()) << c.url;
        EXPECT_EQ(c.status, m_reader.GetReadingStatus(0)) << "kept after the worker ended: " << c.url;
        int length = -1;
        EXPECT_EQ("<null>", TakeData(&length)) << c.url;
        EXPECT_EQ(0, length);
    }
}

TEST_F(EngInternetThreadTest, CancelDuringARead)
{
    HttpStubReply stalled;
    stalled.body = "never";
    // The body comes after three seconds and the time-out is two, so the read is still under way
    // when its data is asked for too early.
    stalled.silence_after_headers = 3.0;
    m_stub.Route("/stalled", stalled);
    ASSERT_TRUE(m_reader.StartReading(m_stub.Url("/stalled").c_str(), 8192, 2));
    EXPECT_EQ(ENG_INTERNET_THREAD_READ_READING, m_reader.GetReadingStatus(0));
    DebugClearLogs(0);
    int length = -1;
    EXPECT_EQ("<null>", TakeData(&length));
    EXPECT_EQ(0, length);
    EXPECT_TRUE(LogHas("Reading has not finished"));

    EXPECT_TRUE(m_reader.CancelReading());
    EXPECT_EQ(ENG_INTERNET_THREAD_READ_CANCELLED, m_reader.GetReadingStatus(0));
    EXPECT_TRUE(WaitForThreadEnd()) << "a cancelled worker ends by itself";
    // Asked again after the worker's end, because its own outcome must not replace the cancelled
    // status.
    EXPECT_EQ(ENG_INTERNET_THREAD_READ_CANCELLED, m_reader.GetReadingStatus(0));
}

TEST_F(EngInternetThreadTest, BadParametersStartNothing)
{
    struct Case
    {
        const char *url;
        unsigned size;
    };
    // The last case has a usable address, so only its size of 0 can be the reason for the refusal.
    const Case cases[] = {{"", 8192}, {nullptr, 8192}, {"http://127.0.0.1:1/", 0}};
    for (const Case &c : cases)
    {
        DebugClearLogs(0);
        EXPECT_FALSE(m_reader.StartReading(c.url, c.size, 15));
        EXPECT_TRUE(LogHas("Parameters Error"));
        EXPECT_FALSE(m_reader.IsThreadRunning());
        // Without a worker the status is ERROR, not READING, so an owner that polls after a
        // refused start does not wait for ever.
        EXPECT_EQ(ENG_INTERNET_THREAD_READ_ERROR, m_reader.GetReadingStatus(0));
        EXPECT_TRUE(LogHas("No thread."));
    }
    EXPECT_TRUE(m_reader.CancelReading()) << "nothing to cancel";
}

TEST_F(EngInternetThreadTest, NewReadReplacesOneStillRunning)
{
    HttpStubReply stalled;
    stalled.silence_before_headers = 3.0;
    m_stub.Route("/stalled", stalled);
    m_stub.Route("/fresh", {200, "fresh"});
    ASSERT_TRUE(m_reader.StartReading(m_stub.Url("/stalled").c_str(), 8192, 1));
    // Started without cancelling or waiting for the first read. The status and data below must be
    // the second one's, not the first one's time-out.
    ASSERT_TRUE(m_reader.StartReading(m_stub.Url("/fresh").c_str(), 8192, 5));
    EXPECT_EQ(ENG_INTERNET_THREAD_READ_DONE, WaitForResult());
    int length = 0;
    EXPECT_EQ("fresh", TakeData(&length));
}

TEST(EngInternetThreadLifetime, DestroyedWhileReading)
{
    HttpStub stub;
    HttpStubReply stalled;
    stalled.silence_after_headers = 3.0;
    stub.Route("/stalled", stalled);
    // Waits up to five seconds until the stub has seen n requests, so that a reader is destroyed
    // in the middle of a read and not before its worker has connected. The stub counts over both
    // readers, hence 1 first and 2 later.
    auto wait_for_requests = [&stub](size_t n)
    {
        for (int i = 0; i < 500 && stub.Requests().size() < n; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return stub.Requests().size() >= n;
    };
    {
        EngInternetThread reader("Test", 0);
        ASSERT_TRUE(reader.StartReading(stub.Url("/stalled").c_str(), 8192, 1));
        ASSERT_TRUE(wait_for_requests(1));
        EXPECT_TRUE(reader.IsThreadRunning());
        // The destructor waits for the worker, whose read gives up after its time-out.
    }
    EngInternetThread reader("Test", 0);
    ASSERT_TRUE(reader.StartReading(stub.Url("/stalled").c_str(), 8192, 1));
    ASSERT_TRUE(wait_for_requests(2));
    // The worker must have ended by the time this returns, as the next line checks without
    // waiting. The destructor still runs afterwards, on a reader already destroyed.
    reader.Destroy();
    EXPECT_FALSE(reader.IsThreadRunning());
    EXPECT_EQ(ENG_INTERNET_THREAD_READ_ERROR, reader.GetReadingStatus(0)) << "no worker after Destroy";
}
