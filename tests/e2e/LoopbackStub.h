#pragma once
// The run of a loopback service stand-in program for the whole-program tests: the stand-in serves
// on its own thread; the program prints the stand-in's base address as its first line, then,
// every 0.2 seconds, a line "request <what>" for each request answered since, and ends when its standard input
// closes (the caller keeps it open while the stand-in is wanted).

#include <cstdio>
#include <string>
#include <sys/select.h>
#include <unistd.h>
#include <vector>

// stub: a stand-in with BaseAddress() and Requests() (every request answered so far, in order);
// describe: the <what> of one request, as a std::string.
template <typename Stub, typename Describe> int LoopbackStubRun(Stub &stub, Describe describe)
{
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
        const auto requests = stub.Requests();
        for (; reported < requests.size(); reported++)
            std::printf("request %s\n", describe(requests[reported]).c_str());
        std::fflush(stdout);
        if (ready > 0 && read(0, &byte, 1) <= 0)
            break;
    }
    return 0;
}
