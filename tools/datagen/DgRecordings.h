#pragma once
// The shipped recordings: the tutorial videos and the sample games. Each is a won game of its
// game, found by the solver among the deals from firstSeed on, in order.

#include <cstddef>

struct DgRecordingSpec
{
    const char *code;
    int dirType;        // 0 tutorials, 1 samples
    unsigned firstSeed; // the first deal searched
    int seedsToTry;     // deals searched in order, from firstSeed
    long maxPositions;  // positions the search may enter for one deal
    bool lookahead;     // order each position's moves by where they lead (slower, finds more)
};

inline constexpr DgRecordingSpec dg_recordings[] = {
    {"CLOC", 0, 24, 40, 3000, false}, {"SP2S", 0, 532, 20, 3000, true}, {"SP1S", 0, 1, 20, 3000, false},
    {"SPT1", 0, 3, 20, 3000, false},  {"KLON", 1, 22, 20, 3000, false}, {"FRCE", 1, 18, 20, 3000, false},
    {"YUKO", 1, 11, 20, 3000, false},
};
inline constexpr size_t dg_recording_count = sizeof(dg_recordings) / sizeof(dg_recordings[0]);
