// The world of the card-animation tests (see AnimWorld.h).

#include "tests/game/AnimWorld.h"

#include "engine/core/EngMain.h"

// Runs the real Anim on top of the shared fake game, moving the engine's clock by hand before each
// tick. MakeDealtGame builds the engine, then the Anim, deals, and empties the log last.
// SetAnim(nullptr) comes before each Anim is destroyed, so the base is not left with a stale
// pointer.
AnimWorld::AnimWorld()
{
    options.cardSpeed = 7;
    eng_main_frame_period = 1.0f / 60;
}

AnimWorld::~AnimWorld()
{
    SetAnim(nullptr);
    anim.reset();
}

GenClass *AnimWorld::MakeDealtGame(const char *code, int seed, bool land)
{
    SetAnim(nullptr);
    anim.reset();
    MakeEngine(code);
    anim = std::make_unique<Anim>(this);
    SetAnim(anim.get());
    anim->Reset();
    gen->StartNewGameWithSeed(seed, 1);
    if (land)
        TickUntilDone();
    log = FakeGameLog();
    return gen.get();
}

int AnimWorld::TickUntilDone(int limit)
{
    int ticks = 0;
    while (anim && anim->IsOn() && ticks < limit)
    {
        // Advanced before Tick, so each tick sees a new time.
        eng_main_current_time += eng_main_frame_period;
        anim->Tick();
        ticks++;
    }
    return ticks;
}
