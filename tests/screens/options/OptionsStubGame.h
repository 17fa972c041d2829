#pragma once
// The game as the option pages' tests see it: the shared fake game, answering every service as a
// game with nothing loaded does; the tests of this folder derive their games from it and override
// what their screens use.
#include "tests/support/FakeHosts.h"

class OptionsStubGame : public FakeScreenHosts
{
};
