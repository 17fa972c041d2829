#pragma once
// The ids every layer names the application's states and screens by: the game state byte (what
// the player is doing) and the screen ids of the screen registry. The game's own screens have
// numeric ids (1 to 35); the player, module and deck screens have four-character ids (the
// big-endian reading of the four letters), in the same id space. 0 is no screen.
//
// These numbers are the only place they are written: everything else names them from here.

#include "engine/core/EngTypes.h"

// The game state byte.
enum : EngUInt8
{
    GAME_STATE_CHOOSING_PLAYER = 1,
    GAME_STATE_MAIN_MENU = 2,
    GAME_STATE_PLAYING = 3,
    GAME_STATE_DECK_CHOOSER = 4,
    GAME_STATE_DECK_DESIGNER = 5,
    GAME_STATE_CONSTRUCTED = 255,
};

// The screen ids.
enum : unsigned
{
    KIV_SCREEN_NONE = 0,
    KIV_SCREEN_MAIN = 1,
    KIV_SCREEN_ABOUT = 2,
    KIV_SCREEN_GAME = 3,
    KIV_SCREEN_SCORES = 4,
    KIV_SCREEN_STATS = 5,
    KIV_SCREEN_OPTIONS = 6,
    KIV_SCREEN_PAUSE = 7,
    KIV_SCREEN_HELP = 8,
    KIV_SCREEN_GENERAL = 9,
    KIV_SCREEN_DISPLAY = 10,
    KIV_SCREEN_STARTUP = 11,
    KIV_SCREEN_KEYS = 12,
    KIV_SCREEN_POPUP = 13,
    KIV_SCREEN_FRIENDS = 14,
    KIV_SCREEN_FRIENDS_LIST = 15,
    KIV_SCREEN_GAME_OVER = 16,
    KIV_SCREEN_IN_GAME = 17,
    KIV_SCREEN_VIDEOS = 19,
    KIV_SCREEN_PLAYER = 20,
    KIV_SCREEN_STATBAR = 25,
    KIV_SCREEN_LAYOUTS = 26,
    KIV_SCREEN_GAME_ADS = 30,
    KIV_SCREEN_RECOMMEND = 31,
    KIV_SCREEN_DESIGNER = 32,
    KIV_SCREEN_SOUNDS = 33,

    KIV_SCREEN_USER_SELECT = 'uSEL',
    KIV_SCREEN_USERS = 'uUSR',
    KIV_SCREEN_USER_LOAD = 'uLOD',
    KIV_SCREEN_USER_NEW = 'uNEW',
    KIV_SCREEN_COUNTRY = 'mCTY',
    KIV_SCREEN_CAMERAS = 'mCAM',
    KIV_SCREEN_SETS_EDIT = 'mSED',
    KIV_SCREEN_SYSTEM = 'mSYS',
    KIV_SCREEN_LIGHTS = 'mLIG',
    KIV_SCREEN_SETS = 'mSET',
    KIV_SCREEN_LOG = 'mLOG',
    KIV_SCREEN_FEATURES = 'mFET',
    KIV_SCREEN_DECKS = 'cDEK',
    KIV_SCREEN_DECK_GEN = 'cDGN',
    KIV_SCREEN_PRINT = 'cPRT',
    KIV_SCREEN_PUBLISH = 'cPUB',
};

// The screen registry's table holds the numeric ids below this.
#define KIV_SCREENS_TABLE_SIZE 36
