#pragma once
// _UserSingleGameOptions: what a player keeps for one game, and the table of 500 of them that is
// stored whole (encrypted) as the player's ".opt" file. Offsets are fixed, little-endian.

#include <cstddef>

#include "engine/core/EngTypes.h"

#define USER_GAME_OPTIONS_VERSION 6.62f
#define USER_MAX_GAME_OPTIONS 500
#define USER_GAME_CODE_SIZE 5

struct _UserSingleGameOptions
{
    char code[USER_GAME_CODE_SIZE]; // the game's four-letter code (the key)
    EngUInt8 unused5[3];
    EngUInt8 autoplayLevel; // 0 off, 1 tableaus and fans, 2 every source, 3 every source without limit
    EngUInt8 cleared9;      // cleared when the entry is made
    EngUInt8 padding10[2];
    EngInt32 timesPlayed;      // games counted by the statistics; 0 = never played
    EngInt32 submissionResult; // what the last online score submission returned
    EngUInt8 unused20[8];
    EngInt32 score;       // score of the game in play
    EngInt32 elapsedTime; // time of the game in play, in the game clock's units
    EngUInt8 unused36[16];
};
static_assert(sizeof(_UserSingleGameOptions) == 52);
static_assert(offsetof(_UserSingleGameOptions, autoplayLevel) == 8);
static_assert(offsetof(_UserSingleGameOptions, cleared9) == 9);
static_assert(offsetof(_UserSingleGameOptions, timesPlayed) == 12);
static_assert(offsetof(_UserSingleGameOptions, submissionResult) == 16);
static_assert(offsetof(_UserSingleGameOptions, score) == 28);
static_assert(offsetof(_UserSingleGameOptions, elapsedTime) == 32);

// The table of every game's entry (26008 bytes): only the first numInUse entries mean anything;
// they are unordered and their codes unique.
struct _UserAllGameOptions
{
    float version; // USER_GAME_OPTIONS_VERSION
    EngInt16 numInUse;
    EngUInt8 padding6[2];
    _UserSingleGameOptions entries[USER_MAX_GAME_OPTIONS];
};
static_assert(sizeof(_UserAllGameOptions) == 26008);
static_assert(offsetof(_UserAllGameOptions, numInUse) == 4);
static_assert(offsetof(_UserAllGameOptions, entries) == 8);
