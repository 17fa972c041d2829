// e2e_score_stub: the high-score service stand-in on the loopback interface for the whole-program
// tests. It serves a world list of three known entries and accepts submissions, prints its base
// address as its first line, logs each request it answered to standard output and ends when its
// standard input closes.

#include <cstdio>
#include <string>
#include <sys/select.h>
#include <unistd.h>

#include "tests/fixtures/scorestub/ScoreServiceStub.h"

int main()
{
    ScoreServiceStub stub;
    ScoreStubEntry a, b, c;
    a.score = 4321, a.name = "World Leader", a.country = "FR", a.deal = 77;
    b.score = 3210, b.name = "Second Best", b.country = "DE", b.deal = 78;
    c.score = 2109, c.name = "Third Place", c.country = "JP", c.deal = 79;
    stub.SetEntries({a, b, c});
    // It serves for the whole run of the test that started it (an hour at most).
    stub.SetLifetime(3600);
    std::printf("%s\n", stub.BaseAddress().c_str());
    std::fflush(stdout);
    size_t reported = 0;
    char byte;
    // The caller keeps standard input open while the stub is wanted; a poll of one second notes the
    // requests answered so far.
    for (;;)
    {
        fd_set in;
        FD_ZERO(&in);
        FD_SET(0, &in);
        timeval wait = {0, 200000};
        const int ready = select(1, &in, nullptr, nullptr, &wait);
        const std::vector<HttpStubRequest> requests = stub.Requests();
        for (; reported < requests.size(); reported++)
            std::printf("request %s %s\n", requests[reported].method.c_str(), requests[reported].target.c_str());
        std::fflush(stdout);
        if (ready > 0 && read(0, &byte, 1) <= 0)
            break;
    }
    return 0;
}
