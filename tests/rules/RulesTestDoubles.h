#pragma once
// Stand-ins for the components around the rules engine: the game object, the card-animation
// bridge (which lands every move at once on the next tick), the card set-up glue and the
// screens. One RulesWorld holds them; tests create it, then the engine on top of it.

#include <memory>
#include <vector>

#include "cards/Cards.h"
#include "rules/GenClass.h"
#include "screens/players/UserOptions.h"
#include "screens/players/UserSingleGameOptions.h"

// What the stand-ins saw, for the tests to check.
struct RulesDoublesLog
{
    int statsWins = 0;
    int endGameMusic = 0;
    int gameOverScreens = 0;
    int popups = 0;
    int returnsToMenu = 0;
    char playingBack = 0;
    int deckSpaceKind = -1;
    int baseRankShown = -1;
    int gameState = 3;           // the game application's state (3 playing)
    unsigned screenShown = 0;    // the screen id the screens report
};

class RulesWorld
{
public:
    RulesWorld();
    ~RulesWorld();
    // The engine with the sorted games list and the given game current (by code), not yet
    // started.
    GenClass *MakeEngine(const char *code = "KLON");
    // Lands the pending card move (if any) and runs its finish callback, as the animation's end
    // would; true when there was one.
    bool FinishAnimation();
    // Runs animations to their ends (at most limit moves).
    void FinishAllAnimations(int limit = 1000);

    std::unique_ptr<Cards> cards;
    std::unique_ptr<GenClass> gen;
    _UserOptions options;
    _UserSingleGameOptions gameOptions = {}; // the current game's options (autoplay level)
    RulesDoublesLog log;
};

// The world the stand-ins report to; set while a RulesWorld exists.
extern RulesWorld *rules_world;

// Loads the project's English texts; false when they cannot be read.
bool RulesLoadProjectTexts();
void RulesFreeTexts();
// Points the engine at the project's layout source.
void RulesUseProjectLayouts();
