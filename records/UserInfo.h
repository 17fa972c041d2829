#pragma once
// _UserInfo: the current player's record, stored whole (encrypted) as the player's ".usr" file,
// and the kinds of per-player file. Offsets are fixed: the record is written and read as one
// block of 10804 bytes, little-endian.

#include <cstddef>

#include "engine/core/EngTypes.h"
#include "records/UserOptions.h"

#define USER_INFO_VERSION 4.3f
#define USER_NAME_FIELD_SIZE 34    // the name field; names have at most 31 characters
#define USER_COUNTRY_FIELD_SIZE 64 // the country's English name, at most 63 characters
#define USER_END_MODE_NONE 255
#define USER_FILE_NAME_BUFFER_SIZE 544 // what a per-player file path needs

struct _UserInfo
{
    float version;     // USER_INFO_VERSION
    EngInt32 playerId; // 1..30000, sent with scores and decks
    char name[USER_NAME_FIELD_SIZE];
    char country[USER_COUNTRY_FIELD_SIZE]; // English name of the player's country
    EngUInt8 padding106[2];
    _UserOptions options;
    EngUInt8 endStateMode; // the game's mode byte at the last save, USER_END_MODE_NONE for none
    EngUInt8 padding10797[3];
    EngInt32 endStateScreen; // the screen shown at the last save, -1 for none
};
static_assert(sizeof(_UserInfo) == 10804);
static_assert(offsetof(_UserInfo, playerId) == 4);
static_assert(offsetof(_UserInfo, name) == 8);
static_assert(offsetof(_UserInfo, country) == 42);
static_assert(offsetof(_UserInfo, options) == 108);
static_assert(offsetof(_UserInfo, endStateMode) == 10796);
static_assert(offsetof(_UserInfo, endStateScreen) == 10800);

// The files kept per player in the preference folder's "Users" folder, each named
// <player name><extension>.
enum _UserFileType
{
    USER_FILE_USR = 0, // the player's record (this record)
    USER_FILE_OPT = 1, // per-game options
    USER_FILE_FAV = 2, // favourites
    USER_FILE_FBL = 3, // no writer; deleted with the player
    USER_FILE_STA = 4, // statistics
    USER_FILE_STB = 5, // statistics, temporary
    USER_FILE_OCM = 6, // no writer; deleted with the player
    USER_FILE_ACC = 7, // no writer; deleted with the player
    USER_FILE_CHA = 8, // no writer; deleted with the player
    USER_FILE_CHS = 9, // no writer; deleted with the player
    USER_NUM_FILE_TYPES = 10
};
