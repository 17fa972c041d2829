#pragma once
// _UserInfo: the current player's record (the ".usr" file, 10804 bytes). Declared with the
// fields the rules engine reads; the player code owns the rest of the record.

#include "engine/core/EngTypes.h"

struct _UserInfo
{
    float version;
    EngInt32 playerId;
    char name[34]; // NUL-terminated, at most 31 characters
    EngUInt8 rest[10804 - 42];
};
static_assert(sizeof(_UserInfo) == 10804);
