#pragma once
// The score entry shared by the local tables, the world lists and the submission, and the
// small enumerations around it.

#include <cstddef>

#include "engine/core/EngMiscDate.h"
#include "engine/core/EngTypes.h"

// One score entry, 88 bytes. The world-list cache stores these bytes as they are, so the
// layout is a file format (little-endian on every platform we build for).
struct _ScoresScore
{
    EngInt32 score;        // above 0 in a valid entry
    EngInt32 time;         // tenths of a second
    EngUInt32 deal_number; // the deal's shuffle seed
    EngUInt32 extra_value; // 0 in local entries
    _EngMiscDate date;     // year, month, day, then two zero bytes
    EngUInt16 user_id;
    char name[32];         // at most 31 characters
    char country_code[3];  // at most 2 characters
    char social_name[20];  // always empty here
    char platform;         // world entries: 'W' this platform, '?' unknown; 0 in local entries
    EngInt8 won;           // 1 won, 0 lost or abandoned; 255 (-1) in world entries
    EngInt8 chosen_deal;   // 1 when the player chose the deal by its number
    EngInt8 mark;          // 1 on the entry equal to the last added score
    EngInt8 speed_code;    // the game speed option plus 1
    EngUInt8 padding[2];
};
static_assert(sizeof(_EngMiscDate) == 8);
static_assert(sizeof(_ScoresScore) == 88);
static_assert(offsetof(_ScoresScore, date) == 16);
static_assert(offsetof(_ScoresScore, user_id) == 24);
static_assert(offsetof(_ScoresScore, name) == 26);
static_assert(offsetof(_ScoresScore, country_code) == 58);
static_assert(offsetof(_ScoresScore, social_name) == 61);
static_assert(offsetof(_ScoresScore, platform) == 81);
static_assert(offsetof(_ScoresScore, won) == 82);
static_assert(offsetof(_ScoresScore, speed_code) == 85);

enum _ScoresRange
{
    SCORES_RANGE_ALL = 0,   // 'A'
    SCORES_RANGE_YEAR = 1,  // 'Y'
    SCORES_RANGE_MONTH = 2, // 'M'
    SCORES_RANGE_WEEK = 3,  // 'W'
};

enum _ScoresProgram
{
    SCORES_PROGRAM_GAME = 2,
    SCORES_PROGRAM_TEST = 99, // its lists are never cached
};

enum _ScoresSubmitResult
{
    SCORES_SUBMIT_OK = 4,
    SCORES_SUBMIT_BETTER_EXISTS = 6,
    SCORES_SUBMIT_OLD_VERSION = 7,
    SCORES_SUBMIT_ERROR = -1,
    SCORES_SUBMIT_NO_INTERNET = -2,
    SCORES_SUBMIT_NO_ANSWER = -3,
};

#define SCORES_GAME_VERSION 600
#define SCORES_MAX_ENTRIES 100
#define SCORES_REFRESH_MINUTES 60

// The settings (Security.ini) that name the high-score service and its submission key.
#define SCORES_SETTING_ADDRESS "ScoresAddress"
#define SCORES_SETTING_KEY "ScoresKey"
