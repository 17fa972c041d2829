#pragma once
// _UserSingleGameOptions: the options a player keeps for one game. Declared with the field the
// rules engine reads and writes; the players' files define the rest of the record.

#include "engine/core/EngTypes.h"

struct _UserSingleGameOptions
{
    EngUInt8 autoplayLevel; // 0 off, 1 tableaus and fans, 2 every source, 3 every source without limit
};
