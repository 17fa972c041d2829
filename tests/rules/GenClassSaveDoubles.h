#pragma once
// Stand-ins for the components the undo list and the saved games reach beyond those of
// RulesTestDoubles.h: the player's record, the score and the game panel's preview.

#include "screens/players/UserInfo.h"

struct GenSaveDoublesLog
{
    int snapshots = 0;
    int scores = 0;
};

// The current player's record; its name names the saved files.
extern _UserInfo gen_save_test_user;
extern GenSaveDoublesLog gen_save_log;
