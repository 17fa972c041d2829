#pragma once
// The world the rules tests run the engine in: the shared fake game (tests/support/FakeGame.h)
// with card-move animations that land every move at once. Tests create it, then the engine on
// top of it.

#include "tests/support/FakeGame.h"
#include "tests/support/InstantAnim.h"

#include "rules/GenClass.h"

class RulesWorld : public FakeGame
{
public:
    RulesWorld();
    ~RulesWorld() override;
    // Lands the pending card move (if any) and runs its finish callback, as the animation's end
    // would; true when there was one.
    bool FinishAnimation() { return instantAnim.FinishAnimation(); }
    // Runs animations to their ends (at most limit moves).
    void FinishAllAnimations(int limit = 1000) { instantAnim.FinishAllAnimations(limit); }

    InstantAnim instantAnim{this};
};

// Loads the project's English texts; false when they cannot be read.
bool RulesLoadProjectTexts();
void RulesFreeTexts();
// Points the engine at the project's layout source.
void RulesUseProjectLayouts();
