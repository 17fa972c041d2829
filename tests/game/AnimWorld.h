#pragma once
// The world of the card-animation tests: the shared fake game (tests/support/FakeGame.h) with
// the real card set, the real rules engine and the real Anim on top of it.

#include <memory>

#include "game/Anim.h"
#include "rules/GenClass.h"
#include "tests/support/FakeGame.h"

class AnimWorld : public FakeGame
{
public:
    AnimWorld();
    ~AnimWorld() override;
    // The engine with the given game current and dealt from a fixed seed; with land the deal
    // animation is ticked to its end, else it is left in its first frame.
    GenClass *MakeDealtGame(const char *code, int seed, bool land = true);
    // Ticks until no animation runs (at most limit ticks); the number of ticks.
    int TickUntilDone(int limit = 100000);

    std::unique_ptr<Anim> anim;
};
