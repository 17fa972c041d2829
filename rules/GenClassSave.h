#pragma once
// The compact state of a game and the saved-game files. The compact state is one contiguous
// block (little-endian):
//   0       version (float 6.5)
//   4       group count (int32): reserves stored + fans + tableaus + cells + foundations
//   8       inited, 9 gameOver (bytes)
//   10      _GenVars (128 bytes)
//   138     deck, 22102 waste (compact groups of 21964 bytes)
//   44066   deal (_DealCompact), 66662 selection (_SelectionCompact)
//   89122   the piles: reserves stored, foundations, tableaus, fans, cells
// A saved-game file is the version (float 6.5) and the block size (int32) in clear, then the
// block as one encrypted record (16-byte vector and the cipher text). The operations are
// members of GenClass (GenClassSave.cpp).

#include "cards/CardGroup.h"
#include "rules/GenTypes.h"

#define GEN_SAVE_VERSION 6.5f
#define GEN_COMPACT_HEADER_SIZE 89122u
#define GEN_COMPACT_GROUP_SIZE 21964u
// Every kind of pile at its largest.
#define GEN_COMPACT_MAX_GROUPS                                                                               \
    (GEN_MAX_RESERVES + GEN_MAX_FOUNDATIONS + GEN_MAX_TABLEAUS + GEN_MAX_FANS + GEN_MAX_CELLS)
#define GEN_COMPACT_MAX_SIZE (GEN_COMPACT_HEADER_SIZE + GEN_COMPACT_GROUP_SIZE * GEN_COMPACT_MAX_GROUPS)
// Version, size, initialisation vector.
#define GEN_SAVED_FILE_OVERHEAD 24u

struct _DealCompact
{
    EngInt32 place[GEN_MAX_CARDS];
    EngUInt8 style;
    EngUInt8 firstToFoundation;
    EngUInt8 zero[2];
    float timeFactor;
    _CardGroupCompactOld group;
};
static_assert(sizeof(_DealCompact) == 22596);

struct _SelectionCompact
{
    _CardGroupCompactOld group;
    EngInt32 sourcePlace;
    _GenPickupDetails details;
};
static_assert(sizeof(_SelectionCompact) == 22460);

// Saved-file kinds of GenClass::SetupSavedGameFilename.
enum
{
    GEN_SAVED_GAME = 0,         // the game in progress (.cvd)
    GEN_SAVED_GAME_PREVIEW = 1, // the game screen's preview copy of it (.cvm)
    GEN_SAVED_GAME_LAYOUT = 2,  // the game screen's preview layout of a game (Layouts, .cvm)
};

// The file opens for binary reading and its first four bytes are the float 6.5 exactly.
bool GenClass_IsSavedGameFileVersionOk(const char *path);
