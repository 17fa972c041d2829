#pragma once
// Stand-ins for the components around the card animations: the game object and its parts,
// the screens and the card set-up glue. One AnimWorld holds the real card set, the real rules
// engine and the real Anim; the stand-ins log what they are asked to do.

#include <memory>
#include <string>
#include <vector>

#include "cards/Cards.h"
#include "game/Anim.h"
#include "rules/GenClass.h"
#include "screens/players/UserInfo.h"
#include "screens/players/UserOptions.h"

struct AnimDoublesLog
{
    std::vector<int> sounds;           // Sound::Play
    std::vector<int> foundationSounds; // Sound::PlayFoundationSound (rank)
    int effects = 0;                   // Effects::DoFoundation
    std::vector<std::string> steps;    // callbacks and after-animation steps, in order
    std::vector<int> views;            // Cameras::SetView
    int scores = 0;
};

class AnimWorld
{
public:
    AnimWorld();
    ~AnimWorld();
    // The engine with the given game current and dealt from a fixed seed; with land the deal
    // animation is ticked to its end, else it is left in its first frame.
    GenClass *MakeDealtGame(const char *code, int seed, bool land = true);
    // Ticks until no animation runs (at most limit ticks); the number of ticks.
    int TickUntilDone(int limit = 100000);

    std::unique_ptr<Cards> cards;
    std::unique_ptr<GenClass> gen;
    std::unique_ptr<Anim> anim;
    _UserOptions options;
    _UserInfo userInfo; // the current player; its name names the saved files
    AnimDoublesLog log;
};

extern AnimWorld *anim_world;
