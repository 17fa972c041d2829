#pragma once
// _ResolutionSettings: the 392-byte display and start-up settings record of the game, stored as
// "Resolution.dat" (game/ResolutionSettings.h reads, applies and writes it).

#include "engine/core/EngTypes.h"

#include <cstddef>

struct _ResolutionSettings
{
    EngInt32 format;  // 6000
    EngInt32 version; // program version x 1000 of the writer
    EngInt32 check_year;
    EngUInt8 check_month;
    EngUInt8 check_day;
    EngUInt8 padding14[2];
    EngUInt8 show_startup_dialog;
    EngUInt8 windowed;
    EngInt16 window_width;
    EngInt16 window_height;
    EngInt16 window_bits;
    EngInt16 window_x;
    EngInt16 window_y;
    EngInt16 fullscreen_width;
    EngInt16 fullscreen_height;
    EngInt16 fullscreen_bits;
    EngInt16 fullscreen_refresh;
    EngInt16 window_multisample_type;
    EngInt16 window_multisample_quality;
    EngInt16 fullscreen_multisample_type;
    EngInt16 fullscreen_multisample_quality;
    EngUInt8 unused44[4];
    EngUInt8 board_texture_quality; // index of the "Board Textures" choice
    EngUInt8 card_texture_quality;  // index of the "Card Textures" choice
    char language[64];
    EngUInt8 language_chosen;
    EngUInt8 unused115;
    EngInt16 sync_method;
    EngUInt8 cursor_type;
    EngUInt8 unused119[2];
    EngUInt8 sound;
    char unused122[81];
    char unused203[81];
    EngUInt8 internet_test;
    EngUInt8 unused285[3];
    char last_player[36];
    EngUInt8 unused324[3];
    EngUInt8 touch_display;
    EngUInt8 unused328[64];
};
static_assert(sizeof(_ResolutionSettings) == 392);
static_assert(offsetof(_ResolutionSettings, board_texture_quality) == 48);
static_assert(offsetof(_ResolutionSettings, card_texture_quality) == 49);
static_assert(offsetof(_ResolutionSettings, language) == 50);
static_assert(offsetof(_ResolutionSettings, sync_method) == 116);
static_assert(offsetof(_ResolutionSettings, sound) == 121);
static_assert(offsetof(_ResolutionSettings, internet_test) == 284);
static_assert(offsetof(_ResolutionSettings, last_player) == 288);
static_assert(offsetof(_ResolutionSettings, touch_display) == 327);
