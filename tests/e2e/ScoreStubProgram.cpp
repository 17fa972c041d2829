// e2e_score_stub: the high-score service stand-in on the loopback interface for the whole-program
// tests. It serves a world list of three known entries and accepts submissions, prints its base
// address as its first line, logs each request it answered to standard output and ends when its
// standard input closes. Given "message <text>", it answers the list request with that service
// message.

#include <string>

#include "tests/e2e/LoopbackStub.h"
#include "tests/fixtures/scorestub/ScoreServiceStub.h"

int main(int argc, char **argv)
{
    ScoreServiceStub stub;
    ScoreStubEntry a, b, c;
    a.score = 4321, a.name = "World Leader", a.country = "FR", a.deal = 77;
    b.score = 3210, b.name = "Second Best", b.country = "DE", b.deal = 78;
    c.score = 2109, c.name = "Third Place", c.country = "JP", c.deal = 79;
    stub.SetEntries({a, b, c});
    // "message <text>": the list request is answered with that service message instead.
    if (argc == 3 && std::string(argv[1]) == "message")
        stub.SetList(ScoreStubList::Message, argv[2]);
    // It serves for the whole run of the test that started it (an hour at most).
    stub.SetLifetime(3600);
    return LoopbackStubRun(stub, [](const HttpStubRequest &r) { return r.method + " " + r.target; });
}
