#pragma once
// The rules engine as the benchmarks run it: the rules tests' world (the shared fake game) with
// the program's own card-move animations. A move's flight is ended at once, landing its cards
// and running its finish callbacks as the flight's end would, so the times are those of the
// rules engine and of setting up the animations, not of frames going by.

#include <memory>

#include "game/Anim.h"
#include "tests/rules/RulesTestDoubles.cpp"

class BenchRulesWorld : public RulesWorld
{
public:
    ~BenchRulesWorld() override { SetAnim(&instantAnim); }

    // The engine for the game code with the program's animations attached to it.
    GenClass *MakeEngine(const char *code)
    {
        SetAnim(&instantAnim);
        GenClass *g = RulesWorld::MakeEngine(code);
        anim = std::make_unique<Anim>(this);
        anim->Reset();
        SetAnim(anim.get());
        return g;
    }
    // Ends the running flight (if any); true when there was one.
    bool FinishAnimation()
    {
        if (!anim || !anim->IsOn())
            return false;
        anim->EndAnimation(0);
        return true;
    }
    // Ends flights until none runs (at most limit of them).
    void FinishAllAnimations(int limit = 1000)
    {
        for (int i = 0; i < limit && FinishAnimation(); i++)
        {
        }
    }

    std::unique_ptr<Anim> anim;
};
