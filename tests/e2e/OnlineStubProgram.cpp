// e2e_online_stub: the version, advert-link and recommend service stand-ins on the loopback
// interface for the whole-program tests. It prints its base address as its first line, logs each
// request it answered to standard output and ends when its standard input closes.

#include <string>

#include "tests/e2e/LoopbackStub.h"
#include "tests/fixtures/onlinestub/OnlineServiceStub.h"

int main()
{
    OnlineServiceStub stub;
    // Each request is recorded as its method and target.
    return LoopbackStubRun(stub, [](const std::string &r) { return r; });
}
