// e2e_deck_stub: the deck-service stand-in on the loopback interface for the whole-program tests.
// It prints its base address as its first line, logs each request it answered (method, target and
// body size) to standard output and ends when its standard input closes.

#include <cstdio>
#include <string>
#include <sys/select.h>
#include <unistd.h>

#include "tests/fixtures/deckstub/DeckServiceStub.h"

int main()
{
    DeckServiceStub stub;
    std::printf("%s\n", stub.BaseAddress().c_str());
    std::fflush(stdout);
    size_t reported = 0;
    char byte;
    for (;;)
    {
        fd_set in;
        FD_ZERO(&in);
        FD_SET(0, &in);
        timeval wait = {0, 200000};
        const int ready = select(1, &in, nullptr, nullptr, &wait);
        const std::vector<DeckStubRequest> requests = stub.Requests();
        for (; reported < requests.size(); reported++)
            std::printf("request %s %s %zu\n", requests[reported].method.c_str(), requests[reported].target.c_str(),
                        requests[reported].body.size());
        std::fflush(stdout);
        if (ready > 0 && read(0, &byte, 1) <= 0)
            break;
    }
    return 0;
}
