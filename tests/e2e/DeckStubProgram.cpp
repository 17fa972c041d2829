// e2e_deck_stub: the deck-service stand-in on the loopback interface for the whole-program tests.
// It prints its base address as its first line, logs each request it answered (method, target and
// body size) to standard output and ends when its standard input closes.

#include <string>

#include "tests/e2e/LoopbackStub.h"
#include "tests/fixtures/deckstub/DeckServiceStub.h"

int main()
{
    DeckServiceStub stub;
    return LoopbackStubRun(stub, [](const DeckStubRequest &r)
                           { return r.method + " " + r.target + " " + std::to_string(r.body.size()); });
}
